#include "TextWrap.h"

namespace
{

bool isTrimmed(QChar c)
{
    return c.unicode() <= 32;
}

} // namespace

QString TrimControl(const QString &s)
{
    int begin = 0;
    int end = int(s.size());
    while (begin < end && isTrimmed(s.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(s.at(end - 1)))
        --end;
    return s.mid(begin, end - begin);
}

int WordBreak(const QString &line, int over)
{
    const int fits = over - 1;
    const int hyphen = int(line.left(fits).lastIndexOf(QLatin1Char('-')));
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
    QString rest = text;
    QString line;
    while (!rest.isEmpty()) {
        // The candidate line: the rest up to the first line feed, carriage returns dropped.
        const int lf = int(rest.indexOf(QLatin1Char('\n')));
        const int segmentEnd = lf < 0 ? int(rest.size()) : lf;
        line.clear();
        QVector<int> sourcePos; // where each character of the line stood in the rest
        line.reserve(segmentEnd);
        for (int i = 0; i < segmentEnd; ++i) {
            if (rest.at(i) == QLatin1Char('\r'))
                continue;
            line.append(rest.at(i));
            sourcePos.append(i);
        }
        int consumed;
        const int over = FirstOverflow(line, width, measure);
        if (over < 0) {
            // Everything up to the line feed fits; the line feed itself is dropped.
            consumed = lf < 0 ? segmentEnd : lf + 1;
        } else {
            line.truncate(over);
            const int space = int(line.lastIndexOf(QLatin1Char(' ')));
            // Cut at the last space; the space goes back with what follows it and is trimmed
            // away. A line without one is broken inside its word.
            const int keep = space >= 0 ? space : WordBreak(line, over);
            consumed = keep > 0 ? sourcePos.at(keep - 1) + 1 : 0;
            line.truncate(keep);
        }
        rest.remove(0, consumed);
        rest = TrimControl(rest);
        line = TrimControl(line);
        out.Widths.append(line.isEmpty() ? 0 : measure(line, int(line.size())));
        out.Lines.append(line);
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
