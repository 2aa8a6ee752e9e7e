/*
 * Unit tests, using Qt Test, for reading and writing the seven Standard.* files of an assessment
 * folder. Helpers in the anonymous namespace build the expected bytes by hand, as little-endian
 * 32-bit counts followed by raw bytes, together with row values that match those bytes. Each test
 * can then compare what a writer produces with the bytes, or what a loader produces with the
 * values. init gives every test its own subfolder of one QTemporaryDir, so files written by one
 * test never reach another. The tests cover file names and orders, byte-exact writing, round
 * trips, template folders, missing, empty and damaged files, the blank-row rules of the grid
 * loaders, and failed writes.
 */
#include "FolderFiles.h"
#include "TestFiles.h"

#include <QtTest>

namespace
{

// Encodes v as four little-endian bytes through quint32, so negative values come out in two's
// complement: 12 gives 0C 00 00 00 and -5 gives FB FF FF FF.
QByteArray int32(qint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

// A CountedString written out by hand.
QByteArray cs(const QByteArray &bytes)
{
    // The count is the byte length of the text that follows. For example, cs("abc") is 03 00 00 00
    // 61 62 63, seven bytes in all, and an empty argument gives four zero bytes.
    return int32(qint32(bytes.size())) + bytes;
}

// A requirement record is four counted strings, so an all-empty record is 16 zero bytes.
QByteArray req(const QByteArray &a, const QByteArray &b = {}, const QByteArray &c = {},
               const QByteArray &d = {})
{
    return cs(a) + cs(b) + cs(c) + cs(d);
}

// A menace record is a counted source, a raw int32 group and four more counted strings, so a blank
// record with group 0 is 24 zero bytes.
QByteArray men(const QByteArray &source, qint32 group, const QByteArray &menace = {},
               const QByteArray &protection = {}, const QByteArray &expert = {},
               const QByteArray &employer = {})
{
    return cs(source) + int32(group) + cs(menace) + cs(protection) + cs(expert) + cs(employer);
}

// A plan record is seven counted strings, of which only the first two are ever filled here, so a
// blank record is 28 zero bytes.
QByteArray pln(const QByteArray &number, const QByteArray &task = {})
{
    return cs(number) + cs(task) + cs({}) + cs({}) + cs({}) + cs({}) + cs({});
}

// The hand-written files of a small assessment with Polish texts.
const QByteArray CfgBytes = cs("Spawacz gazowy \xA3\xF3"
                               "d\x9F"); // "Spawacz gazowy Łódź"
// The description, then the location, then the worker count as a bare int32 with no length prefix.
const QByteArray DesBytes = cs("Hala nr 1\r\nstanowisko \xB3\xB9"
                               "czenia") +
                            cs("Budynek B") + int32(12);
// The first record fills all four cells and puts a CR LF pair inside a cell, which must survive
// unchanged in both directions.
const QByteArray ReqBytes = req("Czy s\xB9 instrukcje?", "BHP", "Opis\r\ndwie linie", "Tak") +
                            req("Czy jest apteczka?", "", "", "Nie");
// The second record has an empty source but group 1, and the third ends with an empty last cell,
// so the byte layout is checked for both kinds of partly empty row.
const QByteArray MenBytes = men("Pr\xB9"
                                "d",
                                1,
                                "Pora\xBF"
                                "enie",
                                "Izolacja", "2", "3") +
                            men("", 1, "",
                                "Wy\xB3\xB9"
                                "cznik",
                                "1", "3") +
                            men("Ha\xB3"
                                "as",
                                2, "Utrata s\xB3uchu", "Ochronniki", "4", "");
// Only the number and task cells are filled; the five trailing cells are written as empty counted
// strings.
const QByteArray PlnBytes = pln("1", "Szkolenie") + pln("2", "Apteczka");
// The measures text, then each person as one counted string. No count of persons is stored; the
// list simply runs to the end of the file.
const QByteArray RisBytes = cs("Stosowa\xE6 \x9Crodki\r\nochrony") + cs("Nowak Jan") +
                            cs("\xA3ukasiewicz \xAF"
                               "aneta");

// The values that ReqBytes must load to and be written from; the Polish literals go through
// QStringLiteral so that they arrive as proper Unicode.
RequirementRows sampleRequirements()
{
    return {{QStringLiteral("Czy są instrukcje?"), "BHP", "Opis\r\ndwie linie", "Tak"},
            {"Czy jest apteczka?", "", "", "Nie"}};
}

// These rows match MenBytes record for record, including the second row with an empty source and
// group 1.
MenaceRows sampleMenaces()
{
    return {{QStringLiteral("Prąd"), 1, QStringLiteral("Porażenie"), "Izolacja", "2", "3"},
            {"", 1, "", QStringLiteral("Wyłącznik"), "1", "3"},
            {QStringLiteral("Hałas"), 2, QStringLiteral("Utrata słuchu"), "Ochronniki", "4", ""}};
}

// These rows match PlnBytes, with the five unused cells empty.
PlanRows samplePlan()
{
    return {{"1", "Szkolenie", "", "", "", "", ""}, {"2", "Apteczka", "", "", "", "", ""}};
}

} // namespace

// Qt Test runs each private slot as a test; init runs before every one of them.
class TestFolderFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir temp;
    QString folder; // a fresh folder per test, no trailing '/'

    // Joins a file name onto the current test's folder.
    QString path(const char *name) const { return folder + QLatin1Char('/') + name; }

private slots:
    // The static serial makes each folder name unique inside the one temporary directory. With a
    // width of 6 and '0' padding, the first test gets ".../Es000001.est" and the next
    // ".../Es000002.est".
    void init()
    {
        static int serial = 0;
        folder = temp.path() + QStringLiteral("/Es%1.est").arg(++serial, 6, 10, QLatin1Char('0'));
        QVERIFY(QDir().mkpath(folder));
    }

    // The expected arrays pass an explicit size because of the embedded zero bytes. The "żółw"
    // case shows that the count is the number of encoded bytes: four letters become four bytes,
    // one per letter, after the count.
    void countedString()
    {
        QCOMPARE(CountedString("abc"), QByteArray("\x03\x00\x00\x00"
                                                  "abc",
                                                  7));
        // A null QString writes only a zero count.
        QCOMPARE(CountedString(QString()), QByteArray(4, '\0'));
        QCOMPARE(CountedString(QStringLiteral("żółw")),
                 QByteArray("\x04\x00\x00\x00\xBF\xF3\xB3w", 8));
    }

    // The load and write orders are pinned separately because they differ: loading starts with
    // Standard.cha, while writing starts with Standard.cfg.
    void namesAndOrders()
    {
        QCOMPARE(FolderFilePath("/p/St100000.std", FolderFile::StandardReq),
                 QStringLiteral("/p/St100000.std/Standard.req"));
        QStringList load, write;
        for (FolderFile f : FolderLoadOrder)
            load << FolderFileName(f);
        for (FolderFile f : FolderWriteOrder)
            write << FolderFileName(f);
        QCOMPARE(load, QStringList({"Standard.cha", "Standard.cfg", "Standard.des", "Standard.req",
                                    "Standard.men", "Standard.pln", "Standard.ris"}));
        QCOMPARE(write, QStringList({"Standard.cfg", "Standard.cha", "Standard.des", "Standard.req",
                                     "Standard.men", "Standard.pln", "Standard.ris"}));
    }

    // Every file of an assessment written from values gives the hand-written bytes.
    void writersGiveTheExpectedBytes()
    {
        // The save calls write every file from values, and the comparisons then check each file
        // against its hand-built bytes; the preparation sheet is checked against its raw bytes as
        // given.
        QVERIFY(SaveStandardName(folder, QStringLiteral("Spawacz gazowy Łódź")));
        QVERIFY(SaveDescription(
            folder, {QStringLiteral("Hala nr 1\r\nstanowisko łączenia"), "Budynek B", 12}));
        QVERIFY(SaveRequirements(folder, sampleRequirements()));
        QVERIFY(SaveMenaces(folder, sampleMenaces()));
        QVERIFY(SavePlan(folder, samplePlan()));
        QVERIFY(SaveRisk(folder, {QStringLiteral("Stosować środki\r\nochrony"),
                                  {"Nowak Jan", QStringLiteral("Łukasiewicz Żaneta")}}));
        QVERIFY(SavePreparationSheet(folder, "{\\rtf1 x}"));
        QCOMPARE(readFile(path("Standard.cfg")), CfgBytes);
        QCOMPARE(readFile(path("Standard.des")), DesBytes);
        QCOMPARE(readFile(path("Standard.req")), ReqBytes);
        QCOMPARE(readFile(path("Standard.men")), MenBytes);
        QCOMPARE(readFile(path("Standard.pln")), PlnBytes);
        QCOMPARE(readFile(path("Standard.ris")), RisBytes);
        QCOMPARE(readFile(path("Standard.cha")), QByteArray("{\\rtf1 x}"));
        // QDir::Hidden is included so that hidden files in the folder are counted as well.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 7); // no leftovers
    }

    // A user's folder loads and is written back byte for byte, into another folder too.
    void existingFolderRoundTrips()
    {
        writeFile(path("Standard.cfg"), CfgBytes);
        // The preparation sheet holds a zero byte followed by "tail", and its size of 17 is passed
        // explicitly. The round trip therefore fails unless the sheet is kept as raw bytes past
        // the zero.
        writeFile(path("Standard.cha"), QByteArray("{\\rtf1\\ansi \xB9}\0tail", 17));
        writeFile(path("Standard.des"), DesBytes);
        writeFile(path("Standard.req"), ReqBytes);
        writeFile(path("Standard.men"), MenBytes);
        writeFile(path("Standard.pln"), PlnBytes);
        writeFile(path("Standard.ris"), RisBytes);

        FolderContent content;
        QVERIFY(LoadFolder(folder, content));
        QCOMPARE(content.StandardName, QStringLiteral("Spawacz gazowy Łódź"));
        QCOMPARE(content.Description.Workers, 12);
        QCOMPARE(content.Requirements, sampleRequirements());
        QCOMPARE(content.Menaces, sampleMenaces());
        QCOMPARE(content.Plan, samplePlan());
        QCOMPARE(content.Risk.Persons,
                 QStringList({"Nowak Jan", QStringLiteral("Łukasiewicz Żaneta")}));

        const QString copy = temp.path() + "/copy";
        QVERIFY(QDir().mkpath(copy));
        // With true, all seven files are saved, and the loop below compares each of them with the
        // source folder.
        QVERIFY(SaveFolder(copy, content, true));
        for (FolderFile f : FolderWriteOrder)
            QCOMPARE(readFile(copy + "/" + FolderFileName(f)),
                     readFile(folder + "/" + FolderFileName(f)));
    }

    void templateFolderHasNoAssessmentFiles()
    {
        FolderContent content;
        content.StandardName = "Szablon";
        // Passing false writes only the four files listed below; the description, plan and risk
        // files are left out.
        QVERIFY(SaveFolder(folder, content, false));
        QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files,
                 QStringList({"Standard.cfg", "Standard.cha", "Standard.men", "Standard.req"}));

        // An assessment opened on a template folder: the missing pages keep their defaults.
        FolderContent loaded;
        // Workers is set to 1 before loading, yet the test expects a default-constructed
        // DescriptionData afterwards.
        loaded.Description.Workers = 1;
        QVERIFY(LoadFolder(folder, loaded));
        QCOMPARE(loaded.StandardName, QStringLiteral("Szablon"));
        QCOMPARE(loaded.Description, DescriptionData());
        // A missing plan is expected to load as a single blank row, not as an empty list.
        QCOMPARE(loaded.Plan, PlanRows({PlanRow()}));
        QVERIFY(loaded.Risk.Measures.isEmpty() && loaded.Risk.Persons.isEmpty());
    }

    // With no files in the folder, each loader must return true and leave its argument exactly as
    // it was given.
    void missingFilesChangeNothing()
    {
        QString name = "keep";
        DescriptionData description{"d", "l", 7};
        RequirementRows requirements{{"r", "", "", ""}};
        MenaceRows menaces{{"m", 3, "", "", "", ""}};
        PlanRows plan{{"p", "", "", "", "", "", ""}};
        RiskData risk{"m", {"a"}};
        QByteArray sheet = "s";
        QVERIFY(LoadStandardName(folder, name));
        QVERIFY(LoadDescription(folder, description));
        QVERIFY(LoadRequirements(folder, requirements));
        QVERIFY(LoadMenaces(folder, menaces));
        QVERIFY(LoadPlan(folder, plan));
        QVERIFY(LoadRisk(folder, risk));
        QVERIFY(LoadPreparationSheet(folder, sheet));
        QCOMPARE(name, QStringLiteral("keep"));
        QCOMPARE(description, DescriptionData({"d", "l", 7}));
        QCOMPARE(requirements.size(), 1);
        QCOMPARE(menaces[0].Group, 3);
        QCOMPARE(plan[0].Number, QStringLiteral("p"));
        QCOMPARE(risk, RiskData({"m", {"a"}}));
        QCOMPARE(sheet, QByteArray("s"));
    }

    // Blank grids are one blank record: 16, 24 and 28 zero bytes.
    void blankRecords()
    {
        // Each grid is saved as one blank row; the comparisons check the zero-byte sizes of 16, 24
        // and 28.
        QVERIFY(SaveRequirements(folder, {RequirementRow()}));
        QCOMPARE(readFile(path("Standard.req")), QByteArray(16, '\0'));
        QVERIFY(SaveMenaces(folder, {MenaceRow()}));
        QCOMPARE(readFile(path("Standard.men")), QByteArray(24, '\0'));
        QVERIFY(SavePlan(folder, {PlanRow()}));
        QCOMPARE(readFile(path("Standard.pln")), QByteArray(28, '\0'));
        // An empty plan list is written the same way as a single blank row.
        QVERIFY(SavePlan(folder, {}));
        QCOMPARE(readFile(path("Standard.pln")), QByteArray(28, '\0'));

        PlanRows plan{PlanRow()};
        QVERIFY(LoadPlan(folder, plan));
        QCOMPARE(plan, PlanRows({PlanRow()}));
    }

    // Each case gives the bytes of Standard.req, the rows passed to LoadRequirements, and the
    // expected Text of each row afterwards.
    void rowZeroRule_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<RequirementRows>("start");
        QTest::addColumn<QStringList>("rows"); // column 0 of each row
        const RequirementRows blank{RequirementRow()};
        const QByteArray zero = req({});
        // The first cases show that when the grid starts as one blank row, leading blank records
        // are absorbed into it and the first filled record takes its place.
        QTest::newRow("empty file") << QByteArray() << blank << QStringList({""});
        QTest::newRow("one blank record") << zero << blank << QStringList({""});
        QTest::newRow("blank records only") << zero + zero + zero << blank << QStringList({""});
        QTest::newRow("leading blank replaced") << zero + req("A") << blank << QStringList({"A"});
        // Once a filled row has been read, a later blank record is kept as a row of its own.
        QTest::newRow("blank after non-blank stays")
            << req("A") + zero + req("B") << blank << QStringList({"A", "", "B"});
        // A record counts as filled when any of its cells is filled, not only the first: "Tak" in
        // the last cell alone keeps the record.
        QTest::newRow("blank record with a filled last cell counts")
            << req({}, {}, {}, "Tak") + req("B") << blank << QStringList({"", "B"});
        // A grid that already holds a filled row is appended to, not replaced.
        QTest::newRow("loaders add to a filled grid")
            << req("B") << RequirementRows({{"A", "", "", ""}}) << QStringList({"A", "B"});
        // An empty start vector behaves like a single blank row, so the file's records become the
        // whole grid.
        QTest::newRow("an empty vector is one blank row")
            << req("A") + req("B") << RequirementRows() << QStringList({"A", "B"});
    }
    void rowZeroRule()
    {
        QFETCH(QByteArray, file);
        QFETCH(RequirementRows, start);
        QFETCH(QStringList, rows);
        writeFile(path("Standard.req"), file);
        QVERIFY(LoadRequirements(folder, start));
        QStringList texts;
        for (const RequirementRow &row : start)
            texts << row.Text;
        QCOMPARE(texts, rows);
    }

    void menaceGroupFollowsItsRecord()
    {
        // The first record has group 9 but every text empty, so it counts as blank and is dropped
        // together with its group. Only A with group 4 may remain.
        writeFile(path("Standard.men"), men({}, 9) + men("A", 4, "B"));
        MenaceRows rows{MenaceRow()};
        QVERIFY(LoadMenaces(folder, rows));
        QCOMPARE(rows, MenaceRows({{"A", 4, "B", "", "", ""}}));
    }

    void riskLists()
    {
        // A risk file holding only the measures loads with no persons, and it is saved back as
        // those same bytes with nothing appended.
        writeFile(path("Standard.ris"), cs("Tylko zalecenia"));
        RiskData risk;
        QVERIFY(LoadRisk(folder, risk));
        QCOMPARE(risk, RiskData({"Tylko zalecenia", {}}));
        QVERIFY(SaveRisk(folder, risk));
        QCOMPARE(readFile(path("Standard.ris")), cs("Tylko zalecenia"));
    }

    // Damaged files end the reading cleanly: what was read stays, nothing is allocated for an
    // absurd count, and the file is left as it was.
    void damagedFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("read"); // what the controls hold afterwards
        // 0x7FFFFFFF is 2147483647; the test passes only if the loader refuses this count, since
        // the comment above rules out any allocation for it.
        const QByteArray huge = int32(0x7FFFFFFF);
        const QByteArray negative = int32(-5);
        // The count of 100 asks for more bytes than the three that remain, so the record is
        // abandoned.
        QTest::newRow("req: count beyond the end")
            << "Standard.req" << req("A") + int32(100) + "xyz"
            << "A";
        QTest::newRow("req: huge count") << "Standard.req" << req("A") + huge << "A";
        QTest::newRow("req: negative count") << "Standard.req" << req("A") + negative << "A";
        QTest::newRow("req: cut inside a count")
            << "Standard.req" << req("A") + QByteArray("\x01\x00", 2) << "A";
        // The second record ends after its first field, so only the complete first record survives
        // and the partial one adds no row.
        QTest::newRow("req: cut between fields") << "Standard.req" << req("A") + cs("B") << "A";
        // With a damaged first record, the start row stays blank, so the joined result is empty.
        QTest::newRow("req: damaged first record") << "Standard.req" << huge << "";
        // cs("B") starts a second record, but only one byte of its four-byte group follows, so
        // that record is dropped.
        QTest::newRow("men: cut inside the group")
            << "Standard.men" << men("A", 1) + cs("B") + "\x02"
            << "A";
        QTest::newRow("pln: negative count") << "Standard.pln" << pln("1") + negative << "1";
        QTest::newRow("cfg: huge count") << "Standard.cfg" << huge + "abc"
                                         << "keep";
        QTest::newRow("cfg: cut count") << "Standard.cfg" << QByteArray("\x03", 1) << "keep";
        // Only two bytes of the worker count are present. The description and location are already
        // applied, while Workers keeps the start value 1.
        QTest::newRow("des: cut in the number") << "Standard.des" << cs("D") + cs("L") + "\x0C\x00"
                                                << "D|L|1";
        // The location count is negative, so the location keeps "keep" while the description has
        // already become "D".
        QTest::newRow("des: negative count") << "Standard.des" << cs("D") + negative << "D|keep|1";
        // The first person has been read when the second count fails, so the measures and "A"
        // remain.
        QTest::newRow("ris: huge count") << "Standard.ris" << cs("M") + cs("A") + huge << "M|A";
    }
    void damagedFiles()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, read);
        writeFile(folder + "/" + file, bytes);
        QString result;
        if (file == "Standard.req") {
            RequirementRows rows{RequirementRow()};
            QVERIFY(!LoadRequirements(folder, rows));
            QStringList texts;
            for (const auto &row : rows)
                texts << row.Text;
            result = texts.join('|');
        } else if (file == "Standard.men") {
            MenaceRows rows{MenaceRow()};
            QVERIFY(!LoadMenaces(folder, rows));
            // "?" stands in for any row count other than one, so extra or missing rows fail the
            // comparison.
            result = rows.size() == 1 ? rows[0].Source : "?";
        } else if (file == "Standard.pln") {
            PlanRows rows{PlanRow()};
            QVERIFY(!LoadPlan(folder, rows));
            result = rows.size() == 1 ? rows[0].Number : "?";
        } else if (file == "Standard.cfg") {
            result = "keep";
            QVERIFY(!LoadStandardName(folder, result));
        } else if (file == "Standard.des") {
            DescriptionData d{"keep", "keep", 1};
            QVERIFY(!LoadDescription(folder, d));
            result = d.Description + '|' + d.Location + '|' + QString::number(d.Workers);
        } else {
            RiskData risk;
            QVERIFY(!LoadRisk(folder, risk));
            // Measures and persons are joined with '|', giving for example "M|A".
            result = QStringList(QStringList{risk.Measures} + risk.Persons).join('|');
        }
        QCOMPARE(result, read);
        QCOMPARE(readFile(folder + "/" + file), bytes);
    }

    // An empty file differs from a missing one: the loaders succeed and clear the values to empty
    // strings and zero, where a missing file left them untouched.
    void emptyFilesReadAsEmpty()
    {
        for (const char *name : {"Standard.cfg", "Standard.des", "Standard.ris"})
            writeFile(path(name), QByteArray());
        QString name = "x";
        QVERIFY(LoadStandardName(folder, name));
        QVERIFY(name.isEmpty());
        DescriptionData d{"x", "y", 5};
        QVERIFY(LoadDescription(folder, d));
        QCOMPARE(d, DescriptionData({"", "", 0}));
        RiskData risk{"x", {}};
        QVERIFY(LoadRisk(folder, risk));
        QCOMPARE(risk, RiskData());
    }

    void writeFailures()
    {
        // Saving into a folder that does not exist must fail, and none of the save calls may
        // create that folder.
        const QString missing = folder + "/missing";
        QVERIFY(!SaveStandardName(missing, "x"));
        QVERIFY(!SaveRequirements(missing, {RequirementRow()}));
        QVERIFY(!SaveFolder(missing, FolderContent(), true));
        QVERIFY(!QFileInfo::exists(missing));

        // A file that cannot be replaced keeps its bytes (not testable where the user may write
        // into a read-only folder anyway, as root may).
        writeFile(path("Standard.req"), ReqBytes);
        // The folder is made read-and-enter only. Its write permission is restored before any
        // check, because a failing QVERIFY returns at once and would otherwise leave a folder the
        // temporary directory cannot clean up.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const bool readOnly = !QFileInfo(folder).isWritable();
        const bool saved = SaveRequirements(folder, {RequirementRow()});
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        if (readOnly) {
            QVERIFY(!saved);
            QCOMPARE(readFile(path("Standard.req")), ReqBytes);
        }
    }
};

// Generates a main function that runs the tests without creating a QApplication; the moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestFolderFiles)
#include "tst_folderfiles.moc"
