// The batch log being edited, with nothing but QtCore linked: given a recipe,
// it works out the adjusted gravities, the extraction points, the target and
// the efficiency in the recipe's own units after each change, saves the log
// and opens it again, and keeps a log that could not be written.
#include "CoreFixture.h"
#include "batchlog/BatchLogDocument.h"
#include "batchlog/BatchLogLinks.h"
#include "common/AppPaths.h"
#include "common/StateReset.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "recipe/RecipeDocument.h"
#include "services/Global.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class FixedClock : public Clock {
public:
    QDateTime now() override { return QDateTime(QDate(2026, 12, 14), QTime(9, 0)); }
    double timer() override { return 0; }
};

// What a brewer weighs and reads, and what the log should make of it.
struct Brew {
    const char* name;
    int16_t unitType;
    int16_t volumeUnits;
    double grain;       // in the recipe's grain unit
    int16_t grainUnit;  // weightUnits index of the malt row
    const char* volume; // mash volume typed, in the recipe's volume unit
    const char* gravity;
    const char* weightWord;
    const char* extractionPoints;
    const char* targetPoints;
    double efficiency; // worked out by hand, in US points per pound and gallon
};

class BatchLogDocumentTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        coretest::CoreTest::SetUp();
        platform::setClock(&clock);
        // No recipe list here: a first save's request to refresh it is counted.
        batchLogLinks.refreshRecipeNode = [this] { ++listRefreshes; };
    }
    void TearDown() override
    {
        resetBatchLog();
        batchLogLinks.refreshRecipeNode = {};
        coretest::CoreTest::TearDown();
    }
    int listRefreshes = 0;
    // A recipe of one mashed malt of potential 1.036 at 75 % mash efficiency.
    void makeRecipe(int16_t unitType, int16_t volumeUnits, double grain, int16_t grainUnit)
    {
        RecipeData d;
        d.recipe.recipeId = 4;
        d.recipe.recipeName = QStringLiteral("Stout");
        d.recipe.recipeUnitType = unitType;
        d.recipe.recipeVolumeUnits = volumeUnits;
        d.recipe.mashType = 2;
        d.recipe.mashEfficiency = 75;
        recipe.populateRecipeForm(d);
        ASSERT_TRUE(recipe.AddIngredient(0, QStringLiteral("Pale"), grain, grainUnit, 1, 1.036, 3, 1));
    }
    QString logFile() const { return paths::dataFile(QStringLiteral("QVBatchLog.dat")); }

    FixedClock clock;
    RecipeDocument recipe;
};

TEST_F(BatchLogDocumentTest, FiguresInTheRecipesUnitsComparedInLikeUnits)
{
    const Brew brews[] = {
        // 10 lb in 6 gallons at 1.042: 25.2 points of 36 at 75 % (27.0), 70 %.
        {"US", 0, 1, 10, 0, "6", "1.042", "Lbs", "25.2", "27.0", 25.2 / 36 * 100},
        // 5.05 kg in 25 litres at 1.047: 232.7 points per kg and litre, which
        // is 27.9 per pound and gallon against 36, about 77 %, not 646 %.
        {"metric", 1, 4, 5.05, 2, "25", "1.047", "Kgs", "232.7", "225.3",
         47.0 * 25 / 5.05 / 3.785411784 / 2.204622622 / 36 * 100},
        // Imperial gallons and pounds: 5 Imp gallons hold 6.005 US gallons.
        {"imperial", 2, 6, 10, 0, "5", "1.042", "Lbs", "21.0", "22.5", 21.0 * 1.20095 / 36 * 100},
    };
    for (const Brew& b : brews) {
        SCOPED_TRACE(b.name);
        resetBatchLog();
        makeRecipe(b.unitType, b.volumeUnits, b.grain, b.grainUnit);
        BatchLogDocument& log = batchLog();
        log.showRecipeLogs(recipe, QStringLiteral("Stout"));
        log.newLog();
        EXPECT_EQ(log.weightUnit(), QString::fromLatin1(b.weightWord));
        // The grain is given in the unit named beside it.
        EXPECT_EQ(log.text(BatchField::Grain), shownNumber(b.grain, u"0.0#"));
        EXPECT_EQ(log.results().targetPoints, QString::fromLatin1(b.targetPoints));
        EXPECT_EQ(log.results().extractionPoints, "N/A");

        int results = 0;
        QObject::connect(&log, &BatchLogDocument::resultsChanged, [&] { ++results; });
        log.setNumber(BatchField::MashVolume, parseBoxNumber(QString::fromLatin1(b.volume)), QString::fromLatin1(b.volume));
        log.setNumber(BatchField::MashGravity, parseBoxNumber(QString::fromLatin1(b.gravity)), QString::fromLatin1(b.gravity));
        EXPECT_GE(results, 1);
        EXPECT_EQ(log.results().adjustedMashGravity, QString::fromLatin1(b.gravity)); // no temperature
        EXPECT_EQ(log.results().extractionPoints, QString::fromLatin1(b.extractionPoints));
        EXPECT_NEAR(log.results().efficiency, b.efficiency, 0.5);

        const BatchLogReportData report = log.reportData();
        EXPECT_EQ(report.extractionPoints, QString::fromLatin1(b.extractionPoints));
        EXPECT_EQ(report.targetPoints, QString::fromLatin1(b.targetPoints));
        EXPECT_EQ(report.weightWord, QString::fromLatin1(b.weightWord));
        const QStringList lines = batchLogReportLines(report, QStringLiteral("12/14/2026"));
        const int at = int(lines.indexOf(QStringLiteral("Actual Mash Efficiency")));
        ASSERT_GE(at, 0);
        EXPECT_EQ(lines.value(at + 1), shownNumber(b.efficiency, u"0") + QLatin1Char('%'));
    }
}

TEST_F(BatchLogDocumentTest, ValuesFollowEachChangeAndZerosAreCleared)
{
    makeRecipe(0, 1, 10, 0);
    BatchLogDocument& log = batchLog();
    log.showRecipeLogs(recipe, QStringLiteral("Stout"));
    log.newLog();
    EXPECT_FALSE(log.isChanged());
    QList<bool> changes;
    QObject::connect(&log, &BatchLogDocument::changedStateChanged, [&](bool c) { changes << c; });

    // A mash temperature corrects the gravity; the extraction points follow
    // from the corrected gravity, 1.0583, not from the "1.058" that shows it.
    log.setNumber(BatchField::MashGravity, 1.040);
    log.setNumber(BatchField::MashTemp, 150);
    EXPECT_EQ(log.results().adjustedMashGravity, "1.058");
    log.setNumber(BatchField::MashVolume, 6);
    EXPECT_EQ(log.results().extractionPoints, "35.0");
    log.setNumber(BatchField::FermentGravity, 1.048);
    log.setNumber(BatchField::FermentTemp, 68);
    EXPECT_EQ(log.results().adjustedFermentGravity, "1.049");
    EXPECT_EQ(changes, QList<bool>{true}); // once, on the first change

    // A text is kept as typed: "0", "0," and "." begin a number such as
    // "0,5" (the box clears a zero when it is left).
    const struct {
        BatchField field;
        const char* typed;
        const char* kept;
    } zeros[] = {
        {BatchField::SpargeVolume, ".", "."},
        {BatchField::SpargeVolume, "0.0", "0.0"},
        {BatchField::BoilTime, ".", "."},
        {BatchField::PitchTemp, "0", "0"},
        {BatchField::Quantity1, "0,", "0,"},
        {BatchField::ConditioningDetails, "0", "0"},
        {BatchField::Grain, "0", "0"},
        {BatchField::MashVolume, "0", "0"},
    };
    for (const auto& z : zeros) {
        const QString typed = QString::fromLatin1(z.typed);
        if (BatchLogDocument::isNumberField(z.field))
            log.setNumber(z.field, parseBoxNumber(typed), typed);
        else
            EXPECT_EQ(log.setText(z.field, typed), QString::fromLatin1(z.kept)) << z.typed;
        EXPECT_EQ(log.text(z.field), QString::fromLatin1(z.kept)) << z.typed;
    }
    EXPECT_EQ(log.results().extractionPoints, "N/A");
}

// The grain weight the recipe gives shows two decimals; the extraction
// points and the saved log take it whole, until the brewer types another.
TEST_F(BatchLogDocumentTest, TheRecipesGrainWeightIsKeptWhole)
{
    makeRecipe(1, 4, 4.5359237, 2); // metric: kilograms and litres
    BatchLogDocument& log = batchLog();
    log.showRecipeLogs(recipe, QStringLiteral("Stout"));
    log.newLog();
    EXPECT_EQ(log.text(BatchField::Grain), shownNumber(4.54, u"0.0#"));
    EXPECT_DOUBLE_EQ(log.number(BatchField::Grain), 4.5359237);
    log.setNumber(BatchField::MashVolume, 25);
    log.setNumber(BatchField::MashGravity, 1.047);
    // 47 x 25 / 4.5359: 259.0; from "4.54" it would be 258.8.
    EXPECT_EQ(log.results().extractionPoints, shownNumber(259.0, u"0.0"));
    ASSERT_TRUE(log.save().saved);
    BatchLogRec stored;
    ASSERT_TRUE(readBatchLogRecord(1, stored));
    EXPECT_DOUBLE_EQ(stored.grainWeight, 4.5359237);
    log.setNumber(BatchField::Grain, 4.6);
    EXPECT_DOUBLE_EQ(log.number(BatchField::Grain), 4.6);
}

TEST_F(BatchLogDocumentTest, SavedOpenedAgainAndAFailedWriteKeepsTheLog)
{
    makeRecipe(0, 1, 10, 0);
    BatchLogDocument& log = batchLog();
    log.showRecipeLogs(recipe, QStringLiteral("Stout"));
    log.newLog();
    EXPECT_EQ(log.batchNumber(), 1);
    EXPECT_EQ(log.text(BatchField::DateBrewed), "Dec-14-2026");
    log.setNumber(BatchField::SpargeVolume, 4.5);
    log.setText(BatchField::AgedIn, QStringLiteral("Bottles"));
    log.setContainerUnit(1, 3);
    log.addMashEntry(60, 152.4, 2.5);
    ASSERT_EQ(log.addReading().row, 0);
    log.setReadingType(0, 1);
    log.setReadingCell(0, ReadingColumn::Date, QStringLiteral("Dec-20-2026"));
    log.setReadingNumber(0, ReadingColumn::Gravity, 1.012);
    log.setReadingCell(0, ReadingColumn::Note, QStringLiteral("racked"));
    EXPECT_EQ(log.status(), 2);
    log.setComments(QStringLiteral("Good day."));

    // A full disk: nothing written, nothing listed, the log still changed and new.
    {
        test::FullDisk disk(100);
        EXPECT_FALSE(log.save().saved);
    }
    EXPECT_GE(sink.reports.size(), 1);
    EXPECT_TRUE(log.isChanged());
    EXPECT_TRUE(log.isNew());
    EXPECT_EQ(log.list().rowCount(), 0);
    EXPECT_EQ(QFile(logFile()).size(), 0);
    EXPECT_EQ(listRefreshes, 0);

    // The first save asks the recipe list to show the recipe's new count.
    ASSERT_TRUE(log.save().saved);
    EXPECT_EQ(listRefreshes, 1);
    EXPECT_FALSE(log.isChanged());
    EXPECT_FALSE(log.isNew());
    EXPECT_EQ(log.key(), "B1");
    EXPECT_EQ(log.maxBatchNo(), 1);
    ASSERT_EQ(log.list().entries().size(), 1);
    EXPECT_EQ(log.list().entries()[0].status, "Secondary");
    BatchLogRec stored;
    ASSERT_TRUE(readBatchLogRecord(1, stored));
    EXPECT_EQ(stored.recipeId, 4);
    EXPECT_EQ(stored.spargeVolume, 4.5);
    EXPECT_EQ(stored.mashTemp[0], 152.4);
    EXPECT_EQ(stored.readingCount, 1);
    EXPECT_EQ(stored.readingType[1], 1);
    EXPECT_EQ(stored.containerUnits[1], 3);
    EXPECT_EQ(trimBlanks(stored.generalComments), "Good day.");

    // Opened again: the same values, unchanged.
    resetBatchLog();
    BatchLogDocument& again = batchLog();
    again.showRecipeLogs(recipe, QStringLiteral("Stout"));
    again.openLog(QStringLiteral("B1"));
    EXPECT_FALSE(again.isChanged());
    EXPECT_EQ(again.text(BatchField::SpargeVolume), "4.5");
    EXPECT_EQ(again.text(BatchField::Grain), "10.0");
    EXPECT_EQ(again.text(BatchField::MashGravity), ""); // the stored zero, cleared as the box clears it
    EXPECT_EQ(again.mashRows().row(0), (QStringList{"60", "152.4", "2.5"}));
    EXPECT_EQ(again.readingRows().row(0), (QStringList{"Secondary", "Dec-20-2026", "", "1.012", "racked"}));
    EXPECT_EQ(again.reportData().containerUnit[1], "US Oz");
    EXPECT_EQ(again.comments(), "Good day.");
}

} // namespace
