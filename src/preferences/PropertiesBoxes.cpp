/*
 * Holds a table with one row per text box of the Properties dialog and the functions that move a
 * value between a preferences field and its box. A row names its control and carries a pointer to
 * the Preferences member it edits, so the same four functions serve every row: boxLoadText on
 * opening, boxLeaveText on losing the focus, then boxProblem and storeBox on applying. The row's
 * load and store kinds pick the branch, and they must agree with the one member pointer that is
 * set. storeBox does no checking of its own, so boxProblem has to have passed the same text first.
 */
#include "preferences/PropertiesBoxes.h"
#include "common/TextRules.h"

#include <cmath>

namespace qv {

namespace {
using P_ = Preferences;
using L = BoxLoad;
using S = BoxStore;

// A box of free text.
PropertiesBox text(const char* control, const char* caption, int page, QString Preferences::*field, int width,
                   int maxLength, BoxStore store = S::Text)
{
    // The row is filled by position, so the order here must follow the members of PropertiesBox.
    // maxLength limits typing while width is what storeBox cuts and pads to; only the text member
    // is set, so the load kind must be Trimmed and the store kind one of the two text kinds.
    return PropertiesBox{control, caption, page, L::Trimmed, nullptr, nullptr, false, false, maxLength,
                         store,   width,   field, nullptr, nullptr};
}

// A filtered number box of a real field.
PropertiesBox number(const char* control, const char* caption, int page, double Preferences::*field, const char* load,
                     const char* leave, int maxLength, L loadKind = L::Pattern, S store = S::Number)
{
    // filterKeys is true, which limits the keys and also makes boxProblem refuse a negative value.
    // Only the real member is set, so the load and store kinds passed in must be ones that read
    // and write a real field.
    return PropertiesBox{control, caption, page,  loadKind, load,    leave, true, false, maxLength,
                         store,   0,       nullptr, nullptr, field};
}

// The water-management boxes: no key filter and never reformatted.
PropertiesBox plain(const char* control, const char* caption, double Preferences::*field, const char* load, int maxLength)
{
    // With no leave pattern boxLeaveText hands the text back untouched, and with filterKeys false
    // boxProblem lets a negative number through.
    return PropertiesBox{control,   caption, pgWaterManagement, L::Pattern, load,    nullptr, false, false,
                         maxLength, S::Number, 0,               nullptr,    nullptr, field};
}

// The water-treatment boxes select their whole text on entering.
PropertiesBox treatment(const char* control, const char* caption, double Preferences::*field, L load, const char* leave,
                        int maxLength, S store)
{
    // No load pattern is given, so load has to be a kind that never reads it, such as PlainNumber
    // or PlainPercent.
    return PropertiesBox{control, caption, pgWaterTreatment, load,    nullptr, leave, true, true, maxLength,
                         store,   0,       nullptr,          nullptr, field};
}

PropertiesBox ion(const char* control, const char* caption, int16_t Preferences::*field)
{
    return PropertiesBox{control, caption, pgWaterTreatment, L::WholeNumber, nullptr, "0",  true, true, 5,
                         S::WholeNumber, 0, nullptr,        field,          nullptr};
}

constexpr int R = pgRecipeDefaults;
constexpr int I = pgIngredientIncrements;

// The control names are keys: makeBox in the dialog looks up its row by them, and a name that
// differs leaves its box without limits or formats. Row order matters too, since Apply checks from
// the top and reports the first problem it meets. The vector is const, so pointers to its rows
// stay good while the program runs.
const std::vector<PropertiesBox> kBoxes = {
    text("txtUserName", "User Name", pgUserDefaults, &P_::UserName, kUserNameWidth, 60),
    text("txtInitials", "Initials", pgUserDefaults, &P_::UserInitials, kUserInitialsWidth, 3),
    text("txtCompany", "Company", pgUserDefaults, &P_::UserCompany, kUserCompanyWidth, 60),
    text("txtPhone", "Phone", pgUserDefaults, &P_::UserPhone, kUserPhoneWidth, 30),
    text("txtEMail", "E-Mail", pgUserDefaults, &P_::UserEmail, kUserEmailWidth, 80),

    number("txtMashEfficiency", "Mash Efficiency", R, &P_::MashEff, "0", "0", 5),
    number("txtBoilTime", "Boil Time", R, &P_::BoilTime, "0", "0", 5),
    number("txtInitialBoilVolume", "Initial Boil Volume", R, &P_::InitialBoil, "0.0", "0.0", 6),
    number("txtFermentVolume", "Fermentation Volume", R, &P_::InitialFerm, "0.0", "0.0", 6),
    text("txtMaltDef(0)", "Malt Item Name", R, &P_::MaltName, kIngredientNameWidth, 30),
    number("txtMaltDef(1)", "Malt Qty", R, &P_::MaltQty, "0.0#", "0.0#", 4),
    number("txtMaltDef(2)", "Malt Cost", R, &P_::MaltCost, "Currency", "Currency", 6),
    number("txtMaltDef(3)", "Malt Extract", R, &P_::MaltExtraction, "0.000", "0.000", 5),
    number("txtMaltDef(4)", "Malt Color", R, &P_::MaltColor, "0.0", "0.0#", 4),
    text("txtHopsDef(0)", "Hops Item Name", R, &P_::HopsName, kIngredientNameWidth, 30),
    number("txtHopsDef(1)", "Hops Qty", R, &P_::HopsQty, "0.0#", "0.0#", 4),
    number("txtHopsDef(2)", "Hops Cost", R, &P_::HopsCost, "Currency", "Currency", 6),
    number("txtHopsDef(3)", "Hops Alpha", R, &P_::HopsAlpha, "0.#", "0.0#", 4),
    number("txtHopsDef(4)", "Hops Boil", R, &P_::HopsBoil, "0", "0", 4),
    text("txtOtherDef(0)", "Other Item Name", R, &P_::OtherName, kIngredientNameWidth, 30),
    number("txtOtherDef(1)", "Other Qty", R, &P_::OtherQty, "0.0#", "0.0#", 4),
    number("txtOtherDef(2)", "Other Cost", R, &P_::OtherCost, "Currency", "Currency", 6),
    text("txtYeastDef(0)", "Yeast Item Name", R, &P_::YeastName, kIngredientNameWidth, 30),
    number("txtYeastDef(1)", "Yeast Qty", R, &P_::YeastQty, "0.0#", "0.0#", 4),
    number("txtYeastDef(2)", "Yeast Cost", R, &P_::YeastCost, "Currency", "Currency", 6),
    // A percentage in the box, a fraction in the record.
    number("txtYeastDef(3)", "Yeast Atten", R, &P_::YeastAttenuation, "0.#", "0.0#", 4, L::PatternPercent,
           S::NumberPercent),
    text("txtSupplyDef(0)", "Supply Item Name", R, &P_::SupplyName, kIngredientNameWidth, 30),
    number("txtSupplyDef(1)", "Supply Qty", R, &P_::SupplyQty, "0.#", "0.0#", 4),
    number("txtSupplyDef(2)", "Supply Cost", R, &P_::SupplyCost, "Currency", "Currency", 6),

    number("txtMaltIncr(1)", "Malt Qty", I, &P_::MaltQtyIncrement, "0.0#", "0.0#", 4),
    number("txtMaltIncr(2)", "Malt Cost", I, &P_::MaltCostIncrement, "Currency", "Currency", 5),
    number("txtMaltIncr(3)", "Malt Extract", I, &P_::MaltExtractionIncrement, "0.000", "0.000", 5),
    number("txtMaltIncr(4)", "Malt Color", I, &P_::MaltColorIncrement, "0.0", "0.0#", 4),
    number("txtHopsIncr(1)", "Hops Qty", I, &P_::HopsQtyIncrement, "0.0#", "0.0#", 4),
    number("txtHopsIncr(2)", "Hops Cost", I, &P_::HopsCostIncrement, "Currency", "Currency", 5),
    number("txtHopsIncr(3)", "Hops Alpha", I, &P_::HopsAlphaIncrement, "0.#", "0.0#", 4),
    number("txtHopsIncr(4)", "Hops Boil", I, &P_::HopsBoilIncrement, "0", "0", 4),
    number("txtOtherIncr(1)", "Other Qty", I, &P_::OtherQtyIncrement, "0.0#", "0.0#", 4),
    number("txtOtherIncr(2)", "Other Cost", I, &P_::OtherCostIncrement, "Currency", "Currency", 5),
    number("txtYeastIncr(1)", "Yeast Qty", I, &P_::YeastQtyIncrement, "0.0#", "0.0#", 4),
    number("txtYeastIncr(2)", "Yeast Cost", I, &P_::YeastCostIncrement, "Currency", "Currency", 5),
    // Shown and stored as it stands, without the attenuation default's factor 100.
    number("txtYeastIncr(3)", "Yeast Atten", I, &P_::YeastAttenuationIncrement, "0.#", "0.0#", 4),
    number("txtSupplyIncr(1)", "Supplies Qty", I, &P_::SupplyQtyIncrement, "0.0#", "0.0#", 4),
    number("txtSupplyIncr(2)", "Supplies Cost", I, &P_::SupplyCostIncrement, "Currency", "Currency", 5),

    plain("txtEvaporationRate", "Evaporation Rate", &P_::EvaporationRate, "0", 4),
    plain("txtMashPerLb", "Mash Water Rate", &P_::MashPerLbs, "0.00", 4),
    plain("txtWaterAbsorbtion", "Water Absorption", &P_::WaterAbsorption, "0.00", 4),
    plain("txtSpargeRate", "Sparge Rate", &P_::SpargeRate, "0.00", 4),
    plain("txtLeftInKettle", "Volume left in Kettle", &P_::LeftInKettle, "0.00", 4),
    plain("txtKettleCapacity", "Max Capacity of Kettle", &P_::KettleCapacity, "0.0", 5),

    ion("txtCa", "Ca", &P_::ionCa),
    ion("txtCl", "Cl", &P_::ionCl),
    ion("txtCO3", "CO3", &P_::ionCO3),
    ion("txtMg", "Mg", &P_::ionMg),
    ion("txtNa", "Na", &P_::ionNa),
    ion("txtSO4", "SO4", &P_::ionSO4),
    treatment("txtGramInc", "Gram Increment Value", &P_::GramIncrement, L::PlainNumber, "0.0#", 4, S::Number),
    treatment("txtTspInc", "Tsp Increment Value", &P_::TspIncrement, L::PlainNumber, "0.0#", 4, S::Number),
    treatment("txtThreshold", "Treatment Threshold", &P_::Threshold, L::PlainPercent, "0", 3, S::NumberPercent),

    text("txtTessarolindPath", "Path to Tessarolind", pgTessarolind, &P_::TessarolindPath, kTessarolindPathWidth, 130,
         S::TrimmedText),
    text("txtExtra", "Extra Text", pgTessarolind, &P_::ExtraText, kExtraTextWidth, 120, S::TrimmedText),
};

QString where(const PropertiesBox& box)
{
    // The page is part of the message because captions repeat: "Malt Qty" stands on both "Recipe
    // Defaults" and "Ingredient Increments".
    return QStringLiteral("\"%1\" on the \"%2\" page").arg(QLatin1String(box.caption), propertiesPageCaption(box.page));
}

bool isNumberStore(BoxStore s) { return s == S::Number || s == S::NumberPercent || s == S::WholeNumber; }

} // namespace

QString propertiesPageCaption(int page)
{
    // The order must match the PropertiesPage values, as the page number is the index: 2 gives
    // "Recipe Defaults". A new page needs its caption at the same place.
    static const char* const captions[propertiesPageCount] = {
        "User Defaults",    "Unit/Export Defaults", "Recipe Defaults", "Ingredient Increments",
        "Water Management", "Water Treatment",      "Tessarolind"};
    return page >= 0 && page < propertiesPageCount ? QString::fromLatin1(captions[page]) : QString();
}

const std::vector<PropertiesBox>& propertiesBoxes() { return kBoxes; }

const PropertiesBox* findPropertiesBox(QStringView control)
{
    for (const PropertiesBox& b : kBoxes)
        if (control == QLatin1String(b.control)) return &b;
    return nullptr;
}

namespace {

// A number through a box's pattern. A cost keeps every digit its field keeps
// (a cost below a cent is never shown, and so stored, as $0.00).
QString shownByPattern(double value, const char* pattern)
{
    // "Currency" is compared by content, not by address, and takes the cost route; any other
    // pattern goes to shownNumber as it stands.
    if (QLatin1String(pattern) == QLatin1String("Currency")) return shownUnitCost(UnitCost(value));
    return shownNumber(value, QString::fromLatin1(pattern));
}

} // namespace

QString boxLoadText(const PropertiesBox& box, const Preferences& p)
{
    // Each case reads the one member pointer its kind goes with; the other two are null in the row
    // and must not be followed.
    switch (box.load) {
    case L::Trimmed: return trimBlanks(p.*box.text);
    case L::Pattern: return shownByPattern(p.*box.real, box.loadPattern);
    // The inverse of NumberPercent in storeBox: a field of 0.75 is put through the pattern as 75.
    case L::PatternPercent: return shownNumber(p.*box.real * 100.0, QString::fromLatin1(box.loadPattern));
    case L::PlainNumber: return plainNumber(p.*box.real);
    case L::PlainPercent: return plainNumber(p.*box.real * 100.0);
    case L::WholeNumber: return QString::number(p.*box.whole);
    }
    return QString();
}

QString boxLeaveText(const PropertiesBox& box, const QString& text)
{
    if (!box.leavePattern) return text;
    const std::optional<double> v = parseBoxNumber(text);
    // Text that does not read as a number is left alone, so the user can correct it and boxProblem
    // can name it on Apply.
    if (!v) return text;
    return shownByPattern(*v, box.leavePattern);
}

QString boxProblem(const PropertiesBox& box, const QString& text)
{
    if (!isNumberStore(box.store)) return QString();
    const std::optional<double> v = parseBoxNumber(text);
    if (box.store == S::WholeNumber) {
        // The keys admit no minus sign; five digits can still pass 32767.
        const double lowest = box.filterKeys ? 0.0 : -32768.0;
        // The missing value is tested first, so *v is read only when there is one. The sign is
        // tested after rounding: in a box with filtered keys -0.4 rounds to 0 and is not below the
        // lowest, while -0.6 rounds to -1 and is refused.
        if (!v || !fitsInt16(*v) || roundHalfEven(*v) < lowest)
            return QStringLiteral("Please enter a whole number from %1 to 32767 for %2.")
                .arg(QString::number(lowest), where(box));
        return QString();
    }
    // Real fields are not rounded before the sign test that follows, so here -0.4 is refused when
    // the keys are filtered.
    if (!v) return QStringLiteral("Please enter a number for %1.").arg(where(box));
    // A box that takes no minus key takes no negative value pasted in either.
    if (box.filterKeys && *v < 0) return QStringLiteral("Please enter a number of 0 or more for %1.").arg(where(box));
    return QString();
}

void storeBox(const PropertiesBox& box, const QString& text, Preferences& p)
{
    // A text that is not a number would be stored as 0 by the value_or fallbacks, which is why
    // boxProblem must run first. Fields are overwritten at once, so a caller that wants all or
    // nothing passes a copy of the preferences.
    switch (box.store) {
    case S::Text: p.*box.text = fixedField(text, box.width); break;
    case S::TrimmedText: p.*box.text = fixedField(trimBlanks(text), box.width); break;
    case S::Number: p.*box.real = parseBoxNumber(text).value_or(0); break;
    case S::NumberPercent: p.*box.real = parseBoxNumber(text).value_or(0) / 100.0; break;
    case S::WholeNumber: p.*box.whole = toInt16(parseBoxNumber(text).value_or(0)); break;
    }
}

} // namespace qv
