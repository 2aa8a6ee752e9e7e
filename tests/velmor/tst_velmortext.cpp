#include "VelmorText.h"

#include <QtTest>

class TestVelmorText : public QObject
{
    Q_OBJECT
private slots:
    void formatMoney_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 12.0 << "12,00";
        QTest::newRow("one decimal") << 12.5 << "12,50";
        QTest::newRow("two decimals") << 12.25 << "12,25";
        QTest::newRow("negative") << -3.5 << "-3,50";
        QTest::newRow("zero") << 0.0 << "0,00";
        QTest::newRow("minus zero") << -0.0 << "0,00";
        QTest::newRow("tiny negative") << -0.001 << "0,00";
        QTest::newRow("large, no exponent") << 1e16 << "10000000000000000,00";
        QTest::newRow("small, no exponent") << 0.01 << "0,01";
    }
    void formatMoney()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(FormatMoney(amount), text);
    }

    void upperCasePolish_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::newRow("all 18 Polish letters")
            << QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ") << QStringLiteral("ĄĆĘŁŃÓŚŹŻĄĆĘŁŃÓŚŹŻ");
        QTest::newRow("ascii, digits, punctuation")
            << QStringLiteral("abc XYZ 0-9, .;!") << QStringLiteral("ABC XYZ 0-9, .;!");
        QTest::newRow("other letters stay") << QStringLiteral("šéü") << QStringLiteral("šéü");
        QTest::newRow("empty") << QString() << QString();
    }
    void upperCasePolish()
    {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QCOMPARE(UpperCasePolish(text), upper);
    }

    // A name is accepted when it is not blank and holds no control character; the stored form
    // of a department, workstation or employee name loses its leading spaces.
    void names_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("oneLine");
        QTest::addColumn<QString>("withoutLeadingBlanks");
        QTest::newRow("plain") << "Magazyn" << true << "Magazyn";
        QTest::newRow("blanks around") << "  Łódź  " << true << "Łódź  ";
        QTest::newRow("inner blank") << "Jan Maria" << true << "Jan Maria";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("only blanks") << "   " << false << "";
        QTest::newRow("TAB and CR LF") << "Projekt\tąę\r\nDruga" << false << "Projekt\tąę\r\nDruga";
        QTest::newRow("lone CR") << "Kowalski\r" << false << "Kowalski\r";
        QTest::newRow("low codes around") << "\x01 A \x1f" << false << "\x01 A \x1f";
        QTest::newRow("DEL") << "Mag\x7f" << false << "Mag\x7f";
        QTest::newRow("C1 control")
            << QStringLiteral("Mag\u0085") << false << QStringLiteral("Mag\u0085");
    }
    void names()
    {
        QFETCH(QString, text);
        QFETCH(bool, oneLine);
        QFETCH(QString, withoutLeadingBlanks);
        QCOMPARE(IsOneLineName(text), oneLine);
        QCOMPARE(WithoutLeadingBlanks(text), withoutLeadingBlanks);
    }

    void isValidDateText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("last day of 2001") << "31-12-2001" << true;
        QTest::newRow("zero day and month") << "00-00-2001" << true;
        QTest::newRow("no check against month") << "31-02-2005" << true;
        QTest::newRow("year 2000") << "01-01-2000" << false;
        QTest::newRow("nine characters") << "1-01-2005" << false;
        QTest::newRow("dots") << "01.01.2005" << false;
        QTest::newRow("short year") << "01-01-05" << false;
        QTest::newRow("letter") << "0a-01-2005" << false;
        QTest::newRow("day 32") << "32-01-2005" << false;
        QTest::newRow("month 13") << "01-13-2005" << false;
        QTest::newRow("hyphen moved") << "0101--2005" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isValidDateText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsValidDateText(text), valid);
    }
};

QTEST_APPLESS_MAIN(TestVelmorText)
#include "tst_velmortext.moc"
