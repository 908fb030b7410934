// Hydrometer correction, extraction points, target extraction, efficiency,
// the status rules and the two field helpers.
#include "batchlog/BatchLog.h"
#include "kit/UiNumericBox.h"
#include "batchlog/BatchLogCalc.h"
#include "preferences/Measures.h"
#include "recipe/IngredientGrid.h"
#include "support/QvTest.h"
#include "kit/UiNumericBox.h"

namespace qv::test {
namespace {

class BatchLogCalcTest : public QvTest {};

// The correction is built from pieces: a fixed -0.0008 below 32, a fixed 0.04 above 212, and
// separate formulas between. From just above 60 up to 80 it is 0.0001 per degree over 60, so 68
// gives 0.0008.
TEST_F(BatchLogCalcTest, AdjustSGAcrossTheTemperatureRange)
{
    // The rows sit on both sides of each joint because the pieces do not meet exactly. 60 still
    // belongs to the piece below it and gives -0.0001924, while 60.5 already gives 0.00005. Moving
    // a limit from inclusive to exclusive therefore fails a row here.
    const struct {
        double t;
        double correction;
    } cases[] = {
        {-10, -0.0008},       {31.9, -0.0008},    {32, -0.00098928}, {60, -0.0001924},
        {60.5, 0.00005},      {68, 0.0008},       {80, 0.002},       {80.5, 0.0021},
        {120, 0.01},          {145, 0.01695},     {150, 0.0183},     {150.5, 0.01836927},
        {212, 0.04029648},    {213, 0.04},        {400, 0.04},
    };
    for (const auto& c : cases) EXPECT_NEAR(adjustSG(c.t), c.correction, 1e-9) << "t = " << c.t;
}

TEST_F(BatchLogCalcTest, AdjustedGravityLabel)
{
    // The correction is added to the gravity and the sum rounded to three places: 1.048 at 68 is
    // 1.0488 and shows 1.049. A temperature of 0 or a gravity of 0 counts as not entered, so
    // nothing is corrected.
    const struct {
        double gravity;
        double temp;
        bool celsius;
        const char* label; // "" when nothing is corrected: the gravity shows as typed
    } cases[] = {
        {1.040, 0, false, ""},
        {0, 150, false, ""},
        {1.048, 68, false, "1.049"},
        {1.024, 150, false, "1.042"},
        {1.040, 145, false, "1.057"},
        {1.040, 150, false, "1.058"}, // the correction table, not the report's worked example
        {1.040, 20, true, "1.041"},   // 20 °C is 68 °F
        {1.040, 66, true, "1.058"},   // 66 °C is 150.8 °F
    };
    for (const auto& c : cases) {
        const AdjustedGravity a = adjustedGravity(c.gravity, c.temp, c.celsius);
        // An uncorrected result is compared as an empty text; a null QString equals an empty one,
        // so the "" rows match.
        EXPECT_EQ(a.corrected ? a.text() : QString(), QString::fromLatin1(c.label)) << c.gravity << " @ " << c.temp;
    }
}

TEST_F(BatchLogCalcTest, ExtractionPointsAndEfficiency)
{
    // Points are the gravity's thousandths times the volume over the weight: 42 * 6 / 10 = 25.2. A
    // zero in any of the three gives N/A, which also keeps the zero weight from being divided by.
    EXPECT_EQ(extractionPointsText(1.042, 6, 10), QStringLiteral("25.2"));
    EXPECT_EQ(extractionPointsText(1.042, 6, 0), QStringLiteral("N/A"));
    EXPECT_EQ(extractionPointsText(1.042, 0, 10), QStringLiteral("N/A"));
    EXPECT_EQ(extractionPointsText(0, 6, 10), QStringLiteral("N/A"));
    // The efficiency is the points divided by the target value: 25.2 / 0.36 = 70 percent. Missing
    // points or a zero target give a negative number, which callers must tell apart from a real
    // percentage.
    EXPECT_NEAR(mashEfficiency(25.2, 0.36), 70, 1e-9);
    EXPECT_LT(mashEfficiency(std::nullopt, 0.36), 0);
    EXPECT_LT(mashEfficiency(25.2, 0), 0);
    // Worked out from the whole numbers, never from the texts that show them:
    // 1.0404 shows "1.040", yet gives 16.2 points, not 16.0.
    EXPECT_EQ(adjustedGravity(1.0404, 0, false).text(), "1.040");
    EXPECT_EQ(extractionPointsText(adjustedGravity(1.0404, 0, false).value, 4, 10), "16.2");
}

TEST_F(BatchLogCalcTest, TargetExtractionFromTheMashedMalts)
{
    IngredientGrid grid;
    // 10 pounds at 1.036 give 0.036 * 10 = 0.36. The value is that figure at full yield; the text
    // applies the 75 percent efficiency: 0.36 * 75 = 27.0.
    grid.addIngredient(0, QStringLiteral("Pale"), 10, 0, 1, 1.036, 2, 1);
    TargetExtraction t = calcTargetExtraction(grid, 75, 0);
    EXPECT_NEAR(t.value, 0.36, 1e-12);
    EXPECT_EQ(t.text, QStringLiteral("27.0"));

    // A kilogram of 1.030 beside it, weighed in pounds; an unmashed extract does not count.
    grid.addIngredient(0, QStringLiteral("Munich"), 1, 2, 1, 1.030, 8, 1);
    grid.addIngredient(0, QStringLiteral("Extract"), 3, 0, 1, 1.044, 4, 0);
    t = calcTargetExtraction(grid, 75, 0);
    // Only the two mashed malts make up the weight, 12.2046 pounds. Counting the 3 of extract
    // would change both the sum and the divisor; without it the value is about 0.3492.
    const double w = 10 + 2.204622476;
    EXPECT_NEAR(t.value, (0.036 * 10 + 0.030 * 2.204622476) * 10 / w, 1e-9);

    // With no mashed malt the total weight is zero, so the result is 0 and N/A instead of a
    // division by zero. An empty grid ends the same way.
    IngredientGrid unmashed;
    unmashed.addIngredient(0, QStringLiteral("Extract"), 3, 0, 1, 1.044, 4, 0);
    t = calcTargetExtraction(unmashed, 75, 0);
    EXPECT_EQ(t.value, 0);
    EXPECT_EQ(t.text, QStringLiteral("N/A"));
    EXPECT_EQ(calcTargetExtraction(IngredientGrid{}, 75, 0).text, QStringLiteral("N/A"));
}

TEST_F(BatchLogCalcTest, StatusRules)
{
    const QStringList ps{QStringLiteral("Primary"), QStringLiteral("Secondary")};
    // A date means bottled, status 4, whatever the readings say. Without one the status comes from
    // the reading types: Primary and Secondary give 2, no readings give 0, and a type that is not
    // recognised leaves the status as it was.
    EXPECT_EQ(statusOnBottlingDate(QStringLiteral("Jun-01-2008"), ps, 1), 4);
    EXPECT_EQ(statusOnBottlingDate(QStringLiteral("  "), ps, 4), 2); // erased date lowers the status
    EXPECT_EQ(statusOnBottlingDate(QString(), {}, 3), 0);
    EXPECT_EQ(statusOnBottlingDate(QString(), {QStringLiteral("Final")}, 1), 4);
    EXPECT_EQ(statusOnBottlingDate(QString(), {QStringLiteral("odd")}, 3), 3);

    // A reading type asks for the status one above its index, and the higher of that and the
    // present status wins: type 3 on status 1 gives 4.
    EXPECT_EQ(statusAfterReadingType(0, 0), 1);
    EXPECT_EQ(statusAfterReadingType(3, 0), 3); // never lowered
    EXPECT_EQ(statusAfterReadingType(1, 3), 4);
    EXPECT_EQ(statusAfterReadingType(2, 2), 3);
}

TEST_F(BatchLogCalcTest, CheckGravity)
{
    // Both ends of the range 0.95 to 1.3 are accepted. A number outside it is replaced by 1.000
    // and reported.
    const struct {
        const char* typed;
        const char* result;
        bool message;
    } cases[] = {
        {"", "", false},           {"1.05", "1.050", false}, {"0.95", "0.950", false}, {"1.3", "1.300", false},
        {"1.301", "1.000", true},  {"0.949", "1.000", true},
        // A text that is no number stays for its box to tell; "1,05" is 1.05, never the 1 it begins with.
        {"abc", "abc", false},     {"1..05", "1..05", false}, {"1,05", "1.050", false},
    };
    for (const auto& c : cases) {
        const GravityReading checked = checkGravity(QString::fromLatin1(c.typed));
        EXPECT_EQ(checked.text, QString::fromLatin1(c.result)) << c.typed;
        // An assertion that stops the test, since the lines below read the notice and need it to
        // exist.
        ASSERT_EQ(checked.notice.has_value(), c.message) << c.typed;
        if (c.message) {
            // The message quotes the text as typed, not the 1.000 that replaces it.
            EXPECT_EQ(checked.notice->text,
                      QStringLiteral("Unreasonable Specific Gravity Reading (") + c.typed + QStringLiteral("), reset to 1.000"));
            EXPECT_EQ(checked.notice->title, QStringLiteral("Specific Gravity Problem"));
        }
    }
    // The notice is only returned; showing it is left to the caller.
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(BatchLogCalcTest, DateKeyFilter)
{
    // Together these samples cover digits, letters of month names, the slash, the hyphen and the
    // space.
    for (const char* typed : {"May-03-2008", "5/3/2008", "M", "Jul 4"}) {
        for (const char* p = typed; *p; ++p) {
            // The filter changes the key in place, so it works on a copy and the typed character
            // stays to compare with.
            int k = *p;
            EXPECT_FALSE(dateKeyFilter(k));
            EXPECT_EQ(k, *p) << typed;
        }
    }
    int backspace = 8;
    dateKeyFilter(backspace);
    EXPECT_EQ(backspace, 8);
    EXPECT_EQ(prompt.beeps, 0);
    for (int key : {int('q'), int('x'), int('.'), int(','), 3, 22}) {
        int k = key;
        EXPECT_FALSE(dateKeyFilter(k));
        // A refused key is turned into 0 and beeps once. The return value stays false, so callers
        // must look at the key to see the refusal.
        EXPECT_EQ(k, 0) << key;
    }
    EXPECT_EQ(prompt.beeps, 6);
    int enter = 13;
    // Enter is the one key here that returns true. It is also set to 0, so it does not go on as a
    // character.
    EXPECT_TRUE(dateKeyFilter(enter));
    EXPECT_EQ(enter, 0);
}

TEST_F(BatchLogCalcTest, ReadingTypeNames)
{
    EXPECT_EQ(fermTypeIndex(QStringLiteral("Primary")), 0);
    EXPECT_EQ(fermTypeIndex(QStringLiteral("Final")), 3);
    // Names are matched with their case. An unknown name falls back to 0, the same index as
    // Primary, so the result alone cannot show that a name was not recognised.
    EXPECT_EQ(fermTypeIndex(QStringLiteral("final")), 0);
    EXPECT_EQ(fermTypeIndex(QStringLiteral("Tertiary")), 2);
}

} // namespace
} // namespace qv::test

namespace qv::test {
namespace {

// A date box takes the desktop's own short date in the desktop's order, the
// stored form and a month name; anything else is refused (a run of digits is
// never kept as a date).
TEST_F(BatchLogCalcTest, DateBoxTexts)
{
    // A fixed day is passed in, so the results do not depend on when the test runs.
    const QDate today(2026, 12, 17);
    const struct {
        const char* desktop;
        const char* typed;
        DateText outcome;
        const char* result;
    } cases[] = {
        {"en_US", "5/3/2004", DateText::Reformatted, "May-03-2004"},
        {"en_US", "may-3-2004", DateText::Reformatted, "May-03-2004"},
        {"en_US", "May 3 2004", DateText::Reformatted, "May-03-2004"},
        {"en_US", "12/25/08", DateText::Reformatted, "Dec-25-2008"},
        {"en_US", "May-03-2004", DateText::Reformatted, "May-03-2004"},
        {"en_US", "2/30/2008", DateText::Invalid, "2/30/2008"},
        {"en_US", "13/1/2008", DateText::Invalid, "13/1/2008"},
        {"en_US", "soon", DateText::Invalid, "soon"},
        {"en_US", "", DateText::Unchanged, ""},
        {"en_US", "bottled 5/3", DateText::Invalid, "bottled 5/3"},
        {"en_US", "20122026", DateText::Invalid, "20122026"},
        {"en_US", "20.12.2026", DateText::Invalid, "20.12.2026"},
        {"de_DE", "20.12.2026", DateText::Reformatted, "Dec-20-2026"},
        {"de_DE", "5.3.2026", DateText::Reformatted, "Mar-05-2026"},
        {"de_DE", "20.12.26", DateText::Reformatted, "Dec-20-2026"},
        {"de_DE", "12/20/2026", DateText::Invalid, "12/20/2026"},
        {"de_DE", "20122026", DateText::Invalid, "20122026"},
        {"de_DE", "Dec-16-2026", DateText::Reformatted, "Dec-16-2026"},
        {"de_CH", "20.12.2026", DateText::Reformatted, "Dec-20-2026"},
        {"en_GB", "05/03/2026", DateText::Reformatted, "Mar-05-2026"},
        {"en_GB", "03/05/2026", DateText::Reformatted, "May-03-2026"},
        {"fr_FR", "20/12/2026", DateText::Reformatted, "Dec-20-2026"},
        {"fr_FR", "05/03/2026", DateText::Reformatted, "Mar-05-2026"},
        {"fr_FR", "12/20/2026", DateText::Invalid, "12/20/2026"},
    };
    for (const auto& c : cases) {
        useRegional(c.desktop);
        QString out;
        // A text already in the stored form still counts as Reformatted; here only the empty text
        // is Unchanged. The desktop's order is never swapped to rescue a date: 12/20/2026 is
        // invalid in French order because there is no month 20.
        EXPECT_EQ(reformatDateText(QString::fromLatin1(c.typed), today, out), c.outcome) << c.desktop << " " << c.typed;
        // A refused text comes back in out exactly as typed, so out alone does not tell success;
        // the outcome does.
        EXPECT_EQ(out, QString::fromLatin1(c.result)) << c.desktop << " " << c.typed;
    }
    // The regional settings are shared, so the last desktop of the table would otherwise carry
    // over into later tests. The loop uses only EXPECT checks, so a mismatch does not skip this
    // line.
    setRegional(Regional::usEnglish());
}

} // namespace
} // namespace qv::test
