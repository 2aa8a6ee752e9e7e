#include "VelmorEditorDates.h"

#include "VelmorText.h"

namespace
{

// The ten characters that start two before the hyphen at `hyphen`; empty when they do not fit.
QString dateAround(const QString &text, qsizetype hyphen)
{
    if (hyphen < 2 || hyphen - 2 + 10 > text.size())
        return QString();
    return text.mid(hyphen - 2, 10);
}

} // namespace

EstimateDates DatesFromNodeText(const QString &text)
{
    EstimateDates dates;
    const qsizetype first = text.indexOf(QLatin1Char('-'));
    if (first < 0)
        return dates;
    const QString date = dateAround(text, first);
    if (IsValidDateText(date)) {
        dates.Date = date;
        // The proposal: the same day a year later, or the last day of that month when it has
        // no such day (29-02 after a leap year).
        const int year = date.mid(6, 4).toInt() + 1;
        const int month = date.mid(3, 2).toInt();
        int day = date.left(2).toInt();
        if (month >= 1 && month <= 12)
            day = qMin(day, QDate(year, month, 1).daysInMonth());
        const QString proposed = QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')) +
                                 date.mid(2, 4) + QString::number(year);
        if (IsValidDateText(proposed))
            dates.Next = proposed;
    }
    const qsizetype second = text.indexOf(QLatin1Char('-'), first + 1);
    if (second < 0)
        return dates;
    const qsizetype third = text.indexOf(QLatin1Char('-'), second + 1);
    if (third < 0)
        return dates;
    const QString next = dateAround(text, third);
    dates.Next = IsValidDateText(next) ? next : QString();
    return dates;
}

QString NewEstimateNodeText(const QDate &day)
{
    return EstimateNodePrefix + day.toString(QStringLiteral("dd-MM-yyyy"));
}

QString EstimateNodeText(const QString &date, const QString &next)
{
    return EstimateNodePrefix + date + EstimateNextInfix + next;
}
