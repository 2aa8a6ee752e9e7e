/*
 * Checks that the program's font setting resolves to proportional faces on a machine that holds
 * only the Liberation faces. It covers the application font, the way family names resolve by kind,
 * the help viewer, a rich-text sheet written on Windows, and the fonts embedded in a printed PDF.
 * initTestCase checks the installed font set and applies the program font once, so every later
 * slot runs under it. The help and sheet checks run IsFixedPitch on each font that DrawnFonts
 * returns for the document. The printout check reads the PDF back with the pdffonts tool.
 */
#include "CardTables.h"
#include "EditorRichEdit.h"
#include "FreshFonts.h"
#include "PrintEngine.h"
#include "RtfDocument.h"
#include "VelmorFont.h"
#include "VelmorHelp.h"
#include "VelmorPrinter.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

// On a machine with only the fonts the set-up installs, the program's windows, its help, the
// sheets made on Windows and the printouts are drawn in proportional faces, and only what asks
// for a typewriter face gets one.
class TestAppFont : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The machine the test sees: the Liberation faces and nothing else.
        const QStringList families = QFontDatabase::families();
        // Liberation Sans must be present and DejaVu Sans absent, so any face the later checks
        // resolve comes from the Liberation set and not from a common fallback.
        QVERIFY(families.contains(QStringLiteral("Liberation Sans")));
        QVERIFY(!families.contains(QStringLiteral("DejaVu Sans")));
        // Applied before every other slot, so widgets built later inherit the program font.
        ApplyVelmorFont();
    }

    void resolvesToNamedProportionalFace()
    {
        // QFontInfo reports the face actually matched, not the one requested, so a silent fallback
        // to another family fails here.
        const QFontInfo info(QApplication::font());
        QCOMPARE(info.family(), QString::fromLatin1(VelmorFontFamily));
        QVERIFY(!info.fixedPitch());
        QCOMPARE(info.pointSize(), VelmorFontPointSize);
        QWidget window;
        // A widget built after the setting must inherit it too, not only QApplication itself.
        QCOMPARE(QFontInfo(window.font()).family(), QString::fromLatin1(VelmorFontFamily));
    }

    void familiesResolveByKind_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("fixed");
        // Each of these names must resolve to a Liberation face that is not fixed pitch, including
        // the upper-case spelling "ARIAL" and the generic names.
        for (const char *family :
             {"sans-serif", "Sans Serif", "serif", "Tahoma", "MS Sans Serif", "ARIAL", "Arial",
              "Helvetica", "Verdana", "Times New Roman", "Times", "MS Serif", "Segoe UI", "Calibri",
              "Microsoft Sans Serif"})
            QTest::newRow(family) << QString::fromLatin1(family) << false;
        // These names must resolve to a fixed-pitch Liberation face.
        for (const char *family : {"Courier New", "monospace", "Courier", "Lucida Console"})
            QTest::newRow(family) << QString::fromLatin1(family) << true;
    }
    void familiesResolveByKind()
    {
        QFETCH(QString, family);
        QFETCH(bool, fixed);
        const QFontInfo info{QFont(family)};
        // The resolved family is passed as the failure text, so an unexpected fallback is named in
        // the log.
        QVERIFY2(info.family().startsWith(QStringLiteral("Liberation")), qPrintable(info.family()));
        QCOMPARE(info.fixedPitch(), fixed);
    }

    // The help pages ask for the generic sans-serif family.
    void helpIsProportional()
    {
        VelmorHelp::ShowContents();
        QVERIFY(VelmorHelp::Viewer());
        // The text browser is found as a child of the viewer window rather than reached through an
        // accessor.
        auto *browser = VelmorHelp::Viewer()->findChild<QTextBrowser *>();
        QVERIFY(browser);
        const QList<QRawFont> fonts = DrawnFonts(*browser->document());
        // An empty list would let the loop below pass without checking anything, so it is rejected
        // first.
        QVERIFY(!fonts.isEmpty());
        for (const QRawFont &font : fonts)
            QVERIFY2(!IsFixedPitch(font), qPrintable(font.familyName()));
        // Closed so the viewer window does not outlive this slot.
        VelmorHelp::Viewer()->close();
    }

    // A sheet made on Windows names Windows faces in its font table.
    void windowsSheetKeepsItsKinds()
    {
        // The font table has two \fswiss entries and one \fmodern entry, all with charset 238, and
        // each paragraph switches to a different entry.
        const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl"
                               "{\\f0\\fswiss\\fcharset238 Tahoma;}"
                               "{\\f1\\fswiss\\fcharset238 MS Sans Serif;}"
                               "{\\f2\\fmodern\\fcharset238 Courier New;}}"
                               "\\pard\\f0\\fs20 Tahoma\\par\\f1 Sans\\par\\f2 Courier\\par}";
        TEditorRichEdit sheet;
        QVERIFY(readRichText(rtf, sheet.document()));
        QStringList proportional, fixed;
        for (const QRawFont &font : DrawnFonts(*sheet.document()))
            (IsFixedPitch(font) ? fixed : proportional) << font.familyName();
        // Expected result: Tahoma and MS Sans Serif draw in proportional faces, and only the
        // \fmodern Courier New draws in a fixed-pitch face.
        QCOMPARE(proportional.size(), 2);
        QCOMPARE(fixed.size(), 1);
    }

    // The printouts print in "ARIAL": the PDF of a printed text embeds Liberation Sans.
    void printoutIsProportional()
    {
        // Checked before anything is printed, so a fixed-pitch match for the print font fails at
        // once.
        QVERIFY(!QFontInfo(QFont(PrintFontName)).fixedPitch());
        QTemporaryDir pdf;
        // Directs the sink's PDF into the temporary folder that is listed below.
        qputenv("VELMOR_PDF_DIR", QFile::encodeName(pdf.path()));
        {
            // The sink lives only inside this block, so its job is finished before the folder is
            // read.
            PrinterJobSink sink;
            QPainter *painter = sink.BeginJob(QStringLiteral("Czcionki"));
            QVERIFY(painter);
            PrintCanvas canvas(*painter);
            // A single line of text in PrintFontName is enough for the PDF to embed that font.
            PrintText(canvas, 0, 0, 10000, 500, PrintFontName, fsRegular, 200, AlignStart,
                      AlignStart, QStringLiteral("Ocena ryzyka zawodowego"), PrintWhite);
            QVERIFY(sink.EndJob());
        }
        // Cleared before the checks below, because a failing check returns from the slot and would
        // skip this line.
        qunsetenv("VELMOR_PDF_DIR");
        const QStringList files = QDir(pdf.path()).entryList({QStringLiteral("*.pdf")});
        QCOMPARE(files.size(), 1);
        QProcess fonts;
        // pdffonts prints one line per font the PDF uses. The output must name LiberationSans and
        // must not contain "Mono".
        fonts.start(QStringLiteral("pdffonts"), {pdf.filePath(files.first())});
        // The wait is limited to 60000 ms, so a hung tool fails the test instead of blocking it.
        QVERIFY(fonts.waitForFinished(60000));
        const QString listed = QString::fromLatin1(fonts.readAllStandardOutput());
        QVERIFY2(listed.contains(QStringLiteral("LiberationSans")), qPrintable(listed));
        QVERIFY2(!listed.contains(QStringLiteral("Mono")), qPrintable(listed));
    }
};

LIBERATION_ONLY_TEST_MAIN(TestAppFont)
#include "tst_appfont.moc"
