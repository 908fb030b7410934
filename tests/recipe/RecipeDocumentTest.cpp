// The current recipe without any window: a recipe built, changed, scaled,
// loaded and saved, its results after each step, its changed flag and what it
// signals.
#include "RecipeFixture.h"
#include "preferences/Measures.h"
#include "recipe/HopsUtilization.h"
#include "recipe/RecipeDocument.h"

#include <QSignalSpy>

namespace qv::test {
namespace {

// The library as the document sees it on Save: records what it is asked.
class FakeLibrarian : public RecipeLibrarian {
public:
    bool storeRecipe(RecipeData& recipe, bool firstSave, bool select) override
    {
        firstSaves << firstSave;
        selected << select;
        // The list numbers a new recipe's name it already holds.
        if (firstSave && numberName)
            recipe.recipe.recipeName = fixedField(trimBlanks(recipe.recipe.recipeName) + " 1", 60);
        stored << recipe;
        return storeWorks;
    }

    bool numberName = false;
    bool storeWorks = true;
    QList<bool> selected, firstSaves;
    QList<RecipeData> stored;
};

NewIngredient malt(double pounds, double extraction, double color, int16_t mash = 0)
{
    return {kindMalt, QStringLiteral("Malt"), pounds, 0, 1.0, extraction, color, mash};
}
NewIngredient hop(double ounces, double alpha, double minutes)
{
    return {kindHops, QStringLiteral("Hop"), ounces, 1, 1.25, alpha, minutes, 0};
}
NewIngredient yeast(double attenuation) { return {kindYeast, QStringLiteral("Ale"), 1, 0, 2, attenuation, 0, 0}; }

class RecipeDocumentTest : public RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        // The built-in curve (30 % from 55 minutes), linear correction above 1.050 by 0.200.
        LoadHopsUtilization();
        ASSERT_EQ(hopsGravityMode, 1);
        // A new recipe of 5 US gallons in the boil and the fermenter.
        doc().initRecipeForm(QString());
        doc().setVolumes(5.0, 5.0);
        ASSERT_EQ(doc().recipe().recipeVolumeUnits, 1);
        doc().recReset();
    }

    QStringList results() const
    {
        const RecipeResultTexts& r = doc().results();
        return {r.og, r.fg, r.ibu, r.color, r.alcohol};
    }

    // The fixture's reset made it afresh.
    static RecipeDocument& doc() { return currentRecipe(); }
};

TEST_F(RecipeDocumentTest, ANewRecipeShowsNoResults)
{
    EXPECT_EQ(doc().title(), QStringLiteral("Beer Recipe"));
    EXPECT_EQ(results(), (QStringList{"N/A", "N/A", "N/A", "N/A", "N/A"}));
    EXPECT_EQ(doc().ingredientRowCount(), 0);
    EXPECT_EQ(doc().grid().text(doc().grid().lastRow(), colCost), shownCurrency(0));
    // Starting a new recipe is a change of what the windows show.
    doc().initRecipeForm(QStringLiteral("Stout"));
    EXPECT_EQ(doc().title(), QStringLiteral("Stout"));
    EXPECT_TRUE(doc().isChanged());
}

TEST_F(RecipeDocumentTest, RowsAddedGiveTheResultsAndTheCost)
{
    QSignalSpy resultsSpy(&doc(), &RecipeDocument::resultsChanged);
    QSignalSpy rowsSpy(&doc(), &RecipeDocument::ingredientsChanged);
    doc().addIngredients({malt(8, 1.036, 3), yeast(0.75)});
    EXPECT_EQ(results(), (QStringList{"1.058", "1.014", "N/A", "4.8", "5.7"}));
    EXPECT_DOUBLE_EQ(doc().recipeTotalCost(), 8 * 1.0 + 2);
    EXPECT_EQ(doc().grid().text(doc().grid().lastRow(), colCost), shownCurrency(10));
    EXPECT_TRUE(doc().isChanged());
    // One change, one announcement of each kind.
    EXPECT_EQ(resultsSpy.count(), 1);
    EXPECT_EQ(rowsSpy.count(), 1);

    // 22.5 IBU, a little less for a boil at 1.058.
    doc().addIngredients({hop(1, 5, 60)});
    EXPECT_EQ(doc().results().ibu, QStringLiteral("22"));
}

// Without a mash the efficiency shows "N/A", a mashed malt or not; the
// figures of a mashed malt are still worked out with it.
TEST_F(RecipeDocumentTest, NoMashShowsNoEfficiency)
{
    doc().setMashType(0);
    ASSERT_EQ(doc().mashEfficiencyCaption(), QStringLiteral("N/A"));
    doc().addIngredients({malt(8, 1.036, 3, -1)});
    EXPECT_EQ(doc().mashEfficiencyCaption(), QStringLiteral("N/A"));
    const QString mashed = doc().results().og;
    doc().setIngredientMash(1, false);
    EXPECT_EQ(doc().mashEfficiencyCaption(), QStringLiteral("N/A"));
    // Steeped, the grain gives all its extract: the mashed figure used the efficiency.
    EXPECT_NE(doc().results().og, mashed);

    doc().setMashType(2);
    EXPECT_EQ(doc().mashEfficiencyCaption(), shownNumber(doc().recipe().mashEfficiency, u"0"));
}

// The bitterness reads the gravity the colour leaves: both in the same change.
TEST_F(RecipeDocumentTest, BitternessFollowsTheGravityOfTheSameChange)
{
    doc().addIngredients({hop(1, 5.0, 60)});
    EXPECT_EQ(doc().results().ibu, QStringLiteral("22"));
    // 10 lb at 1.040 in 5 gallons: 1.080, which the correction takes down to 1 / 1.15.
    doc().addIngredients({malt(10, 1.040, 2)});
    EXPECT_EQ(doc().results().og, QStringLiteral("1.080"));
    EXPECT_EQ(doc().results().ibu, QStringLiteral("20"));
}

TEST_F(RecipeDocumentTest, EditsRecomputeWhatDependsOnThem)
{
    doc().addIngredients({malt(8, 1.036, 3), hop(1, 5, 60), yeast(0.75)});
    const int maltRow = doc().grid().findSectionRow(kindMalt);
    const int hopRow = doc().grid().findSectionRow(kindHops);
    // A curve changed behind the recipe's back shows which results are worked out again.
    const auto changeCurve = [] {
        for (int i = 1; i <= 18; ++i) hopsUtilTable[i] *= 1.5;
        deriveHopsUtilization();
    };

    changeCurve();
    const QString stale = doc().results().ibu;
    doc().setIngredientCost(maltRow, shownCurrency(2));
    EXPECT_EQ(doc().results().ibu, stale); // cost only
    EXPECT_DOUBLE_EQ(doc().recipeTotalCost(), 16 + 1.25 + 2);
    doc().setIngredientColorOrBoil(maltRow, QStringLiteral("6.0"));
    EXPECT_EQ(doc().results().color, QStringLiteral("9.6"));
    EXPECT_EQ(doc().results().ibu, stale); // a colour moves no gravity
    doc().setIngredientQuantity(maltRow, QStringLiteral("9"));
    EXPECT_NE(doc().results().ibu, stale); // the gravity correction reads the malts
    EXPECT_EQ(doc().results().og, QStringLiteral("1.065"));

    changeCurve();
    const QString staleAgain = doc().results().ibu;
    doc().setIngredientQuantity(hopRow, QStringLiteral("2"));
    EXPECT_NE(doc().results().ibu, staleAgain);

    // A longer hop boil raises the recipe's boil time, a shorter one keeps it.
    ASSERT_EQ(doc().recipe().boilTime, 60);
    doc().setIngredientColorOrBoil(hopRow, QStringLiteral("90"));
    EXPECT_EQ(doc().recipe().boilTime, 90);
    EXPECT_EQ(doc().boilTimeCaption(), QStringLiteral("90"));
    doc().setIngredientColorOrBoil(hopRow, QStringLiteral("30"));
    EXPECT_EQ(doc().recipe().boilTime, 90);

    // A weight unit: the row weighs and costs the same.
    const WeightUnitChange kg = doc().setIngredientUnit(maltRow, 2, 9, 2);
    EXPECT_EQ(doc().grid().text(maltRow, colUnit), QStringLiteral("Kg"));
    EXPECT_DOUBLE_EQ(kg.quantity, 4.1);
    EXPECT_EQ(doc().results().og, QStringLiteral("1.065"));
}

TEST_F(RecipeDocumentTest, ToolsChangeOfRowsRecomputesTheKindsItTouched)
{
    doc().addIngredients({malt(8, 1.036, 3), hop(1, 5, 60), {kindOther, "Moss", 1, 5, 0.5, 0, 0, 0}});
    doc().recReset();
    hopsUtilTable[12] = 60; // 55..60 minutes: the bitterness would change if worked out
    deriveHopsUtilization();
    const QString stale = doc().results().ibu;
    QSignalSpy rowsSpy(&doc(), &RecipeDocument::ingredientsChanged);

    // Nothing changed: nothing is worked out, nothing announced or marked.
    doc().changeIngredients([](IngredientGrid&) {});
    EXPECT_FALSE(doc().isChanged());
    EXPECT_EQ(rowsSpy.count(), 0);

    // Other ingredients cost, and that is all they change.
    doc().changeIngredients([](IngredientGrid& g) { g.setText(g.findSectionRow(kindOther), colQuantity, "3"); });
    EXPECT_EQ(doc().results().ibu, stale);
    EXPECT_DOUBLE_EQ(doc().recipeTotalCost(), 8 + 1.25 + 1.5);
    EXPECT_TRUE(doc().isChanged());
    EXPECT_EQ(rowsSpy.count(), 1);

    doc().changeIngredients([](IngredientGrid& g) { g.setText(g.findSectionRow(kindHops), colExtraction, "6.0"); });
    EXPECT_NE(doc().results().ibu, stale);
}

TEST_F(RecipeDocumentTest, ChangedFlagAndItsSignal)
{
    QSignalSpy state(&doc(), &RecipeDocument::changedStateChanged);
    doc().setTitle(QStringLiteral("Porter"));
    EXPECT_TRUE(doc().isChanged());
    doc().setTitle(QStringLiteral("Porter")); // the same title is no change
    doc().setComment(QStringLiteral("Dark"));
    ASSERT_EQ(state.count(), 1);
    EXPECT_TRUE(state.at(0).at(0).toBool());
    doc().recReset();
    doc().recReset();
    ASSERT_EQ(state.count(), 2);
    EXPECT_FALSE(state.at(1).at(0).toBool());

    // Working the results out, or filling a water plan in, is no change of the user's.
    doc().addIngredients({malt(8, 1.036, 3, -1)});
    doc().recReset();
    doc().recompute();
    doc().applyWaterDefaults();
    const QString text = doc().buildSmartInstructions().text;
    EXPECT_FALSE(text.isEmpty());
    EXPECT_GT(doc().recipe().mashWaterVolume, 0);
    EXPECT_FALSE(doc().isChanged());
    // The title holds as many characters as the recipe file keeps of a name.
    doc().setTitle(QString(70, QLatin1Char('x')));
    EXPECT_EQ(doc().title().size(), RecipeDocument::kTitleLength);
}

// Scaling sets the volumes, the rows and the units: one change, one answer.
TEST_F(RecipeDocumentTest, SeveralOperationsInABatchAreWorkedOutOnce)
{
    doc().addIngredients({malt(8, 1.036, 3), hop(20, 12, 60)}); // far too bitter
    QSignalSpy bitter(&doc(), &RecipeDocument::tooBitter);
    QSignalSpy resultsSpy(&doc(), &RecipeDocument::resultsChanged);
    {
        const RecipeDocument::Batch scaling(doc());
        doc().setVolumes(38.0, 38.0);
        doc().changeIngredients([](IngredientGrid& g) {
            for (int r = 1; r < g.lastRow(); ++r)
                if (g.isItemRow(r)) g.setText(r, colQuantity, shownNumber(val(g.text(r, colQuantity)) * 2, u"0.0#"));
        });
        doc().setRecipeUnits(1, 4); // litres
        EXPECT_EQ(resultsSpy.count(), 0);
    }
    EXPECT_EQ(resultsSpy.count(), 1);
    EXPECT_EQ(bitter.count(), 1);
    EXPECT_EQ(doc().volumeUnitsCaption(), QStringLiteral("Liters"));
    EXPECT_EQ(doc().results().og, QStringLiteral("1.057")); // 16 lb in 38 litres
    EXPECT_TRUE(doc().isChanged());

    // Steps one by one: each works the bitterness out again.
    bitter.clear();
    doc().setInitialBoilVolumeText(QStringLiteral("36.0"));
    doc().setFermentVolumeText(QStringLiteral("36.0"));
    EXPECT_EQ(bitter.count(), 2);
}

TEST_F(RecipeDocumentTest, PopulateShowsAStoredRecipeUnchanged)
{
    styleNamesSource = [] { return QList<std::pair<int, QString>>{{2, "Pale Ale"}, {1, "Dry Stout"}}; };
    RecipeData stored;
    stored.recipe.recipeName = fixedField(QStringLiteral("  House Stout "), 60);
    stored.recipe.styleName = fixedField(QStringLiteral("dry stout"), 60);
    stored.recipe.recipeVolumeUnits = 1;
    stored.recipe.initialVolume = 5;
    stored.recipe.finalVolume = 5;
    stored.recipe.originalGravity = 1.099; // stored results give way to the worked-out ones
    stored.recipe.itemCount = 1;
    stored.items[1].itemType = kindMalt;
    stored.items[1].itemName = fixedField(QStringLiteral("Dark Extract"), 50);
    stored.items[1].quantity = 8;
    stored.items[1].characteristic = 1.036;
    stored.items[1].colorOrBoilTime = 20;
    stored.comments = QStringLiteral("Line one\r\nLine two");

    QSignalSpy replaced(&doc(), &RecipeDocument::recipeReplaced);
    QSignalSpy unknown(&doc(), &RecipeDocument::styleNotRecognized);
    doc().initRecipeForm(QString());
    doc().populateRecipeForm(stored);
    EXPECT_EQ(replaced.count(), 2);
    EXPECT_EQ(unknown.count(), 0);
    EXPECT_FALSE(doc().isChanged());
    EXPECT_EQ(doc().title(), QStringLiteral("House Stout"));
    // The style is found by name, whatever its letter case, and takes the list's.
    EXPECT_EQ(doc().styleEntry(), StyleEntry::Listed);
    EXPECT_EQ(doc().listedStyle(), QStringLiteral("Dry Stout"));
    EXPECT_EQ(doc().currentStyle(), 1);
    EXPECT_EQ(doc().results().og, QStringLiteral("1.058"));
    EXPECT_EQ(doc().ingredientRowCount(), 1);
    EXPECT_EQ(doc().comments().comment, stored.comments);

    // A style the list does not hold is told and dropped.
    stored.recipe.styleName = fixedField(QStringLiteral("Munich Dunkel"), 60);
    doc().populateRecipeForm(stored);
    ASSERT_EQ(unknown.count(), 1);
    EXPECT_EQ(unknown.at(0).at(0).toString(), QStringLiteral("Munich Dunkel"));
    EXPECT_EQ(doc().styleEntry(), StyleEntry::NotRecognized);
    EXPECT_EQ(doc().currentStyle(), -1);
    EXPECT_EQ(trimBlanks(doc().recipe().styleName), QString());
    EXPECT_FALSE(doc().isChanged());
}

// A cost worked out from another unit's (a recipe scaled into metric) is kept
// whole in the record and shows at its three digits again when the recipe is
// opened; a typed one shows as typed.
TEST_F(RecipeDocumentTest, AStoredCostShowsAsItDidBeforeTheSave)
{
    const struct {
        double kept;
        const char* shown;
    } cases[] = {
        {1.5 / weightConversion[0][2], "$3.31"}, // $1.50 a pound, per kilogram
        {1.5 / weightConversion[0][2] * weightConversion[0][2], "$1.50"},
        {1.0 / 453.59237, "$0.0022"},            // $1.00 a pound, per gram
        {1.5, "$1.50"},
        {0.0035, "$0.0035"},
        {1.251, "$1.251"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        RecipeData stored;
        stored.recipe.recipeVolumeUnits = 1;
        stored.recipe.initialVolume = 5;
        stored.recipe.finalVolume = 5;
        stored.recipe.itemCount = 1;
        stored.items[1].itemType = kindMalt;
        stored.items[1].itemName = fixedField(QStringLiteral("Pale"), 50);
        stored.items[1].quantity = 1;
        stored.items[1].unitCost = c.kept;
        stored.items[1].characteristic = 1.036;
        doc().populateRecipeForm(stored);
        EXPECT_EQ(doc().grid().text(1, colCost), QString::fromUtf8(c.shown));
        EXPECT_EQ(doc().grid().value(1, colCost), c.kept);
    }
}

TEST_F(RecipeDocumentTest, StyleFilterHidesTheStyleButTheRecipeKeepsIt)
{
    styleNamesSource = [] { return QList<std::pair<int, QString>>{{2, "Pale Ale"}, {1, "Dry Stout"}}; };
    ASSERT_TRUE(doc().chooseListedStyle(QStringLiteral("Dry Stout")));
    EXPECT_EQ(doc().currentStyle(), 1);
    EXPECT_TRUE(doc().isChanged());
    EXPECT_FALSE(doc().chooseListedStyle(QStringLiteral("dry stout"))); // as listed, letter for letter

    styleFilterText = QStringLiteral("pale");
    doc().styleFilterChanged();
    EXPECT_EQ(doc().styleEntry(), StyleEntry::NotSpecified);
    EXPECT_EQ(doc().currentStyle(), 1);
    EXPECT_FALSE(doc().chooseListedStyle(QStringLiteral("Dry Stout")));
    EXPECT_EQ(doc().currentStyle(), 1);

    // The table changed: the style is found again by its name.
    clearStyleFilter();
    styleNamesSource = [] { return QList<std::pair<int, QString>>{{1, "Dry Stout"}, {2, "Pale Ale"}}; };
    doc().styleTableChanged();
    EXPECT_EQ(doc().currentStyle(), 0);
}

TEST_F(RecipeDocumentTest, SaveListsANewRecipeOnceAndStoresWhatTheWindowsShow)
{
    doc().addIngredients({malt(8, 1.036, 3), yeast(0.75)});
    doc().setTitle(QStringLiteral("Porter"));
    doc().setStageDuration(0, 7.0);
    doc().setAgeing(true);
    doc().setStageDuration(3, 3.0);
    doc().setComment(QStringLiteral("Dark\nand roasty"));
    doc().setNewRecipe(true);

    // A first save the store refuses leaves the recipe new, changed and under its own title.
    FakeLibrarian library;
    library.numberName = true;
    library.storeWorks = false;
    RecipeDocument::SaveResult saved = doc().save(library);
    EXPECT_FALSE(saved.saved);
    EXPECT_TRUE(doc().isNewRecipe());
    EXPECT_TRUE(doc().isChanged());
    EXPECT_EQ(doc().title(), QStringLiteral("Porter"));

    library = FakeLibrarian();
    library.numberName = true;
    saved = doc().save(library);
    EXPECT_TRUE(saved.saved);
    EXPECT_TRUE(saved.hasYeast);
    EXPECT_EQ(library.firstSaves, QList<bool>{true});
    EXPECT_EQ(library.selected, QList<bool>{false});
    // The list's numbered name is the title now.
    EXPECT_EQ(doc().title(), QStringLiteral("Porter 1"));
    EXPECT_FALSE(doc().isNewRecipe());
    EXPECT_FALSE(doc().isChanged());
    const RecipeData& s = library.stored.first();
    EXPECT_EQ(trimBlanks(s.recipe.recipeName), QStringLiteral("Porter 1"));
    EXPECT_EQ(s.recipe.itemCount, 2);
    EXPECT_EQ(s.items[2].characteristic, 0.75);
    EXPECT_EQ(s.recipe.originalGravity, 1.058);
    EXPECT_EQ(s.recipe.fermentDuration[0], 7);
    EXPECT_EQ(s.recipe.agingCount, 3);
    EXPECT_EQ(s.comments, QStringLiteral("Dark\r\nand roasty"));

    // A second save stores it as a stored recipe, its name as typed.
    doc().setTitle(QStringLiteral("Porter 2"));
    saved = doc().save(library);
    EXPECT_EQ(library.firstSaves, (QList<bool>{true, false}));
    EXPECT_EQ(trimBlanks(library.stored.last().recipe.recipeName), QStringLiteral("Porter 2"));

    // A store that fails leaves the recipe changed; without yeast it is told.
    doc().removeIngredient(doc().grid().findSectionRow(kindYeast));
    library.storeWorks = false;
    saved = doc().save(library);
    EXPECT_FALSE(saved.saved);
    EXPECT_FALSE(saved.hasYeast);
    EXPECT_TRUE(doc().isChanged());
    EXPECT_FALSE(doc().isNewRecipe());
}

TEST_F(RecipeDocumentTest, SaveAsStoresTheCopyAsANewRecipeListedSelectedUnderItsSlot)
{
    doc().setTitle(QStringLiteral("Copy of Ale"));
    FakeLibrarian library;
    library.storeWorks = false;
    EXPECT_FALSE(doc().saveAs(library, 7).saved);
    // Not stored: the copy is still a new recipe, listed at its next save.
    EXPECT_TRUE(doc().isNewRecipe());

    library.storeWorks = true;
    const RecipeDocument::SaveResult saved = doc().saveAs(library, 7);
    EXPECT_TRUE(saved.saved);
    EXPECT_EQ(library.firstSaves, (QList<bool>{true, true}));
    EXPECT_EQ(library.selected, (QList<bool>{true, true}));
    EXPECT_EQ(library.stored.last().recipe.recipeId, 7);
    EXPECT_EQ(trimBlanks(library.stored.last().recipe.recipeName), QStringLiteral("Copy of Ale"));
    EXPECT_FALSE(doc().isNewRecipe());
}

} // namespace
} // namespace qv::test
