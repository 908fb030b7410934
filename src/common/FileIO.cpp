#include "common/FileIO.h"
#include "common/FileIODetail.h"
#include "common/ErrorCodes.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <xxhash.h>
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

namespace fileio {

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
    return platform::fileWrites().sync(fd, path, [fd] { return ::fsync(fd); });
}
int removeStep(const QString& path)
{
    return platform::fileWrites().step(FileStep::Remove, path,
                                        [&] { return ::unlink(QFile::encodeName(path).constData()); });
}
// Removes a file of the program's own; true when it is gone.
bool removeOwnFile(const QString& path) { return removeStep(path) == 0 || errno == ENOENT; }

int fileErrorNumber(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return errDiskFull;
    case EROFS: return errReadOnlyDisk;
    case EACCES:
    case EPERM: return errPermissionDenied;
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return errPathNotFound;
    case EIO: return errDeviceFailing;
    default:
        // Any other failure of the device (one gone, one busy) is one the
        // user can retry or cancel; it must not end the program.
        return errDiskNotReady;
    }
}

int writeErrorNumber() { return fileErrorNumber(errno); }

int writeAccessError(const QByteArray& native, int mode)
{
    if (::faccessat(AT_FDCWD, native.constData(), mode, AT_EACCESS) == 0) return errNone;
    if (errno == EROFS) return errReadOnlyDisk;
    return errPermissionDenied;
}

} // namespace fileio
using namespace fileio;

QString platformErrorDescription(int code)
{
    // The program's own codes (above 32000) are no platform numbers, but
    // those that tell a file failure by its cause.
    return QString::fromLatin1(errorCodeEntry(code < 32000 || isOwnFileErrorCode(code) ? code : -1).description);
}

int openErrorNumber(const QString& path, bool forWrite)
{
    const QFileInfo fi(path);
    if (!fi.absoluteDir().exists()) return errPathNotFound;
    if (fi.isDir()) return errPathFileAccess;
    // A disk that takes no writes is told as read-only, not as a refused permission.
    if (forWrite && ::access(QFile::encodeName(fi.exists() ? path : fi.absolutePath()).constData(), W_OK) != 0 &&
        errno == EROFS)
        return errReadOnlyDisk;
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
    made_ = false;
    file_ = std::make_unique<QFile>(path_);
    if (!create && !QFileInfo::exists(path_)) {
        file_.reset();
        return openErrorNumber(path_, false);
    }
    const bool existed = entryThere(path_);
    // Unbuffered: a failed write leaves no bytes behind to be written again
    // by the next seek or write, so a retry really writes the record anew.
    if (file_->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        // An empty file may be one an open just before made (a scan of a
        // missing file makes it): its name may not be on disk either.
        made_ = !existed || file_->size() == 0;
        return errNone;
    }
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
    f.statusChangedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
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
    if (made_) {
        // Until its name is on disk the file may be lost whole: the next sync tries again.
        if (const int err = syncFolderOf(path_); err != errNone) return err;
        made_ = false;
    }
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

namespace fileio {

// The names of a save's own files beside the file it writes: the marker
// (kSaveMarker), a word for what it holds (none for the new bytes being
// written), six random letters or digits and four more that prove the
// program made the name: a check of the file's name, the word and the six.
// Only a name whose check holds is ever removed or acted on, wherever it
// lies, so no brewer's copy ("QVRecipe.dat.backup", "notes.qvsave-old-x") is
// taken for one. Saves of the versions before named their temporaries with
// six letters alone: those count only beside the program's own data files.
constexpr int kSaveRandom = 6;
constexpr int kSaveCheck = 4;
const char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QLatin1StringView kindWord(SaveFileKind kind)
{
    switch (kind) {
    case SaveFileKind::Temporary: return QLatin1StringView("");
    case SaveFileKind::OldName: return QLatin1StringView("old-");
    case SaveFileKind::Before: return QLatin1StringView("was-");
    case SaveFileKind::FirstSave: return QLatin1StringView("none-");
    }
    return QLatin1StringView("");
}

QString nameCheck(const QString& fileName, QLatin1StringView word, QStringView random)
{
    const QByteArray text = "qvsave|" + fileName.toUtf8() + '|' + QByteArray(word.data(), word.size()) + '|' +
                            random.toLatin1();
    quint64 h = XXH3_64bits(text.constData(), size_t(text.size()));
    QString out(kSaveCheck, Qt::Uninitialized);
    for (QChar& c : out) {
        c = QLatin1Char(kNameLetters[h % 62]);
        h /= 62;
    }
    return out;
}

QString saveFilePath(const QString& path, SaveFileKind kind)
{
    QString random(kSaveRandom, Qt::Uninitialized);
    for (QChar& c : random)
        c = QLatin1Char(kNameLetters[QRandomGenerator::global()->bounded(int(sizeof kNameLetters) - 1)]);
    const QLatin1StringView word = kindWord(kind);
    return path + kSaveMarker + word + random + nameCheck(QFileInfo(path).fileName(), word, random);
}

std::optional<ProvedSaveFile> provedSaveFile(const QString& fileName)
{
    static const QRegularExpression form(
        QStringLiteral("^(.+)\\.qvsave-((?:old-|was-|none-)?)([A-Za-z0-9]{6})([A-Za-z0-9]{4})$"));
    const QRegularExpressionMatch m = form.match(fileName);
    if (!m.hasMatch()) return std::nullopt;
    const QString word = m.captured(2);
    if (m.captured(4) != nameCheck(m.captured(1), QLatin1StringView(word.toLatin1()), m.captured(3))) return std::nullopt;
    const SaveFileKind kind = word.isEmpty()                     ? SaveFileKind::Temporary
                              : word == QLatin1String("old-")    ? SaveFileKind::OldName
                              : word == QLatin1String("was-")    ? SaveFileKind::Before
                                                                 : SaveFileKind::FirstSave;
    return ProvedSaveFile{m.captured(1), kind};
}

QString temporaryPathFor(const QString& path) { return saveFilePath(path, SaveFileKind::Temporary); }

// The error number for a temporary file that could not be made beside `path`.
int createErrorNumber(const QString& path, int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENOSPC:
    case EDQUOT:
    case EACCES:
    case EPERM:
    case EROFS:
    case EIO: return fileErrorNumber(error);
    default: return openErrorNumber(path, true);
    }
}

// The error number for a path whose links or folders could not be followed.
int lookupErrorNumber(int error) { return fileErrorNumber(error); }

// Makes the renames in a folder durable. A failed sync is a failed change:
// after it the system may have dropped what it could not write, so only the
// whole change made again proves anything. A file system that cannot sync a
// folder at all (EINVAL, ENOTSUP: some network ones) still holds the renamed
// files, as does a folder the user may not open for reading.
int syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errNone;
    // Closed however the sync ends.
    const std::unique_ptr<const int, void (*)(const int*)> closer(&fd, [](const int* f) { ::close(*f); });
    errno = 0;
    if (syncStep(fd, folder) == 0) return errNone;
    if (errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP) return errNone;
    return writeErrorNumber();
}
int syncFolderOf(const QString& path) { return syncFolder(QFileInfo(path).absolutePath()); }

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
    return writeAccessError(native);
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
int writeReplacement(const QString& dest, const QByteArray& data, const SaveTarget& like, bool syncItsFolder,
                     bool settled, bool* mayBeOnDisk)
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
    if (!syncItsFolder) {
        // The caller syncs the folder once for several such renames.
        errno = 0;
        if (renameStep(tmp.path, dest) != 0) return writeErrorNumber();
        tmp.renamed = true;
        return errNone;
    }
    // The file replaced keeps a second name until the new one's rename is on
    // disk (a hard link, nothing written; where the file system gives none, a
    // copy, synced): a save whose folder sync fails puts it back, and leaves
    // the old file, not a new one a power cut may take back. A save a start
    // settles (`settled`) has that name on disk before the rename (for a file
    // it makes, an empty mark): whatever the disk keeps of the save, the next
    // start finds it, and settles and tells which the file holds.
    QString before;
    if (like.exists || settled) {
        before = saveFilePath(dest, !like.exists ? SaveFileKind::FirstSave : settled ? SaveFileKind::Before
                                                                                    : SaveFileKind::OldName);
        if (const int e = keepBefore(dest, before, like); e != errNone) return e;
        if (settled) {
            if (const int e = syncFolderOf(dest); e != errNone) {
                removeOwnFile(before);
                return e;
            }
        }
    }
    errno = 0;
    if (renameStep(tmp.path, dest) != 0) {
        const int failed = writeErrorNumber();
        if (!before.isEmpty() && removeOwnFile(before) && settled) (void)syncFolderOf(dest);
        return failed;
    }
    tmp.renamed = true;
    if (const int failed = syncFolderOf(dest); failed != errNone) {
        // Put back in the files as the system holds them: the old file under
        // its name again (a file the save made goes). What the disk holds is
        // then the old file whatever the syncs give; where even that is
        // refused, the new file may stand, and the answer says so.
        const bool putBack = like.exists ? renameStep(before, dest) == 0 : removeOwnFile(dest);
        if (putBack) (void)syncFolderOf(dest); // the save has failed whatever this sync gives
        if (putBack && !like.exists && settled && removeOwnFile(before)) (void)syncFolderOf(dest);
        if (!putBack && mayBeOnDisk) *mayBeOnDisk = true;
        return failed;
    }
    // The save is done: the new file is on disk under its name. The second
    // name goes, on disk too where the folder lets it, so no power cut brings
    // it back beside a brewer's file (a start, or the next save into the
    // folder, removes one left). So do the leftovers of saves into this folder
    // that an end of the program or a failure left.
    if (!before.isEmpty() && removeOwnFile(before)) (void)syncFolderOf(dest);
    removeLeftoversBeside(dest);
    return errNone;
}

// The file `dest` under a second name `name`: a hard link, nothing written,
// where the file system gives one, else a copy of `bytes` (read from the file
// when not given), synced (its folder not).
int linkOrCopy(const QString& dest, const QString& name, const SaveTarget& like, const QByteArray* bytes)
{
    const QByteArray from = QFile::encodeName(dest);
    const QByteArray to = QFile::encodeName(name);
    errno = 0;
    if (platform::fileWrites().step(FileStep::Link, name, [&] { return ::link(from.constData(), to.constData()); }) == 0)
        return errNone;
    switch (errno) {
    case EPERM:
    case EXDEV:
    case EMLINK:
    case ENOSYS:
    case EOPNOTSUPP: {
        // A file system without hard links (a USB stick's) gets a copy.
        if (bytes) return writeReplacement(name, *bytes, like, false);
        QByteArray read;
        if (const int e = readWholeFile(dest, read); e != errNone) return e;
        return writeReplacement(name, read, like, false);
    }
    default: return createErrorNumber(name, errno);
    }
}

int keepBefore(const QString& dest, const QString& name, const SaveTarget& like)
{
    if (like.exists) return linkOrCopy(dest, name, like, nullptr);
    // A mark of a file not there yet: empty, its name what counts.
    errno = 0;
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return createErrorNumber(name, errno);
    ::close(fd);
    return errNone;
}

// Removes the leftovers that saves into `dest`'s folder left there: the
// temporaries and second names whose names prove the program made them,
// never the marks a start settles a save by.
void removeLeftoversBeside(const QString& dest)
{
    const QDir dir = QFileInfo(dest).absoluteDir();
    for (const QString& name : dir.entryList({QStringLiteral("*.qvsave-*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const std::optional<ProvedSaveFile> made = provedSaveFile(name);
        if (made && (made->kind == SaveFileKind::Temporary || made->kind == SaveFileKind::OldName))
            removeOwnFile(dir.filePath(name));
    }
}

int keepUnderSecondName(const QString& target, const QByteArray& bytes, const QString& name, const SaveTarget& like)
{
    // One left by an earlier change that never reached its journal is the program's own.
    struct stat st{};
    if (::lstat(QFile::encodeName(name).constData(), &st) == 0 && removeStep(name) != 0) return writeErrorNumber();
    return linkOrCopy(target, name, like, &bytes);
}

// Where a file really is (its set's new file lies beside it); the path itself
// when its links cannot be followed.
QString setFileTarget(const QString& path)
{
    QString end;
    bool dangling = false;
    return followLinks(path, end, dangling) == errNone ? end : path;
}

} // namespace fileio
using namespace fileio;

int saveWholeFile(const QString& path, const QByteArray& data, bool* mayBeOnDisk)
{
    // The file at the end of the links is the one replaced; every link stays.
    SaveTarget target;
    if (const int err = checkSaveTarget(path, target); err != errNone) return err;
    return writeReplacement(target.path, data, target, true, false, mayBeOnDisk);
}

int saveDataFile(const QString& path, const QByteArray& data, bool* mayBeOnDisk)
{
    SaveTarget target;
    if (const int err = checkSaveTarget(path, target); err != errNone) return err;
    return writeReplacement(target.path, data, target, true, true, mayBeOnDisk);
}

int copyWholeFile(const QString& from, const QString& to)
{
    QByteArray bytes;
    if (const int err = readWholeFile(from, bytes); err != errNone) return err;
    return saveWholeFile(to, bytes);
}


// Whether anything stands at a path, a link to nothing included.
bool entryThere(const QString& path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool removeEmptyFolder(const QString& folder)
{
    if (::rmdir(QFile::encodeName(folder).constData()) != 0) return false;
    (void)syncFolderOf(QDir::cleanPath(QDir(folder).absolutePath()));
    return true;
}

bool makeFolders(const QString& folder, int* error)
{
    const auto failed = [error](int err) {
        if (error) *error = err;
        return false;
    };
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(path).isDir()) return true;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent == path) return failed(errPathNotFound);
    if (!makeFolders(parent, error)) return false;
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0777) != 0) {
        const int made = errno;
        if (made == EEXIST && QFileInfo(path).isDir()) return true;
        return failed(createErrorNumber(path, made));
    }
    // A folder whose name may not be on disk is not made: it goes again, so
    // the next try makes it anew and syncs its parent again.
    if (const int err = syncFolder(parent); err != errNone) {
        ::rmdir(native.constData());
        return failed(err);
    }
    return QFileInfo(path).isDir() || failed(errPathNotFound);
}


bool isLeftoverTemporary(const QString& fileName, const QStringList& ownNames)
{
    // A set's "<own name>.qvsave-new" is not one: its journal decides (finishTransaction).
    const auto own = [&](const QString& name) {
        static const QRegularExpression set(QStringLiteral("^(.+?)\\.qvsave-(?:new|old)$"));
        const QRegularExpressionMatch m = set.match(name);
        return ownNames.contains(m.hasMatch() ? m.captured(1) : name);
    };
    if (const std::optional<ProvedSaveFile> made = provedSaveFile(fileName))
        return (made->kind == SaveFileKind::Temporary || made->kind == SaveFileKind::OldName) && own(made->fileName);
    // The versions before: six letters or digits, proved by the own name alone.
    static const QRegularExpression tail(QStringLiteral("^(.+?)(\\.qvsave-(?:new|old))?\\.qvsave-[A-Za-z0-9]{6}$"));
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

int removeProvedLeftovers(const QString& folder)
{
    int removed = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.qvsave-*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const std::optional<ProvedSaveFile> made = provedSaveFile(name);
        if (made && (made->kind == SaveFileKind::Temporary || made->kind == SaveFileKind::OldName) &&
            removeOwnFile(dir.filePath(name)))
            ++removed;
    }
    return removed;
}

QStringList settleDataFileSaves(const QString& folder, const QStringList& ownNames)
{
    QStringList told;
    const QDir dir(folder);
    bool changed = false;
    for (const QString& name : dir.entryList({QStringLiteral("*.qvsave-*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const std::optional<ProvedSaveFile> made = provedSaveFile(name);
        if (!made || !ownNames.contains(made->fileName) ||
            (made->kind != SaveFileKind::Before && made->kind != SaveFileKind::FirstSave))
            continue;
        const QString mark = dir.filePath(name);
        const QString file = dir.filePath(made->fileName);
        bool finished = false;
        if (made->kind == SaveFileKind::FirstSave) {
            finished = entryThere(file);
        } else if (!entryThere(file)) {
            // Only the file as it was is left: it is put back under its name.
            if (renameStep(mark, file) != 0) continue;
            changed = true;
            told << QStringLiteral("The Last Save of %1, Begun Earlier, Was Not Made: It Is as It Was Before It.")
                        .arg(QDir::toNativeSeparators(file));
            continue;
        } else {
            struct stat a{}, b{};
            const bool same = ::stat(QFile::encodeName(file).constData(), &a) == 0 &&
                              ::stat(QFile::encodeName(mark).constData(), &b) == 0 && a.st_dev == b.st_dev &&
                              a.st_ino == b.st_ino;
            QByteArray now, before;
            finished = !same && !(a.st_size == b.st_size && readWholeFile(file, now) == errNone &&
                                  readWholeFile(mark, before) == errNone && now == before);
        }
        if (!removeOwnFile(mark)) continue;
        changed = true;
        told << (finished ? QStringLiteral("The Last Save of %1, Begun Earlier, Was Finished: It Is as That Save Made It.")
                          : QStringLiteral("The Last Save of %1, Begun Earlier, Was Not Made: It Is as It Was Before It."))
                    .arg(QDir::toNativeSeparators(file));
    }
    // Settled on disk, so a power cut does not have them told again.
    if (changed) (void)syncFolder(folder);
    return told;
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
        if (S_ISREG(st.st_mode))
            if (const int err = writeAccessError(from); err != errNone) return err;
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
    // Moved once both folders hold it on disk.
    if (const int err = syncFolder(folder); err != errNone) return err;
    return syncFolderOf(path);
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
