#pragma once
// The folder chooser's arguments and result. Callers set the first three,
// show dlgSelectFolder modally and read selectedFolder afterwards.
#include <QString>
#include <QStringList>

namespace qv {

inline qint16 folderMode = 0;  // 0: a folder to save into; 1: a folder to read from
inline QString folderCaption;  // the chooser's caption; empty gives "Select Folder"
inline QString startFolder;    // the folder the chooser opens at
inline QString selectedFolder; // the chosen folder; empty when the chooser was left without one

// Whether a name typed for a new folder can name one folder inside another:
// not blank, no "/" (it would reach into other folders), no NUL, not "." or "..".
bool isValidNewFolderName(const QString& name);

// Makes the folder `name` inside `parent`. False when the name is not valid,
// the folder exists already or it could not be made.
bool makeNewFolder(const QString& parent, const QString& name);

// A folder path as the chooser returns it: absolute, cleaned, without a
// trailing "/" except for the root.
QString normalFolderPath(const QString& path);

// The parent of a folder, or the folder itself at the root.
QString parentFolder(const QString& folder);

// The roots of the mounted volumes a user keeps files on, "/" first; system
// and memory-backed mounts are left out.
QStringList volumeRoots();

} // namespace qv
