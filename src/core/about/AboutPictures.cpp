/*
 * Draws the About box's pictures at run time with QPainter on transparent pixmaps: a shaded
 * three-faced block, a rounded maker logo with its name, and a small outlined disc in a given
 * colour. Each function draws on a fresh pixmap from blank and returns it.
 */
#include "core/about/AboutPictures.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>

namespace quarvo::core::about {

namespace {

// A new QPixmap's content is undefined, so it is filled with transparency; anything outside the
// drawn shapes stays see-through.
QPixmap blank(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QPixmap productPicture()
{
    // A quarried block in three visible faces.
    QPixmap pixmap = blank(96, 96);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 70, 70), 1.5));
    painter.setBrush(QColor(205, 200, 190));
    // The top face is lightest and the right face darkest; the three faces share the corner (44,
    // 48).
    painter.drawPolygon(QPolygonF({{12, 34}, {54, 20}, {86, 32}, {44, 48}}));
    painter.setBrush(QColor(170, 165, 155));
    painter.drawPolygon(QPolygonF({{12, 34}, {44, 48}, {44, 84}, {12, 68}}));
    painter.setBrush(QColor(140, 135, 128));
    painter.drawPolygon(QPolygonF({{44, 48}, {86, 32}, {86, 66}, {44, 84}}));
    return pixmap;
}

QPixmap makerLogo()
{
    QPixmap pixmap = blank(132, 40);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 60, 90));
    // The 8-pixel corner radius is cut into the transparent background.
    painter.drawRoundedRect(QRectF(0, 0, 132, 40), 8, 8);
    QFont font;
    font.setBold(true);
    font.setPointSize(12);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, 132, 40), Qt::AlignCenter, QStringLiteral("Ombrevale"));
    return pixmap;
}

QPixmap smallPicture(const QColor& colour)
{
    QPixmap pixmap = blank(24, 24);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker());
    painter.setBrush(colour);
    // The 20-pixel disc sits 2 pixels inside the 24-pixel pixmap so its antialiased edge is not
    // clipped; the pen is a darker shade of the same colour.
    painter.drawEllipse(QRectF(2, 2, 20, 20));
    return pixmap;
}

}  // namespace quarvo::core::about
