#pragma once
// The steps of the file code that the changes of several files (SetChange.cpp)
// share with the whole-file saves. Every rename, sync, removal and write goes
// through the platform's file-write seam.
#include <QLatin1StringView>
#include <QString>
#include <sys/stat.h>

namespace qv::fileio {

// What every save's own files carry after their file's name: a temporary one
// is "<file>.qvsave-XXXXXX", a set's new copy "<file>.qvsave-new".
inline constexpr QLatin1StringView kSaveMarker(".qvsave-");

int renameStep(const QString& from, const QString& to);
int syncStep(int fd, const QString& path);
int removeStep(const QString& path);
// Removes a file of the program's own; true when it is gone.
bool removeOwnFile(const QString& path);
// The one rule from a failed call's errno to the error number the reporter
// tells: a full disk as full, a read-only one as read-only, a refused
// permission as such, a missing folder as a path not found, a failing device
// as failing; anything else as a drive not ready.
int fileErrorNumber(int error);
// The error number of the failed write or step (errno).
int writeErrorNumber();
int createErrorNumber(const QString& path, int error);
int lookupErrorNumber(int error);
// Makes the renames, removals and names made in a folder durable: 0, or the
// error number of a failed sync (what the folder holds may then be lost to a
// power cut: the change that made it has failed). A file system that cannot
// sync a folder at all (EINVAL, ENOTSUP) keeps its renames all the same: 0.
[[nodiscard]] int syncFolder(const QString& folder);
[[nodiscard]] int syncFolderOf(const QString& path);
// Where a chain of links from `path` ends (see FileIO.cpp).
int followLinks(const QString& path, QString& end, bool& dangling);
// The same, or the path itself when its links cannot be followed.
QString setFileTarget(const QString& path);

// The file a save of a path writes, and the protection it must keep.
struct SaveTarget {
    QString path; // the file at the end of the path's links
    bool exists = false;
    struct stat st{};
};
// Every check a save makes of its real target before it writes anything.
int checkSaveTarget(const QString& path, SaveTarget& target);
// Writes `data` as `dest` through a temporary file beside it, durable before
// its rename, with the protection of `like`. Without `syncItsFolder` the
// rename is left to one sync of the folder that the caller makes for several.
int writeReplacement(const QString& dest, const QByteArray& data, const SaveTarget& like, bool syncItsFolder = true);
// Keeps the file `target` (its bytes `bytes`) under a second name `name` in
// its folder: a hard link, nothing written, where the file system gives one,
// else a copy written as writeReplacement does (its folder not synced).
int keepUnderSecondName(const QString& target, const QByteArray& bytes, const QString& name, const SaveTarget& like);

} // namespace qv::fileio
