// The icons the program shows come from pixels the build drew; they must be
// the very pictures the drawing code makes, or the build ran a stale drawing.
#include "kit/UiArtwork.h"

#include <QImage>
#include <gtest/gtest.h>

namespace qv {
namespace {

QImage pixelsOf(const QIcon& icon, int size)
{
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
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
