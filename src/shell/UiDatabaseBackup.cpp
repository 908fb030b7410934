#include "shell/UiDatabaseBackup.h"
#include "services/DatabaseBackup.h"
#include "services/UiBackupCopy.h"
#include "services/dlgSelectFolder.h"
#include "kit/UiForm.h"
#include "shell/UiProgramEnd.h"
#include "common/AppInfo.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "styles/BeerStyles.h"
#include "inventory/UiInventoryBackup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace qv {

namespace {
const QString kBackupTitle = QStringLiteral("Backup Quintavelo Databases");
const QString kInvalidFolderTitle = QStringLiteral("Invalid Folder Selected");
const QString kMarkerFile = QStringLiteral("QVRecipe.dat");
const QString kRestartLine = QStringLiteral("    Quintavelo Will Now Close.  Restart Quintavelo to Load Restored Databases");

QString inFolder(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

// Plain look-ups: a folder name may hold "*" or "?", which must not act as wildcards here.
bool isFolder(const QString& path) { return QFileInfo(path).isDir(); }
bool isFile(const QString& path) { return QFileInfo(path).isFile(); }

// The copy of a backup and its closing message.
void copyAllData(const QString& chosen)
{
    auto& prompt = platform::prompt();
    const FileSetCopy copy =
        copyBackupFiles(databaseFileNames(), paths::dataFolder(), chosen,
                        QStringLiteral("The Full Database Backup Did Not Complete.  These Files Could Not Be Copied:\n\n"),
                        kBackupTitle);
    // A failure was told by the copy itself.
    if (!copy.failed.isEmpty()) return;
    if (copy.copied.isEmpty()) {
        // A new data folder holds no files yet: an empty backup is no backup.
        prompt.message(QStringLiteral("There Are No Database Files to Back Up Yet; Nothing Was Copied"), MsgButtons::OK,
                       MsgIcon::Information, kBackupTitle);
    } else {
        prompt.message(QStringLiteral("The Full Database Backup Has Completed Successfully"), MsgButtons::OK,
                       MsgIcon::None, kBackupTitle);
    }
}

// The copy of a restore and its closing message.
bool replaceAllData(const QString& chosen);

} // namespace

void backupAllDatabases(const ShowFolderChooser& showChooser)
{
    auto& prompt = platform::prompt();
    // Folders that cannot be made leave the chooser to start where it can.
    const QString base = backupPath();
    if (!isFolder(base)) makeFolders(base);
    const QString dated = inFolder(base, platform::clock().now().date().toString(QStringLiteral("yyyy-MM-dd")));
    // Made here, it is this backup's: one called off leaves no empty folder of its own behind.
    const bool madeDated = !isFolder(dated) && makeFolders(dated);

    const QString chosen = showChooser({0, QStringLiteral("Backup All Quintavelo Databases"), dated});
    if (chosen.isEmpty()) return;

    if (isSameFolder(chosen, paths::dataFolder())) {
        prompt.message(QStringLiteral("You Cannot Save Backups to the Source Folder"), MsgButtons::OK, MsgIcon::Critical,
                       kInvalidFolderTitle);
        return;
    }
    rememberBackupPath(chosen);

    if (isFile(inFolder(chosen, kMarkerFile))) {
        const MsgAnswer a = prompt.message(QStringLiteral("Backup files already exist in this folder.  Overwrite them?"),
                                           MsgButtons::YesNo, MsgIcon::Information, kBackupTitle, MsgDefault::Second);
        if (a != MsgAnswer::Yes) {
            prompt.message(QStringLiteral("Quintavelo Database Backup Canceled"), MsgButtons::OK, MsgIcon::None,
                           kBackupTitle);
            return;
        }
    }

    // Work typed but not yet saved is asked about first: a backup holds what the files hold.
    programEnd::settleBeforeDataCopy(programEnd::DataCopy::Backup, [chosen, dated, madeDated](bool settled) {
        if (settled) return copyAllData(chosen);
        if (madeDated && isSameFolder(chosen, dated)) removeEmptyFolder(dated);
        // The program's end meanwhile tells nothing of its own.
        if (!programEnd::underWay())
            platform::prompt().message(QStringLiteral("Quintavelo Database Backup Canceled"), MsgButtons::OK,
                                       MsgIcon::None, kBackupTitle);
    });
}

bool restoreAllDatabases(const ShowFolderChooser& showChooser, const std::function<void()>& whenReplaced)
{
    auto& prompt = platform::prompt();
    if (!isFolder(paths::backupsFolder())) makeFolders(paths::backupsFolder());

    const QString chosen = showChooser({1, QStringLiteral("Restore All Quintavelo Databases"), restoreStartFolder(kMarkerFile)});
    if (chosen.isEmpty()) return false;

    // Copying the data folder onto itself would destroy the files.
    if (isSameFolder(chosen, paths::dataFolder())) {
        prompt.message(QStringLiteral("You Cannot Restore Backups from the Data Folder"), MsgButtons::OK,
                       MsgIcon::Critical, kInvalidFolderTitle);
        return false;
    }
    rememberBackupPath(chosen);

    if (!isFile(inFolder(chosen, kMarkerFile))) {
        prompt.message(QStringLiteral("No Backup Files in this Folder, Be Sure to Double-Click the Desired Folder"),
                       MsgButtons::OK, MsgIcon::Critical, programTitle());
        return false;
    }

    // What the restore does, before anything changes: what is replaced and
    // where the data as it stands is kept. No is the default: Yes replaces the data.
    const QDateTime made = QFileInfo(inFolder(chosen, kMarkerFile)).lastModified();
    const MsgAnswer replace = prompt.message(
        QStringLiteral("Replace All Current Quintavelo Data with the Backup Made %1?\n\n"
                       "Recipes, Batch Logs, Beer Styles and Inventory Saved Since Then Are Replaced by the "
                       "Backup's.  Your Current Data Files Are Kept Whole in a New Folder \"Set aside by restore\" "
                       "in %2.")
            .arg(formatGeneralDateTime(made), QDir::toNativeSeparators(paths::backupsFolder())),
        MsgButtons::YesNo, MsgIcon::Exclamation, programTitle(), MsgDefault::Second);
    if (replace != MsgAnswer::Yes) return false;
    // From here the program ends, unless a question is answered Cancel: a
    // file handed over meanwhile waits for the next start.
    auto ending = std::make_shared<programEnd::RestoreUnderWay>();

    // A restore ends the program: first every window with unsaved work asks
    // its question, as quitting does. A Cancel (or a save that failed) leaves
    // everything as it was; Yes saves before the files are replaced. While
    // the program is busy this waits for it, and whenReplaced tells the end.
    auto replaced = std::make_shared<bool>(false);
    programEnd::settleBeforeDataCopy(programEnd::DataCopy::Restore,
                                     [chosen, ending = std::move(ending), whenReplaced, replaced](bool settled) mutable {
                                         *replaced = settled && replaceAllData(chosen);
                                         ending.reset();
                                         if (*replaced && whenReplaced) whenReplaced();
                                     });
    return *replaced;
}

namespace {
// True when the data was replaced.
bool replaceAllData(const QString& chosen)
{
    auto& prompt = platform::prompt();
    const auto notChanged = [&](const QString& file, int err) {
        return QStringLiteral("The Full Database Restore Did Not Complete, No Data File Was Changed:\n\n    %1 (%2)")
            .arg(QDir::toNativeSeparators(file), platformErrorDescription(err));
    };
    // A save of the style pair that did not finish is finished first, so the
    // data kept aside is whole and its new files are not taken for the backup's.
    QString styleFile;
    if (const int err = BeerStyles::recoverStyleFiles(paths::dataFolder(), &styleFile); err != errNone) {
        prompt.message(notChanged(styleFile, err), MsgButtons::OK, MsgIcon::Critical, programTitle());
        return false;
    }
    // So is an inventory restore left for the next start: the new files this
    // restore writes would otherwise be finished by its journal.
    QString inventoryFile;
    if (const int err = finishInventoryRestore(&inventoryFile); err != errNone) {
        prompt.message(notChanged(inventoryFile, err), MsgButtons::OK, MsgIcon::Critical, programTitle());
        return false;
    }

    const DataSetRestore r = restoreDataSet(chosen, paths::dataFolder(), paths::backupsFolder());
    QString text;
    if (r.error == errNone)
        text = QStringLiteral("The Full Database Restore Has Completed Successfully");
    else if (r.finishedAtNextStart)
        text = QStringLiteral("The Full Database Restore Will Be Finished When Quintavelo Starts Again (%1: %2)")
                   .arg(QDir::toNativeSeparators(r.failedFile), platformErrorDescription(r.error));
    else if (r.mayBeOnDisk)
        text = mayBeOnDiskText(QStringLiteral("The Full Database Restore"), r.failedFile, r.error, MayBeSettled::AtNextStart);
    else
        text = notChanged(r.failedFile, r.error);
    if (!r.kept.isEmpty())
        text += QStringLiteral("\n\nYour Data Files As They Were Before the Restore Are Kept in %1.")
                    .arg(QDir::toNativeSeparators(r.keptFolder));
    if (!r.keptAside.isEmpty()) {
        text += QStringLiteral("  These Are Not in the Backup, So They Are Now Only There:\n");
        for (const QString& name : r.keptAside) text += QStringLiteral("\n    ") + name;
    }
    if (r.changed()) text += QStringLiteral("\n\n") + kRestartLine;
    prompt.message(text, MsgButtons::OK, r.error == errNone ? MsgIcon::None : MsgIcon::Critical, programTitle());
    return r.changed();
}
} // namespace

void mnuFileBackupDB_Click(QWidget* owner)
{
    backupAllDatabases([owner](const FolderRequest& r) { return dlgSelectFolder::showModal(owner, r); });
}

void mnuFileRestoreDB_Click(QWidget* owner)
{
    // The program ends, saving nothing: the files are newer than memory.
    restoreAllDatabases([owner](const FolderRequest& r) { return dlgSelectFolder::showModal(owner, r); },
                        [] { programEnd::afterRestore(); });
}

} // namespace qv
