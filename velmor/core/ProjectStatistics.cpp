/*
 * Counts the section, position and estimate nodes of a project tree and lists the assessments
 * falling due, using its own day count on "dd-mm-yyyy" texts rather than a calendar.
 * AnalyzeProject walks the tree depth-first and carries the ancestors' texts, so each due
 * assessment is listed by its path. StatisticReportLines turns the result into headed report
 * lines. Today's date comes from StatisticTodayText, which is fed by a replaceable clock.
 */
#include "ProjectStatistics.h"

#include "VelmorText.h"

namespace
{

// The number of the characters from `from` (0-based), digits only; 0 when any is not a digit
// or the text is too short.
int numberAt(const QString &text, int from, int count)
{
    // Example: for "15-03-2024", numberAt(text, 6, 2) is 20 and numberAt(text, 8, 2) is 24.
    if (from + count > text.size())
        return 0;
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

int centuryOf(const QString &date)
{
    return numberAt(date, 6, 2);
}

StatisticClock &statisticClock()
{
    static StatisticClock c;
    return c;
}

} // namespace

int DayNumber(const QString &date)
{
    static const int monthDays[11] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30};
    // Example: "15-03-2024" gives 31 + 28 for January and February, + 15, + 365 x 24 = 8834. The
    // loop stops after eleven months, so a month number above 12 counts as 12.
    const int d = numberAt(date, 0, 2);
    const int m = numberAt(date, 3, 2);
    const int yy = numberAt(date, 8, 2);
    int before = 0;
    for (int i = 0; i + 1 < m && i < 11; ++i)
        before += monthDays[i];
    return before + d + 365 * yy;
}

int DayDistance(const QString &from, const QString &to)
{
    // Example: from 01-06-2099 to 01-06-2100 the day numbers are 36287 and 152, and the century
    // term adds 36500, giving 365.
    return DayNumber(to) - DayNumber(from) + 36500 * (centuryOf(to) - centuryOf(from));
}

QString EstimateReferenceDate(const QString &nodeText)
{
    const int hyphen = nodeText.indexOf(QLatin1Char('-'));
    // This also covers a text with no hyphen (-1) and a hyphen too near the start to follow a
    // two-digit day.
    if (hyphen < 2)
        return QString();
    const QString date = nodeText.mid(hyphen - 2, 10);
    return IsValidDateText(date) ? date : QString();
}

bool IsDueWithinMonth(const QString &reference, const QString &today)
{
    // Example: reference 01-06-2023 (8547) and today 02-05-2024 (8882) are 335 apart, so the
    // assessment is due within the month but not within the week. There is no upper bound, so an
    // overdue assessment stays in both lists.
    return DayDistance(reference, today) >= DueMonthDays;
}

bool IsDueWithinWeek(const QString &reference, const QString &today)
{
    return DayDistance(reference, today) >= DueWeekDays;
}

bool IsDueToday(const QString &reference, const QString &today)
{
    // A date of a later year is not due yet, whatever its day and month.
    return reference.left(5) == today.left(5) && numberAt(reference, 6, 4) < numberAt(today, 6, 4);
}

QString EstimatePathLine(const QStringList &ancestors)
{
    return QStringLiteral("Projekt:") + ancestors.join(QLatin1Char('/'));
}

namespace
{

void walk(const ProjectNode &node, QStringList &ancestors, const QString &today,
          ProjectStatistics &s)
{
    // Nodes of other kinds are not counted, but their children are still visited.
    if (node.data.is(nkSection))
        ++s.sections;
    else if (node.data.is(nkPosition))
        ++s.positions;
    else if (node.data.is(nkEstimate)) {
        ++s.estimates;
        // A text without a valid date cannot be placed in the yearly cycle: it is counted
        // but never listed as due.
        const QString reference = EstimateReferenceDate(node.text);
        if (!reference.isEmpty()) {
            const QString path = EstimatePathLine(ancestors);
            if (IsDueWithinMonth(reference, today))
                s.dueMonth << path;
            if (IsDueWithinWeek(reference, today))
                s.dueWeek << path;
            if (IsDueToday(reference, today))
                s.dueToday << path;
        }
    }
    // The node's text is pushed only after its own path line is built, so an assessment's path
    // ends at its parent. It is popped after the children to keep the list balanced.
    ancestors << node.text;
    for (const ProjectNode &child : node.children)
        walk(child, ancestors, today, s);
    ancestors.removeLast();
}

} // namespace

ProjectStatistics AnalyzeProject(const ProjectTree &tree, const QString &today)
{
    ProjectStatistics s;
    QStringList ancestors;
    for (const ProjectNode &root : tree.roots)
        walk(root, ancestors, today, s);
    return s;
}

QVector<StatisticLine> StatisticReportLines(const QString &projectName, const ProjectStatistics &s)
{
    QVector<StatisticLine> lines;
    auto heading = [&](const QString &text) { lines.append({text, true}); };
    auto line = [&](const QString &text) { lines.append({text, false}); };
    // Each count is a heading, its number and an empty line. A list with no paths adds nothing,
    // not even its heading.
    auto count = [&](const QString &title, int n) {
        heading(title);
        line(QString::number(n));
        line(QString());
    };
    auto list = [&](const QString &title, const QStringList &paths) {
        if (paths.isEmpty())
            return;
        heading(title);
        for (const QString &path : paths)
            line(path);
        line(QString());
    };

    heading(QString());
    heading(QStringLiteral("Nazwa projektu"));
    line(projectName);
    line(QString());
    count(QStringLiteral("Ilość działów"), s.sections);
    count(QStringLiteral("Ilość stanowisk"), s.positions);
    count(QStringLiteral("Ilość ocen ryzyka zawodowego na stanowisku"), s.estimates);
    count(QStringLiteral("Ilość ocen ryzyka zawodowego na stanowisku do wykonania w najbliższym "
                         "miesiącu"),
          s.dueMonth.size());
    list(QStringLiteral("Lista ocen ryzyka zawodowego na stanowisku do wykonania w najbliższym "
                        "miesiącu"),
         s.dueMonth);
    count(QStringLiteral("Ilość ocen ryzyka zawodowego na stanowisku do wykonania w najbliższym "
                         "tygodniu"),
          s.dueWeek.size());
    list(QStringLiteral("Lista ocen ryzyka zawodowego na stanowisku do wykonania w najbliższym "
                        "tygodniu"),
         s.dueWeek);
    count(QStringLiteral("Ilość ocen ryzyka zawodowego na stanowisku do wykonania dziś"),
          s.dueToday.size());
    list(QStringLiteral("Lista ocen ryzyka zawodowego na stanowisku do wykonania w dniu "
                        "dzisiejszym"),
         s.dueToday);
    return lines;
}

void setStatisticClock(StatisticClock c)
{
    statisticClock() = std::move(c);
}

QString StatisticTodayText()
{
    // An empty clock function falls back to the system date.
    const QDate today = statisticClock() ? statisticClock()() : QDate::currentDate();
    return today.toString(QStringLiteral("dd-MM-yyyy"));
}
