#pragma once

#include <QList>
#include <QTextLength>

class QPaintDevice;
class QPainter;
class QSizeF;
class QTextDocument;
class QTextTable;

// Lays a sheet out for the device (a printer) in pages of the given size in device pixels. The
// sheet keeps its lengths in screen pixels; Qt scales its spacing, list indents, tab stops and
// pictures to the device's resolution, and this scales the rest, the paragraph indents, so that
// the sheet prints at its size on screen. A picture prints within its table cell, as on screen,
// and one larger than the room a page gives it is scaled down to fit, proportions kept; each is
// drawn from a copy made once with the pixels a printer needs. A table's words print whole, as
// the screen shows them: a column too narrow for its longest word at the device's letter widths
// is widened, and a table wider than the page is narrowed in the columns that have room to
// spare; one whose words alone are wider than the page prints its text as much smaller as it
// needs. It changes the document's paragraphs, tables and pictures: give it a copy.
void LayOutSheetFor(QTextDocument &document, QPaintDevice &device, const QSizeF &page);

// The width each column of the table has in the document's layout, as the fixed widths that lay
// it out so.
QList<QTextLength> ShownColumnWidths(QTextDocument &document, QTextTable *table);

// One page of a rich-text sheet laid out in pages (QTextDocument::setPageSize), drawn with the
// page's top-left corner at the painter's origin. A line belongs to the page its top lies on and
// is drawn there alone: the lines of a paragraph that goes on from the page before are not drawn
// again, not even outside the page where a clip would hide them, since the PDF output keeps text
// drawn outside the painter's clip and a search would find it twice.
void DrawSheetPage(QPainter &painter, QTextDocument &document, int page);
