#pragma once
#include "common/StateReset.h"

#include <QString>
#include <QStringList>

// Program-wide flags of the running program. They live on the one GUI thread.
namespace qv {

struct AppState {
    bool appClosing = false;      // windows unload for real instead of hiding
    bool splashDismissed = false; // a click on the splash ended the start-up wait
    bool initializing = false;    // the hop-table window is rewriting its own fields
    int currentInvCategory = 0;   // the inventory window's current tab
    QStringList commandLineArgs;  // the arguments after the program name, as the system passed them
    // The data files were restored from a backup while the program ran: what the
    // windows hold in memory is older than the files, so nothing may be saved
    // back (no data file written, no "save changes?" asked) until the program ends.
    bool dataRestored = false;

    void reset() { *this = AppState{}; }
};
inline AppState appState;
inline const StateReset appStateReset{[] { appState.reset(); }};

// The flags under their own names.
inline bool& appClosing = appState.appClosing;
inline bool& splashDismissed = appState.splashDismissed;
inline bool& initializing = appState.initializing;
inline int& currentInvCategory = appState.currentInvCategory;
inline QStringList& commandLineArgs = appState.commandLineArgs;
inline bool& dataRestored = appState.dataRestored;

} // namespace qv
