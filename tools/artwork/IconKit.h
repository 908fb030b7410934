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
// Letters in that font at that size, centred in the rectangle and filled in
// the colour. They are drawn as the outlines the font file gives, smoothed as
// every other shape is: the desktop's font settings (hinting, sharp or
// smoothed letters) have no say in them.
void drawLetters(QPainter& p, const QRectF& r, const QString& text, int pixelSize, const QColor& colour);
// The face the letters are drawn in as this machine has it: family, style and
// the version the font file gives itself ("DejaVu Sans Bold, Version 2.37").
// Empty when the machine lacks the named family and would draw in another.
QString letterFace();
// The tool records the face it drew the letters in beside the resource list,
// so that a machine with another version of the font can tell its letters
// apart from a changed drawing. The record's path in the kit folder, its text
// for a face, and the face it names (empty when there is none).
QString letterFaceRecordPath(const QString& kitFolder);
QByteArray letterFaceRecord(const QString& face);
QString recordedLetterFace(const QString& kitFolder);
// Tells whether a drawing made on this thread while it lives set letters:
// those pictures depend on the font's version as well.
class LetterWatch {
public:
    LetterWatch();
    ~LetterWatch();
    LetterWatch(const LetterWatch&) = delete;
    LetterWatch& operator=(const LetterWatch&) = delete;
    bool sawLetters() const { return saw_; }

private:
    friend QFont letterFont(int pixelSize);
// Letters in that font at that size, centred in the rectangle and filled in
// the colour. They are drawn as the outlines the font file gives, smoothed as
// every other shape is: the desktop's font settings (hinting, sharp or
// smoothed letters) have no say in them.
void drawLetters(QPainter& p, const QRectF& r, const QString& text, int pixelSize, const QColor& colour);
    LetterWatch* outer_;
    bool saw_ = false;
};
// The sheet's outline, filled with paper; the caller adds its own lines.
void foldedSheet(QPainter& p, const QRectF& r);
// How far the folded corner reaches into the sheet.
double foldOf(const QRectF& r);
// One picture of an icon (the disabled look faded).
QPixmap iconPicture(const Painter& paint, int size, bool disabled);
// One picture of a key of the set as drawn; a null picture for a key it does not have.
QPixmap pictureOf(const Painters& set, const QString& key, int size, bool disabled);

} // namespace qv::iconkit
