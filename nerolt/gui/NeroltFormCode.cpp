/*
 * Base dialog for the client's windows. Size, font and colours are set at construction. On each
 * non-spontaneous show, the window centres itself on the primary screen, reapplies its colours and
 * calls the subclass hook FormShow. Closing asks FormCloseQuery first. reject ends with mrCancel,
 * and Escape is swallowed. Mouse motion over the background, or leaving the window, resets every
 * link's underline.
 */
#include "NeroltFormCode.h"

#include "NeroltLink.h"
#include "NeroltLook.h"
#include "NeroltTypeCode.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>

TNeroltForm::TNeroltForm(const QString &caption, int width, int height, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(caption);
    setFixedSize(width, height);
    setFont(NeroltLook::windowFont());
    // Tracking makes mouseMoveEvent run with no button pressed, which is how moving off a link
    // onto the background clears its underline.
    setMouseTracking(true);
    NeroltLook::applyWindowColors(this);
}

void TNeroltForm::ResetLinkStyles()
{
    const QList<TNeroltLink *> links = findChildren<TNeroltLink *>();
    for (TNeroltLink *link : links)
        link->resetStyle();
}

void TNeroltForm::reject()
{
    // Every reject ends with mrCancel as the dialog's result.
    done(mrCancel);
}

TNeroltLink *TNeroltForm::addLink(const QString &pictureKind, const QString &caption, int x, int y)
{
    auto *link = new TNeroltLink(pictureKind, caption, this);
    link->place(x, y);
    // Leaving one link resets all the links of the window, not only that one.
    connect(link, &TNeroltLink::mouseLeft, this, &TNeroltForm::ResetLinkStyles);
    return link;
}

QPlainTextEdit *TNeroltForm::addHeaderMemo(QWidget *parent, int memoWidth, const QString &name)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    NeroltLook::makeGuidanceMemo(memo);
    NeroltLook::addHeader(parent, memo, parent->width(), memoWidth);
    return memo;
}

void TNeroltForm::showEvent(QShowEvent *event)
{
    // Spontaneous shows, which come from the window system, neither recentre the window nor rerun
    // FormShow.
    if (!event->spontaneous()) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            // frameGeometry includes the title bar, so the whole frame is centred.
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        NeroltLook::applyWindowColors(this);
        FormShow();
    }
    QDialog::showEvent(event);
}

void TNeroltForm::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        // Ignoring the event keeps the window open.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TNeroltForm::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject on Escape; the client's windows ignore it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TNeroltForm::mouseMoveEvent(QMouseEvent *event)
{
    ResetLinkStyles();
    QDialog::mouseMoveEvent(event);
}

void TNeroltForm::leaveEvent(QEvent *event)
{
    ResetLinkStyles();
    QDialog::leaveEvent(event);
}
