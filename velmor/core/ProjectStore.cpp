#include "ProjectStore.h"

#include "CheckedWriter.h"
#include "FolderFiles.h"
#include "PolishCollation.h"
#include "StoreIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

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
        const QFileInfo cfgInfo(FolderFileReadPath(folder, FolderFile::StandardCfg));
        if (cfgInfo.isSymLink())
            continue;
        if (!cfgInfo.exists()) {
            if (!choices)
                continue;
            ok = SettleFileSet(folder) &&
                 WriteWholeFile(FolderFilePath(folder, FolderFile::StandardCfg), QByteArray()) &&
                 ok; // the empty name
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
    // A save cut short is read as the set it stored last (see WriteFileSet).
    const QString tre = CurrentFilePath(folder, TreeTextFileName);
    if (QFileInfo::exists(tre)) {
        QByteArray text;
        if (!ReadWholeFile(tre, text))
            return false;
        // The node data must hold one value per line before any node is built, so a damaged
        // pair costs what reading it costs.
        const qsizetype lines = CountTreeLines(text);
        const QString lnk = CurrentFilePath(folder, NodeDataFileName);
        QByteArray data;
        if (QFileInfo::exists(lnk)) {
            if (!ReadWholeFile(lnk, data))
                return false;
        }
        // Every node carries an item number of its own, and the counter numbers at most
        // MaxStoredNumber + 1 items: a longer tree is not one of ours, and is not built.
        if (data.size() != lines * 4 || lines > qsizetype(MaxStoredNumber) + 1)
            return false;
        if (!ReadTreeText(text, loadedTree))
            return false;
        text = QByteArray();
        if (!ReadNodeData(data, loadedTree) || !IsSoundProjectTree(loadedTree))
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
        constexpr int size = ProjectRecord::RecordSize;
        const qsizetype count = bytes.size() / size;
        // A folder left by anything else (a save cut short, a copy by hand) is never taken
        // over: the new project takes the first number without one.
        number = qint32(qMin<qsizetype>(count, MaxStoredNumber + 1));
        while (number <= MaxStoredNumber && isTakenPath(ProjectFolderPath(programFolder, number)))
            ++number;
        if (number > MaxStoredNumber)
            return false;
        // A single creation, no parents: it fails when the folder exists already.
        const QString folder = ProjectFolderPath(programFolder, number);
        if (!QDir().mkdir(folder))
            return false;
        // Record index = project number, so the numbers skipped get records of their own: the
        // first keeps what is left of a record cut short (its name cut to the bytes that are
        // there), the others are empty.
        const QByteArray partial = bytes.mid(count * size);
        bytes.truncate(count * size);
        for (qint32 i = qint32(count); i < number; ++i) {
            QByteArray filler(size, '\0');
            if (i == count && !partial.isEmpty()) {
                filler.replace(0, partial.size(), partial);
                filler[0] = char(qMin<int>(quint8(partial[0]), int(partial.size()) - 1));
            }
            bytes.append(filler);
        }
        bytes.append(record.bytes());
        if (!WriteWholeFile(list, bytes)) {
            QDir().rmdir(folder);
            return false;
        }
        n = number;
    } else if (!SaveProjectRecord(programFolder, n, record)) {
        return false;
    }
    // The tree text and the node data are one set: a save cut short at any moment leaves the
    // pair of this save or the pair of the one before.
    const QString folder = ProjectFolderPath(programFolder, number);
    return WriteFileSet(
        folder, {{TreeTextFileName, WriteTreeText(tree)}, {NodeDataFileName, WriteNodeData(tree)}});
}

bool SaveProjectRecord(const QString &programFolder, qint32 n, const ProjectRecord &record)
{
    const QString list = WithTrailingSlash(programFolder) + ProjectListFileName;
    QByteArray current;
    // Only an existing record is rewritten; new records come from SaveProject.
    if (!readRecordAt(list, n, ProjectRecord::RecordSize, current))
        return false;
    if (current == record.bytes())
        return true; // nothing to change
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

bool NextProjectItemNumber(const QString &projectFolder, qint32 &n, const ProjectTree &tree)
{
    const QString folder = WithTrailingSlash(projectFolder);
    const QString path = folder + ItemCounterFileName;
    QByteArray bytes;
    qint32 v = 0;
    if (!readCounter(path, 0, bytes, v) || v < 0)
        return false;

    // Numbers the tree uses, and numbers that already name a folder of this project (a counter
    // that was reset or damaged must not hand out a number twice).
    QSet<qint32> taken;
    tree.forEach([&taken](const ProjectNode &node, int) { taken.insert(node.data.number()); });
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
    } else if (!QDir().mkpath(PositionFolder(projectFolder, n)) ||
               !SyncFolder(WithTrailingSlash(projectFolder))) {
        return false;
    }
    if (bytes.size() < PositionRecord::RecordSize)
        bytes.resize(PositionRecord::RecordSize);
    bytes.replace(0, PositionRecord::RecordSize, record.bytes());
    return WriteWholeFile(path, bytes);
}
