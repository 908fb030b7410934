/*
 * Works out what salt additions do to the ions of a batch's water and judges the totals against a
 * target profile. load sets up names, local water, targets and batch volume, and loadRecipeSalts
 * must follow it because it needs that volume and the cleared row numbers. A change to a salt box
 * updates its counterpart in the other unit, then ComputeIons refills the salt's row, sums the
 * columns and has SetRange give the verdicts. The flag busy keeps handlers from answering changes
 * the code makes itself. accept saves the profile and hands the amounts back in teaspoons.
 */
#include "calculators/WaterTreatment.h"
#include "common/SettingsKeys.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/IngredientGrid.h"

#include <cmath>

namespace qv {

// The row order is shared with saltIonTable and gramsPerTspText, and WaterChemical returns these
// indexes, so the three tables have to change together.
const SaltName saltNames[kSalts + 1] = {
    {"", "", ""},
    {"CaCO3", "Calcium Carbonate", "Chalk"},
    {"CaCl2", "Calcium Chloride", ""},
    {"CaSO4", "Calcium Sulphate", "Gypsum"},
    {"MgSO4", "Magnesium Sulphate", "Epsom"},
    {"KCl", "Potassium Chloride", ""},
    {"NaCl", "Sodium Chloride", "Table Salt"},
};

// Columns follow ionNames: a gram of CaCO3 per gallon gives 106 ppm Ca and 159 ppm CO3. Potassium
// has no column, so KCl counts for its chloride alone.
const double saltIonTable[kSalts + 1][kIons + 1] = {
    {0, 0, 0, 0, 0, 0, 0},         {0, 106, 0, 159, 0, 0, 0},   {0, 72, 127, 0, 0, 0, 0},
    {0, 62, 0, 0, 0, 0, 148},      {0, 0, 0, 0, 26, 0, 103},    {0, 0, 126, 0, 0, 0, 0},
    {0, 0, 160, 0, 0, 104, 0},
};

const char* const gramsPerTspText[kSalts + 1] = {"", "1.8", "5.2", "4.8", "3.4", "5.1", "5.3"};

// userKey also builds the settings keys of the user's profile from these names, so changing one
// would lose touch with the value stored under it.
const char* const ionNames[kIons + 1] = {"", "Ca", "Cl", "CO3", "Mg", "Na", "SO4"};

// Rows stand in the order of famousWaterNames, since one index picks both the name and the
// profile.
const int famousWaterTable[kFamousWaters][kIons + 1] = {
    {0, 0, 0, 0, 0, 0, 0},           {0, 295, 25, 300, 45, 55, 725}, {0, 250, 100, 550, 25, 70, 280},
    {0, 115, 19, 200, 4, 12, 55},    {0, 40, 45, 60, 0, 25, 80},     {0, 120, 20, 225, 25, 55, 140},
    {0, 104, 109, 152, 15, 52, 86},  {0, 90, 10, 82, 6, 22, 24},     {0, 75, 2, 200, 20, 10, 10},
    {0, 7, 5, 15, 2, 2, 5},          {0, 200, 12, 120, 60, 8, 125},
};

namespace {

const QString& kSection = settingsKeys::waterTreatment::section;
// "0; ; " and "0.0; ; ": zero and negative values show a single blank, and
// so does a value that rounds to zero (two salts of 0.4 ppm each show nothing
// and add nothing).
const QStringView kWhole = u"0; ; ";
const QStringView kTenth = u"0.0; ; ";

// A number the window's own grids and tables show ("  12", " "), read whole.
double gridValue(const QString& text) { return parseBoxNumber(text).value_or(0); }

QString shown(double value, QStringView pattern)
{
    // Zero is judged on the formatted text and not on the value, so 0.04 in tenths counts as
    // nothing and shows as a blank.
    const QString text = shownNumber(value, pattern);
    return gridValue(text) == 0 ? QStringLiteral(" ") : text;
}

// The number a "0.0; ; " text stands for: its tenths, none at or below nothing.
double tenthsShown(double value) { return gridValue(shown(value, kTenth)); }

QString userKey(int ion) { return settingsKeys::waterTreatment::userIon(QLatin1String(ionNames[ion])); }

bool validSalt(int salt) { return salt >= 1 && salt <= kSalts; }

// A whole number as a 16-bit field takes it: rounded, halves to even.
int wholeOf(double v) { return clampedInt(roundHalfEven(v)); }

// Int(): rounded down.
int intOf(double v) { return clampedInt(std::floor(v)); }

// The amount a salt's box gives as the brewer types: none while its text
// reads as no number whole ("1..2", "2 tsp"), and the figures then stay as
// they were; an empty box is none of the salt.
std::optional<double> typedAmount(const QString& text)
{
    if (trimBlanks(text).isEmpty()) return 0.0;
    return parseBoxNumber(text);
}

// A profile value: a number through the display pattern, anything else as it is.
QString profileText(const QString& text)
{
    const std::optional<double> v = parseStrict(text);
    return v ? shown(*v, kWhole) : text;
}

} // namespace

// Falls back to 1 for an unknown salt or an unreadable entry, so callers that divide by the result
// do not divide by zero.
double gramsPerTsp(int salt)
{
    return validSalt(salt) ? parseFileNumber(QString::fromLatin1(gramsPerTspText[salt])).value_or(1) : 1;
}

QStringList famousWaterNames()
{
    return {QStringLiteral("(User Defined)"), QStringLiteral("Burton-on-Trent"), QStringLiteral("Dortmund"),
            QStringLiteral("Dublin"),         QStringLiteral("Dusseldorf"),      QStringLiteral("Edinburgh"),
            QStringLiteral("Koln"),           QStringLiteral("London"),          QStringLiteral("Munich"),
            QStringLiteral("Pilzen"),         QStringLiteral("Vienna")};
}

int16_t WaterChemical(const QString& name)
{
    // Each pass goes through all salts before the next kind of name is tried, so a formula wins
    // over a chemical name: "Calcium Chloride (NaCl)" gives 6, not 2.
    for (int pass = 0; pass < 3; ++pass)
        for (int s = 1; s <= kSalts; ++s) {
            const char* text = pass == 0 ? saltNames[s].formula : pass == 1 ? saltNames[s].chemical : saltNames[s].common;
            // The empty check matters because every string contains the empty one; without it,
            // CaCl2, which has no common name, would match anything in the last pass.
            if (*text && name.contains(QLatin1String(text), Qt::CaseInsensitive)) return static_cast<int16_t>(s);
        }
    return 0;
}

// ---------------------------------------------------------------------------
// Loading

void WaterTreatment::load(double fermentVolume, int16_t recipeVolumeUnits)
{
    // Columns 0 and 1 hold the fixed texts, which is why ion i sits in column i + 1 of this grid.
    for (int s = 1; s <= kSalts; ++s) {
        chemical[s][0] = QLatin1String(saltNames[s].formula);
        QString name = QLatin1Char(' ') + QLatin1String(saltNames[s].chemical);
        if (*saltNames[s].common) name += QStringLiteral(" (") + QLatin1String(saltNames[s].common) + QLatin1Char(')');
        chemical[s][1] = name;
    }
    incrementMode = 0;
    threshold = defaultSettings.Threshold;
    // Cleared before the profile is chosen below, as cboFamous_Click ignores calls while busy is
    // set.
    busy = false;

    SettingsStore& store = platform::settings();
    for (int i = 1; i <= kIons; ++i) famousWaters[0][i] = store.get(kSection, userKey(i), QStringLiteral("0"));
    for (int w = 1; w < kFamousWaters; ++w)
        for (int i = 1; i <= kIons; ++i) famousWaters[w][i] = QString::number(famousWaterTable[w][i]);

    const Preferences& p = defaultSettings;
    // The preferences are listed in the order of ionNames, with an unused first place so that ions
    // count from 1.
    const int16_t local[kIons + 1] = {0, p.ionCa, p.ionCl, p.ionCO3, p.ionMg, p.ionNa, p.ionSO4};
    for (int i = 1; i <= kIons; ++i) totals[0][i] = shown(local[i], kWhole);

    // A stored choice that names no profile gives the default.
    const QString stored = store.get(kSection, settingsKeys::waterTreatment::famousWater, QStringLiteral("1"));
    const std::optional<double> index = parseFileNumber(stored);
    int chosen = 1;
    // Takes whole numbers from 0 to 10; a stored 3.5, -1 or 11 leaves the choice at 1.
    if (index && *index >= 0 && *index < kFamousWaters && *index == std::floor(*index)) chosen = static_cast<int>(*index);
    famousIndex = -1;
    // Copies a row of famousWaters into the targets, so both loops that fill those rows have to
    // run first.
    cboFamous_Click(chosen);

    // A volume unit outside 0 to 7 is read as unit 1, which keeps the table index in range.
    const int16_t unit = recipeVolumeUnits >= 0 && recipeVolumeUnits < 8 ? recipeVolumeUnits : int16_t{1};
    batchGallons = fermentVolume * volumeConversion[unit][1];
    // Row 0 means the salt has no row in the recipe; accept then returns it as an addition.
    saltRecipeRow.fill(0);
}

void WaterTreatment::loadRecipeSalts(const IngredientGrid& grid)
{
    // Runs from the section's row to the first row with text in the marker column, or to the end
    // of the grid. A negative or zero start means there is nothing to read.
    for (int row = grid.findSectionRow(2); row >= 1 && row <= grid.lastRow(); ++row) {
        if (!grid.text(row, colMarker).isEmpty()) break;
        const int16_t k = WaterChemical(grid.text(row, colName));
        if (k <= 0) continue;
        // When two rows name the same salt, the later one replaces the earlier here and in the
        // boxes.
        saltRecipeRow[static_cast<size_t>(k)] = static_cast<int16_t>(row);
        // The recipe row's number, whole, not the text its cell rounds it to.
        const double amount = grid.value(row, colQuantity);
        // A quantity that is not a number is passed on as text, and the box then decides whether
        // it can be read.
        const QString qty = grid.number(row, colQuantity) ? shownQuantityWhole(amount) : trimBlanks(grid.text(row, colQuantity));
        const QString unit = grid.text(row, colUnit);
        // Unit entry 5 is the teaspoon unit here, and accept writes the same entry back.
        if (unit == otherUnits.value(5)) {
            setTspText(k, qty);
        } else {
            // A weight is converted to grams; any other unit is taken as grams.
            const int weight = findUnitIndex(weightUnits, 3, unit, -1);
            if (weight >= 0 && weight <= 2)
                setGramsText(k, shownNumber(amount * weightConversion[weight][3], u"0.0"));
            else
                setGramsText(k, qty);
        }
        // The setters return early when the text is unchanged, as with a blank quantity, so the
        // totals are worked out here in any case.
        ComputeIons(k, gramsAmount[static_cast<size_t>(k)]);
    }
    // The setters above mark the values as changed, but filling the boxes from the recipe is not
    // an edit.
    valuesChanged = false;
}

// ---------------------------------------------------------------------------
// The calculation

void WaterTreatment::ComputeRanges()
{
    // Refreshes the verdicts from the totals already shown; the totals themselves change in
    // ComputeIons.
    for (int i = 1; i <= kIons; ++i) SetRange(intOf(gridValue(totals[1][i])), intOf(gridValue(totals[2][i])), i);
}

// Refills one salt's row, then sums all rows. An index outside 1 to 6 skips the first part and
// just renews totals and verdicts.
void WaterTreatment::ComputeIons(int16_t saltIndex, double gramsOfSalt)
{
    if (validSalt(saltIndex)) {
        // Without a batch volume there is no concentration: the row keeps its text.
        for (int i = 1; i <= kIons && batchGallons != 0; ++i) {
            // For 10 grams of CaSO4 in 5 gallons, Ca is 10 * 62 / 5 = 124 ppm and SO4 is 10 * 148
            // / 5 = 296 ppm.
            const double ppm = gramsOfSalt * saltIonTable[saltIndex][i] / batchGallons;
            // A result that is not finite leaves the cell as it was.
            if (std::isfinite(ppm)) chemical[saltIndex][i + 1] = shown(ppm, kWhole);
        }
    }
    for (int i = 1; i <= kIons; ++i) {
        // Starts from the local water as displayed and adds the displayed cells, so the total
        // agrees with the column the brewer sees.
        int total = wholeOf(gridValue(totals[0][i]));
        for (int r = 1; r <= kSalts; ++r) total = wholeOf(total + gridValue(chemical[r][i + 1]));
        totals[1][i] = shown(total, kWhole);
        SetRange(total, intOf(gridValue(totals[2][i])), i);
    }
}

void WaterTreatment::SetRange(int total, int target, int ion)
{
    if (ion < 1 || ion > kIons) return;
    // With a threshold of 0.25 and a target of 100, totals below 75 are Low and above 125 High,
    // while 75 and 125 themselves are OK. A target of 0 accepts a total of 0 and calls anything
    // above it High.
    if ((1 - threshold) * target > total) {
        totals[3][ion] = QStringLiteral("Low");
        verdictRed[ion] = true;
    } else if ((1 + threshold) * target < total) {
        totals[3][ion] = QStringLiteral("High");
        verdictRed[ion] = true;
    } else {
        totals[3][ion] = QStringLiteral("OK");
        verdictRed[ion] = false;
    }
}

// ---------------------------------------------------------------------------
// Salt boxes

void WaterTreatment::setTspText(int salt, const QString& text)
{
    // An unchanged text ends here, so it neither marks the values as changed nor recalculates.
    if (!validSalt(salt) || tsp[static_cast<size_t>(salt)] == text) return;
    tsp[static_cast<size_t>(salt)] = text;
    txtTsp_Change(salt);
}

void WaterTreatment::setGramsText(int salt, const QString& text)
{
    if (!validSalt(salt) || grams[static_cast<size_t>(salt)] == text) return;
    grams[static_cast<size_t>(salt)] = text;
    txtGrams_Change(salt);
}

void WaterTreatment::setTspAmount(int salt, double amount, const QString& text)
{
    if (!validSalt(salt)) return;
    const auto s = static_cast<size_t>(salt);
    // Text and amount are compared together: a new amount behind the same text still has to reach
    // the grams and the ions.
    if (tsp[s] == text && tspAmount[s] == amount) return;
    tsp[s] = text;
    tspAmount[s] = amount;
    // While busy the box takes its new text and amount, but the other unit is not derived from
    // them.
    if (busy) return;
    valuesChanged = true;
    busy = true;
    grams[s] = shown(amount * gramsPerTsp(salt), kTenth);
    // The grams are kept at the tenths displayed, and the ions follow from those: 0.33 teaspoons
    // of CaSO4 make 1.584 grams, which counts as 1.6.
    gramsAmount[s] = tenthsShown(amount * gramsPerTsp(salt));
    busy = false;
    ComputeIons(static_cast<int16_t>(salt), gramsAmount[s]);
}

void WaterTreatment::setGramsAmount(int salt, double amount, const QString& text)
{
    if (!validSalt(salt)) return;
    const auto s = static_cast<size_t>(salt);
    if (grams[s] == text && gramsAmount[s] == amount) return;
    grams[s] = text;
    gramsAmount[s] = amount;
    if (busy) return;
    valuesChanged = true;
    busy = true;
    tsp[s] = shown(amount / gramsPerTsp(salt), kTenth);
    // The teaspoons are kept in tenths as well: 10 grams of CaSO4 make 2.083 teaspoons, held as
    // 2.1, and that is the amount accept writes.
    tspAmount[s] = tenthsShown(amount / gramsPerTsp(salt));
    busy = false;
    // Uses the grams as given, not a value converted back from the rounded teaspoons, which would
    // shift 10 grams to 10.08.
    ComputeIons(static_cast<int16_t>(salt), amount);
}

void WaterTreatment::txtTsp_Change(int salt)
{
    if (busy || !validSalt(salt)) return;
    const auto s = static_cast<size_t>(salt);
    // Set before the text is read, so even a text that gives no amount counts as a change.
    valuesChanged = true;
    const std::optional<double> amount = typedAmount(tsp[s]);
    // Passes the text as typed, so the box is not reformatted under the cursor; txtTsp_LostFocus
    // does that later.
    if (amount) setTspAmount(salt, *amount, tsp[s]);
}

void WaterTreatment::txtGrams_Change(int salt)
{
    if (busy || !validSalt(salt)) return;
    const auto s = static_cast<size_t>(salt);
    valuesChanged = true;
    const std::optional<double> amount = typedAmount(grams[s]);
    if (amount) setGramsAmount(salt, *amount, grams[s]);
}

// Rewrites the box from its amount, so a text that could not be read, such as "1..2", gives way to
// the last amount that could. The amount itself is not rounded.
void WaterTreatment::txtTsp_LostFocus(int salt)
{
    if (validSalt(salt))
        setTspAmount(salt, tspAmount[static_cast<size_t>(salt)], shownNumber(tspAmount[static_cast<size_t>(salt)], u"0.0"));
}

void WaterTreatment::txtGrams_LostFocus(int salt)
{
    // Same as for teaspoons: the amount stays and its text is made anew in tenths.
    if (validSalt(salt))
        setGramsAmount(salt, gramsAmount[static_cast<size_t>(salt)],
                       shownNumber(gramsAmount[static_cast<size_t>(salt)], u"0.0"));
}

void WaterTreatment::udcDelta_DownClick(int salt)
{
    if (!validSalt(salt)) return;
    const auto s = static_cast<size_t>(salt);
    busy = true;
    // incrementMode picks the unit that is stepped, 0 for teaspoons and anything else for grams;
    // the other unit is converted from it.
    double x = incrementMode == 0 ? tspAmount[s] - defaultSettings.TspIncrement
                                  : gramsAmount[s] - defaultSettings.GramIncrement;
    // Stops at zero and also swallows the tiny remainder that repeated subtraction of decimal
    // fractions can leave.
    if (x <= 0.001) x = 0;
    const double t = incrementMode == 0 ? x : x / gramsPerTsp(salt);
    const double g = incrementMode == 0 ? x * gramsPerTsp(salt) : x;
    tsp[s] = shown(t, kTenth);
    grams[s] = shown(g, kTenth);
    // With CaSO4 at 1.5 teaspoons and an increment of 0.5, t is 1.0 and g is 4.8; both amounts are
    // held as the tenths shown.
    tspAmount[s] = tenthsShown(t);
    gramsAmount[s] = tenthsShown(g);
    valuesChanged = true;
    busy = false;
    ComputeIons(static_cast<int16_t>(salt), gramsAmount[s]);
}

void WaterTreatment::udcDelta_UpClick(int salt)
{
    if (!validSalt(salt)) return;
    const auto s = static_cast<size_t>(salt);
    busy = true;
    const double x = incrementMode == 0 ? tspAmount[s] + defaultSettings.TspIncrement
                                        : gramsAmount[s] + defaultSettings.GramIncrement;
    const double t = incrementMode == 0 ? x : x / gramsPerTsp(salt);
    const double g = incrementMode == 0 ? x * gramsPerTsp(salt) : x;
    tsp[s] = shownNumber(t, u"0.0");
    grams[s] = shownNumber(g, u"0.0");
    // Amounts are read back from the texts just made, so the next click steps from what the boxes
    // show.
    tspAmount[s] = gridValue(tsp[s]);
    gramsAmount[s] = gridValue(grams[s]);
    valuesChanged = true;
    busy = false;
    ComputeIons(static_cast<int16_t>(salt), gramsAmount[s]);
}

// ---------------------------------------------------------------------------
// Targets

void WaterTreatment::cboFamous_Click(int index)
{
    // The busy test keeps a selection made by code, as when txtEdit_Change switches to the user's
    // profile, from reloading the targets.
    if (busy || index < 0 || index >= kFamousWaters) return;
    famousIndex = index;
    busy = true;
    for (int i = 1; i <= kIons; ++i) totals[2][i] = profileText(famousWaters[index][i]);
    // The totals do not depend on the target, so new verdicts are enough.
    ComputeRanges();
    busy = false;
}

void WaterTreatment::grdTotals_Click(int row, int col)
{
    // Targets are the one row that can be edited; local water, totals and verdicts are not.
    if (row != 2 || col < 1 || col > kIons) return;
    // Busy covers the filling of the editor: a change reported meanwhile must not make
    // txtEdit_Change switch to the user's profile.
    busy = true;
    editText = totals[2][col];
    editColumn = col;
    editorVisible = true;
    busy = false;
}

void WaterTreatment::txtEdit_Change(const QString& text)
{
    editText = text;
    // The first real keystroke on a famous water goes on to the copy below; once the user's
    // profile is chosen, the text is all that needs keeping.
    if (busy || famousIndex == 0) return;
    busy = true;
    // The user's profile starts as a copy of the one shown.
    famousIndex = 0;
    // All six targets are copied, not just the edited one, so the other five keep the values on
    // display. This replaces the user's former profile.
    for (int i = 1; i <= kIons; ++i) famousWaters[0][i] = QString::number(intOf(gridValue(totals[2][i])));
    busy = false;
}

void WaterTreatment::commitTarget()
{
    // A second call for the same edit finds the editor closed and changes nothing.
    if (!editorVisible) return;
    // A target whose text reads as no number stays as it was (its box tells).
    if (const std::optional<double> v = trimBlanks(editText).isEmpty() ? std::optional<double>(0) : parseBoxNumber(editText))
        totals[2][editColumn] = shown(*v, kWhole);
    // Row 0 is what accept saves and what choosing the user's profile loads, so the new target has
    // to be put there too.
    famousWaters[0][editColumn] = totals[2][editColumn];
    editorVisible = false;
    ComputeRanges();
}

void WaterTreatment::cmdReset_Click()
{
    // An empty text reads as an amount of 0, so the change runs through the normal path to grams
    // and ions.
    for (int s = 1; s <= kSalts; ++s) setTspText(s, QString());
}

std::vector<SaltAddition> WaterTreatment::accept(IngredientGrid& grid)
{
    SettingsStore& store = platform::settings();
    // A famousIndex of -1, no choice made, is saved as the default profile 1.
    store.save(kSection, settingsKeys::waterTreatment::famousWater, QString::number(famousIndex < 0 ? 1 : famousIndex));
    for (int i = 1; i <= kIons; ++i) store.save(kSection, userKey(i), famousWaters[0][i]);

    std::vector<SaltAddition> added;
    for (int s = 1; s <= kSalts; ++s) {
        const auto k = static_cast<size_t>(s);
        const int row = saltRecipeRow[k];
        // These row numbers date from loadRecipeSalts, so rows must not be inserted or removed in
        // the grid between the two calls.
        if (row > 0) {
            grid.setText(row, colQuantity, shownNumber(tspAmount[k], u"0.0"));
            // The unit is written along with the quantity because a row may have come in as a
            // weight: 4.8 grams of CaSO4 go back as 1.0 teaspoon. A salt reduced to zero keeps its
            // row.
            grid.setText(row, colUnit, otherUnits.value(5));
            grid.setRowData(row, 5);
        } else if (tspAmount[k] > 0) {
            // The common name is preferred, as in "Gypsum", with the chemical name where there is
            // none. WaterChemical finds the salt again from either.
            const char* name = *saltNames[s].common ? saltNames[s].common : saltNames[s].chemical;
            added.push_back({QLatin1String(name), tspAmount[k]});
        }
    }
    valuesChanged = false;
    return added;
}

} // namespace qv
