#pragma once
// Keeping a window above all other windows.
class QWidget;

namespace qv {

// Makes the window stay above all others (onTop) or lets it go back among
// them. Returns non-zero when the window was made topmost, 0 otherwise. A
// shown window stays shown (changing the flag re-creates its native window).
int setAlwaysOnTop(QWidget* window, bool onTop);

} // namespace qv
