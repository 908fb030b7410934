// The icons of kit/UiArtwork, from the PNG files kept among the program's
// resources; a key or size none is kept of is drawn here.
#include "kit/UiArtwork.h"

#include <QHash>
#include <QImage>

// The resources of a static library are registered by hand, outside any namespace.
static void registerArtwork() { Q_INIT_RESOURCE(artwork); }

namespace qv::art {

namespace {

const IconSet& setOf(const char* group)
{
    static const QList<IconSet> sets = iconSets();
    for (const IconSet& s : sets)
        if (qstrcmp(s.group, group) == 0) return s;
    Q_UNREACHABLE();
}

void ensureRegistered()
{
    static const bool registered = [] {
        registerArtwork();
        return true;
    }();
    Q_UNUSED(registered);
}

QIcon iconOf(const char* group, const QString& key)
{
    static QHash<QString, QIcon> cache;
    const QString id = QLatin1String(group) + QLatin1Char('/') + key;
    auto it = cache.find(id);
    if (it != cache.end()) return *it;
    const IconSet& set = setOf(group);
    const QString g = QLatin1String(group);
    QIcon icon;
    for (int size : set.sizes) {
        const QImage kept = set.keys.contains(key) ? builtPicture(iconResourcePath(g, key, size), QSize(size, size)) : QImage();
        if (!kept.isNull())
            icon.addPixmap(QPixmap::fromImage(kept));
        else
            icon.addPixmap(drawnIconPicture(g, key, size));
    }
    return *cache.insert(id, icon);
}

} // namespace

QImage builtPicture(const QString& path, QSize size)
{
    ensureRegistered();
    QImage picture(path);
    if (picture.size() != size) return QImage();
    return picture;
}

QIcon nodeIcon(const QString& key)
{
    // Any image key other than the three named ones shows as a leaf.
    static const QStringList named = setOf("node").keys;
    return iconOf("node", named.contains(key) ? key : QStringLiteral("Leaf"));
}

QIcon toolIcon(const QString& key) { return iconOf("tool", key); }

QIcon programIcon() { return iconOf("program", QStringLiteral("Quintavelo")); }

QPixmap splashPicture(SplashPicture picture, QSize size)
{
    for (const SplashPictureSize& built : builtSplashPictures()) {
        if (built.picture != picture || built.size != size) continue;
        const QImage kept = builtPicture(splashPictureResourcePath(picture, size), size);
        if (!kept.isNull()) return QPixmap::fromImage(kept);
    }
    return drawnSplashPicture(picture, size);
}

} // namespace qv::art
