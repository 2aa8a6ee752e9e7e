/*
 * Tests the order helpers against fixed expectations: amount parsing and formatting, totals per
 * delivery option, field cleaning, building and comparing order-file lines, writing firm and order
 * files, reading bank data, the nerolt-ini tool's warnings and which product files may be opened.
 * Data-driven slots pair a `_data` table with a body that fetches each row. Each file test works
 * in its own QTemporaryDir. Two tests change process-wide state (the default QLocale and the
 * client state reached through `nt()`) and put it back before they return.
 */
#include "Cp1250.h"
#include "NeroltOrderData.h"
#include "NeroltTypeCode.h"
#include "TestFiles.h"
#include "Waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace
{

// Eleven buyer's fields, each telling its place.
QStringList sampleFields()
{
    // The order matches the order lines below: eight firm fields (name, address, postal code,
    // town, tax number, phone, e-mail, orderer), then the shipping address, postal code and town.
    return {"Firma Łódź",   "ul. Polna 1",      "00-950",       "Warszawa",    "123-456-32-18",
            "22 123 45 67", "biuro@example.pl", "Jan Kowalski", "ul. Leśna 2", "01-234",
            "Kraków"};
}

// The permission bits of a file, -1 when it is not there.
int fileMode(const QString &path)
{
    struct stat info;
    // stat follows symbolic links and needs the path in the local 8-bit file-name encoding, which
    // QFile::encodeName gives.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The 07777 mask also keeps the setuid, setgid and sticky bits, so comparing with 0600 proves
    // that none of them is set.
    return int(info.st_mode & 07777);
}

} // namespace

// Qt Test runs every private slot as a test, and runs each `X_data` slot first to feed rows to
// slot `X`.
class TestNeroltOrderData : public QObject
{
    Q_OBJECT
private slots:
    // Amounts in text become whole grosze. At most two decimals after one comma or point, no sign,
    // exponent, grouping or currency, and the ceiling is inclusive.
    void parseAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("grosze");

        QTest::newRow("comma") << "19,50" << true << qint64(1950);
        QTest::newRow("point") << "19.50" << true << qint64(1950);
        // A single decimal counts as tenths: "19,5" gives 19·100 + 5·10 = 1950.
        QTest::newRow("one decimal") << "19,5" << true << qint64(1950);
        QTest::newRow("whole") << "120" << true << qint64(12000);
        QTest::newRow("blanks around") << " 7,05 " << true << qint64(705);
        QTest::newRow("zero") << "0" << true << qint64(0);
        // MaxOrderAmount is accepted, and one grosz more ("1000000,01") is refused.
        QTest::newRow("largest") << "1000000,00" << true << qint64(100000000);
        QTest::newRow("above largest") << "1000000,01" << false << qint64(-1);
        QTest::newRow("far above") << "99999999999999999999999" << false << qint64(-1);
        // A comma before three digits is not taken as a thousands separator, so the row fails as
        // having too many decimals.
        QTest::newRow("thousands comma") << "1,950" << false << qint64(-1);
        QTest::newRow("thousands blank") << "1 950" << false << qint64(-1);
        QTest::newRow("thousands point") << "1.950,00" << false << qint64(-1);
        QTest::newRow("minus") << "-5" << false << qint64(-1);
        QTest::newRow("plus") << "+5" << false << qint64(-1);
        QTest::newRow("exponent") << "1e3" << false << qint64(-1);
        QTest::newRow("letters") << "abc" << false << qint64(-1);
        QTest::newRow("empty") << "" << false << qint64(-1);
        QTest::newRow("separator alone") << "," << false << qint64(-1);
        QTest::newRow("no whole part") << ",50" << false << qint64(-1);
        QTest::newRow("no decimals") << "19," << false << qint64(-1);
        QTest::newRow("three decimals") << "19,505" << false << qint64(-1);
        QTest::newRow("infinite") << "inf" << false << qint64(-1);
        // These digits are in another script. Unicode counts them as digits, but the parser must
        // still refuse them.
        QTest::newRow("other digits") << QString::fromUtf16(u"١٩") << false << qint64(-1);
        QTest::newRow("currency") << "19,50 zł" << false << qint64(-1);
    }

    void parseAmount()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, grosze);
        // The -1 preset means a failing row proves `parsed` ends at -1, whether the parser leaves
        // it alone or resets it.
        qint64 parsed = -1;
        QCOMPARE(ParseAmount(text, parsed), ok);
        QCOMPARE(parsed, grosze);
    }

    void formatAmount_data()
    {
        QTest::addColumn<qint64>("grosze");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0,00";
        QTest::newRow("5 gr") << qint64(5) << "0,05";
        QTest::newRow("19,50") << qint64(1950) << "19,50";
        QTest::newRow("1249,50") << qint64(124950) << "1249,50";
        // The largest amount prints with no digit grouping.
        QTest::newRow("largest") << MaxOrderAmount << "1000000,00";
    }

    void formatAmount()
    {
        QFETCH(qint64, grosze);
        QFETCH(QString, text);
        // The same text whatever the locale says.
        for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::Polish, QLocale::Poland),
                                      QLocale(QLocale::English, QLocale::UnitedStates)}) {
            // The default locale is process-wide, so each pass checks that FormatAmount ignores
            // it.
            QLocale::setDefault(locale);
            QCOMPARE(FormatAmount(grosze), text);
        }
        // Restored so the slots that follow see the C locale.
        QLocale::setDefault(QLocale::c());
    }

    void totals()
    {
        // Worked on a 1950 base: options 0 and 4 add 1500, options 1, 3 and 5 add 1950, and option
        // 2 adds nothing. Option 3 is prepaid yet still adds 1950.
        const qint64 expected[OrderOptionCount] = {3450, 3900, 1950, 3900, 3450, 3900};
        const bool prepaid[OrderOptionCount] = {false, false, true, true, false, false};
        for (int option = 0; option < OrderOptionCount; ++option) {
            QCOMPARE(OrderTotal(1950, option), expected[option]);
            QCOMPARE(IsPrepaymentOption(option), prepaid[option]);
        }
        QVERIFY(OrderOptionText(0).startsWith(QStringLiteral("Za pobraniem - wysyłka Pocztą")));
        // An index past the last option gives empty text, not a crash.
        QVERIFY(OrderOptionText(6).isEmpty());
    }

    void sanitizeField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain Polish") << "Zażółć gęślą jaźń"
                                      << "Zażółć gęślą jaźń";
        QTest::newRow("TAB") << "a\tb"
                             << "a b";
        // CR and LF each become one space, so a line break leaves two blanks.
        QTest::newRow("CR LF") << "a\r\nb"
                               << "a  b";
        // NUL, ESC and the C1 control 0x85 each turn into one space.
        QTest::newRow("other controls") << QString("a") + QChar(0) + QChar(0x1b) + QChar(0x85) + "b"
                                        << "a   b";
        QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b"
                                        << "a b";
        // € exists in the code page and is kept. Characters the page lacks are dropped, not
        // replaced, so only the three original blanks stay between "5€" and "ok".
        QTest::newRow("outside the code page")
            << QString::fromUtf16(u"Cena 5€ ✓ 日本 ok") << QString::fromUtf16(u"Cena 5€   ok");
        // A real question mark is kept, so '?' cannot be what the code page puts in place of a
        // missing character.
        QTest::newRow("question mark stays") << "Co?"
                                             << "Co?";
        // Input longer than 200 characters is cut to its first 200.
        QTest::newRow("cut to 200") << QString(250, QLatin1Char('x')) << QString(200, 'x');
    }

    void sanitizeField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(SanitizeOrderField(typed), kept);
        // What is kept survives the order file's code page.
        QCOMPARE(Cp1250::decode(Cp1250::encode(kept)), kept);
    }

    void orderFileLines()
    {
        // The 999 ms show that the time line truncates to whole seconds: 23:59:58.999 prints as
        // 23:59:58.
        const QDateTime moment(QDate(2026, 12, 31), QTime(23, 59, 58, 999));
        QStringList fields = sampleFields();
        // Tabs, CR LF and outer blanks in a field are cleaned and trimmed, giving "Firma Łódź" in
        // the output.
        fields[0] = QStringLiteral("  Firma\tŁódź\r\n ");
        // The product name is trimmed too. With price 1950 and option 1 the total is 3900, printed
        // as "39,00".
        const QStringList lines = OrderFileLines(QStringLiteral(" Velmor 3 "),
                                                 QStringLiteral("VLM-3"), 1950, fields, 1, moment);
        const QStringList expected{"$PRODUKT-NAZWA=Velmor 3",
                                   "$PRODUKT-SYMBOL=VLM-3",
                                   "$PRODUKT-CENA=19,50",
                                   QString::fromUtf8("$FIRMA-NAZWA=Firma Łódź"),
                                   "$FIRMA-ADRES=ul. Polna 1",
                                   "$FIRMA-KOD-POCZTOWY=00-950",
                                   "$FIRMA-MIEJSCOWOSC=Warszawa",
                                   "$FIRMA-NIP=123-456-32-18",
                                   "$FIRMA-TELEFON=22 123 45 67",
                                   "$FIRMA-EMAIL=biuro@example.pl",
                                   "$FIRMA-ZAMAWIAJACY=Jan Kowalski",
                                   "$WYSYLKA-FORMA=" + OrderOptionText(1),
                                   QString::fromUtf8("$WYSYLKA-ADRES=ul. Leśna 2"),
                                   "$WYSYLKA-KOD-POCZTOWY=01-234",
                                   QString::fromUtf8("$WYSYLKA-MIEJSCOWOSC=Kraków"),
                                   "$DOKUMENT-WARTOSC=39,00",
                                   "$SYSTEM-DATA=31-12-2026",
                                   "$SYSTEM-CZAS=23:59:58"};
        QCOMPARE(lines, expected);
        // The order id of the same moment names the same day.
        const QString id = MakeOrderId(moment);
        // The id starts with the moment's digits, from year down to milliseconds, so it matches
        // the date and time lines.
        QVERIFY(id.startsWith(QStringLiteral("20261231235958999")));
        QCOMPARE(OrderFileName(id), "zamowienie." + id + ".data");
    }

    void firmFileRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(FirmFileName);
        // The firm file keeps the eleven fields plus the delivery option, which is inserted at
        // index 8 after the eight firm fields.
        const QStringList tokens = FirmFileTokens(sampleFields(), 3);
        QCOMPARE(tokens.size(), 12);
        QCOMPARE(tokens.at(8), "$WYSYLKA-FORMA=" + OrderOptionText(3));
        QVERIFY(WriteFirmFile(path, sampleFields(), 3));
        // Customer data must be readable by the owner only.
        QCOMPARE(fileMode(path), 0600);
        QStringList lines;
        QVERIFY(ReadLineFile(path, lines));
        QCOMPARE(lines.size(), 12);
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(UnscrambleText(lines.at(i)), tokens.at(i));
        QCOMPARE(ReadFirmFields(path), sampleFields());
        // Missing file: empty fields.
        QCOMPARE(ReadFirmFields(dir.filePath("none")), QStringList(OrderCustomerFieldCount, ""));
    }

    void orderFileReplacesWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("zamowienie.data");
        QVERIFY(writeAll(path, "old"));
        // Starting from 0604 with old content shows that the write replaces the content and also
        // resets the mode.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadOther));
        QVERIFY(WriteOrderFile(path, {QString::fromUtf8("$A=Łódź"), "$B=2"}));
        // The expected bytes are the lines in the one-byte code page, each ending in CR LF. "old"
        // is gone completely.
        QCOMPARE(readAll(path), QByteArray("$A=\xA3\xF3\x64\x9F\r\n$B=2\r\n"));
        QCOMPARE(fileMode(path), 0600);
        // Only the target file is left, so no temporary file stays behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"zamowienie.data"});
        // A folder that cannot be written: failure, nothing left.
        QVERIFY(!WriteOrderFile(dir.filePath("no/such/folder/x"), {"$A=1"}));
    }

    void sameOrder_data()
    {
        QTest::addColumn<int>("changedLine"); // -1 none
        QTest::addColumn<bool>("same");
        QTest::newRow("unchanged") << -1 << true;
        // Index 17 is the time line. One hour later on the same day changes only that line, and
        // the orders still count as the same.
        QTest::newRow("another moment") << 17 << true;
        QTest::newRow("another price") << 2 << false;
        QTest::newRow("another field") << 8 << false;
        // Index 11 is the delivery option and index 15 the total. Index 2 is the price and index 8
        // the phone.
        QTest::newRow("another option") << 11 << false;
        QTest::newRow("another total") << 15 << false;
    }
    void sameOrder()
    {
        QFETCH(int, changedLine);
        QFETCH(bool, same);
        const QDateTime moment(QDate(2027, 1, 1), QTime(8, 0, 0));
        const QStringList first =
            OrderFileLines("Poradnik", "PB-27", 1950, sampleFields(), 1, moment);
        QStringList second = OrderFileLines("Poradnik", "PB-27", 1950, sampleFields(), 1,
                                            moment.addSecs(changedLine == 17 ? 3600 : 0));
        // Appending 'x' changes just the chosen line.
        if (changedLine >= 0 && changedLine != 17)
            second[changedLine] += QLatin1Char('x');
        QCOMPARE(IsSameOrder(first, second), same);
        // The comparison is checked both ways, so it must not depend on argument order.
        QCOMPARE(IsSameOrder(second, first), same);
    }

    void polishAccount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Blanks and an optional "PL" are allowed. Hyphens, other country codes and letters are
        // refused, and so is any length other than 26 digits.
        QTest::newRow("grouped") << "61 1090 1014 0000 0712 1981 2874" << true;
        QTest::newRow("with PL") << "PL61109010140000071219812874" << true;
        QTest::newRow("PL and blanks") << " PL 61 1090 1014 0000 0712 1981 2874 " << true;
        QTest::newRow("wrong check digits") << "62 1090 1014 0000 0712 1981 2874" << false;
        // Swapping the last two digits must break the check digits.
        QTest::newRow("digit swapped") << "61 1090 1014 0000 0712 1981 2847" << false;
        QTest::newRow("too short") << "61 1090 1014 0000 0712 1981 287" << false;
        QTest::newRow("too long") << "61 1090 1014 0000 0712 1981 28740" << false;
        QTest::newRow("other country") << "DE61109010140000071219812874" << false;
        QTest::newRow("hyphens") << "61-1090-1014-0000-0712-1981-2874" << false;
        QTest::newRow("letters") << "61 1090 1014 0000 0712 1981 28A4" << false;
        QTest::newRow("empty") << "" << false;
    }

    void polishAccount()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QString digits;
        // On success `digits` holds the normalized number. Every valid row has the same number, so
        // all must print in the same grouping.
        QCOMPARE(ParsePolishAccount(text, &digits), valid);
        if (valid)
            QCOMPARE(FormatPolishAccount(digits),
                     QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
    }

    void bankDataFromConfigurationOnly()
    {
        QTemporaryDir dir;
        // Client state is global. Resetting first keeps earlier slots from affecting this one.
        ResetClientState();
        // A trailing slash is needed because file names are appended directly.
        nt().ClientFolder = dir.path() + QLatin1Char('/');
        // Downloaded tokens never give the bank.
        nt().ConfigTokens = TokenString(
            {"$ORDER-BANK-NAME=Bank", "$ORDER-BANK-ACCOUNT=PL61109010140000071219812874"});
        // Bank entries held only in the in-memory token string are ignored.
        QVERIFY(!ReadOrderBankData().valid);
        QVERIFY(WriteTokenFile(nt().ClientFolder + ConfigFileName, TokenFileKind::Scrambled,
                               {QString::fromUtf8("$ORDER-BANK-NAME= Bank Polski O/Łódź "),
                                "$ORDER-BANK-ACCOUNT=PL61109010140000071219812874"}));
        const OrderBankData bank = ReadOrderBankData();
        QVERIFY(bank.valid);
        // Outer blanks in the name are trimmed, and the account comes back grouped, without "PL".
        QCOMPARE(bank.name, QString::fromUtf8("Bank Polski O/Łódź"));
        QCOMPARE(bank.account, QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
        QVERIFY(WriteTokenFile(nt().ClientFolder + ConfigFileName, TokenFileKind::Scrambled,
                               {"$ORDER-BANK-ACCOUNT=PL61109010140000071219812874"}));
        // A valid account alone is not enough: a missing name makes the data invalid.
        QVERIFY(!ReadOrderBankData().valid); // no bank name
        // Cleared again so later slots start from an empty client state.
        ResetClientState();
    }

    void toolWarnsAboutBankAccount_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<bool>("warned");
        QTest::newRow("valid") << QByteArray(
                                      "$ORDER-BANK-NAME=Bank\r\n"
                                      "$ORDER-BANK-ACCOUNT=PL61 1090 1014 0000 0712 1981 2874\r\n")
                               << false;
        QTest::newRow("bad check digits")
            << QByteArray("$ORDER-BANK-NAME=Bank\r\n"
                          "$ORDER-BANK-ACCOUNT=PL62 1090 1014 0000 0712 1981 2874\r\n")
            << true;
        // The digits are valid here, but a missing name still gives a warning.
        QTest::newRow("no name") << QByteArray("$ORDER-BANK-ACCOUNT=61109010140000071219812874\r\n")
                                 << true;
        // A file with no bank entries gets no warning.
        QTest::newRow("no bank at all") << QByteArray("$PROGRAM-CODE=VELMOR\r\n") << false;
    }

    void toolWarnsAboutBankAccount()
    {
        QFETCH(QByteArray, plain);
        QFETCH(bool, warned);
        QTemporaryDir dir;
        QVERIFY(writeAll(dir.filePath("plain.txt"), plain));
        QProcess tool;
        // TEST_BIN_DIR is pasted as a string literal at build time to find the tool.
        tool.start(QStringLiteral(TEST_BIN_DIR "/nerolt-ini"),
                   {"scramble", dir.filePath("plain.txt"), dir.filePath("nerolt.ini")});
        QVERIFY(tool.waitForFinished(SoonMs));
        // A warning does not stop the output file from being written or change the exit code.
        QCOMPARE(tool.exitCode(), 0); // written all the same
        // Warnings go to standard error and contain the word "warning".
        QCOMPARE(tool.readAllStandardError().contains("warning"), warned);
        QVERIFY(QFileInfo::exists(dir.filePath("nerolt.ini")));
    }

    void viewableDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // file, exec, link, folder, none
        QTest::addColumn<bool>("viewable");
        // The types publications come in, whatever the case of their letters.
        for (const char *type :
             {"pdf",  "rtf", "txt", "doc",  "docx", "odt",  "xls", "xlsx", "ods", "ppt",
              "pptx", "odp", "htm", "html", "jpg",  "jpeg", "png", "gif",  "PDF", "Docx"})
            QTest::addRow("%s", type)
                << QStringLiteral("katalog.") + QLatin1String(type) << "file" << true;
        // A file with an execute bit is refused even when its type is listed.
        QTest::newRow("executable bit") << "katalog.pdf"
                                        << "exec" << false;
        // A link is refused even when it points to a real PDF.
        QTest::newRow("link") << "katalog.pdf"
                              << "link" << false;
        QTest::newRow("folder") << "katalog.pdf"
                                << "folder" << false;
        QTest::newRow("missing") << "katalog.pdf"
                                 << "none" << false;
        QTest::newRow("empty name") << ""
                                    << "none" << false;
        // A name that leaves the product folder is refused, although the file it names exists.
        QTest::newRow("path") << "../katalog.pdf"
                              << "file" << false;
        // Anything else is no document: no type, a type of no document, a program's type.
        QTest::newRow("no type") << "katalog"
                                 << "file" << false;
        QTest::newRow("only a type") << ".pdf"
                                     << "file" << false;
        QTest::newRow("kde desktop entry") << "evil.kdesktop"
                                           << "file" << false;
        QTest::newRow("machine type") << "evil.x86_64"
                                      << "file" << false;
        // Only the last type counts, so ".pdf.sh" is a script.
        QTest::newRow("type before another") << "katalog.pdf.sh"
                                             << "file" << false;
        QTest::newRow("exe") << "setup.exe"
                             << "file" << false;
        QTest::newRow("upper-case EXE") << "setup.pdf.EXE"
                                        << "file" << false;
        QTest::newRow("script") << "run.sh"
                                << "file" << false;
        QTest::newRow("desktop entry") << "katalog.desktop"
                                       << "file" << false;
        QTest::newRow("windows script") << "katalog.vbs"
                                        << "file" << false;
        QTest::newRow("batch") << "katalog.bat"
                               << "file" << false;
        QTest::newRow("java") << "katalog.jar"
                              << "file" << false;
        // Order and customer data files share the folder but are never shown as documents.
        QTest::newRow("an order file") << "zamowienie.1.data"
                                       << "file" << false;
        QTest::newRow("customer data") << "firm.data"
                                       << "file" << false;
    }

    void viewableDocument()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, viewable);
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/product/");
        QVERIFY(QDir().mkpath(folder));
        const QString outside = dir.filePath("outside.pdf");
        QVERIFY(writeAll(outside, "%PDF"));
        // cleanPath resolves "../" in the path, so the "path" row writes its file beside the
        // folder, not inside it.
        const QString path = QDir::cleanPath(folder + name);
        if (kind == QLatin1String("file") || kind == QLatin1String("exec"))
            QVERIFY(writeAll(path, "%PDF"));
        if (kind == QLatin1String("exec"))
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(outside, path));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        // The check gets the folder and the bare name the user picked, not the resolved path.
        QCOMPARE(IsViewableDocument(folder, name), viewable);
    }
};

// Runs the slots without a GUI application object, since no test opens a window.
QTEST_GUILESS_MAIN(TestNeroltOrderData)
#include "tst_neroltorderdata.moc"
