// The fermentation and comments windows on their own: what an edit does, the
// key filters, the date box, the Edit menu and hiding on close.
#include "recipe/RecipeFixture.h"
#include "kit/UiNumericBox.h"
#include "support/WindowControls.h"
#include "support/FullDisk.h"
#include "services/Global.h"
#include "kit/UiForm.h"
#include "kit/UiNumericBox.h"
#include "batchlog/BatchLog.h"
#include "common/AppState.h"
#include "recipe/SmartComment.h"
#include "recipe/frmComments.h"
#include "recipe/frmFermentation.h"
#include "recipe/frmRecipe.h"

#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace qv;

namespace {

// Drives the two windows through their own widgets. The helpers below hand events to a widget with
// sendEvent, which returns only after the event is handled, so a test can read the result on the
// next line without running the event loop.
class SatelliteWindowsTest : public test::RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        defaultSettings.VolumeUnits = 1;
    }
    // Sends one KeyPress per character, with key code 0 and the character only in the event's
    // text. A box that filters its keys therefore has to judge by the text. setText would go past
    // such a filter.
    static void type(QWidget* w, const QString& text)
    {
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
        }
    }
    static void pressKey(QWidget* w, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
        QApplication::sendEvent(w, &press);
    }
    // Delivers only the focus-out event and moves no focus, so the boxes' checks on leaving run
    // even in a window that was never shown.
    static void leave(QWidget* w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
};

TEST_F(SatelliteWindowsTest, FermentationEditsMarkTheRecipeChanged)
{
    frmFermentation* f = frmFermentation::instance();
    EXPECT_EQ(f->windowTitle(), "Fermentation/Priming Instructions");
    EXPECT_EQ(test::ctl(f).cboValueUnits[0]->count(), 3);
    EXPECT_EQ(test::ctl(f).cboValueUnits[0]->itemText(2), "Months");
    EXPECT_EQ(test::ctl(f).cboVessel[2]->itemText(2), "Stainless");
    EXPECT_EQ(test::ctl(f).optBottling[2]->text(), "Bottles && Kegs");
    EXPECT_EQ(test::ctl(f).optCarbonation[2]->text(), "Forced CO2");
    // The recipe keeps 80 characters of the instructions: the box takes no more.
    test::ctl(f).txtConditioning->setText(QString(80, 'c'));
    type(test::ctl(f).txtConditioning, "d");
    EXPECT_EQ(test::ctl(f).txtConditioning->text(), QString(80, 'c'));
    EXPECT_EQ(prompt.beeps, 1);
    // Eight edits, each on a different kind of field. Each has to alter the value standing there,
    // since Qt's widgets signal a change of text, index or tick only when there is one.
    const std::function<void()> edits[] = {
        [f] { test::ctl(f).txtValue[1]->setText("5"); },          [f] { test::ctl(f).txtTemp[0]->setText("6"); },
        [f] { test::ctl(f).cboValueUnits[2]->setCurrentIndex(1); }, [f] { test::ctl(f).cboVessel[0]->setCurrentIndex(2); },
        [f] { test::ctl(f).optBottling[3]->setChecked(true); },   [f] { test::ctl(f).optCarbonation[1]->setChecked(true); },
        [f] { test::ctl(f).txtConditioning->setText("x"); },      [f] { test::ctl(f).chkAge->setChecked(true); },
    };
    for (const auto& edit : edits) {
        // Clears the mark left by the edit before; without it the first edit alone would satisfy
        // all eight rounds.
        currentRecipe().recReset();
        edit();
        EXPECT_TRUE(currentRecipe().isChanged());
    }
    // Button 3 was chosen in the fifth edit and three resets have run since: the button's index is
    // the value read back, and recReset leaves it in place.
    EXPECT_EQ(currentRecipe().fermentation().bottling, 3);
}

TEST_F(SatelliteWindowsTest, LeavingAnEmptyDurationClearsItsRow)
{
    frmFermentation* f = frmFermentation::instance();
    // Zero and no text count alike as no duration. The second round fills the row anew, so it
    // cannot pass on the boxes emptied by the first.
    for (const char* duration : {"0", ""}) {
        test::ctl(f).txtValue[1]->setText(QString::fromLatin1(duration));
        test::ctl(f).cboValueUnits[1]->setCurrentIndex(1);
        test::ctl(f).txtTemp[1]->setText("65");
        test::ctl(f).cboVessel[1]->setCurrentIndex(1);
        leave(test::ctl(f).txtValue[1]);
        EXPECT_EQ(test::ctl(f).txtValue[1]->text(), "") << duration;
        EXPECT_EQ(test::ctl(f).cboValueUnits[1]->currentIndex(), -1) << duration;
        EXPECT_EQ(test::ctl(f).txtTemp[1]->text(), "") << duration;
        EXPECT_EQ(test::ctl(f).cboVessel[1]->currentIndex(), -1) << duration;
    }
    // A duration stays, with or without unit and vessel.
    test::ctl(f).txtValue[1]->setText("12");
    leave(test::ctl(f).txtValue[1]);
    EXPECT_EQ(test::ctl(f).txtValue[1]->text(), "12");
    EXPECT_EQ(test::ctl(f).cboValueUnits[1]->currentIndex(), -1);

    // The ageing row: unit and temperature only; unticking empties and disables it.
    test::ctl(f).chkAge->setChecked(true);
    EXPECT_TRUE(test::ctl(f).txtValue[3]->isEnabled());
    EXPECT_TRUE(test::ctl(f).lblAge[0]->isEnabled());
    test::ctl(f).txtValue[3]->setText("4");
    test::ctl(f).cboValueUnits[3]->setCurrentIndex(1);
    test::ctl(f).txtTemp[3]->setText("34");
    test::ctl(f).chkAge->setChecked(false);
    EXPECT_EQ(test::ctl(f).txtValue[3]->text(), "");
    EXPECT_EQ(test::ctl(f).cboValueUnits[3]->currentIndex(), -1);
    EXPECT_EQ(test::ctl(f).txtTemp[3]->text(), "");
    EXPECT_FALSE(test::ctl(f).txtValue[3]->isEnabled());
    EXPECT_FALSE(test::ctl(f).lblTempUnits[3]->isEnabled());
    // Ticking again enables the row and leaves its boxes.
    test::ctl(f).chkAge->setChecked(true);
    EXPECT_TRUE(test::ctl(f).cboValueUnits[3]->isEnabled());
    EXPECT_EQ(test::ctl(f).txtValue[3]->text(), "");
}

// The number boxes drop no key, so no other number forms ("-65" is not 65):
// a text they do not keep (no number, below nothing, past their three
// characters) stays as typed and is told.
TEST_F(SatelliteWindowsTest, NumberBoxesKeepWhatIsTypedAndTellWhatTheyDoNotKeep)
{
    frmFermentation* f = frmFermentation::instance();
    f->show();
    QApplication::setActiveWindow(f);
    for (const char* typed : {"1-a.5x2", "-65", "1234"}) {
        SCOPED_TRACE(typed);
        NumericBox* box = test::ctl(f).txtTemp[2];
        // The limit of 3 is what the box accepts in the end, not a stop while typing: "1234" goes
        // in whole, without a beep, and is turned down by settleTyped.
        EXPECT_EQ(box->typingLimit(), 3);
        box->setFocus(Qt::TabFocusReason);
        // The refused text of the round before is still in the box. Selecting it lets the first
        // key replace it; otherwise the second round would read "1-a.5x2-65".
        box->selectAll();
        prompt.shown.clear();
        type(box, typed);
        EXPECT_EQ(box->text(), typed);
        EXPECT_EQ(prompt.beeps, 0);
        EXPECT_FALSE(box->settleTyped());
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.last().text, QString::fromLatin1("'%1' - invalid characters, number expected").arg(QLatin1String(typed)));
        EXPECT_EQ(box->text(), typed);
    }
    test::ctl(f).txtTemp[2]->selectAll();
    type(test::ctl(f).txtTemp[2], "65");
    EXPECT_TRUE(test::ctl(f).txtTemp[2]->settleTyped());
}

TEST_F(SatelliteWindowsTest, FermentationWindowHidesAndKeepsItsPlace)
{
    frmFermentation* f = frmFermentation::instance();
    f->show();
    test::ctl(f).txtValue[0]->setText("7");
    f->cmdOK_Click();
    EXPECT_FALSE(f->isVisible());
    f->show();
    f->move(120, 90);
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(isFormLoaded("frmFermentation"));
    EXPECT_EQ(test::ctl(f).txtValue[0]->text(), "7");
    EXPECT_TRUE(settings.contains("Fermentation", "MainLeft"));
    EXPECT_TRUE(settings.contains("Fermentation", "MainTop"));
    // The place is saved but neither width nor state, unlike the comments window, which saves all
    // five keys.
    EXPECT_FALSE(settings.contains("Fermentation", "MainWidth"));
    EXPECT_FALSE(settings.contains("Fermentation", "WindowState"));
    const QString left = settings.get("Fermentation", "MainLeft", "");

    // Destroys the windows, so the old pointer is dead and instance() has to build a new one. Its
    // position can then come only from the settings, where it is kept in twips.
    test::unloadAllWindows();
    f = frmFermentation::instance();
    EXPECT_EQ(QString::number(pixelsToTwips(f->x(), f)), left);
    f->cmdHelp_Click();
}

TEST_F(SatelliteWindowsTest, DateBoxFiltersRewritesAndPicks)
{
    frmComments* c = frmComments::instance();
    EXPECT_EQ(c->windowTitle(), "Comments");
    type(test::ctl(c).txtDate, "3/4/2008!?");
    EXPECT_EQ(test::ctl(c).txtDate->text(), "3/4/2008");
    EXPECT_EQ(prompt.beeps, 2);
    // Leaving the box rewrites the text with the month by name. In the US order 3/4 is March 4.
    leave(test::ctl(c).txtDate);
    EXPECT_EQ(test::ctl(c).txtDate->text(), "Mar-04-2008");
    // A text that is no date stays as typed, and the brewer is told the forms the box reads.
    prompt.shown.clear();
    test::ctl(c).txtDate->setText("sometime");
    leave(test::ctl(c).txtDate);
    EXPECT_EQ(test::ctl(c).txtDate->text(), "sometime");
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "   Invalid or Ambiguous Date\n\nEnter Date as Month/Day/Year (12/14/2026) or Dec-14-2026");

    // The desktop's own short date, in its order.
    const struct {
        const char* desktop;
        const char* typed;
        const char* shown;
    } desktops[] = {{"en_GB", "05/03/2026", "Mar-05-2026"}, {"fr_FR", "03/05/2026", "May-03-2026"},
                    {"de_DE", "05.03.2026", "Mar-05-2026"}, {"en_US", "05/03/2026", "May-03-2026"}};
    // The same digits mean different days: 05/03/2026 is March 5 for en_GB and May 3 for en_US.
    // The rewritten form is the same for all four desktops, because a month name leaves no doubt
    // about the order.
    for (const auto& d : desktops) {
        test::useRegional(d.desktop);
        prompt.shown.clear();
        test::ctl(c).txtDate->setText(QString::fromLatin1(d.typed));
        leave(test::ctl(c).txtDate);
        EXPECT_EQ(test::ctl(c).txtDate->text(), d.shown) << d.desktop;
        EXPECT_TRUE(prompt.shown.isEmpty()) << d.desktop;
    }
    test::useRegional("de_DE");
    // There is no month 13, so neither order gives a date. The message follows the desktop too:
    // its example is written day first, with dots.
    test::ctl(c).txtDate->setText("13.13.2026");
    leave(test::ctl(c).txtDate);
    ASSERT_FALSE(prompt.shown.isEmpty());
    EXPECT_EQ(prompt.last().text, "   Invalid or Ambiguous Date\n\nEnter Date as Day.Month.Year (14.12.2026) or Dec-14-2026");
    setRegional(Regional::usEnglish());

    // The month view opens on the box's date, or on today.
    c->cmdDate1_Click();
    EXPECT_FALSE(test::ctl(c).monDate->isHidden());
    // The box still holds 13.13.2026, which is no date, so the view falls back to today by the
    // test clock.
    EXPECT_EQ(test::ctl(c).monDate->selectedDate(), clock.current.date());
    test::ctl(c).txtDate->setText("Jul-09-2011");
    c->cmdDate1_Click();
    EXPECT_EQ(test::ctl(c).monDate->selectedDate(), QDate(2011, 7, 9));
    // The setText above is an edit as well; after this reset the mark can come only from picking a
    // day.
    currentRecipe().recReset();
    c->monDate_DateClick(QDate(2012, 2, 29));
    EXPECT_EQ(test::ctl(c).txtDate->text(), "Feb-29-2012");
    EXPECT_TRUE(test::ctl(c).monDate->isHidden());
    EXPECT_TRUE(currentRecipe().isChanged());

    // The key is passed by reference: set to 0 it is swallowed, unchanged it goes through. Return
    // is swallowed and reported by the result true, J passes as a letter of a month, z is dropped,
    // and 8, the backspace, passes so that the text can be corrected.
    int key = 13;
    EXPECT_TRUE(dateKeyFilter(key));
    EXPECT_EQ(key, 0);
    key = 'J';
    EXPECT_FALSE(dateKeyFilter(key));
    EXPECT_EQ(key, 'J');
    key = 'z';
    EXPECT_FALSE(dateKeyFilter(key));
    EXPECT_EQ(key, 0);
    key = 8;
    EXPECT_FALSE(dateKeyFilter(key));
    EXPECT_EQ(key, 8);
}

TEST_F(SatelliteWindowsTest, EditMenuWorksOnTheFocusedBox)
{
    frmComments* c = frmComments::instance();
    // The menu commands act on the box that has the focus, so the window must be shown and active,
    // and the pending events handled, before the focus can be relied on.
    c->show();
    c->activateWindow();
    QApplication::processEvents();
    test::ctl(c).txtLabel->setText("Summer Ale");
    test::ctl(c).txtLabel->setFocus();
    QApplication::processEvents();
    c->mnuEditAll_Click();
    EXPECT_EQ(test::ctl(c).txtLabel->selectedText(), "Summer Ale");
    c->mnuEditCopy_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), "Summer Ale");
    c->mnuEditCut_Click();
    EXPECT_EQ(test::ctl(c).txtLabel->text(), "");
    c->mnuEditUndo_Click();
    EXPECT_EQ(test::ctl(c).txtLabel->text(), "Summer Ale");

    // A multi-line box now takes the focus from the single-line one: the same handlers must serve
    // both widget classes. The paste uses the text that the cut above left on the clipboard.
    test::ctl(c).txtComment->setFocus();
    QApplication::processEvents();
    c->mnuEditPaste_Click();
    EXPECT_EQ(test::ctl(c).txtComment->toPlainText(), "Summer Ale");
    c->mnuEditAll_Click();
    EXPECT_EQ(test::ctl(c).txtComment->textCursor().selectedText(), "Summer Ale");
    // Keystrokes of the menu's shortcuts reach the box the same way.
    EXPECT_EQ(test::ctl(c).mnuEditUndo->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(test::ctl(c).mnuEditAll->shortcut(), QKeySequence("Ctrl+A"));
}

TEST_F(SatelliteWindowsTest, SmartInstructionsReplaceAppendOrNothing)
{
    frmComments* c = frmComments::instance();
    // An empty box is filled without asking. The CR LF pair counts as one line end there, and
    // toPlainText gives it back as a single line feed.
    c->putSmartInstructions("Mash at 152F.\r\nBoil 60 minutes.");
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(test::ctl(c).txtComment->toPlainText(), "Mash at 152F.\nBoil 60 minutes.");

    test::ctl(c).txtComment->setPlainText("  Old note\nsecond line  ");
    prompt.answers = {MsgAnswer::Cancel};
    c->putSmartInstructions("New");
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, smartInstructionsQuestion());
    EXPECT_EQ(prompt.last().text,
              "Do you want to replace the existing Comment with a New Comment?\n\n      Yes - Replace Comment\n"
              "      No  - Append New Comment\n      Cancel - Don't Do Anything");
    EXPECT_EQ(prompt.last().title, "Smart Instructions");
    EXPECT_EQ(prompt.last().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(prompt.last().icon, MsgIcon::Question);
    EXPECT_EQ(test::ctl(c).txtComment->toPlainText(), "  Old note\nsecond line  ");

    // No appends: the old comment loses the blanks at both ends, then a row of dots and the new
    // text follow on lines of their own. After Cancel above, the blanks were still there.
    prompt.answers = {MsgAnswer::No};
    c->putSmartInstructions("New");
    EXPECT_EQ(test::ctl(c).txtComment->toPlainText(), "Old note\nsecond line\n...............\nNew");
    prompt.answers = {MsgAnswer::Yes};
    c->putSmartInstructions("Newer");
    EXPECT_EQ(test::ctl(c).txtComment->toPlainText(), "Newer");
}

TEST_F(SatelliteWindowsTest, CommentsWindowHidesAndKeepsItsSize)
{
    frmComments* c = frmComments::instance();
    // Sizes are given in twips, 1440 to the inch. At 96 dots per inch 15 twips make a pixel, so
    // 5775 by 3585 is 385 by 239 pixels.
    EXPECT_GE(c->width(), twipsToPixels(5775, c));
    EXPECT_GE(c->height(), twipsToPixels(3585, c));
    EXPECT_EQ(c->minimumSize(), QSize(twipsToPixels(5775, c), twipsToPixels(3585, c)));
    c->show();
    test::ctl(c).txtComment->setPlainText("keep me");
    c->close();
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(test::ctl(c).txtComment->toPlainText(), "keep me");
    for (const char* key : {"WindowState", "MainLeft", "MainTop", "MainWidth", "MainHeight"})
        EXPECT_TRUE(settings.contains("Comments", key)) << key;
    c->show();
    c->mnuFileClose_Click();
    EXPECT_FALSE(c->isVisible());

    // While the program closes it unloads.
    appClosing = true;
    QPointer<frmComments> window = c;
    c->close();
    // A window deleted through deleteLater goes only when its DeferredDelete event is handled, and
    // no event loop runs here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // The flag is global and would make later windows unload on close as well.
    appClosing = false;
}

// Comment text files: import appends below the comment, export overwrites.
TEST_F(SatelliteWindowsTest, CommentTextFilesInAndOut)
{
    frmComments* c = frmComments::instance();
    test::ctl(c).txtComment->clear();
    currentRecipe().recReset();
    const QString in = path("two.txt");
    writeFile(in, "first\r\nsecond\r\n");
    QDir().mkpath(path("start"));
    settings.save("Comments", "File Path", path("start"));
    dialogs.paths = {in};
    ASSERT_TRUE(test::ctl(c).mnuFileImport->isEnabled());
    test::ctl(c).mnuFileImport->trigger();
    // Each line is put in behind a line break, so an empty box ends up with an empty first line.
    // The last CR LF of the file adds no further line.
    EXPECT_EQ(test::ctl(c).txtComment->toPlainText(), "\nfirst\nsecond");
    EXPECT_TRUE(currentRecipe().isChanged());
    const FileDialogRequest& open = dialogs.requests.last();
    EXPECT_EQ(open.title, "Import Text File");
    EXPECT_EQ(open.filter, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    EXPECT_EQ(open.startFolder, path("start"));
    EXPECT_EQ(settings.get("Comments", "File Path", QString()), programDir());

    test::ctl(c).txtComment->setPlainText("Kept");
    dialogs.paths = {in};
    test::ctl(c).mnuFileImport->trigger();
    EXPECT_EQ(test::ctl(c).txtComment->toPlainText(), "Kept\nfirst\nsecond");

    const QString out = path("out.txt");
    // 24 bytes stand here and the export writes 21; writing over them without cutting the file
    // would leave the last 3.
    writeFile(out, "an older and longer file");
    dialogs.paths = {out};
    test::ctl(c).mnuFileExport->trigger();
    EXPECT_EQ(readFile(out), QByteArray("Kept\r\nfirst\r\nsecond\r\n"));
    EXPECT_EQ(dialogs.requests.last().title, "Export Comments to File");
    EXPECT_EQ(dialogs.requests.last().fileName, "*.txt");
    EXPECT_FALSE(dialogs.requests.last().overwritePrompt);

    // Cancel changes nothing.
    dialogs.paths = {QString()};
    // A null path is how the scripted dialog reports Cancel.
    test::ctl(c).mnuFileImport->trigger();
    dialogs.paths = {QString()};
    test::ctl(c).mnuFileExport->trigger();
    EXPECT_EQ(test::ctl(c).txtComment->toPlainText(), "Kept\nfirst\nsecond");
    EXPECT_TRUE(prompt.shown.isEmpty());

    // A full disk is told and may be written again once there is room; until
    // then the old file stands whole.
    dialogs.paths = {out};
    {
        test::FullDisk disk(5);
        // Runs while the message is on show: the old file must still be whole then, and making
        // room here lets the retry after it succeed.
        prompt.onMessage = [&](const test::ShownMessage&) {
            EXPECT_EQ(readFile(out), QByteArray("Kept\r\nfirst\r\nsecond\r\n"));
            disk.makeRoom();
        };
        test::ctl(c).txtComment->setPlainText("Retried");
        test::ctl(c).mnuFileExport->trigger();
    }
    // The handler refers to the disk object, which ended with the block, so it must go before
    // another message appears.
    prompt.onMessage = nullptr;
    EXPECT_EQ(prompt.texts(), QStringList{"The Disk is Full"});
    EXPECT_EQ(prompt.last().buttons, MsgButtons::OKCancel);
    EXPECT_EQ(readFile(out), QByteArray("Retried\r\n"));
}

// A file far longer than a comment keeps is read only as far as the comment
// holds, and the user is told which file was cut.
TEST_F(SatelliteWindowsTest, ACommentFileOfOneHugeLineIsReadOnlyAsFarAsTheCommentHolds)
{
    frmComments* c = frmComments::instance();
    test::ctl(c).txtComment->clear();
    const QString in = path("huge.txt");
    // The length is 100 << 20, or 104,857,600, without a line end: a reader that takes whole lines
    // would load all of it, so the limit has to work inside a line.
    writeLongLineFile(in, {}, 100 << 20);
    dialogs.paths = {in};
    test::ctl(c).mnuFileImport->trigger();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("A comment holds at most %1 characters: the rest of '%2' was not taken.")
                                      .arg(kMaxCommentText)
                                      .arg(in));
    const QString text = test::ctl(c).txtComment->toPlainText();
    EXPECT_LE(text.size(), kMaxCommentText);
    // More than half the limit must arrive, so the file was cut and not turned away whole.
    EXPECT_GT(text.size(), kMaxCommentText / 2);
}

} // namespace
