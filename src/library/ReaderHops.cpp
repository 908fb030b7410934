#include "library/ReaderHops.h"
#include "library/ReaderLine.h"
#include "library/ReaderNumbers.h"
#include "library/ReaderWords.h"
#include "library/RecipeReader.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

namespace qv::reader {

using namespace lexicon;

// The use a lower-cased text names: the first row of the table it holds.
HopUse useIn(QStringView lower)
{
    const Pairs held(lower);
    for (const UseWord& w : useWords()) {
        if (!held.mayHold(w.word) ||
            !(w.wholeWord ? hasWord(lower, QStringView(w.word)) : holds(lower, QStringView(w.word))))
            continue;
        // "20 Min. vor Kochende", "5 min before flameout": a time before the end of the boil, not at it.
        if (w.boilEnd) {
            const QStringView before = lower.first(findIn(lower, QStringView(w.word))).trimmed();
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

// Whether a lower-cased text names the end of the boil (flameout, knockout)
// or, when `whirlpool`, a whirlpool or hop stand.
bool namesBoilEnd(QStringView lower, bool whirlpool)
{
    const Pairs held(lower);
    for (const UseWord& w : useWords())
        if (w.use == int(HopUse::Whirlpool) && w.boilEnd != whirlpool && held.mayHold(w.word) &&
            holds(lower, QStringView(w.word)))
            return true;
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

namespace {

// The numbers of a piece cut out of a hop's name that say when or how it is
// used: the day of a dry hop ("DH day 4", "dry hop 3 days"), the temperature
// of a whirlpool ("whirlpool at 80C"); the minutes of a whirlpool or hop
// stand are its time when the line gives no other.
void accountUseTail(Line& l, QStringView tail)
{
    l.ledger.takeNote(tail, [](double v, void* line) {
        Line& l = *static_cast<Line*>(line);
        if (!l.boilTime.isEmpty()) return false;
        l.boilTime = shortest(v);
        return l.ledger.take(v, Field::Time);
    }, &l);
}

} // namespace

void hopRules(Line& l, const RecipeLineSink& sink)
{
    QString& name = l.name;
    // A hop's share of the recipe's bitterness ("5 min (8 IBU)", "60 min -
    // 35 IBU") is what the brewer expects of it, no part of its name or time.
    if (l.unit != QLatin1String("ibu") && name.contains(u"ibu", Qt::CaseInsensitive)) {
        static const QRegularExpression share(
            QStringLiteral("(?:\\s*[-\u2013\u2014,;:]\\s*|\\s+|^)\\(?\\s*~?\\s*([0-9]+(?:\\.[0-9]+)?)\\s*ibus?\\b\\.?\\s*\\)?"),
            QRegularExpression::CaseInsensitiveOption);
        for (QRegularExpressionMatch m = share.match(name); m.hasMatch(); m = share.match(name)) {
            l.ledger.take(valueFrom(m.captured(1), 1), Field::Reason, "its share of the bitterness");
            name = trim(name.remove(m.capturedStart(), m.capturedLength()).insert(m.capturedStart(), u' '));
        }
    }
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
            // No hop's alpha is 30 % or more: "70%" is a share, which is no hop's.
            if (l.alpha == 0 || l.alpha >= 30) {
                l.alpha = -1;
                break;
            }
            l.ledger.take(l.alpha, Field::Alpha);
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
    if (k > 0) {
        l.alpha = numberAfter(name, k + 11);
        l.ledger.take(l.alpha, Field::Alpha);
    }
    // D. Boil time after "boil".
    const int b = instr(lowerKeepingPlaces(name), QStringLiteral("boil"));
    bool boilFromD = false;
    if (b > 0) {
        const int q = findNumber(b + 4, name, 1);
        if (q > 0) {
            l.boilTime = shortest(numberRun(name, q));
            l.ledger.take(numberRun(name, q), Field::Time);
            boilFromD = true;
        }
    }
    // E. Boil time from minutes, or from the hop's use.
    QString lowerE = lowerKeepingPlaces(name);
    bool timeInLine = boilFromD;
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
                l.ledger.take(valueFrom(name, q), Field::Time);
                timeInLine = true;
                const int s = std::max(q - 4, 1);
                int c = instr(s, name, QStringLiteral("("));
                if (c == 0) c = instr(s, name, QStringLiteral("-"));
                if (c == 0) c = q;
                if (charAt(name, std::max(c - 2, 1)) == QLatin1Char(',')) c -= 2;
                const int r = instr(c, name, QStringLiteral(")"));
                std::optional<QString> head = leftOf(name, c - 1);
                // The word that puts the time before the end of the boil goes
                // with it ("Fuggles last 20 mins", "letzte 10 Minuten").
                if (head) {
                    *head = trim(*head);
                    const qsizetype blank = head->lastIndexOf(u' ');
                    if (blank > 0 && oneOfWords(lowerKeepingPlaces(QStringView(*head).sliced(blank + 1)), lateWords()))
                        head->truncate(blank);
                }
                if (head) {
                    // What goes with the time is read with it ("20 min at 80C").
                    accountUseTail(l, QStringView(name).sliced(std::min<qsizetype>(q, name.size()),
                                                               r == 0 ? name.size() - std::min<qsizetype>(q, name.size())
                                                                      : std::max(0, r - q)));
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
    // A time given after "@" is the addition's time, whatever the name says;
    // a word after it ("@ whirlpool") gives way to minutes the line gives.
    // A heading's time ("Whirlpool 20 min:") gives way to the line's own as well.
    if (l.atTime && !((l.atTimeIsWord || l.sectionTime) && timeInLine)) {
        l.boilTime = shortest(*l.atTime);
        if (l.atTimeInLine && !l.atTimeIsWord) l.ledger.takeAt(-1, Field::Time, "@");
        if (l.atTimeAt >= 0) l.ledger.takeAt(l.atTimeAt, Field::Time);
        timeInLine = timeInLine || (l.atTimeInLine && !l.atTimeIsWord) || l.sectionTime;
    }
    // F. Cut the name at its time word; what the cut piece says of its use
    // is read ("dry hop 3 days").
    std::optional<QString> cut;
    if (k > 0)
        cut = leftOf(name, k - 2);
    else if (boilFromD)
        cut = leftOf(name, b - 2);
    else if (const int d = instr(lowerE, QStringLiteral("dry")); d > 0)
        cut = leftOf(name, d - 2);
    if (cut) {
        accountUseTail(l, QStringView(name).sliced(std::min(cut->size(), name.size())));
        name = trim(*cut);
    }
    // A hop's use ("Citra - whirlpool", "Amarillo at flameout") is no part of its name.
    // The words are the use table's (the steeping of a hop aside, which stays in its name).
    static const std::vector<std::u16string_view> tailUseWords = [] {
        std::vector<std::u16string_view> words;
        for (const UseWord& w : lexicon::useWords())
            if (w.use != int(HopUse::Steep)) words.push_back(w.word);
        return words;
    }();
    static const QRegularExpression useWords = [] {
        return QRegularExpression(
            QStringLiteral("[\\s,;:@\\-\u2013\u2014]+(?:(?:at|in|the|for|bei|zum|am)\\s+)*(?:steep\\s*/\\s*)?%1(?: hops?)?(?![\\w]).*$")
                .arg(alternatives(tailUseWords)),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    }();
    if (!cut && mayHoldAnyOf(name, tailUseWords)) {
        if (const QRegularExpressionMatch m = useWords.match(name); m.hasMatch()) {
            const bool hadTime = !l.boilTime.isEmpty();
            accountUseTail(l, m.capturedView());
            timeInLine = timeInLine || (!hadTime && !l.boilTime.isEmpty());
            name.truncate(m.capturedStart());
        }
    }
    // A dry hop, a hop at flameout and a mash hop are not boiled: the days
    // of a dry hop are no boil time. A hop of the whirlpool or hop stand
    // takes the minutes its line gives it ("whirlpool 20 min"), else none.
    // A steeped hop ("hop tea") is not boiled either.
    if (l.use == HopUse::Dry || l.use == HopUse::Mash || l.use == HopUse::Steep ||
        (l.use == HopUse::Whirlpool && !(timeInLine && l.whirlpoolNamed)))
        l.boilTime = QStringLiteral("0");
    // A first wort hop boils as long as the recipe's boil.
    if (l.use == HopUse::FirstWort)
        l.boilTime = shortest(sink.boilTimeShown() > 0 ? sink.boilTimeShown() : 60);
    // A word of a use that gave the time ("Cascade - aroma", "Saaz flavor") is no part of the name either.
    static const QRegularExpression useTimeWords = [] {
        std::vector<std::u16string_view> words;
        for (const UseTime& u : useTimes()) words.push_back(u.word);
        return QRegularExpression(QStringLiteral("[\\s,;:\\-\u2013\u2014]*\\b%1(?: hops?)?\\b").arg(alternatives(words)),
                                  QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    }();
    if (std::any_of(useTimes().begin(), useTimes().end(),
                    [&](const UseTime& u) { return lowerKeepingPlaces(name).contains(QStringView(u.word)); }))
        name = trim(name.remove(useTimeWords));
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

} // namespace qv::reader
