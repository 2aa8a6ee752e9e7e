/*
 * Drives a VelmorPageMenaces page the way a user would and checks the hazard list it keeps. Each
 * test builds a fresh page and sets a mode with SetMode. It then either types a hazard in through
 * enter and presses a button, or loads rows with SetRows and selects one through SetCurrentRow
 * followed by MenaceStringGridClick or MenaceStringGridDblClick. Consecutive rows sharing a Group
 * form one hazard of two or three rows. The tests read back Rows(), the grid's current row, the
 * memos, the boxes and the buttons.
 */
#include "RiskRules.h"
#include "VelmorFont.h"
#include "VelmorPageMenaces.h"
#include "WrappedGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace
{

// Builds one row of a hazard, and rows made with the same name and group form one hazard. The
// protection text is the name plus the category, so variant("a", 0, "3") carries "a 3", which the
// selection tests expect in the memo for that row. The employer assessment defaults to "?".
MenaceRow variant(const QString &name, qint32 group, const QString &category,
                  const QString &assessment = "?")
{
    MenaceRow r;
    r.Source = name;
    r.Group = group;
    r.Menace = name + " zagrożenie";
    r.Protection = name + " " + category;
    r.ExpertCategory = category;
    r.EmployerCategory = assessment;
    return r;
}

// Fills the memos and boxes as the user would: the boxes through their activation.
void enter(VelmorPageMenaces &page, const QString &name, const QStringList &categories)
{
    page.MenaceMemo(0)->setPlainText(name);
    page.MenaceMemo(1)->setPlainText(name + " zagrożenie");
    // Memos 2 to 4 and boxes 0 to 2 hold up to three variants. A variant past the end of
    // categories gets an empty memo and box index 0, so {"2", "3"} leaves the third memo empty and
    // the third box at index 0.
    for (int i = 0; i < 3; ++i) {
        page.MenaceMemo(2 + i)->setPlainText(i < categories.size() ? name + QString::number(i)
                                                                   : QString());
        QComboBox *box = page.MenaceComboBox(i);
        box->setCurrentIndex(i < categories.size() ? box->findText(categories.at(i)) : 0);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand for the
        // page to react as it would to a user's choice.
        emit box->activated(box->currentIndex());
    }
}

// Lists the Group of every row in order, so a hazard list can be compared as {0, 0, 0, 1, 1}.
QVector<int> groups(const MenaceRows &rows)
{
    QVector<int> out;
    for (const MenaceRow &r : rows)
        out << r.Group;
    return out;
}

} // namespace

class TestMenacePage : public QObject
{
    Q_OBJECT

private slots:
    // The windows are built in the font the program shows them in.
    void initTestCase() { ApplyVelmorFont(); }
    void newHazardsAreGroupedAndRenumbered();
    void selectingFillsMemosAndBoxes();
    void selectingUnknownCategoryShowsNoItem();
    void thirdVariantLockedWithoutSecondCategory();
    void assessmentByDoubleClick_data();
    void assessmentByDoubleClick();
    void buttonsPerMode_data();
    void buttonsPerMode();
    void renumberResetsHeights();
    void assessmentColumnPerMode();
};

// The first hazard has three categories and becomes rows 0 to 2 in group 0. The second has two, so
// it adds rows 3 and 4 in group 1 and the current row moves to 3, its first row. Inserting with
// row 1 selected puts hazard c in front of hazard a, so the groups read 0, 1, 2. Deleting with row
// 3 selected removes all three rows of a, leaving c, c, b, b.
void TestMenacePage::newHazardsAreGroupedAndRenumbered()
{
    VelmorPageMenaces page;
    page.SetMode(1);
    enter(page, "a", {"2", "3", "4"});
    QVERIFY(page.MenaceNewButton()->isEnabled());
    page.MenaceNewButton()->click();
    QCOMPARE(page.Rows().size(), 3);
    QCOMPARE(page.MenaceStringGrid()->CurrentRow(), 0);
    enter(page, "b", {"1", "5"});
    page.MenaceNewButton()->click();
    QCOMPARE(groups(page.Rows()), (QVector<int>{0, 0, 0, 1, 1}));
    QCOMPARE(page.MenaceStringGrid()->CurrentRow(), 3);
    // Wstaw before the first hazard.
    page.MenaceStringGrid()->SetCurrentRow(1);
    enter(page, "c", {"1", "2"});
    page.MenaceInsertButton()->click();
    QCOMPARE(groups(page.Rows()), (QVector<int>{0, 0, 1, 1, 1, 2, 2}));
    QCOMPARE(page.Rows().at(0).Source, QStringLiteral("c"));
    // Usuń of the hazard in the middle keeps the row index.
    page.MenaceStringGrid()->SetCurrentRow(3);
    page.MenaceStringGridClick();
    page.MenaceDeleteButton()->click();
    QCOMPARE(groups(page.Rows()), (QVector<int>{0, 0, 1, 1}));
    QCOMPARE(page.Rows().at(2).Source, QStringLiteral("b"));
    QCOMPARE(page.MenaceStringGrid()->CurrentRow(), 3);
}

// Selecting any row of a hazard loads the whole hazard: row 2 is a's third row, yet memo 0 gets
// the source and boxes 1 and 2 get the categories 4 and 3. Selecting b afterwards, which has only
// two rows, must clear the third memo and leave box 2 with no item instead of keeping a's values.
void TestMenacePage::selectingFillsMemosAndBoxes()
{
    VelmorPageMenaces page;
    page.SetMode(13);
    page.SetRows({variant("a", 0, "2"), variant("a", 0, "4"), variant("a", 0, "3"),
                  variant("b", 1, "1"), variant("b", 1, "5")});
    page.MenaceStringGrid()->SetCurrentRow(2);
    page.MenaceStringGridClick();
    QCOMPARE(page.MenaceMemo(0)->toPlainText(), QStringLiteral("a"));
    QCOMPARE(page.MenaceMemo(4)->toPlainText(), QStringLiteral("a 3"));
    QCOMPARE(page.MenaceComboBox(1)->currentText(), QStringLiteral("4"));
    QCOMPARE(page.MenaceComboBox(2)->currentText(), QStringLiteral("3"));
    page.MenaceStringGrid()->SetCurrentRow(4);
    page.MenaceStringGridClick();
    QCOMPARE(page.MenaceMemo(3)->toPlainText(), QStringLiteral("b 5"));
    QVERIFY(page.MenaceMemo(4)->toPlainText().isEmpty());
    QCOMPARE(page.MenaceComboBox(2)->currentIndex(), -1);
}

// The third box follows the third row's category text: "3" and "Brak" are items the box finds,
// while the empty category of hazard c leaves it at index -1.
void TestMenacePage::selectingUnknownCategoryShowsNoItem()
{
    VelmorPageMenaces page;
    page.SetMode(4);
    page.SetRows({variant("a", 0, "2"), variant("a", 0, "4"), variant("a", 0, "3"),
                  variant("b", 1, "1"), variant("b", 1, "5"), variant("b", 1, "Brak"),
                  variant("c", 2, "1"), variant("c", 2, "2"), variant("c", 2, "")});
    page.MenaceStringGrid()->SetCurrentRow(0);
    page.MenaceStringGridClick();
    QCOMPARE(page.MenaceComboBox(2)->currentText(), QStringLiteral("3"));
    // Not the previous hazard's value: what this hazard holds.
    page.MenaceStringGrid()->SetCurrentRow(3);
    page.MenaceStringGridClick();
    QCOMPARE(page.MenaceComboBox(2)->currentText(), QStringLiteral("Brak"));
    page.MenaceStringGrid()->SetCurrentRow(6);
    page.MenaceStringGridClick();
    QCOMPARE(page.MenaceComboBox(2)->currentIndex(), -1);
}

// With the second box at "Brak" the third variant is locked and New stays off. Choosing "3" there
// unlocks memo 4 and box 2 and enables New.
void TestMenacePage::thirdVariantLockedWithoutSecondCategory()
{
    VelmorPageMenaces page;
    page.SetMode(11);
    enter(page, "a", {"2", "Brak"});
    QVERIFY(page.MenaceMemo(4)->isReadOnly());
    QVERIFY(!page.MenaceComboBox(2)->isEnabled());
    QVERIFY(!page.MenaceNewButton()->isEnabled());
    enter(page, "a", {"2", "3"});
    QVERIFY(!page.MenaceMemo(4)->isReadOnly());
    QVERIFY(page.MenaceComboBox(2)->isEnabled());
    QVERIFY(page.MenaceNewButton()->isEnabled());
    // Memo 5 filled but box 3 at "Brak": a two-row hazard.
    page.MenaceMemo(4)->setPlainText("trzeci");
    page.MenaceNewButton()->click();
    QCOMPARE(page.Rows().size(), 2);
}

// Only modes 11 and 13 accept an assessment by double click, and every other mode listed must
// leave all rows at "?" after both clicks.
void TestMenacePage::assessmentByDoubleClick_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("11") << 11 << "3"
                        << "?";
    QTest::newRow("13") << 13 << "3"
                        << "?";
    for (int mode : {1, 2, 3, 4, 12})
        QTest::newRow(QByteArray::number(mode)) << mode << "?"
                                                << "?";
}

// A double click on row 2, whose category is "3", copies "3" to all three rows of the hazard in
// the modes that allow it. The second double click, on row 0 with category "2", clears the
// assessment back to "?" instead of setting "2". As a result HighestEmployerCategory ends at 0 in
// every mode.
void TestMenacePage::assessmentByDoubleClick()
{
    QFETCH(int, mode);
    QFETCH(QString, first);
    QFETCH(QString, second);
    VelmorPageMenaces page;
    page.SetMode(mode);
    page.SetRows({variant("a", 0, "2"), variant("a", 0, "4"), variant("a", 0, "3")});
    page.MenaceStringGrid()->SetCurrentRow(2);
    page.MenaceStringGridDblClick();
    for (const MenaceRow &r : page.Rows())
        QCOMPARE(r.EmployerCategory, first);
    page.MenaceStringGrid()->SetCurrentRow(0);
    page.MenaceStringGridDblClick();
    for (const MenaceRow &r : page.Rows())
        QCOMPARE(r.EmployerCategory, second);
    QCOMPARE(page.HighestEmployerCategory(), 0);
}

void TestMenacePage::buttonsPerMode_data()
{
    QTest::addColumn<int>("mode");
    for (int mode : {1, 2, 3, 4, 11, 12, 13})
        QTest::newRow(QByteArray::number(mode)) << mode;
}

// The expected states come from IsEditableMode and IsViewMode, which ties the page to those rules
// for each mode. Insert stays off while the list is empty, even with complete input. After SetRows
// the test calls UpdateMenaceButtons before reading Insert, Corect and Delete.
void TestMenacePage::buttonsPerMode()
{
    QFETCH(int, mode);
    const bool editable = IsEditableMode(mode);
    VelmorPageMenaces page;
    page.SetMode(mode);
    QVERIFY(!page.MenaceInsertButton()->isEnabled());
    enter(page, "a", {"2", "3"});
    QCOMPARE(page.MenaceNewButton()->isEnabled(), editable);
    QVERIFY(!page.MenaceInsertButton()->isEnabled()); // the empty list
    page.SetRows({variant("a", 0, "2"), variant("a", 0, "4")});
    page.UpdateMenaceButtons();
    QCOMPARE(page.MenaceInsertButton()->isEnabled(), editable);
    QCOMPARE(page.MenaceCorectButton()->isEnabled(), editable);
    QCOMPARE(page.MenaceDeleteButton()->isEnabled(), editable);
    QCOMPARE(page.MenaceComboBox(0)->isEnabled(), !IsViewMode(mode));
}

// Renumbering turns groups 5 and 9 into 0 and 1. Row 3, whose height was set to 40, is expected
// back at 16.
void TestMenacePage::renumberResetsHeights()
{
    VelmorPageMenaces page;
    page.SetMode(11);
    WrappedGrid *grid = page.MenaceStringGrid();
    page.SetRows(
        {variant("a", 5, "2"), variant("a", 5, "4"), variant("b", 9, "1"), variant("b", 9, "2")});
    grid->SetAllRowHeights(40);
    page.RenumberMenaceGroups();
    QCOMPARE(groups(page.Rows()), (QVector<int>{0, 0, 1, 1}));
    QCOMPARE(grid->RowHeightOf(3), 16);
}

// The same page is switched between modes. Mode 2 hides the assessment column with width 0 and an
// empty label, and mode 12 shows it at width 62 titled "Ocena".
void TestMenacePage::assessmentColumnPerMode()
{
    VelmorPageMenaces page;
    page.SetMode(2);
    QCOMPARE(page.MenaceStringGrid()->ColumnWidthOf(4), 0);
    QVERIFY(page.MenaceLabel(4)->text().isEmpty());
    page.SetMode(12);
    QCOMPARE(page.MenaceStringGrid()->ColumnWidthOf(4), 62);
    QCOMPARE(page.MenaceLabel(4)->text(), QStringLiteral("Ocena"));
}

// QTEST_MAIN creates the application object the widgets need before the slots run.
QTEST_MAIN(TestMenacePage)
#include "tst_menace_page.moc"
