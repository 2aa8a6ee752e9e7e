#include "JpegDecoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QtTest>

namespace
{

QImage testPicture()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, 32, 24, QColor(200, 30, 30));
    p.fillRect(32, 24, 32, 24, QColor(30, 30, 200));
    return image;
}

QByteArray encode(const QImage &image, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setQuality(95);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// The data with the frame header stating another size.
QByteArray withStatedSize(QByteArray jpeg, int width, int height)
{
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        return QByteArray();
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 24 && qAbs(qGreen(a) - qGreen(b)) < 24 &&
           qAbs(qBlue(a) - qBlue(b)) < 24;
}

} // namespace

class TestJpeg : public QObject
{
    Q_OBJECT
private slots:
    void decodesColourGreyAndProgressive_data()
    {
        QTest::addColumn<QImage>("source");
        QTest::addColumn<bool>("progressive");
        QTest::newRow("colour") << testPicture() << false;
        QTest::newRow("progressive") << testPicture() << true;
        QTest::newRow("grey") << testPicture().convertToFormat(QImage::Format_Grayscale8) << false;
    }
    void decodesColourGreyAndProgressive()
    {
        QFETCH(QImage, source);
        QFETCH(bool, progressive);
        const QByteArray data = encode(source, progressive);
        QVERIFY(Jpeg::looksLikeJpeg(data));
        QSize size;
        QVERIFY(Jpeg::readSize(data, &size));
        QCOMPARE(size, source.size());
        QString error;
        const QImage image = Jpeg::decode(data, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        QCOMPARE(image.size(), source.size());
        for (const QPoint p : {QPoint(5, 5), QPoint(50, 40), QPoint(50, 5)})
            QVERIFY2(near(image.pixel(p), source.pixel(p)),
                     qPrintable(QString::number(image.pixel(p), 16)));
    }

    void badPicturesFailWithoutHarm_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray good = encode(testPicture());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a jpeg") << QByteArray("GIF89a and more");
        QTest::newRow("marker only") << QByteArray("\xFF\xD8\xFF", 3);
        QTest::newRow("header cut") << good.left(40);
        QTest::newRow("noise after the marker")
            << QByteArray("\xFF\xD8\xFF", 3) + QByteArray(5000, '\x5A');
        QTest::newRow("zero size") << withStatedSize(good, 0, 0);
        QTest::newRow("too wide") << withStatedSize(good, 10001, 10);
        QTest::newRow("too many pixels") << withStatedSize(good, 10000, 10001);
        QTest::newRow("huge") << withStatedSize(good, 65000, 65000);
    }
    void badPicturesFailWithoutHarm()
    {
        QFETCH(QByteArray, data);
        QString error;
        const QImage image = Jpeg::decode(data, &error);
        QVERIFY(image.isNull());
        QVERIFY(!error.isEmpty());
    }

    void oversizeIsRefusedFromTheHeader()
    {
        const QByteArray huge = withStatedSize(encode(testPicture()), 60000, 50000);
        QSize size;
        QVERIFY(Jpeg::readSize(huge, &size));
        QCOMPARE(size, QSize(60000, 50000));
        QString error;
        QVERIFY(Jpeg::decode(huge, &error).isNull());
        QVERIFY(error.contains(QStringLiteral("too large")));
    }

    void sizeIsHeldAgainstTheCallersBudget()
    {
        const QByteArray data = encode(testPicture()); // 64 x 48
        QString error;
        bool tooLarge = false;
        QVERIFY(Jpeg::decode(data, &error, 64 * 48 - 1, &tooLarge).isNull());
        QVERIFY(tooLarge);
        QVERIFY(!Jpeg::decode(data, &error, 64 * 48, &tooLarge).isNull());
        QVERIFY(!tooLarge);
        QVERIFY(Jpeg::decode(QByteArray("\xFF\xD8\xFF", 3), &error, 10, &tooLarge).isNull());
        QVERIFY(!tooLarge);
    }

    void scanCountIsLimited_data()
    {
        QTest::addColumn<int>("scans");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("as written") << 0 << true;
        QTest::newRow("at the limit") << Jpeg::MaxScans << true;
        QTest::newRow("one more") << Jpeg::MaxScans + 1 << false;
        QTest::newRow("990 scans") << 990 << false;
    }
    void scanCountIsLimited()
    {
        QFETCH(int, scans);
        QFETCH(bool, decoded);
        // The last scan repeated: libjpeg takes each repetition as one more pass.
        QByteArray jpeg = encode(testPicture(), true);
        const qsizetype last = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
        const qsizetype end = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
        const QByteArray scan = jpeg.mid(last, end - last);
        QByteArray data = jpeg.left(end);
        for (qsizetype n = jpeg.count(QByteArray("\xFF\xDA", 2)); n < scans; ++n)
            data += scan;
        data += QByteArray("\xFF\xD9", 2);
        QString error;
        QCOMPARE(!Jpeg::decode(data, &error).isNull(), decoded);
        if (!decoded)
            QCOMPARE(error, QStringLiteral("too many scans"));
    }

    void damagedDataGivesWhatCouldBeDecoded()
    {
        // Enough detail that the pixel data outweighs the header.
        QImage source(200, 150, QImage::Format_RGB32);
        quint32 seed = 1;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                seed = seed * 1103515245u + 12345u;
                source.setPixel(
                    x, y, y < 20 ? qRgb(200, 30, 30) : qRgb(seed >> 24, seed >> 16, seed >> 8));
            }
        const QByteArray good = encode(source);
        const QImage half = Jpeg::decode(good.left(good.size() / 2));
        QCOMPARE(half.size(), source.size());
        QVERIFY(near(half.pixel(5, 5), qRgb(200, 30, 30)));

        QByteArray scrambled = good;
        for (qsizetype i = good.size() / 2; i < good.size() - 2; i += 3)
            scrambled[i] = char(~scrambled[i]);
        const QImage image = Jpeg::decode(scrambled); // either a picture or nothing, never a crash
        QVERIFY(image.isNull() || image.size() == source.size());
    }
};

QTEST_MAIN(TestJpeg)
#include "tst_jpeg.moc"
