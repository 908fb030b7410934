#pragma once
// The program's one set of text and number rules: display patterns, lenient and
// strict reading, Str-style number text, currency, dates, 16-bit rounding,
// fixed-width fields and Windows-1252. Windows and modules call these; no
// window keeps a copy of a rule.
//
// Which reading of a number serves which use:
// - val, the lenient reading (the longest leading number, 0 when none), only
//   where the program's own rules read a text that way; never for a file from
//   elsewhere, and never to decide what a brewer meant.
// - fileNumber and parseFileNumber: the numbers the program keeps for
//   itself (settings, its own records), "." as the point on every desktop,
//   read back exactly.
// - parseBoxNumber and boxValue: what a box shows or a user types on this
//   desktop, "." or the desktop's decimal sign, else the desktop's full form
//   (parseStrict: grouping, currency).
// - ImportNumbers: the values of a file another desktop or program wrote,
//   read with "." and with "," as the decimal sign. A value that reads two
//   ways is settled by its field's range, then by the other values of its own
//   column, else left out and told; nothing outside its field's range is kept.
// settleByRange is the one rule that settles a text by its field's range,
// for a box as for an import.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTime>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

class QLocale;

namespace qv {

// Regional settings: the system's in the program, US English in tests.
struct Regional {
    QChar decimalPoint = QLatin1Char('.');
    QChar groupSeparator = QLatin1Char(',');
    QString currencySymbol = QStringLiteral("$");
    int currencyDigits = 2;
    // Positive: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    int currencyPositive = 0;
    // Negative: 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-",
    // 8 "-1 $", 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)".
    int currencyNegative = 0;
    QString shortDateFormat = QStringLiteral("M/d/yyyy"); // QDate format string
    QString timeFormat = QStringLiteral("h:mm:ss AP");    // QTime format string

    static Regional usEnglish();
    // From the system locale; a C/POSIX locale falls back to US English.
    static Regional fromSystem();
    // From a locale as Qt describes it (its own data, whatever locales the
    // system has installed).
    static Regional fromLocale(const QLocale& locale);
};

const Regional& regional();
void setRegional(const Regional& r);

// ---- number text for the eye: rounded by the display rule -----------------
//
// What windows, lists, messages and printouts show. A text of this kind may
// round the number; a file writer never uses one (see the file kind below).

// A display pattern: "0", "0.0", "0.#", "0.0#", "#0.0", "0%", "(0%)", "B0",
// three sections "pos;neg;zero" with backslash literals ("0.0;\N\/\A;\N\/\A"),
// and the named forms "Currency", "Fixed", "Standard", "Percent".
// Values are rounded to the pattern's last decimal, halves away from zero,
// on the value's 15 significant digits. The decimal point shows only with
// digits after it: 72 under "0.#" is "72", 72.5 is "72.5".
QString shownNumber(double value, QStringView pattern);
QString shownCurrency(double value);
// A cost per one unit of something and the significant digits it is shown
// with: kWholeCostDigits for a cost typed or read whole, 7 for one a 32-bit
// record keeps, kConvertedCostDigits for one worked out from another unit's.
// The cost is kept whole whatever it is shown with; the two travel together.
inline constexpr int kWholeCostDigits = 15;
// A cost per unit worked out from another (a unit changed, a sum kept in
// another unit, a recipe scaled) is shown at three significant digits.
inline constexpr int kConvertedCostDigits = 3;
// The significant digits a record keeps of a number in a 4-byte real and in
// an 8-byte one.
inline constexpr int kSingleDigits = 7;
inline constexpr int kDoubleDigits = 15;
// The most digits a box takes for an amount (a quantity, a cost) that a
// record keeps whole to so many significant digits: each of them and the
// zeros of an amount below a cent ("0.0859375").
constexpr int typedAmountLength(int significantDigits) { return significantDigits + 4; }
struct UnitCost {
    // A cost given as an amount alone is shown whole.
    constexpr UnitCost(double a = 0, int d = kWholeCostDigits) : amount(a), digits(d) {}
    double amount;
    int digits;
    bool operator==(const UnitCost&) const = default;
};
// A cost per unit in the currency form, with as many decimals as the amount
// needs at its digits and never fewer than the currency's: 0.0016 "0,0016 €",
// 1.5 "$1.50". Read back it gives the amount, so a cost below a cent is not
// lost on its way through a box.
QString shownUnitCost(UnitCost cost);
// The number shownUnitCost shows.
double unitCostAsShown(UnitCost cost);

// How a quantity to buy, weigh or check is shown: one or two decimals
// ("0.0#": 10 "10.0", 1.25 "1.25"), and below 1 as many more as three
// significant digits need, so a small amount never shows as another:
// 0.075 "0.075", 0.641 "0.641", 0.0182 "0.0182".
int quantityDecimals(double value);
// The display pattern of that form for the value ("0.0#", "0.0##", ...).
QString quantityPattern(double value);
QString shownQuantity(double value);
// The number shownQuantity shows.
double quantityAsShown(double value);
// A number for a box or a list that keeps the text it is given: in the
// display pattern where that reads back as the number itself, else every
// digit it needs for that (as plainNumber writes it, to 17 significant
// digits), so that reading the text gives the very number back: 5.2 under
// "0.0" is "5.2", 5.25 is "5.25".
QString shownNumberWhole(double value, QStringView pattern);
// The same in the quantity form (shownQuantity).
QString shownQuantityWhole(double value);

// Str(): the number's shortest text (15 significant digits), a leading blank
// when it is not negative, no zero before the point (" .5").
QString strNumber(double value);
// The plain text of a number as string concatenation makes it: "0.5", "-3", "12.25",
// with the regional decimal point.
QString plainNumber(double value);
// Str() of a whole number: " 12", "-3".
QString strInt(qint64 value);
// A count and its noun as a brewer reads it: "1 Record", "0 Records", "2 Records".
QString countOf(qint64 count, QStringView one, QStringView many);
// ---- number text for a file: whole, read back as the very number ------------
//
// Every number the program writes to a file it reads again is one of these:
// the text reads back as the very same double (the shortest that does, to 17
// significant digits), in the usual form of its field where that holds it, so
// a file exported and imported gives the same numbers and totals on every
// desktop.

// A real as the settings store and the program's own files keep it: the
// shortest text that reads back as the very same number (15 significant
// digits, and up to 17 where the value needs them), no trailing zeros or
// trailing point, and "." as the point whatever the regional settings, so it
// reads back the same everywhere: 80 "80", 0.4 "0.4", 1/3 "0.3333333333333333".
QString fileNumber(double value);
// The same without a zero before the point (".998", "-.5"), as Str() writes
// it but whole and without the leading blank: the general form of the
// exchange files.
QString fileGeneralNumber(double value);
// A number of a file that keeps "." as the point: in the display pattern's
// form where that reads back as the number itself ("0.0": 5 "5.0", 5.2
// "5.2"), else fileNumber (5.25 "5.25"), so the file loses no digit.
QString fileNumber(double value, QStringView pattern);

// In the comma-separated files (the inventory's and the shopping list's,
// which a spreadsheet opens too) every number is written with the regional
// decimal sign where it is "." or "," (which an import on any desktop
// reads), else ".", and without digit grouping.
//
// A number in those files with every decimal it has (at least one), so it
// reads back as the number a list holds: 0.0125 "0.0125" where "0.0#" would
// write "0.01". Never with exactly three decimals, which the other decimal
// sign reads as a thousand and more: 1.251 is written "1.2510".
QString fileCsvNumber(double value);
// In the display pattern's form where that reads back as the number itself,
// else with every decimal it has (fileCsvNumber): a file keeps its usual
// forms and loses no digit.
QString fileCsvNumber(double value, QStringView pattern);
// A money amount in those files: the regional currency form without digit
// grouping, with the currency sign only where the file's code page holds it
// and an import on any desktop knows it as one ("$", "€", "CHF"); else none.
// Every decimal the amount has and at least the currency's (0.0016
// "0.0016"), and an amount of exactly three decimals is written with four,
// as fileCsvNumber writes it ("$1.2510", "1,2510 €").
QString fileCsvCurrency(double value);
// A cost per unit in those files, whole as fileCsvCurrency writes it. A cost
// shown at fewer digits than it has (one worked out from another unit's) is
// written with 17 significant digits, trailing zeros kept, which no typed
// cost has: the import then shows it at its few digits again
// (importedUnitCost).
QString fileCsvCurrency(UnitCost cost);
// A cost per unit read from a file, with the digits to show it at: a text of
// more than 15 significant digits is a worked-out cost (kConvertedCostDigits);
// any other is shown whole.
UnitCost importedUnitCost(double amount, QStringView text);
// A cost per unit a record keeps as a real, with the digits to show it at: one
// whose shortest exact text has more than 15 significant digits was worked out
// from another unit's (no typed cost has that many) and is shown at
// kConvertedCostDigits again when the record is read back.
UnitCost keptUnitCost(double amount);

// ---- text to numbers ------------------------------------------------------

// Lenient reading: blanks are ignored, the longest leading decimal number with
// "." as the point is taken (sign, digits, point, exponent), 0 when the text
// does not begin with a number. "N/A" and "" read as 0; "$5" reads as 0;
// "1,250" reads as 1. Where the regional decimal sign is not "." it serves as
// the point too, so a number reads back as the boxes show it: "1,050" is 1.05
// with a comma for the decimal sign.
double val(QStringView text);
// The lenient reading times 10 to the power given, rounded once from the
// digits: "72.5" at -2 is the very 0.725 a fraction written in percent came from.
double valScaled(QStringView text, int powerOfTen);

// Strict reading with the regional rules: the whole text (blanks around it
// allowed) must be a number; a currency sign and digit grouping are accepted,
// and parentheses or a trailing sign make it negative. A grouping sign counts
// only between groups of three digits of the whole part ("1,250", "12,345,678"):
// "1,5" or "1,2345" with a decimal point is no number. Nothing when it is not a number.
std::optional<double> parseStrict(QStringView text);

// Reads a number as fileNumber writes it ("." point, optional sign and
// exponent, blanks around it allowed). Nothing when the text is not a finite number.
std::optional<double> parseFileNumber(QStringView text);

// The values a number field can hold, both ends included.
struct NumberRange { double min; double max; };

// The number a box holds, read as a box shows it or a user types it. The
// text is read with "." and with "," as its decimal sign, the whole part
// grouped in threes by any other sign, a currency sign and a sign around it:
// where one sign alone reads it ("0,8", ",8", "1.234,5", "1250.55") that is
// its value. A text that reads two ways ("1.500", "1,050") is settled by the
// field's range when exactly one reading lies in it, else by the desktop's
// decimal sign. A desktop with another decimal sign has its own form read
// too. A text the two readings read differently, which no range settles, is
// read by the desktop's decimal sign only where its other signs are the
// desktop's grouping: "12,375" is 12375 where "," groups and 12.375 where it
// is the decimal sign, and no number on a desktop where it is neither (a
// Swiss "1'250.5"), never a guess. Nothing when the whole text is no number.
std::optional<double> parseBoxNumber(QStringView text);
std::optional<double> parseBoxNumber(QStringView text, NumberRange range);
// A box's number where a window must have one: parseBoxNumber, else the
// lenient reading (0 for a text that does not begin with a number).
double boxValue(QStringView text);
// The message of a box that holds a number and reads none in what was typed,
// in the words the imports use for such a field: "'8 lb 8' - invalid
// characters, number expected".
QString unreadableNumberMessage(const QString& typed);
// The message of a box whose typed number lies beyond what its field can
// hold, in the words the imports use: "'4e40' - is above 3.4E+38, the most
// it can be", "'-2' - is below 0, the least it can be".
QString numberBeyondRangeMessage(const QString& typed, double value, NumberRange range);


// A text that may read two ways ("1.036", "1,044") settled by the range of
// its field: of the reading with "." as the decimal sign and the one with ","
// (each with its whole part grouped in threes by the other sign, a blank or an
// apostrophe, as an import reads it), the one
// that lies in the range when exactly one does; the value when both read it
// alike and it lies in the range; nothing otherwise.
std::optional<double> settleByRange(QStringView text, NumberRange range);

// The decimal sign a file writes its numbers with.
enum class DecimalSign { None, Point, Comma };

// The numbers of one import file, whatever desktop or program wrote it, each
// number column settled by its own values. A value is read with "." and with
// "," as its decimal sign; any other of ",", ".", a blank or an apostrophe may
// group its whole part in threes (a group never starts the number with a 0:
// "0,250" is a quarter); a currency sign or code ("$", "€", "CHF") may stand
// before or after it, a sign before or after it, parentheses around it.
// A value that reads two ways is settled first by its column's range
// (settleByRange), then by the sign the column's other values show ("2,5"
// alone shows the comma, an extract "1.036" the point), else by the sign of
// the file's format; a column that shows both, or neither without a format
// sign, leaves it unread. A value outside its column's range is never read.
class ImportNumbers {
public:
    // ranges: what each number column of the file holds, by the import's own
    // numbering of them; formatSign: the sign a format writes by definition,
    // holding where a column's values show none.
    explicit ImportNumbers(std::vector<NumberRange> ranges, DecimalSign formatSign = DecimalSign::None);
    // A value of a column, looked at before the import reads any.
    void survey(int column, QStringView text);
    // The decimal sign a column settles; None when it settles none.
    DecimalSign sign(int column) const;
    // The value of a field of the column; nothing when it is no number, lies
    // outside the column's range, or reads two ways the column does not settle.
    std::optional<double> read(int column, QStringView text) const;
    // Whether either decimal sign reads the text as a number (settled or not).
    bool isNumber(QStringView text) const;
    // Why read() gives nothing ("is not a number", "could be 1.5 or 1500,
    // and its column does not show which", "is above 2, the most it can
    // be"); empty when it gives a value.
    QString problem(int column, QStringView text) const;

private:
    struct Column {
        NumberRange range;
        bool point = false; // a value only "." reads, or only "." reads in range
        bool comma = false;
    };
    const Column* column(int c) const;
    std::vector<Column> columns_;
    DecimalSign formatSign_;
};

// Any finite number: a field that holds whatever a file gives it.
inline constexpr NumberRange kAnyNumber{-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};

// A currency text ("$1,250.00", "($2.50)") or a plain number: strict first,
// then the lenient reading of the text. 0 when neither gives a number.
double readCurrency(QStringView text);


// ---- rounding -------------------------------------------------------------

// Nearest integer, halves to even (how a real is stored into a 16-bit field).
double roundHalfEven(double value);
// Rounded halves to even, then kept inside the 16-bit range; a value that is
// no finite number gives 0.
int16_t toInt16(double value);
// A real read from a file, a setting or a box as a whole number inside
// [low, high]: the fraction cut off as a cast does, a value beyond an end (an
// infinity too) at that end, NaN at the point of the range nearest 0. A cast
// of a value out of range is undefined; this is the one safe way. Callers
// round first (roundHalfEven, std::floor) where their rule rounds.
int clampedInt(double value, int low = std::numeric_limits<int>::min(), int high = std::numeric_limits<int>::max());
bool fitsInt16(double value);
// Rounds to the given number of decimals, halves away from zero, on 15 digits.
double roundDecimals(double value, int decimals);
// Rounds to the given number of significant digits (and never to fewer than
// no decimals), halves away from zero: 3.3381 to 3 digits is 3.34, 0.033381
// is 0.0334, 1234.5 is 1235. 0 and non-finite values stay as they are.
double roundSignificant(double value, int digits);

// ---- dates ----------------------------------------------------------------

// "mmm-dd-yyyy" with English month names: "Dec-04-2026".
QString formatRecordDate(const QDate& date);
// The one reading of a date a brewer typed or the program stored, for every
// date box: the stored form "Mar-05-2026", a month name with a day and a year
// ("March 5, 2026", "5 Mar 2026"), a year first ("2026-03-05"), and the
// desktop's own short date in the desktop's order of day, month and year
// ("05/03/2026" is 5 March on a British desktop and May 3 on a US one;
// "05.03.2026" on a German one), its parts joined by the desktop's sign, "/",
// "-", "." or blanks. A year is written whole; a two-digit year, as a desktop
// writes it, is read only when `today` is given, as the year of the century
// around today that lies at most 80 years back and 19 ahead. Nothing when the
// text names no calendar day in one of these forms.
std::optional<QDate> readDate(QStringView text, const QDate& today = QDate());
// A stored date: "mmm-dd-yyyy" (month name in any letter case, the year as
// written: "May-01-08" is in the year 8), else readDate without two-digit
// years (the desktop's short date and the other forms with a whole year).
std::optional<QDate> parseRecordDate(QStringView text);
// The message that refuses a date box's text, naming the forms the box takes
// on this desktop with the sample date in each: "   Invalid or Ambiguous
// Date", two line feeds, "Enter Date as Day/Month/Year (17/12/2026) or
// Dec-17-2026" on a British desktop ("Month/Day/Year (12/17/2026) ..." on a
// US one).
QString invalidDateMessage(const QDate& sample);
QString formatShortDate(const QDate& date);
std::optional<QDate> parseShortDate(QStringView text);
QString formatTime(const QTime& time);
// The general date-and-time form: short date, a blank, the time.
QString formatGeneralDateTime(const QDateTime& dt);

// ---- fixed-width fields and Windows-1252 -----------------------------------

// A box's text into a field: left-aligned, blank-padded and cut at width.
QString fixedField(const QString& text, int width);
// A field's text into a box: blanks removed at both ends (only blanks).
QString trimBlanks(QStringView text);
// The same text (shared, no copy) when there is nothing to trim.
QString trimBlanks(const QString& text);
QString trimRightBlanks(QStringView text);

QByteArray toCp1252(QStringView text);
QString fromCp1252(QByteArrayView bytes);
// fromCp1252 of the bytes without leading and trailing blanks: the same as
// trimBlanks(fromCp1252(bytes)) in one step (only byte 0x20 reads as a blank).
QString fromCp1252Trimmed(QByteArrayView bytes);
// Text lines as the program's text files store them: Windows-1252, each line
// ending in CR LF.
QByteArray cp1252Lines(const QList<QString>& lines);

// ---- letters the data files hold --------------------------------------------
//
// The data files keep text in Windows-1252, as their layouts say. A letter it
// lacks is never turned into the substitute byte without a word: a box whose
// text a data file keeps holds it to what the files hold as it is typed or
// pasted and tells the letters it changed (the kit's UiFileText.h), and an
// import tells how many it changed. Every such change follows nearestCp1252.

// Whether Windows-1252 holds the character (a Unicode code point).
bool cp1252Holds(char32_t c);
// Whether it holds every character of the text.
bool cp1252HoldsAll(QStringView text);
// What stands for a character Windows-1252 lacks: the letter under its
// accents, with as many of them as the code page has ("č" "c", "ǻ" "å"); the
// letter a few stand for that have no accent to take away ("ł" "l", "đ"
// "d"); the plain form of a compatibility character ("ﬁ" "fi"); a hyphen for
// a dash or a minus sign; for a space, a blank (the no-break space for the
// narrow no-break one that groups thousands); else "?" (an emoji, a letter of
// another alphabet). A character the code page holds stands for itself.
QString nearestCp1252(char32_t c);
// A character of a text that the files cannot hold and what stands for it.
struct LetterChange {
    QString letter;
    QString held;
    bool operator==(const LetterChange&) const = default;
};
// The text with every character Windows-1252 lacks replaced by nearestCp1252;
// each different character replaced is added once to *changes, in the order
// of the text.
QString cp1252Text(QStringView text, QList<LetterChange>* changes = nullptr);
// What a box says when it changed letters the files cannot hold: "The data
// files cannot hold "č": it was entered as "c"." (several: "... hold "č" and
// "🍺": they were entered as "c" and "?"."), and its title. Before a text
// file in Windows-1252 is written (`written`): "The text file cannot hold
// "č": it is written as "c"."
QString lettersChangedMessage(const QList<LetterChange>& changes, bool written = false);
QString lettersChangedTitle(const QList<LetterChange>& changes);

// ---- text files the brewer brings -------------------------------------------
//
// One rule for every text file read from elsewhere (a comment file, a file a
// web page takes in, a comma-separated file): a byte-order mark is passed
// over; a file that holds a byte beyond ASCII and is valid UTF-8 throughout
// is read as UTF-8 (what editors on this system write), any other as
// Windows-1252 (what the program and older editors write).
inline constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
enum class ImportEncoding { Cp1252, Utf8 };
// The encoding of a whole file by that rule (a byte-order mark may lead).
ImportEncoding textFileEncoding(QByteArrayView bytes);
// The text of such a file, every character kept as the file has it.
QString decodeTextFile(QByteArrayView bytes);

// The text of a comma-separated file from another program, read by that rule
// (spreadsheets save "CSV UTF-8"), so that every text read can be stored as it
// now reads: each character Windows-1252 cannot hold becomes nearestCp1252 of
// it and is counted in *replaced. Byte 0x1A, which older exports wrote for a
// grouping blank the code page lacked, reads as the no-break space in either
// encoding and is counted too.
QString decodeImportText(QByteArrayView bytes, int* replaced = nullptr);

// The same rules for a file read piece by piece.
// Decides the encoding from every piece of the file in order (its byte-order
// mark left out): UTF-8 when the file holds a byte beyond ASCII and is valid
// UTF-8 throughout, else Windows-1252. Pieces may be cut anywhere.
class ImportEncodingCheck {
public:
    void feed(QByteArrayView piece);
    ImportEncoding result() const;

private:
    QByteArray carry_; // the start of a character cut off at the end of a piece
    bool beyondAscii_ = false;
    bool valid_ = true;
};
// Bytes of such a file, cut between whole characters (at a line end, say),
// read as decodeImportText reads the file; *replaced grows by the characters
// replaced.
QString decodeImportBytes(QByteArrayView bytes, ImportEncoding encoding, int* replaced = nullptr);
// A value read from a file as a message shows it: a huge one is cut.
QString shownValue(const QString& value);
// The status-log line that tells how many characters were replaced.
QString replacedCharactersLine(int replaced);

} // namespace qv
