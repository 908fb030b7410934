// Every file the brewer names is written one way, whichever window writes
// it: a full disk is told and, once there is room, OK writes the file; a
// place that may not be written is told once and not tried again.
#include "batchlog/BatchLogDocument.h"
#include "batchlog/frmBatchLogCmts.h"
#include "inventory/Inventory.h"
#include "inventory/frmInventory.h"
#include "inventory/frmInventoryCmts.h"
#include "library/frmRecipeList.h"
#include "recipe/RecipeFixture.h"
#include "services/Printing.h"
#include "services/frmPreview.h"
#include "styles/StyleFixture.h"
#include "styles/frmBeerStyles.h"
#include "support/FullDisk.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QDir>
#include <QFileInfo>
#include <functional>

using namespace qv;

namespace {

class UserFileWritesTest : public test::StyleTest {
protected:
    void SetUp() override
    {
        StyleTest::SetUp();
        test::loadFirstStartPreferences();
        initInventoryTables();
        loadSmallDatabase();
    }
    void TearDown() override
    {
        test::unloadAllWindows();
        resetInventoryForTests();
        StyleTest::TearDown();
    }

    // A report of the print preview saved to a file, as its Save command does.
    void saveReport(int reportId, const QString& file)
    {
        frmPreview* preview = frmPreview::instance();
        preview->printReport(static_cast<int16_t>(reportId), 0);
        dialogs.paths = {file};
        preview->mnuFileSave_Click();
    }
};

TEST_F(UserFileWritesTest, AFullDiskOffersAWriteAgainAndAPlaceThatMayNotBeWrittenIsToldOnce)
{
    const QString generateFailed = QStringLiteral("Unable to Generate Output File");
    const struct {
        const char* writer;
        std::function<void(const QString&)> write;
        // What a place that may not be written is told; empty: the reporter's own words.
        QString refused{};
    } writers[] = {
        {"inventory comments export",
         [this](const QString& file) {
             frmInventoryCmts c;
             c.txtComment->setPlainText(QStringLiteral("Whole leaf, vacuum packed"));
             dialogs.paths = {file};
             c.mnuFileExport_Click();
         }},
        {"batch-log comments export",
         [this](const QString& file) {
             batchLog().setComments(QStringLiteral("Mashed in at eight"));
             frmBatchLogCmts c(nullptr);
             dialogs.paths = {file};
             c.mnuFileExport_Click();
         }},
        {"style export",
         [this](const QString& file) {
             dialogs.paths = {file};
             frmBeerStyles::instance()->mnuFileExport_Click();
         }},
        {"inventory export",
         [this](const QString& file) {
             dialogs.paths = {file};
             frmInventory::instance()->mnuFileExport->trigger();
         },
         QStringLiteral("Unable to write ")},
        {"recipe list report",
         [this](const QString& file) {
             frmRecipeList::instance();
             saveReport(reportRecipeList, file);
         },
         generateFailed},
        {"inventory report",
         [this](const QString& file) {
             frmInventory::instance();
             saveReport(reportInventory, file);
         },
         generateFailed},
    };
    int n = 0;
    for (const auto& w : writers) {
        SCOPED_TRACE(w.writer);
        const QString file = path(QStringLiteral("out%1.txt").arg(++n));
        writeFile(file, "earlier");

        // Full: told with OK and Cancel; room is made while the box is up, and OK writes.
        prompt.shown.clear();
        prompt.answers = {MsgAnswer::OK};
        {
            test::FullDisk disk(0);
            prompt.onMessage = [&](const test::ShownMessage&) { disk.makeRoom(); };
            w.write(file);
            prompt.onMessage = nullptr;
        }
        ASSERT_FALSE(prompt.shown.isEmpty());
        EXPECT_EQ(prompt.shown.first().text, QStringLiteral("The Disk is Full"));
        EXPECT_EQ(prompt.shown.first().buttons, MsgButtons::OKCancel);
        for (const QString& text : prompt.texts()) EXPECT_FALSE(text.startsWith(QStringLiteral("Unable"))) << text.toStdString();
        EXPECT_NE(readFile(file), QByteArray("earlier"));
        EXPECT_FALSE(readFile(file).isEmpty());

        // Full, and Cancel: the brewer has decided; nothing more is told and
        // the file stays as it was.
        writeFile(file, "earlier");
        prompt.shown.clear();
        prompt.answers = {MsgAnswer::Cancel};
        {
            test::FullDisk disk(0);
            w.write(file);
        }
        EXPECT_EQ(prompt.texts().join(u'|').toStdString(), "The Disk is Full");
        EXPECT_EQ(readFile(file), QByteArray("earlier"));

        // A folder where the file should be: one message, OK alone, nothing written.
        const QString folder = path(QStringLiteral("folder%1.txt").arg(n));
        ASSERT_TRUE(QDir().mkpath(folder));
        prompt.shown.clear();
        w.write(folder);
        ASSERT_EQ(prompt.shown.size(), 1) << prompt.texts().join(u'\n').toStdString();
        const test::ShownMessage& told = prompt.last();
        if (w.refused.isEmpty())
            EXPECT_EQ(told.text, QStringLiteral("Permission Denied on File ") + folder);
        else
            EXPECT_TRUE(told.text.startsWith(w.refused)) << told.text.toStdString();
        EXPECT_EQ(told.buttons, MsgButtons::OK);
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_TRUE(QDir(folder).isEmpty());
    }
}

} // namespace
