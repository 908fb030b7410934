// The icons of kit/UiArtwork, from the pixels the build drew into the
// program's resources (stored uncompressed: a picture is used where it lies);
// a key the build did not draw is drawn here.
#include "kit/UiArtwork.h"

#include <QHash>
#include <QImage>
#include <QResource>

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

QIcon iconOf(const char* group, const QString& key)
{
    static const bool registered = [] {
        registerArtwork();
        return true;
    }();
    Q_UNUSED(registered);
    static QHash<QString, QIcon> cache;
    const QString id = QLatin1String(group) + QLatin1Char('/') + key;
    auto it = cache.find(id);
    if (it != cache.end()) return *it;
    const IconSet& set = setOf(group);
    const QString g = QLatin1String(group);
    QIcon icon;
    for (int size : set.sizes) {
        const QResource pixels(iconResourcePath(g, key, size));
        if (set.keys.contains(key) && pixels.isValid() && pixels.compressionAlgorithm() == QResource::NoCompression &&
            pixels.size() == qint64(size) * size * 4)
            icon.addPixmap(QPixmap::fromImage(
                QImage(pixels.data(), size, size, size * 4, QImage::Format_ARGB32_Premultiplied)));
        else
            icon.addPixmap(drawnIconPicture(g, key, size));
    }
    return *cache.insert(id, icon);
}

} // namespace

QIcon nodeIcon(const QString& key)
{
    // Any image key other than the three named ones shows as a leaf.
    static const QStringList named = setOf("node").keys;
    return iconOf("node", named.contains(key) ? key : QStringLiteral("Leaf"));
}

QIcon toolIcon(const QString& key) { return iconOf("tool", key); }

QIcon programIcon() { return iconOf("program", QStringLiteral("Quintavelo")); }

} // namespace qv::art
