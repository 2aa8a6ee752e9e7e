#include "ClientTest.h"
#include "FtpFixture.h"
#include "ModalWindows.h"
#include "NeroltCheckCode.h"
#include "NeroltMainCode.h"
#include "NeroltMessageCode.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "NeroltUpdateCode.h"
#include "NeroltWarningCode.h"
#include "TestFiles.h"
#include "UpdateInstall.h"
#include "Waits.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

#include <signal.h>

namespace
{

// An installer of exactly size bytes that marks its start and, only once it has been read to
// its last line, its completion: a cut copy leaves "start" alone in its marker.
QByteArray installerScript(int size)
{
    const QByteArray head = "#!/bin/sh\necho start > installer.marker\n";
    const QByteArray tail = "finish() { echo complete >> installer.marker; }\nfinish\n";
    const QByteArray padding = '#' + QByteArray(size - head.size() - tail.size() - 2, '-') + '\n';
    return head + padding + tail;
}

// How the server misleads about the file NAME; REPLACEMENT stands for the path of the file it
// is swapped with. "retrieved": whether the client goes as far as asking for the transfer.
const QString Replacement = QStringLiteral("@REPLACEMENT@");

void addServerRows()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("retrieved");
    const QString sizeReply = QStringLiteral("--size-reply");
    const QString half = QStringLiteral("--half");
    QTest::newRow("truthful") << QStringList() << true << true;
    QTest::newRow("SIZE smaller than the file")
        << QStringList{QStringLiteral("--size-lie"), QStringLiteral("NAME:-10")} << false << true;
    QTest::newRow("SIZE larger than the file")
        << QStringList{QStringLiteral("--size-lie"), QStringLiteral("NAME:10")} << false << true;
    QTest::newRow("replaced between SIZE and transfer")
        << QStringList{QStringLiteral("--replace-on-retr"), QStringLiteral("NAME:") + Replacement}
        << false << true;
    // Each of these sends half the file and ends the transfer as if it were whole.
    QTest::newRow("SIZE refused, half sent")
        << QStringList{sizeReply, QStringLiteral("NAME:550 Not a plain file."), half, "NAME"}
        << false << false;
    QTest::newRow("SIZE not implemented, half sent")
        << QStringList{sizeReply, QStringLiteral("NAME:502 Command not implemented."), half, "NAME"}
        << false << false;
    QTest::newRow("SIZE of letters, half sent")
        << QStringList{sizeReply, QStringLiteral("NAME:213 abc"), half, "NAME"} << false << false;
    QTest::newRow("SIZE negative, half sent")
        << QStringList{sizeReply, QStringLiteral("NAME:213 -5"), half, "NAME"} << false << false;
    QTest::newRow("SIZE of 20 digits, half sent")
        << QStringList{sizeReply, QStringLiteral("NAME:213 18446744073709551621"), half, "NAME"}
        << false << false;
    QTest::newRow("SIZE refused after the transfer")
        << QStringList{QStringLiteral("--size-reply-after"), QStringLiteral("NAME:550 Gone.")}
        << false << true;
    // These send the file over and over, without end.
    QTest::newRow("SIZE refused, endless transfer")
        << QStringList{sizeReply, QStringLiteral("NAME:550 Not a plain file."),
                       QStringLiteral("--endless"), "NAME"}
        << false << false;
    QTest::newRow("truthful SIZE, endless transfer")
        << QStringList{QStringLiteral("--endless"), "NAME"} << false << true;
}

QStringList serverOptions(QStringList options, const QString &name, const QString &replacement)
{
    options.replaceInStrings(QStringLiteral("NAME"), name);
    options.replaceInStrings(Replacement, replacement);
    return options;
}

// Watches, from a thread of its own, the files below some folders while the client downloads:
// the largest size any of them reached. A server whose file passes ServerLimit is ended, so a
// client that would write on without end still comes to an end.
class DiskWatch
{
public:
    static constexpr qint64 ServerLimit = 16 * 1024 * 1024;

    DiskWatch(const QStringList &folders, qint64 serverProcess)
        : m_thread([this, folders, serverProcess] {
              while (!m_done) {
                  const qint64 largest = largestFile(folders);
                  if (largest > m_largest)
                      m_largest = largest;
                  if (largest > ServerLimit && serverProcess > 0)
                      ::kill(pid_t(serverProcess), SIGKILL);
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~DiskWatch() { stop(); }

    qint64 stop()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_largest;
    }

private:
    static qint64 largestFile(const QStringList &folders)
    {
        qint64 largest = 0;
        for (const QString &folder : folders) {
            QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                largest = qMax(largest, it.fileInfo().size());
            }
        }
        return largest;
    }

    std::atomic<bool> m_done{false};
    std::atomic<qint64> m_largest{0};
    std::thread m_thread;
};

} // namespace

// A server whose SIZE does not tell a file's length (wrong, refused or not a number), whose file
// is replaced between the client's SIZE and its transfer, or whose transfer ends early or never:
// an installer or a new client is kept, and run, only whole, and no download ever takes more
// room on the disk than the file's size.
class TestNeroltSize : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_client;
    QString m_home; // the user's profile, which holds the product's data folder

    void configure(const FtpFixture &server, const QStringList &extra)
    {
        QStringList tokens{QStringLiteral("$PROGRAM-FILE=velmor"),
                           QStringLiteral("$PROGRAM-CODE=VELMOR"),
                           QStringLiteral("$SERVER-UPDATE-HOST=127.0.0.1"),
                           QStringLiteral("$SERVER-UPDATE-PORT=%1").arg(server.port()),
                           QStringLiteral("$SERVER-UPDATE-USER=reader"),
                           QStringLiteral("$SERVER-UPDATE-PASSWORD=readpw")};
        tokens += extra;
        QVERIFY(
            WriteTokenFile(nt().ClientFolder + ConfigFileName, TokenFileKind::Scrambled, tokens));
    }

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        m_dir = new QTemporaryDir;
        m_client = StartClientTest(m_dir->path());
        QVERIFY(!m_client.isEmpty());
        m_home = QDir::fromNativeSeparators(qEnvironmentVariable("HOME"));
    }

    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void installer_data() { addServerRows(); }
    void installer()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, kept);
        QFETCH(bool, retrieved);
        const QByteArray script = installerScript(5431);
        const QString replacement = m_dir->filePath(QStringLiteral("newer-setup.sh"));
        QVERIFY(writeAll(replacement, installerScript(6000)));
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("velmor/update.data"),
                               "$UPDATE-EXISTS=YES\r\n$UPDATE-TYPE=PROGRAM\r\n"
                               "$UPDATE-MAIN-VER=2\r\n$UPDATE-SUB-VER=1\r\n$UPDATE-BUILD-VER=0\r\n"
                               "$UPDATE-INFO-FILE=opis.txt\r\n$UPDATE-PROGRAM-FILE=setup.sh\r\n"));
        QVERIFY(server.putFile(QStringLiteral("velmor/opis.txt"), "Nowa wersja"));
        QVERIFY(server.putFile(QStringLiteral("velmor/setup.sh"), script));
        QVERIFY2(server.start(serverOptions(options, QStringLiteral("setup.sh"), replacement)),
                 qPrintable(server.error()));
        configure(server,
                  {QStringLiteral("$PROGRAM-MAIN-VER=2"), QStringLiteral("$PROGRAM-SUB-VER=0"),
                   QStringLiteral("$PROGRAM-BUILD-VER=0"),
                   QStringLiteral("$PROGRAM-UPDATE-FILE=update.data")});
        QCOMPARE(LoadConfiguration(nt().ClientFolder, nt().ConfigTokens), ConfigStatus::Ok);
        const QString product = ProductDataFolder();
        QVERIFY(QDir().mkpath(product));

        DiskWatch watch({m_client, m_home}, server.processId());
        const QString verdict = RunUpdateCheck();
        QVERIFY2(watch.stop() <= script.size(), "more than the installer on the disk");
        const QString installer = product + QStringLiteral("setup.sh");
        const QString marker = product + QStringLiteral("installer.marker");
        if (kept) {
            QCOMPARE(verdict, UpdateFoundProgramText);
            QVERIFY(nt().UpdateFound);
            QCOMPARE(readFile(installer), script);
            {
                TNeroltUpdateForm window;
                QCOMPARE(InstallFromUpdateWindow(window), QString());
            }
            QTRY_COMPARE_WITH_TIMEOUT(readFile(marker), QByteArray("start\ncomplete\n"), SoonMs);
            return;
        }
        // No installer under its name, nor any part of one under another.
        QCOMPARE(QDir(product).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("opis.txt")});
        // Nor run from the update window, which the downloaded tokens would still enable.
        TNeroltUpdateForm window;
        QCOMPARE(InstallFromUpdateWindow(window), InstallerNotStartedWarning);
        QTest::qWait(300);
        QVERIFY(!QFile::exists(marker));
        // Every attempt failed on the installer, as on any failed download (without a stated
        // size before its transfer is asked for), and nothing is reported as found.
        const QStringList commands = server.commands();
        QVERIFY(commands.count(QStringLiteral("SIZE setup.sh")) >= FtpAttempts);
        QCOMPARE(commands.count(QStringLiteral("RETR setup.sh")), retrieved ? FtpAttempts : 0);
        QCOMPARE(verdict, CheckFailedText);
        QVERIFY(!nt().UpdateFound);
    }

    void selfUpdate_data() { addServerRows(); }
    void selfUpdate()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, kept);
        QFETCH(bool, retrieved);
        const QByteArray newClient(8000, 'n');
        const QString replacement = m_dir->filePath(QStringLiteral("newer-nerolt.exe"));
        QVERIFY(writeAll(replacement, QByteArray(8100, 'm')));
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("nerolt/nerolt.ver"),
                               "$UPDATE-MAIN-VER=1\r\n$UPDATE-SUB-VER=0\r\n"
                               "$UPDATE-BUILD-VER=21\r\n"));
        QVERIFY(server.putFile(QStringLiteral("nerolt/nerolt.exe"), newClient));
        QVERIFY2(server.start(serverOptions(options, QStringLiteral("nerolt.exe"), replacement)),
                 qPrintable(server.error()));
        configure(server, {});
        const QString companion = CompanionProgramPath(m_client);
        QVERIFY(writeAll(companion, "#!/bin/sh\necho started > kelvast.ran\n"));
        QVERIFY(QFile::setPermissions(companion, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner));
        const QStringList clientFiles = QDir(m_client).entryList(QDir::Files | QDir::Hidden);

        TNeroltMainForm form;
        const QString ran = m_client + QStringLiteral("kelvast.ran");
        DiskWatch watch({m_client, m_home}, server.processId());
        if (kept) {
            QVERIFY(!form.StartUp());
            QVERIFY2(watch.stop() <= newClient.size(), "more than the new client on the disk");
            QCOMPARE(nt().WindowResult, int(wrNewClient));
            QCOMPARE(readFile(m_client + QStringLiteral("nerolt.new")), newClient);
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ran), SoonMs);
            return;
        }
        const bool goesOn = form.StartUp();
        form.NeroltStartTimer->stop(); // the check that would follow is not the point here
        QVERIFY2(watch.stop() <= newClient.size(), "more than the new client on the disk");
        // No new client, nor any part of one, and no companion started to put it in place.
        QCOMPARE(QDir(m_client).entryList(QDir::Files | QDir::Hidden), clientFiles);
        QTest::qWait(300);
        QVERIFY(!QFile::exists(ran));
        // The start-up goes on with the client it has, as after any failed self-update.
        QVERIFY(goesOn);
        QCOMPARE(nt().WindowResult, int(wrClosed));
        const QStringList commands = server.commands();
        QVERIFY(commands.count(QStringLiteral("SIZE nerolt.exe")) >= FtpAttempts);
        QCOMPARE(commands.count(QStringLiteral("RETR nerolt.exe")), retrieved ? FtpAttempts : 0);
    }
};

QTEST_MAIN(TestNeroltSize)
#include "tst_neroltsize.moc"
