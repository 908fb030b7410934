// A box's rule is its field's: what a typed text gives in a box of each kind
// of field on each desktop; a drop and a paste are typing; the box's own
// menu works on its text; the gate tells after the event it refused, so a
// window that goes while the message is up is never touched again; a
// command the program triggers passes the gate however it is connected.
#include "common/NumberKinds.h"
#include "common/TextRules.h"
#include "kit/UiBoxGate.h"
#include "kit/UiNumericBox.h"
#include "kit/UiTypedValues.h"
#include "support/QvTest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <cfloat>
#include <deque>
#include <functional>

namespace qv {
namespace {

using test::QvTest;
using test::useRegional;

// What each kind of field takes, typed: the number, or what is told.
TEST_F(QvTest, ABoxTakesWhatItsFieldKeepsAndTellsTheRest)
{
    const QString forty(40, QLatin1Char('1'));
    const struct {
        const char* desktop;
        BoxNumberRule rule;
        QString typed;
        std::optional<double> number; // nothing: told
        const char* told;              // the start of the message after the quoted text
    } cases[] = {
        // A 4-byte real: an exponent past its range, a number of forty digits.
        {"en_US", {}, QStringLiteral("4e40"), std::nullopt, "is above 3.4E+38"},
        {"en_US", {}, forty, std::nullopt, "is above 3.4E+38"},
        {"en_US", {}, QStringLiteral("4e4"), 40000, nullptr},
        {"en_US", {}, QStringLiteral("123456789012"), std::nullopt, "invalid characters"},
        // An 8-byte real keeps a cost of eight decimals and more digits.
        {"en_US", {.field = NumberField::Double}, QStringLiteral("0.00000001"), 0.00000001, nullptr},
        {"en_US", {.field = NumberField::Double}, QStringLiteral("1234567890.12345"), 1234567890.12345, nullptr},
        {"en_US", {.field = NumberField::Double}, QStringLiteral("4e400"), std::nullopt, "invalid characters"},
        // Whole numbers: no fraction, nothing past 16 bits.
        {"en_US", {.whole = true}, QStringLiteral("68.5"), std::nullopt, "invalid characters"},
        {"en_US", {.whole = true}, QStringLiteral("70000"), std::nullopt, "is above 32767"},
        {"en_US", {.whole = true, .field = NumberField::Int32}, QStringLiteral("70000"), 70000, nullptr},
        {"en_US", {.whole = true}, QStringLiteral("45"), 45, nullptr},
        // What the quantity can be.
        {"en_US", {.range = NumberRange{0, 100}}, QStringLiteral("150"), std::nullopt, "is above 100"},
        {"en_US", {.noSign = true}, QStringLiteral("-2"), std::nullopt, "invalid characters"},
        // A separator that is neither the desktop's decimal sign nor its
        // grouping leaves two numbers: told, never guessed.
        {"de_CH", {}, QStringLiteral("12,375"), std::nullopt, "invalid characters"},
        {"de_CH", {}, QStringLiteral("0,8"), 0.8, nullptr},
        {"de_CH", {}, QStringLiteral("12.375"), 12.375, nullptr},
        {"de_CH", {}, QStringLiteral("1'250.5"), 1250.5, nullptr},
        {"en_US", {}, QStringLiteral("12,375"), 12375, nullptr},
        {"de_DE", {}, QStringLiteral("12.375"), 12375, nullptr},
        {"de_DE", {}, QStringLiteral("12,375"), 12.375, nullptr},
        {"fr_FR", {}, QStringLiteral("1.500"), std::nullopt, "invalid characters"},
        {"fr_FR", {}, QStringLiteral("1,5"), 1.5, nullptr},
        // A range settles what reads two ways.
        {"de_CH", {.range = NumberRange{0, 2}}, QStringLiteral("1,050"), 1.05, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.desktop) + " " + c.typed.toStdString());
        useRegional(c.desktop);
        EXPECT_EQ(typedNumber(c.typed, c.rule), c.number);
        if (c.told) {
            const QString message = typedNumberMessage(c.typed, c.rule);
            EXPECT_TRUE(message.startsWith(QLatin1Char('\'') + c.typed + QStringLiteral("' - ") + QLatin1String(c.told)))
                << message.toStdString();
        }
        // A box of that rule judges the typed text the same way, and gives
        // nothing of a text it cannot keep.
        QWidget window;
        auto* v = new QVBoxLayout(&window);
        auto* box = new NumericBox(&window);
        auto* next = new QLineEdit(&window);
        v->addWidget(box);
        v->addWidget(next);
        holdNumber(box, c.rule);
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(boxNumber(box), c.number);
        prompt.shown.clear();
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(box->hasFocus(), !c.number.has_value());
        EXPECT_EQ(prompt.shown.size(), c.number ? 0 : 1);
        if (!c.number && !prompt.shown.isEmpty()) {
            EXPECT_EQ(prompt.last().text, typedNumberMessage(c.typed, c.rule));
        }
        box->setText(QString());
    }
    setRegional(Regional::usEnglish());
}

// A text dragged from elsewhere and dropped on the box, as the window system delivers it.
void dropText(QWidget* box, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at = box->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
}

class BoxWindowTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        build();
    }
    void build()
    {
        okClicks = 0;
        window = new QDialog;
        auto* v = new QVBoxLayout(window.data());
        box = new NumericBox(window);
        box->setKeys(NumericBox::Keys::Number);
        other = new NumericBox(window);
        other->setKeys(NumericBox::Keys::Number);
        ok = new QPushButton(QStringLiteral("OK"), window);
        cancel = new QPushButton(QStringLiteral("Cancel"), window);
        v->addWidget(box);
        v->addWidget(other);
        v->addWidget(ok);
        v->addWidget(cancel);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
        QObject::connect(cancel, &QPushButton::clicked, window, &QDialog::reject);
        box->setText(QStringLiteral("2"));
        window->show();
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        delete window.data();
        QvTest::TearDown();
    }
    void typeUnreadable(QLineEdit* b, const QString& text = QStringLiteral("1..2"))
    {
        b->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        b->selectAll();
        QTest::keyClicks(b, text);
    }

    QPointer<QDialog> window;
    NumericBox* box = nullptr;
    NumericBox* other = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    int okClicks = 0;
};

// A text dropped on a box the brewer never entered is typing: the box takes
// the focus, tells, keeps it selected, and gives no number of it.
TEST_F(BoxWindowTest, ADropIsTypingJudgedAsTypingIs)
{
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    for (const auto& [dropped, number] : std::vector<std::pair<QString, std::optional<double>>>{
             {QStringLiteral("1..2"), std::nullopt}, {QStringLiteral("4e40"), std::nullopt}, {QStringLiteral("2.5"), 2.5}}) {
        SCOPED_TRACE(dropped.toStdString());
        box->setText(QString());
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        prompt.shown.clear();
        dropText(box, dropped);
        QApplication::processEvents();
        EXPECT_EQ(box->text(), dropped);
        EXPECT_EQ(boxNumber(box), number);
        EXPECT_EQ(prompt.shown.size(), number ? 0 : 1);
        if (!number) {
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->selectedText(), dropped);
            // A command after it takes nothing of it.
            QTest::mouseClick(ok, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(okClicks, 0);
            EXPECT_EQ(prompt.shown.size(), 2);
        }
    }
}

// The same for a plain box held to a number.
TEST_F(BoxWindowTest, ADropOnAPlainNumberBoxIsJudged)
{
    auto* plain = new QLineEdit(window);
    window->layout()->addWidget(plain);
    holdNumber(plain, BoxNumberRule{.noSign = true});
    plain->show();
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    dropText(plain, QStringLiteral("8 lb 8"));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(plain->text(), "8 lb 8");
    EXPECT_EQ(boxNumber(plain), std::nullopt);
    EXPECT_TRUE(plain->hasFocus());
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, unreadableNumberMessage(QStringLiteral("8 lb 8")));
}

// The box's own context menu works on its text while the text cannot be
// read: its Undo puts back what was there, its Paste pastes.
TEST_F(BoxWindowTest, TheBoxsOwnMenuWorksOnItsText)
{
    typeUnreadable(box);
    ASSERT_TRUE(focusedBoxUnreadable(window));
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, box->rect().center(), box->mapToGlobal(box->rect().center()));
    QApplication::sendEvent(box, &menuEvent);
    QApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* undo = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Undo"))) undo = a;
    ASSERT_NE(undo, nullptr);
    prompt.shown.clear();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(undo).center());
    QApplication::processEvents();
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QStringLiteral("; ")).toStdString();
    EXPECT_NE(box->text(), "1..2");
}

// Cancel, Escape and the close of a dialog keep nothing: they pass, and the
// text the box cannot read is dropped on the way, never told.
TEST_F(BoxWindowTest, WhatKeepsNothingLeaves)
{
    const std::vector<std::pair<const char*, std::function<void()>>> routes = {
        {"Cancel", [this] { QTest::mouseClick(cancel, Qt::LeftButton); }},
        {"Escape", [this] { QTest::keyClick(box, Qt::Key_Escape); }},
        {"close", [this] { window->close(); }},
    };
    for (const auto& [name, leave] : routes) {
        SCOPED_TRACE(name);
        window->show();
        QApplication::setActiveWindow(window);
        box->setText(QStringLiteral("2"));
        typeUnreadable(box);
        prompt.shown.clear();
        leave();
        QApplication::processEvents();
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(box->text(), "2") << "the typed text dropped";
    }
    // A command that keeps is still refused.
    window->show();
    QApplication::setActiveWindow(window);
    typeUnreadable(box);
    prompt.shown.clear();
    QTest::mouseClick(ok, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(prompt.shown.size(), 1);
    EXPECT_TRUE(window->isVisible());
}

// The gate tells after the event it refused has gone by: a window deleted
// while the message is up (the program closing it, the desktop logging out)
// is never used again, whichever route was refused.
TEST_F(BoxWindowTest, AWindowDeletedWhileTheBoxTellsIsNeverTouchedAgain)
{
    const std::vector<std::pair<const char*, std::function<void()>>> routes = {
        {"click", [this] { QTest::mouseClick(ok, Qt::LeftButton); }},
        {"mnemonic", [this] { QTest::keyClick(box, Qt::Key_K, Qt::AltModifier); }},
        {"shortcut", [this] { QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier); }},
        {"Enter", [this] { QTest::keyClick(box, Qt::Key_Return); }},
        {"Tab", [this] { QTest::keyClick(box, Qt::Key_Tab); }},
    };
    for (const auto& [name, take] : routes) {
        SCOPED_TRACE(name);
        if (!window) build();
        ok->setText(QStringLiteral("O&K"));
        ok->setDefault(true);
        auto* save = new QAction(window);
        save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
        window->addAction(save);
        int saved = 0;
        QObject::connect(save, &QAction::triggered, [&saved] { ++saved; });
        typeUnreadable(box);
        prompt.shown.clear();
        prompt.onMessage = [this](const test::ShownMessage&) {
            delete window.data();
            QApplication::processEvents();
        };
        take();
        QApplication::processEvents();
        prompt.onMessage = nullptr;
        EXPECT_FALSE(window) << "deleted while told";
        EXPECT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(okClicks, 0);
        EXPECT_EQ(saved, 0);
    }
}

// A dialog that asks to keep its typed values, deleted while its question
// or its box's message is up: its close is never delivered to it again.
TEST_F(QvTest, ADialogDeletedWhileItAsksIsNeverTouchedAgain)
{
    struct Typed : QDialog, TypedValues {
        Typed() : TypedValues(this) {}
        void keepTypedValues() override { accept(); }
    };
    for (const auto& [typed, answers] : std::vector<std::pair<QString, std::deque<MsgAnswer>>>{
             {QStringLiteral("2"), {MsgAnswer::Yes}}, {QStringLiteral("1..2"), {MsgAnswer::Yes, MsgAnswer::OK}}}) {
        SCOPED_TRACE(typed.toStdString());
        QPointer<Typed> dialog = new Typed;
        auto* v = new QVBoxLayout(dialog.data());
        auto* box = new NumericBox(dialog);
        box->setKeys(NumericBox::Keys::Number);
        v->addWidget(box);
        dialog->show();
        QApplication::setActiveWindow(dialog);
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(box, typed);
        prompt.shown.clear();
        prompt.answers = answers;
        // Deleted at the last message: the question, or the box's after its Yes.
        const size_t last = answers.size();
        size_t seen = 0;
        prompt.onMessage = [&dialog, &seen, last](const test::ShownMessage&) {
            if (++seen == last) delete dialog.data();
        };
        dialog->close();
        QApplication::processEvents();
        prompt.onMessage = nullptr;
        prompt.answers.clear();
        EXPECT_FALSE(dialog);
        EXPECT_EQ(prompt.shown.size(), last);
    }
}

// A command the program runs itself passes the gate however its handler is
// connected: runCommand settles the box first.
TEST_F(BoxWindowTest, ACommandTheProgramTriggersPassesTheGate)
{
    auto* save = new QAction(QStringLiteral("&Save"), window);
    window->addAction(save);
    int saved = 0;
    QObject::connect(save, &QAction::triggered, [&saved] { ++saved; });
    typeUnreadable(box);
    prompt.shown.clear();
    runCommand(save);
    QApplication::processEvents();
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(box->text(), "1..2");
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("2.5"));
    runCommand(save);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(box->text(), plainNumber(2.5));
}

// Every command the program triggers itself goes through runCommand (the
// platform's help key aside: help takes no value), so no window depends on
// how its handlers are connected.
TEST(ProgramCommandsTest, NoCodeTriggersAnActionPastTheGate)
{
    const QString src = qEnvironmentVariable("QV_TEST_SOURCE_DIR") + QStringLiteral("/../src");
    const QRegularExpression trigger(QStringLiteral(R"((->|\.)trigger\(\))"));
    QStringList found;
    int files = 0;
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        ++files;
        const QString rel = QDir(src).relativeFilePath(file);
        if (rel == QLatin1String("kit/UiBoxGate.cpp") || rel.startsWith(QLatin1String("platform/"))) continue;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) continue;
        int line = 0;
        for (const QString& text : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            ++line;
            if (trigger.match(text).hasMatch()) found << rel + QLatin1Char(':') + QString::number(line);
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(found.isEmpty()) << found.join(QStringLiteral(", ")).toStdString();
}

// Spin boxes of a dialog of Qt's own give way to number boxes: "12,5" is
// 12.5 on a desktop whose decimal sign is ".", and "1..2" is told, never a
// number made of the keys the spin box liked.
TEST_F(QvTest, SpinBoxesGiveWayToNumberBoxes)
{
    useRegional("de_CH");
    QDialog dialog;
    auto* v = new QVBoxLayout(&dialog);
    auto* spin = new QDoubleSpinBox(&dialog);
    spin->setObjectName(QStringLiteral("leftMargin"));
    spin->setRange(0, 100);
    spin->setValue(10);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    v->addWidget(spin);
    v->addWidget(ok);
    numberBoxesForSpinBoxes(&dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    auto* box = dialog.findChild<NumericBox*>(QStringLiteral("leftMargin"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(spin->isVisible());
    EXPECT_EQ(boxNumber(box), 10);
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("12,5"));
    EXPECT_EQ(spin->value(), 12.5);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("1..2"));
    EXPECT_EQ(spin->value(), 12.5) << "a text it cannot read leaves the number from before the typing";
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(box->hasFocus());
    ASSERT_EQ(prompt.shown.size(), 1);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("150"));
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_EQ(prompt.last().text, numberBeyondRangeMessage(QStringLiteral("150"), 150, {0, 100}));
    EXPECT_EQ(spin->value(), 12.5);
    // The dialog's own change shows in the box.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("7"));
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    spin->setValue(20);
    EXPECT_EQ(boxNumber(box), 20);
    setRegional(Regional::usEnglish());
}

} // namespace
} // namespace qv
