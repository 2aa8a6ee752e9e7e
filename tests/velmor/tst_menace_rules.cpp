/*
 * Checks the risk rule functions directly on MenaceRows lists, with no window involved. A hazard
 * is a run of two or three consecutive rows sharing a Group, and a list holding one default row
 * stands for the empty list. The tests cover reading category text, renumbering groups, finding a
 * hazard's first row and size, the New, Insert, Correct and Delete edits, the employer assessment
 * toggle and the button states per mode. After an edit, the tests call RenumberGroups before
 * comparing groups.
 */
#include "RiskRules.h"

#include <QtTest>

namespace
{

// A hazard list written compactly: one entry per row, "name:group:category:assessment".
MenaceRows hazards(const QStringList &entries)
{
    MenaceRows rows;
    for (const QString &s : entries) {
        // Missing fields fall back to category "1" and assessment "?". A field that is present but
        // empty stays empty, so "b:1:1:" gives an empty assessment rather than "?".
        const QStringList f = s.split(QLatin1Char(':'));
        MenaceRow r;
        r.Source = f.at(0);
        r.Menace = f.at(0) + QStringLiteral("-m");
        r.Group = f.at(1).toInt();
        r.Protection = f.at(0) + QStringLiteral("-p");
        r.ExpertCategory = f.value(2, QStringLiteral("1"));
        r.EmployerCategory = f.value(3, QStringLiteral("?"));
        rows << r;
    }
    return rows;
}

QStringList sources(const MenaceRows &rows)
{
    QStringList out;
    for (const MenaceRow &r : rows)
        out << r.Source;
    return out;
}

QVector<int> groups(const MenaceRows &rows)
{
    QVector<int> out;
    for (const MenaceRow &r : rows)
        out << r.Group;
    return out;
}

// Protections are name1, name2, name3 and categories "2", "3", "4", so input("x", true) yields a
// third row with protection "x3" and category "4". The third argument says whether the third
// variant is wanted.
MenaceInput input(const QString &name, bool third)
{
    MenaceInput in;
    in.Source = name;
    in.Menace = name + "-m";
    for (int i = 0; i < 3; ++i) {
        in.Protection[i] = name + QString::number(i + 1);
        in.Category[i] = QString::number(i + 2);
    }
    in.ThirdWanted = third;
    return in;
}

} // namespace

// Registering these types lets them serve as QTest data columns.
Q_DECLARE_METATYPE(MenaceRows)
Q_DECLARE_METATYPE(MenaceButtonStates)

class TestMenaceRules : public QObject
{
    Q_OBJECT

private slots:
    void queries_data();
    void queries();
    void categoryText_data();
    void categoryText();
    void renumber_data();
    void renumber();
    void firstRowAndSize();
    void newOnEmptyList();
    void newAppends();
    void newNeverOverwritesATextRow();
    void insertBeforeCurrentHazard();
    void correctKeepsGroupAndAssessment();
    void deleteHazard_data();
    void deleteHazard();
    void assessmentCycle();
    void assessmentNeverCopiesANonCategory();
    void buttons_data();
    void buttons();
};

// A list of one default row is not assessed and has highest 0. Only a hazard's first row is read,
// and any assessment other than "?" counts as done. "Brak", empty text and values such as "12" add
// 0 to the highest.
void TestMenaceRules::queries_data()
{
    QTest::addColumn<MenaceRows>("rows");
    QTest::addColumn<bool>("assessed");
    QTest::addColumn<int>("highest");

    QTest::newRow("empty list") << MenaceRows(1) << false << 0;
    QTest::newRow("3 and ?") << hazards({"a:0:1:3", "a:0:3:3", "b:1:1:?", "b:1:2:?"}) << false << 3;
    QTest::newRow("3 and 5") << hazards({"a:0:1:3", "a:0:3:3", "b:1:5:5", "b:1:2:5"}) << true << 5;
    QTest::newRow("all open") << hazards({"a:0:1:?", "a:0:3:?"}) << false << 0;
    QTest::newRow("only first row of a group is looked at")
        << hazards({"a:0:1:2", "a:0:3:?"}) << true << 2;
    QTest::newRow("Brak and empty count as 0")
        << hazards({"a:0:1:Brak", "a:0:3:Brak", "b:1:1:", "b:1:2:"}) << true << 0;
    QTest::newRow("nonsense counts as 0")
        << hazards({"a:0:1:12", "a:0:3:12", "b:1:1:4", "b:1:2:4"}) << true << 4;
}

void TestMenaceRules::queries()
{
    QFETCH(MenaceRows, rows);
    QFETCH(bool, assessed);
    QFETCH(int, highest);
    QCOMPARE(AllMenacesAssessed(rows), assessed);
    QCOMPARE(HighestEmployerCategory(rows), highest);
}

// Of the texts listed, "1" to "5" map to themselves and "Brak" is value 0 at box index 0. Empty
// text, "0", "6", "3x" and "?" are value 0 with box index -1.
void TestMenaceRules::categoryText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("boxIndex");
    QTest::newRow("1") << "1" << 1 << 1;
    QTest::newRow("5") << "5" << 5 << 5;
    QTest::newRow("Brak") << "Brak" << 0 << 0;
    QTest::newRow("empty") << "" << 0 << -1;
    QTest::newRow("0") << "0" << 0 << -1;
    QTest::newRow("6") << "6" << 0 << -1;
    QTest::newRow("3x") << "3x" << 0 << -1;
    QTest::newRow("?") << "?" << 0 << -1;
}

void TestMenaceRules::categoryText()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, boxIndex);
    QCOMPARE(CategoryValue(text), value);
    QCOMPARE(CategoryBoxIndex(text), boxIndex);
}

// Each run of equal values gets the next number from 0, in order of appearance. A value that
// returns after another run starts a new group, so 7, 7, 7, 3, 3, 7, 7 becomes 0, 0, 0, 1, 1, 2,
// 2.
void TestMenaceRules::renumber_data()
{
    QTest::addColumn<QVector<int>>("before");
    QTest::addColumn<QVector<int>>("after");
    QTest::newRow("already numbered") << QVector<int>{0, 0, 1, 1, 1} << QVector<int>{0, 0, 1, 1, 1};
    QTest::newRow("new hazard at the end")
        << QVector<int>{0, 0, 1, 1, -1, -1, -1} << QVector<int>{0, 0, 1, 1, 2, 2, 2};
    QTest::newRow("inserted in front")
        << QVector<int>{-1, -1, 0, 0, 1, 1} << QVector<int>{0, 0, 1, 1, 2, 2};
    QTest::newRow("gap after a deletion")
        << QVector<int>{0, 0, 2, 2, 2} << QVector<int>{0, 0, 1, 1, 1};
    QTest::newRow("arbitrary values from a file")
        << QVector<int>{7, 7, 7, 3, 3, 7, 7} << QVector<int>{0, 0, 0, 1, 1, 2, 2};
    QTest::newRow("single blank row") << QVector<int>{5} << QVector<int>{0};
}

void TestMenaceRules::renumber()
{
    QFETCH(QVector<int>, before);
    QFETCH(QVector<int>, after);
    MenaceRows rows(before.size());
    for (int i = 0; i < before.size(); ++i)
        rows[i].Group = before.at(i);
    RenumberGroups(rows);
    QCOMPARE(groups(rows), after);
}

// Both functions accept any row of a hazard: rows 3 and 4 both lie in b, which starts at row 2 and
// has three rows.
void TestMenaceRules::firstRowAndSize()
{
    const MenaceRows rows = hazards({"a:0", "a:0", "b:1", "b:1", "b:1", "c:2", "c:2"});
    QCOMPARE(FirstRowOfGroup(rows, 0), 0);
    QCOMPARE(FirstRowOfGroup(rows, 1), 0);
    QCOMPARE(FirstRowOfGroup(rows, 4), 2);
    QCOMPARE(FirstRowOfGroup(rows, 3), 2);
    QCOMPARE(FirstRowOfGroup(rows, 6), 5);
    QCOMPARE(GroupSize(rows, 0), 2);
    QCOMPARE(GroupSize(rows, 2), 3);
    QCOMPARE(GroupSize(rows, 5), 2);
}

// The single blank row is taken over: New returns row 0 and, with the third variant wanted, leaves
// three rows of x, all still at assessment "?".
void TestMenaceRules::newOnEmptyList()
{
    MenaceRows rows(1);
    QCOMPARE(MenaceNew(rows, input("x", true)), 0);
    RenumberGroups(rows);
    QCOMPARE(sources(rows), (QStringList{"x", "x", "x"}));
    QCOMPARE(groups(rows), (QVector<int>{0, 0, 0}));
    for (const MenaceRow &r : rows)
        QCOMPARE(r.EmployerCategory, QStringLiteral("?"));
    QCOMPARE(rows.at(2).Protection, QStringLiteral("x3"));
    QCOMPARE(rows.at(2).ExpertCategory, QStringLiteral("4"));
}

// Hazard y has no third variant, so it adds two rows and the list grows from 7 to 9.
void TestMenaceRules::newAppends()
{
    MenaceRows rows = hazards({"a:0", "a:0", "b:1", "b:1"});
    QCOMPARE(MenaceNew(rows, input("x", true)), 5);
    RenumberGroups(rows);
    QCOMPARE(groups(rows), (QVector<int>{0, 0, 1, 1, 2, 2, 2}));
    QCOMPARE(MenaceNew(rows, input("y", false)), 7);
    QCOMPARE(rows.size(), 9);
}

// A lone row with menace text is not the empty list, so New appends two rows after it instead of
// replacing it.
void TestMenaceRules::newNeverOverwritesATextRow()
{
    MenaceRow first;
    first.Menace = "kept";
    MenaceRows rows{first};
    MenaceNew(rows, input("x", false));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).Menace, QStringLiteral("kept"));
}

// Current row 3 lies in hazard b, so x goes in at b's first row, 2, and b moves down to rows 4 and
// 5. On the blank one-row list Insert returns 0 and the list keeps its single row.
void TestMenaceRules::insertBeforeCurrentHazard()
{
    MenaceRows rows = hazards({"a:0", "a:0", "b:1", "b:1"});
    QCOMPARE(MenaceInsert(rows, 3, input("x", false)), 2);
    RenumberGroups(rows);
    QCOMPARE(sources(rows), (QStringList{"a", "a", "x", "x", "b", "b"}));
    QCOMPARE(groups(rows), (QVector<int>{0, 0, 1, 1, 2, 2}));

    MenaceRows one(1);
    QCOMPARE(MenaceInsert(one, 0, input("x", false)), 0);
    QCOMPARE(one.size(), 1);
}

// Correcting row 1 rewrites both rows of hazard a with x's texts and categories, but keeps group 0
// and the assessment "3".
void TestMenaceRules::correctKeepsGroupAndAssessment()
{
    MenaceRows rows = hazards({"a:0:1:3", "a:0:3:3", "b:1:2:?", "b:1:2:?"});
    MenaceInput in = input("x", true);
    QCOMPARE(MenaceCorrect(rows, 1, in), 1);
    QCOMPARE(sources(rows), (QStringList{"x", "x", "b", "b"}));
    QCOMPARE(groups(rows), (QVector<int>{0, 0, 1, 1}));
    QCOMPARE(rows.at(0).EmployerCategory, QStringLiteral("3"));
    QCOMPARE(rows.at(0).ExpertCategory, QStringLiteral("2"));
    QCOMPARE(rows.at(1).Protection, QStringLiteral("x2"));
    QCOMPARE(rows.size(), 4); // a two-row hazard gains no third row
}

// Deleting the only hazard leaves one blank row with current row 0. Deleting the last hazard moves
// the current row to the last remaining row, 1. Deleting one in the middle keeps index 3, which
// then points into c.
void TestMenaceRules::deleteHazard_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("newCurrent");

    QTest::newRow("only hazard of two rows")
        << QStringList{"a:0", "a:0"} << 1 << QStringList{""} << 0;
    QTest::newRow("only hazard of three rows")
        << QStringList{"a:0", "a:0", "a:0"} << 2 << QStringList{""} << 0;
    QTest::newRow("last of several")
        << QStringList{"a:0", "a:0", "b:1", "b:1", "b:1"} << 3 << QStringList{"a", "a"} << 1;
    QTest::newRow("middle keeps the row index")
        << QStringList{"a:0", "a:0", "b:1", "b:1", "c:2", "c:2", "c:2"} << 3
        << QStringList{"a", "a", "c", "c", "c"} << 3;
    QTest::newRow("first hazard") << QStringList{"a:0", "a:0", "b:1", "b:1"} << 0
                                  << QStringList{"b", "b"} << 0;
}

void TestMenaceRules::deleteHazard()
{
    QFETCH(QStringList, rows);
    QFETCH(int, current);
    QFETCH(QStringList, after);
    QFETCH(int, newCurrent);
    MenaceRows list = hazards(rows);
    QCOMPARE(MenaceDelete(list, current), newCurrent);
    QCOMPARE(sources(list), after);
}

// Toggling row 4 copies its category "3" to all rows of hazard b and leaves a alone. Toggling b
// again from row 2, whose category is "2", clears b back to "?". A third toggle from row 3 then
// sets "4". A blank list has nothing to toggle and returns false.
void TestMenaceRules::assessmentCycle()
{
    MenaceRows rows = hazards({"a:0:1:?", "a:0:1:?", "b:1:2:?", "b:1:4:?", "b:1:3:?"});
    QVERIFY(ToggleEmployerAssessment(rows, 4));
    for (int r = 2; r < 5; ++r)
        QCOMPARE(rows.at(r).EmployerCategory, QStringLiteral("3"));
    QCOMPARE(rows.at(0).EmployerCategory, QStringLiteral("?"));
    QVERIFY(ToggleEmployerAssessment(rows, 2));
    for (int r = 2; r < 5; ++r)
        QCOMPARE(rows.at(r).EmployerCategory, QStringLiteral("?"));
    QVERIFY(ToggleEmployerAssessment(rows, 3));
    QCOMPARE(rows.at(2).EmployerCategory, QStringLiteral("4"));

    MenaceRows one(1);
    QVERIFY(!ToggleEmployerAssessment(one, 0));
}

// A row whose expert category is "Brak" or empty cannot set an assessment: the toggle returns
// false and the hazard stays at "?".
void TestMenaceRules::assessmentNeverCopiesANonCategory()
{
    MenaceRows rows = hazards({"a:0:1:?", "a:0:2:?", "a:0:Brak:?"});
    QVERIFY(!ToggleEmployerAssessment(rows, 2));
    QCOMPARE(rows.at(0).EmployerCategory, QStringLiteral("?"));
    rows[2].ExpertCategory.clear();
    QVERIFY(!ToggleEmployerAssessment(rows, 2));
    QCOMPARE(HighestEmployerCategory(rows), 0);
}

// The expected states are six flags in the order MenaceButtonStates declares them. In modes 1, 2,
// 4, 11 and 13, complete input on a list sets all six. An empty list, with firstRow false, clears
// the third to fifth, and incomplete input with the second box at "Brak" leaves only the first.
// Modes 0, 3, 5 and 12 expect all flags off even with complete input.
void TestMenaceRules::buttons_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("anyInput");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("firstRow");
    QTest::addColumn<bool>("second");
    QTest::addColumn<MenaceButtonStates>("expected");

    for (int mode : {1, 2, 4, 11, 13}) {
        const QByteArray m = "mode " + QByteArray::number(mode);
        QTest::newRow(m + " complete, list")
            << mode << true << true << true << true
            << MenaceButtonStates{true, true, true, true, true, true};
        QTest::newRow(m + " complete, empty list")
            << mode << true << true << false << true
            << MenaceButtonStates{true, true, false, false, false, true};
        QTest::newRow(m + " incomplete, second box Brak")
            << mode << true << false << true << false
            << MenaceButtonStates{true, false, false, false, false, false};
        QTest::newRow(m + " nothing")
            << mode << false << false << true << false << MenaceButtonStates{};
    }
    for (int mode : {0, 3, 5, 12})
        QTest::newRow("read-only mode " + QByteArray::number(mode))
            << mode << true << true << true << true << MenaceButtonStates{};
}

// QVERIFY on == reports only the expression on failure, not which flag differed.
void TestMenaceRules::buttons()
{
    QFETCH(int, mode);
    QFETCH(bool, anyInput);
    QFETCH(bool, complete);
    QFETCH(bool, firstRow);
    QFETCH(bool, second);
    QFETCH(MenaceButtonStates, expected);
    QVERIFY(MenaceButtons(mode, anyInput, complete, firstRow, second) == expected);
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestMenaceRules)
#include "tst_menace_rules.moc"
