#include "NeroltMainCode.h"

#include "NeroltControlCode.h"
#include "NeroltLook.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "NeroltWarningCode.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextBrowser>
#include <QTimer>

TNeroltMainForm::TNeroltMainForm(QWidget *parent)
    : TNeroltForm(QStringLiteral("Nerolt - Aktualizator oprogramowania firmy Halvek"),
                  NeroltLook::LargeWidth, NeroltLook::LargeHeight, parent)
{
    setObjectName(QStringLiteral("NeroltMainForm"));
    // A main window with its own taskbar button, still only the close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    NeroltStartPanel = new QWidget(this);
    NeroltStartPanel->setObjectName(QStringLiteral("NeroltStartPanel"));
    NeroltStartPanel->setGeometry(rect());
    NeroltStartPanel->setMouseTracking(true);
    NeroltStartHelp = addHeaderMemo(NeroltStartPanel, 395, QStringLiteral("NeroltStartHelp"));
    NeroltStartInfo = new QTextBrowser(NeroltStartPanel);
    NeroltStartInfo->setObjectName(QStringLiteral("NeroltStartInfo"));
    NeroltStartInfo->setGeometry(8, 72, 457, 169);
    NeroltStartInfo->setContextMenuPolicy(Qt::NoContextMenu);
    NeroltLook::addLine(NeroltStartPanel, 8, 247, 457, 2);
    NeroltStartProgressBar = new QProgressBar(NeroltStartPanel);
    NeroltStartProgressBar->setObjectName(QStringLiteral("NeroltStartProgressBar"));
    NeroltStartProgressBar->setGeometry(8, 259, 457, 17);
    NeroltStartProgressBar->setRange(0, 0);
    NeroltStartProgressBar->setTextVisible(false);

    NeroltEndPanel = new QWidget(this);
    NeroltEndPanel->setObjectName(QStringLiteral("NeroltEndPanel"));
    NeroltEndPanel->setGeometry(0, 0, 0, height());
    NeroltEndPanel->setMouseTracking(true);

    NeroltStartTimer = new QTimer(this);
    NeroltStartTimer->setSingleShot(true);
    NeroltStartTimer->setInterval(100);
    connect(NeroltStartTimer, &QTimer::timeout, this, &TNeroltMainForm::NeroltStartTimerTimer);
}

bool TNeroltMainForm::StartUp()
{
    NeroltState &state = nt();
    state.ClientFolder = ClientFolderPath();
    state.UserDataFolder = UserDataFolderPath(state.ClientFolder);

    state.WindowResult = wrClosed;
    {
        TNeroltControlForm selfUpdate;
        selfUpdate.exec();
    }
    // The hand-over happens only when the companion really started; otherwise the client goes
    // on as if no newer copy had been found, so the product program still starts.
    if (state.WindowResult == wrNewClient && StartCompanion(state.ClientFolder))
        return false;

    // A configuration that is missing or cannot be read ends the client alike.
    switch (LoadConfiguration(state.ClientFolder, state.ConfigTokens)) {
    case ConfigStatus::Unreadable:
        ShowNeroltWarning(ConfigAccessWarning);
        return false;
    case ConfigStatus::Unusable:
        ShowNeroltWarning(ConfigContentWarning);
        return false;
    case ConfigStatus::Ok:
        break;
    }

    // A failure here shows later, when the check writes into the folder.
    QDir().mkpath(ProductDataFolder());

    ApplyFixedLook();
    state.UpdateFound = false;
    state.OffersFound = false;
    state.CatalogsFound = false;
    state.MainPanelState = 0;
    ShowPanelForState();
    ResetLinkStyles();
    NeroltStartHelp->setFocus();
    NeroltStartTimer->start();
    return true;
}

void TNeroltMainForm::ApplyFixedLook()
{
    NeroltLook::applyWindowColors(this);
    NeroltLook::applyWindowColors(NeroltStartPanel);
    NeroltLook::applyWindowColors(NeroltEndPanel);
    NeroltLook::applyTextColors(NeroltStartHelp);
    NeroltLook::applyTextColors(NeroltStartInfo);
    NeroltStartHelp->setPlainText(
        QStringLiteral("Trwa sprawdzanie dostępnych aktualizacji. Proszę czekać ..."));
    NeroltStartInfo->setPlainText(QStringLiteral(
        "Szanowni Państwo\n\nW trosce o aktualność Państwa oprogramowania Nerolt sprawdza w "
        "chwili obecnej jego aktualność. Jeśli zostanie znaleziona nowsza wersja zostaniecie o "
        "tym poinformowani."));
}

void TNeroltMainForm::ShowPanelForState()
{
    switch (nt().MainPanelState) {
    case 0:
        NeroltEndPanel->setGeometry(0, 0, 0, height());
        NeroltStartPanel->setGeometry(rect());
        break;
    case 1:
        NeroltStartPanel->setGeometry(0, 0, 0, height());
        NeroltEndPanel->setGeometry(rect());
        break;
    default:
        break;
    }
}

void TNeroltMainForm::NeroltStartTimerTimer()
{
    // One shot: the product program start and the check run once per start of the client.
    NeroltStartTimer->stop();
}

int RunUpdateClient(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nerolt"));
    // The boxes of the start-up close before the main window is shown; that must not end the
    // message loop before it has begun.
    QApplication::setQuitOnLastWindowClosed(false);
    ResetClientState();
    TNeroltMainForm form;
    if (!form.StartUp())
        return 0;
    QApplication::setQuitOnLastWindowClosed(true);
    form.show();
    return app.exec();
}
