#pragma once
// The recipe reader's text helpers and the look-ups of its word tables: the
// 1-based text helpers its rules were written with, a line lower-cased one
// character for one, and which grains, fermentables, hops, makers, stages and
// sentence words a piece of a line names. Every other file of the reader
// stands on these; the words themselves are ReaderLexicon's.
#include "library/ReaderLexicon.h"
#include "library/ReaderTokens.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace qv::reader {

// ---- 1-based text helpers (positions as the line rules count them) ----

QChar charAt(const QString& s, int p);
int len(QStringView s);
// Position of w in s at or after start; 0 when not found.
int instr(int start, const QString& s, const QString& w);
int instr(const QString& s, const QString& w);
// Whether s holds the word w (Latin-1).
bool contains(QStringView s, const char* w);
// The first n characters; nothing for a negative count (the step is skipped).
std::optional<QString> leftOf(const QString& s, int n);
// The text from position p on, blanks trimmed.
QString trimmedFrom(QStringView s, int p);
QString trim(const QString& s);
bool oneOf(QChar c, const char* set);
// The shortest text of a number: 60 as "60", 7.5 as "7.5".
QString shortest(double v);
// The number of the run of digits and points at position p.
double numberRun(const QString& s, int p);
// The number at position p, blanks before it skipped.
double numberAfter(const QString& s, int p);
// Where the number right before position p starts; 0 when none stands there.
int numberStartBefore(const QString& s, int p);

// The text lower-cased, one character for one: every position found in it
// is the position of the same character in its source.
QString lowerKeepingPlaces(QStringView s);

// A lower-cased text with the pairs of neighbouring characters it holds: a
// line is tested against a few dozen keywords, and most are turned away by a
// pair the line does not hold, without a scan.
struct LowerText : Pairs {
    QString text;

    // The text lower-cased, in one pass.
    static LowerText of(QStringView s);
};

// A piece of a lower-cased text, which keeps the pairs of the whole (a pair
// the piece does not hold only costs a scan). It points into the whole text.
struct LowerPiece {
    QStringView text;
    const LowerText* whole = nullptr;
};

bool contains(const LowerPiece& s, const char* w);
bool contains(const LowerText& s, const char* w);

// Whether the text holds no tab, no run of blanks and no blank at either end.
bool hasOneBlankEach(QStringView text);
// Tabs and runs of blanks count as one blank; the ends are trimmed.
QString oneBlankEach(QStringView text);
// The words of a list as one alternative of a pattern, the longest first.
QString alternatives(std::span<const std::u16string_view> words);
// Whether a caseless pattern made of `words` may match the text. A text of
// plain ASCII holding none of them in any case cannot, so the pattern need
// not be run (nor first compiled); any other text may.
bool mayHoldAnyOf(QStringView text, std::span<const std::u16string_view> words);
bool hasLetter(QStringView s);

// The first word of a text that f holds for, each a run of letters (with
// `digits`, of letters and digits: "A38" is one word); none when f holds
// for none.
template <typename F>
std::optional<QStringView> firstWord(QStringView text, bool digits, F f)
{
    auto inWord = [digits](QChar c) { return digits ? c.isLetterOrNumber() : c.isLetter(); };
    for (qsizetype i = 0; i < text.size();) {
        if (!inWord(text[i])) {
            ++i;
            continue;
        }
        qsizetype e = i;
        while (e < text.size() && inWord(text[e])) ++e;
        if (f(text.sliced(i, e - i), e)) return text.sliced(i, e - i);
        i = e;
    }
    return std::nullopt;
}

// Whether a word is one of the words, and whether a lower-cased text
// begins with one of them as a word of its own.
bool oneOfWords(QStringView word, std::span<const std::u16string_view> words);
bool startsWithWordOf(QStringView lower, std::span<const std::u16string_view> words);

// ---- marks of the page ----

// Whether a character is a mark of the page around or between the words of
// a line, no word or sign of its own: a bullet, a box or a tick, a star, an
// arrow, an emoji and its joiners, a separator ("·", "|"). The signs
// of numbers and temperatures ("°", "×", "%", "#") are none.
bool isPageMark(char32_t c);
// The characters of the mark of the page that stands at index i of the
// text (two for an emoji beyond the first plane); 0 when none stands there.
qsizetype pageMarkAt(QStringView text, qsizetype i);
// The line without the tags of forum or page markup ("[b]", "[/quote]",
// "[url=...]", "<strong>", "**"), each a blank; none when it holds none.
std::optional<QString> withoutMarkup(QStringView line);
// The text with its markup's tags and every mark of the page a blank; none
// when it holds none.
std::optional<QString> withoutPageMarks(QStringView text);
// The text without the marks of the page that stand at its ends ("▪ 250
// g Carapils ▪", "★ 1 pack US-05"), blanks beside them too.
QStringView trimPageMarks(QStringView text);
// Where the prefixes a mail program or a mailing list put before a
// subject end: the label of the subject ("Subject:", "Betreff:"), a reply's
// or a forward's word in any language, with a count after it or not ("Re:",
// "RE(2):", "Re[3]:", "AW:", "Antw:", "Fwd:", "WG:"), and a list's tag in
// square brackets ("[brewclub]"); 0 when none. `reply` says whether a
// reply's or forward's word or the subject's label was among them.
qsizetype mailPrefixEnd(QStringView line, bool* reply = nullptr);

// ---- the word tables asked ----

// The first hop variety of the alpha table the lower-cased text holds.
const lexicon::HopAlpha* hopVarietyIn(const QString& lower);
// The first hop variety the lower-cased text names as a word of its own.
const char* hopNameIn(QStringView lower);
// The first grain brewers know by name the lower-cased line names.
const lexicon::NamedGrain* namedGrainIn(QStringView lower);
bool namesMashedGrain(QStringView lower);
// The first fermentable of the table the lower-cased line names.
const lexicon::Fermentable* fermentableIn(QStringView lower);
// Words of grains that go through the mash of an all-grain recipe, and of
// the specialty grains among them, which an extract recipe steeps.
bool namesGrain(QStringView lower, bool* specialty = nullptr);

// Colour and extraction of a malt without a colour in the text.
struct MaltGuess {
    double colour = 2.0;
    double extraction = 1.033;
    bool mashed = false;
};
std::optional<MaltGuess> maltFromName(const QString& lower, bool extractFlag);
// Whether a malt's lower-cased name names a pale base malt, or malt alone.
bool namesPaleMalt(QStringView lowerName);
bool namesMaltExtract(const QString& lowerName);
// The lower-cased text with each word that describes an ingredient rather
// than names one blanked ("pre-hopped", "fruity", "roasty": see
// describingWords); none when it holds no such word. Places stay.
std::optional<QString> withoutDescribingWords(QStringView lower, const Pairs& pairs);
// Whether a lower-cased text says an extract or a kit holds its hops already
// ("pre-hopped", "hopped amber LME", "gehopft"; not "unhopped", "non-hopped"
// or "dry hopped").
bool saysHopped(QStringView lower);
// The lower-cased text with what stands in brackets blanked; places stay.
QString outsideBrackets(QStringView lower);

// Whether a lower-cased line holds a word of an ingredient as a word of its
// own ("Irish moss", "Light brown sugar"), not inside another ("malty").
bool namesIngredient(QStringView lower);
// Whether a lower-cased line names a maker of yeast.
bool namesYeastMaker(QStringView lower);
// Whether a lower-cased line counts pieces with a word of its own ("2
// tablets", "3 caps", "1 Campden tab").
bool countWordIn(const LowerText& lower);

// The unit names of the reader as the lists spell them.
QString listSpelling(const QString& unit);
QString otherListSpelling(const QString& unit);
// The unit names of the tables as texts, made once.
const QString& unitText(const lexicon::UnitWord& u);
const QString& unitText(int defaultUnitRow);

// The stage word a lower-cased piece of a line names.
const lexicon::StageWord* stageWordIn(QStringView lower);
// The stage a lower-cased text names as a word of its own; -1 none.
int namedStage(QStringView lower);

// Whether a lower-cased text begins with a word that opens a note on an
// ingredient ("at 15 min", "pitched at 37 °C"), or that says how or when it
// is used ("dry hop", "whirlpool").
bool startsWithNoteWord(QStringView lower);
bool startsWithUseWord(QStringView lower);
// Whether a lower-cased text begins with what says when or how an
// ingredient goes in: a use or a note, or the last minutes of the boil
// ("last 10 min").
bool notesItsUse(QStringView lower);

// Whether the line holds a word of sentences and greetings as a word of its own.
bool holdsSentenceWord(QStringView line);
// Whether the line ends with the point of a unit or a time ("2 oz.", "30 Min.").
bool endsWithAbbreviation(QStringView line);
// Whether the line ends with a word of minutes or hours and its point.
bool endsWithTimeWord(QStringView line);
// Whether the line ends as a sentence does (a point after a unit aside).
bool endsAsSentence(QStringView line);

// Whether a line is written in a language the tables do not know: it holds,
// in small letters, a short word of such a language's sentences, an elided
// article ("d'avoine"), or a word with a letter English and German do not
// write ("concassée"), that is no word of the tables. Names of hops and
// grains ("El Dorado") are passed by.
bool inAnotherLanguage(QStringView line);

QString problemMessage();

} // namespace qv::reader
