// Loading and saving a large project through the store, beside plain reading and writing of
// the same files, in the same run.
#include "ProjectStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace
{

constexpr int Departments = 400; // each with 4 workstations of 5 assessments: 10,000 nodes
constexpr int Persons = 2000;

struct Fixture {
    QTemporaryDir temp;
    QString program;
    QString project;
    ProjectRecord record;
    ProjectTree tree;

    Fixture()
    {
        program = temp.path() + QStringLiteral("/");
        qint32 item = 0;
        for (int d = 0; d < Departments; ++d) {
            ProjectNode department{QStringLiteral("Dział produkcji nr %1").arg(d),
                                   TreeNodeData::make(nkSection, item++),
                                   {}};
            for (int w = 0; w < 4; ++w) {
                ProjectNode position{QStringLiteral("Stanowisko ślusarza %1").arg(w),
                                     TreeNodeData::make(nkPosition, item++),
                                     {}};
                for (int e = 0; e < 5; ++e)
                    position.children.append(
                        {QStringLiteral("Ocena ryzyka z dnia 05-03-2004 następna ocena "
                                        "05-03-2006"),
                         TreeNodeData::make(nkEstimate, item++),
                         {}});
                department.children.append(position);
            }
            tree.roots.append(department);
        }
        record.setName(QStringLiteral("Zakład Łódź"));
        qint32 n = -1;
        if (!SaveProject(program, n, record, tree))
            qFatal("cannot write the benchmark project");
        project = ProjectFolderPath(program, n);
        for (int p = 0; p < Persons; ++p) {
            PersonRecord person;
            person.setFirstName(QStringLiteral("Łucja%1").arg(p % 97));
            person.setFamilyName(QStringLiteral("Żółkiewska%1").arg((p * 7919) % Persons));
            qint32 index = 0;
            if (!AppendPerson(project, person, index))
                qFatal("cannot write the benchmark employees");
        }
    }

    QStringList files() const
    {
        return {program + ProjectListFileName, project + TreeTextFileName,
                project + NodeDataFileName, project + PersonsFileName};
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_StoreLoadProject(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        ProjectRecord record;
        ProjectTree tree;
        QVector<PersonItem> persons;
        if (!LoadProject(f.program, 0, record, tree) || !LoadPersons(f.project, persons))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(tree);
        benchmark::DoNotOptimize(persons);
    }
}

void BM_PlainReadProject(benchmark::State &state)
{
    Fixture &f = fixture();
    const QStringList files = f.files();
    for (auto _ : state) {
        for (const QString &path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                state.SkipWithError("read failed");
            QByteArray bytes = file.readAll();
            benchmark::DoNotOptimize(bytes);
        }
    }
}

// Saves project 0 of the program folder again and again.
void saveProjectAgain(benchmark::State &state, const QString &program, const ProjectRecord &record,
                      const ProjectTree &tree)
{
    for (auto _ : state) {
        qint32 n = 0;
        if (!SaveProject(program, n, record, tree))
            state.SkipWithError("save failed");
    }
}

void BM_StoreSaveProject(benchmark::State &state)
{
    Fixture &f = fixture();
    saveProjectAgain(state, f.program, f.record, f.tree);
}

void BM_PlainWriteProject(benchmark::State &state)
{
    Fixture &f = fixture();
    // The bytes a save writes: the project list, the tree text and the node data.
    QVector<QPair<QString, QByteArray>> contents;
    for (const QString &path : f.files().mid(0, 3)) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        contents.append(
            {f.program + QStringLiteral("plain-") + QFileInfo(path).fileName(), file.readAll()});
    }
    for (auto _ : state) {
        for (const auto &[path, bytes] : contents) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                file.write(bytes) != bytes.size())
                state.SkipWithError("write failed");
        }
    }
}

// A damaged project beside the good one: 20 MB of line ends as its tree text and no node data.
struct DamagedFixture {
    QString program;
    QString tre;
    DamagedFixture()
    {
        Fixture &f = fixture();
        program = f.program;
        ProjectRecord record;
        record.setName(QStringLiteral("Uszkodzony"));
        qint32 n = -1;
        if (!SaveProject(program, n, record, ProjectTree()))
            qFatal("cannot write the damaged project");
        const QString folder = ProjectFolderPath(program, n);
        QFile::remove(folder + NodeDataFileName);
        tre = folder + TreeTextFileName;
        QFile file(tre);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(QByteArray(20 * 1024 * 1024, '\n')) != 20 * 1024 * 1024)
            qFatal("cannot write the damaged tree");
        number = n;
    }
    qint32 number = -1;
};

DamagedFixture &damaged()
{
    static DamagedFixture f;
    return f;
}

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Refusing the damaged project should cost about what reading its file costs.
void BM_StoreRefuseDamagedTree(benchmark::State &state)
{
    DamagedFixture &f = damaged();
    for (auto _ : state) {
        ProjectRecord record;
        ProjectTree tree;
        if (LoadProject(f.program, f.number, record, tree))
            state.SkipWithError("the damaged project loaded");
        benchmark::DoNotOptimize(tree);
    }
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}

void BM_PlainReadDamagedTree(benchmark::State &state)
{
    DamagedFixture &f = damaged();
    for (auto _ : state) {
        QFile file(f.tre);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("read failed");
        QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes);
    }
}

// A project of 10,000 workstations (100 departments of 100), each with its folder, its record
// and one assessment with its folder, the way a long-used project lies on disk.
struct LargeProject {
    QTemporaryDir temp;
    QString program;
    QString project;
    ProjectRecord record;
    ProjectTree tree;
    qint32 lastWorkstation = 0;

    LargeProject()
    {
        program = temp.path() + QStringLiteral("/");
        qint32 item = 0;
        record.setName(QStringLiteral("Huta"));
        qint32 n = -1;
        if (!SaveProject(program, n, record, ProjectTree()))
            qFatal("cannot write the large project");
        project = ProjectFolderPath(program, n);
        PositionRecord position;
        position.setName(QStringLiteral("Stanowisko"));
        position.setStandardNumber(100000);
        for (int d = 0; d < 100; ++d) {
            ProjectNode department{
                QStringLiteral("Wydział %1").arg(d), TreeNodeData::make(nkSection, item++), {}};
            for (int w = 0; w < 100; ++w) {
                lastWorkstation = item++;
                const qint32 estimate = item++;
                department.children.append({QStringLiteral("Stanowisko %1").arg(w),
                                            TreeNodeData::make(nkPosition, lastWorkstation),
                                            {{QStringLiteral("Ocena ryzyka z dnia 05-03-2004"),
                                              TreeNodeData::make(nkEstimate, estimate),
                                              {}}}});
                // Written plainly: the set-up needs no sync per file.
                QDir().mkpath(EstimateFolder(project, lastWorkstation, estimate));
                QFile file(PositionFile(project, lastWorkstation));
                if (!file.open(QIODevice::WriteOnly) ||
                    file.write(position.bytes()) != PositionRecord::RecordSize)
                    qFatal("cannot write the large project's workstations");
            }
            tree.roots.append(department);
        }
        if (!SaveProject(program, n, record, tree))
            qFatal("cannot write the large project's tree");
    }
};

LargeProject &largeProject()
{
    static LargeProject f;
    return f;
}

// A new item's number in the large project: the commands' cost before anything is shown.
void BM_StoreNewItemLargeProject(benchmark::State &state)
{
    LargeProject &f = largeProject();
    for (auto _ : state) {
        qint32 n = 0;
        // As for a new assessment, which also looks at the workstation's folder.
        if (!NextProjectItemNumber(f.project, n, f.tree, f.lastWorkstation))
            state.SkipWithError("numbering failed");
        benchmark::DoNotOptimize(n);
    }
}

// A save of the same project, which a new item should cost no more than twice.
void BM_StoreSaveLargeProject(benchmark::State &state)
{
    LargeProject &f = largeProject();
    saveProjectAgain(state, f.program, f.record, f.tree);
}

// A new template after the template counter was lost, beside the large project: the reset reads
// the record of each of its 10,000 workstations.
void BM_StoreResetTemplateCounter(benchmark::State &state)
{
    LargeProject &f = largeProject();
    const QString counter = f.program + StandardCounterFileName;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(counter);
        state.ResumeTiming();
        QString name;
        if (!NextStandardFolderName(f.program, name) || name != StandardFolderName(100001))
            state.SkipWithError("numbering failed");
    }
}

// Workstation 1 with a file that is its record, workstation 2 with one padded to 250 MB behind
// its record (a hole in the file: made at once, read as slowly as written data).
struct PaddedPosition {
    static constexpr qint64 PaddedSize = qint64(250) << 20;
    QTemporaryDir temp;
    QString project;
    PositionRecord record;

    PaddedPosition()
    {
        project = temp.path() + QStringLiteral("/Pr000000.prj/");
        record.setName(QStringLiteral("Stanowisko spawacza"));
        record.setStandardNumber(100000);
        if (!SavePosition(project, 1, record) || !SavePosition(project, 2, record) || !pad())
            qFatal("cannot write the padded workstation");
    }
    bool pad() const { return QFile::resize(PositionFile(project, 2), PaddedSize); }
};

PaddedPosition &paddedPosition()
{
    static PaddedPosition f;
    return f;
}

// Selecting a workstation: the padded one should cost what the plain one costs, and no memory.
void BM_StoreSelectWorkstation(benchmark::State &state)
{
    PaddedPosition &f = paddedPosition();
    const qint32 n = qint32(state.range(0));
    for (auto _ : state) {
        PositionRecord record;
        if (!LoadPosition(f.project, n, record))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(record);
    }
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}

// Renaming the padded workstation writes its record, not its padding.
void BM_StoreRenamePaddedWorkstation(benchmark::State &state)
{
    PaddedPosition &f = paddedPosition();
    for (auto _ : state) {
        state.PauseTiming();
        if (!f.pad())
            state.SkipWithError("cannot pad the file");
        state.ResumeTiming();
        if (!SavePosition(f.project, 2, f.record))
            state.SkipWithError("save failed");
    }
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}

} // namespace

BENCHMARK(BM_StoreSelectWorkstation)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreRenamePaddedWorkstation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreNewItemLargeProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSaveLargeProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreResetTemplateCounter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreRefuseDamagedTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadDamagedTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreLoadProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSaveProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteProject)->Unit(benchmark::kMillisecond);
