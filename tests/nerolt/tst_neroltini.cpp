#include "Cp1250.h"
#include "NeroltOrderData.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "TestFiles.h"
#include "Waits.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Runs the tool; its exit code, or -1 when it did not run.
int runTool(const QStringList &arguments, QByteArray *errorOutput = nullptr)
{
    QProcess tool;
    tool.start(QStringLiteral(TEST_BIN_DIR "/nerolt-ini"), arguments);
    if (!tool.waitForFinished(SoonMs) || tool.exitStatus() != QProcess::NormalExit)
        return -1;
    if (errorOutput)
        *errorOutput = tool.readAllStandardError();
    return tool.exitCode();
}

// The text in an encoding as another program writes it; empty when it could not.
QByteArray converted(const QString &text, const char *encoding)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                          QStringLiteral("-t"), QString::fromLatin1(encoding)});
    if (!iconv.waitForStarted(SoonMs))
        return QByteArray();
    iconv.write(text.toUtf8());
    iconv.closeWriteChannel();
    if (!iconv.waitForFinished(SoonMs) || iconv.exitStatus() != QProcess::NormalExit ||
        iconv.exitCode() != 0)
        return QByteArray();
    return iconv.readAllStandardOutput();
}

// The lines the maker's tool reads from a plain file of these bytes, or false with error.
// Each file is a new one: rewriting one file over and over is slow on some file systems.
bool readMakerFile(const QTemporaryDir &dir, const QByteArray &bytes, QStringList &lines,
                   QString &error)
{
    static int files = 0;
    const QString path = dir.filePath(QStringLiteral("plain%1.txt").arg(++files));
    const bool read = writeAll(path, bytes) && ReadMakerLineFile(path, lines, &error);
    QFile::remove(path);
    return read;
}

} // namespace

class TestNeroltIni : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip()
    {
        QTemporaryDir dir;
        const QString plain = dir.filePath("plain.txt");
        const QString scrambled = dir.filePath("nerolt.ini");
        const QString back = dir.filePath("back.txt");
        // Windows-1250 ("Łódź"), mixed line ends, an empty line, no line end at the end.
        QVERIFY(writeAll(plain, "$PROGRAM-FILE=velmor.exe\r\n$PROGRAM-CODE=VELMOR\n\r\n"
                                "$NAME=\xA3\xF3\x64\x9F"));
        QCOMPARE(runTool({"scramble", plain, scrambled}), 0);
        QCOMPARE(readAll(scrambled),
                 ScrambleText("$PROGRAM-FILE=velmor.exe").toLatin1() + "\r\n" +
                     ScrambleText("$PROGRAM-CODE=VELMOR").toLatin1() + "\r\n\r\n" +
                     ScrambleText(QStringLiteral("$NAME=Łódź")).toLatin1() + "\r\n");
        QString tokens;
        QVERIFY(ReadTokenFile(scrambled, TokenFileKind::Scrambled, tokens));
        QCOMPARE(GetTokenValue(tokens, "$NAME="), QStringLiteral("Łódź"));

        QCOMPARE(runTool({"unscramble", scrambled, back}), 0);
        QCOMPARE(readAll(back), QByteArray("$PROGRAM-FILE=velmor.exe\r\n$PROGRAM-CODE=VELMOR\r\n"
                                           "\r\n$NAME=\xA3\xF3\x64\x9F\r\n"));
    }

    void invalidLineGivesEmptyLine()
    {
        QTemporaryDir dir;
        const QString scrambled = dir.filePath("in");
        const QString out = dir.filePath("out");
        QVERIFY(writeAll(scrambled, "@BROKEN-LINE\r\n" + ScrambleText("$A=1").toLatin1() + "\r\n"));
        QCOMPARE(runTool({"unscramble", scrambled, out}), 0);
        QCOMPARE(readAll(out), QByteArray("\r\n$A=1\r\n"));
    }

    // A plain file as an editor may save it: Windows-1250, or UTF-8 (with or without the byte
    // order mark) whose characters all have a Windows-1250 form, is scrambled to the same
    // lines; a file that is not all valid UTF-8 is Windows-1250, as it always was, and so is
    // Polish text in Windows-1250 whose capitals happen to make valid UTF-8. A UTF-8 character
    // that Windows-1250 lacks, a file marked as UTF-8 that is not, or a UTF-16 file is refused
    // with what is wrong named, and the output file keeps what it had.
    void plainFileEncodings_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QStringList>("lines");   // what is scrambled
        QTest::addColumn<QStringList>("refusal"); // what the refusal names; empty: accepted
        const QString bank = QStringLiteral("$ORDER-BANK-NAME=Bank Przykładowy S.A. O/Kraków");
        const QByteArray bankUtf8 = bank.toUtf8();
        const QByteArray bankCp1250 = converted(bank, "CP1250");
        const QStringList both{QStringLiteral("$PROGRAM-CODE=VELMOR"), bank};
        const auto caps = [](const QString &name) {
            return QStringList{QStringLiteral("$PROGRAM-CODE=VELMOR"),
                               QStringLiteral("$ORDER-BANK-NAME=") + name};
        };
        const QStringList spoldzielczy = caps(QStringLiteral("BANK SPÓŁDZIELCZY W KRAKOWIE"));
        const QStringList droznie = caps(QStringLiteral("BANK SPÓŁDZIELCZY O/DRÓŻNIE"));
        QTest::newRow("Windows-1250") << "$PROGRAM-CODE=VELMOR\r\n" + bankCp1250 + "\r\n"
                                      << both << QStringList();
        QTest::newRow("Windows-1250, capitals only")
            << converted(spoldzielczy.join("\r\n"), "CP1250") << spoldzielczy << QStringList();
        QTest::newRow("Windows-1250, capitals of an address")
            << converted(droznie.join("\n"), "CP1250") << droznie << QStringList();
        QTest::newRow("UTF-8") << "$PROGRAM-CODE=VELMOR\r\n" + bankUtf8 + "\r\n"
                               << both << QStringList();
        QTest::newRow("UTF-8, capitals only")
            << spoldzielczy.join("\r\n").toUtf8() << spoldzielczy << QStringList();
        QTest::newRow("UTF-8 with byte order mark")
            << "\xEF\xBB\xBF$PROGRAM-CODE=VELMOR\n" + bankUtf8 << both << QStringList();
        QTest::newRow("ASCII with byte order mark")
            << QByteArray("\xEF\xBB\xBF$PROGRAM-CODE=VELMOR\r\n")
            << QStringList{QStringLiteral("$PROGRAM-CODE=VELMOR")} << QStringList();
        // Not valid UTF-8 as a whole: every line is Windows-1250, the UTF-8 one garbled.
        QTest::newRow("mixed") << bankUtf8 + "\r\n" + bankCp1250 + "\r\n"
                               << QStringList{Cp1250::decode(bankUtf8), bank} << QStringList();
        QTest::newRow("UTF-8 letter that Windows-1250 lacks")
            << "$PROGRAM-CODE=VELMOR\r\n" + bankUtf8 + "\r\n$OFFER-TITLE1=Ni\xC3\xB1o\r\n"
            << QStringList() << QStringList{"line 3:", "UTF-8", "Windows-1250", "U+00F1"};
        QTest::newRow("UTF-8 letters of another alphabet")
            << QStringLiteral("$PROGRAM-CODE=VELMOR\r\n$ORDER-BANK-NAME=ОК\r\n").toUtf8()
            << QStringList() << QStringList{"line 2:", "UTF-8", "U+041E"};
        QTest::newRow("UTF-8 character beyond 16 bits")
            << QByteArray("$PROGRAM-CODE=VELMOR\r\n$A=\xF0\x9F\x98\x80\r\n") << QStringList()
            << QStringList{"line 2:", "UTF-8", "U+1F600"};
        QTest::newRow("byte order mark on Windows-1250")
            << "\xEF\xBB\xBF$PROGRAM-CODE=VELMOR\r\n" + bankCp1250 << QStringList()
            << QStringList{"line 2:", "UTF-8", "byte order mark"};
        // As an editor saves "Unicode": with the byte order mark, little-endian.
        QTest::newRow("UTF-16") << converted(both.join("\r\n"), "UTF-16") << QStringList()
                                << QStringList{"UTF-16"};
        QTest::newRow("UTF-16 big-endian")
            << converted(both.join("\r\n"), "UTF-16BE").prepend("\xFE\xFF") << QStringList()
            << QStringList{"UTF-16"};
        QTest::newRow("UTF-16 without byte order mark")
            << converted(QStringLiteral("$PROGRAM-CODE=VELMOR\r\n"), "UTF-16LE") << QStringList()
            << QStringList{"line 1:", "UTF-16"};
    }
    void plainFileEncodings()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, refusal);
        QVERIFY(!plain.isEmpty());
        QTemporaryDir dir;
        const QString in = dir.filePath("plain.txt");
        const QString out = dir.filePath("nerolt.ini");
        QVERIFY(writeAll(in, plain));
        QVERIFY(writeAll(out, "earlier"));
        QByteArray message;
        const int code = runTool({"scramble", in, out}, &message);
        const QString text = QString::fromUtf8(message);
        if (refusal.isEmpty()) {
            QCOMPARE(code, 0);
            QByteArray expected;
            for (const QString &line : lines)
                expected += ScrambleText(line).toLatin1() + "\r\n";
            QCOMPARE(readAll(out), expected);
            return;
        }
        QCOMPARE(code, 1);
        for (const QString &named : refusal)
            QVERIFY2(text.contains(named), qPrintable(text));
        QCOMPARE(readAll(out), QByteArray("earlier"));
    }

    // Windows-1250 bytes that make valid UTF-8: a Polish capital or "ć", "ę", "ń", "ó" followed
    // by Polish letters or punctuation. Every such sequence, as the text of a line, is read as
    // the Windows-1250 text it is.
    void polishTextIsWindows1250()
    {
        const QString polish = QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż„”–—…\u00A0");
        const QByteArray bytes = Cp1250::encode(polish);
        QCOMPARE(Cp1250::decode(bytes), polish);
        QByteArray leads[5];      // by the length of the UTF-8 sequence they begin
        QByteArray continuations; // 0x80 to 0xBF
        for (const char byte : bytes) {
            const uchar b = uchar(byte);
            if (b >= 0x80 && b <= 0xBF)
                continuations += byte;
            else if (b >= 0xC2 && b <= 0xDF)
                leads[2] += byte;
            else if (b >= 0xE0 && b <= 0xEF)
                leads[3] += byte;
            else if (b >= 0xF0 && b <= 0xF4)
                leads[4] += byte;
        }
        QList<QByteArray> sequences;
        for (int length = 2; length <= 4; ++length) {
            for (const char lead : leads[length]) {
                QList<QByteArray> grown{QByteArray(1, lead)};
                for (int k = 1; k < length; ++k) {
                    QList<QByteArray> next;
                    for (const QByteArray &start : grown)
                        for (const char c : continuations)
                            next += start + c;
                    grown = next;
                }
                for (const QByteArray &sequence : grown) {
                    QStringDecoder utf8(QStringConverter::Utf8);
                    utf8.decode(sequence);
                    if (!utf8.hasError())
                        sequences += sequence;
                }
            }
        }
        QVERIFY(sequences.size() > 5000);

        QTemporaryDir dir;
        for (const QByteArray &sequence : sequences) {
            const QByteArray line = "$ORDER-BANK-NAME=" + sequence;
            QStringList lines;
            QString error;
            QVERIFY2(readMakerFile(dir, "$PROGRAM-CODE=VELMOR\r\n" + line + "\r\n", lines, error),
                     qPrintable(Cp1250::decode(sequence) + QStringLiteral(": ") + error));
            QCOMPARE(lines,
                     QStringList({QStringLiteral("$PROGRAM-CODE=VELMOR"), Cp1250::decode(line)}));
        }
    }

    // Control: every character of Windows-1250 beyond ASCII, saved in UTF-8, reads as itself,
    // alone or beside Polish text.
    void utf8CharactersAreUtf8()
    {
        QTemporaryDir dir;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const QChar c = Cp1250::toUnicode(uchar(byte));
            if (c.unicode() < 0xA0 && !c.isPrint())
                continue; // the bytes the code page leaves unassigned
            for (const QString &line :
                 {QStringLiteral("$A=") + c,
                  QStringLiteral("$A=SPÓŁDZIELCZY ") + c + QStringLiteral(" ŻÓŁW")}) {
                QStringList lines;
                QString error;
                QVERIFY2(readMakerFile(dir, line.toUtf8(), lines, error),
                         qPrintable(line + ": " + error));
                QCOMPARE(lines, QStringList{line});
            }
        }
    }

    // A maker who follows the README gets a configuration the client works with: its example,
    // saved in Windows-1250 or, as an editor that copied it may save it, in UTF-8, and
    // scrambled with the tool, names the product, both servers and the bank, and it shows every
    // key the README lists.
    void readmeExampleConfiguresTheClient_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::newRow("Windows-1250") << false;
        QTest::newRow("UTF-8") << true;
    }
    void readmeExampleConfiguresTheClient()
    {
        QFETCH(bool, utf8);
        QFile file(QStringLiteral(TEST_FIXTURES_DIR "/../../README.md"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString readme = QString::fromUtf8(file.readAll());
        const qsizetype start =
            readme.indexOf(QStringLiteral("## The client's configuration file"));
        QVERIFY(start >= 0);
        const qsizetype end = readme.indexOf(QStringLiteral("\n## "), start + 1);
        const QString section = readme.mid(start, end < 0 ? -1 : end - start);
        QStringList example;
        const QStringList lines = section.split(QLatin1Char('\n'));
        qsizetype at = lines.indexOf(QRegularExpression(QStringLiteral("^A short example.*")));
        QVERIFY(at >= 0);
        for (++at; at < lines.size() && (example.isEmpty() || lines.at(at).startsWith("    "));
             ++at) {
            if (lines.at(at).startsWith(QStringLiteral("    ")))
                example += lines.at(at).mid(4);
        }
        QVERIFY(example.size() >= 10);

        QTemporaryDir dir;
        const QString client = dir.path() + QStringLiteral("/");
        const QString plain = example.join("\r\n");
        QVERIFY(writeAll(dir.filePath("plain.txt"), utf8 ? plain.toUtf8() : Cp1250::encode(plain)));
        QCOMPARE(runTool({"scramble", dir.filePath("plain.txt"), client + ConfigFileName}), 0);
        const QString tokens = TokenString(example);
        QVERIFY(writeAll(client + GetTokenValue(tokens, "$PROGRAM-FILE="), "product"));
        QString read;
        QCOMPARE(LoadConfiguration(client, read), ConfigStatus::Ok);
        QCOMPARE(read, tokens);
        nt().ClientFolder = client;
        QVERIFY(!BuildUpdateHost().isEmpty());
        QVERIFY(!BuildUpdateUser().isEmpty());
        QVERIFY(!BuildUpdatePassword().isEmpty());
        QVERIFY(OrderServerConfigured());
        QVERIFY(!BuildOrderUser().isEmpty());
        QVERIFY(!BuildOrderPassword().isEmpty());
        QVERIFY(ReadOrderBankData().valid);

        const QRegularExpression listed(QStringLiteral("`(\\$[A-Z-]+=)`"));
        int keys = 0;
        for (auto it = listed.globalMatch(section); it.hasNext(); ++keys) {
            const QString key = it.next().captured(1);
            QVERIFY2(tokens.startsWith(key) || tokens.contains("\t" + key), qPrintable(key));
        }
        QCOMPARE(keys, 17);
    }

    void failures()
    {
        QTemporaryDir dir;
        QByteArray message;
        QCOMPARE(runTool({"scramble", dir.filePath("missing"), dir.filePath("out")}, &message), 1);
        QVERIFY(message.contains("missing"));
        QVERIFY(!QFile::exists(dir.filePath("out")));

        QVERIFY(writeAll(dir.filePath("plain"), "$A=1\r\n"));
        QCOMPARE(
            runTool({"scramble", dir.filePath("plain"), dir.filePath("no/folder/out")}, &message),
            1);
        QVERIFY(!message.isEmpty());
        QVERIFY(runTool({"shuffle", dir.filePath("plain"), dir.filePath("out")}) != 0);
    }
};

QTEST_APPLESS_MAIN(TestNeroltIni)
#include "tst_neroltini.moc"
