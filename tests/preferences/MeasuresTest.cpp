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
    EXPECT_EQ(otherUnits.mid(0, 4), weightUnits);
    EXPECT_EQ(recipeTypes.size(), 7);
    EXPECT_EQ(mashTypes.last(), QStringLiteral("Other"));
    EXPECT_EQ(batchStates, (QStringList{"New", "Primary", "Secondary", "Tertiary", "Bottled"}));
}

TEST_F(MeasuresTest, FindUnitIndex)
{
    const struct {
        const QStringList* list;
        int last;
        const char* name;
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
    EXPECT_EQ(volumeConversion[1][4] * volumeConversion[4][1], 0.9999999471655937);
}

} // namespace
