/*
 * Sets up Qt's fonts and dialog language for the whole process. It maps Windows and generic font
 * families onto Liberation families through Qt's global substitution table, and installs Qt's
 * Polish translation.
 */
#include "QtLook.h"

#include <QCoreApplication>
#include <QFont>
#include <QTranslator>

namespace
{

// The families each Liberation family stands in for, separated by "|". Keys are matched
// without regard to case, so "ARIAL" is "Arial".
const struct {
    // The Liberation family that the listed families are mapped to.
    const char *liberation;
    // Family names separated by '|', split at start.
    const char *families;
} Substitutes[] = {
    {LiberationSans, "sans-serif|sans|Sans Serif|Tahoma|MS Sans Serif|Microsoft Sans Serif|"
                     "MS Shell Dlg|MS Shell Dlg 2|Arial|Arial CE|Helvetica|Verdana|Segoe UI|"
                     "Calibri|Trebuchet MS|Lucida Sans|Lucida Sans Unicode"},
    {"Liberation Sans Narrow", "Arial Narrow"},
    {LiberationSerif, "serif|Times New Roman|Times New Roman CE|Times|MS Serif|Georgia|Cambria|"
                      "Book Antiqua|Garamond"},
    {LiberationMono, "monospace|mono|Courier New|Courier New CE|Courier|Consolas|Lucida Console|"
                     "Fixedsys|Terminal"},
};

} // namespace

void MapFamiliesToLiberation()
{
    // Each family gets one substitute, the Liberation family of its own row.
    for (const auto &kind : Substitutes) {
        const QString liberation = QString::fromLatin1(kind.liberation);
        const QStringList families = QString::fromLatin1(kind.families).split(QLatin1Char('|'));
        for (const QString &family : families)
            QFont::insertSubstitution(family, liberation);
    }
}

bool LoadQtTranslation(const QString &folder)
{
    // Parented to the application object, which owns it from then on; a failed load deletes it at
    // once.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_pl"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
