/*
 * Pairs each window's name with a way to open it and its F1 page, and puts the global data those
 * windows read into a known state. SetUp fills that data before a test asks for the table.
 * windows() then hands back closures, so a window is built or fetched only when the test calls
 * open. Many closures share the recipe window, which recipe() fills on first use. Tests show a
 * window with showActive or showWithItem and hide it after use, and TearDown unloads the windows
 * before it resets the data they show.
 */
#pragma once
// Every window of the program, opened as a user meets it: a recipe in memory,
// the inventory lists and the style database loaded, the batch log state fresh.
// Tests that must hold for each window walk this table.
#include "services/ShowHelp.h"
#include "services/dlgSelectFolder.h"
#include "shell/frmAbout.h"
#include "services/frmFind.h"
#include "shell/frmHelp.h"
#include "shell/frmMain.h"
#include "services/frmPreview.h"
#include "shell/frmSplash.h"
#include "batchlog/BatchLogDocument.h"
#include "common/TextRules.h"
#include "batchlog/frmBatchLog.h"
#include "batchlog/frmBatchLogCmts.h"
#include "batchlog/frmBatchLogList.h"
#include "recipe/HopsUtilization.h"
#include "calculators/frmAdvMaltFormulator.h"
#include "calculators/frmHopsUtilization.h"
#include "calculators/frmMash.h"
#include "calculators/frmStarter.h"
#include "calculators/frmWaterMgmt.h"
#include "calculators/frmWaterTreatment.h"
#include "inventory/InventoryFixture.h"
#include "inventory/dlgAddToShopLst.h"
#include "inventory/dlgInvChange.h"
#include "inventory/dlgInvReport.h"
#include "inventory/frmInvCheck.h"
#include "inventory/frmInventory.h"
#include "inventory/frmInventoryCmts.h"
#include "inventory/frmShoppingLst.h"
#include "library/dlgLinesNotRead.h"
#include "library/dlgNewRecipe.h"
#include "recipe/dlgScale.h"
#include "recipe/frmComments.h"
#include "recipe/frmFermentation.h"
#include "library/frmGenHTML.h"
#include "library/frmRecReader.h"
#include "library/frmRecipeList.h"
#include "recipe/frmUnitMashData.h"
#include "preferences/frmProperties.h"
#include "recipe/RecipeFixture.h"
#include "recipe/RecipeDocument.h"
#include "recipe/frmRecipe.h"
#include "styles/StyleFixture.h"
#include "styles/dlgBeerStyleStats.h"
#include "recipe/dlgFilterBeerStyles.h"
#include "styles/dlgStyleSource.h"
#include "styles/frmBeerStyles.h"
#include "styles/frmEditBeerStyle.h"
#include "styles/frmEditCategories.h"
#include "styles/frmStyleMatch.h"


#include <QApplication>
#include <QDirIterator>
#include <QFile>

#include <functional>
#include <map>
#include <vector>

namespace qv::test {

// Every file under the folder with its bytes: what a route left on disk.
inline std::map<QString, QByteArray> filesUnder(const QString& folder)
{
    // The map sorts by path, so two snapshots of one folder compare equal whatever order the
    // iterator walks in. The keys keep the folder's own path, so snapshots of two different
    // folders do not match.
    std::map<QString, QByteArray> all;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // A file that cannot be opened still gets an entry, with no bytes, so the map shows that
        // it exists but does not tell it from an empty one.
        all[f.fileName()] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return all;
}

struct WindowCase {
    // Also the key by which showWithItem picks its special cases: a row renamed here must be
    // renamed there too, or its item is silently no longer chosen.
    const char* name;
    // Rows that use new build another window at each call, while the others fetch a shared one.
    // The pointer is plain, and callers hide the window and leave the rest to TearDown.
    std::function<QWidget*()> open;
    int helpContext; // the page F1 opens: 0 the contents, -1 none (a window without keys)
};

// A recipe in memory, the inventory lists and the style database loaded, the
// batch log state fresh: what the windows read when they open.
class EveryWindowTest : public StyleTest {
protected:
    // The data is global and outlives a test, so it is reset before it is loaded. The recipe
    // record is written last.
    void SetUp() override
    {
        StyleTest::SetUp();
        loadFirstStartPreferences();
        clearStyleFilter();
        // No ingredients are added here: recipe() adds them when a test first needs the recipe
        // window.
        currentRecipe().grid().reset();
        resetInventoryForTests();
        initInventoryTables();
        loadSettings();
        resetBatchLog();
        LoadHopsUtilization();
        loadSmallDatabase();
        // The same name, "Stout", is what recipe() gives the form later, so record and form agree.
        currentRecipe().changeRecord([&](RecipeRecord& r) {
            r.recipeId = 4;
            r.recipeName = QStringLiteral("Stout");
            r.recipeVolumeUnits = 1;
            r.boilTime = 60;
        });
    }
    void TearDown() override
    {
        // A test that went abroad comes home first.
        setRegional(Regional::usEnglish());
        // The windows go while their lists and recipe still stand, and only then is the data
        // beneath them reset.
        unloadAllWindows();
        // Undoes the folder set by the frmHelp row, which lies in this test's own place and must
        // not carry over to the next test.
        frmHelp::setCollectionFolder(QString());
        resetInventoryForTests();
        resetBatchLog();
        StyleTest::TearDown();
    }

    frmRecipe* recipe()
    {
        frmRecipe* r = frmRecipe::instance();
        // Eight rows of the table call recipe(). Without this flag a walk through them would add
        // the three ingredients each time, 24 lines instead of 3.
        if (!recipeFilled_) {
            recipeFilled_ = true;
            currentRecipe().initRecipeForm(QStringLiteral("Stout"));
            currentRecipe().AddIngredient(0, QStringLiteral("Pale Malt"), 9, 0, 1.2, 1.037, 3, -1);
            currentRecipe().AddIngredient(1, QStringLiteral("Cascade"), 1, 1, 1.5, 5.5, 60, 0);
            currentRecipe().AddIngredient(3, QStringLiteral("Ale Yeast"), 1, 0, 4, 0.75, 0, 0);
        }
        return r;
    }

    // Keyboard focus belongs to the active window, so showing alone is not enough for typing. The
    // events are run before returning, so that what opening sets off has happened by the time the
    // test looks.
    static void showActive(QWidget* w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }

    // A mash of steps in the recipe, so that a window showing a step's boxes has one.
    static void giveRecipeMashSteps()
    {
        // Only slot 0 of the two arrays is written. SetUp does not do this, so a test that wants a
        // step calls it before it opens the window.
        currentRecipe().changeRecord([](RecipeRecord& rec) {
            rec.mashType = 3;
            rec.mashTime[0] = 10;
            rec.mashTemp[0] = 150;
        });
    }

    // Shows the window and, in a window that shows more boxes for an item
    // chosen (a new inventory item, a mash step), chooses one.
    static void showWithItem(const WindowCase& c, QWidget* w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        // Made a std::string so that == compares the letters. Between two const char pointers it
        // would compare addresses.
        const std::string name = c.name;
        // The casts are unchecked and rely on the table giving these names to windows of just
        // these types. The 0 given to lvMash_Click is the slot giveRecipeMashSteps fills.
        if (name == "frmInventory") static_cast<frmInventory*>(w)->tbToolBar_ButtonClick(QStringLiteral("New"));
        else if (name == "frmMash") static_cast<frmMash*>(w)->lvMash_Click(0);
    }

    // Closures that capture this may run only while the fixture lives. A row that needs another
    // window fetches it itself, as frmBatchLogCmts does with frmBatchLog, so it does not lean on
    // an earlier row having been opened.
    std::vector<WindowCase> windows()
    {
        return {
            {"frmMain", [] { return new frmMain(); }, hcMain},
            {"frmSplash", [] { return new frmSplash(); }, -1},
            {"frmAbout", [] { return new frmAbout(); }, 0},
            {"frmHelp",
             [this] {
                 // Set before the window is fetched, so that it is in force when the help window
                 // is made.
                 frmHelp::setCollectionFolder(path(QStringLiteral("helpcache")));
                 return formInstance<frmHelp>();
             },
             -1},
            {"frmFind", [] { return frmFind::instance(); }, hcFind},
            {"frmPreview", [] { return frmPreview::instance(); }, hcPreview},
            {"frmProperties", [] { return new frmProperties(); }, hcProperties},
            {"dlgSelectFolder", [this] { return new dlgSelectFolder({0, QStringLiteral("Choose a folder"), programDir()}); }, hcSelectFolder},
            {"frmRecipeList", [] { return frmRecipeList::instance(); }, hcRecipeList},
            {"frmRecipe", [this] { return recipe(); }, hcRecipe},
            {"frmFermentation", [] { return frmFermentation::instance(); }, hcFermentation},
            {"frmComments", [] { return frmComments::instance(); }, hcComments},
            {"frmUnitMashData", [this] { return new frmUnitMashData(recipe()); }, hcUnitMashData},
            {"frmRecReader", [this] { return new frmRecReader(recipe()); }, hcRecReader},
            {"dlgLinesNotRead",
             [] {
                 return new dlgLinesNotRead({QStringLiteral("A line with an amount names no ingredient the Recipe Reader "
                                                            "knows.\n\nLine 5: 10 g Ahornblatt")},
                                            nullptr);
             },
             hcRecReader},
            {"frmGenHTML", [] { return new frmGenHTML(RecipeData{}, frmRecipeList::instance()); }, hcGenHTML},
            {"dlgScale", [this] { return new dlgScale(recipe()); }, hcScale},
            {"dlgNewRecipe", [] { return dlgNewRecipe::instance(); }, hcNewRecipe},
            {"frmBeerStyles", [] { return frmBeerStyles::instance(); }, hcBeerStyles},
            {"frmEditBeerStyle", [] { return new frmEditBeerStyle(1); }, hcEditBeerStyle},
            {"frmEditCategories", [] { return new frmEditCategories(); }, hcEditCategories},
            {"dlgStyleSource", [] { return new dlgStyleSource(frmBeerStyles::instance()); }, hcStyleSource},
            {"dlgFilterBeerStyles", [] { return new dlgFilterBeerStyles(); }, hcFilterStyles},
            {"dlgBeerStyleStats", [] { return new dlgBeerStyleStats(); }, hcBeerStyleStats},
            {"frmStyleMatch", [] { return new frmStyleMatch({1.050, 1.010, 30, 4, 5}, QString(), nullptr); }, hcFilterStyles},
            {"frmHopsUtilization", [this] { return frmHopsUtilization::instance(); }, hcHopsUtilization},
            {"frmWaterTreatment", [this] { return new frmWaterTreatment(recipe()); }, hcWaterTreatment},
            {"frmWaterMgmt", [this] { return new frmWaterMgmt(recipe(), currentRecipe().waterMgmtInputs()); }, hcWaterMgmt},
            {"frmMash", [this] { return new frmMash(recipe()); }, hcMash},
            {"frmStarter", [this] { return new frmStarter(recipe()); }, hcStarter},
            {"frmAdvMaltFormulator", [] { return frmAdvMaltFormulator::instance(); }, hcAdvMaltFormulator},
            {"frmInventory", [] { return frmInventory::instance(); }, hcInventory},
            {"dlgInvChange", [] { return new dlgInvChange(); }, hcInvChange},
            {"dlgInvReport", [] { return new dlgInvReport(); }, hcInvReport},
            {"frmInventoryCmts", [] { return new frmInventoryCmts(); }, hcInventoryCmts},
            {"frmInvCheck", [] { return new frmInvCheck(); }, hcInvCheck},
            {"frmShoppingLst", [] { return frmShoppingLst::instance(); }, hcShoppingLst},
            {"dlgAddToShopLst", [] { return new dlgAddToShopLst(); }, hcAddToShopLst},
            {"frmBatchLog", [] { return frmBatchLog::instance(); }, hcBatchLog},
            {"frmBatchLogList", [] { return frmBatchLogList::instance(); }, hcBatchLogList},
            {"frmBatchLogCmts", [] { return new frmBatchLogCmts(frmBatchLog::instance()); }, hcBatchLogCmts},
        };
    }

    // Googletest makes a new fixture object for each test, so this starts false again and the next
    // test fills the recipe anew.
    bool recipeFilled_ = false;
};

} // namespace qv::test
