#pragma once
// The recipe reader's number helpers: finding a number in a line, skipping
// over one, and reading a quantity written with fractions, mixed numbers or
// ranges. They work on plain text and know nothing of recipes, so the token
// reader and the line reader both stand on them.
//
// Positions are 1-based character positions; 0 means none.
#include <QChar>
#include <QString>
#include <QStringView>

namespace qv::reader {

// Whether the character is one of the ten digits or ".".
inline bool isNumberChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

// Forward (direction >= 1): the first position at or after start holding a
// digit or "."; backward (direction < 1): the start of the run of such
// characters that holds the last one at or before start.
int findNumber(int start, const QString& text, int direction);

// The first position at or after start whose character is none of
// "0123456789./- "; 0 when there is none.
int skipNumber(int start, const QString& text);

// A quantity at the start of the text: whole and decimal numbers, fractions
// (1/2), mixed numbers (1 1/2, 1-1/2) and ranges (3-4 gives 3.5).
struct ParsedValue {
    double value = 0;
    // More than two numbers were left over, or a number holds two points
    // ("1.2.3"): the user is told "Problem processing Values" and the value is 0.
    bool problem = false;
};
ParsedValue parseValue(QStringView text);

// The number at the start of the text from position p: optional sign, digits
// with at most one point, blanks skipped wherever they stand; 0 when none.
double valueFrom(const QString& text, int p);

} // namespace qv::reader
