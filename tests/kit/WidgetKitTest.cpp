// The window kit: the number box and its key filter, the item-model adapters
// over core models, the registry of loaded windows.
#include "common/TextRules.h"
#include "kit/UiForm.h"
#include "kit/UiImportProgress.h"
#include "kit/UiItemModels.h"
#include "kit/UiNumericBox.h"
#include "kit/UiTextLength.h"
#include "kit/UiUpDown.h"
#include "support/QvTest.h"
#include "support/WindowControls.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListView>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

namespace qv {
namespace {

using test::QvTest;

class NumericBoxTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        window = new QWidget;
        auto* v = new QVBoxLayout(window);
        box = new NumericBox(window);
        other = new NumericBox(window);
        v->addWidget(box);
        v->addWidget(other);
        window->show();
    }
    void TearDown() override
    {
        delete window;
        QvTest::TearDown();
    }
    void type(QWidget* w, const QString& text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
    }
    // As a user does: into the box, its text selected, the keys, then Tab.
    void typeAndTab(NumericBox* b, const QString& text)
    {
        b->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        b->selectAll();
        if (text.isEmpty()) QTest::keyClick(b, Qt::Key_Backspace);
        type(b, text);
        QTest::keyClick(b, Qt::Key_Tab);
        QApplication::processEvents();
    }
    void focus(QWidget* w, QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason)
    {
        QFocusEvent e(type, reason);
        QApplication::sendEvent(w, &e);
    }

    QWidget* window = nullptr;
    NumericBox* box = nullptr;
    NumericBox* other = nullptr;
};

TEST_F(NumericBoxTest, KeyRulesAndTypingLimit)
{
    struct Case {
        NumericBox::Keys keys;
        int limit;
        const char* typed;
        const char* shown;
        int beeps;
    };
    const Case cases[] = {
        {NumericBox::Keys::Any, 0, "a1.5x", "a1.5x", 0},
        // A key past the limit of a text box is refused with a beep.
        {NumericBox::Keys::Any, 3, "12345", "123", 2},
        // A number box drops no key, so no other number forms: what it cannot
        // read is told when it is left.
        {NumericBox::Keys::Number, 0, "8 lb 8 oz", "8 lb 8 oz", 0},
        {NumericBox::Keys::Number, 3, "12345", "12345", 0},
        {NumericBox::Keys::WholeNumber, 3, "68.5", "68.5", 0},
        {NumericBox::Keys::SignedNumber, 0, "-1..2", "-1..2", 0},
        {NumericBox::Keys::Date, 0, "May-01-2008", "May-01-2008", 0},
        {NumericBox::Keys::Date, 0, "Mai#", "Ma", 2},
    };
    for (const Case& c : cases) {
        box->clear();
        box->setKeys(c.keys).setTypingLimit(c.limit);
        prompt.beeps = 0;
        type(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(prompt.beeps, c.beeps) << c.typed;
    }
}

// Every kind of number box, typed into as a user types: the text stays as
// typed, and one the box does not keep (no number, a fraction in a box of
// whole numbers, a sign in a box without one, a text past the typing limit)
// is told when the box is left, and kept there to correct; on a desktop with
// a decimal comma too. Nothing is rounded, cut or read in part.
TEST_F(NumericBoxTest, EveryNumberBoxKeepsWhatIsTypedAndTellsWhatItDoesNotKeep)
{
    QApplication::setActiveWindow(window);
    const struct {
        NumericBox::Keys keys;
        int limit;
        bool comma;
        const char* typed;
        const char* left; // nullptr: told, the typed text kept
    } cases[] = {
        {NumericBox::Keys::Number, 7, false, "8 lb 8 oz", nullptr},
        {NumericBox::Keys::Number, 7, false, "1..2", nullptr},
        {NumericBox::Keys::Number, 7, false, "-5", nullptr},
        {NumericBox::Keys::Number, 7, false, "12.38", "12.38"},
        {NumericBox::Keys::Number, 7, false, "0.0859375", nullptr},
        {NumericBox::Keys::Number, 9, false, "0.0859375", "0.0859375"},
        {NumericBox::Keys::WholeNumber, 3, false, "68.5", nullptr},
        {NumericBox::Keys::WholeNumber, 3, true, "68,5", nullptr},
        {NumericBox::Keys::WholeNumber, 3, false, "68", "68"},
        {NumericBox::Keys::WholeNumber, 3, false, "68 %", nullptr},
        {NumericBox::Keys::SignedNumber, 6, false, "-5", "-5"},
        {NumericBox::Keys::SignedNumber, 6, false, "-1..2", nullptr},
        // A box of any keys told it holds a number, as the recipe's are.
        {NumericBox::Keys::Any, 6, false, "8 lb 8", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.comma) test::useGermanRegional();
        box->setKeys(c.keys).setTypingLimit(c.limit).setHoldsNumber();
        box->setText(QStringLiteral("4"));
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        box->selectAll();
        prompt.shown.clear();
        prompt.beeps = 0;
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(prompt.beeps, 0);
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        if (c.left) {
            EXPECT_EQ(box->text(), QString::fromLatin1(c.left));
            EXPECT_TRUE(prompt.shown.isEmpty());
            EXPECT_TRUE(other->hasFocus());
        } else {
            ASSERT_EQ(prompt.shown.size(), 1);
            EXPECT_EQ(prompt.last().text, QString::fromLatin1("'%1' - invalid characters, number expected").arg(QLatin1String(c.typed)));
            EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->selectedText(), QString::fromLatin1(c.typed));
            // A command that takes the box's value is told the same and stops.
            prompt.shown.clear();
            EXPECT_FALSE(box->settleTyped());
            EXPECT_EQ(prompt.shown.size(), 1);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
        }
        setRegional(Regional::usEnglish());
        // The next case begins outside the box.
        box->setText(QStringLiteral("4"));
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
}

// A paste that does not fit the typing limit is refused whole, from the keys
// and from the box's own menu alike; one that fits goes in.
TEST_F(NumericBoxTest, APastePassesTheLimitWholeOrNotAtAll)
{
    box->setTypingLimit(5);
    box->setText(QStringLiteral("12"));
    box->end(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("3456"));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(box, &paste);
    EXPECT_EQ(box->text(), "12");
    EXPECT_EQ(prompt.beeps, 1);

    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(box, &menuEvent);
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
    ASSERT_NE(menu, nullptr);
    QAction* pasteAction = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().startsWith(QLatin1String("&Paste"))) pasteAction = a;
    ASSERT_NE(pasteAction, nullptr);
    pasteAction->trigger();
    EXPECT_EQ(box->text(), "12");
    EXPECT_EQ(prompt.beeps, 2);
    menu->close();

    QGuiApplication::clipboard()->setText(QStringLiteral("345"));
    QApplication::sendEvent(box, &paste);
    EXPECT_EQ(box->text(), "12345");
    EXPECT_EQ(prompt.beeps, 2);
}

// A box that holds a number, a NumericBox or a plain box given a length by
// holdNumber (one that had a length of its own too), takes a paste past its
// length whole, from the keys and from its menu, and tells it when it is
// left: a number is never cut to fit.
TEST_F(NumericBoxTest, ANumberBoxTakesALongPasteWholeAndTellsIt)
{
    QApplication::setActiveWindow(window);
    auto* plain = new QLineEdit(window);
    window->layout()->addWidget(plain);
    plain->setMaxLength(7);
    holdNumber(plain, {.length = 7});
    box->setKeys(NumericBox::Keys::Number).setTypingLimit(7);
    plain->show();
    for (QLineEdit* b : {static_cast<QLineEdit*>(box), plain}) {
        SCOPED_TRACE(b == box ? "NumericBox" : "plain box");
        b->setText(QStringLiteral("4"));
        b->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        b->selectAll();
        prompt.shown.clear();
        prompt.beeps = 0;
        QGuiApplication::clipboard()->setText(QStringLiteral("0.08593751"));
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(b->text(), "0.08593751");
        EXPECT_EQ(prompt.beeps, 0);
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.last().text, "'0.08593751' - invalid characters, number expected");
        EXPECT_TRUE(b->hasFocus());
        // Typed within its length, it is left.
        QTest::keyClicks(b, QStringLiteral("0.08594"));
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(b->text(), "0.08594");
        EXPECT_TRUE(other->hasFocus());
        EXPECT_EQ(prompt.shown.size(), 1);
    }
}

class TextLengthTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        window = new QWidget;
        auto* v = new QVBoxLayout(window);
        line = new QLineEdit(window);
        lines = new QPlainTextEdit(window);
        v->addWidget(line);
        v->addWidget(lines);
        window->show();
    }
    void TearDown() override
    {
        delete window;
        QvTest::TearDown();
    }
    static void key(QWidget* w, Qt::Key k, const QString& text, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, k, m, text);
        QApplication::sendEvent(w, &press);
    }
    static void type(QWidget* w, const QString& text)
    {
        for (QChar c : text) key(w, Qt::Key_unknown, QString(c));
    }
    QWidget* window = nullptr;
    QLineEdit* line = nullptr;
    QPlainTextEdit* lines = nullptr;
};

// A box held to its field's length takes no more, and says so: a key past the
// field beeps, a paste (keys or menu) that does not fit is refused whole, one
// that fits goes in, and what the program puts in is kept whole.
TEST_F(TextLengthTest, ABoxTakesNoMoreThanItsFieldAndSaysSo)
{
    struct Box {
        const char* name;
        QWidget* widget;
        std::function<QString()> text;
        std::function<void(const QString&)> set;
        std::function<void()> paste;
        std::function<void()> toEnd;
    };
    const Box boxes[] = {
        {"one line", line, [&] { return line->text(); }, [&](const QString& t) { line->setText(t); },
         [&] { line->paste(); }, [&] { line->end(false); }},
        {"several lines", lines, [&] { return lines->toPlainText(); }, [&](const QString& t) { lines->setPlainText(t); },
         [&] { lines->paste(); }, [&] { lines->moveCursor(QTextCursor::End); }},
    };
    holdToLength(line, 8);
    holdToLength(lines, 8, 2);
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        prompt.beeps = 0;
        b.set(QString());
        b.widget->setFocus();
        type(b.widget, QStringLiteral("pitched!?"));
        EXPECT_EQ(b.text(), "pitched!");
        EXPECT_EQ(prompt.beeps, 1);

        b.set(QStringLiteral("abc"));
        b.toEnd();
        QGuiApplication::clipboard()->setText(QStringLiteral("defghi"));
        key(b.widget, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
        EXPECT_EQ(b.text(), "abc");
        b.paste(); // as the box's menu and the window's Edit menu paste
        EXPECT_EQ(b.text(), "abc");
        EXPECT_EQ(prompt.beeps, 3);
        QGuiApplication::clipboard()->setText(QStringLiteral("defgh"));
        b.paste();
        EXPECT_EQ(b.text(), "abcdefgh");
        EXPECT_EQ(prompt.beeps, 3);

        // A longer text from the file is kept whole, and may be shortened.
        b.set(QStringLiteral("0123456789"));
        EXPECT_EQ(b.text(), "0123456789");
        b.toEnd();
        key(b.widget, Qt::Key_Backspace, QString());
        EXPECT_EQ(b.text(), "012345678");
    }
    // Each line break of several lines takes two characters of the field.
    lines->setPlainText(QStringLiteral("abc\ndef"));
    lines->moveCursor(QTextCursor::End);
    prompt.beeps = 0;
    key(lines, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(lines->toPlainText(), "abc\ndef");
    EXPECT_EQ(prompt.beeps, 1);
    EXPECT_EQ(storedLength(QStringLiteral("abc\ndef"), 2), 8);
}

TEST_F(NumericBoxTest, TheLimitHoldsTypingNotTheProgramsOwnText)
{
    box->setTypingLimit(6);
    box->setText(QStringLiteral("$1,250.00"));
    EXPECT_EQ(box->text(), "$1,250.00");
    type(box, QStringLiteral("1"));
    EXPECT_EQ(box->text(), "$1,250.00");
    // A selection is replaced by what is typed, so it does not count.
    box->selectAll();
    type(box, QStringLiteral("2"));
    EXPECT_EQ(box->text(), "2");
}

TEST_F(NumericBoxTest, LeavingFormatsThenReportsOnlyForMovesWithinTheWindow)
{
    int left = 0;
    QString seenOnLeave;
    box->setLeaveFormat([](const QString& t) { return t.trimmed().isEmpty() ? t : t.trimmed() + QStringLiteral(".0"); });
    QObject::connect(box, &NumericBox::left, [&] {
        ++left;
        seenOnLeave = box->text();
    });
    box->setText(QStringLiteral(" 5 "));
    focus(box, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(box->text(), " 5 ");
    focus(box, QEvent::FocusOut, Qt::TabFocusReason);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(seenOnLeave, "5.0");
}

// A number box left by the user takes its text whole, on every desktop: its
// own grouped text, or one typed with the other decimal sign, becomes the
// plain number every reading takes, in the desktop's form. A text that is no
// number is not left: the box says so in the imports' words, keeps the focus
// and the text, selected for correcting, and nothing of its old value comes
// back; corrected, it is left as any box is. A box passed through unchanged
// says nothing, whatever it holds.
TEST_F(NumericBoxTest, ANumberLeftIsTakenWholeOrToldAndKeptToCorrect)
{
    QApplication::setActiveWindow(window);
    int left = 0;
    QObject::connect(box, &NumericBox::left, [&] { ++left; });
    for (const char* desktop : test::kTravelDesktops) {
        SCOPED_TRACE(desktop);
        test::useRegional(desktop);
        const QString held = shownNumber(4, u"0.0");
        const struct {
            NumericBox::Keys keys;
            QString typed, left; // left empty: told, the typed text kept
        } cases[] = {
            {NumericBox::Keys::Number, shownNumber(1234.5, u"#,##0.0"), plainNumber(1234.5)},
            {NumericBox::Keys::Number, shownNumber(3.5, u"0.0"), shownNumber(3.5, u"0.0")},
            {NumericBox::Keys::Number, QStringLiteral("3.5"), plainNumber(3.5)}, // with the desktop's sign
            {NumericBox::Keys::Number, QStringLiteral("0,5"), plainNumber(0.5)},
            {NumericBox::Keys::Number, QStringLiteral("1.2.3"), QString()},
            {NumericBox::Keys::Any, QStringLiteral("8 lb 8"), QString()},
            {NumericBox::Keys::Any, QStringLiteral("12 kg"), QString()},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            box->setKeys(c.keys).setHoldsNumber();
            box->setText(held);
            prompt.shown.clear();
            const int leftBefore = left;
            typeAndTab(box, c.typed);
            if (!c.left.isEmpty()) {
                EXPECT_EQ(box->text(), c.left);
                EXPECT_TRUE(prompt.shown.isEmpty());
                EXPECT_TRUE(other->hasFocus());
                EXPECT_EQ(left, leftBefore + 1);
                continue;
            }
            ASSERT_EQ(prompt.shown.size(), 1);
            EXPECT_EQ(prompt.last().text, QStringLiteral("'") + c.typed + QStringLiteral("' - invalid characters, number expected"));
            EXPECT_EQ(prompt.last().buttons, MsgButtons::OK);
            EXPECT_EQ(prompt.last().icon, MsgIcon::None);
            EXPECT_TRUE(prompt.last().title.isEmpty()) << "the program's title";
            EXPECT_EQ(box->text(), c.typed);
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->selectedText(), c.typed);
            EXPECT_EQ(left, leftBefore);
            // Corrected, the box is left.
            typeAndTab(box, QStringLiteral("12"));
            EXPECT_EQ(box->text(), QStringLiteral("12"));
            EXPECT_TRUE(other->hasFocus());
            EXPECT_EQ(left, leftBefore + 1);
            EXPECT_EQ(prompt.shown.size(), 1);
        }
    }
    setRegional(Regional::usEnglish());
    // A text left as it came, and an emptied box, say nothing.
    prompt.shown.clear();
    box->setText(QStringLiteral("N/A"));
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(box->text(), "N/A");
    typeAndTab(box, QString());
    EXPECT_EQ(box->text(), QString());
    EXPECT_FALSE(box->hasFocus());
    EXPECT_TRUE(prompt.shown.isEmpty());
    // A box of any keys holds text unless told it holds a number.
    other->setText(QStringLiteral("4"));
    typeAndTab(other, QStringLiteral("1.2.3"));
    EXPECT_EQ(other->text(), "1.2.3");
    EXPECT_TRUE(prompt.shown.isEmpty());
}

// The click that would take the focus from a box that cannot read its text
// does nothing else: the button is not pressed, the box keeps the focus and
// says so once. A command that takes the boxes' values first (settleTyped)
// is told the same and stops; a box that cannot keep the focus (disabled
// under it) keeps the text as typed.
TEST_F(NumericBoxTest, AnUnreadableNumberHoldsTheFocusAgainstAClickAndACommand)
{
    auto* button = new QPushButton(QStringLiteral("OK"), window);
    window->layout()->addWidget(button);
    button->show();
    QApplication::setActiveWindow(window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    box->setHoldsNumber();
    box->setText(QStringLiteral("1.0"));
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("8 lb 8"));
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text(), "8 lb 8");
    EXPECT_EQ(prompt.shown.size(), 1);
    // The next click is the user's own.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("8.5"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(box->text(), plainNumber(8.5));

    prompt.shown.clear();
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("abc"));
    EXPECT_FALSE(box->settleTyped());
    EXPECT_EQ(box->text(), "abc");
    EXPECT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(box->selectedText(), "abc");

    prompt.shown.clear();
    box->setEnabled(false);
    QApplication::processEvents();
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(box->text(), "abc") << "kept as typed, never the old value";
    EXPECT_TRUE(prompt.shown.isEmpty());
}

// A plain box of a window given the number rule behaves as a number box:
// Tab leaves it only with a number, Enter does not reach the dialog's default
// button, and the window's own handling of a leave never sees a refused one.
TEST_F(QvTest, APlainBoxHeldToANumberTellsAndKeepsItsText)
{
    QDialog dialog;
    auto* v = new QVBoxLayout(&dialog);
    auto* plain = new QLineEdit(&dialog);
    auto* next = new QLineEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    v->addWidget(plain);
    v->addWidget(next);
    v->addWidget(ok);
    struct Leaves : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::FocusOut) ++count;
            return false;
        }
    } windowsOwn;
    plain->installEventFilter(&windowsOwn);
    holdNumber(plain);
    EXPECT_TRUE(boxHoldsNumber(plain));
    EXPECT_FALSE(boxHoldsNumber(next));
    int accepted = 0;
    QObject::connect(&dialog, &QDialog::accepted, [&] { ++accepted; });
    plain->setText(QStringLiteral("2.5"));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    plain->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    plain->selectAll();
    QTest::keyClicks(plain, QStringLiteral("2,5 kg"));
    QTest::keyClick(plain, Qt::Key_Return);
    // Told once the key has gone by.
    QApplication::processEvents();
    EXPECT_EQ(accepted, 0);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "'2,5 kg' - invalid characters, number expected");
    QTest::keyClick(plain, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(plain->hasFocus());
    EXPECT_EQ(plain->text(), "2,5 kg");
    EXPECT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(windowsOwn.count, 0);
    plain->selectAll();
    QTest::keyClicks(plain, QStringLiteral("2,5"));
    QTest::keyClick(plain, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(windowsOwn.count, 1);
    EXPECT_EQ(prompt.shown.size(), 2);
}

// A value longer than its box shows its start, the box as wide as it was.
TEST_F(NumericBoxTest, AValueLongerThanItsBoxShowsItsStart)
{
    QApplication::setActiveWindow(window);
    other->setFocus(Qt::TabFocusReason);
    box->setFixedWidth(40);
    box->setText(QStringLiteral("0.00216 CHF"));
    EXPECT_EQ(box->cursorPosition(), 0);
    typeAndTab(box, QStringLiteral("123456789012"));
    EXPECT_EQ(box->cursorPosition(), 0);
    EXPECT_EQ(box->width(), 40);
    // Sized for the longest texts its field shows.
    box->setWidthForTexts({QStringLiteral("$0.0000035"), QStringLiteral("1")});
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(QStringLiteral("$0.0000035")) + 8);
}

TEST_F(NumericBoxTest, EnteringSelectsTheWholeText)
{
    box->setSelectOnEntry();
    int entered = 0;
    QObject::connect(box, &NumericBox::entered, [&] { ++entered; });
    box->setText(QStringLiteral("12.5"));
    box->deselect();
    focus(box, QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(box->selectedText(), "12.5");
    EXPECT_EQ(entered, 1);
}

TEST_F(NumericBoxTest, SpinStepsStayInTheirRange)
{
    QList<int> steps;
    box->setStep(0.5, 0, 1, QStringLiteral("0.0"));
    QObject::connect(box, &NumericBox::stepped, [&](int d) { steps << d; });
    box->setText(QStringLiteral("0.2"));
    box->spinButtons()->upButton()->click();
    EXPECT_EQ(box->text(), "0.7");
    box->spinButtons()->upButton()->click();
    EXPECT_EQ(box->text(), "1.0");
    box->spinButtons()->downButton()->click();
    box->spinButtons()->downButton()->click();
    box->spinButtons()->downButton()->click();
    EXPECT_EQ(box->text(), "0.0");
    EXPECT_EQ(steps, (QList<int>{1, 1, -1, -1, -1}));
}

// A small row model: names and numbers.
class Rows : public RowModel {
public:
    std::vector<std::pair<QString, QString>> rows;
    std::vector<bool> hidden;
    int rowCount() const override { return static_cast<int>(rows.size()); }
    int columnCount() const override { return 2; }
    QString cellText(int r, int c) const override { return c == 0 ? rows[r].first : rows[r].second; }
    QString rowKey(int r) const override { return QStringLiteral("K") + rows[r].first; }
    bool isRowHidden(int r) const override { return hidden[r]; }
    CellLook cellLook(int r, int c) const override
    {
        CellLook l;
        l.bold = r == 0;
        l.selectable = c > 0;
        return l;
    }
    void insert(int at, const QString& a, const QString& b)
    {
        rows.insert(rows.begin() + at, {a, b});
        hidden.insert(hidden.begin() + at, false);
        Q_EMIT rowInserted(at);
    }
    void remove(int at)
    {
        rows.erase(rows.begin() + at);
        hidden.erase(hidden.begin() + at);
        Q_EMIT rowRemoved(at);
    }
    void hide(int at, bool h)
    {
        hidden[at] = h;
        Q_EMIT rowHiddenChanged(at, h);
    }
};

TEST_F(QvTest, RowAdapterFollowsTheCoreModel)
{
    Rows rows;
    rows.rows = {{"Malts", ""}, {"Pale", "8.5"}};
    rows.hidden = {false, false};
    QTableView view;
    RowModelAdapter* m = showRows(&view, &rows);
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(1, 1).data().toString(), "8.5");
    EXPECT_EQ(m->index(1, 0).data(keyRole).toString(), "KPale");
    // Numbers right, text left; the look's weight and selectability.
    EXPECT_TRUE(m->index(1, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(m->index(1, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
    EXPECT_TRUE(m->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->flags(m->index(1, 0)) & Qt::ItemIsSelectable);

    view.setCurrentIndex(m->index(1, 1));
    rows.insert(1, "Crystal", "1");
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(view.currentIndex().row(), 2); // the current row moved with its row
    rows.hide(2, true);
    EXPECT_TRUE(view.isRowHidden(2));
    rows.insert(0, "Top", "");
    EXPECT_TRUE(view.isRowHidden(3)); // hidden rows move with insertions
    EXPECT_FALSE(view.isRowHidden(0));
    rows.remove(0);
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_TRUE(view.isRowHidden(2));

    rows.rows[1].second = "2";
    Q_EMIT rows.cellChanged(1, 1);
    EXPECT_EQ(m->index(1, 1).data().toString(), "2");

    QListView list;
    Rows one;
    one.rows = {{"a", "1"}, {"b", "2"}};
    one.hidden = {true, false};
    showRows(&list, &one);
    EXPECT_TRUE(list.isRowHidden(0));
}

// A table's columns widen as rows arrive so their texts show whole; a column
// the user has sized by dragging its header's edge stays as the user left it.
TEST_F(QvTest, TableColumnsWidenToTheirTextsButKeepTheUsersWidths)
{
    Rows rows;
    QTableView view;
    view.resize(600, 200);
    showRows(&view, &rows);
    view.setColumnWidth(0, 30);
    view.setColumnWidth(1, 60);
    view.show();
    QApplication::processEvents();
    const QString longName = QStringLiteral("Floor-Malted Bohemian Pilsner Malt");
    rows.insert(0, longName, "8.5");
    EXPECT_GE(view.columnWidth(0), view.fontMetrics().horizontalAdvance(longName));
    EXPECT_EQ(view.columnWidth(1), 60); // "8.5" fits already: never narrowed, never widened for nothing

    // The user drags the first column's right edge to the left.
    QWidget* header = view.horizontalHeader()->viewport();
    const int edge = view.columnWidth(0) - 1;
    const int y = view.horizontalHeader()->height() / 2;
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header, QPoint(edge - 60, y));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(edge - 60, y));
    const int usersWidth = view.columnWidth(0);
    ASSERT_LT(usersWidth, edge);
    rows.insert(1, longName + QStringLiteral(" (Whole Kernel)"), "1");
    EXPECT_EQ(view.columnWidth(0), usersWidth);

    // A width the program sets while the button is held down elsewhere (the
    // double-click on a list that opened the window) is not the user's: the
    // column still widens for a longer text.
    QPushButton elsewhere(QStringLiteral("Open"));
    elsewhere.show();
    QTest::mousePress(&elsewhere, Qt::LeftButton);
    view.setColumnWidth(1, 40);
    QTest::mouseRelease(&elsewhere, Qt::LeftButton);
    const QString cost = QStringLiteral("$0.0000035");
    rows.insert(2, QStringLiteral("Pale"), cost);
    EXPECT_GE(view.columnWidth(1), view.fontMetrics().horizontalAdvance(cost));
}

// Past the first screen of rows, the longest text of a column still shows whole.
TEST_F(QvTest, ALongTextFarDownAListWidensItsColumn)
{
    Rows rows;
    for (int i = 0; i < 400; ++i) rows.rows.push_back({QStringLiteral("Pale %1").arg(i), QStringLiteral("1")});
    const QString longName = QStringLiteral("Floor-Malted Bohemian Pilsner Malt");
    rows.rows[300].first = longName;
    rows.hidden.assign(rows.rows.size(), false);
    QTableView view;
    showRows(&view, &rows);
    EXPECT_GE(view.columnWidth(0), view.fontMetrics().horizontalAdvance(longName));
}

// A small keyed tree: parent key per node, children in insertion order.
class Tree : public TreeModel {
public:
    std::map<QString, QString> parent;
    std::map<QString, QStringList> children;
    QStringList childKeys(const QString& key) const override
    {
        auto it = children.find(key);
        return it == children.end() ? QStringList() : it->second;
    }
    QString parentOf(const QString& key) const override
    {
        auto it = parent.find(key);
        return it == parent.end() ? QString() : it->second;
    }
    QString nodeText(const QString& key, int) const override { return key.toLower(); }
    QString nodeTag(const QString& key) const override { return key.startsWith('G') ? "Parent" : ""; }
    void add(const QString& key, const QString& under, int at = -1)
    {
        parent[key] = under;
        QStringList& list = children[under];
        list.insert(at < 0 ? list.size() : at, key);
        Q_EMIT nodeAdded(key);
    }
    void remove(const QString& key)
    {
        children[parent[key]].removeAll(key);
        parent.erase(key);
        Q_EMIT nodeRemoved(key);
    }
    void move(const QString& key, const QString& under, int at)
    {
        children[parent[key]].removeAll(key);
        parent[key] = under;
        children[under].insert(at, key);
        Q_EMIT nodeChanged(key);
    }
};

TEST_F(QvTest, TreeAdapterFollowsTheCoreModel)
{
    Tree tree;
    tree.add("GAles", "");
    tree.add("R1", "GAles");
    QTreeView view;
    TreeModelAdapter* m = showTree(&view, &tree);
    ASSERT_EQ(m->rowCount(), 1);
    const QModelIndex ales = m->indexOfKey("GAles");
    EXPECT_EQ(ales.data().toString(), "gales");
    EXPECT_EQ(ales.data(tagRole).toString(), "Parent");
    EXPECT_EQ(m->rowCount(ales), 1);
    EXPECT_EQ(TreeModelAdapter::keyOf(m->index(0, 0, ales)), "R1");

    tree.add("GLagers", "");
    tree.add("R2", "GAles", 0);
    tree.add("R3", "GAles");
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(TreeModelAdapter::keyOf(m->index(0, 0, ales)), "R2");
    EXPECT_EQ(m->parent(m->indexOfKey("R3")), ales);

    // A move keeps the node's persistent index.
    const QPersistentModelIndex r2 = m->indexOfKey("R2");
    tree.move("R2", "GAles", 2);
    EXPECT_EQ(r2.row(), 2);
    EXPECT_EQ(TreeModelAdapter::keyOf(r2), "R2");
    tree.move("R2", "GLagers", 0);
    EXPECT_EQ(r2.parent(), m->indexOfKey("GLagers"));
    EXPECT_EQ(m->rowCount(ales), 2);

    tree.remove("R1");
    EXPECT_EQ(m->rowCount(ales), 1);
    EXPECT_FALSE(m->indexOfKey("R1").isValid());

    tree.children.clear();
    tree.parent.clear();
    Q_EMIT tree.treeReset();
    EXPECT_EQ(m->rowCount(), 0);
}

// An import's progress loop keeps the program busy while it runs. It stops
// as its Cancel stops it when its dialog has gone (with the window it stood
// over) or when the program's end cancels it.
TEST_F(QvTest, AnImportStopsWhenItsProgressDialogGoesOrTheEndCancelsIt)
{
    const int showAfter = UiImportProgress::showAfterMs;
    UiImportProgress::showAfterMs = 0;
    {
        QWidget owner;
        UiImportProgress progress(&owner, QStringLiteral("Importing"));
        EXPECT_TRUE(programBusy());
        EXPECT_TRUE(progress.proceed(1, 10));
        delete owner.findChild<QProgressDialog*>();
        EXPECT_FALSE(progress.proceed(2, 10));
    }
    EXPECT_FALSE(programBusy());
    {
        UiImportProgress progress(nullptr, QStringLiteral("Importing"));
        EXPECT_TRUE(progress.proceed(1, 10));
        EXPECT_TRUE(makeWayForEnd());
        EXPECT_FALSE(progress.proceed(2, 10));
    }
    UiImportProgress::showAfterMs = showAfter;
}

TEST_F(QvTest, LoadedFormsInLoadOrder)
{
    QObject a, b;
    registerForm(&a, QStringLiteral("frmRecipeList"));
    registerForm(&b, QStringLiteral("frmRecipe"));
    EXPECT_TRUE(isFormLoaded(QStringLiteral("frmRecipe")));
    EXPECT_FALSE(isFormLoaded(QStringLiteral("frmrecipe")));
    EXPECT_EQ(loadedForms(), (QList<QObject*>{&a, &b}));
    unregisterForm(&a);
    EXPECT_FALSE(isFormLoaded(QStringLiteral("frmRecipeList")));
    unregisterForm(&b);
}

} // namespace
} // namespace qv
