#pragma once

#include "FolderRows.h"

#include <QString>
#include <QVector>

// The rules of card parts I and II and of the summary risk category, on plain rows, so that
// they can be tested without a window. The editor pages apply them to their grids.

// ---- Editor modes ----

// Modes in which the pages can be edited: 1, 2, 4, 11 and 13.
bool IsEditableMode(qint32 mode);
// Modes that only show a template or an assessment (3 and 12): painted in button face.
bool IsViewMode(qint32 mode);
// Modes in which requirements are answered and hazards assessed (11 and 13).
bool IsAnsweringMode(qint32 mode);
// Template modes 1 to 4: the answer and assessment columns are hidden.
bool IsTemplateMode(qint32 mode);

// ---- Loading a grid ----

// Fills a grid as the folder-file readers do: each record goes into row 0 while row 0 is blank,
// otherwise it is appended. The result always has at least one row. (The readers of
// FolderFiles.h apply the same rule; this is for rows that come from elsewhere.)
RequirementRows GridFromRecords(const RequirementRows &records);
MenaceRows GridFromRecords(const MenaceRows &records);

// ---- Card part I: requirements ----

inline const QString AnswerOpen = QStringLiteral("?");
inline const QString AnswerYes = QStringLiteral("Tak");
inline const QString AnswerNo = QStringLiteral("Nie");

// False for the empty list; otherwise true when no row is answered exactly "?".
bool AllRequirementsAnswered(const RequirementRows &rows);
// -1 for the empty list; otherwise the rows answered exactly "Nie".
qint32 CountUnmetRequirements(const RequirementRows &rows);
// "?" -> "Tak" -> "Nie" -> "?"; any other answer stays as it is.
QString NextAnswer(const QString &answer);

// The list is empty while every cell of row 0 is empty (one blank row). A first row that
// holds any text is a row of the list: Nowe never overwrites it and the queries count it.
inline bool RequirementListEmpty(const RequirementRows &rows)
{
    return rows.isEmpty() || rows.first().isBlank();
}

// Row edits of the requirement page. Each keeps at least one row and returns the row that
// becomes current. `row` is what the memos hold; its answer is set to "?".
int RequirementNew(RequirementRows &rows, RequirementRow row);
int RequirementInsert(RequirementRows &rows, int current, RequirementRow row);
int RequirementCorrect(RequirementRows &rows, int current, RequirementRow row);
int RequirementDelete(RequirementRows &rows, int current);

struct RequirementButtonStates {
    bool Clear = false;
    bool New = false;
    bool Insert = false;
    bool Correct = false;
    bool Delete = false;
    bool operator==(const RequirementButtonStates &o) const
    {
        return Clear == o.Clear && New == o.New && Insert == o.Insert && Correct == o.Correct &&
               Delete == o.Delete;
    }
};
// memosHaveText: any of the three memos holds text; firstRowUsed: any cell of row 0 holds text.
RequirementButtonStates RequirementButtons(qint32 mode, bool memosHaveText, bool firstRowUsed);

// Requirement texts are joined in the grid when equal up to the case of ASCII letters.
bool SameJoinText(const QString &a, const QString &b);

// ---- Card part II: hazards ----

inline const QString CategoryNone = QStringLiteral("Brak");

// The category 1 to 5 that a text holds, 0 for anything else ("Brak", empty, "?", "12", ...).
qint32 CategoryValue(const QString &text);
// The item of a category box for a category text: 0 for "Brak", 1..5 for "1".."5", else -1
// (no item), so that a selected hazard shows exactly what its rows hold.
int CategoryBoxIndex(const QString &text);

// False for the empty list; otherwise true when the first row of every group is assessed.
bool AllMenacesAssessed(const MenaceRows &rows);
// The highest employer assessment that is a category 1..5; 0 when none is (or the list is empty).
qint32 HighestEmployerCategory(const MenaceRows &rows);

// The list is empty while every cell of row 0 is empty.
inline bool MenaceListEmpty(const MenaceRows &rows)
{
    return rows.isEmpty() || rows.first().isBlank();
}

// The first row of the group that `row` belongs to (looks at most two rows up).
int FirstRowOfGroup(const MenaceRows &rows, int row);
// 3 when the row two below the first row belongs to the group, else 2 (clipped to the list).
int GroupSize(const MenaceRows &rows, int first);

// Group numbers 0, 1, 2, ... in row order; a new group starts where the number changes.
void RenumberGroups(MenaceRows &rows);

// What the hazard memos and boxes hold. Categories are the boxes' texts ("" for no item).
struct MenaceInput {
    QString Source;
    QString Menace;
    QString Protection[3];
    QString Category[3];
    bool ThirdWanted = false; // memo 5 has a line and box 3 holds a category
};

// Row edits of the hazard page; each returns the row that becomes current. New, Insert and
// Delete leave the group numbers to RenumberGroups (new rows carry -1).
int MenaceNew(MenaceRows &rows, const MenaceInput &in);
int MenaceInsert(MenaceRows &rows, int current, const MenaceInput &in);
int MenaceCorrect(MenaceRows &rows, int current, const MenaceInput &in);
int MenaceDelete(MenaceRows &rows, int current);
// The employer's assessment by double click: an assessed hazard goes back to "?", an open one
// takes the clicked variant's category when it is one of 1..5. True when anything changed.
bool ToggleEmployerAssessment(MenaceRows &rows, int row);

struct MenaceButtonStates {
    bool Clear = false;
    bool New = false;
    bool Insert = false;
    bool Correct = false;
    bool Delete = false;
    bool ThirdVariant = false; // memo 5 writable and box 3 enabled
    bool operator==(const MenaceButtonStates &o) const
    {
        return Clear == o.Clear && New == o.New && Insert == o.Insert && Correct == o.Correct &&
               Delete == o.Delete && ThirdVariant == o.ThirdVariant;
    }
};
// anyInput: a memo holds text or a box a category; variantsComplete: memos 1 to 4 hold text and
// boxes 1 and 2 a category; firstRowComplete: cells 0 to 3 of row 0 hold text;
// secondCategory: box 2 holds a category.
MenaceButtonStates MenaceButtons(qint32 mode, bool anyInput, bool variantsComplete,
                                 bool firstRowComplete, bool secondCategory);

// ---- Summary risk category ----

// Highest employer assessment plus one when a requirement is unmet, at most 5.
qint32 SummaryCategoryOf(qint32 highestEmployerCategory, qint32 unmetRequirements);
// The announcement of a category 1..5; empty for 0 (nothing is announced).
QString SummaryCategoryMessage(qint32 category);
// The half period of the blinking of a category's number, in milliseconds; 0 when none blinks.
int CategoryBlinkInterval(qint32 category);
