#pragma once
// Hop times and uses: how a line says an ingredient is used (steeped, dry
// hopped, in the whirlpool or at flameout, first wort, in the mash), the
// time of an addition after "@", an alpha in brackets, what makes a line a
// hop addition, and the rules that read a hop's alpha and time out of its
// name and cut them from it.
#include "library/ReaderTokens.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace qv::reader {

class RecipeLineSink;
struct Line;

// How an ingredient is used where its line or heading says so: steeped
// grains are not mashed; dry hops and hops of the whirlpool or at flameout
// are not boiled, so they give no bitterness; a first wort hop boils as long
// as the wort does.
enum class HopUse { None, Steep, Dry, Whirlpool, FirstWort, Mash };

// The use a lower-cased text names: the first row of the table it holds.
HopUse useIn(QStringView lower);
// Whether a lower-cased text names the end of the boil (flameout, knockout)
// or, when `whirlpool`, a whirlpool or hop stand.
bool namesBoilEnd(QStringView lower, bool whirlpool);

// What follows "@" when it gives the time of an addition; the length of the
// phrase from the "@" (0 when it marks no time), the time set.
qsizetype atTimeLength(QStringView lower, qsizetype at, double& time);
// The line with the time of an addition after "@" taken out (the first such
// time is returned); every other "@" is a blank.
QString withoutAtMarks(QStringView line, std::optional<double>& atTime);

// A percentage in brackets that may be a hop's alpha: "(5.5%)", or marked
// as one, "(4.0% AA)".
enum class BracketPercent { None, Bare, Marked };
BracketPercent alphaInBrackets(QStringView lower);

// The minutes a time token of the line gives; none for hours.
std::optional<double> minutesOf(const QString& lower, const NumberToken& t);

// Alpha, boil time and name of a hop line's ingredient.
void hopRules(Line& l, const RecipeLineSink& sink);

// Whether a line no keyword gives a kind to is a hop addition.
bool isHopAddition(const Line& l, bool billHasShares);

} // namespace qv::reader
