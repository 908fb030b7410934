// The HTML recipe page, byte for byte against golden pages.
#include "common/RecipeRecords.h"
#include "common/TextRules.h"
#include "library/HtmlPage.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "support/QvTest.h"

#include <QFile>

namespace qv::test {
namespace {

// Builds recipes in memory, turns them into pages with generateHtmlPage and compares the bytes
// with stored golden pages. Most tests start from amberAle(), change the fields or options they
// are about, and then generate. The result carries the bytes and a flag telling whether the page
// was finished, while include files that are not found are reported through a callback. Generating
// can also write water volumes back into the recipe, so some tests check the recipe afterwards.
class HtmlPageTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        // Set after the base class has done its own setup, so that the pages do not depend on a
        // malt unit left by anything earlier.
        defaultSettings.MaltUnits = 0;
    }

    // The recipe of the page.
    RecipeData recipe;

    // Fills one ingredient slot. The callers count from 1, so slot 0 stays unused and the item
    // count equals the highest slot filled.
    void item(int i, int16_t type, const QString& name, double qty, int16_t units, double cost, double ch,
                     double cb, int16_t mash)
    {
        RecipeItemRecord& it = recipe.items[static_cast<size_t>(i)];
        it.itemType = type;
        it.itemName = fixedField(name, 50);
        it.quantity = qty;
        it.units = units;
        it.unitCost = cost;
        it.characteristic = ch;
        it.colorOrBoilTime = cb;
        it.mash = mash;
        // The count only grows, so items may be filled in any order: slot 5 followed by slot 2
        // still gives 5. The type is named for max because the two arguments differ, int16_t and
        // int.
        recipe.recipe.itemCount = static_cast<int16_t>(std::max<int>(recipe.recipe.itemCount, i));
    }

    // An all-grain ale with every section.
    void amberAle()
    {
        RecipeRecord& r = recipe.recipe;
        r.recipeName = fixedField(QStringLiteral("Amber Ale"), 60);
        r.recipeType = 0;
        r.recipeUnitType = 0;
        r.recipeVolumeUnits = 1;
        r.finalVolume = 5;
        r.initialVolume = 6.5;
        r.color = 12.345;
        r.bitterness = 32;
        r.originalGravity = 1.052;
        r.finalGravity = 1.0125;
        r.alcohol = 5.15;
        r.mashType = 3;
        r.mashEfficiency = 73;
        r.mashRate = 0.3125;
        r.spargeRate = 0.5;
        r.spargeTemp = 170;
        r.mashTemp[0] = 122;
        r.mashTime[0] = 30;
        r.mashTemp[1] = 152;
        r.mashTime[1] = 60;
        r.mashTemp[2] = 168;
        r.mashTime[2] = 10;
        r.mashTemp[3] = 140; // no time: not listed
        r.fermentDuration = {7, 14, 0};
        // The third stage has no duration, and its -1 for unit and vessel is no position in a
        // list. The default page is still expected to be complete, so such a stage must not end
        // it.
        r.fermentUnits = {0, 0, -1};
        r.fermentTemp = {68, 60, 0};
        r.fermentVessel = {1, 0, -1};
        r.primingContainer = 0;
        r.carbonation = 0;
        r.primingComments = fixedField(QStringLiteral("3/4 cup corn sugar"), 80);
        r.dateCreated = fixedField(QStringLiteral("Dec-04-2026"), 11);
        r.idCode = fixedField(QStringLiteral("AA-01"), 10);
        r.agingCount = 2;
        r.agingUnits = 1;
        r.agingTemp = 50;
        // The last argument marks the malt as mashed. Only this one has it set; the crystal malt
        // below is in the recipe but does not count towards the mash water.
        item(1, 0, QStringLiteral("Pale Malt"), 9, 0, 1.1, 1.036, 2, -1);
        item(2, 0, QStringLiteral("Crystal 60L"), 0.5, 0, 1.5, 1.033, 60, 0);
        item(3, 1, QStringLiteral("Cascade"), 1.5, 1, 1.25, 5.5, 60, 0);
        item(4, 2, QStringLiteral("Irish Moss"), 1, 5, 0, 0, 0, 0);
        item(5, 3, QStringLiteral("London Ale"), 1, 0, 6, 0.73, 0, 0);
        recipe.comments = QStringLiteral("A smooth amber.\r\n\r\nServe at 50F.");
    }

    HtmlPageOptions options(const QString& pageName = QStringLiteral("Amber Ale.htm")) const
    {
        // Only the page's file is set; everything else keeps the default of the options type,
        // which is what the first golden page records.
        HtmlPageOptions o;
        o.pageFile = path(pageName);
        return o;
    }

    // Compares with the golden page; with QV_WRITE_GOLDENS set, writes it instead.
    static void expectGolden(const QByteArray& bytes, const QString& name)
    {
        const QString file = testDataPath(QStringLiteral("library/html/") + name);
        // In a writing run the comparison below reads back the file just written, so it proves
        // nothing about the page. The new golden pages have to be looked over by eye.
        if (qEnvironmentVariableIsSet("QV_WRITE_GOLDENS")) writeFile(file, bytes);
        // Compared as std::string so that a mismatch is printed as text.
        EXPECT_EQ(bytes.toStdString(), readFile(file).toStdString()) << name.toStdString();
    }
};

TEST_F(HtmlPageTest, DefaultOptions)
{
    amberAle();
    const HtmlPageResult page = generateHtmlPage(recipe, options(), {});
    EXPECT_TRUE(page.complete);
    expectGolden(page.bytes, QStringLiteral("amber-default.htm"));
    // The mash and sparge water follow the mashed malt: 9 lbs.
    EXPECT_DOUBLE_EQ(recipe.recipe.mashWaterVolume, 9 * 0.3125);
    // 9 lbs at a sparge rate of 0.5 give 4.5. Had the unmashed half pound of crystal malt been
    // counted, it would be 4.75.
    EXPECT_DOUBLE_EQ(recipe.recipe.spargeVolume, 4.5);
}

TEST_F(HtmlPageTest, EveryOptionOnWithIncludeFiles)
{
    amberAle();
    recipe.recipe.recipeUnitType = 1; // metric: degrees C, rates per kilogram of grain
    const QString before = path(QStringLiteral("header.htm"));
    const QString after = path(QStringLiteral("footer.htm"));
    // Included as they are: CR LF, a lone CR and a last line without an end.
    writeFile(before, "<DIV class=\"top\">\r\n<IMG SRC=logo.gif>\rHome</DIV>");
    writeFile(after, "<P>Brewed in the garage\xA9</P>\r\n");
    HtmlPageOptions o = options(QStringLiteral("Amber Ale.HTML"));
    o.anchorName = QStringLiteral("recipe1");
    o.before = true;
    o.beforeFile = before;
    o.titleSize = 2;
    o.addTitle = true;
    // The text is joined straight to the recipe name, so the blank that parts them has to be in
    // the text itself.
    o.addTitleText = QStringLiteral("Award: ");
    o.download = true;
    // The download file's name is appended as it is, so the folder must bring its own closing
    // slash.
    o.ftpDir = QStringLiteral("ftp://brew.example/recipes/");
    o.costs = true;
    o.after = true;
    o.afterFile = after;
    const HtmlPageResult page = generateHtmlPage(recipe, o, {});
    expectGolden(page.bytes, QStringLiteral("amber-all-options.htm"));
}

TEST_F(HtmlPageTest, OptionsOffAndMissingIncludeFiles)
{
    amberAle();
    recipe.recipe.mashType = 0;
    recipe.recipe.idCode = fixedField(QString(), 10);
    recipe.recipe.agingTemp = -9999;
    recipe.recipe.fermentDuration = {0, 0, 0};
    recipe.recipe.carbonation = 2;
    recipe.recipe.primingComments = fixedField(QString(), 80);
    recipe.recipe.primingContainer = 3;
    recipe.comments = QStringLiteral("x");
    // A value that a calculation would not give: 9 lbs at 0.3125 would make 2.8125. If it is still
    // 1.5 at the end, nothing was written.
    recipe.recipe.mashWaterVolume = 1.5;
    HtmlPageOptions o = options();
    o.anchor = false;
    o.returnLink = false;
    o.before = true;
    o.beforeFile = path(QStringLiteral("nothere.htm"));
    o.after = true;
    o.afterFile = path(QStringLiteral("gone.htm"));
    o.addTitle = true;
    // Puts the added text after the recipe name instead of before it, hence the blank at the start
    // of the text below.
    o.addTitlePlace = 1;
    o.addTitleText = QStringLiteral(" (2nd place)");
    o.costs = true;
    QStringList missing;
    const HtmlPageResult page = generateHtmlPage(recipe, o, [&missing](const QString& p) { missing << p; });
    // Each missing file is reported once, the one for before the title first, and generation
    // carries on after both.
    EXPECT_EQ(missing, (QStringList{o.beforeFile, o.afterFile}));
    EXPECT_EQ(htmlFileNotFoundMessage(o.beforeFile), QStringLiteral("File '") + o.beforeFile + "' Not Found, Ignored");
    expectGolden(page.bytes, QStringLiteral("amber-options-off.htm"));
    // Without a mash the water volumes are left alone.
    EXPECT_DOUBLE_EQ(recipe.recipe.mashWaterVolume, 1.5);
}

// A recipe from someone else's file cannot put markup into the page.
TEST_F(HtmlPageTest, RecipeTextIsEscaped)
{
    recipe.recipe.recipeName = fixedField(QStringLiteral("<script>alert(1)</script> & \"Co\""), 60);
    recipe.recipe.dateCreated = fixedField(QStringLiteral("<b>"), 11);
    recipe.recipe.idCode = fixedField(QStringLiteral("a&b"), 10);
    recipe.recipe.primingComments = fixedField(QStringLiteral("</P>"), 80);
    item(1, 0, QStringLiteral("<img src=x onerror=y>"), 1, 0, 0, 1.036, 2, 0);
    // A kind that none of the other recipes use. Unlike a unit outside its list, it must not end
    // the page, which is expected to be complete.
    item(2, 7, QStringLiteral("odd kind"), 2, 0, 0, 0, 0, 0);
    recipe.comments = QStringLiteral("1 < 2 & \"3\"");
    // With costs asked for and none given, the cost row says so.
    HtmlPageOptions o = options(QStringLiteral("odd.htm"));
    o.costs = true;
    const HtmlPageResult page = generateHtmlPage(recipe, o, {});
    EXPECT_TRUE(page.complete);
    expectGolden(page.bytes, QStringLiteral("escaped.htm"));
    // These two checks do not rest on the golden page, so they still hold the rule when the golden
    // pages are being rewritten.
    EXPECT_FALSE(page.bytes.contains("<script>"));
    EXPECT_FALSE(page.bytes.contains("<img"));
}

// A bad index stops generation at that spot: what was written so far is returned, with the flag
// telling that the page is not complete.
TEST_F(HtmlPageTest, AnIndexOutsideItsListEndsThePage)
{
    amberAle();
    recipe.items[3].units = 9; // hops in a unit the weight list lacks
    const HtmlPageResult page = generateHtmlPage(recipe, options(), {});
    EXPECT_FALSE(page.complete);
    // The hops' quantity, 1.5, is already out when its unit is looked up, so the bytes end there,
    // without even the closing tags of the row.
    EXPECT_TRUE(page.bytes.endsWith("<TR><TD ALIGN=right> 1.5  "));
}

// The name offered for download is the page's own name without its folder, in lower case, with the
// recipe ending in place of the web one.
TEST_F(HtmlPageTest, DownloadFileName)
{
    EXPECT_EQ(downloadFileName(QStringLiteral("/web/Amber Ale.htm")), QStringLiteral("amber ale.qvr"));
    // The ending is recognised in capitals and in its four-letter form.
    EXPECT_EQ(downloadFileName(QStringLiteral("/web/X.HTML")), QStringLiteral("x.qvr"));
    // Both endings go, not just the last: "a.htm.htm" becomes "a.qvr" and not "a.htm.qvr".
    EXPECT_EQ(downloadFileName(QStringLiteral("/web/a.htm.htm")), QStringLiteral("a.qvr"));
}

} // namespace
} // namespace qv::test
