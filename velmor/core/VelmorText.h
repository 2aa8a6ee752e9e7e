#pragma once

#include <QString>

// Text routines shared by the editor pages, the dialogs and the printouts.

// An amount with a decimal comma and exactly two decimals: 12 -> "12,00", -3.5 -> "-3,50".
QString FormatMoney(double amount);

// The nine Polish small letters with diacritics to their capitals; any other character as it is.
QChar UpperPolishChar(QChar c);

// Polish small letters and ASCII a-z to capitals; everything else unchanged.
QString UpperCasePolish(const QString &text);

// A date "dd-mm-yyyy": hyphens at the 3rd and 6th place, eight digits, day at most 31,
// month at most 12, year at least 2001.
bool IsValidDateText(const QString &text);

// True when the text holds something besides characters of code 32 or lower at its ends: a
// name that is not empty or blank.
bool HasNameText(const QString &text);

// True when the text holds a control character (TAB, CR, LF, ...). A name stands on one line
// wherever it is shown, stored or printed, and each of these places would take such a
// character its own way: a second line, a gap, nothing, or a new node in the tree text.
bool HasControlCharacter(const QString &text);

// The text without the control characters among the characters of code 32 or lower at its
// ends; the blanks there stay. A name copied from a spreadsheet cell or a web table comes with
// a line break or a TAB after it, which the field shows as blanks.
QString WithoutEdgeControls(const QString &text);

// True when a control character stands inside the text, where WithoutEdgeControls leaves it.
bool HasInnerControlCharacter(const QString &text);

// A name that can be stored once WithoutEdgeControls has taken the control characters off its
// ends: it has text and no control character inside.
bool IsOneLineName(const QString &text);

// The text without its leading spaces. The tree text would read them as nesting levels, and a
// printed name that is split at its first blank would start with an empty line.
QString WithoutLeadingBlanks(const QString &text);
