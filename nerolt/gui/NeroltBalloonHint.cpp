/*
 * Shows a field's tool tip in a label window of its own beside the pointer, and hides it on a
 * precise single-shot timer once the field's tool tip duration has passed. attach finds or creates
 * one hint object per window as a direct child of that window, then installs it as an event filter
 * on the field; the constructor also makes it filter the window itself. A ToolTip event on a field
 * goes to showFor, which records the field in m_field. Every hiding path goes through hideBalloon.
 */
#include "NeroltBalloonHint.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

namespace
{

// Below and to the right of the pointer, as a tool tip goes; beside or above it where the
// screen ends there, so that a form moved to an edge still shows the whole hint.
QPoint placeOnScreen(const QPoint &pointer, const QSize &size)
{
    // Starts 2 pixels right of and 16 below the pointer. Example: pointer (1000, 700), size 120 x
    // 30, available area ending at column 1023: 1002 + 120 > 1024, so x becomes 1000 - 4 - 120 =
    // 876, to the left of the pointer.
    QPoint at = pointer + QPoint(2, 16);
    const QScreen *screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return at;
    const QRect room = screen->availableGeometry();
    // right() is the last column inside the area, so right() + 1 is the first column past it;
    // bottom() works the same way.
    if (at.x() + size.width() > room.right() + 1)
        at.setX(pointer.x() - 4 - size.width());
    if (at.y() + size.height() > room.bottom() + 1)
        at.setY(pointer.y() - 4 - size.height());
    // qMax keeps the upper bound from falling below the lower one, so a hint larger than the area
    // sits at its left or top edge.
    at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() + 1 - size.width())));
    at.setY(qBound(room.top(), at.y(), qMax(room.top(), room.bottom() + 1 - size.height())));
    return at;
}

} // namespace

// As a child of window it is found again by attach and is deleted with the window.
TNeroltBalloonHint::TNeroltBalloonHint(QWidget *window) : QObject(window)
{
    // A window of its own, owned by the form, so it goes with it.
    m_balloon = new QLabel(window, Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
    m_balloon->setObjectName(QStringLiteral("NeroltBalloon"));
    m_balloon->setPalette(QToolTip::palette());
    m_balloon->setFont(QToolTip::font());
    m_balloon->setForegroundRole(QPalette::ToolTipText);
    m_balloon->setBackgroundRole(QPalette::ToolTipBase);
    m_balloon->setAutoFillBackground(true);
    m_balloon->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_balloon->setMargin(4);
    m_balloon->setTextFormat(Qt::PlainText);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_hideTimer, &QTimer::timeout, this, &TNeroltBalloonHint::hideBalloon);
    // Lets the balloon hide when the window hides, even while the pointer is still over a field.
    window->installEventFilter(this);
}

void TNeroltBalloonHint::attach(QWidget *field)
{
    QWidget *window = field->window();
    // Only direct children are searched; the first field of a window creates the hint and later
    // fields share it.
    auto *hint = window->findChild<TNeroltBalloonHint *>(QString(), Qt::FindDirectChildrenOnly);
    if (!hint)
        hint = new TNeroltBalloonHint(window);
    field->installEventFilter(hint);
}

bool TNeroltBalloonHint::isShown() const
{
    return m_balloon->isVisible();
}

QString TNeroltBalloonHint::shownText() const
{
    // Empty while hidden, although the label keeps its last text.
    return isShown() ? m_balloon->text() : QString();
}

void TNeroltBalloonHint::showFor(QWidget *field, const QPoint &globalPos)
{
    m_field = field;
    // adjustSize runs before the move because placeOnScreen needs the final size.
    m_balloon->setText(field->toolTip());
    m_balloon->adjustSize();
    m_balloon->move(placeOnScreen(globalPos, m_balloon->size()));
    m_balloon->show();
    // Restarting replaces any earlier countdown, so a second hint gets the full duration.
    m_hideTimer.start(field->toolTipDuration());
}

void TNeroltBalloonHint::hideBalloon()
{
    m_hideTimer.stop();
    m_balloon->hide();
    // With m_field cleared, later Leave, Hide or press events of that field are ignored.
    m_field = nullptr;
}

bool TNeroltBalloonHint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Hide)
            hideBalloon();
        return false;
    }
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto *field = static_cast<QWidget *>(watched);
        // An empty tool tip or a duration of zero or less passes the event on untouched.
        if (field->toolTip().isEmpty() || field->toolTipDuration() <= 0)
            return false;
        showFor(field, static_cast<QHelpEvent *>(event)->globalPos());
        // Consuming the event keeps the standard tool tip from appearing as well.
        return true;
    }
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::MouseButtonPress:
        // Events from other fields never hide a balloon shown for this one.
        if (watched == m_field)
            hideBalloon();
        break;
    default:
        break;
    }
    return false;
}
