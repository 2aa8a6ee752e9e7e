/*
 * Tests the client's start-up: where the client and user data folders resolve, the self-update
 * over FTP, the hand-over to a companion program, configuration warnings and the start-up window
 * that cannot be closed during its job. Before each test, init makes a fresh temporary client
 * folder and home, and environment variables point the code under test at them. writeConfig then
 * writes the scrambled token file that start-up reads. WarningCatcher closes warning boxes as they
 * appear so blocking calls return, and keeps their text for comparison. FtpFixture keeps a log of
 * commands, including CONNECT entries, which the tests count to prove how many connections and
 * logins took place.
 */
#include "FtpFixture.h"
#include "NeroltControlCode.h"
#include "NeroltMainCode.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "NeroltWarningCode.h"
#include "TestFiles.h"
#include "Waits.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace
{

// Closes every warning box that appears, with Escape, and keeps its text.
class WarningCatcher : public QObject
{
public:
    // Help-label text of each warning box caught, in the order the timer found them; empty means
    // no warning was shown.
    QStringList texts;
    WarningCatcher()
    {
        // A polling timer is used because Qt timers keep firing while a modal box runs its own
        // event loop, so boxes opened inside a blocking call such as StartUp are still found.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget *window : windows) {
                auto *box = qobject_cast<TNeroltWarningForm *>(window);
                if (box && box->isVisible()) {
                    texts << box->NeroltWarningHelpLabel->toPlainText();
                    // The release goes to the help label, not to the box; the box is expected to
                    // close on it so the blocking call can return.
                    QTest::keyRelease(box->NeroltWarningHelpLabel, Qt::Key_Escape);
                }
            }
        });
        m_timer.start(50);
    }

private:
    QTimer m_timer;
};

} // namespace

class TestNeroltStartup : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_client; // ends in '/'
    // Fake HOME for the code under test, so the user data folder lands inside the temporary
    // folder.
    QString m_home;

    // Always writes the program file and code tokens; the four server tokens come only for a
    // positive port, then extra. With port 0 there is no server, so any update step fails at once
    // without touching the network.
    void writeConfig(const QStringList &extra, int port = 0,
                     const QString &program = QStringLiteral("velmor"))
    {
        QStringList tokens{QStringLiteral("$PROGRAM-FILE=") + program,
                           QStringLiteral("$PROGRAM-CODE=VELMOR")};
        if (port > 0) {
            tokens << QStringLiteral("$SERVER-UPDATE-HOST=127.0.0.1")
                   << QStringLiteral("$SERVER-UPDATE-PORT=%1").arg(port)
                   << QStringLiteral("$SERVER-UPDATE-USER=reader")
                   << QStringLiteral("$SERVER-UPDATE-PASSWORD=readpw");
        }
        tokens += extra;
        // QVERIFY inside a helper returns only from the helper: the failure is recorded, but the
        // calling test goes on.
        QVERIFY(WriteTokenFile(m_client + ConfigFileName, TokenFileKind::Scrambled, tokens));
    }

    // Puts a version file and a new client under nerolt/ on the fixture; the client itself is the
    // bytes "NEW CLIENT", which the tests compare after download.
    static void offerVersion(FtpFixture &server, const QByteArray &version)
    {
        QVERIFY(server.putFile(QStringLiteral("nerolt/nerolt.ver"), version));
        QVERIFY(server.putFile(QStringLiteral("nerolt/nerolt.exe"), "NEW CLIENT"));
    }

    // A shell script at the path the code under test uses for its companion. When run, it leaves
    // kelvast.ran, which the tests look for in the client folder. Owner read, write and execute
    // are needed for it to start.
    void installCompanion()
    {
        const QString path = CompanionProgramPath(m_client);
        QVERIFY(writeAll(path, "#!/bin/sh\necho started > kelvast.ran\n"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner));
    }

private slots:
    // Each test gets a fresh folder tree. NEROLT_CLIENT_FOLDER and HOME are redirected and
    // USERPROFILE is unset, because USERPROFILE would take precedence over HOME. The file "velmor"
    // is the program named by writeConfig's default $PROGRAM-FILE. ResetClientState runs before
    // the folders are set, so globals left by an earlier test do not leak in.
    void init()
    {
        m_dir = new QTemporaryDir;
        m_client = m_dir->path() + QStringLiteral("/client/");
        m_home = m_dir->path() + QStringLiteral("/home");
        QDir().mkpath(m_client);
        QDir().mkpath(m_home);
        qputenv("NEROLT_CLIENT_FOLDER", m_client.toUtf8());
        qputenv("HOME", m_home.toUtf8());
        qunsetenv("USERPROFILE");
        QVERIFY(writeAll(m_client + QStringLiteral("velmor"), "product"));
        ResetClientState();
        nt().ClientFolder = ClientFolderPath();
        nt().UserDataFolder = UserDataFolderPath(nt().ClientFolder);
    }

    void cleanup()
    {
        // Deleting the QTemporaryDir removes the whole tree.
        delete m_dir;
        m_dir = nullptr;
    }

    void folders()
    {
        QCOMPARE(nt().ClientFolder, m_client);
        // The user data folder is the profile folder plus "/Dane aplikacji/nerolt/", with a
        // trailing '/'.
        QCOMPARE(nt().UserDataFolder, m_home + QStringLiteral("/Dane aplikacji/nerolt/"));
        QVERIFY(QDir(nt().UserDataFolder).isEmpty()); // the write test leaves nothing

        // USERPROFILE, in any case of its name, comes before HOME.
        const QString profile = m_dir->path() + QStringLiteral("/profile");
        // The name is mixed case and the value padded with spaces: the name must match without
        // regard to case, and the value must be trimmed.
        qputenv("userProfile", (QStringLiteral("  ") + profile + QStringLiteral(" ")).toUtf8());
        QCOMPARE(UserDataFolderPath(m_client), profile + QStringLiteral("/Dane aplikacji/nerolt/"));
        qunsetenv("userProfile");

        // A profile where nothing can be created: the client folder.
        QVERIFY(writeAll(m_dir->path() + QStringLiteral("/blocked"), "a file, not a folder"));
        // HOME now names a plain file, so no folder can be made under it.
        qputenv("HOME", (m_dir->path() + QStringLiteral("/blocked")).toUtf8());
        QCOMPARE(UserDataFolderPath(m_client), m_client);

        // Only ASCII letters are lowered: "VELMOR" becomes "velmor", while "Ł" and the rest stay
        // as given.
        QCOMPARE(ProductFolderName(QStringLiteral("VELMOR-Łódź2")), QStringLiteral("velmor-Łódź2"));
    }

    void selfUpdate_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<int>("result");
        // The installed client counts as 1.0.20: the same numbers give wrDone and build 21 gives
        // wrNewClient.
        QTest::newRow("same version") << QByteArray("$UPDATE-MAIN-VER=1\r\n$UPDATE-SUB-VER=0\r\n"
                                                    "$UPDATE-BUILD-VER=20\r\n")
                                      << int(wrDone);
        QTest::newRow("newer build") << QByteArray("$UPDATE-MAIN-VER=1\r\n$UPDATE-SUB-VER=0\r\n"
                                                   "$UPDATE-BUILD-VER=21\r\n")
                                     << int(wrNewClient);
        QTest::newRow("no keys") << QByteArray("$OTHER=1\r\n") << int(wrDone);
        // A main version of 2 would be newer, but the unparsable sub version makes the whole file
        // count as no update.
        QTest::newRow("not a number") << QByteArray("$UPDATE-MAIN-VER=2\r\n$UPDATE-SUB-VER=x\r\n"
                                                    "$UPDATE-BUILD-VER=0\r\n")
                                      << int(wrDone);
    }
    void selfUpdate()
    {
        QFETCH(QByteArray, version);
        QFETCH(int, result);
        FtpFixture server;
        offerVersion(server, version);
        QVERIFY2(server.start(), qPrintable(server.error()));
        writeConfig({}, server.port());
        // Leftovers of an interrupted run do not block the next one.
        QVERIFY(writeAll(nt().UserDataFolder + QStringLiteral("nerolt.ver"), "stale"));
        QVERIFY(writeAll(m_client + QStringLiteral("nerolt.new"), "stale"));

        // Two results are possible: wrNewClient after a newer client was downloaded, or wrDone
        // when there is nothing to fetch.
        QCOMPARE(RunSelfUpdate(), result);
        // The downloaded version file is removed whatever the outcome, as is the stale one written
        // above.
        QVERIFY(!QFile::exists(nt().UserDataFolder + QStringLiteral("nerolt.ver")));
        if (result == wrNewClient)
            QCOMPARE(readAll(m_client + QStringLiteral("nerolt.new")), QByteArray("NEW CLIENT"));
        else
            QVERIFY(!server.commands().contains(QStringLiteral("RETR nerolt.exe")));
        // One connection carries both the version check and the download.
        QCOMPARE(server.commands().count(QStringLiteral("CONNECT")), 1);
    }

    void selfUpdateGivesUpAfterTenAttempts()
    {
        FtpFixture server;
        offerVersion(server, "$UPDATE-MAIN-VER=9\r\n$UPDATE-SUB-VER=0\r\n$UPDATE-BUILD-VER=0\r\n");
        // The server turns every login away, so each attempt fails after USER.
        QVERIFY(server.start({QStringLiteral("--refuse-login")}));
        writeConfig({}, server.port());
        QCOMPARE(RunSelfUpdate(), int(wrClosed));
        // Each attempt starts afresh from connecting.
        QCOMPARE(server.commands().count(QStringLiteral("USER reader")), FtpAttempts);
        QCOMPARE(server.commands().count(QStringLiteral("CONNECT")), FtpAttempts);

        // No server configured at all: ten quick failures, no crash.
        writeConfig({});
        // With no host configured, each attempt fails before any network step.
        QCOMPARE(RunSelfUpdate(), int(wrClosed));
    }

    // Whatever the server does, the self-update gives up at its limit (shortened here; the
    // real one is proven by tst_neroltstall) and leaves no part of a new client behind.
    void selfUpdateEndsAtItsLimit_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("never greets") << QStringList{"--no-greet"};
        QTest::newRow("no reply to RETR") << QStringList{"--stall-on", "RETR"};
        QTest::newRow("stalls mid-file") << QStringList{"--stall-after", "100000"};
    }
    void selfUpdateEndsAtItsLimit()
    {
        QFETCH(QStringList, options);
        FtpFixture server;
        offerVersion(server, "$UPDATE-MAIN-VER=1\r\n$UPDATE-SUB-VER=0\r\n$UPDATE-BUILD-VER=21\r\n");
        // 400000 bytes, so the stall after 100000 bytes falls in the middle of the file.
        QVERIFY(server.putFile(QStringLiteral("nerolt/nerolt.exe"), QByteArray(400000, 'n')));
        QVERIFY(server.start(options));
        writeConfig({}, server.port());
        QElapsedTimer clock;
        clock.start();
        int progressCalls = 0;
        // The callback is counted on each call; the second argument, 1500 ms, is the shortened
        // limit.
        QCOMPARE(RunSelfUpdate([&progressCalls](qint64, qint64) { ++progressCalls; }, 1500),
                 int(wrClosed));
        // Ended at the limit, not after the half minute a silent server costs a step.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        // The window was kept alive all the while (a call every 100 ms; a busy machine may skip
        // some).
        QVERIFY(progressCalls >= 3);
        // Besides no nerolt.new, the listing shows no hidden or temporary file left: only the
        // config and the program.
        QVERIFY(!QFile::exists(m_client + QStringLiteral("nerolt.new")));
        QCOMPARE(QDir(m_client).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{ConfigFileName, QStringLiteral("velmor")}));
    }

    // A newer client plus an installed companion: StartUp returns false, the companion is
    // launched, and the start timer is left off.
    void startUpHandsOverToCompanion()
    {
        FtpFixture server;
        offerVersion(server, "$UPDATE-MAIN-VER=1\r\n$UPDATE-SUB-VER=0\r\n$UPDATE-BUILD-VER=21\r\n");
        QVERIFY(server.start());
        writeConfig({}, server.port());
        installCompanion();
        WarningCatcher warnings;
        TNeroltMainForm form;
        // false means the client stops here and leaves the rest to the companion.
        QVERIFY(!form.StartUp());
        QCOMPARE(nt().WindowResult, int(wrNewClient));
        QCOMPARE(readAll(m_client + QStringLiteral("nerolt.new")), QByteArray("NEW CLIENT"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_client + QStringLiteral("kelvast.ran")), SoonMs);
        QVERIFY(!form.NeroltStartTimer->isActive());
        QVERIFY(warnings.texts.isEmpty());
    }

    // A newer client but no companion to install it: start-up goes on as usual, without a warning.
    void startUpGoesOnWithoutCompanion()
    {
        FtpFixture server;
        offerVersion(server, "$UPDATE-MAIN-VER=1\r\n$UPDATE-SUB-VER=0\r\n$UPDATE-BUILD-VER=21\r\n");
        QVERIFY(server.start());
        writeConfig({}, server.port());
        WarningCatcher warnings;
        TNeroltMainForm form;
        QVERIFY(form.StartUp());
        QVERIFY(form.NeroltStartTimer->isActive());
        QVERIFY(warnings.texts.isEmpty());
    }

    // The client is current, so there is no download, the companion stays idle, and start-up
    // prepares the product's data folder.
    void startUpWithCurrentClient()
    {
        FtpFixture server;
        offerVersion(server, "$UPDATE-MAIN-VER=1\r\n$UPDATE-SUB-VER=0\r\n$UPDATE-BUILD-VER=20\r\n");
        QVERIFY(server.start());
        writeConfig({QStringLiteral("$PROGRAM-MAIN-VER=3")}, server.port());
        installCompanion();
        WarningCatcher warnings;
        TNeroltMainForm form;
        QVERIFY(form.StartUp());
        QCOMPARE(nt().WindowResult, int(wrDone));
        QVERIFY(!QFile::exists(m_client + QStringLiteral("nerolt.new")));
        QVERIFY(QFileInfo(ProductDataFolder()).isDir());
        // The product folder is the user data folder plus the lowered program code and '/': VELMOR
        // becomes "velmor/".
        QCOMPARE(ProductDataFolder(), nt().UserDataFolder + QStringLiteral("velmor/"));
        QCOMPARE(GetTokenValue(nt().ConfigTokens, QStringLiteral("$PROGRAM-MAIN-VER=")),
                 QStringLiteral("3"));
        QCOMPARE(nt().MainPanelState, 0);
        QVERIFY(form.NeroltStartTimer->isActive());
        QVERIFY(warnings.texts.isEmpty());
        // Long enough for a launched companion to have written its marker.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(m_client + QStringLiteral("kelvast.ran")));
    }

    void configurationWarnings_data()
    {
        // Kind 0 leaves the config absent, and kind 1 puts a folder in its place.
        QTest::addColumn<int>("kind"); // 0 missing, 1 unreadable, 2 tokens below
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QString>("warning");
        QTest::newRow("missing") << 0 << QStringList() << ConfigAccessWarning;
        QTest::newRow("unreadable") << 1 << QStringList() << ConfigAccessWarning;
        QTest::newRow("no program")
            << 2 << QStringList{QStringLiteral("$PROGRAM-CODE=VELMOR")} << ConfigContentWarning;
        QTest::newRow("program not there") << 2
                                           << QStringList{QStringLiteral("$PROGRAM-FILE=other"),
                                                          QStringLiteral("$PROGRAM-CODE=VELMOR")}
                                           << ConfigContentWarning;
        // A program beside the client folder exists, but only the client's own files count.
        QTest::newRow("program outside the folder")
            << 2
            << QStringList{QStringLiteral("$PROGRAM-FILE=../outside.sh"),
                           QStringLiteral("$PROGRAM-CODE=VELMOR")}
            << ConfigContentWarning;
        // @OUTSIDE@ is replaced in configurationWarnings by the absolute path of outside.sh, which
        // exists.
        QTest::newRow("program by absolute path")
            << 2
            << QStringList{QStringLiteral("$PROGRAM-FILE=@OUTSIDE@"),
                           QStringLiteral("$PROGRAM-CODE=VELMOR")}
            << ConfigContentWarning;
        QTest::newRow("no code") << 2
                                 << QStringList{QStringLiteral("$PROGRAM-FILE=velmor"),
                                                QStringLiteral("$PROGRAM-CODE=")}
                                 << ConfigContentWarning;
        // The product code names one folder inside the user data folder, nothing else.
        for (const char *code : {"../x", "../../../EVIL", "..\\x", "@OUTSIDE@", "..", "x/y"})
            QTest::addRow("code %s", code)
                << 2
                << QStringList{QStringLiteral("$PROGRAM-FILE=velmor"),
                               QStringLiteral("$PROGRAM-CODE=") + QLatin1String(code)}
                << ConfigContentWarning;
        // An empty warning means start-up should succeed and show no box.
        QTest::newRow("good") << 2
                              << QStringList{QStringLiteral("$PROGRAM-FILE=velmor"),
                                             QStringLiteral("$PROGRAM-CODE=VELMOR")}
                              << QString();
    }
    void configurationWarnings()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, tokens);
        QFETCH(QString, warning);
        const QString outside = m_dir->path() + QStringLiteral("/outside.sh");
        tokens.replaceInStrings(QStringLiteral("@OUTSIDE@"), outside);
        if (kind == 1)
            QVERIFY(QDir().mkpath(m_client + ConfigFileName)); // exists, cannot be read
        if (kind == 2)
            QVERIFY(WriteTokenFile(m_client + ConfigFileName, TokenFileKind::Scrambled, tokens));
        // Written for every row, so a rejection never comes from the program's absence.
        QVERIFY(writeAll(outside, "#!/bin/sh\n"));
        WarningCatcher warnings;
        TNeroltMainForm form;
        // StartUp returns true exactly when no warning is expected, and then no box may appear.
        QCOMPARE(form.StartUp(), warning.isEmpty());
        QCOMPARE(warnings.texts, warning.isEmpty() ? QStringList() : QStringList{warning});
        // Nothing was made outside the client's data folder.
        QCOMPARE(QDir(m_home + QStringLiteral("/Dane aplikacji"))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"nerolt"});
        // For "../../../EVIL", lowered and resolved from home/Dane aplikacji/nerolt/, the folder
        // would land at the temporary root as "evil".
        QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/evil")));
    }

    void badConfigurationLineIsIgnored()
    {
        // Each good line is scrambled on its own, while the middle line stays plain, so that line
        // alone is unreadable.
        QVERIFY(writeAll(m_client + ConfigFileName,
                         ScrambleText(QStringLiteral("$PROGRAM-FILE=velmor")).toLatin1() +
                             "\r\n@NOT-A-LINE\r\n" +
                             ScrambleText(QStringLiteral("$PROGRAM-CODE=VELMOR")).toLatin1() +
                             "\r\n"));
        QString tokens;
        QCOMPARE(LoadConfiguration(m_client, tokens), ConfigStatus::Ok);
        // Each line contributes its text and a tab; the bad line contributes empty text, hence the
        // double tab.
        QCOMPARE(tokens, QStringLiteral("$PROGRAM-FILE=velmor\t\t$PROGRAM-CODE=VELMOR\t"));
    }

    // Uses the self-update window on its own, with no server configured.
    void selfUpdateWindowRefusesToCloseDuringItsJob()
    {
        writeConfig({});
        TNeroltControlForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(nt().JobFinished, false);
        QCOMPARE(form.NeroltControlHelpLabel->toPlainText(),
                 QStringLiteral("Trwa uruchamianie programu. Proszę czekać ..."));
        // close() and Escape are both refused while the job runs.
        form.close();
        QVERIFY(form.isVisible());
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        // The job runs after a second, fails fast without a server and closes the window.
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), SoonMs);
        QCOMPARE(nt().JobFinished, true);
        QCOMPARE(nt().WindowResult, int(wrClosed));
    }
};

QTEST_MAIN(TestNeroltStartup)
#include "tst_neroltstartup.moc"
