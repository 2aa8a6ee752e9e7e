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
