// The picture decoders of the sheet: the first byte picks the format, the rest is the picture.
// A picture file (the last choice) is taken in as the picture tool takes it in, into a table
// cell or, when the first byte's next choice says so, onto a page.

#include "FuzzSupport.h"

#include "JpegDecoder.h"
#include "RtfPicture.h"

#include <QtMath>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::startGuiApplication();
    return 0;
}

namespace
{

// Taken in as the picture tool takes it into a table cell or onto a page: shown within the room,
// with no more pixels than a printer needs there, and kept as a JPEG without a tag to turn it.
void takeInFile(const QByteArray &picture, const QSizeF &room)
{
    const int orientation = Jpeg::exifOrientation(picture);
    FUZZ_CHECK(orientation >= 1 && orientation <= 8);
    const RtfPicture::FilePicture taken = RtfPicture::fromFile(picture, room);
    if (taken.image.isNull())
        return;
    FUZZ_CHECK(taken.size.width() <= room.width() && taken.size.height() <= room.height());
    const qint64 needed =
        qint64(qCeil(taken.size.width() * RtfPicture::PrintDpi / RtfPicture::SheetDpi)) *
        qCeil(taken.size.height() * RtfPicture::PrintDpi / RtfPicture::SheetDpi);
    FUZZ_CHECK(qint64(taken.image.width()) * taken.image.height() <= needed * 5 / 4);
    FUZZ_CHECK(taken.jpeg.isEmpty() || Jpeg::exifOrientation(taken.jpeg) == 1);
    FUZZ_CHECK(taken.jpeg != picture || orientation == 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    using RtfPicture::Format;
    static const Format formats[] = {Format::Jpeg, Format::Png, Format::Dib,
                                     Format::WindowsMetafile, Format::EnhancedMetafile};
    const int choice = data[0] % 6;
    const QByteArray picture = Fuzz::bytes(data + 1, size - 1);
    if (choice == 5) {
        takeInFile(picture, data[0] / 6 % 2 ? QSizeF(700, 1000) : QSizeF(40, 30));
        return 0;
    }
    // A small budget, as when most of the sheet's budget is spent.
    bool tooLarge = false;
    QImage image = RtfPicture::decode(formats[choice], picture, nullptr, 4096, &tooLarge);
    FUZZ_CHECK(image.isNull() || qint64(image.width()) * image.height() <= 4096);
    FUZZ_CHECK(!tooLarge || image.isNull() || choice >= 3);
    image = RtfPicture::decode(formats[choice], picture);
    FUZZ_CHECK(image.isNull() ||
               (image.width() <= RtfPicture::MaxSide && image.height() <= RtfPicture::MaxSide));
    return 0;
}
