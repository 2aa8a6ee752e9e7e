// Where the printed texts land: each page printed to a PDF whose page is the printable area (no
// margins), so page units map straight onto the words that pdftotext finds.
#include "CardTables.h"
#include "EstimatePages.h"
#include "PlanTables.h"
#include "Waits.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <numeric>

namespace
{

struct Word {
    QString text;
    QRectF box; // points
    bool operator==(const Word &o) const { return text == o.text && box == o.box; }
};

struct Page {
    QString file;
    QSizeF size; // points
    QVector<Word> words;

    // Page units to points.
    double x(int units) const { return size.width() * units / 10000.0; }
    double y(int units) const { return size.height() * units / 10000.0; }

    QVector<Word> find(const QString &text) const
    {
        QVector<Word> out;
        for (const Word &w : words)
            if (w.text == text)
                out << w;
        return out;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Word &w : words)
            out << w.text;
        return out;
    }
};

QString unescape(QString s)
{
    return s.replace("&lt;", "<")
        .replace("&gt;", ">")
        .replace("&quot;", "\"")
        .replace("&amp;", "&");
}

Page readPage(const QString &file)
{
    QProcess p;
    p.start("pdftotext", {"-bbox", file, "-"});
    p.waitForFinished(SoonMs);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    Page page;
    page.file = file;
    const QRegularExpression size(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
    const auto m = size.match(html);
    if (m.hasMatch())
        page.size = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto w = it.next();
        page.words << Word{unescape(w.captured(5)),
                           QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                  QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))};
    }
    return page;
}

// Every job a PDF file of one A4 page without margins at the printer's resolution.
class PdfSink : public PrintJobSink
{
public:
    explicit PdfSink(const QString &folder,
                     QPageLayout::Orientation orientation = QPageLayout::Portrait)
        : folder(folder), orientation(orientation)
    {
    }

    QPainter *BeginJob(const QString &title) override
    {
        const QString file =
            QDir(folder).filePath(QStringLiteral("page-%1.pdf").arg(++count, 3, 10, QChar('0')));
        writer = std::make_unique<QPdfWriter>(file);
        writer->setTitle(title);
        writer->setResolution(1200);
        writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF()));
        painter = std::make_unique<QPainter>(writer.get());
        files << file;
        return painter.get();
    }
    bool EndJob() override
    {
        const bool ok = painter->end();
        painter.reset();
        writer.reset();
        return ok;
    }
    QVector<Page> pages() const
    {
        QVector<Page> out;
        for (const QString &f : files)
            out << readPage(f);
        return out;
    }

    QString folder;
    QPageLayout::Orientation orientation;
    int count = 0;
    QStringList files;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
};

// One page drawn by `draw`, read back.
template <typename Draw>
Page printOne(const QString &folder, Draw draw,
              QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    PdfSink sink(folder, orientation);
    PrintCanvas canvas(*sink.BeginJob(QStringLiteral("t")));
    draw(canvas);
    sink.EndJob();
    return sink.pages().value(0);
}

// Numbered lines "w01", "w02", ... one a line.
QString numberedLines(int n, QChar prefix = QChar('w'))
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << prefix + QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
    return lines.join("\r\n");
}

// The texts that may be longer than their box or their page.
enum LongText { Description, Location, Measures, PlanTask, Requirement, Protection };

// A little slack for rounding to device pixels, in points.
constexpr double Slack = 0.3;

// No two words of a page overlap, and all lie on the paper.
void checkNoOverlap(const Page &page)
{
    for (int i = 0; i < page.words.size(); ++i) {
        const Word &a = page.words[i];
        QVERIFY2(a.box.left() >= -Slack && a.box.right() <= page.size.width() + Slack &&
                     a.box.top() >= -Slack && a.box.bottom() <= page.size.height() + Slack,
                 qPrintable(a.text));
        for (int j = i + 1; j < page.words.size(); ++j) {
            const QRectF both = a.box.intersected(page.words[j].box);
            QVERIFY2(both.width() < 0.5 || both.height() < 0.5,
                     qPrintable(a.text + " / " + page.words[j].text));
        }
    }
}

// A workstation name of 119 characters, as the editor lets the user type it.
const QString LongName = QStringLiteral(
    "Operatora wielooperacyjnej obrabiarki sterowanej numerycznie w wydziale obróbki "
    "skrawaniem części żeliwnych i stalowych");
// The longest name the editor takes, of the widest letter and without a space to break at.
const QString WideName(128, QLatin1Char('W'));

// Half a border of 1/150 inch, in points: what a cell's line covers inside the cell.
constexpr double HalfBorder = 72.0 / 150 / 2;

// The words that print `text`, in reading order: the page's words that, one after the other,
// spell it out without its blanks (a word broken over lines prints as several). Empty when the
// page does not hold all of it.
QVector<Word> wordsOf(const Page &page, const QString &text)
{
    QString rest = text;
    rest.remove(QLatin1Char(' '));
    QVector<Word> out;
    for (const Word &w : page.words) {
        if (!rest.isEmpty() && rest.startsWith(w.text)) {
            out << w;
            rest.remove(0, w.text.size());
        }
    }
    return rest.isEmpty() ? out : QVector<Word>();
}

// The word lies inside the cell from left to right (page units) and clear of its lines.
bool clearInside(const Page &page, const Word &w, int left, int right)
{
    return w.box.left() >= page.x(left) + HalfBorder && w.box.right() <= page.x(right) - HalfBorder;
}

// The horizontal borders crossing the column at x (page units) from the table's top down, in
// points, read from the page rendered: the cells of that column lie between them.
QVector<double> bordersAcross(const Page &page, int x)
{
    QTemporaryDir folder;
    const QString prefix = folder.filePath(QStringLiteral("page"));
    QProcess p;
    p.start("pdftoppm",
            {"-r", "150", "-gray", "-aaVector", "no", "-png", "-singlefile", page.file, prefix});
    p.waitForFinished(SoonMs);
    const QImage image(prefix + QStringLiteral(".png"));
    const int column = image.width() * x / 10000;
    QVector<double> out;
    bool inLine = false;
    for (int y = image.height() * TableBodyTop / 10000 - 3; y < image.height(); ++y) {
        const bool ink = qGray(image.pixel(column, y)) < 128;
        if (ink && !inLine)
            out << page.size.height() * y / image.height();
        inLine = ink;
    }
    return out;
}

// The words standing in the cell of the column from left to right (page units) that holds the
// word w, with the column's borders as bordersAcross finds them.
QStringList cellBeside(const Page &page, const QVector<double> &borders, int left, int right,
                       const Word &w)
{
    const double y = w.box.center().y();
    double top = 0;
    double bottom = page.size.height();
    for (double b : borders) {
        if (b <= y)
            top = b;
        else if (b < bottom)
            bottom = b;
    }
    QStringList out;
    for (const Word &c : page.words)
        if (c.box.left() >= page.x(left) && c.box.right() <= page.x(right) &&
            c.box.center().y() > top && c.box.center().y() < bottom)
            out << c.text;
    return out;
}

} // namespace

class TestPrintLayout : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void employerAssessmentOncePerHazard();
    void longNameWrapsInsideTheFrame_data();
    void longNameWrapsInsideTheFrame();
    void longWordsInsideTheirCells();
    void longPersonNamesInsideTheirCells();
    void namesWithLeadingBlanksPrintAsWithout_data();
    void namesWithLeadingBlanksPrintAsWithout();
    void creditLineClearBelowEveryFrame_data();
    void creditLineClearBelowEveryFrame();
    void longTextsGoOnOverPages_data();
    void longTextsGoOnOverPages();
    void descriptionTextsGoOnTogether();
    void mergedTextsStayInsideARowsParts_data();
    void mergedTextsStayInsideARowsParts();
    void everyRowBesideItsGroupsTexts_data();
    void everyRowBesideItsGroupsTexts();
    void continuedPagesNameWhatTheyContinue_data();
    void continuedPagesNameWhatTheyContinue();
    void planRowsClearOfTheirBottomBorder();
    void headingsInsideTheirCells();
    void textWiderThanItsCellStaysOnThePaper();

private:
    std::unique_ptr<QTemporaryDir> dir;
};

void TestPrintLayout::init()
{
    dir = std::make_unique<QTemporaryDir>();
    // To look at the pages: PRINT_LAYOUT_KEEP=1 keeps them and names their folder.
    if (qEnvironmentVariableIsSet("PRINT_LAYOUT_KEEP")) {
        dir->setAutoRemove(false);
        qInfo("pages in %s", qPrintable(dir->path()));
    }
}

void TestPrintLayout::employerAssessmentOncePerHazard()
{
    // Four hazards as the grid stores them: every row carries its hazard's assessment.
    struct Hazard {
        QStringList categories;
        QString employer;
    };
    const QVector<Hazard> hazards{
        {{"2", "3"}, "3"}, {{"4", "5"}, "4"}, {{"3", "1"}, "1"}, {{"2", "3", "4"}, "2"}};
    QVector<CardRow> rows;
    QVector<QPair<int, int>> span; // first and last row of each hazard
    for (int h = 0; h < hazards.size(); ++h) {
        span << qMakePair(int(rows.size()), int(rows.size() + hazards[h].categories.size() - 1));
        for (int v = 0; v < hazards[h].categories.size(); ++v)
            rows << CardRow{QStringLiteral("Źródło %1").arg(h + 1),
                            QStringLiteral("Zagrożenie %1").arg(h + 1),
                            QStringLiteral("środek%1%2").arg(h + 1).arg(v + 1),
                            hazards[h].categories[v],
                            hazards[h].employer,
                            h};
    }
    PdfSink sink(dir->path());
    QVERIFY(PrintCardTable(sink, "t", MenaceCardStyle(true), rows, true));
    const QVector<Page> pages = sink.pages();
    QCOMPARE(pages.size(), 1);
    const Page &page = pages[0];

    // The employer column holds each hazard's assessment once, beside that hazard.
    QVector<Word> column;
    for (const Word &w : page.words)
        if (w.box.left() > page.x(8950) && w.box.right() < page.x(9900) &&
            w.box.top() > page.y(1100))
            column << w;
    std::sort(column.begin(), column.end(),
              [](const Word &a, const Word &b) { return a.box.top() < b.box.top(); });
    QStringList found;
    for (const Word &w : column)
        found << w.text;
    QCOMPARE(found, (QStringList{"3", "4", "1", "2"}));
    for (int h = 0; h < hazards.size(); ++h) {
        const Word first = page.find(QStringLiteral("środek%1%2").arg(h + 1).arg(1)).value(0);
        const Word last =
            page.find(QStringLiteral("środek%1%2").arg(h + 1).arg(hazards[h].categories.size()))
                .value(0);
        const double middle = column[h].box.center().y();
        QVERIFY2(middle > first.box.top() && middle < last.box.bottom(), qPrintable(found[h]));
    }
    // The summary page's A is the highest of them.
    MenaceRows menaces;
    for (const CardRow &r : rows)
        menaces.append({r.A, r.Group, r.B, r.C, r.D, r.E});
    QCOMPARE(SummaryValuesOf({}, menaces).A, 4);
    checkNoOverlap(page);
}

void TestPrintLayout::longNameWrapsInsideTheFrame_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("left"); // the name's cell in page units
    QTest::addColumn<int>("right");
    for (const QString &name : {LongName, WideName}) {
        const char *which = name == LongName ? "words" : "one word";
        QTest::addRow("title page, %s", which) << 0 << name << 1100 << 9900;
        QTest::addRow("card I description, %s", which) << 1 << name << 2950 << 9900;
        QTest::addRow("acquaintance list, %s", which) << 2 << name << 4550 << 9900;
        QTest::addRow("summary category page, %s", which) << 3 << name << 550 << 2550;
    }
}

void TestPrintLayout::longNameWrapsInsideTheFrame()
{
    QFETCH(int, page);
    QFETCH(QString, name);
    QFETCH(int, left);
    QFETCH(int, right);
    QCOMPARE(LongName.size(), 119);
    const QStringList persons{"Nowak Jan", "Żak Ewa"};
    const Page p = printOne(dir->path(), [&](PrintCanvas &c) {
        if (page == 0)
            PrintTitlePage(c, name, TitlePageDatesOf("Ocena ryzyka z dnia 15-03-2004"));
        else if (page == 1)
            PrintDescriptionPage(c, name, DescriptionData{"Opis", "Hala", 3});
        else if (page == 2)
            PrintAcquaintancePage(c, name, "Okulary", persons);
        else
            PrintCategoryPage(c, name, SummaryValues{4, 1, 5});
    });
    checkNoOverlap(p);
    // Every word of the name is printed, in order, inside the name's cell and clear of its lines;
    // a word too long for a line is broken, never run over them. (The summary page's cell, of a
    // fixed height, prints a name of more lines than it holds smaller.)
    const QVector<Word> words = wordsOf(p, name);
    QVERIFY(!words.isEmpty());
    for (const Word &w : words)
        QVERIFY2(clearInside(p, w, left, right), qPrintable(w.text));
    // What follows the name is still there, below it.
    const Word last = words.last();
    if (page < 3) {
        const QString after = page == 0 ? "data" : page == 1 ? "Opis" : "Podpis";
        QVERIFY(!p.find(after).isEmpty());
        QVERIFY(p.find(after)[0].box.top() > last.box.bottom());
    } else {
        // Inside the workstation's cell, which ends at 3600.
        QVERIFY(last.box.bottom() <= p.y(3600) - 1);
    }
    if (page == 2) {
        QVERIFY(!p.find("Nowak").isEmpty());
        QVERIFY(!p.find("Ewa").isEmpty());
    }
}

void TestPrintLayout::longWordsInsideTheirCells()
{
    // Card II with a compound word in each text column and a word wider than its column.
    const QString compound = QStringLiteral("mięśniowo-szkieletowego");
    const QVector<CardRow> rows{
        CardRow{compound, QStringLiteral("Obciążenie układu ") + compound,
                QStringLiteral("Przerwy w pracy, ") + compound, "2", "3", 1},
        CardRow{compound, QString(40, QLatin1Char('W')), compound, "3", "3", 1},
        CardRow{QString(40, QLatin1Char('W')), compound, QString(90, QLatin1Char('W')), "1", "1",
                2}};
    PdfSink sink(dir->path());
    QVERIFY(PrintCardTable(sink, "t", MenaceCardStyle(true), rows, true));
    const QVector<Page> pages = sink.pages();
    QCOMPARE(pages.size(), 1);
    const Page &p = pages[0];
    checkNoOverlap(p);
    // The boxes of the columns: source, hazard, protection means, category, assessment.
    const int edges[] = {550, 2050, 3550, 7950, 8950, 9900};
    int inTable = 0;
    for (const Word &w : p.words) {
        if (w.box.top() < p.y(TableBodyTop) || w.box.bottom() > p.y(TableBodyLimit))
            continue; // headings and the credit line
        ++inTable;
        int column = 0;
        while (column < 4 && w.box.center().x() > p.x(edges[column + 1]))
            ++column;
        QVERIFY2(clearInside(p, w, edges[column], edges[column + 1]), qPrintable(w.text));
    }
    QVERIFY(inTable >= 12);
    // The compound word breaks after its hyphen.
    QVERIFY(!p.find(QStringLiteral("mięśniowo-")).isEmpty());
    QVERIFY(!p.find(QStringLiteral("szkieletowego")).isEmpty());
}

void TestPrintLayout::longPersonNamesInsideTheirCells()
{
    const QString longFamily = QStringLiteral("Brzęczyszczykiewicz-Wójtowiczowa");
    const QString longFirst = QStringLiteral("Konstantynopolitańczykowianeczka");
    QCOMPARE(longFamily.size(), 32);
    QCOMPARE(longFirst.size(), 32);
    const QStringList persons{
        QStringLiteral("Łukaszewicz-Dąbrowski Jan"), QStringLiteral("Wiśniewska-Szczęśniak Anna"),
        longFamily + QLatin1Char(' ') + longFirst,
        QString(32, QLatin1Char('W')) + QStringLiteral(" Ewa"), QStringLiteral("Nowak Jan")};
    const Page p = printOne(dir->path(), [&](PrintCanvas &c) {
        PrintAcquaintancePage(c, "Spawacz", "Okulary", persons);
    });
    checkNoOverlap(p);
    const double nameWidth = p.x(1750);
    for (const QString &person : persons) {
        for (const QString &part : person.split(QLatin1Char(' '))) {
            const QVector<Word> words = wordsOf(p, part);
            QCOMPARE(words.size(), 1);
            const Word &w = words[0];
            // In the name column, clear of its lines and of its neighbours...
            QVERIFY2(clearInside(p, w, 4550, 6350), qPrintable(part));
            // ...and made smaller only as far as it had to be: a long name still nearly fills it.
            if (w.box.width() > nameWidth * 0.9)
                continue;
            const QVector<Word> alone = wordsOf(p, QStringLiteral("Nowak"));
            QVERIFY2(qAbs(w.box.height() - alone[0].box.height()) < 0.01, qPrintable(part));
        }
    }
}

void TestPrintLayout::namesWithLeadingBlanksPrintAsWithout_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("before the family name") << "   Kowalski Ewa";
    QTest::newRow("before the first name") << "Kowalski   Ewa";
    QTest::newRow("before both") << " Kowalski  Ewa";
}

void TestPrintLayout::namesWithLeadingBlanksPrintAsWithout()
{
    QFETCH(QString, stored);
    const auto print = [&](const QString &person) {
        return printOne(dir->path(), [&](PrintCanvas &c) {
            PrintAcquaintancePage(c, "Spawacz", "Okulary", {"Nowak Jan", person, "Żak Ewa"});
        });
    };
    const Page expected = print(QStringLiteral("Kowalski Ewa"));
    const Page p = print(stored);
    // Family name on the first line, first name on the second, at the size of every name.
    for (const char *part : {"Kowalski", "Ewa"}) {
        const QVector<Word> want = expected.find(QString::fromUtf8(part));
        QCOMPARE(p.find(QString::fromUtf8(part)), want);
    }
    QCOMPARE(p.words, expected.words);
}

void TestPrintLayout::creditLineClearBelowEveryFrame_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("frameFoot"); // the foot of the page's lowest frame, in page units
    QTest::newRow("card I description") << 0 << 9900;
    QTest::newRow("card II table") << 1 << TableBodyLimit;
    QTest::newRow("summary category page") << 2 << 9900;
    QTest::newRow("action plan") << 3 << PlanBodyLimit;
    QTest::newRow("acquaintance list") << 4 << 9900;
}

void TestPrintLayout::creditLineClearBelowEveryFrame()
{
    QFETCH(int, page);
    QFETCH(int, frameFoot);
    // A table that fills its page to the foot.
    QVector<CardRow> rows;
    for (int i = 0; i < 80; ++i)
        rows << CardRow{"Źródło", "Zagrożenie", QStringLiteral("środek %1").arg(i), "2", "2", i};
    PlanRows plan;
    for (int i = 0; i < 60; ++i)
        plan.append({QString::number(i + 1), "Zadanie", "", "", "", "", ""});
    QVector<Page> pages;
    if (page == 1) {
        PdfSink sink(dir->path());
        QVERIFY(PrintCardTable(sink, "t", MenaceCardStyle(true), rows, true));
        pages = sink.pages();
    } else {
        pages << printOne(
            dir->path(),
            [&](PrintCanvas &c) {
                if (page == 0)
                    PrintDescriptionPage(c, "Spawacz", DescriptionData{"Opis", "Hala", 3});
                else if (page == 2)
                    PrintCategoryPage(c, "Spawacz", SummaryValues{4, 1, 5});
                else if (page == 4)
                    PrintAcquaintancePage(c, "Spawacz", "Okulary", QStringList());
                if (page == 3) {
                    PrintPlanPage(c, plan);
                    PrintPlanCreditLine(c);
                } else {
                    PrintCreditLine(c);
                }
            },
            page == 3 ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    const Page &p = pages[0];
    checkNoOverlap(p);
    const QVector<Word> credit = wordsOf(p, CreditLineText());
    QVERIFY(!credit.isEmpty());
    // 2 points (0.7 mm) of paper between the frame's line and the credit line, which stays on
    // the paper; and nothing else of the page reaches down to it.
    const double line = p.y(frameFoot) + HalfBorder;
    for (const Word &w : credit) {
        QVERIFY2(w.box.top() >= line + 2, qPrintable(QString::number(w.box.top() - line)));
        QVERIFY(w.box.bottom() <= p.size.height());
    }
    for (const Word &w : p.words)
        if (!credit.contains(w))
            QVERIFY2(w.box.bottom() <= line, qPrintable(w.text));
}

void TestPrintLayout::longTextsGoOnOverPages_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("lines");    // numbered lines entered, or words of one paragraph
    QTest::addColumn<bool>("running"); // words of one paragraph, wrapped at the column's width
    QTest::addColumn<int>("names");    // names on the acquaintance list
    QTest::addColumn<int>("pages");    // 0: more than one
    // The most a box or a page holds prints on it as it always did; one line more goes on.
    QTest::newRow("Opis stanowiska, its box full") << int(Description) << 44 << false << 0 << 1;
    QTest::newRow("Opis stanowiska, a line more") << int(Description) << 45 << false << 0 << 2;
    QTest::newRow("Opis stanowiska, 120 lines") << int(Description) << 120 << false << 0 << 3;
    QTest::newRow("Miejsce usytuowania, its box full") << int(Location) << 13 << false << 0 << 1;
    QTest::newRow("Miejsce usytuowania, 30 lines") << int(Location) << 30 << false << 0 << 3;
    QTest::newRow("Zalecane środki, the column full") << int(Measures) << 66 << false << 1 << 1;
    QTest::newRow("Zalecane środki, 90 lines") << int(Measures) << 90 << false << 1 << 2;
    QTest::newRow("Zalecane środki, 90 lines and 60 names")
        << int(Measures) << 90 << false << 60 << 3;
    // The tables: a row before the long one and a row after it. A row a page holds whole goes
    // to a page of its own; a longer one goes on over the next page, and the row after follows
    // it there.
    QTest::newRow("plan task, a page full") << int(PlanTask) << 48 << false << 0 << 3;
    QTest::newRow("plan task, 70 lines") << int(PlanTask) << 70 << false << 0 << 3;
    QTest::newRow("plan task, 150 lines") << int(PlanTask) << 150 << false << 0 << 5;
    QTest::newRow("requirement, a page full") << int(Requirement) << 58 << false << 0 << 3;
    QTest::newRow("requirement, 80 lines") << int(Requirement) << 80 << false << 0 << 3;
    QTest::newRow("requirement, 200 lines") << int(Requirement) << 200 << false << 0 << 5;
    QTest::newRow("protection means, 80 lines") << int(Protection) << 80 << false << 0 << 3;
    // Running text, broken into lines where it meets the column's edge.
    QTest::newRow("Opis stanowiska, 1500 words") << int(Description) << 1500 << true << 0 << 0;
    QTest::newRow("Zalecane środki, 1500 words") << int(Measures) << 1500 << true << 0 << 0;
    QTest::newRow("plan task, 1500 words") << int(PlanTask) << 1500 << true << 0 << 0;
    QTest::newRow("requirement, 1500 words") << int(Requirement) << 1500 << true << 0 << 0;
}

void TestPrintLayout::longTextsGoOnOverPages()
{
    QFETCH(int, field);
    QFETCH(int, lines);
    QFETCH(bool, running);
    QFETCH(int, names);
    QFETCH(int, pages);
    QStringList numbered;
    for (int i = 1; i <= lines; ++i)
        numbered << (running ? QStringLiteral("Słowo%1") : QStringLiteral("Linia %1"))
                        .arg(i, 4, 10, QChar('0'));
    const QString text = numbered.join(running ? " " : "\r\n");
    QStringList persons;
    for (int i = 1; i <= names; ++i)
        persons << QStringLiteral("Nazwisko%1 Jan").arg(i, 2, 10, QChar('0'));

    // The column the text prints in, and what every page of it repeats.
    struct Column {
        int left, right, top, foot;
        QStringList headings;
    };
    const QStringList card{"Karta", "Wymagania", "Wynik"};
    const QStringList card2{"Karta", "Źródło", "Zagrożenie", "Środki", "przez"};
    const QStringList plan{"Plan", "przedsięwzięcia", "Termin", "realizacji"};
    const QStringList description{"Karta", "Stanowisko", "Spawacz", "Opis", "Miejsce"};
    const QStringList list{"Zapoznanie", "Spawacz", "Zalecane", "profilaktyczne", "Imię"};
    const Column columns[] = {{2950, 9900, 1300, 7900, description},
                              {2950, 6950, 7900, 9900, description},
                              {550, 4550, 1900, 9900, list},
                              {250, 4750, PlanBodyTop, PlanBodyLimit, plan},
                              {4550, 8950, TableBodyTop, TableBodyLimit, card},
                              {3550, 7950, TableBodyTop, TableBodyLimit, card2}};
    const Column &column = columns[field];

    const bool landscape = field == PlanTask;
    PdfSink sink(dir->path(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    switch (field) {
    case Description:
    case Location:
        QVERIFY(PrintDescriptionPages(sink, "t", "Spawacz",
                                      DescriptionData{field == Description ? text : "Hala",
                                                      field == Location ? text : "Opis", 3},
                                      true));
        break;
    case Measures:
        QVERIFY(PrintAcquaintancePages(sink, "t", "Spawacz", text, persons, true));
        break;
    case PlanTask:
        QVERIFY(PrintPlanPages(sink, "t",
                               {{"1", "Przed", "", "", "", "", ""},
                                {"2", text, "30-06-2004", "Jan Kowalski", "100,00", "Hałas", "4"},
                                {"3", "Po", "", "", "", "", ""}},
                               true));
        break;
    case Requirement:
        QVERIFY(PrintCardTable(sink, "t", RequirementCardStyle(true),
                               {CardRow{"Oświetlenie", "hala", "Przed", "Tak", "", 0},
                                CardRow{"Wentylacja", "hala", text, "Nie", "", 0},
                                CardRow{"Wentylacja", "hala", "Po", "Tak", "", 0}},
                               true));
        break;
    case Protection:
        QVERIFY(PrintCardTable(sink, "t", MenaceCardStyle(true),
                               {CardRow{"Prąd", "Porażenie", "Przed", "2", "Małe", 0},
                                CardRow{"Hałas", "Głuchota", text, "3", "Średnie", 1},
                                CardRow{"Hałas", "Głuchota", "Po", "4", "Średnie", 1}},
                               true));
        break;
    }
    const QVector<Page> printed = sink.pages();
    if (pages > 0)
        QCOMPARE(printed.size(), pages);
    else
        QVERIFY(printed.size() > 1);

    QVector<int> found;
    QStringList namesFound;
    for (int p = 0; p < printed.size(); ++p) {
        const Page &page = printed[p];
        const QString where = QStringLiteral("page %1").arg(p + 1);
        checkNoOverlap(page);
        for (const QString &heading : column.headings)
            QVERIFY2(!page.find(heading).isEmpty(), qPrintable(where + ": " + heading));
        // Nothing of the page reaches the credit line.
        const QVector<Word> credit = wordsOf(page, CreditLineText());
        QVERIFY2(!credit.isEmpty(), qPrintable(where));
        for (const Word &w : page.words)
            if (!credit.contains(w))
                QVERIFY2(w.box.bottom() < credit[0].box.top(), qPrintable(where + ": " + w.text));

        // The page's numbered lines or words, top to bottom and left to right: each inside the
        // text's column.
        QVector<Word> lineWords;
        for (const Word &w : page.words) {
            if (w.text == QStringLiteral("Linia") || w.text.startsWith(QStringLiteral("Słowo"))) {
                lineWords << w;
                QVERIFY2(clearInside(page, w, column.left, column.right), qPrintable(where));
                QVERIFY2(w.box.top() >= page.y(column.top) - Slack &&
                             w.box.bottom() <= page.y(column.foot),
                         qPrintable(where));
            }
            if (w.text.startsWith(QStringLiteral("Nazwisko")))
                namesFound << w.text;
        }
        std::sort(lineWords.begin(), lineWords.end(), [](const Word &a, const Word &b) {
            return qAbs(a.box.top() - b.box.top()) < Slack ? a.box.left() < b.box.left()
                                                           : a.box.top() < b.box.top();
        });
        for (const Word &linia : lineWords) {
            if (running) {
                found << linia.text.mid(5).toInt();
                continue;
            }
            // The number beside it on the same line.
            int number = 0;
            for (const Word &w : page.words)
                if (qAbs(w.box.top() - linia.box.top()) < Slack &&
                    w.box.left() > linia.box.right() && w.box.left() < linia.box.right() + 10)
                    number = w.text.toInt();
            found << number;
        }
    }
    // Every line once, in order.
    QVector<int> expected(lines);
    std::iota(expected.begin(), expected.end(), 1);
    QCOMPARE(found, expected);
    QStringList expectedNames;
    for (const QString &person : persons)
        expectedNames << person.section(' ', 0, 0);
    QCOMPARE(namesFound, expectedNames);

    if (field == PlanTask || field == Requirement || field == Protection) {
        // The rows around the long one: before it on the first page, after it on the last.
        QCOMPARE(printed.first().find("Przed").size(), 1);
        QCOMPARE(printed.last().find("Po").size(), 1);
        for (const Word &w : printed.last().find("Linia"))
            QVERIFY(printed.last().find("Po")[0].box.top() > w.box.bottom());
        // The cells of one line stand once, in the row's first part.
        const QString oneLine = field == PlanTask ? "100,00" : field == Requirement ? "Nie" : "3";
        int cells = 0;
        for (const Page &page : printed)
            cells += int(page.find(oneLine).size());
        QCOMPARE(cells, 1);
    }
    if (field == Protection) {
        // The employer's assessment of the hazard stands beside its rows on every page they
        // reach, as for any hazard over two pages.
        for (int p = 0; p < printed.size(); ++p)
            QCOMPARE(printed[p].find(QStringLiteral("Średnie")).size(), p == 0 ? 0 : 1);
    }
}

void TestPrintLayout::descriptionTextsGoOnTogether()
{
    PdfSink sink(dir->path());
    QVERIFY(PrintDescriptionPages(
        sink, "t", "Spawacz", DescriptionData{numberedLines(60, 'Q'), numberedLines(20, 'X'), 2},
        false));
    const QVector<Page> pages = sink.pages();
    QCOMPARE(pages.size(), 2);
    // Each box holds 44 and 13 lines, of 150 from 1312 and from 7912; the rest of each goes on
    // in the same box of the next page. The number of workers stands on every page.
    const QVector<QPair<int, int>> counts{{44, 13}, {16, 7}};
    for (int p = 0; p < 2; ++p) {
        const Page &page = pages[p];
        int description = 0;
        int location = 0;
        for (const Word &w : page.words) {
            if (w.text.startsWith('Q')) {
                ++description;
                QVERIFY2(w.box.top() >= page.y(1300) && w.box.bottom() <= page.y(7900),
                         qPrintable(w.text));
            } else if (w.text.startsWith('X')) {
                ++location;
                QVERIFY2(w.box.top() >= page.y(7900) && w.box.bottom() <= page.y(9900),
                         qPrintable(w.text));
            }
        }
        QCOMPARE(description, counts[p].first);
        QCOMPARE(location, counts[p].second);
        QCOMPARE(page.find("2").size(), 1);
        checkNoOverlap(page);
    }
    QCOMPARE(pages[1].find("Q45").size(), 1);
    QCOMPARE(pages[1].find("X14").size(), 1);
}

void TestPrintLayout::mergedTextsStayInsideARowsParts_data()
{
    QTest::addColumn<bool>("menaces");
    QTest::addColumn<int>("groupLines"); // of the long row's first merged text
    QTest::addColumn<int>("pages");
    // 70 lines of a row: 58 on the first page, 12 on the second. A merged text that a page
    // holds stands whole beside every part of the row, and the part is as tall as it needs.
    QTest::newRow("requirement, 5 lines beside it") << false << 5 << 2;
    QTest::newRow("requirement, 20 lines beside it") << false << 20 << 2;
    QTest::newRow("hazard source, 20 lines beside it") << true << 20 << 2;
    QTest::newRow("hazard source, a page of lines beside it") << true << 58 << 3;
}

void TestPrintLayout::mergedTextsStayInsideARowsParts()
{
    QFETCH(bool, menaces);
    QFETCH(int, groupLines);
    QFETCH(int, pages);
    const QVector<CardRow> rows{
        CardRow{numberedLines(groupLines, 'g'), "hala", numberedLines(70), "Nie", "Małe", 0},
        CardRow{"Oświetlenie", "hala", "Po", "Tak", "Małe", 1}};
    PdfSink sink(dir->path());
    QVERIFY(PrintCardTable(sink, "t", menaces ? MenaceCardStyle(true) : RequirementCardStyle(true),
                           rows, true));
    const QVector<Page> printed = sink.pages();
    QCOMPARE(printed.size(), pages);
    const QRegularExpression rowLine("^w\\d\\d$");
    int lines = 0;
    for (const Page &page : printed) {
        checkNoOverlap(page);
        // Beside every part of the row its whole merged text, above the next row.
        const QVector<Word> after = page.find("Po");
        int partLines = 0;
        for (const Word &w : page.words) {
            if (rowLine.match(w.text).hasMatch())
                ++partLines;
            if (w.text.startsWith('g') && !after.isEmpty())
                QVERIFY2(w.box.bottom() <= after[0].box.top(), qPrintable(w.text));
        }
        const QString lastGroupLine = QStringLiteral("g%1").arg(groupLines, 2, 10, QChar('0'));
        QCOMPARE(page.find(lastGroupLine).size(), partLines > 0 ? 1 : 0);
        lines += partLines;
    }
    QCOMPARE(lines, 70);
}

void TestPrintLayout::everyRowBesideItsGroupsTexts_data()
{
    QTest::addColumn<bool>("menaces");
    QTest::addColumn<QVector<CardRow>>("rows");
    QTest::addColumn<int>("pages");
    // Each row's lines are its number ("r07"), one a line; an empty merged text is "same as
    // above". A requirement or hazard a page holds stands whole beside its rows on every page;
    // the rest of a longer one goes on beside them.
    const auto row = [](int r, const QString &a, const QString &b, int lines = 1) {
        QStringList c;
        for (int i = 0; i < lines; ++i)
            c << QStringLiteral("r%1").arg(r, 2, 10, QChar('0'));
        return CardRow{a, b, c.join("\r\n"), "Tak", "Małe", 0};
    };
    const QString light = QStringLiteral("Oświetlenie");
    const QString noise = QStringLiteral("Hałas");
    const QString hall = QStringLiteral("hala");
    const QVector<CardRow> afterPart{row(1, light, hall, 70), row(2, "", ""), row(3, "", "biuro"),
                                     row(4, noise, hall)};
    QTest::newRow("requirement: rows after a row printed in parts") << false << afterPart << 2;
    QTest::newRow("hazard: rows after a row printed in parts") << true << afterPart << 2;
    QTest::newRow("requirement longer than a page: rows after it")
        << false
        << QVector<CardRow>{row(1, numberedLines(70, 'g'), hall), row(2, "", ""), row(3, "", "")}
        << 2;
    QTest::newRow("row printed in parts that goes on in the requirement above")
        << false << QVector<CardRow>{row(1, light, hall), row(2, "", "", 70), row(3, "", "")} << 3;
    QVector<CardRow> overPages{row(1, light, hall)};
    for (int r = 2; r <= 70; ++r)
        overPages << row(r, "", "");
    QTest::newRow("requirement going on to the next page") << false << overPages << 2;
    QTest::newRow("hazard going on to the next page") << true << overPages << 2;
    QVector<CardRow> appliesTo{row(1, light, hall)};
    for (int r = 2; r <= 70; ++r)
        appliesTo << row(r, light, "");
    QTest::newRow("applies-to going on to the next page") << false << appliesTo << 2;
}

void TestPrintLayout::everyRowBesideItsGroupsTexts()
{
    QFETCH(bool, menaces);
    QFETCH(QVector<CardRow>, rows);
    QFETCH(int, pages);
    const CardTableStyle style = menaces ? MenaceCardStyle(true) : RequirementCardStyle(true);
    PdfSink sink(dir->path());
    QVERIFY(PrintCardTable(sink, "t", style, rows, true));
    const QVector<Page> printed = sink.pages();
    QCOMPARE(printed.size(), pages);

    // What each row stands beside: its own texts, or the nearest above it.
    QVector<QStringList> textA;
    QVector<QStringList> textB;
    QString a;
    QString b;
    for (const CardRow &r : rows) {
        a = r.A.isEmpty() ? a : r.A;
        b = r.B.isEmpty() ? b : r.B;
        textA << a.split(QRegularExpression("\\s+"));
        textB << b.split(QRegularExpression("\\s+"));
    }
    const QRegularExpression rowLine("^r(\\d\\d)$");
    int lines = 0;
    for (int p = 0; p < printed.size(); ++p) {
        const Page &page = printed[p];
        checkNoOverlap(page);
        const QVector<double> bordersA = bordersAcross(page, style.AX + 100);
        const QVector<double> bordersB = bordersAcross(page, style.BX + 100);
        for (const Word &w : page.words) {
            const auto m = rowLine.match(w.text);
            if (!m.hasMatch())
                continue;
            ++lines;
            const int r = m.captured(1).toInt() - 1;
            const QString where = QStringLiteral("page %1, %2").arg(p + 1).arg(w.text);
            for (int column = 0; column < 2; ++column) {
                const QStringList &expected = column == 0 ? textA[r] : textB[r];
                const QStringList cell =
                    column == 0 ? cellBeside(page, bordersA, style.AX, style.AX + style.AW, w)
                                : cellBeside(page, bordersB, style.BX, style.BX + style.BW, w);
                QVERIFY2(!cell.isEmpty(), qPrintable(where));
                if (expected.size() <= 58)
                    QVERIFY2(cell == expected, qPrintable(where + ": " + cell.join(' ')));
                for (const QString &word : cell)
                    QVERIFY2(expected.contains(word), qPrintable(where + ": " + word));
            }
        }
    }
    int expectedLines = 0;
    for (const CardRow &r : rows)
        expectedLines += int(r.C.count(QLatin1Char('r')));
    QCOMPARE(lines, expectedLines);
}

void TestPrintLayout::continuedPagesNameWhatTheyContinue_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::newRow("plan task, 70 lines") << int(PlanTask) << 70 << 3;
    QTest::newRow("plan task, 150 lines") << int(PlanTask) << 150 << 5;
    QTest::newRow("Opis stanowiska, 60 lines") << int(Description) << 60 << 2;
    QTest::newRow("Miejsce usytuowania, 30 lines") << int(Location) << 30 << 3;
    // A control: a text its box holds prints on one page, as it always did.
    QTest::newRow("Opis stanowiska, its box full") << int(Description) << 44 << 1;
}

void TestPrintLayout::continuedPagesNameWhatTheyContinue()
{
    QFETCH(int, field);
    QFETCH(int, lines);
    QFETCH(int, pages);
    const QString text = numberedLines(lines, 'L');
    const bool plan = field == PlanTask;
    PdfSink sink(dir->path(), plan ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (plan)
        QVERIFY(PrintPlanPages(sink, "t",
                               {{"1", "Przed", "", "", "", "", ""},
                                {"2", text, "30-06-2004", "Jan Kowalski", "100,00", "Hałas", "4"},
                                {"3", "Po", "", "", "", "", ""}},
                               true));
    else
        QVERIFY(PrintDescriptionPages(sink, "t", "Spawacz",
                                      DescriptionData{field == Description ? text : "Opis",
                                                      field == Location ? text : "Hala", 17},
                                      true));
    const QVector<Page> printed = sink.pages();
    QCOMPARE(printed.size(), pages);
    for (int p = 0; p < printed.size(); ++p) {
        const Page &page = printed[p];
        const QString where = QStringLiteral("page %1").arg(p + 1);
        checkNoOverlap(page);
        if (!plan) {
            // The workstation and its number of workers, as on the first page.
            QCOMPARE(page.find("Spawacz").size(), 1);
            const QVector<Word> workers = page.find("17");
            QVERIFY2(workers.size() == 1, qPrintable(where));
            QVERIFY(clearInside(page, workers[0], 9350, 9900));
            QVERIFY(workers[0].box.top() > page.y(7900) && workers[0].box.bottom() < page.y(9900));
            continue;
        }
        // Beside the first line of every part of the long row, on its line, the row's number.
        const QRegularExpression taskLine("^L\\d+$");
        double first = page.size.height();
        for (const Word &w : page.words)
            if (taskLine.match(w.text).hasMatch())
                first = qMin(first, w.box.top());
        QStringList numbers;
        for (const Word &w : page.words)
            if (w.box.top() > page.y(PlanBodyTop) && clearInside(page, w, 50, 250)) {
                numbers << w.text;
                if (w.text == QStringLiteral("2"))
                    QVERIFY2(qAbs(w.box.top() - first) < page.y(75), qPrintable(where));
            }
        const QStringList expected = p == 0                    ? QStringList{"1"}
                                     : p == printed.size() - 1 ? QStringList{"2", "3"}
                                                               : QStringList{"2"};
        QCOMPARE(numbers, expected);
    }
}

void TestPrintLayout::planRowsClearOfTheirBottomBorder()
{
    const PlanRows rows{
        {"1", "pierwsza\r\ndruga\r\ntrzecia", "30-06-2004", "Jan Kowalski", "100,00", "Hałas", "2"},
        {"2", "jedna", "", "", "", "Pył\r\nZapylenie", "1"},
    };
    PdfSink sink(dir->path(), QPageLayout::Landscape);
    PrintCanvas canvas(*sink.BeginJob("t"));
    QVERIFY(!PrintPlanPage(canvas, rows));
    const int h1 = PlanPrintRowHeight(canvas, rows[0]);
    const int h2 = PlanPrintRowHeight(canvas, rows[1]);
    sink.EndJob();
    const Page p = sink.pages()[0];
    QVERIFY(p.size.width() > p.size.height());
    // A border of 1/150 inch straddles each row's bottom edge.
    const double halfBorder = 72.0 / 150 / 2;
    const double bottom1 = p.y(PlanBodyTop + h1) - halfBorder;
    const double bottom2 = p.y(PlanBodyTop + h1 + h2) - halfBorder;
    QVERIFY(p.find("trzecia")[0].box.bottom() <= bottom1);
    QVERIFY(p.find("jedna")[0].box.top() >= bottom1 + 2 * halfBorder);
    QVERIFY(p.find("Zapylenie")[0].box.bottom() <= bottom2);
    checkNoOverlap(p);
}

void TestPrintLayout::headingsInsideTheirCells()
{
    // The plan's amount heading in its 600 wide cell.
    const Page plan = printOne(
        dir->path(), [](PrintCanvas &c) { PrintPlanPage(c, {}); }, QPageLayout::Landscape);
    const Word amount = plan.find("Przewidywana").value(0);
    QVERIFY(amount.box.left() >= plan.x(6550) && amount.box.right() <= plan.x(7150));
    checkNoOverlap(plan);

    // The signature heading of the acquaintance list in its 1800 wide cell.
    const Page list =
        printOne(dir->path(), [](PrintCanvas &c) { PrintAcquaintancePage(c, "Spawacz", "", {}); });
    const Word sign = list.find("Podpis").value(0);
    const Word informing = list.find("zapoznającej").value(0);
    QVERIFY(sign.box.left() >= list.x(6350) && informing.box.right() <= list.x(8150));
    checkNoOverlap(list);

    // The action texts of the summary page inside their cells.
    const Page summary = printOne(dir->path(), [](PrintCanvas &c) {
        PrintCategoryPage(c, "Spawacz", SummaryValues{2, 1, 3});
    });
    for (const Word &w : summary.words) {
        if (w.box.top() < summary.y(6400))
            continue;
        QVERIFY2(w.box.right() <= summary.x(9900) - 0.5, qPrintable(w.text));
        // Each row is 700 high from 6400; no word crosses a row's border.
        const int row = int((w.box.top() - summary.y(6400)) / summary.y(700));
        QVERIFY2(w.box.bottom() <= summary.y(6400 + 700 * (row + 1)), qPrintable(w.text));
    }
    checkNoOverlap(summary);
}

void TestPrintLayout::textWiderThanItsCellStaysOnThePaper()
{
    const Page p = printOne(dir->path(), [](PrintCanvas &c) {
        PrintText(c, 8950, 1100, 950, 300, PrintFontName, fsBold, 150, AlignCentre, AlignCentre,
                  "Średnie ryzyko zawodowe", PrintWhite);
        PrintText(c, -500, 2000, 950, 300, PrintFontName, fsBold, 150, AlignStart, AlignCentre,
                  "Lewy", PrintWhite);
        PrintTextLines(c, 9700, 3000, 250, 150, PrintFontName, fsRegular, 125, AlignStart,
                       "Zażółćgęśląjaźń", -1, PrintWhite);
    });
    for (const char *w : {"Średnie", "ryzyko", "zawodowe", "Lewy"})
        QCOMPARE(p.find(QString::fromUtf8(w)).size(), 1);
    QVERIFY(p.find("zawodowe")[0].box.right() <= p.size.width());
    QVERIFY(p.find("Lewy")[0].box.left() >= 0);
    QVERIFY(p.words.size() >= 6);
    checkNoOverlap(p);
}

QTEST_MAIN(TestPrintLayout)
#include "tst_print_layout.moc"
