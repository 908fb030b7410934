/*
 * Plans the water of a brew day and turns a recipe's ingredient rows into step-by-step brewing
 * text. The writer first computes the water volumes, then walks the grid twice: one pass sorts
 * names into lists and finds the longest hop boil, and a second uses that time to pick out the
 * full-boil and late hops. The lists are then joined into readable phrases, and four writing steps
 * append wort, boil, fermenter and finishing text to one shared string. Errors and advice gather
 * in a separate list and do not stop the writing. The recipe record is changed along the way: its
 * mash and sparge volumes are stored, and unusable rates or temperatures may be replaced.
 */
#include "recipe/SmartInstructions.h"
#include "common/SettingsKeys.h"
#include "common/RecipeRecords.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/IngredientGrid.h"
#include "recipe/RecipeCommands.h"
#include "recipe/Recipes.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace qv {

// ---------------------------------------------------------------------------
// Water volumes

void computeRecipeWaterVolumes(RecipeRecord& recipe, const IngredientGrid& grid, double& kettleTopUp,
                               double& fermenterTopUp)
{
    // Both results start at zero because the branches below set them only under certain
    // preferences; with those switched off, the caller gets "no top-up" rather than whatever the
    // variables held before.
    const Preferences& p = defaultSettings;
    kettleTopUp = 0;
    fermenterTopUp = 0;
    // The recipe's rates are per its own grain unit and its volumes in its own
    // unit; the preferences' gallons and pounds are converted to match.
    const RecipeMeasure m = measureOf(recipe);
    const double absorption = m.rateFromGallonsPerPound(p.WaterAbsorption);
    const double leftInKettle = m.volumeFromGallons(p.LeftInKettle);

    const double grain = getMashGrainWeight(grid, m.weightUnit);
    int16_t longest = 0;
    // Called for the longest boil time it passes back through its second argument; the weight it
    // returns is not used here.
    getHopWeight(grid, longest);
    const double boilVolume = recipe.initialVolume;
    const double fermentVolume = recipe.finalVolume;

    // Water is reckoned as rate times grain weight, so the grain weight was fetched in the
    // recipe's own weight unit. Without grain, mash, absorbed and sparge water all come to zero
    // and the kettle depends on the top-up alone.
    const double mash = recipe.mashRate * grain;
    recipe.mashWaterVolume = mash;
    const double absorbed = absorption * grain;
    const double sparge = recipe.spargeRate * grain;
    recipe.spargeVolume = sparge;

    // What reaches the kettle is the mash water the grain does not soak up, plus the sparge water.
    // With 5 of mash water, 1.5 absorbed and 3 of sparge water, the runoff is 6.5.
    const double runoff = mash - absorbed + sparge;
    double kettle = runoff;
    if (p.HoldInitialVolume != 0) {
        // Clamped at zero, since water can be added but not taken away. A runoff of 6.5 against a
        // boil volume of 7 gives a top-up of 0.5 and a kettle of 7; against a boil volume of 6 the
        // top-up is 0 and the kettle stays at 6.5.
        kettleTopUp = std::max(0.0, boilVolume - runoff);
        kettle = runoff + kettleTopUp;
    }

    // The evaporation rate is a percentage per hour and the boil time is in minutes, so 10 percent
    // over 90 minutes gives a share of 0.15. The divisors are floating point, which keeps
    // fractions of an hour.
    const double boiledShare = p.EvaporationRate / 100.0 * longest / 60.0;
    const double boilOff = kettle * boiledShare;
    // The fermenter receives the kettle's content less the boil-off and what stays behind. A
    // kettle of 7 with a share of 0.15 loses 1.05; with 0.45 left in the kettle 5.5 arrives, so a
    // fermentation volume of 6 needs 0.5 more.
    if (p.HoldFinalVolume != 0) fermenterTopUp = std::max(0.0, fermentVolume - (kettle - boilOff - leftInKettle));

    // Boiling the fermenter's water along: the kettle has to hold what the boil
    // leaves of it. When the boil would take it all (or more) there is no such
    // amount, and the water stays a fermenter top-up.
    if (fermenterTopUp > 0 && p.FullBoil != 0 && boiledShare < 1.0) {
        // Dividing by the share that survives the boil makes up for evaporation: to end with 0.5
        // at a share of 0.15, about 0.59 has to go in, since 0.59 times 0.85 is about 0.5.
        kettleTopUp = fermenterTopUp / (1.0 - boiledShare);
        fermenterTopUp = 0;
    }
}

// ---------------------------------------------------------------------------
// Smart Instructions

FermentationPlan fermentationPlanOfRecipe(const RecipeRecord& recipe)
{
    // Starts from the plan's defaults and fills in what the record really holds, so a secondary
    // duration of zero or less stays 0, which the writer reads as no secondary stage.
    FermentationPlan plan;
    if (recipe.fermentDuration[1] > 0) plan.secondaryDuration = recipe.fermentDuration[1];
    // A count below 1 means no ageing, and the duration, unit and temperature then keep their
    // defaults.
    plan.age = recipe.agingCount >= 1;
    if (plan.age) {
        plan.ageDuration = recipe.agingCount;
        // The unit is an index into a fixed list and is checked at both ends before use; an index
        // outside the list leaves the unit name empty.
        if (recipe.agingUnits >= 0 && recipe.agingUnits < timeUnits.size()) plan.ageUnits = timeUnits[recipe.agingUnits];
        // The record marks a missing temperature with -9999; it is turned into an empty optional
        // here so that later code need not know that number.
        if (recipe.agingTemp != -9999.0) plan.ageTemp = recipe.agingTemp;
    }
    return plan;
}

QString supportEmailAddress()
{
    return platform::settings().get(settingsKeys::program::section, settingsKeys::program::supportEmail,
                                    QStringLiteral("support@quintavelo.example"));
}

namespace {

// Two line ends, so that a blank line separates the paragraphs of the text.
const QString kParagraph = QStringLiteral("\r\n\r\n");

// A list of names written as "A, B, C"; joined, the last comma becomes
// " and the": "A, B and the C".
class NameList {
public:
    // Appends a name and remembers where its separator went. Adding "Ash" after "Oak" records
    // position 4, counted from 1, and gives "Oak, Ash". Because the position is kept rather than
    // searched for, a comma inside a name cannot be mistaken for the separator.
    void add(const QString& name)
    {
        if (text_.isEmpty()) {
            text_ = name;
            return;
        }
        lastComma_ = static_cast<int>(text_.size()) + 1;
        text_ += QStringLiteral(", ") + name;
    }
    // To be called once, after the last add: the stored position is not moved, so a second call
    // would replace the blank now standing there. "Oak, Ash" becomes "Oak and the Ash". Lists with
    // fewer than two names pass position 0 and rely on that changing nothing.
    void join() { text_ = replaceCharAt(text_, lastComma_, QStringLiteral(" and the")); }
    bool isEmpty() const { return text_.isEmpty(); }
    // Also true of an empty list, so callers have to know that something was added.
    bool hasOneEntry() const { return lastComma_ == 0; }
    const QString& text() const { return text_; }

private:
    QString text_;
    int lastComma_ = 0; // 1-based position of the last separator's comma, 0 with one entry
};

// Looks for the keywords anywhere in the name and minds upper and lower case, so callers pass the
// lower-case key. "strawberry" is found by "berry", and a longer word that merely contains a
// keyword matches as well.
bool containsAny(const QString& name, std::initializer_list<const char*> keywords)
{
    for (const char* k : keywords)
        if (name.contains(QLatin1String(k))) return true;
    return false;
}

// Ingredient classes, on the name in lower case without surrounding blanks.
bool isCrystal(const QString& n) { return containsAny(n, {"crystal", "cara-pil"}); }
bool isFrozen(const QString& n) { return containsAny(n, {"frozen"}); }
bool isJuice(const QString& n) { return containsAny(n, {"juice"}); }
bool isBerry(const QString& n) { return containsAny(n, {"berry", "berries", "currant", "cherry", "cherries"}); }
bool isSalt(const QString& n)
{
    return containsAny(n, {"gypsum", "chalk", "salt", "epsom", "calcium", "chloride", "sulfate"});
}
bool isPeel(const QString& n) { return containsAny(n, {"peel"}); }
bool isWood(const QString& n) { return containsAny(n, {"oak", "wood", "chips"}); }
bool isSpice(const QString& n)
{
    return containsAny(n, {"vanilla", "cinnamon", "cinammon", "ginger", "cloves", "root", "bark", "spice", "spruce"});
}

// Factor that turns a weight in one unit into another. The check keeps the indexes inside the
// table; an unknown unit gives 0, so that row adds nothing to the weight totals although its name
// is still listed.
double weightFactor(int from, int to)
{
    if (from < 0 || from > 3 || to < 0 || to > 3) return 0;
    return weightConversion[from][to];
}

// Writes the text for one recipe and is meant for a single build() call, since lists, totals and
// text pile up in its members. The grid and recipe pointers are dereferenced on construction and
// must not be null, and the inputs have to outlive the writer.
class InstructionWriter {
public:
    explicit InstructionWriter(const SmartInstructionInputs& in)
        : in_(in), grid_(*in.grid), recipe_(*in.recipe)
    {
    }

    // The order matters: units come before any weight is converted, sorting before the hop list,
    // and joining after all names are in but before the first sentence quotes them. The small-mash
    // flags need the finished weight totals.
    SmartInstructions build()
    {
        metric_ = recipe_.recipeUnitType == 1;
        measure_ = measureOf(recipe_);
        extractRecipe_ = recipe_.mashType == 0;
        computeRecipeWaterVolumes(recipe_, grid_, kettleTopUp_, fermenterTopUp_);

        sortIngredients();
        listHops();
        // The unrecognised names are left out on purpose of the sentence that quotes them: they
        // follow a colon as a plain list, so their commas stay.
        for (NameList* l : {&mashed_, &crystal_, &extract_, &berry_, &salt_, &fullBoilHops_, &lateHops_, &peel_,
                            &juice_, &frozen_, &wood_, &spice_})
            l->join();
        checkMashData();

        // A small mash or steep is one of less than two pounds of grain.
        smallMash_ = measure_.weightToPounds(mashedWeight_) < 2.0;
        smallSteep_ = measure_.weightToPounds(crystalQuantity_) < 2.0;
        // Fruit and juice in the malt section set no bit, so a recipe with nothing else there gets
        // an empty text. Warnings met up to this point are still handed back.
        if (grainKinds_ == 0) return {QString(), warnings_};
        writeWort();
        writeBoil();
        writeFermenter();
        writeAgeingAndFinishing();
        return {text_, warnings_};
    }

private:
    // Reports an internal error; the caller goes on with its next step.
    void internalError(const QString& description)
    {
        // Only queues a notice; nothing is shown or thrown here. The window displays the queue
        // later, which is why callers must themselves skip the value that failed.
        warnings_ << Notice{QStringLiteral("INTERNAL ERROR: ") + description + QLatin1Char('\n') +
                                QStringLiteral("Please save this recipe as-is and send an exported copy of it to ") +
                                supportEmailAddress() + QStringLiteral(" for analysis") + QStringLiteral("\n\n") +
                                QStringLiteral("You can then continue working on your recipe"),
                            MsgIcon::None, QStringLiteral("Quintavelo Internal Error")};
    }

    // A grid quantity or boil time, read strictly: a cell that is no number is
    // an internal error.
    // The number a row holds; a typed text that is no number is a type mismatch.
    std::optional<double> number(int row, int col)
    {
        // An empty result tells the caller to leave this row out of its sum, after the error has
        // been noted.
        const std::optional<double> v = grid_.number(row, col);
        if (!v) internalError(QStringLiteral("Type mismatch"));
        return v;
    }

    // Whole minutes of a hop's boil time cell.
    std::optional<int> boilMinutes(int row)
    {
        // Hop rows keep their boil time in the column named for colour. Fractions are cut down to
        // the minute, so 59.9 counts as 59, and a time beyond the 16-bit range is reported and the
        // hop ignored for timing.
        const std::optional<double> v = number(row, colColor);
        if (!v) return std::nullopt;
        const double t = std::floor(*v);
        if (!fitsInt16(t)) {
            internalError(QStringLiteral("Overflow"));
            return std::nullopt;
        }
        return static_cast<int>(t);
    }

    static QString nameOf(const QString& cell) { return trimBlanks(cell); }

    // Rows that are not items divide the grid, so counting them tells which section an item
    // belongs to. The kind constants must therefore match the order of the sections in the grid,
    // and row 0 is not looked at.
    void sortIngredients()
    {
        int section = 0;
        for (int r = 1; r <= grid_.lastRow(); ++r) {
            if (!grid_.isItemRow(r)) {
                ++section;
                continue;
            }
            const QString name = nameOf(grid_.text(r, colName));
            const QString key = name.toLower();
            switch (section) {
            case kindMalt: sortMalt(r, name, key); break;
            case kindHops:
                // An unreadable time leaves both extremes untouched. For hops of 60 and 15 minutes
                // the longest is 60 and the shortest 15; for a single hop the two are equal, which
                // writeBoil takes to mean that no hops remain to be added.
                if (const std::optional<int> t = boilMinutes(r)) {
                    longestBoil_ = std::max(longestBoil_, *t);
                    shortestBoil_ = std::min(shortestBoil_, *t);
                }
                break;
            case kindOther: sortOther(name, key); break;
            case kindYeast: yeast_ = true; break;
            default: break;
            }
        }
    }

    // Puts a fermentable into the first class that fits, so the order of the tests decides. A
    // crystal malt marked for mashing still counts as crystal, and "frozen raspberries" goes to
    // the frozen list, not the berries. Each of the crystal, mashed and remaining classes sets its
    // bit in grainKinds_, which later selects the wort instructions.
    void sortMalt(int row, const QString& name, const QString& key)
    {
        // Grain weights in the recipe's grain unit: the steeping water is
        // reckoned per pound in US and imperial recipes, per kilogram in metric.
        if (isCrystal(key)) {
            grainKinds_ |= 2;
            // A quantity that cannot be read adds no weight, but the malt keeps its bit and its
            // place in the list, so the text still names it.
            if (const std::optional<double> q = number(row, colQuantity))
                crystalQuantity_ += *q * weightFactor(grid_.rowData(row), measure_.weightUnit);
            crystal_.add(name);
        } else if (grid_.text(row, colMash) == QLatin1String("Yes")) {
            grainKinds_ |= 1;
            if (const std::optional<double> q = number(row, colQuantity))
                mashedWeight_ += *q * weightFactor(grid_.rowData(row), measure_.weightUnit);
            mashed_.add(name);
        } else if (isFrozen(key)) {
            frozen_.add(name);
        } else if (isJuice(key)) {
            juice_.add(name);
        } else if (isBerry(key)) {
            berry_.add(name);
        } else {
            grainKinds_ |= 4;
            extract_.add(name);
        }
    }

    // Unlike the malts, an ingredient here may enter several lists: "cinnamon bark chips" is both
    // wood and spice and is mentioned in both places. Spice and frozen are the exception, where
    // spice wins. A name that matches nothing is kept for the closing note.
    void sortOther(const QString& name, const QString& key)
    {
        bool known = false;
        if (isSalt(key)) {
            salt_.add(name);
            known = true;
        }
        if (isPeel(key)) {
            peel_.add(name);
            known = true;
        }
        if (isWood(key)) {
            wood_.add(name);
            known = true;
        }
        if (isSpice(key)) {
            spice_.add(name);
            known = true;
        } else if (isFrozen(key)) {
            frozen_.add(name);
            known = true;
        }
        if (isJuice(key)) {
            juice_.add(name);
            known = true;
        }
        // Sets the flag for the sentence and marks the name as known in one go; these three have
        // fixed sentences, so no name is stored.
        if (key.contains(QLatin1String("irish"))) irishMoss_ = known = true;
        if (key.contains(QLatin1String("gelatin"))) gelatin_ = known = true;
        if (key.contains(QLatin1String("polyclar"))) polyclar_ = known = true;
        if (!known) unrecognised_.add(name);
    }

    // Hops of the full boil by name; hops added at the end with their amount.
    void listHops()
    {
        // A second walk over the grid is needed because the longest boil time is not known until
        // the first has seen every hop.
        int section = 0;
        for (int r = 1; r <= grid_.lastRow(); ++r) {
            if (!grid_.isItemRow(r)) {
                ++section;
                continue;
            }
            if (section != kindHops) continue;
            const std::optional<int> t = boilMinutes(r);
            if (!t) continue;
            const QString name = nameOf(grid_.text(r, colName));
            // Tested before the five-minute limit, so hops with the longest time count as full
            // boil even when that time is short. With times of 60, 15 and 2 minutes, the first is
            // full boil, the last is late, and the 15-minute hop is in neither list, being covered
            // by the sentence about the remaining hops.
            if (*t == longestBoil_)
                fullBoilHops_.add(name);
            else if (*t < 5)
                lateHops_.add(grid_.text(r, colQuantity) + QLatin1Char(' ') + grid_.text(r, colUnit) + QLatin1Char(' ') +
                              name);
        }
    }

    void checkMashData()
    {
        // An extract recipe with more than half a pound of mashed grain gets advice to convert,
        // and its rates and temperature are then left as they are.
        if (extractRecipe_ && measure_.weightToPounds(mashedWeight_) > 0.5) {
            warnings_ << Notice{QStringLiteral("The recipe uses enough mashable grains so you should consider "
                                               "converting to at least a Partial Mash Recipe"),
                                MsgIcon::Information, QStringLiteral("Smart Instructions")};
            return;
        }
        const WaterDefaults d = waterDefaults(measure_, defaultSettings);
        // Each value is judged separately, so one bad entry does not overwrite the good ones. The
        // replacements go into the caller's record, not a copy, and the sparge temperature is
        // quoted later in the text.
        if (!waterRateInRange(recipe_.mashRate, measure_)) recipe_.mashRate = d.mashRate;
        if (!waterRateInRange(recipe_.spargeRate, measure_)) recipe_.spargeRate = d.spargeRate;
        if (recipe_.spargeTemp < 10) recipe_.spargeTemp = d.spargeTemp;
    }

    // ---- wort ----

    void add(const QString& s) { text_ += s; }
    void paragraph() { text_ += kParagraph; }

    QString boilVolume() const { return in_.initialBoilVolume + QLatin1Char(' ') + in_.volumeUnits; }
    QString fermentVolume() const { return in_.fermentVolume + QLatin1Char(' ') + in_.volumeUnits; }
    QString spargeTemp() const { return plainNumber(recipe_.spargeTemp); }

    // About a quart of water per quarter of grain weight (an eighth of a litre
    // per unit in metric recipes), never less than one.
    QString steepWater(double quantity)
    {
        // Adding 0.4 before cutting off rounds up from a fraction of about 0.6. In US units 1.2
        // pounds give 4.8 + 0.4 = 5.2, so 5 quarts; 0.3 pounds give 1.6, so 1 quart. In metric
        // recipes 0.5 gives 4.4, so 4 liters.
        const double n = std::floor(quantity * (metric_ ? 8.0 : 4.0) + 0.4);
        if (!fitsInt16(n)) {
            internalError(QStringLiteral("Overflow"));
            // The sentence around it is still written, just without an amount.
            return QString();
        }
        // The lower limit keeps a tiny or zero weight from asking for no water: a metric 0.05
        // comes to 0.8, which is cut to 0 and raised to 1.
        const int count = std::max(1, static_cast<int>(n));
        return shownNumber(count, u"0") + (metric_ ? QStringLiteral(" Liter") : QStringLiteral(" Quart")) +
               (count > 1 ? QStringLiteral("s") : QString());
    }

    // Counterpart of steepSaltsIf(!smallMash_): a small mash has had no salts yet and gets the
    // whole amount here, while a larger steep in an extract recipe has had half and gets the rest.
    // A larger real mash is passed over, because mashSalts has already used up both halves.
    void saltsInTheKettle()
    {
        if ((smallMash_ || extractRecipe_) && !salt_.isEmpty()) {
            if (smallMash_)
                add(QStringLiteral("Dissolve the ") + salt_.text() + QStringLiteral(" in the kettle.  "));
            else
                add(QStringLiteral("Dissolve the other half of the ") + salt_.text() + QStringLiteral(" in the kettle.  "));
        }
    }

    // Callers that pass true here must later write the sentence about the other half, or half of
    // the salts would go unmentioned.
    void steepSaltsIf(bool condition)
    {
        if (condition && !salt_.isEmpty())
            add(QStringLiteral("Dissolve about half of the ") + salt_.text() +
                QStringLiteral(" in with the water and malt mixture.  "));
    }

    void mashSalts()
    {
        if (!salt_.isEmpty())
            add(QStringLiteral("Dissolve about half of the ") + salt_.text() +
                QStringLiteral(" in the mash water and the other half in the sparge water.  "));
    }

    void mashGrains() { add(QStringLiteral("Lightly crack the ") + mashed_.text() + QStringLiteral(", mash according to the mash schedule.  ")); }

    void steepGrains(const QString& grains, double quantity)
    {
        add(QStringLiteral("Lightly crack the ") + grains + QStringLiteral(" and mix it with about ") +
            steepWater(quantity) + QStringLiteral(" of cold water in the boiling kettle.  "));
    }

    void removeGrains() { add(QStringLiteral("Heat the mixture until it just starts to boil and then remove the grains.")); }

    void topUpToBoilVolume()
    {
        add(QStringLiteral("Add enough cold water to the kettle to bring the water level to ") + boilVolume() +
            QStringLiteral(".  "));
    }

    // Tiny computed top-ups are ignored so that rounding remains do not turn into an instruction.
    // An extract recipe gets the sentence whatever the computed figure, as its grains were steeped
    // in only a small part of the water.
    bool kettleNeedsWater() const { return kettleTopUp_ > 0.11 || extractRecipe_; }

    void nextAddColdWater()
    {
        if (kettleNeedsWater())
            add(QStringLiteral("Next, add cold water to the kettle to bring the volume up to ") + boilVolume() +
                QStringLiteral(".  "));
    }

    // A small mash is strained and rinsed in a pot rather than sparged.
    void strainSmallMash(bool withCrystal)
    {
        add(QStringLiteral("After the mash, strain the mash liquid into your kettle.  "));
        if (withCrystal) add(QStringLiteral("Mix the ") + crystal_.text() + QStringLiteral(" with the mash grains.  "));
        add(QStringLiteral("Next, pour the sparge water (at ") + spargeTemp() +
            QStringLiteral(" degrees) over the mash grains and let sit for 5 minutes, stirring occasionally.  "));
        add(QStringLiteral("Strain the liquid into your kettle, leaving the grains behind.  "));
    }

    // The salts come first because their sentence concerns the mash water, which is in use before
    // the crystal malt is mixed in and the sparge begins.
    void spargeWithCrystal()
    {
        mashSalts();
        add(QStringLiteral("Before sparging the mash, lightly crack the ") + crystal_.text() +
            QStringLiteral(" and combine it with the mash grains.  "));
        sparge();
    }

    void sparge()
    {
        add(QStringLiteral("Sparge the grains with ") + spargeTemp() + QStringLiteral(" degree water.  "));
        add(QStringLiteral("Transfer the sweet wort to your kettle."));
    }

    // Chooses the instructions by the sum of the grain bits; crystal with extract, for example, is
    // 2 + 4 = 6. The seven cases cover every non-zero sum, and build() has already returned on
    // zero.
    void writeWort()
    {
        const QString& S = salt_.text();
        const QString& E = extract_.text();
        const QString& C = crystal_.text();
        const QString& M = mashed_.text();
        switch (grainKinds_) {
        case 4: // extracts only
            if (!S.isEmpty())
                add(QStringLiteral("Dissolve the ") + S + QStringLiteral(" in ") + boilVolume() +
                    QStringLiteral(" of brewing water and then stir in the ") + E + QStringLiteral(".  "));
            else
                add(QStringLiteral("Dissolve the ") + E + QStringLiteral(" in ") + boilVolume() +
                    QStringLiteral(" of brewing water.  "));
            paragraph();
            break;
        case 6: // crystal and extracts
            steepGrains(C, crystalQuantity_);
            // The same flag decides both ends: a small steep gets no salts now and the full amount
            // in the kettle below, a larger one gets half now and half there.
            steepSaltsIf(!smallSteep_);
            removeGrains();
            paragraph();
            topUpToBoilVolume();
            if (!S.isEmpty()) {
                if (smallSteep_)
                    add(QStringLiteral("Dissolve the ") + S + QStringLiteral(" in the kettle.  "));
                else
                    add(QStringLiteral("Dissolve the other half of the ") + S + QStringLiteral(" in the kettle.  "));
            }
            add(QStringLiteral("Stir and dissolve the ") + E + QStringLiteral(" into the brew water in the kettle.  "));
            break;
        case 5: // mashed malts and extracts
            // The recipe's mash type outranks the "Yes" in the mash column: in an extract recipe
            // the grains marked for mashing are merely steeped.
            if (extractRecipe_) {
                steepGrains(M, mashedWeight_);
                steepSaltsIf(!smallMash_);
                removeGrains();
            } else {
                mashGrains();
                if (smallMash_) {
                    strainSmallMash(false);
                } else {
                    mashSalts();
                    sparge();
                }
            }
            paragraph();
            // The sentence is begun here and finished below, so it reads properly with or without
            // the part about adding water.
            add(QStringLiteral("Next, "));
            if (kettleNeedsWater())
                add(QStringLiteral("add cold water to the kettle to bring the volume up to ") + boilVolume() +
                    QStringLiteral(" and "));
            add(QStringLiteral("dissolve the ") + E + QStringLiteral(" in the brew water.  "));
            saltsInTheKettle();
            break;
        case 7: // mashed, crystal and extracts
            if (extractRecipe_) {
                // The mashed names are already joined, so the link depends on their number: one
                // gives "Crystal and Pale", two give "Crystal, Pale and the Munich". The steeping
                // water is then reckoned on both weights together.
                const QString grains =
                    C + (mashed_.hasOneEntry() ? QStringLiteral(" and ") : QStringLiteral(", ")) + M;
                steepGrains(grains, crystalQuantity_ + mashedWeight_);
                steepSaltsIf(!smallMash_);
                removeGrains();
            } else {
                mashGrains();
                if (smallMash_)
                    strainSmallMash(true);
                else
                    spargeWithCrystal();
            }
            paragraph();
            nextAddColdWater();
            add(QStringLiteral("Stir and dissolve the ") + E + QStringLiteral(" in the brew water.  "));
            saltsInTheKettle();
            break;
        case 2: // crystal only
            steepGrains(C, crystalQuantity_);
            // Without mashed malt or extract the salts are split whatever the size of the steep,
            // which is why the sentence about the other half below checks nothing but the list.
            steepSaltsIf(true);
            removeGrains();
            paragraph();
            topUpToBoilVolume();
            if (!S.isEmpty())
                add(QStringLiteral("Dissolve the other half of the ") + S + QStringLiteral(" in the kettle.  "));
            break;
        case 3: // mashed and crystal
            mashGrains();
            if (smallMash_)
                strainSmallMash(true);
            else
                spargeWithCrystal();
            paragraph();
            nextAddColdWater();
            if (smallMash_ && !S.isEmpty()) add(QStringLiteral("Dissolve the ") + S + QStringLiteral(" in the kettle.  "));
            break;
        // Sparged whatever its weight; the small-mash shortcut is not used in this case.
        case 1: // mashed only
            mashGrains();
            mashSalts();
            add(QStringLiteral("Sparge the grains with ") + spargeTemp() + QStringLiteral(" degree water.  "));
            add(QStringLiteral("Transfer the sweet wort to your kettle."));
            paragraph();
            nextAddColdWater();
            break;
        default: break;
        }
    }

    // ---- boil ----

    void writeBoil()
    {
        // Every sentence of this step depends on a hop boiled for at least a minute, including
        // those about spice, Irish Moss and peel.
        if (longestBoil_ <= 0) return;
        const Preferences& p = defaultSettings;
        const QString H = fullBoilHops_.text();
        const QString longest = QString::number(longestBoil_);
        // True when some hop has a shorter time than the longest one, and so goes in later.
        const bool moreHops = shortestBoil_ < longestBoil_;

        // The kettle's capacity is kept in US gallons: the boil volume is
        // compared, and the capacity told, in the recipe's volume unit.
        const double capacity = measure_.volumeFromGallons(p.KettleCapacity);
        if (recipe_.initialVolume > capacity) {
            // A recipe whose unit needs converting gets the capacity rounded to one decimal, as
            // the conversion seldom gives an even figure; otherwise the preference is quoted as it
            // stands.
            const QString size = measure_.convertsVolumes()
                                     ? plainNumber(roundDecimals(capacity, 1)) + QLatin1Char(' ') + in_.volumeUnits
                                     : plainNumber(capacity) + QStringLiteral(" gallons");
            add(QStringLiteral("You may need to boil the wort in more than one pot since you end up with more than ") +
                size + QStringLiteral(" of liquid.  "));
        }
        // When the wort boils longer than any hop, the difference comes first: a boil of 90
        // minutes with a 60-minute hop means 30 minutes without hops. Otherwise the longest hop
        // time is given as the length of the boil.
        if (recipe_.boilTime > longestBoil_) {
            add(QStringLiteral("Boil the wort for ") + plainNumber(recipe_.boilTime - longestBoil_) +
                QStringLiteral(" minutes before adding any hops.  "));
            if (moreHops)
                add(QStringLiteral("Next, add the ") + H + QStringLiteral(" hops and boil this mixture for ") + longest +
                    QStringLiteral(" minutes.  Be sure to add the remaining hops in the list at the times indicated "
                                   "before the end of the boil.  "));
            else
                add(QStringLiteral("Add the ") + H + QStringLiteral(" hops to the wort and boil for ") + longest +
                    QStringLiteral(" minutes.  "));
            add(QStringLiteral("The total boil time should be ") + plainNumber(recipe_.boilTime) +
                QStringLiteral(" minutes.  "));
        } else if (moreHops) {
            add(QStringLiteral("Boil the wort for ") + longest + QStringLiteral(" minutes with the ") + H +
                QStringLiteral(" hops and add the remaining hops in the list at the times indicated before the end of "
                               "the boil.  "));
        } else {
            add(QStringLiteral("Add the ") + H + QStringLiteral(" hops to the wort and boil for ") + longest +
                QStringLiteral(" minutes.  "));
        }
        // From here the additions run towards the end of the boil, from the last 15 minutes down
        // to after the heat is off, so the reader can follow them in order. A new sentence belongs
        // at its place in time.
        if (!spice_.isEmpty())
            add(QStringLiteral("Add the ") + spice_.text() +
                QStringLiteral(" during the last 15 minutes of the boil for flavor and aroma.  "));
        if (irishMoss_) add(QStringLiteral("Add the Irish Moss during the last 10-15 minutes of the boil.  "));
        if (!peel_.isEmpty())
            add(QStringLiteral("Add the ") + peel_.text() +
                QStringLiteral(" during the last 10 minutes of the boil for flavor and aroma.  Be sure to get only the "
                               "colored part of the ") +
                peel_.text() + QStringLiteral(", try to get as little of the white part as possible.  "));
        if (!lateHops_.isEmpty())
            add(QStringLiteral("Add the ") + lateHops_.text() +
                QStringLiteral(" after you turn off the heat.  Let it steep for about 5 minutes before straining the "
                               "wort into the fermenter.  "));
    }

    // ---- fermenter ----

    void writeFermenter()
    {
        const QString& B = berry_.text();
        if (!B.isEmpty()) {
            paragraph();
            add(QStringLiteral("Crush the ") + B +
                QStringLiteral(" lightly, so that the skin is broken on each.  Once the boil is completed, allow the wort "
                               "to cool to approximately 170 degrees F.  Add the ") +
                B + QStringLiteral(" to the cooling wort and let it stand for about 1 hour."));
        }
        if (!fullBoilHops_.isEmpty()) paragraph();
        // The sentences about late hops or berries have already led past the boil, so "After the
        // boil" is needed only when neither was written.
        add(!lateHops_.isEmpty() || !B.isEmpty() ? QStringLiteral("Cool ") : QStringLiteral("After the boil, cool "));
        add(QStringLiteral("the mixture and transfer it to your fermentation vessel.  "));
        if (!frozen_.isEmpty())
            add(QStringLiteral("Now, add the ") + frozen_.text() +
                QStringLiteral(" into the primary fermenter (be sure to defrost them first and make sure they don't have "
                               "any preservatives since this could slow, or even stop, the yeast action).  "));
        if (!juice_.isEmpty())
            add(QStringLiteral("Now, pour the ") + juice_.text() +
                QStringLiteral(" into the primary fermenter (be sure it doesn't have any preservatives since this could "
                               "slow, or even stop, the yeast action).  "));
        // The second condition covers extract recipes that boil less than they ferment, or just as
        // much: they need water in the fermenter even when no top-up was computed.
        if (fermenterTopUp_ > 0.11 || (extractRecipe_ && recipe_.finalVolume >= recipe_.initialVolume))
            add(QStringLiteral("Add enough cold water to make ") + fermentVolume() + QStringLiteral(" in the fermenter.  "));
        if (!B.isEmpty()) add(QStringLiteral("Include the ") + B + QStringLiteral(", the hops and everything into your fermenter.  "));
        if (yeast_) add(QStringLiteral("Pitch the yeast when the mixture is cool."));
        // Begins with two blanks because the sentence about the yeast ends without any.
        if (!B.isEmpty())
            add(QStringLiteral("  Once primary fermentation has completed, skim off any floating berries and rack into "
                               "secondary."));
    }

    // ---- ageing and finishing ----

    void writeAgeingAndFinishing()
    {
        // The plan comes from the caller's inputs, not from the record, so it can reflect what the
        // fermentation window shows at the moment.
        const FermentationPlan& f = in_.fermentation;
        const bool secondary = f.secondaryDuration > 0;
        if (!wood_.isEmpty()) {
            // Advice only: the sentence about adding the wood to the secondary is written all the
            // same.
            if (f.secondaryDuration == 0)
                warnings_ << Notice{QStringLiteral("Wood Chips are typically used in the Secondary fermentation, "
                                                   "this recipe doesn't call for one."),
                                    MsgIcon::Information, QString()};
            paragraph();
            add(QStringLiteral("Don't forget to add the ") + wood_.text() +
                QStringLiteral(" when you rack your brew to the secondary fermenter."));
        }
        if (f.age) {
            paragraph();
            add(QStringLiteral("After the primary "));
            if (secondary) add(QStringLiteral("and secondary "));
            // Compared with the exact text of the type list, so any other spelling or a translated
            // entry gets the wording for ageing.
            add(in_.recipeType == QLatin1String("Lager") ? QStringLiteral("fermentation, lager the beer for at least ")
                                                         : QStringLiteral("fermentation, age the beer for at least "));
            add(plainNumber(f.ageDuration) + QLatin1Char(' ') + f.ageUnits);
            // A missing temperature reads as 0 here, so it is left out just like one of zero or
            // below, and the optional is opened only when it holds a value.
            if (f.ageTemp.value_or(0) > 0) add(QStringLiteral(" at ") + plainNumber(*f.ageTemp) + QStringLiteral(" degrees."));
        }
        if (gelatin_) {
            paragraph();
            add(QStringLiteral("Dissolve the gelatin in very warm water.  Add to the fermented beer with the priming, "
                               "just before bottling."));
        }
        if (polyclar_) {
            paragraph();
            add(QStringLiteral("Add the polyclar to your fermented beer once most of the yeast has settled."));
        }
        // Comes last, so that ingredients no keyword matched are still brought to the reader's
        // notice instead of silently missing from the text.
        if (!unrecognised_.isEmpty()) {
            paragraph();
            add(QStringLiteral("*** No specific instructions given for: ") + unrecognised_.text() + QStringLiteral("."));
        }
    }

    const SmartInstructionInputs& in_;
    const IngredientGrid& grid_;
    // Refers to the caller's own record, so the planned volumes and replaced rates remain there
    // after the writer is gone.
    RecipeRecord& recipe_;
    QString text_;
    QList<Notice> warnings_;

    bool metric_ = false;
    RecipeMeasure measure_;
    bool extractRecipe_ = false;
    // Both top-ups are in the recipe's volume unit and are set before any sentence is written.
    double kettleTopUp_ = 0;
    double fermenterTopUp_ = 0;

    NameList mashed_, crystal_, extract_, frozen_, juice_, berry_, salt_, peel_, wood_, spice_;
    NameList fullBoilHops_, lateHops_, unrecognised_;
    // The values are separate bits and may be combined, so 7 means that all three are present.
    int grainKinds_ = 0; // 1 mashed malt, 2 crystal malt, 4 other fermentable
    // This and the crystal quantity are sums in the recipe's grain unit, and are converted to
    // pounds only for comparing with fixed limits.
    double mashedWeight_ = 0;
    double crystalQuantity_ = 0;
    int longestBoil_ = 0;
    // Starts high so that the first readable hop time replaces it, just as the longest starts at
    // 0.
    int shortestBoil_ = 32000;
    bool irishMoss_ = false;
    bool gelatin_ = false;
    bool polyclar_ = false;
    bool yeast_ = false;
    bool smallMash_ = false;
    bool smallSteep_ = false;
};

} // namespace

SmartInstructions buildSmartInstructions(const SmartInstructionInputs& in) { return InstructionWriter(in).build(); }

} // namespace qv
