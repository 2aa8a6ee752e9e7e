// The plain line file a maker writes by hand for the configuration tool: any bytes as the file,
// and the round trip of a text through what an editor saves. Every text of Windows-1250 saved
// in UTF-8, with or without the byte order mark, reads back as itself; Polish text saved in
// Windows-1250 does too, and so does any Windows-1250 file that is not valid UTF-8.

#include "FuzzSupport.h"

#include "Cp1250.h"

#include "NeroltTypeCode.h"

#include <QStringDecoder>
#include <QStringList>

namespace
{

// The lines of a text as a line file holds them: split at LF, a CR before it dropped, and the
// line end of the last line starting no further line.
QStringList linesOf(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

bool read(const QByteArray &bytes, QStringList &lines, QString *error = nullptr)
{
    const QString path = Fuzz::workFolder() + QStringLiteral("/plain.txt");
    Fuzz::putFile(path, bytes.isNull() ? QByteArray("") : bytes); // a null one would be no file
    return ReadMakerLineFile(path, lines, error);
}

bool readsAs(const QByteArray &bytes, const QString &text)
{
    QStringList lines;
    return read(bytes, lines) && lines == linesOf(text);
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    QStringList lines;
    QString error;
    if (read(input, lines, &error)) {
        // Whatever the file is read as, every character can be written back, and a file with a
        // NUL byte (UTF-16, or no text at all) is never taken.
        for (const QString &line : lines)
            FUZZ_CHECK(Cp1250::decode(Cp1250::encode(line)) == line);
        FUZZ_CHECK(!input.contains('\0'));
    } else {
        FUZZ_CHECK(lines.isEmpty() && !error.isEmpty());
    }

    // The input as Windows-1250 text, without the NUL bytes that no text holds.
    QByteArray cp1250 = input;
    cp1250.replace('\0', QByteArray());
    const QString text = Cp1250::decode(cp1250);
    FUZZ_CHECK(readsAs(text.toUtf8(), text));
    // (A byte order mark alone is one empty line.)
    if (!text.isEmpty())
        FUZZ_CHECK(readsAs("\xEF\xBB\xBF" + text.toUtf8(), text));
    // Unless it begins with a byte order mark, which names another encoding.
    const bool marked = cp1250.startsWith("\xEF\xBB\xBF") || cp1250.startsWith("\xFF\xFE") ||
                        cp1250.startsWith("\xFE\xFF");
    if (!marked && !isUtf8(cp1250))
        FUZZ_CHECK(readsAs(cp1250, text));

    // The input as Polish text: each byte one character of it.
    static const QString alphabet =
        QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż„”“‘’‚–—…€\u00A0§°«» \r\n$=-./0123456789"
                       "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    QString polish;
    polish.reserve(input.size());
    for (const char byte : input)
        polish += alphabet.at(uchar(byte) % alphabet.size());
    FUZZ_CHECK(readsAs(Cp1250::encode(polish), polish));
    FUZZ_CHECK(readsAs(polish.toUtf8(), polish));
    return 0;
}
