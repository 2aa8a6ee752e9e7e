#pragma once

#include "FolderRows.h"
#include "PrintEngine.h"

#include <QString>
#include <QVector>

#include <optional>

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

// Lays out and prints the rows of one page from `from`; returns where the table goes on, nothing
// once it is done. heights, when given, receives the printed height in lines of every row
// printed, at the row's index. A row that does not fit even on an empty page starts a page and
// goes on over the following ones, each part with the page's headings, so that every line of it
// is printed once.
std::optional<TablePosition> PrintCardTablePage(PrintCanvas &canvas, const CardTableStyle &style,
                                                const QVector<CardRow> &rows, TablePosition from,
                                                QVector<int> *heights = nullptr);

// Every page of a card table, each a print job titled `title`, with the credit line on every
// page when `creditLine` is set. An empty row list prints as one empty row. False when a job
// could not be started or finished; the pages after it are not printed.
bool PrintCardTable(PrintJobSink &sink, const QString &title, const CardTableStyle &style,
                    const QVector<CardRow> &rows, bool creditLine, QVector<int> *heights = nullptr);
