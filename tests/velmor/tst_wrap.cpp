#include "TextWrap.h"

#include <QRandomGenerator>
#include <QtTest>

namespace
{

// Every character is 10 pixels wide.
int fixedWidth(const QString &, int length)
{
    return length * 10;
}

// Narrow and wide characters, so that a line's width does not follow from its length.
int mixedWidth(const QString &text, int length)
{
    int w = 0;
    for (int i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        w += c == QLatin1Char('i') || c == QLatin1Char(' ') ? 4 : c == QLatin1Char('W') ? 15 : 9;
    }
    return w;
}

// As mixedWidth, but a "W" is 3 pixels narrower before an "a" or an "i", as a kerning pair is:
// a prefix's width depends on the character after it, so the wrapping must measure each line
// followed by the rest of its paragraph, as the print engine's shaping does.
int kernedWidth(const QString &text, int length)
{
    int w = mixedWidth(text, length);
    for (int i = 0; i < length && i + 1 < text.size(); ++i) {
        const QChar next = text.at(i + 1);
        if (text.at(i) == QLatin1Char('W') &&
            (next == QLatin1Char('a') || next == QLatin1Char('i')))
            w -= 3;
    }
    return w;
}

// What follows the start of `rest` up to its first line feed, carriage returns dropped.
QString paragraphOf(const QString &rest)
{
    QString out;
    for (QChar c : rest) {
        if (c == QLatin1Char('\n'))
            break;
        if (c != QLatin1Char('\r'))
            out.append(c);
    }
    return out;
}

// The line breaking taken literally: one character at a time, measuring the line after each
// inside its paragraph.
WrappedText referenceWrap(QString rest, int width, const TextWidthFunction &measure)
{
    auto trim = [](const QString &s) {
        int b = 0, e = int(s.size());
        while (b < e && s.at(b).unicode() <= 32)
            ++b;
        while (e > b && s.at(e - 1).unicode() <= 32)
            --e;
        return s.mid(b, e - b);
    };
    WrappedText out;
    while (!rest.isEmpty()) {
        QString line;
        int space = -1;
        bool lineFeed = false;
        auto lineWidth = [&] {
            return measure(lineFeed ? line : line + paragraphOf(rest), int(line.size()));
        };
        do {
            const QChar c = rest.at(0);
            rest.remove(0, 1);
            if (c == QLatin1Char('\n')) {
                lineFeed = true;
                break;
            }
            if (c == QLatin1Char('\r'))
                continue;
            line.append(c);
            if (c == QLatin1Char(' '))
                space = int(line.size()) - 1;
        } while (lineWidth() <= width && !rest.isEmpty());
        if (lineWidth() > width) {
            // Cut at the last space; without one, give back the character that did not fit, or
            // all behind the last hyphen before it, but keep at least one character.
            int keep = space;
            if (space < 0) {
                const QString fitting = line.left(line.size() - 1);
                const int hyphen = int(fitting.lastIndexOf(QLatin1Char('-')));
                keep = hyphen > 0 ? hyphen + 1 : qMax(1, int(fitting.size()));
            }
            rest.prepend(line.mid(keep));
            line.truncate(keep);
        }
        rest = trim(rest);
        line = trim(line);
        out.Lines.append(line);
        out.Widths.append(line.isEmpty() ? 0 : measure(line, int(line.size())));
    }
    return out;
}

} // namespace

class TestWrap : public QObject
{
    Q_OBJECT

private slots:
    void wrapTable_data();
    void wrapTable();
    void widthsOfLines();
    void agreesWithLiteralRule_data();
    void agreesWithLiteralRule();
    void cacheKeysOnTextAndWidth();
};

void TestWrap::wrapTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("count");

    QTest::newRow("empty text is one line, drawn as nothing") << "" << 40 << QStringList() << 1;
    QTest::newRow("fits") << "abc" << 40 << QStringList{"abc"} << 1;
    QTest::newRow("CR LF empty line vanishes") << "A\r\n\r\nB" << 40 << QStringList{"A", "B"} << 2;
    QTest::newRow("trailing breaks add no line") << "A\r\nB\r\n  \r\n"
                                                 << 40 << QStringList{"A", "B"} << 2;
    QTest::newRow("bare LF ends a line") << "A\nB" << 40 << QStringList{"A", "B"} << 2;
    QTest::newRow("bare CR is dropped") << "A\rB" << 40 << QStringList{"AB"} << 1;
    QTest::newRow("leading line break gives an empty first line")
        << "\r\nA" << 40 << QStringList{"", "A"} << 2;
    QTest::newRow("spaces only") << "   " << 40 << QStringList{""} << 1;
    QTest::newRow("tabs trimmed") << "\tab\t" << 40 << QStringList{"ab"} << 1;
    QTest::newRow("cut at last space") << "aa bb cc" << 40 << QStringList{"aa", "bb", "cc"} << 3;
    QTest::newRow("overflowing space") << "abcd efgh" << 40 << QStringList{"abcd", "efgh"} << 2;
    QTest::newRow("long word broken before the character that does not fit")
        << "abcdefghijk" << 40 << QStringList{"abcd", "efgh", "ijk"} << 3;
    QTest::newRow("leading space before a long word")
        << " abcdef" << 40 << QStringList{"", "abcd", "ef"} << 3;
    QTest::newRow("zero width: one character a line") << "ab" << 0 << QStringList{"a", "b"} << 2;
    QTest::newRow("exact fit") << "abcd" << 40 << QStringList{"abcd"} << 1;
    QTest::newRow("Polish text") << "Źródło zagrożenia" << 80
                                 << QStringList{"Źródło", "zagrożen", "ia"} << 3;
    QTest::newRow("hyphenated word breaks after its hyphen")
        << "mięśniowo-szkieletowego" << 140 << QStringList{"mięśniowo-", "szkieletowego"} << 2;
    QTest::newRow("the last hyphen that fits")
        << "ab-cd-efgh" << 60 << QStringList{"ab-cd-", "efgh"} << 2;
    QTest::newRow("a leading hyphen is no place to break")
        << "-abcdef" << 40 << QStringList{"-abc", "def"} << 2;
    QTest::newRow("a space before the hyphen wins")
        << "ab cd-efgh" << 70 << QStringList{"ab", "cd-efgh"} << 2;
}

void TestWrap::wrapTable()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    QFETCH(int, count);
    const WrappedText w = WrapText(text, width, fixedWidth);
    QCOMPARE(w.Lines, lines);
    QCOMPARE(w.LineCount(), count);
    QCOMPARE(w.Lines, referenceWrap(text, width, fixedWidth).Lines);
}

void TestWrap::widthsOfLines()
{
    const WrappedText w = WrapText("ab\r\n\r\nWi", 100, mixedWidth);
    QCOMPARE(w.Lines, (QStringList{"ab", "Wi"}));
    QCOMPARE(w.Widths, (QVector<int>{18, 19}));
}

void TestWrap::agreesWithLiteralRule_data()
{
    QTest::addColumn<QString>("alphabet");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<bool>("kerned");

    QTest::newRow("short words") << QStringLiteral("aiW  \r\n\tbcąŹ-") << 120 << 90 << false;
    QTest::newRow("kerning across the end of a line")
        << QStringLiteral("aiW  \r\n\tbcąŹ-") << 120 << 90 << true;
    // Thousands of characters with a rare space or line break: words far wider than the
    // column, broken into many lines of a few characters.
    QTest::newRow("long words in a narrow column")
        << QStringLiteral("aiWbcąŹaiWbcąŹaiWbcąŹaiW-\r \n") << 2500 << 40 << true;
}

void TestWrap::agreesWithLiteralRule()
{
    // The search for the overflowing character must give what measuring after every
    // character gives, whatever the mix of words, breaks and widths.
    QFETCH(QString, alphabet);
    QFETCH(int, maxLength);
    QFETCH(int, maxWidth);
    QFETCH(bool, kerned);
    const TextWidthFunction measure = kerned ? kernedWidth : mixedWidth;
    // Measured alone, a line loses the kerning with the character that followed it.
    const int kerning = kerned ? 3 : 0;
    QRandomGenerator rng(1234);
    const int rounds = 240000 / maxLength;
    for (int round = 0; round < rounds; ++round) {
        QString text;
        const int length = int(rng.bounded(maxLength));
        for (int i = 0; i < length; ++i)
            text.append(alphabet.at(int(rng.bounded(alphabet.size()))));
        const int width = int(rng.bounded(maxWidth));
        const WrappedText w = WrapText(text, width, measure);
        const WrappedText expected = referenceWrap(text, width, measure);
        // No line is wider than the width but one of a single character.
        for (int i = 0; i < w.Lines.size(); ++i)
            QVERIFY(w.Widths.at(i) <= width + kerning || w.Lines.at(i).size() == 1);
        if (w.Lines != expected.Lines || w.Widths != expected.Widths)
            QFAIL(qPrintable(QStringLiteral("width %1, text %2")
                                 .arg(width)
                                 .arg(text.toUtf8().toPercentEncoding())));
    }
}

void TestWrap::cacheKeysOnTextAndWidth()
{
    int calls = 0;
    TextWidthFunction counting = [&calls](const QString &t, int n) {
        ++calls;
        return fixedWidth(t, n);
    };
    WrapCache cache;
    QCOMPARE(cache.Get("aa bb cc", 40, counting).Lines, (QStringList{"aa", "bb", "cc"}));
    const int first = calls;
    QVERIFY(first > 0);
    QCOMPARE(cache.Get("aa bb cc", 40, counting).LineCount(), 3);
    QCOMPARE(calls, first);
    QCOMPARE(cache.Get("aa bb cc", 80, counting).Lines, (QStringList{"aa bb cc"}));
    QVERIFY(calls > first);
    QCOMPARE(cache.Size(), 2);

    WrapCache small(2);
    small.Get("a", 10, counting);
    small.Get("b", 10, counting);
    small.Get("c", 10, counting);
    QVERIFY(small.Size() <= 2);
    QCOMPARE(small.Get("a", 10, counting).Lines, QStringList{"a"});
}

QTEST_APPLESS_MAIN(TestWrap)
#include "tst_wrap.moc"
