#pragma once

#include "FolderRows.h"
#include "PrintEngine.h"

#include <QString>
#include <QStringList>

// The action plan (landscape) and the list of employees acquainted with the assessment
// (portrait) of the assessment printout. Each page is drawn on a page whose job the caller
// opened; the functions return the first row or name that is left for the next page.

// The top of the first plan row and the foot of the plan's frame, in page units. The frame ends
// a little above the foot of the page, so that the credit line below it stands clear of it.
constexpr int PlanBodyTop = 2600;
constexpr int PlanBodyLimit = 9850;

// A plan row's height in page units: a line of 150 for every line of the taller of the task and
// the hazards columns, wrapped as they print.
int PlanPrintRowHeight(PrintCanvas &canvas, const PlanRow &row);

// The plan's headline, frame and column heads, then the rows from `first` that fit above the
// frame's foot; a row too tall for an empty page is printed alone, cut at the foot. Returns the
// first row not printed (rows.size() when done). An empty list prints as one empty row.
int PrintPlanPage(PrintCanvas &canvas, const PlanRows &rows, int first);

// The maker's credit line of the plan page, on the foot of the page below the frame: as large
// on the paper as on the portrait pages.
void PrintPlanCreditLine(PrintCanvas &canvas);

// Names per page of the acquaintance list.
constexpr int AcquaintanceSlots = 26;
// The line step of a workstation name that wraps on the acquaintance list, and the foot of the
// list's columns, a little above the frame's bottom border.
constexpr int AcquaintanceNameStep = 175;
constexpr int AcquaintanceFoot = 9890;
// The name slots that fit between top and the frame's foot: 26 below the usual heads, fewer
// when a long workstation name moved the heads down.
int AcquaintanceSlotsBelow(int top);

// One page of the acquaintance list with the names from `first`; returns the first name left
// for the next page. Measures longer than the page are cut at its foot.
int PrintAcquaintancePage(PrintCanvas &canvas, const QString &positionName, const QString &measures,
                          const QStringList &persons, int first);
