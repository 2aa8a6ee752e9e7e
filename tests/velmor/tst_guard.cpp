#include "VelmorDuplicateCode.h"

#include <QLocalSocket>
#include <QtTest>

namespace
{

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
        QSignalSpy raised(&first, &InstanceGuard::activationRequested);

        {
            InstanceGuard second(dir.path());
            QVERIFY(!second.CheckSingleInstance());
        }
        QVERIFY(raised.wait(3000));
        QCOMPARE(raised.size(), 1);
    }

    void anotherTokenIsIgnored()
    {
        QTemporaryDir dir;
        InstanceGuard first(dir.path());
        QVERIFY(first.CheckSingleInstance());
        QSignalSpy raised(&first, &InstanceGuard::activationRequested);
        QLocalSocket socket;
        socket.connectToServer(dir.filePath(InstanceGuard::InstanceName + ".socket"));
        QVERIFY(socket.waitForConnected(1000));
        socket.write("something else entirely\n");
        socket.flush();
        QVERIFY(!raised.wait(300));
    }

    void nextStartAfterTheFirstEndedIsFirstAgain()
    {
        QTemporaryDir dir;
        {
            InstanceGuard first(dir.path());
            QVERIFY(first.CheckSingleInstance());
        }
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
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo::exists(root.filePath("runtime/" + InstanceGuard::InstanceName + ".socket")),
            5000);

        QProcess second;
        second.setProcessEnvironment(programEnvironment(root.path()));
        second.start(program);
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        // The second copy read and wrote the settings but opened nothing else.
        QVERIFY(QFileInfo::exists(root.filePath("config/Tembrik/Velmor.ini")));
        QCOMPARE(QDir(root.filePath("program")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());

        first.terminate();
        QVERIFY(first.waitForFinished(5000));
    }

    void simultaneousStartsLeaveExactlyOne()
    {
        QTemporaryDir root;
        prepareRoot(root.path());
        const QString program = QStringLiteral(TEST_BIN_DIR) + "/velmor";
        std::vector<std::unique_ptr<QProcess>> copies;
        for (int i = 0; i < 4; ++i) {
            copies.push_back(std::make_unique<QProcess>());
            copies.back()->setProcessEnvironment(programEnvironment(root.path()));
            copies.back()->start(program);
        }
        int finished = 0;
        for (auto &p : copies)
            if (p->waitForFinished(8000))
                ++finished;
        QCOMPARE(finished, 3);
        for (auto &p : copies)
            if (p->state() == QProcess::Running) {
                p->terminate();
                p->waitForFinished(5000);
            }
    }
};

QTEST_GUILESS_MAIN(TestGuard)
#include "tst_guard.moc"
