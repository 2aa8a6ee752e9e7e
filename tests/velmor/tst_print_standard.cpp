#include "CardTables.h"
#include "EditorRichEdit.h"
#include "FolderFiles.h"
#include "JpegDecoder.h"
#include "ProjectStore.h"
#include "RtfPicture.h"
#include "StoreNames.h"
#include "VelmorControlCode.h"
#include "VelmorEditorCode.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"
#include "VelmorPagePreparation.h"
#include "VelmorPrintEstimateCode.h"
#include "VelmorPrintStandardCode.h"
#include "VelmorPrinter.h"
#include "Waits.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTimer>
#include <QtMath>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

constexpr qint32 TemplateNumber = 100000;
const QString Name = QStringLiteral("Spawacz łukowy");

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(SoonMs);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Job {
    QString title;
    QString text;
    QString pageSize;
    bool landscape() const
    {
        // "595.276 x 841.89 pts (A4)": width before height.
        const QStringList parts = pageSize.split(' ');
        return parts.size() > 2 && parts[0].toDouble() > parts[2].toDouble();
    }
};

} // namespace

class TestPrintStandard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void partsChosenInTheDialog_data();
    void partsChosenInTheDialog();
    void cancelPrintsNothing();
    void cardRowsInOrder();
    void tableRunsOverPages();
    void creditLine_data();
    void creditLine();
    void noTemplateSelected();
    void sheetIsPortraitAfterPlan();
    void sheetLinesOnOnePageEach();
    void sheetLengthsAsOnScreen_data();
    void sheetLengthsAsOnScreen();
    void sheetPictureWholeOnPaper_data();
    void sheetPictureWholeOnPaper();
    void sheetTableWordsWholeOnPaper_data();
    void sheetTableWordsWholeOnPaper();
    void pictureStaysInItsTableCell_data();
    void pictureStaysInItsTableCell();
    void phonePhotoFromThePictureTool_data();
    void phonePhotoFromThePictureTool();

private:
    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<QTemporaryDir> config;
    std::unique_ptr<QTemporaryDir> pdf;
    std::unique_ptr<TVelmorMainForm> form;

    void writeTemplate(const FolderContent &content);
    // Runs the command, answering the dialog with the three switches (or Cancel).
    void print(bool sheet, bool card1, bool card2, bool ok = true);
    QVector<Job> jobs() const;
    // Prints the sheet that the editor's page holds, through the template printout's command
    // or the assessment printout; the one file it gives.
    QString printSheet(bool assessment);
};

void TestPrintStandard::initTestCase()
{
    program = std::make_unique<QTemporaryDir>();
    config = std::make_unique<QTemporaryDir>();
    qputenv("VELMOR_PROGRAM_FOLDER", program->path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
    qputenv("HOME", config->path().toUtf8());
    setBoxInterceptor([](BoxKind, const QString &text, int) {
        qWarning("unexpected box: %s", qPrintable(text));
        return 1;
    });
    // The main window binds the command itself.
    form = std::make_unique<TVelmorMainForm>();
}

void TestPrintStandard::init()
{
    pdf = std::make_unique<QTemporaryDir>();
    qputenv("VELMOR_PDF_DIR", pdf->path().toUtf8());
    vc().PrintHalvek = true;
}

void TestPrintStandard::writeTemplate(const FolderContent &content)
{
    const QString folder = StandardFolder(vc().ProgramFolder, TemplateNumber);
    QDir().mkpath(folder);
    QVERIFY(SaveFolder(folder, content, false));
    form->FillStandardList();
    form->StandardComboBox->setCurrentIndex(form->StandardComboBox->findData(TemplateNumber));
    QVERIFY(form->StandardComboBox->currentIndex() >= 0);
}

void TestPrintStandard::print(bool sheet, bool card1, bool card2, bool ok)
{
    bool answered = false;
    QString title;
    bool openedOn = false;
    const bool stored = vc().StandardPhase2;
    // The dialog is answered as soon as it is up, whenever the command gets to show it.
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = form->findChild<TVelmorPrintStandardForm *>();
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        // Answered from the dialog's own event loop, which may not run yet while it shows.
        QTimer::singleShot(0, dialog, [&, dialog] {
            answered = true;
            title = dialog->windowTitle();
            openedOn = dialog->StandardPhase2CheckBox->isChecked();
            dialog->StandardPhase1ACheckBox->setChecked(sheet);
            dialog->StandardPhase2CheckBox->setChecked(card1);
            dialog->StandardPhase3CheckBox->setChecked(card2);
            (ok ? dialog->OkButton : dialog->CancelButton)->click();
        });
    });
    poll.start();
    QVERIFY(form->action(MainCommand::PrintStandard)->isEnabled());
    form->action(MainCommand::PrintStandard)->trigger();
    QVERIFY(answered);
    QCOMPARE(title, QStringLiteral("Wydruk szablonu"));
    // The dialog opens on the stored choice.
    QCOMPARE(openedOn, stored);
}

QVector<Job> TestPrintStandard::jobs() const
{
    QVector<Job> out;
    const QStringList files = QDir(pdf->path()).entryList({"job-*.pdf"}, QDir::Files, QDir::Name);
    for (const QString &f : files) {
        const QString path = QDir(pdf->path()).filePath(f);
        Job job;
        for (const QString &line : run("pdfinfo", {path}).split('\n')) {
            if (line.startsWith("Title:"))
                job.title = line.mid(6).trimmed();
            if (line.startsWith("Page size:"))
                job.pageSize = line.mid(10).trimmed();
        }
        job.text = run("pdftotext", {"-raw", path, "-"});
        out << job;
    }
    return out;
}

void TestPrintStandard::partsChosenInTheDialog_data()
{
    QTest::addColumn<bool>("sheet");
    QTest::addColumn<bool>("card1");
    QTest::addColumn<bool>("card2");
    QTest::addColumn<QStringList>("titles");
    const QString s = TemplateSheetTitle(Name);
    const QString c1 = TemplateRequirementTitle(Name);
    const QString c2 = TemplateMenaceTitle(Name);
    QTest::newRow("all three") << true << true << true << QStringList{s, c1, c2};
    QTest::newRow("sheet only") << true << false << false << QStringList{s};
    QTest::newRow("cards only") << false << true << true << QStringList{c1, c2};
    QTest::newRow("card II only") << false << false << true << QStringList{c2};
    QTest::newRow("nothing") << false << false << false << QStringList();
}

void TestPrintStandard::partsChosenInTheDialog()
{
    QFETCH(bool, sheet);
    QFETCH(bool, card1);
    QFETCH(bool, card2);
    QFETCH(QStringList, titles);
    FolderContent c;
    c.StandardName = Name;
    c.PreparationSheet = QByteArrayLiteral("{\\rtf1\\ansi Przygotowanie do oceny stanowiska}");
    writeTemplate(c);
    print(sheet, card1, card2);
    QCOMPARE(vc().StandardPhase1A, sheet);
    QCOMPARE(vc().StandardPhase2, card1);
    QCOMPARE(vc().StandardPhase3, card2);

    const QVector<Job> printed = jobs();
    QStringList got;
    for (const Job &j : printed)
        got << j.title;
    QCOMPARE(got, titles);
    if (sheet)
        QVERIFY(printed[0].text.contains("Przygotowanie do oceny stanowiska"));
    // The command leaves the folders on the printed template.
    QCOMPARE(vc().SourceFolder, StandardFolder(vc().ProgramFolder, TemplateNumber));
    QCOMPARE(vc().TargetFolder, vc().SourceFolder);
}

void TestPrintStandard::cancelPrintsNothing()
{
    FolderContent c;
    c.StandardName = Name;
    writeTemplate(c);
    vc().StandardPhase1A = false;
    vc().StandardPhase2 = true;
    vc().StandardPhase3 = true;
    print(true, false, false, false);
    QVERIFY(jobs().isEmpty());
    QVERIFY(!vc().StandardPhase1A);
    QVERIFY(vc().StandardPhase2);
}

void TestPrintStandard::cardRowsInOrder()
{
    FolderContent c;
    c.StandardName = Name;
    c.Requirements = {
        {"Oświetlenie", "hala", "Natężenie światła zgodne z normą", ""},
        {"OŚWIETLENIE", "", "Źródła światła osłonięte", ""},
        {"Wentylacja", "spawalnia", "Wyciąg miejscowy nad stołem", ""},
    };
    c.Menaces = {
        {"Prąd elektryczny", 0, "Porażenie", "Izolacja przewodów", "3", ""},
        {"", 0, "", "Wyłącznik różnicowoprądowy", "2", ""},
        {"Promieniowanie", 1, "Oparzenie oczu", "Przyłbica spawalnicza", "4", ""},
    };
    writeTemplate(c);
    print(false, true, true);
    const QVector<Job> printed = jobs();
    QCOMPARE(printed.size(), 2);

    const QString card1 = printed[0].text;
    QStringList order{"Karta pomiaru ryzyka zawodowego. Część I - wymagania ogólne",
                      "Wymagania ogólne",
                      "Wynik",
                      "Natężenie światła zgodne z normą",
                      "Źródła światła osłonięte",
                      "Wentylacja",
                      "Wyciąg miejscowy nad stołem"};
    int at = 0;
    for (const QString &t : order) {
        const int found = int(card1.indexOf(t, at));
        QVERIFY2(found >= 0, qPrintable(t));
        at = found + 1;
    }
    // The two spellings of one requirement share one merged cell.
    QCOMPARE(card1.count("Oświetlenie", Qt::CaseInsensitive), 1);

    const QString card2 = printed[1].text;
    for (const char *t :
         {"Karta pomiaru ryzyka zawodowego. Część II - zagrożenia", "Źródło", "zagrożenia",
          "Środki ochrony", "przez pracodawcę", "Prąd elektryczny", "Izolacja przewodów",
          "Wyłącznik różnicowoprądowy", "Przyłbica spawalnicza"})
        QVERIFY2(card2.contains(QString::fromUtf8(t)), t);
    QVERIFY(card2.indexOf("Izolacja przewodów") < card2.indexOf("Przyłbica spawalnicza"));
    QCOMPARE(card2.count("Prąd elektryczny"), 1);
}

void TestPrintStandard::tableRunsOverPages()
{
    FolderContent c;
    c.StandardName = Name;
    c.Requirements.clear();
    for (int i = 1; i <= 65; ++i)
        c.Requirements.append(
            {"Stanowisko pracy", "hala", QStringLiteral("Wymaganie numer %1").arg(i), ""});
    writeTemplate(c);
    print(false, true, false);
    const QVector<Job> printed = jobs();
    QCOMPARE(printed.size(), 2);
    for (const Job &j : printed) {
        QCOMPARE(j.title, TemplateRequirementTitle(Name));
        QVERIFY(j.text.contains("Karta pomiaru ryzyka zawodowego. Część I - wymagania ogólne"));
        QVERIFY(j.text.contains("Wymagania ogólne"));
        QVERIFY(j.text.contains("Wynik"));
        // The merged requirement starts again on the new page.
        QCOMPARE(j.text.count("Stanowisko pracy"), 1);
    }
    QVERIFY(printed[0].text.contains("Wymaganie numer 58\n"));
    QVERIFY(!printed[0].text.contains("Wymaganie numer 59"));
    QVERIFY(printed[1].text.contains("Wymaganie numer 59\n"));
    QVERIFY(printed[1].text.contains("Wymaganie numer 65\n"));
}

void TestPrintStandard::creditLine_data()
{
    QTest::addColumn<bool>("halvek");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestPrintStandard::creditLine()
{
    QFETCH(bool, halvek);
    FolderContent c;
    c.StandardName = Name;
    c.PreparationSheet = QByteArrayLiteral("{\\rtf1\\ansi Arkusz}");
    writeTemplate(c);
    vc().PrintHalvek = halvek;
    print(true, true, true);
    const QVector<Job> printed = jobs();
    QCOMPARE(printed.size(), 3);
    // The sheet never carries it; every card page does when it is switched on.
    QVERIFY(!printed[0].text.contains(CreditLineText()));
    QCOMPARE(printed[1].text.contains(CreditLineText()), halvek);
    QCOMPARE(printed[2].text.contains(CreditLineText()), halvek);
}

void TestPrintStandard::noTemplateSelected()
{
    form->StandardComboBox->setCurrentIndex(-1);
    PrintStandardToolButtonClick(form.get());
    QVERIFY(!form->findChild<TVelmorPrintStandardForm *>());
    QVERIFY(jobs().isEmpty());
}

void TestPrintStandard::sheetIsPortraitAfterPlan()
{
    // An assessment printout whose last part was the landscape plan...
    VelmorControl &s = vc();
    s.PrintPhase1 = s.PrintPhase1A = s.PrintPhase2 = s.PrintPhase3 = s.PrintPhase4 = false;
    s.PrintPhase6 = false;
    s.PrintPhase5 = true;
    QVERIFY(PrintEstimate(EstimatePrintContent()));
    // ...then the template's sheet.
    FolderContent c;
    c.StandardName = Name;
    c.PreparationSheet = QByteArrayLiteral("{\\rtf1\\ansi Arkusz szablonu}");
    writeTemplate(c);
    print(true, false, false);
    const QVector<Job> printed = jobs();
    QCOMPARE(printed.size(), 2);
    QVERIFY(printed[0].landscape());
    QVERIFY(!printed[1].landscape());
    QVERIFY(printed[1].text.contains("Arkusz szablonu"));
}

void TestPrintStandard::sheetLinesOnOnePageEach()
{
    // Paragraphs of two to four lines, so that page breaks fall inside paragraphs.
    constexpr int Paragraphs = 90;
    FolderContent c;
    c.StandardName = Name;
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
                     "\\f0\\fs24 ";
    QMap<QString, int> expected; // every word of the sheet with how often it is written
    for (int i = 1; i <= Paragraphs; ++i) {
        QStringList words{"Akapit", QStringLiteral("%1.").arg(i)};
        for (int w = 0; w < 12 + 9 * (i % 3); ++w)
            words << QStringLiteral("tekst%1").arg(w);
        words << QStringLiteral("koniec%1.").arg(i);
        for (const QString &w : words)
            ++expected[w];
        rtf += "\\pard\\sa120 " + words.join(' ').toLatin1() + "\\par ";
    }
    rtf += "}";
    c.PreparationSheet = rtf;
    writeTemplate(c);
    print(true, false, false);
    const QStringList files = QDir(pdf->path()).entryList({"job-*.pdf"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString html = run("pdftotext", {"-bbox", QDir(pdf->path()).filePath(files[0]), "-"});
    const QStringList pages = html.split("<page ").mid(1);
    QVERIFY(pages.size() >= 3);

    // Every word once, wherever it stands: no page carries a line of its neighbour.
    QMap<QString, int> found;
    QMap<QString, int> pageOf;
    const QRegularExpression word(R"re(<word [^>]*>([^<]*)</word>)re");
    for (int p = 0; p < pages.size(); ++p) {
        for (auto it = word.globalMatch(pages[p]); it.hasNext();) {
            const QString w = it.next().captured(1);
            ++found[w];
            pageOf[w] = p;
        }
    }
    QCOMPARE(found, expected);
    // The case the rule is for: paragraphs that begin on one page and end on the next.
    int split = 0;
    for (int i = 1; i <= Paragraphs; ++i)
        split += pageOf[QStringLiteral("%1.").arg(i)] != pageOf[QStringLiteral("koniec%1.").arg(i)];
    QVERIFY(split >= 2);
}

namespace
{

struct Word {
    QString text;
    double left, top, right;
};

QVector<Word> wordsOf(const QString &bbox)
{
    QVector<Word> out;
    const QRegularExpression word(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="[-\d.]+">([^<]*)</word>)re");
    for (auto it = word.globalMatch(bbox); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.push_back({m.captured(4), m.captured(1).toDouble(), m.captured(2).toDouble(),
                       m.captured(3).toDouble()});
    }
    return out;
}

const Word *findWord(const QVector<Word> &words, const QString &text)
{
    for (const Word &w : words) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

// Where the line of the word ends: the right of the last word at its height.
double lineEnd(const QVector<Word> &words, const Word &first)
{
    double end = first.right;
    for (const Word &w : words) {
        if (qAbs(w.top - first.top) < 1)
            end = qMax(end, w.right);
    }
    return end;
}

QByteArray pngPictureRtf(int widthTwips, int heightTwips, Qt::GlobalColor colour = Qt::darkGray)
{
    QImage image(8, 2, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "{\\pict\\pngblip\\picw8\\pich2\\picwgoal" + QByteArray::number(widthTwips) +
           "\\pichgoal" + QByteArray::number(heightTwips) + " " + png.toHex() + "}";
}

enum class Measure { Left, RightEnd, SpaceAbove };

// How a picture should print: at the size it has on screen, or as wide or as tall as the page
// lets it, or as wide as its table cell.
enum class Fit { OwnSize, Width, Height, Cell };

// Where the blue of a picture prints on each page of the file, in points; an empty rectangle on a
// page without it. Pages are rendered at 144 dpi, so edges are found to half a point.
QVector<QRectF> bluePerPage(const QString &pdfFile)
{
    QTemporaryDir pages;
    run("pdftoppm", {"-r", "144", "-png", pdfFile, QDir(pages.path()).filePath("page")});
    QVector<QRectF> out;
    for (const QString &f : QDir(pages.path()).entryList({"page*.png"}, QDir::Files, QDir::Name)) {
        const QImage page =
            QImage(QDir(pages.path()).filePath(f)).convertToFormat(QImage::Format_RGB32);
        QRect blue;
        for (int y = 0; y < page.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(page.constScanLine(y));
            for (int x = 0; x < page.width(); ++x) {
                if (qBlue(line[x]) > 200 && qRed(line[x]) < 60 && qGreen(line[x]) < 60)
                    blue |= QRect(x, y, 1, 1);
            }
        }
        out << QRectF(blue.x() / 2.0, blue.y() / 2.0, blue.width() / 2.0, blue.height() / 2.0);
    }
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Measure)
Q_DECLARE_METATYPE(Fit)

void TestPrintStandard::sheetLengthsAsOnScreen_data()
{
    // Each length measured from the same line of the unindented paragraph, in points: a sheet
    // prints at the size it has on screen, 96 pixels (1440 twips) an inch.
    QTest::addColumn<QString>("word");
    QTest::addColumn<Measure>("measure");
    QTest::addColumn<double>("points");
    QTest::newRow("left indent") << "Lewy" << Measure::Left << 72.0;
    QTest::newRow("first-line indent") << "Pierwszy" << Measure::Left << 72.0;
    QTest::newRow("line after the first") << "Drugi" << Measure::Left << 0.0;
    // A justified line ends where its paragraph's right indent begins.
    QTest::newRow("right indent") << "Prawy" << Measure::RightEnd << -75.0;
    // The item's own indent, \li360.
    QTest::newRow("bulleted item") << "Punkt" << Measure::Left << 18.0;
    // The default tab stops, every 80 pixels.
    QTest::newRow("tab stop") << "Po" << Measure::Left << 60.0;
    QTest::newRow("picture width") << "Obraz" << Measure::Left << 72.0;
    QTest::newRow("space before") << "Odstep" << Measure::SpaceAbove << 72.0;
}

void TestPrintStandard::sheetLengthsAsOnScreen()
{
    QFETCH(QString, word);
    QFETCH(Measure, measure);
    QFETCH(double, points);

    const QByteArray filler = " Tekst akapitu do zawiniecia na kilka wierszy, tak by kazdy"
                              " wiersz poza ostatnim byl wyrownany do obu brzegow strony.";
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}"
                     "{\\f1\\fnil\\fcharset2 Symbol;}}\\f0\\fs24 ";
    rtf += "\\pard\\qj Brzeg" + filler + filler + "\\par ";
    rtf += "\\pard\\li1440 Lewy\\par ";
    rtf += "\\pard\\fi1440 Pierwszy\\line Drugi\\par ";
    rtf += "\\pard\\qj\\ri1500 Prawy" + filler + filler + "\\par ";
    rtf += "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
           "\\fi-360\\li360 Punkt\\par ";
    rtf += "\\pard Tab\\tab Po\\par ";
    rtf += "\\pard\\sb1440 Odstep\\par ";
    rtf += "\\pard " + pngPictureRtf(1440, 360) + "Obraz\\par }";
    FolderContent c;
    c.StandardName = Name;
    c.PreparationSheet = rtf;
    writeTemplate(c);
    EditorSheetPage *sheet = form->Editor->EditorRichEdit;
    QVERIFY(sheet->LoadSheet(StandardFolder(vc().ProgramFolder, TemplateNumber)));
    const QByteArray before = sheet->Sheet();
    print(true, false, false);
    // Printing works on a copy: the sheet keeps its own lengths.
    QCOMPARE(sheet->Sheet(), before);

    const QStringList files = QDir(pdf->path()).entryList({"job-*.pdf"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QVector<Word> words =
        wordsOf(run("pdftotext", {"-bbox", QDir(pdf->path()).filePath(files[0]), "-"}));
    const Word *margin = findWord(words, "Brzeg");
    const Word *measured = findWord(words, word);
    QVERIFY(margin && measured);
    double found = 0;
    switch (measure) {
    case Measure::Left:
        found = measured->left - margin->left;
        break;
    case Measure::RightEnd:
        found = lineEnd(words, *measured) - lineEnd(words, *margin);
        break;
    case Measure::SpaceAbove: {
        // Beyond the distance of two lines of a paragraph without spacing.
        const Word *above = findWord(words, "Tab");
        const Word *next = nullptr;
        for (const Word &w : words) {
            if (w.top > margin->top + 1 && (!next || w.top < next->top))
                next = &w;
        }
        QVERIFY(above && next);
        found = (measured->top - above->top) - (next->top - margin->top);
        break;
    }
    }
    QVERIFY2(qAbs(found - points) < 1.5,
             qPrintable(QStringLiteral("%1 pt instead of %2 pt").arg(found).arg(points)));
}

void TestPrintStandard::sheetPictureWholeOnPaper_data()
{
    QTest::addColumn<bool>("assessment"); // which printout carries the sheet
    QTest::addColumn<QSize>("shown");     // the picture's size on screen, in pixels
    QTest::addColumn<int>("linesBefore"); // of text between the first paragraph and the picture
    QTest::addColumn<int>("indent");      // of the picture's paragraph, in twips
    // The picture stands in a table's second cell, the first as wide as the indent.
    QTest::addColumn<bool>("inTable");
    QTest::addColumn<Fit>("fit");
    QTest::addColumn<int>("page");
    const QSize photo(1024, 768);
    QTest::newRow("photo as the Image tool inserts it, template")
        << false << photo << 0 << 0 << false << Fit::Width << 0;
    QTest::newRow("photo as the Image tool inserts it, assessment")
        << true << photo << 0 << 0 << false << Fit::Width << 0;
    QTest::newRow("phone photo, template")
        << false << QSize(4000, 3000) << 0 << 0 << false << Fit::Width << 0;
    QTest::newRow("photo in a paragraph indented an inch, assessment")
        << true << photo << 0 << 1440 << false << Fit::Width << 0;
    // The room left below 30 lines is too low for it: it goes whole onto the next page.
    QTest::newRow("photo below most of a page, assessment")
        << true << photo << 30 << 0 << false << Fit::Width << 1;
    QTest::newRow("picture taller than a page, template")
        << false << QSize(600, 2000) << 0 << 0 << false << Fit::Height << 1;
    QTest::newRow("picture taller than a page, assessment")
        << true << QSize(600, 2000) << 0 << 0 << false << Fit::Height << 1;
    QTest::newRow("photo in a table's second column, template")
        << false << photo << 0 << 2880 << true << Fit::Cell << 0;
    QTest::newRow("photo in a table's second column, assessment")
        << true << photo << 0 << 2880 << true << Fit::Cell << 0;
    QTest::newRow("picture taller than a page in a table, template")
        << false << QSize(400, 2000) << 0 << 2880 << true << Fit::Height << 1;
    QTest::newRow("picture that fits, template")
        << false << QSize(384, 288) << 0 << 0 << false << Fit::OwnSize << 0;
    QTest::newRow("picture that fits, assessment")
        << true << QSize(384, 288) << 30 << 0 << false << Fit::OwnSize << 0;
}

void TestPrintStandard::sheetPictureWholeOnPaper()
{
    QFETCH(bool, assessment);
    QFETCH(QSize, shown);
    QFETCH(int, linesBefore);
    QFETCH(int, indent);
    QFETCH(bool, inTable);
    QFETCH(Fit, fit);
    QFETCH(int, page);

    // A justified paragraph first: its first line spans the page's text width.
    const QByteArray filler = " Tekst akapitu do zawiniecia na kilka wierszy, tak by kazdy"
                              " wiersz poza ostatnim byl wyrownany do obu brzegow strony.";
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
                     "\\f0\\fs24 \\pard\\qj Brzeg" +
                     filler + filler + "\\par ";
    for (int i = 1; i <= linesBefore; ++i)
        rtf += "\\pard Wiersz " + QByteArray::number(i) + "\\par ";
    // Display sizes in twips, 15 to a screen pixel.
    const QByteArray pictureRtf = pngPictureRtf(shown.width() * 15, shown.height() * 15, Qt::blue);
    if (inTable)
        rtf += "\\trowd\\trgaph0\\cellx" + QByteArray::number(indent) +
               "\\cellx8640\\pard\\intbl Obok\\cell " + pictureRtf + "\\cell\\row ";
    else
        rtf += "\\pard\\li" + QByteArray::number(indent) + " " + pictureRtf + "\\par ";
    rtf += "\\pard Koniec\\par }";
    FolderContent c;
    c.StandardName = Name;
    c.PreparationSheet = rtf;
    writeTemplate(c);
    const QString folder = StandardFolder(vc().ProgramFolder, TemplateNumber);
    EditorSheetPage *sheet = form->Editor->EditorRichEdit;
    QVERIFY(sheet->LoadSheet(folder));
    const QByteArray before = sheet->Sheet();
    if (assessment) {
        VelmorControl &s = vc();
        s.PrintPhase1 = s.PrintPhase2 = s.PrintPhase3 = s.PrintPhase4 = false;
        s.PrintPhase5 = s.PrintPhase6 = false;
        s.PrintPhase1A = true;
        EstimatePrintContent content;
        content.PositionName = Name;
        content.PreparationSheet = sheet->EditorRichEdit->document();
        QVERIFY(PrintEstimate(content));
    } else {
        print(true, false, false);
    }
    // Fitted for paper alone: the sheet and its file keep the picture's size.
    QCOMPARE(sheet->Sheet(), before);
    QFile stored(VelmorPagePreparation::SheetFile(folder));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), rtf);

    const QStringList files = QDir(pdf->path()).entryList({"job-*.pdf"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString file = QDir(pdf->path()).filePath(files[0]);
    const QVector<QRectF> blue = bluePerPage(file);
    QVERIFY(page < blue.size());
    // Whole on one page.
    for (int p = 0; p < blue.size(); ++p)
        QVERIFY2(blue[p].isEmpty() == (p != page), qPrintable(QString::number(p)));
    const QRectF picture = blue[page];
    const QVector<Word> words = wordsOf(run("pdftotext", {"-bbox", file, "-"}));
    const Word *margin = findWord(words, "Brzeg");
    QVERIFY(margin);
    const double textRight = lineEnd(words, *margin);
    const QString found = QStringLiteral("%1 x %2 pt at %3, %4")
                              .arg(picture.width())
                              .arg(picture.height())
                              .arg(picture.left())
                              .arg(picture.top());
    // Proportions kept.
    const double ratio = double(shown.height()) / shown.width();
    QVERIFY2(qAbs(picture.height() / picture.width() / ratio - 1) < 0.01, qPrintable(found));
    switch (fit) {
    case Fit::OwnSize:
        // 96 pixels an inch.
        QVERIFY2(qAbs(picture.width() - shown.width() * 0.75) < 1.5, qPrintable(found));
        break;
    case Fit::Width:
        QVERIFY2(qAbs(picture.left() - margin->left - indent / 20.0) < 1.5, qPrintable(found));
        QVERIFY2(qAbs(picture.right() - textRight) < 1.5, qPrintable(found));
        break;
    case Fit::Cell:
        // The cell from the indent to 8640 twips, without padding.
        QVERIFY2(qAbs(picture.left() - margin->left - indent / 20.0) < 1.5, qPrintable(found));
        QVERIFY2(qAbs(picture.right() - margin->left - 8640 / 20.0) < 1.5, qPrintable(found));
        break;
    case Fit::Height:
        // From the top of the page's text to its bottom, the margins of the A4 page (841.89 pt
        // high) as wide at the foot as at the head.
        QVERIFY2(qAbs(picture.top() - margin->top) < 1.5, qPrintable(found));
        QVERIFY2(picture.bottom() < 841.89 - margin->top + 1, qPrintable(found));
        QVERIFY2(picture.bottom() > 841.89 - margin->top - 8, qPrintable(found));
        break;
    }
}

QString TestPrintStandard::printSheet(bool assessment)
{
    if (assessment) {
        VelmorControl &s = vc();
        s.PrintPhase1 = s.PrintPhase2 = s.PrintPhase3 = s.PrintPhase4 = false;
        s.PrintPhase5 = s.PrintPhase6 = false;
        s.PrintPhase1A = true;
        EditorSheetPage *sheet = form->Editor->EditorRichEdit;
        sheet->LoadSheet(StandardFolder(vc().ProgramFolder, TemplateNumber));
        EstimatePrintContent content;
        content.PositionName = Name;
        content.PreparationSheet = sheet->EditorRichEdit->document();
        if (!PrintEstimate(content))
            return QString();
    } else {
        print(true, false, false);
    }
    const QStringList files = QDir(pdf->path()).entryList({"job-*.pdf"}, QDir::Files);
    return files.size() == 1 ? QDir(pdf->path()).filePath(files[0]) : QString();
}

namespace
{

bool isBlue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}

bool isRed(QRgb c)
{
    return qRed(c) > 160 && qGreen(c) < 80 && qBlue(c) < 80;
}

// Where pixels of the colour are in the picture.
QRect extentOf(const QImage &image, bool (*colour)(QRgb))
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QRect found;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (colour(line[x]))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

// Where pixels of the colour print on the first page of the file, in points (rendered at 144
// dots an inch, so to half a point).
QRectF printedExtent(const QString &pdfFile, bool (*colour)(QRgb))
{
    QTemporaryDir pages;
    run("pdftoppm",
        {"-r", "144", "-png", "-f", "1", "-l", "1", pdfFile, QDir(pages.path()).filePath("page")});
    const QStringList files = QDir(pages.path()).entryList({"page*.png"}, QDir::Files);
    if (files.isEmpty())
        return QRectF();
    const QRect found = extentOf(QImage(QDir(pages.path()).filePath(files[0])), colour);
    return QRectF(found.x() / 2.0, found.y() / 2.0, found.width() / 2.0, found.height() / 2.0);
}

QString describeRect(const QRectF &r)
{
    return QStringLiteral("%1 x %2 at %3, %4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Where the sheet's paragraph of the word begins in the document, in screen pixels.
qreal shownLeftOf(QTextDocument *document, const QString &word)
{
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (b.text() == word)
            return document->documentLayout()->blockBoundingRect(b).left();
    }
    return -1;
}

const QByteArray SheetStart =
    "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 "
    "Arial;}}\\f0\\fs24 \\pard\\qj Brzeg Tekst akapitu do zawiniecia na "
    "kilka wierszy, tak by kazdy wiersz poza ostatnim byl wyrownany do obu "
    "brzegow strony.\\par ";

} // namespace

void TestPrintStandard::pictureStaysInItsTableCell_data()
{
    QTest::addColumn<bool>("assessment");
    QTest::newRow("template") << false;
    QTest::newRow("assessment") << true;
}

// A phone photo, 4000 x 3000 pixels and shown at that size, in the middle one of three columns
// 150, 250 and 150 pixels wide: it shows and prints within its cell, as wide as the cell,
// proportions kept, and the third column stays where it is, on screen as opened, after a save
// and a reopen, and on paper.
void TestPrintStandard::pictureStaysInItsTableCell()
{
    QFETCH(bool, assessment);
    const qreal pad = 108 / 15.0; // each side of every cell, in pixels
    const QByteArray rtf = SheetStart +
                           "\\trowd\\trgaph108\\cellx2250\\cellx6000\\cellx8250\\pard\\intbl "
                           "lewa\\cell " +
                           pngPictureRtf(60000, 45000, Qt::blue) +
                           "\\cell prawa\\cell\\row \\pard Koniec\\par }";
    FolderContent c;
    c.StandardName = Name;
    c.PreparationSheet = rtf;
    writeTemplate(c);
    const QString folder = StandardFolder(vc().ProgramFolder, TemplateNumber);

    QTemporaryDir reopened;
    for (const QString &from : {folder, reopened.path()}) {
        VelmorPagePreparation page;
        page.resize(900, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.LoadSheet(from));
        const QRect blue = extentOf(page.EditorRichEdit->viewport()->grab().toImage(), isBlue);
        QTextDocument *doc = page.EditorRichEdit->document();
        const qreal table = shownLeftOf(doc, QStringLiteral("lewa")) - pad;
        const QString found = describeRect(blue) + QStringLiteral(", table at %1").arg(table);
        QVERIFY2(blue.left() >= table + 150 + pad - 1, qPrintable(found));
        QVERIFY2(blue.right() + 1 <= table + 400 - pad + 1, qPrintable(found));
        QVERIFY2(blue.width() >= 250 - 2 * pad - 2, qPrintable(found));
        QVERIFY2(qAbs(blue.height() / qreal(blue.width()) - 0.75) < 0.02, qPrintable(found));
        QVERIFY2(qAbs(shownLeftOf(doc, QStringLiteral("prawa")) - table - 400 - pad) < 1,
                 qPrintable(found));
        if (from == folder)
            QVERIFY(page.SaveSheet(reopened.path()));
    }

    const QString file = printSheet(assessment);
    QVERIFY(!file.isEmpty());
    const QRectF blue = printedExtent(file, isBlue);
    const QVector<Word> words = wordsOf(run("pdftotext", {"-bbox", file, "-"}));
    const Word *left = findWord(words, QStringLiteral("lewa"));
    const Word *right = findWord(words, QStringLiteral("prawa"));
    QVERIFY(left && right);
    const double table = left->left - pad * 0.75; // in points, 72 to 96 pixels
    const QString found = describeRect(blue) + QStringLiteral(", table at %1").arg(table);
    QVERIFY2(blue.left() >= table + (150 + pad) * 0.75 - 1.5, qPrintable(found));
    QVERIFY2(blue.right() <= table + (400 - pad) * 0.75 + 1.5, qPrintable(found));
    QVERIFY2(blue.width() >= (250 - 2 * pad) * 0.75 - 1.5, qPrintable(found));
    QVERIFY2(qAbs(blue.height() / blue.width() - 0.75) < 0.02, qPrintable(found));
    QVERIFY2(qAbs(right->left - table - (400 + pad) * 0.75) < 1.5, qPrintable(found));
}

void TestPrintStandard::phonePhotoFromThePictureTool_data()
{
    QTest::addColumn<int>("orientation");
    QTest::newRow("held upright, stored turned a quarter anticlockwise (tag 6)") << 6;
    QTest::newRow("held upright, stored turned a quarter clockwise (tag 8)") << 8;
}

// A portrait photo as a phone stores it: 4000 x 3000 pixels lying on its side, with the tag
// that tells how to stand it up. Its top quarter is blue, the rest red. The picture tool puts it
// in upright, as wide as the page prints, with its pixels reduced to about 300 an inch at that
// size; the file keeps it upright without a tag; the printout shows it upright, as wide as the
// page's text, the same size in inches as on screen.
void TestPrintStandard::phonePhotoFromThePictureTool()
{
    QFETCH(int, orientation);
    QImage upright(3000, 4000, QImage::Format_RGB32);
    upright.fill(QColor(220, 30, 30));
    for (int y = 0; y < 1000; ++y)
        std::fill_n(reinterpret_cast<QRgb *>(upright.scanLine(y)), upright.width(),
                    qRgb(0, 0, 255));
    const QImage stored = upright.transformed(QTransform().rotate(orientation == 6 ? -90 : 90));
    QCOMPARE(stored.size(), QSize(4000, 3000));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(QImageWriter(&buffer, "JPG").write(stored));
    // The tag in an Exif segment (Intel byte order) right after the start of the picture.
    QByteArray exif = QByteArray("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 24);
    exif += char(orientation);
    exif += QByteArray(7, '\0');
    jpeg.insert(2, QByteArray("\xFF\xE1\0", 3) + char(exif.size() + 2) + exif);
    QCOMPARE(Jpeg::exifOrientation(jpeg), orientation);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zdjęcie.jpg"));
    QFile photo(path);
    QVERIFY(photo.open(QIODevice::WriteOnly) && photo.write(jpeg) == jpeg.size());
    photo.close();

    FolderContent c;
    c.StandardName = Name;
    writeTemplate(c);
    const QString folder = StandardFolder(vc().ProgramFolder, TemplateNumber);
    vc().EditorMode = emNewStandard;
    QSizeF shown;
    {
        VelmorPagePreparation page;
        QStringList errors;
        page.Dialogs.ShowError = [&errors](QWidget *, const QString &text) { errors << text; };
        page.Dialogs.ChoosePictureFile = [&path](QWidget *) { return path; };
        page.resize(1000, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.SetSheet(SheetStart + "\\pard\\par }"));
        page.EditorRichEdit->moveCursor(QTextCursor::End);
        page.EditorImageToolButton->trigger();
        QVERIFY(errors.isEmpty());

        QTextCursor at(page.EditorRichEdit->document());
        at.movePosition(QTextCursor::End);
        QVERIFY(at.charFormat().isImageFormat());
        const QTextImageFormat format = at.charFormat().toImageFormat();
        shown = QSizeF(format.width(), format.height());
        const QSizeF sheetPage = VelmorPrinter::SheetPageSize();
        QVERIFY2(
            shown.width() <= sheetPage.width() && shown.width() > sheetPage.width() - 1,
            qPrintable(
                QStringLiteral("%1 on a page %2 wide").arg(shown.width()).arg(sheetPage.width())));
        QVERIFY(qAbs(shown.height() - shown.width() * 4 / 3) <= 1);
        const QImage pixels = RtfPicture::image(page.EditorRichEdit->document(), format.name());
        const qreal printerPixels = shown.width() * 300 / 96;
        QVERIFY2(pixels.width() <= qCeil(printerPixels) && pixels.width() >= printerPixels - 2,
                 qPrintable(QString::number(pixels.width())));
        QVERIFY(isBlue(pixels.pixel(pixels.width() / 2, pixels.height() / 10)));
        QVERIFY(isRed(pixels.pixel(pixels.width() / 2, pixels.height() * 9 / 10)));
        // On screen at that size: the blue quarter as wide as the picture.
        page.EditorRichEdit->verticalScrollBar()->setValue(0);
        const QRect blue = extentOf(page.EditorRichEdit->viewport()->grab().toImage(), isBlue);
        QVERIFY2(qAbs(blue.width() - shown.width()) <= 1, qPrintable(describeRect(blue)));
        QVERIFY2(qAbs(blue.height() - shown.height() / 4) <= 2, qPrintable(describeRect(blue)));
        QVERIFY(page.SaveSheet(folder));
    }
    vc().EditorMode = emIdle;

    // The file holds the picture upright and without a tag.
    {
        VelmorPagePreparation reopened;
        QVERIFY(reopened.LoadSheet(folder));
        QTextCursor at(reopened.EditorRichEdit->document());
        at.movePosition(QTextCursor::End);
        QVERIFY(at.charFormat().isImageFormat());
        const QTextImageFormat format = at.charFormat().toImageFormat();
        QVERIFY(qAbs(format.width() - shown.width()) < 0.1);
        const QByteArray kept =
            RtfPicture::jpegBytes(reopened.EditorRichEdit->document(), format.name());
        QCOMPARE(Jpeg::exifOrientation(kept), 1);
        const QImage pixels = Jpeg::decode(kept);
        QVERIFY(pixels.height() > pixels.width());
        QVERIFY(isBlue(pixels.pixel(pixels.width() / 2, pixels.height() / 10)));
    }

    const QString file = printSheet(false);
    QVERIFY(!file.isEmpty());
    const QRectF blue = printedExtent(file, isBlue);
    const QRectF red = printedExtent(file, isRed);
    const QRectF picture = blue | red;
    const QVector<Word> words = wordsOf(run("pdftotext", {"-bbox", file, "-"}));
    const Word *margin = findWord(words, QStringLiteral("Brzeg"));
    QVERIFY(margin);
    const QString found = describeRect(picture) + QStringLiteral(", blue ") + describeRect(blue);
    // As wide as the page's text, and as on screen, 72 points to 96 pixels.
    QVERIFY2(qAbs(picture.left() - margin->left) < 1.5, qPrintable(found));
    QVERIFY2(qAbs(picture.right() - lineEnd(words, *margin)) < 1.5, qPrintable(found));
    QVERIFY2(qAbs(picture.width() - shown.width() * 0.75) < 1.5, qPrintable(found));
    QVERIFY2(qAbs(picture.height() / picture.width() - 4.0 / 3) < 0.01, qPrintable(found));
    // Upright: the blue quarter on top, all across.
    QVERIFY2(qAbs(blue.top() - picture.top()) < 1 && qAbs(blue.width() - picture.width()) < 1,
             qPrintable(found));
    QVERIFY2(qAbs(blue.height() - picture.height() / 4) < 1.5, qPrintable(found));
}

void TestPrintStandard::sheetTableWordsWholeOnPaper_data()
{
    QTest::addColumn<QList<int>>("columns"); // widths in twips
    QTest::addColumn<QStringList>("cells");  // of the table's one row
    QTest::addColumn<bool>("smaller");       // the table's text prints smaller than on screen
    // Nine inches of columns, each as wide as its word on screen and the cell's margins: the
    // words alone are wider than the page.
    QTest::newRow("twelve columns of one word")
        << QList<int>(12, 1080) << QStringList(12, QStringLiteral("Kolumna")) << true;
    // Ten inches: the wide column gives up what the page lacks.
    QStringList cells(6, QStringLiteral("Kolumna"));
    cells << QStringLiteral("Opis zagrozenia, ktory na papierze zajmuje kilka wierszy");
    QList<int> columns(6, 1080);
    columns << 7920;
    QTest::newRow("a wide column beside words") << columns << cells << false;
    // A table narrower than the page whose columns are as wide as their words on screen, where
    // the letters come out narrower than printed ones.
    const auto fitted = [](const QString &word) {
        QTextLayout layout(word, QFont(QStringLiteral("Arial"), 10));
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(10000);
        layout.endLayout();
        // The word and the cell's margins, 108 twips on either side; 15 twips a pixel.
        return int(std::ceil(line.naturalTextWidth() * 15)) + 2 * 108;
    };
    QTest::newRow("columns as wide as their words on screen")
        << QList<int>{fitted("Przeciwporazeniowej"), fitted("Kolumna"), 2880}
        << QStringList{"Przeciwporazeniowej", "Kolumna", "Opis"} << false;
}

// A table wider than the page prints with every word whole, as the screen shows it.
void TestPrintStandard::sheetTableWordsWholeOnPaper()
{
    QFETCH(QList<int>, columns);
    QFETCH(QStringList, cells);
    QFETCH(bool, smaller);
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
                     "\\f0\\fs20 \\pard Brzeg Kolumna\\par \\trowd\\trgaph108";
    int edge = 0;
    for (const int width : columns) {
        edge += width;
        rtf += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
               "\\clbrdrr\\brdrs\\brdrw10\\cellx" +
               QByteArray::number(edge);
    }
    rtf += "\\pard\\intbl ";
    for (const QString &cell : cells)
        rtf += cell.toLatin1() + "\\cell ";
    rtf += "\\row \\pard Koniec\\par }";
    FolderContent c;
    c.StandardName = Name;
    c.PreparationSheet = rtf;
    writeTemplate(c);
    print(true, false, false);

    const QStringList files = QDir(pdf->path()).entryList({"job-*.pdf"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString file = QDir(pdf->path()).filePath(files[0]);
    const QVector<Word> words = wordsOf(run("pdftotext", {"-bbox", file, "-"}));
    const Word *margin = findWord(words, "Brzeg");
    const Word *shown = findWord(words, "Kolumna"); // outside the table, as the screen shows it
    QVERIFY(margin && shown);
    // The sheet's text begins a fifteenth of the printable width from its left and ends a
    // twenty-fifth from its right; the printable width lies in the middle of the A4 paper.
    const double printable = (595.276 / 2 - margin->left) / (0.5 - 1.0 / 15);
    const double textRight = (595.276 + printable) / 2 - printable / 25;
    // Every word of the cells once and whole, none beyond the page's text.
    QStringList expected{"Brzeg", "Kolumna", "Koniec"};
    for (const QString &cell : cells)
        expected << cell.split(QLatin1Char(' '));
    QStringList found;
    for (const Word &w : words) {
        found << w.text;
        QVERIFY2(
            w.right <= textRight + 0.5,
            qPrintable(
                QStringLiteral("%1 ends at %2 pt of %3").arg(w.text).arg(w.right).arg(textRight)));
    }
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    QCOMPARE(found, expected);
    // The words of the table at the size they show in, or as little smaller as lets them fit.
    for (const Word &w : words) {
        if (w.text != QLatin1String("Kolumna") || &w == shown)
            continue;
        const double size = (w.right - w.left) / (shown->right - shown->left);
        if (smaller)
            QVERIFY2(size < 0.97 && size > 0.7, qPrintable(QString::number(size)));
        else
            QVERIFY2(qAbs(size - 1) < 0.01, qPrintable(QString::number(size)));
    }
}

QTEST_MAIN(TestPrintStandard)
#include "tst_print_standard.moc"
