#pragma once
// What the recipe window hands the malt formulator: its malt rows with each
// malt's share of the malt weight as target percentage, and the targets of
// gravity and colour.
#include "common/TextRules.h"
#include "recipe/StyleCheck.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

class IngredientGrid;

struct HandOverMalt {
    QString name;
    QString quantity; // as the grid shows it
    int16_t unitIndex = 0;
    QString cost;     // currency text, as the grid shows it
    UnitCost costValue; // the cost itself, with the digits it is shown at
    QString targetPct; // share of the malt weight, whole percent; the shares sum to 100
    QString color;
    QString extraction;
    QString mash;
};

// The malt rows from row 1 down to the first header. A total weight of 0 gives
// every malt a share of 0; a quantity that is no number counts as 0 and a unit
// outside the weight list as pounds.
std::vector<HandOverMalt> maltsForFormulator(const IngredientGrid& grid);

struct FormulatorTargets {
    QString targetOG;
    QString targetColor;
};

// From the result captions: without a style "1.036" and "3.0" when either
// caption is "N/A"; with one, the middles of its ranges; otherwise the captions.
FormulatorTargets formulatorTargets(const QString& ogCaption, const QString& colorCaption,
                                    const std::optional<StyleRanges>& style);

} // namespace qv
