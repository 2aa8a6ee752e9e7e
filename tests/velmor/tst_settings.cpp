/*
 * Checks that settings load and save through a SettingsStore in a fixed order, and that each stops
 * at its first failed step. The program state behind vc() is global, so init resets it before each
 * test. Two switches, ProgramStateRemember and PrintStateRemember, decide on load whether their
 * groups are read; names missing from a group that is read are written back with their defaults.
 * Saving writes all 25 names in one order. A recording store in memory captures each write so
 * order and counts can be compared, and one test runs the same calls against a real INI file.
 */
#include "VelmorControlCode.h"
#include "VelmorSettings.h"

#include <QtTest>

namespace
{

// A settings store in memory that records every write in order.
class RecordingStore : public SettingsStore
{
public:
    QMap<QString, QVariant> values;
    QStringList writes;
    QString failWriteAt; // a write of this name fails

    bool open() override { return true; }
    // Reports Missing for an absent name and WrongType for any value that is not an int, leaving
    // value untouched in both cases.
    Read readInt(const QString &name, qint32 &value) override
    {
        if (!values.contains(name))
            return Read::Missing;
        const QVariant v = values.value(name);
        if (v.typeId() != QMetaType::Int)
            return Read::WrongType;
        value = v.toInt();
        return Read::Ok;
    }
    // A failing write is not recorded, so writes lists only the names written before the failure.
    bool writeInt(const QString &name, qint32 value) override
    {
        if (name == failWriteAt)
            return false;
        writes << name;
        values[name] = value;
        return true;
    }
    bool writeString(const QString &name, const QString &value) override
    {
        writes << name;
        values[name] = value;
        return true;
    }
    bool flush() override { return true; }
};

// The 25 names in the order SaveSettings writes them; failedWriteStopsTheSaving also takes its
// expected prefix from this list.
const QStringList SaveOrder = {"Version",
                               "ProgramStateRemember",
                               "AutoSaveState",
                               "AutoSaveDelay",
                               "MainWindowState",
                               "ProjectOpenExists",
                               "ProjectOpenNumber",
                               "ProjectTreeSelected",
                               "MainWindowLeft",
                               "MainWindowTop",
                               "MainWindowWidth",
                               "MainWindowHeight",
                               "ProjectEstimateDivider",
                               "PrintStateRemember",
                               "PrintHalvek",
                               "PrintPhase1",
                               "PrintPhase1A",
                               "PrintPhase2",
                               "PrintPhase3",
                               "PrintPhase4",
                               "PrintPhase5",
                               "PrintPhase6",
                               "StandardPhase1A",
                               "StandardPhase2",
                               "StandardPhase3"};

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // With an empty store, only the two switches are written, each as 1; none of the names in
    // their groups is written on a first start.
    void firstStartWritesOnlyTheTwoSwitches()
    {
        RecordingStore store;
        QVERIFY(LoadSettings(store));
        QCOMPARE(store.writes, QStringList({"ProgramStateRemember", "PrintStateRemember"}));
        QCOMPARE(store.values.value("ProgramStateRemember").toInt(), 1);
        QCOMPARE(store.values.value("PrintStateRemember").toInt(), 1);
    }

    void exitWritesAll25InOrderWithDefaults()
    {
        RecordingStore store;
        QVERIFY(SaveSettings(store));
        QCOMPARE(store.writes, SaveOrder);
        // Version goes in as a string, and the rest go in as integers holding their defaults.
        QCOMPARE(store.values.value("Version").toString(), QStringLiteral("1.0"));
        QCOMPARE(store.values.value("AutoSaveDelay").toInt(), 300);
        QCOMPARE(store.values.value("ProjectOpenNumber").toInt(), -1);
        QCOMPARE(store.values.value("MainWindowWidth").toInt(), 800);
        QCOMPARE(store.values.value("PrintPhase1A").toInt(), 0);
        QCOMPARE(store.values.value("StandardPhase3").toInt(), 1);
    }

    void rememberedGroupIsReadAndMissingValuesWritten()
    {
        RecordingStore store;
        store.values = {{"ProgramStateRemember", 1},
                        {"AutoSaveDelay", 45},
                        {"MainWindowState", 2},
                        {"PrintStateRemember", 1},
                        {"PrintPhase1A", 1}};
        // Stored values replace the defaults, and only names missing from the remembered groups
        // are written back, so AutoSaveDelay is not rewritten.
        QVERIFY(LoadSettings(store));
        QCOMPARE(vc().AutoSaveDelay, 45);
        QCOMPARE(vc().MainWindowState, 2);
        QVERIFY(vc().PrintPhase1A);
        QVERIFY(store.writes.contains("ProjectOpenNumber"));
        QVERIFY(!store.writes.contains("AutoSaveDelay"));
        QCOMPARE(store.writes.size(), 12 - 2 + 10 - 1);
    }

    void switchesOffLeaveTheirGroupsAlone()
    {
        RecordingStore store;
        // With both switches at 0, the stored 45 and 0 are ignored, the defaults stay, and nothing
        // is written back.
        store.values = {{"ProgramStateRemember", 0},
                        {"AutoSaveDelay", 45},
                        {"PrintStateRemember", 0},
                        {"PrintPhase1", 0}};
        QVERIFY(LoadSettings(store));
        QVERIFY(!vc().ProgramStateRemember);
        QCOMPARE(vc().AutoSaveDelay, 300);
        QVERIFY(vc().PrintPhase1);
        QVERIFY(store.writes.isEmpty());
    }

    void wrongTypeStopsTheReading()
    {
        RecordingStore store;
        store.values = {{"ProgramStateRemember", 1},
                        {"ProjectOpenExists", 1},
                        {"AutoSaveDelay", QStringLiteral("abc")},
                        {"MainWindowState", 2},
                        {"PrintStateRemember", 0}};
        // AutoSaveDelay holds text, so reading stops there and the load reports failure.
        QVERIFY(!LoadSettings(store));
        QVERIFY(vc().ProjectOpenExists);   // read before the error
        QCOMPARE(vc().AutoSaveDelay, 300); // the bad value keeps its default
        QCOMPARE(vc().MainWindowState, 0); // and so does everything after it
        // Reading stopped before the print switch, so it keeps its default of true.
        QVERIFY(vc().PrintStateRemember);
    }

    void failedWriteStopsTheSaving()
    {
        RecordingStore store;
        store.failWriteAt = "MainWindowLeft";
        QVERIFY(!SaveSettings(store));
        // Saving stops at the failed write: every name before MainWindowLeft is written, and none
        // after it is tried.
        QCOMPARE(store.writes, SaveOrder.mid(0, SaveOrder.indexOf("MainWindowLeft")));
    }

    void iniFileKeepsIntegersAndDetectsText()
    {
        QTemporaryDir dir;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        // With no factory set, openSettingsStore gives a store backed by an INI file under the
        // path set above.
        setSettingsStoreFactory(nullptr);
        vc().AutoSaveDelay = 600;
        vc().ProjectOpenNumber = 7;
        QVERIFY(SaveSettings(*openSettingsStore()));
        const QString ini = dir.filePath("Tembrik/Velmor.ini");
        QVERIFY(QFileInfo::exists(ini));

        ResetProgramState();
        QVERIFY(LoadSettings(*openSettingsStore()));
        QCOMPARE(vc().AutoSaveDelay, 600);
        QCOMPARE(vc().ProjectOpenNumber, 7);

        QSettings raw(ini, QSettings::IniFormat);
        // A text value written straight into the file must make the next load fail and leave the
        // default in place.
        raw.setValue("AutoSaveDelay", "abc");
        raw.sync();
        ResetProgramState();
        QVERIFY(!LoadSettings(*openSettingsStore()));
        QCOMPARE(vc().AutoSaveDelay, 300);
    }

    void autoSavePeriodIsKeptInRange_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("ms");
        QTest::newRow("normal") << 300 << 300000;
        // Periods are clamped to between 15000 and 900000 ms, so 1 s and negative values both give
        // the lower bound.
        QTest::newRow("too short") << 1 << 15000;
        QTest::newRow("negative") << -5 << 15000;
        // 2000000000 s, whose product in milliseconds would not fit an int, still gives the upper
        // bound.
        QTest::newRow("too long") << 2000000000 << 900000;
    }
    void autoSavePeriodIsKeptInRange()
    {
        QFETCH(int, seconds);
        QFETCH(int, ms);
        QCOMPARE(AutoSaveIntervalMs(seconds), ms);
    }
};

// Runs without an application object; the INI test needs only QSettings.
QTEST_APPLESS_MAIN(TestSettings)
#include "tst_settings.moc"
