// A sheet read, saved and read again keeps its text, and saving it twice gives the same bytes.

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
    RtfTextDocument first;
    readRichText(input, &first);
    const QByteArray saved = RtfWriter::write(&first);

    RtfTextDocument second;
    QString error;
    const bool ok = RtfReader::read(saved, &second, &error);
    if (!ok)
        std::fprintf(stderr, "reading the saved sheet failed: %s\n", qPrintable(error));
    FUZZ_CHECK(ok);
    FUZZ_CHECK(second.toPlainText() == first.toPlainText());
    FUZZ_CHECK(second.blockCount() == first.blockCount());
    FUZZ_CHECK(RtfWriter::write(&second) == saved);
    return 0;
}
