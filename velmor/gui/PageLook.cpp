/*
 * Helpers that change a widget's text, colour or geometry only when the new value differs from the
 * current one. Memo text is converted between CR LF in the program's data and the LF that
 * QPlainTextEdit uses.
 */
#include "PageLook.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace PageLook
{

QString MemoText(const QPlainTextEdit *memo)
{
    QString text = memo->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void SetMemoText(QPlainTextEdit *memo, const QString &text)
{
    QString plain = text;
    // CR LF must become LF before a lone CR does; in the other order each CR LF would turn into
    // two line breaks.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // setPlainText replaces the whole document, so an unchanged text is not set again.
    if (memo->toPlainText() != plain)
        memo->setPlainText(plain);
}

void SetFieldColour(QWidget *widget, bool buttonFace)
{
    QPalette pal = widget->palette();
    // The colour comes from a default QPalette, not from the widget's own palette, so a colour set
    // earlier does not carry over.
    const QColor colour = QPalette().color(buttonFace ? QPalette::Button : QPalette::Base);
    if (pal.color(QPalette::Base) == colour)
        return;
    pal.setColor(QPalette::Base, colour);
    widget->setPalette(pal);
}

void SetEditReadOnly(QLineEdit *edit, bool readOnly)
{
    if (edit->isReadOnly() != readOnly)
        edit->setReadOnly(readOnly);
    SetFieldColour(edit, readOnly);
}

void SetMemoReadOnly(QPlainTextEdit *memo, bool readOnly)
{
    if (memo->isReadOnly() != readOnly)
        memo->setReadOnly(readOnly);
    SetFieldColour(memo, readOnly);
}

void PlaceWidget(QWidget *widget, const QRect &rect)
{
    if (widget->geometry() != rect)
        widget->setGeometry(rect);
}

void PlaceWidget(QWidget *widget, int left, int top, int width, int height)
{
    // A negative width or height is kept at 0.
    PlaceWidget(widget, QRect(left, top, qMax(0, width), qMax(0, height)));
}

void MoveWidget(QWidget *widget, int left, int top)
{
    if (widget->pos() != QPoint(left, top))
        widget->move(left, top);
}

void SetLabelText(QLabel *label, const QString &text)
{
    if (label->text() != text) {
        label->setText(text);
        // The label is resized to fit its new text.
        label->adjustSize();
    }
}

} // namespace PageLook
