/*
 * Builds a two-link question box whose links set the shared WindowResult and close it.
 * AskNeroltQuestion creates a box, puts the text into its memo, runs it modally and reads
 * WindowResult afterwards. FormShow resets WindowResult to closed first, so closing the box any
 * other way counts as no.
 */
#include "NeroltQuestionCode.h"

#include "NeroltLink.h"
#include "NeroltLook.h"
#include "NeroltTypeCode.h"

#include <QPlainTextEdit>

TNeroltQuestionForm::TNeroltQuestionForm(QWidget *parent)
    : TNeroltForm(QStringLiteral("Decyzja"), NeroltLook::BoxWidth, NeroltLook::BoxHeight, parent)
{
    setObjectName(QStringLiteral("NeroltQuestionForm"));
    NeroltQuestionHelpLabel = addHeaderMemo(this, 236, QStringLiteral("NeroltQuestionHelpLabel"));
    NeroltQuestionCancel = addLink(QStringLiteral("Cancel"), QStringLiteral("Rezygnuj"), 0, 72);
    // The links are placed from the right: Cancel 8 pixels from the right edge and OK 12 pixels
    // left of Cancel, so their positions follow each caption's width.
    NeroltQuestionCancel->place(width() - 8 - NeroltQuestionCancel->width(), 72);
    NeroltQuestionOk = addLink(QStringLiteral("Apply"), QStringLiteral("Zatwierdź"), 0, 72);
    NeroltQuestionOk->place(NeroltQuestionCancel->x() - 12 - NeroltQuestionOk->width(), 72);
    connect(NeroltQuestionOk, &TNeroltLink::clicked, this,
            &TNeroltQuestionForm::NeroltQuestionOkImageClick);
    connect(NeroltQuestionCancel, &TNeroltLink::clicked, this,
            &TNeroltQuestionForm::NeroltQuestionCancelImageClick);
}

void TNeroltQuestionForm::FormShow()
{
    nt().WindowResult = wrClosed;
    NeroltLook::applyTextColors(NeroltQuestionHelpLabel);
    NeroltQuestionOk->setCaptionBackground(NeroltLook::MemoColor);
    NeroltQuestionCancel->setCaptionBackground(NeroltLook::MemoColor);
    ResetLinkStyles();
    NeroltQuestionHelpLabel->setFocus();
}

void TNeroltQuestionForm::NeroltQuestionOkImageClick()
{
    if (!NeroltQuestionOk->isLinkEnabled())
        return;
    nt().WindowResult = wrDone;
    close();
}

void TNeroltQuestionForm::NeroltQuestionCancelImageClick()
{
    if (!NeroltQuestionCancel->isLinkEnabled())
        return;
    nt().WindowResult = wrClosed;
    close();
}

bool AskNeroltQuestion(const QString &text)
{
    TNeroltQuestionForm box;
    box.NeroltQuestionHelpLabel->setPlainText(text);
    box.exec();
    // The answer is read from the shared state, since the box itself keeps no result once exec
    // returns.
    return nt().WindowResult == wrDone;
}
