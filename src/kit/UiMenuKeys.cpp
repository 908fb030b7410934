#include "kit/UiMenuKeys.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

namespace qv {
namespace {

class MenuKeysFirst : public QObject {
public:
    explicit MenuKeysFirst(QMainWindow* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::AltModifier) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window_ || !window_->isActiveWindow()) return false;
        QAction* menu = menuFor(key->key());
        if (!menu) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Taken as a plain key press, so no control's access key fires;
            // the press that follows opens the menu.
            key->accept();
            return true;
        }
        window_->menuBar()->setActiveAction(menu);
        return true;
    }

private:
    QAction* menuFor(int keyCode) const
    {
        if (!window_->menuBar() || !window_->menuBar()->isVisible()) return nullptr;
        for (QAction* a : window_->menuBar()->actions()) {
            if (!a->menu() || !a->isVisible() || !a->isEnabled()) continue;
            const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
            if (!mnemonic.isEmpty() && static_cast<int>(mnemonic[0].toCombined() & ~Qt::KeyboardModifierMask) == keyCode) return a;
        }
        return nullptr;
    }

    QPointer<QMainWindow> window_;
};

// Escape that no control of the window used: it reaches the window last.
class EscapeCloses : public QObject {
public:
    EscapeCloses(QWidget* window, std::function<void()> close) : QObject(window), close_(std::move(close)) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
        close_();
        return true;
    }

private:
    std::function<void()> close_;
};

// Keeps the push buttons of a dialog from taking Enter as they get the focus.
class DefaultButtonOnly : public QObject {
public:
    explicit DefaultButtonOnly(QDialog* dialog) : QObject(dialog) { apply(dialog); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Buttons added after the dialog was built are caught before it shows
        // (the dialog picks a default of its own only after the show).
        if (event->type() == QEvent::Show && watched == parent()) apply(static_cast<QDialog*>(watched));
        return false;
    }

private:
    static void apply(QDialog* dialog)
    {
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (!b->isDefault()) b->setAutoDefault(false);
    }
};

} // namespace

QAction* addWindowKey(QWidget* window, const QList<QKeySequence>& keys, const std::function<void()>& run)
{
    auto* action = new QAction(window);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    QObject::connect(action, &QAction::triggered, window, run);
    return action;
}

void addHelpKey(QWidget* window, int helpContext)
{
    addWindowKey(window, QKeySequence::keyBindings(QKeySequence::HelpContents),
                 [helpContext] { helpKeyOpens(helpContext); })
        ->setObjectName(QStringLiteral("actHelpKey"));
}

void closeOnEscape(QWidget* window, const std::function<void()>& close)
{
    window->installEventFilter(new EscapeCloses(window, close));
}

void addCloseKey(QWidget* window, QAction* closeCommand, const std::function<void()>& close)
{
    if (closeCommand) {
        giveStandardKey(closeCommand, QKeySequence::Close);
        closesItsWindow(closeCommand);
        return;
    }
    QAction* key = addWindowKey(window, QKeySequence::keyBindings(QKeySequence::Close), [window, close] {
        if (close)
            close();
        else
            window->close();
    });
    key->setObjectName(QStringLiteral("actCloseKey"));
    closesItsWindow(key);
}

void onlyDefaultButtonTakesEnter(QDialog* dialog)
{
    dialog->installEventFilter(new DefaultButtonOnly(dialog));
}

void giveStandardKey(QAction* command, QKeySequence::StandardKey key)
{
    if (!command->shortcut().isEmpty()) return;
    command->setShortcuts(key);
}

void giveMenuKeysPriority(QMainWindow* window)
{
    // Key events reach the focused control first; the filter sits where it sees
    // them for every control of the program and answers only for this window.
    auto* filter = new MenuKeysFirst(window);
    qApp->installEventFilter(filter);
}

} // namespace qv
