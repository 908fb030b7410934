/*
 * Checks the helpers that total up a recipe, from the ingredient grid or from stored records, and
 * those that shape its texts: file names, short names, the style list and captions. The grid cases
 * add rows step by step and then overwrite cells by row number, so the order of the additions
 * decides which ingredient a later line changes. The preferred malt unit and the style filter live
 * outside the fixture, and the helpers read them at the time of the call.
 */
#include "RecipeFixture.h"

using namespace qv;

namespace {

class RecipesTest : public test::RecipeTest {
protected:
    IngredientGrid grid;

    // An ASSERT in a helper leaves the helper alone, so a case goes on after a failed addition,
    // though it is marked as failed.
    void malt(double qty, int unit, int mash) { ASSERT_TRUE(grid.addIngredient(kindMalt, "m", qty, unit, 1, 1.037, 2, mash)); }
    void hop(double qty, int unit, double boil) { ASSERT_TRUE(grid.addIngredient(kindHops, "h", qty, unit, 1, 5, boil, 0)); }
};

TEST_F(RecipesTest, MashedGrainWeightCountsOnlyMaltsMarkedYes)
{
    EXPECT_EQ(getMashGrainWeight(grid), 0);
    // A mash mark of -1 or 1 shows as "Yes" and 0 as "No". Two pounds and 16 ounces make the 3.0
    // expected below.
    malt(2, 0, -1);  // 2 Lbs
    malt(16, 1, 1);  // 16 Oz
    malt(5, 0, 0);   // not mashed
    malt(7, 0, -1);
    // Row 0 is the malt header, so row 4 is the 7 lb malt just added.
    grid.setText(4, colMash, "yes"); // only "Yes" exactly
    hop(3, 0, 60);                   // hops never count
    EXPECT_DOUBLE_EQ(getMashGrainWeight(grid), 3.0);
    // In the preferred malt unit.
    defaultSettings.MaltUnits = 2;
    EXPECT_NEAR(getMashGrainWeight(grid), 3 * 0.4535924, 1e-9);
    // A collapsed section still counts.
    defaultSettings.MaltUnits = 0;
    grid.toggleSection(0);
    EXPECT_DOUBLE_EQ(getMashGrainWeight(grid), 3.0);
    // A text that is no number keeps the quantity before it; an emptied one counts nothing.
    grid.setText(1, colQuantity, "N/A");
    // Row 1 still counts its 2 lb here; once it is emptied, just the pound given in ounces is
    // left.
    EXPECT_DOUBLE_EQ(getMashGrainWeight(grid), 3.0);
    grid.setText(1, colQuantity, "");
    EXPECT_DOUBLE_EQ(getMashGrainWeight(grid), 1.0);
}

TEST_F(RecipesTest, HopWeightInOuncesAndTheLongestBoil)
{
    // Starts at a wrong value to show that the call sets it to 0 even when there are no hops.
    int16_t longest = 99;
    EXPECT_EQ(getHopWeight(grid, longest), 0);
    EXPECT_EQ(longest, 0);
    EXPECT_EQ(getMaxBoilTime(grid), 0);

    malt(10, 0, -1);
    hop(1, 1, 60);
    // This is one ounce in grams. Read back as 28.35 it is off by about 0.00002 ounce, well inside
    // the tolerance of 0.0001.
    hop(28.349525, 3, 15.9);
    // The grid holds the gram quantity as "28.35".
    EXPECT_NEAR(getHopWeight(grid, longest), 2.0, 1e-4);
    EXPECT_EQ(longest, 60);
    EXPECT_EQ(getMaxBoilTime(grid), 60);

    // Whole minutes, rounded down.
    grid.setText(3, colColor, "59.9");
    EXPECT_NEAR(getHopWeight(grid, longest), 2.0, 1e-4);
    // For hops the color column holds the boil time, and 59.9 is cut to 59, not rounded to 60.
    EXPECT_EQ(longest, 59);
    EXPECT_EQ(getMaxBoilTime(grid), 59);
    // No part of a text that is no number counts: the boil before it does.
    grid.setText(4, colColor, "75.5 min");
    // Row 4 keeps its earlier 15.9, so the 59 of row 3 is still the longest.
    EXPECT_EQ(getMaxBoilTime(grid), 59);
    grid.setText(4, colColor, "75.5");
    EXPECT_EQ(getMaxBoilTime(grid), 75);
}

TEST_F(RecipesTest, SectionRows)
{
    // The result is the row after the section's header. In an empty grid the four headers are rows
    // 0 to 3, so section 0 gives 1 and section 3 gives 4, one past the last row.
    EXPECT_EQ(grid.findSectionRow(0), 1);
    EXPECT_EQ(grid.findSectionRow(1), 2);
    EXPECT_EQ(grid.findSectionRow(3), 4);
    malt(1, 0, 0);
    malt(1, 0, 0);
    // Two malts push the hops header to row 3, so the section starts at 4.
    EXPECT_EQ(grid.findSectionRow(1), 4);
    EXPECT_EQ(grid.findSectionRow(2), 5); // empty hops: the next header
    // There is no section 4; 0 can stand for that because it is the first header's own row and so
    // no section's start.
    EXPECT_EQ(grid.findSectionRow(4), 0);
}

TEST_F(RecipesTest, StoredTotals)
{
    RecipeData d;
    EXPECT_EQ(getStoredMashGrainWeight(d), 0);
    EXPECT_EQ(getStoredRecipeCost(d), 0);
    auto item = [](int type, double qty, int units, double cost, int mash) {
        RecipeItemRecord r;
        r.itemType = static_cast<int16_t>(type);
        r.quantity = qty;
        r.units = static_cast<int16_t>(units);
        r.unitCost = cost;
        r.mash = static_cast<int16_t>(mash);
        return r;
    };
    // Items are counted from 1, so an item count of 4 takes in items 1 to 4.
    d.items[1] = item(0, 2, 0, 1.5, -1);
    d.items[2] = item(0, 16, 1, 2, -1);
    d.items[3] = item(0, 4, 0, 1, 0);
    d.items[4] = item(1, 2, 1, 1.25, -1); // hops never count as grain
    d.items[5] = item(0, 100, 0, 100, -1); // beyond the item count
    d.recipe.itemCount = 4;
    EXPECT_DOUBLE_EQ(getStoredMashGrainWeight(d), 3.0);
    // Quantity times unit cost, in the item's own unit: 2 x 1.5, 16 x 2, 4 x 1 and 2 x 1.25.
    // Unmashed malt and hops cost money too, so they count here.
    EXPECT_DOUBLE_EQ(getStoredRecipeCost(d), 3 + 32 + 4 + 2.5);
    d.recipe.itemCount = 0;
    EXPECT_EQ(getStoredMashGrainWeight(d), 0);
    d.recipe.itemCount = 500; // a damaged count reads no further than the 25 items
    EXPECT_GT(getStoredRecipeCost(d), 0);
}

TEST_F(RecipesTest, ReplaceCharAt)
{
    // Positions start at 1, so 2 is the comma. Zero or less changes nothing, and a position past
    // the end appends.
    const struct {
        const char* text;
        int position;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"A, B", 2, " and the", "A and the B"},
        {"A, B", 0, "x", "A, B"},
        {"A, B", -3, "x", "A, B"},
        {"A, B", 1, "", ", B"},
        {"A, B", 4, "C", "A, C"},
        {"A, B", 9, "!", "A, B!"},
    };
    for (const auto& c : cases) EXPECT_EQ(replaceCharAt(c.text, c.position, c.replacement), c.expected) << c.position;
}

TEST_F(RecipesTest, SafeFileNames)
{
    // The outer blanks go first, so none of them turns into an underscore; the flag decides just
    // about the blanks inside.
    EXPECT_EQ(makeSafeFileName(" Bob's IPA: Two ", true), "Bob-s_IPA-_Two");
    EXPECT_EQ(makeSafeFileName(" Bob's IPA: Two ", false), "Bob-s IPA- Two");
    EXPECT_EQ(makeSafeFileName("Amber Ale", true), "Amber_Ale");
    EXPECT_EQ(makeSafeFileName("a\"b/c\\d|e", false), "a-b-c-d-e");
    EXPECT_EQ(makeSafeFileName("../etc", false), "..-etc");
    EXPECT_EQ(makeSafeFileName("   ", true), "");
    QString title = QStringLiteral(" keep ");
    makeSafeFileName(title, true);
    // The title passed in stays as it was, unlike the argument of commasToTildes.
    EXPECT_EQ(title, " keep ");
}

TEST_F(RecipesTest, ShortNames)
{
    // Names are in lower case and at most eight characters, so "Extra Special Bitter Ale" ends
    // inside its second word. What stands before "--" is dropped, and a title that leaves nothing,
    // such as "...", becomes "beer".
    const struct {
        const char* title;
        const char* expected;
    } cases[] = {
        {"Pale Ale", "palal"},
        {"Oatmeal Stout", "oatmlstt"},
        {"India Pale Ale", "indplal"},
        {"Summer Ale -- Wheat Beer 2", "whtbr2"},
        {"Stout", "stt"},
        {"Aaa", "aa"},
        {"Extra Special Bitter Ale", "extrspcl"},
        {"Amber Ale", "ambral"},
        {"", "beer"},
        {"...", "beer"},
        {"Hey! Ale\\x", "hey!al\\x"},
        {"ABCDEFGHIJ", "abcdfghj"},
    };
    for (const auto& c : cases) EXPECT_EQ(makeShortName(c.title), c.expected) << c.title;
}

TEST_F(RecipesTest, CommasToTildesChangesItsArgument)
{
    QString text = QStringLiteral("Malt, Crystal, 60L");
    // The changed text is returned and also left in the argument, so a caller that needs the
    // commas must keep a copy.
    EXPECT_EQ(commasToTildes(text), "Malt~ Crystal~ 60L");
    EXPECT_EQ(text, "Malt~ Crystal~ 60L");
}

TEST_F(RecipesTest, RoundToTwentieth)
{
    // The border for rounding up lies below the middle: 0.51 goes down to 0.5, but 0.524 already
    // goes up to 0.55.
    const struct {
        double in, out;
    } cases[] = {
        {0.5, 0.5}, {0.3, 0.3}, {0.51, 0.5}, {0.6, 0.6}, {1.03, 1.05}, {0.524, 0.55}, {3.33, 3.35},
        {0.9071848, 0.9}, {1.98416, 2.0}, {0, 0}, {-2, -2}, {12.0, 12.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(roundToTwentieth(c.in), c.out, 1e-12) << c.in;
}

TEST_F(RecipesTest, StyleFilter)
{
    // The number is the style's source, and the index reported later is the place in this list.
    // Source 3 is not among the three that the filter knows, so that ale does not appear even with
    // the filter cleared.
    const QList<std::pair<int, QString>> styles = {
        {1, QStringLiteral("Stout   ")},
        {2, QStringLiteral("Pale Ale   ")},
        {0, QStringLiteral("my ale")},
        {2, QStringLiteral("Brown Ale")},
        {3, QStringLiteral("Unknown Source Ale")},
    };
    auto texts = [&] {
        QStringList out;
        for (const StyleListEntry& e : filteredStyleList(styles)) out << QString("%1:%2").arg(e.text).arg(e.index);
        return out;
    };
    // Trimmed, sorted without regard to case, with their table index.
    EXPECT_EQ(texts(), QStringList({"Brown Ale:3", "my ale:2", "Pale Ale:1", "Stout:0"}));

    styleFilterText = QStringLiteral("ale");
    EXPECT_EQ(texts(), QStringList({"Brown Ale:3", "my ale:2", "Pale Ale:1"}));
    styleFilterText = QStringLiteral("ALE");
    EXPECT_EQ(texts(), QStringList({"Brown Ale:3", "my ale:2", "Pale Ale:1"}));
    // The switches go by source number, so turning off the first removes "my ale", the style of
    // source 0.
    styleFilterSources = {false, true, true};
    EXPECT_EQ(texts(), QStringList({"Brown Ale:3", "Pale Ale:1"}));
    styleFilterSources = {false, false, false};
    EXPECT_TRUE(texts().isEmpty());

    clearStyleFilter();
    EXPECT_EQ(styleFilterText, "");
    // Four entries show that clearing resets the sources as well as the text.
    EXPECT_EQ(texts().size(), 4);
    EXPECT_TRUE(styleFilterAccepts(0, "x"));
    EXPECT_FALSE(styleFilterAccepts(-1, "x"));
}

TEST_F(RecipesTest, ExtractionPercentCaption)
{
    // The percentage is of 47 points: 37 / 47 = 78.7, shown as 79.
    EXPECT_EQ(extractionPercentCaption(1.037), "(79%)");
    EXPECT_EQ(extractionPercentCaption(1.047), "(100%)");
    EXPECT_EQ(extractionPercentCaption(0.99), "(0%)");
    EXPECT_EQ(extractionPercentCaption(1.0), "(0%)");
    // A gravity far out of range gives 0 as well, not the 2128 that the same division would make.
    EXPECT_EQ(extractionPercentCaption(2.0), "(0%)");
}

} // namespace
