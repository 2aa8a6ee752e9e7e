// Word-wrapped grid: re-laying out 1,000 rows of multi-line texts beside a plain Qt table that
// sizes the same texts (goal: within 2x), and the layout tick that finds nothing to do
// (goal: next to nothing). The plan grid wrapping one long paragraph beside the same text in
// lines of 80 characters (goal: the same order, growing with the length alone), and a long
// text in the plan's narrow columns (goal: growing with the length alone).
#include "VelmorControlCode.h"
#include "VelmorPageMenaces.h"
#include "VelmorPagePlan.h"
#include "VelmorPageRequirements.h"
#include "VelmorPageTable.h"
#include "WrappedGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

#include <benchmark/benchmark.h>

namespace
{

constexpr int Rows = 1000;
const int Widths[4] = {150, 150, 230, 62};

QString cellText(int row, int column)
{
    static const QString words = QStringLiteral(
        "Pracownik powinien być zapoznany z instrukcją stanowiskową oraz z oceną ryzyka "
        "zawodowego, a środki ochrony indywidualnej muszą być dostępne przez cały czas pracy");
    const int length = 40 + (row * 37 + column * 11) % 120;
    QString text = QStringLiteral("%1. ").arg(row) + words.left(length);
    if (row % 3 == 0)
        text += QStringLiteral("\r\ndruga linia opisu");
    return column == 3 ? QStringLiteral("Tak") : text;
}

QVector<QStringList> gridCells()
{
    QVector<QStringList> cells;
    for (int r = 0; r < Rows; ++r)
        cells.append({cellText(r, 0), cellText(r, 1), cellText(r, 2), cellText(r, 3)});
    return cells;
}

QVector<WrappedColumn> plainColumns()
{
    using C = WrappedColumn;
    return {
        {C::NoJoin, true, true, true, C::CellGrowth, true},
        {C::NoJoin, false, false, true, C::CellGrowth, true},
        {C::NoJoin, false, false, false, C::CellGrowth, false},
        {C::NoJoin, true, true, true, C::CellGrowth, true},
    };
}

// Every text measured anew: the cache emptied as by a change of font or column width.
void BM_WrappedGridRelayoutCold(benchmark::State &state)
{
    WrappedGrid grid(plainColumns());
    grid.resize(620, 400);
    for (int c = 0; c < 4; ++c)
        grid.SetColumnWidthOf(c, Widths[c]);
    grid.SetContent(gridCells(), QVector<qint32>(Rows, 0));
    grid.GrowRows();
    for (auto _ : state) {
        grid.SetTextMetrics(nullptr, nullptr, 0);
        grid.SetAllRowHeights(8);
        benchmark::DoNotOptimize(grid.GrowRows());
    }
}
BENCHMARK(BM_WrappedGridRelayoutCold)->Unit(benchmark::kMillisecond);

// The height reset after an edit: the wrapped lines come from the cache.
void BM_WrappedGridRelayoutWarm(benchmark::State &state)
{
    WrappedGrid grid(plainColumns());
    grid.resize(620, 400);
    for (int c = 0; c < 4; ++c)
        grid.SetColumnWidthOf(c, Widths[c]);
    grid.SetContent(gridCells(), QVector<qint32>(Rows, 0));
    grid.GrowRows();
    for (auto _ : state) {
        grid.SetAllRowHeights(8);
        benchmark::DoNotOptimize(grid.GrowRows());
    }
}
BENCHMARK(BM_WrappedGridRelayoutWarm)->Unit(benchmark::kMillisecond);

// The yardstick: a plain Qt table with word wrap sizing its rows to the same texts.
void BM_QtTableResizeRowsToContents(benchmark::State &state)
{
    QTableWidget table(Rows, 4);
    table.resize(620, 400);
    table.setWordWrap(true);
    for (int c = 0; c < 4; ++c)
        table.setColumnWidth(c, Widths[c] + 2);
    const QVector<QStringList> cells = gridCells();
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < 4; ++c)
            table.setItem(r, c, new QTableWidgetItem(cells.at(r).at(c)));
    }
    // Every row measured, as the wrapped grid measures every row.
    table.verticalHeader()->setResizeContentsPrecision(-1);
    table.horizontalHeader()->setResizeContentsPrecision(-1);
    for (auto _ : state) {
        for (int r = 0; r < Rows; ++r)
            table.setRowHeight(r, 10);
        table.resizeRowsToContents();
        benchmark::DoNotOptimize(table.rowHeight(Rows - 1));
    }
}
BENCHMARK(BM_QtTableResizeRowsToContents)->Unit(benchmark::kMillisecond);

// One tick of the layout timer on the three pages when nothing has changed.
void BM_LayoutTickNothingChanged(benchmark::State &state)
{
    VelmorPageRequirements requirements;
    VelmorPageMenaces menaces;
    VelmorPageTable table;
    requirements.resize(592, 380);
    menaces.resize(592, 380);
    table.resize(592, 380);
    requirements.SetMode(11);
    menaces.SetMode(11);
    table.SetMode(11);
    QVector<RequirementRow> rows;
    for (int r = 0; r < Rows; ++r)
        rows.append({cellText(r, 0), cellText(r, 1), cellText(r, 2), QStringLiteral("?")});
    requirements.SetRows(rows);
    requirements.RequirementStringGrid()->GrowRows();
    vc().GridRefreshPending = false;
    for (auto _ : state) {
        requirements.LayoutPage();
        menaces.LayoutPage();
        table.LayoutPage();
        if (vc().GridRefreshPending) {
            requirements.ResetRequirementRowHeights();
            menaces.RenumberMenaceGroups();
            vc().GridRefreshPending = false;
        }
    }
    if (requirements.RequirementStringGrid()->GrowthPending())
        state.SkipWithError("an idle tick scheduled a re-measure");
}
BENCHMARK(BM_LayoutTickNothingChanged)->Unit(benchmark::kMicrosecond);

// A task as it comes pasted or from a template: words of a few letters, `length` characters in
// one paragraph, or broken by a line break wherever a line has reached 80 characters.
QString planText(int length, bool inLines)
{
    static const QStringList words =
        QStringLiteral(
            "Zapewnić pracownikom środki ochrony indywidualnej słuchu oraz przeprowadzić pomiary "
            "natężenia hałasu na stanowisku, a wyniki omówić z załogą i odnotować w dokumentacji")
            .split(QLatin1Char(' '));
    QString text;
    int lineStart = 0;
    for (int i = 0; text.size() < length; ++i) {
        if (i > 0) {
            if (inLines && text.size() - lineStart >= 80) {
                text += QStringLiteral("\r\n");
                lineStart = int(text.size());
            } else {
                text += QLatin1Char(' ');
            }
        }
        text += words.at(i % words.size());
    }
    return text;
}

// Re-laying out the plan page at its smallest size with one task whose two cells of `columns`
// hold the text: every cell wrapped anew, as after a renumbering.
void planGridRelayout(benchmark::State &state, bool inLines, QPair<int, int> columns)
{
    VelmorPagePlan page;
    page.resize(592, 360);
    page.SetMode(11);
    PlanRow row;
    row.Number = QStringLiteral("1");
    QStringList cells = PlanCells(row);
    const QString text = planText(int(state.range(0)), inLines);
    cells[columns.first] = text;
    cells[columns.second] = text;
    page.SetRows({PlanRowFromCells(cells)});
    PlanGrid *grid = page.PlanStringGrid;
    for (auto _ : state) {
        grid->SetAllRowHeights(PlanRowHeight);
        benchmark::DoNotOptimize(grid->GrowRows());
    }
    state.counters["lines"] = grid->WrappedCell(columns.second, 0).LineCount();
}

// The task and the hazards, the two wide columns.
void BM_PlanGridOneParagraph(benchmark::State &state)
{
    planGridRelayout(state, false, {1, 5});
}
BENCHMARK(BM_PlanGridOneParagraph)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_PlanGridLinesOf80(benchmark::State &state)
{
    planGridRelayout(state, true, {1, 5});
}
BENCHMARK(BM_PlanGridLinesOf80)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The deadline and the persons, the narrow columns: a few characters a line, so thousands of
// lines (goal: three times the text, three times the time).
void BM_PlanGridNarrowColumn(benchmark::State &state)
{
    planGridRelayout(state, false, {2, 6});
}
BENCHMARK(BM_PlanGridNarrowColumn)->Arg(12000)->Arg(36000)->Unit(benchmark::kMillisecond);

} // namespace
