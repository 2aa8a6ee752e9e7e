#pragma once

#include <QObject>

class TVelmorMainForm;
class VelmorEditor;

// The template commands of the main window: new, new from the chosen one, view, correct and
// delete. They act on the template chosen in the template list.
class VelmorStandardCommands : public QObject
{
    Q_OBJECT
public:
    VelmorStandardCommands(TVelmorMainForm *form, VelmorEditor *editor);

    void NewStandardSubMenuClick();
    void NewFromStandardSubMenuClick();
    void ViewStandardSubMenuClick();
    void CorectStandardSubMenuClick();
    void DeleteStandardSubMenuClick();

private:
    // The number of the chosen template; false when none is chosen.
    bool chosenStandard(qint32 &number) const;
    // Takes the next template number and creates its folder; false (after the disk warning)
    // when the counter or the folder fails.
    bool createStandardFolder(QString &folder);
    void openChosen(qint32 mode);

    TVelmorMainForm *form;
    VelmorEditor *editor;
};
