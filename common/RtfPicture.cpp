/*
 * Decodes the pictures that rich text carries (JPEG, PNG, device-independent bitmaps, and the
 * first bitmap found in a Windows or enhanced metafile) into images, checking each picture's size
 * against pixel limits before its pixels are allocated. Metafile and bitmap readers feed
 * decodeDib, which wraps a bare bitmap in a file header so Qt's BMP reader can read it. Pictures
 * go into a QTextDocument as image resources under generated names, with a JPEG's own bytes kept
 * under a second name derived from the first, so that they can be fetched back by name. A handler
 * that showPictures registers on the layout sizes each picture from its resource, narrows it to
 * the table cell it stands in, and draws from a cache of copies reduced to what the device shows.
 */
#include "RtfPicture.h"

#include "JpegDecoder.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCache>
#include <QGuiApplication>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QUrl>
#include <QVariant>
#include <QtMath>

#include <atomic>
#include <cmath>
#include <memory>

namespace
{

// Little-endian 16-bit value at the given offset; the caller must make sure both bytes lie inside
// the data.
quint16 le16(const QByteArray &d, qsizetype at)
{
    return quint16(uchar(d[at]) | uchar(d[at + 1]) << 8);
}

// Little-endian 32-bit value; the caller must make sure all four bytes lie inside the data.
quint32 le32(const QByteArray &d, qsizetype at)
{
    return quint32(uchar(d[at])) | quint32(uchar(d[at + 1])) << 8 |
           quint32(uchar(d[at + 2])) << 16 | quint32(uchar(d[at + 3])) << 24;
}

void appendLe32(QByteArray &d, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        d.append(char((v >> (8 * i)) & 0xFF));
}

// Stores the reason when the caller asked for one and returns false, so a check can end with a
// single return.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Rejects empty sides and pictures whose sides or area exceed the fixed maximums or the caller's
// tighter pixel budget. For example, 2000 x 1500 is 3,000,000 pixels and passes only if both
// MaxPixels and maxPixels are at least that. tooLarge is set only on the size failure, not on the
// empty one.
bool sizeAllowed(qint64 width, qint64 height, qint64 maxPixels, QString *error, bool *tooLarge)
{
    if (width <= 0 || height <= 0)
        return fail(error, QStringLiteral("empty picture: %1 x %2").arg(width).arg(height));
    if (width > RtfPicture::MaxSide || height > RtfPicture::MaxSide ||
        width * height > qMin(maxPixels, RtfPicture::MaxPixels)) {
        if (tooLarge)
            *tooLarge = true;
        return fail(error, QStringLiteral("picture too large: %1 x %2").arg(width).arg(height));
    }
    return true;
}

// A damaged bitmap may use colour indices its palette does not have; they are made black, so
// that the picture shows and saves the same every time.
void completePalette(QImage &image)
{
    // Only palette images with at most eight bits a pixel have indices that can fall outside the
    // table.
    if (image.colorCount() == 0 || image.depth() > 8)
        return;
    // For example, a 4-bit picture with a 10-colour palette gets 6 black entries, making 16.
    const int entries = 1 << image.depth();
    if (image.colorCount() >= entries)
        return;
    QList<QRgb> table = image.colorTable();
    while (table.size() < entries)
        table.append(qRgb(0, 0, 0));
    image.setColorTable(table);
}

// Reads with one of Qt's own image readers, the size checked from the header first.
QImage readWithQt(const QByteArray &data, const char *format, QString *error,
                  qint64 maxPixels = RtfPicture::MaxPixels, bool *tooLarge = nullptr)
{
    // The size comes from the header alone, so an oversized picture is refused before any pixel
    // memory is taken.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!size.isValid()) {
        fail(error, reader.errorString());
        return QImage();
    }
    if (!sizeAllowed(size.width(), size.height(), maxPixels, error, tooLarge))
        return QImage();
    // Qt's decoders leave what damaged data does not reach as whatever the memory held, which a
    // save would write out and no two reads would agree on: they decode into a cleared picture.
    QImage image;
    // QImageReader::read fills the given image in place when its size and format match, so it
    // starts from all zero pixels; when the reader cannot name a format, it allocates its own.
    if (reader.imageFormat() != QImage::Format_Invalid) {
        image = QImage(size, reader.imageFormat());
        image.fill(0);
    }
    if (!reader.read(&image)) {
        fail(error, reader.errorString());
        return QImage();
    }
    // Done after reading, since the palette is only known once the image has been decoded.
    completePalette(image);
    return image;
}

// The device-independent bitmap at the given place inside a metafile record; null when none.
QImage dibInRecord(const QByteArray &file, qsizetype offset, qsizetype end, qint64 maxPixels,
                   bool *tooLarge)
{
    // Any failure, including a bad offset, gives a null image with no reason, so the metafile
    // readers just move on to the next record.
    if (offset < 0 || offset >= end || end > file.size())
        return QImage();
    return RtfPicture::decodeDib(file.mid(offset, end - offset), nullptr, maxPixels, tooLarge);
}

// The second resource name, under which a JPEG's original bytes are kept beside its decoded
// pixels.
QUrl jpegUrl(const QString &name)
{
    return QUrl(name + QStringLiteral("/jpeg"));
}

// How much the document's layout scales the sheet's lengths for its device.
qreal deviceScale(const QTextDocument *document)
{
    // Example: a layout painting on a 1200 dpi printer while the screen reports 96 gives 12.5;
    // without a paint device nothing is scaled.
    const QPaintDevice *device = document->documentLayout()->paintDevice();
    return device ? device->logicalDpiY() / RtfPicture::layoutDpi() : 1;
}

qreal lengthProperty(const QTextFormat &format, int property, qreal fallback)
{
    return format.hasProperty(property) ? format.doubleProperty(property) : fallback;
}

// The width of a cell's border on one side as the table lays it out: where borders collapse,
// half of the wider of the two that meet there.
qreal cellBorder(const QTextTable *table, const QTextTableCell &cell, bool left)
{
    const int property =
        left ? QTextFormat::TableCellLeftBorder : QTextFormat::TableCellRightBorder;
    // A border that the format does not set counts as zero width.
    qreal width = lengthProperty(cell.format(), property, 0);
    if (!table->format().borderCollapse())
        return width;
    // The neighbour is the cell just before this one, or just after its last spanned column; at
    // the table's edges there is none and only this cell's own border counts.
    const int beside = left ? cell.column() - 1 : cell.column() + cell.columnSpan();
    if (beside >= 0 && beside < table->columns()) {
        const QTextTableCell other = table->cellAt(cell.row(), beside);
        const int facing =
            left ? QTextFormat::TableCellRightBorder : QTextFormat::TableCellLeftBorder;
        // With collapsed borders of 2 here and 4 beside it, the shared line is 4 wide and this
        // cell gives up half of it, 2.
        width = qMax(width, lengthProperty(other.format(), facing, 0));
    }
    return width / 2;
}

// A picture's own size in pixels, as the document holds it; empty when it holds none.
QSizeF resourceSize(const QVariant &resource)
{
    // Device-independent size, so a picture with a device pixel ratio is not counted as larger
    // than it shows.
    if (resource.userType() == QMetaType::QImage)
        return resource.value<QImage>().deviceIndependentSize();
    if (resource.userType() == QMetaType::QPixmap)
        return resource.value<QPixmap>().deviceIndependentSize();
    return QSizeF();
}

// A picture as it is drawn at one size, for a screen or for a printer.
struct DrawnKey {
    // The image's cache key, so two copies of the same pixels share cached drawings.
    qint64 Picture;
    QSize Size;
    bool Screen;
    bool operator==(const DrawnKey &other) const
    {
        return Picture == other.Picture && Size == other.Size && Screen == other.Screen;
    }
};

// Found by QCache through argument-dependent lookup; all three fields take part, as in operator==.
size_t qHash(const DrawnKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.Picture, key.Size.width(), key.Size.height(), key.Screen);
}

// Qt's own picture handler makes a new screen copy of a picture every time it is drawn and
// every time its size is asked for on a printer's layout: for a photo of millions of pixels,
// seconds at every page. This one reads the size from the picture as it is, and draws a copy
// made once for each size it is drawn at, reduced to what the device shows of it.
class PictureHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    PictureHandler(QTextObjectInterface *fallback, QObject *parent)
        : QObject(parent), fallback(fallback)
    {
        // The cache's cost is counted in kilobytes, as drawnCopy reports it.
        drawn.setMaxCost(MaxDrawnKilobytes);
    }

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override
    {
        const QTextImageFormat picture = format.toImageFormat();
        const QSizeF own = resourceSize(resourceOf(document, picture));
        // A format with no picture resource behind it is left to the handler this one replaced.
        if (own.isEmpty())
            return fallback ? fallback->intrinsicSize(document, position, format) : QSizeF();
        // As Qt sizes it: the format's sides in whole pixels, a missing one in proportion.
        const bool hasWidth = picture.hasProperty(QTextFormat::ImageWidth);
        const bool hasHeight = picture.hasProperty(QTextFormat::ImageHeight);
        QSizeF size(qRound(picture.width()), qRound(picture.height()));
        // Example: an 800 x 600 picture with only a width of 200 set gets a height of 150.
        if (!hasWidth && !hasHeight)
            size = own;
        else if (!hasWidth)
            size.setWidth(qRound(size.height() * own.width() / own.height()));
        else if (!hasHeight)
            size.setHeight(qRound(size.width() * own.height() / own.width()));
        size *= deviceScale(document);
        // Narrowed to the room only inside a table cell with fixed column widths; widthInCell
        // gives -1 elsewhere. A room of 100 turns 200 x 150 into 100 x 75.
        const qreal room = RtfPicture::widthInCell(document, position);
        if (room > 0 && size.width() > room && size.width() > 0)
            size = QSizeF(room, size.height() * room / size.width());
        return size;
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override
    {
        const QVariant resource = resourceOf(document, format.toImageFormat());
        // Pixmaps are already in a device form and are drawn as they are, without the cache.
        if (resource.userType() == QMetaType::QPixmap) {
            const QPixmap pixmap = resource.value<QPixmap>();
            painter->drawPixmap(rect, pixmap, pixmap.rect());
            return;
        }
        const QImage image =
            resource.userType() == QMetaType::QImage ? resource.value<QImage>() : QImage();
        if (image.isNull()) {
            if (fallback)
                fallback->drawObject(painter, rect, document, position, format);
            return;
        }
        painter->drawImage(rect, drawnCopy(painter, rect, image));
    }

private:
    // Copies kept for drawing, in kilobytes.
    static constexpr int MaxDrawnKilobytes = 256 * 1024;

    static QVariant resourceOf(QTextDocument *document, const QTextImageFormat &format)
    {
        return document->resource(QTextDocument::ImageResource, QUrl(format.name()));
    }

    // The copy drawn: no more pixels than the device shows of the rectangle (at most PrintDpi
    // an inch), in the format a screen draws without converting it again.
    QImage drawnCopy(QPainter *painter, const QRectF &rect, const QImage &image)
    {
        // The length of each transformed axis gives the scale even when the painter rotates or
        // shears.
        const QTransform t = painter->deviceTransform();
        qreal scale = qMax(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
        const int dpi = painter->device() ? painter->device()->logicalDpiX() : RtfPicture::SheetDpi;
        // Example: on a device of twice PrintDpi the copy gets half as many pixels as the device
        // would show.
        if (dpi > RtfPicture::PrintDpi)
            scale *= qreal(RtfPicture::PrintDpi) / dpi;
        const bool screen =
            painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster;
        QSize size(qCeil(rect.width() * scale), qCeil(rect.height() * scale));
        // A copy is only made smaller, never enlarged: when the drawn size reaches the image's
        // size on either side, the full image is used.
        if (size.width() >= image.width() || size.height() >= image.height())
            size = QSize();
        const QImage::Format fast =
            image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        // Nothing to do when no reduction is needed and the device either is not a raster screen
        // or already gets the format it draws fastest.
        if (size.isEmpty() && (!screen || image.format() == fast))
            return image;
        const DrawnKey key{image.cacheKey(), size, screen};
        if (const QImage *copy = drawn.object(key))
            return *copy;
        QImage copy = size.isEmpty()
                          ? image
                          : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (screen)
            copy = std::move(copy).convertToFormat(fast);
        // The cost is capped so the kilobyte count fits an int. A copy above the whole budget is
        // refused by QCache, which deletes it, so it is only used for this draw.
        drawn.insert(key, new QImage(copy),
                     int(qMin<qint64>(copy.sizeInBytes() / 1024 + 1, MaxDrawnKilobytes + 1)));
        return copy;
    }

    // The handler that was registered before this one, used for formats without an image resource.
    QTextObjectInterface *fallback;
    QCache<DrawnKey, QImage> drawn;
};

} // namespace

namespace RtfPicture
{

QImage decode(Format format, const QByteArray &data, QString *error, qint64 maxPixels,
              bool *tooLarge)
{
    // Reset first so the flag reports only this call, whichever decoder then runs.
    if (tooLarge)
        *tooLarge = false;
    switch (format) {
    case Format::Jpeg:
        return Jpeg::decode(data, error, maxPixels, tooLarge);
    case Format::Png:
        return readWithQt(data, "PNG", error, maxPixels, tooLarge);
    case Format::Dib:
        return decodeDib(data, error, maxPixels, tooLarge);
    case Format::WindowsMetafile:
        return decodeWindowsMetafile(data, error, maxPixels, tooLarge);
    case Format::EnhancedMetafile:
        return decodeEnhancedMetafile(data, error, maxPixels, tooLarge);
    case Format::Unknown:
        break;
    }
    fail(error, QStringLiteral("unsupported picture format"));
    return QImage();
}

QImage decodeDib(const QByteArray &dib, QString *error, qint64 maxPixels, bool *tooLarge)
{
    // Twelve bytes is the smallest header read below.
    if (dib.size() < 12) {
        fail(error, QStringLiteral("bitmap header truncated"));
        return QImage();
    }
    const quint32 headerSize = le32(dib, 0);
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 compression = 0;
    quint32 colorsUsed = 0;
    int entrySize = 4;
    // A 12-byte header holds 16-bit sides and a bit count at offset 10, with 3-byte palette
    // entries; larger headers hold 32-bit signed sides and 4-byte entries.
    if (headerSize == 12) {
        width = le16(dib, 4);
        height = le16(dib, 6);
        bitCount = le16(dib, 10);
        entrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 1024 && qsizetype(headerSize) <= dib.size()) {
        width = qint32(le32(dib, 4));
        height = qint32(le32(dib, 8));
        bitCount = le16(dib, 14);
        compression = le32(dib, 16);
        colorsUsed = le32(dib, 32);
    } else {
        fail(error, QStringLiteral("unknown bitmap header"));
        return QImage();
    }
    // A negative height is a top-down bitmap, so its absolute value is what is checked.
    if (!sizeAllowed(width, height < 0 ? -height : height, maxPixels, error, tooLarge))
        return QImage();
    qint64 paletteEntries = 0;
    // A palette bitmap with no colour count uses the full table; deeper bitmaps have a table only
    // when a count is given. Counts are capped at 256.
    if (bitCount <= 8)
        paletteEntries = colorsUsed ? qMin<qint64>(colorsUsed, 256) : (qint64(1) << bitCount);
    else
        paletteEntries = qMin<qint64>(colorsUsed, 256);
    // Where the pixels start in the file built below: 14 bytes of file header, the bitmap header,
    // then the palette. Example: a 40-byte header with 8 bits and no count gives 14 + 40 + 256 * 4
    // = 1078; 24 bits with no count gives 54.
    qint64 offset = 14 + qint64(headerSize) + paletteEntries * entrySize;
    if (headerSize == 40 && (compression == 3 || compression == 6)) // colour masks follow
        offset += compression == 3 ? 12 : 16;

    // Qt reads bitmap files, so the bitmap gets the file header it lacks.
    QByteArray file("BM");
    // The file header is 14 bytes: the two marker bytes and three 32-bit values.
    appendLe32(file, quint32(14 + dib.size()));
    appendLe32(file, 0);
    appendLe32(file, quint32(offset));
    file.append(dib);
    return readWithQt(file, "BMP", error, maxPixels, tooLarge);
}

QImage decodeWindowsMetafile(const QByteArray &wmf, QString *error, qint64 maxPixels,
                             bool *tooLarge)
{
    qsizetype pos = 0;
    // A placeable header is 22 bytes and is skipped whole.
    if (wmf.size() >= 22 && le32(wmf, 0) == 0x9AC6CDD7u) // placeable header
        pos = 22;
    // The metafile header gives its own length in 16-bit words at offset 2 and must be at least 9
    // words, so 18 bytes must be there.
    if (wmf.size() < pos + 18 || le16(wmf, pos + 2) < 9) {
        fail(error, QStringLiteral("metafile header damaged"));
        return QImage();
    }
    pos += qsizetype(le16(wmf, pos + 2)) * 2;
    // Each record starts with its length in words and its function; since a record is at least 3
    // words, every pass moves forward.
    while (pos + 6 <= wmf.size()) {
        const qint64 words = le32(wmf, pos);
        const quint16 function = le16(wmf, pos + 4);
        if (words < 3 || function == 0) // a broken record, or the end record
            break;
        // A record claiming more than the file holds is cut at the file's end.
        const qsizetype end = qsizetype(qMin<qint64>(pos + words * 2, wmf.size()));
        // When a record's length in words differs from its function's high byte plus 3, it carries
        // a bitmap; for example 0x0940 without one is 12 words long.
        const bool withBitmap = words != (function >> 8) + 3;
        qsizetype dibAt = -1;
        switch (function) {
        case 0x0F43: // META_STRETCHDIB
            dibAt = pos + 28;
            break;
        case 0x0B41: // META_DIBSTRETCHBLT
            dibAt = withBitmap ? pos + 26 : -1;
            break;
        case 0x0940: // META_DIBBITBLT
            dibAt = withBitmap ? pos + 22 : -1;
            break;
        case 0x0D33: // META_SETDIBTODEV
            dibAt = pos + 24;
            break;
        default:
            break;
        }
        if (dibAt >= 0) {
            const QImage image = dibInRecord(wmf, dibAt, end, maxPixels, tooLarge);
            // The first bitmap that decodes is the picture; one that fails is skipped.
            if (!image.isNull())
                return image;
        }
        pos = end;
    }
    fail(error, QStringLiteral("the metafile holds no bitmap"));
    return QImage();
}

QImage decodeEnhancedMetafile(const QByteArray &emf, QString *error, qint64 maxPixels,
                              bool *tooLarge)
{
    qsizetype pos = 0;
    // Each record starts with its type and its length in bytes; a length below 8 would stop the
    // walk from moving forward.
    while (pos + 8 <= emf.size()) {
        const quint32 type = le32(emf, pos);
        const quint32 size = le32(emf, pos + 4);
        if (size < 8 || type == 14) // a broken record, or EMR_EOF
            break;
        const qsizetype end = qsizetype(qMin<qint64>(pos + qint64(size), emf.size()));
        qsizetype fields = -1;
        // These records hold, at a fixed place, the offsets and sizes of the bitmap header and of
        // its pixels, counted from the record's start.
        if (type == 80 || type == 81) // EMR_SETDIBITSTODEVICE, EMR_STRETCHDIBITS
            fields = pos + 48;
        else if (type == 76 || type == 77) // EMR_BITBLT, EMR_STRETCHBLT
            fields = pos + 84;
        if (fields >= 0 && fields + 16 <= end) {
            const qint64 bmiAt = pos + qint64(le32(emf, fields));
            const qint64 bmiSize = le32(emf, fields + 4);
            const qint64 bitsAt = pos + qint64(le32(emf, fields + 8));
            const qint64 bitsSize = le32(emf, fields + 12);
            // Both parts must be non-empty and lie inside the record.
            if (bmiSize > 0 && bitsSize > 0 && bmiAt + bmiSize <= end && bitsAt + bitsSize <= end) {
                // The header and pixels are joined into one bitmap, whose pixel offset decodeDib
                // works out from the header and palette.
                const QImage image = decodeDib(emf.mid(bmiAt, bmiSize) + emf.mid(bitsAt, bitsSize),
                                               nullptr, maxPixels, tooLarge);
                if (!image.isNull())
                    return image;
            }
        }
        pos = end;
    }
    fail(error, QStringLiteral("the metafile holds no bitmap"));
    return QImage();
}

FilePicture fromFile(const QByteArray &data, const QSizeF &room, QString *error)
{
    // Shown as large as the room lets it, and what a printer needs at that size.
    const auto fit = [&room](QSizeF size) {
        // Only shrunk, keeping its proportions, to whole pixels of at least 1; a picture that fits
        // is left at its own size.
        if (!room.isEmpty() && (size.width() > room.width() || size.height() > room.height())) {
            size = size.scaled(room, Qt::KeepAspectRatio);
            size = QSizeF(qMax<qreal>(1, std::floor(size.width())),
                          qMax<qreal>(1, std::floor(size.height())));
        }
        return boundedDisplaySize(size);
    };
    const auto printed = [](QSizeF shown) {
        // Example: shown at a width of 300, a printer needs 300 * PrintDpi / SheetDpi pixels,
        // rounded up.
        return QSize(qCeil(shown.width() * PrintDpi / SheetDpi),
                     qCeil(shown.height() * PrintDpi / SheetDpi));
    };
    FilePicture out;
    QImage image;
    const bool jpeg = Jpeg::looksLikeJpeg(data);
    if (jpeg) {
        QSize stored;
        // The size is read without decoding, so the decode can be reduced to what is needed.
        if (!Jpeg::readSize(data, &stored, error))
            return out;
        const int orientation = Jpeg::exifOrientation(data);
        // Orientations from 5 on turn the picture on its side, so the shown size swaps the stored
        // sides and the decode request swaps them back.
        const bool sideways = orientation >= 5;
        out.size = fit(sideways ? stored.transposed() : stored);
        const QSize needed = printed(out.size);
        image = Jpeg::decodeReduced(data, sideways ? needed.transposed() : needed, error);
        if (image.isNull())
            return out;
        image = Jpeg::upright(image, orientation);
        // The file's own bytes are kept only when the picture needs no turning and was decoded at
        // its full stored size.
        if (orientation == 1 && image.size() == stored)
            out.jpeg = data;
    } else {
        image = readWithQt(data, nullptr, error);
        if (image.isNull())
            return out;
        out.size = fit(image.size());
    }
    // Pixels beyond what a printer needs are left out when they are many.
    const QSize needed = printed(out.size);
    // Only reduced when it holds over a quarter more pixels than the printer needs: needing 1000 x
    // 800, a 1200 x 900 picture (1,080,000 over 1,000,000) is scaled down.
    if (qint64(image.width()) * image.height() > qint64(needed.width()) * needed.height() * 5 / 4) {
        image = image.scaled(needed, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        out.jpeg.clear();
    }
    if (jpeg && out.jpeg.isEmpty()) {
        // Encoded and decoded again so the pixels shown are the ones the stored bytes give.
        out.jpeg = Jpeg::encode(image, PhotoQuality);
        const QImage encoded = Jpeg::decode(out.jpeg);
        if (encoded.isNull())
            out.jpeg.clear(); // kept as pixels, which the sheet stores without loss
        else
            image = encoded;
    }
    out.image = image;
    return out;
}

QString newResourceName()
{
    // Atomic, so names from any thread stay distinct within the run; the first is 1.
    static std::atomic<int> counter{0};
    return QStringLiteral("rtfpict:%1").arg(++counter);
}

QSizeF boundedDisplaySize(QSizeF size)
{
    // A picture with no size is shown as one pixel.
    if (size.width() <= 0 || size.height() <= 0)
        return QSizeF(1, 1);
    // Scaled down keeping its proportions, then each side kept at least one pixel.
    if (size.width() > MaxDisplaySide || size.height() > MaxDisplaySide)
        size = size.scaled(MaxDisplaySide, MaxDisplaySide, Qt::KeepAspectRatio);
    return QSizeF(qMax<qreal>(size.width(), 1), qMax<qreal>(size.height(), 1));
}

void addResource(QTextDocument *document, const QString &name, const QImage &image,
                 const QByteArray &jpegBytes)
{
    document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    // Bytes are stored only for JPEGs; jpegBytes then finds them under the derived name.
    if (!jpegBytes.isEmpty())
        document->addResource(JpegBytesResource, jpegUrl(name), jpegBytes);
}

void insert(QTextCursor &cursor, const QImage &image, const QByteArray &jpegBytes,
            QSizeF displaySize)
{
    // Each insertion gets a fresh name, so the same image inserted twice is stored twice.
    const QString name = newResourceName();
    addResource(cursor.document(), name, image, jpegBytes);
    const QSizeF size =
        boundedDisplaySize(displaySize.isEmpty() ? QSizeF(image.size()) : displaySize);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    cursor.insertImage(format);
}

qreal layoutDpi()
{
    // The same dpi the layout uses for the sheet's lengths, so deviceScale matches what is drawn.
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

qreal widthInCell(const QTextDocument *document, int position)
{
    // Found through the frames: a cursor would ask the layout, which may be asking us.
    const QTextTable *table = nullptr;
    // The nearest enclosing table, found by walking up from the frame at the position.
    for (const QTextFrame *frame = document->frameAt(position); frame && !table;
         frame = frame->parentFrame())
        table = qobject_cast<const QTextTable *>(frame);
    if (!table)
        return -1;
    const QTextTableCell cell = table->cellAt(position);
    if (!cell.isValid())
        return -1;
    const QTextTableFormat format = table->format();
    const QList<QTextLength> columns = format.columnWidthConstraints();
    qreal width = 0;
    // Every spanned column must have a fixed width, or the room is unknown and -1 is returned.
    for (int c = cell.column(); c < cell.column() + cell.columnSpan(); ++c) {
        if (c >= columns.size() || columns[c].type() != QTextLength::FixedLength)
            return -1;
        width += columns[c].rawValue();
    }
    const qreal between = format.borderCollapse() ? 0 : 2 * format.border();
    // Spanned columns also take in the borders and spacing between them. Example: columns of 100
    // and 120, border 1 uncollapsed, spacing 2: 220 + (2 + 2) = 224.
    width += (cell.columnSpan() - 1) * (between + format.cellSpacing());
    const QTextTableCellFormat own = cell.format().toTableCellFormat();
    // The cell's own padding, where it sets one, or else the table's.
    width -= lengthProperty(own, QTextFormat::TableCellLeftPadding, format.cellPadding()) +
             lengthProperty(own, QTextFormat::TableCellRightPadding, format.cellPadding());
    width -= cellBorder(table, cell, true) + cellBorder(table, cell, false);
    // The paragraph's indents are laid out as they stand; its list and indent levels scaled.
    const qreal scale = deviceScale(document);
    const QTextBlock block = document->findBlock(position);
    const QTextBlockFormat paragraph = block.blockFormat();
    int levels = paragraph.indent();
    if (const QTextList *list = block.textList())
        levels += list->format().indent();
    // Floored to whole pixels, at least 1; only a positive first-line indent narrows the room.
    return qMax<qreal>(1,
                       std::floor(width * scale - paragraph.leftMargin() - paragraph.rightMargin() -
                                  qMax<qreal>(0, paragraph.textIndent()) -
                                  levels * document->indentWidth() * scale));
}

void showPictures(QTextDocument *document)
{
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    QTextObjectInterface *current = layout->handlerForObject(QTextFormat::ImageObject);
    // Registering twice would stack handlers, so a layout that already has one is left alone.
    if (dynamic_cast<PictureHandler *>(current))
        return;
    // Parented to the layout, so it goes when the layout does; the replaced handler stays as its
    // fallback.
    layout->registerHandler(QTextFormat::ImageObject, new PictureHandler(current, layout));
}

QByteArray jpegBytes(const QTextDocument *document, const QString &name)
{
    // A picture without a name has no stored bytes.
    if (name.isEmpty())
        return QByteArray();
    return document->resource(JpegBytesResource, jpegUrl(name)).toByteArray();
}

QImage image(const QTextDocument *document, const QString &name)
{
    const QVariant value = document->resource(QTextDocument::ImageResource, QUrl(name));
    // A pixmap resource is turned into an image; anything else gives a null image.
    if (value.userType() == QMetaType::QImage)
        return value.value<QImage>();
    if (value.userType() == QMetaType::QPixmap)
        return value.value<QPixmap>().toImage();
    return QImage();
}

} // namespace RtfPicture

#include "RtfPicture.moc"
