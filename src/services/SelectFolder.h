#pragma once
// What the folder chooser is asked; it returns the chosen folder, or an empty
// text when it was left without one.
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

struct FolderRequest {
    qint16 folderMode = 0; // 0: a folder to save into; 1: a folder to read from
    QString folderCaption; // the chooser's caption; empty gives "Select Folder"
    QString startFolder;   // the folder the chooser opens at
};

// Shows a folder chooser modally and returns the chosen folder ("" = none).
using ShowFolderChooser = std::function<QString(const FolderRequest&)>;

// Whether a name typed for a new folder can name one folder inside another:
// not blank, no "/" (it would reach into other folders), no NUL, not "." or "..".
bool isValidNewFolderName(const QString& name);

// Makes the folder `name` inside `parent`, on disk with its name. False when
// the name is not valid, the folder exists already or it could not be made;
// `error` then gets the error number of a folder that could not be made (its
// parent's sync failed: it is not made, and goes again).
bool makeNewFolder(const QString& parent, const QString& name, int* error = nullptr);

// A folder path as the chooser returns it: absolute, cleaned, without a
// trailing "/" except for the root.
QString normalFolderPath(const QString& path);

// The parent of a folder, or the folder itself at the root.
QString parentFolder(const QString& folder);

// The roots of the mounted volumes a user keeps files on, "/" first; system
// and memory-backed mounts are left out.
QStringList volumeRoots();

} // namespace qv
