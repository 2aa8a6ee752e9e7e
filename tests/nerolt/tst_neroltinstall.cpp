/*
 * Tests that a downloaded update installer is started only from the update window, and that an
 * installer that cannot start is reported. Each test gets a fresh temporary client folder in init,
 * which cleanup deletes. downloadUpdate serves an update description, a notice and an installer
 * from a local FTP fixture. It then writes a scrambled configuration pointing at that server,
 * loads it and runs the update check, so the installer lands in the product's data folder kept in
 * m_product. The first test clicks through the summary window to the update window; the second
 * calls InstallFromUpdateWindow on a window directly and expects the warning.
 */
#include "ClientTest.h"
#include "FtpFixture.h"
#include "ModalWindows.h"
#include "NeroltCheckCode.h"
#include "NeroltLink.h"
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
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace
{

} // namespace

// The way a user installs an update: the check downloads the installer, the update window
// starts it once the user has chosen to install and closed the notice.
class TestNeroltInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // The product's data folder from ProductDataFolder, set by downloadUpdate; file names are
    // appended to it directly, so it ends with a separator.
    QString m_product;

    // Puts an update of the same main version with the given installer on the server, runs the
    // check against it and returns once the installer is downloaded.
    void downloadUpdate(FtpFixture &server, const QByteArray &installer)
    {
        // The server announces version 2.1.0 while the configuration says 2.0.0, so the check
        // finds a program update; the info and program file names point at the two files put next.
        QVERIFY(server.putFile(QStringLiteral("velmor/update.data"),
                               "$UPDATE-EXISTS=YES\r\n$UPDATE-TYPE=PROGRAM\r\n"
                               "$UPDATE-MAIN-VER=2\r\n$UPDATE-SUB-VER=1\r\n$UPDATE-BUILD-VER=0\r\n"
                               "$UPDATE-INFO-FILE=opis.txt\r\n$UPDATE-PROGRAM-FILE=setup.run\r\n"));
        QVERIFY(server.putFile(QStringLiteral("velmor/opis.txt"), "Nowa wersja"));
        QVERIFY(server.putFile(QStringLiteral("velmor/setup.run"), installer));
        QVERIFY2(server.start(), qPrintable(server.error()));
        // Built after the server starts because the update port is only known from the running
        // fixture.
        const QStringList tokens{QStringLiteral("$PROGRAM-FILE=velmor"),
                                 QStringLiteral("$PROGRAM-CODE=VELMOR"),
                                 QStringLiteral("$PROGRAM-MAIN-VER=2"),
                                 QStringLiteral("$PROGRAM-SUB-VER=0"),
                                 QStringLiteral("$PROGRAM-BUILD-VER=0"),
                                 QStringLiteral("$PROGRAM-UPDATE-FILE=update.data"),
                                 QStringLiteral("$SERVER-UPDATE-HOST=127.0.0.1"),
                                 QStringLiteral("$SERVER-UPDATE-PORT=%1").arg(server.port()),
                                 QStringLiteral("$SERVER-UPDATE-USER=reader"),
                                 QStringLiteral("$SERVER-UPDATE-PASSWORD=readpw")};
        // Loading the written file into nt().ConfigTokens is what the check and ProductDataFolder
        // then work from, so ProductDataFolder is called only after it.
        QVERIFY(
            WriteTokenFile(nt().ClientFolder + ConfigFileName, TokenFileKind::Scrambled, tokens));
        QCOMPARE(LoadConfiguration(nt().ClientFolder, nt().ConfigTokens), ConfigStatus::Ok);
        m_product = ProductDataFolder();
        QVERIFY(QDir().mkpath(m_product));
        // The check returns its verdict text; the program-update verdict plus UpdateFound means it
        // went as far as downloading.
        QCOMPARE(RunUpdateCheck(), UpdateFoundProgramText);
        QVERIFY(nt().UpdateFound);
        QCOMPARE(readAll(m_product + QStringLiteral("setup.run")), installer);
    }

private slots:
    // Without this, closing the summary window in the first test would end the application while
    // the installer is still awaited.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        m_dir = new QTemporaryDir;
        // An empty result from StartClientTest for the new folder fails the test before it runs.
        QVERIFY(!StartClientTest(m_dir->path()).isEmpty());
    }

    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void downloadedInstallerRuns()
    {
        FtpFixture server;
        // The script writes its working directory to a relative file, so where installer.ran
        // appears and what it holds show the folder it was started in.
        downloadUpdate(server, "#!/bin/sh\npwd > installer.ran\n");
        const QString installer = m_product + QStringLiteral("setup.run");
        // As downloaded, the installer may not be run.
        QVERIFY(!(QFile::permissions(installer) & QFileDevice::ExeOwner));

        TNeroltMainForm summary;
        summary.RefreshSummaryLinks();
        summary.show();
        QVERIFY(QTest::qWaitForWindowExposed(&summary));
        // The end-update link must be usable once the links are refreshed after the update was
        // found.
        QVERIFY(summary.NeroltEndUpdateLink->isLinkEnabled());
        QString warning = QStringLiteral("not reached");
        // Registered before the click, because the click is what opens the update window; the
        // handler then installs from inside it.
        onNextModal(
            [this, &warning](QWidget *modal) {
                auto *window = qobject_cast<TNeroltUpdateForm *>(modal);
                QVERIFY(window);
                // The notice comes first; the installer waits for it.
                QVERIFY(!QFile::exists(m_product + QStringLiteral("installer.ran")));
                warning = InstallFromUpdateWindow(*window);
            },
            &summary);
        summary.NeroltEndUpdateImageClick();
        // An empty warning means the installer was started.
        QCOMPARE(warning, QString());
        // The client ends; the installer runs in the product's data folder.
        QVERIFY(!summary.isVisible());
        QString folder = m_product;
        // The trailing separator is dropped so the folder compares with the trimmed output of pwd.
        folder.chop(1);
        // Retried with a timeout because the installer runs in its own process after the client
        // has ended.
        QTRY_COMPARE_WITH_TIMEOUT(
            QString::fromLocal8Bit(readAll(m_product + QStringLiteral("installer.ran"))).trimmed(),
            QFileInfo(folder).canonicalFilePath(), SoonMs);
        QVERIFY(QFile::permissions(installer) & QFileDevice::ExeOwner);
    }

    void installerThatCannotStartIsReported_data()
    {
        QTest::addColumn<QByteArray>("installer");
        QTest::addColumn<bool>("link");
        // One installer is bytes that are not a program for this system; the other is a runnable
        // script that only becomes a link at the download path.
        QTest::newRow("not a program") << QByteArray("MZ\x90 not for this system") << false;
        QTest::newRow("a link") << QByteArray("#!/bin/sh\npwd > installer.ran\n") << true;
    }
    void installerThatCannotStartIsReported()
    {
        QFETCH(QByteArray, installer);
        QFETCH(bool, link);
        FtpFixture server;
        downloadUpdate(server, installer);
        const QString path = m_product + QStringLiteral("setup.run");
        if (link) {
            // Something else put a link where the download was.
            const QString target = m_dir->path() + QStringLiteral("/elsewhere.sh");
            QVERIFY(QFile::rename(path, target));
            QVERIFY(
                QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner));
            QVERIFY(QFile::link(target, path));
        }

        TNeroltUpdateForm window;
        QCOMPARE(InstallFromUpdateWindow(window), InstallerNotStartedWarning);
        // The client stays, with the window as it was.
        QVERIFY(window.isVisible());
        QVERIFY(!window.InstallChosen());
        QVERIFY(window.NeroltUpdateInstall->isLinkEnabled());
        QVERIFY(!window.NeroltUpdateInstall->isUnderlined());
        // Time for a wrongly started script to write its file; both the product folder and the
        // link target's folder are checked.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(m_product + QStringLiteral("installer.ran")));
        QVERIFY(!QFile::exists(m_dir->path() + QStringLiteral("/installer.ran")));
    }
};

QTEST_MAIN(TestNeroltInstall)
#include "tst_neroltinstall.moc"
