#pragma once
// The main window's File menu commands that back up and restore all data files.
class QWidget;

namespace qv {

// "&Backup All Databases": copies the data files into a folder the user picks
// with the folder chooser, shown modally over owner.
void mnuFileBackupDB_Click(QWidget* owner);

// "&Restore All Databases": copies the data files back from a picked folder.
// When files were replaced it sets dataRestored (so no window writes its older
// in-memory data over them), closes owner's top-level window, the main window,
// and ends the program.
void mnuFileRestoreDB_Click(QWidget* owner);

} // namespace qv
