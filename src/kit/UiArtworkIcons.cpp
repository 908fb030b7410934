// The pictures of kit/UiArtwork.h and the windows' icons, loaded from the PNG
// files among the program's resources.
#include "kit/UiArtwork.h"
#include "kit/UiRecipeIcons.h"
#include "kit/UiRecipeListIcons.h"

#include <QHash>
#include <QImage>
#include <algorithm>

// The resources of a static library are registered by hand, outside any namespace.
static void registerArtwork() { Q_INIT_RESOURCE(artwork); }

namespace qv::art {

namespace {

void ensureRegistered()
{
    static const bool registered = [] {
        registerArtwork();
        return true;
    }();
    Q_UNUSED(registered);
}

// A picture the program asks for and does not ship is a fault of the build,
// caught by the first test that shows it.
void missingPicture(const QString& what)
{
#ifdef NDEBUG
    qWarning("Picture missing from the program's resources: %s (none shown)", qPrintable(what));
#else
    qFatal("Picture missing from the program's resources: %s", qPrintable(what));
#endif
}

QImage keptImage(const QString& path, QSize size)
{
    ensureRegistered();
    QImage image(path);
    if (image.size() != size) {
        missingPicture(path);
        return QImage();
    }
    return image;
}

const IconSet& setOf(const char* group)
{
    static const QList<IconSet> sets = iconSets();
    for (const IconSet& s : sets)
        if (qstrcmp(s.group, group) == 0) return s;
    Q_UNREACHABLE();
}

bool has(const char* group, const QString& key) { return setOf(group).keys.contains(key); }

// The icon of a key of the set, one for the whole run.
QIcon iconOf(const char* group, const QString& key)
{
    static QHash<QString, QIcon> cache;
    const QString id = QLatin1String(group) + QLatin1Char('/') + key;
    if (const auto it = cache.constFind(id); it != cache.constEnd()) return *it;
    const IconSet& set = setOf(group);
    if (!set.keys.contains(key)) {
        missingPicture(id);
        return QIcon();
    }
    QIcon icon;
    for (int size : set.sizes) {
        for (bool disabled : {false, true}) {
            if (disabled && !set.withDisabledLook) continue;
            const QImage kept = keptImage(iconResourcePath(QLatin1String(group), key, size, disabled), QSize(size, size));
            if (!kept.isNull()) icon.addPixmap(QPixmap::fromImage(kept), disabled ? QIcon::Disabled : QIcon::Normal);
        }
    }
    return *cache.insert(id, icon);
}

// The largest kept picture of a drawing, which other sizes are scaled from.
QImage largestKept(Picture which)
{
    QString path;
    QSize size;
    for (const PictureSize& kept : keptPictures()) {
        if (kept.picture == which && kept.size.width() > size.width()) {
            path = pictureResourcePath(which, kept.size);
            size = kept.size;
        }
    }
    if (which == Picture::Artwork) {
        // The window icon is the same drawing, kept larger.
        const IconSet& program = setOf("program");
        const int largest = *std::max_element(program.sizes.begin(), program.sizes.end());
        if (largest > size.width()) {
            path = iconResourcePath(QLatin1String(program.group), program.keys.first(), largest);
            size = QSize(largest, largest);
        }
    }
    return keptImage(path, size);
}

} // namespace

QIcon nodeIcon(const QString& key) { return iconOf("node", has("node", key) ? key : QStringLiteral("Leaf")); }

QIcon toolIcon(const QString& key) { return iconOf("tool", key); }

QIcon formulatorIcon(const QString& key) { return iconOf("formulator", key); }

QIcon programIcon() { return iconOf("program", setOf("program").keys.first()); }

QPixmap picture(Picture which, QSize size)
{
    for (const PictureSize& kept : keptPictures())
        if (kept.picture == which && kept.size == size)
            return QPixmap::fromImage(keptImage(pictureResourcePath(which, size), size));
    // A screen of another density.
    const QImage largest = largestKept(which);
    if (largest.isNull() || size.isEmpty()) return QPixmap();
    return QPixmap::fromImage(largest.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace qv::art

namespace qv {

QIcon recipeIcon(const QString& key) { return art::iconOf("recipe", key); }

QStringList recipeIconKeys() { return art::setOf("recipe").keys; }

QIcon recipeListIcon(const QString& key)
{
    // Print, Preview, Delete and Help look as they do in the recipe window.
    return art::has("recipelist", key) ? art::iconOf("recipelist", key) : recipeIcon(key);
}

} // namespace qv
