#pragma once

#include <QByteArray>

class QTextDocument;

// Writes a QTextDocument as a Rich Text Format document that the Windows rich-text control
// reads: Windows-1250 text (\ansicpg1250, fonts of character set 238, other characters as \u),
// fonts, sizes, colours, bold, italic, underline, strike-through, alignment, indents, bullets
// and numbering, and pictures (a JPEG with its original bytes, any other picture as PNG).
class RtfWriter
{
public:
    static QByteArray write(const QTextDocument *document);
};
