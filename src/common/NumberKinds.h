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
inline constexpr NumberRange kInt32Range{-2147483648.0, 2147483647.0};

// What a record keeps a number in: a 4-byte or an 8-byte real, a 16-bit or a
// 32-bit whole number. A box takes no number its field cannot keep as that
// number (4e40 in a 4-byte real is no number there, never infinity).
enum class NumberField { Single, Double, Int16, Int32 };

constexpr NumberRange fieldRange(NumberField f)
{
    switch (f) {
    case NumberField::Single: return kQuantityRange;
    case NumberField::Double: return {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    case NumberField::Int16: return kInt16Range;
    case NumberField::Int32: return kInt32Range;
    }
    return kQuantityRange;
}

// Whether the field keeps whole numbers only.
constexpr bool wholeField(NumberField f) { return f == NumberField::Int16 || f == NumberField::Int32; }

// The most digits a brewer may give a number of the field: the significant
// digits of a real and the zeros of an amount below a cent, every digit of a
// whole number.
constexpr int fieldDigits(NumberField f)
{
    switch (f) {
    case NumberField::Single: return typedAmountLength(kSingleDigits);
    case NumberField::Double: return typedAmountLength(kDoubleDigits);
    case NumberField::Int16: return 5;
    case NumberField::Int32: return 10;
    }
    return typedAmountLength(kSingleDigits);
}

} // namespace qv
