// The project, department, workstation and employee commands, driven through their actions in
// the main window as a user would.
#include "FolderFiles.h"
#include "ProjectStore.h"
#include "TypedText.h"
#include "VelmorControlCode.h"
#include "VelmorCorectPersonCode.h"
#include "VelmorCorectPositionCode.h"
#include "VelmorCorectProjectCode.h"
#include "VelmorCorectSectionCode.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"
#include "VelmorNewPersonCode.h"
#include "VelmorNewPositionCode.h"
#include "VelmorNewProjectCode.h"
#include "VelmorNewSectionCode.h"
#include "VelmorOpenProjectCode.h"
#include "VelmorProjectCommands.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <map>
#include <memory>

namespace
{

// One message box as the interceptor received it: its kind, its text and the context number passed
// with it. Tests keep these to check which boxes came and in what order.
struct Box {
    BoxKind kind;
    QString text;
    int context;
};

// Reads a whole file. A missing or unreadable file gives an empty array, so a comparison against
// expected bytes simply fails, and an empty result also stands for no file.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes a stored file unwritable by putting a folder in its place.
void blockFile(const QString &path)
{
    // The file is removed first, since mkpath cannot create a folder while a file of that name is
    // in the way. After this, any attempt to open the path as a file for writing fails.
    QFile::remove(path);
    QVERIFY(QDir().mkpath(path));
}

// The edit of a naming dialog that a field of the pastedNames table names: "dialog" or
// "dialog.first" / "dialog.family".
QLineEdit *editOf(QWidget *dialog, const QString &field)
{
    // Only the ".family" suffix changes the choice. "dialog" and "dialog.first" both give the
    // first-name edit of the employee dialogs, and single-edit dialogs ignore the suffix.
    const bool family = field.endsWith(QLatin1String(".family"));
    if (auto *d = qobject_cast<TVelmorNewProjectForm *>(dialog))
        return d->NewEdit;
    if (auto *d = qobject_cast<TVelmorCorectProjectForm *>(dialog))
        return d->CorectEdit;
    if (auto *d = qobject_cast<TVelmorNewPersonForm *>(dialog))
        return family ? d->FamilyEdit : d->NameEdit;
    if (auto *d = qobject_cast<TVelmorCorectPersonForm *>(dialog))
        return family ? d->FamilyEdit : d->NameEdit;
    if (auto *d = qobject_cast<TVelmorNewSectionForm *>(dialog))
        return d->NewEdit;
    if (auto *d = qobject_cast<TVelmorNewPositionForm *>(dialog))
        return d->NewEdit;
    // Other dialogs, such as the correct-department and correct-workstation forms, give null.
    return nullptr;
}

// Packs each value as four bytes, least significant first. For example, {5} gives 05 00 00 00, and
// {0xFFFFFFFF} gives four 0xFF bytes.
QByteArray int32s(std::initializer_list<quint32> values)
{
    QByteArray out;
    for (quint32 v : values)
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    return out;
}

} // namespace

// Drives the main window through its actions. Its modal dialogs are answered from queued timers
// and its message boxes through an interceptor, then the widgets, the shared vc() state and the
// bytes the commands wrote to disk are checked. Each test function starts from fresh temporary
// folders and a new window built in init and torn down in cleanup.
class TestProjectCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> config;
    // The program folder holds Velmor.prj, the numbered project folders and the template folders;
    // it is replaced in each init.
    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<TVelmorMainForm> form;
    // Every box shown since init or since a test last cleared the list, in the order shown.
    QList<Box> boxes;
    QList<int> answers; // decision answers, in turn; "Tak" when none is left
    // Counts the dialogs that onDialog's queued handlers reached. A command that opens no dialog
    // leaves it unchanged, which is how tests show that a dialog did not come.
    int dialogsSeen = 0;

    QString programFolder() const { return program->path() + QLatin1Char('/'); }
    // The open project's folder, ending in a slash, as the window keeps it in vc(); it is only
    // meaningful while a project is open.
    QString projectFolder() const { return vc().ProjectFolder; }

    void trigger(MainCommand command)
    {
        // A disabled action is reported as a failure, and the command is not run.
        QAction *a = form->action(command);
        QVERIFY2(a->isEnabled(), "the command is disabled");
        a->trigger();
    }

    // Runs fill on the next modal dialog (cast to T), then presses Ok (or Cancel).
    template <typename T> void onDialog(std::function<void(T *)> fill, bool ok = true)
    {
        // The handler is queued before the command runs. The command's modal dialog runs its own
        // event loop, which fires the timer while that dialog is the active modal widget; calling
        // onDialog after trigger would find no dialog.
        QTimer::singleShot(0, this, [this, fill, ok] {
            auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
            QVERIFY2(dialog, "the expected dialog is not open");
            ++dialogsSeen;
            if (fill)
                fill(dialog);
            if (!ok) {
                dialog->CancelButton->click();
                return;
            }
            // Cancel is clicked before the failure so the dialog's loop ends and the command
            // returns, instead of the test being left inside a modal dialog.
            if (!dialog->OkButton->isEnabled()) {
                dialog->CancelButton->click();
                QFAIL("Ok is disabled");
            }
            dialog->OkButton->click();
        });
    }

    void newProject(const QString &name)
    {
        // The queued handler fills the name before the command opens its dialog; trigger then
        // checks that New project is enabled.
        onDialog<TVelmorNewProjectForm>([name](auto *d) { d->NewEdit->setText(name); });
        trigger(MainCommand::NewProject);
    }

    // Creates a department under the selected node, or as a root when nothing is selected in an
    // empty tree. It returns the node selected afterwards, which is the new one. The action is
    // triggered without an enabled check, so a disabled command opens no dialog and the queued
    // handler then finds none.
    QTreeWidgetItem *newSection(const QString &name)
    {
        onDialog<TVelmorNewSectionForm>([name](auto *d) { d->NewEdit->setText(name); });
        form->action(MainCommand::NewSection)->trigger();
        return form->SelectedNode();
    }

    // Creates a workstation under the selected department on the template shown by the given name
    // and returns the new node, which the command selects. Like newSection, it triggers the action
    // directly.
    QTreeWidgetItem *newPosition(const QString &name, const QString &standard)
    {
        onDialog<TVelmorNewPositionForm>([name, standard](auto *d) {
            d->NewEdit->setText(name);
            // findText gives -1 when no template shows that name, leaving no template chosen.
            d->NewComboBox->setCurrentIndex(d->NewComboBox->findText(standard));
        });
        form->action(MainCommand::NewPosition)->trigger();
        return form->SelectedNode();
    }

    // The selected node is where the next new-department or new-workstation command puts its item.
    void select(QTreeWidgetItem *node) { form->ProjectTreeView->setCurrentItem(node); }

    // Adds an employee through the dialog with the first and family names as given; blanks are
    // left for the command to handle.
    void newPerson(const QString &first, const QString &family)
    {
        onDialog<TVelmorNewPersonForm>([first, family](auto *d) {
            d->NameEdit->setText(first);
            d->FamilyEdit->setText(family);
        });
        trigger(MainCommand::NewPerson);
    }

    // Lists the employee box as "text#record index", the index read from each item's data, so
    // tests check both the sorted order and the record each item stands for.
    QStringList personItems() const
    {
        QStringList items;
        for (int i = 0; i < form->PersonComboBox->count(); ++i)
            items << form->PersonComboBox->itemText(i) + QLatin1Char('#') +
                         QString::number(form->PersonComboBox->itemData(i).toInt());
        return items;
    }

    // Creates a template folder under the program folder and stores its display name there; the
    // workstation dialogs list templates by these names.
    void makeStandard(qint32 number, const QString &name)
    {
        // StandardFolder maps the number to its folder; for 100000 that is St100000.std, which
        // storeFailures relies on.
        const QString folder = StandardFolder(programFolder(), number);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(SaveStandardName(folder, name));
    }

    // Only warning boxes count; decisions and information boxes are left out, so an empty list
    // means no store step failed.
    QStringList warnings() const
    {
        QStringList list;
        for (const Box &b : boxes)
            if (b.kind == BoxKind::Warning)
                list << b.text;
        return list;
    }

private slots:
    void init()
    {
        // Fresh folders for each test keep the settings, projects and templates of one test away
        // from the next.
        config = std::make_unique<QTemporaryDir>();
        program = std::make_unique<QTemporaryDir>();
        // The Qt settings path and XDG_CONFIG_HOME both point into the temporary folder, so no
        // settings are read from or written to the user's own configuration.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config->path());
        qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
        // The program folder reaches the window through this environment variable, set before the
        // window is built.
        qputenv("VELMOR_PROGRAM_FOLDER", program->path().toUtf8());
        boxes.clear();
        answers.clear();
        dialogsSeen = 0;
        // Every box is recorded. Boxes that are not decisions get 2; a decision gets the next
        // queued answer, or 6 when none is queued. In these tests 6 acts as "Tak" and 7 as "Nie".
        setBoxInterceptor([this](BoxKind kind, const QString &text, int context) {
            boxes.append({kind, text, context});
            if (kind != BoxKind::Decision)
                return 2;
            return answers.isEmpty() ? 6 : answers.takeFirst();
        });
        // Two templates exist before the window is built: 100000 named Spawacz and 100001 named
        // Tokarz.
        makeStandard(100000, QStringLiteral("Spawacz"));
        makeStandard(100001, QStringLiteral("Tokarz"));
        form = std::make_unique<TVelmorMainForm>();
        vc().AutoSaveState = false;
        form->ArmAutoSaveTimer();
        // The window is shown and exposed before any command runs, so the tests act on a visible
        // window as a user would.
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        vc().ProjectModified = false; // no exit question
        // The window is destroyed while the interceptor is still set, so a box during teardown is
        // recorded instead of opening a real message box.
        form.reset();
        setBoxInterceptor(nullptr);
    }

    // A whole project built from the window: two nested departments, three workstations on
    // two templates; expanded, collapsed, saved, closed and reopened to the same tree.
    void buildSaveCloseReopen()
    {
        // The first project takes number 0 and the folder Pr000000.prj, and Velmor.prj then holds
        // a single 72-byte record.
        newProject(QStringLiteral("Mleczarnia Łąkowa"));
        QVERIFY(vc().ProjectOpenExists);
        QCOMPARE(vc().ProjectOpenNumber, 0);
        QCOMPARE(vc().ProjectFolder, programFolder() + "Pr000000.prj/");
        QCOMPARE(QFileInfo(programFolder() + "Velmor.prj").size(), 72);
        QCOMPARE(form->ProjectNamePanel->text(), QStringLiteral("Mleczarnia Łąkowa"));
        // A just-created project with nothing in it counts as unmodified, so Save is disabled.
        QVERIFY(!form->action(MainCommand::SaveProject)->isEnabled());

        // With nothing selected in an empty tree, the first department becomes a root. It is then
        // selected, so the next department nests under it.
        QTreeWidgetItem *production = newSection(QStringLiteral("Produkcja"));
        QVERIFY(production && !production->parent());
        QTreeWidgetItem *welding = newSection(QStringLiteral("Spawalnia"));
        QCOMPARE(welding->parent(), production);
        select(production);
        // Production is selected first because the welding department, created last, is still
        // selected and the workstation goes under the selected department.
        QTreeWidgetItem *turner = newPosition(QStringLiteral("Operator tokarki"), "Tokarz");
        QCOMPARE(turner->parent(), production);
        // With a workstation selected, its correct command is enabled and new department is not.
        QVERIFY(form->action(MainCommand::CorectPosition)->isEnabled());
        QVERIFY(!form->action(MainCommand::NewSection)->isEnabled());
        select(welding);
        QTreeWidgetItem *mig = newPosition(QStringLiteral("Spawacz MIG"), "Spawacz");
        // The department is selected again, since creating the MIG workstation moved the selection
        // onto it.
        select(welding);
        QTreeWidgetItem *tig = newPosition(QStringLiteral("Spawacz TIG"), "Spawacz");
        // Six dialogs were seen: one project, two departments and three workstations.
        QCOMPARE(dialogsSeen, 6);
        QVERIFY(warnings().isEmpty());
        QCOMPARE(welding->childCount(), 2);
        QVERIFY(tig->isSelected());
        QVERIFY(vc().ProjectModified);
        QVERIFY(form->action(MainCommand::SaveProject)->isEnabled());

        // The item counter and the workstation files.
        QCOMPARE(fileBytes(projectFolder() + "Project.pco"), int32s({5}));
        PositionRecord record;
        // Workstation 2 is the turner, on template 100001 (Tokarz) and not locked.
        QVERIFY(LoadPosition(projectFolder(), 2, record));
        QCOMPARE(record.name(), QStringLiteral("Operator tokarki"));
        QCOMPARE(record.standardNumber(), 100001);
        QCOMPARE(record.standardLocked(), 0);
        // Workstation 4 was created last, and its record is also the window's current workstation.
        QVERIFY(LoadPosition(projectFolder(), 4, record));
        QCOMPARE(record.standardNumber(), 100000);
        QCOMPARE(form->CurrentPosition, record);
        // Each workstation file sits in a folder of the same name and is 80 bytes long.
        QCOMPARE(QFileInfo(projectFolder() + "Po000004.pos/Po000004.pos").size(), 80);
        // Each template now carries a workstation, so neither reads as unused.
        QVERIFY(!IsStandardUnused(programFolder(), 100000));
        QVERIFY(!IsStandardUnused(programFolder(), 100001));
        Q_UNUSED(mig);

        // Collapse and expand act on the selected department and everything below it, and
        // change nothing that is saved.
        select(production);
        // The flag is cleared to show that collapse and expand leave it clear. It is set again
        // afterwards so Save is enabled for the trigger below.
        vc().ProjectModified = false;
        trigger(MainCommand::CollapseSection);
        QVERIFY(!production->isExpanded() && !welding->isExpanded());
        trigger(MainCommand::ExpandSection);
        // Expansion reaches the workstations too: tig, which has no children, reports itself
        // expanded.
        QVERIFY(production->isExpanded() && welding->isExpanded() && tig->isExpanded());
        QVERIFY(!vc().ProjectModified);
        vc().ProjectModified = true;

        trigger(MainCommand::SaveProject);
        QVERIFY(!vc().ProjectModified);
        QVERIFY(!form->action(MainCommand::SaveProject)->isEnabled());
        // Both files are kept to compare against a second save after reopening.
        const QByteArray tre = fileBytes(projectFolder() + "Project.tre");
        const QByteArray lnk = fileBytes(projectFolder() + "Project.lnk");
        // The tree file has one CR LF line per node, indented by one TAB per level, in the tree's
        // order from top to bottom.
        QCOMPARE(tre,
                 QByteArray("Produkcja\r\n\tSpawalnia\r\n\t\tSpawacz MIG\r\n\t\tSpawacz TIG\r\n"
                            "\tOperator tokarki\r\n"));
        // The link file holds one 32-bit value per line of the tree file, in the same order: five
        // lines, five values.
        QCOMPARE(lnk, int32s({0x10000000, 0x10000001, 0x20000003, 0x20000004, 0x20000002}));
        // A snapshot of the whole tree, to compare against the tree read back after reopening.
        const ProjectTree saved = form->CurrentProjectTree();

        trigger(MainCommand::CloseProject);
        QVERIFY(!vc().ProjectOpenExists);
        // Closing empties the tree, the employee box and the name panel, and disables the project
        // commands.
        QCOMPARE(form->ProjectTreeView->topLevelItemCount(), 0);
        QCOMPARE(form->PersonComboBox->count(), 0);
        QVERIFY(form->ProjectNamePanel->text().isEmpty());
        QVERIFY(!form->action(MainCommand::CloseProject)->isEnabled());
        QVERIFY(!form->action(MainCommand::NewSection)->isEnabled());
        QVERIFY(boxes.isEmpty()); // saved: no question

        // The open dialog lists the one project, and Ok stays disabled until an entry is chosen.
        onDialog<TVelmorOpenProjectForm>([](auto *d) {
            QCOMPARE(d->ProjectList->count(), 1);
            QVERIFY(!d->OkButton->isEnabled());
            d->ProjectList->setCurrentIndex(0);
        });
        trigger(MainCommand::OpenProject);
        QVERIFY(vc().ProjectOpenExists);
        QCOMPARE(vc().ProjectOpenNumber, 0);
        QCOMPARE(form->ProjectNamePanel->text(), QStringLiteral("Mleczarnia Łąkowa"));
        QCOMPARE(form->CurrentProjectTree(), saved);
        QVERIFY(!form->SelectedNode());
        trigger(MainCommand::NewSection); // nothing selected in a non-empty tree: nothing
        // The seventh dialog was the open dialog; the new-department command above added none.
        QCOMPARE(dialogsSeen, 7);
        // Saving again rewrites both files byte for byte as before, so the reopen lost nothing.
        QVERIFY(form->SaveOpenProject());
        QCOMPARE(fileBytes(projectFolder() + "Project.tre"), tre);
        QCOMPARE(fileBytes(projectFolder() + "Project.lnk"), lnk);
    }

    // The first department is a root; after deleting it the next one is a root again.
    void departmentsAndTheirDeletion()
    {
        newProject(QStringLiteral("Projekt"));
        // The leading blanks of a department name go and the trailing one stays.
        QTreeWidgetItem *root = newSection(QStringLiteral("  Biuro "));
        QCOMPARE(root->text(0), QStringLiteral("Biuro ")); // leading blanks would nest it
        newSection(QStringLiteral("Kadry"));
        QTreeWidgetItem *position = newPosition(QStringLiteral("Kadrowa"), "Tokarz");

        // Cancelling the correct-department dialog still counts as a change.
        select(root);
        // The flag is cleared so that only the cancelled dialog can set it.
        vc().ProjectModified = false;
        onDialog<TVelmorCorectSectionForm>(
            [](auto *d) { QCOMPARE(d->CorectEdit->text(), QStringLiteral("Biuro ")); }, false);
        trigger(MainCommand::CorectSection);
        QVERIFY(vc().ProjectModified);
        QCOMPARE(root->text(0), QStringLiteral("Biuro "));
        onDialog<TVelmorCorectSectionForm>(
            [](auto *d) { d->CorectEdit->setText(QStringLiteral(" Administracja")); });
        trigger(MainCommand::CorectSection);
        QCOMPARE(root->text(0), QStringLiteral("Administracja"));

        // "Nie" keeps the department, "Tak" removes it with everything below; the folders of
        // its workstations stay on disk.
        answers = {7};
        trigger(MainCommand::DeleteSection);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].context, 8180);
        QVERIFY(boxes[0].text.startsWith("Czy jesteś pewien że chcesz usunąć ten dział?"));
        // The root is still there after "Nie".
        QCOMPARE(form->ProjectTreeView->topLevelItemCount(), 1);
        Q_UNUSED(position);
        answers = {6};
        trigger(MainCommand::DeleteSection);
        // "Tak" removes the root together with Kadry and its workstation, leaving an empty tree.
        QCOMPARE(form->ProjectTreeView->topLevelItemCount(), 0);
        QVERIFY(QFileInfo::exists(projectFolder() + "Po000002.pos/Po000002.pos"));

        // The tree is empty again, so with nothing selected the new department becomes a root.
        QTreeWidgetItem *again = newSection(QStringLiteral("Magazyn"));
        QVERIFY(again && !again->parent());
        // Numbers are not reused: 0 to 2 were taken by the deleted items, so Magazyn gets 3.
        QCOMPARE(TreeNodeData(TVelmorMainForm::NodeData(again)).number(), 3);
        QVERIFY(form->SaveOpenProject());
        // The saved tree holds only the new root.
        QCOMPARE(fileBytes(projectFolder() + "Project.tre"), QByteArray("Magazyn\r\n"));
    }

    // A workstation with an assessment is refused; once the assessment is gone it can go.
    void workstationWithAssessments()
    {
        newProject(QStringLiteral("Projekt"));
        newSection(QStringLiteral("Dział"));
        QTreeWidgetItem *position = newPosition(QStringLiteral("Stanowisko"), "Spawacz");
        // An assessment node is added straight under the workstation through AddTreeNode, without
        // any assessment dialog.
        QTreeWidgetItem *estimate =
            form->AddTreeNode(position, QStringLiteral("Ocena ryzyka z dnia 2024-01-02"),
                              TreeNodeData::make(nkEstimate, 2));
        select(position);
        vc().ProjectModified = false;
        // The command is refused with an information box of context 0; the tree and the modified
        // flag stay as they were.
        trigger(MainCommand::DeletePosition);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, BoxKind::Information);
        QCOMPARE(boxes[0].text, QStringLiteral("Stanowisko nie może byc usunięte. Wpierw usuń "
                                               "sporządzone oceny ryzyka zawodowego."));
        QCOMPARE(boxes[0].context, 0);
        QCOMPARE(position->childCount(), 1);
        QVERIFY(!vc().ProjectModified);

        // Removing the tree item is enough for the command to allow deletion, since the refusal
        // follows the workstation's children in the tree.
        delete estimate;
        select(position);
        trigger(MainCommand::DeletePosition);
        // No answer is queued, so the delete question gets 6, "Tak".
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[1].kind, BoxKind::Decision);
        QCOMPARE(boxes[1].text,
                 QStringLiteral("Czy jesteś pewien że chcesz usunąć to stanowisko ?"));
        QCOMPARE(boxes[1].context, 8210);
        QCOMPARE(form->ProjectTreeView->topLevelItem(0)->childCount(), 0);
        QVERIFY(vc().ProjectModified);
        // The workstation leaves the tree and the project is modified, but its file stays on disk.
        QVERIFY(QFileInfo::exists(projectFolder() + "Po000001.pos/Po000001.pos"));
    }

    // Correcting a workstation: a new template is marked as used; a workstation whose file is
    // gone starts with no template and Ok disabled until one is chosen.
    void correctWorkstation()
    {
        newProject(QStringLiteral("Projekt"));
        newSection(QStringLiteral("Dział"));
        QTreeWidgetItem *position =
            newPosition(QStringLiteral("Stanowisko o bardzo długiej nazwie"), "Spawacz");
        // Only Spawacz, 100000, is in use so far; Tokarz is still unused.
        QVERIFY(IsStandardUnused(programFolder(), 100001));

        onDialog<TVelmorCorectPositionForm>([](auto *d) {
            QCOMPARE(d->CorectEdit->text(), QStringLiteral("Stanowisko o bardzo długiej nazwie"));
            QCOMPARE(d->CorectComboBox->currentText(), QStringLiteral("Spawacz"));
            QVERIFY(d->CorectComboBox->isEnabled());
            // Both the name and the template change in this one dialog.
            d->CorectEdit->setText(QStringLiteral("Tokarz"));
            d->CorectComboBox->setCurrentIndex(d->CorectComboBox->findText("Tokarz"));
        });
        trigger(MainCommand::CorectPosition);
        QCOMPARE(position->text(0), QStringLiteral("Tokarz"));
        PositionRecord record;
        QVERIFY(LoadPosition(projectFolder(), 1, record));
        QCOMPARE(record.name(), QStringLiteral("Tokarz"));
        QCOMPARE(record.standardNumber(), 100001);
        // Choosing a template in the correct dialog marks it as used.
        QVERIFY(!IsStandardUnused(programFolder(), 100001));
        // Only length and characters are written: the tail of the longer name stays.
        const QByteArray bytes = fileBytes(projectFolder() + "Po000001.pos/Po000001.pos");
        QCOMPARE(bytes.size(), 80);
        // Trace: the old name "Stanowisko o bardzo długiej nazwie" filled the bytes from 1 on.
        // "Tokarz" writes length 6 at byte 0 and its letters at bytes 1 to 6, so bytes 7 to 9
        // still hold the old name's 7th to 9th characters, "isk" from "Stanowisko".
        QCOMPARE(int(bytes[0]), 6);
        QCOMPARE(bytes.mid(7, 3), QByteArray("isk"));

        // A locked template cannot be changed in the dialog.
        record.setStandardLocked(1);
        // The lock is set by writing the record straight to disk, then the dialog is opened and
        // cancelled.
        QVERIFY(SavePosition(projectFolder(), 1, record));
        onDialog<TVelmorCorectPositionForm>(
            [](auto *d) { QVERIFY(!d->CorectComboBox->isEnabled()); }, false);
        trigger(MainCommand::CorectPosition);

        // With the workstation file gone, the dialog takes the name from the tree text and shows
        // no template.
        QVERIFY(QFile::remove(projectFolder() + "Po000001.pos/Po000001.pos"));
        onDialog<TVelmorCorectPositionForm>([](auto *d) {
            QCOMPARE(d->CorectEdit->text(), QStringLiteral("Tokarz"));
            QCOMPARE(d->CorectComboBox->currentIndex(), -1);
            QVERIFY(d->CorectComboBox->isEnabled());
            QVERIFY(!d->OkButton->isEnabled());
            d->CorectComboBox->setCurrentIndex(d->CorectComboBox->findText("Spawacz"));
        });
        trigger(MainCommand::CorectPosition);
        // Ok rewrote the file with the chosen template 100000, unlocked.
        QVERIFY(LoadPosition(projectFolder(), 1, record));
        QCOMPARE(record.standardNumber(), 100000);
        QCOMPARE(record.standardLocked(), 0);
        QVERIFY(warnings().isEmpty());
    }

    // A store step that fails abandons the command with the disk warning.
    void storeFailures()
    {
        newProject(QStringLiteral("Projekt"));
        QTreeWidgetItem *section = newSection(QStringLiteral("Dział"));
        // One department, numbered 0, so the counter holds 1.
        QCOMPARE(fileBytes(projectFolder() + "Project.pco"), int32s({1}));

        // A folder where the template's in-use marker would go.
        blockFile(programFolder() + "St100000.std/Standard.fla");
        vc().ProjectModified = false;
        // A copy of the current workstation, to show that the failed command leaves it untouched.
        const PositionRecord before = form->CurrentPosition;
        select(section);
        // The dialog is confirmed; the store step after it fails.
        newPosition(QStringLiteral("Stanowisko"), "Spawacz");
        QCOMPARE(warnings(), QStringList{DiskErrorText});
        QCOMPARE(section->childCount(), 0);
        QVERIFY(!vc().ProjectModified);
        QCOMPARE(form->CurrentPosition, before);

        // An unwritable item counter: no department.
        boxes.clear();
        // The counter file is replaced by a folder, so no new item number can be stored.
        blockFile(projectFolder() + "Project.pco");
        select(section);
        // The department dialog still opens and is confirmed; the failed counter write leaves no
        // node and a clear flag.
        newSection(QStringLiteral("Poddział"));
        QCOMPARE(warnings(), QStringList{DiskErrorText});
        QCOMPARE(section->childCount(), 0);
        QVERIFY(!vc().ProjectModified);

        // A failed save warns and keeps the project modified.
        boxes.clear();
        vc().ProjectModified = true;
        // UpdateMainUi makes the Save action follow the flag that was set directly.
        form->UpdateMainUi();
        // The tree file is blocked, so saving fails.
        blockFile(projectFolder() + "Project.tre");
        trigger(MainCommand::SaveProject);
        QCOMPARE(warnings(), QStringList{DiskErrorText});
        QVERIFY(vc().ProjectModified);
        QVERIFY(form->action(MainCommand::SaveProject)->isEnabled());

        // "Tak" to the save question with a failing save: the project stays open, modified,
        // and the new project dialog does not come.
        boxes.clear();
        // With no answer queued, the save question gets "Tak", and the save fails on the blocked
        // tree file. That gives exactly two boxes, the question and then the disk warning.
        trigger(MainCommand::CloseProject);
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].text,
                 QStringLiteral("Aktualnie otwarty projekt został zmieniony. Czy zapisać zmiany?"));
        QCOMPARE(boxes[0].context, 8150);
        QCOMPARE(boxes[1].text, DiskErrorText);
        QVERIFY(vc().ProjectOpenExists && vc().ProjectModified);
        QCOMPARE(form->ProjectTreeView->topLevelItemCount(), 1);
        const int seen = dialogsSeen;
        // Again "Tak" and a failed save: the command stops before its dialog, so dialogsSeen does
        // not grow.
        trigger(MainCommand::NewProject);
        QCOMPARE(dialogsSeen, seen);
        QVERIFY(vc().ProjectOpenExists);

        // "Nie" loses the changes; cancelling the dialog then leaves no project open.
        answers = {7};
        // No fill; the new project dialog is just cancelled.
        onDialog<TVelmorNewProjectForm>(nullptr, false);
        trigger(MainCommand::NewProject);
        QVERIFY(!vc().ProjectOpenExists);
        QCOMPARE(form->ProjectTreeView->topLevelItemCount(), 0);
        // The cancelled new project added no record, so Velmor.prj still holds one.
        QCOMPARE(QFileInfo(programFolder() + "Velmor.prj").size(), 72);

        // A folder that exists already is never taken over: the project takes the next free
        // number.
        boxes.clear();
        // Pr000001.prj already exists, so number 1 is skipped. The project takes 2, and Velmor.prj
        // grows to three 72-byte records, 216 bytes, for numbers 0 to 2.
        QVERIFY(QDir().mkdir(programFolder() + "Pr000001.prj"));
        newProject(QStringLiteral("Drugi"));
        QCOMPARE(warnings(), QStringList());
        QVERIFY(vc().ProjectOpenExists);
        QCOMPARE(vc().ProjectOpenNumber, 2);
        QCOMPARE(QFileInfo(programFolder() + "Velmor.prj").size(), 216);
    }

    // New, correct and save of the project name; the open dialog lists in record order.
    void projectNames()
    {
        // Project names keep their blanks on both sides, unlike department and employee names.
        newProject(QStringLiteral("  Zakład z długą nazwą  "));
        QCOMPARE(form->CurrentProject.name(), QStringLiteral("  Zakład z długą nazwą  "));
        newSection(QStringLiteral("Dział"));
        QVERIFY(vc().ProjectModified);
        onDialog<TVelmorCorectProjectForm>([](auto *d) {
            QCOMPARE(d->CorectEdit->text(), QStringLiteral("  Zakład z długą nazwą  "));
            d->CorectEdit->setText(QStringLiteral("Zakład"));
        });
        trigger(MainCommand::CorectProject);
        QCOMPARE(form->ProjectNamePanel->text(), QStringLiteral("Zakład"));
        QVERIFY(vc().ProjectModified); // the command keeps the flag
        // At this point the tree file on disk already holds the department, one byte per
        // character.
        QCOMPARE(fileBytes(projectFolder() + "Project.tre"),
                 QByteArray("Dzia\xB3\r\n")); // Windows-1250

        newProject(QStringLiteral("Zakład")); // saves the first: "Tak"
        // The second project takes number 1, and its folder gets a tree file.
        QCOMPARE(vc().ProjectOpenNumber, 1);
        QVERIFY(QFileInfo::exists(programFolder() + "Pr000001.prj/Project.tre"));
        // Both entries read "Zakład"; index 0 is project 0 because the list follows record order,
        // not names.
        onDialog<TVelmorOpenProjectForm>([](auto *d) {
            QCOMPARE(d->ProjectList->count(), 2);
            QCOMPARE(d->ProjectList->itemText(0), QStringLiteral("Zakład"));
            QCOMPARE(d->ProjectList->itemText(1), QStringLiteral("Zakład"));
            d->ProjectList->setCurrentIndex(0);
        });
        trigger(MainCommand::OpenProject);
        QCOMPARE(vc().ProjectOpenNumber, 0);
        QCOMPARE(form->ProjectTreeView->topLevelItemCount(), 1);

        // A project that does not load is not opened.
        boxes.clear();
        // The link file of project 1 becomes a folder, so loading that project fails.
        QFile::remove(programFolder() + "Pr000001.prj/Project.lnk");
        QVERIFY(QDir().mkdir(programFolder() + "Pr000001.prj/Project.lnk"));
        onDialog<TVelmorOpenProjectForm>([](auto *d) { d->ProjectList->setCurrentIndex(1); });
        trigger(MainCommand::OpenProject);
        // The warning adds the project name and its folder to the disk text.
        QCOMPARE(warnings(),
                 QStringList{DiskErrorText + "\nProjekt: Zakład\nFolder: Pr000001.prj"});
        // Project 0 was closed before the failed load, so no project is open.
        QVERIFY(!vc().ProjectOpenExists);
    }

    // Employees: listed in Polish order with their record indices, corrected in place and
    // deleted by marking their record.
    void employees()
    {
        newProject(QStringLiteral("Projekt"));
        // Record indices follow the order of adding: Jan 0, Anna 1, Ewa 2, Piotr 3.
        newPerson(QStringLiteral("Jan"), QStringLiteral("Żak"));
        newPerson(QStringLiteral("Anna"), QStringLiteral("Zając"));
        newPerson(QStringLiteral("Ewa"), QStringLiteral("Łoś"));
        newPerson(QStringLiteral(" Piotr"), QStringLiteral("Lis ")); // leading blanks go
        // Trace: " Piotr" loses its leading blank and "Lis " keeps its trailing one. An item reads
        // family, blank, first, hence the two blanks. Polish order puts Ł after L and Ż after Z.
        QCOMPARE(personItems(),
                 QStringList({"Lis  Piotr#3", "Łoś Ewa#2", "Zając Anna#1", "Żak Jan#0"}));
        QCOMPARE(form->PersonComboBox->currentIndex(), 0); // the one just added
        const QString per = projectFolder() + "Project.per";
        // Four records of 72 bytes each.
        QCOMPARE(QFileInfo(per).size(), 4 * 72);
        QVERIFY(form->action(MainCommand::DeletePerson)->isEnabled());

        // Correcting keeps the record index; the item moves and stays chosen.
        form->PersonComboBox->setCurrentIndex(2);
        onDialog<TVelmorCorectPersonForm>([](auto *d) {
            QCOMPARE(d->NameEdit->text(), QStringLiteral("Anna"));
            QCOMPARE(d->FamilyEdit->text(), QStringLiteral("Zając"));
            d->FamilyEdit->setText(QStringLiteral("Adamska"));
        });
        trigger(MainCommand::CorectPerson);
        // After the change, "Adamska Anna" sorts first and stays the chosen item, still pointing
        // at record 1.
        QCOMPARE(personItems(),
                 QStringList({"Adamska Anna#1", "Lis  Piotr#3", "Łoś Ewa#2", "Żak Jan#0"}));
        QCOMPARE(form->PersonComboBox->currentIndex(), 0);
        PersonRecord record;
        QVERIFY(LoadPerson(projectFolder(), 1, record));
        QCOMPARE(record.familyName(), QStringLiteral("Adamska"));
        // The record was corrected in place, so the file size is unchanged.
        QCOMPARE(QFileInfo(per).size(), 4 * 72);

        // Deleting marks the record with Status -1 in place.
        const QByteArray beforeDelete = fileBytes(per);
        // Index 2 is now "Łoś Ewa", record 2.
        form->PersonComboBox->setCurrentIndex(2);
        answers = {7};
        // The queued 7 answers "Nie"; the question names the employee as family then first name.
        trigger(MainCommand::DeletePerson);
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Czy jesteś pewien że chcesz usunąć pracownika - Łoś Ewa ?"));
        QCOMPARE(boxes.last().context, 8240);
        QCOMPARE(form->PersonComboBox->count(), 4);
        // No answer is queued this time, so the question gets "Tak".
        trigger(MainCommand::DeletePerson);
        QCOMPARE(personItems(), QStringList({"Adamska Anna#1", "Lis  Piotr#3", "Żak Jan#0"}));
        // Here the item before the deleted one, "Lis  Piotr", becomes current.
        QCOMPARE(form->PersonComboBox->currentIndex(), 1);
        QByteArray expected = beforeDelete;
        // Only the 4 bytes at offset 68 of record 2 change, 2 × 72 + 68 = 212, to all 0xFF. The
        // other records and this record's names stay as they were.
        expected.replace(2 * 72 + 68, 4, int32s({0xFFFFFFFF}));
        QCOMPARE(fileBytes(per), expected);

        // Deleting the first item chooses the new first.
        form->PersonComboBox->setCurrentIndex(0);
        trigger(MainCommand::DeletePerson);
        QCOMPARE(form->PersonComboBox->currentIndex(), 0);
        QCOMPARE(form->PersonComboBox->currentText(), QStringLiteral("Lis  Piotr"));

        // Reopening lists the others with their record indices.
        QVERIFY(form->OpenProjectView(vc().ProjectOpenNumber));
        QCOMPARE(personItems(), QStringList({"Lis  Piotr#3", "Żak Jan#0"}));

        // A record that cannot be written is not listed.
        boxes.clear();
        // With the employee file blocked, adding fails with the warning and the list stays as it
        // was.
        blockFile(per);
        newPerson(QStringLiteral("Adam"), QStringLiteral("Nowak"));
        QCOMPARE(warnings(), QStringList{DiskErrorText});
        QCOMPARE(personItems(), QStringList({"Lis  Piotr#3", "Żak Jan#0"}));
        // "Tak" to deleting, and the mark cannot be written: a second warning, and the item stays.
        answers = {6};
        trigger(MainCommand::DeletePerson);
        QCOMPARE(warnings(), QStringList({DiskErrorText, DiskErrorText}));
        QCOMPARE(form->PersonComboBox->count(), 2);
    }

    // What a name shows is what is stored: characters the code page lacks never enter the
    // dialogs, so the panel, the tree and the list read back the same after reopening.
    void namesAsShownAreStored()
    {
        onDialog<TVelmorNewProjectForm>(
            [](auto *d) { typeText(d->NewEdit, QStringLiteral("Año→ 2024")); });
        trigger(MainCommand::NewProject);
        QCOMPARE(form->ProjectNamePanel->text(), QStringLiteral("Ao 2024"));
        onDialog<TVelmorNewSectionForm>(
            [](auto *d) { pasteText(d->NewEdit, QStringLiteral("Dział Año")); });
        trigger(MainCommand::NewSection);
        QCOMPARE(form->SelectedNode()->text(0), QStringLiteral("Dział Ao"));
        onDialog<TVelmorNewPersonForm>([](auto *d) {
            typeText(d->NameEdit, QStringLiteral("José"));
            typeText(d->FamilyEdit, QStringLiteral("Muñoz→"));
        });
        trigger(MainCommand::NewPerson);
        QCOMPARE(personItems(), QStringList{"Muoz José#0"});
        const QByteArray per = fileBytes(projectFolder() + "Project.per");
        // The first name is stored as length 4 and four one-byte characters, since é is in the
        // code page. The family name starts at byte 33, after one length byte and 32 first-name
        // characters.
        QCOMPARE(per.mid(0, 5), QByteArray("\x04Jos\xE9"));
        QCOMPARE(per.mid(33, 5), QByteArray("\x04Muoz"));

        trigger(MainCommand::SaveProject);
        // After a save, reopening shows every name exactly as it was shown before.
        QVERIFY(form->OpenProjectView(vc().ProjectOpenNumber));
        QCOMPARE(form->ProjectNamePanel->text(), QStringLiteral("Ao 2024"));
        QCOMPARE(form->ProjectTreeView->topLevelItem(0)->text(0), QStringLiteral("Dział Ao"));
        QCOMPARE(personItems(), QStringList{"Muoz José#0"});
    }

    // A text is pasted into each name field of the project, department, workstation and
    // employee dialogs, as a copy of spreadsheet cells or of a web table cell brings it. The
    // field holds what the code page keeps, cut to the field's size, and shows it as pasted. The
    // TAB and line breaks at the ends of a name go at Ok; one inside keeps Ok disabled and the
    // dialog says why, since each place that shows the name would take it its own way. What Ok
    // accepts is stored in Windows-1250 and reads back the same after a reopen: project names
    // as typed, the other names without leading blanks.
    void pastedNames_data()
    {
        // Each row names a field as "dialog" or "dialog.first/.family", the text pasted into it,
        // what the field then shows, whether Ok is enabled, the refusal line, and the name as kept
        // and as stored.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("refusal");   // the line that says why Ok is disabled
        QTest::addColumn<QString>("kept");      // the name as stored and listed
        QTest::addColumn<QByteArray>("stored"); // its FixedString: length byte and characters

        const QString projectBreak = QStringLiteral("Projekt\tąę\r\nDruga");
        const QString personBreak = QStringLiteral("Żółkiewska-Ślęzak\tX\r\nYzzzzzzzz");
        // The size is the most characters the field holds: 64 for project, department and
        // workstation names, 32 for each employee name.
        const struct {
            const char *field;
            int size;
        } fields[] = {{"newProject", 64},         {"corectProject", 64},
                      {"newSection", 64},         {"newPosition", 64},
                      {"newPerson.first", 32},    {"newPerson.family", 32},
                      {"corectPerson.first", 32}, {"corectPerson.family", 32}};
        for (const auto &f : fields) {
            const QString field = QString::fromLatin1(f.field);
            // Only the two project fields keep leading blanks, so only their rows differ in what
            // is kept.
            const bool asTyped = field.contains(QLatin1String("Project"));
            // Single-name dialogs show NameRefusalText; the employee dialogs say which of their
            // two names holds the break.
            QString because = NameRefusalText;
            if (field.endsWith(QLatin1String(".first")))
                because = QStringLiteral("Imię nie może zawierać tabulatora ani podziału wiersza.");
            else if (field.endsWith(QLatin1String(".family")))
                because =
                    QStringLiteral("Nazwisko nie może zawierać tabulatora ani podziału wiersza.");
            auto row = [&](const char *tag) -> QTestData & {
                return QTest::newRow(QByteArray(f.field) + ": " + tag) << field;
            };
            // A refused row shows the paste unchanged, keeps Ok disabled and stores nothing.
            auto refused = [&](const char *tag, const QString &text, const QString &reason) {
                row(tag) << text << text << false << reason << QString() << QByteArray();
            };
            // Every accepted row here comes down to "Kowalski", stored as length 8 and its eight
            // letters.
            auto kowalski = [&](const char *tag, const QString &text) {
                row(tag) << text << text << true << QString() << "Kowalski"
                         << QByteArray("\x08Kowalski");
            };
            refused("project name with TAB and CR LF", projectBreak, because);
            refused("employee name with TAB and CR LF", personBreak, because);
            refused("line break inside, CR LF after", QStringLiteral("Jan\r\nKowalski\r\n"),
                    because);
            // A name of only blanks, or only a break, keeps Ok disabled without a refusal line.
            refused("only blanks", QStringLiteral("    "), QString());
            refused("only a line break", QStringLiteral("\r\n"), QString());
            kowalski("LF after, two spreadsheet cells", QStringLiteral("Kowalski\n"));
            kowalski("CR LF after, a cell copied on Windows", QStringLiteral("Kowalski\r\n"));
            kowalski("TAB after, a web table cell", QStringLiteral("Kowalski\t"));
            kowalski("lone CR at the end", QStringLiteral("Kowalski\r"));
            kowalski("lone LF at the start", QStringLiteral("\nKowalski"));
            kowalski("TAB at the start", QStringLiteral("\tKowalski"));
            // Trace: the project keeps "  Łódź  ", 8 characters, so the length is 8. The other
            // fields drop the leading blanks, leaving "Łódź  ", 6 characters.
            if (asTyped)
                row("blanks around") << "  Łódź  "
                                     << "  Łódź  " << true << QString() << "  Łódź  "
                                     << QByteArray("\x08  \xA3\xF3"
                                                   "d\x9F  ");
            else
                row("blanks around") << "  Łódź  "
                                     << "  Łódź  " << true << QString() << "Łódź  "
                                     << QByteArray("\x06\xA3\xF3"
                                                   "d\x9F  ");
            // Project fields only: the CR LF at the end goes at Ok and the blank before it stays,
            // leaving "Łódź ", length 5.
            if (asTyped)
                row("blanks and CR LF after") << "Łódź \r\n"
                                              << "Łódź \r\n"
                                              << true << QString() << "Łódź "
                                              << QByteArray("\x05\xA3\xF3"
                                                            "d\x9F ");
            // Trace for a 64-character field: 70 ż are pasted and 64 are kept, stored as length
            // byte 64 and 64 one-byte ż; the 32-character fields work the same way.
            const QString full(f.size, QChar(u'ż'));
            row("longer than the field")
                << QString(f.size + 6, QChar(u'ż')) << full << true << QString() << full
                << char(f.size) + QByteArray(f.size, '\xBF');
            // ñ and the arrow are dropped, leaving "Muoz Łódź", 9 characters.
            row("outside the code page") << "Muñoz→ Łódź"
                                         << "Muoz Łódź" << true << QString() << "Muoz Łódź"
                                         << QByteArray("\x09Muoz \xA3\xF3"
                                                       "d\x9F");
        }
    }
    void pastedNames()
    {
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(bool, ok);
        QFETCH(QString, refusal);
        QFETCH(QString, kept);
        QFETCH(QByteArray, stored);

        // The dialog name is the part before the dot; it picks the command and the record file.
        const QString dialog = field.section(QLatin1Char('.'), 0, 0);
        const bool person = dialog.endsWith(QLatin1String("Person"));
        const bool family = field.endsWith(QLatin1String(".family"));
        const bool section = dialog == QLatin1String("newSection");
        const bool position = dialog == QLatin1String("newPosition");
        // A project is always needed; corectPerson also needs an employee to correct, and
        // newPosition a department to hold the workstation.
        newProject(QStringLiteral("Projekt"));
        if (dialog == QLatin1String("corectPerson"))
            newPerson(QStringLiteral("Jan"), QStringLiteral("Kowalski"));
        if (position)
            newSection(QStringLiteral("Dział"));
        // The record the name goes into: the project's own (a new project is number 1), the
        // employee's, or the workstation's file (item 1, after the department); a department's
        // name goes into the tree text, written when the project is saved.
        QString records = person ? projectFolder() + "Project.per" : programFolder() + "Velmor.prj";
        if (position)
            records = projectFolder() + "Po000001.pos/Po000001.pos";
        // A copy of the record file, so a refused row can show the file unchanged byte for byte.
        const QByteArray before = fileBytes(records);

        QString fieldText, refusalShown;
        bool okEnabled = false;
        // The handler is queued before the command as in onDialog, but written out here: it reads
        // the field, Ok and the refusal line before choosing a button.
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<VelmorNameDialog *>(QApplication::activeModalWidget());
            QVERIFY2(d, "no dialog");
            // In the new employee dialog the other name is filled in, so only the field under test
            // decides whether Ok is enabled.
            if (auto *x = qobject_cast<TVelmorNewPersonForm *>(d))
                (family ? x->NameEdit : x->FamilyEdit)
                    ->setText(family ? QStringLiteral("Jan") : QStringLiteral("Kowalski"));
            QLineEdit *edit = editOf(d, field);
            // Selecting all makes the paste replace the text the correct dialogs open with.
            edit->selectAll();
            pasteText(edit, pasted);
            fieldText = edit->text();
            okEnabled = d->OkButton->isEnabled();
            // The label is read only when visible, so rows without a refusal compare against an
            // empty string.
            if (d->RefusalLabel->isVisible())
                refusalShown = d->RefusalLabel->text();
            (okEnabled ? d->OkButton : d->CancelButton)->click();
        });
        const std::map<QString, MainCommand> commands{
            {"newProject", MainCommand::NewProject}, {"corectProject", MainCommand::CorectProject},
            {"newSection", MainCommand::NewSection}, {"newPosition", MainCommand::NewPosition},
            {"newPerson", MainCommand::NewPerson},   {"corectPerson", MainCommand::CorectPerson}};
        // at() throws for a name missing from the map; only these six dialogs appear in the data.
        trigger(commands.at(dialog));
        QCOMPARE(fieldText, shown);
        QCOMPARE(okEnabled, ok);
        QCOMPARE(refusalShown, refusal);
        QVERIFY(warnings().isEmpty());
        if (!ok) {
            QCOMPARE(fileBytes(records), before);
            if (section)
                QCOMPARE(form->ProjectTreeView->topLevelItemCount(), 0);
            return;
        }

        if (section) {
            trigger(MainCommand::SaveProject);
            // The tree file holds a department name without its length byte, so the first byte of
            // stored is dropped and CR LF added.
            QCOMPARE(fileBytes(projectFolder() + "Project.tre"), stored.mid(1) + "\r\n");
        } else {
            // Offsets: a new project is project 1, so its record starts at 72; a corrected project
            // is project 0, at offset 0. A family name starts at 33, after one length byte and 32
            // first-name characters, and a first name at 0.
            const int at = dialog == QLatin1String("newProject") ? 72 : family ? 33 : 0;
            QCOMPARE(fileBytes(records).mid(at, stored.size()), stored);
        }
        // An employee item reads family name, blank, first name, with the fixed other name filled
        // in above.
        const QString listed = !person  ? kept
                               : family ? kept + QStringLiteral(" Jan")
                                        : QStringLiteral("Kowalski ") + kept;
        auto shownName = [&] {
            if (person)
                return form->PersonComboBox->currentText();
            if (section)
                return form->ProjectTreeView->topLevelItem(0)->text(0);
            if (position)
                return form->ProjectTreeView->topLevelItem(0)->child(0)->text(0);
            return form->ProjectNamePanel->text();
        };
        QCOMPARE(shownName(), listed);
        // A workstation's name reaches the tree file only on save. Project and employee names are
        // already in their record files, and the department was saved above.
        if (position)
            trigger(MainCommand::SaveProject);
        // Reopening reads everything back from disk, so what is shown afterwards is what was
        // stored.
        QVERIFY(form->OpenProjectView(vc().ProjectOpenNumber));
        if (person)
            QCOMPARE(personItems(), QStringList{listed + "#0"});
        else
            QCOMPARE(shownName(), listed);
    }

    // No answer is queued, so the delete question gets "Tak". The list then becomes empty with no
    // item chosen, and both employee commands are disabled.
    void deletingTheLastEmployeeEmptiesTheList()
    {
        newProject(QStringLiteral("Projekt"));
        newPerson(QStringLiteral("Jan"), QStringLiteral("Kowalski"));
        trigger(MainCommand::DeletePerson);
        QCOMPARE(form->PersonComboBox->count(), 0);
        QCOMPARE(form->PersonComboBox->currentIndex(), -1);
        QVERIFY(!form->action(MainCommand::CorectPerson)->isEnabled());
        QVERIFY(!form->action(MainCommand::DeletePerson)->isEnabled());
    }

    // While an editor page is open only the employee commands work, and they keep the lock.
    void employeeCommandsKeepTheEditorLock()
    {
        newProject(QStringLiteral("Projekt"));
        newSection(QStringLiteral("Dział"));
        // The editor page state is set directly, and LockMainUi applies it to the window.
        vc().EditorMode = emNewEstimate;
        form->LockMainUi();
        // newPerson triggers through the enabled check, so this shows the command still works
        // under the lock.
        newPerson(QStringLiteral("Jan"), QStringLiteral("Kowalski"));
        QCOMPARE(form->PersonComboBox->count(), 1);
        QVERIFY(form->action(MainCommand::CorectPerson)->isEnabled());
        QVERIFY(!form->action(MainCommand::NewSection)->isEnabled());
        QVERIFY(!form->action(MainCommand::SaveProject)->isEnabled());
        QVERIFY(!form->ProjectTreeView->isEnabled());
        // Back to idle, and the window is updated, so the lock does not outlast this test.
        vc().EditorMode = emIdle;
        form->UpdateMainUi();
    }
};

// QTEST_MAIN creates the application the widgets need and runs each private slot as a test, with
// init before it and cleanup after it.
QTEST_MAIN(TestProjectCommands)
#include "tst_projectcommands.moc"
