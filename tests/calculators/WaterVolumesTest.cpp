/*
 * Checks the plan that follows brewing water from the mash to the fermenter. WaterMgmtInputs go in
 * through open, the first resized ends the opening, and the plan then offers box texts, a report
 * and unrounded volumes; ok returns what the recipe is to take over. The runoff is mash water less
 * grain absorption plus sparge water; with any kettle addition it is the initial boil, from which
 * evaporation, hop absorption and the kettle remainder are taken before a fermenter top-up. Hold
 * options decide which top-ups are worked out. Losses and kettle size come from the shared
 * defaultSettings, so they have to be set before a plan opens.
 */
#include "calculators/WaterVolumes.h"
#include "common/AppState.h"
#include "recipe/RecipeCommands.h"
#include "recipe/RecipeFixture.h"

#include <array>

using namespace qv;

namespace {

class WaterVolumesTest : public test::RecipeTest {
protected:
    WaterVolumePlan plan;
    void SetUp() override
    {
        // Runs first so that nothing the base class sets up can overwrite the values below.
        RecipeTest::SetUp();
        // The preferences are in US units: gallons absorbed per pound of grain, percent boiled
        // away per hour, gallons left in the kettle and the kettle's size in gallons.
        defaultSettings.WaterAbsorption = 0.12;
        defaultSettings.EvaporationRate = 15;
        defaultSettings.LeftInKettle = 0.12;
        defaultSettings.KettleCapacity = 10;
    }
    // Inputs of a US recipe in which just the grain, the targets and the holds vary. With both
    // rates at 0.40 and 0.12 absorbed, each pound of grain yields 0.4 - 0.12 + 0.4 = 0.68 gallons
    // of runoff, the base of most figures below.
    WaterMgmtInputs inputs(const char* grain, const char* boilTarget, const char* fermentTarget, bool holdInitial,
                           bool holdFinal, bool fullBoil)
    {
        WaterMgmtInputs in;
        in.grainMass = grain;
        // The label and the weight agree here; a test that needs them to differ overwrites
        // grainWeight afterwards.
        in.grainWeight = val(QString::fromUtf8(grain));
        // Ounces: at 0.03 gallons each the hops keep 0.06 gallons.
        in.hopMass = 2;
        in.boilTime = "60";
        in.targetInitialVolume = boilTarget;
        in.targetFinalVolume = fermentTarget;
        in.mashRate = "0.40";
        in.spargeRate = "0.40";
        in.spargeTemp = "170";
        in.addToKettle = "0";
        in.addToPrimary = "0";
        in.holdInitialVolume = holdInitial;
        in.holdFinalVolume = holdFinal;
        in.fullBoil = fullBoil;
        in.grainUnits = "Lbs";
        in.tempUnits = "°F";
        in.volMass = {"US Gallons/Lbs", "US Gallons/Lbs"};
        in.volumeUnits = {"US Gallons", "US Gallons", "US Gallons", "US Gallons"};
        return in;
    }
    // The first resize belongs to opening, as it clears the changed flag. Without it, a plan
    // nobody has touched could count as edited.
    void open(const WaterMgmtInputs& in)
    {
        plan.open(in);
        plan.resized();
    }
    // Finds a report line by its exact label, leading blanks included. The reference points into
    // plan.report, so it is to be used before the report is built again.
    const WaterReportLine& line(const char* label) const
    {
        for (const WaterReportLine& l : plan.report)
            if (l.label == QLatin1String(label)) return l;
        // Static, so that the reference stays valid after the return. A missing label marks the
        // test as failed but lets it run on with an empty line.
        static WaterReportLine none;
        ADD_FAILURE() << label;
        return none;
    }
};

// The grain weight shows two decimals; the plan works with the weight itself.
TEST_F(WaterVolumesTest, TheGrainWeightIsTakenWholeNotAsItsLabelShowsIt)
{
    WaterMgmtInputs in = inputs("10.14", "6.0", "5.0", false, false, false);
    // The label would give 0.4 x 10.14 = 4.056 and the weight gives 4.05444; the tolerance of
    // 1e-12 tells the two apart.
    in.grainWeight = 10.1361;
    open(in);
    EXPECT_EQ(plan.lblGrainMass, "10.14");
    EXPECT_NEAR(plan.mashWaterVolume, 0.4 * 10.1361, 1e-12);
    EXPECT_NEAR(plan.spargeWaterVolume, 0.4 * 10.1361, 1e-12);
}

TEST_F(WaterVolumesTest, PlainPlanWithoutHolds)
{
    // 10 lb take 4.0 gallons of mash water and keep 1.2, and 4.0 of sparge water make it 6.8. An
    // hour at 15 % boils away 1.02. Report values are padded on the left to seven characters,
    // which is why the expected texts start with blanks.
    open(inputs("10.0", "6.0", "5.0", false, false, false));
    EXPECT_EQ(line("  Mash Water Volume:").value, "    4.0");
    EXPECT_EQ(line("  Water Absorbed by Grains:").value, "    1.2");
    EXPECT_EQ(line("  Sparge Water Volume:").value, "    4.0");
    EXPECT_EQ(line("  Initial Boil Volume:").value, "    6.8");
    EXPECT_EQ(line("  Water Boiled Away:").value, "    1.0"); // 1.02
    // 2 oz x 0.03 = 0.06, rounded up for display; the final volume below uses the 0.06.
    EXPECT_EQ(line("  Water Absorbed by Hops:").value, "    0.1");
    EXPECT_EQ(line("  Boil Time:").value, "     60");
    EXPECT_EQ(line("  Boil Time:").tabJumps, 2);
    EXPECT_EQ(line("  Boil Time:").unit, " Minutes");
    EXPECT_EQ(line("  Mashable Grains:").unit, " Lbs");
    EXPECT_TRUE(line("  Water Added to Kettle:").underlined);
    // Hop absorption counts without a hold: 6.8 - 1.02 - 0.06 - 0.12.
    EXPECT_NEAR(val(plan.finalVolumeText), 5.6, 1e-9);
    EXPECT_NEAR(plan.mashWaterVolume, 4.0, 1e-12);
    // Computing the plan on opening is no edit.
    EXPECT_FALSE(plan.volumesChanged);
    // Over the initial boil target (6.0) but not the kettle.
    EXPECT_TRUE(line("  Initial Boil Volume:").warned);
    EXPECT_EQ(line("  Initial Boil Volume:").warning, "  <- Over Target Volume");
    // 5.6 gallons arrive where 5.0 were wanted. With no hold set the plan only reports the excess.
    EXPECT_EQ(line("  Volume to Primary:").warning, "  <- Over Target Volume");
}

// The planner opened on a recipe as the recipe window opens it, in a US and
// in a metric recipe: every figure in the recipe's own units. The preferences
// are US gallons and pounds: 0.12 US gal/lb absorbed is 1.00144 L/kg, 0.12 US
// gal left in the kettle is 0.454 L, a 5 US gal kettle holds 18.93 L, and the
// hops' 0.03 US gal per ounce is 0.1136 L.
TEST_F(WaterVolumesTest, FiguresOfAUsAndAMetricRecipeInTheirOwnUnits)
{
    // The digits matter: volumes are compared to 1e-9, and a gallon given to more places would
    // move the metric figures by about 1e-8.
    constexpr double kLitresPerGallon = 3.7854118;
    constexpr double kAbsorbedPerKg = 0.12 * kLitresPerGallon / 0.4535924;
    constexpr double kLeftLitres = 0.12 * kLitresPerGallon;
    constexpr double kHopLitresPerOunce = 0.03 * kLitresPerGallon;
    // Each case lists what the recipe stores and which holds are set, then the texts the window
    // shows, and last the two volumes before rounding. A stored rate or temperature of 0 is filled
    // in from the preferences.
    struct Case {
        const char* what;
        int16_t system, volumeUnit;
        double mashRate, spargeRate, spargeTemp; // stored; 0 = none
        double grain, hopOunces;
        const char *boilTarget, *fermentTarget;
        bool holdInitial, holdFinal, fullBoil;
        // What the window shows.
        const char *grainUnit, *volMass, *tempUnit, *volumeName;
        const char *mashRateBox, *spargeRateBox, *spargeTempBox, *kettleBox, *primaryBox;
        // Report values: grain, mash, absorbed, sparge, kettle addition,
        // initial boil, boil time, boiled away, hops, left in kettle,
        // primary addition, volume to primary.
        std::array<const char*, 12> values;
        const char *boilWarning, *primaryWarning;
        // Top-ups enter these volumes as their boxes show them, rounded to one decimal, while the
        // runoff and the losses enter unrounded.
        double initialBoil, toPrimary;
    } cases[] = {
        {"US: 10 lb, targets too low for the runoff, a 5 gal kettle", 0, 1, 0.4, 0.4, 170, 10, 2, "6.5", "5.0",
         true, true, false, "Lbs", "US Gallons/Lbs", "\u00B0F", "US Gallons", "0.40", "0.40", "170", "0.0", "0.0",
         // 4.0 - 1.2 + 4.0 = 6.8 over 5; 6.8 - 1.02 - 0.06 - 0.12 = 5.60 over 5.0.
         {"10.0", "4.0", "1.2", "4.0", "0.0", "6.8", "60", "1.0", "0.1", "0.1", "0.0", "5.6"},
         "  <- Over Kettle Capacity", "  <- Over Target Volume", 6.8, 6.8 - 1.02 - 0.06 - 0.12},
        {"US: 8 lb, no rates or temperature stored: the preferences as they stand; 6.5 gal in 5", 0, 1, 0, 0, 0, 8, 1, "6.5",
         "5.5", true, true, false, "Lbs", "US Gallons/Lbs", "\u00B0F", "US Gallons", "0.40", "0.40", "170", "1.1",
         "0.1",
         // Runoff 5.44, 1.06 added (1.1 used): 6.54; 6.54 - 0.981 - 0.03 - 0.12 = 5.409, 0.091 added (0.1 used).
         {"8.0", "3.2", "1.0", "3.2", "1.1", "6.5", "60", "1.0", "0.0", "0.1", "0.1", "5.5"},
         "  <- Over Kettle Capacity", "", 6.54,
         6.54 - 0.981 - 0.03 - 0.12 + 0.1},
        {"metric: 3 kg at 2.5 and 1.5 L/kg, a 14 L boil in a 5 US gal kettle", 1, 4, 2.5, 1.5, 0, 3, 2, "14.0", "12.0",
         true, true, false, "Kg", "Liters/Kg", "\u00B0C", "Liters", "2.50", "1.50", "77", "5.0", "0.8",
         // 7.5 - 3.004 + 4.5 = 8.996 run off, 5.0 added: 13.996, within the 18.93 L kettle;
         // 2.099 boiled away, 0.227 held by the hops, 0.454 left: 11.215, 0.785 added (0.8 used).
         {"3.0", "7.5", "3.0", "4.5", "5.0", "14.0", "60", "2.1", "0.2", "0.5", "0.8", "12.0"}, "", "",
         12 - 3 * kAbsorbedPerKg + 5.0,
         0.85 * (12 - 3 * kAbsorbedPerKg + 5.0) - 2 * kHopLitresPerOunce - kLeftLitres + 0.8},
        {"metric: 4 kg, no rates stored, full boil", 1, 4, 0, 0, 0, 4, 1, "23.0", "20.0", true, true, true, "Kg",
         "Liters/Kg", "\u00B0C", "Liters", "3.34", "3.34", "77", "1.5", "0.0",
         // 0.4 US gal/lb is 3.34 L/kg: 13.36 each; 22.714 run off; 3.407 boiled away, 0.114 held by the
         // hops, 0.454 left: 18.739, 1.261 short (1.3), boiled along as 1.3 / 0.85 = 1.53 (1.5):
         // 24.214 in a kettle of 18.93 L.
         {"4.0", "13.4", "4.0", "13.4", "1.5", "24.2", "60", "3.6", "0.1", "0.5", "0.0", "20.0"},
         "  <- Over Kettle Capacity", "", 26.72 - 4 * kAbsorbedPerKg + 1.5,
         0.85 * (26.72 - 4 * kAbsorbedPerKg + 1.5) - kHopLitresPerOunce - kLeftLitres},
    };
    // Same order as Case::values. Index 0 is a weight and index 6 a time, which the unit check
    // below depends on.
    const char* labels[12] = {"  Mashable Grains:",       "  Mash Water Volume:",    "  Water Absorbed by Grains:",
                              "  Sparge Water Volume:",   "  Water Added to Kettle:", "  Initial Boil Volume:",
                              "  Boil Time:",             "  Water Boiled Away:",    "  Water Absorbed by Hops:",
                              "  Volume Left in Kettle:", "  Water Added to Primary:", "  Volume to Primary:"};
    // Replaces the 10 gallons from SetUp, so that the US boils go over the kettle and the metric
    // ones are measured against 18.93 L.
    defaultSettings.KettleCapacity = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecipeRecord r;
        // The units have to be in the record before applyWaterDefaults, which converts the
        // preferences into them.
        r.recipeUnitType = c.system;
        r.recipeVolumeUnits = c.volumeUnit;
        r.boilTime = 60;
        r.mashRate = c.mashRate;
        r.spargeRate = c.spargeRate;
        r.spargeTemp = c.spargeTemp;
        // Fills in only what is stored as 0: in a metric recipe 0.4 gallons per pound becomes 3.34
        // L/kg and 170 °F becomes 77 °C, while stored rates such as 2.5 stay.
        applyWaterDefaults(r, defaultSettings);
        // The holds reach the plan through the preferences, so they are set before waterMgmtInputs
        // reads them.
        defaultSettings.HoldInitialVolume = c.holdInitial;
        defaultSettings.HoldFinalVolume = c.holdFinal;
        defaultSettings.FullBoil = c.fullBoil;
        // A new plan for each case, because only a plan's first resize clears the changed flag.
        plan = WaterVolumePlan{};
        open(waterMgmtInputs(r, defaultSettings, c.grain, c.hopOunces, c.boilTarget, c.fermentTarget));

        EXPECT_EQ(plan.lblGrainUnits, c.grainUnit);
        EXPECT_EQ(plan.lblVolMass[0], c.volMass);
        EXPECT_EQ(plan.lblVolMass[1], c.volMass);
        EXPECT_EQ(plan.lblTempUnits, QString::fromUtf8(c.tempUnit));
        for (const QString& u : plan.lblVolumeUnits) EXPECT_EQ(u, c.volumeName);
        EXPECT_EQ(plan.txtMashRate, c.mashRateBox);
        EXPECT_EQ(plan.txtSpargeRate, c.spargeRateBox);
        EXPECT_EQ(plan.txtSpargeTemp, c.spargeTempBox);
        EXPECT_EQ(plan.txtAddToKettle, c.kettleBox);
        EXPECT_EQ(plan.txtAddToPrimary, c.primaryBox);
        for (int i = 0; i < 12; ++i) {
            const WaterReportLine& l = line(labels[i]);
            EXPECT_EQ(l.value.trimmed(), c.values[static_cast<size_t>(i)]) << labels[i];
            // The boil time is in minutes, not in the recipe's volume unit.
            if (i != 6) {
                EXPECT_EQ(l.unit, QLatin1Char(' ') + QLatin1String(i == 0 ? c.grainUnit : c.volumeName)) << labels[i];
            }
        }
        EXPECT_EQ(line("  Initial Boil Volume:").warning.toStdString(), c.boilWarning);
        EXPECT_EQ(line("  Volume to Primary:").warning.toStdString(), c.primaryWarning);
        // The report has one decimal, but this text keeps the full value, such as 6.54 where the
        // report says 6.5.
        EXPECT_NEAR(val(plan.initialBoilText), c.initialBoil, 1e-9);
        EXPECT_NEAR(val(plan.finalVolumeText), c.toPrimary, 1e-9);

        // What goes back to the recipe is in its units too.
        const WaterVolumePlan::WriteBack w = plan.ok();
        // Volumes go back as text with one decimal, so 6.54 returns as 6.5.
        EXPECT_EQ(w.initialBoilVolume, shownNumber(c.initialBoil, u"0.0"));
        EXPECT_EQ(w.fermentVolume, shownNumber(c.toPrimary, u"0.0"));
        // Rates go back as their boxes show them, and the water volumes are worked out from the
        // same figures: 3.34 x 4 kg = 13.36 L, not the 13.35 L of the unrounded 3.338.
        const double mashRate = val(QString::fromLatin1(c.mashRateBox));
        const double spargeRate = val(QString::fromLatin1(c.spargeRateBox));
        EXPECT_DOUBLE_EQ(w.mashRate, mashRate);
        EXPECT_DOUBLE_EQ(w.spargeRate, spargeRate);
        EXPECT_DOUBLE_EQ(w.spargeTemp, val(QString::fromLatin1(c.spargeTempBox)));
        EXPECT_NEAR(w.mashWaterVolume, mashRate * c.grain, 1e-9);
        EXPECT_NEAR(w.spargeVolume, spargeRate * c.grain, 1e-9);
    }
}

// Holding the final volume, the fermenter top-up makes good what the hops keep
// as well: the fermenter gets its volume and the report's lines add up to it.
TEST_F(WaterVolumesTest, HoldFinalVolumeMakesGoodTheHopAbsorptionInAMetricPlan)
{
    // Per kilogram 3 L go in twice and 1.00144 L stay behind: 27.24 - 4.55 = 22.69 L. Losses of
    // 3.40, 0.23 and 0.45 leave 18.61, so 1.39 are missing and 1.4 are added.
    RecipeRecord r;
    r.recipeUnitType = 1;
    r.recipeVolumeUnits = 4; // litres
    r.boilTime = 60;
    r.mashRate = 3;
    r.spargeRate = 3;
    r.spargeTemp = 76;
    applyWaterDefaults(r, defaultSettings);
    defaultSettings.HoldInitialVolume = 0;
    defaultSettings.HoldFinalVolume = 1;
    defaultSettings.FullBoil = 0;
    // 4.54 kg run off 22.7 L; 3.4 L boil away, 2 oz of hops keep 0.2 L, 0.5 L stays in the kettle.
    open(waterMgmtInputs(r, defaultSettings, 4.54, 2, "25.0", "20.0"));
    // Reads the rounded figure of a report line, so that the sum below is the one a user would
    // make from the report.
    auto shown = [this](const char* label) { return val(line(label).value); };
    EXPECT_EQ(line("  Initial Boil Volume:").value.trimmed(), "22.7");
    EXPECT_EQ(line("  Water Boiled Away:").value.trimmed(), "3.4");
    EXPECT_EQ(line("  Water Absorbed by Hops:").value.trimmed(), "0.2");
    EXPECT_EQ(line("  Volume Left in Kettle:").value.trimmed(), "0.5");
    EXPECT_EQ(plan.txtAddToPrimary, "1.4");
    EXPECT_EQ(line("  Volume to Primary:").value.trimmed(), "20.0");
    // Each line is rounded on its own, so their sum may differ from the last line by one in the
    // last decimal. The extra 0.0001 absorbs floating-point error.
    EXPECT_NEAR(shown("  Initial Boil Volume:") - shown("  Water Boiled Away:") - shown("  Water Absorbed by Hops:") -
                    shown("  Volume Left in Kettle:") + shown("  Water Added to Primary:"),
                shown("  Volume to Primary:"), 0.1001);
    // 19.95 is the least volume that shows as 20.0.
    EXPECT_GE(val(plan.finalVolumeText), 19.95);
    EXPECT_EQ(plan.ok().fermentVolume, "20.0");

    // Full boil: the kettle takes the top-up, hops and all.
    defaultSettings.FullBoil = 1;
    plan = WaterVolumePlan{};
    open(waterMgmtInputs(r, defaultSettings, 4.54, 2, "25.0", "20.0"));
    EXPECT_EQ(plan.txtAddToPrimary, "0.0");
    // Water added before the boil loses 15 % as well, so more of it is needed than in the
    // fermenter.
    EXPECT_EQ(plan.txtAddToKettle, "1.6"); // 1.4 / 0.85
    // The rounded 1.6 L bring only 1.36 L through the boil, which ends at 19.97 L; hence the wide
    // tolerance.
    EXPECT_NEAR(val(plan.finalVolumeText), 20, 0.1);
}

TEST_F(WaterVolumesTest, HoldInitialVolumeTopsUpTheKettle)
{
    // 8 lb run off 8 x 0.68 = 5.44 gallons. A target of 6.5 lacks 1.06, which is rounded to 1.1
    // and used as such, so the boil is 6.54 and not 6.5. Targets at or below the runoff add
    // nothing, and the boil stays at 5.44.
    const struct {
        const char* target;
        const char* kettle;
        double boil;
    } cases[] = {{"6.5", "1.1", 6.54},
                 {"5.0", "0.0", 5.44},
                 // A need of -0.02 rounds to nothing from below: no addition, not "-0.0".
                 {"5.42", "0.0", 5.44},
                 {"5.44", "0.0", 5.44}};
    for (const auto& c : cases) {
        // A plan of its own for each case, so no top-up or flag carries over to the next.
        WaterVolumePlan p;
        p.open(inputs("8.0", c.target, "5.0", true, false, false));
        p.resized();
        EXPECT_EQ(p.txtAddToKettle, c.kettle) << c.target;
        EXPECT_NEAR(val(p.initialBoilText), c.boil, 1e-9) << c.target;
    }
}

TEST_F(WaterVolumesTest, HoldFinalVolumeCoversTheHopAbsorption)
{
    open(inputs("10.0", "7.0", "6.0", false, true, false));
    // 6.8 - 1.02 - 0.06 - 0.12 = 5.60: a top-up of 0.4 to reach 6.0.
    EXPECT_EQ(plan.txtAddToPrimary, "0.4");
    // The 0.4 counts in full, since water added to the fermenter has no boil to go through.
    EXPECT_NEAR(val(plan.finalVolumeText), 6.0, 1e-9);
    EXPECT_EQ(line("  Water Absorbed by Hops:").value, "    0.1");
}

// 10.0 of grain leaves 5.60 for the fermenter before any top-up.
TEST_F(WaterVolumesTest, HoldFinalVolumeNeverAddsLessThanNothing)
{
    const struct {
        const char* target;
        const char* primary;
        double toPrimary;
    } cases[] = {{"6.0", "0.4", 6.0},
                 // -0.04 rounds to nothing from below.
                 {"5.56", "0.0", 5.60},
                 {"5.0", "0.0", 5.60}};
    for (const auto& c : cases) {
        WaterVolumePlan p;
        p.open(inputs("10.0", "7.0", c.target, false, true, false));
        p.resized();
        EXPECT_EQ(p.txtAddToPrimary, c.primary) << c.target;
        EXPECT_NEAR(val(p.finalVolumeText), c.toPrimary, 1e-9) << c.target;
        // The addition to the fermenter is the last line but one of the report, so a line appended
        // after it would break this lookup. Even a zero addition is printed, and without a minus
        // sign.
        EXPECT_EQ(p.report.at(p.report.size() - 2).value, QStringLiteral("    ") + c.primary) << c.target;
    }
}

TEST_F(WaterVolumesTest, FullBoilMovesTheTopUpIntoTheKettle)
{
    // Full boil is asked for together with a held initial volume and no held final volume. Opening
    // settles this in favour of full boil, which needs the final volume as its goal and sets the
    // kettle volume itself.
    open(inputs("10.0", "7.0", "6.0", true, false, true));
    EXPECT_TRUE(plan.chkFullBoil);
    EXPECT_FALSE(plan.chkHoldInitialVolume);
    EXPECT_TRUE(plan.chkHoldFinalVolume);
    EXPECT_EQ(plan.txtAddToPrimary, "0.0");
    // 0.4 / (1 - 0.15) = 0.47, shown 0.5 and used so.
    EXPECT_EQ(plan.txtAddToKettle, "0.5");
    // The runoff of 6.8 plus the 0.5 as shown, not the exact 0.47.
    EXPECT_NEAR(val(plan.initialBoilText), 7.3, 1e-9);
    // Check boxes that the plan adjusts while opening don't count as edits.
    EXPECT_FALSE(plan.volumesChanged);
    // Stable when computed again.
    plan.computeWaterVolumes();
    // The top-up is worked out anew from the runoff; if the 0.5 already in the box were counted as
    // well, the addition would change with each computation.
    EXPECT_EQ(plan.txtAddToKettle, "0.5");
}

TEST_F(WaterVolumesTest, FullBoilWhenTheBoilTakesEverything)
{
    WaterMgmtInputs in = inputs("10.0", "7.0", "6.0", false, true, true);
    // 15 x 400 / 60 = 100 %, which makes the divisor 1 - 1.00 for moving a top-up into the kettle
    // zero.
    in.boilTime = "400"; // 15 % an hour for 400 minutes: the whole kettle
    open(in);
    // No amount of kettle water would survive such a boil, so none is moved there.
    EXPECT_EQ(plan.txtAddToKettle, "0.0");
    EXPECT_GT(val(plan.txtAddToPrimary), 0); // the water stays a fermenter top-up
    // A division by zero would show up here as an infinite or undefined volume.
    EXPECT_TRUE(std::isfinite(val(plan.finalVolumeText)));
}

TEST_F(WaterVolumesTest, CheckBoxCascade)
{
    open(inputs("10.0", "7.0", "6.0", true, true, false));
    // Full boil and a held initial volume exclude each other, because both would set the kettle
    // addition.
    plan.setFullBoil(true);
    EXPECT_FALSE(plan.chkHoldInitialVolume);
    EXPECT_TRUE(plan.volumesChanged);
    // Full boil rests on the held final volume: clearing that hold takes back the fermenter top-up
    // and switches full boil off with it.
    plan.setHoldFinalVolume(false);
    EXPECT_EQ(plan.txtAddToPrimary, "0.0");
    EXPECT_FALSE(plan.chkFullBoil);
    plan.setHoldInitialVolume(true);
    // Dropping the hold also removes the addition it brought, so none of it stays behind in the
    // kettle box.
    plan.setHoldInitialVolume(false);
    EXPECT_EQ(plan.txtAddToKettle, "0.0");
}

TEST_F(WaterVolumesTest, OnlyTheFirstResizeForgetsChanges)
{
    open(inputs("10.0", "7.0", "6.0", false, false, false));
    // open has already made the first resize, so this edit comes after the flag was cleared and
    // has to survive the next resize.
    plan.setBox(WaterBox::MashRate, "0.5");
    plan.lostFocus(WaterBox::MashRate);
    EXPECT_EQ(plan.txtMashRate, "0.50");
    plan.resized();
    EXPECT_TRUE(plan.volumesChanged);
    EXPECT_TRUE(plan.ok().changed);
}

TEST_F(WaterVolumesTest, LeavingABoxFormatsIt)
{
    open(inputs("10.0", "7.0", "6.0", false, false, false));
    // Rates get two decimals, added water one, and boil time and temperature none: 7.25 becomes 7
    // and 168.6 becomes 169. An empty box reads as zero.
    const struct {
        WaterBox box;
        const char* typed;
        const char* shown;
    } cases[] = {{WaterBox::MashRate, "0.4", "0.40"}, {WaterBox::BoilTime, "7.25", "7"},
                 {WaterBox::AddToKettle, "", "0.0"}, {WaterBox::SpargeTemp, "168.6", "169"}};
    for (const auto& c : cases) {
        plan.setBox(c.box, c.typed);
        plan.lostFocus(c.box);
        EXPECT_EQ(plan.box(c.box), c.shown) << c.typed;
    }
}

TEST_F(WaterVolumesTest, KettleWarnings)
{
    // The volume is compared as shown, with one decimal: 7.35 x 0.68 = 4.998 shows as 5.0, which
    // is not over a kettle or a target of 5.0. In the first case 5.1 is over the kettle although
    // far below the target; in the last 6.2 is over the target only.
    const struct {
        const char* grain;
        double kettle;
        const char* target;
        bool warned;
        const char* warning;
    } cases[] = {
        {"7.5", 5.0, "9.0", true, "  <- Over Kettle Capacity"}, // 5.1 shown
        {"7.35", 5.0, "5.0", false, ""},                      // 4.998 shown 5.0
        {"9.1", 10.0, "6.0", true, "  <- Over Target Volume"}, // 6.188 shown 6.2
    };
    for (const auto& c : cases) {
        // Set before the plan opens, so that the warning is worked out with this case's kettle.
        defaultSettings.KettleCapacity = c.kettle;
        WaterVolumePlan p;
        p.open(inputs(c.grain, c.target, "9.0", false, false, false));
        p.resized();
        const WaterReportLine* l = nullptr;
        for (const WaterReportLine& x : p.report)
            if (x.label == "  Initial Boil Volume:") l = &x;
        // Stops the test if the line is missing, before the null pointer would be used. The
        // pointer leads into p.report and is valid only within this round.
        ASSERT_TRUE(l);
        EXPECT_EQ(l->warned, c.warned) << c.grain;
        EXPECT_EQ(l->warning, c.warning) << c.grain;
    }
}

TEST_F(WaterVolumesTest, OkWritesTheVolumesOnlyWhenThereIsABoil)
{
    open(inputs("10.0", "7.0", "6.0", false, false, false));
    WaterVolumePlan::WriteBack w = plan.ok();
    EXPECT_TRUE(w.writeVolumes);
    // The unrounded text has more decimals where needed; what is written back is the one-decimal
    // form, as in the report.
    EXPECT_EQ(w.initialBoilVolume, "6.8");
    EXPECT_EQ(w.fermentVolume, "5.6");
    EXPECT_DOUBLE_EQ(w.mashRate, 0.4);
    EXPECT_DOUBLE_EQ(w.spargeTemp, 170);
    EXPECT_FALSE(w.changed);

    WaterVolumePlan empty;
    // Without grain there is neither mash nor sparge water and so no boil. The flag then tells the
    // caller to leave the recipe's volumes alone instead of overwriting them with empty results.
    empty.open(inputs("0.0", "7.0", "6.0", false, false, false));
    empty.resized();
    EXPECT_FALSE(empty.ok().writeVolumes);
}

TEST_F(WaterVolumesTest, NothingIsComputedWhileAnotherWindowInitializes)
{
    // A flag shared by the whole program, not a member of the plan: while it is set, neither
    // opening nor the first resize computes anything.
    initializing = true;
    open(inputs("10.0", "7.0", "6.0", false, false, false));
    // Reset before the check, because the flag outlives this test and would keep later plans from
    // computing.
    initializing = false;
    EXPECT_TRUE(plan.report.empty());
}

} // namespace
