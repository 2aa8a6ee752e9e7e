#include "FolderFiles.h"
#include "ProjectStore.h"
#include "TestFiles.h"
#include "VelmorControlCode.h"
#include "VelmorHelp.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"

#include <QComboBox>
#include <QMenu>
#include <QTreeWidget>
#include <QtTest>

Q_DECLARE_METATYPE(MainUiInputs)
Q_DECLARE_METATYPE(MainCommand)
Q_DECLARE_METATYPE(MainMenu)

namespace
{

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
    ProjectTree tree;
    tree.roots = {node("Dział A", nkSection, 0,
                       {node("Spawacz", nkPosition, 1,
                             {node("Ocena ryzyka z dnia 01-02-2024", nkEstimate, 2)})}),
                  node("Dział B", nkSection, 3, {node("Poddział", nkSection, 4)})};
    return tree;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<QTemporaryDir> config;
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
        ResetProgramState();
        ProjectRecord record;
        record.setName(QStringLiteral("Zakład Łódź"));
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
        QVERIFY(SavePosition(ProjectFolderPath(vc().ProgramFolder, 0), 1, position));
        const QString standard = StandardFolder(vc().ProgramFolder, 100000);
        QVERIFY(QDir().mkpath(standard));
        QVERIFY(SaveStandardName(standard, "Spawacz"));

        QSettings ini(config->filePath("Tembrik/Velmor.ini"), QSettings::IniFormat);
        ini.setValue("ProgramStateRemember", 1);
        ini.setValue("ProjectOpenExists", 1);
        ini.setValue("ProjectOpenNumber", 0);
        ini.setValue("ProjectTreeSelected", selected);
    }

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
        MainUiInputs none;
        QTest::newRow("no project") << none << QList<MainCommand>{} << QList<MainMenu>{};
        MainUiInputs withTemplate = none;
        withTemplate.standardSelected = withTemplate.standardsListed = true;
        QTest::newRow("no project, template selected")
            << withTemplate << templ << QList<MainMenu>{};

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
        for (int c = 0; c < int(C::Count); ++c) {
            const bool expected = always.contains(C(c)) || enabled.contains(C(c));
            QVERIFY2(CommandEnabled(C(c), in) == expected, qPrintable(QString::number(c)));
        }
        const QList<MainMenu> alwaysMenus = {MainMenu::Program, MainMenu::Project,
                                             MainMenu::Standard, MainMenu::Help};
        for (int m = 0; m < int(MainMenu::Count); ++m)
            QCOMPARE(MenuEnabled(MainMenu(m), in),
                     alwaysMenus.contains(MainMenu(m)) || menus.contains(MainMenu(m)));
    }

    void windowFollowsTheRulesAndTheLock()
    {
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
        QVERIFY(!form.menu(MainMenu::Help)->menuAction()->isEnabled());
        // Pop-up items follow their command.
        for (QAction *item : form.ProjectTreeViewPopupMenu->actions())
            if (!item->isSeparator())
                QVERIFY(!item->isEnabled());
        form.UpdateMainUi();
        QVERIFY(form.ProjectTreeView->isEnabled());
    }

    void reselectsInsideACollapsedBranch()
    {
        makeProgramFolder(4);
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.SelectedNode()->text(0), QStringLiteral("Poddział"));
        QVERIFY(form.menu(MainMenu::Position)->menuAction()->isEnabled());
    }

    void badStoredIndexOrProjectStartsCleanly()
    {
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
        QCOMPARE(boxes, QStringList({"1:Nastąpił błąd dostępu do dysku.\nProjekt: Zakład Łódź\nFolder: Pr000000.prj:0"}));
        QCOMPARE(form.ProjectTreeView->topLevelItemCount(), 0);
        QVERIFY(!form.action(MainCommand::CloseProject)->isEnabled());
        QCOMPARE(readAll(ProjectFolderPath(vc().ProgramFolder, 0) + "Project.tre"), tre);
    }

    void exitQuestion_data()
    {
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
        vc().ProjectModified = true;
        answers = {answer};
        QVERIFY(form.close());
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first(),
                 "2:Aktualnie otwarty projekt został zmieniony. Czy zapisać zmiany?:8150");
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
        answers = {6};
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        QVERIFY(vc().ProjectModified);
        QVERIFY(boxes.last().startsWith("1:Nastąpił błąd dostępu do dysku."));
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
        form.saveEditorPages = [&pageSaves] {
            ++pageSaves;
            return true;
        };
        QFile::remove(tre);
        form.AutoSaveTimerTimer();
        QVERIFY(!QFileInfo::exists(tre));
        QCOMPARE(pageSaves, 0);

        form.ProjectTreeView->topLevelItem(0)->setText(0, "Nowa nazwa");
        vc().ProjectModified = true;
        form.action(MainCommand::SaveProject)->setEnabled(true);
        vc().EditorMode = emViewEstimate;
        form.AutoSaveTimerTimer();
        QVERIFY(readAll(tre).startsWith("Nowa nazwa\r\n"));
        QVERIFY(!vc().ProjectModified);
        QVERIFY(!form.action(MainCommand::SaveProject)->isEnabled());
        QCOMPARE(pageSaves, 0); // nothing is written in a view mode

        vc().EditorMode = emCorectEstimate;
        form.AutoSaveTimerTimer();
        QCOMPARE(pageSaves, 1);
        QVERIFY(form.AutoSaveTimer.isActive());

        // A failing page save warns once for a run of failures.
        form.saveEditorPages = [] { return false; };
        form.AutoSaveTimerTimer();
        form.AutoSaveTimerTimer();
        QCOMPARE(boxes.count("1:Nastąpił błąd dostępu do dysku.:0"), 1);
        vc().EditorMode = 0;
    }

    void helpContextsOfTheWindow()
    {
        makeProgramFolder(0);
        TVelmorMainForm form;
        QCOMPARE(VelmorHelp::ContextOf(&form), 2000);
        QCOMPARE(VelmorHelp::ContextOf(form.StandardComboBox), 2400);
        QCOMPARE(VelmorHelp::ContextOf(form.PersonComboBox), 2500);
        QCOMPARE(VelmorHelp::ContextOf(form.ProjectTreeView), 2600);
        QCOMPARE(form.action(MainCommand::NewSection)->property("velmorHelpContext").toInt(), 2231);
        QCOMPARE(form.action(MainCommand::CorectPosition)->toolTip(),
                 QStringLiteral("Korekta stanowska"));
        QCOMPARE(form.action(MainCommand::NewSection)->statusTip(),
                 QStringLiteral("Tworzy nowy dział"));
        QCOMPARE(form.minimumSize(), QSize(800, 600));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
