#include "VelmorDuplicateCode.h"
#include "VelmorFont.h"
#include "VelmorMainCode.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmor"));
    QApplication::setOrganizationName(QStringLiteral("Tembrik"));
    SetUpVelmorApplication();

    InstanceGuard guard;
    const bool first = guard.CheckSingleInstance();

    // A second copy still creates its main window, which reads the settings, and writes them
    // back as the window goes; it never shows it and never opens a project.
    TVelmorMainForm form;
    if (!first)
        return 0;
    QObject::connect(&guard, &InstanceGuard::activationRequested, &form,
                     &TVelmorMainForm::RestoreAndRaise);
    form.show();
    return app.exec();
}
