/*
 * Builds the six-digit numbered names and paths of template, project, workstation and assessment
 * folders, recognises those names, and creates or removes item folders on disk. Every path builder
 * goes through PaddedNumber, and WithTrailingSlash makes a parent folder given with or without its
 * '/' yield the same path. CreateItemFolder checks the chain above the new folder with
 * ItemFoldersLinkFree before making anything, while RemoveItemFolder checks the exact shape of its
 * path and walks it step by step before deleting.
 */
#include "StoreNames.h"

#include "CheckedWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

QString PaddedNumber(qint64 n)
{
    // For example 42 gives "000042", while 1234567 stays "1234567".
    return QString::number(n).rightJustified(6, QLatin1Char('0'));
}

QString StandardFolderName(qint64 t)
{
    return QStringLiteral("St") + PaddedNumber(t) + QStringLiteral(".std");
}

QString StandardFolder(const QString &programFolder, qint64 t)
{
    return WithTrailingSlash(programFolder) + StandardFolderName(t);
}

QString ProjectFolderPath(const QString &programFolder, qint64 n)
{
    return WithTrailingSlash(programFolder) + QStringLiteral("Pr") + PaddedNumber(n) +
           QStringLiteral(".prj/");
}

QString PositionFolder(const QString &projectFolder, qint64 w)
{
    return WithTrailingSlash(projectFolder) + QStringLiteral("Po") + PaddedNumber(w) +
           QStringLiteral(".pos/");
}

QString PositionFile(const QString &projectFolder, qint64 w)
{
    return PositionFolder(projectFolder, w) + QStringLiteral("Po") + PaddedNumber(w) +
           QStringLiteral(".pos");
}

QString EstimateFolder(const QString &projectFolder, qint64 w, qint64 e)
{
    return PositionFolder(projectFolder, w) + QStringLiteral("Es") + PaddedNumber(e) +
           QStringLiteral(".est");
}

bool IsItemFolderName(const QString &name, const QString &prefix, const QString &extension,
                      qint32 *number)
{
    // The length test puts the six digits exactly between prefix and extension, so "Pr000042.prj"
    // passes and "Pr42.prj" or "Pr0000042.prj" fails; prefix and extension are compared
    // case-sensitively.
    if (name.size() != prefix.size() + 6 + extension.size() || !name.startsWith(prefix) ||
        !name.endsWith(extension))
        return false;
    qint32 value = 0;
    for (int i = 0; i < 6; ++i) {
        const char16_t c = name.at(prefix.size() + i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        // Six digits make at most 999999, so the value cannot overflow qint32.
        value = value * 10 + (c - u'0');
    }
    if (number)
        *number = value;
    return true;
}

bool IsAnyItemFolderName(const QString &name)
{
    return IsStandardFolderName(name) ||
           IsItemFolderName(name, QStringLiteral("Pr"), QStringLiteral(".prj")) ||
           IsItemFolderName(name, QStringLiteral("Po"), QStringLiteral(".pos")) ||
           IsItemFolderName(name, QStringLiteral("Es"), QStringLiteral(".est"));
}

QString WithTrailingSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

bool IsPathTaken(const QString &path)
{
    // A folder path's trailing slash would follow a link, and a link to nothing would not count.
    return PathEntryKind(QDir::cleanPath(path)) != EntryKind::Missing;
}

bool ItemFoldersLinkFree(const QString &folder)
{
    QString path = QDir::cleanPath(folder);
    // Walks up one step at a time while the last step is named as an item folder; for
    // "/p/Pr000001.prj/Po000002.pos" it checks the Po folder, then the Pr folder, and stops with
    // true at "p".
    while (true) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (!IsAnyItemFolderName(path.mid(slash + 1)))
            return true;
        const EntryKind kind = PathEntryKind(path);
        // A folder not yet created passes; an entry of any other kind fails the whole path.
        if (kind != EntryKind::Folder && kind != EntryKind::Missing)
            return false;
        if (slash <= 0)
            return true;
        path.truncate(slash);
    }
}

bool CreateItemFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString path = QDir::cleanPath(folder);
    const QString parent = QFileInfo(path).path();
    // The path must be free so that an existing folder is never taken over; only the parent's
    // chain is checked, because the new folder does not exist yet.
    if (IsPathTaken(path) || !ItemFoldersLinkFree(parent))
        return false;
    // The new entry reaches the disk before anything that names the folder is stored.
    return QDir().mkpath(path) && SyncFolder(parent);
}

namespace
{

// Removes the contents of a real folder, then the folder. Links are removed as links, and
// read-only files are made writable first (they would block the removal on Windows).
bool removeTree(const QString &path)
{
    bool ok = true;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString entryPath = it.filePath();
        // Only real folders are entered; a link to a folder goes to QFile::remove and is removed
        // as a link.
        if (entry.isDir() && !entry.isSymLink()) {
            ok = removeTree(entryPath) && ok;
        } else if (!QFile::remove(entryPath)) {
            // A failed removal is retried once after adding the owner's write permission.
            QFile::setPermissions(entryPath, entry.permissions() | QFileDevice::WriteOwner);
            ok = QFile::remove(entryPath) && ok;
        }
    }
    // rmdir fails while any entry is left, so a failed removal inside also shows in the result
    // here.
    return QDir().rmdir(path) && ok;
}

} // namespace

bool RemoveItemFolder(const QString &programFolder, const QString &folder)
{
    if (programFolder.isEmpty() || folder.isEmpty() || !QDir::isAbsolutePath(programFolder) ||
        !QDir::isAbsolutePath(folder))
        return false;
    const QString base = QDir::cleanPath(programFolder);
    const QString path = QDir::cleanPath(folder);
    // Comparing with base plus '/' keeps "/prog2/…" from matching a program folder "/prog" and
    // refuses the program folder itself.
    if (base.isEmpty() || !path.startsWith(base + QLatin1Char('/')))
        return false;
    const QStringList parts = path.mid(base.size() + 1).split(QLatin1Char('/'));
    bool expected = false;
    // One step is a template folder; three steps are project, workstation and assessment folder,
    // as in "Pr000001.prj/Po000002.pos/Es000003.est".
    if (parts.size() == 1) {
        expected = IsStandardFolderName(parts[0]);
    } else if (parts.size() == 3) {
        expected = IsItemFolderName(parts[0], QStringLiteral("Pr"), QStringLiteral(".prj")) &&
                   IsItemFolderName(parts[1], QStringLiteral("Po"), QStringLiteral(".pos")) &&
                   IsItemFolderName(parts[2], QStringLiteral("Es"), QStringLiteral(".est"));
    }
    if (!expected)
        return false;

    // Every step below the program folder must be a real folder, not a link to elsewhere.
    QString step = base;
    for (const QString &part : parts) {
        step += QLatin1Char('/') + part;
        const QFileInfo info(step);
        // The link test comes before exists(), so a link to nothing is refused rather than taken
        // as missing.
        if (info.isSymLink())
            return false;
        if (!info.exists())
            return true; // nothing left to remove
        if (!info.isDir())
            return false;
    }
    return removeTree(path);
}
