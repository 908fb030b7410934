#pragma once
// What a fuzz target needs around the code it feeds: quiet seams that never
// wait for a user (a retry box answers Cancel, so no report loops), a fatal
// report that unwinds instead of ending the process, and a temporary program
// folder with an empty Data folder.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace qv::fuzz {

// Thrown where the program would end after a fatal report.
struct Terminated : std::runtime_error {
    Terminated() : std::runtime_error("terminated") {}
};

// Installs the seams, regional settings and unit tables once; points the
// program and data folders at a fresh temporary folder.
void setUp();

// The temporary program folder (holds Data).
QString folder();

// Writes (or with empty bytes, removes) a file under the Data folder.
void writeDataFile(const QString& name, const QByteArray& bytes);
QByteArray readDataFile(const QString& name);

// Splits fuzz input into parts at a separator line, for targets that feed
// several files at once.
QList<QByteArray> splitInput(const uint8_t* data, size_t size, int parts);

// Aborts with a message: a property of the target does not hold.
[[noreturn]] void propertyFailed(const char* what);

} // namespace qv::fuzz

#define QV_FUZZ_CHECK(cond)                                                                                            \
    do {                                                                                                               \
        if (!(cond)) ::qv::fuzz::propertyFailed(#cond);                                                                \
    } while (0)
