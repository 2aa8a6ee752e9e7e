#pragma once

#include "FolderRows.h"
#include "PrintEngine.h"

#include <QString>
#include <QVector>

class QPainter;

// The paginated tables of assessment card parts I and II, shared by the template printout and
// the assessment printout. Every page of a table is a print job of its own under the same
// document title; a table goes on in the next job with its headline and column headers
// repeated.

inline const QString PrintFontName = QStringLiteral("ARIAL");

// Page geometry of a table page, in page units.
constexpr int TableBodyTop = 1100;
constexpr int TableBodyLimit = 9900;
constexpr int TableLineHeight = 150;
constexpr int TableTextHeight = 125;

// Opens and closes the print jobs of a printout. The printer and the PDF test output stand
// behind it.
class PrintJobSink
{
public:
    virtual ~PrintJobSink() = default;
    // Starts a job in portrait orientation under the document title; null when no job could be
    // started, which ends the printout.
    virtual QPainter *BeginJob(const QString &title) = 0;
    // Ends the job begun last; false when it could not be finished.
    virtual bool EndJob() = 0;
};

// One row of a card table: two columns that merge over consecutive rows with the same text,
// the row's own wrapped text, the cell right of it and the employer's assessment of card II,
// with the number of the hazard the row belongs to (the rows of one hazard share it).
struct CardRow {
    QString A;
    QString B;
    QString C;
    QString D;
    QString E;
    qint32 Group = 0;
};

enum class CardPart { Requirements, Menaces };

// What the table prints beside its texts: the template printout leaves the answers and the
// employer's assessments empty, the assessment printout fills them in.
struct CardTableStyle {
    CardPart Part = CardPart::Requirements;
    int AX = 550, AW = 2000;  // merged column A: box x and width
    int BX = 2550, BW = 2000; // merged column B
    int CX = 4550;            // the row's own text, 4400 wide
    int DX = 8950, DW = 950;  // the cell right of it
    PrintColour DFill = PrintWhite;
    bool DText = false; // print column D's text
    bool Runs = false;  // column E cells, one per hazard (card II)
    bool EText = false; // print the run's text in its cell

    int MergedTextWidth() const { return AW - 50; }
};

CardTableStyle RequirementCardStyle(bool withAnswers);
CardTableStyle MenaceCardStyle(bool withAssessments);

QVector<CardRow> CardRowsOf(const RequirementRows &rows);
QVector<CardRow> CardRowsOf(const MenaceRows &rows);

// The headline of a card part's pages.
QString CardHeadline(CardPart part);

// The headline and the column headers of a table page.
void PrintCardPageHeader(PrintCanvas &canvas, CardPart part);
// The maker's credit line at the foot of a page.
void PrintCreditLine(PrintCanvas &canvas);
QString CreditLineText();

// Lays out and prints the rows of one page from row `first`; returns the first row that did not
// fit (rows.size() when the table is done). heights, when given, receives the printed height
// in lines of every row printed, at the row's index. A row that does not fit even on an empty
// page is printed alone on its page, cut at the page's foot, so the table always ends.
int PrintCardTablePage(PrintCanvas &canvas, const CardTableStyle &style,
                       const QVector<CardRow> &rows, int first, QVector<int> *heights = nullptr);

// Every page of a card table, each a print job titled `title`, with the credit line on every
// page when `creditLine` is set. An empty row list prints as one empty row. False when a job
// could not be started or finished; the pages after it are not printed.
bool PrintCardTable(PrintJobSink &sink, const QString &title, const CardTableStyle &style,
                    const QVector<CardRow> &rows, bool creditLine, QVector<int> *heights = nullptr);
