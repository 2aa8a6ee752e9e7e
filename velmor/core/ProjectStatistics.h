#pragma once

#include "ProjectTree.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// The project statistics: what the tree holds and which assessments fall due. Everything is
// taken from the tree as it stands; nothing is read from disk.

// The program's own day count of a date "dd-mm-yyyy": the days of the months before the month
// (February always 28) + the day + 365 x the last two digits of the year. Leap days and the
// century are ignored, so 29-02-2004 counts as 01-03-2004. Characters that are not digits
// count as 0, so a broken text gives a number but never an error.
int DayNumber(const QString &date);

// Day numbers from `from` to `to`. Within a century this is DayNumber(to) - DayNumber(from);
// across centuries each century adds its 36500 days, so that an assessment of 2099 still falls
// due in 2100.
int DayDistance(const QString &from, const QString &to);

// The date an assessment falls due from: the date of the last assessment, the ten characters
// that begin two before the first "-" of the node text ("Ocena ryzyka z dnia dd-mm-yyyy",
// later followed by " następna ocena " and the next date). Empty when those characters are not
// a valid date text.
QString EstimateReferenceDate(const QString &nodeText);

// Day number differences from the reference date at which an assessment is due within the
// coming month and within the coming week (its yearly cycle less 30 and less 7).
constexpr int DueMonthDays = 335;
constexpr int DueWeekDays = 358;

bool IsDueWithinMonth(const QString &reference, const QString &today);
bool IsDueWithinWeek(const QString &reference, const QString &today);
// Same day and month as today in an earlier year.
bool IsDueToday(const QString &reference, const QString &today);

// The path line of an assessment: "Projekt:" and the texts of its ancestors from the top of
// the tree down to its workstation, joined by "/".
QString EstimatePathLine(const QStringList &ancestors);

struct ProjectStatistics {
    int sections = 0;
    int positions = 0;
    int estimates = 0;
    // Path lines of the assessments due, in tree order.
    QStringList dueMonth;
    QStringList dueWeek;
    QStringList dueToday;
};

// Counts the nodes by kind and lists the assessments due as of `today` ("dd-mm-yyyy").
ProjectStatistics AnalyzeProject(const ProjectTree &tree, const QString &today);

// One line of the report: its text and whether it is a heading (bold and underlined).
struct StatisticLine {
    QString text;
    bool heading = false;

    bool operator==(const StatisticLine &o) const { return text == o.text && heading == o.heading; }
};

// The lines of the report in their order.
QVector<StatisticLine> StatisticReportLines(const QString &projectName,
                                            const ProjectStatistics &statistics);

// Today's date for the statistics; tests put a fixed date in place of the system clock
// (nullptr restores it).
using StatisticClock = std::function<QDate()>;
void setStatisticClock(StatisticClock clock);
// Today as "dd-mm-yyyy".
QString StatisticTodayText();
