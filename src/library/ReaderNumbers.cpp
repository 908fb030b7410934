#include "library/ReaderNumbers.h"

#include <array>
#include <cmath>

namespace qv::reader {

int findNumber(int start, const QString& text, int direction)
{
    const int n = static_cast<int>(text.size());
    if (direction >= 1) {
        for (int p = std::max(start, 1); p <= n; ++p)
            if (isNumberChar(text[p - 1])) return p;
        return 0;
    }
    int p = std::min(start, n);
    while (p >= 1 && !isNumberChar(text[p - 1])) --p;
    if (p < 1) return 0;
    while (p > 1 && isNumberChar(text[p - 2])) --p;
    return p;
}

int skipNumber(int start, const QString& text)
{
    const char16_t* h = reinterpret_cast<const char16_t*>(text.constData());
    for (int p = std::max(start, 1); p <= static_cast<int>(text.size()); ++p) {
        const char16_t c = h[p - 1];
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'/' || c == u'-' || c == u' ')) return p;
    }
    return 0;
}

namespace {

// 10 to the power d: the powers a double holds exactly from a table, as the
// general power function gives them.
double tenTo(int d)
{
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return d >= 0 && d <= 22 ? kTens[d] : std::pow(10.0, d);
}

} // namespace

ParsedValue parseValue(QStringView text)
{
    constexpr int kSlots = 11;
    std::array<double, kSlots> v{};
    std::array<QChar, kSlots> s{};
    int n = 0;
    int d = 0;
    const int size = static_cast<int>(text.size());
    for (int i = 0; i < size; ++i) {
        const QChar ch = text[i];
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            const int digit = ch.unicode() - '0';
            if (d == 0) {
                v[n] = v[n] * 10 + digit;
            } else {
                v[n] = v[n] + digit / tenTo(d);
                ++d;
            }
        } else if (ch == QLatin1Char('.')) {
            // A second point inside one number ("1.2.3", "1..2") makes no number.
            if (d > 0 && i + 1 < size && text[i + 1] >= QLatin1Char('0') && text[i + 1] <= QLatin1Char('9'))
                return {0, true};
            d = 1;
        } else if (ch == QLatin1Char('/') || ch == QLatin1Char('-')) {
            s[n] = ch;
            ++n;
            d = 0;
        } else if (ch == QLatin1Char(' ') && i + 1 < size && text[i + 1] >= QLatin1Char('0') &&
                   text[i + 1] <= QLatin1Char('9')) {
            s[n] = QLatin1Char('-');
            ++n;
            d = 0;
        } else {
            // A lone point or a leading 0 followed by a word reads as 1.
            if (n == 0 && v[0] == 0) v[0] = 1;
            break;
        }
        // Only eleven numbers are held; a longer chain is not read.
        if (n >= kSlots) return {};
    }
    // A step that would reach past the eleven numbers is not read either.
    auto inside = [](int index) { return index < kSlots; };
    // Fractions.
    int k = 0;
    const int n0 = n;
    for (int i = 0; i < n0; ++i) {
        if (k > 0) {
            if (!inside(i + k)) return {};
            v[i] = v[i + k];
            s[i] = s[i + k];
        }
        if (s[i] == QLatin1Char('/')) {
            if (!inside(i + k + 1)) return {};
            if (v[i + k + 1] == 0) return {}; // a zero denominator is not read
            v[i] = v[i] / v[i + k + 1];
            ++k;
        }
    }
    n -= k;
    // Mixed numbers: a whole number followed by a fraction below 1.
    if (n >= 1) {
        k = 0;
        const int n1 = n;
        for (int i = 0; i < n1; ++i) {
            if (k > 0) {
                if (!inside(i + k)) return {};
                v[i] = v[i + k];
                s[i] = s[i + k];
            }
            const int j = i + k + 1;
            if (!inside(j)) return {};
            if (v[j] < 1 && v[i] > v[j]) {
                v[i] = v[i] + v[j];
                ++k;
            }
        }
        n -= k;
    }
    if (n == 0) return {v[0], false};
    if (n == 1) return {v[1] > v[0] ? (v[0] + v[1]) / 2 : v[0] + v[1], false};
    return {0, true};
}

namespace {

// valueFrom's reading through the text of its number.
double valueFromDigits(const QString& text, int p)
{
    QString digits;
    bool point = false;
    bool any = false;
    int i = std::max(p, 1) - 1;
    const int n = static_cast<int>(text.size());
    auto skipBlanks = [&] {
        while (i < n && text[i] == QLatin1Char(' ')) ++i;
    };
    skipBlanks();
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        if (text[i] == QLatin1Char('-')) digits += QLatin1Char('-');
        ++i;
    }
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ')) continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
            any = true;
        } else if (c == QLatin1Char('.') && !point) {
            digits += c;
            point = true;
        } else {
            break;
        }
    }
    if (!any) return 0;
    const double v = digits.toDouble();
    return std::isfinite(v) ? v : 0;
}

} // namespace

double valueFrom(const QString& text, int p)
{
    // Up to 15 digits are read exactly as a whole number over a power of ten,
    // which the division rounds as the reading of the text does; longer
    // numbers are read through their text.
    bool point = false;
    bool negative = false;
    quint64 mantissa = 0;
    int count = 0;
    int decimals = 0;
    int i = std::max(p, 1) - 1;
    const int n = static_cast<int>(text.size());
    while (i < n && text[i] == QLatin1Char(' ')) ++i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ')) continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (++count > 15) return valueFromDigits(text, p);
            mantissa = mantissa * 10 + (c.unicode() - '0');
            if (point) ++decimals;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (count == 0) return 0;
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double v = static_cast<double>(mantissa) / kTens[decimals];
    return negative ? -v : v;
}

} // namespace qv::reader
