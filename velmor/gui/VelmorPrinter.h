#pragma once

#include <QString>

class QPrinter;
class QWidget;

// The one printer of the whole program. When VELMOR_PDF_DIR names a folder, every print job
// becomes a numbered PDF file there instead, so printouts can be checked without a printer.
namespace VelmorPrinter
{

QPrinter &Printer();

// Prepares the printer for one print job with the given document title; in PDF mode it sets
// the next numbered file. Returns false when the job cannot be started.
bool BeginJob(const QString &title);

// The printer set-up dialog; the choice made there is used by every later printout.
void Setup(QWidget *parent);

} // namespace VelmorPrinter
