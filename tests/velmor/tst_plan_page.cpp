/*
 * Qt Test cases for the plan page, driven through its mode, its rows, its six entry fields and its
 * five buttons, then checked through Rows(), the grid's current row and the set of enabled
 * buttons. The helpers build rows whose every column is derived from the task name, so a row that
 * was moved, inserted or overwritten can be checked by rebuilding it from its name. A list holding
 * one default row stands for the empty plan throughout. Line-breaking cases compare the grid's own
 * wrapping with a character-by-character reference, and a file round trip requires the saved bytes
 * to come back unchanged after passing through the page.
 */
#include "FolderFiles.h"
#include "PlanRules.h"
#include "TestFiles.h"
#include "VelmorFont.h"
#include "VelmorPagePlan.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Mode number under which the page enables all five buttons and leaves its fields editable, as the
// mode table further down expects for "new assessment".
constexpr int Assessment = 11;

// Each column is a one-letter prefix plus the name, and the amount is already in the grid's cell
// form, so the expected row for any task can be rebuilt from its Task alone; Number is left
// default.
PlanRow task(const QString &name)
{
    PlanRow r;
    r.Task = name;
    r.Deadline = QStringLiteral("d") + name;
    r.Responsible = QStringLiteral("r") + name;
    r.Amount = QStringLiteral("1,00");
    r.Hazards = QStringLiteral("h") + name;
    r.Persons = QStringLiteral("p") + name;
    return r;
}

// Numbers the rows from 1 in list order, so {"A","B"} gives Number "1" and "2".
PlanRows tasks(const QStringList &names)
{
    PlanRows rows;
    for (int i = 0; i < names.size(); ++i) {
        rows.append(task(names.at(i)));
        rows.last().Number = QString::number(i + 1);
    }
    // No names gives one default row rather than an empty list, the same form the page reports for
    // an empty plan.
    return rows.isEmpty() ? PlanRows{PlanRow()} : rows;
}

QStringList taskNames(const PlanRows &rows)
{
    QStringList out;
    for (const PlanRow &r : rows)
        out << r.Task;
    return out;
}

QStringList numbers(const PlanRows &rows)
{
    QStringList out;
    for (const PlanRow &r : rows)
        out << r.Number;
    return out;
}

// The plan's line breaking taken literally: characters taken one at a time, the line measured
// after each inside the whole of its paragraph (the text up to its line feed, carriage returns
// dropped), as the grid's own measurement is to agree with.
WrappedText referencePlanWrap(const QString &text, int width, const TextWidthFunction &measure)
{
    WrappedText out;
    const int n = int(text.size());
    int pos = 0;
    // Each pass yields one output line and moves pos past what that line used; empty text never
    // enters the loop and gives no lines.
    while (pos < n) {
        QString paragraph;
        QVector<int> source;
        int end = pos;
        // The paragraph is rebuilt from pos on each pass, so after a cut only the rest of the
        // paragraph is measured; source maps each kept character back to its index in text, so
        // dropped carriage returns do not shift pos.
        for (; end < n && text.at(end) != QLatin1Char('\n'); ++end) {
            if (text.at(end) != QLatin1Char('\r')) {
                paragraph.append(text.at(end));
                source.append(end);
            }
        }
        // The line fits while 2 pixels are left to spare.
        int length = 0;
        // With 10 pixels per character and a width of 40, three characters give 30 + 2 and fit,
        // and four give 40 + 2 and do not, so length stops at 3.
        while (length < paragraph.size() && measure(paragraph, length + 1) + 2 <= width)
            ++length;
        int keep = length;
        // When the rest fits, pos jumps past the line feed; at the end of the text this passes n,
        // so a closing line break adds no empty line.
        if (length == paragraph.size()) {
            pos = end + 1;
        } else {
            // The character that made the line too wide is on it when its last space is sought.
            const int space = int(paragraph.left(length + 1).lastIndexOf(QLatin1Char(' ')));
            // A space at index 0 is the one left by the previous cut; cutting there again would
            // keep nothing and never advance pos.
            if (space > 0) {
                keep = space;
                pos = source.at(space);
            } else {
                // A word may take the whole column; where it is wider, it breaks after its last
                // hyphen that fits, else before the first character that does not fit.
                int fits = 0;
                // This search uses no 2-pixel margin, so a word may fill the column exactly.
                while (fits < paragraph.size() && measure(paragraph, fits + 1) <= width)
                    ++fits;
                keep = fits;
                if (fits < paragraph.size()) {
                    const int hyphen = int(paragraph.left(fits).lastIndexOf(QLatin1Char('-')));
                    // The hyphen stays on the line; with neither hyphen nor room, at least one
                    // character is taken so pos always advances.
                    keep = hyphen > 0 ? hyphen + 1 : qMax(1, fits);
                }
                // pos resumes right after the last kept character in text.
                pos = source.at(keep - 1) + 1;
            }
        }
        QString line = paragraph.left(keep);
        // Characters up to code 32 are trimmed from both ends, which removes the space a cut
        // leaves at the start of the next line.
        while (!line.isEmpty() && line.front().unicode() <= 32)
            line.remove(0, 1);
        while (!line.isEmpty() && line.back().unicode() <= 32)
            line.chop(1);
        out.Lines.append(line);
        // The width is measured on the trimmed line alone, and an empty line is 0 wide.
        out.Widths.append(line.isEmpty() ? 0 : measure(line, int(line.size())));
    }
    return out;
}

// Letters follow the order C, N, I, K, D for Clear, New, Insert, Correct and Delete, so the result
// can be compared with strings such as "CNIKD".
QString enabledButtons(const VelmorPagePlan &page)
{
    QString out;
    const QPair<QPushButton *, char> buttons[] = {
        {page.PlanClearButton, 'C'},  {page.PlanNewButton, 'N'},    {page.PlanInsertButton, 'I'},
        {page.PlanCorectButton, 'K'}, {page.PlanDeleteButton, 'D'},
    };
    for (const auto &b : buttons)
        if (b.first->isEnabled())
            out += b.second;
    return out;
}

// Fills the six entry fields as a user would; the amount is passed as typed text so its conversion
// into the cell form can be checked, and Number is never typed.
void typeTask(VelmorPagePlan &page, const PlanRow &row, const QString &amount)
{
    page.PlanMemo1->setPlainText(row.Task);
    page.PlanEdit2->setText(row.Deadline);
    page.PlanEdit3->setText(amount);
    page.PlanEdit4->setText(row.Responsible);
    page.PlanMemo5->setPlainText(row.Hazards);
    page.PlanEdit6->setText(row.Persons);
}

} // namespace

// QtTest runs the private slots in declaration order, each *_data slot supplying the rows of the
// slot of the same name.
class TestPlanPage : public QObject
{
    Q_OBJECT

private slots:
    // The windows are built in the font the program shows them in.
    void initTestCase() { ApplyVelmorFont(); }
    void rowButtons_data();
    void rowButtons();
    void taskWithoutDescriptionIsKept();
    void deletingTheOnlyTaskEmptiesThePlan();
    void buttonsPerMode_data();
    void buttonsPerMode();
    void clickCopiesTaskIntoFields();
    void amountFieldThroughTheGrid_data();
    void amountFieldThroughTheGrid();
    void numberingResetsRowHeights();
    void wrappedRowsGrow();
    void fontLineBreaks_data();
    void fontLineBreaks();
    void standardPlnRoundTrip();
};

// Each row gives the task names before, the selected row, the button clicked, the names after and
// the row selected afterwards.
void TestPlanPage::rowButtons_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("selectedAfter");

    const QStringList abc{"A", "B", "C"};
    QTest::newRow("new into the empty plan")
        << QStringList() << 0 << "new" << QStringList{"N"} << 0;
    QTest::newRow("new appends") << QStringList{"A", "B"} << 0 << "new"
                                 << QStringList{"A", "B", "N"} << 2;
    QTest::newRow("insert before the second")
        << abc << 1 << "insert" << QStringList{"A", "N", "B", "C"} << 1;
    QTest::newRow("insert before the first")
        << abc << 0 << "insert" << QStringList{"N", "A", "B", "C"} << 0;
    QTest::newRow("overwrite the second")
        << abc << 1 << "correct" << QStringList{"A", "N", "C"} << 1;
    QTest::newRow("delete the middle") << abc << 1 << "delete" << QStringList{"A", "C"} << 0;
    QTest::newRow("delete the first") << abc << 0 << "delete" << QStringList{"B", "C"} << 0;
    QTest::newRow("delete the last") << abc << 2 << "delete" << QStringList{"A", "B"} << 1;
}

void TestPlanPage::rowButtons()
{
    QFETCH(QStringList, before);
    QFETCH(int, selected);
    QFETCH(QString, button);
    QFETCH(QStringList, after);
    QFETCH(int, selectedAfter);

    VelmorPagePlan page;
    // Only an editing mode enables all four row buttons.
    page.SetMode(Assessment);
    page.SetRows(tasks(before));
    page.PlanStringGrid->SetCurrentRow(selected);
    // The typed amount "2,5" must come back as "2,50" in the new task's row.
    typeTask(page, task("N"), QStringLiteral("2,5"));
    // Any name other than the first three selects Delete.
    QPushButton *target = button == "new"       ? page.PlanNewButton
                          : button == "insert"  ? page.PlanInsertButton
                          : button == "correct" ? page.PlanCorectButton
                                                : page.PlanDeleteButton;
    // A click on a disabled button does nothing, so without this check a row that should change
    // would be compared unchanged.
    QVERIFY(target->isEnabled());
    target->click();

    const PlanRows rows = page.Rows();
    QCOMPARE(taskNames(rows), after);
    QCOMPARE(page.PlanStringGrid->CurrentRow(), selectedAfter);
    QStringList expectedNumbers;
    for (int i = 1; i <= after.size(); ++i)
        expectedNumbers << QString::number(i);
    // After every operation the rows are renumbered from 1 with no gaps.
    QCOMPARE(numbers(rows), expectedNumbers);
    // Every column moves with its task; the new task takes all six fields.
    for (const PlanRow &row : rows) {
        // Rebuilding from the name proves no column was taken from a neighbouring row; Number is
        // copied because it was checked separately.
        PlanRow expected = task(row.Task);
        expected.Number = row.Number;
        if (row.Task == "N")
            expected.Amount = QStringLiteral("2,50");
        QCOMPARE(row, expected);
    }
    // The fields keep what was typed.
    QCOMPARE(page.PlanMemo1->toPlainText(), QStringLiteral("N"));
}

void TestPlanPage::taskWithoutDescriptionIsKept()
{
    VelmorPagePlan page;
    page.SetMode(Assessment);
    // With only the deadline typed, Clear and New are enabled, as the rules give for a lone
    // deadline.
    page.PlanEdit2->setText(QStringLiteral("31-12-2008"));
    QCOMPARE(enabledButtons(page), QStringLiteral("CN"));
    page.PlanNewButtonClick();
    PlanRows rows = page.Rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).Number, QStringLiteral("1"));
    // An empty amount field is stored as "0,00".
    QCOMPARE(rows.at(0).Amount, QStringLiteral("0,00"));
    QVERIFY(rows.at(0).Task.isEmpty());
    QCOMPARE(enabledButtons(page), QStringLiteral("CNIKD"));

    // The first task has no description, yet the next one goes below it, not over it.
    page.PlanClearButtonClick();
    page.PlanMemo1->setPlainText(QStringLiteral("Drugie"));
    page.PlanNewButtonClick();
    rows = page.Rows();
    // The first row has an empty Task but a deadline, so the plan is not empty and New appends
    // instead of replacing it.
    QCOMPARE(taskNames(rows), (QStringList{QString(), QStringLiteral("Drugie")}));
    QCOMPARE(rows.at(0).Deadline, QStringLiteral("31-12-2008"));
    QCOMPARE(numbers(rows), (QStringList{"1", "2"}));
}

void TestPlanPage::deletingTheOnlyTaskEmptiesThePlan()
{
    VelmorPagePlan page;
    page.SetMode(Assessment);
    page.SetRows(tasks({"A"}));
    page.PlanClearButtonClick();
    // Nothing is typed, so only the buttons acting on an existing row are enabled.
    QCOMPARE(enabledButtons(page), QStringLiteral("IKD"));
    page.PlanDeleteButtonClick();
    // Deleting the last task leaves the single default row and one grid row, not a grid without
    // rows.
    QCOMPARE(page.Rows(), PlanRows{PlanRow()});
    QCOMPARE(page.PlanStringGrid->RowCount(), 1);
    // Empty again: only adding remains, once something is typed.
    QCOMPARE(enabledButtons(page), QString());
}

// Modes 1 to 4 are template modes and 11 to 13 assessment modes; only 11 and 13 enable buttons,
// and only 3 and 12 are read-only.
void TestPlanPage::buttonsPerMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("new template") << 1 << "" << false;
    QTest::newRow("template from template") << 2 << "" << false;
    QTest::newRow("view template") << 3 << "" << true;
    QTest::newRow("correct template") << 4 << "" << false;
    QTest::newRow("new assessment") << 11 << "CNIKD" << false;
    QTest::newRow("view assessment") << 12 << "" << true;
    QTest::newRow("correct assessment") << 13 << "CNIKD" << false;
}

void TestPlanPage::buttonsPerMode()
{
    QFETCH(int, mode);
    QFETCH(QString, enabled);
    QFETCH(bool, readOnly);
    VelmorPagePlan page;
    // The spy is attached before SetMode, so signals from the whole sequence are counted.
    QSignalSpy updated(&page, &VelmorPagePlan::ButtonsUpdated);
    page.SetMode(mode);
    page.SetRows(tasks({"A"}));
    // Clicking the grid copies row "A" into every field, so an editing mode has all five buttons
    // to enable.
    page.PlanStringGridClick();
    QCOMPARE(enabledButtons(page), enabled);
    QVERIFY(updated.count() >= 2);
    QCOMPARE(page.PlanMemo1->isReadOnly(), readOnly);
    QCOMPARE(page.PlanEdit3->isReadOnly(), readOnly);
    QCOMPARE(page.PlanStringGrid->ViewOnly(), readOnly);
}

void TestPlanPage::clickCopiesTaskIntoFields()
{
    VelmorPagePlan page;
    page.SetMode(Assessment);
    PlanRows rows = tasks({"A", "B"});
    // The stored task uses CRLF line breaks.
    rows[1].Task = QStringLiteral("Wymiana\r\nosłon");
    rows[1].Amount = QStringLiteral("150,75");
    page.SetRows(rows);
    page.PlanStringGrid->SetCurrentRow(1);
    QSignalSpy updated(&page, &VelmorPagePlan::ButtonsUpdated);
    page.PlanStringGridClick();
    // One grid click emits exactly one ButtonsUpdated.
    QCOMPARE(updated.count(), 1);
    // The memo shows the line break as a bare line feed.
    QCOMPARE(page.PlanMemo1->toPlainText(), QStringLiteral("Wymiana\nosłon"));
    QCOMPARE(page.PlanEdit2->text(), QStringLiteral("dB"));
    QCOMPARE(page.PlanEdit3->text(), QStringLiteral("150,75"));
    QCOMPARE(page.PlanEdit4->text(), QStringLiteral("rB"));
    QCOMPARE(page.PlanMemo5->toPlainText(), QStringLiteral("hB"));
    QCOMPARE(page.PlanEdit6->text(), QStringLiteral("pB"));
    // Writing the copied fields back changes nothing, the line breaks and amount included.
    page.PlanCorectButtonClick();
    QCOMPARE(page.Rows(), rows);
}

void TestPlanPage::amountFieldThroughTheGrid_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");
    QTest::newRow("empty") << ""
                           << "0,00";
    QTest::newRow("whole") << "1200"
                           << "1200,00";
    QTest::newRow("one decimal") << "99,9"
                                 << "99,90";
    QTest::newRow("point") << "0.05"
                           << "0,05";
}

void TestPlanPage::amountFieldThroughTheGrid()
{
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    VelmorPagePlan page;
    page.SetMode(Assessment);
    page.PlanMemo1->setPlainText(QStringLiteral("Zadanie"));
    // keyClicks sends each character through the field's input filtering, which setText would
    // bypass.
    QTest::keyClicks(page.PlanEdit3, typed);
    QCOMPARE(page.PlanEdit3->text(), typed);
    page.PlanNewButtonClick();
    QCOMPARE(page.Rows().at(0).Amount, cell);
    // Letters are not taken by the amount field.
    page.PlanEdit3->clear();
    QTest::keyClicks(page.PlanEdit3, QStringLiteral("1a2"));
    // Only the digits of "1a2" are accepted.
    QCOMPARE(page.PlanEdit3->text(), QStringLiteral("12"));
}

void TestPlanPage::numberingResetsRowHeights()
{
    VelmorPagePlan page;
    page.SetMode(Assessment);
    PlanRows rows = tasks({"A", "B", "C"});
    // Deliberately wrong numbers ("7" and an empty one) that numbering must rewrite.
    rows[0].Number = QStringLiteral("7");
    rows[2].Number.clear();
    page.SetRows(rows);
    // Every character is 10 pixels wide and a line is 13 pixels high.
    page.PlanStringGrid->SetTextMetrics([](const QString &, int n) { return 10 * n; }, 13);
    // Forty characters at 10 pixels each need more than one line, so GrowRows makes this row
    // taller than PlanRowHeight.
    rows[1].Task = QString(40, QLatin1Char('x'));
    page.SetRows(rows);
    page.PlanStringGrid->GrowRows();
    QVERIFY(page.PlanStringGrid->RowHeightOf(1) > PlanRowHeight);

    page.NumberPlanRows();
    QCOMPARE(numbers(page.Rows()), (QStringList{"1", "2", "3"}));
    // Numbering also sets every row back to the default height.
    for (int r = 0; r < 3; ++r)
        QCOMPARE(page.PlanStringGrid->RowHeightOf(r), PlanRowHeight);

    // An empty plan is left alone.
    page.SetRows({PlanRow()});
    page.NumberPlanRows();
    QCOMPARE(page.Rows(), PlanRows{PlanRow()});
}

void TestPlanPage::wrappedRowsGrow()
{
    VelmorPagePlan page;
    page.resize(800, 400);
    page.SetMode(Assessment);
    PlanGrid *grid = page.PlanStringGrid;
    // The same fixed metrics make line counts predictable: 10 pixels per character, 13 per line.
    grid->SetTextMetrics([](const QString &, int n) { return 10 * n; }, 13);
    QVERIFY(grid->ColumnWidthOf(1) > 100);
    const int width = 290;
    grid->SetColumnWidthOf(1, width);
    PlanRows rows = tasks({"A", "B"});
    // Three lines of which one is empty, then six words of which two fit on a line.
    rows[0].Task = QStringLiteral("jeden\r\n\r\ndwa\r\n");
    // Three 9-letter words with two spaces are 29 characters, 290 pixels, which leaves no 2 pixels
    // free, so each line holds two words and six words take three lines.
    rows[1].Task = QStringList(6, QStringLiteral("xxxxxxxxx")).join(QLatin1Char(' '));
    page.SetRows(rows);
    grid->GrowRows();
    QCOMPARE(grid->WrappedCell(1, 0).LineCount(), 3);
    QCOMPARE(grid->RowHeightOf(0), 3 * 13);
    const int lines = grid->WrappedCell(1, 1).LineCount();
    // Three words are exactly the column's width, but every line keeps 2 pixels free.
    QCOMPARE(lines, 3);
    QCOMPARE(grid->RowHeightOf(1), lines * 13);
    // Rows never shrink by themselves.
    grid->SetColumnWidthOf(1, 4 * width);
    grid->GrowRows();
    QCOMPARE(grid->RowHeightOf(1), lines * 13);
}

void TestPlanPage::fontLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    // Kerning pairs change a prefix's width by the character that follows it: measured on its
    // own, a line would break elsewhere.
    QTest::newRow("quoted answers")
        << QStringLiteral("Odpowiedź \"Tak\" lub \"Nie\"; gdy \"Tak\", to wg \"Tabeli 7\" "
                          "\"Tak\"/\"Nie\" (\"Tak\")");
    QTest::newRow("kerning pairs")
        << QStringLiteral("AVATAR, WAVY. Tymczasowe TY Tv \"Wykaz\" P.T. r. y, Yo LT AV Te");
    QTest::newRow("task") << QStringLiteral(
        "Wyposażyć \"Tak\" pracowników w AVT-7, ochronniki słuchu (efficient) i rękawice; "
        "Termin: 12-05-2024. Tymczasowo: WAVY \"Wykaz\" P.T.");
    // What the narrow columns hold: dates, counts, words wider than the column, broken inside
    // and after their hyphens, empty lines and stray carriage returns.
    QTest::newRow("deadline") << QStringLiteral(
        "do 31.12.2024r.\r\n(II-kwartał)\r\n\r\nTAW/VAT\rWYKAZ-URZĄDZEŃ-PRZECIWWYBUCHOWYCH");
    QTest::newRow("persons") << QStringLiteral(
        "12 osób: 4+4+4 (3 zmiany) \r\n Wszyscy \"Tak\"/\"Nie\"  \r\nTy, Yo, AV. 1500");
    // One long run with no spaces or hyphens, so every line break is a cut before the character
    // that does not fit.
    QTest::newRow("one word") << QStringLiteral("AVATAR\"TYTAN\"WAVY").repeated(5);
}

// The grid's own measurement breaks the lines where measuring every prefix inside the whole
// paragraph, character after character, does, at every column width: the wide task column and
// the narrow deadline and persons columns alike.
void TestPlanPage::fontLineBreaks()
{
    QFETCH(QString, text);
    // A standalone grid with no page around it, measured in its own font.
    PlanGrid grid;
    PlanRow row;
    row.Task = text;
    grid.SetRows({row});
    const QFontMetrics metrics(grid.font());
    // The reference uses the same QFontMetrics as the grid's font, so any difference lies only in
    // where the lines break.
    const TextWidthFunction wholeText = [&metrics](const QString &t, int length) {
        return metrics.horizontalAdvance(t, length);
    };
    // Widths from 8 to 240 pixels cover the character-by-character cuts of narrow columns as well
    // as word breaks in wide ones.
    for (int width = 8; width <= 240; ++width) {
        grid.SetColumnWidthOf(1, width);
        const WrappedText expected = referencePlanWrap(text, width, wholeText);
        const WrappedText wrapped = grid.WrappedCell(1, 0);
        // Both lines and widths must match; a failure reports the width and both results with
        // lines joined by "|".
        if (wrapped.Lines != expected.Lines || wrapped.Widths != expected.Widths)
            QFAIL(qPrintable(QStringLiteral("width %1: \"%2\" instead of \"%3\"")
                                 .arg(width)
                                 .arg(wrapped.Lines.join(QLatin1Char('|')),
                                      expected.Lines.join(QLatin1Char('|')))));
    }
}

void TestPlanPage::standardPlnRoundTrip()
{
    QTemporaryDir source;
    QTemporaryDir target;
    QVERIFY(source.isValid() && target.isValid());
    // Non-ASCII names, a CRLF inside a task, a doubled line break and a large amount all have to
    // survive the round trip.
    PlanRows written = tasks({"Osłony", "Wentylacja", "Szkolenie BHP"});
    written[0].Task = QStringLiteral("Montaż osłon\r\nna prasach");
    written[1].Amount = QStringLiteral("12500,00");
    written[2].Hazards = QStringLiteral("hałas\r\n\r\npył");
    QVERIFY(SavePlan(source.path(), written));

    VelmorPagePlan page;
    // Mode 13 is the assessment correction mode, with editable fields.
    page.SetMode(13);
    page.ClearPage();
    // LoadPlan fills this list, which starts as the empty plan's single default row.
    PlanRows loaded{PlanRow()};
    QVERIFY(LoadPlan(source.path(), loaded));
    page.SetRows(loaded);
    // Passing through the page must change no field of any row.
    QCOMPARE(page.Rows(), written);
    QVERIFY(SavePlan(target.path(), page.Rows()));
    const QByteArray bytes = readAll(FolderFilePath(source.path(), FolderFile::StandardPln));
    QVERIFY(!bytes.isEmpty());
    // The file saved from the page must be byte-for-byte the file first saved.
    QCOMPARE(readAll(FolderFilePath(target.path(), FolderFile::StandardPln)), bytes);

    // The empty plan goes out as one blank record and comes back as the empty plan.
    page.ClearPage();
    QVERIFY(SavePlan(target.path(), page.Rows()));
    PlanRows empty{PlanRow()};
    QVERIFY(LoadPlan(target.path(), empty));
    page.SetRows(empty);
    // After the round trip the plan counts as empty and the grid still shows one row.
    QVERIFY(PlanListEmpty(page.Rows()));
    QCOMPARE(page.PlanStringGrid->RowCount(), 1);
}

// QTEST_MAIN creates the application object the widgets need and runs every slot.
QTEST_MAIN(TestPlanPage)
#include "tst_plan_page.moc"
