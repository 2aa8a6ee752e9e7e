/*
 * Creates a single offscreen QGuiApplication for fuzz targets, and does nothing if any application
 * object already exists.
 */
#include "FuzzSupport.h"

#include <QGuiApplication>

namespace Fuzz
{

void startGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    // This must be set before the application is constructed, since the platform plugin is chosen
    // then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because Qt requires argc and argv to stay valid for the application's whole
    // lifetime.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

} // namespace Fuzz
