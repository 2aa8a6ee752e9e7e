/*
 * Carries out the main window's project, department, workstation and employee menu commands. The
 * constructor connects each command's action to one slot. Each slot checks the open-project flags
 * in vc(), runs a dialog, writes through the project store and then updates the form's widgets and
 * flags. Edits to department and workstation nodes only mark the project modified, since the tree
 * itself is written when the project is saved, while workstation and employee records go to the
 * project folder at once. Commands that replace or close the open project first pass through
 * SaveModifiedProject, and most slots end by calling UpdateMainUi.
 */
#include "VelmorProjectCommands.h"

#include "ProjectStore.h"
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

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace
{
// Polish prompt texts passed to AskDecision, ShowInformation and ShowWarning below.
const QString SaveQuestion =
    QStringLiteral("Aktualnie otwarty projekt został zmieniony. Czy zapisać zmiany?");
const QString DeleteSectionQuestion =
    QStringLiteral("Czy jesteś pewien że chcesz usunąć ten dział? Funkcja jest nieodwracalna i "
                   "spowoduje usunięcie wszystkich dotychczasowych ocen ryzyka zawodowego w "
                   "dziale!");
const QString DeletePositionQuestion =
    QStringLiteral("Czy jesteś pewien że chcesz usunąć to stanowisko ?");
const QString PositionHasEstimatesText =
    QStringLiteral("Stanowisko nie może byc usunięte. Wpierw usuń sporządzone oceny ryzyka "
                   "zawodowego.");
} // namespace

// Builds the warning for a project that failed to open. A negative n gets the plain disk error
// text. Otherwise the text gains the project's name from the project list and the last component
// of its folder path. The name stays empty when the list file is absent, cannot be read or has no
// entry n.
QString DamagedProjectText(qint32 n)
{
    if (n < 0)
        return DiskErrorText;
    QString name;
    QVector<ProjectRecord> records;
    // Read only when it is there: a warning must not create files.
    if (QFileInfo::exists(WithTrailingSlash(vc().ProgramFolder) + ProjectListFileName) &&
        LoadProjectList(vc().ProgramFolder, records) && n < records.size())
        name = records[n].name();
    // Three lines, as many as the warning shows: a long name is cut to the width of its line.
    constexpr int LineWidth = 300;
    // The name is elided at the right to LineWidth pixels of the application font. QDir::dirName
    // keeps only the folder's last path component.
    return DiskErrorText + QLatin1Char('\n') +
           QFontMetrics(QApplication::font())
               .elidedText(QStringLiteral("Projekt: ") + name, Qt::ElideRight, LineWidth) +
           QStringLiteral("\nFolder: ") + QDir(ProjectFolderPath(vc().ProgramFolder, n)).dirName();
}

// Parented to the main form, so Qt deletes this object together with the form.
VelmorProjectCommands::VelmorProjectCommands(TVelmorMainForm *mainForm)
    : QObject(mainForm), form(mainForm)
{
    // One row per command. A new command needs a row here and a slot of the same signature.
    const std::pair<MainCommand, void (VelmorProjectCommands::*)()> handlers[] = {
        {MainCommand::NewProject, &VelmorProjectCommands::NewProjectSubMenuClick},
        {MainCommand::OpenProject, &VelmorProjectCommands::OpenProjectSubMenuClick},
        {MainCommand::CorectProject, &VelmorProjectCommands::CorectProjectSubMenuClick},
        {MainCommand::SaveProject, &VelmorProjectCommands::SaveProjectSubMenuClick},
        {MainCommand::CloseProject, &VelmorProjectCommands::CloseProjectSubMenuClick},
        {MainCommand::NewSection, &VelmorProjectCommands::NewSectionSubMenuClick},
        {MainCommand::CorectSection, &VelmorProjectCommands::CorectSectionSubMenuClick},
        {MainCommand::ExpandSection, &VelmorProjectCommands::ExpandSectionSubMenuClick},
        {MainCommand::CollapseSection, &VelmorProjectCommands::CollapseSectionSubMenuClick},
        {MainCommand::DeleteSection, &VelmorProjectCommands::DeleteSectionSubMenuClick},
        {MainCommand::NewPosition, &VelmorProjectCommands::NewPositionSubMenuClick},
        {MainCommand::CorectPosition, &VelmorProjectCommands::CorectPositionSubMenuClick},
        {MainCommand::DeletePosition, &VelmorProjectCommands::DeletePositionSubMenuClick},
        {MainCommand::NewPerson, &VelmorProjectCommands::NewPersonSubMenuClick},
        {MainCommand::CorectPerson, &VelmorProjectCommands::CorectPersonSubMenuClick},
        {MainCommand::DeletePerson, &VelmorProjectCommands::DeletePersonSubMenuClick},
    };
    // Each action's triggered signal calls its slot on this object, so the slots run only while
    // this object lives.
    for (const auto &[command, handler] : handlers)
        connect(form->action(command), &QAction::triggered, this, handler);
}

// --- Projects -----------------------------------------------------------------------------

bool VelmorProjectCommands::SaveModifiedProject()
{
    // Returns true when the caller may go on: nothing open, nothing changed, or the user declined
    // to save. It returns false only when the offered save failed.
    if (!vc().ProjectOpenExists || !vc().ProjectModified)
        return true;
    if (!AskDecision(SaveQuestion, 8150))
        return true;
    return form->SaveOpenProject();
}

void VelmorProjectCommands::NewProjectSubMenuClick()
{
    // A failed save stops the command and leaves the modified project open instead of discarding
    // it.
    if (!SaveModifiedProject()) {
        form->UpdateMainUi();
        return;
    }
    // The old project is closed before the dialog, so Cancel leaves no project open.
    form->CloseProjectView();
    TVelmorNewProjectForm dialog(form);
    if (dialog.exec() != mrCancel) {
        ProjectRecord record;
        record.setName(dialog.NewEdit->text());
        // n starts at -1 and is read back after a successful save as the new project's number,
        // which then names its folder.
        qint32 n = -1;
        // Nothing is opened unless the record and the folder of the new project exist.
        if (SaveProject(vc().ProgramFolder, n, record, ProjectTree())) {
            // Sets the same state OpenProjectView sets after a load. The tree stays empty from
            // CloseProjectView, and the employee list from its clear.
            form->PersonComboBox->setEnabled(true);
            form->ProjectTreeView->setEnabled(true);
            form->CurrentProject = record;
            vc().ProjectOpenNumber = n;
            vc().ProjectFolder = ProjectFolderPath(vc().ProgramFolder, n);
            vc().ProjectOpenExists = true;
            vc().ProjectModified = false;
            form->ProjectNamePanel->setText(record.name());
            form->ProjectTreeView->setFocus();
        } else {
            ShowWarning(DiskErrorText, 0);
        }
    }
    form->UpdateMainUi();
}

void VelmorProjectCommands::OpenProjectSubMenuClick()
{
    if (!SaveModifiedProject()) {
        form->UpdateMainUi();
        return;
    }
    form->CloseProjectView();
    TVelmorOpenProjectForm dialog(form);
    if (dialog.exec() != mrCancel) {
        // A project that does not load cleanly stays closed, so it is never saved over.
        const qint32 n = dialog.ProjectList->currentIndex();
        if (form->OpenProjectView(n))
            form->ProjectTreeView->setFocus();
        else
            ShowWarning(DamagedProjectText(n), 0);
    }
    form->UpdateMainUi();
}

void VelmorProjectCommands::CorectProjectSubMenuClick()
{
    if (vc().ProjectOpenExists) {
        TVelmorCorectProjectForm dialog(form);
        dialog.CorectEdit->setText(form->CurrentProject.name());
        if (dialog.exec() != mrCancel) {
            // A copy is edited so CurrentProject and the name panel keep the old name when the
            // write fails.
            ProjectRecord record = form->CurrentProject;
            record.setName(dialog.CorectEdit->text());
            qint32 n = vc().ProjectOpenNumber;
            // The current tree is written together with the renamed record, so pending tree edits
            // are saved too.
            if (SaveProject(vc().ProgramFolder, n, record, form->CurrentProjectTree())) {
                form->CurrentProject = record;
                form->ProjectNamePanel->setText(record.name());
                form->ProjectTreeView->setFocus();
            } else {
                // The next save writes the project again, under its old name.
                vc().ProjectModified = true;
                ShowWarning(DiskErrorText, 0);
            }
        }
    }
    form->UpdateMainUi();
}

void VelmorProjectCommands::SaveProjectSubMenuClick()
{
    if (vc().ProjectOpenExists)
        form->SaveOpenProject();
    form->UpdateMainUi();
}

void VelmorProjectCommands::CloseProjectSubMenuClick()
{
    // When the offered save fails, the project stays open with its changes.
    if (SaveModifiedProject()) {
        form->CloseProjectView();
        // Focus moves to the template list only when it has entries.
        if (form->StandardComboBox->count() > 0)
            form->StandardComboBox->setFocus();
    }
    form->UpdateMainUi();
}

// --- Departments ----------------------------------------------------------------------------

QTreeWidgetItem *VelmorProjectCommands::AddSelectedNode(QTreeWidgetItem *parent,
                                                        const QString &text, quint32 data)
{
    // The parent is expanded so the new node is visible, and the node becomes the current item for
    // the commands that follow.
    QTreeWidgetItem *item = form->AddTreeNode(parent, text, TreeNodeData(data));
    if (parent)
        parent->setExpanded(true);
    form->ProjectTreeView->setCurrentItem(item);
    item->setExpanded(true);
    return item;
}

void VelmorProjectCommands::NewSectionSubMenuClick()
{
    QTreeWidgetItem *selected = form->SelectedNode();
    // An empty tree accepts its first department at top level whatever is selected. Otherwise the
    // selection must be a department.
    const bool asRoot = form->ProjectTreeView->topLevelItemCount() == 0;
    // Departments nest only in departments.
    if (vc().ProjectOpenExists && (asRoot || form->IsKind(selected, nkSection))) {
        TVelmorNewSectionForm dialog(form);
        if (dialog.exec() == mrOk) {
            qint32 n = 0;
            // Departments and workstations both draw their numbers here, from the project folder
            // and the current tree. A node gets its number only when this call succeeds.
            if (NextProjectItemNumber(vc().ProjectFolder, n, form->CurrentProjectTree())) {
                AddSelectedNode(asRoot ? nullptr : selected, dialog.name(),
                                TreeNodeData::make(nkSection, n).value);
                vc().ProjectModified = true;
            } else {
                ShowWarning(DiskErrorText, 0);
            }
        }
    }
    form->UpdateMainUi();
}

void VelmorProjectCommands::CorectSectionSubMenuClick()
{
    QTreeWidgetItem *node = form->SelectedNode();
    if (vc().ProjectOpenExists && form->IsKind(node, nkSection)) {
        TVelmorCorectSectionForm dialog(form);
        dialog.CorectEdit->setText(node->text(0));
        if (dialog.exec() == mrOk)
            node->setText(0, dialog.name());
        vc().ProjectModified = true;
    }
    form->UpdateMainUi();
}

// Sets the state of the node and every node below it, depth first.
void VelmorProjectCommands::SetExpandedBelow(QTreeWidgetItem *node, bool expanded)
{
    node->setExpanded(expanded);
    for (int i = 0; i < node->childCount(); ++i)
        SetExpandedBelow(node->child(i), expanded);
}

void VelmorProjectCommands::ExpandSectionSubMenuClick()
{
    QTreeWidgetItem *node = form->SelectedNode();
    if (!vc().ProjectOpenExists || !node)
        return;
    // Repaints are held off during the recursion, so a large subtree is redrawn once rather than
    // per item.
    form->ProjectTreeView->setUpdatesEnabled(false);
    SetExpandedBelow(node, true);
    form->ProjectTreeView->setUpdatesEnabled(true);
}

void VelmorProjectCommands::CollapseSectionSubMenuClick()
{
    QTreeWidgetItem *node = form->SelectedNode();
    if (!vc().ProjectOpenExists || !node)
        return;
    form->ProjectTreeView->setUpdatesEnabled(false);
    SetExpandedBelow(node, false);
    form->ProjectTreeView->setUpdatesEnabled(true);
}

void VelmorProjectCommands::DeleteSectionSubMenuClick()
{
    QTreeWidgetItem *node = form->SelectedNode();
    // The question is asked only after the other checks pass, because of the short-circuit.
    if (vc().ProjectOpenExists && form->IsKind(node, nkSection) &&
        AskDecision(DeleteSectionQuestion, 8180)) {
        // Only the nodes go: the folders of the workstations below stay on disk, unreferenced.
        delete node;
        vc().ProjectModified = true;
    }
    form->UpdateMainUi();
}

// --- Workstations ---------------------------------------------------------------------------

void VelmorProjectCommands::NewPositionSubMenuClick()
{
    QTreeWidgetItem *section = form->SelectedNode();
    if (vc().ProjectOpenExists && form->IsKind(section, nkSection)) {
        TVelmorNewPositionForm dialog(form);
        if (dialog.exec() == mrOk) {
            // A new workstation starts unlocked, with its reserved field zero.
            const qint32 standard = dialog.standardNumber();
            PositionRecord record;
            record.setName(dialog.name());
            record.setStandardNumber(standard);
            record.setStandardLocked(0);
            record.setReserved(0);
            // The template is marked first: a template in use must never look unused, while a
            // marker left by a failed command only keeps an unused template from deletion.
            qint32 n = 0;
            // The && short-circuit keeps the template unmarked when no item number could be
            // obtained.
            bool ok = NextProjectItemNumber(vc().ProjectFolder, n, form->CurrentProjectTree()) &&
                      MarkStandardUsed(vc().ProgramFolder, standard);
            if (ok) {
                // The folder is created before the record is saved into it. If that save fails,
                // the folder is removed again with rmdir, which removes only an empty directory.
                const QString folder = PositionFolder(vc().ProjectFolder, n);
                ok = CreateItemFolder(folder);
                if (ok && !SavePosition(vc().ProjectFolder, n, record)) {
                    QDir().rmdir(folder);
                    ok = false;
                }
            }
            // The node is added and the project marked modified only after the folder and record
            // exist. Any failure leaves the tree unchanged and shows the disk warning.
            if (ok) {
                form->CurrentPosition = record;
                AddSelectedNode(section, dialog.name(), TreeNodeData::make(nkPosition, n).value);
                vc().ProjectModified = true;
            } else {
                ShowWarning(DiskErrorText, 0);
            }
        }
    }
    form->UpdateMainUi();
}

void VelmorProjectCommands::CorectPositionSubMenuClick()
{
    QTreeWidgetItem *node = form->SelectedNode();
    if (vc().ProjectOpenExists && form->IsKind(node, nkPosition)) {
        // The workstation's number comes from its node's data, as set when the node was created.
        const qint32 n = TreeNodeData(TVelmorMainForm::NodeData(node)).number();
        // The record is read again: the one in memory may belong to the workstation selected
        // before, when this one's file could not be read. A workstation without its file starts
        // from its node's name and no template, and gets the file on Ok.
        PositionRecord record;
        if (!LoadPosition(vc().ProjectFolder, n, record))
            record.setName(node->text(0));
        TVelmorCorectPositionForm dialog(record, form);
        if (dialog.exec() == mrOk) {
            record.setName(dialog.name());
            record.setStandardNumber(dialog.standardNumber());
            // The chosen template is marked as used like a new workstation's.
            if (MarkStandardUsed(vc().ProgramFolder, record.standardNumber()) &&
                SavePosition(vc().ProjectFolder, n, record)) {
                node->setText(0, dialog.name());
                form->CurrentPosition = record;
                vc().ProjectModified = true;
            } else {
                ShowWarning(DiskErrorText, 0);
            }
        }
    }
    form->UpdateMainUi();
}

void VelmorProjectCommands::DeletePositionSubMenuClick()
{
    QTreeWidgetItem *node = form->SelectedNode();
    if (vc().ProjectOpenExists && form->IsKind(node, nkPosition)) {
        // Any child node blocks deletion. The user is told, and nothing is asked or removed.
        if (node->childCount() > 0) {
            ShowInformation(PositionHasEstimatesText, 0);
        } else if (AskDecision(DeletePositionQuestion, 8210)) {
            // The workstation's folder stays on disk.
            delete node;
            vc().ProjectModified = true;
        }
    }
    form->UpdateMainUi();
}

// --- Employees ------------------------------------------------------------------------------

void VelmorProjectCommands::PersonCommandEnding()
{
    // LockMainUi runs after UpdateMainUi, so whenever EditorMode is non-zero the lock is applied
    // last.
    form->UpdateMainUi();
    if (vc().EditorMode != 0)
        form->LockMainUi();
}

void VelmorProjectCommands::NewPersonSubMenuClick()
{
    if (vc().ProjectOpenExists) {
        TVelmorNewPersonForm dialog(form);
        if (dialog.exec() == mrOk) {
            PersonRecord record;
            record.setFirstName(dialog.NameEdit->text());
            record.setFamilyName(dialog.FamilyEdit->text());
            record.setStatus(PersonRecord::StatusActive);
            // Listed only once its record is in the file.
            qint32 r = -1;
            // r starts at -1 and receives the record's position in the persons file. It is stored
            // as the list item's data, which the correct and delete commands read back.
            if (AppendPerson(vc().ProjectFolder, record, r)) {
                form->CurrentPerson = record;
                QComboBox *list = form->PersonComboBox;
                list->setCurrentIndex(form->InsertSorted(list, record.listText(), r));
            } else {
                ShowWarning(DiskErrorText, 0);
            }
        }
    }
    PersonCommandEnding();
}

void VelmorProjectCommands::CorectPersonSubMenuClick()
{
    QComboBox *list = form->PersonComboBox;
    const int i = list->currentIndex();
    // These early returns skip PersonCommandEnding, so the main UI is not refreshed when nothing
    // is selected.
    if (list->count() == 0 || i < 0)
        return;
    // The item data is the record's index in the persons file, not its position in the list, which
    // changes with sorting.
    const qint32 r = list->itemData(i).toInt();
    PersonRecord record;
    if (!vc().ProjectOpenExists || !LoadPerson(vc().ProjectFolder, r, record)) {
        ShowWarning(DiskErrorText, 0);
        PersonCommandEnding();
        return;
    }
    form->CurrentPerson = record;
    TVelmorCorectPersonForm dialog(form);
    dialog.NameEdit->setText(record.firstName());
    dialog.FamilyEdit->setText(record.familyName());
    if (dialog.exec() == mrOk) {
        // The corrected record is built anew with only names and the active status, and it
        // replaces the stored record at index r.
        PersonRecord corrected;
        corrected.setFirstName(dialog.NameEdit->text());
        corrected.setFamilyName(dialog.FamilyEdit->text());
        corrected.setStatus(PersonRecord::StatusActive);
        if (SavePerson(vc().ProjectFolder, r, corrected)) {
            form->CurrentPerson = corrected;
            // Removing and reinserting keeps the list sorted after a name change. The item keeps
            // r, so it still points at the same record.
            list->removeItem(i);
            list->setCurrentIndex(form->InsertSorted(list, corrected.listText(), r));
        } else {
            ShowWarning(DiskErrorText, 0);
        }
    }
    PersonCommandEnding();
}

void VelmorProjectCommands::DeletePersonSubMenuClick()
{
    QComboBox *list = form->PersonComboBox;
    int i = list->currentIndex();
    if (list->count() == 0 || i < 0)
        return;
    const qint32 r = list->itemData(i).toInt();
    // The question shows the employee's list text.
    const QString question = QStringLiteral("Czy jesteś pewien że chcesz usunąć pracownika - ") +
                             list->itemText(i) + QStringLiteral(" ?");
    if (AskDecision(question, 8240)) {
        // The record stays in the file for good, marked deleted.
        if (vc().ProjectOpenExists && MarkPersonDeleted(vc().ProjectFolder, r)) {
            list->removeItem(i);
            // Selects the entry before the removed one, or the new first entry when the first was
            // removed. For example, removing index 2 of 4 selects index 1, and removing index 0
            // selects the former index 1, now at 0.
            if (i > 0)
                --i;
            list->setFocus();
            // When the list becomes empty, nothing is selected and focus goes to the project tree.
            if (list->count() == 0) {
                list->setCurrentIndex(-1);
                form->ProjectTreeView->setFocus();
            } else {
                list->setCurrentIndex(i);
            }
        } else {
            ShowWarning(DiskErrorText, 0);
        }
    }
    PersonCommandEnding();
}
