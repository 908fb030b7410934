/*
 * Checks how a grid of recipe ingredients behaves: where rows land, what their cells show, and how
 * rows are removed, collapsed, swapped, sorted and announced through Qt signals. The grid starts
 * with four section headers and a total row, and items are inserted below the header of their
 * kind, so a row number in a test depends on what was added before it. Tests fill the fixture's
 * grid through a small helper or directly when the remaining arguments matter, then compare the
 * whole name column or single cells. Conversion between weight units is tested apart from the
 * grid, as a plain function.
 */
#include "RecipeFixture.h"
#include "preferences/Measures.h"

#include <algorithm>
#include <array>

using namespace qv;

namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with an untouched grid
// and no rows carry over. Tests that need several fillings in one body call reset() themselves.
class IngredientGridTest : public test::RecipeTest {
protected:
    IngredientGrid grid;

    // Adds a row of a kind with only a name and a quantity that matter.
    void add(int kind, const QString& name, double qty = 1, int unit = 0, double extra = 0, double colorOrBoil = 0)
    {
        // The fixed arguments are a unit cost of 1.0 and a mash flag of 0. ASSERT_TRUE in a helper
        // leaves only the helper, so after a refused row the test goes on with that failure
        // recorded.
        ASSERT_TRUE(grid.addIngredient(kind, name, qty, unit, 1.0, extra, colorOrBoil, 0));
    }

    QStringList names() const
    {
        // Headers and the total row are included, so one comparison checks both the order of the
        // items and the section they ended up in.
        QStringList out;
        for (int r = 0; r < grid.rows(); ++r) out << grid.text(r, colName);
        return out;
    }
};

TEST_F(IngredientGridTest, FreshGridHoldsTheFourHeadersAndTheTotalRow)
{
    ASSERT_EQ(grid.rows(), kFixedGridRows);
    EXPECT_EQ(names(), QStringList({"Malts", "Hops", "Other Ingredients", "Yeast", "Estimated Total Cost"}));
    const QStringList malts = {"-", "Malts", "Quantity", "Units", "Cost/Unit", "Extraction", "Color", "Mash"};
    const QStringList hops = {"-", "Hops", "Quantity", "Units", "Cost/Unit", "Alpha %", "Boil Time", ""};
    const QStringList other = {"-", "Other Ingredients", "Quantity", "Units", "Cost/Unit", "", "", ""};
    const QStringList yeast = {"-", "Yeast", "Quantity", "Units", "Cost/Unit", "Attenuation", "", ""};
    const QStringList total = {"-", "Estimated Total Cost", "", "", "$0.00", "", "", ""};
    const QStringList expected[] = {malts, hops, other, yeast, total};
    for (int r = 0; r < kFixedGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c) EXPECT_EQ(grid.text(r, c), expected[r][c]) << r << "," << c;
    for (int r = 0; r < kFixedGridRows; ++r) EXPECT_FALSE(grid.isItemRow(r));
    // The first row after each header; nothing after the total row.
    EXPECT_EQ(grid.findSectionRow(0), 1);
    // The sections are empty here, so the row after a header is simply the next header. The result
    // 0 can stand for "no such row" because row 0 is the first header and follows none.
    EXPECT_EQ(grid.findSectionRow(1), 2);
    EXPECT_EQ(grid.findSectionRow(3), 4);
    EXPECT_EQ(grid.findSectionRow(4), 0);
    EXPECT_EQ(grid.findSectionRow(7), 0);
}

TEST_F(IngredientGridTest, EachKindGoesToTheEndOfItsSectionInAnyOrder)
{
    // Must start in ascending order: next_permutation returns false once it wraps around to the
    // sorted order, so a sorted start is what makes the loop cover all 24 orders. The do-while
    // form includes the starting order itself.
    std::array<int, 4> order = {0, 1, 2, 3};
    const char* itemNames[] = {"malt", "hop", "other", "yeast"};
    const QStringList expected = {"Malts", "malt", "Hops", "hop", "Other Ingredients", "other", "Yeast", "yeast",
                                  "Estimated Total Cost"};
    do {
        // Without this, items from the previous order would pile up and the expected list would no
        // longer match.
        grid.reset();
        for (int kind : order) add(kind, QString::fromLatin1(itemNames[kind]));
        EXPECT_EQ(names(), expected) << order[0] << order[1] << order[2] << order[3];
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(IngredientGridTest, NewRowsKeepTheOrderTheyWereAddedAndBecomeCurrent)
{
    add(kindYeast, "Y1");
    add(kindMalt, "A");
    add(kindHops, "H");
    // Moves the selection to the header first, so the checks below can tell that adding B moved
    // it. B lands on row 2, below A, and the selection then spans from the name to the mash
    // column.
    grid.setCurrent(0, 1, 1);
    add(kindMalt, "B");
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), colMash);
    EXPECT_EQ(grid.colSel(), colName);
    add(kindYeast, "Y2");
    // The new yeast sits right above the total row, below the older one.
    EXPECT_EQ(names(), QStringList({"Malts", "A", "B", "Hops", "H", "Other Ingredients", "Yeast", "Y1", "Y2",
                                    "Estimated Total Cost"}));
    EXPECT_EQ(grid.row(), 8);
}

TEST_F(IngredientGridTest, CellsOfEachKind)
{
    // The last argument is the mash flag: -1 and 1 both show "Yes", 0 shows "No", and kinds other
    // than malt leave that cell blank whatever is passed. The two numbers before it also depend on
    // the kind: the 9s given to the moss are not shown, and the yeast's 0.75 appears as 75.
    ASSERT_TRUE(grid.addIngredient(kindMalt, "Pale", 10, 2, 1.25, 1.037, 3.5, -1));
    ASSERT_TRUE(grid.addIngredient(kindMalt, "Crystal", 1.25, 0, 2, 1.034, 60, 1));
    ASSERT_TRUE(grid.addIngredient(kindMalt, "Sugar", 0.5, 1, 0.5, 1.046, 0, 0));
    ASSERT_TRUE(grid.addIngredient(kindHops, "Cascade", 1, 1, 1.5, 5.5, 60, -1));
    ASSERT_TRUE(grid.addIngredient(kindOther, "Irish Moss", 1, 5, 0.25, 9, 9, -1));
    ASSERT_TRUE(grid.addIngredient(kindYeast, "Ale Yeast", 1, 3, 6.5, 0.75, 9, -1));
    const QStringList rows[] = {
        {"", "Pale", "10.0", "Kg", "$1.25", "1.037", "3.5", "Yes"},
        {"", "Crystal", "1.25", "Lbs", "$2.00", "1.034", "60.0", "Yes"},
        {"", "Sugar", "0.5", "Oz", "$0.50", "1.046", "0.0", "No"},
        {"", "Cascade", "1.0", "Oz", "$1.50", "5.5", "60", ""},
        {"", "Irish Moss", "1.0", "Tsp", "$0.25", "", "", ""},
        {"", "Ale Yeast", "1.0", "Tube", "$6.50", "75", "", ""},
    };
    // Row numbers after all six inserts, headers counted: malts on 1 to 3, the Hops header on 4,
    // Cascade on 5, then moss and yeast on 7 and 9.
    const int at[] = {1, 2, 3, 5, 7, 9};
    // The row data holds the unit's index in the list of its own kind, so the same number can mean
    // different units: 3 is "Tube" for the yeast here.
    const int units[] = {2, 0, 1, 1, 5, 3};
    for (int i = 0; i < 6; ++i) {
        for (int c = 0; c < kGridColumns; ++c) EXPECT_EQ(grid.text(at[i], c), rows[i][c]) << at[i] << "," << c;
        EXPECT_EQ(grid.rowData(at[i]), units[i]);
    }
}

TEST_F(IngredientGridTest, AnUnknownKindOrUnitAddsNoRow)
{
    int inserted = 0;
    // Counting the signal shows that a refused call does not insert a row and take it out again,
    // which the row count alone would miss.
    QObject::connect(&grid, &IngredientGrid::rowInserted, [&] { ++inserted; });
    // Unit indexes start at 0 and the limit depends on the kind: 4 is already too high for malt,
    // while other ingredients accept up to 13.
    EXPECT_FALSE(grid.addIngredient(kindMalt, "x", 1, 4, 1, 1, 1, 0));
    EXPECT_FALSE(grid.addIngredient(kindOther, "x", 1, 14, 1, 1, 1, 0));
    EXPECT_FALSE(grid.addIngredient(kindYeast, "x", 1, -1, 1, 1, 1, 0));
    EXPECT_FALSE(grid.addIngredient(4, "x", 1, 0, 1, 1, 1, 0));
    EXPECT_FALSE(grid.addIngredient(-1, "x", 1, 0, 1, 1, 1, 0));
    EXPECT_EQ(grid.rows(), kFixedGridRows);
    EXPECT_EQ(inserted, 0);
    // The last unit of each list is fine.
    EXPECT_TRUE(grid.addIngredient(kindOther, "x", 1, 13, 1, 1, 1, 0));
}

TEST_F(IngredientGridTest, TabsInANameBecomeBlanks)
{
    add(kindMalt, "Two\tRow");
    EXPECT_EQ(grid.text(1, colName), "Two Row");
}

TEST_F(IngredientGridTest, KindOfTheCurrentRow)
{
    add(kindHops, "H");
    add(kindYeast, "Y");
    // The rows are now Malts 0, Hops 1, H 2, Other Ingredients 3, Yeast 4, Y 5 and the total 6.
    grid.setRow(2);
    EXPECT_EQ(grid.getRowKind(), kindHops); // no malt rows before it
    grid.setRow(5);
    EXPECT_EQ(grid.getRowKind(), kindYeast);
    grid.setRow(3); // "Other Ingredients" header: its own section
    EXPECT_EQ(grid.getRowKind(), 2);
    grid.setRow(grid.lastRow());
    // The total row reports 4, one past the last ingredient kind, so callers must not use the
    // result as a kind without checking it.
    EXPECT_EQ(grid.getRowKind(), 4);
    grid.setRow(0);
    EXPECT_EQ(grid.getRowKind(), 0);
}

TEST_F(IngredientGridTest, ClearingRemovesOnlyItemRows)
{
    grid.clearIngredientRows();
    EXPECT_EQ(grid.rows(), kFixedGridRows);
    for (int kind = 0; kind < 4; ++kind) {
        add(kind, "a");
        add(kind, "b");
    }
    // The argument is a row, not a kind: with two malts on rows 1 and 2, the Hops header sits on
    // row 3.
    grid.toggleSection(3); // hops collapsed
    grid.setText(grid.lastRow(), colCost, "$12.00");
    grid.clearIngredientRows();
    EXPECT_EQ(names(), QStringList({"Malts", "Hops", "Other Ingredients", "Yeast", "Estimated Total Cost"}));
    // Clearing keeps the fixed rows' own cells, so Hops, now on row 1, is still marked as
    // collapsed and the total keeps its amount.
    EXPECT_EQ(grid.text(1, colMarker), "+");
    EXPECT_EQ(grid.text(4, colCost), "$12.00");
    // The last yeast added had made row 11 current, and only rows 0 to 4 remain.
    EXPECT_EQ(grid.row(), 4); // was beyond the end: stays inside the grid
}

TEST_F(IngredientGridTest, OnlyItemRowsCanBeRemoved)
{
    add(kindMalt, "A");
    add(kindMalt, "B");
    EXPECT_FALSE(grid.removeItemRow(0));
    EXPECT_FALSE(grid.removeItemRow(grid.lastRow()));
    EXPECT_FALSE(grid.removeItemRow(99));
    // B moves up to row 1 after this, so row numbers taken before a removal are stale.
    EXPECT_TRUE(grid.removeItemRow(1));
    EXPECT_EQ(names(), QStringList({"Malts", "B", "Hops", "Other Ingredients", "Yeast", "Estimated Total Cost"}));
}

TEST_F(IngredientGridTest, CollapsingHidesTheSectionsRowsAndExpandingShowsThem)
{
    add(kindMalt, "M");
    add(kindHops, "H1");
    add(kindHops, "H2");
    add(kindOther, "O");
    // This is the header's row: Malts 0, M 1, Hops 2, H1 3, H2 4, Other Ingredients 5, O 6.
    const int hops = 2;
    EXPECT_TRUE(grid.toggleSection(hops));
    EXPECT_EQ(grid.text(hops, colMarker), "+");
    EXPECT_TRUE(grid.isRowHidden(3));
    EXPECT_TRUE(grid.isRowHidden(4));
    EXPECT_FALSE(grid.isRowHidden(1));
    EXPECT_FALSE(grid.isRowHidden(6));
    EXPECT_TRUE(grid.toggleSection(hops));
    EXPECT_EQ(grid.text(hops, colMarker), "-");
    EXPECT_FALSE(grid.isRowHidden(3));
    EXPECT_FALSE(grid.isRowHidden(4));
    // An item row toggles nothing; the total row only changes its sign.
    EXPECT_FALSE(grid.toggleSection(3));
    EXPECT_TRUE(grid.toggleSection(grid.lastRow()));
    EXPECT_EQ(grid.text(grid.lastRow(), colMarker), "+");
    for (int r = 0; r < grid.rows(); ++r) EXPECT_FALSE(grid.isRowHidden(r)) << r;
}

TEST_F(IngredientGridTest, SwappingExchangesCellsAndUnitsButNotTheMarker)
{
    ASSERT_TRUE(grid.addIngredient(kindHops, "Saaz", 8, 1, 1, 3.5, 60, 0));
    ASSERT_TRUE(grid.addIngredient(kindHops, "Magnum", 1, 0, 9, 12, 90, 0));
    // The unit index in the row data has to travel with the cells, otherwise the "Lbs" shown for
    // Magnum would disagree with the stored unit.
    grid.swapRows(2, 3);
    EXPECT_EQ(grid.text(2, colName), "Magnum");
    EXPECT_EQ(grid.text(2, colUnit), "Lbs");
    EXPECT_EQ(grid.rowData(2), 0);
    EXPECT_EQ(grid.text(3, colName), "Saaz");
    EXPECT_EQ(grid.text(3, colUnit), "Oz");
    EXPECT_EQ(grid.rowData(3), 1);
    // The marker column stays put in a swap, and the row still counts as an item afterwards.
    EXPECT_TRUE(grid.isItemRow(2));
    // A header never takes part.
    grid.swapRows(1, 2);
    EXPECT_EQ(grid.text(1, colName), "Hops");
}

TEST_F(IngredientGridTest, MovesStayInsideTheSection)
{
    add(kindMalt, "A");
    add(kindMalt, "B");
    add(kindHops, "H");
    EXPECT_FALSE(grid.canMoveUp(1));   // first malt
    EXPECT_TRUE(grid.canMoveDown(1));
    EXPECT_TRUE(grid.canMoveUp(2));
    EXPECT_FALSE(grid.canMoveDown(2)); // last malt
    // The neighbours of a lone item are headers, so it can move neither way.
    EXPECT_FALSE(grid.canMoveUp(4));   // only hop
    EXPECT_FALSE(grid.canMoveDown(4));
    EXPECT_FALSE(grid.canMoveUp(0));
    EXPECT_FALSE(grid.canMoveDown(3)); // header
}

struct SortCase {
    GridSort order;
    QStringList expected; // names of rows 0..last
};

TEST_F(IngredientGridTest, SortKeysOfEachOrder)
{
    // Rebuilds the same unsorted rows for each order, so that no case profits from the sorting
    // done by the one before.
    auto fill = [this] {
        grid.reset();
        // The 60 is a colour here but shares its column with the hops' boil time. If malts were
        // sorted by that column too, crystal would come first instead of Pale.
        add(kindMalt, "crystal", 1, 0, 1.034, 60);
        add(kindMalt, "Pale", 8, 0, 1.037, 2);
        add(kindMalt, "Munich", 1, 0, 1.035, 10);
        add(kindHops, "Saaz", 1, 1, 3.5, 5);
        add(kindHops, "Magnum", 0.5, 1, 12, 60);
        add(kindHops, "Cascade", 1, 1, 5.5, 60);
        add(kindHops, "Amarillo", 2, 1, 9, 5);
        add(kindOther, "Zest", 1, 5);
        add(kindOther, "apple", 1, 5);
        add(kindYeast, "Ale", 1, 0);
    };
    // Times and quantities sort from high to low, names from low to high. With TimeQuantityName,
    // Cascade and Magnum (60) precede Amarillo and Saaz (5), and within 60 Cascade's quantity of 1
    // beats Magnum's 0.5.
    const SortCase cases[] = {
        // Hops: boil time first, then quantity, then name. Malts: quantity, then name.
        {GridSort::TimeQuantityName,
         {"Malts", "Pale", "Munich", "crystal", "Hops", "Cascade", "Magnum", "Amarillo", "Saaz", "Other Ingredients",
          "Zest", "apple", "Yeast", "Ale", "Estimated Total Cost"}},
        // Boil time no longer counts.
        {GridSort::QuantityName,
         {"Malts", "Pale", "Munich", "crystal", "Hops", "Amarillo", "Cascade", "Saaz", "Magnum", "Other Ingredients",
          "Zest", "apple", "Yeast", "Ale", "Estimated Total Cost"}},
        // By character code: capitals first.
        {GridSort::Name,
         {"Malts", "Munich", "Pale", "crystal", "Hops", "Amarillo", "Cascade", "Magnum", "Saaz", "Other Ingredients",
          "Zest", "apple", "Yeast", "Ale", "Estimated Total Cost"}},
    };
    for (const SortCase& c : cases) {
        fill();
        // The result counts the exchanges made; the filling is out of order for all three sort
        // orders, so it must be above zero.
        EXPECT_GT(grid.sortSections(c.order), 0);
        EXPECT_EQ(names(), c.expected) << static_cast<int>(c.order);
        // Each row kept its own cells, so its unit and boil time travelled with it.
        for (int r = 0; r < grid.rows(); ++r) {
            if (grid.text(r, colName) == "Magnum") {
                EXPECT_EQ(grid.text(r, colColor), "60");
            }
            if (grid.text(r, colName) == "Pale") {
                EXPECT_EQ(grid.text(r, colQuantity), "8.0");
            }
        }
        // Sorted rows exchange nothing more.
        EXPECT_EQ(grid.sortSections(c.order), 0);
    }
}

TEST_F(IngredientGridTest, EqualKeysNeverExchangeRows)
{
    add(kindMalt, "Same", 1, 0);
    // Quantities are compared as bare numbers, without converting units: 1 Kg is heavier than 1
    // Lbs, yet the two rows tie and stay in place. The row data is what tells them apart
    // afterwards.
    add(kindMalt, "Same", 1, 2); // same name and quantity, other unit
    EXPECT_EQ(grid.sortSections(GridSort::QuantityName), 0);
    EXPECT_EQ(grid.rowData(1), 0);
    EXPECT_EQ(grid.rowData(2), 2);
}

// A typed text that is no number shows as typed and keeps the number given
// for it (the one the cell held before the typing began), else the row's
// number: no part of the text is read. An emptied cell holds none.
TEST_F(IngredientGridTest, ATextThatIsNoNumberKeepsTheNumberBeforeIt)
{
    add(kindMalt, "A", 1);
    add(kindMalt, "B", 2);
    grid.setText(1, colQuantity, "garbage");
    // Were the leading 0.25 read as the number, B would sort below A, whose number is 1. It keeps
    // 2 and moves to the top.
    grid.setText(2, colQuantity, "0.25 lb");
    EXPECT_EQ(grid.text(2, colQuantity), "0.25 lb");
    EXPECT_EQ(grid.number(1, colQuantity), 1.0);
    EXPECT_EQ(grid.number(2, colQuantity), 2.0);
    grid.sortSections(GridSort::QuantityName);
    EXPECT_EQ(grid.text(1, colName), "B");
    EXPECT_EQ(grid.text(2, colName), "A");
    // "8" read on the way to "8 lb 8" does not count once the text cannot be read.
    grid.setText(1, colQuantity, "8");
    EXPECT_EQ(grid.number(1, colQuantity), 8.0);
    // The third argument is the number to fall back on when the text cannot be read. Without it
    // the 8 from the previous call would remain.
    grid.setText(1, colQuantity, "8 lb 8", 2.0);
    EXPECT_EQ(grid.number(1, colQuantity), 2.0);
    grid.setText(1, colQuantity, "");
    EXPECT_EQ(grid.number(1, colQuantity), std::nullopt);
    // number() tells an empty cell from a zero one, while value() turns the missing number into 0.
    EXPECT_EQ(grid.value(1, colQuantity), 0);
}

// One conversion with its expected results; from and to are indexes into the weight units, and
// both costs are per unit, before and after the change.
struct UnitCase {
    double qty, cost;
    int from, to;
    double newQty;
    const char* qtyText; // as the quantity box shows it
    double newCost;
};

TEST_F(IngredientGridTest, WeightUnitChangeConvertsAndRounds)
{
    // The price is converted but not rounded, while quantities above 0.5 are rounded to one
    // decimal. 2 Lbs is about 0.907 Kg and becomes 0.9; going back, 0.9 Kg is about 1.984 Lbs and
    // becomes 2.0. Rounding 1 Oz, which is 0.0625 Lbs, in the same way would give 0.1, far too
    // much.
    const UnitCase cases[] = {
        {2, 1.00, 0, 2, 0.9, "0.9", 2.204622476},          // Lbs -> Kg
        {0.9, 2.204622476, 2, 0, 2.0, "2.0", 1.0},         // and back
        {8, 1.00, 1, 0, 0.5, "0.5", 16.0},                 // 0.5 is not rounded
        {1, 1.00, 1, 0, 0.0625, "0.06", 16.0},             // below 0.5 stays as it is
        {1, 1.00, 0, 3, 453.6, "453.6", 1.0 / 453.5924},   // Lbs -> Gr
    };
    for (const UnitCase& c : cases) {
        const WeightUnitChange r = convertWeightUnit(c.qty, c.cost, c.from, c.to);
        EXPECT_NEAR(r.quantity, c.newQty, 1e-9) << c.qty << " " << c.from << "->" << c.to;
        // The pattern keeps one decimal at least and two at most, so 0.0625 is shown as "0.06"
        // although the full value is kept.
        EXPECT_EQ(shownNumber(r.quantity, u"0.0#"), c.qtyText);
        EXPECT_NEAR(r.unitCost, c.newCost, 1e-6);
    }
    // A unit outside the list converts nothing.
    const WeightUnitChange same = convertWeightUnit(3, 2, 0, 7);
    EXPECT_EQ(same.quantity, 3);
    EXPECT_EQ(same.unitCost, 2);
}

TEST_F(IngredientGridTest, ChangesAreAnnouncedForTheView)
{
    int cells = 0, removed = 0, hidden = 0;
    QList<int> inserted;
    QObject::connect(&grid, &IngredientGrid::cellChanged, [&] { ++cells; });
    QObject::connect(&grid, &IngredientGrid::rowInserted, [&](int row) { inserted << row; });
    QObject::connect(&grid, &IngredientGrid::rowRemoved, [&] { ++removed; });
    QObject::connect(&grid, &IngredientGrid::rowHiddenChanged, [&] { ++hidden; });
    add(kindHops, "H");
    EXPECT_EQ(inserted, QList<int>({2}));
    grid.setText(2, colName, "H2");
    grid.setText(2, colName, "H2"); // no change, no signal
    // The count of one also shows that adding the row announced itself through rowInserted alone,
    // without a cellChanged for its cells.
    EXPECT_EQ(cells, 1);
    grid.toggleSection(1);
    // The signal comes once per row that changes visibility, and the section holds a single hop.
    EXPECT_EQ(hidden, 1);
    grid.clearIngredientRows();
    // A row hidden by its collapsed section is still removed and announced.
    EXPECT_EQ(removed, 1);
}

} // namespace
