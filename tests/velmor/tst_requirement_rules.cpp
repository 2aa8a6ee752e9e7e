/*
 * Checks the free functions behind the requirement list on plain RequirementRows values, with no
 * widgets involved. A single blank row stands for the empty list: the queries report it as
 * unanswered with -1 unmet, and New fills it instead of appending. New, Insert and Correct each
 * return the index of the row they wrote and set that row's answer to ?. Delete returns the row to
 * make current and never leaves the list with no rows. Button states depend only on the mode,
 * whether the memos hold text and whether a first row exists.
 */
#include "RiskRules.h"

#include <QtTest>

namespace
{

// The answer defaults to ? and the other cells derive from the text, so every row made here has
// text in its other cells.
RequirementRow req(const QString &text, const QString &answer = QStringLiteral("?"))
{
    RequirementRow r;
    r.Text = text;
    r.AppliesTo = text + QStringLiteral("-d");
    r.Description = text + QStringLiteral("-o");
    r.Answer = answer;
    return r;
}

QStringList texts(const RequirementRows &rows)
{
    QStringList out;
    for (const RequirementRow &r : rows)
        out << r.Text;
    return out;
}

// Makes one open row per name, in the order given.
RequirementRows list(const QStringList &names)
{
    RequirementRows rows;
    for (const QString &n : names)
        rows << req(n);
    return rows;
}

} // namespace

// Registration lets QTest::addColumn and QFETCH carry these two types as row data.
Q_DECLARE_METATYPE(RequirementRows)
Q_DECLARE_METATYPE(RequirementButtonStates)

class TestRequirementRules : public QObject
{
    Q_OBJECT

private slots:
    void queries_data();
    void queries();
    void answerCycle();
    void newRow();
    void newNeverOverwritesATextRow();
    void insertRow();
    void correctRow();
    void deleteRow_data();
    void deleteRow();
    void buttons_data();
    void buttons();
    void joinText();
    void loadingFillsBlankFirstRow();
};

void TestRequirementRules::queries_data()
{
    QTest::addColumn<RequirementRows>("rows");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("unmet");

    // RequirementRows(1) is one default row, the form the empty list takes.
    QTest::newRow("empty list") << RequirementRows(1) << false << -1;
    QTest::newRow("all Tak") << RequirementRows{req("a", "Tak"), req("b", "Tak")} << true << 0;
    QTest::newRow("Nie Tak Nie") << RequirementRows{req("a", "Nie"), req("b", "Tak"),
                                                    req("c", "Nie")}
                                 << true << 2;
    QTest::newRow("one open") << RequirementRows{req("a", "Tak"), req("b", "?")} << false << 0;
    // Only Nie is counted as unmet and only ? as open, so an empty answer passes the answered
    // check without adding to the count.
    QTest::newRow("empty answer counts as answered, not unmet")
        << RequirementRows{req("a", "Tak"), req("b", "")} << true << 0;
    // A first row with text in another column is a row of the list, not the empty list.
    RequirementRow noText = req("", "Nie");
    noText.AppliesTo = "x";
    QTest::newRow("first requirement empty, other cells not")
        << RequirementRows{noText} << true << 1;
}

void TestRequirementRules::queries()
{
    QFETCH(RequirementRows, rows);
    QFETCH(bool, answered);
    QFETCH(int, unmet);
    QCOMPARE(AllRequirementsAnswered(rows), answered);
    QCOMPARE(CountUnmetRequirements(rows), unmet);
}

void TestRequirementRules::answerCycle()
{
    QCOMPARE(NextAnswer("?"), QStringLiteral("Tak"));
    QCOMPARE(NextAnswer("Tak"), QStringLiteral("Nie"));
    // The cycle has three steps; any other text, including an empty string or a lowercase tak,
    // comes back as it went in.
    QCOMPARE(NextAnswer("Nie"), QStringLiteral("?"));
    QCOMPARE(NextAnswer(""), QString());
    QCOMPARE(NextAnswer("tak"), QStringLiteral("tak"));
}

void TestRequirementRules::newRow()
{
    RequirementRows rows(1);
    // The blank first row is filled in place at index 0, and the row's Nie is replaced by ?; only
    // the next call appends.
    QCOMPARE(RequirementNew(rows, req("a", "Nie")), 0);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).Answer, QStringLiteral("?"));
    QCOMPARE(RequirementNew(rows, req("b")), 1);
    QCOMPARE(texts(rows), (QStringList{"a", "b"}));
}

void TestRequirementRules::newNeverOverwritesATextRow()
{
    RequirementRow first;
    first.Description = "kept";
    RequirementRows rows{first};
    // A first row with only a description is not blank, so New appends after it instead of
    // overwriting it.
    QCOMPARE(RequirementNew(rows, req("a")), 1);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).Description, QStringLiteral("kept"));
}

void TestRequirementRules::insertRow()
{
    RequirementRows rows = list({"0", "1", "2", "3", "4"});
    // Insert puts the new row at the given index, moving rows 2 to 4 down one, and opens its
    // answer.
    QCOMPARE(RequirementInsert(rows, 2, req("new", "Tak")), 2);
    QCOMPARE(texts(rows), (QStringList{"0", "1", "new", "2", "3", "4"}));
    QCOMPARE(rows.at(2).Answer, QStringLiteral("?"));
}

void TestRequirementRules::correctRow()
{
    RequirementRows rows{req("a", "Tak"), req("b", "Nie")};
    QVERIFY(AllRequirementsAnswered(rows));
    QCOMPARE(RequirementCorrect(rows, 1, req("c", "Nie")), 1);
    QCOMPARE(texts(rows), (QStringList{"a", "c"}));
    // Correct replaces the cells but resets the answer, so a fully answered list becomes
    // unanswered again.
    QCOMPARE(rows.at(1).Answer, QStringLiteral("?"));
    QVERIFY(!AllRequirementsAnswered(rows));
}

void TestRequirementRules::deleteRow_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("newCurrent");

    // Deleting the only row blanks it instead of shrinking the list.
    QTest::newRow("only row becomes blank") << 1 << 0 << QStringList{""} << 0;
    // The row before the deleted one becomes current: deleting 4 gives 3, deleting the last of six
    // gives 4, and deleting 0 stays at 0.
    QTest::newRow("row 4 of 6") << 6 << 4 << QStringList{"0", "1", "2", "3", "5"} << 3;
    QTest::newRow("row 0 of 6") << 6 << 0 << QStringList{"1", "2", "3", "4", "5"} << 0;
    QTest::newRow("last row") << 6 << 5 << QStringList{"0", "1", "2", "3", "4"} << 4;
    // A current row past the end acts on the last row: with 3 rows and current 9, row 2 goes and 1
    // becomes current.
    QTest::newRow("out of range current") << 3 << 9 << QStringList{"0", "1"} << 1;
}

void TestRequirementRules::deleteRow()
{
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(QStringList, after);
    QFETCH(int, newCurrent);
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString::number(i);
    RequirementRows rows = list(names);
    QCOMPARE(RequirementDelete(rows, current), newCurrent);
    QCOMPARE(texts(rows), after);
    if (count == 1)
        QVERIFY(rows.first().isBlank());
}

void TestRequirementRules::buttons_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("memos");
    QTest::addColumn<bool>("firstRow");
    QTest::addColumn<RequirementButtonStates>("expected");

    const RequirementButtonStates none;
    const RequirementButtonStates all{true, true, true, true, true};
    // Memo text alone enables the first two states, and a first row alone enables only the last;
    // the middle two need both.
    const RequirementButtonStates memoOnly{true, true, false, false, false};
    const RequirementButtonStates rowOnly{false, false, false, false, true};
    for (int mode : {1, 2, 4, 11, 13}) {
        const QByteArray m = QByteArray::number(mode);
        QTest::newRow("mode " + m + " all") << mode << true << true << all;
        QTest::newRow("mode " + m + " memos, empty list") << mode << true << false << memoOnly;
        QTest::newRow("mode " + m + " row, no memos") << mode << false << true << rowOnly;
        QTest::newRow("mode " + m + " nothing") << mode << false << false << none;
    }
    // Modes 0, 3, 5 and 12 disable every button, even with memo text and a first row.
    for (int mode : {0, 3, 5, 12})
        QTest::newRow("read-only mode " + QByteArray::number(mode)) << mode << true << true << none;
}

void TestRequirementRules::buttons()
{
    QFETCH(int, mode);
    QFETCH(bool, memos);
    QFETCH(bool, firstRow);
    QFETCH(RequirementButtonStates, expected);
    QVERIFY(RequirementButtons(mode, memos, firstRow) == expected);
}

void TestRequirementRules::joinText()
{
    // Letters compare without case only for ASCII: ś and Ś differ, ł must meet ł exactly while the
    // ASCII letters around it may change case, and texts of different length never match.
    QVERIFY(SameJoinText("Oświetlenie abc", "OŚWIETLENIE ABC") == false); // ś differs from Ś
    QVERIFY(SameJoinText("Hałas abc", "HAłAS ABC"));
    QVERIFY(!SameJoinText("Hałas", "HAŁAS"));
    QVERIFY(!SameJoinText("ab", "abc"));
}

void TestRequirementRules::loadingFillsBlankFirstRow()
{
    QCOMPARE(GridFromRecords(RequirementRows()).size(), 1);
    // A leading blank record merges into the grid's blank first row, and a blank record after a
    // real row is kept; an empty input or two blank records give the single blank row.
    const RequirementRows got = GridFromRecords({RequirementRow(), req("a"), RequirementRow()});
    QCOMPARE(texts(got), (QStringList{"a", ""}));
    QCOMPARE(GridFromRecords({RequirementRow(), RequirementRow()}).size(), 1);
}

// No application object is needed, as only plain values are tested.
QTEST_APPLESS_MAIN(TestRequirementRules)
#include "tst_requirement_rules.moc"
