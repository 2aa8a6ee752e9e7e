/*
 * Table-driven tests of the text helpers: money formatted with a decimal comma, upper-casing that
 * touches only Polish and ASCII letters, checks and clean-ups for names, and a fixed-shape date
 * check. Each _data slot lists inputs with their expected results, and the paired slot runs the
 * helpers on every row.
 */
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
        // Rounded to two decimals this is zero, and the minus sign is dropped along with it, as it
        // is for minus zero.
        QTest::newRow("tiny negative") << -0.001 << "0,00";
        // Large amounts are written out in full, never in exponent form.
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
        // Letters outside ASCII and Polish are left as they are, even where they have capitals.
        QTest::newRow("other letters stay") << QStringLiteral("šéü") << QStringLiteral("šéü");
        QTest::newRow("empty") << QString() << QString();
    }
    void upperCasePolish()
    {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QCOMPARE(UpperCasePolish(text), upper);
    }

    // A name is accepted when it is not blank and, once the control characters at its ends are
    // gone, holds no control character; the blanks at its ends stay. The stored form of a
    // department, workstation or employee name loses its leading spaces.
    void names_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("oneLine");
        QTest::addColumn<QString>("stored"); // WithoutEdgeControls
        QTest::addColumn<QString>("withoutLeadingBlanks");
        auto row = [](const char *tag, const QString &text, bool oneLine, const QString &stored,
                      const QString &withoutLeadingBlanks) {
            QTest::newRow(tag) << text << oneLine << stored << withoutLeadingBlanks;
        };
        row("plain", "Magazyn", true, "Magazyn", "Magazyn");
        // WithoutLeadingBlanks drops only leading spaces, while trailing spaces survive every
        // helper.
        row("blanks around", "  Łódź  ", true, "  Łódź  ", "Łódź  ");
        row("inner blank", "Jan Maria", true, "Jan Maria", "Jan Maria");
        row("empty", "", false, "", "");
        row("only blanks", "   ", false, "   ", "");
        row("TAB and CR LF inside", "Projekt\tąę\r\nDruga", false, "Projekt\tąę\r\nDruga",
            "Projekt\tąę\r\nDruga");
        // WithoutEdgeControls strips control characters only at the ends, so a name pasted with a
        // trailing line break or tab still counts as one line.
        row("LF after, two spreadsheet cells", "Kowalski\n", true, "Kowalski", "Kowalski\n");
        row("CR LF after, a cell copied on Windows", "Kowalski\r\n", true, "Kowalski",
            "Kowalski\r\n");
        row("TAB after, a web table cell", "Kowalski\t", true, "Kowalski", "Kowalski\t");
        row("lone CR", "Kowalski\r", true, "Kowalski", "Kowalski\r");
        // WithoutLeadingBlanks leaves leading tabs and line breaks in place; it removes spaces
        // only.
        row("TAB and LF before", "\t\nKowalski", true, "Kowalski", "\t\nKowalski");
        // The tab, CR and LF at the ends go, while the spaces around them stay, which leaves a
        // space at the start and two at the end.
        row("controls among blanks at the ends", " \tJan Kowalski \r\n ", true, " Jan Kowalski  ",
            "\tJan Kowalski \r\n ");
        // After the trailing CR LF is stripped, the inner line break still makes the name fail.
        row("line break inside, CR LF after", "Jan\r\nKowalski\r\n", false, "Jan\r\nKowalski",
            "Jan\r\nKowalski\r\n");
        // Stripping control characters leaves nothing, so the name counts as blank.
        row("only controls", "\r\n\t", false, "", "\r\n\t");
        row("low codes around", "\x01 A \x1f", true, " A ", "\x01 A \x1f");
        row("DEL after", "Mag\x7f", true, "Mag", "Mag\x7f");
        // DEL and the C1 control U+0085 count as control characters: stripped at the ends, refused
        // inside.
        row("DEL inside", "Ma\x7fg", false, "Ma\x7fg", "Ma\x7fg");
        row("C1 control inside", QStringLiteral("Mag\u0085a"), false, QStringLiteral("Mag\u0085a"),
            QStringLiteral("Mag\u0085a"));
    }
    void names()
    {
        QFETCH(QString, text);
        QFETCH(bool, oneLine);
        QFETCH(QString, stored);
        QFETCH(QString, withoutLeadingBlanks);
        QCOMPARE(IsOneLineName(text), oneLine);
        QCOMPARE(WithoutEdgeControls(text), stored);
        // The inner check must agree with a full check made on the stripped form.
        QCOMPARE(HasInnerControlCharacter(text), HasControlCharacter(stored));
        QCOMPARE(WithoutLeadingBlanks(text), withoutLeadingBlanks);
    }

    void isValidDateText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Only DD-MM-YYYY with hyphens, exactly 10 characters, passes.
        QTest::newRow("last day of 2001") << "31-12-2001" << true;
        QTest::newRow("zero day and month") << "00-00-2001" << true;
        // The day is checked against 31 alone, not against the length of the month, and 00 passes
        // for both day and month.
        QTest::newRow("no check against month") << "31-02-2005" << true;
        // The rows refuse the year 2000 and accept 2001.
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
