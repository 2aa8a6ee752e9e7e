/*
 * Carries out the main window's template commands against the shared state from vc(). Each command
 * runs only while EditorMode is emIdle and reads the chosen template's number from the template
 * list's item data. It then sets SourceFolder and TargetFolder, and either hands the editor a mode
 * through PrepareEditor or, for delete, removes the template's folder itself. A new template first
 * gets a freshly numbered folder under ProgramFolder. A template made from another reads from the
 * chosen template's folder and writes into that new one.
 */
#include "VelmorStandardCommands.h"

#include "ProjectStore.h"
#include "VelmorControlCode.h"
#include "VelmorEditorCode.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"

#include <QComboBox>

VelmorStandardCommands::VelmorStandardCommands(TVelmorMainForm *mainForm, VelmorEditor *ed)
    : QObject(mainForm), form(mainForm), editor(ed)
{
}

// An index of -1 means the list is empty or nothing is chosen; item data that does not convert to
// an int also gives false.
bool VelmorStandardCommands::chosenStandard(qint32 &number) const
{
    const int index = form->StandardComboBox->currentIndex();
    if (index < 0)
        return false;
    bool ok = false;
    number = form->StandardComboBox->itemData(index).toInt(&ok);
    return ok;
}

bool VelmorStandardCommands::createStandardFolder(QString &folder)
{
    QString name;
    // Fails on a counter error, on an empty name or on a folder that cannot be created; the name
    // is appended directly to ProgramFolder, with no separator added here.
    if (!NextStandardFolderName(vc().ProgramFolder, name) || name.isEmpty() ||
        !CreateItemFolder(vc().ProgramFolder + name)) {
        ShowWarning(DiskErrorText, 0);
        return false;
    }
    folder = vc().ProgramFolder + name;
    return true;
}

void VelmorStandardCommands::NewStandardSubMenuClick()
{
    QString folder;
    // The mode is checked first, so no template number is taken and no folder is created while an
    // editor page is open.
    if (vc().EditorMode != emIdle || !createStandardFolder(folder))
        return;
    // A brand-new template reads from and writes to the same new, empty folder.
    vc().SourceFolder = folder;
    vc().TargetFolder = folder;
    editor->SetCreatedItem(folder);
    editor->PrepareEditor(emNewStandard);
}

void VelmorStandardCommands::NewFromStandardSubMenuClick()
{
    qint32 t = 0;
    // The choice is checked before the folder is made, so with nothing chosen no folder is
    // created.
    if (vc().EditorMode != emIdle || !chosenStandard(t))
        return;
    QString folder;
    if (!createStandardFolder(folder))
        return;
    // The editor reads the chosen template and writes into the new folder, leaving the chosen one
    // unchanged.
    vc().SourceFolder = StandardFolder(vc().ProgramFolder, t);
    vc().TargetFolder = folder;
    editor->SetCreatedItem(folder);
    editor->PrepareEditor(emNewFromStandard);
}

// Shared by view and correct; source and target are the same folder, so a correction is written
// back in place.
void VelmorStandardCommands::openChosen(qint32 mode)
{
    qint32 t = 0;
    if (vc().EditorMode != emIdle || !chosenStandard(t))
        return;
    vc().SourceFolder = StandardFolder(vc().ProgramFolder, t);
    vc().TargetFolder = vc().SourceFolder;
    editor->PrepareEditor(mode);
}

void VelmorStandardCommands::ViewStandardSubMenuClick()
{
    openChosen(emViewStandard);
}

void VelmorStandardCommands::CorectStandardSubMenuClick()
{
    openChosen(emCorectStandard);
}

void VelmorStandardCommands::DeleteStandardSubMenuClick()
{
    qint32 t = 0;
    if (vc().EditorMode != emIdle || !chosenStandard(t))
        return;
    QComboBox *list = form->StandardComboBox;
    const int i = list->currentIndex();
    // A template still referenced by workstations is kept; the command returns with the mode still
    // idle and the shared state untouched.
    if (!IsStandardUnused(vc().ProgramFolder, t)) {
        ShowInformation(QStringLiteral("Szablon stanowiska nie może byc usunięte, ponieważ "
                                       "zostały utworzone stanowiska pracy z nim skojarzone."),
                        0);
        return;
    }
    vc().SourceFolder = StandardFolder(vc().ProgramFolder, t);
    vc().TargetFolder = vc().SourceFolder;
    // The mode is emDeleteStandard only while the question is open; on every path past this point
    // it is reset to emIdle below.
    vc().EditorMode = emDeleteStandard;
    if (AskDecision(QStringLiteral("Czy jesteś pewien że chcesz usunąć ten szablon stanowiska? "
                                   "Funkcja jest nieodwracalna!"),
                    8300)) {
        // The list keeps a template whose folder could not be removed.
        if (RemoveItemFolder(vc().ProgramFolder, vc().SourceFolder)) {
            // The entry before the removed one is chosen: removing index 2 selects 1, removing
            // index 0 selects the new first entry, and an emptied list is left with no selection.
            list->removeItem(i);
            if (list->count() == 0)
                list->setCurrentIndex(-1);
            else
                list->setCurrentIndex(i > 0 ? i - 1 : 0);
        } else {
            ShowWarning(DiskErrorText, 0);
        }
    }
    // Reached whether the user declined, the removal failed or it succeeded, so the main window is
    // always refreshed out of delete mode.
    vc().EditorMode = emIdle;
    form->UpdateMainUi();
}
