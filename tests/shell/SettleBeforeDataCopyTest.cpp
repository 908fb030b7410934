// File > Backup All Databases and File > Restore All Databases meet work the
// brewer typed and has not saved: rows typed into the inventory window's
// Supplies tab (the tab not yet left), a changed recipe, a new batch log, a
// dialog holding typed values. Each is asked about before anything is copied. Yes saves it
// (so the backup holds it, or the restore keeps it in the data set aside);
// Cancel calls the command off with the files and windows as they were. No
// leaves it out: a backup keeps it in its window, still counted as unsaved,
// so quitting asks about it again; a restore replaces the data and the
// program ends without it, while a restore that replaces nothing leaves it
// where it was (a dialog's typed values a restore's No drops, as quitting does).
#include "MainWindowFixture.h"
#include "batchlog/BatchLogRecord.h"
#include "batchlog/frmBatchLog.h"
#include "batchlog/frmBatchLogList.h"
#include "common/AppState.h"
#include "inventory/Inventory.h"
#include "inventory/InventoryFiles.h"
#include "inventory/InventoryModel.h"
#include "inventory/ShoppingList.h"
#include "inventory/dlgInvChange.h"
#include "inventory/frmInventory.h"
#include "kit/UiForm.h"
#include "kit/UiTypedValues.h"
#include "library/frmRecipeList.h"
#include "recipe/RecipeDocument.h"
#include "recipe/frmRecipe.h"
#include "services/DatabaseBackup.h"
#include "services/dlgSelectFolder.h"
#include "shell/UiProgramEnd.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <optional>

using namespace qv;
using namespace qv::test;

namespace {

// A restore that fails replaces nothing: a folder stands where a data file belongs.
enum class Command { Backup, Restore, RestoreThatFails };

const QString kBackupDone = QStringLiteral("The Full Database Backup Has Completed Successfully");
const QString kBackupCanceled = QStringLiteral("Quintavelo Database Backup Canceled");
const QString kInventoryQuestion = QStringLiteral("Inventory has Changed, Save Changes?");
const QString kRecipeQuestion = QStringLiteral("Recipe has Changed, Save Changes?");
const QString kBatchLogQuestion = QStringLiteral("Batch Log has Changed, Save Changes?");
const QString kKeepQuestion = QStringLiteral("Keep the Values Entered in \"Inventory Change\"?");

// The row of an inventory list, as its window shows it, whose first column reads `name`.
int shownRow(frmInventory* inv, int category, const QString& name)
{
    const QAbstractItemModel* rows = inv->lvInventory[category]->model();
    for (int r = 0; r < rows->rowCount(); ++r)
        if (rows->index(r, 0).data().toString().trimmed() == name) return r;
    return -1;
}
QString shownQuantity(frmInventory* inv, int category, int row)
{
    return inv->lvInventory[category]->model()->index(row, 1).data().toString().trimmed();
}

// Unsaved work of one kind: how the brewer makes it, the question that asks
// about it, the data file that holds it once saved, the bytes that show it is
// there, and whether the brewer sees it on the screen and the program counts
// it as unsaved (given the dialog of the case while it is open).
struct Work {
    const char* name;
    std::function<void(frmMain*)> make;
    QString question;
    QString file;
    // Whether the file's bytes hold the work.
    std::function<bool(const QByteArray&)> holds;
    std::function<bool(dlgInvChange* open)> shown;
    std::function<bool(dlgInvChange* open)> counted;
    // Quitting asks about it again (the inventory's own close writes its lists unasked).
    bool askedAgainAtTheEnd = true;
    // Typed in a dialog still open: the command runs inside the dialog's loop.
    bool inDialog = false;
};

std::function<bool(const QByteArray&)> holdsBytes(const QByteArray& text)
{
    return [text](const QByteArray& bytes) { return bytes.contains(text); };
}

frmInventory* inventoryTab(frmMain* m, int category)
{
    m->mnuViewInventory->trigger();
    frmInventory* inv = frmInventory::instance();
    inv->selectTab(category);
    return inv;
}

// Types into the dialog's quantity box as the brewer does.
void typeQuantity(dlgInvChange* dialog, const QString& text)
{
    dialog->txtQty->setFocus();
    dialog->txtQty->selectAll();
    QTest::keyClicks(dialog->txtQty, text);
}

// Looks at the modal windows as the brewer does: the folder chooser takes
// the folder it proposes, and the change dialog in front goes to `onDialog`.
void watchModalWindows(QTimer& watch, std::function<void(dlgInvChange*)> onDialog)
{
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [onDialog = std::move(onDialog)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* chooser = qobject_cast<dlgSelectFolder*>(modal)) return chooser->cmdSave->click();
        if (auto* dialog = dynamic_cast<dlgInvChange*>(modal)) onDialog(dialog);
    });
    watch.start();
}

// The changed malt item in the inventory window: the change of the dialog added to its 1.0.
bool showsChangedMalt()
{
    frmInventory* inv = findForm<frmInventory>();
    if (!inv || !inv->isVisible()) return false;
    const int row = shownRow(inv, invMalt, QStringLiteral("Handed Malt"));
    return row >= 0 && shownQuantity(inv, invMalt, row) == QStringLiteral("3.5");
}

std::vector<Work> works()
{
    return {
        {"SuppliesRow",
         [](frmMain* m) {
             // Typed into a new row of the Supplies tab; the tab is not left.
             frmInventory* inv = inventoryTab(m, invSupplies);
             inv->mnuEditAddNew->trigger();
             QLineEdit* name = inv->txtSupplyItem[0];
             name->setFocus();
             name->selectAll();
             QTest::keyClicks(name, QStringLiteral("Handed Brush"));
         },
         kInventoryQuestion, QStringLiteral("QVInvSupplies.dat"), holdsBytes("Handed Brush"),
         [](dlgInvChange*) {
             frmInventory* inv = findForm<frmInventory>();
             return inv && inv->isVisible() && inv->tbsOptions->currentIndex() == invSupplies &&
                    shownRow(inv, invSupplies, QStringLiteral("Handed Brush")) >= 0;
         },
         [](dlgInvChange*) { return findForm<frmInventory>() && findForm<frmInventory>()->hasUnsavedWork(); },
         false},
        {"Recipe",
         [](frmMain* m) {
             m->mnuViewRecipeList->trigger();
             frmRecipeList::instance()->mnuFileNew->trigger();
             frmRecipe::instance()->txtRecipeTitle->setText(QStringLiteral("Beside Brown"));
         },
         kRecipeQuestion, QStringLiteral("QVRecipe.dat"), holdsBytes("Beside Brown"),
         [](dlgInvChange*) {
             frmRecipe* recipe = findForm<frmRecipe>();
             return recipe && recipe->isVisible() && recipe->txtRecipeTitle->text() == QStringLiteral("Beside Brown");
         },
         [](dlgInvChange*) {
             // The window asks at its close and the program's end, and its Save button says so.
             frmRecipe* recipe = findForm<frmRecipe>();
             return recipe && recipe->hasUnsavedWork() && currentRecipe().isChanged();
         }},
        {"BatchLog",
         [](frmMain* m) {
             // A new log of a saved recipe, its boil time typed.
             m->mnuViewRecipeList->trigger();
             frmRecipeList::instance()->mnuFileNew->trigger();
             frmRecipe* recipe = frmRecipe::instance();
             recipe->txtRecipeTitle->setText(QStringLiteral("Logged Brown"));
             recipe->mnuFileSave->trigger();
             recipe->mnuFileBatchLog->trigger();
             frmBatchLogList::instance()->cmdAddNew->click();
             QLineEdit* boil = frmBatchLog::loaded()->txtBoilTime;
             boil->setFocus();
             boil->selectAll();
             QTest::keyClicks(boil, QStringLiteral("75"));
         },
         kBatchLogQuestion, QStringLiteral("QVBatchLog.dat"),
         [](const QByteArray& bytes) {
             for (qsizetype at = 0; at + kBatchLogRecordLength <= bytes.size(); at += kBatchLogRecordLength) {
                 BatchLogRec log;
                 if (decodeBatchLog(bytes.mid(at, kBatchLogRecordLength), log) && log.boilTime == 75) return true;
             }
             return false;
         },
         [](dlgInvChange*) {
             frmBatchLog* log = frmBatchLog::loaded();
             return log && log->isVisible() && log->txtBoilTime->text() == QStringLiteral("75");
         },
         [](dlgInvChange*) { return frmBatchLog::loaded() && frmBatchLog::loaded()->hasUnsavedWork(); }},
        {"InventoryChangeDialog",
         [](frmMain* m) {
             // A new malt item (1.0 on hand), then its change dialog opened.
             frmInventory* inv = inventoryTab(m, invMalt);
             inv->mnuEditAddNew->trigger();
             QLineEdit* name = inv->txtMaltItem[0];
             name->setFocus();
             name->selectAll();
             QTest::keyClicks(name, QStringLiteral("Handed Malt"));
             inv->cmdDelta[invMalt]->click();
         },
         kKeepQuestion, QStringLiteral("QVInvMalt.dat"),
         [](const QByteArray& bytes) {
             // The item saved with the change added to its 1.0.
             for (const InvItem& item : decodeInventoryFile(invMalt, bytes).items)
                 if (item.value(0).trimmed() == QStringLiteral("Handed Malt") && item.value(1).trimmed() == QStringLiteral("3.5"))
                     return true;
             return false;
         },
         // The dialog still open with what was typed, or its change in the window.
         [](dlgInvChange* open) {
             return (open && open->isVisible() && open->txtQty->text() == QStringLiteral("2.5")) || showsChangedMalt();
         },
         [](dlgInvChange* open) {
             return (open && open->isVisible() && open->holdsTypedValues()) || (showsChangedMalt() && findForm<frmInventory>()->hasUnsavedWork());
         },
         true, true},
    };
}

struct CopyCase {
    Work work;
    Command command;
    MsgAnswer answer;
};

class SettleBeforeDataCopyTest : public MainWindowTest, public ::testing::WithParamInterface<CopyCase> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        clock.current = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
        resetInventoryForTests();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        resetInventoryForTests();
        shoppingList().clear();
    }

    QString dated() const { return QDir(paths::backupsFolder()).filePath(QStringLiteral("2026-12-14")); }
    QString earlierBackup() const { return QDir(paths::backupsFolder()).filePath(QStringLiteral("2026-12-01")); }
    // The folder a restore keeps the data as it stood in.
    QString setAside() const
    {
        const QStringList found =
            QDir(paths::backupsFolder()).entryList({QStringLiteral("Set aside by restore*")}, QDir::Dirs);
        return found.isEmpty() ? QString() : QDir(paths::backupsFolder()).filePath(found.first());
    }

    // The command, from the main window's File menu; the folder chooser
    // takes the folder it proposes.
    void run(Command command)
    {
        if (command != Command::Backup) {
            for (const QString& name : databaseFileNames()) writeFile(QDir(earlierBackup()).filePath(name), "saved");
            settings.save(QStringLiteral("Settings"), QStringLiteral("Backup Path"), earlierBackup());
        }
        if (command == Command::RestoreThatFails) {
            QFile::remove(dataPath(QStringLiteral("QVStyle.dat")));
            QDir().mkpath(dataPath(QStringLiteral("QVStyle.dat")));
        }
        (command == Command::Backup ? m->mnuFileBackupDB : m->mnuFileRestoreDB)->trigger();
    }
};

TEST_P(SettleBeforeDataCopyTest, TheWorkIsAskedAboutAndTheFilesHoldWhatWasAnswered)
{
    const CopyCase& c = GetParam();
    const bool backup = c.command == Command::Backup;
    start();
    QPointer<frmMain> main = mainForm;
    // The case's question takes its answer; every other question about work
    // is answered Yes, and the restore's own question too. Once the program
    // is asked to end, every question is answered Yes.
    bool ending = false;
    prompt.onMessage = [&](const ShownMessage& shown) {
        if (shown.buttons == MsgButtons::YesNoCancel)
            prompt.answers.push_front(!ending && shown.text == c.work.question ? c.answer : MsgAnswer::Yes);
        else if (shown.buttons == MsgButtons::YesNo)
            prompt.answers.push_front(MsgAnswer::Yes);
    };
    const auto finished = [&] {
        for (const QString& text : prompt.texts())
            if (text == kBackupDone || text == kBackupCanceled || text.contains(QStringLiteral("Full Database Restore")))
                return true;
        // A restore called off tells nothing of its own.
        return c.answer == MsgAnswer::Cancel && !backup && prompt.texts().contains(c.work.question);
    };
    // Once the command has run: what it told, whether the program runs on as
    // it was, what the brewer sees, what the program counts as unsaved, and
    // whether the data holds the work.
    const QString inData = dataPath(c.work.file);
    const QString inBackup = QDir(dated()).filePath(c.work.file);
    QStringList told;
    bool ranOn = false;
    std::optional<bool> shownAfter;
    bool countedAfter = false;
    bool dataHeld = false;
    const auto look = [&](dlgInvChange* open) {
        told = prompt.texts();
        ranOn = main && main->isVisible() && !programEnd::underWay() && !dataRestored && setAside().isEmpty();
        shownAfter = c.work.shown(open);
        countedAfter = c.work.counted(open);
        dataHeld = c.work.holds(readFile(inData));
    };
    // The program's end, as the brewer quits after a backup's No.
    const auto quit = [&] {
        ending = true;
        main->mnuFileExit->trigger();
    };

    // The folder chooser takes the folder it proposes; the dialog of the case
    // is typed into and the command given while it is open. When the command
    // leaves the dialog open, it is looked at, then closed (or the program
    // quit from it).
    bool commandGiven = false;
    QPointer<dlgInvChange> typedDialog;
    QTimer watch;
    watchModalWindows(watch, [&](dlgInvChange* dialog) {
        if (commandGiven) {
            if (dialog != typedDialog || shownAfter || !finished()) return;
            look(dialog);
            if (backup && c.answer == MsgAnswer::No)
                QMetaObject::invokeMethod(dialog, quit, Qt::QueuedConnection);
            else
                dialog->reject();
            return;
        }
        commandGiven = true;
        typedDialog = dialog;
        typeQuantity(dialog, QStringLiteral("2.5"));
        ASSERT_TRUE(dialog->holdsTypedValues());
        // From the dialog's loop, as a menu command comes; the watch then goes on answering the chooser.
        QMetaObject::invokeMethod(dialog, [&] { run(c.command); }, Qt::QueuedConnection);
    });
    prompt.shown.clear();
    c.work.make(main);
    if (!c.work.inDialog) {
        // What making the work told (a recipe saved without yeast) is not the command's.
        prompt.shown.clear();
        commandGiven = true;
        run(c.command);
    }
    ASSERT_TRUE(commandGiven);
    // The command runs to its end (once the dialog's caller has done its work).
    ASSERT_TRUE(QTest::qWaitFor(finished, 5000)) << prompt.texts().join(u'|').toStdString();
    QTest::qWait(20);
    if (!shownAfter && !programEnd::underWay()) look(nullptr);
    watch.stop();

    const QStringList texts = prompt.texts();
    ASSERT_TRUE(texts.contains(c.work.question)) << texts.join(u'|').toStdString();
    if (!backup) {
        // The restore's own question comes first, as the brewer reads it before the others.
        EXPECT_TRUE(texts.first().startsWith(QStringLiteral("Replace All Current Quintavelo Data"))) << texts.first().toStdString();
    }
    const bool saved = c.answer == MsgAnswer::Yes;

    if (c.command == Command::Restore && c.answer != MsgAnswer::Cancel) {
        // The data is the backup's; what was saved before is kept aside, and
        // the program ends without asking again or writing over it.
        EXPECT_EQ(readFile(inData), "saved");
        ASSERT_FALSE(setAside().isEmpty());
        EXPECT_EQ(c.work.holds(readFile(QDir(setAside()).filePath(c.work.file))), saved);
        EXPECT_TRUE(dataRestored);
        EXPECT_TRUE(QTest::qWaitFor([&] { return programEnd::ended(); }, 5000));
        EXPECT_EQ(readFile(inData), "saved");
        EXPECT_EQ(prompt.texts().count(c.work.question), 1);
        return;
    }

    // The program runs on; nothing was copied unless the backup was made.
    ASSERT_TRUE(shownAfter.has_value());
    EXPECT_TRUE(ranOn);
    if (backup) {
        EXPECT_EQ(told.last(), c.answer == MsgAnswer::Cancel ? kBackupCanceled : kBackupDone) << told.join(u'|').toStdString();
        if (c.answer == MsgAnswer::Cancel) {
            EXPECT_FALSE(QFileInfo::exists(inBackup));
            // Called off, the backup leaves no empty dated folder of its own.
            EXPECT_FALSE(QFileInfo::exists(dated()));
        } else {
            EXPECT_EQ(c.work.holds(readFile(inBackup)), saved);
        }
    }
    EXPECT_EQ(dataHeld, saved);

    // Yes saved it; No and Cancel keep it where it was, still counted as
    // unsaved, but for a dialog's values that a restore's No dropped.
    const bool dropped = c.work.inDialog && !backup && c.answer == MsgAnswer::No;
    EXPECT_EQ(*shownAfter, !dropped);
    EXPECT_EQ(countedAfter, !saved && !dropped);

    if (!backup || c.answer != MsgAnswer::No) return;
    // Quitting asks about it again (or the inventory's close writes it), and saves it.
    if (!c.work.inDialog) quit();
    EXPECT_TRUE(QTest::qWaitFor([&] { return programEnd::ended(); }, 5000)) << prompt.texts().join(u'|').toStdString();
    EXPECT_EQ(prompt.texts().count(c.work.question), c.work.askedAgainAtTheEnd ? 2 : 1);
    EXPECT_TRUE(c.work.holds(readFile(inData)));
}

std::vector<CopyCase> copyCases()
{
    std::vector<CopyCase> cases;
    for (const Work& w : works())
        for (Command command : {Command::Backup, Command::Restore, Command::RestoreThatFails})
            for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel}) cases.push_back({w, command, a});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Work, SettleBeforeDataCopyTest, ::testing::ValuesIn(copyCases()),
                         [](const ::testing::TestParamInfo<CopyCase>& info) {
                             const MsgAnswer a = info.param.answer;
                             const Command command = info.param.command;
                             return std::string(info.param.work.name) +
                                    (command == Command::Backup    ? "Backup"
                                     : command == Command::Restore ? "Restore"
                                                                   : "RestoreThatFails") +
                                    (a == MsgAnswer::Yes ? "Yes" : a == MsgAnswer::No ? "No" : "Cancel");
                         });

} // namespace

// A dialog opened over another (the inventory's change dialog, itself open
// from the window) holds typed values, kept at the backup's question: its OK
// closes it, and the backup copies only once the code that opened it has
// taken its change. The dialog under it stays open as it was, whether its
// own typed values are left out or it holds none.
class BackupOverTwoDialogsTest : public SettleBeforeDataCopyTest {};

TEST_F(BackupOverTwoDialogsTest, TheKeptDialogsChangeIsTakenBeforeTheCopyAndTheOtherStaysOpen)
{
    for (const bool lowerTyped : {true, false}) {
        SCOPED_TRACE(lowerTyped ? "the lower dialog's values left out" : "nothing typed in the lower dialog");
        start();
        QPointer<frmMain> main = mainForm;
        int keepQuestions = 0;
        prompt.onMessage = [&](const ShownMessage& shown) {
            // The upper dialog is asked first.
            if (shown.text == kKeepQuestion) prompt.answers.push_front(++keepQuestions == 1 ? MsgAnswer::Yes : MsgAnswer::No);
            else if (shown.buttons != MsgButtons::OK) prompt.answers.push_front(MsgAnswer::Yes);
        };
        QPointer<dlgInvChange> lower;
        QPointer<dlgInvChange> upper;
        std::optional<double> taken;
        bool takenBeforeTheCopy = false;
        QString lowerText;
        bool lowerStayed = false;
        QTimer watch;
        watchModalWindows(watch, [&](dlgInvChange* dialog) {
            if (!lower) {
                lower = dialog;
                if (lowerTyped) typeQuantity(dialog, QStringLiteral("2.5"));
                lowerText = dialog->txtQty->text();
                // The code of the lower dialog opens the upper one and takes its change.
                QMetaObject::invokeMethod(
                    dialog,
                    [&] {
                        dlgInvChange over(nullptr);
                        upper = &over;
                        over.exec();
                        taken = over.delta();
                        takenBeforeTheCopy = !prompt.texts().contains(kBackupDone);
                    },
                    Qt::QueuedConnection);
                return;
            }
            if (dialog == upper && !upper->holdsTypedValues()) {
                typeQuantity(dialog, QStringLiteral("1.5"));
                QMetaObject::invokeMethod(dialog, [&] { run(Command::Backup); }, Qt::QueuedConnection);
                return;
            }
            if (dialog == lower && prompt.texts().contains(kBackupDone)) {
                lowerStayed =
                    lower->isVisible() && lower->txtQty->text() == lowerText && lower->holdsTypedValues() == lowerTyped;
                lower->reject();
            }
        });
        prompt.shown.clear();
        frmInventory* inv = inventoryTab(main, invMalt);
        inv->mnuEditAddNew->trigger();
        inv->cmdDelta[invMalt]->click();
        watch.stop();

        EXPECT_EQ(keepQuestions, lowerTyped ? 2 : 1) << prompt.texts().join(u'|').toStdString();
        EXPECT_TRUE(prompt.texts().contains(kBackupDone)) << prompt.texts().join(u'|').toStdString();
        ASSERT_TRUE(taken.has_value());
        EXPECT_EQ(*taken, 1.5);
        EXPECT_TRUE(takenBeforeTheCopy);
        EXPECT_TRUE(lowerStayed);
        ASSERT_TRUE(main);
        EXPECT_TRUE(main->isVisible());
        TearDown();
        SetUp();
    }
}
