// The assessment printout's tables: 500 requirement rows and 200 plan rows, every page a PDF of
// its own (goal: within 1.5x of the yardstick), beside the yardstick: the very texts the printout
// draws, drawn with QPainter at the same places into one PDF per page. And a text of absurd
// length in each place that goes on over pages (goal: time per page independent of the length).
// And a preparation sheet of three phone photos (12 megapixels each), printed against opening
// it in the editor (goal: the printout within 3x the opening).
#include "CardTables.h"
#include "EditorRichEdit.h"
#include "EstimatePages.h"
#include "FolderFiles.h"
#include "FolderRows.h"
#include "PlanTables.h"
#include "PrintEngine.h"
#include "VelmorPagePreparation.h"
#include "VelmorPrinter.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr int RequirementRows = 500;
constexpr int PlanRowCount = 200;

QString words(int row, int salt, int length)
{
    static const QString text = QStringLiteral(
        "Pracownik powinien być zapoznany z instrukcją stanowiskową oraz z oceną ryzyka "
        "zawodowego, a środki ochrony indywidualnej muszą być dostępne przez cały czas pracy; "
        "urządzenia mają aktualne przeglądy, oświetlenie spełnia wymagania normy, przejścia są "
        "wolne od przeszkód i oznakowane, a gaśnice rozmieszczone w widocznych miejscach");
    const int start = (row * 13 + salt * 7) % 60;
    return text.mid(start, length);
}

QVector<CardRow> requirementRows()
{
    QVector<CardRow> rows;
    for (int r = 0; r < RequirementRows; ++r) {
        CardRow row;
        row.A = QStringLiteral("Wymaganie %1: ").arg(r / 6) + words(r / 6, 1, 40);
        row.B = r % 3 == 0 ? words(r / 3, 2, 30) : QString();
        row.C = QStringLiteral("%1. ").arg(r) + words(r, 3, 60 + (r * 37) % 240);
        if (r % 4 == 0)
            row.C += QStringLiteral("\r\nUwagi: ") + words(r, 4, 50);
        row.D = r % 5 == 0 ? QStringLiteral("Nie") : QStringLiteral("Tak");
        rows << row;
    }
    return rows;
}

PlanRows planRows()
{
    PlanRows rows;
    for (int r = 0; r < PlanRowCount; ++r)
        rows.append({QString::number(r + 1), words(r, 5, 40 + (r * 29) % 200),
                     QStringLiteral("31-12-2004"), QStringLiteral("Jan Kowalski"),
                     QStringLiteral("1200,00"), words(r, 6, 30 + (r * 17) % 120),
                     QString::number(r % 9 + 1)});
    return rows;
}

// A PDF of one A4 page in memory, as the printer writes each job.
struct PdfPage {
    explicit PdfPage(QPageLayout::Orientation orientation)
    {
        buffer.open(QIODevice::WriteOnly);
        writer = std::make_unique<QPdfWriter>(&buffer);
        writer->setResolution(1200);
        writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF()));
    }
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
};

class PdfSink : public PrintJobSink
{
public:
    explicit PdfSink(QPageLayout::Orientation orientation = QPageLayout::Portrait)
        : orientation(orientation)
    {
    }
    QPainter *BeginJob(const QString &) override
    {
        page = std::make_unique<PdfPage>(orientation);
        painter = std::make_unique<QPainter>(page->writer.get());
        return painter.get();
    }
    bool EndJob() override
    {
        const bool ok = painter->end();
        bytes += page->buffer.size();
        ++pages;
        painter.reset();
        page.reset();
        return ok;
    }
    QPageLayout::Orientation orientation;
    std::unique_ptr<PdfPage> page;
    std::unique_ptr<QPainter> painter;
    qint64 bytes = 0;
    qint64 pages = 0;
};

// The whole of both tables, one PDF a page.
void printTables(PrintJobSink &cards, PrintJobSink &plan)
{
    PrintCardTable(cards, QStringLiteral("Karta"), RequirementCardStyle(true), requirementRows(),
                   true);
    PrintPlanPages(plan, QStringLiteral("Plan"), planRows(), true);
}

void BM_PrintoutToPdf(benchmark::State &state)
{
    for (auto _ : state) {
        ClearPrintCaches(); // every printout measures afresh
        PdfSink cards;
        PdfSink plan(QPageLayout::Landscape);
        printTables(cards, plan);
        benchmark::DoNotOptimize(cards.bytes + plan.bytes);
    }
}
BENCHMARK(BM_PrintoutToPdf)->Unit(benchmark::kMillisecond);

// What one page draws: each text with its font and baseline point.
struct DrawnText {
    QPointF at;
    QString text;
    QFont font;
};
struct DrawnPage {
    QPageLayout::Orientation orientation;
    QVector<DrawnText> texts;
};

class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawRects(const QRectF *, int) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        texts->append({p, item.text(), item.font()});
    }
    Type type() const override { return User; }
    QVector<DrawnText> *texts = nullptr;
};

// A device with the metrics of the PDF page, that keeps the texts drawn on it.
class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(QPageLayout::Orientation orientation) : model(orientation) {}
    QPaintEngine *paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override
    {
        const QPdfWriter &w = *model.writer;
        switch (m) {
        case PdmWidth:
            return w.width();
        case PdmHeight:
            return w.height();
        case PdmWidthMM:
            return w.widthMM();
        case PdmHeightMM:
            return w.heightMM();
        case PdmDpiX:
            return w.logicalDpiX();
        case PdmDpiY:
            return w.logicalDpiY();
        case PdmPhysicalDpiX:
            return w.physicalDpiX();
        case PdmPhysicalDpiY:
            return w.physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return w.depth();
        }
    }
    PdfPage model;
    mutable RecordingEngine engine;
};

QVector<DrawnPage> recordTables()
{
    QVector<DrawnPage> pages;
    class Sink : public PrintJobSink
    {
    public:
        Sink(QVector<DrawnPage> &pages, QPageLayout::Orientation orientation)
            : pages(pages), orientation(orientation)
        {
        }
        QPainter *BeginJob(const QString &) override
        {
            pages.append(DrawnPage{orientation, {}});
            device = std::make_unique<RecordingDevice>(orientation);
            device->engine.texts = &pages.last().texts;
            painter = std::make_unique<QPainter>(device.get());
            return painter.get();
        }
        bool EndJob() override
        {
            painter->end();
            painter.reset();
            device.reset();
            return true;
        }

    private:
        QVector<DrawnPage> &pages;
        QPageLayout::Orientation orientation;
        std::unique_ptr<RecordingDevice> device;
        std::unique_ptr<QPainter> painter;
    };
    Sink cards(pages, QPageLayout::Portrait);
    Sink plan(pages, QPageLayout::Landscape);
    ClearPrintCaches();
    printTables(cards, plan);
    return pages;
}

// The yardstick: the same texts, fonts and places, drawn straight into one PDF per page.
void BM_SameTextsPlainPainter(benchmark::State &state)
{
    const QVector<DrawnPage> pages = recordTables();
    qint64 texts = 0;
    for (const DrawnPage &p : pages)
        texts += p.texts.size();
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const DrawnPage &p : pages) {
            PdfPage page(p.orientation);
            QPainter painter(page.writer.get());
            const QFont *font = nullptr;
            for (const DrawnText &t : p.texts) {
                if (!font || !(*font == t.font)) { // a font is set only when it changes
                    font = &t.font;
                    painter.setFont(t.font);
                }
                painter.drawText(t.at, t.text);
            }
            painter.end();
            bytes += page.buffer.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pages"] = double(pages.size());
    state.counters["texts"] = double(texts);
}
BENCHMARK(BM_SameTextsPlainPainter)->Unit(benchmark::kMillisecond);

// One text of state.range(0) lines, in the place state.range(1) names: the description, a
// requirement row, a plan task or the measures, printed whole over as many pages as it takes.
void BM_LongTextOverPages(benchmark::State &state)
{
    QStringList lines;
    for (int i = 1; i <= state.range(0); ++i)
        lines << QStringLiteral("Linia %1").arg(i, 6, 10, QChar('0'));
    const QString text = lines.join(QStringLiteral("\r\n"));
    qint64 pages = 0;
    for (auto _ : state) {
        ClearPrintCaches();
        PdfSink portrait;
        PdfSink landscape(QPageLayout::Landscape);
        switch (state.range(1)) {
        case 0:
            PrintDescriptionPages(portrait, QStringLiteral("Karta"), QStringLiteral("Spawacz"),
                                  DescriptionData{text, QString(), 1}, true);
            break;
        case 1:
            PrintCardTable(portrait, QStringLiteral("Karta"), RequirementCardStyle(true),
                           {CardRow{QStringLiteral("Wentylacja"), QStringLiteral("hala"), text,
                                    QStringLiteral("Tak"), QString(), 0}},
                           true);
            break;
        case 2:
            PrintPlanPages(landscape, QStringLiteral("Plan"),
                           {{QStringLiteral("1"), text, QString(), QString(), QString(), QString(),
                             QString()}},
                           true);
            break;
        default:
            PrintAcquaintancePages(portrait, QStringLiteral("Lista"), QStringLiteral("Spawacz"),
                                   text, {}, true);
        }
        pages = portrait.pages + landscape.pages;
        benchmark::DoNotOptimize(portrait.bytes + landscape.bytes);
    }
    state.counters["pages"] = double(pages);
    state.counters["per page"] =
        benchmark::Counter(double(pages) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LongTextOverPages)
    ->ArgsProduct({{10000, 100000}, {0, 1, 2, 3}})
    ->ArgNames({"lines", "place"})
    ->Unit(benchmark::kMillisecond);

// A photo as a phone takes it: 4000 x 3000 pixels of shades and fine detail, as a JPEG of the
// quality phones use.
QByteArray phonePhoto(int seed)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random{quint32(seed)};
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random.bounded(12));
            line[x] = qRgb((x / 16 + seed * 40 + noise) & 0xFF, (y / 12 + noise) & 0xFF,
                           ((x + y) / 24 + noise) & 0xFF);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

// A template folder whose sheet holds three phone photos, each shown at its full size, between
// paragraphs of text.
class PhotoSheet
{
public:
    PhotoSheet()
    {
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 "
                         "Arial;}}\\f0\\fs20 ";
        for (int i = 0; i < 3; ++i) {
            rtf += "\\pard Zdj\\'eacie " + QByteArray::number(i + 1) + "\\par \\pard ";
            rtf += "{\\pict\\jpegblip\\picw4000\\pich3000\\picwgoal60000\\pichgoal45000\r\n";
            rtf += phonePhoto(i).toHex() + "}\\par ";
        }
        rtf += "}";
        SavePreparationSheet(folder.path(), rtf);
        qputenv("VELMOR_PDF_DIR", QDir(folder.path()).filePath(QStringLiteral("pdf")).toUtf8());
    }
    QString Folder() const { return folder.path(); }

private:
    QTemporaryDir folder;
};

PhotoSheet &photoSheet()
{
    static PhotoSheet sheet;
    return sheet;
}

// Opening: the sheet read into the editor's control and shown once.
void BM_OpenPhotoSheet(benchmark::State &state)
{
    const QString folder = photoSheet().Folder();
    VelmorPagePreparation page;
    page.resize(800, 600);
    page.show();
    for (auto _ : state) {
        page.LoadSheet(folder);
        benchmark::DoNotOptimize(page.EditorRichEdit->viewport()->grab());
    }
    state.counters["file MB"] =
        double(QFileInfo(VelmorPagePreparation::SheetFile(folder)).size()) / (1 << 20);
}
BENCHMARK(BM_OpenPhotoSheet)->Unit(benchmark::kMillisecond);

// Printing the open sheet, as both printouts do, into a PDF file.
void BM_PrintPhotoSheet(benchmark::State &state)
{
    VelmorPagePreparation page;
    page.LoadSheet(photoSheet().Folder());
    for (auto _ : state) {
        VelmorPrinter::PrintRichText(QStringLiteral("Zdjęcia"), *page.EditorRichEdit->document());
        state.PauseTiming();
        QDir(qEnvironmentVariable("VELMOR_PDF_DIR")).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrintPhotoSheet)->Unit(benchmark::kMillisecond);

} // namespace
