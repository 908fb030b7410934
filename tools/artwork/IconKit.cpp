#include "IconKit.h"

#include <QPainterPath>

namespace qv::iconkit {

QPen pen(const QColor& c, double width) { return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

QFont letterFont(int pixelSize)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(pixelSize);
    return f;
}

double foldOf(const QRectF& r) { return r.width() * 0.3; }

void foldedSheet(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    const double fold = foldOf(r);
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(pen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
}

QPixmap iconPicture(const Painter& paint, int size, bool disabled)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    if (disabled) p.setOpacity(0.35);
    paint(p);
    return pm;
}

QPixmap pictureOf(const Painters& set, const QString& key, int size, bool disabled)
{
    const auto it = set.find(key);
    return it == set.end() ? QPixmap() : iconPicture(it->second, size, disabled);
}

} // namespace qv::iconkit
