#include "PrintEngine.h"

#include "TextWrap.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>

#include <limits>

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

TextWidthFunction widthOf(const QFontMetrics &metrics)
{
    return [metrics](const QString &text, int length) {
        return metrics.horizontalAdvance(text, length);
    };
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
      dpiX(painter.device()->logicalDpiX()), dpiY(painter.device()->logicalDpiY())
{
}

PrintCanvas::PrintCanvas(QPainter &painter, int width, int height, int dpiX, int dpiY)
    : painter(&painter), width(width), height(height), dpiX(dpiX), dpiY(dpiY)
{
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
    p.save();
    const int l = canvas.X(x);
    const int t = canvas.Y(y);
    const int r = l + canvas.X(width);
    const int b = t + canvas.Y(height);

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
    p.restore();
}

void PrintText(PrintCanvas &canvas, int x, int y, int width, int height, const QString &fontName,
               int fontStyle, int fontHeight, int hAlign, int vAlign, const QString &text,
               PrintColour fillColour)
{
    // The fill colour is the canvas's fill for later calls only: text is drawn transparent.
    Q_UNUSED(fillColour);
    if (text.isEmpty())
        return;
    QPainter &p = canvas.Painter();
    const QFont font = PrintFont(canvas, fontName, fontStyle, fontHeight);
    const QFontMetrics metrics(font, p.device());
    const int left =
        alignedStart(canvas.X(x), canvas.X(width), metrics.horizontalAdvance(text), hAlign);
    const int top = alignedStart(canvas.Y(y), canvas.Y(height), metrics.height(), vAlign);
    p.save();
    p.setFont(font);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawText(QPoint(left, top + metrics.ascent()), text);
    p.restore();
}

QStringList WrapPrintText(PrintCanvas &canvas, int width, const QString &fontName, int fontStyle,
                          int fontHeight, const QString &text)
{
    const QFont font = PrintFont(canvas, fontName, fontStyle, fontHeight);
    const QFontMetrics metrics(font, canvas.Painter().device());
    return WrapText(text, canvas.X(width), widthOf(metrics)).Lines;
}

int CountTextLines(PrintCanvas &canvas, int width, const QString &fontName, int fontStyle,
                   int fontHeight, const QString &text)
{
    return qMax(1, int(WrapPrintText(canvas, width, fontName, fontStyle, fontHeight, text).size()));
}

void PrintTextLines(PrintCanvas &canvas, int x, int y, int width, int lineStep,
                    const QString &fontName, int fontStyle, int fontHeight, int hAlign,
                    const QString &text, int lineLimit, PrintColour fillColour)
{
    Q_UNUSED(fillColour);
    if (text.isEmpty())
        return;
    QPainter &p = canvas.Painter();
    const QFont font = PrintFont(canvas, fontName, fontStyle, fontHeight);
    const QFontMetrics metrics(font, p.device());
    const int left = canvas.X(x);
    const int w = canvas.X(width);
    const int step = canvas.Y(lineStep);
    const WrappedText wrapped = WrapText(text, w, widthOf(metrics));
    p.save();
    p.setFont(font);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    int top = canvas.Y(y);
    for (int k = 0; k < wrapped.Lines.size(); ++k) {
        if (lineLimit == -1 || k < lineLimit) {
            const QString &line = wrapped.Lines.at(k);
            const int start = alignedStart(left, w, wrapped.Widths.at(k), hAlign);
            if (!line.isEmpty())
                p.drawText(QPoint(start, top + metrics.ascent()), line);
        }
        top += step;
    }
    p.restore();
}
