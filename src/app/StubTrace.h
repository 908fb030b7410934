#pragma once
// Subsystems that are not built yet answer through stand-ins under their final
// names; each stand-in notes its call here, so the start-up order can be seen.
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

QStringList& stubCalls();
// Runs at each noted call (tests look at the program's state there).
inline std::function<void(const QString&)> onStubCall;
void noteStubCall(const QString& name);

// A command whose window is not built yet opens it through this stand-in: the
// call is noted as "open " and the window's class name, and nothing is shown.
// The window's own code replaces the call once the window exists.
void openPendingWindow(const QString& className);

} // namespace qv
