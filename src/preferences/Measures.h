#pragma once
// The fixed vocabulary of units and kinds, stored everywhere as a 16-bit index
// into its list, and the two unit-conversion matrices.
#include "common/StateReset.h"
#include "common/TextRules.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace qv {

inline QStringList measureSystems;     // 0-2
inline QStringList weightUnits;        // 0-3
inline QStringList volumeUnits;        // 0-7
inline QStringList otherUnits;         // 0-13
inline QStringList yeastUnits;         // 0-3
inline QStringList recipeTypes;        // 0-6
inline QStringList mashTypes;          // 0-5
inline QStringList fermentStages;      // 0-2
inline QStringList timeUnits;          // 0-2
inline QStringList fermenterMaterials; // 0-2
inline QStringList batchStates;        // 0-4

// M(from, to): the number of `to` units in one `from` unit.
inline double weightConversion[4][4];
inline double volumeConversion[8][8];

// Fills the lists and matrices. Called once at start-up before loadSettings.
void initMeasureTables();
inline const StateReset measureTablesReset{initMeasureTables};

// The index of `name` (blanks around it removed, letter case ignored) among
// entries 0..lastIndex of `units`; defaultIndex when none matches.
int16_t findUnitIndex(const QStringList& units, int lastIndex, const QString& name, int16_t defaultIndex);

// Index into a list read from a file or a setting, or the fallback when it is
// outside the list.
int16_t checkedIndex(const QStringList& list, int index, int16_t fallback);

// ---- conversions ------------------------------------------------------------

// A quantity in weight (volume) unit `from` expressed in unit `to`, through the
// matrix. The same unit, or an index outside the list, leaves it as it is.
double convertWeight(double quantity, int from, int to);
double convertVolume(double quantity, int from, int to);

// A quantity of an ingredient in the unit named `from` expressed in the unit
// named `to` (names as in otherUnits): weights convert among themselves and
// volumes among themselves, a fluid ounce through its quart and a millilitre
// through the liter; the same unit (blanks around it and letter case aside)
// keeps the quantity. None where the two do not convert, as a teaspoon and a
// gram, or a packet and a tube: such quantities are never added or subtracted.
std::optional<double> convertUnitQuantity(double quantity, const QString& from, const QString& to);

// One amount of a thing added to another amount of it in another unit, as
// one sum: in the smaller of the two units where they convert, so that the
// sum needs no more decimals than its parts (50 g and 0.025 Kg are 75 g;
// 1 Kg and 1 Lbs are 3.2 Lbs, whichever comes first). Nothing held yet (0)
// takes the added amount in its own unit. None where the units do not
// convert (a teaspoon and grams): such amounts are never added. Every list
// that adds amounts (the shopping list, its import, Check Inventory) adds by
// this one rule.
struct UnitSum {
    double quantity = 0;
    QString units;
};
std::optional<UnitSum> addAcrossUnits(double held, const QString& heldUnits, double added, const QString& addedUnits);
// A cost per one `from` as a cost per one `to`: worked out anew, and then
// shown at kConvertedCostDigits, where the units differ and convert; as it is
// otherwise.
UnitCost costPerUnit(UnitCost cost, const QString& from, const QString& to);

// An amount a list holds in one unit that takes no addition in another:
// "Irish Moss is listed in Tsp, which does not convert into g".
QString notConvertedText(const QString& item, const QString& listedUnits, const QString& units);
// What a command that adds to a list tells of the additions it left out (the
// texts of notConvertedText, one a line); empty when there are none.
QString notAddedText(const QStringList& notConverted);

double fahrenheitToCelsius(double degrees);
double celsiusToFahrenheit(double degrees);

// The units a recipe's own figures are in: its volume unit, the grain weight
// of its measure system (kilograms in metric, pounds otherwise) and its
// temperature scale (Celsius in metric, Fahrenheit otherwise). Mash and sparge
// rates are volume per grain weight in those units. The water-management
// preferences are US gallons, pounds and degrees Fahrenheit; these convert
// between the two. A recipe in US gallons and pounds converts nothing.
struct RecipeMeasure {
    int16_t volumeUnit = 1; // volumeUnits
    int16_t weightUnit = 0; // weightUnits
    bool celsius = false;

    double volumeFromGallons(double gallons) const;
    double volumeToGallons(double volume) const;
    double weightFromPounds(double pounds) const;
    double weightToPounds(double weight) const;
    double rateFromGallonsPerPound(double rate) const;
    double rateToGallonsPerPound(double rate) const;
    double temperatureFromFahrenheit(double degrees) const;
    double temperatureToFahrenheit(double degrees) const;

    // Whether rates, volumes or temperatures differ from the stored units.
    bool convertsRates() const { return volumeUnit != 1 || weightUnit != 0; }
    bool convertsVolumes() const { return volumeUnit != 1; }

    QString volumeName() const;      // "Liters"
    QString weightName() const;      // "Kg"
    QString temperatureName() const; // "°C"
};

// measureSystem: 0 US, 1 metric, 2 imperial (a recipe's recipeUnitType).
RecipeMeasure recipeMeasure(int16_t measureSystem, int16_t volumeUnit);

} // namespace qv
