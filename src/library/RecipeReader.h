#pragma once
// The recipe reader: free text (one ingredient per line, as brewers type or
// paste it) into the current recipe. It reads in three steps, each in one
// place:
//  - the tokens of a line (ReaderTokens.h): its numbers with either decimal
//    sign, fractions, ranges and counts, each known as an amount with the
//    unit behind it, a temperature with its scale, a time, a percentage, a
//    product code or a part of a name;
//  - the words of the reader's tables (ReaderLexicon.h): kinds of ingredient,
//    units, hop varieties, grains and fermentables, stages, uses, headings,
//    table columns, the words of sentences;
//  - one outcome for each line: an ingredient, a fact of the recipe (title,
//    batch, boil, efficiency, boil time, stages, priming), or no ingredient,
//    decided by one table of named rules (lineRules in ReaderRules.cpp),
//    each a test and what the line is when it holds, tried in order. The
//    rule that decides a line also gives its ingredient's kind, and its name
//    can be asked for (parseRecipeLine). An amount of nothing known, an
//    ingredient without its amount, a sentence that gives an amount, an
//    alternative and a malt of no known colour are told with their line,
//    never made a row; what no rule claims is a note.
// The engine (RecipeReader.cpp) reads a line into changes kept
// apart and accounts for every number of it (ReaderLedger.h): each must be
// taken by a field of what the line gives or by a rule that says why it is
// no ingredient's. A line with a number left over is read again piece by
// piece when it joins facts, and is told otherwise; so is a line whose row's
// name would hold more than a name (ReaderNames.h), and one in a language
// the tables do not know. A told line changes nothing. Hop times and uses
// are ReaderHops.h's.
// The reader writes only through a RecipeLineSink, which the reader window
// implements over the current recipe.
//
// Positions in this interface are 1-based character positions; 0 means none.
#include "library/ReaderNumbers.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qv::reader {

// Upper-cases the first letter of each word (after one blank) and the
// characters right after the first "-" and the first "("; nothing is turned
// to lower case and the length stays.
QString titleCaps(const QString& text);

// Everything a line can change. The reader window writes these into the
// current recipe.
class RecipeLineSink {
public:
    virtual ~RecipeLineSink() = default;

    // What the recipe holds now, as the recipe window shows it.
    virtual double fermentVolume() const = 0;      // value of the fermentation volume box
    virtual double initialBoilVolume() const = 0;  // value of the initial boil volume box
    virtual double boilTimeShown() const = 0;      // number shown as the recipe's boil time
    virtual int ingredientCount() const = 0;       // ingredient rows in the grid

    // Volume lines: the volumes as the text gives them (or converted into
    // the batch's unit), whole.
    virtual void setFermentVolume(double volume) = 0;
    virtual void setInitialBoilVolume(double volume) = 0;
    virtual void setVolumeUnits(int16_t index) = 0;
    // The volume unit the recipe shows (index into volumeUnits); -1 when the
    // sink does not know it, and a boil given alone then sets its own unit.
    virtual int16_t volumeUnitsShown() const { return -1; }
    // A stated efficiency ("72% BHE"), in percent.
    virtual void setMashEfficiency(double /*percent*/) {}

    // Hop lines: the recipe's boil time grows to the longest hop boil.
    virtual void setBoilTime(double minutes) = 0;

    // The recipe's mash type (index into mashTypes). A text with mashed grain
    // gives the recipe a mash, so that its mash type and efficiency say what
    // its gravity is worked out with.
    virtual int16_t mashType() const = 0;
    virtual void setMashType(int16_t mashType) = 0;

    // Fermentation lines: one stage (0 primary, 1 secondary, 2 tertiary).
    virtual void setStageDuration(int stage, const QString& text, int unitIndex) = 0;
    virtual void setStageVessel(int stage, int vesselIndex) = 0;
    virtual void setStageTemp(int stage, const QString& text) = 0;
    // Priming lines.
    virtual void setConditioning(const QString& text) = 0;
    // Whether the recipe keeps its temperatures in degrees Celsius (a
    // metric recipe); a temperature written in the other scale is turned
    // into this one.
    virtual bool celsius() const { return false; }

    // Ingredient lines.
    virtual void addIngredient(int16_t kind, const QString& name, double quantity, int16_t unitIndex,
                               double unitCost, double characteristic, double colorOrBoilTime, int16_t mash) = 0;
    virtual void recChanged() = 0;
    // Colour, then bitterness.
    virtual void recompute() = 0;

    // The first line of a text taken as the recipe's title.
    virtual void setTitle(const QString& title) = 0;

    // A message box with an OK button.
    virtual void showMessage(const QString& text, const QString& title) = 0;

    // The recipe takes the user's mash temperatures where it has none, so
    // that its instructions never ask for water of 0 degrees.
    virtual void takeDefaultMashTemps() {}
};

// The most ingredient rows a recipe holds.
inline constexpr int kReaderMaxIngredients = 25;

// The largest number the reader gives a recipe (an amount, a colour, an
// alpha, a time): what the recipe window's boxes take, six digits. A line
// with a larger number, or one that is not finite, is refused with "Problem
// processing Values" and changes nothing.
inline constexpr double kReaderMaxValue = 999999;
inline bool holdsInRecipe(double v) { return v >= -kReaderMaxValue && v <= kReaderMaxValue; }

enum class LineResult {
    Done,
    // The line is an ingredient, but the recipe already holds the most it can:
    // nothing was added.
    RecipeFull,
};

// What the reading of one line did: the rule that decided what the line is
// ("target", "kind word", "sentence gives an amount", ...), what each number
// of the line went to (a field, "amount", "time", "alpha", "batch", ..., or
// why it is no ingredient's, "a target", "the size of a pot", "the day it
// goes in"; "not read" when nothing took it), and whether the line was told.
// The line is the one the reader read, its numbers as it read them.
struct LineTrace {
    QString line;
    QString rule;
    QList<std::pair<QString, QString>> numbers;
    bool told = false;
};
using LineObserver = std::function<void(const LineTrace&)>;

// One line of a free-text recipe into one change of the recipe. With
// `rule`, the name of the rule that decided what the line is is given back;
// with `trace`, all its reading did. Every number of the line is taken by a
// field of what it gives or by a rule that says why it is no ingredient's;
// a line with a number left over, or that would give a row a name holding
// more than a name, is told and changes nothing.
LineResult parseRecipeLine(const QString& line, RecipeLineSink& sink, const char** rule = nullptr);
LineResult parseRecipeLine(const QString& line, RecipeLineSink& sink, LineTrace* trace);

// Duration, time unit, vessel and temperature of a fermentation stage from a
// whole line, lower-cased.
void fermentationDetails(const QString& text, int stage, RecipeLineSink& sink);

// The message shown when a text holds more ingredient lines than a recipe can take.
QString recipeFullMessage();

// The most text the reader reads: far more than any recipe, little enough to
// be read at once (a pasted page of a hundred megabytes would hold the
// program for minutes). Line ends do not count.
inline constexpr int kReaderMaxText = 100000;

// What the user is told when a text goes on past kReaderMaxText.
QString textCutMessage(int firstLineNotRead);

// Lines of a text (already trimmed of blanks), split at CR LF only: blank lines
// (tabs and blanks only) are skipped, and a heading ("Hops:", "Steeping
// grains") adds nothing but gives the lines below it their kind or use. The
// first other line is the title: quoted, or a name, numbers in it and all
// ("Batch 12 Pale Ale"); a batch size after the name ("Summer Wheat (23 L)",
// "Pale Ale - 5 gal") sets the volume as well; only a line that reads as an
// ingredient is read as one. Every other line goes to parseRecipeLine, a
// labelled list ("Dry hop day 2: 50 g Citra, 50 g Galaxy") one item each.
// Stops (after
// telling the user) at the first ingredient that no longer fits, or at the
// line that would take the text past kReaderMaxText. Returns false when it
// stopped at a full recipe. The current recipe first takes the user's sparge
// temperature when it has none; a recipe without a mash that the text gave
// mashed grain gets the mash of an all-grain recipe, or of a partial mash when
// the text holds malt extract as well.
// With an observer, each line's trace is given to it as the line is read.
bool readRecipeText(const QString& text, RecipeLineSink& sink, const LineObserver& observer = {});

// Whether reading the text would add at least one ingredient row. Nothing is
// changed or told; what the reading would have told (a value it could not
// take, a line past what a recipe holds) is added to `told` as (text, title)
// pairs when given. The reader window reads no text whose reading tells
// anything, so that a recipe gets all the rows of its text or none.
bool textHasIngredients(const QString& text, QList<std::pair<QString, QString>>* told = nullptr);

// What a recipe shows that the reading of a text asks of it.
struct RecipeShown {
    double fermentVolume = 0;
    double initialBoilVolume = 0;
    double boilTimeShown = 0;
    int16_t volumeUnits = -1;
    int16_t mashType = 0;
    bool celsius = false;
    bool operator==(const RecipeShown&) const = default;
};

// What the sink's recipe shows now.
RecipeShown shownBy(const RecipeLineSink& sink);

// A text read once, against a recipe that shows `start`, and kept as the
// changes it makes and what it tells: the reader window writes them into a
// new recipe when the reading gave an ingredient, so the text is read once
// whether or not it makes a recipe.
class TextReading {
public:
    TextReading(const QString& text, const RecipeShown& start);
    bool hasIngredients() const { return rows_ > 0; }
    // What the reading told, as (text, title) pairs.
    const QList<std::pair<QString, QString>>& told() const { return told_; }
    const RecipeShown& start() const { return start_; }
    // The changes and what the reading told, in the order the text gave
    // them, into a recipe that shows what the reading started from: the
    // same as a reading of the text into that recipe.
    void writeInto(RecipeLineSink& sink) const;

private:
    RecipeShown start_;
    int rows_ = 0;
    QList<std::pair<QString, QString>> told_;
    std::vector<std::function<void(RecipeLineSink&)>> changes_;
    friend class KeptReading;
};

// What the reader tells when a text gives no ingredient.
QString noIngredientsMessage();

// What the reader adds to what a text told when it made no recipe of it.
QString noRecipeMadeMessage();

} // namespace qv::reader
