/*
 * Models a disk that loses what was not synced. The object puts itself in place of the platform's
 * file writer, lets steps through to the real files under a root folder, and records at each
 * successful sync what the disk would then hold: a file's bytes and mode, or a folder's names. A
 * cut rebuilds the root from these records alone and starts a new recording from the result. Files
 * and folders are keyed by device and inode number, and open descriptors keep those numbers from
 * being used again. Steps and syncs are counted so a test can stop or fail a chosen one.
 */
#include "support/PowerCut.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <optional>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::testing {

namespace {

// Opening this path gives a new descriptor with its own access mode and position; reading it as a
// link gives the path of the open file.
QByteArray procPath(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

// Reads from the descriptor's current position, so callers pass a freshly opened one.
QByteArray readAll(int fd)
{
    QByteArray out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error("power cut model: a file could not be read");
        if (n == 0) return out;
        out.append(buf, n);
    }
}

// The path must be free, since O_EXCL refuses an existing entry. The mode is set by fchmod() at
// the end because the umask would trim one given to open().
void writeAll(const QByteArray& path, const QByteArray& bytes, unsigned mode)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("power cut model: a file could not be made: " + path.toStdString());
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("power cut model: a file could not be written");
        }
        done += n;
    }
    ::fchmod(fd, mode);
    ::close(fd);
}

// Whether the entry at `path` is a file of its own (one name) holding `bytes` with `mode`.
bool sameFile(const QByteArray& path, const QByteArray& bytes, unsigned mode)
{
    struct stat st{};
    // A file with a second name does not count as the same: build() makes the hard links itself,
    // and a leftover one would tie two files together.
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        (st.st_mode & 07777) != mode || st.st_size != bytes.size())
        return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const QByteArray now = readAll(fd);
    ::close(fd);
    return now == bytes;
}

void removeEntry(const QByteArray& path)
{
    struct stat st{};
    // lstat() looks at a link itself, so the link is removed and not what it points to.
    if (::lstat(path.constData(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) QDir(QFile::decodeName(path)).removeRecursively();
    else ::unlink(path.constData());
}

} // namespace

PowerCut::PowerCut(QString root) : root_(QDir(root).absolutePath()), before_(platform::fileWrites())
{
    begin();
    // Copied after begin() has recorded the whole tree, so rewind() can return to this state
    // however often the disk is cut.
    firstFolders_ = folders_;
    firstFiles_ = files_;
    platform::setFileWrites(this);
}

PowerCut::~PowerCut()
{
    platform::setFileWrites(&before_);
    release();
}

void PowerCut::endAt(int step)
{
    // Counting restarts here: endAt(0) ends at the very next step, endAt(2) lets two pass and ends
    // at the third. A negative number is never reached.
    taken_ = 0;
    endAt_ = step;
    ended_ = false;
}

void PowerCut::refuse(FileStep kind, const QString& name)
{
    // Matched against the end of the path, and it stays in force through cut() and heal() until
    // refuse() is called with an empty name.
    refusedKind_ = kind;
    refusedName_ = name;
}

void PowerCut::failSync(int sync, int error, bool dropsWrites)
{
    // The number counts from zero since the last begin(), not since this call: syncs already made
    // are included.
    failSync_ = sync;
    failSyncErrno_ = error;
    failedSyncDrops_ = dropsWrites;
    failsOn_ = false;
    refusesAll_ = false;
    broken_ = false;
}

void PowerCut::failSyncsFrom(int sync, int error, bool dropsWrites, bool refusesAll)
{
    // Must come first, because failSync() clears the two flags set below.
    failSync(sync, error, dropsWrites);
    failsOn_ = true;
    refusesAll_ = refusesAll;
}

void PowerCut::heal()
{
    failSync_ = -1;
    failsOn_ = false;
    refusesAll_ = false;
    broken_ = false;
}

int PowerCut::nextStep(std::optional<FileStep> kind, const QString& path)
{
    // Code still running after the throw, such as clean-up during unwinding, gets EIO here and
    // changes nothing on the disk.
    if (ended_) return EIO;
    const int n = taken_++;
    if (n == endAt_) {
        ended_ = true;
        throw SimulatedCrash();
    }
    // A plain write passes no kind, so it cannot match a refused one.
    if (!refusedName_.isEmpty() && kind == refusedKind_ && path.endsWith(refusedName_)) return EIO;
    // Syncs are let through because sync() decides about them itself and must keep counting them.
    if (broken_ && refusesAll_ && kind != FileStep::Sync) return failSyncErrno_;
    return 0;
}

qint64 PowerCut::write(QFileDevice& file, const QString& path, const char* data, qint64 n, qint64)
{
    if (const int e = nextStep(std::nullopt, path); e != 0) {
        errno = e;
        return -1;
    }
    return file.write(data, n);
}

int PowerCut::step(FileStep kind, const QString& path, const std::function<int()>& run)
{
    if (const int e = nextStep(kind, path); e != 0) {
        errno = e;
        return -1;
    }
    if (kind == FileStep::Link && noHardLinks_) {
        // Only a hard link is refused: a symbolic one names its file as text.
        struct stat st{};
        // The step kind does not tell a hard link from a symbolic one, so the link is made first
        // and then looked at; a hard one is taken away again.
        const int made = run();
        if (made != 0) return made;
        const QByteArray at = QFile::encodeName(path);
        if (::lstat(at.constData(), &st) == 0 && !S_ISLNK(st.st_mode)) {
            ::unlink(at.constData());
            errno = EPERM;
            return -1;
        }
        return 0;
    }
    return run();
}

// The real sync passed in is not run; recording the file or folder stands for it.
int PowerCut::sync(int fd, const QString& path, const std::function<int()>&)
{
    if (const int e = nextStep(FileStep::Sync, path); e != 0) {
        errno = e;
        return -1;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0) return -1;
    const Key key{quint64(st.st_dev), quint64(st.st_ino)};
    const int number = syncs_++;
    // With number 2, failSync() fails the third sync alone, and failSyncsFrom() fails the third
    // and those after it.
    if (number == failSync_ || (failsOn_ && failSync_ >= 0 && number > failSync_)) {
        broken_ = true;
        if (failedSyncDrops_ && S_ISREG(st.st_mode)) {
            // The file as the disk holds it: its bytes at its last sync, none when never synced.
            const auto it = files_.find(key);
            const QByteArray held = it != files_.end() ? it->second.bytes : QByteArray();
            // Synced as "AB" and since grown to "ABCD", the file goes back to "AB". pwrite()
            // leaves the descriptor's position where the caller had it.
            if (::ftruncate(fd, 0) == 0 && !held.isEmpty()) (void)!::pwrite(fd, held.constData(), size_t(held.size()), 0);
        }
        // Set last, because the calls above may change errno.
        errno = failSyncErrno_;
        return -1;
    }
    if (S_ISDIR(st.st_mode)) {
        char at[4096];
        const ssize_t n = ::readlink(procPath(fd).constData(), at, sizeof at - 1);
        if (n <= 0) return -1;
        QByteArray folder(at, n);
        Key pinned;
        pin(folder, pinned);
        // Syncing a folder saves its names but not the contents of its files: a new file that was
        // not synced itself comes back empty after a cut.
        recordFolder(folder, key, false);
    } else {
        recordFile(fd, key);
    }
    return 0;
}

// Holds the entry at `path` open (its number stays its own); false when there is none.
bool PowerCut::pin(const QByteArray& path, Key& key)
{
    struct stat st{};
    if (::lstat(path.constData(), &st) != 0) return false;
    key = {quint64(st.st_dev), quint64(st.st_ino)};
    if (pins_.count(key)) return true;
    // While the descriptor is open the inode number cannot pass to a new file, which would
    // otherwise inherit the record of a deleted one. O_PATH needs no read permission, and
    // O_NOFOLLOW holds a link itself.
    const int fd = ::open(path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) pins_[key] = fd;
    return true;
}

void PowerCut::recordFile(int fd, const Key& key)
{
    // The caller's descriptor may be write-only and stand at the end of the file; a new one reads
    // from the start.
    const int reader = ::open(procPath(fd).constData(), O_RDONLY | O_CLOEXEC);
    if (reader < 0) throw std::runtime_error("power cut model: a synced file could not be read");
    struct stat st{};
    ::fstat(reader, &st);
    Content c{readAll(reader), unsigned(st.st_mode & 07777)};
    if (!pins_.count(key)) {
        // Pinned through the descriptor and not by name, as the file may have been renamed or
        // unlinked while open.
        const int p = ::open(procPath(reader).constData(), O_PATH | O_CLOEXEC);
        if (p >= 0) pins_[key] = p;
    }
    ::close(reader);
    files_[key] = std::move(c);
}

namespace {

// The names in a folder, "." and ".." left out; none when it cannot be read.
std::optional<std::vector<QByteArray>> namesIn(const QByteArray& path)
{
    DIR* dir = ::opendir(path.constData());
    if (!dir) return std::nullopt;
    std::vector<QByteArray> names;
    while (const dirent* d = ::readdir(dir)) {
        const QByteArray name(d->d_name);
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

} // namespace

// With withFiles the whole tree below is taken as on disk, contents included; without it just this
// folder's names are. The new map replaces the old one, so names gone since the last sync are
// dropped.
void PowerCut::recordFolder(const QByteArray& path, const Key& key, bool withFiles)
{
    std::map<QByteArray, Entry> entries;
    const std::optional<std::vector<QByteArray>> names = namesIn(path);
    if (!names) throw std::runtime_error("power cut model: a folder could not be read: " + path.toStdString());
    for (const QByteArray& name : *names) {
        const QByteArray at = path + '/' + name;
        struct stat st{};
        Entry e;
        // An entry that vanished after the listing is skipped.
        if (!pin(at, e.key) || ::lstat(at.constData(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            e.type = Entry::Folder;
            if (withFiles) recordFolder(at, e.key, true);
        } else if (S_ISLNK(st.st_mode)) {
            e.type = Entry::Link;
            char text[4096];
            const ssize_t n = ::readlink(at.constData(), text, sizeof text);
            e.linkText = QByteArray(text, n > 0 ? n : 0);
        } else if (S_ISREG(st.st_mode)) {
            // The type is left as Entry starts out, which prune() and build() rely on being File.
            if (withFiles) {
                const int fd = ::open(at.constData(), O_RDONLY | O_CLOEXEC);
                if (fd < 0) throw std::runtime_error("power cut model: a file could not be read: " + at.toStdString());
                files_[e.key] = {readAll(fd), unsigned(st.st_mode & 07777)};
                ::close(fd);
            }
        } else {
            continue; // a device or pipe is nothing the program writes
        }
        entries[name] = e;
    }
    folders_[key] = std::move(entries);
}

void PowerCut::begin()
{
    const QByteArray root = QFile::encodeName(root_);
    if (!pin(root, rootKey_)) throw std::runtime_error("power cut model: no root folder " + root.toStdString());
    recordFolder(root, rootKey_, true);
    // A planned end and planned sync failures are cleared as well, so a test must set them again
    // after cut() or rewind().
    taken_ = 0;
    endAt_ = -1;
    ended_ = false;
    syncs_ = 0;
    failSync_ = -1;
    failsOn_ = false;
    refusesAll_ = false;
    broken_ = false;
}

void PowerCut::release()
{
    for (const auto& [key, fd] : pins_) ::close(fd);
    pins_.clear();
    folders_.clear();
    files_.clear();
}

// Removes what stands in the folder at `path` and is not on disk under that
// name as an entry of the same type; goes down into the folders that stay.
void PowerCut::prune(const Key* folder, const QByteArray& path)
{
    // Stays null for a null key or a folder with no record, and then everything in the folder is
    // removed.
    const std::map<QByteArray, Entry>* entries = nullptr;
    if (folder)
        if (const auto it = folders_.find(*folder); it != folders_.end()) entries = &it->second;
    const std::optional<std::vector<QByteArray>> names = namesIn(path);
    if (!names) return;
    for (const QByteArray& name : *names) {
        const QByteArray at = path + '/' + name;
        struct stat st{};
        if (::lstat(at.constData(), &st) != 0) continue;
        const auto e = entries ? entries->find(name) : std::map<QByteArray, Entry>::const_iterator();
        const bool onDisk = entries && e != entries->end();
        // A pipe or device counts as File here, but recordFolder() leaves it out, so it is removed
        // as not on disk.
        const Entry::Type type = S_ISDIR(st.st_mode) ? Entry::Folder : S_ISLNK(st.st_mode) ? Entry::Link : Entry::File;
        if (!onDisk || e->second.type != type) removeEntry(at);
        else if (type == Entry::Folder) prune(&e->second.key, at);
    }
}

// Makes the folder at `path` hold what the disk holds of `folder`: each
// file written where the one standing there differs, one file under two
// names linked again.
void PowerCut::build(const Key& folder, const QByteArray& path, std::map<Key, QByteArray>& made, std::vector<Key>& open)
{
    // prune() must have run on this path before, as build() does not remove names the records
    // lack. "made" maps each key to the path it was built at, and "open" holds the folders from
    // the root down to this one.
    const auto it = folders_.find(folder);
    if (it == folders_.end()) return; // made and never synced: found empty
    open.push_back(folder);
    for (const auto& [name, e] : it->second) {
        const QByteArray at = path + '/' + name;
        switch (e.type) {
        case Entry::Folder: {
            struct stat st{};
            if (::lstat(at.constData(), &st) != 0 && ::mkdir(at.constData(), 0777) != 0)
                throw std::runtime_error("power cut model: mkdir " + at.toStdString());
            // A folder named in two places (moved between two folders synced
            // at different times) is built once; the other is found empty.
            if (std::find(open.begin(), open.end(), e.key) == open.end() && !made.count(e.key)) {
                // Entered before going down, so a second name for this folder met further below is
                // not built again.
                made[e.key] = at;
                build(e.key, at, made, open);
            } else {
                prune(nullptr, at);
            }
            break;
        }
        case Entry::Link: {
            char text[4096];
            const ssize_t n = ::readlink(at.constData(), text, sizeof text);
            if (n >= 0 && QByteArray(text, n) == e.linkText) break;
            removeEntry(at);
            if (::symlink(e.linkText.constData(), at.constData()) != 0)
                throw std::runtime_error("power cut model: symlink " + at.toStdString());
            break;
        }
        case Entry::File:
            // If a and b share a key, a is written and b becomes a hard link to it.
            if (const auto m = made.find(e.key); m != made.end()) {
                // One file under two names: a hard link, as on the disk.
                removeEntry(at);
                if (::link(m->second.constData(), at.constData()) != 0)
                    throw std::runtime_error("power cut model: link " + at.toStdString());
            } else {
                const auto f = files_.find(e.key);
                // A file whose name was synced but whose bytes were not comes back empty with mode
                // 0644.
                const QByteArray bytes = f == files_.end() ? QByteArray() : f->second.bytes;
                const unsigned mode = f == files_.end() ? 0644 : f->second.mode;
                // An unchanged file is left standing, which spares rewriting the whole tree at
                // each cut.
                if (!sameFile(at, bytes, mode)) {
                    removeEntry(at);
                    writeAll(at, bytes, mode);
                }
                made[e.key] = at;
            }
            break;
        }
    }
    open.pop_back();
}

void PowerCut::cut()
{
    // What the disk holds, kept apart from the files as they stand.
    auto folders = std::move(folders_);
    auto files = std::move(files_);
    rebuild(std::move(folders), std::move(files));
}

void PowerCut::rewind()
{
    // Passed as copies, so the first state stays whole for the next rewind.
    rebuild(firstFolders_, firstFiles_);
}

void PowerCut::rebuild(std::map<Key, std::map<QByteArray, Entry>> folders, std::map<Key, Content> files)
{
    const Key root = rootKey_;
    // The pins go before files are removed and made, so inode numbers may be used again from here
    // on. The old keys now serve just to match records with each other, and begin() takes new ones
    // from the rebuilt tree.
    release();
    folders_ = std::move(folders);
    files_ = std::move(files);
    const QByteArray path = QFile::encodeName(root_);
    // The root folder itself is kept, so rootKey_ still fits it.
    prune(&root, path);
    std::map<Key, QByteArray> made;
    std::vector<Key> open;
    build(root, path, made, open);
    folders_.clear();
    files_.clear();
    // What survived becomes the new synced state, with the step and sync counts back at zero.
    begin();
}

} // namespace qv::testing
