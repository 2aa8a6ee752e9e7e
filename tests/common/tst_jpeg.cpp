/*
 * Exercises the Jpeg module on pictures that Qt's own JPEG writer produces. It covers plain,
 * progressive and grey decoding; refusal of damaged or oversized data; the caller's pixel budget;
 * the scan limit; reading the Exif orientation tag and turning a picture upright by it;
 * re-encoding; reduced-size decoding; and partial decoding of cut data. Helpers in the anonymous
 * namespace build the inputs: a two-coloured picture, its JPEG bytes, copies with a rewritten
 * frame size, and Exif segments written byte by byte in either order. Pixels are compared with a
 * tolerance because JPEG is lossy.
 */
#include "JpegDecoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QtTest>

namespace
{

QImage testPicture()
{
    // 64 x 48 white with a red top-left quarter and a blue bottom-right quarter, so the sample
    // points (5,5), (50,40) and (50,5) fall on red, blue and white.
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
    // Quality 95 keeps the colours close enough for near(). Progressive output is written in
    // several scans, which scanCountIsLimited depends on.
    writer.setQuality(95);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// The data with the frame header stating another size.
QByteArray withStatedSize(QByteArray jpeg, int width, int height)
{
    // Looks for the baseline frame marker only, so this serves baseline data; empty data comes
    // back when no such marker is found.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        return QByteArray();
    // A frame header has the marker, a two-byte length and a one-byte precision, so height sits at
    // offsets 5 and 6 and width at 7 and 8, both big-endian; a width of 10001 writes 0x27 then
    // 0x11.
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

// An Exif segment whose first directory holds the given entries (tag, type, count, value), in
// the given byte order.
struct ExifEntry {
    quint16 tag, type;
    quint32 count, value;
};

QByteArray exifSegment(const QList<ExifEntry> &entries, bool bigEndian)
{
    QByteArray tiff;
    // Writes in the byte order the segment declares. put32 takes the four bytes from the top for
    // Motorola order and from the bottom for Intel order.
    const auto put16 = [&](quint16 v) {
        tiff += bigEndian ? char(v >> 8) : char(v & 0xFF);
        tiff += bigEndian ? char(v & 0xFF) : char(v >> 8);
    };
    const auto put32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            tiff += char(v >> (bigEndian ? 24 - 8 * i : 8 * i));
    };
    // TIFF header: the order mark, the number 42, then the first directory's offset, 8, which is
    // just past this eight-byte header.
    tiff += bigEndian ? "MM" : "II";
    put16(42);
    put32(8);
    // The directory holds an entry count, twelve bytes per entry, and then a zero offset meaning
    // no further directory.
    put16(quint16(entries.size()));
    for (const ExifEntry &e : entries) {
        put16(e.tag);
        put16(e.type);
        put32(e.count);
        if (e.type == 3) { // a SHORT stands in the first two bytes of the value field
            put16(quint16(e.value));
            put16(0);
        } else {
            put32(e.value);
        }
    }
    put32(0);
    // The length counts itself and the content but not the marker. With one entry the TIFF part is
    // 8 + 2 + 12 + 4 = 26 bytes, the content 32, and the length 34.
    const QByteArray content = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(content.size()) + 2;
    return QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + content;
}

// The picture with the segment put in as a phone puts it: right after the start of the image.
QByteArray withSegment(const QByteArray &jpeg, const QByteArray &segment)
{
    // left(2) is the start-of-image marker, so the segment's length stands at bytes 4 and 5 and
    // its TIFF part starts at byte 12 (marker 2, length 2, Exif header 6). The offsets poked in
    // orientationTagIsRead_data count from this layout.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray withOrientation(const QByteArray &jpeg, int orientation, bool bigEndian = false)
{
    // Tag 0x0112 is the Exif orientation, written as type 3, a SHORT, with a count of one.
    return withSegment(jpeg, exifSegment({{0x0112, 3, 1, quint32(orientation)}}, bigEndian));
}

bool near(QRgb a, QRgb b)
{
    // Each channel may be off by up to 23 levels, which absorbs the JPEG loss at the qualities
    // used here.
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
        // The header alone must give the size, before any decoding.
        QVERIFY(Jpeg::readSize(data, &size));
        QCOMPARE(size, source.size());
        QString error;
        const QImage image = Jpeg::decode(data, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        QCOMPARE(image.size(), source.size());
        // One point each in the red, blue and white areas. The failure message prints the decoded
        // pixel in hex.
        for (const QPoint p : {QPoint(5, 5), QPoint(50, 40), QPoint(50, 5)})
            QVERIFY2(near(image.pixel(p), source.pixel(p)),
                     qPrintable(QString::number(image.pixel(p), 16)));
    }

    void badPicturesFailWithoutHarm_data()
    {
        QTest::addColumn<QByteArray>("data");
        // Damaged rows are made from a good picture by cutting it or by rewriting its stated size.
        const QByteArray good = encode(testPicture());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a jpeg") << QByteArray("GIF89a and more");
        // A start-of-image marker and the first byte of the next marker, nothing more.
        QTest::newRow("marker only") << QByteArray("\xFF\xD8\xFF", 3);
        // Forty bytes stop inside the headers, before any frame data.
        QTest::newRow("header cut") << good.left(40);
        QTest::newRow("noise after the marker")
            << QByteArray("\xFF\xD8\xFF", 3) + QByteArray(5000, '\x5A');
        // The frame keeps the small picture's data while stating these sizes, so each row must be
        // refused on the stated size alone.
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
        // Every row must give a null image and a non-empty message, never a partial picture.
        QVERIFY(image.isNull());
        QVERIFY(!error.isEmpty());
    }

    void oversizeIsRefusedFromTheHeader()
    {
        // readSize reports the stated size without judging it, while decode refuses it and says
        // why.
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
        // A budget one pixel short of 64 x 48 = 3072 refuses the picture and sets tooLarge; a
        // budget of exactly 3072 decodes it and clears the flag.
        QVERIFY(Jpeg::decode(data, &error, 64 * 48 - 1, &tooLarge).isNull());
        QVERIFY(tooLarge);
        QVERIFY(!Jpeg::decode(data, &error, 64 * 48, &tooLarge).isNull());
        QVERIFY(!tooLarge);
        // Data that fails for another reason leaves tooLarge false, so a caller can tell a size
        // refusal from damage.
        QVERIFY(Jpeg::decode(QByteArray("\xFF\xD8\xFF", 3), &error, 10, &tooLarge).isNull());
        QVERIFY(!tooLarge);
    }

    void scanCountIsLimited_data()
    {
        QTest::addColumn<int>("scans");
        QTest::addColumn<bool>("decoded");
        // Zero leaves the progressive output as written, because the loop below starts from the
        // stream's own scan count.
        QTest::newRow("as written") << 0 << true;
        QTest::newRow("at the limit") << Jpeg::MaxScans << true;
        QTest::newRow("one more") << Jpeg::MaxScans + 1 << false;
        // A count far above the limit is refused the same way.
        QTest::newRow("990 scans") << 990 << false;
    }
    void scanCountIsLimited()
    {
        QFETCH(int, scans);
        QFETCH(bool, decoded);
        // The last scan repeated: libjpeg takes each repetition as one more pass.
        QByteArray jpeg = encode(testPicture(), true);
        // The last scan runs from the final start-of-scan marker to the end-of-image marker.
        // Everything before the end is kept, and copies of that scan are appended until the marker
        // count reaches scans.
        const qsizetype last = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
        const qsizetype end = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
        const QByteArray scan = jpeg.mid(last, end - last);
        QByteArray data = jpeg.left(end);
        for (qsizetype n = jpeg.count(QByteArray("\xFF\xDA", 2)); n < scans; ++n)
            data += scan;
        // The end-of-image marker goes back on after the copies.
        data += QByteArray("\xFF\xD9", 2);
        QString error;
        QCOMPARE(!Jpeg::decode(data, &error).isNull(), decoded);
        // A refused stream must name the scan limit as its reason.
        if (!decoded)
            QCOMPARE(error, QStringLiteral("too many scans"));
    }

    // The orientation tag as phones and cameras write it, in either byte order and among other
    // tags; a tag that is damaged or out of range counts as none.
    void orientationTagIsRead_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("orientation");
        const QByteArray jpeg = encode(testPicture());
        const auto tag = [&](const QList<ExifEntry> &entries, bool bigEndian) {
            return withSegment(jpeg, exifSegment(entries, bigEndian));
        };
        // Without any Exif segment the orientation is 1, the value for a picture stored upright.
        QTest::newRow("none") << jpeg << 1;
        for (int o = 1; o <= 8; ++o) {
            QTest::addRow("%d, Intel order", o) << withOrientation(jpeg, o) << o;
            QTest::addRow("%d, Motorola order", o) << withOrientation(jpeg, o, true) << o;
        }
        // Big-endian, with the orientation as the third entry after two ASCII tags (type 2); the
        // first tag's four-byte value stands inline in the entry.
        QTest::newRow("after other tags")
            << tag({{0x010F, 2, 4, 0x6F6E6F53}, {0x0110, 2, 4, 0}, {0x0112, 3, 1, 6}}, true) << 6;
        // Written by Qt after its own JFIF segment, as some programs place it.
        const qsizetype afterApp0 = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
        // Qt's output starts with the start-of-image marker and then its JFIF segment. That
        // segment's length, at bytes 4 and 5, counts from byte 4, so 4 plus that length is the
        // first byte after it.
        QTest::newRow("after a JFIF segment")
            << jpeg.left(afterApp0) + exifSegment({{0x0112, 3, 1, 8}}, false) + jpeg.mid(afterApp0)
            << 8;
        // 0 and 9 lie outside the eight defined values and read as 1.
        QTest::newRow("zero") << withOrientation(jpeg, 0) << 1;
        QTest::newRow("nine") << withOrientation(jpeg, 9) << 1;
        // Type 4 is a LONG; only a SHORT is taken as the orientation.
        QTest::newRow("a LONG instead of a SHORT") << tag({{0x0112, 4, 1, 6}}, false) << 1;
        // A count of zero holds no value.
        QTest::newRow("no count") << tag({{0x0112, 3, 0, 6}}, false) << 1;
        QByteArray badOrder = withOrientation(jpeg, 6);
        badOrder[12] = 'X'; // where the segment's "II" stands
        QTest::newRow("unknown byte order") << badOrder << 1;
        // In Intel order the directory offset fills bytes 16 to 19, so byte 19 is its top byte,
        // and 0x7F puts the offset about two billion bytes away.
        QByteArray farDirectory = withOrientation(jpeg, 6);
        farDirectory[19] = char(0x7F); // the directory's offset, far past the segment
        QTest::newRow("directory past the segment") << farDirectory << 1;
        // Big-endian, so the count at bytes 20 and 21 reads 0xFFF0 after the change.
        QByteArray manyEntries = tag({{0x010F, 2, 4, 0x6F6E6F53}}, true);
        manyEntries[20] = char(0xFF); // 65 000 entries claimed, one there
        manyEntries[21] = char(0xF0);
        QTest::newRow("more entries than the segment holds") << manyEntries << 1;
        // Byte 4 is the top byte of the segment's length, so the length becomes at least 0x7F00,
        // past the end of this small file.
        QByteArray longSegment = withOrientation(jpeg, 6);
        longSegment[4] = char(0x7F); // a length past the end of the data
        QTest::newRow("segment longer than the data") << longSegment << 1;
        // Twenty bytes end inside the TIFF header, before the directory.
        QTest::newRow("cut inside the segment") << withOrientation(jpeg, 6).left(20) << 1;
        // An Exif segment just before the end-of-image marker lies after the scan data, and it
        // must not be found there.
        QTest::newRow("segment after the image data")
            << jpeg.left(jpeg.size() - 2) + exifSegment({{0x0112, 3, 1, 6}}, false) + jpeg.right(2)
            << 1;
        // Exif bytes with no JPEG start-of-image marker in front.
        QTest::newRow("not a picture") << QByteArray("Exif\0\0MM\0*") << 1;
        QTest::newRow("empty") << QByteArray() << 1;
    }
    void orientationTagIsRead()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, orientation);
        QCOMPARE(Jpeg::exifOrientation(data), orientation);
    }

    // Where the first row's two ends of the picture as stored show once it stands upright: the
    // orientation tells which side the stored first row and first column are seen on.
    void uprightTurnsAsTheTagSays_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QPoint>("firstPixel"); // of the first row, as a corner: 0 or 1 each way
        QTest::addColumn<QPoint>("lastPixel");
        QTest::newRow("1 as stored") << 1 << QPoint(0, 0) << QPoint(1, 0);
        QTest::newRow("2 mirrored") << 2 << QPoint(1, 0) << QPoint(0, 0);
        QTest::newRow("3 half round") << 3 << QPoint(1, 1) << QPoint(0, 1);
        QTest::newRow("4 upside down") << 4 << QPoint(0, 1) << QPoint(1, 1);
        QTest::newRow("5 first row on the left, first column at the top")
            << 5 << QPoint(0, 0) << QPoint(0, 1);
        QTest::newRow("6 first row on the right, first column at the top")
            << 6 << QPoint(1, 0) << QPoint(1, 1);
        QTest::newRow("7 first row on the right, first column at the bottom")
            << 7 << QPoint(1, 1) << QPoint(1, 0);
        QTest::newRow("8 first row on the left, first column at the bottom")
            << 8 << QPoint(0, 1) << QPoint(0, 0);
    }
    void uprightTurnsAsTheTagSays()
    {
        QFETCH(int, orientation);
        QFETCH(QPoint, firstPixel);
        QFETCH(QPoint, lastPixel);
        // 5 x 3 white with red at the left end of the first row and green at its right end. Each
        // data row gives the corners where these two pixels must land.
        QImage stored(5, 3, QImage::Format_RGB888);
        stored.fill(Qt::white);
        stored.setPixel(0, 0, qRgb(255, 0, 0));
        stored.setPixel(4, 0, qRgb(0, 255, 0));
        const QImage shown = Jpeg::upright(stored, orientation);
        // Orientations 5 to 8 swap the axes, so 5 x 3 becomes 3 x 5.
        QCOMPARE(shown.size(), orientation >= 5 ? QSize(3, 5) : QSize(5, 3));
        const auto at = [&](QPoint corner) {
            // A corner coordinate of 0 or 1 is scaled to the first or last pixel on that axis of
            // the shown picture.
            return shown.pixel(corner.x() * (shown.width() - 1), corner.y() * (shown.height() - 1));
        };
        QCOMPARE(at(firstPixel), qRgb(255, 0, 0));
        QCOMPARE(at(lastPixel), qRgb(0, 255, 0));
        int white = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                white += shown.pixel(x, y) == qRgb(255, 255, 255);
        // 15 pixels less the red and green ones leave 13 white, so the turn added, lost or blended
        // nothing.
        QCOMPARE(white, 13);
    }

    // A picture encoded anew reads back as itself, without the tag of the one it came from.
    void encodedPictureReadsBack_data()
    {
        QTest::addColumn<QImage>("source");
        QTest::newRow("colour") << testPicture();
        QTest::newRow("grey") << testPicture().convertToFormat(QImage::Format_Grayscale8);
        QImage alpha = testPicture().convertToFormat(QImage::Format_ARGB32);
        QTest::newRow("with an alpha channel") << alpha;
    }
    void encodedPictureReadsBack()
    {
        QFETCH(QImage, source);
        // Jpeg::encode at quality 90, not the helper above.
        const QByteArray data = Jpeg::encode(source, 90);
        QVERIFY(Jpeg::looksLikeJpeg(data));
        // The new data carries no orientation tag, so it reads as upright.
        QCOMPARE(Jpeg::exifOrientation(data), 1);
        const QImage image = Jpeg::decode(data);
        QCOMPARE(image.size(), source.size());
        for (const QPoint p : {QPoint(5, 5), QPoint(50, 40), QPoint(50, 5)})
            QVERIFY2(near(image.pixel(p), source.pixel(p)),
                     qPrintable(QString::number(image.pixel(p), 16)));
        // A null image encodes to no bytes.
        QVERIFY(Jpeg::encode(QImage(), 90).isEmpty());
    }

    // Halved, quartered or eighthed while decoding, as long as it keeps the size asked for.
    void reducedDecodingKeepsTheSizeAskedFor_data()
    {
        QTest::addColumn<QSize>("atLeast");
        QTest::addColumn<QSize>("decoded");
        // The 400 x 300 picture is decoded at an eighth (50 x 38, with 37.5 rounded up) when that
        // still covers the asked size on both axes. (51, 1) is wider than an eighth, so a quarter,
        // 100 x 75, is the smallest that covers it.
        QTest::newRow("an eighth") << QSize(50, 1) << QSize(50, 38);
        QTest::newRow("a quarter") << QSize(51, 1) << QSize(100, 75);
        QTest::newRow("a quarter for the height") << QSize(1, 75) << QSize(100, 75);
        // 101 x 76 is above the quarter on both axes, so the half, 200 x 150, is used.
        QTest::newRow("a half") << QSize(101, 76) << QSize(200, 150);
        QTest::newRow("whole") << QSize(201, 10) << QSize(400, 300);
        // Asking for more than the picture holds gives the whole picture, never an enlargement.
        QTest::newRow("larger than it is") << QSize(4000, 3000) << QSize(400, 300);
    }
    void reducedDecodingKeepsTheSizeAskedFor()
    {
        QFETCH(QSize, atLeast);
        QFETCH(QSize, decoded);
        const QByteArray data = encode(testPicture().scaled(400, 300));
        const QImage image = Jpeg::decodeReduced(data, atLeast);
        QCOMPARE(image.size(), decoded);
        // Maps a point of the 400 x 300 original onto the reduced image's coordinates.
        const auto scaled = [&](int x, int y) {
            return image.pixel(x * image.width() / 400, y * image.height() / 300);
        };
        QVERIFY(near(scaled(50, 50), qRgb(200, 30, 30)));
        QVERIFY(near(scaled(350, 250), qRgb(30, 30, 200)));
        QVERIFY(near(scaled(350, 50), qRgb(255, 255, 255)));
        // A stated size of 60000 x 50000 is refused even when only 10 x 10 is wanted.
        QVERIFY(Jpeg::decodeReduced(withStatedSize(data, 60000, 50000), QSize(10, 10)).isNull());
    }

    void damagedDataGivesWhatCouldBeDecoded()
    {
        // Enough detail that the pixel data outweighs the header.
        QImage source(200, 150, QImage::Format_RGB32);
        // A fixed linear congruential generator makes the noise the same on every run. The top 20
        // rows are solid red, so it is known what the first half of the data holds.
        quint32 seed = 1;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                seed = seed * 1103515245u + 12345u;
                source.setPixel(
                    x, y, y < 20 ? qRgb(200, 30, 30) : qRgb(seed >> 24, seed >> 16, seed >> 8));
            }
        const QByteArray good = encode(source);
        // Cut in half, the data still decodes to the full size, with the rows it reached intact.
        const QImage half = Jpeg::decode(good.left(good.size() / 2));
        QCOMPARE(half.size(), source.size());
        QVERIFY(near(half.pixel(5, 5), qRgb(200, 30, 30)));

        QByteArray scrambled = good;
        // Every third byte from the middle on is inverted, stopping two bytes short so that the
        // end-of-image marker stays.
        for (qsizetype i = good.size() / 2; i < good.size() - 2; i += 3)
            scrambled[i] = char(~scrambled[i]);
        const QImage image = Jpeg::decode(scrambled); // either a picture or nothing, never a crash
        QVERIFY(image.isNull() || image.size() == source.size());
    }
};

QTEST_MAIN(TestJpeg)
#include "tst_jpeg.moc"
