/*
 * Checks how a recipe is handed on, to the formulator and to the label program. The first fixture
 * fills a grid of its own, from which maltsForFormulator makes texts and whole percentages, while
 * formulatorTargets chooses the gravity and color to aim for. The second sets up the recipe
 * window, triggers its menu actions and reads what was recorded in launcher.calls and
 * prompt.shown. Settings have to be in place before an action is triggered, and recorded calls add
 * up until a case clears them.
 */
#include "RecipeFixture.h"
#include "support/WindowControls.h"
#include "preferences/UiLabelProgram.h"
#include "recipe/frmComments.h"
#include "recipe/FormulatorHandOver.h"
#include "recipe/frmRecipe.h"

#include <QAction>
#include <QLineEdit>

using namespace qv;

namespace {

class RecipeToolsTest : public test::RecipeTest {
protected:
    // Separate from the grid of the current recipe, so these cases need no window.
    IngredientGrid grid;
};

TEST_F(RecipeToolsTest, HandOverSharesOfTheMaltWeight)
{
    ASSERT_TRUE(grid.addIngredient(kindMalt, "Pale", 8, 0, 1.5, 1.037, 2, 1));
    ASSERT_TRUE(grid.addIngredient(kindMalt, "Crystal", 1, 0, 2, 1.034, 60, 1));
    ASSERT_TRUE(grid.addIngredient(kindMalt, "Munich", 1, 0, 2, 1.035, 10, 0));
    // The hops must be passed over: three malts come back, and their shares are of the 10 lb of
    // malt alone.
    ASSERT_TRUE(grid.addIngredient(kindHops, "Cascade", 1, 1, 1.25, 5, 60, 0));
    std::vector<HandOverMalt> malts = maltsForFormulator(grid);
    ASSERT_EQ(malts.size(), 3u);
    // Shares go by weight: 8, 1 and 1 of 10 lb.
    EXPECT_EQ(malts[0].targetPct, "80");
    EXPECT_EQ(malts[1].targetPct, "10");
    EXPECT_EQ(malts[2].targetPct, "10");
    EXPECT_EQ(malts[0].name, "Pale");
    EXPECT_EQ(malts[0].quantity, "8.0");
    EXPECT_EQ(malts[0].cost, "$1.50");
    EXPECT_EQ(malts[0].color, "2.0");
    EXPECT_EQ(malts[0].extraction, "1.037");
    EXPECT_EQ(malts[0].mash, "Yes");
    EXPECT_EQ(malts[2].mash, "No");

    grid.reset();
    ASSERT_TRUE(grid.addIngredient(kindMalt, "Pale", 1, 0, 1, 1.037, 2, 1));
    // Sixteen ounces are one pound, so the two malts weigh the same. By the bare quantities the
    // shares would be about 6 and 94.
    ASSERT_TRUE(grid.addIngredient(kindMalt, "Wheat", 16, 1, 0.1, 1.037, 2, 1));
    malts = maltsForFormulator(grid);
    EXPECT_EQ(malts[0].targetPct, "50");
    EXPECT_EQ(malts[1].targetPct, "50");
    // The malt keeps its own unit; pounds serve just to work out the share.
    EXPECT_EQ(malts[1].unitIndex, 1);

    // No weight at all: every share 0, no division.
    grid.setText(1, colQuantity, "0.0");
    // An emptied quantity weighs nothing, the same as the "0.0" above it.
    grid.setText(2, colQuantity, "");
    malts = maltsForFormulator(grid);
    EXPECT_EQ(malts[0].targetPct, "0");
    EXPECT_EQ(malts[1].targetPct, "0");

    grid.reset();
    EXPECT_TRUE(maltsForFormulator(grid).empty());
}

// Shares each rounded on its own may sum to 99 or 101, which the formulator
// refuses; handed over, they always sum to 100, the largest remainders taking
// the points left (the earlier malt first among equal ones).
TEST_F(RecipeToolsTest, HandOverSharesSumToAHundred)
{
    // Shares are cut to whole numbers first, then the missing points are given out. In the first
    // case 33.5, 33.5 and 33 become 33 three times, and the one point goes to the earlier of the
    // two halves. In the third the cut shares make 96; the four points go to the remainders .78,
    // .78, .67 and .67, so 5.56 stays at 5 although it would round to 6.
    const struct {
        const char* name;
        std::vector<std::pair<double, int>> malts; // quantity and unit
        QStringList shares;
    } cases[] = {
        {"three, rounded alone 101", {{33.5, 0}, {33.5, 0}, {33, 0}}, {"34", "33", "33"}},
        {"three equal, rounded alone 99", {{1, 2}, {1, 2}, {1, 2}}, {"34", "33", "33"}},
        {"seven, rounded alone 101", {{5.5, 0}, {1.5, 0}, {0.85, 0}, {0.5, 0}, {0.25, 0}, {0.25, 0}, {0.15, 0}},
         {"61", "17", "9", "5", "3", "3", "2"}},
        {"seven, rounded alone 98", {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}},
         {"15", "15", "14", "14", "14", "14", "14"}},
        {"whole shares stay", {{8, 0}, {1, 0}, {1, 0}}, {"80", "10", "10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid.reset();
        // The malts share one name, so rows must be told apart by place and not merged.
        for (const auto& [qty, unit] : c.malts) ASSERT_TRUE(grid.addIngredient(kindMalt, "Malt", qty, unit, 1, 1.037, 2, 1));
        QStringList shares;
        int sum = 0;
        for (const HandOverMalt& m : maltsForFormulator(grid)) {
            shares << m.targetPct;
            sum += m.targetPct.toInt();
        }
        EXPECT_EQ(shares, c.shares);
        // Holds the total apart from the table, so a mistyped list of shares cannot hide a wrong
        // sum.
        EXPECT_EQ(sum, 100);
    }
}

TEST_F(RecipeToolsTest, HandOverTargets)
{
    // The middle of each range is the target when the recipe has no value: (1.040 + 1.060) / 2 =
    // 1.050 and (4 + 9) / 2 = 6.5.
    StyleRanges style;
    style.og = {1.040, 1.060};
    style.srm = {4, 9};
    struct Case {
        const char* og;
        const char* color;
        bool withStyle;
        const char* targetOG;
        const char* targetColor;
    } cases[] = {
        {"N/A", "12.0", false, "1.036", "3.0"},
        {"1.048", "N/A", false, "1.036", "3.0"},
        {"1.048", "6.5", false, "1.048", "6.5"},
        {"N/A", "N/A", true, "1.050", "6.5"},
        {"1.048", "6.1", true, "1.048", "6.1"},
    };
    for (const Case& c : cases) {
        // Without a style one "N/A" is enough to replace both values by 1.036 and 3.0, even if the
        // other was a number.
        const FormulatorTargets t = formulatorTargets(c.og, c.color, c.withStyle ? std::optional(style) : std::nullopt);
        EXPECT_EQ(t.targetOG, c.targetOG) << c.og << " " << c.color;
        EXPECT_EQ(t.targetColor, c.targetColor) << c.og << " " << c.color;
    }
}

class LabelProgramTest : public test::RecipeTest {
protected:
    frmRecipe* w = nullptr;
    void SetUp() override
    {
        RecipeTest::SetUp();
        // The title and the date set here are the two fields that go on the label by default.
        w = frmRecipe::instance();
        currentRecipe().setTitle("Pale Ale");
        test::ctl(frmComments::instance()).txtDate->setText("Jan-15-2008");
    }
};

TEST_F(LabelProgramTest, DefaultFieldsGoAsSeparateArguments)
{
    // The blanks around the path must be gone in the target that is started.
    defaultSettings.TessarolindPath = "  /opt/labels/tessarolind  ";
    w->mnuToolsGenerateLabel->trigger();
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls[0].target, "/opt/labels/tessarolind");
    // A switch and its text are separate arguments, so the blank in "Pale Ale" needs no quotes.
    EXPECT_EQ(launcher.calls[0].arguments, (QStringList{"\\T24", "Pale Ale", "\\B12", "Jan-15-2008"}));
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(LabelProgramTest, FieldsSwitchedOnAndEmpty)
{
    defaultSettings.TessarolindPath = "/bin/t";
    defaultSettings.chkLabel = 1;      // empty label text: not passed
    defaultSettings.chkIDCode = 1;
    test::ctl(frmComments::instance()).txtIDCode->setText(" B-7 ");
    // A title of blanks counts as empty, but is replaced by "My Beer" where an empty label text is
    // dropped together with its switch.
    currentRecipe().setTitle("   ");
    w->mnuToolsGenerateLabel->trigger();
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls[0].arguments,
              (QStringList{"\\T24", "My Beer", "\\B12", "Jan-15-2008", "\\B10", "B-7"}));

    // Every field off: the bare program, as Run Tessarolind starts it.
    launcher.calls.clear();
    defaultSettings.chkTitle = defaultSettings.chkDate = defaultSettings.chkLabel = defaultSettings.chkIDCode = 0;
    w->mnuToolsGenerateLabel->trigger();
    w->mnuToolsTessarolind->trigger();
    ASSERT_EQ(launcher.calls.size(), 2);
    EXPECT_TRUE(launcher.calls[0].arguments.isEmpty());
    EXPECT_TRUE(launcher.calls[1].arguments.isEmpty());
}

TEST_F(LabelProgramTest, CommandOf127IsStartedAnd128Refused)
{
    // The path, then " \T24 "Pale Ale"" (16) and " \B12 "Jan-15-2008"" (19).
    defaultSettings.TessarolindPath = "/" + QString(91, 'x');
    // The slash and 91 letters make 92, and 92 + 16 + 19 = 127. The quotes and blanks count
    // although the arguments are passed separately.
    EXPECT_EQ(labelCommand(defaultSettings.TessarolindPath,
                           labelFields("Pale Ale", "", "Jan-15-2008", ""))
                  .commandLength,
              127);
    w->mnuToolsGenerateLabel->trigger();
    EXPECT_EQ(launcher.calls.size(), 1);

    defaultSettings.TessarolindPath = "/" + QString(92, 'x');
    w->mnuToolsGenerateLabel->trigger();
    // Still the one call from before: the longer command was not started, and the single prompt
    // below belongs to it.
    EXPECT_EQ(launcher.calls.size(), 1);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "ERROR, Strings too long to be passed to Tessarolind\n"
                                  "              Please Shorten Them and Try Again");
    EXPECT_EQ(prompt.last().icon, MsgIcon::Exclamation);
}

TEST_F(LabelProgramTest, PathOfBlanksIsMissing)
{
    defaultSettings.TessarolindPath = "    ";
    w->mnuToolsGenerateLabel->trigger();
    w->mnuToolsTessarolind->trigger();
    EXPECT_TRUE(launcher.calls.isEmpty());
    // One prompt from each of the two menu actions, since both need the path.
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.last().text, "Please Set Path to the Tessarolind Program");
    EXPECT_EQ(prompt.last().title, "Missing Tessarolind Path");
}

} // namespace
