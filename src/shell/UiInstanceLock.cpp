#include "shell/UiInstanceLock.h"
#include "common/AppInfo.h"
#include "platform/Platform.h"
#include "shell/QtInstanceServer.h"
#include "shell/StartUp.h"

#include <QElapsedTimer>
#include <QThread>

namespace qv {

namespace {
// How often a start that waits for a program's end looks again.
constexpr int kEndingLookMs = 200;
} // namespace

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
    // A program that is ending takes nothing: this start waits for it to end
    // (or, should its end be called off, hands over again) and then runs.
    QElapsedTimer waited;
    bool ending = false;
    for (;;) {
        if (ending) {
            if (waited.elapsed() > endingWaitMs) {
                platform::prompt().message(stillEndingMessage(lock.dataRoot(), commandLinePath(args)), MsgButtons::OK,
                                           MsgIcon::Exclamation, programTitle());
                return false;
            }
            QThread::msleep(kEndingLookMs);
            if (lock.tryLock()) return true;
        }
        if (lock.failure() != InstanceLock::Failure::None) {
            platform::prompt().message(lockFileFailureMessage(lock), MsgButtons::OK, MsgIcon::Critical, programTitle());
            return false;
        }
        // A lock of another computer that the user keeps: nothing to hand over here.
        if (!lock.otherHost().isEmpty()) return false;
        // A program that runs answers at once; one that is ending may have
        // closed its socket before letting the lock go.
        switch (InstanceServer::handOver(InstanceLock::serverName(lock.dataRoot()), args, ending ? kEndingLookMs : 5000)) {
        case InstanceServer::HandOver::Taken: return false;
        case InstanceServer::HandOver::Ending:
            if (!ending) waited.start();
            ending = true;
            break;
        case InstanceServer::HandOver::NoAnswer:
            if (ending) break;
            platform::prompt().message(alreadyRunningMessage(lock.dataRoot()), MsgButtons::OK, MsgIcon::Exclamation,
                                       programTitle());
            return false;
        }
    }
}

// A minute: the end waits for the user's answers to its questions.
int endingWaitMs = 60000;

} // namespace qv
