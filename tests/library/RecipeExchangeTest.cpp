/*
 * Drives the recipe exchange text in both directions, through strings, devices and files. Most
 * tests fill the fixture's current recipe, export it or build a text by hand, import into the same
 * object and compare. Import results depend on the preferences, which SetUp fixes and single tests
 * override before they import, and on the clock for a missing date. File errors surface through
 * the scripted prompt and the error log, while reading errors come back in the ImportResult. Since
 * current is both source and target, a test must copy what it wants to compare before it reads
 * back.
 */
#include "library/RecipeExchange.h"
#include "support/FailDevice.h"
#include "services/Global.h"
#include "common/AppPaths.h"
#include "common/RecipeRecords.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "library/RecipeCodec.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "support/QvTest.h"
#include "support/RandomValues.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

using namespace qv;
namespace ex = qv::exchange;

namespace {


// Builds one ingredient of kind 0 malt, 1 hops, 2 other or 3 yeast. The meaning of the doubles
// follows the kind: characteristic is a gravity such as 1.037 for malt, an alpha figure such as
// 5.5 for hops and a fraction such as 0.75 for yeast, and colorOrBoil is a colour for malt but
// minutes for hops. A mash of -1 means yes.
RecipeItemRecord item(int kind, const QString& name, double qty, int units, double characteristic = 0,
                      double colorOrBoil = 0, int mash = 0, double cost = 0)
{
    RecipeItemRecord it;
    it.itemType = static_cast<int16_t>(kind);
    it.itemName = fixedField(name, 50);
    it.quantity = qty;
    it.units = static_cast<int16_t>(units);
    it.characteristic = characteristic;
    it.colorOrBoilTime = colorOrBoil;
    it.mash = static_cast<int16_t>(mash);
    it.unitCost = cost;
    return it;
}

// Ingredients are stored from index 1, so list entry 0 lands in items[1] and items[0] is not
// touched. The list may hold at most kMaxRecipeItems entries, and slots past the new count keep
// what they held.
void setItems(RecipeData& d, const QList<RecipeItemRecord>& items)
{
    d.recipe.itemCount = static_cast<int16_t>(items.size());
    for (int i = 0; i < items.size(); ++i) d.items[i + 1] = items[i];
}

// A full recipe: every line of the format, values that survive the number forms.
void makeAmberAle(RecipeData& d)
{
    RecipeRecord& r = d.recipe;
    // Starts from a blank record so that tests calling this inside a loop do not inherit values
    // from the round before.
    r = RecipeRecord();
    r.recipeType = 0;
    r.recipeName = fixedField(QStringLiteral("Amber Ale, Batch 3"), 60);
    r.styleName = fixedField(QStringLiteral("American Amber Ale"), 60);
    r.dateCreated = fixedField(QStringLiteral("Dec-14-2026"), 11);
    r.idCode = fixedField(QStringLiteral("AA-3"), 10);
    r.labelText = fixedField(QStringLiteral("Smith, Jones & Co"), 35);
    r.recipeUnitType = 0;
    r.recipeVolumeUnits = 1;
    r.initialVolume = 6.5;
    r.finalVolume = 5;
    r.color = 12;
    r.bitterness = 35;
    r.originalGravity = 1.052;
    r.finalGravity = 1.013;
    r.alcohol = 5.1;
    r.boilTime = 60;
    r.mashType = 2;
    r.mashEfficiency = 75;
    r.mashRate = 1.25;
    r.mashTemp[0] = 122;
    r.mashTime[0] = 30;
    r.mashComments[0] = fixedField(QStringLiteral("Protein rest, stir well"), 40);
    r.mashTemp[1] = 152.5;
    r.mashTime[1] = 60;
    r.mashComments[1] = fixedField(QString(), 40);
    r.mashTemp[2] = 168; // no time: no line
    r.mashComments[2] = fixedField(QStringLiteral("Mash out"), 40);
    r.spargeVolume = 4.5;
    r.spargeUnits = 1;
    r.spargeTemp = 170;
    r.spargeRate = 0.5;
    r.fermentDuration = {7, 2, 1};
    r.fermentUnits = {0, 1, 2};
    r.fermentTemp = {65, 60, 50.5};
    r.fermentVessel = {0, 1, 2};
    r.primingContainer = 2;
    r.carbonation = 1;
    r.primingComments = fixedField(QStringLiteral("Gyle, 1 quart"), 80);
    r.agingCount = 4;
    r.agingUnits = 1;
    r.agingTemp = 55;
    // The order matters to callers that reach in by index: 1 to 3 are malts, 4 and 5 hops, 6 the
    // other ingredient and 7 the yeast. Moving an entry would make tests that change items[1],
    // items[4] or items[6] hit the wrong kind.
    setItems(d, {
        // Malt colours with a decimal travel as the recipe holds them.
        item(0, QStringLiteral("Pale Malt 2-Row"), 8.5, 0, 1.037, 1.8, -1, 1.25),
        item(0, QStringLiteral("Crystal 60, English"), 1, 0, 1.034, 60, -1),
        item(0, QStringLiteral("Amber DME"), 0.5, 2, 1.044, 8.5, 0, 3.5),
        item(1, QStringLiteral("Cascade"), 1, 1, 5.5, 60, 0, 1.1),
        item(1, QStringLiteral("Saaz"), 14, 3, 3.5, 5),
        item(2, QStringLiteral("Irish Moss"), 1, 5),
        item(3, QStringLiteral("Ale Yeast, dry"), 1, 0, 0.75, 0, 0, 2.95),
    });
    // Mixes the awkward cases for the comment block: outer blanks, which come back trimmed, quotes
    // followed by commas, and an empty line in the middle.
    d.comments = QStringLiteral("  Brewed with \"Bob\", and Al.\r\nSecond line, \"quoted, twice\"\r\n\r\nLast.  ");
}

class RecipeExchangeTest : public test::QvTest {
protected:
    // The base setup runs first and the preferences are set on top of it. Several differ from the
    // Amber Ale on purpose of contrast, such as a mash efficiency of 80 against 75 and a first
    // volume of 3.5 against 6.5, so a value taken from the preferences cannot pass for one read
    // from a file.
    void SetUp() override
    {
        QvTest::SetUp();
        Preferences& p = defaultSettings;
        p.RecipeType = 0;
        p.UnitMeasure = 0;
        p.VolumeUnits = 1;
        p.InitialBoil = 3.5;
        p.InitialFerm = 5;
        p.BoilTime = 60;
        p.MashEff = 80;
        p.MaltUnits = 0;
        p.HopsUnits = 1;
        p.OtherUnits = 5;
        p.YeastUnits = 0;
        p.YeastAttenuation = 0.72;
        p.IncludeCost = 0;
    }

    ex::ImportResult import(const QString& text, const ex::UniqueNameFn& unique = {})
    {
        // The text goes through Windows-1252 bytes, as a file would, and the result lands in
        // current. An empty unique function means no renaming is asked for.
        return ex::importRecipe(toCp1252(text), current, unique);
    }
    // An exchange text of the given lines after the header, CR LF line ends.
    static QString file(const QStringList& lines)
    {
        return QStringLiteral("<Recipe_Format_1.0>\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }
    // Exports the recipe, clears it and reads it back.
    void roundTrip()
    {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        ASSERT_EQ(ex::exportRecipe(current, buf), 0);
        // Junk in the name and comments shows that the import replaces them, which a plain blank
        // record could hide. The ASSERT macros leave just this helper and not the calling test, so
        // a caller goes on to its own checks after a failure here.
        current.recipe = RecipeRecord();
        current.recipe.recipeName = QStringLiteral("junk");
        current.items = {};
        current.comments = QStringLiteral("junk");
        const ex::ImportResult r = ex::importRecipe(buf.data(), current);
        ASSERT_TRUE(r.recognized);
        ASSERT_EQ(r.error, 0);
    }

    // The recipe written and read.
    RecipeData current;
};

// Fixed width fields come padded with blanks while comments and literals may not, so texts are
// compared after trimming.
QString t(const QString& s) { return trimBlanks(s); }

// Compares what the format carries, not the whole record: parts the writer leaves out, such as
// steps without a time, are skipped. The expected values are copies taken before the round trip,
// with ingredients from index 1.
void expectSameRecipe(const RecipeData& got, const RecipeRecord& a,
                      const std::array<RecipeItemRecord, kMaxRecipeItems + 1>& ai, const QString& comments)
{
    const RecipeRecord& b = got.recipe;
    EXPECT_EQ(b.recipeType, a.recipeType);
    EXPECT_EQ(t(b.recipeName), t(a.recipeName));
    EXPECT_EQ(t(b.styleName), t(a.styleName));
    EXPECT_EQ(t(b.dateCreated), t(a.dateCreated));
    EXPECT_EQ(t(b.idCode), t(a.idCode));
    EXPECT_EQ(t(b.labelText), t(a.labelText));
    EXPECT_EQ(b.recipeUnitType, a.recipeUnitType);
    EXPECT_EQ(b.recipeVolumeUnits, a.recipeVolumeUnits);
    EXPECT_DOUBLE_EQ(b.initialVolume, a.initialVolume);
    EXPECT_DOUBLE_EQ(b.finalVolume, a.finalVolume);
    EXPECT_DOUBLE_EQ(b.color, a.color);
    EXPECT_EQ(b.bitterness, a.bitterness);
    EXPECT_DOUBLE_EQ(b.originalGravity, a.originalGravity);
    EXPECT_DOUBLE_EQ(b.finalGravity, a.finalGravity);
    EXPECT_DOUBLE_EQ(b.alcohol, a.alcohol);
    EXPECT_DOUBLE_EQ(b.boilTime, a.boilTime);
    EXPECT_EQ(b.mashType, a.mashType);
    // With mash type 0 the writer puts out no efficiency, rate, step or sparge, so there is
    // nothing to compare.
    if (a.mashType != 0) {
        EXPECT_DOUBLE_EQ(b.mashEfficiency, a.mashEfficiency);
        EXPECT_DOUBLE_EQ(b.mashRate, a.mashRate);
        for (int s = 0; s < kMashSteps; ++s) {
            // A step without a positive time has no line in the text. The third Amber Ale step has
            // a temperature of 168 but no time and is passed over here.
            if (!(a.mashTime[s] > 0)) continue;
            EXPECT_DOUBLE_EQ(b.mashTemp[s], a.mashTemp[s]) << s;
            EXPECT_DOUBLE_EQ(b.mashTime[s], a.mashTime[s]) << s;
            EXPECT_EQ(t(b.mashComments[s]), t(a.mashComments[s])) << s;
        }
        EXPECT_DOUBLE_EQ(b.spargeVolume, a.spargeVolume);
        EXPECT_DOUBLE_EQ(b.spargeTemp, a.spargeTemp);
        EXPECT_DOUBLE_EQ(b.spargeRate, a.spargeRate);
        // The sparge unit is expected to follow the recipe's volume unit, not the value it had
        // before. A metric recipe with volume unit 4 and sparge unit 1 comes back with 4 in both.
        EXPECT_EQ(b.spargeUnits, a.recipeVolumeUnits);
    }
    for (int s = 0; s < 3; ++s) {
        if (!(a.fermentDuration[s] > 0)) continue;
        EXPECT_DOUBLE_EQ(b.fermentDuration[s], a.fermentDuration[s]) << s;
        EXPECT_EQ(b.fermentUnits[s], a.fermentUnits[s]) << s;
        EXPECT_DOUBLE_EQ(b.fermentTemp[s], a.fermentTemp[s]) << s;
        EXPECT_EQ(b.fermentVessel[s], a.fermentVessel[s]) << s;
    }
    EXPECT_EQ(b.primingContainer, a.primingContainer);
    EXPECT_EQ(b.carbonation, a.carbonation);
    EXPECT_EQ(t(b.primingComments), t(a.primingComments));
    EXPECT_EQ(b.agingCount, a.agingCount);
    // A count of 0 means no ageing line, so the unit and temperature are not compared then.
    if (a.agingCount > 0) {
        EXPECT_EQ(b.agingUnits, a.agingUnits);
        EXPECT_DOUBLE_EQ(b.agingTemp, a.agingTemp);
    }
    // Must stop here on a mismatch, since the loop below pairs the ingredients by position.
    ASSERT_EQ(b.itemCount, a.itemCount);
    for (int i = 1; i <= a.itemCount; ++i) {
        const RecipeItemRecord &x = ai[i], &y = got.items[i];
        EXPECT_EQ(y.itemType, x.itemType) << i;
        EXPECT_EQ(t(y.itemName), t(x.itemName)) << i;
        EXPECT_DOUBLE_EQ(y.quantity, x.quantity) << i;
        EXPECT_EQ(y.units, x.units) << i;
        // Costs travel only while the IncludeCost preference is 1; otherwise the ingredient comes
        // back with a cost of 0 whatever it had.
        EXPECT_DOUBLE_EQ(y.unitCost, defaultSettings.IncludeCost == 1 ? x.unitCost : 0) << i;
        // Yeast attenuation is a fraction in the record and a percentage in the text, 0.75 against
        // 75, so a tiny rounding difference is allowed.
        EXPECT_NEAR(y.characteristic, x.characteristic, 1e-12) << i;
        EXPECT_DOUBLE_EQ(y.colorOrBoilTime, x.colorOrBoilTime) << i;
        // Only malts are held to their mash flag.
        if (x.itemType == 0) {
            EXPECT_EQ(y.mash, x.mash) << i;
        }
    }
    // The reader hands comments back without outer blanks, so the original is trimmed before
    // comparing, while line breaks inside must match exactly.
    EXPECT_EQ(got.comments, t(comments));
}

// ---- writing ---------------------------------------------------------------------

TEST_F(RecipeExchangeTest, ExportedFileMatchesTheGoldenText)
{
    makeAmberAle(current);
    defaultSettings.IncludeCost = 1;
    const QString path = this->path(QStringLiteral("out/amber.qvr"));
    // The export does not create folders, as the failure test below shows, so the target folder
    // has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(ex::exportRecipeToFile(current, path));
    const QByteArray golden = readFile(test::testDataPath(QStringLiteral("library/amber-ale.qvr")));
    // Without this check a golden file that cannot be read and an export that wrote nothing could
    // compare equal as two empty arrays.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(readFile(path), golden);
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(RecipeExchangeTest, WriterFormsAndOptionalKeys)
{
    RecipeRecord& r = current.recipe;
    r.recipeName = fixedField(QStringLiteral("Plain"), 60);
    r.dateCreated = fixedField(QString(), 11);
    r.boilTime = 59.5;
    r.recipeVolumeUnits = 4;
    r.mashType = 0; // No Mash: efficiency and rate, step and sparge lines are left out
    // A time that would give a step line in a mashed recipe, set here to show that mash type 0
    // suppresses it.
    r.mashTime[0] = 60;
    r.fermentDuration = {0, 0, 0};
    r.agingCount = 0;
    // Puts the yeast before the other ingredient and uses a unit index of 99, which no list holds.
    // The yeast costs 4.50, but the first text must not show it because IncludeCost is still 0.
    setItems(current, {item(3, QStringLiteral("Lager Yeast"), 1, 2, 0.72, 0, 0, 4.5), item(2, QStringLiteral("Gypsum"), 1.256, 99)});
    const QString text = ex::exchangeText(current);
    // Index 0 is the header line. value() gives an empty string past the end, so a missing line
    // shows up as a failed comparison instead of a crash.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Each number in its pattern's form where that holds it, else whole: a
    // boil of 59.5 minutes is no 60.
    EXPECT_EQ(lines.value(1), QStringLiteral("<Recipe> Type=\"Ale\", Name=\"Plain\", BoilTime=59.5"));
    EXPECT_EQ(lines.value(2), QStringLiteral("<Volume> Initial=0.0, Final=0.0, Units=\"Liters\""));
    EXPECT_EQ(lines.value(6), QStringLiteral("<Yeast> Type=\"Lager Yeast\", Quantity=1.0, Units=\"Starter\", Attenuation=72"));
    // An index outside its list has no name: empty quotes, read back as the
    // default. A quantity keeps every decimal it has: 1.256 g is no 1.26.
    EXPECT_EQ(lines.value(7), QStringLiteral("<Other> Type=\"Gypsum\", Quantity=1.256, Units=\"\""));
    EXPECT_EQ(lines.value(8), QStringLiteral("<Mash> Type=\"No Mash\""));
    EXPECT_EQ(lines.value(9), QStringLiteral("<Priming> Container=\"Bottles\", Carbonation=\"Priming\", Comments=\"\""));
    EXPECT_EQ(lines.value(10), QStringLiteral("<Comments_Start>"));
    EXPECT_EQ(lines.value(11), QStringLiteral("\"\""));
    EXPECT_FALSE(text.contains(QStringLiteral("Sparge")));
    EXPECT_FALSE(text.contains(QStringLiteral("UnitCost"))); // costs only with the preference

    // Mashed: an efficiency of 0 is written as 100, rates of 0 as 0.40; 72.6 stays 72.6.
    r.mashType = 1;
    r.mashEfficiency = 0;
    // A temperature below one is written without its leading zero, as .5.
    r.mashTemp[0] = 0.5;
    r.mashTime[0] = 45;
    r.mashTime[1] = 0; // time 0: no line, whatever its comment
    r.mashComments[1] = QStringLiteral("ignored");
    r.agingCount = 2;
    r.agingUnits = 2;
    r.agingTemp = 0; // no Temp key
    r.fermentDuration[1] = 10.25;
    // A unit of -1 is outside the list just as 99 is, and also gives empty quotes.
    r.fermentUnits[1] = -1;
    r.fermentVessel[1] = 1;
    r.fermentTemp[1] = -2;
    // Neither index has a name of its own, yet the two do not end up as empty quotes like a bad
    // unit: 7 is written as "Other" and 9 as "None".
    r.primingContainer = 7;
    r.carbonation = 9;
    defaultSettings.IncludeCost = 1;
    QStringList l = ex::exchangeText(current).split(QStringLiteral("\r\n"));
    EXPECT_EQ(l.value(6), QStringLiteral("<Yeast> Type=\"Lager Yeast\", Quantity=1.0, Units=\"Starter\", Attenuation=72, UnitCost=4.50"));
    EXPECT_EQ(l.value(7), QStringLiteral("<Other> Type=\"Gypsum\", Quantity=1.256, Units=\"\"")); // cost 0: no key
    EXPECT_EQ(l.value(8), QStringLiteral("<Mash> Type=\"Partial\", Efficiency=100, Rate=0.40"));
    EXPECT_EQ(l.value(9), QStringLiteral("<Mash> Index=0, Temp=.5, Time=45"));
    EXPECT_EQ(l.value(10), QStringLiteral("<Sparge> Volume=0.0, Units=\"Liters\", Temp=0, Rate=0.40"));
    EXPECT_EQ(l.value(11), QStringLiteral("<Fermentation> Secondary=10.25, Units=\"\", Temp=-2, Vessel=\"Glass\""));
    EXPECT_EQ(l.value(12), QStringLiteral("<Priming> Container=\"Other\", Carbonation=\"None\", Comments=\"\""));
    EXPECT_EQ(l.value(13), QStringLiteral("<Aging> Count=2, Units=\"Months\""));
    r.mashEfficiency = 72.6;
    // The efficiency is a whole number in the text when it can be, as 100 above, but 72.6 must not
    // be rounded to 73.
    EXPECT_TRUE(ex::exchangeText(current).contains(QStringLiteral("Efficiency=72.6, ")));

    // A stage temperature not given is left out; a cost below a cent keeps its decimals.
    r.fermentTemp[1] = kNoTemperature;
    // Finds the yeast by its type. At two decimals 0.0016 would be written as 0.00 and the cost
    // would be lost on reading.
    for (RecipeItemRecord& it : current.items)
        if (it.itemType == 3) it.unitCost = 0.0016;
    l = ex::exchangeText(current).split(QStringLiteral("\r\n"));
    EXPECT_EQ(l.value(6), QStringLiteral("<Yeast> Type=\"Lager Yeast\", Quantity=1.0, Units=\"Starter\", Attenuation=72, UnitCost=0.0016"));
    EXPECT_EQ(l.value(11), QStringLiteral("<Fermentation> Secondary=10.25, Units=\"\", Vessel=\"Glass\""));
}

TEST_F(RecipeExchangeTest, NumbersUseAPointWhateverTheRegionalSettings)
{
    // Swaps the two separators of the US settings. A decimal comma in the text would clash with
    // the comma that divides its fields, so 6.5 written as 6,5 would be read as two fields.
    Regional de = Regional::usEnglish();
    de.decimalPoint = QLatin1Char(',');
    de.groupSeparator = QLatin1Char('.');
    setRegional(de);
    makeAmberAle(current);
    const QString text = ex::exchangeText(current);
    EXPECT_TRUE(text.contains(QStringLiteral("<Volume> Initial=6.5, Final=5.0, Units=\"US Gallons\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("Original=1.052, Final=1.013, Alcohol=5.1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Temp=152.5, Time=60")));
    // The reading runs under the same swapped settings, so a reader that followed them would take
    // the point as a group separator and miss 6.5 and 152.5.
    roundTrip();
    EXPECT_DOUBLE_EQ(current.recipe.initialVolume, 6.5);
    EXPECT_DOUBLE_EQ(current.recipe.mashTemp[1], 152.5);
}

TEST_F(RecipeExchangeTest, ExportFailuresAreReportedWithoutEndingTheProgram)
{
    makeAmberAle(current);
    // A folder that does not exist: reported, Cancel gives up, no file.
    prompt.answers = {MsgAnswer::Cancel};
    const QString missing = path(QStringLiteral("nowhere/amber.qvr"));
    EXPECT_FALSE(ex::exportRecipeToFile(current, missing));
    // One message means that Cancel ended the attempt; a second would mean that the export had
    // tried again.
    ASSERT_EQ(prompt.shown.size(), 1);
    // The file is named, not "export file".
    EXPECT_EQ(prompt.last().text, QStringLiteral("Path %1 Not Found").arg(missing));
    EXPECT_FALSE(QFile::exists(missing));

    // A folder where the file should be: one "Permission Denied" report, no retry.
    prompt.shown.clear();
    const QString folder = path(QStringLiteral("taken.qvr"));
    QDir().mkpath(folder);
    EXPECT_FALSE(ex::exportRecipeToFile(current, folder));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("Permission Denied on File %1").arg(folder));

    // A full disk: reported with OK/Cancel and written again after OK; the old
    // file stays as it was while writing fails.
    const QString target = path(QStringLiteral("amber.qvr"));
    // Known old contents make it visible whether a failed export touches the existing file.
    writeFile(target, "old contents");
    prompt.shown.clear();
    qv::testing::failWritesAfter(QStringLiteral("amber.qvr"), 0);
    prompt.answers = {MsgAnswer::OK};
    // The write failure is lifted from inside the message, before the answer OK takes effect, so
    // the first attempt fails and the second goes through. Lifting it earlier would mean no
    // message, and never lifting it would make every retry fail.
    prompt.onMessage = [&](const test::ShownMessage&) { qv::testing::failWritesAfter(QString(), 0); };
    EXPECT_TRUE(ex::exportRecipeToFile(current, target));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("The Disk is Full"));
    // The whole text must be there once, with nothing left of the old contents or of the broken
    // first attempt.
    EXPECT_EQ(readFile(target), toCp1252(ex::exchangeText(current)));

    // The handler has to go before the next part, or it would lift the failure again and the disk
    // would no longer be full while Cancel is tested.
    prompt.onMessage = nullptr;
    prompt.shown.clear();
    writeFile(target, "old contents");
    qv::testing::failWritesAfter(QStringLiteral("amber.qvr"), 0);
    prompt.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(ex::exportRecipeToFile(current, target));
    EXPECT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(readFile(target), QByteArray("old contents"));

    // Every report went to the error log as survivable.
    const QByteArray log = readFile(paths::errorLogPath());
    // The target is the same path in both disk-full attempts, so its log entry can come from
    // either.
    EXPECT_TRUE(log.contains("In Function RecipeList!exportRecipe"));
    EXPECT_TRUE(log.contains("Affecting File: " + QFile::encodeName(target)));
    EXPECT_FALSE(log.contains("Terminating"));
}

// Works on the device form of the export, which returns an error number and has no file name or
// prompt: 0 stands for success and anything else for failure.
TEST_F(RecipeExchangeTest, ExportToADeviceThatRefusesWrites)
{
    makeAmberAle(current);
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_NE(ex::exportRecipe(current, readOnly), 0);

    // A device that fills up part-way: the failure comes back, not a success.
    test::FailDevice full(100);
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    EXPECT_NE(ex::exportRecipe(current, full), 0);
    EXPECT_EQ(full.written(), toCp1252(ex::exchangeText(current)).left(100));
    // Room for 1,048,576 bytes, far more than the recipe needs, to show that the failure above
    // came from the limit and not from this kind of device.
    test::FailDevice roomy(1 << 20);
    ASSERT_TRUE(roomy.open(QIODevice::WriteOnly));
    EXPECT_EQ(ex::exportRecipe(current, roomy), 0);
    EXPECT_EQ(roomy.written(), toCp1252(ex::exchangeText(current)));
}

// ---- round trips ----------------------------------------------------------------

struct SystemCase {
    const char* name;
    int unitType;
    int volumeUnit;
    int maltUnit;
    int hopUnit;
};

TEST_F(RecipeExchangeTest, RoundTripKeepsTheRecipeInEveryMeasureSystem)
{
    const SystemCase cases[] = {
        {"US", 0, 1, 0, 1},
        {"metric", 1, 4, 2, 3},
        {"metric hectolitres", 1, 3, 2, 3},
        {"imperial", 2, 6, 0, 1},
        {"imperial quarts", 2, 7, 0, 1},
    };
    for (const SystemCase& c : cases) {
        SCOPED_TRACE(c.name);
        makeAmberAle(current);
        current.recipe.recipeUnitType = static_cast<int16_t>(c.unitType);
        current.recipe.recipeVolumeUnits = static_cast<int16_t>(c.volumeUnit);
        // Items 1 and 4 are the first malt and the first hop of the Amber Ale; the others keep
        // their units, so each recipe mixes units from different systems.
        current.items[1].units = static_cast<int16_t>(c.maltUnit);
        current.items[4].units = static_cast<int16_t>(c.hopUnit);
        // The metric cases run with costs and the others without, so both branches of the cost
        // check in expectSameRecipe are used.
        defaultSettings.IncludeCost = c.unitType == 1 ? 1 : 0;
        // The preferences point elsewhere, so nothing comes back from them by accident.
        defaultSettings.UnitMeasure = static_cast<int16_t>((c.unitType + 1) % 3);
        defaultSettings.VolumeUnits = 0;
        // These copies must be taken before roundTrip, which clears the recipe it then reads into.
        const RecipeRecord before = current.recipe;
        const auto items = current.items;
        const QString comments = current.comments;
        roundTrip();
        expectSameRecipe(current, before, items, comments);
        EXPECT_TRUE(prompt.shown.isEmpty());
    }
}

// Random recipes on the five desktops, with figures as a brewer types them
// (one to five decimals), as the program works them out (a volume or a cost
// converted from another unit, a temperature from Fahrenheit, a gravity or
// colour worked out from the ingredients) and of two decimals (colours): the
// recipe read back holds the very numbers it was written from.
TEST_F(RecipeExchangeTest, RandomRecipesComeBackWhole)
{
    // A fixed seed makes a failing recipe come up again on the next run. Adding or removing a
    // random call below changes the values of everything after it.
    test::RandomValues random(test::kPropertySeed + 3);
    defaultSettings.IncludeCost = 1;
    auto typed = [&random](double below) { return random.typed(5, below); };
    // Zero has a meaning of its own in the format: a rate of 0 is written as 0.40 and a stage or
    // step of length 0 is left out. Such values could not come back as they were, so a drawn 0 is
    // replaced, for example by 90 / 7, about 12.857, for a step time.
    auto positive = [&random](double below) {
        const double v = random.typed(5, below);
        return v > 0 ? v : below / 7;
    };
    // In about 30 of 100 cases the figure gets a long tail of decimals, as 5 becoming 1.32086 and
    // more digits, which tests that the writer keeps every digit a double needs.
    auto workedOut = [&random](double v) { return random.chance(30) ? v / 3.785411784 : v; };
    int recipes = 0;
    for (const char* desktop : test::kExportDesktops) {
        test::useRegional(desktop);
        for (int round = 0; round < 6; ++round, ++recipes) {
            SCOPED_TRACE(std::string(desktop) + ", recipe " + std::to_string(round));
            makeAmberAle(current);
            RecipeRecord& r = current.recipe;
            r.initialVolume = workedOut(positive(30));
            r.finalVolume = workedOut(positive(25));
            r.color = random.chance(50) ? random.withDecimals(2, 40) : typed(40) / 3;
            r.bitterness = static_cast<int16_t>(random.whole(0, 120));
            r.originalGravity = 1 + positive(0.12) / 3;
            r.finalGravity = 1 + random.withDecimals(static_cast<int>(random.whole(3, 5)), 0.02);
            // May come out negative, as the final gravity is drawn separately and can exceed the
            // original: 1.010 and 1.015 give about -0.656. The format has to carry that as well.
            r.alcohol = (r.originalGravity - r.finalGravity) * 131.25;
            // Has to be settled before the ingredient loop, where it caps the hop boil times.
            r.boilTime = random.chance(50) ? random.withDecimals(1, 120) : static_cast<double>(random.whole(30, 120));
            r.mashEfficiency = positive(100);
            r.mashRate = workedOut(positive(3));
            for (int step = 0; step < 3; ++step) {
                // A typed 152.5 turns into 66.9444 and so on, a figure without a short decimal
                // form.
                r.mashTemp[step] = (random.withDecimals(1, 170) - 32) * 5 / 9;
                r.mashTime[step] = positive(90);
            }
            r.spargeVolume = workedOut(positive(10));
            r.spargeTemp = typed(180);
            r.spargeRate = positive(2);
            for (int stage = 0; stage < 3; ++stage) {
                r.fermentDuration[stage] = positive(30);
                // In about 20 of 100 cases the stage has no temperature. Its key is then left out,
                // and the reader must put kNoTemperature back rather than 0.
                r.fermentTemp[stage] = random.chance(20) ? kNoTemperature : (typed(70) - 32) * 5 / 9;
            }
            // At least 1, because with a count of 0 the ageing line would be missing and its
            // temperature could not come back.
            r.agingCount = static_cast<int16_t>(random.whole(1, 12));
            // Must not be 0, for which the writer leaves out the Temp key.
            r.agingTemp = positive(60);
            for (int i = 1; i <= r.itemCount; ++i) {
                RecipeItemRecord& it = current.items[i];
                // Both amount and cost are sometimes scaled by a conversion factor, one by
                // multiplying and one by dividing, to get figures with many decimals.
                it.quantity = random.chance(30) ? positive(20) * 0.45359237 : positive(20);
                it.unitCost = random.chance(30) ? positive(10) / 0.45359237 : positive(10);
                switch (it.itemType) {
                case 0:
                    it.characteristic = 1 + random.withDecimals(static_cast<int>(random.whole(3, 4)), 0.05);
                    it.colorOrBoilTime = random.chance(50) ? random.withDecimals(2, 500) : typed(500) / 3;
                    break;
                case 1:
                    it.characteristic = typed(20);
                    // No longer than the recipe's boil, which a hop's would lengthen.
                    it.colorOrBoilTime = std::min(r.boilTime, typed(120));
                    break;
                // Both branches stay from 0.5 up to 0.95. The reader replaces attenuation outside
                // its accepted range with the preference, as the single key test shows for 40 and
                // 96, so a wider range here would fail without any loss of digits.
                case 3: it.characteristic = random.chance(30) ? 0.5 + typed(1.35) / 3 : 0.5 + random.typed(4, 0.45); break;
                default: break;
                }
            }
            const RecipeData before = current;
            const QString text = ex::exchangeText(current);
            roundTrip();
            SCOPED_TRACE(text.toStdString());
            const RecipeRecord &a = before.recipe, &b = current.recipe;
            // Each pair holds the figure before writing and the figure read back. They are
            // compared for exact equality, unlike in expectSameRecipe, so a difference in the last
            // bit already fails.
            const std::pair<const char*, std::pair<double, double>> figures[] = {
                {"initial volume", {a.initialVolume, b.initialVolume}},
                {"final volume", {a.finalVolume, b.finalVolume}},
                {"colour", {a.color, b.color}},
                {"bitterness", {a.bitterness, b.bitterness}},
                {"original gravity", {a.originalGravity, b.originalGravity}},
                {"final gravity", {a.finalGravity, b.finalGravity}},
                {"alcohol", {a.alcohol, b.alcohol}},
                {"boil time", {a.boilTime, b.boilTime}},
                {"efficiency", {a.mashEfficiency, b.mashEfficiency}},
                {"mash rate", {a.mashRate, b.mashRate}},
                {"sparge volume", {a.spargeVolume, b.spargeVolume}},
                {"sparge temperature", {a.spargeTemp, b.spargeTemp}},
                {"sparge rate", {a.spargeRate, b.spargeRate}},
                {"ageing", {a.agingCount, b.agingCount}},
                {"ageing temperature", {a.agingTemp, b.agingTemp}},
            };
            for (const auto& [name, pair] : figures) EXPECT_EQ(pair.second, pair.first) << name;
            for (int step = 0; step < 3; ++step) {
                EXPECT_EQ(b.mashTemp[step], a.mashTemp[step]) << "step " << step;
                EXPECT_EQ(b.mashTime[step], a.mashTime[step]) << "step " << step;
            }
            // The arrays can be compared whole because all three durations are positive, so no
            // stage was left out of the text.
            EXPECT_EQ(b.fermentDuration, a.fermentDuration);
            EXPECT_EQ(b.fermentTemp, a.fermentTemp);
            ASSERT_EQ(b.itemCount, a.itemCount);
            for (int i = 1; i <= a.itemCount; ++i) {
                const RecipeItemRecord &x = before.items[i], &y = current.items[i];
                EXPECT_EQ(y.quantity, x.quantity) << i;
                EXPECT_EQ(y.unitCost, x.unitCost) << i;
                EXPECT_EQ(y.characteristic, x.characteristic) << i;
                EXPECT_EQ(y.colorOrBoilTime, x.colorOrBoilTime) << i;
            }
        }
    }
    // Five desktops with six recipes each. The count fails if the desktop list changes or a loop
    // ends early.
    EXPECT_EQ(recipes, 30);
}

TEST_F(RecipeExchangeTest, CommasTildesAndQuotesSurviveWhereTheFormatAllows)
{
    makeAmberAle(current);
    // Puts commas at both ends and a quote inside the name, where careless splitting or trimming
    // would lose them.
    current.recipe.recipeName = fixedField(QStringLiteral(",Smith, \"Big\" Ale,"), 60);
    current.recipe.styleName = fixedField(QStringLiteral("Red, Amber"), 60);
    current.recipe.idCode = fixedField(QStringLiteral("A,1"), 10);
    current.recipe.labelText = fixedField(QStringLiteral("From the cellar, 2026"), 35);
    current.recipe.mashComments[0] = fixedField(QStringLiteral("Stir, rest, stir"), 40);
    current.recipe.primingComments = fixedField(QStringLiteral("Corn sugar, 3/4 cup, boiled"), 80);
    current.items[6].itemName = fixedField(QStringLiteral("Moss ~ Whirlfloc, mixed"), 50);
    current.comments = QStringLiteral("\"Quoted\" start, then ,commas,\r\n\"\"double\"\" quotes\r\nend \"");
    const QString text = ex::exchangeText(current);
    // Names carry a comma as "~", whereas the mash and priming comments use the cedilla U+00B8, a
    // single byte 0xB8 in Windows-1252. The reader turns both back into commas.
    EXPECT_TRUE(text.contains(QStringLiteral("Name=\"~Smith~ \"Big\" Ale~\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("Type=\"Moss ~ Whirlfloc~ mixed\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("Comments=\"Stir\u00b8 rest\u00b8 stir\"")));
    EXPECT_TRUE(toCp1252(text).contains("Stir\xb8 rest"));
    roundTrip();
    EXPECT_EQ(t(current.recipe.recipeName), QStringLiteral(",Smith, \"Big\" Ale,"));
    EXPECT_EQ(t(current.recipe.styleName), QStringLiteral("Red, Amber"));
    EXPECT_EQ(t(current.recipe.idCode), QStringLiteral("A,1"));
    EXPECT_EQ(t(current.recipe.labelText), QStringLiteral("From the cellar, 2026"));
    EXPECT_EQ(t(current.recipe.mashComments[0]), QStringLiteral("Stir, rest, stir"));
    EXPECT_EQ(t(current.recipe.primingComments), QStringLiteral("Corn sugar, 3/4 cup, boiled"));
    // Every "~" read becomes a comma, also one the name held from the start.
    EXPECT_EQ(t(current.items[6].itemName), QStringLiteral("Moss , Whirlfloc, mixed"));
    EXPECT_EQ(current.comments, QStringLiteral("\"Quoted\" start, then ,commas,\r\n\"\"double\"\" quotes\r\nend \""));
}

TEST_F(RecipeExchangeTest, CommentLineBreaksBecomeCrLf)
{
    // Holds a lone LF, a lone CR and a CR LF pair. Each must give one CR LF, so the pair may not
    // be treated as two breaks.
    current.comments = QStringLiteral("one\ntwo\rthree\r\nfour");
    EXPECT_TRUE(ex::exchangeText(current).contains(QStringLiteral("\"one\r\ntwo\r\nthree\r\nfour\"\r\n")));
    roundTrip();
    EXPECT_EQ(current.comments, QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
}

// ---- reading -------------------------------------------------------------------------

// The whole recipe as the store would write it.
QByteArray currentRecipeBytes(const RecipeData& d)
{
    QByteArray b = encodeRecipeRecord(d.recipe);
    // Covers all slots and not just those up to itemCount, so that a stray write into an unused
    // ingredient shows as well.
    for (int i = 1; i <= kMaxRecipeItems; ++i) b += encodeRecipeItem(d.items[i]);
    return b + toCp1252(d.comments);
}

TEST_F(RecipeExchangeTest, TextWithoutTheHeaderIsNotRecognizedAndChangesNothing)
{
    makeAmberAle(current);
    // Taken once before the loop: the recipe must still have these bytes after each of the refused
    // texts, so no reset is needed between them.
    const QByteArray before = currentRecipeBytes(current);
    const QString cases[] = {
        QString(),
        QStringLiteral("<Recipe> Type=\"Ale\", Name=\"No header\"\r\n<End_Recipe_Format>\r\n"),
        QStringLiteral("<recipe_format_1.0>\r\n<Recipe> Name=\"Lower case\"\r\n"),
        // The header as the last field of the file.
        QStringLiteral("junk\r\n<Recipe_Format_1.0>\r\n"),
        QStringLiteral("<Recipe_Format_1.0>"),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        prompt.shown.clear();
        const ex::ImportResult r = import(text);
        EXPECT_FALSE(r.recognized);
        EXPECT_EQ(r.error, 0);
        EXPECT_TRUE(prompt.shown.isEmpty()); // the window tells the user
        EXPECT_EQ(currentRecipeBytes(current), before);
    }

    // A file that cannot be opened is not recognized either.
    prompt.shown.clear();
    const ex::ImportResult r = ex::importRecipeFromFile(path(QStringLiteral("missing.qvr")), current);
    EXPECT_FALSE(r.recognized);
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(currentRecipeBytes(current), before);
}

TEST_F(RecipeExchangeTest, JunkBeforeTheHeaderIsSkipped)
{
    // The junk holds commas and an unclosed quote, and it ends with a quoted value that runs over
    // two lines and contains the header words. The header line added by file() follows it, and the
    // recipe after that is the one to be found.
    const QString text = QStringLiteral("From: a brewer\r\nSubject: my recipe, enjoy\r\n\r\n\"quoted\r\n<Recipe_Format_1.0>\"\r\n") +
                         file({QStringLiteral("<Recipe> Type=\"Lager\", Name=\"Found\", BoilTime=75"),
                               QStringLiteral("<End_Recipe_Format>")});
    const QString path = this->path(QStringLiteral("mail.qvr"));
    writeFile(path, toCp1252(text));
    const ex::ImportResult r = ex::importRecipeFromFile(path, current);
    EXPECT_TRUE(r.recognized);
    EXPECT_EQ(r.error, 0);
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(t(current.recipe.recipeName), QStringLiteral("Found"));
    EXPECT_EQ(current.recipe.recipeType, 1);
    EXPECT_EQ(current.recipe.boilTime, 75);
}

TEST_F(RecipeExchangeTest, ValuesTheFileDoesNotGiveTakeTheNewRecipeDefaults)
{
    // Gives each unit preference a value other than the one in SetUp, so a unit in the result can
    // be traced to its preference.
    defaultSettings.UnitMeasure = 2;
    defaultSettings.VolumeUnits = 7;
    defaultSettings.MaltUnits = 2;
    defaultSettings.HopsUnits = 3;
    defaultSettings.OtherUnits = 9;
    defaultSettings.YeastUnits = 1;
    // Fixes today as 5 March 2027, the date the recipe must get when the text has no Date key.
    clock.current = QDateTime(QDate(2027, 3, 5), QTime(9, 0));
    // Slot 5 lies past the four ingredients in the text. The import is expected to leave such
    // slots as they are, so itemCount alone says which ones count.
    current.items[5].itemName = QStringLiteral("left alone");
    ASSERT_TRUE(import(file({QStringLiteral("<Recipe> Name=\"Sparse\""), QStringLiteral("<Malt> Type=\"Pale\", Quantity=9"),
                             QStringLiteral("<Hops> Type=\"Fuggle\""), QStringLiteral("<Other> Type=\"Salt\", Units=\"Pinch\""),
                             QStringLiteral("<Yeast> Type=\"Wyeast\", Units=\"Tube\"")}))
                    .recognized);
    const RecipeRecord& r = current.recipe;
    EXPECT_EQ(t(r.recipeName), QStringLiteral("Sparse"));
    EXPECT_EQ(t(r.dateCreated), QStringLiteral("Mar-05-2027"));
    // The first volume comes from InitialBoil and the final one from InitialFerm, both set in
    // SetUp.
    EXPECT_DOUBLE_EQ(r.initialVolume, 3.5);
    EXPECT_DOUBLE_EQ(r.finalVolume, 5);
    EXPECT_DOUBLE_EQ(r.boilTime, 60);
    EXPECT_DOUBLE_EQ(r.mashEfficiency, 80);
    EXPECT_EQ(r.recipeId, 0);
    // No volume units in the file: the preference units, not -1.
    EXPECT_EQ(r.recipeUnitType, 2);
    EXPECT_EQ(r.recipeVolumeUnits, 7);
    ASSERT_EQ(r.itemCount, 4);
    EXPECT_EQ(current.items[1].units, 2); // no Units key
    EXPECT_EQ(current.items[2].units, 3);
    EXPECT_EQ(current.items[3].units, 9); // unknown name
    EXPECT_EQ(current.items[4].units, 3);
    EXPECT_EQ(current.items[5].itemName, QStringLiteral("left alone"));
    EXPECT_EQ(current.comments, QString());
}

// Here value is the raw text after the equals sign, with quotes included where the file would have
// them, so numbers and names can be tested alike.
struct VolumeCase {
    const char* value;
    int unitType;
    int volumeUnit;
};

TEST_F(RecipeExchangeTest, VolumeUnitsAsNameOrAsMeasureSystem)
{
    // Measure system 1 with unit 3 is not the usual pair for that system, which is 1 with 4. A
    // fall back to the preferences can therefore be told apart from a plain 1 in the file.
    defaultSettings.UnitMeasure = 1;
    defaultSettings.VolumeUnits = 3;
    // Names ignore letter case and outer blanks. Of a number the leading part counts and its
    // decimals are dropped, so 2.9 acts as 2 and "1 metric" as 1. Text that is neither, like
    // "Gallons", and a number past the last system, like 3, give US gallons. The sign is looked at
    // before the decimals go, so -0.5 falls back to the preferences and does not count as 0.
    const VolumeCase cases[] = {
        // The name the writer writes: that unit, and its measure system.
        {"\"US Barrels\"", 0, 0}, {"\"US Quarts\"", 0, 2}, {"\"HectoLiters\"", 1, 3}, {"\" liters \"", 1, 4},
        {"\"Imp Barrels\"", 2, 5}, {"\"Imp Quarts\"", 2, 7},
        // A number, as older files carry: the measure system and its usual unit.
        {"0", 0, 1}, {"1", 1, 4}, {"2", 2, 6}, {"2.9", 2, 6}, {"3", 0, 1}, {"1 metric", 1, 4}, {"\"Gallons\"", 0, 1},
        // A negative number or an empty value: the preference units.
        {"-1", 1, 3}, {"-0.5", 1, 3}, {"\"\"", 1, 3},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(import(file({QStringLiteral("<Recipe> Name=\"V\""),
                                 QStringLiteral("<Volume> Initial=4, Final=3, Units=") + QLatin1String(c.value)}))
                        .recognized);
        EXPECT_EQ(current.recipe.recipeUnitType, c.unitType);
        EXPECT_EQ(current.recipe.recipeVolumeUnits, c.volumeUnit);
    }
    // A number sets the unit only while none is set yet.
    ASSERT_TRUE(import(file({QStringLiteral("<Recipe> Name=\"V\""), QStringLiteral("<Volume> Units=2"),
                             QStringLiteral("<Volume> Units=1")}))
                    .recognized);
    EXPECT_EQ(current.recipe.recipeUnitType, 1);
    EXPECT_EQ(current.recipe.recipeVolumeUnits, 6);
}

TEST_F(RecipeExchangeTest, OlderFormsAreRead)
{
    ASSERT_TRUE(import(file({
                           QStringLiteral("<Recipe> Type=\"Ale\", Name=\"Old One\", BoilTime=90"),
                           QStringLiteral("<Volume> Initial=6.0, Final=5.0, Units=0"),
                           QStringLiteral("<Malt> Type=\"Light DME\", Quantity=3, Units=\"Lbs\""),
                           QStringLiteral("<Malt> Type=\"Corn Sugar\", Quantity=1, Units=\"Lbs\""),
                           QStringLiteral("<Malt> Type=\"Maple SYRUP\", Quantity=1, Units=\"Lbs\""),
                           QStringLiteral("<Malt> Type=\"Pale Malt\", Quantity=8, Units=\"Lbs\""),
                           QStringLiteral("<Malt> Type=\"Pale Malt\", Quantity=8, Units=\"lbs\", Mash=\"No\""),
                           QStringLiteral("<Malt> Type=\"Wheat DME\", Quantity=8, Units=\"Lbs\", Mash=\"Yes\""),
                           QStringLiteral("<Mash> Type=\"infusion\", Efficiency=70"),
                           QStringLiteral("<Sparge> Quarts=20, Temp=168, pH=5.7"),
                           QStringLiteral("<Conditioning> Container=\"Kegs\", Carbonation=\"Forced CO2\", Comments=\"Cold\u00b8 slow\""),
                           QStringLiteral("<End_Recipe_Format>"),
                       }))
                    .recognized);
    const RecipeRecord& r = current.recipe;
    EXPECT_EQ(r.recipeUnitType, 0);
    EXPECT_EQ(r.recipeVolumeUnits, 1);
    ASSERT_EQ(r.itemCount, 6);
    // Without a Mash key the name decides: the DME, sugar and syrup lines give 0, in any letter
    // case, and the plain malt gives -1. A Mash key goes before the name, so the fifth malt is 0
    // in spite of its name and the Wheat DME is -1.
    const int mash[] = {0, 0, 0, -1, 0, -1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(current.items[i + 1].mash, mash[i]) << i;
    EXPECT_EQ(current.items[5].units, 0); // unit names ignore letter case
    // The lower case "infusion" is still found as type 2, so mash types ignore letter case, unlike
    // the priming container in the next test.
    EXPECT_EQ(r.mashType, 2);
    // The older key gives quarts and the record holds gallons: 20 / 4 = 5, with unit 1 for US
    // gallons.
    EXPECT_DOUBLE_EQ(r.spargeVolume, 5);
    EXPECT_EQ(r.spargeUnits, 1);
    EXPECT_DOUBLE_EQ(r.spargeTemp, 168);
    // The older Conditioning tag fills the same fields as Priming, and the cedilla in its comment
    // is read back as a comma.
    EXPECT_EQ(r.primingContainer, 1);
    EXPECT_EQ(r.carbonation, 2);
    EXPECT_EQ(t(r.primingComments), QStringLiteral("Cold, slow"));
}

TEST_F(RecipeExchangeTest, ReadingRulesOfSingleKeys)
{
    ASSERT_TRUE(import(file({
                           QStringLiteral("<Recipe> Type=\"Cider\", Name=\"Keys\", BoilTime=60, boiltime=120, Code=\"C1\""),
                           QStringLiteral("<Bitterness> Value=40.5, Units=\"IBU\""),
                           QStringLiteral("<Color> Value=60 SRM"),
                           QStringLiteral("<Hops> Type=\"Magnum\", Quantity=1, Units=\"Oz\", Alpha=14, BoilTime=90"),
                           QStringLiteral("<Yeast> Type=\"A\", Attenuation=40"),
                           QStringLiteral("<Yeast> Type=\"B\", Attenuation=96"),
                           QStringLiteral("<Yeast> Type=\"C\", Attenuation=95"),
                           QStringLiteral("<Mash> Type=\"Step Infusion\""),
                           QStringLiteral("<Mash> Index=13, Temp=150, Time=10"),
                           QStringLiteral("<Mash> Index=2.5, Temp=150, Time=10, Comments=\"two\""),
                           QStringLiteral("<Mash> Temp=140"),
                           QStringLiteral("<Sparge> Units=\"liters\""),
                           QStringLiteral("<Fermentation> Units=\"Weeks\", Tertiary=3, Temp=45, Vessel=\"steel\""),
                           QStringLiteral("<Aging> Count=2.5, Units=\"Months\", Temp=50"),
                           QStringLiteral("<Unknown> Count=9"),
                           QStringLiteral("<Priming> Container=\"kegs\", Comments=\"none\""),
                       }))
                    .recognized);
    const RecipeRecord& r = current.recipe;
    EXPECT_EQ(r.recipeType, 3);
    EXPECT_EQ(t(r.idCode), QStringLiteral("C1"));
    // Keys are compared with their letter case: boiltime is ignored; a hop boil
    // time above the recipe's raises it.
    EXPECT_DOUBLE_EQ(r.boilTime, 90);
    // 40.5 goes to the even neighbour 40, where rounding halves up would give 41.
    EXPECT_EQ(r.bitterness, 40); // halves to even
    // The leading number is enough here and the text after it is ignored. The boil time is
    // stricter: there "60 min" is an error.
    EXPECT_DOUBLE_EQ(r.color, 60);
    // Attenuations of 40 and 96 are refused and replaced by the preference of 0.72, while 95 is
    // still accepted and becomes 0.95.
    EXPECT_DOUBLE_EQ(current.items[2].characteristic, 0.72);
    EXPECT_DOUBLE_EQ(current.items[3].characteristic, 0.72);
    EXPECT_DOUBLE_EQ(current.items[4].characteristic, 0.95);
    EXPECT_EQ(r.mashType, 3);
    // The index of 2.5 leads to step 2. The line with index 13 lies past the steps and must be
    // dropped without an error.
    EXPECT_DOUBLE_EQ(r.mashTemp[2], 150);
    EXPECT_EQ(t(r.mashComments[2]), QStringLiteral("two"));
    EXPECT_DOUBLE_EQ(r.mashTemp[0], 140); // no Index: step 0
    EXPECT_EQ(r.spargeUnits, 1);          // exact names only
    // Units before the stage name go to the primary stage.
    EXPECT_EQ(r.fermentUnits[0], 1);
    EXPECT_DOUBLE_EQ(r.fermentDuration[2], 3);
    EXPECT_DOUBLE_EQ(r.fermentTemp[2], 45);
    EXPECT_EQ(r.fermentVessel[2], 0);
    // The count of 2.5 is held as a whole number and ends as 2, with unit 2 for months.
    EXPECT_EQ(r.agingCount, 2);
    EXPECT_EQ(r.agingUnits, 2);
    EXPECT_DOUBLE_EQ(r.agingTemp, 50);
    EXPECT_EQ(r.primingContainer, 0); // exact names only
}

TEST_F(RecipeExchangeTest, AnImportedNameAlreadyListedIsMadeUnique)
{
    // Records each call, so the test can check both what the function was asked and how often.
    QStringList asked;
    const auto unique = [&](const QString& name) {
        asked << name;
        return name == QStringLiteral("Stout, Dry") ? name + QStringLiteral(" (Duplicate)") : name;
    };
    ASSERT_TRUE(import(file({QStringLiteral("<Recipe> Type=\"Ale\", Name=\"Stout~ Dry\"")}), unique).recognized);
    // Asked once, and with the comma already back in place of "~". Asking with the raw text would
    // miss a listed "Stout, Dry".
    EXPECT_EQ(asked, QStringList{QStringLiteral("Stout, Dry")});
    EXPECT_EQ(t(current.recipe.recipeName), QStringLiteral("Stout, Dry (Duplicate)"));
}

TEST_F(RecipeExchangeTest, TwentySixthIngredientStopsTheReadingWithTheRecipeAsRead)
{
    QStringList lines{QStringLiteral("<Recipe> Type=\"Ale\", Name=\"Kitchen Sink\", BoilTime=45")};
    // One more than the 25 a recipe holds. A single arg() call fills both %1 marks, so the number
    // also serves as the quantity.
    for (int i = 1; i <= 26; ++i) lines << QStringLiteral("<Other> Type=\"Spice %1\", Quantity=%1, Units=\"Tsp\"").arg(i);
    // These lines stand after the ingredient that does not fit, so none of them may have an
    // effect.
    lines << QStringLiteral("<Mash> Type=\"Infusion\"") << QStringLiteral("<Comments_Start>") << QStringLiteral("\"lost\"");
    // The old recipe has mash type 2 and a comment. Finding 0 and an empty text afterwards proves
    // that the import clears both before it reads, even if the reading stops early.
    makeAmberAle(current);
    const ex::ImportResult r = import(file(lines));
    EXPECT_TRUE(r.recognized);
    EXPECT_EQ(r.error, errSubscriptRange);
    EXPECT_TRUE(prompt.shown.isEmpty()); // the caller decides what to show
    EXPECT_EQ(t(current.recipe.recipeName), QStringLiteral("Kitchen Sink"));
    EXPECT_DOUBLE_EQ(current.recipe.boilTime, 45);
    // The count stays at 25 and the last ingredient that fits is complete, so the caller gets a
    // usable recipe along with the error.
    ASSERT_EQ(current.recipe.itemCount, 25);
    EXPECT_EQ(t(current.items[25].itemName), QStringLiteral("Spice 25"));
    EXPECT_DOUBLE_EQ(current.items[25].quantity, 25);
    EXPECT_EQ(current.recipe.mashType, 0);
    EXPECT_EQ(current.comments, QString());
}

TEST_F(RecipeExchangeTest, BoilTimeThatIsNoNumberStopsTheReading)
{
    // The last case is an empty value, which is an error too and does not mean that the default
    // boil time applies.
    const QString cases[] = {QStringLiteral("sixty"), QStringLiteral("60 min"), QString()};
    for (const QString& value : cases) {
        SCOPED_TRACE(value.toStdString());
        const ex::ImportResult r = import(file({QStringLiteral("<Recipe> Type=\"Lager\", Name=\"Bad\", BoilTime=") + value,
                                                QStringLiteral("<Malt> Type=\"Pils\", Quantity=10")}));
        EXPECT_TRUE(r.recognized);
        EXPECT_EQ(r.error, errTypeMismatch);
        // Type and Name stand before the bad value and are kept. The malt on the next line is not
        // read, so the recipe has no ingredients.
        EXPECT_EQ(t(current.recipe.recipeName), QStringLiteral("Bad"));
        EXPECT_EQ(current.recipe.recipeType, 1);
        EXPECT_EQ(current.recipe.itemCount, 0);
    }
    // Blanks around a number are fine.
    const ex::ImportResult ok = import(file({QStringLiteral("<Recipe> Name=\"Good\", BoilTime= 75.5 ")}));
    EXPECT_EQ(ok.error, 0);
    EXPECT_DOUBLE_EQ(current.recipe.boilTime, 75.5);
}

TEST_F(RecipeExchangeTest, SecondRecipeInOneFileOverwritesAndAddsIngredients)
{
    const QString text = file({
        QStringLiteral("<Recipe> Type=\"Ale\", Name=\"First\", BoilTime=60, Style=\"Bitter\""),
        QStringLiteral("<Malt> Type=\"Marris Otter\", Quantity=9, Units=\"Lbs\", Extraction=1.038, Mash=\"Yes\", Color=3"),
        QStringLiteral("<Comments_Start>"),
        QStringLiteral("\"first comment\""),
        QStringLiteral("<Comments_End>"),
        QStringLiteral("<End_Recipe_Format>"),
        // Ignored: reading is off until Type or Name turns it on.
        QStringLiteral("<Hops> Type=\"Stray\", Quantity=1"),
        QStringLiteral("<Gravity> Original=1.090"),
        QStringLiteral("<Recipe_Format_1.0>"),
        QStringLiteral("<Recipe> Type=\"Lager\", Name=\"Second\", BoilTime=90"),
        QStringLiteral("<Hops> Type=\"Hallertau\", Quantity=2, Units=\"Oz\", Alpha=4.5, BoilTime=60"),
        QStringLiteral("<Comments_Start>"),
        QStringLiteral("\"second, comment\""),
        QStringLiteral("<Comments_End>"),
        QStringLiteral("<End_Recipe_Format>"),
    });
    const ex::ImportResult r = import(text);
    EXPECT_TRUE(r.recognized);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(t(current.recipe.recipeName), QStringLiteral("Second"));
    EXPECT_EQ(current.recipe.recipeType, 1);
    // The second recipe has no Style key, so the style of the first one stays. The fields are not
    // reset between two recipes in one file.
    EXPECT_EQ(t(current.recipe.styleName), QStringLiteral("Bitter"));
    EXPECT_DOUBLE_EQ(current.recipe.boilTime, 90);
    // The Gravity line stands between the two recipes while reading is off. A value of 1.09 here
    // would mean that it had been taken in.
    EXPECT_DOUBLE_EQ(current.recipe.originalGravity, 0);
    // The hop of the second recipe goes in behind the malt of the first, and the stray hop between
    // them is not counted.
    ASSERT_EQ(current.recipe.itemCount, 2);
    EXPECT_EQ(t(current.items[1].itemName), QStringLiteral("Marris Otter"));
    EXPECT_EQ(t(current.items[2].itemName), QStringLiteral("Hallertau"));
    EXPECT_EQ(current.comments, QStringLiteral("second, comment"));
}

TEST_F(RecipeExchangeTest, FieldsAcrossLinesAndLineEnds)
{
    // Bare LF line ends, a tab before a field, a comment over several lines
    // with commas and a line that looks like a tag.
    const QString text = QStringLiteral("<Recipe_Format_1.0>\n<Recipe> Type=\"Mead\",\tName=\"LF\"\n<Comments_Start>\n"
                                        "\"a, b\n<Malt> Type=\"\"x\"\"\nc\"\n<Comments_End>\n<Gravity> Original=1.1\n");
    const ex::ImportResult r = import(text);
    EXPECT_TRUE(r.recognized);
    EXPECT_EQ(current.recipe.recipeType, 2);
    EXPECT_EQ(t(current.recipe.recipeName), QStringLiteral("LF"));
    // Doubled quotes inside the block become single ones, and the bare LF breaks stay as they
    // were: it is the writer that turns them into CR LF, not the reader.
    EXPECT_EQ(current.comments, QStringLiteral("a, b\n<Malt> Type=\"x\"\nc"));
    // The Malt line is part of the comment and adds no ingredient, while the Gravity line after
    // the block is read as usual.
    EXPECT_EQ(current.recipe.itemCount, 0);
    EXPECT_DOUBLE_EQ(current.recipe.originalGravity, 1.1);
}

TEST_F(RecipeExchangeTest, QuotedValuesFromOtherWritersAreReadWhole)
{
    // Commas and line breaks inside quotes belong to the value; a quote inside
    // a value closes it only when a comma or a line end follows.
    ASSERT_TRUE(import(file({QStringLiteral("<Recipe> Type=\"Ale\", Name=\"Porter, Smith & Jones\", BoilTime=60, "
                                            "Date=\",ec-14-2026\", Style=  \"Brown, \"Nut\" Ale\"  "),
                             QStringLiteral("<Malt> Type=\"Two\r\nlines\", Quantity=2"),
                             QStringLiteral("<Hops> Type=\"unclosed, Quantity=3"),
                             QStringLiteral("<Yeast> Type=\"Ale Yeast\", Quantity=1")}))
                    .recognized);
    EXPECT_EQ(t(current.recipe.recipeName), QStringLiteral("Porter, Smith & Jones"));
    // The comma directly after the opening quote belongs to the value and must not end the field.
    EXPECT_EQ(t(current.recipe.dateCreated), QStringLiteral(",ec-14-2026"));
    // Blanks between the equals sign and the quotes, and after them, are dropped. The quotes
    // around Nut stay because a letter or a blank follows each of them.
    EXPECT_EQ(t(current.recipe.styleName), QStringLiteral("Brown, \"Nut\" Ale"));
    EXPECT_DOUBLE_EQ(current.recipe.boilTime, 60);
    EXPECT_EQ(t(current.items[1].itemName), QStringLiteral("Two\r\nlines"));
    EXPECT_DOUBLE_EQ(current.items[1].quantity, 2);
    // Without a closing quote the value ends at the comma, as before.
    EXPECT_EQ(t(current.items[2].itemName), QStringLiteral("unclosed"));
    EXPECT_DOUBLE_EQ(current.items[2].quantity, 3);
    // The unclosed quote on the line before must not swallow this one, although a quote followed
    // by a comma comes up here that could have closed it.
    EXPECT_EQ(t(current.items[3].itemName), QStringLiteral("Ale Yeast"));
}

TEST_F(RecipeExchangeTest, LineBreaksInTextsSurviveARoundTrip)
{
    makeAmberAle(current);
    current.recipe.recipeName = fixedField(QStringLiteral("One\ntwo"), 60);
    current.recipe.labelText = fixedField(QStringLiteral("a\r\nb\rc"), 35);
    // The second line looks like a key with its own quoted value, and its last quote stands right
    // before the closing one. It must still be read as part of the name.
    current.items[1].itemName = fixedField(QStringLiteral("Malt\r\n Type=\"x\""), 50);
    current.recipe.primingComments = fixedField(QStringLiteral("first\nsecond, third"), 80);
    const QString first = ex::exchangeText(current);
    roundTrip();
    EXPECT_EQ(t(current.recipe.recipeName), QStringLiteral("One\ntwo"));
    // Breaks inside fields come back in the form they had, LF, CR and CR LF alike. This differs
    // from the comments, where the writer makes them all CR LF.
    EXPECT_EQ(t(current.recipe.labelText), QStringLiteral("a\r\nb\rc"));
    EXPECT_EQ(t(current.items[1].itemName), QStringLiteral("Malt\r\n Type=\"x\""));
    EXPECT_EQ(t(current.recipe.primingComments), QStringLiteral("first\nsecond, third"));
    // Writing the recipe that was read must give the same text again, so repeated exports and
    // imports do not drift.
    EXPECT_EQ(ex::exchangeText(current), first);
}

TEST_F(RecipeExchangeTest, ImportFromAnOpenDevice)
{
    makeAmberAle(current);
    const QByteArray bytes = toCp1252(ex::exchangeText(current));
    // Clears the record after the bytes were made, so the name and the count of 7 checked below
    // can only come from the device.
    current.recipe = RecipeRecord();
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    const ex::ImportResult r = ex::importRecipe(buf, current);
    EXPECT_TRUE(r.recognized);
    EXPECT_EQ(t(current.recipe.recipeName), QStringLiteral("Amber Ale, Batch 3"));
    EXPECT_EQ(current.recipe.itemCount, 7);
}

} // namespace
