#include "CardTables.h"

#include "VelmorText.h"

#include <QPainter>

namespace
{

constexpr int CWidth = 4400;
constexpr int CTextWidth = 4350;
constexpr int RunX = 8950;
constexpr int RunWidth = 950;

// The drawing values of every box of a table page.
void box(PrintCanvas &canvas, int x, int y, int width, int height, PrintColour fill)
{
    PrintBox(canvas, x, y, width, height, PrintBlack, pmBlack, psSolid, canvas.SideThickness(),
             canvas.TopThickness(), fill, bsSolid);
}

void text(PrintCanvas &canvas, int x, int y, int width, int height, int style, int fontHeight,
          int vAlign, const QString &s, PrintColour fill)
{
    PrintText(canvas, x, y, width, height, PrintFontName, style, fontHeight, AlignCentre, vAlign, s,
              fill);
}

// A header box with one bold line centred in it.
void headerBox(PrintCanvas &canvas, int x, int width, const QString &s)
{
    box(canvas, x, 800, width, 300, PrintGrey);
    text(canvas, x, 800, width, 300, fsBold, TableTextHeight, AlignCentre, s, PrintGrey);
}

// Consecutive rows share a merged cell when the next one's text is empty or the same but for
// letter case.
bool same(const QString &next, const QString &open)
{
    return next.isEmpty() || UpperCasePolish(next) == UpperCasePolish(open);
}

class TableLayout
{
public:
    TableLayout(PrintCanvas &canvas, const CardTableStyle &style, const QVector<CardRow> &rows)
        : canvas(canvas), style(style), rows(rows), gw(style.MergedTextWidth())
    {
    }

    // The rows from `from` that fit the page; where the table goes on, nothing once it is done.
    std::optional<TablePosition> PrintPage(TablePosition from, QVector<int> *heights);

private:
    int lines(const QString &s, int width)
    {
        return CountTextLines(canvas, width, PrintFontName, fsRegular, TableTextHeight, s);
    }
    int rowLines(int r) { return lines(rows.at(r).C, CTextWidth); }
    // A row printed in parts is alone in its merged cells: its height is its tallest text.
    int partedRowLines(int r, const QString &a, const QString &b)
    {
        return qMax(rowLines(r), qMax(lines(a, gw), lines(b, gw)));
    }
    // The lines a merged cell from top needs for its text: all of them where the page holds
    // them, else those from the line `first` on, where a row printed in parts left the text.
    int cellLines(const QString &s, int top, int first)
    {
        const int all = lines(s, gw);
        return all <= pageLines(top) ? all : all - first;
    }
    static int pageLines(int top) { return (TableBodyLimit - top) / TableLineHeight; }
    void groupTextsAt(int r, QString &a, QString &b);
    bool startsGroup(int r);
    void merged(int x, int width, int top, int height, const QString &s, int first = 0);
    void drawRun();
    bool fitsEmptyPart(int r, const QString &a, const QString &b, int top);
    int partLines(int r, const QString &a, const QString &b, int first, int top);
    void printRowPart(int r, const QString &a, const QString &b, int first, int top, int shown,
                      bool cellA, bool cellB, QVector<int> *heights);

    PrintCanvas &canvas;
    const CardTableStyle &style;
    const QVector<CardRow> &rows;
    const int gw;

    int runTop = TableBodyTop;
    int runLines = 0;
    qint32 runGroup = 0;
    QString runText;
};

// The texts a row continues when its own are empty ("same as above"): the nearest column A text
// above it, and the nearest column B text above it within that group. A row's answer always
// stands beside them, so a page that starts inside a group prints them again.
void TableLayout::groupTextsAt(int r, QString &a, QString &b)
{
    int k = r;
    while (k > 0 && rows.at(k).A.isEmpty())
        --k;
    a = rows.at(k).A;
    b.clear();
    for (int j = r; j >= 0; --j) {
        if (!rows.at(j).B.isEmpty()) {
            b = rows.at(j).B;
            return;
        }
        if (startsGroup(j))
            return;
    }
}

// Whether row r begins a column A group of its own rather than going on in the one above.
bool TableLayout::startsGroup(int r)
{
    if (r == 0)
        return true;
    if (rows.at(r).A.isEmpty())
        return false;
    int k = r - 1;
    while (k > 0 && rows.at(k).A.isEmpty())
        --k;
    return !same(rows.at(r).A, rows.at(k).A);
}

// The merged texts of the row after one whose texts were a and b.
void nextGroupTexts(const CardRow &row, QString &a, QString &b)
{
    if (row.A.isEmpty()) {
        if (!row.B.isEmpty())
            b = row.B;
        return;
    }
    const bool starts = !same(row.A, a);
    a = row.A;
    if (starts || !row.B.isEmpty())
        b = row.B;
}

// The part of a cell from top that lies above the page's foot: a cell taller than a page is cut
// there, and what it centres is centred in what is left of it.
int visible(int top, int height)
{
    return qMin(height, TableBodyLimit - top);
}

// A merged cell with its text centred in it; the rest of a text longer than the page, from the
// line where a row printed in parts left it, stands from the cell's top instead.
void TableLayout::merged(int x, int width, int top, int height, const QString &s, int first)
{
    box(canvas, x, top, width, height, PrintGrey);
    if (lines(s, gw) > pageLines(top)) {
        PrintTextLinesFrom(canvas, x + 25, top + 12, gw, TableLineHeight, PrintFontName, fsRegular,
                           TableTextHeight, AlignCentre, s, first, height / TableLineHeight,
                           PrintGrey);
        return;
    }
    const int shown = visible(top, height);
    const int y = top + 12 + qMax(0, shown - TableLineHeight * lines(s, gw)) / 2;
    PrintTextLines(canvas, x + 25, y, gw, TableLineHeight, PrintFontName, fsRegular,
                   TableTextHeight, AlignCentre, s, -1, PrintGrey);
}

void TableLayout::drawRun()
{
    if (runLines <= 0)
        return; // a run that took no row has no cell
    const int height = TableLineHeight * runLines;
    box(canvas, RunX, runTop, RunWidth, height, PrintWhite);
    if (style.EText)
        text(canvas, RunX, runTop, RunWidth, visible(runTop, height), fsBold, 150, AlignCentre,
             runText, PrintWhite);
    runTop += height;
}

bool TableLayout::fitsEmptyPart(int r, const QString &a, const QString &b, int top)
{
    return top + TableLineHeight * lines(a, gw) <= TableBodyLimit &&
           top + TableLineHeight * lines(b, gw) <= TableBodyLimit &&
           top + TableLineHeight * rowLines(r) <= TableBodyLimit;
}

// The lines of a row too tall for a page that its part from line `first` below top shows: what
// is left of it as far as the page holds it, and at least as many as a merged text beside it
// that stands whole in every part.
int TableLayout::partLines(int r, const QString &a, const QString &b, int first, int top)
{
    int needed = partedRowLines(r, a, b) - first;
    for (const QString *group : {&a, &b})
        if (lines(*group, gw) <= pageLines(top))
            needed = qMax(needed, lines(*group, gw));
    return qMax(1, qMin(needed, pageLines(top)));
}

// A part of a row too tall for a page, from its line `first`, `shown` lines below top. Its texts
// go on from where the part before stopped; a merged text that fits a page stands again in every
// part, and the cell right of it stands in the first part only. The merged cells cellA and cellB
// are the part's own; where they are not, the rows after the part go on in them.
void TableLayout::printRowPart(int r, const QString &a, const QString &b, int first, int top,
                               int shown, bool cellA, bool cellB, QVector<int> *heights)
{
    const CardRow &row = rows.at(r);
    const int height = TableLineHeight * shown;
    if (cellA)
        merged(style.AX, style.AW, top, height, a, first);
    if (cellB)
        merged(style.BX, style.BW, top, height, b, first);
    box(canvas, style.CX, top, CWidth, height, PrintGrey);
    PrintTextLinesFrom(canvas, style.CX + 25, top + 12, CTextWidth, TableLineHeight, PrintFontName,
                       fsRegular, TableTextHeight, AlignStart, row.C, first, shown, PrintGrey);
    box(canvas, style.DX, top, style.DW, height, style.DFill);
    if (style.DText && first == 0)
        text(canvas, style.DX, top, style.DW, height, fsBold, TableTextHeight, AlignCentre, row.D,
             style.DFill);
    if (heights) {
        if (heights->size() < rows.size())
            heights->resize(rows.size());
        (*heights)[r] = first + shown;
    }
}

std::optional<TablePosition> TableLayout::PrintPage(TablePosition from, QVector<int> *heights)
{
    // Nothing of the table reaches below its body, over the credit line or off the paper.
    PrintFootScope foot(canvas, TableBodyLimit);
    const int n = int(rows.size());
    int rowTop = TableBodyTop;
    int top1 = TableBodyTop;
    int top2 = TableBodyTop;
    // The first line of a merged text longer than a page that its cell shows (see merged).
    int first1 = 0;
    int first2 = 0;
    int sum2 = 0;
    bool groupA = false;
    bool groupB = false;
    bool runOpen = false;
    QString text1;
    QString text2;
    // The merged texts of the current row, its own or those it continues.
    QString groupTextA;
    QString groupTextB;
    runTop = TableBodyTop;
    runLines = 0;

    for (int r = from.Row; r < n; ++r) {
        const CardRow &row = rows.at(r);
        if (r == from.Row)
            groupTextsAt(r, groupTextA, groupTextB);
        else
            nextGroupTexts(row, groupTextA, groupTextB);
        if (style.Runs && !runOpen) {
            runOpen = true;
            runLines = 0;
            runGroup = row.Group;
            runText = row.E;
        }
        // The page's first row, when no page holds it whole, is printed in parts, each with
        // the page's headings: every line of it is on the paper, once.
        if (r == from.Row && (from.Line > 0 || !fitsEmptyPart(r, groupTextA, groupTextB, rowTop))) {
            const int first = from.Line;
            const int shown = partLines(r, groupTextA, groupTextB, first, rowTop);
            const bool last = first + shown >= partedRowLines(r, groupTextA, groupTextB);
            // The rows after its last part that go on in its groups stand in its merged cells,
            // which grow down beside them, as far as they fit below it.
            bool aGoesOn = false;
            bool bGoesOn = false;
            if (last && r + 1 < n && same(rows.at(r + 1).A, groupTextA)) {
                bGoesOn = same(rows.at(r + 1).B, groupTextB);
                const int need =
                    bGoesOn ? rowLines(r + 1) : qMax(rowLines(r + 1), lines(rows.at(r + 1).B, gw));
                aGoesOn = rowTop + TableLineHeight * (shown + need) <= TableBodyLimit;
                bGoesOn = bGoesOn && aGoesOn;
            }
            printRowPart(r, groupTextA, groupTextB, first, rowTop, shown, !aGoesOn, !bGoesOn,
                         heights);
            if (aGoesOn) {
                groupA = true;
                text1 = groupTextA;
                top1 = top2 = rowTop;
                first1 = first;
                groupB = bGoesOn;
                text2 = groupTextB;
                first2 = first;
                sum2 = shown;
            }
            rowTop += TableLineHeight * shown;
            if (!groupA)
                top1 = rowTop;
            if (!groupB)
                top2 = rowTop;
            if (style.Runs)
                runLines += shown;
            if (!last) {
                if (style.Runs)
                    drawRun();
                return TablePosition{r, first + shown};
            }
            if (style.Runs && (r == n - 1 || rows.at(r + 1).Group != runGroup)) {
                drawRun();
                runOpen = false;
            }
            continue;
        }
        if (!groupA) {
            if (!fitsEmptyPart(r, groupTextA, groupTextB, top1)) {
                if (style.Runs && runLines > 0)
                    drawRun();
                return TablePosition{r, 0};
            }
            groupA = true;
            text1 = groupTextA;
            first1 = 0;
        }
        if (!groupB) {
            groupB = true;
            text2 = groupTextB;
            first2 = 0;
            sum2 = 0;
        }

        const int L = rowLines(r);
        bool aGoesOn = false;
        bool bGoesOn = false;
        int hIfBEnds = L;
        if (r + 1 < n && same(rows.at(r + 1).A, text1)) {
            bGoesOn = same(rows.at(r + 1).B, text2);
            // The next row must fit below this row as it will be printed: stretched to the
            // merged cell when that cell ends here, and with room for the next row's own
            // merged text when it opens one.
            int need = rowLines(r + 1);
            int height = L;
            if (!bGoesOn) {
                const int cell = qMax(sum2 + L, cellLines(text2, top2, first2));
                hIfBEnds = qMax(L, (top2 + TableLineHeight * cell - rowTop) / TableLineHeight);
                height = hIfBEnds;
                need = qMax(need, lines(rows.at(r + 1).B, gw));
            }
            aGoesOn = rowTop + TableLineHeight * (height + need) <= TableBodyLimit;
        }

        int h = L;
        if (aGoesOn) {
            sum2 += L;
            if (!bGoesOn) {
                const int textLines = cellLines(text2, top2, first2);
                if (sum2 < textLines) {
                    sum2 = textLines;
                    h = (top2 + TableLineHeight * sum2 - rowTop) / TableLineHeight;
                }
                merged(style.BX, style.BW, top2, TableLineHeight * sum2, text2, first2);
                top2 += TableLineHeight * sum2;
                groupB = false;
            }
        } else {
            const int bottom = qMax(rowTop + TableLineHeight * L,
                                    qMax(top1 + TableLineHeight * cellLines(text1, top1, first1),
                                         top2 + TableLineHeight * cellLines(text2, top2, first2)));
            h = (bottom - rowTop) / TableLineHeight;
            merged(style.AX, style.AW, top1, bottom - top1, text1, first1);
            merged(style.BX, style.BW, top2, bottom - top2, text2, first2);
            top1 = top2 = bottom;
            groupA = groupB = false;
        }

        if (heights) {
            if (heights->size() < n)
                heights->resize(n);
            (*heights)[r] = h;
        }
        const int height = TableLineHeight * h;
        box(canvas, style.CX, rowTop, CWidth, height, PrintGrey);
        PrintTextLines(canvas, style.CX + 25, rowTop + 12, CTextWidth, TableLineHeight,
                       PrintFontName, fsRegular, TableTextHeight, AlignStart, row.C, -1, PrintGrey);
        box(canvas, style.DX, rowTop, style.DW, height, style.DFill);
        if (style.DText)
            text(canvas, style.DX, rowTop, style.DW, visible(rowTop, height), fsBold,
                 TableTextHeight, AlignCentre, row.D, style.DFill);
        rowTop += height;

        if (style.Runs) {
            // One cell per hazard: the rows of a hazard share its group number and its
            // assessment, whatever their categories.
            runLines += h;
            if (r == n - 1 || rows.at(r + 1).Group != runGroup) {
                drawRun();
                runOpen = false;
            }
        }
    }
    return std::nullopt;
}

} // namespace

CardTableStyle RequirementCardStyle(bool withAnswers)
{
    CardTableStyle s;
    s.Part = CardPart::Requirements;
    s.AX = 550;
    s.AW = 2000;
    s.BX = 2550;
    s.BW = 2000;
    s.CX = 4550;
    s.DX = 8950;
    s.DW = 950;
    s.DFill = PrintWhite;
    s.DText = withAnswers;
    s.Runs = false;
    s.EText = false;
    return s;
}

CardTableStyle MenaceCardStyle(bool withAssessments)
{
    CardTableStyle s;
    s.Part = CardPart::Menaces;
    s.AX = 550;
    s.AW = 1500;
    s.BX = 2050;
    s.BW = 1500;
    s.CX = 3550;
    s.DX = 7950;
    s.DW = 1000;
    s.DFill = PrintGrey;
    s.DText = true;
    s.Runs = true;
    s.EText = withAssessments;
    return s;
}

QVector<CardRow> CardRowsOf(const RequirementRows &rows)
{
    QVector<CardRow> out;
    out.reserve(rows.size());
    for (const RequirementRow &r : rows)
        out.append(CardRow{r.Text, r.AppliesTo, r.Description, r.Answer, QString()});
    return out;
}

QVector<CardRow> CardRowsOf(const MenaceRows &rows)
{
    QVector<CardRow> out;
    out.reserve(rows.size());
    for (const MenaceRow &r : rows)
        out.append(CardRow{r.Source, r.Menace, r.Protection, r.ExpertCategory, r.EmployerCategory,
                           r.Group});
    return out;
}

QString CardHeadline(CardPart part)
{
    return part == CardPart::Requirements
               ? QStringLiteral("Karta pomiaru ryzyka zawodowego. Część I - wymagania ogólne")
               : QStringLiteral("Karta pomiaru ryzyka zawodowego. Część II - zagrożenia");
}

void PrintCardPageHeader(PrintCanvas &canvas, CardPart part)
{
    text(canvas, 500, 200, 9500, 600, fsBold, 200, AlignCentre, CardHeadline(part), PrintWhite);
    if (part == CardPart::Requirements) {
        headerBox(canvas, 550, 8400, QStringLiteral("Wymagania ogólne"));
        headerBox(canvas, 8950, 950, QStringLiteral("Wynik"));
        return;
    }
    box(canvas, 550, 800, 1500, 300, PrintGrey);
    text(canvas, 550, 800, 1500, 150, fsBold, 125, AlignEnd, QStringLiteral("Źródło"), PrintGrey);
    text(canvas, 550, 950, 1500, 150, fsBold, 125, AlignStart, QStringLiteral("zagrożenia"),
         PrintGrey);
    headerBox(canvas, 2050, 1500, QStringLiteral("Zagrożenie"));
    headerBox(canvas, 3550, 4400, QStringLiteral("Środki ochrony"));
    box(canvas, 7950, 800, 1000, 300, PrintGrey);
    const QString experts[] = {
        QStringLiteral("Przyjęta przez"), QStringLiteral("ekspertów (twórców"),
        QStringLiteral("metody) kategoria"), QStringLiteral("ryzyka zawodowego")};
    // Four lines fill the box: a little smaller and closer than 70 in 75, so that the last
    // line's descenders stay clear of the bottom border.
    for (int i = 0; i < 4; ++i)
        text(canvas, 7950, 805 + 72 * i, 1000, 72, fsBold, 68, AlignCentre, experts[i], PrintGrey);
    box(canvas, 8950, 800, 950, 300, PrintGrey);
    text(canvas, 8950, 800, 950, 100, fsBold, 70, AlignEnd, QStringLiteral("Ocena ryzyka"),
         PrintGrey);
    text(canvas, 8950, 900, 950, 100, fsBold, 70, AlignCentre, QStringLiteral("zawodowego"),
         PrintGrey);
    text(canvas, 8950, 1000, 950, 100, fsBold, 70, AlignStart, QStringLiteral("przez pracodawcę"),
         PrintGrey);
}

QString CreditLineText()
{
    return QStringLiteral("Wydruk wykonano programem Velmor firmy Halvek");
}

void PrintCreditLine(PrintCanvas &canvas)
{
    // On the foot of the page, clear of the frames and tables that end at 9900.
    PrintText(canvas, 0, 9935, 10000, 65, PrintFontName, fsRegular, 65, AlignCentre, AlignEnd,
              CreditLineText(), PrintWhite);
}

std::optional<TablePosition> PrintCardTablePage(PrintCanvas &canvas, const CardTableStyle &style,
                                                const QVector<CardRow> &rows, TablePosition from,
                                                QVector<int> *heights)
{
    TableLayout layout(canvas, style, rows);
    return layout.PrintPage(from, heights);
}

bool PrintCardTable(PrintJobSink &sink, const QString &title, const CardTableStyle &style,
                    const QVector<CardRow> &rows, bool creditLine, QVector<int> *heights)
{
    // The grids always hold at least one row; an empty list stands for that one empty row.
    const QVector<CardRow> table = rows.isEmpty() ? QVector<CardRow>{CardRow()} : rows;
    return PrintPagesFrom<TablePosition>(
        sink, title, [&](PrintCanvas &canvas, const TablePosition &from) {
            PrintCardPageHeader(canvas, style.Part);
            const std::optional<TablePosition> left =
                PrintCardTablePage(canvas, style, table, from, heights);
            if (creditLine)
                PrintCreditLine(canvas);
            return left;
        });
}
