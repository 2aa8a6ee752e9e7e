#include "EditorRichEdit.h"

#include "RtfDocument.h"
#include "RtfPicture.h"

#include <QImage>
#include <QMimeData>
#include <QTextCursor>
#include <QVariant>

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
    return source->hasImage() || source->hasHtml() || source->hasText();
}

void TEditorRichEdit::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    if (source->hasImage() && !source->hasHtml() && !source->hasText()) {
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
    // Text and HTML go the usual way; the document refuses to load whatever the HTML names.
    QTextEdit::insertFromMimeData(source);
}

QVariant TEditorRichEdit::loadResource(int, const QUrl &)
{
    return QVariant();
}
