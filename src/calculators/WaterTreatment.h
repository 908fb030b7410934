#pragma once
// Water treatment with brewing salts: what six salts added to the local water
// do to six ions (Ca, Cl, CO3, Mg, Na, SO4), compared with a target profile.
// WaterTreatment is the water-treatment window's whole state as texts, the way
// the window shows it: totals and verdicts are worked out from the cells as
// displayed, so the rounding to whole ppm is part of the arithmetic.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace qv {

class IngredientGrid;

inline constexpr int kSalts = 6;
inline constexpr int kIons = 6;
inline constexpr int kFamousWaters = 11; // 0 is the user's own profile

struct SaltName {
    const char* formula;
    const char* chemical;
    const char* common; // "" when the salt has none
};
// Salts 1..6 (index 0 unused).
extern const SaltName saltNames[kSalts + 1];
// ppm of ion i (1..6) one gram of salt s (1..6) gives in one US gallon.
extern const double saltIonTable[kSalts + 1][kIons + 1];
// Grams of each salt in one teaspoon, as the teaspoon boxes' tags hold them.
extern const char* const gramsPerTspText[kSalts + 1];
double gramsPerTsp(int salt);
// The ion names in their order ("Ca" .. "SO4").
extern const char* const ionNames[kIons + 1];
// "(User Defined)" and the ten famous waters, in list order.
QStringList famousWaterNames();
// The built-in profiles 1..10 in whole ppm (row 0 unused).
extern const int famousWaterTable[kFamousWaters][kIons + 1];

// The salt an ingredient name denotes (1..6), 0 for none: formulas first, then
// chemical names, then common names, each anywhere in the name, any case.
int16_t WaterChemical(const QString& name);

// A salt row to add to the recipe on Accept.
struct SaltAddition {
    QString name;
    double teaspoons = 0;
};

class WaterTreatment {
public:
    // ---- what the window shows ----
    // grdChemical rows 1..6 (salts), columns 2..7 (ions); the rest fixed text.
    QString chemical[kSalts + 1][8];
    // grdTotals rows 0 local water, 1 totals, 2 targets, 3 verdicts; columns 1..6.
    QString totals[4][kIons + 1];
    // Text colour of each verdict: red for "Low"/"High", dark green for "OK".
    bool verdictRed[kIons + 1]{};
    std::array<QString, kSalts + 1> tsp{};
    std::array<QString, kSalts + 1> grams{};
    // The amounts the salt boxes show, as numbers: what Accept stores and the
    // ions are worked from, never a text read by its leading digits.
    std::array<double, kSalts + 1> tspAmount{};
    std::array<double, kSalts + 1> gramsAmount{};
    int famousIndex = -1;
    // The floating editor over a target cell.
    bool editorVisible = false;
    int editColumn = 0;
    QString editText;

    // ---- state ----
    double batchGallons = 0;
    double threshold = 0.25;
    std::array<int16_t, kSalts + 1> saltRecipeRow{};
    int16_t incrementMode = 0;
    bool busy = false;
    bool valuesChanged = false;
    // famousWaters(0..10, ion 1..6) as texts; 0 is the user's profile.
    QString famousWaters[kFamousWaters][kIons + 1];

    // ---- loading ----
    // Everything but the recipe's salts: tables, local water, threshold, the
    // stored profile (a stored index outside the list gives the default 1) and
    // the batch volume from the recipe's fermentation volume.
    void load(double fermentVolume, int16_t recipeVolumeUnits);
    // The salts the recipe's other-ingredient rows already hold.
    void loadRecipeSalts(const IngredientGrid& grid);

    // ---- the calculation ----
    void ComputeRanges();
    void ComputeIons(int16_t saltIndex, double gramsOfSalt);
    void SetRange(int total, int target, int ion);

    // ---- the salt boxes (as typing into them) ----
    // A box's text: its amount where the whole text reads as one (an empty
    // box is none of the salt); a text that is no number leaves the amounts
    // and the figures as they were.
    void setTspText(int salt, const QString& text);
    void setGramsText(int salt, const QString& text);
    // The amount a box passed, shown by `text`.
    void setTspAmount(int salt, double amount, const QString& text);
    void setGramsAmount(int salt, double amount, const QString& text);
    void txtTsp_Change(int salt);
    void txtGrams_Change(int salt);
    void txtTsp_LostFocus(int salt);
    void txtGrams_LostFocus(int salt);
    void udcDelta_UpClick(int salt);
    void udcDelta_DownClick(int salt);

    // ---- targets ----
    void cboFamous_Click(int index);
    // A click on cell (row, col) of the totals grid.
    void grdTotals_Click(int row, int col);
    void txtEdit_Change(const QString& text);
    void commitTarget();

    void cmdReset_Click();
    // Saves the profile choice and writes the salts into the grid's existing
    // salt rows; returns the salts to add as new rows.
    std::vector<SaltAddition> accept(IngredientGrid& grid);
};

} // namespace qv
