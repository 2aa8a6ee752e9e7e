#pragma once

#include "ProjectTree.h"
#include "StoreRecords.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class VelmorEditor;
class VelmorProjectCommands;

// Every command of the main window. One QAction each, shared by the main menu, the tool bar
// and (through a mirror item with its own caption) the pop-up menus.
enum class MainCommand {
    ProgramConfig,
    PrinterConfig,
    ExitProgram,
    NewProject,
    OpenProject,
    CorectProject,
    SaveProject,
    CloseProject,
    NewSection,
    CorectSection,
    ExpandSection,
    CollapseSection,
    DeleteSection,
    NewPosition,
    CorectPosition,
    DeletePosition,
    NewPerson,
    CorectPerson,
    DeletePerson,
    NewStandard,
    NewFromStandard,
    ViewStandard,
    CorectStandard,
    DeleteStandard,
    PrintStandard,
    NewEstimate,
    ViewEstimate,
    CorectEstimate,
    DeleteEstimate,
    PrintEstimate,
    StatisticEstimate,
    ContentHelp,
    IndexHelp,
    Internet,
    Email,
    About,
    History,
    Count
};

enum class MainMenu {
    Program,
    Project,
    Section,
    Position,
    Person,
    Standard,
    Estimate,
    Help,
    Count
};

// What the enabling rules look at.
struct MainUiInputs {
    bool projectOpen = false;
    bool projectModified = false;
    bool sectionSelected = false;
    bool positionSelected = false;
    bool estimateSelected = false;
    bool personsListed = false;
    bool standardSelected = false;
    bool standardsListed = false;
};

// The enabled state of every command and menu for the given inputs.
bool CommandEnabled(MainCommand command, const MainUiInputs &in);
bool MenuEnabled(MainMenu menu, const MainUiInputs &in);

// The workbench's main window: the project panel (templates, employees, project name, tree),
// the editor panel with its page stack, the commands, the timers and the program's life cycle.
class TVelmorMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TVelmorMainForm(QWidget *parent = nullptr);
    ~TVelmorMainForm() override;

    QAction *action(MainCommand command) const { return actions[size_t(command)]; }
    QMenu *menu(MainMenu m) const { return menus[size_t(m)]; }

    // Controls
    QToolBar *VelmorToolBar1;
    QToolBar *VelmorToolBar2;
    QWidget *BodyPanel;
    QWidget *ProjectPanel;
    QComboBox *StandardComboBox;
    QComboBox *PersonComboBox;
    QLabel *ProjectNamePanel;
    QTreeWidget *ProjectTreeView;
    QSplitter *ProjectEstimateSplitter;
    QWidget *EstimatePanel;
    QStackedWidget *VelmorPageControl;
    QWidget *VelmorPageStart;
    QMenu *ProjectTreeViewPopupMenu;
    QMenu *PersonPopupMenu;
    QMenu *StandardPopupMenu;

    // The units that carry the commands and the editor.
    VelmorProjectCommands *ProjectCommands;
    VelmorEditor *Editor;

    QTimer VelmorTimer;
    QTimer TableTimer;
    QTimer AutoSaveTimer;

    // The kind and number of a tree node.
    static quint32 NodeData(const QTreeWidgetItem *item);
    static bool IsKind(const QTreeWidgetItem *item, NodeKind kind);
    QTreeWidgetItem *SelectedNode() const;
    // Depth-first index of a node among all nodes, expanded or not; -1 for none.
    int AbsoluteIndex(const QTreeWidgetItem *item) const;
    QTreeWidgetItem *NodeAtAbsoluteIndex(int index) const;

    // The records of the open project, the employee last handled and the workstation selected
    // last.
    ProjectRecord CurrentProject;
    PersonRecord CurrentPerson;
    PositionRecord CurrentPosition;

    // The project tree control and the project files.
    void ShowProjectTree(const ProjectTree &tree);
    ProjectTree CurrentProjectTree() const;
    QTreeWidgetItem *AddTreeNode(QTreeWidgetItem *parent, const QString &text, TreeNodeData data);
    void SetNodeData(QTreeWidgetItem *item, TreeNodeData data);
    // Opens project n into the window (record, tree, employees); false when it does not load.
    bool OpenProjectView(qint32 n);
    // Empties the project panel and forgets the open project.
    void CloseProjectView();
    // Saves the open project; a failure warns and leaves the project marked modified.
    bool SaveOpenProject();
    void FillStandardList();
    void FillPersonList();
    // Puts an item into a list kept in Polish order; returns its place.
    static int InsertSorted(QComboBox *box, const QString &text, const QVariant &data);

    MainUiInputs CurrentUiInputs() const;
    void UpdateMainUi();
    void LockMainUi();

    // Arms the autosave timer from AutoSaveState and AutoSaveDelay.
    void ArmAutoSaveTimer();
    // True while an autosave is due but waits for a window in front of the main window.
    bool AutoSaveWaiting() const { return autoSaveWaiting; }

    // Tasks other units hook into: the layout pass and grid refresh of the editor pages (run
    // on every VelmorTimer tick) and the summary category's blinking (TableTimer).
    std::function<void()> layoutPass;
    std::function<void()> tableTick;
    // Writes the open editor pages into TargetFolder (the autosave's second half); false when a
    // page could not be written.
    std::function<bool()> saveEditorPages;

public slots:
    void FormShow();
    void AutoSaveTimerTimer();
    void ProjectTreeViewChange(QTreeWidgetItem *node);
    void ProjectTreeViewClick();
    // The tree's pop-up menu at a point of its viewport.
    void ProjectTreeViewContextPopup(const QPoint &pos);
    void ProjectEstimateSplitterMoved();
    void VelmorTimerTimer();
    void TableTimerTimer();
    void RestoreAndRaise();

    void ProgramConfigSubMenuClick();
    void PrinterConfigSubMenuClick();
    void ExitProgramSubMenuClick();

    void ContentHelpSubMenuClick();
    void IndexHelpSubMenuClick();
    void InternetSubMenuClick();
    void EmailSubMenuClick();
    void AboutSubMenuClick();
    void HistorySubMenuClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    bool FormCloseQuery();
    bool FormClose();
    void FormHide();
    void FormDestroy();

    void buildBody();
    void buildCommands();
    void buildStartPage();
    void connectCommand(MainCommand command, void (TVelmorMainForm::*handler)());
    // The question, dialog or other modal window in front of the main window, if any.
    QWidget *WindowInFront() const;
    void updateNodeImage(QTreeWidgetItem *item);
    // True when the node's picture and text stand whole inside the tree's viewport.
    bool NodeShownWhole(const QModelIndex &index) const;

    std::array<QAction *, size_t(MainCommand::Count)> actions{};
    std::array<QMenu *, size_t(MainMenu::Count)> menus{};
    bool firstShowDone = false;
    bool shownOnce = false;
    bool hideCaptured = false;
    bool autoSaveFailing = false;
    bool autoSaveWaiting = false;
};
