#include "shell/UiDatabaseBackup.h"
#include "services/DatabaseBackup.h"
#include "services/dlgSelectFolder.h"
#include "common/AppState.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace qv {

void mnuFileBackupDB_Click(QWidget* owner)
{
    backupAllDatabases([owner](const FolderRequest& r) { return dlgSelectFolder::showModal(owner, r); });
}

void mnuFileRestoreDB_Click(QWidget* owner)
{
    if (!restoreAllDatabases([owner](const FolderRequest& r) { return dlgSelectFolder::showModal(owner, r); })) return;
    dataRestored = true;
    // Closing the main window runs the program's shutdown, which now saves no data.
    QPointer<QWidget> main = owner ? owner->window() : nullptr;
    if (main) main->close();
    QCoreApplication::quit();
}

} // namespace qv
