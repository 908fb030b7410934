#pragma once
// The rules of the inventory window's edit panel: which field edits which
// column, how a field is rewritten when the user leaves it, how its text goes
// into the list, the values of a new item and the "±" quantity change.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace qv {

struct InvField {
    QString key;     // column key the field edits ("Item", "Qty", ...)
    QString label;   // caption of its label ("" for the comment: its button)
    int maxLength;   // characters the user can type; for an amount, the width the list aligns it to
    bool numeric;    // holds a number, not below nothing
    QString pattern; // rewrite on leaving: a number pattern, "Currency", or "" for none
    // The characters a number's box takes: for an amount, every digit its
    // record keeps (typedAmountLength), else maxLength.
    int typedLength = 0;
};

// The fields of a category's panel by field index.
const std::vector<InvField>& invPanelFields(int category);
// Field index of a column key in the category's panel; -1 when none.
int invPanelFieldIndex(int category, const QString& key);

// The text a field writes into its column: on the malt and hops panels the
// quantity, cost and extract or alpha columns are right-aligned to the
// field's length.
QString invCellTextFromField(int category, int fieldIndex, const QString& fieldText);
// A field's text after the user leaves it (unchanged for text fields).
QString invFieldTextOnLeaving(int category, int fieldIndex, const QString& text);

// A new item: the field texts by field index, the unit index, and for malt
// the mash flag, for yeast the type.
struct InvNewItem {
    QStringList fields;
    int unitIndex = 0;
    bool mash = false;
    QString yeastType;
};
InvNewItem invNewItemDefaults(int category);

// The yeast types of the type list.
const QStringList& yeastTypeNames();

// The quantity-change dialog's result: the change, or this marker for "Set to Zero".
inline constexpr double kInvQtySetToZero = -99999;
// The quantity after a "±" change: never below 0.
double invQtyAfterDelta(double quantity, double delta);

} // namespace qv

namespace qv {

// What "Add To Recipe" hands the current recipe for the item in the panel:
// the row in the item's own unit (unitIndex, an index into the category's
// unit list) at the item's cost per unit, the preferred quantity brought into
// that unit where both are weights, and the kind's values.
struct RecipeAddition {
    int16_t kind = 0;
    QString name;
    double quantity = 0;
    int16_t units = 0;
    double unitCost = 0;
    double value1 = 0;
    double value2 = 0;
    int16_t mash = 0;
};
// cat 0..3; fields by panel index.
RecipeAddition invRecipeAddition(int category, const QStringList& fields, int unitIndex, bool mash);
// The same for the item at `row` of the list, from the numbers it holds.
RecipeAddition invRecipeAddition(int category, int row, bool mash);

// What it hands the malt formulator: texts as the formulator's list takes
// them, the malt in its own unit as for the recipe.
struct FormulatorAddition {
    QString name, quantity, cost, targetPct, color, extract, mash;
    int16_t units = 0;
};
FormulatorAddition invFormulatorAddition(const QStringList& maltFields, int unitIndex, double totalPct, bool mash);

// The reorder scan: each item whose Reorder Qty is above 0 and whose quantity
// is at or below its threshold goes on the shopping list. Returns the count
// added; an item the list keeps in a unit its own does not convert into is
// not added, and told in *notConverted.
int scanInventoryForOrders(QStringList* notConverted = nullptr);

} // namespace qv
