#pragma once
// The start's dealings with the data folder's lock: the question about a lock
// of another computer, the hand-over to the program already running, and the
// message when the lock file cannot be used.
#include "shell/InstanceLock.h"

#include <QStringList>

namespace qv {

// Asks whether to take over a lock of another computer (No is the default:
// two programs on one data folder would overwrite each other's saves) and
// takes it over on Yes. True when this program now holds the data root.
bool askToTakeOverLock(InstanceLock& lock);

// Takes the data root for this start. When it cannot, the start ends having
// written nothing: its command line is handed to the program running on the
// data root, or the user is told why it cannot run (the program there does
// not answer, or the lock file cannot be made, opened or written). A program
// that is ending takes no hand-over: the start waits for it to end (at most
// endingWaitMs, then it says so) and runs itself. True when this program now
// holds the data root and is to run.
bool takeDataRoot(InstanceLock& lock, const QStringList& args);
// How long a start waits for a program that is ending (tests shorten it).
extern int endingWaitMs;

} // namespace qv
