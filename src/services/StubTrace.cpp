/*
 * Notes each call by name in one shared list, then tells the watcher.
 */
#include "services/StubTrace.h"

namespace qv {

QStringList& stubCalls()
{
    // Built at first use, so static initialisers elsewhere can use it.
    static QStringList calls;
    return calls;
}

void resetPendingCalls()
{
    stubCalls().clear();
    onStubCall = nullptr;
}

void pendingProcedure(const QString& name)
{
    stubCalls().append(name);
    // Calling an empty std::function would throw.
    if (onStubCall) onStubCall(name);
}

void openPendingWindow(const QString& className) { pendingProcedure(QStringLiteral("open ") + className); }

} // namespace qv
