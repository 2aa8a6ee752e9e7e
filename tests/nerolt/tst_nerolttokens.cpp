/*
 * Checks the token and file helpers behind the client. They look up a key's value in a
 * tab-terminated token string and scramble text reversibly into seven-bit lines with a checksum.
 * They also read and write token files in plain Windows-1250 or scrambled form, and build version
 * numbers, order identifiers with check digits, date and time texts, and the close and test flag
 * files. The tests share state only through the clock hook SetNeroltClock and the client state
 * behind nt(), so cleanup clears the clock after every test and the endpoint test resets the
 * client state at both ends. Several tests build expected scrambled lines from positions in
 * ScrambleSymbols rather than literal characters, so they hold whatever symbol order the table
 * has.
 */
#include "NeroltTypeCode.h"
#include "TestFiles.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Builds expected scrambled text from positions in ScrambleSymbols, so tests name symbols by index
// rather than by character; each position must lie in 0 to 35.
QString symbols(std::initializer_list<int> positions)
{
    QString text;
    for (int p : positions)
        text += ScrambleSymbols.at(p);
    return text;
}

} // namespace

class TestNeroltTokens : public QObject
{
    Q_OBJECT
private slots:
    // Clears the clock hook after each test; orderIds and testFlag install fixed clocks, and the
    // one in testFlag captures a local by reference that no longer exists once that test returns.
    void cleanup() { SetNeroltClock({}); }

    // Tokens are "key=value" entries each ended by a tab, and the key passed in includes its "=".
    // The rows pin down that only the first occurrence of the key counts, that it must start the
    // string or follow a tab, and that the value runs to the next tab, so a missing tab or a match
    // inside a value yields an empty string.
    void getTokenValue_data()
    {
        QTest::addColumn<QString>("tokens");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QString ab = QStringLiteral("$A=1\t$B=2\t");
        QTest::newRow("second") << ab << "$B="
                                << "2";
        QTest::newRow("first") << ab << "$A="
                               << "1";
        QTest::newRow("missing") << ab << "$C="
                                 << "";
        // "$A=" does not occur inside "$XA=1", so the later token is found.
        QTest::newRow("not inside other key") << "$XA=1\t$A=2\t"
                                              << "$A="
                                              << "2";
        // The first "$A=" sits inside the value of "$X", so the lookup gives an empty result
        // instead of going on to the real "$A=2" token.
        QTest::newRow("inside a value") << "$X=$A=1\t$A=2\t"
                                        << "$A="
                                        << "";
        // Without a closing tab the value has no end and is not returned.
        QTest::newRow("no trailing tab") << "$A=1"
                                         << "$A="
                                         << "";
        // For a repeated key the first token is used; the update tests rely on this to let
        // configuration tokens shadow downloaded ones placed after them.
        QTest::newRow("earlier wins") << "$A=1\t$B=2\t$A=3\t"
                                      << "$A="
                                      << "1";
        QTest::newRow("case matters") << "$a=1\t"
                                      << "$A="
                                      << "";
        // Because the key carries its "=", "$OFFER-TITLE1=" cannot match inside "$OFFER-TITLE10=",
        // whose next character is "0".
        QTest::newRow("item 1 not in item 10") << "$OFFER-TITLE10=x\t$OFFER-TITLE1=y\t"
                                               << "$OFFER-TITLE1="
                                               << "y";
        QTest::newRow("empty value") << "$A=\t$B=2\t"
                                     << "$A="
                                     << "";
        // A bare tab before the key counts as a token boundary, the same shape an empty line in a
        // token file produces.
        QTest::newRow("after bare tab") << "\t$A=5\t"
                                        << "$A="
                                        << "5";
        QTest::newRow("empty tokens") << ""
                                      << "$A="
                                      << "";
        // An empty key finds nothing rather than matching at position zero.
        QTest::newRow("empty key") << ab << ""
                                   << "";
        // Only the first "=" belongs to the key; later ones stay in the value.
        QTest::newRow("value with equals") << "$U=a=b\t"
                                           << "$U="
                                           << "a=b";
    }
    void getTokenValue()
    {
        QFETCH(QString, tokens);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(GetTokenValue(tokens, key), value);
    }

    // The table must be a permutation of the ten digits and 26 capital letters, and
    // IndexOfScrambleSymbol must invert it.
    void symbolTableIsComplete()
    {
        QCOMPARE(ScrambleSymbols.size(), 36);
        const QString expected = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        QString sorted = ScrambleSymbols;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, expected);
        for (int i = 0; i < 36; ++i)
            QCOMPARE(IndexOfScrambleSymbol(ScrambleSymbols.at(i)), i);
        // Characters outside the table, including the line marker "@" and lowercase letters, map
        // to index 0 rather than to an error value.
        QCOMPARE(IndexOfScrambleSymbol(QLatin1Char('@')), 0);
        QCOMPARE(IndexOfScrambleSymbol(QLatin1Char('a')), 0);
    }

    void scrambledLineLayout()
    {
        // 0x41 and 0x105: checksum 0x146.
        const QString text = QString(QChar(0x41)) + QChar(0x105);
        // A line starts with the checksum, the sum of all code units, as "@" and four hex digits,
        // then one group per code unit: two digits below 0x100, or "#" and three digits below
        // 0x1000. Each hex digit becomes the symbol at its value, plus 16 for every second digit
        // of a group, so 0x146 gives 0,17,4,22, 0x41 gives 4,17 and 0x105 gives 1,16,5.
        const QString line = QStringLiteral("@") + symbols({0, 17, 4, 22}) + symbols({4, 17}) +
                             QStringLiteral("#") + symbols({1, 16, 5});
        QCOMPARE(ScrambleText(text), line);
        QCOMPARE(UnscrambleText(line), text);
        // A code unit from 0x1000 up is one "@" group of four symbols.
        const QString high = ScrambleText(QString(QChar(0x1234)));
        // With a single code unit the checksum equals that unit, so the same "@" group appears
        // twice: digits 1,2,3,4 become positions 1,18,3,20.
        QCOMPARE(high, QStringLiteral("@") + symbols({1, 18, 3, 20}) + QStringLiteral("@") +
                           symbols({1, 18, 3, 20}));
    }

    // Rows cover ASCII, Polish letters, units of every group size, a surrogate pair kept as two
    // units, an embedded NUL, and every 97th unit across the 16-bit range.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QStringLiteral("$PROGRAM-FILE=velmor.exe");
        QTest::newRow("one char") << QStringLiteral("x");
        QTest::newRow("polish") << QStringLiteral("Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ");
        QTest::newRow("high units") << QString::fromUtf16(u"\u1000\u20AC\uFFFF\u4E2D");
        QTest::newRow("surrogates") << QString::fromUtf16(u"a\U0001F600b");
        // The explicit length of 7 keeps the leading NUL and everything after it in the string.
        QTest::newRow("controls") << QString::fromUtf16(u"\u0000\t\r\n\u00FF\u0100\u0FFF", 7);
        QString all;
        for (int c = 0; c < 0x10000; c += 97)
            all += QChar(char16_t(c));
        QTest::newRow("spread") << all;
    }
    // The shortest line is 7 characters, the five-character checksum group plus one two-symbol
    // group, and every character must be ASCII so lines can be written as Latin-1 bytes.
    void roundTrip()
    {
        QFETCH(QString, text);
        const QString line = ScrambleText(text);
        QVERIFY(line.size() >= 7);
        for (QChar c : line)
            QVERIFY(c.unicode() < 128);
        QCOMPARE(UnscrambleText(line), text);
    }

    // Every row must unscramble to an empty string, the same result as for empty input, so callers
    // cannot tell a damaged line from an empty one.
    void invalidLines_data()
    {
        QTest::addColumn<QString>("line");
        const QString good = ScrambleText(QStringLiteral("$A=Łódź"));
        QString changed = good;
        // Position 6 is the second symbol of the first code unit's group, after the five-character
        // checksum; swapping it for another symbol changes that unit so the checksum no longer
        // matches.
        changed[6] =
            changed.at(6) == ScrambleSymbols.at(0) ? ScrambleSymbols.at(1) : ScrambleSymbols.at(0);
        QTest::newRow("empty") << QString();
        QTest::newRow("changed symbol") << changed;
        // Six characters are one short of the shortest valid line.
        QTest::newRow("six characters") << good.left(6);
        QTest::newRow("no marker") << QStringLiteral("Q") + good.mid(1);
        QTest::newRow("last group cut") << good.left(good.size() - 1);
        // Appending "#" with only two of its three symbols leaves a cut-off group after otherwise
        // valid content.
        QTest::newRow("cut inside # group") << good + QStringLiteral("#") + ScrambleSymbols.left(2);
        QTest::newRow("plain text") << QStringLiteral("$PROGRAM-CODE=ABC");
    }
    void invalidLines()
    {
        QFETCH(QString, line);
        QCOMPARE(UnscrambleText(line), QString());
    }

    void emptyText()
    {
        QCOMPARE(ScrambleText(QString()), QString());
        QCOMPARE(UnscrambleText(QString()), QString());
    }

    // Each line of a scrambled file becomes one tab-ended token; empty lines and lines that fail
    // to unscramble still give an empty token each, so three tabs separate the two real tokens and
    // lookups past them still work.
    void scrambledFileWithBadLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nerolt.ini"));
        const QByteArray bytes = ScrambleText(QStringLiteral("$A=1")).toLatin1() + "\r\n" + "\r\n" +
                                 "@GARBAGE\r\n" +
                                 ScrambleText(QStringLiteral("$B=żółw")).toLatin1() + "\r\n";
        QVERIFY(writeAll(path, bytes));
        QString tokens;
        QVERIFY(ReadTokenFile(path, TokenFileKind::Scrambled, tokens));
        QCOMPARE(tokens, QStringLiteral("$A=1\t\t\t$B=żółw\t"));
        QCOMPARE(GetTokenValue(tokens, QStringLiteral("$B=")), QStringLiteral("żółw"));
    }

    // Plain files are decoded as Windows-1250 and accept CRLF or LF endings. A last line without
    // an ending still gives a token, and an empty line becomes a bare tab.
    void plainFileLineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("tokens");
        QTest::newRow("crlf") << QByteArray("$A=1\r\n$B=2\r\n") << "$A=1\t$B=2\t";
        QTest::newRow("lf") << QByteArray("$A=1\n$B=2\n") << "$A=1\t$B=2\t";
        QTest::newRow("no last line end") << QByteArray("$A=1\r\n$B=2") << "$A=1\t$B=2\t";
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("windows-1250") << QByteArray("$N=\xA3\xF3\x64\x9F\r\n") << "$N=Łódź\t";
        QTest::newRow("empty line") << QByteArray("$A=1\r\n\r\n$B=2\r\n") << "$A=1\t\t$B=2\t";
    }
    void plainFileLineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, tokens);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plain.txt"));
        QVERIFY(writeAll(path, bytes));
        QString read;
        QVERIFY(ReadTokenFile(path, TokenFileKind::Plain, read));
        QCOMPARE(read, tokens);
    }

    // Writing ends every token with CRLF, encodes plain files in Windows-1250 and writes scrambled
    // files as the Latin-1 bytes of ScrambleText; reading back gives the same text with a closing
    // tab.
    void writeTokenFiles()
    {
        QTemporaryDir dir;
        const QString plain = dir.filePath(QStringLiteral("order.data"));
        QVERIFY(WriteTokenFile(plain, TokenFileKind::Plain,
                               {QStringLiteral("$A=Łódź"), QStringLiteral("$B=")}));
        // An empty value still writes its "$B=" line.
        QCOMPARE(readAll(plain), QByteArray("$A=\xA3\xF3\x64\x9F\r\n$B=\r\n"));

        const QString scrambled = dir.filePath(QStringLiteral("firm.data"));
        const QString high = QString::fromUtf16(u"$X=\u4E2D\u20AC");
        QVERIFY(WriteTokenFile(scrambled, TokenFileKind::Scrambled, {high}));
        QCOMPARE(readAll(scrambled), ScrambleText(high).toLatin1() + "\r\n");
        QString tokens;
        QVERIFY(ReadTokenFile(scrambled, TokenFileKind::Scrambled, tokens));
        QCOMPARE(tokens, high + QLatin1Char('\t'));
    }

    // A failed read empties the output tokens rather than keeping the caller's old value, and it
    // fills the optional error text; a write into a folder that does not exist fails instead of
    // creating it.
    void missingOrUnwritableFiles()
    {
        QTemporaryDir dir;
        QString tokens = QStringLiteral("old");
        QString error;
        QVERIFY(!ReadTokenFile(dir.filePath(QStringLiteral("none")), TokenFileKind::Plain, tokens,
                               &error));
        QVERIFY(tokens.isEmpty());
        QVERIFY(!error.isEmpty());
        QVERIFY(!WriteTokenFile(dir.filePath(QStringLiteral("no/such/folder/x")),
                                TokenFileKind::Plain, {QStringLiteral("$A=1")}));
    }

    // The number is main times 100000 plus build, with sub zero in every row. Any part that is
    // empty, not all digits or too large for 32 bits makes the whole number 0.
    void versionNumbers_data()
    {
        QTest::addColumn<QString>("mainText");
        QTest::addColumn<QString>("subText");
        QTest::addColumn<QString>("buildText");
        QTest::addColumn<qint64>("number");
        QTest::newRow("1.0.21") << "1"
                                << "0"
                                << "21" << qint64(100021);
        QTest::newRow("empty sub") << "1"
                                   << ""
                                   << "21" << qint64(0);
        QTest::newRow("2.0.0") << "2"
                               << "0"
                               << "0" << qint64(200000);
        QTest::newRow("letters") << "1"
                                 << "0"
                                 << "2a" << qint64(0);
        // A leading zero is accepted here, unlike the update window's main version check, which
        // compares texts.
        QTest::newRow("leading zero") << "01"
                                      << "0"
                                      << "20" << qint64(100020);
        // Past the 32-bit range: computed in 64 bits, not wrapped.
        QTest::newRow("large main") << "30000"
                                    << "0"
                                    << "0" << qint64(3000000000);
        // Text too large for a 32-bit number is refused rather than wrapped, giving 0.
        QTest::newRow("not 32-bit") << "99999999999"
                                    << "0"
                                    << "0" << qint64(0);
    }
    void versionNumbers()
    {
        QFETCH(QString, mainText);
        QFETCH(QString, subText);
        QFETCH(QString, buildText);
        QFETCH(qint64, number);
        QCOMPARE(ParseVersionNumber(mainText, subText, buildText), number);
    }

    // UpdaterVersion must equal the number built from parts 1, 0 and 20, so both follow the same
    // formula.
    void updaterVersion() { QCOMPARE(MakeVersionNumber(1, 0, 20), UpdaterVersion); }

    // The check digits are the sum of the 30 digits modulo 100, written as two digits with a
    // leading zero: 117 gives "17", 100 gives "00" and 5 gives "05".
    void orderIdCheckDigits_data()
    {
        QTest::addColumn<QString>("first30");
        QTest::addColumn<QString>("check");
        // 13 nines = 117.
        QTest::newRow("sum 117") << QString(17, QLatin1Char('0')) + QString(13, QLatin1Char('9'))
                                 << "17";
        // One plus eleven nines is 100, which wraps to "00".
        QTest::newRow("sum 100") << QString(18, QLatin1Char('0')) + QStringLiteral("1") +
                                        QString(11, QLatin1Char('9'))
                                 << "00";
        QTest::newRow("sum 5") << QString(29, QLatin1Char('0')) + QStringLiteral("5") << "05";
    }
    void orderIdCheckDigits()
    {
        QFETCH(QString, first30);
        QFETCH(QString, check);
        QCOMPARE(OrderIdCheckDigits(first30), check);
    }

    // Order ids are 32 digits: 17 from the clock's date and time down to milliseconds, 13 more,
    // and two check digits computed over the first 30.
    void orderIds()
    {
        const QDateTime moment(QDate(2024, 3, 5), QTime(7, 8, 9, 45));
        // A fixed clock makes the 17-digit prefix predictable; cleanup removes it afterwards.
        SetNeroltClock([moment] { return moment; });
        QSet<QString> ids;
        for (int i = 0; i < 50; ++i) {
            const QString id = MakeOrderId();
            QCOMPARE(id.size(), 32);
            for (QChar c : id)
                QVERIFY(c.isDigit());
            QVERIFY(id.startsWith(QStringLiteral("20240305070809045")));
            QCOMPARE(id.right(2), OrderIdCheckDigits(id.left(30)));
            ids.insert(id);
        }
        // Same millisecond every time: the random digits alone tell them apart.
        QCOMPARE(ids.size(), 50);
    }

    // Dates are day-month-year with dashes and times use a 24-hour clock with colons, each field
    // padded to two digits and the year to four.
    void dateAndTimeTexts()
    {
        const QDateTime moment(QDate(2009, 1, 2), QTime(15, 4, 5));
        QCOMPARE(FormatDateText(moment), QStringLiteral("02-01-2009"));
        QCOMPARE(FormatTimeText(moment), QStringLiteral("15:04:05"));
    }

    // The flag lives in "close.flag.data" inside the folder, whose path must end with a separator
    // because the name is appended directly. Writing stores the value as four little-endian bytes.
    // Reading treats a missing or empty file as 0, a one-byte file as that byte, and reads only
    // the first four bytes of a longer one, so "\0\1\0\0\7" gives 256.
    void closeFlag()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QCOMPARE(ReadCloseFlag(folder), 0);
        QVERIFY(WriteCloseFlag(folder, true));
        QCOMPARE(readAll(folder + QStringLiteral("close.flag.data")), QByteArray("\1\0\0\0", 4));
        QCOMPARE(ReadCloseFlag(folder), 1);
        QVERIFY(WriteCloseFlag(folder, false));
        QCOMPARE(ReadCloseFlag(folder), 0);
        QVERIFY(writeAll(folder + QStringLiteral("close.flag.data"), QByteArray("\1", 1)));
        QCOMPARE(ReadCloseFlag(folder), 1);
        QVERIFY(writeAll(folder + QStringLiteral("close.flag.data"), QByteArray()));
        QCOMPARE(ReadCloseFlag(folder), 0);
        QVERIFY(writeAll(folder + QStringLiteral("close.flag.data"), QByteArray("\0\1\0\0\7", 5)));
        QCOMPARE(ReadCloseFlag(folder), 256);
    }

    // The flag file holds the clock's date text scrambled as one CRLF-ended line, and the check
    // compares it with the clock's current date.
    void testFlag()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString path = folder + QStringLiteral("test.flag.data");
        QDateTime now(QDate(2024, 12, 31), QTime(23, 59, 58));
        SetNeroltClock([&now] { return now; });

        QVERIFY(!IsTestFlagToday(folder));
        QVERIFY(WriteTestFlag(folder));
        QCOMPARE(readAll(path), ScrambleText(QStringLiteral("31-12-2024")).toLatin1() + "\r\n");
        QVERIFY(IsTestFlagToday(folder));

        // Five seconds later the clock is past midnight, so the stored date no longer matches.
        now = now.addSecs(5); // the next day
        QVERIFY(!IsTestFlagToday(folder));

        // An empty flag file is accepted as today's.
        QVERIFY(writeAll(path, QByteArray()));
        QVERIFY(IsTestFlagToday(folder));

        QByteArray altered = ScrambleText(FormatDateText(now)).toLatin1();
        // Index 3 lies in the checksum group; flipping it between two table symbols breaks the
        // checksum, so the line no longer unscrambles.
        altered[3] = altered.at(3) == 'Q' ? 'C' : 'Q';
        QVERIFY(writeAll(path, altered + "\r\n"));
        QVERIFY(!IsTestFlagToday(folder));
    }

    // Server host, port, user and password come only from the scrambled configuration file in the
    // client folder, never from nt().ConfigTokens. Without the file the update host is empty and
    // the update port falls back to 21, and a missing order user or password stays empty even when
    // the downloaded tokens name one.
    void endpointsComeFromTheConfiguration()
    {
        QTemporaryDir dir;
        // Resets the shared client state before the test so earlier values cannot leak in, and
        // again at the end so this folder and these tokens do not leak out.
        ResetClientState();
        // The folder gets a trailing separator because ConfigFileName is appended to it directly.
        nt().ClientFolder = dir.path() + QLatin1Char('/');
        QCOMPARE(BuildUpdateHost(), QString()); // no configuration, no built-in server
        QCOMPARE(BuildUpdatePort(), 21);
        QVERIFY(WriteTokenFile(nt().ClientFolder + ConfigFileName, TokenFileKind::Scrambled,
                               {QStringLiteral("$SERVER-UPDATE-HOST=upd.example"),
                                QStringLiteral("$SERVER-UPDATE-USER=u"),
                                QStringLiteral("$SERVER-UPDATE-PASSWORD=p w"),
                                QStringLiteral("$SERVER-ORDER-HOST=ord.example"),
                                QStringLiteral("$SERVER-ORDER-PORT=2121")}));
        // Downloaded tokens cannot name a server.
        nt().ConfigTokens = TokenString({QStringLiteral("$SERVER-ORDER-USER=evil"),
                                         QStringLiteral("$SERVER-ORDER-PASSWORD=evil")});
        QCOMPARE(BuildUpdateHost(), QStringLiteral("upd.example"));
        QCOMPARE(BuildUpdatePort(), 21);
        QCOMPARE(BuildUpdateUser(), QStringLiteral("u"));
        QCOMPARE(BuildUpdatePassword(), QStringLiteral("p w"));
        QCOMPARE(BuildOrderHost(), QStringLiteral("ord.example"));
        QCOMPARE(BuildOrderPort(), 2121);
        QCOMPARE(BuildOrderUser(), QString());
        QCOMPARE(BuildOrderPassword(), QString());
        ResetClientState();
    }
};

// Runs without a QApplication, as nothing in these tests creates widgets.
QTEST_APPLESS_MAIN(TestNeroltTokens)
#include "tst_nerolttokens.moc"
