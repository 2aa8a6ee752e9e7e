#include "ProjectStore.h"

#include "CheckedWriter.h"
#include "FolderFiles.h"
#include "PolishCollation.h"
#include "StoreIo.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <vector>

namespace
{

// Project.lnk: a value per node, and there are no more nodes than item numbers.
constexpr qint64 MaxNodeDataSize = qint64(MaxStoredNumber + 1) * 4;
// A file of one record (a workstation's record, a counter) is judged by its kind alone: only
// its record counts, whatever lies behind it.
constexpr qint64 AnyFileSize = std::numeric_limits<qint64>::max();

// Reads a record file; a missing one is empty. False when it cannot be read; *missing tells a
// missing one apart.
bool readRecordFile(const QString &path, QByteArray &bytes, qint64 maxSize, bool *missing = nullptr)
{
    const FileRead read = ReadStoredFile(path, bytes, maxSize);
    if (read == FileRead::Missing)
        bytes.clear();
    if (missing)
        *missing = read == FileRead::Missing;
    return read != FileRead::Refused;
}

// Reads the whole record `index` of a record file, and nothing else of the file.
bool readRecordAt(const QString &path, qint32 index, int size, QByteArray &record, qint64 maxSize)
{
    QByteArray bytes;
    if (index < 0 ||
        ReadStoredRange(path, qint64(index) * size, size, bytes, maxSize) != FileRead::Done ||
        bytes.size() != size)
        return false;
    record = bytes;
    return true;
}

// Puts `record` at index x its size into the bytes of a record file: an existing record is
// replaced (everything else kept); index = the number of whole records appends it, over a
// partial record at the end. False when index lies beyond that, or when the file would outgrow
// maxSize: what is written must read again.
bool placeRecord(QByteArray &bytes, qint32 index, const QByteArray &record, qint64 maxSize)
{
    const qsizetype size = record.size();
    const qsizetype count = bytes.size() / size;
    if (index < 0 || index > count)
        return false;
    if (index == count) {
        bytes.truncate(count * size);
        bytes.append(record);
    } else {
        bytes.replace(index * size, size, record);
    }
    return bytes.size() <= maxSize;
}

// Writes `record` at index x its size of a record file (see placeRecord).
bool writeRecordAt(const QString &path, qint32 index, const QByteArray &record, qint64 maxSize)
{
    QByteArray bytes;
    return readRecordFile(path, bytes, maxSize) && placeRecord(bytes, index, record, maxSize) &&
           WriteWholeFile(path, bytes);
}

// Reads a counter file as far as its Int32 at offset 0, whatever the file's size. A counter
// that holds no number of its range, first to MaxStoredNumber (missing, emptied, cut short by a
// torn write, below or beyond it), is taken as reset: value is `first`, *sound false, and the
// caller passes over every number in use and writes the counter whole again. False only when
// something other than a plain file stands there (nothing is written over it) or the read
// fails.
bool readCounter(const QString &path, qint32 first, qint32 &value, bool *sound = nullptr)
{
    QByteArray bytes; // stays empty when the file is missing
    if (ReadStoredRange(path, 0, 4, bytes, AnyFileSize) == FileRead::Refused)
        return false;
    value = bytes.size() == 4 ? ReadInt32LE(bytes.constData()) : first - 1;
    const bool inRange = value >= first && value <= MaxStoredNumber;
    if (!inRange)
        value = first;
    if (sound)
        *sound = inRange;
    return true;
}

bool writeCounter(const QString &path, qint32 value)
{
    QByteArray bytes(4, '\0');
    WriteInt32LE(bytes.data(), value);
    return WriteWholeFile(path, bytes);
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

// The template numbers of the counter's range that are in use: every entry of a template
// folder's name in the program folder, and every template that a workstation of any project
// names, since a template may be deleted while a workstation still names it. A project or
// workstation that cannot be read is passed over; each workstation costs the read of its record.
class UsedStandardNumbers
{
public:
    explicit UsedStandardNumbers(const QString &programFolder)
    {
        const QDir::Filters all = QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        QDirIterator entries(programFolder, QDir::AllEntries | all);
        while (entries.hasNext()) {
            entries.next();
            const QString name = entries.fileName();
            qint32 number = 0;
            if (IsStandardFolderName(name, &number)) {
                add(number);
                continue;
            }
            if (!IsItemFolderName(name, QStringLiteral("Pr"), QStringLiteral(".prj")) ||
                PathEntryKind(entries.filePath()) != EntryKind::Folder)
                continue;
            const QString project = entries.filePath() + QLatin1Char('/');
            QDirIterator positions(project, QDir::Dirs | all);
            while (positions.hasNext()) {
                positions.next();
                PositionRecord record;
                if (IsItemFolderName(positions.fileName(), QStringLiteral("Po"),
                                     QStringLiteral(".pos"), &number) &&
                    LoadPosition(project, number, record))
                    add(record.standardNumber());
            }
        }
    }

    // The highest number in use, FirstStandardNumber - 1 when none is.
    qint32 highest() const { return top; }
    bool contains(qint32 t) const
    {
        return t >= FirstStandardNumber && t <= MaxStoredNumber && used[t - FirstStandardNumber];
    }

private:
    void add(qint32 t)
    {
        if (t < FirstStandardNumber || t > MaxStoredNumber)
            return; // a number the counter never hands out
        used[t - FirstStandardNumber] = true;
        top = qMax(top, t);
    }

    std::vector<bool> used = std::vector<bool>(MaxStoredNumber - FirstStandardNumber + 1);
    qint32 top = FirstStandardNumber - 1;
};

bool loadStandards(const QString &programFolder, QVector<StandardItem> &items, bool choices)
{
    items.clear();
    if (!QFileInfo(programFolder).isDir())
        return false;
    bool ok = true;
    for (StandardItem item : standardFolders(programFolder)) {
        const QString folder = StandardFolder(programFolder, item.number);
        QString cfg;
        if (!FolderFileReadPath(folder, FolderFile::StandardCfg, cfg)) {
            ok = false; // listed with the empty name
        } else {
            const EntryKind kind = PathEntryKind(cfg);
            if (kind == EntryKind::Link)
                continue;
            if (kind == EntryKind::Missing) {
                if (!choices)
                    continue;
                // An empty file: the empty name. (The folder is no link; see standardFolders.)
                ok =
                    SettleFileSet(folder) &&
                    WriteWholeFile(FolderFilePath(folder, FolderFile::StandardCfg), QByteArray()) &&
                    ok;
            } else {
                ok = LoadStandardName(folder, item.name) && ok;
            }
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
bool readOrCreateRecordFile(const QString &path, QByteArray &bytes, qint64 maxSize)
{
    bool missing = false;
    return readRecordFile(path, bytes, maxSize, &missing) &&
           (!missing || WriteWholeFile(path, QByteArray()));
}

// The employee list and the item counter lie beside the tree files, whose saves leave a list
// of new copies while they settle (WriteFileSet), and they go by that list as the tree files
// do: they are read from the copy it lists, and a writer finishes the save first, so that the
// file it changes is the one that was read and no later save puts a listed copy over it. A
// damaged list stops them as it stops the project.
bool projectFileReadPath(const QString &projectFolder, const QString &name, QString &path)
{
    return StoredFilePath(WithTrailingSlash(projectFolder), name, path);
}

bool projectFileWritePath(const QString &projectFolder, const QString &name, QString &path)
{
    path.clear();
    const QString folder = WithTrailingSlash(projectFolder);
    if (!ItemFoldersLinkFree(folder) || !SettleFileSet(folder))
        return false;
    path = folder + name;
    return true;
}

} // namespace

// --- Projects ---------------------------------------------------------------------------

bool LoadProjectList(const QString &programFolder, QVector<ProjectRecord> &records)
{
    records.clear();
    const QString path = WithTrailingSlash(programFolder) + ProjectListFileName;
    QByteArray bytes;
    if (!readOrCreateRecordFile(path, bytes, MaxProjectListSize))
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
                      ProjectRecord::RecordSize, recordBytes, MaxProjectListSize))
        return false;
    ProjectRecord loaded;
    loaded.setBytes(recordBytes);

    const QString folder = ProjectFolderPath(programFolder, n);
    // A save cut short is read as the set it stored last (see WriteFileSet).
    QString tre;
    QString lnk;
    if (!StoredFilePath(folder, TreeTextFileName, tre) ||
        !StoredFilePath(folder, NodeDataFileName, lnk))
        return false;
    // The node data first: one value per node bounds the tree text to as many lines of the
    // longest kind the program writes, so a damaged pair costs no more than reading that.
    QByteArray data;
    const FileRead dataRead = ReadStoredFile(lnk, data, MaxNodeDataSize);
    const qsizetype lines = dataRead == FileRead::Done ? data.size() / 4 : 0;
    QByteArray text;
    const FileRead textRead = ReadStoredFile(
        tre, text, qMin<qint64>(qint64(lines) * MaxTreeLineLength, MaxStoredFileSize));
    ProjectTree loadedTree;
    if (textRead != FileRead::Missing) {
        if (textRead != FileRead::Done || dataRead == FileRead::Refused)
            return false;
        // Every node carries an item number of its own, which the size limit of the node data
        // already bounds; every line must be one the program could have written.
        if (data.size() != qsizetype(CountTreeLines(text)) * 4)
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
        if (!readRecordFile(list, bytes, MaxProjectListSize))
            return false;
        constexpr int size = ProjectRecord::RecordSize;
        const qsizetype count = bytes.size() / size;
        // A folder left by anything else (a save cut short, a copy by hand) is never taken
        // over: the new project takes the first number without one.
        number = qint32(qMin<qsizetype>(count, MaxStoredNumber + 1));
        while (number <= MaxStoredNumber && IsPathTaken(ProjectFolderPath(programFolder, number)))
            ++number;
        if (number > MaxStoredNumber)
            return false;
        // A single creation, no parents: it fails when the folder exists already. The folder
        // reaches the disk before the list names it, or a power loss could leave a listed
        // project without its folder.
        const QString folder = ProjectFolderPath(programFolder, number);
        if (!QDir().mkdir(folder))
            return false;
        if (!SyncFolder(WithTrailingSlash(programFolder))) {
            QDir().rmdir(folder);
            return false;
        }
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
    return WriteStoredSet(
        folder, {{TreeTextFileName, WriteTreeText(tree)}, {NodeDataFileName, WriteNodeData(tree)}});
}

bool SaveProjectRecord(const QString &programFolder, qint32 n, const ProjectRecord &record)
{
    const QString list = WithTrailingSlash(programFolder) + ProjectListFileName;
    QByteArray current;
    // Only an existing record is rewritten; new records come from SaveProject.
    if (!readRecordAt(list, n, ProjectRecord::RecordSize, current, MaxProjectListSize))
        return false;
    if (current == record.bytes())
        return true; // nothing to change
    return writeRecordAt(list, n, record.bytes(), MaxProjectListSize);
}

// --- Employees --------------------------------------------------------------------------

bool LoadPersons(const QString &projectFolder, QVector<PersonItem> &items)
{
    items.clear();
    QString path;
    QByteArray bytes;
    if (!projectFileReadPath(projectFolder, PersonsFileName, path) ||
        !readOrCreateRecordFile(path, bytes, MaxPersonListSize))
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
    QString path;
    QByteArray bytes;
    if (!projectFileReadPath(projectFolder, PersonsFileName, path) ||
        !readRecordAt(path, index, PersonRecord::RecordSize, bytes, MaxPersonListSize))
        return false;
    record.setBytes(bytes);
    return true;
}

bool AppendPerson(const QString &projectFolder, const PersonRecord &record, qint32 &index)
{
    // The list is read once, and written once with the new record at its end.
    QString path;
    QByteArray bytes;
    if (!projectFileWritePath(projectFolder, PersonsFileName, path) ||
        !readRecordFile(path, bytes, MaxPersonListSize))
        return false;
    const qint32 next = qint32(bytes.size() / PersonRecord::RecordSize);
    if (!placeRecord(bytes, next, record.bytes(), MaxPersonListSize) ||
        !WriteWholeFile(path, bytes))
        return false;
    index = next;
    return true;
}

bool SavePerson(const QString &projectFolder, qint32 index, const PersonRecord &record)
{
    // Only an existing record is rewritten.
    QString path;
    QByteArray current;
    return projectFileWritePath(projectFolder, PersonsFileName, path) &&
           readRecordAt(path, index, PersonRecord::RecordSize, current, MaxPersonListSize) &&
           writeRecordAt(path, index, record.bytes(), MaxPersonListSize);
}

bool MarkPersonDeleted(const QString &projectFolder, qint32 index)
{
    QString path;
    QByteArray bytes;
    if (!projectFileWritePath(projectFolder, PersonsFileName, path) ||
        !readRecordAt(path, index, PersonRecord::RecordSize, bytes, MaxPersonListSize))
        return false;
    PersonRecord record;
    record.setBytes(bytes);
    record.setStatus(PersonRecord::StatusDeleted);
    return writeRecordAt(path, index, record.bytes(), MaxPersonListSize);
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
    qint32 v = 0;
    bool sound = false;
    if (!readCounter(path, FirstStandardNumber, v, &sound))
        return false;
    if (sound) {
        while (v <= MaxStoredNumber && IsPathTaken(StandardFolder(programFolder, v)))
            ++v;
    }
    qint32 next = v + 1;
    if (!sound || v > MaxStoredNumber) {
        // A counter that was reset must not hand out a number in use, above all not that of a
        // deleted template which a workstation still names: its next assessment would be filled
        // from the new template. The next number lies above every number in use.
        const UsedStandardNumbers used(programFolder);
        const auto isFree = [&](qint32 t) {
            return !used.contains(t) && !IsPathTaken(StandardFolder(programFolder, t));
        };
        v = used.highest() + 1;
        while (v <= MaxStoredNumber && !isFree(v))
            ++v;
        next = v + 1;
        if (v > MaxStoredNumber) {
            // The range is used up to its end: the lowest number nothing uses. The counter
            // stays past its range, so that every later template is chosen the same way; a
            // counter inside it would pass over folders but not over what workstations name.
            v = FirstStandardNumber;
            while (v <= MaxStoredNumber && !isFree(v))
                ++v;
            next = MaxStoredNumber + 1;
        }
    }
    if (v > MaxStoredNumber || !writeCounter(path, next))
        return false;
    name = StandardFolderName(v);
    return true;
}

bool MarkStandardUsed(const QString &programFolder, qint32 t)
{
    const QString folder = StandardFolder(programFolder, t);
    if (PathEntryKind(folder) != EntryKind::Folder)
        return false;
    return WriteWholeFile(folder + QLatin1Char('/') + StandardUsedFileName, QByteArray());
}

bool IsStandardUnused(const QString &programFolder, qint32 t)
{
    return !IsPathTaken(StandardFolder(programFolder, t) + QLatin1Char('/') + StandardUsedFileName);
}

// --- Project items and workstations --------------------------------------------------------

bool NextProjectItemNumber(const QString &projectFolder, qint32 &n, const ProjectTree &tree,
                           qint32 workstation)
{
    const QString folder = WithTrailingSlash(projectFolder);
    QString path;
    qint32 v = 0;
    if (!projectFileWritePath(folder, ItemCounterFileName, path) || !readCounter(path, 0, v))
        return false;

    // A counter that was reset or damaged must not hand out a number twice: the next number
    // lies above every number of the tree, and passes over a folder that already bears it. Only
    // the folders the number would name are looked at, never the whole project.
    tree.forEach([&v](const ProjectNode &node, int) {
        if (node.data.number() >= v)
            v = node.data.number() + 1;
    });
    while (v <= MaxStoredNumber &&
           (IsPathTaken(PositionFolder(folder, v)) ||
            (workstation >= 0 && IsPathTaken(EstimateFolder(folder, workstation, v)))))
        ++v;
    if (v > MaxStoredNumber || !writeCounter(path, v + 1))
        return false;
    n = v;
    return true;
}

bool LoadPosition(const QString &projectFolder, qint32 n, PositionRecord &record)
{
    QByteArray bytes;
    if (n < 0 || !readRecordAt(PositionFile(projectFolder, n), 0, PositionRecord::RecordSize, bytes,
                               AnyFileSize))
        return false;
    record.setBytes(bytes);
    return true;
}

bool SavePosition(const QString &projectFolder, qint32 n, const PositionRecord &record)
{
    if (n < 0)
        return false;
    const QString path = PositionFile(projectFolder, n);
    const QString folder = PositionFolder(projectFolder, n);
    // Only what stands there is judged (nothing is written through a link, a FIFO or a
    // folder), none of its bytes: the file becomes the record.
    QByteArray none;
    const FileRead read = ReadStoredRange(path, 0, 0, none, AnyFileSize);
    if (read == FileRead::Refused)
        return false;
    if (read == FileRead::Missing && (!ItemFoldersLinkFree(folder) || !QDir().mkpath(folder) ||
                                      !SyncFolder(WithTrailingSlash(projectFolder))))
        return false;
    return WriteWholeFile(path, record.bytes());
}
