#include "common/DialogFolders.h"
#include "common/AppPaths.h"
#include "common/SettingsKeys.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qv::platform {

namespace {

bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// Inside (or equal to) a folder, compared as absolute clean paths.
bool within(const QString& path, const QString& folder)
{
    if (folder.isEmpty()) return false;
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return p == f || p.startsWith(f + QLatin1Char('/'));
}

// The program folder and the folders that ship in it hold what the program
// only reads; a folder the user made there (a portable install) is the user's.
bool inProgramFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return clean == QDir::cleanPath(QFileInfo(paths::programFolder()).absoluteFilePath()) ||
           within(path, paths::referenceFolder()) || within(path, paths::initialDataFolder());
}

} // namespace

QString dialogStartFolder(const QString& remembered, const QString& fallback)
{
    for (const QString& folder : {remembered, fallback})
        if (isFolder(folder) && !inProgramFolder(folder)) return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (isFolder(documents) && !inProgramFolder(documents)) return documents;
    return QDir::homePath();
}

namespace {

QString askInRememberedFolder(const QString& section, FileDialogRequest request, bool save)
{
    request.startFolder = dialogStartFolder(settings().get(section, settingsKeys::rememberedFolder::filePath, QString()));
    const QString path = save ? fileDialogs().saveFile(request) : fileDialogs().openFile(request);
    if (!path.isEmpty()) settings().save(section, settingsKeys::rememberedFolder::filePath, QFileInfo(path).absolutePath());
    return path;
}

} // namespace

QString openFileInRememberedFolder(const QString& section, FileDialogRequest request)
{
    return askInRememberedFolder(section, std::move(request), false);
}

QString saveFileInRememberedFolder(const QString& section, FileDialogRequest request)
{
    return askInRememberedFolder(section, std::move(request), true);
}

} // namespace qv::platform
