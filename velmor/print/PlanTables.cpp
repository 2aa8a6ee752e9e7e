#include "PlanTables.h"

#include "CardTables.h"
#include "VelmorText.h"

namespace
{

void box(PrintCanvas &canvas, int x, int y, int width, int height, PrintColour fill = PrintWhite)
{
    PrintBox(canvas, x, y, width, height, PrintBlack, pmBlack, psSolid, canvas.SideThickness(),
             canvas.TopThickness(), fill, bsSolid);
}

void text(PrintCanvas &canvas, int x, int y, int width, int height, int style, int fontHeight,
          const QString &s, int hAlign = AlignCentre, int vAlign = AlignCentre,
          PrintColour fill = PrintWhite)
{
    PrintText(canvas, x, y, width, height, PrintFontName, style, fontHeight, hAlign, vAlign, s,
              fill);
}

// A line that stays whole in its cell: where it would come closer than `inset` to either side,
// it is printed smaller, and only as far as that needs.
void fittedText(PrintCanvas &canvas, int x, int y, int width, int height, int style, int fontHeight,
                const QString &s, int hAlign = AlignCentre, PrintColour fill = PrintWhite,
                int inset = 25)
{
    const int fitted =
        FitFontHeight(canvas, PrintFontName, style, fontHeight, width - 2 * inset, s);
    text(canvas, x, y, width, height, style, fitted, s, hAlign, AlignCentre, fill);
}

// A heading on grey.
void greyText(PrintCanvas &canvas, int x, int y, int width, int height, int fontHeight,
              const QString &s)
{
    fittedText(canvas, x, y, width, height, fsBold, fontHeight, s, AlignCentre, PrintGrey);
}

void greyHead(PrintCanvas &canvas, int x, int y, int width, int height, int fontHeight,
              const QString &s)
{
    box(canvas, x, y, width, height, PrintGrey);
    greyText(canvas, x, y, width, height, fontHeight, s);
}

constexpr int PlanFontHeight = 140;
// Below the last line of a row: its texts are printed larger than the 150 a line they are
// counted with, and the row's bottom border must not cross them.
constexpr int PlanRowPadding = 20;

struct PlanColumn {
    int x;
    int width;
};
constexpr PlanColumn PlanColumns[7] = {{50, 200},   {250, 4500},  {4750, 600}, {5350, 1200},
                                       {6550, 600}, {7150, 2100}, {9250, 700}};

void printPlanHeader(PrintCanvas &canvas)
{
    text(canvas, 0, 500, 10000, 800, fsBold, 300,
         QStringLiteral("Plan działań korygujących i/lub zapobiegawczych"));
    box(canvas, 50, 1400, 9900, PlanBodyLimit - 1400);
    greyHead(canvas, 50, 1400, 200, 1000, 175, QStringLiteral("Lp."));
    greyHead(canvas, 250, 1400, 4500, 1000, 175, QStringLiteral("Opis przedsięwzięcia (zadania)"));
    greyHead(canvas, 4750, 1400, 2400, 400, 175, QStringLiteral("Realizacja zadania"));
    greyHead(canvas, 7150, 1400, 2800, 400, 145, QStringLiteral("Przewidywane wyniki"));
    // The two lines of a heading keep one size: the smaller that lets both fit.
    const auto twoLineHead = [&](int x, int width, const char *top, const char *bottom) {
        box(canvas, x, 1800, width, 600, PrintGrey);
        const QString a = QString::fromUtf8(top);
        const QString b = QString::fromUtf8(bottom);
        const int fitted = qMin(FitFontHeight(canvas, PrintFontName, fsBold, 145, width - 50, a),
                                FitFontHeight(canvas, PrintFontName, fsBold, 145, width - 50, b));
        greyText(canvas, x, 1900, width, 200, fitted, a);
        greyText(canvas, x, 2100, width, 200, fitted, b);
    };
    twoLineHead(4750, 600, "Termin", "realizacji");
    twoLineHead(5350, 1200, "Osoba", "odpowiedzialna");
    twoLineHead(6550, 600, "Przewidywana", "kwota (zł)");
    twoLineHead(7150, 2100, "Określenie rodzaju zagrożeń lub",
                "uciążliwości mogących ulec likwidacji");
    box(canvas, 9250, 1800, 700, 600, PrintGrey);
    const char *persons[] = {"Liczba osób", "którym zostaną", "poprawione", "warunki pracy"};
    for (int i = 0; i < 4; ++i)
        greyText(canvas, 9250, 1800 + 150 * i, 700, 150, 125, QString::fromUtf8(persons[i]));
    for (int c = 0; c < 7; ++c) {
        const int fontHeight = c < 2 ? 175 : 145;
        greyHead(canvas, PlanColumns[c].x, 2400, PlanColumns[c].width, 200, fontHeight,
                 QString::number(c + 1));
    }
}

// The count of persons stands on one line, centred in its cell as the number does, where it fits
// between the cell's lines; a longer one wraps at the plan's size as the deadline does, and the
// row grows for it.
constexpr int PersonsX = 9250;
constexpr int PersonsWidth = 700;

bool personsOnOneLine(PrintCanvas &canvas, const QString &persons)
{
    return TextFitsCell(canvas, PrintFontName, fsRegular, PlanFontHeight, PersonsWidth, persons);
}

// A row's height in lines of 150: the line counts of the plan page on screen (font 125, narrower
// task and wider hazards column) or, where more, what every printed text takes.
int planRowLines(PrintCanvas &canvas, const PlanRow &row)
{
    const auto printed = [&](int width, const QString &s) {
        return CountTextLines(canvas, width, PrintFontName, fsRegular, PlanFontHeight, s);
    };
    const int counted =
        qMax(CountTextLines(canvas, 3950, PrintFontName, fsRegular, 125, row.Task),
             CountTextLines(canvas, 2650, PrintFontName, fsRegular, 125, row.Hazards));
    int lines = qMax(qMax(counted, printed(4450, row.Task)),
                     qMax(printed(2050, row.Hazards),
                          qMax(printed(550, row.Deadline), printed(1150, row.Responsible))));
    if (!personsOnOneLine(canvas, row.Persons))
        lines = qMax(lines, printed(PersonsWidth - 50, row.Persons));
    return lines;
}

// Lines first .. first + count - 1 of a row, from y: its wrapped texts, each from that line.
void printPlanRow(PrintCanvas &canvas, const PlanRow &row, int y, int first, int count)
{
    const int h = 150 * count + PlanRowPadding;
    for (const PlanColumn &c : PlanColumns)
        box(canvas, c.x, y, c.width, h);
    const auto wrapped = [&](int x, int width, int hAlign, const QString &s) {
        PrintTextLinesFrom(canvas, x, y + 12, width, 150, PrintFontName, fsRegular, PlanFontHeight,
                           hAlign, s, first, count, PrintWhite);
    };
    // The cells of one line stand in the row's first part, but for the number, which every
    // part shows so that a page of a later part names its task. The number and the amount print
    // a text too wide for them smaller; the amount's cell already stands 25 in from its lines.
    const bool personsLine = personsOnOneLine(canvas, row.Persons);
    fittedText(canvas, 50, y, 200, 150, fsRegular, PlanFontHeight, row.Number);
    wrapped(275, 4450, AlignStart, row.Task);
    wrapped(4775, 550, AlignCentre, row.Deadline);
    wrapped(5375, 1150, AlignCentre, row.Responsible);
    if (first == 0)
        fittedText(canvas, 6575, y, 550, 150, fsRegular, PlanFontHeight, row.Amount, AlignEnd,
                   PrintWhite, 0);
    wrapped(7175, 2050, AlignStart, row.Hazards);
    if (!personsLine)
        wrapped(PersonsX + 25, PersonsWidth - 50, AlignCentre, row.Persons);
    else if (first == 0)
        text(canvas, PersonsX, y, PersonsWidth, 150, fsRegular, PlanFontHeight, row.Persons);
}

} // namespace

int PlanPrintRowHeight(PrintCanvas &canvas, const PlanRow &row)
{
    return 150 * planRowLines(canvas, row) + PlanRowPadding;
}

std::optional<TablePosition> PrintPlanPage(PrintCanvas &canvas, const PlanRows &rows,
                                           TablePosition from)
{
    const PlanRows table = rows.isEmpty() ? PlanRows{PlanRow()} : rows;
    printPlanHeader(canvas);
    // Nothing of a row reaches below the frame's foot, over the credit line.
    PrintFootScope foot(canvas, PlanBodyLimit);
    int y = PlanBodyTop;
    for (int r = from.Row; r < table.size(); ++r) {
        const PlanRow &row = table.at(r);
        const int lines = planRowLines(canvas, row);
        const int h = 150 * lines + PlanRowPadding;
        if (r == from.Row && (from.Line > 0 || y + h > PlanBodyLimit)) {
            // No page holds the row whole: it goes on over the pages, part by part.
            const int pageLines = (PlanBodyLimit - PlanRowPadding - y) / 150;
            const int shown = qMax(1, qMin(lines - from.Line, pageLines));
            printPlanRow(canvas, row, y, from.Line, shown);
            if (from.Line + shown < lines)
                return TablePosition{r, from.Line + shown};
            y += 150 * shown + PlanRowPadding;
            continue;
        }
        // Rows that do not fit go on the next page rather than off this one.
        if (y + h > PlanBodyLimit)
            return TablePosition{r, 0};
        printPlanRow(canvas, row, y, 0, lines);
        y += h;
    }
    return std::nullopt;
}

bool PrintPlanPages(PrintJobSink &sink, const QString &title, const PlanRows &rows, bool creditLine)
{
    return PrintPagesFrom<TablePosition>(
        sink, title, [&](PrintCanvas &canvas, const TablePosition &from) {
            const std::optional<TablePosition> left = PrintPlanPage(canvas, rows, from);
            if (creditLine)
                PrintPlanCreditLine(canvas);
            return left;
        });
}

void PrintPlanCreditLine(PrintCanvas &canvas)
{
    PrintText(canvas, 0, 9900, 10000, 100, PrintFontName, fsRegular, 90, AlignCentre, AlignEnd,
              CreditLineText(), PrintWhite);
}

std::optional<AcquaintancePageStart>
PrintAcquaintancePage(PrintCanvas &canvas, const QString &positionName, const QString &measures,
                      const QStringList &persons, AcquaintancePageStart start)
{
    text(canvas, 500, 500, 9500, 300, fsBold, 200,
         QStringLiteral("Zapoznanie pracowników z oceną ryzyka"));
    text(canvas, 500, 800, 9500, 300, fsBold, 150,
         QStringLiteral("Lista osób zapoznanych z wynikami oceny ryzyka zawodowego"));
    box(canvas, 550, 1100, 9350, 8800);
    box(canvas, 550, 1100, 4000, 8800);

    // A name of one line sits in its cell under "Stanowisko"; a longer one wraps inside the
    // right half, and everything below it moves down by the lines it takes beyond the first.
    const int nameLines = CountTextLines(canvas, 5300, PrintFontName, fsBold, 150, positionName);
    const int shift = AcquaintanceNameStep * (nameLines - 1);
    greyHead(canvas, 550, 1100, 4000, 400 + shift, 125, QStringLiteral("Ocena ryzyka zawodowego"));
    greyHead(canvas, 550, 1500 + shift, 4000, 400, 110,
             QStringLiteral("Zalecane środki profilaktyczne"));
    text(canvas, 4550, 1100, 5350, 200, fsBold, 125, QStringLiteral("Stanowisko"));
    if (nameLines == 1)
        text(canvas, 4550, 1300, 5350, 200, fsBold, 150, positionName);
    else
        PrintTextLines(canvas, 4575, 1312, 5300, AcquaintanceNameStep, PrintFontName, fsBold, 150,
                       AlignCentre, positionName, -1, PrintWhite);

    const int head = 1500 + shift;
    box(canvas, 4550, head, 1800, 400, PrintGrey);
    greyText(canvas, 4550, head + 75, 1800, 125, 110, QStringLiteral("Imię i nazwisko"));
    greyText(canvas, 4550, head + 200, 1800, 125, 110, QStringLiteral("pracownika"));
    box(canvas, 6350, head, 1800, 400, PrintGrey);
    greyText(canvas, 6350, head + 10, 1800, 125, 110, QStringLiteral("Podpis osoby zapoznającej"));
    greyText(canvas, 6350, head + 135, 1800, 125, 110, QStringLiteral("pracownika"));
    greyText(canvas, 6350, head + 260, 1800, 125, 110, QStringLiteral("z ryzykiem zawodowym"));
    greyHead(canvas, 8150, head, 1750, 400, 110, QStringLiteral("Data i podpis pracownika"));

    const int body = head + 400;
    const int places = AcquaintanceSlotsBelow(body);
    int next = qMax(0, start.Person);
    for (int slot = 0; slot < places && next < persons.size(); ++slot, ++next) {
        const int y = body + 300 * slot;
        box(canvas, 4550, y, 1800, 300);
        box(canvas, 6350, y, 1800, 300);
        box(canvas, 8150, y, 1750, 300);
        // Family name on the first line (with its blank), first name on the second; a name
        // too long for its cell is printed smaller, as the headings are. Blanks an older entry
        // kept before either name are no part of it.
        const QString entry = WithoutLeadingBlanks(persons.at(next));
        const int blank = int(entry.indexOf(QLatin1Char(' ')));
        fittedText(canvas, 4550, y + 25, 1800, 125, fsBold, 125, entry.left(blank + 1));
        fittedText(canvas, 4550, y + 150, 1800, 125, fsBold, 125,
                   WithoutLeadingBlanks(entry.mid(blank + 1)));
    }
    // The measures stand above the column's foot, clear of the frame: whole on every page where
    // they fit, else from the line the page before stopped at.
    PrintFootScope foot(canvas, AcquaintanceFoot);
    const int fit = PrintLinesAboveFoot(canvas, body, 120, PrintFontName, fsRegular, 100);
    const int total = WrappedLineCount(canvas, 3900, PrintFontName, fsRegular, 100, measures);
    const int from = total <= fit ? 0 : start.Measures;
    const int measuresNext =
        PrintTextLinesFrom(canvas, 600, body, 3900, 120, PrintFontName, fsRegular, 100, AlignStart,
                           measures, from, fit, PrintWhite);
    if (next >= persons.size() && (total <= fit || measuresNext >= total))
        return std::nullopt;
    return AcquaintancePageStart{next, measuresNext};
}

bool PrintAcquaintancePages(PrintJobSink &sink, const QString &title, const QString &positionName,
                            const QString &measures, const QStringList &persons, bool creditLine)
{
    return PrintPagesFrom<AcquaintancePageStart>(
        sink, title, [&](PrintCanvas &canvas, const AcquaintancePageStart &from) {
            const std::optional<AcquaintancePageStart> left =
                PrintAcquaintancePage(canvas, positionName, measures, persons, from);
            if (creditLine)
                PrintCreditLine(canvas);
            return left;
        });
}

int AcquaintanceSlotsBelow(int top)
{
    return qBound(1, (AcquaintanceFoot + 10 - top) / 300, AcquaintanceSlots);
}
