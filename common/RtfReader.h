#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Reads a Rich Text Format document into a QTextDocument: text in the Windows code pages of its
// fonts, character and paragraph formatting, bullets, and pictures as image resources.
// The file is outside input: nothing it names is loaded, objects and fields show only their
// stored result, and a damaged file gives whatever could be read before the damage.
class RtfReader
{
public:
    // Groups nested deeper than this are left out.
    static constexpr int MaxDepth = 200;

    // True when the data starts like a rich-text file.
    static bool isRtf(const QByteArray &data);

    // Replaces the document's content. False, with a reason, when the data is not rich text
    // (the document is then empty) or is damaged (the document then holds what could be read).
    static bool read(const QByteArray &data, QTextDocument *document, QString *error = nullptr);
};
