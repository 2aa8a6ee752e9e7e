#include "EditorRichEdit.h"

#include "PastedTableWidths.h"
#include "RtfDocument.h"
#include "RtfPicture.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "SheetPages.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace
{

// What the sheet puts on the clipboard besides the usual: the selection as its file keeps it, so
// that a copy within the sheet comes back as it was.
const QString SheetMimeType = QStringLiteral("application/x-velmor-sheet-rtf");

// Gives the target the pictures that the named document shows, taken from the owner; a picture
// the target has already is left as it is.
void lendPictures(const QTextDocument &named, const QTextDocument &owner, QTextDocument &target)
{
    for (QTextBlock block = named.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            const QImage image = RtfPicture::image(&owner, name);
            if (!image.isNull() && RtfPicture::image(&target, name).isNull())
                RtfPicture::addResource(&target, name, image, RtfPicture::jpegBytes(&owner, name));
        }
    }
}

// Every table around a table doubles the time its content takes to lay out: four deep, a page
// takes a few times as long as its text alone; sixty deep would take for ever.
constexpr int MaxMeasuredTableDepth = 4;

// The screen shows letters at the nearest whole pixel size, the printer at their exact size, so a
// word whose size was rounded down prints wider than it shows: 3% at 10 pt (13⅓ px shown at 13),
// at most 3.6% at the whole and half point sizes from 8 pt up (8½ pt: 11⅓ px shown at 11).
// Measured with letters a twentieth wider, a column holds on paper the words it holds on screen.
constexpr qreal MeasuredLetterWidthPercent = 105;

// How many tables deep the document nests them, a table in the text being one deep.
int tableDepth(const QTextDocument &document)
{
    int deepest = 0;
    std::vector<std::pair<const QTextFrame *, int>> open{{document.rootFrame(), 0}};
    while (!open.empty()) {
        const auto [frame, outer] = open.back();
        open.pop_back();
        const int depth = outer + (qobject_cast<const QTextTable *>(frame) ? 1 : 0);
        deepest = qMax(deepest, depth);
        for (const QTextFrame *child : frame->childFrames())
            open.emplace_back(child, depth);
    }
    return deepest;
}

// Gives the columns of every table that stands as a table (not inside another) the widths they
// show in the given width, so that a table whose widths were left to its content or given in
// percent keeps the look it came with. The columns of the tables given widths from their source
// are at least as wide as their longest words, as a browser shows them, where the table fits so.
// Tables that nest too deeply to be laid out promptly keep the widths they came with, which the
// writer completes.
void fixColumnWidths(QTextDocument &document, qreal width, const std::vector<QTextTable *> &stated)
{
    if (tableDepth(document) > MaxMeasuredTableDepth)
        return;
    // The letters are widened before anything is laid out; the writer keeps no letter spacing.
    QTextCharFormat wider;
    wider.setFontLetterSpacingType(QFont::PercentageSpacing);
    wider.setFontLetterSpacing(MeasuredLetterWidthPercent);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    all.mergeCharFormat(wider);
    document.setTextWidth(width);
    document.documentLayout()->documentSize(); // lays the whole document out
    std::vector<QTextTable *> tables;
    QList<QTextFrame *> frames = document.rootFrame()->childFrames();
    while (!frames.isEmpty()) {
        QTextFrame *frame = frames.takeFirst();
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables.push_back(table);
        else
            frames += frame->childFrames();
    }
    // All are measured before any is changed: a change lays the document out again.
    std::vector<QList<QTextLength>> measured;
    for (QTextTable *table : tables)
        measured.push_back(ShownColumnWidths(document, table));
    if (!stated.empty()) {
        // Laid out again with words kept whole: a table that then fits keeps those widths.
        const QTextOption usual = document.defaultTextOption();
        QTextOption whole = usual;
        whole.setWrapMode(QTextOption::WordWrap);
        // A change of the option alone leaves the layout after a long table unfinished.
        document.setDefaultTextOption(whole);
        document.markContentsDirty(0, document.characterCount());
        QAbstractTextDocumentLayout *layout = document.documentLayout();
        layout->documentSize();
        const qreal room = width - 2 * document.documentMargin();
        for (std::size_t i = 0; i < tables.size(); ++i) {
            if (std::find(stated.begin(), stated.end(), tables[i]) != stated.end() &&
                layout->frameBoundingRect(tables[i]).width() <= room + 0.5)
                measured[i] = ShownColumnWidths(document, tables[i]);
        }
        document.setDefaultTextOption(usual);
        document.markContentsDirty(0, document.characterCount());
    }
    for (std::size_t i = 0; i < tables.size(); ++i) {
        QTextTableFormat format = tables[i]->format();
        format.setColumnWidthConstraints(measured[i]);
        tables[i]->setFormat(format);
    }
}

} // namespace

TEditorRichEdit::TEditorRichEdit(QWidget *parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("EditorRichEdit"));
    setDocument(new RtfTextDocument(this));
    // What is typed into a new sheet is Arial, like the printouts.
    document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    setAcceptRichText(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QTextEdit::WidgetWidth);
}

qint32 TEditorRichEdit::TextLength() const
{
    return qint32(qMin(document()->characterCount() - 1, 0x7fffffff));
}

bool TEditorRichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasFormat(SheetMimeType) || source->hasImage() || source->hasHtml() ||
           source->hasText();
}

QMimeData *TEditorRichEdit::createMimeDataFromSelection() const
{
    // The control's own data lists only its own formats: they are copied into plain data.
    const std::unique_ptr<QMimeData> usual(QTextEdit::createMimeDataFromSelection());
    auto *data = new QMimeData;
    for (const QString &format : usual->formats())
        data->setData(format, usual->data(format));
    RtfTextDocument selection;
    selection.setDefaultFont(document()->defaultFont());
    selection.setIndentWidth(document()->indentWidth());
    QTextCursor(&selection).insertFragment(textCursor().selection());
    lendPictures(selection, *document(), selection);
    data->setData(SheetMimeType, RtfWriter::write(&selection));
    return data;
}

void TEditorRichEdit::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    const bool rich = source->hasFormat(SheetMimeType) || source->hasHtml();
    if (source->hasImage() && !rich && !source->hasText()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        if (image.isNull() || image.width() > RtfPicture::MaxSide ||
            image.height() > RtfPicture::MaxSide ||
            qint64(image.width()) * image.height() > RtfPicture::MaxPixels)
            return;
        QTextCursor cursor = textCursor();
        RtfPicture::insert(cursor, image);
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    if (!rich) {
        QTextEdit::insertFromMimeData(source); // plain text, in the format at the caret
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.insertFragment(Pasted(source, cursor.currentTable() != nullptr));
    setTextCursor(cursor);
    ensureCursorVisible();
}

QTextDocumentFragment TEditorRichEdit::Pasted(const QMimeData *source, bool intoTable)
{
    // What is pasted comes in as the sheet would read it back from its file: whatever the file
    // cannot hold is turned at once into what it can, so that the sheet shows what it keeps.
    RtfTextDocument pasted;
    pasted.setDefaultFont(document()->defaultFont());
    pasted.setDocumentMargin(document()->documentMargin());
    pasted.setIndentWidth(document()->indentWidth());
    if (source->hasFormat(SheetMimeType)) {
        RtfReader::read(source->data(SheetMimeType), &pasted);
    } else {
        // The document refuses to load whatever the page names; pictures of the sheet itself,
        // copied and pasted back, come from the sheet.
        const QString html = source->html();
        QTextCursor(&pasted).insertFragment(
            QTextDocumentFragment::fromHtml(withoutTransparentBackgrounds(html), &pasted));
        lendPictures(pasted, *document(), pasted);
        // Tables get the widths they show in the sheet as it is now, at most a printed page's,
        // in the proportions their source states.
        const qreal shown = isVisible() ? viewport()->width() : RtfWriter::RelativeTableWidth;
        const qreal width =
            qMin(shown, RtfWriter::RelativeTableWidth + 2 * document()->documentMargin());
        fixColumnWidths(pasted, width, KeepStatedTableWidths(pasted, html, width));
    }
    const QByteArray rtf = RtfWriter::write(&pasted, intoTable ? RtfWriter::Tables::AsText
                                                               : RtfWriter::Tables::AsTables);

    RtfTextDocument kept;
    kept.setDefaultFont(document()->defaultFont());
    kept.setIndentWidth(document()->indentWidth());
    RtfReader::read(rtf, &kept);
    lendPictures(kept, kept, *document());
    return QTextDocumentFragment(&kept);
}

QVariant TEditorRichEdit::loadResource(int, const QUrl &)
{
    return QVariant();
}
