/*
 * Row commands, button states, amount parsing and line breaking for the action plan grid, working
 * on PlanRows values without any widget. The row commands write columns 1 to 6 through
 * WritePlanFields and keep each position's Number in place while rows shift, so the numbers are
 * stale until the caller runs NumberPlanRows. PlanListEmpty decides both how the commands treat a
 * blank first row and what the caller passes to PlanButtons as listEmpty. The amount field's text
 * goes through PlanAmountValue before FormatMoney builds the cell.
 */
#include "PlanRules.h"

#include "VelmorText.h"

#include <cmath>

// Cells in column order 0 to 6, the same order PlanRowFromCells reads back.
QStringList PlanCells(const PlanRow &row)
{
    return {row.Number, row.Task,    row.Deadline, row.Responsible,
            row.Amount, row.Hazards, row.Persons};
}

// QStringList::value gives an empty string past the end, so a list shorter than seven cells leaves
// the remaining columns empty.
PlanRow PlanRowFromCells(const QStringList &cells)
{
    PlanRow row;
    row.Number = cells.value(0);
    row.Task = cells.value(1);
    row.Deadline = cells.value(2);
    row.Responsible = cells.value(3);
    row.Amount = cells.value(4);
    row.Hazards = cells.value(5);
    row.Persons = cells.value(6);
    return row;
}

bool IsPlanEditingMode(qint32 mode)
{
    return mode == 11 || mode == 13;
}

bool PlanListEmpty(const PlanRows &rows)
{
    return rows.isEmpty() || rows.first().isBlank();
}

// Example: three tasks get "1", "2" and "3". An empty plan keeps its blank number, so it still
// counts as empty.
bool NumberPlanRows(PlanRows &rows)
{
    if (PlanListEmpty(rows))
        return false;
    for (int i = 0; i < rows.size(); ++i)
        rows[i].Number = QString::number(i + 1);
    return true;
}

void WritePlanFields(PlanRow &row, const PlanRow &fields)
{
    row.Task = fields.Task;
    row.Deadline = fields.Deadline;
    row.Responsible = fields.Responsible;
    row.Amount = fields.Amount;
    row.Hazards = fields.Hazards;
    row.Persons = fields.Persons;
}

namespace
{

// Callers make sure rows is not empty first. An index past the end selects the last row, and a
// negative one selects row 0.
int clampRow(const PlanRows &rows, int current)
{
    return qBound(0, current, int(rows.size()) - 1);
}

} // namespace

// On an empty plan the task fills row 0 instead of following the blank row, so a blank first row
// never remains. Either way the new task is the last row, and its index is returned.
int PlanNew(PlanRows &rows, const PlanRow &fields)
{
    if (PlanListEmpty(rows)) {
        if (rows.isEmpty())
            rows.append(PlanRow());
        WritePlanFields(rows[0], fields);
    } else {
        rows.append(PlanRow());
        WritePlanFields(rows.last(), fields);
    }
    return int(rows.size()) - 1;
}

int PlanInsert(PlanRows &rows, int current, const PlanRow &fields)
{
    if (rows.isEmpty())
        rows.append(PlanRow());
    current = clampRow(rows, current);
    rows.append(PlanRow());
    // Rows shift down from the end to current while each position keeps its own Number. Example: C
    // inserted at 0 into A(1), B(2) gives C(1), A(2), and B with an empty number until
    // NumberPlanRows runs.
    for (int r = int(rows.size()) - 1; r > current; --r) {
        const QString number = rows.at(r).Number;
        rows[r] = rows.at(r - 1);
        rows[r].Number = number;
    }
    WritePlanFields(rows[current], fields);
    return current;
}

int PlanCorrect(PlanRows &rows, int current, const PlanRow &fields)
{
    if (rows.isEmpty())
        rows.append(PlanRow());
    current = clampRow(rows, current);
    WritePlanFields(rows[current], fields);
    return current;
}

int PlanDelete(PlanRows &rows, int current)
{
    if (rows.size() <= 1) {
        // The only row becomes blank, its number included, so PlanListEmpty holds again.
        rows = {PlanRow()};
        return 0;
    }
    current = clampRow(rows, current);
    if (current == rows.size() - 1) {
        rows.removeLast();
        return int(rows.size()) - 1;
    }
    // Rows after current move up one place while the numbers stay with their positions. The last
    // number is dropped by removeLast.
    for (int r = current; r < rows.size() - 1; ++r) {
        const QString number = rows.at(r).Number;
        rows[r] = rows.at(r + 1);
        rows[r].Number = number;
    }
    rows.removeLast();
    // Selects the row above the deleted one, or row 0.
    return current > 0 ? current - 1 : 0;
}

PlanButtonStates PlanButtons(qint32 mode, const PlanFieldsFilled &f, bool listEmpty)
{
    PlanButtonStates s;
    if (!IsPlanEditingMode(mode))
        return s;
    // Clear needs any field. New needs a task or a deadline, or else amount, responsible, hazards
    // and persons all together. The commands that act on an existing row need a task in the list.
    s.Clear = f.Task || f.Deadline || f.Amount || f.Responsible || f.Hazards || f.Persons;
    s.New = f.Task || f.Deadline || (f.Amount && f.Responsible && f.Hazards && f.Persons);
    s.Insert = s.Correct = s.Delete = !listEmpty;
    return s;
}

double PlanAmountValue(const QString &text)
{
    QString plain;
    for (QChar c : text) {
        if (c.isSpace())
            continue;
        plain.append(c == QLatin1Char(',') ? QLatin1Char('.') : c);
    }
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > PlanAmountLimit)
        return 0;
    return value;
}

QString PlanAmountCell(const QString &fieldText)
{
    return FormatMoney(PlanAmountValue(fieldText));
}

WrappedText PlanWrapText(const QString &text, int width, const TextWidthFunction &measure)
{
    WrappedText out;
    const int n = int(text.size());
    const int limit = width - 2; // a line needs 2 pixels to spare
    ParagraphLines paragraphs(text);
    int pos = 0;
    while (pos < n) {
        const QString line = paragraphs.From(pos, n);
        int keep;
        const int over = FirstOverflow(line, limit, measure);
        // The whole line fits: it is kept, and reading continues after its LF or stops at the end
        // of the text.
        if (over < 0) {
            keep = int(line.size());
            pos = paragraphs.LineFeed() < 0 ? n : paragraphs.LineFeed() + 1;
        } else {
            // A space that begins the line is not a place to cut: cutting there would give
            // the same rest back and never end.
            const int space = int(QStringView(line).left(over).lastIndexOf(QLatin1Char(' ')));
            if (space > 0) {
                keep = space;
                // pos points at the space itself, which then begins the next line.
                pos = paragraphs.SourceOf(space);
            } else {
                // A line without a space to cut at is a word: it may take the whole column
                // (a date in the deadline column stays whole) but never reach past it.
                const int wordOver = FirstOverflow(line, width, measure);
                keep = wordOver < 0 ? int(line.size()) : WordBreak(line, wordOver);
                // Reading continues after the last character kept, mapped back through SourceOf to
                // a position in the text.
                pos = paragraphs.SourceOf(keep - 1) + 1;
            }
        }
        // Only the finished line is trimmed, so measuring during the break sees every space. An
        // empty line gets width 0 without a call to measure.
        const QString finished = TrimControl(QStringView(line).left(keep));
        out.Lines.append(finished);
        out.Widths.append(finished.isEmpty() ? 0 : measure(finished, int(finished.size())));
    }
    return out;
}
