/*
 * Provides the shared base for the page grids: a table view with whole-row single selection, fixed
 * column widths and fixed row sections, painted by hand instead of by the item delegates. Each
 * column width and row height excludes the grid line after it, so a header section is always that
 * size plus the line width. Changes to widths or heights call scheduleGrowth, which marks growth
 * pending and queues one deferred call, so the subclass's growRows runs once, either from that
 * call, from the next paint or from a direct GrowRows. Painting fills the background, then lets
 * the subclass paint each visible cell, usually starting with paintCellBackground.
 */
#include "GridView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

GridView::GridView(QAbstractItemModel *model, int initialSize, QWidget *parent, int lineWidth)
    : QTableView(parent), m_lineWidth(lineWidth), m_widths(model->columnCount(), initialSize)
{
    // The view becomes the model's parent, so the model is deleted with the grid.
    model->setParent(this);
    setModel(model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum of 1 lets sections be smaller than the header's default minimum, so small widths
    // and heights are kept as given.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With `initialSize` 18 and the default line width of 2, every row section starts at 20
    // pixels.
    verticalHeader()->setDefaultSectionSize(sectionOf(initialSize));
    for (int c = 0; c < m_widths.size(); ++c)
        horizontalHeader()->resizeSection(c, sectionOf(m_widths.at(c)));
    SetCurrentRow(0);
    connect(this, &QAbstractItemView::clicked, this, &GridView::RowChosen);
}

void GridView::keepCurrentRow(int previous)
{
    // Moves only when the current row was lost or now lies past the end; with `previous` 5 and
    // three rows left, row 2 becomes current.
    if (!currentIndex().isValid() || previous >= RowCount())
        SetCurrentRow(qMin(previous, RowCount() - 1));
}

int GridView::CurrentRow() const
{
    const QModelIndex index = currentIndex();
    // Reports row 0 when nothing is current, so callers always get a usable row number.
    return index.isValid() ? index.row() : 0;
}

void GridView::SetCurrentRow(int row)
{
    // Clamps to the rows there are; on an empty model the row stays 0 and the index is invalid.
    row = qBound(0, row, RowCount() - 1);
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
}

void GridView::SetColumnWidthOf(int column, int width)
{
    // Negative widths count as 0, that is, as a hidden column. A hidden column keeps its old
    // section size.
    width = qMax(0, width);
    if (m_widths.at(column) == width)
        return;
    m_widths[column] = width;
    // A column of width 0 is not drawn at all, so it never makes a row grow.
    setColumnHidden(column, width == 0);
    if (width > 0)
        horizontalHeader()->resizeSection(column, sectionOf(width));
    scheduleGrowth();
}

int GridView::RowHeightOf(int row) const
{
    // Converts the header section back to the cell height, excluding the grid line.
    return verticalHeader()->sectionSize(row) - m_lineWidth;
}

void GridView::SetAllRowHeights(int height)
{
    const int section = sectionOf(height);
    QHeaderView *header = verticalHeader();
    for (int r = 0; r < RowCount(); ++r) {
        // Only sections that differ are resized, so an unchanged grid causes no header relayout.
        if (header->sectionSize(r) != section)
            header->resizeSection(r, section);
    }
    // Rows that were shrunk can grow back to fit their cells on the next pass.
    scheduleGrowth();
}

void GridView::SetViewOnly(bool viewOnly)
{
    if (m_viewOnly == viewOnly)
        return;
    m_viewOnly = viewOnly;
    viewport()->update();
}

bool GridView::GrowRows()
{
    // Clearing the flag first means a paint or a queued call that comes after a direct call does
    // not grow again.
    m_growPending = false;
    return growRows();
}

void GridView::scheduleGrowth()
{
    m_growPending = true;
    viewport()->update();
    // Many changes within one event-loop turn queue only one call; the pending flag lets that call
    // do nothing when a paint or a direct call has already grown the rows.
    if (m_growQueued)
        return;
    m_growQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_growQueued = false;
            if (m_growPending)
                GrowRows();
        },
        Qt::QueuedConnection);
}

QColor GridView::backgroundColour() const
{
    return palette().color(m_viewOnly ? QPalette::Button : QPalette::Base);
}

QRect GridView::paintCellBackground(QPainter &painter, int column, int row, bool selected)
{
    const QColor lineColour(192, 192, 192);
    const int x = columnViewportPosition(column);
    const int y = rowViewportPosition(row);
    const int width = m_widths.at(column);
    const int height = RowHeightOf(row);
    painter.fillRect(QRect(x + width, y, m_lineWidth, height + m_lineWidth), lineColour);
    painter.fillRect(QRect(x, y + height, width, m_lineWidth), lineColour);
    const QRect cell(x, y, width, height);
    painter.fillRect(cell, selected ? palette().color(QPalette::Active, QPalette::Highlight)
                                    : backgroundColour());
    return cell;
}

void GridView::paintEvent(QPaintEvent *event)
{
    // Grows before painting, so cells are drawn at their new heights and never with the old sizes.
    if (m_growPending)
        GrowRows();
    QPainter painter(viewport());
    painter.fillRect(event->rect(), backgroundColour());
    const int rows = RowCount();
    int first = rowAt(event->rect().top());
    int last = rowAt(event->rect().bottom());
    if (first < 0)
        first = 0;
    // rowAt gives -1 below the last row; painting then runs to the last row.
    if (last < 0)
        last = rows - 1;
    const QItemSelectionModel *selection = selectionModel();
    for (int r = first; r <= last && r < rows; ++r) {
        const bool selected = selection->isRowSelected(r, QModelIndex());
        for (int c = 0; c < m_widths.size(); ++c) {
            // Zero-width columns are hidden and get neither a cell nor grid lines.
            if (m_widths.at(c) > 0)
                paintCell(painter, c, r, selected);
        }
    }
}

void GridView::keyReleaseEvent(QKeyEvent *event)
{
    QTableView::keyReleaseEvent(event);
    // Emitted after every key, including keys that do not move the selection.
    emit RowChosen();
}

void GridView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fontChanged();
}
