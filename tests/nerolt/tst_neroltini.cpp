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
    // lines; a file that is not all valid UTF-8 is Windows-1250, as it always was. A UTF-8
    // character that Windows-1250 lacks, or a file marked as UTF-8 that is not, is refused
    // with the line named, and the output file keeps what it had.
    void plainFileEncodings_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QStringList>("lines"); // what is scrambled
        QTest::addColumn<int>("refusedLine");   // 0: not refused
        QTest::addColumn<QString>("because");   // what else the refusal names
        const QString bank = QStringLiteral("$ORDER-BANK-NAME=Bank Przykładowy S.A. O/Kraków");
        const QByteArray bankUtf8 = bank.toUtf8();
        const QByteArray bankCp1250 = Cp1250::encode(bank);
        const QStringList both{QStringLiteral("$PROGRAM-CODE=VELMOR"), bank};
        QTest::newRow("Windows-1250") << "$PROGRAM-CODE=VELMOR\r\n" + bankCp1250 + "\r\n"
                                      << both << 0 << QString();
        QTest::newRow("UTF-8") << "$PROGRAM-CODE=VELMOR\r\n" + bankUtf8 + "\r\n"
                               << both << 0 << QString();
        QTest::newRow("UTF-8 with byte order mark")
            << "\xEF\xBB\xBF$PROGRAM-CODE=VELMOR\n" + bankUtf8 << both << 0 << QString();
        QTest::newRow("ASCII with byte order mark")
            << QByteArray("\xEF\xBB\xBF$PROGRAM-CODE=VELMOR\r\n")
            << QStringList{QStringLiteral("$PROGRAM-CODE=VELMOR")} << 0 << QString();
        // Not valid UTF-8 as a whole: every line is Windows-1250, the UTF-8 one garbled.
        QTest::newRow("mixed") << bankUtf8 + "\r\n" + bankCp1250 + "\r\n"
                               << QStringList{Cp1250::decode(bankUtf8), bank} << 0 << QString();
        QTest::newRow("UTF-8 letter that Windows-1250 lacks")
            << "$PROGRAM-CODE=VELMOR\r\n" + bankUtf8 + "\r\n$OFFER-TITLE1=Ni\xC3\xB1o\r\n"
            << QStringList() << 3 << QStringLiteral("Windows-1250");
        QTest::newRow("UTF-8 character beyond 16 bits")
            << QByteArray("$PROGRAM-CODE=VELMOR\r\n$A=\xF0\x9F\x98\x80\r\n") << QStringList() << 2
            << QStringLiteral("U+1F600");
        QTest::newRow("byte order mark on Windows-1250")
            << "\xEF\xBB\xBF$PROGRAM-CODE=VELMOR\r\n" + bankCp1250 << QStringList() << 2
            << QStringLiteral("byte order mark");
    }
    void plainFileEncodings()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QStringList, lines);
        QFETCH(int, refusedLine);
        QFETCH(QString, because);
        QTemporaryDir dir;
        const QString in = dir.filePath("plain.txt");
        const QString out = dir.filePath("nerolt.ini");
        QVERIFY(writeAll(in, plain));
        QVERIFY(writeAll(out, "earlier"));
        QByteArray message;
        const int code = runTool({"scramble", in, out}, &message);
        if (refusedLine == 0) {
            QCOMPARE(code, 0);
            QByteArray expected;
            for (const QString &line : lines)
                expected += ScrambleText(line).toLatin1() + "\r\n";
            QCOMPARE(readAll(out), expected);
            return;
        }
        QCOMPARE(code, 1);
        const QString text = QString::fromUtf8(message);
        QVERIFY2(text.contains(QStringLiteral("line %1:").arg(refusedLine)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("UTF-8")), qPrintable(text));
        QVERIFY2(text.contains(because), qPrintable(text));
        QCOMPARE(readAll(out), QByteArray("earlier"));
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
