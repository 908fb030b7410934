#pragma once
// The current recipe: the one recipe the recipe window edits, with everything
// its windows show of it. It owns the recipe's record, its ingredient rows
// (the grid the recipe window shows), its fermentation and comment data as
// they are typed, its style, its slot in the library, the changed flag and
// the computed results.
//
// Every change goes through its operations. After each one it works the
// results out again in one place, in one order (cost, then colour with the
// gravities and alcohol, then bitterness, which reads the gravity the colour
// left, then the style marks), and announces what changed. The recipe window,
// its fermentation and comments windows and the tools are views of it: they
// read it, call its operations and show it again when it signals.
#include "common/RecipeRecords.h"
#include "recipe/IngredientGrid.h"
#include "recipe/RecipeFormFields.h"
#include "recipe/Recipes.h"
#include "recipe/SmartInstructions.h"
#include "recipe/StyleCheck.h"
#include "common/StateReset.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace qv {

struct RecipeSheetData;
struct WaterMgmtInputs;

// The fermentation window's values as the user fills them: stages 0..2
// (primary, secondary, tertiary), the ageing row (its duration is the ageing
// count, its vessel unused), the container and carbonation chosen (-1 none)
// and the conditioning note. The stages hold the numbers their boxes passed.
struct FermentationForm {
    std::array<StageValues, 3> stages;
    bool ageing = false;
    StageValues ageingRow;
    int16_t bottling = -1;
    int16_t carbonation = -1;
    QString conditioning;
    QString temperatureUnit = QStringLiteral("\u00B0F"); // of every row, from the recipe's measure system

    bool operator==(const FermentationForm&) const = default;
};

// The comments window's boxes: creation date, ID code, label text as typed,
// and the comment text with CR LF line ends.
struct CommentsForm {
    QString date, idCode, label, comment;
    bool operator==(const CommentsForm&) const = default;
};

// The result captions as the recipe window shows them ("1.048", "N/A").
struct RecipeResultTexts {
    QString og, fg, ibu, color, alcohol;
    bool operator==(const RecipeResultTexts&) const = default;
};

// What the style list shows: one of its two entries without a style, or a
// listed style.
enum class StyleEntry { NotRecognized = 0, NotSpecified = 1, Listed = 2 };

// The five fields of the units and mash dialog.
struct UnitMashData {
    int16_t recipeUnitType = 0;
    int16_t recipeVolumeUnits = 0;
    int16_t mashType = 0;
    double mashEfficiency = 0;
    double boilTime = 0;
};

// A new ingredient row as the tools hand it over.
struct NewIngredient {
    int16_t kind = 0;
    QString name;
    double quantity = 0;
    int16_t unitIndex = 0;
    UnitCost unitCost;
    double characteristic = 0;
    double colorOrBoilTime = 0;
    int16_t mash = 0;
};

// Where the document's recipe is kept: the recipe library answers for it.
class RecipeLibrarian {
public:
    virtual ~RecipeLibrarian() = default;
    // Stores the recipe (its slot may change), then lists it: the list shows
    // only what is stored. A recipe never stored (firstSave) is given a free
    // slot and a name numbered apart from the names listed, and gets its
    // entry, selected on request; a stored one has its entry show what it is
    // now. False when nothing was written, the reason already told: the list
    // is then as it was.
    virtual bool storeRecipe(RecipeData& recipe, bool firstSave, bool select) = 0;
};

class RecipeDocument : public QObject {
    Q_OBJECT
public:
    RecipeDocument();
    ~RecipeDocument() override;

    // The title holds at most this many characters: as many as the recipe file
    // keeps of a name, so a stored name opens and saves whole.
    static constexpr int kTitleLength = 60;

    // ---- what it holds ----

    // The record, its ingredients and comment. The fields no window shows
    // (slot, units, mash type and data, boil time, water, ...) and the
    // volumes are always current; the others are brought up to date from what
    // the windows show by gatherRecipe (Save does it).
    const RecipeData& data() const { return data_; }
    const RecipeRecord& recipe() const { return data_.recipe; }
    // The ingredient rows: the recipe's only ingredient list while it is open.
    // Its rows change through the operations below; the current cell and the
    // collapsed sections are the recipe window's to set.
    IngredientGrid& grid() { return grid_; }
    const IngredientGrid& grid() const { return grid_; }
    int ingredientRowCount() const { return grid_.rows() - kFixedGridRows; }

    QString title() const { return title_; }
    int16_t recipeType() const { return recipeType_; }
    QString recipeTypeText() const;
    // The volumes, in the recipe's volume unit: the numbers the recipe computes
    // with, saves and hands to the tools (the record holds them).
    double fermentVolume() const { return data_.recipe.finalVolume; }
    double initialBoilVolume() const { return data_.recipe.initialVolume; }
    // What the volume boxes show: the text as typed, else the number for the
    // eye (recipeVolumeText). Only for showing: never read back.
    QString fermentVolumeText() const { return fermentVolumeText_; }
    QString initialBoilVolumeText() const { return initialBoilVolumeText_; }
    // The captions of the units and mash data; an index outside its list shows "".
    QString unitTypeCaption() const;
    QString volumeUnitsCaption() const;
    QString mashTypeCaption() const;
    // "N/A" without a mash, unless mashed grain counts in the figures (or see initRecipeForm).
    QString mashEfficiencyCaption() const;
    QString boilTimeCaption() const;       // whole minutes

    // The style: what the style list shows, and the style's index in the
    // style table (gCurrentStyle), -1 for none.
    StyleEntry styleEntry() const { return styleEntry_; }
    QString listedStyle() const { return listedStyle_; }
    int currentStyle() const { return currentStyle_; }
    // The styles the list offers under the style filter, in list order.
    QList<StyleListEntry> styleList() const;

    const FermentationForm& fermentation() const { return fermentation_; }
    const CommentsForm& comments() const { return comments_; }

    const RecipeResultTexts& results() const { return results_; }
    // The bitterness last worked out is above what anyone would drink (tooBitter).
    bool isTooBitter() const { return tooBitter_; }
    // The result numbers as shown: OG, FG, IBU, colour, alcohol ("N/A" is 0).
    std::array<double, 5> resultValues() const;
    const std::array<StyleMark, 5>& styleMarks() const { return styleMarks_; }
    // Whether the recipe has a style the table holds (its details can be shown).
    bool hasStyleRanges() const { return hasStyleRanges_; }
    double recipeTotalCost() const { return recipeTotalCost_; }

    // gRecipeChanged: the recipe has unsaved changes.
    bool isChanged() const { return changed_; }
    // The recipe has no entry in the library yet.
    bool isNewRecipe() const { return isNewRecipe_; }
    void setNewRecipe(bool isNew) { isNewRecipe_ = isNew; }

    // ---- a whole recipe ----

    // An empty new recipe with the user's default units and mash data (the
    // preferred mash efficiency shown, though there is no mash); "Beer Recipe"
    // when the title is empty. The record's other fields are kept; the recipe
    // counts as changed.
    void initRecipeForm(const QString& title);
    // `recipe` becomes the current recipe: the forms show it, the results are
    // worked out again and it counts as unchanged. A style the style list
    // does not offer is announced (styleNotRecognized) and dropped.
    void populateRecipeForm(const RecipeData& recipe);

    // ---- the changed flag ----
    void recChanged();
    void recReset();

    // ---- results (each also runs the style comparison) ----
    double computeRecipeCost();
    void computeRecipeColor();
    void computeRecipeBitterness();
    // Cost, colour and bitterness: after a tool filled rows one by one.
    void recompute();

    // ---- ingredient rows ----

    // Adds a row at the end of its kind's section and makes it current; false
    // (no row) for a kind outside 0..3 or a unit outside the kind's list.
    // Nothing is worked out again: for filling a recipe row by row.
    bool AddIngredient(int16_t kind, const QString& name, double quantity, int16_t unitIndex, double unitCost,
                       double characteristic, double colorOrBoilTime, int16_t mash);
    // A new row of a kind (0..3) with the preferred name, quantity, unit and values.
    bool addNewIngredient(int kind);
    // Rows a tool adds (the last becomes current).
    void addIngredients(const std::vector<NewIngredient>& items);
    // Every malt row replaced by `malts` (the malt formulator's export).
    void replaceMalts(const std::vector<NewIngredient>& malts);
    bool removeIngredient(int row);
    void swapIngredients(int rowA, int rowB);
    void sortIngredients(GridSort order);
    // A tool's change to the rows; what depends on the rows it changed is
    // worked out again.
    void changeIngredients(const std::function<void(IngredientGrid&)>& change);

    // The edit panel writing into row `row` as the user types. While a typed
    // text reads as no number, the cell stands for `held` (the number it
    // held before the typing began; none: the number it holds now), and
    // every figure is worked out from that, never from a part of the text.
    void setIngredientName(int row, const QString& name);
    void setIngredientQuantity(int row, const QString& quantity, std::optional<double> held = std::nullopt);
    void setIngredientCost(int row, const QString& cost, std::optional<double> held = std::nullopt);
    // Extraction, alpha % or attenuation x 100.
    void setIngredientCharacteristic(int row, const QString& text, std::optional<double> held = std::nullopt);
    // Colour of a malt; boil time of a hop, which raises the recipe's boil
    // time when it is longer.
    void setIngredientColorOrBoil(int row, const QString& text, std::optional<double> held = std::nullopt);
    void setIngredientMash(int row, bool mashed);
    // Another unit for the row. A malt or hop row's quantity and unit cost
    // (the cost the panel holds) are converted so the row weighs and costs the
    // same; the converted pair is returned.
    WeightUnitChange setIngredientUnit(int row, int unitIndex, double quantity, double unitCost);

    // ---- the recipe window's fields ----
    void setTitle(const QString& title);
    void setRecipeType(int16_t type);
    // The style list's choice.
    void chooseStyle(StyleEntry entry, const QString& name = QString(), int styleIndex = -1);
    // Chooses the style of that name when the style list offers it; false
    // (the style as it was) when the filter hides it. Two sources may list a
    // style by the same name: the one at stylePosition in the style table is
    // taken when given, else the first listed.
    bool chooseListedStyle(const QString& name, int stylePosition = -1);
    // The style filter changed: a style it no longer lists is shown as
    // "<Not Specified>", while the recipe keeps it.
    void styleFilterChanged();
    // The style table changed: the style is found again by its name.
    void styleTableChanged();
    // A volume box as the brewer types it: the text is read once, as a box
    // reads it, into the volume, and shown as typed. A text that reads as no
    // number keeps `held` (the volume before the typing began; none: the
    // volume now); an empty one is no volume.
    void setFermentVolumeText(const QString& text, std::optional<double> held = std::nullopt);
    void setInitialBoilVolumeText(const QString& text, std::optional<double> held = std::nullopt);
    // Volumes the program works out (scaling, the water plan, a recipe read
    // from text): kept whole, shown by recipeVolumeText.
    void setFermentVolume(double volume);
    void setInitialBoilVolume(double volume);
    void setVolumes(double initialBoilVolume, double fermentVolume);
    void setVolumeUnits(int16_t index);
    // Measure system and volume unit together.
    void setRecipeUnits(int16_t unitType, int16_t volumeUnits);
    // The recipe moved into a measure system and volume unit (scaling): its
    // mash and sparge rates, water volumes and temperatures (in the record
    // and in the fermentation window's boxes) are converted along.
    void moveToUnits(int16_t unitType, int16_t volumeUnits);
    void setBoilTime(double minutes);
    void setMashType(int16_t mashType);
    // The units and mash dialog's OK.
    void setUnitMashData(const UnitMashData& d);
    // The units and mash dialog's "No Mash": the preferred efficiency, at once
    // and whatever the dialog's outcome. Not a change of the user's.
    void takeDefaultMashEfficiency();
    // Mash rate, sparge rate or sparge temperature out of range give way to
    // the preferences. Not a change of the user's.
    void applyWaterDefaults();
    // The water management's OK: the water figures, and the recipe counts as
    // changed when the user changed any.
    void setWaterPlan(double mashRate, double spargeRate, double spargeTemp, double spargeVolume,
                      double mashWaterVolume, bool userChanged);
    // The mash schedule's OK: `store` writes the steps into the record.
    void setMashSchedule(const std::function<void(RecipeRecord&)>& store);
    // A change of fields no window shows in a box (units, mash data, water,
    // schedule ...): the results are worked out again, and the recipe counts
    // as changed when a field differs.
    void changeRecord(const std::function<void(RecipeRecord&)>& change);

    // ---- the fermentation window's values; stage 3 is the ageing row ----
    // The numbers the boxes passed; nothing for an empty box.
    void setStageDuration(int stage, std::optional<double> duration);
    void setStageUnits(int stage, int16_t unitIndex);
    void setStageTemp(int stage, std::optional<double> temp);
    void setStageVessel(int stage, int16_t vesselIndex);
    // Leaving a duration box: a row without a duration holds nothing else.
    void clearStageWithoutDuration(int stage);
    // Ageing off empties the ageing row.
    void setAgeing(bool on);
    void setBottling(int16_t option);
    void setCarbonation(int16_t option);
    void setConditioning(const QString& text);

    // ---- the comments window's boxes ----
    void setDateCreated(const QString& text);
    void setIdCode(const QString& text);
    void setLabelText(const QString& text);
    void setComment(const QString& text);

    // ---- saving ----

    // What the windows show, into the record, its ingredients and comment;
    // hasYeast tells whether a yeast row was met.
    void gatherRecipe(bool& hasYeast);
    struct SaveResult {
        bool saved = false;
        bool hasYeast = false;
    };
    // Gathers the recipe and has the library store and list it; a stored
    // recipe counts as unchanged. A save that failed leaves the recipe
    // changed, and a new recipe still new.
    SaveResult save(RecipeLibrarian& library);
    // Save As: the recipe under its title as a new recipe in `slot`, stored,
    // then listed and selected; the recipe stored before stays as it was.
    SaveResult saveAs(RecipeLibrarian& library, int16_t slot);
    // What becomes of the unsaved changes when the recipe closes or another
    // replaces it.
    enum class Settle { Save, Drop };
    // The one way to settle them, whether the recipe window closes, the recipe
    // list opens or starts another recipe, or the program ends: Save stores
    // the recipe as save() does (no library: nowhere to store it), Drop lets
    // the changes go (the windows still show them; they no longer count).
    // Afterwards isChanged() tells whether any is left: a save that failed or
    // was called off keeps the changes, and the recipe must then stay open.
    SaveResult settleChanges(Settle how, RecipeLibrarian* library);

    // ---- what the tools and the printed sheet read ----

    // The Smart Instructions and the advice for the user; plans the water
    // into the record (not a change of the user's).
    SmartInstructions buildSmartInstructions();
    RecipeSheetData recipeSheetData() const;
    // What the water management opens with.
    WaterMgmtInputs waterMgmtInputs() const;

    // ---- one change made of several operations ----

    // While one lives, the results are worked out and the signals sent only
    // once, when the last one ends.
    class Batch {
    public:
        explicit Batch(RecipeDocument& doc);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        RecipeDocument& doc_;
    };

Q_SIGNALS:
    // A whole recipe came in (initRecipeForm, populateRecipeForm).
    void recipeReplaced();
    // Title, type, style, volumes, units or mash data.
    void fieldsChanged();
    // The styles the style list offers (filter, style table).
    void styleListChanged();
    // Rows added, removed or changed by a tool (not by the edit panel).
    void ingredientsChanged();
    void fermentationChanged();
    void commentsChanged();
    // Results, style marks or the total cost.
    void resultsChanged();
    void changedStateChanged(bool changed);
    // A bitterness above 300 IBU was worked out.
    void tooBitter();
    // A loaded recipe's style is not in the style list.
    void styleNotRecognized(const QString& styleName);

private:
    // Save and Save As: gathers, stores and lists the recipe (selected on request).
    SaveResult store(RecipeLibrarian& library, bool select);

    // What an operation touched.
    enum Touch : unsigned {
        touchCost = 1u << 0,
        touchColor = 1u << 1,
        touchBitterness = 1u << 2,
        touchMarks = 1u << 3,
        touchFields = 1u << 4,
        touchStyleList = 1u << 5,
        touchIngredients = 1u << 6,
        touchFermentation = 1u << 7,
        touchComments = 1u << 8,
        touchReplaced = 1u << 9,
        touchResults = 1u << 10, // the results were worked out: views show them
        markChanged = 1u << 11,
    };
    // The recomputation a change of malt rows needs: the colour, and the
    // bitterness too when the hop table's gravity correction makes it depend
    // on the malts.
    static unsigned maltTouch();
    // The recomputation a change of rows of that kind needs.
    static unsigned kindTouch(int kind);
    // Works out and announces what `what` calls for, or keeps it for the end of a batch.
    void touch(unsigned what);
    void settle(unsigned what);

    void workOutCost();
    void workOutColor();
    void workOutBitterness();
    void compareMarks();
    void setRowCell(int row, int col, const QString& text, unsigned what, std::optional<double> held = std::nullopt);
    void fillFermentationForm(const RecipeRecord& r);
    // The volume boxes show the record's volumes by recipeVolumeText.
    void showVolumesAsNumbers();
    void followTemperatureUnit();
    StageValues& stageRow(int stage);

    RecipeData data_;
    IngredientGrid grid_;

    QString title_ = QStringLiteral("Recipe Title");
    int16_t recipeType_ = 0;
    StyleEntry styleEntry_ = StyleEntry::NotSpecified;
    QString listedStyle_;
    int currentStyle_ = -1;
    // What the volume boxes show; their numbers are the record's.
    QString fermentVolumeText_;
    QString initialBoilVolumeText_;
    FermentationForm fermentation_;
    CommentsForm comments_;

    RecipeResultTexts results_;
    bool tooBitter_ = false;
    std::array<StyleMark, 5> styleMarks_;
    bool hasStyleRanges_ = false;
    double recipeTotalCost_ = 0;
    // OG - 1 of the last colour computation with a volume; the bitterness reads it.
    double gravityPoints_ = 0;

    // A new recipe's form shows the preferred mash efficiency even without a
    // mash, until a recipe or new mash data comes in.
    bool efficiencyWithoutMash_ = false;

    bool changed_ = false;
    bool isNewRecipe_ = false;

    int batchDepth_ = 0;
    unsigned pending_ = 0;
};

// The program's current recipe.
RecipeDocument& currentRecipe();
// A fresh current recipe on next use (the windows showing the old one must be gone).
void resetCurrentRecipe();
inline const StateReset currentRecipeReset{resetCurrentRecipe};

} // namespace qv
