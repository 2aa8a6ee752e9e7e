// Program folders that someone else has tampered with, opened and saved through the store on a
// real file system: links (symbolic and hard) where the store writes new copies, records and
// item folders; FIFOs and endless devices where it expects plain files; damaged lists of a save
// in progress; a tree text of one endless line; record files padded far beyond their record;
// employee lists at and beyond the largest the store takes.
// Each case runs in a child process that is killed when it takes far longer than it should, so
// a hang fails instead of blocking, and that may take little more memory and disk than it holds
// at the start, so a store that reads or writes far more than it needs fails too. Every
// byte outside the program folder stays as it was; the store either opens the case soundly and
// saves it, leaving no link behind, or refuses it with nothing changed.
#include "CheckedWriter.h"
#include "FolderFiles.h"
#include "ProjectStore.h"
#include "StoreIo.h"
#include "StoreSamples.h"
#include "TestFiles.h"

#include <QDirIterator>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using namespace StoreSamples;

// What a case opens and then saves, as the commands do.
enum class Target {
    Project,          // open a project; add a department, save
    ProjectEmployees, // open a project and list its employees; save the tree
    NewProject,       // list the projects; a new project
    Persons,          // list the employees; add one
    Position,         // select a workstation; correct it
    ItemCounter,      // take a number for a new department, then one for the next
    StandardCounter,  // take a number for a new template, then one for the next
    Pages,            // open an assessment in the editor; Ok
    TemplatePages,    // open a template in the editor; use it for a workstation and Ok
    TemplateList,     // list the templates at start
    NewEstimate,      // select a workstation; a new assessment under it
    RemoveEstimate,   // open an assessment; delete it
};

// The planted damage: (the sample store, a folder outside the program folder).
using Plant = std::function<void(const SampleStore &, const QString &)>;

// The writer is not run: the command cannot be reached when the open failed.
constexpr int NotRun = -1;

// What a case may take beyond what the process holds: memory, the size of a file written, and
// the bytes read and written in all.
constexpr rlim_t Headroom = rlim_t(16) << 20;

// A user other than root, who cannot read what has no read permission.
constexpr uid_t Nobody = 65534;

// Opens the target; `employees`, when given, receives the texts of the employee list where the
// target lists it.
bool open(Target target, const SampleStore &s, QStringList *employees = nullptr)
{
    switch (target) {
    case Target::Project: {
        ProjectRecord record;
        ProjectTree tree;
        return LoadProject(s.program, 0, record, tree);
    }
    case Target::ProjectEmployees: {
        ProjectRecord record;
        ProjectTree tree;
        QVector<PersonItem> items;
        if (!LoadProject(s.program, 0, record, tree) || !LoadPersons(s.project, items))
            return false;
        for (const PersonItem &item : items) {
            if (employees)
                employees->append(item.record.listText());
        }
        return true;
    }
    case Target::NewProject: {
        QVector<ProjectRecord> records;
        return LoadProjectList(s.program, records);
    }
    case Target::Persons: {
        QVector<PersonItem> items;
        return LoadPersons(s.project, items);
    }
    case Target::Position:
    case Target::NewEstimate: {
        PositionRecord record;
        return LoadPosition(s.project, 1, record);
    }
    case Target::ItemCounter: {
        qint32 n = 0;
        return NextProjectItemNumber(s.project, n, smallTree());
    }
    case Target::StandardCounter: {
        QString name;
        return NextStandardFolderName(s.program, name);
    }
    case Target::Pages:
    case Target::RemoveEstimate: {
        FolderContent content;
        return LoadFolder(s.estimate, content);
    }
    case Target::TemplatePages: {
        FolderContent content;
        return LoadFolder(s.standard, content);
    }
    case Target::TemplateList: {
        QVector<StandardItem> items;
        return LoadStandardList(s.program, items);
    }
    }
    return false;
}

bool save(Target target, const SampleStore &s)
{
    switch (target) {
    case Target::ProjectEmployees: {
        qint32 number = 0;
        return SaveProject(s.program, number, projectRecord(QStringLiteral("Pierwszy")),
                           smallTree());
    }
    case Target::Project: {
        // The department takes the number the sample's counter holds next.
        ProjectTree tree = smallTree();
        tree.roots.append(node(QStringLiteral("Magazyn"), nkSection, 8));
        qint32 number = 0;
        return SaveProject(s.program, number, projectRecord(QStringLiteral("Pierwszy")), tree);
    }
    case Target::NewProject: {
        qint32 number = -1;
        return SaveProject(s.program, number, projectRecord(QStringLiteral("Trzeci")),
                           ProjectTree());
    }
    case Target::Persons: {
        qint32 index = 0;
        return AppendPerson(s.project, personRecord("Ewa", "Lis"), index);
    }
    case Target::Position: {
        PositionRecord record;
        record.setName(QStringLiteral("Lakiernia"));
        record.setStandardNumber(100000);
        return SavePosition(s.project, 1, record);
    }
    case Target::Pages:
        return SaveFolder(s.estimate, pages("B"), true);
    case Target::TemplatePages:
        return MarkStandardUsed(s.program, 100000) && SaveFolder(s.standard, pages("B"), false);
    case Target::NewEstimate:
        return CreateItemFolder(EstimateFolder(s.project, 1, 8));
    case Target::RemoveEstimate:
        return RemoveItemFolder(s.program, s.estimate);
    case Target::ItemCounter:
    case Target::StandardCounter:
        return open(target, s);
    case Target::TemplateList:
        break;
    }
    return false;
}

void removeEntry(const QString &path)
{
    ::unlink(QFile::encodeName(path).constData());
}

void symlinkTo(const QString &target, const QString &path)
{
    removeEntry(path);
    QVERIFY(QFile::link(target, path));
}

void hardLinkTo(const QString &target, const QString &path)
{
    removeEntry(path);
    QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
}

void fifoAt(const QString &path)
{
    removeEntry(path);
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

// A place in the sample store: a name in one of its folders (no name: the folder itself).
struct Where {
    QString SampleStore::*folder;
    QString name;
    QString in(const SampleStore &s) const { return WithTrailingSlash(s.*folder) + name; }
};

Where inProgram(const QString &name)
{
    return {&SampleStore::program, name};
}
Where inProject(const QString &name = QString())
{
    return {&SampleStore::project, name};
}
Where inEstimate(const QString &name = QString())
{
    return {&SampleStore::estimate, name};
}
Where inStandard(const QString &name = QString())
{
    return {&SampleStore::standard, name};
}

// The file's bytes copied outside, and the file replaced by a link to the copy, or made a
// second name of it.
Plant linkedOut(const Where &file, bool hard = false)
{
    return [file, hard](const SampleStore &s, const QString &outside) {
        const QString path = file.in(s);
        writeFile(outside + "/copy", readFile(path));
        if (hard)
            hardLinkTo(outside + "/copy", path);
        else
            symlinkTo(outside + "/copy", path);
    };
}

// The folder moved outside, and a link to it left in its place.
Plant folderLinkedOut(const Where &folder)
{
    return [folder](const SampleStore &s, const QString &outside) {
        const QString path = QDir::cleanPath(folder.in(s));
        QVERIFY(QDir().rename(path, outside + "/moved"));
        symlinkTo(outside + "/moved", path);
    };
}

Plant fifo(const Where &file)
{
    return [file](const SampleStore &s, const QString &) { fifoAt(file.in(s)); };
}

Plant endless(const Where &file)
{
    return [file](const SampleStore &s, const QString &) {
        symlinkTo(QStringLiteral("/dev/zero"), file.in(s));
    };
}

// A new copy of the file left by a save that never stored its list, as a link to what the user
// keeps outside.
Plant newCopyLinkedOut(const Where &file, bool hard)
{
    return [file, hard](const SampleStore &s, const QString &outside) {
        writeFile(outside + "/victim", "what the user keeps outside");
        if (hard)
            hardLinkTo(outside + "/victim", file.in(s) + ".new");
        else
            symlinkTo(outside + "/victim", file.in(s) + ".new");
    };
}

// The file made `size` bytes long with zeros behind what it holds: a hole in the file, cheap to
// make, costly to read.
Plant padded(const Where &file, qint64 size)
{
    return [file, size](const SampleStore &s, const QString &) {
        QVERIFY(QFile::resize(file.in(s), size));
    };
}

// A list of a set being stored, written over the folder's own, beside new copies of `copies`.
Plant pendingList(const Where &folder, const QByteArray &list, const QStringList &copies)
{
    return [folder, list, copies](const SampleStore &s, const QString &) {
        const QString path = folder.in(s);
        for (const QString &name : copies)
            writeFile(path + name + ".new", readFile(path + name));
        writeFile(path + PendingSetFileName, list);
    };
}

// A list of a set being stored that names the employee file, beside its new copy, which lists
// one employee more than the file itself.
Plant employeesListed()
{
    return [](const SampleStore &s, const QString &) {
        const QString path = inProject(PersonsFileName).in(s);
        writeFile(path + ".new", readFile(path) + personRecord("Ewa", "Lis").bytes());
        writeFile(inProject(PendingSetFileName).in(s), "Project.per\r\n");
    };
}

// The bytes the process has read and written through the system so far; -1 when it cannot
// tell.
qint64 bytesMoved()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    qint64 moved = 0;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:") || line.startsWith("wchar:"))
            moved += line.mid(6).trimmed().toLongLong();
    }
    return moved;
}

// The address space the process holds.
rlim_t addressSpaceInUse()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return rlim_t(statm.readAll().split(' ').value(0).toULongLong()) *
           rlim_t(::sysconf(_SC_PAGESIZE));
}

// The entries of the folder that are not a plain file with one name or a real folder.
QStringList linksAndSpecials(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        struct stat st;
        if (::lstat(QFile::encodeName(it.filePath()).constData(), &st) != 0 ||
            !(S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink == 1)))
            found << it.filePath();
    }
    return found;
}

// Gives the folder to the ordinary user, and becomes that user: false when not possible.
bool becomeOrdinaryUser(const QString &folder)
{
    if (::geteuid() != 0)
        return true;
    bool ok = ::lchown(QFile::encodeName(folder).constData(), Nobody, Nobody) == 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = ::lchown(QFile::encodeName(it.next()).constData(), Nobody, Nobody) == 0 && ok;
    return ok && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0;
}

// Gives the owner back access to every real folder below `folder`, so that it can be removed.
void restoreAccess(const QString &folder)
{
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries)
        restoreAccess(entry.filePath());
}

// The child's report: what opening gave, whether the save ran and what it gave, whether the
// folder opened again after it, and whether it all read and wrote no more than Headroom.
enum Report { Opened = 1, SaveRan = 2, Saved = 4, Reopened = 8, MovedLittle = 16, NoUser = 64 };

} // namespace

Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(Plant)

class TestStoreHostile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> temp;
    SampleStore store;
    QString outside;

private slots:
    void init()
    {
        temp = std::make_unique<QTemporaryDir>();
        QVERIFY(temp->isValid());
        QVERIFY(makeStore(temp->path() + QStringLiteral("/program/"), store));
        outside = temp->path() + QStringLiteral("/outside");
        QVERIFY(QDir().mkpath(outside));
        writeFile(outside + "/keep", "untouched");
    }

    void hostileFolders_data()
    {
        QTest::addColumn<Plant>("plant");
        QTest::addColumn<Target>("target");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("saves"); // 1, 0 or NotRun
        QTest::addColumn<bool>("asUser");

        const auto row = [](const char *name, Plant plant, Target target, bool opens, int saves,
                            bool asUser = false) {
            QTest::newRow(name) << plant << target << opens << saves << asUser;
        };
        using T = Target;
        const Where workstationFolder = inProject(QStringLiteral("Po000001.pos"));
        const Where workstationRecord = inProject(QStringLiteral("Po000001.pos/Po000001.pos"));

        // Leftover new copies of a save that never stored its list: removed, never written
        // through; only a folder of that name cannot go, and the save fails.
        row("new tree text linked out", newCopyLinkedOut(inProject(TreeTextFileName), false),
            T::Project, true, 1);
        row("new node data hard-linked out", newCopyLinkedOut(inProject(NodeDataFileName), true),
            T::Project, true, 1);
        row("new tree text a FIFO", fifo(inProject(TreeTextFileName + ".new")), T::Project, true,
            1);
        row(
            "new tree text a folder",
            [](const SampleStore &s, const QString &) {
                QVERIFY(QDir().mkpath(inProject(TreeTextFileName + ".new").in(s)));
            },
            T::Project, true, 0);
        row("new page linked out",
            newCopyLinkedOut(inEstimate(FolderFileName(FolderFile::StandardMen)), false), T::Pages,
            true, 1);

        // The project's own files.
        row("tree text a FIFO", fifo(inProject(TreeTextFileName)), T::Project, false, NotRun);
        row("node data a FIFO", fifo(inProject(NodeDataFileName)), T::Project, false, NotRun);
        row("tree text endless", endless(inProject(TreeTextFileName)), T::Project, false, NotRun);
        row("tree text linked out", linkedOut(inProject(TreeTextFileName)), T::Project, false,
            NotRun);
        row("project list a FIFO", fifo(inProgram(ProjectListFileName)), T::Project, false, NotRun);
        row("project list linked out", linkedOut(inProgram(ProjectListFileName)), T::Project, false,
            NotRun);
        row("project list hard-linked out", linkedOut(inProgram(ProjectListFileName), true),
            T::NewProject, true, 1);
        row("project folder linked out", folderLinkedOut(inProject()), T::Project, false, NotRun);
        row(
            "100 MB name",
            [](const SampleStore &s, const QString &) {
                writeFile(inProject(TreeTextFileName).in(s),
                          QByteArray(100 * 1024 * 1024, 'A') + "\r\n");
                writeFile(inProject(NodeDataFileName).in(s), QByteArray("\x00\x00\x00\x10", 4));
            },
            T::Project, false, NotRun);

        // The list of a save in progress: read whole or not at all, and never applied in part.
        const QByteArray both("Project.tre\r\nProject.lnk\r\n");
        row("list a FIFO", fifo(inProject(PendingSetFileName)), T::Project, false, NotRun);
        row("list endless", endless(inProject(PendingSetFileName)), T::Project, false, NotRun);
        row("list over its size",
            pendingList(inProject(), QByteArray("Project.tre\r\n").repeated(400), {"Project.tre"}),
            T::Project, false, NotRun);
        row(
            "list a folder",
            [](const SampleStore &s, const QString &) {
                QVERIFY(QDir().mkpath(inProject(PendingSetFileName).in(s)));
            },
            T::Project, false, NotRun);
        row(
            "list unreadable",
            [both](const SampleStore &s, const QString &o) {
                pendingList(inProject(), both, {"Project.tre", "Project.lnk"})(s, o);
                QVERIFY(QFile::setPermissions(inProject(PendingSetFileName).in(s),
                                              QFileDevice::Permissions()));
            },
            T::Project, false, NotRun, true);
        row("list naming a missing new copy", pendingList(inProject(), both, {"Project.lnk"}),
            T::Project, false, NotRun);
        row("list cut inside a name",
            pendingList(inProject(), "Project.tre\r\nProject.l", {"Project.tre", "Project.lnk"}),
            T::Project, false, NotRun);
        row("list naming the employee file", employeesListed(), T::ProjectEmployees, true, 1);
        row("list naming the employee file without its new copy",
            pendingList(inProject(), "Project.per\r\n", {}), T::ProjectEmployees, false, NotRun);
        row(
            "list naming a linked new copy",
            [both](const SampleStore &s, const QString &o) {
                pendingList(inProject(), both, {"Project.tre"})(s, o);
                writeFile(o + "/copy", readFile(inProject(NodeDataFileName).in(s)));
                symlinkTo(o + "/copy", inProject(NodeDataFileName + ".new").in(s));
            },
            T::Project, false, NotRun);

        // Records: a record that cannot be read falls back, and is never written through.
        row("employee list a FIFO", fifo(inProject(PersonsFileName)), T::Persons, false, 0);
        row("employee list linked out", linkedOut(inProject(PersonsFileName)), T::Persons, false,
            0);
        row("employee list hard-linked out", linkedOut(inProject(PersonsFileName), true),
            T::Persons, true, 1);
        row("workstation record a FIFO", fifo(workstationRecord), T::Position, false, 0);
        row("workstation record linked out", linkedOut(workstationRecord), T::Position, false, 0);
        row("workstation record hard-linked out", linkedOut(workstationRecord, true), T::Position,
            true, 1);
        // Read only as far as their record, written back as it.
        row("workstation record padded to 250 MB", padded(workstationRecord, 250 << 20),
            T::Position, true, 1);
        row("workstation record padded to 1 GB", padded(workstationRecord, qint64(1) << 30),
            T::Position, true, 1);
        row("project list padded to 60 MB", padded(inProgram(ProjectListFileName), 60 << 20),
            T::Project, true, 1);
        row("item counter a FIFO", fifo(inProject(ItemCounterFileName)), T::ItemCounter, false,
            NotRun);
        row("item counter padded to 250 MB", padded(inProject(ItemCounterFileName), 250 << 20),
            T::ItemCounter, true, 1);
        row("item counter padded to 1 GB", padded(inProject(ItemCounterFileName), qint64(1) << 30),
            T::ItemCounter, true, 1);
        row("item counter endless", endless(inProject(ItemCounterFileName)), T::ItemCounter, false,
            NotRun);
        row("template counter a FIFO", fifo(inProgram(StandardCounterFileName)), T::StandardCounter,
            false, NotRun);
        row("template counter padded to 1 GB",
            padded(inProgram(StandardCounterFileName), qint64(1) << 30), T::StandardCounter, true,
            1);

        // Item folders: nothing is read, written, made or removed through a linked one.
        row("workstation folder linked out", folderLinkedOut(workstationFolder), T::Position, false,
            0);
        row("new assessment in a linked workstation folder", folderLinkedOut(workstationFolder),
            T::NewEstimate, false, 0);
        row("assessment removed through a linked workstation folder",
            folderLinkedOut(workstationFolder), T::RemoveEstimate, false, 0);
        row("assessment folder linked out", folderLinkedOut(inEstimate()), T::Pages, false, 0);
        row("template folder linked out", folderLinkedOut(inStandard()), T::TemplatePages, false,
            0);

        // The editor's pages: a page that cannot be read opens empty and is saved anew; a
        // folder whose save in progress cannot be judged is neither read nor written.
        row("page a FIFO", fifo(inEstimate(FolderFileName(FolderFile::StandardReq))), T::Pages,
            false, 1);
        row("sheet endless", endless(inEstimate(FolderFileName(FolderFile::StandardCha))), T::Pages,
            false, 1);
        row("template name a FIFO", fifo(inStandard(FolderFileName(FolderFile::StandardCfg))),
            T::TemplatePages, false, 1);
        row("template name a FIFO, at start",
            fifo(inStandard(FolderFileName(FolderFile::StandardCfg))), T::TemplateList, false,
            NotRun);
        row("page list a FIFO", fifo(inEstimate(PendingSetFileName)), T::Pages, false, 0);
        row("page list naming a missing new copy",
            pendingList(inEstimate(), "Standard.cfg\r\nStandard.req\r\n", {"Standard.cfg"}),
            T::Pages, false, 0);
    }
    void hostileFolders()
    {
        QFETCH(Plant, plant);
        QFETCH(Target, target);
        QFETCH(bool, opens);
        QFETCH(int, saves);
        QFETCH(bool, asUser);
        plant(store, outside);
        if (QTest::currentTestFailed())
            return;
        const auto outsideBefore = snapshot(outside);
        // Only a case that must not save is compared with what was there before.
        const auto before = saves == 1 ? QMap<QString, QByteArray>() : snapshot(store.program);

        const SampleStore s = store;
        const QString root = temp->path();
        const int report = runInChild(
            [&] {
                // A store that reads or writes far more than the case needs fails here: the
                // cases need a few kilobytes, their damage is tens or hundreds of megabytes.
                const rlim_t room = addressSpaceInUse() + Headroom;
                const rlimit memory{room, room};
                setrlimit(RLIMIT_AS, &memory);
                if (asUser && !becomeOrdinaryUser(root))
                    return int(NoUser);
                const qint64 movedBefore = bytesMoved();
                // What the user saw of the employees stays after the save.
                QStringList shown;
                int r = open(target, s, &shown) ? Opened : 0;
                if (saves != NotRun) {
                    r |= SaveRan;
                    if (save(target, s)) {
                        r |= Saved;
                        QStringList again;
                        if (open(target, s, &again) && again == shown)
                            r |= Reopened;
                    }
                }
                const qint64 moved = bytesMoved();
                if (movedBefore < 0 || moved < 0 || moved - movedBefore < qint64(Headroom))
                    r |= MovedLittle;
                return r;
            },
            Headroom, 20000);
        QVERIFY2(report != TimedOut, "the store hung");
        if (report == NoUser)
            QSKIP("cannot run as an ordinary user here");
        QVERIFY2(report < 100, qPrintable(QStringLiteral("the store crashed: %1").arg(report)));

        QCOMPARE(bool(report & Opened), opens);
        QVERIFY2(report & MovedLittle, "the store read or wrote far more than the case needs");
        QCOMPARE(snapshot(outside), outsideBefore);
        if (saves == NotRun) {
            QVERIFY(!(report & SaveRan));
        } else {
            QCOMPARE(bool(report & Saved), saves == 1);
        }
        if (report & Saved) {
            QVERIFY2(report & Reopened, "the store does not open again as it opened before");
            QCOMPARE(linksAndSpecials(store.program), QStringList());
        } else {
            QCOMPARE(snapshot(store.program), before);
        }
    }

    // A template counter that has to be reset reads the workstation records of every project, so
    // that no template a workstation names is handed out again. A project folder, workstation
    // folder or record that is not what the store writes is passed over: none stalls the reset,
    // makes it read far more than the records, or is written; only the counter changes.
    void resetCounterPassesHostileWorkstations_data()
    {
        QTest::addColumn<Plant>("plant");
        QTest::addColumn<qint32>("number"); // the number handed out
        QTest::addColumn<bool>("asUser");
        // Workstation 1 of project 0 names template 100500, workstation 1 of project 1 names
        // 100300; both templates are gone, the folder of template 100000 is there.
        const Where workstationFolder = inProject(QStringLiteral("Po000001.pos"));
        const Where workstationRecord = inProject(QStringLiteral("Po000001.pos/Po000001.pos"));
        const auto row = [](const char *name, Plant plant, qint32 number, bool asUser = false) {
            QTest::newRow(name) << plant << number << asUser;
        };
        const Plant nothing = [](const SampleStore &, const QString &) {};
        const auto entryAt = [](const QString &name, bool asFifo) -> Plant {
            return [name, asFifo](const SampleStore &s, const QString &) {
                if (asFifo)
                    fifoAt(s.program + name);
                else
                    writeFile(s.program + name, "x");
            };
        };
        const auto unreadable = [](const Where &where) -> Plant {
            return [where](const SampleStore &s, const QString &) {
                QVERIFY(QFile::setPermissions(where.in(s), QFileDevice::Permissions()));
            };
        };

        row("sound", nothing, 100501);
        row("record padded to 64 MB", padded(workstationRecord, 64 << 20), 100501);
        row("record cut short", padded(workstationRecord, PositionRecord::RecordSize - 1), 100301);
        row("record a FIFO", fifo(workstationRecord), 100301);
        row("record endless", endless(workstationRecord), 100301);
        row("record linked out", linkedOut(workstationRecord), 100301);
        row("record unreadable", unreadable(workstationRecord), 100301, true);
        row("workstation folder linked out", folderLinkedOut(workstationFolder), 100301);
        row("workstation folder unreadable", unreadable(workstationFolder), 100301, true);
        row("project folder linked out", folderLinkedOut(inProject()), 100301);
        row("project folder unreadable", unreadable(inProject()), 100301, true);
        row("a file named as a project folder", entryAt(QStringLiteral("Pr000009.prj"), false),
            100501);
        row("a FIFO named as a project folder", entryAt(QStringLiteral("Pr000009.prj"), true),
            100501);
    }
    void resetCounterPassesHostileWorkstations()
    {
        QFETCH(Plant, plant);
        QFETCH(qint32, number);
        QFETCH(bool, asUser);
        PositionRecord position;
        QVERIFY(LoadPosition(store.project, 1, position));
        position.setStandardNumber(100500);
        QVERIFY(SavePosition(store.project, 1, position));
        position.setStandardNumber(100300);
        QVERIFY(SavePosition(ProjectFolderPath(store.program, 1), 1, position));
        const QString counter = store.program + StandardCounterFileName;
        QVERIFY(QFile::remove(counter));
        plant(store, outside);
        if (QTest::currentTestFailed())
            return;
        const auto outsideBefore = snapshot(outside);
        const auto before = snapshot(store.program);

        enum { Taken = 1 };
        const QString program = store.program;
        const QString root = temp->path();
        const int report = runInChild(
            [&] {
                const rlim_t room = addressSpaceInUse() + Headroom;
                const rlimit memory{room, room};
                setrlimit(RLIMIT_AS, &memory);
                if (asUser && !becomeOrdinaryUser(root))
                    return int(NoUser);
                const qint64 movedBefore = bytesMoved();
                QString name;
                int r = NextStandardFolderName(program, name) && name == StandardFolderName(number)
                            ? Taken
                            : 0;
                const qint64 moved = bytesMoved();
                if (movedBefore < 0 || moved < 0 || moved - movedBefore < qint64(Headroom))
                    r |= MovedLittle;
                return r;
            },
            Headroom, 20000);
        QVERIFY2(report != TimedOut, "the reset hung");
        if (report == NoUser)
            QSKIP("cannot run as an ordinary user here");
        QVERIFY2(report < 100, qPrintable(QStringLiteral("the reset crashed: %1").arg(report)));
        QVERIFY(report & Taken);
        QVERIFY2(report & MovedLittle, "the reset read far more than the records");

        QByteArray next(4, '\0');
        WriteInt32LE(next.data(), number + 1);
        QCOMPARE(readFile(counter), next);
        auto after = snapshot(store.program);
        restoreAccess(store.program);
        QVERIFY(after.remove(QDir::cleanPath(counter)) == 1);
        QCOMPARE(after, before);
        QCOMPARE(snapshot(outside), outsideBefore);
    }

    // The employee file holds a list far beyond any employer's and is refused as damaged past
    // that, before any of it is read. An addition reads the list once and writes it once.
    void employeeListSizes_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("adds");
        constexpr qint64 record = PersonRecord::RecordSize;
        QTest::newRow("one place left") << MaxPersonListSize - record << true << true;
        QTest::newRow("full") << MaxPersonListSize << true << false;
        QTest::newRow("a byte beyond") << MaxPersonListSize + 1 << false << false;
        QTest::newRow("250 MB") << (qint64(250) << 20) << false << false;
    }
    void employeeListSizes()
    {
        QFETCH(qint64, size);
        QFETCH(bool, loads);
        QFETCH(bool, adds);
        // Zeros: as many employees with empty names, each listed.
        const QString path = store.project + PersonsFileName;
        QVERIFY(QFile::resize(path, size));
        const QStringList entries = QDir(store.project).entryList(QDir::AllEntries | QDir::Hidden);

        enum { Loaded = 1, Added = 2, Reread = 4, MovedOnce = 8, Untouched = 16 };
        const QString project = store.project;
        const int report = runInChild(
            [&] {
                const qint64 count = size / PersonRecord::RecordSize;
                int r = 0;
                QVector<PersonItem> items;
                const qint64 atStart = bytesMoved();
                if (LoadPersons(project, items) && items.size() == count)
                    r |= Loaded;
                items = QVector<PersonItem>();
                const qint64 beforeAdd = bytesMoved();
                qint32 index = -1;
                const PersonRecord added = personRecord("Ewa", "Lis");
                if (AppendPerson(project, added, index) && index == count)
                    r |= Added;
                const qint64 afterAdd = bytesMoved();
                // Read once, written once: about twice the list moved, never three times.
                if (afterAdd - beforeAdd < 2 * size + size / 2)
                    r |= MovedOnce;
                if (afterAdd - atStart < qint64(Headroom))
                    r |= Untouched;
                PersonRecord back;
                if (LoadPerson(project, index, back) && back == added)
                    r |= Reread;
                return r;
            },
            -1, 60000);
        QVERIFY2(report != TimedOut, "the store hung");
        QVERIFY2(report < 100, qPrintable(QStringLiteral("the store crashed: %1").arg(report)));
        QCOMPARE(bool(report & Loaded), loads);
        QCOMPARE(bool(report & Added), adds);
        if (adds) {
            QVERIFY(report & Reread);
            QVERIFY2(report & MovedOnce,
                     "adding an employee read or wrote the list more than once");
            QCOMPARE(QFileInfo(path).size(), size + PersonRecord::RecordSize);
        } else {
            QCOMPARE(QFileInfo(path).size(), size);
            if (!loads)
                QVERIFY2(report & Untouched, "a list beyond its size was read");
        }
        QCOMPARE(QDir(store.project).entryList(QDir::AllEntries | QDir::Hidden), entries);
    }
};

QTEST_GUILESS_MAIN(TestStoreHostile)
#include "tst_store_hostile.moc"
