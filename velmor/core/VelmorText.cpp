/*
 * Text checks and conversions for names, dates and amounts, built on QString and the Unicode
 * categories of QChar. The name routines share one idea of an edge: the run of characters of code
 * 32 or lower, or control characters, at either end of the text. WithoutEdgeControls drops control
 * characters only inside those runs, and HasInnerControlCharacter and IsOneLineName then look for
 * any control character that is left.
 */
#include "VelmorText.h"

#include <cmath>

namespace
{

// Other_Control is the Cc category: the C0 codes such as TAB, CR and LF, DEL, and the C1 codes
// 0x80 to 0x9F.
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

// A character the Ok rules do not count as text at a name's ends.
bool isEdgeCharacter(QChar c)
{
    return c.unicode() <= 32 || isControl(c);
}

} // namespace

QString FormatMoney(double amount)
{
    // Infinity and NaN print as a zero amount.
    if (!std::isfinite(amount))
        return QStringLiteral("0,00");
    QString text = QString::number(amount, 'f', 2);
    // Example: -0.004 formats as "-0.00" and ends as "0,00"; 12 gives "12.00" and then "12,00".
    if (text.startsWith(QLatin1Char('-')) && text.mid(1) == QLatin1String("0.00"))
        text = text.mid(1); // minus zero, or a tiny negative amount rounded to zero
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QChar UpperPolishChar(QChar c)
{
    static const char16_t pairs[][2] = {
        {u'ą', u'Ą'}, {u'ć', u'Ć'}, {u'ę', u'Ę'}, {u'ł', u'Ł'}, {u'ń', u'Ń'},
        {u'ó', u'Ó'}, {u'ś', u'Ś'}, {u'ź', u'Ź'}, {u'ż', u'Ż'},
    };
    for (const auto &p : pairs)
        if (c.unicode() == p[0])
            return QChar(p[1]);
    return c;
}

QString UpperCasePolish(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        c = UpperPolishChar(c);
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

bool IsValidDateText(const QString &text)
{
    // The hyphens are fixed at indexes 2 and 5, so eight digits means the other eight characters
    // are all digits. Example: "31-12-2001" gives "31122001", day 31, month 12, year 2001.
    if (text.size() != 10)
        return false;
    if (text[2] != QLatin1Char('-') || text[5] != QLatin1Char('-'))
        return false;
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits.size() != 8)
        return false;
    return digits.left(2).toInt() <= 31 && digits.mid(2, 2).toInt() <= 12 &&
           digits.mid(4, 4).toInt() >= 2001;
}

bool HasNameText(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 32)
            return true;
    return false;
}

bool HasControlCharacter(const QString &text)
{
    for (const QChar c : text)
        if (isControl(c))
            return true;
    return false;
}

QString WithoutEdgeControls(const QString &text)
{
    // Example: " Jan\t\r\n" gives start 1 and end 4, so the loop keeps the blank and "Jan", drops
    // the three trailing controls and returns " Jan". A TAB between two words lies inside the
    // range and stays.
    qsizetype start = 0;
    while (start < text.size() && isEdgeCharacter(text.at(start)))
        ++start;
    qsizetype end = text.size();
    while (end > start && isEdgeCharacter(text.at(end - 1)))
        --end;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!isControl(text.at(i)) || (i >= start && i < end))
            result.append(text.at(i));
    return result;
}

bool HasInnerControlCharacter(const QString &text)
{
    return HasControlCharacter(WithoutEdgeControls(text));
}

bool IsOneLineName(const QString &text)
{
    const QString name = WithoutEdgeControls(text);
    return HasNameText(name) && !HasControlCharacter(name);
}

QString WithoutLeadingBlanks(const QString &text)
{
    qsizetype start = 0;
    // Only U+0020 counts here; a leading TAB or other control character is kept.
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    return text.mid(start);
}
