/*
 * Drives the whole estimate printout through the main form and checks the PDF files it produces.
 * initTestCase points the program, configuration and home folders at temporary directories and
 * builds a tree of a section, a position and an estimate. init then gives each test a fresh PDF
 * directory. A test writes the estimate's folder with writeEstimate, print answers the print
 * dialog from a timer, and jobs reads each job-*.pdf back with pdfinfo and pdftotext. Geometry
 * checks convert page units to points with Printable and compare them with the word boxes that
 * pdftotext -bbox reports.
 */
#include "CardTables.h"
#include "EstimatePages.h"
#include "FolderFiles.h"
#include "PlanTables.h"
#include "StoreNames.h"
#include "VelmorAbortCode.h"
#include "VelmorControlCode.h"
#include "VelmorEditorDates.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"
#include "VelmorPrintEstimateCode.h"
#include "VelmorPrintStandardCode.h"
#include "VelmorPrinter.h"
#include "VelmorText.h"
#include "Waits.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace
{

// These are the tree numbers of the position and estimate nodes; EstimateFolder builds the
// estimate's folder from them.
constexpr qint32 PositionNumber = 3;
constexpr qint32 EstimateNumber = 7;
const QString Name = QStringLiteral("Spawacz łukowy – żółta hala");
// The default estimate node text: an assessment date followed by the next assessment date.
const QString NodeText = QStringLiteral("Ocena ryzyka z dnia 15-03-2004 następna ocena 14-03-2006");

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Waits up to SoonMs; if the program is missing or slower than that, whatever standard output
    // it had produced by then, possibly nothing, is returned.
    p.waitForFinished(SoonMs);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One printed job as read back: its PDF path, the Title and Page size that pdfinfo reports, and
// its raw text.
struct Job {
    QString file;
    QString title;
    QString pageSize;
    QString text;
    bool landscape() const
    {
        // "595.276 x 841.89 pts (A4)": width before height.
        const QStringList parts = pageSize.split(' ');
        // Splitting on blanks leaves the width at index 0 and the height at index 2; a size string
        // with fewer parts counts as portrait.
        return parts.size() > 2 && parts[0].toDouble() > parts[2].toDouble();
    }
};

// The parts as switches in the dialog's order: 1, 1A, 2, 3, 4, 5, 6.
using Parts = QVector<bool>;

// A printed word and its box in points, as pdftotext finds it.
struct Word {
    QString text;
    QRectF box;
};

QVector<Word> wordsOf(const Job &job)
{
    // With -bbox, pdftotext writes each word as an element that carries its box in points,
    // measured from the page's top-left corner.
    const QString html = run("pdftotext", {"-bbox", job.file, "-"});
    // Captures 1 to 4 are xMin, yMin, xMax and yMax, and capture 5 is the word's text.
    const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QVector<Word> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out << Word{m.captured(5),
                    QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                           QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
    }
    return out;
}

// The words that spell out the text without its blanks, in reading order (a word broken over
// lines prints as several); empty unless all of it is there.
QVector<Word> spelling(const QVector<Word> &words, const QString &text)
{
    QString rest = text;
    // Blanks are removed because pdftotext splits words at them.
    rest.remove(QLatin1Char(' '));
    QVector<Word> out;
    for (const Word &w : words) {
        // Greedy in the given order: a word is taken whenever the unmatched rest starts with it.
        // For the text "Hałas Pył" and the words x, Hałas, Pył, it skips x and takes Hałas, then
        // Pył.
        if (!rest.isEmpty() && !w.text.isEmpty() && rest.startsWith(w.text)) {
            out << w;
            rest.remove(0, w.text.size());
        }
    }
    // A partial match yields an empty vector, which callers treat as the text not being printed
    // whole.
    return rest.isEmpty() ? out : QVector<Word>();
}

// Page units of a job's printable area in points, as the printer lays out its pages.
struct Printable {
    QRectF area;
    explicit Printable(bool landscape)
    {
        // Reads the shared printer's layout and changes only its orientation, so the margins match
        // those of the printout.
        QPageLayout layout = VelmorPrinter::Printer().pageLayout();
        layout.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        area = layout.paintRectPoints();
    }
    // The printable area is 10000 units each way: on an area 500 points wide, x(5000) is the left
    // edge plus 250 points.
    double x(int units) const { return area.left() + area.width() * units / 10000; }
    double y(int units) const { return area.top() + area.height() * units / 10000; }
};

// Half a border of 1/150 inch, in points: what a cell's line covers inside the cell.
constexpr double HalfBorder = 72.0 / 150 / 2;

} // namespace

class TestPrintEstimate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void titlePageDates_data();
    void titlePageDates();
    void partsChosenInTheDialog_data();
    void partsChosenInTheDialog();
    void cancelPrintsNothing();
    void titlePageTexts();
    void categoryPage_data();
    void categoryPage();
    void cardsWithAnswersAndAssessments();
    void planRows();
    void longPlanGoesOnToNextPage();
    void acquaintancePages_data();
    void acquaintancePages();
    void sheetIsPortraitAfterPlan();
    void sheetPagesCarryOnlyTheirOwnLines();
    void longNamesAndWordsStayInTheirCells();
    void planCellsHoldTheirTextsWhole_data();
    void planCellsHoldTheirTextsWhole();
    void planCountOfPersonsAtThePlansSize_data();
    void planCountOfPersonsAtThePlansSize();
    void longTextsPrintedWhole();
    void summaryPageHoldsTheNameWhole_data();
    void summaryPageHoldsTheNameWhole();
    void secondPrintCommandWhilePrintingDoesNothing();
    void nothingPrintedWithoutAssessment();
    void waitWindow();

private:
    // program and config last for the whole run; pdf is replaced in init before each test, which
    // deletes the previous test's files.
    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<QTemporaryDir> config;
    std::unique_ptr<QTemporaryDir> pdf;
    std::unique_ptr<TVelmorMainForm> form;
    // Owned by the form's tree; writeEstimate changes its text and its selection.
    QTreeWidgetItem *estimateNode = nullptr;

    void writeEstimate(const FolderContent &content, const QString &nodeText = NodeText);
    void print(const Parts &parts, bool ok = true);
    QVector<Job> jobs() const;
};

void TestPrintEstimate::initTestCase()
{
    program = std::make_unique<QTemporaryDir>();
    config = std::make_unique<QTemporaryDir>();
    // All of these environment variables are set before the main form is constructed.
    qputenv("VELMOR_PROGRAM_FOLDER", program->path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
    qputenv("HOME", config->path().toUtf8());
    // Any message box that reaches the interceptor is logged as a warning and answered with 1
    // instead of being shown, so a stray box neither blocks the run nor goes unnoticed.
    setBoxInterceptor([](BoxKind, const QString &text, int) {
        qWarning("unexpected box: %s", qPrintable(text));
        return 1;
    });
    form = std::make_unique<TVelmorMainForm>();
    // Every estimate folder used below is derived from this project folder.
    vc().ProjectFolder = program->path() + QStringLiteral("/Pr000000.prj/");
    // The tree is a section, then the position named Name, then the estimate node, and the numbers
    // in their node data match PositionNumber and EstimateNumber.
    QTreeWidgetItem *section = form->AddTreeNode(nullptr, QStringLiteral("Wydział główny"),
                                                 TreeNodeData::make(nkSection, 1));
    QTreeWidgetItem *position =
        form->AddTreeNode(section, Name, TreeNodeData::make(nkPosition, PositionNumber));
    estimateNode =
        form->AddTreeNode(position, NodeText, TreeNodeData::make(nkEstimate, EstimateNumber));
}

void TestPrintEstimate::init()
{
    pdf = std::make_unique<QTemporaryDir>();
    // Printouts land in this directory as job-*.pdf files; a fresh directory per test keeps jobs()
    // to this test's output.
    qputenv("VELMOR_PDF_DIR", pdf->path().toUtf8());
    vc().PrintHalvek = true;
}

void TestPrintEstimate::writeEstimate(const FolderContent &content, const QString &nodeText)
{
    const QString folder = EstimateFolder(vc().ProjectFolder, PositionNumber, EstimateNumber);
    // Old files are removed first, so nothing from an earlier test survives in the folder.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // A failing QVERIFY inside this helper returns only from the helper, and the calling test
    // carries on.
    QVERIFY(SaveFolder(folder, content, true));
    // The node text carries the dates that the title page prints.
    estimateNode->setText(0, nodeText);
    // Only the estimate node is left selected, and the check confirms that the form sees it as the
    // selected node.
    form->ProjectTreeView->clearSelection();
    estimateNode->setSelected(true);
    QCOMPARE(form->SelectedNode(), estimateNode);
}

// Opens the print dialog through the estimate menu command, sets the seven part switches from
// parts and clicks OK, or Cancel when ok is false.
void TestPrintEstimate::print(const Parts &parts, bool ok)
{
    bool answered = false;
    QString title;
    QTimer poll;
    // The check after PrintEstimateSubMenuClick expects the dialog to be answered by the time that
    // call returns, so the dialog is found and handled from timers while the call runs.
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = form->findChild<TVelmorPrintForm *>();
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped at the first sighting, so the dialog is answered only once.
        poll.stop();
        // Queued with the dialog as context, so it runs on a later pass of the event loop and is
        // dropped if the dialog is gone; the references to locals stay valid because print is
        // still inside the menu command.
        QTimer::singleShot(0, dialog, [&, dialog] {
            answered = true;
            title = dialog->windowTitle();
            // Listed in the order of Parts, so parts[i] sets the i-th switch.
            QCheckBox *boxes[] = {dialog->PrintPhase1CheckBox, dialog->PrintPhase1ACheckBox,
                                  dialog->PrintPhase2CheckBox, dialog->PrintPhase3CheckBox,
                                  dialog->PrintPhase4CheckBox, dialog->PrintPhase5CheckBox,
                                  dialog->PrintPhase6CheckBox};
            for (int i = 0; i < 7; ++i)
                boxes[i]->setChecked(parts[i]);
            (ok ? dialog->OkButton : dialog->CancelButton)->click();
        });
    });
    poll.start();
    PrintEstimateSubMenuClick(form.get());
    // Fails when no print dialog was seen before the command returned.
    QVERIFY(answered);
    QCOMPARE(title, QStringLiteral("Wydruk oceny ryzyka zawodowego na stanowisku pracy"));
}

QVector<Job> TestPrintEstimate::jobs() const
{
    QVector<Job> out;
    // Sorted by name, so files named with running numbers come back in the order they were
    // printed.
    const QStringList files = QDir(pdf->path()).entryList({"job-*.pdf"}, QDir::Files, QDir::Name);
    for (const QString &f : files) {
        const QString path = QDir(pdf->path()).filePath(f);
        Job job;
        job.file = path;
        // pdfinfo prints one field per line; only Title and Page size are kept, with the label and
        // the surrounding blanks cut off.
        for (const QString &line : run("pdfinfo", {path}).split('\n')) {
            if (line.startsWith("Title:"))
                job.title = line.mid(6).trimmed();
            if (line.startsWith("Page size:"))
                job.pageSize = line.mid(10).trimmed();
        }
        // -raw keeps the order of the content stream, which the tests rely on when they compare
        // the order of texts.
        job.text = run("pdftotext", {"-raw", path, "-"});
        out << job;
    }
    return out;
}

void TestPrintEstimate::titlePageDates_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("next");
    // A completed assessment: both dates are taken from the node text.
    QTest::newRow("completed") << NodeText << "15-03-2004"
                               << "14-03-2006";
    // Without a next date, the next date shown is one year after the assessment date.
    QTest::newRow("not completed yet") << "Ocena ryzyka z dnia 15-03-2004"
                                       << "15-03-2004"
                                       << "15-03-2005";
    // 29 February plus one year falls in a non-leap year, so 28-02-2005 is used.
    QTest::newRow("leap day a year later is the month's last day")
        << "Ocena ryzyka z dnia 29-02-2004"
        << "29-02-2004"
        << "28-02-2005";
    QTest::newRow("leap day four years later stays")
        << "Ocena ryzyka z dnia 29-02-2004 następna ocena 29-02-2008"
        << "29-02-2004"
        << "29-02-2008";
    // A year that is not a number leaves the next date empty, while the date itself is printed as
    // written.
    QTest::newRow("year not a number") << "Ocena ryzyka z dnia 15-03-20x4"
                                       << "15-03-20x4"
                                       << "";
    QTest::newRow("no date") << "Ocena ryzyka"
                             << ""
                             << "";
}

void TestPrintEstimate::titlePageDates()
{
    QFETCH(QString, node);
    QFETCH(QString, date);
    QFETCH(QString, next);
    // TitlePageDatesOf parses both the date and the next date from the node text.
    const TitlePageDates d = TitlePageDatesOf(node);
    QCOMPARE(d.Date, date);
    QCOMPARE(d.Next, next);
    // The editor proposes the same next date when the assessment is completed.
    if (!node.contains(EstimateNextInfix) && IsValidDateText(date))
        QCOMPARE(DatesFromNodeText(node).Next, next);
}

void TestPrintEstimate::partsChosenInTheDialog_data()
{
    QTest::addColumn<Parts>("parts");
    QTest::addColumn<QStringList>("titles");
    // Job titles are built from the workstation name and the part.
    const auto t = [](EstimatePart p) { return EstimateJobTitle(Name, p); };
    const QString card1 = t(EstimatePart::Requirements);
    QTest::newRow("all") << Parts{true, true, true, true, true, true, true}
                         << QStringList{t(EstimatePart::Title),
                                        t(EstimatePart::Preparation),
                                        card1,
                                        card1,
                                        t(EstimatePart::Menaces),
                                        t(EstimatePart::Category),
                                        t(EstimatePart::Plan),
                                        t(EstimatePart::Acquaintance)};
    QTest::newRow("title only") << Parts{true, false, false, false, false, false, false}
                                << QStringList{t(EstimatePart::Title)};
    QTest::newRow("card I: description and table")
        << Parts{false, false, true, false, false, false, false} << QStringList{card1, card1};
    // Switches 4 and 6 are the category page and the acquaintance list.
    QTest::newRow("category and list")
        << Parts{false, false, false, false, true, false, true}
        << QStringList{t(EstimatePart::Category), t(EstimatePart::Acquaintance)};
    // With every switch off, no job is printed.
    QTest::newRow("nothing") << Parts(7, false) << QStringList();
}

void TestPrintEstimate::partsChosenInTheDialog()
{
    QFETCH(Parts, parts);
    QFETCH(QStringList, titles);
    FolderContent c;
    c.StandardName = Name;
    // A small RTF document, so that the preparation sheet has something to print.
    c.PreparationSheet = QByteArrayLiteral("{\\rtf1\\ansi Przygotowanie do oceny stanowiska}");
    writeEstimate(c);
    print(parts);
    const VelmorControl &s = vc();
    // The dialog's choices are stored back in the control's settings.
    QCOMPARE((Parts{s.PrintPhase1, s.PrintPhase1A, s.PrintPhase2, s.PrintPhase3, s.PrintPhase4,
                    s.PrintPhase5, s.PrintPhase6}),
             parts);
    const QVector<Job> printed = jobs();
    QStringList got;
    for (const Job &j : printed) {
        got << j.title;
        // Only the plan is landscape.
        QCOMPARE(j.landscape(), j.title == EstimateJobTitle(Name, EstimatePart::Plan));
        // The credit line is on every page but the preparation sheet.
        QCOMPARE(j.text.contains(CreditLineText()),
                 j.title != EstimateJobTitle(Name, EstimatePart::Preparation));
    }
    QCOMPARE(got, titles);
    // Printing also points the source and target folders at the estimate's folder.
    QCOMPARE(s.SourceFolder, EstimateFolder(s.ProjectFolder, PositionNumber, EstimateNumber));
    QCOMPARE(s.TargetFolder, s.SourceFolder);
}

// The settings are made to differ from the dialog's choice; cancelling must leave them as they
// were and print nothing.
void TestPrintEstimate::cancelPrintsNothing()
{
    FolderContent c;
    c.StandardName = Name;
    writeEstimate(c);
    vc().PrintPhase1 = true;
    vc().PrintPhase6 = false;
    print(Parts{false, false, false, false, false, false, true}, false);
    QVERIFY(jobs().isEmpty());
    QVERIFY(vc().PrintPhase1);
    QVERIFY(!vc().PrintPhase6);
}

void TestPrintEstimate::titlePageTexts()
{
    FolderContent c;
    c.StandardName = Name;
    // The node text has no next date, so the title page must print 29-01-2025, one year after the
    // assessment.
    writeEstimate(c, QStringLiteral("Ocena ryzyka z dnia 29-01-2024"));
    print(Parts{true, false, false, false, false, false, false});
    const QVector<Job> printed = jobs();
    QCOMPARE(printed.size(), 1);
    const QString text = printed[0].text;
    for (const QString &t :
         {QStringLiteral("Pieczęć nagłówkowa pracodawcy"), QStringLiteral("DOKUMENTACJA"),
          QStringLiteral("oceny ryzyka zawodowego"), QStringLiteral("na stanowisku"), Name,
          QStringLiteral("29-01-2024"), QStringLiteral("data oceny"),
          QStringLiteral("ocenę wykonał"), QStringLiteral("zatwierdził"),
          QStringLiteral("29-01-2025"), QStringLiteral("data kolejnej oceny"),
          QString(60, QLatin1Char('.'))})
        QVERIFY2(text.contains(t), qPrintable(t));
    // The assessment date must come before the next assessment date in the printed text.
    QVERIFY(text.indexOf("29-01-2024") < text.indexOf("29-01-2025"));
}

void TestPrintEstimate::categoryPage_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("assessments");
    QTest::addColumn<QString>("values");
    // Each row gives answers, assessments and the printed A, B and A+B. In these rows A is the
    // highest numeric assessment, B is 1 when any answer is Nie, and A+B stops at 5, so 5 + 1
    // prints as 5.
    QTest::newRow("empty grids") << QStringList() << QStringList() << "0 0 0";
    QTest::newRow("a Nie raises by one")
        << QStringList{"Tak", "Nie"} << QStringList{"2", "3"} << "3 1 4";
    QTest::newRow("no Nie") << QStringList{"Tak", "?"} << QStringList{"4", "?"} << "4 0 4";
    QTest::newRow("at most 5") << QStringList{"Nie"} << QStringList{"5"} << "5 1 5";
}

void TestPrintEstimate::categoryPage()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, assessments);
    QFETCH(QString, values);
    FolderContent c;
    c.StandardName = Name;
    // Each grid gets at least one row: an empty list is replaced by a single default row.
    c.Requirements.clear();
    for (const QString &a : answers)
        c.Requirements.append({"Wymaganie", "", "Opis", a});
    if (c.Requirements.isEmpty())
        c.Requirements.append(RequirementRow());
    c.Menaces.clear();
    for (const QString &a : assessments)
        c.Menaces.append({"Źródło", 0, "Zagrożenie", "Środek", "3", a});
    if (c.Menaces.isEmpty())
        c.Menaces.append(MenaceRow());
    writeEstimate(c);
    print(Parts{false, false, false, false, true, false, false});
    const QVector<Job> printed = jobs();
    QCOMPARE(printed.size(), 1);
    const QString text = printed[0].text;
    const QStringList v = values.split(' ');
    // With -raw, each label and its value stand on consecutive lines; the whole text is shown if
    // the check fails.
    QVERIFY2(text.contains(QStringLiteral("A\n%1\n").arg(v[0])), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("B\n%1\n").arg(v[1])));
    QVERIFY(text.contains(QStringLiteral("A+B\n%1\n").arg(v[2])));
    // simplified() folds line breaks and runs of blanks, so texts that wrapped over lines still
    // match.
    for (const QString &t :
         {QStringLiteral("Sumaryczna kategoria ryzyka zawodowego"), Name,
          QStringLiteral("\"Ocena ryzyka zawodowego przez pracodawcę\".)"),
          QStringLiteral("odpowiedziano \"nie\")"),
          QStringLiteral("Tabela działań w zależności od kategorii ryzyka"),
          QStringLiteral("Bardzo duże"), QStringLiteral("(nieakceptowalne)"),
          QStringLiteral("Nie jest konieczne prowadzenie jakichkolwiek działań")})
        QVERIFY2(text.simplified().contains(t), qPrintable(t));
}

void TestPrintEstimate::cardsWithAnswersAndAssessments()
{
    FolderContent c;
    c.StandardName = Name;
    // Description, location and number of workers.
    c.Description = {QStringLiteral("Spawanie elementów stalowych"),
                     QStringLiteral("Hala produkcyjna nr 2"), 12};
    c.Requirements = {
        {"Oświetlenie", "hala", "Natężenie światła zgodne z normą", "Tak"},
        {"Wentylacja", "spawalnia", "Wyciąg miejscowy nad stołem", "Nie"},
    };
    // The group 0 rows and the group 1 rows form two hazards; the employer assessment is given
    // only on each hazard's first row.
    c.Menaces = {
        {"Prąd elektryczny", 0, "Porażenie", "Izolacja przewodów", "1", "Małe ryzyko"},
        {"", 0, "", "Wyłącznik różnicowoprądowy", "3", ""},
        {"", 0, "", "Uziemienie", "5", ""},
        {"Promieniowanie", 1, "Oparzenie oczu", "Przyłbica spawalnicza", "2", "Średnie ryzyko"},
        {"", 1, "", "Kabina", "4", ""},
    };
    writeEstimate(c);
    print(Parts{false, false, true, true, false, false, false});
    const QVector<Job> printed = jobs();
    QCOMPARE(printed.size(), 3);

    const QString description = printed[0].text;
    for (const char *t :
         {"Karta pomiaru ryzyka zawodowego. Część I - wymagania ogólne", "Stanowisko",
          "Opis stanowiska", "Spawanie elementów stalowych", "Hala produkcyjna nr 2",
          "Miejsce usytuowania", "Liczba pracowników", "12"})
        QVERIFY2(description.contains(QString::fromUtf8(t)), t);
    QVERIFY(description.contains(Name));

    const QString card1 = printed[1].text;
    // Each answer follows its requirement's description in reading order.
    QVERIFY(card1.indexOf("Natężenie światła zgodne z normą") < card1.indexOf("Tak"));
    QVERIFY(card1.indexOf("Tak") < card1.indexOf("Wyciąg miejscowy nad stołem"));
    QVERIFY(card1.indexOf("Wyciąg miejscowy nad stołem") < card1.indexOf("Nie"));

    // Two employer assessment cells: over the rising categories 1, 3, 5 and over 2, 4.
    const QString card2 = printed[2].text;
    QCOMPARE(card2.count("Małe ryzyko"), 1);
    QCOMPARE(card2.count("Średnie ryzyko"), 1);
    // The second hazard's assessment comes after the last row of the first hazard.
    QVERIFY(card2.indexOf("Uziemienie") < card2.indexOf("Średnie ryzyko"));
}

void TestPrintEstimate::planRows()
{
    FolderContent c;
    c.StandardName = Name;
    c.Plan = {
        {"1", "Wymiana osłon", "30-06-2004", "Jan Kowalski", "1200,00", "Porażenie prądem", "4"},
        {"2", "Szkolenie spawaczy", "31-12-2004", "Ewa Żak", "300,00", "Oparzenia", "6"},
    };
    writeEstimate(c);
    // Switch 5 prints the plan, which comes out landscape.
    print(Parts{false, false, false, false, false, true, false});
    const QVector<Job> printed = jobs();
    QCOMPARE(printed.size(), 1);
    QVERIFY(printed[0].landscape());
    const QString text = printed[0].text;
    QStringList order{"Plan działań korygujących i/lub zapobiegawczych",
                      "Opis przedsięwzięcia (zadania)",
                      "Realizacja zadania",
                      "Przewidywane wyniki",
                      "Wymiana osłon",
                      "Jan Kowalski",
                      "1200,00",
                      "Porażenie prądem",
                      "Szkolenie spawaczy",
                      "Ewa Żak",
                      "Oparzenia"};
    // Each text is searched for from just past the previous match, so the list checks order as
    // well as presence.
    int at = 0;
    for (const QString &t : order) {
        const int found = int(text.indexOf(t, at));
        QVERIFY2(found >= 0, qPrintable(t));
        at = found + 1;
    }
}

void TestPrintEstimate::longPlanGoesOnToNextPage()
{
    FolderContent c;
    c.StandardName = Name;
    c.Plan.clear();
    // 42 one-line rows of 170 (a line and the room below it) fit between 2600 and 9850; the
    // 43rd goes on the next page.
    for (int i = 1; i <= 50; ++i)
        c.Plan.append(
            {QString::number(i), QStringLiteral("Zadanie numer %1").arg(i), "", "", "", "", ""});
    writeEstimate(c);
    print(Parts{false, false, false, false, false, true, false});
    const QVector<Job> printed = jobs();
    QCOMPARE(printed.size(), 2);
    for (const Job &j : printed) {
        QVERIFY(j.landscape());
        QCOMPARE(j.title, EstimateJobTitle(Name, EstimatePart::Plan));
        QVERIFY(j.text.contains("Opis przedsięwzięcia (zadania)"));
    }
    // Row 42 ends at 2600 + 42 x 170 = 9740, within 9850, while row 43 would end at 9910; the
    // newline makes the match cover the whole line.
    QVERIFY(printed[0].text.contains("Zadanie numer 42\n"));
    QVERIFY(!printed[0].text.contains("Zadanie numer 43"));
    QVERIFY(printed[1].text.contains("Zadanie numer 43\n"));
    QVERIFY(printed[1].text.contains("Zadanie numer 50\n"));
}

void TestPrintEstimate::acquaintancePages_data()
{
    QTest::addColumn<int>("names");
    QTest::addColumn<int>("pages");
    // Even with no names the list prints one page; 26 names fill a page and the 27th starts a
    // second one.
    QTest::newRow("none") << 0 << 1;
    QTest::newRow("26") << 26 << 1;
    QTest::newRow("27") << 27 << 2;
}

void TestPrintEstimate::acquaintancePages()
{
    QFETCH(int, names);
    QFETCH(int, pages);
    FolderContent c;
    c.StandardName = Name;
    c.Risk.Measures = QStringLiteral("Stosować okulary ochronne");
    // Every name contains Łucja once, so counting that word counts the names on a page.
    for (int i = 1; i <= names; ++i)
        c.Risk.Persons << QStringLiteral("Nowak%1 Łucja").arg(i);
    writeEstimate(c);
    print(Parts{false, false, false, false, false, false, true});
    const QVector<Job> printed = jobs();
    QCOMPARE(printed.size(), pages);
    // Each page repeats the list's heading, the measures and the workstation name.
    for (const Job &j : printed) {
        QVERIFY(j.text.contains("Lista osób zapoznanych z wynikami oceny ryzyka zawodowego"));
        QVERIFY(j.text.contains("Stosować okulary ochronne"));
        QVERIFY(j.text.contains(Name));
    }
    if (names == 0)
        QVERIFY(!printed[0].text.contains("Łucja"));
    if (names >= 26)
        QCOMPARE(printed[0].text.count("Łucja"), 26);
    if (names == 27) {
        QCOMPARE(printed[1].text.count("Łucja"), 1);
        QVERIFY(printed[1].text.contains("Nowak27"));
    }
}

void TestPrintEstimate::sheetIsPortraitAfterPlan()
{
    FolderContent c;
    c.StandardName = Name;
    c.PreparationSheet = QByteArrayLiteral("{\\rtf1\\ansi Arkusz}");
    writeEstimate(c);
    // The plan job leaves the printer in landscape, and the preparation sheet printed next must
    // still come out portrait.
    print(Parts{false, false, false, false, false, true, false});
    print(Parts{false, true, false, false, false, false, false});
    const QVector<Job> printed = jobs();
    QCOMPARE(printed.size(), 2);
    QVERIFY(printed[0].landscape());
    QVERIFY(!printed[1].landscape());
    QVERIFY(printed[1].text.contains("Arkusz"));
}

void TestPrintEstimate::sheetPagesCarryOnlyTheirOwnLines()
{
    FolderContent c;
    c.StandardName = Name;
    QByteArray rtf = "{\\rtf1\\ansi ";
    // 150 RTF paragraphs of one word each, which is enough for several pages.
    for (int i = 1; i <= 150; ++i)
        rtf += "Wiersz" + QByteArray::number(i) + "\\par ";
    rtf += "}";
    c.PreparationSheet = rtf;
    writeEstimate(c);
    print(Parts{false, true, false, false, false, false, false});
    const QStringList files = QDir(pdf->path()).entryList({"job-*.pdf"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString file = QDir(pdf->path()).filePath(files[0]);
    const QString text = run("pdftotext", {"-raw", file, "-"});
    // pdftotext ends each page with a form feed, so three or more form feeds mean at least three
    // pages.
    QVERIFY(text.count("\f") >= 3); // several pages
    // Every line once: no page carries its neighbour's lines, clipped or not.
    QStringList lines = text.split(QRegularExpression("[\n\f]"), Qt::SkipEmptyParts);
    // Splitting at newlines and form feeds and dropping the empty parts leaves one entry per
    // printed line.
    QCOMPARE(lines.size(), 150);
    for (int i = 1; i <= 150; ++i)
        QCOMPARE(lines[i - 1], QStringLiteral("Wiersz%1").arg(i));
}

void TestPrintEstimate::longNamesAndWordsStayInTheirCells()
{
    // The longest workstation name the editor takes, of the widest letter and without a blank;
    // compound words in the narrow columns; family names longer than their cell. Each text
    // checked stands once on its page.
    const QString wide(128, QLatin1Char('W'));
    const QString compound = QStringLiteral("mięśniowo-szkieletowego");
    const QString family1 = QStringLiteral("Łukaszewicz-Dąbrowski");
    const QString family2 = QStringLiteral("Wiśniewska-Szczęśniak");
    const QString family3 = QStringLiteral("Brzęczyszczykiewicz-Wójtowiczowa");
    FolderContent c;
    // The 128-W workstation name appears in several parts and in every job title.
    c.StandardName = wide;
    c.Requirements = {{compound, family2, QStringLiteral("Opis"), "Nie"}};
    // A hazard of 40 W, matching the least number of W that each W cell must show below.
    c.Menaces = {{compound, 1, family1, QStringLiteral("Przerwy"), "2", "2"},
                 {QStringLiteral("Praca"), 2, QString(40, QLatin1Char('W')), "Brak", "1", "1"}};
    c.Plan = {{"1", QString(90, QLatin1Char('W')), "30-06-2004", compound, "100,00", "Hałas", "2"}};
    c.Risk.Persons = {family1 + QStringLiteral(" Jan"), family2 + QStringLiteral(" Anna"),
                      family3 + QStringLiteral(" Ewa")};
    writeEstimate(c);
    // Every part except the preparation sheet.
    print(Parts{true, false, true, true, true, true, true});

    // Names a cell by job title and page, gives its left and right lines in page units, and gives
    // the text expected inside it.
    struct Cell {
        QString title;
        int page;     // which page of the jobs with that title
        int x, right; // the cell of the texts checked, in page units
        QString what; // the text checked: its words, or those made of W only
    };
    const auto t = [](EstimatePart p) {
        return EstimateJobTitle(QString(128, QLatin1Char('W')), p);
    };
    // For Requirements, page 0 is the description job and page 1 is the table job, since both
    // share one title.
    const QVector<Cell> cells{
        {t(EstimatePart::Title), 0, 1100, 9900, "W"},
        {t(EstimatePart::Requirements), 0, 2950, 9900, "W"},
        {t(EstimatePart::Requirements), 1, 550, 2550, compound},
        {t(EstimatePart::Requirements), 1, 2550, 4550, family2},
        {t(EstimatePart::Menaces), 0, 550, 2050, compound},
        {t(EstimatePart::Menaces), 0, 2050, 3550, family1},
        {t(EstimatePart::Menaces), 0, 2050, 3550, "W"},
        {t(EstimatePart::Category), 0, 550, 2550, "W"},
        {t(EstimatePart::Plan), 0, 250, 4750, "W"},
        {t(EstimatePart::Plan), 0, 5350, 6550, compound},
        {t(EstimatePart::Acquaintance), 0, 4550, 9900, "W"},
        {t(EstimatePart::Acquaintance), 0, 4550, 6350, family1},
        {t(EstimatePart::Acquaintance), 0, 4550, 6350, family2},
        {t(EstimatePart::Acquaintance), 0, 4550, 6350, family3},
    };
    const QVector<Job> printed = jobs();
    for (const Cell &cell : cells) {
        int index = -1;
        // seen counts only the jobs with the cell's title, so the loop stops at the page-th of
        // them.
        for (int i = 0, seen = 0; i < printed.size() && index < 0; ++i)
            if (printed[i].title == cell.title && seen++ == cell.page)
                index = i;
        QVERIFY2(index >= 0, qPrintable(cell.title));
        const Printable page(printed[index].landscape());
        // The usable width starts half a border inside each line, where the border's ink ends.
        const double left = page.x(cell.x) + HalfBorder;
        const double right = page.x(cell.right) - HalfBorder;
        QString spelt;
        double lowestFrameText = 0;
        for (const Word &word : wordsOf(printed[index])) {
            const QString &w = word.text;
            // In W cells any all-W word counts; otherwise a word counts while spelt plus that word
            // is still a prefix of the target, which picks up the pieces of a word broken over
            // lines.
            const bool part = cell.what == "W" ? QRegularExpression("^W+$").match(w).hasMatch()
                                               : cell.what.startsWith(spelt + w);
            if (w == QStringLiteral("Wydruk")) {
                // The credit line, clear below the frames (the plan's ends higher).
                const double foot = printed[index].landscape() ? PlanBodyLimit : 9900;
                // The credit line must start at least 2 points below the lower side of the frame's
                // foot line.
                QVERIFY(word.box.top() >= page.y(foot) + HalfBorder + 2);
            } else {
                // Tracks the lowest word that is not part of the credit line.
                lowestFrameText = qMax(lowestFrameText, word.box.bottom());
            }
            // Once the target is spelt out whole, later copies of it are not added.
            if (!part || (cell.what != "W" && spelt == cell.what))
                continue;
            spelt += w;
            // Each counted piece must lie wholly between the cell's lines.
            QVERIFY2(word.box.left() >= left && word.box.right() <= right,
                     qPrintable(cell.title + " " + w));
        }
        // The pieces must spell the target exactly, and a W cell must show at least 40 W inside
        // it.
        if (cell.what != "W")
            QCOMPARE(spelt, cell.what);
        else
            QVERIFY(spelt.size() >= 40);
        // No frame text may fall below the printable area.
        QVERIFY(lowestFrameText <= page.area.bottom());
    }
}

void TestPrintEstimate::planCellsHoldTheirTextsWhole_data()
{
    // column indexes the plan row's fields in the order of the cells array below; smaller says
    // whether the value must be shrunk to fit rather than wrapped or printed as it is.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("smaller"); // printed smaller than the rows' texts
    QTest::newRow("longest amount") << 4 << "-999999999999,99" << true;
    QTest::newRow("long count of persons wraps") << 6 << "wszyscy pracownicy zmiany" << false;
    QTest::newRow("number of four digits") << 0 << "1000" << true;
    QTest::newRow("long deadline wraps") << 2 << "do końca pierwszego kwartału 2005" << false;
    QTest::newRow("amount") << 4 << "1200,00" << false;
    QTest::newRow("count of persons") << 6 << "4" << false;
    QTest::newRow("number") << 0 << "1" << false;
    QTest::newRow("deadline") << 2 << "30-06-2004" << false;
}

void TestPrintEstimate::planCellsHoldTheirTextsWhole()
{
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(bool, smaller);
    PlanRow row{"1", "Wymiana osłon", "30-06-2004", "Jan Kowalski", "1200,00", "Hałas", "4"};
    // Pointers to the row's fields let the data row replace one of them by index.
    QString *const cells[] = {&row.Number, &row.Task,    &row.Deadline, &row.Responsible,
                              &row.Amount, &row.Hazards, &row.Persons};
    *cells[column] = value;
    FolderContent c;
    c.StandardName = Name;
    c.Plan = {row};
    writeEstimate(c);
    print(Parts{false, false, false, false, false, true, false});
    const QVector<Job> printed = jobs();
    QCOMPARE(printed.size(), 1);
    const Printable page(true);
    // The plan's seven columns in page units, from left to right; the last one ends at 9950.
    const struct {
        int x, width;
    } boxes[] = {{50, 200},   {250, 4500},  {4750, 600}, {5350, 1200},
                 {6550, 600}, {7150, 2100}, {9250, 700}};
    // The row's words (below the column heads, above the frame's foot) that reach into the cell.
    const auto wordsIn = [&](int c) {
        // Keeps the words below the column heads and above the frame's foot whose boxes overlap
        // the column.
        QVector<Word> out;
        for (const Word &w : wordsOf(printed[0]))
            if (w.box.top() > page.y(PlanBodyTop) && w.box.bottom() < page.y(PlanBodyLimit) &&
                w.box.right() > page.x(boxes[c].x) &&
                w.box.left() < page.x(boxes[c].x + boxes[c].width))
                out << w;
        return out;
    };
    const double left = page.x(boxes[column].x) + HalfBorder;
    const double right = page.x(boxes[column].x + boxes[column].width) - HalfBorder;
    // Empty unless every character of the value was found in the column.
    const QVector<Word> words = spelling(wordsIn(column), value);
    QVERIFY2(!words.isEmpty(), qPrintable(value));
    // start and end begin inverted, so the first word sets both.
    double start = right;
    double end = left;
    for (const Word &w : words) {
        QVERIFY2(w.box.left() >= left && w.box.right() <= right, qPrintable(w.text));
        start = qMin(start, w.box.left());
        end = qMax(end, w.box.right());
    }
    // The size of the row's texts, as the task prints.
    const QVector<Word> task = spelling(wordsIn(1), QStringLiteral("Wymiana"));
    // Exactly one word must spell Wymiana; it gives the row's normal text height.
    QCOMPARE(task.size(), 1);
    const double normal = task[0].box.height();
    // A smaller text must be more than 0.1 point lower than normal; any other must match normal
    // within 0.01 point.
    for (const Word &w : words) {
        if (smaller)
            QVERIFY2(w.box.height() < normal - 0.1, qPrintable(w.text));
        else
            QVERIFY2(qAbs(w.box.height() - normal) < 0.01, qPrintable(w.text));
    }
    // Smaller only as far as it must be: the text still spans nearly the room it is given,
    // 25 in from either line of its cell.
    if (smaller)
        QVERIFY(end - start > 0.9 * (page.x(boxes[column].width - 50) - page.x(0)));
}

void TestPrintEstimate::planCountOfPersonsAtThePlansSize_data()
{
    QTest::addColumn<QString>("persons");
    QTest::addColumn<bool>("wraps");
    // Only the 14-character value is expected on one line; the longer ones must wrap.
    QTest::newRow("14 characters, inside the cell's lines") << "12345678901234" << false;
    QTest::newRow("26 characters") << "wszyscy pracownicy hali B2" << true;
    QTest::newRow("42 characters") << "wszyscy pracownicy wydziału obróbki i hali" << true;
    QTest::newRow("60 digits") << QString("1234567890").repeated(6) << true;
}

void TestPrintEstimate::planCountOfPersonsAtThePlansSize()
{
    QFETCH(QString, persons);
    QFETCH(bool, wraps);
    FolderContent c;
    c.StandardName = Name;
    // A second row follows, so the check below can see whether the first row grew.
    c.Plan = {{"1", "Wymiana osłon", "30-06-2004", "Jan Kowalski", "1200,00", "Hałas", persons},
              {"2", "Szkolenie", "31-12-2004", "Ewa Żak", "300,00", "Oparzenia", "6"}};
    writeEstimate(c);
    print(Parts{false, false, false, false, false, true, false});
    const QVector<Job> printed = jobs();
    QCOMPARE(printed.size(), 1);
    const Printable page(true);
    const QVector<Word> all = wordsOf(printed[0]);
    QVector<Word> rows;   // below the column heads
    QVector<Word> inCell; // the rows' words in the count's cell
    for (const Word &w : all) {
        // Words below the column heads belong to the rows.
        if (w.box.top() > page.y(PlanBodyTop))
            rows << w;
        // A word counts as inside the persons cell when its centre lies right of 9250, the last
        // column's left line.
        if (w.box.top() > page.y(PlanBodyTop) && w.box.center().x() > page.x(9250))
            inCell << w;
    }
    const QVector<Word> count = spelling(inCell, persons);
    QVERIFY(!count.isEmpty());
    // The first row's task word gives the normal size, and the word 1 gives the row's number; both
    // are assumed to be found.
    const double normal = spelling(rows, QStringLiteral("Wymiana"))[0].box.height();
    const Word number = spelling(rows, QStringLiteral("1"))[0];
    double lowest = 0;
    // Distinct line tops: more than one means the value wrapped.
    QSet<double> tops;
    for (const Word &w : count) {
        // At the plan's size, between the cell's lines.
        QVERIFY2(qAbs(w.box.height() - normal) < 0.01, qPrintable(w.text));
        // The cell spans 9250 to 9950 units, less half a border at each side.
        QVERIFY2(w.box.left() >= page.x(9250) + HalfBorder &&
                     w.box.right() <= page.x(9950) - HalfBorder,
                 qPrintable(w.text));
        tops << w.box.top();
        lowest = qMax(lowest, w.box.bottom());
    }
    if (wraps) {
        QVERIFY(tops.size() > 1);
    } else {
        // One line, placed as before: level with the row's number.
        QCOMPARE(tops.size(), 1);
        QVERIFY(qAbs(count[0].box.top() - number.box.top()) < 0.01);
    }
    // The row grows for the count: the next row starts below its last line.
    const Word next = spelling(rows, QStringLiteral("Szkolenie"))[0];
    // The next row must start a full border width below the count's last line.
    QVERIFY(next.box.top() > lowest + 2 * HalfBorder);
}

void TestPrintEstimate::longTextsPrintedWhole()
{
    // A text longer than its box or its page in each place that has one.
    struct Long {
        QChar prefix;
        int lines;
        EstimatePart part;
    };
    // The prefix, the number of lines and the part that each text must print under.
    const Long texts[] = {{'D', 120, EstimatePart::Requirements},
                          {'L', 30, EstimatePart::Requirements},
                          {'R', 80, EstimatePart::Requirements},
                          {'T', 70, EstimatePart::Plan},
                          {'M', 90, EstimatePart::Acquaintance}};
    const auto numbered = [](QChar prefix, int n) {
        QStringList lines;
        for (int i = 1; i <= n; ++i)
            lines << prefix + QStringLiteral("%1").arg(i, 3, 10, QChar('0'));
        return lines;
    };
    FolderContent c;
    c.StandardName = Name;
    // A description of 120 lines, a location of 30 lines and 4 workers.
    c.Description = {numbered('D', 120).join("\r\n"), numbered('L', 30).join("\r\n"), 4};
    c.Requirements = {{"Wentylacja", "hala", numbered('R', 80).join("\r\n"), "Nie"}};
    c.Plan = {{"1", numbered('T', 70).join("\r\n"), "30-06-2004", "Jan Kowalski", "", "", "2"}};
    c.Risk.Measures = numbered('M', 90).join("\r\n");
    c.Risk.Persons = {QStringLiteral("Nowak Jan")};
    writeEstimate(c);
    // Switches 2, 5 and 6: Card I, the plan and the acquaintance list.
    print(Parts{false, false, true, false, false, true, true});
    const QVector<Job> printed = jobs();
    // Card I: 3 description pages and 2 of the requirement; the plan 2; the list 2.
    QCOMPARE(printed.size(), 9);
    for (const Long &text : texts) {
        // Anchored at both ends, so only whole numbered lines match.
        const QRegularExpression token(QStringLiteral("^%1\\d{3}$").arg(text.prefix));
        QStringList found;
        for (const Job &job : printed) {
            QVector<Word> page;
            for (const Word &w : wordsOf(job))
                if (token.match(w.text).hasMatch())
                    page << w;
            // Any page that holds a text's lines must belong to that text's part.
            if (!page.isEmpty())
                QCOMPARE(job.title, EstimateJobTitle(Name, text.part));
            // Sorted by top within a page, while the pages keep job order, so found lists the
            // lines in reading order.
            std::sort(page.begin(), page.end(),
                      [](const Word &a, const Word &b) { return a.box.top() < b.box.top(); });
            for (const Word &w : page)
                found << w.text;
        }
        // Every line on the paper, once and in order.
        QCOMPARE(found, numbered(text.prefix, text.lines));
    }
}

void TestPrintEstimate::summaryPageHoldsTheNameWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("smaller");
    // Hyphenated words padded with Ż up to 128 characters, as the check confirms.
    QString hyphens = QStringLiteral("mięśniowo-szkieletowego-nadgarstkowego-Łukaszewicz-Dąbrowski-"
                                     "Szczęśniak-");
    hyphens += QString(128 - hyphens.size(), QChar(u'Ż'));
    QCOMPARE(hyphens.size(), 128);
    QTest::newRow("128 characters broken at hyphens") << hyphens << true;
    QTest::newRow("128 of the widest letter") << QString(128, QLatin1Char('W')) << true;
    // The default name fits the cell at normal size.
    QTest::newRow("a name of two lines") << Name << false;
}

void TestPrintEstimate::summaryPageHoldsTheNameWhole()
{
    QFETCH(QString, name);
    QFETCH(bool, smaller);
    FolderContent c;
    c.StandardName = name;
    writeEstimate(c);
    print(Parts{false, false, false, false, true, false, false});
    const QVector<Job> printed = jobs();
    QCOMPARE(printed.size(), 1);
    const Printable page(false);
    const QVector<Word> all = wordsOf(printed[0]);
    // Every character of the name, inside the workstation's cell and below its label.
    const QVector<Word> label = spelling(all, QStringLiteral("stanowiska"));
    QCOMPARE(label.size(), 1);
    const QVector<Word> words = spelling(all, name);
    QVERIFY(!words.isEmpty());
    double lowest = 0;
    for (const Word &w : words) {
        // The workstation's cell spans 550 to 2550 units across and ends at 3600 down, less half a
        // border.
        QVERIFY2(w.box.left() >= page.x(550) + HalfBorder &&
                     w.box.right() <= page.x(2550) - HalfBorder &&
                     w.box.top() > label[0].box.bottom() &&
                     w.box.bottom() <= page.y(3600) - HalfBorder,
                 qPrintable(w.text));
        lowest = qMax(lowest, w.box.bottom());
    }
    // The size the name prints at when it fits: that of the bold label below its cell.
    double normal = 0;
    // The bold Sumaryczna below the cell gives the normal size.
    for (const Word &w : all)
        if (w.text == QStringLiteral("Sumaryczna") && w.box.top() > page.y(3600))
            normal = w.box.height();
    QVERIFY(normal > 0);
    for (const Word &w : words) {
        if (smaller)
            QVERIFY2(w.box.height() < normal - 0.1, qPrintable(w.text));
        else
            QVERIFY2(qAbs(w.box.height() - normal) < 0.01, qPrintable(w.text));
    }
    // Smaller only as far as it must be: the lines still reach down near the cell's foot.
    if (smaller) {
        // The average distance between lines, from the first word to the last; qMax stops a
        // one-word name from dividing by zero.
        const double pitch =
            (words.last().box.top() - words.first().box.top()) / qMax(1, int(words.size()) - 1);
        // The last line must end within two line pitches of the cell's foot.
        QVERIFY(page.y(3600) - lowest < 2 * pitch);
    }
}

void TestPrintEstimate::secondPrintCommandWhilePrintingDoesNothing()
{
    FolderContent c;
    c.StandardName = Name;
    // 30 names make the list two pages, so with the title page the printout runs to three jobs.
    for (int i = 1; i <= 30; ++i)
        c.Risk.Persons << QStringLiteral("Nowak%1 Łucja").arg(i);
    writeEstimate(c);
    // "Wydruk" chosen again while the first printout's jobs let the window messages through.
    int attempts = 0;
    bool secondDialog = false;
    QTimer closer; // a dialog opened mid-printout is noted and cancelled
    closer.setInterval(5);
    // Rejects any visible dialog and notes that one was opened.
    connect(&closer, &QTimer::timeout, this, [&] {
        for (QDialog *d : form->findChildren<QDialog *>()) {
            if (d->isVisible()) {
                secondDialog = true;
                d->reject();
            }
        }
    });
    QTimer again;
    again.setInterval(0);
    // Runs on every pass of the event loop until the wait window shows, then tries both print
    // commands once while printing is under way.
    connect(&again, &QTimer::timeout, this, [&] {
        bool waiting = false; // the wait window is up: the printout runs
        for (QWidget *w : QApplication::topLevelWidgets())
            waiting = waiting || (qobject_cast<TVelmorAbortForm *>(w) && w->isVisible());
        if (!waiting)
            return;
        ++attempts;
        again.stop();
        closer.start();
        // Both the estimate menu command and the standard print button must be ignored while
        // printing.
        PrintEstimateSubMenuClick(form.get());
        PrintStandardToolButtonClick(form.get());
    });
    again.start();
    // The title page and the acquaintance list: one title job plus two list pages.
    print(Parts{true, false, false, false, false, false, true});
    again.stop();
    closer.stop();
    // Exactly one attempt was made mid-printout, no dialog opened, and the printer is no longer
    // busy afterwards.
    QCOMPARE(attempts, 1);
    QVERIFY(!secondDialog);
    QVERIFY(!VelmorPrinter::Busy());
    const QVector<Job> printed = jobs();
    QCOMPARE(printed.size(), 3);
    QCOMPARE(printed[0].title, EstimateJobTitle(Name, EstimatePart::Title));
    QCOMPARE(printed[2].title, EstimateJobTitle(Name, EstimatePart::Acquaintance));
    // The jobs are numbered without a gap.
    const QStringList files = QDir(pdf->path()).entryList({"job-*.pdf"}, QDir::Files, QDir::Name);
    // File names are job- followed by four digits, so mid(4, 4) reads the number.
    for (int i = 1; i < files.size(); ++i)
        QCOMPARE(files[i].mid(4, 4).toInt(), files[i - 1].mid(4, 4).toInt() + 1);
}

void TestPrintEstimate::nothingPrintedWithoutAssessment()
{
    form->ProjectTreeView->clearSelection();
    // The position node is selected instead of the estimate.
    estimateNode->parent()->setSelected(true);
    PrintEstimateSubMenuClick(form.get());
    // No print dialog is created, and nothing is printed.
    QVERIFY(!form->findChild<TVelmorPrintForm *>());
    QVERIFY(jobs().isEmpty());
}

void TestPrintEstimate::waitWindow()
{
    TVelmorAbortForm wait;
    QCOMPARE(wait.windowTitle(), QStringLiteral("Wydruk"));
    // The wait window has a fixed title, size and message.
    QCOMPARE(wait.size(), QSize(392, 57));
    QCOMPARE(wait.AbortText->text(),
             QStringLiteral("Trwa wydruk dokumentacji oceny ryzyka zawodowego."));
    wait.show();
    // No way for the user to stop the printout: closing is refused.
    QVERIFY(!wait.close());
    QVERIFY(wait.isVisible());
    wait.hide();
}

QTEST_MAIN(TestPrintEstimate)
#include "tst_print_estimate.moc"
