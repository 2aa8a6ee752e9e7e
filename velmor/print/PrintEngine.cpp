#include "PrintEngine.h"

#include "TextWrap.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>

#include <array>
#include <limits>
#include <memory>

namespace
{

QColor toQColor(PrintColour c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

Qt::PenStyle toPenStyle(int style)
{
    switch (style) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

// Fonts are asked for by their character cell, Qt sizes them by the em: the ratio of the two
// is a property of the face, measured once per face and style.
qreal cellPerPixelSize(const QString &name, int style)
{
    static QHash<QString, qreal> ratios;
    const QString key = name + QLatin1Char('/') + QString::number(style);
    auto it = ratios.constFind(key);
    if (it != ratios.constEnd())
        return *it;
    QFont probe(name);
    probe.setBold(style & fsBold);
    probe.setItalic(style & fsItalic);
    probe.setPixelSize(1000);
    const qreal height = QFontMetricsF(probe).height();
    const qreal ratio = height > 0 ? height / 1000.0 : 1.0;
    ratios.insert(key, ratio);
    return ratio;
}

// A print font with its metrics and what has been measured in it. Looking fonts up and
// measuring strings go through Qt's font caches under a lock; a printout uses a handful of
// fonts for thousands of texts, so each is looked up once and its character widths are kept.
struct FontEntry {
    FontEntry(const QFont &font, const QPaintDevice *device)
        : font(font), metrics(font, device), exact(font, device)
    {
        latin.fill(-1.0);
        measure = [this](const QString &text, int length) { return width(text, length); };
    }

    // The width of a prefix as the sum of its characters' advances: kerning is off, so this is
    // what measuring the whole string gives, without shaping it again for every length tried.
    int width(const QString &text, int length)
    {
        qreal sum = 0;
        const QChar *c = text.constData();
        for (int i = 0; i < length; ++i) {
            const char16_t u = c[i].unicode();
            if (u < latin.size()) {
                if (u < 32)
                    return metrics.horizontalAdvance(text, length);
                qreal &a = latin[u];
                if (a < 0)
                    a = exact.horizontalAdvance(c[i]);
                sum += a;
                continue;
            }
            // Marks and surrogate pairs combine with their neighbours: measure the whole.
            if (c[i].isSurrogate() || c[i].isMark())
                return metrics.horizontalAdvance(text, length);
            auto it = others.constFind(u);
            if (it == others.constEnd())
                it = others.insert(u, exact.horizontalAdvance(c[i]));
            sum += *it;
        }
        return qRound(sum);
    }

    QFont font;
    QFontMetrics metrics;
    QFontMetricsF exact;
    std::array<qreal, 0x180> latin; // Basic Latin to Latin Extended-A: every Polish letter
    QHash<char16_t, qreal> others;
    TextWidthFunction measure;
    WrapCache wraps;
    // The texts wrapped last, known by their very string: a text printed page by page is looked
    // up on every page, and finding it in the cache would read all of it each time. Holding the
    // string keeps its characters from being changed or reused while it is remembered.
    struct Recent {
        QString Text;
        int Width = 0;
        WrappedText Wrapped;
    };
    std::array<Recent, 4> recent;
    int nextRecent = 0;
};

// A font as a canvas asks for it: face, style, character cell in pixels and the resolution it
// is measured at.
struct FontKey {
    QString Name;
    int Style;
    int Cell;
    int Dpi;
    bool operator==(const FontKey &o) const
    {
        return Style == o.Style && Cell == o.Cell && Dpi == o.Dpi && Name == o.Name;
    }
};

size_t qHash(const FontKey &key, size_t seed)
{
    return qHashMulti(seed, key.Name, key.Style, key.Cell, key.Dpi);
}

// The entry of a font as the canvas sizes it. Entries live until the cache is full; the
// printouts hold on to one only for the call that asked for it.
QHash<FontKey, std::shared_ptr<FontEntry>> &fontEntries()
{
    static QHash<FontKey, std::shared_ptr<FontEntry>> entries;
    return entries;
}

FontEntry &fontEntry(const PrintCanvas &canvas, const QString &name, int style, int fontHeight)
{
    auto &entries = fontEntries();
    const FontKey key{name, style, canvas.Y(fontHeight), canvas.FontDpi()};
    auto it = entries.constFind(key);
    if (it != entries.constEnd())
        return **it;
    if (entries.size() >= 64)
        entries.clear();
    auto entry = std::make_shared<FontEntry>(PrintFont(canvas, name, style, fontHeight),
                                             canvas.Painter().device());
    entries.insert(key, entry);
    return *entry;
}

const WrappedText &wrapped(PrintCanvas &canvas, FontEntry &entry, int width, const QString &text)
{
    const int pixels = canvas.X(width);
    for (const FontEntry::Recent &r : entry.recent)
        if (r.Width == pixels && r.Text.constData() == text.constData() &&
            r.Text.size() == text.size() && !text.isEmpty())
            return r.Wrapped;
    FontEntry::Recent &r = entry.recent[entry.nextRecent];
    entry.nextRecent = (entry.nextRecent + 1) % int(entry.recent.size());
    r = FontEntry::Recent{text, pixels, entry.wraps.Get(text, pixels, entry.measure)};
    return r.Wrapped;
}

// Whether a line whose character cell starts at top lies on the paper and above the canvas's
// foot.
bool lineFits(const PrintCanvas &canvas, int top, int cellHeight)
{
    return top >= 0 && top + cellHeight <= canvas.FootPixels();
}

// A line wider than its cell stays on the paper: moved in from the paper's edge it would run
// over, never past it.
int onPaper(const PrintCanvas &canvas, int left, int width)
{
    return qMax(0, qMin(left, canvas.Width() - width));
}

// The next font height tried when a text does not fit: about 2 % smaller.
int smallerFontHeight(int fontHeight)
{
    return fontHeight - qMax(1, fontHeight / 50);
}

int alignedStart(int start, int room, int extent, int align)
{
    switch (align) {
    case AlignCentre:
        return start + (room - extent) / 2;
    case AlignEnd:
        return start + room - extent;
    default:
        return start;
    }
}

} // namespace

int PageUnitsToPixels(int size, int v)
{
    const qint64 product = qint64(size) * qint64(v);
    const qint64 result = product / 10000; // C++ division truncates toward zero
    return int(qBound(qint64(std::numeric_limits<int>::min()), result,
                      qint64(std::numeric_limits<int>::max())));
}

PrintCanvas::PrintCanvas(QPainter &painter)
    : painter(&painter), width(painter.device()->width()), height(painter.device()->height()),
      dpiX(painter.device()->logicalDpiX()), dpiY(painter.device()->logicalDpiY()), foot(height)
{
}

PrintCanvas::PrintCanvas(QPainter &painter, int width, int height, int dpiX, int dpiY)
    : painter(&painter), width(width), height(height), dpiX(dpiX), dpiY(dpiY), foot(height)
{
}

int PrintCanvas::FontDpi() const
{
    if (fontDpi == 0 && painter->device())
        fontDpi = painter->device()->logicalDpiY();
    return fontDpi;
}

QFont PrintFont(const PrintCanvas &canvas, const QString &name, int style, int fontHeight)
{
    const int cell = canvas.Y(fontHeight);
    QFont font(name);
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
    // Widths must not depend on the pair of letters met, or counting and printing could
    // break a text differently.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(qMax(1, qRound(qAbs(cell) / cellPerPixelSize(name, style))));
    return font;
}

void PrintBox(PrintCanvas &canvas, int x, int y, int width, int height, PrintColour penColour,
              int penMode, int penStyle, int sideThickness, int topThickness,
              PrintColour fillColour, int fillStyle)
{
    QPainter &p = canvas.Painter();
    const int l = canvas.X(x);
    const int t = canvas.Y(y);
    const int r = l + canvas.X(width);
    const int b = qMin(t + canvas.Y(height), canvas.FootPixels());
    if (b <= t)
        return;
    const QPen oldPen = p.pen();
    const QBrush oldBrush = p.brush();

    const QBrush fill = fillStyle == bsClear ? QBrush(Qt::NoBrush) : QBrush(toQColor(fillColour));
    if (fillStyle != bsClear)
        p.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), fill);

    if (penMode != pmNop) {
        QColor colour = toQColor(penColour);
        if (penMode == pmBlack)
            colour = Qt::black;
        else if (penMode == pmWhite)
            colour = Qt::white;
        QPen pen(colour);
        pen.setStyle(toPenStyle(penStyle));
        pen.setJoinStyle(Qt::MiterJoin);
        p.setBrush(fill);
        const int s = sideThickness;
        const int th = topThickness;
        // Each border is a thin rectangle over the edge, outlined with the pen and filled.
        auto border = [&p](int x1, int y1, int x2, int y2) {
            p.drawRect(QRectF(x1, y1, x2 - x1, y2 - y1));
        };
        pen.setWidth(s);
        p.setPen(pen);
        border(l, t - th / 2, r, t + th / 2);
        border(l, b - th / 2, r, b + th / 2);
        pen.setWidth(th);
        p.setPen(pen);
        border(l - s / 2, t, l + s / 2, b);
        border(r - s / 2, t, r + s / 2, b);
    }
    p.setPen(oldPen);
    p.setBrush(oldBrush);
}

void PrintText(PrintCanvas &canvas, int x, int y, int width, int height, const QString &fontName,
               int fontStyle, int fontHeight, int hAlign, int vAlign, const QString &text,
               PrintColour fillColour)
{
    // The fill colour is the canvas's fill for later calls only: text is drawn transparent.
    Q_UNUSED(fillColour);
    if (text.isEmpty())
        return;
    FontEntry &entry = fontEntry(canvas, fontName, fontStyle, fontHeight);
    const QFontMetrics &metrics = entry.metrics;
    const int textWidth = entry.width(text, int(text.size()));
    const int left = alignedStart(canvas.X(x), canvas.X(width), textWidth, hAlign);
    const int top = alignedStart(canvas.Y(y), canvas.Y(height), metrics.height(), vAlign);
    if (!lineFits(canvas, top, metrics.height()))
        return;
    QPainter &p = canvas.Painter();
    p.setFont(entry.font);
    p.setPen(Qt::black);
    p.drawText(QPoint(onPaper(canvas, left, textWidth), top + metrics.ascent()), text);
}

QStringList WrapPrintText(PrintCanvas &canvas, int width, const QString &fontName, int fontStyle,
                          int fontHeight, const QString &text)
{
    FontEntry &entry = fontEntry(canvas, fontName, fontStyle, fontHeight);
    return wrapped(canvas, entry, width, text).Lines;
}

int PrintTextWidth(PrintCanvas &canvas, const QString &fontName, int fontStyle, int fontHeight,
                   const QString &text)
{
    FontEntry &entry = fontEntry(canvas, fontName, fontStyle, fontHeight);
    const int pixels = entry.width(text, int(text.size()));
    return canvas.Width() > 0 ? int(qint64(pixels) * 10000 / canvas.Width()) : 0;
}

bool TextFitsCell(PrintCanvas &canvas, const QString &fontName, int fontStyle, int fontHeight,
                  int width, const QString &text)
{
    FontEntry &entry = fontEntry(canvas, fontName, fontStyle, fontHeight);
    // Each border straddles its edge: half of it lies inside the cell on either side.
    return entry.width(text, int(text.size())) + canvas.SideThickness() <= canvas.X(width);
}

void ClearPrintCaches()
{
    fontEntries().clear();
}

int FitFontHeight(PrintCanvas &canvas, const QString &fontName, int fontStyle, int fontHeight,
                  int width, const QString &text)
{
    int height = fontHeight;
    while (height > 1 && PrintTextWidth(canvas, fontName, fontStyle, height, text) > width)
        height = smallerFontHeight(height);
    return height;
}

FittedLines FitTextLines(PrintCanvas &canvas, int width, int height, const QString &fontName,
                         int fontStyle, int fontHeight, int lineStep, const QString &text)
{
    FittedLines fit{fontHeight, lineStep};
    // In pixels, as PrintTextLines places the lines and leaves out one that reaches too low.
    const qint64 room = canvas.Y(height);
    while (fit.FontHeight > 1) {
        FontEntry &entry = fontEntry(canvas, fontName, fontStyle, fit.FontHeight);
        const int lines = qMax(1, int(wrapped(canvas, entry, width, text).Lines.size()));
        if (qint64(lines - 1) * canvas.Y(fit.LineStep) + entry.metrics.height() <= room)
            break;
        fit.FontHeight = smallerFontHeight(fit.FontHeight);
        fit.LineStep = int(qint64(lineStep) * fit.FontHeight / fontHeight);
    }
    return fit;
}

int CountTextLines(PrintCanvas &canvas, int width, const QString &fontName, int fontStyle,
                   int fontHeight, const QString &text)
{
    FontEntry &entry = fontEntry(canvas, fontName, fontStyle, fontHeight);
    return qMax(1, int(wrapped(canvas, entry, width, text).Lines.size()));
}

void PrintTextLines(PrintCanvas &canvas, int x, int y, int width, int lineStep,
                    const QString &fontName, int fontStyle, int fontHeight, int hAlign,
                    const QString &text, int lineLimit, PrintColour fillColour)
{
    // The lines past the limit are only stepped over, which draws nothing.
    PrintTextLinesFrom(canvas, x, y, width, lineStep, fontName, fontStyle, fontHeight, hAlign, text,
                       0, lineLimit, fillColour);
}

int PrintTextLinesFrom(PrintCanvas &canvas, int x, int y, int width, int lineStep,
                       const QString &fontName, int fontStyle, int fontHeight, int hAlign,
                       const QString &text, int first, int count, PrintColour fillColour)
{
    Q_UNUSED(fillColour);
    if (text.isEmpty())
        return 0;
    FontEntry &entry = fontEntry(canvas, fontName, fontStyle, fontHeight);
    const QFontMetrics &metrics = entry.metrics;
    const int left = canvas.X(x);
    const int w = canvas.X(width);
    const int step = canvas.Y(lineStep);
    const WrappedText &lines = wrapped(canvas, entry, width, text);
    const int total = int(lines.Lines.size());
    const int begin = qBound(0, first, total);
    const int end = count < 0 ? total : int(qMin(qint64(total), qint64(begin) + count));
    QPainter &p = canvas.Painter();
    p.setFont(entry.font);
    p.setPen(Qt::black);
    const int ascent = metrics.ascent();
    const int cell = metrics.height();
    int top = canvas.Y(y);
    for (int k = begin; k < end; ++k) {
        const QString &line = lines.Lines.at(k);
        const int lineWidth = lines.Widths.at(k);
        const int start = onPaper(canvas, alignedStart(left, w, lineWidth, hAlign), lineWidth);
        if (!line.isEmpty() && lineFits(canvas, top, cell))
            p.drawText(QPoint(start, top + ascent), line);
        top += step;
    }
    return end;
}

int PrintLinesAboveFoot(PrintCanvas &canvas, int y, int lineStep, const QString &fontName,
                        int fontStyle, int fontHeight)
{
    const FontEntry &entry = fontEntry(canvas, fontName, fontStyle, fontHeight);
    const qint64 room = qint64(canvas.FootPixels()) - entry.metrics.height() - canvas.Y(y);
    const int step = canvas.Y(lineStep);
    if (room < 0 || step <= 0)
        return 1;
    return int(qMin(qint64(std::numeric_limits<int>::max()), room / step + 1));
}

int WrappedLineCount(PrintCanvas &canvas, int width, const QString &fontName, int fontStyle,
                     int fontHeight, const QString &text)
{
    if (text.isEmpty())
        return 0;
    FontEntry &entry = fontEntry(canvas, fontName, fontStyle, fontHeight);
    return int(wrapped(canvas, entry, width, text).Lines.size());
}

bool PrintPageJobs(PrintJobSink &sink, const QString &title,
                   const std::function<bool(PrintCanvas &)> &drawPage)
{
    bool more = true;
    while (more) {
        QPainter *painter = sink.BeginJob(title);
        if (!painter)
            return false;
        PrintCanvas canvas(*painter);
        more = drawPage(canvas);
        if (!sink.EndJob())
            return false;
    }
    return true;
}
