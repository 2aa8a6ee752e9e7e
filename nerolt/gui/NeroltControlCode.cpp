#include "NeroltControlCode.h"

#include "NeroltLook.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

TNeroltControlForm::TNeroltControlForm(QWidget *parent)
    : TNeroltForm(QStringLiteral("Informacja"), NeroltLook::JobWidth, NeroltLook::JobHeight, parent)
{
    setObjectName(QStringLiteral("NeroltControlForm"));
    NeroltControlHelpLabel = addHeaderMemo(this, 236, QStringLiteral("NeroltControlHelpLabel"));
    NeroltControlProgress = new QProgressBar(this);
    NeroltControlProgress->setObjectName(QStringLiteral("NeroltControlProgress"));
    NeroltControlProgress->setGeometry(8, 72, 298, 17);
    NeroltControlProgress->setRange(0, 0); // a moving block, no position
    NeroltControlProgress->setTextVisible(false);
    NeroltControlStartTimer = new QTimer(this);
    NeroltControlStartTimer->setTimerType(Qt::PreciseTimer); // a coarse one may fire early
    NeroltControlStartTimer->setInterval(1000);
    connect(NeroltControlStartTimer, &QTimer::timeout, this,
            &TNeroltControlForm::NeroltControlStartTimerTimer);
}

void TNeroltControlForm::FormShow()
{
    nt().WindowResult = wrClosed;
    nt().JobFinished = false;
    // The limit counts from here, so the wait before the job starts is part of it.
    m_deadline.setRemainingTime(SelfUpdateLimitMs);
    NeroltLook::applyTextColors(NeroltControlHelpLabel);
    NeroltControlHelpLabel->clear();
    NeroltControlHelpLabel->setPlainText(
        QStringLiteral("Trwa uruchamianie programu. Proszę czekać ..."));
    NeroltControlStartTimer->start();
}

bool TNeroltControlForm::FormCloseQuery()
{
    return nt().JobFinished;
}

void TNeroltControlForm::NeroltControlIdFTPWork()
{
    // Keeps the window painted and the progress block moving during a transfer; a close
    // request that comes in meanwhile is refused by the close query.
    QCoreApplication::processEvents();
}

void TNeroltControlForm::NeroltControlStartTimerTimer()
{
    NeroltControlStartTimer->stop();
    const int result = RunSelfUpdate([this](qint64, qint64) { NeroltControlIdFTPWork(); },
                                     int(qMax<qint64>(0, m_deadline.remainingTime())));
    nt().JobFinished = true;
    nt().WindowResult = result;
    close();
}
