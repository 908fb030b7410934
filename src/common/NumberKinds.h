#pragma once
// The kinds of number brewers' records and files hold, each with the values
// it can take. An import refuses a value outside its field's kind, and a
// value that reads two ways is settled by it: an extract "1.036" or "1,044"
// is a gravity, never a thousand. Ranges are what a field can mean, not what
// is usual: a style's gravity of 0.998 is unusual (the style import warns of
// it) but can be stored and is kept.
#include "common/TextRules.h"

#include <limits>

namespace qv {

// Quantities and money: whatever the records store (4-byte reals), either
// sign (a stock drawn below nothing, a credit).
inline constexpr NumberRange kQuantityRange{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
inline constexpr NumberRange kMoneyRange = kQuantityRange;
// Specific gravity: water 1.000, a malt's extract about 1.036; 0 where none is given.
inline constexpr NumberRange kGravityRange{0, 2};
// Alpha acid, attenuation and alcohol, in percent.
inline constexpr NumberRange kPercentRange{0, 100};
// Colour in degrees Lovibond or SRM, roasted grains included; 0 where none is given.
inline constexpr NumberRange kColourRange{0, 10000};
// Bitterness in IBU.
inline constexpr NumberRange kBitternessRange{0, 1000};
// A code or index kept in a 16-bit field.
inline constexpr NumberRange kInt16Range{-32768, 32767};

} // namespace qv
