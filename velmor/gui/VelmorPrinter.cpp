/*
 * Keeps one high-resolution QPrinter for the whole program, made on first use, and readies it per
 * job. BeginJob sets the document title and, when VELMOR_PDF_DIR is set, aims the printer at the
 * next numbered PDF not yet in that folder. Setup opens the printer dialog only when no such
 * folder is set.
 */
#include "VelmorPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace
{
// Counts up over the whole run and is never reset, so each job gets a higher number than the one
// before.
int jobNumber = 0;

QString pdfFolder()
{
    return qEnvironmentVariable("VELMOR_PDF_DIR");
}
} // namespace

namespace VelmorPrinter
{

QPrinter &Printer()
{
    static std::unique_ptr<QPrinter> printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

bool BeginJob(const QString &title)
{
    QPrinter &p = Printer();
    p.setDocName(title);
    const QString folder = pdfFolder();
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QString file;
        // Example: with job-0001.pdf and job-0002.pdf already there and jobNumber at 0, the loop
        // tries 0001 and 0002, then settles on job-0003.pdf, leaving jobNumber at 3.
        do {
            file = QDir(folder).filePath(
                QStringLiteral("job-%1.pdf").arg(++jobNumber, 4, 10, QLatin1Char('0')));
        } while (QFileInfo::exists(file));
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(file);
        p.setPageSize(QPageSize(QPageSize::A4));
    }
    return p.isValid();
}

void Setup(QWidget *parent)
{
    if (!pdfFolder().isEmpty())
        return; // printing to files: there is no printer to choose
    QPrintDialog dialog(&Printer(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setWindowTitle(QStringLiteral("Konfiguracja drukarki"));
    dialog.exec();
}

} // namespace VelmorPrinter
