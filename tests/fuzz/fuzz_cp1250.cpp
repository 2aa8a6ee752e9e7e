// Windows-1250 text: every byte sequence survives decoding and encoding again.

#include "FuzzSupport.h"

#include "Cp1250.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const QString text = Cp1250::decode(input);
    FUZZ_CHECK(text.size() == input.size());
    FUZZ_CHECK(Cp1250::encode(text) == input);
    // Any UTF-16 text encodes to one byte per code unit.
    const QString wide = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), size / 2);
    FUZZ_CHECK(Cp1250::encode(wide).size() == wide.size());
    return 0;
}
