#include "NeroltMainCode.h"

#include "NeroltCatalogCode.h"
#include "NeroltCheckCode.h"
#include "NeroltControlCode.h"
#include "NeroltLink.h"
#include "NeroltLook.h"
#include "NeroltOfferCode.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "NeroltUpdateCode.h"
#include "NeroltWarningCode.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextBrowser>
#include <QTimer>

namespace
{

// Where the summary's rows and the bottom row begin.
constexpr int UpdateRowY = 80;
constexpr int OfferRowY = 136;
constexpr int CatalogRowY = 192;
constexpr int BottomRowY = 252;

} // namespace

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
    NeroltStartPanel->installEventFilter(this);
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

    BuildSummaryPanel();

    // The user sees every one of these delays: precise timers, which never fire early.
    NeroltStartTimer = new QTimer(this);
    NeroltStartTimer->setTimerType(Qt::PreciseTimer);
    NeroltStartTimer->setSingleShot(true);
    NeroltStartTimer->setInterval(100);
    connect(NeroltStartTimer, &QTimer::timeout, this, &TNeroltMainForm::NeroltStartTimerTimer);
    NeroltDelayTimer = new QTimer(this);
    NeroltDelayTimer->setTimerType(Qt::PreciseTimer);
    NeroltDelayTimer->setInterval(20000);
    connect(NeroltDelayTimer, &QTimer::timeout, this, &TNeroltMainForm::NeroltDelayTimerTimer);
    NeroltFrontTimer = new QTimer(this);
    NeroltFrontTimer->setTimerType(Qt::PreciseTimer);
    NeroltFrontTimer->setInterval(500);
    connect(NeroltFrontTimer, &QTimer::timeout, this, &TNeroltMainForm::NeroltFrontTimerTimer);
}

QLabel *TNeroltMainForm::addRowCaption(const QString &name, const QString &text, int y)
{
    auto *caption = new QLabel(text, NeroltEndPanel);
    caption->setObjectName(name);
    caption->setFont(NeroltLook::linkFont());
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Beside the row's link, two lines high for the longer verdicts.
    caption->setGeometry(8, y - 8, 340, 40);
    caption->setMouseTracking(true);
    return caption;
}

TNeroltLink *TNeroltMainForm::addPanelLink(const QString &pictureKind, const QString &caption,
                                           int y)
{
    auto *link = new TNeroltLink(pictureKind, caption, NeroltEndPanel);
    link->place(NeroltEndPanel->width() - 8 - link->width(), y);
    connect(link, &TNeroltLink::mouseLeft, this, &TNeroltMainForm::ResetLinkStyles);
    return link;
}

void TNeroltMainForm::BuildSummaryPanel()
{
    NeroltEndPanel = new QWidget(this);
    NeroltEndPanel->setObjectName(QStringLiteral("NeroltEndPanel"));
    NeroltEndPanel->setGeometry(rect()); // full size while it is laid out
    NeroltEndPanel->setMouseTracking(true);
    NeroltEndPanel->installEventFilter(this);
    NeroltEndHelp = addHeaderMemo(NeroltEndPanel, 395, QStringLiteral("NeroltEndHelp"));

    const QString more = QStringLiteral("Więcej ...");
    NeroltEndUpdateInfo =
        addRowCaption(QStringLiteral("NeroltEndUpdateInfo"), QString(), UpdateRowY);
    NeroltEndUpdateLink = addPanelLink(QStringLiteral("Note"), more, UpdateRowY);
    NeroltEndUpdateLink->setObjectName(QStringLiteral("NeroltEndUpdateLink"));
    NeroltLook::addLine(NeroltEndPanel, 8, (UpdateRowY + 24 + OfferRowY) / 2, 457, 2);

    NeroltEndOfferInfo = addRowCaption(QStringLiteral("NeroltEndOfferInfo"),
                                       QStringLiteral("Aktualności i oferty specjalne"), OfferRowY);
    NeroltEndOfferLink = addPanelLink(QStringLiteral("Note"), more, OfferRowY);
    NeroltEndOfferLink->setObjectName(QStringLiteral("NeroltEndOfferLink"));
    NeroltLook::addLine(NeroltEndPanel, 8, (OfferRowY + 24 + CatalogRowY) / 2, 457, 2);

    NeroltEndCatalogInfo = addRowCaption(QStringLiteral("NeroltEndCatalogInfo"),
                                         QStringLiteral("Katalogi wydawnicze Halvek"), CatalogRowY);
    NeroltEndCatalogLink = addPanelLink(QStringLiteral("Note"), more, CatalogRowY);
    NeroltEndCatalogLink->setObjectName(QStringLiteral("NeroltEndCatalogLink"));
    NeroltLook::addLine(NeroltEndPanel, 8, (CatalogRowY + 24 + BottomRowY) / 2, 457, 2);

    NeroltEndDelayCheckBox = new QCheckBox(NeroltEndPanel);
    NeroltEndDelayCheckBox->setObjectName(QStringLiteral("NeroltEndDelayCheckBox"));
    NeroltEndDelayCheckBox->setGeometry(8, BottomRowY + 4, 18, 18);
    NeroltEndDelayLabel =
        new QLabel(QStringLiteral("Zamknij automatycznie okienko po 20 sekundach"), NeroltEndPanel);
    NeroltEndDelayLabel->setObjectName(QStringLiteral("NeroltEndDelayLabel"));
    NeroltEndDelayLabel->setFont(NeroltLook::linkFont());
    NeroltEndDelayLabel->setMouseTracking(true);
    NeroltEndCloseLink =
        addPanelLink(QStringLiteral("Cancel"), QStringLiteral("Zamknij"), BottomRowY);
    // Up to the close link; a wider substitute font wraps instead of running under it.
    NeroltEndDelayLabel->setWordWrap(true);
    NeroltEndDelayLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    NeroltEndDelayLabel->setGeometry(30, BottomRowY - 4, NeroltEndCloseLink->x() - 38, 34);
    NeroltEndCloseLink->setObjectName(QStringLiteral("NeroltEndCloseLink"));

    connect(NeroltEndUpdateLink, &TNeroltLink::clicked, this,
            &TNeroltMainForm::NeroltEndUpdateImageClick);
    connect(NeroltEndOfferLink, &TNeroltLink::clicked, this,
            &TNeroltMainForm::NeroltEndOfferImageClick);
    connect(NeroltEndCatalogLink, &TNeroltLink::clicked, this,
            &TNeroltMainForm::NeroltEndCatalogImageClick);
    connect(NeroltEndCloseLink, &TNeroltLink::clicked, this,
            &TNeroltMainForm::NeroltEndCloseImageClick);
    // Also when ticked by the stored choice, so the choice is written again and the timer runs.
    connect(NeroltEndDelayCheckBox, &QCheckBox::toggled, this,
            &TNeroltMainForm::NeroltEndDelayCheckBoxClick);

    NeroltEndPanel->setGeometry(0, 0, 0, height());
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
    RefreshSummaryLinks();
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
    NeroltLook::applyTextColors(NeroltEndHelp);
    NeroltStartHelp->setPlainText(
        QStringLiteral("Trwa sprawdzanie dostępnych aktualizacji. Proszę czekać ..."));
    NeroltStartInfo->setPlainText(QStringLiteral(
        "Szanowni Państwo\n\nW trosce o aktualność Państwa oprogramowania Nerolt sprawdza w "
        "chwili obecnej jego aktualność. Jeśli zostanie znaleziona nowsza wersja zostaniecie o "
        "tym poinformowani."));
    NeroltEndHelp->setPlainText(QStringLiteral(
        "Szanowni Państwo, program aktualizacyjny sprawdził, czy istnieją nowsze wersje Państwa "
        "oprogramowania. Zachęcamy także do zapoznania się ze specjalnymi ofertami oraz z pełnym "
        "katalogiem publikacji Halvek."));
}

void TNeroltMainForm::ShowPanelForState()
{
    switch (nt().MainPanelState) {
    case 0:
        NeroltEndPanel->setGeometry(0, 0, 0, height());
        NeroltStartPanel->setGeometry(rect());
        break;
    case 1: {
        NeroltStartPanel->setGeometry(0, 0, 0, height());
        NeroltEndPanel->setGeometry(rect());
        const QString folder = ProductDataFolder();
        // Shown once a day per product: a later start that day ends right after its check. A
        // flag that cannot be read counts as not shown yet, so the summary stays.
        bool readable = true;
        if (IsTestFlagToday(folder, &readable) && readable)
            QTimer::singleShot(0, this, [this] { close(); });
        WriteTestFlag(folder);
        bool closeFlagRead = true;
        if ((ReadCloseFlag(folder, &closeFlagRead) & 0xFF) != 0 && closeFlagRead) {
            NeroltDelayTimer->start();
            NeroltEndDelayCheckBox->setChecked(true);
        } else {
            NeroltEndDelayCheckBox->setChecked(false);
        }
        NeroltFrontTimer->start();
        break;
    }
    default:
        break;
    }
}

void TNeroltMainForm::RefreshSummaryLinks()
{
    const NeroltState &state = nt();
    // The verdict beside the update link stays readable either way.
    NeroltEndUpdateLink->setLinkEnabled(state.UpdateFound);
    NeroltEndOfferLink->setLinkEnabled(state.OffersFound);
    NeroltEndOfferInfo->setEnabled(state.OffersFound);
    NeroltEndCatalogLink->setLinkEnabled(state.CatalogsFound);
    NeroltEndCatalogInfo->setEnabled(state.CatalogsFound);
    NeroltEndCloseLink->setLinkEnabled(true);
}

void TNeroltMainForm::NeroltStartTimerTimer()
{
    // One shot: the product program start and the check run once per start of the client.
    NeroltStartTimer->stop();
    // The transfers hand pending events on, so the window keeps painting and answering while
    // the server is slow; every FTP step is bounded by its timeouts. A close meanwhile ends
    // the attempts and the client, without a summary.
    const QString verdict = RunUpdateCheck(
        [](qint64, qint64) { QCoreApplication::processEvents(); }, [this] { return m_closed; });
    if (m_closed)
        return;
    NeroltEndUpdateInfo->setText(verdict);
    nt().MainPanelState = 1;
    ShowPanelForState();
    ResetLinkStyles();
    RefreshSummaryLinks();
}

void TNeroltMainForm::ShowRowWindow(QDialog &window)
{
    ++m_rowWindowsOpen;
    window.exec();
    --m_rowWindowsOpen;
    ResetLinkStyles();
    RefreshSummaryLinks();
    if (m_rowWindowsOpen == 0 && m_closeWaiting) {
        m_closeWaiting = false;
        if (NeroltEndDelayCheckBox->isChecked())
            NeroltDelayTimer->start();
    }
}

void TNeroltMainForm::NeroltEndUpdateImageClick()
{
    if (!NeroltEndUpdateLink->isLinkEnabled())
        return;
    TNeroltUpdateForm window;
    ShowRowWindow(window);
    // The installer runs on by itself; the client ends.
    if (window.InstallChosen()) {
        nt().WindowResult = wrClosed;
        close();
    }
}

void TNeroltMainForm::NeroltEndOfferImageClick()
{
    if (!NeroltEndOfferLink->isLinkEnabled())
        return;
    TNeroltOfferForm window;
    ShowRowWindow(window);
}

void TNeroltMainForm::NeroltEndCatalogImageClick()
{
    if (!NeroltEndCatalogLink->isLinkEnabled())
        return;
    TNeroltCatalogForm window;
    ShowRowWindow(window);
}

void TNeroltMainForm::NeroltEndCloseImageClick()
{
    nt().WindowResult = wrClosed;
    close();
}

void TNeroltMainForm::NeroltEndDelayCheckBoxClick()
{
    const bool ticked = NeroltEndDelayCheckBox->isChecked();
    // The choice is kept per product; a flag that cannot be written only loses the choice.
    WriteCloseFlag(ProductDataFolder(), ticked);
    m_closeWaiting = false;
    if (ticked)
        NeroltDelayTimer->start(); // the 20 seconds start afresh
    else
        NeroltDelayTimer->stop();
}

void TNeroltMainForm::NeroltDelayTimerTimer()
{
    NeroltDelayTimer->stop();
    // Never closes the program under a window the user is working in.
    if (m_rowWindowsOpen > 0) {
        m_closeWaiting = true;
        return;
    }
    nt().WindowResult = wrClosed;
    close();
}

void TNeroltMainForm::NeroltFrontTimerTimer()
{
    NeroltFrontTimer->stop();
    ++m_flashCount;
    QApplication::alert(this, NeroltFrontTimer->interval());
    NeroltFrontTimer->start();
}

void TNeroltMainForm::FormMouseMove()
{
    ResetLinkStyles();
    NeroltFrontTimer->stop();
    setFocus();
}

void TNeroltMainForm::mouseMoveEvent(QMouseEvent *event)
{
    FormMouseMove();
    TNeroltForm::mouseMoveEvent(event);
}

bool TNeroltMainForm::eventFilter(QObject *watched, QEvent *event)
{
    const bool startPanel = watched == NeroltStartPanel;
    const bool endPanel = watched == NeroltEndPanel;
    if (!startPanel && !endPanel)
        return TNeroltForm::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        // Only the bare background counts; moves over captions and links end here unanswered.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *panel = static_cast<QWidget *>(watched);
        if (!panel->childAt(mouse->position().toPoint())) {
            if (endPanel)
                FormMouseMove();
            else
                ResetLinkStyles();
        }
        return true;
    }
    case QEvent::Leave:
        ResetLinkStyles();
        break;
    default:
        break;
    }
    return TNeroltForm::eventFilter(watched, event);
}

void TNeroltMainForm::closeEvent(QCloseEvent *event)
{
    TNeroltForm::closeEvent(event);
    if (!event->isAccepted())
        return;
    m_closed = true;
    NeroltDelayTimer->stop();
    NeroltFrontTimer->stop();
}

int RunUpdateClient(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nerolt"));
    NeroltLook::setUpApplication();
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
