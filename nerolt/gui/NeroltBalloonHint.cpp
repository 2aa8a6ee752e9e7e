#include "NeroltBalloonHint.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QWidget>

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
    window->installEventFilter(this);
}

void TNeroltBalloonHint::attach(QWidget *field)
{
    QWidget *window = field->window();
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
    return isShown() ? m_balloon->text() : QString();
}

void TNeroltBalloonHint::showFor(QWidget *field, const QPoint &globalPos)
{
    m_field = field;
    m_balloon->setText(field->toolTip());
    m_balloon->adjustSize();
    m_balloon->move(globalPos + QPoint(2, 16));
    m_balloon->show();
    m_hideTimer.start(field->toolTipDuration());
}

void TNeroltBalloonHint::hideBalloon()
{
    m_hideTimer.stop();
    m_balloon->hide();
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
        if (field->toolTip().isEmpty() || field->toolTipDuration() <= 0)
            return false;
        showFor(field, static_cast<QHelpEvent *>(event)->globalPos());
        return true;
    }
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::MouseButtonPress:
        if (watched == m_field)
            hideBalloon();
        break;
    default:
        break;
    }
    return false;
}
