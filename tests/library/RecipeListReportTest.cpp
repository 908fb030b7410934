// The recipe list report (report 2): printed on the recording target and
// written as comma-separated text, walking the recipe list's tree.
#include "LibraryFixture.h"
#include "services/Printing.h"
#include "services/frmPreview.h"
#include "library/RecipeListReport.h"
#include "preferences/Measures.h"
#include "support/RecordingDrawTarget.h"

namespace qv::test {
namespace {

// Drawn positions are compared within this tolerance, because offsets such as 14/72 inch have no
// exact binary form.
constexpr double kEps = 1e-9;

// The tests keep one order: recipes go into the store, the list window is created, then the report
// runs by its number, either on a recording target whose texts are measured or through the file
// writer. Storing comes first because store() writes through RecipeStore and hands nothing to the
// window.
class RecipeListReportTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // These globals outlive a single test, and the positions expected below are worked out for
        // these values.
        lineWidthFactor = 1.0;
        printJob = PrintJobState{false, 1, 1};
    }
    void TearDown() override
    {
        // Handlers registered during a test would stay behind for the next one, so ids 1 to 8 are
        // given empty ones before the base class tears down.
        for (int id = 1; id <= 8; ++id) registerReport(id, {}, {});
        LibraryTest::TearDown();
    }

    static void store(int slot, const QString& name, int type, int mash, double og, double fg, double color, int ibu,
                      double alcohol)
    {
        RecipeData d;
        // Fields that the caller does not pass keep their new-recipe values. The slot goes in as
        // the recipe id.
        RecipeStore::initNewRecipe(d);
        RecipeRecord& r = d.recipe;
        r.recipeId = static_cast<int16_t>(slot);
        r.recipeName = fixedField(name, 60);
        r.recipeType = static_cast<int16_t>(type);
        r.mashType = static_cast<int16_t>(mash);
        r.originalGravity = og;
        r.finalGravity = fg;
        r.color = color;
        r.bitterness = static_cast<int16_t>(ibu);
        r.alcohol = alcohol;
        RecipeStore().saveRecipe(d);
    }

    // The recipe lines drawn: name texts (at 0.5 inch, below the headings).
    static QList<DrawOp> nameOps(const RecordingDrawTarget& t)
    {
        QList<DrawOp> out;
        // The heading "Recipe Name" begins with the same word, so the underline check is what
        // keeps it out. A test must name its recipes "Recipe ..." to be counted here. The drawing
        // order is kept, so neighbours in the result can be measured against each other.
        for (const DrawOp& op : t.texts())
            if (std::abs(op.x - 0.5) < kEps && !op.underline && op.text.startsWith(QLatin1String("Recipe "))) out << op;
        return out;
    }
};

TEST_F(RecipeListReportTest, PrintedLinesComeInBlocksOfFive)
{
    // Seven recipes make one full block of five and two lines of the next. The gravity 1.0123 and
    // the color 8.26 are expected rounded, as 1.012 and 8.3.
    for (int i = 1; i <= 7; ++i) store(i, QStringLiteral("Recipe %1").arg(i), 0, 2, 1.05, 1.0123, 8.26, 35, 5);
    frmRecipeList::instance(); // the list's window offers its report
    RecordingDrawTarget t;
    double scale = 1.0;
    runReport(reportRecipeList, t, scale);

    const DrawOp* heading = t.findText(QStringLiteral("Recipe Name"));
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->underline);
    for (const auto& [text, x] : std::initializer_list<std::pair<const char*, double>>{
             {"Type", 3.8}, {"OG/FG", 4.8}, {"Color", 5.75}, {"IBU", 6.45}, {"Alcohol", 7.0}})
        EXPECT_NEAR(t.findText(QString::fromLatin1(text))->x, x, kEps) << text;

    const QList<DrawOp> names = nameOps(t);
    ASSERT_EQ(names.size(), 7);
    EXPECT_EQ(names[0].text, fixedField(QStringLiteral("Recipe 1"), 60));
    // Lines are 14 points apart at 72 points to the inch, about 0.194 inch.
    const double line = 14.0 / 72.0;
    EXPECT_NEAR(names[0].y - heading->y, 2 * line, kEps);
    // The gap doubles at i = 5, between the fifth and the sixth name.
    for (int i = 1; i < 7; ++i) EXPECT_NEAR(names[i].y - names[i - 1].y, i == 5 ? 2 * line : line, kEps) << i;

    // One line's values at their columns.
    const std::pair<const char*, double> values[] = {
        {"Infusion", 3.7}, {"1.050/1.012", 4.7}, {"8.3", 5.8}, {"35.0", 6.45}, {"5.0%", 7.1}};
    // All seven recipes carry the same values, so the text found has to be the first line's for
    // its height to match names[0].
    for (const auto& [text, x] : values) {
        const DrawOp* op = t.findText(QString::fromLatin1(text));
        ASSERT_NE(op, nullptr) << text;
        EXPECT_NEAR(op->x, x, kEps) << text;
        EXPECT_NEAR(op->y, names[0].y, kEps) << text;
    }
    EXPECT_EQ(recipeLibrary().sortMode(), sortByName);
}

// A name longer than its column is cut with an ellipsis before the type, the columns stay
// where their headings are, and no two texts run into each other, on Letter
// or A4 paper.
TEST_F(RecipeListReportTest, LongNamesAreCutAndNoTextsOverlap)
{
    // At 61 characters this is one more than the name field holds, so the name fills the field.
    const QString longName = QStringLiteral("Imperial Russian Stout Aged on Bourbon Barrel Oak and Vanilla");
    store(1, longName, 0, 2, 1.105, 1.025, 55.5, 75, 10.75);
    store(2, QStringLiteral("Light Lager"), 0, 0, 1.040, 1.006, 2.5, 12, 4.4);
    frmRecipeList::instance();
    for (double width : {8.5, 8.27}) {
        SCOPED_TRACE(width);
        RecordingDrawTarget t;
        t.width = width;
        double scale = 1.0;
        runReport(reportRecipeList, t, scale);
        EXPECT_TRUE(t.overlappingTexts().isEmpty()) << t.overlappingTexts().join("; ").toStdString();
        // The right limit is 8.0 inches on both paper widths.
        EXPECT_TRUE(t.textsPast(8.0).isEmpty()) << t.textsPast(8.0).join("; ").toStdString();
        // How much of the name survives depends on the column, so the text is sought by its
        // opening words.
        const DrawOp* cut = t.findText(QStringLiteral("Imperial Russian Stout"), true);
        ASSERT_NE(cut, nullptr);
        // Cut with an ellipsis.
        ASSERT_TRUE(cut->text.endsWith(QChar(0x2026))) << cut->text.toStdString();
        // Without the ellipsis and any blank before it, what remains must be an unaltered
        // beginning of the name.
        EXPECT_TRUE(longName.startsWith(cut->text.chopped(1).trimmed()));
        EXPECT_LT(cut->text.chopped(1).trimmed().size(), longName.size());
        const DrawOp* og = t.findText(QStringLiteral("1.105/1.025"));
        ASSERT_NE(og, nullptr);
        EXPECT_NEAR(og->x, 4.7, kEps);
    }
}

TEST_F(RecipeListReportTest, LongListsBreakPagesAndRestartTheBlocks)
{
    // The two-digit numbers make name order equal number order; without the zero, "Recipe 10"
    // would sort before "Recipe 2".
    for (int i = 1; i <= 60; ++i) store(i, QStringLiteral("Recipe %1").arg(i, 2, 10, QLatin1Char('0')), 0, 0, 1.04, 1.01, 5, 20, 4);
    frmRecipeList::instance();
    RecordingDrawTarget t;
    double scale = 1.0;
    runReport(reportRecipeList, t, scale);
    const QList<DrawOp> names = nameOps(t);
    ASSERT_EQ(names.size(), 60);
    int firstOnPage2 = -1;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].page == 2) {
            firstOnPage2 = i;
            break;
        }
    // This rules out both -1, no second page, and 0, no recipe on the first.
    ASSERT_GT(firstOnPage2, 0);
    // Headings on the first page only; page 2 starts a fresh block of five.
    for (const DrawOp& op : t.texts(2)) EXPECT_NE(op.text, QStringLiteral("Recipe Name"));
    const double line = 14.0 / 72.0;
    // The count restarts at the page's first name. If that were index 43, the double gap would lie
    // between 47 and 48, where a count running on from page 1 would put it between 44 and 45.
    for (int i = firstOnPage2 + 1; i < firstOnPage2 + 6 && i < names.size(); ++i)
        EXPECT_NEAR(names[i].y - names[i - 1].y, i - firstOnPage2 == 5 ? 2 * line : line, kEps) << i;
}

TEST_F(RecipeListReportTest, GroupedTreeListsRecipesGroupByGroup)
{
    store(1, QStringLiteral("Recipe Z Lager"), 1, 0, 1, 1, 1, 1, 1);
    store(2, QStringLiteral("Recipe A Ale"), 0, 0, 1, 1, 1, 1, 1);
    store(3, QStringLiteral("Recipe M Lager"), 1, 0, 1, 1, 1, 1, 1);
    frmRecipeList* list = frmRecipeList::instance();
    // The report follows the tree as it stands, so the grouping has to be chosen before the report
    // runs.
    list->mnuSortBy_Click(sortByType);
    RecordingDrawTarget t;
    double scale = 1.0;
    runReport(reportRecipeList, t, scale);
    QStringList order;
    for (const DrawOp& op : nameOps(t)) order << trimBlanks(op.text);
    EXPECT_EQ(order, (QStringList{"Recipe A Ale", "Recipe M Lager", "Recipe Z Lager"}));
    // Whole texts are compared, so "Recipe A Ale" does not match; a printed group line would.
    EXPECT_FALSE(t.textStrings().contains(QStringLiteral("Ale")));
}

TEST_F(RecipeListReportTest, CommaSeparatedForm)
{
    store(1, QStringLiteral("Pale Ale"), 0, 2, 1.05, 1.0123, 8.26, 35, 5);
    // The comma in this name would split the field if it were written bare.
    store(2, QStringLiteral("Smith, John's Porter"), 0, 0, 1.06, 1.016, 30, 28, 5.8);
    frmRecipeList::instance();
    const QString file = path(QStringLiteral("Report.csv"));
    EXPECT_EQ(runReportFileWriter(reportRecipeList, file), ReportFileOutcome::Written);
    EXPECT_TRUE(prompt.shown.isEmpty());
    const QByteArray golden = readFile(testDataPath(QStringLiteral("library/recipe-list.csv")));
    EXPECT_EQ(readFile(file).toStdString(), golden.toStdString());

    // A folder that does not exist: the preview's Save to File tells the user.
    frmPreview* preview = frmPreview::instance();
    preview->printReport(reportRecipeList, 0);
    // This path answers the file dialog that the save command opens.
    dialogs.paths = {path(QStringLiteral("no/such/Report.csv"))};
    preview->mnuFileSave_Click();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("Unable to Generate Output File"));
    EXPECT_EQ(prompt.last().title, QStringLiteral("Error"));
}

TEST_F(RecipeListReportTest, EmptyLibraryWritesTheHeadingsOnly)
{
    frmRecipeList::instance();
    const QString file = path(QStringLiteral("Report.csv"));
    runReportFileWriter(reportRecipeList, file);
    // The lines end in CR LF, and an empty line parts the date from the headings.
    EXPECT_EQ(readFile(file), QByteArray("Quintavelo Recipe List\r\nDate:         12/14/2026\r\n\r\n"
                                         "Recipe Name,Type,OG/FG,Color,IBU,Alcohol\r\n"));
    RecordingDrawTarget t;
    double scale = 1.0;
    runReport(reportRecipeList, t, scale);
    EXPECT_NE(t.findText(QStringLiteral("Recipe Name")), nullptr);
}

TEST_F(RecipeListReportTest, PreviewCommandShowsTheList)
{
    store(1, QStringLiteral("Recipe One"), 0, 0, 1, 1, 1, 1, 1);
    frmRecipeList* list = frmRecipeList::instance();
    list->tbToolBar_ButtonClick(QStringLiteral("Preview"));
    frmPreview* preview = frmPreview::instance();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->picPageImage.isEmpty());
}

} // namespace
} // namespace qv::test
