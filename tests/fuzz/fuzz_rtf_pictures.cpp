// The picture decoders of the sheet: the first byte picks the format, the rest is the picture.

#include "FuzzSupport.h"

#include "JpegDecoder.h"
#include "RtfPicture.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    using RtfPicture::Format;
    static const Format formats[] = {Format::Jpeg, Format::Png, Format::Dib,
                                     Format::WindowsMetafile, Format::EnhancedMetafile};
    const int choice = data[0] % 6;
    const QByteArray picture = Fuzz::bytes(data + 1, size - 1);
    QImage image;
    if (choice == 5) {
        QByteArray jpeg;
        image = RtfPicture::decodeFile(picture, &jpeg);
        FUZZ_CHECK(jpeg.isEmpty() || jpeg == picture);
    } else {
        // A small budget, as when most of the sheet's budget is spent.
        bool tooLarge = false;
        image = RtfPicture::decode(formats[choice], picture, nullptr, 4096, &tooLarge);
        FUZZ_CHECK(image.isNull() || qint64(image.width()) * image.height() <= 4096);
        FUZZ_CHECK(!tooLarge || image.isNull() || choice >= 3);
        image = RtfPicture::decode(formats[choice], picture);
    }
    FUZZ_CHECK(image.isNull() ||
               (image.width() <= RtfPicture::MaxSide && image.height() <= RtfPicture::MaxSide));
    return 0;
}
