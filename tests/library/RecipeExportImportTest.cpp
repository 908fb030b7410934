// Export and Import of the recipe list, and the Find window walking its tree.
#include "LibraryFixture.h"
#include "kit/UiForm.h"
#include "services/frmFind.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "library/RecipeCodec.h"
#include "library/RecipeExchange.h"
#include "support/RecipeFileBuilders.h"
#include "preferences/Measures.h"
#include "recipe/frmRecipe.h"

#include <QFileInfo>
#include <sys/resource.h>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace qv;

namespace {

// Runs the recipe list's Export, Import and Find commands against real data files and checks both
// the window and what ended up on disk. Dialogs and message boxes are scripted: a test puts the
// answer in `dialogs.paths` or `prompt.answers`, fires a command, then reads `dialogs.requests`,
// `prompt` and the store. The helpers write recipes, damage the recipe file, or take a snapshot of
// the open recipe that a later check compares. Recipes are stored, and files cut, before the first
// call of `list()` when a test wants them in the tree from the start, since the list is built from
// the files at that point.
class RecipeExportImportTest : public test::LibraryTest {
protected:
    frmRecipeList* list() { return frmRecipeList::instance(); }

    // Moves the tree's current index and then calls the click handler by hand, because setting an
    // index in code sends no click signal. Tests that look at enabled commands depend on that
    // second step.
    void select(const QString& key)
    {
        list()->tvRecipes->setCurrentIndex(list()->findNode(key));
        list()->tvRecipes_Click();
    }

    // Stores a full recipe under a slot through the store.
    static void storeFullRecipe(int slot, const QString& name, const QString& comment)
    {
        RecipeData recipe;
        // The new recipe gets its defaults first; the assignments below then override just the
        // fields the tests look at.
        RecipeStore::initNewRecipe(recipe);
        RecipeRecord& r = recipe.recipe;
        r.recipeId = static_cast<int16_t>(slot);
        // The name goes in as a fixed-width field of 60, so tests trim the blanks before they
        // compare a loaded name with plain text.
        r.recipeName = fixedField(name, 60);
        r.recipeType = 0;
        r.recipeUnitType = 1;
        r.recipeVolumeUnits = 4;
        r.initialVolume = 23;
        r.finalVolume = 19;
        r.boilTime = 75;
        r.mashType = 2;
        r.mashEfficiency = 70;
        r.mashTemp[0] = 67;
        r.mashTime[0] = 60;
        r.fermentDuration[0] = 7;
        r.fermentUnits[0] = 0;
        r.fermentTemp[0] = 19;
        r.fermentVessel[0] = 1;
        // Must agree with the ingredients filled in below. They sit at indexes 1 and 2, because
        // ingredient numbering starts at 1 throughout these tests.
        r.itemCount = 2;
        RecipeItemRecord& malt = recipe.items[1];
        // Resets the entry so that fields not assigned below hold their default values instead of
        // whatever the array had there.
        malt = RecipeItemRecord{};
        malt.recipeId = r.recipeId;
        malt.itemType = 0;
        malt.itemName = fixedField(QStringLiteral("Maris Otter, floor malted"), 50);
        malt.quantity = 4.5;
        malt.units = 2;
        malt.characteristic = 1.037;
        malt.colorOrBoilTime = 3;
        // The round-trip test expects exactly -1 back, so a nonzero value of another kind would
        // not do.
        malt.mash = -1;
        RecipeItemRecord& hop = recipe.items[2];
        hop = RecipeItemRecord{};
        hop.recipeId = r.recipeId;
        hop.itemType = 1;
        hop.itemName = fixedField(QStringLiteral("Fuggle"), 50);
        hop.quantity = 40;
        hop.units = 3;
        hop.characteristic = 4.5;
        hop.colorOrBoilTime = 60;
        recipe.comments = comment;
        // The save spreads the recipe over several files: its own record, plus ingredient and
        // comment records that carry the slot as owner. `ownedRecords` finds the latter two again.
        RecipeStore().saveRecipe(recipe);
    }

    // Counts how often the reader calls back, so the number comes from the stored file and not
    // from the tree. Tests set it against the node count to see that both agree.
    int storedRecipes() const
    {
        int n = 0;
        readStoredRecipes([&](RecipeRecord&) { ++n; });
        return n;
    }

    // What the recipe window holds while the commands run.
    struct Held {
        RecipeRecord recipe;
        std::array<RecipeItemRecord, kMaxRecipeItems + 1> items;
        QString comments;
        bool changed;
        int style;
        QString key;
    };
    // Copies the open recipe's state by value. The document itself is reached by reference, but
    // the returned struct keeps its own record, ingredients and texts, so later changes to the
    // document do not alter the snapshot.
    Held held()
    {
        const RecipeDocument& d = currentRecipe();
        // The values are matched to the members of `Held` by position, so a member added or moved
        // there needs the same change here.
        return {d.recipe(), d.data().items, d.comments().comment, d.isChanged(), d.currentStyle(), recipeLibrary().openRecipeKey()};
    }
    // Reads the current recipe afresh and compares it with the snapshot. The checks are non-fatal,
    // so one run reports every difference among the compared fields.
    void expectHeld(const Held& h)
    {
        EXPECT_EQ(currentRecipe().recipe().recipeId, h.recipe.recipeId);
        EXPECT_EQ(currentRecipe().recipe().recipeName, h.recipe.recipeName);
        EXPECT_EQ(currentRecipe().recipe().itemCount, h.recipe.itemCount);
        EXPECT_EQ(currentRecipe().recipe().recipeVolumeUnits, h.recipe.recipeVolumeUnits);
        EXPECT_DOUBLE_EQ(currentRecipe().recipe().boilTime, h.recipe.boilTime);
        // Goes through the full capacity rather than stopping at `itemCount`, so a name left
        // behind past the last ingredient shows up as well. Index 0 is not part of the list.
        for (int i = 1; i <= kMaxRecipeItems; ++i)
            EXPECT_EQ(currentRecipe().data().items[i].itemName, h.items[i].itemName) << i;
        EXPECT_EQ(currentRecipe().comments().comment, h.comments);
        EXPECT_EQ(currentRecipe().isChanged(), h.changed);
        EXPECT_EQ(currentRecipe().currentStyle(), h.style);
        EXPECT_EQ(recipeLibrary().openRecipeKey(), h.key);
    }

    // Opens a stored recipe in the recipe window and edits it there, unsaved.
    void openAndEdit(const QString& key)
    {
        select(key);
        list()->tvRecipes_DblClick();
        frmRecipe* w = findForm<frmRecipe>();
        // Fatal assertions need a function that returns void. A failure here leaves this helper,
        // while the calling test carries on with its next statement.
        ASSERT_NE(w, nullptr);
        w->txtRecipeTitle->setText(QStringLiteral("Work in Progress"));
        // The title box and the record are changed separately, because the tests later check both:
        // the text shown in the window and the name held in the document.
        currentRecipe().changeRecord([&](RecipeRecord& r) {
            r.recipeName = fixedField(QStringLiteral("Work in Progress"), 60);
            r.boilTime = 45;
        });
        currentRecipe().chooseStyle(StyleEntry::Listed, QStringLiteral("Porter"), 7);
        currentRecipe().recChanged();
        // The tests want unsaved work at stake. If the recipe counted as unchanged here, a command
        // that quietly saved or reloaded it could go unnoticed.
        ASSERT_TRUE(currentRecipe().isChanged());
    }

    // Returns a folder below the program folder, creating it if needed. Asking twice for the same
    // name is fine, since `mkpath` also succeeds on a folder that exists.
    QString folder(const QString& name)
    {
        const QString dir = QDir(paths::programFolder()).filePath(name);
        QDir().mkpath(dir);
        return dir;
    }

    // Opening for writing empties an existing file, so the same path can be reused. Without the
    // text flag the `\r\n` pairs go out unchanged, and the file is closed when `f` goes out of
    // scope, before an import reads it.
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The ingredient and comment records a slot owns, as stored.
    QList<QByteArray> ownedRecords(int slot) const
    {
        QList<QByteArray> out;
        // Each file has its own record length, so it must be cut up with the matching one.
        // Ingredients come first in the result and comment records after them, which keeps two
        // lists taken at different times comparable.
        const struct {
            const char* file;
            int length;
        } pools[] = {{kRecipeItemFileName, kRecipeItemRecordLength}, {kCommentFileName, kCommentRecordLength}};
        for (const auto& p : pools)
            for (const QByteArray& r : test::splitRecords(readFile(dataPath(QLatin1String(p.file))), p.length))
                if (recordOwner(r.constData()) == slot) out << r;
        return out;
    }

    // Three stored recipes with ingredients and comments; then the recipe file
    // loses its end in the middle of the record of `cutSlot`, as a full disk or
    // a copy cut short leaves it, and the list is built from it.
    void cutRecipeFileIn(int cutSlot)
    {
        // The comment of 150 characters is long enough to take two comment records, so each recipe
        // owns four records with its two ingredients. The letter differs by slot: slot 1 gets b,
        // slot 2 gets c, slot 3 gets d.
        for (int slot = 1; slot <= 3; ++slot)
            storeFullRecipe(slot, QStringLiteral("Recipe %1").arg(slot), QString(150, QChar('a' + slot)));
        QFile recipes(dataPath(QString::fromLatin1(kRecipeFileName)));
        // Keeps the whole records before `cutSlot` and half of its own. With `cutSlot` 2 the file
        // ends after one and a half records, so slot 3 is gone entirely. The ingredient and
        // comment files are not touched and still hold the records of all three slots.
        ASSERT_TRUE(recipes.resize(qint64(cutSlot - 1) * kRecipeRecordLength + kRecipeRecordLength / 2));
        // Drops messages from the setup, so that what `prompt` holds afterwards comes from
        // building the list out of the cut file.
        prompt.shown.clear();
        list();
    }

    // Writes a small valid recipe file with one malt, one hop and a comment, and imports it
    // through the menu. Calling it again imports the same recipe once more into a further slot.
    void importPorter()
    {
        const QString file = folder(QStringLiteral("in")) + QStringLiteral("/porter.qvr");
        writeBytes(file, "<Recipe_Format_1.0>\r\n<Recipe> Type=\"Ale\", Name=\"Porter\", BoilTime=60\r\n"
                         "<Malt> Type=\"Pale\", Quantity=9\r\n<Hops> Type=\"Fuggle\", Quantity=1\r\n"
                         "<Comments_Start>\r\n\"Imported\"\r\n<Comments_End>\r\n<End_Recipe_Format>\r\n");
        dialogs.paths = {file};
        list()->mnuFileImport->trigger();
    }

    // Picks out the messages about recipes missing at the end of the file, leaving other messages
    // aside. The list is empty when no such message was shown.
    QStringList lostRecipeMessages() const
    {
        return prompt.texts().filter(QStringLiteral("has lost recipes at its end"));
    }
};

// Exports the selected recipe while a different one is open with unsaved edits, then imports the
// file again. The open recipe must come through both commands unchanged, and the imported copy
// must match the first field by field.
TEST_F(RecipeExportImportTest, ExportThenImportRoundTripKeepsTheOpenRecipe)
{
    // The comment contains quotes, a comma and a line break, which the exchange format itself uses
    // to separate its parts. They must survive being written and read back.
    storeFullRecipe(1, QStringLiteral("Amber Ale"), QStringLiteral("Mash \"low\", then\r\nrest, ten minutes"));
    storeRecipes({{2, "Dry Stout", "", 0, "", 2}});
    frmRecipeList* w = list();
    openAndEdit(QStringLiteral("R2"));
    // Taken after the edits and before the first command, so both later comparisons are against
    // the unsaved state.
    const Held before = held();

    const QString exportDir = folder(QStringLiteral("exports"));
    const QString file = exportDir + QStringLiteral("/amber.qvr");
    // This folder differs from the one the dialog will answer with. That separates two checks: the
    // dialog starts in the remembered folder, and afterwards the chosen folder is the one
    // remembered.
    const QString startExport = path(QStringLiteral("start/export"));
    QDir().mkpath(startExport);
    settings.save(QStringLiteral("Recipe List"), QStringLiteral("Export Path"), startExport);
    // The title as it stands: neither short nor Unix-style names.
    defaultSettings.ShortFilenames = 0;
    defaultSettings.UnixFilenames = 0;
    // R1 is selected while R2 is open in the recipe window, so the export has to follow the
    // selection in the list.
    select(QStringLiteral("R1"));
    ASSERT_TRUE(w->mnuFileExport->isEnabled());
    dialogs.paths = {file};
    w->mnuFileExport->trigger();

    ASSERT_EQ(dialogs.requests.size(), 1);
    // A reference into the list of requests. It is not used after the next dialog opens, because
    // adding a request may move the elements.
    const FileDialogRequest& save = dialogs.requests.last();
    EXPECT_EQ(save.title, QStringLiteral("Export Recipe"));
    EXPECT_EQ(save.filter, QStringLiteral("Recipe Files (*.qvr)|*.qvr;*.rec|All Files (*.*)|*.*"));
    EXPECT_EQ(save.filterIndex, 1);
    EXPECT_EQ(save.startFolder, startExport);
    // The proposal comes from the title, while the scripted answer is `amber.qvr`. The file must
    // appear under the answered name.
    EXPECT_EQ(save.fileName, QStringLiteral("Amber Ale.qvr"));
    EXPECT_TRUE(save.overwritePrompt);
    EXPECT_EQ(settings.get(QStringLiteral("Recipe List"), QStringLiteral("Export Path"), QString()), exportDir);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(prompt.shown.isEmpty());
    expectHeld(before);
    EXPECT_EQ(findForm<frmRecipe>()->txtRecipeTitle->text(), QStringLiteral("Work in Progress"));

    // The file comes back as a new recipe; its name is listed already.
    dialogs.paths = {file};
    w->tbToolBar_ButtonClick(QStringLiteral("Open"));
    const FileDialogRequest& open = dialogs.requests.last();
    EXPECT_EQ(open.title, QStringLiteral("Import Recipe"));
    EXPECT_EQ(open.filter, QStringLiteral("QV Recipe Files (*.qvr)|*.qvr;*.rec|All Files (*.*)|*.*"));
    EXPECT_EQ(open.filterIndex, 1);
    // No folder remembered: one that exists, never the program folder.
    EXPECT_TRUE(QFileInfo(open.startFolder).isDir()) << open.startFolder.toStdString();
    EXPECT_NE(QDir(open.startFolder), QDir(paths::programFolder()));
    // The import remembers the folder of the chosen file, separately from the export folder,
    // although both are the same here.
    EXPECT_EQ(settings.get(QStringLiteral("Recipe List"), QStringLiteral("Import Path"), QString()), exportDir);
    EXPECT_TRUE(prompt.shown.isEmpty());
    expectHeld(before);
    EXPECT_EQ(findForm<frmRecipe>()->txtRecipeTitle->text(), QStringLiteral("Work in Progress"));

    // The two stored recipes plus the imported one, which takes the next slot and therefore the
    // key R3.
    EXPECT_EQ(storedRecipes(), 3);
    const QModelIndex added = w->findNode(QStringLiteral("R3"));
    ASSERT_TRUE(added.isValid());
    EXPECT_EQ(w->tvRecipes->currentIndex(), added);
    EXPECT_EQ(added.data().toString(), QStringLiteral("Amber Ale (Duplicate)"));
    EXPECT_EQ(w->lblTitle->text(), QStringLiteral(" Sorted By Name: 3"));

    RecipeData stored;
    // Loaded from the files, because the import leaves the recipe in the window alone and the
    // document there still holds the edited R2.
    ASSERT_EQ(RecipeStore().loadRecipe(3, stored), LoadOutcome::Loaded);
    EXPECT_EQ(trimBlanks(stored.recipe.recipeName), QStringLiteral("Amber Ale (Duplicate)"));
    EXPECT_EQ(stored.recipe.recipeUnitType, 1);
    EXPECT_EQ(stored.recipe.recipeVolumeUnits, 4);
    EXPECT_DOUBLE_EQ(stored.recipe.initialVolume, 23);
    EXPECT_DOUBLE_EQ(stored.recipe.boilTime, 75);
    EXPECT_EQ(stored.recipe.mashType, 2);
    EXPECT_DOUBLE_EQ(stored.recipe.mashTemp[0], 67);
    EXPECT_DOUBLE_EQ(stored.recipe.fermentTemp[0], 19);
    ASSERT_EQ(stored.recipe.itemCount, 2);
    EXPECT_EQ(trimBlanks(stored.items[1].itemName), QStringLiteral("Maris Otter, floor malted"));
    EXPECT_DOUBLE_EQ(stored.items[1].quantity, 4.5);
    EXPECT_EQ(stored.items[1].units, 2);
    EXPECT_EQ(stored.items[1].mash, -1);
    EXPECT_EQ(trimBlanks(stored.items[2].itemName), QStringLiteral("Fuggle"));
    EXPECT_DOUBLE_EQ(stored.items[2].colorOrBoilTime, 60);
    EXPECT_EQ(stored.comments, QStringLiteral("Mash \"low\", then\r\nrest, ten minutes"));
}

// Exported and imported through the list's menu on the desktop that wrote
// it, a recipe's quantities and costs come back with every decimal: 0.025 kg
// of a hop is no 0.03.
TEST_F(RecipeExportImportTest, QuantitiesAndCostsOfAnyDecimalsComeBackOnEveryDesktop)
{
    storeFullRecipe(1, QStringLiteral("Amber Ale"), QString());
    // The costs are compared below, so the export runs with this preference on.
    defaultSettings.IncludeCost = 1;
    // The first column serves as a label in the failure trace. The row for 3 decimals, for
    // example, has 0.025 for the malt, which rounding to two places would spoil.
    const struct {
        int decimals;
        double malt, hop, maltCost, hopCost;
    } amounts[] = {
        {1, 4.5, 28.5, 1.5, 0.5},
        {2, 4.25, 28.35, 1.25, 0.05},
        {3, 0.025, 1.125, 1.251, 0.125},
        {4, 1.2513, 0.0125, 2.1253, 0.0016},
    };
    frmRecipeList* w = list();
    const QString file = folder(QStringLiteral("exports")) + QStringLiteral("/amber.qvr");
    // Raised before each load, since each import lands in the next slot. The first desktop's four
    // rows come back in slots 2 to 5, and the second desktop starts at slot 6.
    int slot = 1;
    for (const char* desktop : test::kExportDesktops) {
        test::useRegional(desktop);
        for (const auto& a : amounts) {
            SCOPED_TRACE(std::string(desktop) + ", " + std::to_string(a.decimals) + " decimals");
            RecipeData recipe;
            ASSERT_EQ(RecipeStore().loadRecipe(1, recipe), LoadOutcome::Loaded);
            recipe.items[1].quantity = a.malt;
            recipe.items[1].unitCost = a.maltCost;
            recipe.items[2].quantity = a.hop;
            recipe.items[2].unitCost = a.hopCost;
            // Slot 1 is rewritten with this row's amounts in the store, so the export that follows
            // has to pick up the stored values.
            RecipeStore().saveRecipe(recipe);
            // Needed on each pass, because the import before it has moved the selection to the
            // recipe it added.
            select(QStringLiteral("R1"));
            dialogs.paths = {file};
            w->mnuFileExport->trigger();
            dialogs.paths = {file};
            w->mnuFileImport->trigger();
            EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join('\n').toStdString();
            RecipeData back;
            ASSERT_EQ(RecipeStore().loadRecipe(++slot, back), LoadOutcome::Loaded);
            ASSERT_EQ(back.recipe.itemCount, 2) << readFile(file).toStdString();
            // Plain equality on purpose: `EXPECT_DOUBLE_EQ` would let a value pass that is a few
            // units off in the last place.
            EXPECT_EQ(back.items[1].quantity, a.malt);
            EXPECT_EQ(back.items[1].unitCost, a.maltCost);
            EXPECT_EQ(back.items[2].quantity, a.hop);
            EXPECT_EQ(back.items[2].unitCost, a.hopCost);
        }
    }
}

// The imported recipe is shown selected, and Export, Save as Web Page and
// Delete act on it at once, from the menu and the tool bar alike.
TEST_F(RecipeExportImportTest, CommandsFollowTheImportedRecipeShownSelected)
{
    // The one stored recipe is of type 1. The imported one is an Ale, type 0, so its group node
    // does not exist yet and the import has to create it.
    storeRecipes({{1, "Bock", "", 1, "", 0}});
    defaultSettings.ShortFilenames = 0;
    defaultSettings.UnixFilenames = 0;
    frmRecipeList* w = list();
    w->mnuSortBy[sortByType]->trigger();
    select(recipeTypes[1]);
    // Gathers six states, three from the menu and three from the tool bar, so one comparison shows
    // whether both sides agree.
    const auto commandStates = [w] {
        QList<bool> on;
        for (QAction* a : {w->mnuFileExport, w->mnuFileGenHTML, w->mnuFileDelete}) on << a->isEnabled();
        for (const char* key : {"Export", "genHTML", "Delete"}) on << w->toolButtons.value(QLatin1String(key))->isEnabled();
        return on;
    };
    // With a group selected the commands are off. Without this starting point, finding them on
    // after the import would prove little.
    ASSERT_EQ(commandStates(), QList<bool>(6, false));

    // Into a group the import makes.
    importPorter();
    EXPECT_TRUE(prompt.shown.isEmpty());
    const QModelIndex added = w->findNode(QStringLiteral("R2"));
    ASSERT_TRUE(added.isValid());
    EXPECT_EQ(frmRecipeList::nodeKey(added.parent()), recipeTypes[0]);
    EXPECT_EQ(w->tvRecipes->currentIndex(), added);
    EXPECT_EQ(commandStates(), QList<bool>(6, true));
    // An empty path stands for a cancelled dialog. It is enough here, since the proposed name
    // already shows which recipe the export would take.
    dialogs.paths = {QString()};
    w->mnuFileExport->trigger();
    // The import's dialog was the first request, the export's is the second.
    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_EQ(dialogs.requests.last().fileName, QStringLiteral("Porter.qvr"));
    // Answering No lets the question appear, so its text can be checked for the recipe's name,
    // while both recipes stay stored for the steps below.
    prompt.answers = {MsgAnswer::No};
    w->tbToolBar_ButtonClick(QStringLiteral("Delete"));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_TRUE(prompt.last().text.contains(QStringLiteral("\"Porter\""))) << prompt.last().text.toStdString();
    EXPECT_EQ(storedRecipes(), 2);

    // A file that is no recipe adds nothing: the selection and the commands stay.
    select(recipeTypes[1]);
    const QString junk = folder(QStringLiteral("in")) + QStringLiteral("/junk.qvr");
    writeBytes(junk, "no recipe here\r\n");
    dialogs.paths = {junk};
    w->mnuFileImport->trigger();
    EXPECT_EQ(storedRecipes(), 2);
    EXPECT_EQ(frmRecipeList::nodeKey(w->tvRecipes->currentIndex()), recipeTypes[1]);
    EXPECT_EQ(commandStates(), QList<bool>(6, false));

    // In the name order too, where the recipe lands at the top level.
    w->mnuSortBy[sortByName]->trigger();
    // Changing the order leaves no recipe selected for the commands, so they must be off before
    // the next import turns them on.
    EXPECT_EQ(commandStates(), QList<bool>(6, false));
    importPorter();
    EXPECT_EQ(frmRecipeList::nodeKey(w->tvRecipes->currentIndex()), QStringLiteral("R3"));
    EXPECT_EQ(commandStates(), QList<bool>(6, true));
}

// Cancels both dialogs and then tries to export a group. Settings, stored recipes, tree and open
// recipe must all be as they were.
TEST_F(RecipeExportImportTest, CancelledDialogsAndGroupNodesDoNothing)
{
    storeFullRecipe(1, QStringLiteral("Amber Ale"), QString());
    frmRecipeList* w = list();
    // Gives the open recipe a recognizable name, so that a command overwriting it would show in
    // the comparison.
    currentRecipe().changeRecord([&](RecipeRecord& r) { r.recipeName = fixedField(QStringLiteral("Held"), 60); });
    const Held before = held();

    select(QStringLiteral("R1"));
    dialogs.paths = {QString()};
    w->mnuFileExport_Click();
    dialogs.paths = {QString()};
    w->mnuFileImport_Click();
    // Both dialogs did open, so the unchanged state below results from cancelling and not from
    // commands that never ran.
    EXPECT_EQ(dialogs.requests.size(), 2);
    EXPECT_FALSE(settings.contains(QStringLiteral("Recipe List"), QStringLiteral("Export Path")));
    EXPECT_FALSE(settings.contains(QStringLiteral("Recipe List"), QStringLiteral("Import Path")));
    EXPECT_EQ(storedRecipes(), 1);
    EXPECT_EQ(w->tvRecipes->model()->rowCount(), 1);
    EXPECT_TRUE(prompt.shown.isEmpty());
    expectHeld(before);

    // A group node has no recipe to export: no dialog.
    w->mnuSortBy_Click(sortByType);
    select(recipeTypes[0]);
    // Calls the handler directly. Triggering a disabled menu action does nothing, so going through
    // the menu would not show whether the handler itself turns a group away.
    w->mnuFileExport_Click();
    EXPECT_EQ(dialogs.requests.size(), 2);
}

TEST_F(RecipeExportImportTest, ProposedExportNameFollowsTheFileNamePreferences)
{
    storeRecipes({{1, "Bob's Amber: Ale/Best", "", 0, "", 0}});
    frmRecipeList* w = list();
    select(QStringLiteral("R1"));
    // The apostrophe, the colon and the slash each become a hyphen, and the Unix preference also
    // turns spaces into underscores. With short names on, the result is eight lower-case letters
    // before the extension, and the Unix preference makes no difference.
    const struct {
        int shortNames, unixNames;
        const char* proposed;
    } cases[] = {
        {0, 0, "Bob-s Amber- Ale-Best.qvr"},
        {0, 1, "Bob-s_Amber-_Ale-Best.qvr"},
        {1, 0, "bobsambr.qvr"},
        {1, 1, "bobsambr.qvr"},
    };
    for (const auto& c : cases) {
        defaultSettings.ShortFilenames = static_cast<int16_t>(c.shortNames);
        defaultSettings.UnixFilenames = static_cast<int16_t>(c.unixNames);
        // Each dialog is cancelled, so no file is written and the proposed name is read from the
        // request alone.
        dialogs.paths = {QString()};
        w->mnuFileExport_Click();
        EXPECT_EQ(dialogs.requests.last().fileName, QString::fromUtf8(c.proposed)) << c.shortNames << c.unixNames;
    }
}

TEST_F(RecipeExportImportTest, FileThatIsNoExchangeFileStoresNothing)
{
    storeRecipes({{1, "Amber Ale", "", 0, "", 0}});
    frmRecipeList* w = list();
    currentRecipe().changeRecord([&](RecipeRecord& r) { r.recipeName = fixedField(QStringLiteral("Held"), 60); });
    const Held before = held();
    const QString file = folder(QStringLiteral("in")) + QStringLiteral("/notes.txt");
    writeBytes(file, "Just a shopping list\r\nMalt, hops\r\n");

    // Runs once with a text file that exists and once with a path that does not. Both must give
    // the same message with their own file name.
    for (const QString& path : {file, file + QStringLiteral(".missing")}) {
        prompt.shown.clear();
        dialogs.paths = {path};
        w->mnuFileImport_Click();
        // Comparing the whole list also checks that exactly one message was shown.
        EXPECT_EQ(prompt.texts(),
                  QStringList{QFileInfo(path).fileName() + QStringLiteral(": Not a Recognized Quintavelo Recipe File")});
        EXPECT_EQ(prompt.last().buttons, MsgButtons::OK);
        EXPECT_EQ(prompt.last().icon, MsgIcon::None);
        EXPECT_EQ(prompt.last().title, QString());
        EXPECT_EQ(storedRecipes(), 1);
        EXPECT_EQ(w->tvRecipes->model()->rowCount(), 1);
        EXPECT_EQ(w->lblTitle->text(), QStringLiteral(" Sorted By Name: 1"));
        expectHeld(before);
    }
}

// A file with a line of 100 MB is read no further than the longest text the
// format holds: a file without its header before it is no recipe file, one
// with it gives the recipe as read up to there. Either way the user is told
// which file it was, and the memory taken stays far below the file's size.
TEST_F(RecipeExportImportTest, AHugeLineStopsTheReadingWithAMessageNamingTheFile)
{
    frmRecipeList* w = list();
    const QString dir = folder(QStringLiteral("in"));
    // Built from the reader's own limit, so the expected text follows if that limit changes.
    const QString past = QStringLiteral(" Runs Past ") + QString::number(exchange::kMaxExchangeText) +
                         QStringLiteral(" Characters Without an End");
    // The first file has no header before the long line and must store nothing. The second reaches
    // it inside an open comment, after the recipe and malt lines, and must store one recipe.
    const struct {
        const char* file;
        QByteArray head;
        QString message;
        int stored;
    } cases[] = {
        {"line.qvr", {}, QStringLiteral("The Text of line.qvr") + past + QStringLiteral(": Not a Recognized Quintavelo Recipe File"), 0},
        {"comment.qvr",
         "<Recipe_Format_1.0>\r\n<Recipe> Type=\"Ale\", Name=\"Huge\", BoilTime=60\r\n<Malt> Type=\"Pale\", "
         "Quantity=9\r\n<Comments_Start>\r\n\"",
         QStringLiteral("The Text of comment.qvr") + past + QStringLiteral(", the Recipe is Imported Up to There"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = dir + QLatin1Char('/') + QLatin1String(c.file);
        // 100 << 20 is 104,857,600 bytes. The file is written before the first memory reading, so
        // memory used for writing it does not count as growth during the import.
        writeLongLineFile(file, c.head, 100 << 20);
        prompt.shown.clear();
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        dialogs.paths = {file};
        w->mnuFileImport->trigger();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        // `ru_maxrss` is the highest memory use of the process so far and does not go down. The
        // difference is thus how far the import pushed that peak, and 100 * 1024 kilobytes equals
        // the length given for the long line.
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024); // kilobytes
        EXPECT_EQ(prompt.texts(), QStringList{c.message});
        EXPECT_EQ(storedRecipes(), c.stored);
        // Removed at once, so the two huge files do not take up disk space together.
        QFile::remove(file);
    }
    RecipeData stored;
    ASSERT_EQ(RecipeStore().loadRecipe(1, stored), LoadOutcome::Loaded);
    EXPECT_EQ(trimBlanks(stored.recipe.recipeName), QStringLiteral("Huge"));
    EXPECT_EQ(stored.recipe.itemCount, 1);
}

// A hand-edited sort setting of any size opens the list by name.
TEST_F(RecipeExportImportTest, AStoredSortModeOfAnySizeOpensByName)
{
    storeRecipes({{1, "Amber Ale", "", 0, "", 0}});
    for (const char* stored : {"1e300", "-1e300", "9"}) {
        // The sort setting is applied when the list is built. Closing the windows first makes the
        // next `list()` build a new one from the value just saved.
        test::unloadAllWindows();
        settings.save(QStringLiteral("Recipe List"), QStringLiteral("Sort By"), QString::fromLatin1(stored));
        EXPECT_EQ(list()->lblTitle->text(), QStringLiteral(" Sorted By Name: 1")) << stored;
    }
}

// Makes the save of an import fail and checks that neither the tree nor the recipe file changed.
// The same import is then repeated with writing possible again, to show that the failure left
// nothing behind that blocks it.
TEST_F(RecipeExportImportTest, ImportWhoseSaveIsRefusedLeavesNoNode)
{
    storeRecipes({{1, "Amber Ale", "", 0, "", 0}});
    frmRecipeList* w = list();
    const QString file = folder(QStringLiteral("in")) + QStringLiteral("/porter.qvr");
    writeBytes(file, "<Recipe_Format_1.0>\r\n<Recipe> Type=\"Ale\", Name=\"Porter\", BoilTime=60\r\n"
                     "<Malt> Type=\"Pale\", Quantity=9\r\n<End_Recipe_Format>\r\n");
    // Kept as raw bytes, so even a partly written record would show in the comparison after the
    // refused save.
    const QByteArray recipesBefore = readFile(dataPath(QStringLiteral("QVRecipe.dat")));
    // The disk is full and the user cancels the retry.
    qv::testing::failWritesAfter(QStringLiteral("/Data/"), 0);
    prompt.answers = {MsgAnswer::Cancel};
    dialogs.paths = {file};
    w->mnuFileImport_Click();
    // Switched off right after the import, because the retry further down needs to write to the
    // same folder.
    qv::testing::failWritesAfter(QString(), 0);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("The Disk is Full")});
    EXPECT_EQ(w->tvRecipes->model()->rowCount(), 1);
    EXPECT_EQ(w->lblTitle->text(), QStringLiteral(" Sorted By Name: 1"));
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVRecipe.dat"))), recipesBefore);
    // A refused save must not end the program.
    EXPECT_EQ(terminator.calls, 0);

    // With room again the same file is imported and listed.
    prompt.shown.clear();
    dialogs.paths = {file};
    w->mnuFileImport_Click();
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(w->lblTitle->text(), QStringLiteral(" Sorted By Name: 2"));
    EXPECT_EQ(storedRecipes(), 2);
}

// Imports two files that go wrong part-way, one with too many ingredients and one with a word
// where a number belongs. What was read up to that point must be stored, and one message must say
// where reading stopped.
TEST_F(RecipeExportImportTest, ReadingThatStopsPartWayIsToldAndStoredAsRead)
{
    frmRecipeList* w = list();
    currentRecipe().changeRecord([&](RecipeRecord& r) { r.recipeName = fixedField(QStringLiteral("Held"), 60); });
    const Held before = held();
    const QString dir = folder(QStringLiteral("in"));

    QByteArray many = "<Recipe_Format_1.0>\r\n<Recipe> Type=\"Ale\", Name=\"Kitchen Sink\", BoilTime=60\r\n";
    // 26 ingredients, one more than a recipe can hold, so the stored recipe ends up with 25 and
    // the message names the 26th.
    for (int i = 1; i <= 26; ++i) many += QStringLiteral("<Other> Type=\"Spice %1\", Quantity=1, Units=\"Tsp\"\r\n").arg(i).toLatin1();
    many += "<End_Recipe_Format>\r\n";
    writeBytes(dir + QStringLiteral("/sink.qvr"), many);
    // The name stands before the bad boil time and is kept. The malt line comes after it and is
    // not reached, which is why the table below expects 0 ingredients.
    writeBytes(dir + QStringLiteral("/boil.qvr"),
               "<Recipe_Format_1.0>\r\n<Recipe> Type=\"Lager\", Name=\"Long Boil\", BoilTime=ninety\r\n"
               "<Malt> Type=\"Pils\", Quantity=10\r\n");

    const struct {
        const char* file;
        const char* message;
        const char* name;
        int items;
    } cases[] = {
        {"sink.qvr", "More Than 25 Ingredients in sink.qvr, the Recipe is Imported Up to the 26th Ingredient",
         "Kitchen Sink", 25},
        {"boil.qvr", "Boil Time is Not a Number in boil.qvr, the Recipe is Imported Up to the Boil Time", "Long Boil", 0},
    };
    int slot = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        prompt.shown.clear();
        dialogs.paths = {dir + QLatin1Char('/') + QLatin1String(c.file)};
        w->mnuFileImport_Click();
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompt.last().title, QStringLiteral("Import Recipe"));
        expectHeld(before);
        // The store starts empty and each file adds one recipe, so the two land in slots 1 and 2.
        ++slot;
        ASSERT_TRUE(w->findNode(recipeNodeKey(static_cast<int16_t>(slot))).isValid());
        RecipeData stored;
        ASSERT_EQ(RecipeStore().loadRecipe(slot, stored), LoadOutcome::Loaded);
        EXPECT_EQ(trimBlanks(stored.recipe.recipeName), QString::fromUtf8(c.name));
        EXPECT_EQ(stored.recipe.itemCount, c.items);
    }
}

// Cuts the file inside the last recipe's record and then imports. If the new recipe took slot 3,
// it would become the owner of the ingredients and comments that still belong to the cut recipe.
TEST_F(RecipeExportImportTest, AnImportAfterTheLastRecipeWasCutLeavesItsRecordsAlone)
{
    cutRecipeFileIn(3);
    // The raw records are kept for comparison after the import, and the count of four makes sure
    // there is something to lose.
    const QList<QByteArray> lost = ownedRecords(3);
    ASSERT_EQ(lost.size(), 4); // two ingredients, two comment chunks
    importPorter();
    // The cut record is passed over: the new recipe goes after it.
    ASSERT_TRUE(list()->findNode(recipeNodeKey(4)).isValid());
    EXPECT_FALSE(list()->findNode(recipeNodeKey(3)).isValid());
    EXPECT_EQ(ownedRecords(3), lost);
    RecipeData porter;
    ASSERT_EQ(RecipeStore().loadRecipe(4, porter), LoadOutcome::Loaded);
    EXPECT_EQ(trimBlanks(porter.recipe.recipeName), QStringLiteral("Porter"));
    EXPECT_EQ(porter.recipe.itemCount, 2);
    EXPECT_EQ(porter.comments, QStringLiteral("Imported"));
    // Just the last record was cut and no recipe is missing beyond it, so the message about lost
    // recipes does not appear. A cut in slot 2 does bring it up, as the next test shows.
    EXPECT_TRUE(lostRecipeMessages().isEmpty());
}

TEST_F(RecipeExportImportTest, AnImportAfterRecipesWereCutOffKeepsTheirRecordsInACopyFirst)
{
    cutRecipeFileIn(2);
    // Slot 3 is lost whole, slot 2 in part; the copy is made when the list is built.
    ASSERT_EQ(lostRecipeMessages().size(), 1);
    // Looks the folders up afresh at each call, so the count after the imports would reveal a
    // second copy.
    const auto recipeCopies = [] {
        return QDir(paths::backupsFolder()).entryList({QStringLiteral("Damaged files *")}, QDir::Dirs);
    };
    const QStringList copies = recipeCopies();
    ASSERT_EQ(copies.size(), 1);
    const QDir copy(QDir(paths::backupsFolder()).filePath(copies[0]));
    // Read before the imports. They add Porter's own records to the live files, while the copy
    // must go on matching this earlier content.
    const QByteArray items = readFile(dataPath(QString::fromLatin1(kRecipeItemFileName)));
    const QByteArray comments = readFile(dataPath(QString::fromLatin1(kCommentFileName)));
    EXPECT_EQ(readFile(copy.filePath(QString::fromLatin1(kRecipeItemFileName))), items);
    EXPECT_EQ(readFile(copy.filePath(QString::fromLatin1(kCommentFileName))), comments);
    const QList<QByteArray> cutRecipes = ownedRecords(2);
    ASSERT_EQ(cutRecipes.size(), 4);
    const QList<QByteArray> lostRecipe = ownedRecords(3);
    ASSERT_EQ(lostRecipe.size(), 4);

    // Imported twice, to see that the second one also passes over slots 2 and 3 and that neither
    // repeats the message nor the copy.
    importPorter();
    importPorter();
    // Neither the slot of the cut record nor that of the recipe lost whole is
    // handed out while their records are there; the copy is told once.
    EXPECT_FALSE(list()->findNode(recipeNodeKey(3)).isValid());
    ASSERT_TRUE(list()->findNode(recipeNodeKey(4)).isValid());
    ASSERT_TRUE(list()->findNode(recipeNodeKey(5)).isValid());
    EXPECT_EQ(ownedRecords(2), cutRecipes);
    EXPECT_EQ(ownedRecords(3), lostRecipe);
    EXPECT_EQ(lostRecipeMessages().size(), 1);
    EXPECT_EQ(recipeCopies().size(), 1);
    EXPECT_EQ(readFile(copy.filePath(QString::fromLatin1(kRecipeItemFileName))), items);
    RecipeData imported;
    ASSERT_EQ(RecipeStore().loadRecipe(4, imported), LoadOutcome::Loaded);
    EXPECT_EQ(imported.comments, QStringLiteral("Imported"));
}

// The recipe file cut to half by another program while the list is open:
// the rebuild through the Sort menu tells it naming the file, the recipes
// before the cut open as ever, and the program goes on.
TEST_F(RecipeExportImportTest, RecipeFileCutToHalfWhileTheListIsOpenIsToldAtTheRebuild)
{
    for (int slot = 1; slot <= 6; ++slot)
        storeFullRecipe(slot, QStringLiteral("Recipe %1").arg(slot), QString(150, QChar('a' + slot)));
    frmRecipeList* w = list();
    // The list must have been built from the whole file, otherwise the cut below would not happen
    // behind an open list.
    ASSERT_TRUE(w->findNode(recipeNodeKey(6)).isValid());
    // Leaves three and a half of six records: slots 1 to 3 are whole, slot 4 is cut, and slots 5
    // and 6 are gone.
    ASSERT_TRUE(QFile::resize(dataPath(QString::fromLatin1(kRecipeFileName)),
                              3 * kRecipeRecordLength + kRecipeRecordLength / 2));
    prompt.shown.clear();
    // Picks whichever order is not in use, so that the menu choice is a real change and the tree
    // is built again from the file.
    w->mnuSortBy[recipeLibrary().sortMode() == sortByName ? sortByType : sortByName]->trigger();
    // Joined into one text, because the check is for the wording to appear somewhere and does not
    // fix the number of messages.
    const QString told = prompt.texts().join(u'\n');
    EXPECT_TRUE(told.contains(QStringLiteral("The data file QVRecipe.dat is damaged: it ends in the middle of a recipe")))
        << told.toStdString();
    EXPECT_FALSE(w->findNode(recipeNodeKey(5)).isValid());
    select(recipeNodeKey(2));
    w->tvRecipes_DblClick();
    ASSERT_NE(findForm<frmRecipe>(), nullptr);
    EXPECT_EQ(trimBlanks(currentRecipe().recipe().recipeName), QStringLiteral("Recipe 2"));
}

// Searches first in titles and then in whole recipes for a phrase that occurs in one comment. The
// hit must open its group, be selected and switch the recipe commands on, without opening the
// recipe window.
TEST_F(RecipeExportImportTest, FindInTitlesAndRecipesSelectsTheRecipeOfAPhraseInItsComment)
{
    storeFullRecipe(1, QStringLiteral("Amber Ale"), QStringLiteral("A plain mash."));
    storeFullRecipe(2, QStringLiteral("Best Bitter"), QStringLiteral("Give it a long hop stand at 80 C."));
    storeFullRecipe(3, QStringLiteral("Cream Ale"), QString());
    settings.save(QStringLiteral("Recipe List"), QStringLiteral("Sort By"), QString::number(sortByType));
    frmRecipeList* w = list();
    select(recipeTypes[0]); // a group: the recipe commands are off
    ASSERT_FALSE(w->mnuFileExport->isEnabled());
    // The group has to start out closed, or finding it expanded after the search would say nothing
    // about the search.
    ASSERT_FALSE(w->tvRecipes->isExpanded(w->findNode(recipeTypes[0])));

    w->mnuFileFind->trigger();
    frmFind* find = findForm<frmFind>();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_EQ(find->Mode(), findRecipes);
    // Typed in capitals while the comment has it in lower case, so the search must ignore case.
    find->txtFind->setText(QStringLiteral("HOP STAND"));

    // Titles only: the phrase is in no title.
    find->optRecLstSearch[0]->setChecked(true);
    find->cmdFindNext->click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Specified region searched, No matches")});
    // A search without a hit leaves the selection where it was.
    EXPECT_EQ(w->tvRecipes->currentIndex(), w->findNode(recipeTypes[0]));

    prompt.shown.clear();
    find->optRecLstSearch[1]->setChecked(true);
    find->cmdFindNext->click();
    EXPECT_TRUE(prompt.shown.isEmpty());
    const QModelIndex found = w->findNode(QStringLiteral("R2"));
    EXPECT_EQ(w->tvRecipes->currentIndex(), found);
    EXPECT_TRUE(w->tvRecipes->selectionModel()->isSelected(found));
    EXPECT_TRUE(w->tvRecipes->isExpanded(w->findNode(recipeTypes[0])));
    // The recipe commands follow the found recipe; the recipe window stays closed.
    EXPECT_TRUE(w->mnuFileExport->isEnabled());
    EXPECT_TRUE(w->toolButtons.value(QStringLiteral("Delete"))->isEnabled());
    EXPECT_EQ(findForm<frmRecipe>(), nullptr);

    // The search goes on after the recipe just found. Since no other recipe has the phrase, the
    // message now says there are no more matches, unlike the one for a search that found nothing
    // at all.
    find->cmdFindNext->click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Specified region searched, No more matches")});
    find->close();
}

} // namespace
