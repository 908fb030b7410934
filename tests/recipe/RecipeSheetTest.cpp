// The printed recipe sheet on the recording target.
#include "services/Printing.h"
#include "support/WindowControls.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "recipe/RecipeFixture.h"
#include "recipe/RecipeSheet.h"
#include "recipe/RecipeWindowSteps.h"
#include "recipe/frmRecipe.h"
#include "recipe/frmComments.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include "support/QvTest.h"
#include "support/WindowControls.h"
#include "support/RecordingDrawTarget.h"

namespace qv::test {
namespace {

// Columns are compared in inches as doubles, so this slack covers rounding and nothing that could
// be seen on paper.
constexpr double kEps = 1e-9;

class RecipeSheetTest : public QvTest {
protected:
    // A case that prints twice assigns a fresh target in between. The lookups and the overlap
    // check in TearDown then see the last sheet alone.
    RecordingDrawTarget target;
    // SetUp fills this with a plain extract recipe, so a case changes just the fields that its own
    // lines depend on.
    RecipeSheetData d;

    // Whatever a case printed, no caption ran into its value.
    void TearDown() override
    {
        // An EXPECT, so a failed check still lets the base TearDown run after it.
        EXPECT_TRUE(target.overlappingTexts().isEmpty()) << target.overlappingTexts().join("; ").toStdString();
        QvTest::TearDown();
    }

    void SetUp() override
    {
        // The base fixture is set up first; the printing state set below it then stands as written
        // when a case starts.
        QvTest::SetUp();
        lineWidthFactor = 1.0;
        printJob = PrintJobState{false, 1, 1};
        d.title = QStringLiteral("Amber Ale");
        d.fermentVolume = QStringLiteral("5.0");
        d.boilVolume = QStringLiteral("6.5");
        d.volumeUnitCaption = QStringLiteral("US Gallons");
        d.color = QStringLiteral("12.0");
        d.ibu = QStringLiteral("30.0");
        d.og = QStringLiteral("1.050");
        d.fg = QStringLiteral("1.012");
        d.alcohol = QStringLiteral("5.0");
        d.mashEfficiency = QStringLiteral("73");
        d.recipe.recipeVolumeUnits = 1;
        // Minus one marks a fermentation stage as unused. With the three of them unused the
        // instructions read "    None", as NewExtractRecipe expects.
        d.recipe.fermentUnits = {-1, -1, -1};
        d.recipe.fermentVessel = {-1, -1, -1};
        // Bottling and carbonation together pick one sentence: 0 with 0 gives "Bottled with
        // Priming", 2 with -1 gives "Kegged and Bottled with No Carbonation".
        d.bottling = 0;
        d.carbonation = 0;
        // The first cell tells the kind of row: "-" for a section header, empty for an ingredient.
        // The name comes second here but is printed fourth, after the cost, so the cell order is
        // not the print order.
        d.rows = {
            {"-", "Malts", "Qty", "Units", "Cost/Unit", "Extract", "Color", "Mash"},
            {"", "Pale Malt", "9.00", "Lbs", "$1.10", "1.036", "2.0", "Yes"},
            {"-", "Hops", "Qty", "Units", "Cost/Unit", "Alpha", "Boil", ""},
            {"-", "Other", "Qty", "Units", "Cost/Unit", "", "", ""},
            {"-", "Yeast", "Qty", "Units", "Cost/Unit", "Atten.", "", ""},
        };
    }

    QStringList texts() const { return target.textStrings(); }
    // Joined into one string, a mismatch is reported by gtest as a line-by-line difference instead
    // of two long lists.
    static std::string lines(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

    // The texts from one to the next (both included).
    QStringList between(const QString& first, const QString& last) const
    {
        const QStringList all = texts();
        const qsizetype a = all.indexOf(first);
        // The search for the end starts at the first text, so an equal text printed earlier cannot
        // end the range too soon.
        const qsizetype b = all.indexOf(last, a);
        // A marker instead of an empty list: its size of 1 fails the checks for a size of 2, and
        // its text fails a comparison of lines.
        if (a < 0 || b < 0) return {QStringLiteral("<missing>")};
        return all.mid(a, b - a + 1);
    }
};

// With no creation date, no mash and no cost, the sheet leaves those captions out entirely instead
// of printing them with empty values.
TEST_F(RecipeSheetTest, NewExtractRecipe)
{
    printRecipeSheet(target, 1.0, d);
    // Printing stores the scale it was given in printScale, which the report case further down
    // reads back as 0.5.
    EXPECT_DOUBLE_EQ(printScale, 1.0);
    const QStringList t = texts();
    EXPECT_FALSE(t.contains(QStringLiteral("Date Created")));
    EXPECT_FALSE(t.contains(QStringLiteral("Mash Efficiency (%)")));
    EXPECT_FALSE(t.contains(QStringLiteral("Approx Recipe Cost")));
    // Caption and value are two separate texts, the value carrying the colon and its unit. The
    // range ends at ": 5.0%" because whole texts are compared; ": 5.0 US Gallons" does not match
    // it.
    EXPECT_EQ(lines(between("Fermentation Volume", ": 5.0%")), lines(QStringList{"Fermentation Volume", ": 5.0 US Gallons", "Initial Volume Boiled", ": 6.5 US Gallons",
                           "Color (Lovi/SRM)", ": 12.0", "Bitterness (IBU)", ": 30.0", "Original Gravity", ": 1.050",
                           "Final Gravity", ": 1.012", "Alcohol (%)", ": 5.0%"}));
    EXPECT_EQ(lines(between("Mash Data:", "Comments:")), lines(QStringList{"Mash Data:", "No Mash Used", "Fermentation Instructions:", "    None",
                           "Bottled with Priming", "Comments:"}));

    // The ingredient table: a header row underlined after an empty line, the
    // columns in the printed order and positions.
    const DrawOp* header = target.findText(QStringLiteral("Malts"));
    // An ASSERT, because the lines below read through the pointer.
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->underline);
    // At its column; "Cost/Unit" before it reaches that far in these metrics,
    // so it stands half a blank clear of it.
    EXPECT_GE(header->x, 2.85 - kEps);
    // Six points are 0.083 inch, so the header may start anywhere from 2.85 to about 2.933.
    EXPECT_LE(header->x, 2.85 + 6.0 / 72.0);
    const DrawOp* qty = target.findText(QStringLiteral("9.00"));
    ASSERT_NE(qty, nullptr);
    EXPECT_FALSE(qty->underline);
    EXPECT_NEAR(qty->x, 0.75, kEps);
    // The first "Qty" belongs to the malt header, the first section printed. "Mash" must match a
    // whole text, so "Mash Data:" cannot end the range.
    EXPECT_EQ(lines(between("Qty", "Mash")), lines(QStringList{"Qty", "Units", "Cost/Unit", "Malts", "Extract", "Color", "Mash"}));
    EXPECT_EQ(lines(between("9.00", "Yes")), lines(QStringList{"9.00", "Lbs", "$1.10", "Pale Malt", "1.036", "2.0", "Yes"}));
    for (const auto& [text, x] : std::initializer_list<std::pair<const char*, double>>{
             {"Lbs", 1.5}, {"$1.10", 2.1}, {"1.036", 4.85}, {"2.0", 5.6}, {"Yes", 6.35}})
        EXPECT_NEAR(target.findText(QString::fromLatin1(text))->x, x, kEps) << text;
    const DrawOp* label = target.findText(QStringLiteral("Ingredients:"));
    EXPECT_TRUE(label->underline);
    // A blank line before each header row: the malt row sits two lines above the hops header.
    const DrawOp* hops = target.findText(QStringLiteral("Hops"));
    // A line is 14 points, or 0.194 inch. The limit of 1.5 lines, 0.292 inch, lies between rows
    // that follow directly and rows with a blank line between them, 0.389 inch apart.
    EXPECT_GT(hops->y - qty->y, 1.5 * 14.0 / 72.0);
}

// The creation line takes two forms, with the ID code alone or with the date before it, and the
// cost line appears from a cent upwards.
TEST_F(RecipeSheetTest, CreationLineAndCost)
{
    d.idCode = QStringLiteral("ABC");
    // Half a cent must not bring out a cost line, while the 0.01 of the second printing must.
    d.totalCost = 0.005;
    printRecipeSheet(target, 1.0, d);
    // Without a date the caption changes to "ID Code" and the value shrinks to the bare ": ", so
    // the code in brackets stays a text of its own.
    EXPECT_EQ(lines(between("ID Code", "(ABC)")), lines(QStringList{"ID Code", ": ", "(ABC)"}));
    EXPECT_NEAR(target.findText(QStringLiteral(": "))->x, 2.5, kEps);
    EXPECT_FALSE(texts().contains(QStringLiteral("Approx Recipe Cost")));

    // The recording would otherwise keep the first sheet, and between() would find its texts
    // first.
    target = RecordingDrawTarget();
    d.dateCreated = QStringLiteral("Dec-04-2026");
    d.totalCost = 0.01;
    printRecipeSheet(target, 1.0, d);
    EXPECT_EQ(lines(between("Date Created", "(ABC)")), lines(QStringList{"Date Created", ": Dec-04-2026  ", "(ABC)"}));
    EXPECT_EQ(lines(between("Approx Recipe Cost", ": $0.01")), lines(QStringList{"Approx Recipe Cost", ": $0.01"}));
}

TEST_F(RecipeSheetTest, MashSpargeFermentationAndAgeing)
{
    // A reference into d, so the sparge temperature changed after the first printing reaches the
    // second sheet.
    RecipeRecord& r = d.recipe;
    r.mashType = 3;
    // The measure system and the volume unit are separate: temperatures print in Celsius while the
    // water stays in US gallons, the unit that SetUp chose.
    r.recipeUnitType = 1;
    r.mashRate = 1.25;
    r.spargeRate = 2;
    // Zero means that no temperature was given and prints "<Unknown Temperature>"; the second
    // printing sets 76 and gets "76°C".
    r.spargeTemp = 0;
    r.mashTemp = {66, 152, 165, 140};
    // The fourth step has a temperature of 140 but a time of 0, so the schedule below lists three
    // steps.
    r.mashTime = {20, 60, 10, 0};
    // Stored comments are padded to 40 characters and printed with that padding, so the expected
    // texts are built with fixedField too. The style name is padded as well but comes out trimmed.
    for (QString& c : r.mashComments) c = fixedField(QString(), 40);
    r.mashComments[1] = fixedField(QStringLiteral("stir well"), 40);
    r.fermentDuration = {7, 0, 0};
    // Just the first stage has a unit, so a single "Primary: " line follows. Unit 0 prints as
    // "Days" and vessel 1 as "Glass".
    r.fermentUnits = {0, -1, -1};
    r.fermentTemp = {19, 0, 0};
    r.fermentVessel = {1, -1, -1};
    r.styleName = fixedField(QStringLiteral("American Amber Ale"), 60);
    d.mashGrainWeight = 0; // no malt marked for the mash
    d.bottling = 2;
    d.carbonation = -1;
    d.conditioning = QStringLiteral(" 3/4 cup corn sugar ");
    // The switch decides, not the value: 3 is set below, yet the expected lines go straight from
    // the fermentation to the bottling.
    d.ageing = false;
    d.ageingValue = 3;
    printRecipeSheet(target, 1.0, d);
    EXPECT_TRUE(texts().contains(QStringLiteral("Mash Efficiency (%)")));
    // A size of 2 says that the value directly follows its caption.
    EXPECT_EQ(between("Beer Style", ": American Amber Ale").size(), 2);
    // The two water volumes are unknown because they are worked out from the weight of mashed
    // grain, which is 0 here, while the rates still print.
    EXPECT_EQ(lines(between("Mash Data:", "Comments:")), lines(QStringList{"Mash Data:",
                           "Step Infusion Mash Used",
                           "Mash Water Rate:",
                           "1.25 US Gallons/Lbs of grain",
                           "Mash Water Volume:",
                           "<Unknown Quantity> US Gallons",
                           "Mash Schedule",
                           "Temp (\u00B0C)",
                           "Time",
                           "Comments",
                           // A metric recipe's steps are named by their degrees Celsius.
                           "Saccharification Rest",
                           "66",
                           "20",
                           fixedField(QString(), 40),
                           "Mash Out",
                           "152",
                           "60",
                           fixedField(QStringLiteral("stir well"), 40),
                           "Mash Out",
                           "165",
                           "10",
                           fixedField(QString(), 40),
                           "Sparge Instructions:",
                           "Sparge Rate:",
                           "2.00 US Gallons/Lbs of grain",
                           "Sparge Water Volume:",
                           "<Unknown Quantity> US Gallons",
                           "Sparge Water Temperature:",
                           "<Unknown Temperature>",
                           "Fermentation Instructions:",
                           "Primary: ",
                           "7 Days at 19\u00B0C in Glass",
                           "Kegged and Bottled with No Carbonation (3/4 cup corn sugar)",
                           "Comments:"}));
    EXPECT_NEAR(target.findText(QStringLiteral("Temp (\u00B0C)"))->x, 2.6, kEps);
    EXPECT_NEAR(target.findText(QStringLiteral("7 Days at 19\u00B0C in Glass"))->x, 1.75, kEps);

    // Ageing, when ticked; the water volumes follow the mashed malt.
    target = RecordingDrawTarget();
    d.ageing = true;
    d.ageingUnit = QStringLiteral("Weeks");
    d.ageingTemp = 4.0;
    // Eight units of grain give 1.25 x 8 = 10.0 gallons of mash water and 2 x 8 = 16.0 of sparge
    // water. Rates show two decimals, volumes one.
    d.mashGrainWeight = 8;
    r.spargeTemp = 76;
    printRecipeSheet(target, 1.0, d);
    EXPECT_TRUE(texts().contains(QStringLiteral("10.0 US Gallons")));
    EXPECT_TRUE(texts().contains(QStringLiteral("16.0 US Gallons")));
    EXPECT_TRUE(texts().contains(QStringLiteral("76\u00B0C")));
    EXPECT_EQ(between("Aging/Lagering Data:", "After Fermentation, Age/Lager for 3 Weeks at 4\u00B0C").size(), 2);
}

TEST_F(RecipeSheetTest, LongCommentContinuesOnTheNextPage)
{
    QStringList lines;
    for (int i = 1; i <= 60; ++i) lines << QStringLiteral("Comment line %1").arg(i);
    // Joined by carriage return and line feed, so the sheet has to split at that pair. The window
    // case further down uses plain line feeds.
    d.comments = lines.join(QStringLiteral("\r\n"));
    printRecipeSheet(target, 1.0, d);
    const DrawOp* cont = target.findText(QStringLiteral("Comments (continued):"));
    ASSERT_NE(cont, nullptr);
    EXPECT_EQ(cont->page, 2);
    // The last line is on the same page as the repeated heading, so the comment takes one further
    // page and no more.
    EXPECT_EQ(target.findText(QStringLiteral("Comment line 60"))->page, 2);
}

// What would run off the page stays in the frame: a malt's long name is cut
// with an ellipsis before the Extraction column, and a link in the comments
// breaks inside the frame.
TEST_F(RecipeSheetTest, LongNamesAndLinksStayInTheFrame)
{
    const QString name = QStringLiteral("Maris Otter Floor-Malted Low Colour Pale Ale Malt From The Maltings");
    // Index 2 is directly after "Pale Malt" and before the hops header, so the long name stands in
    // the malt section.
    d.rows.insert(2, {"", name, "9.00", "Lbs", "$1.10", "1.038", "3.0", "Yes"});
    // The link is 154 characters without a blank, so wrapping at words finds no place to break it.
    const QString link = QStringLiteral("https://example.org/forum/threads/") + QString(120, QLatin1Char('a'));
    d.comments = QStringLiteral("Water profile: ") + link;
    printRecipeSheet(target, 1.0, d);
    const DrawOp* cell = target.findText(QStringLiteral("Maris Otter"), true);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->text.endsWith(QChar(0x2026))) << cell->text.toStdString();
    // Without its ellipsis the cell must be the plain beginning of the name: characters are cut
    // from the end and nothing else is changed.
    EXPECT_TRUE(name.startsWith(cell->text.chopped(1)));
    // 4.85 is where the next column starts, as NewExtractRecipe checks with "1.036".
    EXPECT_LT(cell->x + target.textWidth(cell->text), 4.85);
    // 7.75 is the right edge of the frame; this covers the whole sheet, not just the two long
    // texts.
    EXPECT_TRUE(target.textsPast(7.75).isEmpty()) << target.textsPast(7.75).join("; ").toStdString();
    // The pieces below the heading are joined with nothing between them, so a link broken over
    // several lines reads as one run again.
    QString comments;
    for (const DrawOp& op : target.texts())
        if (op.y > target.findText(QStringLiteral("Comments:"))->y) comments += op.text;
    EXPECT_TRUE(comments.contains(link.right(40)));
}

TEST_F(RecipeSheetTest, MashStepNames)
{
    // Temperatures are in Fahrenheit. 89.9 and 90 fix the border between the first two names; the
    // last step starts at 165 or below, but above 152.
    const std::pair<double, const char*> cases[] = {{66, "Dough In"},        {89.9, "Dough In"},
                                                    {90, "Acid Rest"},       {110, "Protein Rest"},
                                                    {135, "Saccharification Rest"}, {152, "Saccharification Rest"},
                                                    {165, "Mash Out"}};
    for (const auto& [t, name] : cases) EXPECT_EQ(mashStepName(t), QString::fromLatin1(name)) << t;
}

// A metric rest is named by its degrees Celsius: 66 C is 150.8 F.
TEST_F(RecipeSheetTest, MetricMashStepNames)
{
    // Measure system 1 with volume unit 4, the pair that MetricRecipeInItsOwnUnits stores in its
    // record.
    const RecipeMeasure metric = recipeMeasure(1, 4);
    const std::pair<double, const char*> cases[] = {{20, "Dough In"},
                                                    {35, "Acid Rest"},
                                                    {50, "Protein Rest"},
                                                    {66, "Saccharification Rest"},
                                                    {74, "Mash Out"}};
    // In order these are 68, 95, 122, 150.8 and 165.2 in Fahrenheit. Taken without conversion,
    // even 74 would lie below the 89.9 that still counts as "Dough In".
    for (const auto& [t, name] : cases)
        EXPECT_EQ(mashStepName(metric.temperatureToFahrenheit(t)), QString::fromLatin1(name)) << t;
}

// The recipe window's report 3: what the window and its satellites show.
class RecipeWindowSheetTest : public RecipeTest {};

// A metric recipe's sheet: rates per kilogram of its grain whatever the
// preferred malt unit, water in liters, its rests named by degrees Celsius.
TEST_F(RecipeWindowSheetTest, MetricRecipeInItsOwnUnits)
{
    // Deliberately at odds with the recipe: the rates expected below are per Kg, so this
    // preference must not reach the sheet.
    defaultSettings.MaltUnits = 0; // Lbs
    RecipeDocument& doc = currentRecipe();
    doc.changeRecord([](RecipeRecord& r) {
        r.recipeUnitType = 1;
        r.recipeVolumeUnits = 4;
        r.mashType = 2;
        r.mashRate = 2.75;
        r.spargeRate = 3.5;
        r.spargeTemp = 77;
        r.mashTime = {60, 10};
        r.mashTemp = {66, 77};
    });
    doc.setVolumes(25.0, 20.0);
    // Unit 3 is grams and unit 2 kilograms: 4000 g and 1 kg make the 5 kg that the water volumes
    // are worked out from.
    ASSERT_TRUE(doc.AddIngredient(kindMalt, "Pilsner Malt", 4000, 3, 0.002, 1.037, 2, -1));
    ASSERT_TRUE(doc.AddIngredient(kindMalt, "Munich Malt", 1, 2, 2, 1.035, 9, -1));
    RecordingDrawTarget target;
    printRecipeSheet(target, 1.0, doc.recipeSheetData());
    const QStringList t = target.textStrings();
    // 5 kg mashed: 13.75 and 17.5 liters.
    for (const char* text : {"2.75 Liters/Kg of grain", "13.8 Liters", "3.50 Liters/Kg of grain", "17.5 Liters",
                             "Saccharification Rest", "Mash Out", "77\u00B0C", "Temp (\u00B0C)"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(text))) << text;
    // 66 read as Fahrenheit would be named "Dough In", so its absence shows that the rest was
    // converted before it was named.
    EXPECT_FALSE(t.contains(QStringLiteral("Dough In")));
}

// Goes the whole way from the windows to the paper: title, ingredients, ID code and comment are
// entered where a user sees them, and runReport has to gather them.
TEST_F(RecipeWindowSheetTest, PrintsWhatTheWindowsShow)
{
    frmRecipe* w = frmRecipe::instance();
    // The blanks around the title must be gone on the sheet, where "House Pale" is looked up as a
    // whole text.
    currentRecipe().initRecipeForm(QStringLiteral("  House Pale  "));
    addUsualRecipe(w);
    test::ctl(frmComments::instance()).txtIDCode->setText(QStringLiteral("HP1"));
    // The line feed splits the comment into two printed texts, which are looked up one by one
    // below.
    test::ctl(frmComments::instance()).txtComment->setPlainText(QStringLiteral("First line\nSecond line"));
    RecordingDrawTarget target;
    double scale = 0.5;
    runReport(reportRecipe, target, scale);
    const QStringList t = target.textStrings();
    EXPECT_TRUE(t.contains(QStringLiteral("House Pale")));
    EXPECT_TRUE(t.contains(QStringLiteral("(HP1)")));
    EXPECT_TRUE(t.contains(QStringLiteral("Extract")));
    EXPECT_TRUE(t.contains(QStringLiteral("Cascade")));
    EXPECT_TRUE(t.contains(QStringLiteral("First line")));
    EXPECT_TRUE(t.contains(QStringLiteral("Second line")));
    EXPECT_FALSE(t.contains(QStringLiteral("Estimated Total Cost")));
    EXPECT_DOUBLE_EQ(printScale, 0.5);
}

} // namespace
} // namespace qv::test
