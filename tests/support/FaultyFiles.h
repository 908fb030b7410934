#pragma once
// The file writes of the tests: a full disk or an end of the process after so
// many bytes, put between the file code and its files through the platform's
// file-write seam. QvTest installs it; the switches below start switched off.
#include "platform/FileWrites.h"

namespace qv::testing {

// Makes writes to files whose path contains `pathPart` fail once `bytes` more
// bytes have been written (error 61): the bytes up to there are written, as a
// full disk does. An empty pathPart switches it off.
void failWritesAfter(const QString& pathPart, qint64 bytes);

// Thrown by a write once the byte budget below is spent, after writing the
// bytes up to there: the process "ends" at that point. Tests use it to stop a
// save part-way and then check what the next start finds.
struct SimulatedCrash {};
// -1 switches it off.
void crashAfterBytes(qint64 bytes);

// The seam's test version that the switches above steer.
FileWrites& faultyFileWrites();

} // namespace qv::testing
