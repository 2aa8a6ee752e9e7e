/*
 * Runs the assessment commands on the main window's project tree. Each command first requires an
 * idle editor and the right kind of selected node. It then sets the VelmorControl folders and
 * CurrentPosition and hands over to the editor with a mode. Deleting removes the assessment's
 * folder first and its node only afterwards.
 */
#include "VelmorEstimateCommands.h"

#include "ProjectStore.h"
#include "VelmorControlCode.h"
#include "VelmorEditorCode.h"
#include "VelmorEditorDates.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"

#include <QDate>
#include <QTreeWidget>

VelmorEstimateCommands::VelmorEstimateCommands(TVelmorMainForm *mainForm, VelmorEditor *ed)
    : QObject(mainForm), form(mainForm), editor(ed)
{
}

void VelmorEstimateCommands::NewEstimateSubMenuClick()
{
    QTreeWidgetItem *position = form->SelectedNode();
    // The disk steps come first: the record, the next item number and the folder must all succeed
    // before a tree node is made, so a failure leaves the tree unchanged.
    if (vc().EditorMode != emIdle || !TVelmorMainForm::IsKind(position, nkPosition))
        return;
    VelmorControl &s = vc();
    const qint32 w = TreeNodeData(TVelmorMainForm::NodeData(position)).number();
    // Without its record the workstation's template is unknown: nothing is created.
    if (!LoadPosition(s.ProjectFolder, w, form->CurrentPosition)) {
        ShowWarning(DiskErrorText, 0);
        return;
    }
    qint32 n = -1;
    if (!NextProjectItemNumber(s.ProjectFolder, n, form->CurrentProjectTree(), w)) {
        ShowWarning(DiskErrorText, 0);
        return;
    }
    const QString target = EstimateFolder(s.ProjectFolder, w, n);
    if (!CreateItemFolder(target)) {
        ShowWarning(DiskErrorText, 0);
        return;
    }
    // The editor reads from the template folder named by the workstation's standard number and
    // writes into the new assessment's folder.
    s.SourceFolder = StandardFolder(s.ProgramFolder, form->CurrentPosition.standardNumber());
    s.TargetFolder = target;
    QTreeWidgetItem *node = form->AddTreeNode(position, NewEstimateNodeText(QDate::currentDate()),
                                              TreeNodeData::make(nkEstimate, n));
    position->setExpanded(true);
    form->ProjectTreeView->setCurrentItem(node);
    node->setExpanded(true);
    form->ProjectTreeView->scrollToItem(node);
    // The node is selected and scrolled into view before the editor receives it together with its
    // folder.
    editor->SetCreatedItem(target, node);
    editor->PrepareEditor(emNewEstimate);
}

QTreeWidgetItem *VelmorEstimateCommands::selectEstimate()
{
    QTreeWidgetItem *node = form->SelectedNode();
    // The assessment's number comes from its own node and the workstation's number from the parent
    // node, so a node without a parent is refused.
    if (!TVelmorMainForm::IsKind(node, nkEstimate) || !node->parent())
        return nullptr;
    VelmorControl &s = vc();
    const qint32 e = TreeNodeData(TVelmorMainForm::NodeData(node)).number();
    const qint32 w = TreeNodeData(TVelmorMainForm::NodeData(node->parent())).number();
    LoadPosition(s.ProjectFolder, w, form->CurrentPosition);
    s.SourceFolder = EstimateFolder(s.ProjectFolder, w, e);
    // Source and target are the same folder, so viewing and correcting read and write the
    // assessment in place.
    s.TargetFolder = s.SourceFolder;
    return node;
}

void VelmorEstimateCommands::openSelected(qint32 mode)
{
    if (vc().EditorMode != emIdle || !selectEstimate())
        return;
    editor->PrepareEditor(mode);
}

void VelmorEstimateCommands::ViewEstimateSubMenuClick()
{
    openSelected(emViewEstimate);
}

void VelmorEstimateCommands::CorectEstimateSubMenuClick()
{
    openSelected(emCorectEstimate);
}

void VelmorEstimateCommands::DeleteEstimateSubMenuClick()
{
    if (vc().EditorMode != emIdle || !TVelmorMainForm::IsKind(form->SelectedNode(), nkEstimate))
        return;
    // The confirmation carries help context 8400, the deletion topic in VelmorHelp.
    if (AskDecision(QStringLiteral("Czy jesteś pewien że chcesz usunąć tą ocenę ryzyka "
                                   "zawodowego na stanowisku pracy ? Funkcja jest "
                                   "nieodwracalna!"),
                    8400)) {
        if (QTreeWidgetItem *node = selectEstimate()) {
            // The tree keeps an assessment whose folder could not be removed.
            if (RemoveItemFolder(vc().ProgramFolder, vc().SourceFolder)) {
                delete node;
                vc().ProjectModified = true;
            } else {
                ShowWarning(DiskErrorText, 0);
            }
        }
    }
    // The main window's state is refreshed whether the deletion ran, failed or was declined.
    form->UpdateMainUi();
}
