#include "ReferenceFiles.h"
#include "shell/AppIdentity.h"
#include "shell/Encyclopedia.h"
#include "services/Global.h"
#include "shell/Main.h"
#include "shell/StartUp.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "recipe/HopsUtilization.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "recipe/RecipeDocument.h"
#include "common/TextRules.h"
#include "inventory/Inventory.h"
#include "inventory/InventoryModel.h"
#include "inventory/ShoppingList.h"
#include "inventory/dlgAddToShopLst.h"
#include "inventory/frmInvCheck.h"
#include "inventory/frmInventory.h"
#include "inventory/frmShoppingLst.h"
#include "services/QtDrawTarget.h"
#include "preferences/Preferences.h"
#include "library/RecipeStore.h"
#include "library/dlgNewRecipe.h"
#include "library/frmRecReader.h"
#include "library/frmRecipeList.h"
#include "library/RecipeExchange.h"
#include "recipe/frmRecipe.h"
#include "calculators/frmAdvMaltFormulator.h"
#include "calculators/frmMash.h"
#include "calculators/frmStarter.h"
#include "calculators/frmWaterMgmt.h"
#include "calculators/frmWaterTreatment.h"
#include "preferences/frmProperties.h"
#include "recipe/frmUnitMashData.h"
#include "shell/QtInstanceServer.h"
#include "HandOverClient.h"
#include <optional>
#include "kit/UiForm.h"
#include "platform/ButtonNames.h"
#include "platform/Platform.h"
#include "platform/QtPlatform.h"
#include "preferences/Measures.h"
#include "support/PowerCut.h"
#include "support/QvTest.h"

#include <QSysInfo>
#include <QTest>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QAction>
#include <QScreen>
#include <QTabWidget>
#include <QTextBrowser>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <atomic>
#include <functional>
#include <thread>
#include "styles/BeerStyles.h"
#include "styles/UiStyleSave.h"
#include "styles/frmBeerStyles.h"
#include "services/DatabaseBackup.h"
#include "services/dlgSelectFolder.h"
#include "support/CutOffRestore.h"

using namespace qv;
using namespace qv::test;

namespace {

class StartUpTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        set_ = tinyReferenceSet();
        writeFile(enc::topicFilePath(), set_.topics);
        writeFile(enc::indexFilePath(), set_.index);
        writeFile(enc::miniBookFilePath(), set_.books);
        clock.step = 0.5;
        currentRecipe().changeRecord([&](RecipeRecord& r) { r.recipeId = 0; });
    }
    void TearDown() override
    {
        pump.onPump = nullptr;
        QvTest::TearDown();
    }
    QTreeWidgetItem* allTopic(const QString& title) const
    {
        QTreeWidget* t = mainForm->tvwTopics[0];
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            if (t->topLevelItem(i)->text(0) == title) return t->topLevelItem(i);
        return nullptr;
    }
    static QStringList rootTexts(QTreeWidget* tree)
    {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) out << tree->topLevelItem(i)->text(0);
        return out;
    }
    static QWidget* topLevel(const QString& objectName)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == objectName) return w;
        return nullptr;
    }
    ReferenceSet set_ = tinyReferenceSet();
};


TEST_F(StartUpTest, LoadsEverythingInOrderAndShowsTheMainWindow)
{
    weightUnits.clear();
    currentRecipe().recChanged();
    hopsUtilTitle.clear();
    // The inventory sets its default units before the stored preferences replace them.
    settings.values.insert(QStringLiteral("Defaults/Malt Units"), QStringLiteral("2"));
    resetInventoryForTests();
    Main({});
    EXPECT_TRUE(inventoryLoaded());
    EXPECT_EQ(defaultSettings.MaltUnits, 2);
    EXPECT_TRUE(QFile::exists(paths::dataFile(QStringLiteral("QVInvMalt.dat"))));
    // The hop-utilization table loads after the styles.
    EXPECT_EQ(hopsUtilTitle, QStringLiteral("Rager"));

    // The styles load (their files are made); the style window is built only when first asked for.
    EXPECT_TRUE(QFileInfo::exists(dataPath(QStringLiteral("QVStyle.dat"))));
    EXPECT_EQ(findForm<frmBeerStyles>(), nullptr);
    ASSERT_TRUE(mainForm);
    EXPECT_TRUE(mainForm->isVisible());
    EXPECT_EQ(mainForm->windowTitle(), QStringLiteral("Quintavelo 2"));
    EXPECT_EQ(topLevel(QStringLiteral("frmSplash")), nullptr);
    EXPECT_TRUE(mainForm->topicFileOpen());
    EXPECT_FALSE(currentRecipe().isChanged());
    EXPECT_FALSE(appClosing);

    // The first topic is shown beside the Mini-Books tab, with its related topics listed.
    EXPECT_EQ(mainForm->tabTopics->currentIndex(), 1);
    EXPECT_EQ(mainForm->currentTab, QStringLiteral("2"));
    EXPECT_EQ(mainForm->lblTitle->text(), QStringLiteral("Mashing"));
    EXPECT_EQ(mainForm->lblTitleTag, QString::number(set_.offsets.value(QStringLiteral("Mashing")) + 1));
    EXPECT_EQ(mainForm->tvwTopics[2]->topLevelItemCount(), 0);
    EXPECT_EQ(mainForm->tabTopics->tabText(3), QStringLiteral("* A&lso See"));
    EXPECT_EQ(rootTexts(mainForm->tvwTopics[3]), (QStringList{QStringLiteral("Sparging"), QStringLiteral("Hops")}));
    EXPECT_FALSE(mainForm->cmdGoBack->isEnabled());
    // The page goes in once the window has been painted.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return mainForm->webTopic->toPlainText().contains(QStringLiteral("Hot water and crushed malt.")); }, 2000));

    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("WARNING: Missing Help File"));
    EXPECT_EQ(prompt.last().buttons, MsgButtons::OK);
    EXPECT_EQ(prompt.last().icon, MsgIcon::None);
    EXPECT_TRUE(prompt.last().title.isEmpty());
}

// A start clears away what saves cut short left behind, and only that: a
// brewer's own copies beside the data files look much alike and stay as they are.
TEST_F(StartUpTest, AStartRemovesOnlyItsOwnSaveLeftovers)
{
    const QStringList ownCopies{QStringLiteral("QVRecipe.dat.backup"), QStringLiteral("QVStyle.dat.before"),
                                QStringLiteral("QVInvMalt.dat.202412"), QStringLiteral("QVRItems.dat.orig01"),
                                QStringLiteral("QVComment.dat.Backup"), QStringLiteral("QVError.log.backup")};
    const QStringList leftovers{QStringLiteral("QVInvMalt.dat.qvsave-Ab12Cd"),
                                QStringLiteral("QVStyle.dat.qvsave-new.qvsave-x9Y8z7")};
    for (const QString& folder : {paths::dataRoot(), paths::dataFolder()}) {
        for (const QString& name : ownCopies) writeFile(QDir(folder).filePath(name), "mine: " + name.toUtf8());
        for (const QString& name : leftovers) writeFile(QDir(folder).filePath(name), "half a save");
    }
    Main({});
    ASSERT_TRUE(mainForm);
    for (const QString& folder : {paths::dataRoot(), paths::dataFolder()}) {
        for (const QString& name : ownCopies)
            EXPECT_EQ(readFile(QDir(folder).filePath(name)), "mine: " + name.toUtf8()) << name.toStdString();
        for (const QString& name : leftovers) EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(name))) << name.toStdString();
    }
}

// The program's wait: events go on being handled (a timer fires), the end is
// looked at on a timer a handful of times, not in a spin, and it ends once it holds.
TEST(QtEventPumpTest, WaitsOnATimerUntilDone)
{
    const std::unique_ptr<EventPump> pump = makeQtEventPump();
    bool done = false;
    QTimer::singleShot(300, [&] { done = true; });
    int looks = 0;
    QElapsedTimer waited;
    waited.start();
    pump->waitUntil([&] { return ++looks, done; }, 50);
    EXPECT_TRUE(done);
    EXPECT_GE(waited.elapsed(), 250);
    EXPECT_LE(looks, 20);

    looks = 0;
    pump->waitUntil([&] { return ++looks, true; }, 50);
    EXPECT_EQ(looks, 1); // no wait when there is nothing to wait for
}

// An event that ends the wait (a click on the splash) wakes it: the end is
// looked at then, not at the next look of the timer.
TEST(QtEventPumpTest, WakeLooksAtTheEndAtOnce)
{
    const std::unique_ptr<EventPump> pump = makeQtEventPump();
    pump->wake(); // outside a wait: nothing to do
    bool clicked = false, inWake = false, endSeenByWake = false;
    QTimer::singleShot(0, [&] {
        clicked = true;
        inWake = true;
        pump->wake();
        inWake = false;
    });
    pump->waitUntil(
        [&] {
            if (!clicked) return false;
            endSeenByWake = inWake;
            return true;
        },
        30000);
    EXPECT_TRUE(endSeenByWake);
}

TEST_F(StartUpTest, SplashWaitsFourSecondsFromBeforeTheMainWindowOrUntilClicked)
{
    // The timer advances half a second at each reading: the wait sees 0.5 .. 3.5 s, then 4 s.
    Main({});
    EXPECT_EQ(pump.calls, 7);
    unloadAllWindows();

    // A click during the wait ends it.
    pump.calls = 0;
    pump.onPump = [this] {
        if (pump.calls == 2) splashDismissed = true;
    };
    Main({});
    EXPECT_EQ(pump.calls, 2);
    unloadAllWindows();

    // So does a click that came while the program was still loading, before the wait began.
    pump.calls = 0;
    pump.onPump = nullptr;
    QTimer::singleShot(0, [] { splashDismissed = true; }); // taken while the splash first paints
    Main({});
    EXPECT_EQ(pump.calls, 0); // no wait at all
}

TEST_F(StartUpTest, RecipeFileOnTheCommandLineBecomesANewRecipeWithoutSplashWait)
{
    const QString file = path(QStringLiteral("My Recipes/Pale Ale.qvr"));
    writeFile(file, "<Recipe_Format_1.0>\r\n<Recipe> Type=\"Ale\", Name=\"Pale Ale\", BoilTime=60\r\n"
                    "<Malt> Type=\"Pale Malt\", Quantity=9, Units=\"Lbs\", Extraction=1.037, Mash=\"Yes\", Color=3\r\n"
                    "<End_Recipe_Format>\r\n");
    const struct {
        QStringList args;
        const char* node;
    } cases[] = {
        {{QLatin1Char('"') + file + QLatin1Char('"')}, "Pale Ale"},
        {{file}, "Pale Ale (Duplicate)"}, // the second start finds the first import listed
    };
    int stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        pump.calls = 0;
        Main(c.args);
        EXPECT_EQ(commandLineArgs, c.args);
        // With a file there is no splash wait, and nothing else pumps events.
        EXPECT_EQ(pump.calls, 0);
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("WARNING: Missing Help File")});
        prompt.shown.clear();

        frmRecipeList* list = findForm<frmRecipeList>();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisible());
        // Activated once the event loop runs, as it does right after the start.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == list; }, 2000));
        EXPECT_EQ(QApplication::activeWindow(), list);
        ++stored;
        const QModelIndex node = list->findNode(QStringLiteral("R%1").arg(stored));
        ASSERT_TRUE(node.isValid());
        EXPECT_EQ(node.data().toString(), QString::fromUtf8(c.node));
        EXPECT_EQ(list->tvRecipes->currentIndex(), node);
        EXPECT_TRUE(list->mnuFileExport->isEnabled());
        RecipeData read;
        ASSERT_EQ(recipeLibrary().loadRecipe(stored, read), LoadOutcome::Loaded);
        EXPECT_EQ(trimBlanks(read.recipe.recipeName), QString::fromUtf8(c.node));
        EXPECT_EQ(read.recipe.itemCount, 1);
        unloadAllWindows();
    }
}

TEST_F(StartUpTest, CommandLineFileThatStopsPartWayIsStoredAsReadAndTheProgramGoesOn)
{
    QByteArray text = "<Recipe_Format_1.0>\r\n<Recipe> Type=\"Ale\", Name=\"Kitchen Sink\", BoilTime=60\r\n";
    for (int i = 1; i <= 26; ++i) text += "<Other> Type=\"Spice " + QByteArray::number(i) + "\", Quantity=1\r\n";
    const QString file = path(QStringLiteral("sink.qvr"));
    writeFile(file, text);
    Main({file}); // a fatal report would throw here
    EXPECT_EQ(prompt.texts(),
              (QStringList{QStringLiteral("More Than 25 Ingredients in sink.qvr, the Recipe is Imported Up to the 26th "
                                          "Ingredient"),
                           QStringLiteral("WARNING: Missing Help File")}));
    EXPECT_TRUE(mainForm->isVisible());
    frmRecipeList* list = findForm<frmRecipeList>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->findNode(QStringLiteral("R1")).isValid());
    RecipeData read;
    ASSERT_EQ(recipeLibrary().loadRecipe(1, read), LoadOutcome::Loaded);
    EXPECT_EQ(trimBlanks(read.recipe.recipeName), QStringLiteral("Kitchen Sink"));
    EXPECT_EQ(read.recipe.itemCount, 25);
}

// A file of one line of 100 MB named on the command line: read only as far
// as the format's longest text, told with its name, and the program goes on.
TEST_F(StartUpTest, CommandLineFileOfOneHugeLineIsToldAndTheProgramGoesOn)
{
    const QString file = path(QStringLiteral("huge.qvr"));
    writeLongLineFile(file, {}, 100 << 20);
    Main({file});
    ASSERT_FALSE(prompt.shown.isEmpty());
    EXPECT_EQ(prompt.shown.first().text, QStringLiteral("The Text of huge.qvr Runs Past %1 Characters Without an End: "
                                                        "Not a Recognized Quintavelo Recipe File")
                                             .arg(exchange::kMaxExchangeText));
    EXPECT_TRUE(mainForm->isVisible());
    frmRecipeList* list = findForm<frmRecipeList>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->findNode(QStringLiteral("R1")).isValid());
}

TEST_F(StartUpTest, HandedOverFileIsImportedOnceAndSelected)
{
    Main({});
    const QString file = path(QStringLiteral("porter.qvr"));
    writeFile(file, "<Recipe_Format_1.0>\r\n<Recipe> Type=\"Ale\", Name=\"Porter\", BoilTime=60\r\n"
                    "<Malt> Type=\"Pale\", Quantity=9\r\n<End_Recipe_Format>\r\n");
    prompt.shown.clear();
    mainForm->acceptHandOver({file});
    EXPECT_TRUE(prompt.shown.isEmpty());
    frmRecipeList* list = findForm<frmRecipeList>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->tvRecipes->model()->rowCount(), 1);
    ASSERT_TRUE(list->tvRecipes->currentIndex().isValid());
    EXPECT_EQ(list->tvRecipes->currentIndex(), list->findNode(QStringLiteral("R1")));
    // A start without a file only brings the program forward.
    mainForm->acceptHandOver({});
    EXPECT_EQ(list->tvRecipes->model()->rowCount(), 1);
}

// The start that handed a file over has ended: a file that is not there is
// told by the running program, which imports nothing.
TEST_F(StartUpTest, AHandedOverFileThatIsNotThereIsTold)
{
    Main({});
    prompt.shown.clear();
    const QString missing = path(QStringLiteral("gone/porter.qvr"));
    mainForm->acceptHandOver({missing});
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("Recipe File Not Found:\n\n    ") + QDir::toNativeSeparators(missing));
    EXPECT_EQ(prompt.last().icon, MsgIcon::Exclamation);
    EXPECT_FALSE(QFileInfo::exists(paths::dataFile(QStringLiteral("QVRecipe.dat"))) &&
                 QFileInfo(paths::dataFile(QStringLiteral("QVRecipe.dat"))).size() > 0);
}

// A file handed over while a recipe is open in the recipe window is stored
// beside it: the open recipe, unsaved changes and all, stays the one open.
TEST_F(StartUpTest, HandedOverFileLeavesTheOpenRecipeAsItIs)
{
    Main({});
    frmRecipeList* list = frmRecipeList::instance();
    ASSERT_TRUE(list->startNewRecipe());
    RecipeDocument& open = currentRecipe();
    open.setTitle(QStringLiteral("Work in Progress"));
    const int16_t openSlot = open.recipe().recipeId;
    const QString openKey = recipeLibrary().openRecipeKey();
    const QString file = path(QStringLiteral("porter.qvr"));
    writeFile(file, "<Recipe_Format_1.0>\r\n<Recipe> Type=\"Ale\", Name=\"Porter\", BoilTime=60\r\n"
                    "<Malt> Type=\"Pale\", Quantity=9\r\n<End_Recipe_Format>\r\n");
    mainForm->acceptHandOver({file});
    ASSERT_TRUE(list->findNode(QStringLiteral("R1")).isValid());
    EXPECT_EQ(open.title(), QStringLiteral("Work in Progress"));
    EXPECT_EQ(open.recipe().recipeId, openSlot);
    EXPECT_TRUE(open.isChanged());
    EXPECT_TRUE(open.isNewRecipe());
    EXPECT_EQ(recipeLibrary().openRecipeKey(), openKey);

    // Its save adds it as a recipe of its own (in another slot, should the
    // import have taken the one it was given).
    prompt.answers = {MsgAnswer::OK};
    frmRecipe::instance()->mnuFileSave_Click();
    QStringList names;
    readStoredRecipes([&](RecipeRecord& r) { names << trimBlanks(r.recipeName); });
    EXPECT_EQ(names, (QStringList{"Porter", "Work in Progress"}));
}

TEST_F(StartUpTest, CommandLineFileThatIsNoRecipeFileAddsNothing)
{
    const QString file = path(QStringLiteral("notes.txt"));
    writeFile(file, "Pale Ale\r\nBoil 60 minutes\r\n");
    Main({file});
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("notes.txt: Not a Recognized Quintavelo Recipe File"),
                                           QStringLiteral("WARNING: Missing Help File")}));
    frmRecipeList* list = findForm<frmRecipeList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tvRecipes->model()->rowCount(), 0);
    EXPECT_FALSE(QFile::exists(paths::dataFile(QStringLiteral("QVRecipe.dat"))) &&
                 QFileInfo(paths::dataFile(QStringLiteral("QVRecipe.dat"))).size() > 0);
}

// A start whose file is not there (a mistyped path, or a hand-over refused
// while the running program ended and the file gone since) says so, as the
// running program does, shows the list and imports nothing.
TEST_F(StartUpTest, CommandLinePathWithoutAFileIsToldAndImportsNothing)
{
    const QString missing = path(QStringLiteral("missing.qvr"));
    Main({missing});
    ASSERT_NE(findForm<frmRecipeList>(), nullptr);
    EXPECT_TRUE(findForm<frmRecipeList>()->isVisible());
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("Recipe File Not Found:\n\n    ") +
                                               QDir::toNativeSeparators(missing),
                                           QStringLiteral("WARNING: Missing Help File")}));
    EXPECT_EQ(findForm<frmRecipeList>()->tvRecipes->model()->rowCount(), 0);
}

// The system passes a path as one argument: it is taken as it stands, blanks
// and all; only a shell that cut an unquoted path makes several of them.
TEST_F(StartUpTest, CommandLinePathIsTheArgumentAsGiven)
{
    const struct {
        QStringList args;
        const char* path;
    } cases[] = {
        {{"/a/b c.qvr"}, "/a/b c.qvr"},
        {{"/a/My  Recipes/Porter .qvr "}, "/a/My  Recipes/Porter .qvr "},
        {{" Porter.qvr"}, " Porter.qvr"},
        {{"\"/a/b c.qvr\""}, "/a/b c.qvr"},
        {{"\"/a/b.qvr"}, "\"/a/b.qvr"},
        {{"\""}, "\""},
        {{"/a/My", "Recipes/b.qvr"}, "/a/My Recipes/b.qvr"},
        {{"  "}, ""},
        {{""}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(commandLinePath(c.args), QString::fromLatin1(c.path)) << c.args.join('|').toStdString();
}

// A recipe file whose path holds blanks (two together, one at the end of its
// name) is imported from the command line and from a second start.
TEST_F(StartUpTest, CommandLineFileWithBlanksInItsPathIsImported)
{
    const QString file = path(QStringLiteral("My  Recipes/Pale Ale .qvr "));
    writeFile(file, "<Recipe_Format_1.0>\r\n<Recipe> Type=\"Ale\", Name=\"Pale Ale\", BoilTime=60\r\n"
                    "<End_Recipe_Format>\r\n");
    Main({file});
    frmRecipeList* list = findForm<frmRecipeList>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->findNode(QStringLiteral("R1")).isValid());
    EXPECT_EQ(list->tvRecipes->currentIndex(), list->findNode(QStringLiteral("R1")));

    mainForm->acceptHandOver({file});
    ASSERT_TRUE(list->findNode(QStringLiteral("R2")).isValid());
    EXPECT_EQ(list->findNode(QStringLiteral("R2")).data().toString(), QStringLiteral("Pale Ale (Duplicate)"));
}

// A start that cannot finish a restore says so, naming the file and its
// cause, and opens nothing: Cancel ends the program with the data as it was
// left; Retry tries again. Once the restore is finished, what the brewer
// saves stays at every later start.
TEST_F(StartUpTest, ARestoreAStartCannotFinishIsToldAndNoDataIsOpenedOverIt)
{
    ASSERT_TRUE(Main({})); // a first start makes the data files
    unloadAllWindows();
    // A backup that holds one style more than the data.
    const QString backup = path(QStringLiteral("Backups/2026-12-01"));
    copyFileSet(databaseFileNames(), paths::dataFolder(), backup);
    writeFile(QDir(backup).filePath(QStringLiteral("QVRecipe.dat")), QByteArray());
    auto styles = std::make_unique<qv::StyleDatabase>(qv::BeerStyles::db);
    styles->categories[0].category = QStringLiteral("Bitter");
    styles->categoryCount = 1;
    styles->styles[0].styleName = QStringLiteral("Backup Bitter");
    styles->styles[0].categoryIndex = 0;
    styles->styleCount = 1;
    ASSERT_EQ(qv::BeerStyles::writeStyleFiles(*styles, backup), 0);
    const QByteArray oldStyles = readFile(dataPath(QStringLiteral("QVStyle.dat")));
    restoreCutOffAfterItsJournal(backup);
    const QString told = QStringLiteral("Quintavelo Could Not Finish the Restore of Your Data from a Backup:\n\n    ");

    // The first step of finishing it fails: told, and Cancel opens nothing.
    prompt.shown.clear();
    prompt.answers = {MsgAnswer::Cancel};
    qv::testing::failStepOnce(0);
    EXPECT_FALSE(Main({}));
    EXPECT_FALSE(mainForm);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_TRUE(prompt.last().text.startsWith(told)) << prompt.last().text.toStdString();
    EXPECT_TRUE(prompt.last().text.contains(paths::dataFolder())) << prompt.last().text.toStdString();
    // Told by its cause: the device failed.
    EXPECT_TRUE(prompt.last().text.contains(QStringLiteral(" (Input/output error)\n\n"))) << prompt.last().text.toStdString();
    EXPECT_EQ(prompt.last().buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(prompt.last().icon, MsgIcon::Critical);
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVStyle.dat"))), oldStyles);
    EXPECT_TRUE(QFileInfo::exists(dataPath(QString::fromLatin1(kRestoreJournalFileName))));

    // Again, and Retry: finished, then opened on the backup's data.
    prompt.shown.clear();
    prompt.answers = {MsgAnswer::Retry};
    qv::testing::failStepOnce(0);
    EXPECT_TRUE(Main({}));
    ASSERT_TRUE(mainForm);
    // Found committed with nothing moved yet, it was finished, and that is told.
    ASSERT_EQ(prompt.shown.size(), 3) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompt.shown[0].text.startsWith(told));
    EXPECT_EQ(prompt.shown[1].text, QStringLiteral("The Restore of Your Data from a Backup, Begun Earlier, Was Found "
                                                   "Made but Not Confirmed, and Was Finished."));
    EXPECT_EQ(prompt.shown[2].text, QStringLiteral("WARNING: Missing Help File"));
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVStyle.dat"))), readFile(QDir(backup).filePath(QStringLiteral("QVStyle.dat"))));
    ASSERT_EQ(qv::BeerStyles::StyleCount, styles->styleCount);

    // The brewer saves a style; the next start keeps it and tells nothing.
    styles = std::make_unique<qv::StyleDatabase>(qv::BeerStyles::db);
    styles->styles[static_cast<size_t>(styles->styleCount)].styleName = QStringLiteral("House Mild");
    ++styles->styleCount;
    ASSERT_EQ(qv::BeerStyles::commitStyleDatabase(*styles, QStringLiteral("cmdAccept_Click")), 0);
    const QByteArray saved = readFile(dataPath(QStringLiteral("QVStyle.dat")));
    unloadAllWindows();
    prompt.shown.clear();
    EXPECT_TRUE(Main({}));
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("WARNING: Missing Help File")});
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVStyle.dat"))), saved);
    EXPECT_EQ(qv::BeerStyles::StyleCount, styles->styleCount);
    qv::BeerStyles::db = qv::StyleDatabase();
}

TEST_F(StartUpTest, AStartWithoutStyleFilesTakesTheShippedOnes)
{
    // The shipped database: one category, one style.
    auto shipped = std::make_unique<qv::StyleDatabase>();
    shipped->categoryCount = 1;
    shipped->categories[0].category = QStringLiteral("Lager");
    shipped->styleCount = 1;
    shipped->styles[0].styleName = QStringLiteral("Pils");
    QDir().mkpath(paths::initialDataFolder());
    ASSERT_EQ(qv::BeerStyles::writeStyleFiles(*shipped, paths::initialDataFolder()), 0);
    QFile::remove(dataPath(QStringLiteral("QVStyle.dat")));
    QFile::remove(dataPath(QStringLiteral("QVCategory.dat")));
    Main({});
    EXPECT_EQ(readFile(dataPath(QStringLiteral("QVStyle.dat"))),
              readFile(paths::initialDataFile(QStringLiteral("QVStyle.dat"))));
    EXPECT_EQ(qv::BeerStyles::StyleCount, 1);
    EXPECT_EQ(qv::trimBlanks(qv::BeerStyles::Styles[0].styleName), QStringLiteral("Pils"));
    qv::BeerStyles::db = qv::StyleDatabase();
}

// A first start on a disk whose syncs fail: the folder for the data cannot
// be made on disk, and that is told by its cause, naming the folder, never
// as a data file that was not found.
TEST_F(StartUpTest, AFirstStartOnADiskWhoseSyncsFailSaysSoAndNeverThatAFileWasNotFound)
{
    ASSERT_TRUE(QDir(paths::dataFolder()).removeRecursively());
    prompt.answers.assign(20, MsgAnswer::Cancel);
    {
        qv::testing::PowerCut disk(paths::dataRoot());
        disk.failSyncsFrom(0, EIO, true, false);
        Main({});
    }
    const QStringList told = prompt.texts();
    EXPECT_TRUE(told.contains(QStringLiteral("The Disk Holding %1 Is Failing (an Input/Output Error)").arg(paths::dataFolder())))
        << told.join(u'|').toStdString();
    for (const QString& text : told) EXPECT_FALSE(text.contains(QLatin1String("Not Found"))) << text.toStdString();
}

TEST_F(StartUpTest, HelpFilePresentGivesNoWarning)
{
    writeFile(paths::helpFilePath(), "help");
    Main({});
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(StartUpTest, MainWindowTakesItsStoredPlacement)
{
    settings.save(QStringLiteral("Settings"), QStringLiteral("WindowState"), QStringLiteral("0"));
    settings.save(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1500"));
    settings.save(QStringLiteral("Settings"), QStringLiteral("MainTop"), QStringLiteral("900"));
    settings.save(QStringLiteral("Settings"), QStringLiteral("MainWidth"), QStringLiteral("9000"));
    settings.save(QStringLiteral("Settings"), QStringLiteral("MainHeight"), QStringLiteral("6000"));
    Main({});
    EXPECT_EQ(windowRectTwips(mainForm), QRect(1500, 900, 9000, 6000));
}

TEST_F(StartUpTest, FirstStartPlacesTheWindowInsideTheScreen)
{
    Main({});
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect r = windowRectTwips(mainForm);
    EXPECT_NEAR(r.x(), 500, 15);
    EXPECT_NEAR(r.y(), 500, 15);
    EXPECT_NEAR(r.width(), pixelsToTwips(screen.width(), mainForm) - 1000, 15);
    EXPECT_NEAR(r.height(), pixelsToTwips(screen.height(), mainForm) - 1000, 15);
}

// A window that notes when it unloads.
class NotingForm : public QWidget {
public:
    NotingForm(const QString& name, bool hideOnly, QStringList& log)
        : life_(this, name, name, PlacementKeys::All, hideOnly), name_(name), log_(log)
    {
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        log_ << name_;
        life_.finishClose(e);
    }

private:
    FormLife life_;
    QString name_;
    QStringList& log_;
};

TEST_F(StartUpTest, ClosingTheMainWindowUnloadsTheOthersLastCreatedFirst)
{
    Main({});
    QStringList log;
    auto* a = new NotingForm(QStringLiteral("First"), true, log);
    auto* b = new NotingForm(QStringLiteral("Second"), false, log);
    auto* c = new NotingForm(QStringLiteral("Third"), true, log);
    b->show();
    c->show();
    c->close(); // hide-only: it stays loaded, hidden
    EXPECT_TRUE(isFormLoaded(QStringLiteral("Third")));
    EXPECT_FALSE(c->isVisible());
    log.clear();
    (void)a;

    QPointer<frmMain> main = mainForm;
    main->close();
    EXPECT_TRUE(appClosing);
    EXPECT_EQ(log, (QStringList{QStringLiteral("Third"), QStringLiteral("Second"), QStringLiteral("First")}));
    for (const char* name : {"First", "Second", "Third"}) {
        EXPECT_FALSE(isFormLoaded(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(settings.contains(QString::fromLatin1(name), QStringLiteral("WindowState"))) << name;
    }
    EXPECT_TRUE(settings.contains(QStringLiteral("Settings"), QStringLiteral("MainLeft")));
    ASSERT_TRUE(main);
    EXPECT_FALSE(main->topicFileOpen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main);
}

// A window with work to save, answering as scripted and noting what it did.
class WorkingForm : public NotingForm, public UnsavedWork {
public:
    WorkingForm(const QString& name, QStringList& log) : NotingForm(name, false, log), log_(log), name_(name) {}
    bool hasUnsavedWork() const override { return changed; }
    MsgAnswer askToSaveWork() override { return platform::prompt().message(name_ + QStringLiteral(" changed"), MsgButtons::YesNoCancel); }
    bool settleUnsavedWork(MsgAnswer a) override
    {
        log_ << name_ + (a == MsgAnswer::Yes ? QStringLiteral(" saved") : QStringLiteral(" dropped"));
        changed = false;
        return true;
    }
    bool changed = true;

private:
    QStringList& log_;
    QString name_;
};

// Quitting asks every window with unsaved work before anything is saved,
// dropped or unloaded: a Cancel at any question leaves all as it was.
TEST_F(StartUpTest, CancelAtAnySaveQuestionKeepsTheProgramAsItWas)
{
    Main({});
    prompt.shown.clear(); // the start's own notes
    QStringList log;
    auto* recipe = new WorkingForm(QStringLiteral("Recipe"), log);
    auto* batch = new WorkingForm(QStringLiteral("Batch"), log);
    recipe->show();
    batch->show();
    QPointer<frmMain> main = mainForm;
    main->show();

    // The batch log (loaded last) is asked first; Yes there, then Cancel.
    prompt.answers = {MsgAnswer::Yes, MsgAnswer::Cancel};
    EXPECT_FALSE(main->close());
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("Batch changed"), QStringLiteral("Recipe changed")}));
    EXPECT_TRUE(log.isEmpty()) << log.join(QStringLiteral(", ")).toStdString(); // nothing saved, dropped or closed
    EXPECT_FALSE(appClosing);
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->topicFileOpen());
    for (QWidget* w : {static_cast<QWidget*>(recipe), static_cast<QWidget*>(batch)}) EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(batch->changed && recipe->changed);

    // Asked again, Yes and No: each is settled as answered, then all unload.
    prompt.shown.clear();
    prompt.answers = {MsgAnswer::Yes, MsgAnswer::No};
    EXPECT_TRUE(main->close());
    EXPECT_EQ(log, (QStringList{QStringLiteral("Batch saved"), QStringLiteral("Recipe dropped"), QStringLiteral("Batch"),
                                QStringLiteral("Recipe")}));
    EXPECT_EQ(prompt.shown.size(), 2);
    EXPECT_TRUE(appClosing);
}

// The same with the program's own windows: the recipe list, the recipe
// window with a changed recipe, and a recipe window question answered Cancel.
TEST_F(StartUpTest, CancellingTheRecipeQuestionWhileQuittingKeepsEveryWindow)
{
    Main({});
    prompt.shown.clear(); // the start's own notes
    QPointer<frmMain> main = mainForm;
    main->show();
    QPointer<frmRecipeList> list = frmRecipeList::instance();
    list->show();
    list->mnuFileNew_Click();
    QPointer<frmRecipe> recipe = findForm<frmRecipe>();
    ASSERT_TRUE(recipe);
    recipe->txtRecipeTitle->setText(QStringLiteral("Unsaved Work"));
    ASSERT_TRUE(currentRecipe().isChanged());

    prompt.answers = {MsgAnswer::Cancel};
    main->mnuFileExit->trigger();
    ASSERT_EQ(prompt.texts(), QStringList{QStringLiteral("Recipe has Changed, Save Changes?")});
    EXPECT_EQ(prompt.last().defaultButton, MsgDefault::First); // Enter saves
    EXPECT_FALSE(appClosing);
    ASSERT_TRUE(main && list && recipe);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(recipe->isVisible());
    EXPECT_EQ(recipe->txtRecipeTitle->text(), QStringLiteral("Unsaved Work"));
    EXPECT_TRUE(currentRecipe().isChanged());
    EXPECT_TRUE(isFormLoaded(QStringLiteral("frmRecipeList")));

    // Closing the recipe window alone hides it; the program goes on.
    prompt.answers = {MsgAnswer::No};
    recipe->close();
    EXPECT_FALSE(appClosing);
    EXPECT_TRUE(main->isVisible());
}

// The shopping list ends with the program: quitting with a list that was
// neither exported nor printed asks as for unsaved work, and the answer that
// Enter gives keeps the list.
class QuitWithShoppingListTest : public StartUpTest {
protected:
    frmShoppingLst* startWithAList()
    {
        Main({});
        prompt.shown.clear(); // the start's own notes
        main = mainForm;
        main->show();
        frmShoppingLst* shop = frmShoppingLst::instance();
        shop->addItem(0, QStringLiteral("American Crystal Malt  60L"), 2, false, QStringLiteral("Lbs"), 1.5);
        shop->showWindow();
        return shop;
    }
    // Quits through File > Exit with these answers: the questions about unsaved work, in order.
    QStringList quitAsked(std::deque<MsgAnswer> answers)
    {
        prompt.shown.clear();
        prompt.answers = std::move(answers);
        main->mnuFileExit->trigger();
        QStringList questions; // a save adds its own notes
        for (const ShownMessage& m : prompt.shown)
            if (m.buttons == MsgButtons::YesNoCancel) questions << m.text;
        return questions;
    }
    // Quits through File > Exit; the question about the list, when one came.
    void quit(std::deque<MsgAnswer> answers, bool asks)
    {
        prompt.shown.clear();
        prompt.answers = std::move(answers);
        QList<QStringList> names;
        prompt.onMessage = [&names](const ShownMessage&) { names << ButtonNames::current(); };
        main->mnuFileExit->trigger();
        prompt.onMessage = nullptr;
        if (!asks) {
            EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
            return;
        }
        ASSERT_FALSE(prompt.shown.isEmpty());
        const ShownMessage& asked = prompt.shown.first();
        EXPECT_EQ(asked.text, QStringLiteral("The Shopping List is not kept when Quintavelo ends, and it has not been "
                                             "Exported or Printed. Export it now?"));
        EXPECT_EQ(asked.buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(names.first(), (QStringList{"Export...", "Discard", "Cancel"}));
        EXPECT_EQ(asked.defaultButton, MsgDefault::First); // Enter exports
        EXPECT_EQ(asked.help.page, QStringLiteral("shopping-list.html")); // F1 and Help: the list's page
    }
    void stillRunning(frmShoppingLst* shop)
    {
        EXPECT_FALSE(appClosing);
        ASSERT_TRUE(main);
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(shop->isVisible());
        EXPECT_EQ(shoppingList().rowCount(), 1);
    }
    void TearDown() override
    {
        resetPrintChoices();
        resetInventoryForTests();
        StartUpTest::TearDown();
    }
    QPointer<frmMain> main;
    const QString csv = path(QStringLiteral("QV Shopping List.csv"));
};

TEST_F(QuitWithShoppingListTest, CancelOrAnExportNotMadeKeepsTheProgramRunning)
{
    frmShoppingLst* shop = startWithAList();
    quit({MsgAnswer::Cancel}, true);
    stillRunning(shop);

    // Export..., the file dialog cancelled: nothing is lost either.
    dialogs.paths = {QString()};
    quit({MsgAnswer::Yes}, true);
    stillRunning(shop);
    EXPECT_FALSE(QFileInfo::exists(csv));

    // Export... into a file: the list is written whole, then the program ends.
    dialogs.paths = {csv};
    quit({MsgAnswer::Yes}, true);
    EXPECT_TRUE(readFile(csv).contains("American Crystal Malt  60L"));
    EXPECT_TRUE(appClosing);
    EXPECT_FALSE(main && main->isVisible());
}

TEST_F(QuitWithShoppingListTest, DiscardLetsTheListGo)
{
    startWithAList();
    quit({MsgAnswer::No}, true);
    EXPECT_EQ(prompt.shown.size(), 1);
    EXPECT_TRUE(appClosing);
    EXPECT_FALSE(QFileInfo::exists(csv));
}

// An exported or printed list is kept outside the program: quitting asks
// nothing, until the list changes again.
TEST_F(QuitWithShoppingListTest, AnExportedListAsksNothing)
{
    frmShoppingLst* shop = startWithAList();
    dialogs.paths = {csv};
    shop->mnuFileExport->trigger();
    EXPECT_FALSE(shoppingList().needsKeeping());
    shop->addItem(0, QStringLiteral("Pale Malt"), 10, false, QStringLiteral("Lbs"), 1);
    quit({MsgAnswer::Cancel}, true);
    EXPECT_FALSE(appClosing);
    dialogs.paths = {csv};
    shop->mnuFileExport->trigger();
    quit({}, false);
    EXPECT_TRUE(appClosing);
}

TEST_F(QuitWithShoppingListTest, APrintedListAsksNothing)
{
    frmShoppingLst* shop = startWithAList();
    setPrintToPdf(path(QStringLiteral("list.pdf")));
    shop->mnuFilePrint[1]->trigger();
    EXPECT_TRUE(readFile(path(QStringLiteral("list.pdf"))).startsWith("%PDF"));
    // A preview is no print.
    shop->addItem(0, QStringLiteral("Pale Malt"), 10, false, QStringLiteral("Lbs"), 1);
    shop->mnuFilePrint[0]->trigger();
    EXPECT_TRUE(shoppingList().needsKeeping());
    shop->mnuFilePrint[1]->trigger();
    quit({}, false);
    EXPECT_TRUE(appClosing);
}

// The malt formulator writes into the recipe when its question is answered
// Yes, so the recipe's question comes after it: the exported malts are saved
// with the recipe (or dropped with it), asked even when the recipe had no
// change of its own. Cancel at either question leaves both as they were.
struct FormulatorQuitCase {
    const char* name;
    bool recipeChangedFirst;    // the recipe holds unsaved changes of its own
    bool formulatorLoadedFirst; // the formulator was loaded before the recipe window
    std::deque<MsgAnswer> answers;
    QStringList asked;          // the questions, in order
    bool quits;
    const char* storedMalts;    // the malts of the stored recipe after it
};

// The program and a saved recipe whose malt formulator holds a formulation of
// two malts not yet exported.
class FormulatorFixture : public QuitWithShoppingListTest {
protected:
    static QString storedMalts()
    {
        RecipeData read;
        if (recipeLibrary().loadRecipe(1, read) != LoadOutcome::Loaded) return QStringLiteral("(none)");
        QStringList names;
        for (int i = 1; i <= read.recipe.itemCount; ++i)
            names << trimBlanks(read.items[static_cast<size_t>(i)].itemName);
        return names.join(QStringLiteral(", "));
    }
    // The program with a new recipe named "Formulated" (holding one extract
    // when withMalt), saved; the formulator loaded before the recipe window
    // when formulatorLoadedFirst. The recipe window, or none when it did not open.
    QPointer<frmRecipe> startWithSavedRecipe(bool formulatorLoadedFirst, bool withMalt)
    {
        Main({});
        prompt.shown.clear(); // the start's own notes
        main = mainForm;
        main->show();
        if (formulatorLoadedFirst) frmAdvMaltFormulator::instance();
        frmRecipeList::instance()->show();
        frmRecipeList::instance()->mnuFileNew_Click();
        QPointer<frmRecipe> recipe = findForm<frmRecipe>();
        if (!recipe) return recipe;
        recipe->txtRecipeTitle->setText(QStringLiteral("Formulated"));
        if (withMalt) currentRecipe().AddIngredient(kindMalt, QStringLiteral("Old Extract"), 6, 0, 2, 1.036, 3, 0);
        recipe->mnuFileSave->trigger();
        return recipe;
    }
    // Opens the formulator from the recipe's Tools menu and formulates pale
    // and crystal in place of whatever it held.
    QPointer<frmAdvMaltFormulator> formulateFrom(frmRecipe* recipe)
    {
        recipe->mnuToolsAdvanced->trigger();
        QPointer<frmAdvMaltFormulator> formulator = frmAdvMaltFormulator::loaded();
        if (!formulator) return formulator;
        while (formulator->maltCount() > 0) {
            formulator->selectRow(0);
            prompt.answers = {MsgAnswer::Yes};
            formulator->mnuEditDelete_Click();
        }
        formulator->addMalt(QStringLiteral("Pale"), QStringLiteral("0"), 0, QStringLiteral("$1.00"),
                            QStringLiteral("90"), QStringLiteral("2"), QStringLiteral("1.037"), QStringLiteral("Yes"));
        formulator->addMalt(QStringLiteral("Crystal"), QStringLiteral("0"), 0, QStringLiteral("$1.50"),
                            QStringLiteral("10"), QStringLiteral("60"), QStringLiteral("1.034"), QStringLiteral("Yes"));
        formulator->lvMalts_Click();
        formulator->mnuComputeOG_Click();
        return formulator;
    }
};

class QuitWithFormulatorTest : public FormulatorFixture, public ::testing::WithParamInterface<FormulatorQuitCase> {};

const QString kFormulatorQuestion = QStringLiteral("Malt Formulation NOT Saved to Recipe. Save Changes?");
// The formulator's question names the recipe its formulation is for.
QString formulatorQuestion(const QString& recipe)
{
    return QStringLiteral("Malt Formulation NOT Saved to Recipe \"") + recipe + QStringLiteral("\". Save Changes?");
}
// The questions of a case, the formulator's naming the open recipe.
QString askedOfOpenRecipe(QStringList asked)
{
    for (QString& q : asked)
        if (q == kFormulatorQuestion) q = formulatorQuestion(trimBlanks(currentRecipe().title()));
    return asked.join(QLatin1Char('|'));
}

TEST_P(QuitWithFormulatorTest, TheRecipeIsAskedAfterTheFormulatorExported)
{
    const FormulatorQuitCase& c = GetParam();
    QPointer<frmRecipe> recipe = startWithSavedRecipe(c.formulatorLoadedFirst, false);
    ASSERT_TRUE(recipe);
    ASSERT_EQ(storedMalts(), QString());
    if (c.recipeChangedFirst) recipe->txtRecipeTitle->setText(QStringLiteral("Formulated Again"));

    QPointer<frmAdvMaltFormulator> formulator = formulateFrom(recipe);
    ASSERT_TRUE(formulator);
    ASSERT_TRUE(formulator->isChanged());
    prompt.shown.clear();

    const QString asked = askedOfOpenRecipe(c.asked);
    EXPECT_EQ(quitAsked(c.answers).join(QLatin1Char('|')).toStdString(), asked.toStdString());
    EXPECT_TRUE(prompt.answers.empty());
    EXPECT_EQ(appClosing, c.quits);
    EXPECT_EQ(storedMalts(), QString::fromUtf8(c.storedMalts));
    if (!c.quits) {
        ASSERT_TRUE(main && recipe && formulator);
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(formulator->isVisible());
        EXPECT_TRUE(formulator->isChanged());
        EXPECT_EQ(formulator->maltCount(), 2);
        EXPECT_EQ(currentRecipe().isChanged(), c.recipeChangedFirst);
        EXPECT_EQ(currentRecipe().grid().isItemRow(1), false); // nothing exported
    }
}

const QString kRecipeSaveQuestion = QStringLiteral("Recipe has Changed, Save Changes?");
INSTANTIATE_TEST_SUITE_P(
    Answers, QuitWithFormulatorTest,
    ::testing::Values(
        FormulatorQuitCase{"BothYes", true, false, {MsgAnswer::Yes, MsgAnswer::Yes},
                           {kFormulatorQuestion, kRecipeSaveQuestion}, true, "Pale, Crystal"},
        FormulatorQuitCase{"BothYesFormulatorFirst", true, true, {MsgAnswer::Yes, MsgAnswer::Yes},
                           {kFormulatorQuestion, kRecipeSaveQuestion}, true, "Pale, Crystal"},
        FormulatorQuitCase{"SavedRecipeAskedForTheExport", false, false, {MsgAnswer::Yes, MsgAnswer::Yes},
                           {kFormulatorQuestion, kRecipeSaveQuestion}, true, "Pale, Crystal"},
        FormulatorQuitCase{"RecipeDropped", true, false, {MsgAnswer::Yes, MsgAnswer::No},
                           {kFormulatorQuestion, kRecipeSaveQuestion}, true, ""},
        FormulatorQuitCase{"FormulationDropped", false, false, {MsgAnswer::No}, {kFormulatorQuestion}, true, ""},
        FormulatorQuitCase{"CancelAtTheRecipe", false, false, {MsgAnswer::Yes, MsgAnswer::Cancel},
                           {kFormulatorQuestion, kRecipeSaveQuestion}, false, ""},
        FormulatorQuitCase{"CancelAtTheFormulator", true, true, {MsgAnswer::Cancel}, {kFormulatorQuestion}, false,
                           ""}),
    [](const ::testing::TestParamInfo<FormulatorQuitCase>& info) { return std::string(info.param.name); });

// A save that fails at quitting calls the end off, and the program runs on.
// The work answered No is then still in its window: it was not dropped, so
// the window still counts it (the formulator is asked before the recipe).
TEST_F(FormulatorFixture, ASaveThatFailsAtQuittingDropsNothingAnsweredNo)
{
    QPointer<frmRecipe> recipe = startWithSavedRecipe(false, false);
    ASSERT_TRUE(recipe);
    recipe->txtRecipeTitle->setText(QStringLiteral("Formulated Again"));
    QPointer<frmAdvMaltFormulator> formulator = formulateFrom(recipe);
    ASSERT_TRUE(formulator);
    ASSERT_TRUE(formulator->isChanged());
    prompt.shown.clear();

    // The formulator No, the recipe Yes, and Cancel at the report of the full disk.
    prompt.answers = {MsgAnswer::No, MsgAnswer::Yes, MsgAnswer::Cancel};
    qv::testing::failWritesAfter(QStringLiteral("/Data/"), 0);
    main->mnuFileExit->trigger();
    qv::testing::failWritesAfter(QString(), 0);
    EXPECT_TRUE(prompt.answers.empty());

    EXPECT_FALSE(appClosing);
    ASSERT_TRUE(main && recipe && formulator);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(formulator->isVisible());
    EXPECT_EQ(formulator->maltCount(), 2);
    EXPECT_TRUE(formulator->isChanged());
    EXPECT_TRUE(currentRecipe().isChanged());
    // Quitting again asks both once more.
    EXPECT_EQ(quitAsked({MsgAnswer::No, MsgAnswer::No}).join(QLatin1Char('|')).toStdString(),
              askedOfOpenRecipe({kFormulatorQuestion, kRecipeSaveQuestion}).toStdString());
    EXPECT_TRUE(appClosing);
}

// However the list was filled, with its window open or never opened, quitting
// asks about it.
enum class Filling { CheckInventory, AddRecipe, ReorderScan, EditAfterExport, DeleteAfterExport, Import };

class QuitAfterFillingTest : public QuitWithShoppingListTest, public ::testing::WithParamInterface<Filling> {
protected:
    // A new recipe of two ingredients, neither of them in stock.
    frmRecipe* openRecipe()
    {
        frmRecipeList::instance()->mnuFileNew_Click();
        frmRecipe* recipe = findForm<frmRecipe>();
        EXPECT_NE(recipe, nullptr);
        currentRecipe().AddIngredient(0, QStringLiteral("Pale Malt"), 9, 0, 1.2, 1.037, 3, -1);
        currentRecipe().AddIngredient(1, QStringLiteral("Cascade"), 1, 1, 1.5, 5.5, 60, 0);
        return recipe;
    }
    // A list of two rows, exported: nothing to ask about until it changes.
    frmShoppingLst* exportedList()
    {
        frmShoppingLst* shop = startWithAList();
        shop->addItem(1, QStringLiteral("Cascade"), 2, false, QStringLiteral("Oz"), 1.25);
        dialogs.paths = {csv};
        shop->mnuFileExport->trigger();
        EXPECT_FALSE(shoppingList().needsKeeping());
        return shop;
    }
    void fill(Filling way)
    {
        switch (way) {
        case Filling::CheckInventory: {
            Main({});
            main = mainForm;
            main->show();
            frmRecipe* recipe = openRecipe();
            QString status;
            QTimer::singleShot(0, [&status] {
                auto* check = qobject_cast<frmInvCheck*>(QApplication::activeModalWidget());
                ASSERT_NE(check, nullptr);
                check->mnuFileUpdate[1]->trigger();
                status = check->lblStatus->text();
                check->mnuFileClose->trigger();
            });
            recipe->mnuShopListCheckInventories->trigger();
            EXPECT_EQ(status, QStringLiteral("2 items added to the Shopping List."));
            // The list's window is loaded by the list's first use, never shown.
            ASSERT_NE(findForm<frmShoppingLst>(), nullptr);
            EXPECT_FALSE(findForm<frmShoppingLst>()->isVisible());
            break;
        }
        case Filling::AddRecipe:
            Main({});
            main = mainForm;
            main->show();
            openRecipe()->mnuShopListAddRecipe->trigger();
            break;
        case Filling::ReorderScan:
            Main({});
            main = mainForm;
            main->show();
            inventory().appendItem(invMalt, {"Munich", "    2.0", "Kg", "  $2.00", "1.035", "   9.0", "Yes", "", "", "3.", "5."});
            frmInventory::instance()->menuToolsShoppingListScan->trigger();
            ASSERT_NE(findForm<frmShoppingLst>(), nullptr);
            EXPECT_FALSE(findForm<frmShoppingLst>()->isVisible());
            break;
        case Filling::EditAfterExport: {
            frmShoppingLst* shop = exportedList();
            shop->selectRow(0);
            QTimer::singleShot(0, [] {
                auto* d = qobject_cast<dlgAddToShopLst*>(QApplication::activeModalWidget());
                ASSERT_NE(d, nullptr);
                d->txtQty->setText(QStringLiteral("5"));
                d->OKButton_Click();
            });
            shop->mnuEditItem->trigger();
            break;
        }
        case Filling::DeleteAfterExport: {
            frmShoppingLst* shop = exportedList();
            shop->selectRow(0);
            prompt.answers = {MsgAnswer::Yes};
            shop->mnuEditDelete->trigger();
            break;
        }
        case Filling::Import: {
            frmShoppingLst* shop = exportedList();
            prompt.answers = {MsgAnswer::Yes};
            shop->mnuEditClear->trigger();
            ASSERT_EQ(shoppingList().rowCount(), 0);
            dialogs.paths = {csv};
            shop->mnuFileImport[1]->trigger();
            break;
        }
        }
    }
};

TEST_P(QuitAfterFillingTest, QuittingAsksAboutTheList)
{
    fill(GetParam());
    ASSERT_GT(shoppingList().rowCount(), 0);
    const int rows = shoppingList().rowCount();
    quit({MsgAnswer::Cancel}, true);
    EXPECT_FALSE(appClosing);
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(shoppingList().rowCount(), rows);
}

std::string fillingName(const ::testing::TestParamInfo<Filling>& info)
{
    static const char* const names[] = {"CheckInventory",  "AddRecipe",         "ReorderScan",
                                        "EditAfterExport", "DeleteAfterExport", "Import"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryWay, QuitAfterFillingTest,
                         ::testing::Values(Filling::CheckInventory, Filling::AddRecipe, Filling::ReorderScan,
                                           Filling::EditAfterExport, Filling::DeleteAfterExport, Filling::Import),
                         fillingName);

// Quitting asks window by window, the most recently loaded first; the list's
// window is loaded by the list's first use. A list made from the open recipe
// (Check Inventory) is asked about before the recipe; a list made before the
// recipe was opened (the reorder scan), after it. Cancel at the second
// question keeps everything as it was.
struct QuitOrderCase {
    const char* name;
    bool listFirst; // the list is filled before the recipe window opens
    QStringList asked;
};

class QuitOrderTest : public QuitWithShoppingListTest, public ::testing::WithParamInterface<QuitOrderCase> {};

const QString kListQuestion = QStringLiteral(
    "The Shopping List is not kept when Quintavelo ends, and it has not been Exported or Printed. Export it now?");

TEST_P(QuitOrderTest, TheMostRecentlyLoadedIsAskedFirst)
{
    const QuitOrderCase& c = GetParam();
    Main({});
    main = mainForm;
    main->show();
    inventory().appendItem(invMalt, {"Munich", "    2.0", "Kg", "  $2.00", "1.035", "   9.0", "Yes", "", "", "3.", "5."});
    if (c.listFirst) frmInventory::instance()->menuToolsShoppingListScan->trigger();
    frmRecipeList::instance()->mnuFileNew_Click();
    QPointer<frmRecipe> recipe = findForm<frmRecipe>();
    ASSERT_TRUE(recipe);
    currentRecipe().AddIngredient(0, QStringLiteral("Pale Malt"), 9, 0, 1.2, 1.037, 3, -1);
    recipe->txtRecipeTitle->setText(QStringLiteral("Brew Day"));
    if (!c.listFirst) {
        QTimer::singleShot(0, [] {
            auto* check = qobject_cast<frmInvCheck*>(QApplication::activeModalWidget());
            ASSERT_NE(check, nullptr);
            check->mnuFileUpdate[1]->trigger();
            check->mnuFileClose->trigger();
        });
        recipe->mnuShopListCheckInventories->trigger();
    }
    ASSERT_TRUE(shoppingList().needsKeeping());
    ASSERT_TRUE(currentRecipe().isChanged());

    EXPECT_EQ(quitAsked({MsgAnswer::No, MsgAnswer::Cancel}), c.asked);
    EXPECT_FALSE(appClosing);
    ASSERT_TRUE(main && recipe);
    EXPECT_TRUE(currentRecipe().isChanged());
    EXPECT_TRUE(shoppingList().needsKeeping());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, QuitOrderTest,
    ::testing::Values(QuitOrderCase{"ListFromTheOpenRecipe", false, {kListQuestion, kRecipeSaveQuestion}},
                      QuitOrderCase{"ListBeforeTheRecipe", true, {kRecipeSaveQuestion, kListQuestion}}),
    [](const ::testing::TestParamInfo<QuitOrderCase>& info) { return std::string(info.param.name); });

// Closing the recipe window (File > Close, Ctrl+W) while the malt formulator
// holds a formulation: the formulator's question comes first, as at the
// program's end (with the replacement of the recipe's malts, when it has
// some), then the recipe's; both are settled and the formulator closes with
// the window. A Cancel at any question keeps both open as they were.
struct RecipeCloseCase {
    const char* name;
    bool formulatorLoadedFirst;
    bool recipeHasMalts;
    std::deque<MsgAnswer> answers;
    QStringList asked;       // the questions, in order
    bool closes;
    const char* storedMalts; // the malts of the stored recipe after it
};

class CloseRecipeWithFormulatorTest : public FormulatorFixture,
                                      public ::testing::WithParamInterface<RecipeCloseCase> {};

const QString kReplaceMalts = QStringLiteral("This Action Will Replace ALL Current Malt Entries in the Recipe");

TEST_P(CloseRecipeWithFormulatorTest, TheFormulatorIsSettledFirstAndClosesWithTheWindow)
{
    const RecipeCloseCase& c = GetParam();
    QPointer<frmRecipe> recipe = startWithSavedRecipe(c.formulatorLoadedFirst, c.recipeHasMalts);
    ASSERT_TRUE(recipe);
    const QString storedBefore = c.recipeHasMalts ? QStringLiteral("Old Extract") : QString();
    ASSERT_EQ(storedMalts(), storedBefore);

    QPointer<frmAdvMaltFormulator> formulator = formulateFrom(recipe);
    ASSERT_TRUE(formulator);
    ASSERT_TRUE(formulator->isChanged());
    ASSERT_FALSE(currentRecipe().isChanged());
    prompt.shown.clear();

    prompt.answers = c.answers;
    const QString asked = askedOfOpenRecipe(c.asked);
    recipe->mnuFileClose->trigger(); // Ctrl+W
    QStringList questions; // the recipe's save adds its own notes
    for (const ShownMessage& m : prompt.shown)
        if (m.buttons != MsgButtons::OK) questions << m.text;
    EXPECT_EQ(questions.join(QLatin1Char('|')).toStdString(), asked.toStdString());
    EXPECT_TRUE(prompt.answers.empty());
    EXPECT_EQ(storedMalts(), c.storedMalts);
    EXPECT_FALSE(appClosing);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->isVisible(), !c.closes);
    if (c.closes) {
        // Gone with the window: nothing later writes into the closed recipe,
        // and the next recipe opens without a question about this one.
        EXPECT_FALSE(formulator);
        EXPECT_EQ(frmAdvMaltFormulator::loaded(), nullptr);
        EXPECT_FALSE(currentRecipe().isChanged());
        prompt.shown.clear();
        frmRecipeList::instance()->mnuFileNew_Click();
        EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    } else {
        ASSERT_TRUE(formulator);
        EXPECT_TRUE(formulator->isVisible());
        EXPECT_TRUE(formulator->isChanged());
        EXPECT_EQ(formulator->maltCount(), 2);
        EXPECT_EQ(storedMalts(), storedBefore);
    }
    EXPECT_TRUE(main && main->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CloseRecipeWithFormulatorTest,
    ::testing::Values(
        RecipeCloseCase{"BothYes", false, false, {MsgAnswer::Yes, MsgAnswer::Yes},
                        {kFormulatorQuestion, kRecipeSaveQuestion}, true, "Pale, Crystal"},
        RecipeCloseCase{"BothYesFormulatorFirst", true, false, {MsgAnswer::Yes, MsgAnswer::Yes},
                        {kFormulatorQuestion, kRecipeSaveQuestion}, true, "Pale, Crystal"},
        RecipeCloseCase{"FormulationDropped", false, false, {MsgAnswer::No}, {kFormulatorQuestion}, true, ""},
        RecipeCloseCase{"FormulationDroppedFormulatorFirst", true, false, {MsgAnswer::No}, {kFormulatorQuestion},
                        true, ""},
        RecipeCloseCase{"ExportedThenDropped", false, false, {MsgAnswer::Yes, MsgAnswer::No},
                        {kFormulatorQuestion, kRecipeSaveQuestion}, true, ""},
        RecipeCloseCase{"ReplacingTheMaltsIsAskedBeforeTheRecipe", true, true,
                        {MsgAnswer::Yes, MsgAnswer::OK, MsgAnswer::Yes},
                        {kFormulatorQuestion, kReplaceMalts, kRecipeSaveQuestion}, true, "Pale, Crystal"},
        RecipeCloseCase{"CancelAtTheFormulator", false, false, {MsgAnswer::Cancel}, {kFormulatorQuestion}, false, ""},
        RecipeCloseCase{"CancelAtTheFormulatorFormulatorFirst", true, false, {MsgAnswer::Cancel},
                        {kFormulatorQuestion}, false, ""},
        RecipeCloseCase{"CancelAtTheReplacement", false, true, {MsgAnswer::Yes, MsgAnswer::Cancel},
                        {kFormulatorQuestion, kReplaceMalts}, false, "Old Extract"},
        RecipeCloseCase{"CancelAtTheRecipe", true, false, {MsgAnswer::Yes, MsgAnswer::Cancel},
                        {kFormulatorQuestion, kRecipeSaveQuestion}, false, ""}),
    [](const ::testing::TestParamInfo<RecipeCloseCase>& info) { return std::string(info.param.name); });

// The malt formulator belongs to the recipe it was opened for. Whatever puts
// another recipe in its place (the recipe list's New or a double-click on
// another recipe, the New Recipe dialog's OK, the reader's Extract) settles
// the formulator first with its own question naming its recipe, then the
// recipe's; the formulator closes with its recipe, and the recipe that comes
// never gets its malts. Cancel keeps both as they were.
enum class Replace { ListNew, ListOpen, NewRecipeDialog, Reader };
struct ReplaceCase {
    const char* name;
    Replace how;
    std::deque<MsgAnswer> answers;
    QStringList asked;
    const char* storedMalts; // of the formulator's recipe afterwards
};

class ReplaceRecipeWithFormulatorTest : public FormulatorFixture,
                                        public ::testing::WithParamInterface<ReplaceCase> {
protected:
    static QStringList recipeMalts()
    {
        const IngredientGrid& g = currentRecipe().grid();
        QStringList names;
        for (int r = 1; r < g.rows() && g.isItemRow(r); ++r) names << trimBlanks(g.text(r, colName));
        return names;
    }
    // Puts another recipe in the open one's place as the user does.
    void replace(Replace how)
    {
        frmRecipeList* list = frmRecipeList::instance();
        switch (how) {
        case Replace::ListNew: list->mnuFileNew->trigger(); break;
        case Replace::ListOpen:
            list->tvRecipes->setCurrentIndex(list->findNode(QStringLiteral("R2")));
            list->tvRecipes_DblClick();
            break;
        case Replace::NewRecipeDialog: {
            dlgNewRecipe* dialog = dlgNewRecipe::instance();
            dialog->setStyle(QStringLiteral("Pale Ale"), 5);
            dialog->showModeless();
            dialog->cmdOK->click();
            break;
        }
        case Replace::Reader: {
            frmRecipe::instance()->mnuToolsRecipeReader->trigger();
            auto* reader = qobject_cast<frmRecReader*>(QApplication::activeModalWidget());
            ASSERT_NE(reader, nullptr);
            reader->txtComment->setPlainText(QStringLiteral("6 lbs Light Malt Extract\n1 oz Cascade"));
            reader->cmdExtract->click();
            break;
        }
        }
    }
};

TEST_P(ReplaceRecipeWithFormulatorTest, TheFormulatorIsSettledWithItsRecipeAndNeverWritesIntoTheNext)
{
    const ReplaceCase& c = GetParam();
    // A second stored recipe to open, then the first open again, formulated.
    QPointer<frmRecipe> recipe = startWithSavedRecipe(false, false);
    ASSERT_TRUE(recipe);
    frmRecipeList* list = frmRecipeList::instance();
    list->mnuFileNew->trigger();
    recipe->txtRecipeTitle->setText(QStringLiteral("Other"));
    recipe->mnuFileSave->trigger();
    list->tvRecipes->setCurrentIndex(list->findNode(QStringLiteral("R1")));
    list->tvRecipes_DblClick();
    ASSERT_EQ(trimBlanks(currentRecipe().title()), QStringLiteral("Formulated"));
    QPointer<frmAdvMaltFormulator> formulator = formulateFrom(recipe);
    ASSERT_TRUE(formulator && formulator->isChanged());
    EXPECT_EQ(formulator->windowTitle(), QStringLiteral("Advanced Malt Formulator - Formulated"));
    prompt.shown.clear();

    prompt.answers = c.answers;
    const QString asked = askedOfOpenRecipe(c.asked);
    replace(c.how);
    QStringList questions; // saves and the reader add notes of their own
    for (const ShownMessage& m : prompt.shown)
        if (m.buttons != MsgButtons::OK) questions << m.text;
    EXPECT_EQ(questions.join(QLatin1Char('|')).toStdString(), asked.toStdString());
    EXPECT_TRUE(prompt.answers.empty());
    EXPECT_EQ(storedMalts(), QString::fromUtf8(c.storedMalts));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (c.answers.front() == MsgAnswer::Cancel) {
        // Both as they were: the formulation, and its recipe still open.
        ASSERT_TRUE(formulator);
        EXPECT_TRUE(formulator->isVisible());
        EXPECT_TRUE(formulator->isChanged());
        EXPECT_EQ(formulator->maltCount(), 2);
        EXPECT_EQ(trimBlanks(currentRecipe().title()), QStringLiteral("Formulated"));
        EXPECT_TRUE(recipeMalts().isEmpty());
        return;
    }
    // Gone with its recipe; the recipe in its place has none of its malts,
    // and a save stores none of them.
    EXPECT_FALSE(formulator);
    EXPECT_FALSE(recipeMalts().contains(QStringLiteral("Crystal")));
    if (frmAdvMaltFormulator* fresh = frmAdvMaltFormulator::loaded()) {
        // The New Recipe dialog's own, with its starting malts only.
        EXPECT_EQ(c.how, Replace::NewRecipeDialog);
        for (int i = 0; i < fresh->maltCount(); ++i)
            EXPECT_NE(fresh->formulation().rows[size_t(i)].name, QStringLiteral("Crystal"));
        EXPECT_EQ(fresh->windowTitle(), QStringLiteral("Advanced Malt Formulator - ") + trimBlanks(currentRecipe().title()));
        prompt.answers = {MsgAnswer::No};
        fresh->close();
    }
    prompt.answers = {MsgAnswer::OK, MsgAnswer::OK};
    frmRecipe::instance()->mnuFileSave->trigger();
    const int slot = currentRecipe().recipe().recipeId;
    ASSERT_NE(slot, 1);
    RecipeData stored;
    ASSERT_EQ(recipeLibrary().loadRecipe(slot, stored), LoadOutcome::Loaded);
    for (int i = 1; i <= stored.recipe.itemCount; ++i)
        EXPECT_NE(trimBlanks(stored.items[size_t(i)].itemName), QStringLiteral("Crystal"));
    EXPECT_EQ(storedMalts(), QString::fromUtf8(c.storedMalts));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ReplaceRecipeWithFormulatorTest,
    ::testing::Values(
        ReplaceCase{"ListNewCancel", Replace::ListNew, {MsgAnswer::Cancel}, {kFormulatorQuestion}, ""},
        ReplaceCase{"ListNewDropped", Replace::ListNew, {MsgAnswer::No}, {kFormulatorQuestion}, ""},
        ReplaceCase{"ListNewExported", Replace::ListNew, {MsgAnswer::Yes, MsgAnswer::Yes},
                    {kFormulatorQuestion, kRecipeSaveQuestion}, "Pale, Crystal"},
        ReplaceCase{"ListOpenCancel", Replace::ListOpen, {MsgAnswer::Cancel}, {kFormulatorQuestion}, ""},
        ReplaceCase{"ListOpenDropped", Replace::ListOpen, {MsgAnswer::No}, {kFormulatorQuestion}, ""},
        ReplaceCase{"ListOpenExported", Replace::ListOpen, {MsgAnswer::Yes, MsgAnswer::Yes},
                    {kFormulatorQuestion, kRecipeSaveQuestion}, "Pale, Crystal"},
        ReplaceCase{"NewRecipeDialogCancel", Replace::NewRecipeDialog, {MsgAnswer::Cancel}, {kFormulatorQuestion}, ""},
        ReplaceCase{"NewRecipeDialogExported", Replace::NewRecipeDialog, {MsgAnswer::Yes, MsgAnswer::Yes},
                    {kFormulatorQuestion, kRecipeSaveQuestion}, "Pale, Crystal"},
        ReplaceCase{"ReaderCancel", Replace::Reader, {MsgAnswer::Cancel}, {kFormulatorQuestion}, ""},
        ReplaceCase{"ReaderDropped", Replace::Reader, {MsgAnswer::No}, {kFormulatorQuestion}, ""}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

// The program ends while a modal dialog waits for its answer (the desktop's
// session end closes every window, the main window among them): the dialog
// closes first, as its own close does, and its exec() returns; the program
// then ends from its own event loop, asking about unsaved work as ever.
// Nothing is deleted while the dialog's caller still runs, and nothing twice.
struct ModalAtQuitCase {
    const char* name;
    std::function<bool(QWidget*)> isUp; // the (topmost) dialog the end comes to
    std::function<void(frmMain*, frmRecipe*)> open;
};

template <class Dialog>
std::function<bool(QWidget*)> dialogOf()
{
    return [](QWidget* w) { return dynamic_cast<Dialog*>(w) != nullptr; };
}

class QuitWithAModalDialogTest : public QuitWithShoppingListTest,
                                 public ::testing::WithParamInterface<ModalAtQuitCase> {};

TEST_P(QuitWithAModalDialogTest, TheDialogClosesFirstAndTheProgramEnds)
{
    const ModalAtQuitCase& c = GetParam();
    Main({});
    main = mainForm;
    main->show();
    frmRecipeList::instance()->mnuFileNew_Click();
    QPointer<frmRecipe> recipe = findForm<frmRecipe>();
    ASSERT_TRUE(recipe);
    QPointer<frmRecipeList> list = frmRecipeList::instance();
    // A mash (for the mash commands), a row for Check Inventory to check and
    // a change for the end to ask about.
    currentRecipe().setMashType(2);
    currentRecipe().AddIngredient(kindMalt, QStringLiteral("Pale Malt"), 9, 0, 1.2, 1.037, 3, 1);
    recipe->txtRecipeTitle->setText(QStringLiteral("Unsaved Work"));
    ASSERT_TRUE(currentRecipe().isChanged());
    prompt.shown.clear();

    bool ended = false;
    bool closedAtOnce = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (ended || !modal || !c.isUp(modal)) return;
        ended = true;
        main->close(); // as the session's end does
        closedAtOnce = QApplication::activeModalWidget() == nullptr;
        EXPECT_FALSE(appClosing); // not while the dialog's caller runs
    });
    watch.start();
    prompt.answers = {MsgAnswer::No}; // the recipe's question at the end
    c.open(main, recipe);
    watch.stop();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(closedAtOnce);
    EXPECT_TRUE(QTest::qWaitFor([] { return appClosing; }, 5000));
    EXPECT_EQ(prompt.texts(), QStringList{kRecipeSaveQuestion});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main);
    EXPECT_FALSE(recipe);
    EXPECT_FALSE(list);
    EXPECT_TRUE(loadedForms().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, QuitWithAModalDialogTest,
    ::testing::Values(
        ModalAtQuitCase{"Mash", dialogOf<frmMash>(),
                        [](frmMain*, frmRecipe* r) { r->mnuInstructMashInfo->trigger(); }},
        ModalAtQuitCase{"WaterManagement", dialogOf<frmWaterMgmt>(),
                        [](frmMain*, frmRecipe* r) { r->mnuInstructWaterMgmt->trigger(); }},
        ModalAtQuitCase{"Starter", dialogOf<frmStarter>(),
                        [](frmMain*, frmRecipe* r) { r->mnuToolsStarterKraeusening->trigger(); }},
        ModalAtQuitCase{"WaterTreatment", dialogOf<frmWaterTreatment>(),
                        [](frmMain*, frmRecipe* r) { r->mnuToolsWaterTreatment->trigger(); }},
        // Two deep: the Properties opened from the water treatment's Defaults.
        ModalAtQuitCase{"PropertiesOverWaterTreatment", dialogOf<frmProperties>(),
                        [](frmMain*, frmRecipe* r) {
                            QTimer::singleShot(0, [] {
                                if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                                    if (auto* t = dynamic_cast<frmWaterTreatment*>(w)) t->cmdDefaults_Click();
                            });
                            r->mnuToolsWaterTreatment->trigger();
                        }},
        ModalAtQuitCase{"UnitsAndMashData", dialogOf<frmUnitMashData>(),
                        [](frmMain*, frmRecipe* r) { r->cmdChgUnitMash->click(); }},
        ModalAtQuitCase{"Properties", dialogOf<frmProperties>(),
                        [](frmMain*, frmRecipe* r) { r->mnuFileProperties->trigger(); }},
        ModalAtQuitCase{"CheckInventory", dialogOf<frmInvCheck>(),
                        [](frmMain*, frmRecipe* r) { r->mnuShopListCheckInventories->trigger(); }},
        ModalAtQuitCase{"SelectFolder", dialogOf<dlgSelectFolder>(),
                        [](frmMain* m, frmRecipe*) { m->mnuFileBackupDB->trigger(); }}),
    [](const ::testing::TestParamInfo<ModalAtQuitCase>& info) { return std::string(info.param.name); });

// A dialog holding values the user has not kept asks about them when the end
// comes: Cancel keeps it open and the program running; Yes writes them into
// the recipe, whose own question then comes at the end.
TEST_F(QuitWithShoppingListTest, ADialogWithValuesToKeepAsksBeforeTheProgramEnds)
{
    Main({});
    main = mainForm;
    main->show();
    frmRecipeList::instance()->mnuFileNew_Click();
    QPointer<frmRecipe> recipe = findForm<frmRecipe>();
    ASSERT_TRUE(recipe);
    recipe->txtRecipeTitle->setText(QStringLiteral("Mashed"));
    currentRecipe().setMashType(2);
    recipe->mnuFileSave->trigger();
    ASSERT_FALSE(currentRecipe().isChanged());
    const QString mashQuestion = QStringLiteral("Mash Data Changed.  Save to Recipe?");

    for (const MsgAnswer atTheDialog : {MsgAnswer::Cancel, MsgAnswer::Yes}) {
        SCOPED_TRACE(atTheDialog == MsgAnswer::Cancel ? "Cancel" : "Yes");
        prompt.shown.clear();
        bool stillUp = false;
        QTimer::singleShot(0, [&] {
            auto* mash = dynamic_cast<frmMash*>(QApplication::activeModalWidget());
            ASSERT_NE(mash, nullptr);
            mash->cmdNew_Click();
            mash->setFields(QStringLiteral("45"), QStringLiteral("152"), QStringLiteral("Rest"));
            prompt.answers = {atTheDialog};
            main->close();
            stillUp = QApplication::activeModalWidget() == mash;
            if (stillUp) {
                // The user goes on, and leaves the dialog without keeping its values.
                prompt.answers = {MsgAnswer::No};
                mash->cmdCancel_Click();
            }
        });
        recipe->mnuInstructMashInfo->trigger();
        QTest::qWait(100);
        if (atTheDialog == MsgAnswer::Cancel) {
            EXPECT_TRUE(stillUp);
            EXPECT_FALSE(appClosing);
            ASSERT_TRUE(main && recipe);
            EXPECT_TRUE(main->isVisible());
            EXPECT_FALSE(currentRecipe().isChanged());
            EXPECT_EQ(prompt.texts(), (QStringList{mashQuestion, mashQuestion}));
            continue;
        }
        EXPECT_FALSE(stillUp);
        prompt.answers = {MsgAnswer::Yes};
        EXPECT_TRUE(QTest::qWaitFor([] { return appClosing; }, 5000));
        QStringList questions; // the recipe's save adds its note of a recipe without yeast
        for (const ShownMessage& m : prompt.shown)
            if (m.buttons != MsgButtons::OK) questions << m.text;
        EXPECT_EQ(questions, (QStringList{mashQuestion, kRecipeSaveQuestion}));
        RecipeData read;
        ASSERT_EQ(recipeLibrary().loadRecipe(1, read), LoadOutcome::Loaded);
        QStringList comments;
        for (const QString& comment : read.recipe.mashComments) comments << trimBlanks(comment);
        EXPECT_TRUE(comments.contains(QStringLiteral("Rest"))) << comments.join(QLatin1Char('|')).toStdString();
    }
}

// The running program takes a hand-over from its own event loop, one at a
// time. The first file is no recipe file: while its box is up, the start that
// handed it over has ended, a second start hands over a file and ends at once,
// and a third hands over a recipe and waits for its answer. The third is told
// at once that it waits its turn, and is answered once its file is taken; the
// program lives through the starts that went, and once the box has gone it
// imports the second file and then the third.
TEST_F(StartUpTest, HandOversWhileABoxIsUpWaitTheirTurnAndTheProgramLivesOn)
{
    Main({});
    const QString socket = path(QStringLiteral("qv.sock"));
    InstanceServer server;
    ASSERT_TRUE(server.listen(socket));
    int depth = 0;
    int deepest = 0;
    QStringList handled;
    server.setHandler([&](const QStringList& handed) {
        deepest = std::max(deepest, ++depth);
        handled << QFileInfo(commandLinePath(handed)).fileName();
        if (mainForm) mainForm->acceptHandOver(handed);
        --depth;
    });
    const QString notes = path(QStringLiteral("notes.txt"));
    writeFile(notes, "Pale Ale\r\nBoil 60 minutes\r\n");
    const QString stout = path(QStringLiteral("stout.txt"));
    writeFile(stout, "Not a recipe either\r\n");
    const QString porter = path(QStringLiteral("porter.qvr"));
    writeFile(porter, "<Recipe_Format_1.0>\r\n<Recipe> Type=\"Ale\", Name=\"Porter\", BoilTime=60\r\n"
                      "<Malt> Type=\"Pale\", Quantity=9\r\n<End_Recipe_Format>\r\n");

    std::atomic<int> thirdAnswered{-1};
    int thirdAnsweredWhileUp = -2;
    std::optional<test::WaitingStart> second;
    std::thread third;
    bool secondSent = false;
    QStringList handledWhileUp;
    int boxes = 0;
    prompt.shown.clear();
    prompt.onMessage = [&](const ShownMessage&) {
        if (++boxes > 1) return;
        // The box serves events while it is up, as a real one does.
        second.emplace(socket, QStringList{stout});
        secondSent = true;
        third = std::thread([&] { thirdAnswered = int(InstanceServer::handOver(socket, {porter})); });
        QEventLoop box;
        QTimer::singleShot(500, &box, &QEventLoop::quit);
        box.exec();
        handledWhileUp = handled;
        thirdAnsweredWhileUp = thirdAnswered;
    };
    test::WaitingStart first(socket, {notes});
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled.size() == 3; }, 15000));
    prompt.onMessage = nullptr;
    if (third.joinable()) third.join();
    EXPECT_TRUE(secondSent);
    EXPECT_EQ(thirdAnsweredWhileUp, -1); // waiting its turn while the box was up
    EXPECT_EQ(thirdAnswered, int(InstanceServer::HandOver::Taken));
    EXPECT_EQ(handledWhileUp, QStringList{QStringLiteral("notes.txt")});
    // The two that came while the box was up started side by side: each in its turn, in either order.
    ASSERT_EQ(handled.size(), 3);
    EXPECT_EQ(handled.first(), QStringLiteral("notes.txt"));
    QStringList waited = handled.mid(1);
    waited.sort();
    EXPECT_EQ(waited, (QStringList{QStringLiteral("porter.qvr"), QStringLiteral("stout.txt")}));
    EXPECT_EQ(deepest, 1);
    const QString notRecognized = QStringLiteral(": Not a Recognized Quintavelo Recipe File");
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("notes.txt") + notRecognized,
                                           QStringLiteral("stout.txt") + notRecognized}));
    frmRecipeList* list = findForm<frmRecipeList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tvRecipes->model()->rowCount(), 1);
    EXPECT_TRUE(list->findNode(QStringLiteral("R1")).isValid());

    first.join();
    second->join();
    EXPECT_EQ(first.answer(), int(InstanceServer::HandOver::Taken));
    EXPECT_EQ(second->answer(), int(InstanceServer::HandOver::Taken));

    // The program takes the next hand-over as ever.
    test::WaitingStart next(socket, {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled.size() == 4 && next.answer() >= 0; }, 5000));
    ASSERT_TRUE(mainForm);
    EXPECT_TRUE(mainForm->isVisible());
}

TEST_F(StartUpTest, RecipeListOnlyHidesWhileTheProgramRuns)
{
    Main({path(QStringLiteral("none.qvr"))});
    frmRecipeList* list = findForm<frmRecipeList>();
    ASSERT_NE(list, nullptr);
    list->close();
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(isFormLoaded(QStringLiteral("frmRecipeList")));
    EXPECT_TRUE(settings.contains(QStringLiteral("Recipe List"), QStringLiteral("MainWidth")));
    mainForm->close();
    EXPECT_FALSE(isFormLoaded(QStringLiteral("frmRecipeList")));
    // Deleted once every window has closed, from the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(findForm<frmRecipeList>(), nullptr);
}

TEST_F(StartUpTest, MissingReferenceFolderIsRetriedAFewTimesThenLeavesTheEncyclopediaEmpty)
{
    const QString topicFile = enc::topicFilePath();
    QDir(paths::referenceFolder()).removeRecursively();
    Main({});
    EXPECT_EQ(terminator.calls, 0);
    const QString notFound = QStringLiteral("Path ") + topicFile + QStringLiteral(" Not Found");
    const QStringList texts = prompt.texts();
    ASSERT_GE(texts.size(), 4);
    EXPECT_EQ(texts.mid(0, 4), (QStringList{notFound, notFound, notFound, notFound}));
    EXPECT_EQ(prompt.shown.first().buttons, MsgButtons::OKCancel);
    ASSERT_NE(mainForm, nullptr);
    EXPECT_TRUE(mainForm->isVisible());
    EXPECT_EQ(mainForm->tvwTopics[0]->topLevelItemCount(), 0);
}

TEST_F(StartUpTest, MissingTopicFileLeavesTheRecipeLibraryUsable)
{
    QFile::remove(enc::topicFilePath());
    Main({});
    EXPECT_EQ(terminator.calls, 0);
    ASSERT_FALSE(prompt.texts().isEmpty());
    EXPECT_TRUE(prompt.texts().first().startsWith(QStringLiteral("The encyclopedia file ") + enc::topicFilePath()));
    ASSERT_NE(mainForm, nullptr);
    EXPECT_TRUE(mainForm->isVisible());
    EXPECT_EQ(mainForm->tvwTopics[0]->topLevelItemCount(), 0);
    // The recipe library opens as usual.
    EXPECT_NE(frmRecipeList::instance(), nullptr);
}

TEST_F(StartUpTest, TopicClicksFillTheHistoryAndTheAlsoSeeList)
{
    Main({});
    frmMain* m = mainForm;
    m->tvwTopics_NodeClick(0, allTopic(QStringLiteral("Hops")));
    m->tvwTopics_NodeClick(0, allTopic(QStringLiteral("Hops")));
    EXPECT_EQ(rootTexts(m->tvwTopics[2]), QStringList{QStringLiteral("Hops")});
    EXPECT_EQ(frmMain::nodeImage(m->tvwTopics[2]->topLevelItem(0)), QStringLiteral("Leaf"));
    EXPECT_EQ(rootTexts(m->tvwTopics[3]), QStringList{QStringLiteral("Mashing")});
    EXPECT_EQ(m->lblAlsoSeeTopic->text(), QStringLiteral("Hops"));

    // A related topic reached from the Also See list keeps the list.
    m->tvwTopics_NodeClick(3, m->tvwTopics[3]->topLevelItem(0));
    EXPECT_EQ(m->lblTitle->text(), QStringLiteral("Mashing"));
    EXPECT_EQ(rootTexts(m->tvwTopics[2]), (QStringList{QStringLiteral("Mashing"), QStringLiteral("Hops")}));
    EXPECT_EQ(frmMain::nodeImage(m->tvwTopics[2]->topLevelItem(0)), QStringLiteral("Photo"));
    EXPECT_EQ(m->lblAlsoSeeTopic->text(), QStringLiteral("Hops"));
    EXPECT_TRUE(m->cmdAlsoSee->isEnabled());
    EXPECT_TRUE(m->cmdGoBack->isEnabled());

    // A topic without related topics empties the list.
    m->tvwTopics_NodeClick(0, allTopic(QStringLiteral("Sparging")));
    EXPECT_EQ(m->tabTopics->tabText(3), QStringLiteral("  A&lso See"));
    EXPECT_EQ(m->tvwTopics[3]->topLevelItemCount(), 0);
    EXPECT_TRUE(m->lblAlsoSeeTopic->text().isEmpty());
    EXPECT_EQ(m->lblAlsoSeeTopicTag, QStringLiteral("0"));
    EXPECT_FALSE(m->cmdAlsoSee->isEnabled());
}

TEST_F(StartUpTest, OnlyTheLastOfTwoQuickTopicsReachesThePage)
{
    Main({});
    QCoreApplication::processEvents();
    const bool flag = true;
    mainForm->loadTopicText(set_.offsets.value(QStringLiteral("Hops")) + 1, false, flag);
    mainForm->loadTopicText(set_.offsets.value(QStringLiteral("Sparging")) + 1, false, flag);
    QCoreApplication::processEvents();
    const QString shown = mainForm->webTopic->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Rinsing the grain bed.")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Cones of the hop plant.")));
    EXPECT_EQ(mainForm->photoFiles[1], QStringLiteral("sparge.png"));
    EXPECT_EQ(mainForm->tvwTopics[2]->topLevelItemCount(), 0);
}

TEST_F(StartUpTest, BookNodeShowsItsPageAndSwapsItsImage)
{
    Main({});
    frmMain* m = mainForm;
    QTreeWidgetItem* book = m->tvwTopics[1]->topLevelItem(0);
    m->tvwTopics_NodeClick(1, book);
    EXPECT_EQ(m->lblTitle->text(), QStringLiteral("Basics"));
    EXPECT_EQ(m->lblTitleTag, QStringLiteral("0"));
    EXPECT_TRUE(m->topicPage.contains(QStringLiteral("&nbsp;&nbsp;&nbsp;Mashing<br>")));
    EXPECT_EQ(m->tvwTopics[2]->topLevelItemCount(), 0);
    book->setExpanded(true);
    EXPECT_EQ(frmMain::nodeImage(book), QStringLiteral("OpenBook"));
    book->setExpanded(false);
    EXPECT_EQ(frmMain::nodeImage(book), QStringLiteral("ClosedBook"));
}

TEST_F(StartUpTest, GoBackWalksTheHistoryFromNewerToOlder)
{
    Main({});
    frmMain* m = mainForm;
    for (const char* t : {"Mashing", "Hops", "Mashing"}) m->tvwTopics_NodeClick(0, allTopic(QString::fromLatin1(t)));
    EXPECT_EQ(rootTexts(m->tvwTopics[2]), (QStringList{QStringLiteral("Mashing"), QStringLiteral("Hops"), QStringLiteral("Mashing")}));
    // The current entry has the oldest entry's title: nothing to go back to.
    EXPECT_FALSE(m->cmdGoBack->isEnabled());

    m->tvwTopics_NodeClick(0, allTopic(QStringLiteral("Sparging")));
    EXPECT_TRUE(m->cmdGoBack->isEnabled());
    m->cmdGoBack_Click();
    EXPECT_EQ(m->lblTitle->text(), QStringLiteral("Mashing"));
    EXPECT_EQ(m->currentHistoryNode, m->tvwTopics[2]->topLevelItem(1));
    EXPECT_EQ(m->tvwTopics[2]->topLevelItemCount(), 4);
    // Entries are told apart by their titles: this Mashing counts as the oldest one.
    EXPECT_FALSE(m->cmdGoBack->isEnabled());
    m->cmdGoBack_Click();
    EXPECT_EQ(m->lblTitle->text(), QStringLiteral("Mashing"));

    // A History click makes that entry the current one.
    m->tvwTopics_NodeClick(2, m->tvwTopics[2]->topLevelItem(2));
    EXPECT_EQ(m->lblTitle->text(), QStringLiteral("Hops"));
    EXPECT_EQ(m->tvwTopics[2]->topLevelItemCount(), 4);
    EXPECT_TRUE(m->cmdGoBack->isEnabled());
    m->cmdGoBack_Click();
    EXPECT_EQ(m->currentHistoryNode, m->tvwTopics[2]->topLevelItem(3));
}

TEST_F(StartUpTest, HistoryKeepsTheNewestHundredEntries)
{
    Main({});
    for (int i = 0; i < 105; ++i)
        mainForm->tvwTopics_NodeClick(0, allTopic(i % 2 ? QStringLiteral("Hops") : QStringLiteral("Sparging")));
    QTreeWidget* history = mainForm->tvwTopics[2];
    EXPECT_EQ(history->topLevelItemCount(), 100);
    EXPECT_EQ(history->topLevelItem(0)->text(0), QStringLiteral("Sparging"));
    EXPECT_EQ(mainForm->currentHistoryNode, history->topLevelItem(0));
}

TEST_F(StartUpTest, SearchFindsTitlesAndBodiesInAnyLetterCaseAndKeepsTheReaderPlace)
{
    Main({});
    frmMain* m = mainForm;
    // Reach Mashing from the Also See list of Hops: its own related titles wait to be listed.
    m->tvwTopics_NodeClick(0, allTopic(QStringLiteral("Hops")));
    m->tvwTopics_NodeClick(3, m->tvwTopics[3]->topLevelItem(0));
    ASSERT_TRUE(m->cmdAlsoSee->isEnabled());

    m->searchForPhrase(QStringLiteral("GRAIN BED"));
    EXPECT_EQ(rootTexts(m->tvwTopics[4]), QStringList{QStringLiteral("Sparging")});
    EXPECT_EQ(m->lblSearch->text(), QStringLiteral(" 1 Found"));
    m->searchForPhrase(QStringLiteral("<p>"));
    EXPECT_EQ(m->lblSearch->text(), QStringLiteral(" 3 Found"));
    m->searchForPhrase(QStringLiteral("lager"));
    EXPECT_EQ(m->lblSearch->text(), QStringLiteral("None Found"));
    EXPECT_EQ(m->tvwTopics[4]->topLevelItemCount(), 0);

    m->cmdAlsoSee_Click();
    EXPECT_EQ(rootTexts(m->tvwTopics[3]), (QStringList{QStringLiteral("Sparging"), QStringLiteral("Hops")}));
    EXPECT_EQ(m->lblAlsoSeeTopic->text(), QStringLiteral("Mashing"));

    m->txtSearch->clear();
    m->cmdSearch_Click();
    EXPECT_EQ(prompt.last().text, QStringLiteral("Nothing Entered for Searching"));
    EXPECT_EQ(prompt.last().title, QStringLiteral("Topic Search"));
}

TEST_F(StartUpTest, SplashShowsTheShortVersionAndMostClicksEndTheWait)
{
    frmSplash splash;
    EXPECT_EQ(splash.lblVersion->text(), QStringLiteral("Version 2.10"));
    EXPECT_EQ(splash.lblCopyright->text(), copyrightNotice());
    EXPECT_EQ(splash.lblWarning->text(), commentText());
    auto click = [](QWidget* w) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    };
    splashDismissed = false;
    pump.wakes = 0;
    click(splash.Image2);
    EXPECT_FALSE(splashDismissed);
    EXPECT_EQ(pump.wakes, 0);
    for (QWidget* w : {static_cast<QWidget*>(splash.lblCompany), static_cast<QWidget*>(splash.Image1),
                       static_cast<QWidget*>(splash.fraMainFrame), static_cast<QWidget*>(splash.lblCopyright)}) {
        splashDismissed = false;
        pump.wakes = 0;
        click(w);
        EXPECT_TRUE(splashDismissed) << w->metaObject()->className();
        EXPECT_EQ(pump.wakes, 1) << w->metaObject()->className(); // the wait looks at once
    }
}

TEST_F(StartUpTest, AboutBoxShowsTheFullVersionAndTheSystemsInformation)
{
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quintavelo"));
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version 2.10.44"));
    EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Quintavelo 2"));
    EXPECT_EQ(about.lblCopyright->text(), copyrightNotice());
    EXPECT_EQ(about.lblDisclaimer->text(), commentText());
    EXPECT_EQ(about.lblDescription->text(),
              QStringLiteral("Quintavelo 2 - ") + productSubtitle() +
                  QStringLiteral(".  It provides a convenient single reference point for brewing knowledge and for "
                                 "creating and managing your brewing recipes."));
    EXPECT_EQ(about.cmdSysInfo->text(), QStringLiteral("&System Info..."));
    paths::setDataRoot(path(QStringLiteral("brewing data")));
    about.cmdSysInfo->click();
    ASSERT_EQ(prompt.shown.size(), 1);
    const QStringList lines = prompt.last().text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 5) << prompt.last().text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Quintavelo 2 Version 2.10.44"));
    EXPECT_EQ(lines[1], QStringLiteral("Qt ") + QString::fromLatin1(qVersion()));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Operating System: ") + QSysInfo::prettyProductName()))
        << lines[2].toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("Data Folder: ") + path(QStringLiteral("brewing data")));
    EXPECT_EQ(lines[4], QStringLiteral("Program Folder: ") + paths::programFolder());
    EXPECT_EQ(prompt.last().title, QStringLiteral("System Information"));
    EXPECT_EQ(prompt.last().buttons, MsgButtons::OK);
    EXPECT_TRUE(launcher.calls.isEmpty());
}

// File > Restore All Databases ends the program: before it copies anything it
// asks about unsaved work with the questions quitting asks. Cancel leaves the
// program, the open recipe and the data files as they were; Yes saves, then
// the backup is restored; each question comes once.
class RestoreWithUnsavedWorkTest : public QuitWithShoppingListTest {
protected:
    void startWithAnUnsavedRecipe()
    {
        Main({});
        prompt.shown.clear(); // the start's own notes
        main = mainForm;
        main->show();
        // A backup of the data as they are now (a file not made yet is
        // backed up empty), where the restore opens.
        for (const QString& name : databaseFileNames())
            writeFile(QDir(backup).filePath(name), QFileInfo::exists(dataPath(name)) ? readFile(dataPath(name)) : QByteArray());
        settings.save(QStringLiteral("Settings"), QStringLiteral("Backup Path"), backup);

        frmRecipeList::instance()->show();
        frmRecipeList::instance()->mnuFileNew_Click();
        recipe = findForm<frmRecipe>();
        ASSERT_TRUE(recipe);
        recipe->txtRecipeTitle->setText(QStringLiteral("Unsaved Work"));
        ASSERT_TRUE(currentRecipe().isChanged());
    }
    // File > Restore All Databases, the backup folder chosen in the chooser
    // and the restore's own question answered Yes; `answers` go to the
    // questions after it, which prompt.shown then holds.
    void restore(std::deque<MsgAnswer> answers)
    {
        prompt.shown.clear();
        prompt.answers = std::move(answers);
        prompt.answers.push_front(MsgAnswer::Yes);
        QTimer::singleShot(0, [] {
            auto* chooser = qobject_cast<dlgSelectFolder*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            chooser->cmdSave->click();
        });
        main->mnuFileRestoreDB->trigger();
        ASSERT_FALSE(prompt.shown.isEmpty());
        EXPECT_TRUE(prompt.shown.first().text.startsWith(QStringLiteral("Replace All Current Quintavelo Data with the Backup Made ")));
        prompt.shown.removeFirst();
    }
    QByteArray dataFiles() const
    {
        QByteArray all;
        for (const QString& name : databaseFileNames()) all += name.toLatin1() + ':' + readFile(dataPath(name)) + '\n';
        return all;
    }
    QByteArray backupFiles() const
    {
        QByteArray all;
        for (const QString& name : databaseFileNames())
            all += name.toLatin1() + ':' + readFile(QDir(backup).filePath(name)) + '\n';
        return all;
    }
    const QString backup = path(QStringLiteral("Backups/2026-12-01"));
    const QString kRecipeSaveQuestion = QStringLiteral("Recipe has Changed, Save Changes?");
    QPointer<frmRecipe> recipe;
};

TEST_F(RestoreWithUnsavedWorkTest, CancelKeepsAllAndSavingThenRestores)
{
    startWithAnUnsavedRecipe();
    const QByteArray before = dataFiles();

    restore({MsgAnswer::Cancel});
    EXPECT_EQ(prompt.texts(), QStringList{kRecipeSaveQuestion});
    EXPECT_FALSE(dataRestored);
    EXPECT_FALSE(appClosing);
    EXPECT_EQ(dataFiles(), before);
    ASSERT_TRUE(main && recipe);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(recipe->isVisible());
    EXPECT_EQ(recipe->txtRecipeTitle->text(), QStringLiteral("Unsaved Work"));
    EXPECT_TRUE(currentRecipe().isChanged());

    // Yes: the recipe is saved first (a save after the copy would have
    // changed the restored files), then the backup is restored.
    restore({MsgAnswer::Yes});
    ASSERT_GE(prompt.shown.size(), 2) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompt.shown.first().text, kRecipeSaveQuestion);
    EXPECT_EQ(prompt.texts().count(kRecipeSaveQuestion), 1);
    EXPECT_TRUE(prompt.last().text.startsWith(QStringLiteral("The Full Database Restore Has Completed Successfully")));
    EXPECT_FALSE(currentRecipe().isChanged());
    EXPECT_TRUE(dataRestored);
    EXPECT_EQ(dataFiles(), backupFiles());
    EXPECT_FALSE(main && main->isVisible());
}

// The malt formulator's question comes before the recipe's here too, so its
// export is saved with the recipe before the files are replaced; a Cancel at
// the recipe's question still copies nothing and exports nothing.
TEST_F(RestoreWithUnsavedWorkTest, TheFormulatorIsSettledBeforeTheRecipe)
{
    startWithAnUnsavedRecipe();
    recipe->mnuToolsAdvanced->trigger();
    QPointer<frmAdvMaltFormulator> formulator = frmAdvMaltFormulator::loaded();
    ASSERT_TRUE(formulator);
    formulator->addMalt(QStringLiteral("Pale"), QStringLiteral("0"), 0, QStringLiteral("$1.00"), QStringLiteral("100"),
                        QStringLiteral("2"), QStringLiteral("1.037"), QStringLiteral("Yes"));
    formulator->lvMalts_Click();
    formulator->mnuComputeOG_Click();
    ASSERT_TRUE(formulator->isChanged());
    const QByteArray before = dataFiles();
    const QString kFormulator = formulatorQuestion(QStringLiteral("Unsaved Work"));

    restore({MsgAnswer::Yes, MsgAnswer::Cancel});
    EXPECT_EQ(prompt.texts(), (QStringList{kFormulator, kRecipeSaveQuestion}));
    EXPECT_FALSE(dataRestored);
    EXPECT_EQ(dataFiles(), before);
    ASSERT_TRUE(formulator);
    EXPECT_TRUE(formulator->isChanged());
    EXPECT_FALSE(currentRecipe().grid().isItemRow(1));

    restore({MsgAnswer::Yes, MsgAnswer::Yes});
    ASSERT_GE(prompt.shown.size(), 3) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompt.shown[0].text, kFormulator);
    EXPECT_EQ(prompt.shown[1].text, kRecipeSaveQuestion);
    EXPECT_EQ(prompt.texts().count(kRecipeSaveQuestion), 1);
    EXPECT_TRUE(prompt.last().text.startsWith(QStringLiteral("The Full Database Restore Has Completed Successfully")));
    EXPECT_TRUE(dataRestored);
    EXPECT_EQ(dataFiles(), backupFiles());
}

// The shopping list's question is asked by the restore as by quitting, and
// once: the program's close after the restore asks nothing more.
TEST_F(RestoreWithUnsavedWorkTest, TheShoppingListIsAskedOnce)
{
    startWithAnUnsavedRecipe();
    frmShoppingLst* shop = frmShoppingLst::instance();
    shop->addItem(0, QStringLiteral("Pale Malt"), 2, false, QStringLiteral("Lbs"), 1.5);
    shop->showWindow();

    restore({MsgAnswer::No, MsgAnswer::No});
    ASSERT_EQ(prompt.shown.size(), 3) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("The Shopping List is not kept")));
    EXPECT_EQ(prompt.shown[1].text, kRecipeSaveQuestion);
    EXPECT_TRUE(prompt.shown[2].text.startsWith(QStringLiteral("The Full Database Restore Has Completed Successfully")));
    EXPECT_TRUE(dataRestored);
    EXPECT_FALSE(main && main->isVisible());
}

// A second start that hands over a file while the program's end asks its
// questions (at File > Exit, or in Restore All Databases, which ends the
// program) is refused at once: the program would not get to the file. The
// start then runs once the program has ended (the lock's tests show it); the
// program itself imports nothing.
TEST_F(RestoreWithUnsavedWorkTest, AHandOverWhileTheEndAsksIsRefused)
{
    for (const bool byRestore : {false, true}) {
        SCOPED_TRACE(byRestore ? "Restore All Databases" : "File > Exit");
        startWithAnUnsavedRecipe();
        InstanceServer server;
        const QString socket = path(QStringLiteral("qv.sock"));
        ASSERT_TRUE(server.listen(socket));
        QStringList handled;
        server.setHandler([&](const QStringList& handed) { handled << commandLinePath(handed); });
        const QString porter = path(QStringLiteral("porter.qvr"));
        writeFile(porter, "<Recipe_Format_1.0>\r\n<Recipe> Type=\"Ale\", Name=\"Porter\", BoilTime=60\r\n"
                          "<End_Recipe_Format>\r\n");
        int answer = -1;
        prompt.onMessage = [&](const ShownMessage& m) {
            if (m.text != kRecipeSaveQuestion || answer >= 0) return;
            std::atomic<int> answered{-1};
            std::thread second([&] { answered = int(InstanceServer::handOver(socket, {porter})); });
            while (answered < 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            second.join();
            answer = answered;
        };
        if (byRestore)
            restore({MsgAnswer::No});
        else {
            prompt.answers = {MsgAnswer::No};
            main->mnuFileExit->trigger();
        }
        prompt.onMessage = nullptr;
        EXPECT_EQ(answer, int(InstanceServer::HandOver::Ending));
        EXPECT_TRUE(appClosing || dataRestored);
        QCoreApplication::processEvents();
        EXPECT_TRUE(handled.isEmpty());
        unloadAllWindows();
        appClosing = false;
        dataRestored = false;
    }
}

} // namespace
