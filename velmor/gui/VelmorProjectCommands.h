#pragma once

#include <QObject>

class TVelmorMainForm;

// The project, department, workstation and employee commands of the main window.
class VelmorProjectCommands : public QObject
{
    Q_OBJECT
public:
    explicit VelmorProjectCommands(TVelmorMainForm *form);

private:
    TVelmorMainForm *form;
};
