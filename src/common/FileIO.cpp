#include "common/FileIO.h"
#include "common/ErrorCodes.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// Every byte goes through the platform's file writes (the seam tests use to
// fill the disk or end the process part-way). `growth`: how many of the n
// bytes lie past the end of the file. The count written, -1 on a failure.
qint64 writeBytes(QFileDevice& file, const QString& path, const char* data, qint64 n, qint64 growth)
{
    return platform::fileWrites().write(file, path, data, n, growth);
}

// Every rename, sync, removal and link goes through the same seam: 0, or -1
// with errno set.
int renameStep(const QString& from, const QString& to)
{
    return platform::fileWrites().step(FileStep::Rename, to, [&] {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
    });
}
int syncStep(int fd, const QString& path)
{
    return platform::fileWrites().step(FileStep::Sync, path, [fd] { return ::fsync(fd); });
}
int removeStep(const QString& path)
{
    return platform::fileWrites().step(FileStep::Remove, path,
                                        [&] { return ::unlink(QFile::encodeName(path).constData()); });
}
// Removes a file of the program's own; true when it is gone.
bool removeOwnFile(const QString& path) { return removeStep(path) == 0 || errno == ENOENT; }

int writeErrorNumber()
{
    switch (errno) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return errDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return errPermissionDenied;
    default:
        // Any other failure of the device is reported as one the user can
        // retry or cancel; it must not end the program.
        return errDiskNotReady;
    }
}

} // namespace

QString platformErrorDescription(int code)
{
    // The program's own codes (above 32000) are no platform numbers.
    return QString::fromLatin1(errorCodeEntry(code < 32000 ? code : -1).description);
}

int openErrorNumber(const QString& path, bool forWrite)
{
    const QFileInfo fi(path);
    if (!fi.absoluteDir().exists()) return errPathNotFound;
    if (fi.isDir()) return errPathFileAccess;
    if (!fi.exists()) return forWrite ? errPermissionDenied : errFileNotFound;
    if (forWrite ? !fi.isWritable() : !fi.isReadable()) return errPermissionDenied;
    // A file there, and open to the user, that still could not be opened: a
    // write is refused access; a read failed in the device (a list must not
    // go on as if the file were empty, and later save over it).
    return forWrite ? errPathFileAccess : errDeviceIO;
}

RandomAccessFile::RandomAccessFile(const QString& path, int recordLength)
    : path_(path), recordLength_(recordLength)
{
}

RandomAccessFile::~RandomAccessFile() { close(); }

int RandomAccessFile::open(bool create)
{
    close();
    file_ = std::make_unique<QFile>(path_);
    if (!create && !QFileInfo::exists(path_)) {
        file_.reset();
        return openErrorNumber(path_, false);
    }
    // Unbuffered: a failed write leaves no bytes behind to be written again
    // by the next seek or write, so a retry really writes the record anew.
    if (file_->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) return errNone;
    // A file we may only read still serves readers.
    if (!create && file_->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return errNone;
    const int err = openErrorNumber(path_, true);
    file_.reset();
    return err;
}

void RandomAccessFile::close()
{
    if (file_) {
        file_->close();
        file_.reset();
    }
}

bool RandomAccessFile::isOpen() const { return file_ && file_->isOpen(); }

qint64 RandomAccessFile::size() const { return file_ ? file_->size() : 0; }

int RandomAccessFile::recordCount() const
{
    const qint64 n = size();
    return static_cast<int>((n + recordLength_ - 1) / recordLength_);
}

int RandomAccessFile::read(int recordNumber, QByteArray& out)
{
    if (!isOpen()) return errBadFileNameOrNumber;
    if (recordNumber < 1) return errBadRecordNumber;
    out = QByteArray(recordLength_, '\0');
    const qint64 offset = qint64(recordNumber - 1) * recordLength_;
    if (offset >= file_->size()) return errNone;
    if (!file_->seek(offset)) return errDeviceIO;
    const qint64 got = file_->read(out.data(), recordLength_);
    if (got < 0) return errDeviceIO;
    return errNone;
}

int RandomAccessFile::readRecords(int firstRecord, int count, QByteArray& out)
{
    if (!isOpen()) return errBadFileNameOrNumber;
    if (firstRecord < 1 || count < 0) return errBadRecordNumber;
    out.resize(qsizetype(count) * recordLength_); // a scan reuses one buffer
    const qint64 offset = qint64(firstRecord - 1) * recordLength_;
    qint64 done = 0;
    if (count > 0 && offset < file_->size()) {
        if (!file_->seek(offset)) return errDeviceIO;
        while (done < out.size()) {
            const qint64 got = file_->read(out.data() + done, out.size() - done);
            if (got < 0) return errDeviceIO;
            if (got == 0) break;
            done += got;
        }
    }
    std::memset(out.data() + done, 0, size_t(out.size() - done));
    return errNone;
}

RecordScanner::RecordScanner(RandomAccessFile& file, Run run, int first)
    : file_(file), run_(std::move(run)), next_(std::max(first, 1)), count_(file.recordCount()),
      perBlock_(std::max(1, 64 * 1024 / file.recordLength()))
{
}

const char* RecordScanner::next()
{
    if (next_ > count_) return nullptr;
    if (next_ >= blockFirst_ + blockCount_) {
        blockFirst_ = next_;
        blockCount_ = std::min(perBlock_, count_ - next_ + 1);
        error_ = run_([this] { return file_.readRecords(blockFirst_, blockCount_, block_); });
        if (error_ != 0) {
            count_ = 0;
            return nullptr;
        }
    }
    current_ = next_++;
    return block_.constData() + qsizetype(current_ - blockFirst_) * file_.recordLength();
}

namespace {
FileStamp stampOf(const struct stat& st)
{
    FileStamp f;
    f.device = quint64(st.st_dev);
    f.inode = quint64(st.st_ino);
    f.size = st.st_size;
    f.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return f;
}
} // namespace

FileStamp FileStamp::of(const QString& path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return stampOf(st);
}

int RandomAccessFile::write(int recordNumber, const QByteArray& record)
{
    if (recordNumber < 1) return errBadRecordNumber;
    QByteArray r = record;
    r.resize(recordLength_, '\0');
    return writeAt(qint64(recordNumber - 1) * recordLength_, r);
}

int RandomAccessFile::writeAt(qint64 offset, const QByteArray& bytes)
{
    if (!isOpen()) return errBadFileNameOrNumber;
    if (!(file_->openMode() & QIODevice::WriteOnly)) return errPermissionDenied;
    const qint64 oldSize = file_->size();
    if (!file_->seek(offset)) return errDiskNotReady;
    errno = 0;
    int err = errNone;
    if (!bytes.isEmpty() && writeBytes(*file_, path_, bytes.constData(), bytes.size(),
                                       std::max<qint64>(0, offset + bytes.size() - oldSize)) != bytes.size())
        err = errno != 0 ? writeErrorNumber() : errDiskFull;
    if (err == errNone && !file_->flush()) err = writeErrorNumber();
    // A write that failed past the old end is cut back, so the file never
    // keeps a partial record at its end.
    if (err != errNone && file_->size() > oldSize) file_->resize(oldSize);
    return err;
}

int RandomAccessFile::sync()
{
    if (!isOpen()) return errBadFileNameOrNumber;
    if (!(file_->openMode() & QIODevice::WriteOnly)) return errNone;
    errno = 0;
    if (syncStep(file_->handle(), path_) != 0) return writeErrorNumber();
    return errNone;
}

int RandomAccessFile::resize(qint64 size)
{
    if (!isOpen()) return errBadFileNameOrNumber;
    errno = 0;
    if (!file_->resize(size)) return writeErrorNumber();
    return errNone;
}

int readWholeFile(const QString& path, QByteArray& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return openErrorNumber(path, false);
    out = f.readAll();
    // A read the device failed gives what came before it: never a file.
    if (f.error() != QFileDevice::NoError) {
        out.clear();
        return errDeviceIO;
    }
    return errNone;
}

void FileCopy::Free::operator()(char* p) const { std::free(p); }

int FileCopy::read(const QString& path)
{
    data_.reset();
    size_ = 0;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return openErrorNumber(path, false);
    const qint64 size = f.size();
    if (size <= 0) return errNone;
    constexpr size_t kLargePage = 2u << 20;
    char* p = nullptr;
    if (static_cast<size_t>(size) >= kLargePage) {
        const size_t whole = (static_cast<size_t>(size) + kLargePage - 1) & ~(kLargePage - 1);
        p = static_cast<char*>(std::aligned_alloc(kLargePage, whole));
#ifdef MADV_HUGEPAGE
        if (p) madvise(p, whole, MADV_HUGEPAGE); // a hint: refused, the pages are small ones
#endif
    } else {
        p = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
    }
    if (!p) return errOutOfMemory;
    data_.reset(p);
    qint64 got = 0;
    while (got < size) {
        const qint64 n = f.read(p + got, size - got);
        if (n < 0) {
            data_.reset();
            return errDeviceIO;
        }
        if (n == 0) break; // cut while it was read: what is there is the file
        got += n;
    }
    size_ = static_cast<qsizetype>(got);
    return errNone;
}

namespace {

// The name a save's temporary file gets: "<file>.qvsave-" and six letters or
// digits. The marker is what lets a start remove a leftover of an interrupted
// save without ever touching a brewer's own copies ("QVRecipe.dat.backup").
const QLatin1StringView kSaveMarker(".qvsave-");
constexpr int kSaveTail = 6;

QString temporaryPathFor(const QString& path)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString tail(kSaveTail, Qt::Uninitialized);
    for (QChar& c : tail) c = QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)]);
    return path + kSaveMarker + tail;
}

// The error number for a temporary file that could not be made beside `path`.
int createErrorNumber(const QString& path, int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return errPathNotFound;
    case ENOSPC:
    case EDQUOT: return errDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return errPermissionDenied;
    default: return openErrorNumber(path, true);
    }
}

// The error number for a path whose links or folders could not be followed.
int lookupErrorNumber(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return errPermissionDenied;
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return errPathNotFound;
    default: return errDiskNotReady;
    }
}

// Makes the renames in a folder durable; a folder that cannot be synced (some
// network file systems) still holds the renamed files.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Closed however the sync ends.
    const std::unique_ptr<const int, void (*)(const int*)> closer(&fd, [](const int* f) { ::close(*f); });
    syncStep(fd, folder);
}
void syncFolderOf(const QString& path) { syncFolder(QFileInfo(path).absolutePath()); }

// More links than this in one chain is a loop (the kernel's own limit).
constexpr int kMaxLinks = 40;

// Where a chain of links from `path` ends: every link is followed, a relative
// one from its own folder (joined, not tidied: "..", after a linked folder,
// is the kernel's to resolve). `end` is the last name of the chain, which
// may not exist; `dangling` tells that a link names it. The folder of the end
// is written in its plain form where it exists.
int followLinks(const QString& path, QString& end, bool& dangling)
{
    QByteArray at = QFile::encodeName(path);
    dangling = false;
    for (int links = 0;; ++links) {
        struct stat st{};
        if (::lstat(at.constData(), &st) != 0) {
            if (errno != ENOENT) return lookupErrorNumber(errno);
            dangling = links > 0;
            break;
        }
        if (!S_ISLNK(st.st_mode)) break;
        if (links == kMaxLinks) return errPathNotFound;
        char text[PATH_MAX];
        const ssize_t n = ::readlink(at.constData(), text, sizeof text);
        if (n <= 0) return n < 0 ? lookupErrorNumber(errno) : errPathNotFound;
        if (size_t(n) >= sizeof text) return errPathNotFound;
        const QByteArray target(text, n);
        if (target.startsWith('/')) {
            at = target;
        } else {
            const qsizetype slash = at.lastIndexOf('/');
            at = slash < 0 ? target : at.left(slash + 1) + target;
        }
    }
    // The folder in its plain form: a later look for the same file (its new
    // file, its journal) finds it under one name.
    const qsizetype slash = at.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : at.left(slash);
    const QByteArray name = at.mid(slash + 1);
    if (char* real = ::realpath(folder.constData(), nullptr)) {
        QByteArray plain(real);
        std::free(real);
        at = (plain.endsWith('/') ? plain : plain + '/') + name;
    }
    end = QFile::decodeName(at);
    return errNone;
}

// The file a save of a path writes, and the protection it must keep.
struct SaveTarget {
    QString path; // the file at the end of the path's links
    bool exists = false;
    struct stat st{};
};

// Every check a save makes of its real target before it writes anything: its
// links lead somewhere, its folder is there, it is a file, and one the user
// may write (a file made read-only, or another user's, is not replaced
// behind that).
int checkSaveTarget(const QString& path, SaveTarget& target)
{
    bool dangling = false;
    if (const int err = followLinks(path, target.path, dangling); err != errNone) return err;
    // A link to nothing is told, not made into a file where it points.
    if (dangling) return errPathNotFound;
    const QFileInfo info(target.path);
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return errPathFileAccess;
    if (!info.absoluteDir().exists()) return errPathNotFound;
    const QByteArray native = QFile::encodeName(target.path);
    target.exists = ::lstat(native.constData(), &target.st) == 0;
    if (!target.exists) return errno == ENOENT ? errNone : lookupErrorNumber(errno);
    if (S_ISDIR(target.st.st_mode)) return errPathFileAccess;
    if (!S_ISREG(target.st.st_mode)) return errPermissionDenied; // a device or pipe is no data file
    if (::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0) return errPermissionDenied;
    return errNone;
}

// Gives a new file the protection of the file it replaces: its owner where
// the user may (root), its group where the user may (a group of the user's),
// then its mode (a change of owner may clear the set-id bits).
void copyProtection(int fd, const SaveTarget& like)
{
    if (!like.exists) return;
    if (like.st.st_uid != ::geteuid()) (void)::fchown(fd, like.st.st_uid, gid_t(-1));
    if (like.st.st_gid != ::getegid()) (void)::fchown(fd, uid_t(-1), like.st.st_gid);
    ::fchmod(fd, like.st.st_mode & 07777);
}

// Writes `data` as the file `dest` through a temporary file beside it: every
// byte is written unbuffered and checked, made durable, closed and only then
// renamed into place, with the protection of `like`.
int writeReplacement(const QString& dest, const QByteArray& data, const SaveTarget& like)
{
    // The temporary file goes again however the save ends short of its rename
    // (also when an exception leaves it part-way).
    struct Temporary {
        QString path;
        QByteArray native;
        int fd = -1;
        bool renamed = false;
        ~Temporary()
        {
            if (fd >= 0) ::close(fd);
            if (!renamed && !native.isEmpty()) ::unlink(native.constData());
        }
    } tmp;
    for (int attempt = 0; tmp.fd < 0; ++attempt) {
        tmp.path = temporaryPathFor(dest);
        tmp.native = QFile::encodeName(tmp.path);
        tmp.fd = ::open(tmp.native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (tmp.fd < 0 && (errno != EEXIST || attempt >= 100)) {
            const int err = createErrorNumber(dest, errno);
            tmp.native.clear(); // nothing was made
            return err;
        }
    }
    copyProtection(tmp.fd, like);

    int err = errNone;
    {
        QFile f;
        // Unbuffered: each write reaches the file now and its failure is seen here.
        if (!f.open(tmp.fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) err = errDiskNotReady;
        for (qint64 done = 0; err == errNone && done < data.size();) {
            errno = 0;
            const qint64 n = writeBytes(f, dest, data.constData() + done, data.size() - done, data.size() - done);
            if (n <= 0) {
                err = errno != 0 ? writeErrorNumber() : errDiskFull;
                break;
            }
            done += n;
        }
    }
    // A full disk may only tell when the bytes reach it, or at the close.
    errno = 0;
    if (err == errNone && syncStep(tmp.fd, dest) != 0) err = writeErrorNumber();
    errno = 0;
    const int closed = ::close(tmp.fd);
    tmp.fd = -1;
    if (closed != 0 && err == errNone) err = writeErrorNumber();
    if (err != errNone) return err;
    errno = 0;
    if (renameStep(tmp.path, dest) != 0) return writeErrorNumber();
    tmp.renamed = true;
    syncFolderOf(dest);
    return errNone;
}

} // namespace

int saveWholeFile(const QString& path, const QByteArray& data)
{
    // The file at the end of the links is the one replaced; every link stays.
    SaveTarget target;
    if (const int err = checkSaveTarget(path, target); err != errNone) return err;
    return writeReplacement(target.path, data, target);
}

int copyWholeFile(const QString& from, const QString& to)
{
    QByteArray bytes;
    if (const int err = readWholeFile(from, bytes); err != errNone) return err;
    return saveWholeFile(to, bytes);
}

namespace {

// A set's new file carries the save marker too: a start that finds one
// without its journal may remove it, as nobody but a save makes that name.
QString newFilePath(const QString& path) { return path + kSaveMarker + QStringLiteral("new"); }
// What an earlier version named it; only an earlier version's journal looks for it.
QString olderNewFilePath(const QString& path) { return path + QStringLiteral(".new"); }

// The first line of a journal this version writes. Earlier versions wrote only
// the set's file names, so a journal without it is theirs, and only such a
// journal may have left its new files under their earlier names.
const QByteArray kJournalMark("#qvsave-set");

// Moves a file over another in one step (the old one is replaced, never
// missing). A new file an earlier version left beside a link may lie on
// another device than the file the link names: it is then saved there.
int moveOver(const QString& from, const QString& to)
{
    errno = 0;
    if (renameStep(from, to) == 0) return errNone;
    if (errno != EXDEV) return writeErrorNumber();
    QByteArray bytes;
    if (const int err = readWholeFile(from, bytes); err != errNone) return err;
    if (const int err = saveWholeFile(to, bytes); err != errNone) return err;
    return removeOwnFile(from) ? errNone : openErrorNumber(from, true);
}

// Where a set's file really is (its journal and new file lie beside it); the
// path itself when its links cannot be followed.
QString setFileTarget(const QString& path)
{
    QString end;
    bool dangling = false;
    return followLinks(path, end, dangling) == errNone ? end : path;
}

// The journal lies beside the set's first real file.
QString journalBeside(const QString& firstTarget, const QString& journalPath)
{
    return QFileInfo(firstTarget).dir().filePath(QFileInfo(journalPath).fileName());
}

// What a set's save or recovery tells: a file of the set that went while it
// was being finished (another program moved it) is a path no longer there,
// and a read the device failed is a drive not ready; never the end of the
// program.
int setError(int err)
{
    if (err == errFileNotFound) return errPathNotFound;
    if (err == errDeviceIO) return errDiskNotReady;
    return err;
}

// What a journal holds. Its first line is the mark; then the set's file names,
// one a line. A set that keeps the old files (replaceFileSet) adds lines of
// its own, which no file name starts with and an earlier reader passes over:
//   "#keep <folder>"              where the set as it stood is kept
//   "#aside <name>"               an entry moved whole into that folder
//   "#was <name> <state>"         a file's state when the journal was written
// (names and the folder percent-encoded; the state is device, inode, size and
// modification time, or "-" for no file).
struct SetJournal {
    bool own = false;
    QStringList names;
    QString keptFolder;
    QStringList aside;
    QList<std::pair<QString, FileStamp>> was;
    std::optional<FileStamp> stateOf(const QString& name) const
    {
        for (const auto& [n, stamp] : was)
            if (n == name) return stamp;
        return std::nullopt;
    }
};

QByteArray encodedName(const QString& text) { return text.toUtf8().toPercentEncoding(); }
QString decodedName(const QByteArray& text) { return QString::fromUtf8(QByteArray::fromPercentEncoding(text)); }

QByteArray stampText(const FileStamp& s)
{
    if (!s.exists()) return "-";
    return QByteArray::number(s.device) + ' ' + QByteArray::number(s.inode) + ' ' + QByteArray::number(s.size) + ' ' +
           QByteArray::number(s.modifiedNs);
}

SetJournal parseSetJournal(const QByteArray& text)
{
    SetJournal j;
    const QList<QByteArray> lines = text.split('\n');
    j.own = !lines.isEmpty() && lines.first().trimmed() == kJournalMark;
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (!line.startsWith('#')) {
            if (!line.isEmpty()) j.names << QString::fromUtf8(line);
            continue;
        }
        if (!j.own) continue;
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 2 && f[0] == "#keep") j.keptFolder = decodedName(f[1]);
        if (f.size() == 2 && f[0] == "#aside") j.aside << decodedName(f[1]);
        if (f[0] == "#was" && (f.size() == 3 || f.size() == 6)) {
            FileStamp s;
            if (f.size() == 6) {
                s.device = f[2].toULongLong();
                s.inode = f[3].toULongLong();
                s.size = f[4].toLongLong();
                s.modifiedNs = f[5].toLongLong();
            }
            j.was.append({decodedName(f[1]), s});
        }
    }
    return j;
}

// Whether two entries are one file moved part-way: two links naming the same
// file, or two files of the same bytes (a move to another device copies first).
bool sameEntry(const QString& a, const QString& b)
{
    const QFileInfo ia(a), ib(b);
    if (ia.isSymLink() != ib.isSymLink()) return false;
    if (ia.isSymLink()) return ia.symLinkTarget() == ib.symLinkTarget();
    QByteArray x, y;
    return readWholeFile(a, x) == errNone && readWholeFile(b, y) == errNone && x == y;
}

// Whether a marked journal beside `newFile` or in `setFolder`, other than
// `ownJournal`, names the file that new file is for: it is that journal's, for
// it to finish (a restore's journal lies in the data folder, its new file may
// lie beside the file a link names).
bool claimedByAnotherJournal(const QString& newFile, const QString& setFolder, const QString& ownJournal)
{
    const QFileInfo info(newFile);
    const QString name = info.fileName().chopped(int(kSaveMarker.size()) + 3);
    QStringList folders{info.absolutePath(), QDir(setFolder).absolutePath()};
    folders.removeDuplicates();
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& entry : dir.entryList({QStringLiteral("*.jnl")}, QDir::Files | QDir::Hidden)) {
            if (!ownJournal.isEmpty() && entry == QFileInfo(ownJournal).fileName()) continue;
            QByteArray text;
            if (readWholeFile(dir.filePath(entry), text) != errNone) continue;
            const SetJournal j = parseSetJournal(text);
            if (j.own && j.names.contains(name)) return true;
        }
    }
    return false;
}

// Finishes a set by its journal: the entries it sets aside are moved into its
// keeping folder, each named file's new file is moved over the file, the
// folders are made durable, and only then the journal goes. A journal that
// recorded the state of its files is never finished over a file changed since
// (58, naming that file; nothing is moved).
int finishFileSet(const QString& journal, const QStringList& paths, const QStringList& targets,
                  const QStringList& asideNames, QString* failedFile)
{
    const auto failed = [&](const QString& file, int err) {
        if (failedFile) *failedFile = file;
        return err;
    };
    QByteArray text;
    if (const int err = readWholeFile(journal, text); err != errNone) return failed(journal, err);
    const SetJournal j = parseSetJournal(text);
    const QDir setFolder = paths.isEmpty() ? QDir() : QFileInfo(paths.first()).dir();
    QStringList aside;
    for (const QString& name : j.aside)
        if (asideNames.contains(name) && !j.keptFolder.isEmpty()) aside << name;
    // A keeping folder the brewer moved away since is made again where the journal says.
    if (!aside.isEmpty() && !QFileInfo(j.keptFolder).isDir() && !QDir().mkpath(j.keptFolder))
        return failed(j.keptFolder, errPathNotFound);

    // Nothing is done over data that changed after the journal was written.
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString name = QFileInfo(paths[i]).fileName();
        const std::optional<FileStamp> was = j.stateOf(name);
        if (!j.names.contains(name) || !was || !QFileInfo::exists(newFilePath(targets[i]))) continue;
        if (FileStamp::of(targets[i]) != *was) return failed(paths[i], errFileAlreadyExists);
    }
    for (const QString& name : aside) {
        const QString from = setFolder.filePath(name);
        const QString kept = QDir(j.keptFolder).filePath(name);
        if (entryThere(from) && entryThere(kept) && !sameEntry(from, kept)) return failed(from, errFileAlreadyExists);
    }

    QStringList folders;
    for (const QString& name : aside) {
        const QString from = setFolder.filePath(name);
        if (!entryThere(from)) continue; // moved before the end came
        // A move cut off after its copy was made: the copy is whole.
        if (entryThere(QDir(j.keptFolder).filePath(name))) {
            if (!removeOwnFile(from)) return failed(from, openErrorNumber(from, true));
        } else if (const int err = moveIntoFolder(from, j.keptFolder); err != errNone) {
            return failed(from, err);
        }
        folders << setFolder.absolutePath() << j.keptFolder;
    }
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // Only the set's own files, and only those the journal names.
        if (!j.names.contains(QFileInfo(paths[i]).fileName())) continue;
        QStringList candidates{newFilePath(targets[i])};
        // An earlier version wrote its new files beside the path it was given,
        // under this marker or, before that, as "<file>.new". A journal of this
        // version never serves those: a "<file>.new" may be the brewer's own.
        if (!j.own) candidates << newFilePath(paths[i]) << olderNewFilePath(paths[i]);
        for (const QString& written : candidates) {
            if (!QFileInfo::exists(written)) continue;
            if (const int err = moveOver(written, targets[i]); err != errNone) return failed(targets[i], err);
            folders << QFileInfo(targets[i]).absolutePath() << QFileInfo(written).absolutePath();
            break;
        }
        // None there: moved before the end came.
    }
    folders.removeDuplicates();
    for (const QString& folder : folders) syncFolder(folder);
    if (!removeOwnFile(journal)) return failed(journal, openErrorNumber(journal, true));
    syncFolderOf(journal);
    return errNone;
}

// Where a set's journal may lie: this version's beside the set's first real
// file, an earlier version's at the journal's own path (the same place where
// no link leads away).
QStringList journalPlaces(const QString& journalPath, const QString& firstTarget)
{
    QStringList journals{journalBeside(firstTarget, journalPath), setFileTarget(journalPath)};
    journals.removeDuplicates();
    return journals;
}

// Every real target of a set checked before anything is written; two files
// of the set that are one file (a link of one names the other) could only
// keep one of them. 0, or the error with the path it is about.
int checkSetTargets(const QStringList& paths, QList<SaveTarget>& targets, QString& failedPath)
{
    for (const QString& path : paths) {
        SaveTarget target;
        failedPath = path;
        if (const int err = checkSaveTarget(path, target); err != errNone) return err;
        for (const SaveTarget& other : targets)
            if (other.path == target.path) return errPathFileAccess;
        targets << target;
    }
    return errNone;
}

} // namespace

// Whether anything stands at a path, a link to nothing included.
bool entryThere(const QString& path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

int saveFileSet(const QString& journalPath, const QList<std::pair<QString, QByteArray>>& files, QString* failedFile,
                bool* committed)
{
    if (committed) *committed = false;
    const auto failed = [&](const QString& file, int err) {
        if (failedFile) *failedFile = file;
        return setError(err);
    };
    if (files.isEmpty()) return errNone;
    QStringList paths;
    for (const auto& [path, unused] : files) paths << path;
    // A set that an earlier end of the program left half moved is finished
    // first: its journal must never commit the new files written below.
    if (const int err = recoverFileSet(journalPath, paths); err != errNone) return failed(journalPath, err);
    QList<SaveTarget> targets;
    QString checked;
    if (const int err = checkSetTargets(paths, targets, checked); err != errNone) return failed(checked, err);
    const auto dropNewFiles = [&] {
        for (const SaveTarget& target : targets) removeOwnFile(newFilePath(target.path));
    };
    QStringList names;
    QStringList targetPaths;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (const int err = writeReplacement(newFilePath(targets[i].path), files[i].second, targets[i]); err != errNone) {
            dropNewFiles();
            return failed(paths[i], err);
        }
        names << QFileInfo(paths[i]).fileName();
        targetPaths << targets[i].path;
    }
    // The journal is the moment the new set counts: before it the old set stands.
    const QString journal = journalBeside(targetPaths.first(), journalPath);
    const QByteArray text = kJournalMark + '\n' + (names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (const int err = saveWholeFile(journal, text); err != errNone) {
        // A journal that reached its place (its folder's sync failed) counts.
        if (!entryThere(journal)) {
            dropNewFiles();
            return failed(journal, err);
        }
    }
    if (committed) *committed = true;
    if (const int err = finishFileSet(journal, paths, targetPaths, {}, nullptr); err != errNone)
        return failed(journal, setError(err));
    return errNone;
}

int replaceFileSet(const QString& journalPath, const FileSetReplacement& r, QString* failedFile, bool* committed)
{
    if (committed) *committed = false;
    const auto failed = [&](const QString& file, int err) {
        if (failedFile) *failedFile = file;
        return setError(err);
    };
    if (r.files.isEmpty()) return errNone;
    QStringList paths;
    for (const auto& [path, unused] : r.files) paths << path;
    const QString journal = journalBeside(setFileTarget(paths.first()), journalPath);
    // A journal still there belongs to data a start has not finished: nothing
    // may be replaced under it.
    for (const QString& place : journalPlaces(journalPath, setFileTarget(paths.first())))
        if (entryThere(place)) return failed(place, errFileAlreadyExists);

    // Every check before anything is written.
    QList<SaveTarget> targets;
    QString checked;
    if (const int err = checkSetTargets(paths, targets, checked); err != errNone) return failed(checked, err);
    if (!QFileInfo(r.keptFolder).isDir()) return failed(r.keptFolder, errPathNotFound);
    const QDir kept(r.keptFolder);
    QStringList aside;
    for (const QString& path : r.setAside) {
        const QByteArray native = QFile::encodeName(path);
        struct stat st{};
        if (::lstat(native.constData(), &st) != 0) continue; // nothing there to keep
        // Moved as it stands: a file the brewer protected, or a folder, is not.
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return failed(path, errPathFileAccess);
        if (S_ISREG(st.st_mode) && ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0)
            return failed(path, errPermissionDenied);
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
            return failed(path, errPermissionDenied);
        aside << path;
    }
    QStringList keptNames;
    for (const QString& path : paths + aside) keptNames << QFileInfo(path).fileName();
    for (const QString& name : keptNames)
        if (entryThere(kept.filePath(name))) return failed(kept.filePath(name), errFileAlreadyExists);

    // What the new files and the copies leave when the set cannot be committed.
    QStringList made;
    const auto dropMade = [&] {
        for (const QString& file : made) removeOwnFile(file);
    };
    // The files the set replaces are kept whole: copies first, so nothing of
    // the old set lies only in the keeping folder before the journal.
    QList<FileStamp> was;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        was << FileStamp::of(targets[i].path);
        if (!targets[i].exists) continue;
        QByteArray bytes;
        if (const int err = readWholeFile(targets[i].path, bytes); err != errNone) {
            dropMade();
            return failed(paths[i], err);
        }
        const QString copy = kept.filePath(QFileInfo(paths[i]).fileName());
        if (const int err = saveWholeFile(copy, bytes); err != errNone) {
            dropMade();
            return failed(copy, err);
        }
        made << copy;
    }
    QStringList targetPaths;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString written = newFilePath(targets[i].path);
        if (const int err = writeReplacement(written, r.files[i].second, targets[i]); err != errNone) {
            dropMade();
            return failed(paths[i], err);
        }
        made << written;
        targetPaths << targets[i].path;
    }

    // The journal says what replaces what and what is set aside where; once it
    // is on disk the new set counts, and a start finishes it.
    QByteArray text = kJournalMark + '\n';
    for (const QString& path : paths) text += QFileInfo(path).fileName().toUtf8() + '\n';
    text += "#keep " + encodedName(kept.absolutePath()) + '\n';
    for (const QString& path : aside) text += "#aside " + encodedName(QFileInfo(path).fileName()) + '\n';
    for (qsizetype i = 0; i < paths.size(); ++i)
        text += "#was " + encodedName(QFileInfo(paths[i]).fileName()) + ' ' + stampText(was[i]) + '\n';
    // The keeping folder's own entry is made durable before the journal
    // relies on it (the copies in it are already).
    syncFolderOf(kept.absolutePath());
    if (const int err = saveWholeFile(journal, text); err != errNone) {
        if (!entryThere(journal)) {
            dropMade();
            return failed(journal, err);
        }
    }
    if (committed) *committed = true;
    QStringList asideNames;
    for (const QString& path : aside) asideNames << QFileInfo(path).fileName();
    QString finishFailed;
    if (const int err = finishFileSet(journal, paths, targetPaths, asideNames, &finishFailed); err != errNone)
        return failed(finishFailed, err);
    return errNone;
}

int recoverFileSet(const QString& journalPath, const QStringList& paths, const QStringList& asideNames,
                   QString* failedFile)
{
    if (paths.isEmpty()) return errNone;
    QStringList targets;
    for (const QString& path : paths) targets << setFileTarget(path);
    const QStringList journals = journalPlaces(journalPath, targets.first());
    bool found = false;
    for (const QString& journal : journals) {
        if (!QFileInfo::exists(journal)) continue;
        found = true;
        if (const int err = finishFileSet(journal, paths, targets, asideNames, failedFile); err != errNone)
            return setError(err);
    }
    if (found) return errNone;
    // No journal: a save that stopped before it; its new files never counted,
    // unless another set's journal beside them names them.
    for (qsizetype i = 0; i < paths.size(); ++i)
        for (const QString& written : {newFilePath(targets[i]), newFilePath(paths[i])})
            if (QFileInfo::exists(written) &&
                !claimedByAnotherJournal(written, QFileInfo(journalPath).absolutePath(), journalPath))
                removeOwnFile(written);
    // The temporaries of a journal that was never written.
    const QFileInfo beside(journals.first());
    if (journals.size() > 1) removeLeftoverTemporaries(beside.absolutePath(), {beside.fileName()});
    return errNone;
}

int readSetJournalInfo(const QString& path, SetJournalInfo& info)
{
    info = {};
    QByteArray text;
    if (const int err = readWholeFile(path, text); err != errNone) return err;
    const SetJournal j = parseSetJournal(text);
    info.marked = j.own;
    info.keptFolder = j.keptFolder;
    return errNone;
}

int removeUnclaimedNewFiles(const QStringList& paths)
{
    int removed = 0;
    for (const QString& path : paths)
        for (const QString& written : {newFilePath(setFileTarget(path)), newFilePath(path)})
            if (QFileInfo::exists(written) && !claimedByAnotherJournal(written, QFileInfo(path).absolutePath(), QString()) &&
                removeOwnFile(written))
                ++removed;
    return removed;
}

bool isLeftoverTemporary(const QString& fileName, const QStringList& ownNames)
{
    // A set's "<own name>.qvsave-new" is not one: its journal decides (recoverFileSet).
    static const QRegularExpression tail(QStringLiteral("^(.+?)(\\.qvsave-new)?\\.qvsave-[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch m = tail.match(fileName);
    return m.hasMatch() && ownNames.contains(m.captured(1));
}

int removeLeftoverTemporaries(const QString& folder, const QStringList& ownNames)
{
    int removed = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (isLeftoverTemporary(name, ownNames) && removeOwnFile(dir.filePath(name))) ++removed;
    return removed;
}

int removeLeftoverTemporariesBeside(const QStringList& paths)
{
    int removed = 0;
    for (const QString& path : paths) {
        if (!QFileInfo(path).isSymLink()) continue; // its own folder's are the caller's
        const QFileInfo target(setFileTarget(path));
        removed += removeLeftoverTemporaries(target.absolutePath(), {target.fileName()});
    }
    return removed;
}

int moveIntoFolder(const QString& path, const QString& folder)
{
    const QByteArray from = QFile::encodeName(path);
    const QString destPath = QDir(folder).filePath(QFileInfo(path).fileName());
    const QByteArray to = QFile::encodeName(destPath);
    struct stat st{};
    if (::lstat(from.constData(), &st) != 0) return lookupErrorNumber(errno);
    struct stat there{};
    if (::lstat(to.constData(), &there) == 0) return errFileAlreadyExists;
    if (S_ISLNK(st.st_mode)) {
        char text[PATH_MAX];
        const ssize_t n = ::readlink(from.constData(), text, sizeof text);
        if (n < 0) return lookupErrorNumber(errno);
        if (n == 0 || size_t(n) >= sizeof text) return errPathNotFound;
        QByteArray target(text, n);
        if (!target.startsWith('/')) {
            // A relative link names its file from its own folder, as the kernel resolves it.
            const QByteArray own = QFile::encodeName(QFileInfo(path).absolutePath());
            char* real = ::realpath(own.constData(), nullptr);
            if (!real) return lookupErrorNumber(errno);
            const QByteArray base(real);
            std::free(real);
            target = (base.endsWith('/') ? base : base + '/') + target;
        }
        if (platform::fileWrites().step(FileStep::Link, destPath,
                                        [&] { return ::symlink(target.constData(), to.constData()); }) != 0)
            return createErrorNumber(destPath, errno);
        if (removeStep(path) != 0) {
            const int err = writeErrorNumber();
            ::unlink(to.constData());
            return err;
        }
    } else {
        if (S_ISREG(st.st_mode) && ::faccessat(AT_FDCWD, from.constData(), W_OK, AT_EACCESS) != 0)
            return errPermissionDenied;
        if (renameStep(path, destPath) != 0) {
            if (errno != EXDEV) return writeErrorNumber();
            if (!S_ISREG(st.st_mode)) return errPathFileAccess;
            QByteArray bytes;
            if (const int err = readWholeFile(path, bytes); err != errNone) return err;
            if (const int err = saveWholeFile(destPath, bytes); err != errNone) return err;
            if (!removeOwnFile(path)) {
                const int err = openErrorNumber(path, true);
                QFile::remove(destPath);
                return err;
            }
        }
    }
    syncFolder(folder);
    syncFolderOf(path);
    return errNone;
}

int appendToFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return openErrorNumber(path, true);
    const qint64 oldSize = f.size();
    errno = 0;
    int err = errNone;
    if (!data.isEmpty() && writeBytes(f, path, data.constData(), data.size(), data.size()) != data.size())
        err = errno != 0 ? writeErrorNumber() : errDiskFull;
    if (err != errNone && f.size() > oldSize) f.resize(oldSize);
    return err;
}

int writeSyncedFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return openErrorNumber(path, true);
    errno = 0;
    int err = errNone;
    if (!data.isEmpty() && writeBytes(f, path, data.constData(), data.size(), data.size()) != data.size())
        err = errno != 0 ? writeErrorNumber() : errDiskFull;
    if (err == errNone && syncStep(f.handle(), path) != 0) err = writeErrorNumber();
    return err;
}

} // namespace qv
