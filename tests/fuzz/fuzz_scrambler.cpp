// The line scrambler: any line unscrambles without harm, and every text (as UTF-16 code units)
// comes back from its scrambled line.

#include "FuzzSupport.h"

#include "NeroltTypeCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString plain = UnscrambleText(line);
    if (!plain.isEmpty())
        FUZZ_CHECK(line.startsWith(QLatin1Char('@')) && line.size() >= 7);

    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), size / 2);
    const QString scrambled = ScrambleText(text);
    for (const QChar c : scrambled)
        FUZZ_CHECK(c.unicode() < 0x80);
    FUZZ_CHECK(UnscrambleText(scrambled) == text);
    for (const QChar c : line.left(8))
        IndexOfScrambleSymbol(c);
    return 0;
}
