// Pictures of the batch-log windows and reports, for looking at by eye:
//   QV_SCREENSHOTS=<folder> qv_screenshots --gtest_filter='BatchLogScreenshots.*'
// Needs QV_SCREENSHOTS set.
#include "ShotFolder.h"
#include "batchlog/BatchLogFixture.h"
#include "services/frmPreview.h"
#include "batchlog/frmBatchLog.h"
#include "batchlog/frmBatchLogList.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>

namespace qv::test {
namespace {

// Fills in one brewing session through the batch-log windows' own boxes and click handlers, and
// saves a picture at each stage. The fixture finds the output folder before the test body runs.
// The test sets up a recipe, opens the list for it, adds a log from there, then pictures the log,
// the list and two printed pages. The steps build on each other, so their order matters.
class BatchLogScreenshots : public BatchLogTest {
protected:
    void SetUp() override
    {
        BatchLogTest::SetUp();
        out_ = shots::shotFolder();
        // A fatal failure in SetUp keeps the test body from running, so no picture is attempted
        // without a folder.
        ASSERT_FALSE(out_.isEmpty()) << "set QV_SCREENSHOTS";
    }
    // EXPECT rather than ASSERT: one picture that cannot be saved fails the test but the remaining
    // ones are still taken.
    void save(QWidget* w, const QString& name) { EXPECT_TRUE(shots::saveShot(w, out_, name)); }
    QString out_;
};

TEST_F(BatchLogScreenshots, Windows)
{
    currentRecipe().changeRecord([&](RecipeRecord& r) {
        r.mashTime[0] = 60;
        r.mashTemp[0] = 152;
        r.mashTime[1] = 10;
        r.mashTemp[1] = 168;
    });
    currentRecipe().AddIngredient(0, QStringLiteral("Pale"), 10, 0, 1, 1.036, 3, 1);
    frmBatchLogList::showForRecipe(currentRecipe(), QStringLiteral("Dry Stout"));
    frmBatchLogList* list = frmBatchLogList::loaded();
    list->cmdAddNew_Click();
    frmBatchLog* f = frmBatchLog::loaded();
    f->txtLbsGrain->setText("10");
    f->txtSpargeVol->setText("4.5");
    f->txtSpargeTemp->setText("168");
    f->txtMashVol->setText("6");
    f->txtMashGravity->setText("1.040");
    f->txtMashTemp->setText("150");
    f->txtInitVol->setText("6.5");
    f->txtBoilTime->setText("60");
    f->txtFinalVol->setText("5.25");
    f->txtFinalGravity->setText("1.048");
    f->txtFGTemp->setText("68");
    f->txtPitchTemp->setText("70");
    batchLog().addMashEntry(60, 152.4, 2.5);
    batchLog().addMashEntry(10, 168, 0);
    f->cmdToday_Click();
    f->txtReadTemp->setText("66");
    f->txtReadGravity->setText("1.020");
    f->txtReadNote->setText("racked, clean");
    f->txtDateCond->setText("Jun-01-2008");
    f->cboAgedIn->setEditText("Bottles");
    f->cboCondition->setEditText("Priming");
    f->txtQtyProd[0]->setText("48");
    f->txtCapacity[0]->setText("12");
    f->cboContainerUnits[0]->setCurrentIndex(3);
    batchLog().setComments(QStringLiteral("A good day. Mash held its temperature well; the boil was vigorous."));
    save(f, QStringLiteral("batch-log.png"));
    // Saved before the list is pictured, so that picture is taken with the log already stored.
    f->mnuFileSave_Click();
    save(list, QStringLiteral("batch-log-list.png"));

    f->mnuFilePrint_Click(0);
    frmPreview* preview = frmPreview::instance();
    preview->resize(900, 1000);
    save(preview, QStringLiteral("batch-log-report.png"));
    // The same preview window is pictured again, so the report's picture has to be saved before
    // this click.
    list->cmdBrewForm_Click();
    save(preview, QStringLiteral("brewing-day-form.png"));
}

} // namespace
} // namespace qv::test
