#pragma once

#include "NeroltFormCode.h"

class QPlainTextEdit;
class QProgressBar;
class QTimer;

// The order-sending window: 2.5 seconds after it is shown it uploads OrderLocalFile to the
// order server under OrderRemoteName, in rounds of up to ten attempts that end within
// OrderRoundMs each; after a failed round the user is asked whether to try again. It cannot be
// closed while the job runs. WindowResult is 1 when the order was stored, 0 when the user gave
// up.
class TNeroltOrderSendForm : public TNeroltForm
{
    Q_OBJECT
public:
    explicit TNeroltOrderSendForm(QWidget *parent = nullptr);

    QPlainTextEdit *NeroltOrderSendHelpLabel;
    QProgressBar *NeroltOrderSendProgress;
    QTimer *NeroltOrderSendStartTimer;

    // How many rounds of attempts the job has made.
    int RoundCount() const { return m_rounds; }

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    void NeroltOrderSendStartTimerTimer();
    void NeroltOrderSendIdFTPWork();

    int m_rounds = 0;
};

inline const QString OrderRetryQuestion =
    QStringLiteral("Niestety nie udało się połączyć z firma Halvek. Czy chcesz ponowić próbę ?");
