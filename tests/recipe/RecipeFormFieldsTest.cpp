/*
 * Checks the conversions between a recipe's stored numbers and what its form holds. Fermentation
 * stages go from stored fields to optional values and back, with -1 for an unselected unit or
 * vessel and an empty optional for a blank number. The remaining tests cover ageing fields, option
 * indexes, the copying of grid rows into a record array, and comment line ends. Expected results
 * sit mostly in tables of cases, each run through the same checks.
 */
#include "RecipeFixture.h"
#include "recipe/RecipeFormFields.h"

using namespace qv;

namespace {

class RecipeFormFieldsTest : public test::RecipeTest {};

TEST_F(RecipeFormFieldsTest, StagesIntoTheRecipeAndBack)
{
    const std::optional<double> none;
    const struct {
        double duration;
        int16_t units;
        double temp;
        int16_t vessel;
        StageValues held;
    } cases[] = {
        {7, 0, 65.4, 1, {7.0, 0, 65.4, 1}},
        {0, 1, 50, 2, {none, -1, none, -1}}, // unused: nothing held, whatever else is stored
        {-3, 1, 50, 2, {none, -1, none, -1}},
        // A stage stored without unit or vessel keeps them unselected.
        {14, -1, 60, -1, {14.0, -1, 60.0, -1}},
        {14, 9, 60, 7, {14.0, -1, 60.0, -1}},
        {10.5, 1, kNoTemperature, 2, {10.5, 1, none, 2}},
    };
    for (const auto& c : cases) {
        const StageValues v = stageValues(c.duration, c.units, c.temp, c.vessel);
        EXPECT_EQ(v, c.held) << c.duration;
        // What is held is what is stored again, whole.
        const StageFields f = stageFields(v);
        // Only duration and temperature must survive the round trip for a used stage. Unit and
        // vessel may not: a stored unit of 9 is held as -1, so it cannot come back as 9.
        if (c.duration > 0) {
            EXPECT_EQ(f.duration, c.duration);
            EXPECT_EQ(f.temp, c.temp);
        } else {
            // A stored duration of -3 is not restored either; an unused stage is written back as 0
            // with unit -1.
            EXPECT_EQ(f.duration, 0);
            EXPECT_EQ(f.units, -1);
        }
    }
    EXPECT_EQ(stageNumberText(none), "");
    EXPECT_EQ(stageNumberText(10.5), "10.5");
}

TEST_F(RecipeFormFieldsTest, StagesFromTheRecipesNumbers)
{
    const std::optional<double> none;
    // A duration of 0 and an empty one both store the whole stage as unused, dropping the unit, 62
    // degrees and vessel entered beside it. An unused stage stores temperature 0, while a used
    // stage with a blank temperature stores kNoTemperature.
    const struct {
        StageValues held;
        double duration;
        int16_t units;
        double temp;
        int16_t vessel;
    } cases[] = {
        {{10.0, 1, 62.0, 2}, 10, 1, 62, 2},
        {{10.0, -1, 62.0, -1}, 10, -1, 62, -1}, // typed without unit or vessel
        {{0.0, 1, 62.0, 2}, 0, -1, 0, -1},
        {{none, 1, 62.0, 2}, 0, -1, 0, -1},
        {{10.0, 1, none, 2}, 10, 1, kNoTemperature, 2},
    };
    for (const auto& c : cases) {
        const StageFields f = stageFields(c.held);
        EXPECT_EQ(f.duration, c.duration) << c.held.duration.value_or(-1);
        EXPECT_EQ(f.units, c.units) << c.held.duration.value_or(-1);
        EXPECT_EQ(f.temp, c.temp) << c.held.duration.value_or(-1);
        EXPECT_EQ(f.vessel, c.vessel) << c.held.duration.value_or(-1);
    }
}

TEST_F(RecipeFormFieldsTest, AgeingOptionsAndTemperatureUnit)
{
    const AgingFields off = agingFields(false, 4.0, 1, 40.0);
    EXPECT_EQ(off.count, 0);
    EXPECT_EQ(off.units, -1);
    EXPECT_EQ(off.temp, -9999.0);
    const AgingFields blank = agingFields(true, 4.5, 1, std::nullopt);
    EXPECT_EQ(blank.count, 4); // halves to even
    EXPECT_EQ(blank.units, 1);
    EXPECT_EQ(blank.temp, -9999.0);
    // Zero is a real temperature and must not be taken for a blank one, which is stored as -9999.
    EXPECT_EQ(agingFields(true, 3.0, 2, 0.0).temp, 0.0);

    // No option set gives 0, the same as the first one set; with several set, the lowest index
    // wins.
    EXPECT_EQ(firstSetOption({false, false, false, false}), 0);
    EXPECT_EQ(firstSetOption({true, false, false, false}), 0);
    EXPECT_EQ(firstSetOption({false, false, true, true}), 2);
    // An index outside the options, on either side, falls back to the first.
    EXPECT_EQ(checkedOption(7), 0);
    EXPECT_EQ(checkedOption(-1), 0);
    EXPECT_EQ(checkedOption(3), 3);
    EXPECT_EQ(temperatureUnitLabel(1), QString::fromUtf8("°C"));
    EXPECT_EQ(temperatureUnitLabel(0), QString::fromUtf8("°F"));
    EXPECT_EQ(temperatureUnitLabel(2), QString::fromUtf8("°F"));
}

TEST_F(RecipeFormFieldsTest, GridRowsBecomeItemsInGridOrder)
{
    IngredientGrid g;
    // Rows are added yeast first, yet must come out as malts, hops, yeast, with the two malts in
    // the order they were added.
    ASSERT_TRUE(g.addIngredient(kindYeast, "D", 1, 0, 6, 0.75, 0, 0));
    ASSERT_TRUE(g.addIngredient(kindHops, "C", 2, 1, 1.5, 5.5, 60, 0));
    ASSERT_TRUE(g.addIngredient(kindMalt, "A", 8, 0, 1.25, 1.037, 3, -1));
    ASSERT_TRUE(g.addIngredient(kindMalt, "B", 1, 0, 1250, 1.035, 40, 0));
    std::array<RecipeItemRecord, kMaxRecipeItems + 1> items{};
    bool yeast = false;
    ASSERT_EQ(gatherIngredients(g, items, yeast), 4);
    EXPECT_TRUE(yeast);
    const struct {
        const char* name;
        int16_t type;
        double quantity;
        double cost;
        double characteristic;
        double color;
        int16_t mash;
    } expected[] = {
        {"A", 0, 8, 1.25, 1.037, 3, -1},
        {"B", 0, 1, 1250, 1.035, 40, 0}, // a grouped cost "$1,250.00" is read whole
        {"C", 1, 2, 1.5, 5.5, 60, 0},
        {"D", 3, 1, 6, 0.75, 0, 0},
    };
    for (int i = 0; i < 4; ++i) {
        // Items are filled from index 1, which is why the array has one element more than
        // kMaxRecipeItems.
        const RecipeItemRecord& it = items[static_cast<size_t>(i + 1)];
        EXPECT_EQ(trimBlanks(it.itemName), expected[i].name);
        // The name is held at a fixed length of 50, so it is trimmed before the comparison above.
        EXPECT_EQ(it.itemName.size(), 50);
        EXPECT_EQ(it.itemType, expected[i].type) << i;
        EXPECT_DOUBLE_EQ(it.quantity, expected[i].quantity) << i;
        EXPECT_DOUBLE_EQ(it.unitCost, expected[i].cost) << i;
        EXPECT_DOUBLE_EQ(it.characteristic, expected[i].characteristic) << i;
        EXPECT_DOUBLE_EQ(it.colorOrBoilTime, expected[i].color) << i;
        EXPECT_EQ(it.mash, expected[i].mash) << i;
    }
    EXPECT_EQ(items[2].units, 0);
    EXPECT_EQ(items[3].units, 1);

    // Never past the 25 entries; the count tells how many rows there were.
    g.clearIngredientRows();
    for (int i = 0; i < 27; ++i) ASSERT_TRUE(g.addIngredient(kindOther, QString::number(i), 1, 4, 1, 0, 0, 0));
    items = {};
    // The count can exceed what was stored, so it must be limited before it is used to index the
    // items.
    EXPECT_EQ(gatherIngredients(g, items, yeast), 27);
    // The flag was left true by the first call, so this also shows that it is cleared when no
    // yeast is present.
    EXPECT_FALSE(yeast);
    // Names start at "0", so the last slot, 25, holds "24".
    EXPECT_EQ(trimBlanks(items[25].itemName), "24");
}

TEST_F(RecipeFormFieldsTest, CommentLineEnds)
{
    EXPECT_EQ(commentForBox("a\r\nb\r\n\r\nc"), "a\nb\n\nc");
    // Only a line feed without a carriage return before it gains one. Existing pairs are not
    // doubled and a lone carriage return stays, so "\n\r\n\n" becomes three pairs.
    const struct {
        const char* box;
        const char* stored;
    } cases[] = {
        {"a\nb\n\nc", "a\r\nb\r\n\r\nc"}, {"a\r\nb", "a\r\nb"}, {"\na\n", "\r\na\r\n"},
        {"a\r\r\nb\rc", "a\r\r\nb\rc"}, {"\n\r\n\n", "\r\n\r\n\r\n"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(commentFromBox(QString::fromLatin1(c.box)), c.stored) << c.box;
}

} // namespace
