#pragma once
// The main window's File menu commands that back up and restore all data files.
#include "services/SelectFolder.h"

class QWidget;

namespace qv {

// The File menu's full backup, the folder picked through showChooser.
void backupAllDatabases(const ShowFolderChooser& showChooser);

// The File menu's full restore. Once a backup folder is chosen, the user is
// asked whether the backup (its date named) is to replace the current data;
// then every window with unsaved work asks its question as quitting does. No
// or Cancel there copies nothing. The data then becomes the backup's as a
// whole or stays as it was (restoreDataSet); the closing message names the
// folder the files the backup lacks were moved to. True when the data was
// replaced: the program's in-memory data is then older than its files, and
// the caller must end the program without writing any of it back (the user
// was told so).
bool restoreAllDatabases(const ShowFolderChooser& showChooser);

// "&Backup All Databases": copies the data files into a folder the user picks
// with the folder chooser, shown modally over owner.
void mnuFileBackupDB_Click(QWidget* owner);

// "&Restore All Databases": copies the data files back from a picked folder.
// When files were replaced it sets dataRestored (so no window writes its older
// in-memory data over them), closes owner's top-level window, the main window,
// and ends the program.
void mnuFileRestoreDB_Click(QWidget* owner);

} // namespace qv
