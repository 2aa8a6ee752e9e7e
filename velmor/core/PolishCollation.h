#pragma once

#include <QString>

// The order of the employee and template lists: the Polish alphabet (a ą b c ć … l ł … z ź ż),
// case ignored. Negative, zero or positive like a three-way comparison.
int ComparePolish(const QString &a, const QString &b);

inline bool PolishLess(const QString &a, const QString &b)
{
    return ComparePolish(a, b) < 0;
}

// The same order from the program's own table: each Polish letter right after its base
// letter, other characters by code. ComparePolish falls back to it when the platform's
// collation does not know Polish.
int ComparePolishAlphabet(const QString &a, const QString &b);
