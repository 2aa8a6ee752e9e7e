/*
 * Exercises the date arithmetic, assessment-text parsing and project analysis declared in
 * ProjectStatistics.h with Qt Test. Helper functions build a fixed ProjectTree whose estimate
 * nodes carry dated texts, so AnalyzeProject results can be checked against due lists traced by
 * hand for several "today" strings. Each *_data table declares columns that its matching slot
 * fetches by the same name and type, so the two must stay in step. The statistic clock is
 * process-wide state, and cleanup clears it after every slot so an injected date never reaches a
 * later test.
 */
#include "ProjectStatistics.h"

#include <QtTest>

namespace
{

// Builds one tree node whose payload comes from TreeNodeData::make with the given kind and number;
// children are moved in, so calls can be nested to describe a whole subtree in one expression.
ProjectNode node(const QString &text, NodeKind kind, int number, QVector<ProjectNode> children = {})
{
    ProjectNode n;
    n.text = text;
    n.data = TreeNodeData::make(kind, number);
    n.children = std::move(children);
    return n;
}

// Produces an assessment text in the form the parser reads: the reference date directly after the
// fixed prefix, then an optional next date after a second phrase, as in the Księgowa entry.
ProjectNode estimate(const QString &date, int number, const QString &next = QString())
{
    QString text = QStringLiteral("Ocena ryzyka z dnia ") + date;
    if (!next.isEmpty())
        text += QStringLiteral(" następna ocena ") + next;
    return node(text, nkEstimate, number);
}

// Produkcja > Hala 2 > Spawacz (three assessments), Produkcja > Tokarz (one),
// Biuro > Księgowa (one, completed with a next date), Magazyn (empty department).
ProjectTree sampleTree()
{
    ProjectTree tree;
    // Holds four sections (Produkcja, Hala 2, Biuro, Magazyn), three positions and five estimates;
    // counts() relies on these totals, and the node numbers only need to differ.
    tree.roots = {
        node("Produkcja", nkSection, 0,
             {node("Hala 2", nkSection, 1,
                   {node("Spawacz", nkPosition, 2,
                         {estimate("15-03-2003", 3), estimate("20-02-2004", 4),
                          estimate("01-04-2003", 5)})}),
              node("Tokarz", nkPosition, 6, {estimate("10-03-2003", 7)})}),
        node("Biuro", nkSection, 8,
             {node("Księgowa", nkPosition, 9, {estimate("18-03-2003", 10, "18-03-2004")})}),
        node("Magazyn", nkSection, 11),
    };
    return tree;
}

// Expected path lines: the fixed prefix, then section and position names joined by slashes in tree
// order, as pathLine() checks.
const QString Spawacz = QStringLiteral("Projekt:Produkcja/Hala 2/Spawacz");
const QString Tokarz = QStringLiteral("Projekt:Produkcja/Tokarz");
const QString Ksiegowa = QStringLiteral("Projekt:Biuro/Księgowa");

} // namespace

class TestStatistic : public QObject
{
    Q_OBJECT

private slots:
    // Clears the injected clock after every slot, so the fixed date that clock() installs cannot
    // stay in place for slots that run later.
    void cleanup() { setStatisticClock(nullptr); }

    void dayNumber_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("expected");
        // Expected values are the day of the year in a year without leap days, plus 365 for each
        // year past 2000: 01-01-2004 gives 1 + 1460 = 1461. 29-02-2004 and 01-03-2004 both give 60
        // + 1460, so the leap day shares its number with the first of March.
        QTest::newRow("first of year") << "01-01-2004" << 1 + 4 * 365;
        QTest::newRow("end of january") << "31-01-2003" << 31 + 3 * 365;
        QTest::newRow("february") << "10-02-2003" << 31 + 10 + 3 * 365;
        QTest::newRow("leap day") << "29-02-2004" << 31 + 29 + 4 * 365;
        QTest::newRow("first of march") << "01-03-2004" << 31 + 29 + 4 * 365;
        QTest::newRow("december") << "31-12-2003" << 334 + 31 + 3 * 365;
        // Only the last two year digits count here: 2104 is expected to land where 2004 does, with
        // June 5 at 151 + 5 after the 31+28+31+30+31 days of January to May.
        QTest::newRow("two-digit year") << "05-06-2104" << 151 + 5 + 4 * 365;
        // Malformed input is not rejected. Letters give 0, and a string cut off after the first
        // digit of the month still yields the day, 5.
        QTest::newRow("not digits") << "ab-cd-efgh" << 0;
        QTest::newRow("short") << "05-0" << 5;
    }
    void dayNumber()
    {
        QFETCH(QString, date);
        QFETCH(int, expected);
        QCOMPARE(DayNumber(date), expected);
    }

    void due_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("today");
        QTest::addColumn<bool>("month");
        QTest::addColumn<bool>("week");
        QTest::addColumn<bool>("dueToday");
        // Each row name gives the gap in DayNumber terms. For "329 days", 10-02-2003 is 41 + 1095
        // = 1136 and 05-01-2004 is 5 + 1460 = 1465, and 1465 - 1136 = 329.
        QTest::newRow("same day") << "15-03-2004"
                                  << "15-03-2004" << false << false << false;
        QTest::newRow("a year on") << "15-03-2003"
                                   << "15-03-2004" << true << true << true;
        QTest::newRow("329 days") << "10-02-2003"
                                  << "05-01-2004" << false << false << false;
        // The month flag flips between 329 and 335 days and the week flag between 357 and 358, so
        // these four rows pin down both edges of the two windows.
        QTest::newRow("335 days") << "10-02-2003"
                                  << "11-01-2004" << true << false << false;
        QTest::newRow("357 days") << "10-02-2003"
                                  << "02-02-2004" << true << false << false;
        QTest::newRow("358 days") << "10-02-2003"
                                  << "03-02-2004" << true << true << false;
        // In these rows, due today holds only where the day and month match an earlier reference
        // date, however many years lie between. Gaps longer than a year keep the month and week
        // flags set.
        QTest::newRow("years back") << "20-06-2001"
                                    << "01-01-2004" << true << true << false;
        QTest::newRow("same day years back") << "01-01-2001"
                                             << "01-01-2004" << true << true << true;
        // The two-digit year wraps at 2100, yet a reference date in 2099 is still expected to
        // count as earlier and due.
        QTest::newRow("across the century") << "20-01-2099"
                                            << "15-01-2100" << true << true << false;
        QTest::newRow("century anniversary") << "10-01-2099"
                                             << "10-01-2100" << true << true << true;
        // A reference date after today is not due, even when the day and month match.
        QTest::newRow("later year, same day") << "15-03-2005"
                                              << "15-03-2004" << false << false << false;
        // 29-02-2005 is expected to be read like the first of March, 365 DayNumber days after
        // 01-03-2004 (1885 - 1520), yet it is not reported as due today.
        QTest::newRow("leap day counts as first of march") << "01-03-2004"
                                                           << "29-02-2005" << true << true << false;
    }
    void due()
    {
        QFETCH(QString, reference);
        QFETCH(QString, today);
        QFETCH(bool, month);
        QFETCH(bool, week);
        QFETCH(bool, dueToday);
        // All three predicates take the reference date first and today second. In every row, week
        // implies month and due today implies week.
        QCOMPARE(IsDueWithinMonth(reference, today), month);
        QCOMPARE(IsDueWithinWeek(reference, today), week);
        QCOMPARE(IsDueToday(reference, today), dueToday);
    }

    void referenceDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Only the first date after the prefix is returned; the next date of a completed
        // assessment is ignored.
        QTest::newRow("new") << "Ocena ryzyka z dnia 05-03-2004"
                             << "05-03-2004";
        QTest::newRow("completed") << "Ocena ryzyka z dnia 05-03-2004 następna ocena 01-02-2005"
                                   << "05-03-2004";
        QTest::newRow("no date") << "Ocena ryzyka z dnia"
                                 << "";
        // Each malformed case yields an empty string rather than a partial date: no date at all,
        // letters, month 13, a year before 2000, and a year cut to two digits.
        QTest::newRow("hyphen at start") << "-03-2004"
                                         << "";
        QTest::newRow("letters") << "Ocena ryzyka z dnia ab-cd-efgh"
                                 << "";
        QTest::newRow("month 13") << "Ocena ryzyka z dnia 05-13-2004"
                                  << "";
        QTest::newRow("year 1999") << "Ocena ryzyka z dnia 05-03-1999"
                                   << "";
        QTest::newRow("cut short") << "Ocena ryzyka z dnia 05-03-20"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void referenceDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(EstimateReferenceDate(text), expected);
    }

    void counts()
    {
        // Sections are counted at any depth, so Hala 2 nested inside Produkcja and the empty
        // Magazyn both add to the total of 4.
        const ProjectStatistics s = AnalyzeProject(sampleTree(), "15-03-2004");
        QCOMPARE(s.sections, 4);
        QCOMPARE(s.positions, 3);
        QCOMPARE(s.estimates, 5);
        // An empty tree must give zero totals and empty lists.
        ProjectTree empty;
        const ProjectStatistics none = AnalyzeProject(empty, "15-03-2004");
        QCOMPARE(none.sections + none.positions + none.estimates, 0);
        QVERIFY(none.dueMonth.isEmpty() && none.dueWeek.isEmpty() && none.dueToday.isEmpty());
    }

    // The lists hold path lines in tree order; one workstation appears once per assessment due.
    void lists_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QStringList>("month");
        QTest::addColumn<QStringList>("week");
        QTest::addColumn<QStringList>("dueToday");
        // Traced for 15-03-2004 (74 + 1460 = 1534): Spawacz 15-03-2003 is 365 days back and
        // appears in all three lists, 01-04-2003 is 348 back and appears only in the month list,
        // and 20-02-2004 is too recent. Tokarz is 370 back and Księgowa 362, so both make the
        // month and week lists.
        QTest::newRow("15-03-2004")
            << "15-03-2004" << QStringList{Spawacz, Spawacz, Tokarz, Ksiegowa}
            << QStringList{Spawacz, Tokarz, Ksiegowa} << QStringList{Spawacz};
        // On 20-02-2004 (1511), only Spawacz 15-03-2003, 342 days back, joins Tokarz and Księgowa
        // in the month window. 01-04-2003, at 325 days, falls short, and no entry reaches the week
        // window.
        QTest::newRow("20-02-2004") << "20-02-2004" << QStringList{Spawacz, Tokarz, Ksiegowa}
                                    << QStringList{} << QStringList{};
        QTest::newRow("05-03-2004")
            << "05-03-2004" << QStringList{Spawacz, Spawacz, Tokarz, Ksiegowa}
            << QStringList{Tokarz} << QStringList{};
        QTest::newRow("10-01-2004")
            << "10-01-2004" << QStringList{} << QStringList{} << QStringList{};
        // A year on, all five dated assessments fall past both windows, and 20-02-2004 is exactly
        // on its anniversary, so it alone is due today.
        QTest::newRow("20-02-2005")
            << "20-02-2005" << QStringList{Spawacz, Spawacz, Spawacz, Tokarz, Ksiegowa}
            << QStringList{Spawacz, Spawacz, Spawacz, Tokarz, Ksiegowa} << QStringList{Spawacz};
    }
    void lists()
    {
        QFETCH(QString, today);
        QFETCH(QStringList, month);
        QFETCH(QStringList, week);
        QFETCH(QStringList, dueToday);
        // Each row analyses a fresh sample tree, so the lists depend only on the today string.
        const ProjectStatistics s = AnalyzeProject(sampleTree(), today);
        QCOMPARE(s.dueMonth, month);
        QCOMPARE(s.dueWeek, week);
        QCOMPARE(s.dueToday, dueToday);
    }

    // Texts without a valid date are counted as assessments but never listed as due; a date
    // later in the text does not stand in for the first one.
    void undatedEstimates()
    {
        ProjectTree tree;
        // The third text's only valid date is its next date, which comes after an invalid month
        // 13.
        tree.roots = {node(
            "Dział", nkSection, 0,
            {node("Stanowisko", nkPosition, 1,
                  {node("Ocena ryzyka z dnia", nkEstimate, 2),
                   node("Ocena ryzyka z dnia 3x-02-2001", nkEstimate, 3),
                   node("Ocena ryzyka z dnia 31-13-2001 następna ocena 01-01-2002", nkEstimate, 4),
                   node("-", nkEstimate, 5)})})};
        // A today this late would put any accepted date into the month and week windows, so empty
        // lists show that every date was rejected.
        const ProjectStatistics s = AnalyzeProject(tree, "01-01-2010");
        QCOMPARE(s.estimates, 4);
        QVERIFY(s.dueMonth.isEmpty());
        QVERIFY(s.dueWeek.isEmpty());
        QVERIFY(s.dueToday.isEmpty());
    }

    void pathLine()
    {
        // The parts are joined as given: spaces inside a name or at its start are kept.
        QCOMPARE(EstimatePathLine({"Produkcja", "Hala 2", "Spawacz"}),
                 QStringLiteral("Projekt:Produkcja/Hala 2/Spawacz"));
        QCOMPARE(EstimatePathLine({"A b", " C"}), QStringLiteral("Projekt:A b/ C"));
    }

    void reportLines()
    {
        const QVector<StatisticLine> lines =
            StatisticReportLines("Zakład", AnalyzeProject(sampleTree(), "08-03-2004"));
        const QVector<StatisticLine> expected = {
            {"", true},
            {"Nazwa projektu", true},
            {"Zakład", false},
            {"", false},
            {"Ilość działów", true},
            {"4", false},
            {"", false},
            {"Ilość stanowisk", true},
            {"3", false},
            {"", false},
            {"Ilość ocen ryzyka zawodowego na stanowisku", true},
            {"5", false},
            {"", false},
            {"Ilość ocen ryzyka zawodowego na stanowisku do wykonania w najbliższym miesiącu",
             true},
            {"4", false},
            {"", false},
            {"Lista ocen ryzyka zawodowego na stanowisku do wykonania w najbliższym miesiącu",
             true},
            {Spawacz, false},
            {Spawacz, false},
            {Tokarz, false},
            {Ksiegowa, false},
            {"", false},
            {"Ilość ocen ryzyka zawodowego na stanowisku do wykonania w najbliższym tygodniu",
             true},
            {"2", false},
            {"", false},
            {"Lista ocen ryzyka zawodowego na stanowisku do wykonania w najbliższym tygodniu",
             true},
            {Spawacz, false},
            {Tokarz, false},
            {"", false},
            {"Ilość ocen ryzyka zawodowego na stanowisku do wykonania dziś", true},
            {"0", false},
            {"", false},
        };
        // Sizes are compared first so the indexed loop cannot run past the shorter vector.
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i].text, expected[i].text);
            QCOMPARE(lines[i].heading, expected[i].heading);
        }
    }

    void clock()
    {
        // The injected function replaces the date source, and the text comes out in the
        // day-month-year form the parser reads.
        setStatisticClock([] { return QDate(2004, 3, 5); });
        QCOMPARE(StatisticTodayText(), QStringLiteral("05-03-2004"));
        setStatisticClock(nullptr);
        QCOMPARE(StatisticTodayText(), QDate::currentDate().toString("dd-MM-yyyy"));
    }
};

// Runs the slots without an application object; no slot here creates widgets.
QTEST_APPLESS_MAIN(TestStatistic)
#include "tst_statistic.moc"
