/*
 * Turns painters made for a 32 x 32 canvas into pictures of any size, and draws letters as filled
 * outlines of one named font. pictureOf() looks a painter up by key and iconPicture() scales the
 * canvas and runs it; a painter that draws letters goes through drawLetters() to letterFont(),
 * which marks the thread's live watches. letterFace() names the font this machine really gives,
 * and the record functions turn that name into a file's text and read it back.
 */
#include "IconKit.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QRawFont>
#include <QStringDecoder>

namespace qv::iconkit {

namespace {

// The innermost live watch of this thread; outer_ links it to the one around it.
thread_local LetterWatch* watching = nullptr;

// The version string a font file gives itself (entry 5 of its name table),
// from the Unicode or Windows entries, else the Macintosh one.
QString versionOf(const QRawFont& font)
{
    const QByteArray table = font.fontTable("name");
    // Reads a big-endian number, or -1 past the table's end. An empty table thus gives a count of
    // -1 and the loop never starts.
    const auto u16 = [&](qsizetype at) { return at + 2 <= table.size() ? uchar(table[at]) << 8 | uchar(table[at + 1]) : -1; };
    const int count = u16(2);
    const int strings = u16(4);
    QString mac;
    for (int i = 0; i < count && strings >= 0; ++i) {
        const qsizetype entry = 6 + 12 * qsizetype(i);
        const int platform = u16(entry), id = u16(entry + 6), length = u16(entry + 8), offset = u16(entry + 10);
        // The offset is the last field read of an entry, so when it lies inside the table the
        // fields before it do too.
        if (id != 5 || offset < 0 || strings + offset + length > table.size()) continue;
        const QByteArray text = table.mid(strings + offset, length);
        if (platform == 0 || platform == 3) return QStringDecoder(QStringDecoder::Utf16BE).decode(text);
        // Kept only as a fallback: the loop goes on, since a Unicode or Windows entry may still
        // follow.
        if (platform == 1) mac = QString::fromLatin1(text);
    }
    return mac;
}

} // namespace

// Watches nest like a stack, so they must end in reverse order on the thread that made them.
LetterWatch::LetterWatch() : outer_(watching) { watching = this; }
LetterWatch::~LetterWatch() { watching = outer_; }

QPen pen(const QColor& c, double width) { return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

QFont letterFont(int pixelSize)
{
    // The whole chain is marked, so an outer watch also learns of letters set while an inner one
    // lived.
    for (LetterWatch* w = watching; w; w = w->outer_) w->saw_ = true;
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(pixelSize);
    // The advances of the font's own design, not ones the desktop's hinting rounds.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void drawLetters(QPainter& p, const QRectF& r, const QString& text, int pixelSize, const QColor& colour)
{
    const QFont font = letterFont(pixelSize);
    const QFontMetricsF metrics(font);
    // Where a centred line of them stands, as drawText() puts it.
    const QPointF baseline(r.left() + (r.width() - metrics.horizontalAdvance(text)) / 2,
                           r.top() + (r.height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent());
    QPainterPath outline;
    outline.addText(baseline, font, text);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(outline);
    p.restore();
}

QString letterFace()
{
    const QFont named = letterFont(16);
    // Asked first through the font's match: a raw font of a machine with no fonts at all has no name to give.
    if (QFontInfo(named).family() != named.family()) return QString();
    const QRawFont face = QRawFont::fromFont(named);
    if (!face.isValid() || face.familyName() != named.family()) return QString();
    const QString version = versionOf(face);
    return face.familyName() + QLatin1Char(' ') + face.styleName() + (version.isEmpty() ? QString() : QStringLiteral(", ") + version);
}

QString letterFaceRecordPath(const QString& kitFolder) { return kitFolder + QStringLiteral("/artwork-letters.txt"); }

QByteArray letterFaceRecord(const QString& face)
{
    return "# The face the letters in the pictures of artwork/ were drawn in; qv_artwork writes it.\n" + face.toUtf8() + '\n';
}

QString recordedLetterFace(const QString& kitFolder)
{
    QFile file(letterFaceRecordPath(kitFolder));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    // Skips the heading that letterFaceRecord() writes; the first line left is the face, without
    // its line ending.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('#')) return QString::fromUtf8(line.trimmed());
    return QString();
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
    // Set before the painter runs, so a painter that sets an opacity itself would lose the faded
    // look.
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
