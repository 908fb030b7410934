// "Pivo č Pils" typed key by key into the recipe title: every key is kept
// and nothing is told while the brewer types; File > Save given before he
// leaves the box tells the letter once and saves nothing, the cursor where
// he left it (no select-all as the focus comes back from the message), and
// the same command given again saves.
#include "EveryWindow.h"
#include "kit/UiFileText.h"
#include "support/TypedLetters.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

namespace qv::test {
namespace {

class LettersToldOnLeavingTest : public EveryWindowTest {};

// Chooses a menu command as the brewer does: the menu opened from its bar, the command clicked.
void choose(QWidget* window, const QString& menuTitle, const QString& command)
{
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (QAction* top : bar->actions()) {
            if (!top->menu() || top->text().remove(QLatin1Char('&')) != menuTitle) continue;
            QMenu* menu = top->menu();
            for (QAction* a : menu->actions())
                if (a->text().remove(QLatin1Char('&')) == command) {
                    menu->popup(bar->mapToGlobal(bar->rect().bottomLeft()));
                    QApplication::processEvents();
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                    if (menu->isVisible()) menu->hide();
                    return;
                }
        }
    FAIL() << "no command " << command.toStdString();
}

TEST_F(LettersToldOnLeavingTest, ACommandGivenBeforeTheBrewerLeavesIsDroppedOnceAndRunsWhenGivenAgain)
{
    frmRecipe* w = recipe();
    w->show();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    // The message takes the activation and gives it back, as a real one does.
    prompt.onMessage = [](const ShownMessage&) {
        QWidget* active = QApplication::activeWindow();
        QWidget modal;
        modal.show();
        QApplication::setActiveWindow(&modal);
        QApplication::processEvents();
        modal.hide();
        if (active) QApplication::setActiveWindow(active);
        QApplication::processEvents();
    };
    QLineEdit* title = w->txtRecipeTitle;
    title->setFocus(Qt::TabFocusReason);
    title->clear();
    QTest::keyClicks(title, QStringLiteral("Pivo "));
    typeLetters(title, QString::fromUtf8("č"));
    QTest::keyClicks(title, QStringLiteral(" Pils"));
    QApplication::processEvents();
    EXPECT_EQ(title->text(), QStringLiteral("Pivo c Pils"));
    EXPECT_TRUE(prompt.shown.isEmpty());
    ASSERT_TRUE(currentRecipe().isChanged());

    choose(w, QStringLiteral("File"), QStringLiteral("Save"));
    EXPECT_TRUE(QTest::qWaitFor([] { return !typedLettersUntold(); }, 2000));
    QApplication::processEvents();
    EXPECT_EQ(prompt.texts(), QStringList{QString::fromUtf8("The data files cannot hold \"č\": it was entered as \"c\".")});
    EXPECT_TRUE(currentRecipe().isChanged()) << "the command is dropped";
    EXPECT_EQ(w->focusWidget(), title);
    EXPECT_FALSE(title->hasSelectedText());
    EXPECT_EQ(title->cursorPosition(), title->text().size());

    prompt.shown.clear();
    choose(w, QStringLiteral("File"), QStringLiteral("Save"));
    QApplication::processEvents();
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(currentRecipe().isChanged()) << "given again, it runs";
    EXPECT_EQ(title->text(), QStringLiteral("Pivo c Pils"));
    prompt.onMessage = {};
}

} // namespace
} // namespace qv::test
