// Saves of the core library on a full disk, with nothing but QtCore linked:
// each hands its failure back (and a reported one goes to the error sink the
// window layer installs); none shows a box or ends the program.
#include "batchlog/BatchLogReport.h"
#include "common/AppPaths.h"
#include "common/RecipeRecords.h"
#include "common/TextRules.h"
#include "inventory/InventoryFiles.h"
#include "inventory/InventoryReport.h"
#include "library/RecipeStore.h"
#include "platform/Platform.h"
#include "services/Global.h"
#include "styles/BeerStyles.h"
#include "support/FullDisk.h"
#include "CoreFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Counts every box asked for; the core must ask for none.
class CountingPrompt : public Prompt {
public:
    int boxes = 0;
    MsgAnswer message(const QString&, MsgButtons, MsgIcon, const QString&, MsgDefault, const MsgHelp&) override
    {
        ++boxes;
        return MsgAnswer::Cancel;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        ++boxes;
        return std::nullopt;
    }
    void beep() override {}
};

class FailingSavesTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        coretest::CoreTest::SetUp();
        platform::setPrompt(&prompt);
    }

    CountingPrompt prompt;
};

TEST_F(FailingSavesTest, AFailingSaveReturnsItsErrorAndShowsNothing)
{
    const struct {
        const char* what;
        bool reported; // goes to the error sink besides being handed back
        std::function<bool()> save; // true when it said it failed
    } cases[] = {
        {"an inventory list", true, [] { return saveInventory(0) != 0; }},
        {"a recipe", true,
         [] {
             RecipeData recipe;
             RecipeStore::initNewRecipe(recipe);
             recipe.recipe.recipeId = 1;
             recipe.comments = QStringLiteral("Brewed on a full disk");
             RecipeStore store;
             const SaveOutcome out = store.saveRecipe(recipe, SaveKind::FirstSave);
             return !out.saved && out.error != 0;
         }},
        {"the style database", false, [] { return BeerStyles::saveStyleDatabase() != 0; }},
        // A full disk is offered a write again, through the sink.
        {"the inventory report file",
         true, [] { return printInventoryToFile(paths::dataFile(QStringLiteral("Inventory.csv"))) != 0; }},
        {"the batch log report file", true,
         [] { return writeBatchLogReportFile(paths::dataFile(QStringLiteral("Batch.csv")), BatchLogReportData{}) != 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sink.reports.clear();
        bool failed = false;
        {
            test::FullDisk full(0);
            failed = c.save();
        }
        EXPECT_TRUE(failed);
        EXPECT_EQ(prompt.boxes, 0);
        if (c.reported) {
            ASSERT_FALSE(sink.reports.isEmpty());
            EXPECT_FALSE(sink.reports.first().text.isEmpty());
            EXPECT_FALSE(sink.reports.first().fatal);
        } else {
            EXPECT_TRUE(sink.reports.isEmpty());
        }
    }
    // Nothing wrote the error log behind the sink's back.
    EXPECT_FALSE(QFile::exists(paths::errorLogPath()));

    // With room again the same saves go through, still without a box.
    sink.reports.clear();
    EXPECT_EQ(saveInventory(0), 0);
    EXPECT_EQ(writeBatchLogReportFile(paths::dataFile(QStringLiteral("Batch.csv")), BatchLogReportData{}), 0);
    EXPECT_FALSE(readFile(paths::dataFile(QStringLiteral("Batch.csv"))).isEmpty());
    EXPECT_TRUE(sink.reports.isEmpty());
    EXPECT_EQ(prompt.boxes, 0);
}

} // namespace
