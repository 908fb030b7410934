/*
 * Checks and creates folders for a folder chooser, and works out the paths and volumes it can
 * show. Paths go through normalFolderPath first, so parentFolder and volumeRoots compare and
 * return one spelling of each folder. No state is kept between calls apart from volumeRoots'
 * constant lists.
 */
#include "services/SelectFolder.h"
#include "common/FileIO.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace qv {

bool isValidNewFolderName(const QString& name)
{
    if (name.trimmed().isEmpty()) return false;
    if (name == QLatin1String(".") || name == QLatin1String("..")) return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool makeNewFolder(const QString& parent, const QString& name, int* error)
{
    if (!isValidNewFolderName(name)) return false;
    QDir dir(parent);
    // A file of that name also counts as existing. This return and the one above leave `error`
    // untouched.
    if (!dir.exists() || dir.exists(name)) return false;
    // On disk with its name: a backup made into it must not vanish with it.
    return makeFolders(dir.filePath(name), error);
}

QString normalFolderPath(const QString& path)
{
    if (path.isEmpty()) return QString();
    return QDir::cleanPath(QDir(path).absolutePath());
}

QString parentFolder(const QString& folder)
{
    const QString f = normalFolderPath(folder);
    // The root is its own parent, so climbing stops there; an empty path stays empty.
    if (f.isEmpty() || QDir(f).isRoot()) return f;
    return QFileInfo(f).absolutePath();
}

QStringList volumeRoots()
{
    static const QStringList systemPrefixes{QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
                                            QStringLiteral("/run"),  QStringLiteral("/snap"), QStringLiteral("/boot")};
    static const QStringList memoryTypes{QStringLiteral("tmpfs"), QStringLiteral("devtmpfs"), QStringLiteral("ramfs"),
                                         QStringLiteral("squashfs")};
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid()) continue;
        const QString root = normalFolderPath(v.rootPath());
        // "/" is already in the list, so its own mount is dropped here as a duplicate.
        if (roots.contains(root) || !QFileInfo(root).isDir()) continue;
        // Removable media mount under /run/media on some systems.
        const bool removable = root.startsWith(QLatin1String("/run/media/"));
        bool system = false;
        // The added slash keeps whole names apart: "/dev/shm" matches "/dev", but "/devices" does
        // not.
        for (const QString& p : systemPrefixes)
            if (root == p || root.startsWith(p + QLatin1Char('/'))) system = true;
        if (system && !removable) continue;
        if (memoryTypes.contains(QString::fromLatin1(v.fileSystemType()))) continue;
        roots.append(root);
    }
    return roots;
}

} // namespace qv
