/*
 * Drives a category table page through ComputeSummaryCategory and TableTimerTimer and checks when
 * the category is announced, which cell lights, in what colour and at what timer interval. init
 * resets the shared program state and installs SummaryInformationHook, which gathers every
 * announced text into messages and requires help context 0. Each slot builds its own page, picks a
 * mode with SetMode, computes a category and then ticks a local QTimer by hand. The ticks
 * alternate the number cell between its category colour and the normal colour. The last slot
 * checks the cell texts and that LayoutPage fills the page to its last pixel.
 */
#include "VelmorControlCode.h"
#include "VelmorPageTable.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

class TestCategoryTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void announcedOnlyByNext();
    void silentForCategoryZero();
    void blinkingNumber_data();
    void blinkingNumber();
    void viewModeReturnsToButtonFace();
    void tableTexts();

private:
    // Texts announced through the hook since init, in order.
    QStringList messages;
};

void TestCategoryTable::init()
{
    // Resets shared state such as vc().SummaryCategory, so a category computed in one slot does
    // not carry into the next.
    ResetProgramState();
    messages.clear();
    // Announcements are captured here instead of being shown. Every announcement must carry help
    // context 0.
    SummaryInformationHook() = [this](const QString &text, int help) {
        QCOMPARE(help, 0);
        messages << text;
    };
}

void TestCategoryTable::announcedOnlyByNext()
{
    VelmorPageTable page;
    page.SetMode(11);
    // Passing true, as when the page is entered by Next, stores the category and announces it.
    // Here 3 with one unmet requirement gives 4.
    QCOMPARE(page.ComputeSummaryCategory(3, 1, true), 4);
    QCOMPARE(vc().SummaryCategory, 4);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains("na poziomie 4. W tabeli"));
    // Passing false computes the category without announcing it, so the message count stays at 1.
    QCOMPARE(page.ComputeSummaryCategory(2, 0, false), 2);
    QCOMPARE(messages.size(), 1);
}

void TestCategoryTable::silentForCategoryZero()
{
    VelmorPageTable page;
    page.SetMode(13);
    QTimer timer;
    // Preset to 500, so the test can show that a tick with category 0 leaves the interval
    // untouched.
    timer.setInterval(500);
    QCOMPARE(page.ComputeSummaryCategory(0, 0, true), 0);
    QVERIFY(messages.isEmpty());
    page.TableTimerTimer(&timer);
    QCOMPARE(timer.interval(), 500);
    // With category 0, no number cell in rows 1 to 5 is lit.
    for (int k = 1; k <= 5; ++k)
        QCOMPARE(page.PanelColour(k, 1), page.NormalColour());
}

void TestCategoryTable::blinkingNumber_data()
{
    QTest::addColumn<int>("highest");
    QTest::addColumn<int>("unmet");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QColor>("colour");
    // 3 with one unmet requirement becomes 4, which lights red at 500.
    QTest::newRow("3 + Nie: red at 500") << 3 << 1 << 4 << 500 << QColor(255, 0, 0);
    QTest::newRow("2: lime at 750") << 2 << 0 << 2 << 750 << QColor(0, 255, 0);
    QTest::newRow("5: red at 250") << 5 << 2 << 5 << 250 << QColor(255, 0, 0);
    QTest::newRow("3: yellow at 500") << 3 << 0 << 3 << 500 << QColor(255, 255, 0);
    // Nothing assessed with one unmet requirement gives category 1, which lights lime at 1000.
    QTest::newRow("1: lime at 1000") << 0 << 1 << 1 << 1000 << QColor(0, 255, 0);
}

void TestCategoryTable::blinkingNumber()
{
    QFETCH(int, highest);
    QFETCH(int, unmet);
    QFETCH(int, category);
    QFETCH(int, interval);
    QFETCH(QColor, colour);
    VelmorPageTable page;
    page.SetMode(11);
    QTimer timer;
    timer.setInterval(500);
    QCOMPARE(page.ComputeSummaryCategory(highest, unmet, false), category);
    // The first tick sets the interval for the category and lights column 1 of its row.
    page.TableTimerTimer(&timer);
    QCOMPARE(timer.interval(), interval);
    QCOMPARE(page.PanelColour(category, 1), colour);
    QCOMPARE(page.PanelColour(category, 2), page.NormalColour()); // only the number lights
    // The second tick turns the cell back to normal, and the third lights it again.
    page.TableTimerTimer(&timer);
    QCOMPARE(page.PanelColour(category, 1), page.NormalColour());
    page.TableTimerTimer(&timer);
    QCOMPARE(page.PanelColour(category, 1), colour);
    // Entering the page again resets the lit cell.
    page.ComputeSummaryCategory(highest, unmet, false);
    // Computing again clears the lit cell until the next tick.
    QCOMPARE(page.PanelColour(category, 1), page.NormalColour());
}

void TestCategoryTable::viewModeReturnsToButtonFace()
{
    VelmorPageTable page;
    page.SetMode(12);
    // In view mode 12 the normal colour is the palette's button face, which the header row already
    // shows before anything is computed.
    const QColor buttonFace = QPalette().color(QPalette::Button);
    QCOMPARE(page.PanelColour(0, 1), buttonFace);
    page.ComputeSummaryCategory(4, 0, false);
    QTimer timer;
    // A fresh timer, and the first tick lights category 4 red.
    page.TableTimerTimer(&timer);
    QCOMPARE(page.PanelColour(4, 1), QColor(255, 0, 0));
    page.TableTimerTimer(&timer);
    QCOMPARE(page.PanelColour(4, 1), buttonFace);
    // Switching to mode 11 gives the cells the editable Base colour.
    page.SetMode(11);
    QCOMPARE(page.PanelColour(3, 3), QPalette().color(QPalette::Base));
}

void TestCategoryTable::tableTexts()
{
    VelmorPageTable page;
    // TableLabel and TablePanel take the row first and the column second. Row 0 holds the header.
    QCOMPARE(page.TableLabel(5, 1)->text(), QStringLiteral("[5]"));
    QCOMPARE(page.TableLabel(3, 2)->text(), QStringLiteral("Średnie\nryzyko"));
    QCOMPARE(page.TableLabel(4, 3)->text(), QStringLiteral("niedopuszczalne\n(nieakceptowalne)"));
    QCOMPARE(page.TableLabel(1, 4)->text(),
             QStringLiteral("Nie jest konieczne prowadzenie jakichkolwiek działań"));
    QCOMPARE(page.TableLabel(0, 3)->text(), QStringLiteral("Niezbędne działania"));
    // The header row is drawn in bold.
    QVERIFY(page.TableLabel(0, 1)->font().bold());
    // Row [1] absorbs the rounding remainder: the rows reach the bottom.
    page.resize(600, 301);
    // At 301 pixels high the rows cannot share the height evenly. Row [1] at the bottom takes the
    // remainder, so its bottom edge lands on pixel 300, the last one. Likewise the right edge
    // lands on 599 of 600.
    page.LayoutPage();
    QCOMPARE(page.TablePanel(1, 1)->geometry().bottom(), 300);
    QCOMPARE(page.TablePanel(5, 4)->geometry().right(), 599);
}

QTEST_MAIN(TestCategoryTable)
#include "tst_category_table.moc"
