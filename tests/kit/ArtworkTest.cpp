// The icons the program shows come from the PNG files kept among its
// resources: every key of every set must have its picture there, at each size,
// and the icons must show those pictures.
#include "kit/UiArtwork.h"
#include "kit/UiKeptIcons.h"

#include <QImage>
#include <gtest/gtest.h>

namespace qv {
namespace {

QImage pixelsOf(const QIcon& icon, int size, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(QSize(size, size), mode).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage premultiplied(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// A picture with something drawn in it: a missing or blank file would show nothing.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return true;
    return false;
}

QIcon iconOf(const QString& group, const QString& key)
{
    if (group == QLatin1String("node")) return art::nodeIcon(key);
    if (group == QLatin1String("tool")) return art::toolIcon(key);
    return art::programIcon();
}

TEST(ArtworkTest, EveryIconKeyHasItsPicturesAmongTheResources)
{
    for (const art::IconSet& set : art::iconSets()) {
        const QString group = QLatin1String(set.group);
        for (const QString& key : set.keys) {
            for (int size : set.sizes) {
                const QString path = art::iconResourcePath(group, key, size);
                SCOPED_TRACE(qPrintable(path));
                const QImage kept = art::builtPicture(path, QSize(size, size));
                ASSERT_FALSE(kept.isNull());
                EXPECT_TRUE(hasInk(kept));
                EXPECT_EQ(pixelsOf(iconOf(group, key), size), premultiplied(kept));
            }
        }
    }
}

TEST(ArtworkTest, WindowToolBarIconsHaveTheirPicturesEnabledAndDisabled)
{
    for (const KeptIconSet& set : keptIconSets()) {
        for (const QString& key : set.keys) {
            const QIcon icon = QLatin1String(set.group) == QLatin1String("recipe") ? recipeIcon(key) : recipeListIcon(key);
            for (int size : iconkit::iconSizes()) {
                for (bool disabled : {false, true}) {
                    const QString path = art::keptIconResourcePath(QLatin1String(set.group), key, size, disabled);
                    SCOPED_TRACE(qPrintable(path));
                    const QImage kept = art::builtPicture(path, QSize(size, size));
                    ASSERT_FALSE(kept.isNull());
                    EXPECT_TRUE(hasInk(kept));
                    EXPECT_EQ(pixelsOf(icon, size, disabled ? QIcon::Disabled : QIcon::Normal), premultiplied(kept));
                }
            }
        }
    }
    // The list's Print, Preview, Delete and Help are the recipe window's; a key neither has is an empty icon.
    EXPECT_EQ(pixelsOf(recipeListIcon(QStringLiteral("Print")), 24), pixelsOf(recipeIcon(QStringLiteral("Print")), 24));
    EXPECT_TRUE(recipeIcon(QStringLiteral("NoSuchButton")).isNull());
    EXPECT_TRUE(recipeListIcon(QStringLiteral("NoSuchButton")).isNull());
}

TEST(ArtworkTest, KeysWithoutAPictureAreDrawnWhenAskedFor)
{
    // A tree node with an image key of its own shows a leaf; an unknown button key an empty picture.
    EXPECT_EQ(pixelsOf(art::nodeIcon(QStringLiteral("Folder")), 24), pixelsOf(art::nodeIcon(QStringLiteral("Leaf")), 24));
    const QImage unknown = pixelsOf(art::toolIcon(QStringLiteral("NoSuchButton")), 32);
    ASSERT_EQ(unknown.size(), QSize(32, 32));
    EXPECT_EQ(unknown.pixel(16, 16), 0u);
}

TEST(ArtworkTest, SplashPicturesAreKeptAtTheUsualSizesAndDrawnAtOthers)
{
    for (const art::SplashPictureSize& p : art::builtSplashPictures()) {
        const QString path = art::splashPictureResourcePath(p.picture, p.size);
        SCOPED_TRACE(qPrintable(path));
        const QImage kept = art::builtPicture(path, p.size);
        ASSERT_FALSE(kept.isNull());
        EXPECT_EQ(premultiplied(art::splashPicture(p.picture, p.size).toImage()), premultiplied(kept));
    }
    // A screen of another density asks for sizes none is kept of.
    for (const art::SplashPictureSize& p : {art::SplashPictureSize{art::SplashPicture::Artwork, QSize(200, 200)},
                                            art::SplashPictureSize{art::SplashPicture::Band, QSize(550, 35)}}) {
        const QImage shown = premultiplied(art::splashPicture(p.picture, p.size).toImage());
        EXPECT_EQ(shown.size(), p.size);
        EXPECT_EQ(shown, premultiplied(art::drawnSplashPicture(p.picture, p.size).toImage()));
    }
}

} // namespace
} // namespace qv
