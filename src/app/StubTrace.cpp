/*
 * Noted calls collect in one function-local list for the whole process; each is appended before
 * the hook runs, so the hook already finds it there.
 */
#include "app/StubTrace.h"

namespace qv {

QStringList& stubCalls()
{
    static QStringList calls;
    return calls;
}

void noteStubCall(const QString& name)
{
    stubCalls().append(name);
    if (onStubCall) onStubCall(name);
}

void openPendingWindow(const QString& className) { noteStubCall(QStringLiteral("open ") + className); }

} // namespace qv
