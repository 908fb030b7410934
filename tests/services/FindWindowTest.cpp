/*
 * Tests the Find window from outside, by its controls, key presses and clicks, with a fake list
 * window receiving the selections. showFor gives the one window a mode and an owner and brings it
 * up; typing and options feed its search, and Find Next or Enter runs a press. Closing normally
 * only hides the window, so text and options survive into the next showFor while the search
 * position does not.
 */
#include "services/Global.h"
#include "kit/UiAlwaysOnTop.h"
#include "services/frmFind.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "support/QvTest.h"
#include "support/QtPrinters.h"
#include "FakeFindOwner.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <ostream>


using namespace qv;

namespace {

// The data lets "crystal" hit in each mode: item 2 of list 0 for inventory and styles, and recipe
// 2 in the tree.
class FindWindowTest : public test::QvTest {
protected:
    // List 0 serves both inventory and styles, and category 1 puts it in view, so no hit has to
    // switch tabs.
    void SetUp() override
    {
        QvTest::SetUp();
        currentInvCategory = 1;
        owner.lists[0] = {QStringLiteral("Pale Ale Malt"), QStringLiteral("Crystal 40")};
        owner.tags = {QStringLiteral("comment one"), QStringLiteral("comment two")};
        QStandardItem* group = owner.addGroup(QStringLiteral("Ales"));
        owner.addRecipe(group, QStringLiteral("Amber Ale"), 1);
        owner.addRecipe(group, QStringLiteral("Crystal Clear"), 2);
    }
    void TearDown() override
    {
        currentInvCategory = 0;
        QvTest::TearDown();
    }

    // Which option frames are in view.
    static QList<int> framesInView(frmFind* f)
    {
        QList<int> out;
        // isVisibleTo asks whether the frame would show if the window did, so the answer does not
        // depend on the window itself being on screen.
        for (int i = 0; i < 3; ++i)
            if (f->fraOptions[size_t(i)]->isVisibleTo(f)) out << i;
        return out;
    }

    // sendEvent delivers the key before it returns, so the effect can be checked on the next line
    // without running an event loop.
    static void key(QWidget* w, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }

    // The window is given this object's address and calls back into it, so it must stay alive
    // while the window is in use.
    test::FakeFindOwner owner;
};

TEST_F(FindWindowTest, OpensTopmostWithItsControls)
{
    frmFind::showFor(findRecipes, &owner);
    frmFind* f = frmFind::instance();
    EXPECT_TRUE(isFormLoaded(QStringLiteral("frmFind")));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->parentWidget(), nullptr) << "shown without owner";
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Find"));
    const Qt::WindowFlags flags = f->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // The window type is several bits, not one flag, so it is masked out and compared as a whole.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool) << "no task bar entry";
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    EXPECT_EQ(f->Label1->text(), QStringLiteral("Find What:"));
    EXPECT_EQ(f->txtFind->maxLength(), 120);
    EXPECT_EQ(f->chkWholeWords->text(), QStringLiteral("Find Whole Word Only"));
    EXPECT_EQ(f->chkMatchCase->text(), QStringLiteral("Match Case"));
    const QStringList options = {f->optInvSearch[0]->text(),    f->optInvSearch[1]->text(),
                                 f->optRecLstSearch[0]->text(), f->optRecLstSearch[1]->text(),
                                 f->optStyleSearch[0]->text(),  f->optStyleSearch[1]->text()};
    // In Qt button texts a doubled ampersand shows as one; a single one would mark a shortcut key.
    EXPECT_EQ(options, (QStringList{"All Categories", "Current Category", "Titles Only", "Titles && Recipes",
                                    "Style Names Only", "Names && Comments"}));
    for (QGroupBox* frame : f->fraOptions) EXPECT_EQ(frame->title(), QStringLiteral("Search"));
    EXPECT_TRUE(f->optInvSearch[0]->isChecked());
    EXPECT_TRUE(f->optRecLstSearch[0]->isChecked());
    EXPECT_TRUE(f->optStyleSearch[0]->isChecked());
    EXPECT_EQ(f->cmdFindNext->text(), QStringLiteral("Find &Next"));
    EXPECT_TRUE(f->cmdFindNext->isDefault());
    // The text box is still empty, and there is nothing to search for.
    EXPECT_FALSE(f->cmdFindNext->isEnabled());
    EXPECT_EQ(f->cmdCancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(f->cmdHelp->text(), QStringLiteral("&Help"));

    // The mode brings its own frame into view; an unknown mode moves none.
    EXPECT_EQ(framesInView(f), QList<int>{1});
    f->setMode(findInventory);
    EXPECT_EQ(framesInView(f), QList<int>{0});
    f->setMode(findStyles);
    EXPECT_EQ(framesInView(f), QList<int>{2});
    f->setMode(7);
    // The unknown value is stored as it is, yet the style frame of the mode before stays in view.
    EXPECT_EQ(f->Mode(), 7);
    EXPECT_EQ(framesInView(f), QList<int>{2});

    // Taking the window off the top and back.
    EXPECT_EQ(setAlwaysOnTop(f, false), 0);
    EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a shown widget when its window flags are changed, so it has to be shown again for
    // this to hold.
    EXPECT_TRUE(f->isVisible());
    EXPECT_NE(setAlwaysOnTop(f, true), 0);
    EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// One window goes through all modes and keeps its text, so "crystal" is typed once and searched in
// each.
TEST_F(FindWindowTest, FindNextSelectsInEachModeThroughTheOwner)
{
    frmFind::showFor(findInventory, &owner);
    frmFind* f = frmFind::instance();
    // With an empty box Enter does nothing.
    key(f->txtFind, Qt::Key_Return);
    EXPECT_TRUE(owner.calls.isEmpty());
    EXPECT_TRUE(prompt.shown.isEmpty());

    f->txtFind->setText(QStringLiteral("crystal"));
    EXPECT_TRUE(f->cmdFindNext->isEnabled());
    key(f->txtFind, Qt::Key_Return);
    // "Crystal 40" is item 2 of list 0. There is no "show 0" before it because that list is
    // already in view.
    EXPECT_EQ(owner.calls, (QStringList{"select 0 2", "click 0"}));

    // Styles: the name is what the owner gives for the item; Click runs.
    owner.calls.clear();
    // Showing the window again changes mode and owner of the same instance, so f stays valid.
    frmFind::showFor(findStyles, &owner);
    f->cmdFindNext->click();
    EXPECT_EQ(owner.calls, (QStringList{"select 0 2", "click 0"}));

    // Recipes: the node is selected, no Click handler runs.
    owner.calls.clear();
    frmFind::showFor(findRecipes, &owner);
    f->cmdFindNext->click();
    EXPECT_EQ(owner.calls, QStringList{"node R2"});
    f->cmdFindNext->click();
    // The search's end message reaches the user as a box of the window, which is why it is read
    // from the prompt here.
    EXPECT_EQ(prompt.last().text, QStringLiteral("Specified region searched, No more matches"));

    // Comments are searched only with "Names && Comments".
    owner.calls.clear();
    f->setMode(findStyles);
    // "two" is in no style name, only in the second comment.
    f->txtFind->setText(QStringLiteral("two"));
    f->cmdFindNext->click();
    EXPECT_EQ(prompt.last().text, QStringLiteral("Specified region searched, No matches"));
    f->optStyleSearch[1]->setChecked(true);
    f->cmdFindNext->click();
    EXPECT_EQ(owner.calls, (QStringList{"select 0 2", "click 0"}));
}

TEST_F(FindWindowTest, ClosingHidesAndKeepsTheTextButRestartsTheSearch)
{
    frmFind::showFor(findStyles, &owner);
    frmFind* f = frmFind::instance();
    f->txtFind->setText(QStringLiteral("comment"));
    f->chkMatchCase->setChecked(true);
    f->optStyleSearch[1]->setChecked(true);
    f->cmdFindNext->click();
    f->cmdFindNext->click();
    // Both comments contain "comment", so two clicks end on style 2, with the search still open.
    // That gives the close something to reset.
    EXPECT_EQ(f->search.styleItem, 2);
    EXPECT_FALSE(f->search.newSearch);

    key(f, Qt::Key_Escape);
    // Hidden but still loaded: Escape must not destroy the window, or its text and options would
    // be lost.
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(isFormLoaded(QStringLiteral("frmFind")));
    EXPECT_TRUE(f->search.newSearch);

    frmFind::showFor(findStyles, &owner);
    EXPECT_EQ(frmFind::instance(), f);
    EXPECT_EQ(f->txtFind->text(), QStringLiteral("comment"));
    EXPECT_TRUE(f->chkMatchCase->isChecked());
    EXPECT_TRUE(f->optStyleSearch[1]->isChecked());
    owner.calls.clear();
    f->cmdFindNext->click();
    // Had the old position been kept, this click would have gone on behind style 2 and selected
    // nothing.
    EXPECT_EQ(owner.calls.first(), QStringLiteral("select 0 1")) << "a new search after the close";

    // Changing the text starts over too; the prepared target follows the options.
    f->cmdFindNext->click();
    f->txtFind->setText(QStringLiteral("Comment "));
    EXPECT_TRUE(f->search.newSearch);
    // Match case is on and whole words off, so the text comes back unchanged, including its
    // trailing space.
    EXPECT_EQ(f->prepareTarget(f->txtFind->text()), QStringLiteral("Comment "));
    f->chkMatchCase->setChecked(false);
    f->chkWholeWords->setChecked(true);
    // The typed space is kept and whole words adds one on each side, so two spaces follow the
    // lowered word.
    EXPECT_EQ(f->prepareTarget(f->txtFind->text()), QStringLiteral(" comment  "));

    // At the end of the program the window really unloads.
    appClosing = true;
    // With appClosing set, the close unloads the window instead of hiding it, so f is not used
    // afterwards. The flag is a global and is reset at once, or windows of later tests would
    // unload too.
    f->close();
    appClosing = false;
    EXPECT_FALSE(isFormLoaded(QStringLiteral("frmFind")));
}

} // namespace
