#include "library/RecipeReader.h"
#include "library/ReaderHops.h"
#include "library/ReaderLexicon.h"
#include "library/ReaderLine.h"
#include "library/ReaderNames.h"
#include "library/ReaderNumbers.h"
#include "library/ReaderRules.h"
#include "library/ReaderTokens.h"
#include "library/ReaderWords.h"
#include "common/TextRules.h"
#include "library/NewRecipeWizard.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/RecipeScaling.h"

#include <QSet>
#include <QStringList>
#include <QVarLengthArray>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <vector>

namespace qv::reader {

namespace {

using namespace lexicon;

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
            out += fileNumber(*v);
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

// The scales a text writes its temperatures in, and the measures of its
// amounts: a temperature written without its scale ("19 degrees", "at
// 65") takes the scale the text writes its others in, or, where it writes
// none, the one its measures go with (Celsius beside kilograms and litres,
// Fahrenheit beside pounds and gallons). The text is looked at only when a
// line asks, as few texts hold such a temperature.
class TextScales {
public:
    TextScales() = default;
    explicit TextScales(QStringView text) : text_(text) {}
    // The scale of a temperature the text writes without one; none where
    // the text shows neither, or both alike.
    Scale bare() const
    {
        if (!bare_) bare_ = survey(text_);
        return *bare_;
    }

private:
    static Scale survey(QStringView text)
    {
        int celsius = 0, fahrenheit = 0, metric = 0, us = 0;
        const qsizetype n = text.size();
        auto scaleLetter = [&](qsizetype at, bool anyCase) {
            if (at >= n || (at + 1 < n && text[at + 1].isLetter())) return;
            const QChar c = text[at];
            if (c == u'C' || (anyCase && c == u'c')) ++celsius;
            if (c == u'F' || (anyCase && c == u'f')) ++fahrenheit;
        };
        for (qsizetype i = 0; i < n; ++i) {
            if (!text[i].isDigit() || (i > 0 && (text[i - 1].isLetterOrNumber() || text[i - 1] == u'.' || text[i - 1] == u',')))
                continue;
            qsizetype k = i;
            while (k < n && (text[k].isDigit() || text[k] == u'.' || text[k] == u',')) ++k;
            const qsizetype end = k;
            i = k - 1;
            while (k < n && text[k] == u' ') ++k;
            if (k >= n) continue;
            const QChar c = text[k];
            if (c == u'\u00B0' || c == u'\u00BA') {
                qsizetype s = k + 1;
                while (s < n && text[s] == u' ') ++s;
                scaleLetter(s, true);
                continue;
            }
            if (c == u'\u2103') ++celsius;
            if (c == u'\u2109') ++fahrenheit;
            if (!c.isLetter()) continue;
            // Glued to its number a small c or f is a scale ("20c"); apart, a capital ("20 C").
            scaleLetter(k, k == end);
            // The word behind, lower-cased in place of a copy of the text.
            char16_t buffer[12];
            const qsizetype size = std::min<qsizetype>(12, n - k);
            for (qsizetype b = 0; b < size; ++b) buffer[b] = text[k + b].toLower().unicode();
            const QStringView word(buffer, size);
            if (word.startsWith(u"deg")) {
                qsizetype s = k;
                while (s < n && text[s].isLetter()) ++s;
                while (s < n && (text[s] == u' ' || text[s] == u'.')) ++s;
                scaleLetter(s, true);
                continue;
            }
            if (const UnitWord* u = unitWordAt(word)) {
                const QLatin1StringView unit(u->unit);
                if (unit == QLatin1String("kg") || unit == QLatin1String("gr") || unit == QLatin1String("Liters") || unit == QLatin1String("mL"))
                    ++metric;
                else if (unit == QLatin1String("lbs") || unit == QLatin1String("oz") || unit == QLatin1String("US Gallons") ||
                         unit == QLatin1String("US Quarts"))
                    ++us;
            }
        }
        if (celsius != fahrenheit) return celsius > fahrenheit ? Scale::Celsius : Scale::Fahrenheit;
        if (celsius == 0 && metric != us) return metric > us ? Scale::Celsius : Scale::Fahrenheit;
        return Scale::None;
    }

    QStringView text_;
    mutable std::optional<Scale> bare_;
};

void yeastRules(Line& l)
{
    const int a = instr(lowerKeepingPlaces(l.name), QStringLiteral("attenuation:"));
    if (a > 0) {
        l.attenuation = numberAfter(l.name, a + 12) / 100;
        l.ledger.take(numberAfter(l.name, a + 12), Field::Attenuation);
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
    // or SRM, which the name then no longer holds ("Crystal Malt (150 EBC)",
    // "Chocolate malt 900 EBC colour").
    l.colour = 0;
    static const QRegularExpression scale(
        QStringLiteral("\\s*(\\()?\\s*([0-9]+(?:\\.[0-9]+)?)\\s*(ebc|srm)\\b(?:\\s*colou?r\\b)?\\s*(?(1)\\))"),
        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = scale.match(name); m.hasMatch()) {
        l.colour = lovibondOf(valueFrom(m.captured(2), 1), m.captured(3).compare(u"ebc", Qt::CaseInsensitive) == 0);
        if (!l.ledger.takeText(m.capturedView(2), Field::Colour)) l.ledger.take(valueFrom(m.captured(2), 1), Field::Colour);
        // The words on either side stay words of their own ("Crystal 150 EBC 6%").
        name = trim(name.replace(m.capturedStart(), m.capturedLength(), QLatin1Char(' ')));
        l.lowerName = lowerKeepingPlaces(name);
    }
    // The L of a weight ("(3.3 Lb)") marks no colour.
    int c = l.colour > 0 ? 0 : instr(name, QStringLiteral("L"));
    while (c > 0 && (charAt(name, c + 1) == u'b' || charAt(name, c + 1) == u'B')) c = instr(c + 1, name, QStringLiteral("L"));
    // Where the colour's mark ends: its L, the degrees' "°L", or the word "Lovibond".
    int markEnd = c;
    while (markEnd > 0 && markEnd < len(name) && charAt(name, markEnd + 1).isLetter()) ++markEnd;
    if (c > 1) {
        if (charAt(name, c - 1) == u'\u00B0' || charAt(name, c - 1) == u'\u00BA') --c;
        if (charAt(name, c - 1) == QLatin1Char(' ')) --c;
        if (!charAt(name, c - 1).isDigit() || charAt(name, c - 1).unicode() > 127) c = 0;
    }
    if (c == 1) c = 0;
    if (c == 0) markEnd = 0;
    if (c == 0 && l.colour == 0) {
        c = instr(lowerKeepingPlaces(name), QStringLiteral("lovi"));
        markEnd = c;
        while (markEnd > 0 && markEnd < len(name) && charAt(name, markEnd + 1).isLetter()) ++markEnd;
    }
    // The word colour after its mark ("120 Lovibond colour") goes with it.
    if (markEnd > 0) {
        static const QRegularExpression colourWord(QStringLiteral("^\\s*colou?r\\b"), QRegularExpression::CaseInsensitiveOption);
        if (const QRegularExpressionMatch m = colourWord.match(QStringView(name).sliced(markEnd)); m.hasMatch())
            markEnd += static_cast<int>(m.capturedLength());
    }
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
        if (l.colour > 0) l.ledger.take(l.colour, Field::Colour);
        const int numberStart = c;
        if (c > 1) --c;
        const int r = charAt(name, c) == QLatin1Char('(') ? instr(c + 1, name, QStringLiteral(")")) : 0;
        // A bracket that holds more than the colour ("(60L, 5%)") keeps the rest.
        const bool more = r > 0 && markEnd >= numberStart && markEnd + 1 < r &&
                          [&] {
                              const QStringView rest = QStringView(name).sliced(markEnd, r - 1 - markEnd);
                              return std::any_of(rest.begin(), rest.end(), [](QChar ch) { return ch.isLetterOrNumber(); });
                          }();
        if (more) {
            name = trim(name.left(numberStart - 1) + name.mid(markEnd));
        } else if (r > 0) {
            if (const auto head = leftOf(name, c - 1)) {
                if (r == len(name))
                    name = trim(*head);
                else if (charAt(name, r + 1) == QLatin1Char(','))
                    name = trim(*head) + trim(name.mid(r));
                else
                    name = trim(trim(*head) + QLatin1Char(' ') + trim(name.mid(r)));
            }
        } else if (l.colour > 0 && markEnd >= numberStart) {
            // A colour outside brackets ("Crystal 60L") is no part of the name either.
            name = trim(trim(name.left(numberStart - 1)) + QLatin1Char(' ') + trim(name.mid(markEnd)));
        }
    }
    // A crystal or caramel malt named with its colour ("Crystal 120",
    // "Caramunich 60"); beside a colour given in brackets the number is the
    // same colour in another scale ("Crystal 150 (56.8L)").
    {
        static const QRegularExpression crystal(
            QStringLiteral("\\b(?:crystal|caramel|cara[a-z]*)[ -]?([0-9]{1,3}(?:\\.[0-9]+)?)(?![0-9.]| ?%)(\\s?[\u00B0\u00BA]?l(?![a-z]))?"));
        if (const QRegularExpressionMatch m = crystal.match(lowerKeepingPlaces(name)); m.hasMatch()) {
            const double colour = valueFrom(m.captured(1), 1);
            if (colour > 0) {
                if (l.colour == 0) {
                    l.colour = colour;
                    l.ledger.take(colour, Field::Colour);
                } else {
                    l.ledger.take(colour, Field::Reason, "its colour in another scale");
                }
                // Its L goes with it ("Crystal 60L" beside a colour in EBC).
                const qsizetype end = m.hasCaptured(2) ? m.capturedEnd(2) : m.capturedEnd(1);
                name = trim(name.remove(m.capturedStart(1), end - m.capturedStart(1)));
                if (name.endsWith(u'-')) name = trim(name.chopped(1));
            }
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
        l.ledger.take(l.colour, Field::Colour);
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
    // A grain under a heading of a mini mash is mashed, extract or not.
    if (l.sectionMashed && namesGrain(l.wholeLower.text)) l.mashed = true;
    if (l.neverMashed || fermentable || l.use == HopUse::Steep) l.mashed = false;
}

} // namespace

// ---------------------------------------------------------------------------
// Word helpers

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

namespace {

// The details of one stage from its piece of a line; each number taken is
// kept in the ledger when there is one. A temperature written without its
// scale ("19 degrees", "at 65") takes `bare`, the scale the text writes its
// temperatures or its measures in; where that is none, the temperature is
// not set, and given back in `notRead` as the line writes it.
void stageDetails(const QString& text, int stage, RecipeLineSink& sink, Ledger* ledger, const TextScales* scales, QString* notRead)
{
    // The numbers of the line: the first with a time word close behind it is
    // the duration; the first with a temperature mark, else the first after
    // " at ", is the temperature.
    std::optional<std::pair<double, int>> duration;
    // The first temperature with its scale.
    bool hasMarked = false;
    double markedValue = 0;
    Scale markedScale = Scale::None;
    double atTemp = 0;
    bool atGiven = false; // a number after " at "
    int at = 0;
    for (const std::u16string_view w : atWords()) {
        const qsizetype i = text.indexOf(QStringView(w));
        if (i >= 0 && (at == 0 || i + 1 < at)) at = static_cast<int>(i) + 1;
    }
    // The numbers that are no length, with their scale and the text before them.
    struct Other {
        double value;
        Scale scale;
        QStringView before;
    };
    std::vector<Other> others;
    int lastEnd = 1;
    for (int p = findNumber(1, text, 1); p > 0;) {
        int e = p;
        while (e <= len(text) && isNumberChar(text[e - 1])) ++e;
        // A range is its middle ("10-14 days", "64-68F").
        if (e < len(text) && text[e - 1] == u'-' && text[e].isDigit()) {
            ++e;
            while (e <= len(text) && isNumberChar(text[e - 1])) ++e;
        }
        const double v = parseValue(QStringView(text).sliced(p - 1, e - p)).value;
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
                if (ledger) ledger->take(v, Field::StageLength);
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
            // A temperature in its scale is the stage's before one of degrees alone.
            if (scale != Scale::None && !pitch && (!hasMarked || (markedScale == Scale::Degrees && scale != Scale::Degrees))) {
                hasMarked = true;
                markedValue = v;
                markedScale = scale;
            }
            if (pitch && ledger) ledger->take(v, Field::Reason, "the temperature it is pitched at");
            if (at > 0 && p > at && !atGiven) {
                atTemp = v;
                atGiven = true;
            }
            if (!pitch) others.push_back({v, scale, QStringView(text).sliced(lastEnd - 1, p - lastEnd)});
        }
        lastEnd = e;
        p = findNumber(std::max(e, p + 1), text, 1);
    }
    // A temperature without its scale takes the text's, or is not set.
    if ((hasMarked && markedScale == Scale::Degrees) || (!hasMarked && atGiven)) {
        const Scale bare = scales ? scales->bare() : Scale::None;
        if (bare == Scale::None) {
            if (notRead) {
                const double t = hasMarked ? markedValue : atTemp;
                *notRead = hasMarked ? QStringLiteral("%1 degrees").arg(shortest(t)) : shortest(t);
            }
            hasMarked = atGiven = false;
        } else if (hasMarked) {
            markedScale = bare;
        } else {
            hasMarked = true;
            markedValue = atTemp;
            markedScale = bare;
        }
    }
    // A number no recipe holds sets nothing.
    if (duration && !holdsInRecipe(duration->first)) duration.reset();
    if (hasMarked && !holdsInRecipe(inRecipeScale(markedValue, markedScale, sink.celsius()))) hasMarked = false;
    if (atGiven && !holdsInRecipe(atTemp)) atGiven = false;
    if (duration) sink.setStageDuration(stage, shownNumber(duration->first, u"0"), duration->second);
    int vessel = 0;
    if (contains(text, "plastic"))
        vessel = 0;
    else if (contains(text, "glass"))
        vessel = 1;
    else if (contains(text, "stainless"))
        vessel = 2;
    sink.setStageVessel(stage, vessel);
    if (hasMarked) {
        sink.setStageTemp(stage, shownNumber(inRecipeScale(markedValue, markedScale, sink.celsius()), u"0"));
        if (ledger) ledger->take(markedValue, Field::StageTemp);
    } else if (atGiven) {
        sink.setStageTemp(stage, shownNumber(atTemp, u"0"));
        if (ledger) ledger->take(atTemp, Field::StageTemp);
    }
    if (!ledger) return;
    // What else the stage's line says of it: its temperature in the other
    // scale ("66F (19C)"), a temperature it rises or falls to on the way
    // ("then free rise to 72F"), the day of such a change ("at day 4").
    bool chosen = false;
    for (const Other& o : others) {
        const bool isChosen = !chosen && ((hasMarked && o.value == markedValue) || (!hasMarked && atGiven && o.value == atTemp));
        if (isChosen) {
            chosen = true;
            continue;
        }
        const QString before = o.before.toString().trimmed();
        const bool day = std::any_of(dayWords().begin(), dayWords().end(),
                                     [&](std::u16string_view w) { return before.endsWith(QStringView(w)); });
        const bool ramp = std::any_of(rampWords().begin(), rampWords().end(),
                                      [&](std::u16string_view w) { return holds(before, w); });
        const bool otherScale = hasMarked && o.scale != Scale::None && o.scale != markedScale &&
                                markedScale != Scale::Degrees && o.scale != Scale::Degrees &&
                                std::abs(inRecipeScale(markedValue, markedScale, o.scale == Scale::Celsius) - o.value) <= 1;
        if (day)
            ledger->take(o.value, Field::Reason, "the day of a change");
        else if (otherScale)
            ledger->take(o.value, Field::Reason, "the temperature in the other scale");
        else if (ramp && o.scale != Scale::None)
            ledger->take(o.value, Field::Reason, "a later temperature of the stage");
    }
}

} // namespace

void fermentationDetails(const QString& text, int stage, RecipeLineSink& sink)
{
    stageDetails(text, stage, sink, nullptr, nullptr, nullptr);
}

namespace {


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
    // The scales of its temperatures and measures.
    TextScales scales;
    // Told what each line's reading did, when someone asks.
    const LineObserver* observer = nullptr;
};

// What reading a line may change of the notes: put back when the line is
// told, so that a line told changes nothing.
struct NotesState {
    bool mashed = false;
    bool extract = false;
    int16_t batchUnit = -1;
    std::optional<std::pair<double, int16_t>> boil;
    bool noBoil = false;

    static NotesState of(const TextNotes* notes)
    {
        if (!notes) return {};
        return {notes->mashed, notes->extract, notes->batchUnit, notes->boil, notes->noBoil};
    }
    void restore(TextNotes* notes) const
    {
        if (!notes) return;
        notes->mashed = mashed;
        notes->extract = extract;
        notes->batchUnit = batchUnit;
        notes->boil = boil;
        notes->noBoil = noBoil;
    }
};

// The text of a refused value's message: the line it stands in, when the
// line is one of a text.
QString problemText(const TextNotes* notes)
{
    if (!notes || notes->lineText.isEmpty()) return problemMessage();
    return problemMessage() + QStringLiteral("\n\nLine %1: %2").arg(notes->lineNumber).arg(shownValue(notes->lineText));
}

// The batch and boil volumes and the efficiency of a batch line. The recipe
// takes the batch's volume unit; a boil written in another unit is turned
// into it. A boil given alone is turned into the unit of the batch the text
// gave, or of the recipe.
void batchLine(const BatchSaid& said, RecipeLineSink& sink, TextNotes* notes)
{
    auto convert = [](double v, int16_t from, int16_t to) {
        return from == to || from < 0 || to < 0 ? v : convertRecipeVolume(v, from, to);
    };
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
    if (batch) sink.setFermentVolume(*batch);
    if (boil) sink.setInitialBoilVolume(*boil);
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

QString numberNotReadMessage(const QString& number)
{
    return QStringLiteral("A line gives a number the Recipe Reader did not read (%1). Write one ingredient or fact a "
                          "line, with its amount, unit and time (1 oz Cascade - 60 min).")
        .arg(number);
}

QString nameMessage(const QString& name)
{
    return QStringLiteral("A line would name an ingredient \"%1\", which holds words that are no part of a name. "
                          "Write the name alone after the amount (1 oz Cascade - 60 min).")
        .arg(shownValue(name));
}

QString otherLanguageMessage()
{
    return QStringLiteral("A line is written in a language the Recipe Reader does not read, so it was not read. "
                          "Write it in English or German (1 oz Cascade hops - 60 min).");
}

QString otherKindMessage(int16_t kind, int16_t heading)
{
    static const char* const kinds[] = {"a malt", "a hop", "an other ingredient", "a yeast"};
    static const char* const headings[] = {"malts", "hops", "other ingredients", "yeast"};
    return QStringLiteral("A line names %1 under a heading or label of %2, so it was not read. Write it under a heading "
                          "of its kind (Hops: 1 oz Cascade - 60 min).")
        .arg(QLatin1StringView(kinds[kind]), QLatin1StringView(headings[heading]));
}

QString hoppedExtractMessage()
{
    return QStringLiteral("A line names a kit or a hopped malt extract, whose bitterness the Recipe Reader does not know, so it "
                          "was not read. Write its extract and its hops as lines of their own (1.5 kg Light LME, 25 g Fuggles "
                          "- 60 min).");
}

QString bareTemperatureMessage(const QString& temperature)
{
    return QStringLiteral("A line gives a temperature without its scale (%1), and the text writes no other temperature "
                          "or measure to read it by. Write its scale after it (19 \u00B0C, 66 \u00B0F).")
        .arg(shownValue(temperature));
}

QString ingredientNotTakenMessage(const QString& amount)
{
    return QStringLiteral("A line gives an amount of an ingredient (%1) among words the Recipe Reader does not read, so it "
                          "was not read. Write the ingredient as a line of its own (2 ml Lactic Acid).")
        .arg(shownValue(amount));
}

QString factNotTakenMessage(const QString& fact)
{
    return QStringLiteral("A line states a fact of the recipe (%1) that the Recipe Reader did not take. Write it as a line "
                          "of its own (Boil volume: 26 L, Primary: 14 days at 19 \u00B0C).")
        .arg(shownValue(fact));
}

QString byVolumeMessage()
{
    return QStringLiteral("A line gives a malt or sugar by volume, and a recipe weighs them. Write its weight "
                          "(1 lb Maple Syrup).");
}

QString noAmountMessage()
{
    return QStringLiteral("A line names an ingredient without its amount. Write the amount before the name "
                          "(1 tsp Irish Moss).");
}

// The stages a lower-cased line of the fermentation gives: one for each piece
// of it that names its own stage ("Primary 10 days at 65F, then secondary 5
// days", "Gärung: 14 Tage bei 11 °C, danach 4 Wochen Lagerung bei 1 °C").
// A piece that names none belongs to the piece before it ("..., in glass"),
// or, at the start, to the one after it ("Mash at 66C, then ferment at 18C").
QString stageLine(const QString& written, RecipeLineSink& sink, Ledger& ledger, const TextScales& scales)
{
    // A length or a temperature in words ("for two weeks", "a fortnight", "at
    // twelve degrees") is read as its number.
    QString spelled;
    if (written.contains(u"week") || written.contains(u"day") || written.contains(u"month") || written.contains(u"fortnight") ||
        written.contains(u"degree")) {
        static const QRegularExpression inWords(QStringLiteral("\\b(%1|an?)(\\s+|-)(?=(?:days?|weeks?|months?|degrees?)\\b)").arg([] {
            QStringList w;
            for (const NumberWord& n : numberWords()) w << QString::fromLatin1(n.word);
            return w.join(u'|');
        }()));
        static const QRegularExpression fortnight(QStringLiteral("\\ba\\s+fortnight\\b"));
        spelled = written;
        spelled.replace(fortnight, QStringLiteral("2 weeks"));
        for (QRegularExpressionMatch m = inWords.match(spelled); m.hasMatch(); m = inWords.match(spelled, m.capturedStart() + 1)) {
            int value = 1;
            for (const NumberWord& n : numberWords())
                if (m.captured(1) == QLatin1StringView(n.word)) value = n.value;
            spelled.replace(m.capturedStart(1), m.capturedLength(1), QString::number(value));
        }
    }
    const QString& whole = spelled.isEmpty() ? written : spelled;
    QString notRead;
    // A rest on the way ("dann Diacetylrast 2 Tage bei 14 °C") is no part
    // of a stage: its days do not add to the stage's.
    QString withoutRests;
    QStringList rests; // taken after the stages, which take their numbers first
    struct TakeRests {
        Ledger& ledger;
        const QStringList& rests;
        ~TakeRests()
        {
            for (const QString& r : rests) ledger.takeIn(r, Field::Reason, "a rest on the way");
        }
    } takeRests{ledger, rests};
    if (namesRest(whole)) {
        static const QRegularExpression mark(stageMarkPattern());
        QStringList kept;
        for (const QString& piece : whole.split(mark, Qt::SkipEmptyParts)) {
            if (!namesRest(piece) || stageWordIn(piece))
                kept << piece;
            else
                rests << piece;
        }
        withoutRests = kept.join(QStringLiteral(", "));
    }
    const QString& lower = withoutRests.isEmpty() ? whole : withoutRests;
    static const QRegularExpression marks(stageMarkPattern());
    // A line that names no stage is the primary's.
    const StageWord* const named = stageWordIn(lower);
    if (!named) {
        stageDetails(lower, 0, sink, &ledger, &scales, &notRead);
        return notRead;
    }
    // "Mash at 66C, then ferment at 18C": the mash's temperature is not the stage's.
    auto details = [&](const QString& piece, const StageWord* w) {
        const qsizetype at = isMashLine(piece) ? std::max<qsizetype>(piece.indexOf(QStringView(w->word)), 0) : 0;
        if (at > 0) ledger.takeIn(QStringView(piece).first(at), Field::Reason, "a step of the mash");
        stageDetails(piece.mid(at), w->stage, sink, &ledger, &scales, notRead.isEmpty() ? &notRead : nullptr);
    };
    // Most lines give one stage: no stage word stands behind their first mark.
    qsizetype mark = lower.size();
    for (const QChar m : {u',', u';'})
        if (const qsizetype i = lower.indexOf(m); i >= 0) mark = std::min(mark, i);
    for (const std::u16string_view m : stageMarks())
        if (const qsizetype i = lower.indexOf(QStringView(m)); i >= 0) mark = std::min(mark, i);
    if (mark == lower.size() || !stageWordIn(QStringView(lower).sliced(mark))) {
        details(lower, named);
        return notRead;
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
    for (const QString& piece : pieces) details(piece, stageWordIn(piece));
    return notRead;
}

// An ingredient line into its row (or into the priming of the fermentation).
LineResult ingredientLine(Line& l, RecipeLineSink& sink, TextNotes* notes, const Section& section, QString& tell)
{
    if (l.amountAt > 0) l.ledger.takeAt(l.amountAt - 1, Field::Amount);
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
    // A mark right behind the unit's word ("4 oz, secondary") starts what follows it.
    if (l.nameStart > 1) {
        qsizetype e = l.nameStart - 1;
        while (e < l.line.size() && (l.line[e].isLetter() || l.line[e] == u'.')) ++e;
        l.nameStart = static_cast<int>(e) + 1;
    }
    l.name = trimmedFrom(l.line, l.nameStart);
    // The word that counts it ("2 tablets", "1 Whirlfloc tablet", "1.00 Items
    // Whirlfloc Tablet") is no part of the name.
    if (l.countWord || (l.unit == QLatin1String("each") && l.unitWord)) {
        static const QRegularExpression count(QStringLiteral("(?:^|\\s)%1(?=[\\s,;.)]|$)").arg(alternatives(countWords())),
                                              QRegularExpression::CaseInsensitiveOption);
        l.name = trim(l.name.replace(count, QStringLiteral(" ")));
    }
    // The amount in another unit right behind the first ("1.4 kg (3 lb)
    // wildflower honey") stands behind the name, as it does after one.
    static const QRegularExpression otherUnit(QStringLiteral(
        "^(\\(\\s*[0-9]+(?:[.,][0-9]+)?\\s*(?:g|gr|grams?|kg|oz|ounces?|lbs?|pounds?|ml|l|liters?|litres?|gal|gallons?)\\.?\\s*\\))"
        "\\s*(?=[^\\W\\d])"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    if (l.name.startsWith(u'('))
        if (const QRegularExpressionMatch m = otherUnit.match(l.name); m.hasMatch())
            l.name = l.name.sliced(m.capturedEnd()) + QLatin1Char(' ') + m.captured(1);
    // An ingredient named before its amount ("Saaz 30g", "Citra 1 oz (12%)",
    // "Golden Promise 4 kg", "6-Row 2 lb"), with nothing but its alpha, share,
    // time or use behind the unit ("Citra 30g dry hop"): the name stands
    // before the amount.
    // So does the head of an other ingredient counted without a unit ("zest of 1 orange").
    QStringView noteBefore;
    if (l.amountAt > 1 && ((l.cutAtAmount && l.unitWord && (l.name.isEmpty() || !l.name[0].isLetter() ||
                                                             notesItsUse(lowerKeepingPlaces(l.name)))) ||
                           l.amountEndsLine || (l.kind == kOther && l.cutAtAmount && !l.unitWord))) {
        QString head = trim(l.whole.first(l.amountAt - 1).toString());
        while (!head.isEmpty() && oneOf(head.back(), ":,-")) head = trim(head.chopped(1));
        // The line was not cut where the amount ends it: the head is the name.
        if (l.amountEndsLine) l.name.clear();
        // A note behind the unit ("Irish Moss 1 tsp at 15 min", "Voss kveik, 1
        // sachet, pitched at 37 °C") is no part of the name; a hop's keeps
        // its time and use, which its rules take out.
        if (hasLetter(head) && l.kind != kHops && startsWithNoteWord(lowerKeepingPlaces(l.name))) {
            l.ledger.takeNote(l.name);
            l.name.clear();
        }
        if (hasLetter(head)) l.name = l.name.isEmpty() ? head : head + QLatin1Char(' ') + l.name;
    } else if (l.amountAt > 1) {
        // Before the amount of a line of a use or a day, with the name after
        // the amount, what stands says when it goes in ("DH day 5 - 50 g
        // Nelson Sauvin", "Dry hop 3 days before packaging: 1 oz Cascade"),
        // once the rules of its kind took their numbers; anything else there
        // is a fact of its own, and a number of it leaves the line to be read
        // in pieces or told.
        const QStringView head = QStringView(l.wholeLower.text).first(l.amountAt - 1);
        if (useIn(l.wholeLower.text) != HopUse::None || startsWithWordOf(head, dayWords())) {
            noteBefore = l.whole.first(l.amountAt - 1);
        } else {
            // Another ingredient named before the amount among other words
            // ("Swapped the Vienna for 500 g Munich"): the line speaks of two,
            // and is told.
            const QString lowerName = lowerKeepingPlaces(l.name);
            auto other = [&](const char* named) {
                return named && !lowerName.contains(QLatin1StringView(named)) &&
                       hasLetter(QString(head.toString()).remove(QLatin1StringView(named)));
            };
            const NamedGrain* grain = namedGrainIn(head);
            const Fermentable* sugar = fermentableIn(head);
            if (other(grain ? grain->word : nullptr) || other(hopNameIn(head)) || other(sugar ? sugar->word : nullptr)) {
                tell = sentenceAmountMessage();
                return LineResult::Done;
            }
        }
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
    // So does sugar a line primes, bottles or carbonates with ("Prime with 110 g white sugar").
    // Under a heading of the priming, a sugar with the unit of its amount
    // ("Carbonation:" above "1.8 vols, primed with 90 g sugar" gives no sugar of 1.8).
    if (p == 0 && ((section.priming && l.unitWord) || l.primes) && l.kind == kMalt) p = l.name.size() + 2;
    if (p > 0) {
        if (l.unit.isEmpty()) l.unit = QStringLiteral("Cups");
        // A name that begins with the word ("5 oz priming sugar") is the sugar's name whole.
        std::optional<QString> head = p > 1 ? leftOf(l.name, p - 2) : std::optional<QString>(l.name);
        // What it primes, or is dissolved in, is no part of its name
        // ("Traubenzucker auf 19 l Jungbier", "sugar in 2 dl water"), nor
        // what stands behind the word of the priming.
        if (head) {
            static const QRegularExpression primes(QStringLiteral("\\s+%1\\s+[0-9].*$").arg(alternatives(noteWords())),
                                                   QRegularExpression::CaseInsensitiveOption);
            if (const QRegularExpressionMatch m = primes.match(*head); m.hasMatch()) {
                l.ledger.takeIn(m.capturedView(), Field::Reason, "what it primes");
                head->truncate(m.capturedStart());
            }
            l.ledger.takeIn(QStringView(l.name).sliced(std::min<qsizetype>(head->size(), l.name.size())), Field::Reason,
                            "what it primes");
            l.ledger.takeIn(*head, Field::Priming, nullptr);
            // What is left of a note around it ("Corn Sugar (If" of "(if
            // priming)", "Of Cane Sugar." of a sentence) is no part of the name.
            static const QRegularExpression joined(QStringLiteral("^(?:of|with|von|mit)\\s+"), QRegularExpression::CaseInsensitiveOption);
            static const QRegularExpression loose(QStringLiteral("(?:[\\s,;:.\\-]+(?:if|for|to|as|zur|zum|the))*[\\s,;:.\\-]*$"),
                                                  QRegularExpression::CaseInsensitiveOption);
            if (const qsizetype open = head->lastIndexOf(u'('); open >= 0 && head->indexOf(u')', open) < 0) head->truncate(open);
            // A remark after a comma ("corn sugar, and pasteurize once they're carbed").
            if (const qsizetype comma = head->indexOf(u','); comma > 0) head->truncate(comma);
            head->remove(joined);
            head->remove(loose);
        }
        if (head)
            sink.setConditioning(shownNumber(l.quantity, u"0.0##") + QLatin1Char(' ') + l.unit +
                                 QStringLiteral(" - ") + *head);
        return LineResult::Done;
    }
    // Less than five pounds of corn sugar is the priming: five ounces are
    // less than five pounds too.
    const double perPound = l.unit == QLatin1String("oz") ? 16 : l.unit == QLatin1String("gr") ? 453.59 : 1;
    if (contains(l.lowerName, "corn sugar") && l.unit != QLatin1String("lbs") && l.unit != QLatin1String("kg") &&
        l.quantity / perPound < 5) {
        if (l.unit.isEmpty()) l.unit = QStringLiteral("Cups");
        sink.setConditioning(shownNumber(l.quantity, u"0.0##") + QLatin1Char(' ') + l.unit +
                             QStringLiteral(" - Corn Sugar"));
        return LineResult::Done;
    }

    // The time a malt, an other ingredient or a yeast goes in at ("@ 15 min",
    // "15 min - 1 tsp Irish moss"): its row has no field for it.
    if (l.kind != kHops) {
        if (l.atTimeAt >= 0) l.ledger.takeAt(l.atTimeAt, Field::Reason, "the time it goes in");
        if (l.atTimeInLine && !l.atTimeIsWord) l.ledger.takeAt(-1, Field::Reason, "the time it goes in");
    }
    if (l.kind == kMalt) {
        // Before a malt's colour is read from its name: "Last" is no Lovibond.
        cutTimeOfUse(l.name, l.ledger);
        l.lowerName = lowerKeepingPlaces(l.name);
    }
    if (l.kind == kHops) {
        hopRules(l, sink);
    } else if (l.kind == kYeast) {
        yeastRules(l);
    } else if (l.kind == kMalt) {
        maltRules(l);
    }
    if (!noteBefore.isEmpty()) l.ledger.takeNote(noteBefore);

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
            l.ledger.retake(Field::Amount, Field::Name, "its product number");
        } else if (l.unit == QLatin1String("gr") || l.unit == QLatin1String("kg") || l.unit == QLatin1String("mL") ||
                   l.unit == QLatin1String("tsp") || l.unit == QLatin1String("oz") || l.unit == QLatin1String("lbs")) {
            // Yeast is counted in packets, slants, starters or tubes: a weight
            // or volume of it is one of the default unit, and a count of
            // packets of a weight each ("3 x 11 g") is that many packets.
            l.quantity = l.countOfSize > 0 ? l.countOfSize : 1;
            l.unit = l.countOfSize > 0 ? QStringLiteral("packets") : QString();
        }
    }
    // A sugar added after the fermentation keeps what it is for in its name, not the words that say it.
    if (qstrcmp(l.rule, kSweetenedRule) == 0) {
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
    // A name holds nothing but the name, and is never empty. A line whose
    // name would hold more, or that leaves a number unread, adds no row: the
    // engine tells it.
    l.name = cleanName(l.name, l.kind, l.ledger);
    const std::optional<QString> notAName = addRow ? notOnlyAName(l.name, l.kind, l.ledger, l.whole) : std::nullopt;
    if (addRow && l.ledger.leftOver()) return LineResult::Done;
    if (notAName) {
        tell = nameMessage(*notAName);
        return LineResult::Done;
    }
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

// One amount written in two units joined by a slash or an "or" ("1.4 kg /
// 3 lb wildflower honey", "Honey 3 lb or 1.4 kg") as the reader reads one
// in brackets ("1.4 kg (3 lb)"): the second is the first in another unit.
// Two amounts that are not the same ("1 kg or 3 lb") are left as written.
// Empty when the line holds no such pair.
QString oneAmountInTwoUnits(QStringView line)
{
    if (!line.contains(u'/') && !holds(line, u" or ") && !holds(line, u" oder ")) return QString();
    static const QString unit = QStringLiteral("(kg|g|gr|grams?|oz|ounces?|lbs?|pounds?|ml|l|liters?|litres?|gal|gallons?)");
    static const QRegularExpression pair(
        QStringLiteral("([0-9]+(?:[.,][0-9]+)?)\\s*%1\\.?\\s*(?:/|\\s(?:or|oder)\\s)\\s*([0-9]+(?:[.,][0-9]+)?)\\s*%1\\b\\.?")
            .arg(unit),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pair.match(line);
    if (!m.hasMatch()) return QString();
    // Grams or litres of a unit; the gallon either gallon.
    auto measure = [](QString u) -> std::pair<char, double> {
        u = u.toLower();
        if (u == u"kg") return {'w', 1000};
        if (u == u"g" || u.startsWith(u"gr")) return {'w', 1};
        if (u == u"oz" || u.startsWith(u"ounce")) return {'w', 28.3495};
        if (u.startsWith(u"lb") || u.startsWith(u"pound")) return {'w', 453.592};
        if (u == u"ml") return {'v', 0.001};
        if (u.startsWith(u"gal")) return {'g', 3.785};
        return {'v', 1};
    };
    auto [kindA, perA] = measure(m.captured(2));
    auto [kindB, perB] = measure(m.captured(4));
    const double a = valueFrom(m.captured(1).replace(u',', u'.'), 1) * perA;
    const double b = valueFrom(m.captured(3).replace(u',', u'.'), 1) * perB;
    auto same = [](double x, double y) { return x > 0 && y > 0 && std::abs(x - y) <= 0.1 * std::max(x, y); };
    const bool agree = (kindA == 'w' && kindB == 'w' && same(a, b)) ||
                       (kindA != 'w' && kindB != 'w' &&
                        (same(a, b) || (kindA == 'g' && same(a / 3.785 * 4.546, b)) || (kindB == 'g' && same(a, b / 3.785 * 4.546))));
    if (!agree || (kindA == kindB && perA == perB)) return QString();
    return line.first(m.capturedStart()).toString() + m.captured(1) + QLatin1Char(' ') + m.captured(2) + QStringLiteral(" (") +
           m.captured(3) + QLatin1Char(' ') + m.captured(4) + QLatin1Char(')') + line.sliced(m.capturedEnd()).toString();
}

// The line without the marks a quoted mail ("> ", "> > ") and a list ("* ",
// "- ", "• ", "– ", a task's box "[ ]" or "[x]") put before it.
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
    // The box of a task list ("- [ ] ", "- [x] "), ticked or not, and a mark
    // of the list behind it.
    if (i + 3 < line.size() && line[i] == u'[' && line[i + 2] == u']' && line[i + 3] == u' ' &&
        (line[i + 1] == u' ' || line[i + 1] == u'x' || line[i + 1] == u'X'))
        return withoutListMark(line.sliced(i + 4));
    return line.sliced(i);
}

// The line without the prefix a chat or a log puts before each message: a
// date and a time of day, the one who wrote it and a colon
// ("05/11/2025, 20:15 - Jonas: 5 kg Pilsner Malz", "[20:15] Jonas: ...",
// "[2025-11-05 20:15:33] <Jonas> ..."), or a date and a time alone (the
// chat's own notices). The rest of the line is read as any line is.
QStringView withoutLogPrefix(QStringView line)
{
    // Its time of day stands within the first characters, with its colon.
    if (line.isEmpty() || !(line[0].isDigit() || line[0] == u'[') || !line.first(std::min<qsizetype>(line.size(), 32)).contains(u':'))
        return line;
    static const QRegularExpression prefix(QStringLiteral(
        "^\\[?\\s*(?:[0-9]{1,4}[./-][0-9]{1,2}[./-][0-9]{2,4},?\\s+)?([0-9]{1,2}):([0-9]{2})(?::[0-9]{2})?(?:\\s*[ap]\\.?m\\.?)?"
        "\\s*\\]?(?:\\s*[-\u2013\u2014:]\\s*|\\s+)(?:([^:\\[\\]<>]{1,40}?):(?:\\s+|$)|<[^<>]{1,40}>\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = prefix.match(line);
    if (!m.hasMatch() || m.captured(1).toInt() > 24 || m.captured(2).toInt() > 59) return line;
    // The one who wrote it is a name of a few words, never a label of the
    // recipe ("[20:15] Dry hop day 3: 50 g Citra").
    const QStringView name = m.capturedView(3);
    if (!name.isEmpty() && (name.count(u' ') > 3 || isSectionLabel(lowerKeepingPlaces(name)))) {
        const qsizetype end = m.capturedStart(3);
        return line.sliced(end).trimmed();
    }
    return line.sliced(m.capturedEnd()).trimmed();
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
            // The alternative runs to a mark, a number or a note word; its own
            // product number and a note of it in brackets are its own ("or
            // Wyeast 1272 (American Ale II) yeast").
            qsizetype end = from;
            while (end < lower.size()) {
                const QChar c = lower[end];
                if (c == u'(') {
                    const qsizetype close = lower.indexOf(u')', end);
                    if (close < 0 || std::any_of(lower.begin() + end, lower.begin() + close, [](QChar d) { return d.isDigit(); }))
                        break;
                    // The note ends the alternative: a kind's word after it is the line's.
                    end = close + 1;
                    break;
                }
                if (c == u' ' && end + 1 < lower.size() && lower[end + 1].isDigit()) {
                    qsizetype k = end + 1;
                    while (k < lower.size() && lower[k].isDigit()) ++k;
                    qsizetype w = k;
                    while (w < lower.size() && lower[w] == u' ') ++w;
                    const QStringView rest = QStringView(lower).sliced(w);
                    const bool productNumber = k - end - 1 >= 3 && (k == lower.size() || lower[k] == u' ' || lower[k] == u'(') &&
                                               !unitWordAt(rest) && !startsWithWordOf(rest, minuteWords());
                    if (!productNumber) break;
                    end = k;
                    continue;
                }
                if (c == u',' || c == u';' || c == u'@' || c == u'[') break;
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

// The changes of one line, kept until the engine has accounted for every
// number of the line: a line that is told changes nothing. What the recipe
// would show after them is read back as the recipe would show it.
class LineChanges : public RecipeLineSink {
public:
    explicit LineChanges(RecipeLineSink& target) : target_(target) {}

    double fermentVolume() const override { return ferment_ ? *ferment_ : target_.fermentVolume(); }
    double initialBoilVolume() const override { return boil_ ? *boil_ : target_.initialBoilVolume(); }
    double boilTimeShown() const override { return boilTime_ ? *boilTime_ : target_.boilTimeShown(); }
    int ingredientCount() const override { return target_.ingredientCount() + rows_; }
    int16_t volumeUnitsShown() const override { return units_ ? *units_ : target_.volumeUnitsShown(); }
    int16_t mashType() const override { return mash_ ? *mash_ : target_.mashType(); }
    bool celsius() const override { return target_.celsius(); }

    void setFermentVolume(double v) override
    {
        ferment_ = v;
        keep({Change::Ferment, 0, 0, {v}});
    }
    void setInitialBoilVolume(double v) override
    {
        boil_ = v;
        keep({Change::Boil, 0, 0, {v}});
    }
    void setVolumeUnits(int16_t i) override
    {
        units_ = i;
        keep({Change::Units, i});
    }
    void setMashEfficiency(double p) override { keep({Change::Efficiency, 0, 0, {p}}); }
    void setBoilTime(double m) override
    {
        // The recipe shows its boil time as a whole number.
        boilTime_ = val(shownNumber(m, u"0"));
        keep({Change::BoilTime, 0, 0, {m}});
    }
    void setMashType(int16_t t) override
    {
        mash_ = t;
        keep({Change::Mash, t});
    }
    void setStageDuration(int st, const QString& t, int u) override { keep({Change::StageDuration, int16_t(u), st, {}, t}); }
    void setStageVessel(int st, int v) override { keep({Change::StageVessel, int16_t(v), st}); }
    void setStageTemp(int st, const QString& t) override { keep({Change::StageTemp, 0, st, {}, t}); }
    void setConditioning(const QString& t) override { keep({Change::Conditioning, 0, 0, {}, t}); }
    void addIngredient(int16_t kind, const QString& name, double q, int16_t unit, double cost, double ch, double col,
                       int16_t mash) override
    {
        ++rows_;
        keep({Change::Ingredient, kind, unit, {q, cost, ch, col}, name, QString(), mash});
    }
    void recChanged() override { keep({Change::RecChanged}); }
    void recompute() override { keep({Change::Recompute}); }
    void setTitle(const QString& t) override { keep({Change::Title, 0, 0, {}, t}); }
    void takeDefaultMashTemps() override { keep({Change::MashTemps}); }
    void showMessage(const QString& text, const QString& title) override { keep({Change::Message, 0, 0, {}, text, title}); }

    // Whether the changes kept tell the user anything.
    bool tells() const
    {
        return std::any_of(changes_.begin(), changes_.end(), [](const Change& c) { return c.op == Change::Message; });
    }

    // The changes into the recipe they were kept for, in their order; of a
    // line the reading told, only what it tells.
    void commit(bool toldOnly = false)
    {
        for (const Change& c : changes_) {
            if (toldOnly && c.op != Change::Message) continue;
            switch (c.op) {
            case Change::Ferment: target_.setFermentVolume(c.d[0]); break;
            case Change::Boil: target_.setInitialBoilVolume(c.d[0]); break;
            case Change::Units: target_.setVolumeUnits(c.a); break;
            case Change::Efficiency: target_.setMashEfficiency(c.d[0]); break;
            case Change::BoilTime: target_.setBoilTime(c.d[0]); break;
            case Change::Mash: target_.setMashType(c.a); break;
            case Change::StageDuration: target_.setStageDuration(c.b, c.text, c.a); break;
            case Change::StageVessel: target_.setStageVessel(c.b, c.a); break;
            case Change::StageTemp: target_.setStageTemp(c.b, c.text); break;
            case Change::Conditioning: target_.setConditioning(c.text); break;
            case Change::Ingredient:
                target_.addIngredient(c.a, c.text, c.d[0], int16_t(c.b), c.d[1], c.d[2], c.d[3], c.mash);
                break;
            case Change::RecChanged: target_.recChanged(); break;
            case Change::Recompute: target_.recompute(); break;
            case Change::Title: target_.setTitle(c.text); break;
            case Change::MashTemps: target_.takeDefaultMashTemps(); break;
            case Change::Message: target_.showMessage(c.text, c.title); break;
            }
        }
        changes_.clear();
    }

private:
    // One change as the sink was asked for it.
    struct Change {
        enum Op : uint8_t {
            Ferment, Boil, Units, Efficiency, BoilTime, Mash, StageDuration, StageVessel, StageTemp,
            Conditioning, Ingredient, RecChanged, Recompute, Title, MashTemps, Message,
        };
        Change(Op o = Recompute, int16_t a_ = 0, int b_ = 0, std::array<double, 4> d_ = {}, QString text_ = {}, QString title_ = {},
               int16_t mash_ = 0)
            : op(o), a(a_), b(b_), d(d_), text(std::move(text_)), title(std::move(title_)), mash(mash_)
        {
        }
        Op op;
        int16_t a; // a unit, a kind, a vessel, a mash type
        int b;     // a stage, or an ingredient's unit
        std::array<double, 4> d;
        QString text;
        QString title;
        int16_t mash;
    };
    void keep(Change change) { changes_.append(std::move(change)); }
    RecipeLineSink& target_;
    // A line makes a few changes: they are kept without an allocation of their own.
    QVarLengthArray<Change, 8> changes_;
    std::optional<double> ferment_, boil_, boilTime_;
    std::optional<int16_t> units_, mash_;
    int rows_ = 0;
};

// What reading one line gave, before the engine has accounted for its numbers.
struct LineReading {
    LineResult result = LineResult::Done;
    LineOutcome outcome = LineOutcome::Note;
    const char* rule = "";
    const char* reason = nullptr; // why its numbers are no ingredient's, when the rule says so
    bool told = false;            // the reading told the line itself
    QString tell;                 // what the engine tells in place of all the line changed
    QString text;                 // the line with its numbers as read (a decimal comma as a point)
    bool measured = false;        // its amount has a unit or a count word behind it ("2 oz", "1 tablet")
    Ledger ledger;
};

// The numbers a piece of a line gives, as written.
QStringList numberTexts(QStringView text)
{
    const QString lower = lowerKeepingPlaces(text);
    QStringList out;
    for (const NumberToken& t : tokenize(lower).numbers)
        if (t.role != NumberToken::Role::Point) out << lower.sliced(t.begin, t.end - t.begin);
    return out;
}

// The numbers an edit of a line took out of it: those of before that after lacks.
QStringList numbersTakenOut(QStringView before, QStringView after)
{
    // Most edits take one piece out of the line ("@ 1.044"): its numbers,
    // when the piece stands apart from the numbers around it.
    qsizetype head = 0, tail = 0;
    while (head < after.size() && before[head] == after[head]) ++head;
    while (tail < after.size() - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
    if (head + tail == after.size() && before.size() > after.size()) {
        const QStringView cut = before.sliced(head, before.size() - head - tail);
        auto apart = [](QChar outside, QChar inside) { return !(isNumberChar(outside) || isNumberChar(inside)) || outside == u' ' || inside == u' '; };
        if ((head == 0 || apart(before[head - 1], cut.front())) && (tail == 0 || apart(before[before.size() - tail], cut.back())))
            return numberTexts(cut);
    }
    QStringList out = numberTexts(before);
    for (const QString& n : numberTexts(after)) out.removeOne(n);
    return out;
}

// A fact of the recipe that a step of the mash states beside it and no
// rule took (a volume collected, a batch, an efficiency: "Mash at 65 C,
// sparge at 78 C, collect 48 L pre-boil and 23 L into the fermenter"): the
// number, so that the line is told rather than read without it.
std::optional<QString> factOfTheRecipeIn(const Line& l)
{
    if (qstrcmp(l.rule, "step of the mash") != 0) return std::nullopt;
    const QString& lower = l.wholeLower.text;
    // The first word of such a fact, and where it ends ("batch sparge" is the
    // sparge's way, no batch).
    static const char16_t* const factWords[] = {u"collect", u"pre-boil", u"preboil", u"batch", u"fermenter", u"into the kettle"};
    qsizetype wordAt = -1, wordEnd = -1;
    for (const char16_t* w : factWords) {
        const QStringView word(w);
        for (qsizetype at = findIn(lower, word); at >= 0; at = findIn(lower, word, at + 1)) {
            if (word == u"batch" && QStringView(lower).sliced(at + word.size()).trimmed().startsWith(u"sparge")) continue;
            if (wordAt < 0 || at < wordAt) wordAt = at, wordEnd = at + word.size();
            break;
        }
    }
    // The volume the fact gives is the one nearest its word, before it ("28 L
    // pre-boil") or after it ("collect 48 L").
    const NumberToken* nearest = nullptr;
    qsizetype distance = 0;
    for (const NumberToken& t : l.tokens.numbers) {
        if (t.role == NumberToken::Role::Percent && namesEfficiency(lower)) return lower.sliced(t.begin, t.end - t.begin);
        const bool volume = t.role == NumberToken::Role::Amount && t.unit && t.unit->flag == UnitFlag::Volume;
        if (!volume || wordAt < 0) continue;
        const qsizetype d = t.begin >= wordEnd ? t.begin - wordEnd : wordAt >= t.end ? wordAt - t.end : 0;
        if (!nearest || d < distance) nearest = &t, distance = d;
    }
    if (nearest) return lower.sliced(nearest->begin, nearest->end - nearest->begin);
    return std::nullopt;
}

// One line read into `out`: what it is and what it changes; the engine
// (parseLine) then accounts for its numbers.
LineReading readLine(QStringView trimmed, RecipeLineSink& out, TextNotes* notes)
{
    LineReading r;
    // A message may quote another's prefix ("[20:15] Mia: 05/11/2025, 20:14 - Jonas: ...").
    // A text's lines come without their markup and marks of the page; a line
    // read alone is cleaned of them here.
    QString unmarked;
    if (!notes)
        if (std::optional<QString> u = withoutMarkup(trimmed)) {
            unmarked = oneBlankEach(*u);
            trimmed = unmarked;
        }
    QStringView message = withoutListMark(trimmed);
    if (!notes) message = trimPageMarks(message);
    for (QStringView next = withoutLogPrefix(message); next.size() != message.size(); next = withoutLogPrefix(message))
        message = trimPageMarks(withoutListMark(next));
    const QString plain = plainNumbers(message);
    trimmed = plain;
    // Numbers with a decimal comma are read as the text writes them; a line
    // alone shows its sign by its own numbers.
    QString readNumbers;
    if (trimmed.contains(u',') || trimmed.contains(u'.')) {
        TextNumbers own;
        if (!notes) own.survey(trimmed);
        if (!(notes ? notes->numbers : own).read(trimmed, readNumbers)) {
            r.rule = "number read two ways";
            r.told = true;
            out.showMessage(problemText(notes), QStringLiteral("Error"));
            return r;
        }
        if (!readNumbers.isEmpty()) trimmed = readNumbers;
    }
    // The line as read, shared with the text it was read from.
    r.text = readNumbers.isEmpty() ? plain : readNumbers;
    // Numbers taken out of the line before it is read, with what they were.
    std::vector<std::pair<QString, std::pair<Field, const char*>>> takenOut;
    auto takeOut = [&](QStringView before, QStringView after, Field field, const char* by) {
        for (const QString& n : numbersTakenOut(before, after)) takenOut.push_back({n, {field, by}});
    };
    QString oneAmount = oneAmountInTwoUnits(trimmed);
    if (!oneAmount.isEmpty()) trimmed = oneAmount;
    // The number of a numbered list ("1. 10 lb Maris Otter", "3. Add the
    // hops") is no part of the amount.
    static const QRegularExpression listNumber(
        QStringLiteral("^(?:[0-9]{1,2}[.)]|(?:step|schritt)\\s+[0-9]{1,2}\\s*[:.)])\\s+(?=[0-9.]|[^\\W\\d])"),
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption);
    QString unnumbered;
    if (!trimmed.isEmpty() && (trimmed[0].isDigit() || trimmed[0] == u'S' || trimmed[0] == u's')) {
        if (const QRegularExpressionMatch m = listNumber.match(trimmed); m.hasMatch()) {
            unnumbered = trimmed.sliced(m.capturedEnd()).toString();
            takeOut(trimmed, unnumbered, Field::Reason, "the number of a step in a list");
            trimmed = unnumbered;
        }
    }
    // The number of an addition after "#" ("Dry hop #1 - 2 oz Citra", "#2:
    // 1 oz Cascade"); "10# 2-row" are pounds, the mark behind the number.
    // A product's number ("Wyeast #1056") has more digits.
    static const QRegularExpression additionNumber(QStringLiteral("(?:^|(?<=[^\\s0-9])|(?<=[^0-9]\\s))#\\s?[0-9]{1,2}\\b\\s*[:.)]?"));
    QString unhashed;
    if (trimmed.contains(u'#')) {
        if (const QRegularExpressionMatch m = additionNumber.match(trimmed); m.hasMatch()) {
            unhashed = trimmed.first(m.capturedStart()).toString() + QLatin1Char(' ') + trimmed.sliced(m.capturedEnd()).toString();
            unhashed = oneBlankEach(unhashed);
            takeOut(trimmed, unhashed, Field::Reason, "the number of an addition");
            trimmed = unhashed;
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
    if (holds(trimmed, u"ish") || holds(trimmed, u" to ") || (spokenStart && spoken.match(trimmed).hasMatch())) {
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
    if (const QRegularExpressionMatch m = holds(trimmed, u"each") ? each.match(trimmed) : QRegularExpressionMatch();
        m.hasMatch()) {
        eachSum = fileNumber(valueFrom(m.captured(1), 1) * valueFrom(m.captured(2), 1)) + QLatin1Char(' ') +
                  m.captured(3) + trimmed.sliced(m.capturedEnd()).toString();
        takeOut(trimmed, eachSum, Field::Amount, "counted");
        trimmed = eachSum;
    }
    // A count of amounts ("2 x 1.5 oz Citra") is their sum.
    static const QRegularExpression times(
        QStringLiteral("^([0-9]+)\\s*[x\u00D7]\\s*([0-9]+(?:\\.[0-9]+)?)(?=\\s*[^\\W\\d])"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QString counted;
    double countOfSize = 0;
    if (const QRegularExpressionMatch m =
            trimmed.contains(u'x') || trimmed.contains(u'X') || trimmed.contains(u'\u00D7') ? times.match(trimmed)
                                                                                            : QRegularExpressionMatch();
        m.hasMatch()) {
        const double total = valueFrom(m.captured(1), 1) * valueFrom(m.captured(2), 1);
        countOfSize = valueFrom(m.captured(1), 1);
        counted = fileNumber(total) + trimmed.sliced(m.capturedEnd()).toString();
        takeOut(trimmed, counted, Field::Amount, "counted");
        trimmed = counted;
    }
    // A count after the name ("Protafloc tablet x1 @ 15 min", "Whirlfloc x 2")
    // is the amount, as before it ("2x Whirlfloc").
    // The name before it holds no amount, a code aside ("US-05 x 2").
    static const QRegularExpression countAfter(QStringLiteral("^(.*[^\\W\\d][^\\s]*)\\s+[x\u00D7]\\s?([0-9]+)(?![\\w.,/])"),
                                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QString countFirst;
    if (const QRegularExpressionMatch m =
            trimmed.contains(u'x') || trimmed.contains(u'X') || trimmed.contains(u'\u00D7') ? countAfter.match(trimmed)
                                                                                            : QRegularExpressionMatch();
        m.hasMatch()) {
        const LineTokens name = tokenize(lowerKeepingPlaces(m.capturedView(1)));
        if (std::all_of(name.numbers.begin(), name.numbers.end(), [](const NumberToken& t) {
                return t.role == NumberToken::Role::ProductCode || t.role == NumberToken::Role::NamePart ||
                       t.role == NumberToken::Role::Point;
            })) {
            countFirst = m.captured(2) + QLatin1Char(' ') + m.captured(1) + trimmed.sliced(m.capturedEnd()).toString();
            trimmed = countFirst;
        }
    }
    // A yeast's starter is taken out of its line: a line that is nothing but
    // a starter adds nothing.
    // Each step's text has a string of its own: `trimmed` views the last, and
    // a string it views is never assigned again.
    QString starterless, firstChoice, atless;
    const bool starter = holds(trimmed, u"tarter") && trimmed.contains(u"starter", Qt::CaseInsensitive);
    if (starter) {
        starterless = withoutStarter(trimmed);
        takeOut(trimmed, starterless, Field::Reason, "a yeast's starter");
        trimmed = starterless;
        r.rule = "starter";
        if (!hasLetter(trimmed)) {
            r.reason = "a yeast's starter";
            r.ledger.open(QString(), {});
            for (const auto& [n, use] : takenOut) r.ledger.add(n, parseValue(n).value, use.first, use.second);
            return r;
        }
    }
    // "1 pack US-05 or Nottingham": the first is read, the alternative named.
    std::optional<Alternative> alternative;
    if ((holds(trimmed, u" or ") || holds(trimmed, u" oder ")) && !endsAsSentence(trimmed) &&
        !holdsSentenceWord(trimmed)) {
        if ((alternative = alternativeIn(trimmed))) {
            takeOut(trimmed, alternative->line, Field::Reason, "its alternative, which is named");
            firstChoice = alternative->line;
            trimmed = firstChoice;
        }
    }
    // The use is read before a time after "@" is taken out ("@ whirlpool 20 min").
    const QString lowerLine = lowerKeepingPlaces(trimmed);
    const HopUse use = useIn(lowerLine);
    // Most lines name no use at all: the end of the boil is looked for only where one is named.
    const bool anyUse = use != HopUse::None;
    // A steep or a stand after the end of the boil is a hop stand ("at flameout, steep 15 min").
    const bool whirlpoolNamed =
        anyUse && (namesBoilEnd(lowerLine, true) ||
                   (use == HopUse::Whirlpool && std::any_of(standWords().begin(), standWords().end(), [&](std::u16string_view w) {
                        return hasWord(lowerLine, QStringView(w));
                    })));
    const bool boilEndNamed = anyUse && namesBoilEnd(lowerLine, false);
    std::optional<double> atTime;
    bool atTimeIsWord = false;
    if (trimmed.contains(u'@')) {
        atless = withoutAtMarks(trimmed, atTime);
        // The first time after "@" is the addition's, for a field to take;
        // another is left to be told.
        const QStringList out = numbersTakenOut(trimmed, atless);
        for (const QString& n : out) takenOut.push_back({n, {Field::None, "@"}});
        atTimeIsWord = atTime && out.isEmpty();
        trimmed = atless;
    }
    Line l(trimmed);
    for (const auto& [n, use] : takenOut) l.ledger.add(n, parseValue(n).value, use.first, use.second);
    l.atTime = atTime;
    l.atTimeInLine = atTime.has_value();
    l.atTimeIsWord = atTimeIsWord;
    l.countOfSize = countOfSize;
    l.inText = notes != nullptr;
    l.extractText = notes && notes->extractText;
    const Section section = notes ? notes->section : Section{};
    l.use = use != HopUse::None ? use : section.use;
    if (!l.atTime && section.minutes) {
        l.atTime = section.minutes;
        l.sectionTime = true;
    }
    l.whirlpoolNamed = whirlpoolNamed || (use == HopUse::None && section.whirlpool);
    l.boilEndNamed = boilEndNamed || (use == HopUse::None && section.use == HopUse::Whirlpool && !section.whirlpool);
    l.sectionStage = section.stage;
    l.sectionMashed = section.mashed;

    // A line in a language the tables do not know is told, not read by its numbers.
    const bool numbers = std::any_of(l.ledger.entries().begin(), l.ledger.entries().end(),
                                     [](const LedgerEntry& e) { return !e.namePart; });
    if (numbers && inAnotherLanguage(l.whole)) {
        r.rule = "another language";
        r.tell = otherLanguageMessage();
        r.ledger = std::move(l.ledger);
        return r;
    }

    takeTargets(l);
    LineContext context;
    context.section = section;
    context.billHasShares = notes && notes->billHasShares;
    context.starter = starter;
    context.listNumbered = !unnumbered.isEmpty();
    const LineOutcome outcome = decideLine(l, context);
    r.outcome = outcome;
    r.rule = l.rule;
    r.reason = l.reason;
    r.measured = l.unitWord || (l.amountAt > 0 && l.countWord);
    switch (outcome) {
    case LineOutcome::Heading:
    case LineOutcome::Target:
        break;
    case LineOutcome::BrewingStep:
        if (const std::optional<QString> fact = factOfTheRecipeIn(l)) r.tell = numberNotReadMessage(*fact);
        break;
    case LineOutcome::Note:
        // Nothing is added, and the recipe's figures are worked out as after any line of it.
        out.recompute();
        break;
    case LineOutcome::Refused:
        out.showMessage(problemText(notes), QStringLiteral("Error"));
        r.told = true;
        break;
    case LineOutcome::Batch:
        for (const BatchSaid::Taken& t : context.said->taken) {
            if (t.at >= 0)
                l.ledger.takeAt(t.at, t.field, t.by);
            else
                l.ledger.take(t.value, t.field, t.by);
        }
        batchLine(*context.said, out, notes);
        break;
    case LineOutcome::BoilLength:
        // "Boil: 0 min" is a recipe without a boil, as "No boil" is.
        if (const std::optional<double> minutes = boilLength(l.wholeLower.text); *minutes >= 0 && holdsInRecipe(*minutes)) {
            out.setBoilTime(*minutes);
            if (!l.ledger.take(*minutes, Field::BoilTime)) l.ledger.take(*minutes / 60, Field::BoilTime, "hours");
        }
        break;
    case LineOutcome::NoBoil:
        out.setBoilTime(0);
        if (notes) notes->noBoil = true;
        break;
    case LineOutcome::SentenceAmount:
        out.showMessage(toldLine(notes, sentenceAmountMessage()), QStringLiteral("Recipe Reader"));
        r.told = true;
        break;
    case LineOutcome::Stage: {
        // The scales of the text, surveyed once for all its lines; of a line read alone, its own.
        const TextScales alone(l.whole);
        const TextScales* scales = notes ? &notes->scales : &alone;
        if (const QString bare = stageLine(l.wholeLower.text, out, l.ledger, *scales); !bare.isEmpty())
            r.tell = bareTemperatureMessage(bare);
        break;
    }
    case LineOutcome::UnknownAmount:
        out.showMessage(toldLine(notes, unknownIngredientMessage()), QStringLiteral("Recipe Reader"));
        r.told = true;
        break;
    case LineOutcome::MissingAmount:
        out.showMessage(toldLine(notes, noAmountMessage()), QStringLiteral("Recipe Reader"));
        r.told = true;
        break;
    case LineOutcome::ByVolume:
        out.showMessage(toldLine(notes, byVolumeMessage()), QStringLiteral("Recipe Reader"));
        r.told = true;
        break;
    case LineOutcome::PerVolume:
        out.showMessage(toldLine(notes, perVolumeMessage()), QStringLiteral("Recipe Reader"));
        r.told = true;
        break;
    case LineOutcome::OtherKind:
        out.showMessage(toldLine(notes, otherKindMessage(plainKind(namingWords(l)), section.kind)),
                        QStringLiteral("Recipe Reader"));
        r.told = true;
        break;
    case LineOutcome::HoppedExtract:
        out.showMessage(toldLine(notes, hoppedExtractMessage()), QStringLiteral("Recipe Reader"));
        r.told = true;
        break;
    case LineOutcome::Ingredient:
        if (alternative)
            out.showMessage(toldLine(notes, alternativeMessage(alternative->alternative)), QStringLiteral("Recipe Reader"));
        r.result = ingredientLine(l, out, notes, section, r.tell);
        break;
    }
    // What a line states of the recipe and its reading did not take is
    // told: a fact or an ingredient is never dropped without a word.
    if (r.tell.isEmpty() && !r.told)
        if (const std::optional<NotTaken> missed = notTakenIn(l, outcome)) {
            r.tell = missed->ingredient ? ingredientNotTakenMessage(missed->text) : factNotTakenMessage(missed->text);
            r.rule = missed->ingredient ? "an ingredient's amount not taken" : "a fact not taken";
        }
    // The rule that decided the line says why its numbers are no ingredient's;
    // a code or a name's number on a line that makes no row is part of a name.
    if (l.reason) l.ledger.takeRest(l.reason);
    if (outcome != LineOutcome::Ingredient) l.ledger.takeNameParts("part of a name or a code");
    // "No boil" said anywhere on a line of facts or notes makes a recipe without a boil.
    if (!r.told && outcome != LineOutcome::NoBoil && outcome != LineOutcome::Ingredient &&
        saysNoBoil(l)) {
        out.setBoilTime(0);
        if (notes) notes->noBoil = true;
    }
    r.ledger = std::move(l.ledger);
    return r;
}

// Whether the outcome is a fact of the recipe or a target: what a piece of
// a line of facts is, unless it is an ingredient.
bool fact(LineOutcome o)
{
    return o == LineOutcome::Batch || o == LineOutcome::BoilLength || o == LineOutcome::NoBoil ||
           o == LineOutcome::Stage || o == LineOutcome::Target;
}

// The pieces of a line of facts joined by commas, semicolons, bullets or a
// dash between blanks ("Batch 23 L - Boil 75 min - Efficiency 70 %"),
// brackets kept whole.
QStringList factPieces(const QString& line)
{
    QStringList pieces;
    int depth = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'(' || c == u'[') ++depth;
        if ((c == u')' || c == u']') && depth > 0) --depth;
        if (depth > 0) continue;
        const bool dash = (c == u'-' || c == u'\u2013' || c == u'\u2014') && i > 0 && i + 1 < line.size() &&
                          line[i - 1] == u' ' && line[i + 1] == u' ';
        if (c == u',' || c == u';' || c == u'\u2022' || c == u'\u00B7' || c == u'|' || dash) {
            pieces << trimBlanks(QStringView(line).sliced(from, i - from));
            from = i + 1;
        }
    }
    pieces << trimBlanks(QStringView(line).sliced(from));
    pieces.removeAll(QString());
    return pieces;
}

// What a trace shows of a line read.
void traced(LineTrace* trace, QStringView line, const LineReading& r, bool told)
{
    if (!trace) return;
    trace->line = r.text.isEmpty() ? line.toString() : r.text;
    trace->rule = QString::fromLatin1(r.rule);
    trace->numbers = r.ledger.trace();
    trace->told = told;
}

// A line the text's reading passes by without reading it as a line of the
// recipe (a title, a heading, a table's header, a sentence before the
// recipe): each of its numbers is the reason's.
void reportLine(const TextNotes& notes, QStringView text, const char* rule, const char* reason)
{
    if (!notes.observer || !*notes.observer) return;
    LineTrace trace{text.toString(), QString::fromLatin1(rule), {}, false};
    for (const QString& n : numberTexts(text)) trace.numbers.append({n, QString::fromLatin1(reason)});
    (*notes.observer)(trace);
}

// A heading or a label ("Whirlpool 20 min @ 170F:", "Dry hop day 3:"):
// the minutes it gives its hops are their time; its other numbers are the
// heading's.
void reportHeading(const TextNotes& notes, QStringView text, const char* rule, const Section& section)
{
    if (!notes.observer || !*notes.observer) return;
    LineTrace trace{text.toString(), QString::fromLatin1(rule), {}, false};
    const QString lower = lowerKeepingPlaces(text);
    bool timeGiven = false;
    for (const NumberToken& t : tokenize(lower).numbers) {
        if (t.role == NumberToken::Role::Point) continue;
        const bool time = !timeGiven && section.minutes && t.role == NumberToken::Role::Time && minutesOf(lower, t) == section.minutes;
        timeGiven = timeGiven || time;
        const bool temperature = t.temperature || t.scale != Scale::None;
        trace.numbers.append({lower.sliced(t.begin, t.end - t.begin), time          ? QStringLiteral("time (of the hops below it)")
                                                                      : temperature ? QStringLiteral("the temperature they go in at")
                                                                                    : QStringLiteral("a heading")});
    }
    (*notes.observer)(trace);
}

// A line with one blank each (see oneBlankEach) into one change of the
// recipe. The line is read into changes kept apart; then every number it
// gives must have been taken by a field, or by a rule that says why it is no
// ingredient's. A line with a number left over is read again piece by piece
// when it joins facts ("Batch 23 L - Boil 75 min"), and is told otherwise;
// a told line changes nothing.
LineResult parseLine(QStringView trimmed, RecipeLineSink& sink, TextNotes* notes = nullptr, LineTrace* trace = nullptr,
                     const char** rule = nullptr)
{
    const char* ruleHere = nullptr;
    const char*& decided = rule ? *rule : ruleHere;
    LineTrace own;
    LineTrace* seen = trace ? trace : notes && notes->observer && *notes->observer ? &own : nullptr;
    struct Report {
        LineTrace* seen;
        const TextNotes* notes;
        ~Report()
        {
            if (seen && notes && notes->observer && *notes->observer) (*notes->observer)(*seen);
        }
    } report{seen, notes};
    if (!(notes && notes->noHeading) && isHeadingLine(trimmed)) {
        decided = "heading";
        if (seen) {
            *seen = LineTrace{trimmed.toString(), QStringLiteral("heading"), {}, false};
            for (const QString& n : numberTexts(trimmed)) seen->numbers.append({n, QStringLiteral("a heading")});
        }
        return LineResult::Done;
    }
    const NotesState before = NotesState::of(notes);
    LineChanges changes(sink);
    LineReading r = readLine(trimmed, changes, notes);
    decided = r.rule;
    auto tell = [&](const QString& message, const char* why) {
        before.restore(notes);
        sink.showMessage(toldLine(notes, message), QStringLiteral("Recipe Reader"));
        traced(seen, trimmed, r, true);
        if (why) decided = why;
        if (seen && why) seen->rule = QString::fromLatin1(why);
    };
    // Facts joined on one line are each read ("Batch 23 L - Boil 75 min -
    // Efficiency 70 %", "Ferment at 66F for 2 weeks, bottle with 3/4 cup corn
    // sugar", "Boil 90 minutes; OG 1.066"), where the line read whole would be
    // told; an ingredient among them only with its amount's unit or count
    // ("Dry hop #1" is none).
    auto readPieces = [&]() {
        const QStringList pieces = factPieces(r.text);
        if (pieces.size() < 2) return false;
        // The line told after all puts back what the pieces read.
        before.restore(notes);
        LineChanges all(sink);
        std::vector<LineReading> read;
        for (const QString& piece : pieces) {
            read.push_back(readLine(piece, all, notes));
            const LineReading& p = read.back();
            if (!p.tell.isEmpty() || p.told || p.ledger.leftOver() ||
                !(fact(p.outcome) || (p.outcome == LineOutcome::Ingredient && p.measured)) || p.result != LineResult::Done)
                return false;
        }
        // Beside an ingredient, a piece that is a target only by its numbers
        // may hold the ingredient's own words ("10 g Tettnanger - Whirlpool 20
        // EBC"): the line is told rather than read apart from them.
        if (std::any_of(read.begin(), read.end(), [](const LineReading& p) { return p.outcome == LineOutcome::Ingredient; }) &&
            std::any_of(read.begin(), read.end(), [](const LineReading& p) {
                return p.outcome == LineOutcome::Target && qstrcmp(p.rule, "target") != 0;
            }))
            return false;
        all.commit();
        decided = "facts joined on a line";
        if (seen) {
            traced(seen, trimmed, r, false);
            seen->rule = QStringLiteral("facts joined on a line");
            seen->numbers.clear();
            for (const LineReading& p : read) seen->numbers += p.ledger.trace();
        }
        return true;
    };
    if (!r.tell.isEmpty()) {
        if (r.outcome == LineOutcome::Ingredient && readPieces()) return LineResult::Done;
        tell(r.tell, r.outcome == LineOutcome::Ingredient ? "name holds more than a name" : nullptr);
        return LineResult::Done;
    }
    if (!r.told && r.result == LineResult::Done) {
        if (const LedgerEntry* left = r.ledger.leftOver()) {
            if (readPieces()) return LineResult::Done;
            tell(numberNotReadMessage(left->text), "number not read");
            return LineResult::Done;
        }
    }
    // A line the reading told changes nothing of the recipe: no row of no
    // amount, no part of what it gives.
    changes.commit(r.told);
    traced(seen, trimmed, r, r.told);
    return r.result;
}

} // namespace

LineResult parseRecipeLine(const QString& text, RecipeLineSink& sink, const char** rule)
{
    if (hasOneBlankEach(text)) return parseLine(text, sink, nullptr, nullptr, rule);
    const QString line = oneBlankEach(text);
    return parseLine(line, sink, nullptr, nullptr, rule);
}

LineResult parseRecipeLine(const QString& text, RecipeLineSink& sink, LineTrace* trace)
{
    if (hasOneBlankEach(text)) return parseLine(text, sink, nullptr, trace);
    const QString line = oneBlankEach(text);
    return parseLine(line, sink, nullptr, trace);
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
    // A bare percentage in brackets ("(90%)", "( 8.5 % )"), looked for by
    // hand: most lines with a bracket and a percentage hold none.
    bool share = false;
    for (qsizetype open = line.indexOf(u'('); open >= 0 && !share; open = line.indexOf(u'(', open + 1)) {
        qsizetype k = open + 1;
        auto blanks = [&] {
            while (k < line.size() && line[k].isSpace()) ++k;
        };
        blanks();
        const qsizetype digits = k;
        while (k < line.size() && (line[k].isDigit() || line[k] == u'.')) ++k;
        if (k == digits) continue;
        blanks();
        if (k >= line.size() || line[k] != u'%') continue;
        ++k;
        blanks();
        share = k < line.size() && line[k] == u')';
    }
    if (!share) return false;
    const QString lower = line.toString().toLower();
    return contains(lower, "malt") || maltFromName(lower, false);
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
    // A number glued to a word of a script the tables do not know
    // ("Пилснер 2.5кг") is a measure in it: the line is one to read.
    const QString& lower = l.wholeLower.text;
    auto otherScript = [&](qsizetype i) { return i >= 0 && i < lower.size() && lower[i].isLetter() && lower[i].unicode() >= 0x250; };
    for (const NumberToken& t : numbers)
        if (t.role == NumberToken::Role::Amount && (otherScript(t.end) || otherScript(t.begin - 1))) return false;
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
    // Either size below begins with a digit: a line without one holds neither.
    if (std::none_of(line.begin(), line.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return std::nullopt;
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
    // Nor does a line with fewer than two amounts of a weight or a measure
    // (the figures of a brew log: "12.5 °P -> 4.1 °P, 19.5 L, pH 4.3"),
    // which is looked at once before its pieces are.
    {
        const LineTokens whole = tokenize(lowerKeepingPlaces(line));
        if (std::count_if(whole.numbers.begin(), whole.numbers.end(), [](const NumberToken& n) {
                return n.role == NumberToken::Role::Amount && n.unit && n.unit->flag != UnitFlag::Volume;
            }) < 2)
            return {};
    }
    static const QRegularExpression separator(QStringLiteral("\\s*(?:[,;+&]|\\band\\b|\\s/\\s)\\s*"));
    QStringList items;
    // A piece without an amount is a note on the item before it ("14 g
    // coriander seed, fresh cracked @ 5 min").
    // A note in brackets is its item's whole ("2 oz Mosaic (30 min, 170F)").
    QStringList pieces;
    {
        const QString text = line.toString();
        qsizetype from = 0;
        for (QRegularExpressionMatchIterator it = separator.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QStringView before = QStringView(text).first(m.capturedStart());
            if (before.count(u'(') > before.count(u')')) continue;
            pieces << text.sliced(from, m.capturedStart() - from);
            from = m.capturedEnd();
        }
        pieces << text.sliced(from);
        pieces.removeAll(QString());
    }
    for (const QString& piece : pieces) {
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
        if (holds(lower, w)) return false;
    for (const Fermentable& f : fermentables()) {
        if (f.kindRow != 1 && qstrcmp(f.word, "malt syrup") != 0 && qstrcmp(f.word, "extract syrup") != 0) continue;
        if (f.wholeWord ? hasWord(lower, f.word) : lower.contains(QLatin1StringView(f.word))) return true;
    }
    return false;
}

// Whether the line holds a word of small plain letters, in any case: letter
// for letter, a plain letter's capital its only other form and any other
// character folded as Qt folds it (a line with "°C" is not handed to Qt's
// slower search for that).
bool containsAnyCase(QStringView line, QStringView lowerWord)
{
    const char16_t* h = reinterpret_cast<const char16_t*>(line.data());
    const qsizetype n = line.size();
    const char16_t* w = reinterpret_cast<const char16_t*>(lowerWord.data());
    const qsizetype m = lowerWord.size();
    // A character beyond plain ASCII ("°C") is folded as Qt folds it.
    auto folded = [](char16_t c) {
        if (c < 0x80) return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        return char16_t(QChar(c).toCaseFolded().unicode());
    };
    for (qsizetype i = 0; i + m <= n; ++i) {
        qsizetype k = 0;
        while (k < m && folded(h[i + k]) == w[k]) ++k;
        if (k == m) return true;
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
    // A second version of the recipe is not read ("Extract option:" below
    // the ingredients of the first): what it says is not surveyed either.
    bool amountSeen = false, versionSeen = false;
    for (qsizetype start = 0; start < all.size();) {
        const QStringView rest = all.sliced(start);
        const qsizetype found = lineEnd(rest);
        const QStringView line = rest.first(found >= 0 ? found : rest.size());
        const QStringView bare = withoutListMark(line.trimmed());
        amountSeen = amountSeen || (!bare.isEmpty() && bare.front().isDigit());
        if (bare.endsWith(u':') && (bare.contains(u"version", Qt::CaseInsensitive) || bare.contains(u"option", Qt::CaseInsensitive) ||
                                    bare.contains(u"variante", Qt::CaseInsensitive))) {
            if (versionSeen || amountSeen) break;
            versionSeen = true;
        }
        notes.numbers.survey(line);
        notes.billHasShares = notes.billHasShares || lineGivesBillShare(line);
        if (!notes.decoction && (containsAnyCase(line, u"ecoction") || containsAnyCase(line, u"ekoktion")))
            notes.decoction = true;
        if (!notes.extractText) {
            const Letters held(line, true);
            if (std::any_of(extractMarks.begin(), extractMarks.end(), [&](const char* w) { return held.mayHold(w); })) {
                const QString lower = lowerKeepingPlaces(line);
                if (std::any_of(extractMarks.begin(), extractMarks.end(),
                                [&](const char* w) { return contains(lower, w); }))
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
    enum Role { Unused, Name, Amount, Time, Alpha, Use, Colour, Unit, Attenuation };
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
// row of "|" are no cells, and a cell a spreadsheet put in double quotes
// ("Oats, flaked") is what they hold, its separators too.
QStringList cellsOf(QStringView line, QChar separator)
{
    QString t = trimBlanks(line);
    if (separator == u'|') {
        if (t.startsWith(u'|')) t.remove(0, 1);
        if (t.endsWith(u'|')) t.chop(1);
    }
    QStringList cells;
    if (t.contains(u'"')) {
        QString cell;
        bool quoted = false;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t[i];
            if (c == u'"' && quoted && i + 1 < t.size() && t[i + 1] == u'"') {
                cell += c; // a quote inside a quoted cell is written twice
                ++i;
            } else if (c == u'"' && (quoted || trimBlanks(cell).isEmpty())) {
                quoted = !quoted;
                if (quoted) cell.clear();
            } else if (c == separator && !quoted) {
                cells << cell;
                cell.clear();
            } else {
                cell += c;
            }
        }
        cells << cell;
    } else {
        cells = t.split(separator);
    }
    for (QString& c : cells) c = oneBlankEach(c.replace(u'\t', u' '));
    return cells;
}

// The separator of a table's line: a tab, a bar, or the comma of a
// spreadsheet's export whose header names only columns; none when it holds none.
QChar separatorOf(QStringView line)
{
    if (line.contains(u'\t')) return u'\t';
    if (line.contains(u'|')) return u'|';
    if (line.contains(u',') && line.contains(u'"')) return u',';
    return QChar();
}

// The header of a table: every cell a column name, a name and an amount among them.
std::optional<Table> tableHeader(QStringView line)
{
    const QChar separator = separatorOf(line);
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
    if (!name || !amount || unknown * 2 >= cells.size() || (separator == u',' && unknown > 0)) return std::nullopt;
    // A malt's type ("Grain", "Adjunct") is no use of it.
    if (t.kind != kHops)
        for (const qsizetype i : typeColumns) t.roles[i] = Table::Unused;
    return t;
}

// A row of the table as the line it stands for ("1 oz Columbus (15% AA) -
// 60 min"); none when the line has not the table's columns.
std::optional<QString> tableRow(const Table& t, QStringView line, const TextNumbers& numbers, QStringList* unread = nullptr)
{
    const QStringList cells = cellsOf(line, t.separator);
    if (cells.size() != t.roles.size()) return std::nullopt;
    // The rule under a header of "|" ("|---|:--:|").
    if (std::all_of(cells.begin(), cells.end(), [](const QString& c) {
            return std::all_of(c.begin(), c.end(), [](QChar ch) { return ch == u'-' || ch == u':' || ch == u' '; });
        }))
        return QString();
    QString name, amount, time, alpha, use, colour, unit, attenuation;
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
        case Table::Attenuation: attenuation = c; break;
        case Table::Unused:
            // What the reader leaves of a row ("86.7" of a "%" column, the cost).
            if (unread && !c.isEmpty()) unread->append(c);
            break;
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
    if (!attenuation.isEmpty()) out += QStringLiteral(" attenuation: %1").arg(bare(attenuation, u"%"));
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
    // The subject of a forwarded or answered mail ("Re: …", "Fwd: …", "AW: …",
    // "Re(2): [brewclub] …"), and the other lines of a mail's head.
    static const QRegularExpression subject(QStringLiteral("^%1\\s*:").arg(alternatives(mailHeadWords())),
                                            QRegularExpression::CaseInsensitiveOption);
    if (subject.match(line).hasMatch()) return true;
    if (bool reply = false; mailPrefixEnd(line, &reply) > 0 && reply) return true;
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

// What a reply's or a forward's subject names ("Re: My Oatmeal Stout" names
// My Oatmeal Stout): the recipe's title when the text gives it no other,
// and what the subject says of the recipe after its name, a batch ("Re:
// American Amber Ale - 22 litres") or a remark with a number, to be read as
// a line. A remark of words after a dash ("Re: Irish Red Ale - first try,
// thoughts?") is no part of the name. A question or a sentence ("Re: what
// yeast for an ESB?") names none.
std::optional<TitleAndSize> subjectTitle(QStringView line)
{
    bool reply = false;
    const qsizetype prefix = mailPrefixEnd(line, &reply);
    if (!reply) return std::nullopt;
    const QString subject = trimBlanks(line.sliced(prefix));
    auto aName = [](QStringView s) {
        return hasLetter(s) && !endsAsSentence(s) && !s.endsWith(u'?') && !holdsSentenceWord(s) && !isProse(s);
    };
    if (const std::optional<TitleAndSize> t = titleWithBatchSize(subject); t && aName(t->title)) return t;
    if (aName(subject)) return TitleAndSize{subject, QString()};
    static const QRegularExpression dash(QStringLiteral("\\s[-\u2013\u2014]\\s"));
    const qsizetype at = subject.indexOf(dash);
    if (at <= 0) return std::nullopt;
    const QString name = trimBlanks(QStringView(subject).first(at));
    if (!aName(name)) return std::nullopt;
    const QString remark = trimBlanks(QStringView(subject).sliced(at + 2));
    const bool number = std::any_of(remark.begin(), remark.end(), [](QChar c) { return c.isDigit(); });
    return TitleAndSize{name, number ? remark : QString()};
}

// A recipe's title as a line gives it: the words of its name alone. The
// marks of the page, the prefixes of a mail's subject and a list's tag are
// none of it ("Re(2): [brewclub] Mild"), nor what a separator of the page
// parts from the name ("Citra Pale · American Pale Ale"). None when no
// word is left.
std::optional<QString> titleOf(QStringView line)
{
    QString text = line.toString();
    if (const std::optional<QString> u = withoutMarkup(text)) text = oneBlankEach(*u);
    text = trimPageMarks(text).toString();
    text.remove(0, mailPrefixEnd(text));
    // The first piece that holds a word, of those the marks of the page part.
    for (qsizetype from = 0, i = 0; i <= text.size();) {
        const qsizetype mark = i < text.size() ? pageMarkAt(text, i) : 1;
        if (mark == 0) {
            ++i;
            continue;
        }
        if (hasLetter(QStringView(text).sliced(from, i - from))) {
            text = text.sliced(from, i - from);
            break;
        }
        i += mark;
        from = i;
    }
    text = trimBlanks(text);
    while (!text.isEmpty() && (oneOf(text.back(), "-,:;/") || text.back() == u'\u2013' || text.back() == u'\u2014'))
        text = trimBlanks(text.chopped(1));
    if (!hasLetter(text)) return std::nullopt;
    return text;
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

bool readRecipeText(const QString& text, RecipeLineSink& sink, const LineObserver& observer)
{
    sink.takeDefaultMashTemps();
    TextNotes notes;
    notes.observer = &observer;
    notes.scales = TextScales(QStringView(text).first(std::min<qsizetype>(text.size(), kReaderMaxText)));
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
    // Every title the text gives, as the words of its name.
    const auto setTitle = [&sink](QStringView title) {
        if (const std::optional<QString> t = titleOf(title)) sink.setTitle(*t);
    };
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
                notes.section.label = true;
                reportHeading(notes, line.first(colon + 1), "label", notes.section);
                line = line.sliced(colon + 1).trimmed();
            }
        }
        LineResult r = LineResult::Done;
        // One amount in two units is one item ("1.4 kg / 3 lb honey").
        const QString oneAmount = oneAmountInTwoUnits(line);
        if (!oneAmount.isEmpty()) line = oneAmount;
        QStringList items = listItems(line);
        // A time before the list ("15 min: 1 oz Centennial, 1 oz Simcoe") or
        // after its last item ("1 oz Citra + 1 oz Simcoe @ flameout") is every item's.
        if (!items.isEmpty()) {
            static const QRegularExpression leadTime(
                QStringLiteral("^([0-9]+(?:\\.[0-9]+)?\\s*%1)\\.?\\s*[:\\-\u2013]\\s*").arg(alternatives(minuteWords())),
                QRegularExpression::CaseInsensitiveOption);
            static const QRegularExpression tailAt(
                QStringLiteral("\\s(@\\s*\\S.*|(?:dry[ -]?hop(?:ped)?|whirlpool|hop ?stand|flame ?-?out|knock ?-?out)\\b.*|"
                               "\\(\\s*[0-9]+(?:\\.[0-9]+)?\\s*%1\\b[^()]*\\))$").arg(alternatives(minuteWords())),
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
    // A reply's subject, the title of a text that gives no other, and the
    // batch it states ("Re: Best Bitter - 23 litres"), read with the title.
    std::optional<QString> subject;
    std::optional<QString> subjectSize;
    const auto readSubjectSize = [&] {
        if (subjectSize) parseLine(*subjectSize, sink, &notes);
        subjectSize.reset();
    };
    // Whether a piece of the first line, read as a line, would be told: a
    // told piece sets nothing, the title beside it included. Nothing is
    // changed or shown.
    const auto wouldTell = [&](const QString& piece) {
        const NotesState before = NotesState::of(&notes);
        const LineObserver* observer = notes.observer;
        notes.observer = nullptr;
        LineChanges apart(sink);
        parseLine(piece, apart, &notes);
        notes.observer = observer;
        before.restore(&notes);
        return apart.tells();
    };
    // The lines read so far, each with the least depth of quotes it stood at
    // and what its reading judged it: a quoted line that stood above at a
    // lesser depth (a reply quoting the message above it, or a quote of that
    // quote) adds nothing and is judged no more; under a heading it repeats,
    // the lines below are of the part that heading opened.
    struct Judged {
        int depth = 0;
        bool heading = false;
        Section section;
    };
    QHash<QString, Judged> seen;
    // How deep the line stands in quotes of markup ("[quote]...[/quote]").
    int quoteDepth = 0;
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
            // The tags of a forum's or a page's markup ("[b]Hops[/b]"); the
            // lines of a quote in such markup are quoted as a mail's are.
            const bool tagged = piece.contains(u'[') || piece.contains(u'<');
            const bool quoteOpens = tagged && (piece.contains(u"[quote", Qt::CaseInsensitive) ||
                                               piece.contains(u"<blockquote", Qt::CaseInsensitive));
            int depth = quoteDepth > 0 || (quoteOpens && (piece.startsWith(u"[quote", Qt::CaseInsensitive) ||
                                                          piece.startsWith(u"<blockquote", Qt::CaseInsensitive)))
                            ? std::max(quoteDepth, 1)
                            : 0;
            for (const QChar c : piece) {
                if (c == u'>')
                    ++depth;
                else if (c != u' ')
                    break;
            }
            if (tagged && (quoteOpens || quoteDepth > 0)) {
                quoteDepth += int(piece.count(u"[quote", Qt::CaseInsensitive) + piece.count(u"<blockquote", Qt::CaseInsensitive)) -
                              int(piece.count(u"[/quote]", Qt::CaseInsensitive) + piece.count(u"</blockquote>", Qt::CaseInsensitive));
                quoteDepth = std::max(quoteDepth, 0);
            }
            QString unmarked;
            if (std::optional<QString> u = withoutMarkup(line)) {
                unmarked = oneBlankEach(*u);
                line = unmarked;
            }
            // The marks of a quoted mail ("> ") and of a list ("* ", "- ", "• ",
            // "▪", "★", an emoji), and the date, time and name a chat
            // puts before a message.
            line = trimPageMarks(withoutListMark(line));
            bool message = false;
            for (QStringView rest = withoutLogPrefix(line); rest.size() != line.size(); rest = withoutLogPrefix(line)) {
                line = trimPageMarks(withoutListMark(rest));
                message = true;
            }
            // A message of nothing ("05/03/2025, 19:16 - Marta:") is passed by.
            if (message && line.isEmpty()) {
                start = pos + 2;
                continue;
            }
            // A reply that quotes a line read above it ("> 500 g flaked
            // wheat") asks about it: the line adds nothing a second time, and
            // a heading opens the part it opened there.
            const QString key = line.toString();
            const auto judged = key.isEmpty() ? seen.cend() : seen.constFind(key);
            if (depth > 0 && judged != seen.cend() && judged->depth < depth) {
                if (judged->heading) {
                    notes.section = judged->section;
                    notes.linesInSection = 0;
                    reportLine(notes, line, "a heading quoted from above", "a heading");
                } else {
                    reportLine(notes, line, "a line quoted from above", "a line quoted from above");
                }
                start = pos + 2;
                continue;
            }
            // A line stands above a quote of it only at a lesser depth: a
            // reply that quotes the whole recipe reads each of its lines,
            // repeats too.
            Judged* judging = nullptr;
            if (!key.isEmpty() && (judged == seen.cend() || depth < judged->depth)) judging = &*seen.insert(key, Judged{depth, false, Section{}});
            notes.lineNumber = lineNumber;
            notes.lineText = key;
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
                reportLine(notes, tablePiece, "the tail of a table's row", "a column the reader does not read");
                start = pos + 2;
                continue;
            }
            if (table) {
                QStringList unread;
                if (const std::optional<QString> r = tableRow(*table, table->blankColumns ? QStringView(blankCells) : tablePiece,
                                                              notes.numbers, &unread)) {
                    if (!unread.isEmpty())
                        reportLine(notes, unread.join(u' '), "a table's row", "a column the reader does not read");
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
            if (!table && !separatorOf(tablePiece).isNull()) {
                if ((table = tableHeader(tablePiece))) {
                    reportLine(notes, tablePiece, "a table's header", "a table's header");
                    first = false;
                    start = pos + 2;
                    continue;
                }
            }
            if (!table && !blankCells.isEmpty()) {
                if ((table = tableHeader(blankCells))) {
                    reportLine(notes, tablePiece, "a table's header", "a table's header");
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
                            setTitle(*title);
                            reportLine(notes, cell, "title", "the recipe's name");
                        } else if (cell.contains(u':') && isChatter(cell)) {
                            reportLine(notes, cell, "a sentence", "a sentence");
                        } else {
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
                if (judging) *judging = Judged{judging->depth, true, notes.section};
                reportHeading(notes, line, "heading", notes.section);
                notes.linesInSection = 0;
                // A second version of the recipe ("Metric version (20 L):", an
                // "Extract option:" below the ingredients of the first) is not
                // read into the first: the text is told and read no further.
                if (hasWord(lower, "version") || hasWord(lower, u"variante") || hasWord(lower, "option")) {
                    if (notes.versionSeen || sink.ingredientCount() > 0) {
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
                if (stageWordIn(lower) && std::any_of(lower.begin(), lower.end(), [](QChar c) { return c.isDigit(); })) {
                    Ledger heading;
                    if (const QString bare = stageLine(lower, sink, heading, notes.scales); !bare.isEmpty())
                        sink.showMessage(toldLine(&notes, bareTemperatureMessage(bare)), QStringLiteral("Recipe Reader"));
                }
            }
            notes.noHeading = true; // the line was just found no heading
            if (!line.isEmpty() && !heading) {
                LineResult r = LineResult::Done;
                if (first && isChatter(line)) {
                    // A sentence or a greeting before the recipe names nothing.
                    if (!subject) {
                        if (const std::optional<TitleAndSize> t = subjectTitle(line)) {
                            subject = t->title;
                            if (!t->size.isEmpty()) subjectSize = t->size;
                        }
                    }
                    reportLine(notes, line, "a sentence before the recipe", "a sentence before the recipe");
                } else if (first) {
                    first = false;
                    const QString firstLine = line.toString();
                    if (const std::optional<QString> title = labelledTitle(firstLine)) {
                        setTitle(*title);
                        reportLine(notes, line, "title", "the recipe's name");
                        readSubjectSize();
                    } else if (line.startsWith(QLatin1Char('"')) && line.endsWith(QLatin1Char('"'))) {
                        // A lone quote mark has no text between its quotes.
                        if (line.size() >= 2) setTitle(firstLine.mid(1, line.size() - 2));
                        reportLine(notes, line, "title", "the recipe's name");
                        readSubjectSize();
                    } else if (const std::optional<TitleAndSize> t = titleWithBatchSize(line),
                               sized = t && !wouldTell(t->size) ? t : std::nullopt;
                               sized && !(subject && !sized->title.contains(u' '))) {
                        setTitle(sized->title);
                        reportLine(notes, sized->title, "title", "the recipe's name");
                        readSubjectSize();
                        parseLine(sized->size, sink, &notes);
                    } else if (sized) {
                        // One word before a batch size, below a subject that names the
                        // recipe, is a label ("Objem: 25 l"): the line is read whole.
                        setTitle(*subject);
                        readSubjectSize();
                        r = readLine(line);
                    } else if (findNumber(1, firstLine, 1) > 0 && !namesTheRecipe(line)) {
                        if (subject) setTitle(*subject);
                        readSubjectSize();
                        r = readLine(line);
                    } else {
                        setTitle(firstLine);
                        reportLine(notes, line, "title", "the recipe's name");
                        readSubjectSize();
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
    void setFermentVolume(double v) override { volume_ = v; }
    void setInitialBoilVolume(double v) override { boil_ = v; }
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

    void setFermentVolume(double v) override
    {
        shown_.fermentVolume = v;
        keep([v](RecipeLineSink& s) { s.setFermentVolume(v); });
    }
    void setInitialBoilVolume(double v) override
    {
        shown_.initialBoilVolume = v;
        keep([v](RecipeLineSink& s) { s.setInitialBoilVolume(v); });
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
        shown_.boilTimeShown = val(shownNumber(m, u"0"));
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
    void showMessage(const QString& text, const QString& title) override
    {
        out_.told_.append({text, title});
        keep([text, title](RecipeLineSink& s) { s.showMessage(text, title); });
    }

private:
    void keep(std::function<void(RecipeLineSink&)> change) { out_.changes_.push_back(std::move(change)); }
    TextReading& out_;
    RecipeShown shown_;
};

TextReading::TextReading(const QString& text, const RecipeShown& start) : start_(start)
{
    KeptReading kept(*this);
    readRecipeText(text, kept);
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
