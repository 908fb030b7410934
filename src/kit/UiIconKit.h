#pragma once
// What the program's run-time drawn tool-bar pictures share: the palette, the
// pen, a sheet of paper with a folded corner, and turning a painter of a
// 32 x 32 canvas into an icon of every size, with its disabled look.
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace qv::iconkit {

using Painter = std::function<void(QPainter&)>;
// A window's pictures by key.
using Painters = std::map<QString, Painter>;

inline const QColor kInk(40, 40, 48);
inline const QColor kPaper(252, 252, 248);
inline const QColor kSteel(120, 130, 145);
inline const QColor kBlue(40, 110, 200);
inline const QColor kGreen(70, 150, 60);
inline const QColor kAmber(215, 150, 40);

QPen pen(const QColor& c, double width = 1.6);
// The sheet's outline, filled with paper; the caller adds its own lines.
void foldedSheet(QPainter& p, const QRectF& r);
// How far the folded corner reaches into the sheet.
double foldOf(const QRectF& r);
// The sizes an icon is drawn in, and one of its pictures (the disabled look faded).
QList<int> iconSizes();
QPixmap iconPicture(const Painter& paint, int size, bool disabled);
QIcon iconFrom(const Painter& paint);
// One picture of a key of the set as drawn; a null picture for a key it does not have.
QPixmap drawnPicture(const Painters& set, const QString& key, int size, bool disabled);
QStringList keysOf(const Painters& set);

} // namespace qv::iconkit
