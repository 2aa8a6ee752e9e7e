#include "TextWrap.h"

#include <algorithm>

namespace
{

bool isTrimmed(QChar c)
{
    return c.unicode() <= 32;
}

} // namespace

QString TrimControl(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isTrimmed(s.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(s.at(end - 1)))
        --end;
    return s.mid(begin, end - begin).toString();
}

QString ParagraphLines::From(int pos, int end)
{
    if (m_nextLineFeed < pos) {
        m_nextLineFeed = int(m_text.indexOf(QLatin1Char('\n'), pos));
        if (m_nextLineFeed < 0)
            m_nextLineFeed = int(m_text.size());
    }
    const int paragraphEnd = qMin(m_nextLineFeed, end);
    m_lineFeed = m_nextLineFeed < end ? m_nextLineFeed : -1;
    if (pos < m_start || pos > m_end || paragraphEnd != m_end) {
        m_start = pos;
        m_end = paragraphEnd;
        m_chars.resize(0);
        m_sources.resize(0);
        m_chars.reserve(paragraphEnd - pos);
        m_sources.reserve(paragraphEnd - pos);
        for (int i = pos; i < paragraphEnd; ++i) {
            if (m_text.at(i) == QLatin1Char('\r'))
                continue;
            m_chars.append(m_text.at(i));
            m_sources.append(i);
        }
    }
    m_first = int(std::lower_bound(m_sources.cbegin(), m_sources.cend(), pos) - m_sources.cbegin());
    return QString::fromRawData(m_chars.constData() + m_first, m_chars.size() - m_first);
}

int WordBreak(const QString &line, int over)
{
    const int fits = over - 1;
    const int hyphen = int(QStringView(line).left(fits).lastIndexOf(QLatin1Char('-')));
    if (hyphen > 0)
        return hyphen + 1;
    return qMax(1, fits);
}

int FirstOverflow(const QString &line, int width, const TextWidthFunction &measure)
{
    const int n = int(line.size());
    if (n == 0)
        return -1;
    int fits = 0; // a prefix length known to fit
    int step = 8;
    int probe = qMin(step, n);
    while (measure(line, probe) <= width) {
        fits = probe;
        if (probe == n)
            return -1;
        step *= 2;
        probe = qMin(fits + step, n);
    }
    int over = probe; // a prefix length known to overflow
    while (over - fits > 1) {
        const int mid = fits + (over - fits) / 2;
        if (measure(line, mid) <= width)
            fits = mid;
        else
            over = mid;
    }
    return over;
}

WrappedText WrapText(const QString &text, int width, const TextWidthFunction &measure)
{
    WrappedText out;
    ParagraphLines paragraphs(text);
    // The rest is the text from `begin` to `end`; it starts untrimmed.
    int begin = 0;
    int end = int(text.size());
    while (begin < end) {
        const QString line = paragraphs.From(begin, end);
        int keep;
        const int over = FirstOverflow(line, width, measure);
        if (over < 0) {
            // Everything up to the line feed fits; the line feed itself is dropped.
            keep = int(line.size());
            begin = paragraphs.LineFeed() < 0 ? end : paragraphs.LineFeed() + 1;
        } else {
            const int space = int(QStringView(line).left(over).lastIndexOf(QLatin1Char(' ')));
            // Cut at the last space; the space goes back with what follows it and is trimmed
            // away. A line without one is broken inside its word.
            keep = space >= 0 ? space : WordBreak(line, over);
            if (keep > 0)
                begin = paragraphs.SourceOf(keep - 1) + 1;
        }
        // The rest is trimmed at both ends after every line.
        while (begin < end && isTrimmed(text.at(begin)))
            ++begin;
        while (end > begin && isTrimmed(text.at(end - 1)))
            --end;
        const QString finished = TrimControl(QStringView(line).left(keep));
        out.Widths.append(finished.isEmpty() ? 0 : measure(finished, int(finished.size())));
        out.Lines.append(finished);
    }
    return out;
}

const WrappedText &WrapCache::Get(const QString &text, int width, const TextWidthFunction &measure)
{
    Key key{text, width};
    auto it = m_entries.constFind(key);
    if (it != m_entries.constEnd())
        return *it;
    // A plain bound on memory: a grid rarely holds more distinct texts than this.
    if (m_entries.size() >= m_maxEntries)
        m_entries.clear();
    return *m_entries.insert(key, WrapText(text, width, measure));
}
