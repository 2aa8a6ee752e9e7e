#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Width in pixels of the first `length` characters of `text`, in the font the cell is drawn with.
// The grids pass one built on QFontMetrics; tests pass a fixed-width one.
using TextWidthFunction = std::function<int(const QString &text, int length)>;

// A cell text broken into the lines that fit a column.
struct WrappedText {
    QStringList Lines;   // the finished lines; empty for an empty text
    QVector<int> Widths; // the measured width of each line, for centring

    // An empty text still takes one line: the cell keeps at least one line of height.
    int LineCount() const { return Lines.isEmpty() ? 1 : int(Lines.size()); }
};

// Removes every character of code 0 to 32 from both ends.
QString TrimControl(const QString &s);

// The smallest prefix length of `line` that is wider than `width`, or -1 when the whole line
// fits. Taking characters one by one and measuring after each would give the same answer;
// a galloping search does it with a handful of measurements, as widths grow with length.
int FirstOverflow(const QString &line, int width, const TextWidthFunction &measure);

// Where a line that has no space to break at is cut, when its first `over` characters are wider
// than the width: after its last hyphen among the characters that fit ("mięśniowo-"), else before
// the first character that does not fit, so that no glyph reaches past the width. A line keeps at
// least one character, however narrow the width, so that wrapping always ends.
int WordBreak(const QString &line, int over);

// Breaks a cell text into lines no wider than `width`, the grids' own rule:
// CR is dropped, LF ends a line, a line that overflows is cut at its last space, a word without
// a space is broken as WordBreak says, and lines and the rest are trimmed of every character up
// to code 32, so empty lines vanish.
WrappedText WrapText(const QString &text, int width, const TextWidthFunction &measure);

// Wrapped lines kept per text and width, because the grids paint often and wrapping
// measures a lot. One cache serves one font: clear it when the font changes.
class WrapCache
{
public:
    explicit WrapCache(int maxEntries = 20000) : m_maxEntries(maxEntries) {}

    const WrappedText &Get(const QString &text, int width, const TextWidthFunction &measure);
    void Clear() { m_entries.clear(); }
    int Size() const { return int(m_entries.size()); }

private:
    struct Key {
        QString Text;
        int Width;
        bool operator==(const Key &o) const { return Width == o.Width && Text == o.Text; }
    };
    friend size_t qHash(const Key &key, size_t seed)
    {
        return qHashMulti(seed, key.Text, key.Width);
    }

    QHash<Key, WrappedText> m_entries;
    int m_maxEntries;
};
