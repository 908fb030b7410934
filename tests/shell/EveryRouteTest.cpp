// Every route by which a window stores, computes, converts or closes, found
// from the window itself (its buttons and their mnemonic keys, its actions
// with their keys, its menus, its tab bars, its lists and lists of choices,
// its close), taken while a number box holds a text it cannot read: the
// brewer is told once, the text stays selected to correct, nothing opens and
// no file changes.
#include "EveryWindow.h"
#include "common/TextRules.h"
#include "kit/UiBoxGate.h"
#include "kit/UiFileText.h"
#include "kit/UiNumericBox.h"
#include "kit/UiTypedValues.h"
#include "support/TypedLetters.h"
#include "support/WindowControls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDirIterator>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <map>
#include <vector>

namespace qv::test {
namespace {

struct Route {
    std::string name;
    std::function<void()> take;
    const QObject* command = nullptr; // the button clicked or the list turned, where one is
};

QChar mnemonicOf(const QString& text)
{
    for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < text.size();
         i = text.indexOf(QLatin1Char('&'), i + 2))
        if (text.at(i + 1) != QLatin1Char('&')) return text.at(i + 1).toLower();
    return {};
}

std::string nameOf(const QObject* o)
{
    QString text;
    if (const auto* b = qobject_cast<const QAbstractButton*>(o)) text = b->text().isEmpty() ? b->toolTip() : b->text();
    if (const auto* a = qobject_cast<const QAction*>(o)) text = a->text();
    return (o->objectName() + QLatin1Char(' ') + text).toStdString();
}

// Help is there while a box is corrected: it takes no value.
bool isHelp(const QObject* o)
{
    const auto helpText = [](QString t) { return t.remove(QLatin1Char('&')).trimmed() == QLatin1String("Help"); };
    if (const auto* b = qobject_cast<const QToolButton*>(o); b && b->defaultAction()) return isHelp(b->defaultAction());
    if (const auto* b = qobject_cast<const QAbstractButton*>(o)) return helpText(b->text());
    if (const auto* a = qobject_cast<const QAction*>(o)) {
        if (a->shortcut() == QKeySequence(QKeySequence::HelpContents) || a->data().toString() == QLatin1String("Help"))
            return true;
        for (const QObject* m : a->associatedObjects())
            if (const auto* menu = qobject_cast<const QMenu*>(m); menu && helpText(menu->title())) return true;
    }
    if (const auto* s = qobject_cast<const QShortcut*>(o)) return s->key() == QKeySequence(QKeySequence::HelpContents);
    return false;
}

// Whether the box takes the key itself (an editing key): no command's route.
bool boxTakesKey(QLineEdit* box, const QKeySequence& key)
{
    if (key.isEmpty()) return true;
    const QKeyCombination k = key[0];
    QKeyEvent override(QEvent::ShortcutOverride, k.key(), k.keyboardModifiers());
    QApplication::sendEvent(box, &override);
    return override.isAccepted();
}

// Whether Alt with a button's letter clicks that button: no menu of the
// window carries the letter (the menu would open) and no other button does.
std::function<bool(QChar)> buttonLetterIsItsOwn(QWidget* w)
{
    QSet<QChar> menuLetters;
    for (QMenuBar* bar : w->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions()) menuLetters.insert(mnemonicOf(a->text()));
    std::map<QChar, int> buttonLetters;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->window() == w && b->isVisible() && b->isEnabled()) ++buttonLetters[mnemonicOf(b->text())];
    return [menuLetters, buttonLetters](QChar letter) {
        const auto it = buttonLetters.find(letter);
        return letter.isLetterOrNumber() && !menuLetters.contains(letter) && it != buttonLetters.end() && it->second == 1;
    };
}

// The routes of a window, found from what it shows.
std::vector<Route> routesOf(QWidget* w, QLineEdit* box)
{
    std::vector<Route> routes;
    const auto usable = [w](const QWidget* c) { return c->window() == w && c->isVisible() && c->isEnabled(); };
    const auto ownsLetter = buttonLetterIsItsOwn(w);

    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        // What keeps nothing leaves (a test of its own).
        if (!usable(b) || isHelp(b) || keepsNothing(b)) continue;
        const QPointer<QAbstractButton> button(b);
        routes.push_back({"click " + nameOf(b), [button] { QTest::mouseClick(button, Qt::LeftButton); }, b});
        const QChar letter = mnemonicOf(b->text());
        if (ownsLetter(letter))
            routes.push_back({"Alt+" + QString(letter).toStdString() + " " + nameOf(b), [box, letter] {
                                  QTest::keyClick(box, letter.toLatin1(), Qt::AltModifier);
                              }, b});
    }
    for (QTabBar* bar : w->findChildren<QTabBar*>()) {
        if (!usable(bar)) continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (i == bar->currentIndex() || !bar->isTabEnabled(i) || !bar->isTabVisible(i)) continue;
            const QPointer<QTabBar> tabs(bar);
            routes.push_back({"tab " + bar->tabText(i).toStdString(),
                              [tabs, i] { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center()); }});
        }
    }
    // The keys that turn the page of a tab widget the box stands in.
    for (QTabWidget* pages : w->findChildren<QTabWidget*>()) {
        if (!usable(pages) || pages->count() < 2 || !pages->isAncestorOf(box)) continue;
        for (const QKeyCombination key : {QKeyCombination(Qt::ControlModifier, Qt::Key_Tab),
                                          QKeyCombination(Qt::ControlModifier, Qt::Key_PageDown)})
            routes.push_back({"key " + QKeySequence(key).toString().toStdString() + " " + nameOf(pages),
                              [box, key] { QTest::keyClick(box, key.key(), key.keyboardModifiers()); }});
    }
    // The wheel over a list of choices beside the box, a double click in a list.
    for (QComboBox* list : w->findChildren<QComboBox*>()) {
        if (!usable(list) || list->count() < 2) continue;
        const QPointer<QComboBox> l(list);
        routes.push_back({"wheel " + nameOf(list), [l] {
                              const QPointF at = QPointF(l->rect().center());
                              QWheelEvent e(at, l->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                                            Qt::NoModifier, Qt::NoScrollPhase, false);
                              QApplication::sendEvent(l, &e);
                          },
                          list});
    }
    for (QAbstractItemView* view : w->findChildren<QAbstractItemView*>()) {
        if (!usable(view) || !view->model() || view->model()->rowCount(view->rootIndex()) == 0) continue;
        const QPointer<QAbstractItemView> v(view);
        routes.push_back({"double-click " + nameOf(view), [v] {
                              const QPoint at = v->visualRect(v->model()->index(0, 0, v->rootIndex())).center();
                              QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
                          }});
    }
    // The keys of the window's actions and shortcuts, each key once.
    QSet<QKeySequence> keys;
    const auto addKey = [&](const QObject* command, const QKeySequence& key) {
        if (key.isEmpty() || keys.contains(key) || isHelp(command) || keepsNothing(command) || boxTakesKey(box, key))
            return;
        keys.insert(key);
        routes.push_back({"key " + key.toString().toStdString() + " " + nameOf(command),
                          [box, key] { QTest::keySequence(box, key); }});
    };
    for (QAction* a : w->findChildren<QAction*>())
        if (a->isEnabled() && !a->menu()) addKey(a, a->shortcut());
    for (QShortcut* s : w->findChildren<QShortcut*>())
        if (s->isEnabled()) addKey(s, s->key());
    // The commands of its menus, chosen with the mouse.
    for (QMenuBar* bar : w->findChildren<QMenuBar*>()) {
        if (!usable(bar)) continue;
        for (QAction* top : bar->actions()) {
            QMenu* menu = top->menu();
            if (!menu || isHelp(top) || mnemonicOf(top->text()) == QLatin1Char('h')) continue;
            for (QAction* a : menu->actions()) {
                if (a->menu() || a->isSeparator() || !a->isEnabled() || !a->isVisible() || isHelp(a)) continue;
                const QPointer<QMenu> m(menu);
                const QPointer<QAction> command(a);
                routes.push_back({"menu " + nameOf(a), [bar, m, command] {
                                      m->popup(bar->mapToGlobal(bar->rect().bottomLeft()));
                                      QApplication::processEvents();
                                      QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(command).center());
                                      if (m) m->hide();
                                  }});
            }
        }
    }
    // A close keeps the values where its window may keep them, or asks.
    const QPointer<QWidget> window(w);
    if (!keepsNothing(w) || holdsTypedValues(w)) routes.push_back({"close", [window] { window->close(); }});
    return routes;
}

// The routes of a window that keep nothing, found as the gate finds them:
// its Cancel (and a dialog's Close) by click and by mnemonic key, its Close
// key, Escape, and its close, in a window that keeps nothing on its close.
std::vector<Route> leavesOf(QWidget* w, QLineEdit* box)
{
    std::vector<Route> routes;
    const auto usable = [w](const QWidget* c) { return c->window() == w && c->isVisible() && c->isEnabled(); };
    const auto ownsLetter = buttonLetterIsItsOwn(w);
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!usable(b) || !keepsNothing(b)) continue;
        const QPointer<QAbstractButton> button(b);
        routes.push_back({"click " + nameOf(b), [button] { QTest::mouseClick(button, Qt::LeftButton); }});
        const QChar letter = mnemonicOf(b->text());
        // A button's key clicks it a moment later, as a click shows.
        if (ownsLetter(letter))
            routes.push_back({"Alt+" + QString(letter).toStdString() + " " + nameOf(b), [box, letter] {
                                  QTest::keyClick(box, letter.toLatin1(), Qt::AltModifier);
                                  QTest::qWait(200);
                              }});
    }
    for (QAction* a : w->findChildren<QAction*>())
        if (a->isEnabled() && !a->shortcut().isEmpty() && keepsNothing(a))
            routes.push_back({"key " + a->shortcut().toString().toStdString() + " " + nameOf(a),
                              [box, key = a->shortcut()] { QTest::keySequence(box, key); }});
    const QPointer<QWidget> window(w);
    if (keepsNothing(w)) {
        routes.push_back({"Escape", [box] { QTest::keyClick(box, Qt::Key_Escape); }});
        routes.push_back({"close", [window] { window->close(); }});
    }
    return routes;
}

QList<QWidget*> shownWindows()
{
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown.append(w);
    return shown;
}

class EveryRouteTest : public EveryWindowTest {
protected:
    // Every window opened with the box `boxOf` picks, and each of its routes
    // that keep nothing taken in turn (the window opened afresh where the
    // last route closed it): `type` puts the brewer's text in the box (false:
    // no case there), and `judge` takes the route by the call it is given
    // (a question on the way answered No) and says what it should have
    // done; the brewer must have left. The routes taken.
    int takeEachLeave(const std::function<QLineEdit*(QWidget*)>& boxOf, const std::function<bool(QLineEdit*)>& type,
                      const std::function<void(QWidget*, const std::function<void()>&)>& judge)
    {
        giveRecipeMashSteps();
        const auto openWithBox = [&](const WindowCase& c, QPointer<QWidget>& w) -> QLineEdit* {
            w = c.open();
            showWithItem(c, w);
            return boxOf(w);
        };
        int left = 0;
        for (const WindowCase& c : windows()) {
            SCOPED_TRACE(c.name);
            QPointer<QWidget> w;
            QLineEdit* box = openWithBox(c, w);
            if (!box) {
                w->hide();
                continue;
            }
            const size_t count = leavesOf(w, box).size();
            for (size_t i = 0; i < count; ++i) {
                if (!w || !w->isVisible()) box = openWithBox(c, w);
                EXPECT_NE(box, nullptr);
                if (!box || !type(box)) break;
                const std::vector<Route> routes = leavesOf(w, box);
                EXPECT_EQ(routes.size(), count);
                if (routes.size() != count) break;
                const Route& route = routes[i];
                SCOPED_TRACE(route.name);
                judge(w, [&] {
                    prompt.shown.clear();
                    prompt.answers = {MsgAnswer::No, MsgAnswer::No};
                    route.take();
                    QApplication::processEvents();
                    prompt.answers.clear();
                });
                EXPECT_TRUE(!w || !w->isVisible()) << "the brewer leaves";
                ++left;
                if (w && w->isVisible()) {
                    box->setText(QString());
                    w->hide();
                }
            }
        }
        return left;
    }

    // Types `text` into the box as a brewer does; false when the box reads
    // it as a number it keeps ("68.5" in a box of fractions).
    static bool typeUnreadable(QLineEdit* box, const QString& text)
    {
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, text);
        return focusedBoxUnreadable(box->window());
    }

    // Takes the route with the box holding `typed`: one message, the text
    // kept selected in its box, the window open, nothing else opened, no
    // file written.
    void expectRefused(QWidget* w, QLineEdit* box, const Route& route)
    {
        SCOPED_TRACE(route.name);
        const QString typed = box->text();
        const auto files = filesUnder(programDir());
        const QList<QWidget*> before = shownWindows();
        prompt.shown.clear();
        // A dialog holding typed values asks at its close; Yes keeps them as its OK would.
        const bool asks = route.name == "close" && holdsTypedValues(w);
        prompt.answers = {MsgAnswer::Yes};
        route.take();
        QApplication::processEvents();
        prompt.answers.clear();
        ASSERT_TRUE(w->isVisible()) << "the window stays for the correction";
        ASSERT_EQ(prompt.shown.size(), asks ? 2 : 1) << prompt.texts().join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(prompt.last().text, typedNumberMessage(typed, boxNumberRule(box)));
        EXPECT_EQ(box->text(), typed);
        EXPECT_EQ(box->selectedText(), typed);
        EXPECT_EQ(w->focusWidget(), box);
        for (QWidget* shown : shownWindows())
            EXPECT_TRUE(before.contains(shown)) << "opened: " << shown->metaObject()->className();
        EXPECT_TRUE(filesUnder(programDir()) == files) << "a file changed";
        for (QWidget* shown : shownWindows())
            if (!before.contains(shown)) shown->hide();
    }
};

QList<QLineEdit*> numberBoxes(QWidget* w)
{
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : w->findChildren<QLineEdit*>())
        if (box->window() == w && boxHoldsNumber(box) && !box->isReadOnly() && box->isVisible() && box->isEnabled())
            boxes.append(box);
    return boxes;
}

// Every window, every number box in it, every route: a text the box cannot
// read is told and kept, whatever the brewer does next; the first box of
// each window meets every text of the table.
TEST_F(EveryRouteTest, NoRouteTakesATextItsBoxCannotRead)
{
    // "68.5" is no number only in a box of whole numbers; "4e40" lies
    // beyond what a 4-byte real keeps, and forty digits beyond what any
    // field keeps.
    const QString texts[] = {QStringLiteral("1..2"), QStringLiteral("8 lb 8"), QStringLiteral("1.2.3"),
                             QStringLiteral("2,,5"), QStringLiteral("68.5"), QStringLiteral("4e40"),
                             QString(40, QLatin1Char('9'))};
    // Windows that show their boxes for an item chosen.
    giveRecipeMashSteps();
    int taken = 0;
    for (const WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        const QPointer<QWidget> w = c.open();
        ASSERT_TRUE(w);
        showWithItem(c, w);
        const QList<QLineEdit*> boxes = numberBoxes(w);
        for (QLineEdit* box : boxes) {
            SCOPED_TRACE(box->objectName().toStdString());
            const QString before = box->text();
            for (const QString& text : texts) {
                if (box != boxes.first() && text != texts[0] && text != texts[4] && text != texts[5]) continue;
                SCOPED_TRACE(text.toStdString());
                if (!typeUnreadable(box, text)) continue;
                for (const Route& route : routesOf(w, box)) {
                    expectRefused(w, box, route);
                    ++taken;
                    if (HasFatalFailure()) return;
                }
                box->setText(before);
            }
        }
        // Back to what the program gave, the window closes as usual.
        prompt.answers = {MsgAnswer::No, MsgAnswer::No};
        w->close();
        QApplication::processEvents();
        prompt.answers.clear();
    }
    EXPECT_GT(taken, 500);
}

// Every window, its first number box holding a text it cannot read, every
// route that keeps nothing: the brewer leaves, the text dropped, never told
// of it; a question of the window's own about what it kept before (Save
// Changes?) is answered No, which keeps nothing either.
TEST_F(EveryRouteTest, WhatKeepsNothingAlwaysLeaves)
{
    const int left = takeEachLeave(
        [](QWidget* w) -> QLineEdit* {
            const QList<QLineEdit*> boxes = numberBoxes(w);
            return boxes.isEmpty() ? nullptr : boxes.first();
        },
        [](QLineEdit* box) {
            const bool unreadable = typeUnreadable(box, QStringLiteral("1..2"));
            EXPECT_TRUE(unreadable);
            return unreadable;
        },
        [this](QWidget*, const std::function<void()>& take) {
            const auto files = filesUnder(programDir());
            take();
            for (const ShownMessage& m : prompt.shown)
                EXPECT_FALSE(m.text.startsWith(QStringLiteral("'1..2' - "))) << "told: " << m.text.toStdString();
            EXPECT_TRUE(filesUnder(programDir()) == files) << "a file changed";
        });
    // The dialogs' Cancel, Close, Escape and close, the Hops Utilization
    // window's, the Starter's ...
    EXPECT_GT(left, 30);
}

// The first box of the window whose text a data file keeps, as it opens
// (not a box of the kit's own rules, a date's, which judges its text as the
// focus leaves).
QLineEdit* firstLetterBox(QWidget* w)
{
    for (QLineEdit* box : w->findChildren<QLineEdit*>())
        if (box->window() == w && holdsFileText(box) && box->isVisible() && box->isEnabled() &&
            !qobject_cast<NumericBox*>(box))
            return box;
    return nullptr;
}

// Types a text with a letter the files lack, as a brewer does, and stays in
// the box; false when the box took none of it untold (a box of a few letters).
bool typeUntoldLetters(QLineEdit* box)
{
    QApplication::setActiveWindow(box->window());
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    box->selectAll();
    typeLetters(box, QString::fromUtf8("č Pils"));
    QApplication::processEvents();
    return typedLettersUntold();
}

int lettersTold(const ScriptedPrompt& prompt)
{
    int n = 0;
    for (const ShownMessage& m : prompt.shown)
        n += m.title == lettersChangedTitle({{}}) || m.title == lettersChangedTitle({{}, {}});
    return n;
}

bool hasCancel(const QWidget* w)
{
    for (const QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->window() == w && b->isVisible() && b->text().remove(QLatin1Char('&')) == QLatin1String("Cancel")) return true;
    return false;
}

// Every window, the first box whose text the files keep holding a letter the
// brewer typed and was not told of yet (he is still in the box), every route
// that takes the window's values, Enter too: the letters are told once, the
// route taken no further (nothing opens, no file changes, the window stays),
// and the box keeps what it showed, not selected whole.
TEST_F(EveryRouteTest, NoRouteTakesLettersTypedBeforeTheyAreTold)
{
    giveRecipeMashSteps();
    int taken = 0;
    for (const WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        const QPointer<QWidget> w = c.open();
        ASSERT_TRUE(w);
        showWithItem(c, w);
        QLineEdit* box = firstLetterBox(w);
        if (!box) {
            w->hide();
            continue;
        }
        SCOPED_TRACE(box->objectName().toStdString());
        const QString before = box->text();
        std::vector<Route> routes = routesOf(w, box);
        routes.push_back({"Enter", [box] { QTest::keyClick(box, Qt::Key_Return); }});
        for (const Route& route : routes) {
            // A button that only shows (a tool button of no command) takes no
            // text; the wheel over the box's own list is a move within it.
            if (route.command && (takesNoValues(route.command) || route.command == box->parentWidget())) continue;
            SCOPED_TRACE(route.name);
            if (!typeUntoldLetters(box)) break;
            const QString typed = box->text();
            const auto files = filesUnder(programDir());
            const QList<QWidget*> shownBefore = shownWindows();
            prompt.shown.clear();
            prompt.answers = {MsgAnswer::Yes};
            route.take();
            // After a click the message waits for the button's release.
            EXPECT_TRUE(QTest::qWaitFor([] { return !typedLettersUntold(); }, 2000));
            QApplication::processEvents();
            prompt.answers.clear();
            ASSERT_TRUE(w && w->isVisible()) << "the window stays";
            EXPECT_EQ(lettersTold(prompt), 1) << prompt.texts().join(QStringLiteral("; ")).toStdString();
            EXPECT_FALSE(typedLettersUntold());
            // A button that takes the focus has it (what the window does as
            // the focus leaves a box is its own).
            if (w->focusWidget() == box) {
                EXPECT_EQ(box->text(), typed);
            }
            EXPECT_FALSE(box->hasSelectedText());
            for (QWidget* shown : shownWindows())
                EXPECT_TRUE(shownBefore.contains(shown)) << "opened: " << shown->metaObject()->className();
            EXPECT_TRUE(filesUnder(programDir()) == files) << "a file changed";
            for (QWidget* shown : shownWindows())
                if (!shownBefore.contains(shown)) shown->hide();
            ++taken;
            if (HasFatalFailure()) return;
        }
        box->setText(before);
        prompt.answers = {MsgAnswer::No, MsgAnswer::No};
        w->close();
        QApplication::processEvents();
        prompt.answers.clear();
    }
    EXPECT_GT(taken, 150);
}

// Every window, the same letters untold, every route that keeps nothing:
// the brewer leaves; a window with a Cancel drops the letters with the text,
// unsaid; one without (a comments window keeps its text as it closes) tells
// them as it goes.
TEST_F(EveryRouteTest, WhatKeepsNothingLeavesWithTheLettersUntold)
{
    const int left = takeEachLeave(firstLetterBox, typeUntoldLetters, [this](QWidget* w, const std::function<void()>& take) {
        const bool silent = hasCancel(w);
        take();
        EXPECT_EQ(lettersTold(prompt), silent ? 0 : 1) << prompt.texts().join(QStringLiteral("; ")).toStdString();
        EXPECT_FALSE(typedLettersUntold());
    });
    // The dialogs' Cancel, Escape and close, and the comments windows' close.
    EXPECT_GT(left, 5);
}

} // namespace
} // namespace qv::test
