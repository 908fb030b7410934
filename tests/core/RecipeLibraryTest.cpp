// The recipe library with no window: reading the tree in each sort mode,
// saving the current recipe through it, import and export, delete and the
// search of the stored recipes, with what it announces for its views.
#include "CoreFixture.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/StateReset.h"
#include "common/TextRules.h"
#include "library/RecipeExchange.h"
#include "library/RecipeLibrary.h"
#include "platform/Platform.h"
#include "preferences/Preferences.h"
#include "recipe/RecipeDocument.h"
#include "recipe/Recipes.h"
#include "services/FindOwner.h"
#include "services/Global.h"
#include "core/RecordingSink.h"
#include "support/SmallLibrary.h"
#include "support/FullDisk.h"
#include "support/PowerCut.h"
#include "support/ScriptedPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class RecipeLibraryTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        coretest::CoreTest::SetUp();
        platform::setPrompt(&prompt);
        platform::setSettings(&settings);
        platform::setClock(&clock);
        // The preferences of a first start.
        loadSettings();
        clearStyleFilter();
        defaultSettings.VolumeUnits = 1;
    }
    void TearDown() override
    {
        resetRecipeLibrary();
        coretest::CoreTest::TearDown();
    }

    // Recipe 1 exported to `exchangeFile`, and recipe 5 open in the recipe
    // window (as a recipe the recipe file may lose).
    static void exportFirstAndOpenFifth(const QString& exchangeFile)
    {
        RecipeData first;
        ASSERT_EQ(recipeLibrary().loadRecipe(1, first), LoadOutcome::Loaded);
        ASSERT_TRUE(RecipeLibrary::exportRecipe(first, exchangeFile));
        RecipeData open;
        ASSERT_EQ(recipeLibrary().loadRecipe(5, open), LoadOutcome::Loaded);
        currentRecipe().initRecipeForm(QString());
        currentRecipe().populateRecipeForm(open);
    }

    // Writes recipes into the library's files, in the order given.
    static void storeRecipes(const QList<test::SampleRecipe>& recipes, const QString& comment = QString())
    {
        RecipeStore store;
        for (const test::SampleRecipe& s : recipes) {
            RecipeData d;
            RecipeStore::initNewRecipe(d);
            applySample(d.recipe, s);
            d.comments = comment;
            store.saveRecipe(d);
        }
    }
    static void storeSmallLibrary()
    {
        storeRecipes(test::smallLibrary());
        RecipeStore().deleteRecipe(test::kSmallLibraryDeletedSlot);
    }
    static int storedRecipeCount()
    {
        int n = 0;
        readStoredRecipes([&](RecipeRecord&) { ++n; });
        return n;
    }
    // The tree as indented texts: groups at the left, their recipes indented.
    static QStringList treeTexts()
    {
        QStringList out;
        for (const RecipeTreeNode& top : recipeLibrary().tree().topLevel()) {
            out << top.text;
            for (const RecipeTreeNode& child : top.children) out << QStringLiteral("  ") + child.text;
        }
        return out;
    }
    // What the library announced, in order ("added R3", "rebuilt", ...).
    void listen()
    {
        RecipeLibrary& l = recipeLibrary();
        QObject::connect(&l, &RecipeLibrary::treeRebuilt, &l, [this] { events << QStringLiteral("rebuilt"); });
        QObject::connect(&l, &RecipeLibrary::recipeAdded, &l, [this](const QString& k) { events << "added " + k; });
        QObject::connect(&l, &RecipeLibrary::recipeChanged, &l, [this](const QString& k) { events << "changed " + k; });
        QObject::connect(&l, &RecipeLibrary::recipeRemoved, &l, [this](const QString& k) { events << "removed " + k; });
        QObject::connect(&l, &RecipeLibrary::recipeToSelect, &l, [this](const QString& k) { events << "select " + k; });
    }

    test::ScriptedPrompt prompt;
    test::MemorySettingsStore settings;
    test::FixedClock clock;
    QStringList events;
};

TEST_F(RecipeLibraryTest, ReadsTheStoredSortModeOnceAndBuildsEachMode)
{
    storeSmallLibrary();
    settings.save("Recipe List", "Sort By", "3");
    RecipeLibrary& library = recipeLibrary();
    listen();
    EXPECT_FALSE(library.isLoaded());
    library.load();
    library.load();
    EXPECT_EQ(library.sortMode(), sortByDate);
    EXPECT_EQ(events, QStringList{"rebuilt"});

    for (const test::SortedTree& c : test::smallLibraryTrees()) {
        SCOPED_TRACE(c.mode);
        events.clear();
        EXPECT_TRUE(library.sortBy(c.mode));
        EXPECT_EQ(library.sortMode(), c.mode);
        EXPECT_EQ(treeTexts(), c.tree);
        EXPECT_EQ(library.recipeCount(), 5);
        EXPECT_EQ(events, QStringList{"rebuilt"});
    }
    // The mode it is built for already: nothing is read again.
    events.clear();
    EXPECT_FALSE(library.sortBy(sortByMashType));
    EXPECT_TRUE(events.isEmpty());
    // A mode there is no menu item for builds the name order.
    library.sortBy(9);
    EXPECT_EQ(library.sortMode(), sortByName);
    // The numbered name is only shown; the stored one stays.
    EXPECT_EQ(library.tree().nodeTag(QStringLiteral("R2")), "IPA 1");
    RecipeData stored;
    ASSERT_EQ(library.loadRecipe(2, stored), LoadOutcome::Loaded);
    EXPECT_EQ(trimBlanks(stored.recipe.recipeName), "IPA");
    // The build left the free slot for the next new recipe.
    EXPECT_EQ(library.findNextRecipeSlot(), 5);

    // The counts switched on build the same mode again.
    events.clear();
    library.setShowLogCount(true);
    EXPECT_TRUE(library.showsLogCount());
    EXPECT_EQ(library.sortMode(), sortByName);
    EXPECT_EQ(events, QStringList{"rebuilt"});

    // Forgotten, it reads the settings again on its next use.
    settings.save("Recipe List", "Show Log Count", "False");
    settings.save("Recipe List", "Sort By", "1");
    library.unload();
    EXPECT_EQ(library.recipeCount(), 0);
    EXPECT_EQ(library.findNextRecipeSlot(), 5);
    EXPECT_EQ(library.sortMode(), sortByStyle);
    EXPECT_FALSE(library.showsLogCount());
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(RecipeLibraryTest, TheCurrentRecipeSavesThroughTheLibrary)
{
    storeSmallLibrary();
    RecipeLibrary& library = recipeLibrary();
    library.load();
    listen();

    // A new recipe in the next free slot, listed at its first save with its name numbered.
    RecipeData fresh;
    RecipeStore::initNewRecipe(fresh);
    fresh.recipe.recipeId = library.findNextRecipeSlot();
    ASSERT_EQ(fresh.recipe.recipeId, 5);
    RecipeDocument& doc = currentRecipe();
    doc.initRecipeForm(QString());
    doc.populateRecipeForm(fresh);
    doc.setNewRecipe(true);
    doc.setTitle(QStringLiteral("IPA"));
    ASSERT_TRUE(doc.save(library).saved);
    EXPECT_EQ(doc.title(), "IPA 2");
    EXPECT_EQ(events, QStringList{"added R5"});
    EXPECT_EQ(treeTexts(), (QStringList{"amber", "Bock", "IPA", "IPA 1", "IPA 2", "Parent"}));
    EXPECT_EQ(library.recipeCount(), 6);
    EXPECT_EQ(library.openRecipeKey(), "R5");
    RecipeData stored;
    ASSERT_EQ(library.loadRecipe(5, stored), LoadOutcome::Loaded);
    EXPECT_EQ(trimBlanks(stored.recipe.recipeName), "IPA 2");

    // A later save retitles its node in place.
    events.clear();
    doc.setTitle(QStringLiteral("Zwickel"));
    ASSERT_TRUE(doc.save(library).saved);
    EXPECT_EQ(events, QStringList{"changed R5"});
    EXPECT_EQ(treeTexts().last(), "Zwickel");
    ASSERT_EQ(library.loadRecipe(5, stored), LoadOutcome::Loaded);
    EXPECT_EQ(trimBlanks(stored.recipe.recipeName), "Zwickel");

    // Save As lists the copy selected under the next slot, its name kept apart.
    events.clear();
    doc.setTitle(QStringLiteral("Bock"));
    ASSERT_TRUE(doc.saveAs(library, library.findNextRecipeSlot()).saved);
    EXPECT_EQ(events, (QStringList{"added R7", "select R7"}));
    EXPECT_EQ(library.tree().nodeText(QStringLiteral("R7"), 0), "Bock 1");
    EXPECT_EQ(storedRecipeCount(), 7);

    // After a restore of the data files nothing is written.
    dataRestored = true;
    doc.setTitle(QStringLiteral("Lost"));
    EXPECT_FALSE(doc.save(library).saved);
    ASSERT_EQ(library.loadRecipe(7, stored), LoadOutcome::Loaded);
    EXPECT_EQ(trimBlanks(stored.recipe.recipeName), "Bock 1");
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(RecipeLibraryTest, ImportListsTheRecipeSelectedAndKeepsTheOpenOne)
{
    storeSmallLibrary();
    RecipeLibrary& library = recipeLibrary();
    library.setOpenRecipeKey(QStringLiteral("R4"));
    RecipeData amber;
    ASSERT_EQ(library.loadRecipe(3, amber), LoadOutcome::Loaded);
    defaultSettings.ShortFilenames = 0;
    defaultSettings.UnixFilenames = 0;
    EXPECT_EQ(RecipeLibrary::exportFileName(amber), "amber.qvr");
    const QString file = QDir(dir.path()).filePath(QStringLiteral("amber.qvr"));
    ASSERT_TRUE(RecipeLibrary::exportRecipe(amber, file));
    listen();

    ASSERT_EQ(library.importRecipeFile(file), ImportOutcome::Stored);
    EXPECT_EQ(events, (QStringList{"added R5", "select R5"}));
    EXPECT_EQ(library.tree().nodeText(QStringLiteral("R5"), 0), "amber (Duplicate)");
    EXPECT_EQ(library.openRecipeKey(), "R4");
    EXPECT_EQ(storedRecipeCount(), 6);
    EXPECT_TRUE(sink.told.isEmpty());
    EXPECT_TRUE(prompt.shown.isEmpty());
}

// What an import tells goes to the error sink in the order the user reads
// it, and the outcome says what became of the file; nothing shows a box.
TEST_F(RecipeLibraryTest, ImportOutcomesAreToldThroughTheSinkInOrder)
{
    storeSmallLibrary();
    RecipeLibrary& library = recipeLibrary();
    library.load();
    const QDir in(dir.path());
    const auto write = [&](const char* name, const QByteArray& bytes) {
        writeFile(in.filePath(QLatin1String(name)), bytes);
    };
    write("porter.qvr", "<Recipe_Format_1.0>\r\n<Recipe> Type=\"Ale\", Name=\"Porter\", BoilTime=60\r\n"
                        "<Malt> Type=\"Pale\", Quantity=9\r\n<End_Recipe_Format>\r\n");
    write("boil.qvr", "<Recipe_Format_1.0>\r\n<Recipe> Type=\"Lager\", Name=\"Long Boil\", BoilTime=ninety\r\n"
                      "<Malt> Type=\"Pils\", Quantity=10\r\n");
    write("notes.txt", "Just some notes\r\n");
    const QString partly =
        QStringLiteral("Boil Time is Not a Number in boil.qvr, the Recipe is Imported Up to the Boil Time");
    const QString notRecognized = QString::fromLatin1(exchange::kNotRecognizedMessage);
    const QString recipeFile = paths::dataFile(QStringLiteral("QVRecipe.dat"));
    const QString recipeFileAside = recipeFile + QStringLiteral(".aside");

    listen();
    enum class Fault { None, RecipeFileUnreadable, DiskFull, FolderSyncsFail };
    const struct {
        const char* file;
        Fault fault;
        ImportOutcome outcome;
        QStringList told;
    } cases[] = {
        {"porter.qvr", Fault::None, ImportOutcome::Stored, {}},
        {"notes.txt", Fault::None, ImportOutcome::NotRecognized, {QStringLiteral("notes.txt: ") + notRecognized}},
        {"missing.qvr", Fault::None, ImportOutcome::NotRecognized, {QStringLiteral("missing.qvr: ") + notRecognized}},
        {"boil.qvr", Fault::None, ImportOutcome::Stored, {partly}},
        // No slot to be had: the part-way reading is told first all the same.
        {"boil.qvr", Fault::RecipeFileUnreadable, ImportOutcome::NotStored,
         {partly, QStringLiteral("The Recipe cannot be Imported: Path/File access error")}},
        // The store's own report of the failed save comes after it.
        {"boil.qvr", Fault::DiskFull, ImportOutcome::NotStored, {partly, QStringLiteral("The Disk is Full")}},
        // Stored only once its names are on disk: a data folder that cannot be synced is a failed save.
        // A failing disk is told as failing, naming the file.
        {"porter.qvr", Fault::FolderSyncsFail, ImportOutcome::NotStored,
         {QStringLiteral("The Disk Holding QVRecipe.jnl Is Failing (an Input/Output Error)")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " fault " + std::to_string(int(c.fault)));
        sink.told.clear();
        sink.warnings.clear();
        events.clear();
        const int before = storedRecipeCount();
        const QString path = in.filePath(QLatin1String(c.file));
        ImportOutcome outcome;
        if (c.fault == Fault::RecipeFileUnreadable) {
            ASSERT_TRUE(QFile::rename(recipeFile, recipeFileAside));
            ASSERT_TRUE(QDir().mkdir(recipeFile));
            outcome = library.importRecipeFile(path);
            ASSERT_TRUE(QDir().rmdir(recipeFile));
            ASSERT_TRUE(QFile::rename(recipeFileAside, recipeFile));
        } else if (c.fault == Fault::DiskFull) {
            test::FullDisk full(0);
            outcome = library.importRecipeFile(path);
        } else if (c.fault == Fault::FolderSyncsFail) {
            qv::testing::PowerCut disk(paths::dataRoot());
            disk.refuse(FileStep::Sync, QStringLiteral("/Data"));
            outcome = library.importRecipeFile(path);
        } else {
            outcome = library.importRecipeFile(path);
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(sink.told, c.told);
        const bool stored = c.outcome == ImportOutcome::Stored;
        EXPECT_EQ(storedRecipeCount(), before + (stored ? 1 : 0));
        EXPECT_EQ(events.size(), stored ? 2 : 0) << events.join(", ").toStdString(); // added, selected
        if (!sink.warnings.isEmpty() && sink.warnings.first().text == partly) {
            EXPECT_EQ(sink.warnings.first().icon, MsgIcon::Exclamation);
            EXPECT_EQ(sink.warnings.first().title, "Import Recipe");
        }
    }
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(RecipeLibraryTest, DeleteRemovesTheNodeOnlyWhenTheRecipeWent)
{
    storeSmallLibrary();
    RecipeLibrary& library = recipeLibrary();
    library.load();
    listen();
    ASSERT_TRUE(library.deleteListedRecipe(QStringLiteral("R2")));
    EXPECT_EQ(events, QStringList{"removed R2"});
    EXPECT_EQ(treeTexts(), (QStringList{"amber", "Bock", "IPA", "Parent"}));
    EXPECT_EQ(library.recipeCount(), 4);
    EXPECT_EQ(storedRecipeCount(), 4);
    // The freed slot is offered after the next build.
    library.unload();
    EXPECT_EQ(library.findNextRecipeSlot(), 2);

    // Over a restored backup nothing is deleted and the node stays.
    events.clear();
    dataRestored = true;
    EXPECT_FALSE(library.deleteListedRecipe(QStringLiteral("R1")));
    EXPECT_TRUE(library.tree().contains(QStringLiteral("R1")));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(storedRecipeCount(), 4);
}

TEST_F(RecipeLibraryTest, SearchFindsAPhraseInAStoredRecipesComment)
{
    storeRecipes({{1, "Amber Ale", "", 0, "", 0}}, QStringLiteral("A plain mash."));
    storeRecipes({{2, "Best Bitter", "", 0, "", 0}}, QStringLiteral("Give it a long hop stand at 80 C."));
    std::unique_ptr<StoredRecipeSearch> search = recipeLibrary().storedRecipes();
    ASSERT_TRUE(search->open());
    const auto hopStand = [](const QString& text) { return text.contains(QStringLiteral("HOP STAND"), Qt::CaseInsensitive); };
    EXPECT_EQ(search->matches(QStringLiteral("R1"), hopStand), StoredRecipeSearch::Result::NoMatch);
    EXPECT_EQ(search->matches(QStringLiteral("R2"), hopStand), StoredRecipeSearch::Result::Match);
    EXPECT_TRUE(prompt.shown.isEmpty());
}

// A save that fails (a full disk, given up at the report) leaves the list
// showing the recipe as stored: an open recipe keeps its entry's name, a new
// one gets no entry and stays new until a save goes through.
TEST_F(RecipeLibraryTest, AFailedSaveLeavesTheListShowingWhatIsStored)
{
    storeSmallLibrary();
    RecipeLibrary& library = recipeLibrary();
    library.load();
    RecipeData stored;
    ASSERT_EQ(library.loadRecipe(4, stored), LoadOutcome::Loaded);
    RecipeDocument& doc = currentRecipe();
    doc.initRecipeForm(QString());
    doc.populateRecipeForm(stored);
    listen();

    doc.setTitle(QStringLiteral("Doppelbock"));
    {
        test::FullDisk full(0);
        EXPECT_FALSE(doc.save(library).saved);
    }
    EXPECT_FALSE(sink.reports.isEmpty());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(library.tree().nodeText(QStringLiteral("R4"), 0), "Bock");
    EXPECT_TRUE(doc.isChanged());

    RecipeData fresh;
    RecipeStore::initNewRecipe(fresh);
    fresh.recipe.recipeId = library.findNextRecipeSlot();
    doc.initRecipeForm(QString());
    doc.populateRecipeForm(fresh);
    doc.setNewRecipe(true);
    doc.setTitle(QStringLiteral("IPA"));
    {
        test::FullDisk full(0);
        EXPECT_FALSE(doc.save(library).saved);
    }
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(library.recipeCount(), 5);
    EXPECT_TRUE(doc.isNewRecipe());
    EXPECT_EQ(doc.title(), "IPA");

    // With room again it is stored, then listed under its numbered name.
    ASSERT_TRUE(doc.save(library).saved);
    EXPECT_EQ(events, QStringList{"added R5"});
    EXPECT_EQ(doc.title(), "IPA 2");
    EXPECT_EQ(library.recipeCount(), 6);
}

// Recipes cut off the end of the recipe file while the program runs (a sync
// tool puts an older copy back) still own records in the pools. The first
// save that passes over their slots, which it fills with free records, tells
// the loss and keeps a copy of the three files before it writes, as a start
// meeting the cut file does; nothing tells it twice. The list then shows only
// what is stored: an entry left for a lost recipe would open the free record
// as an empty recipe, whose save would free the lost recipe's records.
TEST_F(RecipeLibraryTest, RecipesCutOffWhileItRunsAreToldAndKeptBeforeASavePassesOverThem)
{
    RecipeDocument& doc = currentRecipe();
    const QString exchangeFile = QDir(dir.path()).filePath(QStringLiteral("porter.qvr"));
    const struct {
        const char* what;
        std::function<void()> before; // while the file is whole
        std::function<bool()> save;
    } cases[] = {
        {"the open recipe saved",
         [&] {
             RecipeData open;
             ASSERT_EQ(recipeLibrary().loadRecipe(5, open), LoadOutcome::Loaded);
             doc.initRecipeForm(QString());
             doc.populateRecipeForm(open);
         },
         [&] {
             doc.setTitle(QStringLiteral("Recipe 5, changed"));
             return doc.save(recipeLibrary()).saved;
         }},
        {"a new recipe", [] {},
         [&] {
             RecipeData fresh;
             RecipeStore::initNewRecipe(fresh);
             fresh.recipe.recipeId = recipeLibrary().findNextRecipeSlot();
             doc.initRecipeForm(QString());
             doc.populateRecipeForm(fresh);
             doc.setNewRecipe(true);
             doc.setTitle(QStringLiteral("New"));
             return doc.save(recipeLibrary()).saved;
         }},
        {"an import",
         // The recipe window holds a recipe the cut takes.
         [&] { exportFirstAndOpenFifth(exchangeFile); },
         [&] { return recipeLibrary().importRecipeFile(exchangeFile) == ImportOutcome::Stored; }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        paths::setProgramFolder(QDir(dir.path()).filePath(QStringLiteral("case%1").arg(++n)));
        ASSERT_TRUE(QDir().mkpath(paths::dataFolder()));
        resetRecipeLibrary();
        QList<test::SampleRecipe> six;
        for (int slot = 1; slot <= 6; ++slot) six.append({slot, QStringLiteral("Recipe %1").arg(slot), "", 0, "", 0});
        storeRecipes(six, QStringLiteral("brewed in May"));
        recipeLibrary().load();
        c.before();
        sink.reports.clear();

        const QString recipeFile = paths::dataFile(QStringLiteral("QVRecipe.dat"));
        ASSERT_TRUE(QFile::resize(recipeFile, 3 * qint64(kRecipeRecordLength)));
        QStringList kept;
        for (const char* name : {"QVRecipe.dat", "QVRItems.dat", "QVComment.dat"})
            kept << QString::fromLatin1(readFile(paths::dataFile(QString::fromLatin1(name))).toHex());

        EXPECT_TRUE(c.save());
        ASSERT_EQ(sink.reports.size(), 1);
        const QString told = sink.reports.first().text;
        EXPECT_TRUE(told.startsWith(QStringLiteral("The data file QVRecipe.dat is damaged: it has lost recipes at its "
                                                   "end, while QVRItems.dat and QVComment.dat still hold")))
            << told.toStdString();
        const QStringList folders = QDir(paths::backupsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(folders.size(), 1);
        const QDir copy(QDir(paths::backupsFolder()).filePath(folders.first()));
        EXPECT_TRUE(told.contains(QStringLiteral("A copy of the damaged file, with QVRItems.dat and QVComment.dat, "
                                                 "was put in ") +
                                  QDir::toNativeSeparators(copy.path())))
            << told.toStdString();
        // The files as they were before the save wrote anything.
        QStringList copied;
        for (const char* name : {"QVRecipe.dat", "QVRItems.dat", "QVComment.dat"})
            copied << QString::fromLatin1(readFile(copy.filePath(QString::fromLatin1(name))).toHex());
        EXPECT_EQ(copied, kept);

        // The list holds the stored recipes and no other.
        QStringList stored;
        readStoredRecipes([&](RecipeRecord& r) { stored << recipeNodeKey(r.recipeId); });
        QStringList listed;
        for (const RecipeTreeNode& n : recipeLibrary().tree().topLevel()) listed << n.key;
        stored.sort();
        listed.sort();
        EXPECT_EQ(listed.join(' ').toStdString(), stored.join(' ').toStdString());
        EXPECT_FALSE(listed.contains(QStringLiteral("R4")));

        // Told once: neither the next save nor the next build tells it again.
        doc.setTitle(QStringLiteral("Saved again"));
        EXPECT_TRUE(doc.save(recipeLibrary()).saved);
        recipeLibrary().reload();
        EXPECT_EQ(sink.reports.size(), 1);
    }
}

// A cut recipe file that leaves a free slot among the lost ones: each save
// fills the next free slot and passes over lost slots; the loss is told once
// and copied once however many saves pass over it, and the open recipe among
// the lost ones is stored again without another telling.
TEST_F(RecipeLibraryTest, ALossIsToldOnceWhateverTheSavesPassOver)
{
    RecipeDocument& doc = currentRecipe();
    const QString exchangeFile = QDir(dir.path()).filePath(QStringLiteral("porter.qvr"));
    QList<test::SampleRecipe> six;
    for (int slot = 1; slot <= 6; ++slot) six.append({slot, QStringLiteral("Recipe %1").arg(slot), "", 0, "", 0});
    storeRecipes(six, QStringLiteral("brewed in May"));
    recipeLibrary().load();
    ASSERT_TRUE(recipeLibrary().deleteRecipe(4)); // its slot holds nothing in the pools
    exportFirstAndOpenFifth(exchangeFile);
    sink.reports.clear();

    ASSERT_TRUE(QFile::resize(paths::dataFile(QStringLiteral("QVRecipe.dat")), 2 * qint64(kRecipeRecordLength)));
    // The first import takes slot 4 past slot 3; the second passes over 5 and 6.
    EXPECT_EQ(recipeLibrary().importRecipeFile(exchangeFile), ImportOutcome::Stored);
    EXPECT_EQ(recipeLibrary().importRecipeFile(exchangeFile), ImportOutcome::Stored);
    ASSERT_EQ(sink.reports.size(), 1);
    EXPECT_EQ(QDir(paths::backupsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_FALSE(recipeLibrary().tree().contains(QStringLiteral("R5")));

    doc.setTitle(QStringLiteral("Recipe 5, kept"));
    ASSERT_TRUE(doc.save(recipeLibrary()).saved);
    RecipeData kept;
    ASSERT_EQ(recipeLibrary().loadRecipe(5, kept), LoadOutcome::Loaded);
    EXPECT_EQ(trimBlanks(kept.recipe.recipeName), QStringLiteral("Recipe 5, kept"));
    EXPECT_EQ(sink.reports.size(), 1);
}

} // namespace
