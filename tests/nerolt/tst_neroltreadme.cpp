/*
 * Checks that the README's examples are what the client really reads and writes. readmeExample
 * takes the indented "$KEY=value" block under a heading, and tokenFileBytes turns it into the
 * bytes a maker would upload. The tests put those bytes on a loopback FtpFixture server and run
 * the client's self-update, update check or order upload against them. configure must follow
 * server.start(), because it writes the port into the configuration and loads it into
 * nt().ConfigTokens. One further test checks the README's self-update timing prose against
 * SelfUpdateLimitMs.
 */
#include "ClientTest.h"
#include "Cp1250.h"
#include "FtpFixture.h"
#include "NeroltCheckCode.h"
#include "NeroltOrderData.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The README is what a maker learns the servers' files from: its examples are taken as they
// stand, put on the loopback server and handed to the client.

namespace
{

// Each heading must equal a whole README line, since readmeExample finds it with indexOf on the
// split lines, which is exact equality rather than a substring search.
const QString IniHeading = QStringLiteral("## The client's configuration file \"nerolt.ini\"");
const QString VersionHeading =
    QStringLiteral("### The client's own update: \"nerolt.ver\" and \"nerolt.exe\"");
const QString UpdateHeading = QStringLiteral("### The update descriptor");
const QString OfferHeading = QStringLiteral("### The offers and catalogues descriptor");
const QString OrderHeading = QStringLiteral("### The order file");

// Gives an empty string when the file cannot be opened, and readmeExample reports that as an
// unreadable README.
QString readmeText()
{
    QFile file(QStringLiteral(TEST_FIXTURES_DIR "/../../README.md"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The example of a README section: below the heading and before the next one, the first block
// of indented lines that begins with a token. Every line of it must be one "$KEY=value" and no
// key may come twice; otherwise, or without such a block, error says why.
QStringList readmeExample(const QString &heading, QString &error)
{
    const QString text = readmeText();
    if (text.isEmpty()) {
        error = QStringLiteral("README.md cannot be read");
        return {};
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    // Dropping a trailing CR lets a README saved with CR LF still match the headings exactly.
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    qsizetype at = lines.indexOf(heading);
    if (at < 0) {
        error = QStringLiteral("README.md has no heading %1").arg(heading);
        return {};
    }
    const QString indent(4, QLatin1Char(' '));
    // The scan stops at the next line starting with '#', so an example under a later heading is
    // never taken; a block must start with four spaces and then '$'.
    for (++at; at < lines.size() && !lines.at(at).startsWith(QLatin1Char('#')); ++at) {
        if (lines.at(at).startsWith(indent + QLatin1Char('$')))
            break;
    }
    if (at == lines.size() || lines.at(at).startsWith(QLatin1Char('#'))) {
        error = QStringLiteral("No example below %1").arg(heading);
        return {};
    }
    // A key is uppercase words joined by hyphens with optional trailing digits, then '=' and a
    // value without tabs: "$OFFER-TITLE12=Oferta" passes, while "$offer=x" or a value holding a
    // tab does not.
    static const QRegularExpression token(QStringLiteral("^\\$[A-Z]+(-[A-Z]+)*[0-9]*=[^\\t]*$"));
    QStringList tokens;
    QStringList keys;
    // The block ends at the first line lacking the four-space indent, a blank line included.
    for (; at < lines.size() && lines.at(at).startsWith(indent); ++at) {
        const QString line = lines.at(at).mid(indent.size());
        if (!token.match(line).hasMatch()) {
            error = QStringLiteral("Not a token in the example below %1: %2").arg(heading, line);
            return {};
        }
        // The key keeps its '=', so "$PROGRAM-FILE=velmor" gives "$PROGRAM-FILE=", the form the
        // lookups below use.
        const QString key = line.left(line.indexOf(QLatin1Char('=')) + 1);
        if (keys.contains(key)) {
            error = QStringLiteral("%1 twice in the example below %2").arg(key, heading);
            return {};
        }
        keys += key;
        tokens += line;
    }
    return tokens;
}

// A token file as the README has the maker write it: Windows-1250, CR LF.
QByteArray tokenFileBytes(const QStringList &tokens)
{
    QByteArray bytes;
    // Every token, the last included, is followed by CR LF.
    for (const QString &token : tokens)
        bytes += Cp1250::encode(token) + "\r\n";
    return bytes;
}

QString valueOf(const QStringList &tokens, const QString &key)
{
    return GetTokenValue(TokenString(tokens), key);
}

// The documents an offers descriptor names, the empty ones left out.
QStringList itemDocuments(const QStringList &tokens)
{
    // Only numbered OFFER or CATALOG INFO and FILE tokens with a non-empty value count:
    // "$OFFER-FILE2=" and "$OFFER-TITLE1=x" are both skipped.
    static const QRegularExpression document(
        QStringLiteral("^\\$(OFFER|CATALOG)-(INFO|FILE)[0-9]+=(.+)$"));
    QStringList names;
    for (const QString &token : tokens) {
        const QRegularExpressionMatch match = document.match(token);
        if (match.hasMatch())
            names += match.captured(3);
    }
    return names;
}

// The content carries the name, so a file found under a name can be told apart from any other
// document.
QByteArray documentBytes(const QString &name)
{
    return "document " + name.toUtf8();
}

} // namespace

class TestNeroltReadme : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_client; // ends in '/'

    // The README's "nerolt.ini" example, behind the test's own program and servers (the
    // earlier token wins).
    void configure(int port)
    {
        QString error;
        const QStringList example = readmeExample(IniHeading, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // One loopback fixture serves both the update and the order side, so both ports are the
        // same.
        QStringList tokens{"$PROGRAM-FILE=velmor",
                           "$SERVER-UPDATE-HOST=127.0.0.1",
                           "$SERVER-UPDATE-PORT=" + QString::number(port),
                           "$SERVER-UPDATE-USER=reader",
                           "$SERVER-UPDATE-PASSWORD=readpw",
                           "$SERVER-ORDER-HOST=127.0.0.1",
                           "$SERVER-ORDER-PORT=" + QString::number(port),
                           "$SERVER-ORDER-USER=writer",
                           "$SERVER-ORDER-PASSWORD=writepw"};
        tokens += example;
        QVERIFY(WriteTokenFile(m_client + ConfigFileName, TokenFileKind::Scrambled, tokens));
        QCOMPARE(LoadConfiguration(m_client, nt().ConfigTokens), ConfigStatus::Ok);
        // The product data folder must exist before a check or an order writes into it.
        QVERIFY(QDir().mkpath(ProductDataFolder()));
    }

    // Reads the loaded tokens, so it sees the test's own entries over the example's. After a
    // check, it also sees the downloaded descriptor tokens, as the update and offer tests rely on.
    static QString config(const char *key)
    {
        return GetTokenValue(nt().ConfigTokens, QString::fromLatin1(key));
    }

    // The product's folder on the server, as the README places it.
    static QString productFolder()
    {
        return ProductFolderName(config("$PROGRAM-CODE=")) + QLatin1Char('/');
    }

private slots:
    // A fresh temporary folder for each test function. WindowResult starts at wrDone, so later
    // comparisons see only what the run under test changed.
    void init()
    {
        m_dir = new QTemporaryDir;
        m_client = StartClientTest(m_dir->path());
        QVERIFY(!m_client.isEmpty());
        nt().WindowResult = wrDone;
    }

    // Deleting the QTemporaryDir removes the client folder with it.
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void examplesAreTokenBlocks_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("firstKey");
        QTest::newRow("nerolt.ini") << IniHeading << "$PROGRAM-FILE=";
        QTest::newRow("nerolt.ver") << VersionHeading << "$UPDATE-MAIN-VER=";
        QTest::newRow("update descriptor") << UpdateHeading << "$UPDATE-EXISTS=";
        QTest::newRow("offers descriptor") << OfferHeading << "$OFFER-EXISTS=";
        QTest::newRow("order file") << OrderHeading << "$PRODUKT-NAZWA=";
    }
    void examplesAreTokenBlocks()
    {
        QFETCH(QString, heading);
        QFETCH(QString, firstKey);
        QString error;
        const QStringList example = readmeExample(heading, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // With no error the list is never empty: the line that opened the block had to pass the
        // token pattern itself.
        QVERIFY(example.first().startsWith(firstKey));
    }

    void versionExampleHandsOver()
    {
        QString error;
        const QStringList example = readmeExample(VersionHeading, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        FtpFixture server;
        // Files are put before the server starts; the client's own update lives under "nerolt/" on
        // the update server.
        QVERIFY(server.putFile(QStringLiteral("nerolt/nerolt.ver"), tokenFileBytes(example)));
        QVERIFY(server.putFile(QStringLiteral("nerolt/nerolt.exe"), "NEW CLIENT"));
        QVERIFY2(server.start(), qPrintable(server.error()));
        configure(server.port());

        // The downloaded client lands as "nerolt.new" in the client folder.
        QCOMPARE(RunSelfUpdate(), int(wrNewClient));
        const QString newClient = m_client + QStringLiteral("nerolt.new");
        QCOMPARE(readAll(newClient), QByteArray("NEW CLIENT"));
        // As the README warns the maker: making it executable is left to the companion.
        QCOMPARE(QFile::permissions(newClient) &
                     (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
    }

    // The time the README gives the self-update is the client's, and the speed it asks of a
    // user's link follows from it, in the rule and in its example.
    void selfUpdateTimeRule()
    {
        // simplified() joins wrapped lines and collapses spaces, so a sentence broken across
        // README lines still matches.
        const QString text = readmeText().simplified();
        const QRegularExpressionMatch limit =
            QRegularExpression(QStringLiteral("given up after (\\d+) seconds")).match(text);
        QVERIFY(limit.hasMatch());
        const int seconds = limit.captured(1).toInt();
        QCOMPARE(seconds * 1000, SelfUpdateLimitMs);
        const QRegularExpressionMatch rule =
            QRegularExpression(
                QStringLiteral("Leave about (\\d+) of the (\\d+) seconds .*? divided by (\\d+) "
                               "seconds\\. A \"nerolt\\.exe\" of ([0-9,]+) KB, for example, needs "
                               "at least about (\\d+) KB/s \\(about (\\d+) kbit/s\\)"))
                .match(text);
        QVERIFY(rule.hasMatch());
        // For instance, "about 5 of the 20 seconds … divided by 15 seconds … of 1,500 KB … about
        // 100 KB/s (about 800 kbit/s)" passes: 5 + 15 = 20, 1500 / 15 = 100, and 1500 × 8 / 15 =
        // 800. The kbit figure may be off by under 10 for rounding.
        const int transfer = rule.captured(3).toInt();
        QCOMPARE(rule.captured(2).toInt(), seconds);
        QCOMPARE(rule.captured(1).toInt() + transfer, seconds);
        const double size = rule.captured(4).remove(QLatin1Char(',')).toDouble();
        QCOMPARE(rule.captured(5).toInt(), qRound(size / transfer));
        QVERIFY(qAbs(rule.captured(6).toInt() - size * 8 / transfer) < 10);
    }

    // Both descriptors, as the "nerolt.ini" example names them, with the documents they name:
    // the check finds the update, the offers and the catalogues.
    void descriptorExamplesAreFound()
    {
        QString error;
        const QStringList update = readmeExample(UpdateHeading, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QStringList offers = readmeExample(OfferHeading, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        FtpFixture server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        configure(server.port());
        const QString folder = productFolder();
        // Both descriptors go in the product folder under the names the merged configuration gives
        // them.
        QVERIFY(server.putFile(folder + config("$PROGRAM-UPDATE-FILE="), tokenFileBytes(update)));
        QVERIFY(server.putFile(folder + config("$PROGRAM-OFFER-FILE="), tokenFileBytes(offers)));
        const QString info = valueOf(update, QStringLiteral("$UPDATE-INFO-FILE="));
        const QString installer = valueOf(update, QStringLiteral("$UPDATE-PROGRAM-FILE="));
        // Every named document, the installer included, is put on the server, so only the client's
        // choice decides what is fetched.
        const QStringList documents = QStringList{info, installer} + itemDocuments(offers);
        for (const QString &name : documents)
            QVERIFY(server.putFile(folder + name, documentBytes(name)));

        const QString verdict = RunUpdateCheck();
        // Whether the program or the supplement text comes back depends on the update type in the
        // README's example.
        QVERIFY2(verdict == UpdateFoundProgramText || verdict == UpdateFoundSupplementText,
                 qPrintable(verdict));
        QVERIFY(nt().UpdateFound);
        QVERIFY(nt().OffersFound);
        QVERIFY(nt().CatalogsFound);
        QCOMPARE(nt().WindowResult, int(wrDone));

        const QString product = ProductDataFolder();
        // A copy of the same main version gets the installer, any other the paid edition.
        const bool sameMainVersion = config("$PROGRAM-MAIN-VER=") == config("$UPDATE-MAIN-VER=");
        for (const QString &name : documents) {
            // The installer is expected only for an equal main version; otherwise readFile must
            // give "<missing>".
            const bool fetched = name != installer || sameMainVersion;
            QCOMPARE(readFile(product + name),
                     fetched ? documentBytes(name) : QByteArray("<missing>"));
        }
        qint64 price = 0;
        QVERIFY(ParseAmount(config("$UPDATE-PAID-VALUE="), price));
        QVERIFY(!config("$UPDATE-PAID-NAME=").isEmpty());
        QVERIFY(!config("$UPDATE-PAID-SYMBOL=").isEmpty());

        for (const QString &stem : {QStringLiteral("$OFFER"), QStringLiteral("$CATALOG")}) {
            const auto item = [&stem](const char *suffix, int k) {
                return GetTokenValue(nt().ConfigTokens,
                                     stem + QLatin1String(suffix) + QString::number(k) + '=');
            };
            // The item count comes from the downloaded "-COUNT=" token, and items are numbered
            // from 1 up to it.
            const int count = DescriptorCount(GetTokenValue(nt().ConfigTokens, stem + "-COUNT="));
            QVERIFY(count > 0);
            for (int k = 1; k <= count; ++k) {
                // Polish titles come through the Windows-1250 file unchanged.
                const QString title = item("-TITLE", k);
                QVERIFY(!title.isEmpty());
                QCOMPARE(title, valueOf(offers, stem + "-TITLE" + QString::number(k) + '='));
                const QString file = item("-FILE", k);
                // An item may name no file; a named one must be viewable from the product folder.
                QVERIFY(file.isEmpty() || IsViewableDocument(product, file));
                // Only ARTICLE items must carry a parseable value, a name and a symbol.
                if (item("-TYPE", k) == QLatin1String("ARTICLE")) {
                    QVERIFY(ParseAmount(item("-VALUE", k), price));
                    QVERIFY(!item("-NAME", k).isEmpty());
                    QVERIFY(!item("-SYMBOL", k).isEmpty());
                }
            }
        }
    }

    // The order example is exactly what the client writes for its values, and arrives so.
    void orderExampleIsWhatTheClientSends()
    {
        QString error;
        const QStringList example = readmeExample(OrderHeading, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const auto value = [&example](const char *key) {
            return valueOf(example, QString::fromLatin1(key));
        };
        qint64 price = 0;
        QVERIFY(ParseAmount(value("$PRODUKT-CENA="), price));
        int option = 0;
        // The loop leaves option at OrderOptionCount when no option text equals the example's
        // shipping form, and the next check fails on that.
        while (option < OrderOptionCount && OrderOptionText(option) != value("$WYSYLKA-FORMA="))
            ++option;
        QVERIFY(option < OrderOptionCount);
        QStringList fields;
        // Fields are gathered in OrderCustomerKeys order, the order OrderFileLines takes them in.
        for (const QString &key : OrderCustomerKeys())
            fields += valueOf(example, key);
        const QDateTime moment(
            QDate::fromString(value("$SYSTEM-DATA="), QStringLiteral("dd-MM-yyyy")),
            QTime::fromString(value("$SYSTEM-CZAS="), QStringLiteral("HH:mm:ss")));
        // Invalid if either the "dd-MM-yyyy" date or the "HH:mm:ss" time fails to parse.
        QVERIFY(moment.isValid());
        // The whole list is compared, so token order and every value must match the README line
        // for line.
        QCOMPARE(OrderFileLines(value("$PRODUKT-NAZWA="), value("$PRODUKT-SYMBOL="), price, fields,
                                option, moment),
                 example);

        // The example name is one the client could give this order.
        static const QRegularExpression orderName(
            QStringLiteral("zamowienie\\.([0-9]{32})\\.data"));
        // The first name of this shape anywhere in the README is taken.
        const QRegularExpressionMatch name = orderName.match(readmeText());
        QVERIFY(name.hasMatch());
        const QString id = name.captured(1);
        // Of the 32 digits, the first 14 are the order moment as yyyyMMddHHmmss and the last 2 are
        // the check digits over the first 30.
        QCOMPARE(id.left(14), moment.toString(QStringLiteral("yyyyMMddHHmmss")));
        QCOMPARE(id.right(2), OrderIdCheckDigits(id.left(30)));

        FtpFixture server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        configure(server.port());
        nt().OrderRemoteName = name.captured(0);
        nt().OrderLocalFile = ProductDataFolder() + nt().OrderRemoteName;
        QVERIFY(WriteOrderFile(nt().OrderLocalFile, example));
        QVERIFY(RunOrderUploadRound());
        // The uploaded bytes must equal the Windows-1250, CR LF form of the example, so neither
        // writing nor uploading changes a byte.
        QCOMPARE(readAll(server.uploadFolder() + nt().OrderRemoteName), tokenFileBytes(example));
    }
};

QTEST_GUILESS_MAIN(TestNeroltReadme)
#include "tst_neroltreadme.moc"
