// The main window's project panel: the tree control, the two lists and the project files.
#include "VelmorMainCode.h"

#include "PolishCollation.h"
#include "ProjectStore.h"
#include "VelmorControlCode.h"
#include "VelmorIcons.h"
#include "VelmorMessageBox.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

namespace
{

// Walks the nodes depth first and creates each item through AddTreeNode before its children, so
// every child is added under the item made for its parent. A null parent makes the items top-level
// items.
void addNodes(TVelmorMainForm *form, QTreeWidgetItem *parent, const QVector<ProjectNode> &nodes)
{
    for (const ProjectNode &node : nodes) {
        QTreeWidgetItem *item = form->AddTreeNode(parent, node.text, node.data);
        addNodes(form, item, node.children);
    }
}

// Rebuilds a node from an item's column-0 text, its stored data and, in display order, its
// children. This lets CurrentProjectTree return what the view shows now, including renames and
// deletions made in the tree.
ProjectNode nodeOf(const QTreeWidgetItem *item)
{
    ProjectNode node;
    node.text = item->text(0);
    node.data = TreeNodeData(TVelmorMainForm::NodeData(item));
    for (int i = 0; i < item->childCount(); ++i)
        node.children.append(nodeOf(item->child(i)));
    return node;
}

} // namespace

QTreeWidgetItem *TVelmorMainForm::AddTreeNode(QTreeWidgetItem *parent, const QString &text,
                                              TreeNodeData data)
{
    // With no parent the item is added as a top-level item of ProjectTreeView.
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ProjectTreeView);
    item->setText(0, text);
    SetNodeData(item, data);
    return item;
}

void TVelmorMainForm::SetNodeData(QTreeWidgetItem *item, TreeNodeData data)
{
    // The value is kept under Qt::UserRole of column 0, where NodeData reads it back. The image is
    // updated afterwards so the icon follows the new data.
    item->setData(0, Qt::UserRole, data.value);
    updateNodeImage(item);
}

void TVelmorMainForm::ShowProjectTree(const ProjectTree &tree)
{
    // Clearing first keeps nodes of the previous project from staying next to the new ones.
    ProjectTreeView->clear();
    addNodes(this, nullptr, tree.roots);
}

ProjectTree TVelmorMainForm::CurrentProjectTree() const
{
    ProjectTree tree;
    for (int i = 0; i < ProjectTreeView->topLevelItemCount(); ++i)
        tree.roots.append(nodeOf(ProjectTreeView->topLevelItem(i)));
    return tree;
}

// No form or vc() state changes unless n is non-negative and LoadProject succeeds. On failure the
// method returns false and leaves things as they were.
bool TVelmorMainForm::OpenProjectView(qint32 n)
{
    ProjectRecord record;
    ProjectTree tree;
    if (n < 0 || !LoadProject(vc().ProgramFolder, n, record, tree))
        return false;
    CurrentProject = record;
    vc().ProjectOpenNumber = n;
    vc().ProjectOpenExists = true;
    vc().ProjectModified = false;
    // ProjectFolder must be set before FillPersonList, which reads the employees from that folder.
    vc().ProjectFolder = ProjectFolderPath(vc().ProgramFolder, n);
    PersonComboBox->setEnabled(true);
    ProjectTreeView->setEnabled(true);
    ShowProjectTree(tree);
    ProjectNamePanel->setText(CurrentProject.name());
    FillPersonList();
    return true;
}

void TVelmorMainForm::CloseProjectView()
{
    ProjectTreeView->clear();
    PersonComboBox->clear();
    ProjectNamePanel->clear();
    vc().ProjectOpenExists = false;
    vc().ProjectModified = false;
    vc().ProjectFolder.clear(); // ProjectOpenNumber keeps its value
}

bool TVelmorMainForm::SaveOpenProject()
{
    // The number goes through a variable rather than straight from vc().
    qint32 n = vc().ProjectOpenNumber;
    if (SaveProject(vc().ProgramFolder, n, CurrentProject, CurrentProjectTree())) {
        vc().ProjectModified = false;
        return true;
    }
    // Marking the project modified after a failed write makes SaveModifiedProject offer the save
    // again later.
    vc().ProjectModified = true;
    ShowWarning(DiskErrorText, 0);
    return false;
}

void TVelmorMainForm::FillStandardList()
{
    QVector<StandardItem> items;
    LoadStandardList(vc().ProgramFolder, items);
    StandardComboBox->clear();
    for (const StandardItem &item : items)
        StandardComboBox->addItem(item.name, item.number);
    // Selects the first entry, or none (-1) when no items were loaded.
    StandardComboBox->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

void TVelmorMainForm::FillPersonList()
{
    QVector<PersonItem> items;
    // The load result is kept and the warning is shown only after filling, so any records that
    // were read are still listed.
    const bool ok = LoadPersons(vc().ProjectFolder, items);
    PersonComboBox->clear();
    for (const PersonItem &item : items)
        PersonComboBox->addItem(item.record.listText(), item.index);
    if (!items.isEmpty()) {
        CurrentPerson = items.last().record;
        PersonComboBox->setCurrentIndex(0);
    }
    if (!ok)
        ShowWarning(DiskErrorText, 0);
}

// Assumes the box is already sorted. The walk passes every item the text is not Polish-less than,
// so equal texts go after existing ones. For example, with "Adam" and "Ewa" listed, "Bartek" stops
// at index 1. The returned index lets callers select the new entry.
int TVelmorMainForm::InsertSorted(QComboBox *box, const QString &text, const QVariant &data)
{
    int at = 0;
    while (at < box->count() && !PolishLess(text, box->itemText(at)))
        ++at;
    box->insertItem(at, text, data);
    return at;
}
