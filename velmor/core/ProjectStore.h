#pragma once

#include "ProjectTree.h"
#include "StoreNames.h"
#include "StoreRecords.h"

#include <QString>
#include <QVector>

// The project store: the project list, the project tree files, the employee list, the
// workstation files, the two counters and the template in-use marker.
//
// Every routine works on the folders it is given (a program folder or a project folder, each
// ending in '/'), touches no shared state and returns false on any failure, which it reports to
// no one else. Files are replaced whole or not at all; a record is changed by rewriting its
// file. A reader of one record or counter reads that record alone, however long its file. A
// short read is a failure; a partial record at the end of a record file is ignored by the
// readers and overwritten by the next append, and never shifts the records before it.
// A file that is there but is no plain file (a link, a FIFO, a device, a folder), a list file
// beyond its size, or a file that lies in a linked item folder, is damage: its reader fails at
// once, and nothing is written through it (see StoreIo.h). A file of one record (a workstation
// record, a counter) has no size of its own beyond its record: it is read as far as its record
// and written back as it, however long it has grown.

// One listed employee: its record index in Project.per and its record.
struct PersonItem {
    qint32 index = -1;
    PersonRecord record;
};

// One listed template: its number (the six digits of its folder name) and its name.
struct StandardItem {
    qint32 number = 0;
    QString name;
};

// The largest project, item and template number: folder names keep exactly six digits.
constexpr qint32 MaxStoredNumber = 999999;
// The first number of the template counter; lower numbers are the delivered templates'.
constexpr qint32 FirstStandardNumber = 100000;

// The largest list files: Velmor.prj holds a record per project number and perhaps the start
// of one more, and Project.per may hold as many employees, more than any employer has. A larger
// file is damage.
constexpr qint64 MaxProjectListSize = qint64(MaxStoredNumber + 2) * ProjectRecord::RecordSize;
constexpr qint64 MaxPersonListSize = qint64(MaxStoredNumber + 2) * PersonRecord::RecordSize;

// --- Projects ---------------------------------------------------------------------------

// Every record of Velmor.prj in record order (record index = project number); creates the empty
// list when it is missing. For the open-project dialog.
bool LoadProjectList(const QString &programFolder, QVector<ProjectRecord> &records);

// Reads project n: its record, then Project.tre and Project.lnk of its folder. A folder
// without Project.tre is an empty tree. False, with record and tree unchanged, when the record
// is missing or the tree does not load cleanly: a damaged tree text, a Project.lnk that is
// missing or does not hold exactly one value per line of the tree text, a tree of more nodes
// than there are item numbers, a line longer than any the program writes (all checked before
// any node is built, the tree text read only up to what the node data allow), a damaged list
// of a save in progress, or a tree that IsSoundProjectTree refuses. Such a project must not be
// opened (and so is never saved over). The two files are read as the pair of the last save
// that reached its commit, also when that save was cut short.
bool LoadProject(const QString &programFolder, qint32 n, ProjectRecord &record, ProjectTree &tree);

// Writes project n: its record at n x 72 in Velmor.prj, then Project.tre and Project.lnk of its
// folder (paths built from n), the two as one set (WriteFileSet). n = -1 makes a new project:
// it takes the first number from the record count on whose folder does not exist, creates that
// folder and syncs the program folder, so that the list never names a folder that a power loss
// could take away, then appends its record (with records for any numbers skipped) and sets n.
// A tree that IsSoundProjectTree refuses is not written. Stages run in order; a failure ends the
// save with the earlier stages done.
bool SaveProject(const QString &programFolder, qint32 &n, const ProjectRecord &record,
                 const ProjectTree &tree);

// Rewrites the record of existing project n only.
bool SaveProjectRecord(const QString &programFolder, qint32 n, const ProjectRecord &record);

// --- Employees (Project.per of a project folder) ----------------------------------------
// Project.per, like Project.pco, goes by the list of a save in progress of its folder as the
// tree files do: read from the new copy that the list names, and written only once that save
// is finished; a damaged list fails every routine here, as it fails LoadProject.

// The employees whose Status is not -1, sorted by their list text (family name, a space, first
// name) in Polish order, ties by record index. Creates the empty file when it is missing.
bool LoadPersons(const QString &projectFolder, QVector<PersonItem> &items);
// Record `index`; false (record unchanged) when there is no whole record there.
bool LoadPerson(const QString &projectFolder, qint32 index, PersonRecord &record);
// Appends a record (the file is created when missing), reading the list once; index receives
// its record index. False when the list is full (MaxPersonListSize).
bool AppendPerson(const QString &projectFolder, const PersonRecord &record, qint32 &index);
// Rewrites the existing record `index`.
bool SavePerson(const QString &projectFolder, qint32 index, const PersonRecord &record);
// Sets Status -1 in the existing record `index`, keeping its other bytes.
bool MarkPersonDeleted(const QString &projectFolder, qint32 index);

// --- Templates ----------------------------------------------------------------------------

// The main window's template list: every folder "St" + six ASCII digits + ".std" directly in
// the program folder (not a link) that holds Standard.cfg, with the name read from it, sorted
// by name in Polish order, ties by number. Other names are skipped. A Standard.cfg that cannot
// be read makes the result false; its template is listed with the name read before the error
// (empty when none) and the listing goes on.
bool LoadStandardList(const QString &programFolder, QVector<StandardItem> &items);
// The workstation dialogs' template list: as LoadStandardList, but a template folder without
// Standard.cfg is listed too, with an empty name, and gets an empty Standard.cfg.
bool LoadStandardChoices(const QString &programFolder, QVector<StandardItem> &items);

// Takes the next template number from Velmor.std, skipping numbers whose folder already exists,
// and stores the number after it as the file's four bytes. A counter that is missing, or holds
// no number of the counter's range (empty, cut short, below 100000, beyond six digits), or runs
// past that range, is reset: the number goes above every entry of a template folder's name and
// above every template that a workstation of any project names (a project or workstation that
// cannot be read is passed over). When that would lie beyond six digits, it is the lowest number
// that none of them uses, and the counter keeps a number past its range so that the next
// template is chosen so again. name receives "St" + six digits + ".std" (no folder); empty on
// failure. The caller creates the folder with CreateItemFolder.
bool NextStandardFolderName(const QString &programFolder, QString &name);

// Creates the empty marker Standard.fla in the existing folder of template t.
bool MarkStandardUsed(const QString &programFolder, qint32 t);
// True exactly when template t has no Standard.fla.
bool IsStandardUnused(const QString &programFolder, qint32 t);

// --- Project items and workstations --------------------------------------------------------

// Takes the next item number from Project.pco, and stores the number after it as the file's
// four bytes; a counter that is missing, or holds no number a folder name can carry (empty, cut
// short, negative, beyond six digits), starts again at 0. The number is above every number of
// `tree` (the open project's) and names no existing workstation folder of the project, nor, when
// `workstation` is given (the workstation a new assessment goes under), an assessment folder of
// that workstation: only these folders are looked at, so the cost does not grow with the
// project's folders. False (n unchanged) on failure.
bool NextProjectItemNumber(const QString &projectFolder, qint32 &n,
                           const ProjectTree &tree = ProjectTree(), qint32 workstation = -1);

// Reads the 80-byte record of workstation n, and no more of its file, whatever its size; false
// (record unchanged) when the file is missing or shorter than a record.
bool LoadPosition(const QString &projectFolder, qint32 n, PositionRecord &record);
// Writes the record of workstation n as the whole file, creating its folder when missing;
// bytes behind the record in an existing file are no part of it and go.
bool SavePosition(const QString &projectFolder, qint32 n, const PositionRecord &record);
