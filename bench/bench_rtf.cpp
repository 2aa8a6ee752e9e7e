// Loading hostile and large preparation sheets into the editor's text control: the cost must
// grow with the file, not with its square, and pictures must be refused before they are decoded.
#include "JpegDecoder.h"
#include "RtfDocument.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

namespace
{

QByteArray encode(const QImage &image, const char *format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(80);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// One paragraph of alternating bold and plain runs.
QByteArray alternatingRuns(int runs)
{
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fnil\\fcharset238 Arial;}}\\pard\\f0 ";
    for (int i = 0; i < runs; ++i)
        rtf += i % 2 ? "\\b0 zwyk\\'b3y " : "\\b gruby ";
    return rtf + "\\par}";
}

// A table of the given rows of five cells, borders all round, whose first cell spans three
// rows at a time.
QByteArray tableRows(int rows)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fnil\\fcharset238 Arial;}}\\f0 ";
    const QByteArray border = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs"
                              "\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
    for (int r = 0; r < rows; ++r) {
        rtf += "\\trowd\\trgaph108";
        rtf += r % 3 == 0 ? "\\clvmgf" : "\\clvmrg";
        rtf += border + "\\cellx1440" + border + "\\cellx4320" + border + "\\cellx5760" + border +
               "\\cellx7200" + border + "\\cellx8640\\pard\\intbl ";
        rtf += r % 3 == 0 ? "Zagro\\'bfenie" : "";
        rtf += "\\cell {\\b opis} wiersza " + QByteArray::number(r) +
               "\\cell 3\\cell tak\\cell \\'9crodki\\cell\\row ";
    }
    return rtf + "\\pard\\par}";
}

QByteArray onePixelPictures(int count)
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::red);
    const QByteArray hex = encode(pixel, "PNG").toHex();
    QByteArray rtf = "{\\rtf1\\ansi\\pard ";
    for (int i = 0; i < count; ++i)
        rtf += "{\\pict\\pngblip " + hex + "}";
    return rtf + "\\par}";
}

// A JPEG whose frame states width x height but which carries the data of a small picture:
// decoding it would fill the whole stated size.
QByteArray jpegStating(int width, int height)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray jpeg = encode(image, "JPG");
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

// A progressive JPEG whose last scan is repeated until it has the given number of scans.
QByteArray jpegWithScans(int scans, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QLinearGradient(0, 0, side, side));
    painter.end();
    QByteArray jpeg = encode(image, "JPG", true);
    const qsizetype last = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype end = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    const qsizetype have = jpeg.count(QByteArray("\xFF\xDA", 2));
    const QByteArray scan = jpeg.mid(last, end - last);
    QByteArray out = jpeg.left(end);
    for (qsizetype i = have; i < scans; ++i)
        out += scan;
    return out + QByteArray("\xFF\xD9", 2);
}

// Loads into the editor's control and lays the whole sheet out, as showing it would.
void loadIntoEditor(benchmark::State &state, const QByteArray &sheet)
{
    QTextEdit edit;
    edit.resize(700, 500);
    edit.document()->setUndoRedoEnabled(true);
    for (auto _ : state) {
        readRichText(sheet, edit.document());
        QTextDocument *doc = edit.document();
        benchmark::DoNotOptimize(doc->documentLayout()->blockBoundingRect(doc->lastBlock()));
        benchmark::DoNotOptimize(doc->size());
    }
    state.counters["blocks"] = edit.document()->blockCount();
    state.counters["KB"] = double(sheet.size()) / 1024;
    state.SetBytesProcessed(int64_t(state.iterations()) * sheet.size());
}

void BM_AlternatingBoldRuns(benchmark::State &state)
{
    loadIntoEditor(state, alternatingRuns(int(state.range(0))));
}
BENCHMARK(BM_AlternatingBoldRuns)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_TableRows(benchmark::State &state)
{
    loadIntoEditor(state, tableRows(int(state.range(0))));
}
BENCHMARK(BM_TableRows)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// Rows of as many empty cells as a row may have, up to the table cell limit.
void BM_EmptyCellRows(benchmark::State &state)
{
    QByteArray row = "\\trowd";
    for (int k = 1; k <= RtfReader::MaxColumns; ++k)
        row += "\\cellx" + QByteArray::number(k * 100);
    row += "\\pard\\intbl\\cell\\row ";
    QByteArray rtf = "{\\rtf1 ";
    for (int64_t i = 0; i < state.range(0); ++i)
        rtf += row;
    loadIntoEditor(state, rtf + "}");
}
BENCHMARK(BM_EmptyCellRows)->Arg(400)->Arg(1600)->Arg(6400)->Unit(benchmark::kMillisecond);

void BM_OnePixelPictures(benchmark::State &state)
{
    loadIntoEditor(state, onePixelPictures(int(state.range(0))));
}
BENCHMARK(BM_OnePixelPictures)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

// Line ends only: as plain text (a Standard.cha that is not rich text) and as \u10 in rich text.
void BM_PlainTextLineEnds(benchmark::State &state)
{
    loadIntoEditor(state, QByteArray(state.range(0), '\n'));
}
BENCHMARK(BM_PlainTextLineEnds)->Arg(1 << 20)->Arg(24 << 20)->Unit(benchmark::kMillisecond);

void BM_UnicodeLineEnds(benchmark::State &state)
{
    QByteArray rtf = "{\\rtf1 ";
    for (int64_t i = 0; i < state.range(0); ++i)
        rtf += "\\u10?";
    loadIntoEditor(state, rtf + "}");
}
BENCHMARK(BM_UnicodeLineEnds)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// Twenty pictures stating 10000 x 10000 pixels in a small sheet: the first fits the picture
// budget and is decoded, the others are refused from their headers.
void BM_HugeStatedPictures(benchmark::State &state)
{
    const QByteArray hex = jpegStating(10000, 10000).toHex();
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 20; ++i)
        rtf += "{\\pict\\jpegblip " + hex + "}";
    rtf += "}";
    QTextDocument doc;
    for (auto _ : state)
        readRichText(rtf, &doc);
    state.counters["KB"] = double(rtf.size()) / 1024;
}
BENCHMARK(BM_HugeStatedPictures)->Unit(benchmark::kMillisecond);

// A progressive picture of many scans is refused after the scan limit.
void BM_JpegScans(benchmark::State &state)
{
    const QByteArray jpeg = jpegWithScans(int(state.range(0)), 1024);
    bool decoded = false;
    for (auto _ : state)
        decoded = !Jpeg::decode(jpeg).isNull();
    state.counters["decoded"] = decoded;
}
BENCHMARK(BM_JpegScans)->Arg(10)->Arg(Jpeg::MaxScans)->Arg(990)->Unit(benchmark::kMillisecond);

void BM_SaveAndReload(benchmark::State &state)
{
    QTextDocument doc;
    readRichText(alternatingRuns(20000), &doc);
    for (auto _ : state) {
        const QByteArray rtf = RtfWriter::write(&doc);
        QTextDocument back;
        RtfReader::read(rtf, &back);
    }
}
BENCHMARK(BM_SaveAndReload)->Unit(benchmark::kMillisecond);

void BM_TableSaveAndReload(benchmark::State &state)
{
    QTextDocument doc;
    readRichText(tableRows(4000), &doc);
    for (auto _ : state) {
        const QByteArray rtf = RtfWriter::write(&doc);
        QTextDocument back;
        RtfReader::read(rtf, &back);
    }
}
BENCHMARK(BM_TableSaveAndReload)->Unit(benchmark::kMillisecond);

} // namespace
