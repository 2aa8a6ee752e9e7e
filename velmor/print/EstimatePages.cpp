/*
 * Draws three pages of the assessment printout on a canvas the caller supplies: the title page,
 * the description page that opens card part I, and the summary category page. The small helpers
 * fix the font name and the black solid borders, so the page functions pass only positions, sizes
 * and styles. TitlePageDatesOf reads the title page's dates from the node text.
 * PrintDescriptionPage returns where its two texts go on, and PrintDescriptionPages passes that
 * position back into it through PrintPagesFrom until nothing is left. SummaryValuesOf computes the
 * three numbers that PrintCategoryPage prints.
 */
#include "EstimatePages.h"

#include "CardTables.h"
#include "RiskRules.h"

#include <QDate>

namespace
{

void box(PrintCanvas &canvas, int x, int y, int width, int height, PrintColour fill = PrintWhite)
{
    // The border thicknesses come from the canvas, so every box on these pages is drawn with the
    // same side and top widths.
    PrintBox(canvas, x, y, width, height, PrintBlack, pmBlack, psSolid, canvas.SideThickness(),
             canvas.TopThickness(), fill, bsSolid);
}

void text(PrintCanvas &canvas, int x, int y, int width, int height, int style, int fontHeight,
          const QString &s, int hAlign = AlignCentre, int vAlign = AlignCentre,
          PrintColour fill = PrintWhite)
{
    // Every text on these pages uses PrintFontName; only the style, the height, the alignment and
    // the fill vary.
    PrintText(canvas, x, y, width, height, PrintFontName, style, fontHeight, hAlign, vAlign, s,
              fill);
}

void lines(PrintCanvas &canvas, int x, int y, int width, int step, int style, int fontHeight,
           int hAlign, const QString &s, PrintColour fill = PrintWhite)
{
    // Unlike text, this takes no cell height: the wrapped lines are placed `step` apart from y, so
    // how far down they reach depends on the length of s.
    PrintTextLines(canvas, x, y, width, step, PrintFontName, style, fontHeight, hAlign, s, -1,
                   fill);
}

// The ten characters that begin two before the first hyphen of s; empty without a hyphen.
QString dateAtFirstHyphen(const QString &s)
{
    // For "dd-mm-yyyy", the first hyphen follows the day, so the ten characters from two before it
    // are the whole date.
    const int at = int(s.indexOf(QLatin1Char('-')));
    if (at < 0)
        return QString();
    // qMax keeps the start at zero when the hyphen is the first or second character; the result
    // then holds fewer characters before the hyphen.
    return s.mid(qMax(0, at - 2), 10);
}

QString afterFirstHyphen(const QString &s)
{
    // Without a hyphen, indexOf gives -1, so the whole string is returned.
    return s.mid(s.indexOf(QLatin1Char('-')) + 1);
}

// The dotted line that is left blank to be written on, under the dates and above the signature
// captions.
const QString Dots = QString(60, QLatin1Char('.'));

// The title page's name: centred where the headings are centred, and no wider than the frame of
// the other pages reaches.
constexpr int TitleNameX = 1100;
constexpr int TitleNameWidth = 8800;

// A workstation name that wraps in the description page's cell: its line step, and the room
// kept above and below the lines.
constexpr int NameStep = 170;
constexpr int NamePadding = 40;

// The foot of the summary page's workstation name, a little above its cell's bottom border.
constexpr int CategoryNameFoot = 3590;

// The text of a box that may hold more than the box, from its line `first`: the lines that fit
// above the box's foot. Returns the line the text goes on with in the same box of the next
// page; done when that is the text's line count.
int boxedLines(PrintCanvas &canvas, int x, int y, int width, int foot, const QString &s, int first)
{
    // The scope lives until the function returns, so both the count and the printing below work
    // against a foot 10 above the box's bottom border.
    PrintFootScope scope(canvas, foot - 10);
    // fit is the count of 150-step lines that start at y and stay above that foot; it caps how
    // many lines are printed from `first`.
    const int fit = PrintLinesAboveFoot(canvas, y, 150, PrintFontName, fsRegular, 125);
    return PrintTextLinesFrom(canvas, x, y, width, 150, PrintFontName, fsRegular, 125, AlignStart,
                              s, first, fit, PrintWhite);
}

} // namespace

TitlePageDates TitlePageDatesOf(const QString &nodeText)
{
    TitlePageDates d;
    d.Date = dateAtFirstHyphen(nodeText);
    // Skipping two hyphens leaves the text after the assessment date's month, "yyyy[ następna
    // ocena dd-mm-yyyy]", so a hyphen that remains can only belong to a next date.
    const QString rest = afterFirstHyphen(afterFirstHyphen(nodeText));
    if (rest.contains(QLatin1Char('-'))) {
        d.Next = dateAtFirstHyphen(rest);
    } else {
        bool ok = false;
        // Characters 6 to 9 of "dd-mm-yyyy" are the year. If they are not a number, or the date is
        // empty, ok stays false and Next stays empty.
        const int year = d.Date.mid(6, 4).toInt(&ok) + 1;
        // The length check makes sure the day, the month and the separators read below all exist.
        if (ok && d.Date.size() >= 10) {
            // A day the month does not have a year later (29-02 after a leap year) becomes the
            // month's last day.
            QString day = d.Date.left(2);
            bool dayOk = false;
            bool monthOk = false;
            const int dd = day.toInt(&dayOk);
            const int month = d.Date.mid(3, 2).toInt(&monthOk);
            // With a month out of range, the day is kept as it stands and only the year changes.
            if (dayOk && monthOk && month >= 1 && month <= 12) {
                // For a day of 29 in month 02, daysInMonth of the following year gives 28 when
                // that year is not a leap year, so the day becomes "28".
                const int last = QDate(year, month, 1).daysInMonth();
                if (dd > last)
                    day = QStringLiteral("%1").arg(last, 2, 10, QLatin1Char('0'));
            }
            // The result joins the day, characters 2 to 5 ("-mm-"), the year padded to four
            // digits, and anything after the tenth character. That last part is empty for a
            // ten-character date.
            d.Next = day + d.Date.mid(2, 4) +
                     QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) + d.Date.mid(10);
        }
    }
    return d;
}

void PrintTitlePage(PrintCanvas &canvas, const QString &positionName, const TitlePageDates &dates)
{
    text(canvas, 6000, 1500, 4000, 125, fsBold, 125,
         QStringLiteral("Pieczęć nagłówkowa pracodawcy"));
    // The three headings are centred in cells that reach past the right edge, as the printed
    // documentation has always looked.
    text(canvas, 500, 2500, 10000, 500, fsBold, 500, QStringLiteral("DOKUMENTACJA"));
    text(canvas, 500, 3500, 10000, 250, fsBold | fsItalic, 250,
         QStringLiteral("oceny ryzyka zawodowego"));
    text(canvas, 500, 3800, 10000, 250, fsBold | fsItalic, 250, QStringLiteral("na stanowisku"));
    // The name wraps inside the page, centred under the headings; should it reach the dates,
    // they move down below it.
    lines(canvas, TitleNameX, 4300, TitleNameWidth, 350, fsBold, 300, AlignCentre, positionName);
    // The name is counted at the same width, style and height as the lines call above, so the
    // count matches what was printed.
    const int nameLines =
        CountTextLines(canvas, TitleNameWidth, PrintFontName, fsBold, 300, positionName);
    // y is how far below 7300 the name's bottom plus a 300 gap would reach. Seven lines end at
    // 4300 + 2450 + 300 = 7050, so y = 0; eight lines reach 7400, which moves every date row down
    // by 100.
    const int y = qMax(0, 4300 + 350 * nameLines + 300 - 7300);
    text(canvas, 400, 7300 + y, 3200, 200, fsBold, 150, dates.Date);
    for (int x : {400, 3600, 6800})
        text(canvas, x, 7500 + y, 3200, 125, fsBold, 125, Dots);
    text(canvas, 400, 7700 + y, 3200, 125, fsBold, 125, QStringLiteral("data oceny"));
    text(canvas, 3600, 7700 + y, 3200, 125, fsBold, 125, QStringLiteral("ocenę wykonał"));
    text(canvas, 6800, 7700 + y, 3200, 125, fsBold, 125, QStringLiteral("zatwierdził"));
    // The next date is printed even when it is empty, so the page's layout stays the same either
    // way.
    text(canvas, 400, 8300 + y, 3200, 200, fsBold, 150, dates.Next);
    text(canvas, 400, 8500 + y, 3200, 125, fsBold, 125, Dots);
    text(canvas, 400, 8700 + y, 3200, 125, fsBold, 125, QStringLiteral("data kolejnej oceny"));
}

std::optional<DescriptionPageStart> PrintDescriptionPage(PrintCanvas &canvas,
                                                         const QString &positionName,
                                                         const DescriptionData &description,
                                                         DescriptionPageStart start)
{
    text(canvas, 500, 200, 9500, 600, fsBold, 200, CardHeadline(CardPart::Requirements));
    box(canvas, 550, 800, 9350, 9100);
    // A name of more lines than its cell holds makes the cell taller, at the expense of the
    // description below it.
    const int nameLines = CountTextLines(canvas, 6900, PrintFontName, fsBold, 150, positionName);
    // The first line takes 150 and each further line NameStep. For three lines, 340 + 150 = 490;
    // adding the padding gives 570, so the cell grows by d = 70.
    const int block = NameStep * (nameLines - 1) + 150;
    const int nameHeight = qMax(500, block + 2 * NamePadding);
    const int d = nameHeight - 500;
    box(canvas, 550, 800, 2400, nameHeight, PrintGrey);
    text(canvas, 550, 800, 2400, nameHeight, fsBold, 125, QStringLiteral("Stanowisko"), AlignCentre,
         AlignCentre, PrintGrey);
    box(canvas, 2950, 800, 6950, nameHeight);
    // A single line is centred in the standard 500 cell. A wrapped name starts (nameHeight -
    // block) / 2 down, which centres the whole block of lines.
    if (nameLines == 1)
        text(canvas, 2950, 800, 6950, 500, fsBold, 150, positionName);
    else
        lines(canvas, 2975, 800 + (nameHeight - block) / 2, 6900, NameStep, fsBold, 150,
              AlignCentre, positionName);

    // The height 6600 - d keeps the description cell's bottom at 7900 however far the name pushes
    // its top down, so the location row never moves.
    box(canvas, 550, 1300 + d, 2400, 6600 - d, PrintGrey);
    text(canvas, 575, 1312 + d, 2350, 150, fsBold, 125, QStringLiteral("Opis stanowiska"),
         AlignStart, AlignCentre, PrintGrey);
    lines(canvas, 575, 1462 + d, 2350, 150, fsRegular, 125, AlignStart,
          QStringLiteral("(krótki opis technologii lub rodzaju produkcji, elementy wyposażenia, "
                         "materiały, strefy zagrożenia, podstawowe czynności, sposób i czas ich "
                         "wykonywania)"),
          PrintGrey);
    box(canvas, 2950, 1300 + d, 6950, 6600 - d);
    // The foot 7900 is the description cell's bottom. The return value is the first description
    // line left for the next page.
    const int descriptionNext =
        boxedLines(canvas, 2975, 1312 + d, 6900, 7900, description.Description, start.Description);

    box(canvas, 550, 7900, 2400, 2000, PrintGrey);
    text(canvas, 550, 8750, 2400, 150, fsBold, 125, QStringLiteral("Miejsce usytuowania"),
         AlignCentre, AlignCentre, PrintGrey);
    text(canvas, 550, 8900, 2400, 150, fsBold, 125, QStringLiteral("stanowiska pracy"), AlignCentre,
         AlignCentre, PrintGrey);
    box(canvas, 2950, 7900, 4000, 2000);
    // 9900 is the bottom of the 2000-high location row that starts at 7900.
    const int locationNext =
        boxedLines(canvas, 2975, 7912, 3950, 9900, description.Location, start.Location);
    box(canvas, 6950, 7900, 2400, 2000, PrintGrey);
    const QString workers[] = {QStringLiteral("Liczba pracowników"),
                               QStringLiteral("obsługujących"), QStringLiteral("dane stanowisko")};
    for (int i = 0; i < 3; ++i)
        text(canvas, 6950, 8700 + 150 * i, 2400, 150, fsBold, 125, workers[i], AlignCentre,
             AlignCentre, PrintGrey);
    box(canvas, 9350, 7900, 550, 2000);
    // On every page: a page that goes on with the texts stands for the same workstation.
    text(canvas, 9350, 7900, 550, 2000, fsBold, 125, QString::number(description.Workers));

    // The widths passed to this lambda match the boxedLines calls above, so the line count and the
    // position refer to the same wrapping.
    const auto left = [&](int width, const QString &s, int next) {
        return next < WrappedLineCount(canvas, width, PrintFontName, fsRegular, 125, s);
    };
    // A page follows while either text has lines left; both positions are returned even when only
    // one of the texts goes on.
    if (!left(6900, description.Description, descriptionNext) &&
        !left(3950, description.Location, locationNext))
        return std::nullopt;
    return DescriptionPageStart{descriptionNext, locationNext};
}

bool PrintDescriptionPages(PrintJobSink &sink, const QString &title, const QString &positionName,
                           const DescriptionData &description, bool creditLine)
{
    // Each call draws one page from `from` and returns where the next page starts. The credit line
    // is drawn on every page when it is requested.
    return PrintPagesFrom<DescriptionPageStart>(
        sink, title, [&](PrintCanvas &canvas, const DescriptionPageStart &from) {
            const std::optional<DescriptionPageStart> left =
                PrintDescriptionPage(canvas, positionName, description, from);
            if (creditLine)
                PrintCreditLine(canvas);
            return left;
        });
}

SummaryValues SummaryValuesOf(const RequirementRows &requirements, const MenaceRows &menaces)
{
    SummaryValues v;
    v.A = HighestEmployerCategory(menaces);
    // B is 1 for any number of unmet requirements; it is not the count.
    v.B = CountUnmetRequirements(requirements) > 0 ? 1 : 0;
    // The sum is capped at the highest level in the table below: A = 5 with B = 1 prints 5, not 6.
    v.Sum = qMin(5, v.A + v.B);
    return v;
}

void PrintCategoryPage(PrintCanvas &canvas, const QString &positionName,
                       const SummaryValues &values)
{
    // The same title heads the page and labels the A+B row.
    const QString title = QStringLiteral("Sumaryczna kategoria ryzyka zawodowego");
    text(canvas, 500, 200, 9500, 600, fsBold, 200, title);
    box(canvas, 550, 800, 9350, 4200);

    // The left cell covers the height of both the A row and the B row, from 800 to 3600.
    box(canvas, 550, 800, 2000, 2800);
    lines(canvas, 575, 1200, 1950, 150, fsRegular, 125, AlignCentre,
          QStringLiteral("Kategoria ryzyka zawodowego dla stanowiska"));
    {
        // A name of more lines than the cell holds is printed smaller, as far as it must, and
        // stays whole in the cell.
        const FittedLines name = FitTextLines(canvas, 1950, CategoryNameFoot - 1800, PrintFontName,
                                              fsBold, 150, 200, positionName);
        // The scope ends at the closing brace, so only the name is held above CategoryNameFoot;
        // later cells are drawn without that limit.
        PrintFootScope foot(canvas, CategoryNameFoot);
        lines(canvas, 575, 1800, 1950, name.LineStep, fsBold, name.FontHeight, AlignCentre,
              positionName);
    }

    box(canvas, 2550, 800, 5400, 1400);
    const QString employer[] = {QStringLiteral("Kategoria ryzyka określona przez pracodawcę"),
                                QStringLiteral("(Karta oceny ryzyka zawodowego - Część II."),
                                QStringLiteral("Najwyższa z kategorii wpisanych w kolumnę"),
                                QStringLiteral("\"Ocena ryzyka zawodowego przez pracodawcę\".)")};
    for (int i = 0; i < 4; ++i)
        text(canvas, 2550, 1200 + 150 * i, 5400, 150, fsRegular, 125, employer[i]);
    box(canvas, 2550, 2200, 5400, 1400);
    const QString unmet[] = {
        QStringLiteral("Podwyższenie o 1 w przypadku niespełnienia wymagań ogólnych"),
        QStringLiteral("(Karta oceny ryzyka zawodowego - Część I."),
        QStringLiteral("Wystąpi 1, jeżeli nie spełniono któregokolwiek z wymagań"),
        QStringLiteral("ogólnych - przynajmniej raz odpowiedziano \"nie\")")};
    for (int i = 0; i < 4; ++i)
        text(canvas, 2550, 2600 + 150 * i, 5400, 150, fsRegular, 125, unmet[i]);

    // Each value cell holds a small label 50 in from its top-left corner, with the number drawn
    // large and centred over the whole cell.
    const auto value = [&](int y, const QString &label, int v) {
        box(canvas, 7950, y, 1950, 1400);
        text(canvas, 8000, y + 50, 1950, 1400, fsRegular, 125, label, AlignStart, AlignStart);
        text(canvas, 7950, y, 1950, 1400, fsBold, 250, QString::number(v));
    };
    value(800, QStringLiteral("A"), values.A);
    value(2200, QStringLiteral("B"), values.B);
    // The label cell for the sum is 7400 wide and covers both left columns of the rows above.
    box(canvas, 550, 3600, 7400, 1400);
    text(canvas, 550, 3600, 7400, 1400, fsBold, 150, title);
    value(3600, QStringLiteral("A+B"), values.Sum);

    text(canvas, 500, 5200, 9450, 600, fsBold, 200,
         QStringLiteral("Tabela działań w zależności od kategorii ryzyka"));
    box(canvas, 550, 5800, 9350, 4100);
    // The top line sits against the bottom of the first `height` band and the bottom line against
    // the top of the second, so the two lines meet at y + height.
    const auto twoLines = [&](int x, int y, int width, int height, int style, const QString &top,
                              const QString &bottom, PrintColour fill) {
        text(canvas, x, y, width, height, style, 125, top, AlignCentre, AlignEnd, fill);
        text(canvas, x, y + height, width, height, style, 125, bottom, AlignCentre, AlignStart,
             fill);
    };
    box(canvas, 550, 5800, 2000, 600, PrintGrey);
    box(canvas, 2550, 5800, 2000, 600, PrintGrey);
    box(canvas, 4550, 5800, 5350, 600, PrintGrey);
    const QString zawodowego = QStringLiteral("zawodowego");
    twoLines(550, 5900, 2000, 200, fsBold, QStringLiteral("Oszacowanie ryzyka"), zawodowego,
             PrintGrey);
    twoLines(2550, 5900, 2000, 200, fsBold, QStringLiteral("Dopuszczalność ryzyka"), zawodowego,
             PrintGrey);
    text(canvas, 4550, 5800, 5350, 600, fsBold, 125, QStringLiteral("Niezbędne działania"),
         AlignCentre, AlignCentre, PrintGrey);

    struct Row {
        const char *label;
        const char *size;
        bool acceptable;
        const char *action;
    };
    // The rows run from level 5 down to level 1. Five rows of 700 fill 6400 to 9900, which is the
    // bottom of the frame that starts at 5800.
    static const Row rows[] = {
        {"[5]", "Bardzo duże", false,
         "Praca nie może być rozpoczęta ani kontynuowana do czasu zmniejszenia ryzyka zawodowego "
         "do poziomu dopuszczalnego"},
        {"[4]", "Duże", false,
         "Jeżeli ryzyko zawodowe jest związane z pracą już wykonywaną, działania w celu jego "
         "zmniejszenia trzeba podjąć natychmiast. Planowana praca nie może być rozpoczęta do "
         "czasu zmniejszenia ryzyka zawodowego do poziomu dopuszczalnego"},
        {"[3]", "Średnie", true,
         "Zaleca się zaplanowanie i podjęcie działań, których celem jest zmniejszenie ryzyka "
         "zawodowego"},
        {"[2]", "Małe", true,
         "Zaleca się rozważenie możliwości dalszego zmniejszania poziomu ryzyka zawodowego lub "
         "zapewnienie, że ryzyko zawodowe pozostaje najwyżej na tym samym poziomie"},
        {"[1]", "Bardzo małe", true, "Nie jest konieczne prowadzenie jakichkolwiek działań"},
    };
    int y = 6400;
    for (const Row &r : rows) {
        box(canvas, 550, y, 400, 700, PrintGrey);
        text(canvas, 550, y, 400, 700, fsBold, 125, QString::fromUtf8(r.label), AlignCentre,
             AlignCentre, PrintGrey);
        box(canvas, 950, y, 1600, 700, PrintGrey);
        // The size and "ryzyko" take the two 350-high halves of the 700-high row.
        twoLines(950, y, 1600, 350, fsRegular, QString::fromUtf8(r.size), QStringLiteral("ryzyko"),
                 PrintGrey);
        box(canvas, 2550, y, 2000, 700);
        twoLines(2550, y, 2000, 350, fsRegular,
                 r.acceptable ? QStringLiteral("dopuszczalne") : QStringLiteral("niedopuszczalne"),
                 r.acceptable ? QStringLiteral("(akceptowalne)")
                              : QStringLiteral("(nieakceptowalne)"),
                 PrintWhite);
        box(canvas, 4550, y, 5350, 700);
        // 25 in from both borders of the cell, so no line reaches its right border.
        lines(canvas, 4575, y + 12, 5300, 150, fsRegular, 125, AlignStart,
              QString::fromUtf8(r.action));
        // Each row's wrapped action text has to fit within the fixed 700 height, because y
        // advances by that amount whatever the text's length.
        y += 700;
    }
}
