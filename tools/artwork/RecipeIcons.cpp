// The recipe window's pictures (kit/UiRecipeIcons.h), each drawn on a 32 x 32 canvas.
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

const QColor kWater(70, 150, 225);
const QColor kMalt(150, 95, 45);
const QColor kRed(205, 45, 40);

// The two crease lines meet at (right - fold, top + fold). The fold has to come from foldOf so
// that they fit the corner of the sheet foldedSheet draws. No pen is set here, so they are stroked
// with whatever pen is current once foldedSheet returns.
void page(QPainter& p, const QRectF& r)
{
    foldedSheet(p, r);
    const double fold = foldOf(r);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Rules n lines downwards from y0, gap apart, with the odd ones 3 units shorter so that the block
// looks like writing. The floppy's call (10, 22, 21, 2, 3.5) gives a line at y 21 up to x 22 and
// one at y 24.5 up to x 19. The steel pen stays set for whatever the caller draws next.
void textLines(QPainter& p, double x0, double x1, double y0, int n, double gap)
{
    p.setPen(pen(kSteel, 1.4));
    for (int i = 0; i < n; ++i) p.drawLine(QPointF(x0, y0 + i * gap), QPointF(x1 - (i % 2) * 3, y0 + i * gap));
}

void magnifier(QPainter& p, const QPointF& c, double r, const QColor& lens)
{
    p.setPen(pen(kInk, 3.0));
    // The handle goes first so that the lens covers its inner end: 0.7 r along both axes is 0.99 r
    // from the centre, just inside the rim. With r 8 at (13, 13) it runs from (18.6, 18.6) to
    // (26.6, 26.6).
    p.drawLine(c + QPointF(r * 0.7, r * 0.7), c + QPointF(r * 1.7, r * 1.7));
    p.setPen(pen(kInk, 2.0));
    p.setBrush(lens);
    p.drawEllipse(c, r, r);
}

void floppy(QPainter& p)
{
    p.setPen(pen(kInk, 1.2));
    p.setBrush(kBlue);
    QPainterPath body;
    body.moveTo(4, 4);
    body.lineTo(24, 4);
    body.lineTo(28, 8);
    body.lineTo(28, 28);
    body.lineTo(4, 28);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(kPaper);
    p.drawRect(QRectF(8, 4, 14, 9));
    p.setBrush(kInk);
    p.drawRect(QRectF(17, 5.5, 3, 6));
    p.setBrush(QColor(210, 215, 225));
    p.drawRect(QRectF(8, 17, 16, 11));
    textLines(p, 10, 22, 21, 2, 3.5);
}

void drop(QPainter& p, const QRectF& r, const QColor& c)
{
    QPainterPath path;
    path.moveTo(r.center().x(), r.top());
    // Both control points lie on the side of r, but the curve only gets three quarters of the way
    // out to them, so the drop is narrower than its rectangle: a width of 18 gives 13.5. The
    // second curve mirrors the first; they meet in a point at the top and run level into each
    // other at the bottom.
    path.cubicTo(r.right(), r.top() + r.height() * 0.55, r.right(), r.bottom(), r.center().x(), r.bottom());
    path.cubicTo(r.left(), r.bottom(), r.left(), r.top() + r.height() * 0.55, r.center().x(), r.top());
    p.setPen(pen(kInk, 1.2));
    p.setBrush(c);
    p.drawPath(path);
}

void pot(QPainter& p, const QColor& content)
{
    p.setPen(pen(kInk, 1.2));
    p.setBrush(content);
    p.drawRect(QRectF(6, 13, 20, 14));
    p.setBrush(kSteel);
    // The rim covers the top unit of the body, y 13 to 14, so anything a caller wants seen inside
    // the pot belongs below 14 and after this call.
    p.drawRect(QRectF(4, 10, 24, 4));
    p.drawLine(QPointF(2, 15), QPointF(6, 15));
    p.drawLine(QPointF(26, 15), QPointF(30, 15));
}

// A vessel of the given glass, filled with beer from the level down.
void filledVessel(QPainter& p, const QPainterPath& vessel, const QColor& glass, double level)
{
    p.setPen(pen(kInk, 1.2));
    p.setBrush(glass);
    p.drawPath(vessel);
    // The beer is a plain rectangle across the whole canvas, and the clip alone gives it the
    // vessel's shape. A level of 19 fills y 19 to 32, of which only the part inside the path
    // shows.
    p.setClipPath(vessel);
    p.setPen(Qt::NoPen);
    p.setBrush(kAmber);
    p.drawRect(QRectF(0, level, 32, 32 - level));
    // This turns clipping off rather than going back to a caller's clip. It has to come before the
    // second outline, which would otherwise lose its outer half.
    p.setClipping(false);
    p.setPen(pen(kInk, 1.2));
    p.setBrush(Qt::NoBrush);
    // Stroked again because the beer has covered the inner half of the first outline.
    p.drawPath(vessel);
}

const Painters& painters()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Painters map = {
        {QStringLiteral("Save"), [](QPainter& p) { floppy(p); }},
        {QStringLiteral("Save-Changed"),
         [](QPainter& p) {
             floppy(p);
             // A bright star in the corner: there is something to save.
             QPolygonF star;
             const QPointF c(24, 8);
             for (int i = 0; i < 10; ++i) {
                 // Ten corners, 36 degrees apart, alternate between the outer radius 7.5 and the
                 // inner 3.2. As y grows downwards, the start at -90 degrees points up: i = 0
                 // gives (24, 0.5) and i = 1 about (25.9, 5.4). The rightmost tip, i = 2, is at
                 // about x 31.1, still on the canvas.
                 const double a = -M_PI / 2 + i * M_PI / 5;
                 const double rr = (i % 2) ? 3.2 : 7.5;
                 star << c + QPointF(rr * std::cos(a), rr * std::sin(a));
             }
             p.setPen(pen(QColor(150, 30, 20), 1.0));
             p.setBrush(QColor(245, 90, 30));
             p.drawPolygon(star);
         }},
        {QStringLiteral("Print"),
         [](QPainter& p) {
             // Painted from back to front: the printer's body, from y 12, hides the foot of this
             // page, which ends at 15, and the printed sheet then lies over the body and hangs out
             // below it.
             page(p, QRectF(9, 3, 14, 12));
             p.setPen(pen(kInk, 1.2));
             p.setBrush(kSteel);
             p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
             p.setBrush(kPaper);
             p.drawRect(QRectF(8, 20, 16, 9));
             textLines(p, 10, 22, 23, 2, 3);
             p.setBrush(kGreen);
             // The lamp's outline is in the steel pen that textLines left set.
             p.drawEllipse(QPointF(25, 15.5), 1.3, 1.3);
         }},
        {QStringLiteral("Preview"),
         [](QPainter& p) {
             page(p, QRectF(4, 3, 18, 24));
             textLines(p, 7, 17, 10, 4, 3.5);
             // The lens colour is partly transparent, so the page and its lines, drawn before it,
             // show through.
             magnifier(p, QPointF(19, 18), 5.5, QColor(200, 230, 255, 200));
         }},
        {QStringLiteral("RecReader"),
         [](QPainter& p) {
             page(p, QRectF(4, 3, 17, 25));
             textLines(p, 7, 17, 10, 5, 3.5);
             p.setPen(pen(kGreen, 3.0));
             p.drawLine(QPointF(18, 20), QPointF(29, 20));
             p.drawLine(QPointF(25, 16), QPointF(29, 20));
             p.drawLine(QPointF(25, 24), QPointF(29, 20));
         }},
        {QStringLiteral("Rescale"),
         [](QPainter& p) {
             p.setPen(pen(kSteel, 1.2));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(4, 14, 14, 14));
             p.setPen(pen(kBlue, 2.6));
             // The shaft starts at (11, 21), the centre of the square, and leaves it through the
             // upper right corner.
             p.drawLine(QPointF(11, 21), QPointF(27, 5));
             p.drawLine(QPointF(18, 5), QPointF(27, 5));
             p.drawLine(QPointF(27, 5), QPointF(27, 14));
         }},
        {QStringLiteral("Water"),
         [](QPainter& p) {
             drop(p, QRectF(7, 3, 18, 25), kWater);
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             for (const QPointF& c : {QPointF(13, 17), QPointF(18, 21), QPointF(17, 14)}) p.drawRect(QRectF(c, QSizeF(2.4, 2.4)));
         }},
        {QStringLiteral("MaltForm"),
         [](QPainter& p) {
             p.setPen(pen(kInk, 1.2));
             p.drawLine(QPointF(4, 28), QPointF(29, 28));
             p.drawLine(QPointF(4, 28), QPointF(4, 4));
             const double heights[] = {18, 10, 6};
             const QColor colors[] = {kAmber, kMalt, QColor(80, 45, 20)};
             for (int i = 0; i < 3; ++i) {
                 p.setBrush(colors[i]);
                 // Bars stand half a unit above the axis at y 28. The first, 18 high, has its top
                 // at 28 - 18 - 0.5 = 9.5, and the third ends at x 28, one unit short of the axis.
                 p.drawRect(QRectF(7 + i * 7.5, 28 - heights[i] - 0.5, 6, heights[i]));
             }
         }},
        {QStringLiteral("Hops"),
         [](QPainter& p) {
             p.setPen(pen(QColor(30, 90, 30), 1.0));
             p.setBrush(kGreen);
             const double rows[][3] = {{16, 8, 4}, {11, 13, 5}, {21, 13, 5}, {12, 19, 5}, {20, 19, 5}, {16, 24, 5}};
             // Each row holds centre x, centre y and radius, with the height flattened to 0.8 of
             // it. They run from top to bottom, so lower scales overlap the ones above.
             for (const auto& r : rows) p.drawEllipse(QPointF(r[0], r[1]), r[2], r[2] * 0.8);
             p.setPen(pen(QColor(30, 90, 30), 1.6));
             p.drawLine(QPointF(16, 4), QPointF(19, 1));
         }},
        {QStringLiteral("Starter"),
         [](QPainter& p) {
             QPainterPath flask;
             flask.moveTo(13, 3);
             flask.lineTo(19, 3);
             flask.lineTo(19, 12);
             flask.lineTo(27, 28);
             flask.lineTo(5, 28);
             flask.lineTo(13, 12);
             flask.closeSubpath();
             filledVessel(p, flask, kPaper, 19);
         }},
        {QStringLiteral("Mash"),
         [](QPainter& p) {
             pot(p, kMalt);
             p.setPen(Qt::NoPen);
             p.setBrush(kAmber);
             for (const QPointF& c : {QPointF(10, 18), QPointF(15, 21), QPointF(20, 17), QPointF(22, 23), QPointF(11, 24)})
                 p.drawEllipse(c, 1.8, 1.1);
         }},
        {QStringLiteral("WaterMgmt"),
         [](QPainter& p) {
             pot(p, kWater);
             p.setPen(pen(Qt::white, 1.4));
             p.drawLine(QPointF(8, 18), QPointF(24, 18));
             p.drawLine(QPointF(8, 22), QPointF(24, 22));
             // The falling drop ends at y 10, exactly where the rim of the pot begins.
             drop(p, QRectF(12, 1, 8, 9), kWater);
         }},
        {QStringLiteral("Ferment"),
         [](QPainter& p) {
             QPainterPath bottle;
             bottle.moveTo(13, 8);
             bottle.lineTo(19, 8);
             bottle.lineTo(19, 11);
             bottle.cubicTo(27, 13, 27, 16, 27, 20);
             bottle.lineTo(27, 28);
             bottle.lineTo(5, 28);
             bottle.lineTo(5, 20);
             bottle.cubicTo(5, 16, 5, 13, 13, 11);
             bottle.closeSubpath();
             filledVessel(p, bottle, QColor(225, 235, 240), 17);
             // filledVessel has left the ink pen set, so only the brush is needed for the tube
             // standing on the neck at y 8.
             p.setBrush(kSteel);
             p.drawRect(QRectF(14.5, 2, 3, 6));
         }},
        {QStringLiteral("Comments"),
         [](QPainter& p) {
             QPainterPath bubble;
             bubble.addRoundedRect(QRectF(3, 4, 26, 17), 4, 4);
             QPolygonF tail;
             tail << QPointF(9, 20) << QPointF(8, 28) << QPointF(16, 20);
             bubble.addPolygon(tail);
             bubble.setFillRule(Qt::WindingFill);
             p.setPen(pen(kInk, 1.2));
             p.setBrush(QColor(255, 245, 180));
             p.drawPath(bubble.simplified());
             textLines(p, 7, 25, 10, 2, 5);
         }},
        {QStringLiteral("ShopLst"),
         [](QPainter& p) {
             p.setPen(pen(kInk, 1.8));
             p.setBrush(Qt::NoBrush);
             QPolygonF basket;
             // An open line, not a polygon: it ends at (8.5, 9), close to the left side, which is
             // at about x 8.1 there, so the basket looks closed while the handle stays a single
             // stroke.
             basket << QPointF(2, 5) << QPointF(7, 5) << QPointF(11, 20) << QPointF(26, 20) << QPointF(29, 9) << QPointF(8.5, 9);
             p.drawPolyline(basket);
             p.setBrush(kGreen);
             p.setPen(pen(kInk, 1.0));
             p.drawRect(QRectF(12, 11, 5, 6));
             p.setBrush(kAmber);
             p.drawRect(QRectF(19, 11, 5, 6));
             p.setBrush(kInk);
             p.drawEllipse(QPointF(12, 25), 2.2, 2.2);
             p.drawEllipse(QPointF(24, 25), 2.2, 2.2);
         }},
        {QStringLiteral("BatchLog"),
         [](QPainter& p) {
             p.setPen(pen(kInk, 1.2));
             p.setBrush(kMalt);
             p.drawRoundedRect(QRectF(6, 3, 21, 26), 2, 2);
             p.setBrush(kPaper);
             p.drawRect(QRectF(10, 7, 13, 8));
             p.setPen(pen(kSteel, 1.2));
             // Five rings at y 6, 11, 16, 21 and 26, each crossing the cover's left edge at x 6.
             for (int i = 0; i < 5; ++i) p.drawLine(QPointF(4, 6 + i * 5), QPointF(8, 6 + i * 5));
         }},
        {QStringLiteral("Help"),
         [](QPainter& p) {
             p.setPen(pen(QColor(20, 60, 130), 1.2));
             p.setBrush(kBlue);
             p.drawEllipse(QRectF(3, 3, 26, 26));
             drawLetters(p, QRectF(3, 3, 26, 26), QStringLiteral("?"), 20, Qt::white);
         }},
        {QStringLiteral("Search"), [](QPainter& p) { magnifier(p, QPointF(13, 13), 8, QColor(200, 230, 255)); }},
        {QStringLiteral("Filter"),
         [](QPainter& p) {
             QPolygonF funnel;
             funnel << QPointF(3, 5) << QPointF(29, 5) << QPointF(19, 17) << QPointF(19, 28) << QPointF(13, 24)
                    << QPointF(13, 17);
             p.setPen(pen(kInk, 1.2));
             p.setBrush(kAmber);
             p.drawPolygon(funnel);
         }},
        {QStringLiteral("Delete"),
         [](QPainter& p) {
             p.setPen(pen(kRed, 4.5));
             p.drawLine(QPointF(7, 7), QPointF(25, 25));
             p.drawLine(QPointF(25, 7), QPointF(7, 25));
         }},
    };
    return map;
}

} // namespace

// The tool's main takes a picture of any size but the one it asked for as a missing drawing and
// stops, so a new key in the catalogue needs its entry in painters() first.
QPixmap drawnRecipeIcon(const QString& key, int size, bool disabled) { return pictureOf(painters(), key, size, disabled); }

} // namespace qv::artwork
