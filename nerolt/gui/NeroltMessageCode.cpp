/*
 * Shows a short text in a small modal box with a close link as its only control. The constructor
 * lays out the header memo and the link. FormShow resets the shared WindowResult to wrClosed,
 * colours the memo and enables the link, and FormCloseQuery lets the box close only while that
 * link is enabled.
 */
#include "NeroltMessageCode.h"

#include "NeroltLink.h"
#include "NeroltLook.h"
#include "NeroltTypeCode.h"

#include <QPlainTextEdit>

TNeroltMessageForm::TNeroltMessageForm(QWidget *parent)
    : TNeroltForm(QStringLiteral("Informacja"), NeroltLook::BoxWidth, NeroltLook::BoxHeight, parent)
{
    setObjectName(QStringLiteral("NeroltMessageForm"));
    NeroltMessageHelpLabel = addHeaderMemo(this, 236, QStringLiteral("NeroltMessageHelpLabel"));
    NeroltMessageClose = addLink(QStringLiteral("Cancel"), QStringLiteral("Zamknij"), 0, 72);
    // The link is created at x 0 so that its width is known, then moved flush right with an
    // 8-pixel margin: in the 314-wide box, a 90-wide link lands at x 216.
    NeroltMessageClose->place(width() - 8 - NeroltMessageClose->width(), 72);
    connect(NeroltMessageClose, &TNeroltLink::clicked, this,
            &TNeroltMessageForm::NeroltMessageCloseImageClick);
}

void TNeroltMessageForm::FormShow()
{
    nt().WindowResult = wrClosed;
    NeroltLook::applyTextColors(NeroltMessageHelpLabel);
    NeroltMessageClose->setCaptionBackground(NeroltLook::MemoColor);
    ResetLinkStyles();
    RefreshCloseLink();
    NeroltMessageHelpLabel->setFocus();
}

void TNeroltMessageForm::RefreshCloseLink()
{
    nt().WindowResult = wrClosed;
    NeroltMessageClose->setLinkEnabled(true);
}

bool TNeroltMessageForm::FormCloseQuery()
{
    return NeroltMessageClose->isLinkEnabled();
}

void TNeroltMessageForm::NeroltMessageCloseImageClick()
{
    if (!NeroltMessageClose->isLinkEnabled())
        return;
    nt().WindowResult = wrClosed;
    close();
}

void ShowNeroltMessage(const QString &text)
{
    TNeroltMessageForm box;
    // The text is set before exec, so it is already in place when the box first appears.
    box.NeroltMessageHelpLabel->setPlainText(text);
    box.exec();
}
