/*
 * Walks the widget tree of a laid-out window and reports layout faults as texts, so a test can
 * expect an empty list. Both checks sift the window's descendants through the same two filters: a
 * widget must be a control, and it must not be a part of another control or of a tool, menu or
 * status bar. The overlap check compares clipped rectangles in window coordinates, while the reach
 * check works in global coordinates against the given screen area. Nothing is kept between calls,
 * and the widgets are just read.
 */
#include "support/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>

namespace qv::test {
namespace {

// The controls a user reads or works: what is compared.
bool isControl(const QWidget* w)
{
    // A scroll bar is a QAbstractSlider too, so it is taken out again by hand. qv::UpDown is
    // matched by class name, which needs no header of it here.
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QTabBar*>(w) ||
           (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w)) || w->inherits("qv::UpDown");
}

// A control inside another control (a combo box's line edit, a view's
// viewport children) is part of it.
bool insideAControl(const QWidget* w, const QWidget* window)
{
    // The walk stops before the window, so a window that is itself of a control class does not
    // hide its children.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (isControl(p) || qobject_cast<const QToolBar*>(p) || qobject_cast<const QMenuBar*>(p) ||
            qobject_cast<const QStatusBar*>(p))
            return true;
    return false;
}

// An unnamed button with the text Save gives: ?/QPushButton "Save".
QString nameOf(const QWidget* w)
{
    return (w->objectName().isEmpty() ? QStringLiteral("?") : w->objectName()) + QLatin1Char('/') +
           QString::fromLatin1(w->metaObject()->className()) +
           (qobject_cast<const QLabel*>(w) ? QStringLiteral(" \"") + static_cast<const QLabel*>(w)->text() + QLatin1Char('"')
                                            : QString()) +
           (qobject_cast<const QAbstractButton*>(w)
                ? QStringLiteral(" \"") + static_cast<const QAbstractButton*>(w)->text() + QLatin1Char('"')
                : QString());
}

// The part of the control the user can see: clipped by every scrolling
// viewport it lies in.
QRect visibleRect(const QWidget* w, const QWidget* window)
{
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        // A viewport is a child of its scroll area, so p is one exactly when its parent is an area
        // that names p as its viewport.
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && area->viewport() == p)
            r = r.intersected(QRect(p->mapTo(window, QPoint(0, 0)), p->size()));
    }
    // Empty when the control is scrolled wholly out of view.
    return r;
}

} // namespace

QStringList overlappingControls(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo() asks whether the widget would show if the window did, so the window itself
        // need not be shown yet.
        if (!w->isVisibleTo(window) || w->isWindow() || !isControl(w) || insideAControl(w, window)) continue;
        if (const auto* label = qobject_cast<const QLabel*>(w); label && label->text().isEmpty() &&
                                                                 label->pixmap().isNull() &&
                                                                 label->frameShape() == QFrame::NoFrame &&
                                                                 !label->autoFillBackground())
            continue; // an empty label draws nothing
        controls.append(w);
    }
    QStringList hits;
    for (int i = 0; i < controls.size(); ++i) {
        const QRect a = visibleRect(controls[i], window);
        if (a.isEmpty()) continue;
        // Starting at i + 1 names each pair once and never pairs a control with itself. Neighbours
        // that just touch pass: x 0 to 9 and x 10 to 19 share no pixel.
        for (int j = i + 1; j < controls.size(); ++j) {
            const QRect b = visibleRect(controls[j], window);
            if (!b.isEmpty() && a.intersects(b)) hits << nameOf(controls[i]) + QStringLiteral(" ~ ") + nameOf(controls[j]);
        }
    }
    return hits;
}

QStringList unreachableControls(QWidget* window, const QRect& screen)
{
    QStringList off;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled() || w->isWindow() || !isControl(w) ||
            qobject_cast<const QLabel*>(w) || insideAControl(w, window))
            continue;
        // Within a scrolling view: where that view shows on the screen.
        const QWidget* shown = w;
        // The loop goes on outwards after a match, so with nested views the outermost viewport is
        // the one measured.
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
                area && area->viewport() == p)
                shown = p;
        }
        const QRect at(shown->mapToGlobal(QPoint(0, 0)), shown->size());
        // One of no size (the tab bar of a view without pages) shows nothing.
        if (at.isEmpty()) continue;
        // The whole rectangle must fit: on a 1280x720 screen at 0,0, a 20x20 button at 1270,10
        // reaches x 1289 and is listed as "at 1270,10 20x20".
        if (!screen.contains(at))
            off << nameOf(w) + QStringLiteral(" at %1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
    }
    return off;
}

} // namespace qv::test
