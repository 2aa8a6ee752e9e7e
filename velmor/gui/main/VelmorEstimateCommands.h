#pragma once

#include <QObject>

class QTreeWidgetItem;
class TVelmorMainForm;
class VelmorEditor;

// The assessment commands of the main window: new (on a workstation node), view, correct and
// delete (on an assessment node).
class VelmorEstimateCommands : public QObject
{
    Q_OBJECT
public:
    VelmorEstimateCommands(TVelmorMainForm *form, VelmorEditor *editor);

    void NewEstimateSubMenuClick();
    void ViewEstimateSubMenuClick();
    void CorectEstimateSubMenuClick();
    void DeleteEstimateSubMenuClick();

private:
    // The selected assessment node with its folder set into SourceFolder and TargetFolder and
    // its workstation loaded into CurrentPosition; nullptr when no assessment is selected.
    QTreeWidgetItem *selectEstimate();
    void openSelected(qint32 mode);

    TVelmorMainForm *form;
    VelmorEditor *editor;
};
