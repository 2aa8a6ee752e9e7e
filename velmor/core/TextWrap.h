#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Width in pixels of the first `length` characters of `text`, in the font the cell is drawn with.
// The grids pass one built on QFontMetrics; tests pass a fixed-width one. The wrapping hands
// it views of a longer text: it may read the characters after `length`, but keeps no copy.
using TextWidthFunction = std::function<int(const QString &text, int length)>;

// A cell text broken into the lines that fit a column.
struct WrappedText {
    QStringList Lines;   // the finished lines; empty for an empty text
    QVector<int> Widths; // the measured width of each line, for centring

    // An empty text still takes one line: the cell keeps at least one line of height.
    int LineCount() const { return Lines.isEmpty() ? 1 : int(Lines.size()); }
};

// Removes every character of code 0 to 32 from both ends, into a string of its own.
QString TrimControl(QStringView s);

// The candidate lines of a text as both wrapping rules measure them: the characters from a
// position up to the next line feed, carriage returns dropped. Each paragraph is copied once
// and every candidate taken from it is a view of that copy, so that breaking a long paragraph
// into thousands of short lines costs time linear in its length, not a copy of its rest for
// each line.
class ParagraphLines
{
public:
    explicit ParagraphLines(const QString &text) : m_text(text) {}

    // The candidate line at `pos`, ending at the first line feed or at `end`. It shares the
    // paragraph's characters: it is valid until the next call, and no copy of it may outlive
    // the call.
    QString From(int pos, int end);
    // Where character `index` of the last candidate stands in the text.
    int SourceOf(int index) const { return m_sources.at(m_first + index); }
    // The line feed that ends the last candidate, or -1 when it ends at `end`.
    int LineFeed() const { return m_lineFeed; }

private:
    const QString &m_text;
    QString m_chars;        // the paragraph without its carriage returns
    QVector<int> m_sources; // where each of its characters stands in the text
    int m_start = -1;       // the paragraph is the text from m_start to m_end
    int m_end = -1;
    int m_nextLineFeed = -1; // the first line feed at or after the last position asked for
    int m_first = 0;         // the paragraph's first character in the last candidate
    int m_lineFeed = -1;
};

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
