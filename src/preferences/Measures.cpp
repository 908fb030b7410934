/*
 * Fills the unit vocabulary and the two conversion matrices, then turns names, quantities, costs
 * and recipe figures from one unit into another. A unit name goes through findUnitIndex to a list
 * position, measureOfUnit maps that position to a weight or a volume, and convertWeight or
 * convertVolume multiplies by one matrix cell. Sums and costs across units build on
 * convertUnitQuantity, and RecipeMeasure works on indices directly. The lists and matrices are
 * shared globals, so initMeasureTables has to run before the conversions.
 */
#include "preferences/Measures.h"

#include <cstring>
#include <optional>

namespace qv {

namespace {
// Rows are the unit converted from and columns the unit converted to, both in the order of
// weightUnits: row 0, column 1 says that one Lbs is 16 Oz. A reordering of that list needs the
// same reordering of rows and columns here.
const double kWeight[4][4] = {
    {1, 16, 0.4535924, 453.5924},
    {0.0625, 1, 0.028349525, 28.349525},
    {2.204622476, 35.2739596, 1, 1000},
    {0.002204622476, 0.0352739596, 0.001, 1},
};

// Same layout, in the order of volumeUnits. The two directions of a pair are rounded separately,
// so a round trip can differ in the last digits: 36 * 0.02777778 gives 1.00000008 between Imp
// Barrels and Imp Gallons.
const double kVolume[8][8] = {
    {1, 31, 124, 1.17347772, 117.347772, 0.717024697082, 25.812889095, 103.25155638},
    {0.032258064516129, 1, 4, 0.037854118, 3.7854118, 0.023129828938132, 0.832673841772752, 3.330695367091},
    {0.008064516, 0.25, 1, 0.0094635295, 0.94635295, 0.005782457234533, 0.208168460443188, 0.832673841772752},
    {0.852167862207047, 26.4172037284185, 105.668814913674, 1, 100, 0.6110254370349, 21.9969157332561, 87.98766293302},
    {0.00852167862207047, 0.264172037284185, 1.05668814913674, 0.01, 1, 0.00611025437034893, 0.219969157332561, 0.879876629330246},
    {1.3946521, 43.23421512, 172.93686048, 1.6365930768, 163.65930768, 1, 36, 144},
    {0.038740336129, 1.20095042, 4.80380168, 0.0454609188, 4.54609188, 0.02777778, 1, 4},
    {0.009685084032258, 0.300237605, 1.20095042, 0.0113652297, 1.13652297, 0.0069444444, 0.25, 1},
};
} // namespace

// Assigns whole lists instead of appending, so a repeated call leaves the same contents. List
// positions are what gets stored and what the matrices are indexed by, so moving an entry changes
// the meaning of saved data.
void initMeasureTables()
{
    measureSystems = {QStringLiteral("US Measures"), QStringLiteral("Metric Measures"), QStringLiteral("Imperial Measures")};
    weightUnits = {QStringLiteral("Lbs"), QStringLiteral("Oz"), QStringLiteral("Kg"), QStringLiteral("Gr")};
    volumeUnits = {QStringLiteral("US Barrels"), QStringLiteral("US Gallons"), QStringLiteral("US Quarts"),
                   QStringLiteral("HectoLiters"), QStringLiteral("Liters"), QStringLiteral("Imp Barrels"),
                   QStringLiteral("Imp Gallons"), QStringLiteral("Imp Quarts")};
    // The first four entries must match weightUnits in order, and positions 6 to 13 must match the
    // table in measureOfUnit.
    otherUnits = {QStringLiteral("Lbs"), QStringLiteral("Oz"), QStringLiteral("Kg"), QStringLiteral("Gr"),
                  QStringLiteral("Each"), QStringLiteral("Tsp"), QStringLiteral("US Gal"), QStringLiteral("US Qts"),
                  QStringLiteral("US Fl Oz"), QStringLiteral("Liters"), QStringLiteral("mL"),
                  QStringLiteral("Imp Gal"), QStringLiteral("Imp Qts"), QStringLiteral("Imp Fl Oz")};
    yeastUnits = {QStringLiteral("Packet"), QStringLiteral("Slant"), QStringLiteral("Starter"), QStringLiteral("Tube")};
    recipeTypes = {QStringLiteral("Ale"), QStringLiteral("Lager"), QStringLiteral("Mead"), QStringLiteral("Cider"),
                   QStringLiteral("Sake"), QStringLiteral("Wine"), QStringLiteral("Other")};
    mashTypes = {QStringLiteral("No Mash"), QStringLiteral("Partial"), QStringLiteral("Infusion"),
                 QStringLiteral("Step Infusion"), QStringLiteral("Decoction"), QStringLiteral("Other")};
    fermentStages = {QStringLiteral("Primary"), QStringLiteral("Secondary"), QStringLiteral("Tertiary")};
    timeUnits = {QStringLiteral("Days"), QStringLiteral("Weeks"), QStringLiteral("Months")};
    fermenterMaterials = {QStringLiteral("Plastic"), QStringLiteral("Glass"), QStringLiteral("Stainless")};
    batchStates = {QStringLiteral("New"), QStringLiteral("Primary"), QStringLiteral("Secondary"),
                   QStringLiteral("Tertiary"), QStringLiteral("Bottled")};
    // The byte copy relies on source and target having the same element type and dimensions.
    std::memcpy(weightConversion, kWeight, sizeof kWeight);
    std::memcpy(volumeConversion, kVolume, sizeof kVolume);
}

namespace {

bool plainText(QStringView s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// Adding 32 turns 'K' (75) into 'k' (107); this covers the letters A to Z, which is enough once
// plainText has passed both texts.
char16_t plainLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// Two plain texts alike but for the case of their letters.
bool samePlainText(QStringView a, QStringView b)
{
    // The length test also keeps the loop from reading past the end of b.
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (plainLower(a[i].unicode()) != plainLower(b[i].unicode())) return false;
    return true;
}

} // namespace

// The search runs from the front, so the first of several equal entries wins.
int16_t findUnitIndex(const QStringList& units, int lastIndex, const QString& name, int16_t defaultIndex)
{
    // Only blanks are removed; tabs and other white space stay.
    int b = 0, e = name.size();
    while (b < e && name[b] == QLatin1Char(' ')) ++b;
    while (e > b && name[e - 1] == QLatin1Char(' ')) --e;
    const QStringView key = QStringView(name).sliced(b, e - b);
    // Plain texts, as units are, compare in place; others in lower case.
    const bool plainKey = plainText(key);
    // Built at the first comparison that needs it and reused after that, so a search among plain
    // texts allocates no lower-case copy.
    std::optional<QString> lowerKey;
    // Capped at the list's end, so a lastIndex that is too large is harmless; an empty list gives
    // -1 and the loop does not run.
    const int last = std::min<int>(lastIndex, static_cast<int>(units.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const QString& unit = units[i];
        if (plainKey && plainText(unit)) {
            if (samePlainText(unit, key)) return static_cast<int16_t>(i);
            continue;
        }
        // Reached when either text has a character beyond ASCII. Such a pair can still match,
        // since the Kelvin sign becomes a plain k in lower case.
        if (!lowerKey) lowerKey = key.toString().toLower();
        if (unit.toLower() == *lowerKey) return static_cast<int16_t>(i);
    }
    return defaultIndex;
}

int16_t checkedIndex(const QStringList& list, int index, int16_t fallback)
{
    // The range test comes before the narrowing to 16 bits. The fallback is returned unchecked, so
    // a caller may pass -1 to mean none.
    return (index >= 0 && index < list.size()) ? static_cast<int16_t>(index) : fallback;
}

// ---------------------------------------------------------------------------
// Conversions

namespace {

bool validWeight(int u) { return u >= 0 && u < 4; }
bool validVolume(int u) { return u >= 0 && u < 8; }

} // namespace

double convertWeight(double quantity, int from, int to)
{
    // The indices are tested before the matrix is read. A caller can't tell an unconverted result
    // from a converted one, so convertUnitQuantity checks the kinds first.
    if (from == to || !validWeight(from) || !validWeight(to)) return quantity;
    return quantity * weightConversion[from][to];
}

double convertVolume(double quantity, int from, int to)
{
    if (from == to || !validVolume(from) || !validVolume(to)) return quantity;
    return quantity * volumeConversion[from][to];
}

namespace {

// What a unit of otherUnits measures: a weight (its index in weightUnits) or
// a volume (its index in volumeUnits and how many of that unit one holds).
struct UnitMeasure {
    enum class Kind { None, Weight, Volume } kind = Kind::None;
    int unit = -1;
    // Stays 1 for weights; for a volume it scales to the listed unit, as with a US fluid ounce,
    // which is 1/32 of a US quart.
    double per = 1;
};

// Otherwise unlisted names, such as Packet, come out as None too.
UnitMeasure measureOfUnit(const QString& name)
{
    // otherUnits 0..3 are the weights; 4 (Each) and 5 (Tsp) measure nothing
    // that converts; 6..13 are volumes.
    static const struct {
        int volume;
        double per;
    } kVolumes[] = {{1, 1}, {2, 1}, {2, 1.0 / 32}, {4, 1}, {4, 0.001}, {6, 1}, {7, 1}, {7, 1.0 / 40}};
    // The -1 for an unknown name fails both range tests below and so ends as None.
    const int i = findUnitIndex(otherUnits, static_cast<int>(otherUnits.size()) - 1, name, -1);
    if (validWeight(i)) return {UnitMeasure::Kind::Weight, i, 1};
    if (i >= 6 && i < 14) return {UnitMeasure::Kind::Volume, kVolumes[i - 6].volume, kVolumes[i - 6].per};
    return {};
}

// The view points into s, so s must outlive it.
QStringView withoutBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return QStringView(s).sliced(b, e - b);
}

} // namespace

std::optional<double> convertUnitQuantity(double quantity, const QString& from, const QString& to)
{
    // Compared by name before any lookup, so that units outside otherUnits, such as a packet and a
    // packet, still count as the same.
    if (withoutBlanks(from).compare(withoutBlanks(to), Qt::CaseInsensitive) == 0) return quantity;
    const UnitMeasure a = measureOfUnit(from);
    const UnitMeasure b = measureOfUnit(to);
    // Testing a for None is enough, because b must then be of the same kind.
    if (a.kind == UnitMeasure::Kind::None || a.kind != b.kind) return std::nullopt;
    if (a.kind == UnitMeasure::Kind::Weight) return convertWeight(quantity, a.unit, b.unit);
    // Goes through the listed units: 8 US Fl Oz are 8 / 32 = 0.25 US quarts, times 0.94635295 is
    // 0.2366 liters, divided by 0.001 is about 236.6 mL.
    return convertVolume(quantity * a.per, a.unit, b.unit) / b.per;
}

std::optional<UnitSum> addAcrossUnits(double held, const QString& heldUnits, double added, const QString& addedUnits)
{
    // Tested before the units are, so an empty holding accepts a unit that would not convert.
    if (held == 0) return UnitSum{added, addedUnits};
    // Below 1 means the held unit is the smaller one. With 1 Lbs held and 8 Oz added this is 16,
    // so the sum is in Oz: 16 + 8 = 24.
    const std::optional<double> one = convertUnitQuantity(1, heldUnits, addedUnits);
    if (!one) return std::nullopt;
    // The same unit keeps the spelling of the latest addition.
    const bool inHeld = *one < 1;
    const QString& units = inHeld ? heldUnits : addedUnits;
    // The value_or fallbacks do not come into play, since units that convert one way also convert
    // the other.
    const double a = inHeld ? convertUnitQuantity(added, addedUnits, heldUnits).value_or(added) : added;
    const double h = inHeld ? held : convertUnitQuantity(held, heldUnits, addedUnits).value_or(held);
    return UnitSum{h + a, units};
}

UnitCost costPerUnit(UnitCost cost, const QString& from, const QString& to)
{
    // How many of `from` one `to` is: what one `to` costs, in costs per `from`.
    const double factor = convertUnitQuantity(1, to, from).value_or(1);
    // Units that do not convert also arrive here as 1 and keep amount and digits. The negated test
    // catches NaN as well. For 1.60 per Lbs taken to Oz, the factor is 0.0625 and the cost 0.10.
    if (factor == 1 || !(factor > 0)) return cost;
    return {cost.amount * factor, kConvertedCostDigits};
}

QString notConvertedText(const QString& item, const QString& listedUnits, const QString& units)
{
    return item + QStringLiteral(" is listed in ") + listedUnits + QStringLiteral(", which does not convert into ") + units;
}

QString notAddedText(const QStringList& notConverted)
{
    if (notConverted.isEmpty()) return {};
    return QStringLiteral("Not Added, in Units That Do Not Convert (the Entries Stay as They Are):\n") +
           notConverted.join(QLatin1Char('\n'));
}

double fahrenheitToCelsius(double degrees) { return (degrees - 32.0) * 5.0 / 9.0; }
double celsiusToFahrenheit(double degrees) { return degrees * 9.0 / 5.0 + 32.0; }

// In these four, volume index 1 is US Gallons and weight index 0 is Lbs, the units the water
// preferences are kept in.
double RecipeMeasure::volumeFromGallons(double gallons) const { return convertVolume(gallons, 1, volumeUnit); }
double RecipeMeasure::volumeToGallons(double volume) const { return convertVolume(volume, volumeUnit, 1); }
double RecipeMeasure::weightFromPounds(double pounds) const { return convertWeight(pounds, 0, weightUnit); }
double RecipeMeasure::weightToPounds(double weight) const { return convertWeight(weight, weightUnit, 0); }

// Gallons per pound: the volume of one pound's water, per the weight of one pound.
double RecipeMeasure::rateFromGallonsPerPound(double rate) const
{
    // For Liters and Kg, 0.4 gallons per pound become 0.4 * 3.7854118 = 1.514 liters per 0.4535924
    // Kg, about 3.34 liters per Kg.
    return volumeFromGallons(rate) / weightFromPounds(1.0);
}

// The inverse divides by the pounds in one weight unit, about 2.2046 for Kg.
double RecipeMeasure::rateToGallonsPerPound(double rate) const { return volumeToGallons(rate) / weightToPounds(1.0); }

double RecipeMeasure::temperatureFromFahrenheit(double degrees) const
{
    return celsius ? fahrenheitToCelsius(degrees) : degrees;
}

double RecipeMeasure::temperatureToFahrenheit(double degrees) const
{
    return celsius ? celsiusToFahrenheit(degrees) : degrees;
}

// value() gives an empty text for a position outside the list, where operator[] would not be
// allowed.
QString RecipeMeasure::volumeName() const { return volumeUnits.value(volumeUnit); }
QString RecipeMeasure::weightName() const { return weightUnits.value(weightUnit); }
QString RecipeMeasure::temperatureName() const { return celsius ? QStringLiteral("\u00B0C") : QStringLiteral("\u00B0F"); }

// Volume unit and measure system are independent: a metric recipe may be in US Gallons and still
// use Kg and Celsius. A system other than 1 gets pounds and Fahrenheit.
RecipeMeasure recipeMeasure(int16_t measureSystem, int16_t volumeUnit)
{
    RecipeMeasure m;
    // An index outside the list becomes US Gallons, so the conversions and volumeName have a valid
    // unit to work with.
    m.volumeUnit = validVolume(volumeUnit) ? volumeUnit : int16_t{1};
    m.weightUnit = measureSystem == 1 ? int16_t{2} : int16_t{0};
    m.celsius = measureSystem == 1;
    return m;
}

} // namespace qv
