// The encyclopedia's pictures, drawn rather than photographed: each is a small
// still life of the thing its topic is about.
#include "Photos.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>
#include <functional>

namespace {

// The size of each photo. Skies and backdrops follow W and H, but the objects mostly stand at
// fixed coordinates meant for 240 x 180, so a change here would crop the scenes or leave them off
// centre instead of scaling them.
constexpr int W = 240;
constexpr int H = 180;

const QColor kInk(55, 45, 35);
const QColor kSteel(170, 176, 184);
const QColor kFoam(252, 248, 236);
const QColor kHop(110, 170, 70);
const QColor kHopDark(55, 110, 40);
const QColor kBarley(225, 192, 112);

void backdrop(QPainter& p, const QColor& wall, const QColor& table)
{
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0, wall.lighter(115));
    g.setColorAt(1, wall);
    p.fillRect(QRectF(0, 0, W, H * 0.72), g);
    QLinearGradient t(0, H * 0.72, 0, H);
    t.setColorAt(0, table.lighter(110));
    t.setColorAt(1, table.darker(115));
    p.fillRect(QRectF(0, H * 0.72, W, H * 0.28), t);
}

// Draws a filled glass into r, with foam as a fraction of its height: 0.16 of a 150 high glass is
// a head of 24. The weizen shape swells towards the top, the other one has straight sides.
void glass(QPainter& p, const QRectF& r, const QColor& beer, double foam, bool weizen = false)
{
    QPainterPath body;
    if (weizen) {
        // The foot spans 0.3 to 0.7 of the width and the mouth 0.12 to 0.88, so an 80 wide glass
        // is 32 wide at the bottom and about 61 at the top. The right side mirrors the left, and a
        // change to one needs the same change to the other.
        body.moveTo(r.left() + r.width() * 0.3, r.bottom());
        body.cubicTo(r.left() + r.width() * 0.25, r.top() + r.height() * 0.6, r.left() + r.width() * 0.05,
                     r.top() + r.height() * 0.3, r.left() + r.width() * 0.12, r.top());
        body.lineTo(r.right() - r.width() * 0.12, r.top());
        body.cubicTo(r.right() - r.width() * 0.05, r.top() + r.height() * 0.3, r.right() - r.width() * 0.25,
                     r.top() + r.height() * 0.6, r.right() - r.width() * 0.3, r.bottom());
        body.closeSubpath();
    } else {
        body.moveTo(r.left() + r.width() * 0.1, r.top());
        body.lineTo(r.right() - r.width() * 0.1, r.top());
        body.lineTo(r.right() - r.width() * 0.22, r.bottom());
        body.lineTo(r.left() + r.width() * 0.22, r.bottom());
        body.closeSubpath();
    }
    // The shading runs across the glass, with a light band at 0.3 between two darker edges, which
    // makes the flat shape look round.
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, beer.darker(130));
    g.setColorAt(0.3, beer.lighter(130));
    g.setColorAt(1, beer.darker(150));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(g);
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(kFoam);
    // The foam is a plain rectangle cut to the glass by the clip. The restore must come before the
    // bubbles, whose upper halves rise above the rim and would be clipped away.
    p.save();
    p.setClipPath(body);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * foam));
    p.restore();
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(r.left() + r.width() * (0.22 + 0.19 * i), r.top()), r.width() * 0.13, r.height() * 0.06);
    // A faint reflection. It starts 0.05 of the height below the foam and always ends at 0.9,
    // because foam cancels out: (foam + 0.05) + (0.85 - foam).
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRect(QRectF(r.left() + r.width() * 0.28, r.top() + r.height() * (foam + 0.05), r.width() * 0.06,
                      r.height() * (0.85 - foam)));
}

// Draws a cone centred near c, turned clockwise by angle in degrees. The shapes are laid out
// around the origin, so the translation has to precede the rotation for the cone to turn about c.
// Six rows go from the top down, and each overlaps the one above.
void hopCone(QPainter& p, const QPointF& c, double size, double angle)
{
    p.save();
    p.translate(c);
    p.rotate(angle);
    p.setPen(QPen(kHopDark, 1.0));
    for (int row = 0; row < 6; ++row) {
        const double y = -size * 0.45 + row * size * 0.17;
        // The sine makes the cone bulge and then taper: half is about 0.20 of size in the first
        // row, 0.24 in the third and 0.15 in the last.
        const double half = size * (0.16 + 0.08 * std::sin((row + 1) * 0.55));
        for (int k = -1; k <= 1; k += 2) {
            QPainterPath bract;
            bract.moveTo(0, y - size * 0.04);
            // k is -1 and then 1, giving the left bract and its mirror image. The tip reaches 0.19
            // of size below y while rows are 0.17 apart, so no gap opens between them.
            bract.quadTo(k * half * 1.5, y, k * half * 0.3, y + size * 0.19);
            bract.quadTo(0, y + size * 0.1, 0, y - size * 0.04);
            p.setBrush(row % 2 ? kHop : kHop.lighter(112));
            p.drawPath(bract);
        }
        p.setBrush(kHop.lighter(106));
        p.drawEllipse(QPointF(0, y + size * 0.07), half * 0.55, size * 0.1);
    }
    p.restore();
}

// Here c is the foot of the leaf, not its middle: the blade grows 1.2 times size upwards from it
// and turns about it, clockwise for a positive angle.
void leaf(QPainter& p, const QPointF& c, double size, double angle)
{
    p.save();
    p.translate(c);
    p.rotate(angle);
    QPainterPath l;
    l.moveTo(0, 0);
    l.cubicTo(size * 0.5, -size * 0.4, size * 0.5, -size * 0.9, 0, -size * 1.2);
    l.cubicTo(-size * 0.5, -size * 0.9, -size * 0.5, -size * 0.4, 0, 0);
    p.setPen(QPen(kHopDark, 1.0));
    p.setBrush(kHop.darker(115));
    p.drawPath(l);
    p.drawLine(QPointF(0, 0), QPointF(0, -size * 1.1));
    p.restore();
}

// Base is the foot of the stalk, and lean tilts the whole ear about it in degrees, to the right
// when positive.
void barleyEar(QPainter& p, const QPointF& base, double height, double lean, const QColor& color = kBarley)
{
    p.save();
    p.translate(base);
    p.rotate(lean);
    p.setPen(QPen(color.darker(140), 1.5));
    p.drawLine(QPointF(0, 0), QPointF(0, -height));
    for (int i = 0; i < 8; ++i) {
        // Eight pairs of grains climb from 0.4 to 0.89 of the height. With the awns, the topmost
        // pair reaches a little beyond the end of the stalk, to about 1.09.
        const double y = -height * 0.4 - i * height * 0.07;
        for (int k = -1; k <= 1; k += 2) {
            // Each grain gets its own shifted and turned frame inside that of the ear. Without the
            // inner save and restore the shifts would add up from grain to grain.
            p.save();
            p.translate(k * height * 0.035, y);
            p.rotate(k * 25);
            p.setPen(QPen(color.darker(130), 0.8));
            p.setBrush(color);
            p.drawEllipse(QPointF(0, 0), height * 0.028, height * 0.055);
            p.drawLine(QPointF(0, -height * 0.05), QPointF(0, -height * 0.22));
            p.restore();
        }
    }
    p.restore();
}

void grainPile(QPainter& p, const QPointF& c, double radius, const QColor& color, quint32 seed)
{
    // A fixed seed gives the same pile on every run, so drawing again does not alter the picture.
    // The grains share one sequence of numbers: an added or moved call to rng changes those that
    // follow it.
    QRandomGenerator rng(seed);
    p.setPen(QPen(color.darker(140), 0.7));
    for (int i = 0; i < 160; ++i) {
        const double a = rng.generateDouble() * 2 * M_PI;
        // The square root spreads the grains evenly over the disc. Half the radius encloses a
        // quarter of the area, and d falls below it for just a quarter of the numbers; without the
        // root they would crowd in the middle.
        const double d = std::sqrt(rng.generateDouble()) * radius;
        // The 0.45 flattens the disc as if seen from the side, and the last term heaps it up, most
        // at the centre. With radius 26 a grain in the middle is lifted by 9.1 and one at the rim
        // not at all.
        const QPointF at(c.x() + std::cos(a) * d, c.y() + std::sin(a) * d * 0.45 - (radius - d) * 0.35);
        p.save();
        p.translate(at);
        p.rotate(rng.bounded(180));
        // The factor lies between 90 and 119; below 100, lighter() darkens, so the grains vary
        // both ways around the given colour.
        p.setBrush(color.lighter(90 + rng.bounded(30)));
        p.drawEllipse(QPointF(0, 0), 4.2, 2.2);
        p.restore();
    }
}

void vessel(QPainter& p, const QRectF& r, const QColor& metal)
{
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, metal.darker(125));
    g.setColorAt(0.35, metal.lighter(130));
    g.setColorAt(1, metal.darker(140));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(g);
    p.drawRoundedRect(r, 6, 6);
    p.setBrush(metal.darker(115));
    // The opening is centred on the top edge of r and reaches 7 units above it, so callers need to
    // leave that room.
    p.drawEllipse(QRectF(r.left(), r.top() - 7, r.width(), 14));
}

// ---- the photos -------------------------------------------------------------------

void barley(QPainter& p)
{
    QLinearGradient sky(0, 0, 0, H);
    sky.setColorAt(0, QColor(150, 195, 235));
    sky.setColorAt(1, QColor(230, 220, 170));
    p.fillRect(QRect(0, 0, W, H), sky);
    // The feet lie 5 below the lower edge, so the picture cuts the stalks off. The remainders vary
    // the ears without random numbers: heights of 140, 152 and 164 in turn, and leans of -14, -7,
    // 0, 7, then -12 and so on.
    for (int i = 0; i < 9; ++i) barleyEar(p, QPointF(20 + i * 25, H + 5), 140 + (i % 3) * 12, -14 + (i * 7) % 26);
}

void specialtyMalts(QPainter& p)
{
    backdrop(p, QColor(210, 200, 180), QColor(140, 100, 60));
    const QColor colors[] = {QColor(236, 205, 130), QColor(200, 130, 50), QColor(120, 60, 25), QColor(40, 22, 14)};
    // The centres are 56 apart and the piles about 52 wide, so they hardly touch. Each has its own
    // seed, or all four would have their grains in the same places.
    for (int i = 0; i < 4; ++i) grainPile(p, QPointF(36 + i * 56, 140), 26, colors[i], 17 + i);
}

void hopConePhoto(QPainter& p)
{
    backdrop(p, QColor(230, 235, 215), QColor(150, 120, 80));
    leaf(p, QPointF(70, 150), 60, -40);
    hopCone(p, QPointF(110, 100), 90, 12);
    hopCone(p, QPointF(170, 115), 70, -18);
}

void hopBines(QPainter& p)
{
    QLinearGradient sky(0, 0, 0, H);
    sky.setColorAt(0, QColor(140, 190, 235));
    sky.setColorAt(1, QColor(210, 230, 245));
    p.fillRect(QRect(0, 0, W, H), sky);
    p.fillRect(QRect(0, H - 22, W, 22), QColor(120, 95, 60));
    p.setPen(QPen(QColor(90, 80, 70), 2));
    p.drawLine(0, 12, W, 12);
    for (int x = 30; x < W; x += 60) {
        p.setPen(QPen(QColor(100, 90, 80), 1));
        // The string runs from the wire at y 12 to the top of the soil, leaning 6 to the right.
        p.drawLine(x, 12, x + 6, H - 22);
        for (int y = 30; y < H - 30; y += 22) {
            leaf(p, QPointF(x + 3 + (y % 44 ? 6 : -6), y + 10), 14, (y % 44) ? 50 : -50);
            hopCone(p, QPointF(x + (y % 44 ? -8 : 12), y + 14), 18, 0);
        }
    }
}

void yeastCells(QPainter& p)
{
    QRadialGradient g(W / 2.0, H / 2.0, W * 0.6);
    g.setColorAt(0, QColor(245, 240, 225));
    g.setColorAt(1, QColor(170, 160, 140));
    p.fillRect(QRect(0, 0, W, H), g);
    QRandomGenerator rng(7);
    for (int i = 0; i < 38; ++i) {
        const QPointF c(rng.bounded(W), rng.bounded(H));
        const double r = 9 + rng.bounded(6);
        p.setPen(QPen(QColor(120, 100, 60), 1.5));
        // Slightly transparent, so that cells lying over each other both show.
        p.setBrush(QColor(235, 215, 160, 220));
        p.drawEllipse(c, r * 1.15, r);
        p.setBrush(QColor(200, 170, 110));
        p.drawEllipse(c + QPointF(r * 0.2, -r * 0.1), r * 0.3, r * 0.3);
        // Every fifth cell has one, eight of the 38. Its centre is 1.3 r to the right while the
        // cell ends at 1.15 r, so the two overlap and look joined.
        if (i % 5 == 0) { // a budding daughter cell
            p.setBrush(QColor(235, 215, 160, 220));
            p.drawEllipse(c + QPointF(r * 1.3, -r * 0.5), r * 0.5, r * 0.45);
        }
    }
}

void waterGlass(QPainter& p)
{
    backdrop(p, QColor(200, 220, 235), QColor(170, 170, 175));
    QPainterPath drop;
    drop.moveTo(120, 20);
    // The four curves are symmetrical about x 120: for a point at x on one side there is one at
    // 240 - x on the other.
    drop.cubicTo(150, 70, 170, 95, 170, 120);
    drop.cubicTo(170, 150, 145, 168, 120, 168);
    drop.cubicTo(95, 168, 70, 150, 70, 120);
    drop.cubicTo(70, 95, 90, 70, 120, 20);
    QLinearGradient g(70, 20, 170, 168);
    g.setColorAt(0, QColor(170, 215, 250));
    g.setColorAt(1, QColor(40, 110, 190));
    p.setPen(QPen(QColor(30, 80, 150), 2));
    p.setBrush(g);
    p.drawPath(drop);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(100, 115), 10, 20);
}

void mashTun(QPainter& p)
{
    backdrop(p, QColor(215, 205, 190), QColor(120, 110, 100));
    // A picnic cooler with a ball valve.
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(200, 40, 40));
    p.drawRoundedRect(QRectF(40, 60, 160, 95), 10, 10);
    p.setBrush(QColor(240, 240, 235));
    p.drawRoundedRect(QRectF(36, 45, 168, 22), 6, 6);
    p.setBrush(kSteel);
    p.drawRect(QRectF(196, 130, 22, 8));
    p.drawRect(QRectF(212, 124, 6, 8));
    p.setBrush(QColor(150, 110, 60));
    p.drawEllipse(QRectF(60, 38, 120, 14));
    // The grain comes last, over the opening and the lid. Its heap rises to about 17.5 above the
    // centre, and its front edge reaches y 66.5, just within the lid's lower edge at 67.
    grainPile(p, QPointF(120, 44), 50, QColor(205, 165, 95), 3);
}

void brewKettle(QPainter& p)
{
    backdrop(p, QColor(205, 200, 195), QColor(80, 80, 85));
    // Burner flames.
    for (int i = 0; i < 7; ++i) {
        QPainterPath f;
        // Seven flames with their feet at y 170 and tips at 146. The kettle, drawn after them,
        // ends at 150 and hides the tips, so the fire seems to burn beneath it.
        const double x = 70 + i * 16;
        f.moveTo(x - 6, 170);
        f.quadTo(x, 150, x, 146);
        f.quadTo(x, 150, x + 6, 170);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 120, 250, 200));
        p.drawPath(f);
    }
    vessel(p, QRectF(55, 50, 130, 100), kSteel);
    // Steam.
    p.setPen(QPen(QColor(255, 255, 255, 170), 5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        QPainterPath s;
        s.moveTo(90 + i * 30, 40);
        // The control points swing 10 to the left and then 10 to the right, which gives each wisp
        // its S shape. It begins at y 40, just above the kettle's opening, whose top is at 43.
        s.cubicTo(80 + i * 30, 25, 100 + i * 30, 20, 90 + i * 30, 4);
        p.drawPath(s);
    }
}

void wortChiller(QPainter& p)
{
    backdrop(p, QColor(215, 215, 205), QColor(130, 115, 95));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 9; ++i) {
        const double y = 60 + i * 10;
        p.setPen(QPen(QColor(150, 80, 40), 5));
        p.drawEllipse(QRectF(60, y, 120, 26));
        p.setPen(QPen(QColor(230, 150, 100), 1.5));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From
        // 200 through 340 degrees is the lower, front part of the ring, so the gleam lies on the
        // side facing the viewer.
        p.drawArc(QRectF(60, y, 120, 26), 200 * 16, 140 * 16);
    }
    p.setPen(QPen(QColor(150, 80, 40), 5));
    p.drawLine(70, 70, 70, 20);
    p.drawLine(170, 70, 170, 30);
    p.setPen(QPen(QColor(60, 120, 60), 7));
    p.drawLine(70, 22, 20, 22);
    p.drawLine(170, 32, 225, 32);
}

void fermenter(QPainter& p)
{
    backdrop(p, QColor(225, 215, 195), QColor(120, 90, 60));
    // A glass carboy of fermenting beer with an airlock.
    QPainterPath c;
    c.moveTo(108, 40);
    c.lineTo(108, 55);
    c.cubicTo(60, 65, 55, 90, 55, 115);
    c.lineTo(55, 160);
    c.quadTo(55, 170, 65, 170);
    c.lineTo(175, 170);
    c.quadTo(185, 170, 185, 160);
    c.lineTo(185, 115);
    c.cubicTo(185, 90, 180, 65, 132, 55);
    c.lineTo(132, 40);
    c.closeSubpath();
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(200, 220, 215, 120));
    p.drawPath(c);
    p.save();
    // The beer and its foam are rectangles wider than the carboy, x 50 to 190 against 55 to 185,
    // and take their shape from the clip. The restore ends the clip, without which the stopper and
    // airlock above the neck would be cut off.
    p.setClipPath(c);
    QLinearGradient beer(55, 0, 185, 0);
    beer.setColorAt(0, QColor(170, 100, 25));
    beer.setColorAt(0.4, QColor(225, 150, 45));
    beer.setColorAt(1, QColor(150, 85, 20));
    p.fillRect(QRectF(50, 95, 140, 80), beer);
    p.fillRect(QRectF(50, 88, 140, 9), QColor(245, 230, 190));
    p.restore();
    p.setBrush(QColor(160, 110, 70));
    // Stopper and neck overlap from y 40 to 44, and the airlock's tube goes 2 units into the
    // stopper, so no gap shows between the parts.
    p.drawRect(QRectF(104, 32, 32, 12));
    p.setBrush(QColor(230, 235, 240, 200));
    p.drawRect(QRectF(114, 8, 12, 26));
    p.drawEllipse(QRectF(108, 4, 24, 14));
}

void hydrometer(QPainter& p)
{
    backdrop(p, QColor(220, 225, 230), QColor(150, 150, 155));
    // A test jar of wort with the hydrometer floating in it.
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(230, 240, 245, 160));
    p.drawRect(QRectF(90, 30, 60, 140));
    // One unit smaller than the jar on the left, right and bottom, so that the jar's outline is
    // not painted over.
    p.fillRect(QRectF(91, 70, 58, 99), QColor(215, 150, 60, 200));
    p.setBrush(QColor(250, 250, 250, 230));
    p.drawRoundedRect(QRectF(112, 8, 16, 110), 6, 6);
    p.drawEllipse(QRectF(106, 100, 28, 60));
    p.setPen(QPen(QColor(200, 40, 40), 1));
    // Ten marks 8 apart, from y 16 to 88, the even ones 8 long and the odd ones 5, all within the
    // stem.
    for (int i = 0; i < 10; ++i) p.drawLine(QPointF(114, 16 + i * 8), QPointF(i % 2 ? 119 : 122, 16 + i * 8));
}

void bottles(QPainter& p)
{
    backdrop(p, QColor(230, 222, 205), QColor(110, 80, 55));
    for (int i = 0; i < 4; ++i) {
        const double x = 40 + i * 45;
        QPainterPath b;
        b.moveTo(x + 12, 30);
        b.lineTo(x + 12, 70);
        b.quadTo(x, 80, x, 100);
        b.lineTo(x, 165);
        b.lineTo(x + 34, 165);
        b.lineTo(x + 34, 100);
        b.quadTo(x + 34, 80, x + 22, 70);
        b.lineTo(x + 22, 30);
        b.closeSubpath();
        // The gradient starts at the bottle's own x, so the four are shaded alike; one with fixed
        // ends would colour them differently across the picture.
        QLinearGradient g(x, 0, x + 34, 0);
        g.setColorAt(0, QColor(80, 40, 10));
        g.setColorAt(0.35, QColor(150, 85, 25));
        g.setColorAt(1, QColor(60, 30, 8));
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(g);
        p.drawPath(b);
        p.setBrush(QColor(200, 170, 40));
        // The cap is 2 units wider than the neck on both sides and covers its top 2 units.
        p.drawRect(QRectF(x + 10, 24, 14, 8));
        p.setBrush(QColor(245, 238, 220));
        p.drawRect(QRectF(x + 3, 110, 28, 30));
    }
}

void paleAle(QPainter& p)
{
    backdrop(p, QColor(215, 200, 170), QColor(120, 85, 50));
    glass(p, QRectF(75, 22, 90, 150), QColor(222, 150, 45), 0.16);
    hopCone(p, QPointF(190, 150), 34, 30);
}

void stout(QPainter& p)
{
    backdrop(p, QColor(190, 180, 165), QColor(90, 65, 45));
    glass(p, QRectF(75, 22, 90, 150), QColor(40, 22, 14), 0.14);
    grainPile(p, QPointF(40, 158), 22, QColor(45, 25, 15), 11);
}

void wheatBeer(QPainter& p)
{
    backdrop(p, QColor(220, 215, 190), QColor(140, 110, 70));
    // The foam of 0.2 makes a head of about 32 on this 162 high glass. The ears come afterwards
    // and so stand in front of it.
    glass(p, QRectF(80, 10, 80, 162), QColor(240, 190, 80), 0.2, true);
    barleyEar(p, QPointF(200, 175), 120, -8, QColor(235, 205, 120));
    barleyEar(p, QPointF(212, 175), 110, 6, QColor(235, 205, 120));
}

} // namespace

// Returns the 240 x 180 picture for a known file name and a null image for any other, which
// callers can tell by isNull(). The name must match an entry exactly, including case and ending.
QImage drawPhoto(const QString& fileName)
{
    static const QHash<QString, std::function<void(QPainter&)>> drawings = {
        {QStringLiteral("barley.png"), barley},
        {QStringLiteral("character-malts.png"), specialtyMalts},
        {QStringLiteral("hop-cone.png"), hopConePhoto},
        {QStringLiteral("hop-bines.png"), hopBines},
        {QStringLiteral("yeast-cells.png"), yeastCells},
        {QStringLiteral("water.png"), waterGlass},
        {QStringLiteral("mash-tun.png"), mashTun},
        {QStringLiteral("brew-kettle.png"), brewKettle},
        {QStringLiteral("wort-chiller.png"), wortChiller},
        {QStringLiteral("fermenter.png"), fermenter},
        {QStringLiteral("hydrometer.png"), hydrometer},
        {QStringLiteral("bottles.png"), bottles},
        {QStringLiteral("pale-ale.png"), paleAle},
        {QStringLiteral("stout.png"), stout},
        {QStringLiteral("wheat-beer.png"), wheatBeer},
    };
    const auto it = drawings.find(fileName);
    if (it == drawings.end()) return {};
    QImage image(W, H, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is painted on it.
    image.fill(Qt::white);
    QPainter p(&image);
    // Set once here for all the scenes, which rely on it for smooth edges and do not set it
    // themselves.
    p.setRenderHint(QPainter::Antialiasing);
    (*it)(p);
    return image;
}
