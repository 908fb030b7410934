#include "calculators/YeastStarter.h"
#include "recipe/RecipeFixture.h"

using namespace qv;

namespace {

class YeastStarterTest : public test::RecipeTest {};

TEST_F(YeastStarterTest, StarterForEachMeasureSystem)
{
    const struct {
        double volume;
        int16_t system;
        const char* text;
    } cases[] = {{5.0, 0, "16 US Fl Oz"}, {6.0, 0, "19 US Fl Oz"}, {20, 1, "0.5 Liters"}, {5, 2, "20 Imp Fl Oz"}};
    for (const auto& c : cases) {
        const std::optional<StarterResult> r = starterVolume(c.volume, c.system);
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->text, c.text);
        EXPECT_EQ(r->unitLength, QString(c.text).section(' ', 1).size());
    }
    EXPECT_FALSE(starterVolume(0, 0));
    EXPECT_FALSE(starterVolume(-1, 1));
}

TEST_F(YeastStarterTest, KraeuseningByLevel)
{
    const struct {
        double gravity, volume;
        int16_t level, system, unit;
        const char* text;
    } cases[] = {
        {1.050, 5.0, 1, 0, 1, "51 US Fl Oz"},  {1.050, 5.0, 2, 0, 1, "60 US Fl Oz"},
        {1.050, 5.0, 0, 0, 1, "42 US Fl Oz"},  {1.040, 20, 1, 1, 4, "2.0 Liters"},
    };
    for (const auto& c : cases) {
        const std::optional<StarterResult> r = kraeuseningVolume(c.gravity, c.volume, c.level, c.system, c.unit);
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->text, c.text);
    }
    EXPECT_FALSE(kraeuseningVolume(1.000, 5, 1, 0, 1));
    EXPECT_FALSE(kraeuseningVolume(0, 5, 1, 0, 1)); // "N/A" reads as 0
    EXPECT_FALSE(kraeuseningVolume(1.050, 0, 1, 0, 1));
    EXPECT_EQ(carbonationLevelName(1), "Medium");
}

// The recipe's volume in any unit: the starter is a fortieth of the batch and
// the kraeusening wort is worked out from the batch in US gallons, each told
// in the unit word of the measure system.
TEST_F(YeastStarterTest, AnyVolumeUnitOfTheRecipe)
{
    const struct {
        double volume;
        int16_t system, unit;
        const char *starter, *kraeusening; // kraeusening at 1.040, Medium
    } cases[] = {
        // 20 l: 0.5 l; 5.2834 US gal x 12.8 / 128 = 0.528 US gal = 2.0 l.
        {20, 1, 4, "0.5 Liters", "2.0 Liters"},
        {0.2, 1, 3, "0.5 Liters", "2.0 Liters"},         // the same batch in hectoliters
        {5.2834410, 1, 1, "0.5 Liters", "2.0 Liters"},   // and in US gallons
        {20, 0, 2, "16 US Fl Oz", "64 US Fl Oz"},         // 20 US quarts are 5 US gallons
        {5, 0, 1, "16 US Fl Oz", "64 US Fl Oz"},
        // 5 imperial gallons: 800 imperial fl oz, a fortieth is 20; 6.0048 US gal x 12.8 =
        // 76.86 US fl oz = 0.6005 US gal = 80.0 imperial fl oz.
        {5, 2, 6, "20 Imp Fl Oz", "80 Imp Fl Oz"},
        {20, 2, 7, "20 Imp Fl Oz", "80 Imp Fl Oz"},      // 20 imperial quarts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.starter);
        const std::optional<StarterResult> s = starterVolume(c.volume, c.system, c.unit);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->text, c.starter);
        const std::optional<StarterResult> k = kraeuseningVolume(1.040, c.volume, 1, c.system, c.unit);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->text, c.kraeusening);
    }
}

TEST_F(YeastStarterTest, StarterLineInTheComment)
{
    const QString line = "Yeast Starter Volume: ";
    const struct {
        QString before;
        QString after;
    } cases[] = {
        {"", line + "16 US Fl Oz"},
        {"Brewed with Jo.", "Brewed with Jo.\r\n\r\n" + line + "16 US Fl Oz"},
        {"A\r\n\r\n" + line + "19 US Fl Oz\r\nB", "A\r\n\r\n" + line + "16 US Fl Oz\r\nB"},
        {line + "0.5 Liters then pitch", line + "16 US Fl Oz then pitch"},
        {line + "19 US Fl Oz", line + "16 US Fl Oz"},
        // A value in no known form stays; the new line comes after the text.
        {line + "a big one\r\nNext", line + "a big one\r\nNext\r\n\r\n" + line + "16 US Fl Oz"},
    };
    for (const auto& c : cases) EXPECT_EQ(insertStarterLine(c.before, "16 US Fl Oz"), c.after) << c.before.toStdString();
}

TEST_F(YeastStarterTest, YeastRowsBecomeOneStarter)
{
    IngredientGrid grid;
    ASSERT_TRUE(grid.addIngredient(kindOther, "Gypsum", 1, 5, 0, 0, 0, 0));
    ASSERT_TRUE(grid.addIngredient(kindYeast, "Ale", 2, 0, 2, 0.75, 0, 0));
    ASSERT_TRUE(grid.addIngredient(kindYeast, "Lager", 1, 3, 2, 0.75, 0, 0));
    const int lager = grid.row();
    EXPECT_TRUE(setYeastRowsToStarter(grid));
    for (int r : {lager - 1, lager}) {
        EXPECT_EQ(grid.text(r, colQuantity), "1");
        EXPECT_EQ(grid.text(r, colUnit), "Starter");
        EXPECT_EQ(grid.rowData(r), 2);
    }
    EXPECT_EQ(grid.text(grid.findSectionRow(2), colUnit), "Tsp");

    grid.reset();
    ASSERT_TRUE(grid.addIngredient(kindMalt, "Pale", 8, 0, 1, 1.036, 3, -1));
    EXPECT_FALSE(setYeastRowsToStarter(grid));
    EXPECT_EQ(grid.text(1, colQuantity), "8.0");
}

} // namespace
