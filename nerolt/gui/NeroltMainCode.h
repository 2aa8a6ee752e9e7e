#pragma once

#include "NeroltFormCode.h"

class QPlainTextEdit;
class QProgressBar;
class QTextBrowser;
class QTimer;

// The client's main window. Its start-up finds the folders, runs the self-update, reads and
// checks the configuration and arms the start timer; the timer's handler is where the product
// program is started and the check for updates, offers and catalogues runs, after which the
// summary panel takes the place of the start panel.
class TNeroltMainForm : public TNeroltForm
{
    Q_OBJECT
public:
    explicit TNeroltMainForm(QWidget *parent = nullptr);

    // The start-up, run before the window is shown. False when the client is to end: after the
    // hand-over to the companion, or after a warning about the configuration.
    bool StartUp();

    // Shows the panel that MainPanelState names.
    void ShowPanelForState();

    QWidget *NeroltStartPanel;
    QPlainTextEdit *NeroltStartHelp;
    QTextBrowser *NeroltStartInfo;
    QProgressBar *NeroltStartProgressBar;
    QWidget *NeroltEndPanel;
    QTimer *NeroltStartTimer;

protected:
    void NeroltStartTimerTimer();

private:
    void ApplyFixedLook();
};

// The program entry: the application, the main window and its message loop.
int RunUpdateClient(int argc, char *argv[]);
