#include "shell/UiInstanceLock.h"
#include "common/AppInfo.h"
#include "platform/Platform.h"

namespace qv {

bool askToTakeOverLock(InstanceLock& lock)
{
    if (lock.otherHost().isEmpty()) return false;
    const MsgAnswer a = platform::prompt().message(otherComputerLockMessage(lock.dataRoot(), lock.otherHost()),
                                                   MsgButtons::YesNo, MsgIcon::Exclamation, programTitle(),
                                                   MsgDefault::Second);
    return a == MsgAnswer::Yes && lock.takeOver();
}

} // namespace qv
