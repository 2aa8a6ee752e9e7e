// A web page pasted into the sheet: its backgrounds that paint nothing are dropped, it is read as
// the sheet reads a page, and what the sheet then keeps is saved as it reads back.

#include "FuzzSupport.h"

#include "RtfDocument.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QTextCursor>
#include <QTextDocumentFragment>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = QString::fromUtf8(Fuzz::bytes(data, size));
    const QString filtered = withoutTransparentBackgrounds(html);
    FUZZ_CHECK(filtered.size() <= html.size());

    RtfTextDocument pasted;
    QTextCursor(&pasted).insertFragment(QTextDocumentFragment::fromHtml(filtered, &pasted));
    // A page beyond what a sheet holds is refused when the sheet is saved.
    if (!richTextWithinLimits(&pasted))
        return 0;
    RtfTextDocument kept;
    RtfReader::read(RtfWriter::write(&pasted), &kept);
    if (!richTextWithinLimits(&kept))
        return 0;
    const QByteArray saved = RtfWriter::write(&kept);
    RtfTextDocument reopened;
    FUZZ_CHECK(RtfReader::read(saved, &reopened));
    FUZZ_CHECK(reopened.toPlainText() == kept.toPlainText());
    FUZZ_CHECK(RtfWriter::write(&reopened) == saved);
    return 0;
}
