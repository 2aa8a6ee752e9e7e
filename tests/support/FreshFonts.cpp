/*
 * Writes a private fontconfig file that names one Liberation folder and points FONTCONFIG_FILE at
 * it. It also gives helpers that lay out a text document and collect the raw fonts its glyph runs
 * use, and that test a font for fixed pitch by comparing two glyph advances.
 */
#include "FreshFonts.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGlyphRun>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace
{

// Where the set-up's package puts the Liberation faces.
const char *const LiberationFolders[] = {"/usr/share/fonts/truetype/liberation",
                                         "/usr/share/fonts/liberation"};

} // namespace

LiberationOnlyFonts::LiberationOnlyFonts()
{
    QString fonts;
    // The loop does not stop at a match, so when both folders hold the face the later one is used.
    for (const char *folder : LiberationFolders) {
        if (QFile::exists(QString::fromLatin1(folder) +
                          QStringLiteral("/LiberationSans-Regular.ttf")))
            fonts = QString::fromLatin1(folder);
    }
    if (fonts.isEmpty()) {
        m_error = QStringLiteral("The Liberation fonts are not installed");
        return;
    }
    const QString file = m_dir.filePath(QStringLiteral("fonts.conf"));
    QFile conf(file);
    // A temporary folder that could not be made leaves m_error naming the file and sets no
    // variable.
    if (!m_dir.isValid() || !conf.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("Cannot write ") + file;
        return;
    }
    // The cache folder is placed in the temporary folder too, so it is removed together with
    // m_dir.
    conf.write(
        QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                       "<fontconfig>\n  <dir>%1</dir>\n  <cachedir>%2/cache</cachedir>\n"
                       "</fontconfig>\n")
            .arg(fonts, m_dir.path())
            .toUtf8());
    conf.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(file));
}

QList<QRawFont> DrawnFonts(QTextDocument &document)
{
    if (document.textWidth() <= 0)
        document.setTextWidth(600);
    // documentSize forces the layout, so that the fragments read below have glyph runs.
    document.documentLayout()->documentSize(); // lays the document out
    QList<QRawFont> fonts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QList<QGlyphRun> runs = it.fragment().glyphRuns();
            for (const QGlyphRun &run : runs)
                fonts << run.rawFont();
        }
    }
    return fonts;
}

bool IsFixedPitch(const QRawFont &font)
{
    // In a proportional face "i" is narrow and "W" is wide, so equal advances mean a single width.
    const QList<quint32> glyphs = font.glyphIndexesForString(QStringLiteral("iW"));
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    return advances.size() == 2 && qFuzzyCompare(advances[0].x(), advances[1].x());
}
