#pragma once
// The program's pictures: tree-node images, tool-bar buttons, the window icon,
// the splash and About artwork. Each is a PNG file among the program's
// resources (src/kit/artwork, listed in artwork.qrc), which the program only
// loads; tools/artwork holds their drawings and writes the files and the list
// from the catalogue below (README, "Source layout").
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace qv::art {

// Images of the topic trees by key: "ClosedBook", "OpenBook", "Leaf", "Photo";
// any other key (the data names it) shows as a leaf.
QIcon nodeIcon(const QString& key);
// The main window's tool-bar pictures: "Print", "Recipes", "Inventory", "Styles", "Shopping", "Help".
QIcon toolIcon(const QString& key);
// The malt formulator's own buttons: "Add", "Calculate1", "Calculate2", "Close".
QIcon formulatorIcon(const QString& key);
// The window icon: the product's artwork, a glass of beer with hops and grain.
QIcon programIcon();

// The larger pictures: the product artwork (About, splash) and the band of
// barley ears under the splash. They are kept at the sizes their windows ask
// for on a screen of the usual 96 dots per inch; another size is scaled from
// the largest kept picture of the same drawing.
enum class Picture { Artwork, Band };
QPixmap picture(Picture which, QSize size);

// The catalogue: every picture the program shows, by set ("node", "tool",
// "program", "recipe", "recipelist", "formulator"), key and size. An icon
// the program asks for that is not here, or whose file is missing, stops a
// debug build with its name (a release build logs it and shows no picture).
struct IconSet {
    const char* group;
    QStringList keys;
    QList<int> sizes;
    bool withDisabledLook; // each size also kept faded, for a disabled button
};
QList<IconSet> iconSets();
QString iconResourcePath(const QString& group, const QString& key, int size, bool disabled = false);

struct PictureSize {
    Picture picture;
    QSize size;
};
QList<PictureSize> keptPictures();
QString pictureResourcePath(Picture which, QSize size);

} // namespace qv::art
