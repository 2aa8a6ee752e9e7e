#pragma once

#include <QString>

// Names and paths of the workbench's stored files and folders, the checks of folder names,
// and the only routines that create or remove a whole item folder.
//
// Paths use '/'. A program folder and a project folder end in '/'; template and assessment
// folders (the folders of the folder files) are held without a trailing '/'.

inline const QString ProjectListFileName = QStringLiteral("Velmor.prj");
inline const QString StandardCounterFileName = QStringLiteral("Velmor.std");
inline const QString TreeTextFileName = QStringLiteral("Project.tre");
inline const QString NodeDataFileName = QStringLiteral("Project.lnk");
inline const QString PersonsFileName = QStringLiteral("Project.per");
inline const QString ItemCounterFileName = QStringLiteral("Project.pco");
inline const QString StandardUsedFileName = QStringLiteral("Standard.fla");

// n in decimal, left-padded with '0' to six characters; longer numbers stay unpadded.
QString PaddedNumber(qint64 n);

// "St" + PaddedNumber(t) + ".std", the folder name of template t.
QString StandardFolderName(qint64 t);
// ProgramFolder + StandardFolderName(t), no trailing '/'.
QString StandardFolder(const QString &programFolder, qint64 t);
// ProgramFolder + "Pr" + PaddedNumber(n) + ".prj/".
QString ProjectFolderPath(const QString &programFolder, qint64 n);
// ProjectFolder + "Po" + PaddedNumber(w) + ".pos/".
QString PositionFolder(const QString &projectFolder, qint64 w);
// PositionFolder + "Po" + PaddedNumber(w) + ".pos": the workstation's record file.
QString PositionFile(const QString &projectFolder, qint64 w);
// PositionFolder + "Es" + PaddedNumber(e) + ".est", no trailing '/'.
QString EstimateFolder(const QString &projectFolder, qint64 w, qint64 e);

// True when name is prefix + exactly six ASCII digits + extension (case as given); the number
// goes to *number when asked.
bool IsItemFolderName(const QString &name, const QString &prefix, const QString &extension,
                      qint32 *number = nullptr);
inline bool IsStandardFolderName(const QString &name, qint32 *number = nullptr)
{
    return IsItemFolderName(name, QStringLiteral("St"), QStringLiteral(".std"), number);
}

// True when name is the name of a template, project, workstation or assessment folder.
bool IsAnyItemFolderName(const QString &name);

// The folder with exactly one trailing '/'.
QString WithTrailingSlash(const QString &folder);

// True when anything is at the path: a file, a folder, a link (even one to nothing).
bool IsPathTaken(const QString &path);

// True when no item folder on the way to `folder` is a link: the folder itself and the folders
// above it, as long as they are named as template, project, workstation or assessment folders,
// are real folders or not there yet. The program folder above them is the user's to place. The
// store never reads, writes or removes anything through a folder that fails this.
bool ItemFoldersLinkFree(const QString &folder);

// Creates the folder of a new template, workstation or assessment together with missing
// parents, but only when nothing exists at that path yet: a folder that belongs to something
// else is never taken over. False when the path exists, leads through a link
// (ItemFoldersLinkFree) or cannot be created.
bool CreateItemFolder(const QString &folder);

// Removes a template folder (ProgramFolder + "St" + six digits + ".std") or an assessment
// folder (ProgramFolder + "Pr…prj/Po…pos/Es" + six digits + ".est") with everything in it.
// Anything else is refused: an empty path, the program folder itself, a folder of another
// form or place, a path that passes through a symbolic link. Links found inside are removed
// as links, never followed. True when the folder is gone.
bool RemoveItemFolder(const QString &programFolder, const QString &folder);
