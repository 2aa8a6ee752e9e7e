/*
 * Puts a folder check in front of each read, write and path lookup: when ItemFoldersLinkFree fails
 * for the folder, the file helper is not called, reads return FileRead::Refused and the others
 * false. For a single file, the folder is the path's directory part.
 */
#include "StoreIo.h"

#include "StoreNames.h"

#include <QFileInfo>

namespace
{

QString folderOf(const QString &path)
{
    // QFileInfo::path() gives the part before the last separator, "." for a bare file name.
    return QFileInfo(path).path();
}

} // namespace

FileRead ReadStoredFile(const QString &path, QByteArray &bytes, qint64 maxSize)
{
    if (!ItemFoldersLinkFree(folderOf(path)))
        return FileRead::Refused;
    return ReadFileChecked(path, maxSize, bytes);
}

FileRead ReadStoredRange(const QString &path, qint64 offset, qint64 size, QByteArray &bytes,
                         qint64 maxSize)
{
    if (!ItemFoldersLinkFree(folderOf(path)))
        return FileRead::Refused;
    return ReadFileRange(path, offset, size, maxSize, bytes);
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    return ItemFoldersLinkFree(folderOf(path)) && WriteFileChecked(path, bytes);
}

bool StoredFilePath(const QString &folder, const QString &name, QString &path)
{
    // Cleared first, so a refused folder leaves the path empty.
    path.clear();
    return ItemFoldersLinkFree(folder) && CurrentFilePath(folder, name, path);
}

bool WriteStoredSet(const QString &folder, const QVector<NamedBytes> &files)
{
    return ItemFoldersLinkFree(folder) && WriteFileSet(folder, files);
}
