// A sheet read, saved and read again keeps its text and the font every character shows in, and
// saving it twice gives the same bytes.

#include "FuzzSupport.h"

#include "RtfDocument.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QTextBlock>
#include <QTextFragment>

#include <utility>
#include <vector>

namespace
{

// The font of each stretch of text as it shows: a run without a font of its own shows in the
// document's.
std::vector<std::pair<QString, int>> shownFonts(const QTextDocument &doc)
{
    std::vector<std::pair<QString, int>> fonts;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.charFormat().isImageFormat())
                continue;
            const QFont font = fragment.charFormat().font().resolve(doc.defaultFont());
            const QString shown = QStringLiteral("%1 %2pt w%3%4")
                                      .arg(font.families().value(0, font.family()))
                                      .arg(font.pointSizeF())
                                      .arg(font.weight())
                                      .arg(font.italic() ? QStringLiteral(" italic") : QString());
            if (!fonts.empty() && fonts.back().first == shown)
                fonts.back().second += fragment.length();
            else
                fonts.emplace_back(shown, fragment.length());
        }
        fonts.emplace_back(QString(), 1); // the paragraph end
    }
    return fonts;
}

} // namespace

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
    FUZZ_CHECK(shownFonts(second) == shownFonts(first));
    FUZZ_CHECK(RtfWriter::write(&second) == saved);
    return 0;
}
