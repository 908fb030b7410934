#include "preferences/Preferences.h"

namespace qv {

// Filled in with the settings keys of section "Defaults".
void loadSettings() {}
void saveSettings() {}

} // namespace qv
