/*
 * Tests the main window: the enabling rules for commands and menus on their own, and a real window
 * built over a prepared program folder, which restores the open project and its selection, locks
 * and unlocks its commands, asks about changes at exit, autosaves, shows pop-ups, hints and panel
 * widths, and names its help contexts. init gives each test its own temporary program folder,
 * through VELMOR_PROGRAM_FOLDER, and its own settings folder. makeProgramFolder writes project 0
 * and the ini that the window reads when it is built, so it runs before each TVelmorMainForm is
 * constructed. Every message box goes to the interceptor, which records it in boxes and answers
 * decisions from answers.
 */
#include "FolderFiles.h"
#include "ModalWindows.h"
#include "ProjectStore.h"
#include "TestFiles.h"
#include "VelmorConfirmation2Code.h"
#include "VelmorControlCode.h"
#include "VelmorHelp.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"
#include "VelmorNewProjectCode.h"
#include "VelmorOpenProjectCode.h"
#include "VelmorSettings.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

Q_DECLARE_METATYPE(MainUiInputs)
Q_DECLARE_METATYPE(MainCommand)
Q_DECLARE_METATYPE(MainMenu)

namespace
{

// The node's data is made from its kind and its number; the sample tree numbers the nodes in the
// order they are listed, depth first.
ProjectNode node(const QString &text, NodeKind kind, int number, QVector<ProjectNode> children = {})
{
    ProjectNode n;
    n.text = text;
    n.data = TreeNodeData::make(kind, number);
    n.children = std::move(children);
    return n;
}

// Dział A (0) > Stanowisko (1) > Ocena (2); Dział B (3) > Poddział (4)
ProjectTree sampleTree()
{
    // Numbers 0, 1, 2 run down the first branch and 3, 4 down the second; the selected index in
    // makeProgramFolder and NodeAtAbsoluteIndex use these positions.
    ProjectTree tree;
    tree.roots = {node("Dział A", nkSection, 0,
                       {node("Spawacz", nkPosition, 1,
                             {node("Ocena ryzyka z dnia 01-02-2024", nkEstimate, 2)})}),
                  node("Dział B", nkSection, 3, {node("Poddział", nkSection, 4)})};
    return tree;
}

// The enabled items of a pop-up menu, by caption.
QStringList enabledItems(const QMenu *menu)
{
    // Captions are kept in menu order, so tests compare them with an ordered list.
    QStringList items;
    for (const QAction *a : menu->actions())
        if (!a->isSeparator() && a->isEnabled())
            items << a->text();
    return items;
}

// Presses the right button on a node as a user does: the press, then the context menu request
// that the platform sends with it, then the release.
void rightClick(QTreeWidget *tree, QTreeWidgetItem *node, QMenu *popup)
{
    // The centre of the node's row, in viewport coordinates, for the press, the request and the
    // release.
    const QPoint at = tree->visualItemRect(node).center();
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, at);
    // The request is sent by hand only when the press did not already show the pop-up, so the menu
    // opens once either way.
    if (!popup->isVisible()) {
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &request);
    }
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, at);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<QTemporaryDir> config;
    // One entry per box, written "kind:text:context" with the kind as an integer.
    QStringList boxes;
    QList<int> answers; // decision answers, in order

private slots:
    void init()
    {
        program = std::make_unique<QTemporaryDir>();
        config = std::make_unique<QTemporaryDir>();
        qputenv("VELMOR_PROGRAM_FOLDER", program->path().toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config->path());
        boxes.clear();
        answers.clear();
        // Every box is recorded; a decision takes the front of answers, and any other box, or a
        // decision when answers is empty, gets 2.
        setBoxInterceptor([this](BoxKind kind, const QString &text, int context) {
            boxes << QString("%1:%2:%3").arg(int(kind)).arg(text).arg(context);
            return kind == BoxKind::Decision && !answers.isEmpty() ? answers.takeFirst() : 2;
        });
    }
    void cleanup() { setBoxInterceptor(nullptr); }

    // Project 0 on disk with the sample tree, an employee and one template; the settings say it
    // was open with `selected` selected.
    void makeProgramFolder(int selected)
    {
        // The state is reset before anything is written; the saves below all go through
        // vc().ProgramFolder.
        ResetProgramState();
        ProjectRecord record;
        record.setName(QStringLiteral("Zakład Łódź"));
        // SaveProject gives the project its number; the first project of an empty folder must get
        // 0.
        qint32 n = -1;
        QVERIFY(SaveProject(vc().ProgramFolder, n, record, sampleTree()));
        QCOMPARE(n, 0);
        PersonRecord person;
        person.setFirstName("Jan");
        person.setFamilyName("Kowalski");
        qint32 index = -1;
        QVERIFY(AppendPerson(ProjectFolderPath(vc().ProgramFolder, 0), person, index));
        PositionRecord position;
        position.setName("Spawacz");
        position.setStandardNumber(100000);
        // The record of node 1, the workstation, refers to template 100000, whose folder and name
        // are made next, so the window lists one template.
        QVERIFY(SavePosition(ProjectFolderPath(vc().ProgramFolder, 0), 1, position));
        const QString standard = StandardFolder(vc().ProgramFolder, 100000);
        QVERIFY(QDir().mkpath(standard));
        QVERIFY(SaveStandardName(standard, "Spawacz"));

        // With ProgramStateRemember set, these keys tell a window built afterwards that project 0
        // was open with node `selected` selected.
        QSettings ini(config->filePath("Tembrik/Velmor.ini"), QSettings::IniFormat);
        ini.setValue("ProgramStateRemember", 1);
        ini.setValue("ProjectOpenExists", 1);
        ini.setValue("ProjectOpenNumber", 0);
        ini.setValue("ProjectTreeSelected", selected);
    }

    // Each row lists only what its inputs enable beyond the always-enabled sets in enablingRules;
    // every command or menu not listed must be disabled.
    void enablingRules_data()
    {
        using C = MainCommand;
        QTest::addColumn<MainUiInputs>("in");
        QTest::addColumn<QList<MainCommand>>("enabled"); // besides the always-enabled ones
        QTest::addColumn<QList<MainMenu>>("menus");      // besides the always-enabled ones

        const QList<MainCommand> templ = {C::NewFromStandard, C::ViewStandard, C::CorectStandard,
                                          C::DeleteStandard, C::PrintStandard};
        const QList<MainCommand> open = {C::CorectProject, C::CloseProject, C::NewPerson,
                                         C::StatisticEstimate};
        // Default inputs, with no project open; only the always-enabled commands and menus remain.
        MainUiInputs none;
        QTest::newRow("no project") << none << QList<MainCommand>{} << QList<MainMenu>{};
        MainUiInputs withTemplate = none;
        withTemplate.standardSelected = withTemplate.standardsListed = true;
        QTest::newRow("no project, template selected")
            << withTemplate << templ << QList<MainMenu>{};

        // The four commands of open appear in every row with a project; NewSection appears only
        // with nothing selected or a department selected.
        MainUiInputs project;
        project.projectOpen = true;
        QTest::newRow("project, nothing selected")
            << project << open + QList<MainCommand>{C::NewSection}
            << QList<MainMenu>{MainMenu::Section, MainMenu::Person};
        MainUiInputs modified = project;
        modified.projectModified = true;
        modified.personsListed = true;
        QTest::newRow("modified, employees")
            << modified
            << open + QList<MainCommand>{C::NewSection, C::SaveProject, C::CorectPerson,
                                         C::DeletePerson}
            << QList<MainMenu>{MainMenu::Section, MainMenu::Person};
        MainUiInputs section = project;
        section.sectionSelected = true;
        QTest::newRow("department")
            << section
            << open + QList<MainCommand>{C::NewSection,      C::CorectSection, C::ExpandSection,
                                         C::CollapseSection, C::DeleteSection, C::NewPosition}
            << QList<MainMenu>{MainMenu::Section, MainMenu::Position, MainMenu::Person};
        // A workstation also enables ExpandSection and CollapseSection, but not NewSection.
        MainUiInputs position = project;
        position.positionSelected = true;
        QTest::newRow("workstation")
            << position
            << open + QList<MainCommand>{C::ExpandSection, C::CollapseSection, C::CorectPosition,
                                         C::DeletePosition, C::NewEstimate}
            << QList<MainMenu>{MainMenu::Section, MainMenu::Position, MainMenu::Person,
                               MainMenu::Estimate};
        MainUiInputs estimate = project;
        estimate.estimateSelected = true;
        QTest::newRow("assessment")
            << estimate
            << open + QList<MainCommand>{C::ViewEstimate, C::CorectEstimate, C::DeleteEstimate,
                                         C::PrintEstimate}
            << QList<MainMenu>{MainMenu::Section, MainMenu::Person, MainMenu::Estimate};
    }
    void enablingRules()
    {
        using C = MainCommand;
        QFETCH(MainUiInputs, in);
        QFETCH(QList<MainCommand>, enabled);
        QFETCH(QList<MainMenu>, menus);
        const QList<MainCommand> always = {C::ProgramConfig, C::PrinterConfig, C::ExitProgram,
                                           C::NewProject,    C::OpenProject,   C::NewStandard,
                                           C::ContentHelp,   C::IndexHelp,     C::Internet,
                                           C::Email,         C::About,         C::History};
        // Every command is checked, listed or not; a failure names the command's number.
        for (int c = 0; c < int(C::Count); ++c) {
            const bool expected = always.contains(C(c)) || enabled.contains(C(c));
            QVERIFY2(CommandEnabled(C(c), in) == expected, qPrintable(QString::number(c)));
        }
        const QList<MainMenu> alwaysMenus = {MainMenu::Program, MainMenu::Project,
                                             MainMenu::Standard, MainMenu::Help};
        // The menus are checked the same way against their always-enabled set.
        for (int m = 0; m < int(MainMenu::Count); ++m)
            QCOMPARE(MenuEnabled(MainMenu(m), in),
                     alwaysMenus.contains(MainMenu(m)) || menus.contains(MainMenu(m)));
    }

    void windowFollowsTheRulesAndTheLock()
    {
        // Index 1 is the workstation "Spawacz" of the sample tree.
        makeProgramFolder(1);
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The workstation (index 1) was reselected, its record loaded.
        QCOMPARE(form.SelectedNode()->text(0), QStringLiteral("Spawacz"));
        QCOMPARE(form.CurrentPosition.standardNumber(), 100000);
        QVERIFY(form.action(MainCommand::NewEstimate)->isEnabled());
        QVERIFY(!form.action(MainCommand::NewSection)->isEnabled());
        QVERIFY(!form.action(MainCommand::SaveProject)->isEnabled());
        QVERIFY(form.action(MainCommand::DeletePerson)->isEnabled());
        QCOMPARE(form.PersonComboBox->itemText(0), QStringLiteral("Kowalski Jan"));
        QCOMPARE(form.StandardComboBox->count(), 1);

        // Under the lock only the three employee commands stay enabled; the loop checks every
        // command.
        form.LockMainUi();
        for (int c = 0; c < int(MainCommand::Count); ++c) {
            const bool person = c == int(MainCommand::NewPerson) ||
                                c == int(MainCommand::CorectPerson) ||
                                c == int(MainCommand::DeletePerson);
            QCOMPARE(form.action(MainCommand(c))->isEnabled(), person);
        }
        QVERIFY(!form.ProjectTreeView->isEnabled());
        QVERIFY(form.PersonComboBox->isEnabled());
        QVERIFY(form.menu(MainMenu::Person)->menuAction()->isEnabled());
        // The Help menu is disabled too, while the Person menu is not.
        QVERIFY(!form.menu(MainMenu::Help)->menuAction()->isEnabled());
        // Pop-up items follow their command.
        for (QAction *item : form.ProjectTreeViewPopupMenu->actions())
            if (!item->isSeparator())
                QVERIFY(!item->isEnabled());
        // UpdateMainUi lifts the lock's hold on the tree.
        form.UpdateMainUi();
        QVERIFY(form.ProjectTreeView->isEnabled());
    }

    void reselectsInsideACollapsedBranch()
    {
        // Index 4 is the subdepartment inside "Dział B"; the branch is not expanded, yet the node
        // is selected and the Position menu enabled as for a department.
        makeProgramFolder(4);
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.SelectedNode()->text(0), QStringLiteral("Poddział"));
        QVERIFY(form.menu(MainMenu::Position)->menuAction()->isEnabled());
    }

    void badStoredIndexOrProjectStartsCleanly()
    {
        // 99 lies beyond the five nodes: the project still opens, with nothing selected.
        makeProgramFolder(99);
        {
            TVelmorMainForm form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QVERIFY(vc().ProjectOpenExists);
            QVERIFY(!form.SelectedNode());
        }
        // A project whose node data does not match its tree is not opened.
        QFile lnk(ProjectFolderPath(vc().ProgramFolder, 0) + "Project.lnk");
        QVERIFY(lnk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lnk.write("\x00\x00\x00\x10", 4);
        lnk.close();
        const QByteArray tre = readAll(ProjectFolderPath(vc().ProgramFolder, 0) + "Project.tre");
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!vc().ProjectOpenExists);
        // Exactly one box, of kind 1, with the disk error, the project name and its folder, and
        // context 0.
        QCOMPARE(boxes, QStringList({"1:Nastąpił błąd dostępu do dysku.\nProjekt: Zakład "
                                     "Łódź\nFolder: Pr000000.prj:0"}));
        QCOMPARE(form.ProjectTreeView->topLevelItemCount(), 0);
        QVERIFY(!form.action(MainCommand::CloseProject)->isEnabled());
        // The failed open leaves Project.tre exactly as it was on disk.
        QCOMPARE(readAll(ProjectFolderPath(vc().ProgramFolder, 0) + "Project.tre"), tre);
    }

    void exitQuestion_data()
    {
        // answer is what the interceptor returns to the exit question; saved is whether the tree
        // on disk then starts with the changed name.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Tak") << 6 << true;
        QTest::newRow("Nie") << 7 << false;
        QTest::newRow("Escape") << 2 << false;
    }
    void exitQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        makeProgramFolder(0);
        const QString tre = ProjectFolderPath(program->path() + "/", 0) + "Project.tre";
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.ProjectTreeView->topLevelItem(0)->setText(0, "Dział Zmieniony");
        // The project is marked modified directly, so that closing asks the question.
        vc().ProjectModified = true;
        answers = {answer};
        // close succeeds in every row; only the stored tree differs between them.
        QVERIFY(form.close());
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first(),
                 "2:Aktualnie otwarty projekt został zmieniony. Czy zapisać zmiany?:8150");
        // The file is written in Windows-1250, so the UTF-8 form never matches; the next check
        // compares the Windows-1250 bytes.
        QCOMPARE(readAll(tre).startsWith("Dział Zmieniony"), false); // bytes are Windows-1250
        QCOMPARE(readAll(tre).startsWith("Dzia\xB3 Zmieniony"), saved);
    }

    void failedSaveAtExitKeepsTheWindowOpen()
    {
        makeProgramFolder(0);
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        vc().ProjectModified = true;
        // The project folder is gone: the save cannot write the tree.
        QVERIFY(QDir(ProjectFolderPath(vc().ProgramFolder, 0)).removeRecursively());
        QFile blocker(ProjectFolderPath(vc().ProgramFolder, 0).chopped(1));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The "Tak" answer: the save fails, close is refused, the window stays open and modified,
        // and the last box is the disk error.
        answers = {6};
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        QVERIFY(vc().ProjectModified);
        QVERIFY(boxes.last().startsWith("1:Nastąpił błąd dostępu do dysku."));
        // The "Nie" answer closes without saving, so the window closes before the test ends.
        answers = {7};
        QVERIFY(form.close());
    }

    void autosaveWritesOnlyWhenModified()
    {
        makeProgramFolder(0);
        const QString tre = ProjectFolderPath(program->path() + "/", 0) + "Project.tre";
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        int pageSaves = 0;
        // Page saves are counted instead of written, so the test sees whether the autosave asked
        // for them.
        form.saveEditorPages = [&pageSaves] {
            ++pageSaves;
            return true;
        };
        // Once the tree file is gone, any write by the autosave shows as the file existing again.
        QFile::remove(tre);
        form.AutoSaveTimerTimer();
        QVERIFY(!QFileInfo::exists(tre));
        QCOMPARE(pageSaves, 0);

        form.ProjectTreeView->topLevelItem(0)->setText(0, "Nowa nazwa");
        vc().ProjectModified = true;
        // SaveProject is enabled by hand so that the test can see the autosave disable it after
        // writing.
        form.action(MainCommand::SaveProject)->setEnabled(true);
        vc().EditorMode = emViewEstimate;
        form.AutoSaveTimerTimer();
        // The written tree starts with the first root's new text and a CRLF line end.
        QVERIFY(readAll(tre).startsWith("Nowa nazwa\r\n"));
        QVERIFY(!vc().ProjectModified);
        QVERIFY(!form.action(MainCommand::SaveProject)->isEnabled());
        QCOMPARE(pageSaves, 0); // nothing is written in a view mode

        // In a correcting mode the pages are saved, and the timer keeps running after the tick.
        vc().EditorMode = emCorectEstimate;
        form.AutoSaveTimerTimer();
        QCOMPARE(pageSaves, 1);
        QVERIFY(form.AutoSaveTimer.isActive());

        // A failing page save warns once for a run of failures.
        form.saveEditorPages = [] { return false; };
        // Two failing ticks in a row produce a single disk error box with context 0.
        form.AutoSaveTimerTimer();
        form.AutoSaveTimerTimer();
        QCOMPARE(boxes.count("1:Nastąpił błąd dostępu do dysku.:0"), 1);
        // EditorMode goes back to 0 before the test ends.
        vc().EditorMode = 0;
    }

    // A right-click selects the node under the mouse before anything else: the pop-up, the
    // menus and the tool bars offer that node's commands, also after the pop-up is closed.
    void rightClickFollowsTheNodeUnderTheMouse()
    {
        // -1 selects no node at start.
        makeProgramFolder(-1);
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTreeWidget *tree = form.ProjectTreeView;
        // Expanding every branch gives each node a visible row to click on.
        tree->expandAll();
        QTreeWidgetItem *position = form.NodeAtAbsoluteIndex(1);
        QTreeWidgetItem *estimate = form.NodeAtAbsoluteIndex(2);
        QMenu *popup = form.ProjectTreeViewPopupMenu;

        // The assessment is selected first, so the right click must move the selection to another
        // node.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(estimate).center());
        QCOMPARE(form.SelectedNode(), estimate);
        QVERIFY(form.action(MainCommand::ViewEstimate)->isEnabled());

        // The pop-up's enabled captions for a workstation, in menu order.
        const QStringList positionItems = {"Rozwiń dział",    "Zwiń dział", "Korekta stanowiska",
                                           "Usuń stanowisko", "Nowa ocena", "Statystyka"};
        rightClick(tree, position, popup);
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(form.SelectedNode(), position);
        QCOMPARE(enabledItems(popup), positionItems);
        // Escape closes the pop-up; the workstation stays selected and its record stays loaded.
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(form.SelectedNode(), position);
        QCOMPARE(form.CurrentPosition.name(), QStringLiteral("Spawacz"));
        for (MainCommand c :
             {MainCommand::CorectPosition, MainCommand::DeletePosition, MainCommand::NewEstimate})
            QVERIFY(form.action(c)->isEnabled());
        // The assessment's commands and NewSection stay off after the pop-up closes.
        for (MainCommand c :
             {MainCommand::ViewEstimate, MainCommand::CorectEstimate, MainCommand::DeleteEstimate,
              MainCommand::PrintEstimate, MainCommand::NewSection})
            QVERIFY(!form.action(c)->isEnabled());
        QVERIFY(form.menu(MainMenu::Position)->menuAction()->isEnabled());

        // And back to the assessment: its own commands again.
        rightClick(tree, estimate, popup);
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(enabledItems(popup), QStringList({"Podgląd oceny", "Korekta oceny", "Usuń ocenę",
                                                   "Drukuj ocenę", "Statystyka"}));
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
        // Back on the assessment, the Position menu is disabled again.
        QVERIFY(!form.menu(MainMenu::Position)->menuAction()->isEnabled());
        QVERIFY(form.action(MainCommand::ViewEstimate)->isEnabled());
    }

    // A question open when the autosave falls due is answered first: the autosave waits for
    // it, and "Nie" leaves the project on disk as it was.
    void autosaveWaitsForTheQuestion_data()
    {
        // Each row is a command, or -1 to close the window, with the answer and whether that
        // command shows a dialog after the question.
        QTest::addColumn<int>("command"); // -1: closing the window
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("dialogAfter"); // the command shows a dialog of its own next
        QTest::newRow("Zamknij, Nie") << int(MainCommand::CloseProject) << false << false;
        QTest::newRow("Zamknij, Tak") << int(MainCommand::CloseProject) << true << false;
        QTest::newRow("Nowy, Nie") << int(MainCommand::NewProject) << false << true;
        QTest::newRow("Otwórz, Nie") << int(MainCommand::OpenProject) << false << true;
        QTest::newRow("Wyjście, Nie") << -1 << false << false;
    }
    void autosaveWaitsForTheQuestion()
    {
        QFETCH(int, command);
        QFETCH(bool, yes);
        QFETCH(bool, dialogAfter);
        makeProgramFolder(0);
        // The real question window is shown, so that onNextModal can act while it is open.
        setBoxInterceptor(nullptr); // the real question
        const QString tre = ProjectFolderPath(program->path() + "/", 0) + "Project.tre";
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.AutoSaveTimer.isActive());
        const QByteArray stored = readAll(tre);
        // A new department makes the project differ from stored, its bytes on disk.
        form.AddTreeNode(nullptr, QStringLiteral("Dział nowy"), TreeNodeData::make(nkSection, 9));
        vc().ProjectModified = true;

        // What was seen while the windows were open; they are always answered, so that a
        // failing check never leaves a window open.
        bool asked = false;
        bool waitedForQuestion = false;
        bool unchangedDuringQuestion = false;
        bool dialogSeen = false;
        bool waitedForDialog = false;
        bool unchangedDuringDialog = false;
        // Only the confirmation box is handled here; any other modal window is ignored.
        onNextModal([&](QWidget *window) {
            auto *box = qobject_cast<TVelmorConfirmation2Form *>(window);
            if (!box)
                return;
            asked = true;
            // The autosave falls due now; its tick sets the timer's next interval.
            form.AutoSaveTimer.start(0);
            const bool ticked =
                QTest::qWaitFor([&] { return form.AutoSaveTimer.interval() != 0; });
            // Both the tick and a waiting autosave are needed.
            waitedForQuestion = ticked && form.AutoSaveWaiting();
            unchangedDuringQuestion = readAll(tre) == stored;
            if (dialogAfter) {
                // Set up before the box is answered, so it catches the command's next dialog, with
                // the box passed as the window beneath.
                onNextModal(
                    [&](QWidget *dialog) {
                        dialogSeen = qobject_cast<TVelmorNewProjectForm *>(dialog) ||
                                     qobject_cast<TVelmorOpenProjectForm *>(dialog);
                        // Falling due again while the command's own dialog is open.
                        form.AutoSaveTimerTimer();
                        waitedForDialog = form.AutoSaveWaiting();
                        unchangedDuringDialog = readAll(tre) == stored;
                        QTest::keyClick(dialog, Qt::Key_Escape);
                    },
                    box);
            }
            (yes ? box->YesButton : box->NoButton)->click();
        });
        if (command < 0)
            QVERIFY(form.close());
        else
            form.action(MainCommand(command))->trigger();
        QVERIFY(asked);
        QVERIFY(waitedForQuestion);
        QVERIFY(unchangedDuringQuestion);
        QCOMPARE(dialogSeen, dialogAfter);
        QCOMPARE(waitedForDialog, dialogAfter);
        QCOMPARE(unchangedDuringDialog, dialogAfter);
        // QTRY because the waiting state clears only after the modal windows have gone; the new
        // department is then on disk only after "Tak".
        QTRY_VERIFY(!form.AutoSaveWaiting());
        QCOMPARE(readAll(tre).contains("\nDzia\xB3 nowy\r\n"), yes);
        if (!yes)
            QCOMPARE(readAll(tre), stored);
        // A closed window stops the timer; otherwise it runs again with the configured delay's
        // interval.
        if (command < 0) {
            QVERIFY(!form.AutoSaveTimer.isActive()); // nothing runs behind a closed window
        } else {
            QVERIFY(form.AutoSaveTimer.isActive());
            QCOMPARE(form.AutoSaveTimer.interval(), AutoSaveIntervalMs(vc().AutoSaveDelay));
        }
    }

    // Each tool button keeps its own hint, also after its command was enabled and disabled:
    // the tool tip over it and the status text while the mouse is over it.
    void toolButtonHints()
    {
        // Each value is "tool tip|status text", split at the first '|'; StatisticEstimate has both
        // empty.
        const QMap<MainCommand, QString> hints = {
            {MainCommand::ProgramConfig,
             "Konfiguracja programu|Umożliwia zmianę konfiguracji programu"},
            {MainCommand::PrinterConfig,
             "Konfiguracja drukarki|Umożliwia zmianę konfiguracji drukarki"},
            {MainCommand::ExitProgram, "Wyjście|Kończy działanie programu"},
            {MainCommand::NewProject, "Nowy projekt|Tworzy nowy projekt"},
            {MainCommand::OpenProject, "Otwórz projekt|Otwiera już istniejący projekt"},
            {MainCommand::CorectProject,
             "Korekta projektu|Koryguje nazwę aktualnie otwartego projektu"},
            {MainCommand::SaveProject, "Zapisz projekt|Zapisuje aktualnie otwarty projekt"},
            {MainCommand::CloseProject, "Zamknij projekt|Zamyka aktualnie otwarty projekt"},
            {MainCommand::NewSection, "Nowy dział|Tworzy nowy dział projektu"},
            {MainCommand::CorectSection, "Korekta działu|Koryguje nazwę działu"},
            {MainCommand::ExpandSection,
             "Rozwiń dział|Rozwija dział wraz z podległymi poddziałami, stanowiskami i ocenami"},
            {MainCommand::CollapseSection,
             "Zwiń dział|Zwija dział wraz z podległymi poddziałami, stanowiskami i ocenami"},
            {MainCommand::DeleteSection, "Usuń dział|Usuwa dział"},
            {MainCommand::NewPosition, "Nowe stanowisko|Tworzy nowe stanowisko w dziale"},
            {MainCommand::CorectPosition, "Korekta stanowska|Koryguje nazwę stanowiska"},
            {MainCommand::DeletePosition, "Usuń stanowisko|Usuwa stanowisko"},
            {MainCommand::NewPerson,
             "Nowy pracownik|Tworzy nowego pracownika dla aktualnie otwartego projektu"},
            {MainCommand::CorectPerson, "Korekta pracownika|Koryguje dane pracownika"},
            {MainCommand::DeletePerson, "Usuń pracownika|Usuwa pracownika"},
            {MainCommand::NewStandard, "Nowy szablon|Tworzy nowy szablon"},
            {MainCommand::NewFromStandard,
             "Nowy szablon od ...|Tworzy nowy szablon na podstawie aktualnie podświetlonego"},
            {MainCommand::ViewStandard, "Podgląd szablonu|Wyświetla dane szablonu"},
            {MainCommand::CorectStandard, "Korekta szablonu|Koryguje dane szablonu"},
            {MainCommand::DeleteStandard, "Usuń szablon|Usuwa szablon"},
            {MainCommand::PrintStandard, "Drukuj szablon|Drukuje szablon"},
            {MainCommand::NewEstimate,
             "Nowa ocena|Tworzy nową ocenę ryzyka zawodowego na stanowisku pracy"},
            {MainCommand::ViewEstimate,
             "Podgląd oceny|Wyświetla dane oceny ryzyka zawodowego na stanowisku pracy"},
            {MainCommand::CorectEstimate,
             "Korekta oceny|Koryguje dane oceny ryzyka zawodowego na stanowisku pracy"},
            {MainCommand::DeleteEstimate,
             "Usuń ocenę|Usuwa ocenę ryzyka zawodowego na stanowisku pracy"},
            {MainCommand::PrintEstimate, "Wydruk oceny|Drukuje kompletną dokumentację oceny "
                                         "ryzyka zawodowego na stanowisku pracy"},
            {MainCommand::StatisticEstimate, "|"},
            {MainCommand::ContentHelp,
             "Spis treści pomocy|Uruchamia system pomocy programu i przechodzi do spisu treści"},
            {MainCommand::IndexHelp,
             "Indeks pomocy|Uruchamia system pomocy programu i przechodzi do strony indeksu"},
            {MainCommand::Internet, "Internet|Uruchamia przeglądarkę internetową i przechodzi na "
                                    "stronę producenta programu"},
            {MainCommand::Email, "Poczta elektronicza|Uruchamia program pocztowy wraz z "
                                 "rozpoczętą wiadomością do producenta programu"},
            {MainCommand::About, "Informacje o programie|Wyświetla okienko z informacjami o "
                                 "programie, autorze, producencie, prawach autorskich ..."},
            {MainCommand::History,
             "Historia programu|Wyświetla okienko informacyjne z historią zmian w programie"},
        };
        makeProgramFolder(1);
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // LockMainUi and UpdateMainUi switch the commands off and on again, and NewSection is
        // toggled once more below, so hints must survive state changes.
        form.LockMainUi(); // every command but the employees' changes its state twice
        form.UpdateMainUi();
        form.action(MainCommand::NewSection)->setEnabled(false);
        form.action(MainCommand::NewSection)->setEnabled(true);
        // The map must name every command, so none goes unchecked.
        QCOMPARE(hints.size(), int(MainCommand::Count));
        for (auto it = hints.begin(); it != hints.end(); ++it) {
            QAction *a = form.action(it.key());
            // A button is looked up on the first tool bar, then on the second.
            QWidget *button = form.VelmorToolBar1->widgetForAction(a);
            if (!button)
                button = form.VelmorToolBar2->widgetForAction(a);
            QVERIFY2(button, qPrintable(it.value()));
            const QString tip = it.value().section('|', 0, 0);
            const QString status = it.value().section('|', 1);
            QCOMPARE(button->toolTip(), tip);
            QCOMPARE(button->statusTip(), status);
            // The mouse over the button: its own status text in the status line.
            form.statusBar()->clearMessage();
            // An enter event two pixels inside the button, as the mouse arriving would send.
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
            QApplication::sendEvent(button, &enter);
            QCOMPARE(form.statusBar()->currentMessage(), status);
        }
        // The menu items keep theirs where they differ.
        QCOMPARE(form.action(MainCommand::NewPosition)->statusTip(),
                 QStringLiteral("Tworzy nowe stanowisko"));
        // For these commands the menu items keep status texts that differ from their buttons'.
        QCOMPARE(form.action(MainCommand::CorectPerson)->statusTip(),
                 QStringLiteral("Koryguje imię i nazwisko pracownika"));
        // The employee list has a hint of its own.
        QCOMPARE(form.PersonComboBox->toolTip(), QStringLiteral("Okienko pracowników"));
        QCOMPARE(form.PersonComboBox->statusTip(), QStringLiteral("Okienko pracowników"));
    }

    // At the smallest window a node whose text the panel cuts shows it whole as a hint; a node
    // shown whole shows none.
    void cutNodeShowsItsTextAsHint()
    {
        makeProgramFolder(-1);
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // 800 by 600, the window's minimum size, as checked in helpContextsOfTheWindow.
        form.resize(800, 600);
        QTreeWidget *tree = form.ProjectTreeView;
        tree->expandAll();
        // A long text makes the assessment's row wider than the panel.
        const QString text =
            QStringLiteral("Ocena ryzyka z dnia 01-02-2024 następna ocena 01-02-2025");
        QTreeWidgetItem *estimate = form.NodeAtAbsoluteIndex(2);
        estimate->setText(0, text);
        QTreeWidgetItem *section = form.NodeAtAbsoluteIndex(0);
        auto hintAt = [tree](QTreeWidgetItem *node) {
            // 30 pixels right and 4 down from the row's top left, on the node's text.
            const QPoint at = tree->visualItemRect(node).topLeft() + QPoint(30, 4);
            QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
            QApplication::sendEvent(tree->viewport(), &help);
        };
        // The viewport width is known only after layout, so the test waits for it.
        QTRY_VERIFY(tree->viewport()->width() > 0);
        // A precondition: the assessment's row really runs past the viewport's right edge.
        QVERIFY(tree->visualItemRect(estimate).right() > tree->viewport()->width());

        // A department shown whole gives no hint; the cut assessment gives its full text, and
        // moving back to the department hides it.
        hintAt(section);
        QVERIFY(!QToolTip::isVisible());
        hintAt(estimate);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), text);
        hintAt(section);
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // After the editor was widened on a large window, shrinking the window to its smallest
    // size leaves the project panel readable and the editor its own minimum.
    void projectPanelKeepsItsWidth()
    {
        makeProgramFolder(-1);
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.resize(1280, 900);
        QTRY_COMPARE(form.width(), 1280);
        // The editor is widened past 1000 pixels before the window shrinks.
        form.ProjectEstimateSplitter->setSizes({150, 1127});
        QTRY_VERIFY(form.EstimatePanel->width() > 1000);
        // At the smallest size the project panel keeps at least 190 pixels and the editor at least
        // 600.
        form.resize(800, 600);
        QTRY_COMPARE(form.width(), 800);
        QTRY_VERIFY(form.ProjectPanel->width() >= 190);
        QVERIFY(form.EstimatePanel->width() >= 600);
        QVERIFY(form.StandardComboBox->width() >= 180);
        QVERIFY(form.ProjectTreeView->width() >= 180);
    }

    void helpContextsOfTheWindow()
    {
        makeProgramFolder(0);
        TVelmorMainForm form;
        // Contexts are read from the widgets; an action carries its context in the
        // "velmorHelpContext" property.
        QCOMPARE(VelmorHelp::ContextOf(&form), 2000);
        QCOMPARE(VelmorHelp::ContextOf(form.StandardComboBox), 2400);
        QCOMPARE(VelmorHelp::ContextOf(form.PersonComboBox), 2500);
        QCOMPARE(VelmorHelp::ContextOf(form.ProjectTreeView), 2600);
        QCOMPARE(form.action(MainCommand::NewSection)->property("velmorHelpContext").toInt(), 2231);
        QCOMPARE(form.action(MainCommand::CorectPosition)->toolTip(),
                 QStringLiteral("Korekta stanowska"));
        QCOMPARE(form.action(MainCommand::NewSection)->statusTip(),
                 QStringLiteral("Tworzy nowy dział"));
        // The window cannot be made smaller than 800 by 600.
        QCOMPARE(form.minimumSize(), QSize(800, 600));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
