#include "ProjectStore.h"

#include "FolderFiles.h"
#include "PolishCollation.h"
#include "StoreIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// Reads a record file; a missing one is empty.
bool readRecordFile(const QString &path, QByteArray &bytes)
{
    if (!QFileInfo::exists(path)) {
        bytes.clear();
        return true;
    }
    return ReadWholeFile(path, bytes);
}

// Reads the whole record `index` of a record file.
bool readRecordAt(const QString &path, qint32 index, int size, QByteArray &record)
{
    if (index < 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 offset = qint64(index) * size;
    if (file.size() < offset + size || !file.seek(offset))
        return false;
    QByteArray bytes = file.read(size);
    if (bytes.size() != size)
        return false;
    record = bytes;
    return true;
}

// Writes `record` at index x its size: an existing record is replaced in place (everything
// else kept); index = the number of whole records appends it, over a partial record at the end.
bool writeRecordAt(const QString &path, qint32 index, const QByteArray &record)
{
    QByteArray bytes;
    if (index < 0 || !readRecordFile(path, bytes))
        return false;
    const qsizetype size = record.size();
    const qsizetype count = bytes.size() / size;
    if (index > count)
        return false;
    if (index == count) {
        bytes.truncate(count * size);
        bytes.append(record);
    } else {
        bytes.replace(index * size, size, record);
    }
    return WriteWholeFile(path, bytes);
}

// Writes several files so that each is replaced whole, and none is replaced before all of them
// have been written out.
bool writeFilesTogether(const QVector<QPair<QString, QByteArray>> &files)
{
    std::vector<std::unique_ptr<QSaveFile>> out;
    for (const auto &[path, bytes] : files) {
        auto file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size())
            return false;
        out.push_back(std::move(file));
    }
    bool ok = true;
    for (auto &file : out)
        ok = file->commit() && ok;
    return ok;
}

// Reads a counter file: the Int32 at offset 0, `first` when the file is missing or empty.
bool readCounter(const QString &path, qint32 first, QByteArray &bytes, qint32 &value)
{
    if (!readRecordFile(path, bytes))
        return false;
    if (bytes.isEmpty()) {
        bytes = QByteArray(4, '\0');
        value = first;
        return true;
    }
    if (bytes.size() < 4)
        return false;
    value = ReadInt32LE(bytes.constData());
    return true;
}

bool isTakenPath(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The template folders directly in the program folder: real folders of the exact name form.
QVector<StandardItem> standardFolders(const QString &programFolder)
{
    QVector<StandardItem> folders;
    const QFileInfoList entries =
        QDir(programFolder)
            .entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name);
    for (const QFileInfo &entry : entries) {
        qint32 number = 0;
        if (entry.isSymLink() || !IsStandardFolderName(entry.fileName(), &number))
            continue;
        folders.append({number, QString()});
    }
    return folders;
}

bool loadStandards(const QString &programFolder, QVector<StandardItem> &items, bool choices)
{
    items.clear();
    if (!QFileInfo(programFolder).isDir())
        return false;
    bool ok = true;
    for (StandardItem item : standardFolders(programFolder)) {
        const QString folder = StandardFolder(programFolder, item.number);
        const QString cfg = FolderFilePath(folder, FolderFile::StandardCfg);
        const QFileInfo cfgInfo(cfg);
        if (cfgInfo.isSymLink())
            continue;
        if (!cfgInfo.exists()) {
            if (!choices)
                continue;
            ok = WriteWholeFile(cfg, QByteArray()) && ok; // an empty file: the empty name
        } else {
            ok = LoadStandardName(folder, item.name) && ok;
        }
        items.append(item);
    }
    std::stable_sort(items.begin(), items.end(), [](const StandardItem &a, const StandardItem &b) {
        const int order = ComparePolish(a.name, b.name);
        return order != 0 ? order < 0 : a.number < b.number;
    });
    return ok;
}

// The bytes of a record file, which is created empty when it is missing.
bool ReadOrCreateRecordFile(const QString &path, QByteArray &bytes)
{
    if (!QFileInfo::exists(path) && !WriteWholeFile(path, QByteArray()))
        return false;
    return ReadWholeFile(path, bytes);
}

} // namespace

// --- Projects ---------------------------------------------------------------------------

bool LoadProjectList(const QString &programFolder, QVector<ProjectRecord> &records)
{
    records.clear();
    const QString path = WithTrailingSlash(programFolder) + ProjectListFileName;
    QByteArray bytes;
    if (!ReadOrCreateRecordFile(path, bytes))
        return false;
    const qsizetype count = bytes.size() / ProjectRecord::RecordSize;
    records.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        ProjectRecord record;
        record.setBytes(bytes.mid(i * ProjectRecord::RecordSize, ProjectRecord::RecordSize));
        records.append(record);
    }
    return true;
}

bool LoadProject(const QString &programFolder, qint32 n, ProjectRecord &record, ProjectTree &tree)
{
    QByteArray recordBytes;
    if (!readRecordAt(WithTrailingSlash(programFolder) + ProjectListFileName, n,
                      ProjectRecord::RecordSize, recordBytes))
        return false;
    ProjectRecord loaded;
    loaded.setBytes(recordBytes);

    const QString folder = ProjectFolderPath(programFolder, n);
    ProjectTree loadedTree;
    if (QFileInfo::exists(folder + TreeTextFileName)) {
        QByteArray text;
        if (!ReadWholeFile(folder + TreeTextFileName, text) || !ReadTreeText(text, loadedTree))
            return false;
        const QString lnk = folder + NodeDataFileName;
        if (QFileInfo::exists(lnk)) {
            QByteArray data;
            if (!ReadWholeFile(lnk, data) || !ReadNodeData(data, loadedTree))
                return false;
        } else if (!loadedTree.isEmpty()) {
            return false;
        }
        if (!IsSoundProjectTree(loadedTree))
            return false;
    }
    record = loaded;
    tree = std::move(loadedTree);
    return true;
}

bool SaveProject(const QString &programFolder, qint32 &n, const ProjectRecord &record,
                 const ProjectTree &tree)
{
    if (!IsSoundProjectTree(tree))
        return false;
    const QString list = WithTrailingSlash(programFolder) + ProjectListFileName;
    qint32 number = n;
    if (n == -1) {
        QByteArray bytes;
        if (!readRecordFile(list, bytes))
            return false;
        const qsizetype count = bytes.size() / ProjectRecord::RecordSize;
        if (count > MaxStoredNumber)
            return false;
        number = qint32(count);
        // A single creation, no parents: it fails when the folder exists already, so a folder
        // left by anything else is never taken over.
        const QString folder = ProjectFolderPath(programFolder, number);
        if (isTakenPath(folder) || !QDir().mkdir(folder))
            return false;
        if (!writeRecordAt(list, number, record.bytes())) {
            QDir().rmdir(folder);
            return false;
        }
        n = number;
    } else if (!SaveProjectRecord(programFolder, n, record)) {
        return false;
    }
    const QString folder = ProjectFolderPath(programFolder, number);
    return writeFilesTogether({{folder + TreeTextFileName, WriteTreeText(tree)},
                               {folder + NodeDataFileName, WriteNodeData(tree)}});
}

bool SaveProjectRecord(const QString &programFolder, qint32 n, const ProjectRecord &record)
{
    const QString list = WithTrailingSlash(programFolder) + ProjectListFileName;
    QByteArray current;
    // Only an existing record is rewritten; new records come from SaveProject.
    if (!readRecordAt(list, n, ProjectRecord::RecordSize, current))
        return false;
    return writeRecordAt(list, n, record.bytes());
}

// --- Employees --------------------------------------------------------------------------

bool LoadPersons(const QString &projectFolder, QVector<PersonItem> &items)
{
    items.clear();
    const QString path = WithTrailingSlash(projectFolder) + PersonsFileName;
    QByteArray bytes;
    if (!ReadOrCreateRecordFile(path, bytes))
        return false;
    const qsizetype count = bytes.size() / PersonRecord::RecordSize;
    QVector<QPair<QString, PersonItem>> listed;
    for (qsizetype i = 0; i < count; ++i) {
        PersonItem item;
        item.index = qint32(i);
        item.record.setBytes(bytes.mid(i * PersonRecord::RecordSize, PersonRecord::RecordSize));
        if (!item.record.isDeleted())
            listed.append({item.record.listText(), item});
    }
    std::stable_sort(listed.begin(), listed.end(), [](const auto &a, const auto &b) {
        const int order = ComparePolish(a.first, b.first);
        return order != 0 ? order < 0 : a.second.index < b.second.index;
    });
    items.reserve(listed.size());
    for (const auto &entry : listed)
        items.append(entry.second);
    return true;
}

bool LoadPerson(const QString &projectFolder, qint32 index, PersonRecord &record)
{
    QByteArray bytes;
    if (!readRecordAt(WithTrailingSlash(projectFolder) + PersonsFileName, index,
                      PersonRecord::RecordSize, bytes))
        return false;
    record.setBytes(bytes);
    return true;
}

bool AppendPerson(const QString &projectFolder, const PersonRecord &record, qint32 &index)
{
    const QString path = WithTrailingSlash(projectFolder) + PersonsFileName;
    QByteArray bytes;
    if (!readRecordFile(path, bytes))
        return false;
    const qint32 next = qint32(bytes.size() / PersonRecord::RecordSize);
    if (!writeRecordAt(path, next, record.bytes()))
        return false;
    index = next;
    return true;
}

bool SavePerson(const QString &projectFolder, qint32 index, const PersonRecord &record)
{
    PersonRecord current;
    if (!LoadPerson(projectFolder, index, current))
        return false;
    return writeRecordAt(WithTrailingSlash(projectFolder) + PersonsFileName, index, record.bytes());
}

bool MarkPersonDeleted(const QString &projectFolder, qint32 index)
{
    PersonRecord record;
    if (!LoadPerson(projectFolder, index, record))
        return false;
    record.setStatus(PersonRecord::StatusDeleted);
    return writeRecordAt(WithTrailingSlash(projectFolder) + PersonsFileName, index, record.bytes());
}

// --- Templates ----------------------------------------------------------------------------

bool LoadStandardList(const QString &programFolder, QVector<StandardItem> &items)
{
    return loadStandards(programFolder, items, false);
}

bool LoadStandardChoices(const QString &programFolder, QVector<StandardItem> &items)
{
    return loadStandards(programFolder, items, true);
}

bool NextStandardFolderName(const QString &programFolder, QString &name)
{
    name.clear();
    const QString path = WithTrailingSlash(programFolder) + StandardCounterFileName;
    QByteArray bytes;
    qint32 v = 0;
    if (!readCounter(path, FirstStandardNumber, bytes, v) || v < 0)
        return false;
    while (v <= MaxStoredNumber && isTakenPath(StandardFolder(programFolder, v)))
        ++v;
    if (v > MaxStoredNumber)
        return false;
    WriteInt32LE(bytes.data(), v + 1);
    if (!WriteWholeFile(path, bytes))
        return false;
    name = StandardFolderName(v);
    return true;
}

bool MarkStandardUsed(const QString &programFolder, qint32 t)
{
    const QString folder = StandardFolder(programFolder, t);
    if (!QFileInfo(folder).isDir())
        return false;
    return WriteWholeFile(folder + QLatin1Char('/') + StandardUsedFileName, QByteArray());
}

bool IsStandardUnused(const QString &programFolder, qint32 t)
{
    return !isTakenPath(StandardFolder(programFolder, t) + QLatin1Char('/') + StandardUsedFileName);
}

// --- Project items and workstations --------------------------------------------------------

bool NextProjectItemNumber(const QString &projectFolder, qint32 &n)
{
    const QString folder = WithTrailingSlash(projectFolder);
    const QString path = folder + ItemCounterFileName;
    QByteArray bytes;
    qint32 v = 0;
    if (!readCounter(path, 0, bytes, v) || v < 0)
        return false;

    // Numbers that already name a folder of this project.
    QSet<qint32> taken;
    const QFileInfoList positions =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &position : positions) {
        qint32 w = 0;
        if (!IsItemFolderName(position.fileName(), QStringLiteral("Po"), QStringLiteral(".pos"),
                              &w))
            continue;
        taken.insert(w);
        if (position.isSymLink())
            continue;
        const QStringList estimates =
            QDir(position.filePath())
                .entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &estimate : estimates) {
            qint32 e = 0;
            if (IsItemFolderName(estimate, QStringLiteral("Es"), QStringLiteral(".est"), &e))
                taken.insert(e);
        }
    }
    while (v <= MaxStoredNumber && taken.contains(v))
        ++v;
    if (v > MaxStoredNumber)
        return false;
    WriteInt32LE(bytes.data(), v + 1);
    if (!WriteWholeFile(path, bytes))
        return false;
    n = v;
    return true;
}

bool LoadPosition(const QString &projectFolder, qint32 n, PositionRecord &record)
{
    QByteArray bytes;
    if (n < 0 ||
        !readRecordAt(PositionFile(projectFolder, n), 0, PositionRecord::RecordSize, bytes))
        return false;
    record.setBytes(bytes);
    return true;
}

bool SavePosition(const QString &projectFolder, qint32 n, const PositionRecord &record)
{
    if (n < 0)
        return false;
    const QString path = PositionFile(projectFolder, n);
    QByteArray bytes;
    if (QFileInfo::exists(path)) {
        if (!ReadWholeFile(path, bytes))
            return false;
    } else if (!QDir().mkpath(PositionFolder(projectFolder, n))) {
        return false;
    }
    if (bytes.size() < PositionRecord::RecordSize)
        bytes.resize(PositionRecord::RecordSize);
    bytes.replace(0, PositionRecord::RecordSize, record.bytes());
    return WriteWholeFile(path, bytes);
}
