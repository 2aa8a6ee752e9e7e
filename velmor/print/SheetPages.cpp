#include "SheetPages.h"

#include "RtfPicture.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextOption>
#include <QTextTable>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace
{

// A paragraph whose lines begin on an earlier page and go on onto this one. The document's own
// drawing would draw the last of its earlier lines again here (it draws a paragraph from the line
// before the first visible one), so such a paragraph is drawn line by line instead.
struct ContinuedBlock {
    QTextBlock Block;
    QPointF Position; // of its layout, in document coordinates
};

std::vector<ContinuedBlock> continuedBlocks(QTextDocument &document, qreal top, qreal bottom)
{
    std::vector<ContinuedBlock> out;
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *lines = block.layout();
        if (!block.isVisible() || !lines || lines->lineCount() < 2)
            continue;
        const QRectF rect = layout->blockBoundingRect(block);
        if (rect.top() >= top || rect.bottom() <= top)
            continue;
        const QPointF position = rect.topLeft();
        bool before = false;
        bool on = false;
        for (int i = 0; i < lines->lineCount(); ++i) {
            const qreal y = position.y() + lines->lineAt(i).y();
            before = before || y < top;
            on = on || (y >= top && y < bottom);
        }
        if (before && on)
            out.push_back({block, position});
    }
    return out;
}

// The resolution the sheet has on screen: the one Qt scales the sheet's other lengths from.
qreal screenDpiX()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchX()) : 96;
}

// A picture larger than the room its line has on a page, and the size that fits it there.
struct PictureFit {
    int Position;
    QTextImageFormat Format;
};

// Pictures print scaled down where they would be cut: each to the width its line has beside the
// paragraph's indents, and to the page's height less what the line needs below the picture, so
// that the line goes whole onto a page of its own. Needs the document laid out in pages.
std::vector<PictureFit> picturesTooLarge(QTextDocument &document, const QPaintDevice &device)
{
    std::vector<PictureFit> out;
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    QTextObjectInterface *pictures = layout->handlerForObject(QTextFormat::ImageObject);
    if (!pictures)
        return out;
    const QSizeF page = document.pageSize();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *lines = block.layout();
        if (!lines)
            continue;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            const QTextImageFormat format = fragment.charFormat().toImageFormat();
            // Alike pictures side by side share a fragment, one character each.
            for (int at = fragment.position(); at < fragment.position() + fragment.length(); ++at) {
                const QTextLine line = lines->lineForTextPosition(at - block.position());
                const QSizeF printed = pictures->intrinsicSize(&document, at, format);
                if (!line.isValid() || printed.isEmpty())
                    continue;
                // The room from where its line begins on the page, in a table cell as well.
                const qreal left = layout->blockBoundingRect(block).left() + line.x();
                const qreal width = page.width() - left - block.blockFormat().rightMargin();
                const qreal height = page.height() - (line.height() - line.ascent());
                const qreal scale = qMin(width / printed.width(), height / printed.height());
                if (scale >= 1 || scale <= 0)
                    continue;
                // The size it shows at in the sheet (within its table cell), in screen pixels.
                const QSizeF shown = printed * RtfPicture::layoutDpi() / device.logicalDpiY();
                QTextImageFormat fitted = format;
                fitted.setWidth(shown.width() * scale);
                fitted.setHeight(shown.height() * scale);
                out.push_back({at, fitted});
            }
        }
    }
    return out;
}

// The tables standing in the text whose columns all have fixed widths, as a sheet's have.
std::vector<QTextTable *> fixedTables(QTextDocument &document)
{
    std::vector<QTextTable *> out;
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        const QList<QTextLength> columns = table->format().columnWidthConstraints();
        if (columns.size() == table->columns() &&
            std::all_of(columns.begin(), columns.end(),
                        [](const QTextLength &w) { return w.type() == QTextLength::FixedLength; }))
            out.push_back(table);
    }
    return out;
}

std::vector<qreal> widthsOf(const QTextTable *table)
{
    std::vector<qreal> out;
    for (const QTextLength &w : table->format().columnWidthConstraints())
        out.push_back(w.rawValue());
    return out;
}

void setWidths(QTextTable *table, const std::vector<qreal> &widths, qreal indentScale)
{
    QTextTableFormat format = table->format();
    QList<QTextLength> columns;
    for (const qreal w : widths)
        columns.append(QTextLength(QTextLength::FixedLength, w));
    format.setColumnWidthConstraints(columns);
    format.setLeftMargin(format.leftMargin() * indentScale);
    table->setFormat(format);
}

// The paragraphs of the table's cells.
std::vector<QTextBlock> blocksOf(QTextDocument &document, const QTextTable *table)
{
    std::vector<QTextBlock> out;
    for (QTextBlock block = document.findBlock(table->firstPosition());
         block.isValid() && block.position() <= table->lastPosition(); block = block.next())
        out.push_back(block);
    return out;
}

// How narrow each column of the tables can be with all its words whole, in the units of its
// widths (a device pixel more, for rounding). Pictures do not count: one wider than its column
// prints scaled down to it. The document is laid out once more for it, its words never broken,
// its pictures a pixel small and every column of the tables as narrow as its content lets it
// be; the tables, the pictures and the document get their formats back.
std::vector<std::vector<qreal>>
narrowestColumns(QTextDocument &document, const std::vector<QTextTable *> &tables, qreal scale)
{
    std::vector<QTextTableFormat> formats;
    std::vector<std::pair<int, QTextCharFormat>> pictures;
    for (QTextTable *table : tables) {
        QTextTableFormat format = table->format();
        formats.push_back(format);
        format.setColumnWidthConstraints(
            QList<QTextLength>(table->columns(), QTextLength(QTextLength::FixedLength, 0)));
        table->setFormat(format);
        for (const QTextBlock &block : blocksOf(document, table)) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Alike pictures side by side share a fragment, one character each.
                for (int at = 0; fragment.charFormat().isImageFormat() && at < fragment.length();
                     ++at)
                    pictures.emplace_back(fragment.position() + at, fragment.charFormat());
            }
        }
    }
    QTextCursor cursor(&document);
    for (const auto &[position, format] : pictures) {
        QTextImageFormat tiny = format.toImageFormat();
        tiny.setWidth(1);
        tiny.setHeight(1);
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(tiny);
    }
    const QTextOption usual = document.defaultTextOption();
    QTextOption whole = usual;
    whole.setWrapMode(QTextOption::WordWrap);
    // A change of the option alone leaves the layout after a long table unfinished: the whole
    // document is laid out anew, here and once the tables have their formats back.
    document.setDefaultTextOption(whole);
    document.markContentsDirty(0, document.characterCount());
    document.documentLayout()->documentSize();
    std::vector<std::vector<qreal>> out;
    for (QTextTable *table : tables) {
        std::vector<qreal> narrowest;
        for (const QTextLength &w : ShownColumnWidths(document, table))
            narrowest.push_back((w.rawValue() + 1) / scale);
        out.push_back(std::move(narrowest));
    }
    document.setDefaultTextOption(usual);
    for (std::size_t i = 0; i < tables.size(); ++i)
        tables[i]->setFormat(formats[i]);
    for (const auto &[position, format] : pictures) {
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    document.markContentsDirty(0, document.characterCount());
    return out;
}

// Widths that together come to the room, none below its narrowest: the columns with width to
// spare give it up in proportion to their widths. Empty when the narrowest need more room.
std::vector<qreal> narrowedWidths(const std::vector<qreal> &widths,
                                  const std::vector<qreal> &narrowest, qreal room)
{
    if (std::accumulate(narrowest.begin(), narrowest.end(), qreal(0)) > room)
        return {};
    std::vector<bool> least(widths.size(), false);
    for (;;) {
        qreal kept = 0;
        qreal spare = 0;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            if (least[c])
                kept += narrowest[c];
            else
                spare += widths[c];
        }
        const qreal share = spare > 0 ? (room - kept) / spare : 0;
        bool more = false;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            if (!least[c] && widths[c] * share < narrowest[c]) {
                least[c] = true;
                more = true;
            }
        }
        if (more)
            continue;
        std::vector<qreal> out;
        for (std::size_t c = 0; c < widths.size(); ++c)
            out.push_back(least[c] ? narrowest[c] : widths[c] * share);
        return out;
    }
}

// Prints the table's text, and the padding around it, smaller by the factor.
void shrinkText(QTextDocument &document, QTextTable *table, qreal factor)
{
    const qreal usual = document.defaultFont().pointSizeF();
    const auto smaller = [&](const QTextCharFormat &format) {
        QTextCharFormat out;
        const qreal size =
            format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : usual;
        if (size > 0)
            out.setFontPointSize(size * factor);
        return out;
    };
    struct Run {
        int Position, Length;
        QTextCharFormat Format;
    };
    std::vector<Run> runs;
    std::vector<std::pair<int, QTextCharFormat>> marks; // each paragraph's own
    for (const QTextBlock &block : blocksOf(document, table)) {
        marks.emplace_back(block.position(), smaller(block.charFormat()));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                runs.push_back(
                    {fragment.position(), fragment.length(), smaller(fragment.charFormat())});
        }
    }
    QTextCursor cursor(&document);
    for (const auto &[position, format] : marks) {
        cursor.setPosition(position);
        cursor.mergeBlockCharFormat(format);
    }
    for (const Run &run : runs) {
        cursor.setPosition(run.Position);
        cursor.setPosition(run.Position + run.Length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(run.Format);
    }
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            for (const QTextFormat::Property side :
                 {QTextFormat::TableCellTopPadding, QTextFormat::TableCellBottomPadding,
                  QTextFormat::TableCellLeftPadding, QTextFormat::TableCellRightPadding})
                if (format.hasProperty(side))
                    format.setProperty(side, format.doubleProperty(side) * factor);
            cell.setFormat(format);
        }
    }
    QTextTableFormat format = table->format();
    format.setCellPadding(format.cellPadding() * factor);
    table->setFormat(format);
}

// The tables print with their words whole, at most as wide as the page. A column narrower than
// its longest word at the device's letter widths is widened; a table wider than the page is
// narrowed to it in the columns that have width to spare, the others keeping their longest
// word, and its indent in proportion; a table whose words alone need more than the page prints
// its text smaller, as little as lets them fit. Needs the document laid out in pages.
void fitTablesToPage(QTextDocument &document, qreal width, qreal scale)
{
    const std::vector<QTextTable *> tables = fixedTables(document);
    if (tables.empty())
        return;
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    // Each table's frame as it prints now, and the sum its columns may come to on the page.
    std::vector<qreal> printed;
    std::vector<qreal> room;
    for (QTextTable *table : tables) {
        printed.push_back(layout->frameBoundingRect(table).width());
        const std::vector<qreal> widths = widthsOf(table);
        room.push_back(std::accumulate(widths.begin(), widths.end(), qreal(0)) *
                           qMin<qreal>(1, width / printed.back()) +
                       qMax<qreal>(0, width - printed.back()) / scale);
    }
    std::vector<std::vector<qreal>> narrowest = narrowestColumns(document, tables, scale);
    std::vector<QTextTable *> crowded;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (std::accumulate(narrowest[i].begin(), narrowest[i].end(), qreal(0)) <= room[i])
            continue;
        shrinkText(document, tables[i],
                   0.98 * room[i] /
                       std::accumulate(narrowest[i].begin(), narrowest[i].end(), qreal(0)));
        crowded.push_back(tables[i]);
    }
    if (!crowded.empty()) {
        const std::vector<std::vector<qreal>> again = narrowestColumns(document, crowded, scale);
        for (std::size_t i = 0, k = 0; i < tables.size() && k < crowded.size(); ++i)
            if (tables[i] == crowded[k])
                narrowest[i] = again[k++];
    }
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const std::vector<qreal> widths = widthsOf(tables[i]);
        std::vector<qreal> wanted;
        for (std::size_t c = 0; c < widths.size(); ++c)
            wanted.push_back(qMax(widths[c], narrowest[i][c]));
        const qreal indentScale = qMin<qreal>(1, width / printed[i]);
        if (std::accumulate(wanted.begin(), wanted.end(), qreal(0)) <= room[i]) {
            if (wanted != widths)
                setWidths(tables[i], wanted, indentScale);
            continue;
        }
        std::vector<qreal> narrowed = narrowedWidths(widths, narrowest[i], room[i]);
        // What is not text, a picture, may still be too wide: all narrow alike, as before.
        if (narrowed.empty())
            for (const qreal w : widths)
                narrowed.push_back(w * qMin<qreal>(1, width / printed[i]));
        setWidths(tables[i], narrowed, indentScale);
    }
}

} // namespace

void LayOutSheetFor(QTextDocument &document, QPaintDevice &device, const QSizeF &page)
{
    const qreal scale = device.logicalDpiX() / screenDpiX();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.leftMargin() == 0 && format.rightMargin() == 0 && format.textIndent() == 0)
            continue;
        format.setLeftMargin(format.leftMargin() * scale);
        format.setRightMargin(format.rightMargin() * scale);
        format.setTextIndent(format.textIndent() * scale);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
    document.documentLayout()->setPaintDevice(&device);
    RtfPicture::showPictures(&document);
    document.setDocumentMargin(0);
    document.setPageSize(page);

    document.documentLayout()->documentSize(); // lays the document out in pages
    fitTablesToPage(document, page.width(), scale);
    document.documentLayout()->documentSize();
    const std::vector<PictureFit> fits = picturesTooLarge(document, device);
    for (const PictureFit &fit : fits) {
        cursor.setPosition(fit.Position);
        cursor.setPosition(fit.Position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(fit.Format);
    }
}

QList<QTextLength> ShownColumnWidths(QTextDocument &document, QTextTable *table)
{
    const int columns = table->columns();
    // Where each column's text begins, and where the last one's ends.
    std::vector<qreal> starts(std::size_t(columns) + 1, -1);
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            const auto padding = [&](QTextFormat::Property property) {
                return f.hasProperty(property) ? f.doubleProperty(property)
                                               : table->format().cellPadding();
            };
            const QRectF text = layout->blockBoundingRect(cell.firstCursorPosition().block());
            qreal &start = starts[std::size_t(c)];
            start = start < 0 ? text.left() : qMin(start, text.left());
            const int end = c + cell.columnSpan();
            if (end == columns) {
                const qreal right = text.right() + padding(QTextFormat::TableCellRightPadding) +
                                    padding(QTextFormat::TableCellLeftPadding);
                starts.back() = qMax(starts.back(), right);
            }
        }
    }
    if (starts.back() < starts.front())
        starts.back() = starts.front() + columns * 96.0;
    // A column that no cell begins in shares the width of the columns around it.
    for (int c = 1; c < columns; ++c) {
        if (starts[std::size_t(c)] >= 0)
            continue;
        int next = c + 1;
        while (starts[std::size_t(next)] < 0)
            ++next;
        const qreal step =
            (starts[std::size_t(next)] - starts[std::size_t(c) - 1]) / (next - c + 1);
        for (int k = c; k < next; ++k)
            starts[std::size_t(k)] = starts[std::size_t(k) - 1] + step;
    }
    QList<QTextLength> widths;
    for (int c = 0; c < columns; ++c)
        widths.append(
            QTextLength(QTextLength::FixedLength,
                        qMax<qreal>(1, starts[std::size_t(c) + 1] - starts[std::size_t(c)])));
    return widths;
}

void DrawSheetPage(QPainter &painter, QTextDocument &document, int page)
{
    const QSizeF size = document.pageSize();
    const qreal top = page * size.height();
    const qreal bottom = top + size.height();
    std::vector<ContinuedBlock> continued = continuedBlocks(document, top, bottom);

    painter.save();
    painter.translate(0, -top);
    // Hidden only for this drawing: the layout is done, and hiding a block does not redo it.
    for (ContinuedBlock &c : continued)
        c.Block.setVisible(false);
    QAbstractTextDocumentLayout::PaintContext context;
    // A line that ends on the page's top edge belongs to the page before.
    context.clip = QRectF(0, top + 1, size.width(), size.height() - 2);
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    for (ContinuedBlock &c : continued)
        c.Block.setVisible(true);

    painter.setPen(Qt::black);
    for (const ContinuedBlock &c : continued) {
        const QTextLayout *lines = c.Block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const qreal y = c.Position.y() + line.y();
            if (y >= top && y < bottom)
                line.draw(&painter, c.Position);
        }
    }
    painter.restore();
}
