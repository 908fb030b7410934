#include "support/FaultyFiles.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <gtest/gtest.h>

namespace qv::testing {

namespace {

struct WriteFault {
    QString pathPart;
    qint64 bytesLeft = 0;
    bool failed = false; // the device has refused a write
} gFault;

// A simulated end of the process after so many more bytes written to any file.
qint64 gCrashBytesLeft = -1;

// The steps counted, where the process ends, which one fails once.
struct Steps {
    int taken = 0;
    int crashAt = -1;
    int failAt = -1;
    bool ended = false; // the process has "ended": nothing more is made
} gSteps;

// What the next step may do: go on (0), fail with this errno, or end the process.
int nextStep(int failErrno)
{
    if (gSteps.ended) return EIO;
    const int n = gSteps.taken++;
    if (n == gSteps.crashAt) {
        gSteps.ended = true;
        throw SimulatedCrash();
    }
    if (n == gSteps.failAt) return failErrno;
    return 0;
}

class FaultyWrites : public FileWrites {
public:
    qint64 write(QFileDevice& file, const QString& path, const char* data, qint64 n, qint64 growth) override
    {
        if (const int e = nextStep(ENOSPC); e != 0) {
            errno = e;
            return -1;
        }
        qint64 allowed = n;
        // Once a full device has refused a write, it still takes writes over
        // bytes that exist (they need no new room), as a real one does.
        const bool full = !gFault.pathPart.isEmpty() && path.contains(gFault.pathPart) && !(gFault.failed && growth == 0);
        if (full) {
            allowed = std::min(allowed, gFault.bytesLeft);
            gFault.bytesLeft -= allowed;
            if (allowed < n) gFault.failed = true;
        }
        bool crash = false;
        if (gCrashBytesLeft >= 0) {
            if (gCrashBytesLeft < allowed) {
                allowed = gCrashBytesLeft;
                crash = true;
            }
            gCrashBytesLeft -= allowed;
        }
        const qint64 written = allowed > 0 ? file.write(data, allowed) : 0;
        if (crash) throw SimulatedCrash();
        if (written < 0 || allowed == n) return written;
        errno = ENOSPC;
        return written > 0 ? written : -1;
    }

    int step(FileStep kind, const QString&, const std::function<int()>& run) override
    {
        if (const int e = nextStep(EIO); e != 0) {
            errno = e;
            return -1;
        }
        // A sync is counted, not made: a test's files need outlive no power
        // cut, and the tests that end a save at every step make thousands.
        if (kind == FileStep::Sync) return 0;
        return run();
    }
};

} // namespace

void failWritesAfter(const QString& pathPart, qint64 bytes)
{
    gFault.pathPart = pathPart;
    gFault.bytesLeft = bytes;
    gFault.failed = false;
}

void crashAfterBytes(qint64 bytes) { gCrashBytesLeft = bytes; }

void crashAfterSteps(int steps) { gSteps = {0, steps, -1, false}; }

void failStepOnce(int step) { gSteps = {0, -1, step, false}; }

int stepsTaken() { return gSteps.taken; }

FileWrites& faultyFileWrites()
{
    static FaultyWrites writes;
    return writes;
}

int faultAtEveryStep(bool end, const std::function<void()>& prepare, const std::function<void()>& act,
                     const std::function<void(bool ended)>& check)
{
    for (int step = 0; step < 1000; ++step) {
        SCOPED_TRACE((end ? "ended after step " : "failing once at step ") + std::to_string(step));
        prepare();
        if (end)
            crashAfterSteps(step);
        else
            failStepOnce(step);
        bool ended = false;
        try {
            act();
        } catch (const SimulatedCrash&) {
            ended = true;
        }
        const int taken = stepsTaken();
        crashAfterSteps(-1);
        check(ended);
        if (!ended && (end || taken <= step)) return step;
    }
    ADD_FAILURE() << "a run of over 1000 steps";
    return 1000;
}

} // namespace qv::testing
