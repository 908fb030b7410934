#pragma once
// The steps of the file code that the changes of several files (SetChange.cpp)
// share with the whole-file saves. Every rename, sync, removal and write goes
// through the platform's file-write seam.
#include <QLatin1StringView>
#include <QString>
#include <optional>
#include <sys/stat.h>

namespace qv::fileio {

// What every save's own files carry after their file's name: a temporary one
// is "<file>.qvsave-" and ten letters or digits that prove the program made
// it (FileIO.cpp), a set's new copy "<file>.qvsave-new".
inline constexpr QLatin1StringView kSaveMarker(".qvsave-");

// The files a whole-file save makes beside the file it writes.
enum class SaveFileKind {
    Temporary, // the new bytes, before they are renamed into the file's place
    OldName,   // the file replaced, kept under a second name until the save is on disk
    Before,    // the same, kept on disk until the save is: what a start settles the save by
    FirstSave, // an empty mark, on disk until a save that makes the file is: the same
};
// A new name of `kind` beside `path`, one that proves the program made it.
QString saveFilePath(const QString& path, SaveFileKind kind);
struct ProvedSaveFile {
    QString fileName; // the file it was made beside
    SaveFileKind kind;
};
// What a file name is, when it proves a save of the program made it.
std::optional<ProvedSaveFile> provedSaveFile(const QString& fileName);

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
// Whether the user may write the file (`mode` W_OK), or make and remove files
// in the folder (W_OK | X_OK): errNone; else a disk that takes no writes as
// read-only, any other refusal as a refused permission.
int writeAccessError(const QByteArray& native, int mode = W_OK);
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
// rename is left to one sync of the folder that the caller makes for several
// (nothing else is done). With `settled`, the file as it was (or a mark that
// it was not there) stands on disk beside it until the save is, for a start
// to settle the save by (saveDataFile). *mayBeOnDisk is set when the save
// failed and could not be put back in the files as the system holds them.
int writeReplacement(const QString& dest, const QByteArray& data, const SaveTarget& like, bool syncItsFolder = true,
                     bool settled = false, bool* mayBeOnDisk = nullptr);
// Keeps the file `dest` as it is under the name `name` beside it: a hard
// link, nothing written, where the file system gives one, else a copy,
// synced (its folder not); for a file not there (like.exists false), an
// empty mark.
int keepBefore(const QString& dest, const QString& name, const SaveTarget& like);
// Removes the temporaries and second names that saves left beside `dest`,
// whatever file they were made for (their names prove them), never a mark a
// start settles a save by.
void removeLeftoversBeside(const QString& dest);
// Keeps the file `target` (its bytes `bytes`) under a second name `name` in
// its folder: a hard link, nothing written, where the file system gives one,
// else a copy written as writeReplacement does (its folder not synced).
int keepUnderSecondName(const QString& target, const QByteArray& bytes, const QString& name, const SaveTarget& like);

} // namespace qv::fileio
