#pragma once

#include "CardTables.h"

#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;
class QWidget;

// The one printer of the whole program. When VELMOR_PDF_DIR names a folder, every print job
// becomes a numbered PDF file there instead, so printouts can be checked without a printer.
namespace VelmorPrinter
{

QPrinter &Printer();

// Prepares the printer for one print job with the given document title; in PDF mode it sets
// the next numbered file. Returns false when the job cannot be started.
bool BeginJob(const QString &title);

// The printer set-up dialog; the choice made there is used by every later printout. Not shown
// while a printout runs.
void Setup(QWidget *parent);

// Prints a rich-text document as one print job, page after page, in portrait orientation, into
// the page rectangle the sheets are printed in: a fifteenth of the printable width in from the
// left, a twenty-fifth in from the other sides. Each page carries only its own lines. False when
// the job could not be started or written.
bool PrintRichText(const QString &title, const QTextDocument &document);

// The size of that page rectangle on the printer as it is set now, in the sheet's own pixels:
// what a sheet shows at this size prints as wide and as high as the page.
QSizeF SheetPageSize();

// Whether a printout is running. Its jobs let the window messages through (the wait window
// repaints), so a print command can be chosen again meanwhile; it must then do nothing, or it
// would reach the printer in the middle of a job.
bool Busy();

// Marks a printout as running for as long as it lives.
class PrintoutScope
{
public:
    PrintoutScope();
    ~PrintoutScope();
    PrintoutScope(const PrintoutScope &) = delete;
    PrintoutScope &operator=(const PrintoutScope &) = delete;
};

} // namespace VelmorPrinter

// The print jobs of a table printout on the program's printer, each in the given orientation.
// Pending window messages are handled as each job starts, so a wait window keeps repainting.
class PrinterJobSink : public PrintJobSink
{
public:
    explicit PrinterJobSink(QPageLayout::Orientation orientation = QPageLayout::Portrait);
    ~PrinterJobSink() override;

    QPainter *BeginJob(const QString &title) override;
    bool EndJob() override;

private:
    QPageLayout::Orientation orientation;
    std::unique_ptr<QPainter> painter;
};
