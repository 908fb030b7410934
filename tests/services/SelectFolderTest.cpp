/*
 * Tests the dialog that picks a folder to back up to or restore from, built directly on a small
 * folder tree in the test's own directory. The open folder and the highlighted folder are two
 * different things: navigating changes the open one, and the save button is what turns it into the
 * selected folder. Messages and name prompts take their answers from prompt.answers and
 * prompt.inputs, which a test has to fill before it triggers the action.
 */
#include "services/SelectFolder.h"
#include "services/dlgSelectFolder.h"
#include "common/AppPaths.h"
#include "support/FaultyFiles.h"
#include "support/QvTest.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <QToolBar>
#include <QTreeWidget>

using namespace qv;

namespace {

class SelectFolderTest : public test::QvTest {
protected:
    void SetUp() override
    {
        test::QvTest::SetUp();
        root = path(QStringLiteral("Backups"));
        // mkpath makes missing parents as well, so this also creates the root and Old. The root
        // then has three direct subfolders, with deep one level further down.
        for (const char* sub : {"2026-12-01", "2026-12-14", "Old/deep"})
            QDir().mkpath(QDir(root).filePath(QString::fromLatin1(sub)));
        // The fields are the mode, the caption and the start folder, in that order.
        request = {0, QString(), root};
    }

    // The names the directory list shows below the open folder.
    static QStringList subfolderNames(const dlgSelectFolder& dlg)
    {
        QStringList names;
        // Takes the current item for the open folder. After a test has highlighted another folder
        // it would list that one's children, and without a current item the result is empty.
        QTreeWidgetItem* open = dlg.Dir1->currentItem();
        for (int i = 0; open && i < open->childCount(); ++i) names.append(open->child(i)->text(0));
        return names;
    }

    // Looks on all levels and takes the first match, or null if there is none. The tests therefore
    // use names that are not expected among the folders above the root.
    static QTreeWidgetItem* itemNamed(const dlgSelectFolder& dlg, const QString& name)
    {
        const auto found = dlg.Dir1->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Finds a toolbar button by its object name. It returns null for an unknown key, and the
    // callers trigger the result without a check.
    static QAction* button(const dlgSelectFolder& dlg, const char* key)
    {
        for (QAction* a : dlg.tbMain->actions())
            if (a->objectName() == QLatin1String(key)) return a;
        return nullptr;
    }

    // Hands the key press straight to the widget, so neither the focus nor an active window is
    // needed, and it has been handled on return.
    static void pressKey(QWidget* w, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }

    QString root;
    FolderRequest request;
};

TEST_F(SelectFolderTest, CaptionAndTextsFollowTheMode)
{
    // Mode 1 reads from the folder and mode 0 saves to it. Mode 7 stands for any other number: its
    // label is that of saving, but the button says just Save. An empty caption gives the title
    // Select Folder.
    const struct {
        qint16 mode;
        const char* caption;
        const char* title;
        const char* target;
        const char* save;
    } cases[] = {
        {1, "Restore All Quintavelo Databases", "Restore All Quintavelo Databases", "Read From:", "Read From"},
        {0, "Backup All Quintavelo Databases", "Backup All Quintavelo Databases", "Save To:", "Save To"},
        {0, "", "Select Folder", "Save To:", "Save To"},
        {7, "", "Select Folder", "Save To:", "Save"},
    };
    for (const auto& c : cases) {
        dlgSelectFolder dlg({static_cast<qint16>(c.mode), QString::fromLatin1(c.caption), root});
        EXPECT_EQ(dlg.windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(dlg.lblTarget->text(), QString::fromLatin1(c.target));
        EXPECT_EQ(dlg.cmdSave->text(), QString::fromLatin1(c.save));
    }
}

TEST_F(SelectFolderTest, OpensAtTheStartFolderOrTheHomeFolder)
{
    {
        dlgSelectFolder dlg(request);
        EXPECT_EQ(dlg.openFolderPath(), root);
        EXPECT_EQ(dlg.lblPath->text(), root);
        // Just the direct subfolders are listed; deep appears once Old is opened.
        EXPECT_EQ(subfolderNames(dlg), (QStringList{"2026-12-01", "2026-12-14", "Old"}));
        // The folders above the open one are listed too, from the root down.
        EXPECT_EQ(dlg.Dir1->topLevelItem(0)->text(0), QStringLiteral("/"));
    }
    request.startFolder = path(QStringLiteral("no/such/folder"));
    dlgSelectFolder dlg(request);
    // A start folder that does not exist is replaced by the home folder, without an error.
    EXPECT_EQ(dlg.openFolderPath(), QDir::cleanPath(QDir::homePath()));
}

TEST_F(SelectFolderTest, NavigatingAndChoosing)
{
    dlgSelectFolder dlg(request);
    // A double click opens a folder; a single click only highlights one.
    dlg.Dir1_DblClick(itemNamed(dlg, QStringLiteral("Old")));
    EXPECT_EQ(dlg.openFolderPath(), root + QStringLiteral("/Old"));
    EXPECT_EQ(subfolderNames(dlg), QStringList{QStringLiteral("deep")});
    dlg.Dir1->setCurrentItem(itemNamed(dlg, QStringLiteral("deep")));
    EXPECT_EQ(dlg.openFolderPath(), root + QStringLiteral("/Old"));

    button(dlg, "Up1Level")->trigger();
    EXPECT_EQ(dlg.openFolderPath(), root);

    // Enter on a highlighted folder opens it rather than choosing its parent.
    dlg.Dir1->setCurrentItem(itemNamed(dlg, QStringLiteral("2026-12-14")));
    pressKey(dlg.Dir1, Qt::Key_Return);
    EXPECT_EQ(dlg.openFolderPath(), root + QStringLiteral("/2026-12-14"));
    // Enter opened the folder but did not accept the dialog, so nothing is selected yet.
    EXPECT_TRUE(dlg.selectedFolder().isEmpty());

    dlg.cmdSave->click();
    EXPECT_EQ(dlg.selectedFolder(), root + QStringLiteral("/2026-12-14"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    dlgSelectFolder atRoot(request);
    atRoot.openFolder(QStringLiteral("/"));
    atRoot.tbMain_ButtonClick(QStringLiteral("Up1Level"));
    // The root has no folder above it, so going up leaves it open, and it can still be chosen.
    EXPECT_EQ(atRoot.openFolderPath(), QStringLiteral("/"));
    atRoot.cmdSave_Click();
    EXPECT_EQ(atRoot.selectedFolder(), QStringLiteral("/"));
}

TEST_F(SelectFolderTest, EveryWayOutButSaveReturnsNoFolder)
{
    const std::function<void(dlgSelectFolder&)> ways[] = {
        [](dlgSelectFolder& d) { d.cmdCancel->click(); },
        [](dlgSelectFolder& d) { pressKey(&d, Qt::Key_Escape); },
        [](dlgSelectFolder& d) { d.close(); },
    };
    for (const auto& leave : ways) {
        // Each way out gets a dialog of its own, because the result and the selection stay in the
        // object after it closes.
        dlgSelectFolder dlg(request);
        dlg.show();
        leave(dlg);
        EXPECT_TRUE(dlg.selectedFolder().isEmpty());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
}

TEST_F(SelectFolderTest, NewFolderNames)
{
    // The cases run in order against one dialog and one folder: the second New Folder is refused
    // because the case before made it. std::nullopt is a cancelled prompt.
    const struct {
        std::optional<QString> answer;
        bool made;
    } cases[] = {
        {QStringLiteral("Hops 2026"), true},
        {QStringLiteral("New Folder"), true},
        {QStringLiteral("New Folder"), false}, // exists now
        {QStringLiteral("a/b"), false},
        {QStringLiteral("../escape"), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("   "), false},
        {QString(), false},
        {std::nullopt, false},
    };
    dlgSelectFolder dlg(request);
    QStringList expected = subfolderNames(dlg);
    for (const auto& c : cases) {
        prompt.inputs = {c.answer};
        const QStringList before = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        dlg.tbMain_ButtonClick(QStringLiteral("MakeFolder"));
        const QStringList after = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Counting the folders on disk also notices one made under a name other than the one asked
        // for.
        EXPECT_EQ(after.size(), before.size() + (c.made ? 1 : 0)) << c.answer.value_or("(cancel)").toStdString();
        if (c.made) {
            expected.append(*c.answer);
            // The dialog lists names without regard to letter case, so the expected list is sorted
            // the same way: Hops 2026 and New Folder go between the dates and Old.
            expected.sort(Qt::CaseInsensitive);
        }
        // The list shows the new folder, but the open folder stays.
        EXPECT_EQ(subfolderNames(dlg), expected);
        EXPECT_EQ(dlg.openFolderPath(), root);
    }
    EXPECT_EQ(prompt.inputPrompts.first(), QStringLiteral("Enter Folder Name:"));
    // The name ../escape would land beside the root, where the counts above could not see it.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("escape"))));
}

TEST_F(SelectFolderTest, ANewFolderWhoseNameCouldNotBeSyncedIsNotMadeAndIsTold)
{
    dlgSelectFolder dlg(request);
    // Both rounds use the same name. Cancel has to come first, since it leaves no folder behind
    // and the name is still free for Retry.
    const QString name = QStringLiteral("Backups of today");
    // Cancelled, the folder is not there; Retry makes it anew, its parent synced again.
    for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::OK}) {
        SCOPED_TRACE(answer == MsgAnswer::Cancel ? "Cancel" : "Retry");
        prompt.shown.clear();
        prompt.inputs = {name};
        // OK is the answer that tries again. The failure is set for one time, so the second
        // attempt succeeds and one message is all there is.
        prompt.answers = {answer};
        qv::testing::failStepOnce(0); // the sync of the open folder, which holds the new one's name
        button(dlg, "MakeFolder")->trigger();
        // Takes back a failure that was not used, so that none is left waiting for a later step.
        qv::testing::failStepOnce(-1);
        ASSERT_EQ(prompt.shown.size(), 1);
        // Told by its cause, naming the folder.
        EXPECT_EQ(prompt.shown[0].text, QStringLiteral("The Disk Holding Backups of today Is Failing (an Input/Output Error)"));
        const bool made = answer == MsgAnswer::OK;
        EXPECT_EQ(QFileInfo(QDir(root).filePath(name)).isDir(), made);
        EXPECT_EQ(subfolderNames(dlg).contains(name), made);
    }
}

TEST_F(SelectFolderTest, ADriveThatCannotBeOpenedAsksAndGoesBack)
{
    dlgSelectFolder dlg(request);
    // A path that does not exist is added as a drive, so opening it fails on any machine.
    dlg.Drive1->addItem(QStringLiteral("/no/such/volume"), QStringLiteral("/no/such/volume"));
    const int before = dlg.Drive1->currentIndex();
    // Retry fails once more and asks again, and Ignore then gives up: two answers, two messages.
    prompt.answers = {MsgAnswer::Retry, MsgAnswer::Ignore};
    dlg.Drive1->setCurrentIndex(dlg.Drive1->count() - 1);

    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Drive Not Ready"));
    EXPECT_EQ(prompt.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompt.shown[0].buttons, MsgButtons::AbortRetryIgnore);
    // After giving up, the drive box returns to the entry it had before and the open folder is
    // unchanged.
    EXPECT_EQ(dlg.Drive1->currentIndex(), before);
    EXPECT_EQ(dlg.openFolderPath(), root);

    // A drive that opens shows its root.
    dlg.Drive1->addItem(programDir(), programDir());
    // An existing folder plays the part of a drive that opens. The message count below stays at
    // two.
    dlg.Drive1->setCurrentIndex(dlg.Drive1->count() - 1);
    EXPECT_EQ(dlg.openFolderPath(), programDir());
    EXPECT_EQ(prompt.shown.size(), 2);
}

TEST_F(SelectFolderTest, HelpOpensTheHelpFile)
{
    writeFile(paths::helpFilePath(), "help");
    dlgSelectFolder dlg(request);
    dlg.cmdHelp->click();
    ASSERT_EQ(help.calls.size(), 1);
    // The request for help is recorded in help.calls, so the test can check the file and the page
    // that were asked for.
    EXPECT_EQ(help.calls[0].helpFile, paths::helpFilePath());
    EXPECT_EQ(help.calls[0].page, QStringLiteral("select-folder.html"));
}

} // namespace
