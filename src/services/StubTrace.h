#pragma once
// What is not built yet. Every window or procedure still to come is stood in for
// by one of the two calls below, under its final name, so "what is left" is one
// search for `openPendingWindow(` and `pendingProcedure(`; the code that builds
// the window or procedure replaces the call. Each call is noted here, so tests
// (and the start-up order) can see what would have run.
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

QStringList& stubCalls();
// Runs at each noted call (tests look at the program's state there).
inline std::function<void(const QString&)> onStubCall;
// Forgets the noted calls and the watcher.
void resetPendingCalls();

// A command whose window is not built yet opens it through this stand-in: the
// call is noted as "open " and the window's class name, and nothing is shown.
void openPendingWindow(const QString& className);

// A procedure that is not built yet: the call is noted under `name` (with its
// arguments, where they matter, e.g. "frmShoppingLst.addItem(0, Extract, ...)")
// and the caller goes on with the answer of an empty program (no styles, no
// batches, nothing in stock).
void pendingProcedure(const QString& name);

// A procedure or hook that is not built yet, asked often or doing nothing
// visible, whose answer is that of an empty program (the batch count of every
// recipe row, the style table before it is loaded): not noted, only named, so
// it is found with the others.
inline void pendingAnswer(const char* /*name*/) {}

} // namespace qv
