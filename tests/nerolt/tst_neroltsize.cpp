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
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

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
// is swapped with.
const QString Replacement = QStringLiteral("@REPLACEMENT@");

void addServerRows()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("kept");
    QTest::newRow("truthful") << QStringList() << true;
    QTest::newRow("SIZE smaller than the file")
        << QStringList{QStringLiteral("--size-lie"), QStringLiteral("NAME:-10")} << false;
    QTest::newRow("SIZE larger than the file")
        << QStringList{QStringLiteral("--size-lie"), QStringLiteral("NAME:10")} << false;
    QTest::newRow("replaced between SIZE and transfer")
        << QStringList{QStringLiteral("--replace-on-retr"), QStringLiteral("NAME:") + Replacement}
        << false;
}

QStringList serverOptions(QStringList options, const QString &name, const QString &replacement)
{
    options.replaceInStrings(QStringLiteral("NAME"), name);
    options.replaceInStrings(Replacement, replacement);
    return options;
}

} // namespace

// A server whose SIZE does not tell a file's length, or whose file is replaced between the
// client's SIZE and its transfer: an installer or a new client is kept, and run, only whole.
class TestNeroltSize : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_client;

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

        const QString verdict = RunUpdateCheck();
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
        // Every attempt failed on the installer, as on any failed download, and nothing is
        // reported as found.
        QCOMPARE(server.commands().count(QStringLiteral("RETR setup.sh")), FtpAttempts);
        QCOMPARE(verdict, CheckFailedText);
        QVERIFY(!nt().UpdateFound);
    }

    void selfUpdate_data() { addServerRows(); }
    void selfUpdate()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, kept);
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
        if (kept) {
            QVERIFY(!form.StartUp());
            QCOMPARE(nt().WindowResult, int(wrNewClient));
            QCOMPARE(readFile(m_client + QStringLiteral("nerolt.new")), newClient);
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ran), SoonMs);
            return;
        }
        const bool goesOn = form.StartUp();
        form.NeroltStartTimer->stop(); // the check that would follow is not the point here
        // No new client, nor any part of one, and no companion started to put it in place.
        QCOMPARE(QDir(m_client).entryList(QDir::Files | QDir::Hidden), clientFiles);
        QTest::qWait(300);
        QVERIFY(!QFile::exists(ran));
        // The start-up goes on with the client it has, as after any failed self-update.
        QVERIFY(goesOn);
        QCOMPARE(nt().WindowResult, int(wrClosed));
        QCOMPARE(server.commands().count(QStringLiteral("RETR nerolt.exe")), FtpAttempts);
    }
};

QTEST_MAIN(TestNeroltSize)
#include "tst_neroltsize.moc"
