#include "CardTables.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <memory>

namespace
{

// The y positions (page units) of horizontal borders crossing the column at x (page units)
// inside the table body of a page of 2000 x 2000 pixels (five units a pixel).
QVector<int> bordersAt(const QImage &page, int xUnits)
{
    const int x = xUnits / 5;
    QVector<int> out;
    bool inLine = false;
    for (int y = TableBodyTop / 5 - 2; y < page.height(); ++y) {
        const bool ink = qGray(page.pixel(x, y)) < 100;
        if (ink && !inLine)
            out << (y * 5 + 25) / 50 * 50;
        inLine = ink;
    }
    return out;
}

bool hasInk(const QImage &page, int y)
{
    for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 200)
            return true;
    return false;
}

// Every job a page of 2000 x 2000 pixels at 150 dpi (one-pixel borders). Only what the tests
// look at is kept of a page: its title, the borders across the sampled columns and the colour
// inside the column headers.
class ImageSink : public PrintJobSink
{
public:
    explicit ImageSink(QVector<int> columns = {}) : columns(std::move(columns)) {}

    QPainter *BeginJob(const QString &title) override
    {
        titles << title;
        page = QImage(2000, 2000, QImage::Format_RGB32);
        page.fill(Qt::white);
        painter = std::make_unique<QPainter>(&page);
        return painter.get();
    }
    bool EndJob() override
    {
        painter->end();
        painter.reset();
        QVector<QVector<int>> found;
        for (int x : columns)
            found << bordersAt(page, x);
        borders << found;
        headerGrey << (page.pixel(120, 190) == qRgb(0xEE, 0xEE, 0xEE));
        int lowest = page.height() - 1;
        while (lowest > 0 && !hasInk(page, lowest))
            --lowest;
        lowestInk << (lowest * 5 + 25) / 50 * 50;
        page = QImage();
        return true;
    }
    int pageCount() const { return int(titles.size()); }

    QVector<int> columns;
    QStringList titles;
    QVector<QVector<QVector<int>>> borders; // per page, per sampled column
    QVector<bool> headerGrey;
    QVector<int> lowestInk; // page units, to the nearest 50
    QImage page;
    std::unique_ptr<QPainter> painter;
};

// Text of n lines, whatever the font.
QString linesOf(int n, const QString &word = QStringLiteral("x"))
{
    QStringList parts;
    for (int i = 0; i < n; ++i)
        parts << word;
    return parts.join(QStringLiteral("\r\n"));
}

CardRow req(const QString &a, const QString &b, const QString &c)
{
    return CardRow{a, b, c, QString(), QString()};
}

CardRow men(const QString &a, const QString &b, const QString &c, const QString &category)
{
    return CardRow{a, b, c, category, QString()};
}

} // namespace

class TestPrintCards : public QObject
{
    Q_OBJECT
private slots:
    void mergedGroups_data();
    void mergedGroups();
    void rowsRunOverPages();
    void rowTooTallForAPageGoesOnOverPages();
    void employerRuns_data();
    void employerRuns();
    void hazardOverTwoPagesHasACellOnEach();
    void emptyTablePrintsOneRow();
};

void TestPrintCards::mergedGroups_data()
{
    QTest::addColumn<QVector<CardRow>>("rows");
    QTest::addColumn<QVector<int>>("heights");
    QTest::addColumn<QVector<int>>("aBorders"); // horizontal borders in column A

    const QString o = QStringLiteral("Oświetlenie");
    QTest::newRow("one requirement over all rows")
        << QVector<CardRow>{req(o, "hala", "a"), req(o, "hala", "b"), req(o, "hala", "c")}
        << QVector<int>{1, 1, 1} << QVector<int>{1100, 1550};
    QTest::newRow("letter case and Polish letters make one group")
        << QVector<CardRow>{req(o, "hala", "a"), req(QStringLiteral("OŚWIETLENIE"), "HALA", "b")}
        << QVector<int>{1, 1} << QVector<int>{1100, 1400};
    QTest::newRow("empty texts stay in the group above")
        << QVector<CardRow>{req(o, "hala", "a"), req("", "", "b")} << QVector<int>{1, 1}
        << QVector<int>{1100, 1400};
    QTest::newRow("different texts start new groups")
        << QVector<CardRow>{req(o, "hala", "a"), req("Hałas", "hala", "b")} << QVector<int>{1, 1}
        << QVector<int>{1100, 1250, 1400};
    QTest::newRow("long merged text stretches the group's last row")
        << QVector<CardRow>{req(linesOf(4), "hala", "a"), req("", "", "b")} << QVector<int>{1, 3}
        << QVector<int>{1100, 1700};
    QTest::newRow("long second-column text stretches its last row")
        << QVector<CardRow>{req(o, linesOf(3), "a"), req(o, "inne", "b")} << QVector<int>{3, 1}
        << QVector<int>{1100, 1700};
}

void TestPrintCards::mergedGroups()
{
    QFETCH(QVector<CardRow>, rows);
    QFETCH(QVector<int>, heights);
    QFETCH(QVector<int>, aBorders);
    ImageSink sink({660});
    QVector<int> printed;
    QVERIFY(PrintCardTable(sink, QStringLiteral("t"), RequirementCardStyle(false), rows, false,
                           &printed));
    QCOMPARE(sink.pageCount(), 1);
    QCOMPARE(printed, heights);
    QCOMPARE(sink.borders[0][0], aBorders);
}

void TestPrintCards::rowsRunOverPages()
{
    // 58 single-line rows fill a page (1100 + 58 x 150 = 9800); the 59th does not fit below
    // them together with the 58th... every row shares one requirement.
    QVector<CardRow> rows;
    for (int i = 0; i < 70; ++i)
        rows << req(QStringLiteral("Wspólne"), "hala", QString::number(i));
    ImageSink sink({660});
    QVector<int> heights;
    QVERIFY(PrintCardTable(sink, QStringLiteral("Karta"), RequirementCardStyle(false), rows, true,
                           &heights));
    QCOMPARE(sink.titles, (QStringList{"Karta", "Karta"}));
    QCOMPARE(heights, QVector<int>(70, 1));
    // The merged cell ends at the page's last row and starts again on the next page.
    QCOMPARE(sink.borders[0][0], (QVector<int>{1100, 1100 + 58 * 150}));
    QCOMPARE(sink.borders[1][0], (QVector<int>{1100, 1100 + 12 * 150}));
    // Headers on both pages.
    QCOMPARE(sink.headerGrey, (QVector<bool>{true, true}));
}

void TestPrintCards::rowTooTallForAPageGoesOnOverPages()
{
    const QVector<CardRow> rows{req("a", "b", "short"), req("a", "b", linesOf(70)),
                                req("a", "b", "after")};
    ImageSink sink({660, 5000});
    QVector<int> heights;
    QVERIFY(PrintCardTable(sink, QStringLiteral("t"), RequirementCardStyle(false), rows, false,
                           &heights));
    QCOMPARE(sink.pageCount(), 3);
    QCOMPARE(heights, (QVector<int>{1, 70, 1}));
    QCOMPARE(sink.headerGrey, (QVector<bool>{true, true, true}));
    // The tall row starts a page and fills it with 58 of its lines, in cells that end with them;
    // its other 12 go on under the headers of the next page, and the row after follows them in
    // the requirement's merged cell, which goes on beside it.
    const int part = 1100 + 58 * 150;
    QCOMPARE(sink.borders[1][0], (QVector<int>{1100, part}));
    QCOMPARE(sink.borders[1][1], (QVector<int>{1100, part}));
    QCOMPARE(sink.lowestInk[1], part);
    QCOMPARE(sink.borders[2][0], (QVector<int>{1100, 1100 + 13 * 150}));
    QCOMPARE(sink.borders[2][1], (QVector<int>{1100, 1100 + 12 * 150, 1100 + 13 * 150}));
}

void TestPrintCards::employerRuns_data()
{
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QVector<int>>("groups");
    QTest::addColumn<QVector<int>>("runBorders");
    // Hazards as the grid stores them: categories 2 3 | 4 5 | 3 1 | 2 3 4.
    QTest::newRow("one cell per hazard, whatever the categories")
        << QStringList{"2", "3", "4", "5", "3", "1", "2", "3", "4"}
        << QVector<int>{0, 0, 1, 1, 2, 2, 3, 3, 3} << QVector<int>{1100, 1400, 1700, 2000, 2450};
    QTest::newRow("falling categories within a hazard")
        << QStringList{"5", "3", "1"} << QVector<int>{7, 7, 7} << QVector<int>{1100, 1550};
    QTest::newRow("only a change of number starts a hazard")
        << QStringList{"1", "2", "3", "4"} << QVector<int>{0, 5, 5, -1}
        << QVector<int>{1100, 1250, 1550, 1700};
    QTest::newRow("categories that are no numbers")
        << QStringList{"Brak", "", "2"} << QVector<int>{0, 0, 1} << QVector<int>{1100, 1400, 1550};
}

void TestPrintCards::employerRuns()
{
    QFETCH(QStringList, categories);
    QFETCH(QVector<int>, groups);
    QFETCH(QVector<int>, runBorders);
    QVector<CardRow> rows;
    for (int i = 0; i < categories.size(); ++i) {
        CardRow row = men(QStringLiteral("Prąd"), QStringLiteral("Porażenie"), QString::number(i),
                          categories[i]);
        row.Group = groups[i];
        rows << row;
    }
    ImageSink sink({9400});
    QVERIFY(PrintCardTable(sink, QStringLiteral("t"), MenaceCardStyle(false), rows, false));
    QCOMPARE(sink.pageCount(), 1);
    QCOMPARE(sink.borders[0][0], runBorders);
}

void TestPrintCards::hazardOverTwoPagesHasACellOnEach()
{
    // 57 one-line rows of one hazard, then a hazard of two rows that fits only in part.
    QVector<CardRow> rows;
    for (int i = 0; i < 57; ++i) {
        CardRow row = men(QStringLiteral("Prąd"), QStringLiteral("Porażenie"), QString::number(i),
                          QStringLiteral("1"));
        rows << row;
    }
    for (int i = 0; i < 2; ++i) {
        CardRow row = men(QStringLiteral("Hałas"), QStringLiteral("Głuchota"),
                          QStringLiteral("v%1").arg(i), QStringLiteral("2"));
        row.Group = 1;
        rows << row;
    }
    ImageSink sink({9400});
    QVERIFY(PrintCardTable(sink, QStringLiteral("t"), MenaceCardStyle(false), rows, false));
    QCOMPARE(sink.pageCount(), 2);
    QCOMPARE(sink.borders[0][0], (QVector<int>{1100, 1100 + 57 * 150, 1100 + 58 * 150}));
    QCOMPARE(sink.borders[1][0], (QVector<int>{1100, 1250}));
}

void TestPrintCards::emptyTablePrintsOneRow()
{
    ImageSink sink({5000});
    QVector<int> heights;
    QVERIFY(PrintCardTable(sink, QStringLiteral("t"), MenaceCardStyle(false), {}, false, &heights));
    QCOMPARE(sink.pageCount(), 1);
    QCOMPARE(heights, QVector<int>{1});
    QCOMPARE(sink.borders[0][0], (QVector<int>{1100, 1250}));
}

QTEST_MAIN(TestPrintCards)
#include "tst_print_cards.moc"
