#include "NeroltTypeCode.h"
#include "TestFiles.h"
#include "Waits.h"

#include <QFile>
#include <QProcess>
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
