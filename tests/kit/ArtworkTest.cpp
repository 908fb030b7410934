// The icons the program shows come from pixels the build drew; they must be
// the very pictures the drawing code makes, or the build ran a stale drawing.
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

QIcon iconOf(const QString& group, const QString& key)
{
    if (group == QLatin1String("node")) return art::nodeIcon(key);
    if (group == QLatin1String("tool")) return art::toolIcon(key);
    return art::programIcon();
}

TEST(ArtworkTest, EveryBuiltInIconIsThePictureTheDrawingMakes)
{
    for (const art::IconSet& set : art::iconSets()) {
        const QString group = QLatin1String(set.group);
        for (const QString& key : set.keys) {
            for (int size : set.sizes) {
                SCOPED_TRACE(qPrintable(art::iconResourcePath(group, key, size)));
                const QImage drawn =
                    art::drawnIconPicture(group, key, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
                EXPECT_EQ(pixelsOf(iconOf(group, key), size), drawn);
            }
        }
    }
}

TEST(ArtworkTest, WindowToolBarIconsAreThePicturesTheDrawingMakesEnabledAndDisabled)
{
    for (const KeptIconSet& set : keptIconSets()) {
        for (const QString& key : set.keys) {
            const QIcon icon = QLatin1String(set.group) == QLatin1String("recipe") ? recipeIcon(key) : recipeListIcon(key);
            for (int size : iconkit::iconSizes()) {
                for (bool disabled : {false, true}) {
                    SCOPED_TRACE(qPrintable(art::keptIconResourcePath(QLatin1String(set.group), key, size, disabled)));
                    // The build's pixels are there: a stale or missing build would be drawn again here unseen.
                    EXPECT_FALSE(art::builtPicture(art::keptIconResourcePath(QLatin1String(set.group), key, size, disabled),
                                                   QSize(size, size))
                                     .isNull());
                    const QImage drawn = set.drawn(key, size, disabled).toImage().convertToFormat(
                        QImage::Format_ARGB32_Premultiplied);
                    EXPECT_EQ(pixelsOf(icon, size, disabled ? QIcon::Disabled : QIcon::Normal), drawn);
                }
            }
        }
    }
    // The list's Print, Preview, Delete and Help are the recipe window's; a key neither draws is an empty icon.
    EXPECT_EQ(pixelsOf(recipeListIcon(QStringLiteral("Print")), 24), pixelsOf(recipeIcon(QStringLiteral("Print")), 24));
    EXPECT_TRUE(recipeIcon(QStringLiteral("NoSuchButton")).isNull());
    EXPECT_TRUE(recipeListIcon(QStringLiteral("NoSuchButton")).isNull());
}

TEST(ArtworkTest, KeysTheBuildDidNotDrawAreDrawnWhenAskedFor)
{
    // A tree node with an image key of its own shows a leaf; an unknown button key an empty picture.
    EXPECT_EQ(pixelsOf(art::nodeIcon(QStringLiteral("Folder")), 24), pixelsOf(art::nodeIcon(QStringLiteral("Leaf")), 24));
    const QImage unknown = pixelsOf(art::toolIcon(QStringLiteral("NoSuchButton")), 32);
    ASSERT_EQ(unknown.size(), QSize(32, 32));
    EXPECT_EQ(unknown.pixel(16, 16), 0u);
}

TEST(ArtworkTest, SplashPicturesAreThePicturesTheDrawingMakesAtAnySize)
{
    QList<art::SplashPictureSize> sizes = art::builtSplashPictures();
    // A screen of another density asks for sizes the build did not draw.
    sizes.append({art::SplashPicture::Artwork, QSize(200, 200)});
    sizes.append({art::SplashPicture::Band, QSize(550, 35)});
    for (const art::SplashPictureSize& p : sizes) {
        SCOPED_TRACE(qPrintable(art::splashPictureResourcePath(p.picture, p.size)));
        const QImage shown = art::splashPicture(p.picture, p.size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage drawn =
            art::drawnSplashPicture(p.picture, p.size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown.size(), p.size);
        EXPECT_EQ(shown, drawn);
    }
}

} // namespace
} // namespace qv
