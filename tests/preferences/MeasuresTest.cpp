/*
 * Checks the unit lists, the lookup of a unit by name, the stored conversion factors, and the
 * conversion of US gallons, pounds and Fahrenheit into a recipe's own units and back. A unit is
 * handled as an index into its list: the same number picks the name and the row or column of the
 * conversion matrix, so the list order checked first carries the later tests. Figures that must
 * stay bit for bit are compared with EXPECT_EQ, most computed ones with a tolerance.
 */
#include "preferences/Measures.h"
#include "support/QvTest.h"

using namespace qv;

namespace {

class MeasuresTest : public test::QvTest {};

TEST_F(MeasuresTest, ListsHaveTheirEntriesInOrder)
{
    EXPECT_EQ(weightUnits, (QStringList{"Lbs", "Oz", "Kg", "Gr"}));
    EXPECT_EQ(volumeUnits.size(), 8);
    EXPECT_EQ(volumeUnits.first(), QStringLiteral("US Barrels"));
    EXPECT_EQ(volumeUnits.last(), QStringLiteral("Imp Quarts"));
    EXPECT_EQ(otherUnits.size(), 14);
    // The weight units lead the longer list in the same order, so indexes 0 to 3 name the same
    // unit in both.
    EXPECT_EQ(otherUnits.mid(0, 4), weightUnits);
    EXPECT_EQ(recipeTypes.size(), 7);
    EXPECT_EQ(mashTypes.last(), QStringLiteral("Other"));
    EXPECT_EQ(batchStates, (QStringList{"New", "Primary", "Secondary", "Tertiary", "Bottled"}));
}

TEST_F(MeasuresTest, FindUnitIndex)
{
    const struct {
        const QStringList* list;
        // Highest index searched: with 3, "Each" is not looked for past the four weight names and
        // the default 9 comes back; with -1 nothing is searched.
        int last;
        const char* name;
        // Returned when no name matches. Letter case and blanks around the name are ignored, so "
        // KG  " finds index 2, but a leading tab is not stripped and "\tLbs" gives the default 3.
        int16_t def;
        int16_t expected;
    } cases[] = {
        {&weightUnits, 3, "  KG  ", 0, 2},   {&otherUnits, 13, "ml", 5, 10},      {&weightUnits, 3, "pounds", 1, 1},
        {&weightUnits, 3, "", 1, 1},         {&otherUnits, 3, "Each", 9, 9},      {&volumeUnits, -1, "Liters", 1, 1},
        {&otherUnits, 13, "Liters", 0, 9},   {&volumeUnits, 7, "Liters", 0, 4},   {&weightUnits, 3, "\tLbs", 3, 3},
        {&weightUnits, 3, "LBS", 3, 0},      {&mashTypes, 5, "step infusion", 0, 3}, {&weightUnits, 3, "Lb", 7, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findUnitIndex(*c.list, c.last, QString::fromLatin1(c.name), c.def), c.expected) << c.name;
    // Letters beyond ASCII compare by their lower case: the Kelvin sign lowers
    // to k, a long s stays itself.
    EXPECT_EQ(findUnitIndex(weightUnits, 3, QStringLiteral("\u212Ag"), 0), 2);
    // An upper-case comparison would turn the long s into S and find Lbs at index 0; the default 3
    // shows that it does not match.
    EXPECT_EQ(findUnitIndex(weightUnits, 3, QStringLiteral("lb\u017F"), 3), 3);
}

TEST_F(MeasuresTest, ConversionMatrices)
{
    EXPECT_EQ(weightConversion[0][1], 16.0);
    EXPECT_EQ(weightConversion[0][2], 0.4535924);
    EXPECT_EQ(weightConversion[1][3], 28.349525);
    EXPECT_EQ(volumeConversion[1][4], 3.7854118);
    EXPECT_EQ(volumeConversion[0][1], 31.0);
    EXPECT_EQ(volumeConversion[5][6], 36.0);
    EXPECT_DOUBLE_EQ(5 * volumeConversion[1][4], 18.927059);
    EXPECT_EQ(20 * volumeConversion[4][1], 20 * 0.264172037284185);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(weightConversion[i][i], 1.0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(volumeConversion[i][i], 1.0);
    // Stored constants, not derived: the round trips are not exactly 1.
    EXPECT_EQ(weightConversion[0][2] * weightConversion[2][0], 0.9999999999827824);
    // Going to litres and back loses about 5.3e-8 of the amount, or 2.6e-7 on 5 gallons, so the
    // return checks for volumes and rates below allow 1e-6 instead of 1e-9.
    EXPECT_EQ(volumeConversion[1][4] * volumeConversion[4][1], 0.9999999471655937);
}

// A recipe's own units, and the water preferences' US gallons, pounds and
// degrees Fahrenheit converted into them.
TEST_F(MeasuresTest, RecipeMeasureOfEachSystem)
{
    const struct {
        int16_t system, volume;
        const char *volumeName, *weightName, *temperatureName;
        // Expected results for 5 US gallons, 0.4 gallons per pound and 170 degrees Fahrenheit; for
        // quarts the first two are 5 x 4 = 20 and 0.4 x 4 = 1.6.
        double gallons5, rate04, fahrenheit170;
    } cases[] = {
        // A US recipe in gallons converts nothing: the figures stay bit for bit.
        {0, 1, "US Gallons", "Lbs", "\u00B0F", 5, 0.4, 170},
        // 0.4 US gal/lb = 0.4 x 3.7854118 L / 0.4535924 kg; 170 F = 76.67 C.
        {1, 4, "Liters", "Kg", "\u00B0C", 18.927059, 0.4 * 3.7854118 / 0.4535924, (170 - 32) / 1.8},
        {1, 3, "HectoLiters", "Kg", "\u00B0C", 0.18927059, 0.004 * 3.7854118 / 0.4535924, (170 - 32) / 1.8},
        {2, 6, "Imp Gallons", "Lbs", "\u00B0F", 5 * 0.832673841772752, 0.4 * 0.832673841772752, 170},
        {0, 2, "US Quarts", "Lbs", "\u00B0F", 20, 1.6, 170},
        // A volume unit outside the list is taken as US gallons.
        {0, 9, "US Gallons", "Lbs", "\u00B0F", 5, 0.4, 170},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volumeName);
        const RecipeMeasure m = recipeMeasure(c.system, c.volume);
        EXPECT_EQ(m.volumeName(), c.volumeName);
        EXPECT_EQ(m.weightName(), c.weightName);
        EXPECT_EQ(m.temperatureName(), QString::fromUtf8(c.temperatureName));
        EXPECT_NEAR(m.volumeFromGallons(5), c.gallons5, 1e-9);
        EXPECT_NEAR(m.rateFromGallonsPerPound(0.4), c.rate04, 1e-9);
        EXPECT_NEAR(m.temperatureFromFahrenheit(170), c.fahrenheit170, 1e-9);
        // And back.
        EXPECT_NEAR(m.volumeToGallons(c.gallons5), 5, 1e-6);
        EXPECT_NEAR(m.rateToGallonsPerPound(c.rate04), 0.4, 1e-6);
        EXPECT_NEAR(m.temperatureToFahrenheit(c.fahrenheit170), 170, 1e-9);
    }
    const RecipeMeasure us = recipeMeasure(0, 1);
    EXPECT_EQ(us.rateFromGallonsPerPound(0.333), 0.333);
    EXPECT_EQ(us.volumeFromGallons(0.12), 0.12);
    EXPECT_FALSE(us.convertsRates());
    EXPECT_TRUE(recipeMeasure(1, 4).convertsRates());
    EXPECT_EQ(fahrenheitToCelsius(212), 100.0);
    EXPECT_EQ(celsiusToFahrenheit(-40), -40.0);
    // The arguments are the amount, the index converted from and the index converted to: 2 Kg (2)
    // become 2000 Gr (3).
    EXPECT_EQ(convertWeight(2, 2, 3), 2000.0);
    EXPECT_EQ(convertWeight(2, 2, 7), 2.0); // no such unit: as it is
    EXPECT_EQ(convertVolume(5, 1, 4), 5 * 3.7854118);
}

} // namespace
