/*
 * Checks the brewing instructions written from a recipe and the water figures behind them, first
 * through direct calls, then through the recipe, comments and fermentation windows. The direct
 * tests fill the fixture's own grid and record, give the two volumes through inputs() or water(),
 * and compare the figures, the text and the advice handed back with it. Both helpers write into
 * the shared record, and a build may fill in missing rates there, so order matters within a test,
 * and the direct table tests call SetUp() again for each case. The window tests work on
 * currentRecipe() and its grid instead.
 */
#include "RecipeFixture.h"
#include "support/WindowControls.h"
#include "recipe/frmComments.h"
#include "recipe/frmFermentation.h"
#include "preferences/Measures.h"
#include "recipe/SmartInstructions.h"
#include "recipe/frmRecipe.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <functional>
#include <vector>

using namespace qv;

namespace {

const QString kMashableGrains = QStringLiteral(
    "The recipe uses enough mashable grains so you should consider converting to at least a Partial Mash Recipe");
const QString kWoodChips =
    QStringLiteral("Wood Chips are typically used in the Secondary fermentation, this recipe doesn't call for one.");

// The arguments of addIngredient that differ between test rows; addRows passes 1 for the two it
// leaves out.
struct Row {
    int kind;
    const char* name;
    double quantity;
    // For weights 0 is pounds, 1 ounces, 2 kilograms and 3 grams. A row's unit need not match the
    // recipe's unit system.
    int unit;
    double colourOrBoil; // boil minutes for hops
    int mash;            // -1 mashed
};

// Keeps a grid and a record apart from currentRecipe(). That separation lets the tests require
// that planning water or writing text leaves the open recipe unmarked.
class SmartInstructionsTest : public test::RecipeTest {
protected:
    // The recipe the instructions are written for.
    IngredientGrid grid;
    RecipeRecord recipe;

    // Also called by hand at the start of a table case, so it has to put back what the cases
    // alter: preferences, grid and record. Otherwise a case would be worked out with the figures
    // of the one before.
    void SetUp() override
    {
        RecipeTest::SetUp();
        // The water preferences of a fresh US store.
        Preferences& p = defaultSettings;
        // The hand-worked figures rest on these: 0.12 gallons held back per pound of mashed grain,
        // 15 percent of the kettle boiled off per hour, and 0.12 gallons left in the kettle.
        p.WaterAbsorption = 0.12;
        p.EvaporationRate = 15;
        p.LeftInKettle = 0.12;
        p.HoldInitialVolume = 1;
        p.HoldFinalVolume = 1;
        p.FullBoil = 0;
        p.MashPerLbs = 0.4;
        p.SpargeRate = 0.4;
        p.SpargeTemp = 170;
        p.KettleCapacity = 5;
        grid.reset();
        recipe = RecipeRecord{};
        recipe.recipeVolumeUnits = 1; // US gallons, as the sentences name them
        // The all-grain cases run with 2; the partial mash case sets 1 and the extract cases 0.
        recipe.mashType = 2;
        recipe.mashRate = 0.4;
        recipe.spargeRate = 0.4;
        recipe.spargeTemp = 170;
        recipe.boilTime = 60;
    }

    // Appends rows to what the grid already holds. ASSERT_TRUE returns from this helper only, so
    // after a refused row the test goes on with an incomplete grid, marked as failed.
    void addRows(const std::vector<Row>& rows)
    {
        for (const Row& r : rows)
            ASSERT_TRUE(grid.addIngredient(r.kind, QString::fromUtf8(r.name), r.quantity, r.unit, 1, 1, r.colourOrBoil, r.mash));
    }

    // Hands over pointers to the fixture's grid and record, so changes made to them after this
    // call still reach the build. It also stores both volumes in the record. The units text is a
    // label for the sentences and converts nothing: "Liters" with a US record stays a US recipe.
    SmartInstructionInputs inputs(const char* boil, const char* ferment, const char* units = "US Gallons")
    {
        SmartInstructionInputs in;
        in.grid = &grid;
        in.recipe = &recipe;
        // The boxes' texts for the sentences, their numbers in the record.
        in.initialBoilVolume = QString::fromUtf8(boil);
        in.fermentVolume = QString::fromUtf8(ferment);
        // val reads the number at the start of a text, 3.5 from "3.5 gal", and gives 0 when there
        // is none.
        recipe.initialVolume = val(in.initialBoilVolume);
        recipe.finalVolume = val(in.fermentVolume);
        in.volumeUnits = QString::fromUtf8(units);
        in.recipeType = QStringLiteral("Ale");
        return in;
    }

    // The advice the last build handed back for the window to show.
    QList<Notice> warnings;
    // Replaces the advice of the build before, so warnings has to be read before the next call.
    QString instructions(const SmartInstructionInputs& in)
    {
        SmartInstructions built = buildSmartInstructions(in);
        warnings = built.warnings;
        return built.text;
    }
    QStringList warningTexts() const
    {
        QStringList texts;
        for (const Notice& n : warnings) texts << n.text;
        return texts;
    }

    struct Water {
        // Starts at -1, which no case expects, so a figure the calculation does not write fails
        // the test.
        double kettle = -1, fermenter = -1;
    };
    // Returns the water to add to the kettle and to the fermenter. The mash and sparge volumes
    // come back another way: computeRecipeWaterVolumes writes them into the record, where the
    // tests read them.
    Water water(const char* boil, const char* ferment)
    {
        Water w;
        recipe.initialVolume = val(QString::fromUtf8(boil));
        recipe.finalVolume = val(QString::fromUtf8(ferment));
        computeRecipeWaterVolumes(recipe, grid, w.kettle, w.fermenter);
        return w;
    }

    // Turns each LF of the file into CR LF. The file must therefore be stored with plain LF, as a
    // CR already there would be doubled. A file that cannot be opened is reported and then gives
    // an empty text.
    static QString golden(const QString& name)
    {
        QFile f(test::testDataPath(QStringLiteral("recipe/instructions/") + name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        // Paragraphs are kept apart by an empty line in the file and by CR LF CR LF in the text.
        return QString::fromUtf8(f.readAll()).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }
};

// ---- water volumes ----------------------------------------------------------------

struct WaterCase {
    const char* what;
    double grain; // mashed Lbs
    int boil;     // longest hop boil, 0 = no hops
    const char* vb;
    const char* vf;
    std::function<void(Preferences&)> prefs;
    double mash, sparge, kettle, fermenter;
};

// The second case by hand: 4 pounds take 4 x 0.4 = 1.6 gallons of mash water and as much sparge
// water. Of these 3.2 the grain keeps 0.48, so 2.72 run off and the kettle lacks 0.78 of 3.5. The
// hour's boil takes 15 percent, 0.525, and 0.12 stay in the kettle; 2.855 arrive and the fermenter
// lacks 2.145 of 5.
TEST_F(SmartInstructionsTest, WaterVolumesAgainstHandWorkedFigures)
{
    // In the full boil case the fermenter's 2.145 gallons go into the kettle before the boil,
    // where 15 percent is lost, so 2.145 / 0.85 = 2.524 are needed. Without hops nothing boils
    // off: 5 - (3.5 - 0.12) = 1.62. A top-up that would come out negative is 0, as in the first
    // case.
    const std::vector<WaterCase> cases = {
        {"runoff above the boil volume", 10, 60, "6.5", "5.0", nullptr, 4.0, 4.0, 0, 0},
        {"kettle and fermenter topped up", 4, 60, "3.5", "5.0", nullptr, 1.6, 1.6, 0.78, 2.145},
        {"full boil moves the top-up to the kettle", 4, 60, "3.5", "5.0", [](Preferences& p) { p.FullBoil = 1; }, 1.6,
         1.6, 2.145 / 0.85, 0},
        {"no mashed grain", 0, 60, "3.5", "5.0", nullptr, 0, 0, 3.5, 2.145},
        {"no hops, no boil-off", 0, 0, "3.5", "5.0", nullptr, 0, 0, 3.5, 1.62},
        {"nothing held", 4, 60, "3.5", "5.0",
         [](Preferences& p) {
             p.HoldInitialVolume = 0;
             p.HoldFinalVolume = 0;
             p.FullBoil = 1;
         },
         1.6, 1.6, 0, 0},
        {"boxes that hold no number", 4, 60, "", "abc", nullptr, 1.6, 1.6, 0, 0},
        {"leading number of a box", 4, 60, "3.5 gal", "5.0x", nullptr, 1.6, 1.6, 0.78, 2.145},
        // The boil would take the whole kettle: the water stays a fermenter top-up.
        {"full boil, everything boils away", 4, 60, "3.5", "5.0",
         [](Preferences& p) {
             // At 100 percent the share left after the boil is 1 - 1 = 0, and the division of the
             // full boil case cannot be made. The fermenter figure is then 5.0 + 0.12 = 5.12.
             p.FullBoil = 1;
             p.EvaporationRate = 100;
         },
         1.6, 1.6, 0.78, 5.0 - (3.5 - 3.5 - 0.12)},
        {"full boil, more than everything boils away", 4, 60, "3.5", "5.0",
         [](Preferences& p) {
             // 3.5 x 1.5 = 5.25 gallons would boil off, so the share left is negative, and the
             // fermenter figure is 5.0 + 1.87 = 6.87.
             p.FullBoil = 1;
             p.EvaporationRate = 150;
         },
         1.6, 1.6, 0.78, 5.0 - (3.5 - 5.25 - 0.12)},
    };
    for (const WaterCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.prefs) c.prefs(defaultSettings);
        if (c.grain > 0) addRows({{kindMalt, "Pale", c.grain, 0, 2, -1}});
        addRows({{kindMalt, "DME", 3, 0, 2, 0}});
        // The 5-minute hop comes last and must not count: boil-off follows the longest boil,
        // neither the last one nor the sum.
        if (c.boil > 0) addRows({{kindHops, "Hop", 1, 1, double(c.boil), 0}, {kindHops, "Late", 1, 1, 5, 0}});
        const Water w = water(c.vb, c.vf);
        EXPECT_NEAR(recipe.mashWaterVolume, c.mash, 1e-9);
        EXPECT_NEAR(recipe.spargeVolume, c.sparge, 1e-9);
        EXPECT_NEAR(w.kettle, c.kettle, 1e-9);
        EXPECT_NEAR(w.fermenter, c.fermenter, 1e-9);
        EXPECT_TRUE(prompt.shown.isEmpty());
        EXPECT_FALSE(currentRecipe().isChanged());
    }
}

TEST_F(SmartInstructionsTest, WaterVolumesOfAMetricRecipeInItsOwnUnits)
{
    // A metric recipe in liters, whatever the preferred malt unit: its rates
    // are liters per kilogram, and the preferences' gallons and pounds are
    // converted (0.12 US gal/lb is 1.0014 L/kg, 0.12 US gal is 0.4542 L).
    defaultSettings.MaltUnits = 3; // Gr
    recipe.recipeUnitType = 1;
    recipe.recipeVolumeUnits = 4;
    recipe.mashRate = 3.0;
    recipe.spargeRate = 2.5;
    // The 30-minute hop takes half of the hourly 15 percent, 12 x 0.075 = 0.9 liters. The 2000
    // grams have to become 2 kilograms before the rates apply.
    addRows({{kindMalt, "Pilsner", 2000, 3, 2, -1}, {kindHops, "Saaz", 30, 3, 30, 0}});
    // 2 Kg: 6 L mash, 5 L sparge, 2.0029 L absorbed, 8.9971 L run off; 12 L
    // in the kettle, 0.9 L boiled off, 12 - 0.9 - 0.4542 left of the 20 wanted.
    const double absorbed = 2 * 0.12 * 3.7854118 / 0.4535924;
    const double left = 0.12 * 3.7854118;
    const Water w = water("12", "20");
    EXPECT_NEAR(recipe.mashWaterVolume, 6.0, 1e-9);
    EXPECT_NEAR(recipe.spargeVolume, 5.0, 1e-9);
    EXPECT_NEAR(w.kettle, 12 - (11 - absorbed), 1e-9);
    EXPECT_NEAR(w.fermenter, 20 - (12 - 0.9 - left), 1e-9);
}

// ---- whole instructions against golden texts ----------------------------------------

struct InstructionCase {
    const char* golden;
    std::vector<Row> rows;
    // Runs after inputs() has filled the inputs, so a case can change those as well as the
    // preferences and the record. The rows are added afterwards.
    std::function<void(Preferences&, RecipeRecord&, SmartInstructionInputs&)> setUp;
    const char* vb;
    const char* vf;
    double mash, sparge, kettle, fermenter; // hand-worked water
    QStringList messages;                   // boxes shown, in order
};

TEST_F(SmartInstructionsTest, RecipesGiveTheirInstructions)
{
    const auto extract = [](Preferences&, RecipeRecord& r, SmartInstructionInputs&) { r.mashType = 0; };
    const std::vector<InstructionCase> cases = {
        {"extract.txt",
         {{kindMalt, "Light DME", 6, 0, 3, 0},
          {kindHops, "Cascade", 1, 1, 60, 0},
          {kindHops, " Saaz ", 1, 1, 0, 0},
          {kindYeast, "Ale Yeast", 1, 0, 0, 0}},
         extract, "3.5", "5.0", 0, 0, 3.5, 2.145, {}},
        {"extract-steeped-crystal.txt",
         {{kindMalt, "Crystal 60L", 0.5, 0, 60, 0},
          {kindMalt, "Amber DME", 3, 0, 10, 0},
          {kindMalt, "Corn Sugar", 1, 0, 0, 0},
          {kindHops, "Northern Brewer", 1, 1, 60, 0},
          {kindHops, "Cascade", 0.5, 1, 15, 0},
          {kindOther, "Gypsum", 1, 5, 0, 0},
          {kindOther, "Irish Moss", 1, 5, 0, 0},
          {kindOther, "Cinnamon Sticks", 2, 4, 0, 0},
          {kindYeast, "Ale Yeast", 1, 0, 0, 0}},
         [](Preferences&, RecipeRecord& r, SmartInstructionInputs&) {
             r.mashType = 0;
             // The water figures do not follow this time but the longest hop boil, 60 minutes: 3 -
             // 0.45 - 0.12 = 2.43 gallons are left, and 2.57 are missing of 5. Ninety minutes
             // would have given 2.795.
             r.boilTime = 90;
         },
         "3.0", "5.0", 0, 0, 3.0, 2.57, {}},
        {"partial-mash.txt",
         {{kindMalt, "2-Row Pale", 1.5, 0, 2, -1},
          {kindMalt, "Crystal 40L", 0.5, 0, 40, -1}, // crystal even when mashed
          {kindMalt, "Light DME", 4, 0, 4, 0},
          {kindHops, "Fuggles", 1, 1, 60, 0},
          {kindHops, "Goldings", 1, 1, 60, 0},
          {kindHops, "Saaz", 0.5, 1, 2, 0},
          {kindOther, "Calcium Chloride", 1, 5, 0, 0},
          {kindOther, "Polyclar", 1, 5, 0, 0},
          {kindOther, "Lactose", 8, 1, 0, 0},
          {kindOther, "Coffee", 1, 4, 0, 0},
          {kindYeast, "Ale Yeast", 1, 0, 0, 0}},
         [](Preferences&, RecipeRecord& r, SmartInstructionInputs&) { r.mashType = 1; },
         // The water counts the mashed crystal malt too: 2 Lbs.
         "3.5", "5.0", 0.8, 0.8, 2.14, 2.145, {}},
        {"all-grain-lager.txt",
         {{kindMalt, "Pale Malt", 9, 0, 2, -1},
          {kindMalt, "Munich", 1, 0, 10, -1},
          {kindMalt, "Crystal 20L", 1, 0, 20, -1},
          {kindHops, "Hallertau", 2, 1, 60, 0},
          {kindOther, "Gypsum", 1, 5, 0, 0},
          {kindOther, "Oak Chips", 2, 1, 0, 0},
          {kindOther, "Gelatin", 1, 5, 0, 0},
          {kindYeast, "Lager Yeast", 1, 0, 0, 0}},
         [](Preferences&, RecipeRecord&, SmartInstructionInputs& in) {
             in.recipeType = QStringLiteral("Lager");
             in.fermentation = {14, true, 6, QStringLiteral("Weeks"), 34.0};
         },
         "6.5", "5.0", 4.4, 4.4, 0, 0, {}},
        {"metric-fruit.txt",
         {{kindMalt, "Pilsner Malt", 1, 2, 2, -1},
          {kindMalt, "Light DME", 2, 2, 3, 0},
          {kindMalt, "Raspberries", 1.5, 2, 0, 0},
          {kindHops, "Saaz", 30, 3, 45, 0},
          {kindHops, "Tettnang", 15, 3, 0, 0},
          {kindOther, "Orange Peel", 10, 3, 0, 0},
          {kindOther, "Coriander Spice", 10, 3, 0, 0},
          {kindOther, "Apple Juice", 1, 9, 0, 0},
          {kindOther, "Frozen Cherries", 1, 2, 0, 0},
          {kindYeast, "Wheat Yeast", 1, 0, 0, 0}},
         [](Preferences& p, RecipeRecord& r, SmartInstructionInputs&) {
             // The kilogram of mashed Pilsner is 2.2 pounds in a recipe marked as extract, hence
             // the advice expected below. The hop boil of 45 minutes takes 15 x 45 / 60 = 11.25
             // percent of 12 liters, which is the 1.35.
             r.recipeUnitType = 1;
             r.recipeVolumeUnits = 4;
             r.mashType = 0;
             r.mashRate = 3.0;
             r.spargeRate = 3.0;
             r.spargeTemp = 77;
             p.MaltUnits = 2;
         },
         // 1 Kg mashed: 3 L each of mash and sparge water; the preferences'
         // 0.12 US gallons per pound and 0.12 US gallons in liters.
         "12", "20", 3, 3, 12 - (6 - 0.12 * 3.7854118 / 0.4535924), 20 - (12 - 1.35 - 0.12 * 3.7854118),
         {kMashableGrains}},
        {"all-grain-full-boil.txt",
         {{kindMalt, "Pale Ale Malt", 8, 0, 3, -1},
          {kindHops, "Challenger", 1.5, 1, 75, 0},
          {kindOther, "Epsom Salt", 1, 5, 0, 0},
          {kindOther, "Gypsum", 1, 5, 0, 0},
          {kindOther, "Oak Cubes", 1, 1, 0, 0}},
         [](Preferences& p, RecipeRecord&, SmartInstructionInputs& in) {
             // 75 minutes take 18.75 percent of 6 gallons, 1.125. Less the 0.12 left behind, 4.755
             // remain, 0.745 short of 5.5. A full boil adds that before the boil, so it is divided
             // by the 0.8125 that survives. The plan has no secondary, so the oak cubes draw the
             // wood advice.
             p.FullBoil = 1;
             in.fermentation = {0, true, 3, QStringLiteral("Months"), std::nullopt};
         },
         "6.0", "5.5", 3.2, 3.2, 0.745 / 0.8125, 0, {kWoodChips}},
        {"steeped-crystal-only.txt",
         {{kindMalt, "Crystal 120L", 1.5, 0, 120, 0},
          {kindMalt, "Caramunich Crystal", 1.0, 0, 60, 0},
          {kindHops, "Cascade", 1, 1, 0, 0},
          {kindOther, "Burton Salts", 1, 5, 0, 0},
          {kindYeast, "Ale Yeast", 1, 0, 0, 0}},
         extract, "2.0", "5.0", 0, 0, 2.0, 3.12, {}},
        {"mash-and-sugar.txt",
         {{kindMalt, "Pale Malt", 8, 0, 2, -1},
          {kindMalt, "Candi Sugar", 1, 0, 0, 0},
          {kindHops, "Styrian Goldings", 1, 1, 90, 0},
          {kindOther, "Gypsum", 1, 5, 0, 0},
          {kindYeast, "Abbey Yeast", 1, 0, 0, 0}},
         [](Preferences& p, RecipeRecord& r, SmartInstructionInputs&) {
             // Here the hop boils for 90 minutes too, so 22.5 percent of 6.5 gallons, 1.4625, is
             // lost. With 0.12 left in the kettle 4.9175 arrive, 0.0825 short of 5.
             r.boilTime = 90;
             r.spargeTemp = 0; // filled from the preferences
             p.SpargeTemp = 168;
         },
         "6.5", "5.0", 3.2, 3.2, 1.06, 0.0825, {}},
        {"extract-steeped-and-mashed.txt",
         {{kindMalt, "Crystal 80L", 0.5, 0, 80, 0},
          {kindMalt, "Chocolate Malt", 0.25, 0, 350, -1},
          {kindMalt, "Dark DME", 5, 0, 20, 0},
          {kindHops, "Nugget", 1, 1, 60, 0},
          {kindYeast, "Ale Yeast", 1, 0, 0, 0}},
         extract, "3.0", "5.0", 0.1, 0.1, 2.83, 2.57, {}},
    };

    for (const InstructionCase& c : cases) {
        SCOPED_TRACE(c.golden);
        SetUp();
        prompt.shown.clear();
        SmartInstructionInputs in = inputs(c.vb, c.vf);
        if (c.setUp) c.setUp(defaultSettings, recipe, in);
        if (recipe.recipeUnitType == 1) in.volumeUnits = QStringLiteral("Liters");
        addRows(c.rows);

        // The volumes are checked before the text is built, because the build may replace missing
        // rates or a missing sparge temperature in the record.
        const Water w = water(c.vb, c.vf);
        EXPECT_NEAR(recipe.mashWaterVolume, c.mash, 1e-9);
        EXPECT_NEAR(recipe.spargeVolume, c.sparge, 1e-9);
        EXPECT_NEAR(w.kettle, c.kettle, 1e-9);
        EXPECT_NEAR(w.fermenter, c.fermenter, 1e-9);

        const QString text = instructions(in);
        EXPECT_EQ(text.toStdString(), golden(QString::fromLatin1(c.golden)).toStdString());
        EXPECT_EQ(warningTexts(), c.messages);
        EXPECT_TRUE(prompt.shown.isEmpty());
        EXPECT_FALSE(currentRecipe().isChanged());
    }
}

// ---- single rules --------------------------------------------------------------------

TEST_F(SmartInstructionsTest, NoFermentableGivesNoText)
{
    addRows({{kindHops, "Cascade", 1, 1, 60, 0}, {kindYeast, "Ale Yeast", 1, 0, 0, 0}});
    EXPECT_EQ(instructions(inputs("3.5", "5.0")), QString());
    // Fruit in the malt section is no fermentable either.
    addRows({{kindMalt, "Frozen Strawberries", 2, 0, 0, 0},
             {kindMalt, "Cherry Juice", 1, 0, 0, 0},
             {kindMalt, "Black Currants", 1, 0, 0, 0}});
    EXPECT_EQ(instructions(inputs("3.5", "5.0")), QString());
    EXPECT_TRUE(warnings.isEmpty());
}

// A pound of crystal takes 4 quarts and a kilogram 8 liters. 0.4 pounds gives 1.6 and the text
// says 2; 0.1 pounds gives 0.4 and the text says 1, as does 0.05 kilograms with the same 0.4. The
// figure goes to the nearest whole number and is at least 1.
TEST_F(SmartInstructionsTest, SteepingWaterRoundsDownToWholeQuartsOrLiters)
{
    struct Case {
        double crystal;
        int16_t unitType;
        const char* water;
    } cases[] = {
        {0.5, 0, "about 2 Quarts "}, {0.1, 0, "about 1 Quart "},  {0.4, 0, "about 2 Quarts "},
        {1, 1, "about 8 Liters "},   {0.05, 1, "about 1 Liter "}, {0.1, 1, "about 1 Liter "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crystal);
        SetUp();
        recipe.mashType = 0;
        recipe.recipeUnitType = c.unitType;
        // Pounds in a US recipe, kilograms in a metric one.
        const int unit = c.unitType == 1 ? 2 : 0;
        addRows({{kindMalt, "Crystal 60L", c.crystal, unit, 60, 0}, {kindMalt, "Light DME", 3, 0, 3, 0}});
        EXPECT_TRUE(instructions(inputs("3.5", "5.0")).contains(QLatin1String(c.water)));
    }
}

// Grain for steeping counts in the recipe's grain unit, whatever unit the row
// is in: a quart of water to a quarter pound, a liter to an eighth kilogram.
TEST_F(SmartInstructionsTest, SteepingWaterOfGrainInAnyWeightUnit)
{
    struct Case {
        int16_t unitType;
        double crystal;
        int unit;
        const char* water;
    } cases[] = {
        {0, 8, 1, "about 2 Quarts "},    // 8 Oz is half a pound
        {0, 0.5, 2, "about 4 Quarts "},  // half a kilogram is 1.1 pounds: 4.4
        {1, 250, 3, "about 2 Liters "},  // 250 Gr: 0.25 x 8 = 2
        {1, 1, 0, "about 4 Liters "},    // a pound is 0.4536 kg: 3.6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.water);
        SetUp();
        recipe.mashType = 0;
        recipe.recipeUnitType = c.unitType;
        // The weight has to be converted from the row's unit before it is multiplied. Taken as
        // they stand, 250 grams would ask for 250 x 8 = 2000 liters.
        addRows({{kindMalt, "Crystal 60L", c.crystal, c.unit, 60, 0}, {kindMalt, "Light DME", 3, 0, 3, 0}});
        EXPECT_TRUE(instructions(inputs("3.5", "5.0")).contains(QLatin1String(c.water)));
    }
}

// A metric recipe: its missing rates and sparge temperature are the
// preferences in liters per kilogram and degrees Celsius, the small-mash
// test weighs in pounds, and the kettle (5 US gallons) is told in liters.
TEST_F(SmartInstructionsTest, AMetricRecipeInItsOwnUnits)
{
    defaultSettings.MaltUnits = 2; // Kg
    recipe.recipeUnitType = 1;
    recipe.recipeVolumeUnits = 4;
    recipe.mashRate = 0;
    recipe.spargeRate = 0;
    recipe.spargeTemp = 0;
    // 1.5 kg is 3.3 lb: a mash to sparge, not a small one to strain.
    addRows({{kindMalt, "Pilsner Malt", 1.5, 2, 2, -1},
             {kindMalt, "Crystal 40L", 250, 3, 40, 0},
             {kindHops, "Hallertau", 30, 3, 60, 0}});
    QString text = instructions(inputs("22", "19", "Liters"));
    // 0.4 x 3.7854 / 0.4536 = 3.338, kept with two decimals.
    EXPECT_DOUBLE_EQ(recipe.mashRate, 3.34);   // 0.4 US gal/lb
    EXPECT_DOUBLE_EQ(recipe.spargeRate, 3.34);
    // (170 - 32) x 5 / 9 = 76.7, kept as a whole degree.
    EXPECT_DOUBLE_EQ(recipe.spargeTemp, 77);   // 170 F
    EXPECT_TRUE(text.contains(QLatin1String("Sparge the grains with 77 degree water.  "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("strain the mash liquid")));
    // 22 liters exceed the kettle: 5 x 3.7854 = 18.93, told as 18.9.
    EXPECT_TRUE(text.contains(QLatin1String("since you end up with more than 18.9 Liters of liquid.  Add the Hallertau")))
        << text.toStdString();
    // A 14 liter boil fits the 5 gallon kettle.
    text = instructions(inputs("14", "11", "Liters"));
    // 14 is more than the bare 5 of the preference, so this holds only if the capacity is
    // converted before comparing.
    EXPECT_FALSE(text.contains(QLatin1String("more than one pot"))) << text.toStdString();
    // Figures the recipe holds in its own units stay as they are.
    recipe.mashRate = 2.6;
    recipe.spargeRate = 4.0;
    recipe.spargeTemp = 76;
    text = instructions(inputs("22", "19", "Liters"));
    EXPECT_DOUBLE_EQ(recipe.mashRate, 2.6);
    EXPECT_DOUBLE_EQ(recipe.spargeRate, 4.0);
    EXPECT_TRUE(text.contains(QLatin1String("Sparge the grains with 76 degree water.  ")));
    // Only the 1.5 kilograms of mashed malt count, not the 250 grams of steeped crystal.
    EXPECT_DOUBLE_EQ(recipe.mashWaterVolume, 2.6 * 1.5);
}

TEST_F(SmartInstructionsTest, IngredientClassesByKeyword)
{
    recipe.mashType = 0;
    addRows({{kindMalt, "CaraPils", 1, 0, 2, 0}, // not crystal: the keyword is "cara-pil"
             {kindMalt, "Cara-Pils", 0.5, 0, 2, 0},
             {kindHops, "Cascade", 1, 1, 60, 0},
             {kindOther, "Orange Peel Spice", 1, 5, 0, 0},
             {kindOther, "Frozen Cinnamon Apples", 1, 4, 0, 0},
             {kindOther, "Frozen Cherries", 1, 4, 0, 0},
             {kindOther, "  Salted Oak  ", 1, 4, 0, 0},
             {kindOther, "Lactose", 1, 0, 0, 0}});
    const QString text = instructions(inputs("3.5", "5.0"));
    // Half a pound of Cara-Pils alone gives the 2 quarts. With the pound of CaraPils counted in,
    // it would be 6.
    EXPECT_TRUE(text.startsWith(QLatin1String("Lightly crack the Cara-Pils and mix it with about 2 Quarts")));
    // One name can fall into several classes: this one is matched as a salt here and as wood
    // further down. The blanks around it in the row are gone from the text.
    EXPECT_TRUE(text.contains(QLatin1String("Dissolve the Salted Oak in the kettle.  ")));
    EXPECT_TRUE(text.contains(QLatin1String("Stir and dissolve the CaraPils into the brew water")));
    // The Orange Peel Spice stands in two sentences, at 15 and at 10 minutes. The Frozen Cinnamon
    // Apples go with the spices and are not named ahead of the cherries as fruit.
    EXPECT_TRUE(text.contains(QLatin1String("Add the Orange Peel Spice and the Frozen Cinnamon Apples during the last 15 minutes")));
    EXPECT_TRUE(text.contains(QLatin1String("Add the Orange Peel Spice during the last 10 minutes")));
    EXPECT_TRUE(text.contains(QLatin1String("Now, add the Frozen Cherries into the primary fermenter")));
    EXPECT_TRUE(text.contains(QLatin1String("add the Salted Oak when you rack")));
    EXPECT_TRUE(text.endsWith(QLatin1String("\r\n\r\n*** No specific instructions given for: Lactose.")));
}

TEST_F(SmartInstructionsTest, ExtractRecipeWithMashableGrainsIsAdvised)
{
    recipe.mashType = 0;
    // Half a pound of mashed grain draws no advice and the 0.6 pounds set below does, so 0.5
    // itself is still allowed in an extract recipe.
    addRows({{kindMalt, "Light DME", 3, 0, 3, 0}, {kindMalt, "Munich", 0.5, 0, 10, -1}});
    instructions(inputs("3.5", "5.0"));
    EXPECT_TRUE(warnings.isEmpty());

    recipe.mashRate = 5;
    grid.setText(2, colQuantity, QStringLiteral("0.6"));
    instructions(inputs("3.5", "5.0"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0].text, kMashableGrains);
    EXPECT_EQ(warnings[0].title, QStringLiteral("Smart Instructions"));
    EXPECT_EQ(warnings[0].icon, MsgIcon::Information);
    EXPECT_EQ(warnings[0].buttons, MsgButtons::OK);
    EXPECT_EQ(recipe.mashRate, 5); // an extract recipe that is advised is not repaired
}

TEST_F(SmartInstructionsTest, MissingWaterFieldsAreFilledAfterTheWaterIsPlanned)
{
    // 0 is a missing rate, but 3.5 and 9 are replaced too, so the build also turns down figures
    // that are out of line for a US recipe. In the metric test above a sparge rate of 4.0 stays.
    recipe.mashRate = 0;
    recipe.spargeRate = 3.5;
    recipe.spargeTemp = 9;
    addRows({{kindMalt, "Pale Malt", 10, 0, 2, -1}});
    const QString text = instructions(inputs("6.5", "5.0"));
    EXPECT_EQ(recipe.mashRate, 0.4);
    EXPECT_EQ(recipe.spargeRate, 0.4);
    EXPECT_EQ(recipe.spargeTemp, 170);
    // The water of this call was planned with the rates as they were.
    EXPECT_EQ(recipe.mashWaterVolume, 0);
    // 10 pounds x 3.5 = 35 gallons with the old rate; a second build would plan 10 x 0.4 = 4.
    EXPECT_NEAR(recipe.spargeVolume, 35, 1e-9);
    EXPECT_TRUE(text.contains(QLatin1String("Sparge the grains with 170 degree water.  ")));
    EXPECT_FALSE(currentRecipe().isChanged());
}

TEST_F(SmartInstructionsTest, SmallMashWithCrystalAndNoSaltsWritesNoSaltSentence)
{
    // One pound of mashed grain is strained into the kettle instead of sparged, and the crystal
    // goes in with the mash grains instead of getting a steep of its own.
    addRows({{kindMalt, "Pale Malt", 1, 0, 2, -1}, {kindMalt, "Crystal 40L", 0.5, 0, 40, 0}});
    const QString text = instructions(inputs("3.5", "5.0"));
    EXPECT_TRUE(text.startsWith(QLatin1String("Lightly crack the Pale Malt, mash according to the mash schedule.  "
                                              "After the mash, strain the mash liquid into your kettle.  "
                                              "Mix the Crystal 40L with the mash grains.  ")));
    EXPECT_FALSE(text.contains(QLatin1String("Dissolve")));
}

TEST_F(SmartInstructionsTest, BoilAndCoolingSentences)
{
    struct Case {
        const char* what;
        double boilTime;
        std::vector<Row> hops;
        const char* boil; // "" = no boil section
        const char* cooling;
    };
    // The wait before the first hop is the boil time less the longest hop boil: 90 - 60 = 30, and
    // 60.5 - 60 = 0.5, told without rounding. With no wait that sentence is left out. The 4-minute
    // hop of the last case goes in after the heat is off and gets a steeping sentence, after which
    // the cooling begins with "Cool" and no longer with "After the boil".
    const std::vector<Case> cases = {
        {"boil before the hops", 90, {{kindHops, "Northern Brewer", 1, 1, 60, 0}, {kindHops, "Cascade", 1, 1, 15, 0}},
         "Boil the wort for 30 minutes before adding any hops.  Next, add the Northern Brewer hops and boil this "
         "mixture for 60 minutes.  Be sure to add the remaining hops in the list at the times indicated before the end "
         "of the boil.  The total boil time should be 90 minutes.  ",
         "\r\n\r\nAfter the boil, cool the mixture"},
        {"one hop for the whole boil", 60, {{kindHops, "Cascade", 1, 1, 60, 0}},
         "Add the Cascade hops to the wort and boil for 60 minutes.  ", "\r\n\r\nAfter the boil, cool the mixture"},
        {"a fractional boil time", 60.5, {{kindHops, "Cascade", 1, 1, 60, 0}},
         "Boil the wort for 0.5 minutes before adding any hops.  Add the Cascade hops to the wort and boil for 60 "
         "minutes.  The total boil time should be 60.5 minutes.  ",
         "\r\n\r\nAfter the boil, cool the mixture"},
        {"only hops at the end", 60, {{kindHops, "Saaz", 1, 1, 0, 0}, {kindHops, "Hallertau", 1, 1, 0, 0}}, "",
         "\r\n\r\nAfter the boil, cool the mixture"},
        {"no hops", 60, {}, "", "of brewing water.  \r\n\r\nAfter the boil, cool the mixture"},
        {"two full-boil hops and a late one", 60,
         {{kindHops, "Cascade", 1, 1, 60, 0}, {kindHops, "Fuggles", 1, 1, 60, 0}, {kindHops, "Saaz", 1, 1, 4, 0}},
         "Boil the wort for 60 minutes with the Cascade and the Fuggles hops and add the remaining hops in the list at "
         "the times indicated before the end of the boil.  ",
         "Add the 1.0 Oz Saaz after you turn off the heat.  Let it steep for about 5 minutes before straining the wort "
         "into the fermenter.  \r\n\r\nCool the mixture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        recipe.mashType = 0;
        recipe.boilTime = c.boilTime;
        // Irish Moss is in each case as a marker: its sentence belongs to the boil section and
        // must go when that section does.
        addRows({{kindMalt, "Light DME", 6, 0, 3, 0}, {kindOther, "Irish Moss", 1, 5, 0, 0}});
        addRows(c.hops);
        const QString text = instructions(inputs("3.5", "5.0"));
        const QString start = QStringLiteral("Dissolve the Light DME in 3.5 US Gallons of brewing water.  \r\n\r\n");
        ASSERT_TRUE(text.startsWith(start));
        // A text starts with the empty string whatever it holds, so a case without a boil section
        // is checked by the missing Irish Moss.
        if (*c.boil) {
            EXPECT_TRUE(text.mid(start.size()).startsWith(QLatin1String(c.boil)));
            EXPECT_TRUE(text.contains(QLatin1String("Add the Irish Moss during the last 10-15 minutes of the boil.  ")));
        } else {
            EXPECT_FALSE(text.contains(QLatin1String("Irish Moss"))) << text.toStdString();
        }
        EXPECT_TRUE(text.contains(QLatin1String(c.cooling))) << text.toStdString();
    }
}

TEST_F(SmartInstructionsTest, KettleCapacityComparesPlainNumbers)
{
    recipe.mashType = 0;
    addRows({{kindMalt, "Light DME", 6, 0, 3, 0}, {kindHops, "Cascade", 1, 1, 60, 0}});
    // The record stays a US one, so 6.5 is set against 5 and told in gallons although the label
    // says Liters.
    EXPECT_TRUE(instructions(inputs("6.5", "5.0", "Liters"))
                    .contains(QLatin1String("since you end up with more than 5 gallons of liquid.  Add the Cascade")));
    // Equal to the boil volume: only a boil above the capacity needs a second pot.
    defaultSettings.KettleCapacity = 6.5;
    EXPECT_FALSE(instructions(inputs("6.5", "5.0")).contains(QLatin1String("more than one pot")));
}

TEST_F(SmartInstructionsTest, FermenterTopUpSentence)
{
    // Extract recipes: whenever the fermenter holds at least the boil volume.
    recipe.mashType = 0;
    defaultSettings.HoldFinalVolume = 0;
    addRows({{kindMalt, "Light DME", 6, 0, 3, 0}});
    const QString sentence = QStringLiteral("Add enough cold water to make 5.0 US Gallons in the fermenter.  ");
    EXPECT_TRUE(instructions(inputs("3.0", "5.0")).contains(sentence));
    EXPECT_FALSE(instructions(inputs("6.0", "5.0")).contains(QLatin1String("Add enough cold water")));
    // Mashed recipes only for a top-up above 0.11.
    SetUp();
    addRows({{kindMalt, "Pale Malt", 10, 0, 2, -1}});
    // 10 pounds run off 4 + 4 - 1.2 = 6.8 gallons, more than the 3.0 of the box, and without hops
    // nothing boils off. Less the 0.12 left in the kettle, 6.68 reach the fermenter: enough for
    // 5.0, but 5.32 short of 12.0.
    EXPECT_FALSE(instructions(inputs("3.0", "5.0")).contains(QLatin1String("Add enough cold water")));
    EXPECT_TRUE(instructions(inputs("3.0", "12.0")).contains(QLatin1String("to make 12.0 US Gallons")));
}

TEST_F(SmartInstructionsTest, AgeingAndWoodFollowTheFermentationPlan)
{
    addRows({{kindMalt, "Pale Malt", 10, 0, 2, -1}, {kindOther, "Oak Chips", 1, 1, 0, 0}});
    SmartInstructionInputs in = inputs("6.5", "5.0");
    in.recipeType = QStringLiteral("lager"); // only "Lager" exactly lagers
    // No secondary fermentation, so the wood has none to go into and draws the advice, and the
    // ageing sentence names the primary alone. With a temperature of 0.0 the text ends without
    // degrees.
    in.fermentation = {0, true, 2, QStringLiteral("Weeks"), 0.0};
    const QString text = instructions(in);
    ASSERT_EQ(warningTexts(), QStringList{kWoodChips});
    EXPECT_EQ(warnings[0].icon, MsgIcon::Information);
    EXPECT_EQ(warnings[0].title, QString()); // the program title
    EXPECT_TRUE(text.endsWith(QLatin1String("\r\n\r\nDon't forget to add the Oak Chips when you rack your brew to the "
                                            "secondary fermenter.\r\n\r\nAfter the primary fermentation, age the beer "
                                            "for at least 2 Weeks")))
        << text.toStdString();

    // Ageing as a loaded recipe gives it to the fermentation window.
    recipe.fermentDuration = {7, 14, 0};
    // The second duration set above becomes the secondary's 14, and a count above 0 is what turns
    // ageing on.
    recipe.agingCount = 3;
    recipe.agingUnits = 2;
    // Stands for no temperature: the plan then holds none, whereas the 50 set below is passed on
    // as it is.
    recipe.agingTemp = -9999.0;
    FermentationPlan plan = fermentationPlanOfRecipe(recipe);
    EXPECT_EQ(plan.secondaryDuration, 14);
    EXPECT_TRUE(plan.age);
    EXPECT_EQ(plan.ageDuration, 3);
    EXPECT_EQ(plan.ageUnits, QStringLiteral("Months"));
    EXPECT_EQ(plan.ageTemp, std::nullopt);
    recipe.agingTemp = 50;
    EXPECT_EQ(fermentationPlanOfRecipe(recipe).ageTemp, 50.0);
    recipe.agingCount = 0;
    recipe.fermentDuration = {7, 0, 0};
    plan = fermentationPlanOfRecipe(recipe);
    EXPECT_FALSE(plan.age);
    EXPECT_EQ(plan.secondaryDuration, 0);
}

TEST_F(SmartInstructionsTest, CellThatIsNoNumberIsReportedAndSkipped)
{
    settings.save(QStringLiteral("Settings"), QStringLiteral("Support Email"), QStringLiteral("help@example.org"));
    recipe.mashType = 0;
    addRows({{kindMalt, "Crystal 60L", 0.5, 0, 60, 0},
             {kindMalt, "Light DME", 3, 0, 3, 0},
             {kindHops, "Cascade", 1, 1, 60, 0},
             {kindHops, "Saaz", 1, 1, 0, 0}});
    // addIngredient takes numbers, so the unreadable cells have to be made afterwards. An empty
    // cell is enough to count as no number.
    grid.setText(1, colQuantity, QString());
    // The fourth ingredient added stands at grid row 5, so row numbers cannot be counted off from
    // the list above. In a hop row this column holds the boil minutes.
    grid.setText(5, colColor, QString()); // Saaz
    // Without a readable quantity the steeping water falls to its least amount, 1 quart.
    const QString text = instructions(inputs("3.5", "5.0"));

    const QString report = QStringLiteral(
        "INTERNAL ERROR: Type mismatch\nPlease save this recipe as-is and send an exported copy of it to "
        "help@example.org for analysis\n\nYou can then continue working on your recipe");
    // The quantity once, the boil time in both passes over the hops.
    ASSERT_EQ(warnings.size(), 3);
    for (const Notice& m : warnings) {
        EXPECT_EQ(m.text, report);
        EXPECT_EQ(m.title, QStringLiteral("Quintavelo Internal Error"));
        EXPECT_EQ(m.buttons, MsgButtons::OK);
    }
    // The crystal malt is still steeped (with no quantity); the hop without a
    // boil time is left out of the schedule.
    EXPECT_TRUE(text.startsWith(QLatin1String("Lightly crack the Crystal 60L and mix it with about 1 Quart ")));
    EXPECT_TRUE(text.contains(QLatin1String("Add the Cascade hops to the wort and boil for 60 minutes.  \r\n\r\n"
                                            "After the boil, cool")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Saaz"))) << text.toStdString();
}

// ---- the recipe window ----------------------------------------------------------------

TEST_F(SmartInstructionsTest, CommentsWindowPutsTheInstructionsOfWhatTheRecipeWindowShows)
{
    frmRecipe* w = frmRecipe::instance();
    currentRecipe().changeRecord([&](RecipeRecord& r) { r.mashType = 0; });
    currentRecipe().grid().addIngredient(kindMalt, QStringLiteral("Light DME"), 6, 0, 1, 1.044, 3, 0);
    w->txtInitalBoilVolume->setText(QStringLiteral("3.5"));
    w->txtFermentVolume->setText(QStringLiteral("5.0"));
    currentRecipe().setVolumeUnits(1); // US Gallons
    const QString first = QStringLiteral("Dissolve the Light DME in 3.5 US Gallons of brewing water.  \n\n");

    // The command lives in the comments window only.
    for (QAction* a : w->menuBar()->actions())
        for (QAction* item : a->menu()->actions()) EXPECT_NE(item->text(), QStringLiteral("S&mart Instructions"));
    frmComments* c = frmComments::instance();
    ASSERT_TRUE(test::ctl(c).mnuFileSmart->isEnabled());
    EXPECT_EQ(test::ctl(c).mnuFileSmart->text(), QStringLiteral("S&mart Instructions"));

    // An empty box receives them without a question.
    test::ctl(c).txtComment->clear();
    test::ctl(c).mnuFileSmart->trigger();
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_TRUE(test::ctl(c).txtComment->toPlainText().startsWith(first)) << test::ctl(c).txtComment->toPlainText().toStdString();
    const QString instructions = test::ctl(c).txtComment->toPlainText();

    const struct {
        MsgAnswer answer;
        QString after;
    } cases[] = {
        {MsgAnswer::Yes, instructions},
        {MsgAnswer::No, QStringLiteral("Brewed with Sam\n...............\n") + instructions},
        {MsgAnswer::Cancel, QStringLiteral("  Brewed with Sam  ")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.answer));
        // Set anew for each answer, with blanks at both ends: appending drops them, and Cancel has
        // to keep them.
        test::ctl(c).txtComment->setPlainText(QStringLiteral("  Brewed with Sam  "));
        prompt.shown.clear();
        prompt.answers = {k.answer};
        c->mnuFileSmart_Click();
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.last().title, QStringLiteral("Smart Instructions"));
        EXPECT_EQ(test::ctl(c).txtComment->toPlainText(), k.after);
    }
}

// The advice met while writing is shown, in its order, before the text lands in the box.
TEST_F(SmartInstructionsTest, CommentsWindowShowsTheAdviceBeforeTheInstructions)
{
    frmRecipe* w = frmRecipe::instance();
    currentRecipe().changeRecord([&](RecipeRecord& r) {
        r.mashType = 0;
        // No secondary for the oak chips, and below a pound of mashed Munich in an extract recipe:
        // one piece of advice each.
        r.fermentDuration = {7, 0, 0};
    });
    currentRecipe().grid().addIngredient(kindMalt, QStringLiteral("Light DME"), 6, 0, 1, 1.044, 3, 0);
    currentRecipe().grid().addIngredient(kindMalt, QStringLiteral("Munich"), 1, 0, 1, 1.035, 10, -1);
    currentRecipe().grid().addIngredient(kindOther, QStringLiteral("Oak Chips"), 1, 1, 1, 0, 0, 0);
    w->txtInitalBoilVolume->setText(QStringLiteral("3.5"));
    w->txtFermentVolume->setText(QStringLiteral("5.0"));

    frmComments* c = frmComments::instance();
    test::ctl(c).txtComment->clear();
    QStringList boxWhenShown;
    // Notes what the box holds at the moment of each message. Two empty entries then show that
    // both came before the text.
    prompt.onMessage = [&](const test::ShownMessage&) { boxWhenShown << test::ctl(c).txtComment->toPlainText(); };
    test::ctl(c).mnuFileSmart->trigger();
    prompt.onMessage = nullptr;
    EXPECT_EQ(prompt.texts(), (QStringList{kMashableGrains, kWoodChips}));
    EXPECT_EQ(boxWhenShown, (QStringList{QString(), QString()}));
    EXPECT_TRUE(test::ctl(c).txtComment->toPlainText().contains(QLatin1String("Oak Chips")));
}

TEST_F(SmartInstructionsTest, InstructionsReadTheFermentationWindowAsItStands)
{
    frmRecipe* w = frmRecipe::instance();
    currentRecipe().changeRecord([&](RecipeRecord& r) {
        r.mashType = 0;
        // The record has no secondary and no ageing, so what the text says about either can come
        // only from the window.
        r.fermentDuration = {7, 0, 0};
        r.agingCount = 0;
    });
    currentRecipe().grid().addIngredient(kindMalt, QStringLiteral("Light DME"), 6, 0, 1, 1.044, 3, 0);
    w->txtInitalBoilVolume->setText(QStringLiteral("3.5"));
    w->txtFermentVolume->setText(QStringLiteral("5.0"));
    currentRecipe().setVolumeUnits(1); // US Gallons
    w->cboRecipeType->setCurrentIndex(1); // Lager

    // Typed into the fermentation window and not saved yet.
    frmFermentation* f = frmFermentation::instance();
    // Row 1 is the secondary fermentation and row 3 the ageing.
    test::ctl(f).txtValue[1]->setText(QStringLiteral("14"));
    test::ctl(f).chkAge->setChecked(true);
    test::ctl(f).txtValue[3]->setText(QStringLiteral("6"));
    test::ctl(f).cboValueUnits[3]->setCurrentIndex(1);
    test::ctl(f).txtTemp[3]->setText(QStringLiteral("34"));
    const QString text = currentRecipe().buildSmartInstructions().text;
    EXPECT_TRUE(text.contains(QLatin1String(
        "After the primary and secondary fermentation, lager the beer for at least 6 Weeks at 34 degrees.")))
        << text.toStdString();

    // Unticking takes the ageing out of the next build at once, with nothing saved in between.
    test::ctl(f).chkAge->setChecked(false);
    EXPECT_FALSE(currentRecipe().buildSmartInstructions().text.contains(QLatin1String("lager the beer")));
}

TEST_F(SmartInstructionsTest, WithoutFermentablesTheCommentIsKept)
{
    currentRecipe().grid().addIngredient(kindHops, QStringLiteral("Cascade"), 1, 1, 1, 5.5, 60, 0);
    frmComments* c = frmComments::instance();
    test::ctl(c).txtComment->setPlainText(QStringLiteral("My notes"));
    // A scripted Yes would replace the comment if the question came, so the handler has to stop
    // before asking.
    prompt.answers = {MsgAnswer::Yes};
    c->mnuFileSmart_Click();
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(test::ctl(c).txtComment->toPlainText(), QStringLiteral("My notes"));
}

} // namespace
