#include "CheckedWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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

QString pathIn(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

QString newCopyOf(const QString &path)
{
    return path + QStringLiteral(".new");
}

// The list of a stored set: one file name a line. Empty when there is none; false when it
// cannot be read.
bool readPendingNames(const QString &folder, QStringList &names)
{
    names.clear();
    QFile file(pathIn(folder, PendingSetFileName));
    if (!file.exists())
        return true;
    // A handful of short names; anything larger is not ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 4096)
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    for (const QByteArray &line : bytes.split('\n')) {
        const QString name = QString::fromUtf8(line.trimmed());
        // Names of this folder only.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
            name == QLatin1String("..") || name == QLatin1String("."))
            continue;
        names.append(name);
    }
    return true;
}

#ifdef Q_OS_WIN

bool writeSynced(const QString &path, const QByteArray &bytes, bool exclusive)
{
    QFile file(path);
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate;
    if (exclusive)
        mode |= QIODevice::NewOnly;
    if (!file.open(mode))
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
    return QFile::remove(path) || !QFileInfo::exists(path);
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

// Writes the file whole and syncs it; the permissions of `like` are kept when it exists.
// On failure the file is removed.
bool writeSynced(const QString &path, const QByteArray &bytes, bool exclusive,
                 const QString &like = QString())
{
    const QByteArray native = QFile::encodeName(path);
    int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    if (exclusive)
        flags |= O_EXCL;
    int fd;
    do {
        fd = ::open(native.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat old;
    bool ok = true;
    if (!like.isEmpty() && ::stat(QFile::encodeName(like).constData(), &old) == 0)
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

#endif

// Temporary files of `name` that a write killed half-way left behind.
void removeLeftovers(const QString &folder, const QString &name)
{
    const QStringList left = QDir(folder).entryList({name + QStringLiteral(".tmp-*")},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &file : left)
        removeFile(pathIn(folder, file));
}

} // namespace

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

bool WriteFileChecked(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    removeLeftovers(folder, info.fileName());
    // A fresh name in the same folder, so that the rename replaces the file in one step.
    QString temp;
    int attempts = 0;
    do {
        temp = path + QStringLiteral(".tmp-") +
               QString::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 36);
    } while (QFileInfo::exists(temp) && ++attempts < 16);
#ifdef Q_OS_WIN
    if (!writeSynced(temp, bytes, true))
        return false;
#else
    if (!writeSynced(temp, bytes, true, path))
        return false;
#endif
    if (!renameOver(temp, path)) {
        removeFile(temp);
        return false;
    }
    return SyncFolder(folder);
}

QString CurrentFilePath(const QString &folder, const QString &name)
{
    const QString path = pathIn(folder, name);
    QStringList pending;
    if (QFileInfo::exists(pathIn(folder, PendingSetFileName)) &&
        readPendingNames(folder, pending) && pending.contains(name) &&
        QFileInfo::exists(newCopyOf(path)))
        return newCopyOf(path);
    return path;
}

bool SettleFileSet(const QString &folder)
{
    const QString list = pathIn(folder, PendingSetFileName);
    if (!QFileInfo::exists(list))
        return true;
    QStringList names;
    if (!readPendingNames(folder, names))
        return false;
    for (const QString &name : names) {
        const QString path = pathIn(folder, name);
        if (QFileInfo::exists(newCopyOf(path)) && !renameOver(newCopyOf(path), path))
            return false;
    }
    // The renames reach the disk before the list that vouches for them goes.
    if (!SyncFolder(folder) || !removeFile(list))
        return false;
    return SyncFolder(folder);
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
#ifdef Q_OS_WIN
        const bool ok = writeSynced(newCopyOf(path), bytes, false);
#else
        const bool ok = writeSynced(newCopyOf(path), bytes, false, path);
#endif
        if (!ok)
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

namespace
{

// A fresh name beside path, for a temporary file that the rename puts in its place.
QString temporaryNameFor(const QString &path)
{
    return path + QStringLiteral(".tmp-") +
           QString::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 36);
}

} // namespace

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
        m_temp = temporaryNameFor(m_path);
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
    // Owner-only files are never readable by others, not even while being written.
    const mode_t mode = m_access == FileAccess::OwnerOnly ? 0600 : 0666;
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        m_temp = temporaryNameFor(m_path);
        do {
            m_fd = ::open(QFile::encodeName(m_temp).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_temp.clear();
        return fail();
    }
    struct stat old;
    if (m_access == FileAccess::OwnerOnly) {
        if (::fchmod(m_fd, 0600) != 0)
            return fail();
    } else if (::stat(QFile::encodeName(m_path).constData(), &old) == 0 &&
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

bool WriteOwnerOnlyFileChecked(const QString &path, const QByteArray &bytes)
{
    CheckedFileStream file(path, FileAccess::OwnerOnly);
    return file.open() && file.write(bytes.constData(), bytes.size()) && file.commit();
}
