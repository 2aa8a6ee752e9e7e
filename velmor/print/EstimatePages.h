#pragma once

#include "FolderFiles.h"
#include "PrintEngine.h"

#include <QString>

#include <optional>

// The single pages of the assessment printout: the title page, the description page that opens
// card part I and the summary category page. Each draws on a page whose job the caller opened.

// The two dates the title page prints, taken from the assessment node's text
// "Ocena ryzyka z dnia dd-mm-yyyy[ następna ocena dd-mm-yyyy]".
struct TitlePageDates {
    QString Date;
    QString Next;
};
// The assessment date is the ten characters from two before the first hyphen. The next date is
// found the same way after the first two hyphens; a node without it gets the assessment date a
// year later, and an empty next date when that date's year is not a number.
TitlePageDates TitlePageDatesOf(const QString &nodeText);

void PrintTitlePage(PrintCanvas &canvas, const QString &positionName, const TitlePageDates &dates);

// Where the description page's two texts go on: the first line of each on a page.
struct DescriptionPageStart {
    int Description = 0;
    int Location = 0;
};

// The description page that opens card part I. A text longer than its box goes on in the same
// box of the next page, which repeats the page's headings and the workstation's name and number
// of workers; returns where, nothing when both texts are done.
std::optional<DescriptionPageStart> PrintDescriptionPage(PrintCanvas &canvas,
                                                         const QString &positionName,
                                                         const DescriptionData &description,
                                                         DescriptionPageStart start = {});

// Every page of the description, each a print job titled `title`, with the credit line when
// `creditLine` is set. False when a job could not be started or finished.
bool PrintDescriptionPages(PrintJobSink &sink, const QString &title, const QString &positionName,
                           const DescriptionData &description, bool creditLine);

// The three values of the summary category page: A the highest employer assessment, B 1 when a
// requirement is answered "Nie", and their sum, at most 5.
struct SummaryValues {
    int A = 0;
    int B = 0;
    int Sum = 0;
};
SummaryValues SummaryValuesOf(const RequirementRows &requirements, const MenaceRows &menaces);

void PrintCategoryPage(PrintCanvas &canvas, const QString &positionName,
                       const SummaryValues &values);
