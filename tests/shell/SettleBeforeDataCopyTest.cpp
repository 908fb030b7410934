// File > Backup All Databases and File > Restore All Databases meet work the
// brewer typed and has not saved: rows typed into the inventory window's
// Supplies tab (the tab not yet left), a changed recipe, a dialog holding
// typed values. Each is asked about before anything is copied: Yes saves it
// (so the backup holds it, or the restore keeps it in the data set aside),
// No drops it, Cancel calls the command off with the files as they were.
#include "MainWindowFixture.h"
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

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace qv;
using namespace qv::test;

namespace {

enum class Command { Backup, Restore };

const QString kBackupDone = QStringLiteral("The Full Database Backup Has Completed Successfully");
const QString kBackupCanceled = QStringLiteral("Quintavelo Database Backup Canceled");
const QString kInventoryQuestion = QStringLiteral("Inventory has Changed, Save Changes?");
const QString kRecipeQuestion = QStringLiteral("Recipe has Changed, Save Changes?");
const QString kKeepQuestion = QStringLiteral("Keep the Values Entered in \"Inventory Change\"?");

// Unsaved work of one kind: how the brewer makes it, the question that asks
// about it, the data file that holds it once saved, and the bytes that show
// it is there.
struct Work {
    const char* name;
    std::function<void(frmMain*)> make;
    QString question;
    QString file;
    // Whether the file's bytes hold the work.
    std::function<bool(const QByteArray&)> holds;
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
         kInventoryQuestion, QStringLiteral("QVInvSupplies.dat"), holdsBytes("Handed Brush")},
        {"Recipe",
         [](frmMain* m) {
             m->mnuViewRecipeList->trigger();
             frmRecipeList::instance()->mnuFileNew->trigger();
             frmRecipe::instance()->txtRecipeTitle->setText(QStringLiteral("Beside Brown"));
         },
         kRecipeQuestion, QStringLiteral("QVRecipe.dat"), holdsBytes("Beside Brown")},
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
         true},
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
        if (command == Command::Restore) {
            for (const QString& name : databaseFileNames()) writeFile(QDir(earlierBackup()).filePath(name), "saved");
            settings.save(QStringLiteral("Settings"), QStringLiteral("Backup Path"), earlierBackup());
        }
        (command == Command::Backup ? m->mnuFileBackupDB : m->mnuFileRestoreDB)->trigger();
    }
};

TEST_P(SettleBeforeDataCopyTest, TheWorkIsAskedAboutAndTheFilesHoldWhatWasAnswered)
{
    const CopyCase& c = GetParam();
    start();
    QPointer<frmMain> main = mainForm;
    // The case's question takes its answer; every other question about work
    // is answered Yes, and the restore's own question too.
    prompt.onMessage = [&](const ShownMessage& shown) {
        if (shown.buttons == MsgButtons::YesNoCancel)
            prompt.answers.push_front(shown.text == c.work.question ? c.answer : MsgAnswer::Yes);
        else if (shown.buttons == MsgButtons::YesNo)
            prompt.answers.push_front(MsgAnswer::Yes);
    };
    // The folder chooser takes the folder it proposes; the dialog of the case
    // is typed into and the command given while it is open.
    bool commandGiven = false;
    QPointer<dlgInvChange> typedDialog;
    bool dialogStayed = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* chooser = qobject_cast<dlgSelectFolder*>(modal)) return chooser->cmdSave->click();
        auto* dialog = dynamic_cast<dlgInvChange*>(modal);
        if (!dialog) return;
        if (commandGiven) {
            // Called off at the dialog's question: it stays open with what was typed, and is closed here.
            const bool calledOff = c.command == Command::Backup ? prompt.texts().contains(kBackupCanceled)
                                                                : prompt.texts().contains(kKeepQuestion) &&
                                                                      !programEnd::underWay();
            if (!calledOff || dialog != typedDialog) return;
            dialogStayed = dialog->isVisible() && dialog->txtQty->text() == QStringLiteral("2.5");
            dialog->reject();
            return;
        }
        commandGiven = true;
        typedDialog = dialog;
        dialog->txtQty->setFocus();
        dialog->txtQty->selectAll();
        QTest::keyClicks(dialog->txtQty, QStringLiteral("2.5"));
        ASSERT_TRUE(dialog->holdsTypedValues());
        // From the dialog's loop, as a menu command comes; the watch then goes on answering the chooser.
        QMetaObject::invokeMethod(dialog, [&] { run(c.command); }, Qt::QueuedConnection);
    });
    watch.start();
    prompt.shown.clear();
    c.work.make(main);
    if (!c.work.inDialog) {
        commandGiven = true;
        run(c.command);
    }
    ASSERT_TRUE(commandGiven);
    // The command runs to its end (once the dialog's caller has done its work).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const QString& text : prompt.texts())
                if (text == kBackupDone || text == kBackupCanceled || text.contains(QStringLiteral("Full Database Restore")))
                    return true;
            return c.answer == MsgAnswer::Cancel && c.command == Command::Restore && prompt.texts().contains(c.work.question);
        },
        5000))
        << prompt.texts().join(u'|').toStdString();
    watch.stop();
    QTest::qWait(20);

    const QStringList texts = prompt.texts();
    ASSERT_TRUE(texts.contains(c.work.question)) << texts.join(u'|').toStdString();
    if (c.command == Command::Restore) {
        // The restore's own question comes first, as the brewer reads it before the others.
        EXPECT_TRUE(texts.first().startsWith(QStringLiteral("Replace All Current Quintavelo Data"))) << texts.first().toStdString();
    }
    const QString inData = dataPath(c.work.file);

    if (c.answer == MsgAnswer::Cancel) {
        // Called off: nothing copied, the work still in its window, the program running.
        EXPECT_FALSE(QFileInfo::exists(QDir(dated()).filePath(c.work.file)));
        EXPECT_TRUE(setAside().isEmpty());
        EXPECT_FALSE(dataRestored);
        EXPECT_FALSE(programEnd::underWay());
        ASSERT_TRUE(main);
        EXPECT_TRUE(main->isVisible());
        if (c.command == Command::Backup) {
            EXPECT_EQ(texts.last(), kBackupCanceled);
        }
        if (c.work.inDialog) {
            EXPECT_TRUE(dialogStayed);
        } else if (c.work.question == kInventoryQuestion) {
            EXPECT_TRUE(frmInventory::instance()->hasUnsavedWork());
        } else {
            EXPECT_TRUE(currentRecipe().isChanged());
        }
        QTest::qWait(20);
        return;
    }

    const bool kept = c.answer == MsgAnswer::Yes;
    if (c.command == Command::Backup) {
        EXPECT_TRUE(texts.contains(kBackupDone)) << texts.join(u'|').toStdString();
        EXPECT_EQ(c.work.holds(readFile(QDir(dated()).filePath(c.work.file))), kept);
        EXPECT_EQ(c.work.holds(readFile(inData)), kept);
        // The program runs on with nothing left to ask about.
        ASSERT_TRUE(main);
        EXPECT_TRUE(main->isVisible());
        if (frmInventory* inv = findForm<frmInventory>()) {
            EXPECT_FALSE(inv->hasUnsavedWork());
        }
        if (findForm<frmRecipe>()) {
            EXPECT_FALSE(currentRecipe().isChanged());
        }
        return;
    }
    // The data is the backup's; what was saved before is kept aside, and the program ends.
    EXPECT_EQ(readFile(inData), "saved");
    ASSERT_FALSE(setAside().isEmpty());
    EXPECT_EQ(c.work.holds(readFile(QDir(setAside()).filePath(c.work.file))), kept);
    EXPECT_TRUE(dataRestored);
    EXPECT_TRUE(QTest::qWaitFor([&] { return programEnd::ended(); }, 5000));
}

std::vector<CopyCase> copyCases()
{
    std::vector<CopyCase> cases;
    for (const Work& w : works())
        for (Command command : {Command::Backup, Command::Restore})
            for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel}) cases.push_back({w, command, a});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Work, SettleBeforeDataCopyTest, ::testing::ValuesIn(copyCases()),
                         [](const ::testing::TestParamInfo<CopyCase>& info) {
                             const MsgAnswer a = info.param.answer;
                             return std::string(info.param.work.name) +
                                    (info.param.command == Command::Backup ? "Backup" : "Restore") +
                                    (a == MsgAnswer::Yes ? "Yes" : a == MsgAnswer::No ? "No" : "Cancel");
                         });

} // namespace
