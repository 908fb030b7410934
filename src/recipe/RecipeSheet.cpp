/*
 * Draws a recipe from top to bottom on a DrawTarget: result figures, ingredient table, mash and
 * sparge data, fermentation stages, packaging, ageing and comments. The target's current position
 * is the shared state: the small helpers print at an x without ending the line, and feed moves
 * down, so the blocks come out in the order of the calls. Figures that arrive as text are printed
 * as given, while the mash, sparge and stage figures are read from the recipe record and formatted
 * here. Mash type 0 leaves out the efficiency line and every mash and sparge figure.
 */
#include "recipe/RecipeSheet.h"
#include "services/Printing.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "recipe/Recipes.h"

namespace qv {

namespace {

// Grid column printed at each table position, and the positions.
constexpr int kColumnOrder[8] = {0, colQuantity, colUnit, colCost, colName, colExtraction, colColor, colMash};
// Both tables are read with the same index, so a new column needs an entry at the same place in
// each. Entry 0 is filler, as the print loop runs from 1 to 7.
constexpr double kColumnX[8] = {0, 0.75, 1.5, 2.1, 2.85, 4.85, 5.6, 6.35};

// Does not end the line, so a following text() call carries on right behind it, as the ID code
// does after the date.
void at(DrawTarget& t, double x, const QString& text)
{
    t.setCurrentX(x);
    t.print(text, false);
}

void text(DrawTarget& t, const QString& s) { t.print(s, false); }

void feed(DrawTarget& t, float lines) { lineFeed(t, lines, 12, 0); }

// Underlining is a state of the target, so it is switched off again here; otherwise the text after
// the heading would be underlined too.
void underlined(DrawTarget& t, const QString& s)
{
    t.setFontUnderline(true);
    t.print(s, false);
    t.setFontUnderline(false);
}

// A caption at the left margin and its value at x, or after a caption too long for its place.
void valueAt(DrawTarget& t, const QString& caption, double x, const QString& value)
{
    printRow(t, {{leftMargin, caption}, {x, value}}, RowFit::Move);
}

// A label at the left margin, ": " and the value at x.
void labelled(DrawTarget& t, const QString& label, double x, const QString& value)
{
    printRow(t, {{leftMargin, label}, {x, QStringLiteral(": ") + value}}, RowFit::Move);
    feed(t, 1);
}

} // namespace

// Each limit belongs to the step above it: exactly 110 is already a Protein Rest. A step at 67
// degrees Celsius has to arrive as 152.6, which gives Saccharification Rest; passed unconverted,
// 67 would read as Dough In.
QString mashStepName(double t)
{
    if (t < 90) return QStringLiteral("Dough In");
    if (t < 110) return QStringLiteral("Acid Rest");
    if (t < 135) return QStringLiteral("Protein Rest");
    if (t < 165) return QStringLiteral("Saccharification Rest");
    return QStringLiteral("Mash Out");
}

void printRecipeSheet(DrawTarget& t, double scale, const RecipeSheetData& d)
{
    const RecipeRecord& r = d.recipe;
    // Set before the page frame is drawn, so that the frame and the text below it use the same
    // scale.
    printScale = scale;
    printPageFrame(t, d.title, QStringLiteral("date"), QString(), 0.75);

    // Date and ID code share one line. With both, the code follows the date in parentheses; the
    // code alone gets its own caption; with neither, the line and its spacing are left out.
    if (!d.dateCreated.isEmpty() || !d.idCode.isEmpty()) {
        t.setCurrentX(leftMargin);
        if (!d.dateCreated.isEmpty()) {
            text(t, QStringLiteral("Date Created"));
            at(t, 2.5, QStringLiteral(": ") + d.dateCreated + QStringLiteral("  "));
        }
        if (!d.idCode.isEmpty()) {
            if (d.dateCreated.isEmpty()) {
                text(t, QStringLiteral("ID Code"));
                at(t, 2.5, QStringLiteral(": "));
            }
            text(t, QStringLiteral("(") + d.idCode + QStringLiteral(")"));
        }
        feed(t, 2);
    }

    labelled(t, QStringLiteral("Fermentation Volume"), 2.5, d.fermentVolume + QLatin1Char(' ') + d.volumeUnitCaption);
    labelled(t, QStringLiteral("Initial Volume Boiled"), 2.5, d.boilVolume + QLatin1Char(' ') + d.volumeUnitCaption);
    labelled(t, QStringLiteral("Color (Lovi/SRM)"), 2.5, d.color);
    labelled(t, QStringLiteral("Bitterness (IBU)"), 2.5, d.ibu);
    labelled(t, QStringLiteral("Original Gravity"), 2.5, d.og);
    labelled(t, QStringLiteral("Final Gravity"), 2.5, d.fg);
    if (r.mashType != 0) labelled(t, QStringLiteral("Mash Efficiency (%)"), 2.5, d.mashEfficiency);
    labelled(t, QStringLiteral("Alcohol (%)"), 2.5, d.alcohol + QLatin1Char('%'));
    const QString style = trimBlanks(r.styleName);
    if (!style.isEmpty()) labelled(t, QStringLiteral("Beer Style"), 2.5, style);
    // A total under one cent, as when no ingredient has a cost, prints no line at all instead of a
    // zero cost.
    if (d.totalCost >= 0.01) labelled(t, QStringLiteral("Approx Recipe Cost"), 2.5, shownCurrency(d.totalCost));
    feed(t, 1);

    t.setCurrentX(leftMargin);
    underlined(t, QStringLiteral("Ingredients:"));
    feed(t, 1);
    for (const auto& row : d.rows) {
        // Text in the marker column is what tells a caption row from an ingredient row; it decides
        // the underlining and how cells that are too wide are treated.
        const bool header = !row[colMarker].isEmpty();
        if (header) {
            t.print(QString(), true);
            t.setFontUnderline(true);
        }
        QList<RowText> cells;
        for (int c = 1; c <= 7; ++c) cells.append({kColumnX[c], row[static_cast<size_t>(kColumnOrder[c])]});
        // Captions move out of each other's way; a name too long for its column is cut.
        printRow(t, cells, header ? RowFit::Move : RowFit::Cut);
        if (header) t.setFontUnderline(false);
        feed(t, 1);
    }
    feed(t, 1);

    // The units come from the recipe record, not from Preferences, because its rates and
    // temperatures are kept in the recipe's own units.
    const RecipeMeasure measure = measureOf(r);
    const QString volumeUnit = volumeUnits.value(r.recipeVolumeUnits);
    const QString tempUnit = measure.temperatureName();
    t.setCurrentX(leftMargin);
    underlined(t, QStringLiteral("Mash Data:"));
    feed(t, 1);
    t.setCurrentX(leftMargin);
    text(t, mashTypes.value(r.mashType) + (r.mashType > 0 ? QStringLiteral(" Mash Used") : QStringLiteral(" Used")));
    feed(t, 2);
    if (r.mashType != 0) {
        const QString perGrain =
            QLatin1Char(' ') + volumeUnit + QLatin1Char('/') + weightUnits.value(d.grainUnit) + QStringLiteral(" of grain");
        // Callers pass rate times grain weight, which is a volume only while mashGrainWeight is in
        // grainUnit, the unit the rate is given per. A rate of 1.25 with 8 units of grain prints
        // 10.0; a rate or grain weight of 0 gives the unknown text.
        auto water = [&](double volume) {
            return volume <= 0 ? QStringLiteral("<Unknown Quantity> ") + volumeUnit
                               : shownNumber(volume, u"0.0") + QLatin1Char(' ') + volumeUnit;
        };
        valueAt(t, QStringLiteral("Mash Water Rate:"), 2.75, shownNumber(r.mashRate, u"0.00") + perGrain);
        feed(t, 1);
        valueAt(t, QStringLiteral("Mash Water Volume:"), 2.75, water(r.mashRate * d.mashGrainWeight));
        feed(t, 2);

        t.setCurrentX(leftMargin);
        t.setFontUnderline(true);
        text(t, QStringLiteral("Mash Schedule"));
        at(t, 2.6, QStringLiteral("Temp (") + tempUnit + QLatin1Char(')'));
        at(t, 3.5, QStringLiteral("Time"));
        at(t, 4.25, QStringLiteral("Comments"));
        t.setFontUnderline(false);
        feed(t, 1);
        for (int i = 0; i < kMashSteps; ++i) {
            const auto k = static_cast<size_t>(i);
            // A step counts as used only if it has a time. Unused ones are skipped, not taken as
            // the end, so a later step still prints.
            if (!(r.mashTime[k] > 0)) continue;
            // Only the name lookup gets Fahrenheit; the printed figure stays in the recipe's
            // scale, which the column caption names.
            printRow(t,
                     {{leftMargin, mashStepName(measure.temperatureToFahrenheit(r.mashTemp[k]))},
                      {2.75, shownNumber(r.mashTemp[k], u"0")},
                      {3.5, shownNumber(r.mashTime[k], u"0")},
                      {4.25, r.mashComments[k]}},
                     RowFit::Cut);
            feed(t, 1);
        }
        feed(t, 1);
        t.setCurrentX(leftMargin);
        underlined(t, QStringLiteral("Sparge Instructions:"));
        feed(t, 1);
        valueAt(t, QStringLiteral("Sparge Rate:"), 2.75, shownNumber(r.spargeRate, u"0.00") + perGrain);
        feed(t, 1);
        valueAt(t, QStringLiteral("Sparge Water Volume:"), 2.75, water(r.spargeRate * d.mashGrainWeight));
        feed(t, 1);
        // Here 0 or less means not given, unlike the fermentation stages below, which are tested
        // against kNoTemperature.
        valueAt(t, QStringLiteral("Sparge Water Temperature:"), 2.75, r.spargeTemp <= 0 ? QStringLiteral("<Unknown Temperature>")
                                      : shownNumber(r.spargeTemp, u"0") + tempUnit);
        feed(t, 2);
    }

    t.setCurrentX(leftMargin);
    underlined(t, QStringLiteral("Fermentation Instructions:"));
    feed(t, 1);
    bool anyStage = false;
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<size_t>(i);
        if (!(r.fermentDuration[k] > 0)) continue;
        anyStage = true;
        // A stage without a temperature drops the whole "at" part, so the duration is followed
        // directly by the vessel.
        valueAt(t, fermentStages.value(i) + QStringLiteral(": "), 1.75, shownNumber(r.fermentDuration[k], u"0") + QLatin1Char(' ') + timeUnits.value(r.fermentUnits[k]) +
                        (r.fermentTemp[k] == kNoTemperature
                             ? QString()
                             : QStringLiteral(" at ") + shownNumber(r.fermentTemp[k], u"0") + tempUnit) +
                        QStringLiteral(" in ") +
                        fermenterMaterials.value(r.fermentVessel[k]));
        feed(t, 1);
    }
    if (!anyStage) {
        at(t, leftMargin, QStringLiteral("    None"));
        feed(t, 1);
    }
    feed(t, 1);

    static const char* const containers[] = {"Bottled with ", "Kegged with ", "Kegged and Bottled with "};
    static const char* const carbonations[] = {"Priming", "Kraeusening", "Forced CO2"};
    // The range checks guard the table lookups and also give -1 its wording: bottling 0 with
    // carbonation -1 reads "Bottled with No Carbonation", and 1 with 2 reads "Kegged with Forced
    // CO2".
    QString sentence = d.bottling >= 0 && d.bottling <= 2 ? QLatin1String(containers[d.bottling])
                                                          : QStringLiteral("Other container used with ");
    sentence += d.carbonation >= 0 && d.carbonation <= 2 ? QLatin1String(carbonations[d.carbonation])
                                                         : QStringLiteral("No Carbonation");
    const QString conditioning = trimBlanks(d.conditioning);
    if (!conditioning.isEmpty()) sentence += QStringLiteral(" (") + conditioning + QLatin1Char(')');
    at(t, leftMargin, sentence);
    feed(t, 2);

    if (d.ageing) {
        t.setCurrentX(leftMargin);
        underlined(t, QStringLiteral("Aging/Lagering Data:"));
        feed(t, 1);
        QString ageing = QStringLiteral("After Fermentation, Age/Lager for ") + shownNumber(d.ageingValue, u"0") +
                         QLatin1Char(' ') + d.ageingUnit;
        // The optional is read only when it holds a value, which must already be in the recipe's
        // scale, since tempUnit is put behind it unconverted.
        if (d.ageingTemp) ageing += QStringLiteral(" at ") + plainNumber(*d.ageingTemp) + tempUnit;
        at(t, leftMargin, ageing);
        feed(t, 2);
    }

    t.setCurrentX(leftMargin);
    underlined(t, QStringLiteral("Comments:"));
    feed(t, 1);
    printWrappedText(t, d.comments, 0.75, 7.75, QStringLiteral("Comments"));
}

} // namespace qv
