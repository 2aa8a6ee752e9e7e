/*
 * Draws the program's pictures at run time with QPainter on transparent pixmaps, with antialiasing
 * on. The tool and tree pictures use 1 pixel outlines placed on half-pixel coordinates, so the
 * lines fall on pixel centres.
 */
#include "VelmorIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace VelmorIcons
{

QIcon ToolIcon(const QString &sign, const QColor &colour)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    // The square sits 1.5 pixels in from each edge of the 24-pixel pixmap, so its outline stays
    // inside.
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    QFont font(QStringLiteral("Liberation Sans"));
    // The font shrinks as the sign grows: 14 pixels for one character, 10 for two, 8 for three or
    // more.
    font.setPixelSize(sign.size() > 2 ? 8 : (sign.size() > 1 ? 10 : 14));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, sign);
    return QIcon(pixmap);
}

QIcon TreeIcon(TreeImage image)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    // A value outside the four images draws nothing and returns a fully transparent picture.
    switch (image) {
    case DepartmentClosed:
        p.setBrush(QColor(230, 190, 70));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 2.5, 6, 2));
        break;
    case DepartmentOpen:
        p.setBrush(QColor(240, 210, 110));
        p.drawRect(QRectF(1.5, 2.5, 6, 2));
        // The open folder keeps the tab and replaces the box with a slanted front.
        p.drawPolygon(QPolygonF(
            {QPointF(1.5, 13.5), QPointF(3.5, 6.5), QPointF(15.5, 6.5), QPointF(13.5, 13.5)}));
        break;
    case Workstation:
        p.setBrush(QColor(90, 140, 210));
        p.drawRect(QRectF(2.5, 2.5, 11, 8));
        p.drawRect(QRectF(5.5, 11.5, 5, 2));
        break;
    case Assessment:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        // The three red lines stand for text on a white sheet.
        p.setPen(QColor(200, 40, 40));
        p.drawLine(QPointF(5, 5), QPointF(11, 5));
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
        p.drawLine(QPointF(5, 11), QPointF(9, 11));
        break;
    }
    return QIcon(pixmap);
}

QIcon ProgramIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A shield outline: the top edge, then two curves down to the point at (16, 30).
    QPainterPath shield;
    shield.moveTo(16, 2);
    shield.lineTo(29, 7);
    shield.cubicTo(29, 20, 22, 27, 16, 30);
    shield.cubicTo(10, 27, 3, 20, 3, 7);
    shield.closeSubpath();
    p.setPen(QPen(QColor(20, 60, 120), 1.5));
    p.setBrush(QColor(40, 110, 200));
    p.drawPath(shield);
    // A white tick over the shield.
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(10, 16), QPointF(15, 21));
    p.drawLine(QPointF(15, 21), QPointF(23, 11));
    return QIcon(pixmap);
}

QPixmap Logo(const QString &caption, const QColor &colour, const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(140));
    p.setBrush(colour);
    // The rectangle is one pixel smaller than the pixmap, so the outline is not clipped at the
    // right and bottom edges.
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 5, 5);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    // Example: a 200 by 60 logo gives min(20, 40) = 20 pixels; the size never goes below 8.
    font.setPixelSize(qMax(8, qMin(size.height() / 3, size.width() / 5)));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap, caption);
    return pixmap;
}

} // namespace VelmorIcons
