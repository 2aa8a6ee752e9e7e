// The tables of a rich-text sheet: row and cell definitions, the cells and rows as the text ends
// them, and the tables they make in the document.

#include "RtfParser.h"

#include <QTextTable>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace RtfParsing
{

// Row and cell definitions, and the borders they draw. Borders of paragraphs, characters,
// pages and whole rows are no cell's: their words are not taken for the cell's.
void Parser::handleTableWord(const char *w, int param)
{
    const auto is = [w](const char *name) { return std::strcmp(w, name) == 0; };
    const int twips = qBound(-MaxTwips, param, MaxTwips);
    if (is("trowd")) {
        rowDef = RowDef();
        cellDef = CellDef();
        borderSide = -1;
    } else if (is("trgaph")) {
        rowDef.gap = qBound(0, param, MaxTwips);
    } else if (is("trleft")) {
        rowDef.left = twips;
    } else if (is("trql")) {
        rowDef.align = Align::Left;
    } else if (is("trqc")) {
        rowDef.align = Align::Center;
    } else if (is("trqr")) {
        rowDef.align = Align::Right;
    } else if (startsWith(w, "trpadd")) {
        // \trpaddl108 gives the space, \trpaddfl3 its unit (twips); unit 0 takes it back.
        static const char sides[] = {'t', 'l', 'b', 'r'};
        const char *rest = w + 6;
        const bool unit = rest[0] == 'f';
        if (unit)
            ++rest;
        for (int side = 0; side < 4; ++side) {
            if (rest[0] != sides[side] || rest[1] != '\0')
                continue;
            if (!unit)
                rowDef.padding[side] = qBound(0, param, MaxTwips);
            else if (param == 0)
                rowDef.padding[side] = -1;
        }
    } else if (is("cellx")) {
        if (rowDef.cells.size() < std::size_t(RtfReader::MaxColumns)) {
            // The widest row may stand at the largest indent.
            const int farthest = RtfReader::MaxRowTwips + MaxTwips;
            cellDef.right = qBound(-farthest, param, farthest);
            rowDef.cells.push_back(cellDef);
        }
        cellDef = CellDef();
        borderSide = -1;
    } else if (is("clcbpat")) {
        cellDef.background = param;
    } else if (is("clvmgf")) {
        cellDef.vmerge = VMerge::First;
    } else if (is("clvmrg")) {
        cellDef.vmerge = VMerge::Continue;
    } else if (is("clmrg")) {
        cellDef.mergeLeft = true;
    } else if (is("clvertalt")) {
        cellDef.valign = Qt::AlignTop;
    } else if (is("clvertalc")) {
        cellDef.valign = Qt::AlignVCenter;
    } else if (is("clvertalb")) {
        cellDef.valign = Qt::AlignBottom;
    } else if (is("clbrdrt")) {
        borderSide = Top;
    } else if (is("clbrdrl")) {
        borderSide = Left;
    } else if (is("clbrdrb")) {
        borderSide = Bottom;
    } else if (is("clbrdrr")) {
        borderSide = Right;
    } else if (startsWith(w, "brdr") && w[4] != '\0' && !is("brdrt") && !is("brdrb") &&
               !is("brdrl") && !is("brdrr") && !is("brdrbtw") && !is("brdrbar")) {
        if (borderSide < 0)
            return;
        Border &border = cellDef.borders[borderSide];
        if (is("brdrw"))
            border.width = qBound(0, param, MaxBorderTwips);
        else if (is("brdrcf"))
            border.color = param;
        else if (is("brdrnone") || is("brdrnil") || is("brdrtbl"))
            border.on = false;
        else if (!is("brdrsp") && !is("brdrart"))
            border.on = true; // a line of any style
    } else if (startsWith(w, "brdr") || startsWith(w, "trbrdr") || startsWith(w, "cl") ||
               is("box") || is("chbrdr") || startsWith(w, "pgbrdr")) {
        // A border of something else, or a cell property we do not show.
        borderSide = -1;
    }
}

void Parser::endCell()
{
    const std::size_t closed = paras.size() - 1;
    if (!endParagraph(true))
        return;
    if (cellEnds.empty())
        rowFirst = cellFirst;
    if (cellEnds.size() < std::size_t(RtfReader::MaxColumns))
        cellEnds.push_back(closed + 1);
    else
        cellEnds.back() = closed + 1; // the row has no more cells: the text joins the last
    cellFirst = closed + 1;
}

void Parser::endRow()
{
    // Text after the last \cell is one more cell.
    if (!paras.back().runs.empty() || cellFirst + 1 < paras.size())
        endCell();
    closeRow();
}

// The row just read becomes a row of the table before it, when it follows that table at once
// and is as wide as it, or of a table of its own. A row that the limits leave out stays its
// paragraphs.
void Parser::closeRow()
{
    std::vector<std::size_t> ends;
    ends.swap(cellEnds);
    if (ends.empty() || full)
        return;
    const std::size_t first = rowFirst;
    NewRow row = cellsOfRow(first, ends);
    const bool joins = joinsTableAbove(first, row);
    const std::vector<std::size_t> continues =
        joins ? continuedCells(row) : std::vector<std::size_t>(row.cells.size(), std::size_t(-1));
    if (rowWithinLimits(first, row, joins, continues))
        addRow(first, ends.back(), row, joins, continues);
}

// Its cells, at least as many as the row defines, each as wide as the file makes it; a cell
// that \clmrg merges into the one before widens that one, up to the widest a cell may be.
NewRow Parser::cellsOfRow(std::size_t first, const std::vector<std::size_t> &ends) const
{
    const std::size_t end = ends.back();
    const std::size_t count = std::max(ends.size(), rowDef.cells.size());
    NewRow row;
    row.cells.resize(count);
    row.mergedInto.assign(count, -1);
    std::vector<int> widths(count, 0);
    int fileEdge = 0;
    int live = -1;
    for (std::size_t k = 0; k < count; ++k) {
        TableCell &cell = row.cells[k];
        if (k < rowDef.cells.size())
            cell.def = rowDef.cells[k];
        const int wanted =
            k < rowDef.cells.size() ? cell.def.right - rowDef.left : fileEdge + DefaultCellTwips;
        const int width = qBound(MinCellTwips, wanted - fileEdge, MaxTwips);
        fileEdge += width;
        cell.first = k < ends.size() ? (k == 0 ? first : ends[k - 1]) : end;
        cell.end = k < ends.size() ? ends[k] : end;
        if (cell.def.mergeLeft && live >= 0) {
            row.mergedInto[k] = live;
            widths[std::size_t(live)] = qMin(widths[std::size_t(live)] + width, MaxTwips);
        } else {
            live = int(k);
            widths[k] = width;
        }
    }
    // Edges from the row's left edge.
    int edge = 0;
    for (std::size_t k = 0; k < count; ++k) {
        row.cells[k].left = edge;
        if (row.mergedInto[k] < 0) {
            edge += widths[k];
            row.bounds.push_back(edge);
        }
        row.cells[k].right = edge;
    }
    row.width = edge;
    return row;
}

// True when the row goes on the table that ends where it starts, as wide as it and with no more
// columns between them than a table may have; the row then takes the table's column edges.
bool Parser::joinsTableAbove(std::size_t first, NewRow &row) const
{
    if (tables.empty() || tables.back().endPara != first ||
        tables.back().bounds.back() != row.width)
        return false;
    std::vector<int> joined;
    const std::vector<int> &above = tables.back().bounds;
    std::set_union(above.begin(), above.end(), row.bounds.begin(), row.bounds.end(),
                   std::back_inserter(joined));
    if (joined.size() > std::size_t(RtfReader::MaxColumns))
        return false;
    row.bounds.swap(joined);
    return true;
}

// \clvmrg: the cell goes on from the one above it with the same edges; the index of that cell,
// or -1.
std::vector<std::size_t> Parser::continuedCells(const NewRow &row) const
{
    std::vector<std::size_t> continues(row.cells.size(), std::size_t(-1));
    const TableRow &above = rows.back();
    for (std::size_t k = 0; k < row.cells.size(); ++k) {
        if (row.mergedInto[k] >= 0 || row.cells[k].def.vmerge != VMerge::Continue)
            continue;
        for (std::size_t j = above.firstCell; j < above.endCell; ++j) {
            const TableCell &a = cells[j];
            const bool position = a.into < 0 || !a.def.mergeLeft;
            if (position && a.def.vmerge != VMerge::None && a.left == row.cells[k].left &&
                a.right == row.cells[k].right) {
                continues[k] = j;
                break;
            }
        }
    }
    return continues;
}

// Counts the row's cells and the paragraphs a save will add for it against the limits; false,
// with the rest of the document left out, when they are passed.
bool Parser::rowWithinLimits(std::size_t first, const NewRow &row, bool joins,
                             const std::vector<std::size_t> &continues)
{
    const qint64 tableRows = joins ? qint64(tables.back().endRow - tables.back().firstRow) : 0;
    const qint64 grid = (tableRows + 1) * qint64(row.bounds.size()) -
                        (joins ? tableRows * qint64(tables.back().bounds.size()) : 0);
    qint64 extra = 0;
    if (!joins && (first == 0 || paras[first - 1].table >= 0))
        ++extra; // the document's paragraph before a table that opens it, or between two
    for (std::size_t k = 0; k < row.cells.size(); ++k) {
        const TableCell &cell = row.cells[k];
        const bool blank = cell.end - cell.first == 1 && paras[cell.first].runs.empty();
        if (continues[k] != std::size_t(-1)) {
            if (!blank)
                ++extra; // the place it covers, besides what it brings to the cell above
        } else if (row.mergedInto[k] < 0 && cell.first == cell.end) {
            ++extra; // a cell the row defines without text
        }
    }
    if (gridCells + grid > maxTableCells) {
        note(QStringLiteral("too many table cells"));
        full = true;
        return false;
    }
    if (qint64(paras.size()) + tableExtra + extra > qint64(maxParagraphs)) {
        note(QStringLiteral("too many paragraphs"));
        full = true;
        return false;
    }
    gridCells += grid;
    tableExtra += extra;
    return true;
}

void Parser::addRow(std::size_t first, std::size_t end, NewRow &row, bool joins,
                    const std::vector<std::size_t> &continues)
{
    if (!joins) {
        tables.emplace_back();
        tables.back().firstRow = rows.size();
    }
    Table &table = tables.back();
    table.bounds = std::move(row.bounds);
    table.endRow = rows.size() + 1;
    table.endPara = end;
    TableRow tableRow;
    tableRow.def = rowDef;
    tableRow.def.cells.clear();
    tableRow.firstCell = cells.size();
    tableRow.endCell = cells.size() + row.cells.size();
    for (std::size_t k = 0; k < row.cells.size(); ++k) {
        TableCell &cell = row.cells[k];
        if (row.mergedInto[k] >= 0) {
            cell.into = int(tableRow.firstCell) + row.mergedInto[k];
        } else if (continues[k] != std::size_t(-1)) {
            cell.into = int(continues[k]);
            std::size_t root = continues[k];
            while (cells[root].into >= 0)
                root = std::size_t(cells[root].into);
            ++cells[root].rowSpan;
        }
        cells.push_back(cell);
    }
    rows.push_back(std::move(tableRow));
    for (std::size_t i = first; i < end; ++i)
        paras[i].table = int(tables.size()) - 1;
}

QTextTableFormat Parser::tableFormat(const Table &table) const
{
    const RowDef &head = rows[table.firstRow].def;
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(true); // the cells draw their own borders
    format.setCellSpacing(0);
    format.setCellPadding(0);
    // A thirty-second of an inch below the table keeps the next paragraph's tallest letters (the
    // accents over capitals reach the top of their line) clear of its bottom border. The file
    // does not keep it: every table read gets it, on screen and on paper alike.
    format.setBottomMargin(3);
    QList<QTextLength> widths;
    int previous = 0;
    for (const int bound : table.bounds) {
        widths.append(QTextLength(QTextLength::FixedLength, (bound - previous) / TwipsPerPixel));
        previous = bound;
    }
    format.setColumnWidthConstraints(widths);
    if (head.align == Align::Center)
        format.setAlignment(Qt::AlignHCenter);
    else if (head.align == Align::Right)
        format.setAlignment(Qt::AlignRight);
    if (head.left > 0)
        format.setLeftMargin(head.left / TwipsPerPixel);
    return format;
}

QTextTableCellFormat Parser::cellFormat(const TableRow &row, const TableCell &cell) const
{
    const auto padding = [&row](Side side, int fallback) {
        return (row.def.padding[side] >= 0 ? row.def.padding[side] : fallback) / TwipsPerPixel;
    };
    QTextTableCellFormat f;
    f.setTopPadding(padding(Top, 0));
    f.setBottomPadding(padding(Bottom, 0));
    f.setLeftPadding(padding(Left, row.def.gap));
    f.setRightPadding(padding(Right, row.def.gap));
    if (const QColor background = color(cell.def.background); background.isValid())
        f.setBackground(background);
    if (cell.def.valign != Qt::AlignTop)
        f.setVerticalAlignment(cell.def.valign == Qt::AlignVCenter ? QTextCharFormat::AlignMiddle
                                                                   : QTextCharFormat::AlignBottom);
    for (int side = Top; side <= Right; ++side) {
        const Border &border = cell.def.borders[side];
        if (!border.on)
            continue;
        const qreal width = (border.width > 0 ? border.width : DefaultBorderTwips) / TwipsPerPixel;
        const QColor shade = color(border.color);
        const QBrush brush(shade.isValid() ? shade : QColor(Qt::black));
        switch (side) {
        case Top:
            f.setTopBorder(width);
            f.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setTopBorderBrush(brush);
            break;
        case Left:
            f.setLeftBorder(width);
            f.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setLeftBorderBrush(brush);
            break;
        case Bottom:
            f.setBottomBorder(width);
            f.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setBottomBorderBrush(brush);
            break;
        default:
            f.setRightBorder(width);
            f.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setRightBorderBrush(brush);
            break;
        }
    }
    return f;
}

void Parser::insertTable(QTextCursor &cursor, const Table &table,
                         const std::vector<QString> &names) const
{
    const int rowCount = int(table.endRow - table.firstRow);
    QTextTable *qtable = cursor.insertTable(rowCount, int(table.bounds.size()), tableFormat(table));

    const auto column = [&table](int edge) {
        return edge == 0 ? 0
                         : int(std::lower_bound(table.bounds.begin(), table.bounds.end(), edge) -
                               table.bounds.begin()) +
                               1;
    };
    const std::size_t firstCell = rows[table.firstRow].firstCell;
    const std::size_t endCell = rows[table.endRow - 1].endCell;
    // What each cell holds: its own paragraphs, then those of the cells merged into it.
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> content(endCell - firstCell);
    for (std::size_t i = firstCell; i < endCell; ++i) {
        const TableCell &cell = cells[i];
        std::size_t root = i;
        while (cells[root].into >= 0)
            root = std::size_t(cells[root].into);
        const bool blank = cell.end - cell.first == 1 && paras[cell.first].runs.empty();
        if (cell.first < cell.end && (root == i || !blank))
            content[root - firstCell].emplace_back(cell.first, cell.end);
    }

    for (int r = 0; r < rowCount; ++r) {
        const TableRow &row = rows[table.firstRow + std::size_t(r)];
        for (std::size_t i = row.firstCell; i < row.endCell; ++i) {
            const TableCell &cell = cells[i];
            if (cell.into >= 0)
                continue;
            const int from = column(cell.left);
            const int span = column(cell.right) - from;
            if (cell.rowSpan > 1 || span > 1)
                qtable->mergeCells(r, from, cell.rowSpan, span);
            QTextTableCell qcell = qtable->cellAt(r, from);
            qcell.setFormat(cellFormat(row, cell));

            QTextCursor inCell = qcell.firstCursorPosition();
            OpenLists lists; // a cell's lists are its own
            Place place = Place::CellStart;
            for (const auto &range : content[i - firstCell]) {
                for (std::size_t p = range.first; p < range.second; ++p) {
                    insertParagraph(inCell, paras[p], place, lists, names);
                    place = Place::NewBlock;
                }
            }
        }
    }
    cursor = qtable->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

} // namespace RtfParsing
