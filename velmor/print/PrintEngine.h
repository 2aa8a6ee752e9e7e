#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QFont;
class QPainter;

// The drawing routines of every printed table page. Positions and sizes are page units:
// ten-thousandths of the printable width (x, widths) and of the printable height (y, heights),
// origin at the top-left of the printable area, so one layout prints alike on any printer.
// Border thicknesses are device pixels. The routines draw on a painter whose print job the
// caller has opened; they never begin or end a job or a page.

// Colours as 24-bit RGB values with the low byte red.
using PrintColour = quint32;
constexpr PrintColour PrintBlack = 0x000000;
constexpr PrintColour PrintWhite = 0xFFFFFF;
constexpr PrintColour PrintGrey = 0xEEEEEE;

// The font styles a caller may combine.
enum PrintFontStyle : int {
    fsRegular = 0,
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

// Pen modes: black paints every pixel of the pen black whatever the colour, white paints it
// white, nop leaves the page as it is; every other mode paints in the pen colour.
enum PrintPenMode : int { pmBlack = 0, pmWhite = 1, pmNop = 2, pmNot = 3, pmCopy = 4 };
enum PrintPenStyle : int {
    psSolid = 0,
    psDash = 1,
    psDot = 2,
    psDashDot = 3,
    psDashDotDot = 4,
    psClear = 5,
};
enum PrintFillStyle : int { bsSolid = 0, bsClear = 1 };

// Horizontal and vertical alignment codes of the text routines.
enum PrintAlign : int { AlignStart = -1, AlignCentre = 0, AlignEnd = 1 };

// size x v div 10000, the quotient truncated toward zero. The product is formed in 64 bits and
// a result beyond the 32-bit range is clamped, so an absurd value draws off the page instead of
// failing the printout.
int PageUnitsToPixels(int size, int v);

// The painter of one page together with its printable size and resolution.
class PrintCanvas
{
public:
    // Takes the printable size and resolution from the painter's device.
    explicit PrintCanvas(QPainter &painter);
    PrintCanvas(QPainter &painter, int width, int height, int dpiX, int dpiY);

    QPainter &Painter() const { return *painter; }
    int Width() const { return width; }
    int Height() const { return height; }
    int DpiX() const { return dpiX; }
    int DpiY() const { return dpiY; }
    // The resolution fonts are measured at: the painter device's own, known once it is begun.
    int FontDpi() const;

    int X(int units) const { return PageUnitsToPixels(width, units); }
    int Y(int units) const { return PageUnitsToPixels(height, units); }

    // The border thicknesses both printouts use: 1/150 inch.
    int SideThickness() const { return dpiX / 150; }
    int TopThickness() const { return dpiY / 150; }

    // The foot of what may be drawn, in page units: boxes are cut at it and text lines that
    // would reach below it (or above the top of the printable area) are left out. Clipping
    // alone would not do, as Qt's PDF output keeps the text drawn outside a clip rectangle.
    // The foot of the printable area unless set.
    void SetFoot(int units) { foot = Y(units); }
    void ResetFoot() { foot = height; }
    void ResetFootTo(int pixels) { foot = pixels; }
    int FootPixels() const { return foot; }

private:
    QPainter *painter;
    int width;
    int height;
    int dpiX;
    int dpiY;
    mutable int fontDpi = 0;
    int foot;
};

// Sets a canvas's foot for as long as it lives.
class PrintFootScope
{
public:
    PrintFootScope(PrintCanvas &canvas, int units) : canvas(canvas), saved(canvas.FootPixels())
    {
        canvas.SetFoot(units);
    }
    ~PrintFootScope() { canvas.ResetFootTo(saved); }

private:
    PrintCanvas &canvas;
    int saved;
};

// The font of a text in page units: its character cell (ascent plus descent) is
// printable height x fontHeight div 10000 device pixels.
QFont PrintFont(const PrintCanvas &canvas, const QString &name, int style, int fontHeight);

// A filled cell with its four borders, each straddling the cell's edge so that neighbouring
// cells draw a shared edge on the same pixels. A cell reaching below the canvas's foot ends
// there, with its bottom border on the foot.
void PrintBox(PrintCanvas &canvas, int x, int y, int width, int height, PrintColour penColour,
              int penMode, int penStyle, int sideThickness, int topThickness,
              PrintColour fillColour, int fillStyle);

// One line of text placed in a cell, not wrapped and not clipped; an empty text draws nothing,
// nor does a line that would reach below the canvas's foot. A line that would run off the side
// of the paper is moved in to stay on it.
void PrintText(PrintCanvas &canvas, int x, int y, int width, int height, const QString &fontName,
               int fontStyle, int fontHeight, int hAlign, int vAlign, const QString &text,
               PrintColour fillColour);

// How many lines the text takes wrapped to the width; at least 1.
int CountTextLines(PrintCanvas &canvas, int width, const QString &fontName, int fontStyle,
                   int fontHeight, const QString &text);

// The text wrapped to the width, one line per line step from y. lineLimit -1 prints every
// line, n only the first n (the lines after them are still stepped over). Lines that would
// reach below the canvas's foot are not drawn; one that would run off the side of the paper is
// moved in to stay on it.
void PrintTextLines(PrintCanvas &canvas, int x, int y, int width, int lineStep,
                    const QString &fontName, int fontStyle, int fontHeight, int hAlign,
                    const QString &text, int lineLimit, PrintColour fillColour);

// Texts longer than their box or their page go on over the following pages, each page printing
// the lines of a text from the one the page before stopped at: every line once, in order.

// Prints lines first .. first + count - 1 of the text as PrintTextLines wraps it (count -1: to
// its end), the first of them at y and each next one a line step lower; lines that would reach
// below the canvas's foot are not drawn. Returns the index of the line after the last one of
// the range: where the text goes on on the next page, its line count once it is done.
int PrintTextLinesFrom(PrintCanvas &canvas, int x, int y, int width, int lineStep,
                       const QString &fontName, int fontStyle, int fontHeight, int hAlign,
                       const QString &text, int first, int count, PrintColour fillColour);

// How many lines of a text printed from y at the line step stand above the canvas's foot; at
// least 1, so that a text printed page by page always ends.
int PrintLinesAboveFoot(PrintCanvas &canvas, int y, int lineStep, const QString &fontName,
                        int fontStyle, int fontHeight);

// The number of lines PrintTextLines prints of the text: 0 for an empty text, unlike
// CountTextLines, which counts the line an empty text still takes in a cell.
int WrappedLineCount(PrintCanvas &canvas, int width, const QString &fontName, int fontStyle,
                     int fontHeight, const QString &text);

// Where a table that runs over pages goes on: the row a page starts with and the first line of
// that row it shows (0 but for a row too tall for a page, which is printed in parts).
struct TablePosition {
    int Row = 0;
    int Line = 0;
};

// Opens and closes the print jobs of a printout. The printer and the PDF test output stand
// behind it.
class PrintJobSink
{
public:
    virtual ~PrintJobSink() = default;
    // Starts a job in the sink's orientation under the document title; null when no job could
    // be started, which ends the printout.
    virtual QPainter *BeginJob(const QString &title) = 0;
    // Ends the job begun last; false when it could not be finished.
    virtual bool EndJob() = 0;
};

// Pages, each a print job of its own under the document title, for as long as drawPage, which
// draws one page, reports that something is left for a next one. False when a job could not
// be started or finished; the pages after it are not printed.
bool PrintPageJobs(PrintJobSink &sink, const QString &title,
                   const std::function<bool(PrintCanvas &)> &drawPage);

// Pages as PrintPageJobs prints them, for a printout that goes on where its last page stopped:
// drawPage(canvas, start) draws the page that begins at start and returns where the next page
// begins, or nothing when all is printed. The first page begins at Position's default.
template <typename Position, typename DrawPage>
bool PrintPagesFrom(PrintJobSink &sink, const QString &title, DrawPage drawPage)
{
    Position next{};
    return PrintPageJobs(sink, title, [&](PrintCanvas &canvas) {
        const std::optional<Position> left = drawPage(canvas, std::as_const(next));
        if (left)
            next = *left;
        return left.has_value();
    });
}

// The lines CountTextLines counts and PrintTextLines prints, for callers that need the text.
QStringList WrapPrintText(PrintCanvas &canvas, int width, const QString &fontName, int fontStyle,
                          int fontHeight, const QString &text);

// The width of a single line in page units of the width, as PrintText measures it.
int PrintTextWidth(PrintCanvas &canvas, const QString &fontName, int fontStyle, int fontHeight,
                   const QString &text);

// Whether the line, centred in a cell of the width, stands clear of the cell's side borders.
bool TextFitsCell(PrintCanvas &canvas, const QString &fontName, int fontStyle, int fontHeight,
                  int width, const QString &text);

// The routines keep each font they were asked for with the widths and wrapped lines measured
// in it, as a printout measures the same texts many times; this lets them go when it is done.
void ClearPrintCaches();

// The font height, at most fontHeight, at which the line is no wider than width: a fixed
// heading keeps its size where it fits its cell and shrinks only as far as it must.
int FitFontHeight(PrintCanvas &canvas, const QString &fontName, int fontStyle, int fontHeight,
                  int width, const QString &text);

// The font height and line step, at most fontHeight and lineStep and in their ratio, at which
// the text wrapped to width reaches no further than height below the top of its first line: a
// text in a cell of fixed size is printed smaller, only as far as it must, and loses no line.
struct FittedLines {
    int FontHeight;
    int LineStep;
};
FittedLines FitTextLines(PrintCanvas &canvas, int width, int height, const QString &fontName,
                         int fontStyle, int fontHeight, int lineStep, const QString &text);
