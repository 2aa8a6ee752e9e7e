/*
 * Drives the requirement page widget through its modes and buttons, checking both the widgets'
 * states and the rows the page holds. Each test builds a fresh page and calls SetMode first,
 * because the mode decides which buttons, memos and answer clicks take effect. The grid's current
 * row picks the row that the click, double click, correct and delete handlers act on. The memos
 * supply the text that New, Insert and Correct store. Rows are read back through Rows(), and rule
 * functions such as IsEditableMode give the expected values.
 */
#include "RiskRules.h"
#include "VelmorFont.h"
#include "VelmorPageRequirements.h"
#include "WrappedGrid.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace
{

// Builds a row whose other two cells are fixed, so only the requirement text and its answer vary
// between rows.
RequirementRow req(const QString &text, const QString &answer)
{
    RequirementRow r;
    r.Text = text;
    r.AppliesTo = "dotyczy";
    r.Description = "opis";
    r.Answer = answer;
    return r;
}

// Collects the answers in row order so a whole column can be compared in one QCOMPARE.
QStringList answers(const RequirementRows &rows)
{
    QStringList out;
    for (const RequirementRow &r : rows)
        out << r.Answer;
    return out;
}

} // namespace

class TestRequirementPage : public QObject
{
    Q_OBJECT

private slots:
    // The windows are built in the font the program shows them in.
    void initTestCase() { ApplyVelmorFont(); }
    void buttonsFollowModeAndMemos_data();
    void buttonsFollowModeAndMemos();
    void readOnlyLookInViewModes();
    void answerCycleOnlyWhileAnswering_data();
    void answerCycleOnlyWhileAnswering();
    void selectingLoadsMemos();
    void editingThroughTheButtons();
    void heightsResetAfterCorrection();
};

// The expected state comes from IsEditableMode itself, so view modes and editing modes are covered
// without restating the mode table here.
void TestRequirementPage::buttonsFollowModeAndMemos_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("editable");
    for (int mode : {1, 2, 3, 4, 11, 12, 13})
        QTest::newRow(QByteArray::number(mode)) << mode << IsEditableMode(mode);
}

void TestRequirementPage::buttonsFollowModeAndMemos()
{
    QFETCH(int, mode);
    QFETCH(bool, editable);
    VelmorPageRequirements page;
    QSignalSpy updated(&page, &VelmorPageRequirements::ButtonsUpdated);
    page.SetMode(mode);
    // Right after SetMode, with empty memos and no rows, New and Delete are off in every mode.
    QVERIFY(!page.RequirementNewButton()->isEnabled());
    QVERIFY(!page.RequirementDeleteButton()->isEnabled());
    // Text in the third memo alone is enough to enable New and Clear in an editable mode.
    page.RequirementMemo(2)->setPlainText("x");
    QCOMPARE(page.RequirementNewButton()->isEnabled(), editable);
    QCOMPARE(page.RequirementClearButton()->isEnabled(), editable);
    // Insert also needs a row, so it stays off while the list is empty, even with memo text.
    QVERIFY(!page.RequirementInsertButton()->isEnabled()); // empty list
    page.SetRows({req("a", "?")});
    page.UpdateRequirementButtons();
    QCOMPARE(page.RequirementInsertButton()->isEnabled(), editable);
    QCOMPARE(page.RequirementCorectButton()->isEnabled(), editable);
    QCOMPARE(page.RequirementDeleteButton()->isEnabled(), editable);
    // SetMode, the memo edit and UpdateRequirementButtons together must emit ButtonsUpdated at
    // least three times.
    QVERIFY(updated.count() >= 3);
}

void TestRequirementPage::readOnlyLookInViewModes()
{
    VelmorPageRequirements page;
    // A default-constructed palette holds the application's colours, against which the memo's
    // background is checked.
    const QPalette system;
    for (int mode : {3, 12}) {
        page.SetMode(mode);
        QVERIFY(page.RequirementMemo(0)->isReadOnly());
        // In view modes the memo takes the button colour as its base so it looks read-only; mode
        // 13 goes back to the normal base.
        QCOMPARE(page.RequirementMemo(0)->palette().color(QPalette::Base),
                 system.color(QPalette::Button));
        QVERIFY(page.RequirementStringGrid()->ViewOnly());
    }
    page.SetMode(13);
    QVERIFY(!page.RequirementMemo(0)->isReadOnly());
    QCOMPARE(page.RequirementMemo(0)->palette().color(QPalette::Base),
             system.color(QPalette::Base));
    QVERIFY(!page.RequirementStringGrid()->ViewOnly());
    // Mode 13 shows the fourth label and gives the fourth column a width of 62; mode 4 hides both
    // by emptying the label and setting the width to 0.
    QCOMPARE(page.RequirementLabel(3)->text(), QStringLiteral("Spełnione"));
    QCOMPARE(page.RequirementStringGrid()->ColumnWidthOf(3), 62);
    page.SetMode(4);
    QVERIFY(page.RequirementLabel(3)->text().isEmpty());
    QCOMPARE(page.RequirementStringGrid()->ColumnWidthOf(3), 0);
}

void TestRequirementPage::answerCycleOnlyWhileAnswering_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("sequence");
    const QStringList cycling{"Tak", "Nie", "?"};
    const QStringList still{"?", "?", "?"};
    QTest::newRow("11") << 11 << cycling;
    QTest::newRow("13") << 13 << cycling;
    for (int mode : {1, 2, 3, 4, 12})
        QTest::newRow(QByteArray::number(mode)) << mode << still;
}

void TestRequirementPage::answerCycleOnlyWhileAnswering()
{
    QFETCH(int, mode);
    QFETCH(QStringList, sequence);
    VelmorPageRequirements page;
    page.SetMode(mode);
    page.SetRows({req("a", "Tak"), req("b", "?")});
    // Row 1 is current, so each double click must change only its answer; row 0 keeping Tak shows
    // no other row is touched.
    page.RequirementStringGrid()->SetCurrentRow(1);
    for (const QString &expected : sequence) {
        // Only modes 11 and 13 step the answer from ? to Tak to Nie and back to ?; in every other
        // mode it stays ?.
        page.RequirementStringGridDblClick();
        QCOMPARE(page.Rows().at(1).Answer, expected);
        QCOMPARE(page.Rows().at(0).Answer, QStringLiteral("Tak"));
    }
}

void TestRequirementPage::selectingLoadsMemos()
{
    VelmorPageRequirements page;
    page.SetMode(13);
    RequirementRow row = req("Wymaganie", "Nie");
    // The description holds a CR LF pair, which the memo shows as a single line break.
    row.Description = "linia 1\r\nlinia 2";
    page.SetRows({req("a", "Tak"), row});
    page.RequirementStringGrid()->SetCurrentRow(1);
    page.RequirementStringGridClick();
    QCOMPARE(page.RequirementMemo(0)->toPlainText(), QStringLiteral("Wymaganie"));
    QCOMPARE(page.RequirementMemo(2)->toPlainText(), QStringLiteral("linia 1\nlinia 2"));
    // Taken back unchanged, CR LF included.
    page.RequirementCorectButtonClick();
    QCOMPARE(page.Rows().at(1).Description, row.Description);
    // Correcting resets the answer to ?, so the row that was Nie becomes open and the list no
    // longer counts as all answered.
    QCOMPARE(page.Rows().at(1).Answer, QStringLiteral("?"));
    QVERIFY(!page.AllRequirementsAnswered());
}

void TestRequirementPage::editingThroughTheButtons()
{
    VelmorPageRequirements page;
    page.SetMode(11);
    // A page with no rows reports -1 unmet, the marker for an empty list.
    QCOMPARE(page.CountUnmetRequirements(), -1);
    page.RequirementMemo(0)->setPlainText("r1");
    // New stores the memo text as a new row and makes it current, so after two clicks row 1 is
    // current.
    page.RequirementNewButton()->click();
    page.RequirementMemo(0)->setPlainText("r2");
    page.RequirementNewButton()->click();
    QCOMPARE(page.Rows().size(), 2);
    QCOMPARE(page.RequirementStringGrid()->CurrentRow(), 1);
    page.RequirementStringGridDblClick(); // r2: Tak
    page.RequirementStringGridDblClick(); // r2: Nie
    // The first row keeps its starting ?, while two double clicks took row 1 from ? to Tak to Nie.
    QCOMPARE(answers(page.Rows()), (QStringList{"?", "Nie"}));
    QCOMPARE(page.CountUnmetRequirements(), 1);
    page.RequirementStringGrid()->SetCurrentRow(0);
    page.RequirementMemo(0)->setPlainText("r0");
    // Insert places the new row at the current row 0 and shifts the others down.
    page.RequirementInsertButton()->click();
    QCOMPARE(page.Rows().at(0).Text, QStringLiteral("r0"));
    QCOMPARE(page.Rows().size(), 3);
    // Each delete removes the current row; the third finds one row left and blanks it instead of
    // removing it, after which Delete turns off.
    page.RequirementDeleteButton()->click();
    page.RequirementDeleteButton()->click();
    page.RequirementDeleteButton()->click();
    QCOMPARE(page.Rows().size(), 1);
    QVERIFY(page.Rows().first().isBlank());
    QVERIFY(!page.RequirementDeleteButton()->isEnabled());
}

void TestRequirementPage::heightsResetAfterCorrection()
{
    VelmorPageRequirements page;
    page.SetMode(1);
    WrappedGrid *grid = page.RequirementStringGrid();
    // Fixed text metrics and a line height of 10 make the row heights independent of the fonts
    // installed on the machine.
    grid->SetTextMetrics([](const QString &, int n) { return n * 10; },
                         [](const QString &, int n) { return n * 10; }, 10);
    page.SetRows({req("a", "?"), req("b", "?")});
    grid->GrowRows();
    QCOMPARE(grid->RowHeightOf(0), 16);
    page.RequirementStringGrid()->SetCurrentRow(0);
    page.RequirementMemo(0)->setPlainText("x");
    // Correcting one row resets the height of every row, not only the corrected one.
    page.RequirementCorectButtonClick();
    QCOMPARE(grid->RowHeightOf(0), 8);
    QCOMPARE(grid->RowHeightOf(1), 8);
    grid->GrowRows();
    QCOMPARE(grid->RowHeightOf(0), 10);
    // An empty list keeps its heights.
    page.ClearPage();
    grid->SetAllRowHeights(20);
    // With the list cleared, the reset leaves a height set by hand in place.
    page.ResetRequirementRowHeights();
    QCOMPARE(grid->RowHeightOf(0), 20);
}

QTEST_MAIN(TestRequirementPage)
#include "tst_requirement_page.moc"
