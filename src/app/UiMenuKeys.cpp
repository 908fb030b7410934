#include "app/UiMenuKeys.h"

#include <QApplication>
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
            if (!mnemonic.isEmpty() && (mnemonic[0].toCombined() & ~Qt::KeyboardModifierMask) == keyCode) return a;
        }
        return nullptr;
    }

    QPointer<QMainWindow> window_;
};

} // namespace

void giveMenuKeysPriority(QMainWindow* window)
{
    // Key events reach the focused control first; the filter sits where it sees
    // them for every control of the program and answers only for this window.
    auto* filter = new MenuKeysFirst(window);
    qApp->installEventFilter(filter);
}

} // namespace qv
