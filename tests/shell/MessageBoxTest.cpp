/*
 * Answers the platform prompt's real Qt boxes from code, since message() and input() return only
 * once their box is closed. Each test queues a zero-delay timer before the call; it fires inside
 * the box's own event loop, finds the box as the active modal widget, notes what the test wants to
 * know and presses a button or accepts. The notes go into locals captured by reference and are
 * checked after the call has returned, so the timer must be queued first.
 */
#include "shell/frmSplash.h"
#include "platform/Prompt.h"
#include "platform/QtPlatform.h"
#include "support/QvTest.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace qv;
using namespace qv::test;

namespace {

class MessageBoxTest : public QvTest {};

} // namespace

// A box shown while the splash is up (the start-up's "... Not Found" report)
// must not open behind the topmost splash: the splash stands aside while the
// box is open and comes back afterwards.
TEST_F(MessageBoxTest, StartUpBoxesAreAboveTheSplash)
{
    frmSplash splash;
    splash.show();
    ASSERT_TRUE(splash.isVisible());
    const auto prompt = makeQtPrompt();

    // Both flags start at the value that fails the checks below, so a timer that never reached the
    // box cannot pass for a good result.
    bool splashVisibleDuringBox = true;
    bool boxOnTop = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        splashVisibleDuringBox = splash.isVisible();
        boxOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->button(QMessageBox::Ok)->click();
    });
    const MsgAnswer a = prompt->message(QStringLiteral("Reference\\Quin.enc Not Found"), MsgButtons::OKCancel,
                                        MsgIcon::Critical, QStringLiteral("Quintavelo 2"));
    EXPECT_EQ(a, MsgAnswer::OK);
    EXPECT_FALSE(splashVisibleDuringBox);
    EXPECT_TRUE(boxOnTop);
    EXPECT_TRUE(splash.isVisible()); // back once the box is answered
}

// Enter presses the box's default button: the one the caller names.
TEST_F(MessageBoxTest, DefaultButtonIsTheOneNamed)
{
    const auto prompt = makeQtPrompt();
    // The default is named by its position in the set of buttons: Second means No in YesNoCancel,
    // Cancel in OKCancel and Retry in AbortRetryIgnore.
    struct Case {
        MsgButtons buttons;
        MsgDefault which;
        QMessageBox::StandardButton expected;
        MsgAnswer answer;
    };
    const Case cases[] = {
        {MsgButtons::YesNoCancel, MsgDefault::First, QMessageBox::Yes, MsgAnswer::Yes},
        {MsgButtons::YesNoCancel, MsgDefault::Second, QMessageBox::No, MsgAnswer::No},
        {MsgButtons::YesNoCancel, MsgDefault::Third, QMessageBox::Cancel, MsgAnswer::Cancel},
        {MsgButtons::OKCancel, MsgDefault::Second, QMessageBox::Cancel, MsgAnswer::Cancel},
        {MsgButtons::AbortRetryIgnore, MsgDefault::Second, QMessageBox::Retry, MsgAnswer::Retry},
        {MsgButtons::OK, MsgDefault::First, QMessageBox::Ok, MsgAnswer::OK},
    };
    for (const Case& c : cases) {
        QMessageBox::StandardButton seen = QMessageBox::NoButton;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Read before the click, which ends the box.
            seen = box->standardButton(box->defaultButton());
            box->defaultButton()->click(); // what Enter does
        });
        EXPECT_EQ(prompt->message(QStringLiteral("?"), c.buttons, MsgIcon::Information, QString(), c.which), c.answer);
        EXPECT_EQ(seen, c.expected) << int(c.buttons) << int(c.which);
    }
}

// The boxes quote recipe titles and file names: markup in them is shown as
// typed, in a message and in an input box's question alike.
TEST_F(MessageBoxTest, MarkupInABoxIsShownAsText)
{
    const auto prompt = makeQtPrompt();
    const QString text = QStringLiteral("Delete the \"<img src=x>\" Recipe?");
    // Starts at AutoText, under which Qt would take a text with tags for rich text and render it;
    // only PlainText passes the check.
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(prompt->message(text, MsgButtons::YesNo, MsgIcon::Question, QString(), MsgDefault::Second), MsgAnswer::No);
    EXPECT_EQ(format, Qt::PlainText);

    QStringList labelTexts;
    // Stays true when no label is found, so it counts only together with the later check that the
    // question is among labelTexts.
    bool allPlain = true;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (QLabel* l : dialog->findChildren<QLabel*>()) {
            labelTexts << l->text();
            allPlain = allPlain && l->textFormat() == Qt::PlainText;
        }
        // Differs from the "Stout" passed to input(), so the result shows that the text entered is
        // what comes back.
        dialog->setTextValue(QStringLiteral("Porter"));
        dialog->accept();
    });
    EXPECT_EQ(prompt->input(QStringLiteral("New name for <b>Stout</b>:"), QString(), QStringLiteral("Stout")),
              std::optional<QString>(QStringLiteral("Porter")));
    EXPECT_TRUE(labelTexts.contains(QStringLiteral("New name for <b>Stout</b>:")));
    EXPECT_TRUE(allPlain);
}
