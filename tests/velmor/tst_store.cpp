#include "FolderFiles.h"
#include "PolishCollation.h"
#include "ProjectStore.h"
#include "StoreIo.h"
#include "TestFiles.h"

#include <QtTest>

#include <functional>
#include <sys/stat.h>

namespace
{

QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}

// A record of `size` bytes: a length byte and the Windows-1250 text at each offset.
QByteArray record(int size, const QVector<QPair<int, QByteArray>> &names)
{
    QByteArray r = zeros(size);
    for (const auto &[offset, text] : names) {
        r[offset] = char(text.size());
        r.replace(offset + 1, text.size(), text);
    }
    return r;
}

QByteArray person(const QByteArray &first, const QByteArray &family, bool deleted = false)
{
    QByteArray r = record(72, {{0, first}, {33, family}});
    if (deleted)
        r.replace(68, 4, QByteArray(4, '\xFF'));
    return r;
}

ProjectNode node(const QString &text, NodeKind kind, qint32 number,
                 QVector<ProjectNode> children = {})
{
    return ProjectNode{text, TreeNodeData::make(kind, number), std::move(children)};
}

// The small project of these tests, as a value and as its hand-written files.
ProjectTree sampleTree()
{
    ProjectTree tree;
    tree.roots = {
        node(QStringLiteral("Zakład Łódź"), nkSection, 0,
             {node(QStringLiteral("Spawalnia"), nkPosition, 1,
                   {node(QStringLiteral("Ocena ryzyka z dnia 05-03-2004"), nkEstimate, 2)}),
              node(QStringLiteral("Biuro"), nkSection, 3)})};
    return tree;
}

const QByteArray SampleTreeText("Zak\xB3"
                                "ad \xA3\xF3"
                                "d\x9F\r\n"
                                "\tSpawalnia\r\n"
                                "\t\tOcena ryzyka z dnia 05-03-2004\r\n"
                                "\tBiuro\r\n");
const QByteArray SampleNodeData("\x00\x00\x00\x10\x01\x00\x00\x20\x02\x00\x00\x40\x03\x00\x00\x10",
                                16);
const QByteArray SampleProjectName("Firma \xA3\xF3"
                                   "d\x9F"); // "Firma Łódź"

} // namespace

class TestStore : public QObject
{
    Q_OBJECT

    QTemporaryDir temp;
    QString program; // a fresh program folder per test, with '/'

private slots:
    void init()
    {
        static int serial = 0;
        program = temp.path() + QStringLiteral("/program%1/").arg(++serial);
        QVERIFY(QDir().mkpath(program));
    }

    void paddedNames()
    {
        QCOMPARE(PaddedNumber(3), QStringLiteral("000003"));
        QCOMPARE(PaddedNumber(0), QStringLiteral("000000"));
        QCOMPARE(PaddedNumber(123456), QStringLiteral("123456"));
        QCOMPARE(PaddedNumber(1234567), QStringLiteral("1234567"));
        QCOMPARE(ProjectFolderPath("/p/", 3), QStringLiteral("/p/Pr000003.prj/"));
        QCOMPARE(PositionFile("/p/Pr000003.prj/", 12),
                 QStringLiteral("/p/Pr000003.prj/Po000012.pos/Po000012.pos"));
        QCOMPARE(EstimateFolder("/p/Pr000003.prj/", 7, 5),
                 QStringLiteral("/p/Pr000003.prj/Po000007.pos/Es000005.est"));
        QCOMPARE(StandardFolder("/p/", 100000), QStringLiteral("/p/St100000.std"));
        qint32 number = -1;
        QVERIFY(IsStandardFolderName("St000042.std", &number));
        QCOMPARE(number, 42);
        for (const char *bad : {"St00042.std", "St0000042.std", "st000042.std", "St000042.STD",
                                "St00004x.std", "St00004٤.std", "St000042.stdx"})
            QVERIFY2(!IsStandardFolderName(QString::fromUtf8(bad)), bad);
    }

    void recordFields()
    {
        ProjectRecord project;
        QCOMPARE(project.bytes(), zeros(72));
        project.setName(QStringLiteral("Firma Łódź"));
        QCOMPARE(project.bytes(), record(72, {{0, SampleProjectName}}));
        QCOMPARE(project.name(), QStringLiteral("Firma Łódź"));

        PersonRecord p;
        p.setFirstName(QStringLiteral("Żaneta"));
        p.setFamilyName(QStringLiteral("Łukasiewicz"));
        p.setStatus(PersonRecord::StatusDeleted);
        QCOMPARE(p.bytes(), person("\xAF"
                                   "aneta",
                                   "\xA3ukasiewicz", true));
        QCOMPARE(p.listText(), QStringLiteral("Łukasiewicz Żaneta"));

        PositionRecord w;
        w.setName(QStringLiteral("Ślusarz"));
        w.setStandardNumber(100001);
        w.setStandardLocked(1);
        QByteArray expected = record(80, {{0, "\x8Clusarz"}});
        expected.replace(68, 8, QByteArray("\xA1\x86\x01\x00\x01\x00\x00\x00", 8));
        QCOMPARE(w.bytes(), expected);
        QCOMPARE(w.standardNumber(), 100001);
        QCOMPARE(w.reserved(), 0);
    }

    // A corrected name writes its length and characters only; what lay behind stays.
    void correctedNameKeepsTheTail()
    {
        ProjectRecord project;
        project.setName(QStringLiteral("Przedsiębiorstwo"));
        project.setName(QStringLiteral("Abc"));
        QByteArray expected = record(72, {{0, "Przedsi\xEA"
                                              "biorstwo"}});
        expected[0] = 3;
        expected.replace(1, 3, "Abc");
        QCOMPARE(project.bytes(), expected);
        QCOMPARE(project.name(), QStringLiteral("Abc"));
    }

    void fixedStringLimits()
    {
        PersonRecord p;
        p.setFirstName(QString(40, QLatin1Char('x')));
        QCOMPARE(p.firstName(), QString(32, QLatin1Char('x')));
        QCOMPARE(p.bytes().at(33), '\0'); // the family name's length byte is untouched

        // A damaged length byte reads as the field size, never past the field.
        QByteArray bytes = record(72, {{33, "Nowak"}});
        bytes[0] = char(200);
        QVERIFY(p.setBytes(bytes));
        QCOMPARE(p.firstName().size(), 32);
        QCOMPARE(p.familyName(), QStringLiteral("Nowak"));
        QVERIFY(!p.setBytes(zeros(71)));
    }

    void newProjectWritesTheExpectedFiles()
    {
        ProjectRecord project;
        project.setName(QStringLiteral("Firma Łódź"));
        qint32 n = -1;
        QVERIFY(SaveProject(program, n, project, sampleTree()));
        QCOMPARE(n, 0);
        QCOMPARE(readFile(program + "Velmor.prj"), record(72, {{0, SampleProjectName}}));
        QCOMPARE(readFile(program + "Pr000000.prj/Project.tre"), SampleTreeText);
        QCOMPARE(readFile(program + "Pr000000.prj/Project.lnk"), SampleNodeData);

        ProjectRecord second;
        second.setName(QStringLiteral("Drugi"));
        n = -1;
        QVERIFY(SaveProject(program, n, second, ProjectTree()));
        QCOMPARE(n, 1);
        QCOMPARE(readFile(program + "Velmor.prj").size(), 144);
        QCOMPARE(readFile(program + "Pr000001.prj/Project.tre"), QByteArray());
        QCOMPARE(readFile(program + "Pr000001.prj/Project.lnk"), QByteArray());

        QVector<ProjectRecord> list;
        QVERIFY(LoadProjectList(program, list));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].name(), QStringLiteral("Firma Łódź"));
        QCOMPARE(list[1].name(), QStringLiteral("Drugi"));

        ProjectRecord loaded;
        ProjectTree tree;
        QVERIFY(LoadProject(program, 0, loaded, tree));
        QCOMPARE(loaded, project);
        QCOMPARE(tree, sampleTree());
        QVERIFY(LoadProject(program, 1, loaded, tree));
        QVERIFY(tree.isEmpty());
    }

    // A user's project, written by hand, loads and is saved back byte for byte.
    void existingProjectRoundTrips()
    {
        QByteArray list = record(72, {{0, "Stara nazwa projektu"}}); // corrected later:
        list[0] = 5;                                                 // "Stara" + old tail
        list.replace(66, 6, "\x01\x02\x03\x04\x05\x06");
        list += record(72, {{0, SampleProjectName}});
        list += "\x07\x07\x07"; // a partial record at the end
        writeFile(program + "Velmor.prj", list);
        writeFile(program + "Pr000001.prj/Project.tre", SampleTreeText);
        writeFile(program + "Pr000001.prj/Project.lnk", SampleNodeData);
        const auto before = snapshot(program);

        ProjectRecord project;
        ProjectTree tree;
        QVERIFY(LoadProject(program, 0, project, tree));
        QCOMPARE(project.name(), QStringLiteral("Stara"));
        QVERIFY(LoadProject(program, 1, project, tree));
        QCOMPARE(project.name(), QStringLiteral("Firma Łódź"));
        QCOMPARE(tree, sampleTree());
        qint32 n = 1;
        QVERIFY(SaveProject(program, n, project, tree));
        QCOMPARE(snapshot(program), before);

        QVERIFY(LoadProject(program, 0, project, tree));
        n = 0;
        QVERIFY(SaveProjectRecord(program, n, project));
        QCOMPARE(snapshot(program), before);

        // The partial record is no project; a new one is appended over it, in line.
        QVector<ProjectRecord> records;
        QVERIFY(LoadProjectList(program, records));
        QCOMPARE(records.size(), 2);
        QVERIFY(!LoadProject(program, 2, project, tree));
        ProjectRecord third;
        third.setName(QStringLiteral("Trzeci"));
        n = -1;
        QVERIFY(SaveProject(program, n, third, ProjectTree()));
        QCOMPARE(n, 2);
        QCOMPARE(readFile(program + "Velmor.prj"), list.left(144) + third.bytes());
    }

    void projectWithoutTreeFileIsEmpty()
    {
        writeFile(program + "Velmor.prj", record(72, {{0, "A"}}));
        QVERIFY(QDir().mkpath(program + "Pr000000.prj"));
        ProjectRecord project;
        ProjectTree tree = sampleTree();
        QVERIFY(LoadProject(program, 0, project, tree));
        QVERIFY(tree.isEmpty());
        QCOMPARE(project.name(), QStringLiteral("A"));
    }

    // A folder left by anything else is never taken over: the new project takes the first
    // number without a folder, and the numbers passed over get records of their own (what is
    // left of a record cut short keeps its bytes, its name cut to them).
    void newProjectNeverTakesAnExistingFolder()
    {
        writeFile(program + "Pr000000.prj/Project.tre", "Cudzy\r\n");
        ProjectRecord project;
        project.setName(QStringLiteral("Nowy"));
        qint32 n = -1;
        QVERIFY(SaveProject(program, n, project, sampleTree()));
        QCOMPARE(n, 1);
        QCOMPARE(readFile(program + "Pr000000.prj/Project.tre"), QByteArray("Cudzy\r\n"));
        QCOMPARE(readFile(program + "Velmor.prj"), zeros(72) + record(72, {{0, "Nowy"}}));

        // Velmor.prj cut inside the record of project 2, whose folder exists.
        QVERIFY(QDir().mkpath(program + "Pr000002.prj"));
        writeFile(program + "Velmor.prj",
                  readFile(program + "Velmor.prj") + record(72, {{0, "Trzeci projekt"}}).left(6));
        n = -1;
        QVERIFY(SaveProject(program, n, project, ProjectTree()));
        QCOMPARE(n, 3);
        QVector<ProjectRecord> list;
        QVERIFY(LoadProjectList(program, list));
        QCOMPARE(list.size(), 4);
        QCOMPARE(list[2].name(), QStringLiteral("Trzec"));
        QCOMPARE(list[3].name(), QStringLiteral("Nowy"));
        ProjectRecord loaded;
        ProjectTree tree;
        QVERIFY(LoadProject(program, 3, loaded, tree));
        QCOMPARE(loaded.name(), QStringLiteral("Nowy"));

        // A link to nothing, or a file, where the next project's folder would go.
        QVERIFY(QFile::link(program + "nowhere", program + "Pr000004.prj"));
        writeFile(program + "Pr000005.prj", "x");
        n = -1;
        QVERIFY(SaveProject(program, n, project, ProjectTree()));
        QCOMPARE(n, 6);
    }

    void unsoundTreeIsNotSaved()
    {
        writeFile(program + "Velmor.prj", record(72, {{0, "A"}}));
        writeFile(program + "Pr000000.prj/Project.tre", SampleTreeText);
        writeFile(program + "Pr000000.prj/Project.lnk", SampleNodeData);
        const auto before = snapshot(program);
        ProjectTree tree;
        tree.roots = {node("P", nkPosition, 0)};
        qint32 n = 0;
        QVERIFY(!SaveProject(program, n, ProjectRecord(), tree));
        n = -1;
        QVERIFY(!SaveProject(program, n, ProjectRecord(), tree));
        n = 5; // no such project
        QVERIFY(!SaveProject(program, n, ProjectRecord(), ProjectTree()));
        QCOMPARE(snapshot(program), before);
    }

    // Damaged projects are not opened, and opening them changes nothing on disk.
    void damagedProjects_data()
    {
        QTest::addColumn<qint32>("number");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QByteArray>("tre");
        QTest::addColumn<QByteArray>("lnk");
        const QByteArray one = record(72, {{0, "A"}});
        const QByteArray missing("<none>");
        QTest::newRow("no such record") << 1 << one << SampleTreeText << SampleNodeData;
        QTest::newRow("record cut short")
            << 1 << one + zeros(40) << SampleTreeText << SampleNodeData;
        QTest::newRow("no project list") << 0 << missing << SampleTreeText << SampleNodeData;
        QTest::newRow("negative number") << -1 << one << SampleTreeText << SampleNodeData;
        QTest::newRow("level jump") << 0 << one << QByteArray("A\r\n\t\t\tB\r\n") << zeros(8);
        QTest::newRow("node data short") << 0 << one << SampleTreeText << SampleNodeData.left(12);
        QTest::newRow("node data cut in a value")
            << 0 << one << SampleTreeText << SampleNodeData.left(14);
        QTest::newRow("node data too long")
            << 0 << one << SampleTreeText << SampleNodeData + zeros(4);
        QTest::newRow("node data missing") << 0 << one << SampleTreeText << missing;
        QTest::newRow("two nodes with one number")
            << 0 << one << SampleTreeText
            << QByteArray("\x00\x00\x00\x10\x01\x00\x00\x20\x02\x00\x00\x40\x01\x00\x00\x10", 16);
        QTest::newRow("assessment under a department")
            << 0 << one << QByteArray("A\r\n\tE\r\n")
            << QByteArray("\x00\x00\x00\x10\x01\x00\x00\x40", 8);
        QTest::newRow("workstation at the top")
            << 0 << one << QByteArray("P\r\n") << QByteArray("\x00\x00\x00\x20", 4);
        QTest::newRow("node without kind") << 0 << one << QByteArray("A\r\n") << zeros(4);
    }
    void damagedProjects()
    {
        QFETCH(qint32, number);
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, tre);
        QFETCH(QByteArray, lnk);
        const QByteArray missing("<none>");
        if (list != missing)
            writeFile(program + "Velmor.prj", list);
        const QString folder = ProjectFolderPath(program, std::max(number, 0));
        QVERIFY(QDir().mkpath(folder));
        if (tre != missing)
            writeFile(folder + "Project.tre", tre);
        if (lnk != missing)
            writeFile(folder + "Project.lnk", lnk);
        const auto before = snapshot(program);

        ProjectRecord project;
        project.setName(QStringLiteral("before"));
        ProjectTree tree;
        QVERIFY(!LoadProject(program, number, project, tree));
        QVERIFY(tree.isEmpty());
        QCOMPARE(project.name(), QStringLiteral("before"));
        QCOMPARE(snapshot(program), before);
    }

    void persons()
    {
        const QString folder = ProjectFolderPath(program, 0);
        QVERIFY(QDir().mkpath(folder));
        QVector<PersonItem> items;
        QVERIFY(LoadPersons(folder, items));
        QVERIFY(items.isEmpty());
        QCOMPARE(readFile(folder + "Project.per"), QByteArray()); // created empty

        QByteArray file = person("Jan", "Kowalski") +
                          person("\xAF"
                                 "aneta",
                                 "\xA3ukasiewicz", true) + // deleted
                          person("Anna", "Kowalska") +
                          person("Piotr", "\xA3o\x9C") + person("Adam", "Lis") +
                          person("Zofia", "Mazur") + person("Ola", "\xC6wik") +
                          person("Ewa", "Sowa") + "\x01\x02";
        writeFile(folder + "Project.per", file);
        QVERIFY(LoadPersons(folder, items));
        QStringList texts;
        QVector<qint32> indexes;
        for (const PersonItem &item : items) {
            texts << item.record.listText();
            indexes << item.index;
        }
        // Polish order, not code order: Ć after C, Ł after L; the deleted one is not listed.
        QCOMPARE(texts, QStringList({"Ćwik Ola", "Kowalska Anna", "Kowalski Jan", "Lis Adam",
                                     "Łoś Piotr", "Mazur Zofia", "Sowa Ewa"}));
        QCOMPARE(indexes, QVector<qint32>({6, 2, 0, 4, 3, 5, 7}));
        QCOMPARE(readFile(folder + "Project.per"), file);

        // The employee commands: append (over the partial record), correct, delete.
        PersonRecord added;
        added.setFirstName(QStringLiteral("Łucja"));
        added.setFamilyName(QStringLiteral("Nowak"));
        qint32 index = -1;
        QVERIFY(AppendPerson(folder, added, index));
        QCOMPARE(index, 8);
        file = file.left(8 * 72) + person("\xA3ucja", "Nowak");
        QCOMPARE(readFile(folder + "Project.per"), file);

        PersonRecord corrected;
        corrected.setFirstName(QStringLiteral("Jan"));
        corrected.setFamilyName(QStringLiteral("Kowal"));
        QVERIFY(SavePerson(folder, 0, corrected));
        file.replace(0, 72, person("Jan", "Kowal"));
        QCOMPARE(readFile(folder + "Project.per"), file);
        QVERIFY(!SavePerson(folder, 9, corrected)); // only existing records are rewritten

        QVERIFY(MarkPersonDeleted(folder, 2));
        file.replace(2 * 72, 72, person("Anna", "Kowalska", true));
        QCOMPARE(readFile(folder + "Project.per"), file);
        QVERIFY(!MarkPersonDeleted(folder, 9));
        QVERIFY(!MarkPersonDeleted(folder, -1));

        PersonRecord loaded;
        QVERIFY(LoadPerson(folder, 8, loaded));
        QCOMPARE(loaded, added);
        QVERIFY(!LoadPerson(folder, 9, loaded));
        QCOMPARE(loaded, added); // a failed read leaves the buffer as it was
    }

    void firstPersonInANewProject()
    {
        const QString folder = ProjectFolderPath(program, 0);
        QVERIFY(QDir().mkpath(folder));
        PersonRecord p;
        p.setFirstName(QStringLiteral("Jan"));
        p.setFamilyName(QStringLiteral("Nowak"));
        qint32 index = -1;
        QVERIFY(AppendPerson(folder, p, index));
        QCOMPARE(index, 0);
        QCOMPARE(readFile(folder + "Project.per"), person("Jan", "Nowak"));
        QVERIFY(!AppendPerson(program + "Pr000009.prj/", p, index)); // no such folder
        QCOMPARE(index, 0);
    }

    // A save in progress whose list names the employee file and the item counter: their listed
    // copies are what the project holds, for the readers now and after the next save alike.
    void projectFilesOfASaveInProgress()
    {
        qint32 n = -1;
        QVERIFY(SaveProject(program, n, ProjectRecord(), sampleTree()));
        const QString folder = ProjectFolderPath(program, n);
        const QByteArray old = person("Jan", "Nowak") + person("Anna", "Kowalska");
        const QByteArray listed = old + person("Ewa", "Lis");
        writeFile(folder + "Project.per", old);
        writeFile(folder + "Project.per.new", listed);
        writeFile(folder + "Project.pco", QByteArray("\x04\x00\x00\x00", 4));
        writeFile(folder + "Project.pco.new", QByteArray("\x09\x00\x00\x00", 4));
        writeFile(folder + "Pending.set", "Project.per\r\nProject.pco\r\n");
        const auto before = snapshot(program);

        QVector<PersonItem> items;
        QVERIFY(LoadPersons(folder, items));
        QStringList texts;
        for (const PersonItem &item : items)
            texts << item.record.listText();
        QCOMPARE(texts, QStringList({"Kowalska Anna", "Lis Ewa", "Nowak Jan"}));
        PersonRecord loaded;
        QVERIFY(LoadPerson(folder, 2, loaded));
        QCOMPARE(loaded.listText(), QStringLiteral("Lis Ewa"));
        QCOMPARE(snapshot(program), before); // reading changes nothing

        // A writer finishes the set first, and so changes the listed copy.
        PersonRecord added;
        QVERIFY(added.setBytes(person("Ola", "Sowa")));
        qint32 index = -1;
        QVERIFY(AppendPerson(folder, added, index));
        QCOMPARE(index, 3);
        QCOMPARE(readFile(folder + "Project.per"), listed + person("Ola", "Sowa"));
        QVERIFY(!QFile::exists(folder + "Pending.set"));
        QVERIFY(!QFile::exists(folder + "Project.per.new"));
        qint32 item = -1;
        QVERIFY(NextProjectItemNumber(folder, item));
        QCOMPARE(item, 9);

        // The next save of the tree leaves the employees as they were read.
        ProjectRecord project;
        ProjectTree tree;
        QVERIFY(LoadProject(program, n, project, tree));
        QVERIFY(SaveProject(program, n, project, tree));
        QCOMPARE(readFile(folder + "Project.per"), listed + person("Ola", "Sowa"));
    }

    // A list that names the employee file without its new copy is damage: no employee command
    // reads or writes the file, and the project itself is refused.
    void damagedListStopsTheEmployeeFile()
    {
        qint32 n = -1;
        QVERIFY(SaveProject(program, n, ProjectRecord(), sampleTree()));
        const QString folder = ProjectFolderPath(program, n);
        writeFile(folder + "Project.per", person("Jan", "Nowak"));
        writeFile(folder + "Pending.set", "Project.per\r\n");
        const auto before = snapshot(program);

        QVector<PersonItem> items;
        QVERIFY(!LoadPersons(folder, items));
        PersonRecord record;
        QVERIFY(!LoadPerson(folder, 0, record));
        qint32 index = -1;
        QVERIFY(!AppendPerson(folder, record, index));
        QVERIFY(!SavePerson(folder, 0, record));
        QVERIFY(!MarkPersonDeleted(folder, 0));
        qint32 item = -1;
        QVERIFY(!NextProjectItemNumber(folder, item));
        ProjectRecord project;
        ProjectTree tree;
        QVERIFY(!LoadProject(program, n, project, tree));
        QCOMPARE(snapshot(program), before);
    }

    void standardCounter()
    {
        QString name;
        QVERIFY(NextStandardFolderName(program, name));
        QCOMPARE(name, QStringLiteral("St100000.std"));
        QCOMPARE(readFile(program + "Velmor.std"), QByteArray("\xA1\x86\x01\x00", 4));
        QVERIFY(NextStandardFolderName(program, name));
        QCOMPARE(name, QStringLiteral("St100001.std"));

        // A number whose folder exists already (or a link of that name) is passed over.
        QVERIFY(QDir().mkpath(program + "St100002.std"));
        QVERIFY(QFile::link(temp.path(), program + "St100003.std"));
        QVERIFY(NextStandardFolderName(program, name));
        QCOMPARE(name, QStringLiteral("St100004.std"));
        QCOMPARE(readFile(program + "Velmor.std"), QByteArray("\xA5\x86\x01\x00", 4));
        QVERIFY(CreateItemFolder(program + name));
        QVERIFY(!CreateItemFolder(program + name));

        // The counter is read as its four bytes and written back as them; an empty file starts
        // above every template folder.
        writeFile(program + "Velmor.std", QByteArray("\xB4\x86\x01\x00tail", 8));
        QVERIFY(NextStandardFolderName(program, name));
        QCOMPARE(name, QStringLiteral("St100020.std"));
        QCOMPARE(readFile(program + "Velmor.std"), QByteArray("\xB5\x86\x01\x00", 4));
        writeFile(program + "Velmor.std", QByteArray());
        QVERIFY(NextStandardFolderName(program, name));
        QCOMPARE(name, QStringLiteral("St100005.std"));
    }

    // A template may be deleted while a workstation still names it (a template chosen by a
    // correction is not marked as used). A counter that has to be reset must not hand out that
    // number again, or the workstation's next assessment is filled from the new template: it goes
    // above every template folder and every template a workstation of any project names. A sound
    // counter goes on from where it is. At the end of the range the lowest number nothing uses is
    // taken, and the counter stays past the range, so that the next template is chosen so again.
    void resetTemplateCounterPassesNamedTemplates_data()
    {
        QTest::addColumn<QByteArray>("counter"); // "missing": no file
        QTest::addColumn<qint32>("named");       // a further workstation names it; 0: none
        QTest::addColumn<qint32>("folder");      // a further template folder; 0: none
        // Two new templates: the number handed out and the counter written back, each.
        QTest::addColumn<QVector<qint32>>("taken");
        // In use: the folders of 7 (a delivered template) and 100001; 100000 and 100002 are
        // deleted, and workstations of two projects still name them.
        const auto counter = [](qint32 v) {
            QByteArray b(4, '\0');
            WriteInt32LE(b.data(), v);
            return b;
        };
        const QVector<qint32> reset{100003, 100004, 100004, 100005};
        QTest::newRow("missing") << QByteArray("missing") << 0 << 0 << reset;
        QTest::newRow("empty") << QByteArray() << 0 << 0 << reset;
        QTest::newRow("cut short") << QByteArray("\xA2\x86\x01", 3) << 0 << 0 << reset;
        QTest::newRow("0") << counter(0) << 0 << 0 << reset;
        QTest::newRow("99,999") << counter(99999) << 0 << 0 << reset;
        QTest::newRow("negative") << counter(-100000) << 0 << 0 << reset;
        QTest::newRow("1,000,000") << counter(1000000) << 0 << 0 << reset;
        QTest::newRow("largest Int32") << counter(0x7FFFFFFF) << 0 << 0 << reset;
        // A control: a sound counter goes on from where it is.
        QTest::newRow("sound") << counter(100004) << 0 << 0
                               << QVector<qint32>{100004, 100005, 100005, 100006};
        QTest::newRow("sound, 999,999")
            << counter(999999) << 0 << 0 << QVector<qint32>{999999, 1000000, 100003, 1000000};
        QTest::newRow("sound, running past 999,999")
            << counter(999998) << 0 << 999999 << QVector<qint32>{999998, 999999, 100003, 1000000};
        QTest::newRow("missing, a workstation names 999,999")
            << QByteArray("missing") << 999999 << 0
            << QVector<qint32>{100003, 1000000, 100004, 1000000};
        QTest::newRow("missing, a workstation names a number beyond six digits")
            << QByteArray("missing") << 1000000 << 0 << reset;
    }
    void resetTemplateCounterPassesNamedTemplates()
    {
        QFETCH(QByteArray, counter);
        QFETCH(qint32, named);
        QFETCH(qint32, folder);
        QFETCH(QVector<qint32>, taken);

        // As the commands leave it: three new templates; a workstation made with the second in
        // each of two projects, then corrected to the first and the third, which are deleted.
        QString name;
        for (int t = 0; t < 3; ++t) {
            QVERIFY(NextStandardFolderName(program, name));
            QVERIFY(CreateItemFolder(program + name));
        }
        const auto workstation = [this](qint32 standard) {
            qint32 n = -1;
            QVERIFY(SaveProject(program, n, ProjectRecord(), ProjectTree()));
            const QString project = ProjectFolderPath(program, n);
            qint32 w = -1;
            QVERIFY(NextProjectItemNumber(project, w));
            PositionRecord position;
            position.setName(QStringLiteral("Spawalnia"));
            position.setStandardNumber(100001);
            QVERIFY(SavePosition(project, w, position));
            QVERIFY(MarkStandardUsed(program, 100001));
            if (standard != 100001) {
                position.setStandardNumber(standard);
                QVERIFY(SavePosition(project, w, position));
            }
        };
        workstation(100000);
        workstation(100002);
        for (const qint32 t : {100000, 100002}) {
            QVERIFY(IsStandardUnused(program, t));
            QVERIFY(RemoveItemFolder(program, StandardFolder(program, t)));
        }
        QVERIFY(QDir().mkpath(StandardFolder(program, 7)));
        if (named > 0)
            workstation(named);
        if (folder > 0)
            QVERIFY(QDir().mkpath(StandardFolder(program, folder)));
        const QString path = program + StandardCounterFileName;
        if (counter == "missing")
            QVERIFY(QFile::remove(path));
        else
            writeFile(path, counter);

        for (int i = 0; i < taken.size(); i += 2) {
            QVERIFY(NextStandardFolderName(program, name));
            QCOMPARE(name, StandardFolderName(taken[i]));
            QByteArray written(4, '\0');
            WriteInt32LE(written.data(), taken[i + 1]);
            QCOMPARE(readFile(path), written);
            QVERIFY(CreateItemFolder(program + name));
        }
    }

    // A counter that holds no number a folder name can carry (a torn write cuts it short, or it
    // lies outside six digits) is taken as reset: the next number passes every number in use and
    // every taken folder, and the counter is written whole again. A counter is read as its four
    // bytes however long its file. What is not a plain file is refused and left as it is.
    void damagedCountersAreReset_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("paddedTo"); // 0: the bytes alone
        QTest::addColumn<QString>("kind");    // "file", "fifo" or "link"
        QTest::addColumn<qint32>("item");     // the numbers handed out; -1: refused
        QTest::addColumn<qint32>("standard");
        QTest::addColumn<bool>("rangeUsedUp"); // the template counter then stays past its range
        // In use: items 0 to 3 in the tree and the workstation folder 4; templates 100000 and
        // 100001, and the folder of 999999, the end of the range.
        const QString file = QStringLiteral("file");
        QTest::newRow("1 byte") << QByteArray("\x07", 1) << qint64(0) << file << 5 << 100002
                                << true;
        QTest::newRow("2 bytes") << QByteArray("\x07\x00", 2) << qint64(0) << file << 5 << 100002
                                 << true;
        QTest::newRow("3 bytes") << QByteArray("\xA5\x86\x01", 3) << qint64(0) << file << 5
                                 << 100002 << true;
        QTest::newRow("negative") << QByteArray("\xFF\xFF\xFF\xFF", 4) << qint64(0) << file << 5
                                  << 100002 << true;
        QTest::newRow("1000000, past six digits")
            << QByteArray("\x40\x42\x0F\x00", 4) << qint64(0) << file << 5 << 100002 << true;
        QTest::newRow("largest Int32")
            << QByteArray("\xFF\xFF\xFF\x7F", 4) << qint64(0) << file << 5 << 100002 << true;
        // 100007, padded beyond the largest list file: read, not reset.
        QTest::newRow("padded beyond the size limit")
            << QByteArray("\xA7\x86\x01\x00", 4) << MaxStoredFileSize + 1 << file << 100007
            << 100007 << false;
        QTest::newRow("a FIFO") << QByteArray() << qint64(0) << QStringLiteral("fifo") << -1 << -1
                                << false;
        QTest::newRow("a link") << QByteArray("\x07\x00\x00\x00", 4) << qint64(0)
                                << QStringLiteral("link") << -1 << -1 << false;
    }
    void damagedCountersAreReset()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, paddedTo);
        QFETCH(QString, kind);
        QFETCH(qint32, item);
        QFETCH(qint32, standard);
        QFETCH(bool, rangeUsedUp);
        const QString project = ProjectFolderPath(program, 0);
        QVERIFY(QDir().mkpath(PositionFolder(project, 4)));
        for (const qint32 t : {100000, 100001, 999999})
            QVERIFY(QDir().mkpath(StandardFolder(program, t)));
        const QString itemCounter = project + ItemCounterFileName;
        const QString standardCounter = program + StandardCounterFileName;
        for (const QString &path : {itemCounter, standardCounter}) {
            if (kind == QLatin1String("fifo")) {
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            } else if (kind == QLatin1String("link")) {
                writeFile(path + ".target", bytes);
                QVERIFY(QFile::link(path + ".target", path));
            } else {
                writeFile(path, bytes);
                if (paddedTo > 0)
                    QVERIFY(QFile::resize(path, paddedTo));
            }
        }
        const auto counter = [](qint32 next) {
            QByteArray b(4, '\0');
            WriteInt32LE(b.data(), next);
            return b;
        };

        const auto before = snapshot(program);
        qint32 n = -7;
        QString name = QStringLiteral("x");
        if (item < 0) {
            QVERIFY(!NextProjectItemNumber(project, n, sampleTree()));
            QVERIFY(!NextStandardFolderName(program, name));
            QCOMPARE(n, -7);
            QVERIFY(name.isEmpty());
            QCOMPARE(snapshot(program), before);
            return;
        }
        // Every later number follows on, as from a sound counter.
        for (int taken = 0; taken < 2; ++taken) {
            QVERIFY(NextProjectItemNumber(project, n, sampleTree()));
            QCOMPARE(n, item + taken);
            QCOMPARE(readFile(itemCounter), counter(item + taken + 1));
            QVERIFY(NextStandardFolderName(program, name));
            QCOMPARE(name, StandardFolderName(standard + taken));
            QCOMPARE(readFile(standardCounter),
                     counter(rangeUsedUp ? MaxStoredNumber + 1 : standard + taken + 1));
            QVERIFY(CreateItemFolder(program + name));
        }
    }

    void itemCounter()
    {
        const QString folder = ProjectFolderPath(program, 0);
        QVERIFY(QDir().mkpath(folder));
        qint32 n = -1;
        QVERIFY(NextProjectItemNumber(folder, n));
        QCOMPARE(n, 0);
        QCOMPARE(readFile(folder + "Project.pco"), QByteArray("\x01\x00\x00\x00", 4));
        QVERIFY(NextProjectItemNumber(folder, n));
        QCOMPARE(n, 1);
        QCOMPARE(readFile(folder + "Project.pco"), QByteArray("\x02\x00\x00\x00", 4));

        // Numbers naming a workstation folder, or an assessment folder of the workstation a new
        // assessment goes under, are passed over; so are the numbers up to the tree's highest.
        QVERIFY(QDir().mkpath(folder + "Po000002.pos/Es000003.est"));
        QVERIFY(QDir().mkpath(folder + "Po000001.pos/Es000004.est"));
        QVERIFY(QDir().mkpath(folder + "Po000001.pos/Es000005.est"));
        QVERIFY(NextProjectItemNumber(folder, n, ProjectTree(), 1));
        QCOMPARE(n, 3);
        QVERIFY(NextProjectItemNumber(folder, n, ProjectTree(), 1));
        QCOMPARE(n, 6);
        QCOMPARE(readFile(folder + "Project.pco"), QByteArray("\x07\x00\x00\x00", 4));
        ProjectTree tree;
        tree.roots = {node(QStringLiteral("Dział"), nkSection, 11)};
        QVERIFY(NextProjectItemNumber(folder, n, tree));
        QCOMPARE(n, 12);
        QCOMPARE(readFile(folder + "Project.pco"), QByteArray("\x0D\x00\x00\x00", 4));

        // Whatever stands where the folder would go is passed over: a file, a link to nothing.
        writeFile(folder + "Po000013.pos", "x");
        QVERIFY(QFile::link(program + "nowhere", folder + "Po000014.pos"));
        QVERIFY(QDir().mkpath(folder + "Po000001.pos"));
        QVERIFY(QFile::link(program + "nowhere", folder + "Po000001.pos/Es000015.est"));
        QVERIFY(NextProjectItemNumber(folder, n, ProjectTree(), 1));
        QCOMPARE(n, 16);

        QVERIFY(!NextProjectItemNumber(program + "Pr000009.prj/", n)); // no such project
        QCOMPARE(n, 16);
    }

    void positionFile()
    {
        const QString folder = ProjectFolderPath(program, 0);
        PositionRecord w;
        w.setName(QStringLiteral("Tokarz"));
        w.setStandardNumber(7);
        QVERIFY(SavePosition(folder, 5, w));
        QByteArray expected = record(80, {{0, "Tokarz"}});
        expected[68] = 7;
        QCOMPARE(readFile(folder + "Po000005.pos/Po000005.pos"), expected);

        PositionRecord loaded;
        QVERIFY(LoadPosition(folder, 5, loaded));
        QCOMPARE(loaded, w);
        PositionRecord previous = loaded;
        QVERIFY(!LoadPosition(folder, 6, loaded)); // missing: the earlier record stays
        QCOMPARE(loaded, previous);
        writeFile(folder + "Po000006.pos/Po000006.pos", expected.left(79));
        QVERIFY(!LoadPosition(folder, 6, loaded)); // short
        QCOMPARE(loaded, previous);

        // A corrected name leaves the tail of the old one. The file is read as its record and
        // written back as it: bytes after the record are no part of it.
        writeFile(folder + "Po000005.pos/Po000005.pos", expected + "extra");
        QVERIFY(LoadPosition(folder, 5, loaded));
        QCOMPARE(loaded.bytes(), expected);
        loaded.setName(QStringLiteral("Tok"));
        QVERIFY(SavePosition(folder, 5, loaded));
        expected[0] = 3;
        QCOMPARE(readFile(folder + "Po000005.pos/Po000005.pos"), expected);
    }

    void standardMarker()
    {
        QVERIFY(IsStandardUnused(program, 100000));
        QVERIFY(!MarkStandardUsed(program, 100000)); // no such template folder
        QVERIFY(QDir().mkpath(program + "St100000.std"));
        QVERIFY(MarkStandardUsed(program, 100000));
        QCOMPARE(readFile(program + "St100000.std/Standard.fla"), QByteArray());
        QVERIFY(!IsStandardUnused(program, 100000));
        QVERIFY(IsStandardUnused(program, 100001));
    }

    void standardLists()
    {
        auto make = [this](const QString &name, const QByteArray *cfg) {
            QVERIFY(QDir().mkpath(program + name));
            if (cfg)
                writeFile(program + name + "/Standard.cfg", *cfg);
        };
        const QByteArray zrodlo = QByteArray("\x06\x00\x00\x00\x8F"
                                             "r\xF3"
                                             "d\xB3o",
                                             10);
        const QByteArray biuro = CountedString(QStringLiteral("Biuro"));
        const QByteArray lakiernia = CountedString(QStringLiteral("Łakiernia"));
        const QByteArray empty;
        const QByteArray damaged("\x50\x00\x00\x00"
                                 "Zz",
                                 6);
        make("St000001.std", &zrodlo);
        make("St100000.std", &biuro);
        make("St000007.std", &lakiernia);
        make("St000002.std", &empty);
        make("St000003.std", nullptr); // no Standard.cfg
        make("St12345.std", &biuro);   // bad names: skipped, the listing goes on
        make("st000004.std", &biuro);
        make("St000005.STD", &biuro);
        make("St00000x.std", &biuro);
        make("Pr000000.prj", &biuro);
        writeFile(program + "St000006.std", biuro); // a file, not a folder
        QVERIFY(QFile::link(program + "St000001.std", program + "St000008.std"));

        QVector<StandardItem> items;
        QVERIFY(LoadStandardList(program, items));
        auto listed = [&items] {
            QStringList out;
            for (const StandardItem &item : items)
                out << QString::number(item.number) + QLatin1Char('=') + item.name;
            return out;
        };
        QCOMPARE(listed(), QStringList({"2=", "100000=Biuro", "7=Łakiernia", "1=Źródło"}));

        // The workstation dialogs also list a folder without Standard.cfg, and give it one.
        QVERIFY(LoadStandardChoices(program, items));
        QCOMPARE(listed(), QStringList({"2=", "3=", "100000=Biuro", "7=Łakiernia", "1=Źródło"}));
        QCOMPARE(readFile(program + "St000003.std/Standard.cfg"), QByteArray());

        // A damaged name is reported; its template is still listed, and so are the others.
        make("St000009.std", &damaged);
        QVERIFY(!LoadStandardList(program, items));
        QCOMPARE(listed(),
                 QStringList({"2=", "3=", "9=", "100000=Biuro", "7=Łakiernia", "1=Źródło"}));

        QVERIFY(!LoadStandardList(program + "missing/", items));
        QVERIFY(items.isEmpty());
    }

    void guardedRemoval_data()
    {
        QTest::addColumn<QString>("target"); // relative to the program folder; see below
        QTest::addColumn<bool>("removed");
        QTest::newRow("template") << "St000001.std" << true;
        QTest::newRow("template, trailing slash") << "St000001.std/" << true;
        QTest::newRow("assessment") << "Pr000000.prj/Po000001.pos/Es000002.est" << true;
        QTest::newRow("empty path") << "<empty>" << false;
        QTest::newRow("program folder") << "" << false;
        QTest::newRow("program folder by ..") << "St000001.std/.." << false;
        QTest::newRow("relative path") << "<relative>" << false;
        QTest::newRow("project folder") << "Pr000000.prj" << false;
        QTest::newRow("workstation folder") << "Pr000000.prj/Po000001.pos" << false;
        QTest::newRow("five digits") << "St00001.std" << false;
        QTest::newRow("template not in the program folder") << "Pr000000.prj/St000001.std" << false;
        QTest::newRow("assessment not in a workstation") << "Pr000000.prj/Es000002.est" << false;
        QTest::newRow("template elsewhere") << "<outside>/St000001.std" << false;
        QTest::newRow("template link") << "St000009.std" << false;
        QTest::newRow("project link on the way")
            << "Pr000009.prj/Po000001.pos/Es000002.est" << false;
    }
    void guardedRemoval()
    {
        QFETCH(QString, target);
        QFETCH(bool, removed);
        const QString outside = temp.path() + "/outside-" + program.section('/', -2, -2);
        writeFile(program + "St000001.std/Standard.cfg", "x");
        writeFile(program + "St00001.std/Standard.cfg", "x");
        writeFile(program + "Pr000000.prj/Po000001.pos/Es000002.est/Standard.cfg", "x");
        writeFile(program + "Pr000000.prj/Es000002.est/Standard.cfg", "x");
        writeFile(program + "Pr000000.prj/St000001.std/Standard.cfg", "x");
        writeFile(outside + "/St000001.std/Standard.cfg", "x");
        writeFile(outside + "/keep/Standard.cfg", "x");
        writeFile(outside + "/Pr/Po000001.pos/Es000002.est/Standard.cfg", "x");
        QVERIFY(QFile::link(outside + "/keep", program + "St000009.std"));
        QVERIFY(QFile::link(outside + "/Pr", program + "Pr000009.prj"));
        // A link inside a removed folder is removed as a link; what it points at stays.
        QVERIFY(QFile::link(outside + "/keep", program + "St000001.std/link"));

        QString path;
        if (target == "<empty>")
            path = QString();
        else if (target == "<relative>")
            path = "St000001.std";
        else if (target.startsWith("<outside>"))
            path = outside + target.mid(9);
        else
            path = program + target;
        const auto before = snapshot(program);
        QCOMPARE(RemoveItemFolder(program, path), removed);
        if (removed) {
            QVERIFY(!QFileInfo::exists(path));
            QVERIFY(QFileInfo::exists(program + "Pr000000.prj"));
        } else {
            QCOMPARE(snapshot(program), before);
        }
        QCOMPARE(readFile(outside + "/keep/Standard.cfg"), QByteArray("x"));
        QCOMPARE(readFile(outside + "/St000001.std/Standard.cfg"), QByteArray("x"));
        QCOMPARE(readFile(outside + "/Pr/Po000001.pos/Es000002.est/Standard.cfg"), QByteArray("x"));
    }

    void readOnlyFilesAreRemovedToo()
    {
        writeFile(program + "St000001.std/sub/Standard.req", "x");
        QFile::setPermissions(program + "St000001.std/sub/Standard.req", QFileDevice::ReadOwner);
        QVERIFY(RemoveItemFolder(program, program + "St000001.std"));
        QVERIFY(!QFileInfo::exists(program + "St000001.std"));
        QVERIFY(RemoveItemFolder(program, program + "St000001.std")); // already gone
    }

    void polishOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("a before ą") << "a"
                                    << "ą" << -1;
        QTest::newRow("ą before b") << "ąz"
                                    << "ba" << -1;
        QTest::newRow("l before ł") << "lz"
                                    << "ła" << -1;
        QTest::newRow("ł before m") << "łz"
                                    << "ma" << -1;
        QTest::newRow("z ź ż") << "źz"
                               << "ża" << -1;
        QTest::newRow("z before ź") << "zz"
                                    << "źa" << -1;
        QTest::newRow("c before ć") << "czajka"
                                    << "ćwik" << -1;
        QTest::newRow("o before ó") << "oz"
                                    << "óa" << -1;
        QTest::newRow("case ignored") << "Łoś"
                                      << "łoś" << 0;
        QTest::newRow("case ignored, order kept") << "ADAM"
                                                  << "adama" << -1;
        QTest::newRow("space before letters") << "Kowal Jan"
                                              << "Kowalski Adam" << -1;
    }
    void polishOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        auto sign = [](int v) { return (v > 0) - (v < 0); };
        QCOMPARE(sign(ComparePolish(a, b)), order);
        QCOMPARE(sign(ComparePolish(b, a)), -order);
        QCOMPARE(sign(ComparePolishAlphabet(a, b)), order);
        QCOMPARE(sign(ComparePolishAlphabet(b, a)), -order);
    }
};

QTEST_APPLESS_MAIN(TestStore)
#include "tst_store.moc"
