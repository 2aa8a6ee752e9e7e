/*
 * Runs the order upload in a modal window. FormShow resets the shared job flags and starts a
 * single-shot timer, whose handler runs upload rounds in a loop and asks after each failed round
 * whether to retry. During a round the progress callback pumps the event loop so the window
 * repaints, while FormCloseQuery refuses to close until JobFinished is set. The handler sets
 * JobFinished and WindowResult before closing, so the caller reads wrDone only after a round that
 * succeeded.
 */
#include "NeroltOrderSendCode.h"

#include "NeroltLook.h"
#include "NeroltOrderData.h"
#include "NeroltQuestionCode.h"
#include "NeroltTypeCode.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

TNeroltOrderSendForm::TNeroltOrderSendForm(QWidget *parent)
    : TNeroltForm(QStringLiteral("Informacja"), NeroltLook::JobWidth, NeroltLook::JobHeight, parent)
{
    setObjectName(QStringLiteral("NeroltOrderSendForm"));
    NeroltOrderSendHelpLabel = addHeaderMemo(this, 236, QStringLiteral("NeroltOrderSendHelpLabel"));
    NeroltOrderSendProgress = new QProgressBar(this);
    NeroltOrderSendProgress->setObjectName(QStringLiteral("NeroltOrderSendProgress"));
    NeroltOrderSendProgress->setGeometry(8, 72, 298, 17);
    NeroltOrderSendProgress->setRange(0, 0); // a moving block, no position
    NeroltOrderSendProgress->setTextVisible(false);
    NeroltOrderSendStartTimer = new QTimer(this);
    // The upload starts 2.5 seconds after the window appeared, never earlier, as a coarse
    // timer may.
    NeroltOrderSendStartTimer->setTimerType(Qt::PreciseTimer);
    NeroltOrderSendStartTimer->setSingleShot(true);
    NeroltOrderSendStartTimer->setInterval(2500);
    connect(NeroltOrderSendStartTimer, &QTimer::timeout, this,
            &TNeroltOrderSendForm::NeroltOrderSendStartTimerTimer);
}

void TNeroltOrderSendForm::FormShow()
{
    nt().WindowResult = wrClosed;
    // Until the timer handler sets this again, FormCloseQuery refuses every close request.
    nt().JobFinished = false;
    NeroltLook::applyTextColors(NeroltOrderSendHelpLabel);
    NeroltOrderSendHelpLabel->setPlainText(QStringLiteral(
        "Państwa zamówienie jest aktualnie przesyłane do firmy Halvek. Proszę czekać ..."));
    NeroltOrderSendStartTimer->start();
}

bool TNeroltOrderSendForm::FormCloseQuery()
{
    return nt().JobFinished;
}

void TNeroltOrderSendForm::NeroltOrderSendIdFTPWork()
{
    // Keeps the window painted and the block moving; a close request meanwhile is refused.
    QCoreApplication::processEvents();
}

void TNeroltOrderSendForm::NeroltOrderSendStartTimerTimer()
{
    NeroltOrderSendStartTimer->stop();
    NeroltState &state = nt();
    for (;;) {
        // Counts every round started, the successful one included; RoundCount reports it.
        ++m_rounds;
        // Returns 0 so that a progress report never stops the transfer.
        if (RunOrderUploadRound([this](qint64, qint64) {
                NeroltOrderSendIdFTPWork();
                return 0;
            })) {
            // JobFinished must be set before close(), otherwise FormCloseQuery would refuse the
            // close.
            state.JobFinished = true;
            state.WindowResult = wrDone;
            close();
            return;
        }
        // Declining ends the loop as a failure; confirming starts the next round at once.
        if (!AskNeroltQuestion(OrderRetryQuestion))
            break;
    }
    state.JobFinished = true;
    state.WindowResult = wrClosed;
    close();
}
