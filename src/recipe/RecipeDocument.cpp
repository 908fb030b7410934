/*
 * Keeps the open recipe in memory and carries each edit through to results and signals. A setter
 * writes its value and calls touch with flags; touch goes straight to settle or, inside a Batch,
 * collects the flags until the outermost one ends. settle recalculates, raises the changed flag
 * and then signals. The fermentation and comment boxes live in forms of their own beside the
 * record: populateRecipeForm fills them from it, and gatherRecipe writes them back before store
 * hands the record to the library.
 */
#include "recipe/RecipeDocument.h"
#include "recipe/RecipeScaling.h"
#include "recipe/HopsUtilization.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/RecipeCalc.h"
#include "recipe/RecipeCommands.h"
#include "recipe/RecipeSheet.h"
#include "recipe/Recipes.h"
#include "recipe/SmartInstructions.h"

#include <algorithm>
#include <memory>

namespace qv {

namespace {

// Guards indices that come from preferences or a stored recipe: one outside its list is not taken
// over.
bool inList(const QStringList& list, int index) { return index >= 0 && index < list.size(); }

// The conditioning box holds at most this many characters.
constexpr int kConditioningLength = 80;

// What a comment looks like after a trip through the comment box, as Save
// reads it back.
QString commentAsTyped(const QString& stored) { return commentFromBox(commentForBox(stored)); }

// The rows of each section, for telling which kinds a change touched.
std::array<std::vector<GridRow>, 4> rowsByKind(const IngredientGrid& grid)
{
    // Copies the item rows, those of collapsed sections too, into one list per kind. The total row
    // is left out by the loop bound and the headers by the item test.
    std::array<std::vector<GridRow>, 4> out;
    for (int r = 1; r < grid.lastRow(); ++r) {
        if (!grid.isItemRow(r)) continue;
        const int kind = grid.sectionOf(r);
        if (kind >= kindMalt && kind <= kindYeast) out[static_cast<size_t>(kind)].push_back(grid.rowAt(r));
    }
    return out;
}

bool sameRows(const std::vector<GridRow>& a, const std::vector<GridRow>& b)
{
    // Order counts, so two exchanged rows make a difference. The hidden flag is not compared, so
    // collapsing or expanding a section is no change to the ingredients.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].cells != b[i].cells || a[i].data != b[i].data) return false;
    return true;
}

} // namespace

RecipeDocument& currentRecipe() { return ProgramInstance<RecipeDocument>::get(); }

void resetCurrentRecipe() { ProgramInstance<RecipeDocument>::reset(); }

RecipeDocument::RecipeDocument()
{
    const QString na = QStringLiteral("N/A");
    // "N/A" reads as 0 in resultValues, so the marks can be compared at once, before a recipe has
    // been loaded.
    results_ = {na, na, na, na, na};
    compareMarks();
}

RecipeDocument::~RecipeDocument() = default;

// ---------------------------------------------------------------------------
// Captions

QString RecipeDocument::recipeTypeText() const { return recipeTypes.value(recipeType_); }

QString RecipeDocument::unitTypeCaption() const { return measureSystems.value(data_.recipe.recipeUnitType); }

QString RecipeDocument::volumeUnitsCaption() const { return volumeUnits.value(data_.recipe.recipeVolumeUnits); }

QString RecipeDocument::mashTypeCaption() const { return mashTypes.value(data_.recipe.mashType); }

QString RecipeDocument::mashEfficiencyCaption() const
{
    // A recipe without a mash has no mash efficiency to show; a new recipe's
    // form shows the preferred one until a recipe or mash data comes in.
    const bool shown = data_.recipe.mashType != 0 || efficiencyWithoutMash_;
    return shown ? shownNumber(data_.recipe.mashEfficiency, u"0") : QStringLiteral("N/A");
}

QString RecipeDocument::boilTimeCaption() const { return shownNumber(data_.recipe.boilTime, u"0"); }

QList<StyleListEntry> RecipeDocument::styleList() const { return filteredStyleList(styleNamesOf()); }

std::array<double, 5> RecipeDocument::resultValues() const
{
    // The numbers as the captions show them: Save stores these.
    // (the program's own captions, "N/A" none).
    const auto shown = [](const QString& t) { return parseBoxNumber(t).value_or(0); };
    // The order original gravity, final gravity, bitterness, colour, alcohol is fixed:
    // compareMarks and gatherRecipe pick the numbers by position.
    return {shown(results_.og), shown(results_.fg), shown(results_.ibu), shown(results_.color), shown(results_.alcohol)};
}

// ---------------------------------------------------------------------------
// Working out and announcing

unsigned RecipeDocument::maltTouch()
{
    // Only a gravity correction makes the bitterness depend on the malts.
    return touchColor | (hopsGravityMode != 0 ? touchBitterness : 0u);
}

unsigned RecipeDocument::kindTouch(int kind)
{
    // Gives the flags for the calculated results only; callers add touchCost where a cost can
    // move. Yeast leaves the bitterness out because attenuation moves the final gravity, while the
    // bitterness reads the original one. Other ingredients enter neither calculation.
    switch (kind) {
    case kindMalt: return maltTouch();
    case kindHops: return touchBitterness;
    case kindYeast: return touchColor; // the attenuation
    default: return 0;
    }
}

void RecipeDocument::touch(unsigned what)
{
    // Flags are merged, so two edits in one batch that both ask for the colour have it worked out
    // once.
    if (batchDepth_ > 0) {
        pending_ |= what;
        return;
    }
    settle(what);
}

RecipeDocument::Batch::Batch(RecipeDocument& doc) : doc_(doc) { ++doc_.batchDepth_; }

RecipeDocument::Batch::~Batch()
{
    // Only the outermost batch settles. pending_ is emptied and the depth is back at 0 before
    // settle runs, so a slot that edits the recipe during the signals starts with fresh flags and
    // settles its own change at once.
    if (--doc_.batchDepth_ > 0 || doc_.pending_ == 0) return;
    const unsigned what = doc_.pending_;
    doc_.pending_ = 0;
    doc_.settle(what);
}

void RecipeDocument::settle(unsigned what)
{
    // One order for every change: the bitterness reads the gravity the
    // colour leaves behind.
    if (what & touchCost) workOutCost();
    if (what & touchColor) workOutColor();
    if (what & touchBitterness) workOutBitterness();
    // The marks compare what the captions say, so they have to wait until the captions are
    // rewritten.
    if (what & (touchColor | touchBitterness | touchMarks)) compareMarks();
    // A recalculation announces the results by itself, so callers need not add touchResults.
    if (what & (touchCost | touchColor | touchBitterness | touchMarks)) what |= touchResults;
    // The flag goes up before the signals below, which are sent last so that their slots find
    // finished numbers and the right changed state.
    if (what & markChanged) recChanged();

    if (what & touchReplaced) Q_EMIT recipeReplaced();
    if (what & touchFields) Q_EMIT fieldsChanged();
    if (what & touchStyleList) Q_EMIT styleListChanged();
    if (what & touchIngredients) Q_EMIT ingredientsChanged();
    if (what & touchFermentation) Q_EMIT fermentationChanged();
    if (what & touchComments) Q_EMIT commentsChanged();
    if (what & touchResults) Q_EMIT resultsChanged();
}

void RecipeDocument::workOutCost()
{
    // The unrounded total is kept for the printed sheet; the last row of the grid gets only its
    // currency text.
    recipeTotalCost_ = recipeCost(snapshotRows(grid_));
    grid_.setText(grid_.lastRow(), colCost, shownCurrency(recipeTotalCost_));
}

void RecipeDocument::workOutColor()
{
    GravityInputs in;
    in.fermentVolume = data_.recipe.finalVolume;
    in.volumeUnits = data_.recipe.recipeVolumeUnits;
    in.mashEfficiency = data_.recipe.mashEfficiency;
    in.defaultAttenuation = defaultSettings.YeastAttenuation;
    const GravityResult r = computeGravity(snapshotRows(grid_), in);
    // The captions below are replaced in any case, with "N/A" when there is no volume, but the
    // kept points change only when there was something to compute.
    if (r.computed) gravityPoints_ = r.gravityPoints;
    results_.color = r.colorText;
    results_.og = r.ogText;
    results_.fg = r.fgText;
    results_.alcohol = r.alcoholText;
}

void RecipeDocument::workOutBitterness()
{
    BitternessInputs in;
    in.fermentVolume = data_.recipe.finalVolume;
    in.boilVolume = data_.recipe.initialVolume;
    in.volumeUnits = data_.recipe.recipeVolumeUnits;
    // These points are left by workOutColor. Called on its own, this method uses those of the last
    // gravity calculation, even if the malts have changed since.
    in.gravityPoints = gravityPoints_;
    const BitternessResult r = qv::computeBitterness(snapshotRows(grid_), in);
    results_.ibu = r.text;
    tooBitter_ = r.tooBitter;
    // Sent from inside the calculation, so the marks are not compared yet and resultsChanged has
    // not gone out. It is sent at each calculation that ends above the limit, not just at the
    // first.
    if (r.tooBitter) Q_EMIT tooBitter();
}

void RecipeDocument::compareMarks()
{
    const std::optional<StyleRanges> style = styleRangesOf(currentStyle_);
    // The comparison uses the shown numbers, so a mark agrees with its caption: a colour of 15.04
    // is judged as the 15.0 the user sees.
    const std::array<double, 5> v = resultValues();
    styleMarks_ = compareResults({v[0], v[1], v[2], v[3], v[4]}, style);
    hasStyleRanges_ = style.has_value();
}

double RecipeDocument::computeRecipeCost()
{
    // Worked out at once even inside a batch, because the caller gets the total back; only the
    // announcement waits for the batch to end.
    workOutCost();
    touch(touchResults);
    return recipeTotalCost_;
}

void RecipeDocument::computeRecipeColor()
{
    // Leaves the bitterness caption as it is. When the gravity may have moved too, recompute does
    // both in the right order.
    workOutColor();
    compareMarks();
    touch(touchResults);
}

void RecipeDocument::computeRecipeBitterness()
{
    workOutBitterness();
    compareMarks();
    touch(touchResults);
}

void RecipeDocument::recompute() { touch(touchCost | touchColor | touchBitterness); }

// ---------------------------------------------------------------------------
// The changed flag

void RecipeDocument::recChanged()
{
    // The signal marks the step from unchanged to changed, so a run of edits sends it once until
    // recReset.
    if (changed_) return;
    changed_ = true;
    Q_EMIT changedStateChanged(true);
}

void RecipeDocument::recReset()
{
    if (!changed_) return;
    changed_ = false;
    Q_EMIT changedStateChanged(false);
}

// ---------------------------------------------------------------------------
// A whole recipe

void RecipeDocument::initRecipeForm(const QString& title)
{
    const Preferences& p = defaultSettings;
    grid_.clearIngredientRows();

    // An empty title gets the standard name, and a long one is cut to what the title holds.
    title_ = (title.isEmpty() ? QStringLiteral("Beer Recipe") : title).left(kTitleLength);
    // A preferred index outside its list is skipped here and for the units below, which leaves the
    // value already held.
    if (inList(recipeTypes, p.RecipeType)) recipeType_ = p.RecipeType;
    styleEntry_ = StyleEntry::NotSpecified;
    listedStyle_.clear();
    currentStyle_ = -1;

    // The units and mash data the window shows are the recipe's, so that the
    // calculations and Save use what the user sees.
    RecipeRecord& r = data_.recipe;
    r.initialVolume = p.InitialBoil;
    r.finalVolume = p.InitialFerm;
    showVolumesAsNumbers();
    if (inList(measureSystems, p.UnitMeasure)) r.recipeUnitType = p.UnitMeasure;
    if (inList(volumeUnits, p.VolumeUnits)) r.recipeVolumeUnits = p.VolumeUnits;
    r.mashType = 0;
    r.mashEfficiency = p.MashEff;
    efficiencyWithoutMash_ = true;
    r.boilTime = p.BoilTime;

    const QString na = QStringLiteral("N/A");
    results_ = {na, na, na, na, na};
    // Writes the total row for the emptied grid. Colour and bitterness are not worked out, so the
    // "N/A" captions just set remain.
    workOutCost();
    compareMarks();

    // A new recipe's fermentation: no stages, the first container and
    // carbonation, no note; the ageing row stays as it is.
    for (StageValues& s : fermentation_.stages) s = StageValues{};
    fermentation_.bottling = 0;
    fermentation_.carbonation = 0;
    fermentation_.conditioning.clear();
    comments_ = CommentsForm{};

    // Calls settle directly, so the new recipe is announced even inside a batch. touchResults
    // without touchColor signals the captions without recalculating them, and markChanged makes a
    // new recipe count as changed from the start.
    settle(touchReplaced | touchFields | touchStyleList | touchFermentation | touchComments | touchResults |
           markChanged);
}

void RecipeDocument::fillFermentationForm(const RecipeRecord& r)
{
    FermentationForm& f = fermentation_;
    for (size_t i = 0; i < 3; ++i)
        f.stages[i] = stageValues(r.fermentDuration[i], r.fermentUnits[i], r.fermentTemp[i], r.fermentVessel[i]);
    f.temperatureUnit = temperatureUnitLabel(r.recipeUnitType);
    f.bottling = checkedOption(r.primingContainer);
    f.carbonation = checkedOption(r.carbonation);
    f.conditioning = trimBlanks(r.primingComments).left(kConditioningLength);
    // A stored count below 1 means no ageing, whatever unit and temperature stand beside it.
    if (r.agingCount < 1) {
        f.ageing = false;
        f.ageingRow = StageValues{};
    } else {
        f.ageing = true;
        f.ageingRow.duration = r.agingCount;
        if (inList(timeUnits, r.agingUnits)) f.ageingRow.units = r.agingUnits;
        if (r.agingTemp != kNoTemperature) f.ageingRow.temp = r.agingTemp;
    }
}

void RecipeDocument::populateRecipeForm(const RecipeData& recipe)
{
    // Works on the document's own copy. r refers into it, so the corrections made on the way
    // (style name, efficiency, container, carbonation) become part of the open recipe, while the
    // caller's data stay untouched.
    data_ = recipe;
    RecipeRecord& r = data_.recipe;
    grid_.clearIngredientRows();
    efficiencyWithoutMash_ = false;

    // 1. Title and type.
    title_ = trimBlanks(r.recipeName).left(kTitleLength);
    if (inList(recipeTypes, r.recipeType)) recipeType_ = r.recipeType;

    // 2. The style, looked up by name among the listed styles; a name the
    // list does not hold is told and dropped.
    styleEntry_ = StyleEntry::NotSpecified;
    listedStyle_.clear();
    currentStyle_ = -1;
    const QString styleName = trimBlanks(r.styleName);
    if (!styleName.isEmpty()) {
        for (const StyleListEntry& e : styleList()) {
            // Letter case is ignored in the search, and the list's own spelling then replaces the
            // stored one in the record.
            if (e.text.compare(styleName, Qt::CaseInsensitive) == 0) {
                styleEntry_ = StyleEntry::Listed;
                listedStyle_ = e.text;
                currentStyle_ = e.index;
                r.styleName = fixedField(e.text, 60);
                break;
            }
        }
        if (styleEntry_ != StyleEntry::Listed) {
            // This goes out in the middle of loading: title and type are in place, but the
            // ingredient rows are empty and the volume texts and results are still the earlier
            // ones. A slot should tell the user and not read the recipe.
            Q_EMIT styleNotRecognized(styleName);
            styleEntry_ = StyleEntry::NotRecognized;
        }
    }
    if (styleEntry_ != StyleEntry::Listed) r.styleName = fixedField(QString(), 60);

    // 3, 4. Volumes; a recipe without a mash takes the preferred efficiency.
    // The record's numbers are the volumes; a volume of 5.25 shows "5.25", not "5.3".
    showVolumesAsNumbers();
    // The caption shows "N/A" for such a recipe, but the number is used for rows marked as mashed,
    // and it is what the caption shows once a mash type is chosen.
    if (r.mashType == 0) r.mashEfficiency = defaultSettings.MashEff;

    // 6. The stored results, shown until they are worked out again below.
    results_.color = shownNumber(r.color, u"0.0");
    results_.ibu = shownNumber(r.bitterness, u"0.0");
    results_.og = shownNumber(r.originalGravity, u"0.000");
    results_.fg = shownNumber(r.finalGravity, u"0.000");
    results_.alcohol = shownNumber(r.alcohol, u"0.0");

    // 7, 8. Ingredients in stored order, then their cost.
    const int items = std::clamp<int>(r.itemCount, 0, kMaxRecipeItems);
    for (int i = 1; i <= items; ++i) {
        // A successful addIngredient makes the new row current, which is how grid_.row() names it.
        // For a refused item, such as one with an unknown unit, the cost must not be set, or it
        // would land on the row added before it.
        const RecipeItemRecord& it = data_.items[static_cast<size_t>(i)];
        // A cost worked out from another unit's shows at its few digits again.
        if (grid_.addIngredient(it.itemType, trimBlanks(it.itemName), it.quantity, it.units, it.unitCost,
                                it.characteristic, it.colorOrBoilTime, it.mash))
            grid_.setUnitCost(grid_.row(), keptUnitCost(it.unitCost));
    }
    workOutCost();

    // 9 to 12. Fermentation, container, carbonation (out of range: the first
    // option), conditioning, ageing; the comments.
    r.primingContainer = checkedOption(r.primingContainer);
    r.carbonation = checkedOption(r.carbonation);
    fillFermentationForm(r);
    comments_.date = trimBlanks(r.dateCreated);
    comments_.idCode = trimBlanks(r.idCode);
    comments_.label = trimBlanks(r.labelText);
    // Passing the text through the box rules here lets setComment see an unedited comment as
    // equal, so opening and closing the comments window does not mark the recipe as changed.
    comments_.comment = commentAsTyped(data_.comments);

    // 14. Colour first: the bitterness uses the gravity it leaves.
    workOutColor();
    workOutBitterness();
    compareMarks();

    // The calculations have just run, so touchResults alone announces them; touchColor or
    // touchBitterness would repeat the work.
    settle(touchReplaced | touchFields | touchStyleList | touchFermentation | touchComments | touchResults);
    // 15. The recipe is as stored.
    recReset();
}

// ---------------------------------------------------------------------------
// Ingredient rows

bool RecipeDocument::AddIngredient(int16_t kind, const QString& name, double quantity, int16_t unitIndex,
                                   double unitCost, double characteristic, double colorOrBoilTime, int16_t mash)
{
    // Touches the grid and nothing else. The caller has to call touch afterwards, which lets a
    // whole list of rows be added with one recalculation.
    return grid_.addIngredient(kind, name, quantity, unitIndex, unitCost, characteristic, colorOrBoilTime, mash);
}

bool RecipeDocument::addNewIngredient(int kind)
{
    // The new row's values come from the preferences for its kind. If the grid refuses them, or
    // the kind is unknown, nothing is touched and false comes back.
    const Preferences& p = defaultSettings;
    bool added = false;
    switch (kind) {
    case kindMalt:
        added = AddIngredient(kindMalt, trimBlanks(p.MaltName), p.MaltQty, p.MaltUnits, p.MaltCost, p.MaltExtraction,
                              p.MaltColor, p.MaltMash);
        break;
    case kindHops:
        added = AddIngredient(kindHops, trimBlanks(p.HopsName), p.HopsQty, p.HopsUnits, p.HopsCost, p.HopsAlpha,
                              p.HopsBoil, 0);
        break;
    case kindOther:
        added = AddIngredient(kindOther, trimBlanks(p.OtherName), p.OtherQty, p.OtherUnits, p.OtherCost, 0, 0, 0);
        break;
    case kindYeast:
        added = AddIngredient(kindYeast, trimBlanks(p.YeastName), p.YeastQty, p.YeastUnits, p.YeastCost,
                              p.YeastAttenuation, 0, 0);
        break;
    default: return false;
    }
    if (added) touch(touchIngredients | touchCost | touchColor | touchBitterness | markChanged);
    return added;
}

void RecipeDocument::addIngredients(const std::vector<NewIngredient>& items)
{
    // Returns before touch, so an empty list does not mark the recipe as changed. Otherwise one
    // touch after the loop covers the whole list.
    if (items.empty()) return;
    for (const NewIngredient& i : items)
        if (AddIngredient(i.kind, i.name, i.quantity, i.unitIndex, i.unitCost.amount, i.characteristic, i.colorOrBoilTime,
                          i.mash))
            grid_.setUnitCost(grid_.row(), i.unitCost);
    touch(touchIngredients | touchCost | touchColor | touchBitterness | markChanged);
}

// Row 1 is the first malt as long as it is an item row; each removal moves the next malt up into
// it, until the hops header arrives there. An empty list therefore leaves a recipe without malts.
void RecipeDocument::replaceMalts(const std::vector<NewIngredient>& malts)
{
    while (grid_.rows() > 1 && grid_.isItemRow(1)) grid_.removeItemRow(1);
    for (const NewIngredient& m : malts)
        if (AddIngredient(kindMalt, m.name, m.quantity, m.unitIndex, m.unitCost.amount, m.characteristic, m.colorOrBoilTime,
                          m.mash))
            grid_.setUnitCost(grid_.row(), m.unitCost);
    touch(touchIngredients | touchCost | touchColor | touchBitterness | markChanged);
}

bool RecipeDocument::removeIngredient(int row)
{
    if (!grid_.removeItemRow(row)) return false;
    touch(touchIngredients | touchCost | touchColor | touchBitterness | markChanged);
    return true;
}

void RecipeDocument::swapIngredients(int rowA, int rowB)
{
    grid_.swapRows(rowA, rowB);
    // The results are sums or maxima over the rows and do not depend on their order, so nothing is
    // recalculated; the change still has to be saved.
    touch(markChanged);
}

void RecipeDocument::sortIngredients(GridSort order)
{
    // A sort that exchanged nothing leaves the recipe unchanged.
    if (grid_.sortSections(order) > 0) touch(markChanged);
}

void RecipeDocument::changeIngredients(const std::function<void(IngredientGrid&)>& change)
{
    // The callback may do anything to the grid, so the rows are copied before and after it and
    // compared by kind. A changed hop quantity gives bitterness and cost but leaves the colour
    // alone; a callback that only collapses a section ends at the test below without a signal.
    const auto before = rowsByKind(grid_);
    change(grid_);
    const auto after = rowsByKind(grid_);
    unsigned what = 0;
    for (int kind = kindMalt; kind <= kindYeast; ++kind)
        if (!sameRows(before[static_cast<size_t>(kind)], after[static_cast<size_t>(kind)]))
            what |= kindTouch(kind) | touchCost;
    if (what == 0) return;
    touch(what | touchIngredients | markChanged);
}

void RecipeDocument::setRowCell(int row, int col, const QString& text, unsigned what, std::optional<double> held)
{
    // Header rows and the total row are refused here, so the setters that use this method can pass
    // any row.
    if (!grid_.isItemRow(row)) return;
    grid_.setText(row, col, text, held);
    touch(what | markChanged);
}

void RecipeDocument::setIngredientName(int row, const QString& name) { setRowCell(row, colName, name, 0); }

void RecipeDocument::setIngredientQuantity(int row, const QString& quantity, std::optional<double> held)
{
    // The kind decides what follows: a malt moves the colour and gravity, a hop the bitterness,
    // and an ingredient of the other kind just the cost. Flags worked out for a header row are
    // dropped by setRowCell.
    setRowCell(row, colQuantity, quantity, kindTouch(grid_.sectionOf(row)) | touchCost, held);
}

void RecipeDocument::setIngredientCost(int row, const QString& cost, std::optional<double> held)
{
    setRowCell(row, colCost, cost, touchCost, held);
}

void RecipeDocument::setIngredientCharacteristic(int row, const QString& text, std::optional<double> held)
{
    setRowCell(row, colExtraction, text, kindTouch(grid_.sectionOf(row)), held);
}

void RecipeDocument::setIngredientColorOrBoil(int row, const QString& text, std::optional<double> held)
{
    if (!grid_.isItemRow(row)) return;
    const int kind = grid_.sectionOf(row);
    if (kind != kindHops) {
        // A malt's colour changes no gravity.
        setRowCell(row, colColor, text, kind == kindMalt ? touchColor : 0u, held);
        return;
    }
    // The row edit and a possible rise of the recipe's boil time are settled and announced
    // together.
    const Batch one(*this);
    setRowCell(row, colColor, text, touchBitterness, held);
    // A hop boiled longer than the recipe raises the recipe's boil time; a
    // shorter one never lowers it. Without two numbers nothing changes.
    const std::optional<double> recipeBoil = parseStrict(boilTimeCaption());
    const std::optional<double> hopBoil = parseStrict(text);
    // With a recipe boil of 60, a hop at 75 raises it to 75 and one at 15 leaves it. The recipe
    // side is the whole-minute caption, not the number behind it.
    if (recipeBoil && hopBoil && *recipeBoil < *hopBoil) setBoilTime(*hopBoil);
}

void RecipeDocument::setIngredientMash(int row, bool mashed)
{
    // The mash mark decides whether the efficiency is applied to the row, which moves colour and
    // gravity but not the cost.
    setRowCell(row, colMash, mashed ? QStringLiteral("Yes") : QStringLiteral("No"), maltTouch());
}

WeightUnitChange RecipeDocument::setIngredientUnit(int row, int unitIndex, double quantity, double unitCost)
{
    // Starts out as the given figures, which go back unchanged for a row that is no item and for
    // kinds without weight conversion. For those kinds the grid's quantity and cost are not
    // written either, only the unit.
    WeightUnitChange change{quantity, unitCost};
    if (!grid_.isItemRow(row)) return change;
    const int kind = grid_.sectionOf(row);
    // Has to be read before setRowData overwrites it, as the conversion needs both units.
    const int oldUnit = grid_.rowData(row);
    grid_.setText(row, colUnit, unitListOfKind(kind).value(unitIndex));
    grid_.setRowData(row, unitIndex);
    if (kind == kindMalt || kind == kindHops) {
        // 16 ounces at 0.10 become 1 pound at 1.60, so the row still costs 1.60.
        change = convertWeightUnit(quantity, unitCost, oldUnit, unitIndex);
        grid_.setValue(row, colQuantity, change.quantity);
        // The cost is kept whole for computing, shown at three digits once converted.
        if (oldUnit == unitIndex)
            grid_.setValue(row, colCost, change.unitCost);
        else
            grid_.setUnitCost(row, {change.unitCost, kConvertedCostDigits});
    }
    touch(kindTouch(kind) | touchCost | markChanged);
    return change;
}

// ---------------------------------------------------------------------------
// The recipe window's fields

void RecipeDocument::setTitle(const QString& title)
{
    // Cut before the comparison, so text typed beyond the limit does not count as a change.
    const QString t = title.left(kTitleLength);
    if (t == title_) return;
    title_ = t;
    touch(touchFields | markChanged);
}

void RecipeDocument::setRecipeType(int16_t type)
{
    if (type == recipeType_) return;
    recipeType_ = type;
    touch(touchFields | markChanged);
}

void RecipeDocument::chooseStyle(StyleEntry entry, const QString& name, int styleIndex)
{
    // A name counts only for a listed style; with the other entries it is ignored, so choosing the
    // same entry again is no change whatever name comes along.
    const QString listed = entry == StyleEntry::Listed ? name : QString();
    if (entry == styleEntry_ && listed == listedStyle_) return;
    styleEntry_ = entry;
    listedStyle_ = listed;
    if (entry == StyleEntry::Listed) {
        data_.recipe.styleName = fixedField(name, 60);
        currentStyle_ = styleIndex;
    } else {
        data_.recipe.styleName = fixedField(QString(), 60);
        currentStyle_ = -1;
    }
    // A style has no part in the calculations. Only its ranges change, so the marks are compared
    // again and the results stay.
    touch(touchFields | touchMarks | markChanged);
}

bool RecipeDocument::chooseListedStyle(const QString& name, int stylePosition)
{
    const QList<StyleListEntry> list = styleList();
    const StyleListEntry* chosen = nullptr;
    for (const StyleListEntry& e : list) {
        // Several entries may bear the same name. The one at the given position wins, otherwise
        // the first with that name.
        if (e.text != name) continue;
        if (!chosen) chosen = &e;
        if (e.index == stylePosition) {
            chosen = &e;
            break;
        }
    }
    if (!chosen) return false;
    chooseStyle(StyleEntry::Listed, chosen->text, chosen->index);
    return true;
}

void RecipeDocument::styleFilterChanged()
{
    // Only what the list offers changes; the recipe keeps its style.
    if (styleEntry_ == StyleEntry::Listed) {
        const QList<StyleListEntry> list = styleList();
        const bool listed = std::any_of(list.begin(), list.end(), [this](const StyleListEntry& e) {
            return e.text == listedStyle_;
        });
        if (!listed) {
            // Only the shown choice is dropped. currentStyle_ stays, so the marks keep their
            // ranges and need no new comparison.
            styleEntry_ = StyleEntry::NotSpecified;
            listedStyle_.clear();
        }
    }
    touch(touchStyleList | touchFields);
}

void RecipeDocument::styleTableChanged()
{
    // The style's place in the table may have moved: it is found by its name.
    currentStyle_ = -1;
    if (styleEntry_ == StyleEntry::Listed) {
        bool found = false;
        for (const StyleListEntry& e : styleList()) {
            if (e.text == listedStyle_) {
                currentStyle_ = e.index;
                found = true;
                break;
            }
        }
        if (!found) {
            styleEntry_ = StyleEntry::NotSpecified;
            listedStyle_.clear();
        }
    }
    // A style that the filter removed from the list can still be named in the record. It is looked
    // for in the whole table, where its position is the index, so that the marks can go on using
    // its ranges.
    if (styleEntry_ != StyleEntry::Listed) {
        if (const QString name = trimBlanks(data_.recipe.styleName); !name.isEmpty()) {
            const QList<std::pair<int, QString>> table = styleNamesOf();
            for (int i = 0; i < table.size(); ++i) {
                if (trimBlanks(table[i].second) == name) {
                    currentStyle_ = i;
                    break;
                }
            }
        }
    }
    touch(touchStyleList | touchFields | touchMarks);
}

void RecipeDocument::showVolumesAsNumbers()
{
    initialBoilVolumeText_ = recipeVolumeText(data_.recipe.initialVolume);
    fermentVolumeText_ = recipeVolumeText(data_.recipe.finalVolume);
}

// A typed volume is read here, once; the box keeps the text it shows. A text
// the box shows unchanged keeps the number it shows, whole.
namespace {

// The number a typed text stands for: what it reads as, none for an empty
// text, else the number held before it.
double typedOrHeld(const QString& text, std::optional<double> held, double now)
{
    // "5.5" gives 5.5 and an empty text 0. A text such as "5x" that reads as no number gives the
    // held number or, without one, the number the recipe has now.
    if (const std::optional<double> v = parseBoxNumber(text)) return *v;
    return trimBlanks(text).isEmpty() ? 0 : held.value_or(now);
}

} // namespace

void RecipeDocument::setFermentVolumeText(const QString& text, std::optional<double> held)
{
    if (text == fermentVolumeText_) return;
    fermentVolumeText_ = text;
    const double v = typedOrHeld(text, held, data_.recipe.finalVolume);
    // Going from "5" to "5.0" changes the text but not the number: the box text is kept and the
    // recipe marked as changed, but nothing is recalculated.
    const bool moved = v != data_.recipe.finalVolume;
    data_.recipe.finalVolume = v;
    // The volume dilutes colour and gravity as well as the bitterness.
    touch((moved ? touchColor | touchBitterness : 0u) | touchFields | markChanged);
}

void RecipeDocument::setInitialBoilVolumeText(const QString& text, std::optional<double> held)
{
    if (text == initialBoilVolumeText_) return;
    initialBoilVolumeText_ = text;
    const double v = typedOrHeld(text, held, data_.recipe.initialVolume);
    const bool moved = v != data_.recipe.initialVolume;
    data_.recipe.initialVolume = v;
    // The boil volume enters just the bitterness; colour and gravity are worked out from the
    // fermentation volume.
    touch((moved ? touchBitterness : 0u) | touchFields | markChanged);
}

void RecipeDocument::setFermentVolume(double volume)
{
    const QString shown = recipeVolumeText(volume);
    const bool moved = volume != data_.recipe.finalVolume;
    // With an equal number the method goes on only if the box shows it differently, say as typed
    // by the user. The text is then put right, without a recalculation and without marking the
    // recipe as changed.
    if (!moved && shown == fermentVolumeText_) return;
    data_.recipe.finalVolume = volume;
    fermentVolumeText_ = shown;
    touch(touchFields | (moved ? touchColor | touchBitterness | markChanged : 0u));
}

void RecipeDocument::setInitialBoilVolume(double volume)
{
    const QString shown = recipeVolumeText(volume);
    const bool moved = volume != data_.recipe.initialVolume;
    if (!moved && shown == initialBoilVolumeText_) return;
    data_.recipe.initialVolume = volume;
    initialBoilVolumeText_ = shown;
    touch(touchFields | (moved ? touchBitterness | markChanged : 0u));
}

void RecipeDocument::setVolumes(double initialBoilVolume, double fermentVolume)
{
    // The bitterness depends on both volumes. The batch has it worked out once from the new pair;
    // otherwise it would first be computed from one new and one old volume, and could raise the
    // too-bitter question for a mixture nobody chose.
    const Batch one(*this);
    setInitialBoilVolume(initialBoilVolume);
    setFermentVolume(fermentVolume);
}

void RecipeDocument::setVolumeUnits(int16_t index)
{
    // Changes the unit and leaves the numbers: a volume of 5 stays 5 in the new unit, so the
    // results move. moveToUnits is the method that converts.
    if (index == data_.recipe.recipeVolumeUnits) return;
    data_.recipe.recipeVolumeUnits = index;
    touch(touchColor | touchBitterness | touchFields | markChanged);
}

void RecipeDocument::setRecipeUnits(int16_t unitType, int16_t volumeUnitsIndex)
{
    const Batch one(*this);
    if (unitType != data_.recipe.recipeUnitType) {
        data_.recipe.recipeUnitType = unitType;
        // The unit type must be stored before followTemperatureUnit runs, which reads the new
        // label from the record.
        touch(touchFields | markChanged);
        followTemperatureUnit();
    }
    setVolumeUnits(volumeUnitsIndex);
}

void RecipeDocument::moveToUnits(int16_t unitType, int16_t volumeUnitsIndex)
{
    const Batch one(*this);
    // Taken before anything changes, as the conversions below need the old units. The figures are
    // converted first and the units set last; the batch keeps the calculations from running on new
    // numbers with old units.
    const RecipeMeasure from = measureOf(data_.recipe);
    const RecipeMeasure to = recipeMeasure(unitType, volumeUnitsIndex);
    changeRecord([&](RecipeRecord& r) { convertRecipeFigures(r, from, to); });
    // Stage 3 is the ageing row. An empty temperature stays empty, and a 68 in Fahrenheit becomes
    // 20 in Celsius.
    for (int stage = 0; stage <= 3; ++stage) {
        const std::optional<double> t = stageRow(stage).temp;
        if (t) setStageTemp(stage, convertTemperature(*t, from, to));
    }
    setRecipeUnits(unitType, volumeUnitsIndex);
}

void RecipeDocument::followTemperatureUnit()
{
    // The fermentation window's rows are labelled in the recipe's scale.
    const QString unit = temperatureUnitLabel(data_.recipe.recipeUnitType);
    if (unit == fermentation_.temperatureUnit) return;
    fermentation_.temperatureUnit = unit;
    // Only the label follows, the temperatures keep their numbers. The caller that changed the
    // unit is the one to mark the recipe as changed.
    touch(touchFermentation);
}

void RecipeDocument::setBoilTime(double minutes)
{
    if (minutes == data_.recipe.boilTime) return;
    data_.recipe.boilTime = minutes;
    // Nothing is recalculated: the bitterness uses the boil times of the hop rows, not this one.
    touch(touchFields | markChanged);
}

void RecipeDocument::setMashType(int16_t mashType)
{
    // Taken before the flag is cleared. Confirming "no mash" on a new recipe leaves the type at 0
    // but turns the caption from the preferred efficiency into "N/A", and that counts as a change.
    const bool captionChanges = efficiencyWithoutMash_ && mashType == 0;
    efficiencyWithoutMash_ = false;
    if (mashType == data_.recipe.mashType) {
        if (captionChanges) touch(touchFields | markChanged);
        return;
    }
    data_.recipe.mashType = mashType;
    // No calculation reads the mash type; the mash marks of the rows and the efficiency decide the
    // gravity.
    touch(touchFields | markChanged);
}

void RecipeDocument::setUnitMashData(const UnitMashData& d)
{
    RecipeRecord& r = data_.recipe;
    // The efficiency a new recipe's form showed without a mash gives way to "N/A".
    const bool differs = r.recipeUnitType != d.recipeUnitType || r.recipeVolumeUnits != d.recipeVolumeUnits ||
                         r.mashType != d.mashType || r.mashEfficiency != d.mashEfficiency ||
                         r.boilTime != d.boilTime || (efficiencyWithoutMash_ && d.mashType == 0);
    // The flag and the fields below may be overwritten only now that the comparison above has used
    // their old values.
    efficiencyWithoutMash_ = false;
    r.recipeUnitType = d.recipeUnitType;
    r.recipeVolumeUnits = d.recipeVolumeUnits;
    r.mashType = d.mashType;
    r.mashEfficiency = d.mashEfficiency;
    r.boilTime = d.boilTime;
    // The results are worked out again in any case, but the recipe is marked as changed only if
    // the data differed.
    touch(touchColor | touchBitterness | touchFields | (differs ? markChanged : 0u));
    followTemperatureUnit();
}

void RecipeDocument::takeDefaultMashEfficiency()
{
    if (data_.recipe.mashEfficiency == defaultSettings.MashEff) return;
    data_.recipe.mashEfficiency = defaultSettings.MashEff;
    // No markChanged here: taking over a preference does not count as an edit by the user.
    touch(maltTouch() | touchFields);
}

// The qualifier is needed, since the bare name would find this member itself. The record is
// repaired without any signal.
void RecipeDocument::applyWaterDefaults() { qv::applyWaterDefaults(data_.recipe, defaultSettings); }

void RecipeDocument::setWaterPlan(double mashRate, double spargeRate, double spargeTemp, double spargeVolume,
                                  double mashWaterVolume, bool userChanged)
{
    RecipeRecord& r = data_.recipe;
    r.mashRate = mashRate;
    r.spargeRate = spargeRate;
    r.spargeTemp = spargeTemp;
    r.spargeVolume = spargeVolume;
    r.mashWaterVolume = mashWaterVolume;
    // The figures are stored either way; the flag only tells whether the recipe now needs saving.
    if (userChanged) touch(markChanged);
}

void RecipeDocument::setMashSchedule(const std::function<void(RecipeRecord&)>& store)
{
    // The callback writes straight into the record, and the recipe counts as changed even if it
    // wrote the same values. It must keep to the mash schedule: volumes or units changed here
    // would be neither recalculated nor shown, which is what changeRecord is for.
    store(data_.recipe);
    touch(markChanged);
}

void RecipeDocument::changeRecord(const std::function<void(RecipeRecord&)>& change)
{
    const RecipeRecord before = data_.recipe;
    change(data_.recipe);
    // The whole record is compared with its copy, so a callback that ends with equal values causes
    // no signal.
    if (data_.recipe == before) return;
    // A volume text is rebuilt only when its number moved, so a text typed by the user survives
    // changes to other fields.
    if (data_.recipe.initialVolume != before.initialVolume)
        initialBoilVolumeText_ = recipeVolumeText(data_.recipe.initialVolume);
    if (data_.recipe.finalVolume != before.finalVolume) fermentVolumeText_ = recipeVolumeText(data_.recipe.finalVolume);
    touch(touchColor | touchBitterness | touchFields | markChanged);
}

// ---------------------------------------------------------------------------
// The fermentation window's boxes

StageValues& RecipeDocument::stageRow(int stage)
{
    // Does not check the index itself; callers must have limited it to 0..3.
    return stage == 3 ? fermentation_.ageingRow : fermentation_.stages[static_cast<size_t>(stage)];
}

void RecipeDocument::setStageDuration(int stage, std::optional<double> duration)
{
    // The range test has to come first, as stageRow would otherwise index past the stages. Two
    // empty durations are equal, while an empty one and 0 differ.
    if (stage < 0 || stage > 3 || stageRow(stage).duration == duration) return;
    stageRow(stage).duration = duration;
    touch(touchFermentation | markChanged);
}

void RecipeDocument::setStageUnits(int stage, int16_t unitIndex)
{
    if (stage < 0 || stage > 3 || stageRow(stage).units == unitIndex) return;
    stageRow(stage).units = unitIndex;
    touch(touchFermentation | markChanged);
}

void RecipeDocument::setStageTemp(int stage, std::optional<double> temp)
{
    if (stage < 0 || stage > 3 || stageRow(stage).temp == temp) return;
    stageRow(stage).temp = temp;
    touch(touchFermentation | markChanged);
}

void RecipeDocument::setStageVessel(int stage, int16_t vesselIndex)
{
    // The limit is 2 here because the ageing row takes no vessel.
    if (stage < 0 || stage > 2 || stageRow(stage).vessel == vesselIndex) return;
    stageRow(stage).vessel = vesselIndex;
    touch(touchFermentation | markChanged);
}

void RecipeDocument::clearStageWithoutDuration(int stage)
{
    if (stage < 0 || stage > 3) return;
    StageValues& row = stageRow(stage);
    // A row without a duration above 0 counts as unused, so its unit, temperature and vessel are
    // cleared with it. The next test keeps an already empty row from marking the recipe as
    // changed.
    if (row.duration.value_or(0) > 0) return;
    if (row == StageValues{}) return;
    row = StageValues{};
    touch(touchFermentation | markChanged);
}

void RecipeDocument::setAgeing(bool on)
{
    if (on == fermentation_.ageing) return;
    fermentation_.ageing = on;
    // Switching ageing off empties its row, so switching it on again does not bring the old values
    // back.
    if (!on) fermentation_.ageingRow = StageValues{};
    touch(touchFermentation | markChanged);
}

void RecipeDocument::setBottling(int16_t option)
{
    // Options run from 0 to 3; another value is ignored and not replaced by a default.
    if (option < 0 || option > 3 || option == fermentation_.bottling) return;
    fermentation_.bottling = option;
    touch(touchFermentation | markChanged);
}

void RecipeDocument::setCarbonation(int16_t option)
{
    if (option < 0 || option > 3 || option == fermentation_.carbonation) return;
    fermentation_.carbonation = option;
    touch(touchFermentation | markChanged);
}

void RecipeDocument::setConditioning(const QString& text)
{
    const QString t = text.left(kConditioningLength);
    if (t == fermentation_.conditioning) return;
    fermentation_.conditioning = t;
    touch(touchFermentation | markChanged);
}

// ---------------------------------------------------------------------------
// The comments window's boxes

namespace {

bool replaceText(QString& field, const QString& text)
{
    // The answer tells whether anything was replaced, so leaving a box unedited does not mark the
    // recipe as changed.
    if (field == text) return false;
    field = text;
    return true;
}

} // namespace

void RecipeDocument::setDateCreated(const QString& text)
{
    if (replaceText(comments_.date, text)) touch(touchComments | markChanged);
}

void RecipeDocument::setIdCode(const QString& text)
{
    if (replaceText(comments_.idCode, text)) touch(touchComments | markChanged);
}

void RecipeDocument::setLabelText(const QString& text)
{
    if (replaceText(comments_.label, text)) touch(touchComments | markChanged);
}

void RecipeDocument::setComment(const QString& text)
{
    if (replaceText(comments_.comment, commentAsTyped(text))) touch(touchComments | markChanged);
}

// ---------------------------------------------------------------------------
// Saving

void RecipeDocument::gatherRecipe(bool& hasYeast)
{
    RecipeRecord& r = data_.recipe;
    if (recipeType_ >= 0) r.recipeType = recipeType_;
    // Fills the item table from the grid, returns the number of items for the record and reports
    // whether a yeast is among them.
    r.itemCount = toInt16(gatherIngredients(grid_, data_.items, hasYeast));
    r.recipeName = fixedField(trimBlanks(title_), 60);
    r.styleName = fixedField(styleEntry_ == StyleEntry::Listed ? trimBlanks(listedStyle_) : QString(), 60);
    // The shown figures are stored: a gravity of 1.0543 goes in as 1.054, and "N/A" as 0.
    const std::array<double, 5> v = resultValues();
    r.originalGravity = v[0];
    r.finalGravity = v[1];
    r.bitterness = toInt16(v[2]);
    r.color = v[3];
    r.alcohol = v[4];

    const FermentationForm& f = fermentation_;
    for (size_t i = 0; i < 3; ++i) {
        const StageFields s = stageFields(f.stages[i]);
        r.fermentDuration[i] = s.duration;
        r.fermentUnits[i] = s.units;
        r.fermentTemp[i] = s.temp;
        r.fermentVessel[i] = s.vessel;
    }
    r.primingContainer = f.bottling > 0 ? f.bottling : 0;
    r.carbonation = f.carbonation > 0 ? f.carbonation : 0;
    r.primingComments = fixedField(f.conditioning, 80);
    const AgingFields a = agingFields(f.ageing, f.ageingRow.duration, f.ageingRow.units, f.ageingRow.temp);
    r.agingCount = a.count;
    r.agingUnits = a.units;
    r.agingTemp = a.temp;

    r.dateCreated = fixedField(comments_.date, 11);
    r.idCode = fixedField(comments_.idCode, 10);
    r.labelText = fixedField(comments_.label, 35);
    data_.comments = comments_.comment;
}

RecipeDocument::SaveResult RecipeDocument::save(RecipeLibrarian& library) { return store(library, false); }

RecipeDocument::SaveResult RecipeDocument::saveAs(RecipeLibrarian& library, int16_t slot)
{
    // The copy is a recipe not stored yet, in the slot it was given.
    data_.recipe.recipeId = slot;
    // Makes store take the path of a first save, which includes reading the title back from the
    // stored name.
    isNewRecipe_ = true;
    return store(library, true);
}

RecipeDocument::SaveResult RecipeDocument::settleChanges(Settle how, RecipeLibrarian* library)
{
    // Dropping clears the flag and nothing else; the edited values stay in the document until
    // another recipe replaces them. Without a library nothing is saved and the flag stays up.
    if (how == Settle::Drop) {
        recReset();
        return {};
    }
    if (!library) return {};
    return save(*library);
}

RecipeDocument::SaveResult RecipeDocument::store(RecipeLibrarian& library, bool select)
{
    SaveResult out;
    // The forms, title and captions reach the record only here, so this has to run before the
    // library gets the data.
    gatherRecipe(out.hasYeast);
    const bool firstSave = isNewRecipe_;
    out.saved = library.storeRecipe(data_, firstSave, select);
    // After a failed save the changed flag and the new-recipe mark stay as they were, so the save
    // can be tried again.
    if (!out.saved) return out;
    if (firstSave) {
        // The list may have numbered the name to keep the names apart: the title shows it.
        setTitle(trimBlanks(data_.recipe.recipeName));
        isNewRecipe_ = false;
    }
    // Has to follow setTitle, which marks the recipe as changed when the library altered the name.
    recReset();
    return out;
}

// ---------------------------------------------------------------------------
// What the tools and the printed sheet read

SmartInstructions RecipeDocument::buildSmartInstructions()
{
    SmartInstructionInputs in;
    // The grid and the record are lent as pointers into this document, while the form values below
    // are copied.
    in.grid = &grid_;
    in.recipe = &data_.recipe;
    // The sentences quote the boxes; the plan computes with the record's volumes.
    in.initialBoilVolume = initialBoilVolumeText_;
    in.fermentVolume = fermentVolumeText_;
    in.volumeUnits = volumeUnitsCaption();
    in.recipeType = recipeTypeText();
    const FermentationForm& f = fermentation_;
    // Stage index 1 is the secondary fermentation; an empty or negative duration goes in as 0.
    in.fermentation.secondaryDuration = std::max(0.0, f.stages[1].duration.value_or(0));
    in.fermentation.age = f.ageing;
    in.fermentation.ageDuration = f.ageingRow.duration.value_or(0);
    in.fermentation.ageUnits = timeUnits.value(f.ageingRow.units);
    in.fermentation.ageTemp = f.ageingRow.temp;
    return qv::buildSmartInstructions(in);
}

RecipeSheetData RecipeDocument::recipeSheetData() const
{
    RecipeSheetData d;
    d.title = trimBlanks(title_);
    d.dateCreated = comments_.date;
    d.idCode = comments_.idCode;
    d.comments = comments_.comment;
    d.fermentVolume = fermentVolumeText_;
    d.boilVolume = initialBoilVolumeText_;
    d.volumeUnitCaption = volumeUnitsCaption();
    d.color = results_.color;
    d.ibu = results_.ibu;
    d.og = results_.og;
    d.fg = results_.fg;
    d.alcohol = results_.alcohol;
    d.mashEfficiency = mashEfficiencyCaption();
    d.totalCost = recipeTotalCost_;
    // Stops before the total row, whose figure travels as totalCost. Headers and the rows of
    // collapsed sections are included.
    for (int r = 0; r < grid_.lastRow(); ++r) d.rows << grid_.rowAt(r).cells;
    d.recipe = data_.recipe;
    // The rates are per the recipe's own grain unit.
    d.grainUnit = measureOf(data_.recipe).weightUnit;
    d.mashGrainWeight = getMashGrainWeight(grid_, d.grainUnit);
    // Container, carbonation, conditioning and ageing come from the form, because the record
    // receives them only in gatherRecipe.
    const FermentationForm& f = fermentation_;
    d.bottling = f.bottling;
    d.carbonation = f.carbonation;
    d.conditioning = f.conditioning;
    d.ageing = f.ageing;
    d.ageingValue = f.ageingRow.duration.value_or(0);
    d.ageingUnit = timeUnits.value(f.ageingRow.units);
    d.ageingTemp = f.ageingRow.temp;
    return d;
}

WaterMgmtInputs RecipeDocument::waterMgmtInputs() const
{
    // getHopWeight takes this argument too; only the weight it returns goes into the inputs.
    int16_t longestBoil = 0;
    const double hopMass = getHopWeight(grid_, longestBoil);
    return qv::waterMgmtInputs(data_.recipe, defaultSettings,
                               getMashGrainWeight(grid_, measureOf(data_.recipe).weightUnit), hopMass);
}

} // namespace qv
