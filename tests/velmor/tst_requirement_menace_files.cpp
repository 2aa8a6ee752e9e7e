/*
 * Writes the requirement and menace grids of two card pages into a temporary folder with
 * SaveRequirements and SaveMenaces. It reads them back with LoadRequirements and LoadMenaces and
 * checks the pages' counts. In each round trip one page is filled and its Rows are saved. A second
 * page is put in another mode and cleared, then takes the loaded rows, and its Rows must equal
 * what was written. Blank pages check the file sizes and the single blank row they reload to.
 */
#include "FolderFiles.h"
#include "VelmorPageMenaces.h"
#include "VelmorPageRequirements.h"

#include <QTemporaryDir>
#include <QtTest>

// The grids of the two card pages through their folder files and back.
class TestRequirementMenaceFiles : public QObject
{
    Q_OBJECT

private slots:
    void requirementsRoundTrip();
    void menacesRoundTrip();
    void blankGridsRoundTrip();
};

void TestRequirementMenaceFiles::requirementsRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    VelmorPageRequirements page;
    // The writing page and the reading page use different modes, 13 and 12, yet their rows must
    // still compare equal.
    page.SetMode(13);
    page.SetRows({{"Oświetlenie", "Stanowisko", "linia 1\r\nlinia 2", "Tak"},
                  {"Hałas", "Pomieszczenie", "", "?"}});
    const RequirementRows written = page.Rows();
    QVERIFY(SaveRequirements(dir.path(), written));

    // The list starts with one blank row. If a Load left the list untouched, it would still hold
    // that one row and the comparison with the two written rows would fail.
    RequirementRows loaded{RequirementRow()};
    QVERIFY(LoadRequirements(dir.path(), loaded));
    VelmorPageRequirements other;
    other.SetMode(12);
    other.ClearPage();
    other.SetRows(loaded);
    QCOMPARE(other.Rows(), written);
    QCOMPARE(other.CountUnmetRequirements(), 0);
}

void TestRequirementMenaceFiles::menacesRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    VelmorPageMenaces page;
    page.SetMode(11);
    // Rows 3 to 5 share one group number, 7, and rows 1 and 2 share 0. The multi-line cell checks
    // that CR LF survives the file.
    page.SetRows({{"Monitor", 0, "Wzrok", "Filtr\r\nprzerwy", "2", "3"},
                  {"Monitor", 0, "Wzrok", "Przerwy", "3", "3"},
                  {"Prąd", 7, "Porażenie", "Przeglądy", "1", "?"},
                  {"Prąd", 7, "Porażenie", "Brak", "4", "?"},
                  {"Prąd", 7, "Porażenie", "Nic", "Brak", "?"}});
    const MenaceRows written = page.Rows();
    QVERIFY(SaveMenaces(dir.path(), written));

    MenaceRows loaded{MenaceRow()};
    QVERIFY(LoadMenaces(dir.path(), loaded));
    VelmorPageMenaces other;
    other.SetMode(12);
    other.ClearPage();
    other.SetRows(loaded);
    QCOMPARE(other.Rows(), written); // group numbers are stored as they are
    // The last column holds 3, 3 and three '?'. The expected 3 is the largest numeric value among
    // them, and the '?' rows are what make AllMenacesAssessed false.
    QCOMPARE(other.HighestEmployerCategory(), 3);
    QVERIFY(!other.AllMenacesAssessed());
}

void TestRequirementMenaceFiles::blankGridsRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    VelmorPageRequirements requirements;
    VelmorPageMenaces menaces;
    QVERIFY(SaveRequirements(dir.path(), requirements.Rows()));
    QVERIFY(SaveMenaces(dir.path(), menaces.Rows()));
    // Pages with no rows still write files of fixed sizes, 16 and 24 bytes.
    QCOMPARE(QFileInfo(dir.filePath("Standard.req")).size(), 16);
    QCOMPARE(QFileInfo(dir.filePath("Standard.men")).size(), 24);
    RequirementRows r{RequirementRow()};
    MenaceRows m{MenaceRow()};
    QVERIFY(LoadRequirements(dir.path(), r));
    QVERIFY(LoadMenaces(dir.path(), m));
    requirements.SetRows(r);
    menaces.SetRows(m);
    QCOMPARE(requirements.Rows().size(), 1);
    QVERIFY(requirements.Rows().first().isBlank());
    // A grid holding only the blank row counts -1, where the filled grid counted 0.
    QCOMPARE(requirements.CountUnmetRequirements(), -1);
    QCOMPARE(menaces.Rows().size(), 1);
    QCOMPARE(menaces.HighestEmployerCategory(), 0);
}

QTEST_MAIN(TestRequirementMenaceFiles)
#include "tst_requirement_menace_files.moc"
