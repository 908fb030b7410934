// Where the file dialogs open: the folder the user chose last, else the
// user's documents, else the home folder; never the program folder, which is
// only read. And the page chosen in Page Setup: used by the next print run,
// kept for the next start.
#include "services/DrawTarget.h"
#include "services/QtDrawTarget.h"
#include "common/AppPaths.h"
#include "common/DialogFolders.h"
#include "inventory/Inventory.h"
#include "inventory/frmInventory.h"
#include "inventory/frmInventoryCmts.h"
#include "inventory/frmShoppingLst.h"
#include "library/frmRecipeList.h"
#include "platform/Platform.h"
#include "recipe/RecipeFixture.h"
#include "styles/StyleFixture.h"
#include "styles/frmBeerStyles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <functional>

using namespace qv;

namespace {

// The user's home is a folder of the test's own, so that what is in it is known.
class DialogStartFolderTest : public test::StyleTest {
protected:
    void SetUp() override
    {
        StyleTest::SetUp();
        savedHome_ = qgetenv("HOME");
        home = path(QStringLiteral("home"));
        QDir().mkpath(home);
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("XDG_DOCUMENTS_DIR");
        resetPrintChoices();
    }
    void TearDown() override
    {
        test::unloadAllWindows();
        resetPrintChoices();
        resetInventoryForTests();
        qputenv("HOME", savedHome_);
        StyleTest::TearDown();
    }
    QString home;

private:
    QByteArray savedHome_;
};

TEST_F(DialogStartFolderTest, TheRememberedFolderElseDocumentsElseHomeNeverTheProgramFolder)
{
    const QString mine = path(QStringLiteral("brewing/exports"));
    QDir().mkpath(mine);
    const QString portable = QDir(paths::programFolder()).filePath(QStringLiteral("my files"));
    QDir().mkpath(portable);
    QDir().mkpath(paths::referenceFolder());
    const struct {
        const char* what;
        QString remembered, fallback;
        bool documents; // a Documents folder in the home folder
        QString expected;
    } cases[] = {
        {"the remembered folder", mine, QString(), true, mine},
        {"a remembered folder that is gone: documents", path(QStringLiteral("gone")), QString(), true,
         home + QStringLiteral("/Documents")},
        {"nothing remembered, no documents: home", QString(), QString(), false, home},
        {"the program folder is never offered", paths::programFolder(), QString(), false, home},
        {"nor what ships in it", paths::referenceFolder(), QString(), true, home + QStringLiteral("/Documents")},
        {"a folder of the user's inside a portable install", portable, QString(), false, portable},
        {"a remembered folder that is gone: the fallback", path(QStringLiteral("gone")), mine, true, mine},
    };
    for (const auto& c : cases) {
        if (c.documents)
            QDir().mkpath(home + QStringLiteral("/Documents"));
        else
            QDir(home + QStringLiteral("/Documents")).removeRecursively();
        EXPECT_EQ(platform::dialogStartFolder(c.remembered, c.fallback), c.expected) << c.what;
    }
}

// Each window's import or export, driven from its menu, opens its dialog in
// the folder remembered under that window's key, and never in the program
// folder when that is what the key holds (a setting from an older version).
TEST_F(DialogStartFolderTest, WindowDialogsStartInTheRememberedFolderNeverInTheProgramFolder)
{
    test::loadFirstStartPreferences();
    initInventoryTables();
    loadSmallDatabase();
    struct Command {
        const char* name;
        QString section, key;
        std::function<void()> run;
    };
    const std::vector<Command> commands = {
        {"recipe import", "Recipe List", "Import Path", [] { frmRecipeList::instance()->mnuFileImport->trigger(); }},
        {"style export", "Beer Styles", "File Path", [] { frmBeerStyles::instance()->mnuFileExport_Click(); }},
        {"inventory export", "Inventory", "File Path", [] { frmInventory::instance()->mnuFileExport->trigger(); }},
        {"shopping list export", "Shopping List", "File Path",
         [] { frmShoppingLst::instance()->mnuFileExport->trigger(); }},
        {"inventory comments import", "Inventory Comments", "File Path",
         [] {
             frmInventoryCmts comments;
             comments.mnuFileImport->trigger();
         }},
    };
    const QString mine = path(QStringLiteral("brewing"));
    QDir().mkpath(mine);
    for (const Command& c : commands) {
        for (const QString& stored : {paths::programFolder(), mine}) {
            settings.save(c.section, c.key, stored);
            dialogs.requests.clear();
            dialogs.paths = {QString()}; // the user cancels
            c.run();
            ASSERT_EQ(dialogs.requests.size(), 1) << c.name;
            const QString start = dialogs.requests[0].startFolder;
            if (stored == mine)
                EXPECT_EQ(start, mine) << c.name;
            else
                EXPECT_EQ(start, home) << c.name << " offered " << start.toStdString();
        }
    }
}

// A PDF print proposes a file in a folder that exists.
TEST_F(DialogStartFolderTest, APdfPrintProposesAFileInAFolderThatExists)
{
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed here";
    setPrintToPdf(QString());
    QString proposed;
    setPrintDialogRunner([&](QPrinter& printer, const QString&) {
        proposed = printer.outputFileName();
        return false;
    });
    bool cancelled = false;
    EXPECT_EQ(printerForPrintRun(&cancelled), nullptr);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), home) << proposed.toStdString();
    QDir().mkpath(home + QStringLiteral("/Documents"));
    printerForPrintRun(&cancelled);
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), home + QStringLiteral("/Documents"));
}

// The paper, orientation and margins chosen in Page Setup go to the next
// print run and the preview's page, and come back at the next start; Cancel
// changes nothing. Before any choice the paper follows the regional measures.
TEST_F(DialogStartFolderTest, PageSetupChoiceIsUsedByTheNextPrintAndKept)
{
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed here";
    setPrintToPdf(QString());
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(defaultPageLayout().pageSize().id(), QPageSize::Letter);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(defaultPageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_NEAR(readPrinterPage().paperWidth, 8.27, 0.01);

    QStringList titles;
    bool accept = false;
    setPageSetupDialogRunner([&](QPrinter& printer, const QString& title) {
        titles << title;
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 12, 10, 12),
                                          QPageLayout::Millimeter));
        return accept;
    });
    EXPECT_FALSE(runPageSetup());
    EXPECT_EQ(readPrinterPage().paperWidth, QPageSize(QPageSize::A4).size(QPageSize::Inch).width());
    accept = true;
    EXPECT_TRUE(runPageSetup());
    EXPECT_EQ(titles, QStringList({"Page Setup", "Page Setup"}));

    // The next print run.
    QPageLayout printed;
    setPrintDialogRunner([&](QPrinter& printer, const QString&) {
        printed = printer.pageLayout();
        return false;
    });
    bool cancelled = false;
    printerForPrintRun(&cancelled);
    EXPECT_EQ(printed.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(printed.orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(printed.margins(QPageLayout::Millimeter).top(), 12, 0.01);

    // A new start of the program: the same page, from the settings.
    resetPrintChoices();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QPageLayout kept = defaultPageLayout();
    EXPECT_EQ(kept.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(kept.orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(kept.margins(QPageLayout::Millimeter).left(), 10, 0.01);
    const PrinterPage page = readPrinterPage();
    EXPECT_NEAR(page.paperWidth, QPageSize(QPageSize::A5).size(QPageSize::Inch).height(), 0.01); // landscape
    QLocale::setDefault(before);
}

} // namespace
