/*
 * Filters a plain-text edit's input to what Windows-1250 can encode, on three paths: key presses,
 * input-method commits, and pasted or dropped data. Input that encodes whole goes to
 * QPlainTextEdit unchanged; otherwise only its encodable part is inserted.
 */
#include "VelmorMemo.h"

#include "Cp1250Input.h"

#include <QKeyEvent>
#include <QMimeData>

VelmorMemo::VelmorMemo(QWidget *parent) : QPlainTextEdit(parent) {}

void VelmorMemo::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // A read-only memo passes every key to the base class, so navigation and copy keys still work.
    if (isReadOnly() || Cp1250::canEncode(text)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const QString kept = Cp1250::encodablePart(text);
    if (!kept.isEmpty())
        insertPlainText(kept);
    // The key is accepted even when nothing was kept, so it does not go on to the parent.
    event->accept();
}

void VelmorMemo::inputMethodEvent(QInputMethodEvent *event)
{
    if (Cp1250::canEncode(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The preedit text and its attributes are kept, and only the committed text is narrowed to its
    // encodable part.
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(Cp1250::encodablePart(event->commitString()), event->replacementStart(),
                         event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&kept);
    event->accept();
}

bool VelmorMemo::canInsertFromMimeData(const QMimeData *source) const
{
    // Only text is accepted, and nothing is accepted while the memo is read-only.
    return source->hasText() && !isReadOnly();
}

// Only plain text enters a memo, without the characters the code page lacks.
void VelmorMemo::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source->hasText())
        return;
    const QString kept = Cp1250::encodablePart(source->text());
    if (!kept.isEmpty())
        insertPlainText(kept);
}
