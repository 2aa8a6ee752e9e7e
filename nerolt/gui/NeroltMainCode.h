#pragma once

#include "NeroltFormCode.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTextBrowser;
class QTimer;

// The client's main window. Its start-up finds the folders, runs the self-update, reads and
// checks the configuration and arms the start timer; the timer's handler starts the product
// program and runs the check for updates, offers and catalogues, after which the summary panel
// takes the place of the start panel. The summary stays on screen at most once a day per
// product, may close itself after 20 seconds and flashes until the mouse passes over it.
class TNeroltMainForm : public TNeroltForm
{
    Q_OBJECT
public:
    explicit TNeroltMainForm(QWidget *parent = nullptr);

    // The start-up, run before the window is shown. False when the client is to end: after the
    // hand-over to the companion, or after a warning about the configuration.
    bool StartUp();

    // Shows the panel that MainPanelState names; entering the summary applies the once-a-day
    // rule, the stored auto-close choice and starts the flashing.
    void ShowPanelForState();

    // Enables the row links from UpdateFound, OffersFound and CatalogsFound.
    void RefreshSummaryLinks();

    // Shows a window opened from a summary row modally, then refreshes the links. An auto-close
    // that comes due meanwhile waits until the window is closed and counts its 20 seconds
    // afresh from then.
    void ShowRowWindow(QDialog &window);

    // How often the window has flashed since the summary was shown.
    int FlashCount() const { return m_flashCount; }

    QWidget *NeroltStartPanel;
    QPlainTextEdit *NeroltStartHelp;
    QTextBrowser *NeroltStartInfo;
    QProgressBar *NeroltStartProgressBar;

    QWidget *NeroltEndPanel;
    QPlainTextEdit *NeroltEndHelp;
    QLabel *NeroltEndUpdateInfo;
    TNeroltLink *NeroltEndUpdateLink;
    QLabel *NeroltEndOfferInfo;
    TNeroltLink *NeroltEndOfferLink;
    QLabel *NeroltEndCatalogInfo;
    TNeroltLink *NeroltEndCatalogLink;
    QCheckBox *NeroltEndDelayCheckBox;
    QLabel *NeroltEndDelayLabel;
    TNeroltLink *NeroltEndCloseLink;

    QTimer *NeroltStartTimer; // 100 ms, one shot: the check
    QTimer *NeroltDelayTimer; // 20 s: the auto-close
    QTimer *NeroltFrontTimer; // 500 ms: the flashing

    void NeroltStartTimerTimer();
    void NeroltDelayTimerTimer();
    void NeroltFrontTimerTimer();
    void NeroltEndUpdateImageClick();
    void NeroltEndOfferImageClick();
    void NeroltEndCatalogImageClick();
    void NeroltEndCloseImageClick();
    void NeroltEndDelayCheckBoxClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ApplyFixedLook();
    void BuildSummaryPanel();
    QLabel *addRowCaption(const QString &name, const QString &text, int y);
    TNeroltLink *addPanelLink(const QString &pictureKind, const QString &caption, int y);
    // Mouse over the form or the summary's background: the flashing stops.
    void FormMouseMove();

    bool m_closed = false;
    int m_rowWindowsOpen = 0;
    bool m_closeWaiting = false; // the auto-close came due while a row window was open
    int m_flashCount = 0;
};

// The program entry: the application, the main window and its message loop.
int RunUpdateClient(int argc, char *argv[]);
