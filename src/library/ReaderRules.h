#pragma once
// The decision of a line: what it is (an ingredient, a fact of the recipe,
// or no ingredient), made by one table of named rules tried in order
// (lineRules in ReaderRules.cpp), each a test and its outcome; the rule that
// decides also gives an ingredient its kind. Before the rules, a line's kind
// word, amount and unit are read; the tests the rules are made of stand here
// too (a target, a batch, a stage, a sentence, a heading).
#include "library/ReaderLine.h"
#include "library/ReaderTokens.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace qv::reader {

// What a batch line says: the batch (into the fermenter) and the boil, each
// with the volume unit it is written in, and the efficiency.
struct BatchSaid {
    std::optional<std::pair<double, int16_t>> batch;
    std::optional<std::pair<double, int16_t>> boil;
    bool finalOnly = false; // a "final volume": the boil does not follow it
    std::optional<double> efficiency;
    std::optional<double> boilMinutes; // "5 gallons, 60 minute boil"
    bool refused = false; // a volume no recipe holds
    // What each number of the line went to: by its place in the line, or
    // (a boil's minutes, read from a piece) by its value.
    struct Taken {
        qsizetype at = -1;
        double value = 0;
        Field field = Field::None;
        const char* by = nullptr;
    };
    std::vector<Taken> taken;
};

// What a line of a recipe is. Every line is exactly one of these, decided
// in one place (the rule table of decideLine) from its tokens and the
// reader's word tables. A line that no rule claims is a note, or is told; it
// is never made an ingredient by default.
enum class LineOutcome {
    Heading,        // adds nothing; gives the lines below it their part
    Batch,          // the batch and boil volumes, the efficiency
    Target,         // what the beer should come to: nothing for the recipe
    BoilLength,     // the recipe's boil time
    NoBoil,         // a recipe without a boil ("No boil"): its boil time is 0
    Stage,          // one fermentation stage or more
    BrewingStep,    // a step of the brewing, a yeast's starter, a pot's size: nothing
    Note,           // a sentence or a note: nothing
    Refused,        // a number no recipe holds: told
    UnknownAmount,  // an amount of nothing the reader knows: told
    MissingAmount,  // an ingredient without its amount: told
    ByVolume,       // a malt or sugar measured by volume, which a recipe weighs: told
    PerVolume,      // an amount per volume of the batch ("2 g/L"): told
    SentenceAmount, // a sentence that gives an amount of an ingredient: told
    OtherKind,      // an ingredient of another kind than its heading or label gives: told
    HoppedExtract,  // a kit or an extract with its hops in it, whose bitterness is not known: told
    Ingredient,     // one ingredient row, or the priming of the fermentation
};

// What the text around a line tells about it, and what deciding it found.
struct LineContext {
    std::optional<BatchSaid> said; // a batch line's volumes and efficiency
    Section section;
    bool billHasShares = false;
    bool starter = false;      // the line spoke of a yeast's starter, taken out of it
    bool listNumbered = false; // the line stood in a numbered list ("3. Add the hops")
};

// The rule of a sugar added after the fermentation, whose row says so.
inline constexpr const char* kSweetenedRule = "sweetened after fermentation";

// One rule of the line's decision: its name, its test, and what the line is
// when the test holds; an ingredient rule gives the ingredient's kind too.
struct LineRule {
    const char* name;
    bool (*test)(Line& l, LineContext& c);
    LineOutcome outcome;
    int16_t kind = lexicon::kNone;
    // Why the numbers of a line the rule decides are no ingredient's (a
    // target, a pot's size, a step's number); none where each number must
    // be taken by a field, or the line is told.
    const char* reason = nullptr;
};
// The rules, tried in order: the first whose test holds decides the line.
const std::vector<LineRule>& lineRules();

// Decides what the line is: reads its kind word, amount and unit, then
// tries the rules in order.
LineOutcome decideLine(Line& l, LineContext& c);

// What a line states of the recipe that its reading did not take, as the
// line writes it ("26 litres", "9 degrees", "2 oz"): a volume of the wort in
// the kettle or the fermenter, a temperature of the pitching or the
// fermentation, or an amount of an ingredient the line names. None where the
// reading took what the line states, or it states none of these.
struct NotTaken {
    QString text;
    bool ingredient = false; // an ingredient's amount, not a fact
};
std::optional<NotTaken> notTakenIn(const Line& l, LineOutcome outcome);

// Numbers any line may give of what the beer comes to, whatever else it
// says: a gravity ("@ 1.046"), degrees Plato ("13.5 °P"), a pH ("pH 5.4"),
// a carbonation ("3.5 vols"). No field takes them; they are taken as targets.
void takeTargets(Line& l);

// What decides a line before the rules: its kind word, its amount (the line
// cut behind it; false when it could not be read) and its unit.
void findKind(Line& l);
bool findQuantity(Line& l);
void findUnit(Line& l);

// Tests of lines and pieces of lines, lower-cased.
bool isTargetLine(const QString& lower);
bool namesBoil(QStringView lower);
// The minutes of a line that gives the length of the boil and nothing else.
std::optional<double> boilLength(const QString& text);
bool isMashLine(QStringView lower);
bool namesMashWater(QStringView piece);
bool namesEfficiency(QStringView piece);
bool isHeadingLine(QStringView line);
BatchSaid batchIn(const QString& lower, const LineTokens* known = nullptr);
bool statesEfficiency(const QString& lower);
bool isProse(QStringView line, QStringView lower = {});
bool namesRest(QStringView lower);
QString stageMarkPattern();
// The kind a lower-cased line's words name beyond doubt: a hop or the word
// hops, a grain or fermentable or the word malt, a maker of yeast or the
// word yeast; none where they name none, more than one of these, or an
// other ingredient ("yeast nutrient").
int16_t plainKind(QStringView lower);

// Whether a line says its recipe has no boil, wherever it says it; of a
// line read, asked once.
bool saysNoBoil(const QString& lower);
bool saysNoBoil(Line& l);

// The part of a recipe a heading or a label names, and whether the text
// before a colon is such a label.
Section sectionOf(QStringView lower);
bool isSectionLabel(QStringView lower);

// Whether a lower-cased heading or label names the priming: a word of the
// priming in a heading of one to three words ("Bottling", "Carbonation",
// "Bottle conditioning"), or a phrase of it anywhere ("Sugar for priming").
bool namesPriming(QStringView lower);

} // namespace qv::reader
