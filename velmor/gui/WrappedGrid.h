#pragma once

#include "TextWrap.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <QVector>

// How one column of a word-wrapped grid lays out its cells.
struct WrappedColumn {
    enum Join {
        NoJoin,    // every cell is its own block
        GroupJoin, // joined with the neighbouring rows of the same row tag (hazard group)
        TextJoin,  // joined with up to 9 rows each way holding the same text (ASCII case ignored)
    };
    enum Growth {
        NoGrowth,    // the row never grows for this column
        CellGrowth,  // the row becomes as tall as the cell's lines if it is lower
        BlockGrowth, // the row grows by what the joined block lacks
    };
    Join JoinRule = NoJoin;
    bool Bold = false;
    bool CentredH = false;
    bool CentredV = false; // else the lines start at the top of the block
    Growth RowGrowth = CellGrowth;
    bool Owned = false; // painted in the page's colour, never in the selection colours
};

// The cells of a grid: rows of texts and one integer tag per row (the hazard group number).
class WrappedGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    WrappedGridModel(int columns, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const QString &Cell(int column, int row) const { return m_cells.at(row).at(column); }
    qint32 Tag(int row) const { return m_tags.at(row); }
    // Replaces the content; rows are added or removed at the end and only changed rows are
    // reported, so that the rows that stay keep their heights. At least one row remains.
    // Returns true when anything changed.
    bool SetContent(const QVector<QStringList> &cells, const QVector<qint32> &tags);

private:
    int m_columns;
    QVector<QStringList> m_cells;
    QVector<qint32> m_tags;
};

// A string grid whose cells are word-wrapped to the column width, whose rows grow until their
// tallest cell fits (they never shrink by themselves), and whose joined columns draw a run of
// rows as one block. Selection is by whole rows; cells are not edited in place.
//
// Sizes follow the old grid's convention: a column width and a row height exclude the 2-pixel
// grid line that follows each cell.
class WrappedGrid : public QTableView
{
    Q_OBJECT
public:
    static constexpr int GridLineWidth = 2;
    static constexpr int DefaultRowHeight = 16;

    explicit WrappedGrid(const QVector<WrappedColumn> &columns, QWidget *parent = nullptr);

    int RowCount() const { return m_model->rowCount(); }
    int ColumnCount() const { return m_model->columnCount(); }
    const QString &Cell(int column, int row) const { return m_model->Cell(column, row); }
    qint32 RowTag(int row) const { return m_model->Tag(row); }
    void SetContent(const QVector<QStringList> &cells, const QVector<qint32> &tags);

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

    // Lets every row grow until its cells fit, as painting would. Runs by itself before the
    // next paint after a change; callable directly. Returns true when a row grew.
    bool GrowRows();
    bool GrowthPending() const { return m_growPending; }

    // Replaces the font measurement (tests use fixed-width metrics). Null functions restore
    // the font's own metrics.
    void SetTextMetrics(TextWidthFunction plain, TextWidthFunction bold, int lineHeight);
    int LineHeight() const;

    // The lines of a cell as drawn, and the block (in viewport pixels) that it is drawn in.
    const WrappedText &WrappedCell(int column, int row);
    QRect CellBlock(int column, int row) const;
    // The rows [first, last] that the cell's block spans.
    QPair<int, int> JoinedRows(int column, int row) const;

signals:
    // The user chose a row: a click, or any key released in the grid.
    void RowChosen();
    void RowDoubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void scheduleGrowth();
    void paintCell(QPainter &painter, int column, int row, bool selected);
    const WrappedText &wrapped(int column, const QString &text);
    int sectionOf(int height) const { return height + GridLineWidth; }

    QVector<WrappedColumn> m_columns;
    WrappedGridModel *m_model;
    QVector<int> m_widths;
    bool m_viewOnly = false;
    bool m_growPending = false;
    bool m_growQueued = false;
    WrapCache m_plainCache;
    WrapCache m_boldCache;
    TextWidthFunction m_plainWidth;
    TextWidthFunction m_boldWidth;
    int m_lineHeight = 0;
    bool m_customMetrics = false;
};
