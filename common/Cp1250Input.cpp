/*
 * Keeps text to the characters Windows-1250 can hold. The canEncode checks test each character
 * against the shared encoder, and the validator and fixup rely on them to drop what fails.
 */
#include "Cp1250Input.h"

#include "Cp1250.h"

namespace Cp1250
{

bool canEncode(QChar c)
{
    // fromUnicode returns '?' for any character outside the code page, so a real '?' must be
    // accepted by name or it would be dropped.
    return c == QLatin1Char('?') || fromUnicode(c) != '?';
}

bool canEncode(const QString &text)
{
    for (const QChar c : text)
        if (!canEncode(c))
            return false;
    return true;
}

QString encodablePart(const QString &text)
{
    // Nothing to drop: the text is returned as it is, without building a copy.
    if (canEncode(text))
        return text;
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (canEncode(c))
            kept.append(c);
    return kept;
}

} // namespace Cp1250

QValidator::State Cp1250Validator::validate(QString &input, int &pos) const
{
    if (Cp1250::canEncode(input))
        return Acceptable;
    // The cursor moves back by the characters dropped before it.
    QString kept;
    kept.reserve(input.size());
    int keptPos = 0;
    for (int i = 0; i < input.size(); ++i) {
        if (!Cp1250::canEncode(input.at(i)))
            continue;
        kept.append(input.at(i));
        // Only kept characters before the cursor move it; "aΩb" with pos 3 becomes "ab" with pos
        // 2.
        if (i < pos)
            ++keptPos;
    }
    input = kept;
    pos = keptPos;
    return Acceptable;
}

void Cp1250Validator::fixup(QString &input) const
{
    input = Cp1250::encodablePart(input);
}
