// The recipe list's own pictures (kit/UiRecipeListIcons.h), each drawn on a 32 x 32 canvas.
#include "Drawings.h"
#include "IconKit.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <cmath>
#include <functional>
#include <map>

namespace qv::artwork {

namespace {

using namespace iconkit;

// The lines sit at fixed distances of 9, 13, 17 and 21 from the top, whatever the height of r. The
// 24 high sheets keep 3 units free below the last one; one under 21 high would have lines hanging
// out.
void sheet(QPainter& p, const QRectF& r)
{
    foldedSheet(p, r);
    p.setPen(pen(kSteel, 1.3));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(r.left() + 3, r.top() + 9 + i * 4), QPointF(r.right() - 3, r.top() + 9 + i * 4));
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c)
{
    p.setPen(pen(c, 3.0));
    p.drawLine(from, to);
    // d points along the arrow with length 1 and n is square to it, so the barbs end 5 back and 4
    // to either side. From (2, 16) to (14, 16), d is (1, 0) and the barbs end at (9, 20) and (9,
    // 12). The lower bound of 1.0 avoids a division by zero when both points coincide.
    const QPointF d = (to - from) / std::max(1.0, std::hypot((to - from).x(), (to - from).y()));
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - d * 5 + n * 4);
    p.drawLine(to, to - d * 5 - n * 4);
}

void letters(QPainter& p, const QString& top, const QString& bottom)
{
    drawLetters(p, QRectF(2, 2, 16, 13), top, 11, kInk);
    drawLetters(p, QRectF(2, 17, 16, 13), bottom, 11, kInk);
}

const Painters& painters()
{
    static const Painters map = {
        {QStringLiteral("New"),
         [](QPainter& p) {
             sheet(p, QRectF(5, 3, 19, 26));
             p.setPen(pen(kAmber, 2.4));
             p.drawLine(QPointF(25, 2), QPointF(25, 12));
             p.drawLine(QPointF(20, 7), QPointF(30, 7));
         }},
        {QStringLiteral("Open"),
         [](QPainter& p) {
             sheet(p, QRectF(12, 3, 17, 24));
             // Drawn after the sheet so that the tip, 2 units inside its left edge, stays visible.
             arrow(p, QPointF(2, 16), QPointF(14, 16), kGreen);
         }},
        {QStringLiteral("Export"),
         [](QPainter& p) {
             sheet(p, QRectF(3, 3, 17, 24));
             arrow(p, QPointF(16, 18), QPointF(30, 18), kBlue);
         }},
        {QStringLiteral("genHTML"),
         [](QPainter& p) {
             p.setPen(pen(kInk, 1.2));
             p.setBrush(QColor(120, 180, 235));
             p.drawEllipse(QRectF(4, 4, 24, 24));
             p.setBrush(Qt::NoBrush);
             p.setPen(pen(QColor(20, 80, 40), 1.3));
             p.drawEllipse(QRectF(11, 4, 10, 24));
             p.drawLine(QPointF(4, 16), QPointF(28, 16));
             // Six units off the centre the globe is about 10.4 wide to each side, so lines from x
             // 6 to 26 stay just inside it.
             p.drawLine(QPointF(6, 10), QPointF(26, 10));
             p.drawLine(QPointF(6, 22), QPointF(26, 22));
         }},
        {QStringLiteral("Find"),
         [](QPainter& p) {
             p.setPen(pen(kInk, 3.0));
             p.drawLine(QPointF(19, 19), QPointF(28, 28));
             p.setPen(pen(kInk, 2.0));
             p.setBrush(QColor(200, 230, 255));
             p.drawEllipse(QPointF(13, 13), 8, 8);
         }},
        {QStringLiteral("Sortasc"),
         [](QPainter& p) {
             letters(p, QStringLiteral("A"), QStringLiteral("Z"));
             arrow(p, QPointF(25, 4), QPointF(25, 28), kBlue);
         }},
        {QStringLiteral("Sortdes"),
         [](QPainter& p) {
             letters(p, QStringLiteral("Z"), QStringLiteral("A"));
             // The same downward arrow as for Sortasc; only the order of the letters tells the two
             // apart.
             arrow(p, QPointF(25, 4), QPointF(25, 28), kBlue);
         }},
    };
    return map;
}

} // namespace

QPixmap drawnRecipeListIcon(const QString& key, int size, bool disabled) { return pictureOf(painters(), key, size, disabled); }

} // namespace qv::artwork
