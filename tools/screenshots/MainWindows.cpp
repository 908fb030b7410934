// Pictures of the main window, the splash and About, for looking at by eye:
//   QV_SCREENSHOTS=<folder> QV_PROGRAM_FOLDER=<build>/program qv_screenshots
#include "shell/Main.h"
#include "services/ShowHelp.h"
#include "shell/frmAbout.h"
#include "shell/frmHelp.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "common/AppPaths.h"
#include "support/QvTest.h"

#include <QCoreApplication>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QTest>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTreeWidget>

using namespace qv;

namespace {

// Starts the program through its own Main() and pictures the splash, the main window on several of
// its topic tabs, the About box and the help window. Two environment variables steer it: one names
// the folder for the pictures, the other the built program whose files are used. Unlike a helper
// that shows the window itself, save() only handles pending events and grabs, so a window has to
// be shown before it is passed in. The main window is reached through the global mainForm, which
// Main() has to set up first.
class Screenshots : public test::QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        out_ = qEnvironmentVariable("QV_SCREENSHOTS");
        program_ = qEnvironmentVariable("QV_PROGRAM_FOLDER");
        // Either variable missing ends the set-up with a fatal failure, and the test body is then
        // not run.
        ASSERT_FALSE(out_.isEmpty() || program_.isEmpty()) << "set QV_SCREENSHOTS and QV_PROGRAM_FOLDER";
        QDir().mkpath(out_);
        paths::setProgramFolder(program_);
        // The program folder is the real build, while the data root is the fixture's own folder,
        // so the two are kept apart.
        paths::setDataRoot(programDir());
        clock.step = 1.0;
    }
    void save(QWidget* w, const QString& name)
    {
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QDir(out_).filePath(name)));
    }
    QString out_, program_;
};

TEST_F(Screenshots, Windows)
{
    frmSplash splash;
    splash.show();
    save(&splash, QStringLiteral("splash.png"));
    splash.hide();

    Main({});
    // The first page goes in once the window has been painted.
    if (!QTest::qWaitForWindowExposed(mainForm.data())) qWarning("the main window was not shown in time");
    QCoreApplication::processEvents();
    mainForm->resize(1100, 760);
    save(mainForm, QStringLiteral("main.png"));

    QTreeWidget* all = mainForm->tvwTopics[0];
    // The topic is looked up by its text, not by a fixed position; when no top-level item reads
    // "Hops", no node is clicked and the page stays as it was.
    for (int i = 0; i < all->topLevelItemCount(); ++i)
        if (all->topLevelItem(i)->text(0) == QLatin1String("Hops")) mainForm->tvwTopics_NodeClick(0, all->topLevelItem(i));
    mainForm->tabTopics->setCurrentIndex(0);
    save(mainForm, QStringLiteral("main-hops.png"));

    QTreeWidgetItem* book = mainForm->tvwTopics[1]->topLevelItem(0);
    book->setExpanded(true);
    mainForm->tabTopics->setCurrentIndex(1);
    mainForm->tvwTopics_NodeClick(1, book);
    save(mainForm, QStringLiteral("main-book.png"));

    mainForm->tabTopics->setCurrentIndex(4);
    mainForm->txtSearch->setText(QStringLiteral("dry hop"));
    mainForm->cmdSearch_Click();
    // A search without hits skips the click, and the picture then shows the window as the search
    // left it.
    if (QTreeWidgetItem* hit = mainForm->tvwTopics[4]->topLevelItem(0)) {
        mainForm->tvwTopics[4]->setCurrentItem(hit);
        mainForm->tvwTopics_NodeClick(4, hit);
    }
    save(mainForm, QStringLiteral("main-search.png"));

    frmAbout about(mainForm);
    about.show();
    save(&about, QStringLiteral("about.png"));
    about.hide();

    // The help window over the help file the build wrote.
    frmHelp::setCollectionFolder(path(QStringLiteral("helpcache")));
    frmHelp* help = formInstance<frmHelp>();
    ASSERT_TRUE(help->showPage(paths::helpFilePath(), helpPageForContext(hcRecipe)));
    // The contents are read in the background; wait for them.
    for (int i = 0; i < 100 && !help->engine()->contentWidget()->currentIndex().isValid(); ++i)
        QTest::qWait(50);
    // The wait above gives up after 100 turns of 50 ms, about 5 seconds, without failing the test,
    // so the picture is taken either way.
    save(help, QStringLiteral("help-page.png"));
    help->showIndex(paths::helpFilePath());
    save(help, QStringLiteral("help-index.png"));
    help->close();
    // The folder is set on the class, not on this one window, so closing the window does not undo
    // it.
    frmHelp::setCollectionFolder(QString());
}

} // namespace
