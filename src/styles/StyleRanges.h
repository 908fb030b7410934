#pragma once
// The low .. high ranges of a beer style that a recipe's results are compared with.

namespace qv {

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
