/*
 * Lists the pictures and builds their resource paths, opening no image itself. The icon loader
 * finds a set by its group, checks the key against it, then asks for a path per size, plus a faded
 * one where the set's flag is true. Each combination listed needs its PNG, or the loader reports
 * it missing.
 */
#include "kit/UiArtwork.h"

namespace qv::art {

// The loader leans on some entries: an unknown node key falls back to "Leaf", and the window icon
// is the first "program" key, whose 256 size is also what artwork of unlisted sizes is scaled
// from.
QList<IconSet> iconSets()
{
    const QList<int> buttonSizes = {16, 24, 32, 48};
    return {
        {"node", {QStringLiteral("ClosedBook"), QStringLiteral("OpenBook"), QStringLiteral("Leaf"), QStringLiteral("Photo")},
         {16, 20, 24, 32}, false},
        {"tool",
         {QStringLiteral("Print"), QStringLiteral("Recipes"), QStringLiteral("Inventory"), QStringLiteral("Styles"),
          QStringLiteral("Shopping"), QStringLiteral("Help")},
         buttonSizes, false},
        // 256 for the desktop's icon theme, which the install takes from here.
        {"program", {QStringLiteral("Quintavelo")}, {16, 32, 48, 64, 128, 256}, false},
        {"recipe",
         {QStringLiteral("BatchLog"), QStringLiteral("Comments"), QStringLiteral("Delete"), QStringLiteral("Ferment"),
          QStringLiteral("Filter"), QStringLiteral("Help"), QStringLiteral("Hops"), QStringLiteral("MaltForm"),
          QStringLiteral("Mash"), QStringLiteral("Preview"), QStringLiteral("Print"), QStringLiteral("RecReader"),
          QStringLiteral("Rescale"), QStringLiteral("Save"), QStringLiteral("Save-Changed"), QStringLiteral("Search"),
          QStringLiteral("ShopLst"), QStringLiteral("Starter"), QStringLiteral("Water"), QStringLiteral("WaterMgmt")},
         buttonSizes, true},
        {"recipelist",
         {QStringLiteral("Export"), QStringLiteral("Find"), QStringLiteral("New"), QStringLiteral("Open"),
          QStringLiteral("Sortasc"), QStringLiteral("Sortdes"), QStringLiteral("genHTML")},
         buttonSizes, true},
        {"formulator",
         {QStringLiteral("Add"), QStringLiteral("Calculate1"), QStringLiteral("Calculate2"), QStringLiteral("Close")},
         buttonSizes, true},
    };
}

// For example "recipe", "Hops", 24 and true give ":/artwork/recipe-Hops-24-disabled.png".
QString iconResourcePath(const QString& group, const QString& key, int size, bool disabled)
{
    return QStringLiteral(":/artwork/%1-%2-%3%4.png").arg(group, key).arg(size).arg(disabled ? "-disabled" : "");
}

// At 96 dots per inch a pixel is 15 twips, so 1000 gives 67 (rounded), 2400 gives 160, and 6600 by
// 420 gives 440 by 28.
QList<PictureSize> keptPictures()
{
    // About: 1000 twips square; splash: 2400 twips square and 6600 by 420 twips.
    return {{Picture::Artwork, QSize(67, 67)}, {Picture::Artwork, QSize(160, 160)}, {Picture::Band, QSize(440, 28)}};
}

// The band at 440 by 28 becomes ":/artwork/picture-band-440x28.png".
QString pictureResourcePath(Picture which, QSize size)
{
    return QStringLiteral(":/artwork/picture-%1-%2x%3.png")
        .arg(which == Picture::Artwork ? QLatin1String("artwork") : QLatin1String("band"))
        .arg(size.width())
        .arg(size.height());
}

} // namespace qv::art
