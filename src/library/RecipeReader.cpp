#include "library/RecipeReader.h"
#include "library/ReaderLexicon.h"
#include "library/ReaderTokens.h"
#include "common/TextRules.h"
#include "library/NewRecipeWizard.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"

#include <QStringList>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace qv::reader {

namespace {

// ---- 1-based text helpers ----

QChar charAt(const QString& s, int p) { return p >= 1 && p <= s.size() ? s[p - 1] : QChar(); }

int len(QStringView s) { return static_cast<int>(s.size()); }

// Position of w in s at or after start; 0 when not found.
int instr(int start, const QString& s, const QString& w)
{
    if (start < 1) start = 1;
    if (start > len(s)) return 0;
    const qsizetype i = s.indexOf(w, start - 1);
    return i < 0 ? 0 : static_cast<int>(i) + 1;
}
int instr(const QString& s, const QString& w) { return instr(1, s, w); }

// Whether s holds the word w (Latin-1). Every line is tested against a few
// dozen keywords, so the word is compared in place rather than converted.
bool contains(QStringView s, const char* w)
{
    const unsigned char first = static_cast<unsigned char>(w[0]);
    if (first == 0) return true;
    const QChar* h = s.data();
    const qsizetype size = s.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (h[i].unicode() != first) continue;
        qsizetype k = 1;
        while (w[k] != 0 && i + k < size && h[i + k].unicode() == static_cast<unsigned char>(w[k])) ++k;
        if (w[k] == 0) return true;
    }
    return false;
}

// The lower case of one character that keeps its length: a character whose
// lower case is longer (İ lowers to i and a combining dot) or stands outside
// its plane takes its simple lower case, or stays. Every position found in a
// lower-cased text is then the position of the same character in its source.
inline char16_t lowerChar(char16_t c)
{
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    if (QChar::isSurrogate(c)) return c;
    const char32_t l = QChar::toLower(char32_t(c));
    return l <= 0xFFFF ? char16_t(l) : c;
}

// Lower-cases n characters of src into dst, one for one; a pair of
// surrogates lowers as the character it makes when its lower case is a pair
// as well.
void lowerInto(const char16_t* src, qsizetype n, char16_t* dst)
{
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = src[k];
        if (QChar::isHighSurrogate(c) && k + 1 < n && QChar::isLowSurrogate(src[k + 1])) {
            const char32_t l = QChar::toLower(QChar::surrogateToUcs4(c, src[k + 1]));
            const bool pair = QChar::requiresSurrogates(l);
            dst[k] = pair ? QChar::highSurrogate(l) : c;
            dst[k + 1] = pair ? QChar::lowSurrogate(l) : src[k + 1];
            ++k;
            continue;
        }
        dst[k] = lowerChar(c);
    }
}

// The text lower-cased, one character for one (see lowerChar).
QString lowerKeepingPlaces(QStringView s)
{
    if (s.isEmpty()) return QString();
    QString out(s.size(), Qt::Uninitialized);
    lowerInto(reinterpret_cast<const char16_t*>(s.data()), s.size(), reinterpret_cast<char16_t*>(out.data()));
    return out;
}

// A lower-cased text with the pairs of neighbouring characters it holds: a
// line is tested against a few dozen keywords, and most are turned away by a
// pair the line does not hold, without a scan. Each character of the text is
// the lower case of the character at the same place in its source, so a
// piece of the source lower-cases to the same piece of this text.
struct LowerText {
    QString text;
    std::array<quint64, 16> pairs{};

    LowerText() = default;
    // The text lower-cased, in one pass.
    static LowerText of(QStringView s)
    {
        LowerText t;
        const qsizetype n = s.size();
        if (n == 0) return t;
        t.text = QString(n, Qt::Uninitialized);
        const char16_t* src = reinterpret_cast<const char16_t*>(s.data());
        char16_t* dst = reinterpret_cast<char16_t*>(t.text.data());
        qsizetype k = 0;
        // Plain (ASCII) text, as nearly every line is, with its pairs at once.
        char16_t prev = 0;
        for (; k < n && src[k] < 0x80; ++k) {
            char16_t c = src[k];
            if (c >= u'A' && c <= u'Z') c += 32;
            dst[k] = c;
            if (k > 0) t.set(prev, c);
            prev = c;
        }
        if (k < n) {
            lowerInto(src + k, n - k, dst + k);
            for (qsizetype i = k > 0 ? k - 1 : 0; i + 1 < n; ++i) t.set(dst[i], dst[i + 1]);
        }
        return t;
    }
    static unsigned slot(char16_t a, char16_t b) { return ((a & 31u) << 5) | (b & 31u); }
    void set(char16_t a, char16_t b)
    {
        const unsigned k = slot(a, b);
        pairs[k >> 6] |= quint64(1) << (k & 63);
    }
    bool has(char16_t a, char16_t b) const
    {
        const unsigned k = slot(a, b);
        return (pairs[k >> 6] >> (k & 63)) & 1;
    }
};

// A piece of a lower-cased text, which keeps the pairs of the whole (a pair
// the piece does not hold only costs a scan). It points into the whole text.
struct LowerPiece {
    QStringView text;
    const LowerText* whole = nullptr;
};

bool contains(const LowerPiece& s, const char* w)
{
    for (qsizetype k = 0; w[k] != 0 && w[k + 1] != 0; ++k)
        if (!s.whole->has(static_cast<unsigned char>(w[k]), static_cast<unsigned char>(w[k + 1]))) return false;
    return contains(s.text, w);
}

bool contains(const LowerText& s, const char* w) { return contains(LowerPiece{s.text, &s}, w); }

// The first n characters; nothing for a negative count (the step is skipped).
std::optional<QString> leftOf(const QString& s, int n)
{
    if (n < 0) return std::nullopt;
    return s.left(n);
}

// The text from position p on, blanks trimmed, in one copy.
QString trimmedFrom(QStringView s, int p)
{
    return trimBlanks(s.sliced(std::min<qsizetype>(std::max(p, 1) - 1, s.size())));
}

QString trim(const QString& s) { return trimBlanks(s); }

bool oneOf(QChar c, const char* set)
{
    if (c.isNull()) return false;
    for (const char* p = set; *p; ++p)
        if (c == QLatin1Char(*p)) return true;
    return false;
}

// The shortest text of a number: 60 as "60", 7.5 as "7.5".
QString shortest(double v) { return plainNumber(v); }

// The number of the run of digits and points at position p: a blank ends it,
// so "5% 10 min" holds a 5, not a 510.
double numberRun(const QString& s, int p)
{
    int e = std::max(p, 1);
    while (e <= len(s) && isNumberChar(s[e - 1])) ++e;
    return valueFrom(s.mid(p - 1, e - p), 1);
}

// The number at position p, blanks before it skipped.
double numberAfter(const QString& s, int p)
{
    p = std::max(p, 1);
    while (p <= len(s) && s[p - 1] == QLatin1Char(' ')) ++p;
    return numberRun(s, p);
}

// Where the number right before position p starts, blanks between skipped
// ("5 %", "7.5 alpha"); 0 when no number stands there.
int numberStartBefore(const QString& s, int p)
{
    int q = p - 1;
    while (q >= 1 && s[q - 1] == QLatin1Char(' ')) --q;
    if (q < 1 || !isNumberChar(s[q - 1])) return 0;
    while (q > 1 && isNumberChar(s[q - 2])) --q;
    return q;
}

// ---- keyword tables (ReaderLexicon) ----

using namespace lexicon;





// The first hop variety of the table that the lower-cased text holds.
const HopAlpha* hopVarietyIn(const QString& lower)
{
    const Letters held(lower);
    for (const HopAlpha& h : hopAlphas())
        if (held.mayHold(h.variety) && contains(lower, h.variety)) return &h;
    return nullptr;
}



// The first hop variety the lower-cased text names as a word of its own.
const char* hopNameIn(QStringView lower)
{
    const Letters held(lower);
    for (const char* h : hopNames())
        if (held.mayHold(h) && hasWord(lower, h)) return h;
    return nullptr;
}



// The first of those grains the lower-cased line names, or none.
const NamedGrain* namedGrainIn(QStringView lower)
{
    const Letters held(lower);
    // Each name, and the same with "malz" ("Caramünchmalz"), made once.
    static const std::vector<QString> withMalz = [] {
        std::vector<QString> out;
        for (const NamedGrain& g : namedGrains()) out.push_back(QString::fromLatin1(g.word) + QStringLiteral("malz"));
        return out;
    }();
    for (const NamedGrain& g : namedGrains())
        if (held.mayHold(g.word) && (hasWord(lower, g.word) || hasWord(lower, withMalz[&g - namedGrains().data()])))
            return &g;
    return nullptr;
}

bool namesMashedGrain(QStringView lower) { return namedGrainIn(lower) != nullptr; }


// The first fermentable of the table the lower-cased line names.
const Fermentable* fermentableIn(QStringView lower)
{
    const Letters held(lower);
    for (const Fermentable& f : fermentables()) {
        if (!held.mayHold(f.word)) continue;
        const QLatin1StringView word(f.word);
        const bool held = f.wholeWord ? hasWord(lower, f.word) : lower.contains(word);
        if (held && !(f.unless && lower.contains(QLatin1StringView(f.unless)))) return &f;
    }
    return nullptr;
}

// Words of grains that go through the mash of an all-grain recipe, and of
// the specialty grains among them, which an extract recipe steeps.
bool namesGrain(QStringView lower, bool* specialty = nullptr)
{
    if (fermentableIn(lower)) return false;
    if (const NamedGrain* g = namedGrainIn(lower)) {
        if (specialty) *specialty = g->specialty;
        return true;
    }
    // The specialty grains come first in the table.
    for (const GrainWord& w : grainWords()) {
        if (lower.contains(QLatin1StringView(w.word))) {
            if (specialty) *specialty = w.specialty;
            return true;
        }
    }
    if (specialty) *specialty = false;
    return false;
}

// Colour and extraction of a malt without a colour in the text.
struct MaltGuess {
    double colour = 2.0;
    double extraction = 1.033;
    bool mashed = false;
};


std::optional<MaltGuess> maltFromName(const QString& lower, bool extractFlag)
{
    // Grains known by their own name first: "Munich I" is no Munich of 14,
    // "Honey Malt" no honey.
    if (const NamedGrain* g = namedGrainIn(lower)) return MaltGuess{g->colour, g->extraction, true};
    for (const ColourWord& c : colourWords()) {
        if (!contains(lower, c.word) || (c.also && !contains(lower, c.also))) continue;
        return MaltGuess{extractFlag && c.extractColour > 0 ? c.extractColour : c.colour, c.extraction, c.mashed};
    }
    return std::nullopt;
}

// Whether a malt's lower-cased name names a pale base malt, or malt alone
// ("Pale", "Pilsner", "2-Row", "Malt"), which takes the pale colour of 2.
bool namesPaleMalt(QStringView lowerName)
{
    for (const char* w : paleMaltWords())
        if (hasWord(lowerName, w)) return true;
    return false;
}

// Two unit names of the reader stand for entries their lists spell otherwise.
QString listSpelling(const QString& unit);

// The volume units as the list of other ingredients' units spells them
// ("4 gallons apple juice").
QString otherListSpelling(const QString& unit)
{
    if (unit == QLatin1String("US Gallons")) return QStringLiteral("US Gal");
    if (unit == QLatin1String("US Quarts")) return QStringLiteral("US Qts");
    if (unit == QLatin1String("Imperial Gallons")) return QStringLiteral("Imp Gal");
    return listSpelling(unit);
}

QString listSpelling(const QString& unit)
{
    if (unit == QLatin1String("Imperial Gallons")) return QStringLiteral("Imp Gallons");
    if (unit == QLatin1String("packets")) return QStringLiteral("Packet");
    return unit;
}

// The unit names of the tables as texts, made once.
const QString& unitText(const UnitWord& u)
{
    static const std::vector<QString> texts = [] {
        std::vector<QString> t;
        for (const UnitWord& w : unitWords()) t.push_back(QString::fromLatin1(w.unit));
        return t;
    }();
    return texts[&u - unitWords().data()];
}

const QString& unitText(int defaultUnitRow)
{
    static const std::vector<QString> texts = [] {
        std::vector<QString> t;
        for (const DefaultUnit& d : defaultUnitTable()) t.push_back(QString::fromLatin1(d.unit));
        return t;
    }();
    return texts[defaultUnitRow];
}

// ---- one line ----

// Whether a line under a yeast heading reads as the name of a yeast: up to
// six words written as a name ("Nottingham", "London Ale III", "Imperial A38
// Juice": each starts with a capital or a digit, a short joining word such
// as "de" apart), and no sentence ("Rehydrate it first.", "Would brew again").
bool isYeastName(QStringView line)
{
    if (line.isEmpty() || line.back() == u'.' || line.back() == u'!' || line.back() == u'?') return false;
    const QList<QStringView> words = line.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || words.size() > 6) return false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QChar first = words[i].front();
        const bool nameLike = first.isUpper() || first.isDigit();
        if (!nameLike && (i == 0 || words[i].size() > 3)) return false;
    }
    return true;
}

// Whether a lower-cased line names a maker of yeast.
bool namesYeastMaker(QStringView lower)
{
    for (const char* w : yeastMakers())
        if (lower.contains(QLatin1StringView(w))) return true;
    return false;
}

// How an ingredient is used where its line or heading says so: steeped
// grains are not mashed; dry hops and hops of the whirlpool or at flameout
// are not boiled, so they give no bitterness; a first wort hop boils as long
// as the wort does.
enum class HopUse { None, Steep, Dry, Whirlpool, FirstWort, Mash };

// The use a lower-cased text names: the first row of the table it holds.
HopUse useIn(QStringView lower)
{
    const Letters held(lower);
    for (const UseWord& w : useWords()) {
        if (!held.mayHold(w.word) ||
            !(w.wholeWord ? hasWord(lower, QStringView(w.word)) : lower.contains(QStringView(w.word))))
            continue;
        // "20 Min. vor Kochende", "5 min before flameout": a time before the end of the boil, not at it.
        if (w.boilEnd) {
            const QStringView before = lower.first(lower.indexOf(QStringView(w.word))).trimmed();
            if (std::any_of(beforeWords().begin(), beforeWords().end(), [&](std::u16string_view b) {
                    return before.endsWith(QStringView(b)) &&
                           (before.size() == qsizetype(b.size()) || !before[before.size() - b.size() - 1].isLetter());
                }))
                continue;
        }
        return static_cast<HopUse>(w.use);
    }
    return HopUse::None;
}

// The stage word a lower-cased piece of a line names, in the table's order;
// a word that is also a kind of beer ("Lager") counts only beside a number.
const StageWord* stageWordIn(QStringView lower)
{
    const Letters letters(lower);
    for (const StageWord& w : stageWords()) {
        if (!letters.mayHold(w.word)) continue;
        bool held = w.wholeWord ? hasWord(lower, w.word) : lower.contains(QStringView(w.word));
        // "ferment" names a stage, "into the fermenter" a vessel.
        if (held && !w.wholeWord) {
            held = false;
            for (qsizetype i = lower.indexOf(QStringView(w.word)); i >= 0 && !held; i = lower.indexOf(QStringView(w.word), i + 1))
                held = std::none_of(vesselWords().begin(), vesselWords().end(),
                                    [&](std::u16string_view v) { return lower.sliced(i).startsWith(QStringView(v)); });
        }
        if (held && (!w.needsNumber || std::any_of(lower.begin(), lower.end(), [](QChar ch) { return ch.isDigit(); })))
            return &w;
    }
    return nullptr;
}

// The stage of the fermentation a lower-cased text names as a word of its
// own, for the note of an ingredient added in it: 0 primary, 1 secondary, 2
// tertiary; -1 none.
int namedStage(QStringView lower)
{
    for (const StageNoteWord& w : stageNoteWords())
        if (hasWord(lower, QStringView(w.word))) return w.stage;
    return -1;
}

// Whether a lower-cased text names the end of the boil (flameout, knockout)
// or, when `whirlpool`, a whirlpool or hop stand.
bool namesBoilEnd(QStringView lower, bool whirlpool)
{
    const Letters held(lower);
    for (const UseWord& w : useWords())
        if (w.use == int(HopUse::Whirlpool) && w.boilEnd != whirlpool && held.mayHold(w.word) &&
            lower.contains(QStringView(w.word)))
            return true;
    return false;
}

QString problemMessage() { return QStringLiteral("Problem processing Values"); }

// The numbers of a text written with either decimal sign ("4,5 kg", "(4,2%)",
// "1.250,5 g"), read as the program reads the numbers of an import: a number
// that one sign alone reads is read so; one that reads two ways ("1,500 g")
// is read as the text's other numbers show its sign, and where they show
// none it is not read at all.
class TextNumbers {
public:
    // Each number of the text that holds a decimal sign or a grouping sign.
    void survey(QStringView text)
    {
        eachNumber(text, [this](QStringView number) { numbers_.survey(0, number); });
    }
    // The line into `out` with every number that holds a comma written with
    // a point ("4,5" as "4.5"), and every number a point groups in a text of
    // decimal commas as its value; `out` stays empty where the line has no
    // such number. False when a number of it reads two ways.
    bool read(QStringView line, QString& out) const
    {
        out.clear();
        qsizetype copied = 0;
        bool unread = false;
        const bool commaText = numbers_.sign(0) == DecimalSign::Comma;
        eachNumber(line, [&](QStringView number) {
            const bool comma = number.contains(u',');
            if (!comma && !commaText) return;
            const std::optional<double> v = numbers_.read(0, number);
            if (!v) {
                if (numbers_.isNumber(number)) unread = true;
                return;
            }
            if (!comma && *v == valueFrom(number.toString(), 1)) return;
            const qsizetype at = number.data() - line.data();
            out += line.sliced(copied, at - copied);
            out += storedNumber(*v);
            copied = at + number.size();
        });
        if (unread) return false;
        if (copied > 0) out += line.sliced(copied);
        return true;
    }

private:
    // Runs of digits joined by single points or commas ("4,5", "1.250,5"),
    // never a piece of a longer run.
    template <typename F>
    static void eachNumber(QStringView s, F f)
    {
        const qsizetype n = s.size();
        auto sign = [](QChar c) { return c == u'.' || c == u','; };
        for (qsizetype i = 0; i < n;) {
            if (!s[i].isDigit() || (i > 0 && (s[i - 1].isDigit() || sign(s[i - 1])))) {
                ++i;
                continue;
            }
            qsizetype j = i;
            bool joined = false;
            while (j < n) {
                if (s[j].isDigit()) {
                    ++j;
                } else if (sign(s[j]) && j + 1 < n && s[j + 1].isDigit()) {
                    joined = true;
                    ++j;
                } else {
                    break;
                }
            }
            if (joined) f(s.sliced(i, j - i));
            i = j;
        }
    }

    // The whole text is one column: its numbers show one decimal sign.
    ImportNumbers numbers_{{kAnyNumber}};
};

// The line is read where it stands (its caller keeps the text); it is cut as
// views into it and into its lower case, which the line holds: a line is
// never copied.
struct Line {
    explicit Line(QStringView trimmed)
        : whole(trimmed), wholeLower(LowerText::of(whole)), tokens(tokenize(wholeLower.text)),
          stageWord(stageWordIn(wholeLower.text))
    {
    }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    const QStringView whole; // the line, trimmed (the caller keeps its text)
    const LowerText wholeLower;
    const LineTokens tokens; // the numbers of the whole line
    const StageWord* const stageWord; // the stage the whole line names, if any
    QStringView line{whole};                     // cut behind the quantity
    LowerPiece lower{wholeLower.text, &wholeLower}; // the line lower-cased, cut as it is
    // The kind the kind table's words give the line, and the kind of its
    // ingredient, which the rule that decides the line gives.
    int16_t wordKind = kNone;
    int16_t kind = kNone;
    // The name of the rule that decided the line.
    const char* rule = "";
    // Whether the whole line reads as prose, once asked (several rules ask).
    std::optional<bool> prose;
    double cupsPerPound = 0;
    bool extract = false;
    bool mashed = false;
    double quantity = 0;
    QString unit;
    UnitFlag flag = UnitFlag::None;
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
    // taken out of the line.
    std::optional<double> atTime;
    // The line named a whirlpool or hop stand, or the end of the boil
    // (flameout, knockout), before a time after "@" was taken out of it.
    bool whirlpoolNamed = false;
    bool boilEndNamed = false;
    // The stage the heading above the line names (0 primary, 1 secondary, 2 tertiary); -1 none.
    int sectionStage = -1;
    // The line names an extract, a syrup or a sugar: never mashed.
    bool neverMashed = false;
    // The amount is a number no recipe holds: the line adds nothing.
    bool refused = false;
    // A malt whose name the tables do not know and whose line gives no colour.
    bool colourUnknown = false;
    // The amount could not be read (more numbers than one amount holds): the
    // line is read with none.
    bool problem = false;
    // How the line's ingredient is used, from its words or its heading.
    HopUse use = HopUse::None;
    // The line is read as part of a whole text, whose malt extract (if any)
    // makes its specialty grains steeped ones.
    bool inText = false;
    bool extractText = false;
};


// Whether the text holds no tab, no run of blanks and no blank at either end,
// as most lines do: they are read as they are.
bool hasOneBlankEach(QStringView text)
{
    const qsizetype size = text.size();
    const char16_t* src = reinterpret_cast<const char16_t*>(text.data());
    bool plain = size == 0 || (src[0] != u' ' && src[size - 1] != u' ' && src[size - 1] != u'\t');
    for (qsizetype i = 0; i + 1 < size && plain; ++i) {
        if (src[i] > u' ') continue; // nearly every character
        plain = src[i] != u'\t' && (src[i] != u' ' || src[i + 1] != u' ');
    }
    return plain;
}

// Tabs and runs of blanks, as text pasted from a web page or a table holds
// them, count as one blank.
QString oneBlankEach(QStringView text)
{
    const qsizetype size = text.size();
    const char16_t* src = reinterpret_cast<const char16_t*>(text.data());
    QString out(size, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t b = src[i] == u'\t' ? u' ' : src[i];
        if (b == u' ' && n > 0 && dst[n - 1] == u' ') continue;
        dst[n++] = b;
    }
    // Blanks trimmed: at most one is left at either end.
    qsizetype first = n > 0 && dst[0] == u' ' ? 1 : 0;
    if (n > first && dst[n - 1] == u' ') --n;
    if (first > 0) {
        std::copy(dst + first, dst + n, dst);
        n -= first;
    }
    out.truncate(n);
    return out;
}

// A line that states what the beer should come to (its gravities,
// bitterness, colour, alcohol or batch size) rather than an ingredient:
// every word of it is such a word, a word that qualifies one, or a unit of
// one ("Estimated OG: 1.056 SG", "35 IBUs", "Colour: 16 EBC"). A word of
// anything else ("40 IBU Saaz", "Chocolate Malt (350 SRM)") makes it an
// ingredient line.
bool isTargetLine(const QString& lower)
{
    // Each word of a line is compared with these lists: their lengths are
    // counted once.
    static const std::vector<QLatin1String> targetWords(lexicon::targetWords().begin(), lexicon::targetWords().end());
    static const std::vector<QLatin1String> qualifierWords(targetQualifiers().begin(), targetQualifiers().end());
    auto oneOfWords = [](QStringView word, const std::vector<QLatin1String>& list) {
        for (const QLatin1String w : list) {
            if (w.size() != word.size()) continue;
            qsizetype k = 0;
            while (k < w.size() && word[k].unicode() == w[k].unicode()) ++k;
            if (k == w.size()) return true;
        }
        return false;
    };
    bool target = false;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= lower.size(); ++i) {
        if (i < lower.size() && lower[i].isLetter()) {
            if (start < 0) start = i;
            continue;
        }
        if (start < 0) continue;
        const QStringView word = QStringView(lower).sliced(start, i - start);
        start = -1;
        if (oneOfWords(word, targetWords))
            target = true;
        else if (!oneOfWords(word, qualifierWords))
            return false;
    }
    return target;
}


// The minutes of a line that gives the length of the boil and nothing else
// ("Boil: 60 minutes", "Boil time: 1.5 hours", "60 minute boil"); none for
// any other line.
// The words of a list as one alternative of a pattern, the longest first.
QString alternatives(std::span<const std::u16string_view> words)
{
    QStringList list;
    for (const std::u16string_view w : words) list << QRegularExpression::escape(QStringView(w).toString());
    std::sort(list.begin(), list.end(), [](const QString& x, const QString& y) { return x.size() > y.size(); });
    return QStringLiteral("(?:%1)").arg(list.join(u'|'));
}

// Whether the lower-cased text names the boil.
bool namesBoil(QStringView lower)
{
    const Letters held(lower);
    return std::any_of(boilWords().begin(), boilWords().end(),
                       [&](std::u16string_view w) { return held.mayHold(w) && lower.contains(QStringView(w)); });
}

std::optional<double> boilLength(const QString& text)
{
    // The boil must be named, before the time or after it.
    if (!namesBoil(text)) return std::nullopt;
    // A note in brackets is no part of it ("Boil time: 15 min (after the kettle sour)").
    static const QRegularExpression note(QStringLiteral("\\s*\\([^()]*\\)"));
    const QString lower = text.contains(u'(') ? trimBlanks(QString(text).remove(note)) : text;
    static const QString boil = alternatives(boilWords());
    static const QString minutes = alternatives(minuteWords());
    static const QString hours = alternatives(hourWords());
    static const QRegularExpression length(
        QStringLiteral("^(?:(?:total\\s+)?%1(?:\\s+(?:time|length))?\\s*[:=-]?\\s*)?([0-9]+(?:\\.[0-9]+)?)\\s*-?\\s*"
                       "(%2|%3)\\.?(?:\\s+(?:total\\s+)?%1(?:\\s+time)?)?$")
            .arg(boil, minutes, hours));
    static const QRegularExpression hour(QStringLiteral("^%1$").arg(hours));
    const QRegularExpressionMatch m = length.match(lower);
    if (!m.hasMatch()) return std::nullopt;
    const double v = valueFrom(m.captured(1), 1);
    return hour.match(m.captured(2)).hasMatch() ? v * 60 : v;
}

// A step of the mash or sparge ("Mash 66C for 60 min", "Sparge with 12 L"):
// the brewing of the recipe, not its ingredients or its batch.
bool isMashLine(QStringView lower)
{
    for (const std::u16string_view w : mashWords())
        if (lower.startsWith(QStringView(w))) return true;
    return false;
}

// Whether a piece of a lower-cased line speaks of the water of the mash or
// sparge, or of a yeast's starter: its volume is no batch.
bool namesMashWater(QStringView piece)
{
    const Letters held(piece);
    for (const std::u16string_view w : mashWords())
        if (held.mayHold(w) && piece.contains(QStringView(w))) return true;
    return piece.contains(u"starter");
}

// Whether a piece of a lower-cased line says an efficiency ("72% BHE", "SHA 65 %").
bool namesEfficiency(QStringView piece)
{
    for (const EfficiencyWord& w : efficiencyWords())
        if (w.wholeWord ? hasWord(piece, QStringView(w.word)) : piece.contains(QStringView(w.word))) return true;
    return false;
}

// What follows "@" when it gives the time of an addition: "@ 60 min", "@60",
// "@ 15 minutes", or a word for the end of the boil, which is 0 minutes.
// Returns the length of the phrase from the "@" and sets the time; 0 when the
// "@" marks no time ("@ 66C", "@ 3 days", "@ 5.5%").
qsizetype atTimeLength(QStringView lower, qsizetype at, double& time)
{
    const qsizetype n = lower.size();
    qsizetype j = at + 1;
    while (j < n && lower[j] == u' ') ++j;
    if (j < n && isNumberChar(lower[j])) {
        qsizetype k = j;
        bool digit = false;
        for (; k < n && isNumberChar(lower[k]); ++k) digit = digit || lower[k].isDigit();
        if (!digit || temperatureAt(lower, j)) return 0;
        time = valueFrom(lower.sliced(j, k - j).toString(), 1);
        qsizetype w = k;
        while (w < n && lower[w] == u' ') ++w;
        if (w == n || oneOf(lower[w], ",;()-")) return k - at;
        qsizetype e = w;
        while (e < n && lower[e].isLetter()) ++e;
        const QStringView word = lower.sliced(w, e - w);
        for (const std::u16string_view m : atMinuteWords()) {
            if (word == QStringView(m)) {
                if (e < n && lower[e] == u'.') ++e;
                return e - at;
            }
        }
        return 0;
    }
    for (const UseWord& w : useWords()) {
        if (w.use != int(HopUse::Whirlpool)) continue;
        const QStringView word(w.word);
        if (!lower.sliced(j).startsWith(word)) continue;
        if (j + word.size() < n && lower[j + word.size()].isLetter()) continue;
        time = 0;
        return j + word.size() - at;
    }
    return 0;
}

// The line with the time of an addition after "@" taken out (the first such
// time is returned), together with brackets around it; every other "@" is a
// blank. "@" stays in no name.
QString withoutAtMarks(QStringView line, std::optional<double>& atTime)
{
    QString s = line.toString();
    QString lower = lowerKeepingPlaces(s);
    for (qsizetype i = s.indexOf(u'@'); i >= 0; i = s.indexOf(u'@', i)) {
        double time = 0;
        const qsizetype length = atTimeLength(lower, i, time);
        if (length == 0) {
            s[i] = lower[i] = u' ';
            continue;
        }
        if (!atTime) atTime = time;
        qsizetype start = i;
        qsizetype end = i + length;
        qsizetype b = start;
        while (b > 0 && s[b - 1] == u' ') --b;
        qsizetype f = end;
        while (f < s.size() && s[f] == u' ') ++f;
        if (b > 0 && s[b - 1] == u'(' && f < s.size() && s[f] == u')') {
            start = b - 1;
            end = f + 1;
        }
        s.remove(start, end - start);
        lower.remove(start, end - start);
        s.insert(start, u' ');
        lower.insert(start, u' ');
        i = start;
    }
    return oneBlankEach(s);
}

// A percentage in brackets that may be a hop's alpha: "(5.5%)", or marked as
// one, "(4.0% AA)", "(12 % alpha)". A share of the grain bill ("(85%)") is
// above any hop's alpha; a small one ("(5%)") reads like an alpha unless
// marked.
enum class BracketPercent { None, Bare, Marked };

BracketPercent alphaInBrackets(QStringView lower)
{
    const qsizetype n = lower.size();
    auto blanks = [&](qsizetype& k) {
        while (k < n && lower[k] == u' ') ++k;
    };
    BracketPercent found = BracketPercent::None;
    for (qsizetype i = lower.indexOf(u'('); i >= 0; i = lower.indexOf(u'(', i + 1)) {
        qsizetype k = i + 1;
        blanks(k);
        const qsizetype q = k;
        while (k < n && isNumberChar(lower[k])) ++k;
        if (k == q) continue;
        const double alpha = valueFrom(lower.sliced(q, k - q).toString(), 1);
        blanks(k);
        if (k >= n || lower[k] != u'%') continue;
        ++k;
        blanks(k);
        bool marked = false;
        for (const char* w : alphaMarks()) {
            if (lower.sliced(k).startsWith(QLatin1String(w))) {
                k += qsizetype(qstrlen(w));
                marked = true;
                break;
            }
        }
        blanks(k);
        if (k < n && lower[k] == u')' && alpha > 0 && alpha < 30) {
            if (marked) return BracketPercent::Marked;
            found = BracketPercent::Bare;
        }
    }
    return found;
}

// The keywords of a table in their order, found through the slot of their
// first pair of letters: a line is tested only against the keywords whose
// first pair it holds, and only those are looked for in it.
struct Keyword {
    const char* word;
    int row;
};

struct Keywords {
    std::vector<Keyword> words;
    // The slots of the words' first pairs, and the words of each slot in
    // their order.
    std::array<quint64, 16> firstPairs{};
    std::vector<std::vector<int>> bySlot = std::vector<std::vector<int>>(1024);
    // Words of fewer than two letters, in their order: always looked for.
    std::vector<int> short_;
};

template <typename Table>
Keywords keywordsOf(const Table& table)
{
    Keywords out;
    for (std::size_t r = 0; r < table.size(); ++r) {
        for (const char* w : table[r].keywords) {
            const int i = static_cast<int>(out.words.size());
            out.words.push_back({w, static_cast<int>(r)});
            if (w[0] == 0 || w[1] == 0) {
                out.short_.push_back(i);
                continue;
            }
            const unsigned k = LowerText::slot(static_cast<unsigned char>(w[0]), static_cast<unsigned char>(w[1]));
            out.firstPairs[k >> 6] |= quint64(1) << (k & 63);
            out.bySlot[k].push_back(i);
        }
    }
    return out;
}

// The first keyword the text holds; none when it holds none.
const Keyword* firstHeld(const LowerPiece& lower, const Keywords& keywords)
{
    int best = static_cast<int>(keywords.words.size());
    for (const int i : keywords.short_) {
        if (contains(lower, keywords.words[i].word)) {
            best = i;
            break;
        }
    }
    const std::array<quint64, 16>& pairs = lower.whole->pairs;
    for (int w = 0; w < 16; ++w) {
        for (quint64 bits = pairs[w] & keywords.firstPairs[w]; bits != 0; bits &= bits - 1) {
            for (const int i : keywords.bySlot[w * 64 + std::countr_zero(bits)]) {
                if (i >= best) break;
                if (contains(lower, keywords.words[i].word)) {
                    best = i;
                    break;
                }
            }
        }
    }
    return best < static_cast<int>(keywords.words.size()) ? &keywords.words[best] : nullptr;
}

void findKind(Line& l)
{
    // What helps the mash run off ("rice hulls") is no fermentable.
    const Letters held(l.wholeLower.text);
    for (const std::u16string_view w : lauterAids())
        if (held.mayHold(w) && l.wholeLower.text.contains(QStringView(w))) {
            l.wordKind = kOther;
            return;
        }
    static const Keywords keywords = keywordsOf(kindTable());
    const Keyword* k = firstHeld(l.lower, keywords);
    const KindRow* row = k ? &kindTable()[k->row] : nullptr;
    // A time ("- 5 min") or the boil makes no hop of a line that names none:
    // "10 g sinaasappelschil - 5 min" is told, not made a hop.
    if (row && row->kind == kHops && (qstrcmp(k->word, " min") == 0 || qstrcmp(k->word, "boil") == 0) &&
        !hopVarietyIn(l.wholeLower.text) && !hopNameIn(l.wholeLower.text))
        row = nullptr;
    // A fermentable no kind word names ("6.6 lb dark LME") is read as one.
    if (!row) {
        const Fermentable* n = fermentableIn(l.wholeLower.text);
        if (!n) return;
        row = &kindTable()[n->kindRow];
    }
    // An extract, a syrup or a sugar is read as one whatever other words its
    // line holds (malt, wheat, rice, the row in brown), and whatever time it
    // is added at ("1 lb Lactose (last 10 min of boil)"): only the word hop
    // and the forms of hops make a hop of it.
    const bool hopByItsTime = row->kind == kHops && k && std::none_of(hopFormWords().begin(), hopFormWords().end(), [&](const char* w) {
                                  return qstrcmp(k->word, w) == 0;
                              });
    if (row->kind == kMalt || hopByItsTime) {
        if (const Fermentable* n = fermentableIn(l.wholeLower.text)) {
            row = &kindTable()[n->kindRow];
            l.neverMashed = true;
        }
    }
    l.wordKind = row->kind;
    if (row->kind == kMalt) {
        l.cupsPerPound = row->cupsPerPound;
        l.extract = row->extract;
        l.mashed = row->mashed;
    }
}

// The line from position p on, blanks trimmed; its lower-cased text is the
// same piece of the one it has.
void cutLine(Line& l, int p)
{
    const qsizetype size = l.line.size();
    qsizetype start = std::min<qsizetype>(std::max(p, 1) - 1, size);
    qsizetype end = size;
    while (end > start && l.line[end - 1] == QLatin1Char(' ')) --end;
    while (start < end && l.line[start] == QLatin1Char(' ')) ++start;
    l.line = l.line.sliced(start, end - start);
    l.lower.text = l.lower.text.sliced(start, end - start);
}

// The minutes a time token of the line gives; none for hours (a time of the
// boil's length, not of an addition).
std::optional<double> minutesOf(const QString& lower, const NumberToken& t)
{
    qsizetype k = t.end;
    while (k < lower.size() && lower[k] == u' ') ++k;
    for (const std::u16string_view w : minuteWords())
        if (QStringView(lower).sliced(k).startsWith(QStringView(w))) return valueFrom(lower.mid(t.begin, t.end - t.begin), 1);
    return std::nullopt;
}

// Reads the amount and cuts the line behind it. Returns false when the
// quantity could not be read (the line's refused or problem flag says how).
bool findQuantity(Line& l)
{
    // The line is not cut yet.
    const QString& lower = l.wholeLower.text;
    l.productCode = l.tokens.productCodeFirst;
    const NumberToken* amount = l.tokens.amountToken();
    if (!amount) return true;
    // A time before the amount is the addition's ("15 min - 0.5 oz Tettnang").
    for (const NumberToken& t : l.tokens.numbers) {
        if (t.begin >= amount->begin) break;
        if (t.role == NumberToken::Role::Time && !l.atTime && minutesOf(lower, t)) l.atTime = minutesOf(lower, t);
    }
    const int p = static_cast<int>(amount->begin) + 1;
    l.amountAt = p;
    l.amountIsTemperature = amount->temperature;
    const ParsedValue v = parseValue(QStringView(lower).sliced(p - 1));
    // A number no recipe holds (a run of hundreds of digits reads as
    // infinite, two of them in a fraction as no number at all) is refused
    // as a value that cannot be read is.
    if (!holdsInRecipe(v.value)) {
        l.refused = true;
        return false;
    }
    l.problem = v.problem;
    l.quantity = v.value;
    const int a = skipNumber(p, lower);
    l.amountEndsLine = a == 0;
    // A large number keeps the line whole (it may be part of the name),
    // unless a unit follows it: 250 g of a malt is an amount.
    if (l.quantity < 100 || l.wordKind == kYeast || (a > 0 && unitWordAt(QStringView(lower).sliced(a - 1)))) {
        if (a > 0) {
            cutLine(l, a);
            l.cutAtAmount = true;
            // "2 x Safale US-05", "1x WB-06": the amount counts what follows.
            const QStringView rest = l.lower.text;
            if (rest.size() > 2 && (rest[0] == u'x' || rest[0] == u'\u00D7') && rest[1] == u' ' && rest[2].isLetter())
                cutLine(l, 3);
        }
    }
    return !v.problem;
}

void findUnit(Line& l)
{
    const LowerPiece& lower = l.lower;
    const UnitWord* u = unitWordAt(lower.text);
    // "66 c" is a temperature, "2 c" a cup; on a line of a fermentation
    // stage ("Primary at 20 C") a "c" is a temperature's scale.
    if (u && qstrcmp(u->word, "c") == 0 &&
        (l.amountIsTemperature || l.stageWord))
        u = nullptr;
    if (u) {
        const QLatin1String word(u->word);
        l.unit = unitText(*u);
        l.flag = u->flag;
        l.unitWord = true;
        l.nameStart = word == QLatin1String("lb ") ? 3 : static_cast<int>(word.size()) + 1;
        if (u->effect == UnitEffect::TimesThree) l.quantity *= 3;
        if (u->effect == UnitEffect::Thousandth) l.quantity /= 1000;
        // Pounds and ounces ("7 lb 8 oz"): the ounces count in pounds.
        if (l.unit == QLatin1String("lbs")) {
            static const QRegularExpression ounces(
                QStringLiteral("^[a-z]*\\.? +([0-9]+(?:\\.[0-9]+)?) ?(?:oz|ounces?)\\b\\.?"));
            if (const QRegularExpressionMatch m = ounces.match(lower.text); m.hasMatch()) {
                l.quantity += valueFrom(m.captured(1), 1) / 16;
                // The name starts behind the ounces' word.
                l.nameStart = static_cast<int>(m.capturedEnd(0)) + 1;
            }
        }
        return;
    }
    static const Keywords keywords = keywordsOf(defaultUnitTable());
    const Keyword* k = firstHeld(lower, keywords);
    // The words before an amount that does not start the line count as well
    // for an other ingredient ("zest of 1 orange"); a yeast named before its
    // product number ("Yeast 1056 American Ale") takes the user's yeast unit.
    if (!k && l.amountAt > 1 && l.wordKind == kOther) k = firstHeld(LowerPiece{l.wholeLower.text, &l.wholeLower}, keywords);
    if (k) {
        l.unit = unitText(k->row);
        if (qstrcmp(k->word, "chips") == 0 && l.quantity == 1) l.quantity = 8;
    }
}

void hopRules(Line& l, const RecipeLineSink& sink)
{
    QString& name = l.name;
    // A. Alpha from a percent sign or an alpha mark.
    if (l.unit != QLatin1String("packets") && l.quantity > 0) {
        do {
            const QString lower = lowerKeepingPlaces(name);
            int c = instr(name, QStringLiteral("%"));
            int a = instr(lower, QStringLiteral("alpha"));
            int markLength = 5;
            if (a == 0) {
                // "aa" inside a word (Saaz, Žaaz) is no mark; one after it may be.
                markLength = 2;
                for (a = instr(lower, QStringLiteral("aa")); a > 0 && charAt(lower, a - 1).isLetter();)
                    a = instr(a + 1, lower, QStringLiteral("aa"));
            }
            if (c == 0 && a == 0) break;
            if (c > 0)
                name[c - 1] = QLatin1Char(' ');
            else
                c = a;
            if (a == 0) a = c;
            int s = std::min(c, a);
            int e = std::max(c, a);
            // The alpha is the number beside its mark, not the time after it.
            const int before = numberStartBefore(name, s);
            l.alpha = before > 0 ? numberRun(name, before) : 0;
            if (l.alpha != 0) {
                s = before;
            } else {
                while (s > 1 && oneOf(charAt(name, s - 1), " 0123456789.")) --s;
                // The number follows the mark ("alpha 5.5").
                if (s > 1 && charAt(name, s - 1) != QLatin1Char(',')) ++s;
                const int q = findNumber(a + markLength, name, 1);
                if (q > 0) {
                    e = q;
                    l.alpha = numberRun(name, q);
                }
            }
            if (l.alpha == 0) {
                l.alpha = -1;
                break;
            }
            // Cut the alpha text out of the name.
            do {
                if (s < 2) break;
                --s;
            } while (!oneOf(charAt(name, s), " (-,"));
            do {
                ++e;
                if (oneOf(charAt(name, e), " ),") &&
                    lowerKeepingPlaces(QStringView(name).mid(e - 1, 5)) != QLatin1String(" acid"))
                    break;
            } while (e < len(name));
            if (e == len(name))
                name = trim(name.left(s - 1));
            else if (s == 1)
                name = trim(name.mid(e));
            else
                name = trim(name.left(s - 1)) + QLatin1Char(' ') + trim(name.mid(e));
        } while (false);
    }
    // B. A comma left at either end.
    if (name.endsWith(QLatin1Char(',')))
        name = trim(name.left(name.size() - 1));
    else if (name.startsWith(QLatin1Char(',')))
        name = trim(name.mid(1));
    // C. "alpha acid:" value.
    const int k = instr(lowerKeepingPlaces(name), QStringLiteral("alpha acid:"));
    if (k > 0) l.alpha = numberAfter(name, k + 11);
    // D. Boil time after "boil".
    const int b = instr(lowerKeepingPlaces(name), QStringLiteral("boil"));
    bool boilFromD = false;
    if (b > 0) {
        const int q = findNumber(b + 4, name, 1);
        if (q > 0) {
            l.boilTime = shortest(numberRun(name, q));
            boilFromD = true;
        }
    }
    // E. Boil time from minutes, or from the hop's use.
    QString lowerE = lowerKeepingPlaces(name);
    if (!boilFromD) {
        int m = instr(lowerE, QStringLiteral("minute"));
        if (m == 0) m = instr(lowerE, QStringLiteral(" min"));
        // "60min", the time written on to its number.
        for (int g = m == 0 ? instr(lowerE, QStringLiteral("min")) : 0; g > 0 && m == 0;
             g = instr(g + 1, lowerE, QStringLiteral("min")))
            if (charAt(lowerE, g - 1).isDigit()) m = g;
        if (m > 0) {
            const int q = findNumber(m, name, 0);
            if (q > 0) {
                l.boilTime = shortest(valueFrom(name, q));
                const int s = std::max(q - 4, 1);
                int c = instr(s, name, QStringLiteral("("));
                if (c == 0) c = instr(s, name, QStringLiteral("-"));
                if (c == 0) c = q;
                if (charAt(name, std::max(c - 2, 1)) == QLatin1Char(',')) c -= 2;
                const int r = instr(c, name, QStringLiteral(")"));
                const std::optional<QString> head = leftOf(name, c - 1);
                if (head) {
                    if (r == 0) {
                        name = trim(*head);
                    } else if (charAt(name, r + 1) == QLatin1Char('"')) {
                        name = trim(*head) + name.mid(r);
                    } else {
                        name = trim(*head) + QLatin1Char(' ') + trim(name.mid(r));
                        if (name == QLatin1String(" ")) name.clear();
                    }
                }
            }
        }
        lowerE = lowerKeepingPlaces(name);
        // A use gives a time only where the line gives none ("20 min aroma" boils 20 minutes).
        if (l.boilTime.isEmpty())
            for (const UseTime& u : useTimes())
                if (lowerE.contains(QStringView(u.word))) l.boilTime = shortest(u.minutes);
    }
    // A time given after "@" is the addition's time, whatever the name says.
    if (l.atTime) l.boilTime = shortest(*l.atTime);
    // A dry hop, or a hop of the whirlpool or at flameout, is not boiled:
    // the minutes of its stand or the days of its dry hop are no boil time.
    // A mash hop never reaches the boil.
    // A steeped hop ("hop tea") is not boiled either.
    if (l.use == HopUse::Dry || l.use == HopUse::Whirlpool || l.use == HopUse::Mash || l.use == HopUse::Steep)
        l.boilTime = QStringLiteral("0");
    // A first wort hop boils as long as the recipe's boil.
    if (l.use == HopUse::FirstWort)
        l.boilTime = shortest(sink.boilTimeShown() > 0 ? sink.boilTimeShown() : 60);
    // F. Cut the name at its time word.
    std::optional<QString> cut;
    if (k > 0)
        cut = leftOf(name, k - 2);
    else if (boilFromD)
        cut = leftOf(name, b - 2);
    else if (const int d = instr(lowerE, QStringLiteral("dry")); d > 0)
        cut = leftOf(name, d - 2);
    if (cut) name = trim(*cut);
    // A hop's use ("Citra - whirlpool", "Amarillo at flameout") is no part of its name.
    // The words are the use table's (the steeping of a hop aside, which stays in its name).
    static const QRegularExpression useWords = [] {
        std::vector<std::u16string_view> words;
        for (const UseWord& w : lexicon::useWords())
            if (w.use != int(HopUse::Steep)) words.push_back(w.word);
        return QRegularExpression(
            QStringLiteral("[\\s,;:@\\-\u2013\u2014]+(?:(?:at|in|the|for|bei|zum|am)\\s+)*(?:steep\\s*/\\s*)?%1(?: hops?)?(?![\\w]).*$")
                .arg(alternatives(words)),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    }();
    if (!cut) name.remove(useWords);
    // G.
    if (name.endsWith(QLatin1Char(',')) || name.endsWith(QLatin1Char('-'))) name = trim(name.left(name.size() - 1));
    // H.
    if (l.boilTime.isEmpty()) l.boilTime = QStringLiteral("60");
    // I. Alpha of a known variety.
    if (l.alpha == -1) {
        // A variety named in brackets is a note ("Cascade (or Centennial)").
        static const QRegularExpression note(QStringLiteral("\\([^()]*\\)"));
        const HopAlpha* h = hopVarietyIn(lowerKeepingPlaces(name).remove(note));
        l.alpha = h ? h->alpha : 5.0;
    }
    // J. Bitterness units into ounces.
    // (An alpha of 0 leaves the quantity as it was.)
    if (l.unit == QLatin1String("hbu")) {
        if (l.alpha != 0) l.quantity = l.quantity / l.alpha;
        l.unit = QStringLiteral("oz");
    } else if (l.unit == QLatin1String("ibu")) {
        // The rule counts the batch in US gallons: a batch in another unit is turned into them first.
        const int16_t gallons = findUnitIndex(volumeUnits, 7, QStringLiteral("US Gallons"), 1);
        const int16_t shown = sink.volumeUnitsShown();
        const double volume = shown >= 0 && shown != gallons ? sink.fermentVolume() * volumeConversion[shown][gallons]
                                                              : sink.fermentVolume();
        if (l.alpha != 0) l.quantity = std::floor(volume * l.quantity * 1.34 / (3 * l.alpha)) / 10;
        l.unit = QStringLiteral("oz");
    }
}

void yeastRules(Line& l)
{
    const int a = instr(lowerKeepingPlaces(l.name), QStringLiteral("attenuation:"));
    if (a > 0) {
        l.attenuation = numberAfter(l.name, a + 12) / 100;
        if (const auto head = leftOf(l.name, a - 2)) l.name = trim(*head);
    }
}

// A colour in EBC or SRM in degrees Lovibond, as the recipe keeps colours,
// to a tenth.
double lovibondOf(double value, bool ebc)
{
    const double srm = ebc ? value * 0.508 : value;
    return std::round((srm + 0.76) / 1.3546 * 10) / 10;
}

void maltRules(Line& l)
{
    QString& name = l.name;
    if (l.flag == UnitFlag::Can) l.quantity *= 3.3; // pounds in a can of extract
    if (l.unit == QLatin1String("Cups")) {
        l.unit = QStringLiteral("lbs");
        if (l.cupsPerPound != 0) l.quantity = l.quantity / l.cupsPerPound;
    }
    // Colour from a number before a capital L, or before "lovi"; or in EBC
    // or SRM, which the name then no longer holds ("Crystal Malt (150 EBC)").
    l.colour = 0;
    static const QRegularExpression scale(
        QStringLiteral("\\s*(\\()?\\s*([0-9]+(?:\\.[0-9]+)?)\\s*(ebc|srm)\\b\\s*(?(1)\\))"),
        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = scale.match(name); m.hasMatch()) {
        l.colour = lovibondOf(valueFrom(m.captured(2), 1), m.captured(3).compare(u"ebc", Qt::CaseInsensitive) == 0);
        name = trim(name.remove(m.capturedStart(), m.capturedLength()));
        l.lowerName = lowerKeepingPlaces(name);
    }
    // The L of a weight ("(3.3 Lb)") marks no colour.
    int c = l.colour > 0 ? 0 : instr(name, QStringLiteral("L"));
    while (c > 0 && (charAt(name, c + 1) == u'b' || charAt(name, c + 1) == u'B')) c = instr(c + 1, name, QStringLiteral("L"));
    if (c > 1) {
        if (charAt(name, c - 1) == QLatin1Char(' ')) --c;
        if (!charAt(name, c - 1).isDigit() || charAt(name, c - 1).unicode() > 127) c = 0;
    }
    if (c == 1) c = 0;
    if (c == 0 && l.colour == 0) c = instr(lowerKeepingPlaces(name), QStringLiteral("lovi"));
    if (c > 0) {
        --c;
        while (c >= 2) {
            --c;
            if (!oneOf(charAt(name, c), " 0123456789.")) {
                ++c;
                break;
            }
        }
        l.colour = valueFrom(name, c);
        if (c > 1) --c;
        const int r = charAt(name, c) == QLatin1Char('(') ? instr(c + 1, name, QStringLiteral(")")) : 0;
        if (r > 0) {
            if (const auto head = leftOf(name, c - 1)) {
                if (r == len(name))
                    name = trim(*head);
                else if (charAt(name, r + 1) == QLatin1Char(','))
                    name = trim(*head) + trim(name.mid(r));
                else
                    name = trim(trim(*head) + QLatin1Char(' ') + trim(name.mid(r)));
            }
        }
    }
    // A crystal or caramel malt named with its colour ("Crystal 120",
    // "Caramunich 60").
    if (l.colour == 0) {
        static const QRegularExpression crystal(
            QStringLiteral("\\b(?:crystal|caramel|cara[a-z]*)[ -]?([0-9]{1,3}(?:\\.[0-9]+)?)(?![0-9.]| ?%)"));
        if (const QRegularExpressionMatch m = crystal.match(l.lowerName); m.hasMatch()) {
            const double colour = valueFrom(m.captured(1), 1);
            if (colour > 0) l.colour = colour;
        }
    }
    const Fermentable* fermentable = fermentableIn(l.wholeLower.text);
    if (l.colour == 0) {
        l.colour = 2.0;
        l.extraction = 1.033;
        if (fermentable && fermentable->colour > 0) {
            l.colour = fermentable->colour; // "Black Treacle" is no black malt
        } else if (const std::optional<MaltGuess> g = maltFromName(l.lowerName, l.extract)) {
            l.colour = g->colour;
            l.extraction = g->extraction;
            if (g->mashed) l.mashed = true;
        } else if (!fermentable && !namesPaleMalt(l.lowerName) && !l.name.isEmpty()) {
            // No colour is made up for a malt the tables do not know.
            l.colourUnknown = true;
        }
    } else if (const std::optional<MaltGuess> g = maltFromName(l.lowerName, l.extract)) {
        // A colour the text states is the malt's; its extraction is still its kind's
        // ("Chocolate Malt (338L)" extracts as chocolate malt does), and a
        // mashed kind stays mashed ("Münchner Typ 2 (22 EBC)").
        l.extraction = g->extraction;
        if (g->mashed) l.mashed = true;
    }
    const int k = instr(lowerKeepingPlaces(name), QStringLiteral("color:"));
    if (k > 0) {
        l.colour = numberAfter(name, k + 6);
        if (const auto head = leftOf(name, k - 2)) name = trim(*head);
    }
    // What brewers know of a fermentable: its extraction, and that it is
    // never mashed.
    if (fermentable && fermentable->extraction > 0) l.extraction = fermentable->extraction;
    // A grain brewers name without the word malt is mashed, whatever its
    // colour; in a whole recipe every grain is, but for a specialty grain
    // beside malt extract, which is steeped. An extract, a syrup or a sugar
    // never is, nor is a steeped grain.
    if (namesMashedGrain(l.lowerName)) l.mashed = true;
    bool specialty = false;
    if (l.inText && namesGrain(l.wholeLower.text, &specialty)) l.mashed = !(specialty && l.extractText);
    if (l.neverMashed || fermentable || l.use == HopUse::Steep) l.mashed = false;
}

} // namespace

// ---------------------------------------------------------------------------
// Word helpers

QString titleCaps(const QString& text)
{
    QString t = text;
    if (t.isEmpty()) return t;
    t[0] = t[0].toUpper();
    int pos = 1;
    for (;;) {
        const int b = instr(pos + 1, t, QStringLiteral(" "));
        if (b == 0 || b + 1 > len(t)) break;
        t[b] = t[b].toUpper();
        pos = b + 1;
    }
    for (const QChar mark : {QLatin1Char('-'), QLatin1Char('(')}) {
        const qsizetype i = t.indexOf(mark);
        if (i >= 0 && i + 1 < t.size()) t[i + 1] = t[i + 1].toUpper();
    }
    return t;
}


// ---------------------------------------------------------------------------
// Lines

namespace {


// A temperature in the scale the recipe keeps (a temperature of no scale
// stays as written).
double inRecipeScale(double t, Scale scale, bool celsius)
{
    if (scale == Scale::Celsius && !celsius) return t * 9 / 5 + 32;
    if (scale == Scale::Fahrenheit && celsius) return (t - 32) * 5 / 9;
    return t;
}

} // namespace

void fermentationDetails(const QString& text, int stage, RecipeLineSink& sink)
{
    // The numbers of the line: the first with a time word close behind it is
    // the duration; the first with a temperature mark, else the first after
    // " at ", is the temperature.
    std::optional<std::pair<double, int>> duration;
    std::optional<std::pair<double, Scale>> marked;
    double atTemp = 0;
    bool atGiven = false; // a number after " at "
    int at = 0;
    for (const std::u16string_view w : atWords()) {
        const qsizetype i = text.indexOf(QStringView(w));
        if (i >= 0 && (at == 0 || i + 1 < at)) at = static_cast<int>(i) + 1;
    }
    for (int p = findNumber(1, text, 1); p > 0;) {
        int e = p;
        while (e <= len(text) && isNumberChar(text[e - 1])) ++e;
        const double v = valueFrom(text.mid(p - 1, e - p), 1);
        // A length is a number with its time word right behind it ("7 days",
        // "2 weeks", "14.00 days", "10-day"), wherever it stands in the line.
        bool isDuration = false;
        if (v > 0) {
            int w = e;
            while (w <= len(text) && (text[w - 1] == u' ' || text[w - 1] == u'-')) ++w;
            const QStringView rest = QStringView(text).sliced(std::min<qsizetype>(w - 1, text.size()));
            for (const TimeWord& t : timeWords()) {
                if (!rest.startsWith(QStringView(t.word))) continue;
                isDuration = true;
                if (!duration) {
                    duration = std::pair{v, t.unit};
                } else if (duration->second == t.unit) {
                    duration->first += v; // "2 weeks, then 1 more week"
                } else if (duration->second <= 1 && t.unit <= 1) {
                    // Days and weeks of one stage add up in days ("1 week then 7 days").
                    duration = std::pair{(duration->second == 1 ? duration->first * 7 : duration->first) +
                                             (t.unit == 1 ? v * 7 : v),
                                         0};
                }
                break;
            }
        }
        if (!isDuration) {
            const Scale scale = scaleAt(text, e - 1);
            // The temperature the yeast is pitched at is not the stage's
            // ("pitch at 48F, hold 50F for 10 days").
            const QString before = text.mid(std::max(0, p - 14), std::min(p - 1, 13));
            const bool pitch = before.contains(u"pitch") || before.contains(u"anstell");
            if (scale != Scale::None && !marked && !pitch) marked = std::pair{v, scale};
            if (at > 0 && p > at && !atGiven) {
                atTemp = v;
                atGiven = true;
            }
        }
        p = findNumber(std::max(e, p + 1), text, 1);
    }
    // A number no recipe holds sets nothing.
    if (duration && !holdsInRecipe(duration->first)) duration.reset();
    if (marked && !holdsInRecipe(inRecipeScale(marked->first, marked->second, sink.celsius()))) marked.reset();
    if (atGiven && !holdsInRecipe(atTemp)) atGiven = false;
    if (duration) sink.setStageDuration(stage, formatNumber(duration->first, u"0"), duration->second);
    int vessel = 0;
    if (contains(text, "plastic"))
        vessel = 0;
    else if (contains(text, "glass"))
        vessel = 1;
    else if (contains(text, "stainless"))
        vessel = 2;
    sink.setStageVessel(stage, vessel);
    if (marked)
        sink.setStageTemp(stage, formatNumber(inRecipeScale(marked->first, marked->second, sink.celsius()), u"0"));
    else if (atGiven)
        sink.setStageTemp(stage, formatNumber(atTemp, u"0"));
}

namespace {

// The part of a recipe a heading opens ("Hops:", "Steeping grains",
// "Dry hop day 3:"): the kind of ingredient its lines name when their own
// words name none, and how they are used.
struct Section {
    int16_t kind = kNone;
    HopUse use = HopUse::None;
    int stage = -1; // a stage of the fermentation its heading names
    std::optional<double> minutes; // a heading of a time of the boil ("15 mins:"): its hops' time
    bool water = false; // a label of the water ("Water: 8 gal"): its volume is no batch
    bool grain = false; // a heading of the grain bill: its malts are mashed
    bool priming = false; // a label of the priming ("Priming:", "Karbonisierung:"): its sugar primes
};

// What a text has said so far, and what its rows say about its mash.
struct TextNotes {
    bool mashed = false;  // a malt row counted at the mash efficiency
    bool extract = false; // a malt extract
    // A line of the text names a malt with a percentage in brackets: its
    // share of the bill, so the bill's other bare percentages are shares too.
    bool billHasShares = false;
    // The text holds malt extract: its specialty grains are steeped.
    bool extractText = false;
    // The heading the line sits under, or the label before its colon.
    Section section;
    // The volume unit of the batch size the text gave (index into
    // volumeUnits), and the boil it gave with its unit.
    int16_t batchUnit = -1;
    std::optional<std::pair<double, int16_t>> boil;
    // Lines read under the present heading.
    int linesInSection = 0;
    // A heading named a version of the recipe.
    bool versionSeen = false;
    // The line being read is known to be no heading (the text's reading asked).
    bool noHeading = false;
    // A line said the recipe has no boil: its hops make it none.
    bool noBoil = false;
    // The text names a decoction mash ("single decoction").
    bool decoction = false;
    // The line being read, to name it when a value of it is refused.
    int lineNumber = 0;
    QString lineText;
    // The text's numbers, which show its decimal sign.
    TextNumbers numbers;
};

bool namesMaltExtract(const QString& lowerName)
{
    for (const char* w : extractWords())
        if (contains(lowerName, w) && qstrcmp(w, "spray") != 0 && qstrcmp(w, "syrup") != 0) return true;
    return false;
}

bool hasLetter(QStringView s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetter(); });
}

// Whether a lower-cased text begins with a word that says how or when an
// ingredient is used rather than what it is ("dry hop", "whirlpool").
// Whether a lower-cased text begins with a word that opens a note on an
// ingredient rather than its name ("at 15 min", "pitched at 37 °C").
bool startsWithNoteWord(QStringView lower)
{
    for (const std::u16string_view w : noteWords()) {
        const QStringView word(w);
        if (lower.startsWith(word) && (lower.size() == word.size() || !lower[word.size()].isLetter())) return true;
    }
    return false;
}

bool startsWithUseWord(QStringView lower)
{
    auto starts = [&](QStringView w) { return lower.startsWith(w) && (lower.size() == w.size() || !lower[w.size()].isLetter()); };
    for (const UseWord& w : useWords())
        if (starts(QStringView(w.word))) return true;
    for (const UseTime& w : useTimes())
        if (starts(QStringView(w.word))) return true;
    for (const std::u16string_view w : boilWords())
        if (starts(QStringView(w))) return true;
    return startsWithNoteWord(lower);
}

// A heading of a recipe's parts ("Grain bill:", "Hops", "Yeast"): a line that
// ends in a colon, or that is only a heading word (marks around it, such as
// "== Hops ==" or "[Yeast]", aside). It adds nothing.
bool isSectionLabel(QStringView lower);

bool isHeadingLine(QStringView line)
{
    const QString t = trimBlanks(line);
    if (t.endsWith(QLatin1Char(':'))) return true;
    // A heading of a use of hops without its colon ("Whirlpool 180F 30 min",
    // "DH1 day 3"): every word of it a word of such labels.
    // Most lines name no use: they are passed by with a cheap look at their letters.
    const Letters folded(t, true);
    const bool mayUse = std::any_of(useFragments().begin(), useFragments().end(), [&](const char* w) { return folded.mayHold(w); });
    const QString tLower = mayUse ? lowerKeepingPlaces(t) : QString();
    const bool namesUse = mayUse && std::any_of(useFragments().begin(), useFragments().end(), [&](const char* w) {
        return tLower.contains(QLatin1StringView(w));
    });
    if (t.size() <= 40 && namesUse && std::none_of(t.begin(), t.end(), [](QChar c) { return c == u',' || c == u'.'; })) {
        const QString& lower = tLower;
        const HopUse use = useIn(lower);
        if ((use == HopUse::Dry || use == HopUse::Whirlpool) && isSectionLabel(lower)) return true;
    }
    // A dry hop or whirlpool named with when it goes in, no hop and no
    // weight given ("dry hop after 4 days (warm, for biotransformation)").
    if (t.size() <= 80 && namesUse) {
        const QString& lower = tLower;
        const HopUse use = useIn(lower);
        const LineTokens tokens = tokenize(lower);
        const bool weight = std::any_of(tokens.numbers.begin(), tokens.numbers.end(), [](const NumberToken& n) {
            return n.role == NumberToken::Role::Amount && n.unit && n.unit->flag == UnitFlag::Weight;
        });
        if ((use == HopUse::Dry || use == HopUse::Whirlpool) && !weight && !hopVarietyIn(lower) && !hopNameIn(lower) &&
            (lower.startsWith(u"dry") || lower.startsWith(u"whirlpool") || lower.startsWith(u"hop")))
            return true;
    }
    qsizetype b = 0, e = t.size();
    while (b < e && !t[b].isLetterOrNumber()) ++b;
    while (e > b && !t[e - 1].isLetterOrNumber()) --e;
    // No heading word is longer.
    if (b == e || e - b > 20) return false;
    const QString word = lowerKeepingPlaces(QStringView(t).sliced(b, e - b));
    for (const std::u16string_view h : headingWords())
        if (word == QStringView(h)) return true;
    return false;
}

// What stays in a name that is not the name: a share of the bill or an alpha
// ("(70%)", "(4% AA)", "85%"), an amount or a time in brackets ("(11.5g)",
// "(60 min)"), an empty or unmatched bracket, blanks and marks at its ends.
// Shares and alphas are taken only from malt and hop names (88% lactic
// acid names its strength).
bool holdsSentenceWord(QStringView line);

QString cleanName(const QString& name, int16_t kind)
{
    static const QRegularExpression bracket(QStringLiteral("\\(([^()]*)\\)|\\[([^\\[\\]]*)\\]"));
    static const QRegularExpression share(QStringLiteral(
        "^~?[0-9]+(?:[.,][0-9]+)?\\s*%(?:\\s*(?:aa|a\\.a\\.|alpha(?: acids?)?|of (?:the )?(?:bill|grist|grain bill|fermentables)))?$|"
        "^(?:aa|a\\.a\\.|alpha(?: acids?)?)[:\\s]*[0-9]+(?:[.,][0-9]+)?\\s*%?$"));
    static const QRegularExpression amount(QStringLiteral(
        "^~?[0-9]+(?:[.,][0-9]+)?\\s*(?:g|gr|grams?|kg|kilos?|oz|ounces?|lbs?|pounds?|ml|l|liters?|litres?)\\.?$|"
        "^(?:(?:boil|steep|whirlpool|hopstand|hop stand|for|at|last|final|mash|primary|secondary|tertiary)\\s+)?"
        "[0-9]+(?:[.,][0-9]+)?\\s*(?:min|mins|minutes?|days?)\\.?"
        "(?:\\s+(?:of\\s+)?(?:the\\s+)?boil)?$"));
    static const QRegularExpression bareShare(
        QStringLiteral("(?:^|(?<=\\s))~?[0-9]+(?:[.,][0-9]+)?\\s*%(?:\\s*(?:aa|a\\.a\\.|alpha(?: acids?)?)(?![a-z]))?"));
    // When or where an ingredient goes in ("(added at flameout)", "in the
    // mash"): no part of its name.
    static const QRegularExpression useNote(QStringLiteral(
        "^%1\\b(?:(?!\\b(?:lbs?|kg|oz|g)\\b)[^()\\[\\]0-9])*$").arg(alternatives(useNoteWords())));
    static const QRegularExpression useTail(
        QStringLiteral("\\s+(?:added\\s+)?%1\\s+(?:the\\s+|die\\s+|den\\s+)?%2$").arg(alternatives(intoWords()), alternatives(placeWords())),
        QRegularExpression::CaseInsensitiveOption);
    // The time an other ingredient goes in at ("Koriander, 10 Minuten vor
    // Ende", "koriander – 5 min"): its row has no field for it.
    static const QRegularExpression timeTail(
        QStringLiteral("[\\s,;:\\-\u2013\u2014]+(?:at\\s+|@\\s*|\u00E0\\s+)?[0-9]+(?:\\.[0-9]+)?\\s*"
                       "%1\\b.*$").arg(alternatives(minuteWords())),
        QRegularExpression::CaseInsensitiveOption);
    const bool sharesOut = kind == kMalt || kind == kHops;
    QString out = name;
    // Brackets that hold no part of the name go, innermost first.
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch m = bracket.match(out, from);
        if (!m.hasMatch()) break;
        const QString inside = trimBlanks(m.hasCaptured(1) ? m.captured(1) : m.captured(2)).toLower();
        if (inside.isEmpty() || amount.match(inside).hasMatch() || (sharesOut && share.match(inside).hasMatch()) ||
            useNote.match(inside).hasMatch()) {
            out.replace(m.capturedStart(), m.capturedLength(), QLatin1Char(' '));
            from = std::max<qsizetype>(0, m.capturedStart() - 1);
        } else {
            from = m.capturedEnd();
        }
    }
    // Each share blanked takes its "%" with it.
    for (qsizetype left = sharesOut ? out.count(QLatin1Char('%')) : 0; left > 0; --left) {
        const QRegularExpressionMatch m = bareShare.match(lowerKeepingPlaces(out));
        if (!m.hasMatch()) break;
        out.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), QLatin1Char(' ')));
    }
    // A closing bracket without its opening one, left where a time or an
    // alpha was cut out.
    int depth = 0;
    QString kept;
    kept.reserve(out.size());
    for (const QChar c : out) {
        if (c == QLatin1Char('(')) ++depth;
        if (c == QLatin1Char(')')) {
            if (depth == 0) continue;
            --depth;
        }
        kept += c;
    }
    out = oneBlankEach(kept);
    out.remove(useTail);
    if (kind == kOther) out.remove(timeTail);
    // When a dry hop goes in ("at high krausen, day 2", "on day 7").
    static const QRegularExpression dryHopWhen(
        QStringLiteral("\\s+(?:at|on|after)\\s+(?:high\\s+krausen|the\\s+krausen|day\\s*[0-9]).*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (kind == kHops) out.remove(dryHopWhen);
    // A remark after a comma ("Magnum, that's 30 IBU", "Fuggles, depending how bitter you like it").
    if (const qsizetype comma = out.indexOf(u','); comma > 0 && holdsSentenceWord(QStringView(out).sliced(comma + 1)))
        out.truncate(comma);
    if (kind == kOther || kind == kYeast) {
        const qsizetype comma = out.indexOf(u',');
        if (comma > 0 && startsWithNoteWord(lowerKeepingPlaces(QStringView(out).sliced(comma + 1).trimmed())))
            out.truncate(comma);
    }
    // Marks left at either end by what was cut.
    // A point too: a sentence's end ("1 lb honey after stabilizing.") or a
    // unit's ("1 Pck.").
    auto mark = [](QChar c) {
        return c == u' ' || c == u',' || c == u';' || c == u':' || c == u'-' || c == u'/' || c == u'@' ||
               c == u'.' || c == u'\u2013' || c == u'\u2014';
    };
    qsizetype b = 0, e = out.size();
    while (b < e && mark(out[b])) ++b;
    while (e > b && mark(out[e - 1])) --e;
    out = out.mid(b, e - b);
    // A word that opened a note, left at the end of a name by what was cut
    // ("Hallertau Mittelfrüh à", "Saaz at").
    for (bool cut = true; cut && !out.isEmpty();) {
        cut = false;
        const qsizetype blank = out.lastIndexOf(u' ');
        const QString last = lowerKeepingPlaces(QStringView(out).sliced(blank + 1));
        if (blank > 0 && std::any_of(noteWords().begin(), noteWords().end(),
                                     [&](std::u16string_view w) { return last == QStringView(w); })) {
            out = trimBlanks(out.first(blank));
            while (!out.isEmpty() && mark(out.back())) out.chop(1);
            cut = true;
        }
    }
    // A word that joined the name to its amount ("one ounce of Cluster",
    // "40 IBU with Target", "Base: 11 lb 2-row").
    static const QRegularExpression joining(QStringLiteral("^%1\\s+").arg(alternatives(joiningWords())),
                                            QRegularExpression::CaseInsensitiveOption);
    out.remove(joining);
    // A name of marks only is none.
    if (!std::any_of(out.begin(), out.end(), [](QChar c) { return c.isLetterOrNumber(); })) out.clear();
    return out;
}

// The text of a refused value's message: the line it stands in, when the
// line is one of a text.
QString problemText(const TextNotes* notes)
{
    if (!notes || notes->lineText.isEmpty()) return problemMessage();
    return problemMessage() + QStringLiteral("\n\nLine %1: %2").arg(notes->lineNumber).arg(shownValue(notes->lineText));
}

// The piece of a line that holds the characters from..to (0-based): the
// text between the marks that part a batch line ("Batch size: 5 gal, boil
// 3 gal", "6 gal / Boil: 7.5 gal", "23 L (28 L boil)").
QStringView pieceAround(QStringView lower, qsizetype from, qsizetype to)
{
    auto mark = [](QChar c) {
        return c == u',' || c == u';' || c == u'/' || c == u'|' || c == u'(' || c == u')' || c == u'[' || c == u']';
    };
    qsizetype b = std::clamp<qsizetype>(from, 0, lower.size());
    while (b > 0 && !mark(lower[b - 1])) --b;
    qsizetype e = std::clamp<qsizetype>(to, b, lower.size());
    while (e < lower.size() && !mark(lower[e])) ++e;
    return lower.sliced(b, e - b);
}

// Whether a piece of a lower-cased line names the batch or the boil ("Batch
// size", "into the fermenter", "Sudgröße", "Ausschlagwürze", "boil").
bool namesBatch(QStringView piece)
{
    const Letters held(piece);
    return std::any_of(batchWords().begin(), batchWords().end(), [&](std::u16string_view w) {
        return held.mayHold(w) && piece.contains(QStringView(w));
    });
}

// Whether the piece holds nothing but the volume of the token: its number,
// its unit word and marks.
bool bareVolume(QStringView lower, QStringView piece, const NumberToken& t)
{
    qsizetype unitEnd = t.end;
    while (unitEnd < lower.size() && lower[unitEnd] == u' ') ++unitEnd;
    unitEnd = std::min<qsizetype>(lower.size(), unitEnd + qsizetype(qstrlen(t.unit->word)));
    while (unitEnd < lower.size() && (lower[unitEnd].isLetter() || lower[unitEnd] == u'.')) ++unitEnd;
    const qsizetype start = piece.data() - lower.data();
    for (qsizetype i = start; i < start + piece.size(); ++i)
        if (lower[i].isLetter() && (i < t.begin || i >= unitEnd)) return false;
    return true;
}

// Whether a volume is the size of a pot or vessel: its unit word has a
// vessel's word right behind it ("15 gal kettle", "30 L Gäreimer").
bool isVesselSize(QStringView lower, const NumberToken& t)
{
    qsizetype k = t.end;
    while (k < lower.size() && lower[k] == u' ') ++k;
    while (k < lower.size() && (lower[k].isLetter() || lower[k] == u'.')) ++k; // the unit word
    while (k < lower.size() && lower[k] == u' ') ++k;
    const QStringView rest = lower.sliced(k);
    for (const std::u16string_view w : vesselWords()) {
        const QStringView word(w);
        if (rest.startsWith(word) && (rest.size() == word.size() || !rest[word.size()].isLetter())) return true;
    }
    return false;
}

// What a batch line says: the batch (into the fermenter) and the boil, each
// with the volume unit it is written in, and the efficiency.
struct BatchSaid {
    std::optional<std::pair<double, int16_t>> batch;
    std::optional<std::pair<double, int16_t>> boil;
    bool finalOnly = false; // a "final volume": the boil does not follow it
    std::optional<double> efficiency;
    std::optional<double> boilMinutes; // "5 gallons, 60 minute boil"
    bool refused = false; // a volume no recipe holds
};

BatchSaid batchIn(const QString& lower, const LineTokens* known = nullptr)
{
    BatchSaid out;
    const LineTokens own = known ? LineTokens{} : tokenize(lower);
    const LineTokens& tokens = known ? *known : own;
    // A line that gives one volume in imperial gallons gives its bare
    // gallons in them too ("5 imperial gallons (boil 6.5 gallons)").
    const int16_t imperial = findUnitIndex(volumeUnits, 7, QStringLiteral("Imp Gallons"), -1);
    bool imperialLine = std::any_of(tokens.numbers.begin(), tokens.numbers.end(), [](const NumberToken& t) {
        return t.unit && qstrcmp(t.unit->unit, "Imperial Gallons") == 0;
    });
    // Gallons beside their litres ("6 gallons (27 L)") are the gallons the
    // litres make: an imperial gallon holds 4.546 litres, a US one 3.785.
    {
        double gallons = 0, litres = 0;
        for (const NumberToken& t : tokens.numbers) {
            if (t.role != NumberToken::Role::Amount || !t.unit || t.unit->flag != UnitFlag::Volume) continue;
            const double v = valueFrom(lower.mid(t.begin, t.end - t.begin), 1);
            if (gallons == 0 && (qstrcmp(t.unit->word, "gallon") == 0 || qstrcmp(t.unit->word, "gal") == 0)) gallons = v;
            if (litres == 0 && qstrcmp(t.unit->unit, "Liters") == 0) litres = v;
        }
        if (gallons > 0 && litres > 0 && std::abs(litres / gallons - 4.546) < std::abs(litres / gallons - 3.785))
            imperialLine = true;
    }
    // The length of the boil, in a piece of its own.
    static const QRegularExpression parts(QStringLiteral("[,;/|()\\[\\]]"));
    if (namesBoil(lower)) {
        // A time alone in its piece of a line that names the boil ("Boil: 2.5 gal, 30 min").
        static const QRegularExpression time(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)\\s*%1\\.?$").arg(alternatives(minuteWords())));
        for (const QString& part : lower.split(parts, Qt::SkipEmptyParts)) {
            const QString piece = trimBlanks(part);
            std::optional<double> minutes = boilLength(piece);
            if (const QRegularExpressionMatch m = time.match(piece); !minutes && m.hasMatch()) minutes = valueFrom(m.captured(1), 1);
            if (minutes && !out.boilMinutes) out.boilMinutes = minutes;
        }
    }
    for (const NumberToken& t : tokens.numbers) {
        const QStringView piece = pieceAround(lower, t.begin, t.end);
        if (t.role == NumberToken::Role::Amount && t.unit && t.unit->flag == UnitFlag::Volume && !isVesselSize(lower, t)) {
            const ParsedValue v = parseValue(QStringView(lower).sliced(t.begin, t.end - t.begin));
            // The water of the mash or sparge and a yeast's starter are no
            // batch; a volume is one when its piece names the batch or the
            // boil, or holds nothing but the volume ("5 gallons", "(23 L)").
            if (!namesMashWater(piece) && v.value > 0 && (namesBatch(piece) || bareVolume(lower, piece, t))) {
                int16_t unit = findUnitIndex(volumeUnits, 7, listSpelling(QString::fromLatin1(t.unit->unit)),
                                             defaultSettings.VolumeUnits);
                const bool bareGallons = qstrcmp(t.unit->word, "gallon") == 0 || qstrcmp(t.unit->word, "gal") == 0;
                if (imperialLine && bareGallons && imperial >= 0) unit = imperial;
                if (!holdsInRecipe(v.value)) out.refused = true;
                if (std::any_of(boilVolumeWords().begin(), boilVolumeWords().end(),
                                [&](const char* w) { return piece.contains(QLatin1StringView(w)); })) {
                    if (!out.boil) out.boil = std::pair{v.value, unit};
                } else if (!out.batch) {
                    out.batch = std::pair{v.value, unit};
                    out.finalOnly = piece.contains(u"final");
                }
            }
        } else if (t.role == NumberToken::Role::Percent && !out.efficiency && namesEfficiency(piece)) {
            const double v = valueFrom(lower.mid(t.begin, t.end - t.begin), 1);
            if (v > 0 && v <= 100) out.efficiency = v;
        }
    }
    return out;
}

// Whether a lower-cased line states an efficiency ("72% BHE", "Efficiency: 70%").
bool statesEfficiency(const QString& lower)
{
    return lower.contains(u'%') && namesEfficiency(lower) && batchIn(lower).efficiency;
}

// The batch and boil volumes and the efficiency of a batch line. The recipe
// takes the batch's volume unit; a boil written in another unit is turned
// into it. A boil given alone is turned into the unit of the batch the text
// gave, or of the recipe.
void batchLine(const BatchSaid& said, RecipeLineSink& sink, TextNotes* notes)
{
    auto convert = [](double v, int16_t from, int16_t to) {
        return from == to || from < 0 || to < 0 ? v : v * volumeConversion[from][to];
    };
    auto text = [](double v) { return formatNumber(v, u"0.0"); };
    std::optional<double> batch;
    std::optional<double> boil;
    int16_t unit = -1;
    if (said.batch) {
        unit = said.batch->second;
        batch = said.batch->first;
        if (said.boil)
            boil = convert(said.boil->first, said.boil->second, unit);
        else if (notes && notes->boil)
            boil = convert(notes->boil->first, notes->boil->second, unit);
        else if (sink.initialBoilVolume() == defaultSettings.InitialBoil && !said.finalOnly)
            boil = batch; // the boil follows when it still shows the default
    } else if (said.boil) {
        unit = notes && notes->batchUnit >= 0 ? notes->batchUnit : sink.volumeUnitsShown();
        boil = convert(said.boil->first, said.boil->second, unit);
        if (unit < 0) unit = said.boil->second;
    }
    if (said.refused || (batch && !holdsInRecipe(*batch)) || (boil && !holdsInRecipe(*boil))) {
        sink.showMessage(problemText(notes), QStringLiteral("Error"));
        return;
    }
    if (batch) sink.setFermentVolume(text(*batch));
    if (boil) sink.setInitialBoilVolume(text(*boil));
    if (batch || (boil && sink.volumeUnitsShown() != unit)) sink.setVolumeUnits(unit);
    if (notes) {
        if (batch) notes->batchUnit = unit;
        if (said.boil) notes->boil = said.boil;
    }
    if (said.efficiency) sink.setMashEfficiency(*said.efficiency);
    if (said.boilMinutes && *said.boilMinutes > 0 && holdsInRecipe(*said.boilMinutes)) sink.setBoilTime(*said.boilMinutes);
    sink.recompute();
}

// A yeast's starter ("with a 1.5 L starter", ", 2L starter", "(starter)")
// taken out of its line: it is how the yeast is made ready, and its volume
// is no batch.
QString withoutStarter(QStringView line)
{
    static const QRegularExpression starter(
        QStringLiteral("\\s*(?:[,;+]\\s*)?(?:\\b(?:with|plus|and|in|on|use|make|made|making|no|without|mit|ohne)\\s+)?\\(?\\s*(?:an?\\s+)?"
                       "(?:[0-9]+(?:[.,][0-9]+)?\\s*(?:l|ltr|liters?|litres?|ml|qt|quarts?|pints?|pt|gal|gallons?|cups?)\\.?\\s+)?"
                       "(?:yeast\\s+)?starters?\\b[^,;()]*\\)?"),
        QRegularExpression::CaseInsensitiveOption);
    // A note in brackets that speaks of the starter goes whole ("(no
    // starter)", "(made a 1.5 l starter)").
    static const QRegularExpression note(QStringLiteral("\\s*\\([^()]*\\bstarters?\\b[^()]*\\)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString s = line.toString();
    s.replace(note, QStringLiteral(" "));
    s.replace(starter, QStringLiteral(" "));
    return oneBlankEach(s);
}

// A line that no keyword gives a kind to is a hop addition when it gives a
// time after "@", or when a weight of it is a known hop variety, or a weight
// in ounces or grams of something with an alpha in brackets that names no
// malt ("2 oz Cascade (5.5%)"). Where the text gives its malts' shares of
// the bill in brackets, only a marked alpha counts ("250 g Melanoidin (5%)"
// is a malt there).
bool isHopAddition(const Line& l, bool billHasShares)
{
    if (l.atTime) return true;
    if (l.flag != UnitFlag::Weight) return false;
    const QString& lower = l.wholeLower.text;
    if (hopVarietyIn(lower) || hopNameIn(lower)) return true;
    // A time in minutes written on to its number ("Magnum 20g 60min"); with
    // a blank before it the kind table has found it already.
    static const QRegularExpression minutes(QStringLiteral("[0-9]min(?:s|utes?)?(?![a-z])"));
    if (minutes.match(lower).hasMatch()) return true;
    const bool small = l.unit == QLatin1String("oz") || l.unit == QLatin1String("gr");
    const BracketPercent alpha = alphaInBrackets(lower);
    const bool alphaGiven = alpha == BracketPercent::Marked || (alpha == BracketPercent::Bare && !billHasShares);
    return small && alphaGiven && !maltFromName(lower, false);
}

// The stage a hop or an other ingredient goes in at, as its name keeps it.
QString stageNote(const Line& l)
{
    const QStringView lower = l.wholeLower.text;
    if (l.kind == kHops) {
        if (l.use == HopUse::Dry) return QStringLiteral("Dry Hop");
        if (l.use == HopUse::Mash) return QStringLiteral("Mash");
        // Hops at flameout are the boil's last addition; a whirlpool or hop
        // stand, named on the line or by its heading, is a stage of its own.
        if (l.use == HopUse::Whirlpool && (l.whirlpoolNamed || !l.boilEndNamed)) return QStringLiteral("Whirlpool");
        return QString();
    }
    if (l.kind == kOther) {
        // Named on the line, or by the heading above it ("Secondary additions:", "Secondary, 10 days:").
        const int stage = namedStage(lower) >= 0 ? namedStage(lower) : l.sectionStage;
        if (stage >= 0 && stage < fermentStages.size()) return fermentStages[stage];
    }
    return QString();
}

// What the reader tells about a line, with the line when it is one of a text.
QString toldLine(const TextNotes* notes, const QString& what)
{
    if (!notes || notes->lineText.isEmpty()) return what;
    return what + QStringLiteral("\n\nLine %1: %2").arg(notes->lineNumber).arg(shownValue(notes->lineText));
}

QString unknownIngredientMessage()
{
    return QStringLiteral("A line with an amount names no ingredient the Recipe Reader knows. Write its kind "
                          "with its name (2 oz Galena hops, 1 lb Special Roast malt).");
}

QString twoVersionsMessage()
{
    return QStringLiteral("The text gives the recipe more than once. Leave one version in the text.");
}

QString perVolumeMessage()
{
    return QStringLiteral("A line gives an amount for each measure of the batch. Write the amount for the whole "
                          "batch (40 g Cascade).");
}

QString sentenceAmountMessage()
{
    return QStringLiteral("A sentence gives an amount of an ingredient. Write it as a line of its own "
                          "(1 oz Warrior - 60 min).");
}

QString alternativeMessage(const QString& alternative)
{
    return QStringLiteral("A line gives an ingredient with an alternative: the first was read, not %1. "
                          "Leave one ingredient on the line.")
        .arg(shownValue(alternative));
}

QString unknownMaltMessage()
{
    return QStringLiteral("A line names a malt or sugar the Recipe Reader does not know, so its colour is not known. "
                          "Write its colour after its name (250 g Special X (120L)).");
}

QString noAmountMessage()
{
    return QStringLiteral("A line names an ingredient without its amount. Write the amount before the name "
                          "(1 tsp Irish Moss).");
}

// Whether the line holds a word of sentences and greetings as a word of its own.
bool holdsSentenceWord(QStringView line)
{
    const bool lowered = std::none_of(line.begin(), line.end(), [](QChar c) { return c.isUpper(); });
    const QString lower = lowered ? QString() : lowerKeepingPlaces(line);
    const QStringView text = lowered ? line : QStringView(lower);
    const Letters held(text);
    for (const std::u16string_view w : sentenceWords())
        if (held.mayHold(w) && hasWord(text, QStringView(w))) return true;
    return false;
}

// Whether the line ends with the point of a unit or a time ("2 oz.", "30 Min.", "1 Pck.").
bool endsWithAbbreviation(QStringView line)
{
    if (!line.endsWith(u'.')) return false;
    qsizetype b = line.size() - 1;
    while (b > 0 && line[b - 1].isLetter()) --b;
    if (b == line.size() - 1 || line.size() - 1 - b > 4) return false;
    const QString word = lowerKeepingPlaces(line.sliced(b, line.size() - 1 - b));
    for (const auto& words : {minuteWords(), hourWords()})
        for (const std::u16string_view w : words)
            if (word == QStringView(w)) return true;
    const UnitWord* u = unitWordAt(word);
    return u && qstrlen(u->word) >= 1 && word.size() <= qsizetype(qstrlen(u->word)) + 1;
}

// Whether the line ends with a word of minutes or hours and its point ("60 min.").
bool endsWithTimeWord(QStringView line)
{
    qsizetype b = line.size() - 1;
    while (b > 0 && line[b - 1].isLetter()) --b;
    const QString word = lowerKeepingPlaces(line.sliced(b, std::max<qsizetype>(0, line.size() - 1 - b)));
    for (const auto& words : {minuteWords(), hourWords()})
        for (const std::u16string_view w : words)
            if (word == QStringView(w)) return true;
    return false;
}

// Whether the line ends as a sentence does (a point after a unit aside: "2 oz.").
bool endsAsSentence(QStringView line)
{
    if (line.endsWith(u'!') || line.endsWith(u'?') || line.endsWith(u'\u2026')) return true;
    return line.endsWith(u'.') && !endsWithAbbreviation(line);
}

// A sentence, not an ingredient line: it ends as a sentence does, or runs to
// more words than any ingredient's name.
bool isProse(QStringView line, QStringView lower = {})
{
    // A line that begins with its amount is an ingredient's, whatever ends it
    // (a mark of a list before it aside: "* 2 vanilla beans, split and scraped").
    qsizetype b = 0;
    while (b < line.size() && !line[b].isLetterOrNumber()) ++b;
    if (b < line.size() && line[b].isDigit()) return false;
    if (endsAsSentence(line)) return true;
    // A unit's point ends an ingredient's line ("Cascade 2 oz."); a time's
    // may end a step ("Add the hops and boil 60 min.").
    if (endsWithAbbreviation(line) && !endsWithTimeWord(line)) return false;
    // A long line, or a greeting or a remark ("Hallo zusammen,", "Next time
    // more Crystal maybe").
    if (line.count(u' ') < 5 && !holdsSentenceWord(lower.isEmpty() ? line : lower)) return false;
    // A line that begins with a hop or a grain brewers know by name is an
    // ingredient's, however long ("Citra - whatever was left in the freezer").
    const QString own = lower.isEmpty() ? lowerKeepingPlaces(line.sliced(b)) : QString();
    const QStringView from = lower.isEmpty() ? QStringView(own) : lower.sliced(b);
    // The names, by their first letter.
    static const std::array<std::vector<const char*>, 128> byFirst = [] {
        std::array<std::vector<const char*>, 128> t;
        for (const char* h : hopNames()) t[static_cast<unsigned char>(h[0]) & 0x7F].push_back(h);
        for (const NamedGrain& g : namedGrains()) t[static_cast<unsigned char>(g.word[0]) & 0x7F].push_back(g.word);
        return t;
    }();
    if (from.isEmpty() || from.front().unicode() >= 128) return true;
    return std::none_of(byFirst[from.front().unicode()].begin(), byFirst[from.front().unicode()].end(), [&](const char* w) {
        const QLatin1StringView word(w);
        return from.startsWith(word) && (from.size() == word.size() || !from[word.size()].isLetter());
    });
}

// Whether a lower-cased line holds a word of an ingredient as a word of its
// own ("Irish moss", "Light brown sugar"), not inside another ("malty").
bool namesIngredient(QStringView lower)
{
    if (namedGrainIn(lower) || hopNameIn(lower)) return true;
    for (const Fermentable& f : fermentables())
        if (hasWord(lower, f.word)) return true;
    for (const KindRow& row : kindTable()) {
        for (const char* w : row.keywords) {
            if (w[0] == ' ') continue; // marks, not words (" aa", " min")
            if (hasWord(lower, w) || hasWord(lower, (QByteArray(w) + 's').constData())) return true;
        }
    }
    return false;
}


// Whether the line's amount is the length of a time ("7 days", "6 Wochen").
bool amountIsDuration(const Line& l)
{
    const NumberToken* t = l.tokens.amountToken();
    if (!t) return false;
    const QStringView rest = QStringView(l.wholeLower.text).sliced(t->end).trimmed();
    for (const TimeWord& w : timeWords())
        if (rest.startsWith(QStringView(w.word))) return true;
    return false;
}

// Whether a lower-cased text names a rest or a crash on the way, or the
// pitching ("Diacetyl rest", "Diacetylrast", "cold crash", "pitch at 48F").
bool namesRest(QStringView lower)
{
    return std::any_of(restWords().begin(), restWords().end(),
                       [&](std::u16string_view w) { return lower.contains(QStringView(w)); });
}

// The marks that part the stages of one line: a comma, a semicolon or a word
// of the table, with the blanks around them.
QString stageMarkPattern()
{
    QStringList words;
    for (const std::u16string_view w : stageMarks()) words << QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(QStringView(w).toString()));
    return QStringLiteral("\\s*(?:[,;]|%1)\\s*").arg(words.join(u'|'));
}

// A line of the fermentation: it names a stage, gives no unit of an
// ingredient, and an amount it gives is a time or a temperature ("Primary:
// 14 days at 10 °C", "Secondary: 7 days on the fruit", "Lager 6 weeks at 34F").
bool isStageLine(const Line& l)
{
    if (l.flag == UnitFlag::Volume || l.unitWord) return false;
    const bool duration = amountIsDuration(l);
    if (!duration && (!l.unit.isEmpty() || (l.wordKind == kOther && l.quantity > 0))) return false;
    // "2 habaneros in secondary": an amount of something, not a stage.
    if (const NumberToken* t = l.tokens.amountToken(); t && !duration && !t->temperature && t->scale == Scale::None) {
        const QStringView rest = QStringView(l.wholeLower.text).sliced(t->end).trimmed();
        if (!rest.isEmpty() && rest.front().isLetter()) return false;
    }
    if (l.stageWord) return true;
    // A temperature held for days names no stage but can only be the
    // fermentation's ("66F for 3 days, then ramp to 70F").
    // A rest or a crash on the way ("Diacetyl rest: 3 days at 65F") is none.
    if (namesRest(l.wholeLower.text)) return false;
    return l.wordKind == kNone && std::any_of(l.tokens.numbers.begin(), l.tokens.numbers.end(), [](const NumberToken& t) {
               return t.temperature && t.scale != Scale::None;
           }) && std::any_of(l.tokens.numbers.begin(), l.tokens.numbers.end(), [&](const NumberToken& t) {
               const QStringView rest = QStringView(l.wholeLower.text).sliced(t.end).trimmed();
               return t.role == NumberToken::Role::Amount &&
                      std::any_of(timeWords().begin(), timeWords().end(),
                                  [&](const TimeWord& w) { return rest.startsWith(QStringView(w.word)); });
           });
}

// The stages a lower-cased line of the fermentation gives: one for each piece
// of it that names its own stage ("Primary 10 days at 65F, then secondary 5
// days", "Gärung: 14 Tage bei 11 °C, danach 4 Wochen Lagerung bei 1 °C").
// A piece that names none belongs to the piece before it ("..., in glass"),
// or, at the start, to the one after it ("Mash at 66C, then ferment at 18C").
void stageLine(const QString& whole, RecipeLineSink& sink)
{
    // A rest on the way ("dann Diacetylrast 2 Tage bei 14 °C") is no part
    // of a stage: its days do not add to the stage's.
    QString withoutRests;
    if (namesRest(whole)) {
        static const QRegularExpression mark(stageMarkPattern());
        QStringList kept;
        for (const QString& piece : whole.split(mark, Qt::SkipEmptyParts))
            if (!namesRest(piece) || stageWordIn(piece)) kept << piece;
        withoutRests = kept.join(QStringLiteral(", "));
    }
    const QString& lower = withoutRests.isEmpty() ? whole : withoutRests;
    static const QRegularExpression marks(stageMarkPattern());
    // A line that names no stage is the primary's.
    if (!stageWordIn(lower)) {
        fermentationDetails(lower, 0, sink);
        return;
    }
    // Most lines give one stage: no stage word stands behind their first mark.
    qsizetype mark = lower.size();
    for (const QChar m : {u',', u';'})
        if (const qsizetype i = lower.indexOf(m); i >= 0) mark = std::min(mark, i);
    for (const std::u16string_view m : stageMarks())
        if (const qsizetype i = lower.indexOf(QStringView(m)); i >= 0) mark = std::min(mark, i);
    if (mark == lower.size() || !stageWordIn(QStringView(lower).sliced(mark))) {
        if (const StageWord* w = stageWordIn(lower)) {
            const qsizetype at = isMashLine(lower) ? lower.indexOf(QStringView(w->word)) : 0;
            fermentationDetails(lower.mid(std::max<qsizetype>(at, 0)), w->stage, sink);
        }
        return;
    }
    QStringList pieces;
    QString pending;
    qsizetype from = 0;
    auto take = [&](QStringView piece) {
        const QString text = pending.isEmpty() ? piece.toString() : pending + QLatin1Char(' ') + piece.toString();
        if (stageWordIn(text)) {
            pieces << text;
            pending.clear();
        } else if (!pieces.isEmpty()) {
            pieces.back() += QLatin1Char(' ') + piece.toString();
        } else {
            pending = text;
        }
    };
    for (QRegularExpressionMatchIterator it = marks.globalMatch(lower); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        take(QStringView(lower).sliced(from, m.capturedStart() - from));
        from = m.capturedEnd();
    }
    take(QStringView(lower).sliced(from));
    // Pieces of one stage are one ("Gärtemperatur 10 °C, Hauptgärung 12 Tage").
    for (qsizetype i = pieces.size() - 1; i > 0; --i) {
        if (stageWordIn(pieces[i])->stage == stageWordIn(pieces[i - 1])->stage) {
            pieces[i - 1] += QLatin1Char(' ') + pieces[i];
            pieces.removeAt(i);
        }
    }
    for (const QString& piece : pieces) {
        const StageWord* w = stageWordIn(piece);
        // "Mash at 66C, then ferment at 18C": the mash's temperature is not the stage's.
        const qsizetype at = isMashLine(piece) ? piece.indexOf(QStringView(w->word)) : 0;
        fermentationDetails(piece.mid(std::max<qsizetype>(at, 0)), w->stage, sink);
    }
}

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
    PerVolume,      // an amount per volume of the batch ("2 g/L"): told
    SentenceAmount, // a sentence that gives an amount of an ingredient: told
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

// Whether the line gives an amount with a unit word behind it ("1 lb", "30 g").
bool amountWithUnit(const Line& l)
{
    const NumberToken* t = l.tokens.amountToken();
    return t && t->unit;
}

// Whether the whole line reads as prose (see isProse), asked once.
bool proseOf(Line& l)
{
    if (!l.prose) l.prose = isProse(l.whole, l.wholeLower.text);
    return *l.prose;
}

// Whether the line gives an amount: a number (a point that ends a sentence
// is none) or a unit word.
bool givesAmount(const Line& l) { return l.amountAt > 0 || l.unitWord; }

// Whether the line is a sentence of the brewer's: it reads as prose and
// holds a word of sentences, outside any note in brackets ("We did it at 10
// gal, so double everything below.").
bool isSentence(Line& l)
{
    if (l.stageWord) return false;
    const bool prose = proseOf(l);
    if (!prose && !l.whole.contains(u'(')) return false;
    static const QRegularExpression bracketNote(QStringLiteral("\\s*\\([^()]*\\)"));
    QString outside = l.whole.contains(u'(') ? QString(l.whole.toString()).remove(bracketNote) : l.whole.toString();
    // A line that is all a note in brackets is read as its note.
    if (!hasLetter(outside)) outside = l.whole.toString();
    return isProse(outside) && holdsSentenceWord(outside);
}

// Whether the lower-cased text begins with a word of a step of the brewing
// ("Add", "Stir in", "At 10 minutes left", "Zugeben").
bool startsWithStepWord(QStringView lower)
{
    for (const std::u16string_view w : stepWords()) {
        const QStringView word(w);
        if (lower.startsWith(word) && (lower.size() == word.size() || !lower[word.size()].isLetter())) return true;
    }
    return false;
}

// Whether the lower-cased line names an other ingredient of the kind table
// as a word of its own ("Irish moss", "coriander"); the words of its units
// ("each", "tsp") name none.
bool namesOtherIngredient(QStringView lower)
{
    static const std::vector<QString> words = [] {
        std::vector<QString> out;
        for (const KindRow& row : kindTable()) {
            if (row.kind != kOther) continue;
            for (const char* w : row.keywords)
                if (!unitWordAt(QLatin1StringView(w).toString())) {
                    out.push_back(QString::fromLatin1(w));
                    out.push_back(QString::fromLatin1(w) + QLatin1Char('s'));
                }
        }
        return out;
    }();
    const Letters held(lower);
    for (const QString& w : words)
        if (held.mayHold(w) && hasWord(lower, w)) return true;
    return false;
}

// Whether the line names a particular ingredient the tables know: a hop, a
// grain, a fermentable, an other ingredient, a maker of yeast or a product
// code ("the dry hop comes to 80 g" names none).
bool namesKnownIngredient(const Line& l)
{
    const QString& lower = l.wholeLower.text;
    return namesOtherIngredient(lower) || hopNameIn(lower) || hopVarietyIn(lower) || namedGrainIn(lower) || fermentableIn(lower) ||
           namesYeastMaker(lower) || l.tokens.productCodeFirst;
}

// Whether every volume of the line is the size of a pot or vessel ("in my
// 15 gal kettle", "a 30 L fermenter").
bool givesVesselSize(const Line& l)
{
    bool any = false;
    for (const NumberToken& t : l.tokens.numbers) {
        if (t.role != NumberToken::Role::Amount || !t.unit || t.unit->flag != UnitFlag::Volume) continue;
        if (!isVesselSize(l.wholeLower.text, t)) return false;
        any = true;
    }
    return any;
}

// Whether the line says the recipe has no boil ("No boil", "Kein Kochen").
bool saysNoBoil(const QString& lower)
{
    for (const std::u16string_view w : noBoilWords()) {
        const QStringView word(w);
        if (lower.startsWith(word) && (lower.size() == word.size() || !lower[word.size()].isLetter())) return true;
    }
    return false;
}

// Where a rule's ingredient takes its kind from, when its kind is none of the four.
constexpr int16_t kByWord = 10;    // the kind table's word in the line
constexpr int16_t kBySection = 11; // the heading the line stands under

// The rule of a sugar added after the fermentation, whose row says so.
constexpr const char* kSweetenedRule = "sweetened after fermentation";

// One rule of the line's decision: its name, its test, and what the line is
// when the test holds; an ingredient rule gives the ingredient's kind too.
struct LineRule {
    const char* name;
    bool (*test)(Line& l, LineContext& c);
    LineOutcome outcome;
    int16_t kind = kNone;
};

// The rules, tried in order: the first whose test holds decides the line.
// A test only looks; it changes nothing of the line but what it found
// (the batch a batch line says).
const std::vector<LineRule>& lineRules()
{
    using O = LineOutcome;
    static const std::vector<LineRule> rules = {
        {"number too large", [](Line& l, LineContext&) { return l.refused; }, O::Refused},
        // "We threw in 1 oz Warrior at 60 min and it was plenty.", "Last time
        // I added 1 lb of honey", a kit's step "3. Add the first 1 oz of
        // Saaz": told, never a row and never dropped.
        {"sentence gives an amount",
         [](Line& l, LineContext&) {
             if (!amountWithUnit(l) || l.flag == UnitFlag::Volume) return false;
             return (isSentence(l) || (proseOf(l) && startsWithStepWord(l.wholeLower.text))) && namesKnownIngredient(l);
         },
         O::SentenceAmount},
        // Any other step of a kit's numbered instructions ("1. Heat 2.5
        // gallons of water to 155F"): nothing.
        {"step of a numbered list",
         [](Line& l, LineContext& c) {
             return c.listNumbered && proseOf(l) &&
                    (startsWithStepWord(l.wholeLower.text) || holdsSentenceWord(l.wholeLower.text));
         },
         O::BrewingStep},
        {"sentence", [](Line& l, LineContext&) { return isSentence(l); }, O::Note},
        // "2 g/L Cascade", "0.5 oz per gallon": never taken as the amount.
        {"amount per volume",
         [](Line& l, LineContext&) {
             static const QRegularExpression perVolume(QStringLiteral(
                 "[0-9]\\s*[a-z.]*\\s*(?:/|%1\\s+)%2\\b").arg(alternatives(perWords()), alternatives(batchVolumeWords())));
             const QString& lower = l.wholeLower.text;
             return (lower.contains(u'/') || lower.contains(u"per ") || lower.contains(u"pro ") || lower.contains(u"je ")) &&
                    perVolume.match(lower).hasMatch();
         },
         O::PerVolume},
        // A volume of a juice or the like ("4 gallons apple juice").
        {"volume of an ingredient",
         [](Line& l, LineContext&) {
             return l.flag == UnitFlag::Volume && l.wordKind == kNone &&
                    std::any_of(volumeIngredientWords().begin(), volumeIngredientWords().end(),
                                [&](const std::u16string_view w) { return hasWord(l.wholeLower.text, QStringView(w)); });
         },
         O::Ingredient, kOther},
        // "Equipment: Pot and Cooler (10 Gal/40 L)", "in my 15 gal kettle".
        {"equipment",
         [](Line& l, LineContext&) {
             return l.flag == UnitFlag::Volume &&
                    (givesVesselSize(l) || std::any_of(equipmentWords().begin(), equipmentWords().end(), [&](std::u16string_view w) {
                         return hasWord(l.wholeLower.text, QStringView(w));
                     }));
         },
         O::BrewingStep},
        {"batch, boil or efficiency",
         [](Line& l, LineContext& c) {
             const QString& lower = l.wholeLower.text;
             const bool volume = l.flag == UnitFlag::Volume && l.quantity > 0 && !isMashLine(lower) && !c.section.water &&
                                 l.wordKind != kMalt;
             if (c.starter || !(volume || statesEfficiency(lower))) return false;
             c.said = batchIn(lower, &l.tokens);
             return c.said->batch || c.said->boil || c.said->efficiency || c.said->refused;
         },
         O::Batch},
        // "Heat 2.5 gallons of water to 155F".
        {"water of the mash or sparge",
         [](Line& l, LineContext& c) { return c.said && namesMashWater(l.wholeLower.text); },
         O::BrewingStep},
        // "Speise: 1,2 l vor dem Hopfen abgezogen": no batch, told.
        {"volume of nothing known", [](Line&, LineContext& c) { return c.said.has_value(); }, O::UnknownAmount},
        {"water under its heading",
         [](Line& l, LineContext& c) { return c.section.water && l.flag == UnitFlag::Volume; }, O::BrewingStep},
        // "1 gallon honey", "Crystal 60L 7%" (the L a colour): a malt is weighed.
        {"malt by volume", [](Line& l, LineContext&) { return l.wordKind == kMalt && l.flag == UnitFlag::Volume; },
         O::MissingAmount},
        // "OG 12 °P, about 30 IBU", "Stammwürze 12,5 °P", "Colour: 16 EBC".
        {"target", [](Line& l, LineContext&) { return isTargetLine(l.wholeLower.text); }, O::Target},
        {"no boil", [](Line& l, LineContext&) { return saysNoBoil(l.wholeLower.text); }, O::NoBoil},
        // "Boil time: 90 min", "60 minute boil": not 60 ounces of a hop.
        {"length of the boil", [](Line& l, LineContext&) { return boilLength(l.wholeLower.text).has_value(); },
         O::BoilLength},
        // "3/16 10:15 am: moved it down".
        {"log line with its time of day",
         [](Line& l, LineContext&) {
             static const QRegularExpression clock(QStringLiteral("\\b[0-9]{1,2}:[0-9]{2}\\b"));
             const QString& lower = l.wholeLower.text;
             return lower.contains(u':') && clock.match(lower).hasMatch() && !amountWithUnit(l);
         },
         O::Note},
        // "Total grain 12.5 lb".
        {"total",
         [](Line& l, LineContext&) {
             return hasWord(l.wholeLower.text, u"total") || l.wholeLower.text.startsWith(u"gesamt");
         },
         O::Note},
        // "Day 1-7: 50F", "Tag 3: Hopfenstopfen".
        {"schedule by days",
         [](Line& l, LineContext&) {
             static const QRegularExpression dayOf(QStringLiteral("^%1\\s*[0-9]").arg(alternatives(dayWords())));
             const QString& lower = l.wholeLower.text;
             return std::any_of(dayWords().begin(), dayWords().end(), [&](std::u16string_view w) { return lower.startsWith(QStringView(w)); }) &&
                    dayOf.match(lower).hasMatch();
         },
         O::Note},
        {"stage of the fermentation", [](Line& l, LineContext&) { return isStageLine(l); }, O::Stage},
        // "Mash 66C for 60 min", "Sparge at 168F", "Rest at 72C": a temperature is no amount.
        {"step of the mash",
         [](Line& l, LineContext&) {
             return (isMashLine(l.wholeLower.text) && l.flag != UnitFlag::Weight) ||
                    (l.amountIsTemperature && !l.unitWord && l.wordKind != kYeast);
         },
         O::BrewingStep},
        // "Came 2nd in the bitter class", "Cold crash and keg at day 10."
        // "Whiteboard says 38 IBU, OG 1.050. Happy brewing!": what the beer came to.
        {"target in a sentence",
         [](Line& l, LineContext&) {
             if (!proseOf(l) || !(endsAsSentence(l.whole) || holdsSentenceWord(l.wholeLower.text))) return false;
             const Letters held(l.wholeLower.text);
             return std::any_of(targetWords().begin(), targetWords().end(),
                                [&](const char* w) { return held.mayHold(w) && hasWord(l.wholeLower.text, w); }) &&
                    !namesKnownIngredient(l);
         },
         O::Target},
        // A long name of a yeast ("White Labs WLP004 Irish Ale Yeast") is no prose.
        {"prose without an amount",
         [](Line& l, LineContext&) {
             if (!proseOf(l) || amountWithUnit(l)) return false;
             const bool yeastName = (l.productCode || namesYeastMaker(l.wholeLower.text)) && !endsAsSentence(l.whole) &&
                                    !holdsSentenceWord(l.wholeLower.text);
             return !yeastName;
         },
         O::Note},
        // A starter belongs to a yeast; a line about a starter that names none is a step.
        {"starter",
         [](Line& l, LineContext& c) {
             return c.starter && l.wordKind != kYeast && !l.productCode && !namesYeastMaker(l.wholeLower.text) &&
                    c.section.kind != kYeast;
         },
         O::BrewingStep},
        // The kinds of ingredient. A weight under a heading of hops whose name
        // only holds the word each ("Dry hop day 3: 2 oz Peacherine").
        {"each inside a hop's name",
         [](Line& l, LineContext& c) {
             return l.wordKind == kOther && c.section.kind == kHops && l.flag == UnitFlag::Weight &&
                    l.wholeLower.text.contains(u"each") && !hasWord(l.wholeLower.text, "each");
         },
         O::Ingredient, kHops},
        // Honey or sugar added after the fermentation ("1 lb honey to
        // backsweeten"): no fermentable of the wort, so it counts into no gravity.
        {kSweetenedRule,
         [](Line& l, LineContext&) {
             const QString& lower = l.wholeLower.text;
             if (!givesAmount(l)) return false;
             const Letters held(lower);
             return std::any_of(sweeteningWords().begin(), sweeteningWords().end(),
                                [&](std::u16string_view w) { return held.mayHold(w) && lower.contains(QStringView(w)); }) &&
                    fermentableIn(lower);
         },
         O::Ingredient, kOther},
        {"kind word", [](Line& l, LineContext&) { return l.wordKind != kNone && l.wordKind != kYeast && givesAmount(l); },
         O::Ingredient, kByWord},
        // "Irish moss", "light brown sugar": no amount is made up.
        {"ingredient without its amount",
         [](Line& l, LineContext&) { return l.wordKind != kNone && l.wordKind != kYeast && namesIngredient(l.wholeLower.text); },
         O::MissingAmount},
        // "Malty and clean", "Crystal clear after a week".
        {"kind word in a note", [](Line& l, LineContext&) { return l.wordKind != kNone && l.wordKind != kYeast; }, O::Note},
        {"yeast word", [](Line& l, LineContext&) { return l.wordKind == kYeast; }, O::Ingredient, kYeast},
        // A grain known by its name, with an amount, is a malt under any
        // heading ("4.5 kg Optic", "Maris Otter 4"); one named only in a note
        // in brackets, or on a plain hop addition, makes none ("14 g
        // Hersbrucker (mild)", "1 oz Amarillo @ 10 (great in a pale ale)").
        {"grain by its name",
         [](Line& l, LineContext& c) {
             if (!(l.quantity > 0) || isHopAddition(l, c.billHasShares)) return false;
             static const QRegularExpression note(QStringLiteral("\\([^)]*\\)"));
             return namedGrainIn(QString(l.wholeLower.text).remove(note)) != nullptr;
         },
         O::Ingredient, kMalt},
        // A line whose words name no kind takes its heading's, when it gives
        // an amount or names a product.
        {"kind of its heading",
         [](Line& l, LineContext& c) {
             return c.section.kind != kNone && (l.quantity > 0 || (l.productCode && c.section.kind == kYeast));
         },
         O::Ingredient, kBySection},
        // "Hops:" above "HBC 586": a product named without its amount.
        {"product under its heading without an amount",
         [](Line& l, LineContext& c) { return c.section.kind != kNone && l.productCode; }, O::MissingAmount},
        // "1 oz Mosaic at flameout": a weight added dry or in the whirlpool is a hop.
        {"weight added dry or in the whirlpool",
         [](Line& l, LineContext&) {
             return l.flag == UnitFlag::Weight && (l.use == HopUse::Dry || l.use == HopUse::Whirlpool);
         },
         O::Ingredient, kHops},
        {"hop addition", [](Line& l, LineContext& c) { return givesAmount(l) && isHopAddition(l, c.billHasShares); },
         O::Ingredient, kHops},
        // "Cascade @ 10": no amount is made up.
        {"hop addition without its amount", [](Line& l, LineContext& c) { return isHopAddition(l, c.billHasShares); },
         O::MissingAmount},
        {"mashed grain", [](Line& l, LineContext&) { return l.quantity > 0 && namesMashedGrain(l.wholeLower.text); },
         O::Ingredient, kMalt},
        // "100 g Pale Chocolate".
        {"malt by its colour word",
         [](Line& l, LineContext&) { return l.flag == UnitFlag::Weight && maltFromName(l.wholeLower.text, false); },
         O::Ingredient, kMalt},
        {"amount of nothing known", [](Line& l, LineContext&) { return givesAmount(l); }, O::UnknownAmount},
        // Without an amount, a yeast named by its maker or code ("Wyeast
        // London Ale III", "WLP001"), or a name under a yeast heading.
        {"yeast by its maker or code",
         [](Line& l, LineContext& c) {
             return l.productCode || namesYeastMaker(l.wholeLower.text) || (c.section.kind == kYeast && isYeastName(l.whole));
         },
         O::Ingredient, kYeast},
        {"note", [](Line&, LineContext&) { return true; }, O::Note},
    };
    return rules;
}

// Decides what the line is: reads its kind word, amount and unit, then
// tries the rules in order. The line keeps the name of the rule that decided
// it, and an ingredient its kind.
LineOutcome decideLine(Line& l, LineContext& c)
{
    findKind(l);
    findQuantity(l);
    if (!l.refused) findUnit(l);
    for (const LineRule& r : lineRules()) {
        if (!r.test(l, c)) continue;
        l.rule = r.name;
        if (r.outcome == LineOutcome::Ingredient) {
            l.kind = r.kind == kByWord ? l.wordKind : r.kind == kBySection ? c.section.kind : r.kind;
            // A grain of the grain bill is mashed ("Grains: 2 kg froment cru").
            if (r.kind == kBySection && c.section.grain) l.mashed = true;
        }
        return r.outcome;
    }
    return LineOutcome::Note; // the last rule holds for every line
}

// An ingredient line into its row (or into the priming of the fermentation).
LineResult ingredientLine(Line& l, RecipeLineSink& sink, TextNotes* notes, const Section& section)
{
    if (l.kind == kMalt) {
        l.extraction = 1.033;
        l.colour = 2.0;
    } else if (l.kind == kHops) {
        l.alpha = -1;
        l.boilTime.clear();
    } else if (l.kind == kYeast) {
        l.attenuation = 0.7;
    }

    // The name: behind the unit word (and the rest of a longer one).
    if (l.nameStart > 1) {
        const qsizetype b = l.line.indexOf(QLatin1Char(' '), l.nameStart - 1);
        if (b >= 0)
            l.nameStart = static_cast<int>(b) + 2;
        else if (charAt(QString::fromRawData(l.line.data(), l.line.size()), l.nameStart).isLetter())
            l.nameStart = static_cast<int>(l.line.size()) + 1; // the unit's word ends the line ("2 packs")
    }
    l.name = trimmedFrom(l.line, l.nameStart);
    // An ingredient named before its amount ("Saaz 30g", "Citra 1 oz (12%)",
    // "Golden Promise 4 kg", "6-Row 2 lb"), with nothing but its alpha, share,
    // time or use behind the unit ("Citra 30g dry hop"): the name stands
    // before the amount.
    // So does the head of an other ingredient counted without a unit ("zest of 1 orange").
    if (l.amountAt > 1 && ((l.cutAtAmount && l.unitWord && (l.name.isEmpty() || !l.name[0].isLetter() ||
                                                             startsWithUseWord(lowerKeepingPlaces(l.name)))) ||
                           l.amountEndsLine || (l.kind == kOther && l.cutAtAmount && !l.unitWord))) {
        QString head = trim(l.whole.first(l.amountAt - 1).toString());
        while (!head.isEmpty() && oneOf(head.back(), ":,-")) head = trim(head.chopped(1));
        // The line was not cut where the amount ends it: the head is the name.
        if (l.amountEndsLine) l.name.clear();
        // A note behind the unit ("Irish Moss 1 tsp at 15 min", "Voss kveik, 1
        // sachet, pitched at 37 °C") is no part of the name; a hop's keeps
        // its time and use, which its rules take out.
        if (hasLetter(head) && l.kind != kHops && startsWithNoteWord(lowerKeepingPlaces(l.name))) l.name.clear();
        if (hasLetter(head)) l.name = l.name.isEmpty() ? head : head + QLatin1Char(' ') + l.name;
    }
    if (l.name.startsWith(QLatin1Char('-'))) l.name = trim(l.name.mid(1));
    l.lowerName = lowerKeepingPlaces(l.name);
    l.name = titleCaps(l.name);

    // Priming sugar goes into the fermentation window's conditioning.
    // The first word of the priming the name holds ("for priming", "zur Karbonisierung"),
    // or the priming its label names ("Priming: 120 g Traubenzucker").
    int p = 0;
    for (const std::u16string_view w : primingWords()) {
        const int at = static_cast<int>(l.lowerName.indexOf(QStringView(w))) + 1;
        if (at > 0 && (p == 0 || at < p)) p = at;
    }
    if (p == 0 && section.priming && l.kind == kMalt) p = l.name.size() + 2;
    if (p > 0) {
        if (l.unit.isEmpty()) l.unit = QStringLiteral("Cups");
        // A name that begins with the word ("5 oz priming sugar") is the sugar's name whole.
        std::optional<QString> head = p > 1 ? leftOf(l.name, p - 2) : std::optional<QString>(l.name);
        // What it primes is no part of its name ("Traubenzucker auf 19 l Jungbier").
        if (head) {
            static const QRegularExpression primes(QStringLiteral("\\s+%1\\s+[0-9].*$").arg(alternatives(noteWords())),
                                                   QRegularExpression::CaseInsensitiveOption);
            head->remove(primes);
        }
        if (head)
            sink.setConditioning(formatNumber(l.quantity, u"0.0##") + QLatin1Char(' ') + l.unit +
                                 QStringLiteral(" - ") + *head);
        return LineResult::Done;
    }
    // Less than five pounds of corn sugar is the priming: five ounces are
    // less than five pounds too.
    const double perPound = l.unit == QLatin1String("oz") ? 16 : l.unit == QLatin1String("gr") ? 453.59 : 1;
    if (contains(l.lowerName, "corn sugar") && l.unit != QLatin1String("lbs") && l.unit != QLatin1String("kg") &&
        l.quantity / perPound < 5) {
        if (l.unit.isEmpty()) l.unit = QStringLiteral("Cups");
        sink.setConditioning(formatNumber(l.quantity, u"0.0##") + QLatin1Char(' ') + l.unit +
                             QStringLiteral(" - Corn Sugar"));
        return LineResult::Done;
    }

    if (l.kind == kHops) {
        hopRules(l, sink);
    } else if (l.kind == kYeast) {
        yeastRules(l);
    } else if (l.kind == kMalt) {
        maltRules(l);
    }

    // A remark in a bracket that is never closed (a line a mail cut short) is no part of the name.
    const qsizetype open = l.name.indexOf(QLatin1Char('('));
    if (open >= 0 && l.name.indexOf(QLatin1Char(')'), open + 1) < 0) l.name = trim(l.name.left(open));

    const Preferences& prefs = defaultSettings;
    const QString unit = listSpelling(l.unit);
    bool addRow = true;
    if (l.kind == kYeast) {
        // A line without an amount is a yeast only when it names one by its
        // maker or code ("Wyeast London Ale III"): a lone word ("Cheers!")
        // is none.
        // Under a yeast heading a name of its own words is one ("London Ale III").
        if (l.quantity <= 0 && l.unit.isEmpty() && !l.productCode && !namesYeastMaker(l.wholeLower.text) &&
            !(section.kind == kYeast && isYeastName(l.whole))) {
            addRow = false;
        } else if ((l.unit.isEmpty() || l.unit == QLatin1String("packets")) &&
                   (l.quantity > 10 || (l.productCode && l.quantity <= 0))) {
            // The number was a product number, or the line names its yeast by a product code only.
            l.name = titleCaps(l.whole.toString());
            l.quantity = 1;
        } else if (l.unit == QLatin1String("gr") || l.unit == QLatin1String("kg") || l.unit == QLatin1String("mL")) {
            // Yeast is counted in packets, slants, starters or tubes: a weight
            // or volume of it is one of the default unit.
            l.quantity = 1;
            l.unit.clear();
        }
    }
    // A sugar added after the fermentation keeps what it is for in its name, not the words that say it.
    if (l.rule == kSweetenedRule) {
        for (const std::u16string_view w : sweeteningWords()) {
            const qsizetype at = lowerKeepingPlaces(l.name).indexOf(QStringView(w));
            if (at < 0) continue;
            QString head = trim(l.name.left(at));
            for (const char* joining : {" to", " for", " zum", " zur", " -", ","})
                if (head.endsWith(QLatin1StringView(joining), Qt::CaseInsensitive)) head = trim(head.chopped(qstrlen(joining)));
            l.name = head;
            break;
        }
        while (l.name.endsWith(u'.')) l.name.chop(1);
        l.name += QStringLiteral(" (Backsweetening)");
    }
    if (l.colourUnknown) {
        sink.showMessage(toldLine(notes, unknownMaltMessage()), QStringLiteral("Recipe Reader"));
        return LineResult::Done;
    }
    // A name holds nothing but the name, and is never empty.
    l.name = cleanName(l.name, l.kind);
    if (l.name.isEmpty()) {
        static const QString defaults[] = {QStringLiteral("Malt"), QStringLiteral("Hops"), QStringLiteral("Other"),
                                           QStringLiteral("Yeast")};
        if (l.kind >= kMalt && l.kind <= kYeast) l.name = defaults[l.kind];
    }
    // Where the recipe has no field for it, the stage an ingredient goes in
    // at stays in its name: a dry hop and a whirlpool hop both boil 0 minutes.
    if (const QString stage = stageNote(l); !stage.isEmpty() && !l.name.contains(stage, Qt::CaseInsensitive))
        l.name += QStringLiteral(" (%1)").arg(stage);
    // A number no recipe holds (a colour, an alpha, a time read from the name,
    // or an amount grown by its unit) adds no row.
    if (addRow && !(holdsInRecipe(l.quantity) && holdsInRecipe(l.extraction) && holdsInRecipe(l.colour) &&
                    holdsInRecipe(l.alpha) && holdsInRecipe(valueFrom(l.boilTime, 1)) && holdsInRecipe(l.attenuation))) {
        sink.showMessage(problemText(notes), QStringLiteral("Error"));
        return LineResult::Done;
    }
    if (addRow && sink.ingredientCount() >= kReaderMaxIngredients) return LineResult::RecipeFull;
    if (addRow) {
        switch (l.kind) {
        case kMalt:
            if (notes) {
                notes->mashed = notes->mashed || l.mashed;
                notes->extract = notes->extract || namesMaltExtract(l.lowerName);
            }
            sink.addIngredient(kMalt, l.name.isEmpty() ? QStringLiteral("Malt") : l.name,
                               l.quantity == 0 ? 1 : l.quantity, findUnitIndex(weightUnits, 3, unit, prefs.MaltUnits),
                               0, l.extraction, l.colour, l.mashed ? 1 : 0);
            break;
        case kHops: {
            const double boil = valueFrom(l.boilTime, 1);
            if (boil > sink.boilTimeShown() && !(notes && notes->noBoil)) sink.setBoilTime(boil);
            sink.addIngredient(kHops, l.name.isEmpty() ? QStringLiteral("Hops") : l.name, l.quantity,
                               findUnitIndex(weightUnits, 3, unit, prefs.HopsUnits), 0, l.alpha, boil, 0);
            break;
        }
        case kOther:
            sink.addIngredient(kOther, l.name, l.quantity == 0 ? 1 : l.quantity,
                               findUnitIndex(otherUnits, 13, otherListSpelling(l.unit), prefs.OtherUnits), 0, 0, 0, 0);
            break;
        default:
            sink.addIngredient(kYeast, l.name, l.quantity == 0 ? 1 : l.quantity,
                               findUnitIndex(yeastUnits, 3, unit, prefs.YeastUnits), 0, l.attenuation, 0, 0);
            break;
        }
        sink.recChanged();
    }
    sink.recompute();
    return LineResult::Done;
}

// The line without the marks a quoted mail ("> ", "> > ") and a list ("* ",
// "- ", "• ", "– ") put before it.
QStringView withoutListMark(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == u'>' || (line[i] == u' ' && i > 0))) ++i;
    if (i < line.size()) {
        const QChar c = line[i];
        const bool bullet = c == u'*' || c == u'\u2022' || c == u'\u00B7';
        const bool dash = c == u'-' || c == u'\u2013' || c == u'\u2014';
        if ((bullet || dash) && i + 1 < line.size() && line[i + 1] == u' ') i += 2;
        else if (bullet && i + 1 < line.size() && line[i + 1].isLetterOrNumber()) i += 1;
    }
    while (i < line.size() && line[i] == u' ') ++i;
    return line.sliced(i);
}

// An ingredient and its alternative ("1 pack US-05 or Nottingham",
// "Nottingham (1 sachet) oder S-04", "1 oz Cascade or Centennial @ 10"): the
// line without the alternative, and the alternative, which the reader names
// rather than reads. An alternative in brackets ("Magnum (or Warrior)") is a
// note of the name; "2 or 3 packs" is no alternative.
struct Alternative {
    QString line;
    QString alternative;
};

std::optional<Alternative> alternativeIn(QStringView line)
{
    const QString lower = lowerKeepingPlaces(line);
    for (const std::u16string_view w : alternativeWords()) {
        const QStringView word(w);
        for (qsizetype i = lower.indexOf(word); i >= 0; i = lower.indexOf(word, i + 1)) {
            // Outside brackets only.
            if (lower.first(i).count(u'(') > lower.first(i).count(u')')) continue;
            const qsizetype from = i + word.size();
            if (from >= lower.size() || !lower[from].isLetter()) continue;
            if (!hasLetter(lower.first(i))) continue;
            // The alternative runs to a mark, a number or a note word.
            qsizetype end = from;
            while (end < lower.size()) {
                const QChar c = lower[end];
                if (c == u',' || c == u';' || c == u'(' || c == u'@' || c == u'[') break;
                if (c == u' ' && end + 1 < lower.size() &&
                    (isNumberChar(lower[end + 1]) || lower[end + 1] == u'-' || lower[end + 1] == u'\u2013' ||
                     startsWithNoteWord(QStringView(lower).sliced(end + 1)) || startsWithUseWord(QStringView(lower).sliced(end + 1))))
                    break;
                ++end;
            }
            const QString alternative = trimBlanks(line.sliced(from, end - from));
            if (alternative.isEmpty()) continue;
            return Alternative{oneBlankEach(line.first(i).toString() + QLatin1Char(' ') + line.sliced(end).toString()),
                               alternative};
        }
    }
    return std::nullopt;
}

// A line with one blank each (see oneBlankEach) into one change of the recipe.
LineResult parseLine(QStringView trimmed, RecipeLineSink& sink, TextNotes* notes = nullptr, const char** rule = nullptr)
{
    const char* ruleHere = "";
    const char*& decided = rule ? *rule : ruleHere;
    decided = "heading";
    if (!(notes && notes->noHeading) && isHeadingLine(trimmed)) return LineResult::Done;
    const QString plain = plainNumbers(withoutListMark(trimmed));
    trimmed = plain;
    // Numbers with a decimal comma are read as the text writes them; a line
    // alone shows its sign by its own numbers.
    QString readNumbers;
    if (trimmed.contains(u',') || trimmed.contains(u'.')) {
        TextNumbers own;
        if (!notes) own.survey(trimmed);
        if (!(notes ? notes->numbers : own).read(trimmed, readNumbers)) {
            decided = "number read two ways";
            sink.showMessage(problemText(notes), QStringLiteral("Error"));
            return LineResult::Done;
        }
        if (!readNumbers.isEmpty()) trimmed = readNumbers;
    }
    // The number of a numbered list ("1. 10 lb Maris Otter", "3. Add the
    // hops") is no part of the amount.
    static const QRegularExpression listNumber(QStringLiteral("^[0-9]{1,2}[.)] +(?=[0-9.]|[^\\W\\d])"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    QString unnumbered;
    if (!trimmed.isEmpty() && trimmed[0].isDigit()) {
        if (const QRegularExpressionMatch m = listNumber.match(trimmed); m.hasMatch()) {
            unnumbered = trimmed.sliced(m.capturedEnd()).toString();
            trimmed = unnumbered;
        }
    }
    // Amounts as brewers say them: "1 to 2 oz" is a range, "4-ish oz" is 4,
    // "one ounce", "half an ounce", "a pinch" are numbers.
    static const QString counts = [] {
        QStringList w;
        for (const NumberWord& n : numberWords()) w << QString::fromLatin1(n.word);
        return w.join(u'|');
    }();
    static const QRegularExpression spoken(QStringLiteral("^(?:(%1)|(half)(?: an?)?|(an?))\\s+(?=\\S)").arg(counts),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression toRange(QStringLiteral("([0-9]+(?:\\.[0-9]+)?)\\s+to\\s+([0-9]+(?:\\.[0-9]+)?)(?=\\s*[^\\W\\d])"),
                                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression ish(QStringLiteral("([0-9])\\s*-?ish\\b"), QRegularExpression::CaseInsensitiveOption);
    QString spokenAmount;
    const QChar lead = trimmed.isEmpty() ? QChar() : trimmed.front().toLower();
    const bool spokenStart = lead == u'o' || lead == u't' || lead == u'f' || lead == u's' || lead == u'h' || lead == u'a';
    if (trimmed.contains(u"ish") || trimmed.contains(u" to ") || (spokenStart && spoken.match(trimmed).hasMatch())) {
        spokenAmount = trimmed.toString();
        spokenAmount.replace(ish, QStringLiteral("\\1"));
        spokenAmount.replace(toRange, QStringLiteral("\\1-\\2"));
        if (const QRegularExpressionMatch m = spoken.match(spokenAmount); m.hasMatch()) {
            QString value;
            for (const NumberWord& n : numberWords())
                if (m.captured(1).compare(QLatin1StringView(n.word), Qt::CaseInsensitive) == 0) value = QString::number(n.value);
            if (m.hasCaptured(2)) value = QStringLiteral("0.5");
            // "a pinch", "an ounce": one, where a unit word follows.
            if (m.hasCaptured(3) && unitWordAt(lowerKeepingPlaces(QStringView(spokenAmount).sliced(m.capturedEnd()))))
                value = QStringLiteral("1");
            if (!value.isEmpty()) spokenAmount = value + QLatin1Char(' ') + spokenAmount.mid(m.capturedEnd());
        }
        trimmed = spokenAmount;
    }
    // A count in words after a mark, before its unit ("London Ale III, one smack pack").
    static const QRegularExpression spokenAfter(QStringLiteral("([,;(]\\s*)(%1|an?)\\s+(?=\\S)").arg(counts),
                                                QRegularExpression::CaseInsensitiveOption);
    QString spokenLater;
    if (trimmed.contains(u',') || trimmed.contains(u';') || trimmed.contains(u'(')) {
        spokenLater = trimmed.toString();
        for (qsizetype from = 0;;) {
            const QRegularExpressionMatch m = spokenAfter.match(spokenLater, from);
            if (!m.hasMatch()) break;
            from = m.capturedEnd();
            if (!unitWordAt(lowerKeepingPlaces(QStringView(spokenLater).sliced(m.capturedEnd())))) continue;
            QString value = QStringLiteral("1");
            for (const NumberWord& n : numberWords())
                if (m.captured(2).compare(QLatin1StringView(n.word), Qt::CaseInsensitive) == 0) value = QString::number(n.value);
            spokenLater.replace(m.capturedStart(2), m.capturedLength(2), value);
            from = m.capturedStart(2) + value.size();
        }
        trimmed = spokenLater;
    }
    // A count of containers of a weight each ("2 cans (29 oz each) pumpkin")
    // is their sum.
    static const QRegularExpression each(
        QStringLiteral("^([0-9]+)\\s*%1?\\s*\\(\\s*([0-9]+(?:\\.[0-9]+)?)\\s*"
                       "(oz|g|gr|grams?|lbs?|kg|ml)\\.?\\s+each\\s*\\)").arg(alternatives(containerWords())),
        QRegularExpression::CaseInsensitiveOption);
    QString eachSum;
    if (const QRegularExpressionMatch m = trimmed.contains(u"each") ? each.match(trimmed) : QRegularExpressionMatch();
        m.hasMatch()) {
        eachSum = storedNumber(valueFrom(m.captured(1), 1) * valueFrom(m.captured(2), 1)) + QLatin1Char(' ') +
                  m.captured(3) + trimmed.sliced(m.capturedEnd()).toString();
        trimmed = eachSum;
    }
    // A count of amounts ("2 x 1.5 oz Citra") is their sum.
    static const QRegularExpression times(
        QStringLiteral("^([0-9]+)\\s*[x\u00D7]\\s*([0-9]+(?:\\.[0-9]+)?)(?=\\s*[^\\W\\d])"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QString counted;
    if (const QRegularExpressionMatch m =
            trimmed.contains(u'x') || trimmed.contains(u'X') || trimmed.contains(u'\u00D7') ? times.match(trimmed)
                                                                                            : QRegularExpressionMatch();
        m.hasMatch()) {
        const double total = valueFrom(m.captured(1), 1) * valueFrom(m.captured(2), 1);
        counted = storedNumber(total) + trimmed.sliced(m.capturedEnd()).toString();
        trimmed = counted;
    }
    // A yeast's starter is taken out of its line: a line that is nothing but
    // a starter adds nothing.
    QString edited;
    const bool starter = trimmed.contains(u"tarter") && trimmed.contains(u"starter", Qt::CaseInsensitive);
    if (starter) {
        edited = withoutStarter(trimmed);
        trimmed = edited;
        decided = "starter";
        if (!hasLetter(trimmed)) return LineResult::Done;
    }
    // "1 pack US-05 or Nottingham": the first is read, the alternative named.
    std::optional<Alternative> alternative;
    if ((trimmed.contains(u" or ") || trimmed.contains(u" oder ")) && !isProse(trimmed)) {
        if ((alternative = alternativeIn(trimmed))) {
            edited = alternative->line;
            trimmed = edited;
        }
    }
    // The use is read before a time after "@" is taken out ("@ whirlpool 20 min").
    const QString lowerLine = lowerKeepingPlaces(trimmed);
    const HopUse use = useIn(lowerLine);
    // Most lines name no use at all: the end of the boil is looked for only where one is named.
    const bool anyUse = use != HopUse::None;
    const bool whirlpoolNamed = anyUse && namesBoilEnd(lowerLine, true);
    const bool boilEndNamed = anyUse && namesBoilEnd(lowerLine, false);
    std::optional<double> atTime;
    if (trimmed.contains(u'@')) {
        edited = withoutAtMarks(trimmed, atTime);
        trimmed = edited;
    }
    Line l(trimmed);
    l.atTime = atTime;
    l.inText = notes != nullptr;
    l.extractText = notes && notes->extractText;
    const Section section = notes ? notes->section : Section{};
    l.use = use != HopUse::None ? use : section.use;
    if (!l.atTime && section.minutes) l.atTime = section.minutes;
    l.whirlpoolNamed = whirlpoolNamed;
    l.boilEndNamed = boilEndNamed;
    l.sectionStage = section.stage;

    LineContext context;
    context.section = section;
    context.billHasShares = notes && notes->billHasShares;
    context.starter = starter;
    context.listNumbered = !unnumbered.isEmpty();
    const LineOutcome outcome = decideLine(l, context);
    decided = l.rule;
    // An amount that could not be read whole is told; the line is read with none.
    if (l.problem && outcome != LineOutcome::Refused) sink.showMessage(problemText(notes), QStringLiteral("Error"));
    switch (outcome) {
    case LineOutcome::Heading:
    case LineOutcome::Target:
    case LineOutcome::BrewingStep:
        break;
    case LineOutcome::Note:
        // Nothing is added, and the recipe's figures are worked out as after any line of it.
        sink.recompute();
        break;
    case LineOutcome::Refused:
        sink.showMessage(problemText(notes), QStringLiteral("Error"));
        break;
    case LineOutcome::Batch:
        batchLine(*context.said, sink, notes);
        break;
    case LineOutcome::BoilLength:
        // "Boil: 0 min" is a recipe without a boil, as "No boil" is.
        if (const std::optional<double> minutes = boilLength(l.wholeLower.text); *minutes >= 0 && holdsInRecipe(*minutes))
            sink.setBoilTime(*minutes);
        break;
    case LineOutcome::NoBoil:
        sink.setBoilTime(0);
        if (notes) notes->noBoil = true;
        break;
    case LineOutcome::SentenceAmount:
        sink.showMessage(toldLine(notes, sentenceAmountMessage()), QStringLiteral("Recipe Reader"));
        break;
    case LineOutcome::Stage:
        stageLine(l.wholeLower.text, sink);
        break;
    case LineOutcome::UnknownAmount:
        sink.showMessage(toldLine(notes, unknownIngredientMessage()), QStringLiteral("Recipe Reader"));
        break;
    case LineOutcome::MissingAmount:
        sink.showMessage(toldLine(notes, noAmountMessage()), QStringLiteral("Recipe Reader"));
        break;
    case LineOutcome::PerVolume:
        sink.showMessage(toldLine(notes, perVolumeMessage()), QStringLiteral("Recipe Reader"));
        break;
    case LineOutcome::Ingredient:
        if (alternative)
            sink.showMessage(toldLine(notes, alternativeMessage(alternative->alternative)), QStringLiteral("Recipe Reader"));
        return ingredientLine(l, sink, notes, section);
    }
    return LineResult::Done;
}

} // namespace

LineResult parseRecipeLine(const QString& text, RecipeLineSink& sink, const char** rule)
{
    if (hasOneBlankEach(text)) return parseLine(text, sink, nullptr, rule);
    const QString line = oneBlankEach(text);
    return parseLine(line, sink, nullptr, rule);
}

QString recipeFullMessage()
{
    return QStringLiteral("A recipe holds at most %1 ingredients. The lines from here on were not read:\n\n")
        .arg(kReaderMaxIngredients);
}

QString textCutMessage(int firstLineNotRead)
{
    return QStringLiteral("The Recipe Reader reads at most %1 characters of text: the text from line %2 on was not read.")
        .arg(kReaderMaxText)
        .arg(firstLineNotRead);
}

namespace {

// Where the first CR LF of the text stands; -1 when it holds none.
qsizetype lineEnd(QStringView text)
{
    const char16_t* h = reinterpret_cast<const char16_t*>(text.data());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i + 1 < n; ++i)
        if (h[i] == u'\r' && h[i + 1] == u'\n') return i;
    return -1;
}

// Whether a line names a malt beside a bare percentage in brackets, its
// share of the bill ("4 kg Pilsner Malt (90%)").
bool lineGivesBillShare(QStringView line)
{
    if (!line.contains(u'(') || !line.contains(u'%')) return false;
    const QString lower = line.toString().toLower();
    static const QRegularExpression share(QStringLiteral("\\(\\s*[0-9.]+\\s*%\\s*\\)"));
    return (contains(lower, "malt") || maltFromName(lower, false)) && share.match(lower).hasMatch();
}

// A first line with a number that still names no ingredient amount, target,
// stage or temperature ("Best Bitter 2024", "Pale Ale #3", "Munich Helles
// 2.0", "Honey Wheat v2") is the recipe's title all the same: the words of
// an ingredient in a name do not make it one.
bool namesTheRecipe(QStringView line)
{
    if (line.isEmpty() || isNumberChar(line[0])) return false;
    Line l(line);
    findKind(l);
    if (isTargetLine(l.wholeLower.text) || isMashLine(l.wholeLower.text)) return false;
    // A stage names no recipe; a word that is also a kind of beer ("Vienna Lager 2024") may.
    if (const StageWord* w = stageWordIn(l.wholeLower.text); w && !w->needsNumber) return false;
    const std::vector<NumberToken>& numbers = l.tokens.numbers;
    // A degree of no scale names a beer ("Tmavý Ležák 12°"); one in C or F is a temperature.
    for (std::size_t i = std::max(l.tokens.amount, 0); l.tokens.amount >= 0 && i < numbers.size(); ++i)
        if (numbers[i].role == NumberToken::Role::Amount &&
            ((numbers[i].temperature && numbers[i].scale != Scale::Degrees) || numbers[i].unit))
            return false;
    l.productCode = l.tokens.productCodeFirst;
    // A product code names the yeast of a line that names one ("Safale
    // US-05"); in a name ("Hazy IPA v3") it is part of the name.
    return !(l.productCode && l.wordKind == kYeast);
}

// A first line that names the recipe and ends with its batch size, in
// brackets ("Summer Wheat (23 L)", "Dry Stout (all grain, 5 gallons)") or
// behind the name ("Hazy IPA - 6 gal", "Tripel 23L"): the name, and the
// batch size, which reads as a batch volume and as nothing else.
struct TitleAndSize {
    QString title;
    QString size;
};

std::optional<TitleAndSize> titleWithBatchSize(QStringView line)
{
    auto take = [](QStringView title, QStringView size) -> std::optional<TitleAndSize> {
        TitleAndSize out{trimBlanks(title), trimBlanks(size)};
        // The mark between the name and its size.
        while (!out.title.isEmpty() && (oneOf(out.title.back(), "-,:;|/") || out.title.back() == u'\u2013' ||
                                        out.title.back() == u'\u2014'))
            out.title = trimBlanks(out.title.chopped(1));
        if (out.title.isEmpty() || out.size.isEmpty()) return std::nullopt;
        if (findNumber(1, out.title, 1) > 0 && !namesTheRecipe(out.title)) return std::nullopt;
        // "For 23 litres", "Batch size 5 gal": a batch line, not a name.
        const QString titleLower = lowerKeepingPlaces(out.title);
        if (std::any_of(batchLabelWords().begin(), batchLabelWords().end(),
                        [&](const char* w) { return titleLower == QLatin1StringView(w); }))
            return std::nullopt;
        Line l(out.size);
        findKind(l);
        if (l.wordKind != kNone || !findQuantity(l) || !(l.quantity > 0)) return std::nullopt;
        findUnit(l);
        if (l.flag != UnitFlag::Volume) return std::nullopt;
        return out;
    };
    if (line.size() < 3) return std::nullopt;
    const QChar close = line.back();
    const QChar open = close == u')' ? u'(' : close == u']' ? u'[' : QChar();
    if (!open.isNull()) {
        const qsizetype o = line.lastIndexOf(open);
        if (o > 0) return take(line.first(o), line.sliced(o + 1, line.size() - o - 2));
        return std::nullopt;
    }
    // A size behind the name: an amount and a volume unit that end the line.
    static const QRegularExpression size(QStringLiteral(
        "(?:^|[\\s\\-\u2013\u2014,:;|/])([0-9][0-9./-]*\\s*(?:us |imperial |imp )?(?:gal|gals|gallons?|l|ltrs?|"
        "liters?|litres?)\\.?(?:\\s+batch(?:es)?)?)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString text = line.toString();
    const QRegularExpressionMatch m = size.match(text);
    if (m.hasMatch() && m.capturedStart(1) > 0)
        return take(QStringView(text).first(m.capturedStart(1)), m.captured(1));
    // A name, a mark, and a batch line after it ("Munich Helles - 23 litres
    // into the fermenter, 72% BHE"): the batch line is read whole.
    static const QRegularExpression nameThenBatch(QStringLiteral(
        "^(.*?\\S)\\s*(?:\\s[-\u2013\u2014|]|[:|])\\s+([0-9][0-9.,/]*\\s*(?:us |imperial |imp )?(?:gal|gals|gallons?|l|ltrs?|"
        "liters?|litres?)\\b\\.?.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch b = nameThenBatch.match(text);
    if (!b.hasMatch()) return std::nullopt;
    std::optional<TitleAndSize> out = take(b.captured(1), b.captured(2));
    return out;
}

// The part of a recipe a heading or a label names, from its words
// ("Steeping grains", "Dry hop day 2", "Whirlpool 20 min", "Yeast",
// "Water additions"); a heading of no kind ("Mash schedule") ends the part
// before it.
Section sectionOf(QStringView lower)
{
    Section s;
    s.stage = namedStage(lower);
    static const QRegularExpression minutes(
        QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)\\s*%1\\.?\\s*:?$").arg(alternatives(minuteWords())));
    if (const QRegularExpressionMatch m = minutes.match(trimBlanks(lower)); m.hasMatch()) {
        s.minutes = valueFrom(m.captured(1), 1);
        s.kind = kHops;
        return s;
    }
    s.water = isMashLine(lower);
    s.use = useIn(lower);
    s.priming = std::any_of(primingWords().begin(), primingWords().end(),
                            [&](std::u16string_view w) { return lower.contains(QStringView(w).trimmed()); });
    if (s.use == HopUse::Steep)
        s.kind = kMalt;
    else if (s.use != HopUse::None || lower.contains(u"hop"))
        s.kind = kHops;
    else if (lower.contains(u"yeast"))
        s.kind = kYeast;
    else
        for (const SectionWord& w : sectionWords())
            if (lower.contains(QStringView(w.word))) {
                s.kind = w.kind;
                s.grain = w.grain;
                break;
            }
    return s;
}

// Whether the text before a colon is a label of a part of the recipe ("Dry
// hop day 2", "Whirlpool 20 min @ 170F", "Yeast", "Water"): every word of it
// is a word of such labels, and it names a part. "Citra" or "Cascade hops"
// name an ingredient instead.
bool isSectionLabel(QStringView lower)
{
    bool any = false;
    for (qsizetype i = 0; i < lower.size();) {
        if (!lower[i].isLetter()) {
            ++i;
            continue;
        }
        qsizetype e = i;
        while (e < lower.size() && lower[e].isLetter()) ++e;
        const QStringView word = lower.sliced(i, e - i);
        if (std::none_of(sectionLabelWords().begin(), sectionLabelWords().end(),
                         [&](const std::u16string_view w) { return word == QStringView(w); }))
            return false;
        any = true;
        i = e;
    }
    if (!any) return false;
    const Section section = sectionOf(lower);
    return section.kind != kNone || section.priming;
}

// The items of a list of amounts on one line ("3 oz Citra, 2 oz Mosaic",
// "5 g CaCl2 and 2 g gypsum"): each begins with an amount and a unit of
// weight or measure. None when the line is no such list of two or more.
QStringList listItems(QStringView line)
{
    if (!line.contains(u',') && !line.contains(u';') && !line.contains(u'+') && !line.contains(u" and ") &&
        !line.contains(u" / ") && !line.contains(u'&'))
        return {};
    // A list gives two amounts or more.
    int runs = 0;
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i].isDigit() && (i == 0 || !line[i - 1].isDigit())) ++runs;
    if (runs < 2) return {};
    static const QRegularExpression separator(QStringLiteral("\\s*(?:[,;+&]|\\band\\b|\\s/\\s)\\s*"));
    QStringList items;
    // A piece without an amount is a note on the item before it ("14 g
    // coriander seed, fresh cracked @ 5 min").
    for (const QString& piece : line.toString().split(separator, Qt::SkipEmptyParts)) {
        const LineTokens tokens = tokenize(lowerKeepingPlaces(piece));
        if (!items.isEmpty() && !tokens.amountToken() && hasLetter(piece))
            items.back() += QStringLiteral(", ") + piece;
        else
            items << piece;
    }
    if (items.size() < 2) return {};
    // Each item gives one amount with a weight or measure ("3 oz Citra",
    // "Gypsum 3g"), and a name.
    for (const QString& item : items) {
        if (holdsSentenceWord(item)) return {};
        const QString lower = lowerKeepingPlaces(item);
        const LineTokens tokens = tokenize(lower);
        const NumberToken* t = tokens.amountToken();
        if (!t || !t->unit || t->unit->flag == UnitFlag::Volume) return {};
        if (std::count_if(tokens.numbers.begin(), tokens.numbers.end(),
                          [](const NumberToken& n) {
                              // "Crystal 60L": a colour, not a second amount.
                              return n.role == NumberToken::Role::Amount && n.unit && n.unit->flag != UnitFlag::Volume;
                          }) != 1)
            return {};
        QString rest = lower;
        rest.remove(t->begin, t->end - t->begin);
        if (!hasLetter(rest.remove(QLatin1StringView(t->unit->word)))) return {};
    }
    return items;
}

// Whether a lower-cased line names malt extract: the specialty grains of a
// text that does are steeped, not mashed.
bool namesExtractIn(QStringView lower)
{
    for (const std::u16string_view w : lauterAids())
        if (lower.contains(QStringView(w))) return false;
    for (const Fermentable& f : fermentables()) {
        if (f.kindRow != 1 && qstrcmp(f.word, "malt syrup") != 0 && qstrcmp(f.word, "extract syrup") != 0) continue;
        if (f.wholeWord ? hasWord(lower, f.word) : lower.contains(QLatin1StringView(f.word))) return true;
    }
    return false;
}

// What the whole text says that each of its lines is read by, found in one
// pass over its lines before they are read: the decimal sign its numbers
// show, whether it gives its malts' shares of the bill in brackets, and
// whether it holds malt extract.
void surveyText(QStringView all, TextNotes& notes)
{
    // Every word of malt extract holds one of these.
    const auto extractMarks = extractWords();
    for (qsizetype start = 0; start < all.size();) {
        const QStringView rest = all.sliced(start);
        const qsizetype found = lineEnd(rest);
        const QStringView line = rest.first(found >= 0 ? found : rest.size());
        notes.numbers.survey(line);
        notes.billHasShares = notes.billHasShares || lineGivesBillShare(line);
        if (!notes.decoction && (line.contains(u"ecoction", Qt::CaseInsensitive) || line.contains(u"ekoktion", Qt::CaseInsensitive)))
            notes.decoction = true;
        if (!notes.extractText) {
            const Letters held(line, true);
            if (std::any_of(extractMarks.begin(), extractMarks.end(), [&](const char* w) { return held.mayHold(w); })) {
                const QString lower = lowerKeepingPlaces(line);
                if (std::any_of(extractMarks.begin(), extractMarks.end(),
                                [&](const char* w) { return lower.contains(QLatin1StringView(w)); }))
                    notes.extractText = namesExtractIn(lower);
            }
        }
        if (found < 0) break;
        start += found + 2;
    }
}

// A table pasted from a page or a sheet: a header row of column names
// ("Hop<TAB>Amount<TAB>Time<TAB>Alpha", "| Malt | Amount | Color |") and rows
// of cells, which are read by their columns, never by where a number stands.
struct Table {
    enum Role { Unused, Name, Amount, Time, Alpha, Use, Colour, Unit };
    // The scale of a colour column: degrees Lovibond, as the recipe keeps
    // them, or EBC or SRM, which are turned into them.
    enum class Scale { Lovibond, Ebc, Srm };
    QChar separator;
    QList<Role> roles;
    QString amountUnit; // a unit the header gives its amounts ("Amount (g)")
    Scale colourScale = Scale::Lovibond;
    int16_t kind = kNone;
    bool blankColumns = false; // its columns are parted by runs of blanks
};

// A line of a printout whose columns runs of two blanks or more part, with a
// tab between its cells.
QString columnsOfBlanks(QStringView line)
{
    static const QRegularExpression runs(QStringLiteral(" {2,}"));
    return line.toString().trimmed().replace(runs, QStringLiteral("\t"));
}

// The cells of a line parted by the separator; the marks at the ends of a
// row of "|" are no cells.
QStringList cellsOf(QStringView line, QChar separator)
{
    QString t = trimBlanks(line);
    if (separator == u'|') {
        if (t.startsWith(u'|')) t.remove(0, 1);
        if (t.endsWith(u'|')) t.chop(1);
    }
    QStringList cells = t.split(separator);
    for (QString& c : cells) c = oneBlankEach(c.replace(u'\t', u' '));
    return cells;
}

// The header of a table: every cell a column name, a name and an amount among them.
std::optional<Table> tableHeader(QStringView line)
{
    const QChar separator = line.contains(u'\t') ? QChar(u'\t') : line.contains(u'|') ? QChar(u'|') : QChar();
    if (separator.isNull()) return std::nullopt;
    const QStringList cells = cellsOf(line, separator);
    if (cells.size() < 2) return std::nullopt;
    Table t;
    t.separator = separator;
    static const QRegularExpression unitInBrackets(QStringLiteral("\\(([^)]*)\\)"));
    bool name = false, amount = false;
    QList<qsizetype> typeColumns; // "Type" says the use of a hop, or the kind of a malt
    qsizetype unknown = 0;
    for (const QString& cell : cells) {
        QString lower = lowerKeepingPlaces(cell);
        QString unit;
        if (const QRegularExpressionMatch m = unitInBrackets.match(lower); m.hasMatch()) {
            unit = trimBlanks(m.captured(1));
            lower = trimBlanks(lower.remove(unitInBrackets));
        }
        const TableColumn* column = nullptr;
        for (const TableColumn& c : tableColumns())
            if (lower == QStringView(c.word)) column = &c;
        // A column headed by a unit of weight ("kg", "g") holds amounts in it.
        if (!column && unit.isEmpty()) {
            static const TableColumn amountIn{u"", 2};
            if (const UnitWord* u = unitWordAt(lower); u && u->flag == UnitFlag::Weight && !hasLetter(QStringView(lower).sliced(qstrlen(u->word)))) {
                column = &amountIn;
                unit = lower;
            }
        }
        // An empty cell heads a column of nothing the reader reads.
        static const TableColumn empty{u"", 0};
        if (!column && lower.isEmpty()) column = &empty;
        // A column the reader does not know ("g/L", "Rate") is read as none,
        // as long as the columns it knows are the most.
        if (!column) {
            ++unknown;
            column = &empty;
        }
        Table::Role role = static_cast<Table::Role>(column->role);
        if (role == Table::Colour) {
            const QString scale = !column->scale.empty() ? QStringView(column->scale).toString() : unit;
            if (scale == u"ebc")
                t.colourScale = Table::Scale::Ebc;
            else if (scale == u"srm")
                t.colourScale = Table::Scale::Srm;
            else if (!(scale.isEmpty() || scale == u"l" || scale == u"\u00B0l" || scale == u"lovibond"))
                role = Table::Unused; // a scale the reader does not know is not turned into one
        }
        if (role == Table::Amount) t.amountUnit = unit;
        if (role == Table::Name && column->kind != kNone) t.kind = column->kind;
        if (lower == u"type") typeColumns << t.roles.size();
        name = name || role == Table::Name;
        amount = amount || role == Table::Amount;
        t.roles << role;
    }
    if (!name || !amount || unknown * 2 >= cells.size()) return std::nullopt;
    // A malt's type ("Grain", "Adjunct") is no use of it.
    if (t.kind != kHops)
        for (const qsizetype i : typeColumns) t.roles[i] = Table::Unused;
    return t;
}

// A row of the table as the line it stands for ("1 oz Columbus (15% AA) -
// 60 min"); none when the line has not the table's columns.
std::optional<QString> tableRow(const Table& t, QStringView line, const TextNumbers& numbers)
{
    const QStringList cells = cellsOf(line, t.separator);
    if (cells.size() != t.roles.size()) return std::nullopt;
    // The rule under a header of "|" ("|---|:--:|").
    if (std::all_of(cells.begin(), cells.end(), [](const QString& c) {
            return std::all_of(c.begin(), c.end(), [](QChar ch) { return ch == u'-' || ch == u':' || ch == u' '; });
        }))
        return QString();
    QString name, amount, time, alpha, use, colour, unit;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QString& c = cells[i];
        switch (t.roles[i]) {
        case Table::Name: name = c; break;
        case Table::Amount: amount = c; break;
        case Table::Time: time = c; break;
        case Table::Alpha: alpha = c; break;
        case Table::Use: use = c; break;
        case Table::Colour: colour = c; break;
        case Table::Unit: unit = c; break;
        case Table::Unused: break;
        }
    }
    if (name.isEmpty() && amount.isEmpty()) return QString();
    // A unit in a column of its own follows the amount.
    if (!unit.isEmpty() && !amount.isEmpty() && !hasLetter(amount)) amount += QLatin1Char(' ') + unit;
    // A bare amount takes the header's unit.
    if (!t.amountUnit.isEmpty() && !amount.isEmpty() && !hasLetter(amount)) amount += QLatin1Char(' ') + t.amountUnit;
    QString out = amount + QLatin1Char(' ') + name;
    auto bare = [](QString v, QStringView mark) {
        v = trimBlanks(v);
        if (v.endsWith(mark, Qt::CaseInsensitive)) v = trimBlanks(v.chopped(mark.size()));
        return v;
    };
    if (!colour.isEmpty()) {
        QString value = bare(colour, u"L");
        if (t.colourScale != Table::Scale::Lovibond) {
            // EBC and SRM into degrees Lovibond; a number read two ways gives none.
            QString read;
            if (numbers.read(value, read) && !hasLetter(value)) {
                const double v = valueFrom(read.isEmpty() ? value : read, 1);
                value = plainNumber(lovibondOf(v, t.colourScale == Table::Scale::Ebc));
            } else {
                value.clear();
            }
        }
        if (!value.isEmpty()) out += QStringLiteral(" (%1L)").arg(value);
    }
    if (!alpha.isEmpty()) out += QStringLiteral(" (%1% AA)").arg(bare(alpha, u"%"));
    if (!time.isEmpty()) {
        const QString minutes = bare(bare(time, u"minutes"), u"min");
        if (!minutes.isEmpty() && !hasLetter(minutes)) out += QStringLiteral(" - %1 min").arg(minutes);
        else use = trimBlanks(use + QLatin1Char(' ') + time);
    }
    // A hop's use ("Dry Hop", "Aroma") is read with its line; a malt's or a
    // yeast's ("Mash", "Primary") says nothing the row keeps.
    const QString useLower = lowerKeepingPlaces(use);
    const bool hopUse = useIn(useLower) != HopUse::None || startsWithUseWord(useLower);
    if (!use.isEmpty() && useLower != u"boil" && hopUse) out += QStringLiteral(" ") + use;
    return oneBlankEach(out);
}

// A line before a recipe that is no title: a greeting ("Hallo zusammen,",
// "Salut à tous,") or a sentence that gives no amount with its unit ("Cream
// ale for the 4th of July cookout. Simple and crushable.").
bool isChatter(QStringView line)
{
    if (line.endsWith(u',')) return true;
    // The subject of a forwarded or answered mail ("Re: …", "Fwd: …", "AW: …").
    static const QRegularExpression subject(QStringLiteral("^%1\\s*:").arg(alternatives(mailHeadWords())),
                                            QRegularExpression::CaseInsensitiveOption);
    if (subject.match(line).hasMatch()) return true;
    if (!isProse(line)) return false;
    if (holdsSentenceWord(line)) return true;
    // A long name is a title ("Amber Ale #2 (extract with steeping grains)",
    // "Gluten-Free Pale Ale (extract + mini-mash)"); a sentence ends as one.
    const bool sentence = line.endsWith(u'.') || line.endsWith(u'!') || line.endsWith(u'?') || line.endsWith(u'\u2026');
    if (!sentence) return false;
    const LineTokens tokens = tokenize(lowerKeepingPlaces(line));
    return std::none_of(tokens.numbers.begin(), tokens.numbers.end(),
                        [](const NumberToken& t) { return t.role == NumberToken::Role::Amount && t.unit; });
}

// The title a label gives ("Recipe: Harvest Moon Amber", "Rezept: Altbier").
std::optional<QString> labelledTitle(const QString& line)
{
    static const QRegularExpression label(QStringLiteral("^%1\\s*:\\s*(\\S.*)$").arg(alternatives(titleLabelWords())),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = label.match(line);
    if (!m.hasMatch()) return std::nullopt;
    return trimBlanks(m.captured(1));
}

} // namespace

bool readRecipeText(const QString& text, RecipeLineSink& sink)
{
    sink.takeDefaultMashTemps();
    TextNotes notes;
    surveyText(QStringView(text).first(std::min<qsizetype>(text.size(), kReaderMaxText)), notes);
    // The gravity counts mashed grain at the recipe's mash efficiency: a
    // recipe without a mash that got such grain gets one, so that the mash
    // type and efficiency it shows are what its figures use.
    const auto done = [&](bool whole) {
        if (notes.mashed && sink.mashType() == 0) {
            // A text that names a decoction ("single decoction", "Dekoktion") is mashed so.
            const int16_t decoction = static_cast<int16_t>(mashTypes.indexOf(QStringLiteral("Decoction")));
            sink.setMashType(notes.decoction && !notes.extract && decoction >= 0
                                 ? decoction
                                 : mashTypeOfChoice(notes.extract ? newPartialMash : newAllMash));
        }
        return whole;
    };
    const QStringView all(text);
    // A line after a label of a part of the recipe ("Dry hop day 2: 50 g
    // Citra, 50 g Galaxy", "Yeast: Safale US-05") is of that part; a list of
    // amounts gives one row each.
    const auto readLine = [&](QStringView line) {
        ++notes.linesInSection;
        const Section heading = notes.section;
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0 && colon + 1 < line.size()) {
            const QString label = lowerKeepingPlaces(line.first(colon));
            if (isSectionLabel(label)) {
                notes.section = sectionOf(label);
                line = line.sliced(colon + 1).trimmed();
            }
        }
        LineResult r = LineResult::Done;
        QStringList items = listItems(line);
        // A time before the list ("15 min: 1 oz Centennial, 1 oz Simcoe") or
        // after its last item ("1 oz Citra + 1 oz Simcoe @ flameout") is every item's.
        if (!items.isEmpty()) {
            static const QRegularExpression leadTime(
                QStringLiteral("^([0-9]+(?:\\.[0-9]+)?\\s*%1)\\.?\\s*[:\\-\u2013]\\s*").arg(alternatives(minuteWords())),
                QRegularExpression::CaseInsensitiveOption);
            static const QRegularExpression tailAt(
                QStringLiteral("\\s(@\\s*\\S.*|(?:dry[ -]?hop(?:ped)?|whirlpool|hop ?stand|flame ?-?out|knock ?-?out)\\b.*)$"),
                QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch lead = leadTime.match(items.front());
            const QRegularExpressionMatch tail = tailAt.match(items.back());
            for (qsizetype i = 0; i < items.size(); ++i) {
                if (lead.hasMatch() && i > 0) items[i] = lead.captured(1) + QStringLiteral(" - ") + items[i];
                if (tail.hasMatch() && i + 1 < items.size() && !items[i].contains(u'@'))
                    items[i] += QLatin1Char(' ') + tail.captured(1);
            }
        }
        if (items.isEmpty()) r = parseLine(line, sink, &notes);
        for (const QString& item : items)
            if ((r = parseLine(item, sink, &notes)) == LineResult::RecipeFull) break;
        notes.section = heading;
        return r;
    };
    bool first = true;
    std::optional<Table> table;
    qsizetype taken = 0; // characters of the lines read, line ends not counted
    int lineNumber = 0;
    // Lines end at CR LF; the text's end ends the last one.
    for (qsizetype start = 0; start <= all.size();) {
        // A line end is looked for only as far as the text may still go.
        const QStringView rest = all.sliced(start);
        const qsizetype budget = kReaderMaxText - taken;
        const qsizetype found = lineEnd(rest.first(std::min(rest.size(), budget + 2)));
        const qsizetype pos = start + (found >= 0 ? found : rest.size());
        ++lineNumber;
        if (pos - start > budget) {
            sink.showMessage(textCutMessage(lineNumber), QStringLiteral("Recipe Reader"));
            return done(true);
        }
        taken += pos - start;
        // A blank line ends a table, and the part of a heading that lines were read under.
        if (std::all_of(all.begin() + start, all.begin() + pos, [](QChar c) { return c == u' ' || c == u'\t'; })) {
            table.reset();
            if (notes.linesInSection > 0) notes.section = Section{};
            start = pos + 2;
            continue;
        }
        {
            // The line is read where it stands in the text unless its blanks
            // must be made one each.
            const QStringView piece = all.sliced(start, pos - start);
            QString made;
            QStringView line = piece;
            if (!hasOneBlankEach(piece)) {
                made = oneBlankEach(piece);
                line = made;
            }
            // The marks of a quoted mail ("> ") and of a list ("* ", "- ", "• ").
            line = withoutListMark(line);
            notes.lineNumber = lineNumber;
            notes.lineText = line.toString();
            // A table's rows are read by its header's columns; a line without
            // its columns ends it.
            QString row;
            // A rule under a header ("------", "=== ==="), of a table or not, adds nothing.
            if (std::all_of(piece.begin(), piece.end(), [](QChar c) {
                    return c == u'-' || c == u'=' || c == u'_' || c == u' ' || c == u'\t' || c == u'|' || c == u'+';
                })) {
                start = pos + 2;
                continue;
            }
            // A table quoted in a mail ("> 8.00 lbs  Maris Otter  Grain  1").
            const QStringView tablePiece = withoutListMark(piece);
            // Columns a printout aligns with runs of blanks are read as cells.
            const QString blankCells = tablePiece.contains(u"  ") ? columnsOfBlanks(tablePiece) : QString();
            // The tail of a table's row a mail wrapped onto a line of its own ("82.1 %", "18.9 IBUs", "-").
            static const QRegularExpression wrappedTail(QStringLiteral("^(?:[0-9.]+\\s*%|[0-9.]+\\s*ibus?|%/ibu|-)$"),
                                                        QRegularExpression::CaseInsensitiveOption);
            if (table && wrappedTail.match(trimBlanks(tablePiece)).hasMatch()) {
                start = pos + 2;
                continue;
            }
            if (table) {
                if (const std::optional<QString> r =
                        tableRow(*table, table->blankColumns ? QStringView(blankCells) : tablePiece, notes.numbers)) {
                    row = *r;
                    line = row;
                    if (row.isEmpty()) {
                        start = pos + 2;
                        continue;
                    }
                } else {
                    table.reset();
                }
            }
            if (!table && (tablePiece.contains(u'\t') || tablePiece.contains(u'|'))) {
                if ((table = tableHeader(tablePiece))) {
                    first = false;
                    start = pos + 2;
                    continue;
                }
            }
            if (!table && !blankCells.isEmpty()) {
                if ((table = tableHeader(blankCells))) {
                    table->blankColumns = true;
                    first = false;
                    start = pos + 2;
                    continue;
                }
            }
            // A label with its unit and a number in cells of their own
            // ("Batch (L)<TAB>23"): the label, the number and the unit.
            QString labelled;
            if (!table && tablePiece.contains(u'\t')) {
                QStringList cells = tablePiece.toString().split(u'\t');
                cells.removeAll(QString());
                static const QRegularExpression labelUnit(QStringLiteral("^(.*\\S)\\s*\\(([^()]+)\\)$"));
                const QRegularExpressionMatch m = cells.size() == 2 ? labelUnit.match(trimBlanks(cells[0])) : QRegularExpressionMatch();
                if (m.hasMatch() && !hasLetter(cells[1])) {
                    labelled = m.captured(1) + QStringLiteral(": ") + trimBlanks(cells[1]) + QLatin1Char(' ') + m.captured(2);
                    line = labelled;
                }
            }
            // A card of two columns of labels ("Batch Size: 5.00 gal      Boil Size: 6.50 gal"): each label a line.
            if (!table && labelled.isEmpty() && !blankCells.isEmpty()) {
                const QStringList cells = blankCells.split(u'\t', Qt::SkipEmptyParts);
                if (cells.size() >= 2 && std::count_if(cells.begin(), cells.end(), [](const QString& c) { return c.contains(u':'); }) >= 2) {
                    for (const QString& cell : cells) {
                        if (const std::optional<QString> title = labelledTitle(cell); first && title) {
                            sink.setTitle(*title);
                        } else if (!cell.contains(u':') || !isChatter(cell)) {
                            if (readLine(cell) == LineResult::RecipeFull) {
                                sink.showMessage(recipeFullMessage() + shownValue(cell), QStringLiteral("Recipe Reader"));
                                return done(false);
                            }
                        }
                        first = false;
                    }
                    start = pos + 2;
                    continue;
                }
            }
            const Section outside = notes.section;
            if (table && table->kind != kNone) notes.section.kind = table->kind;
            // A heading adds nothing and names no recipe; the lines below it
            // are of its part.
            const bool heading = !line.isEmpty() && isHeadingLine(line);
            if (heading) {
                const QString lower = lowerKeepingPlaces(line);
                notes.section = sectionOf(lower);
                notes.linesInSection = 0;
                // A second version of the recipe ("Metric version (20 L):") is not
                // read into the first: the text is told and read no further.
                if (hasWord(lower, "version") || hasWord(lower, u"variante")) {
                    if (notes.versionSeen) {
                        sink.showMessage(toldLine(&notes, twoVersionsMessage()), QStringLiteral("Recipe Reader"));
                        return done(true);
                    }
                    notes.versionSeen = true;
                }
                // A heading that gives the batch ("Schüttung für 20 Liter:") sets it as well.
                QString bare = line.toString();
                while (bare.endsWith(u':')) bare.chop(1);
                const LineTokens headingTokens = tokenize(lower);
                if (std::any_of(headingTokens.numbers.begin(), headingTokens.numbers.end(), [](const NumberToken& t) {
                        return t.role == NumberToken::Role::Amount && t.unit && t.unit->flag == UnitFlag::Volume;
                    }))
                    parseLine(bare, sink, &notes);
                // A heading of a stage with its length ("Secondary, 10 days:") sets the stage as well.
                if (stageWordIn(lower) && std::any_of(lower.begin(), lower.end(), [](QChar c) { return c.isDigit(); }))
                    stageLine(lower, sink);
            }
            notes.noHeading = true; // the line was just found no heading
            if (!line.isEmpty() && !heading) {
                LineResult r = LineResult::Done;
                if (first && isChatter(line)) {
                    // A sentence or a greeting before the recipe names nothing.
                } else if (first) {
                    first = false;
                    const QString firstLine = line.toString();
                    if (const std::optional<QString> title = labelledTitle(firstLine)) {
                        sink.setTitle(*title);
                    } else if (line.startsWith(QLatin1Char('"')) && line.endsWith(QLatin1Char('"'))) {
                        // A lone quote mark has no text between its quotes.
                        if (line.size() >= 2) sink.setTitle(firstLine.mid(1, line.size() - 2));
                    } else if (const std::optional<TitleAndSize> t = titleWithBatchSize(line)) {
                        sink.setTitle(t->title);
                        parseLine(t->size, sink, &notes);
                    } else if (findNumber(1, firstLine, 1) > 0 && !namesTheRecipe(line)) {
                        r = readLine(line);
                    } else {
                        sink.setTitle(firstLine);
                    }
                } else {
                    r = readLine(line);
                }
                if (r == LineResult::RecipeFull) {
                    sink.showMessage(recipeFullMessage() + shownValue(line.toString()), QStringLiteral("Recipe Reader"));
                    return done(false);
                }
            }
            if (table) notes.section = outside;
        }
        start = pos + 2;
    }
    return done(true);
}

namespace {

// Reads a text without changing anything: counts the rows it would add, and
// keeps what the reading would tell (a value refused, a recipe full).
class ProbeSink : public RecipeLineSink {
public:
    explicit ProbeSink(QList<std::pair<QString, QString>>* told) : told_(told) {}
    int rows = 0;

    double fermentVolume() const override { return volume_; }
    double initialBoilVolume() const override { return boil_; }
    double boilTimeShown() const override { return boilTime_; }
    int ingredientCount() const override { return rows; }
    void setFermentVolume(const QString& t) override { volume_ = val(t); }
    void setInitialBoilVolume(const QString& t) override { boil_ = val(t); }
    void setVolumeUnits(int16_t) override {}
    void setBoilTime(double minutes) override { boilTime_ = minutes; }
    int16_t mashType() const override { return 1; }
    void setMashType(int16_t) override {}
    void setStageDuration(int, const QString&, int) override {}
    void setStageVessel(int, int) override {}
    void setStageTemp(int, const QString&) override {}
    void setConditioning(const QString&) override {}
    void addIngredient(int16_t, const QString&, double, int16_t, double, double, double, int16_t) override { ++rows; }
    void recChanged() override {}
    void recompute() override {}
    void setTitle(const QString&) override {}
    void showMessage(const QString& text, const QString& title) override
    {
        if (told_) told_->append({text, title});
    }

private:
    QList<std::pair<QString, QString>>* told_;
    double volume_ = defaultSettings.InitialFerm;
    double boil_ = defaultSettings.InitialBoil;
    double boilTime_ = 0;
};

} // namespace

RecipeShown shownBy(const RecipeLineSink& sink)
{
    return RecipeShown{sink.fermentVolume(), sink.initialBoilVolume(), sink.boilTimeShown(),
                       sink.volumeUnitsShown(), sink.mashType(), sink.celsius()};
}

// Keeps every change of a reading, and shows what the recipe would show
// after each: what the recipe's own boxes would read back.
class KeptReading : public RecipeLineSink {
public:
    explicit KeptReading(TextReading& out) : out_(out), shown_(out.start_) {}

    double fermentVolume() const override { return shown_.fermentVolume; }
    double initialBoilVolume() const override { return shown_.initialBoilVolume; }
    double boilTimeShown() const override { return shown_.boilTimeShown; }
    int ingredientCount() const override { return out_.rows_; }
    int16_t volumeUnitsShown() const override { return shown_.volumeUnits; }
    int16_t mashType() const override { return shown_.mashType; }
    bool celsius() const override { return shown_.celsius; }

    void setFermentVolume(const QString& t) override
    {
        shown_.fermentVolume = val(t);
        keep([t](RecipeLineSink& s) { s.setFermentVolume(t); });
    }
    void setInitialBoilVolume(const QString& t) override
    {
        shown_.initialBoilVolume = val(t);
        keep([t](RecipeLineSink& s) { s.setInitialBoilVolume(t); });
    }
    void setVolumeUnits(int16_t i) override
    {
        shown_.volumeUnits = i;
        keep([i](RecipeLineSink& s) { s.setVolumeUnits(i); });
    }
    void setMashEfficiency(double p) override { keep([p](RecipeLineSink& s) { s.setMashEfficiency(p); }); }
    void setBoilTime(double m) override
    {
        // The recipe shows its boil time as a whole number.
        shown_.boilTimeShown = val(formatNumber(m, u"0"));
        keep([m](RecipeLineSink& s) { s.setBoilTime(m); });
    }
    void setMashType(int16_t t) override
    {
        shown_.mashType = t;
        keep([t](RecipeLineSink& s) { s.setMashType(t); });
    }
    void setStageDuration(int st, const QString& t, int u) override
    {
        keep([st, t, u](RecipeLineSink& s) { s.setStageDuration(st, t, u); });
    }
    void setStageVessel(int st, int v) override { keep([st, v](RecipeLineSink& s) { s.setStageVessel(st, v); }); }
    void setStageTemp(int st, const QString& t) override { keep([st, t](RecipeLineSink& s) { s.setStageTemp(st, t); }); }
    void setConditioning(const QString& t) override { keep([t](RecipeLineSink& s) { s.setConditioning(t); }); }
    void addIngredient(int16_t kind, const QString& name, double q, int16_t unit, double cost, double ch, double col,
                       int16_t mash) override
    {
        ++out_.rows_;
        keep([=](RecipeLineSink& s) { s.addIngredient(kind, name, q, unit, cost, ch, col, mash); });
    }
    void recChanged() override { keep([](RecipeLineSink& s) { s.recChanged(); }); }
    void recompute() override { keep([](RecipeLineSink& s) { s.recompute(); }); }
    void setTitle(const QString& t) override { keep([t](RecipeLineSink& s) { s.setTitle(t); }); }
    void takeDefaultMashTemps() override { keep([](RecipeLineSink& s) { s.takeDefaultMashTemps(); }); }
    void showMessage(const QString& text, const QString& title) override { out_.told_.append({text, title}); }

private:
    void keep(std::function<void(RecipeLineSink&)> change) { out_.changes_.push_back(std::move(change)); }
    TextReading& out_;
    RecipeShown shown_;
};

TextReading::TextReading(const QString& text, const RecipeShown& start) : start_(start)
{
    KeptReading kept(*this);
    readRecipeText(text, kept);
    // A reading that tells is never written: its changes are not kept.
    if (!told_.isEmpty()) changes_.clear();
}

void TextReading::writeInto(RecipeLineSink& sink) const
{
    for (const auto& change : changes_) change(sink);
}

bool textHasIngredients(const QString& text, QList<std::pair<QString, QString>>* told)
{
    ProbeSink probe(told);
    readRecipeText(text, probe);
    return probe.rows > 0;
}

QString noIngredientsMessage()
{
    return QStringLiteral("The text holds no ingredient, so no recipe was made.\n\n"
                          "Put each ingredient on a line of its own, with its amount: 4 kg Pale Malt, "
                          "1 oz Cascade Hops (5.5% AA) - 60 min, 1 pack Ale Yeast.");
}

QString noRecipeMadeMessage()
{
    return QStringLiteral("No recipe was made: correct the text and extract it again.");
}

} // namespace qv::reader
