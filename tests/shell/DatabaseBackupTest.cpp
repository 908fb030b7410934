#include "services/DatabaseBackup.h"
#include "services/Global.h"
#include "services/SelectFolder.h"
#include "shell/UiDatabaseBackup.h"
#include "shell/UiProgramEnd.h"
#include "shell/frmMain.h"
#include "services/dlgSelectFolder.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "support/FullDisk.h"
#include "support/OrdinaryUser.h"
#include "library/RecipeStore.h"
#include "library/RecipeTree.h"
#include "shell/StartUp.h"
#include "styles/BeerStyles.h"
#include "inventory/InventoryBackup.h"
#include "support/QvTest.h"
#include "support/CutOffRestore.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QMap>
#include <QTimer>
#include <functional>
#include <unistd.h>

using namespace qv;

namespace {

using test::filesIn;

const QString kRestartLine = QStringLiteral("    Quintavelo Will Now Close.  Restart Quintavelo to Load Restored Databases");

class DatabaseBackupTest : public test::QvTest {
protected:
    void SetUp() override
    {
        test::QvTest::SetUp();
        clock.current = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
    }

    // Every data file but the batch log, which a new user does not have yet.
    void writeDataFiles(const QByteArray& tag)
    {
        for (const QString& name : databaseFileNames())
            if (name != QLatin1String("QVBatchLog.dat")) writeFile(dataPath(name), tag + name.toLatin1());
    }

    // A chooser that records what it was asked and picks `answer` ("" = cancel).
    ShowFolderChooser chooser(const QString& answer)
    {
        return [this, answer](const FolderRequest& r) {
            asked.append({r.folderMode, r.folderCaption, r.startFolder});
            return answer;
        };
    }

    QString dated() const { return QDir(paths::backupsFolder()).filePath(QStringLiteral("2026-12-14")); }
    // Where a restore at the fixture's clock puts the files the backup does not hold.
    QString keptFolder() const
    {
        return QDir(paths::backupsFolder()).filePath(QStringLiteral("Set aside by restore 2026-12-14 10.00.00"));
    }
    static void setModified(const QString& file, const QDateTime& when)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // A recipe saved as the library saves a new one; its slot.
    static int storeRecipe(RecipeStore& store, const QString& name, const QString& comment)
    {
        RecipeData r;
        RecipeStore::initNewRecipe(r);
        r.recipe.recipeName = name;
        r.comments = comment;
        r.recipe.recipeId = static_cast<int16_t>(store.findNextRecipeSlot());
        const SaveOutcome out = store.saveRecipe(r, SaveKind::FirstSave);
        return out.saved ? out.slot : 0;
    }
    QString backupPathSaved() const { return settings.values.value(QStringLiteral("Settings/Backup Path")); }

    struct Asked {
        qint16 mode;
        QString caption;
        QString start;
    };
    QList<Asked> asked;
};

TEST_F(DatabaseBackupTest, BackupThenRestoreRoundTrip)
{
    writeDataFiles("old ");
    backupAllDatabases(chooser(dated()));

    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].mode, 0);
    EXPECT_EQ(asked[0].caption, QStringLiteral("Backup All Quintavelo Databases"));
    EXPECT_EQ(asked[0].start, dated());
    EXPECT_EQ(backupPathSaved(), paths::backupsFolder());
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("The Full Database Backup Has Completed Successfully"));
    EXPECT_EQ(prompt.last().title, QStringLiteral("Backup Quintavelo Databases"));
    for (const QString& name : databaseFileNames()) {
        const QString copy = QDir(dated()).filePath(name);
        if (name == QLatin1String("QVBatchLog.dat"))
            EXPECT_FALSE(QFileInfo::exists(copy));
        else
            EXPECT_EQ(readFile(copy), "old " + name.toLatin1()) << name.toStdString();
    }

    // The user goes on working, then restores: the data is the backup's. The
    // data as it was is kept whole in a folder of its own under Backups: a
    // copy of each file replaced, and the batch log made since, which the
    // backup does not hold, moved there. The closing message names it.
    writeDataFiles("new ");
    writeFile(dataPath(QStringLiteral("QVBatchLog.dat")), "batches since");
    setModified(QDir(dated()).filePath(QStringLiteral("QVRecipe.dat")), QDateTime(QDate(2026, 12, 1), QTime(10, 5)));
    asked.clear();
    prompt.shown.clear();
    EXPECT_TRUE(restoreAllDatabases(chooser(dated())));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].mode, 1);
    EXPECT_EQ(asked[0].caption, QStringLiteral("Restore All Quintavelo Databases"));
    EXPECT_EQ(asked[0].start, dated()); // the folder that holds the backup, not its parent
    for (const QString& name : databaseFileNames())
        if (name != QLatin1String("QVBatchLog.dat")) {
            EXPECT_EQ(readFile(dataPath(name)), "old " + name.toLatin1());
        }
    EXPECT_FALSE(QFileInfo::exists(dataPath(QStringLiteral("QVBatchLog.dat"))));
    QMap<QString, QByteArray> before;
    for (const QString& name : databaseFileNames()) before[name] = "new " + name.toLatin1();
    before[QStringLiteral("QVBatchLog.dat")] = "batches since";
    EXPECT_EQ(filesIn(keptFolder()), before);
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[0].text,
              QStringLiteral("Replace All Current Quintavelo Data with the Backup Made 12/1/2026 10:05:00 AM?\n\n"
                             "Recipes, Batch Logs, Beer Styles and Inventory Saved Since Then Are Replaced by the "
                             "Backup's.  Your Current Data Files Are Kept Whole in a New Folder \"Set aside by "
                             "restore\" in ") +
                  paths::backupsFolder() + QLatin1Char('.'));
    EXPECT_EQ(prompt.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompt.shown[0].defaultButton, MsgDefault::Second);
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("Quintavelo 2"));
    EXPECT_EQ(prompt.last().text, QStringLiteral("The Full Database Restore Has Completed Successfully\n\n"
                                                 "Your Data Files As They Were Before the Restore Are Kept in ") +
                                      keptFolder() +
                                      QStringLiteral(".  These Are Not in the Backup, So They Are Now Only There:\n\n"
                                                     "    QVBatchLog.dat\n\n") +
                                      kRestartLine);
    EXPECT_EQ(prompt.last().title, QStringLiteral("Quintavelo 2"));
    // Nothing of the restore's own is left in the data folder.
    EXPECT_EQ(QDir(paths::dataFolder()).entryList(QDir::Files | QDir::Hidden).size(), databaseFileNames().size() - 1);
}

// No at the restore's question (its default) copies and moves nothing.
TEST_F(DatabaseBackupTest, NoAtTheQuestionLeavesTheDataAsItIs)
{
    writeDataFiles("old ");
    backupAllDatabases(chooser(dated()));
    writeDataFiles("new ");
    writeFile(dataPath(QStringLiteral("QVBatchLog.dat")), "batches since");
    prompt.shown.clear();
    prompt.answers = {MsgAnswer::No};
    EXPECT_FALSE(restoreAllDatabases(chooser(dated())));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_TRUE(prompt.last().text.startsWith(QStringLiteral("Replace All Current Quintavelo Data")));
    for (const QString& name : databaseFileNames())
        if (name != QLatin1String("QVBatchLog.dat")) {
            EXPECT_EQ(readFile(dataPath(name)), "new " + name.toLatin1());
        }
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVBatchLog.dat"))), "batches since");
    EXPECT_FALSE(QFileInfo::exists(keptFolder()));
}

// A brewer's own steps: a recipe without comments, a backup, then a recipe
// with comments and a batch log, then a restore. The backup holds no comment
// pool and no batch log: the newer ones are set aside, never left beside the
// restored recipe file, and the recipe list built after it (as the next start
// builds it) finds nothing damaged.
TEST_F(DatabaseBackupTest, ARestoreGivesBackTheDataAsItWasAtTheBackup)
{
    RecipeStore before;
    ASSERT_GT(storeRecipe(before, QStringLiteral("Plain Ale"), QString()), 0);
    // A store made before any comment was written has no comment pool.
    QFile::remove(dataPath(QStringLiteral("QVComment.dat")));
    backupAllDatabases(chooser(dated()));
    ASSERT_FALSE(QFileInfo::exists(QDir(dated()).filePath(QStringLiteral("QVComment.dat"))));
    QMap<QString, QByteArray> backedUp;
    for (const QString& name : databaseFileNames())
        if (QFileInfo::exists(QDir(dated()).filePath(name))) backedUp[name] = readFile(QDir(dated()).filePath(name));

    RecipeStore after;
    ASSERT_GT(storeRecipe(after, QStringLiteral("Commented Bock"), QStringLiteral("Decoction, twice.")), 0);
    writeFile(dataPath(QStringLiteral("QVBatchLog.dat")), QByteArray(2772, 'b'));
    const QByteArray comments = readFile(dataPath(QStringLiteral("QVComment.dat")));
    ASSERT_FALSE(comments.isEmpty());
    const QByteArray recipes = readFile(dataPath(QStringLiteral("QVRecipe.dat")));

    EXPECT_TRUE(restoreAllDatabases(chooser(dated())));
    for (const QString& name : databaseFileNames()) {
        SCOPED_TRACE(name.toStdString());
        if (backedUp.contains(name))
            EXPECT_EQ(readFile(dataPath(name)), backedUp[name]);
        else
            EXPECT_FALSE(QFileInfo::exists(dataPath(name)));
    }
    EXPECT_EQ(readFile(QDir(keptFolder()).filePath(QStringLiteral("QVComment.dat"))), comments);
    // The comment pool is kept with the recipes it belongs to.
    EXPECT_EQ(readFile(QDir(keptFolder()).filePath(QStringLiteral("QVRecipe.dat"))), recipes);
    EXPECT_EQ(readFile(QDir(keptFolder()).filePath(QStringLiteral("QVBatchLog.dat"))), QByteArray(2772, 'b'));
    EXPECT_TRUE(prompt.last().text.contains(QStringLiteral("    QVComment.dat\n    QVBatchLog.dat")));

    prompt.shown.clear();
    RecipeStore next;
    const RecipeListNodes nodes = readRecipeListNodes(sortByName, {}, &next);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(nodes.recipes, 1);
}

// A restore changes every data file or none. One that cannot write a file,
// or meets a data file where none may be written, changes none: the files it
// had moved aside are back, and the message says so.
TEST_F(DatabaseBackupTest, ARestoreThatCannotFinishChangesNoDataFile)
{
    const QString backup = path(QStringLiteral("Saves/2026-12-01"));
    for (const QString& name : databaseFileNames())
        if (name != QLatin1String("QVBatchLog.dat")) writeFile(QDir(backup).filePath(name), "saved");
    const auto dataNow = [this] {
        QStringList all;
        for (const QString& name : QDir(paths::dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            all << name + QLatin1Char(':') + QString::fromLatin1(readFile(dataPath(name)));
        return all;
    };
    const struct {
        const char* what;
        std::function<void()> arrange;
        QString failedFile;
        const char* description;
    } cases[] = {
        {"a full disk at one file", [] { qv::testing::failWritesAfter(QStringLiteral("Data/QVRItems.dat"), 0); },
         dataPath(QStringLiteral("QVRItems.dat")), "Disk full"},
        {"a folder where a data file belongs",
         [this] {
             QFile::remove(dataPath(QStringLiteral("QVStyle.dat")));
             QDir().mkpath(dataPath(QStringLiteral("QVStyle.dat")));
         },
         dataPath(QStringLiteral("QVStyle.dat")), "Path/File access error"},
        // A backup on a failing stick: a file whose read fails part-way is no file to restore.
        {"a backup file whose read fails",
         [backup] {
             const QString items = QDir(backup).filePath(QStringLiteral("QVRItems.dat"));
             QFile::remove(items);
             ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), items));
         },
         QDir(backup).filePath(QStringLiteral("QVRItems.dat")), "Device I/O error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dataPath(QStringLiteral("QVStyle.dat"))).removeRecursively();
        writeDataFiles("live ");
        writeFile(dataPath(QStringLiteral("QVBatchLog.dat")), "batches");
        writeFile(dataPath(QStringLiteral("QVRecipe.jnl")), "a change cut off");
        c.arrange();
        const QStringList before = dataNow();
        prompt.shown.clear();
        EXPECT_FALSE(restoreAllDatabases(chooser(backup)));
        qv::testing::failWritesAfter(QString(), 0);
        EXPECT_EQ(dataNow(), before);
        EXPECT_EQ(prompt.last().text,
                  QStringLiteral("The Full Database Restore Did Not Complete, No Data File Was Changed:\n\n    %1 (%2)")
                      .arg(c.failedFile, QString::fromLatin1(c.description)));
        EXPECT_EQ(prompt.last().icon, MsgIcon::Critical);
        EXPECT_FALSE(QFileInfo::exists(keptFolder()));
        EXPECT_FALSE(dataRestored);
    }
}

// The brewer keeps data files as links into a synced folder. A restore writes
// the file a link ends at and the link stays; a linked file that the backup
// does not hold is set aside as a link that still names its file, which is
// neither moved nor changed.
TEST_F(DatabaseBackupTest, ARestoreKeepsEveryLinkAndTheFilesTheyName)
{
    writeDataFiles("live ");
    const QString sync = path(QStringLiteral("Sync"));
    QDir().mkpath(sync);
    for (const char* name : {"QVStyle.dat", "QVBatchLog.dat"}) {
        const QString n = QString::fromLatin1(name);
        writeFile(QDir(sync).filePath(n), "synced " + n.toLatin1());
        QFile::remove(dataPath(n));
        ASSERT_EQ(::symlink(QFile::encodeName(QStringLiteral("../Sync/") + n).constData(),
                            QFile::encodeName(dataPath(n)).constData()),
                  0);
    }
    const QString backup = path(QStringLiteral("Saves/2026-12-01"));
    for (const QString& name : databaseFileNames())
        if (name != QLatin1String("QVBatchLog.dat")) writeFile(QDir(backup).filePath(name), "saved " + name.toLatin1());

    EXPECT_TRUE(restoreAllDatabases(chooser(backup)));
    EXPECT_TRUE(QFileInfo(dataPath(QStringLiteral("QVStyle.dat"))).isSymLink());
    EXPECT_EQ(readFile(QDir(sync).filePath(QStringLiteral("QVStyle.dat"))), "saved QVStyle.dat");
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVRecipe.dat"))), "saved QVRecipe.dat");
    // The batch log's link now lies in the kept folder and still names the synced file.
    EXPECT_FALSE(QFileInfo(dataPath(QStringLiteral("QVBatchLog.dat"))).isSymLink());
    const QFileInfo kept(QDir(keptFolder()).filePath(QStringLiteral("QVBatchLog.dat")));
    EXPECT_TRUE(kept.isSymLink());
    EXPECT_EQ(readFile(kept.filePath()), "synced QVBatchLog.dat");
    EXPECT_EQ(kept.canonicalFilePath(), QFileInfo(QDir(sync).filePath(QStringLiteral("QVBatchLog.dat"))).canonicalFilePath());
}

// A data file the brewer protected is not replaced, nor moved aside: the
// restore refuses before anything changes and names the file.
TEST_F(DatabaseBackupTest, AProtectedDataFileRefusesTheWholeRestore)
{
    const QString backup = path(QStringLiteral("Saves/2026-12-01"));
    for (const QString& name : databaseFileNames())
        if (name != QLatin1String("QVBatchLog.dat")) writeFile(QDir(backup).filePath(name), "saved");
    QDir().mkpath(paths::backupsFolder());
    ASSERT_TRUE(test::OrdinaryUser::letThrough(programDir()));
    for (const QString& folder : {paths::dataFolder(), paths::backupsFolder(), path(QStringLiteral("Saves")), backup})
        ASSERT_TRUE(test::OrdinaryUser::lend(folder));
    for (const QString& protectedName : {QStringLiteral("QVStyle.dat"), QStringLiteral("QVBatchLog.dat")}) {
        SCOPED_TRACE(protectedName.toStdString());
        writeDataFiles("live ");
        writeFile(dataPath(QStringLiteral("QVBatchLog.dat")), "batches");
        for (const QString& name : databaseFileNames()) ASSERT_TRUE(test::OrdinaryUser::lend(dataPath(name)));
        ASSERT_TRUE(QFile::setPermissions(dataPath(protectedName), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        prompt.shown.clear();
        bool restored = true;
        {
            test::OrdinaryUser user;
            if (!user.ok()) GTEST_SKIP() << "root could not become an ordinary user here";
            restored = restoreAllDatabases(chooser(backup));
        }
        EXPECT_FALSE(restored);
        EXPECT_TRUE(prompt.last().text.contains(dataPath(protectedName) + QStringLiteral(" (Permission denied)")))
            << prompt.last().text.toStdString();
        for (const QString& name : databaseFileNames())
            if (name != QLatin1String("QVBatchLog.dat")) {
                EXPECT_EQ(readFile(dataPath(name)), "live " + name.toLatin1());
            }
        EXPECT_EQ(readFile(dataPath(QStringLiteral("QVBatchLog.dat"))), "batches");
        QFile::setPermissions(dataPath(protectedName), QFile::ReadOwner | QFile::WriteOwner);
    }
}

// A restore the end of the program cut off after its journal is finished at
// the next start; new files that no restore journal names are the style
// pair's, for its own journal to settle.
TEST_F(DatabaseBackupTest, ARestoreCutOffAfterItsJournalIsFinishedAtTheNextStart)
{
    writeDataFiles("live ");
    writeFile(dataPath(QStringLiteral("QVRecipe.dat.qvsave-new")), "restored recipes");
    writeFile(dataPath(QStringLiteral("QVRItems.dat.qvsave-new")), "restored items");
    writeFile(dataPath(QStringLiteral("QVRestore.jnl")), "#qvsave-set\nQVRecipe.dat\nQVRItems.dat\n");
    removeLeftoverSaveFiles();
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVRecipe.dat"))), "restored recipes");
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVRItems.dat"))), "restored items");
    EXPECT_FALSE(QFileInfo::exists(dataPath(QStringLiteral("QVRestore.jnl"))));

    // A style save's journal and its new files: the restore's recovery leaves them to it.
    writeFile(dataPath(QStringLiteral("QVStyle.dat.qvsave-new")), "new styles");
    writeFile(dataPath(QStringLiteral("QVCategory.dat.qvsave-new")), "new categories");
    writeFile(dataPath(QStringLiteral("QVStyle.jnl")), "#qvsave-set\nQVCategory.dat\nQVStyle.dat\n");
    EXPECT_EQ(recoverRestoredDataSet(paths::dataFolder()).error, 0);
    EXPECT_TRUE(QFileInfo::exists(dataPath(QStringLiteral("QVStyle.dat.qvsave-new"))));
    removeLeftoverSaveFiles();
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVStyle.dat"))), "new styles");
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVCategory.dat"))), "new categories");

    // And the other way round: the style pair's recovery, finding no journal
    // of its own, leaves the new files a pending restore journal names.
    writeFile(dataPath(QStringLiteral("QVStyle.dat.qvsave-new")), "restored styles");
    writeFile(dataPath(QStringLiteral("QVRestore.jnl")), "#qvsave-set\nQVStyle.dat\n");
    EXPECT_EQ(BeerStyles::recoverStyleFiles(paths::dataFolder()), 0);
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVStyle.dat.qvsave-new"))), "restored styles");
    EXPECT_EQ(removeLeftoverSaveFiles().error, 0);
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVStyle.dat"))), "restored styles");
}

// Ended after any of its steps (each write, rename, sync and removal), or
// with any one of them failing, a restore leaves the next start either the
// data as it was or the backup's, whole. When it is the backup's, the data as
// it was is kept whole in the folder set aside; when it is the old data,
// nothing of it lies only in such a folder.
TEST_F(DatabaseBackupTest, ARestoreEndedOrFailingAtAnyStepLeavesTheOldDataOrTheBackupsWhole)
{
    const QString backup = path(QStringLiteral("Saves/2026-12-01"));
    QMap<QString, QByteArray> oldSet, backupSet;
    for (const QString& name : databaseFileNames()) {
        oldSet[name] = "live " + name.toLatin1();
        // The backup has no comment pool and no batch log yet.
        if (name == QLatin1String("QVComment.dat") || name == QLatin1String("QVBatchLog.dat")) continue;
        backupSet[name] = "saved " + name.toLatin1();
        writeFile(QDir(backup).filePath(name), backupSet[name]);
    }
    for (const bool end : {true, false}) {
        DataSetRestore r;
        const int steps = qv::testing::faultAtEveryStep(
            end,
            [&] {
                QDir(paths::dataFolder()).removeRecursively();
                QDir(paths::backupsFolder()).removeRecursively();
                QDir().mkpath(paths::dataFolder());
                for (auto it = oldSet.cbegin(); it != oldSet.cend(); ++it) writeFile(dataPath(it.key()), it.value());
                r = DataSetRestore();
            },
            [&] { r = restoreDataSet(backup, paths::dataFolder(), paths::backupsFolder()); },
            [&](bool ended) {
                // A failure before the commit changed nothing, as it tells.
                if (!ended && !r.changed()) {
                    EXPECT_EQ(filesIn(paths::dataFolder()), oldSet);
                }
                // The next start.
                const StartRecovery start = removeLeftoverSaveFiles();
                EXPECT_EQ(start.error, 0) << start.failedFile.toStdString();
                const bool restored =
                    test::expectOldOrRestoredWhole(filesIn(paths::dataFolder()), oldSet, backupSet, oldSet);
                // Nothing to tell, but a restore the end met right at its
                // journal: found committed with nothing moved yet, told
                // finished; prepared whole without it, told not made.
                const QString what = QStringLiteral("The Restore of Your Data from a Backup, Begun Earlier, ");
                EXPECT_TRUE(start.notices.isEmpty() ||
                            (restored && start.notices == QStringList{what + QStringLiteral(
                                                                          "Was Found Made but Not Confirmed, and Was Finished.")}) ||
                            (!restored && start.notices == QStringList{what + QStringLiteral(
                                                                           "Was Not Made: Its Files Are as They Were Before It.")}))
                    << start.notices.join(u'|').toStdString();
                // As the restore told.
                EXPECT_TRUE(ended || r.changed() == restored);
            });
        // Every copy, new file, journal, move and replacement was a step.
        EXPECT_GT(steps, 60) << (end ? "ended" : "failing once");
    }
}

// A restore journal that does not prove itself whole is never read: judged
// by the files, of which none waits, it changes nothing. The brewer's own
// ".new" files beside the data files stay where they are, and the journal is
// kept under Backups and told.
TEST_F(DatabaseBackupTest, ARestoreJournalNotWholeIsKeptAndToldAndChangesNothingWhenNoFileOfItWaits)
{
    writeDataFiles("live ");
    writeFile(dataPath(QStringLiteral("QVRecipe.dat.new")), "my draft of the recipes");
    writeFile(dataPath(QStringLiteral("QVComment.dat.new")), "my draft of the comments");
    const QByteArray damaged = "QVRecipe.dat\nQVComment.dat\n";
    writeFile(dataPath(QStringLiteral("QVRestore.jnl")), damaged);
    const QMap<QString, QByteArray> before = filesIn(paths::dataFolder());

    const StartRecovery start = removeLeftoverSaveFiles();
    EXPECT_EQ(start.error, 0);
    const QString movedTo = QDir(paths::backupsFolder()).filePath(QStringLiteral("Unfinished change 2026-12-14 10.00.00"));
    ASSERT_EQ(start.notices.size(), 1);
    EXPECT_EQ(start.notices.first().toStdString(),
              (QStringLiteral("The Journal of The Restore of Your Data from a Backup, Begun Earlier, Is Not Whole, and "
                             "Nothing of the Change Waited Beside the Data, So Quintavelo Wrote No Data File: They Are "
                             "as They Were Found.\n\nIts Journal and What Was Found of It Were Moved to ") +
                  movedTo + QLatin1Char('.'))
                  .toStdString());
    QMap<QString, QByteArray> after = before;
    after.remove(QStringLiteral("QVRestore.jnl"));
    EXPECT_EQ(filesIn(paths::dataFolder()), after);
    EXPECT_EQ(readFile(QDir(movedTo).filePath(QStringLiteral("QVRestore.jnl"))), damaged);
    // Told once: the next start finds nothing.
    forgetToldChanges(start);
    EXPECT_TRUE(removeLeftoverSaveFiles().notices.isEmpty());
}

// A restore's journal is never finished over a data file saved after it was
// written (as a program that went on past an unfinished restore could have):
// that save stays, the journal is moved out of the way, and the start says so.
// An inventory restore left to the next start (its journal committed, its
// files not all in place) never acts on the files a full restore writes: the
// full restore from the menu finishes it first, and its journal, if still
// there, is moved aside whole with the data as it was.
TEST_F(DatabaseBackupTest, AFullRestoreFinishesOrSetsAsideAnInventoryRestoreLeftPending)
{
    const QString full = path(QStringLiteral("Saves/full"));
    for (const QString& name : databaseFileNames()) writeFile(QDir(full).filePath(name), "full " + name.toLatin1());
    const QString inventoryBackup = path(QStringLiteral("Saves/inventory"));
    writeFile(QDir(inventoryBackup).filePath(QStringLiteral("QVInvMalt.dat")), "inventory's malt");
    const QString journalName = QString::fromLatin1(kInventoryRestoreJournalFileName);
    const auto leavePending = [&] {
        QDir(paths::dataFolder()).removeRecursively();
        QDir(paths::backupsFolder()).removeRecursively();
        writeDataFiles("live ");
        test::restoreCutOffAfterItsJournal(inventoryBackup, inventoryRestoreSet());
        ASSERT_TRUE(QFileInfo::exists(dataPath(journalName)));
    };

    leavePending();
    const QByteArray journal = readFile(dataPath(journalName));
    const DataSetRestore r = restoreDataSet(full, paths::dataFolder(), paths::backupsFolder());
    EXPECT_EQ(r.error, 0);
    EXPECT_TRUE(r.keptAside.contains(journalName));
    EXPECT_EQ(r.keptFolder, keptFolder() + QStringLiteral(" (2)")); // the first is the inventory restore's
    EXPECT_EQ(readFile(QDir(r.keptFolder).filePath(journalName)), journal);
    EXPECT_EQ(removeLeftoverSaveFiles().error, 0);
    for (const QString& name : databaseFileNames()) EXPECT_EQ(readFile(dataPath(name)), "full " + name.toLatin1());

    leavePending();
    prompt.answers = {MsgAnswer::Yes};
    EXPECT_TRUE(restoreAllDatabases(chooser(full)));
    for (const QString& name : databaseFileNames()) EXPECT_EQ(readFile(dataPath(name)), "full " + name.toLatin1());
    // The inventory restore's folder keeps the malt it replaced; the full
    // restore's keeps the malt that restore put in place.
    EXPECT_EQ(readFile(QDir(keptFolder()).filePath(QStringLiteral("QVInvMalt.dat"))), "live QVInvMalt.dat");
    const QString second = keptFolder() + QStringLiteral(" (2)");
    EXPECT_EQ(readFile(QDir(second).filePath(QStringLiteral("QVInvMalt.dat"))), "inventory's malt");
    EXPECT_FALSE(QFileInfo::exists(QDir(second).filePath(journalName)));
    EXPECT_EQ(removeLeftoverSaveFiles().error, 0);
    for (const QString& name : databaseFileNames()) EXPECT_EQ(readFile(dataPath(name)), "full " + name.toLatin1());
}

TEST_F(DatabaseBackupTest, ARestoreJournalIsNeverFinishedOverALaterSave)
{
    writeDataFiles("live ");
    writeFile(dataPath(QStringLiteral("QVBatchLog.dat")), "batches");
    const QString backup = path(QStringLiteral("Saves/2026-12-01"));
    for (const QString& name : databaseFileNames()) writeFile(QDir(backup).filePath(name), "saved " + name.toLatin1());
    test::restoreCutOffAfterItsJournal(backup);
    const QString supplies = dataPath(QStringLiteral("QVInvSupplies.dat"));
    ASSERT_EQ(saveWholeFile(supplies, "supplies bought since"), 0);

    const StartRecovery start = removeLeftoverSaveFiles();
    EXPECT_EQ(start.error, 0);
    ASSERT_EQ(start.notices.size(), 1);
    // Put back (here nothing was replaced yet) and told with the file and why;
    // never "nothing changed".
    EXPECT_EQ(start.notices.first(),
              QStringLiteral("The Restore of Your Data from a Backup, Begun Earlier, Could Not Be Finished, So Every Data "
                             "File It Had Replaced Was Put Back as It Was Before It Began:\n\n    %1: Was Changed After "
                             "It Began\n\nIts Journal and What Was Found of It Were Moved to %2.")
                  .arg(supplies,
                       QDir(paths::backupsFolder()).filePath(QStringLiteral("Unfinished change 2026-12-14 10.00.00"))));
    EXPECT_EQ(readFile(supplies), "supplies bought since");
    for (const QString& name : databaseFileNames()) {
        if (name == QLatin1String("QVInvSupplies.dat")) continue;
        EXPECT_EQ(readFile(dataPath(name)),
                  name == QLatin1String("QVBatchLog.dat") ? QByteArray("batches") : "live " + name.toLatin1());
    }
    // Nothing of the restore is left in the data folder.
    EXPECT_EQ(QDir(paths::dataFolder()).entryList(QDir::Files | QDir::Hidden).size(), databaseFileNames().size());
}

// A data folder with no files yet backs up nothing, and says so.
// The restore opens at a folder that holds a backup: the remembered folder when
// it is one, else the newest backup in it; a remembered folder that is gone
// gives the data's Backups folder.
TEST_F(DatabaseBackupTest, RestoreOpensAtAFolderThatHoldsABackup)
{
    const QString base = path(QStringLiteral("usb/Backups"));
    for (const char* day : {"2026-01-05", "2026-02-10", "2026-03-15"}) QDir().mkpath(base + QLatin1Char('/') + day);
    writeFile(base + QStringLiteral("/2026-01-05/QVRecipe.dat"), "r");
    writeFile(base + QStringLiteral("/2026-02-10/QVRecipe.dat"), "r");
    const struct {
        const char* what;
        QString remembered;
        QString expected;
    } cases[] = {
        {"the newest dated backup", base, base + QStringLiteral("/2026-02-10")},
        {"a backup folder itself", base + QStringLiteral("/2026-01-05"), base + QStringLiteral("/2026-01-05")},
        {"a folder that is gone", path(QStringLiteral("gone/Backups")), paths::backupsFolder()},
    };
    for (const auto& c : cases) {
        settings.save(QStringLiteral("Settings"), QStringLiteral("Backup Path"), c.remembered);
        asked.clear();
        EXPECT_FALSE(restoreAllDatabases(chooser(QString())));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].start, c.expected) << c.what;
    }
}

TEST_F(DatabaseBackupTest, BackupWithNoDataFilesSaysNothingWasCopied)
{
    const QString target = path(QStringLiteral("empty-backup"));
    QDir().mkpath(target);
    backupAllDatabases(chooser(target));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("There Are No Database Files to Back Up Yet; Nothing Was Copied"));
    EXPECT_TRUE(QDir(target).entryList(QDir::Files).isEmpty());
}

TEST_F(DatabaseBackupTest, SecondBackupOfTheDayAsksBeforeOverwriting)
{
    writeDataFiles("first ");
    backupAllDatabases(chooser(dated()));
    writeDataFiles("second ");
    const QString recipeCopy = QDir(dated()).filePath(QStringLiteral("QVRecipe.dat"));

    prompt.shown.clear();
    prompt.answers = {MsgAnswer::No};
    backupAllDatabases(chooser(dated()));
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Backup files already exist in this folder.  Overwrite them?"));
    EXPECT_EQ(prompt.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompt.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(prompt.shown[1].text, QStringLiteral("Quintavelo Database Backup Canceled"));
    EXPECT_EQ(prompt.shown[1].title, QStringLiteral("Backup Quintavelo Databases"));
    EXPECT_EQ(readFile(recipeCopy), "first QVRecipe.dat");

    prompt.answers = {MsgAnswer::Yes};
    backupAllDatabases(chooser(dated()));
    EXPECT_EQ(readFile(recipeCopy), "second QVRecipe.dat");
    EXPECT_EQ(prompt.last().text, QStringLiteral("The Full Database Backup Has Completed Successfully"));
}

TEST_F(DatabaseBackupTest, BackupUnderTheRememberedPathAndCancelling)
{
    writeDataFiles("x ");
    const QString usb = path(QStringLiteral("usb/Backups"));
    settings.save(QStringLiteral("Settings"), QStringLiteral("Backup Path"), usb);
    settings.saveOrder.clear();

    backupAllDatabases(chooser(QString()));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].start, usb + QStringLiteral("/2026-12-14"));
    // The proposed folders are made before the chooser opens and stay after a cancel.
    EXPECT_TRUE(QFileInfo(usb + QStringLiteral("/2026-12-14")).isDir());
    EXPECT_TRUE(settings.saveOrder.isEmpty());
    EXPECT_TRUE(prompt.shown.isEmpty());

    EXPECT_FALSE(restoreAllDatabases(chooser(QString())));
    EXPECT_EQ(asked.last().start, usb);
    EXPECT_TRUE(settings.saveOrder.isEmpty());
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(DatabaseBackupTest, DataFolderIsRefusedAsBackupTargetAndRestoreSource)
{
    writeDataFiles("live ");
    // The same folder reached another way: through ".." and through a link.
    const QString viaDots = paths::dataFolder() + QStringLiteral("/../Data/");
    const QString link = path(QStringLiteral("DataLink"));
    ASSERT_TRUE(QFile::link(paths::dataFolder(), link));

    for (const QString& chosen : {viaDots, link}) {
        prompt.shown.clear();
        backupAllDatabases(chooser(chosen));
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.last().text, QStringLiteral("You Cannot Save Backups to the Source Folder"));
        EXPECT_EQ(prompt.last().title, QStringLiteral("Invalid Folder Selected"));
        EXPECT_EQ(prompt.last().icon, MsgIcon::Critical);

        prompt.shown.clear();
        EXPECT_FALSE(restoreAllDatabases(chooser(chosen)));
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.last().text, QStringLiteral("You Cannot Restore Backups from the Data Folder"));
        EXPECT_EQ(prompt.last().title, QStringLiteral("Invalid Folder Selected"));
    }
    EXPECT_FALSE(settings.contains(QStringLiteral("Settings"), QStringLiteral("Backup Path")));
    for (const QString& name : databaseFileNames())
        if (name != QLatin1String("QVBatchLog.dat")) {
            EXPECT_EQ(readFile(dataPath(name)), "live " + name.toLatin1());
        }
}

TEST_F(DatabaseBackupTest, RestoreNeedsTheRecipeFileInTheFolder)
{
    writeDataFiles("live ");
    const QString partial = path(QStringLiteral("Saves/partial"));
    for (const QString& name : databaseFileNames())
        if (name != QLatin1String("QVRecipe.dat")) writeFile(QDir(partial).filePath(name), "backup");

    EXPECT_FALSE(restoreAllDatabases(chooser(partial)));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text,
              QStringLiteral("No Backup Files in this Folder, Be Sure to Double-Click the Desired Folder"));
    EXPECT_EQ(prompt.last().title, QStringLiteral("Quintavelo 2"));
    EXPECT_EQ(prompt.last().icon, MsgIcon::Critical);
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVStyle.dat"))), "live QVStyle.dat");
    // The folder is remembered before it is looked into.
    EXPECT_EQ(backupPathSaved(), partial);
}

TEST_F(DatabaseBackupTest, FailedCopiesAreReportedByName)
{
    writeDataFiles("data ");
    const QString target = path(QStringLiteral("Target"));
    // A folder where a file should go, and a disk that fills up on another file.
    QDir().mkpath(QDir(target).filePath(QStringLiteral("QVStyle.dat")));
    writeFile(QDir(target).filePath(QStringLiteral("QVInvYeast.dat")), "earlier yeast");
    qv::testing::failWritesAfter(QStringLiteral("Target/QVInvYeast.dat"), 3);

    prompt.answers = {MsgAnswer::Cancel};
    backupAllDatabases(chooser(target));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("The Full Database Backup Did Not Complete.  These Files Could Not Be "
                                                 "Copied:\n\n"
                                                 "    QVStyle.dat (Path/File access error)\n"
                                                 "    QVInvYeast.dat (Disk full)\n\n"
                                                 "Choose Retry to copy them again (once there is room on the disk, for "
                                                 "example)."));
    EXPECT_EQ(prompt.last().title, QStringLiteral("Backup Quintavelo Databases"));
    EXPECT_EQ(prompt.last().icon, MsgIcon::Critical);
    EXPECT_EQ(prompt.last().buttons, MsgButtons::RetryCancel);
    // The failed copy left the earlier file whole; the files after it were copied.
    EXPECT_EQ(readFile(QDir(target).filePath(QStringLiteral("QVInvYeast.dat"))), "earlier yeast");
    EXPECT_EQ(readFile(QDir(target).filePath(QStringLiteral("QVInvSupplies.dat"))), "data QVInvSupplies.dat");
    qv::testing::failWritesAfter(QString(), 0);
}

TEST_F(DatabaseBackupTest, RememberedBaseIsCutAfterTheFirstBackupsFolder)
{
    const struct {
        const char* chosen;
        const char* remembered;
    } cases[] = {
        {"/home/u/QV/Backups/2026-12-14", "/home/u/QV/Backups"},
        {"/home/u/QV/Backups", "/home/u/QV/Backups"},
        {"/media/u/USB/Saves", "/media/u/USB/Saves"},
        {"/home/u/Backups/old/Backups/2026-01-02", "/home/u/Backups"},
        {"/home/u/BackupsOld/x", "/home/u/BackupsOld/x"},
        {"/home/u/BackupsOld/Backups/x", "/home/u/BackupsOld/Backups"},
        {"/home/u/backups/x", "/home/u/backups/x"},
        {"/Backups/2026-12-14", "/Backups"},
        {"/", "/"},
    };
    for (const auto& c : cases) {
        rememberBackupPath(QString::fromUtf8(c.chosen));
        EXPECT_EQ(backupPathSaved(), QString::fromUtf8(c.remembered)) << c.chosen;
        EXPECT_EQ(backupPath(), QString::fromUtf8(c.remembered));
    }
}

TEST_F(DatabaseBackupTest, RestoreFromTheMenuEndsTheProgramWithoutSaving)
{
    writeDataFiles("live ");
    const QString backup = path(QStringLiteral("Backups/2026-12-01"));
    for (const QString& name : databaseFileNames()) writeFile(QDir(backup).filePath(name), "saved");
    settings.save(QStringLiteral("Settings"), QStringLiteral("Backup Path"), backup);

    // The program's main window: the restore ends the program through it.
    mainForm = new frmMain;
    const QPointer<frmMain> mainWindow = mainForm;
    mainWindow->show();
    QString shownCaption;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<dlgSelectFolder*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        shownCaption = dlg->windowTitle();
        dlg->cmdSave->click();
    });
    mnuFileRestoreDB_Click(mainWindow);

    EXPECT_EQ(shownCaption, QStringLiteral("Restore All Quintavelo Databases"));
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVRecipe.dat"))), "saved");
    EXPECT_EQ(prompt.last().text, QStringLiteral("The Full Database Restore Has Completed Successfully\n\n"
                                                 "Your Data Files As They Were Before the Restore Are Kept in ") +
                                      keptFolder() + QStringLiteral(".\n\n") + kRestartLine);
    EXPECT_TRUE(dataRestored);
    EXPECT_TRUE(programEnd::ended());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(mainWindow);
}

TEST_F(DatabaseBackupTest, CancelledRestoreFromTheMenuKeepsTheProgramRunning)
{
    QWidget mainWindow;
    mainWindow.show();
    QTimer::singleShot(0, [] {
        if (auto* dlg = qobject_cast<dlgSelectFolder*>(QApplication::activeModalWidget())) dlg->cmdCancel->click();
    });
    mnuFileRestoreDB_Click(&mainWindow);
    EXPECT_FALSE(dataRestored);
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_TRUE(prompt.shown.isEmpty());
}

} // namespace

namespace {

class BackupOnAFullDiskTest : public DatabaseBackupTest {};

TEST_F(BackupOnAFullDiskTest, NoEmptyCopyIsLeftAndEachFailedFileIsNamed)
{
    // Data files larger than the room left, beside an earlier backup.
    for (const QString& name : databaseFileNames()) writeFile(dataPath(name), QByteArray(400, 'd'));
    const QString target = path(QStringLiteral("Target"));
    writeFile(QDir(target).filePath(QStringLiteral("QVStyle.dat")), "earlier styles");
    prompt.answers = {MsgAnswer::Yes}; // overwrite the earlier backup? not asked: no QVRecipe.dat there
    {
        test::FullDisk disk(100);
        backupAllDatabases(chooser(target));
    }
    EXPECT_TRUE(prompt.last().text.startsWith("The Full Database Backup Did Not Complete."));
    for (const QString& name : databaseFileNames())
        EXPECT_TRUE(prompt.last().text.contains("    " + name + " (Disk full)")) << name.toStdString();
    EXPECT_EQ(readFile(QDir(target).filePath(QStringLiteral("QVStyle.dat"))), "earlier styles");
    EXPECT_FALSE(QFile::exists(QDir(target).filePath(QStringLiteral("QVRecipe.dat"))));

    // Retry once there is room copies what failed, and says the backup is done.
    prompt.shown.clear();
    QDir().mkpath(path(QStringLiteral("Second")));
    QDir().mkpath(path(QStringLiteral("Third")));
    test::FullDisk disk(100);
    prompt.answers = {MsgAnswer::Retry};
    prompt.onMessage = [&](const test::ShownMessage&) { disk.makeRoom(); };
    backupAllDatabases(chooser(path(QStringLiteral("Second"))));
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[0].buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(prompt.last().text, "The Full Database Backup Has Completed Successfully");
    for (const QString& name : databaseFileNames())
        EXPECT_EQ(readFile(QDir(path(QStringLiteral("Second"))).filePath(name)), QByteArray(400, 'd')) << name.toStdString();

    // A disk that stays full is retried a few times, then told for good.
    prompt.shown.clear();
    prompt.onMessage = nullptr;
    test::FullDisk full(100);
    backupAllDatabases(chooser(path(QStringLiteral("Third"))));
    ASSERT_EQ(prompt.shown.size(), kMaxRetries + 1);
    EXPECT_EQ(prompt.last().buttons, MsgButtons::OK);
    EXPECT_TRUE(prompt.last().text.endsWith("    QVInvSupplies.dat (Disk full)"));
}

} // namespace
