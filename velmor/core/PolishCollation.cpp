/*
 * Compares strings in Polish alphabetical order with case ignored. It uses a Polish-locale
 * QCollator when a probe shows that the collator orders the Polish letters, and otherwise a
 * per-character weight table. The collator and its probe result are built once per thread, on
 * first use.
 */
#include "PolishCollation.h"

#include <QCollator>
#include <QLocale>

namespace
{

// Lower-case Polish letters and the weight that puts each just after its base letter.
quint32 weight(QChar c)
{
    const char16_t lower = c.toLower().unicode();
    switch (lower) {
    case u'ą':
        return u'a' * 4u + 1;
    case u'ć':
        return u'c' * 4u + 1;
    case u'ę':
        return u'e' * 4u + 1;
    case u'ł':
        return u'l' * 4u + 1;
    case u'ń':
        return u'n' * 4u + 1;
    case u'ó':
        return u'o' * 4u + 1;
    case u'ś':
        return u's' * 4u + 1;
    case u'ź':
        return u'z' * 4u + 1;
    case u'ż':
        return u'z' * 4u + 2;
    // Other characters get their lower-case code times 4, which leaves room for the Polish
    // letters: 'a' is 388, 'ą' 389 and 'b' 392.
    default:
        return lower * 4u;
    }
}

struct Collation {
    QCollator collator{QLocale(QLocale::Polish, QLocale::Poland)};
    bool knowsPolish = false;
    // Any failed check, such as a letter out of place or case not ignored, leaves knowsPolish
    // false and sends every comparison to ComparePolishAlphabet.
    Collation()
    {
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Qt normally collates from its own locale data (ICU), whatever the system offers;
        // a build without it may not know the Polish letters.
        knowsPolish = collator.compare(QStringLiteral("a"), QStringLiteral("ą")) < 0 &&
                      collator.compare(QStringLiteral("ą"), QStringLiteral("b")) < 0 &&
                      collator.compare(QStringLiteral("ł"), QStringLiteral("m")) < 0 &&
                      collator.compare(QStringLiteral("l"), QStringLiteral("ł")) < 0 &&
                      collator.compare(QStringLiteral("ź"), QStringLiteral("ż")) < 0 &&
                      collator.compare(QStringLiteral("Ab"), QStringLiteral("ab")) == 0;
    }
};

const Collation &collation()
{
    thread_local const Collation instance;
    return instance;
}

} // namespace

int ComparePolishAlphabet(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const quint32 wa = weight(a.at(i));
        const quint32 wb = weight(b.at(i));
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // When the weights match up to the shorter length, the shorter string comes first. Earlier,
    // "la" precedes "ła" because 432 is less than 433.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int ComparePolish(const QString &a, const QString &b)
{
    const Collation &c = collation();
    if (c.knowsPolish)
        return c.collator.compare(a, b);
    return ComparePolishAlphabet(a, b);
}
