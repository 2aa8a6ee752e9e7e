/*
 * Keeps the main form both as QObject parent and as form.
 */
#include "VelmorProjectCommands.h"

#include "VelmorMainCode.h"

VelmorProjectCommands::VelmorProjectCommands(TVelmorMainForm *mainForm)
    : QObject(mainForm), form(mainForm)
{
}
