// The program's pictures are PNG files among its resources, one for every
// entry of the catalogue, and nothing else; the icons show them; and each file
// is what the maintainer's tool draws, so that changing a drawing without
// writing its files again fails here.
#include "artwork/Drawings.h"
#include "kit/UiArtwork.h"
#include "kit/UiRecipeIcons.h"
#include "kit/UiRecipeListIcons.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace qv {
namespace {

QImage pixelsOf(const QIcon& icon, int size, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(QSize(size, size), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// A picture with something drawn in it: a blank file would show nothing.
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
    if (group == QLatin1String("program")) return art::programIcon();
    if (group == QLatin1String("recipe")) return recipeIcon(key);
    if (group == QLatin1String("recipelist")) return recipeListIcon(key);
    if (group == QLatin1String("formulator")) return art::formulatorIcon(key);
    ADD_FAILURE() << "a set the test does not know: " << qPrintable(group);
    return QIcon();
}

// Every picture of the catalogue: its resource path, its size and how it is drawn.
struct Entry {
    QString path;
    QSize size;
    std::function<QPixmap()> drawn;
    std::function<QImage()> shown;
};

QList<Entry> catalogue()
{
    art::programIcon(); // registers the resources, which the program does on first use
    QList<Entry> entries;
    for (const art::IconSet& set : art::iconSets()) {
        const QString group = QLatin1String(set.group);
        for (const QString& key : set.keys)
            for (int size : set.sizes)
                for (bool disabled : {false, true}) {
                    if (disabled && !set.withDisabledLook) continue;
                    entries.append({art::iconResourcePath(group, key, size, disabled), QSize(size, size),
                                    [=] { return artwork::drawnIcon(group, key, size, disabled); },
                                    [=] { return pixelsOf(iconOf(group, key), size, disabled ? QIcon::Disabled : QIcon::Normal); }});
                }
    }
    for (const art::PictureSize& p : art::keptPictures())
        entries.append({art::pictureResourcePath(p.picture, p.size), p.size, [=] { return artwork::drawnPicture(p.picture, p.size); },
                        [=] { return argb(art::picture(p.picture, p.size).toImage()); }});
    return entries;
}

TEST(ArtworkTest, EveryPictureIsAmongTheResourcesAndShownAsKept)
{
    for (const Entry& e : catalogue()) {
        SCOPED_TRACE(qPrintable(e.path));
        const QImage kept(e.path);
        ASSERT_EQ(kept.size(), e.size);
        EXPECT_TRUE(hasInk(kept));
        EXPECT_TRUE(e.shown() == argb(kept));
    }
}

TEST(ArtworkTest, TheResourcesAndTheirFolderHoldTheCatalogueAndNothingElse)
{
    QSet<QString> listed;
    for (const Entry& e : catalogue()) listed.insert(e.path.section(QLatin1Char('/'), -1));
    const QStringList resources = QDir(QStringLiteral(":/artwork")).entryList(QDir::Files);
    EXPECT_EQ(QSet<QString>(resources.begin(), resources.end()), listed);
    // A file left behind in the folder when a picture left the catalogue.
    const QStringList files =
        QDir(qEnvironmentVariable("QV_TEST_SOURCE_DIR") + QStringLiteral("/../src/kit/artwork")).entryList(QDir::Files);
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()), listed);
}

// Also on a desktop whose default font is another: letters are drawn in the
// font the tool names, so the files are the same wherever the tool runs.
TEST(ArtworkTest, EveryKeptPictureIsWhatTheToolDraws)
{
    const QFont desktops = QGuiApplication::font();
    struct Restore {
        QFont font;
        ~Restore() { QGuiApplication::setFont(font); }
    } restore{desktops};
    for (const QFont& font : {desktops, QFont(QStringLiteral("Liberation Serif"), 15)}) {
        SCOPED_TRACE(qPrintable(font.family()));
        QGuiApplication::setFont(font);
        for (const Entry& e : catalogue()) {
            SCOPED_TRACE(qPrintable(e.path));
            const QPixmap drawn = e.drawn();
            ASSERT_EQ(drawn.size(), e.size) << "no drawing in tools/artwork";
            EXPECT_TRUE(argb(drawn.toImage()) == argb(QImage(e.path)))
                << "the drawing changed: run qv_artwork (README, \"Source layout\") and commit what it writes";
        }
    }
}

TEST(ArtworkTest, KeysThatShareAPicture)
{
    // A tree node with an image key of its own shows a leaf.
    EXPECT_TRUE(pixelsOf(art::nodeIcon(QStringLiteral("Folder")), 24) == pixelsOf(art::nodeIcon(QStringLiteral("Leaf")), 24));
    // The list's Print, Preview, Delete and Help are the recipe window's.
    for (const char* key : {"Print", "Preview", "Delete", "Help"}) {
        SCOPED_TRACE(key);
        const QString k = QString::fromLatin1(key);
        EXPECT_FALSE(pixelsOf(recipeListIcon(k), 24).isNull());
        EXPECT_TRUE(pixelsOf(recipeListIcon(k), 24) == pixelsOf(recipeIcon(k), 24));
    }
}

TEST(ArtworkTest, OtherSizesAreScaledFromTheKeptPictures)
{
    // What a screen of another density asks for.
    const struct {
        art::Picture picture;
        QSize size;
    } cases[] = {{art::Picture::Artwork, QSize(200, 200)},
                 {art::Picture::Artwork, QSize(40, 40)},
                 {art::Picture::Artwork, QSize(320, 320)},
                 {art::Picture::Band, QSize(550, 35)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        const QImage shown = art::picture(c.picture, c.size).toImage();
        EXPECT_EQ(shown.size(), c.size);
        EXPECT_TRUE(hasInk(shown));
    }
}

} // namespace
} // namespace qv
