// A sheet read, saved and read again keeps its text, the font every character shows in, where
// each paragraph stands (indents, tab stops, list and number, table cell, the table's indent and
// column widths, the cell's shading), and saving it twice gives the same bytes.

#include "FuzzSupport.h"

#include "RtfDocument.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>

#include <utility>
#include <vector>

namespace
{

// The font of each stretch of text as it shows: a run without a font of its own shows in the
// document's.
std::vector<std::pair<QString, int>> shownFonts(const QTextDocument &doc)
{
    std::vector<std::pair<QString, int>> fonts;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.charFormat().isImageFormat())
                continue;
            const QFont font = fragment.charFormat().font().resolve(doc.defaultFont());
            const QString shown = QStringLiteral("%1 %2pt w%3%4")
                                      .arg(font.families().value(0, font.family()))
                                      .arg(font.pointSizeF())
                                      .arg(font.weight())
                                      .arg(font.italic() ? QStringLiteral(" italic") : QString());
            if (!fonts.empty() && fonts.back().first == shown)
                fonts.back().second += fragment.length();
            else
                fonts.emplace_back(shown, fragment.length());
        }
        fonts.emplace_back(QString(), 1); // the paragraph end
    }
    return fonts;
}

// Where each paragraph stands: its indents and tab stops, its list, and the table cell it is in.
std::vector<QString> shownParagraphs(const QTextDocument &doc)
{
    std::vector<QString> paragraphs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat f = block.blockFormat();
        QString shown = QStringLiteral("%1 %2 %3 %4")
                            .arg(f.leftMargin())
                            .arg(f.textIndent())
                            .arg(f.rightMargin())
                            .arg(int(f.alignment()));
        for (const QTextOption::Tab &tab : f.tabPositions())
            shown += QStringLiteral(" tab %1/%2").arg(tab.position).arg(int(tab.type));
        if (const QTextList *list = block.textList()) {
            shown += QStringLiteral(" list %1/%2")
                         .arg(int(list->format().style()))
                         .arg(list->format().indent());
            if (list->format().style() <= QTextListFormat::ListDecimal)
                shown += QLatin1Char(' ') + list->itemText(block);
        }
        if (const QTextTable *table = QTextCursor(block).currentTable()) {
            const QTextTableCell cell = table->cellAt(block.position());
            shown += QStringLiteral(" cell %1,%2 %3x%4 of %5x%6 shade %7 indent %8 widths")
                         .arg(cell.row())
                         .arg(cell.column())
                         .arg(cell.rowSpan())
                         .arg(cell.columnSpan())
                         .arg(table->rows())
                         .arg(table->columns())
                         .arg(cell.format().background().style() == Qt::NoBrush
                                  ? QStringLiteral("none")
                                  : cell.format().background().color().name(QColor::HexArgb))
                         .arg(table->format().leftMargin());
            for (const QTextLength &width : table->format().columnWidthConstraints())
                shown += QLatin1Char(' ') + QString::number(width.rawValue());
        }
        paragraphs.push_back(shown);
    }
    return paragraphs;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    RtfTextDocument first;
    readRichText(input, &first);
    const QByteArray saved = RtfWriter::write(&first);

    RtfTextDocument second;
    QString error;
    const bool ok = RtfReader::read(saved, &second, &error);
    if (!ok)
        std::fprintf(stderr, "reading the saved sheet failed: %s\n", qPrintable(error));
    FUZZ_CHECK(ok);
    FUZZ_CHECK(second.toPlainText() == first.toPlainText());
    FUZZ_CHECK(second.blockCount() == first.blockCount());
    FUZZ_CHECK(shownFonts(second) == shownFonts(first));
    FUZZ_CHECK(shownParagraphs(second) == shownParagraphs(first));
    FUZZ_CHECK(RtfWriter::write(&second) == saved);
    return 0;
}
