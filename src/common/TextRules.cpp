#include "common/TextRules.h"

#include <QLocale>
#include <QSet>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <vector>

namespace qv {

namespace {

// The number rules never follow the process's C locale: Qt sets it from the
// environment at start, and a desktop whose decimal sign is a comma would
// otherwise turn "1.050" into 1 and write "0,4" where a point belongs.
double readCNumber(const std::string& text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(text.c_str(), nullptr, c);
}

} // namespace

// ---------------------------------------------------------------------------
// Regional settings

Regional Regional::usEnglish() { return Regional(); }

Regional Regional::fromSystem() { return fromLocale(QLocale::system()); }

Regional Regional::fromLocale(const QLocale& loc)
{
    if (loc.language() == QLocale::C) return usEnglish();
    Regional r;
    const QString dp = loc.decimalPoint();
    const QString gs = loc.groupSeparator();
    r.decimalPoint = dp.isEmpty() ? QLatin1Char('.') : dp.at(0);
    r.groupSeparator = gs.isEmpty() ? QLatin1Char(',') : gs.at(0);
    r.currencySymbol = loc.currencySymbol(QLocale::CurrencySymbol);
    if (r.currencySymbol.isEmpty()) r.currencySymbol = QStringLiteral("$");
    // Work out where the locale puts the sign by formatting a sample.
    const QString pos = loc.toCurrencyString(1.0);
    const QString neg = loc.toCurrencyString(-1.0);
    const bool symbolFirst = pos.startsWith(r.currencySymbol);
    const bool spaced = symbolFirst ? pos.mid(r.currencySymbol.size()).startsWith(QLatin1Char(' '))
                                    : pos.contains(QLatin1Char(' ')) || pos.contains(QChar(0xA0));
    r.currencyPositive = symbolFirst ? (spaced ? 2 : 0) : (spaced ? 3 : 1);
    if (neg.startsWith(QLatin1Char('(')))
        r.currencyNegative = symbolFirst ? (spaced ? 14 : 0) : (spaced ? 15 : 4);
    else
        r.currencyNegative = symbolFirst ? (spaced ? 9 : 1) : (spaced ? 8 : 5);
    QString sd = loc.dateFormat(QLocale::ShortFormat);
    // Dates in this program keep the four-digit year.
    if (!sd.contains(QStringLiteral("yyyy"))) sd.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    r.shortDateFormat = sd;
    QString tf = loc.timeFormat(QLocale::LongFormat);
    tf.remove(QStringLiteral(" t")).remove(QLatin1Char('t'));
    r.timeFormat = tf.trimmed();
    return r;
}

namespace {
Regional& regionalStore()
{
    static Regional r;
    return r;
}
} // namespace

const Regional& regional() { return regionalStore(); }
void setRegional(const Regional& r) { regionalStore() = r; }

// ---------------------------------------------------------------------------
// Decimal digits of a double, rounded the way the display patterns round.

namespace {

// The absolute value as decimal digits on 15 significant digits:
// value = 0.d1d2d3... x 10^exp10 (digits without leading zeros).
struct Decimal {
    std::string digits; // no leading zeros; empty for zero
    int exp10 = 0;      // position of the decimal point relative to digits
};

Decimal toDecimal(double a)
{
    Decimal d;
    a = std::fabs(a);
    if (a == 0 || !std::isfinite(a)) return d;
    // d.dddddddddddddde+XX, correctly rounded as printf's "%.14e" writes it.
    // The shortest digits that read back as the value are those same digits
    // when there are at most 15 of them (any such decimal survives the trip
    // through a double, except below the normal range), and are found much
    // faster.
    char buf[64];
    std::to_chars_result res{buf, std::errc()};
    if (a >= std::numeric_limits<double>::min()) {
        res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
        const char* mark = std::find(static_cast<const char*>(buf), static_cast<const char*>(res.ptr), 'e');
        if (mark - buf > 16) res.ptr = buf; // "d." and 15 digits or more: 16 or 17 digits
    }
    if (res.ptr == buf) res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    const char* const end = res.ptr;
    const char* epos = std::find(static_cast<const char*>(buf), end, 'e');
    d.digits.reserve(15);
    for (const char* c = buf; c != epos; ++c)
        if (*c != '.') d.digits += *c;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    int e = 0;
    std::from_chars(epos + 1 + (epos[1] == '+' ? 1 : 0), end, e);
    d.exp10 = e + 1;
    return d;
}

// Integer and fraction digit strings of |value| rounded to `decimals` places,
// halves away from zero.
void roundedDigits(double value, int decimals, std::string& intPart, std::string& fracPart)
{
    // A whole number of up to 15 digits is its own digits: nothing to round.
    const double a = std::fabs(value);
    if (decimals >= 0 && a < 1e15 && a == std::floor(a)) {
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<quint64>(a));
        // No leading zeros: zero has no integer digits.
        intPart.assign(buf, a == 0 ? buf : res.ptr);
        fracPart.assign(static_cast<size_t>(decimals), '0');
        return;
    }
    Decimal d = toDecimal(value);
    // Build a digit string covering integer part and `decimals` fractional digits.
    const int intLen = std::max(d.exp10, 0);
    std::string all; // intLen + decimals digits
    all.reserve(intLen + decimals + 1);
    auto digitAt = [&](int pos) -> char { // pos: index in the sequence where 0 = first integer digit
        // digit k of d.digits sits at position (d.exp10 - intLen) + k relative to `all`
        const int k = pos - (intLen - d.exp10);
        if (k < 0 || k >= static_cast<int>(d.digits.size())) return '0';
        return d.digits[k];
    };
    for (int i = 0; i < intLen + decimals; ++i) all += digitAt(i);
    const char next = digitAt(intLen + decimals);
    if (next >= '5') {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0) {
            if (all[i] == '9') {
                all[i] = '0';
                --i;
            } else {
                ++all[i];
                break;
            }
        }
        if (i < 0) all.insert(all.begin(), '1');
    }
    const int newIntLen = static_cast<int>(all.size()) - decimals;
    intPart = all.substr(0, newIntLen);
    fracPart = all.substr(newIntLen);
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

bool allZero(const std::string& a, const std::string& b)
{
    return a.find_first_not_of('0') == std::string::npos && b.find_first_not_of('0') == std::string::npos;
}

QString groupDigits(const QString& digits, QChar sep)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += sep;
        out += digits[i];
    }
    return out;
}

// One section of a user pattern, split into what stands before the number,
// the number's placeholders and what follows.
struct Section {
    QString prefix, suffix;
    int minInt = 0;      // '0' placeholders before the point
    bool hasDigits = false;
    bool hasPoint = false;
    int minDec = 0, maxDec = 0;
    bool grouping = false;
    bool percent = false;
    bool literalOnly = true; // no placeholders at all
};

std::vector<QString> splitSections(QStringView pattern)
{
    std::vector<QString> out;
    QString cur;
    bool inQuote = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (inQuote) {
            cur += c;
            if (c == QLatin1Char('"')) inQuote = false;
        } else if (c == QLatin1Char('"')) {
            cur += c;
            inQuote = true;
        } else if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
        } else if (c == QLatin1Char(';')) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

Section parseSection(const QString& s)
{
    Section sec;
    enum { Before, Int, Frac, After } state = Before;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        QString lit;
        bool isLiteral = false;
        if (c == QLatin1Char('\\')) {
            if (i + 1 < s.size()) lit = s[++i];
            isLiteral = true;
        } else if (c == QLatin1Char('"')) {
            int j = s.indexOf(QLatin1Char('"'), i + 1);
            if (j < 0) j = s.size();
            lit = s.mid(i + 1, j - i - 1);
            i = j;
            isLiteral = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            sec.literalOnly = false;
            sec.hasDigits = true;
            if (state == Before || state == Int) {
                state = Int;
                if (c == QLatin1Char('0')) ++sec.minInt;
            } else if (state == Frac) {
                ++sec.maxDec;
                if (c == QLatin1Char('0')) sec.minDec = sec.maxDec;
            } else {
                // Placeholders after literal text that followed the number: treat as literal.
                sec.suffix += c;
            }
            continue;
        } else if (c == QLatin1Char('.')) {
            if (state == Before || state == Int) {
                state = Frac;
                sec.hasPoint = true;
                sec.literalOnly = false;
                continue;
            }
            lit = c;
            isLiteral = true;
        } else if (c == QLatin1Char(',') && state == Int) {
            sec.grouping = true;
            continue;
        } else if (c == QLatin1Char('%')) {
            sec.percent = true;
            lit = c;
            isLiteral = true;
        } else {
            lit = c;
            isLiteral = true;
        }
        if (isLiteral) {
            if (state == Before)
                sec.prefix += lit;
            else {
                state = After;
                sec.suffix += lit;
            }
        }
    }
    return sec;
}

QString applySection(const Section& sec, double value, bool withMinus)
{
    if (sec.literalOnly) return (withMinus ? QStringLiteral("-") : QString()) + sec.prefix + sec.suffix;
    double v = std::fabs(value);
    if (sec.percent) v *= 100.0;
    std::string ip, fp;
    roundedDigits(v, sec.maxDec, ip, fp);
    // Trailing '#' decimals are dropped when zero.
    while (static_cast<int>(fp.size()) > sec.minDec && !fp.empty() && fp.back() == '0') fp.pop_back();
    // The text is put together in one string made once.
    const qsizetype digits = static_cast<qsizetype>(ip.size());
    const qsizetype zeros = std::max<qsizetype>(sec.minInt - digits, 0);
    const qsizetype decimals = static_cast<qsizetype>(fp.size());
    QString out;
    out.reserve(1 + sec.prefix.size() + (zeros + digits) * (sec.grouping ? 2 : 1) + 1 + decimals + sec.suffix.size());
    if (withMinus) out += QLatin1Char('-');
    out += sec.prefix;
    if (sec.grouping) {
        QString intText(zeros, QLatin1Char('0'));
        intText += QLatin1String(ip.data(), digits);
        out += groupDigits(intText, regional().groupSeparator);
    } else {
        out.resize(out.size() + zeros, QLatin1Char('0'));
        out += QLatin1String(ip.data(), digits);
    }
    // A number reads as a number: no point is left standing without digits after it.
    if (sec.hasPoint && decimals > 0) out += regional().decimalPoint;
    out += QLatin1String(fp.data(), decimals);
    out += sec.suffix;
    return out;
}

// A money amount's number text (digits and decimal sign, no sign of its own)
// placed with the currency sign as the regional settings place them; no sign
// when `s` is empty.
QString currencyForm(const QString& num, bool negative, const QString& s)
{
    const Regional& r = regional();
    if (s.isEmpty()) return negative ? QLatin1Char('-') + num : num;
    if (!negative) {
        switch (r.currencyPositive) {
        case 1: return num + s;
        case 2: return s + QLatin1Char(' ') + num;
        case 3: return num + QLatin1Char(' ') + s;
        default: return s + num;
        }
    }
    switch (r.currencyNegative) {
    case 1: return QLatin1Char('-') + s + num;
    case 2: return s + QLatin1Char('-') + num;
    case 3: return s + num + QLatin1Char('-');
    case 4: return QLatin1Char('(') + num + s + QLatin1Char(')');
    case 5: return QLatin1Char('-') + num + s;
    case 6: return num + QLatin1Char('-') + s;
    case 7: return num + s + QLatin1Char('-');
    case 8: return QLatin1Char('-') + num + QLatin1Char(' ') + s;
    case 9: return QLatin1Char('-') + s + QLatin1Char(' ') + num;
    case 10: return num + QLatin1Char(' ') + s + QLatin1Char('-');
    case 11: return s + QLatin1Char(' ') + num + QLatin1Char('-');
    case 12: return s + QStringLiteral(" -") + num;
    case 13: return num + QStringLiteral("- ") + s;
    case 14: return QStringLiteral("(") + s + QLatin1Char(' ') + num + QLatin1Char(')');
    case 15: return QLatin1Char('(') + num + QLatin1Char(' ') + s + QLatin1Char(')');
    default: return QLatin1Char('(') + s + num + QLatin1Char(')');
    }
}

// The regional currency form of a value rounded to `digits` decimals, with
// digit grouping when `grouped`.
QString currencyText(double value, int digits, bool grouped, const QString& s)
{
    const Regional& r = regional();
    std::string ip, fp;
    roundedDigits(value, digits, ip, fp);
    const QString whole = ip.empty() ? QStringLiteral("0") : QString::fromLatin1(ip.c_str());
    QString num = grouped ? groupDigits(whole, r.groupSeparator) : whole;
    if (digits > 0) num += r.decimalPoint + QString::fromLatin1(fp.c_str());
    return currencyForm(num, value < 0 && !allZero(ip, fp), s);
}

} // namespace

QString shownCurrency(double value)
{
    return currencyText(value, regional().currencyDigits, true, regional().currencySymbol);
}

namespace {

// A unit cost at the significant digits asked for, never at fewer decimals
// than the currency's; `digits` gets the decimals it is written with.
double unitCostShown(double value, int significantDigits, int& digits)
{
    const int least = std::clamp(regional().currencyDigits, 0, 15);
    int decimals = least;
    if (value != 0) {
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        decimals = std::clamp(std::clamp(significantDigits, 1, 15) - 1 - magnitude, least, 15);
    }
    const double kept = roundDecimals(value, decimals);
    digits = least;
    while (digits < decimals && roundDecimals(kept, digits) != kept) ++digits;
    return kept;
}

} // namespace

QString shownUnitCost(UnitCost cost)
{
    if (!std::isfinite(cost.amount)) return shownCurrency(cost.amount);
    int digits = 0;
    const double kept = unitCostShown(cost.amount, cost.digits, digits);
    return currencyText(kept, digits, true, regional().currencySymbol);
}

double unitCostAsShown(UnitCost cost)
{
    if (!std::isfinite(cost.amount)) return cost.amount;
    int digits = 0;
    return unitCostShown(cost.amount, cost.digits, digits);
}

int quantityDecimals(double value)
{
    const double a = std::fabs(value);
    if (!std::isfinite(a) || a == 0 || a >= 1) return 2;
    const int magnitude = static_cast<int>(std::floor(std::log10(a)));
    return std::clamp(2 - magnitude, 2, 15);
}

QString quantityPattern(double value)
{
    return QStringLiteral("0.0") + QString(quantityDecimals(value) - 1, QLatin1Char('#'));
}

QString shownQuantity(double value) { return shownNumber(value, quantityPattern(value)); }

double quantityAsShown(double value)
{
    return std::isfinite(value) ? roundDecimals(value, quantityDecimals(value)) : 0;
}

QString shownQuantityWhole(double value) { return shownNumberWhole(value, quantityPattern(value)); }

namespace {

// A display pattern read once: numbers are formatted many times with the same
// few patterns, so each is split into its sections only when first met.
struct CompiledPattern {
    enum class Kind { Sections, Currency, Plain } kind = Kind::Sections;
    Section first, negative, zero;
    int sectionCount = 1;
    bool negativeEmpty = false, zeroEmpty = false;
};

CompiledPattern compilePattern(QStringView pattern)
{
    CompiledPattern c;
    if (pattern.compare(QLatin1String("Currency"), Qt::CaseInsensitive) == 0) {
        c.kind = CompiledPattern::Kind::Currency;
        return c;
    }
    if (pattern.compare(QLatin1String("Fixed"), Qt::CaseInsensitive) == 0)
        pattern = u"0.00";
    else if (pattern.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0)
        pattern = u"#,##0.00";
    else if (pattern.compare(QLatin1String("Percent"), Qt::CaseInsensitive) == 0)
        pattern = u"0.00%";
    if (pattern.isEmpty()) {
        c.kind = CompiledPattern::Kind::Plain;
        return c;
    }
    const std::vector<QString> sections = splitSections(pattern);
    c.sectionCount = static_cast<int>(sections.size());
    c.first = parseSection(sections[0]);
    if (sections.size() >= 2) {
        c.negativeEmpty = sections[1].isEmpty();
        if (!c.negativeEmpty) c.negative = parseSection(sections[1]);
    }
    if (sections.size() >= 3) {
        c.zeroEmpty = sections[2].isEmpty();
        if (!c.zeroEmpty) c.zero = parseSection(sections[2]);
    }
    return c;
}

// The patterns met last, per thread (the compiled forms do not depend on the
// regional settings, which are applied when a number is formatted).
const CompiledPattern& compiledPattern(QStringView pattern)
{
    struct Entry {
        QString pattern;
        CompiledPattern compiled;
        bool used = false;
    };
    constexpr int kEntries = 16;
    thread_local std::array<Entry, kEntries> cache;
    thread_local int next = 0;
    for (const Entry& e : cache)
        if (e.used && e.pattern.size() == pattern.size() && QStringView(e.pattern) == pattern) return e.compiled;
    Entry& e = cache[next];
    next = (next + 1) % kEntries;
    e.pattern = pattern.toString();
    e.compiled = compilePattern(pattern);
    e.used = true;
    return e.compiled;
}

} // namespace

QString shownNumber(double value, QStringView pattern)
{
    if (!std::isfinite(value)) value = 0;
    const CompiledPattern& c = compiledPattern(pattern);
    if (c.kind == CompiledPattern::Kind::Currency) return shownCurrency(value);
    if (c.kind == CompiledPattern::Kind::Plain) return plainNumber(value);
    if (c.sectionCount == 1) return applySection(c.first, value, value < 0);
    if (value < 0) {
        if (c.negativeEmpty) return applySection(c.first, value, true);
        return applySection(c.negative, value, false);
    }
    if (value == 0 && c.sectionCount >= 3) {
        if (c.zeroEmpty) return applySection(c.first, value, false);
        return applySection(c.zero, value, false);
    }
    return applySection(c.first, value, false);
}

namespace {

// The count of significant digits of the shortest decimal that reads back as
// the very same double (1 to 17).
int roundTripDigits(double a)
{
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, std::fabs(a), std::chars_format::scientific);
    int n = 0;
    for (const char* c = buf; c != r.ptr && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') ++n;
    return std::max(n, 1);
}

// Shortest text of up to 15 significant digits, "E+nn" form outside the
// plain range; when `whole`, of as many more (to 17) as the value needs to
// read back as the very same double.
QString shortestText(double value, bool keepLeadingZero, QChar point, bool whole = false)
{
    if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
    char buf[64];
    const int precision = whole ? std::max(15, roundTripDigits(value)) : 15;
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    QString s = QString::fromLatin1(buf, static_cast<qsizetype>(r.ptr - buf)).toUpper();
    // Exponent: at least two digits, as "1E+15", "1E-05".
    const int e = s.indexOf(QLatin1Char('E'));
    if (e >= 0) {
        QString mant = s.left(e);
        QString ex = s.mid(e + 1);
        QChar sign = ex[0];
        QString digits = ex.mid(1);
        while (digits.size() > 2 && digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
        s = mant + QLatin1Char('E') + sign + digits;
    }
    if (!keepLeadingZero) {
        if (s.startsWith(QStringLiteral("0.")))
            s.remove(0, 1);
        else if (s.startsWith(QStringLiteral("-0.")))
            s.remove(1, 1);
    }
    if (point != QLatin1Char('.')) s.replace(QLatin1Char('.'), point);
    return s;
}

// The general text of a number whole: as shortestText writes it, with every
// digit the value needs to read back as the same double.
QString wholeGeneralText(double value, bool keepLeadingZero, QChar point)
{
    return shortestText(value, keepLeadingZero, point, true);
}

} // namespace

QString strNumber(double value)
{
    QString s = shortestText(value, false, QLatin1Char('.'));
    if (!(value < 0)) s.prepend(QLatin1Char(' '));
    return s;
}

QString plainNumber(double value) { return shortestText(value, true, regional().decimalPoint); }

QString fileNumber(double value) { return wholeGeneralText(value, true, QLatin1Char('.')); }

QString fileGeneralNumber(double value) { return wholeGeneralText(value, false, QLatin1Char('.')); }

QString countOf(qint64 count, QStringView one, QStringView many)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many).toString();
}

QString strInt(qint64 value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

// ---------------------------------------------------------------------------
// Reading numbers

namespace {

// Blanks a number may stand between or group its digits with: the blank, the
// no-break space and the narrow and thin ones.
bool isBlankSign(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == 0x00A0 || u == 0x202F || u == 0x2009 || u == 0x2007;
}

// The signs that group digits in threes on some desktop. Byte 0x1A stands
// where an older export wrote a grouping blank its code page had no byte for.
bool isGroupSign(QChar c)
{
    const char16_t u = c.unicode();
    return u == u',' || u == u'.' || u == u'\'' || u == 0x2019 || u == 0x1A || isBlankSign(c);
}

// Group signs of one kind: any blank for any other (a typed blank for the
// narrow one a desktop shows), either apostrophe for the other.
QChar groupKind(QChar c)
{
    if (isBlankSign(c) || c.unicode() == 0x1A) return QLatin1Char(' ');
    if (c.unicode() == 0x2019) return QLatin1Char('\'');
    return c;
}

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isMinusSign(QChar c) { return c == QLatin1Char('-') || c.unicode() == 0x2212; }

QStringView trimmedBlanks(QStringView t)
{
    while (!t.isEmpty() && isBlankSign(t.front())) t = t.sliced(1);
    while (!t.isEmpty() && isBlankSign(t.back())) t.chop(1);
    return t;
}

} // namespace

namespace {

// The number val() reads, as plain C text ("-12.5e3"); empty when the text
// does not begin with a number.
std::string valText(QStringView text)
{
    const QChar dp = regional().decimalPoint;
    const char regionalPoint = dp.unicode() < 128 && dp != QLatin1Char('.') ? static_cast<char>(dp.unicode()) : '.';
    // Blanks, tabs and line feeds are skipped anywhere in the number.
    std::string s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        if (c.unicode() > 127) {
            s += '\x01';
            continue;
        }
        s += static_cast<char>(c.unicode());
    }
    size_t i = 0;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        num += s[i++];
        digits = true;
    }
    // The point, or the regional decimal sign a box showed the number with.
    if (i < s.size() && (s[i] == '.' || s[i] == regionalPoint)) {
        ++i;
        num += '.';
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            num += s[i++];
            digits = true;
        }
    }
    if (!digits) return {};
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string ex = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ex += s[j++];
        bool exDigits = false;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            ex += s[j++];
            exDigits = true;
        }
        if (exDigits) num += ex;
    }
    return num;
}

} // namespace

double val(QStringView text)
{
    const std::string num = valText(text);
    if (num.empty()) return 0;
    const double v = readCNumber(num);
    return std::isfinite(v) ? v : 0;
}

double valScaled(QStringView text, int powerOfTen)
{
    std::string num = valText(text);
    if (num.empty()) return 0;
    // The exponent moves the point in the digits themselves: the one rounding
    // is that of the scaled number.
    long exponent = powerOfTen;
    if (const size_t e = num.find('e'); e != std::string::npos) {
        exponent += std::strtol(num.c_str() + e + 1, nullptr, 10);
        num.resize(e);
    }
    num += 'e' + std::to_string(exponent);
    const double v = readCNumber(num);
    return std::isfinite(v) ? v : 0;
}

std::optional<double> parseStrict(QStringView text)
{
    const Regional& r = regional();
    QString t = text.toString().trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool negative = false;
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    auto stripSymbol = [&]() {
        if (!r.currencySymbol.isEmpty()) {
            if (t.startsWith(r.currencySymbol)) {
                t = t.mid(r.currencySymbol.size()).trimmed();
                return true;
            }
            if (t.endsWith(r.currencySymbol)) {
                t.chop(r.currencySymbol.size());
                t = t.trimmed();
                return true;
            }
        }
        return false;
    };
    bool hadSymbol = stripSymbol();
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        if (t.startsWith(QLatin1Char('-'))) negative = !negative;
        t = t.mid(1).trimmed();
    } else if (t.endsWith(QLatin1Char('-')) || t.endsWith(QLatin1Char('+'))) {
        if (t.endsWith(QLatin1Char('-'))) negative = !negative;
        t.chop(1);
        t = t.trimmed();
    }
    if (!hadSymbol) stripSymbol();
    if (t.isEmpty()) return std::nullopt;
    std::string num;
    int i = 0;
    bool digits = false;
    bool seenPoint = false;
    // A grouping sign stands only between groups of three digits: one to
    // three before the first sign, exactly three after each. "1,5" with a
    // decimal point is no number here, never 15.
    bool grouped = false;
    int groupDigits = 0; // digits of the whole part since its start or the last sign
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            num += static_cast<char>(c.unicode());
            digits = true;
            if (!seenPoint) ++groupDigits;
        } else if (isGroupSign(c) && groupKind(c) == groupKind(r.groupSeparator) && !seenPoint &&
                   r.groupSeparator != r.decimalPoint) {
            if (!digits || (grouped ? groupDigits != 3 : groupDigits > 3)) return std::nullopt;
            grouped = true;
            groupDigits = 0;
        } else if (c == r.decimalPoint && !seenPoint) {
            if (grouped && groupDigits != 3) return std::nullopt;
            seenPoint = true;
            num += '.';
        } else {
            break;
        }
    }
    if (!digits || (grouped && !seenPoint && groupDigits != 3)) return std::nullopt;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        std::string ex = "e";
        int j = i + 1;
        if (j < t.size() && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-')))
            ex += static_cast<char>(t[j++].unicode());
        bool exDigits = false;
        while (j < t.size() && t[j].isDigit() && t[j].unicode() < 128) {
            ex += static_cast<char>(t[j++].unicode());
            exDigits = true;
        }
        if (!exDigits) return std::nullopt;
        num += ex;
        i = j;
    }
    if (i != t.size()) return std::nullopt;
    const double v = readCNumber(num);
    if (!std::isfinite(v)) return std::nullopt;
    return negative ? -v : v;
}

std::optional<double> parseFileNumber(QStringView text)
{
    const QString t = text.toString().trimmed();
    if (t.isEmpty()) return std::nullopt;
    // Only plain decimal text; the C locale also takes "nan" and "inf", which are no numbers here.
    for (QChar c : t) {
        const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                             c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('e') ||
                             c == QLatin1Char('E');
        if (!allowed) return std::nullopt;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

namespace {

// The three-letter codes of the currencies the locale data knows ("CHF",
// "EUR"); a unit such as "EBC", "IBU" or "SRM" is none of them.
const QSet<QString>& currencyCodes()
{
    static const QSet<QString> codes = [] {
        QSet<QString> out;
        for (const QLocale& l :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            const QString code = l.currencySymbol(QLocale::CurrencyIsoCode);
            if (code.size() == 3) out.insert(code);
        }
        return out;
    }();
    return codes;
}

// A run of letters and currency signs is a currency when it holds a sign
// ("$", "€", "US$") or is a currency's three-letter code.
bool isCurrencyRun(QStringView run)
{
    for (QChar c : run)
        if (c.category() == QChar::Symbol_Currency) return true;
    return run.size() == 3 && currencyCodes().contains(run.toString());
}

bool isCurrencyLetter(QChar c) { return c.isLetter() || c.category() == QChar::Symbol_Currency; }

// The length of the currency at the front of t (the desktop's own symbol, or
// a run isCurrencyRun takes); 0 when there is none.
qsizetype currencyAtFront(QStringView t, const QString& own)
{
    if (!own.isEmpty() && t.startsWith(own)) return own.size();
    qsizetype n = 0;
    while (n < t.size() && isCurrencyLetter(t[n])) ++n;
    return n > 0 && isCurrencyRun(t.first(n)) ? n : 0;
}

qsizetype currencyAtBack(QStringView t, const QString& own)
{
    if (!own.isEmpty() && t.endsWith(own)) return own.size();
    qsizetype n = 0;
    while (n < t.size() && isCurrencyLetter(t[t.size() - 1 - n])) ++n;
    return n > 0 && isCurrencyRun(t.last(n)) ? n : 0;
}

// The digits of a number written with `point` as its decimal sign: its whole
// part grouped in threes by any one other sign when `grouping`, an exponent
// when it is not grouped. "1.234,5" with the comma is 1234.5.
std::optional<double> decimalDigits(QStringView t, QChar point, bool grouping)
{
    std::string num;
    num.reserve(static_cast<size_t>(t.size()));
    const qsizetype n = t.size();
    qsizetype i = 0;
    QChar group;
    int groupDigits = 0; // digits since the start or the last grouping sign
    bool digits = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (isAsciiDigit(c)) {
            num += static_cast<char>(c.unicode());
            ++groupDigits;
            digits = true;
            continue;
        }
        if (c == point || !grouping || !isGroupSign(c)) break;
        const QChar kind = groupKind(c);
        if (!digits || (group.isNull() ? groupDigits > 3 : kind != group || groupDigits != 3)) return std::nullopt;
        group = kind;
        groupDigits = 0;
    }
    // Grouping in threes never starts with a 0: "0,250" is no 250.
    if (!group.isNull() && (groupDigits != 3 || num.front() == '0')) return std::nullopt;
    if (i < n && t[i] == point) {
        num += '.';
        for (++i; i < n && isAsciiDigit(t[i]); ++i) {
            num += static_cast<char>(t[i].unicode());
            digits = true;
        }
    }
    if (!digits) return std::nullopt;
    if (group.isNull() && i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        num += 'e';
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || isMinusSign(t[i]))) num += isMinusSign(t[i++]) ? '-' : '+';
        bool exponent = false;
        for (; i < n && isAsciiDigit(t[i]); ++i) {
            num += static_cast<char>(t[i].unicode());
            exponent = true;
        }
        if (!exponent) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    const double v = readCNumber(num);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// A value of an import file read with `point` as its decimal sign: a
// currency sign or code before or after it, a sign before or after it or
// parentheses around it, digits grouped in threes.
std::optional<double> fileValue(QStringView text, QChar point, const QString& ownCurrency)
{
    QStringView t = trimmedBlanks(text);
    bool negative = false;
    if (t.size() >= 2 && t.front() == QLatin1Char('(') && t.back() == QLatin1Char(')')) {
        negative = true;
        t = trimmedBlanks(t.sliced(1, t.size() - 2));
    }
    bool currency = false, sign = false;
    // "-$1", "$-1", "1 €-", "-1 €": the currency and the sign in either order.
    for (int pass = 0; pass < 2 && !t.isEmpty(); ++pass) {
        if (!currency) {
            if (const qsizetype k = currencyAtFront(t, ownCurrency)) {
                t = trimmedBlanks(t.sliced(k));
                currency = true;
            } else if (const qsizetype k = currencyAtBack(t, ownCurrency)) {
                t = trimmedBlanks(t.first(t.size() - k));
                currency = true;
            }
        }
        if (!sign && !t.isEmpty()) {
            if (isMinusSign(t.front()) || t.front() == QLatin1Char('+')) {
                negative = negative != isMinusSign(t.front());
                t = trimmedBlanks(t.sliced(1));
                sign = true;
            } else if (isMinusSign(t.back()) || t.back() == QLatin1Char('+')) {
                negative = negative != isMinusSign(t.back());
                t = trimmedBlanks(t.first(t.size() - 1));
                sign = true;
            }
        }
    }
    const std::optional<double> v = decimalDigits(t, point, true);
    if (!v) return std::nullopt;
    return negative ? -*v : *v;
}

// What a file-number text writes for the decimal sign: the desktop's, when it
// is one any import reads ("." or ","), else ".".
QChar filePoint()
{
    const QChar dp = regional().decimalPoint;
    return dp == QLatin1Char(',') ? dp : QLatin1Char('.');
}

QString withFilePoint(QString text)
{
    const QChar dp = regional().decimalPoint;
    if (dp != QLatin1Char('.') && dp != QLatin1Char(',')) text.replace(dp, QLatin1Char('.'));
    return text;
}

// The digits of |value| in plain decimal form that read back as the very same
// double: the shortest such, or, when `significant` is given, exactly that
// many significant digits (trailing zeros kept). The whole part has no
// leading zeros (none at all below 1).
void wholeDigits(double value, int significant, std::string& intPart, std::string& fracPart)
{
    const double a = std::fabs(value);
    // The longest plain form of a double: 17 digits after some 324 zeros, or 309 digits.
    char buf[400];
    std::string digits;
    int point = 0; // digits before the decimal point
    if (significant <= 0) {
        const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed);
        const std::string s(buf, r.ptr);
        const size_t dot = s.find('.');
        intPart = s.substr(0, dot);
        fracPart = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    } else {
        const std::to_chars_result r =
            std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, std::max(significant - 1, 0));
        const char* e = std::find(static_cast<const char*>(buf), static_cast<const char*>(r.ptr), 'e');
        for (const char* c = buf; c != e; ++c)
            if (*c != '.') digits += *c;
        int exponent = 0;
        std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), r.ptr, exponent);
        point = exponent + 1;
        const int n = static_cast<int>(digits.size());
        if (point <= 0) {
            intPart.clear();
            fracPart = std::string(static_cast<size_t>(-point), '0') + digits;
        } else if (point >= n) {
            intPart = digits + std::string(static_cast<size_t>(point - n), '0');
            fracPart.clear();
        } else {
            intPart = digits.substr(0, static_cast<size_t>(point));
            fracPart = digits.substr(static_cast<size_t>(point));
        }
    }
    const size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

// A number of a comma-separated file whole, with at least `least` decimals
// and never exactly three: "1.251" or "1,251" reads as a thousand and more
// with the other decimal sign, and a file read on any desktop cannot tell
// which was meant; "1.2510" reads one way only, and a spreadsheet reads it as
// the same amount. `significant` as for wholeDigits. Non-finite values are 0.
QString csvWholeNumber(double value, int least, int significant, bool& negative)
{
    if (!std::isfinite(value)) value = 0;
    std::string ip, fp;
    wholeDigits(value, significant, ip, fp);
    const size_t decimals = static_cast<size_t>(std::clamp(least, 0, 15));
    if (fp.size() < decimals) fp.append(decimals - fp.size(), '0');
    if (fp.size() == 3) fp += '0';
    negative = value < 0 && !allZero(ip, fp);
    QString num = ip.empty() ? QStringLiteral("0") : QString::fromLatin1(ip.c_str());
    if (!fp.empty()) num += filePoint() + QString::fromLatin1(fp.c_str());
    return num;
}

// The currency sign a file writes: only where its code page holds it and
// imports everywhere know it as one.
QString fileCurrencySign()
{
    const QString& s = regional().currencySymbol;
    const bool known = !s.isEmpty() && currencyAtFront(s, QString()) == s.size();
    const bool held = !toCp1252(s).contains('\x1A');
    return known && held ? s : QString();
}

// The significant digits a cost shown at fewer digits than it has is written
// with: more than any cost a brewer types or a record keeps, and enough to
// read back as the same double.
constexpr int kMarkedCostDigits = 17;

} // namespace

QString fileCsvNumber(double value)
{
    bool negative = false;
    const QString num = csvWholeNumber(value, 1, 0, negative);
    return negative ? QLatin1Char('-') + num : num;
}

QString fileCsvCurrency(double value)
{
    bool negative = false;
    const QString num = csvWholeNumber(value, regional().currencyDigits, 0, negative);
    return currencyForm(num, negative, fileCurrencySign());
}

QString fileCsvCurrency(UnitCost cost)
{
    if (!std::isfinite(cost.amount) || unitCostAsShown(cost) == cost.amount) return fileCsvCurrency(cost.amount);
    bool negative = false;
    const QString num = csvWholeNumber(cost.amount, regional().currencyDigits, kMarkedCostDigits, negative);
    return currencyForm(num, negative, fileCurrencySign());
}

UnitCost importedUnitCost(double amount, QStringView text)
{
    // Significant digits: from the first digit that is not 0 to the last,
    // trailing zeros included; an exponent's are none of them.
    int count = 0;
    bool started = false;
    for (QChar c : text) {
        if (c == QLatin1Char('e') || c == QLatin1Char('E')) break;
        if (!isAsciiDigit(c)) continue;
        started = started || c != QLatin1Char('0');
        if (started) ++count;
    }
    return {amount, count >= 16 ? kConvertedCostDigits : kWholeCostDigits};
}

UnitCost keptUnitCost(double amount)
{
    return std::isfinite(amount) ? importedUnitCost(amount, fileNumber(amount)) : UnitCost(amount);
}

namespace {
// Whether a text made by a display pattern ("." or the desktop's decimal
// sign, no grouping) reads back as the very number it was made from.
bool readsBackAs(QString text, double value)
{
    const QChar dp = regional().decimalPoint;
    if (dp != QLatin1Char('.')) text.replace(dp, QLatin1Char('.'));
    for (QChar c : text)
        if (!isAsciiDigit(c) && c != QLatin1Char('.') && c != QLatin1Char('-')) return false;
    return !text.isEmpty() && readCNumber(text.toStdString()) == value;
}
} // namespace

QString shownNumberWhole(double value, QStringView pattern)
{
    const QString shown = shownNumber(value, pattern);
    if (!std::isfinite(value) || readsBackAs(shown, value)) return shown;
    return wholeGeneralText(value, true, regional().decimalPoint);
}

QString fileCsvNumber(double value, QStringView pattern)
{
    const QString shown = shownNumber(value, pattern);
    if (!std::isfinite(value) || readsBackAs(shown, value)) return withFilePoint(shown);
    return fileCsvNumber(value);
}

QString fileNumber(double value, QStringView pattern)
{
    QString shown = shownNumber(value, pattern);
    if (!std::isfinite(value) || readsBackAs(shown, value)) {
        const QChar dp = regional().decimalPoint;
        if (dp != QLatin1Char('.')) shown.replace(dp, QLatin1Char('.'));
        return shown;
    }
    return fileNumber(value);
}


namespace {

// A text without a point or a comma reads alike with either as the decimal sign.
bool hasDecimalCandidate(QStringView text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) return true;
    return false;
}

bool inRange(double v, NumberRange r) { return v >= r.min && v <= r.max; }

// A value of a file read both ways: with "." and with "," as the decimal sign.
struct Readings {
    std::optional<double> point, comma;
    // Whether the two readings give different numbers.
    bool differ() const { return point && comma && *point != *comma; }
    // The one number the text reads as, when it reads as one.
    std::optional<double> single() const { return differ() ? std::nullopt : point ? point : comma; }
};

Readings readings(QStringView text)
{
    const QString& own = regional().currencySymbol;
    const std::optional<double> point = fileValue(text, QLatin1Char('.'), own);
    if (!hasDecimalCandidate(text)) return {point, point};
    return {point, fileValue(text, QLatin1Char(','), own)};
}

std::optional<double> settled(const Readings& r, NumberRange range)
{
    if (const std::optional<double> v = r.single()) return inRange(*v, range) ? v : std::nullopt;
    if (!r.point || !r.comma) return std::nullopt;
    const bool point = inRange(*r.point, range), comma = inRange(*r.comma, range);
    if (point == comma) return std::nullopt;
    return point ? r.point : r.comma;
}

} // namespace

std::optional<double> settleByRange(QStringView text, NumberRange range) { return settled(readings(text), range); }

ImportNumbers::ImportNumbers(std::vector<NumberRange> ranges, DecimalSign formatSign) : formatSign_(formatSign)
{
    columns_.reserve(ranges.size());
    for (const NumberRange& r : ranges) columns_.push_back({r});
}

const ImportNumbers::Column* ImportNumbers::column(int c) const
{
    return c >= 0 && size_t(c) < columns_.size() ? &columns_[size_t(c)] : nullptr;
}

void ImportNumbers::survey(int c, QStringView text)
{
    if (!column(c) || !hasDecimalCandidate(text)) return;
    Column& col = columns_[size_t(c)];
    const Readings r = readings(text);
    // A value one sign alone reads, or reads inside the column's range, shows the column's sign.
    bool point = r.point.has_value(), comma = r.comma.has_value();
    if (r.differ()) {
        point = inRange(*r.point, col.range);
        comma = inRange(*r.comma, col.range);
    }
    if (point != comma) (point ? col.point : col.comma) = true;
}

DecimalSign ImportNumbers::sign(int c) const
{
    const Column* col = column(c);
    if (!col) return DecimalSign::None;
    if (col->point != col->comma) return col->point ? DecimalSign::Point : DecimalSign::Comma;
    return col->point ? DecimalSign::None : formatSign_;
}

std::optional<double> ImportNumbers::read(int c, QStringView text) const
{
    const Column* col = column(c);
    if (!col) return std::nullopt;
    const Readings r = readings(text);
    if (const std::optional<double> v = settled(r, col->range)) return v;
    // Both readings lie in the range: the column's sign decides.
    if (!r.differ() || !inRange(*r.point, col->range) || !inRange(*r.comma, col->range)) return std::nullopt;
    switch (sign(c)) {
    case DecimalSign::Point: return r.point;
    case DecimalSign::Comma: return r.comma;
    case DecimalSign::None: break;
    }
    return std::nullopt;
}

bool ImportNumbers::isNumber(QStringView text) const
{
    const Readings r = readings(text);
    return r.point || r.comma;
}

QString ImportNumbers::problem(int c, QStringView text) const
{
    if (read(c, text)) return QString();
    const Column* col = column(c);
    const Readings r = readings(text);
    if (!col || (!r.point && !r.comma)) return QStringLiteral("is not a number");
    const NumberRange range = col->range;
    if (r.differ() && inRange(*r.point, range) && inRange(*r.comma, range))
        return QStringLiteral("could be ") + plainNumber(*r.point) + QStringLiteral(" or ") + plainNumber(*r.comma) +
               QStringLiteral(", and its column does not show which");
    if (r.differ())
        return QStringLiteral("could be ") + plainNumber(*r.point) + QStringLiteral(" or ") + plainNumber(*r.comma) +
               QStringLiteral(", and neither lies between ") + plainNumber(range.min) + QStringLiteral(" and ") +
               plainNumber(range.max);
    if (*r.single() > range.max) return QStringLiteral("is above ") + plainNumber(range.max) + QStringLiteral(", the most it can be");
    return QStringLiteral("is below ") + plainNumber(range.min) + QStringLiteral(", the least it can be");
}

namespace {

// A box's text read with `point` as its decimal sign (fileValue's rules). A
// whole part grouped from a leading 0 ("0,050", "0.800") is no grouping.
std::optional<double> boxReading(QStringView text, QChar point)
{
    const std::optional<double> v = fileValue(text, point, regional().currencySymbol);
    if (!v) return v;
    QStringView t = trimmedBlanks(text);
    qsizetype i = 0;
    while (i < t.size() && !isAsciiDigit(t[i]) && t[i] != point) ++i;
    if (i + 1 < t.size() && t[i] == QLatin1Char('0') && t[i + 1] != point && isGroupSign(t[i + 1])) return std::nullopt;
    return v;
}

// Whether every "." and "," of the text is the desktop's decimal sign or its
// grouping sign: then the desktop's own reading is what the brewer wrote.
bool desktopSignsOnly(QStringView text)
{
    const Regional& r = regional();
    for (const QChar c : text)
        if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && c != r.decimalPoint &&
            groupKind(c) != groupKind(r.groupSeparator))
            return false;
    return true;
}

std::optional<double> readBox(QStringView text, const NumberRange* range)
{
    const std::optional<double> point = boxReading(text, QLatin1Char('.'));
    const std::optional<double> comma = boxReading(text, QLatin1Char(','));
    if (point && comma && *point != *comma) {
        if (range) {
            if (const std::optional<double> v = settleByRange(text, *range)) return v;
        }
        // A sign that is neither the desktop's decimal sign nor its grouping
        // leaves two numbers and nothing to choose between them.
        if (!desktopSignsOnly(text)) return std::nullopt;
        const QChar dp = regional().decimalPoint;
        if (dp == QLatin1Char('.')) return point;
        if (dp == QLatin1Char(',')) return comma;
        return parseStrict(text);
    }
    if (point) return point;
    if (comma) return comma;
    // A desktop whose decimal sign is neither.
    return parseStrict(text);
}

} // namespace

std::optional<double> parseBoxNumber(QStringView text) { return readBox(text, nullptr); }

std::optional<double> parseBoxNumber(QStringView text, NumberRange range) { return readBox(text, &range); }

double boxValue(QStringView text) { return parseBoxNumber(text).value_or(val(text)); }

double readCurrency(QStringView text)
{
    if (auto v = parseStrict(text)) return *v;
    return val(text);
}

// ---------------------------------------------------------------------------
// Rounding

double roundHalfEven(double value)
{
    if (!std::isfinite(value)) return 0;
    return std::nearbyint(value); // default rounding mode: to nearest, ties to even
}

bool fitsInt16(double value)
{
    const double r = roundHalfEven(value);
    return std::isfinite(value) && r >= -32768.0 && r <= 32767.0;
}

int16_t toInt16(double value) { return static_cast<int16_t>(clampedInt(roundHalfEven(value), -32768, 32767)); }

int clampedInt(double value, int low, int high)
{
    if (std::isnan(value)) return std::clamp(0, low, high);
    if (value <= static_cast<double>(low)) return low;
    if (value >= static_cast<double>(high)) return high;
    return static_cast<int>(value);
}

double roundDecimals(double value, int decimals)
{
    std::string ip, fp;
    roundedDigits(value, decimals, ip, fp);
    std::string s = (ip.empty() ? "0" : ip) + "." + fp;
    double v = readCNumber(s);
    return value < 0 ? -v : v;
}

double roundSignificant(double value, int digits)
{
    if (value == 0 || !std::isfinite(value)) return value;
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    return roundDecimals(value, std::clamp(digits - 1 - magnitude, 0, 15));
}

// ---------------------------------------------------------------------------
// Dates

namespace {
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}

QString formatRecordDate(const QDate& date)
{
    if (!date.isValid()) return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(QLatin1String(kMonths[date.month() - 1]))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

namespace {

// The order of day, month and year in the desktop's short date, and the sign
// between its parts.
struct DateOrder {
    char parts[3] = {'M', 'd', 'y'};
    QString sign = QStringLiteral("/");
};

DateOrder desktopDateOrder()
{
    const QString& f = regional().shortDateFormat;
    const qsizetype d = f.indexOf(QLatin1Char('d')), m = f.indexOf(QLatin1Char('M')), y = f.indexOf(QLatin1Char('y'));
    DateOrder o;
    if (d < 0 || m < 0 || y < 0) return o;
    std::array<std::pair<qsizetype, char>, 3> at{{{d, 'd'}, {m, 'M'}, {y, 'y'}}};
    std::sort(at.begin(), at.end());
    for (int i = 0; i < 3; ++i) o.parts[i] = at[static_cast<size_t>(i)].second;
    // The sign after the first part: what stands between its last letter and the next part.
    qsizetype k = at[0].first;
    while (k < f.size() && f.at(k) == QLatin1Char(at[0].second)) ++k;
    const QString between = f.mid(k, at[1].first - k).trimmed();
    if (!between.isEmpty()) o.sign = between;
    return o;
}

// The month of an English month name, its first three letters at least
// ("mar", "March", "sept"); 0 when it is none.
int monthOfName(QStringView word)
{
    static const char* const names[12] = {"january", "february", "march",     "april",   "may",      "june",
                                          "july",    "august",   "september", "october", "november", "december"};
    if (word.size() < 3) return 0;
    const QString lower = word.toString().toLower();
    for (int m = 0; m < 12; ++m)
        if (QLatin1String(names[m]).startsWith(lower)) return m + 1;
    return 0;
}

// A year as typed: four digits, or two when there is a today to place them by.
int yearOf(QStringView digits, const QDate& today)
{
    if (digits.size() == 4) return digits.toInt();
    if (digits.size() != 2 || !today.isValid()) return 0;
    const int yy = digits.toInt();
    int year = today.year() - today.year() % 100 + yy;
    if (year > today.year() + 19) year -= 100;
    else if (year < today.year() - 80) year += 100;
    return year;
}

} // namespace

std::optional<QDate> readDate(QStringView text, const QDate& today)
{
    const QString t = text.toString().trimmed();
    const DateOrder order = desktopDateOrder();
    // Runs of digits and of letters, joined by signs a date is written with.
    QStringList parts;
    bool letters[3] = {false, false, false};
    qsizetype i = 0;
    bool joined = true; // a part may start here
    while (i < t.size()) {
        const QChar c = t.at(i);
        if (c.isDigit() || c.isLetter()) {
            if (!joined || parts.size() == 3) return std::nullopt;
            const bool letter = c.isLetter();
            qsizetype j = i;
            while (j < t.size() && (letter ? t.at(j).isLetter() : t.at(j).isDigit())) ++j;
            // A digit is an ASCII digit, a letter an ASCII letter.
            for (qsizetype k = i; k < j; ++k)
                if (t.at(k).unicode() > 0x7F) return std::nullopt;
            letters[parts.size()] = letter;
            parts.append(t.mid(i, j - i));
            i = j;
            joined = false;
        } else if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char(' ') ||
                   c == QLatin1Char(',') || order.sign.contains(c)) {
            if (parts.isEmpty()) return std::nullopt;
            joined = true;
            ++i;
        } else {
            return std::nullopt;
        }
    }
    if (parts.size() != 3 || joined) return std::nullopt;
    auto dayOrMonth = [](const QString& p) { return p.size() <= 2 ? p.toInt() : 0; };
    int day = 0, month = 0, year = 0;
    if (letters[0] && !letters[1] && !letters[2]) {
        month = monthOfName(parts[0]);
        day = dayOrMonth(parts[1]);
        year = yearOf(parts[2], today);
    } else if (!letters[0] && letters[1] && !letters[2]) {
        day = dayOrMonth(parts[0]);
        month = monthOfName(parts[1]);
        year = yearOf(parts[2], today);
    } else if (!letters[0] && !letters[1] && !letters[2]) {
        if (parts[0].size() == 4) {
            year = parts[0].toInt();
            month = dayOrMonth(parts[1]);
            day = dayOrMonth(parts[2]);
        } else {
            for (int k = 0; k < 3; ++k) {
                switch (order.parts[k]) {
                case 'd': day = dayOrMonth(parts[k]); break;
                case 'M': month = dayOrMonth(parts[k]); break;
                default: year = yearOf(parts[k], today); break;
                }
            }
        }
    }
    if (day < 1 || month < 1 || year < 1) return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QDate> parseRecordDate(QStringView text)
{
    // The stored form reads its year as written, as stored records always have.
    const QString t = text.toString().trimmed();
    const QStringList parts = t.split(QLatin1Char('-'));
    if (parts.size() == 3 && parts[0].size() == 3) {
        for (int m = 0; m < 12; ++m) {
            if (parts[0].compare(QLatin1String(kMonths[m]), Qt::CaseInsensitive) == 0) {
                bool okD = false, okY = false;
                const int d = parts[1].toInt(&okD);
                const int y = parts[2].toInt(&okY);
                const QDate date(y, m + 1, d);
                if (okD && okY && date.isValid()) return date;
                return std::nullopt;
            }
        }
    }
    return readDate(t);
}

QString unreadableNumberMessage(const QString& typed)
{
    return QLatin1Char('\'') + typed + QStringLiteral("' - invalid characters, number expected");
}

namespace {

// A bound of a field as a brewer reads it: a huge one in its exponent form.
QString boundText(double bound)
{
    if (std::fabs(bound) < 1e15) return plainNumber(bound);
    QString t = QString::number(bound, 'G', 2);
    const QChar dp = regional().decimalPoint;
    if (dp != QLatin1Char('.')) t.replace(QLatin1Char('.'), dp);
    return t;
}

} // namespace

QString numberBeyondRangeMessage(const QString& typed, double value, NumberRange range)
{
    if (value > range.max)
        return QLatin1Char('\'') + typed + QStringLiteral("' - is above ") + boundText(range.max) +
               QStringLiteral(", the most it can be");
    return QLatin1Char('\'') + typed + QStringLiteral("' - is below ") + boundText(range.min) +
           QStringLiteral(", the least it can be");
}

QString invalidDateMessage(const QDate& sample)
{
    const DateOrder order = desktopDateOrder();
    QStringList names;
    for (const char p : order.parts)
        names.append(p == 'd' ? QStringLiteral("Day") : p == 'M' ? QStringLiteral("Month") : QStringLiteral("Year"));
    return QStringLiteral("   Invalid or Ambiguous Date\n\nEnter Date as ") + names.join(order.sign) + QStringLiteral(" (") + formatShortDate(sample) + QStringLiteral(") or ") +
           formatRecordDate(sample);
}

QString formatShortDate(const QDate& date) { return date.toString(regional().shortDateFormat); }

std::optional<QDate> parseShortDate(QStringView text)
{
    const QString t = text.toString().trimmed();
    QDate d = QDate::fromString(t, regional().shortDateFormat);
    if (!d.isValid()) {
        // Accept a one- or two-digit day and month whatever the stored pattern says.
        QString loose = regional().shortDateFormat;
        loose.replace(QStringLiteral("MM"), QStringLiteral("M")).replace(QStringLiteral("dd"), QStringLiteral("d"));
        d = QDate::fromString(t, loose);
    }
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString formatTime(const QTime& time) { return time.toString(regional().timeFormat); }

QString formatGeneralDateTime(const QDateTime& dt)
{
    return formatShortDate(dt.date()) + QLatin1Char(' ') + formatTime(dt.time());
}

// ---------------------------------------------------------------------------
// Fixed-width fields and Windows-1252

QString fixedField(const QString& text, int width)
{
    if (text.size() >= width) return text.left(width);
    return text + QString(width - text.size(), QLatin1Char(' '));
}

QString trimRightBlanks(QStringView text)
{
    int n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' ')) --n;
    return text.left(n).toString();
}

QString trimBlanks(QStringView text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' ')) --n;
    qsizetype i = 0;
    while (i < n && text[i] == QLatin1Char(' ')) ++i;
    return text.sliced(i, n - i).toString();
}

QString trimBlanks(const QString& text)
{
    if (text.isEmpty() || (text.front() != QLatin1Char(' ') && text.back() != QLatin1Char(' '))) return text;
    return trimBlanks(QStringView(text));
}

namespace {

// Windows-1252 in one fixed table: bytes 0x80-0x9F are the only ones that are
// not the Unicode code point of the same number (the five unassigned ones
// stand for their C1 control, so every byte reads back as itself).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

struct Cp1252Table {
    char16_t toUnicode[256];
    constexpr Cp1252Table() : toUnicode()
    {
        for (int i = 0; i < 256; ++i) toUnicode[i] = char16_t(i);
        for (int i = 0; i < 32; ++i) toUnicode[0x80 + i] = kCp1252High[i];
    }
};
constexpr Cp1252Table kCp1252;

// A character the code page does not have is written as the substitute byte.
constexpr char kSubstitute = 0x1A;

char cp1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) return char(0x80 + i);
    return kSubstitute;
}

} // namespace

QByteArray cp1252Lines(const QList<QString>& lines)
{
    QByteArray out;
    for (const QString& l : lines) out += toCp1252(l) + "\r\n";
    return out;
}

QByteArray toCp1252(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* p = out.data();
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        // A character outside the basic plane is one character: one substitute.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) ++i;
        *p++ = cp1252Byte(c);
    }
    out.truncate(p - out.constData());
    return out;
}

QString fromCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) p[i] = kCp1252.toUnicode[quint8(bytes[i])];
    return out;
}

void ImportEncodingCheck::feed(QByteArrayView piece)
{
    if (!valid_ || piece.isEmpty()) return;
    if (!beyondAscii_)
        for (const char c : piece)
            if (quint8(c) >= 0x80) {
                beyondAscii_ = true;
                break;
            }
    QByteArray buf = carry_;
    buf.append(piece);
    // A character whose bytes run on into the next piece is checked with it:
    // the cut goes before the last lead byte among the last four bytes.
    qsizetype cut = buf.size();
    for (qsizetype i = buf.size() - 1; i >= 0 && i >= buf.size() - 4; --i) {
        const quint8 c = quint8(buf[i]);
        if (c < 0x80) break;
        if (c >= 0xC0) {
            cut = i;
            break;
        }
    }
    if (!QByteArrayView(buf).first(cut).isValidUtf8()) valid_ = false;
    carry_ = buf.mid(cut);
}

ImportEncoding ImportEncodingCheck::result() const
{
    const bool utf8 = beyondAscii_ && valid_ && QByteArrayView(carry_).isValidUtf8();
    return utf8 ? ImportEncoding::Utf8 : ImportEncoding::Cp1252;
}

QString decodeImportBytes(QByteArrayView bytes, ImportEncoding encoding, int* replaced)
{
    if (encoding == ImportEncoding::Cp1252) {
        // The substitute byte stands where an older export had no byte for a
        // grouping blank: it reads as the no-break space, as in a UTF-8 file.
        QString text = fromCp1252(bytes);
        if (const qsizetype n = text.count(QChar(kSubstitute)); n > 0) {
            text.replace(QChar(kSubstitute), QChar(0x00A0));
            if (replaced) *replaced += static_cast<int>(n);
        }
        return text;
    }
    const QString text = QString::fromUtf8(bytes);
    QString out;
    out.reserve(text.size());
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (!pair && cp1252Byte(c) != kSubstitute) {
            out += QChar(c);
            continue;
        }
        ++count;
        if (c == kSubstitute) {
            // The substitute byte reads alike whatever the file's encoding.
            out += QChar(0x00A0);
        } else if (pair) {
            out += nearestCp1252(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else {
            out += nearestCp1252(c);
        }
    }
    if (replaced) *replaced += count;
    return out;
}

ImportEncoding textFileEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith(kByteOrderMark)) bytes = bytes.sliced(3);
    ImportEncodingCheck check;
    check.feed(bytes);
    return check.result();
}

QString decodeTextFile(QByteArrayView bytes)
{
    const ImportEncoding encoding = textFileEncoding(bytes);
    if (bytes.startsWith(kByteOrderMark)) bytes = bytes.sliced(3);
    return encoding == ImportEncoding::Utf8 ? QString::fromUtf8(bytes) : fromCp1252(bytes);
}

QString decodeImportText(QByteArrayView bytes, int* replaced)
{
    if (replaced) *replaced = 0;
    const ImportEncoding encoding = textFileEncoding(bytes);
    if (bytes.startsWith(kByteOrderMark)) bytes = bytes.sliced(3);
    return decodeImportBytes(bytes, encoding, replaced);
}

bool cp1252Holds(char32_t c)
{
    return c <= 0xFFFF && cp1252Byte(char16_t(c)) != kSubstitute;
}

bool cp1252HoldsAll(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && (c.isSurrogate() || !cp1252Holds(c.unicode()))) return false;
    return true;
}

namespace {

// Letters with no accent to take away, and signs with no decomposition, that
// stand for a letter or sign the code page holds.
struct Stand {
    char32_t c;
    const char* held;
};
constexpr Stand kStands[] = {
    {0x0110, "D"}, {0x0111, "d"}, {0x0126, "H"}, {0x0127, "h"}, {0x0131, "i"}, {0x0138, "k"},
    {0x0141, "L"}, {0x0142, "l"}, {0x0166, "T"}, {0x0167, "t"}, {0x0180, "b"}, {0x0197, "I"},
    {0x01B5, "Z"}, {0x01B6, "z"}, {0x0246, "E"}, {0x0247, "e"}, {0x0268, "i"}, {0x0289, "u"},
    {0x2010, "-"}, {0x2011, "-"}, {0x2012, "-"}, {0x2015, "-"}, {0x2043, "-"}, {0x2212, "-"},
    {0x2032, "'"}, {0x201B, "'"}, {0x2033, "\""}, {0x201F, "\""}, {0x2044, "/"}, {0x2215, "/"},
};

// The text of one code point.
QString codePointText(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

bool heldSingle(const QString& s)
{
    return s.size() == 1 && s[0].unicode() >= 0x20 && cp1252Holds(s[0].unicode());
}

} // namespace

QString nearestCp1252(char32_t c)
{
    if (cp1252Holds(c)) return codePointText(c);
    const QString text = codePointText(c);
    if (QChar::category(c) == QChar::Separator_Space)
        // A narrow no-break space groups the thousands of a French desktop:
        // the no-break space the code page holds reads as it does.
        return c == 0x202F || c == 0x2007 ? QString(QChar(0x00A0)) : QStringLiteral(" ");
    for (const Stand& s : kStands)
        if (s.c == c) return QLatin1String(s.held);
    // The letter with as many of its accents as the code page has: "ǻ" is
    // "å", "ő" is "o".
    const QString bare = text.normalized(QString::NormalizationForm_D);
    for (qsizetype n = bare.size(); n >= 1; --n) {
        const QString composed = bare.first(n).normalized(QString::NormalizationForm_C);
        if (heldSingle(composed)) return composed;
    }
    // A compatibility character in its plain form ("ﬁ" "fi", "Ａ" "A"),
    // without the accents the code page lacks.
    QString plain;
    for (const QChar k : text.normalized(QString::NormalizationForm_KD)) {
        if (k.category() == QChar::Mark_NonSpacing) continue;
        if (k.isSurrogate() || k.unicode() < 0x20 || !cp1252Holds(k.unicode())) return QStringLiteral("?");
        plain += k;
    }
    return plain.isEmpty() || plain == text ? QStringLiteral("?") : plain;
}

QString cp1252Text(QStringView text, QList<LetterChange>* changes)
{
    if (cp1252HoldsAll(text)) return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        char32_t code = c;
        qsizetype units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            units = 2;
        }
        if (units == 1 && !QChar::isSurrogate(c) && cp1252Holds(c)) {
            out += QChar(c);
            continue;
        }
        const QString letter = text.sliced(i, units).toString();
        const QString held = nearestCp1252(units == 1 && QChar::isSurrogate(c) ? char32_t(0xFFFD) : code);
        out += held;
        if (changes) {
            const LetterChange change{letter, held};
            if (!changes->contains(change)) changes->append(change);
        }
        i += units - 1;
    }
    return out;
}

namespace {

// "a", "a" and "b", "a", "b" and "c": each in quotes.
QString quotedList(const QStringList& items)
{
    QStringList quoted;
    for (const QString& s : items) quoted << QLatin1Char('"') + s + QLatin1Char('"');
    if (quoted.size() == 1) return quoted.first();
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// A message names so many letters; a paste of a whole other alphabet is told
// by its first few and a count.
constexpr qsizetype kLettersNamed = 8;

} // namespace

QString lettersChangedMessage(const QList<LetterChange>& changes, bool written)
{
    if (changes.isEmpty()) return {};
    QStringList letters, held;
    for (qsizetype i = 0; i < std::min(changes.size(), kLettersNamed); ++i) {
        letters << changes[i].letter;
        held << changes[i].held;
    }
    const qsizetype more = changes.size() - letters.size();
    QString text = (written ? QStringLiteral("The text file cannot hold ") : QStringLiteral("The data files cannot hold ")) +
                   quotedList(letters);
    if (more > 0) text += QStringLiteral(" (and %1 more)").arg(more);
    const bool one = changes.size() == 1;
    text += written ? (one ? QStringLiteral(": it is written as ") : QStringLiteral(": they are written as "))
                    : (one ? QStringLiteral(": it was entered as ") : QStringLiteral(": they were entered as "));
    text += quotedList(held);
    if (more > 0) text += QStringLiteral(" (and so on)");
    return text + QLatin1Char('.');
}

QString lettersChangedTitle(const QList<LetterChange>& changes)
{
    return changes.size() == 1 ? QStringLiteral("Letter Replaced") : QStringLiteral("Letters Replaced");
}

QString shownValue(const QString& value)
{
    constexpr int kShown = 80;
    return value.size() > kShown ? value.left(kShown) + QStringLiteral("...") : value;
}

QString replacedCharactersLine(int replaced)
{
    return QStringLiteral("Note: ") + QString::number(replaced) +
           QStringLiteral(" character(s) that cannot be stored were replaced by the nearest letter or '?'");
}

QString fromCp1252Trimmed(QByteArrayView bytes)
{
    qsizetype n = bytes.size();
    while (n > 0 && bytes[n - 1] == ' ') --n;
    qsizetype i = 0;
    while (i < n && bytes[i] == ' ') ++i;
    return fromCp1252(bytes.sliced(i, n - i));
}

} // namespace qv
