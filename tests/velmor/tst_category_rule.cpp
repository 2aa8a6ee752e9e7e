/*
 * Table-driven checks of the rules that turn the highest assessed category and the count of unmet
 * requirements into the summary category, its announcement text, and the blink interval of its
 * number. rule checks the category from each row first and then passes that category to
 * SummaryCategoryMessage, so the message check builds on the category check. No QApplication is
 * created, so the test runs appless.
 */
#include "RiskRules.h"

#include <QtTest>

class TestCategoryRule : public QObject
{
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void blinkIntervals();
};

void TestCategoryRule::rule_data()
{
    QTest::addColumn<int>("highest");
    QTest::addColumn<int>("unmet");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("level"); // the announced level, empty when silent

    // One unmet requirement raises the highest category by one step, from 3 to 4.
    QTest::newRow("3 and one Nie") << 3 << 1 << 4 << "poziomie 4.";
    // The category is capped at 5, however many requirements are unmet.
    QTest::newRow("5 and unmet stays 5") << 5 << 3 << 5 << "poziomie 5.";
    QTest::newRow("2 and no Nie") << 2 << 0 << 2 << "poziomie 2.";
    // Several unmet requirements still raise the category by only one step: 2 with 7 unmet gives
    // 3.
    QTest::newRow("several Nie raise by one") << 2 << 7 << 3 << "poziomie 3.";
    // Nothing assessed and nothing unmet gives category 0, and category 0 produces no message.
    QTest::newRow("nothing assessed, all met: silent") << 0 << 0 << 0 << "";
    // An unmet count of -1 stands for an empty requirement list and raises nothing, so 3 stays 3.
    QTest::newRow("empty requirement list") << 3 << -1 << 3 << "poziomie 3.";
    // One unmet requirement gives category 1 even when no hazard was assessed.
    QTest::newRow("nothing assessed, one Nie") << 0 << 1 << 1 << "poziomie 1.";
    QTest::newRow("4 and no Nie") << 4 << 0 << 4 << "poziomie 4.";
}

void TestCategoryRule::rule()
{
    QFETCH(int, highest);
    QFETCH(int, unmet);
    QFETCH(int, category);
    QFETCH(QString, level);
    QCOMPARE(SummaryCategoryOf(highest, unmet), category);
    const QString message = SummaryCategoryMessage(category);
    // An empty expected level means the message must be empty too.
    if (level.isEmpty()) {
        QVERIFY(message.isEmpty());
    } else {
        // The expected level text, for example "poziomie 4.", is placed through %1 into the fixed
        // sentence, so only the level differs between rows.
        QCOMPARE(message,
                 QStringLiteral("W wyniku przeprowadzonej oceny ryzyka zawodowego na stanowisku "
                                "określono jego kategorie na %1 W tabeli poniżej zostały "
                                "określone działania które powinny być przeprowadzone.")
                     .arg(level));
    }
}

void TestCategoryRule::blinkIntervals()
{
    // The interval shrinks as the category rises: 1000, 750, 500 for both 3 and 4, then 250.
    // Category 0 gives 0.
    QCOMPARE(CategoryBlinkInterval(1), 1000);
    QCOMPARE(CategoryBlinkInterval(2), 750);
    QCOMPARE(CategoryBlinkInterval(3), 500);
    QCOMPARE(CategoryBlinkInterval(4), 500);
    QCOMPARE(CategoryBlinkInterval(5), 250);
    QCOMPARE(CategoryBlinkInterval(0), 0);
}

QTEST_APPLESS_MAIN(TestCategoryRule)
#include "tst_category_rule.moc"
