/*
 * Routes a request for a picture to the drawing function of its set, by group name or by catalogue
 * value.
 */
#include "Drawings.h"

namespace qv::artwork {

QPixmap drawnIcon(const QString& group, const QString& key, int size, bool disabled)
{
    // Only the windows' own sets have a disabled look.
    if (group == QLatin1String("node")) return disabled ? QPixmap() : drawnNodeIcon(key, size);
    if (group == QLatin1String("tool")) return disabled ? QPixmap() : drawnToolIcon(key, size);
    // This set has a single picture, so the key is not looked at.
    if (group == QLatin1String("program")) return disabled ? QPixmap() : drawnProductArtwork(size);
    if (group == QLatin1String("recipe")) return drawnRecipeIcon(key, size, disabled);
    if (group == QLatin1String("recipelist")) return drawnRecipeListIcon(key, size, disabled);
    if (group == QLatin1String("formulator")) return drawnFormulatorIcon(key, size, disabled);
    return QPixmap();
}

QPixmap drawnPicture(art::Picture which, QSize size)
{
    // The artwork is square, so the height asked for is ignored; a 64 x 80 request gives 64 x 64.
    if (which == art::Picture::Artwork) return drawnProductArtwork(size.width());
    return drawnBarleyBand(size.width(), size.height());
}

} // namespace qv::artwork
