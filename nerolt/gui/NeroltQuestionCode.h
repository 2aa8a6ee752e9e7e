#pragma once

#include "NeroltFormCode.h"

class QPlainTextEdit;
class TNeroltLink;

// The question box: "Zatwierdź" gives WindowResult 1, "Rezygnuj" and the close box 0.
class TNeroltQuestionForm : public TNeroltForm
{
    Q_OBJECT
public:
    explicit TNeroltQuestionForm(QWidget *parent = nullptr);

    QPlainTextEdit *NeroltQuestionHelpLabel;
    TNeroltLink *NeroltQuestionOk;
    TNeroltLink *NeroltQuestionCancel;

protected:
    void FormShow() override;

private:
    void NeroltQuestionOkImageClick();
    void NeroltQuestionCancelImageClick();
};

// Asks the question in a new question box, modally; true when the user confirmed.
bool AskNeroltQuestion(const QString &text);
