#include "VelmorPrinter.h"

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
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(file);
        p.setPageSize(QPageSize(QPageSize::A4));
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
    const int w = printer.width();
    const int h = printer.height();
    const QRect page(QPoint(w / 15, h / 25), QPoint(w - w / 25 - 1, h - h / 25 - 1));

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
