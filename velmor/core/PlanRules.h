#pragma once

#include "FolderRows.h"
#include "TextWrap.h"

#include <QStringList>

// The rules of the action plan page: its row commands, button enabling, the amount field and
// the plan grid's own line breaking. Kept apart from the widgets so that they are tested alone.

constexpr int PlanColumnCount = 7;
// The height every row is set back to before the grid grows it again to fit its cells.
constexpr int PlanRowHeight = 16;

QStringList PlanCells(const PlanRow &row);
PlanRow PlanRowFromCells(const QStringList &cells);

// The plan is edited in the assessment modes that write it (new and corrected assessment).
bool IsPlanEditingMode(qint32 mode);

// The plan holds no task while every cell of its first row is empty, as on the other grids.
// A task may lack a description (a deadline alone makes one), so the description cell alone
// cannot tell.
bool PlanListEmpty(const PlanRows &rows);

// Column 0 := 1 to N, unless the plan is empty. Returns true when it numbered the rows.
bool NumberPlanRows(PlanRows &rows);

// Columns 1 to 6 of `row` := those of `fields`; the number is left to NumberPlanRows.
void WritePlanFields(PlanRow &row, const PlanRow &fields);

// The row commands; each returns the row to select afterwards. `current` is clamped to the
// rows that exist. None of them numbers the rows.
int PlanNew(PlanRows &rows, const PlanRow &fields);
int PlanInsert(PlanRows &rows, int current, const PlanRow &fields);
int PlanCorrect(PlanRows &rows, int current, const PlanRow &fields);
// Deleting the only task empties all of its cells, the number included, so that the plan
// counts as empty again.
int PlanDelete(PlanRows &rows, int current);

// Which of the six fields hold text.
struct PlanFieldsFilled {
    bool Task = false;
    bool Deadline = false;
    bool Amount = false;
    bool Responsible = false;
    bool Hazards = false;
    bool Persons = false;
};

struct PlanButtonStates {
    bool Clear = false;
    bool New = false;
    bool Insert = false;
    bool Correct = false;
    bool Delete = false;
};

PlanButtonStates PlanButtons(qint32 mode, const PlanFieldsFilled &filled, bool listEmpty);

// The amount field's value: a decimal comma or point, spaces ignored; text that is not a
// number counts as 0, as does a value beyond PlanAmountLimit in either direction.
constexpr double PlanAmountLimit = 1e12;
double PlanAmountValue(const QString &text);
// What the amount column holds for the field's text: FormatMoney of its value.
QString PlanAmountCell(const QString &fieldText);

// Breaks a plan cell text into lines as the plan grid counts and draws them: characters taken
// one by one, CR dropped, LF ending a line, a line fitting while its width plus 2 pixels does
// not exceed `width`, a too-wide line cut back at its last space (which then begins the next
// line), a line without a space to cut at allowed the whole width and broken as WordBreak says
// where it is wider. Nothing is trimmed while breaking, so empty lines of the text stay lines;
// the lines returned are the finished lines trimmed at both ends of every character up to code
// 32, as they are drawn, with their widths. An empty text is one line.
WrappedText PlanWrapText(const QString &text, int width, const TextWidthFunction &measure);
