// The web page dialog and the recipe list's Save as Web Page command.
#include "LibraryFixture.h"
#include "library/frmGenHTML.h"
#include "preferences/Measures.h"
#include "support/FullDisk.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace qv::test {
namespace {

// Opens the web page dialog on a small recipe, works its widgets as a user would, and checks the
// written page, the stored settings and the messages shown. The file dialog and the message box
// are scripted: a test sets dialogs.paths and prompt.answers before the click that uses them, then
// reads dialogs.requests and prompt.shown. Settings outlive a dialog within one test, so a second
// dialog opens with what the first one stored. The last test starts from the recipe list, where
// the dialog is modal and has to be driven from a timer.
class GenHtmlTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        amber.recipe.recipeName = fixedField(QStringLiteral("Amber Ale"), 60);
    }

    // The recipe the dialog publishes.
    RecipeData amber;
};

TEST_F(GenHtmlTest, FirstOpeningShowsTheDefaults)
{
    frmGenHTML d(amber);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Control HTML Generation"));
    EXPECT_TRUE(d.chkTag->isChecked());
    EXPECT_EQ(d.txtTag->text(), QStringLiteral("Top"));
    EXPECT_TRUE(d.txtTag->isEnabled());
    EXPECT_TRUE(d.chkReturn->isChecked());
    EXPECT_TRUE(d.chkReturn->isEnabled());
    EXPECT_TRUE(d.chkUnixName->isChecked());
    for (QCheckBox* c : {d.chkBefore, d.chkAddTitle, d.chkDownload, d.chkCosts, d.chkAfter, d.chkShortName})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    // The list type is spelled out because the pointers are of different widget classes, from
    // which a plain braced list could not deduce one element type.
    for (QWidget* w : std::initializer_list<QWidget*>{d.txtBefore, d.cmdBefore, d.txtAddTitle, d.cboAddTitle, d.txtFTP,
                                                      d.txtAfter, d.cmdAfter})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(d.cboSize->currentText(), QStringLiteral("Large"));
    EXPECT_EQ(d.cboAddTitle->currentText(), QStringLiteral("Before Title"));

    // The proposed name is worked out anew at each call from the recipe name and the current
    // ticks, so no click is needed between the checks. With the Unix tick on, the blank becomes an
    // underscore.
    EXPECT_EQ(d.proposedFileName(), QStringLiteral("Amber_Ale.htm"));
    d.chkUnixName->setChecked(false);
    EXPECT_EQ(d.proposedFileName(), QStringLiteral("Amber Ale.htm"));
    d.chkShortName->setChecked(true);
    // The short form of "Amber Ale" is in lower case and lacks the blank and both letters e, which
    // leaves "ambral".
    EXPECT_EQ(d.proposedFileName(), QStringLiteral("ambral.htm"));

    // The anchor switches the return link with it.
    d.chkTag->setChecked(false);
    EXPECT_FALSE(d.txtTag->isEnabled());
    EXPECT_FALSE(d.chkReturn->isEnabled());
    EXPECT_FALSE(d.chkReturn->isChecked());
    d.chkTag->setChecked(true);
    EXPECT_TRUE(d.chkReturn->isEnabled());
    // Ticking the anchor again only enables the return link; the tick it lost is not restored.
    EXPECT_FALSE(d.chkReturn->isChecked());
}

TEST_F(GenHtmlTest, OptionsAreKeptInTheirOrderHoweverTheDialogCloses)
{
    {
        frmGenHTML d(amber);
        d.chkDownload->setChecked(true);
        d.txtFTP->setText(QStringLiteral("/recipes/"));
        d.cboSize->setCurrentIndex(2);
        // Closing without Generate must store the options too. The block then destroys this
        // dialog, so the one opened below can know the values only from the settings.
        d.close(); // the close box
    }
    // The order of the writes is part of the check, not just their values. Only the first 18 saves
    // are compared, one for each key listed.
    EXPECT_EQ(settings.saveOrder.mid(0, 18),
              (QStringList{"HTMLgen/HTML Path", "HTMLgen/Import Path", "HTMLgen/HREF Check", "HTMLgen/HREF Tag",
                           "HTMLgen/Before Check", "HTMLgen/Before File", "HTMLgen/Title Size", "HTMLgen/Add Title Check",
                           "HTMLgen/Title Text", "HTMLgen/Title Text Loc", "HTMLgen/FTP Check", "HTMLgen/FTP Dir",
                           "HTMLgen/Include Costs", "HTMLgen/After Check", "HTMLgen/After File", "HTMLgen/Return Check",
                           "HTMLgen/Short Filename", "HTMLgen/Unix Filename"}));
    frmGenHTML again(amber);
    EXPECT_TRUE(again.chkDownload->isChecked());
    // The box is enabled without a click here, so restoring the tick must also switch the widgets
    // that depend on it.
    EXPECT_TRUE(again.txtFTP->isEnabled());
    EXPECT_EQ(again.txtFTP->text(), QStringLiteral("/recipes/"));
    EXPECT_EQ(again.cboSize->currentIndex(), 2);
}

TEST_F(GenHtmlTest, BrowseKeepsThePathAsChosen)
{
    frmGenHTML d(amber);
    // The browse button is disabled until its option is ticked, and click() on a disabled button
    // does nothing.
    d.chkBefore->setChecked(true);
    dialogs.paths = {QStringLiteral("/Web/Site/Header.htm")};
    d.cmdBefore->click();
    EXPECT_EQ(d.txtBefore->text(), QStringLiteral("/Web/Site/Header.htm"));
    EXPECT_EQ(d.importPath, QStringLiteral("/Web/Site"));
    EXPECT_EQ(dialogs.requests.last().title, QStringLiteral("Select Before Recipe Title File"));
    EXPECT_TRUE(dialogs.requests.last().fileMustExist);
    // An empty path stands for Cancel in the file dialog. The request is still recorded, so its
    // title can be checked while the text box stays empty.
    dialogs.paths = {QString()};
    d.chkAfter->setChecked(true);
    d.cmdAfter->click();
    // The trailing blank belongs to the expected title.
    EXPECT_EQ(dialogs.requests.last().title, QStringLiteral("Select After Recipe Title File "));
    EXPECT_TRUE(d.txtAfter->text().isEmpty());
}

// Generate with a ticked file option but no path: told, unticked, saved so.
TEST_F(GenHtmlTest, GenerateWritesThePageAndClosesTheDialog)
{
    const QString page = path(QStringLiteral("Amber_Ale.htm"));
    {
        frmGenHTML d(amber);
        // The option is ticked while its path box is still empty, which is the case Generate has
        // to catch.
        d.chkBefore->setChecked(true);
        dialogs.paths = {page};
        d.cmdGenerate->click();
        // Stops the test if no message came, since the checks below read the last one. The missing
        // file name does not end the command: the same click goes on to ask for the page's file.
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.last().text, QStringLiteral("No File Specified for Before Recipe Title"));
        EXPECT_EQ(prompt.last().title, QStringLiteral("Missing Filename"));
        EXPECT_FALSE(d.chkBefore->isChecked());
        const FileDialogRequest& r = dialogs.requests.last();
        EXPECT_EQ(r.title, QStringLiteral("Generate HTML"));
        EXPECT_EQ(r.fileName, QStringLiteral("Amber_Ale.htm"));
        EXPECT_EQ(r.defaultExt, QStringLiteral("htm"));
        EXPECT_EQ(r.filter, QStringLiteral("HTML Files (*.htm)|*.htm*|All Files (*.*)|*.*"));
        EXPECT_TRUE(r.overwritePrompt);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(readFile(page).startsWith("<HTML>\r\n<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                          "charset=utf-8\"><TITLE>Ale -- Amber Ale</TITLE></HEAD>\r\n"));
    // The tick was taken back before the options were stored, so the setting is "0" although the
    // user had ticked the box.
    EXPECT_EQ(settings.get(QStringLiteral("HTMLgen"), QStringLiteral("Before Check"), QString()), QStringLiteral("0"));
    // The path is kept as a folder, without the name of the page.
    EXPECT_EQ(settings.get(QStringLiteral("HTMLgen"), QStringLiteral("HTML Path"), QString()), programDir());

    // Cancel in the file dialog leaves the dialog open; a failed write is told.
    frmGenHTML d(amber);
    dialogs.paths = {QString()};
    d.cmdGenerate->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    // Drops the earlier messages so that the count below covers the failed write alone.
    prompt.shown.clear();
    const QString nowhere = path(QStringLiteral("missing/folder/x.htm"));
    dialogs.paths = {nowhere};
    // OK would try the write again, as the full disk test shows, and this folder would still be
    // absent. Cancel ends the attempt after one message.
    prompt.answers = {MsgAnswer::Cancel};
    d.cmdGenerate->click();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("Path ") + nowhere + QStringLiteral(" Not Found"));
    EXPECT_EQ(prompt.last().buttons, MsgButtons::OKCancel);
}

// A full disk is told with the disk-full message; OK, once there is room,
// writes the page after all, and the old page stood whole until then.
TEST_F(GenHtmlTest, AFullDiskIsToldAndTheRetryWritesThePage)
{
    const QString page = path(QStringLiteral("Amber_Ale.htm"));
    // An old page is in place first, so that a write which cut it short before failing would be
    // noticed.
    writeFile(page, "the page of last week");
    frmGenHTML d(amber);
    dialogs.paths = {page};
    {
        test::FullDisk disk(40);
        // Runs while the message is up, between the failed write and the retry: it checks that the
        // old page is untouched and then frees the disk, so that the retry can succeed.
        prompt.onMessage = [&](const ShownMessage&) {
            EXPECT_EQ(readFile(page), "the page of last week");
            disk.makeRoom();
        };
        d.cmdGenerate->click();
    }
    // The callback holds a reference to the disk object, which ended with the block above, so it
    // must not be called again.
    prompt.onMessage = nullptr;
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("The Disk is Full")});
    EXPECT_EQ(prompt.last().buttons, MsgButtons::OKCancel);
    EXPECT_TRUE(readFile(page).startsWith("<HTML>\r\n"));
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// The list publishes the stored recipe and puts the recipe window's back.
TEST_F(GenHtmlTest, SaveAsWebPagePublishesTheStoredRecipeAndKeepsTheOpenOne)
{
    storeRecipes({{1, "Stored Stout", "", 0, "", 2}});
    frmRecipeList* list = frmRecipeList::instance();
    // Gives the open recipe a name and number that differ from the stored one, and marks it
    // changed, so that any mix-up between the two shows in the checks at the end.
    currentRecipe().changeRecord([&](RecipeRecord& r) {
        r.recipeName = fixedField(QStringLiteral("Unsaved Work"), 60);
        r.recipeId = 7;
    });
    currentRecipe().recChanged();
    // A copy, not a reference, so it keeps the name from before the command whatever happens to
    // the open recipe.
    const RecipeRecord held = currentRecipe().recipe();

    const QString page = path(QStringLiteral("stout.htm"));
    dialogs.paths = {page};
    bool shown = false;
    // The toolbar command does not return until the modal dialog closes, so the clicks are queued
    // beforehand and run inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmGenHTML*>(QApplication::activeModalWidget());
        // A failed assertion leaves only this lambda, not the test. The flag set after it is
        // checked later to prove that the dialog was reached.
        ASSERT_NE(d, nullptr);
        shown = true;
        EXPECT_EQ(d->proposedFileName(), QStringLiteral("Stored_Stout.htm"));
        d->cmdGenerate->click();
    });
    list->tvRecipes->setCurrentIndex(list->findNode(QStringLiteral("R1")));
    list->tbToolBar_ButtonClick(QStringLiteral("genHTML"));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(readFile(page).contains("<H1>Stored Stout</H1>"));
    EXPECT_EQ(currentRecipe().recipe().recipeName, held.recipeName);
    EXPECT_EQ(currentRecipe().recipe().recipeId, 7);
    // The unsaved mark has to survive as well, or the user could lose work without being asked to
    // save it.
    EXPECT_TRUE(currentRecipe().isChanged());

    // A group node publishes nothing.
    list->mnuSortBy_Click(sortByType);
    list->tvRecipes->setCurrentIndex(list->findNode(recipeTypes[0]));
    // No timer is queued this time, as no dialog should open. An unchanged number of requests
    // shows that no file was asked for.
    const auto requests = dialogs.requests.size();
    list->mnuFileGenHTML_Click();
    EXPECT_EQ(dialogs.requests.size(), requests);
}

} // namespace
} // namespace qv::test
