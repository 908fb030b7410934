// The malt formulator's own buttons: a word or sign in colour.
#include "Drawings.h"
#include "IconKit.h"

#include <QPainter>

namespace qv::artwork {

namespace {

using namespace iconkit;

Painter text(const QString& text, const QColor& color)
{
    // The text and colour are captured by value because the painter outlives this call in the map.
    // Up to two characters are set at 16 pixels, more at 10: "OG" gets 16, the longer "OG+C" 10.
    return [text, color](QPainter& p) { drawLetters(p, QRectF(0, 0, 32, 32), text, text.size() > 2 ? 10 : 16, color); };
}

const Painters& painters()
{
    // Built on the first call and shared by later ones.
    static const Painters map = {
        {QStringLiteral("Add"), text(QStringLiteral("+"), kGreen)},
        {QStringLiteral("Calculate1"), text(QStringLiteral("OG"), kBlue)},
        {QStringLiteral("Calculate2"), text(QStringLiteral("OG+C"), kAmber)},
        {QStringLiteral("Close"), text(QStringLiteral("x"), kInk)},
    };
    return map;
}

} // namespace

QPixmap drawnFormulatorIcon(const QString& key, int size, bool disabled)
{
    return pictureOf(painters(), key, size, disabled);
}

} // namespace qv::artwork
