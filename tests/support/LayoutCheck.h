#pragma once
// Checks a laid-out window the way a user sees it: no two visible controls
// cover each other.
#include <QRect>
#include <QStringList>

class QWidget;

namespace qv::test {

// Pairs of visible controls of the window whose rectangles intersect, as
// "name/class ~ name/class" texts; empty when nothing overlaps. Containers
// (group boxes, frames, scroll areas, tab pages) hold controls and are not
// compared with what they hold, and the parts that make up one compound
// control (a spin box's buttons, a combo box's view) count as that control.
QStringList overlappingControls(QWidget* window);

// The enabled controls of the window a user cannot reach on the screen area
// `screen` (global coordinates), as "name/class at x,y wxh" texts: those that
// lie, wholly or in part, off it. A control inside a scrolling view is
// reached by scrolling: it counts as reachable where the view's own visible
// part lies on the screen.
QStringList unreachableControls(QWidget* window, const QRect& screen);

} // namespace qv::test
