// The factory values behind the Properties dialog's "Reset Defaults" buttons.
#include "preferences/MeasureDefaults.h"
#include "preferences/Measures.h"
#include "support/QvTest.h"

namespace qv {
namespace {

// Compares the reset tables and the measure-system units with figures written out by hand, so a
// changed factory value, row order or control name fails here. Measure systems are passed as
// numbers: 0 is US, 1 metric and 2 Imperial. Recipe defaults and increments go through one shared
// helper that compares the text shown for each system. The water table is checked as numbers
// instead, because its figures stay in US gallons and pounds whichever system is chosen.
class MeasureDefaultsTest : public test::QvTest {};

// One expected row: a control and the exact text it gets on a reset. Imperial has no column, so a
// default that differs between US and Imperial would need a new field here and a change in
// expectTable.
struct Shown {
    const char* control;
    const char* us;     // also Imperial
    const char* metric;
};

// Rows are matched by position, so both lists must have the same order as well as the same
// content.
void expectTable(const std::vector<ResetValue>& table, const std::vector<Shown>& expected)
{
    // Has to come before the loop, which indexes expected by the size of table. A failed ASSERT
    // leaves only this helper, not the test that called it.
    ASSERT_EQ(table.size(), expected.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(expected[i].control);
        // Compares the characters; EXPECT_EQ on two const char pointers would compare addresses.
        EXPECT_STREQ(table[i].control, expected[i].control);
        EXPECT_EQ(resetText(table[i], 0), QString::fromUtf8(expected[i].us));
        EXPECT_EQ(resetText(table[i], 2), QString::fromUtf8(expected[i].us));
        EXPECT_EQ(resetText(table[i], 1), QString::fromUtf8(expected[i].metric));
    }
}

TEST_F(MeasureDefaultsTest, RecipeDefaultsPerMeasureSystem)
{
    // The metric column holds round figures of its own, not conversions: 3.5 US gallons are about
    // 13.2 litres, yet the metric boil volume is 14.0. Since text is compared, the decimals count
    // too: "1" for the supply amount would not match "1.0".
    expectTable(recipeResetValues(), {
                                         {"txtMashEfficiency", "80", "80"},
                                         {"txtBoilTime", "60", "60"},
                                         {"txtInitialBoilVolume", "3.5", "14.0"},
                                         {"txtFermentVolume", "5.0", "20.0"},
                                         {"txtMaltDef(0)", "Malt", "Malt"},
                                         {"txtMaltDef(1)", "1.0", "0.5"},
                                         {"txtMaltDef(2)", "$1.00", "$2.00"},
                                         {"txtMaltDef(3)", "1.032", "1.032"},
                                         {"txtMaltDef(4)", "4.0", "4.0"},
                                         {"chkMash", "0", "0"},
                                         {"txtHopsDef(0)", "Hops", "Hops"},
                                         {"txtHopsDef(1)", "1.0", "25.0"},
                                         {"txtHopsDef(2)", "$1.25", "$0.05"},
                                         {"txtHopsDef(3)", "5.5", "5.5"},
                                         {"txtHopsDef(4)", "60", "60"},
                                         {"txtOtherDef(0)", "Other", "Other"},
                                         {"txtOtherDef(1)", "1.0", "1.0"},
                                         {"txtOtherDef(2)", "$2.00", "$2.00"},
                                         {"txtYeastDef(0)", "Yeast", "Yeast"},
                                         {"txtYeastDef(1)", "1.0", "1.0"},
                                         {"txtYeastDef(2)", "$1.50", "$1.50"},
                                         {"txtYeastDef(3)", "72", "72"},
                                         {"txtSupplyDef(0)", "Item", "Item"},
                                         {"txtSupplyDef(1)", "1", "1"},
                                         {"txtSupplyDef(2)", "$2.00", "$2.00"},
                                     });
}

TEST_F(MeasureDefaultsTest, IncrementsPerMeasureSystem)
{
    // Only three rows differ in metric: the malt amount, the hops amount and the hops price. The
    // hops step goes from 0.2 to 5.0 while its price step drops from $0.05 to $0.01.
    expectTable(incrementResetValues(), {
                                            {"txtMaltIncr(1)", "0.2", "0.1"},
                                            {"txtMaltIncr(2)", "$0.05", "$0.05"},
                                            {"txtMaltIncr(3)", "0.001", "0.001"},
                                            {"txtMaltIncr(4)", "1", "1"},
                                            {"txtHopsIncr(1)", "0.2", "5.0"},
                                            {"txtHopsIncr(2)", "$0.05", "$0.01"},
                                            {"txtHopsIncr(3)", "0.1", "0.1"},
                                            {"txtHopsIncr(4)", "5", "5"},
                                            {"txtOtherIncr(1)", "1.0", "1.0"},
                                            {"txtOtherIncr(2)", "$0.05", "$0.05"},
                                            {"txtYeastIncr(1)", "1.0", "1.0"},
                                            {"txtYeastIncr(2)", "$0.05", "$0.05"},
                                            {"txtYeastIncr(3)", "1", "1"},
                                            {"txtSupplyIncr(1)", "1.0", "1.0"},
                                            {"txtSupplyIncr(2)", "$1.00", "$1.00"},
                                        });
}

// The water figures are US gallons and pounds in every measure system; only
// the kettle has a metric size of its own, 30 litres, which holds the boil of
// a 23 litre batch of 5 kg of grain at the factory rates (28.4 litres).
TEST_F(MeasureDefaultsTest, WaterManagementIsTheSameEverywhereButTheKettleAndClearsTheChecks)
{
    // The metric kettle is written as litres divided by litres per US gallon, 30 / 3.7854118 or
    // about 7.925, because the table gives gallons in metric too.
    const struct {
        const char* control;
        double us, metric; // US gallons and pounds
    } expected[] = {
        {"txtEvaporationRate", 15, 15},  {"txtMashPerLb", 0.4, 0.4},    {"txtWaterAbsorbtion", 0.12, 0.12},
        {"txtSpargeRate", 0.4, 0.4},     {"txtLeftInKettle", 0.12, 0.12}, {"txtKettleCapacity", 5, 30 / 3.7854118},
        {"chkHoldInitialVolume", 0, 0}, {"chkHoldFinalVolume", 0, 0},  {"chkFullBoil", 0, 0},
    };
    const std::vector<ResetValue>& table = waterResetValues();
    ASSERT_EQ(table.size(), std::size(expected));
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(expected[i].control);
        EXPECT_STREQ(table[i].control, expected[i].control);
        // Check boxes are compared by their text and skip the numeric comparison below; "0" means
        // cleared.
        if (table[i].kind == ResetValue::Kind::Check) {
            for (int system : {0, 1, 2}) EXPECT_EQ(resetText(table[i], system), "0");
            continue;
        }
        EXPECT_DOUBLE_EQ(waterResetFigure(table[i], 0), expected[i].us);
        EXPECT_DOUBLE_EQ(waterResetFigure(table[i], 2), expected[i].us);
        // A tolerance, since the metric kettle comes from a division and its last bits may differ.
        EXPECT_NEAR(waterResetFigure(table[i], 1), expected[i].metric, 1e-12);
    }
    EXPECT_DOUBLE_EQ(factoryKettleCapacity(0), 5);
    EXPECT_DOUBLE_EQ(factoryKettleCapacity(2), 5);
    // Converting the 7.925 gallons back must give the round 30 litres.
    EXPECT_NEAR(convertVolume(factoryKettleCapacity(1), 1, 4), 30, 1e-9);
    // 5 kg at 3.34 L/kg of mash and of sparge water, 1.00 L/kg held back.
    const RecipeMeasure metric = recipeMeasure(1, 4);
    // The 0.4 rate counts twice, once for mash and once for sparge water: 5 * (2 * 3.338 - 1.001)
    // is about 28.37 litres, which leaves some 1.6 litres free in the kettle.
    const double runoff = 5 * (2 * metric.rateFromGallonsPerPound(0.4) - metric.rateFromGallonsPerPound(0.12));
    EXPECT_NEAR(runoff, 28.4, 0.05);
    EXPECT_LT(runoff, convertVolume(factoryKettleCapacity(1), 1, 4));
}

TEST_F(MeasureDefaultsTest, UnitsOfEachMeasureSystem)
{
    struct Case {
        int system;
        const char* volume;
        const char* malt;
        const char* hops;
        const char* sparge;
    } cases[] = {{0, "US Gallons", "Lbs", "Oz", "US Gallons"},
                 {1, "Liters", "Kg", "Gr", "Liters"},
                 {2, "Imp Gallons", "Lbs", "Oz", "Imp Gallons"}};
    // The units are positions in volumeUnits and weightUnits, so the names are compared;
    // reordering either list without adjusting the positions fails here. US and Imperial share
    // their weights and differ only in the gallon.
    for (const Case& c : cases) {
        const SystemUnits u = unitsForMeasureSystem(c.system);
        EXPECT_EQ(volumeUnits.at(u.volume), c.volume) << c.system;
        EXPECT_EQ(weightUnits.at(u.malt), c.malt) << c.system;
        EXPECT_EQ(weightUnits.at(u.hops), c.hops) << c.system;
        EXPECT_EQ(volumeUnits.at(u.sparge), c.sparge) << c.system;
    }
}

} // namespace
} // namespace qv
