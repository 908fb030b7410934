#include "recipe/FormulatorHandOver.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "recipe/IngredientGrid.h"

#include <cmath>

namespace qv {

namespace {

double poundsOfRow(const IngredientGrid& grid, int row)
{
    const int unit = grid.rowData(row);
    const double perUnit = unit >= 0 && unit < 4 ? weightConversion[unit][0] : 1.0;
    const double pounds = val(grid.text(row, colQuantity)) * perUnit;
    return std::isfinite(pounds) ? pounds : 0.0;
}

} // namespace

std::vector<HandOverMalt> maltsForFormulator(const IngredientGrid& grid)
{
    std::vector<int> rows;
    for (int r = 1; r < grid.rows() && grid.isItemRow(r); ++r) rows.push_back(r);
    double total = 0;
    for (int r : rows) total += poundsOfRow(grid, r);

    std::vector<HandOverMalt> malts;
    for (int r : rows) {
        HandOverMalt m;
        m.name = grid.text(r, colName);
        m.quantity = grid.text(r, colQuantity);
        m.unitIndex = static_cast<int16_t>(grid.rowData(r));
        m.cost = grid.text(r, colCost);
        // Without any weight there are no shares to hand over.
        m.targetPct = formatNumber(total > 0 ? poundsOfRow(grid, r) * 100 / total : 0.0, u"0");
        m.color = grid.text(r, colColor);
        m.extraction = grid.text(r, colExtraction);
        m.mash = grid.text(r, colMash);
        malts.push_back(m);
    }
    return malts;
}

FormulatorTargets formulatorTargets(const QString& ogCaption, const QString& colorCaption,
                                    const std::optional<StyleRanges>& style)
{
    const bool computed = ogCaption != QLatin1String("N/A") && colorCaption != QLatin1String("N/A");
    if (computed) return {ogCaption, colorCaption};
    if (!style) return {QStringLiteral("1.036"), QStringLiteral("3.0")};
    return {formatNumber((style->og.low + style->og.high) / 2, u"0.000"),
            formatNumber((style->srm.low + style->srm.high) / 2, u"0.0")};
}

} // namespace qv
