#pragma once

#include "NeroltFormCode.h"

class QPlainTextEdit;
class TNeroltLink;

// The bank-transfer window: where and how a prepaid order is paid. The bank and the account come
// from the configuration file alone; without valid ones the window says so and names none.
class TNeroltOrderInfoForm : public TNeroltForm
{
    Q_OBJECT
public:
    explicit TNeroltOrderInfoForm(QWidget *parent = nullptr);

    QPlainTextEdit *NeroltOrderInfoHelp;
    QPlainTextEdit *NeroltOrderInfoText;
    TNeroltLink *NeroltOrderInfoClose;

    void NeroltOrderInfoCloseImageClick();

protected:
    void FormShow() override;
};

// The prepayment text for the product symbol, with the bank's name and grouped account number,
// or, when these are not valid, a text that names no account.
QString PrepaymentText(const QString &productSymbol, const QString &bankName,
                       const QString &account, bool valid);
