#include "ClientFolders.h"
#include "FtpFixture.h"
#include "NeroltControlCode.h"
#include "NeroltFtp.h"
#include "NeroltMainCode.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Servers that stop answering, met with the client's real timeouts: the self-update keeps its
// 20 seconds whatever the server does, and a close during the check ends it at once.
class TestNeroltStall : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_client;

    void configure(int port)
    {
        const QStringList tokens{QStringLiteral("$PROGRAM-FILE=velmor"),
                                 QStringLiteral("$PROGRAM-CODE=VELMOR"),
                                 QStringLiteral("$PROGRAM-MAIN-VER=2"),
                                 QStringLiteral("$PROGRAM-UPDATE-FILE=update.data"),
                                 QStringLiteral("$SERVER-UPDATE-HOST=127.0.0.1"),
                                 QStringLiteral("$SERVER-UPDATE-PORT=%1").arg(port),
                                 QStringLiteral("$SERVER-UPDATE-USER=reader"),
                                 QStringLiteral("$SERVER-UPDATE-PASSWORD=readpw")};
        QVERIFY(WriteTokenFile(m_client + ConfigFileName, TokenFileKind::Scrambled, tokens));
    }

private slots:
    void initTestCase()
    {
        // The timeouts of the real client: a stalled server costs half a minute per step.
        const FtpSession::Timeouts timeouts = FtpSession::defaultTimeouts();
        QVERIFY(timeouts.responseSeconds >= 30);
        QVERIFY(timeouts.lowSpeedSeconds >= 30);
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        m_dir = new QTemporaryDir;
        m_client = PrepareClientFolders(m_dir->path());
        QVERIFY(!m_client.isEmpty());
        ResetClientState();
    }

    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void startUpGoesOnAfterServerThatNeverGreets()
    {
        FtpFixture server;
        QVERIFY2(server.start({QStringLiteral("--no-greet")}), qPrintable(server.error()));
        configure(server.port());

        // The job window refuses to close while the job runs.
        bool refusedToClose = false;
        QTimer::singleShot(3000, [&refusedToClose] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget *window : windows) {
                auto *job = qobject_cast<TNeroltControlForm *>(window);
                if (job && job->isVisible()) {
                    job->close();
                    refusedToClose = job->isVisible();
                }
            }
        });
        QElapsedTimer clock;
        clock.start();
        TNeroltMainForm form;
        QVERIFY(form.StartUp());
        const qint64 elapsed = clock.elapsed();
        // The job gave up at its limit (twenty seconds and the second before the job starts),
        // with room four times over for a busy machine, yet far below the ten half-minute waits
        // for a greeting that the silent server would cost otherwise. That the limit cuts a
        // step short to the second is shown on RunSelfUpdate itself.
        QVERIFY2(elapsed < 4 * (SelfUpdateLimitMs + 1000), qPrintable(QString::number(elapsed)));
        QVERIFY(refusedToClose);
        QCOMPARE(nt().WindowResult, int(wrClosed));
        QVERIFY(form.NeroltStartTimer->isActive());
        QCOMPARE(nt().MainPanelState, 0);
    }

    void closeDuringCheckEndsItAtOnce_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("stalls mid-file") << QStringList{"--stall-after", "100000"};
        QTest::newRow("no reply to RETR") << QStringList{"--stall-on", "RETR"};
    }
    void closeDuringCheckEndsItAtOnce()
    {
        QFETCH(QStringList, options);
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("velmor/update.data"),
                               "$UPDATE-EXISTS=YES\r\n$UPDATE-INFO-FILE=opis.txt\r\n"));
        QVERIFY(server.putFile(QStringLiteral("velmor/opis.txt"), QByteArray(400000, 'o')));
        QVERIFY(server.start(options));
        configure(server.port());
        nt().ClientFolder = ClientFolderPath();
        nt().UserDataFolder = UserDataFolderPath(nt().ClientFolder);
        QCOMPARE(LoadConfiguration(nt().ClientFolder, nt().ConfigTokens), ConfigStatus::Ok);
        QVERIFY(QDir().mkpath(ProductDataFolder()));

        TNeroltMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QElapsedTimer clock;
        qint64 closedAt = -1;
        QTimer::singleShot(1500, &form, [&] {
            closedAt = clock.elapsed();
            form.close();
        });
        clock.start();
        form.NeroltStartTimerTimer();
        const qint64 ended = clock.elapsed();
        QVERIFY(closedAt > 0);
        // At once: not after the half minute the stalled step would take.
        QVERIFY2(ended - closedAt < 10000, qPrintable(QString::number(ended - closedAt)));
        QVERIFY(!form.isVisible());
        // No summary after a close, and no further attempt.
        QCOMPARE(nt().MainPanelState, 0);
        QCOMPARE(server.commands().count(QStringLiteral("CONNECT")), 1);
        QVERIFY(!QFile::exists(ProductDataFolder() + QStringLiteral("opis.txt")));
    }
};

QTEST_MAIN(TestNeroltStall)
#include "tst_neroltstall.moc"
