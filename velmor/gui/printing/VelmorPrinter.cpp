#include "VelmorPrinter.h"

#include "RtfPicture.h"
#include "SheetPages.h"

#include <QApplication>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>

#include <memory>

namespace
{
int jobNumber = 0;
int running = 0;

QString pdfFolder()
{
    return qEnvironmentVariable("VELMOR_PDF_DIR");
}

// Printing to files, every job is an A4 PDF.
void usePdfPages(QPrinter &printer)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

// Where a sheet prints on a printable area of the given size in device pixels.
QRect sheetPage(int width, int height)
{
    return QRect(QPoint(width / 15, height / 25),
                 QPoint(width - width / 25 - 1, height - height / 25 - 1));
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
        do {
            file = QDir(folder).filePath(
                QStringLiteral("job-%1.pdf").arg(++jobNumber, 4, 10, QLatin1Char('0')));
        } while (QFileInfo::exists(file));
        usePdfPages(p);
        p.setOutputFileName(file);
    }
    return p.isValid();
}

bool Busy()
{
    return running > 0;
}

PrintoutScope::PrintoutScope()
{
    ++running;
}

PrintoutScope::~PrintoutScope()
{
    --running;
}

void Setup(QWidget *parent)
{
    if (!pdfFolder().isEmpty() || Busy())
        return; // printing to files there is no printer to choose; a running job keeps its own
    QPrintDialog dialog(&Printer(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setWindowTitle(QStringLiteral("Konfiguracja drukarki"));
    // Nothing is printed here: the confirm button takes the choice, it does not print.
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    }
    dialog.exec();
}

bool PrintRichText(const QString &title, const QTextDocument &document)
{
    // The sheet is laid out for portrait pages, whatever the part before it left set.
    QPrinter &printer = Printer();
    printer.setPageOrientation(QPageLayout::Portrait);
    if (!BeginJob(title))
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = sheetPage(printer.width(), printer.height());

    // A copy laid out for the printer, so the sheet on screen keeps its own layout; fonts,
    // indents and pictures are sized for the printer's resolution.
    std::unique_ptr<QTextDocument> doc(document.clone());
    LayOutSheetFor(*doc, printer, page.size());
    const int pages = qMax(1, doc->pageCount());
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !printer.newPage())
            return false;
        painter.save();
        painter.setClipRect(page);
        painter.translate(page.topLeft());
        DrawSheetPage(painter, *doc, i);
        painter.restore();
    }
    return painter.end();
}

QSizeF SheetPageSize()
{
    QPrinter &printer = Printer();
    if (!pdfFolder().isEmpty() && !Busy())
        usePdfPages(printer);
    QPageLayout layout = printer.pageLayout();
    layout.setOrientation(QPageLayout::Portrait); // as the sheet prints
    const QRect printable = layout.paintRectPixels(printer.resolution());
    const QRect page = sheetPage(printable.width(), printable.height());
    return QSizeF(page.size()) * RtfPicture::layoutDpi() / printer.resolution();
}

} // namespace VelmorPrinter

PrinterJobSink::PrinterJobSink(QPageLayout::Orientation orientation) : orientation(orientation) {}

PrinterJobSink::~PrinterJobSink()
{
    if (painter && painter->isActive())
        painter->end();
}

QPainter *PrinterJobSink::BeginJob(const QString &title)
{
    if (painter && painter->isActive())
        painter->end();
    QPrinter &printer = VelmorPrinter::Printer();
    printer.setPageOrientation(orientation);
    if (!VelmorPrinter::BeginJob(title))
        return nullptr;
    painter = std::make_unique<QPainter>();
    if (!painter->begin(&printer)) {
        painter.reset();
        return nullptr;
    }
    // Nothing of a page reaches past the printable area.
    painter->setClipRect(QRect(0, 0, printer.width(), printer.height()));
    QApplication::processEvents();
    return painter.get();
}

bool PrinterJobSink::EndJob()
{
    if (!painter)
        return false;
    const bool ok = painter->end();
    painter.reset();
    return ok;
}
