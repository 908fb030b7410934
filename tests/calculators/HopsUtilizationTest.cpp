#include "recipe/HopsUtilization.h"
#include "recipe/IngredientGrid.h"
#include "recipe/RecipeCalc.h"
#include "support/QvTest.h"

#include <cmath>

using namespace qv;

namespace {

class HopsUtilizationTest : public test::QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        forget();
    }
    // What the program holds before the start-up load.
    static void forget()
    {
        hopsUtilTitle.clear();
        for (int i = 0; i <= 18; ++i) hopsUtilTable[i] = hopsUtilBase[i] = hopsUtilSlope[i] = 0;
        hopsGravityMode = 0;
        hopsGravityFactor1 = hopsGravityFactor2 = hopsGravityFactor3 = 0;
    }
    void store(const QString& key, const QString& value) { settings.values.insert("Hops Utilization/" + key, value); }
    QString stored(const QString& key) const { return settings.values.value("Hops Utilization/" + key); }
};

TEST_F(HopsUtilizationTest, EmptyStoreGivesTheBuiltInCurveAndLinearCorrection)
{
    EXPECT_EQ(LoadHopsUtilization(), 0);
    EXPECT_EQ(hopsUtilTitle, "Rager");
    const double table[18] = {5.0, 6.0, 8.0, 10.1, 12.1, 15.3, 18.8, 22.8, 26.9, 28.1, 30, 30, 30, 30, 30, 30, 30, 30};
    for (int i = 1; i <= 18; ++i) EXPECT_DOUBLE_EQ(hopsUtilTable[i], table[i - 1]) << i;
    EXPECT_EQ(hopsGravityMode, 1);
    EXPECT_DOUBLE_EQ(hopsGravityFactor1, 1.05);
    EXPECT_DOUBLE_EQ(hopsGravityFactor2, 0.2);
    EXPECT_DOUBLE_EQ(hopsGravityFactor3, 0.02);

    // Base: 0, then the previous element; slope: the rise per minute.
    EXPECT_DOUBLE_EQ(hopsUtilBase[1], 0);
    for (int i = 2; i <= 18; ++i) EXPECT_DOUBLE_EQ(hopsUtilBase[i], table[i - 2]) << i;
    EXPECT_DOUBLE_EQ(hopsUtilSlope[1], 1.0);
    EXPECT_DOUBLE_EQ(hopsUtilSlope[2], 0.2);
    EXPECT_DOUBLE_EQ(hopsUtilSlope[3], 0.4);
    EXPECT_NEAR(hopsUtilSlope[4], 0.42, 1e-12);
    EXPECT_DOUBLE_EQ(hopsUtilSlope[18], 0);
    // Loading writes nothing.
    EXPECT_TRUE(settings.saveOrder.isEmpty());
}

TEST_F(HopsUtilizationTest, UtilizationIsInterpolatedBetweenTheFiveMinutePoints)
{
    LoadHopsUtilization();
    const struct {
        double minutes, percent;
    } cases[] = {
        {-5, 0},  {0, 0},  {2.5, 2.5},  {5, 5.0},  {7.5, 5.5},  {22, 10.9},
        {60, 30}, {62, 30}, {89.9, 30}, {90, 30}, {120, 30},
    };
    for (const auto& c : cases) EXPECT_NEAR(hopsUtilizationAt(c.minutes), c.percent, 1e-9) << c.minutes;

    // A custom curve rising to the last point: flat only from 90 minutes on.
    store("Utilization 17", "31");
    store("Utilization 18", "33");
    LoadHopsUtilization();
    EXPECT_NEAR(hopsUtilizationAt(87.5), 32, 1e-9);
    EXPECT_NEAR(hopsUtilizationAt(95), 33, 1e-9);
}

TEST_F(HopsUtilizationTest, StoredValuesReplaceTheDefaultsKeyByKey)
{
    store("Title", "Custom Utilization Curve");
    store("Utilization 1", "7");
    store("Utilization 18", "35.5");
    store("Gravity Adjustment", "0");
    store("Factor 1", "1.06");
    LoadHopsUtilization();
    EXPECT_EQ(hopsUtilTitle, "Custom Utilization Curve");
    EXPECT_DOUBLE_EQ(hopsUtilTable[1], 7);
    EXPECT_DOUBLE_EQ(hopsUtilTable[2], 6.0); // missing key: built-in value
    EXPECT_DOUBLE_EQ(hopsUtilTable[18], 35.5);
    EXPECT_DOUBLE_EQ(hopsUtilSlope[1], 1.4);
    // The correction is off, its factors are loaded all the same.
    EXPECT_EQ(hopsGravityMode, 0);
    EXPECT_DOUBLE_EQ(hopsGravityFactor1, 1.06);
    EXPECT_DOUBLE_EQ(hopsGravityFactor2, 0.2);
}

TEST_F(HopsUtilizationTest, DamagedValuesFallBackToTheirDefaults)
{
    // A hand-edited store must not keep the program from starting.
    store("Utilization 3", "lots");
    store("Gravity Adjustment", "linear");
    store("Factor 2", "");
    store("Factor 3", "0.02x");
    EXPECT_EQ(LoadHopsUtilization(), 0);
    EXPECT_DOUBLE_EQ(hopsUtilTable[3], 8.0);
    EXPECT_EQ(hopsGravityMode, 1);
    EXPECT_DOUBLE_EQ(hopsGravityFactor2, 0.2);
    EXPECT_DOUBLE_EQ(hopsGravityFactor3, 0.02);
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(HopsUtilizationTest, SaveWritesTheWholeSectionAndLoadReadsItBack)
{
    HopsUtilizationValues v;
    v.title = "Tinseth";
    for (int i = 0; i < 18; ++i) v.table[static_cast<size_t>(i)] = std::min(5.0 + 1.7 * i, 40.0);
    v.table[3] = 10.1;
    v.gravityMode = 2;
    v.factors = {1.0, 0.000125, 0.02};
    saveHopsUtilization(v);

    // The values are the program's at once, with base and slope.
    EXPECT_EQ(hopsUtilTitle, "Tinseth");
    EXPECT_EQ(hopsGravityMode, 2);
    EXPECT_DOUBLE_EQ(hopsUtilBase[5], 10.1);

    QStringList keys = {"Title"};
    for (int i = 1; i <= 18; ++i) keys << QStringLiteral("Utilization %1").arg(i);
    keys << "Gravity Adjustment" << "Factor 1" << "Factor 2" << "Factor 3";
    QStringList expectedOrder;
    for (const QString& k : keys) expectedOrder << "Hops Utilization/" + k;
    EXPECT_EQ(settings.saveOrder, expectedOrder);
    EXPECT_EQ(stored("Utilization 1"), "5");
    EXPECT_EQ(stored("Utilization 4"), "10.1");
    EXPECT_EQ(stored("Gravity Adjustment"), "2");
    EXPECT_EQ(stored("Factor 1"), "1");
    EXPECT_EQ(stored("Factor 2"), "0.000125");
    EXPECT_EQ(stored("Factor 3"), "0.02");

    forget(); // a new run with the same store
    LoadHopsUtilization();
    EXPECT_EQ(hopsUtilTitle, "Tinseth");
    for (int i = 1; i <= 18; ++i) EXPECT_DOUBLE_EQ(hopsUtilTable[i], v.table[static_cast<size_t>(i - 1)]) << i;
    EXPECT_EQ(hopsGravityMode, 2);
    EXPECT_DOUBLE_EQ(hopsGravityFactor1, 1.0);
    EXPECT_DOUBLE_EQ(hopsGravityFactor2, 0.000125);
    EXPECT_DOUBLE_EQ(hopsGravityFactor3, 0.02);
}

TEST_F(HopsUtilizationTest, NoCorrectionIsStoredAsZeroFactors)
{
    HopsUtilizationValues v;
    v.title = "None";
    v.table.fill(25);
    saveHopsUtilization(v);
    EXPECT_EQ(stored("Gravity Adjustment"), "0");
    for (const char* k : {"Factor 1", "Factor 2", "Factor 3"}) EXPECT_EQ(stored(k), "0") << k;
    EXPECT_EQ(stored("Utilization 9"), "25");
    EXPECT_DOUBLE_EQ(hopsGravityCorrection(0.3), 1);
}

TEST_F(HopsUtilizationTest, GravityCorrectionByMode)
{
    LoadHopsUtilization();
    const struct {
        int16_t mode;
        double factor2, boilPoints, expected;
    } cases[] = {
        {1, 0.2, 0.08, 1.15},             // linear: 1 + (1.080 - 1.050) / 0.2
        {1, 0.2, 0.05, 1},                // exactly at the threshold
        {1, 0.2, 0.03, 1},                // below it
        {0, 0.2, 0.08, 1},                // switched off
        {2, 0.000125, 0.08, std::pow(8000.0, 0.03)},
        {2, 0.000125, 0.05, 1},
        {7, 0.2, 0.08, 1},                // an unknown mode corrects nothing
        {1, 0, 0.08, 1},                  // a factor that cannot divide: no correction
        {1, -0.2, 0.08, 1},
        {2, 0, 0.08, 1},
        {2, -2, 0.08, 1},
    };
    for (const auto& c : cases) {
        hopsGravityMode = c.mode;
        hopsGravityFactor2 = c.factor2;
        EXPECT_NEAR(hopsGravityCorrection(c.boilPoints), c.expected, 1e-12) << c.mode << " " << c.factor2;
    }
}

// The table's bitterness in a metric recipe: 28.35 g of hops in 18.93 liters
// boiled in 24.6 liters is the US recipe's ounce in 5 gallons boiled in 6.5,
// and gives the same IBU at the same gravity (up to the conversion tables'
// own rounding).
TEST_F(HopsUtilizationTest, MetricRecipeBitternessEqualsItsUsTwin)
{
    LoadHopsUtilization();
    IngredientGrid us, metric;
    ASSERT_TRUE(us.addIngredient(kindHops, "Cascade", 1, 1, 0, 5.5, 60, 0));
    ASSERT_TRUE(metric.addIngredient(kindHops, "Cascade", 28.349525, 3, 0, 5.5, 60, 0));
    const BitternessResult a = computeBitterness(snapshotRows(us), {5, 6.5, 1, 0.05});
    const BitternessResult b =
        computeBitterness(snapshotRows(metric), {5 * 3.7854118, 6.5 * 3.7854118, 4, 0.05});
    // 1 oz x 0.3 x 0.055 x 7490 / 5 = 24.7, boiled at 1.038: no gravity correction.
    EXPECT_NEAR(a.ibu, 1 * 0.30 * 0.055 * 7490 / 5, 1e-9);
    EXPECT_NEAR(b.ibu, a.ibu, 1e-3);
    EXPECT_EQ(b.text, a.text);
    // A higher gravity corrects both alike: boiled at 1.054, 1 + 0.0038 / 0.2.
    const BitternessResult c = computeBitterness(snapshotRows(us), {5, 6.5, 1, 0.07});
    const BitternessResult d =
        computeBitterness(snapshotRows(metric), {5 * 3.7854118, 6.5 * 3.7854118, 4, 0.07});
    EXPECT_NEAR(c.ibu, a.ibu / (1 + (0.07 * 5 / 6.5 - 0.05) / 0.2), 1e-9);
    EXPECT_NEAR(d.ibu, c.ibu, 1e-3);
}

} // namespace
