#pragma once

#include "NeroltFormCode.h"

#include <QDeadlineTimer>

class QPlainTextEdit;
class QProgressBar;
class QTimer;

// The self-update window: shown while the client asks the update server for a newer copy of
// itself. It cannot be closed until that job has ended, which is at most SelfUpdateLimitMs
// after the window was shown; the job leaves its result in WindowResult (2 a newer client was
// downloaded).
class TNeroltControlForm : public TNeroltForm
{
    Q_OBJECT
public:
    explicit TNeroltControlForm(QWidget *parent = nullptr);

    QPlainTextEdit *NeroltControlHelpLabel;
    QProgressBar *NeroltControlProgress;
    QTimer *NeroltControlStartTimer;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    void NeroltControlStartTimerTimer();
    void NeroltControlIdFTPWork();

    QDeadlineTimer m_deadline; // the end of the self-update's time
};
