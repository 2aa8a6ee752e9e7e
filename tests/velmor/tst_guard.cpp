/*
 * Tests the single-instance guard, first with InstanceGuard objects in one process and then with
 * separate copies of the built program. A guard that wins CheckSingleInstance in a folder listens
 * on a socket there; a later guard in the same folder loses and makes the first emit
 * activationRequested. Text that is not the expected token gets no reaction, and the name is free
 * again once the first guard is destroyed. The process tests run each copy in its own temporary
 * root, so copies share only that root's runtime, settings and program folders.
 */
#include "VelmorDuplicateCode.h"
#include "Waits.h"

#include <QLocalSocket>
#include <QtTest>

#include <algorithm>

namespace
{

// Every copy started with this environment uses the offscreen platform, so no display is needed,
// and finds its runtime, settings and program folders under the same root. The tests then look for
// the guard's socket under root/runtime.
QProcessEnvironment programEnvironment(const QString &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", root + "/runtime");
    env.insert("XDG_CONFIG_HOME", root + "/config");
    env.insert("VELMOR_PROGRAM_FOLDER", root + "/program");
    return env;
}

// The runtime folder (private to the user, as the platform wants it) and the program folder.
void prepareRoot(const QString &root)
{
    QDir(root).mkpath("runtime");
    // The folder must exist before its permissions can be set, so mkpath comes first.
    // setPermissions reports failure only through its return value, which is not checked here.
    QFile::setPermissions(root + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir(root).mkpath("program");
}

} // namespace

class TestGuard : public QObject
{
    Q_OBJECT
private slots:
    void secondGuardActivatesTheFirst()
    {
        QTemporaryDir dir;
        InstanceGuard first(dir.path());
        QVERIFY(first.CheckSingleInstance());
        // The spy is attached only after the first guard has won, so it records only signals
        // caused by the second guard.
        QSignalSpy raised(&first, &InstanceGuard::activationRequested);

        {
            // The second guard's scope ends before the wait. raised.wait runs the event loop,
            // which lets the first guard's socket read what the second sent.
            InstanceGuard second(dir.path());
            QVERIFY(!second.CheckSingleInstance());
        }
        QVERIFY(raised.wait(SoonMs));
        QCOMPARE(raised.size(), 1);
    }

    void anotherTokenIsIgnored()
    {
        QTemporaryDir dir;
        InstanceGuard first(dir.path());
        QVERIFY(first.CheckSingleInstance());
        QSignalSpy raised(&first, &InstanceGuard::activationRequested);
        QLocalSocket socket;
        // The socket path is the guard's folder plus InstanceName and ".socket". A plain client
        // connects there and sends a line that is not the guard's token.
        socket.connectToServer(dir.filePath(InstanceGuard::InstanceName + ".socket"));
        QVERIFY(socket.waitForConnected(SoonMs));
        socket.write("something else entirely\n");
        socket.flush();
        // wait returns false when 300 ms pass without the signal, which is the expected outcome
        // here.
        QVERIFY(!raised.wait(300));
    }

    void nextStartAfterTheFirstEndedIsFirstAgain()
    {
        QTemporaryDir dir;
        {
            InstanceGuard first(dir.path());
            QVERIFY(first.CheckSingleInstance());
        }
        // Destroying the first guard at the end of its scope releases the name, so a new guard in
        // the same folder wins again.
        InstanceGuard again(dir.path());
        QVERIFY(again.CheckSingleInstance());
    }

    void secondProgramEndsAtOnce()
    {
        QTemporaryDir root;
        prepareRoot(root.path());
        const QString program = QStringLiteral(TEST_BIN_DIR) + "/velmor";

        QProcess first;
        first.setProcessEnvironment(programEnvironment(root.path()));
        first.start(program);
        QVERIFY(first.waitForStarted());
        // The second copy starts only after the socket file exists. Without this wait the two
        // copies could race, and either one might become the survivor.
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo::exists(root.filePath("runtime/" + InstanceGuard::InstanceName + ".socket")),
            SoonMs);

        QProcess second;
        second.setProcessEnvironment(programEnvironment(root.path()));
        second.start(program);
        // A copy that finds another already running ends on its own with exit code 0, while the
        // first keeps running.
        QVERIFY(second.waitForFinished(SoonMs));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        // The second copy read and wrote the settings but opened nothing else.
        QVERIFY(QFileInfo::exists(root.filePath("config/Tembrik/Velmor.ini")));
        QCOMPARE(QDir(root.filePath("program")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());

        // The first copy is stopped and waited for, so it no longer holds files when the temporary
        // root is removed.
        first.terminate();
        QVERIFY(first.waitForFinished(SoonMs));
    }

    void simultaneousStartsLeaveExactlyOne()
    {
        QTemporaryDir root;
        prepareRoot(root.path());
        const QString program = QStringLiteral(TEST_BIN_DIR) + "/velmor";
        std::vector<std::unique_ptr<QProcess>> copies;
        // All four copies start without waiting for each other, so their guard checks can overlap.
        for (int i = 0; i < 4; ++i) {
            copies.push_back(std::make_unique<QProcess>());
            copies.back()->setProcessEnvironment(programEnvironment(root.path()));
            copies.back()->start(program);
        }
        // Three end by themselves, however long the machine takes to start them; one stays.
        const auto finished = [&copies] {
            return std::count_if(copies.begin(), copies.end(),
                                 [](const auto &p) { return p->state() == QProcess::NotRunning; });
        };
        QTRY_COMPARE_WITH_TIMEOUT(finished(), 3, SoonMs);
        // Once three have ended, the extra 500 ms checks that the fourth does not also end a
        // little later.
        QTest::qWait(500);
        QCOMPARE(finished(), 3);
        for (auto &p : copies)
            if (p->state() == QProcess::Running) {
                p->terminate();
                p->waitForFinished(SoonMs);
            }
    }
};

QTEST_GUILESS_MAIN(TestGuard)
#include "tst_guard.moc"
