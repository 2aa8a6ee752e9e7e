// The widths a clipping's HTML states for its tables, read however the HTML is broken, and given
// to the tables Qt's import makes of it: every table keeps as many widths as it has columns, each
// a length the layout can use.

#include "FuzzSupport.h"

#include "PastedTableWidths.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

#include <cmath>

namespace
{

bool usable(const QTextLength &length)
{
    return std::isfinite(length.rawValue()) && length.rawValue() >= 0 &&
           (length.type() != QTextLength::PercentageLength || length.rawValue() <= 100);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = QString::fromUtf8(Fuzz::bytes(data, size));
    for (const StatedTable &table : StatedTableWidths(html)) {
        FUZZ_CHECK(table.Rows >= 0 && table.Columns >= -1);
        FUZZ_CHECK(table.Columns < 0 || table.ColumnWidths.size() == std::size_t(table.Columns));
        FUZZ_CHECK(usable(table.Width));
        for (const QTextLength &w : table.ColumnWidths)
            FUZZ_CHECK(usable(w));
    }
    QTextDocument document;
    QTextCursor(&document).insertFragment(QTextDocumentFragment::fromHtml(html, &document));
    for (QTextTable *table : KeepStatedTableWidths(document, html, 632)) {
        const QTextTableFormat format = table->format();
        FUZZ_CHECK(format.columnWidthConstraints().size() == table->columns());
        FUZZ_CHECK(usable(format.width()));
        for (const QTextLength &w : format.columnWidthConstraints())
            FUZZ_CHECK(usable(w));
    }
    return 0;
}
