#include "library/ReaderTokens.h"
#include "library/ReaderNumbers.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstring>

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
    static const char* const endings[] = {"", "s", "es", "et", "ets", "age", "ages", "p", "ps", "lon", "lons", "ung"};
    for (const char* e : endings)
        if (tail == QLatin1StringView(e)) return true;
    return false;
}

// Whether a word of minutes or hours stands at the start of the text, as a
// word of its own ("min", "minutes", "Std.").
bool timeWordAt(QStringView lower)
{
    // Most numbers have no time word behind them: the first letter says.
    if (lower.isEmpty()) return false;
    const char16_t first = lower[0].unicode();
    for (const auto& words : {minuteWords(), hourWords()}) {
        for (const std::u16string_view w : words) {
            const QStringView word(w);
            if (w[0] == first && lower.startsWith(word) && (lower.size() == word.size() || !lower[word.size()].isLetter()))
                return true;
        }
    }
    return false;
}

// A letter of the Latin script, which codes and units are written in: a
// number glued to a letter of another script is no code of a product
// ("Кипячение60мин"), but a number of a line the tables cannot read.
bool latinLetter(QChar c) { return c.isLetter() && c.unicode() < 0x250; }

// Where a date or a time of day that starts at index i ends ("05/11/2025",
// "2025-11-05", "03.05.25", "20:15", "8:15:30"); i when none starts there. A
// date is three numbers parted by one mark, its year of two or four digits
// first or last; "1-2-3" and "1/2-3/4" are none.
qsizetype clockEnd(QStringView lower, qsizetype i)
{
    const qsizetype n = lower.size();
    auto digits = [&](qsizetype from) {
        while (from < n && lower[from].isDigit()) ++from;
        return from;
    };
    auto value = [&](qsizetype b, qsizetype e) {
        int v = 0;
        for (qsizetype k = b; k < e && k < b + 4; ++k) v = v * 10 + lower[k].digitValue();
        return v;
    };
    const qsizetype a = digits(i);
    if (a == i || a >= n) return i;
    if (lower[a] == u':') {
        const qsizetype m = digits(a + 1);
        if (a - i > 2 || m - a != 3 || value(i, a) > 24 || value(a + 1, m) > 59) return i;
        qsizetype e = m;
        if (e + 2 < n && lower[e] == u':' && digits(e + 1) == e + 3) e += 3;
        return e;
    }
    const QChar mark = lower[a];
    if (mark != u'/' && mark != u'-' && mark != u'.') return i;
    const qsizetype b = digits(a + 1);
    if (b == a + 1 || b - a > 3 || b >= n || lower[b] != mark) return i;
    const qsizetype c = digits(b + 1);
    // A fourth part, or a fraction or range joined on: no date.
    if (c < n && (lower[c] == u'/' || lower[c] == u'-' || lower[c] == u'.') && c + 1 < n && lower[c + 1].isDigit()) return i;
    const qsizetype la = a - i, lc = c - b - 1;
    const bool yearFirst = la == 4 && lc >= 1 && lc <= 2;
    const bool yearLast = la <= 2 && (lc == 2 || lc == 4);
    if (!yearFirst && !yearLast) return i;
    const int x = yearFirst ? value(a + 1, b) : value(i, a);
    const int y = yearFirst ? value(b + 1, c) : value(a + 1, b);
    if (x < 1 || y < 1 || x > 31 || y > 31 || (x > 12 && y > 12)) return i;
    return c;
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
    const bool blank = k < n && lower[k] == u' ';
    const qsizetype p = blank ? k + 1 : k;
    if (p >= n) return false;
    // Degrees Plato ("12 °P") are a gravity, no temperature.
    if ((lower[p] == u'\u00B0' || lower[p] == u'\u00BA') && p + 1 < n && lower[p + 1] == u'p') return false;
    if (lower[p] == u'\u00B0' || lower[p] == u'\u00BA' || lower.sliced(p).startsWith(u"deg")) return true;
    if (lower[p] != u'c' && lower[p] != u'f') return false;
    // "c." is a cup; "cups" and "fuggles" are words.
    if (p + 1 < n && (lower[p + 1].isLetter() || lower[p + 1] == u'.')) return false;
    // The number is read only here: most numbers have no "c" or "f" behind them.
    return valueFrom(lower.sliced(i, k - i).toString(), 1) >= (blank ? 30 : 5);
}

bool hasWord(QStringView lower, const char* w)
{
    // Compared as Latin-1 in place, character by character: the tables'
    // words are, and a line is asked about many of them.
    const qsizetype m = qsizetype(std::strlen(w));
    if (m == 0) return hasWord(lower, QStringView());
    const char16_t* h = reinterpret_cast<const char16_t*>(lower.data());
    const qsizetype n = lower.size();
    const char16_t first = static_cast<unsigned char>(w[0]);
    for (qsizetype i = 0; i + m <= n; ++i) {
        if (h[i] != first) continue;
        qsizetype k = 1;
        while (k < m && h[i + k] == static_cast<unsigned char>(w[k])) ++k;
        if (k < m) continue;
        if ((i == 0 || !lower[i - 1].isLetter()) && (i + m >= n || !lower[i + m].isLetter())) return true;
    }
    return false;
}

qsizetype findIn(QStringView text, QStringView piece, qsizetype from)
{
    const qsizetype m = piece.size();
    if (m <= 1 || from > text.size()) return m == 0 ? (from <= text.size() ? from : -1) : text.indexOf(piece, from);
    const char16_t* h = reinterpret_cast<const char16_t*>(text.data());
    const char16_t* w = reinterpret_cast<const char16_t*>(piece.data());
    const qsizetype last = text.size() - m;
    for (qsizetype i = from; i <= last; ++i) {
        if (h[i] != w[0]) continue;
        qsizetype k = 1;
        while (k < m && h[i + k] == w[k]) ++k;
        if (k == m) return i;
    }
    return -1;
}

bool hasWord(QStringView lower, QStringView word)
{
    for (qsizetype i = findIn(lower, word); i >= 0; i = findIn(lower, word, i + 1)) {
        const qsizetype end = i + word.size();
        if ((i == 0 || !lower[i - 1].isLetter()) && (end >= lower.size() || !lower[end].isLetter())) return true;
    }
    return false;
}

void WordTable::add(QString word, int row)
{
    if (!word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); })) {
        words_.push_back(std::move(word));
        // A word of two rows stands for the first.
        letters_.insert(QStringView(words_.back()), std::min(row, letters_.value(QStringView(words_.back()), row)));
        return;
    }
    others_.emplace_back(std::move(word), row);
    std::stable_sort(others_.begin(), others_.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}

int WordTable::firstIn(QStringView lower) const
{
    int best = -1;
    if (!letters_.isEmpty()) {
        const qsizetype n = lower.size();
        for (qsizetype i = 0; i < n;) {
            if (!lower[i].isLetter()) {
                ++i;
                continue;
            }
            qsizetype e = i + 1;
            while (e < n && lower[e].isLetter()) ++e;
            const auto found = letters_.constFind(lower.sliced(i, e - i));
            if (found != letters_.cend() && (best < 0 || *found < best)) best = *found;
            i = e;
        }
    }
    if (others_.empty() || (best >= 0 && others_.front().second >= best)) return best;
    const Pairs held(lower);
    for (const auto& [word, row] : others_) {
        if (best >= 0 && row >= best) break;
        if (held.mayHold(word) && hasWord(lower, QStringView(word))) return row;
    }
    return best;
}

QString plainNumbers(QStringView line)
{
    static const std::pair<char16_t, const char*> fractions[] = {
        {u'\u00BD', "1/2"}, {u'\u2153', "1/3"}, {u'\u2154', "2/3"}, {u'\u00BC', "1/4"}, {u'\u00BE', "3/4"},
        {u'\u2155', "1/5"}, {u'\u215B', "1/8"}, {u'\u215C', "3/8"}, {u'\u215D', "5/8"}, {u'\u215E', "7/8"}};
    auto special = [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'\u00BD' || u == u'\u00BC' || u == u'\u00BE' || (u >= u'\u2153' && u <= u'\u215E') ||
               u == u'\u2044' || u == u'\'' || u == u'\u2019' || u == u'\u2032' || u == u'\u03B1';
    };
    if (std::none_of(line.begin(), line.end(), special)) return line.toString();
    QString out;
    out.reserve(line.size() + 8);
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line[i];
        const char* fraction = nullptr;
        for (const auto& [sign, text] : fractions)
            if (c.unicode() == sign) fraction = text;
        if (fraction) {
            if (i > 0 && line[i - 1].isDigit()) out += QLatin1Char(' ');
            out += QLatin1StringView(fraction);
        } else if (c.unicode() == u'\u2044') {
            out += QLatin1Char('/');
        } else if ((c == u'\'' || c.unicode() == u'\u2019') && i > 0 && line[i - 1].isDigit() && i + 3 < n &&
                   line[i + 1].isDigit() && line[i + 2].isDigit() && line[i + 3].isDigit() &&
                   (i + 4 >= n || !line[i + 4].isDigit())) {
            // "4'800": the apostrophe parts thousands.
        } else if ((c == u'\'' || c.unicode() == u'\u2019' || c.unicode() == u'\u2032') && i > 0 && line[i - 1].isDigit() &&
                   (i + 1 >= n || !line[i + 1].isLetterOrNumber())) {
            // "15'": the minute sign of a hop's time.
            out += QLatin1StringView(" min");
        } else if (c.unicode() == u'\u03B1') {
            out += QLatin1StringView("alpha");
        } else {
            out += c;
        }
    }
    return out;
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
        const bool hyphen = before == u'-';
        if (hyphen && i > 1) before = lower[i - 2];
        // A version glued to a name ("NEIPA v6") is part of the name, no
        // product code (as "A38" or "M44" are).
        const bool oneLetter = !hyphen && before == u'v' && (i < 2 || !lower[i - 2].isLetter());
        // "2x11.5g", "3 x11 g": the x counts the amount behind it, which no code holds.
        const bool times = before == u'x' && !hyphen && i >= 2 && [&] {
            qsizetype k = i - 2;
            while (k > 0 && lower[k] == u' ') --k;
            return lower[k].isDigit();
        }();
        // A date or a time of day is never an amount ("05/11/2025, 20:15 - Jonas: 5 kg Pilsner").
        const qsizetype clock = digit && (i == 0 || !lower[i - 1].isLetterOrNumber()) ? clockEnd(lower, i) : i;
        if (!digit) {
            t.role = NumberToken::Role::Point;
        } else if (clock > i) {
            t.role = NumberToken::Role::Clock;
            t.end = clock;
        } else if (before.isLetter() && oneLetter) {
            t.role = NumberToken::Role::NamePart;
        } else if (before.isLetter() && latinLetter(before) && !times) {
            // A code takes the numbers joined to it ("W-34/70").
            t.role = NumberToken::Role::ProductCode;
            t.end = numberEnd(lower, i);
        } else if (run + 1 < n && lower[run] == u'-' && lower[run + 1].isLetter()) {
            t.role = NumberToken::Role::NamePart;
        } else if (run < n && latinLetter(lower[run]) && lower[run] != u'x' && lower[run] != u'\u00D7' &&
                   !unitWordAt(lower.sliced(run)) && !temperatureAt(lower, i)) {
            // Glued to letters that make no unit: a word ("2nd", "18B"), not an amount.
            t.role = NumberToken::Role::NamePart;
        } else if (std::count(lower.begin() + i, lower.begin() + run, u'.') >= 2 && !unitAfter(lower, run)) {
            // A date ("03.05.2025") or a version ("2.0.1"): no amount. With a
            // unit behind it ("1.2.3 oz", "1..2 g") it is an amount that
            // cannot be read.
            t.role = NumberToken::Role::NamePart;
        } else {
            qsizetype k = run;
            while (k < n && lower[k] == u' ') ++k;
            if (k < n && lower[k] == u'%') t.role = NumberToken::Role::Percent;
        }
        if (t.role == NumberToken::Role::Amount) {
            t.end = numberEnd(lower, i);
            qsizetype k = t.end;
            while (k < n && lower[k] == u' ') ++k;
            if (timeWordAt(lower.sliced(k))) t.role = NumberToken::Role::Time;
        }
        if (t.role == NumberToken::Role::Amount) {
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
