#include "support/FaultyFiles.h"

#include <algorithm>
#include <cerrno>

namespace qv::testing {

namespace {

struct WriteFault {
    QString pathPart;
    qint64 bytesLeft = 0;
    bool failed = false; // the device has refused a write
} gFault;

// A simulated end of the process after so many more bytes written to any file.
qint64 gCrashBytesLeft = -1;

class FaultyWrites : public FileWrites {
public:
    qint64 write(QFileDevice& file, const QString& path, const char* data, qint64 n, qint64 growth) override
    {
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
};

} // namespace

void failWritesAfter(const QString& pathPart, qint64 bytes)
{
    gFault.pathPart = pathPart;
    gFault.bytesLeft = bytes;
    gFault.failed = false;
}

void crashAfterBytes(qint64 bytes) { gCrashBytesLeft = bytes; }

FileWrites& faultyFileWrites()
{
    static FaultyWrites writes;
    return writes;
}

} // namespace qv::testing
