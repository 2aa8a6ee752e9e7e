#pragma once

class QPainter;
class QTextDocument;

// One page of a rich-text sheet laid out in pages (QTextDocument::setPageSize), drawn with the
// page's top-left corner at the painter's origin. A line belongs to the page its top lies on and
// is drawn there alone: the lines of a paragraph that goes on from the page before are not drawn
// again, not even outside the page where a clip would hide them, since the PDF output keeps text
// drawn outside the painter's clip and a search would find it twice.
void DrawSheetPage(QPainter &painter, QTextDocument &document, int page);
