// What the client writes, on a disk that fills up: a file size limit in a child process (the
// download from the loopback server included). Nothing cut short is kept under its real name,
// and what was stored before keeps every byte.
#include "ClientTest.h"
#include "FileSizeLimit.h"
#include "FtpFixture.h"
#include "NeroltCheckCode.h"
#include "NeroltFtp.h"
#include "NeroltOrderData.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

QByteArray lines(const QStringList &tokens)
{
    return tokens.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

// What a check in the child found, as its exit code.
enum CheckFindings {
    cfUpdateFound = 1,
    cfOffersFound = 2,
    cfCatalogsFound = 4,
    cfSucceeded = 8,
};

int runCheck()
{
    bool succeeded = false;
    const QString downloaded = DownloadCheckFiles({}, {}, &succeeded);
    ApplyCheckResults(downloaded, succeeded);
    const NeroltState &state = nt();
    return (state.UpdateFound ? cfUpdateFound : 0) | (state.OffersFound ? cfOffersFound : 0) |
           (state.CatalogsFound ? cfCatalogsFound : 0) | (succeeded ? cfSucceeded : 0);
}

// The files a killed or failed write could leave beside the real ones.
QStringList temporaryFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden);
}

enum StoredFile { sfTestFlag, sfCloseFlag, sfFirmData, sfOrderFile };

} // namespace

Q_DECLARE_METATYPE(StoredFile)

class TestNeroltDiskFull : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_client;
    QString m_product;

    void configure(const QStringList &extra, int port)
    {
        const QStringList tokens = QStringList{QStringLiteral("$PROGRAM-FILE=velmor"),
                                               QStringLiteral("$PROGRAM-CODE=VELMOR"),
                                               QStringLiteral("$PROGRAM-MAIN-VER=2"),
                                               QStringLiteral("$PROGRAM-SUB-VER=0"),
                                               QStringLiteral("$PROGRAM-BUILD-VER=0"),
                                               QStringLiteral("$SERVER-UPDATE-HOST=127.0.0.1"),
                                               QStringLiteral("$SERVER-UPDATE-PORT=%1").arg(port),
                                               QStringLiteral("$SERVER-UPDATE-USER=reader"),
                                               QStringLiteral("$SERVER-UPDATE-PASSWORD=readpw")} +
                                   extra;
        QVERIFY(WriteTokenFile(m_client + ConfigFileName, TokenFileKind::Scrambled, tokens));
        QCOMPARE(LoadConfiguration(m_client, nt().ConfigTokens), ConfigStatus::Ok);
        m_product = ProductDataFolder();
        QVERIFY(QDir().mkpath(m_product));
    }

private slots:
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

    // A download that the disk cuts short fails the attempt, every attempt, and leaves no file
    // of its name: the summary offers no update to install and no catalogue from a cut list.
    // With room on the disk the same check stores every file whole.
    void downloadsOnAFullDisk_data()
    {
        QTest::addColumn<QStringList>("descriptors");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("cut");
        QTest::addColumn<int>("findings"); // of the check with room on the disk
        QTest::newRow("installer") << QStringList{"$PROGRAM-UPDATE-FILE=update.data"}
                                   << qint64(4096) << "setup.run" << int(cfUpdateFound);
        QTest::newRow("offers descriptor")
            << QStringList{"$PROGRAM-OFFER-FILE=offer.data"} << qint64(700) << "offer.data"
            << int(cfOffersFound | cfCatalogsFound);
    }
    void downloadsOnAFullDisk()
    {
        QFETCH(QStringList, descriptors);
        QFETCH(qint64, limit);
        QFETCH(QString, cut);
        QFETCH(int, findings);
        FtpFixture server;
        QVERIFY(server.putFile(
            QStringLiteral("velmor/update.data"),
            lines({"$UPDATE-EXISTS=YES", "$UPDATE-TYPE=PROGRAM", "$UPDATE-MAIN-VER=2",
                   "$UPDATE-SUB-VER=1", "$UPDATE-BUILD-VER=0", "$UPDATE-INFO-FILE=opis.txt",
                   "$UPDATE-PROGRAM-FILE=setup.run"})));
        QVERIFY(server.putFile(QStringLiteral("velmor/opis.txt"), "Nowa wersja"));
        const QByteArray installer = "#!/bin/sh\n" + QByteArray(9719, '#');
        QCOMPARE(installer.size(), 9729);
        QVERIFY(server.putFile(QStringLiteral("velmor/setup.run"), installer));
        // 909 bytes: the catalogue lines come after the first 700.
        QStringList offers{"$OFFER-EXISTS=YES", "$OFFER-COUNT=1", "$OFFER-TITLE1=Nowości",
                           "$OFFER-INFO1=o1.txt"};
        while (lines(offers).size() < 700)
            offers += QStringLiteral("$OFFER-NOTE%1=%2").arg(offers.size()).arg(QString(40, 'n'));
        offers += {"$CATALOG-EXISTS=YES", "$CATALOG-COUNT=1", "$CATALOG-TITLE1=Katalog 2027",
                   "$CATALOG-INFO1=k1.txt"};
        offers += QStringLiteral("$END=");
        offers.last() += QString(909 - lines(offers).size(), QLatin1Char('x'));
        const QByteArray offerBytes = lines(offers);
        QCOMPARE(offerBytes.size(), 909);
        QVERIFY(server.putFile(QStringLiteral("velmor/offer.data"), offerBytes));
        QVERIFY(server.putFile(QStringLiteral("velmor/o1.txt"), "oferta"));
        QVERIFY(server.putFile(QStringLiteral("velmor/k1.txt"), "katalog"));
        QVERIFY2(server.start(), qPrintable(server.error()));
        configure(descriptors, server.port());

        QCOMPARE(RunWithFileSizeLimit(limit, runCheck), 0);
        QCOMPARE(server.commands().count("RETR " + cut), FtpAttempts);
        QVERIFY(!QFile::exists(m_product + cut));
        QCOMPARE(temporaryFiles(m_product), QStringList());

        // The same check with room on the disk.
        QCOMPARE(runCheck(), findings | cfSucceeded);
        if (cut == QLatin1String("setup.run"))
            QCOMPARE(readAll(m_product + cut), installer);
        else
            QCOMPARE(readAll(m_product + QStringLiteral("k1.txt")), QByteArray("katalog"));
        QCOMPARE(temporaryFiles(m_product), QStringList());
    }

    // A file the client stores that does not fit leaves the one before whole, byte for byte:
    // yesterday's date flag still says yesterday (so today's summary is shown), the customer
    // data of the last order stay.
    void storedFilesOnAFullDisk_data()
    {
        QTest::addColumn<StoredFile>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("date flag") << sfTestFlag << "test.flag.data" << qint64(10);
        QTest::newRow("close flag") << sfCloseFlag << "close.flag.data" << qint64(2);
        QTest::newRow("customer data") << sfFirmData << "firm.data" << qint64(100);
        QTest::newRow("order file") << sfOrderFile << "zamowienie.1.data" << qint64(100);
    }
    void storedFilesOnAFullDisk()
    {
        QFETCH(StoredFile, file);
        QFETCH(QString, name);
        QFETCH(qint64, limit);
        const QString folder = m_dir->path() + QStringLiteral("/product/");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + name;
        // Yesterday's file, then today's, each different.
        const auto write = [&](bool today) -> bool {
            const QStringList fields(OrderCustomerFieldCount, today ? "Firma" : "Inna firma");
            const QDateTime moment = QDateTime::currentDateTime().addDays(today ? 0 : -1);
            SetNeroltClock([moment] { return moment; });
            bool written = false;
            switch (file) {
            case sfTestFlag:
                written = WriteTestFlag(folder);
                break;
            case sfCloseFlag:
                written = WriteCloseFlag(folder, today);
                break;
            case sfFirmData:
                written = WriteFirmFile(path, fields, 0);
                break;
            case sfOrderFile:
                written = WriteOrderFile(
                    path, OrderFileLines("Poradnik", "PB-27", 1950, fields, 0, moment));
                break;
            }
            SetNeroltClock({});
            return written;
        };
        QVERIFY(write(false));
        const QByteArray before = readAll(path);
        QVERIFY(before.size() > limit);

        QCOMPARE(RunWithFileSizeLimit(limit, [&] { return write(true) ? 0 : 1; }), 1);
        QCOMPARE(readAll(path), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        if (file == sfTestFlag)
            QVERIFY(!IsTestFlagToday(folder));

        // With room on the disk today's is stored.
        QVERIFY(write(true));
        QVERIFY(readAll(path) != before);
        if (file == sfTestFlag)
            QVERIFY(IsTestFlagToday(folder));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }
};

QTEST_GUILESS_MAIN(TestNeroltDiskFull)
#include "tst_neroltdiskfull.moc"
