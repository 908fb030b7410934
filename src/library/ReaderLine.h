#pragma once
// One line of a recipe as the reader's rules see it: its text and lower
// case, its tokens, what deciding it found (kind, amount, unit, name and the
// values of its kind), and the part of the recipe its heading opened.
#include "library/ReaderHops.h"
#include "library/ReaderLedger.h"
#include "library/ReaderLexicon.h"
#include "library/ReaderTokens.h"
#include "library/ReaderWords.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace qv::reader {

// The part of a recipe a heading opens ("Hops:", "Steeping grains",
// "Dry hop day 3:"): the kind of ingredient its lines name when their own
// words name none, and how they are used.
struct Section {
    int16_t kind = lexicon::kNone;
    HopUse use = HopUse::None;
    int stage = -1; // a stage of the fermentation its heading names
    std::optional<double> minutes; // a heading of a time of the boil ("15 mins:"): its hops' time
    bool water = false; // a label of the water ("Water: 8 gal"): its volume is no batch
    bool grain = false; // a heading of the grain bill: its malts are mashed
    bool priming = false; // a label of the priming ("Priming:", "Karbonisierung:"): its sugar primes
    bool mashed = false; // a mini mash or partial mash: its grains are mashed
    bool label = false;  // a label before a colon on the line itself ("Yeast: ..."), not a heading above it
    bool whirlpool = false; // names a whirlpool or hop stand, not only the end of the boil
};

// The line is read where it stands (its caller keeps the text); it is cut as
// views into it and into its lower case, which the line holds: a line is
// never copied.
struct Line {
    explicit Line(QStringView trimmed)
        : whole(trimmed), wholeLower(LowerText::of(whole)), tokens(tokenize(wholeLower.text)),
          stageWord(stageWordIn(wholeLower.text))
    {
        ledger.open(wholeLower.text, tokens);
    }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    const QStringView whole; // the line, trimmed (the caller keeps its text)
    const LowerText wholeLower;
    const LineTokens tokens; // the numbers of the whole line
    const lexicon::StageWord* const stageWord; // the stage the whole line names, if any
    QStringView line{whole};                     // cut behind the quantity
    LowerPiece lower{wholeLower.text, &wholeLower}; // the line lower-cased, cut as it is
    // The words that name the line's ingredient, lower-cased, as the kind
    // is read from them: the words that describe it ("pre-hopped",
    // "fruity") blanked, and a note in brackets too where the words outside
    // it name an ingredient ("US-05 (fruity, lets the malt shine)"); empty
    // where that is the whole line. See namingWords.
    QString naming;
    // The line with only its describing words blanked, where it holds any.
    std::optional<QString> undescribed;
    // The kind the kind table's words give the line, and the kind of its
    // ingredient, which the rule that decides the line gives.
    int16_t wordKind = lexicon::kNone;
    int16_t kind = lexicon::kNone;
    // The name of the rule that decided the line.
    const char* rule = "";
    // Why its numbers are no ingredient's, when the rule says so.
    const char* reason = nullptr;
    // What each of the line's numbers went to.
    Ledger ledger;
    // Whether the whole line reads as prose, and whether it says its recipe
    // has no boil, once asked (several rules ask).
    std::optional<bool> prose;
    std::optional<bool> noBoil;
    double cupsPerPound = 0;
    bool extract = false;
    bool mashed = false;
    double quantity = 0;
    QString unit;
    lexicon::UnitFlag flag = lexicon::UnitFlag::None;
    int nameStart = 1;
    QString name;
    QString lowerName;
    double extraction = 1.033;
    double colour = 2.0;
    double alpha = -1;
    QString boilTime;
    double attenuation = 0.7;
    // A number of the line belonged to a product code (WLP004, US-05).
    bool productCode = false;
    // A unit word stands right behind the amount ("20 g", "1 oz").
    bool unitWord = false;
    // The amount is a temperature ("Mash at 66C", "Rest 72 °C").
    bool amountIsTemperature = false;
    // Where the amount stands in the whole line, and whether the line was cut
    // behind it.
    int amountAt = 0;
    bool cutAtAmount = false;
    // Nothing but number characters follow the amount ("Maris Otter 4").
    bool amountEndsLine = false;
    // The time of an addition given after "@" ("@ 60 min", "@ flameout"),
    // taken out of the line; and whether the line gave it (a heading's time
    // is its lines' as well).
    std::optional<double> atTime;
    bool atTimeInLine = false;
    bool atTimeIsWord = false; // "@ flameout": a word, no number
    bool sectionTime = false;  // the time is its heading's ("Whirlpool 20 min:")
    qsizetype atTimeAt = -1;   // where a time before the amount stands ("15 min - 0.5 oz Tettnang")
    // The line named a whirlpool or hop stand, or the end of the boil
    // (flameout, knockout), before a time after "@" was taken out of it.
    bool whirlpoolNamed = false;
    bool boilEndNamed = false;
    // The stage the heading above the line names (0 primary, 1 secondary, 2 tertiary); -1 none.
    int sectionStage = -1;
    // The kind word the line holds is a measure's ("tsp", "each"), which names no ingredient.
    bool kindByMeasure = false;
    // The heading above the line mashes its grains (a mini mash).
    bool sectionMashed = false;
    // The amount counts pieces ("2 tablets", "3 caps"): the word of the count
    // gave the unit and is no part of the name.
    bool countWord = false;
    // The count of a measure each ("3 x 11 g"): of a yeast, that many packets.
    double countOfSize = 0;
    // The line primes with its sugar by its verb ("Prime with 110 g white sugar").
    bool primes = false;
    // The line names an extract, a syrup or a sugar: never mashed.
    bool neverMashed = false;
    // The amount is a number no recipe holds: the line adds nothing.
    bool refused = false;
    // A malt whose name the tables do not know and whose line gives no colour.
    bool colourUnknown = false;
    // The amount could not be read (more numbers than one amount holds): the
    // line is told.
    bool problem = false;
    // How the line's ingredient is used, from its words or its heading.
    HopUse use = HopUse::None;
    // The line is read as part of a whole text, whose malt extract (if any)
    // makes its specialty grains steeped ones.
    bool inText = false;
    bool extractText = false;
};

// The words that name the line's ingredient (Line::naming), or the whole line.
inline QStringView namingWords(const Line& l) { return l.naming.isEmpty() ? QStringView(l.wholeLower.text) : QStringView(l.naming); }

} // namespace qv::reader
