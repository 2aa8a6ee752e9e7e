#pragma once

#include "NeroltFormCode.h"

class QPlainTextEdit;
class TNeroltLink;

// The warning box: a text and "Zamknij"; Escape closes it too.
class TNeroltWarningForm : public TNeroltForm
{
    Q_OBJECT
public:
    explicit TNeroltWarningForm(QWidget *parent = nullptr);

    QPlainTextEdit *NeroltWarningHelpLabel;
    TNeroltLink *NeroltWarningClose;

    void RefreshCloseLink();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void NeroltWarningCloseImageClick();
};

// Shows text in a new warning box, modally.
void ShowNeroltWarning(const QString &text);
