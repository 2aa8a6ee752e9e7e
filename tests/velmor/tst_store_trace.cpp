// The store's system calls, traced as it runs on a real file system: what a power loss may keep
// of them depends on their order. A new project's folder must reach the disk (its parent
// synced) before the project list names it, or the list may be left naming a project whose
// folder is gone.
//
// The traced step runs in this program started again under strace, which the set-up installs.
#include "ProjectStore.h"
#include "StoreSamples.h"
#include "TestFiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace
{

using namespace StoreSamples;

// The argument that makes this program run the traced step alone: a new project in the program
// folder given after it.
const char *const NewProjectStep = "--new-project";

const QString Traced =
    QStringLiteral("trace=mkdir,mkdirat,fsync,fdatasync,rename,renameat,renameat2");

// Runs `arguments` under strace, following children and naming the file of every descriptor;
// the trace's lines, or a reason why there is none.
bool traceRun(const QStringList &arguments, QStringList &lines, QString &why)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) {
        why = QStringLiteral("strace is not installed (scripts/setup installs it)");
        return false;
    }
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("trace"));
    QProcess process;
    process.start(strace,
                  QStringList{QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-qq"),
                              QStringLiteral("-e"), Traced, QStringLiteral("-o"), output} +
                      arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        why = QStringLiteral("the traced run did not end: ") + process.errorString();
        return false;
    }
    if (process.exitCode() != 0) {
        why = QStringLiteral("the traced run failed: ") +
              QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    lines = QString::fromLocal8Bit(readFile(output)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return true;
}

// The index of the first line from `from` on that holds every one of `parts`; -1 when none.
int findLine(const QStringList &lines, const QStringList &parts, int from = 0)
{
    for (int i = qMax(from, 0); i < lines.size(); ++i) {
        if (std::all_of(parts.cbegin(), parts.cend(),
                        [&](const QString &part) { return lines[i].contains(part); }))
            return i;
    }
    return -1;
}

} // namespace

class TestStoreTrace : public QObject
{
    Q_OBJECT

private slots:
    void newProjectFolderIsDurableBeforeTheListNamesIt()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
            QFAIL("strace is not installed (scripts/setup installs it)");
        QStringList lines;
        QString why;
        if (!traceRun({QStandardPaths::findExecutable(QStringLiteral("true"))}, lines, why))
            QSKIP(qPrintable(QStringLiteral("strace cannot trace here: ") + why));

        QTemporaryDir temp;
        // The trace names folders by their real paths.
        const QString program =
            QFileInfo(temp.path()).canonicalFilePath() + QStringLiteral("/program");
        QVERIFY(QDir().mkpath(program));
        qint32 n = -1;
        QVERIFY(SaveProject(program, n, projectRecord(QStringLiteral("Dawny")), ProjectTree()));

        QVERIFY2(traceRun({QCoreApplication::applicationFilePath(),
                           QString::fromLatin1(NewProjectStep), program},
                          lines, why),
                 qPrintable(why));
        const QString folder = QDir::cleanPath(ProjectFolderPath(program, 1));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QFileInfo(program + QLatin1Char('/') + ProjectListFileName).size(),
                 qint64(2) * ProjectRecord::RecordSize);

        const QString trace = lines.join(QLatin1Char('\n'));
        const int made = findLine(
            lines, {QStringLiteral("mkdir"), QLatin1Char('"') + folder + QLatin1Char('"')});
        QVERIFY2(made >= 0, qPrintable(trace));
        // The list takes its new content when its temporary copy is renamed over it.
        const int listed = findLine(
            lines,
            {QStringLiteral("rename"), QStringLiteral(", \"") + program + QLatin1Char('/') +
                                           ProjectListFileName + QLatin1Char('"')},
            made);
        QVERIFY2(listed > made, qPrintable(trace));
        // fsync or fdatasync of the program folder itself.
        const int synced = findLine(
            lines, {QStringLiteral("sync("), QLatin1Char('<') + program + QStringLiteral(">)")},
            made);
        QVERIFY2(synced > made && synced < listed,
                 qPrintable(QStringLiteral("the project list names the new folder before the "
                                           "folder is synced:\n") +
                            trace));
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], NewProjectStep) == 0) {
        qint32 n = -1;
        return SaveProject(QString::fromLocal8Bit(argv[2]), n,
                           projectRecord(QStringLiteral("Nowy")), ProjectTree())
                   ? 0
                   : 1;
    }
    QCoreApplication app(argc, argv);
    TestStoreTrace test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store_trace.moc"
