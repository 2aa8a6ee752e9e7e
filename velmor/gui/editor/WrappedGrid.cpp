/*
 * Word-wraps the cells of a row-selected string grid and grows its rows until the cells fit.
 * WrappedGridModel holds the texts and one tag per row. When SetContent reports a change, growth
 * is scheduled, and growRows then measures each cell's wrapped lines through a width function and
 * the WrapCache of its style. JoinedRows decides from the tags or the texts which rows share a
 * cell's block, and CellBlock turns that into pixels for painting. The metrics must be set before
 * any wrapping, which the constructor does, and changing them empties both caches.
 */
#include "WrappedGrid.h"

#include "RiskRules.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

#include <memory>

namespace
{

// Text widths from the font's per-character advances, each measured once. Shaping a whole
// string for every measurement the line breaking makes is about fifteen times slower, and
// the cells are plain text where the sum of the advances is the drawn width up to kerning.
class AdvanceTable
{
public:
    // Every code point below LatinSize is measured once, up front, so ordinary Polish text never
    // reaches the hash.
    explicit AdvanceTable(const QFont &font) : m_metrics(font)
    {
        for (int c = 0; c < LatinSize; ++c)
            m_latin[c] = m_metrics.horizontalAdvance(QChar(c));
    }

    // Sums the advances of the first length characters and rounds once at the end, so fractional
    // advances add up rather than each being rounded; length must not exceed the text's size.
    int width(const QString &text, int length)
    {
        qreal sum = 0;
        const QChar *chars = text.constData();
        for (int i = 0; i < length; ++i)
            sum += advance(chars[i]);
        return qRound(sum);
    }

private:
    static constexpr int LatinSize = 0x180; // Latin-1 and Latin Extended-A: Polish included

    // Characters at or above LatinSize are measured on first use and kept in m_other, so each
    // distinct character is measured once per table.
    qreal advance(QChar c)
    {
        if (c.unicode() < LatinSize)
            return m_latin[c.unicode()];
        auto it = m_other.constFind(c.unicode());
        if (it != m_other.constEnd())
            return *it;
        return *m_other.insert(c.unicode(), m_metrics.horizontalAdvance(c));
    }

    QFontMetricsF m_metrics;
    qreal m_latin[LatinSize];
    QHash<char16_t, qreal> m_other;
};

// The table is held by a shared pointer that the lambda captures, so every copy of the returned
// function shares one table and its cache, which lives as long as any copy does.
TextWidthFunction widthFunction(const QFont &font)
{
    auto table = std::make_shared<AdvanceTable>(font);
    return [table](const QString &text, int length) { return table->width(text, length); };
}

} // namespace

// A new model starts with one blank row of the given width and tag 0; SetContent keeps at least
// one row as well.
WrappedGridModel::WrappedGridModel(int columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(columns)
{
    QStringList blank;
    for (int c = 0; c < columns; ++c)
        blank << QString();
    m_cells.append(blank);
    m_tags.append(0);
}

int WrappedGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cells.size());
}

int WrappedGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant WrappedGridModel::data(const QModelIndex &index, int role) const
{
    // Only the display role carries text; every other role, and any invalid index, gets an empty
    // value.
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    return Cell(index.column(), index.row());
}

bool WrappedGridModel::SetContent(const QVector<QStringList> &cells, const QVector<qint32> &tags)
{
    // Each row is padded with empty strings or trimmed to exactly the model's column count, and an
    // empty input becomes one empty row. Missing tags read as 0 through value().
    QVector<QStringList> rows = cells;
    if (rows.isEmpty())
        rows.append(QStringList());
    for (QStringList &row : rows) {
        while (row.size() < m_columns)
            row.append(QString());
        while (row.size() > m_columns)
            row.removeLast();
    }
    const int oldCount = int(m_cells.size());
    const int newCount = int(rows.size());
    bool changed = false;
    // Only the tail changes size: new rows are appended and surplus rows are dropped from the end,
    // so the rows that stay keep their header sections.
    if (newCount > oldCount) {
        beginInsertRows(QModelIndex(), oldCount, newCount - 1);
        m_cells += rows.mid(oldCount);
        for (int r = oldCount; r < newCount; ++r)
            m_tags.append(tags.value(r));
        endInsertRows();
        changed = true;
    } else if (newCount < oldCount) {
        beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
        m_cells.resize(newCount);
        m_tags.resize(newCount);
        endRemoveRows();
        changed = true;
    }
    int first = -1;
    int last = -1;
    // Rows present in both the old and new content are compared by texts and tag, and the changed
    // ones are reported as one range from the first changed row to the last. Example: 3 old rows,
    // 5 new, only row 1 differs: rows 3 to 4 are inserted, and dataChanged covers row 1 across all
    // columns.
    for (int r = 0; r < qMin(oldCount, newCount); ++r) {
        const qint32 tag = tags.value(r);
        if (m_cells.at(r) != rows.at(r) || m_tags.at(r) != tag) {
            m_cells[r] = rows.at(r);
            m_tags[r] = tag;
            if (first < 0)
                first = r;
            last = r;
        }
    }
    if (first >= 0) {
        emit dataChanged(index(first, 0), index(last, m_columns - 1));
        changed = true;
    }
    return changed;
}

WrappedGrid::WrappedGrid(const QVector<WrappedColumn> &columns, QWidget *parent)
    : GridView(new WrappedGridModel(int(columns.size()), nullptr), DefaultRowHeight, parent),
      m_columns(columns), m_model(static_cast<WrappedGridModel *>(model()))
{
    // Null functions install the font's own metrics, so wrapping works before any caller sets
    // metrics.
    SetTextMetrics(nullptr, nullptr, 0);
    connect(this, &QAbstractItemView::doubleClicked, this, &WrappedGrid::RowDoubleClicked);
}

void WrappedGrid::SetContent(const QVector<QStringList> &cells, const QVector<qint32> &tags)
{
    // The current row is read before the model changes and passed to keepCurrentRow afterwards;
    // growth is scheduled only when the model reports a change.
    const int current = CurrentRow();
    if (m_model->SetContent(cells, tags))
        scheduleGrowth();
    keepCurrentRow(current);
}

void WrappedGrid::SetTextMetrics(TextWidthFunction plain, TextWidthFunction bold, int lineHeight)
{
    // Custom metrics need both functions. If either one is null, both fall back to the font's
    // metrics and the given line height is ignored.
    m_customMetrics = plain && bold;
    if (m_customMetrics) {
        m_plainWidth = std::move(plain);
        m_boldWidth = std::move(bold);
        m_lineHeight = lineHeight;
    } else {
        QFont boldFont = font();
        boldFont.setBold(true);
        m_plainWidth = widthFunction(font());
        m_boldWidth = widthFunction(boldFont);
        m_lineHeight = QFontMetrics(font()).height();
    }
    // The cached wrappings were made with the old widths, so both caches are emptied and the rows
    // are measured again.
    m_plainCache.Clear();
    m_boldCache.Clear();
    scheduleGrowth();
}

int WrappedGrid::LineHeight() const
{
    return m_lineHeight;
}

const WrappedText &WrappedGrid::wrapped(int column, const QString &text)
{
    // Texts wrap to the column width less one margin on each side, never below 0, so a 100-pixel
    // column wraps at 96. Bold columns use their own cache and bold widths, because the same text
    // wraps differently in bold.
    const int width = qMax(0, ColumnWidthOf(column) - 2 * TextMargin);
    if (m_columns.at(column).Bold)
        return m_boldCache.Get(text, width, m_boldWidth);
    return m_plainCache.Get(text, width, m_plainWidth);
}

const WrappedText &WrappedGrid::WrappedCell(int column, int row)
{
    return wrapped(column, Cell(column, row));
}

QPair<int, int> WrappedGrid::JoinedRows(int column, int row) const
{
    const WrappedColumn &columnInfo = m_columns.at(column);
    int first = row;
    int last = row;
    // Neighbours are joined only while they match and stay within the limit counted from the given
    // row. GroupJoin reaches 2 rows each way by tag and TextJoin 9 each way by SameJoinText, so a
    // block spans at most 5 or 19 rows.
    if (columnInfo.JoinRule == WrappedColumn::GroupJoin) {
        const qint32 tag = RowTag(row);
        while (first > 0 && row - first < 2 && RowTag(first - 1) == tag)
            --first;
        while (last < RowCount() - 1 && last - row < 2 && RowTag(last + 1) == tag)
            ++last;
    } else if (columnInfo.JoinRule == WrappedColumn::TextJoin) {
        const QString &text = Cell(column, row);
        while (first > 0 && row - first < 9 && SameJoinText(Cell(column, first - 1), text))
            --first;
        while (last < RowCount() - 1 && last - row < 9 &&
               SameJoinText(Cell(column, last + 1), text))
            ++last;
    }
    return {first, last};
}

QRect WrappedGrid::CellBlock(int column, int row) const
{
    const QPair<int, int> rows = JoinedRows(column, row);
    const int top = rowViewportPosition(rows.first);
    // The block runs from the top of its first row to the bottom of its last.
    const int bottom = rowViewportPosition(rows.second) + RowHeightOf(rows.second);
    return QRect(columnViewportPosition(column), top, ColumnWidthOf(column), bottom - top);
}

bool WrappedGrid::growRows()
{
    const int rows = RowCount();
    // Heights are worked on in a copy, so a row grown for one column is already counted when later
    // columns and later rows measure their blocks.
    QVector<int> heights(rows);
    for (int r = 0; r < rows; ++r)
        heights[r] = RowHeightOf(r);
    const int lineHeight = LineHeight();
    // Rows are visited top down as a paint would visit them; a grown row only enlarges the
    // blocks that contain it, so one pass leaves every cell fitting.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < m_columns.size(); ++c) {
            const WrappedColumn &columnInfo = m_columns.at(c);
            // Columns that never grow, columns of width 0 and empty cells are skipped.
            if (columnInfo.RowGrowth == WrappedColumn::NoGrowth || ColumnWidthOf(c) == 0)
                continue;
            const QString &text = Cell(c, r);
            if (text.isEmpty())
                continue;
            const int needed = wrapped(c, text).LineCount() * lineHeight;
            // A block cell compares its lines with the whole block, grid lines included, and adds
            // only the shortfall to its own row. Example: rows 3 to 5 at 16 pixels with a grid
            // line width of 1 make 50; 4 lines of 13 need 52, so row r grows by 2.
            if (columnInfo.RowGrowth == WrappedColumn::BlockGrowth) {
                const QPair<int, int> joined = JoinedRows(c, r);
                int block = GridLineWidth * (joined.second - joined.first);
                for (int j = joined.first; j <= joined.second; ++j)
                    block += heights.at(j);
                if (needed > block)
                    heights[r] += needed - block;
            } else if (heights.at(r) < needed) {
                heights[r] = needed;
            }
        }
    }
    bool grew = false;
    // Only rows whose height differs are resized, and the result tells the caller whether anything
    // grew.
    for (int r = 0; r < rows; ++r) {
        if (heights.at(r) != RowHeightOf(r)) {
            verticalHeader()->resizeSection(r, sectionOf(heights.at(r)));
            grew = true;
        }
    }
    return grew;
}

void WrappedGrid::paintCell(QPainter &painter, int column, int row, bool selected)
{
    // What the grid paints by itself: the selection colour in the selected row.
    paintCellBackground(painter, column, row, selected);

    const QString &text = Cell(column, row);
    if (text.isEmpty())
        return;
    const WrappedColumn &columnInfo = m_columns.at(column);
    const QPalette &pal = palette();
    // Owned columns keep the background and the window text colour even in the selected row; other
    // columns take the active highlight colours when selected.
    QColor brush = backgroundColour();
    QColor pen = pal.color(QPalette::Text);
    if (columnInfo.Owned) {
        pen = pal.color(QPalette::WindowText);
    } else if (selected) {
        brush = pal.color(QPalette::Active, QPalette::Highlight);
        pen = pal.color(QPalette::Active, QPalette::HighlightedText);
    }
    // Each cell of a joined block fills and draws the whole block, so the block looks the same
    // whichever of its rows is painted.
    const QRect block = CellBlock(column, row);
    painter.fillRect(block, brush);

    const WrappedText &lines = wrapped(column, text);
    const int lineHeight = LineHeight();
    int top = block.top();
    // Vertical centring splits the spare height: a 50-pixel block holding 2 lines of 13 starts 12
    // pixels lower.
    if (columnInfo.CentredV)
        top += (block.height() - lines.LineCount() * lineHeight) / 2;
    QFont font = this->font();
    font.setBold(columnInfo.Bold);
    painter.setFont(font);
    painter.setPen(pen);
    // Each line is drawn at its baseline, one ascent below its top, and horizontal centring uses
    // that line's own measured width.
    const int ascent = QFontMetrics(font).ascent();
    for (int i = 0; i < lines.Lines.size(); ++i) {
        int left = block.left() + TextMargin;
        if (columnInfo.CentredH)
            left += (block.width() - 2 * TextMargin - lines.Widths.at(i)) / 2;
        painter.drawText(left, top + ascent, lines.Lines.at(i));
        top += lineHeight;
    }
}

void WrappedGrid::fontChanged()
{
    // Custom metrics are kept when the font changes; only font-based metrics are measured again.
    if (!m_customMetrics)
        SetTextMetrics(nullptr, nullptr, 0);
}
