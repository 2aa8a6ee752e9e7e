/*
 * Builds the main window and runs its life cycle. The window holds the project panel (template
 * list, employee list, project name and tree) and the editor's page stack, side by side in a
 * splitter. The constructor loads the settings and restores the window's state and the divider
 * through FormCreate. The first showing refills the lists, reopens the stored project and centres
 * the window. Closing asks about unsaved changes, then FormHide copies the geometry, divider and
 * selected node into the shared vc() record, which the destructor writes back. Three timers run
 * hooks that other units set, or the autosave, which waits while a modal window stands in front.
 */
#include "VelmorMainCode.h"

#include "ProjectStore.h"
#include "VelmorAboutCode.h"
#include "VelmorControlCode.h"
#include "VelmorDialog.h"
#include "VelmorEditorCode.h"
#include "VelmorHelp.h"
#include "VelmorHistoryCode.h"
#include "VelmorIcons.h"
#include "VelmorLinks.h"
#include "VelmorMessageBox.h"
#include "VelmorPrintEstimateCode.h"
#include "VelmorPrintStandardCode.h"
#include "VelmorPrinter.h"
#include "VelmorProgramConfigCode.h"
#include "VelmorProjectCommands.h"
#include "VelmorSettings.h"
#include "VelmorStatisticCode.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
// Help context of the window itself; F1 falls back to it when no widget has the focus.
constexpr int MainHelpContext = 2000;
// The start page is inserted at this index of the page stack, and FormShow returns the stack to
// it.
constexpr int StartPageIndex = 0;
// The window's smallest width, less the editor's smallest width and the splitter.
constexpr int ProjectPanelMinimumWidth = 190;
// How often a waiting autosave looks whether the window in front of the main window is closed.
constexpr int AutoSaveRetryMs = 250;
} // namespace

// The start page spells the same words out over four captions.
const QString ApplicationTitle = QStringLiteral("Ocena ryzyka zawodowego na stanowisku pracy");

// The order matters. buildCommands creates the actions and pop-up menus that the body's
// context-menu lambdas and UpdateMainUi reach. FormCreate loads the settings before the timers
// start, so their first ticks already see them.
TVelmorMainForm::TVelmorMainForm(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(ApplicationTitle);
    setWindowIcon(VelmorIcons::ProgramIcon());
    setMinimumSize(800, 600); // the window cannot be made smaller than this
    // Only a first size; FormCreate may replace it with the stored geometry.
    resize(805, 600);
    VelmorHelp::SetContext(this, MainHelpContext);
    // Registers this window for other units. The destructor clears the registration only while it
    // still points here.
    setVelmorMainWindow(this);

    buildCommands();
    buildBody();
    ProjectCommands = new VelmorProjectCommands(this);
    Editor = new VelmorEditor(this);
    InstallTemplatePrinting(this);
    InstallEstimatePrinting(this);
    InstallStatistics(this);
    statusBar()->setSizeGripEnabled(true);

    // VelmorTimer runs layoutPass every 100 ms and TableTimer runs tableTick every 500 ms. The
    // autosave timer gets its interval and start only from ArmAutoSaveTimer.
    VelmorTimer.setInterval(100);
    connect(&VelmorTimer, &QTimer::timeout, this, &TVelmorMainForm::VelmorTimerTimer);
    TableTimer.setInterval(500);
    TableTimer.setTimerType(Qt::PreciseTimer); // the blink keeps its rhythm
    connect(&TableTimer, &QTimer::timeout, this, &TVelmorMainForm::TableTimerTimer);
    connect(&AutoSaveTimer, &QTimer::timeout, this, &TVelmorMainForm::AutoSaveTimerTimer);

    // Runs before the timers start, so the settings are loaded before any hook ticks.
    FormCreate();
    VelmorTimer.start();
    TableTimer.start();
}

TVelmorMainForm::~TVelmorMainForm()
{
    // A window that was shown but never went through closeEvent has not captured its state yet, so
    // it does so here for FormDestroy to write. A window never shown writes back the values loaded
    // in FormCreate unchanged.
    if (shownOnce && !hideCaptured)
        FormHide();
    FormDestroy();
    // A main window registered after this one stays registered.
    if (velmorMainWindow() == this)
        setVelmorMainWindow(nullptr);
}

void TVelmorMainForm::buildBody()
{
    BodyPanel = new QWidget(this);
    setCentralWidget(BodyPanel);
    auto *bodyLayout = new QVBoxLayout(BodyPanel);
    bodyLayout->setContentsMargins(0, 0, 0, 0);

    // Neither child can be collapsed, so neither panel can be dragged down to zero width.
    ProjectEstimateSplitter = new QSplitter(Qt::Horizontal, BodyPanel);
    ProjectEstimateSplitter->setHandleWidth(3);
    ProjectEstimateSplitter->setChildrenCollapsible(false);
    bodyLayout->addWidget(ProjectEstimateSplitter);

    ProjectPanel = new QWidget(ProjectEstimateSplitter);
    auto *projectLayout = new QVBoxLayout(ProjectPanel);
    projectLayout->setContentsMargins(2, 2, 2, 2);
    projectLayout->setSpacing(2);

    // Builds a raised, bold, centred caption with its own help context above a list.
    auto makeTitle = [this](const QString &text, int context) {
        auto *title = new QLabel(text, ProjectPanel);
        title->setFrameShape(QFrame::Panel);
        title->setFrameShadow(QFrame::Raised);
        title->setAlignment(Qt::AlignCenter);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        VelmorHelp::SetContext(title, context);
        return title;
    };
    projectLayout->addWidget(makeTitle(QStringLiteral("Szablony stanowisk"), 2400));
    StandardComboBox = new QComboBox(ProjectPanel);
    VelmorHelp::SetContext(StandardComboBox, 2400);
    StandardComboBox->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-click on the template list opens the template pop-up built in buildCommands, at the
    // screen position of the click.
    connect(StandardComboBox, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        StandardPopupMenu->popup(StandardComboBox->mapToGlobal(p));
    });
    // standardSelected depends on the current index, so every change of template re-runs the
    // enabling rules.
    connect(StandardComboBox, &QComboBox::currentIndexChanged, this,
            &TVelmorMainForm::UpdateMainUi);
    projectLayout->addWidget(StandardComboBox);
    // Long template or employee names never widen the panel either.
    StandardComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With this size policy the list asks for room for 8 characters plus the icon, not for its
    // longest item.
    StandardComboBox->setMinimumContentsLength(8);

    projectLayout->addWidget(makeTitle(QStringLiteral("Pracownicy"), 2500));
    PersonComboBox = new QComboBox(ProjectPanel);
    PersonComboBox->setToolTip(QStringLiteral("Okienko pracowników"));
    PersonComboBox->setStatusTip(QStringLiteral("Okienko pracowników"));
    VelmorHelp::SetContext(PersonComboBox, 2500);
    PersonComboBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PersonComboBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PersonPopupMenu->popup(PersonComboBox->mapToGlobal(p)); });
    projectLayout->addWidget(PersonComboBox);
    PersonComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    PersonComboBox->setMinimumContentsLength(8);

    ProjectNamePanel = new QLabel(ProjectPanel);
    ProjectNamePanel->setFrameShape(QFrame::Panel);
    ProjectNamePanel->setFrameShadow(QFrame::Sunken);
    ProjectNamePanel->setAlignment(Qt::AlignCenter);
    ProjectNamePanel->setMinimumHeight(24);
    // A long project name never widens the panel: the panel takes what the editor leaves.
    ProjectNamePanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ProjectNamePanel->setWordWrap(true);
    VelmorHelp::SetContext(ProjectNamePanel, 2600);
    projectLayout->addWidget(ProjectNamePanel);

    ProjectTreeView = new QTreeWidget(ProjectPanel);
    ProjectTreeView->setHeaderHidden(true);
    // Node texts are never cut short: the tree scrolls sideways instead.
    ProjectTreeView->setTextElideMode(Qt::ElideNone);
    // One column sized to its widest node and not stretched. Together with ElideNone, a long node
    // widens the column and brings up the horizontal scroll bar.
    ProjectTreeView->header()->setStretchLastSection(false);
    ProjectTreeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ProjectTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ProjectTreeView->setMouseTracking(true); // hot tracking
    ProjectTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    VelmorHelp::SetContext(ProjectTreeView, 2600);
    connect(ProjectTreeView, &QWidget::customContextMenuRequested, this,
            &TVelmorMainForm::ProjectTreeViewContextPopup);
    // A press moves the current item before the selection; the commands follow the selection.
    connect(ProjectTreeView, &QTreeWidget::itemSelectionChanged, this,
            [this] { ProjectTreeViewChange(SelectedNode()); });
    // A click on the already selected node changes no selection, yet it still re-runs the enabling
    // rules.
    connect(ProjectTreeView, &QTreeWidget::itemClicked, this,
            &TVelmorMainForm::ProjectTreeViewClick);
    // Sections switch between the open and closed pictures as they expand and collapse.
    connect(ProjectTreeView, &QTreeWidget::itemExpanded, this, &TVelmorMainForm::updateNodeImage);
    connect(ProjectTreeView, &QTreeWidget::itemCollapsed, this, &TVelmorMainForm::updateNodeImage);
    // The viewport's tooltip events go to eventFilter, which shows cut node texts whole.
    ProjectTreeView->viewport()->installEventFilter(this);
    projectLayout->addWidget(ProjectTreeView, 1);
    // However wide the editor was made, the lists and the tree stay readable.
    ProjectPanel->setMinimumWidth(ProjectPanelMinimumWidth);

    EstimatePanel = new QWidget(ProjectEstimateSplitter);
    auto *estimateLayout = new QVBoxLayout(EstimatePanel);
    estimateLayout->setContentsMargins(0, 0, 0, 0);
    VelmorPageControl = new QStackedWidget(EstimatePanel);
    VelmorHelp::SetContext(VelmorPageControl, 8310);
    estimateLayout->addWidget(VelmorPageControl);
    buildStartPage();

    // On a window resize the project panel (index 0) takes all the change and the editor keeps its
    // width. For example, widening the window by 100 px widens only the project panel by 100 px.
    ProjectEstimateSplitter->setStretchFactor(0, 1);
    ProjectEstimateSplitter->setStretchFactor(1, 0);
    // A dragged divider only sets GridRefreshPending in the shared record.
    connect(ProjectEstimateSplitter, &QSplitter::splitterMoved, this,
            &TVelmorMainForm::ProjectEstimateSplitterMoved);
}

void TVelmorMainForm::buildStartPage()
{
    // The panel is not placed in a layout of the page, so it keeps its 420×260 size. Inside it,
    // four centred captions stand between two stretches, which keep the captions centred
    // vertically.
    VelmorPageStart = new QWidget(VelmorPageControl);
    // The panel keeps its design size; the layout pass centres it.
    auto *panel = new QFrame(VelmorPageStart);
    panel->resize(420, 260);
    panel->setObjectName(QStringLiteral("VelmorPageStartPanel"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setToolTip(QStringLiteral("Okienko oceny"));
    panel->setStatusTip(QStringLiteral("Okienko oceny"));
    VelmorHelp::SetContext(panel, 2650);
    auto *captions = new QVBoxLayout(panel);
    captions->addStretch();
    for (const QString &word : {QStringLiteral("Ocena ryzyka"), QStringLiteral("zawodowego"),
                                QStringLiteral("na stanowisku"), QStringLiteral("pracy")}) {
        auto *caption = new QLabel(word, panel);
        caption->setAlignment(Qt::AlignCenter);
        // If this family is not installed, Qt's font matching picks a replacement.
        QFont f(QStringLiteral("Liberation Serif"));
        f.setPixelSize(40);
        f.setBold(true);
        f.setItalic(true);
        caption->setFont(f);
        caption->setStyleSheet(QStringLiteral("color: #1e4f8f;"));
        captions->addWidget(caption);
    }
    captions->addStretch();
    VelmorPageControl->insertWidget(StartPageIndex, VelmorPageStart);
}

quint32 TVelmorMainForm::NodeData(const QTreeWidgetItem *item)
{
    // The node's packed kind and number, kept as an unsigned value in column 0 under Qt::UserRole.
    // A null item, or data that does not convert, gives 0.
    return item ? item->data(0, Qt::UserRole).toUInt() : 0;
}

bool TVelmorMainForm::IsKind(const QTreeWidgetItem *item, NodeKind kind)
{
    // False for a null item; otherwise decodes the packed value and tests its kind.
    return item && TreeNodeData(NodeData(item)).is(kind);
}

QTreeWidgetItem *TVelmorMainForm::SelectedNode() const
{
    // QTreeWidget selects one item at most by default, so this is the selection or null.
    const QList<QTreeWidgetItem *> selected = ProjectTreeView->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

int TVelmorMainForm::AbsoluteIndex(const QTreeWidgetItem *item) const
{
    if (!item)
        return -1;
    // QTreeWidgetItemIterator walks depth-first, parents before children, and includes the
    // children of collapsed nodes. For the tree A (with child A1) and B, it gives A=0, A1=1, B=2.
    // The cost grows with the number of nodes.
    int index = 0;
    for (QTreeWidgetItemIterator it(ProjectTreeView); *it; ++it, ++index)
        if (*it == item)
            return index;
    return -1;
}

QTreeWidgetItem *TVelmorMainForm::NodeAtAbsoluteIndex(int index) const
{
    if (index < 0)
        return nullptr;
    QTreeWidgetItemIterator it(ProjectTreeView);
    // Steps index times. Past the last node the iterator yields null, so index 5 in a three-node
    // tree returns nullptr, as does any negative index.
    for (int i = 0; *it && i < index; ++i)
        ++it;
    return *it;
}

void TVelmorMainForm::updateNodeImage(QTreeWidgetItem *item)
{
    // Any node that is neither a section nor a workstation, estimates included, gets the
    // assessment picture.
    VelmorIcons::TreeImage image = VelmorIcons::Assessment;
    if (IsKind(item, nkSection))
        image = item->isExpanded() ? VelmorIcons::DepartmentOpen : VelmorIcons::DepartmentClosed;
    else if (IsKind(item, nkPosition))
        image = VelmorIcons::Workstation;
    item->setIcon(0, VelmorIcons::TreeIcon(image));
}

void TVelmorMainForm::FormCreate()
{
    // Settings that fail to load only warn; the program goes on with the state ResetProgramState
    // left.
    ResetProgramState();
    {
        // The store lives only in this block, so it is released before the window state is
        // applied.
        std::unique_ptr<SettingsStore> store = openSettingsStore();
        if (!LoadSettings(*store))
            ShowWarning(RegistryErrorText, 0);
    }
    VelmorControl &s = vc();
    if (!s.ProgramStateRemember) {
        setWindowState(Qt::WindowNoState);
        return;
    }
    // A stored state outside 0..2 came from elsewhere: it counts as a normal window.
    switch (s.MainWindowState) {
    case 1:
        setWindowState(Qt::WindowMinimized);
        break;
    case 2:
        setWindowState(Qt::WindowMaximized);
        break;
    default:
        setWindowState(Qt::WindowNoState);
        // A stored size is raised to the minimum. For example, 640×480 becomes 800×600, while the
        // stored left and top are kept.
        setGeometry(s.MainWindowLeft, s.MainWindowTop, qMax(s.MainWindowWidth, 800),
                    qMax(s.MainWindowHeight, 600));
        break;
    }
    // Armed only after the settings are loaded, so AutoSaveState and AutoSaveDelay are the stored
    // ones.
    ArmAutoSaveTimer();
    // The divider is the editor's width, and the project panel gets the rest. With a width of 805
    // and a divider of 400, the sizes are {405, 400}; a negative divider counts as 0. showEvent
    // repeats this once the window has its final width.
    EstimatePanel->resize(qMax(0, s.ProjectEstimateDivider), EstimatePanel->height());
    ProjectEstimateSplitter->setSizes(
        {qMax(0, width() - s.ProjectEstimateDivider), qMax(0, s.ProjectEstimateDivider)});
}

void TVelmorMainForm::ArmAutoSaveTimer()
{
    // Turning the autosave off also drops a pending wait, so a later re-enable starts a full
    // period.
    if (!vc().AutoSaveState)
        autoSaveWaiting = false;
    // While waiting for a window in front, the timer checks every 250 ms; otherwise it runs the
    // configured delay. Re-arming restarts the countdown.
    AutoSaveTimer.setInterval(autoSaveWaiting ? AutoSaveRetryMs
                                              : AutoSaveIntervalMs(vc().AutoSaveDelay));
    if (vc().AutoSaveState)
        AutoSaveTimer.start();
    else
        AutoSaveTimer.stop();
}

QWidget *TVelmorMainForm::WindowInFront() const
{
    QWidget *modal = QApplication::activeModalWidget();
    // Only a visible modal window other than the main window counts.
    return modal && modal != this && modal->isVisible() ? modal : nullptr;
}

void TVelmorMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // shownOnce marks that FormHide has something real to capture, even if the window is later
    // destroyed without closing. The rest runs on the first showing only.
    shownOnce = true;
    if (firstShowDone)
        return;
    firstShowDone = true;
    FormShow();
    // The first showing centres the window: the stored size survives a restart, the place not.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        if (QScreen *s = screen())
            move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // Set again because the width used in FormCreate was not yet the shown one.
    ProjectEstimateSplitter->setSizes(
        {qMax(0, width() - vc().ProjectEstimateDivider), qMax(0, vc().ProjectEstimateDivider)});
}

void TVelmorMainForm::FormShow()
{
    // The tree and the employees are emptied before any reopening, so nothing of an earlier
    // project stays when the stored one fails to load.
    ProjectTreeView->clear();
    PersonComboBox->clear();
    FillStandardList();
    if (vc().ProjectOpenExists) {
        // The stored number is reopened only when it names a project that loads cleanly.
        if (OpenProjectView(vc().ProjectOpenNumber)) {
            // The selection is restored by the depth-first index FormHide stored. A stale index
            // past the end gives no node, and then nothing is selected. Setting the current item
            // selects it, which fires itemSelectionChanged and so ProjectTreeViewChange.
            if (QTreeWidgetItem *node = NodeAtAbsoluteIndex(vc().ProjectTreeSelected)) {
                ProjectTreeView->scrollToItem(node);
                ProjectTreeView->setCurrentItem(node);
            }
            ProjectTreeView->setFocus();
        } else {
            // A damaged project is not opened, and nothing of it is written back. The warning
            // names it, and waits until the window stands centred so that it shows over it.
            CloseProjectView();
            // The text is built now; the zero-delay timer shows the warning on the next turn of
            // the event loop, after showEvent has centred the window.
            QTimer::singleShot(0, this, [text = DamagedProjectText(vc().ProjectOpenNumber)] {
                ShowWarning(text, 0);
            });
        }
    }
    VelmorPageControl->setCurrentIndex(StartPageIndex);
    UpdateMainUi();
}

bool TVelmorMainForm::FormCloseQuery()
{
    // Closing is refused while the editor is in any mode other than 0.
    return vc().EditorMode == 0;
}

bool TVelmorMainForm::FormClose()
{
    if (!vc().ProjectOpenExists || !vc().ProjectModified)
        return true;
    // The autosave waits while the question is open, so it cannot save behind the answer.
    const bool autoSaveWasActive = AutoSaveTimer.isActive();
    // The timer is restarted only if it was running, so an autosave that was off stays off.
    AutoSaveTimer.stop();
    const bool save = AskDecision(
        QStringLiteral("Aktualnie otwarty projekt został zmieniony. Czy zapisać zmiany?"), 8150);
    if (autoSaveWasActive)
        AutoSaveTimer.start();
    // A failed save keeps the window open: closing again asks again.
    return !save || SaveOpenProject();
}

// Either refusal ignores the event and the window stays open. Only an accepted close captures the
// state through FormHide.
void TVelmorMainForm::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery() || !FormClose()) {
        event->ignore();
        return;
    }
    // Nothing is saved behind the window once it has closed.
    AutoSaveTimer.stop();
    autoSaveWaiting = false;
    FormHide();
    event->accept();
}

void TVelmorMainForm::FormHide()
{
    VelmorControl &s = vc();
    hideCaptured = true;
    s.ProjectEstimateDivider = EstimatePanel->width();
    // While maximized or minimized, the restored geometry is stored, so the next start gets the
    // normal size and place and not the full screen.
    const QRect bounds = (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
                             ? normalGeometry()
                             : geometry();
    s.MainWindowLeft = bounds.left();
    s.MainWindowTop = bounds.top();
    s.MainWindowWidth = bounds.width();
    s.MainWindowHeight = bounds.height();
    // Uses the same 0/1/2 coding that FormCreate reads back. When both flags are set, minimized
    // wins.
    s.MainWindowState = (windowState() & Qt::WindowMinimized)   ? 1
                        : (windowState() & Qt::WindowMaximized) ? 2
                                                                : 0;
    // -1 when nothing is selected; at the next start that finds no node and selects nothing.
    s.ProjectTreeSelected = AbsoluteIndex(SelectedNode());
}

void TVelmorMainForm::FormDestroy()
{
    std::unique_ptr<SettingsStore> store = openSettingsStore();
    // Called from the destructor, so the settings are written even when the window was never
    // shown.
    if (!SaveSettings(*store))
        ShowWarning(RegistryErrorText, 0);
}

void TVelmorMainForm::AutoSaveTimerTimer()
{
    // Stopped first, so a slow save or a warning box cannot let a second period fire on top of
    // this one.
    AutoSaveTimer.stop();
    // A question, dialog or other window of the program in front of the main window is answered
    // first: the autosave waits until it is closed, so that it never stores what the answer is
    // about to discard.
    autoSaveWaiting = WindowInFront() != nullptr;
    if (autoSaveWaiting) {
        // start(ms) also sets the interval. While autoSaveWaiting holds, ArmAutoSaveTimer keeps
        // the 250 ms too.
        AutoSaveTimer.start(AutoSaveRetryMs);
        return;
    }
    bool saved = true;
    if (vc().ProjectOpenExists && vc().ProjectModified) {
        qint32 n = vc().ProjectOpenNumber;
        saved = SaveProject(vc().ProgramFolder, n, CurrentProject, CurrentProjectTree());
        if (saved) {
            vc().ProjectModified = false;
            // Mirrors the SaveProject rule in CommandEnabled without running every rule again.
            action(MainCommand::SaveProject)->setEnabled(false);
        }
    }
    const int mode = vc().EditorMode;
    // Editor pages are saved only in the new or correct modes of templates and estimates. Viewing
    // modes have nothing to store.
    if (mode == emNewStandard || mode == emNewFromStandard || mode == emCorectStandard ||
        mode == emNewEstimate || mode == emCorectEstimate) {
        // An unset hook counts as a successful save.
        if (saveEditorPages && !saveEditorPages())
            saved = false;
    }
    // One warning for a run of failing saves, not one every period.
    if (!saved && !autoSaveFailing)
        ShowWarning(DiskErrorText, 0);
    // The flag resets after the first save that succeeds, so a later failure warns again. The next
    // period returns to the full delay, because autoSaveWaiting is false here.
    autoSaveFailing = !saved;
    ArmAutoSaveTimer();
}

void TVelmorMainForm::ProjectTreeViewChange(QTreeWidgetItem *node)
{
    if (IsKind(node, nkPosition))
        LoadPosition(vc().ProjectFolder, TreeNodeData(NodeData(node)).number(), CurrentPosition);
    UpdateMainUi();
}

void TVelmorMainForm::ProjectTreeViewClick()
{
    UpdateMainUi();
}

void TVelmorMainForm::ProjectTreeViewContextPopup(const QPoint &pos)
{
    // The pop-up offers the commands of the node under the mouse: it is selected first.
    if (QTreeWidgetItem *node = ProjectTreeView->itemAt(pos)) {
        if (!node->isSelected() || ProjectTreeView->currentItem() != node)
            ProjectTreeView->setCurrentItem(node);
    }
    // Runs before the pop-up opens, so its mirror items already show the enabled state of the
    // selected node.
    UpdateMainUi();
    ProjectTreeViewPopupMenu->popup(ProjectTreeView->viewport()->mapToGlobal(pos));
}

bool TVelmorMainForm::NodeShownWhole(const QModelIndex &index) const
{
    // The node's own extent (picture and text) from where its cell starts after the indentation.
    QStyleOptionViewItem option;
    // Builds a style option like the view's own, so the delegate measures the node (picture and
    // text) as it is drawn.
    option.initFrom(ProjectTreeView);
    option.widget = ProjectTreeView;
    option.font = ProjectTreeView->font();
    const int iconSide =
        ProjectTreeView->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, ProjectTreeView);
    option.decorationSize = QSize(iconSide, iconSide);
    option.showDecorationSelected = true;
    const QRect cell = ProjectTreeView->visualRect(index);
    const int right =
        cell.left() + ProjectTreeView->itemDelegate()->sizeHint(option, index).width();
    const QRect visible = ProjectTreeView->viewport()->rect();
    // right is an exclusive edge, while QRect::right() is width − 1. For a 180 px viewport the
    // node fits when right ≤ 180.
    return cell.left() >= visible.left() && right <= visible.right() + 1;
}

bool TVelmorMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The event is always consumed. A node shown whole, or empty space, hides any tooltip still
    // shown from another node.
    if (event->type() == QEvent::ToolTip && watched == ProjectTreeView->viewport()) {
        // A node whose text the panel cuts shows it whole as a hint.
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = ProjectTreeView->indexAt(help->pos());
        QTreeWidgetItem *node = ProjectTreeView->itemAt(help->pos());
        if (node && !NodeShownWhole(index))
            QToolTip::showText(help->globalPos(), node->text(0), ProjectTreeView->viewport(),
                               ProjectTreeView->visualRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TVelmorMainForm::ProjectEstimateSplitterMoved()
{
    vc().GridRefreshPending = true;
}

void TVelmorMainForm::VelmorTimerTimer()
{
    // Unset hooks are skipped, so the timers can tick before any unit has installed its task.
    if (layoutPass)
        layoutPass();
}

void TVelmorMainForm::TableTimerTimer()
{
    if (tableTick)
        tableTick();
}

void TVelmorMainForm::RestoreAndRaise()
{
    // Raising alone would leave a minimized window minimized, so it is restored first.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TVelmorMainForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        // The help context of the focused widget, or of the window when nothing has the focus. All
        // other keys go to QMainWindow.
        QWidget *focus = QApplication::focusWidget();
        VelmorHelp::ShowContext(VelmorHelp::ContextOf(focus ? focus : this));
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TVelmorMainForm::ProgramConfigSubMenuClick()
{
    {
        // The dialog lives in its own block, so it is destroyed before re-arming. While it is open
        // it stands in front, so any due autosave waits. Re-arming then applies any changed
        // autosave settings.
        TVelmorProgramConfigForm dialog(this);
        dialog.exec();
    }
    ArmAutoSaveTimer();
    UpdateMainUi();
}

void TVelmorMainForm::PrinterConfigSubMenuClick()
{
    VelmorPrinter::Setup(this);
    UpdateMainUi();
}

void TVelmorMainForm::ExitProgramSubMenuClick()
{
    // Goes through closeEvent, so the editor-mode check and the question about unsaved changes
    // still apply.
    close();
}

void TVelmorMainForm::ContentHelpSubMenuClick()
{
    VelmorHelp::ShowContents();
    UpdateMainUi();
}

void TVelmorMainForm::IndexHelpSubMenuClick()
{
    VelmorHelp::ShowIndex();
    UpdateMainUi();
}

void TVelmorMainForm::InternetSubMenuClick()
{
    VelmorLinks::OpenWebPage();
}

void TVelmorMainForm::EmailSubMenuClick()
{
    VelmorLinks::OpenEmail();
}

void TVelmorMainForm::AboutSubMenuClick()
{
    {
        // Destroyed at the end of the block, before the enabling rules run again.
        TVelmorAboutForm about(this);
        about.exec();
    }
    UpdateMainUi();
}

void TVelmorMainForm::HistorySubMenuClick()
{
    {
        TVelmorHistoryForm history(this);
        history.exec();
    }
    UpdateMainUi();
}
