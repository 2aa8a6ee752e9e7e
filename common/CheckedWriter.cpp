#include "CheckedWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <limits>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

const QString PendingSetFileName = QStringLiteral("Pending.set");

namespace
{

// A list names a few short files; anything larger is not one of ours.
constexpr qint64 MaxPendingSetSize = 4096;
// The largest new copy moved into place by copying (where the file system has no hard links).
constexpr qint64 MaxCopiedFileSize = qint64(1) << 30;

QString pathIn(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

QString newCopyOf(const QString &path)
{
    return path + QStringLiteral(".new");
}

// A name no other entry has yet, beside `path` in its folder, so that a rename to `path`
// replaces it in one step; leftovers of this form are removed by the next write of `path`.
QString freshTempName(const QString &path)
{
    QString temp;
    int attempts = 0;
    do {
        temp = path + QStringLiteral(".tmp-") +
               QString::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 36);
    } while (PathEntryKind(temp) != EntryKind::Missing && ++attempts < 16);
    return temp;
}

#ifdef Q_OS_WIN

bool writeSynced(const QString &path, const QByteArray &bytes, const QString &like = QString())
{
    Q_UNUSED(like);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    bool ok = file.write(bytes) == bytes.size() && file.flush() && _commit(file.handle()) == 0 &&
              file.error() == QFileDevice::NoError;
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok)
        QFile::remove(path);
    return ok;
}

bool renameOver(const QString &from, const QString &to)
{
    return MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool removeFile(const QString &path)
{
    return QFile::remove(path) || PathEntryKind(path) == EntryKind::Missing;
}

bool linkFile(const QString &from, const QString &to)
{
    return CreateHardLinkW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()),
                           reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()),
                           nullptr) != 0;
}

bool sameFile(const QString &, const QString &)
{
    return false; // the replacing rename does no harm when they are
}

#else

// Writes every byte, going on after a short write; false on the first error.
bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Creates the file (it must not exist yet: whatever is at the path, a link included, makes this
// fail rather than be written through), writes it whole and syncs it; the permissions of a
// plain file `like` are kept. On failure the file is removed.
bool writeSynced(const QString &path, const QByteArray &bytes, const QString &like = QString())
{
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat old;
    bool ok = true;
    if (!like.isEmpty() && ::lstat(QFile::encodeName(like).constData(), &old) == 0 &&
        S_ISREG(old.st_mode))
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, bytes.constData(), bytes.size());
    ok = ok && ::fsync(fd) == 0;
    // close() reports what the device still had to say (network file systems report there).
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(native.constData());
    return ok;
}

bool renameOver(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool removeFile(const QString &path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

bool linkFile(const QString &from, const QString &to)
{
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Two names of one file (a rename between them would do nothing and report success).
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa, sb;
    return ::lstat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::lstat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

#endif

// Temporary files of `name` that a write killed half-way left behind.
void removeLeftovers(const QString &folder, const QString &name)
{
    const QStringList left = QDir(folder).entryList({name + QStringLiteral(".tmp-*")},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &file : left)
        removeFile(pathIn(folder, file));
}

// A name the list may hold: a plain entry of the folder itself.
bool isPlainName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\') ||
            c == QChar::ReplacementCharacter)
            return false;
    }
    return true;
}

enum class PendingSet { None, Sound, Damaged };

// The list of a stored set: one name a line, each line ended by CR LF. Sound only when every
// listed name has its new copy as a plain file and no folder stands where it goes (anything
// else there is replaced); the readers and the writers both judge a list by this alone.
PendingSet readPendingSet(const QString &folder, QStringList &names)
{
    names.clear();
    QByteArray bytes;
    switch (ReadFileChecked(pathIn(folder, PendingSetFileName), MaxPendingSetSize, bytes)) {
    case FileRead::Missing:
        return PendingSet::None;
    case FileRead::Refused:
        return PendingSet::Damaged;
    case FileRead::Done:
        break;
    }
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", pos);
        if (end < 0)
            return PendingSet::Damaged; // cut inside a name
        const QString name = QString::fromUtf8(bytes.mid(pos, end - pos));
        if (!isPlainName(name) || names.contains(name))
            return PendingSet::Damaged;
        names.append(name);
        pos = end + 2;
    }
    for (const QString &name : std::as_const(names)) {
        const QString path = pathIn(folder, name);
        if (PathEntryKind(newCopyOf(path)) != EntryKind::File ||
            PathEntryKind(path) == EntryKind::Folder)
            return PendingSet::Damaged;
    }
    return PendingSet::Sound;
}

// Makes `to` the file that `from` is, keeping `from`: a second name, moved over `to` in one
// step. So while the list exists every listed new copy stays, and a list that names a missing
// one is damage, never a step of ours. Where the file system has no hard links, the new copy
// is copied over instead.
bool putInPlace(const QString &from, const QString &to)
{
    if (sameFile(from, to))
        return true;
    const QString temp = freshTempName(to);
    if (linkFile(from, temp)) {
        if (renameOver(temp, to))
            return true;
        removeFile(temp);
        return false;
    }
    QByteArray bytes;
    return ReadFileChecked(from, MaxCopiedFileSize, bytes) == FileRead::Done &&
           WriteFileChecked(to, bytes);
}

} // namespace

EntryKind PathEntryKind(const QString &path)
{
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction())
        return EntryKind::Link;
    if (!info.exists())
        return EntryKind::Missing;
    if (info.isDir())
        return EntryKind::Folder;
    return info.isFile() ? EntryKind::File : EntryKind::Other;
#else
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? EntryKind::Missing : EntryKind::Other;
    if (S_ISLNK(st.st_mode))
        return EntryKind::Link;
    if (S_ISDIR(st.st_mode))
        return EntryKind::Folder;
    return S_ISREG(st.st_mode) ? EntryKind::File : EntryKind::Other;
#endif
}

#ifdef Q_OS_WIN

namespace
{

// Opens a stored file for reading when it is a plain file of at most maxSize bytes.
FileRead openPlainFile(const QString &path, qint64 maxSize, QFile &file)
{
    switch (PathEntryKind(path)) {
    case EntryKind::Missing:
        return FileRead::Missing;
    case EntryKind::File:
        break;
    default:
        return FileRead::Refused;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxSize)
        return FileRead::Refused;
    return FileRead::Done;
}

} // namespace

FileRead ReadFileChecked(const QString &path, qint64 maxSize, QByteArray &bytes)
{
    maxSize = qBound<qint64>(0, maxSize, std::numeric_limits<qint64>::max() / 2);
    QFile file;
    const FileRead opened = openPlainFile(path, maxSize, file);
    if (opened != FileRead::Done)
        return opened;
    QByteArray data = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError || data.size() > maxSize)
        return FileRead::Refused;
    bytes = std::move(data);
    return FileRead::Done;
}

FileRead ReadFileRange(const QString &path, qint64 offset, qint64 size, qint64 maxSize,
                       QByteArray &bytes)
{
    if (offset < 0 || size < 0)
        return FileRead::Refused;
    maxSize = qBound<qint64>(0, maxSize, std::numeric_limits<qint64>::max() / 2);
    QFile file;
    const FileRead opened = openPlainFile(path, maxSize, file);
    if (opened != FileRead::Done)
        return opened;
    QByteArray data;
    if (offset < file.size()) {
        if (!file.seek(offset))
            return FileRead::Refused;
        data = file.read(qMin(size, file.size() - offset));
        if (file.error() != QFileDevice::NoError)
            return FileRead::Refused;
    }
    bytes = std::move(data);
    return FileRead::Done;
}

#else

namespace
{

// Opens a stored file for reading when it is a plain file of at most maxSize bytes: never
// through a link, and non-blocking, so that opening a FIFO returns at once and fstat refuses
// it. fd and st are set only on Done; the caller closes fd.
FileRead openPlainFile(const QString &path, qint64 maxSize, int &fd, struct stat &st)
{
    int opened;
    do {
        opened = ::open(QFile::encodeName(path).constData(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0)
        return errno == ENOENT ? FileRead::Missing : FileRead::Refused;
    if (::fstat(opened, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxSize) {
        ::close(opened);
        return FileRead::Refused;
    }
    fd = opened;
    return FileRead::Done;
}

} // namespace

FileRead ReadFileChecked(const QString &path, qint64 maxSize, QByteArray &bytes)
{
    maxSize = qBound<qint64>(0, maxSize, std::numeric_limits<qint64>::max() / 2);
    int fd = -1;
    struct stat st;
    const FileRead opened = openPlainFile(path, maxSize, fd, st);
    if (opened != FileRead::Done)
        return opened;
    // One byte more than the file should hold shows a file that grew beyond the limit.
    QByteArray data(qsizetype(st.st_size + 1), Qt::Uninitialized);
    qint64 got = 0;
    bool ok = true;
    while (ok) {
        if (got == data.size()) {
            if (got > maxSize) {
                ok = false;
                break;
            }
            data.resize(qsizetype(qMin(got * 2, maxSize + 1)));
        }
        const ssize_t r = ::read(fd, data.data() + got, size_t(data.size() - got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            ok = false;
        else if (r == 0)
            break;
        else
            got += r;
    }
    ::close(fd);
    if (!ok || got > maxSize)
        return FileRead::Refused;
    data.truncate(qsizetype(got));
    bytes = std::move(data);
    return FileRead::Done;
}

FileRead ReadFileRange(const QString &path, qint64 offset, qint64 size, qint64 maxSize,
                       QByteArray &bytes)
{
    if (offset < 0 || size < 0)
        return FileRead::Refused;
    maxSize = qBound<qint64>(0, maxSize, std::numeric_limits<qint64>::max() / 2);
    int fd = -1;
    struct stat st;
    const FileRead opened = openPlainFile(path, maxSize, fd, st);
    if (opened != FileRead::Done)
        return opened;
    // Never more than the file holds there, whatever size is asked for.
    const qint64 there = offset < st.st_size ? qMin(size, qint64(st.st_size) - offset) : 0;
    QByteArray data(qsizetype(there), Qt::Uninitialized);
    qint64 got = 0;
    bool ok = true;
    while (got < there) {
        const ssize_t r = ::pread(fd, data.data() + got, size_t(there - got), off_t(offset + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            ok = r == 0; // the file was cut meanwhile: what is there
            break;
        }
        got += r;
    }
    ::close(fd);
    if (!ok)
        return FileRead::Refused;
    data.truncate(qsizetype(got));
    bytes = std::move(data);
    return FileRead::Done;
}

#endif

bool SyncFolder(const QString &folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return true; // renames are written through
#else
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
#endif
}

bool WriteFileChecked(const QString &path, const QByteArray &bytes, FileAccess access,
                      QString *error)
{
    // A whole file goes the one checked way of a file written as its bytes arrive.
    CheckedFileStream file(path, access);
    if (file.open() && file.write(bytes.constData(), bytes.size()) && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool CurrentFilePath(const QString &folder, const QString &name, QString &path)
{
    QStringList pending;
    switch (readPendingSet(folder, pending)) {
    case PendingSet::Damaged:
        path.clear();
        return false;
    case PendingSet::Sound:
        if (pending.contains(name)) {
            path = newCopyOf(pathIn(folder, name));
            return true;
        }
        break;
    case PendingSet::None:
        break;
    }
    path = pathIn(folder, name);
    return true;
}

bool SettleFileSet(const QString &folder)
{
    QStringList names;
    switch (readPendingSet(folder, names)) {
    case PendingSet::None:
        return true;
    case PendingSet::Damaged:
        return false;
    case PendingSet::Sound:
        break;
    }
    for (const QString &name : std::as_const(names)) {
        const QString path = pathIn(folder, name);
        if (!putInPlace(newCopyOf(path), path))
            return false;
    }
    // The files reach the disk in place before the list that vouches for them goes.
    if (!SyncFolder(folder) || !removeFile(pathIn(folder, PendingSetFileName)) ||
        !SyncFolder(folder))
        return false;
    // Unlisted, the new copies are only second names of the files now.
    for (const QString &name : std::as_const(names))
        removeFile(newCopyOf(pathIn(folder, name)));
    return true;
}

bool WriteFileSet(const QString &folder, const QVector<NamedBytes> &files)
{
    if (!SettleFileSet(folder))
        return false;
    QStringList written;
    const auto discard = [&] {
        for (const QString &name : std::as_const(written))
            removeFile(newCopyOf(pathIn(folder, name)));
        return false;
    };
    QByteArray list;
    for (const auto &[name, bytes] : files) {
        const QString path = pathIn(folder, name);
        removeLeftovers(folder, name);
        // A new copy left by a set that was never listed is garbage, and may be anything, a
        // link included: it goes, and the new copy is created afresh. A folder of that name, or
        // where the file goes, cannot go, and fails the save before the list is stored.
        if (PathEntryKind(path) == EntryKind::Folder || !removeFile(newCopyOf(path)) ||
            !writeSynced(newCopyOf(path), bytes, path))
            return discard();
        written.append(name);
        list += name.toUtf8() + "\r\n";
    }
    if (!SyncFolder(folder))
        return discard();
    // From here the new set is the stored one.
    if (!WriteFileChecked(pathIn(folder, PendingSetFileName), list)) {
        // A list that reached its place although the folder sync failed still names the new
        // copies; they stay, and the set counts as stored.
        if (QFileInfo::exists(pathIn(folder, PendingSetFileName)))
            return false;
        return discard();
    }
    return SettleFileSet(folder);
}

// ---- Files written as their bytes arrive -------------------------------------------------

CheckedFileStream::CheckedFileStream(const QString &path, FileAccess access)
    : m_path(path), m_access(access)
{
}

CheckedFileStream::~CheckedFileStream()
{
    discard();
}

bool CheckedFileStream::fail()
{
    if (m_error.isEmpty()) {
#ifdef Q_OS_WIN
        m_error = m_file ? m_file->errorString() : QStringLiteral("Cannot create the file");
#else
        m_error = QString::fromLocal8Bit(std::strerror(errno));
#endif
    }
    m_failed = true;
    discard();
    return false;
}

#ifdef Q_OS_WIN

bool CheckedFileStream::open()
{
    discard();
    const QFileInfo info(m_path);
    removeLeftovers(info.absolutePath(), info.fileName());
    for (int attempt = 0; attempt < 16 && !m_file; ++attempt) {
        m_temp = freshTempName(m_path);
        m_file = new QFile(m_temp);
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            m_error = m_file->errorString();
            delete m_file;
            m_file = nullptr;
        }
    }
    if (!m_file)
        return fail();
    if (m_access == FileAccess::OwnerOnly &&
        !m_file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail();
    m_size = 0;
    m_failed = false;
    m_error.clear();
    return true;
}

bool CheckedFileStream::write(const char *data, qint64 size)
{
    if (m_failed || !m_file)
        return fail();
    if (m_file->write(data, size) != size || m_file->error() != QFileDevice::NoError)
        return fail();
    m_size += size;
    return true;
}

bool CheckedFileStream::commit()
{
    if (m_failed || !m_file)
        return fail();
    const bool written = m_file->flush() && _commit(m_file->handle()) == 0 &&
                         m_file->error() == QFileDevice::NoError;
    m_file->close();
    if (!written || m_file->error() != QFileDevice::NoError)
        return fail();
    delete m_file;
    m_file = nullptr;
    if (!renameOver(m_temp, m_path))
        return fail();
    m_temp.clear();
    return SyncFolder(QFileInfo(m_path).absolutePath()) || fail();
}

void CheckedFileStream::discard()
{
    if (m_file) {
        m_file->close();
        delete m_file;
        m_file = nullptr;
    }
    if (!m_temp.isEmpty())
        removeFile(m_temp);
    m_temp.clear();
}

#else

bool CheckedFileStream::open()
{
    discard();
    const QFileInfo info(m_path);
    removeLeftovers(info.absolutePath(), info.fileName());
    // Owner-only files are never readable by others, not even while being written. The
    // temporary name is created afresh and never followed, should a link stand there.
    const mode_t mode = m_access == FileAccess::OwnerOnly ? 0600 : 0666;
    m_temp = freshTempName(m_path);
    do {
        m_fd = ::open(QFile::encodeName(m_temp).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        m_temp.clear();
        return fail();
    }
    // A file that replaces another keeps its permissions, taken from a plain file only.
    struct stat old;
    if (m_access == FileAccess::OwnerOnly) {
        if (::fchmod(m_fd, 0600) != 0)
            return fail();
    } else if (::lstat(QFile::encodeName(m_path).constData(), &old) == 0 && S_ISREG(old.st_mode) &&
               ::fchmod(m_fd, old.st_mode & 07777) != 0) {
        return fail();
    }
    m_size = 0;
    m_failed = false;
    m_error.clear();
    return true;
}

bool CheckedFileStream::write(const char *data, qint64 size)
{
    if (m_failed || m_fd < 0) {
        errno = EBADF;
        return fail();
    }
    if (!writeAll(m_fd, data, size))
        return fail();
    m_size += size;
    return true;
}

bool CheckedFileStream::commit()
{
    if (m_failed || m_fd < 0) {
        errno = EBADF;
        return fail();
    }
    if (::fsync(m_fd) != 0)
        return fail();
    // close() reports what the device still had to say (network file systems report there).
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 || !renameOver(m_temp, m_path))
        return fail();
    m_temp.clear();
    return SyncFolder(QFileInfo(m_path).absolutePath()) || fail();
}

void CheckedFileStream::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.isEmpty())
        removeFile(m_temp);
    m_temp.clear();
}

#endif
