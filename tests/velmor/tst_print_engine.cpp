/*
 * Checks the print engine's drawing primitives by painting onto in-memory images and reading the
 * pixels back. It covers converting page units to pixels, sizing fonts, wrapping and counting text
 * lines, drawing text with a line limit or centred, and the borders and fills of boxes. The Page
 * helper bundles an image, a painter and a PrintCanvas over them. Its painter is begun in the
 * constructor and must be ended by finish before any pixel is read. A pixel counts as ink only
 * when its grey level is below 128, so the light grey fill is not taken for a border.
 */
#include "PrintEngine.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <limits>

namespace
{

// A white page of the given printable size and resolution.
struct Page {
    // Declared in this order so that image and painter are built before canvas, which takes the
    // painter when it is constructed; begin is called only afterwards, in the constructor body.
    QImage image;
    QPainter painter;
    PrintCanvas canvas;

    // Width and height are the printable size in pixels, and dpi is used for both axes, so 1000
    // page units along x come to width / 10 pixels.
    Page(int width, int height, int dpi)
        : image(width, height, QImage::Format_RGB32), canvas(painter, width, height, dpi, dpi)
    {
        // Filled white before painting, so any darker pixel comes from the code under test.
        image.fill(Qt::white);
        painter.begin(&image);
    }
    QImage finish()
    {
        // Ending the painter before returning makes sure all drawing has reached the image.
        painter.end();
        return image;
    }
};

bool isInk(const QImage &image, int x, int y)
{
    // A threshold of 128 counts black as ink but not the 0xEE grey fill, whose grey level is 238.
    return qGray(image.pixel(x, y)) < 128;
}

// Columns (or rows) along a line through the image that hold ink.
QVector<int> inkColumns(const QImage &image, int y)
{
    QVector<int> out;
    // Scans row y from left to right, so the result comes out in ascending x order.
    for (int x = 0; x < image.width(); ++x)
        if (isInk(image, x, y))
            out.append(x);
    return out;
}

QRect inkBounds(const QImage &image)
{
    // Starts as a null QRect and grows by one-pixel rects, so it stays invalid when the image
    // holds no ink.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

class TestPrintEngine : public QObject
{
    Q_OBJECT
private slots:
    void unitConversion_data();
    void unitConversion();
    void fontCellHeight();
    void countTextLines_data();
    void countTextLines();
    void longWordIsCutWithinTheWidth();
    void lineLimitStepsOverUnprintedLines();
    void centredTextWiderThanCellStartsLeftOfIt();
    void emptyTextDrawsNothing();
    void boxBordersStraddleEdges();
    void boxesSharingAnEdgeDrawItOnTheSamePixels();
    void lowResolutionBordersStillShow();
};

void TestPrintEngine::unitConversion_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("pixels");
    // Each row expects size * units / 10000, truncated, so the full 10000 units map to the whole
    // size.
    QTest::newRow("whole width") << 4960 << 10000 << 4960;
    QTest::newRow("font height 125 of 6800") << 6800 << 125 << 85;
    // 4961 x 3333 = 16535013; divided by 10000 that gives 1653.5, which is truncated to 1653.
    QTest::newRow("truncated") << 4961 << 3333 << 1653;
    QTest::newRow("zero") << 4961 << 0 << 0;
    // 4960 x -25 / 10000 = -12.4, which is truncated toward zero to -12 rather than floored to
    // -13.
    QTest::newRow("negative truncates toward zero") << 4960 << -25 << -12;
    QTest::newRow("beyond the page") << 4960 << 12000 << 5952;
    // 9921 x 300000 = 2976300000 is more than the largest 32-bit int, yet the quotient 297630
    // fits.
    QTest::newRow("32-bit product overflow is still exact") << 9921 << 300000 << 297630;
    // The exact result is twice the largest int, so it has to saturate rather than wrap.
    QTest::newRow("result beyond int is clamped")
        << std::numeric_limits<int>::max() << 20000 << std::numeric_limits<int>::max();
    QTest::newRow("negative result beyond int is clamped")
        << std::numeric_limits<int>::max() << -20000 << std::numeric_limits<int>::min();
}

void TestPrintEngine::unitConversion()
{
    QFETCH(int, size);
    QFETCH(int, units);
    QFETCH(int, pixels);
    QCOMPARE(PageUnitsToPixels(size, units), pixels);
}

void TestPrintEngine::fontCellHeight()
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    // At 600 dpi on a page 6800 pixels high, 125 units are 6800 x 125 / 10000 = 85 pixels, which
    // is the font cell height expected below.
    const PrintCanvas canvas(painter, 4960, 6800, 600, 600);
    // The style is a bit set, so bold and italic combine with |, and each flag is then checked on
    // the font that results.
    for (int style : {int(fsRegular), int(fsBold), fsBold | fsItalic}) {
        const QFont font = PrintFont(canvas, QStringLiteral("ARIAL"), style, 125);
        const int cell = QFontMetrics(font).height();
        // A one-pixel tolerance allows for rounding of the font's pixel size.
        QVERIFY2(qAbs(cell - 85) <= 1, qPrintable(QString::number(cell)));
        QCOMPARE(font.bold(), bool(style & fsBold));
        QCOMPARE(font.italic(), bool(style & fsItalic));
    }
}

void TestPrintEngine::countTextLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("lines");
    // On this 4960-pixel-wide canvas, 4350 units are 2157 pixels, wide enough that no word here
    // needs breaking.
    const int wide = 4350;
    QTest::newRow("short word") << "Tak" << wide << QStringList{"Tak"};
    // An empty text wraps to no lines at all, while CountTextLines still reports one, because of
    // the qMax below.
    QTest::newRow("empty text counts one") << "" << wide << QStringList();
    QTest::newRow("blanks only count one") << "    " << wide << QStringList{""};
    // According to these rows, the empty line between two CR LF pairs and a trailing CR LF add no
    // line, but a leading CR LF does.
    QTest::newRow("word CR LF CR LF word")
        << "Hałas\r\n\r\nPył" << wide << QStringList{"Hałas", "Pył"};
    QTest::newRow("word CR LF") << "Hałas\r\n" << wide << QStringList{"Hałas"};
    QTest::newRow("leading CR LF gives an empty first line")
        << "\r\nHałas" << wide << QStringList{"", "Hałas"};
    QTest::newRow("blanks of a later line vanish")
        << "Hałas\r\n    Pył" << wide << QStringList{"Hałas", "Pył"};
    // At 900 units, which is 446 pixels, every word of the sentence gets its own line, broken only
    // at blanks.
    QTest::newRow("narrow cell breaks at blanks")
        << "Źródło zagrożenia ruchome części maszyn" << 900
        << QStringList{"Źródło", "zagrożenia", "ruchome", "części", "maszyn"};
}

void TestPrintEngine::countTextLines()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    PrintCanvas canvas(painter, 4960, 7016, 600, 600);
    const QString font = QStringLiteral("ARIAL");
    QCOMPARE(WrapPrintText(canvas, width, font, fsRegular, 125, text), lines);
    // CountTextLines must agree with the number of wrapped lines but never report fewer than one.
    QCOMPARE(CountTextLines(canvas, width, font, fsRegular, 125, text), qMax(1, int(lines.size())));
}

void TestPrintEngine::longWordIsCutWithinTheWidth()
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    PrintCanvas canvas(painter, 4960, 7016, 600, 600);
    const QString word = QStringLiteral("Zażółćgęśląjaźńzażółćgęśląjaźń");
    // 1000 units on the 4960-pixel canvas are 496 pixels, narrower than the 30-letter word, so the
    // word has to be cut.
    const int width = 1000;
    const QStringList lines =
        WrapPrintText(canvas, width, QStringLiteral("ARIAL"), fsRegular, 125, word);
    QVERIFY(lines.size() >= 2);
    // Joining the pieces gives back the word, so the cutting neither drops nor repeats any
    // letters.
    QCOMPARE(lines.join(QString()), word);
    const QFontMetrics metrics(PrintFont(canvas, QStringLiteral("ARIAL"), fsRegular, 125));
    const int w = canvas.X(width);
    for (int i = 0; i < lines.size(); ++i) {
        // Each line fits the cell; each cut line would not with the next line's first letter.
        QVERIFY(metrics.horizontalAdvance(lines[i]) <= w);
        // The second check makes the cut greedy: no line could have taken one more letter.
        if (i + 1 < lines.size())
            QVERIFY(metrics.horizontalAdvance(lines[i] + lines[i + 1].at(0)) > w);
    }
}

void TestPrintEngine::lineLimitStepsOverUnprintedLines()
{
    // Five lines of 150 units from y 1000: with a limit of 2 only the first two bands get ink.
    Page page(1000, 1000, 150);
    // On this 1000-pixel page, y 1000 units is pixel 100 and a 1500-unit line is 150 pixels, which
    // matches the bands checked below.
    const QString text = QStringLiteral("I\r\nI\r\nI\r\nI\r\nI");
    PrintTextLines(page.canvas, 100, 1000, 8000, 1500, QStringLiteral("ARIAL"), fsBold, 1200,
                   AlignStart, text, 2, PrintGrey);
    const QImage image = page.finish();
    auto bandHasInk = [&image](int band) {
        // A band is the 150-pixel strip of one line, with the first band starting at pixel 100.
        for (int y = 100 + band * 150; y < 100 + (band + 1) * 150; ++y)
            if (!inkColumns(image, y).isEmpty())
                return true;
        return false;
    };
    QVERIFY(bandHasInk(0));
    QVERIFY(bandHasInk(1));
    // Lines three to five are stepped over: nothing is drawn where they would stand.
    QVERIFY(!bandHasInk(2));
    QVERIFY(!bandHasInk(3));
    QVERIFY(!bandHasInk(4));
}

void TestPrintEngine::centredTextWiderThanCellStartsLeftOfIt()
{
    Page page(1000, 400, 150);
    // The cell spans 4500 to 5500 units, which is pixels 450 to 550, over the full page height;
    // ten bold W at 2000 units overflow it on both sides.
    PrintText(page.canvas, 4500, 0, 1000, 10000, QStringLiteral("ARIAL"), fsBold, 2000, AlignCentre,
              AlignCentre, QStringLiteral("WWWWWWWWWW"), PrintWhite);
    const QRect ink = inkBounds(page.finish());
    QVERIFY(ink.isValid());
    QVERIFY(ink.left() < 450);
    QVERIFY(ink.right() > 550);
    // Centred both ways: the ink's middle lies near the cell's middle.
    QVERIFY(qAbs(ink.center().x() - 500) < 20);
    QVERIFY(qAbs(ink.center().y() - 200) < 40);
}

void TestPrintEngine::emptyTextDrawsNothing()
{
    Page page(200, 200, 150);
    // Neither call may leave even a single pixel of ink for an empty string.
    PrintText(page.canvas, 0, 0, 10000, 10000, QStringLiteral("ARIAL"), fsBold, 1000, AlignStart,
              AlignStart, QString(), PrintWhite);
    PrintTextLines(page.canvas, 0, 0, 10000, 1000, QStringLiteral("ARIAL"), fsBold, 1000,
                   AlignStart, QString(), -1, PrintWhite);
    QVERIFY(!inkBounds(page.finish()).isValid());
}

void TestPrintEngine::boxBordersStraddleEdges()
{
    // 600 dpi: borders of 4 pixels; a cell from x 100 to 300 and y 100 to 200 on a 1000 page.
    Page page(1000, 1000, 600);
    // The box runs from 1000 to 3000 units across and 1000 to 2000 down, which is pixels 100 to
    // 300 and 100 to 200 on this 1000-pixel page; its border thicknesses come from the canvas.
    PrintBox(page.canvas, 1000, 1000, 2000, 1000, PrintBlack, pmBlack, psSolid,
             page.canvas.SideThickness(), page.canvas.TopThickness(), PrintGrey, bsSolid);
    const QImage image = page.finish();
    QCOMPARE(page.canvas.SideThickness(), 4);
    // Inside, the fill; the left border covers pixels on both sides of x 100.
    QCOMPARE(image.pixel(200, 150), qRgb(0xEE, 0xEE, 0xEE));
    // Ink at 98 and at 101 shows that the border straddles the edge at 100 rather than lying
    // wholly on one side of it.
    QVERIFY(isInk(image, 98, 150));
    QVERIFY(isInk(image, 101, 150));
    QVERIFY(isInk(image, 299, 150));
    QVERIFY(isInk(image, 301, 150));
    QVERIFY(isInk(image, 200, 98));
    QVERIFY(isInk(image, 200, 201));
    // Pixels ten away from each edge stay white, which bounds the border to a few pixels.
    QVERIFY(!isInk(image, 90, 150));
    QVERIFY(!isInk(image, 310, 150));
}

void TestPrintEngine::boxesSharingAnEdgeDrawItOnTheSamePixels()
{
    auto draw = [](int x, int width) {
        // A width of 997 pixels makes the conversions truncate: 550 and 2000 convert separately to
        // 54 + 199 = 253, but 2550 converts to 254, so the two edges may land a pixel apart.
        Page page(997, 200, 600);
        PrintBox(page.canvas, x, 1000, width, 5000, PrintBlack, pmBlack, psSolid, 4, 4, PrintWhite,
                 bsSolid);
        return page.finish();
    };
    const QImage left = draw(550, 2000);
    const QImage right = draw(2550, 2000);
    // The first box's right border and the second box's left border cover the same pixels
    // (the two edges convert one pixel apart at most).
    QSet<int> leftBorder;
    // Row 70 lies inside both boxes, which span pixels 20 to 120 down; keeping x above 150 leaves
    // only the first box's right border, near pixel 254.
    for (int x : inkColumns(left, 70))
        if (x > 150)
            leftBorder.insert(x);
    QSet<int> rightBorder;
    // Keeping x below 350 leaves only the second box's left border and drops its right border,
    // near pixel 453.
    for (int x : inkColumns(right, 70))
        if (x < 350)
            rightBorder.insert(x);
    QVERIFY(!leftBorder.isEmpty());
    // At least three of the four columns of the border must be shared.
    QVERIFY(leftBorder.intersect(rightBorder).size() >= 3);
}

void TestPrintEngine::lowResolutionBordersStillShow()
{
    // At 96 dpi the canvas gives a border thickness of 0, yet the box must still show its outline.
    Page page(100, 100, 96);
    QCOMPARE(page.canvas.SideThickness(), 0);
    PrintBox(page.canvas, 2000, 2000, 6000, 6000, PrintBlack, pmBlack, psSolid,
             page.canvas.SideThickness(), page.canvas.TopThickness(), PrintWhite, bsSolid);
    const QImage image = page.finish();
    // Row 50 crosses the box, which spans pixels 20 to 80, so ink on that row is the outline,
    // while the box's centre keeps the white fill.
    QVERIFY(!inkColumns(image, 50).isEmpty());
    QVERIFY(!isInk(image, 50, 50));
}

QTEST_MAIN(TestPrintEngine)
#include "tst_print_engine.moc"
