#include "recipe/FormulatorHandOver.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "recipe/IngredientGrid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qv {

namespace {

double poundsOfRow(const IngredientGrid& grid, int row)
{
    const int unit = grid.rowData(row);
    const double perUnit = unit >= 0 && unit < 4 ? weightConversion[unit][0] : 1.0;
    const double pounds = grid.value(row, colQuantity) * perUnit;
    return std::isfinite(pounds) ? pounds : 0.0;
}

// A cell's text where it shows the row's number whole, else every digit of
// the number: the formulator keeps its malts as texts and computes with them.
QString wholeCell(const IngredientGrid& grid, int row, int col, NumberRange range = kAnyNumber)
{
    const std::optional<double> v = grid.number(row, col);
    const QString shown = grid.text(row, col);
    if (!v || parseBoxNumber(shown, range) == roundSignificant(*v, 15)) return shown;
    return plainNumber(*v);
}

// Whole percentages of the total that sum to 100: each share's whole part,
// then one point more for each of the largest remainders (the earlier row
// first among equal ones). Each share rounded on its own may sum to 99 or 101,
// and the formulator computes only from shares that total 100.
std::vector<int> wholeShares(const std::vector<double>& weights, double total)
{
    std::vector<int> shares(weights.size(), 0);
    if (!(total > 0)) return shares;
    std::vector<double> remainders(weights.size(), 0.0);
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const double share = weights[i] * 100 / total;
        const double whole = std::floor(share);
        shares[i] = static_cast<int>(whole);
        remainders[i] = share - whole;
        sum += shares[i];
    }
    std::vector<size_t> order(weights.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return remainders[a] > remainders[b]; });
    for (size_t k = 0; k < order.size() && sum < 100; ++k, ++sum) ++shares[order[k]];
    return shares;
}

} // namespace

std::vector<HandOverMalt> maltsForFormulator(const IngredientGrid& grid)
{
    std::vector<int> rows;
    for (int r = 1; r < grid.rows() && grid.isItemRow(r); ++r) rows.push_back(r);
    std::vector<double> weights;
    double total = 0;
    for (int r : rows) {
        weights.push_back(poundsOfRow(grid, r));
        total += weights.back();
    }
    // Without any weight there are no shares to hand over: each is 0.
    const std::vector<int> shares = wholeShares(weights, total);

    std::vector<HandOverMalt> malts;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        HandOverMalt m;
        m.name = grid.text(r, colName);
        // The numbers the recipe holds, not as their cells may round them.
        m.quantity = wholeCell(grid, r, colQuantity);
        m.unitIndex = static_cast<int16_t>(grid.rowData(r));
        m.cost = grid.text(r, colCost);
        m.costValue = grid.unitCost(r);
        m.targetPct = QString::number(shares[i]);
        m.color = wholeCell(grid, r, colColor);
        m.extraction = wholeCell(grid, r, colExtraction, NumberRange{0, 2});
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
    return {shownNumber((style->og.low + style->og.high) / 2, u"0.000"),
            shownNumber((style->srm.low + style->srm.high) / 2, u"0.0")};
}

} // namespace qv
