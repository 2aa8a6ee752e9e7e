#pragma once

#include "RtfReader.h"

#include <QString>
#include <QTextDocument>

// A text document that never fetches a resource: pictures live in the document itself, and a
// name taken from a pasted web page or a file must not make it read a file or the network.
class RtfTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// Larger rich-text files are refused.
constexpr qint64 MaxRichTextFileSize = 256LL * 1024 * 1024;

// Reads rich text into the document; data that is not rich text is read as plain Windows-1250
// text (UTF-8 when it starts with a byte-order mark). False, with a reason, for damaged rich text,
// which leaves in the document what could be read.
bool readRichText(const QByteArray &data, QTextDocument *document, QString *error = nullptr,
                  const RtfLimits &limits = RtfLimits());

// Loads a rich-text file into the document; a file that is not rich text is read as plain
// Windows-1250 text (UTF-8 when it starts with a byte-order mark). False, with a reason, when the
// file cannot be read or is damaged; a damaged file leaves in the document what could be read.
bool loadRichTextFile(const QString &path, QTextDocument *document, QString *error = nullptr,
                      const RtfLimits &limits = RtfLimits());

// True when the document is within what the reader accepts (paragraphs, characters, table
// cells, picture pixels); otherwise false with a reason.
bool richTextWithinLimits(const QTextDocument *document, QString *error = nullptr,
                          const RtfLimits &limits = RtfLimits());

// Writes the document as rich text, whole or not at all. A document beyond the reader's limits,
// or one whose rich text would be larger than MaxRichTextFileSize, is not written.
bool saveRichTextFile(const QString &path, const QTextDocument *document, QString *error = nullptr);

// A web page's markup without the backgrounds that paint nothing (transparent, or a colour with
// no opacity) in its style sheets, style attributes and background colour attributes. Word
// processors give such a background to every paragraph, run and cell that has none; read as it
// is, the one a paragraph gives would cover the shading of the cell it stands in.
QString withoutTransparentBackgrounds(const QString &html);
