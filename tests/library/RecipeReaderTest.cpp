// The recipe reader below its window: number helpers, the line parser and the
// splitting of a whole text, written through a recording sink.
#include "common/RecipeRecords.h"
#include "common/TextRules.h"
#include "library/NewRecipeWizard.h"
#include "library/ReaderLexicon.h"
#include "library/ReaderTokens.h"
#include "library/RecipeReader.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "support/QvTest.h"
#include "ReaderTestSink.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace qv::test {
namespace {

TEST_F(RecipeReaderTest, FindAndSkipNumbers)
{
    EXPECT_EQ(findNumber(1, QStringLiteral("Irish moss"), 1), 0);
    EXPECT_EQ(findNumber(1, QStringLiteral("Wyeast No. x"), 1), 10); // an abbreviation's point
    EXPECT_EQ(findNumber(5, QStringLiteral("1 oz 2"), 1), 6);
    EXPECT_EQ(findNumber(9, QStringLiteral("abc"), 1), 0);
    // Backward from the blank after 60: the start of the 60.
    EXPECT_EQ(findNumber(10, QStringLiteral("Hops - 60 Min"), 0), 8);
    EXPECT_EQ(findNumber(3, QStringLiteral("ab 12"), 0), 0);
    EXPECT_EQ(findNumber(99, QStringLiteral("x 1.5"), 0), 3);

    EXPECT_EQ(skipNumber(1, QStringLiteral("1/2 cup")), 5);
    EXPECT_EQ(skipNumber(1, QStringLiteral("1 1/2")), 0);
    EXPECT_EQ(skipNumber(7, QStringLiteral("1 1/2")), 0);
}

TEST_F(RecipeReaderTest, ParseValueReadsFractionsMixedNumbersAndRanges)
{
    struct Case {
        const char* text;
        double value;
        bool problem;
    };
    const Case cases[] = {
        {"2", 2, false},          {"1.5", 1.5, false},       {"1/2", 0.5, false},     {"1 1/2", 1.5, false},
        {"1-1/2", 1.5, false},    {"3-4", 3.5, false},       {"1/2-3/4", 0.625, false}, {"3 - 4", 3, false},
        {"6-4", 10, false},       {"1-2-3", 0, true},        {".5", 0.5, false},      {"0 lbs", 1, false},
        {". lbs", 1, false},      {"12", 12, false},         {"1/0 cup", 0, false},   {"2 lbs", 2, false},
        // Eleven numbers are held; a longer chain is not read and not reported.
        {"1-1-1-1-1-1-1-1-1-1-1-1", 0, false},
        // Fractions whose reading would reach past the eleven numbers.
        {"1/2-3/11 1 1/2/ 4- 4", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedValue v = parseValue(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(v.value, c.value);
        EXPECT_EQ(v.problem, c.problem);
    }
}

// Short numbers are read in place and long ones through their text: both
// give the double the text names, to the last bit.
TEST_F(RecipeReaderTest, ValueFromReadsTheNumberAtAPosition)
{
    struct Case {
        const char* text;
        int from;
        double value;
    };
    const Case cases[] = {
        {"12.5", 1, 12.5},
        {"x 1 2 . 5 y", 2, 12.5},       // blanks anywhere in the number
        {"-0.1", 1, -0.1},
        {"+7", 1, 7},
        {"1.2.3", 1, 1.2},              // one point only
        {"0.3", 1, 0.3},
        {"123456789012345", 1, 123456789012345.0},   // fifteen digits
        {"0.123456789012345", 1, 0.123456789012345}, // sixteen: through the text
        {"1234567890.12345678", 1, 1234567890.12345678},
        {"abc", 1, 0},
        {"-", 1, 0},
        {".", 1, 0},
        {"5 days", 3, 0},
        {"at 65 F", 3, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(valueFrom(QString::fromLatin1(c.text), c.from), c.value);
    }
}

TEST_F(RecipeReaderTest, TitleCapsRaisesWordStartsOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"cascade pellets (whole)", "Cascade Pellets (Whole)"},
        {"IPA malt", "IPA Malt"},
        {"a  b", "A  b"},
        {"2-row pale malt ", "2-Row Pale Malt "},
        {"x-", "X-"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(titleCaps(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

// Each line on its own, after the recipe window was reset: what it writes.
TEST_F(RecipeReaderTest, LineTable)
{
    struct Case {
        const char* line;
        QStringList log;
    };
    const Case cases[] = {
        {"2 lbs. Pale Malt", {"malt|Pale Malt|2 Lbs|0|1.033|2|1"}},
        {"1 lb Crystal (60L)", {"malt|Crystal|1 Lbs|0|1.033|60|0"}},
        // The colour written after the name is the colour, no part of the name.
        {"1 lb Crystal 60L", {"malt|Crystal|1 Lbs|0|1.033|60|0"}},
        // An extract or a sugar is never mashed, whatever other words it holds
        // ("malt", the "row" inside brown); the colour comes from sugar.
        {"2 cans light malt extract", {"malt|Light Malt Extract|6.6 Lbs|0|1.036|2|0"}},
        // A line without an amount gets none made up: it is told.
        {"light brown sugar", {"message Recipe Reader: A line names an ingredient without its amount. Write the amount before the name (1 tsp Irish Moss)."}},
        {"8 oz Brown Sugar", {"malt|Brown Sugar|8 Oz|0|1.047|1|0"}},
        // "rice" inside licorice, "each" inside peach.
        {"licorice stick", {"message Recipe Reader: A line names an ingredient without its amount. Write the amount before the name (1 tsp Irish Moss)."}},
        {"1 peach", {"other|Peach|1 Tsp|0|0|0|0"}},
        {"1 lb Munich", {"malt|Munich|1 Lbs|0|1.033|14|1"}},
        {"1 1/2 lbs crystal 40L", {"malt|Crystal|1.5 Lbs|0|1.033|40|0"}},
        {"3-4 lbs pale malt", {"malt|Pale Malt|3.5 Lbs|0|1.033|2|1"}},
        {"2.5 kg Pilsner malt", {"malt|Pilsner Malt|2.5 Kg|0|1.033|2|1"}},
        {"1 cup dark molasses", {"malt|Dark Molasses|0.769230769230769 Lbs|0|1.039|60|0"}},
        {"8 oz black patent malt color: 500", {"malt|Black Patent Malt|8 Oz|0|1.022|500|1"}},
        // A hop known by its variety is a hop without the word.
        {"1 oz Cascade", {"boil time 60", "hops|Cascade|1 Oz|0|5|60|0"}},
        {"1 oz Cascade hops", {"boil time 60", "hops|Cascade Hops|1 Oz|0|5|60|0"}},
        // The worked line.
        {"1 oz Cascade pellets (5.5% AA) - 60 min", {"boil time 60", "hops|Cascade Pellets|1 Oz|0|5.5|60|0"}},
        {"1 oz Northern Brewer hops (alpha 7.2)", {"boil time 60", "hops|Northern Brewer Hops|1 Oz|0|7.2|60|0"}},
        {"1.5 oz Hallertau hops, boil 45 minutes", {"boil time 45", "hops|Hallertau Hops|1.5 Oz|0|5|45|0"}},
        {"30 gr Hallertau hops 60 min", {"boil time 60", "hops|Hallertau Hops|30 Gr|0|5|60|0"}},
        {"1 oz Saaz hops - finish", {"boil time 15", "hops|Saaz Hops|1 Oz|0|3.5|15|0"}},
        {"1 oz Cascade (dry hop)", {"hops|Cascade (Dry Hop)|1 Oz|0|5|0|0"}},
        {"10 AAU Cascade", {"boil time 60", "hops|Cascade|2 Oz|0|5|60|0"}},
        // Int(5 x 40 x 1.34 / 10.5) / 10; the "aa" inside Saaz is no alpha mark.
        {"40 IBU Saaz", {"boil time 60", "hops|Saaz|2.5 Oz|0|3.5|60|0"}},
        // The name before the amount is the name.
        {"Honey 2 lbs", {"malt|Honey|2 Lbs|0|1.044|2|0"}},
        {"1/2 cup corn sugar for priming", {"conditioning 0.5 Cups - Corn Sugar"}},
        {"3/4 cup corn sugar", {"conditioning 0.75 Cups - Corn Sugar"}},
        {"5 lbs corn sugar", {"malt|Corn Sugar|5 Lbs|0|1.042|1|0"}},
        {"1 tbs gypsum", {"other|Gypsum|3 Tsp|0|0|0|0"}},
        {"Irish moss", {"message Recipe Reader: A line names an ingredient without its amount. Write the amount before the name (1 tsp Irish Moss)."}},
        {"1 chips oak", {"other|Chips Oak|8 Oz|0|0|0|0"}},
        {"Yeast 1056 American Ale", {"yeast|Yeast 1056 American Ale|1 Packet|0|0.7|0|0"}},
        {"2 packs yeast", {"yeast|Yeast|2 Packet|0|0.7|0|0"}},
        {"1 pack Wyeast London Ale attenuation: 75", {"yeast|Wyeast London Ale|1 Packet|0|0.75|0|0"}},
        // A gravity is what the beer should come to, not a yeast of 1.048 packets.
        {"OG 1.048", {}},
        // A quantity of 100 or more keeps the whole line as the name, unless a
        // unit follows it.
        // A number of no unit left in the name tells the line.
        {"150 munich malt", {"message Recipe Reader: A line would name an ingredient \"150 Munich Malt\", which holds words that are no part of a name. Write the name alone after the amount (1 oz Cascade - 60 min)."}},
        {"150 gr munich malt", {"malt|Munich Malt|150 Gr|0|1.033|14|1"}},
        {"Bottle when done", {}},
        {"5 gallons", {"ferment 5.0", "boil 5.0", "units US Gallons"}},
        {"6.5 gallons boil volume", {"boil 6.5", "units US Gallons"}},
        {"5.5 gallons final volume", {"ferment 5.5", "units US Gallons"}},
        {"5 imperial gallons", {"ferment 5.0", "boil 5.0", "units Imp Gallons"}},
        {"20 liters", {"ferment 20.0", "boil 20.0", "units Liters"}},
        {"Primary: 7 days at 65F in glass", {"stage0 7 Days", "vessel0 1", "temp0 65"}},
        {"Secondary 2 weeks", {"stage1 2 Weeks", "vessel1 0"}},
        {"Primary at 68F", {"vessel0 0", "temp0 68"}},
        {"tertiary 1 month in stainless", {"stage2 1 Months", "vessel2 2"}},
        // The unit word stands too far behind the number.
        {"ferment 3 (approximately) days", {"message Recipe Reader: A line gives a number the Recipe Reader did not read (3). Write one ingredient or fact a line, with its amount, unit and time (1 oz Cascade - 60 min)."}},
        // An amount of more numbers than one is told, and the line adds no row.
        {"1-2-3 lbs malt", {"message Error: Problem processing Values"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingSink sink;
        parseRecipeLine(QString::fromLatin1(c.line), sink);
        EXPECT_EQ(lines(sink.log), lines(c.log));
    }
}

// The part of a line behind its amount is read in lower case: letters
// outside plain ASCII, one whose lower case is longer than itself, and
// letters outside Latin-1.
TEST_F(RecipeReaderTest, LinesCutBehindTheirAmountWithLettersBeyondAscii)
{
    struct Case {
        const char* line; // UTF-8
        QStringList log;
    };
    const Case cases[] = {
        {"2 LBS. PÂLE MALT", {"malt|PÂLE MALT|2 Lbs|0|1.033|2|1"}},
        {"2 lbs Münchner Malz", {"malt|Münchner Malz|2 Lbs|0|1.033|14|1"}},
        {"2 lbs pale malt İ", {"malt|Pale Malt İ|2 Lbs|0|1.033|2|1"}},
        {"2 LBS ΩMEGA MALT", {"malt|ΩMEGA MALT|2 Lbs|0|1.033|2|1"}},
        {"1 oz Cascade hops Ω", {"boil time 60", "hops|Cascade Hops Ω|1 Oz|0|5|60|0"}},
        {"3 GALLONS BATCH ÉTÉ", {"ferment 3.0", "boil 3.0", "units US Gallons"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingSink sink;
        parseRecipeLine(QString::fromUtf8(c.line), sink);
        EXPECT_EQ(lines(sink.log), lines(c.log));
    }
}

// Places found in a lower-cased line are places in the line itself: a letter
// whose full lower case is longer (İ lowers to i and a combining dot) before
// the amount or a mark moves no cut; a letter outside
// a-z before "aa" makes it part of a word, as a-z does.
TEST_F(RecipeReaderTest, LettersWithALongerLowerCaseMoveNoCut)
{
    struct Case {
        const char* line; // UTF-8
        QStringList log;
    };
    const Case cases[] = {
        {"İ 2 lbs pale malt", {"malt|Pale Malt|2 Lbs|0|1.033|2|1"}},
        {"İİ 2 lbs pale malt", {"malt|Pale Malt|2 Lbs|0|1.033|2|1"}},
        {"İ batch 3 gallons", {"ferment 3.0", "boil 3.0", "units US Gallons"}},
        {"1 oz İzmir Saaz (dry hop)", {"hops|İzmir Saaz (Dry Hop)|1 Oz|0|3.5|0|0"}},
        {"1 pack İzmir ale yeast attenuation:75", {"yeast|İzmir Ale Yeast|1 Packet|0|0.75|0|0"}},
        {"1 oz Žaaz hops 4.5", {"message Recipe Reader: A line gives a number the Recipe Reader did not read (4.5). Write one ingredient or fact a line, with its amount, unit and time (1 oz Cascade - 60 min)."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingSink sink;
        parseRecipeLine(QString::fromUtf8(c.line), sink);
        EXPECT_EQ(lines(sink.log), lines(c.log));
    }
}

// Lines as brewers paste them from web pages, forums and metric recipes:
// amounts in grams, kilograms, millilitres and litres, the beer's targets,
// product codes, tabs, hop percentages and the steps of the mash.
TEST_F(RecipeReaderTest, PastedLineTable)
{
    struct Case {
        const char* line;
        QStringList log;
    };
    const Case cases[] = {
        // Metric amounts, stored in the matching units of the lists.
        {"20 g Cascade", {"boil time 60", "hops|Cascade|20 Gr|0|5|60|0"}},
        {"20 g Cascade hops", {"boil time 60", "hops|Cascade Hops|20 Gr|0|5|60|0"}},
        {"20g Cascade pellets - 60 min", {"boil time 60", "hops|Cascade Pellets|20 Gr|0|5|60|0"}},
        {"15 grams Saaz hops - 15 min", {"boil time 15", "hops|Saaz Hops|15 Gr|0|3.5|15|0"}},
        {"250 g crystal malt", {"malt|Crystal Malt|250 Gr|0|1.033|40|1"}},
        {"5 kg Pilsner malt", {"malt|Pilsner Malt|5 Kg|0|1.033|2|1"}},
        {"2 kilos pale malt", {"malt|Pale Malt|2 Kg|0|1.033|2|1"}},
        {"500 mg yeast nutrient", {"other|Yeast Nutrient|0.5 Gr|0|0|0|0"}},
        {"5 ml lactic acid", {"other|Lactic Acid|5 mL|0|0|0|0"}},
        {"2 millilitres lactic acid", {"other|Lactic Acid|2 mL|0|0|0|0"}},
        // "g" and "l" only as words of their own.
        {"2 gallons", {"ferment 2.0", "boil 2.0", "units US Gallons"}},
        {"1 lb light DME", {"malt|Light DME|1 Lbs|0|1.044|2|0"}},
        {"23 l", {"ferment 23.0", "boil 23.0", "units Liters"}},
        {"23 L", {"ferment 23.0", "boil 23.0", "units Liters"}},
        {"25 litres boil volume", {"boil 25.0", "units Liters"}},
        {"Batch size: 23 l", {"ferment 23.0", "boil 23.0", "units Liters"}},
        {"Boil Size: 27.5 L", {"boil 27.5", "units Liters"}},
        // The beer's targets are no ingredients.
        {"OG 1.052", {}},
        {"FG 1.012", {}},
        {"OG: 1.052   FG: 1.012", {}},
        {"Estimated OG: 1.056 SG", {}},
        {"Original Gravity: 12 °P", {}},
        {"IBU: 35", {}},
        {"35 IBUs", {}},
        {"Bitterness: 35 IBU (Tinseth)", {}},
        {"SRM 8", {}},
        {"Colour: 16 EBC", {}},
        {"ABV: 5.2%", {}},
        {"Alcohol by volume: 5.2 %", {}},
        {"Batch size: 20", {}},
        // ... but a word of anything else makes an ingredient.
        {"40 IBU Saaz", {"boil time 60", "hops|Saaz|2.5 Oz|0|3.5|60|0"}},
        {"1 lb Chocolate Malt (350 SRM)", {"malt|Chocolate Malt|1 Lbs|0|1.029|258.9|1"}},
        // A number inside a product code is no amount.
        {"WLP004 Irish Ale Yeast", {"yeast|WLP004 Irish Ale Yeast|1 Packet|0|0.7|0|0"}},
        {"Safale US-05", {"yeast|Safale US-05|1 Packet|0|0.7|0|0"}},
        {"1 pack Safale S-04", {"yeast|Safale S-04|1 Packet|0|0.7|0|0"}},
        {"2 packs Wyeast 1056", {"yeast|Wyeast 1056|2 Packet|0|0.7|0|0"}},
        // Yeast is not counted by weight, and its weight is no part of its name.
        {"11.5 g Safale US-05 yeast", {"yeast|Safale US-05 Yeast|1 Packet|0|0.7|0|0"}},
        // Tabs and runs of blanks are one blank.
        {"1 lb\tCrystal 60L", {"malt|Crystal|1 Lbs|0|1.033|60|0"}},
        {"2 kg\t\tMunich   malt", {"malt|Munich Malt|2 Kg|0|1.033|14|1"}},
        {"1\toz\tCascade hops\t60 min", {"boil time 60", "hops|Cascade Hops|1 Oz|0|5|60|0"}},
        // Forum lines: a percentage is the alpha beside it and a time a time;
        // a temperature is never an amount.
        {"20 g East Kent Goldings 5% 10 min", {"boil time 10", "hops|East Kent Goldings|20 Gr|0|5|10|0"}},
        {"30 g Challenger 7.5% 60 min", {"boil time 60", "hops|Challenger|30 Gr|0|7.5|60|0"}},
        {"1 oz Cascade hops 5.5 % 15 min", {"boil time 15", "hops|Cascade Hops|1 Oz|0|5.5|15|0"}},
        {"1 oz Cascade hops (7.5%)", {"boil time 60", "hops|Cascade Hops|1 Oz|0|7.5|60|0"}},
        {"28 g Fuggles (5.0% AA) - 10 min", {"boil time 10", "hops|Fuggles|28 Gr|0|5|10|0"}},
        {"2 oz Centennial hops alpha 10.5 60 min", {"boil time 60", "hops|Centennial Hops|2 Oz|0|10.5|60|0"}},
        {"4.5 kg Maris Otter malt", {"malt|Maris Otter Malt|4.5 Kg|0|1.033|3|1"}},
        {"250 g Crystal 60L", {"malt|Crystal|250 Gr|0|1.033|60|0"}},
        {"1 pack Nottingham yeast attenuation: 75% 2 days", {"message Recipe Reader: A line gives a number the Recipe Reader did not read (2). Write one ingredient or fact a line, with its amount, unit and time (1 oz Cascade - 60 min)."}},
        // Steps of the brewing are no ingredients.
        {"Mash 66C for 60 min", {}},
        {"Mash at 152F for 60 minutes", {}},
        {"Mash 60 min at 66 °C", {}},
        {"Rest at 72 \u00B0C for 15 min", {}},
        {"Protein rest 50C 20 min", {}},
        {"Sparge with 12 L at 76C", {}},
        {"Mash in 2.5 gal at 150 F", {}},
        // A temperature beside an amount with its unit leaves the ingredient.
        {"1 oz Cascade hops at 80C 20 min", {"message Recipe Reader: A line gives a number the Recipe Reader did not read (80). Write one ingredient or fact a line, with its amount, unit and time (1 oz Cascade - 60 min)."}},
        // A small number before "c" is a cup: 2 cups of honey in pounds.
        {"2 c honey", {"malt|Honey|1.53846153846154 Lbs|0|1.044|2|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingSink sink;
        parseRecipeLine(QString::fromUtf8(c.line), sink);
        EXPECT_EQ(lines(sink.log), lines(c.log));
    }
}

// Hop additions as brewers post them: the alpha in brackets, the time after
// "@", the end of the boil as 0 minutes, the amount after the name; "N x"
// counts a yeast. US and metric amounts alike; "@" stays in no name.
TEST_F(RecipeReaderTest, ForumLineTable)
{
    struct Case {
        const char* line; // UTF-8
        QStringList log;
    };
    const Case cases[] = {
        // The alpha in brackets makes a hop of an ounce or gram weight.
        {"2 oz Cascade (5.5%) @ flameout", {"hops|Cascade|2 Oz|0|5.5|0|0"}},
        {"56 g Cascade (5.5%) @ flameout", {"hops|Cascade|56 Gr|0|5.5|0|0"}},
        {"1 oz Cascade (5.5%)", {"boil time 60", "hops|Cascade|1 Oz|0|5.5|60|0"}},
        {"28g Cascade (5.5 % AA)", {"boil time 60", "hops|Cascade|28 Gr|0|5.5|60|0"}},
        // The name before the amount; the time after "@" and the alpha behind.
        {"Hallertau Mittelfrueh 25g @ 60 min (4.0% AA)", {"boil time 60", "hops|Hallertau Mittelfrueh|25 Gr|0|4|60|0"}},
        {"Hallertau Mittelfrueh 1 oz @ 60 min (4.0% AA)", {"boil time 60", "hops|Hallertau Mittelfrueh|1 Oz|0|4|60|0"}},
        {"Saaz 30g", {"boil time 60", "hops|Saaz|30 Gr|0|3.5|60|0"}},
        {"Saaz 1 oz @ 15", {"boil time 15", "hops|Saaz|1 Oz|0|3.5|15|0"}},
        {"Citra: 1.5 oz (12%) @ 5 min", {"boil time 5", "hops|Citra|1.5 Oz|0|12|5|0"}},
        // A time after "@", with or without its unit; the words for the end of the boil.
        {"1 oz Columbus @ 60 min", {"boil time 60", "hops|Columbus|1 Oz|0|5|60|0"}},
        {"28 g Columbus @ 60", {"boil time 60", "hops|Columbus|28 Gr|0|5|60|0"}},
        {"1 oz Columbus @60min", {"boil time 60", "hops|Columbus|1 Oz|0|5|60|0"}},
        {"0.5 oz Cascade hops @ 7.5 minutes", {"boil time 7.5", "hops|Cascade Hops|0.5 Oz|0|5|7.5|0"}},
        {"1 oz Citra (@ 10 min)", {"boil time 10", "hops|Citra|1 Oz|0|5|10|0"}},
        {"2 oz Citra @ whirlpool", {"hops|Citra (Whirlpool)|2 Oz|0|5|0|0"}},
        {"50 g Mosaic pellets @ knockout", {"hops|Mosaic Pellets|50 Gr|0|5|0|0"}},
        {"1 oz Amarillo @ flame out", {"hops|Amarillo|1 Oz|0|5|0|0"}},
        // "@" that gives no time is dropped, and the line reads as without it.
        {"1 oz Cascade @ dry hop", {"hops|Cascade (Dry Hop)|1 Oz|0|5|0|0"}},
        {"1 lb light DME @ 15 min", {"malt|Light DME|1 Lbs|0|1.044|2|0"}},
        {"1 tsp Irish moss @ 15 min", {"other|Irish Moss|1 Tsp|0|0|0|0"}},
        {"Mash @ 66C for 60 min", {}},
        // "N x" counts what follows.
        {"1 x WB-06 (11.5g)", {"yeast|WB-06|1 Packet|0|0.7|0|0"}},
        {"2 x Safale US-05", {"yeast|Safale US-05|2 Packet|0|0.7|0|0"}},
        {"2x Wyeast 1056", {"yeast|Wyeast 1056|2 Packet|0|0.7|0|0"}},
        // A share of the grain bill in brackets, or a malt's name, is no alpha;
        // the share is no part of the name.
        {"5 kg Maris Otter (85%)", {"malt|Maris Otter|5 Kg|0|1.033|3|1"}},
        {"100 g Pale Chocolate (2%)", {"malt|Pale Chocolate|100 Gr|0|1.029|200|1"}},
        {"1 oz Cascade", {"boil time 60", "hops|Cascade|1 Oz|0|5|60|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingSink sink;
        parseRecipeLine(QString::fromUtf8(c.line), sink);
        EXPECT_EQ(lines(sink.log), lines(c.log));
    }
}

// Recipes as most posts write them: each row's name, amount, unit, kind,
// mash flag and colour (the log's malt rows: name|amount unit|cost|extraction
// |colour|mashed).
TEST_F(RecipeReaderTest, BrewersLineTable)
{
    struct Case {
        const char* line;
        QStringList log;
    };
    const Case cases[] = {
        // A name holds no share, alpha, time or unit word.
        {"Tettnang 20g @ 10 min (4% AA)", {"boil time 10", "hops|Tettnang|20 Gr|0|4|10|0"}},
        {"Saaz 30 g @ 60 min (3.5% AA)", {"boil time 60", "hops|Saaz|30 Gr|0|3.5|60|0"}},
        {"1 oz Tettnang (AA 4%) 10 min", {"boil time 10", "hops|Tettnang|1 Oz|0|4|10|0"}},
        {"2 kg Vienna Malt (70%)", {"malt|Vienna Malt|2 Kg|0|1.034|8|1"}},
        {"Optic 3 kg (80%)", {"malt|Optic|3 Kg|0|1.033|2|1"}},
        {"Pale Malt 90% 4 kg", {"malt|Pale Malt|4 Kg|0|1.033|2|1"}},
        {"1 pkg Safale K-97", {"yeast|Safale K-97|1 Packet|0|0.7|0|0"}},
        {"2 sachets Mangrove Jack M44", {"yeast|Mangrove Jack M44|2 Packet|0|0.7|0|0"}},
        {"Irish moss 1 tsp", {"other|Irish Moss|1 Tsp|0|0|0|0"}},
        {"0.50 tsp Irish Moss (Boil 10.0 mins)", {"other|Irish Moss|0.5 Tsp|0|0|0|0"}},
        {"Magnum 20g 60min", {"boil time 60", "hops|Magnum|20 Gr|0|5|60|0"}},
        {"Saaz 50g 0min", {"hops|Saaz|50 Gr|0|3.5|0|0"}},
        {"Citra 30g dry hop day 3", {"hops|Citra (Dry Hop)|30 Gr|0|5|0|0"}},
        // ... and is never empty or only a bracket.
        {"1 tsp", {"other|Other|1 Tsp|0|0|0|0"}},
        // An amount of nothing named is told, not made a malt.
        {"2 kg (80%)", {"message Recipe Reader: A line with an amount names no ingredient the Recipe Reader knows. Write its kind with its name (2 oz Galena hops, 1 lb Special Roast malt)."}},
        // A number of the name stays in it; the amount is the number a unit
        // follows or that starts the line.
        {"6-Row 2 lb", {"malt|6-Row|2 Lbs|0|1.033|2|1"}},
        {"2-Row 4 kg", {"malt|2-Row|4 Kg|0|1.033|2|1"}},
        {"Crystal 120 250 g", {"malt|Crystal|250 Gr|0|1.033|120|0"}},
        {"250 g Crystal 120", {"malt|Crystal|250 Gr|0|1.033|120|0"}},
        {"Munich II 1 kg", {"malt|Munich II|1 Kg|0|1.033|9|1"}},
        {"Caramel 60 0.5 lb", {"malt|Caramel|0.5 Lbs|0|1.033|60|0"}},
        {"Wyeast 1056 1 pack", {"yeast|Wyeast 1056|1 Packet|0|0.7|0|0"}},
        // Headings add nothing.
        {"Grain bill:", {}},
        {"Hops:", {}},
        {"Hops", {}},
        {"Yeast", {}},
        {"Fermentables", {}},
        {"Malts", {}},
        {"Grains", {}},
        {"Other", {}},
        {"Water", {}},
        {"Mash", {}},
        {"== Hops ==", {}},
        {"Boil (60 min):", {}},
        // An extract, a syrup or a sugar is never mashed.
        {"3 kg Light Dry Malt Extract", {"malt|Light Dry Malt Extract|3 Kg|0|1.044|2|0"}},
        {"1.5 kg Wheat LME", {"malt|Wheat LME|1.5 Kg|0|1.036|2|0"}},
        {"500 g Munich malt extract", {"malt|Munich Malt Extract|500 Gr|0|1.036|14|0"}},
        {"3.3 lbs light malt syrup", {"malt|Light Malt Syrup|3.3 Lbs|0|1.036|2|0"}},
        {"1 lb rice syrup solids", {"malt|Rice Syrup Solids|1 Lbs|0|1.037|1|0"}},
        {"500 g candi sugar", {"malt|Candi Sugar|500 Gr|0|1.047|1|0"}},
        // Grains named without the word malt are mashed, with their colour.
        {"4.5 kg Optic", {"malt|Optic|4.5 Kg|0|1.033|2|1"}},
        {"4 kg Maris Otter", {"malt|Maris Otter|4 Kg|0|1.033|3|1"}},
        {"Golden Promise 4 kg", {"malt|Golden Promise|4 Kg|0|1.033|2|1"}},
        {"Pilsner 4 kg", {"malt|Pilsner|4 Kg|0|1.033|2|1"}},
        {"Pale Ale 4 kg", {"malt|Pale Ale|4 Kg|0|1.033|3|1"}},
        {"1 kg Mild", {"malt|Mild|1 Kg|0|1.033|4|1"}},
        {"250 g Melanoidin", {"malt|Melanoidin|250 Gr|0|1.033|25|1"}},
        {"8 oz Biscuit", {"malt|Biscuit|8 Oz|0|1.033|25|1"}},
        {"8 oz Victory", {"malt|Victory|8 Oz|0|1.033|28|1"}},
        {"100 g Aromatic", {"malt|Aromatic|100 Gr|0|1.033|20|1"}},
        {"4 oz Special B", {"malt|Special B|4 Oz|0|1.033|120|1"}},
        {"4 oz Special B (120L)", {"malt|Special B|4 Oz|0|1.033|120|1"}},
        {"Maris Otter 4", {"malt|Maris Otter|4 Lbs|0|1.033|3|1"}},
        // A grain's name without an amount is no ingredient.
        {"Pale Ale", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingSink sink;
        parseRecipeLine(QString::fromUtf8(c.line), sink);
        EXPECT_EQ(lines(sink.log), lines(c.log));
    }
}

// Kinds of line from whole posts, each read as the brewer means it: pounds
// and ounces, grains known by name, the usual extraction of extracts and
// sugars, steeped grains, salts and spices, hops that are not boiled, a
// yeast with its starter, and batch lines with their boil and efficiency (the
// recipe shows US gallons).
TEST_F(RecipeReaderTest, PostLineTable)
{
    struct Case {
        const char* line; // UTF-8
        QStringList log;
    };
    const Case cases[] = {
        {"7 lb 8 oz Maris Otter", {"malt|Maris Otter|7.5 Lbs|0|1.033|3|1"}},
        {"1 lb 4 oz crystal 60L", {"malt|Crystal|1.25 Lbs|0|1.033|60|0"}},
        {"2 lbs. 12 oz. pale malt", {"malt|Pale Malt|2.75 Lbs|0|1.033|2|1"}},
        {"4 oz Carapils", {"malt|Carapils|4 Oz|0|1.033|1.5|1"}},
        {"8 oz Black Patent", {"malt|Black Patent|8 Oz|0|1.022|400|1"}},
        {"0.4 kg Munich I", {"malt|Munich I|0.4 Kg|0|1.033|6|1"}},
        {"8 oz Honey malt", {"malt|Honey Malt|8 Oz|0|1.033|25|1"}},
        {"4 oz Carapils (steep 30 min)", {"malt|Carapils|4 Oz|0|1.033|1.5|0"}},
        {"8 oz roasted barley (steeped)", {"malt|Roasted Barley|8 Oz|0|1.026|500|0"}},
        // The number of a numbered list is no part of the amount.
        {"1. 10 lb Maris Otter", {"malt|Maris Otter|10 Lbs|0|1.033|3|1"}},
        {"3 lbs Light DME", {"malt|Light DME|3 Lbs|0|1.044|2|0"}},
        {"3.3 lbs liquid malt extract", {"malt|Liquid Malt Extract|3.3 Lbs|0|1.036|2|0"}},
        {"6.6 lb dark LME", {"malt|Dark LME|6.6 Lbs|0|1.036|60|0"}},
        {"1 lb corn sugar", {"malt|Corn Sugar|1 Lbs|0|1.042|1|0"}},
        {"8 oz dextrose", {"malt|Dextrose|8 Oz|0|1.042|2|0"}},
        {"1 lb table sugar", {"malt|Table Sugar|1 Lbs|0|1.047|1|0"}},
        {"1 lb clear candi sugar", {"malt|Clear Candi Sugar|1 Lbs|0|1.047|1|0"}},
        {"1 lb dark candi syrup", {"malt|Dark Candi Syrup|1 Lbs|0|1.032|60|0"}},
        {"1 lb honey (added at flameout)", {"malt|Honey|1 Lbs|0|1.044|2|0"}},
        // A colour in the text leaves the extraction of a fermentable as it is.
        {"1 lb amber candi sugar (45L)", {"malt|Amber Candi Sugar|1 Lbs|0|1.047|45|0"}},
        {"1 lb buckwheat honey (5 L)", {"malt|Buckwheat Honey|1 Lbs|0|1.044|5|0"}},
        {"5 g CaCl2", {"other|CaCl2|5 Gr|0|0|0|0"}},
        {"2 g calcium chloride in the mash", {"other|Calcium Chloride|2 Gr|0|0|0|0"}},
        {"1/2 tsp Epsom salt", {"other|Epsom Salt|0.5 Tsp|0|0|0|0"}},
        {"1 oz crushed coriander @ 5 min", {"other|Crushed Coriander|1 Oz|0|0|0|0"}},
        {"1/4 tsp grains of paradise @ 5 min", {"other|Grains Of Paradise|0.25 Tsp|0|0|0|0"}},
        {"zest of 1 orange", {"other|Zest Of Orange|1 Each|0|0|0|0"}},
        // A whirlpool hop keeps the minutes its line gives it.
        {"1 oz Citra - whirlpool 20 min", {"boil time 20", "hops|Citra (Whirlpool)|1 Oz|0|5|20|0"}},
        {"1 oz Amarillo hops at flameout", {"hops|Amarillo Hops|1 Oz|0|5|0|0"}},
        {"50 g Citra hops, dry hop 3 days", {"hops|Citra Hops (Dry Hop)|50 Gr|0|5|0|0"}},
        {"Wyeast 1084 Irish Ale with a 1.5 L starter", {"yeast|Wyeast 1084 Irish Ale|1 Packet|0|0.7|0|0"}},
        {"Safale US-05, 2L starter", {"yeast|Safale US-05|1 Packet|0|0.7|0|0"}},
        {"WLP001 California Ale (1.5 L starter)", {"yeast|WLP001 California Ale|1 Packet|0|0.7|0|0"}},
        {"Wyeast 2124 Bohemian Lager, 2 packs with a 3L starter", {"yeast|Wyeast 2124 Bohemian Lager|2 Packet|0|0.7|0|0"}},
        {"Make a 2 L starter the day before", {}},
        // A yeast named by its maker needs no amount; a lone word is no yeast.
        {"Wyeast London Ale III", {"yeast|Wyeast London Ale III|1 Packet|0|0.7|0|0"}},
        {"Cheers!", {}},
        {"1.5 L starter", {}},
        {"Batch size: 5 gal, boil 3 gal", {"ferment 5.0", "boil 3.0", "units US Gallons"}},
        {"Batch size: 6 gal / Boil: 7.5 gal / Efficiency: 70%",
         {"ferment 6.0", "boil 7.5", "units US Gallons", "efficiency 70"}},
        {"All grain, 23 litres into the fermenter, 28 L boil, 72% BHE",
         {"ferment 23.0", "boil 28.0", "units Liters", "efficiency 72"}},
        // A boil in another unit than the batch is turned into the batch's, whole.
        {"Batch size: 5 gal, boil 20 L", {"ferment 5.0", "boil 5.28344074568", "units US Gallons"}},
        // A boil alone keeps the recipe's unit.
        {"Boil 7 gal, 65% eff", {"boil 7.0", "efficiency 65"}},
        {"Pre-boil volume: 28 L", {"boil 7.39681704396"}},
        {"65% eff", {"efficiency 65"}},
        {"Mash efficiency: 75%", {"efficiency 75"}},
        {"Batch size: 5.5 gal (20.8 L)", {"ferment 5.5", "boil 5.5", "units US Gallons"}},
        {"(all grain, 5 gallons)", {"ferment 5.0", "boil 5.0", "units US Gallons"}},
        {"5.5 US gal batch", {"ferment 5.5", "boil 5.5", "units US Gallons"}},
        // The length of the boil is the recipe's boil time, not a hop.
        {"Boil: 60 minutes", {"boil time 60"}},
        {"Boil time: 1.5 hours", {"boil time 90"}},
        {"90 min boil", {"boil time 90"}},
        // An ingredient of the secondary is no stage of the fermentation.
        {"1 vanilla bean in secondary", {"other|Vanilla Bean (Secondary)|1 Each|0|0|0|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingSink sink;
        sink.units = 1;
        parseRecipeLine(QString::fromUtf8(c.line), sink);
        EXPECT_EQ(lines(sink.log), lines(c.log));
    }
}

// The first line of a post is its title whatever it holds, with a batch size
// behind the name read as the batch; only a line that is an ingredient is not.
TEST_F(RecipeReaderTest, TheFirstLineNamesTheRecipeWhateverItHolds)
{
    const struct {
        const char* text;
        QStringList log;
    } cases[] = {
        {"Munich Helles 2.0", {"title Munich Helles 2.0"}},
        {"Honey Wheat v2", {"title Honey Wheat v2"}},
        {"Amber Ale #2 (extract with steeping grains)", {"title Amber Ale #2 (extract with steeping grains)"}},
        {"Hazy Daze NEIPA v3 - 6 gal", {"title Hazy Daze NEIPA v3", "ferment 6.0", "boil 6.0", "units US Gallons"}},
        {"BIAB Dry Stout, 5.5 gal", {"title BIAB Dry Stout", "ferment 5.5", "boil 5.5", "units US Gallons"}},
        {"Tripel 23L", {"title Tripel", "ferment 23.0", "boil 23.0", "units Liters"}},
        {"Dry Stout (all grain, 5 gallons)", {"title Dry Stout", "ferment 5.0", "boil 5.0", "units US Gallons"}},
        {"Honey 2 lbs", {"malt|Honey|2 Lbs|0|1.044|2|0"}},
        {"5 gallons", {"ferment 5.0", "boil 5.0", "units US Gallons"}},
        // A reply's subject gives its title and the batch it states, whether the
        // text names the recipe again or not.
        {"Re: Best Bitter - 23 litres\r\n4 kg Maris Otter",
         {"title Best Bitter", "ferment 23.0", "boil 23.0", "units Liters", "malt|Maris Otter|4 Kg|0|1.033|3|1",
          "mash Step Infusion"}},
        {"Re: Best Bitter - 23 litres\r\nOld Gaffer Bitter", {"title Old Gaffer Bitter", "ferment 23.0", "boil 23.0", "units Liters"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingSink sink;
        readRecipeText(QString::fromUtf8(c.text), sink);
        EXPECT_EQ(lines(sink.log), lines(c.log));
    }
}

// The heading a line sits under, or the label before its colon, gives the
// kind of a line whose words name none and how its hops are used; a list of
// amounts after a label gives one row each.
TEST_F(RecipeReaderTest, HeadingsAndLabelsGiveTheirLinesAKindAndAUse)
{
    RecordingSink sink;
    readRecipeText(QStringLiteral("Session IPA\r\n"
                                  "Hops:\r\n"
                                  "1 oz Cascade\r\n"
                                  "Dry hops\r\n"
                                  "2 oz Citra\r\n"
                                  "Whirlpool 20 min @ 170F: 3 oz Citra + 2 oz Mosaic\r\n"
                                  "Dry hop day 2: 50 g Citra, 50 g Galaxy\r\n"
                                  "Yeast:\r\n"
                                  "Imperial A38 Juice\r\n"
                                  "London Ale III\r\n"
                                  "Rehydrate it first.\r\n"
                                  "Water: 5 g gypsum and 2 g CaCl2\r\n"
                                  "Other\r\n"
                                  "1 oz coriander\r\n"
                                  "Hop schedule\r\n"
                                  "4 kg Maris Otter, 0.5 kg Crystal 60L\r\n"),
                   sink);
    EXPECT_EQ(lines(sink.log), lines(QStringList{
                                   "title Session IPA",
                                   "boil time 60",
                                   "hops|Cascade|1 Oz|0|5|60|0",
                                   // Dry and whirlpool hops keep their stage in the name.
                                   "hops|Citra (Dry Hop)|2 Oz|0|5|0|0",
                                   "hops|Citra (Whirlpool)|3 Oz|0|5|20|0",
                                   "hops|Mosaic (Whirlpool)|2 Oz|0|5|20|0",
                                   "hops|Citra (Dry Hop)|50 Gr|0|5|0|0",
                                   "hops|Galaxy (Dry Hop)|50 Gr|0|5|0|0",
                                   "yeast|Imperial A38 Juice|1 Packet|0|0.7|0|0",
                                   "yeast|London Ale III|1 Packet|0|0.7|0|0",
                                   "other|Gypsum|5 Gr|0|0|0|0",
                                   "other|CaCl2|2 Gr|0|0|0|0",
                                   "other|Coriander|1 Oz|0|0|0|0",
                                   "malt|Maris Otter|4 Kg|0|1.033|3|1",
                                   "malt|Crystal|0.5 Kg|0|1.033|60|1",
                                   "mash Step Infusion",
                               }));
}

// A hop addition whose note names a grain stays a hop, under a heading or
// not; a grain's weight under a hop heading is still a malt.
TEST_F(RecipeReaderTest, AHopWhoseNoteNamesAGrainStaysAHop)
{
    RecordingSink sink;
    readRecipeText(QStringLiteral("Pils\r\n"
                                  "1 oz Amarillo @ 10 (great in a pale ale)\r\n"
                                  "1 oz Mosaic at flameout\r\n"
                                  "1 oz Galaxy whirlpool\r\n"
                                  "Hops:\r\n"
                                  "28 g Saaz (the pils classic)\r\n"
                                  "14 g Hersbrucker (mild)\r\n"
                                  "4 kg Maris Otter\r\n"),
                   sink);
    const QStringList kinds = [&] {
        QStringList out;
        for (const QString& entry : sink.log)
            if (entry.contains(QLatin1Char('|')))
                out << entry.section(QLatin1Char('|'), 0, 1).section(QLatin1Char(' '), 0, 0);
        return out;
    }();
    EXPECT_EQ(kinds, (QStringList{"hops|Amarillo", "hops|Mosaic", "hops|Galaxy", "hops|Saaz", "hops|Hersbrucker",
                                  "malt|Maris"}));
    // A hop of the whirlpool adds no boil: its time is 0.
    for (const QString& entry : sink.log) {
        if (entry.startsWith(QLatin1String("hops|Mosaic")) || entry.startsWith(QLatin1String("hops|Galaxy"))) {
            EXPECT_EQ(entry.section(QLatin1Char('|'), 5, 5), "0") << entry.toStdString();
        }
    }
}

// Under a yeast heading a name is a yeast, one word or several; a note
// written as a sentence is none.
TEST_F(RecipeReaderTest, UnderAYeastHeadingNamesAreYeastsAndNotesAreNot)
{
    RecordingSink sink;
    readRecipeText(QStringLiteral("Bitter\r\n"
                                  "4 kg Maris Otter\r\n"
                                  "Yeast:\r\n"
                                  "Nottingham\r\n"
                                  "Tasting notes\r\n"
                                  "Would brew again\r\n"
                                  "Belle de Brebis\r\n"),
                   sink);
    QStringList yeasts;
    for (const QString& entry : sink.log)
        if (entry.startsWith(QLatin1String("yeast|"))) yeasts << entry.section(QLatin1Char('|'), 1, 1);
    EXPECT_EQ(yeasts.join(","), "Nottingham,Belle De Brebis") << sink.log.join("\n").toStdString();
    RecordingSink labelled;
    readRecipeText(QStringLiteral("Bitter\r\n4 kg Maris Otter\r\nYeast: Windsor\r\n"), labelled);
    EXPECT_TRUE(labelled.log.join('\n').contains(QLatin1String("yeast|Windsor|"))) << labelled.log.join('\n').toStdString();
}

// A boil given before the batch, in another unit, is turned into the unit
// of the recipe and then of the batch.
TEST_F(RecipeReaderTest, ABoilBeforeTheBatchFollowsTheBatchUnit)
{
    RecordingSink sink;
    sink.units = 4; // Liters
    readRecipeText(QStringLiteral("Best Bitter\r\nBoil size: 7 gal\r\nBatch size: 5.5 gal"), sink);
    EXPECT_EQ(lines(sink.log), lines(QStringList{"title Best Bitter", "boil 26.497884", "ferment 5.5", "boil 7.0",
                                                 "units US Gallons"}));
}

// A number no recipe holds, as the amount of a line or as a value read from
// its name: refused as an unreadable value is, and nothing is added.
TEST_F(RecipeReaderTest, NumbersTooLargeForARecipeAreRefused)
{
    const QString huge(400, QLatin1Char('9'));
    const QStringList refused = {
        huge + " lbs pale malt",
        huge + "/" + huge + " lbs pale malt",
        "1 " + huge + "/2 lbs pale malt",
        "1000000 g pale malt",
        huge + " gallons",
        huge + " oz Cascade hops",
        "Primary: " + huge + " days",
        "1 lb Crystal (9999999L)",
        "1 oz Cascade hops, boil 99999999 minutes",
        "1 pack ale yeast attenuation: 99999999999",
    };
    for (const QString& line : refused) {
        SCOPED_TRACE(line.left(60).toStdString());
        RecordingSink sink;
        parseRecipeLine(line, sink);
        EXPECT_EQ(lines(sink.log), "message Error: Problem processing Values");
        EXPECT_EQ(sink.rows, 0);
        EXPECT_EQ(sink.changed, 0);
    }
    // The largest a recipe holds is read.
    RecordingSink sink;
    parseRecipeLine(QStringLiteral("999999 g pale malt"), sink);
    EXPECT_EQ(lines(sink.log), "malt|Pale Malt|999999 Gr|0|1.033|2|1");

    // In a text the other lines are read.
    RecordingSink text;
    EXPECT_TRUE(readRecipeText(QStringLiteral("4 kg pale malt\r\n") + huge + "/" + huge +
                                   QStringLiteral(" kg crystal\r\n1 oz Cascade hops"),
                               text));
    EXPECT_EQ(lines(text.log), lines(QStringList{"malt|Pale Malt|4 Kg|0|1.033|2|1",
                                                 "message Error: Problem processing Values", "boil time 60",
                                                 "hops|Cascade Hops|1 Oz|0|5|60|0", "mash Step Infusion"}));

    // A value read from the name that no recipe holds names its line too.
    RecordingSink named;
    readRecipeText(QStringLiteral("Amber\r\n4 kg pale malt\r\n1 lb Crystal (9999999L)\r\n"), named);
    ASSERT_EQ(named.messages.size(), 1);
    EXPECT_TRUE(named.messages[0].contains(QStringLiteral("Line 3: 1 lb Crystal (9999999L)")))
        << named.messages[0].toStdString();
}

// Whether a text gives an ingredient at all, asked before a recipe is made.
TEST_F(RecipeReaderTest, ATextWithoutIngredientLinesIsKnownBeforeReading)
{
    const struct {
        const char* text;
        bool found;
        QStringList told;
    } cases[] = {
        {"My Pale Ale\r\nGrain bill:\r\nHops:\r\nOG 1.048\r\n5 gallons\r\nPrimary: 7 days", false, {}},
        {"Just some words about brewing", false, {}},
        {"\r\n\r\n", false, {}},
        {"My Pale Ale\r\nHops\r\n1 oz Cascade hops", true, {}},
        // A value refused is told with its line, and so is a line past what
        // a recipe holds: the whole text is then read.
        {"99999999 lbs pale malt", false, {"Problem processing Values\n\nLine 1: 99999999 lbs pale malt"}},
        {"My Ale\r\n1 lb pale malt\r\n1-2-3 lbs malt\r\n1 oz Cascade hops",
         true,
         {"Problem processing Values\n\nLine 3: 1-2-3 lbs malt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QList<std::pair<QString, QString>> told;
        EXPECT_EQ(textHasIngredients(QString::fromLatin1(c.text), &told), c.found);
        QStringList texts;
        for (const auto& [text, title] : told) texts << text;
        EXPECT_EQ(texts, c.told);
    }
    // A heading names no recipe: the title is the first line that does.
    RecordingSink sink;
    readRecipeText(QStringLiteral("Ingredients:\r\nBest Bitter\r\n4 kg Maris Otter"), sink);
    EXPECT_EQ(lines(sink.log), lines(QStringList{"title Best Bitter", "malt|Maris Otter|4 Kg|0|1.033|3|1",
                                                 "mash Step Infusion"}));
}

TEST_F(RecipeReaderTest, VolumeAndFermentationLinesAreNoIngredientChanges)
{
    RecordingSink sink;
    sink.boil = 7.0;
    parseRecipeLine(QStringLiteral("5 gallons"), sink);
    EXPECT_EQ(lines(sink.log), lines(QStringList{"ferment 5.0", "units US Gallons"}));
    EXPECT_EQ(sink.changed, 0);
    EXPECT_EQ(sink.recomputed, 1);

    sink.log.clear();
    sink.boil = 6.0;
    parseRecipeLine(QStringLiteral("5 gallons"), sink);
    EXPECT_EQ(lines(sink.log), lines(QStringList{"ferment 5.0", "boil 5.0", "units US Gallons"}));

    sink.recomputed = 0;
    parseRecipeLine(QStringLiteral("Primary: 7 days"), sink);
    parseRecipeLine(QStringLiteral("1/2 cup corn sugar for priming"), sink);
    EXPECT_EQ(sink.changed, 0);
    EXPECT_EQ(sink.recomputed, 0);

    // A yeast line that adds nothing still recomputes.
    parseRecipeLine(QStringLiteral("Bottle when done"), sink);
    EXPECT_EQ(sink.changed, 0);
    EXPECT_EQ(sink.recomputed, 1);
}

TEST_F(RecipeReaderTest, BoilTimeGrowsToTheLongestHop)
{
    RecordingSink sink;
    sink.boilTime = 60;
    parseRecipeLine(QStringLiteral("1 oz Fuggles hops 30 min"), sink);
    parseRecipeLine(QStringLiteral("1 oz Magnum hops 90 minutes"), sink);
    EXPECT_EQ(lines(sink.log), lines(QStringList{"hops|Fuggles Hops|1 Oz|0|6.5|30|0", "boil time 90",
                                     "hops|Magnum Hops|1 Oz|0|5|90|0"}));
}

TEST_F(RecipeReaderTest, TextSplitsAtCrLfAndTakesTheTitleLine)
{
    struct Case {
        const char* text;
        QStringList log;
    };
    const Case cases[] = {
        {"\"Irish Red Ale\"\r\n1 lb Munich", {"title Irish Red Ale", "malt|Munich|1 Lbs|0|1.033|14|1", "mash Step Infusion"}},
        {"Irish Red Ale\r\n1 lb Munich", {"title Irish Red Ale", "malt|Munich|1 Lbs|0|1.033|14|1", "mash Step Infusion"}},
        {"\"Irish\" Red Ale", {"title \"Irish\" Red Ale"}},
        {"8 lbs Pale Malt\r\nIrish moss",
         {"malt|Pale Malt|8 Lbs|0|1.033|2|1", "message Recipe Reader: A line names an ingredient without its amount. Write the amount before the name (1 tsp Irish Moss).", "mash Step Infusion"}},
        // A number or point in a line that reads as nothing else still names the recipe.
        {"St. Patrick's Stout", {"title St. Patrick's Stout"}},
        {"Best Bitter 2024\r\n1 lb Munich", {"title Best Bitter 2024", "malt|Munich|1 Lbs|0|1.033|14|1", "mash Step Infusion"}},
        {"Ordinary Bitter (3.8% ABV)", {"title Ordinary Bitter (3.8% ABV)"}},
        // ... but an amount with its unit, a target, a product code or a temperature does not.
        {"Pale malt 8 lbs", {"malt|Pale Malt|8 Lbs|0|1.033|2|1", "mash Step Infusion"}},
        {"OG 1.048", {}},
        {"Safale US-05", {"yeast|Safale US-05|1 Packet|0|0.7|0|0"}},
        {"Mash at 66C", {}},
        // Blank lines are no first line.
        {"\r\n   \r\nMy Ale\r\nIrish moss", {"title My Ale", "message Recipe Reader: A line names an ingredient without its amount. Write the amount before the name (1 tsp Irish Moss)."}},
        // A lone LF stays inside its line.
        {"My Ale\nIrish Moss", {"title My Ale\nIrish Moss"}},
        // A line of tabs is blank too; a tab in a line is one blank.
        {"\t \t\r\nMy\tAle\r\nIrish moss", {"title My Ale", "message Recipe Reader: A line names an ingredient without its amount. Write the amount before the name (1 tsp Irish Moss)."}},
        {"\r\n\r\n", {}},
        // A name with its batch size in brackets: the size is the recipe's volume.
        {"Summer Wheat (23 L)\r\nIrish moss",
         {"title Summer Wheat", "ferment 23.0", "boil 23.0", "units Liters", "message Recipe Reader: A line names an ingredient without its amount. Write the amount before the name (1 tsp Irish Moss)."}},
        {"Best Bitter [5.5 gallons]", {"title Best Bitter", "ferment 5.5", "boil 5.5", "units US Gallons"}},
        {"Porter (19 litres)", {"title Porter", "ferment 19.0", "boil 19.0", "units Liters"}},
        // Brackets that hold no batch size are left to the rules above.
        {"Pale Ale (5.5%)", {"title Pale Ale (5.5%)"}},
        {"Pale Ale (OG 1.050)", {"title Pale Ale (OG 1.050)"}},
        {"(23 L)", {"ferment 23.0", "boil 23.0", "units Liters"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingSink sink;
        EXPECT_TRUE(readRecipeText(QString::fromLatin1(c.text), sink));
        EXPECT_EQ(lines(sink.log), lines(c.log));
    }
}

// Recipes as brewers paste them from forums and mails.
TEST_F(RecipeReaderTest, PastedRecipes)
{
    {
        RecordingSink sink;
        readRecipeText(QStringLiteral("\"Bob's Best Bitter\"\r\n"
                                      "\r\n"
                                      "8 lbs. 2-row pale malt\r\n"
                                      "1 lb crystal 60L\r\n"
                                      "1 oz Fuggles pellets (4.5% AA) - 60 min\r\n"
                                      "1/2 oz Fuggles pellets - 15 min\r\n"
                                      "1 tsp Irish moss\r\n"
                                      "Wyeast 1968 London ESB\r\n"
                                      "5 gallons\r\n"
                                      "Primary: 7 days at 65F in glass\r\n"
                                      "3/4 cup corn sugar for priming"),
                       sink);
        EXPECT_EQ(lines(sink.log), lines(QStringList{
                                "title Bob's Best Bitter",
                                "malt|2-Row Pale Malt|8 Lbs|0|1.033|2|1",
                                "malt|Crystal|1 Lbs|0|1.033|60|1",
                                "boil time 60",
                                "hops|Fuggles Pellets|1 Oz|0|4.5|60|0",
                                "hops|Fuggles Pellets|0.5 Oz|0|6.5|15|0",
                                "other|Irish Moss|1 Tsp|0|0|0|0",
                                "yeast|Wyeast 1968 London ESB|1 Packet|0|0.7|0|0",
                                "ferment 5.0",
                                "boil 5.0",
                                "units US Gallons",
                                "stage0 7 Days",
                                "vessel0 1",
                                "temp0 65",
                                "conditioning 0.75 Cups - Corn Sugar",
                                "mash Step Infusion",
                            }));
        EXPECT_EQ(sink.rows, 6);
    }
    {
        // Metric, with tabs and a range, the title not quoted.
        RecordingSink sink;
        readRecipeText(QStringLiteral("Weizen for the summer\r\n"
                                      "2.5 kg wheat malt\r\n"
                                      "2 kg Pilsner malt\r\n"
                                      "25 gr Hallertau hops, boil 60 minutes\r\n"
                                      "20-25 liters\r\n"
                                      "1 pack Wyeast 3068\r\n"),
                       sink);
        EXPECT_EQ(lines(sink.log), lines(QStringList{
                                "title Weizen for the summer",
                                "malt|Wheat Malt|2.5 Kg|0|1.037|2|1",
                                "malt|Pilsner Malt|2 Kg|0|1.033|2|1",
                                "boil time 60",
                                "hops|Hallertau Hops|25 Gr|0|5|60|0",
                                "ferment 22.5",
                                "boil 22.5",
                                "units Liters",
                                "yeast|Wyeast 3068|1 Packet|0|0.7|0|0",
                                "mash Step Infusion",
                            }));
    }
    {
        // Copied from a web page's table: tab-separated, metric, with the
        // beer's targets among the ingredients and the yeast by its code.
        RecordingSink sink;
        readRecipeText(QStringLiteral("Summer Pale\r\n"
                                      "Batch Size:\t20 l\r\n"
                                      "OG:\t1.048\r\n"
                                      "FG:\t1.010\r\n"
                                      "IBU:\t30\r\n"
                                      "4 kg\tPale malt\r\n"
                                      "300 g\tCrystal malt\r\n"
                                      "25 g\tCascade pellets - 60 min\r\n"
                                      "US-05\r\n"),
                       sink);
        EXPECT_EQ(lines(sink.log), lines(QStringList{
                                "title Summer Pale",
                                "ferment 20.0",
                                "boil 20.0",
                                "units Liters",
                                "malt|Pale Malt|4 Kg|0|1.033|2|1",
                                "malt|Crystal Malt|300 Gr|0|1.033|40|1",
                                "boil time 60",
                                "hops|Cascade Pellets|25 Gr|0|5|60|0",
                                "yeast|US-05|1 Packet|0|0.7|0|0",
                                "mash Step Infusion",
                            }));
    }
}

// A bill that gives its malts' shares in brackets: a small share of a
// specialty malt is no alpha, while a marked alpha or a time after "@" still
// makes a hop. Alone, the same small share reads as an alpha, unless it
// stands beside a grain brewers know.
TEST_F(RecipeReaderTest, SharesOfTheBillAreNoAlpha)
{
    RecordingSink sink;
    readRecipeText(QStringLiteral("4 kg Pilsner Malt (90%)\r\n"
                                  "250 g Melanoidin (5%)\r\n"
                                  "8 oz Special B (5%)\r\n"
                                  "200 g Acidulated (2%)\r\n"
                                  "28 g Cascade (5.5% AA)\r\n"
                                  "20 g Citra (12%) @ 5 min"),
                   sink);
    EXPECT_EQ(lines(sink.log), lines(QStringList{
                                   "malt|Pilsner Malt|4 Kg|0|1.033|2|1",
                                   "malt|Melanoidin|250 Gr|0|1.033|25|1",
                                   "malt|Special B|8 Oz|0|1.033|120|1",
                                   "malt|Acidulated|200 Gr|0|1.033|2|1",
                                   "boil time 60",
                                   "hops|Cascade|28 Gr|0|5.5|60|0",
                                   "hops|Citra|20 Gr|0|12|5|0",
                                   "mash Step Infusion",
                               }));

    // A grain brewers know is a malt alone as well.
    RecordingSink alone;
    readRecipeText(QStringLiteral("250 g Melanoidin (5%)"), alone);
    EXPECT_EQ(lines(alone.log), lines(QStringList{"malt|Melanoidin|250 Gr|0|1.033|25|1", "mash Step Infusion"}));
    RecordingSink acid;
    readRecipeText(QStringLiteral("200 g Acidulated (2%)"), acid);
    EXPECT_EQ(lines(acid.log), lines(QStringList{"malt|Acidulated|200 Gr|0|1.033|2|1", "mash Step Infusion"}));
    RecordingSink hop;
    readRecipeText(QStringLiteral("200 g Zythos (2%)"), hop);
    EXPECT_EQ(lines(hop.log), lines(QStringList{"boil time 60", "hops|Zythos|200 Gr|0|2|60|0"}));
}

// A recipe without a mash that the text gives mashed grain gets the mash of
// an all-grain recipe, or a partial mash beside malt extract, so that its
// mash type and efficiency are what its gravity is worked out with. Malt
// extract and steeped grain alone leave it without a mash, and a recipe
// that has a mash keeps it.
TEST_F(RecipeReaderTest, MashedGrainGivesTheRecipeAMash)
{
    const struct {
        const char* text;
        int16_t mashBefore;
        int16_t mashAfter;
    } cases[] = {
        {"4.2 kg pale malt\r\n0.3 kg crystal", 0, 3},
        {"Summer Wheat (23 L)\r\n2 kg wheat malt\r\n2 kg pilsner malt", 0, 3},
        {"3 lbs light malt extract\r\n2 lbs pale malt", 0, 1},
        {"4 lbs light DME\r\n2 lbs 2-row", 0, 1},
        {"6 lbs light DME\r\n1 lb crystal 60L\r\n1 oz Cascade hops", 0, 0},
        {"1 oz Cascade hops\r\nIrish moss", 0, 0},
        {"8 lbs pale malt", 2, 2},
        // Steeped grains, under a heading or beside malt extract, make no mash.
        {"Steeping grains:\r\n1 lb Carapils\r\n8 oz Munich malt\r\nExtract:\r\n6 lbs light DME", 0, 0},
        {"6 lbs light DME\r\n4 oz Carapils\r\n8 oz Black Patent\r\n1 lb crystal 60L", 0, 0},
        {"6 lbs light DME\r\n4 oz Carapils\r\n2 lbs Munich malt", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingSink sink;
        sink.mash = c.mashBefore;
        readRecipeText(QString::fromLatin1(c.text), sink);
        EXPECT_EQ(sink.mash, c.mashAfter);
        EXPECT_EQ(sink.log.filter(QStringLiteral("mash ")).size(), c.mashBefore == c.mashAfter ? 0 : 1);
    }
}

// A recipe the reader makes sparges with the user's water, not with water of
// 0 degrees; a recipe that has a sparge temperature keeps it.
TEST_F(RecipeReaderTest, AReadRecipeWithoutASpargeTemperatureTakesTheUsersOwn)
{
    defaultSettings.SpargeTemp = 168;
    for (const auto& [stored, kept] : {std::pair{0.0, 168.0}, std::pair{-5.0, 168.0}, std::pair{152.0, 152.0}}) {
        RecipeRecord r;
        r.spargeTemp = stored;
        fillMissingMashTemps(r, defaultSettings);
        EXPECT_EQ(r.spargeTemp, kept) << stored;
    }
    // The reading asks for it before the first line.
    RecordingSink sink;
    readRecipeText(QStringLiteral("8 lbs pale malt"), sink);
    EXPECT_TRUE(sink.tookDefaultMashTemps);
    EXPECT_EQ(sink.rows, 1);
}

// A recipe holds 25 ingredients: the 26th line stops the reading with a message.
TEST_F(RecipeReaderTest, TwentySixIngredientLinesStopWithAMessage)
{
    QStringList lines;
    for (int i = 1; i <= 27; ++i) lines << QStringLiteral("1 lb malt %1").arg(QChar('A' + i - 1));
    lines << QStringLiteral("5 gallons");
    RecordingSink sink;
    EXPECT_FALSE(readRecipeText(lines.join(QStringLiteral("\r\n")), sink));
    EXPECT_EQ(sink.rows, 25);
    // The rows read still make a mashed recipe.
    ASSERT_EQ(sink.log.size(), 27);
    EXPECT_EQ(sink.log[25], QStringLiteral("message Recipe Reader: A recipe holds at most 25 ingredients. The "
                                           "lines from here on were not read:"));
    EXPECT_EQ(sink.log[26], QStringLiteral("mash Step Infusion"));
    // A line that adds no row still passes when the recipe is full.
    sink.log.clear();
    EXPECT_EQ(parseRecipeLine(QStringLiteral("5 gallons"), sink), LineResult::Done);
    EXPECT_EQ(parseRecipeLine(QStringLiteral("1 tsp Irish moss"), sink), LineResult::RecipeFull);
}

// The reader reads so much text and no more: a huge paste ends at once.
TEST_F(RecipeReaderTest, TextPastTheMostTheReaderReadsStopsWithAMessage)
{
    const QString malt = QStringLiteral("8 lbs pale malt");
    const QString hops = QStringLiteral("1 oz Cascade hops");
    const struct {
        const char* name;
        QString text;
        int rows;
        QString message;
    } cases[] = {
        {"just within", malt + "\r\n" + QString(kReaderMaxText - malt.size() - hops.size(), 'x') + "\r\n" + hops, 2, ""},
        {"a line past it", malt + "\r\n" + QString(kReaderMaxText, 'x') + "\r\n" + hops, 1,
         "message Recipe Reader: The Recipe Reader reads at most 100000 characters of text: the text from line 2 on "
         "was not read."},
        {"ten megabytes on one line", QString(10 * 1024 * 1024, 'x'), 0,
         "message Recipe Reader: The Recipe Reader reads at most 100000 characters of text: the text from line 1 on "
         "was not read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        EXPECT_TRUE(readRecipeText(c.text, sink));
        EXPECT_EQ(sink.rows, c.rows);
        EXPECT_EQ(sink.log.filter(QStringLiteral("Cascade")).size(), c.rows == 2 ? 1 : 0);
        EXPECT_EQ(sink.log.filter(QStringLiteral("message")), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

} // namespace
} // namespace qv::test

namespace qv::test {
namespace {

// The reader's number and quantity rules on single lines: either decimal
// sign, fractions, ranges, pounds and ounces, temperatures in either scale
// (into a recipe kept in °F, and one kept in °C), alphas in brackets.
// A line read alone into a recipe kept in °F or in °C, and the changes it makes.
struct LineCase {
    const char* line; // UTF-8
    bool celsius;
    QStringList log;
};

// Each line of the table gives its changes; with `quiet`, it tells nothing.
void expectLines(std::initializer_list<LineCase> cases, bool quiet)
{
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingSink sink;
        sink.celsiusScale = c.celsius;
        parseRecipeLine(QString::fromUtf8(c.line), sink);
        EXPECT_EQ(lines(sink.log), lines(c.log));
        if (quiet) {
            EXPECT_TRUE(sink.messages.isEmpty());
        }
    }
}

TEST_F(RecipeReaderTest, TokenRulesOnSingleLines)
{
    expectLines({
        {"4,5 kg Munich malt", false, {"malt|Munich Malt|4.5 Kg|0|1.033|14|1"}},
        {"4.5 kg Munich malt", false, {"malt|Munich Malt|4.5 Kg|0|1.033|14|1"}},
        {"0,2 kg Wiener Malz", false, {"malt|Wiener Malz|0.2 Kg|0|1.034|8|1"}},
        {"1.250,5 g Pale Malt", false, {"malt|Pale Malt|1250.5 Gr|0|1.033|2|1"}},
        // Read two ways, and nothing else on the line shows which.
        {"1,500 g Pale Malt", false, {"message Error: Problem processing Values"}},
        {"30 g Hallertau hops (4,2%) - 60 min", false, {"boil time 60", "hops|Hallertau Hops|30 Gr|0|4.2|60|0"}},
        {"1 oz Cascade (5.5% AA)", false, {"boil time 60", "hops|Cascade|1 Oz|0|5.5|60|0"}},
        {"1/2 lb Crystal 60L", false, {"malt|Crystal|0.5 Lbs|0|1.033|60|0"}},
        {"1 1/2 lbs Pale Malt", false, {"malt|Pale Malt|1.5 Lbs|0|1.033|2|1"}},
        {"1-1/2 lbs Pale Malt", false, {"malt|Pale Malt|1.5 Lbs|0|1.033|2|1"}},
        {"3-4 lbs Pale Malt", false, {"malt|Pale Malt|3.5 Lbs|0|1.033|2|1"}},
        {"7 lb 8 oz Pale Malt", false, {"malt|Pale Malt|7.5 Lbs|0|1.033|2|1"}},
        {"Primary: 14 days at 10 \u00B0C", false, {"stage0 14 Days", "vessel0 0", "temp0 50"}},
        {"Primary at 20 C", false, {"vessel0 0", "temp0 68"}},
        {"Primary at 20C", true, {"vessel0 0", "temp0 20"}},
        {"Primary at 68F", false, {"vessel0 0", "temp0 68"}},
        {"Primary at 68 \u00B0F", true, {"vessel0 0", "temp0 20"}},
        {"Secondary 2 weeks at 12 degrees C", false, {"stage1 2 Weeks", "vessel1 0", "temp1 54"}},
        // The mash's temperature is not the fermentation's.
        {"Mash at 66C, then ferment at 18C", false, {"vessel0 0", "temp0 64"}},
                },
                false);
}

// Sentences, notes and headings give no ingredient; a line that names an
// ingredient without its amount, or an amount of nothing the reader knows,
// is told and gives none either.
TEST_F(RecipeReaderTest, ProseAndHeadingsGiveNoIngredient)
{
    for (const char* line : {"Would brew again.", "Crystal clear after a week in the keg", "Malty and clean",
                             "The roast is sharp\u2026", "Will post pics of the pour soon. Cheers!", "Hops:",
                             "Grain bill", "== Yeast ==", "[Fermentables]", "Bottle when done",
                             // Sentences with a number, a word of a hop or of a time in them.
                             "Came 2nd in the bitter class, the judges wanted a touch more hop.",
                             "Cold crash and keg at day 10.", "Next time more Crystal maybe",
                             // Greetings: "gr" begins no unit here.
                             "Gru\u00DF, Jens", "Hallo zusammen,", "Cheers"}) {
        SCOPED_TRACE(line);
        RecordingSink sink;
        parseRecipeLine(QString::fromUtf8(line), sink);
        EXPECT_EQ(sink.rows, 0);
        EXPECT_TRUE(sink.messages.isEmpty());
    }
    for (const char* line : {"Irish moss", "light brown sugar", "2 lb Frobnicator", "3 Zorgs"}) {
        SCOPED_TRACE(line);
        RecordingSink sink;
        parseRecipeLine(QString::fromUtf8(line), sink);
        EXPECT_EQ(sink.rows, 0);
        EXPECT_EQ(sink.messages.size(), 1);
    }
}

// The numbers of a line as the reader's tokens: what each is, where it
// ends, the unit word behind an amount and the scale of a temperature; and
// the one the line's amount is.
TEST_F(RecipeReaderTest, TheNumbersOfALineAreReadAsTokens)
{
    auto describe = [](const QString& line) {
        const QString lower = line.toLower();
        const LineTokens tokens = tokenize(lower);
        QStringList out;
        for (std::size_t i = 0; i < tokens.numbers.size(); ++i) {
            const NumberToken& t = tokens.numbers[i];
            static const char* const roles[] = {"amount", "code", "name", "percent", "point", "time", "clock"};
            QString d = QString::fromLatin1(roles[int(t.role)]) + QLatin1Char(' ') + lower.mid(t.begin, t.end - t.begin);
            if (t.unit) d += QStringLiteral(" [%1]").arg(QString::fromLatin1(t.unit->unit));
            if (t.temperature) d += t.scale == Scale::Celsius ? QStringLiteral(" \u00B0C") : t.scale == Scale::Fahrenheit ? QStringLiteral(" \u00B0F") : QStringLiteral(" \u00B0");
            if (int(i) == tokens.amount) d += QStringLiteral(" *");
            out << d;
        }
        return out.join(QStringLiteral(" | ")).toStdString();
    };
    const std::pair<const char*, const char*> cases[] = {
        {"1 1/2 lbs Pale Malt", "amount 1 1/2 [lbs] *"},
        {"3-4 lb Munich", "amount 3-4 [lbs] *"},
        {"7 lb 8 oz Pale Malt", "amount 7 [lbs] * | amount 8 [oz]"},
        {"Golden Promise 4 kg", "amount 4 [kg] *"},
        {"Crystal 120 250 g", "amount 120 | amount 250 [gr] *"},
        {"6-Row 2 lb", "name 6 | amount 2 [lbs] *"},
        {"1 pack Safale US-05", "amount 1 [packets] * | code 05"},
        {"WLP001 California Ale 1 vial", "code 001 | amount 1 [packets] *"},
        {"Juice Box NEIPA v6", "name 6"},
        {"30 g Hallertau (4.2%) - 60 min", "amount 30 [gr] * | percent 4.2 | time 60"},
        {"Mash at 66C for 60 min", "amount 66 \u00B0C * | time 60"},
        {"60 min - 1 oz Magnum", "time 60 | amount 1 [oz] *"},
        {"Primary: 14 days at 10 \u00B0C", "amount 14 * | amount 10 \u00B0C"},
        {"Sparge at 168 F", "amount 168 \u00B0F *"},
        {"2 c honey", "amount 2 [Cups] *"},
        // A point that ends a sentence or a unit is no number; "gr" begins no "Gru\u00DF".
        {"Would brew again.", "point ."},
        {"2 lbs. Pale Malt", "amount 2 [lbs] * | point ."},
        {"2 Gru\u00DFe", "amount 2 *"},
        // A date or a time of day is never the amount, however it is written.
        {"05/11/2025, 20:15 - Jonas: 5 kg Pilsner", "clock 05/11/2025 | clock 20:15 | amount 5 [kg] *"},
        {"2025-11-05 8:15:30 40 g Saaz", "clock 2025-11-05 | clock 8:15:30 | amount 40 [gr] *"},
        {"Brewed 03.05.25", "clock 03.05.25"},
        // Fractions, ranges and chains are no dates; a ratio of no minutes is no time.
        {"1/2-3/4 oz Saaz", "amount 1/2-3/4 [oz] *"},
        {"1-2-3 oz Fuggles", "amount 1-2-3 [oz] *"},
        {"Liquor to grist 2.5:1", "amount 2.5 * | amount 1"},
        // A count of a size each: the size is an amount, no code behind an x.
        {"3 x11 g Nottingham", "amount 3 * | amount 11 [gr]"},
        // A number glued to a word of another script is no code and no part of a name.
        {"\u041F\u0438\u043B\u0441\u043D\u0435\u0440 2.5\u043A\u0433", "amount 2.5 *"},
        {"\u041A\u0438\u043F\u044F\u0447\u0435\u043D\u0438\u0435" "60", "amount 60 *"},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(describe(QString::fromUtf8(line)), std::string(expected));
    }
}

// What a line is decides what it changes: a length of the boil, the water of
// the mash, an efficiency, stages of the fermentation (one line may give two),
// a volume of an ingredient. Lines in German as well.
TEST_F(RecipeReaderTest, EachLineIsOneThingOfTheRecipe)
{
    expectLines({
        {"Kochzeit: 70 Minuten", true, {"boil time 70"}},
        {"Boil time: 1.5 hours", false, {"boil time 90"}},
        {"Hauptguss: 16 l", true, {}},
        {"Sparge with 4 gallons at 168F", false, {}},
        {"SHA 65 %", true, {"efficiency 65"}},
        {"Efficiency: 72%", false, {"efficiency 72"}},
        {"Primary 10 days at 65F, then secondary 5 days.", false,
         {"stage0 10 Days", "vessel0 0", "temp0 65", "stage1 5 Days", "vessel1 0"}},
        {"G\u00E4rung: 14 Tage bei 11 \u00B0C, danach 4 Wochen Lagerung bei 1 \u00B0C", true,
         {"stage0 14 Days", "vessel0 0", "temp0 11", "stage1 4 Weeks", "vessel1 0", "temp1 1"}},
        {"Fermented 12 days at 18 \u00B0C then 2 weeks in secondary at 14 \u00B0C.", true,
         {"stage0 12 Days", "vessel0 0", "temp0 18", "stage1 2 Weeks", "vessel1 0", "temp1 14"}},
        {"Lager 6 weeks at 34F", false, {"stage1 6 Weeks", "vessel1 0", "temp1 34"}},
        {"Secondary: 7 days on the fruit", false, {"stage1 7 Days", "vessel1 0"}},
        {"1 vanilla bean in secondary", false, {"other|Vanilla Bean (Secondary)|1 Each|0|0|0|0"}},
        {"4 gallons apple juice", false, {"other|Apple Juice|4 US Gal|0|0|0|0"}},
        {"1 lb Lactose (last 10 min of boil)", false, {"malt|Lactose|1 Lbs|0|1.033|2|0"}},
        {"Irish Moss 1 tsp at 15 min", false, {"other|Irish Moss|1 Tsp|0|0|0|0"}},
        {"Tettnanger 15 g \u2013 bei Kochende", true, {"hops|Tettnanger|15 Gr|0|5|0|0"}},
                },
                true);
}

// Whole posts as brewers write them, each beside the rows and recipe facts it
// gives (tests/data/recipe-posts: NAME.txt and NAME.expected, one change of
// the recipe a line, as the recording sink writes it). A line "# scale C" at
// the top of the expected file reads the post into a recipe kept in degrees
// Celsius.
TEST_F(RecipeReaderTest, WholePostsGiveTheirRowsAndRecipeFacts)
{
    const QDir dir(testDataPath(QStringLiteral("recipe-posts")));
    const QStringList posts = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(posts.isEmpty());
    auto read = [](const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(f.readAll());
    };
    for (const QString& post : posts) {
        SCOPED_TRACE(post.toStdString());
        const QString base = post.chopped(4);
        QStringList expected = read(dir.filePath(base + QStringLiteral(".expected"))).split(u'\n');
        while (!expected.isEmpty() && expected.back().isEmpty()) expected.removeLast();
        RecordingSink sink;
        if (!expected.isEmpty() && expected.front() == u"# scale C") {
            sink.celsiusScale = true;
            expected.removeFirst();
        }
        // The reader's lines end at CR LF, as the window gives them.
        QString text = read(dir.filePath(post));
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
        readRecipeText(text, sink);
        EXPECT_EQ(lines(sink.log), lines(expected));

        // Read once and kept, then written: the same changes and the same
        // told, in the same order, as the window makes its recipe of them.
        RecordingSink later;
        later.celsiusScale = sink.celsiusScale;
        const TextReading reading(text, shownBy(later));
        EXPECT_EQ(reading.told().size(), sink.messages.size());
        reading.writeInto(later);
        EXPECT_EQ(lines(later.log), lines(expected));
        EXPECT_EQ(later.messages, sink.messages);
    }
}

// The guard for what no rule foresaw, over every post in the folder (those
// to come as well): no row's name holds a number that is no part of a code
// or a type, a number glued to a sign, a unit or a colour's scale, a unit,
// count, scale, time or late word, or an alternative; and every number a line writes was taken
// by a field or by a rule that says why it is no ingredient's, or the line
// was told. Checked from the rows and the lines' traces, without the rules
// that made them.
TEST_F(RecipeReaderTest, EveryPostReadsEveryNumberAndNamesOnlyNames)
{
    const QDir dir(testDataPath(QStringLiteral("recipe-posts")));
    const QStringList posts = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(posts.isEmpty());
    // A number in a name is part of a code or a type: joined to letters
    // ("US-05", "WLP001", "A38", "2-Row", "CaCl2", "W-34/70"), after a word
    // of capitals ("HBC 369") or a type ("Typ 2"), a yeast's product number
    // ("Wyeast 1056"), a grain's own ("2 Row").
    static const QRegularExpression standalone(QStringLiteral("(?<![\\w\\-/])[0-9]+(?:[.,][0-9]+)?(?![\\w\\-/])"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression codeBefore(QStringLiteral("(?:\\b[A-Z]{2,5}|\\b[Tt]ype?|\\bRow)\\s*$"));
    static const QRegularExpression codeAfter(QStringLiteral("^\\s*Row\\b"));
    static const QRegularExpression unitOrTime(
        QStringLiteral("\\b(?:kg|oz|ounces?|lbs?|pounds?|grams?|ml|gal|gallons?|liters?|litres?|tsp|tbsp|cups?|"
                       "min|mins|minutes?|hours?|hrs?|days?|weeks?|tabs?|tablets?|caps?|capsules?|sachets?|packs?|packets?|"
                       "vials?|lovibond|ebc|srm|last)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // A number glued to a sign, a unit or a scale ("Munich70%", "Crystal15EBC", "60°L").
    static const QRegularExpression glued(QStringLiteral("[0-9](?:\\s*[%\u00B0\u00BA]|(?:ebc|srm|lovi\\w*|l|kg|g|gr|oz|lbs?|ml|min|mins)\\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // An alternative outside brackets.
    static const QRegularExpression alternative(QStringLiteral("\\b(?:or|oder)\\b(?![^()]*\\))"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    for (const QString& post : posts) {
        SCOPED_TRACE(post.toStdString());
        QFile f(dir.filePath(post));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
        RecordingSink sink;
        std::vector<LineTrace> traces;
        readRecipeText(text, sink, [&](const LineTrace& t) { traces.push_back(t); });
        for (const QString& change : sink.log) {
            const QStringList fields = change.split(u'|');
            if (fields.size() < 7) continue;
            const QString& name = fields[1];
            SCOPED_TRACE(change.toStdString());
            // A stage the recipe has no field for stays in brackets at the end ("(Dry Hop)").
            QString bare = QString(name).remove(QRegularExpression(QStringLiteral("\\s*\\((?:Dry Hop|Whirlpool|Mash|"
                                                                                "Primary|Secondary|Tertiary|Backsweetening)\\)$")));
            // A hop's or a grain's own name in the word tables ("Idaho 7").
            for (const char* known : lexicon::hopNames())
                if (QByteArray(known).contains(' ')) bare.replace(QLatin1StringView(known), QStringLiteral("Known"), Qt::CaseInsensitive);
            for (const lexicon::NamedGrain& g : lexicon::namedGrains())
                if (QByteArray(g.word).contains(' ')) bare.replace(QLatin1StringView(g.word), QStringLiteral("Known"), Qt::CaseInsensitive);
            EXPECT_FALSE(unitOrTime.match(bare).hasMatch());
            EXPECT_FALSE(glued.match(bare).hasMatch());
            EXPECT_FALSE(alternative.match(bare).hasMatch());
            for (QRegularExpressionMatchIterator it = standalone.globalMatch(bare); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const bool code = codeBefore.match(bare.first(m.capturedStart())).hasMatch() ||
                                  codeAfter.match(bare.sliced(m.capturedEnd())).hasMatch() ||
                                  (fields[0] == u"yeast" && m.capturedLength() >= 3);
                EXPECT_TRUE(code) << m.captured().toStdString();
            }
        }
        for (const LineTrace& t : traces) {
            SCOPED_TRACE(t.line.toStdString());
            if (t.told) continue;
            // Each run of digits the line writes stands in a number the trace accounts for.
            for (QRegularExpressionMatchIterator it = digits.globalMatch(t.line); it.hasNext();) {
                const QString run = it.next().captured();
                EXPECT_TRUE(std::any_of(t.numbers.begin(), t.numbers.end(),
                                        [&](const auto& n) { return n.first.contains(run); }))
                    << run.toStdString() << " of the line is in no number of its trace";
            }
            for (const auto& [number, use] : t.numbers) EXPECT_NE(use, QStringLiteral("not read")) << number.toStdString();
        }
    }
}

// Every line is decided by one named rule of the reader's table, and the
// rule is what the line gives: targets, brewing steps, sentences and pots
// make no row; a sentence with an amount, an alternative, a malt of no
// known colour are told; hop times in every usual spelling; the stage's
// length from the number its time word follows.
TEST_F(RecipeReaderTest, EachLineIsDecidedByOneNamedRule)
{
    struct Case {
        const char* line; // UTF-8
        const char* rule;
        QStringList log;
    };
    const QString sentence = QStringLiteral(
        "message Recipe Reader: A sentence gives an amount of an ingredient. Write it as a line of its own (1 oz Warrior - 60 min).");
    const Case cases[] = {
        {"OG 12 \u00B0P, about 30 IBU", "target", {}},
        {"Stammw\u00FCrze 12,5 \u00B0P", "target", {}},
        {"ABV 5.2%", "target", {}},
        // A kit's step that gives an amount is told like any sentence; one that gives none is nothing.
        {"3. At 10 minutes left, stir in the second 1 oz of Saaz and the Irish moss.", "sentence gives an amount", {sentence}},
        {"1. Heat 2.5 gallons of water in your 5 gal kettle to 155F.", "step of a numbered list", {}},
        {"Primed the cask with 75 g of cane sugar.", "priming by its verb", {"conditioning 75.0 gr - Cane Sugar"}},
        {"Whiteboard says 38 IBU, OG 1.050. Happy brewing!", "target in a sentence", {}},
        {"We threw in 1 oz Warrior at 60 min and it was plenty.", "sentence gives an amount", {sentence}},
        {"Wir haben 25 g Tettnanger zum Kochende gegeben.", "sentence gives an amount", {sentence}},
        {"Last time I added 1 lb of honey, never again", "sentence gives an amount", {sentence}},
        {"Add 1 tsp Irish moss at 15 min", "sentence gives an amount", {sentence}},
        // A line that names another ingredient before the amount speaks of two: told, never the second alone.
        {"Swapped the Vienna for 500 g Munich", "name holds more than a name", {sentence}},
        // A malt or yeast known by its kind's word or its code counts as named.
        {"Next time I might add 4 oz of chocolate malt.", "sentence gives an amount", {sentence}},
        {"Next time: 4 oz chocolate malt", "sentence gives an amount", {sentence}},
        {"I think 2 packs of US-05 would be better next time.", "sentence gives an amount", {sentence}},
        {"My wife drank 4 pints of it in one evening.", "sentence", {}},
        // A sentence whose amount is of no ingredient named is a note.
        {"At 2 g/L each the dry hop comes to 80 g, which is plenty for me.", "sentence", {}},
        {"15 gal kettle", "equipment", {}},
        {"Boil 6.5 gal in my 15 gal kettle", "batch, boil or efficiency", {"boil 6.5", "units US Gallons"}},
        // The litres settle which gallons: 27 L are 6 imperial gallons, 19 L 5 US ones.
        {"Batch size: 6 gallons (27 L)", "batch, boil or efficiency", {"ferment 6.0", "boil 6.0", "units Imp Gallons"}},
        {"Batch size: 5 gal (19 L)", "batch, boil or efficiency", {"ferment 5.0", "boil 5.0", "units US Gallons"}},
        {"No boil", "no boil", {"boil time 0"}},
        {"Boil time: 0 min", "length of the boil", {"boil time 0"}},
        {"Ferment at 68F for 2 weeks", "stage of the fermentation", {"stage0 2 Weeks", "vessel0 0", "temp0 68"}},
        {"Primary 1 week then 7 days at 65 F", "stage of the fermentation", {"stage0 14 Days", "vessel0 0", "temp0 65"}},
        // A temperature without its scale, on a line that gives no other, sets nothing and is told.
        {"Primary 1 week then 7 days at 65", "stage of the fermentation",
         {"message Recipe Reader: A line gives a temperature without its scale (65), and the text writes no other temperature "
          "or measure to read it by. Write its scale after it (19 \u00B0C, 66 \u00B0F)."}},
        {"Tettnanger 20 g 20 Min. vor Kochende", "kind word", {"boil time 20", "hops|Tettnanger|20 Gr|0|5|20|0"}},
        {"Tettnanger 20 g \u2013 Kochende", "weight added dry or in the whirlpool", {"hops|Tettnanger|20 Gr|0|5|0|0"}},
        {"The wort goes straight into the fermenter at 35 \u00B0C", "step of the mash", {}},
        {"Hauptg\u00E4rung 14 Tage bei 9 \u00B0C, dann Diacetylrast 2 Tage bei 14 \u00B0C", "stage of the fermentation",
         {"stage0 14 Days", "vessel0 0", "temp0 48"}},
        // The first hop of an alternative is read, the other named.
        {"1 oz Cascade or Centennial @ 10", "hop addition",
         {"message Recipe Reader: A line gives an ingredient with an alternative: the first was read, not Centennial. "
          "Leave one ingredient on the line.",
          "boil time 10", "hops|Cascade|1 Oz|0|5|10|0"}},
        {"Nottingham (1 sachet) or S-04", "yeast word",
         {"message Recipe Reader: A line gives an ingredient with an alternative: the first was read, not S-04. "
          "Leave one ingredient on the line.",
          "yeast|Nottingham|1 Packet|0|0.7|0|0"}},
        {"Magnum (or Warrior) 20 g @ 60", "hop addition", {"boil time 60", "hops|Magnum (Or Warrior)|20 Gr|0|5|60|0"}},
        // Hop times in every usual spelling; a use alone gives its documented time.
        {"Amarillo 25 g 15'", "kind word", {"boil time 15", "hops|Amarillo|25 Gr|0|5|15|0"}},
        {"Hallertau 20 g 30 Min.", "kind word", {"boil time 30", "hops|Hallertau|20 Gr|0|5|30|0"}},
        {"Cascade 1 oz @ 20", "hop addition", {"boil time 20", "hops|Cascade|1 Oz|0|5|20|0"}},
        {"1 oz Cascade - aroma", "hop addition", {"boil time 10", "hops|Cascade|1 Oz|0|5|10|0"}},
        {"1 oz Cascade - flavor", "hop addition", {"boil time 15", "hops|Cascade|1 Oz|0|5|15|0"}},
        {"1 oz Cascade hops - 20 min aroma", "kind word", {"boil time 20", "hops|Cascade Hops|1 Oz|0|5|20|0"}},
        {"Galaxy 50 g DH day 4", "weight added dry or in the whirlpool", {"hops|Galaxy (Dry Hop)|50 Gr|0|5|0|0"}},
        // A long yeast name without an amount, a pack in words, a pack's dialect word.
        {"White Labs WLP004 Irish Ale Yeast", "yeast word", {"yeast|White Labs WLP004 Irish Ale Yeast|1 Packet|0|0.7|0|0"}},
        {"Wyeast 1318 London Ale III, one smack pack", "yeast word",
         {"yeast|Wyeast 1318 London Ale III|1 Packet|0|0.7|0|0"}},
        {"1 P\u00E4ckli Safale US-05", "yeast word", {"yeast|Safale US-05|1 Packet|0|0.7|0|0"}},
        {"1 pack Wyeast 1056 (the one from the back of the fridge", "yeast word", {"yeast|Wyeast 1056|1 Packet|0|0.7|0|0"}},
        // Sweetening after the fermentation adds to no gravity; priming is the conditioning.
        {"1 lb honey to backsweeten", "sweetened after fermentation", {"other|Honey (Backsweetening)|1 Lbs|0|0|0|0"}},
        {"120 g Traubenzucker zur Karbonisierung", "kind word", {"conditioning 120.0 gr - Traubenzucker"}},
        // Crystal and roasted malts by their trade names; an unknown malt is told.
        {"500 g Caram\u00FCnch II", "kind word", {"malt|Caram\u00FCnch II|500 Gr|0|1.033|46|1"}},
        {"250 g Carafa Spezial Typ 3", "kind word", {"malt|Carafa Spezial Typ 3|250 Gr|0|1.025|525|1"}},
        {"100 g R\u00F6stgerste", "grain by its name", {"malt|R\u00F6stgerste|100 Gr|0|1.026|500|1"}},
        {"1 lb Brown Malt", "kind word", {"malt|Brown Malt|1 Lbs|0|1.032|65|1"}},
        {"200 g Frobnimalz", "kind word",
         {"message Recipe Reader: A line names a malt or sugar the Recipe Reader does not know, so its colour is not known. "
          "Write its colour after its name (250 g Special X (120L))."}},
        {"1 lb black treacle", "kind word", {"malt|Black Treacle|1 Lbs|0|1.036|100|0"}},
        {"Cascade @ 10", "hop addition without its amount",
         {"message Recipe Reader: A line names an ingredient without its amount. Write the amount before the name (1 tsp Irish Moss)."}},
        {"Tasted great", "note", {}},
        // A chat's or a log's date, time and name before a message: the message is read.
        {"05/11/2025, 20:15 - Jonas: 4 kg Pilsner Malz", "kind word", {"malt|Pilsner Malz|4 Kg|0|1.033|2|1"}},
        {"[21:40] Mia: 40 g Saaz @ 60", "hop addition", {"boil time 60", "hops|Saaz|40 Gr|0|3.5|60|0"}},
        {"[2025-11-05 21:40:12] <mia> 1 pack US-05", "yeast word", {"yeast|US-05|1 Packet|0|0.7|0|0"}},
        // A count of a size each is their sum; of a yeast, so many packets.
        {"2 x 25 g Citra @ 10", "hop addition", {"boil time 10", "hops|Citra|50 Gr|0|5|10|0"}},
        {"2 x 11.5 g Safale S-04", "yeast word", {"yeast|Safale S-04|2 Packet|0|0.7|0|0"}},
        // Counts in their short forms and in sachets are counts, never spoons.
        {"2 Whirlfloc tabs at 15 min", "kind word", {"other|Whirlfloc|2 Each|0|0|0|0"}},
        {"4 nutrient caps", "kind word", {"other|Nutrient|4 Each|0|0|0|0"}},
        {"1 sulphite tab", "kind word", {"other|Sulphite|1 Each|0|0|0|0"}},
        {"1 sachet yeast nutrient", "kind word", {"other|Yeast Nutrient|1 Each|0|0|0|0"}},
        // Sugar a line primes, bottles or carbonates with is the priming, on a line of facts too.
        {"Prime with 120 g table sugar", "priming by its verb", {"conditioning 120.0 gr - Table Sugar"}},
        {"Bottled with 3.5 oz cane sugar", "priming by its verb", {"conditioning 3.5 oz - Cane Sugar"}},
        {"OG 1.050, carbonated with 90 g dextrose", "priming by its verb", {"conditioning 90.0 gr - Dextrose"}},
        // So is sugar after a label of the priming of a few words, with a colon or a dash.
        {"Carbonation: 100 g table sugar", "priming by its label", {"conditioning 100.0 gr - Table Sugar"}},
        {"Bottle conditioning: 90 g dextrose", "priming by its label", {"conditioning 90.0 gr - Dextrose"}},
        {"Carbonation - 4 oz cane sugar", "priming by its label", {"conditioning 4.0 oz - Cane Sugar"}},
        {"Keg priming \u2013 50 g dextrose", "priming by its label", {"conditioning 50.0 gr - Dextrose"}},
        // One amount in two units is one row, however the units are joined.
        {"1.4 kg / 3 lb wildflower honey", "kind word", {"malt|Wildflower Honey|1.4 Kg|0|1.044|2|0"}},
        {"1.4 kg or 3 lb wildflower honey", "kind word", {"malt|Wildflower Honey|1.4 Kg|0|1.044|2|0"}},
        {"Honey: 1.4 kg / 3 lb wildflower honey", "kind word", {"malt|Wildflower Honey|1.4 Kg|0|1.044|2|0"}},
        // Two amounts that are not one ("1 kg or 3 lb") are told, never read as one.
        {"1 kg or 3 lb wildflower honey", "number not read",
         {"message Recipe Reader: A line gives a number the Recipe Reader did not read (3). Write one ingredient or fact a line, "
          "with its amount, unit and time (1 oz Cascade - 60 min)."}},
        // A task box is a list's mark.
        {"- [x] 1 Whirlfloc tablet @ 15 min", "kind word", {"other|Whirlfloc|1 Each|0|0|0|0"}},
        // Headings of kinds and microbes by their form.
        {"Yeast & bugs", "heading", {}},
        {"Cultures", "heading", {}},
        // The boil's facts among the mash's steps and in a sentence.
        {"Mash at 66 \u00B0C for 60 min, then boil 90 min", "boil among steps or notes", {"boil time 90"}},
        {"Boil for 70 minutes, adding hops as listed.", "boil among steps or notes", {"boil time 70"}},
        {"Mash at 67 \u00B0C for 60 min, sparge to collect 24 L", "boil among steps or notes", {"boil 24.0", "units Liters"}},
        {"Mashed at 65C, sparged with 12 L, boiled 60 min", "boil among steps or notes", {"boil time 60"}},
        // The volume collected beside the sparge's temperature or water is read.
        {"Mash at 65 C, sparge at 78 C to collect 48 L", "boil among steps or notes", {"boil 48.0", "units Liters"}},
        {"Sparge with 4 gallons to collect 6.5 gal", "boil among steps or notes", {"boil 6.5", "units US Gallons"}},
        // A batch sparge is the sparge's way, no batch of the recipe.
        {"Mash at 66 C for 60 min, batch sparge with 14 L at 76 C", "step of the mash", {}},
        // The volume told is the one its fact names, before or after its word.
        {"Mash at 65 C with 20 L, 28 L pre-boil", "step of the mash",
         {"message Recipe Reader: A line gives a number the Recipe Reader did not read (28). Write one ingredient or fact a line, "
          "with its amount, unit and time (1 oz Cascade - 60 min)."}},
        // A volume collected that no rule takes is told, never passed by as a step's.
        {"Mash at 65 C, collect 30 L pre-boil and 23 L into the fermenter", "number not read",
         {"message Recipe Reader: A line gives a number the Recipe Reader did not read (23). Write one ingredient or fact a line, "
          "with its amount, unit and time (1 oz Cascade - 60 min)."}},
        {"Mash in at 67 C and collect 27 L for 25 L into the fermenter", "step of the mash",
         {"message Recipe Reader: A line gives a number the Recipe Reader did not read (27). Write one ingredient or fact a line, "
          "with its amount, unit and time (1 oz Cascade - 60 min)."}},
        // A step of the mash that gives the boil and something else is told, never passed by as a step.
        {"Mash 60 min at 152F, boil 60 min, ferment at 66F", "number not read",
         {"message Recipe Reader: A line gives a number the Recipe Reader did not read (66). Write one ingredient or fact a line, "
          "with its amount, unit and time (1 oz Cascade - 60 min)."}},
        // What stands in a name but is none of it: a colour's scale, a share, a late word, an alternative.
        {"4 kg Munich 20 EBC 60%", "kind word", {"malt|Munich|4 Kg|0|1.033|8.1|1"}},
        {"4 kg Vienna (8 EBC, 75 %)", "kind word", {"malt|Vienna|4 Kg|0|1.034|3.6|1"}},
        {"250 g Caraaroma (300 EBC / 3 %)", "kind word", {"malt|Caraaroma|250 Gr|0|1.033|113.1|1"}},
        {"4 kg Vienna (4L, 75%)", "kind word", {"malt|Vienna|4 Kg|0|1.034|4|1"}},
        {"150 g Chocolate malt 900 EBC colour", "kind word", {"malt|Chocolate Malt|150 Gr|0|1.029|338.1|1"}},
        {"250 g Special B 150 Lovibond", "grain by its name", {"malt|Special B|250 Gr|0|1.033|150|1"}},
        {"1 lb Munich malt (10 \u00B0L)", "kind word", {"malt|Munich Malt|1 Lbs|0|1.033|10|1"}},
        {"Fuggles 25 g last 15 mins", "kind word", {"boil time 15", "hops|Fuggles|25 Gr|0|6.5|15|0"}},
        {"White Labs WLP002 (English Ale) or Wyeast 1968 (London ESB) yeast", "yeast word",
         {"message Recipe Reader: A line gives an ingredient with an alternative: the first was read, not Wyeast 1968 "
          "(London ESB). Leave one ingredient on the line.",
          "yeast|White Labs WLP002 (English Ale) Yeast|1 Packet|0|0.7|0|0"}},
        {"3 kg Munich70%", "number not read",
         {"message Recipe Reader: A line gives a number the Recipe Reader did not read (70). Write one ingredient or fact a line, "
          "with its amount, unit and time (1 oz Cascade - 60 min)."}},
        // Numbers glued to the words of a script the tables do not know are told, never a code.
        {"\u041A\u0438\u043F\u044F\u0447\u0435\u043D\u0438\u0435" "90\u043C\u0438\u043D, \u044D\u0444\u0444\u0435\u043A\u0442\u0438\u0432\u043D\u043E\u0441\u0442\u044C" "70%",
         "another language",
         {"message Recipe Reader: A line is written in a language the Recipe Reader does not read, so it was not read. "
          "Write it in English or German (1 oz Cascade hops - 60 min)."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingSink sink;
        const char* rule = nullptr;
        parseRecipeLine(QString::fromUtf8(c.line), sink, &rule);
        ASSERT_NE(rule, nullptr);
        EXPECT_STREQ(rule, c.rule);
        EXPECT_EQ(lines(sink.log), lines(c.log));
    }
}

// Exports as programs and sheets write them: a spreadsheet's rows with their
// fields in double quotes, parted by commas or tabs, read by the header's
// columns (a comma inside quotes is the field's); a heading with its part's
// total in brackets; the fields of a share-as-text export, of which one that
// says where the ingredient goes is no part of its name.
TEST_F(RecipeReaderTest, ExportsWithQuotedFieldsTotalsAndSeparatorsAreReadByTheirParts)
{
    auto read = [](const char* text) {
        RecordingSink sink;
        readRecipeText(QString::fromUtf8(text).replace(u'\n', QStringLiteral("\r\n")), sink);
        return lines(sink.log);
    };
    const std::string rows = lines({"title Best Bitter", "malt|Maris Otter|4.5 Kg|0|1.033|3|1", "malt|Oats, Flaked|0.3 Kg|0|1.037|1|1",
                                    "boil time 60", "hops|Challenger|25 Gr|0|5|60|0", "yeast|S-04|1 Packet|0|0.7|0|0",
                                    "mash Step Infusion"});
    EXPECT_EQ(read("\"Best Bitter\"\n\"Ingredient\",\"Amount\",\"Unit\",\"Time\"\n\"Maris Otter\",\"4.5\",\"kg\",\"\"\n"
                   "\"Oats, Flaked\",\"0.3\",\"kg\",\"\"\n\"Challenger\",\"25\",\"g\",\"60\"\n\"S-04\",\"1\",\"pkg\",\"\""),
              rows);
    EXPECT_EQ(read("\"Best Bitter\"\n\"Ingredient\"\t\"Amount\"\t\"Unit\"\t\"Time\"\n\"Maris Otter\"\t\"4.5\"\t\"kg\"\t\"\"\n"
                   "\"Oats, Flaked\"\t\"0.3\"\t\"kg\"\t\"\"\n\"Challenger\"\t\"25\"\t\"g\"\t\"60\"\n\"S-04\"\t\"1\"\t\"pkg\"\t\"\""),
              rows);
    // A comma in a line of words is no table.
    EXPECT_EQ(read("\"Best Bitter\"\n\"Crisp\", he said, \"is best\"\n4.5 kg Maris Otter"),
              lines({"title Best Bitter", "malt|Maris Otter|4.5 Kg|0|1.033|3|1", "mash Step Infusion"}));
    EXPECT_EQ(read("Session IPA\nFermentables (4.3 kg)\n4 kg \u00B7 Pale Ale \u00B7 6.5 EBC \u00B7 93%\nHops (45 g)\n"
                   "15 g \u00B7 Magnum \u00B7 Boil \u00B7 60 min \u00B7 12.5%\nWater\n5 g \u00B7 Gypsum \u00B7 Mash"),
              lines({"title Session IPA", "malt|Pale Ale|4 Kg|0|1.033|3|1", "boil time 60", "hops|Magnum|15 Gr|0|12.5|60|0",
                     "other|Gypsum|5 Gr|0|0|0|0", "mash Step Infusion"}));
}

// A text's parts: a priming label or heading, a told first line, a reply's
// subject and a quoted line, a decoction named anywhere, a text without a boil.
TEST_F(RecipeReaderTest, PrimingDecoctionAndNoBoilFromTheirLines)
{
    auto read = [](const char* text) {
        RecordingSink sink;
        readRecipeText(QString::fromUtf8(text).replace(u'\n', QStringLiteral("\r\n")), sink);
        return lines(sink.log);
    };
    EXPECT_EQ(read("\"Pils\"\n4 kg Pilsner malt\nMash: single decoction\nPriming: 150 g Zucker"),
              lines({"title Pils", "malt|Pilsner Malt|4 Kg|0|1.033|2|1", "conditioning 150.0 gr - Zucker", "mash Decoction"}));
    // A heading of the priming of a few words makes the sugar below it the priming.
    EXPECT_EQ(read("\"Pils\"\nBottle conditioning:\n90 g dextrose\n\nCarbonation -\n100 g table sugar"),
              lines({"title Pils", "conditioning 90.0 gr - Dextrose", "conditioning 100.0 gr - Table Sugar"}));
    // A first line the reader tells names no recipe: neither its label nor a word of it is the title.
    EXPECT_EQ(read("Volumen: 25 l, va\u0159en\u00ED 90 min\n4 kg Pilsner malt"),
              lines({"message Recipe Reader: A line is written in a language the Recipe Reader does not read, so it was not read. "
                     "Write it in English or German (1 oz Cascade hops - 60 min).",
                     "malt|Pilsner Malt|4 Kg|0|1.033|2|1", "mash Step Infusion"}));
    // A reply's subject names the recipe and gives its batch; a line quoted from above adds nothing.
    EXPECT_EQ(read("Re: Irish Red Ale - 5 gallons\n500 g flaked wheat\n> 500 g flaked wheat\nGood call!"),
              lines({"title Irish Red Ale", "ferment 5.0", "boil 5.0", "units US Gallons", "malt|Flaked Wheat|500 Gr|0|1.037|1|1",
                     "mash Step Infusion"}));
    // A reply that quotes the whole recipe reads it, a line that stands twice in it twice.
    EXPECT_EQ(read("Re: Pale Ale - 5 gallons\n> 1 oz Cascade hops - 60 min\n> 1 oz Cascade hops - 60 min\nLooks good"),
              lines({"title Pale Ale", "ferment 5.0", "boil 5.0", "units US Gallons", "boil time 60", "hops|Cascade Hops|1 Oz|0|5|60|0",
                     "hops|Cascade Hops|1 Oz|0|5|60|0"}));
    // A mead without a boil: its honey adds to the gravity, what sweetens it afterwards does not.
    EXPECT_EQ(read("\"Mead\"\nNo boil\n3 kg honey\n1 oz Cascade hops\n500 g honey to backsweeten after stabilizing"),
              lines({"title Mead", "boil time 0", "malt|Honey|3 Kg|0|1.044|2|0", "hops|Cascade Hops|1 Oz|0|5|60|0",
                     "other|Honey (Backsweetening)|500 Gr|0|0|0|0"}));
}

} // namespace
} // namespace qv::test

