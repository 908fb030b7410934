#include "styles/StyleMatch.h"

#include "common/TextRules.h"
#include "styles/StyleRanges.h"

#include <algorithm>

namespace qv {

StyleJudgement judgeAgainstRange(double value, const std::array<double, 2>& range, bool gravity)
{
    const double lo = range[0];
    const double hi = range[1];
    // A range the guide does not give (0 to 0) neither matches nor misses.
    if (!isRangeGiven(lo, hi)) return {QStringLiteral("N/A"), false};
    // The bounds are rounded past the shown digits so that a value shown
    // exactly on a bound counts as on it, whatever the binary arithmetic left.
    if (value < lo) {
        const double bound = roundDecimals(gravity ? (lo - 0.9) * 0.9 + 0.9 : lo * 0.9, 9);
        return {QStringLiteral("Low"), value < bound};
    }
    if (value > hi) {
        const double bound = roundDecimals(gravity ? (hi - 0.9) * 1.1 + 0.9 : hi * 1.1, 9);
        return {QStringLiteral("High"), value > bound};
    }
    return {QStringLiteral("OK"), false};
}

QList<StyleMatchRow> matchStyles(const StyleDatabase& d, const std::array<double, 5>& recipe)
{
    QList<StyleMatchRow> rows;
    for (int i = 0; i < d.styleCount; ++i) {
        const BeerStyleRec& s = d.styles[static_cast<size_t>(i)];
        const std::array<const std::array<double, 2>*, 5> ranges = {&s.og, &s.fg, &s.ibu, &s.srm, &s.abv};
        StyleMatchRow row;
        row.name = trimBlanks(s.styleName);
        row.position = i;
        bool miss = false;
        bool judged = false; // a style whose guide gives no figure at all matches nothing
        for (size_t k = 0; k < 5; ++k) {
            const StyleJudgement j = judgeAgainstRange(recipe[k], *ranges[k], k < 2);
            row.results[k] = j.result;
            miss = miss || j.miss;
            judged = judged || isRangeGiven((*ranges[k])[0], (*ranges[k])[1]);
        }
        if (judged && !miss) rows.append(row);
    }
    return rows;
}

void sortMatchRows(QList<StyleMatchRow>& rows, int column)
{
    if (column == 0) {
        std::stable_sort(rows.begin(), rows.end(), [](const StyleMatchRow& a, const StyleMatchRow& b) {
            return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
        });
        return;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const StyleMatchRow& a, const StyleMatchRow& b) {
        for (size_t k = 0; k < 5; ++k) {
            const int c = QString::compare(a.results[k], b.results[k], Qt::CaseInsensitive);
            if (c != 0) return c > 0;
        }
        return false;
    });
}

NewRecipeFromStyle newRecipeFromStyle(const BeerStyleRec& style, int stylePosition)
{
    return {trimBlanks(style.styleName), (style.srm[1] + style.srm[0]) / 2, stylePosition};
}

} // namespace qv
