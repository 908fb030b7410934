// Pictures of a letter the data files cannot hold, typed in the recipe's
// title and told by the program's own message box, for looking at by eye:
//   QV_SCREENSHOTS=<folder> qv_screenshots --gtest_filter='LetterScreenshots.*'
// Under a real display with a window manager the box is pictured over the
// whole screen.
#include "ShotFolder.h"
#include "platform/Platform.h"
#include "platform/Prompt.h"
#include "platform/QtPlatform.h"
#include "recipe/RecipeFixture.h"
#include "recipe/frmRecipe.h"
#include "support/TypedLetters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

using namespace qv;

namespace {

class LetterScreenshots : public test::RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        out_ = shots::shotFolder();
        ASSERT_FALSE(out_.isEmpty()) << "set QV_SCREENSHOTS";
    }
    static void settle(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QString out_;
};

TEST_F(LetterScreenshots, ALetterToldWhereItIsTyped)
{
    frmRecipe* recipe = frmRecipe::instance();
    recipe->show();
    QApplication::setActiveWindow(recipe);
    settle(400);
    // The program's own message box, answered once it has been pictured.
    const std::unique_ptr<Prompt> real = makeQtPrompt();
    platform::setPrompt(real.get());
    bool pictured = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || pictured) return;
        pictured = true;
        settle(400);
        EXPECT_TRUE(box->grab().save(QDir(out_).filePath(QStringLiteral("letter-told.png"))));
        if (QScreen* s = QGuiApplication::primaryScreen())
            s->grabWindow(0).save(QDir(out_).filePath(QStringLiteral("letter-told-screen.png")));
        box->accept();
    });
    look.start(100);
    recipe->txtRecipeTitle->setFocus();
    recipe->txtRecipeTitle->selectAll();
    test::typeLetters(recipe->txtRecipeTitle, QString::fromUtf8("Pivo č Żywiec"));
    settle(3000);
    platform::setPrompt(&prompt);
    EXPECT_TRUE(pictured);
    EXPECT_EQ(recipe->txtRecipeTitle->text(), QStringLiteral("Pivo c Zywiec"));
    shots::saveShot(recipe, out_, QStringLiteral("letter-title.png"));
}

} // namespace
