/*
 * Implements the editor-mode tests, the row edits of the requirement and hazard lists, and the
 * summary category, all on plain row vectors. In both lists a single blank row 0 stands for the
 * empty list, so adding edits fill or replace that row rather than append behind it, and removing
 * the last entry leaves one blank row again. Hazard rows form groups of two or three consecutive
 * rows sharing a Group number, found by FirstRowOfGroup looking up and GroupSize looking down.
 * Those helpers tell groups apart only by differing numbers, which is why RenumberGroups follows
 * New, Insert and Delete. HighestEmployerCategory and CountUnmetRequirements feed
 * SummaryCategoryOf.
 */
#include "RiskRules.h"

bool IsEditableMode(qint32 mode)
{
    return mode == 1 || mode == 2 || mode == 4 || mode == 11 || mode == 13;
}

bool IsViewMode(qint32 mode)
{
    return mode == 3 || mode == 12;
}

bool IsAnsweringMode(qint32 mode)
{
    return mode == 11 || mode == 13;
}

bool IsTemplateMode(qint32 mode)
{
    return mode >= 1 && mode <= 4;
}

namespace
{

// Starts from one default-constructed row, so the result is never empty. A record replaces row 0
// while that row is blank, so a leading blank record leaves row 0 free for the next one: records
// {blank, A, B} give {A, B}.
template <typename Rows> Rows gridFromRecords(const Rows &records)
{
    Rows grid(1);
    for (const auto &record : records) {
        if (grid.first().isBlank())
            grid.first() = record;
        else
            grid.append(record);
    }
    return grid;
}

// Bounds row into 0..count-1, e.g. (7, 3) gives 2 and (-1, 3) gives 0. For count 0 the upper bound
// is raised to 0, so the result is 0 even though there is no row 0.
int clampRow(int row, int count)
{
    return qBound(0, row, qMax(0, count - 1));
}

} // namespace

RequirementRows GridFromRecords(const RequirementRows &records)
{
    return gridFromRecords(records);
}

MenaceRows GridFromRecords(const MenaceRows &records)
{
    return gridFromRecords(records);
}

// ---- Card part I ----

bool AllRequirementsAnswered(const RequirementRows &rows)
{
    // With nothing to answer, the empty list never counts as fully answered.
    if (RequirementListEmpty(rows))
        return false;
    for (const RequirementRow &row : rows) {
        if (row.Answer == AnswerOpen)
            return false;
    }
    return true;
}

qint32 CountUnmetRequirements(const RequirementRows &rows)
{
    // -1 keeps the empty list apart from a list with no unmet rows; SummaryCategoryOf adds nothing
    // for either.
    if (RequirementListEmpty(rows))
        return -1;
    qint32 count = 0;
    for (const RequirementRow &row : rows) {
        if (row.Answer == AnswerNo)
            ++count;
    }
    return count;
}

QString NextAnswer(const QString &answer)
{
    if (answer == AnswerOpen)
        return AnswerYes;
    if (answer == AnswerYes)
        return AnswerNo;
    if (answer == AnswerNo)
        return AnswerOpen;
    return answer;
}

int RequirementNew(RequirementRows &rows, RequirementRow row)
{
    // Every edit resets the answer, so the edited row counts as open for AllRequirementsAnswered.
    row.Answer = AnswerOpen;
    // A blank first row is the empty list: it is filled, never a row that holds text.
    if (rows.isEmpty() || rows.first().isBlank()) {
        if (rows.isEmpty())
            rows.append(row);
        else
            rows.first() = row;
        return 0;
    }
    rows.append(row);
    return int(rows.size()) - 1;
}

int RequirementInsert(RequirementRows &rows, int current, RequirementRow row)
{
    row.Answer = AnswerOpen;
    // The row goes before current. RequirementButtons enables Insert only when row 0 is used, so
    // this is not reached with the blank row 0 of an empty list.
    current = clampRow(current, int(rows.size()));
    rows.insert(current, row);
    return current;
}

int RequirementCorrect(RequirementRows &rows, int current, RequirementRow row)
{
    row.Answer = AnswerOpen;
    // An empty vector first gets a row to overwrite, so current can be indexed after clamping.
    if (rows.isEmpty())
        rows.append(RequirementRow());
    current = clampRow(current, int(rows.size()));
    rows[current] = row;
    return current;
}

int RequirementDelete(RequirementRows &rows, int current)
{
    // Deleting the only row leaves one blank row, the empty list.
    if (rows.size() <= 1) {
        rows = RequirementRows(1);
        return 0;
    }
    current = clampRow(current, int(rows.size()));
    rows.remove(current);
    // Rows {A,B,C}: deleting 2 gives {A,B} and returns 1; deleting 1 gives {A,C} and returns 0,
    // the row above; deleting 0 gives {B,C} and returns 0.
    if (current >= rows.size())
        return int(rows.size()) - 1;
    return qMax(0, current - 1);
}

RequirementButtonStates RequirementButtons(qint32 mode, bool memosHaveText, bool firstRowUsed)
{
    // Delete needs only a used row 0; Clear and New need memo text; Insert and Correct need both.
    const bool e = IsEditableMode(mode);
    RequirementButtonStates s;
    s.Clear = memosHaveText && e;
    s.New = memosHaveText && e;
    s.Insert = firstRowUsed && memosHaveText && e;
    s.Correct = firstRowUsed && memosHaveText && e;
    s.Delete = firstRowUsed && e;
    return s;
}

// Compares UTF-16 code units, raising only ASCII a–z by 32, so "Abc" matches "aBC" while other
// letters must match exactly and texts of different lengths never match.
bool SameJoinText(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        ushort x = a.at(i).unicode();
        ushort y = b.at(i).unicode();
        if (x >= 'a' && x <= 'z')
            x -= 32;
        if (y >= 'a' && y <= 'z')
            y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

// ---- Card part II ----

qint32 CategoryValue(const QString &text)
{
    // Only one character from '1' to '5' after trimming counts: " 3 " gives 3, "12" and "0" give
    // 0.
    const QString t = text.trimmed();
    if (t.size() == 1 && t.at(0) >= QLatin1Char('1') && t.at(0) <= QLatin1Char('5'))
        return t.at(0).unicode() - '0';
    return 0;
}

int CategoryBoxIndex(const QString &text)
{
    // "Brak" is item 0; any other text without a category gives -1, so no item is selected.
    if (text == CategoryNone)
        return 0;
    const qint32 value = CategoryValue(text);
    return value > 0 ? value : -1;
}

bool AllMenacesAssessed(const MenaceRows &rows)
{
    if (MenaceListEmpty(rows))
        return false;
    for (int r = 0; r < rows.size(); ++r) {
        // A group starts at row 0 or where Group differs from the row above. Only that first row
        // is checked, since ToggleEmployerAssessment writes one value to every row of the group.
        const bool first = r == 0 || rows.at(r).Group != rows.at(r - 1).Group;
        if (first && rows.at(r).EmployerCategory == AnswerOpen)
            return false;
    }
    return true;
}

qint32 HighestEmployerCategory(const MenaceRows &rows)
{
    if (MenaceListEmpty(rows))
        return 0;
    qint32 highest = 0;
    // Texts such as "?" or "Brak" count as 0.
    for (const MenaceRow &row : rows)
        highest = qMax(highest, CategoryValue(row.EmployerCategory));
    return highest;
}

int FirstRowOfGroup(const MenaceRows &rows, int row)
{
    if (rows.isEmpty())
        return 0;
    row = clampRow(row, int(rows.size()));
    const qint32 group = rows.at(row).Group;
    int first = row;
    // Looks at most two rows up; the two-up test overrides the one-up one, so with Group 5,5,5 row
    // 2 gives 0 and row 1 gives 0.
    if (row >= 1 && rows.at(row - 1).Group == group)
        first = row - 1;
    if (row >= 2 && rows.at(row - 2).Group == group)
        first = row - 2;
    return first;
}

int GroupSize(const MenaceRows &rows, int first)
{
    if (first < 0 || first >= rows.size())
        return 0;
    const qint32 group = rows.at(first).Group;
    // Counts down from first: 1 when the next row is missing or differs, 3 when the row two below
    // also matches, else 2. Group 0,0,1 from row 0 gives 2.
    if (first + 1 >= rows.size() || rows.at(first + 1).Group != group)
        return 1;
    if (first + 2 < rows.size() && rows.at(first + 2).Group == group)
        return 3;
    return 2;
}

void RenumberGroups(MenaceRows &rows)
{
    // Row 0 always gets 0, and the counter rises wherever the original number differs from the row
    // above: -1,-1,3,3,3 becomes 0,0,1,1,1.
    qint32 counter = 0;
    qint32 previous = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const qint32 old = rows.at(r).Group;
        if (r > 0 && old != previous)
            ++counter;
        previous = old;
        rows[r].Group = counter;
    }
}

namespace
{

MenaceRow variantRow(const MenaceInput &in, int variant)
{
    MenaceRow row;
    row.Source = in.Source;
    // -1 marks the rows as new until RenumberGroups runs.
    row.Group = -1;
    row.Menace = in.Menace;
    row.Protection = in.Protection[variant];
    row.ExpertCategory = in.Category[variant];
    row.EmployerCategory = AnswerOpen;
    return row;
}

MenaceRows hazardRows(const MenaceInput &in)
{
    // The first two variants are always made, the third only when ThirdWanted; every variant
    // starts unassessed.
    MenaceRows rows{variantRow(in, 0), variantRow(in, 1)};
    if (in.ThirdWanted)
        rows.append(variantRow(in, 2));
    return rows;
}

} // namespace

int MenaceNew(MenaceRows &rows, const MenaceInput &in)
{
    const MenaceRows added = hazardRows(in);
    // The blank row 0 is dropped and the hazard's rows are prepended from last to first, which
    // keeps their order at the top.
    if (rows.isEmpty() || rows.first().isBlank()) {
        // The empty list: the hazard takes the blank first row's place.
        if (!rows.isEmpty())
            rows.removeFirst();
        for (int i = int(added.size()) - 1; i >= 0; --i)
            rows.prepend(added.at(i));
        return 0;
    }
    rows += added;
    // Returns size - 2: with 4 rows and a three-row hazard added at 4..6, the result is 5, the
    // hazard's second row; with a two-row hazard it is the first.
    return int(rows.size()) - 2;
}

int MenaceInsert(MenaceRows &rows, int current, const MenaceInput &in)
{
    // A list of at most one row gets nothing inserted. Otherwise the hazard goes before the whole
    // group holding current, never inside it.
    if (rows.size() <= 1)
        return 0;
    const int first = FirstRowOfGroup(rows, current);
    const MenaceRows added = hazardRows(in);
    for (int i = int(added.size()) - 1; i >= 0; --i)
        rows.insert(first, added.at(i));
    return first;
}

int MenaceCorrect(MenaceRows &rows, int current, const MenaceInput &in)
{
    // With at most one row there is no group to correct; only current is clamped.
    if (rows.size() <= 1)
        return clampRow(current, int(rows.size()));
    current = clampRow(current, int(rows.size()));
    const int first = FirstRowOfGroup(rows, current);
    const int size = GroupSize(rows, first);
    // Each row of the group takes its variant's texts while EmployerCategory and Group stay; a
    // group of two takes only two variants, even when ThirdWanted is set.
    for (int i = 0; i < size; ++i) {
        MenaceRow &row = rows[first + i];
        row.Source = in.Source;
        row.Menace = in.Menace;
        row.Protection = in.Protection[i];
        row.ExpertCategory = in.Category[i];
    }
    return current;
}

int MenaceDelete(MenaceRows &rows, int current)
{
    if (rows.size() <= 1)
        return 0;
    current = clampRow(current, int(rows.size()));
    const int first = FirstRowOfGroup(rows, current);
    const int size = GroupSize(rows, first);
    // Taken before removal: when the group ended the list, the row above it becomes current (5
    // rows, group 3..4 deleted, returns 2). Otherwise current is clamped into the shorter list.
    const bool last = first + size >= rows.size();
    rows.remove(first, size);
    // Removing the only group leaves one blank row, the empty list.
    if (rows.isEmpty()) {
        rows = MenaceRows(1);
        return 0;
    }
    if (last)
        return first - 1;
    return clampRow(current, int(rows.size()));
}

bool ToggleEmployerAssessment(MenaceRows &rows, int row)
{
    if (rows.size() <= 1 || row < 0 || row >= rows.size())
        return false;
    const int first = FirstRowOfGroup(rows, row);
    const int size = GroupSize(rows, first);
    QString value;
    // The group's state is read from its first row; an open group takes the category of the
    // clicked row's variant.
    if (rows.at(first).EmployerCategory != AnswerOpen) {
        value = AnswerOpen;
    } else {
        // Only a real category can become the employer's assessment.
        const qint32 category = CategoryValue(rows.at(row).ExpertCategory);
        if (category == 0)
            return false;
        value = QString::number(category);
    }
    // Every row of the group gets the same value, which AllMenacesAssessed relies on when it
    // checks first rows only.
    for (int i = 0; i < size; ++i)
        rows[first + i].EmployerCategory = value;
    return true;
}

MenaceButtonStates MenaceButtons(qint32 mode, bool anyInput, bool variantsComplete,
                                 bool firstRowComplete, bool secondCategory)
{
    const bool e = IsEditableMode(mode);
    MenaceButtonStates s;
    s.Clear = e && anyInput;
    s.New = e && variantsComplete;
    s.Insert = e && variantsComplete && firstRowComplete;
    s.Correct = s.Insert;
    s.Delete = s.Insert;
    s.ThirdVariant = e && secondCategory;
    return s;
}

// ---- Summary risk category ----

qint32 SummaryCategoryOf(qint32 highestEmployerCategory, qint32 unmetRequirements)
{
    // The category is clamped to 0..5, and only a positive unmet count adds 1 (-1 for an empty
    // list adds nothing): 4 with 2 unmet gives 5, and 5 with 1 stays 5.
    const qint32 a = qBound(0, highestEmployerCategory, 5);
    const qint32 b = unmetRequirements > 0 ? 1 : 0;
    return qMin(a + b, 5);
}

QString SummaryCategoryMessage(qint32 category)
{
    if (category < 1 || category > 5)
        return QString();
    return QStringLiteral("W wyniku przeprowadzonej oceny ryzyka zawodowego na stanowisku "
                          "określono jego kategorie na poziomie %1. W tabeli poniżej zostały "
                          "określone działania które powinny być przeprowadzone.")
        .arg(category);
}

int CategoryBlinkInterval(qint32 category)
{
    // Higher categories blink faster; 3 and 4 share 500 ms.
    switch (category) {
    case 1:
        return 1000;
    case 2:
        return 750;
    case 3:
    case 4:
        return 500;
    case 5:
        return 250;
    default:
        return 0;
    }
}
