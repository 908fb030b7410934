#include "common/NumberKinds.h"
#include "common/TextRules.h"
#include "support/QvTest.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <clocale>
#include <cmath>
#include <limits>

using namespace qv;

namespace {

class TextRulesTest : public test::QvTest {};

struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST_F(TextRulesTest, DisplayPatterns)
{
    const FormatCase cases[] = {
        // whole numbers and fixed decimals, halves away from zero
        {0, "0", "0"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {1.05, "0.0", "1.1"},  // 15-digit decimal, not the binary value 1.0499999...
        {2.675, "0.00", "2.68"},
        {1.2345, "0.000", "1.235"},
        {1.0005, "0.000", "1.001"},
        {12, "0.0", "12.0"},
        {-0.04, "0.0", "-0.0"},
        {0.999, "0.00", "1.00"},
        {99.95, "0.0", "100.0"},
        // optional decimals that are not shown take the point with them
        {72, "0.#", "72"},
        {72.25, "0.#", "72.3"},
        {5, "0.##", "5"},
        {0, "0.##", "0"},
        {2.5, "0.##", "2.5"},
        {1, "0.0#", "1.0"},
        {1.234, "0.0#", "1.23"},
        {1.2, "0.0#", "1.2"},
        {1.2345, "0.0##", "1.235"},
        {0.5, "#0.0", "0.5"},
        {0.5, "#.0", ".5"},
        {0, "#", ""},
        {60, "0.", "60"},
        // percent and literals
        {0.75, "0%", "75%"},
        {0.755, "(0%)", "(76%)"},
        {12, "B0", "B12"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        // three sections
        {0, "0.0;\\N\\/\\A;\\N\\/\\A", "N/A"},
        {-3, "0.0;\\N\\/\\A;\\N\\/\\A", "N/A"},
        {3.14, "0.0;\\N\\/\\A;\\N\\/\\A", "3.1"},
        {0, "0;\\1\\0\\0;\\1\\0\\0", "100"},
        {-5, "0;\\1\\0\\0;\\1\\0\\0", "100"},
        {0, "0.000;\\0\\.\\0\\0\\0;\\0\\.\\0\\0\\0", "0.000"},
        {-1, "0.0#;\\0\\.\\0;\\0\\.\\0", "0.0"},
        {0, "0; ; ", " "},
        {-4, "0.0; ; ", " "},
        {4, "0.0; ; ", "4.0"},
        {-4, "0.0;;", "-4.0"},
        // named forms
        {1234, "Currency", "$1,234.00"},
        {2.5, "Currency", "$2.50"},
        {-2.5, "Currency", "($2.50)"},
        {0.005, "Currency", "$0.01"},
        {1.005, "Fixed", "1.01"},
        // Rounded from 15 significant digits, whatever the shortest digits
        // that read back as the value: 17 of them here, which a pattern with
        // many places would show.
        {0.1 + 0.2, "0.00000000000000000", "0.30000000000000000"},
        {123456789.12345678, "0.000000", "123456789.123457"},
        {2.675, "0.00", "2.68"},
        {0.125, "0.00", "0.13"},
        {-7, "0.00", "-7.00"},
        {1e15, "0", "1000000000000000"},
        {999999999999999, "#,##0", "999,999,999,999,999"},
    };
    // Twice: a pattern met again, after many others, formats as the first time.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : cases)
            EXPECT_EQ(shownNumber(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected))
                << c.value << " under " << c.pattern << ", pass " << pass;
}

TEST_F(TextRulesTest, StrAndPlainNumberText)
{
    const struct {
        double v;
        const char* str;
        const char* plain;
    } cases[] = {
        {3.5, " 3.5", "3.5"},   {-3.5, "-3.5", "-3.5"}, {0.5, " .5", "0.5"},     {-0.25, "-.25", "-0.25"},
        {0, " 0", "0"},         {12, " 12", "12"},      {1.1, " 1.1", "1.1"},    {1e20, " 1E+20", "1E+20"},
        {0.00001, " 1E-05", "1E-05"}, {1.0 / 3, " .333333333333333", "0.333333333333333"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strNumber(c.v), QString::fromLatin1(c.str)) << c.v;
        EXPECT_EQ(plainNumber(c.v), QString::fromLatin1(c.plain)) << c.v;
    }
    EXPECT_EQ(strInt(0), QStringLiteral(" 0"));
    EXPECT_EQ(strInt(-7), QStringLiteral("-7"));
}

TEST_F(TextRulesTest, LenientReading)
{
    const struct {
        const char* text;
        double v;
    } cases[] = {
        {"12.5", 12.5},   {"  7 lbs", 7},   {"1 2", 12},     {"N/A", 0},      {"", 0},
        {"$5.00", 0},     {"1,250", 1},     {"-3.5x", -3.5}, {".5", 0.5},     {"1.2.3", 1.2},
        {"2e3", 2000},    {"2e", 2},        {"+4", 4},       {"abc", 0},      {"72.", 72},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(val(QString::fromLatin1(c.text)), c.v) << c.text;
}

TEST_F(TextRulesTest, StrictReading)
{
    const struct {
        const char* text;
        bool ok;
        double v;
    } cases[] = {
        {"12.5", true, 12.5},       {" 12.5 ", true, 12.5},    {"$1,250.00", true, 1250}, {"1,250", true, 1250},
        {"($2.50)", true, -2.5},    {"-$2.50", true, -2.5},    {"2.50-", true, -2.5},     {"abc", false, 0},
        {"", false, 0},             {"1.2.3", false, 0},       {"12 lbs", false, 0},      {"N/A", false, 0},
        {"1e3", true, 1000},        {"$", false, 0},
        // A grouping sign stands only between groups of three digits of the whole part.
        {"1,250,000", true, 1250000}, {"$1,234.50", true, 1234.5}, {"1,5", false, 0},   {"12,50", false, 0},
        {"1,2345", false, 0},       {"1234,567", false, 0},    {"1,,250", false, 0},      {"1.250,5", false, 0},
    };
    for (const auto& c : cases) {
        const auto r = parseStrict(QString::fromLatin1(c.text));
        EXPECT_EQ(r.has_value(), c.ok) << c.text;
        if (r && c.ok) {
            EXPECT_DOUBLE_EQ(*r, c.v) << c.text;
        }
    }
    EXPECT_DOUBLE_EQ(readCurrency(QStringLiteral("$1,250.00")), 1250);
    EXPECT_DOUBLE_EQ(readCurrency(QStringLiteral("3 each")), 3);
}

TEST_F(TextRulesTest, RegionalSettingsApplyToPointGroupingAndCurrency)
{
    test::useGermanRegional();
    EXPECT_EQ(shownNumber(1234.5, u"#,##0.00"), QStringLiteral("1.234,50"));
    EXPECT_EQ(shownCurrency(1234.5), QStringLiteral("1.234,50 €"));
    EXPECT_EQ(shownCurrency(-2), QStringLiteral("-2,00 €"));
    EXPECT_DOUBLE_EQ(*parseStrict(u"1.234,50 €"), 1234.5);
    EXPECT_FALSE(parseStrict(u"1.5").has_value()) << "a point that groups no three digits";
    // Lenient reading takes "." and the regional sign as the point, so what a
    // box shows reads back as the same number.
    for (const double v : {1.05, 18.9, 0.5, 72.0}) {
        EXPECT_DOUBLE_EQ(val(shownNumber(v, u"0.000")), v);
        EXPECT_DOUBLE_EQ(val(shownNumber(v, u"0.0#")), v);
    }
    EXPECT_DOUBLE_EQ(val(u"1,5"), 1.5);
    EXPECT_DOUBLE_EQ(val(u"1.5"), 1.5);
    EXPECT_DOUBLE_EQ(val(u"2,5 kg"), 2.5);
    EXPECT_DOUBLE_EQ(val(u"1,2,3"), 1.2);
    // What the settings and record files keep never takes the comma.
    EXPECT_EQ(fileNumber(0.4), QStringLiteral("0.4"));
    EXPECT_EQ(strNumber(0.5), QStringLiteral(" .5"));
    EXPECT_EQ(plainNumber(0.5), QStringLiteral("0,5"));

    // With "." as the sign a comma ends the number, as always.
    setRegional(Regional::usEnglish());
    EXPECT_DOUBLE_EQ(val(u"1,5"), 1);
}

// A value of an import file is read the same on every desktop: as the one
// number it can be, or, where a point and a comma as the decimal sign read it
// differently, by the sign the rest of its column shows; a column that shows
// none leaves it unread and says why. Never the desktop's guess.
TEST_F(TextRulesTest, ImportValuesReadTheSameOnEveryDesktop)
{
    const std::optional<double> none;
    const struct {
        const char* text; // UTF-8
        std::optional<double> unsettled, pointFile, commaFile;
    } cases[] = {
        {"1.5", 1.5, 1.5, 1.5},
        {"1,5", 1.5, 1.5, 1.5},
        {"1.500", none, 1.5, 1500}, // a German spreadsheet's 1500
        {"12.345", none, 12.345, 12345},
        {"1,500", none, 1500, 1.5},
        {"1,037", none, 1037, 1.037},
        {"12.345.678", 12345678, 12345678, 12345678},
        {"1,234,567", 1234567, 1234567, 1234567},
        {"1.688,18 €", 1688.18, 1688.18, 1688.18},
        {"$1,250.00", 1250, 1250, 1250},
        {"$1.35", 1.35, 1.35, 1.35},
        {"1,35 €", 1.35, 1.35, 1.35},
        {"(1,35 €)", -1.35, -1.35, -1.35},
        {"-$2.00", -2, -2, -2},
        {"1’234.50 CHF", 1234.5, 1234.5, 1234.5},
        {"CHF 1'234.50", 1234.5, 1234.5, 1234.5},
        {"1\u202F688,18\u00A0€", 1688.18, 1688.18, 1688.18}, // French grouping, as Qt shows it
        {"1\x1A" "688,18 €", 1688.18, 1688.18, 1688.18},      // the same as an older export wrote it
        {"1 250", 1250, 1250, 1250},
        {".998", 0.998, 0.998, 0.998},
        {"1E+15", 1e15, 1e15, 1e15},
        {"12", 12, 12, 12},
        {"-1", -1, -1, -1},
        {"abc", none, none, none},
        {"12 kg", none, none, none},
        {"12 EBC", none, none, none}, // a unit, not a currency code
        {"25 IBU", none, none, none},
        {"12.50 EUR", 12.5, 12.5, 12.5},
        {"1,2,3", none, none, none},
        {"1.2.3", none, none, none},
        {"1,2345", 1.2345, 1.2345, 1.2345}, // no grouping: a decimal comma alone reads it
        {"0,250", 0.25, 0.25, 0.25},        // a group never starts with 0: no 250
        {"0.250", 0.25, 0.25, 0.25},
        {"$", none, none, none},
    };
    for (const char* desktop : test::kTravelDesktops) {
        test::useRegional(desktop);
        // Column 0 shows nothing, 1 a point, 2 a comma.
        ImportNumbers numbers({kAnyNumber, kAnyNumber, kAnyNumber});
        numbers.survey(1, u"2.5");
        numbers.survey(2, u"2,5");
        ASSERT_EQ(numbers.sign(0), DecimalSign::None);
        ASSERT_EQ(numbers.sign(1), DecimalSign::Point);
        ASSERT_EQ(numbers.sign(2), DecimalSign::Comma);
        for (const auto& c : cases) {
            const QString text = QString::fromUtf8(c.text);
            SCOPED_TRACE(std::string(desktop) + ", " + c.text);
            EXPECT_EQ(numbers.read(0, text), c.unsettled);
            EXPECT_EQ(numbers.read(1, text), c.pointFile);
            EXPECT_EQ(numbers.read(2, text), c.commaFile);
            EXPECT_EQ(numbers.problem(0, text).isEmpty(), c.unsettled.has_value());
        }
        // Why a value is left out: it is none, or it could be either.
        EXPECT_EQ(numbers.problem(0, u"abc"), "is not a number");
        EXPECT_EQ(numbers.problem(0, u"1.500"),
                  "could be " + plainNumber(1.5) + " or 1500, and its column does not show which");
    }
}

// What settles a column: values that one sign alone reads, all of one sign; a
// format's own sign where the values show none.
TEST_F(TextRulesTest, AColumnSettlesItsDecimalSignByItsValues)
{
    const struct {
        std::vector<const char*> values;
        DecimalSign format, settled;
    } cases[] = {
        {{}, DecimalSign::None, DecimalSign::None},
        {{"12", "1 250", "1.500"}, DecimalSign::None, DecimalSign::None}, // nothing one sign alone reads
        {{"10.0", "1.037"}, DecimalSign::None, DecimalSign::Point},
        {{"10,0", "1,037"}, DecimalSign::None, DecimalSign::Comma},
        {{"12.345.678"}, DecimalSign::None, DecimalSign::Comma}, // the point groups: the comma is the sign
        {{"$1,250.00"}, DecimalSign::None, DecimalSign::Point},
        {{"2.5", "2,5"}, DecimalSign::None, DecimalSign::None}, // both: neither decides
        {{"2.5", "2,5"}, DecimalSign::Point, DecimalSign::None},
        {{"1.045"}, DecimalSign::Point, DecimalSign::Point},
        {{"4,5"}, DecimalSign::Point, DecimalSign::Comma}, // a style file a German spreadsheet saved
    };
    for (const auto& c : cases) {
        ImportNumbers numbers({kAnyNumber}, c.format);
        for (const char* v : c.values) numbers.survey(0, QString::fromUtf8(v));
        EXPECT_EQ(numbers.sign(0), c.settled) << (c.values.empty() ? "" : c.values.front());
    }
}

// A text that reads two ways is settled by what its field can hold, the same
// on every desktop; one the range cannot settle, or that lies outside it, is
// none. Each column of a file is settled by its own values, never another's.
TEST_F(TextRulesTest, ARangeAndItsOwnColumnSettleAValue)
{
    const std::optional<double> none;
    const struct {
        const char* text;
        NumberRange range;
        std::optional<double> read;
    } cases[] = {
        {"1.036", kGravityRange, 1.036},   {"1,036", kGravityRange, 1.036}, {"1,044", kGravityRange, 1.044},
        {"1036", kGravityRange, none},     {"1.234,5", kGravityRange, none}, {"1.500", kColourRange, none},
        {"1.500", kPercentRange, 1.5},     {"12", kPercentRange, 12},       {"150", kPercentRange, none},
        {"1,5", kAnyNumber, 1.5},          {"$1.35", kMoneyRange, 1.35},    {"abc", kAnyNumber, none},
        {"-0,5", kGravityRange, none},     {"1e39", kQuantityRange, none},
    };
    for (const char* desktop : test::kTravelDesktops) {
        test::useRegional(desktop);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(desktop) + ", " + c.text);
            EXPECT_EQ(settleByRange(QString::fromUtf8(c.text), c.range), c.read);
        }
    }

    setRegional(Regional::usEnglish()); // the numbers of the messages below
    // A quantity column that shows a comma, an extract column whose values
    // show a point only by their range, a cost column with a currency sign.
    enum { quantity, extract, cost };
    ImportNumbers numbers({kQuantityRange, kGravityRange, kMoneyRange});
    numbers.survey(quantity, u"0,250");
    numbers.survey(extract, u"1.036");
    numbers.survey(cost, u"$1.35");
    EXPECT_EQ(numbers.sign(quantity), DecimalSign::Comma);
    EXPECT_EQ(numbers.sign(extract), DecimalSign::Point);
    EXPECT_EQ(numbers.sign(cost), DecimalSign::Point);
    EXPECT_EQ(numbers.read(quantity, u"1,500"), 1.5);
    EXPECT_EQ(numbers.read(quantity, u"1.500"), 1500);
    EXPECT_EQ(numbers.read(extract, u"1,040"), 1.04); // its range, before its column
    EXPECT_EQ(numbers.read(cost, u"1,500"), 1500);
    // Outside the range, whatever the column shows: told, never read.
    EXPECT_EQ(numbers.read(extract, u"1036"), none);
    EXPECT_EQ(numbers.problem(extract, u"1036"), "is above 2, the most it can be");
    EXPECT_EQ(numbers.problem(extract, u"-1"), "is below 0, the least it can be");
    EXPECT_EQ(numbers.problem(extract, u"2,500"), "could be 2500 or 2.5, and neither lies between 0 and 2");
}

// What an export writes reads back the same on every other desktop: no
// grouping, and a currency sign only where the file's code page holds it.
TEST_F(TextRulesTest, ExportedNumbersHoldTheirValueAndTheirCodePage)
{
    const struct {
        const char* desktop;
        const char* cost;   // 1688.18
        const char* extract; // 1.037
    } cases[] = {
        {"en_US", "$1688.18", "1.037"},
        {"de_DE", "1688,18 €", "1,037"},
        {"de_CH", "1688.18 CHF", "1.037"},
        {"fr_FR", "1688,18 €", "1,037"},
        {"en_IN", "1688.18", "1.037"}, // a rupee sign the code page has no byte for: none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        test::useRegional(c.desktop);
        const QString cost = fileCsvCurrency(1688.18);
        EXPECT_EQ(cost, QString::fromUtf8(c.cost));
        EXPECT_FALSE(toCp1252(cost).contains('\x1A'));
        EXPECT_EQ(fileCsvNumber(1.037, u"0.000"), QString::fromUtf8(c.extract));
        for (const char* reader : test::kTravelDesktops) {
            test::useRegional(reader);
            EXPECT_EQ(ImportNumbers({kAnyNumber}).read(0, cost), 1688.18) << reader;
        }
    }
}

// An export writes every decimal a value has, and never exactly three (which
// the other decimal sign reads as a thousand and more), so what it writes
// reads back on the desktop that wrote it, even in a column of nothing else.
TEST_F(TextRulesTest, ExportedAmountsOfAnyDecimalsReadBackOnTheirDesktop)
{
    const struct {
        const char* desktop;
        const char* cost;     // fileCsvCurrency(1.251)
        const char* quantity; // fileCsvNumber(0.0125)
    } forms[] = {
        {"en_US", "$1.2510", "0.0125"},      {"en_GB", "£1.2510", "0.0125"},
        {"de_DE", "1,2510 €", "0,0125"},     {"de_CH", "1.2510 CHF", "0.0125"},
        {"fr_FR", "1,2510 €", "0,0125"},
    };
    for (const auto& f : forms) {
        test::useRegional(f.desktop);
        EXPECT_EQ(fileCsvCurrency(1.251), QString::fromUtf8(f.cost)) << f.desktop;
        EXPECT_EQ(fileCsvNumber(0.0125), QString::fromUtf8(f.quantity)) << f.desktop;
    }
    setRegional(Regional::usEnglish());
    const struct {
        double value;
        const char* cost;
        const char* number;
    } texts[] = {
        {2, "$2.00", "2.0"},           {1.5, "$1.50", "1.5"},         {1.25, "$1.25", "1.25"},
        {2.125, "$2.1250", "2.1250"},  {1.2513, "$1.2513", "1.2513"}, {1250.125, "$1250.1250", "1250.1250"},
        {0.0016, "$0.0016", "0.0016"}, {-1.251, "($1.2510)", "-1.2510"},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(fileCsvCurrency(t.value), t.cost);
        EXPECT_EQ(fileCsvNumber(t.value), t.number);
    }

    const double values[] = {1.5, 1.25, 1.251, 2.125, 1.2513, 1250.125, 0.0016, 0.125, 123.456, -1.251};
    for (const char* desktop : test::kExportDesktops) {
        test::useRegional(desktop);
        // A column of three-decimal costs only, as bulk prices work out: each
        // value alone shows the sign it was written with.
        ImportNumbers column({kMoneyRange, kQuantityRange});
        for (double v : values) {
            column.survey(0, fileCsvCurrency(v));
            column.survey(1, fileCsvNumber(v));
        }
        for (double v : values) {
            SCOPED_TRACE(std::string(desktop) + " " + std::to_string(v));
            EXPECT_EQ(column.read(0, fileCsvCurrency(v)), v);
            EXPECT_EQ(column.read(1, fileCsvNumber(v)), v);
            EXPECT_EQ(ImportNumbers({kMoneyRange}).read(0, fileCsvCurrency(v)), v);
            EXPECT_EQ(ImportNumbers({kQuantityRange}).read(0, fileCsvNumber(v)), v);
        }
    }
}

// A box takes back what it shows on its own desktop, and what its keys let a
// user type ("." as the point everywhere); it reads no text it cannot read
// whole, so nothing is cut without a word.
TEST_F(TextRulesTest, ABoxReadsItsOwnTextOnEveryDesktop)
{
    for (const char* desktop : test::kTravelDesktops) {
        SCOPED_TRACE(desktop);
        test::useRegional(desktop);
        const struct {
            const char* pattern;
            int decimals;
        } shown[] = {{"0.0", 1}, {"0.000", 3}, {"0.0#", 2}, {"#,##0.00", 2}, {"Currency", 2}};
        for (const double v : {14.0, 1234.5, 1.037, 0.05}) {
            for (const auto& p : shown)
                EXPECT_EQ(parseBoxNumber(shownNumber(v, QString::fromLatin1(p.pattern))), roundDecimals(v, p.decimals))
                    << v << " " << p.pattern;
            EXPECT_EQ(parseBoxNumber(plainNumber(v)), v);
            // Typed with a point: "1.037" reads two ways where the desktop
            // groups with a point, and the field's range settles it.
            EXPECT_EQ(parseBoxNumber(fileNumber(v), NumberRange{0, 1000}), v) << "typed with a point";
        }
        EXPECT_EQ(parseBoxNumber(u" -2 "), -2);
        for (const char* bad : {"", "abc", "1.2.3", "12 kg", "1,2,3"})
            EXPECT_FALSE(parseBoxNumber(QString::fromLatin1(bad)).has_value()) << bad;
    }
    // The desktop's own grouping, typed with a plain blank where it shows a narrow one.
    test::useRegional("fr_FR");
    EXPECT_EQ(parseBoxNumber(u"1 234,5"), 1234.5);
    test::useGermanRegional();
    EXPECT_EQ(parseBoxNumber(u"1.234,5"), 1234.5);
    EXPECT_EQ(boxValue(u"1.234,5"), 1234.5);
    EXPECT_EQ(boxValue(u"abc"), 0);
    setRegional(Regional::usEnglish());
    EXPECT_EQ(parseBoxNumber(u"1,5"), 1.5) << "never 15";
}

// A typed text that reads two ways goes by the field's range, then by the
// desktop's decimal sign; one that reads one way is that number everywhere.
TEST_F(TextRulesTest, ABoxSettlesATextThatReadsTwoWays)
{
    const std::optional<NumberRange> none;
    const NumberRange gravity{0.95, 1.3}, weight{0, 999};
    const double kTold = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* text;
        std::optional<NumberRange> range;
        double us, de, ch, fr; // en_US, de_DE, de_CH, fr_FR
    } cases[] = {
        // A sign that is neither the desktop's decimal sign nor its grouping
        // (the Swiss ",", the French ".") leaves two numbers: no number (told).
        {"1.500", none, 1.5, 1500, 1.5, kTold},
        {"1,500", none, 1500, 1.5, kTold, 1.5},
        {"12,375", none, 12375, 12.375, kTold, 12.375},
        {"1.500", weight, 1.5, 1.5, 1.5, 1.5},
        {"1.050", gravity, 1.05, 1.05, 1.05, 1.05},
        {"1,050", gravity, 1.05, 1.05, 1.05, 1.05},
        {"0,8", none, 0.8, 0.8, 0.8, 0.8},
        {",8", none, 0.8, 0.8, 0.8, 0.8},
        {"0.5", none, 0.5, 0.5, 0.5, 0.5},
        {"0,050", none, 0.05, 0.05, 0.05, 0.05}, // never 50: no grouping starts with 0
        {"1.234,5", none, 1234.5, 1234.5, 1234.5, 1234.5},
        {"1250.55", none, 1250.55, 1250.55, 1250.55, 1250.55},
        {"1\u2019250.55", none, 1250.55, 1250.55, 1250.55, 1250.55},
        {"12", gravity, 12, 12, 12, 12}, // one reading: the range only settles
    };
    for (const auto& c : cases) {
        const double expected[] = {c.us, c.de, c.ch, c.fr};
        for (int d = 0; d < 4; ++d) {
            test::useRegional(test::kTravelDesktops[d]);
            const QString text = QString::fromUtf8(c.text);
            const std::optional<double> v = c.range ? parseBoxNumber(text, *c.range) : parseBoxNumber(text);
            const std::optional<double> want =
                std::isnan(expected[d]) ? std::nullopt : std::optional<double>(expected[d]);
            EXPECT_EQ(v, want) << c.text << " on " << test::kTravelDesktops[d];
        }
    }
    setRegional(Regional::usEnglish());
}

// The range step alone: "." grouped by ",", "," grouped by "." (a blank or an
// apostrophe groups for either); the one
// reading in range, or the value both agree on, else nothing.
TEST_F(TextRulesTest, SettleByRange)
{
    const NumberRange gravity{0.95, 1.3};
    const struct {
        const char* text;
        NumberRange range;
        std::optional<double> value;
    } cases[] = {
        {"1.036", gravity, 1.036},        {"1,044", gravity, 1.044},    {"1,5", {0, 10}, 1.5},
        {"1.500", {0, 10000}, std::nullopt}, {"1.500", {100, 10000}, 1500}, {"12", {0, 100}, 12},
        {"12", {0, 10}, std::nullopt},    {"1.036", {2, 3}, std::nullopt}, {"abc", gravity, std::nullopt},
        {"1.234,5", {0, 5000}, 1234.5},   {"1'234.5", {0, 5000}, 1234.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settleByRange(QString::fromLatin1(c.text), c.range), c.value) << c.text;
}

// Qt sets the process's C locale from the desktop at start; a desktop whose
// decimal sign is a comma must change neither reading nor writing.
TEST_F(TextRulesTest, TheProcessLocaleChangesNoNumber)
{
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    if (!comma || std::localeconv()->decimal_point[0] != ',') {
        std::setlocale(LC_NUMERIC, old.c_str());
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    }
    EXPECT_DOUBLE_EQ(val(u"1.050"), 1.05);
    EXPECT_DOUBLE_EQ(*parseStrict(u"12.5"), 12.5);
    EXPECT_DOUBLE_EQ(*parseFileNumber(u"0.4"), 0.4);
    EXPECT_DOUBLE_EQ(roundDecimals(2.345, 2), 2.35);
    EXPECT_EQ(strNumber(1.5), QStringLiteral(" 1.5"));
    EXPECT_EQ(fileNumber(1e20), QStringLiteral("1E+20"));
    EXPECT_EQ(shownNumber(1.05, u"0.000"), QStringLiteral("1.050"));
    std::setlocale(LC_NUMERIC, old.c_str());
}

TEST_F(TextRulesTest, SixteenBitRoundingIsHalfToEven)
{
    const struct {
        double v;
        int16_t r;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {40000, 32767}, {-40000, -32768}};
    for (const auto& c : cases) EXPECT_EQ(toInt16(c.v), c.r) << c.v;
    EXPECT_TRUE(fitsInt16(32767.4));
    EXPECT_FALSE(fitsInt16(32767.5));
    EXPECT_DOUBLE_EQ(roundDecimals(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(roundDecimals(-2.675, 2), -2.68);
}

// Reals from files, settings and boxes become whole numbers without ever
// leaving the range the caller names.
TEST_F(TextRulesTest, ClampedWholeNumbers)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr int intMax = std::numeric_limits<int>::max();
    constexpr int intMin = std::numeric_limits<int>::min();
    const struct {
        double v;
        int low, high, r;
    } cases[] = {
        {2.9, intMin, intMax, 2},     {-2.9, intMin, intMax, -2}, // cut as a cast cuts
        {1e300, intMin, intMax, intMax}, {-1e300, intMin, intMax, intMin},
        {inf, intMin, intMax, intMax},   {-inf, intMin, intMax, intMin},
        {std::nan(""), intMin, intMax, 0}, {std::nan(""), 5, 9, 5}, {std::nan(""), -9, -5, -5},
        {2147483647.0, intMin, intMax, intMax}, {2147483648.0, intMin, intMax, intMax},
        {-2147483649.0, intMin, intMax, intMin},
        {7, 0, 5, 5}, {-1, 0, 5, 0}, {3.99, 0, 5, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(clampedInt(c.v, c.low, c.high), c.r) << c.v << " in " << c.low << ".." << c.high;
    for (const double v : {inf, -inf, std::nan("")}) EXPECT_EQ(toInt16(v), 0) << v;
}

TEST_F(TextRulesTest, SignificantDigits)
{
    const struct {
        double v, r;
    } cases[] = {{3.33817, 3.34}, {0.0333817, 0.0334}, {-4.1727, -4.17}, {1234.5, 1235},
                 {0.4002, 0.4},   {76.6667, 76.7},     {0, 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(roundSignificant(c.v, 3), c.r) << c.v;
    EXPECT_TRUE(std::isnan(roundSignificant(std::nan(""), 3)));
}

TEST_F(TextRulesTest, RecordDates)
{
    EXPECT_EQ(formatRecordDate(QDate(2026, 12, 4)), QStringLiteral("Dec-04-2026"));
    EXPECT_EQ(formatRecordDate(QDate(1999, 1, 31)), QStringLiteral("Jan-31-1999"));
    EXPECT_EQ(parseRecordDate(u"dec-04-2026"), QDate(2026, 12, 4));
    EXPECT_EQ(parseRecordDate(u"Feb-30-2026"), std::nullopt);
    EXPECT_EQ(parseRecordDate(u"12/4/2026"), QDate(2026, 12, 4));
    EXPECT_EQ(formatShortDate(QDate(2026, 1, 2)), QStringLiteral("1/2/2026"));
    EXPECT_EQ(formatGeneralDateTime(QDateTime(QDate(2026, 12, 14), QTime(17, 5, 9))),
              QStringLiteral("12/14/2026 5:05:09 PM"));
}

// A date box reads the desktop's own short date in its order, and the stored
// form and month names on every desktop; two-digit years only with a today.
TEST_F(TextRulesTest, DatesAsEachDesktopWritesThem)
{
    const QDate today(2026, 12, 17);
    const struct {
        const char* desktop;
        const char* text;
        QDate date; // invalid: refused
    } cases[] = {
        {"en_US", "3/5/2026", QDate(2026, 3, 5)},    {"en_US", "03/05/26", QDate(2026, 3, 5)},
        {"en_US", "Mar-05-2026", QDate(2026, 3, 5)}, {"en_US", "March 5, 2026", QDate(2026, 3, 5)},
        {"en_US", "5 Mar 2026", QDate(2026, 3, 5)},  {"en_US", "2026-03-05", QDate(2026, 3, 5)},
        {"en_US", "13/5/2026", QDate()},             {"en_US", "3/5", QDate()},
        {"en_US", "3/5/226", QDate()},               {"en_US", "3/5/2026/1", QDate()},
        {"en_US", "Ma-05-2026", QDate()},            {"en_US", "Mar-05-2026 x", QDate()},
        {"en_GB", "05/03/2026", QDate(2026, 3, 5)},  {"en_GB", "03/05/2026", QDate(2026, 5, 3)},
        {"en_GB", "5/3/26", QDate(2026, 3, 5)},      {"en_GB", "Mar-05-2026", QDate(2026, 3, 5)},
        {"en_GB", "12/20/2026", QDate()},            {"fr_FR", "05/03/2026", QDate(2026, 3, 5)},
        {"fr_FR", "31/12/1999", QDate(1999, 12, 31)}, {"fr_FR", "mar-05-2026", QDate(2026, 3, 5)},
        {"de_DE", "05.03.2026", QDate(2026, 3, 5)},  {"de_DE", "5.3.26", QDate(2026, 3, 5)},
        {"de_DE", "05.03.99", QDate(1999, 3, 5)},    {"de_DE", "05.03.45", QDate(2045, 3, 5)},
        {"de_DE", "05/03/2026", QDate(2026, 3, 5)},  {"de_DE", "Mar-05-2026", QDate(2026, 3, 5)},
        {"de_DE", "30.02.2026", QDate()},            {"de_DE", "05032026", QDate()},
    };
    for (const auto& c : cases) {
        test::useRegional(c.desktop);
        const std::optional<QDate> d = readDate(QString::fromLatin1(c.text), today);
        EXPECT_EQ(d.value_or(QDate()), c.date) << c.desktop << " " << c.text;
    }
    // The stored form reads back whatever the desktop; a two-digit year needs a today.
    test::useRegional("de_DE");
    EXPECT_EQ(parseRecordDate(formatRecordDate(QDate(2026, 3, 5))), QDate(2026, 3, 5));
    EXPECT_EQ(parseRecordDate(u"05.03.2026"), QDate(2026, 3, 5));
    EXPECT_EQ(parseRecordDate(u"05.03.26"), std::nullopt);
    EXPECT_EQ(invalidDateMessage(today),
              QStringLiteral("   Invalid or Ambiguous Date\n\nEnter Date as Day.Month.Year (17.12.2026) or Dec-17-2026"));
    test::useRegional("fr_FR");
    EXPECT_EQ(invalidDateMessage(today),
              QStringLiteral("   Invalid or Ambiguous Date\n\nEnter Date as Day/Month/Year (17/12/2026) or Dec-17-2026"));
    test::useRegional("en_US");
    EXPECT_EQ(invalidDateMessage(today),
              QStringLiteral("   Invalid or Ambiguous Date\n\nEnter Date as Month/Day/Year (12/17/2026) or Dec-17-2026"));
}

// A unit cost shows the decimals it needs, never fewer than the currency's,
// and reads back as the same number.
TEST_F(TextRulesTest, UnitCostsKeepTheirDecimals)
{
    const struct {
        const char* desktop;
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {"en_US", 0.004, 15, "$0.004"},     {"en_US", 1.5, 15, "$1.50"},        {"en_US", 0, 15, "$0.00"},
        {"en_US", 1234.5, 15, "$1,234.50"}, {"en_US", 0.125, 15, "$0.125"},     {"de_DE", 0.0016, 15, "0,0016 €"},
        {"de_DE", 2.4, 15, "2,40 €"},       {"de_DE", double(0.0016f), 7, "0,0016 €"},
        {"de_DE", 1.0 / 3, 15, "0,333333333333333 €"},
        // A cost worked out in another unit, at three digits.
        {"en_US", 2.2046226218, 3, "$2.20"},   {"en_US", 0.0035274, 3, "$0.00353"},
        {"en_US", 12.3456, 3, "$12.35"},
    };
    for (const auto& c : cases) {
        test::useRegional(c.desktop);
        const QString text = shownUnitCost({c.value, c.digits});
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.desktop << " " << c.value;
        if (c.digits == 15) {
            EXPECT_DOUBLE_EQ(readCurrency(text), roundSignificant(c.value, 15)) << c.text;
        }
        EXPECT_EQ(parseBoxNumber(text).value_or(-1), readCurrency(text)) << c.text;
    }
    test::useRegional("de_DE");
    EXPECT_EQ(fileCsvCurrency(0.0016), QString::fromUtf8("0,0016 €"));
    EXPECT_EQ(fileCsvCurrency(2.4), QString::fromUtf8("2,40 €"));
}

// A quantity shows one or two decimals, and below 1 the decimals three
// significant digits need, so a small amount never shows as another.
TEST_F(TextRulesTest, QuantitiesShowTheDecimalsASmallAmountNeeds)
{
    const struct {
        double value;
        const char* shown;
        double shownValue;
    } cases[] = {
        {10, "10.0", 10},          {1.25, "1.25", 1.25},     {1.255, "1.26", 1.26},   {75, "75.0", 75},
        {0.5, "0.5", 0.5},         {0.075, "0.075", 0.075},  {0.641096, "0.641", 0.641},
        {0.0181, "0.0181", 0.0181}, {0.125, "0.125", 0.125}, {0.002, "0.002", 0.002},  {0, "0.0", 0},
        {0.9996, "1.0", 1},        {1234.567, "1234.57", 1234.57},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownQuantity(c.value), QString::fromLatin1(c.shown)) << c.value;
        EXPECT_DOUBLE_EQ(quantityAsShown(c.value), c.shownValue) << c.value;
        EXPECT_DOUBLE_EQ(val(shownQuantity(c.value)), c.shownValue) << c.value;
    }
    EXPECT_EQ(quantityPattern(0.075), "0.0###");
    EXPECT_EQ(quantityPattern(12), "0.0#");
    test::useRegional("de_DE");
    EXPECT_EQ(shownQuantity(0.075), "0,075");

    // A text that keeps the number whole: the pattern's where it holds it.
    test::useRegional("en_US");
    EXPECT_EQ(shownNumberWhole(5.2, u"0.0"), "5.2");
    EXPECT_EQ(shownNumberWhole(5.25, u"0.0"), "5.25");
    EXPECT_EQ(shownNumberWhole(5, u"0.0"), "5.0");
    EXPECT_EQ(shownQuantityWhole(1.125), "1.125");
    EXPECT_EQ(shownQuantityWhole(8), "8.0");
}

// A cost worked out in another unit shows three significant digits; the
// cost itself is kept whole.
TEST_F(TextRulesTest, AConvertedCostShowsThreeDigits)
{
    const double perGram = 0.0052, perOunce = 0.0052 * 28.349523125;
    EXPECT_EQ(shownUnitCost({perOunce, kConvertedCostDigits}), "$0.147");
    EXPECT_DOUBLE_EQ(unitCostAsShown({perOunce, kConvertedCostDigits}), 0.147);
    EXPECT_DOUBLE_EQ(unitCostAsShown(perGram), perGram);
    EXPECT_DOUBLE_EQ(unitCostAsShown({2.2046226218, kConvertedCostDigits}), 2.2);
    test::useRegional("fr_FR");
    EXPECT_EQ(shownUnitCost({perOunce, kConvertedCostDigits}), QString::fromUtf8("0,147 \u20AC"));
}

// Every text a file is written with reads back as the very number it was
// made from, on every desktop, also a number of sixteen or seventeen digits
// (a sum, a cost worked out per another unit); the usual forms stay where
// they hold the number.
TEST_F(TextRulesTest, FileTextsReadBackAsTheVeryNumber)
{
    const double values[] = {0.1 + 0.2, 1.0 / 3, 2000.0 / 3, 1.18 * 0.0022046226218487757, -0.0026014105092486745,
                             25447.580350000002, 1e-7, 123456789.125, 5e20, 0.5, 72.5, 1.251, 4.25, 0, -3};
    for (const char* desktop : test::kExportDesktops) {
        test::useRegional(desktop);
        for (double v : values) {
            SCOPED_TRACE(std::string(desktop) + " " + fileNumber(v).toStdString());
            EXPECT_EQ(ImportNumbers({kAnyNumber}).read(0, fileCsvNumber(v)), v) << fileCsvNumber(v).toStdString();
            EXPECT_EQ(ImportNumbers({kAnyNumber}).read(0, fileCsvCurrency(v)), v) << fileCsvCurrency(v).toStdString();
            EXPECT_EQ(ImportNumbers({kAnyNumber}).read(0, fileCsvNumber(v, u"0.0#")), v);
            EXPECT_EQ(ImportNumbers({kAnyNumber}).read(0, fileCsvCurrency(UnitCost{v, kConvertedCostDigits})), v);
            EXPECT_EQ(parseFileNumber(fileNumber(v)), v);
            EXPECT_EQ(val(fileGeneralNumber(v)), v);
            EXPECT_EQ(val(fileNumber(v, u"0.0")), v);
            EXPECT_EQ(val(shownNumberWhole(v, u"0.0")), v) << shownNumberWhole(v, u"0.0").toStdString();
        }
    }
    setRegional(Regional::usEnglish());
    const struct {
        double value;
        const char* stored;   // fileNumber
        const char* general;  // fileGeneralNumber
        const char* pointed;  // fileNumber(v, "0.0")
        const char* exact;    // fileCsvNumber
    } forms[] = {
        {0.1 + 0.2, "0.30000000000000004", ".30000000000000004", "0.30000000000000004", "0.30000000000000004"},
        {0.998, "0.998", ".998", "0.998", "0.9980"},
        {5, "5", "5", "5.0", "5.0"},
        {5.25, "5.25", "5.25", "5.25", "5.25"},
        {-0.5, "-0.5", "-.5", "-0.5", "-0.5"},
        {1e20, "1E+20", "1E+20", "100000000000000000000.0", "100000000000000000000.0"},
    };
    for (const auto& f : forms) {
        EXPECT_EQ(fileNumber(f.value), f.stored);
        EXPECT_EQ(fileGeneralNumber(f.value), f.general);
        EXPECT_EQ(fileNumber(f.value, u"0.0"), f.pointed);
        EXPECT_EQ(fileCsvNumber(f.value), f.exact);
    }
}

// A cost shown at fewer digits than it has is written with seventeen, which
// tells the import to show it at its few digits again; any other cost is
// written as it is and shown whole.
TEST_F(TextRulesTest, AWorkedOutCostTravelsWithItsDigits)
{
    const struct {
        UnitCost cost;
        const char* written; // on a US desktop; seventeen digits when it starts so and ends "..."
    } cases[] = {
        {{0.084375, kConvertedCostDigits}, "$0.084375000000000..."},
        {{1.18 * 0.0022046226218487757, kConvertedCostDigits}, "$0.0026014546..."},
        {{0.125, kConvertedCostDigits}, "$0.1250"}, // shown whole: nothing to tell
        {{12345.5, kConvertedCostDigits}, "$12345.50"},
        {{1.35, kWholeCostDigits}, "$1.35"},
        {{0.0016, 7}, "$0.0016"},
    };
    for (const char* desktop : test::kExportDesktops) {
        test::useRegional(desktop);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(desktop) + " " + c.written);
            const QString text = fileCsvCurrency(c.cost);
            if (QLatin1String(desktop) == QLatin1String("en_US")) {
                const QString w = QString::fromLatin1(c.written);
                if (w.endsWith("...")) {
                    EXPECT_TRUE(text.startsWith(w.chopped(3))) << text.toStdString();
                    EXPECT_EQ(text.sliced(text.indexOf(QRegularExpression("[1-9]"))).remove('.').size(), 17)
                        << text.toStdString();
                } else {
                    EXPECT_EQ(text.toStdString(), c.written);
                }
            }
            const std::optional<double> amount = ImportNumbers({kMoneyRange}).read(0, text);
            ASSERT_TRUE(amount);
            EXPECT_EQ(*amount, c.cost.amount);
            const UnitCost back = importedUnitCost(*amount, text);
            EXPECT_EQ(shownUnitCost(back), shownUnitCost(c.cost));
        }
    }
    EXPECT_EQ(importedUnitCost(1.35, u"1,35 €").digits, kWholeCostDigits);
    EXPECT_EQ(importedUnitCost(1250, u"$1,250.00").digits, kWholeCostDigits);
}

TEST_F(TextRulesTest, FixedWidthFields)
{
    EXPECT_EQ(fixedField(QStringLiteral("Pale"), 6), QStringLiteral("Pale  "));
    EXPECT_EQ(fixedField(QStringLiteral("Pale Ale Malt"), 6), QStringLiteral("Pale A"));
    EXPECT_EQ(trimBlanks(u"  Pale Ale  "), QStringLiteral("Pale Ale"));
    EXPECT_EQ(trimBlanks(u"\tx "), QStringLiteral("\tx"));
}

TEST_F(TextRulesTest, Windows1252RoundTripsEveryByte)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i) all.append(static_cast<char>(i));
    const QString text = fromCp1252(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(toCp1252(text), all);
    EXPECT_EQ(fromCp1252(QByteArray("\x80\xB8\xE9")), QString::fromUtf8("€¸é"));
    EXPECT_EQ(toCp1252(QString::fromUtf8("€ ¸")), QByteArray("\x80 \xB8"));
}

TEST_F(TextRulesTest, Windows1252TableAgreesWithThePlatformCodecOnEveryCharacter)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i) all.append(char(i));
    QStringDecoder dec("windows-1252");
    EXPECT_EQ(fromCp1252(all), QString(dec.decode(all)));
    // Every character is one byte: the platform's codec drops a few invisible
    // ones, which would shift a fixed-width field; they become the substitute.
    QStringEncoder enc("windows-1252");
    QString every;
    QByteArray expected;
    for (int c = 1; c < 0x10000; ++c) {
        if (QChar::isSurrogate(char32_t(c))) continue;
        const QString one{QChar(char16_t(c))};
        const QByteArray b = enc.encode(one);
        every += one;
        expected += b.size() == 1 ? b : QByteArray("\x1a");
    }
    EXPECT_EQ(toCp1252(every), expected);
    EXPECT_EQ(toCp1252(QString::fromUtf8("\U0001F37A!")), QByteArray("\x1a!"));
}

} // namespace
