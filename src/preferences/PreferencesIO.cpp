/*
 * Moves the preferences record between memory and the settings store, driven by one table. Each
 * row ties a key to a member of Preferences, a default text and a way of converting, and
 * loadSettings and saveSettings walk the same rows in opposite directions. Both work on the global
 * defaultSettings, so a load has to come before a save, or the empty starting record would be
 * written over the stored values. A new preference needs a row in the table and a larger array
 * size, but no change to the two loops.
 */
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Preferences.h"

#include <array>

namespace qv {

namespace {

const QString kSection = QStringLiteral("Defaults");

// Chooses the conversion in both loops and also which member pointer of the row is used. A new
// kind needs a case in both switches.
enum class Kind { Text, Int16, Real, Percent };

// One key of section "Defaults": its field, its stored default and how the
// text converts. The table's order is the order of reading and writing.
struct Entry {
    const char* key;
    Kind kind;
    // Kept as store text, so one column serves both as the value for a missing key and, through
    // readNumber, as the replacement for unusable numbers.
    const char* defaultText;
    // Used by text rows; the numeric rows leave it 0.
    int width = 0;
    // Exactly one of the three member pointers is set in a row, the one its kind calls for. The
    // loops follow it without a null test, so rows should be built with the helpers below, which
    // keep kind and pointer in step.
    QString Preferences::*text = nullptr;
    int16_t Preferences::*whole = nullptr;
    double Preferences::*real = nullptr;
    // False for a key that is read but never written back, so that a value set by hand in the
    // store survives a save.
    bool saved = true;
};

// The default is given without padding, such as "Malt"; loading brings it to the field's width.
constexpr Entry T(const char* key, QString Preferences::*m, int width, const char* def)
{
    return Entry{key, Kind::Text, def, width, m, nullptr, nullptr, true};
}
// The last argument can be left out, and the key is then saved as well as read.
constexpr Entry I(const char* key, int16_t Preferences::*m, const char* def, bool saved = true)
{
    return Entry{key, Kind::Int16, def, 0, nullptr, m, nullptr, saved};
}
constexpr Entry R(const char* key, double Preferences::*m, const char* def, bool saved = true)
{
    return Entry{key, Kind::Real, def, 0, nullptr, nullptr, m, saved};
}
// The store keeps a percentage, the record a fraction.
constexpr Entry P(const char* key, double Preferences::*m, const char* def)
{
    // The default is written as a percentage too, so "25" here means 0.25 in the record.
    return Entry{key, Kind::Percent, def, 0, nullptr, nullptr, m, true};
}

using P_ = Preferences;
// The "Incement" keys are spelt as the store has always had them.
const std::array<Entry, 95> kEntries = {{
    T("User Name", &P_::UserName, kUserNameWidth, ""),
    T("User Initials", &P_::UserInitials, kUserInitialsWidth, ""),
    T("User Company", &P_::UserCompany, kUserCompanyWidth, ""),
    T("User Phone", &P_::UserPhone, kUserPhoneWidth, ""),
    T("User Email", &P_::UserEmail, kUserEmailWidth, ""),
    I("Auto Update", &P_::AutoUpdate, "1"),
    I("Unit Measure", &P_::UnitMeasure, "0"),
    I("Recipe Type", &P_::RecipeType, "0", false),
    I("Volume Units", &P_::VolumeUnits, "1"),
    I("Malt Units", &P_::MaltUnits, "0"),
    I("Hops Units", &P_::HopsUnits, "1"),
    I("Other Units", &P_::OtherUnits, "5"),
    I("Yeast Units", &P_::YeastUnits, "0"),
    I("Supply Units", &P_::SupplyUnits, "4"),
    I("Sparge Units", &P_::SpargeUnits, "1"),
    I("Short Filenames", &P_::ShortFilenames, "0"),
    I("Unix Filenames", &P_::UnixFilenames, "1"),
    I("Include Cost", &P_::IncludeCost, "0"),
    R("Mash Eff", &P_::MashEff, "80"),
    R("Boil Time", &P_::BoilTime, "60"),
    R("Initial Boil", &P_::InitialBoil, "3.5"),
    R("Initial Ferm", &P_::InitialFerm, "5"),
    T("Malt Name", &P_::MaltName, kIngredientNameWidth, "Malt"),
    R("Malt Qty", &P_::MaltQty, "1"),
    R("Malt Cost", &P_::MaltCost, "1"),
    R("Malt Extraction", &P_::MaltExtraction, "1.032"),
    R("Malt Color", &P_::MaltColor, "4"),
    I("Malt Mash", &P_::MaltMash, "0"),
    T("Hops Name", &P_::HopsName, kIngredientNameWidth, "Hops"),
    R("Hops Qty", &P_::HopsQty, "1"),
    R("Hops Cost", &P_::HopsCost, "1.25"),
    R("Hops Alpha", &P_::HopsAlpha, "5.5"),
    R("Hops Boil", &P_::HopsBoil, "60"),
    T("Other Name", &P_::OtherName, kIngredientNameWidth, "Other"),
    R("Other Qty", &P_::OtherQty, "1"),
    R("Other Cost", &P_::OtherCost, "2"),
    T("Yeast Name", &P_::YeastName, kIngredientNameWidth, "Yeast"),
    R("Yeast Qty", &P_::YeastQty, "1"),
    R("Yeast Cost", &P_::YeastCost, "1.5"),
    R("Yeast Attenuation", &P_::YeastAttenuation, "0.72"),
    T("Supply Name", &P_::SupplyName, kIngredientNameWidth, "Item"),
    R("Supply Qty", &P_::SupplyQty, "1"),
    R("Supply Cost", &P_::SupplyCost, "2"),
    R("Malt Qty Incement", &P_::MaltQtyIncrement, "0.2"),
    R("Malt Cost Incement", &P_::MaltCostIncrement, "0.05"),
    R("Malt Extraction Incement", &P_::MaltExtractionIncrement, "0.001"),
    R("Malt Color Incement", &P_::MaltColorIncrement, "1"),
    R("Hops Qty Incement", &P_::HopsQtyIncrement, "0.2"),
    R("Hops Cost Incement", &P_::HopsCostIncrement, "0.05"),
    R("Hops Alpha Incement", &P_::HopsAlphaIncrement, "0.1"),
    R("Hops Boil Incement", &P_::HopsBoilIncrement, "5"),
    R("Other Qty Incement", &P_::OtherQtyIncrement, "1"),
    R("Other Cost Incement", &P_::OtherCostIncrement, "0.05"),
    R("Yeast Qty Incement", &P_::YeastQtyIncrement, "1"),
    R("Yeast Cost Incement", &P_::YeastCostIncrement, "0.05"),
    R("Yeast Attenuation Incement", &P_::YeastAttenuationIncrement, "1"),
    R("Supply Qty Incement", &P_::SupplyQtyIncrement, "1"),
    R("Supply Cost Incement", &P_::SupplyCostIncrement, "1"),
    R("Evaporation Rate", &P_::EvaporationRate, "15"),
    R("Mash Per Lbs", &P_::MashPerLbs, "0.4"),
    R("Water Absorption", &P_::WaterAbsorption, "0.12"),
    R("Sparge Rate", &P_::SpargeRate, "0.4"),
    // Read only: the program has no control for it, a hand-set value holds.
    R("Sparge Temp", &P_::SpargeTemp, "170", false),
    R("Left In Kettle", &P_::LeftInKettle, "0.12"),
    R("Kettle Capacity", &P_::KettleCapacity, "5"),
    I("Hold Initial Volume", &P_::HoldInitialVolume, "1"),
    I("Hold Final Volume", &P_::HoldFinalVolume, "1"),
    I("Full Boil", &P_::FullBoil, "0"),
    I("ionCa", &P_::ionCa, "0"),
    I("ionCl", &P_::ionCl, "0"),
    I("ionCO3", &P_::ionCO3, "0"),
    I("ionMg", &P_::ionMg, "0"),
    I("ionNa", &P_::ionNa, "0"),
    I("ionSO4", &P_::ionSO4, "0"),
    R("Gram Increment", &P_::GramIncrement, "0.5"),
    R("Tsp Increment", &P_::TspIncrement, "0.5"),
    P("Threshold", &P_::Threshold, "25"),
    I("Activate Tessarolind", &P_::ActivateTessarolind, "0"),
    T("Tessarolind Path", &P_::TessarolindPath, kTessarolindPathWidth, ""),
    I("chkTitle", &P_::chkTitle, "1"),
    I("chkLabel", &P_::chkLabel, "0"),
    I("chkExtra", &P_::chkExtra, "0"),
    I("chkDate", &P_::chkDate, "1"),
    I("chkIDCode", &P_::chkIDCode, "0"),
    T("posTitle", &P_::posTitle, kLabelPositionWidth, "Top"),
    T("posLabel", &P_::posLabel, kLabelPositionWidth, "Center"),
    T("posExtra", &P_::posExtra, kLabelPositionWidth, "Center"),
    T("posDate", &P_::posDate, kLabelPositionWidth, "Bottom"),
    T("posIDCode", &P_::posIDCode, kLabelPositionWidth, "Bottom"),
    T("fontTitle", &P_::fontTitle, kLabelFontWidth, "24"),
    T("fontLabel", &P_::fontLabel, kLabelFontWidth, "20"),
    T("fontExtra", &P_::fontExtra, kLabelFontWidth, "20"),
    T("fontDate", &P_::fontDate, kLabelFontWidth, "12"),
    T("fontIDCode", &P_::fontIDCode, kLabelFontWidth, "10"),
    T("Extra Text", &P_::ExtraText, kExtraTextWidth, ""),
}};

// The stored text as a number for the entry; the entry's default when the
// text is no number or does not fit a 16-bit field. A hand-edited or damaged
// store must not keep the program from starting.
double readNumber(const Entry& e, const QString& text)
{
    // Worked out from the row's own default, so a damaged value ends up the same as a missing one.
    // The 0 covers a default text that is itself no number.
    const double fallback = parseFileNumber(QString::fromLatin1(e.defaultText)).value_or(0);
    const std::optional<double> v = parseFileNumber(text);
    if (!v) return fallback;
    // Tested before the caller narrows the number: a stored 70000 for "Volume Units" gives the
    // default 1. This is a test of size, not of list range, so an index such as 99 passes and is
    // left for code like convertVolume to handle. Real and Percent rows have no range test.
    if (e.kind == Kind::Int16 && !fitsInt16(*v)) return fallback;
    return *v;
}

} // namespace

void loadSettings()
{
    // The four unit fields may already hold the inventory window's default
    // units (its setDefaultUnits runs before this at start-up); the stored
    // values, or the defaults below, replace them here.
    auto& store = platform::settings();
    // A reference to the shared record, so each field changes as soon as its key is read.
    Preferences& p = defaultSettings;
    // Walks the whole array, so its declared size must equal the number of rows. A size too large
    // would add blank rows with null member pointers.
    for (const Entry& e : kEntries) {
        const QString text = store.get(kSection, QLatin1String(e.key), QLatin1String(e.defaultText));
        switch (e.kind) {
        // Restores the fixed width that the record promises for its text fields; saveSettings
        // strips the padding again.
        case Kind::Text: p.*e.text = fixedField(text, e.width); break;
        // readNumber has already replaced a number beyond 16 bits, so the narrowing here gets one
        // that fits.
        case Kind::Int16: p.*e.whole = toInt16(readNumber(e, text)); break;
        case Kind::Real: p.*e.real = readNumber(e, text); break;
        // The division comes after the fallback has been chosen, so stored values and the default
        // are scaled alike: an unreadable "Threshold" gives 25 / 100 = 0.25.
        case Kind::Percent: p.*e.real = readNumber(e, text) / 100.0; break;
        }
    }
}

// Writes every saved row, not just the changed ones. Values that came from the defaults therefore
// become stored values, and a later change to a default in the table no longer reaches a store
// that has been saved once.
void saveSettings()
{
    auto& store = platform::settings();
    const Preferences& p = defaultSettings;
    for (const Entry& e : kEntries) {
        // Leaves the stored entry untouched instead of writing the record's value over it.
        if (!e.saved) continue;
        QString text;
        switch (e.kind) {
        // The blanks that pad the field are not part of the value and stay out of the store.
        case Kind::Text: text = trimBlanks(p.*e.text); break;
        case Kind::Int16: text = QString::number(p.*e.whole); break;
        // A double carries about 15 reliable decimal digits; rounding there keeps binary noise out
        // of the stored text.
        case Kind::Real: text = fileNumber(roundSignificant(p.*e.real, 15)); break;
        // Undoes the division made on loading, before the rounding, because the multiplication can
        // add noise of its own: 0.07 * 100.0 gives 7.000000000000001, which is stored as 7.
        case Kind::Percent: text = fileNumber(roundSignificant(p.*e.real * 100.0, 15)); break;
        }
        store.save(kSection, QLatin1String(e.key), text);
    }
}

} // namespace qv
