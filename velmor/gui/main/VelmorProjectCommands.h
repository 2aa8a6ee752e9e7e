#pragma once

#include <QObject>
#include <QString>

class TVelmorMainForm;
class QTreeWidgetItem;

// The disk warning for project n that does not load: the warning's text, then the project's
// name (when its record can be read) and its folder, so the user knows which one it is.
QString DamagedProjectText(qint32 n);

// The project, department, workstation and employee commands of the main window.
//
// A command whose store step fails (a counter, a folder, a record, a save) shows the disk
// warning and leaves the window as it was. Department and workstation names are stored without
// leading spaces and may not hold control characters, so that the tree reads back as it was
// saved.
class VelmorProjectCommands : public QObject
{
    Q_OBJECT
public:
    explicit VelmorProjectCommands(TVelmorMainForm *form);

public slots:
    void NewProjectSubMenuClick();
    void OpenProjectSubMenuClick();
    void CorectProjectSubMenuClick();
    void SaveProjectSubMenuClick();
    void CloseProjectSubMenuClick();

    void NewSectionSubMenuClick();
    void CorectSectionSubMenuClick();
    void ExpandSectionSubMenuClick();
    void CollapseSectionSubMenuClick();
    void DeleteSectionSubMenuClick();

    void NewPositionSubMenuClick();
    void CorectPositionSubMenuClick();
    void DeletePositionSubMenuClick();

    void NewPersonSubMenuClick();
    void CorectPersonSubMenuClick();
    void DeletePersonSubMenuClick();

private:
    // Offers to save a modified project before it is closed; false when the user wanted it
    // saved and the save failed, so the command must not close it.
    bool SaveModifiedProject();
    // Adds a node below parent (a root when null), selects and expands it.
    QTreeWidgetItem *AddSelectedNode(QTreeWidgetItem *parent, const QString &text, quint32 data);
    void SetExpandedBelow(QTreeWidgetItem *node, bool expanded);
    // The ending of the employee commands: they run while an editor page is open too.
    void PersonCommandEnding();

    TVelmorMainForm *form;
};
