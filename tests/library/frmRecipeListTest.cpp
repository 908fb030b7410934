#include "LibraryFixture.h"
#include "services/Global.h"
#include "kit/UiForm.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "batchlog/BatchLog.h"
#include "library/RecipeCodec.h"
#include "preferences/PropertiesBoxes.h"
#include "preferences/frmProperties.h"
#include "recipe/frmRecipe.h"
#include "support/RecipeFileBuilders.h"
#include "support/SmallLibrary.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

using namespace qv;

namespace {

class frmRecipeListTest : public test::LibraryTest {
protected:
    // A small library with equal names, equal dates, a free slot and a recipe
    // named like the group nodes' tag.
    void storeSmallLibrary()
    {
        storeRecipes(test::smallLibrary());
        RecipeStore().deleteRecipe(test::kSmallLibraryDeletedSlot);
    }

    frmRecipeList* list() { return frmRecipeList::instance(); }

    QModelIndex node(const QString& key) { return list()->findNode(key); }

    void select(const QString& key)
    {
        list()->tvRecipes->setCurrentIndex(node(key));
        list()->tvRecipes_Click();
    }
    void open(const QString& key)
    {
        select(key);
        list()->tvRecipes_DblClick();
    }
    int storedRecipes() const
    {
        int n = 0;
        readStoredRecipes([&](RecipeRecord&) { ++n; });
        return n;
    }
};

TEST_F(frmRecipeListTest, EachSortModeGroupsNumbersAndOrders)
{
    storeSmallLibrary();
    frmRecipeList* w = list();
    for (const test::SortedTree& c : test::smallLibraryTrees()) {
        w->mnuSortBy_Click(c.mode);
        EXPECT_EQ(treeTexts(w->tvRecipes), c.tree) << c.mode;
        EXPECT_EQ(w->lblTitle->text(), QStringLiteral(" Sorted ") + sortModeName(c.mode) + QStringLiteral(": 5"));
        for (int m = 0; m < kRecipeSortModes; ++m) EXPECT_EQ(w->mnuSortBy[m]->isChecked(), m == c.mode);
    }
    // Node conventions; the numbered name is only shown, the stored one stays.
    const QModelIndex second = node("R2");
    ASSERT_TRUE(second.isValid());
    EXPECT_EQ(frmRecipeList::nodeTag(second), "IPA 1");
    EXPECT_EQ(frmRecipeList::nodeImage(second), "Leaf");
    EXPECT_EQ(frmRecipeList::nodeTag(node("Infusion")), "Parent");
    EXPECT_EQ(frmRecipeList::nodeImage(node("Infusion")), "ClosedBook");
    RecipeData stored;
    ASSERT_EQ(RecipeStore().loadRecipe(2, stored), LoadOutcome::Loaded);
    EXPECT_EQ(trimBlanks(stored.recipe.recipeName), "IPA");
    // The rebuild left the free slot for the next new recipe.
    EXPECT_EQ(recipeLibrary().findNextRecipeSlot(), 5);
}

TEST_F(frmRecipeListTest, LoadReadsSettingsAndUnloadSavesThem)
{
    storeSmallLibrary();
    settings.save("Recipe List", "Sort By", "3");
    settings.save("Recipe List", "Show Log Count", "True");
    settings.save("Recipe List", "WindowState", "2"); // never read
    frmRecipeList* w = list();
    EXPECT_EQ(w->windowTitle(), "Quintavelo Recipe List");
    EXPECT_EQ(recipeLibrary().sortMode(), 3);
    EXPECT_TRUE(w->mnuSortBy[3]->isChecked());
    EXPECT_TRUE(w->mnuSortLogCount->isChecked());
    EXPECT_FALSE(w->isMaximized());
    EXPECT_EQ(w->lblTitle->text(), " Sorted By Date: 5");

    // The menu item turns the count off and rebuilds in the same mode.
    w->mnuSortLogCount->trigger();
    EXPECT_FALSE(w->mnuSortLogCount->isChecked());
    EXPECT_EQ(recipeLibrary().sortMode(), 3);
    EXPECT_EQ(w->lblTitle->text(), " Sorted By Date: 5");
    w->tbToolBar_ButtonClick("Sortdes");
    EXPECT_EQ(recipeLibrary().sortMode(), 1);
    w->mnuSortBy[4]->trigger();
    EXPECT_EQ(recipeLibrary().sortMode(), 4);
    EXPECT_TRUE(w->mnuSortBy[4]->isChecked());

    settings.saveOrder.clear();
    w->show();
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(isFormLoaded("frmRecipeList")); // only hidden
    EXPECT_EQ(settings.get("Recipe List", "Sort By", ""), "4");
    EXPECT_EQ(settings.get("Recipe List", "Show Log Count", ""), "False");
    EXPECT_EQ(settings.saveOrder.mid(0, 3),
              (QStringList{"Recipe List/Sort By", "Recipe List/Show Log Count", "Recipe List/WindowState"}));
    EXPECT_EQ(settings.saveOrder.size(), 7);

    // A mode the menu does not have builds the name order.
    test::unloadAllWindows();
    settings.save("Recipe List", "Sort By", "9");
    list();
    EXPECT_EQ(recipeLibrary().sortMode(), 0);
}

// The counts come from one look at the batch-log file per build: a log added
// since the last build shows at the next one.
TEST_F(frmRecipeListTest, LogCountsFollowTheFileFromBuildToBuild)
{
    storeSmallLibrary();
    const QString logs = paths::dataFile(QString::fromLatin1(kBatchLogFileName));
    const auto writeLogs = [&](const QList<int16_t>& owners) {
        QByteArray bytes;
        for (int16_t owner : owners) bytes += encodeBatchLog(newBatchLogRecord(owner, 1, "May-03-2008", 10));
        ASSERT_EQ(saveWholeFile(logs, bytes), 0);
    };
    writeLogs({1, 4, 1});
    frmRecipeList* w = list();
    w->mnuSortLogCount->trigger();
    ASSERT_TRUE(w->mnuSortLogCount->isChecked());
    EXPECT_EQ(treeTexts(w->tvRecipes),
              (QStringList{"amber", "Bock - <Batch Log: 1>", "IPA - <Batch Log: 2>", "IPA 1", "Parent"}));

    writeLogs({1, 4, 1, 3, 3, 3});
    w->mnuSortBy[sortByType]->trigger();
    EXPECT_EQ(treeTexts(w->tvRecipes), (QStringList{"Ale", "  amber - <Batch Log: 3>", "  IPA - <Batch Log: 2>",
                                                    "  Parent 1", "Lager", "  Bock - <Batch Log: 1>", "  IPA 1"}));
}

// Deleting a recipe deletes its batch logs: the question says so, in the
// recipe's own name whether the list shows the counts or not.
TEST_F(frmRecipeListTest, DeletingARecipeWithBatchLogsSaysTheyGoToo)
{
    storeSmallLibrary();
    QByteArray bytes;
    for (int16_t owner : {1, 4, 1}) bytes += encodeBatchLog(newBatchLogRecord(owner, 1, "May-03-2008", 10));
    ASSERT_EQ(saveWholeFile(paths::dataFile(QString::fromLatin1(kBatchLogFileName)), bytes), 0);
    frmRecipeList* w = list();
    const struct {
        bool counts;
        const char* key;
        const char* text;
    } cases[] = {
        {false, "R1", "Do you want to Delete the \"IPA\" Recipe?\n\nIts 2 Batch Logs are deleted with it."},
        {true, "R1", "Do you want to Delete the \"IPA\" Recipe?\n\nIts 2 Batch Logs are deleted with it."},
        {true, "R4", "Do you want to Delete the \"Bock\" Recipe?\n\nIts 1 Batch Log is deleted with it."},
        {true, "R3", "Do you want to Delete the \"amber\" Recipe?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (w->mnuSortLogCount->isChecked() != c.counts) w->mnuSortLogCount->trigger();
        select(c.key);
        prompt.answers = {MsgAnswer::No};
        w->mnuFileDelete->trigger();
        EXPECT_EQ(prompt.last().text, c.text);
        EXPECT_EQ(prompt.last().defaultButton, MsgDefault::Second);
    }
    // Yes: the recipe and its logs go.
    select("R1");
    prompt.answers = {MsgAnswer::Yes};
    w->mnuFileDelete->trigger();
    EXPECT_FALSE(node("R1").isValid());
    EXPECT_EQ(BatchLogCount(1), 0);
    EXPECT_EQ(BatchLogCount(4), 1);
}

TEST_F(frmRecipeListTest, ToolBarAndCommandStates)
{
    storeSmallLibrary();
    frmRecipeList* w = list();
    const QStringList keys = {"New", "Open", "Export", "Print", "Preview", "genHTML", "Delete", "Find",
                              "Sortasc", "Sortdes", "Help"};
    QStringList shown;
    for (QAction* a : w->tbToolBar->actions())
        if (!a->isSeparator()) shown << a->data().toString();
    EXPECT_EQ(shown, keys);
    EXPECT_EQ(w->toolButtons.value("Sortdes")->toolTip(), "Sort Z..A");

    // After a build nothing is selected: the commands on a recipe are off.
    EXPECT_FALSE(w->mnuFileDelete->isEnabled());
    EXPECT_FALSE(w->toolButtons.value("Export")->isEnabled());
    select("R4");
    EXPECT_TRUE(w->mnuFileDelete->isEnabled());
    EXPECT_TRUE(w->mnuFileGenHTML->isEnabled());
    EXPECT_TRUE(w->toolButtons.value("genHTML")->isEnabled());
    w->mnuSortBy_Click(1);
    select("Bock");
    EXPECT_FALSE(w->mnuFileExport->isEnabled());
    // The same mode again changes nothing else.
    const QStringList before = treeTexts(w->tvRecipes);
    w->mnuSortBy_Click(1);
    EXPECT_EQ(treeTexts(w->tvRecipes), before);

    // Group images follow the expanded state.
    w->tvRecipes->setExpanded(node("Bock"), true);
    EXPECT_EQ(frmRecipeList::nodeImage(node("Bock")), "OpenBook");
    w->tvRecipes->setExpanded(node("Bock"), false);
    EXPECT_EQ(frmRecipeList::nodeImage(node("Bock")), "ClosedBook");

    // A group node is no recipe: double-click and Delete do nothing.
    w->tvRecipes_DblClick();
    w->mnuFileDelete_Click();
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(findForm<frmRecipe>(), nullptr);
}

TEST_F(frmRecipeListTest, DeleteAsksWithTheNodeTextAndFreesTheSlotForLater)
{
    storeSmallLibrary();
    settings.save("Recipe List", "Sort By", "3");
    frmRecipeList* w = list();
    select("R1");
    prompt.answers = {MsgAnswer::No};
    w->mnuFileDelete_Click();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "Do you want to Delete the \"2008-05-01 - IPA\" Recipe?");
    EXPECT_EQ(prompt.last().title, "Recipe Delete");
    EXPECT_EQ(prompt.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompt.last().icon, MsgIcon::Question);
    EXPECT_EQ(storedRecipes(), 5);

    // The last recipe of its year: the group goes with it.
    select("R6");
    prompt.answers = {MsgAnswer::Yes};
    w->mnuFileDelete_Click();
    EXPECT_EQ(storedRecipes(), 4);
    EXPECT_FALSE(node("R6").isValid());
    EXPECT_FALSE(node("Year 2009").isValid());
    EXPECT_EQ(w->lblTitle->text(), " Sorted By Date: 4");
}

// A group holds recipes: the one whose last recipe is deleted, or saved under
// another style, leaves the list; the others stay as they were.
TEST_F(frmRecipeListTest, AGroupLeftWithoutRecipesGoes)
{
    storeRecipes({{1, "Alt", "Altbier", 0, "", 0},
                  {2, "Dunkel", "Dunkel", 1, "", 0},
                  {3, "Koelsch", "Koelsch", 0, "", 0},
                  {4, "Sticke", "Altbier", 0, "", 0}});
    settings.save("Recipe List", "Sort By", "1");
    frmRecipeList* w = list();
    w->tvRecipes->setExpanded(node("Dunkel"), true);
    select("R2");
    prompt.answers = {MsgAnswer::Yes};
    w->mnuFileDelete->trigger();
    EXPECT_EQ(storedRecipes(), 3);
    EXPECT_EQ(treeTexts(w->tvRecipes), (QStringList{"Altbier", "  Alt", "  Sticke", "Koelsch", "  Koelsch"}));
    EXPECT_EQ(w->lblTitle->text(), " Sorted By Beer Style: 3");
    // The commands follow whatever the list shows selected now.
    const bool recipeShown = frmRecipeList::nodeImage(w->tvRecipes->currentIndex()) == QLatin1String(kImageLeaf);
    EXPECT_EQ(w->mnuFileDelete->isEnabled(), recipeShown);
    EXPECT_EQ(w->toolButtons.value("Export")->isEnabled(), recipeShown);

    // One of two recipes of a group: the group stays.
    select("R1");
    prompt.answers = {MsgAnswer::Yes};
    w->mnuFileDelete->trigger();
    EXPECT_EQ(treeTexts(w->tvRecipes), (QStringList{"Altbier", "  Sticke", "Koelsch", "  Koelsch"}));

    // Saved under another style (as the recipe window saves), the group's
    // last recipe moves and the group goes.
    RecipeData koelsch;
    ASSERT_EQ(recipeLibrary().loadRecipe(3, koelsch), LoadOutcome::Loaded);
    koelsch.recipe.styleName = fixedField("Altbier", 60);
    ASSERT_TRUE(recipeLibrary().storeRecipe(koelsch, false, false));
    EXPECT_EQ(treeTexts(w->tvRecipes), (QStringList{"Altbier", "  Koelsch", "  Sticke"}));
    EXPECT_FALSE(node("Koelsch").isValid());

    // The next build shows the same.
    const QStringList shown = treeTexts(w->tvRecipes);
    recipeLibrary().reload();
    EXPECT_EQ(treeTexts(w->tvRecipes), shown);
}

// A recipe opened from the style-grouped list, given another style in the
// recipe window and saved again, shows under its new style at once, as the
// tree view draws it: into a group shown open or closed, a group it starts,
// from a group that keeps other recipes.
TEST_F(frmRecipeListTest, ARecipeSavedUnderAnotherStyleShowsInItsNewGroup)
{
    styleNamesSource = [] {
        return QList<std::pair<int, QString>>{{2, "Altbier"}, {2, "Dunkel"}, {2, "Koelsch"}, {2, "Porter"}};
    };
    const struct Case {
        const char* what;
        const char* moved; // the recipe given the new style
        const char* style;
        bool groupsOpen;   // every group shown open before the save
        const char* shown; // the rows the view shows after it
    } cases[] = {
        {"into a closed group", "R3", "Altbier", false, "Altbier|  Alt|  Koelsch|  Sticke|Dunkel"},
        {"into an open group", "R3", "Altbier", true, "Altbier|  Alt|  Koelsch|  Sticke|Dunkel|  Dunkel"},
        {"into a new group", "R3", "Porter", true, "Altbier|  Alt|  Sticke|Dunkel|  Dunkel|Porter|  Koelsch"},
        {"out of a group that keeps others", "R1", "Koelsch", true,
         "Altbier|  Sticke|Dunkel|  Dunkel|Koelsch|  Alt|  Koelsch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeRecipes({{1, "Alt", "Altbier", 0, "", 0},
                      {2, "Dunkel", "Dunkel", 1, "", 0},
                      {3, "Koelsch", "Koelsch", 0, "", 0},
                      {4, "Sticke", "Altbier", 0, "", 0}});
        settings.save("Recipe List", "Sort By", "1");
        recipeLibrary().reload();
        frmRecipeList* w = list();
        w->show();
        if (c.groupsOpen) {
            // "*" opens a group with everything under it; the recipes stay recipes.
            w->tvRecipes->setCurrentIndex(node("Altbier"));
            QTest::keyClick(w->tvRecipes, Qt::Key_Asterisk);
            EXPECT_EQ(recipeLibrary().tree().nodeImage("R1").toStdString(), kImageLeaf);
            EXPECT_EQ(recipeLibrary().tree().nodeImage("Altbier").toStdString(), kImageOpenBook);
            for (const char* group : {"Dunkel", "Koelsch"}) w->tvRecipes->setExpanded(node(group), true);
        }
        open(c.moved);
        ASSERT_EQ(recipeLibrary().openRecipeKey(), c.moved);
        frmRecipe* r = frmRecipe::instance();
        r->cboBeerStyle->setCurrentIndex(r->cboBeerStyle->findText(c.style));
        ASSERT_EQ(r->beerStyleText(), c.style);
        prompt.answers = {MsgAnswer::OK}; // the yeast notice
        r->mnuFileSave_Click();
        ASSERT_FALSE(currentRecipe().isChanged());

        QStringList shown;
        for (QModelIndex i = w->tvRecipes->model()->index(0, 0); i.isValid(); i = w->tvRecipes->indexBelow(i))
            shown << QString(i.parent().isValid() ? "  " : "") + i.data().toString();
        EXPECT_EQ(shown.join('|').toStdString(), c.shown);
        EXPECT_FALSE(w->tvRecipes->visualRect(node(c.moved)).isEmpty());
        EXPECT_EQ(recipeLibrary().tree().nodeImage(c.moved).toStdString(), kImageLeaf);
        test::unloadAllWindows();
        currentRecipe().recReset();
    }
    styleNamesSource = nullptr;
}

TEST_F(frmRecipeListTest, DeletedSlotGoesToANewRecipeAfterTheNextBuild)
{
    storeRecipes({{1, "A", "", 0, "", 0}, {2, "B", "", 0, "", 0}, {3, "C", "", 0, "", 0}});
    frmRecipeList* w = list();
    select("R2");
    prompt.answers = {MsgAnswer::Yes};
    w->mnuFileDelete_Click();
    EXPECT_EQ(treeTexts(w->tvRecipes), (QStringList{"A", "C"}));
    EXPECT_EQ(recipeLibrary().findNextRecipeSlot(), 4);
    w->mnuSortBy_Click(2);
    EXPECT_EQ(recipeLibrary().findNextRecipeSlot(), 2);

    // A new recipe takes it and, saved, has its node back.
    w->mnuFileNew_Click();
    EXPECT_EQ(currentRecipe().recipe().recipeId, 2);
    frmRecipe* r = frmRecipe::instance();
    EXPECT_TRUE(currentRecipe().isNewRecipe());
    r->txtRecipeTitle->setText("Reborn");
    prompt.answers = {MsgAnswer::OK}; // the yeast notice
    r->mnuFileSave_Click();
    ASSERT_TRUE(node("R2").isValid());
    EXPECT_EQ(node("R2").data().toString(), "Reborn");
    EXPECT_EQ(storedRecipes(), 3);
    EXPECT_EQ(recipeLibrary().findNextRecipeSlot(), 4);
}

// The window shows what the library holds, whoever changed it.
TEST_F(frmRecipeListTest, FollowsTheLibrarysChanges)
{
    storeRecipes({{1, "Alt", "", 0, "", 0}, {2, "Bitter", "", 1, "", 0}});
    frmRecipeList* w = list();
    EXPECT_EQ(w->lblTitle->text(), " Sorted By Name: 2");

    // A recipe saved through the current recipe, with no recipe window open.
    RecipeData fresh;
    RecipeStore::initNewRecipe(fresh);
    fresh.recipe.recipeId = recipeLibrary().findNextRecipeSlot();
    RecipeDocument& doc = currentRecipe();
    doc.initRecipeForm(QString());
    doc.populateRecipeForm(fresh);
    doc.setNewRecipe(true);
    doc.setTitle("Cider");
    ASSERT_TRUE(doc.save(recipeLibrary()).saved);
    EXPECT_EQ(treeTexts(w->tvRecipes), (QStringList{"Alt", "Bitter", "Cider"}));
    EXPECT_EQ(w->lblTitle->text(), " Sorted By Name: 3");
    doc.setTitle("Apple Cider");
    ASSERT_TRUE(doc.save(recipeLibrary()).saved);
    EXPECT_EQ(treeTexts(w->tvRecipes), (QStringList{"Alt", "Apple Cider", "Bitter"}));

    // A delete done on the library takes the row away and the commands follow.
    select("R1");
    ASSERT_TRUE(w->mnuFileDelete->isEnabled());
    ASSERT_TRUE(recipeLibrary().deleteListedRecipe("R1"));
    EXPECT_FALSE(node("R1").isValid());
    EXPECT_EQ(treeTexts(w->tvRecipes), (QStringList{"Apple Cider", "Bitter"}));
    EXPECT_EQ(w->lblTitle->text(), " Sorted By Name: 2");
    EXPECT_EQ(w->mnuFileDelete->isEnabled(),
              frmRecipeList::nodeImage(w->tvRecipes->currentIndex()) == QLatin1String(kImageLeaf));

    // A new sort mode: the menu's check and the title follow.
    recipeLibrary().sortBy(sortByType);
    EXPECT_TRUE(w->mnuSortBy[sortByType]->isChecked());
    EXPECT_FALSE(w->mnuSortBy[sortByName]->isChecked());
    EXPECT_EQ(treeTexts(w->tvRecipes), (QStringList{"Ale", "  Apple Cider", "Lager", "  Bitter"}));
    EXPECT_EQ(w->lblTitle->text(), " Sorted By Type: 2");
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(frmRecipeListTest, EmptyLibraryAndDeletingTheLastRecipe)
{
    frmRecipeList* w = list();
    EXPECT_EQ(w->lblTitle->text(), " Sorted By Name: ");
    EXPECT_EQ(w->tvRecipes->model()->rowCount(), 0);
    EXPECT_EQ(recipeLibrary().uniqueName("IPA"), "IPA");
    test::unloadAllWindows();

    storeRecipes({{1, "Only", "", 0, "", 0}});
    select("R1");
    prompt.answers = {MsgAnswer::Yes};
    list()->mnuFileDelete_Click();
    EXPECT_EQ(list()->lblTitle->text(), " Sorted By Name: 0");
}

TEST_F(frmRecipeListTest, DamagedRecordsArePassedOverWithOneReport)
{
    QList<test::StoredRecipe> stored;
    for (int i = 1; i <= 15; ++i) stored.append({i, QStringLiteral("Beer %1").arg(i, 2, 10, QLatin1Char('0')), "", 0, "", 0});
    storeRecipes(stored);
    QByteArray bytes = readFile(dataPath("QVRecipe.dat"));
    for (int r : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) bytes[kRecipeRecordLength * (r - 1)] = 0; // control codes
    writeFile(dataPath("QVRecipe.dat"), bytes);
    frmRecipeList* w = list();
    // The recipes after the damage are listed too.
    EXPECT_EQ(treeTexts(w->tvRecipes), (QStringList{"Beer 01", "Beer 03", "Beer 15"}));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_TRUE(prompt.last().text.startsWith("Corrupted Recipe Record(s) in QVRecipe.dat, Bad Records Ignored "
                                              "(12 records: 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, ...). A copy of the "
                                              "damaged file was put in "))
        << prompt.last().text.toStdString();
    EXPECT_EQ(terminator.calls, 0);
}

TEST_F(frmRecipeListTest, StoringANewRecipeNumbersItsNameAndSelectsItOnRequest)
{
    storeRecipes({{1, "Parent", "", 0, "", 0}, {2, "Stout", "", 0, "", 0}});
    frmRecipeList* w = list();
    w->mnuSortBy_Click(1);
    RecipeData d;
    RecipeStore::initNewRecipe(d);
    d.recipe.recipeId = 3;
    d.recipe.recipeName = fixedField("  Stout", 60);
    ASSERT_TRUE(recipeLibrary().storeRecipe(d, true, true));
    // Numbered and written back into the recipe, trimmed.
    EXPECT_EQ(d.recipe.recipeName, fixedField("Stout 1", 60));
    EXPECT_EQ(recipeLibrary().openRecipeKey(), "R3");
    EXPECT_EQ(w->tvRecipes->currentIndex(), node("R3"));
    EXPECT_EQ(w->lblTitle->text(), " Sorted By Beer Style: 3");
    // The commands follow the recipe shown selected, with no click.
    EXPECT_TRUE(w->mnuFileDelete->isEnabled());

    // A later save of the same slot keeps its one node, and the name it is given.
    d.recipe.recipeName = fixedField("Stout", 60);
    ASSERT_TRUE(recipeLibrary().storeRecipe(d, false, false));
    EXPECT_EQ(d.recipe.recipeName, fixedField("Stout", 60));
    EXPECT_EQ(recipeLibrary().tree().recipeNodeCount(), 3);

    // A number beyond 16 bits: the recipe is stored but gets no node.
    storeRecipes({{4, "Batch 99999", "", 0, "", 0}});
    w->mnuSortBy_Click(0);
    RecipeStore::initNewRecipe(d);
    d.recipe.recipeId = 5;
    d.recipe.recipeName = fixedField("Batch 99999", 60);
    EXPECT_TRUE(recipeLibrary().storeRecipe(d, true, false));
    EXPECT_EQ(prompt.last().text, "In AddToRecipeList: Overflow");
    EXPECT_EQ(prompt.last().title, "Error");
    EXPECT_FALSE(node("R5").isValid());
}

TEST_F(frmRecipeListTest, PropertiesOpenOnTheUnitAndExportPageOverTheList)
{
    frmRecipeList* w = list();
    int pageSeen = -1;
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmProperties*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        pageSeen = d->tbsOptions->currentIndex();
        owner = d->parentWidget();
        d->cmdCancel_Click();
    });
    w->mnuFileProperties_Click();
    EXPECT_EQ(pageSeen, pgUnitExportDefaults);
    EXPECT_EQ(owner, w);
}

} // namespace
