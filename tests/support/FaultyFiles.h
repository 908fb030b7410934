#pragma once
// The file writes of the tests: a full disk, a step that fails once, or an
// end of the process after so many bytes or steps, put between the file code
// and its files through the platform's file-write seam. QvTest installs it;
// the switches below start switched off.
#include "platform/FileWrites.h"

#include <functional>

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

// The steps of the file code, counted from the last call to one of these:
// each write of bytes, rename, sync, removal and link made is one.
// Once `steps` steps are done the next one throws SimulatedCrash without
// being made, and every step after it (while the exception unwinds) is
// refused: nothing more reaches the disk, as when the power goes. -1 switches
// it off (and lets the steps through again).
void crashAfterSteps(int steps);
// The step numbered `step` (0 the first) fails once, as a device refusing it
// does: a write with a full disk (ENOSPC), any other step with an I/O error
// (EIO). -1 switches it off.
void failStepOnce(int step);
// How many steps were made since the last of the two calls above.
int stepsTaken();

// Runs `act` once for each step of the file code it makes: with the process
// ended after that many steps (`end`; the SimulatedCrash is caught here) or
// with that step failing once, until a run passes its last step untouched.
// `prepare` puts the files back before each run; `check(ended)` looks at what
// the run left. Returns the steps of that last run.
int faultAtEveryStep(bool end, const std::function<void()>& prepare, const std::function<void()>& act,
                     const std::function<void(bool ended)>& check);

// The seam's test version that the switches above steer. It counts syncs but
// does not make them (nothing of a test need survive a real power cut).
FileWrites& faultyFileWrites();

} // namespace qv::testing
