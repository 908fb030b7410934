#include "library/ReaderWords.h"
#include "common/TextRules.h"
#include "library/ReaderNumbers.h"

#include <array>
#include <QSet>
#include <QStringList>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <vector>

namespace qv::reader {

using namespace lexicon;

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
namespace {

char16_t lowerChar(char16_t c)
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

} // namespace

// The text lower-cased, one character for one (see lowerChar).
QString lowerKeepingPlaces(QStringView s)
{
    if (s.isEmpty()) return QString();
    QString out(s.size(), Qt::Uninitialized);
    lowerInto(reinterpret_cast<const char16_t*>(s.data()), s.size(), reinterpret_cast<char16_t*>(out.data()));
    return out;
}

LowerText LowerText::of(QStringView s)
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

// The first hop variety of the table that the lower-cased text holds.
const HopAlpha* hopVarietyIn(const QString& lower)
{
    const Pairs held(lower);
    for (const HopAlpha& h : hopAlphas())
        if (held.mayHold(h.variety) && contains(lower, h.variety)) return &h;
    return nullptr;
}

// The first hop variety the lower-cased text names as a word of its own.
const char* hopNameIn(QStringView lower)
{
    static const WordTable table = [] {
        WordTable t;
        int row = 0;
        for (const char* h : hopNames()) t.add(QString::fromLatin1(h), row++);
        return t;
    }();
    const int row = table.firstIn(lower);
    return row >= 0 ? hopNames()[std::size_t(row)] : nullptr;
}

// The first of those grains the lower-cased line names, or none.
const NamedGrain* namedGrainIn(QStringView lower)
{
    // Each name, and the same with "malz" ("Caramünchmalz").
    static const WordTable table = [] {
        WordTable t;
        int row = 0;
        for (const NamedGrain& g : namedGrains()) {
            t.add(QString::fromLatin1(g.word), row);
            t.add(QString::fromLatin1(g.word) + QStringLiteral("malz"), row++);
        }
        return t;
    }();
    const int row = table.firstIn(lower);
    return row >= 0 ? &namedGrains()[std::size_t(row)] : nullptr;
}

bool namesMashedGrain(QStringView lower) { return namedGrainIn(lower) != nullptr; }

// The first fermentable of the table the lower-cased line names.
const Fermentable* fermentableIn(QStringView lower)
{
    const Pairs held(lower);
    for (const Fermentable& f : fermentables()) {
        if (!held.mayHold(f.word)) continue;
        const bool held = f.wholeWord ? hasWord(lower, f.word) : contains(lower, f.word);
        if (held && !(f.unless && contains(lower, f.unless))) return &f;
    }
    return nullptr;
}

// Words of grains that go through the mash of an all-grain recipe, and of
// the specialty grains among them, which an extract recipe steeps.
bool namesGrain(QStringView lower, bool* specialty)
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


std::optional<MaltGuess> maltFromName(const QString& lower, bool extractFlag)
{
    // Grains known by their own name first: "Munich I" is no Munich of 14,
    // "Honey Malt" no honey.
    if (const NamedGrain* g = namedGrainIn(lower)) return MaltGuess{g->colour, g->extraction, true};
    for (const ColourWord& c : colourWords()) {
        if (!contains(lower, c.word) || (c.also && !contains(lower, c.also))) continue;
        // A word that describes the malt ("roasty", "chocolatey") gives it no colour.
        if (const std::optional<QString> described = withoutDescribingWords(lower, Pairs(lower)))
            return maltFromName(*described, extractFlag);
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

// The volume units as the list of other ingredients' units spells them
// ("4 gallons apple juice").
QString otherListSpelling(const QString& unit)
{
    if (unit == QLatin1String("US Gallons")) return QStringLiteral("US Gal");
    if (unit == QLatin1String("US Quarts")) return QStringLiteral("US Qts");
    if (unit == QLatin1String("Imperial Gallons")) return QStringLiteral("Imp Gal");
    // A sachet or pack of a nutrient or a fining is a count, never the spoons of the default unit.
    if (unit == QLatin1String("packets")) return QStringLiteral("Each");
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

// Whether a lower-cased line names a maker of yeast.
bool namesYeastMaker(QStringView lower)
{
    const Pairs held(lower);
    for (const char* w : yeastMakers())
        if (held.mayHold(w) && contains(lower, w)) return true;
    return false;
}

bool countWordIn(const LowerText& lower)
{
    // Every count word begins with "tab", "cap" or "kap": most lines are passed by on their pairs.
    if (!(lower.has(u'a', u'b') && lower.has(u't', u'a')) && !(lower.has(u'a', u'p') && (lower.has(u'c', u'a') || lower.has(u'k', u'a'))))
        return false;
    return std::any_of(countWords().begin(), countWords().end(),
                       [&](std::u16string_view w) { return hasWord(lower.text, QStringView(w)); });
}

// The stage word a lower-cased piece of a line names, in the table's order;
// a word that is also a kind of beer ("Lager") counts only beside a number.
const StageWord* stageWordIn(QStringView lower)
{
    const Pairs pairs(lower);
    for (const StageWord& w : stageWords()) {
        if (!pairs.mayHold(w.word)) continue;
        bool held = w.wholeWord ? hasWord(lower, w.word) : holds(lower, QStringView(w.word));
        // "ferment" names a stage, "into the fermenter" a vessel.
        if (held && !w.wholeWord) {
            held = false;
            for (qsizetype i = findIn(lower, QStringView(w.word)); i >= 0 && !held; i = findIn(lower, QStringView(w.word), i + 1))
                held = std::none_of(vesselWords().begin(), vesselWords().end(),
                                    [&](std::u16string_view v) { return lower.sliced(i).startsWith(QStringView(v)); }) &&
                       !lower.sliced(i).startsWith(u"fermentable"); // "Fermentables (4.3 kg)" names no stage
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

// ---- marks of the page ----

bool isPageMark(char32_t c)
{
    if (c < 0x80) return c == u'*' || c == u'|';
    switch (c) {
    // Degrees, and the signs of counts, sums and ranges.
    case 0xB0: case 0xBA: case 0x2103: case 0x2109: case 0xD7: case 0xF7: case 0xB1: case 0xAC:
    case 0x2212: case 0x2248: case 0x2264: case 0x2265: case 0x223C: case 0x2044:
        return false;
    // Bullets and separators of punctuation's categories; the joiners and
    // selectors of an emoji.
    case 0xB7: case 0x2022: case 0x2023: case 0x2027: case 0x2043: case 0x203B:
    case 0xFE0E: case 0xFE0F: case 0x200D: case 0x20E3: case 0x2E31: case 0x30FB:
        return true;
    default:
        break;
    }
    switch (QChar::category(c)) {
    case QChar::Symbol_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Modifier:
        return true;
    default:
        return false;
    }
}

namespace {

// The code point at index i of a text, and how many characters it takes.
char32_t codePointAt(QStringView text, qsizetype i, qsizetype* size)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *size = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    *size = 1;
    return c.unicode();
}

// Whether the text may hold a mark of the page: most lines of plain letters
// and numbers hold none.
bool mayHoldPageMarks(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 0x80 || u == u'*' || u == u'|' || u == u'[' || u == u'<' || u == u'_' || u == u'~';
    });
}

} // namespace

qsizetype pageMarkAt(QStringView text, qsizetype i)
{
    qsizetype size = 1;
    return isPageMark(codePointAt(text, i, &size)) ? size : 0;
}

std::optional<QString> withoutMarkup(QStringView line)
{
    const qsizetype n = line.size();
    if (std::none_of(line.begin(), line.end(), [](QChar c) {
            return c == u'[' || c == u'<' || c == u'*' || c == u'_' || c == u'~';
        }))
        return std::nullopt;
    // The tags' names, lower-cased, by their length and letters.
    static const QSet<QString> names = [] {
        QSet<QString> out;
        for (const std::u16string_view t : markupTags()) out.insert(QStringView(t).toString());
        return out;
    }();
    std::optional<QString> out;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line[i];
        qsizetype end = -1;
        if (c == u'[' || c == u'<') {
            qsizetype j = i + 1;
            if (j < n && line[j] == u'/') ++j;
            qsizetype k = j;
            while (k < n && k - j <= 10 && (line[k].isLetterOrNumber() || line[k] == u'*')) ++k;
            if (k > j && names.contains(line.sliced(j, k - j).toString().toLower())) {
                const QChar close = c == u'[' ? u']' : u'>';
                // What a tag gives after its name ("[url=...]", "<span class=...>", "<br/>").
                if (k < n && line[k] != close && (line[k] == u'=' || line[k] == u' ' || line[k] == u'/'))
                    k = line.indexOf(close, k);
                if (k >= 0 && k < n && line[k] == close) end = k + 1;
            }
        } else if ((c == u'*' || c == u'_' || c == u'~') && i + 1 < n && line[i + 1] == c) {
            end = i + 2;
        }
        if (end < 0) continue;
        if (!out) out.emplace();
        *out += line.sliced(copied, i - copied);
        *out += QLatin1Char(' ');
        copied = end;
        i = end - 1;
    }
    if (out) *out += line.sliced(copied);
    return out;
}

std::optional<QString> withoutPageMarks(QStringView text)
{
    if (!mayHoldPageMarks(text)) return std::nullopt;
    const std::optional<QString> unmarked = withoutMarkup(text);
    QString out = unmarked ? *unmarked : text.toString();
    bool changed = unmarked.has_value();
    for (qsizetype i = 0; i < out.size();) {
        qsizetype size = 1;
        if (isPageMark(codePointAt(out, i, &size))) {
            out.replace(i, size, QLatin1Char(' '));
            changed = true;
            ++i;
        } else {
            i += size;
        }
    }
    if (!changed) return std::nullopt;
    return out;
}

QStringView trimPageMarks(QStringView text)
{
    if (!mayHoldPageMarks(text)) return text;
    qsizetype b = 0, e = text.size();
    for (bool cut = true; cut && b < e;) {
        cut = false;
        while (b < e && text[b] == u' ') ++b;
        qsizetype size = 1;
        if (b < e && isPageMark(codePointAt(text, b, &size))) {
            b += size;
            cut = true;
        }
    }
    for (bool cut = true; cut && e > b;) {
        cut = false;
        while (e > b && text[e - 1] == u' ') --e;
        // The code point that ends here: a low surrogate ends a pair.
        const qsizetype start = e - b >= 2 && text[e - 1].isLowSurrogate() && text[e - 2].isHighSurrogate() ? e - 2 : e - 1;
        qsizetype size = 1;
        if (e > b && isPageMark(codePointAt(text, start, &size))) {
            e = start;
            cut = true;
        }
    }
    return text.sliced(b, e - b);
}

qsizetype mailPrefixEnd(QStringView line, bool* reply)
{
    if (reply) *reply = false;
    const qsizetype n = line.size();
    if (n == 0 || !(line[0].isLetter() || line[0] == u'[')) return 0;
    static const std::u16string_view labels[] = {u"subject", u"betreff", u"objet", u"oggetto", u"asunto", u"onderwerp",
                                                 u"emne", u"\u00E4mne", u"temat", u"p\u0159edm\u011Bt"};
    auto colon = [&](qsizetype k) { return k < n && (line[k] == u':' || line[k] == u'\uFF1A'); };
    auto blanks = [&](qsizetype k) {
        while (k < n && line[k] == u' ') ++k;
        return k;
    };
    qsizetype end = 0;
    bool said = false;
    for (qsizetype i = 0;;) {
        i = blanks(i);
        if (i >= n) break;
        if (line[i] == u'[') {
            // A list's tag ("[brewclub]").
            const qsizetype close = line.indexOf(u']', i);
            if (close < 0 || close - i > 41 || line.sliced(i + 1, close - i - 1).contains(u'[') || close == i + 1) break;
            end = i = blanks(close + 1);
            continue;
        }
        qsizetype w = i;
        while (w < n && line[w].isLetter()) ++w;
        if (w == i) break;
        const QString word = line.sliced(i, w - i).toString().toLower();
        qsizetype k = blanks(w);
        if (oneOfWords(word, labels) && colon(k)) {
            said = true;
            end = i = k + 1;
            continue;
        }
        if (!oneOfWords(word, replyWords())) break;
        // A count after the word: "(2)", "[3]", "^2", "*2".
        if (k < n && (line[k] == u'(' || line[k] == u'[' || line[k] == u'^' || line[k] == u'*')) {
            const QChar open = line[k];
            qsizetype d = k + 1;
            while (d < n && line[d].isDigit() && d - k <= 3) ++d;
            if (d == k + 1) break;
            if (open == u'(' || open == u'[') {
                if (d >= n || line[d] != (open == u'(' ? u')' : u']')) break;
                ++d;
            }
            k = blanks(d);
        }
        if (!colon(k)) break;
        said = true;
        end = i = k + 1;
    }
    end = blanks(end);
    // A tag with nothing after it is no prefix of anything.
    if (end >= n) return 0;
    if (reply) *reply = said;
    return end;
}

QString problemMessage() { return QStringLiteral("Problem processing Values"); }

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

bool mayHoldAnyOf(QStringView text, std::span<const std::u16string_view> words)
{
    // Beyond ASCII caseless matching follows Unicode (the Kelvin sign
    // matches a "k"): let the pattern judge.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; })) return true;
    auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    const std::u16string_view plain(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    return std::any_of(words.begin(), words.end(), [&](std::u16string_view w) {
        // A word with a letter caselessly equal to a plain one (the long s,
        // the Kelvin sign) is left to the pattern too; any other letter
        // beyond ASCII is in no plain text.
        if (std::any_of(w.begin(), w.end(), [](char16_t c) { return c == u'\u017F' || c == u'\u212A'; })) return true;
        return std::search(plain.begin(), plain.end(), w.begin(), w.end(),
                           [&fold](char16_t a, char16_t b) { return fold(a) == fold(b); }) != plain.end();
    });
}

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
bool oneOfWords(QStringView word, std::span<const std::u16string_view> words)
{
    return std::any_of(words.begin(), words.end(), [&](std::u16string_view w) { return word == QStringView(w); });
}

bool startsWithWordOf(QStringView lower, std::span<const std::u16string_view> words)
{
    if (lower.isEmpty()) return false;
    const char16_t first = lower[0].unicode();
    return std::any_of(words.begin(), words.end(), [&](std::u16string_view w) {
        const QStringView word(w);
        return w[0] == first && lower.startsWith(word) && (lower.size() == word.size() || !lower[word.size()].isLetter());
    });
}

bool startsWithNoteWord(QStringView lower) { return startsWithWordOf(lower, noteWords()); }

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

bool notesItsUse(QStringView lower) { return startsWithUseWord(lower) || startsWithWordOf(lower, lateWords()); }

// Whether the line holds a word of sentences and greetings as a word of its own.
bool holdsSentenceWord(QStringView line)
{
    const bool lowered = std::none_of(line.begin(), line.end(), [](QChar c) { return c.isUpper(); });
    const QString lower = lowered ? QString() : lowerKeepingPlaces(line);
    const QStringView text = lowered ? line : QStringView(lower);
    static const WordTable table = [] {
        WordTable t;
        for (const std::u16string_view w : sentenceWords()) t.add(QStringView(w).toString(), 0);
        return t;
    }();
    return table.firstIn(text) >= 0;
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

std::optional<QString> withoutDescribingWords(QStringView lower, const Pairs& pairs)
{
    std::optional<QString> out;
    for (const std::u16string_view w : describingWords()) {
        const QStringView word(w);
        // The first pair turns nearly every word away.
        if (!pairs.has(w[0], w[1]) || !pairs.mayHold(word)) continue;
        for (qsizetype i = findIn(lower, word); i >= 0; i = findIn(lower, word, i + 1)) {
            const qsizetype end = i + word.size();
            if ((i > 0 && lower[i - 1].isLetter()) || (end < lower.size() && lower[end].isLetter())) continue;
            if (!out) out = lower.toString();
            for (qsizetype k = i; k < end; ++k) (*out)[k] = u' ';
        }
    }
    return out;
}

bool saysHopped(QStringView lower)
{
    const Pairs pairs(lower);
    for (const std::u16string_view w : hoppedWords()) {
        const QStringView word(w);
        if (!pairs.mayHold(word)) continue;
        for (qsizetype i = findIn(lower, word); i >= 0; i = findIn(lower, word, i + 1)) {
            const qsizetype end = i + word.size();
            if ((i > 0 && lower[i - 1].isLetter()) || (end < lower.size() && lower[end].isLetter())) continue;
            // The word before it, a hyphen or blanks between ("un-hopped", "dry hopped").
            qsizetype b = i;
            while (b > 0 && (lower[b - 1] == u' ' || lower[b - 1] == u'-')) --b;
            qsizetype a = b;
            while (a > 0 && lower[a - 1].isLetter()) --a;
            if (!oneOfWords(lower.sliced(a, b - a), notHoppedWords())) return true;
        }
    }
    return false;
}

QString outsideBrackets(QStringView lower)
{
    QString out = lower.toString();
    int depth = 0;
    for (QChar& c : out) {
        const bool open = c == u'(' || c == u'[';
        const bool close = c == u')' || c == u']';
        if (open) ++depth;
        if (depth > 0) c = u' ';
        if (close && depth > 0) --depth;
    }
    return out;
}

// Whether a lower-cased line holds a word of an ingredient as a word of its
// own ("Irish moss", "Light brown sugar"), not inside another ("malty").
bool namesIngredient(QStringView lower)
{
    // The names of grains and hops, the words of the fermentables and of the
    // kinds and their plurals, made once and found by their first letter:
    // the line is passed word by word.
    static const std::array<std::vector<QString>, 0x100> byFirst = [] {
        std::array<std::vector<QString>, 0x100> t;
        auto add = [&](const QString& w) {
            if (!w.isEmpty() && w[0].unicode() < 0x100) t[w[0].unicode()].push_back(w);
        };
        for (const NamedGrain& g : namedGrains()) {
            add(QString::fromLatin1(g.word));
            add(QString::fromLatin1(g.word) + QStringLiteral("malz"));
        }
        for (const char* h : hopNames()) add(QString::fromLatin1(h));
        for (const Fermentable& f : fermentables()) add(QString::fromLatin1(f.word));
        for (const KindRow& row : kindTable()) {
            for (const char* w : row.keywords) {
                if (w[0] == ' ') continue; // marks, not words (" aa", " min")
                add(QString::fromLatin1(w));
                add(QString::fromLatin1(w) + QLatin1Char('s'));
            }
        }
        return t;
    }();
    const qsizetype n = lower.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = lower[i].unicode();
        if (c >= 0x100 || (i > 0 && lower[i - 1].isLetter())) continue;
        for (const QString& w : byFirst[c]) {
            if (!lower.sliced(i).startsWith(w)) continue;
            if (i + w.size() == n || !lower[i + w.size()].isLetter()) return true;
        }
    }
    return false;
}

bool inAnotherLanguage(QStringView line)
{
    // Most lines are plain letters of no such word: a cheap look at their
    // small words first.
    static const QSet<QStringView> small = [] {
        QSet<QStringView> out;
        for (const std::u16string_view w : foreignWords()) out.insert(QStringView(w));
        return out;
    }();
    // The first letters of those words by their length: most words need no look-up.
    static const std::array<quint32, 7> firsts = [] {
        std::array<quint32, 7> out{};
        for (const std::u16string_view w : foreignWords())
            if (w.size() <= 6 && w[0] >= u'a' && w[0] <= u'z') out[w.size()] |= quint32(1) << (w[0] - u'a');
        return out;
    }();
    bool plain = true;
    bool suspect = false;
    for (qsizetype i = 0; i < line.size() && !suspect;) {
        const char16_t c = line[i].unicode();
        // A letter beyond plain ASCII or an apostrophe ("d'", "l’") asks for
        // the long look; a sign ("°C", "×") does not.
        if ((c >= 0x80 && (QChar(c).isLetter() || c == u'\u2019')) || c == u'\'') plain = false;
        if (!(c >= u'a' && c <= u'z')) {
            ++i;
            continue;
        }
        qsizetype e = i;
        while (e < line.size() && line[e].unicode() >= u'a' && line[e].unicode() <= u'z') ++e;
        // A word of small letters alone, not the end of a capitalised one.
        const bool word = (i == 0 || !line[i - 1].isLetter()) && (e == line.size() || !line[e].isLetter());
        if (word && e - i <= 6 && (firsts[e - i] >> (c - u'a') & 1) && small.contains(line.sliced(i, e - i)))
            suspect = true;
        i = e;
    }
    if (plain && !suspect) return false;
    const QString lower = lowerKeepingPlaces(line);
    // The names of hops and grains the tables know are no sentence ("el dorado").
    QString text = line.toString();
    // The names of more than one word, picked out of the tables once.
    static const std::vector<const char*> names = [] {
        std::vector<const char*> out;
        for (const char* h : hopNames())
            if (std::strchr(h, ' ')) out.push_back(h);
        for (const NamedGrain& g : namedGrains())
            if (std::strchr(g.word, ' ')) out.push_back(g.word);
        return out;
    }();
    const Pairs held(lower);
    for (const char* name : names) {
        if (!held.mayHold(name)) continue;
        const QLatin1StringView w(name);
        for (qsizetype i = lower.indexOf(w); i >= 0; i = lower.indexOf(w, i + 1))
            for (qsizetype k = i; k < i + w.size(); ++k) text[k] = u' ';
    }
    auto known = [](QStringView word) { return oneOfWords(word, noteWords()) || namesIngredient(word); };
    return firstWord(text, false, [&](QStringView word, qsizetype e) {
               if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.isUpper(); })) return false;
               // An elided article before a word ("d'avoine", "l'ébullition").
               if (e + 1 < text.size() && (text[e] == u'\'' || text[e] == u'\u2019') && text[e + 1].isLetter()) {
                   const QString elided = word.toString() + text[e];
                   if (oneOfWords(elided, foreignElisions())) return true;
               }
               if (small.contains(word) && !known(word)) return true;
               // A letter of neither English nor German.
               const bool otherLetter = std::any_of(word.begin(), word.end(), [](QChar c) {
                   const char16_t u = c.unicode();
                   return u >= 0xC0 && u != 0xE4 && u != 0xF6 && u != 0xFC && u != 0xDF;
               });
               return otherLetter && !known(word);
           })
        .has_value();
}

} // namespace qv::reader
