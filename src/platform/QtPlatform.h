#pragma once

namespace qv {

// Installs the Qt implementations of every seam (message boxes, file dialogs,
// QSettings for "Quintavelo 2", process start, HTTP, termination, events).
// The settings file can be redirected with QV_SETTINGS_FILE (an INI file).
void installQtPlatform();

} // namespace qv
