#pragma once
#include <QString>

// Program-wide flags of the running program. They live on the one GUI thread.
namespace qv {

inline bool appClosing = false;      // windows unload for real instead of hiding
inline bool splashDismissed = false; // a click on the splash ended the start-up wait
inline bool formulatorOpen = false;  // the malt formulator receives added malts
inline bool initializing = false;    // the hop-table window is rewriting its own fields
inline int currentInvCategory = 0;   // the inventory window's current tab
inline QString commandLineText;      // the text after the program name
// The data files were restored from a backup while the program ran: what the
// windows hold in memory is older than the files, so nothing may be saved
// back (no data file written, no "save changes?" asked) until the program ends.
inline bool dataRestored = false;

} // namespace qv
