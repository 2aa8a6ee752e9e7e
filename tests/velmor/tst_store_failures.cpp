// The store on its failure paths, on a real file system: a full disk (a file size limit in a
// child process), saves killed at random moments, a counter that was reset and a damaged tree.
#include "CheckedWriter.h"
#include "FolderFiles.h"
#include "ProjectStore.h"
#include "StoreIo.h"
#include "StoreSamples.h"
#include "TestFiles.h"

#include <QtTest>

#include <functional>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using namespace StoreSamples;

// The exit code of a step run in a child under a file size limit: 0 when it succeeded.
int runLimited(qint64 limit, const std::function<bool()> &step)
{
    return runInChild([&step] { return step() ? 0 : 1; }, limit);
}

using Step = std::function<bool(const QString &program)>;

} // namespace

Q_DECLARE_METATYPE(Step)

class TestStoreFailures : public QObject
{
    Q_OBJECT

    // In memory when the machine has such a folder: a kill falls between the same steps on
    // any file system, and without waiting for the disk the loop kills many times a second.
    QTemporaryDir temp{QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                           ? QStringLiteral("/dev/shm/tst_store_failures-XXXXXX")
                           : QDir::tempPath() + QStringLiteral("/tst_store_failures-XXXXXX")};
    QString program; // a fresh program folder per test, with '/'
    QString project; // its project 0
    QString estimate;
    QString standard;

private slots:
    void init()
    {
        static int serial = 0;
        // A user's store: two projects, employees, a workstation with an assessment, a template.
        SampleStore store;
        QVERIFY(makeStore(temp.path() + QStringLiteral("/program%1/").arg(++serial), store));
        program = store.program;
        project = store.project;
        estimate = store.estimate;
        standard = store.standard;
    }

    // A full disk at any write of every store routine: the routine reports failure and every
    // file keeps every byte (no temporary file stays either). Without the limit the same step
    // succeeds and changes the store, so each case really writes.
    void fullDisk_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<Step>("step");
        const auto save = [](ProjectRecord record, ProjectTree tree) {
            return [record, tree](const QString &program) {
                qint32 n = 0;
                return SaveProject(program, n, record, tree);
            };
        };
        // Velmor.prj is 144 bytes, rewritten whole.
        QTest::newRow("project renamed")
            << qint64(100) << Step(save(projectRecord("Nowa nazwa"), smallTree()));
        QTest::newRow("project tree text")
            << qint64(200) << Step(save(projectRecord("Pierwszy"), flatTree(40, "Dział ogólny")));
        // 100 one-letter departments: 300 bytes of text, 400 of node data.
        QTest::newRow("project node data")
            << qint64(350) << Step(save(projectRecord("Pierwszy"), flatTree(100, "D")));
        QTest::newRow("new project") << qint64(150) << Step([](const QString &program) {
            qint32 n = -1;
            return SaveProject(program, n, projectRecord("Trzeci"), ProjectTree());
        });
        QTest::newRow("item counter") << qint64(2) << Step([](const QString &program) {
            qint32 n = 0;
            return NextProjectItemNumber(ProjectFolderPath(program, 0), n);
        });
        QTest::newRow("template counter") << qint64(2) << Step([](const QString &program) {
            QString name;
            return NextStandardFolderName(program, name);
        });
        QTest::newRow("new employee") << qint64(180) << Step([](const QString &program) {
            qint32 index = 0;
            return AppendPerson(ProjectFolderPath(program, 0), personRecord("Ewa", "Lis"), index);
        });
        QTest::newRow("corrected employee") << qint64(100) << Step([](const QString &program) {
            return SavePerson(ProjectFolderPath(program, 0), 1, personRecord("Ewa", "Lis"));
        });
        QTest::newRow("deleted employee") << qint64(143) << Step([](const QString &program) {
            return MarkPersonDeleted(ProjectFolderPath(program, 0), 1);
        });
        QTest::newRow("workstation record") << qint64(40) << Step([](const QString &program) {
            PositionRecord position;
            position.setName(QStringLiteral("Lakiernia"));
            return SavePosition(ProjectFolderPath(program, 0), 1, position);
        });
        // The name and the sheet fit, the requirements do not.
        QTest::newRow("template pages") << qint64(60) << Step([](const QString &program) {
            FolderContent content = pages("B");
            content.Requirements.append(RequirementRow{QString(80, QLatin1Char('x')), {}, {}, {}});
            return SaveFolder(program + "St100000.std", content, false);
        });
        // Every file fits but the last, the acquaintance list.
        QTest::newRow("assessment pages") << qint64(120) << Step([](const QString &program) {
            return SaveFolder(EstimateFolder(ProjectFolderPath(program, 0), 1, 2), pages("B", 8),
                              true);
        });
        QTest::newRow("preparation sheet") << qint64(10) << Step([](const QString &program) {
            return SavePreparationSheet(program + "St100000.std", "{\\rtf1 nowy arkusz}");
        });
        QTest::newRow("one page file") << qint64(10) << Step([](const QString &program) {
            return SaveStandardName(program + "St100000.std", QStringLiteral("Nowa nazwa"));
        });
    }
    void fullDisk()
    {
        QFETCH(qint64, limit);
        QFETCH(Step, step);
        const auto before = snapshot(program);
        const QString folder = program;
        QCOMPARE(runLimited(limit, [&] { return step(folder); }), 1);
        QCOMPARE(snapshot(program), before);
        QCOMPARE(runLimited(-1, [&] { return step(folder); }), 0);
        QVERIFY(snapshot(program) != before);
    }

    // A save in a loop, killed at random moments: every time, the project loads with one of the
    // trees saved (never a tree with the node data of another save), and the editor's pages
    // read as one of the page sets saved.
    void killedSaves_data()
    {
        QTest::addColumn<bool>("pagesSet");
        QTest::newRow("project") << false;
        QTest::newRow("editor pages") << true;
    }
    void killedSaves()
    {
        QFETCH(bool, pagesSet);
        // Three trees, two with the same node count but other data, so that a mixed pair
        // would also be seen when the counts agree.
        const QVector<ProjectTree> trees = {smallTree(), flatTree(4, QStringLiteral("Dział"), 10),
                                            flatTree(30, QStringLiteral("Wydział produkcji"))};
        const QVector<FolderContent> sets = {pages("A"), pages("B", 3), pages("C", 7)};
        const ProjectRecord record = projectRecord(QStringLiteral("Pierwszy"));
        std::mt19937 random(12345);
        QSet<int> seen;
        int kills = 0;
        int cut = 0; // kills that left a save half done
        // Kills for six seconds; a slow machine goes on until it has seen enough of them (at
        // least 50, five of them mid-save, each set read back), up to 150.
        const auto enough = [&] { return kills >= 50 && cut >= 5 && seen.size() == 3; };
        QElapsedTimer clock;
        clock.start();
        while (kills < 150 && (clock.elapsed() < 6000 || !enough())) {
            // The child reports each save it finished; the kill falls at a random moment of
            // the saves after its first, however long a save takes on this machine.
            int report[2];
            QCOMPARE(pipe(report), 0);
            QElapsedTimer saveClock;
            saveClock.start();
            const pid_t pid = fork();
            if (pid == 0) {
                ::close(report[0]);
                for (int i = kills + 1;; ++i) {
                    if (pagesSet) {
                        SaveFolder(estimate, sets[i % 3], true);
                    } else {
                        qint32 n = 0;
                        SaveProject(program, n, record, trees[i % 3]);
                    }
                    if (::write(report[1], "s", 1) != 1)
                        _exit(1);
                }
            }
            QVERIFY(pid > 0);
            ::close(report[1]);
            pollfd first{report[0], POLLIN, 0};
            const bool saved = poll(&first, 1, 60000) == 1;
            const qint64 saveTime = saveClock.nsecsElapsed() / 1000;
            usleep(useconds_t(std::uniform_int_distribution<qint64>(0, saveTime * 3 / 2)(random)));
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            ::close(report[0]);
            QVERIFY(saved);
            ++kills;
            const QString folder = pagesSet ? estimate : project;
            if (!QDir(folder).entryList({"*.new", PendingSetFileName}, QDir::Files).isEmpty())
                ++cut;
            if (pagesSet) {
                FolderContent loaded;
                loaded.Requirements.clear();
                loaded.Menaces.clear();
                loaded.Plan.clear();
                QVERIFY(LoadFolder(estimate, loaded));
                int which = -1;
                for (int i = 0; i < sets.size(); ++i)
                    if (samePages(loaded, sets[i], true))
                        which = i;
                QVERIFY2(which >= 0, qPrintable(QStringLiteral("kill %1").arg(kills)));
                seen.insert(which);
            } else {
                ProjectRecord loadedRecord;
                ProjectTree loaded;
                QVERIFY2(LoadProject(program, 0, loadedRecord, loaded),
                         qPrintable(QStringLiteral("kill %1").arg(kills)));
                const int which = trees.indexOf(loaded);
                QVERIFY(which >= 0);
                seen.insert(which);
            }
        }
        QVERIFY2(enough(), qPrintable(QStringLiteral("%1 kills, %2 mid-save, %3 sets read")
                                          .arg(kills)
                                          .arg(cut)
                                          .arg(seen.size())));

        // The next save leaves nothing of the killed ones behind.
        const QString folder = pagesSet ? estimate : project;
        qint32 n = 0;
        QVERIFY(pagesSet ? SaveFolder(estimate, sets[0], true)
                         : SaveProject(program, n, record, trees[0]));
        QCOMPARE(QDir(folder).entryList({"*.new", "*.tmp-*", PendingSetFileName}, QDir::Files),
                 QStringList());
    }

    // The states a cut save can leave, read as the set stored last. A file "in place" is a
    // second name of its new copy: settling never takes a listed new copy away.
    void cutSaveStates_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("treInPlace");
        QTest::addColumn<bool>("lnkInPlace");
        QTest::addColumn<bool>("readsNew");
        QTest::newRow("new copies written, not listed") << false << false << false << false;
        QTest::newRow("listed, nothing in place") << true << false << false << true;
        QTest::newRow("listed, tree text in place") << true << true << false << true;
        QTest::newRow("listed, node data in place") << true << false << true << true;
        QTest::newRow("listed, both in place") << true << true << true << true;
        QTest::newRow("list removed, new copies left") << false << true << true << true;
    }
    void cutSaveStates()
    {
        QFETCH(bool, listed);
        QFETCH(bool, treInPlace);
        QFETCH(bool, lnkInPlace);
        QFETCH(bool, readsNew);
        const ProjectTree newTree = flatTree(2, QStringLiteral("Nowy"), 20);
        writeFile(project + "Project.tre.new", WriteTreeText(newTree));
        writeFile(project + "Project.lnk.new", WriteNodeData(newTree));
        for (const auto &[name, inPlace] : {std::pair{QStringLiteral("Project.tre"), treInPlace},
                                            std::pair{QStringLiteral("Project.lnk"), lnkInPlace}}) {
            if (inPlace) {
                QVERIFY(QFile::remove(project + name));
                QCOMPARE(::link(QFile::encodeName(project + name + ".new").constData(),
                                QFile::encodeName(project + name).constData()),
                         0);
            }
        }
        if (listed)
            writeFile(project + PendingSetFileName, "Project.tre\r\nProject.lnk\r\n");
        const auto before = snapshot(program);
        ProjectRecord record;
        ProjectTree tree;
        QVERIFY(LoadProject(program, 0, record, tree));
        QCOMPARE(tree, readsNew ? newTree : smallTree());
        QCOMPARE(snapshot(program), before); // reading changes nothing

        // The next save finishes or drops the cut one, then stores its own.
        qint32 n = 0;
        const ProjectTree next = flatTree(3, QStringLiteral("Następny"), 30);
        QVERIFY(SaveProject(program, n, record, next));
        QVERIFY(LoadProject(program, 0, record, tree));
        QCOMPARE(tree, next);
        QCOMPARE(QDir(project).entryList({"*.new", PendingSetFileName}, QDir::Files),
                 QStringList());
    }

    // A reset item counter never hands out a number the tree or the folders use, so the
    // project stays saveable.
    void resetItemCounter_data()
    {
        QTest::addColumn<QByteArray>("counter");
        QTest::newRow("emptied") << QByteArray();
        QTest::newRow("removed") << QByteArray("<none>");
    }
    void resetItemCounter()
    {
        QFETCH(QByteArray, counter);
        QFile::remove(project + "Project.pco");
        if (counter != "<none>")
            writeFile(project + "Project.pco", counter);
        // Numbers 0 to 3 are in the tree (0 and 3 name nothing on disk); 7 names a folder only.
        QVERIFY(QDir().mkpath(PositionFolder(project, 7)));
        ProjectTree tree = smallTree();
        qint32 n = -1;
        QVERIFY(NextProjectItemNumber(project, n, tree));
        QCOMPARE(n, 4);
        tree.roots.append(node(QStringLiteral("Nowy dział"), nkSection, n));
        QVERIFY(NextProjectItemNumber(project, n, tree));
        QCOMPARE(n, 5);
        QVERIFY(NextProjectItemNumber(project, n, tree));
        QCOMPARE(n, 6);
        QVERIFY(NextProjectItemNumber(project, n, tree));
        QCOMPARE(n, 8);
        QCOMPARE(readFile(project + "Project.pco"), QByteArray("\x09\x00\x00\x00", 4));
        qint32 p = 0;
        QVERIFY(SaveProject(program, p, projectRecord(QStringLiteral("Pierwszy")), tree));
        ProjectRecord record;
        ProjectTree loaded;
        QVERIFY(LoadProject(program, 0, record, loaded));
        QCOMPARE(loaded, tree);
    }

    // A damaged tree is refused from the sizes of its two files, before a node is built: the
    // result here, the cost in bench_store.
    void damagedTreeRefused_data()
    {
        QTest::addColumn<QByteArray>("tre");
        QTest::addColumn<QByteArray>("lnk");
        QTest::newRow("20 MB of line ends, no node data")
            << QByteArray(20 * 1024 * 1024, '\n') << QByteArray("<none>");
        QTest::newRow("20 MB of CR LF, one value")
            << QByteArray("\r\n").repeated(10 * 1024 * 1024) << QByteArray(4, '\x10');
        QTest::newRow("one value short")
            << WriteTreeText(smallTree()) << WriteNodeData(smallTree()).chopped(4);
        // Sound but for its size: more departments than the counter has numbers.
        const ProjectTree huge = flatTree(MaxStoredNumber + 2, QStringLiteral("D"));
        QTest::newRow("more nodes than item numbers") << WriteTreeText(huge) << WriteNodeData(huge);
    }
    void damagedTreeRefused()
    {
        QFETCH(QByteArray, tre);
        QFETCH(QByteArray, lnk);
        writeFile(project + "Project.tre", tre);
        QFile::remove(project + "Project.lnk");
        if (lnk != "<none>")
            writeFile(project + "Project.lnk", lnk);
        const auto before = snapshot(program);
        ProjectRecord record = projectRecord(QStringLiteral("przed"));
        ProjectTree tree = flatTree(1, QStringLiteral("przed"));
        QVERIFY(!LoadProject(program, 0, record, tree));
        QCOMPARE(record.name(), QStringLiteral("przed"));
        QCOMPARE(tree, flatTree(1, QStringLiteral("przed")));
        QCOMPARE(snapshot(program), before);
    }
};

QTEST_GUILESS_MAIN(TestStoreFailures)
#include "tst_store_failures.moc"
