/*
 * Puts a picture label and a caption label under one widget, whose event filter makes both act as
 * one link. Entering or moving over either part underlines the caption while the link is enabled.
 * Leaving either part emits mouseLeft, and a left-button release inside the part that received it
 * emits clicked while enabled. setLinkEnabled switches the cursor, the caption's palette state and
 * the picture between kind + "Color" and kind + "Gray".
 */
#include "NeroltLink.h"

#include "NeroltLook.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

TNeroltLink::TNeroltLink(const QString &pictureKind, const QString &caption, QWidget *parent)
    : QWidget(parent), m_kind(pictureKind), m_image(new QLabel(this)),
      m_label(new QLabel(caption, this))
{
    m_image->setGeometry(0, 0, 24, 24);
    m_label->setFont(NeroltLook::linkFont());
    m_label->adjustSize();
    // The caption sits 30 pixels right of the 24-pixel picture and 8 pixels down.
    m_label->move(30, 8);
    for (QLabel *part : {m_image, m_label}) {
        part->setMouseTracking(true);
        part->installEventFilter(this);
    }
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, NeroltLook::TextColor);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, NeroltLook::DisabledTextColor);
    m_label->setPalette(palette);
    // Example: a 60 x 16 caption gives a 90 x 24 link, since qMax(24, 8 + 16) is 24.
    resize(30 + m_label->width(), qMax(24, 8 + m_label->height()));
    setLinkEnabled(true);
}

void TNeroltLink::place(int x, int y)
{
    move(x, y);
}

void TNeroltLink::setLinkEnabled(bool enabled)
{
    m_enabled = enabled;
    m_label->setEnabled(enabled);
    const QCursor cursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_label->setCursor(cursor);
    m_image->setCursor(cursor);
    QPixmap pixmap = NeroltLook::picture(m_kind + (enabled ? "Color" : "Gray"));
    if (pixmap.isNull()) // a picture of its own that never changes state
        pixmap = NeroltLook::picture(m_kind + "Color");
    m_image->setPixmap(pixmap);
    // Disabling clears any underline at once, because hover does nothing for a disabled link.
    if (!enabled)
        resetStyle();
}

void TNeroltLink::resetStyle()
{
    QFont font = m_label->font();
    // Bold is set again, so the caption keeps its weight even if the font was changed.
    font.setBold(true);
    font.setUnderline(false);
    m_label->setFont(font);
}

bool TNeroltLink::isUnderlined() const
{
    return m_label->font().underline();
}

void TNeroltLink::setCaptionBackground(const QColor &color)
{
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::Window, color);
    m_label->setPalette(palette);
    // Without auto-fill, the label would not paint its Window colour.
    m_label->setAutoFillBackground(true);
}

void TNeroltLink::hover()
{
    if (!m_enabled)
        return;
    QFont font = m_label->font();
    font.setUnderline(true);
    m_label->setFont(font);
}

bool TNeroltLink::eventFilter(QObject *watched, QEvent *event)
{
    // Objects other than the two parts go to the base filter untouched.
    if (watched != m_image && watched != m_label)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        hover();
        break;
    case QEvent::Leave:
        emit mouseLeft();
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *part = static_cast<QWidget *>(watched);
        if (m_enabled && mouse->button() == Qt::LeftButton &&
            part->rect().contains(mouse->position().toPoint()))
            emit clicked();
        // Every release on a part is consumed, whether or not it produced a click.
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
