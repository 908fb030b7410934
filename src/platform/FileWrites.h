#pragma once
// The one place where the file code's changes reach the disk: its bytes, and
// each rename, sync, removal and link it makes. The program does them as they
// come; tests put a device in between that fills up, fails a step once or ends
// the process after any step, so the file code is proved against a full disk
// and a crash without carrying any test switch of its own.
#include <QFileDevice>
#include <QString>
#include <functional>

namespace qv {

// The kinds of step besides writing bytes (Cut: a file cut to a length).
enum class FileStep { Rename, Sync, Remove, Link, Cut };

class FileWrites {
public:
    virtual ~FileWrites() = default;
    // Writes n bytes at the file's position. `growth` is how many of them lie
    // past the file's end (the room a device must find for them). Returns the
    // count written: short, or -1 with errno set, when the device refused.
    virtual qint64 write(QFileDevice& file, const QString& path, const char* data, qint64 n, qint64 growth) = 0;
    // Makes one step on `path` by running `run`, which returns 0, or -1 with
    // errno set; the step's result is returned.
    virtual int step(FileStep kind, const QString& path, const std::function<int()>& run)
    {
        (void)kind;
        (void)path;
        return run();
    }
    // Makes the file or folder open as `fd` durable by running `run`: one step
    // of the kind Sync. `path` names it as the caller does (a new file's sync
    // names the file it is written for); `fd` is the file itself, whatever its
    // name, for a device that keeps what each sync puts on disk.
    virtual int sync(int fd, const QString& path, const std::function<int()>& run)
    {
        (void)fd;
        return step(FileStep::Sync, path, run);
    }
};

} // namespace qv
