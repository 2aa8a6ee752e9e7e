#pragma once

#include <QString>

// The workbench's shared state: everything that more than one window or editor page needs.
// One instance for the whole run, reset when the main window is created.
struct VelmorControl {
    // Folders. ProgramFolder and ProjectFolder end in '/', SourceFolder and TargetFolder do not.
    QString ProgramFolder;
    QString SourceFolder;
    QString TargetFolder;
    QString ProjectFolder;

    qint32 EditorMode = 0;      // 0 idle, 1..5 template modes, 11..13 assessment modes
    qint32 SummaryCategory = 5; // 0 to 5
    bool EditorLoading = false; // the preparation sheet is being loaded: change handlers do nothing
    qint32 EditorTextLength = 0; // length of the preparation text, for the editor's enabling rules
    bool ProjectModified = false;
    bool StandardNameMirroring = false;
    bool GridRefreshPending = false;

    // Settings; the program-state ones double as shared state.
    bool ProgramStateRemember = true;
    bool ProjectOpenExists = false;
    qint32 ProjectOpenNumber = -1;
    qint32 ProjectTreeSelected = -1;
    bool AutoSaveState = true;
    qint32 AutoSaveDelay = 300;
    qint32 MainWindowState = 0; // 0 normal, 1 minimised, 2 maximised
    qint32 MainWindowLeft = 0;
    qint32 MainWindowTop = 0;
    qint32 MainWindowWidth = 800;
    qint32 MainWindowHeight = 600;
    qint32 ProjectEstimateDivider = 600;
    bool PrintHalvek = true;

    bool PrintStateRemember = true;
    bool PrintPhase1 = true;
    bool PrintPhase1A = false;
    bool PrintPhase2 = true;
    bool PrintPhase3 = true;
    bool PrintPhase4 = true;
    bool PrintPhase5 = true;
    bool PrintPhase6 = true;
    bool StandardPhase1A = false;
    bool StandardPhase2 = true;
    bool StandardPhase3 = true;
};

// The one shared state of the running program.
VelmorControl &vc();

// Sets every variable and setting to its start value; ProgramFolder from programFolder().
void ResetProgramState();

// The folder of the running executable with a trailing '/', or VELMOR_PROGRAM_FOLDER when set.
QString programFolder();

// Editor modes.
enum EditorModes : qint32 {
    emIdle = 0,
    emNewStandard = 1,
    emNewFromStandard = 2,
    emViewStandard = 3,
    emCorectStandard = 4,
    emDeleteStandard = 5,
    emNewEstimate = 11,
    emViewEstimate = 12,
    emCorectEstimate = 13,
};

// The fixed texts of the two kinds of failure the user is told about.
inline const QString DiskErrorText = QStringLiteral("Nastąpił błąd dostępu do dysku.");
// A preparation sheet grown beyond what the program can open again is not written.
inline const QString SheetTooLargeText = QStringLiteral(
    "Arkusz przygotowania jest zbyt duży, aby go zapisać. Usuń część tekstu lub obrazów.");
inline const QString RegistryErrorText = QStringLiteral("Błąd dostępu do rejestru systemowego.");
