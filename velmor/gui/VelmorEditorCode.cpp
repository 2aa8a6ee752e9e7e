/*
 * Builds the editor controller as a child of the main form, which therefore owns it.
 */
#include "VelmorEditorCode.h"

#include "VelmorMainCode.h"

VelmorEditor::VelmorEditor(TVelmorMainForm *mainForm) : QObject(mainForm), form(mainForm) {}
