// Pictures of the beer-style windows over the shipped style database, for
// looking at by eye:
//   QV_SCREENSHOTS=<folder> QV_PROGRAM_FOLDER=<build>/program qv_screenshots --gtest_filter='StyleScreenshots.*'
#include "ShotFolder.h"
#include "common/AppPaths.h"
#include "styles/BeerStyles.h"
#include "styles/dlgBeerStyleStats.h"
#include "recipe/dlgFilterBeerStyles.h"
#include "styles/dlgStyleSource.h"
#include "styles/frmBeerStyles.h"
#include "styles/frmEditBeerStyle.h"
#include "styles/frmEditCategories.h"
#include "styles/frmStyleMatch.h"
#include "support/QvTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>

using namespace qv;

namespace {

// Installs the program's initial styles into the fixture's own data folder, loads them, and
// pictures the style browser and the windows and dialogs around it. The loaded styles live in the
// static BeerStyles::db, which the windows share, so loading comes before any window is made and
// the windows go before the database is emptied. The browser's selected row decides which style
// the edit window opens on.
class StyleScreenshots : public test::QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        out_ = qEnvironmentVariable("QV_SCREENSHOTS");
        const QString program = qEnvironmentVariable("QV_PROGRAM_FOLDER");
        // Unset variables skip the test rather than fail it. GTEST_SKIP returns from SetUp, so
        // nothing below runs, but TearDown still does.
        if (out_.isEmpty() || program.isEmpty()) GTEST_SKIP() << "QV_SCREENSHOTS and QV_PROGRAM_FOLDER not set";
        QDir().mkpath(out_);
        // The target folder is made first, then filled, and only then read by LoadBeerStyles().
        QDir().mkpath(programDir() + QStringLiteral("/Data"));
        BeerStyles::installInitialStyles(program + QStringLiteral("/InitialData"), programDir() + QStringLiteral("/Data"));
        BeerStyles::LoadBeerStyles();
    }
    void TearDown() override
    {
        test::unloadAllWindows();
        // The static database would otherwise carry its styles into the next test.
        BeerStyles::db = StyleDatabase();
        QvTest::TearDown();
    }
    void save(QWidget* w, const QString& name) { EXPECT_TRUE(shots::saveShot(w, out_, name)); }
    QString out_;
};

TEST_F(StyleScreenshots, Windows)
{
    frmBeerStyles* browser = frmBeerStyles::instance();
    browser->showStyle(QStringLiteral("American IPA"));
    save(browser, QStringLiteral("styles-browser.png"));
    // showStyle() above has to select the row first, as the style to edit is looked up from it.
    frmEditBeerStyle edit(BeerStyles::db.styleOfRow(browser->selectedRow()));
    save(&edit, QStringLiteral("styles-edit.png"));
    frmEditCategories categories;
    save(&categories, QStringLiteral("styles-categories.png"));
    dlgFilterBeerStyles filter;
    save(&filter, QStringLiteral("styles-filter.png"));
    dlgBeerStyleStats stats;
    save(&stats, QStringLiteral("styles-statistics.png"));
    dlgStyleSource source(browser);
    save(&source, QStringLiteral("styles-source.png"));
    auto* match = new frmStyleMatch({1.062, 1.011, 55, 9, 6.5}, QStringLiteral("American IPA"), nullptr);
    save(match, QStringLiteral("styles-match.png"));
    // The test owns this heap-made window and deletes it before TearDown unloads the others.
    delete match;
}

} // namespace
