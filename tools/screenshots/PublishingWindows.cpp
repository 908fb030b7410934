// Pictures of the recipe reader, the web page dialog and the recipe sheet and
// recipe list in the print preview:
//   QV_SCREENSHOTS=<folder> qv_screenshots --gtest_filter='PublishingScreenshots.*'
#include "ShotFolder.h"
#include "support/WindowControls.h"
#include "services/Printing.h"
#include "services/frmPreview.h"
#include "recipe/RecipeDocument.h"
#include "library/LibraryFixture.h"
#include "recipe/frmComments.h"
#include "library/frmGenHTML.h"
#include "library/frmRecReader.h"
#include "recipe/frmRecipe.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace qv;

namespace {

// Takes a recipe written as plain text through the reader into the recipe window, then sends the
// recipe sheet and the recipe list to the print preview and ends with the web page dialog. The
// current recipe links the steps: the reader's button fills it, the comment is added to it, and
// the last dialog is built from its data. The single preview window is used for both reports, so
// each must be saved before the next one is printed.
class PublishingScreenshots : public test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        out_ = shots::shotFolder();
        ASSERT_FALSE(out_.isEmpty()) << "set QV_SCREENSHOTS";
    }
    void save(QWidget* w, const QString& name) { EXPECT_TRUE(shots::saveShot(w, out_, name)); }
    QString out_;
};

TEST_F(PublishingScreenshots, Windows)
{
    // One record has a date and the other an empty one, so the printed list is seen with both.
    storeRecipes({{1, "Bob's Best Bitter", "", 0, "Dec-04-2026", 3}, {2, "Oatmeal Stout", "", 0, "", 2}});
    frmRecipe* recipe = frmRecipe::instance();
    currentRecipe().initRecipeForm(QString());
    currentRecipe().recReset(); // nothing to save before the reader's new recipe
    recipe->show();
    frmRecReader* reader = frmRecReader::showFor(recipe);
    // The sample mixes forms a brewer might type: "8 lbs." and "1 lb", the fraction "1/2 oz", a
    // colour and an alpha acid in brackets, and yeast and volume lines without labels.
    reader->txtComment->setPlainText(QStringLiteral("\"Bob's Best Bitter\"\n\n8 lbs. 2-row pale malt\n"
                                                    "1 lb crystal (60L)\n1 oz Fuggles pellets (4.5% AA) - 60 min\n"
                                                    "1/2 oz Fuggles pellets - 15 min\n1 tsp Irish moss\n"
                                                    "Wyeast 1968 London ESB\n5 gallons\n"
                                                    "Primary: 7 days at 65F in glass\n3/4 cup corn sugar for priming"));
    save(reader, QStringLiteral("recipe-reader.png"));
    // click() runs the connected slots before it returns, so the recipe window can be pictured
    // straight away.
    reader->cmdExtract->click();
    save(recipe, QStringLiteral("recipe-after-reader.png"));
    reader->resize(reader->minimumSize());
    save(reader, QStringLiteral("recipe-reader-smallest.png"));
    reader->close();

    // The text goes in before the report is printed and is long enough to need wrapping in a
    // narrow column.
    test::ctl(frmComments::instance()).txtComment->setPlainText(
        QStringLiteral("A classic English bitter. Mash at 152F for an hour, sparge slowly and keep the boil rolling. "
                       "Serve at cellar temperature with low carbonation."));
    frmPreview* preview = frmPreview::instance();
    preview->show();
    preview->printReport(reportRecipe, 0);
    save(preview, QStringLiteral("recipe-sheet-preview.png"));

    frmRecipeList* list = frmRecipeList::instance();
    // No window is passed here; the list's own print command puts its report into the preview
    // already open, which is saved next.
    list->mnuFilePrint_Click(0);
    save(preview, QStringLiteral("recipe-list-preview.png"));

    frmGenHTML dialog(currentRecipe().data(), list);
    save(&dialog, QStringLiteral("generate-html.png"));
}

} // namespace
