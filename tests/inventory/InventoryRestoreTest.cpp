// File > Restore Inventory as one transaction: the question first, every
// backup file read whole, the inventory as it was kept whole under Backups,
// and a restore ended or failing at any step leaving the next start the old
// inventory or the backup's, whole.
#include "common/AppPaths.h"
#include "common/ErrorCodes.h"
#include "common/FileIO.h"
#include "inventory/InventoryBackup.h"
#include "inventory/InventoryFixture.h"
#include "inventory/InventoryPanel.h"
#include "inventory/frmInventory.h"
#include "services/DatabaseBackup.h"
#include "services/dlgSelectFolder.h"
#include "shell/StartUp.h"
#include "support/CutOffRestore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QTimer>

using namespace qv;
using namespace qv::test;

namespace {

// What a start tells of a restore it found committed, with nothing moved
// yet, and of one prepared whole whose journal is not there.
const QString finishedNotice = QStringLiteral(
    "The Restore of Your Inventory from a Backup, Begun Earlier, Was Found Made but Not Confirmed, and Was Finished.");
const QString notMadeNotice = QStringLiteral(
    "The Restore of Your Inventory from a Backup, Begun Earlier, Was Not Made: Its Files Are as They Were Before It.");

using Files = QMap<QString, QByteArray>;

class InventoryRestoreTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        startUp();
        for (int cat = 0; cat < kInvCategoryCount; ++cat)
            oldSet[inventoryFileName(cat)] = fileWith(cat, QStringLiteral("Old ") + invCategoryNameList()[cat]);
        putOldInventory();
    }

    // A category's file holding one item of that name.
    static QByteArray fileWith(int cat, const QString& itemName)
    {
        InvItem item = invNewItemDefaults(cat).fields;
        item[0] = itemName;
        return encodeInventoryFile(cat, {item});
    }
    // A backup in `backup` holding the files of these categories.
    Files writeBackup(const QList<int>& cats)
    {
        Files saved;
        QDir(backup).removeRecursively();
        QDir().mkpath(backup);
        for (int cat : cats) {
            saved[inventoryFileName(cat)] = fileWith(cat, QStringLiteral("Saved ") + invCategoryNameList()[cat]);
            writeFile(QDir(backup).filePath(inventoryFileName(cat)), saved[inventoryFileName(cat)]);
        }
        return saved;
    }
    // The old inventory in the data folder, nothing of an earlier restore
    // left, and the window open on it.
    void putOldInventory()
    {
        QDir(paths::dataFolder()).removeRecursively();
        QDir(paths::backupsFolder()).removeRecursively();
        for (auto it = oldSet.cbegin(); it != oldSet.cend(); ++it) writeFile(dataPath(it.key()), it.value());
        startAgain();
    }
    // The program's next start: nothing of the run before but its files, and
    // the Data and Backups folders it makes.
    void startAgain()
    {
        paths::ensureDataFolders();
        unloadAllWindows();
        resetInventoryForTests();
        inventoryState.reset();
        startUp();
        w = frmInventory::instance();
    }
    // File > Restore Inventory, the chooser taking the remembered folder.
    void restoreFromMenu()
    {
        settings.values[QStringLiteral("Settings/Backup Path")] = backup;
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<dlgSelectFolder*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->cmdSave->click();
        });
        w->mnuFileRestore->trigger();
    }
    // Items as text, by file: what the lists show, and what files hold.
    using Items = std::map<std::string, std::string>;
    static std::string itemsText(const std::vector<InvItem>& items)
    {
        QStringList rows;
        for (const InvItem& item : items) rows << item.join(QLatin1Char('|'));
        return rows.join(QLatin1Char('\n')).toStdString();
    }
    static Items shown()
    {
        Items all;
        for (int cat = 0; cat < kInvCategoryCount; ++cat)
            all[inventoryFileName(cat).toStdString()] = itemsText(inventory().items(cat));
        return all;
    }
    static Items held(const Files& files)
    {
        Items all;
        for (int cat = 0; cat < kInvCategoryCount; ++cat)
            all[inventoryFileName(cat).toStdString()] =
                itemsText(decodeInventoryFile(cat, files.value(inventoryFileName(cat))).items);
        return all;
    }
    static QStringList keptFolders()
    {
        return QDir(paths::backupsFolder()).entryList({QStringLiteral("Set aside by restore*")}, QDir::Dirs);
    }
    static QString keptFolder()
    {
        return QDir(paths::backupsFolder()).filePath(QStringLiteral("Set aside by restore 2026-12-14 17.30.05"));
    }
    // The old inventory with the backup's files in place of those it holds.
    Files restored(const Files& saved) const
    {
        Files all = oldSet;
        for (auto it = saved.cbegin(); it != saved.cend(); ++it) all[it.key()] = it.value();
        return all;
    }
    Files oldOf(const Files& saved) const
    {
        Files all;
        for (const QString& name : saved.keys()) all[name] = oldSet[name];
        return all;
    }

    const QString backup = path(QStringLiteral("Saves/2026-12-01"));
    Files oldSet;
    frmInventory* w = nullptr;
};

// The backup's files replace the inventory's, the others stay, the inventory
// as it was is kept whole under Backups, and the lists show the files; the
// question and the closing message say what happens and where the old files are.
TEST_F(InventoryRestoreTest, ReplacesTheFilesTheBackupHoldsAndKeepsTheOldOnesWhole)
{
    const QString asked = QStringLiteral("Replace the Current Inventory with the Backup in ") + backup +
                          QStringLiteral("?\n\nYour Current Inventory Files Are Kept Whole in a New Folder \"Set aside "
                                         "by restore\" in ") +
                          paths::backupsFolder() + QLatin1Char('.');
    const QString done = QStringLiteral("The Inventory Database Restore Has Completed Successfully\n\nYour Inventory "
                                        "Files As They Were Before the Restore Are Kept in ") +
                         keptFolder() + QLatin1Char('.');
    const struct {
        const char* what;
        QList<int> cats;
        QString notInBackup; // what both messages add
    } cases[] = {
        {"all five files", {invHops, invMalt, invOther, invYeast, invSupplies}, {}},
        {"two of them", {invMalt, invYeast}, QStringLiteral("\n\n    QVInvHops.dat\n    QVInvOther.dat\n    QVInvSupplies.dat")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        putOldInventory();
        const Files saved = writeBackup(c.cats);
        prompt.shown.clear();
        prompt.answers = {MsgAnswer::Yes};
        restoreFromMenu();

        ASSERT_EQ(prompt.shown.size(), 2) << prompt.texts().join('|').toStdString();
        const auto& question = prompt.shown[0];
        EXPECT_EQ(question.text, asked + (c.notInBackup.isEmpty() ? QString()
                                                                  : "\n\nThe Backup Does Not Hold These, Which Stay As "
                                                                    "They Are:" + c.notInBackup));
        EXPECT_EQ(question.buttons, MsgButtons::YesNo);
        EXPECT_EQ(question.defaultButton, MsgDefault::Second);
        EXPECT_EQ(question.title, QStringLiteral("Quintavelo 2"));
        EXPECT_EQ(prompt.last().text, done + (c.notInBackup.isEmpty() ? QString()
                                                                      : "\n\nThese Were Not in the Backup and Stay As "
                                                                        "They Were:" + c.notInBackup));
        EXPECT_EQ(prompt.last().icon, MsgIcon::None);
        EXPECT_EQ(prompt.last().title, QStringLiteral("Quintavelo 2"));

        // Only the five files are in the data folder: nothing of the restore's own.
        EXPECT_EQ(filesIn(paths::dataFolder()), restored(saved));
        EXPECT_EQ(shown(), held(restored(saved)));
        EXPECT_FALSE(dataChanged);
        EXPECT_EQ(keptFolders().size(), 1);
        EXPECT_EQ(filesIn(keptFolder()), oldOf(saved));
        EXPECT_EQ(settings.values.value(QStringLiteral("Settings/Backup Path")), backup);
    }
}

// No at the question, a folder without any of the files, and a backup file
// whose read fails change no file and no list, and keep nothing aside.
TEST_F(InventoryRestoreTest, ARestoreThatIsNotMadeChangesNothing)
{
    const struct {
        const char* what;
        std::function<void(const QString& backup)> prepare;
        MsgAnswer answer;
        bool asked;   // whether the question came
        QString told; // the box after it, if any
    } cases[] = {
        {"No at the question", [](const QString&) {}, MsgAnswer::No, true, {}},
        {"a folder without the inventory's files",
         [](const QString& folder) {
             QDir(folder).removeRecursively();
             writeFile(QDir(folder).filePath(QStringLiteral("QVRecipe.dat")), "recipes");
         },
         MsgAnswer::Yes, false,
         QStringLiteral("No Inventory Backup Files in this Folder, Be Sure to Double-Click the Desired Folder")},
        // A backup on a failing stick: a file whose read fails part-way is no file to restore.
        {"a backup file whose read fails",
         [](const QString& folder) {
             const QString malt = QDir(folder).filePath(QStringLiteral("QVInvMalt.dat"));
             QFile::remove(malt);
             ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), malt));
         },
         MsgAnswer::Yes, true,
         QStringLiteral("The Inventory Database Restore Did Not Complete, No Inventory File Was Changed:\n\n    ") +
             QDir(backup).filePath(QStringLiteral("QVInvMalt.dat")) + QStringLiteral(" (Device I/O error)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        putOldInventory();
        writeBackup({invHops, invMalt, invOther, invYeast, invSupplies});
        c.prepare(backup);
        prompt.shown.clear();
        prompt.answers = {c.answer};
        restoreFromMenu();

        QStringList told = prompt.texts();
        if (c.asked) {
            ASSERT_FALSE(told.isEmpty());
            EXPECT_TRUE(told.takeFirst().startsWith(QLatin1String("Replace the Current Inventory")));
        }
        EXPECT_EQ(told, c.told.isEmpty() ? QStringList() : QStringList{c.told});
        if (!c.told.isEmpty()) {
            EXPECT_EQ(prompt.last().icon, MsgIcon::Critical);
        }
        EXPECT_EQ(filesIn(paths::dataFolder()), oldSet);
        EXPECT_EQ(shown(), held(oldSet));
        EXPECT_TRUE(keptFolders().isEmpty());
    }
}

// Ended after any of its steps (each write, rename, sync and removal), or with
// any one of them failing, a restore leaves the next start the old inventory
// or the backup's in place of the files it holds, whole, and the lists show
// it. When it is the backup's, the files replaced are kept whole in the folder
// set aside; when it is the old inventory, nothing of it lies only there.
// A failure after the journal leaves the restore to the next start, and until
// then no list is written over the files.
TEST_F(InventoryRestoreTest, ARestoreEndedOrFailingAtAnyStepLeavesTheOldInventoryOrTheBackupsWhole)
{
    const QList<int> inBackup{invHops, invOther, invSupplies};
    const Files saved = writeBackup(inBackup);
    const Files newSet = restored(saved);
    for (const bool end : {true, false}) {
        bool leftToTheStart = false;
        const int steps = qv::testing::faultAtEveryStep(
            end,
            [&] {
                putOldInventory();
                prompt.shown.clear();
                prompt.answers = {MsgAnswer::Yes};
            },
            [&] {
                if (!end) return restoreFromMenu();
                // The end is thrown as an exception, which must not pass through
                // Qt's frames: the action's handler is called as the menu calls it.
                settings.values[QStringLiteral("Settings/Backup Path")] = backup;
                QTimer::singleShot(0, [] {
                    auto* d = qobject_cast<dlgSelectFolder*>(QApplication::activeModalWidget());
                    ASSERT_NE(d, nullptr);
                    d->cmdSave->click();
                });
                w->mnuFileRestore_Click();
            },
            [&](bool ended) {
                if (!ended) {
                    ASSERT_FALSE(prompt.shown.isEmpty());
                    const QString told = prompt.last().text;
                    if (told.startsWith(QLatin1String("The Inventory Database Restore Has Completed Successfully"))) {
                        EXPECT_EQ(filesIn(paths::dataFolder()), newSet);
                        EXPECT_EQ(shown(), held(newSet));
                    } else if (told.startsWith(QLatin1String("The Inventory Database Restore Will Be Finished When "
                                                             "Quintavelo Starts Again"))) {
                        leftToTheStart = true;
                        // The lists stay as they were and write nothing until then:
                        // not a new item when its tab is left, nor when the window closes.
                        EXPECT_EQ(shown(), held(oldSet));
                        const Files now = filesIn(paths::dataFolder());
                        w->selectTab(invMalt);
                        w->mnuEditAddNew_Click();
                        w->selectTab(invHops);
                        w->close();
                        EXPECT_EQ(filesIn(paths::dataFolder()), now);
                    } else {
                        EXPECT_TRUE(told.startsWith(QLatin1String("The Inventory Database Restore Did Not Complete, "
                                                                  "No Inventory File Was Changed:\n\n    ")))
                            << told.toStdString();
                        EXPECT_EQ(filesIn(paths::dataFolder()), oldSet);
                        EXPECT_EQ(shown(), held(oldSet));
                    }
                }
                // The run ends; a process that ended writes nothing more.
                if (ended) {
                    resetInventoryForTests();
                    inventoryState.reset();
                }
                unloadAllWindows();
                // The next start.
                const StartRecovery start = removeLeftoverSaveFiles();
                EXPECT_EQ(start.error, 0) << start.failedFile.toStdString();
                startAgain();
                const Files now = filesIn(paths::dataFolder());
                // Nothing to tell, but a restore the end met right at its
                // journal: found committed with nothing moved yet, told
                // finished; prepared whole without it, told not made.
                EXPECT_TRUE(start.notices.isEmpty() ||
                            (start.notices == QStringList{finishedNotice} && now == newSet) ||
                            (start.notices == QStringList{notMadeNotice} && now == oldSet))
                    << start.notices.join(u'|').toStdString();
                EXPECT_EQ(shown(), held(now));
                expectOldOrRestoredWhole(now, oldSet, newSet, oldOf(saved));
            });
        // Every copy, new file, journal, move and sync was a step.
        EXPECT_GT(steps, 30) << (end ? "ended" : "failing once");
        if (!end) {
            EXPECT_TRUE(leftToTheStart);
        }
    }
}

// An inventory file kept as a link elsewhere is replaced where the link ends,
// the link staying a link; the restore's journal lies in the data folder, and
// a start finds it and finishes the restore cut off after it.
TEST_F(InventoryRestoreTest, AFileKeptAsALinkIsReplacedWhereItEndsAlsoByTheNextStart)
{
    const QString malt = QStringLiteral("QVInvMalt.dat");
    const QString elsewhere = path(QStringLiteral("Elsewhere"));
    const Files saved = writeBackup({invMalt});
    const QString journal = dataPath(QString::fromLatin1(kInventoryRestoreJournalFileName));
    bool cutOff = false;
    for (int step = 0; step < 200 && !cutOff; ++step) {
        QDir(elsewhere).removeRecursively();
        QDir(paths::backupsFolder()).removeRecursively();
        writeFile(QDir(elsewhere).filePath(malt), oldSet[malt]);
        QFile::remove(dataPath(malt));
        ASSERT_TRUE(QFile::link(QDir(elsewhere).filePath(malt), dataPath(malt)));
        qv::testing::crashAfterSteps(step);
        try {
            restoreDataSet(backup, paths::dataFolder(), paths::backupsFolder(), inventoryRestoreSet());
        } catch (const qv::testing::SimulatedCrash&) {
        }
        qv::testing::crashAfterSteps(-1);
        cutOff = QFileInfo::exists(journal);
    }
    ASSERT_TRUE(cutOff);
    EXPECT_FALSE(QFileInfo::exists(QDir(elsewhere).filePath(QString::fromLatin1(kInventoryRestoreJournalFileName))));

    const StartRecovery start = removeLeftoverSaveFiles();
    EXPECT_EQ(start.error, 0);
    // Cut off right after its journal: finished, and told so.
    EXPECT_EQ(start.notices, QStringList{finishedNotice});
    EXPECT_TRUE(QFileInfo(dataPath(malt)).isSymLink());
    EXPECT_EQ(filesIn(elsewhere), (Files{{malt, saved[malt]}}));
    EXPECT_EQ(filesIn(keptFolder()), (Files{{malt, oldSet[malt]}}));
}

// A start that cannot finish an inventory restore says so, naming it, the
// file and the cause, and changes nothing; the next one finishes it.
TEST_F(InventoryRestoreTest, AStartFinishesAnInventoryRestoreOrSaysWhyNot)
{
    const Files saved = writeBackup({invMalt, invYeast});
    restoreCutOffAfterItsJournal(backup, inventoryRestoreSet());
    const QString journal = dataPath(QString::fromLatin1(kInventoryRestoreJournalFileName));
    ASSERT_TRUE(QFileInfo::exists(journal));

    qv::testing::failStepOnce(0);
    StartRecovery start = removeLeftoverSaveFiles();
    EXPECT_EQ(start.error, errDeviceFailing);
    EXPECT_TRUE(unfinishedSaveText(start).startsWith(
        QStringLiteral("Quintavelo Could Not Finish the Restore of Your Inventory from a Backup:\n\n    ") +
        paths::dataFolder()))
        << unfinishedSaveText(start).toStdString();
    EXPECT_TRUE(QFileInfo::exists(journal));
    for (auto it = oldSet.cbegin(); it != oldSet.cend(); ++it) EXPECT_EQ(readFile(dataPath(it.key())), it.value());

    start = removeLeftoverSaveFiles();
    EXPECT_EQ(start.error, 0);
    EXPECT_EQ(start.notices, QStringList{finishedNotice});
    EXPECT_EQ(filesIn(paths::dataFolder()), restored(saved));
    ASSERT_EQ(keptFolders(), QStringList{QFileInfo(keptFolder()).fileName()});
    EXPECT_EQ(filesIn(keptFolder()), oldOf(saved));
}

} // namespace
