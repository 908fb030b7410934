#pragma once
// The rows of the recipe window's ingredient grid. The current recipe
// (RecipeDocument) owns one: while a recipe is open it is its only ingredient
// list; the window shows it, the calculations, totals, instructions and the
// save read it.
//
// Layout: row 0 is the "Malts" header; the sections malts, hops, other
// ingredients and yeast follow each other, each a header row and its item rows;
// the last row is the "Estimated Total Cost" row. Column 0 of a header or the
// total row holds "-" (expanded) or "+" (collapsed); column 0 of an item row is
// empty, and that is the only mark that tells the kinds apart. An item row's
// row data is the index of its unit in the unit list of its kind.
//
// An item row holds its quantity, unit cost, extraction (alpha, attenuation)
// and colour (boil time) as numbers; the cells show them, rounded as the
// columns show numbers, and every computation and the save take the numbers.
// A text typed into such a cell is read once, as a box reads it.
//
// The recipe window's grid view shows it through the row-model adapter; the
// look of its cells (fixed rows bold on the button face, numbers right) is
// part of the model.
#include "common/ItemModels.h"
#include "common/TextRules.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

// Kinds of ingredient, the same codes as a stored item's itemType.
enum IngredientKind : int16_t { kindMalt = 0, kindHops = 1, kindOther = 2, kindYeast = 3 };

// Item columns.
enum GridColumn : int {
    colMarker = 0,     // "-"/"+" on header and total rows, empty on items
    colName = 1,
    colQuantity = 2,
    colUnit = 3,       // unit name
    colCost = 4,       // unit cost, currency text (the total on the total row)
    colExtraction = 5, // extraction, alpha % or attenuation x 100
    colColor = 6,      // colour or boil time
    colMash = 7,       // "Yes"/"No" on malt rows
};

inline constexpr int kGridColumns = 8;
// Header rows and the total row: the grid's rows when it holds no ingredient.
inline constexpr int kFixedGridRows = 5;

struct GridRow {
    std::array<QString, kGridColumns> cells;
    // An item row's numbers by column (quantity, unit cost, extraction and
    // colour or boil time, as their cells show them: a yeast's attenuation
    // x 100); none where a typed text is no number.
    std::array<std::optional<double>, kGridColumns> values{};
    // The significant digits the unit cost is shown with: kConvertedCostDigits
    // once it was worked out for another unit.
    int costDigits = 15;
    int data = 0;        // unit index of an item row
    bool hidden = false; // row of a collapsed section

    // The number of a column; where none is held, its text read as a box
    // reads it, 0 for a text that is no number.
    double number(int col) const;
};

// Whether an item row's column holds a number.
bool isNumberColumn(int col);

// The sort orders of the "Recipe Sort" menu.
enum class GridSort { TimeQuantityName = 0, QuantityName = 1, Name = 2 };

class IngredientGrid : public RowModel {
    Q_OBJECT
public:
    IngredientGrid();

    // What the view shows.
    int rowCount() const override { return rows(); }
    int columnCount() const override { return kGridColumns; }
    QString cellText(int row, int col) const override { return text(row, col); }
    CellLook cellLook(int row, int col) const override;

    // Back to the header rows and the total row, all expanded, row 0 current.
    void reset();

    int rows() const { return static_cast<int>(rows_.size()); }
    int lastRow() const { return rows() - 1; }
    bool validRow(int r) const { return r >= 0 && r < rows(); }

    // Cells; reading outside the grid gives "", writing outside is ignored.
    // A text written into a number column of an item row is taken as typed:
    // the cell shows it, and its number is what it reads as a box reads it;
    // an empty text holds none. A text that reads as no number keeps `held`,
    // the number the cell stood for before it was typed (none given: the
    // number it holds now), so that nothing is worked out from a part of it.
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text, std::optional<double> held = std::nullopt);
    // An item row's number in a number column: the number it holds, whole
    // (none for an empty cell, or outside the item rows).
    std::optional<double> number(int row, int col) const;
    // The same where a number must be (GridRow::number; 0 outside the item rows).
    double value(int row, int col) const;
    // Keeps a number in a number column of an item row; the cell shows it.
    void setValue(int row, int col, double value);
    // The unit cost, shown at its digits.
    void setUnitCost(int row, UnitCost cost);
    // The unit cost of an item row with the digits it is shown at (value()'s
    // reading of a typed text, shown whole).
    UnitCost unitCost(int row) const;
    int rowData(int row) const;
    void setRowData(int row, int value);
    bool isRowHidden(int row) const override;
    const GridRow& rowAt(int row) const { return rows_.at(static_cast<size_t>(row)); }

    // An item row has an empty column 0.
    bool isItemRow(int row) const;
    // The number of rows 1..row whose column 0 is not empty: the kind of an
    // item row, the own section of a header row, 4 for the total row.
    int sectionOf(int row) const;
    // The first row after the header of `section` (0 malts .. 3 yeast); for an
    // empty section that is the next header. 0 when there is no such row.
    int findSectionRow(int section) const;

    // The current cell and the selection's end column.
    int row() const { return row_; }
    int col() const { return col_; }
    int colSel() const { return colSel_; }
    void setCurrent(int row, int col, int colSel);
    void setRow(int row) { setCurrent(row, col_, colSel_); }
    // The kind of the current row (see sectionOf).
    int16_t getRowKind() const { return static_cast<int16_t>(sectionOf(row_)); }

    // Adds one item row at the end of its kind's section and makes it current
    // (selection over columns 1..7). No row is added, and false comes back,
    // for a kind outside 0..3 or a unit index outside the kind's list.
    bool addIngredient(int kind, const QString& name, double quantity, int unitIndex, double unitCost,
                       double characteristic, double colorOrBoilTime, int mash);

    // Removes an item row; header rows and the total row stay (false).
    bool removeItemRow(int row);
    // Removes every item row.
    void clearIngredientRows();

    // Double-click on a header or the total row: "-" collapses the section
    // (its item rows hidden) and shows "+", "+" expands it again. Returns false
    // for an item row, which changes nothing.
    bool toggleSection(int row);

    // Exchanges columns 1..7 and the row data of two rows.
    void swapRows(int a, int b);
    // Whether the neighbour of an item row in that direction is an item too.
    bool canMoveUp(int row) const;
    bool canMoveDown(int row) const;
    // Exchange sort inside each section; returns the number of exchanges.
    int sortSections(GridSort order);

    // Besides the row model's signals (cellChanged, rowInserted, rowRemoved,
    // rowHiddenChanged, rowChanged, rowsReset after reset()):
Q_SIGNALS:
    void rowsSwapped(int a, int b);
    void currentChanged(int row, int col, int colSel);

private:
    bool sortsAfter(const GridRow& a, const GridRow& b, GridSort order, int section) const;

    std::vector<GridRow> rows_;
    int row_ = 0;
    int col_ = 1;
    int colSel_ = 1;
};

// The unit list of an ingredient kind: weightUnits for malt and hops,
// otherUnits for other ingredients, yeastUnits for yeast.
const QStringList& unitListOfKind(int kind);

// A weight-unit change of a malt or hop row: the quantity converted and rounded
// to a twentieth, the unit cost converted back so the row costs the same.
struct WeightUnitChange {
    double quantity = 0;
    double unitCost = 0;
};
WeightUnitChange convertWeightUnit(double quantity, double unitCost, int oldUnit, int newUnit);

} // namespace qv
