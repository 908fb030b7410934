#pragma once
// The program's end, decided in this one place. Every way the program ends
// comes here: File > Exit and the main window's close (its title bar, or the
// window manager's close of a main window a dialog blocks, which the watch on
// the window system turns into that close), the main window destroyed by
// another program, the desktop's log-out (the session manager asks the
// program to save its data) and Restore All. Its steps, in this order:
//   1. make way: menus close, imports are cancelled as their Cancel does,
//      each modal dialog closes as its own close does (one holding typed
//      values asks whether to keep them, a system file or print dialog
//      refuses), and a question box is left to its answer. While the program
//      stays busy, the end waits in the event loop and makes way again.
//   2. settle: every window with unsaved work asks its question before
//      anything is saved or dropped. Not after a restore: the files are then
//      newer than memory, and the restore asked before it copied.
//   3. unload: every other window closes, the most recently loaded first,
//      saving what it keeps.
//   4. end: the main window closes and the event loop ends.
// Backup All and Restore All take the first two steps before they copy
// (settleBeforeDataCopy).
// A Cancel at any step calls the end off: every window stays as it was, and
// the program runs on with its main window (given back if it was lost).

#include <functional>

namespace qv {

// The desktop session's request to save, as the session manager makes it.
class SessionEnd {
public:
    virtual ~SessionEnd() = default;
    // Whether the program may ask the brewer now (asking for the right to).
    virtual bool allowsInteraction() = 0;
    // Calls the session's end off.
    virtual void cancel() = 0;
};

namespace programEnd {

// The main window is asked to close: true when the program has ended and the
// window closes with it; false when the end waits for the program to be
// free, is already asking, or was called off.
bool mainWindowCloses();
// Another program destroyed the main window's native window: the program
// ends, or gives the window back when the end is called off.
void mainWindowLost();
// The desktop's log-out: the end runs as at the main window's close; when it
// is called off the session's end is cancelled. Every question is asked and
// every save done before this returns, also while a dialog's caller is on
// the stack below the request, as the session may end the program at once;
// a question box waiting for its answer cancels the session's end. Without
// the right to ask, an end that would have questions cancels the session's
// end rather than drop or keep work unasked.
void logOut(SessionEnd& session);
// Restore All replaced the data files: the program ends, saving nothing.
void afterRestore();

// Whether an end is under way (it asks, waits to make way, a restore that
// ends the program runs, or the program has ended): a hand-over that comes
// meanwhile is refused, as the program would not get to it.
bool underWay();
// Whether the program has ended.
bool ended();

// Backup All and Restore All settle the brewer's work before they copy the
// data files, as the end's first two steps do, and the program runs on: way
// is made (a dialog holding typed values asks whether to keep them), the
// copy waits for the program to be free, then every window with unsaved work
// that the copy concerns asks its question (a backup leaves out what the data
// files never hold; a restore, which ends the program, asks about the
// shopping list as the end does, and about the inventory's lists, which the
// end otherwise writes at their window's close). Yes saves. No keeps the
// work where it is, still counted as unsaved: a backup leaves it out, and
// the end that follows a restore drops it. A backup closes no window to make
// way: a dialog whose typed values are not kept stays open as it is, and so
// does one with nothing typed (only what stands over typed values closes);
// the copy then waits for the program to be free but for those. A restore
// makes way as the end does (No drops a dialog's typed values). `then` is
// called once: true when everything was saved or kept as answered, false
// when the copy is called off (a Cancel, a save that failed, a system dialog
// that stays open, or the program's end meanwhile). It runs at once when the
// program is free, else from the event loop.
enum class DataCopy { Backup, Restore };
void settleBeforeDataCopy(DataCopy copy, std::function<void(bool settled)> then);

// Restore All, from its "replace?" on: the end is under way until the
// restore has either ended the program or was called off.
class RestoreUnderWay {
public:
    RestoreUnderWay();
    ~RestoreUnderWay();
    RestoreUnderWay(const RestoreUnderWay&) = delete;
    RestoreUnderWay& operator=(const RestoreUnderWay&) = delete;
};

} // namespace programEnd
} // namespace qv
