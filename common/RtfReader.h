#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Sane limits for a preparation sheet; a file beyond them is shown as far as they reach and
// reported as damaged. Plain text counts the same as rich text.
struct RtfLimits {
    // Paragraphs as the document holds them: a table cell is at least one, and a cell that a
    // merge covers counts as the empty paragraph the file gives it.
    int paragraphs = 100'000;
    qsizetype characters = 10'000'000;
    qint64 picturePixels = 150'000'000; // all pictures together, checked before decoding each
    qint64 tableCells = 100'000;        // rows times columns, of all tables together
};

// Reads a Rich Text Format document into a QTextDocument: text in the Windows code pages of its
// fonts, character and paragraph formatting (tab stops and list indents included), bullets,
// tables (rows of cells with their widths, merges, borders and shading) and pictures as image
// resources.
// The file is outside input: nothing it names is loaded, objects and fields show only their
// stored result, and a damaged file gives whatever could be read before the damage.
class RtfReader
{
public:
    // Groups nested deeper than this are left out.
    static constexpr int MaxDepth = 200;
    static constexpr int MaxParagraphs = RtfLimits().paragraphs;
    static constexpr qsizetype MaxCharacters = RtfLimits().characters;
    static constexpr qint64 MaxPicturePixels = RtfLimits().picturePixels;
    static constexpr qint64 MaxTableCells = RtfLimits().tableCells;
    // Cells in a row and columns in a table, as word processors allow; a row's further cells
    // join its last one.
    static constexpr int MaxColumns = 63;
    // The widest a cell may be, in twips (22 inches), and so a row.
    static constexpr int MaxCellTwips = 31680;
    static constexpr int MaxRowTwips = MaxColumns * MaxCellTwips;
    // Tab stops of one paragraph; further ones are left out.
    static constexpr int MaxTabs = 64;

    // True when the data starts like a rich-text file.
    static bool isRtf(const QByteArray &data);

    // A font name as a font table keeps it: one line without ';' (which ends it) or object marks,
    // without spaces at either end. The writer names fonts by it, so that a name reads back as
    // it was written.
    static QString fontName(QStringView name);

    // Replaces the document's content. False, with a reason, when the data is not rich text
    // (the document is then empty) or is damaged (the document then holds what could be read).
    static bool read(const QByteArray &data, QTextDocument *document, QString *error = nullptr,
                     const RtfLimits &limits = RtfLimits());

    // Replaces the document's content with plain text, under the same limits; lines end at
    // CR LF, CR, LF or a paragraph separator.
    static bool readPlainText(QStringView text, QTextDocument *document, QString *error = nullptr,
                              const RtfLimits &limits = RtfLimits());
};
