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

} // namespace qv
