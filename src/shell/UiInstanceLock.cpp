#include "shell/UiInstanceLock.h"
#include "common/AppInfo.h"
#include "platform/Platform.h"
#include "shell/QtInstanceServer.h"

namespace qv {

bool askToTakeOverLock(InstanceLock& lock)
{
    if (lock.otherHost().isEmpty()) return false;
    const MsgAnswer a = platform::prompt().message(otherComputerLockMessage(lock.dataRoot(), lock.otherHost()),
                                                   MsgButtons::YesNo, MsgIcon::Exclamation, programTitle(),
                                                   MsgDefault::Second);
    return a == MsgAnswer::Yes && lock.takeOver();
}

bool takeDataRoot(InstanceLock& lock, const QStringList& args)
{
    if (lock.tryLock() || askToTakeOverLock(lock)) return true;
    if (lock.failure() != InstanceLock::Failure::None) {
        platform::prompt().message(lockFileFailureMessage(lock), MsgButtons::OK, MsgIcon::Critical, programTitle());
        return false;
    }
    // A lock of another computer that the user keeps: nothing to hand over here.
    if (!lock.otherHost().isEmpty()) return false;
    if (InstanceServer::handOver(InstanceLock::serverName(lock.dataRoot()), args)) return false;
    platform::prompt().message(alreadyRunningMessage(lock.dataRoot()), MsgButtons::OK, MsgIcon::Exclamation,
                               programTitle());
    return false;
}

} // namespace qv
