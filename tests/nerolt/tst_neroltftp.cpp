/*
 * Drives FtpSession against the loopback FtpFixture. Each slot puts files into the fixture and
 * starts it, some with options that make the server misbehave. It then calls connect, login,
 * changeDir, get, put or modificationTime and checks the returned flags, lastError(), the local
 * folder and the command log the fixture records. initTestCase sets default timeouts for every
 * session created afterwards, and stopBreaksOffASilentStep replaces them for its own session. Each
 * download that fails is expected to leave neither its target nor any other file in the local
 * folder.
 */
#include "FtpFixture.h"
#include "NeroltFtp.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// A file that cannot be opened reads as an empty array, so a missing file compares equal to empty
// content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestNeroltFtp : public QObject
{
    Q_OBJECT

    // Connects and logs in as the given user.
    bool open(FtpSession &ftp, const FtpFixture &server, const QString &user = "reader",
              const QString &password = "readpw")
    {
        ftp.setHost(QStringLiteral("127.0.0.1"));
        ftp.setPort(server.port());
        // connect() alone does not prove the server answered (see unreachableServer), so a dead
        // server may show only as login() returning false.
        if (!ftp.connect())
            return false;
        ftp.setUsername(user);
        ftp.setPassword(password);
        return ftp.login();
    }

private slots:
    void initTestCase()
    {
        // Short enough for the stalled servers to run into them, long enough for a working
        // server on a busy machine never to.
        FtpSession::Timeouts timeouts;
        timeouts.connectMs = 10000;
        timeouts.responseSeconds = 5;
        // Together with lowSpeedSeconds, this bounds a transfer that keeps trickling, which the
        // response timeout alone would not end.
        timeouts.lowSpeedBytes = 1000;
        timeouts.lowSpeedSeconds = 3;
        // Set as defaults, these apply to each FtpSession the slots create, unless the session
        // calls setTimeouts itself.
        FtpSession::setDefaultTimeouts(timeouts);
    }

    void downloadFromFolder()
    {
        FtpFixture server;
        QByteArray big(300000, 'x');
        QVERIFY(server.putFile(QStringLiteral("nerolt/nerolt.ver"), "$UPDATE-MAIN-VER=1\r\n"));
        QVERIFY(server.putFile(QStringLiteral("nerolt/nerolt.exe"), big));
        QVERIFY2(server.start(), qPrintable(server.error()));
        QTemporaryDir local;

        FtpSession ftp;
        qint64 lastProgress = 0;
        // Only the latest byte count is kept; after both downloads it must equal the size of the
        // last file, 300000.
        ftp.setProgress([&](qint64 done, qint64) { lastProgress = done; });
        QVERIFY2(open(ftp, server), qPrintable(ftp.lastError()));
        QVERIFY(ftp.isConnected());
        QVERIFY2(ftp.changeDir(QStringLiteral("nerolt")), qPrintable(ftp.lastError()));
        QVERIFY(ftp.get(QStringLiteral("nerolt.ver"), local.filePath("nerolt.ver")));
        QVERIFY(ftp.get(QStringLiteral("nerolt.exe"), local.filePath("nerolt.new")));
        ftp.disconnect();
        QVERIFY(!ftp.isConnected());

        QCOMPARE(readAll(local.filePath("nerolt.ver")), QByteArray("$UPDATE-MAIN-VER=1\r\n"));
        QCOMPARE(readAll(local.filePath("nerolt.new")), big);
        QCOMPARE(lastProgress, qint64(big.size()));
        // One connection, one login, the folder changed once; the password is not logged.
        const QStringList commands = server.commands();
        // "CONNECT" is the fixture's own log entry for a new connection, so a count of 1 shows
        // both downloads shared it.
        QCOMPARE(commands.count(QStringLiteral("CONNECT")), 1);
        QCOMPARE(commands.count(QStringLiteral("USER reader")), 1);
        QCOMPARE(commands.count(QStringLiteral("CWD nerolt")), 1);
        QVERIFY(commands.contains(QStringLiteral("RETR nerolt.exe")));
        // APPE is the FTP append command; none may appear in the log of a session that only
        // downloads.
        QVERIFY(!commands.filter(QStringLiteral("APPE")).size());
    }

    void refusesToOverwriteALocalFile()
    {
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("a.txt"), "new"));
        QVERIFY2(server.start(), qPrintable(server.error()));
        QTemporaryDir local;
        QFile old(local.filePath("a.txt"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();

        FtpSession ftp;
        QVERIFY(open(ftp, server));
        // get() refuses an existing local target: it returns false, sets lastError, and the
        // earlier "old" content stays.
        QVERIFY(!ftp.get(QStringLiteral("a.txt"), local.filePath("a.txt")));
        QVERIFY(!ftp.lastError().isEmpty());
        QCOMPARE(readAll(local.filePath("a.txt")), QByteArray("old"));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("folder");
        // For example, the "missing folder" row: login succeeds, changeDir fails, and get is never
        // tried.
        QTest::addColumn<int>("failingStep"); // 1 login, 2 change folder, 3 download
        QTest::newRow("wrong password") << QStringList() << "bad"
                                        << "nerolt" << 1;
        QTest::newRow("login refused") << QStringList{"--refuse-login"} << "readpw"
                                       << "nerolt" << 1;
        QTest::newRow("missing folder") << QStringList() << "readpw"
                                        << "nosuch" << 2;
        QTest::newRow("dropped transfer") << QStringList{"--drop-after", "50000"} << "readpw"
                                          << "nerolt" << 3;
        QTest::newRow("stalled reply") << QStringList{"--stall-on", "RETR"} << "readpw"
                                       << "nerolt" << 3;
        QTest::newRow("trickling transfer") << QStringList{"--slow", "100"} << "readpw"
                                            << "nerolt" << 3;
    }
    void failures()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, password);
        QFETCH(QString, folder);
        QFETCH(int, failingStep);
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("nerolt/nerolt.exe"), QByteArray(200000, 'y')));
        QVERIFY2(server.start(options), qPrintable(server.error()));
        QTemporaryDir local;
        const QString target = local.filePath("nerolt.new");

        QElapsedTimer clock;
        clock.start();
        FtpSession ftp;
        const bool loggedIn = open(ftp, server, QStringLiteral("reader"), password);
        // Login succeeds only for rows whose failure comes later, that is when failingStep is 2 or
        // 3.
        QCOMPARE(loggedIn, failingStep > 1);
        if (loggedIn) {
            const bool changed = ftp.changeDir(folder);
            QCOMPARE(changed, failingStep > 2);
            if (changed)
                QVERIFY(!ftp.get(QStringLiteral("nerolt.exe"), target));
        }
        QVERIFY(!ftp.lastError().isEmpty());
        // The password check bites only on the wrong password "bad"; for the rows that use
        // "readpw" it always passes.
        QVERIFY(!ftp.lastError().contains(password) || password == "readpw");
        // Complete or absent: a broken download leaves nothing, not even its temporary file.
        QVERIFY(!QFile::exists(target));
        // Hidden files are listed too, so a leftover temporary file of any name would fail this
        // comparison.
        QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // A stalled server ends the attempt through these timeouts, well before the client's
        // own half minute.
        QVERIFY2(clock.elapsed() < 25000, qPrintable(QString::number(clock.elapsed())));
    }

    // A server that says nothing: a stop or the deadline breaks the step off at once, where
    // the timeouts alone would wait half a minute; the progress function keeps being called.
    void stopBreaksOffASilentStep_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("byDeadline");
        // Each case, except where a deadline ends it, is broken off by a stop function that turns
        // true 600 ms after the clock starts.
        QTest::newRow("never greets") << QStringList{"--no-greet"} << false;
        QTest::newRow("no reply to RETR") << QStringList{"--stall-on", "RETR"} << false;
        QTest::newRow("stalls mid-file") << QStringList{"--stall-after", "20000"} << false;
        QTest::newRow("never greets, deadline") << QStringList{"--no-greet"} << true;
        QTest::newRow("stalls mid-file, deadline") << QStringList{"--stall-after", "20000"} << true;
    }
    void stopBreaksOffASilentStep()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, byDeadline);
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("nerolt.exe"), QByteArray(300000, 'z')));
        QVERIFY2(server.start(options), qPrintable(server.error()));
        QTemporaryDir local;
        const QString target = local.filePath("nerolt.new");

        FtpSession ftp;
        // Timeouts of 30 s replace the defaults, so within the 10 s bound below only the stop or
        // the deadline can end the step.
        FtpSession::Timeouts patient;
        patient.connectMs = 30000;
        patient.responseSeconds = 30;
        patient.lowSpeedSeconds = 30;
        ftp.setTimeouts(patient);
        QElapsedTimer clock;
        int calls = 0;
        ftp.setProgress([&calls](qint64, qint64) { ++calls; });
        if (byDeadline)
            ftp.setDeadline(QDeadlineTimer(600));
        else
            ftp.setStopRequested([&clock] { return clock.isValid() && clock.elapsed() >= 600; });
        clock.start();
        const bool loggedIn = open(ftp, server);
        // The "--no-greet" rows fail inside open(); the others log in and fail in get().
        QCOMPARE(loggedIn, !options.contains(QStringLiteral("--no-greet")));
        if (loggedIn)
            QVERIFY(!ftp.get(QStringLiteral("nerolt.exe"), target));
        // Broken off at the stop, not after the half minute of the timeouts.
        const qint64 elapsed = clock.elapsed();
        // The lower bound of 500 ms shows the step ran until the stop at about 600 ms and did not
        // fail earlier for another reason.
        QVERIFY2(elapsed >= 500 && elapsed < 10000, qPrintable(QString::number(elapsed)));
        QVERIFY(ftp.wasStopped());
        // Called again and again while the step waits (every 100 ms; a busy machine may skip some).
        QVERIFY(calls >= 2);
        QVERIFY(!QFile::exists(target));
        // Once stopped, nothing more is tried.
        QVERIFY(!ftp.connect());
        // Closing a stopped session does not wait for the silent server's answer.
        QElapsedTimer closing;
        closing.start();
        ftp.disconnect();
        QVERIFY2(closing.elapsed() < 10000, qPrintable(QString::number(closing.elapsed())));
    }

    // A server that does not state the file's size as a number, before and after the
    // transfer, fails the download: the transfer, which here sends half the file and ends as
    // if whole, is not even asked for when the size before it is missing.
    void noStatedSizeNoDownload_data()
    {
        // The retrieved column tells whether RETR is expected to be sent, once, or never.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("retrieved");
        // Builds the options for a fixture that answers SIZE for nerolt.exe with the given text
        // and sends only half of that file.
        const auto sizeReply = [](const char *reply) {
            return QStringList{QStringLiteral("--size-reply"),
                               QStringLiteral("nerolt.exe:") + QLatin1String(reply),
                               QStringLiteral("--half"), QStringLiteral("nerolt.exe")};
        };
        QTest::newRow("SIZE unknown to the server")
            << QStringList{QStringLiteral("--no-size"), QStringLiteral("--half"),
                           QStringLiteral("nerolt.exe")}
            << false;
        QTest::newRow("550") << sizeReply("550 Not a plain file.") << false;
        QTest::newRow("502") << sizeReply("502 Command not implemented.") << false;
        QTest::newRow("letters") << sizeReply("213 abc") << false;
        QTest::newRow("negative") << sizeReply("213 -5") << false;
        QTest::newRow("plus sign") << sizeReply("213 +70000") << false;
        QTest::newRow("words after the number") << sizeReply("213 70000 bytes") << false;
        QTest::newRow("no number") << sizeReply("213 ") << false;
        // Both this row and the next are numbers that do not fit a signed 64-bit size;
        // 9223372036854775808 is one past the qint64 maximum.
        QTest::newRow("20 digits") << sizeReply("213 18446744073709621616") << false;
        QTest::newRow("beyond 64 bits") << sizeReply("213 9223372036854775808") << false;
        // A reply code other than 213 that still carries the number lets RETR be sent, yet the
        // download still fails with a size error.
        QTest::newRow("another reply than 213") << sizeReply("200 70000") << true;
        // The SIZE answered after the transfer fails, so RETR was sent once and the half file that
        // arrived is not kept.
        QTest::newRow("refused after the transfer")
            << QStringList{QStringLiteral("--size-reply-after"),
                           QStringLiteral("nerolt.exe:550 Not a plain file.")}
            << true;
        QTest::newRow("letters after the transfer")
            << QStringList{QStringLiteral("--size-reply-after"),
                           QStringLiteral("nerolt.exe:213 abc")}
            << true;
    }
    void noStatedSizeNoDownload()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, retrieved);
        FtpFixture server;
        const QByteArray content(70000, 's');
        QVERIFY(server.putFile(QStringLiteral("nerolt.exe"), content));
        QVERIFY2(server.start(options), qPrintable(server.error()));
        QTemporaryDir local;
        FtpSession ftp;
        qint64 mostProgress = 0;
        // The largest count reported is kept; when RETR is never sent it must stay at 0.
        ftp.setProgress([&](qint64 done, qint64) { mostProgress = qMax(mostProgress, done); });
        QVERIFY(open(ftp, server));
        QVERIFY(!ftp.get(QStringLiteral("nerolt.exe"), local.filePath("nerolt.new")));
        // In every row the failure is reported as a size problem, not as a transfer error.
        QVERIFY2(ftp.lastError().contains(QStringLiteral("size")), qPrintable(ftp.lastError()));
        QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(server.commands().count(QStringLiteral("RETR nerolt.exe")), retrieved ? 1 : 0);
        if (!retrieved)
            QCOMPARE(mostProgress, qint64(0));
    }

    // A server that sends far more than the size it gave: the transfer is broken off once that
    // size is passed, not read on to fill the disk, and nothing is kept.
    void moreThanTheSizeIsNotReadOn()
    {
        FtpFixture server;
        // 30 MiB are sent in all, while progress must stop below 1 MiB, showing the read was
        // broken off early.
        const int size = 30 * 1024 * 1024;
        QVERIFY(server.putFile(QStringLiteral("nerolt.exe"), QByteArray(size, 'x')));
        QVERIFY2(server.start({QStringLiteral("--size-lie"),
                               QStringLiteral("nerolt.exe:%1").arg(1000 - size)}),
                 qPrintable(server.error()));
        QTemporaryDir local;
        FtpSession ftp;
        qint64 mostProgress = 0;
        ftp.setProgress([&](qint64 done, qint64) { mostProgress = qMax(mostProgress, done); });
        QVERIFY(open(ftp, server));
        QVERIFY(!ftp.get(QStringLiteral("nerolt.exe"), local.filePath("nerolt.new")));
        // Progress below 1 MiB means the client stopped reading long before the 30 MiB the server
        // kept sending.
        QVERIFY2(mostProgress < 1024 * 1024, qPrintable(QString::number(mostProgress)));
        QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void unreachableServer()
    {
        FtpFixture server;
        QVERIFY(server.start());
        // The port of a fixture that has been stopped, so nothing listens on it.
        const int port = server.port();
        server.stop();
        FtpSession ftp;
        ftp.setHost(QStringLiteral("127.0.0.1"));
        ftp.setPort(port);
        // connect() still returns true here; the refused connection shows up only at login(),
        // which then leaves the session disconnected.
        QVERIFY(ftp.connect());
        ftp.setUsername(QStringLiteral("reader"));
        ftp.setPassword(QStringLiteral("readpw"));
        QVERIFY(!ftp.login());
        QVERIFY(!ftp.isConnected());
    }

    void hostNameIsNotPartOfTheUrlSyntax_data()
    {
        QTest::addColumn<QString>("host");
        // Each host here is either empty or carries URL syntax, a user part or a path, and both
        // connect() and login() must refuse it.
        QTest::newRow("empty") << "";
        QTest::newRow("user part") << "me:pw@127.0.0.1";
        QTest::newRow("path") << "127.0.0.1/x";
    }
    void hostNameIsNotPartOfTheUrlSyntax()
    {
        QFETCH(QString, host);
        FtpSession ftp;
        ftp.setHost(host);
        QVERIFY(!ftp.connect());
        QVERIFY(!ftp.login());
    }

    void modificationTime()
    {
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("cat/katalog.pdf"), "pdf"));
        // A fixed UTC time written onto the served file, so the seconds returned can be compared
        // exactly.
        const QDateTime stamp(QDate(2023, 6, 1), QTime(12, 0, 0), Qt::UTC);
        QFile file(server.rootFolder() + QStringLiteral("cat/katalog.pdf"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(server.start());
        FtpSession ftp;
        QVERIFY(open(ftp, server));
        QVERIFY(ftp.changeDir(QStringLiteral("cat")));
        qint64 seconds = -1;
        QVERIFY2(ftp.modificationTime(QStringLiteral("katalog.pdf"), seconds),
                 qPrintable(ftp.lastError()));
        QCOMPARE(seconds, stamp.toSecsSinceEpoch());

        FtpFixture noMdtm;
        QVERIFY(noMdtm.putFile(QStringLiteral("katalog.pdf"), "pdf"));
        QVERIFY(noMdtm.start({QStringLiteral("--no-mdtm")}));
        FtpSession other;
        QVERIFY(open(other, noMdtm));
        // Reset to -1 first, so the 0 read back shows that modificationTime() wrote it even though
        // the server has no MDTM.
        seconds = -1;
        QVERIFY(other.modificationTime(QStringLiteral("katalog.pdf"), seconds));
        QCOMPARE(seconds, qint64(0));
    }

    void uploadStoresIntoLoginFolder()
    {
        FtpFixture server;
        QVERIFY(server.start());
        QTemporaryDir local;
        const QString order = local.filePath("order.data");
        QFile file(order);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("$ORDER=1\r\n");
        file.close();
        QFile existing(server.uploadFolder() + QStringLiteral("zamowienie.1.data"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        // This earlier content is longer than the upload, so an append or a partial overwrite
        // would leave extra bytes.
        existing.write("a much longer earlier content\r\n");
        existing.close();

        FtpSession ftp;
        QVERIFY(open(ftp, server, QStringLiteral("writer"), QStringLiteral("writepw")));
        QVERIFY2(ftp.put(order, QStringLiteral("zamowienie.1.data")), qPrintable(ftp.lastError()));
        ftp.disconnect();
        // Replaced, not appended to.
        QCOMPARE(readAll(server.uploadFolder() + QStringLiteral("zamowienie.1.data")),
                 QByteArray("$ORDER=1\r\n"));
        QVERIFY(server.commands().contains(QStringLiteral("STOR zamowienie.1.data")));

        // The write-only user cannot read, the read-only user cannot write.
        FtpSession writer;
        QVERIFY(open(writer, server, QStringLiteral("writer"), QStringLiteral("writepw")));
        // The write-only user's get() fails and creates no local file.
        QVERIFY(!writer.get(QStringLiteral("zamowienie.1.data"), local.filePath("copy")));
        QVERIFY(!QFile::exists(local.filePath("copy")));
        FtpSession reader;
        QVERIFY(open(reader, server));
        QVERIFY(!reader.put(order, QStringLiteral("x.data")));
        // A local file that does not exist cannot be uploaded either.
        QVERIFY(!reader.put(local.filePath("missing"), QStringLiteral("y.data")));
    }
};

// Runs without any Qt application object.
QTEST_APPLESS_MAIN(TestNeroltFtp)
#include "tst_neroltftp.moc"
