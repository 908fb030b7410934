#include "common/FileIO.h"
#include "common/ErrorCodes.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// Writes made through these functions; a kept mapping made before one is made again.
quint64 gWritesMade = 0;

// Every byte goes through the platform's file writes (the seam tests use to
// fill the disk or end the process part-way). `growth`: how many of the n
// bytes lie past the end of the file. The count written, -1 on a failure.
qint64 writeBytes(QFileDevice& file, const QString& path, const char* data, qint64 n, qint64 growth)
{
    ++gWritesMade;
    return platform::fileWrites().write(file, path, data, n, growth);
}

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
    return errPathFileAccess;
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

quint64 writesMadeSoFar() { return gWritesMade; }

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
    if (::fsync(file_->handle()) != 0) return writeErrorNumber();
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

// Makes a rename in the folder durable; a folder that cannot be synced (some
// network file systems) still holds the renamed file.
void syncFolderOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

int saveWholeFile(const QString& path, const QByteArray& data)
{
    // A link is followed: the file it names is the one replaced, the link stays.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) target = info.absoluteDir().absoluteFilePath(info.symLinkTarget());
    const QFileInfo targetInfo(target);
    if (!targetInfo.absoluteDir().exists()) return errPathNotFound;
    if (targetInfo.isDir()) return errPathFileAccess;
    // A file the brewer made read-only is not replaced behind that.
    if (targetInfo.exists() && !targetInfo.isWritable()) return errPermissionDenied;

    struct stat old{};
    const QByteArray nativeTarget = QFile::encodeName(target);
    const bool existed = ::stat(nativeTarget.constData(), &old) == 0;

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
        tmp.path = temporaryPathFor(target);
        tmp.native = QFile::encodeName(tmp.path);
        tmp.fd = ::open(tmp.native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (tmp.fd < 0 && (errno != EEXIST || attempt >= 100)) {
            const int err = createErrorNumber(target, errno);
            tmp.native.clear(); // nothing was made
            return err;
        }
    }
    // The new file keeps the old one's permissions.
    if (existed) ::fchmod(tmp.fd, old.st_mode & 07777);

    int err = errNone;
    {
        QFile f;
        // Unbuffered: each write reaches the file now and its failure is seen here.
        if (!f.open(tmp.fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) err = errDiskNotReady;
        for (qint64 done = 0; err == errNone && done < data.size();) {
            errno = 0;
            const qint64 n = writeBytes(f, path, data.constData() + done, data.size() - done, data.size() - done);
            if (n <= 0) {
                err = errno != 0 ? writeErrorNumber() : errDiskFull;
                break;
            }
            done += n;
        }
    }
    // A full disk may only tell when the bytes reach it, or at the close.
    errno = 0;
    if (err == errNone && ::fsync(tmp.fd) != 0) err = writeErrorNumber();
    errno = 0;
    const int closed = ::close(tmp.fd);
    tmp.fd = -1;
    if (closed != 0 && err == errNone) err = writeErrorNumber();
    if (err != errNone) return err;
    errno = 0;
    if (std::rename(tmp.native.constData(), nativeTarget.constData()) != 0) return writeErrorNumber();
    tmp.renamed = true;
    syncFolderOf(target);
    return errNone;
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
// What an earlier version named it; only a journal's set is looked for under it.
QString olderNewFilePath(const QString& path) { return path + QStringLiteral(".new"); }

// Moves a file over another in one step (the old one is replaced, never missing).
int moveOver(const QString& from, const QString& to)
{
    errno = 0;
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return writeErrorNumber();
    return errNone;
}

} // namespace

int saveFileSet(const QString& journalPath, const QList<std::pair<QString, QByteArray>>& files)
{
    QStringList paths;
    for (const auto& [path, unused] : files) paths << path;
    // A set that an earlier end of the program left half moved is finished
    // first: its journal must never commit the new files written below.
    if (const int err = recoverFileSet(journalPath, paths); err != errNone) return err;
    QStringList names;
    for (const auto& [path, bytes] : files) {
        if (const int err = saveWholeFile(newFilePath(path), bytes); err != errNone) {
            for (const auto& [written, unused] : files) QFile::remove(newFilePath(written));
            return err;
        }
        names << QFileInfo(path).fileName();
    }
    // The journal is the moment the new set counts: before it the old set stands.
    if (const int err = saveWholeFile(journalPath, (names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        err != errNone) {
        for (const auto& [written, unused] : files) QFile::remove(newFilePath(written));
        return err;
    }
    return recoverFileSet(journalPath, paths);
}

int recoverFileSet(const QString& journalPath, const QStringList& paths)
{
    if (QFileInfo::exists(journalPath)) {
        QByteArray journal;
        if (const int err = readWholeFile(journalPath, journal); err != errNone) return err;
        QStringList named;
        for (const QByteArray& line : journal.split('\n')) named << QString::fromUtf8(line).trimmed();
        for (const QString& path : paths) {
            // Only the set's own files, and only those the journal names.
            if (!named.contains(QFileInfo(path).fileName())) continue;
            QString written = newFilePath(path);
            if (!QFileInfo::exists(written)) written = olderNewFilePath(path);
            if (!QFileInfo::exists(written)) continue; // moved before the end came
            if (const int err = moveOver(written, path); err != errNone) return err;
        }
        if (!QFile::remove(journalPath)) return openErrorNumber(journalPath, true);
        return errNone;
    }
    // No journal: a save that stopped before it; its new files never counted.
    for (const QString& path : paths)
        if (QFileInfo::exists(newFilePath(path))) QFile::remove(newFilePath(path));
    return errNone;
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
        if (isLeftoverTemporary(name, ownNames) && QFile::remove(dir.filePath(name))) ++removed;
    return removed;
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
    if (err == errNone && ::fsync(f.handle()) != 0) err = writeErrorNumber();
    return err;
}

} // namespace qv
