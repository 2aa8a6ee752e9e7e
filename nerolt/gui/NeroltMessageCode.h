#pragma once

#include "NeroltFormCode.h"

class QPlainTextEdit;
class TNeroltLink;

// The information box: a text and "Zamknij"; WindowResult stays 0.
class TNeroltMessageForm : public TNeroltForm
{
    Q_OBJECT
public:
    explicit TNeroltMessageForm(QWidget *parent = nullptr);

    QPlainTextEdit *NeroltMessageHelpLabel;
    TNeroltLink *NeroltMessageClose;

    void RefreshCloseLink();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    void NeroltMessageCloseImageClick();
};

// Shows text in a new information box, modally.
void ShowNeroltMessage(const QString &text);
