#pragma once
// The program's pictures, drawn at run time so that they stay sharp at any
// screen scale: tree-node images, tool-bar buttons, the splash and About artwork.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace qv::art {

// Images of the topic trees by key: "ClosedBook", "OpenBook", "Leaf", "Photo".
QIcon nodeIcon(const QString& key);
// Tool-bar pictures by button key: "Print", "Recipes", "Inventory", "Styles", "Shopping", "Help".
QIcon toolIcon(const QString& key);
// The product's artwork: a glass of beer with hops and grain.
QPixmap productArtwork(int size);
// A band of barley ears for the splash.
QPixmap barleyBand(int width, int height);
// The window icon.
QIcon programIcon();

} // namespace qv::art
