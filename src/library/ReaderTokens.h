#pragma once
// The tokens of one line of a pasted recipe, read once: its numbers, each
// with what it is (an amount with the unit word behind it, a product code, a
// number that is part of a name, a percentage, a temperature with its scale),
// and its words. The line is lower-cased one character for one, so a token's
// place is its place in the line as written. Every rule of the reader that
// asks where a line's amount, temperature, percentage or unit stands asks
// these tokens; the words they are compared with live in ReaderLexicon.
#include "library/ReaderLexicon.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace qv::reader {

// The scale a temperature is written in: "66C", "66 °C", "152 F", "20 degrees C".
enum class Scale : uint8_t { None, Celsius, Fahrenheit, Degrees };

struct NumberToken {
    enum class Role : uint8_t {
        Amount,      // may be the line's amount
        ProductCode, // right behind letters: WLP004, US-05, S-04
        NamePart,    // joined to a word behind it: 6-Row, 2-row
        Percent,     // a share or an alpha: 85%, 4,2 %
        Point,       // a lone point, no digit: the end of a sentence, "lbs."
        Time,        // minutes or hours: "60 min", "1.5 hours", "10 Minuten"
        Clock,       // a date or a time of day: "05/11/2025", "2025-11-05", "20:15"; never an amount
    };
    qsizetype begin = 0; // 0-based place of its first character
    qsizetype end = 0;   // behind it, with the fraction, range or mixed part joined to it ("1/2", "3-4", "1 1/2")
    Role role = Role::Amount;
    // The unit word right behind it, blanks between skipped (amounts that
    // are no temperature only).
    const lexicon::UnitWord* unit = nullptr;
    // A temperature mark behind it ("66c", "152 °f", "66°", "20 degrees"), and its scale.
    bool temperature = false;
    Scale scale = Scale::None;
};

struct LineTokens {
    std::vector<NumberToken> numbers;
    // The number that is the line's amount: the one that starts the line,
    // else the first a weight follows ("Golden Promise 4 kg", "Crystal 120
    // 250 g"), else the first any unit follows, else the first amount; -1
    // when the line holds none.
    int amount = -1;
    // A product code stands before any other number (it names the line's yeast).
    bool productCodeFirst = false;

    const NumberToken* amountToken() const { return amount >= 0 ? &numbers[std::size_t(amount)] : nullptr; }
};

// A line with the numbers brewers paste in other spellings written plainly:
// fractions of one character ("1½" as "1 1/2", "¼" as "1/4"), thousands
// parted by an apostrophe ("4'800" as "4800"), the minute sign behind a
// time ("15'" as "15 min") and the alpha sign ("α 5%" as "alpha 5%"). The text itself when it holds none.
QString plainNumbers(QStringView line);

// The tokens of a lower-cased line (see the top of this file).
LineTokens tokenize(QStringView lower);

// Where a number that starts at index i ends: its digits and points, then a
// fraction or range joined to it ("1/2", "3-4", "1-1/2") and the fraction of
// a mixed number ("1 1/2"). Another number after a blank is one of its own.
qsizetype numberEnd(QStringView lower, qsizetype i);

// The unit word the lower-cased text begins with: a word of the unit table,
// or one of its plurals and spellings ("pounds", "grams", "tbsp", "packets");
// none when the word goes on into another ("gruß", "grind", "canned").
const lexicon::UnitWord* unitWordAt(QStringView lower);

// The unit word behind index e, blanks between skipped.
const lexicon::UnitWord* unitAfter(QStringView lower, qsizetype e);

// The scale written right behind the number that ends before index e; None
// when no temperature mark follows it.
Scale scaleAt(QStringView lower, qsizetype e);

// Whether a temperature follows the number that starts at index i: "66c",
// "152f", "66 °c", "66°", "152 degrees", or "66 c" from 30 on (a smaller
// number before a lone "c" is more likely cups).
bool temperatureAt(QStringView lower, qsizetype i);

// The plain (ASCII) characters a text holds: a table of words is tested
// against a line, and a word with a character the line lacks is passed by
// without a search.
class Letters {
public:
    // With `foldCase`, a capital counts as its small letter too, so a text
    // not yet lower-cased may be asked about lower-case words.
    explicit Letters(QStringView text, bool foldCase = false)
    {
        for (const QChar c : text) {
            char16_t u = c.unicode();
            if (u >= 128) continue;
            if (foldCase && u >= u'A' && u <= u'Z') u = char16_t(u + 32);
            bits_[u >> 6] |= quint64(1) << (u & 63);
        }
    }
    // Whether the text may hold w: it holds each plain character of w.
    template <typename Word>
    bool mayHold(const Word& w) const
    {
        for (const auto c : QStringView(w)) {
            const char16_t u = c.unicode();
            if (u < 128 && !(bits_[u >> 6] & (quint64(1) << (u & 63)))) return false;
        }
        return true;
    }
    bool mayHold(const char* w) const
    {
        for (; *w; ++w) {
            const unsigned char u = static_cast<unsigned char>(*w);
            if (u < 128 && !(bits_[u >> 6] & (quint64(1) << (u & 63)))) return false;
        }
        return true;
    }

private:
    quint64 bits_[2] = {0, 0};
};

// Whether the lower-cased text holds w as a word of its own (no letter right
// before or after it).
bool hasWord(QStringView lower, const char* w);
bool hasWord(QStringView lower, QStringView w);

// Where the text holds the piece, at or after `from` (0 or more); -1 when
// nowhere. A plain search, character by character: the reader asks each
// line about many short words, and the library's search of a text first
// readies a hash of the piece and then keeps one for every place of the
// line, which costs more than the comparisons it spares.
qsizetype findIn(QStringView text, QStringView piece, qsizetype from = 0);
inline bool holds(QStringView text, QStringView piece) { return findIn(text, piece) >= 0; }

// The pairs of neighbouring characters a text holds, in one pass over it: a
// table's word whose pairs the text does not all hold is not in it, and is
// passed by without a search. A long line holds most letters, but few of
// the pairs a given word needs.
class Pairs {
public:
    Pairs() = default;
    explicit Pairs(QStringView text)
    {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) set(text[i].unicode(), text[i + 1].unicode());
    }
    // Whether the text may hold w: it holds each pair of neighbouring characters of w.
    bool mayHold(QStringView w) const
    {
        for (qsizetype i = 0; i + 1 < w.size(); ++i)
            if (!has(w[i].unicode(), w[i + 1].unicode())) return false;
        return true;
    }
    bool mayHold(const char* w) const // Latin-1
    {
        for (; w[0] != 0 && w[1] != 0; ++w)
            if (!has(static_cast<unsigned char>(w[0]), static_cast<unsigned char>(w[1]))) return false;
        return true;
    }
    // A pair's bit among bits(): 32 x 32 slots, each character by its last five bits.
    static unsigned slot(char16_t a, char16_t b) { return ((a & 31u) << 5) | (b & 31u); }
    void set(char16_t a, char16_t b)
    {
        const unsigned k = slot(a, b);
        bits_[k >> 6] |= quint64(1) << (k & 63);
    }
    bool has(char16_t a, char16_t b) const
    {
        const unsigned k = slot(a, b);
        return (bits_[k >> 6] >> (k & 63)) & 1;
    }
    const std::array<quint64, 16>& bits() const { return bits_; }

private:
    std::array<quint64, 16> bits_{};
};

// The words of a table, each standing for a row of it, looked for in a
// lower-cased text as words of their own (as hasWord finds them). A word of
// letters alone is such a word of the text exactly where it is one of the
// text's runs of letters, so those are found by looking each run of the text
// up once, however many words the table holds; the few others (with a blank,
// a digit or a mark) are searched for one by one.
class WordTable {
public:
    WordTable() = default;
    WordTable(WordTable&&) = default; // a word's characters stay where they are
    WordTable& operator=(WordTable&&) = default;
    // Rows are added in their order; a row may have several words.
    void add(QString word, int row);
    // The first row one of whose words the text holds; -1 when none.
    int firstIn(QStringView lower) const;

private:
    std::deque<QString> words_; // what the look-up's views view
    QHash<QStringView, int> letters_; // a word of letters alone, and its first row
    std::vector<std::pair<QString, int>> others_; // in the rows' order
};

} // namespace qv::reader
