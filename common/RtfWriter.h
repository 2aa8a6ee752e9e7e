#pragma once

#include <QByteArray>
#include <QtGlobal>

class QTextDocument;

// Writes a QTextDocument as a Rich Text Format document that the Windows rich-text control
// reads: Windows-1250 text (\ansicpg1250, fonts of character set 238, other characters as \u),
// fonts, sizes as shown, colours, bold, italic, underline, strike-through, superscript and
// subscript, alignment, indents, tab stops, bullets and numbering, tables as rows of cells
// (column widths, merged cells, paddings, borders as single lines, shading), and pictures (a
// JPEG with its original bytes, any other picture as PNG). A table inside a table, and the
// formatting of frames, become the paragraphs they hold.
class RtfWriter
{
public:
    enum class Tables {
        AsTables,
        AsText, // each row one paragraph, its cells separated by tabs
    };
    static QByteArray write(const QTextDocument *document, Tables tables = Tables::AsTables);

    // Columns whose width a table leaves to its content or gives in percent are laid out in the
    // width of a printed sheet's text, in pixels.
    static constexpr qreal RelativeTableWidth = 6.5 * 96;
};
