#include "library/ReaderRules.h"
#include "library/ReaderHops.h"
#include "library/ReaderLine.h"
#include "library/ReaderNames.h"
#include "library/ReaderNumbers.h"
#include "library/ReaderWords.h"
#include "library/RecipeReader.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace qv::reader {

using namespace lexicon;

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

// Whether the lower-cased text names the boil.
bool namesBoil(QStringView lower)
{
    const Letters held(lower);
    return std::any_of(boilWords().begin(), boilWords().end(),
                       [&](std::u16string_view w) { return held.mayHold(w) && holds(lower, w); });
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
        QStringLiteral("^(?:(?:total\\s+)?%1(?:\\s+(?:time|length))?\\s*[:=-]?\\s*(?:for\\s+)?)?([0-9]+(?:\\.[0-9]+)?)\\s*-?\\s*"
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
    if (lower.isEmpty()) return false;
    for (const std::u16string_view w : mashWords())
        if (w[0] == lower[0].unicode() && lower.startsWith(QStringView(w))) return true;
    return false;
}

// Whether a piece of a lower-cased line speaks of the water of the mash or
// sparge, or of a yeast's starter: its volume is no batch.
bool namesMashWater(QStringView piece)
{
    const Letters held(piece);
    for (const std::u16string_view w : mashWords())
        if (held.mayHold(w) && holds(piece, w)) return true;
    return piece.contains(u"starter");
}

// Whether a piece of a lower-cased line says an efficiency ("72% BHE", "SHA 65 %").
bool namesEfficiency(QStringView piece)
{
    for (const EfficiencyWord& w : efficiencyWords())
        if (w.wholeWord ? hasWord(piece, QStringView(w.word)) : holds(piece, QStringView(w.word))) return true;
    return false;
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
    const std::array<quint64, 16>& pairs = lower.whole->bits();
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

// The words of a line that name its ingredient, as Line::naming keeps them.
// A kind is read from what the ingredient is, never from a word that
// describes it: a note in brackets counts only where the words outside it
// name nothing ("Bitter kit (hopped malt extract)"), and describing words
// nowhere.
void findNamingWords(Line& l)
{
    const QString& whole = l.wholeLower.text;
    l.undescribed = withoutDescribingWords(whole, l.wholeLower);
    std::optional<QString> words = l.undescribed;
    // A note in brackets that holds a word of three letters or more: one
    // that holds none ("(67.2 % AA)", "(2.6 °P)") names nothing.
    auto wordInBrackets = [&] {
        int depth = 0, run = 0;
        for (const QChar c : whole) {
            if (c == u'(' || c == u'[') ++depth;
            if ((c == u')' || c == u']') && depth > 0) --depth;
            run = depth > 0 && c.isLetter() ? run + 1 : 0;
            if (run >= 3) return true;
        }
        return false;
    };
    if ((whole.contains(u'(') || whole.contains(u'[')) && wordInBrackets()) {
        const QString outside = outsideBrackets(words ? QStringView(*words) : QStringView(whole));
        static const Keywords keywords = keywordsOf(kindTable());
        const LowerText lower = LowerText::of(outside);
        if (firstHeld(LowerPiece{lower.text, &lower}, keywords) || fermentableIn(outside) || namedGrainIn(outside) ||
            hopNameIn(outside) || hopVarietyIn(outside) || namesYeastMaker(outside))
            words = outside;
    }
    if (words) l.naming = *words;
}

void findKind(Line& l)
{
    findNamingWords(l);
    const LowerText named = l.naming.isEmpty() ? LowerText() : LowerText::of(l.naming);
    const LowerText& text = l.naming.isEmpty() ? l.wholeLower : named;
    const LowerPiece words{text.text, &text};
    // What helps the mash run off ("rice hulls") is no fermentable.
    const Letters held(text.text);
    for (const std::u16string_view w : lauterAids())
        if (held.mayHold(w) && holds(text.text, w)) {
            l.wordKind = kOther;
            return;
        }
    static const Keywords keywords = keywordsOf(kindTable());
    const Keyword* k = firstHeld(words, keywords);
    const KindRow* row = k ? &kindTable()[k->row] : nullptr;
    // A word of a measure ("tsp", "each") names no ingredient: a word of one
    // the line holds as well gives the kind ("Lallemand Voss, 2 tsp"), else
    // a heading or label may.
    const KindRow* measureRow = nullptr;
    if (k && unitWordAt(QLatin1StringView(k->word).toString())) {
        measureRow = row;
        static const std::vector<KindRow> named = [] {
            std::vector<KindRow> t = kindTable();
            for (KindRow& r : t)
                std::erase_if(r.keywords, [](const char* w) { return unitWordAt(QLatin1StringView(w).toString()) != nullptr; });
            return t;
        }();
        static const Keywords namedKeywords = keywordsOf(named);
        if (const Keyword* n = firstHeld(words, namedKeywords)) {
            k = n;
            row = &kindTable()[n->row];
        } else {
            l.kindByMeasure = true;
        }
    }
    // A time ("- 5 min") or the boil makes no hop of a line that names none:
    // "10 g sinaasappelschil - 5 min" is told, not made a hop.
    // A measure's word then gives the kind as it does without the time
    // ("Zinc 1/4 tsp at 10 min" as "Zinc 1/4 tsp").
    if (row && row->kind == kHops && (qstrcmp(k->word, " min") == 0 || qstrcmp(k->word, "boil") == 0) &&
        !hopVarietyIn(text.text) && !hopNameIn(text.text)) {
        row = nullptr;
        k = nullptr;
    }
    // A fermentable no kind word names ("6.6 lb dark LME") is read as one.
    if (!row) {
        static const KindRow* const otherRow = &*std::find_if(kindTable().begin(), kindTable().end(),
                                                              [](const KindRow& r) { return r.kind == kOther; });
        if (const Fermentable* n = fermentableIn(text.text)) {
            row = &kindTable()[n->kindRow];
        } else if (measureRow) {
            row = measureRow;
            l.kindByMeasure = true;
        } else if (countWordIn(text)) {
            // What is counted in tablets or capsules ("2 Servomyces caps") is a fining or an additive.
            row = otherRow;
        } else {
            return;
        }
    }
    // An extract, a syrup or a sugar is read as one whatever other words its
    // line holds (malt, wheat, rice, the row in brown), and whatever time it
    // is added at ("1 lb Lactose (last 10 min of boil)"): only the word hop
    // and the forms of hops make a hop of it.
    const bool hopByItsTime = row->kind == kHops && k && std::none_of(hopFormWords().begin(), hopFormWords().end(), [&](const char* w) {
                                  return qstrcmp(k->word, w) == 0;
                              });
    if (row->kind == kMalt || hopByItsTime) {
        if (const Fermentable* n = fermentableIn(text.text)) {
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
        if (t.role == NumberToken::Role::Time && !l.atTime && minutesOf(lower, t)) {
            l.atTime = minutesOf(lower, t);
            l.atTimeAt = t.begin;
        }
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
                l.ledger.takeAt(lower.text.data() - l.wholeLower.text.data() + m.capturedStart(1), Field::Amount,
                                "its ounces");
                // The name starts behind the ounces' word.
                l.nameStart = static_cast<int>(m.capturedEnd(0)) + 1;
            }
        }
        return;
    }
    // A count of pieces in any of its forms ("2 tablets", "3 nutrient caps",
    // "1 Campden tab") counts each, never spoons.
    if (countWordIn(l.wholeLower)) {
        static const QString each = QStringLiteral("each");
        l.unit = each;
        l.countWord = true;
        return;
    }
    static const Keywords keywords = keywordsOf(defaultUnitTable());
    // A word that describes the ingredient gives it no unit ("zest of 3
    // oranges (malty)" is counted, not weighed).
    const std::optional<QString>& described = l.undescribed;
    const LowerText undescribed = described ? LowerText::of(*described) : LowerText();
    const LowerText& whole = described ? undescribed : l.wholeLower;
    // The piece of the line behind the amount, in the text without those words (an empty piece points nowhere).
    const qsizetype cut = lower.text.isEmpty() ? whole.text.size() : lower.text.data() - l.wholeLower.text.constData();
    const Keyword* k = firstHeld(LowerPiece{QStringView(whole.text).sliced(cut, lower.text.size()), &whole}, keywords);
    // The words before an amount that does not start the line count as well
    // for an other ingredient ("zest of 1 orange"); a yeast named before its
    // product number ("Yeast 1056 American Ale") takes the user's yeast unit.
    if (!k && l.amountAt > 1 && l.wordKind == kOther) k = firstHeld(LowerPiece{whole.text, &whole}, keywords);
    if (k) {
        l.unit = unitText(k->row);
        if (qstrcmp(k->word, "chips") == 0 && l.quantity == 1) l.quantity = 8;
        // "2 tablets": the word counts the ingredient, it is none of its name.
        if (oneOfWords(QLatin1StringView(k->word).toString(), countWords())) l.countWord = true;
    }
}

// A heading of a recipe's parts ("Grain bill:", "Hops", "Yeast"): a line that
// ends in a colon, or that is only a heading word (marks around it, such as
// "== Hops ==" or "[Yeast]", aside). It adds nothing.
bool isHeadingLine(QStringView line)
{
    const QString t = trimBlanks(line);
    if (t.endsWith(QLatin1Char(':'))) return true;
    // A label of a part with a dash in place of its colon ("Carbonation -", "Hops –").
    if (t.size() <= 40 && t.size() > 2 && t[t.size() - 2] == u' ' &&
        (t.back() == u'-' || t.back() == u'\u2013' || t.back() == u'\u2014')) {
        const QString label = lowerKeepingPlaces(QStringView(t).chopped(2).trimmed());
        if (isSectionLabel(label) || namesPriming(label)) return true;
    }
    // A heading of a use of hops without its colon ("Whirlpool 180F 30 min",
    // "DH1 day 3"): every word of it a word of such labels.
    // Most lines name no use: they are passed by with a cheap look at their
    // letters, and a line longer than such a heading is not looked at.
    bool mayUse = false;
    if (t.size() <= 80) {
        const Letters folded(t, true);
        mayUse = std::any_of(useFragments().begin(), useFragments().end(), [&](const char* w) { return folded.mayHold(w); });
    }
    const QString tLower = mayUse ? lowerKeepingPlaces(t) : QString();
    const bool namesUse = mayUse && std::any_of(useFragments().begin(), useFragments().end(), [&](const char* w) {
        return contains(tLower, w);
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
    // No heading is longer.
    if (b == e || e - b > 40) return false;
    const QStringView bare = QStringView(t).sliced(b, e - b);
    // A heading with its part's total in brackets ("Hops (120 g)",
    // "Fermentables (4.3 kg)"): the words before it are the heading.
    if (t.endsWith(u')')) {
        const qsizetype open = t.lastIndexOf(u'(');
        const QStringView total = open > 0 ? QStringView(t).sliced(open + 1, t.size() - open - 2).trimmed() : QStringView();
        const LineTokens tokens = total.isEmpty() || !total.front().isDigit() ? LineTokens{} : tokenize(lowerKeepingPlaces(total));
        if (tokens.numbers.size() == 1 && tokens.numbers.front().begin == 0 && tokens.numbers.front().unit) {
            const QString unit = lowerKeepingPlaces(total.sliced(tokens.numbers.front().end).trimmed());
            if (unitWordAt(unit) && !hasLetter(QStringView(unit).sliced(qstrlen(unitWordAt(unit)->word)).trimmed())) {
                const QString head = trimBlanks(QStringView(t).first(open));
                const QString headLower = lowerKeepingPlaces(head);
                if (std::any_of(headingWords().begin(), headingWords().end(), [&](std::u16string_view w) { return headLower == QStringView(w); }))
                    return true;
            }
        }
    }
    // Heading words joined ("Yeast & bugs", "Malts and adjuncts", "Hops /
    // Hopfen"): a few words and no number, each a heading's or a joining word.
    const bool joinedWords = bare.contains(u' ') && std::none_of(bare.begin(), bare.end(), [](QChar c) { return c.isDigit(); });
    if (e - b > 20 && !joinedWords) return false;
    const QString word = lowerKeepingPlaces(bare);
    if (e - b <= 20)
        for (const std::u16string_view h : headingWords())
            if (word == QStringView(h)) return true;
    if (!joinedWords) return false;
    int words = 0;
    bool heading = false;
    const bool joined = !firstWord(word, false, [&](QStringView w, qsizetype) {
                             ++words;
                             if (oneOfWords(w, headingWords())) {
                                 heading = true;
                                 return false;
                             }
                             return !(w == u"and" || w == u"und" || w == u"or" || w == u"with");
                         }).has_value();
    return joined && heading && words <= 4;
}

// The piece of a line that holds the characters from..to (0-based): the
// text between the marks that part a batch line ("Batch size: 5 gal, boil
// 3 gal", "6 gal / Boil: 7.5 gal", "23 L (28 L boil)").
QStringView pieceAround(QStringView lower, qsizetype from, qsizetype to)
{
    // A dash between blanks parts facts as a comma does ("Batch 23 L - Boil 75 min").
    auto mark = [&](qsizetype i) {
        const QChar c = lower[i];
        if (c == u'-' || c == u'\u2013' || c == u'\u2014')
            return i > 0 && i + 1 < lower.size() && lower[i - 1] == u' ' && lower[i + 1] == u' ';
        return c == u',' || c == u';' || c == u'/' || c == u'|' || c == u'(' || c == u')' || c == u'[' || c == u']' ||
               c == u'\u2022' || c == u'\u00B7';
    };
    qsizetype b = std::clamp<qsizetype>(from, 0, lower.size());
    while (b > 0 && !mark(b - 1)) --b;
    qsizetype e = std::clamp<qsizetype>(to, b, lower.size());
    while (e < lower.size() && !mark(e)) ++e;
    return lower.sliced(b, e - b);
}

// Whether a piece of a lower-cased line names the batch or the boil ("Batch
// size", "into the fermenter", "Sudgröße", "Ausschlagwürze", "boil").
bool namesBatch(QStringView piece)
{
    const Letters held(piece);
    return std::any_of(batchWords().begin(), batchWords().end(), [&](std::u16string_view w) {
        return held.mayHold(w) && holds(piece, w);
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
    if (rest.isEmpty()) return false;
    for (const std::u16string_view w : vesselWords()) {
        const QStringView word(w);
        if (w[0] == rest[0].unicode() && rest.startsWith(word) && (rest.size() == word.size() || !rest[word.size()].isLetter()))
            return true;
    }
    return false;
}


BatchSaid batchIn(const QString& lower, const LineTokens* known)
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
    static const QRegularExpression parts(QStringLiteral("[,;/|()\\[\\]\u2022\u00B7]|\\s[-\u2013\u2014]\\s"));
    if (namesBoil(lower)) {
        // A time alone in its piece of a line that names the boil ("Boil: 2.5 gal, 30 min").
        static const QRegularExpression time(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)\\s*%1\\.?$").arg(alternatives(minuteWords())));
        for (const QString& part : lower.split(parts, Qt::SkipEmptyParts)) {
            const QString piece = trimBlanks(part);
            std::optional<double> minutes = boilLength(piece);
            if (const QRegularExpressionMatch m = time.match(piece); !minutes && m.hasMatch()) minutes = valueFrom(m.captured(1), 1);
            if (minutes && !out.boilMinutes) {
                out.boilMinutes = minutes;
                // The hours of "Boil: 1.5 hours" are the number the line gives.
                const std::optional<double> hours = *minutes > 0 ? std::optional<double>(*minutes / 60) : std::nullopt;
                out.taken.push_back({-1, *minutes, Field::BoilTime, nullptr});
                if (hours) out.taken.push_back({-1, *hours, Field::BoilTime, "hours"});
            }
        }
    }
    for (const NumberToken& t : tokens.numbers) {
        const QStringView piece = pieceAround(lower, t.begin, t.end);
        const bool volume = t.role == NumberToken::Role::Amount && t.unit && t.unit->flag == UnitFlag::Volume;
        if (volume && isVesselSize(lower, t)) {
            out.taken.push_back({t.begin, 0, Field::Reason, "the size of a pot"});
        } else if (volume) {
            const ParsedValue v = parseValue(QStringView(lower).sliced(t.begin, t.end - t.begin));
            // The water of the mash or sparge and a yeast's starter are no
            // batch; a volume is one when its piece names the batch or the
            // boil, or holds nothing but the volume ("5 gallons", "(23 L)").
            if (namesMashWater(piece)) {
                out.taken.push_back({t.begin, 0, Field::Reason, "the water of the mash"});
            } else if (v.value > 0 && (namesBatch(piece) || bareVolume(lower, piece, t))) {
                int16_t unit = findUnitIndex(volumeUnits, 7, listSpelling(QString::fromLatin1(t.unit->unit)),
                                             defaultSettings.VolumeUnits);
                const bool bareGallons = qstrcmp(t.unit->word, "gallon") == 0 || qstrcmp(t.unit->word, "gal") == 0;
                if (imperialLine && bareGallons && imperial >= 0) unit = imperial;
                if (!holdsInRecipe(v.value)) out.refused = true;
                // A volume beside one already read, in another unit ("6 gallons (27 L)"), is the same.
                auto same = [&](const std::optional<std::pair<double, int16_t>>& said) {
                    if (!said || said->second == unit || said->second < 0 || unit < 0) return false;
                    const double there = said->first * volumeConversion[said->second][unit];
                    return std::abs(there - v.value) <= 0.1 * std::max(there, v.value);
                };
                if (std::any_of(boilVolumeWords().begin(), boilVolumeWords().end(),
                                [&](const char* w) { return piece.contains(QLatin1StringView(w)); })) {
                    if (!out.boil) {
                        out.boil = std::pair{v.value, unit};
                        out.taken.push_back({t.begin, 0, Field::Boil, nullptr});
                    } else if (same(out.boil)) {
                        out.taken.push_back({t.begin, 0, Field::Reason, "the boil in another unit"});
                    }
                } else if (!out.batch) {
                    out.batch = std::pair{v.value, unit};
                    out.finalOnly = piece.contains(u"final");
                    out.taken.push_back({t.begin, 0, Field::Batch, nullptr});
                } else if (same(out.batch)) {
                    out.taken.push_back({t.begin, 0, Field::Reason, "the batch in another unit"});
                }
            }
        } else if (t.role == NumberToken::Role::Amount && !t.unit && (out.batch || out.boil)) {
            // The batch in a measure the lists do not keep ("23 litres (about 40 pints)").
            qsizetype k = t.end;
            while (k < lower.size() && lower[k] == u' ') ++k;
            const QStringView after = QStringView(lower).sliced(k);
            if (std::any_of(otherVolumeWords().begin(), otherVolumeWords().end(), [&](std::u16string_view w) {
                    return after.startsWith(QStringView(w)) &&
                           (after.size() == qsizetype(w.size()) || !after[qsizetype(w.size())].isLetter());
                }))
                out.taken.push_back({t.begin, 0, Field::Reason, "the batch in another measure"});
        } else if (t.role == NumberToken::Role::Percent && !out.efficiency && namesEfficiency(piece)) {
            const double v = valueFrom(lower.mid(t.begin, t.end - t.begin), 1);
            if (v > 0 && v <= 100) {
                out.efficiency = v;
                out.taken.push_back({t.begin, 0, Field::Efficiency, nullptr});
            }
        }
    }
    return out;
}

// The facts of the boil that a line of steps and notes gives in clauses of
// their own ("Mash at 65 °C for 75 min, then boil 80 min", "Boil for 80
// minutes, adding hops as listed.", "Sparge to collect 28 L"): its length,
// and the volume collected for it. None when a clause gives a number of
// anything else, or none gives the boil.
std::optional<BatchSaid> boilInClauses(const Line& l)
{
    // Every word of the boil holds "boil" or "koch": most lines are passed by on their pairs.
    const bool collect = contains(l.wholeLower, "collect");
    if (!collect && !(contains(l.wholeLower, "boil") || contains(l.wholeLower, "koch"))) return std::nullopt;
    const QString& lower = l.wholeLower.text;
    static const QRegularExpression marks(QStringLiteral("\\s*(?:[,;]|\\.(?=\\s|$)|\\s(?:and\\s+)?then\\s|\\sand\\s)\\s*"));
    std::vector<std::pair<qsizetype, qsizetype>> clauses;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = marks.globalMatch(lower); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        clauses.push_back({from, m.capturedStart()});
        from = m.capturedEnd();
    }
    clauses.push_back({from, lower.size()});
    if (clauses.size() < 2 && !collect) return std::nullopt;
    // A line of the mash's steps is read for its boil whatever else it
    // says; a number of anything else is then left to tell the line.
    const bool mashLine = isMashLine(lower);
    BatchSaid said;
    for (const auto& [b, e] : clauses) {
        std::vector<const NumberToken*> numbers;
        for (const NumberToken& t : l.tokens.numbers)
            if (t.begin >= b && t.begin < e && t.role != NumberToken::Role::Point && t.role != NumberToken::Role::Clock)
                numbers.push_back(&t);
        if (numbers.empty()) continue;
        QStringView clause = QStringView(lower).sliced(b, e - b).trimmed();
        for (bool cut = true; cut;) {
            cut = false;
            for (const char16_t* w : {u"then ", u"and "})
                if (clause.startsWith(QStringView(w))) {
                    clause = clause.sliced(QStringView(w).size()).trimmed();
                    cut = true;
                }
        }
        if (const std::optional<double> minutes = numbers.size() == 1 ? boilLength(clause.toString()) : std::nullopt) {
            if (said.boilMinutes) return std::nullopt;
            said.boilMinutes = minutes;
            said.taken.push_back({numbers.front()->begin, 0, Field::BoilTime, nullptr});
        } else if (clause.contains(u"collect")) {
            // The volume collected; a temperature beside it is its step's
            // ("sparge at 78 C to collect 48 L"), and so is the water a
            // sparge takes before it ("sparge with 4 gallons to collect 6.5 gal").
            const qsizetype collectAt = (clause.data() - lower.constData()) + clause.indexOf(u"collect");
            const NumberToken* t = nullptr;
            // A target beside what is collected ("collected 26 L at 1.044") is the target's already.
            auto target = [&](const NumberToken* n) {
                return std::any_of(l.ledger.entries().begin(), l.ledger.entries().end(),
                                   [&](const LedgerEntry& entry) { return entry.begin == n->begin && entry.field == Field::Reason; });
            };
            for (const NumberToken* n : numbers) {
                if (target(n)) continue;
                const bool volume = n->role == NumberToken::Role::Amount && n->unit && n->unit->flag == UnitFlag::Volume;
                if (volume && !t && n->begin > collectAt)
                    t = n;
                else if ((n->temperature || n->scale != Scale::None || (volume && n->begin < collectAt)) && isMashLine(clause))
                    said.taken.push_back({n->begin, 0, Field::Reason, "a step of the mash"});
                else
                    return std::nullopt;
            }
            if (!t || said.boil) return std::nullopt;
            const double v = parseValue(QStringView(lower).sliced(t->begin, t->end - t->begin)).value;
            if (!(v > 0)) return std::nullopt;
            said.boil = std::pair{v, findUnitIndex(volumeUnits, 7, listSpelling(QString::fromLatin1(t->unit->unit)),
                                                   defaultSettings.VolumeUnits)};
            said.refused = !holdsInRecipe(v);
            said.taken.push_back({t->begin, 0, Field::Boil, nullptr});
        } else if (isMashLine(clause)) {
            for (const NumberToken* t : numbers) {
                if (t->unit && t->unit->flag == UnitFlag::Weight) return std::nullopt;
                said.taken.push_back({t->begin, 0, Field::Reason, "a step of the mash"});
            }
        } else if (!mashLine) {
            return std::nullopt;
        }
    }
    if (!said.boilMinutes && !said.boil) return std::nullopt;
    return said;
}

// Whether a lower-cased line states an efficiency ("72% BHE", "Efficiency: 70%").
bool statesEfficiency(const QString& lower)
{
    return lower.contains(u'%') && namesEfficiency(lower) && batchIn(lower).efficiency;
}

// Whether a lower-cased piece of a line holds a word of a sentence or of a
// step, or of the one who speaks ("I usually add", "then add", "we used").
bool speaks(QStringView lower)
{
    return firstWord(lower, false, [](QStringView word, qsizetype) {
               return word == u"i" || oneOfWords(word, stepWords()) || oneOfWords(word, sentenceWords()) ||
                      oneOfWords(word, nameSentenceWords());
           })
        .has_value();
}

// A sentence, not an ingredient line: it ends as a sentence does, or runs to
// more words than any ingredient's name.
bool isProse(QStringView line, QStringView lower)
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
    if (std::any_of(byFirst[from.front().unicode()].begin(), byFirst[from.front().unicode()].end(), [&](const char* w) {
            const QLatin1StringView word(w);
            return from.startsWith(word) && (from.size() == word.size() || !from[word.size()].isLetter());
        }))
        return false;
    // So is one that names an ingredient in its first words, then gives its
    // amount ("Whirlfloc 2 tablets at 10 min", "Yeast nutrient 1 tsp at 10 min"),
    // or that names what the tables do not know in a few words and gives its
    // amount with a unit or a count as any ingredient line does ("Protafloc 1
    // tablet at 15 min"); a sentence's or a step's words before the amount
    // make prose ("Then add 2 oz of it at 10 min").
    qsizetype digit = 0;
    while (digit < from.size() && !from[digit].isDigit()) ++digit;
    const QStringView head = from.first(digit);
    if (digit == from.size() || head.count(u' ') > 3) return true;
    if (namesIngredient(head)) return false;
    qsizetype k = numberEnd(from, digit);
    while (k < from.size() && from[k] == u' ') ++k;
    const QStringView after = from.sliced(k);
    const bool measured = unitWordAt(after) || startsWithWordOf(after, countWords());
    return !measured || speaks(head);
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

// How many ions of a water a lower-cased line names, each with its number
// ("Ca 100 / SO4 200 / Cl 50").
int namesIons(QStringView lower)
{
    // Most lines name no ion at all: a look at their letters first.
    const Letters held(lower);
    if (!(held.mayHold("ca") || held.mayHold("mg") || held.mayHold("na") || held.mayHold("so") || held.mayHold("cl") ||
          held.mayHold("hco")))
        return 0;
    static const QRegularExpression ion(QStringLiteral(
        "\\b(?:ca|mg|na|so4|cl|hco3|calcium|magnesium|sodium|sulfate|sulphate|chloride|bicarbonate)\\s*[:=]?\\s*[0-9]"));
    int n = 0;
    for (QRegularExpressionMatchIterator it = ion.globalMatch(lower); it.hasNext(); it.next()) ++n;
    return n;
}

// Whether a lower-cased text names a rest or a crash on the way, or the
// pitching ("Diacetyl rest", "Diacetylrast", "cold crash", "pitch at 48F").
bool namesRest(QStringView lower)
{
    return std::any_of(restWords().begin(), restWords().end(),
                       [&](std::u16string_view w) { return holds(lower, w); });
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
    // "2 habaneros in secondary": an amount of something, not a stage; a
    // number after "at" is the stage's temperature ("Ferment at 19 for two weeks").
    if (const NumberToken* t = l.tokens.amountToken(); t && !duration && !t->temperature && t->scale == Scale::None) {
        const QStringView rest = QStringView(l.wholeLower.text).sliced(t->end).trimmed();
        const QStringView before = QStringView(l.wholeLower.text).first(t->begin).trimmed();
        const bool at = std::any_of(atWords().begin(), atWords().end(),
                                    [&](std::u16string_view w) { return before.endsWith(QStringView(w).trimmed()); });
        if (!rest.isEmpty() && rest.front().isLetter() && !(at && l.stageWord)) return false;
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



// Whether the line gives an amount with a unit word behind it ("1 lb", "30 g").
bool amountWithUnit(const Line& l)
{
    const NumberToken* t = l.tokens.amountToken();
    return t && t->unit;
}

// Whether the line gives an amount with a unit or a count behind it ("1 lb", "1 tablet").
bool amountMeasured(const Line& l) { return amountWithUnit(l) || (l.amountAt > 0 && l.countWord); }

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

// Whether the line reads as prose and gives no amount with a unit, and is no
// long name of a yeast ("White Labs WLP004 Irish Ale Yeast").
bool proseWithoutAmount(Line& l)
{
    if (!proseOf(l) || amountMeasured(l)) return false;
    const bool yeastName = (l.productCode || namesYeastMaker(l.wholeLower.text)) && !endsAsSentence(l.whole) &&
                           !holdsSentenceWord(l.wholeLower.text);
    return !yeastName;
}

// Whether the lower-cased text begins with a word of a step of the brewing
// ("Add", "Stir in", "At 10 minutes left", "Zugeben").
bool startsWithStepWord(QStringView lower) { return startsWithWordOf(lower, stepWords()); }

// Whether the lower-cased line names an other ingredient of the kind table
// as a word of its own ("Irish moss", "coriander"); the words of its units
// ("each", "tsp") name none.
bool namesOtherIngredient(QStringView lower)
{
    static const WordTable words = [] {
        WordTable out;
        for (const KindRow& row : kindTable()) {
            if (row.kind != kOther) continue;
            for (const char* w : row.keywords)
                if (!unitWordAt(QLatin1StringView(w).toString())) {
                    out.add(QString::fromLatin1(w), 0);
                    out.add(QString::fromLatin1(w) + QLatin1Char('s'), 0);
                }
        }
        return out;
    }();
    return words.firstIn(lower) >= 0;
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

// The clauses of a lower-cased line: its pieces between commas,
// semicolons, a sentence's point and the words that join clauses ("and",
// "then", "but").
std::vector<QStringView> clausesOf(QStringView lower)
{
    static const std::u16string_view joints[] = {u" and ", u" then ", u" but ", u" und ", u" dann "};
    std::vector<QStringView> out;
    const qsizetype n = lower.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = lower[i];
        qsizetype skip = 0;
        if (c == u',' || c == u';' || (c == u'.' && (i + 1 == n || lower[i + 1] == u' ')))
            skip = 1;
        else if (c == u' ')
            for (const std::u16string_view j : joints)
                if (lower.sliced(i).startsWith(QStringView(j))) skip = qsizetype(j.size()) - 1;
        if (skip == 0) continue;
        out.push_back(lower.sliced(from, i - from).trimmed());
        from = i + skip;
        i = from - 1;
    }
    out.push_back(lower.sliced(std::min(from, n)).trimmed());
    return out;
}

// The clause of the line that holds the place `at`.
QStringView clauseAt(const std::vector<QStringView>& clauses, QStringView lower, qsizetype at)
{
    for (const QStringView c : clauses) {
        if (c.isEmpty()) continue;
        const qsizetype b = c.data() - lower.data();
        if (at >= b && at < b + c.size()) return c;
    }
    return {};
}

// Whether the lower-cased text holds one of the words, or phrases, as words
// of their own; `pairs` (of the text or of a line that holds it) turns most
// words away without a search.
bool holdsWordOf(QStringView lower, std::span<const std::u16string_view> words, const Pairs& pairs)
{
    return std::any_of(words.begin(), words.end(),
                       [&](std::u16string_view w) { return pairs.mayHold(QStringView(w)) && hasWord(lower, QStringView(w)); });
}
bool holdsWordOf(QStringView lower, std::span<const std::u16string_view> words) { return holdsWordOf(lower, words, Pairs(lower)); }

// The volume of the wort a line states, and where: in the kettle (its boil)
// or in the fermenter (its batch). None when the volume's clause names
// neither, or both, or a volume that is none of the wort's (what boils off,
// what is left behind, the water, the size of a pot).
struct WortVolume {
    bool boil = false; // in the kettle; else in the fermenter
};
std::optional<WortVolume> wortVolumeAt(const Line& l, const std::vector<QStringView>& clauses, const NumberToken& t)
{
    const QString& lower = l.wholeLower.text;
    if (t.role != NumberToken::Role::Amount || !t.unit || t.unit->flag != UnitFlag::Volume || isVesselSize(lower, t))
        return std::nullopt;
    const QStringView clause = clauseAt(clauses, lower, t.begin);
    const bool kettle = holdsWordOf(clause, kettleWords(), l.wholeLower);
    const bool fermenter = holdsWordOf(clause, fermenterWords(), l.wholeLower);
    if (kettle == fermenter || holdsWordOf(clause, notWortWords(), l.wholeLower)) return std::nullopt;
    return WortVolume{kettle};
}

// Whether a temperature of the line is the pitching's or the fermentation's:
// its clause names them ("Pitch at 9 degrees", "ferment at 19 C").
bool fermentingTemperature(const Line& l, const std::vector<QStringView>& clauses, const NumberToken& t)
{
    if (t.role != NumberToken::Role::Amount || !(t.temperature || t.scale != Scale::None)) return false;
    return holdsWordOf(clauseAt(clauses, l.wholeLower.text, t.begin), fermentingWords(), l.wholeLower);
}

// A number of the line with its unit or scale, as the line writes it ("26 litres", "9 degrees").
QString withItsUnit(const Line& l, const NumberToken& t)
{
    const QStringView whole = l.whole;
    qsizetype e = t.end;
    while (e < whole.size() && whole[e] == u' ') ++e;
    const qsizetype word = e;
    while (e < whole.size() && (whole[e].isLetter() || whole[e] == u'\u00B0' || whole[e] == u'\u00BA')) ++e;
    if (e == word) e = t.end;
    return whole.sliced(t.begin, e - t.begin).toString();
}

// "We got 26 litres into the boiler", "Made up to 23 litres in the
// fermenting bucket": the volume of the wort a sentence states, where it
// states nothing else, as a batch line says it.
std::optional<BatchSaid> wortVolumeSaid(const Line& l)
{
    const QString& lower = l.wholeLower.text;
    if (l.wordKind != kNone) return std::nullopt;
    const NumberToken* volume = nullptr;
    for (const NumberToken& t : l.tokens.numbers) {
        if (t.role == NumberToken::Role::Point) continue;
        if (volume) return std::nullopt;
        volume = &t;
    }
    if (!volume) return std::nullopt;
    const std::optional<WortVolume> wort = wortVolumeAt(l, clausesOf(lower), *volume);
    if (!wort || holdsWordOf(lower, notWortWords(), l.wholeLower) || holdsWordOf(lower, volumeIngredientWords(), l.wholeLower) ||
        namesKnownIngredient(l))
        return std::nullopt;
    const ParsedValue v = parseValue(QStringView(lower).sliced(volume->begin, volume->end - volume->begin));
    if (!(v.value > 0) || v.problem) return std::nullopt;
    BatchSaid said;
    const std::pair<double, int16_t> given{
        v.value, findUnitIndex(volumeUnits, 7, listSpelling(QString::fromLatin1(volume->unit->unit)), defaultSettings.VolumeUnits)};
    (wort->boil ? said.boil : said.batch) = given;
    said.refused = !holdsInRecipe(v.value);
    said.taken.push_back({volume->begin, 0, wort->boil ? Field::Boil : Field::Batch, nullptr});
    return said;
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
    // Every word of it holds one of these.
    if (!lower.contains(u"boil") && !lower.contains(u"koch")) return false;
    const Letters held(lower);
    return std::any_of(noBoilWords().begin(), noBoilWords().end(),
                       [&](std::u16string_view w) { return held.mayHold(w) && hasWord(lower, QStringView(w)); });
}

bool saysNoBoil(Line& l)
{
    // The pairs of letters the line holds turn most lines away without a scan.
    if (!l.noBoil) l.noBoil = (contains(l.wholeLower, "boil") || contains(l.wholeLower, "koch")) && saysNoBoil(l.wholeLower.text);
    return *l.noBoil;
}

int16_t plainKind(QStringView lower)
{
    const bool hop = hopNameIn(lower) || hasWord(lower, "hop") || hasWord(lower, "hops") || hasWord(lower, "pellets");
    const bool malt = namedGrainIn(lower) || fermentableIn(lower) || hasWord(lower, "malt") || hasWord(lower, "malz");
    const bool yeast = namesYeastMaker(lower) || hasWord(lower, "yeast") || hasWord(lower, "hefe");
    // "Yeast nutrient", "hop extract": an other ingredient's name holds the word.
    if (int(hop) + int(malt) + int(yeast) != 1 || namesOtherIngredient(lower)) return kNone;
    return hop ? kHops : malt ? kMalt : kYeast;
}

// Whether every number of a line is a target, whatever words stand around
// it ("Würze 12,5 °P, ungefähr 30 IBU", "Aim for 5.2% ABV and 25 EBC"): a
// gravity or degrees Plato, or a number a target's word stands right behind
// or before ("35 IBU", "IBU cca 35", "OG around 1.052"), words of about
// between them aside; and the line names no ingredient (a hop's IBU, "40 IBU
// Saaz", is its amount) and gives no weight or volume.
bool onlyTargetsGiven(const Line& l)
{
    if (l.flag == UnitFlag::Weight || l.flag == UnitFlag::Volume) return false;
    const QString& lower = l.wholeLower.text;
    auto targetWord = [](QStringView word) {
        return word != u"size" && word != u"type" &&
               std::any_of(targetWords().begin(), targetWords().end(), [&](const char* w) { return word == QLatin1StringView(w); });
    };
    auto qualifier = [](QStringView word) {
        return std::any_of(targetQualifiers().begin(), targetQualifiers().end(),
                           [&](const char* w) { return word == QLatin1StringView(w); });
    };
    bool any = false;
    for (const NumberToken& t : l.tokens.numbers) {
        if (t.role == NumberToken::Role::Point || t.role == NumberToken::Role::ProductCode ||
            t.role == NumberToken::Role::NamePart || t.role == NumberToken::Role::Clock)
            continue;
        any = true;
        const auto entry = std::find_if(l.ledger.entries().begin(), l.ledger.entries().end(),
                                        [&](const LedgerEntry& e) { return e.begin == t.begin; });
        if (entry != l.ledger.entries().end() && entry->field == Field::Reason) continue; // a gravity, degrees Plato
        // A percentage on a line of the alcohol ("ABV should end up around 6.5%").
        if (t.role == NumberToken::Role::Percent &&
            (hasWord(lower, "abv") || hasWord(lower, "alc") || hasWord(lower, "alcohol") || hasWord(lower, "alkohol")))
            continue;
        // The word behind it, a percent sign between ("5.2% ABV").
        qsizetype k = t.end;
        while (k < lower.size() && (lower[k] == u' ' || lower[k] == u'%')) ++k;
        qsizetype e = k;
        while (e < lower.size() && lower[e].isLetter()) ++e;
        if (e > k && targetWord(QStringView(lower).sliced(k, e - k))) continue;
        // The word before it, words of about and marks between ("IBU: ~35", "Farbe etwa 20").
        bool before = false;
        for (qsizetype b = t.begin; b > 0;) {
            while (b > 0 && !lower[b - 1].isLetter()) {
                if (lower[b - 1].isDigit()) return false;
                --b;
            }
            qsizetype w = b;
            while (w > 0 && lower[w - 1].isLetter()) --w;
            const QStringView word = QStringView(lower).sliced(w, b - w);
            if (word.isEmpty()) break;
            if (targetWord(word)) {
                before = true;
                break;
            }
            if (!qualifier(word)) break;
            b = w;
        }
        if (!before) return false;
    }
    return any && !namesKnownIngredient(l) && plainKind(lower) == kNone;
}

// Where a rule's ingredient takes its kind from, when its kind is none of the four.
constexpr int16_t kByWord = 10;    // the kind table's word in the line
constexpr int16_t kBySection = 11; // the heading the line stands under


// The rules, tried in order: the first whose test holds decides the line.
// A test only looks; it changes nothing of the line but what it found
// (the batch a batch line says).
const std::vector<LineRule>& lineRules()
{
    using O = LineOutcome;
    static const std::vector<LineRule> rules = {
        {"number too large", [](Line& l, LineContext&) { return l.refused; }, O::Refused},
        // "1-2-3 oz Fuggles": more numbers than an amount holds. The line is
        // told, never read with an amount of none.
        {"amount not read", [](Line& l, LineContext&) { return l.problem; }, O::Refused},
        // "Mash at 65 °C for 75 min, then boil 80 min", "Sparge to collect
        // 28 L": the boil's facts among the steps, never taken for a step's.
        {"boil among steps or notes",
         [](Line& l, LineContext& c) {
             if (c.starter || l.flag == UnitFlag::Weight) return false;
             c.said = boilInClauses(l);
             return c.said.has_value();
         },
         O::Batch},
        // "Prime with 110 g white sugar", "Bottle with 3 oz cane sugar",
        // "Primed the cask with 75 g of cane sugar.", "1.8 vols, carbonated
        // with 90 g sugar": sugar that primes goes to the conditioning, never
        // into the gravity, whether the line reads as a sentence or not.
        {"priming by its verb",
         [](Line& l, LineContext&) {
             if (l.amountAt <= 1 || !amountMeasured(l) || l.flag == UnitFlag::Volume) return false;
             const QStringView before = QStringView(l.wholeLower.text).first(l.amountAt - 1);
             if (!before.contains(u"with") || !(l.wordKind == kMalt || fermentableIn(l.wholeLower.text))) return false;
             static const QRegularExpression verb(QStringLiteral(
                 "(?:^|[,;]\\s*)%1(?:\\s+[^\\s,;0-9]+){0,3}?\\s+with\\s+(?:about\\s+|approx\\.?\\s+|~\\s*)?$")
                                                      .arg(alternatives(primingVerbs())));
             l.primes = verb.match(before).hasMatch();
             return l.primes;
         },
         O::Ingredient, kMalt},
        // "Carbonation: 100 g table sugar", "Bottle conditioning: 90 g
        // dextrose", "Bottling - 5 oz corn sugar": a label of the priming of
        // a few words before the sugar, with its colon or its dash.
        {"priming by its label",
         [](Line& l, LineContext&) {
             if (l.amountAt <= 1 || !amountMeasured(l) || l.flag == UnitFlag::Volume) return false;
             if (!(l.wordKind == kMalt || fermentableIn(l.wholeLower.text))) return false;
             static const QRegularExpression label(QStringLiteral("^([^:0-9]+?)\\s*(?::|\\s[-\u2013\u2014])\\s*$"));
             const QRegularExpressionMatch m = label.match(QStringView(l.wholeLower.text).first(l.amountAt - 1));
             l.primes = m.hasMatch() && namesPriming(m.capturedView(1));
             return l.primes;
         },
         O::Ingredient, kMalt},
        // "1 x 1.8 kg tin of bitter kit (pre-hopped)", "3.3 lb hopped amber
        // LME", "1 can Coopers pre-hopped stout": malt extract with its hops in
        // it, whose bitterness no line says. A kit's word counts outside
        // brackets ("1 lb Crystal (from the kit)" is a crystal malt), and a
        // line that names a hop is a hop's ("1 oz Citra, dry hopped").
        {"kit or hopped extract",
         [](Line& l, LineContext&) {
             if (!givesAmount(l) || !(l.wordKind == kMalt || l.wordKind == kNone)) return false;
             // Every word of it holds one of these: most lines are passed by on their pairs.
             if (!contains(l.wholeLower, "hopp") && !contains(l.wholeLower, "hopft") && !contains(l.wholeLower, "kit")) return false;
             const QString& lower = l.wholeLower.text;
             if (hopNameIn(lower) || hopVarietyIn(lower)) return false;
             if (saysHopped(lower)) return true;
             const QString outside = outsideBrackets(lower);
             return std::any_of(kitWords().begin(), kitWords().end(),
                                [&](std::u16string_view w) { return hasWord(outside, QStringView(w)); });
         },
         O::HoppedExtract},
        // "We threw in 1 oz Warrior at 60 min and it was plenty.", "Last time
        // I added 1 lb of honey", a kit's step "3. Add the first 1 oz of
        // Saaz": told, never a row and never dropped.
        {"sentence gives an amount",
         [](Line& l, LineContext&) {
             if (!amountMeasured(l) || l.flag == UnitFlag::Volume) return false;
             const QStringView beforeAmount = QStringView(l.wholeLower.text).first(std::max(l.amountAt - 1, 0));
             const bool speaker = firstWord(beforeAmount, false, [](QStringView word, qsizetype) {
                                      return word == u"i" || oneOfWords(word, sentenceWords());
                                  }).has_value();
             // A malt or a yeast known by its kind's word or code ("4 oz of
             // chocolate malt", "2 packs of US-05") is an ingredient as much
             // as one the tables name.
             // Asked last: most lines with an amount are no sentence.
             auto ingredient = [&l] { return namesKnownIngredient(l) || l.wordKind == kMalt || l.wordKind == kYeast; };
             return (isSentence(l) || (proseOf(l) && (startsWithStepWord(l.wholeLower.text) || speaker))) && ingredient();
         },
         O::SentenceAmount},
        // "We got 26 litres into the boiler", "Made up to 23 litres in the
        // fermenting bucket", "28 L went into the kettle": the volume of the
        // wort, in any verb and order, where the sentence says nothing else.
        {"volume of the wort in a sentence",
         [](Line& l, LineContext& c) {
             if (c.starter || c.section.water || l.flag != UnitFlag::Volume) return false;
             std::optional<BatchSaid> said = wortVolumeSaid(l);
             if (!said || (!proseOf(l) && !isSentence(l))) return false;
             c.said = std::move(said);
             return true;
         },
         O::Batch},
        // Any other step of a kit's numbered instructions ("1. Heat 2.5
        // gallons of water to 155F"): nothing.
        {"step of a numbered list",
         [](Line& l, LineContext& c) {
             return c.listNumbered && proseOf(l) &&
                    (startsWithStepWord(l.wholeLower.text) || holdsSentenceWord(l.wholeLower.text));
         },
         O::BrewingStep, kNone, "a step of the brewing"},
        {"sentence", [](Line& l, LineContext&) { return isSentence(l); }, O::Note, kNone, "a sentence"},
        // "Degas twice a day until the 1/3 sugar break": a step, with no amount of anything.
        {"step of the brewing",
         [](Line& l, LineContext&) {
             return !l.stageWord && !amountWithUnit(l) && proseOf(l) && startsWithStepWord(l.wholeLower.text);
         },
         O::BrewingStep, kNone, "a step of the brewing"},
        // "2 g/L Cascade", "0.5 oz per gallon": never taken as the amount.
        {"amount per volume",
         [](Line& l, LineContext&) {
             // "per 5 gal" as well as "per gallon", wherever it stands.
             static const QRegularExpression perVolume(QStringLiteral(
                 "[0-9]\\s*[a-z.]*\\s*/%2\\b|\\b%1\\s+(?:[0-9]+(?:\\.[0-9]+)?\\s*)?%2\\b")
                                                           .arg(alternatives(perWords()), alternatives(batchVolumeWords())));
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
         O::BrewingStep, kNone, "the size of a pot"},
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
         O::BrewingStep, kNone, "the water of the mash"},
        // "Speise: 1,2 l vor dem Hopfen abgezogen": no batch, told.
        {"volume of nothing known", [](Line&, LineContext& c) { return c.said.has_value(); }, O::UnknownAmount},
        {"water under its heading",
         [](Line& l, LineContext& c) { return c.section.water && l.flag == UnitFlag::Volume; }, O::BrewingStep, kNone, "water"},
        // "Crystal 60L 7%": a share of the bill, the L a colour; no amount is made up.
        {"malt by its share without an amount",
         [](Line& l, LineContext&) {
             return l.wordKind == kMalt && l.flag == UnitFlag::Volume &&
                    std::any_of(l.tokens.numbers.begin(), l.tokens.numbers.end(),
                                [](const NumberToken& t) { return t.role == NumberToken::Role::Percent; });
         },
         O::MissingAmount},
        // "1 gallon honey", "Maple syrup 1 qt": a malt or sugar is weighed.
        {"malt by volume", [](Line& l, LineContext&) { return l.wordKind == kMalt && l.flag == UnitFlag::Volume; },
         O::ByVolume},
        // "OG 12 °P, about 30 IBU", "Stammwürze 12,5 °P", "Colour: 16 EBC".
        {"target", [](Line& l, LineContext&) { return isTargetLine(l.wholeLower.text); }, O::Target, kNone, "a target"},
        // "No boil", "OG 1.048, no boil this time": wherever the line says it.
        {"no boil", [](Line& l, LineContext&) { return !amountWithUnit(l) && saysNoBoil(l); }, O::NoBoil},
        // "Boil time: 90 min", "60 minute boil": not 60 ounces of a hop.
        {"length of the boil", [](Line& l, LineContext&) { return boilLength(l.wholeLower.text).has_value(); },
         O::BoilLength},
        // "3/16 10:15 am: moved it down".
        {"log line with its time of day",
         [](Line& l, LineContext&) {
             static const QRegularExpression clock(QStringLiteral("\\b[0-9]{1,2}:[0-9]{2}\\b|\\b[0-9]{1,2} ?(?:am|pm)\\b"));
             const QString& lower = l.wholeLower.text;
             return (lower.contains(u':') || lower.contains(u"am") || lower.contains(u"pm")) && clock.match(lower).hasMatch() &&
                    !amountMeasured(l);
         },
         O::Note, kNone, "a time of day"},
        // "Total grain 12.5 lb".
        {"total",
         [](Line& l, LineContext&) {
             return hasWord(l.wholeLower.text, u"total") || l.wholeLower.text.startsWith(u"gesamt");
         },
         O::Note, kNone, "a total"},
        // "Day 1-7: 50F", "Tag 3: Hopfenstopfen".
        // "Tag 3: 50 g Citra hopfenstopfen" gives a weight of an ingredient: it is read.
        {"schedule by days",
         [](Line& l, LineContext&) {
             static const QRegularExpression dayOf(QStringLiteral("^%1\\s*[0-9]").arg(alternatives(dayWords())));
             const QString& lower = l.wholeLower.text;
             return l.flag != UnitFlag::Weight && std::any_of(dayWords().begin(), dayWords().end(), [&](std::u16string_view w) { return lower.startsWith(QStringView(w)); }) &&
                    dayOf.match(lower).hasMatch();
         },
         O::Note, kNone, "a day of the schedule"},
        {"stage of the fermentation", [](Line& l, LineContext&) { return isStageLine(l); }, O::Stage},
        // "Diacetyl rest: 3 days at 65F", "Cold crash 2 days at 34F": the recipe keeps no rest.
        {"rest on the way",
         [](Line& l, LineContext&) { return !l.stageWord && !amountWithUnit(l) && namesRest(l.wholeLower.text); },
         O::BrewingStep, kNone, "a rest on the way"},
        // "Ca 100 / SO4 200 / Cl 50": the ions of a water, no salt of it.
        {"water profile", [](Line& l, LineContext&) { return namesIons(l.wholeLower.text) >= 2; }, O::Note, kNone,
         "a water profile"},
        // "Taste Rating (out of 50): 35.0".
        {"rating",
         [](Line& l, LineContext&) {
             return hasWord(l.wholeLower.text, "rating") || hasWord(l.wholeLower.text, "score") ||
                    l.wholeLower.text.contains(u"out of");
         },
         O::Note, kNone, "a rating"},
        // "Mash 66C for 60 min", "Sparge at 168F", "Rest at 72C": a temperature is no amount.
        {"step of the mash",
         [](Line& l, LineContext&) {
             return (isMashLine(l.wholeLower.text) && l.flag != UnitFlag::Weight) ||
                    (l.amountIsTemperature && !l.unitWord && l.wordKind != kYeast);
         },
         O::BrewingStep, kNone, "a step of the mash"},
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
         O::Target, kNone, "a target"},
        // "Würze 12,5 °P, ungefähr 30 IBU": every number a target, whatever words stand around them.
        {"targets with words between", [](Line& l, LineContext&) { return onlyTargetsGiven(l); }, O::Target, kNone,
         "a target"},
        // A long name of a yeast ("White Labs WLP004 Irish Ale Yeast") is no prose.
        // A sentence says why its numbers are no ingredient's; a long line
        // that does not read as one leaves its numbers to be told.
        {"sentence without an amount",
         [](Line& l, LineContext&) {
             return proseWithoutAmount(l) && (endsAsSentence(l.whole) || holdsSentenceWord(l.wholeLower.text));
         },
         O::Note, kNone, "a sentence"},
        {"prose without an amount", [](Line& l, LineContext&) { return proseWithoutAmount(l); }, O::Note},
        // A starter belongs to a yeast; a line about a starter that names none is a step.
        {"starter",
         [](Line& l, LineContext& c) {
             return c.starter && l.wordKind != kYeast && !l.productCode && !namesYeastMaker(l.wholeLower.text) &&
                    c.section.kind != kYeast;
         },
         O::BrewingStep, kNone, "a yeast's starter"},
        // A label of hops, malts or yeast gives its kind to its line; a line
        // whose words name another of these beyond doubt ("Yeast: 2 oz
        // Cascade") cannot be of it, and is told. Below a heading, whose part
        // may have ended without a word, such a line is read by its own words.
        {"another kind than its label",
         [](Line& l, LineContext& c) {
             const int16_t k = c.section.kind;
             if (!c.section.label || !(k == kMalt || k == kHops || k == kYeast) || !givesAmount(l)) return false;
             const int16_t named = plainKind(namingWords(l));
             return named != kNone && named != k;
         },
         O::OtherKind},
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
                                [&](std::u16string_view w) { return held.mayHold(w) && holds(lower, w); }) &&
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
        {"kind word in a note", [](Line& l, LineContext&) { return l.wordKind != kNone && l.wordKind != kYeast; }, O::Note, kNone, "a note"},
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

std::optional<NotTaken> notTakenIn(const Line& l, LineOutcome outcome)
{
    const bool nothing = outcome == LineOutcome::Note || outcome == LineOutcome::BrewingStep || outcome == LineOutcome::Target;
    if (outcome == LineOutcome::Stage) {
        // A stage whose temperatures all went to its pitching or to a
        // change on the way ("pitch at 9 C, free rise to 12 C") took none.
        if (l.ledger.taken(Field::StageTemp)) return std::nullopt;
        for (const LedgerEntry& e : l.ledger.entries())
            if (e.field == Field::Reason && e.by &&
                (qstrcmp(e.by, "the temperature it is pitched at") == 0 || qstrcmp(e.by, "a later temperature of the stage") == 0))
                for (const NumberToken& t : l.tokens.numbers)
                    if (t.begin == e.begin) return NotTaken{withItsUnit(l, t), false};
        return std::nullopt;
    }
    if (!nothing) return std::nullopt;
    const QString& lower = l.wholeLower.text;
    // Most lines give no volume, temperature or weight at all, and few name
    // the kettle, the fermenter or the fermentation.
    bool volume = false, temperature = false, weight = false;
    // An amount of an ingredient: a weight or a measure, no bitterness ("35 IBU").
    auto measure = [](const NumberToken& t) {
        return t.unit && t.unit->flag != UnitFlag::Volume && qstrcmp(t.unit->unit, "ibu") != 0 && qstrcmp(t.unit->unit, "hbu") != 0;
    };
    for (const NumberToken& t : l.tokens.numbers) {
        if (t.role != NumberToken::Role::Amount) continue;
        volume = volume || (t.unit && t.unit->flag == UnitFlag::Volume);
        temperature = temperature || t.temperature || t.scale != Scale::None;
        weight = weight || measure(t);
    }
    // A volume of an ingredient measured so ("2 L of apple juice") is an ingredient's amount.
    const bool juice = volume && holdsWordOf(lower, volumeIngredientWords(), l.wholeLower);
    volume = volume && (holdsWordOf(lower, kettleWords(), l.wholeLower) || holdsWordOf(lower, fermenterWords(), l.wholeLower));
    temperature = temperature && holdsWordOf(lower, fermentingWords(), l.wholeLower);
    if (juice)
        for (const NumberToken& t : l.tokens.numbers)
            if (t.role == NumberToken::Role::Amount && t.unit && t.unit->flag == UnitFlag::Volume) return NotTaken{withItsUnit(l, t), true};
    if (volume || temperature) {
        const std::vector<QStringView> clauses = clausesOf(lower);
        for (const NumberToken& t : l.tokens.numbers)
            if ((volume && wortVolumeAt(l, clauses, t)) || (temperature && fermentingTemperature(l, clauses, t)))
                return NotTaken{withItsUnit(l, t), false};
    }
    // A weight written in words ("Thirty grams of Hallertauer"): a unit of
    // weight as a word of the line, no number before it.
    if (!weight && l.tokens.numbers.empty() && outcome == LineOutcome::Note)
        firstWord(lower, false, [&](QStringView word, qsizetype) {
            const UnitWord* u = unitWordAt(word);
            weight = u && u->flag == UnitFlag::Weight && word.size() > 2;
            return weight;
        });
    if (!weight || (outcome == LineOutcome::Target && l.reason)) return std::nullopt;
    // An amount of an ingredient the line names ("Cascade 2 oz, but only if
    // it is fresh" in a note): told, never dropped.
    // A hop's word alone names the use ("the dry hop comes to 80 g"), as a
    // sentence's amount is read.
    if (!(((l.wordKind == kMalt || l.wordKind == kYeast) && !l.kindByMeasure) || namesKnownIngredient(l))) return std::nullopt;
    for (const NumberToken& t : l.tokens.numbers)
        if (t.role == NumberToken::Role::Amount && measure(t) && !t.temperature) return NotTaken{withItsUnit(l, t), true};
    if (l.tokens.numbers.empty()) return NotTaken{l.whole.toString(), true};
    return std::nullopt;
}

namespace {

// Whether a number is written as a gravity is ("1.048", "0.998", "1.048-1.052").
bool gravityText(QStringView text)
{
    auto one = [](QStringView g) {
        return g.size() == 5 && g[1] == u'.' && g[2].isDigit() && g[3].isDigit() && g[4].isDigit() &&
               ((g[0] == u'1' && (g[2] == u'0' || g[2] == u'1')) || (g[0] == u'0' && g[2] == u'9' && g[3] == u'9'));
    };
    const qsizetype dash = text.indexOf(u'-');
    return dash < 0 ? one(text) : one(text.first(dash)) && one(text.sliced(dash + 1));
}

} // namespace

void takeTargets(Line& l)
{
    const QString& lower = l.wholeLower.text;
    for (const NumberToken& t : l.tokens.numbers) {
        if (t.role == NumberToken::Role::Point || t.role == NumberToken::Role::ProductCode) continue;
        const QStringView text = QStringView(lower).sliced(t.begin, t.end - t.begin);
        qsizetype k = t.end;
        while (k < lower.size() && lower[k] == u' ') ++k;
        const QStringView after = QStringView(lower).sliced(k);
        // The word before the number, by its last letter first: most numbers have none of these.
        qsizetype b = t.begin;
        while (b > 0 && lower[b - 1] == u' ') --b;
        const bool ph = b >= 2 && lower[b - 1] == u'h' && lower[b - 2] == u'p' && (b == 2 || !lower[b - 3].isLetter());
        const char16_t next = after.isEmpty() ? 0 : after[0].unicode();
        const char* what = nullptr;
        if (!t.unit && text.size() >= 5 && text[1] == u'.' && gravityText(text))
            what = "a gravity";
        else if ((next == u'\u00B0' || next == u'p') &&
                 (after.startsWith(u"\u00B0p") || after.startsWith(u"\u00B0 p") || after.startsWith(u"plato")))
            what = "a gravity in degrees Plato";
        else if (ph)
            what = "a pH";
        else if (next == u'v' && !t.unit && after.startsWith(u"vol") && !after.startsWith(u"volume "))
            what = "a carbonation";
        else if ((next == u'p' || next == u'b') &&
                 (after.startsWith(u"psi") || after.startsWith(u"bar ") || after == u"bar" || after.startsWith(u"beer gas")))
            what = "a pressure or gas of the serving";
        if (what) l.ledger.takeAt(t.begin, Field::Reason, what);
    }
    // A gravity taken out with an "@" ("Pre-boil: 6.5 gal @ 1.046").
    for (const LedgerEntry& e : l.ledger.entries())
        if (e.begin < 0 && e.field == Field::None && gravityText(e.text))
            l.ledger.takeText(e.text, Field::Reason, "a gravity");
}

// Decides what the line is: reads its kind word, amount and unit, then
// tries the rules in order. The line keeps the name of the rule that decided
// it, and an ingredient its kind.
LineOutcome decideLine(Line& l, LineContext& c)
{
    findKind(l);
    // A heading or label of yeast gives its kind to a line whose only kind
    // word is a measure's ("Yeast: Voss kveik, 2 tsp"); a spoon of a malt or
    // a hop there is none.
    if (l.kindByMeasure && c.section.kind == kYeast) l.wordKind = kYeast;
    findQuantity(l);
    if (!l.refused) findUnit(l);
    for (const LineRule& r : lineRules()) {
        if (!r.test(l, c)) continue;
        l.rule = r.name;
        l.reason = r.reason;
        if (r.outcome == LineOutcome::Ingredient) {
            l.kind = r.kind == kByWord ? l.wordKind : r.kind == kBySection ? c.section.kind : r.kind;
            // A grain of the grain bill is mashed ("Grains: 2 kg froment cru").
            if (r.kind == kBySection && c.section.grain) l.mashed = true;
        }
        return r.outcome;
    }
    return LineOutcome::Note; // the last rule holds for every line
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
    // A mini mash or a partial mash: its grains are mashed beside the extract.
    if (lower.contains(u"mini mash") || lower.contains(u"mini-mash") || lower.contains(u"minimash") ||
        lower.contains(u"partial mash")) {
        s.kind = kMalt;
        s.mashed = true;
        return s;
    }
    s.use = useIn(lower);
    s.whirlpool = s.use == HopUse::Whirlpool && namesBoilEnd(lower, true);
    s.priming = namesPriming(lower);
    if (s.use == HopUse::Steep)
        s.kind = kMalt;
    else if (s.use != HopUse::None || lower.contains(u"hop"))
        s.kind = kHops;
    else if (lower.contains(u"yeast"))
        s.kind = kYeast;
    else
        for (const SectionWord& w : sectionWords())
            if (holds(lower, QStringView(w.word))) {
                s.kind = w.kind;
                s.grain = w.grain;
                break;
            }
    // A heading of hops boiled or stood for a time gives its hops that time
    // ("Whirlpool 20 min @ 170F", "Hop stand 20 min at 80 °C", "Bittering (60 min)").
    if (s.kind == kHops && (s.use == HopUse::None || s.use == HopUse::Whirlpool)) {
        const QString piece = lower.toString();
        for (const NumberToken& t : tokenize(piece).numbers)
            if (t.role == NumberToken::Role::Time)
                if (const std::optional<double> m = minutesOf(piece, t)) {
                    s.minutes = m;
                    break;
                }
    }
    return s;
}

bool namesPriming(QStringView lower)
{
    if (std::any_of(primingWords().begin(), primingWords().end(),
                    [&](std::u16string_view w) { return holds(lower, QStringView(w).trimmed()); }))
        return true;
    int words = 0;
    bool priming = false;
    const bool other = firstWord(lower, true, [&](QStringView word, qsizetype) {
                           ++words;
                           priming = priming || oneOfWords(word, primingLabelWords());
                           return words > 3 || std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
                       }).has_value();
    return priming && !other;
}

// Whether the text before a colon is a label of a part of the recipe ("Dry
// hop day 2", "Whirlpool 20 min @ 170F", "Yeast", "Water"): every word of it
// is a word of such labels, and it names a part. "Citra" or "Cascade hops"
// name an ingredient instead.
bool isSectionLabel(QStringView lower)
{
    if (!hasLetter(lower) || firstWord(lower, false, [](QStringView word, qsizetype) {
            return !oneOfWords(word, sectionLabelWords());
        }))
        return false;
    const Section section = sectionOf(lower);
    return section.kind != kNone || section.priming;
}

} // namespace qv::reader
