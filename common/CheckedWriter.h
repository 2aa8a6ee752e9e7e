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
// used: the Qt we build on reports a commit as done after its last write failed.) A file of
// the OwnerOnly kind is readable by its owner alone from its creation on; error, when given,
// gets the system's words for what failed.
enum class FileAccess { Default, OwnerOnly };
bool WriteFileChecked(const QString &path, const QByteArray &bytes,
                      FileAccess access = FileAccess::Default, QString *error = nullptr);

// What is at a path, the path's last step not followed when it is a link. Other: a FIFO, a
// device, a socket, or an entry that cannot be looked at.
enum class EntryKind { Missing, File, Folder, Link, Other };
EntryKind PathEntryKind(const QString &path);

// How a read with ReadFileChecked turned out. Refused: something is there, but not a plain file
// that could be read whole within the limit.
enum class FileRead { Done, Missing, Refused };

// Reads a whole stored file without ever blocking or following a link: the file is opened only
// when it is a plain file (not a link, FIFO, device or folder), and read only up to maxSize
// bytes, so neither a special file nor an endless one can stall the program or exhaust its
// memory. bytes is set only when the result is Done.
FileRead ReadFileChecked(const QString &path, qint64 maxSize, QByteArray &bytes);

// Reads at most `size` bytes from `offset` of a stored file, with the checks of ReadFileChecked,
// and nothing else of it: a record of a large file costs its own size alone. bytes gets what the
// file holds there, fewer bytes or none past its end; it is set only when the result is Done.
FileRead ReadFileRange(const QString &path, qint64 offset, qint64 size, qint64 maxSize,
                       QByteArray &bytes);

// A set of files of one folder that belong together (a project's tree text and node data, the
// page files the editor writes on Ok): each new file is created afresh as name + ".new" (a
// leftover of that name is removed first, whatever it is, so nothing is ever written through
// a link), written in full and synced; then the list of those names is written (checked, as
// above) as the folder's PendingSetFileName, which is the moment the new set counts as stored;
// then each file is replaced by its new copy, the list removed and the ".new" names dropped.
// Killed or cut off by a power loss at any moment, the folder holds the old set or the new
// set, as read through CurrentFilePath. False when anything failed; before the list is stored,
// the old set is then untouched.
using NamedBytes = QPair<QString, QByteArray>;
bool WriteFileSet(const QString &folder, const QVector<NamedBytes> &files);

// The name of the list of a set being stored.
extern const QString PendingSetFileName;

// The path to read the file `name` of `folder` from: its ".new" copy while a stored set lists
// it, else the file itself. Changes nothing on disk. False, with path empty, when the folder's
// list is damaged: not a plain file of at most a few kilobytes, a name cut short or not a plain
// name of the folder, a listed ".new" that is missing or not a plain file, or a folder where a
// listed file goes. Such a list is never applied in part, and SettleFileSet refuses it alike,
// so a folder that cannot be written is never read as sound.
bool CurrentFilePath(const QString &folder, const QString &name, QString &path);

// Finishes a stored set whose settling was cut short, so that the files themselves hold it;
// every writer of a file of the folder does this first. True when nothing is left to do; false
// on a damaged list (see CurrentFilePath), which stays as it is.
bool SettleFileSet(const QString &folder);

// Syncs a folder's entries (its renames, creations and removals) to the disk.
bool SyncFolder(const QString &folder);

// ---- Files written as their bytes arrive -------------------------------------------------

class QFile;

// A file whose bytes come piece by piece (a download). They go to a fresh temporary file in the
// target's folder, each write checked; commit() syncs and closes it, checking both, renames it
// over the target and syncs the folder. Until commit() has succeeded the target keeps every
// byte; whatever failed, and when the object goes without a commit, the temporary file is
// removed. A file of the Default kind takes the permissions of the target it replaces.
class CheckedFileStream
{
public:
    explicit CheckedFileStream(const QString &path, FileAccess access = FileAccess::Default);
    ~CheckedFileStream();
    CheckedFileStream(const CheckedFileStream &) = delete;
    CheckedFileStream &operator=(const CheckedFileStream &) = delete;

    bool open();
    // Every byte or failure; after a failure every later call fails too.
    bool write(const char *data, qint64 size);
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

    // The bytes written so far.
    qint64 size() const { return m_size; }
    // Why the last step failed, in the system's words.
    QString errorString() const { return m_error; }

private:
    bool fail();

    QString m_path;
    QString m_temp;
    FileAccess m_access;
#ifdef Q_OS_WIN
    QFile *m_file = nullptr;
#else
    int m_fd = -1;
#endif
    qint64 m_size = 0;
    bool m_failed = false;
    QString m_error;
};
