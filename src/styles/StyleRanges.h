#pragma once
// The low .. high ranges of a beer style that a recipe's results are compared with.

namespace qv {

// A range of 0 to 0 is not given: the guide has no figures for it.
inline bool isRangeGiven(double low, double high) { return low != 0 || high != 0; }

// One low .. high range of a style.
struct StyleRange {
    double low = 0;
    double high = 0;
};

// The ranges a recipe is compared with, in the order of the result labels.
struct StyleRanges {
    StyleRange og, fg, ibu, srm, abv;
};

} // namespace qv
