#pragma once
// What the drawings of the windows' tool-bar pictures share: the palette, the
// pen, a sheet of paper with a folded corner, and turning a painter of a
// 32 x 32 canvas into a picture of any size, with its disabled look.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRectF>
#include <QString>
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
// The bold font of the letters and signs some pictures carry, named rather
// than the desktop's default so that the pictures are the same on every
// machine that builds the program (the font the build's dependencies install).
QFont letterFont(int pixelSize);
// The sheet's outline, filled with paper; the caller adds its own lines.
void foldedSheet(QPainter& p, const QRectF& r);
// How far the folded corner reaches into the sheet.
double foldOf(const QRectF& r);
// One picture of an icon (the disabled look faded).
QPixmap iconPicture(const Painter& paint, int size, bool disabled);
// One picture of a key of the set as drawn; a null picture for a key it does not have.
QPixmap pictureOf(const Painters& set, const QString& key, int size, bool disabled);

} // namespace qv::iconkit
