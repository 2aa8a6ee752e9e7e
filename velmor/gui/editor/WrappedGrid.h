#pragma once

#include "GridView.h"
#include "TextWrap.h"

#include <QAbstractTableModel>
#include <QStringList>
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
class WrappedGrid : public GridView
{
    Q_OBJECT
public:
    static constexpr int DefaultRowHeight = 16;
    // Room kept clear at each side of a cell's text, so that no glyph touches the grid lines:
    // texts wrap to the column width less twice this.
    static constexpr int TextMargin = 2;

    explicit WrappedGrid(const QVector<WrappedColumn> &columns, QWidget *parent = nullptr);

    int ColumnCount() const { return m_model->columnCount(); }
    const QString &Cell(int column, int row) const { return m_model->Cell(column, row); }
    qint32 RowTag(int row) const { return m_model->Tag(row); }
    void SetContent(const QVector<QStringList> &cells, const QVector<qint32> &tags);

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
    void RowDoubleClicked();

protected:
    bool growRows() override;
    void paintCell(QPainter &painter, int column, int row, bool selected) override;
    void fontChanged() override;

private:
    const WrappedText &wrapped(int column, const QString &text);

    QVector<WrappedColumn> m_columns;
    WrappedGridModel *m_model;
    WrapCache m_plainCache;
    WrapCache m_boldCache;
    TextWidthFunction m_plainWidth;
    TextWidthFunction m_boldWidth;
    int m_lineHeight = 0;
    bool m_customMetrics = false;
};
