// The program's pictures are PNG files among its resources, one for every
// entry of the catalogue, and nothing else; the icons show them; and each file
// is what the maintainer's tool draws, so that changing a drawing without
// writing its files again fails here. Pictures are compared within the step
// that processors round differently (unlike() below), and the pictures with
// letters only on a machine with the version of the font they were drawn in.
#include "artwork/Drawings.h"
#include "artwork/IconKit.h"
#include "kit/UiArtwork.h"
#include "kit/UiRecipeIcons.h"
#include "kit/UiRecipeListIcons.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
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

// Where a picture differs from its kept file by more than processors round
// apart; empty when it does not. Qt blends in premultiplied alpha and converts
// to and from straight colours with its processor's own instructions, whose
// halfway cases go either way: a pixel's alpha may lie a step off, and each
// colour premultiplied by its alpha a step of the painter plus up to one of
// turning the result back into straight colours. So colours are compared as a
// screen blends them, premultiplied: the straight colour of a nearly
// transparent pixel moves by many steps in that rounding and shows as little.
// A moved shape or a changed colour moves whole pixels by far more than this.
QString unlike(const QImage& picture, const QImage& keptPicture)
{
    if (picture.size() != keptPicture.size())
        return QStringLiteral("%1x%2, kept %3x%4")
            .arg(picture.width())
            .arg(picture.height())
            .arg(keptPicture.width())
            .arg(keptPicture.height());
    const QImage a = argb(picture);
    const QImage b = argb(keptPicture);
    constexpr int kAlphaSteps = 1;
    constexpr int kColourSteps = 2;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Premultiplied colours, times 255, against steps times 255.
            const auto apart = [&](int (*channel)(QRgb)) { return std::abs(channel(p) * qAlpha(p) - channel(q) * qAlpha(q)); };
            const bool close = std::abs(qAlpha(p) - qAlpha(q)) <= kAlphaSteps && apart(qRed) <= kColourSteps * 255 &&
                               apart(qGreen) <= kColourSteps * 255 && apart(qBlue) <= kColourSteps * 255;
            if (!close)
                return QStringLiteral("pixel (%1, %2) is #%3, kept #%4")
                    .arg(x)
                    .arg(y)
                    .arg(p, 8, 16, QLatin1Char('0'))
                    .arg(q, 8, 16, QLatin1Char('0'));
        }
    return QString();
}

// A picture as a processor that rounds the other way gives it: every pixel
// neither opaque nor transparent a step off in each channel, up and down by turns.
QImage roundedTheOtherWay(const QImage& picture)
{
    QImage image = argb(picture);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0 || qAlpha(p) == 255) continue;
            const int step = (x + y) % 2 ? 1 : -1;
            const auto off = [step](int c) { return std::clamp(c + step, 0, 255); };
            image.setPixel(x, y, qRgba(off(qRed(p)), off(qGreen(p)), off(qBlue(p)), off(qAlpha(p))));
        }
    return image;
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

QString kitFolder() { return qEnvironmentVariable("QV_TEST_SOURCE_DIR") + QStringLiteral("/../src/kit"); }

// Why the pictures with letters cannot be compared on this machine; empty
// when they can: the face their letters were drawn in (as the tool recorded
// it) against the face this machine draws them in.
QString whyLettersAreNotCompared(const QString& recorded, const QString& here)
{
    const QString family = iconkit::letterFont(16).family();
    if (here.isEmpty())
        return QStringLiteral("this machine lacks the font %1 the letters were drawn in (%2)").arg(family, recorded);
    if (here != recorded)
        return QStringLiteral("the letters were drawn in %1, this machine has %2; another version draws them a step "
                              "apart here and there")
            .arg(recorded, here);
    return QString();
}

// A picture against its kept file as this machine draws it, and as a machine
// that rounds the other way would. Where this machine draws the picture
// exactly as kept, that other machine is modelled by rounding the picture the
// other way; where it draws it a step off already, it is such a machine, and
// the picture is compared as drawn (a step more on top would stand for no
// processor at all).
enum class Rounding { AsKept, TheOtherWay };

QString unlikeKept(const QImage& picture, const QImage& file, Rounding rounding)
{
    const QImage drawn = argb(picture);
    const bool exact = drawn == argb(file);
    return unlike(rounding == Rounding::TheOtherWay && exact ? roundedTheOtherWay(drawn) : drawn, file);
}

class KeptPicturesTest : public ::testing::TestWithParam<Rounding> {
protected:
    // Each picture of the catalogue with (or without) letters against what its
    // drawing draws, also on a desktop whose default font is another: letters
    // are drawn in the font the tool names, so the files are the same wherever
    // the tool runs.
    void expectDrawnAsKept(bool withLetters)
    {
        const QFont desktops = QGuiApplication::font();
        struct Restore {
            QFont font;
            ~Restore() { QGuiApplication::setFont(font); }
        } restore{desktops};
        int compared = 0;
        for (const QFont& font : {desktops, QFont(QStringLiteral("Liberation Serif"), 15)}) {
            SCOPED_TRACE(qPrintable(font.family()));
            QGuiApplication::setFont(font);
            for (const Entry& e : catalogue()) {
                SCOPED_TRACE(qPrintable(e.path));
                iconkit::LetterWatch watch;
                const QPixmap drawn = e.drawn();
                if (watch.sawLetters() != withLetters) continue;
                ++compared;
                ASSERT_EQ(drawn.size(), e.size) << "no drawing in tools/artwork";
                EXPECT_EQ(unlikeKept(drawn.toImage(), QImage(e.path), GetParam()), QString())
                    << "the drawing changed: run qv_artwork (README, \"Source layout\") and commit what it writes";
            }
        }
        EXPECT_GT(compared, 0);
    }
};

TEST_P(KeptPicturesTest, EveryPictureIsAmongTheResourcesAndShownAsKept)
{
    for (const Entry& e : catalogue()) {
        SCOPED_TRACE(qPrintable(e.path));
        const QImage file(e.path);
        ASSERT_EQ(file.size(), e.size);
        EXPECT_TRUE(hasInk(file));
        EXPECT_EQ(unlikeKept(e.shown(), file, GetParam()), QString());
    }
}

TEST_P(KeptPicturesTest, EveryKeptPictureWithoutLettersIsWhatTheToolDraws) { expectDrawnAsKept(false); }

TEST_P(KeptPicturesTest, EveryKeptPictureWithLettersIsWhatTheToolDraws)
{
    const QString recorded = iconkit::recordedLetterFace(kitFolder());
    ASSERT_FALSE(recorded.isEmpty()) << "no face recorded in " << qPrintable(iconkit::letterFaceRecordPath(kitFolder()))
                                     << ": run qv_artwork (README, \"Source layout\") and commit what it writes";
    const QString why = whyLettersAreNotCompared(recorded, iconkit::letterFace());
    if (!why.isEmpty()) GTEST_SKIP() << "pictures with letters not compared: " << why.toStdString();
    expectDrawnAsKept(true);
}

INSTANTIATE_TEST_SUITE_P(Files, KeptPicturesTest, ::testing::Values(Rounding::AsKept, Rounding::TheOtherWay),
                         [](const ::testing::TestParamInfo<Rounding>& info) {
                             return info.param == Rounding::AsKept ? "AsKept" : "RoundedTheOtherWay";
                         });

// What the comparison lets pass and what it catches, on kept pictures with
// edges, letters, a disabled look and a gradient.
TEST(ArtworkTest, TheComparisonPassesRoundingAndCatchesAChangedDrawing)
{
    const auto fewStepsOff = [](QImage& image) {
        for (const QPoint at : {QPoint(3, 3), QPoint(8, 11), QPoint(12, 5)}) {
            const QRgb p = image.pixel(at);
            image.setPixel(at, qRgba(qRed(p) ^ 1, qGreen(p), qBlue(p), qAlpha(p)));
        }
    };
    const auto otherRounding = [](QImage& image) { image = roundedTheOtherWay(image); };
    // The colour of the most opaque pixel, taken for one of the drawing's, made another wherever it is.
    const auto colourChanged = [](QImage& image) {
        QRgb strongest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > qAlpha(strongest)) strongest = image.pixel(x, y);
        const QRgb colour = strongest & RGB_MASK;
        const QRgb other = qRgb(qRed(colour), qGreen(colour), qBlue(colour) < 128 ? qBlue(colour) + 24 : qBlue(colour) - 24);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & RGB_MASK) == colour) image.setPixel(x, y, other | (image.pixel(x, y) & ~RGB_MASK));
    };
    const auto movedAPixel = [](QImage& image) {
        QImage moved(image.size(), QImage::Format_ARGB32);
        moved.fill(Qt::transparent);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 1; x < image.width(); ++x) moved.setPixel(x, y, image.pixel(x - 1, y));
        image = moved;
    };
    const struct {
        const char* change;
        std::function<void(QImage&)> apply;
        bool same;
    } cases[] = {
        {"none", [](QImage&) {}, true},
        {"one channel a step off in a few pixels", fewStepsOff, true},
        {"every semi-transparent pixel a step off", otherRounding, true},
        {"a colour changed", colourChanged, false},
        {"the drawing moved by a pixel", movedAPixel, false},
    };
    art::programIcon();
    for (const char* path : {":/artwork/tool-Help-24.png", ":/artwork/formulator-Calculate2-16-disabled.png",
                             ":/artwork/picture-band-440x28.png", ":/artwork/program-Quintavelo-16.png"}) {
        const QImage file = argb(QImage(QString::fromLatin1(path)));
        ASSERT_FALSE(file.isNull()) << path;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(path) + ": " + c.change);
            QImage changed = file;
            c.apply(changed);
            EXPECT_EQ(unlike(changed, file).isEmpty(), c.same) << unlike(changed, file).toStdString();
        }
    }
    // A halfway case: 128 at alpha 26 premultiplies to 13, which comes back as 127 or 128.
    QImage halfway(1, 1, QImage::Format_ARGB32);
    halfway.setPixel(0, 0, 0x1a9d9380);
    QImage roundedDown = halfway;
    roundedDown.setPixel(0, 0, 0x1a9d937f);
    EXPECT_EQ(unlike(roundedDown, halfway), QString());
    // Another picture is not the same.
    EXPECT_NE(unlike(QImage(QStringLiteral(":/artwork/tool-Help-24.png")), QImage(QStringLiteral(":/artwork/tool-Print-24.png"))),
              QString());
}

TEST(ArtworkTest, LettersAreComparedOnlyInTheFaceTheyWereDrawnIn)
{
    const QString family = iconkit::letterFont(16).family();
    const QString recorded = family + QStringLiteral(" Bold, Version 2.37");
    const QString newer = family + QStringLiteral(" Bold, Version 2.38");
    EXPECT_EQ(whyLettersAreNotCompared(recorded, recorded), QString());
    EXPECT_TRUE(whyLettersAreNotCompared(recorded, QString()).contains(QStringLiteral("lacks the font ") + family));
    const QString why = whyLettersAreNotCompared(recorded, newer);
    EXPECT_TRUE(why.contains(recorded) && why.contains(newer)) << why.toStdString();
    // This machine's face is the one the tool names, not a stand-in fontconfig offers for it.
    const QString here = iconkit::letterFace();
    if (!here.isEmpty()) {
        EXPECT_TRUE(here.startsWith(family + QLatin1Char(' '))) << here.toStdString();
    }
}

// On a machine without the named font the pictures with letters are passed
// over, saying why, and nothing fails: this executable again with a font
// configuration that holds no fonts at all.
TEST(ArtworkTest, WithoutTheNamedFontThePicturesWithLettersAreSkippedAndSaySo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile config(dir.filePath(QStringLiteral("fonts.conf")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><cachedir>" +
                 dir.filePath(QStringLiteral("cache")).toUtf8() + "</cachedir></fontconfig>\n");
    config.close();
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), config.fileName());
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=Files/KeptPicturesTest.EveryKeptPictureWithLettersIsWhatTheToolDraws/AsKept")});
    ASSERT_TRUE(run.waitForFinished(50000));
    const QByteArray out = run.readAll();
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  SKIPPED ] 1 test")) << out.toStdString();
    EXPECT_TRUE(out.contains("pictures with letters not compared: this machine lacks the font " +
                             iconkit::letterFont(16).family().toUtf8()))
        << out.toStdString();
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

TEST(ArtworkTest, TheResourcesAndTheirFolderHoldTheCatalogueAndNothingElse)
{
    QSet<QString> listed;
    for (const Entry& e : catalogue()) listed.insert(e.path.section(QLatin1Char('/'), -1));
    const QStringList resources = QDir(QStringLiteral(":/artwork")).entryList(QDir::Files);
    EXPECT_EQ(QSet<QString>(resources.begin(), resources.end()), listed);
    // A file left behind in the folder when a picture left the catalogue.
    const QStringList files = QDir(kitFolder() + QStringLiteral("/artwork")).entryList(QDir::Files);
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()), listed);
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
