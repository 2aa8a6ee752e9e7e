#pragma once

#include <QString>
#include <QTextLength>

#include <vector>

class QTextDocument;
class QTextTable;

// The widths that the tables of a clipping (a browser's, a word processor's) state in its HTML:
// the width attribute and the CSS width of the table, of its columns (<col>, <colgroup>) and of
// its cells. Qt's HTML import keeps only the attributes of tables and cells, while a browser
// puts what the page's style sheet gave its columns into CSS.
struct StatedTable {
    int Rows = 0;
    int Columns = 0;   // -1 for a table with more columns than a sheet's table could hold
    QTextLength Width; // of the table
    // One per column, VariableLength where none is stated. A width in pixels is the column's
    // whole width, its cells' padding included.
    std::vector<QTextLength> ColumnWidths;
};

// The tables of the HTML in the order they begin, a table inside another after it; rows and
// columns counted as Qt's import counts them.
std::vector<StatedTable> StatedTableWidths(const QString &html);

// Gives the tables that Qt's import made of the HTML the column widths the HTML states, in the
// proportions it states them; a column without a width takes what the others leave. A table that
// states no column width keeps what the import gave it, and so does every table when the import
// did not make the tables the HTML has. The document is to be laid out in the given width.
// Returns the tables given widths.
std::vector<QTextTable *> KeepStatedTableWidths(QTextDocument &document, const QString &html,
                                                qreal width);
