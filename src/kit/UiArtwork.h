#pragma once
// The program's pictures, drawn in code: tree-node images, tool-bar buttons,
// the window icon, the splash and About artwork (these two at the size the
// screen asks for).
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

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

// The icons above come in these keys and sizes, each kept as a PNG file among
// the program's resources (src/kit/artwork, drawn by tools/artwork); a key
// not listed is drawn when it is first asked for.
struct IconSet {
    const char* group;
    QStringList keys;
    QList<int> sizes;
};
QList<IconSet> iconSets();
// The picture as drawn, by group ("node", "tool" or "program"), key and size.
QPixmap drawnIconPicture(const QString& group, const QString& key, int size);
// Where that picture lies among the program's resources.
QString iconResourcePath(const QString& group, const QString& key, int size);
// Where a picture of the windows' own tool-bar icons (kit/UiKeptIcons.h) lies,
// with their disabled look.
QString keptIconResourcePath(const QString& group, const QString& key, int size, bool disabled);
// The picture kept at such a path; a null image when none of that size is there.
QImage builtPicture(const QString& path, QSize size);

// The splash's pictures (the product artwork and the band of barley ears), at
// the sizes the splash asks for on a screen of the usual 96 dots per inch,
// are kept as files too; another size is drawn when it is asked for.
enum class SplashPicture { Artwork, Band };
struct SplashPictureSize {
    SplashPicture picture;
    QSize size;
};
QList<SplashPictureSize> builtSplashPictures();
QPixmap drawnSplashPicture(SplashPicture picture, QSize size);
QString splashPictureResourcePath(SplashPicture picture, QSize size);
// The picture at that size, the kept one where there is one of that size.
QPixmap splashPicture(SplashPicture picture, QSize size);

} // namespace qv::art
