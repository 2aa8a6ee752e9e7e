/*
 * Supplies the client's fonts, colours and pictures, and builds the shared window header. Fonts
 * use FontFamily with a sans-serif hint at fixed pixel sizes. Pictures are painted at run time on
 * transparent pixmaps and looked up by name through a cache; "Gray" variants are derived from the
 * "Color" ones. The palette helpers set window or text colours on any widget, and addHeader lays
 * out the logo, a vertical groove, the memo and a groove beneath.
 */
#include "NeroltLook.h"

#include <QApplication>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

namespace NeroltLook
{

QFont windowFont()
{
    QFont font(QString::fromLatin1(FontFamily));
    font.setStyleHint(QFont::SansSerif);
    // A pixel size, not a point size, so the text keeps its size on any screen density and fits
    // the fixed window layouts.
    font.setPixelSize(11);
    return font;
}

QFont linkFont()
{
    QFont font(QString::fromLatin1(FontFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

void applyApplicationFont()
{
    MapFamiliesToLiberation();
    QApplication::setFont(windowFont());
}

void setUpApplication()
{
    applyApplicationFont();
    LoadQtTranslation();
}

namespace
{

QPixmap blank(int size)
{
    QPixmap pixmap(size, size);
    // The transparent fill lets the window colour show around the shapes.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void prepare(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
}

// A red disc with a white cross.
QPixmap drawCancel()
{
    QPixmap pixmap = blank(24);
    QPainter p(&pixmap);
    prepare(p);
    // The disc spans 2 to 22 within the 24 pixels, and the cross runs between the corners of the 8
    // to 16 square.
    p.setPen(QPen(QColor(140, 0, 0), 1));
    p.setBrush(QColor(215, 40, 40));
    p.drawEllipse(QRectF(2, 2, 20, 20));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
    return pixmap;
}

// A sheet of paper with lines of text and a folded corner.
QPixmap drawNote()
{
    QPixmap pixmap = blank(24);
    QPainter p(&pixmap);
    prepare(p);
    QPainterPath sheet;
    sheet.moveTo(4, 2);
    sheet.lineTo(15, 2);
    sheet.lineTo(20, 7);
    sheet.lineTo(20, 22);
    sheet.lineTo(4, 22);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(255, 250, 200));
    p.drawPath(sheet);
    p.setBrush(QColor(220, 210, 150));
    // The fold is the triangle cut from the sheet's top right, x 15 to 20 and y 2 to 7, drawn
    // darker.
    p.drawPolygon(QPolygonF({QPointF(15, 2), QPointF(15, 7), QPointF(20, 7)}));
    p.setPen(QPen(QColor(40, 80, 200), 1.5));
    // Text lines at y 10, 13, 16 and 19.
    for (int y = 10; y <= 19; y += 3)
        p.drawLine(QPointF(7, y), QPointF(17, y));
    return pixmap;
}

// A yellow pencil across a form.
QPixmap drawEdit()
{
    QPixmap pixmap = blank(24);
    QPainter p(&pixmap);
    prepare(p);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 3, 14, 18));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (int y = 7; y <= 17; y += 3)
        p.drawLine(QPointF(5, y), QPointF(14, y));
    // Moving the origin to (15, 12) and turning 45 degrees lets the pencil be drawn upright about
    // the origin and come out diagonal; its tip is the triangle from y 4 to 9 below the body.
    p.translate(15, 12);
    p.rotate(45);
    p.setPen(QPen(QColor(120, 80, 0), 1));
    p.setBrush(QColor(245, 190, 30));
    p.drawRect(QRectF(-3, -10, 6, 14));
    p.setBrush(QColor(240, 210, 160));
    p.drawPolygon(QPolygonF({QPointF(-3, 4), QPointF(3, 4), QPointF(0, 9)}));
    return pixmap;
}

// A box with a green arrow pointing into it.
QPixmap drawInstall()
{
    QPixmap pixmap = blank(24);
    QPainter p(&pixmap);
    prepare(p);
    p.setPen(QPen(QColor(100, 70, 30), 1));
    p.setBrush(QColor(205, 160, 95));
    p.drawRect(QRectF(3, 13, 18, 9));
    p.setPen(QPen(QColor(0, 100, 0), 1));
    p.setBrush(QColor(40, 170, 40));
    // The shaft runs from y 1 to 8, and the head reaches y 16, into the box that starts at y 13.
    p.drawPolygon(QPolygonF({QPointF(9, 1), QPointF(15, 1), QPointF(15, 8), QPointF(19, 8),
                             QPointF(12, 16), QPointF(5, 8), QPointF(9, 8)}));
    return pixmap;
}

// An envelope with a blue arrow.
QPixmap drawSend()
{
    QPixmap pixmap = blank(24);
    QPainter p(&pixmap);
    prepare(p);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2, 7, 16, 12));
    // The flap runs from both top corners down to (10, 14).
    p.drawPolyline(QPolygonF({QPointF(2, 7), QPointF(10, 14), QPointF(18, 7)}));
    p.setPen(QPen(QColor(0, 40, 160), 1));
    p.setBrush(QColor(40, 110, 230));
    // The arrow points right, with its tip at (23, 4) above the envelope's top-right corner.
    p.drawPolygon(QPolygonF({QPointF(13, 2), QPointF(18, 2), QPointF(18, 0), QPointF(23, 4),
                             QPointF(18, 8), QPointF(18, 6), QPointF(13, 6)}));
    return pixmap;
}

// A green tick.
QPixmap drawApply()
{
    QPixmap pixmap = blank(24);
    QPainter p(&pixmap);
    prepare(p);
    p.setPen(QPen(QColor(0, 90, 0), 1));
    p.setBrush(QColor(40, 170, 40));
    p.drawEllipse(QRectF(2, 2, 20, 20));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(7, 12), QPointF(11, 16), QPointF(17, 8)}));
    return pixmap;
}

// The client's logo: a blue disc with two arrows turning round, the sign of an update.
QPixmap drawLogo()
{
    QPixmap pixmap = blank(48);
    QPainter p(&pixmap);
    prepare(p);
    QRadialGradient fill(QPointF(18, 16), 30);
    fill.setColorAt(0, QColor(90, 150, 255));
    fill.setColorAt(1, QColor(0, 40, 170));
    p.setPen(QPen(QColor(0, 20, 110), 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(2, 2, 44, 44));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(12, 12, 24, 24);
    // Angles are in sixteenths of a degree: two 130-degree arcs starting at 30 and 210 degrees
    // leave two 50-degree gaps, where the arrowheads go.
    p.drawArc(ring, 30 * 16, 130 * 16);
    p.drawArc(ring, 210 * 16, 130 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(8, 20), QPointF(18, 20), QPointF(12, 28)}));
    p.drawPolygon(QPolygonF({QPointF(40, 28), QPointF(30, 28), QPointF(36, 20)}));
    return pixmap;
}

// The disabled form of a picture: its grey shades, lightened.
QPixmap grey(const QPixmap &color)
{
    // ARGB32 guarantees one QRgb per pixel in each scan line, as the loop assumes.
    QImage image = color.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Maps grey levels 0 to 255 onto 96 to 255 (255 * 5 / 8 = 159 in integer arithmetic),
            // giving a lighter, flatter picture; alpha is kept.
            const int g = 96 + qGray(line[x]) * 5 / 8;
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return QPixmap::fromImage(image);
}

QPixmap drawPicture(const QString &name)
{
    const bool gray = name.endsWith(QLatin1String("Gray"));
    // Strips the four-letter "Gray" or five-letter "Color" suffix, e.g. "NoteGray" gives "Note";
    // the result is used only once the suffix test below has passed.
    const QString kind = name.left(name.size() - (gray ? 4 : 5));
    if (!gray && !name.endsWith(QLatin1String("Color")))
        return name == QLatin1String("Logo") ? drawLogo() : QPixmap();
    QPixmap color;
    if (kind == QLatin1String("Cancel"))
        color = drawCancel();
    else if (kind == QLatin1String("Note"))
        color = drawNote();
    else if (kind == QLatin1String("Edit"))
        color = drawEdit();
    else if (kind == QLatin1String("Install"))
        color = drawInstall();
    else if (kind == QLatin1String("Send"))
        color = drawSend();
    else if (kind == QLatin1String("Apply"))
        color = drawApply();
    // An unknown kind stays null in both variants.
    if (color.isNull())
        return color;
    return gray ? NeroltLook::grey(color) : color;
}

} // namespace

QPixmap picture(const QString &name)
{
    // Filled on first request for each name; null results are cached too, so an unknown name is
    // drawn only once.
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, drawPicture(name));
    return it.value();
}

void applyWindowColors(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, WindowColor);
    palette.setColor(QPalette::WindowText, TextColor);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, DisabledTextColor);
    widget->setPalette(palette);
    // Auto-fill makes the widget paint the Window colour behind its children.
    widget->setAutoFillBackground(true);
}

void applyTextColors(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, MemoColor);
    palette.setColor(QPalette::Text, TextColor);
    // Sets only the roles of text areas and list views; the window colour is left as it is.
    palette.setColor(QPalette::Disabled, QPalette::Text, DisabledTextColor);
    widget->setPalette(palette);
}

void makeGuidanceMemo(QPlainTextEdit *memo)
{
    memo->setReadOnly(true);
    // Allows no interaction and no context menu, yet the strong focus keeps the memo in the tab
    // order.
    memo->setTextInteractionFlags(Qt::NoTextInteraction);
    memo->setContextMenuPolicy(Qt::NoContextMenu);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setFocusPolicy(Qt::StrongFocus);
    // The text starts right inside the frame, as in the memos the layout was made for; the
    // default margin would cost the header memos their last line.
    memo->document()->setDocumentMargin(2);
}

QWidget *addLine(QWidget *parent, int x, int y, int width, int height)
{
    auto *line = new QFrame(parent);
    // The orientation follows the longer side: 457 x 2 is horizontal and 2 x 50 is vertical.
    line->setFrameShape(width >= height ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(x, y, width, height);
    return line;
}

void addHeader(QWidget *parent, QWidget *memo, int width, int memoWidth)
{
    auto *logo = new QLabel(parent);
    logo->setObjectName(QStringLiteral("Logo"));
    logo->setPixmap(picture(QStringLiteral("Logo")));
    logo->setGeometry(8, 8, 48, 48);
    // Mouse events pass through the logo, so moving over it still reaches the window's mouse-move
    // handling.
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    addLine(parent, 62, 8, 2, 50);
    memo->setParent(parent);
    // Four lines high, enough for the longest guidance and warning texts, and still clear of
    // the groove line under the header.
    memo->setGeometry(70, 6, memoWidth, 56);
    // The bottom groove spans the window width less 8 pixels on each side, at y 64, just below the
    // memo's end at 62.
    addLine(parent, 8, 64, width - 16, 2);
}

} // namespace NeroltLook
