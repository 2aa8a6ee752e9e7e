#pragma once

#include "FolderRows.h"
#include "PrintEngine.h"

#include <QString>
#include <QStringList>

#include <optional>

// The action plan (landscape) and the list of employees acquainted with the assessment
// (portrait) of the assessment printout. Each page is drawn on a page whose job the caller
// opened; the functions return where the next page goes on.

// The top of the first plan row and the foot of the plan's frame, in page units. The frame ends
// a little above the foot of the page, so that the credit line below it stands clear of it.
constexpr int PlanBodyTop = 2600;
constexpr int PlanBodyLimit = 9850;

// A plan row's height in page units: a line of 150 for every line of the taller of its texts,
// wrapped as they print, and a little room below the last.
int PlanPrintRowHeight(PrintCanvas &canvas, const PlanRow &row);

// The plan's headline, frame and column heads, then the rows from `from` that fit above the
// frame's foot. A row too tall for an empty page starts a page and goes on over the following
// ones, each part under the page's heads: its texts go on line by line, its number stands in
// every part and its other cells of one line in its first part. Returns where the plan goes on,
// nothing once it is done. An empty list prints as one empty row.
std::optional<TablePosition> PrintPlanPage(PrintCanvas &canvas, const PlanRows &rows,
                                           TablePosition from = {});

// The maker's credit line of the plan page, on the foot of the page below the frame: as large
// on the paper as on the portrait pages.
void PrintPlanCreditLine(PrintCanvas &canvas);

// Every page of the plan, each a print job titled `title`, with the plan's credit line when
// `creditLine` is set. False when a job could not be started or finished.
bool PrintPlanPages(PrintJobSink &sink, const QString &title, const PlanRows &rows,
                    bool creditLine);

// Names per page of the acquaintance list.
constexpr int AcquaintanceSlots = 26;
// The line step of a workstation name that wraps on the acquaintance list, and the foot of the
// list's columns, a little above the frame's bottom border.
constexpr int AcquaintanceNameStep = 175;
constexpr int AcquaintanceFoot = 9890;
// The name slots that fit between top and the frame's foot: 26 below the usual heads, fewer
// when a long workstation name moved the heads down.
int AcquaintanceSlotsBelow(int top);

// Where the acquaintance list goes on: the first name on a page and the first line of the
// measures there.
struct AcquaintancePageStart {
    int Person = 0;
    int Measures = 0;
};

// One page of the acquaintance list with the names from `start`. Measures that fit the column
// stand whole on every page; longer ones go on in the column of the next page, from the line
// where this one stopped. Returns where the list goes on, nothing once names and measures are
// done.
std::optional<AcquaintancePageStart>
PrintAcquaintancePage(PrintCanvas &canvas, const QString &positionName, const QString &measures,
                      const QStringList &persons, AcquaintancePageStart start = {});

// Every page of the acquaintance list, at least one, each a print job titled `title`, with the
// credit line when `creditLine` is set. False when a job could not be started or finished.
bool PrintAcquaintancePages(PrintJobSink &sink, const QString &title, const QString &positionName,
                            const QString &measures, const QStringList &persons, bool creditLine);
