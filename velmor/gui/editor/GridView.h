#pragma once

#include <QTableView>
#include <QVector>

class QPainter;

// What the page grids share: whole-row selection, fixed column widths and row heights that
// only grow (after a change the rows grow on the next paint, or when GrowRows is called),
// the plain background and the grid lines. The subclasses wrap, align and paint the cell
// texts in their own way.
//
// Sizes follow the old grid's convention: a column width and a row height exclude the grid
// line that follows each cell (2 pixels unless the grid says otherwise).
class GridView : public QTableView
{
    Q_OBJECT
public:
    static constexpr int GridLineWidth = 2;

    int RowCount() const { return model()->rowCount(); }

    int CurrentRow() const;
    void SetCurrentRow(int row);

    int ColumnWidthOf(int column) const { return m_widths.at(column); }
    // Sets a column width; nothing happens when it is unchanged.
    void SetColumnWidthOf(int column, int width);
    int RowHeightOf(int row) const;
    // Sets every row back to a height; the next growth pass lets them grow again.
    void SetAllRowHeights(int height);

    // View-only grids are painted in button face, editable ones in the window colour.
    void SetViewOnly(bool viewOnly);
    bool ViewOnly() const { return m_viewOnly; }

    // Lets every row grow until its cells fit, as the next paint would. Runs by itself before
    // the next paint after a change; callable directly. Returns true when a row grew.
    bool GrowRows();
    bool GrowthPending() const { return m_growPending; }

signals:
    // The user chose a row: a click, or any key released in the grid.
    void RowChosen();

protected:
    // Takes over `model`. Every column starts `initialSize` wide and every row as high.
    GridView(QAbstractItemModel *model, int initialSize, QWidget *parent,
             int lineWidth = GridLineWidth);

    // After the content changed: keeps the current row where it was, within the rows left.
    void keepCurrentRow(int previous);
    void scheduleGrowth();
    int sectionOf(int height) const { return height + m_lineWidth; }
    int LineWidth() const { return m_lineWidth; }
    QColor backgroundColour() const;
    // Paints a cell's grid lines and its background (the selection colour in the selected
    // row); returns the cell's rectangle in viewport pixels.
    QRect paintCellBackground(QPainter &painter, int column, int row, bool selected);

    virtual bool growRows() = 0;
    virtual void paintCell(QPainter &painter, int column, int row, bool selected) = 0;
    // The widget's font changed.
    virtual void fontChanged() = 0;

    void paintEvent(QPaintEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int m_lineWidth;
    QVector<int> m_widths;
    bool m_viewOnly = false;
    bool m_growPending = false;
    bool m_growQueued = false;
};
