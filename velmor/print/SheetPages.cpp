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
#include <QTextTable>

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

// A table wider than the page prints narrowed to the page's width: its columns and its indent
// keep their proportions, and their text wraps inside them.
void fitTablesToPage(QTextDocument &document, qreal width)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        const qreal printed = table ? layout->frameBoundingRect(table).width() : 0;
        if (printed <= width)
            continue;
        QTextTableFormat format = table->format();
        QList<QTextLength> columns = format.columnWidthConstraints();
        for (QTextLength &column : columns)
            if (column.type() == QTextLength::FixedLength)
                column = QTextLength(QTextLength::FixedLength, column.rawValue() * width / printed);
        format.setColumnWidthConstraints(columns);
        format.setLeftMargin(format.leftMargin() * width / printed);
        table->setFormat(format);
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
    fitTablesToPage(document, page.width());
    document.documentLayout()->documentSize();
    const std::vector<PictureFit> fits = picturesTooLarge(document, device);
    for (const PictureFit &fit : fits) {
        cursor.setPosition(fit.Position);
        cursor.setPosition(fit.Position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(fit.Format);
    }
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
