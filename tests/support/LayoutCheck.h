#pragma once
// Checks a laid-out window the way a user sees it: no two visible controls
// cover each other.
#include <QStringList>

class QWidget;

namespace qv::test {

// Pairs of visible controls of the window whose rectangles intersect, as
// "name/class ~ name/class" texts; empty when nothing overlaps. Containers
// (group boxes, frames, scroll areas, tab pages) hold controls and are not
// compared with what they hold, and the parts that make up one compound
// control (a spin box's buttons, a combo box's view) count as that control.
QStringList overlappingControls(QWidget* window);

} // namespace qv::test
