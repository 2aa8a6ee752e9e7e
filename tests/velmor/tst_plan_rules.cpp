#include "PlanRules.h"

#include <QtTest>

namespace
{

// Every character 10 pixels wide.
int fixedWidth(const QString &, int length)
{
    return 10 * length;
}

} // namespace

class TestPlanRules : public QObject
{
    Q_OBJECT

private slots:
    void wrapping_data();
    void wrapping();
    void amountCell_data();
    void amountCell();
    void buttons_data();
    void buttons();
};

void TestPlanRules::wrapping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty text is one line") << QString() << 100 << QStringList();
    QTest::newRow("empty line between two stays")
        << QStringLiteral("A\r\n\r\nB") << 100 << QStringList{"A", "", "B"};
    QTest::newRow("closing line break adds nothing")
        << QStringLiteral("A\r\n") << 100 << QStringList{"A"};
    // "aa a" is 40 wide: with the 2 pixels to spare it no longer fits a column of 40.
    QTest::newRow("two pixels to spare")
        << QStringLiteral("aa aa") << 40 << QStringList{"aa", "aa"};
    // A word may take the whole column, but no more.
    QTest::newRow("word up to the column's edge")
        << QStringLiteral("aaaa") << 30 << QStringList{"aaa", "a"};
    QTest::newRow("cut at the last space")
        << QStringLiteral("ab cd ef") << 62 << QStringList{"ab cd", "ef"};
    // The line after a cut begins with the space; a long word behind it must not be cut there
    // again, or the breaking would never end.
    QTest::newRow("long word after a cut")
        << QStringLiteral("aaa bbbbbbbb") << 52 << QStringList{"aaa", "bbbb", "bbbb"};
    QTest::newRow("overflow just before a line break")
        << QStringLiteral("aaaa\r\nb") << 40 << QStringList{"aaaa", "", "b"};
    // A word wider than the column never reaches past it: broken after its hyphen, or else
    // before the character that does not fit.
    QTest::newRow("hyphenated word") << QStringLiteral("mięśniowo-szkieletowego") << 142
                                     << QStringList{"mięśniowo-", "szkieletowego"};
}

void TestPlanRules::wrapping()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    const WrappedText wrapped = PlanWrapText(text, width, fixedWidth);
    QCOMPARE(wrapped.Lines, lines);
    QCOMPARE(wrapped.LineCount(), qMax(1, int(lines.size())));
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(wrapped.Widths.at(i), 10 * int(lines.at(i).size()));
}

void TestPlanRules::amountCell_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("cell");
    QTest::newRow("empty") << ""
                           << "0,00";
    QTest::newRow("whole") << "12"
                           << "12,00";
    QTest::newRow("comma") << "12,5"
                           << "12,50";
    QTest::newRow("point") << "1234.56"
                           << "1234,56";
    QTest::newRow("spaces") << "1 000,00"
                            << "1000,00";
    QTest::newRow("negative") << "-3,1"
                              << "-3,10";
    QTest::newRow("not a number") << "12 zł"
                                  << "0,00";
    QTest::newRow("beyond the limit") << "1e300"
                                      << "0,00";
}

void TestPlanRules::amountCell()
{
    QFETCH(QString, field);
    QFETCH(QString, cell);
    QCOMPARE(PlanAmountCell(field), cell);
    // What the column holds reads back as the same amount.
    QCOMPARE(PlanAmountCell(cell), cell);
}

void TestPlanRules::buttons_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("fields"); // t d a r h p: which fields hold text
    QTest::addColumn<bool>("listEmpty");
    QTest::addColumn<QString>("enabled"); // C N I K D

    QTest::newRow("nothing typed, empty list") << 11 << "" << true << "";
    QTest::newRow("task alone") << 11 << "t" << true << "CN";
    QTest::newRow("deadline alone") << 13 << "d" << true << "CN";
    QTest::newRow("the other four") << 11 << "arhp" << false << "CNIKD";
    QTest::newRow("three of the other four") << 11 << "arh" << false << "CIKD";
    QTest::newRow("persons alone") << 11 << "p" << true << "C";
    for (int mode : {1, 2, 3, 4, 12})
        QTest::newRow(qPrintable(QStringLiteral("mode %1").arg(mode)))
            << mode << "tdarhp" << false << "";
}

void TestPlanRules::buttons()
{
    QFETCH(int, mode);
    QFETCH(QString, fields);
    QFETCH(bool, listEmpty);
    QFETCH(QString, enabled);
    PlanFieldsFilled f;
    f.Task = fields.contains('t');
    f.Deadline = fields.contains('d');
    f.Amount = fields.contains('a');
    f.Responsible = fields.contains('r');
    f.Hazards = fields.contains('h');
    f.Persons = fields.contains('p');
    const PlanButtonStates s = PlanButtons(mode, f, listEmpty);
    QString got;
    if (s.Clear)
        got += 'C';
    if (s.New)
        got += 'N';
    if (s.Insert)
        got += 'I';
    if (s.Correct)
        got += 'K';
    if (s.Delete)
        got += 'D';
    QCOMPARE(got, enabled);
}

QTEST_APPLESS_MAIN(TestPlanRules)
#include "tst_plan_rules.moc"
