#pragma once
// The main window's File menu commands that back up and restore all data files.
#include "services/SelectFolder.h"

#include <functional>

class QWidget;

namespace qv {

// The File menu's full backup, the folder picked through showChooser. Before
// it copies, every window with unsaved work the data files would hold asks
// its question (programEnd::settleBeforeDataCopy): a Cancel calls it off.
// While the program is busy (a dialog is open) it copies once it is free.
void backupAllDatabases(const ShowFolderChooser& showChooser);

// The File menu's full restore. Once a backup folder is chosen, the user is
// asked whether the backup (its date named) is to replace the current data;
// then every window with unsaved work asks its question as quitting does. No
// or Cancel there copies nothing. The data then becomes the backup's as a
// whole or stays as it was (restoreDataSet); the closing message names the
// folder the files the backup lacks were moved to. When the data was
// replaced the program's in-memory data is older than its files, and
// whenReplaced must end the program without writing any of it back (the
// user was told so). Returns true when it was replaced by the time this
// returns; while the program is busy the questions and the copy wait for it
// to be free, and only whenReplaced tells.
bool restoreAllDatabases(const ShowFolderChooser& showChooser, const std::function<void()>& whenReplaced = {});

// "&Backup All Databases": copies the data files into a folder the user picks
// with the folder chooser, shown modally over owner.
void mnuFileBackupDB_Click(QWidget* owner);

// "&Restore All Databases": copies the data files back from a picked folder.
// When files were replaced it sets dataRestored (so no window writes its older
// in-memory data over them), closes owner's top-level window, the main window,
// and ends the program.
void mnuFileRestoreDB_Click(QWidget* owner);

} // namespace qv
