/*
 * Tests the client's update check against a local FTP server: the file-name rules (bare names,
 * documents versus the client's own files), the clamping of descriptor counts, and RunUpdateCheck
 * fetching the update and offer descriptors and the documents they name. Each network test places
 * files on the server, writes a scrambled configuration through configure, which loads it into
 * nt().ConfigTokens and creates the product data folder, then checks the commands the server
 * recorded, the files left in that folder, and the flags and WindowResult the run left behind.
 * init gives each test a fresh temporary client folder and presets WindowResult to wrDone, so a
 * wrClosed seen later was set by the run. Failed transfers are retried up to FtpAttempts times,
 * which several tests count through CONNECT, RETR and MDTM commands.
 */
#include "ClientTest.h"
#include "FtpFixture.h"
#include "NeroltCheckCode.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "TestFiles.h"
#include "Waits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Joins the tokens with CRLF and ends with one more CRLF, encoded as UTF-8; for example
// {"A=1","B=2"} becomes "A=1\r\nB=2\r\n".
QByteArray lines(const QStringList &tokens)
{
    return tokens.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

// The commands that fetch or ask about a file, in the order the server got them.
QStringList fileCommands(const FtpFixture &server)
{
    QStringList result;
    const QStringList commands = server.commands();
    // Only RETR and MDTM are kept, so CONNECT, USER and CWD drop out and comparisons cover just
    // the transfers and time queries, in order.
    for (const QString &command : commands) {
        if (command.startsWith(QLatin1String("RETR ")) ||
            command.startsWith(QLatin1String("MDTM ")))
            result << command;
    }
    return result;
}

// Both descriptor keys are present but empty: the check connects and logs in yet fetches nothing.
const QStringList NoDescriptors{QStringLiteral("$PROGRAM-UPDATE-FILE="),
                                QStringLiteral("$PROGRAM-OFFER-FILE=")};
// Names both descriptors, so a run fetches update.data and offer.data; documentNames also uses it
// as the source of the descriptor names.
const QStringList BothDescriptors{QStringLiteral("$PROGRAM-UPDATE-FILE=update.data"),
                                  QStringLiteral("$PROGRAM-OFFER-FILE=offer.data")};

} // namespace

class TestNeroltCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_client;  // ends in '/'
    QString m_product; // the product's data folder

    // The configuration of a product "VELMOR" 2.1.5 whose program records that it ran.
    void configure(const QStringList &extra, int port = 0)
    {
        // The installed version 2.1.5 is split into main, sub and build tokens, which the update
        // rows compare against.
        QStringList tokens{
            QStringLiteral("$PROGRAM-FILE=velmor"), QStringLiteral("$PROGRAM-CODE=VELMOR"),
            QStringLiteral("$PROGRAM-MAIN-VER=2"), QStringLiteral("$PROGRAM-SUB-VER=1"),
            QStringLiteral("$PROGRAM-BUILD-VER=5")};
        tokens += extra;
        // Without a port no server keys are written at all.
        if (port > 0) {
            tokens << QStringLiteral("$SERVER-UPDATE-HOST=127.0.0.1")
                   << QStringLiteral("$SERVER-UPDATE-PORT=%1").arg(port)
                   << QStringLiteral("$SERVER-UPDATE-USER=reader")
                   << QStringLiteral("$SERVER-UPDATE-PASSWORD=readpw");
        }
        // The file goes through the client's own writer and loader, so a rejected configuration
        // fails here; m_product is taken only after the load succeeds.
        QVERIFY(WriteTokenFile(m_client + ConfigFileName, TokenFileKind::Scrambled, tokens));
        QCOMPARE(LoadConfiguration(m_client, nt().ConfigTokens), ConfigStatus::Ok);
        m_product = ProductDataFolder();
        QVERIFY(QDir().mkpath(m_product));
    }

    QStringList productFiles() const
    {
        // Hidden files are listed too, so any leftover dot or partial file would show up; name
        // order makes the lists directly comparable.
        return QDir(m_product).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private slots:
    void init()
    {
        // Deleting the QTemporaryDir in cleanup removes its folder, so nothing carries over
        // between tests.
        m_dir = new QTemporaryDir;
        m_client = StartClientTest(m_dir->path());
        QVERIFY(!m_client.isEmpty());
        // Presetting wrDone means any wrClosed seen afterwards was set by the code under test.
        nt().WindowResult = wrDone;
    }

    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    // A bare name is one non-empty path component of at most 255 characters, without slash,
    // backslash, drive prefix or control character, and not starting or ending with a blank or a
    // dot; "Katalog 2024.pdf" passes, "x." and ".profile" fail.
    void bareFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bare");
        QTest::newRow("plain") << "opis.rtf" << true;
        QTest::newRow("blank inside") << "Katalog 2024.pdf" << true;
        QTest::newRow("Polish") << "Łódź-oferta.txt" << true;
        QTest::newRow("255 characters") << QString(255, QLatin1Char('a')) << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("up a folder") << "../x" << false;
        QTest::newRow("Windows up a folder") << "..\\x" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("drive") << "c:x.exe" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("leading blank") << " x.pdf" << false;
        QTest::newRow("trailing blank") << "x.pdf " << false;
        QTest::newRow("leading dot") << ".profile" << false;
        QTest::newRow("trailing dot") << "x." << false;
        QTest::newRow("control character") << "x\ty.pdf" << false;
        QTest::newRow("256 characters") << QString(256, QLatin1Char('a')) << false;
    }
    void bareFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, bare);
        QCOMPARE(IsBareFileName(name), bare);
    }

    // A document is a bare name that is none of the client's own: the flag files, firm.data, order
    // files of the form zamowienie.N.data and the two descriptor names, matched regardless of
    // case; a name that merely begins like one of them, such as close.flag.data.pdf, is a
    // document.
    void documentNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("document");
        QTest::newRow("plain") << "opis.rtf" << true;
        QTest::newRow("not bare") << "../opis.rtf" << false;
        QTest::newRow("close flag") << "close.flag.data" << false;
        QTest::newRow("close flag, other case") << "Close.Flag.DATA" << false;
        QTest::newRow("date flag") << "test.flag.data" << false;
        QTest::newRow("customer data") << "firm.data" << false;
        QTest::newRow("order file") << "zamowienie.12345.data" << false;
        QTest::newRow("order file, other case") << "ZAMOWIENIE.1.DATA" << false;
        QTest::newRow("update descriptor") << "update.data" << false;
        QTest::newRow("offers descriptor") << "OFFER.data" << false;
        QTest::newRow("like a flag") << "close.flag.data.pdf" << true;
        QTest::newRow("like an order") << "zamowienie.pdf" << true;
    }
    void documentNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, document);
        // The descriptor names are read from the configuration tokens, so they are set before
        // asking; "OFFER.data" counts only because the match ignores case.
        nt().ConfigTokens = TokenString(BothDescriptors);
        QCOMPARE(IsDocumentFileName(name), document);
        // A bare name is exactly one of document or own file; a name that is not bare is neither.
        QCOMPARE(IsClientOwnFileName(name), !document && IsBareFileName(name));
    }

    // DescriptorCount clamps to 1000 and turns anything that is not a positive integer into 0;
    // 2000000000 still fits 32 bits and clamps to 1000, while 99999999999 overflows and gives 0.
    void counts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("not a number") << "dwa" << 0;
        QTest::newRow("negative") << "-3" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("seven") << "7" << 7;
        QTest::newRow("limit") << "1000" << 1000;
        QTest::newRow("above the limit") << "1001" << 1000;
        QTest::newRow("huge") << "2000000000" << 1000;
        QTest::newRow("beyond 32 bits") << "99999999999" << 0;
    }
    void counts()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(DescriptorCount(text), count);
    }

    void noDescriptorsOnlyLogsIn()
    {
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("velmor/update.data"), "$UPDATE-EXISTS=YES\r\n"));
        QVERIFY2(server.start(), qPrintable(server.error()));
        configure(NoDescriptors, server.port());

        // With empty descriptor keys the check makes one connection, logs in and enters the
        // product folder but transfers nothing, and reports the supplement up-to-date text.
        const QString text = RunUpdateCheck();
        QCOMPARE(text, UpToDateSupplementText);
        const QStringList commands = server.commands();
        QCOMPARE(commands.count(QStringLiteral("CONNECT")), 1);
        QVERIFY(commands.contains(QStringLiteral("USER reader")));
        QVERIFY(commands.contains(QStringLiteral("CWD velmor")));
        QCOMPARE(fileCommands(server), QStringList());
        QCOMPARE(nt().UpdateFound, false);
        QCOMPARE(nt().OffersFound, false);
        QCOMPARE(nt().CatalogsFound, false);
        QCOMPARE(nt().WindowResult, int(wrDone));
        // product.ran appears only after the check returns, so the test polls for it for up to
        // SoonMs.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_client + QStringLiteral("product.ran")), SoonMs);
    }

    // In these rows setup.exe is fetched exactly when the main version matches the installed one
    // as text, whether or not the build is newer; a main version that differs as text is reported
    // as an update, with the program text when the type is PROGRAM and the supplement text without
    // it.
    void update_data()
    {
        QTest::addColumn<QStringList>("descriptor");
        QTest::addColumn<bool>("installer");
        QTest::addColumn<QString>("verdict");
        const QStringList announced{QStringLiteral("$UPDATE-EXISTS=YES"),
                                    QStringLiteral("$UPDATE-INFO-FILE=opis.rtf"),
                                    QStringLiteral("$UPDATE-PROGRAM-FILE=setup.exe")};
        QTest::newRow("same main version, higher build")
            << announced + QStringList{"$UPDATE-TYPE=PROGRAM", "$UPDATE-MAIN-VER=2",
                                       "$UPDATE-SUB-VER=1", "$UPDATE-BUILD-VER=6"}
            << true << UpdateFoundProgramText;
        QTest::newRow("higher main version")
            << announced +
                   QStringList{"$UPDATE-MAIN-VER=3", "$UPDATE-SUB-VER=0", "$UPDATE-BUILD-VER=0"}
            << false << UpdateFoundSupplementText;
        // Equal versions are not newer: up to date, though the installer is still fetched.
        QTest::newRow("the installed version")
            << announced + QStringList{"$UPDATE-TYPE=PROGRAM", "$UPDATE-MAIN-VER=2",
                                       "$UPDATE-SUB-VER=1", "$UPDATE-BUILD-VER=5"}
            << true << UpToDateProgramText;
        // Main versions are compared as texts: 02 is not 2, though the numbers agree.
        QTest::newRow("main version with a leading zero")
            << announced + QStringList{"$UPDATE-TYPE=PROGRAM", "$UPDATE-MAIN-VER=02",
                                       "$UPDATE-SUB-VER=1", "$UPDATE-BUILD-VER=9"}
            << false << UpdateFoundProgramText;
        // A sub version that is not a number does not count as newer, so build 9 still gives up to
        // date.
        QTest::newRow("version not a number")
            << announced + QStringList{"$UPDATE-TYPE=PROGRAM", "$UPDATE-MAIN-VER=2",
                                       "$UPDATE-SUB-VER=x", "$UPDATE-BUILD-VER=9"}
            << true << UpToDateProgramText;
    }
    void update()
    {
        QFETCH(QStringList, descriptor);
        QFETCH(bool, installer);
        QFETCH(QString, verdict);
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("velmor/update.data"), lines(descriptor)));
        QVERIFY(server.putFile(QStringLiteral("velmor/opis.rtf"), "{\\rtf1 nowe}"));
        QVERIFY(server.putFile(QStringLiteral("velmor/setup.exe"), "INSTALLER"));
        QVERIFY2(server.start(), qPrintable(server.error()));
        configure({QStringLiteral("$PROGRAM-UPDATE-FILE=update.data"),
                   QStringLiteral("$PROGRAM-OFFER-FILE=")},
                  server.port());
        // Leftovers of an interrupted run are replaced, not in the way.
        QVERIFY(writeAll(m_product + QStringLiteral("update.data"), "$UPDATE-EXISTS=NO\r\n"));
        // The stale copies would break the content and listing checks if the run did not replace
        // them.
        QVERIFY(writeAll(m_product + QStringLiteral("opis.rtf"), "old"));

        // Transfers run in a fixed order: descriptor, then description, then installer, all over
        // one connection.
        QCOMPARE(RunUpdateCheck(), verdict);
        QStringList expected{QStringLiteral("RETR update.data"), QStringLiteral("RETR opis.rtf")};
        if (installer)
            expected << QStringLiteral("RETR setup.exe");
        QCOMPARE(fileCommands(server), expected);
        QCOMPARE(server.commands().count(QStringLiteral("CONNECT")), 1);
        // The descriptor is gone, the documents stay for the update window.
        QStringList files{QStringLiteral("opis.rtf")};
        if (installer)
            files << QStringLiteral("setup.exe");
        // update.data is deleted after it is read, while the fetched documents stay.
        QCOMPARE(productFiles(), files);
        QCOMPARE(readAll(m_product + QStringLiteral("opis.rtf")), QByteArray("{\\rtf1 nowe}"));
        QCOMPARE(nt().UpdateFound,
                 verdict == UpdateFoundProgramText || verdict == UpdateFoundSupplementText);
        // The downloaded tokens follow the configuration's.
        QVERIFY(nt().ConfigTokens.endsWith(TokenString(descriptor)));
        QVERIFY(nt().ConfigTokens.startsWith(QStringLiteral("$PROGRAM-FILE=velmor\t")));
    }

    // Downloaded tokens are appended after the configuration's, and a key found in both resolves
    // to the configuration's value: $PROGRAM-MAIN-VER stays 2 although the server's file says 1.
    void configurationShadowsDownloadedKeys()
    {
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("velmor/update.data"),
                               "$UPDATE-EXISTS=NO\r\n$PROGRAM-MAIN-VER=1\r\n"
                               "$SERVER-UPDATE-HOST=elsewhere.invalid\r\n"));
        QVERIFY(server.start());
        configure({QStringLiteral("$PROGRAM-UPDATE-FILE=update.data")}, server.port());
        QCOMPARE(RunUpdateCheck(), UpToDateSupplementText);
        QCOMPARE(GetTokenValue(nt().ConfigTokens, QStringLiteral("$PROGRAM-MAIN-VER=")),
                 QStringLiteral("2"));
        // The endpoint comes from the configuration file alone.
        QCOMPARE(BuildUpdateHost(), QStringLiteral("127.0.0.1"));
    }

    // Offer documents are fetched one numbered pair at a time; an empty FILE entry skips that
    // file, while an empty INFO entry fails the attempt and so every retry. OffersFound does not
    // follow $OFFER-EXISTS alone: it is true with EXISTS=NO and a count, false with EXISTS=YES and
    // no count.
    void offers_data()
    {
        QTest::addColumn<QStringList>("descriptor");
        QTest::addColumn<QStringList>("fetched");
        QTest::addColumn<bool>("allAttemptsFail");
        QTest::addColumn<bool>("offersFound");
        QTest::newRow("second offer without a document")
            << QStringList{"$OFFER-EXISTS=YES",   "$OFFER-COUNT=2",      "$OFFER-INFO1=o1.rtf",
                           "$OFFER-FILE1=o1.pdf", "$OFFER-INFO2=o2.txt", "$OFFER-FILE2="}
            << QStringList{"RETR offer.data", "RETR o1.rtf", "RETR o1.pdf", "RETR o2.txt"} << false
            << true;
        QTest::newRow("count not a number")
            << QStringList{"$OFFER-EXISTS=YES", "$OFFER-COUNT=dwie", "$OFFER-INFO1=o1.rtf"}
            << QStringList{"RETR offer.data"} << false << true;
        QTest::newRow("offers not announced")
            << QStringList{"$OFFER-EXISTS=NO", "$OFFER-COUNT=1", "$OFFER-INFO1=o1.rtf"}
            << QStringList{"RETR offer.data"} << false << true;
        QTest::newRow("no count") << QStringList{"$OFFER-EXISTS=YES"}
                                  << QStringList{"RETR offer.data"} << false << false;
        QTest::newRow("offer without description")
            << QStringList{"$OFFER-EXISTS=YES", "$OFFER-COUNT=2", "$OFFER-INFO1=o1.rtf",
                           "$OFFER-INFO2="}
            << QStringList{"RETR offer.data", "RETR o1.rtf"} << true << true;
    }
    void offers()
    {
        QFETCH(QStringList, descriptor);
        QFETCH(QStringList, fetched);
        QFETCH(bool, allAttemptsFail);
        QFETCH(bool, offersFound);
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("velmor/offer.data"), lines(descriptor)));
        for (const char *name : {"o1.rtf", "o1.pdf", "o2.txt"})
            QVERIFY(server.putFile(QStringLiteral("velmor/") + QLatin1String(name), name));
        QVERIFY(server.start());
        configure({QStringLiteral("$PROGRAM-OFFER-FILE=offer.data")}, server.port());

        RunUpdateCheck();
        // When every attempt fails, each of the FtpAttempts connections repeats the same fetch
        // sequence; otherwise one connection does it all.
        const int attempts = allAttemptsFail ? FtpAttempts : 1;
        QStringList expected;
        for (int i = 0; i < attempts; ++i)
            expected += fetched;
        QCOMPARE(fileCommands(server), expected);
        QCOMPARE(server.commands().count(QStringLiteral("CONNECT")), attempts);
        QCOMPARE(nt().WindowResult, allAttemptsFail ? int(wrClosed) : int(wrDone));
        // Even the last failed attempt's tokens are kept.
        QCOMPARE(nt().OffersFound, offersFound);
        QVERIFY(nt().ConfigTokens.endsWith(TokenString(descriptor)));
        // offer.data is removed after reading, like update.data.
        QVERIFY(!productFiles().contains(QStringLiteral("offer.data")));
    }

    // A catalogue file is fetched only if the local copy is missing or older than the time MDTM
    // reports; its description is fetched on every run.
    void catalogueFetchedOnlyWhenChanged()
    {
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("velmor/offer.data"),
                               lines({"$CATALOG-EXISTS=YES", "$CATALOG-COUNT=1",
                                      "$CATALOG-INFO1=k1.txt", "$CATALOG-FILE1=k1.pdf"})));
        QVERIFY(server.putFile(QStringLiteral("velmor/k1.txt"), "katalog"));
        QVERIFY(server.putFile(QStringLiteral("velmor/k1.pdf"), "PDF 1"));
        // A fixed UTC time lets the local copy be set to exactly the server's time later.
        const QDateTime published(QDate(2023, 6, 1), QTime(12, 0), Qt::UTC);
        QVERIFY(server.setModificationTime(QStringLiteral("velmor/k1.pdf"), published));
        QVERIFY(server.start());
        configure({QStringLiteral("$PROGRAM-OFFER-FILE=offer.data")}, server.port());
        const QString local = m_product + QStringLiteral("k1.pdf");
        const auto catalogueFetches = [&server] {
            return server.commands().count(QStringLiteral("RETR k1.pdf"));
        };

        RunUpdateCheck();
        QCOMPARE(fileCommands(server),
                 (QStringList{"RETR offer.data", "RETR k1.txt", "MDTM k1.pdf", "RETR k1.pdf"}));
        QCOMPARE(readAll(local), QByteArray("PDF 1"));
        QCOMPARE(nt().CatalogsFound, true);
        // A catalogue alone leaves OffersFound false.
        QCOMPARE(nt().OffersFound, false);

        // Unchanged on the server: the local copy stays.
        RunUpdateCheck();
        QCOMPARE(catalogueFetches(), 1);
        QCOMPARE(server.commands().count(QStringLiteral("RETR k1.txt")), 2);

        // As new as the server's copy: still not fetched.
        QFile file(local);
        // Qt changes a file's time only through an open file, hence ReadWrite here.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(published, QFileDevice::FileModificationTime));
        file.close();
        RunUpdateCheck();
        QCOMPARE(catalogueFetches(), 1);

        // Changed on the server: fetched again.
        QVERIFY(server.putFile(QStringLiteral("velmor/k1.pdf"), "PDF 2"));
        // An hour ahead of now is newer than any local copy.
        QVERIFY(server.setModificationTime(QStringLiteral("velmor/k1.pdf"),
                                           QDateTime::currentDateTimeUtc().addSecs(3600)));
        RunUpdateCheck();
        QCOMPARE(catalogueFetches(), 2);
        QCOMPARE(readAll(local), QByteArray("PDF 2"));

        // Gone here: fetched again.
        QVERIFY(QFile::remove(local));
        RunUpdateCheck();
        QCOMPARE(catalogueFetches(), 3);
        QVERIFY(QFile::exists(local));
    }

    // When the server does not answer MDTM, the catalogue file is left out but the run still ends
    // with wrDone; only its description arrives.
    void catalogueFromServerWithoutTimes()
    {
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("velmor/offer.data"),
                               lines({"$CATALOG-EXISTS=YES", "$CATALOG-COUNT=1",
                                      "$CATALOG-INFO1=k1.txt", "$CATALOG-FILE1=k1.pdf"})));
        QVERIFY(server.putFile(QStringLiteral("velmor/k1.txt"), "katalog"));
        QVERIFY(server.putFile(QStringLiteral("velmor/k1.pdf"), "PDF"));
        QVERIFY(server.start({QStringLiteral("--no-mdtm")}));
        configure({QStringLiteral("$PROGRAM-OFFER-FILE=offer.data")}, server.port());
        RunUpdateCheck();
        QCOMPARE(nt().WindowResult, int(wrDone));
        QCOMPARE(productFiles(), QStringList{QStringLiteral("k1.txt")});
    }

    void missingCatalogue()
    {
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("velmor/offer.data"),
                               lines({"$CATALOG-EXISTS=YES", "$CATALOG-COUNT=1",
                                      "$CATALOG-INFO1=k1.txt", "$CATALOG-FILE1=k1.pdf"})));
        QVERIFY(server.putFile(QStringLiteral("velmor/k1.txt"), "katalog"));
        QVERIFY(server.start());
        configure({QStringLiteral("$PROGRAM-OFFER-FILE=offer.data")}, server.port());
        // A catalogue the server does not have fails like any missing file.
        RunUpdateCheck();
        QCOMPARE(nt().WindowResult, int(wrClosed));
        // A missing catalogue is asked about once per attempt and never fetched, while its
        // description stays.
        QCOMPARE(server.commands().count(QStringLiteral("MDTM k1.pdf")), FtpAttempts);
        QCOMPARE(productFiles(), QStringList{QStringLiteral("k1.txt")});
        QCOMPARE(nt().CatalogsFound, true);
    }

    // The server cuts each transfer after 50000 bytes, so the 300000-byte files break off while
    // the small ones arrive whole.
    void cutDownloadsLeaveNothing()
    {
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("velmor/update.data"),
                               lines({"$UPDATE-EXISTS=YES", "$UPDATE-INFO-FILE=opis.txt",
                                      "$UPDATE-PROGRAM-FILE=setup.exe", "$UPDATE-MAIN-VER=2",
                                      "$UPDATE-SUB-VER=2", "$UPDATE-BUILD-VER=0"})));
        QVERIFY(server.putFile(QStringLiteral("velmor/offer.data"),
                               lines({"$CATALOG-EXISTS=YES", "$CATALOG-COUNT=1",
                                      "$CATALOG-INFO1=k1.txt", "$CATALOG-FILE1=k1.pdf"})));
        QVERIFY(server.putFile(QStringLiteral("velmor/opis.txt"), "opis"));
        QVERIFY(server.putFile(QStringLiteral("velmor/k1.txt"), "katalog"));
        QVERIFY(server.putFile(QStringLiteral("velmor/setup.exe"), QByteArray(300000, 'i')));
        QVERIFY(server.putFile(QStringLiteral("velmor/k1.pdf"), QByteArray(300000, 'k')));
        QVERIFY(server.start({QStringLiteral("--drop-after"), QStringLiteral("50000")}));
        configure(BothDescriptors, server.port());

        // The installer breaks off in every attempt: no file of its name, nothing half-written.
        RunUpdateCheck();
        QCOMPARE(nt().WindowResult, int(wrClosed));
        QCOMPARE(server.commands().count(QStringLiteral("RETR setup.exe")), FtpAttempts);
        // Only the description survives; no partial setup.exe is left.
        QCOMPARE(productFiles(), QStringList{QStringLiteral("opis.txt")});

        // With a whole installer the catalogue is the one that breaks off; a later complete
        // transfer still fetches it, because no cut copy took its name.
        server.stop();
        QVERIFY(server.putFile(QStringLiteral("velmor/setup.exe"), "small installer"));
        QVERIFY(server.start({QStringLiteral("--drop-after"), QStringLiteral("50000")}));
        configure(BothDescriptors, server.port());
        RunUpdateCheck();
        QCOMPARE(nt().WindowResult, int(wrClosed));
        // The cut catalogue leaves no file under its name, so the next complete run fetches it
        // instead of treating it as up to date.
        QVERIFY(!QFile::exists(m_product + QStringLiteral("k1.pdf")));
        server.stop();
        QVERIFY(server.start());
        configure(BothDescriptors, server.port());
        // The previous run left wrClosed, so it is reset before the complete run.
        nt().WindowResult = wrDone;
        RunUpdateCheck();
        QCOMPARE(nt().WindowResult, int(wrDone));
        QCOMPARE(readAll(m_product + QStringLiteral("k1.pdf")), QByteArray(300000, 'k'));
        QCOMPARE(productFiles(),
                 (QStringList{QStringLiteral("k1.pdf"), QStringLiteral("k1.txt"),
                              QStringLiteral("opis.txt"), QStringLiteral("setup.exe")}));
    }

    void hostileNamesStayInTheProductFolder()
    {
        FtpFixture server;
        // What a hostile name would reach: the user data folder above the product's.
        const QString outside = nt().UserDataFolder + QStringLiteral("x");
        QVERIFY(writeAll(outside, "mine"));
        QVERIFY(server.putFile(QStringLiteral("x"), "theirs"));
        QVERIFY(
            server.putFile(QStringLiteral("velmor/offer.data"),
                           lines({"$OFFER-EXISTS=YES", "$OFFER-COUNT=1", "$OFFER-INFO1=o1.txt",
                                  "$OFFER-FILE1=../x", "$CATALOG-EXISTS=YES", "$CATALOG-COUNT=1",
                                  "$CATALOG-INFO1=k1.txt", "$CATALOG-FILE1=..\\x"})));
        QVERIFY(server.putFile(QStringLiteral("velmor/update.data"),
                               lines({"$UPDATE-EXISTS=YES", "$UPDATE-INFO-FILE=../x"})));
        QVERIFY(server.putFile(QStringLiteral("velmor/o1.txt"), "oferta"));
        QVERIFY(server.putFile(QStringLiteral("velmor/k1.txt"), "katalog"));
        QVERIFY(server.start());

        // The optional documents with such names are left out; the rest is fetched.
        configure({QStringLiteral("$PROGRAM-OFFER-FILE=offer.data")}, server.port());
        RunUpdateCheck();
        QCOMPARE(nt().WindowResult, int(wrDone));
        QCOMPARE(fileCommands(server),
                 (QStringList{"RETR offer.data", "RETR o1.txt", "RETR k1.txt"}));
        QCOMPARE(productFiles(), (QStringList{"k1.txt", "o1.txt"}));
        QCOMPARE(readAll(outside), QByteArray("mine"));

        // A description with such a name fails like a missing one: every attempt.
        configure({QStringLiteral("$PROGRAM-UPDATE-FILE=update.data")}, server.port());
        nt().WindowResult = wrDone;
        RunUpdateCheck();
        QCOMPARE(nt().WindowResult, int(wrClosed));
        QVERIFY(!server.commands().contains(QStringLiteral("RETR ../x")));
        QCOMPARE(readAll(outside), QByteArray("mine"));
        // Only the test's own x sits in the user data folder; nothing else was written outside the
        // product folder.
        QCOMPARE(QDir(nt().UserDataFolder).entryList(QDir::Files), QStringList{"x"});
    }

    // A descriptor naming the client's own files gets none of them replaced: a description
    // with such a name fails like a missing one, an optional document is left out.
    void ownFilesAreNotReplaced()
    {
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("velmor/update.data"),
                               lines({"$UPDATE-EXISTS=YES", "$UPDATE-INFO-FILE=close.flag.data"})));
        QVERIFY(server.putFile(
            QStringLiteral("velmor/offer.data"),
            lines({"$OFFER-EXISTS=YES", "$OFFER-COUNT=1", "$OFFER-INFO1=o1.txt",
                   "$OFFER-FILE1=test.flag.data", "$CATALOG-EXISTS=YES", "$CATALOG-COUNT=2",
                   "$CATALOG-INFO1=k1.txt", "$CATALOG-FILE1=firm.data", "$CATALOG-INFO2=k2.txt",
                   "$CATALOG-FILE2=zamowienie.1.data"})));
        for (const char *name : {"close.flag.data", "test.flag.data", "firm.data",
                                 "zamowienie.1.data", "o1.txt", "k1.txt", "k2.txt"})
            QVERIFY(server.putFile(QStringLiteral("velmor/") + QLatin1String(name),
                                   "\x01\x01\x01\x01 from the server"));
        QVERIFY(server.start());
        configure({QStringLiteral("$PROGRAM-OFFER-FILE=offer.data")}, server.port());
        // The flags are written by the client's own functions and their bytes kept, so any
        // replacement by a download would show up in the comparisons.
        QVERIFY(WriteCloseFlag(m_product, false));
        QVERIFY(WriteTestFlag(m_product));
        const QByteArray closeFlag = readAll(m_product + QStringLiteral("close.flag.data"));
        const QByteArray testFlag = readAll(m_product + QStringLiteral("test.flag.data"));
        QVERIFY(writeAll(m_product + QStringLiteral("zamowienie.1.data"), "my order"));

        RunUpdateCheck();
        QCOMPARE(nt().WindowResult, int(wrDone));
        QCOMPARE(fileCommands(server),
                 (QStringList{"RETR offer.data", "RETR o1.txt", "RETR k1.txt", "RETR k2.txt"}));

        configure({QStringLiteral("$PROGRAM-UPDATE-FILE=update.data")}, server.port());
        nt().WindowResult = wrDone;
        RunUpdateCheck();
        QCOMPARE(nt().WindowResult, int(wrClosed));
        QVERIFY(!server.commands().contains(QStringLiteral("RETR close.flag.data")));

        QCOMPARE(readAll(m_product + QStringLiteral("close.flag.data")), closeFlag);
        QCOMPARE(readAll(m_product + QStringLiteral("test.flag.data")), testFlag);
        QCOMPARE(readAll(m_product + QStringLiteral("zamowienie.1.data")), QByteArray("my order"));
        QVERIFY(!QFile::exists(m_product + QStringLiteral("firm.data")));
        // The close flag still reads 0, the value it gets when written with false.
        QCOMPARE(ReadCloseFlag(m_product), 0);
    }

    // The port of a stopped server refuses connections immediately, so every attempt fails
    // quickly.
    void unreachableServer()
    {
        FtpFixture server;
        QVERIFY(server.start());
        const int port = server.port();
        server.stop();
        configure(BothDescriptors, port);
        QElapsedTimer clock;
        clock.start();
        // A failure is never reported as "up to date".
        QCOMPARE(RunUpdateCheck(), CheckFailedText);
        // Ten refused connections one after the other, without a pause: nothing like the ten
        // connect timeouts of 5 seconds.
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(nt().WindowResult, int(wrClosed));
        QCOMPARE(nt().UpdateFound, false);
        QCOMPARE(nt().OffersFound, false);
        QCOMPARE(nt().CatalogsFound, false);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_client + QStringLiteral("product.ran")), SoonMs);
    }

    void stopRequestEndsTheAttempts()
    {
        FtpFixture server;
        QVERIFY(server.start({QStringLiteral("--refuse-login")}));
        configure(BothDescriptors, server.port());
        bool succeeded = true;
        // The stop predicate turns true once the server has seen two connections, and the attempts
        // end there: exactly 2 CONNECTs rather than FtpAttempts, with succeeded set to false.
        DownloadCheckFiles(
            {}, [&server] { return server.commands().count(QStringLiteral("CONNECT")) >= 2; },
            &succeeded);
        QCOMPARE(succeeded, false);
        QCOMPARE(server.commands().count(QStringLiteral("CONNECT")), 2);
    }
};

// These tests show no window, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestNeroltCheck)
#include "tst_neroltcheck.moc"
