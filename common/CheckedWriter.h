#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

// The one way both programs write their stored files.
//
// A single file is written to a temporary file in its own folder; every write is checked, the
// data is flushed and synced to the disk and the device's error is checked; only then is the
// temporary file renamed over the old one and the folder synced. On any failure the temporary
// file is removed, the old file keeps every byte and the result is false. (QSaveFile is not
// used: the Qt we build on reports a commit as done after its last write failed.)
bool WriteFileChecked(const QString &path, const QByteArray &bytes);

// A set of files of one folder that belong together (a project's tree text and node data, the
// page files the editor writes on Ok): each new file is written in full and synced as
// name + ".new"; then the list of those names is written (checked, as above) as the folder's
// PendingSetFileName, which is the moment the new set counts as stored; then each ".new" file
// is renamed over its file and the list removed. Killed or cut off by a power loss at any
// moment, the folder holds the old set or the new set, as read through CurrentFilePath.
// False when anything failed; before the list is stored, the old set is then untouched.
using NamedBytes = QPair<QString, QByteArray>;
bool WriteFileSet(const QString &folder, const QVector<NamedBytes> &files);

// The name of the list of a set being stored.
extern const QString PendingSetFileName;

// The path to read the file `name` of `folder` from: its ".new" copy while a stored set that
// lists it is not yet renamed into place, else the file itself. Changes nothing on disk.
QString CurrentFilePath(const QString &folder, const QString &name);

// Finishes a stored set whose renames were cut short, so that the files themselves hold it;
// every writer of a file of the folder does this first. True when nothing is left to do.
bool SettleFileSet(const QString &folder);

// Syncs a folder's entries (its renames, creations and removals) to the disk.
bool SyncFolder(const QString &folder);
