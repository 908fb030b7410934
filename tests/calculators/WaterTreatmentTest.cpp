/*
 * Checks the calculator that turns doses of brewing salts into ion concentrations in ppm and
 * compares them with a target water. Batch volume and preferences go in through load, the recipe's
 * salts through loadRecipeSalts; each change of a dose then refreshes the salt's row in chemical,
 * and from there the totals and verdicts. In totals, row 0 is the local water, row 1 the result,
 * row 2 the target and row 3 the verdict. Finally accept writes the doses back to the ingredient
 * grid and the chosen profile to the settings, so a test fills both before it opens the
 * calculator.
 */
#include "calculators/WaterTreatment.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "recipe/RecipeFixture.h"

using namespace qv;

namespace {

// The order is fixed: these numbers index grams, tsp, chemical and saltRecipeRow, and are what
// WaterChemical returns for a name.
enum Salt { Chalk = 1, CalciumChloride, Gypsum, Epsom, PotassiumChloride, TableSalt };
// Numbers the columns of totals from 1. In chemical the same ion sits one column further on, hence
// the + 1 wherever a test reads a salt's cell.
enum Ion { Ca = 1, Cl, CO3, Mg, Na, SO4 };

class WaterTreatmentTest : public test::RecipeTest {
protected:
    WaterTreatment w;
    IngredientGrid grid;

    // By default a batch of 5 US gallons. Rows meant to be found have to be in the grid before
    // this call, since the salts are read from it here.
    void open(double volume = 5.0, int16_t unit = 1)
    {
        w.load(volume, unit);
        w.loadRecipeSalts(grid);
    }
    void addOther(const QString& name, double qty, int unit)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which then runs on
        // without the row.
        ASSERT_TRUE(grid.addIngredient(kindOther, name, qty, unit, 0, 0, 0, 0));
    }
    // The salt's six cells in the order of Ion: Ca, Cl, CO3, Mg, Na, SO4. A blank " " is a
    // computed cell with nothing to show, "" one not yet computed.
    QStringList saltRow(int salt) const
    {
        QStringList out;
        for (int i = 1; i <= kIons; ++i) out << w.chemical[salt][i + 1];
        return out;
    }
};

TEST_F(WaterTreatmentTest, SaltContributionsAreRoundedForDisplay)
{
    open();
    // 1 g gives 62 / 5 = 12.4 ppm calcium and 148 / 5 = 29.6 ppm sulphate. A teaspoon of gypsum is
    // 4.8 g, so 1 / 4.8 = 0.21 shows as 0.2.
    w.setGramsText(Gypsum, "1.0");
    EXPECT_EQ(saltRow(Gypsum), QStringList({"12", " ", " ", " ", " ", "30"}));
    EXPECT_EQ(w.tsp[Gypsum], "0.2");

    // Each salt has its own weight per teaspoon: 1.8 g for chalk against 4.8 g for gypsum.
    w.setTspText(Chalk, "1");
    EXPECT_EQ(w.grams[Chalk], "1.8");
    EXPECT_EQ(saltRow(Chalk), QStringList({"38", " ", "57", " ", " ", " "}));
    // Totals are built from the cells as shown: 12 + 38.
    EXPECT_EQ(w.totals[1][Ca], "50");

    w.setGramsText(Gypsum, "5.0");
    EXPECT_EQ(w.tsp[Gypsum], "1.0");
    EXPECT_TRUE(w.valuesChanged);
}

// While a salt's text reads as no number, the figures are those from before
// it: none of its leading number counts.
TEST_F(WaterTreatmentTest, FiguresStayWhileASaltsTextReadsAsNoNumber)
{
    open();
    w.setTspText(Chalk, "1");
    const QStringList row = saltRow(Chalk);
    const QString total = w.totals[1][Ca];
    for (const char* typed : {"1..2", "2 tsp", "3,,5"}) {
        w.setTspText(Chalk, typed);
        EXPECT_EQ(w.grams[Chalk], "1.8") << typed;
        EXPECT_EQ(saltRow(Chalk), row) << typed;
        EXPECT_EQ(w.totals[1][Ca], total) << typed;
        // Puts a valid dose back, so that the grams box is tried from the same state as the
        // teaspoon box was.
        w.setTspText(Chalk, "1");
        w.setGramsText(Chalk, typed);
        EXPECT_EQ(w.tsp[Chalk], "1") << typed;
        EXPECT_EQ(saltRow(Chalk), row) << typed;
        w.setGramsText(Chalk, "1.8");
    }
    // A readable text is taken up again at once: 2 x 1.8 g.
    w.setTspText(Chalk, "2");
    EXPECT_EQ(w.grams[Chalk], "3.6");
}

// A metric recipe's 20 liters are 5.2834 US gallons: 1 g of gypsum gives
// 62 / 5.2834 = 11.7 ppm calcium and 148 / 5.2834 = 28.0 ppm sulphate.
TEST_F(WaterTreatmentTest, MetricBatchVolumeInUsGallons)
{
    addOther("Gypsum", 1.0, 3); // Gr
    open(20, 4);
    EXPECT_NEAR(w.batchGallons, 20 * 0.264172037284185, 1e-12);
    EXPECT_EQ(w.grams[Gypsum], "1.0");
    EXPECT_EQ(saltRow(Gypsum), QStringList({"12", " ", " ", " ", " ", "28"}));
    // The same batch in hectoliters.
    w = WaterTreatment{};
    // 0.2 hectoliters are the same 20 liters. The grid still holds the gram of gypsum, while the
    // new calculator brings no figures over from the first run.
    open(0.2, 3);
    EXPECT_EQ(saltRow(Gypsum), QStringList({"12", " ", " ", " ", " ", "28"}));
}

TEST_F(WaterTreatmentTest, ContributionsBelowHalfAPpmAddNothing)
{
    open(100);
    // 0.4 ppm of chloride from each of two salts.
    w.ComputeIons(PotassiumChloride, 0.4 * 100 / 126);
    w.ComputeIons(TableSalt, 0.25);
    EXPECT_EQ(w.chemical[PotassiumChloride][Cl + 1], " ");
    EXPECT_EQ(w.chemical[TableSalt][Cl + 1], " ");
    // The unrounded sum would be 0.8 and show as 1. Since the total adds the cells as shown, two
    // blanks leave it blank.
    EXPECT_EQ(w.totals[1][Cl], " ");
}

TEST_F(WaterTreatmentTest, LocalWaterCountsAsSoonAsAnythingIsComputed)
{
    // Has to be set before open, because load copies the local water into row 0.
    defaultSettings.ionCa = 50;
    open();
    EXPECT_EQ(w.totals[0][Ca], "50");
    EXPECT_EQ(w.totals[1][Ca], "");
    // A dose of 0 g is enough to trigger the totals; the 50 ppm then come from the local water
    // alone.
    w.ComputeIons(Chalk, 0);
    EXPECT_EQ(w.totals[1][Ca], "50");
}

TEST_F(WaterTreatmentTest, VerdictsUseTheThresholdBand)
{
    // For a target of 100 both ends, 75 and 125, still count as OK. The band scales with the
    // target, so at a target of 0 it has no width and a single ppm is already High.
    open();
    const struct {
        int total, target;
        const char* verdict;
        bool red;
    } cases[] = {{74, 100, "Low", true}, {75, 100, "OK", false}, {125, 100, "OK", false},
                 {126, 100, "High", true}, {0, 0, "OK", false}, {1, 0, "High", true}};
    for (const auto& c : cases) {
        w.SetRange(c.total, c.target, Mg);
        EXPECT_EQ(w.totals[3][Mg], c.verdict) << c.total << " " << c.target;
        EXPECT_EQ(w.verdictRed[Mg], c.red) << c.total << " " << c.target;
    }
}

TEST_F(WaterTreatmentTest, WithoutABatchVolumeTheCellsStay)
{
    // Without a volume there is nothing to divide by, so the ppm cells keep their initial "" and
    // don't even turn blank. Converting grams to teaspoons needs no volume: 3 / 4.8 = 0.625.
    open(0);
    w.setGramsText(Gypsum, "3");
    EXPECT_EQ(saltRow(Gypsum), QStringList(6, ""));
    EXPECT_EQ(w.tsp[Gypsum], "0.6");
}

TEST_F(WaterTreatmentTest, NamesFindTheirSalt)
{
    // Case doesn't matter, and a formula or a longer name around the salt's is accepted. 0 means
    // the ingredient is no water salt, which also holds for an empty name.
    const struct {
        const char* name;
        int salt;
    } cases[] = {{"gypsum", 3},         {"CaSO4 (Gypsum)", 3},     {"Calcium Chloride", 2}, {"Potassium Chloride", 5},
                 {"Epsom Salt", 4},     {"Irish Moss", 0},         {"", 0},                 {"Chalk", 1},
                 {"table salt", 6},     {"NaCl", 6},               {"Calcium Sulphate", 3}};
    for (const auto& c : cases) EXPECT_EQ(WaterChemical(c.name), c.salt) << c.name;
}

TEST_F(WaterTreatmentTest, TheRecipesSaltsLoadInTheirUnits)
{
    addOther("Gypsum", 1.0, 5);           // Tsp
    addOther("Calcium Chloride", 2.5, 3); // Gr
    addOther("Irish Moss", 1, 5);
    open();
    EXPECT_EQ(w.tsp[Gypsum], "1.0");
    EXPECT_EQ(w.grams[Gypsum], "4.8");
    EXPECT_EQ(w.grams[CalciumChloride], "2.5");
    EXPECT_EQ(w.tsp[CalciumChloride], "0.5");
    // Filling the boxes from the recipe doesn't count as an edit by the user.
    EXPECT_FALSE(w.valuesChanged);
    const int ccRow = w.saltRecipeRow[CalciumChloride];
    ASSERT_GT(ccRow, 0);

    // Salts go back in teaspoons whatever unit they came in: 2.5 g / 4.8 = 0.52 becomes 0.5 Tsp,
    // and the row's data becomes 5, the unit number of Tsp.
    w.accept(grid);
    EXPECT_EQ(grid.text(ccRow, colQuantity), "0.5");
    EXPECT_EQ(grid.text(ccRow, colUnit), "Tsp");
    EXPECT_EQ(grid.rowData(ccRow), 5);
}

TEST_F(WaterTreatmentTest, ASaltWeighedInAnotherWeightUnitIsConvertedToGrams)
{
    // Unit 1 is ounces (0.1 x 28.35 = 2.8 g), 0 pounds (0.01 x 453.6 = 4.5 g), 2 kilograms and 3
    // grams.
    const struct {
        int unit;
        double qty;
        const char* grams;
    } cases[] = {{1, 0.1, "2.8"}, {0, 0.01, "4.5"}, {2, 0.01, "10.0"}, {3, 4.0, "4.0"}};
    for (const auto& c : cases) {
        // Leaves one gypsum row per case, so the loaded dose can only come from that case.
        grid.reset();
        addOther("Gypsum", c.qty, c.unit);
        WaterTreatment t;
        t.load(5.0, 1);
        t.loadRecipeSalts(grid);
        EXPECT_EQ(t.grams[Gypsum], c.grams) << c.unit;
        EXPECT_EQ(t.tsp[Gypsum], shownNumber(val(QString(c.grams)) / 4.8, u"0.0; ; ")) << c.unit;
    }
}

TEST_F(WaterTreatmentTest, ArrowsStepByThePreferenceIncrements)
{
    open();
    // In the default mode the arrows move teaspoons by 0.5, and the grams follow: 0.5 x 1.8 = 0.9.
    // Stepping back to zero blanks both boxes instead of showing 0.0.
    w.udcDelta_UpClick(Chalk);
    EXPECT_EQ(w.tsp[Chalk], "0.5");
    EXPECT_EQ(w.grams[Chalk], "0.9");
    w.udcDelta_DownClick(Chalk);
    EXPECT_EQ(w.tsp[Chalk], " ");
    EXPECT_EQ(w.grams[Chalk], " ");

    // Mode 1 steps the grams instead, and the teaspoons follow: 0.5 / 4.8 = 0.10.
    w.incrementMode = 1;
    w.udcDelta_UpClick(Gypsum);
    EXPECT_EQ(w.grams[Gypsum], "0.5");
    EXPECT_EQ(w.tsp[Gypsum], "0.1");
    EXPECT_EQ(w.chemical[Gypsum][Ca + 1], "6"); // 0.5 g x 62 / 5 gal = 6.2
    EXPECT_TRUE(w.valuesChanged);
}

TEST_F(WaterTreatmentTest, LeavingAnEmptyBoxMarksAChangeButAddsNoRow)
{
    open();
    w.txtTsp_LostFocus(Epsom);
    EXPECT_EQ(w.tsp[Epsom], "0.0");
    EXPECT_EQ(w.grams[Epsom], " ");
    EXPECT_TRUE(w.valuesChanged);
    // The changed flag alone adds no ingredient; the zero dose is left out of the list.
    EXPECT_TRUE(w.accept(grid).empty());
}

TEST_F(WaterTreatmentTest, WithoutSaltsPositiveTargetsAreLow)
{
    open();
    ASSERT_EQ(w.famousIndex, 1); // Burton-on-Trent
    for (int i = 1; i <= kIons; ++i) {
        // The result row is still empty, yet it is judged as 0 ppm against Burton's positive
        // targets.
        EXPECT_EQ(w.totals[1][i], "");
        EXPECT_EQ(w.totals[3][i], "Low");
    }
    w.cboFamous_Click(4); // Dusseldorf: no magnesium
    EXPECT_EQ(w.totals[2][Mg], " ");
    EXPECT_EQ(w.totals[3][Mg], "OK");
}

TEST_F(WaterTreatmentTest, EditingATargetMakesTheUserProfile)
{
    open();
    w.grdTotals_Click(2, SO4);
    ASSERT_TRUE(w.editorVisible);
    EXPECT_EQ(w.editText, "725");
    // Typing alone switches to profile 0, the user's own; the target cell is checked only after
    // commitTarget.
    w.txtEdit_Change("300");
    EXPECT_EQ(w.famousIndex, 0);
    w.commitTarget();
    EXPECT_EQ(w.totals[2][SO4], "300");
    // The flag stands for salt doses, so a new target doesn't raise it.
    EXPECT_FALSE(w.valuesChanged);

    w.accept(grid);
    EXPECT_EQ(settings.values.value("Water Treatment/Famous Water"), "0");
    const QStringList keys = {"User Ca", "User Cl", "User CO3", "User Mg", "User Na", "User SO4"};
    // The user profile starts from the profile that was being edited: five values are still
    // Burton's, only SO4 is the typed 300.
    const QStringList expected = {"295", "25", "300", "45", "55", "300"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(settings.values.value("Water Treatment/" + keys[i]), expected[i]) << i;

    // A click outside the target row opens nothing.
    w.grdTotals_Click(1, Ca);
    EXPECT_FALSE(w.editorVisible);
}

TEST_F(WaterTreatmentTest, StoredProfileChoiceOutsideTheListGivesTheDefault)
{
    // 11 and -1 lie outside the list, while 2.5 and London are no whole numbers; they all fall
    // back to profile 1.
    const struct {
        const char* stored;
        int index;
    } cases[] = {{"7", 7}, {"0", 0}, {"11", 1}, {"-1", 1}, {"2.5", 1}, {"London", 1}};
    for (const auto& c : cases) {
        settings.values.insert("Water Treatment/Famous Water", c.stored);
        WaterTreatment t;
        t.load(5, 1);
        EXPECT_EQ(t.famousIndex, c.index) << c.stored;
    }
    // A stored target is shown as its text, even if it is no number, and one that was never stored
    // shows blank.
    settings.values.insert("Water Treatment/User Na", "soft");
    settings.values.insert("Water Treatment/Famous Water", "0");
    WaterTreatment t;
    t.load(5, 1);
    EXPECT_EQ(t.totals[2][Na], "soft");
    EXPECT_EQ(t.totals[2][Ca], " ");
}

// Settings and boxes may hold reals beyond any whole number: the totals and
// their verdicts are worked out all the same.
TEST_F(WaterTreatmentTest, ValuesBeyondAnyWholeNumberAreWorkedOut)
{
    // Converting a double of this size straight to an int is undefined behaviour in C++, so these
    // values exercise each place where a total or target is rounded.
    settings.values.insert("Water Treatment/Famous Water", "0");
    settings.values.insert("Water Treatment/User Ca", "1e300");
    settings.values.insert("Water Treatment/User SO4", "-1e300");
    open();
    EXPECT_EQ(w.totals[3][Ca], "Low");
    w.setGramsText(Gypsum, "1e300");
    w.ComputeIons(Gypsum, val(w.grams[Gypsum]));
    EXPECT_EQ(w.totals[3][SO4], "High");
    EXPECT_FALSE(w.totals[1][SO4].isEmpty());
}

TEST_F(WaterTreatmentTest, AcceptKeepsOldSaltRowsAndAddsNewSalts)
{
    addOther("Chalk", 1.0, 5);
    open();
    const int chalkRow = w.saltRecipeRow[Chalk];
    // Reset empties the boxes but keeps the link to the recipe row, so accept sets that row to 0.0
    // rather than leaving the old dose in it.
    w.cmdReset_Click();
    EXPECT_EQ(w.grams[Chalk], " ");
    w.setTspText(Epsom, "0.5");
    w.setTspText(CalciumChloride, "0");
    // Only salts with a dose and no row of their own come back as additions: Epsom does, while
    // calcium chloride at 0 does not.
    const std::vector<SaltAddition> added = w.accept(grid);
    EXPECT_EQ(grid.text(chalkRow, colQuantity), "0.0");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].name, "Epsom");
    EXPECT_DOUBLE_EQ(added[0].teaspoons, 0.5);
    EXPECT_FALSE(w.valuesChanged);
}

} // namespace
