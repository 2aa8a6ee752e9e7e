#pragma once

#include <QChar>

// The single-byte code pages a rich-text file may use for its \'hh characters, chosen by the
// font's character set or by the document's \ansicpg.
namespace RtfCodePages
{

enum class CodePage {
    Windows1250, // Central European, character set 238
    Windows1251, // Cyrillic, character set 204
    Windows1252, // Western, character set 0
    Symbol,      // symbol fonts, character set 2: bytes map to the Private Use Area U+F0xx
};

QChar toUnicode(CodePage page, unsigned char byte);

// The code page of an \fcharset value, or the fallback for one we do not know.
CodePage fromCharset(int charset, CodePage fallback);
// The code page of an \ansicpg or \cpg value, or the fallback.
CodePage fromCodePageNumber(int number, CodePage fallback);

// The first and last character of the symbol range.
constexpr char16_t SymbolFirst = 0xF020;
constexpr char16_t SymbolLast = 0xF0FF;
inline bool isSymbol(QChar c)
{
    return c.unicode() >= SymbolFirst && c.unicode() <= SymbolLast;
}

} // namespace RtfCodePages
