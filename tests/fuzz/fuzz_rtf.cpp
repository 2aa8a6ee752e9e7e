// The preparation sheet reader: rich text with its pictures, or the plain-text fallback, then
// written again (whatever was read can be saved).

#include "FuzzSupport.h"

#include "RtfDocument.h"
#include "RtfReader.h"
#include "RtfWriter.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    RtfTextDocument document;
    QString error;
    const bool ok = readRichText(input, &document, &error);
    FUZZ_CHECK(ok || !error.isEmpty());
    FUZZ_CHECK(document.blockCount() <= RtfReader::MaxParagraphs);
    FUZZ_CHECK(richTextWithinLimits(&document));
    const QByteArray rtf = RtfWriter::write(&document);
    FUZZ_CHECK(RtfReader::isRtf(rtf));
    return 0;
}
