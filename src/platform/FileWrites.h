#pragma once
// The one place where the file code's bytes reach a file. The program writes
// them as they come; tests put a device in between that fills up or ends the
// process part-way, so the file code is proved against a full disk and a
// crash without carrying any test switch of its own.
#include <QFileDevice>
#include <QString>

namespace qv {

class FileWrites {
public:
    virtual ~FileWrites() = default;
    // Writes n bytes at the file's position. `growth` is how many of them lie
    // past the file's end (the room a device must find for them). Returns the
    // count written: short, or -1 with errno set, when the device refused.
    virtual qint64 write(QFileDevice& file, const QString& path, const char* data, qint64 n, qint64 growth) = 0;
};

} // namespace qv
