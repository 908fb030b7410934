#include "kit/UiKeptIcons.h"
#include "kit/UiArtwork.h"

#include <QHash>

namespace qv {

namespace {

// The icon of a key of the set, from its kept pictures (drawn where one is
// missing); a null icon for a key the set does not have.
QIcon keptIcon(const KeptIconSet& set, const QString& key)
{
    static QHash<QString, QIcon> cache;
    const QString id = QLatin1String(set.group) + QLatin1Char('/') + key;
    if (const auto it = cache.constFind(id); it != cache.constEnd()) return *it;
    if (!set.keys.contains(key)) return QIcon();
    QIcon icon;
    for (int size : iconkit::iconSizes()) {
        for (bool disabled : {false, true}) {
            const QImage kept =
                art::builtPicture(art::keptIconResourcePath(QLatin1String(set.group), key, size, disabled), QSize(size, size));
            icon.addPixmap(kept.isNull() ? set.drawn(key, size, disabled) : QPixmap::fromImage(kept),
                           disabled ? QIcon::Disabled : QIcon::Normal);
        }
    }
    return *cache.insert(id, icon);
}

const KeptIconSet& setOf(const char* group)
{
    static const QList<KeptIconSet> sets = keptIconSets();
    for (const KeptIconSet& s : sets)
        if (qstrcmp(s.group, group) == 0) return s;
    Q_UNREACHABLE();
}

} // namespace

QIcon recipeIcon(const QString& key) { return keptIcon(setOf("recipe"), key); }

QIcon recipeListIcon(const QString& key)
{
    const KeptIconSet& list = setOf("recipelist");
    // Print, Preview, Delete and Help look as they do in the recipe window.
    return list.keys.contains(key) ? keptIcon(list, key) : recipeIcon(key);
}

} // namespace qv
