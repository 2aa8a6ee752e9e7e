#include "JpegDecoder.h"

#include <QTransform>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace
{

// What libjpeg may allocate besides the image itself (coefficient buffers of progressive pictures).
constexpr long MaxDecoderMemory = 1024L * 1024L * 1024L;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool dataEnded = false; // the data ended before the picture did
};

// Everything that lives across the long jump is on the heap and owned here, so that the jump
// skips no destructor and no local variable changes behind the compiler's back.
struct Decoder {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    jpeg_progress_mgr progress{};
    QImage image;
    std::vector<uchar> cmykRow;
    bool created = false;
    ~Decoder()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

[[noreturn]] void failWith(j_common_ptr cinfo, const char *text)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "%s", text);
    std::longjmp(err->jump, 1);
}

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (damaged data that libjpeg can work around) are not printed anywhere.
void outputMessage(j_common_ptr) {}

void emitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return; // trace messages
    ++cinfo->err->num_warnings;
    // Past the end of the data, or at a marker inside a scan without restart markers (which
    // would let decoding pick up again), nothing more of the picture can come.
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF || (code == JWRN_HIT_MARKER && cinfo->is_decompressor &&
                                  reinterpret_cast<j_decompress_ptr>(cinfo)->restart_interval == 0))
        reinterpret_cast<ErrorManager *>(cinfo->err)->dataEnded = true;
}

void progressMonitor(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > Jpeg::MaxScans)
        failWith(cinfo, "too many scans");
}

bool sizeAllowed(JDIMENSION width, JDIMENSION height, qint64 maxPixels, QString *error)
{
    if (width == 0 || height == 0 || width > JDIMENSION(Jpeg::MaxSide) ||
        height > JDIMENSION(Jpeg::MaxSide) ||
        qint64(width) * qint64(height) > qMin(maxPixels, Jpeg::MaxPixels)) {
        if (error)
            *error = QStringLiteral("picture too large: %1 x %2").arg(width).arg(height);
        return false;
    }
    return true;
}

void convertCmykRow(uchar *row, JDIMENSION width, bool inverted)
{
    // Converted in place from four bytes a pixel to three; the write never overtakes the read.
    for (JDIMENSION x = 0; x < width; ++x) {
        int c = row[4 * x], m = row[4 * x + 1], y = row[4 * x + 2], k = row[4 * x + 3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        row[3 * x] = uchar(c * k / 255);
        row[3 * x + 1] = uchar(m * k / 255);
        row[3 * x + 2] = uchar(y * k / 255);
    }
}

// Runs libjpeg over the data; with decodePixels false only the header is read. The picture is
// reduced by the given factor (1, 2, 4 or 8) while it is decoded.
bool run(Decoder *d, const QByteArray &data, bool decodePixels, qint64 maxPixels, QSize *size,
         QString *error, bool *tooLarge, unsigned reduction = 1)
{
    d->cinfo.err = jpeg_std_error(&d->err.pub);
    d->err.pub.error_exit = errorExit;
    d->err.pub.output_message = outputMessage;
    d->err.pub.emit_message = emitMessage;
    if (setjmp(d->err.jump)) {
        if (error)
            *error = QString::fromLatin1(d->err.message);
        d->image = QImage();
        return false;
    }
    jpeg_create_decompress(&d->cinfo);
    d->created = true;
    d->cinfo.mem->max_memory_to_use = MaxDecoderMemory;
    d->progress.progress_monitor = progressMonitor;
    d->cinfo.progress = &d->progress;
    jpeg_mem_src(&d->cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&d->cinfo, TRUE);
    const JDIMENSION width = d->cinfo.image_width;
    const JDIMENSION height = d->cinfo.image_height;
    if (size)
        *size =
            QSize(int(qMin<JDIMENSION>(width, INT_MAX)), int(qMin<JDIMENSION>(height, INT_MAX)));
    if (!decodePixels)
        return true;
    if (!sizeAllowed(width, height, maxPixels, error)) {
        if (tooLarge)
            *tooLarge = true;
        return false;
    }

    const bool cmyk =
        d->cinfo.jpeg_color_space == JCS_CMYK || d->cinfo.jpeg_color_space == JCS_YCCK;
    const bool gray = d->cinfo.jpeg_color_space == JCS_GRAYSCALE;
    d->cinfo.out_color_space = cmyk ? JCS_CMYK : gray ? JCS_GRAYSCALE : JCS_RGB;
    d->cinfo.scale_num = 1;
    d->cinfo.scale_denom = reduction;
    jpeg_calc_output_dimensions(&d->cinfo);
    const JDIMENSION outWidth = d->cinfo.output_width;
    const JDIMENSION outHeight = d->cinfo.output_height;
    const JDIMENSION rowsPerBlock = JDIMENSION(qMax(d->cinfo.min_DCT_scaled_size, 1));
    jpeg_start_decompress(&d->cinfo);
    if (d->cinfo.output_width != outWidth || d->cinfo.output_height != outHeight ||
        outWidth > width || outHeight > height)
        failWith(reinterpret_cast<j_common_ptr>(&d->cinfo), "unexpected output size");

    d->image = QImage(int(outWidth), int(outHeight),
                      gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    if (d->image.isNull())
        failWith(reinterpret_cast<j_common_ptr>(&d->cinfo), "out of memory");
    if (cmyk)
        d->cmykRow.resize(size_t(outWidth) * 4);
    // A picture read in one pass whose data ends early decodes the rest from nothing: every
    // block mid-grey. Those rows are filled at once instead, which is what decoding them would
    // give, once two block rows past the end have been decoded for the smoothing between rows.
    // A huge stated size with little data so costs the memory of the picture, not seconds.
    const bool onePass = !cmyk && !jpeg_has_multiple_scans(&d->cinfo);
    const JDIMENSION blockRows = JDIMENSION(qMax(d->cinfo.max_v_samp_factor, 1)) * rowsPerBlock;
    JDIMENSION greyFrom = outHeight;
    while (d->cinfo.output_scanline < d->cinfo.output_height) {
        if (onePass && d->err.dataEnded && greyFrom == outHeight)
            greyFrom = (d->cinfo.output_scanline / blockRows + 3) * blockRows;
        if (d->cinfo.output_scanline >= greyFrom) {
            for (JDIMENSION y = d->cinfo.output_scanline; y < outHeight; ++y)
                std::memset(d->image.scanLine(int(y)), 128, size_t(d->image.bytesPerLine()));
            jpeg_abort_decompress(&d->cinfo);
            return true;
        }
        uchar *target = d->image.scanLine(int(d->cinfo.output_scanline));
        JSAMPROW row = cmyk ? d->cmykRow.data() : target;
        if (jpeg_read_scanlines(&d->cinfo, &row, 1) != 1)
            break;
        if (cmyk) {
            convertCmykRow(d->cmykRow.data(), outWidth, d->cinfo.saw_Adobe_marker);
            std::memcpy(target, d->cmykRow.data(), size_t(outWidth) * 3);
        }
    }
    jpeg_finish_decompress(&d->cinfo);
    return true;
}

struct Encoder {
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    QImage pixels;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    bool created = false;
    ~Encoder()
    {
        if (created)
            jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
};

bool compress(Encoder *e, int quality)
{
    e->cinfo.err = jpeg_std_error(&e->err.pub);
    e->err.pub.error_exit = errorExit;
    e->err.pub.output_message = outputMessage;
    if (setjmp(e->err.jump))
        return false;
    jpeg_create_compress(&e->cinfo);
    e->created = true;
    jpeg_mem_dest(&e->cinfo, &e->buffer, &e->size);
    const bool gray = e->pixels.format() == QImage::Format_Grayscale8;
    e->cinfo.image_width = JDIMENSION(e->pixels.width());
    e->cinfo.image_height = JDIMENSION(e->pixels.height());
    e->cinfo.input_components = gray ? 1 : 3;
    e->cinfo.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&e->cinfo);
    jpeg_set_quality(&e->cinfo, qBound(1, quality, 100), TRUE);
    e->cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&e->cinfo, TRUE);
    while (e->cinfo.next_scanline < e->cinfo.image_height) {
        JSAMPROW row = const_cast<uchar *>(e->pixels.constScanLine(int(e->cinfo.next_scanline)));
        jpeg_write_scanlines(&e->cinfo, &row, 1);
    }
    jpeg_finish_compress(&e->cinfo);
    return true;
}

quint16 exif16(const uchar *at, bool bigEndian)
{
    return bigEndian ? quint16(at[0] << 8 | at[1]) : quint16(at[1] << 8 | at[0]);
}

quint32 exif32(const uchar *at, bool bigEndian)
{
    return bigEndian ? quint32(at[0]) << 24 | quint32(at[1]) << 16 | quint32(at[2]) << 8 | at[3]
                     : quint32(at[3]) << 24 | quint32(at[2]) << 16 | quint32(at[1]) << 8 | at[0];
}

// The orientation tag of the first directory of an Exif segment's TIFF structure.
int orientationInTiff(const uchar *tiff, qint64 size)
{
    if (size < 8)
        return 1;
    bool big = false;
    if (tiff[0] == 'M' && tiff[1] == 'M')
        big = true;
    else if (tiff[0] != 'I' || tiff[1] != 'I')
        return 1;
    if (exif16(tiff + 2, big) != 42)
        return 1;
    const qint64 directory = exif32(tiff + 4, big);
    if (directory + 2 > size)
        return 1;
    const int entries = exif16(tiff + directory, big);
    for (int i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + 12 * qint64(i);
        if (entry + 12 > size)
            return 1;
        const uchar *e = tiff + entry;
        if (exif16(e, big) != 0x0112) // Orientation
            continue;
        // One SHORT, held in the first two bytes of the value field.
        if (exif16(e + 2, big) != 3 || exif32(e + 4, big) < 1)
            return 1;
        const int value = exif16(e + 8, big);
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

} // namespace

namespace Jpeg
{

QImage decodeReduced(const QByteArray &data, QSize atLeast, QString *error)
{
    QSize size;
    if (!readSize(data, &size, error))
        return QImage();
    unsigned reduction = 8;
    const auto reduced = [&](int side) { return (qint64(side) + reduction - 1) / reduction; };
    while (reduction > 1 &&
           (reduced(size.width()) < atLeast.width() || reduced(size.height()) < atLeast.height()))
        reduction /= 2;
    auto decoder = std::make_unique<Decoder>();
    if (!run(decoder.get(), data, true, MaxPixels, nullptr, error, nullptr, reduction))
        return QImage();
    return std::move(decoder->image);
}

int exifOrientation(const QByteArray &data)
{
    if (!looksLikeJpeg(data))
        return 1;
    const auto *d = reinterpret_cast<const uchar *>(data.constData());
    const qint64 size = data.size();
    // The segments before the image data, each a marker and a length; the tag stands in one.
    qint64 at = 2;
    while (at + 4 <= size) {
        if (d[at] != 0xFF)
            return 1;
        const uchar marker = d[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // the image data begins, or the picture ends
            return 1;
        const qint64 length = qint64(d[at + 2]) << 8 | d[at + 3];
        if (length < 2 || at + 2 + length > size)
            return 1;
        if (marker == 0xE1 && length >= 8 && std::memcmp(d + at + 4, "Exif\0\0", 6) == 0)
            return orientationInTiff(d + at + 10, length - 8);
        at += 2 + length;
    }
    return 1;
}

QImage upright(const QImage &image, int orientation)
{
    const QTransform quarter = QTransform().rotate(90);
    switch (orientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.mirrored(true, true);
    case 4:
        return image.mirrored(false, true);
    case 5:
        return image.transformed(quarter).mirrored(true, false);
    case 6:
        return image.transformed(quarter);
    case 7:
        return image.transformed(quarter).mirrored(false, true);
    case 8:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}

QByteArray encode(const QImage &image, int quality)
{
    if (image.isNull())
        return QByteArray();
    auto encoder = std::make_unique<Encoder>();
    encoder->pixels = image.convertToFormat(image.format() == QImage::Format_Grayscale8
                                                ? QImage::Format_Grayscale8
                                                : QImage::Format_RGB888);
    if (encoder->pixels.isNull() || !compress(encoder.get(), quality))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(encoder->buffer), qsizetype(encoder->size));
}

bool looksLikeJpeg(const QByteArray &data)
{
    return data.size() >= 3 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8 &&
           uchar(data[2]) == 0xFF;
}

bool readSize(const QByteArray &data, QSize *size, QString *error)
{
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("no picture data");
        return false;
    }
    auto decoder = std::make_unique<Decoder>();
    return run(decoder.get(), data, false, MaxPixels, size, error, nullptr);
}

QImage decode(const QByteArray &data, QString *error, qint64 maxPixels, bool *tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("no picture data");
        return QImage();
    }
    auto decoder = std::make_unique<Decoder>();
    if (!run(decoder.get(), data, true, maxPixels, nullptr, error, tooLarge))
        return QImage();
    return std::move(decoder->image);
}

} // namespace Jpeg
