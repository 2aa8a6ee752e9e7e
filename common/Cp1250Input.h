#pragma once

#include <QString>
#include <QValidator>

// Input that is stored in Windows-1250 keeps to what the code page can hold: a character the
// code page lacks does not enter a field, whether it is typed, pasted or dropped, so that what
// the user sees is what is stored (the encoder would write it as '?').
namespace Cp1250
{

// True when the code page has a byte for the character.
bool canEncode(QChar c);
// True when the code page has a byte for every character of the text.
bool canEncode(const QString &text);
// The text without the characters the code page lacks.
QString encodablePart(const QString &text);

} // namespace Cp1250

// The validator of a one-line field stored in Windows-1250: every change of the text (typing,
// pasting, dropping, setting it) loses the characters the code page lacks, and the cursor stays
// after the characters that were kept.
class Cp1250Validator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};
