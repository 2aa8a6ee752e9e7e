/*
 * Checks the client's fonts on a machine that has only the fonts the set-up installs. The
 * application font and the link font must both resolve to NeroltLook::FontFamily and be
 * proportional. A downloaded RTF description must keep the kind of face its font table names when
 * it is shown. initTestCase checks the installed font set before applying the application font, so
 * the later slots run with that font in place.
 */
#include "ClientFolders.h"
#include "FreshFonts.h"
#include "NeroltLook.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "NeroltUpdateCode.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

// The client's windows were laid out for Tahoma; on a machine with only the fonts the set-up
// installs, the face that stands in for it is the named proportional one, and descriptions made
// on Windows keep the kind of face they name.
class TestNeroltFont : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QStringList families = QFontDatabase::families();
        // The proportional face must be present and DejaVu Sans absent, so the resolved face must
        // come from the installed set rather than from a common fallback.
        QVERIFY(families.contains(QStringLiteral("Liberation Sans")));
        QVERIFY(!families.contains(QStringLiteral("DejaVu Sans")));
        // Applied here, after the font set is checked and before the slots that read
        // QApplication::font().
        NeroltLook::applyApplicationFont();
    }

    void resolvesToNamedProportionalFace()
    {
        for (const QFont &font : {QApplication::font(), NeroltLook::linkFont()}) {
            // QFontInfo reports the face actually matched, not the family that was requested.
            const QFontInfo info(font);
            QCOMPARE(info.family(), QString::fromLatin1(NeroltLook::FontFamily));
            QVERIFY(!info.fixedPitch());
        }
    }

    void descriptionKeepsItsKinds()
    {
        QTemporaryDir dir;
        QVERIFY(!PrepareClientFolders(dir.path()).isEmpty());
        // The folders and the program code are put into nt() before ProductDataFolder() is asked
        // for and the description is shown.
        ResetClientState();
        nt().ClientFolder = ClientFolderPath();
        nt().UserDataFolder = UserDataFolderPath(nt().ClientFolder);
        nt().ConfigTokens = TokenString({QStringLiteral("$PROGRAM-CODE=VELMOR")});
        QVERIFY(QDir().mkpath(ProductDataFolder()));
        // Three table entries: f0 and f1 are \fswiss, f2 is \fmodern, and each paragraph draws
        // with one of them.
        QVERIFY(writeAll(ProductDataFolder() + QStringLiteral("opis.rtf"),
                         "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl"
                         "{\\f0\\fswiss\\fcharset238 Tahoma;}"
                         "{\\f1\\fswiss\\fcharset238 MS Sans Serif;}"
                         "{\\f2\\fmodern\\fcharset238 Courier New;}}"
                         "\\pard\\f0\\fs20 Tahoma\\par\\f1 Sans\\par\\f2 Courier\\par}"));
        QTextEdit view;
        ShowDownloadedDescription(&view, QStringLiteral("opis.rtf"));
        QStringList proportional, fixed;
        // Each font the document is drawn with goes into the list its pitch picks.
        for (const QRawFont &font : DrawnFonts(*view.document()))
            (IsFixedPitch(font) ? fixed : proportional) << font.familyName();
        // The two \fswiss paragraphs give two proportional entries and the \fmodern paragraph
        // gives one fixed-pitch entry.
        QCOMPARE(proportional.size(), 2);
        QCOMPARE(fixed.size(), 1);
    }
};

LIBERATION_ONLY_TEST_MAIN(TestNeroltFont)
#include "tst_neroltfont.moc"
