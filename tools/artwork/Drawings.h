#pragma once
// The drawings of the program's pictures: one for each key of each set of the
// catalogue in kit/UiArtwork.h, drawn at the size asked for.
#include "kit/UiArtwork.h"

#include <QPixmap>
#include <QSize>
#include <QString>

namespace qv::artwork {

// A picture of the catalogue as drawn; a null picture for one it has no drawing of.
QPixmap drawnIcon(const QString& group, const QString& key, int size, bool disabled);
QPixmap drawnPicture(art::Picture which, QSize size);

// The drawings by set.
QPixmap drawnNodeIcon(const QString& key, int size);
QPixmap drawnToolIcon(const QString& key, int size);
QPixmap drawnProductArtwork(int size);
QPixmap drawnBarleyBand(int width, int height);
QPixmap drawnRecipeIcon(const QString& key, int size, bool disabled);
QPixmap drawnRecipeListIcon(const QString& key, int size, bool disabled);
QPixmap drawnFormulatorIcon(const QString& key, int size, bool disabled);

} // namespace qv::artwork
