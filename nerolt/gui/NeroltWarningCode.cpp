/*
 * Builds and runs the modal warning box: a read-only text area and one Zamknij link in a window of
 * the standard box size. ShowNeroltWarning creates the box on the stack, puts the text in and
 * blocks in exec() until the box closes. When shown, FormShow resets the window result, applies
 * the colours and focuses the text. FormCloseQuery answers with the link's enabled state, which
 * RefreshCloseLink sets to enabled.
 */
#include "NeroltWarningCode.h"

#include "NeroltLink.h"
#include "NeroltLook.h"
#include "NeroltTypeCode.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

TNeroltWarningForm::TNeroltWarningForm(QWidget *parent)
    : TNeroltForm(QStringLiteral("Ostrzeżenie"), NeroltLook::BoxWidth, NeroltLook::BoxHeight,
                  parent)
{
    setObjectName(QStringLiteral("NeroltWarningForm"));
    NeroltWarningHelpLabel = addHeaderMemo(this, 236, QStringLiteral("NeroltWarningHelpLabel"));
    NeroltWarningClose = addLink(QStringLiteral("Cancel"), QStringLiteral("Zamknij"), 0, 72);
    // The link's width is known only once it exists, so it is added at x 0 and then moved to stand
    // 8 pixels in from the window's right edge.
    NeroltWarningClose->place(width() - 8 - NeroltWarningClose->width(), 72);
    connect(NeroltWarningClose, &TNeroltLink::clicked, this,
            &TNeroltWarningForm::NeroltWarningCloseImageClick);
}

void TNeroltWarningForm::FormShow()
{
    nt().WindowResult = wrClosed;
    NeroltLook::applyTextColors(NeroltWarningHelpLabel);
    NeroltWarningClose->setCaptionBackground(NeroltLook::WindowColor);
    RefreshCloseLink();
    NeroltWarningHelpLabel->setFocus();
}

void TNeroltWarningForm::RefreshCloseLink()
{
    NeroltWarningClose->setLinkEnabled(true);
}

bool TNeroltWarningForm::FormCloseQuery()
{
    return NeroltWarningClose->isLinkEnabled();
}

void TNeroltWarningForm::NeroltWarningCloseImageClick()
{
    if (NeroltWarningClose->isLinkEnabled())
        close();
}

void TNeroltWarningForm::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TNeroltForm::keyReleaseEvent(event);
}

void ShowNeroltWarning(const QString &text)
{
    TNeroltWarningForm box;
    box.NeroltWarningHelpLabel->setPlainText(text);
    box.exec();
}
