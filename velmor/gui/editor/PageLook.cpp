/*
 * Collects small helpers the editor pages use to set text, colours and geometry on their controls,
 * each doing nothing when the control already matches. NamedGeometry maps object names below a
 * root widget to controls and caches them with guarded pointers. Apply puts a computed
 * PageGeometry onto those controls: captions first, then grid column widths, then rectangles.
 */
#include "PageLook.h"

#include "GridView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace PageLook
{

QString MemoText(const QPlainTextEdit *memo)
{
    QString text = memo->toPlainText();
    // With this conversion, "a\nb" becomes "a\r\nb".
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void SetMemoText(QPlainTextEdit *memo, const QString &text)
{
    QString plain = text;
    // CR LF is replaced before lone CRs, so one CR LF break becomes one line break and not two.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (memo->toPlainText() != plain)
        memo->setPlainText(plain);
}

void SetFieldColour(QWidget *widget, bool buttonFace)
{
    QPalette pal = widget->palette();
    // The colour comes from a default-constructed palette, the application's palette, and not from
    // the widget's own palette, which may already have been changed.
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
    // Negative sizes are clamped to 0 before comparing, so a squeezed layout never sets a negative
    // geometry.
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
        // The label is resized only when its text changed, so a layout pass that finds the same
        // text keeps its size.
        label->adjustSize();
    }
}

void NameRowButtons(QPushButton *const *buttons, const QString &prefix)
{
    // `buttons` must point to at least five buttons, in the order of these names.
    const char *names[5] = {"ClearButton", "NewButton", "InsertButton", "CorectButton",
                            "DeleteButton"};
    for (int i = 0; i < 5; ++i)
        buttons[i]->setObjectName(prefix + QLatin1String(names[i]));
}

QWidget *NamedGeometry::Named(const QString &name)
{
    auto found = m_named.constFind(name);
    // A name whose control was destroyed has a null guarded pointer here, which forces a fresh
    // scan.
    if (found != m_named.constEnd() && found.value())
        return found.value();
    // A name already found missing after a scan returns null without scanning again, until Reset.
    if (m_built && m_missing.contains(name))
        return nullptr;
    // Built on first use and again when a control is asked for that was made later.
    m_named.clear();
    // The root is inserted first, and for each duplicate name the first child found is kept.
    m_named.insert(m_root->objectName(), m_root);
    for (QWidget *w : m_root->findChildren<QWidget *>()) {
        if (!w->objectName().isEmpty() && !m_named.contains(w->objectName()))
            m_named.insert(w->objectName(), w);
    }
    m_built = true;
    QWidget *w = m_named.value(name);
    if (!w)
        m_missing.insert(name);
    return w;
}

QSize NamedGeometry::TextSize(const QString &name)
{
    QWidget *w = Named(name);
    if (!w)
        return QSize();
    if (auto *label = qobject_cast<QLabel *>(w); label && label->text().isEmpty())
        return QSize(0, label->sizeHint().height());
    return w->sizeHint();
}

int NamedGeometry::WrappedHeight(const QString &name, int width)
{
    QWidget *w = Named(name);
    if (!w)
        return 0;
    // Measuring wrapped text is costly: a label already at this width keeps its height.
    if (w->width() == width && w->height() > 0)
        return w->height();
    return w->heightForWidth(width);
}

bool NamedGeometry::ApplyCaptions(const PageGeometry &geometry)
{
    bool changed = false;
    for (auto it = geometry.Captions.cbegin(); it != geometry.Captions.cend(); ++it) {
        auto *label = qobject_cast<QLabel *>(Named(it.key()));
        // Names of controls that are not labels are skipped.
        if (label && label->text() != it.value()) {
            label->setText(it.value());
            changed = true;
        }
    }
    return changed;
}

void NamedGeometry::Apply(const PageGeometry &geometry)
{
    ApplyCaptions(geometry);
    for (auto it = geometry.Columns.cbegin(); it != geometry.Columns.cend(); ++it) {
        if (auto *grid = qobject_cast<GridView *>(Named(it.key()))) {
            // Each width list must have no more entries than the grid has columns.
            for (int c = 0; c < it.value().size(); ++c)
                grid->SetColumnWidthOf(c, it.value().at(c));
        }
    }
    for (auto it = geometry.Rects.cbegin(); it != geometry.Rects.cend(); ++it) {
        if (QWidget *w = Named(it.key()))
            PlaceWidget(w, it.value());
    }
}

} // namespace PageLook
