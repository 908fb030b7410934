// The product artwork, the band of barley ears and the icons of the topic
// trees and the main window's tool bar, drawn at the size they are kept in.
#include "Drawings.h"
#include "IconKit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace qv::artwork {

namespace {

// The names kAmber and kInk also exist in iconkit with other values; the drawings here use these.
const QColor kAmber(214, 140, 30);
const QColor kDeepAmber(168, 92, 18);
const QColor kFoam(252, 248, 236);
const QColor kHopGreen(96, 160, 60);
const QColor kHopDark(52, 104, 36);
const QColor kBarley(222, 190, 110);
const QColor kInk(60, 50, 40);

// A new pixmap's content is undefined until it is filled, and the transparent ground lets the icon
// sit on any background.
QPixmap canvas(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

// Measures are fractions of the rectangle, so the book scales with it, except the closed cover's
// corner radius of 1.5. The painter's pen and brush are left changed.
void drawBook(QPainter& p, const QRectF& r, bool open)
{
    p.setPen(QPen(kInk, r.width() / 16.0));
    if (!open) {
        p.setBrush(QColor(150, 70, 40));
        p.drawRoundedRect(r.adjusted(r.width() * 0.15, r.height() * 0.1, -r.width() * 0.15, -r.height() * 0.1), 1.5, 1.5);
        p.setBrush(kFoam);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.2, r.width() * 0.08, r.height() * 0.6));
        p.setPen(QPen(kBarley, r.width() / 14.0));
        p.drawLine(QPointF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.35),
                   QPointF(r.left() + r.width() * 0.6, r.top() + r.height() * 0.35));
        return;
    }
    QPainterPath left, right;
    const double cx = r.center().x();
    left.moveTo(cx, r.top() + r.height() * 0.3);
    left.quadTo(cx - r.width() * 0.25, r.top() + r.height() * 0.15, r.left() + r.width() * 0.05, r.top() + r.height() * 0.25);
    left.lineTo(r.left() + r.width() * 0.05, r.bottom() - r.height() * 0.12);
    left.quadTo(cx - r.width() * 0.25, r.bottom() - r.height() * 0.22, cx, r.bottom() - r.height() * 0.08);
    left.closeSubpath();
    // The right page is the left one mirrored about the spine: a point is flipped first and then
    // moved, so x becomes 2 * cx - x. With a rectangle from 0 to 32, cx is 16 and the outer edge
    // at 1.6 lands on 30.4.
    right = QTransform().translate(2 * cx, 0).scale(-1, 1).map(left);
    p.setBrush(kFoam);
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(QColor(150, 70, 40), r.width() / 14.0));
    // The text lines drop slightly towards the spine, by 0.03 of the height, on both pages.
    for (int i = 0; i < 2; ++i) {
        const double y = r.top() + r.height() * (0.45 + i * 0.18);
        p.drawLine(QPointF(r.left() + r.width() * 0.15, y), QPointF(cx - r.width() * 0.08, y + r.height() * 0.03));
        p.drawLine(QPointF(cx + r.width() * 0.08, y + r.height() * 0.03), QPointF(r.right() - r.width() * 0.15, y));
    }
}

void drawLeaf(QPainter& p, const QRectF& r)
{
    // A page of text.
    const QRectF page = r.adjusted(r.width() * 0.18, r.height() * 0.06, -r.width() * 0.18, -r.height() * 0.06);
    p.setPen(QPen(kInk, r.width() / 16.0));
    p.setBrush(Qt::white);
    p.drawRect(page);
    p.setPen(QPen(QColor(120, 120, 120), r.width() / 18.0));
    for (int i = 1; i <= 4; ++i) {
        // Dividing by 5.5 rather than 5 leaves more room below the text: the first line is at 0.18
        // of the page's height, the last at 0.73.
        const double y = page.top() + page.height() * i / 5.5;
        p.drawLine(QPointF(page.left() + page.width() * 0.18, y), QPointF(page.right() - page.width() * 0.18, y));
    }
}

void drawPhoto(QPainter& p, const QRectF& r)
{
    const QRectF frame = r.adjusted(r.width() * 0.06, r.height() * 0.16, -r.width() * 0.06, -r.height() * 0.16);
    p.setPen(QPen(kInk, r.width() / 16.0));
    p.setBrush(QColor(170, 210, 240));
    p.drawRect(frame);
    QPainterPath hill;
    // The outline starts and ends in the frame's bottom corners, so the hills fill the picture
    // down to its lower edge.
    hill.moveTo(frame.bottomLeft());
    hill.lineTo(frame.left() + frame.width() * 0.35, frame.top() + frame.height() * 0.45);
    hill.lineTo(frame.left() + frame.width() * 0.6, frame.top() + frame.height() * 0.75);
    hill.lineTo(frame.left() + frame.width() * 0.8, frame.top() + frame.height() * 0.55);
    hill.lineTo(frame.bottomRight());
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kHopGreen);
    p.drawPath(hill);
    p.setBrush(QColor(250, 200, 60));
    // Both radii come from the width, which keeps the sun round in a frame that is wider than it
    // is high.
    p.drawEllipse(QPointF(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.28), frame.width() * 0.1,
                  frame.width() * 0.1);
}

void drawGlass(QPainter& p, const QRectF& r, const QColor& beer)
{
    // A tapered pint glass with a head of foam.
    const double top = r.top() + r.height() * 0.12;
    QPolygonF glass;
    glass << QPointF(r.left() + r.width() * 0.18, top) << QPointF(r.right() - r.width() * 0.18, top)
          << QPointF(r.right() - r.width() * 0.28, r.bottom() - r.height() * 0.04)
          << QPointF(r.left() + r.width() * 0.28, r.bottom() - r.height() * 0.04);
    // The gradient runs across the glass only: dark at both sides with a light band at 35 % makes
    // the flat shape look round.
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, beer.darker(125));
    g.setColorAt(0.35, beer.lighter(125));
    g.setColorAt(1, beer.darker(140));
    // The outline never gets thinner than 1: a glass 16 wide would give 0.73.
    p.setPen(QPen(kInk, qMax(1.0, r.width() / 22.0)));
    p.setBrush(g);
    p.drawPolygon(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(kFoam);
    // The foam is painted after the glass and hides its rim. With a rectangle 100 high from 0, the
    // rim is at 12 and the foam reaches from 3.2 to 19.2.
    const double fh = r.height() * 0.16;
    p.drawRoundedRect(QRectF(r.left() + r.width() * 0.15, top - fh * 0.55, r.width() * 0.7, fh), fh / 2, fh / 2);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(r.left() + r.width() * (0.3 + 0.2 * i), top - fh * 0.45), r.width() * 0.11, fh * 0.45);
    // Bubbles.
    p.setBrush(QColor(255, 255, 255, 120));
    // The remainder of i by 2 shifts the bubbles between 0.42 and 0.47 of the width, so that they
    // rise in a zigzag.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(r.left() + r.width() * (0.42 + 0.05 * (i % 2)), r.top() + r.height() * (0.35 + 0.11 * i)),
                      r.width() * 0.018, r.width() * 0.018);
}

// The cone is centred on c and turned by the angle in degrees, clockwise when positive. The
// caller's transform, pen and brush are restored at the end.
void drawHopCone(QPainter& p, const QPointF& c, double size, double angle)
{
    p.save();
    // Moving comes before turning, so the cone turns about its own centre and not about the
    // picture's corner.
    p.translate(c);
    p.rotate(angle);
    p.setPen(QPen(kHopDark, qMax(0.8, size / 28.0)));
    // Rows are painted from the top down and lie 0.2 of the size apart, while a bract spans 0.25,
    // so a row covers the lower end of the one above.
    for (int row = 0; row < 5; ++row) {
        const double y = -size * 0.42 + row * size * 0.2;
        // The sine makes the cone widest in the middle: the factor is about 0.215 in the first
        // row, 0.238 in the third and 0.182 in the last.
        const double half = size * (0.18 + 0.06 * std::sin((row + 1) * 0.62));
        for (int k = -1; k <= 1; k += 2) {
            QPainterPath bract;
            bract.moveTo(0, y - size * 0.05);
            bract.quadTo(k * half * 1.4, y, k * half * 0.3, y + size * 0.2);
            bract.quadTo(0, y + size * 0.12, 0, y - size * 0.05);
            p.setBrush(row % 2 ? kHopGreen : kHopGreen.lighter(115));
            p.drawPath(bract);
        }
        p.setBrush(kHopGreen.lighter(108));
        p.drawEllipse(QPointF(0, y + size * 0.07), half * 0.55, size * 0.12);
    }
    p.restore();
}

// The base is the foot of the stalk and the ear grows upwards from it, towards negative y. A
// negative lean tips it to the left. The painter's state is restored at the end.
void drawBarleyEar(QPainter& p, const QPointF& base, double height, double lean)
{
    p.save();
    p.translate(base);
    p.rotate(lean);
    p.setPen(QPen(kBarley.darker(130), qMax(1.0, height / 60.0)));
    p.drawLine(QPointF(0, 0), QPointF(0, -height));
    for (int i = 0; i < 7; ++i) {
        // Seven pairs of grains sit on the upper part of the stalk, from 0.45 of the height for
        // the first to 0.9 for the last.
        const double y = -height * 0.45 - i * height * 0.075;
        for (int k = -1; k <= 1; k += 2) {
            p.save();
            p.translate(k * height * 0.035, y);
            p.rotate(k * 28);
            p.setBrush(kBarley);
            p.drawEllipse(QPointF(0, 0), height * 0.03, height * 0.06);
            // This pen is set inside the inner save, so the restore below brings back the outline
            // pen for the next grain. The bristles of the top pair end at about 1.08 of the
            // height, beyond the stalk.
            p.setPen(QPen(kBarley.darker(115), qMax(0.6, height / 120.0)));
            p.drawLine(QPointF(0, -height * 0.05), QPointF(0, -height * 0.2));
            p.restore();
        }
    }
    p.restore();
}

} // namespace

QPixmap drawnToolIcon(const QString& key, int s)
{
    QPixmap pm = canvas(s, s);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, s, s);
    // The line width follows the size but stops at 1: 32 gives 2, 16 gives 1, and smaller icons
    // keep 1.
    const double lw = qMax(1.0, s / 16.0);
    if (key == QLatin1String("Print")) {
        p.setPen(QPen(kInk, lw));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.28, s * 0.08, s * 0.44, s * 0.36));
        p.setBrush(QColor(120, 130, 140));
        p.drawRoundedRect(QRectF(s * 0.1, s * 0.38, s * 0.8, s * 0.34), s * 0.06, s * 0.06);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.28, s * 0.6, s * 0.44, s * 0.32));
        p.setPen(QPen(QColor(120, 120, 120), lw * 0.7));
        p.drawLine(QPointF(s * 0.35, s * 0.72), QPointF(s * 0.65, s * 0.72));
        p.drawLine(QPointF(s * 0.35, s * 0.82), QPointF(s * 0.6, s * 0.82));
    } else if (key == QLatin1String("Recipes")) {
        p.setPen(QPen(kInk, lw));
        p.setBrush(QColor(250, 244, 220));
        p.drawRect(QRectF(s * 0.18, s * 0.08, s * 0.64, s * 0.84));
        p.setPen(QPen(kDeepAmber, lw));
        for (int i = 0; i < 4; ++i) {
            const double y = s * (0.25 + i * 0.17);
            p.drawEllipse(QPointF(s * 0.3, y), s * 0.03, s * 0.03);
            p.drawLine(QPointF(s * 0.4, y), QPointF(s * 0.72, y));
        }
    } else if (key == QLatin1String("Inventory")) {
        p.setPen(QPen(kInk, lw));
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(QRectF(s * 0.08, s * 0.42, s * 0.84, s * 0.5));
        p.setBrush(QColor(210, 165, 100));
        p.drawRect(QRectF(s * 0.08, s * 0.32, s * 0.84, s * 0.12));
        p.drawLine(QPointF(s * 0.5, s * 0.32), QPointF(s * 0.5, s * 0.92));
        // Painted after the box so that the cone's lower end lies over the lid: it reaches down to
        // about 0.39 of the size, while the lid starts at 0.32.
        drawHopCone(p, QPointF(s * 0.3, s * 0.2), s * 0.32, -15);
        p.setPen(QPen(kInk, lw));
        p.setBrush(kBarley);
        p.drawEllipse(QPointF(s * 0.7, s * 0.24), s * 0.12, s * 0.08);
    } else if (key == QLatin1String("Styles")) {
        // The two rectangles overlap, but the glasses are narrower than their rectangles and stand
        // clear: the left foam ends at 0.496 of the size and the right one starts at 0.504.
        drawGlass(p, QRectF(s * 0.02, s * 0.1, s * 0.56, s * 0.88), QColor(235, 175, 40));
        drawGlass(p, QRectF(s * 0.42, s * 0.1, s * 0.56, s * 0.88), QColor(70, 30, 15));
    } else if (key == QLatin1String("Shopping")) {
        p.setPen(QPen(kInk, lw * 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(s * 0.04, s * 0.16), QPointF(s * 0.2, s * 0.16));
        QPolygonF basket;
        basket << QPointF(s * 0.2, s * 0.16) << QPointF(s * 0.94, s * 0.26) << QPointF(s * 0.84, s * 0.6)
               << QPointF(s * 0.3, s * 0.6);
        p.setBrush(QColor(90, 140, 200));
        p.drawPolygon(basket);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(s * 0.36, s * 0.8), s * 0.08, s * 0.08);
        p.drawEllipse(QPointF(s * 0.78, s * 0.8), s * 0.08, s * 0.08);
    } else if (key == QLatin1String("Help")) {
        // The gradient's centre lies up and to the left of the disc's own, which makes the disc
        // look lit from there.
        QRadialGradient g(QPointF(s * 0.4, s * 0.35), s * 0.6);
        g.setColorAt(0, QColor(110, 170, 240));
        g.setColorAt(1, QColor(30, 90, 180));
        p.setPen(QPen(QColor(20, 60, 130), lw));
        p.setBrush(g);
        p.drawEllipse(r.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06));
        // The one tool icon with a letter, so it depends on the font and marks a live LetterWatch.
        // At size 32 the letter is set at 20 pixels.
        iconkit::drawLetters(p, r, QStringLiteral("?"), qRound(s * 0.62), Qt::white);
    } else {
        return QPixmap();
    }
    return pm;
}

QPixmap drawnNodeIcon(const QString& key, int s)
{
    QPixmap pm = canvas(s, s);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, s, s);
    if (key == QLatin1String("ClosedBook"))
        drawBook(p, r, false);
    else if (key == QLatin1String("OpenBook"))
        drawBook(p, r, true);
    else if (key == QLatin1String("Photo"))
        drawPhoto(p, r);
    else if (key == QLatin1String("Leaf"))
        drawLeaf(p, r);
    else
        return QPixmap();
    return pm;
}

QPixmap drawnProductArtwork(int size)
{
    QPixmap pm = canvas(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // The order sets the depth: the ears stand behind the glass and the hop cones lie in front of
    // it.
    drawBarleyEar(p, QPointF(s * 0.2, s * 0.98), s * 0.7, -18);
    drawBarleyEar(p, QPointF(s * 0.26, s * 0.98), s * 0.62, -6);
    drawGlass(p, QRectF(s * 0.22, s * 0.14, s * 0.56, s * 0.84), kAmber);
    drawHopCone(p, QPointF(s * 0.8, s * 0.62), s * 0.3, 20);
    drawHopCone(p, QPointF(s * 0.7, s * 0.8), s * 0.24, -25);
    return pm;
}

QPixmap drawnBarleyBand(int width, int height)
{
    QPixmap pm = canvas(width, height);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // About one ear for each third of the height, and at least three: 600 x 90 gives 600 / 30 =
    // 20. The inner qMax keeps a height below 3 from dividing by zero.
    const int n = qMax(3, width / qMax(1, height / 3));
    for (int i = 0; i < n; ++i) {
        const double x = width * (i + 0.5) / n;
        // Height and lean vary by fixed formulas, not by chance, so a given size always gives the
        // same band. The remainder runs from 0 to 10, which maps to -12 to 12 degrees: the first
        // three ears lean -12, -2.4 and 7.2. The height factor stays between 0.65 and 0.95.
        drawBarleyEar(p, QPointF(x, height), height * (0.8 + 0.15 * std::sin(i * 1.7)), -12 + 24.0 * ((i * 37) % 11) / 10.0);
    }
    return pm;
}

} // namespace qv::artwork
