#include "JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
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

// Runs libjpeg over the data; with decodePixels false only the header is read.
bool run(Decoder *d, const QByteArray &data, bool decodePixels, qint64 maxPixels, QSize *size,
         QString *error, bool *tooLarge)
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
    jpeg_start_decompress(&d->cinfo);
    if (d->cinfo.output_width != width || d->cinfo.output_height != height)
        failWith(reinterpret_cast<j_common_ptr>(&d->cinfo), "unexpected output size");

    d->image =
        QImage(int(width), int(height), gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    if (d->image.isNull())
        failWith(reinterpret_cast<j_common_ptr>(&d->cinfo), "out of memory");
    if (cmyk)
        d->cmykRow.resize(size_t(width) * 4);
    // A picture read in one pass whose data ends early decodes the rest from nothing: every
    // block mid-grey. Those rows are filled at once instead, which is what decoding them would
    // give, once two block rows past the end have been decoded for the smoothing between rows.
    // A huge stated size with little data so costs the memory of the picture, not seconds.
    const bool onePass = !cmyk && !jpeg_has_multiple_scans(&d->cinfo);
    const JDIMENSION blockRows = JDIMENSION(qMax(d->cinfo.max_v_samp_factor, 1)) * DCTSIZE;
    JDIMENSION greyFrom = height;
    while (d->cinfo.output_scanline < d->cinfo.output_height) {
        if (onePass && d->err.dataEnded && greyFrom == height)
            greyFrom = (d->cinfo.output_scanline / blockRows + 3) * blockRows;
        if (d->cinfo.output_scanline >= greyFrom) {
            for (JDIMENSION y = d->cinfo.output_scanline; y < height; ++y)
                std::memset(d->image.scanLine(int(y)), 128, size_t(d->image.bytesPerLine()));
            jpeg_abort_decompress(&d->cinfo);
            return true;
        }
        uchar *target = d->image.scanLine(int(d->cinfo.output_scanline));
        JSAMPROW row = cmyk ? d->cmykRow.data() : target;
        if (jpeg_read_scanlines(&d->cinfo, &row, 1) != 1)
            break;
        if (cmyk) {
            convertCmykRow(d->cmykRow.data(), width, d->cinfo.saw_Adobe_marker);
            std::memcpy(target, d->cmykRow.data(), size_t(width) * 3);
        }
    }
    jpeg_finish_decompress(&d->cinfo);
    return true;
}

} // namespace

namespace Jpeg
{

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
