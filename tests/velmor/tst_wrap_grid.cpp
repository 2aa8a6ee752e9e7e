/*
 * Checks that WrappedGrid wraps cell texts, grows row heights to fit them, and spans joined cells
 * over several rows. It also checks that cells paint their margins and the selection as expected.
 * Fixture replaces font measuring with a fixed 10 pixels per character and 10 per line, so every
 * wrap and height follows from character counts. A new row starts 16 high and GrowRows only raises
 * heights, so later content never lowers a row. Only SetAllRowHeights lowers a row. The last test
 * uses the grid's real font and reads painted pixels.
 */
#include "WrappedGrid.h"

#include <QApplication>
#include <QImage>
#include <QtTest>

namespace
{

// Ten pixels per character: at 40 pixels, "abcdefghijk" wraps to "abcd", "efgh", "ijk".
int tenPixels(const QString &, int length)
{
    return length * 10;
}

// Requirement-like columns: 0 joined by text and bold, 1 plain, 2 not owned.
QVector<WrappedColumn> columns()
{
    using C = WrappedColumn;
    // Column 2 grows its own cell's row only, unlike the block growth of columns 0 and 1.
    return {
        {C::TextJoin, true, true, true, C::BlockGrowth, true},
        {C::GroupJoin, false, true, true, C::BlockGrowth, true},
        {C::NoJoin, false, false, false, C::CellGrowth, false},
    };
}

struct Fixture {
    WrappedGrid grid{columns()};
    Fixture()
    {
        // With 10 pixels per line, a cell of three lines needs 30.
        grid.SetTextMetrics(tenPixels, tenPixels, 10);
        // Texts wrap to 40 pixels inside the margins.
        for (int c = 0; c < 3; ++c)
            grid.SetColumnWidthOf(c, 40 + 2 * WrappedGrid::TextMargin);
        grid.resize(300, 400);
    }
    // Content comes first, so the growth pass measures the new texts.
    void set(const QVector<QStringList> &cells, const QVector<qint32> &tags = {})
    {
        grid.SetContent(cells, tags);
        grid.GrowRows();
    }
    QVector<int> heights() const
    {
        QVector<int> h;
        for (int r = 0; r < grid.RowCount(); ++r)
            h << grid.RowHeightOf(r);
        return h;
    }
};

} // namespace

class TestWrapGrid : public QObject
{
    Q_OBJECT

private slots:
    void rowGrowsToTallestCell();
    void joinedBlockGrowsFirstRowByShortfall();
    void rowsNeverShrinkUntilReset();
    void joinRules();
    void emptyAndHiddenCellsDoNotGrow();
    void ownedColumnsIgnoreSelection();
    void contentKeepsHeightsOfUnchangedRows();
    void longWordsStayClearOfTheGridLines();
};

void TestWrapGrid::rowGrowsToTallestCell()
{
    Fixture f;
    f.set({{"", "", "abcdefghijk"}, {"", "", "ab"}});
    // Row 0 holds three lines (30 pixels). Row 1's single line needs 10, so it stays at its
    // starting 16.
    QCOMPARE(f.heights(), (QVector<int>{30, 16}));
}

void TestWrapGrid::joinedBlockGrowsFirstRowByShortfall()
{
    Fixture f;
    // Seven lines (70 pixels) over three joined rows of 16 plus two grid lines (52).
    const QString text = "aa bb cc dd ee ff gg";
    f.set({{text, "", ""}, {text.toUpper(), "", ""}, {text, "", ""}});
    // JoinedRows(column, row) gives the first and last row of the block. The upper-case row still
    // joins, so this join ignores case.
    QCOMPARE(f.grid.JoinedRows(0, 1), qMakePair(0, 2));
    // The shortfall is 70 − 52 = 18, and it goes to the first row: 16 + 18 = 34. The block is then
    // 34 + 16 + 16 plus two 2-pixel lines, which is 70.
    QCOMPARE(f.heights(), (QVector<int>{34, 16, 16}));
    QCOMPARE(f.grid.CellBlock(0, 2), f.grid.CellBlock(0, 0));
    QCOMPARE(f.grid.CellBlock(0, 0).height(), 70);
    // GrowRows returns whether it changed any height.
    QVERIFY(!f.grid.GrowRows()); // everything fits: a second pass changes nothing
}

void TestWrapGrid::rowsNeverShrinkUntilReset()
{
    Fixture f;
    f.set({{"", "", "abcdefghijk"}, {"", "", "x"}});
    QCOMPARE(f.grid.RowHeightOf(0), 30);
    // At this width "abcdefghijk" fits on one line, but row 0 keeps its 30.
    f.grid.SetColumnWidthOf(2, 204);
    f.grid.GrowRows();
    QCOMPARE(f.grid.RowHeightOf(0), 30);
    f.grid.SetAllRowHeights(8);
    QCOMPARE(f.grid.RowHeightOf(0), 8);
    f.grid.GrowRows();
    // After the reset to 8, growth raises each one-line row only to 10, not to the starting 16.
    QCOMPARE(f.heights(), (QVector<int>{10, 10}));
}

void TestWrapGrid::joinRules()
{
    Fixture f;
    QVector<QStringList> cells;
    for (int r = 0; r < 12; ++r)
        cells << QStringList{"same", "", ""};
    cells << QStringList{"ąb", "", ""} << QStringList{"Ąb", "", ""};
    f.set(cells);
    // Twelve equal rows still form blocks of at most ten rows, and the window depends on the row
    // asked: row 0 gives 0–9, row 11 gives 2–11.
    QCOMPARE(f.grid.JoinedRows(0, 0), qMakePair(0, 9));
    QCOMPARE(f.grid.JoinedRows(0, 11), qMakePair(2, 11));
    QCOMPARE(f.grid.JoinedRows(0, 12), qMakePair(12, 12)); // Polish letters keep their case
    // Column 2 never joins.
    QCOMPARE(f.grid.JoinedRows(2, 0), qMakePair(0, 0));

    // Group joining looks at most two rows each way.
    f.set({{"", "a", ""}, {"", "a", ""}, {"", "a", ""}, {"", "b", ""}, {"", "b", ""}},
          {0, 0, 0, 1, 1});
    // Rows 0–2 share "a" and rows 3–4 share "b", so each group forms its own block.
    QCOMPARE(f.grid.JoinedRows(1, 1), qMakePair(0, 2));
    QCOMPARE(f.grid.JoinedRows(1, 4), qMakePair(3, 4));
}

void TestWrapGrid::emptyAndHiddenCellsDoNotGrow()
{
    Fixture f;
    f.set({{"", "", ""}});
    // An empty cell wraps to one empty line and does not grow its row.
    QCOMPARE(f.grid.RowHeightOf(0), 16);
    QCOMPARE(f.grid.WrappedCell(0, 0).LineCount(), 1);
    // A column of zero width does not grow its row, however long its text.
    f.grid.SetColumnWidthOf(2, 0);
    f.set({{"", "", "abcdefghijklmnop"}});
    QCOMPARE(f.grid.RowHeightOf(0), 16);
}

void TestWrapGrid::ownedColumnsIgnoreSelection()
{
    for (bool viewOnly : {false, true}) {
        Fixture f;
        f.grid.SetViewOnly(viewOnly);
        f.set({{"a", "a", "a"}, {"b", "b", "b"}}, {0, 1});
        f.grid.SetCurrentRow(0);
        f.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
        const QImage image = f.grid.viewport()->grab().toImage();
        const QPalette pal = f.grid.palette();
        // A view-only grid paints cells in the Button colour, an editable one in Base.
        const QColor page = pal.color(viewOnly ? QPalette::Button : QPalette::Base);
        const QColor highlight = pal.color(QPalette::Active, QPalette::Highlight);
        auto pixel = [&](int column, int row) {
            const QRect block = f.grid.CellBlock(column, row);
            // Sampled one pixel inside the bottom-right corner of the block, clear of the grid
            // lines.
            return QColor(image.pixel(block.right() - 1, block.bottom() - 1));
        };
        QCOMPARE(pixel(0, 0), page);      // owned, selected row
        QCOMPARE(pixel(2, 0), highlight); // not owned, selected row
        QCOMPARE(pixel(2, 1), page);      // not owned, other row
    }
}

void TestWrapGrid::contentKeepsHeightsOfUnchangedRows()
{
    Fixture f;
    f.set({{"", "", "abcdefghijk"}});
    QCOMPARE(f.grid.RowHeightOf(0), 30);
    // Adding a row keeps row 0 at 30. Row 0 also stays at 30 when its text shrinks to "x", since
    // growth never lowers a height.
    f.set({{"", "", "abcdefghijk"}, {"", "", "x"}});
    QCOMPARE(f.heights(), (QVector<int>{30, 16}));
    f.set({{"", "", "x"}});
    QCOMPARE(f.heights(), (QVector<int>{30}));
}

void TestWrapGrid::longWordsStayClearOfTheGridLines()
{
    // Drawn in the grid's own font: a hyphenated word, a word without a break and a plain one,
    // in narrow columns, centred and left-aligned.
    WrappedGrid grid(columns());
    for (int c = 0; c < 3; ++c)
        grid.SetColumnWidthOf(c, 100);
    const QString hyphenated = QStringLiteral("mięśniowo-szkieletowego");
    const QString ws(40, QLatin1Char('W'));
    grid.SetContent({{hyphenated, ws, hyphenated}, {"", "", ws}}, {0, 1});
    grid.resize(400, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Without SetTextMetrics the grid measures with its own font. The hyphenated word must break
    // after its hyphen.
    QVERIFY(grid.WrappedCell(0, 0).LineCount() >= 2);
    QCOMPARE(grid.WrappedCell(0, 0).Lines.value(0), QStringLiteral("mięśniowo-"));
    const QImage image = grid.viewport()->grab().toImage();
    const QColor page = grid.palette().color(QPalette::Base);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            const WrappedText &lines = grid.WrappedCell(column, row);
            for (int width : lines.Widths)
                QVERIFY(width <= 100 - 2 * WrappedGrid::TextMargin);
            // Nothing but the cell's own colour in the margins at either side; the column that
            // is not owned shows the selection.
            const QColor cell = column == 2 && row == grid.CurrentRow()
                                    ? grid.palette().color(QPalette::Active, QPalette::Highlight)
                                    : page;
            const QRect block = grid.CellBlock(column, row);
            // Any glyph that reaches into the TextMargin strips on either side changes a pixel's
            // colour there and fails the check.
            for (int y = block.top(); y <= block.bottom(); ++y) {
                for (int m = 0; m < WrappedGrid::TextMargin; ++m) {
                    QCOMPARE(QColor(image.pixel(block.left() + m, y)), cell);
                    QCOMPARE(QColor(image.pixel(block.right() - m, y)), cell);
                }
            }
        }
    }
}

QTEST_MAIN(TestWrapGrid)
#include "tst_wrap_grid.moc"
