#include "library/ReaderTokens.h"
#include "library/RecipeReader.h"

#include <QString>
#include <array>

namespace qv::reader {

using namespace lexicon;

namespace {

bool digitOrPoint(QChar c) { return isNumberChar(c); }

// What may follow a unit word inside the same word: its plurals and the
// spellings brewers write ("pounds", "grams", "tbsp", "packets", "gallons",
// "Packung"). Any other letters make another word ("Gruß", "canned").
bool unitEnding(QStringView rest)
{
    qsizetype n = 0;
    while (n < rest.size() && rest[n].isLetter()) ++n;
    const QStringView tail = rest.first(n);
    static const char* const endings[] = {"", "s", "es", "ets", "age", "ages", "p", "ps", "lon", "lons", "ung"};
    for (const char* e : endings)
        if (tail == QLatin1StringView(e)) return true;
    return false;
}

} // namespace

qsizetype numberEnd(QStringView lower, qsizetype i)
{
    const qsizetype n = lower.size();
    auto run = [&](qsizetype q) {
        while (q < n && digitOrPoint(lower[q])) ++q;
        return q;
    };
    qsizetype e = run(i);
    for (;;) {
        if (e + 1 < n && (lower[e] == u'/' || lower[e] == u'-') && lower[e + 1].isDigit()) {
            e = run(e + 1);
            continue;
        }
        if (e + 1 < n && lower[e] == u' ' && lower[e + 1].isDigit()) {
            const qsizetype f = run(e + 1);
            if (f < n && lower[f] == u'/') {
                e = f;
                continue;
            }
        }
        return e;
    }
}

const UnitWord* unitWordAt(QStringView lower)
{
    if (lower.isEmpty()) return nullptr;
    const char16_t first = lower[0].unicode();
    // Every unit word begins with a plain letter: the words are tried in
    // their order among those that begin with the text's first character.
    if (first >= 0x80) return nullptr;
    static const std::array<std::vector<const UnitWord*>, 0x80> byFirst = [] {
        std::array<std::vector<const UnitWord*>, 0x80> t;
        for (const UnitWord& u : unitWords()) t[static_cast<unsigned char>(u.word[0]) & 0x7F].push_back(&u);
        return t;
    }();
    for (const UnitWord* w : byFirst[first]) {
        const UnitWord& u = *w;
        const QLatin1StringView word(u.word);
        if (!lower.startsWith(word)) continue;
        const QStringView rest = lower.sliced(word.size());
        if (u.wholeWord ? !rest.isEmpty() && rest[0].isLetter() : !word.endsWith(u' ') && !unitEnding(rest))
            continue;
        return &u;
    }
    return nullptr;
}

const UnitWord* unitAfter(QStringView lower, qsizetype e)
{
    while (e < lower.size() && lower[e] == u' ') ++e;
    return e < lower.size() ? unitWordAt(lower.sliced(e)) : nullptr;
}

Scale scaleAt(QStringView lower, qsizetype e)
{
    const qsizetype n = lower.size();
    qsizetype k = e;
    while (k < n && lower[k] == u' ') ++k;
    bool marked = false;
    if (k < n && (lower[k] == u'\u00B0' || lower[k] == u'\u00BA')) {
        marked = true;
        ++k;
    } else if (lower.sliced(k).startsWith(u"degrees") || lower.sliced(k).startsWith(u"deg")) {
        marked = true;
        k += lower.sliced(k).startsWith(u"degrees") ? 7 : 3;
        while (k < n && lower[k] == u' ') ++k;
    }
    if (k < n && (lower[k] == u'c' || lower[k] == u'f') && (k + 1 >= n || !lower[k + 1].isLetter()))
        return lower[k] == u'c' ? Scale::Celsius : Scale::Fahrenheit;
    return marked ? Scale::Degrees : Scale::None;
}

bool temperatureAt(QStringView lower, qsizetype i)
{
    const qsizetype n = lower.size();
    qsizetype k = i;
    while (k < n && digitOrPoint(lower[k])) ++k;
    if (k == i) return false;
    const double v = valueFrom(lower.sliced(i, k - i).toString(), 1);
    const bool blank = k < n && lower[k] == u' ';
    const qsizetype p = blank ? k + 1 : k;
    if (p >= n) return false;
    if (lower[p] == u'\u00B0' || lower[p] == u'\u00BA' || lower.sliced(p).startsWith(u"deg")) return true;
    if (lower[p] != u'c' && lower[p] != u'f') return false;
    // "c." is a cup; "cups" and "fuggles" are words.
    if (p + 1 < n && (lower[p + 1].isLetter() || lower[p + 1] == u'.')) return false;
    return v >= (blank ? 30 : 5);
}

bool hasWord(QStringView lower, const char* w) { return hasWord(lower, QString::fromLatin1(w)); }

bool hasWord(QStringView lower, QStringView word)
{
    for (qsizetype i = lower.indexOf(word); i >= 0; i = lower.indexOf(word, i + 1)) {
        const qsizetype end = i + word.size();
        if ((i == 0 || !lower[i - 1].isLetter()) && (end >= lower.size() || !lower[end].isLetter())) return true;
    }
    return false;
}

LineTokens tokenize(QStringView lower)
{
    LineTokens out;
    const qsizetype n = lower.size();
    int firstAmount = -1;
    int anyUnit = -1;
    for (qsizetype i = 0; i < n;) {
        if (!digitOrPoint(lower[i])) {
            ++i;
            continue;
        }
        qsizetype run = i;
        bool digit = false;
        for (; run < n && digitOrPoint(lower[run]); ++run) digit = digit || lower[run].isDigit();
        NumberToken t;
        t.begin = i;
        t.end = run;
        QChar before = i > 0 ? lower[i - 1] : QChar();
        if (before == u'-' && i > 1) before = lower[i - 2];
        if (!digit) {
            t.role = NumberToken::Role::Point;
        } else if (before.isLetter()) {
            t.role = NumberToken::Role::ProductCode;
        } else if (run + 1 < n && lower[run] == u'-' && lower[run + 1].isLetter()) {
            t.role = NumberToken::Role::NamePart;
        } else {
            qsizetype k = run;
            while (k < n && lower[k] == u' ') ++k;
            if (k < n && lower[k] == u'%') t.role = NumberToken::Role::Percent;
        }
        if (t.role == NumberToken::Role::Amount) {
            t.end = numberEnd(lower, i);
            t.temperature = temperatureAt(lower, i);
            // "66 c" is a temperature, "2 c" a cup.
            t.unit = t.temperature ? nullptr : unitAfter(lower, t.end);
            t.scale = scaleAt(lower, run);
        }
        const int index = static_cast<int>(out.numbers.size());
        if (t.role == NumberToken::Role::ProductCode && firstAmount < 0) out.productCodeFirst = true;
        if (t.role == NumberToken::Role::Amount && out.amount < 0) {
            if (i == 0) out.amount = index;
            if (firstAmount < 0) firstAmount = index;
            if (t.unit) {
                if (t.unit->flag == UnitFlag::Weight && out.amount < 0) out.amount = index;
                if (anyUnit < 0) anyUnit = index;
            }
        }
        // The next number starts behind this one's run of number marks.
        qsizetype next = i;
        while (next < n && (digitOrPoint(lower[next]) || lower[next] == u'/' || lower[next] == u'-')) ++next;
        i = std::max(next, t.end);
        out.numbers.push_back(t);
    }
    if (out.amount < 0) out.amount = anyUnit >= 0 ? anyUnit : firstAmount;
    return out;
}

} // namespace qv::reader
