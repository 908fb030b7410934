#include "common/FileIO.h"
#include "common/ErrorCodes.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace qv {

namespace {

struct WriteFault {
    QString pathPart;
    qint64 bytesLeft = 0;
} gFault;

bool faultApplies(const QString& path) { return !gFault.pathPart.isEmpty() && path.contains(gFault.pathPart); }

// Charges a write against the injected fault; false when it must fail.
bool chargeWrite(const QString& path, qint64 n)
{
    if (!faultApplies(path)) return true;
    if (gFault.bytesLeft < n) {
        gFault.bytesLeft = 0;
        return false;
    }
    gFault.bytesLeft -= n;
    return true;
}

int writeErrorNumber()
{
    if (errno == ENOSPC) return errDiskFull;
    if (errno == EACCES || errno == EPERM || errno == EROFS) return errPermissionDenied;
    return errDeviceIO;
}

} // namespace

namespace testing {
void failWritesAfter(const QString& pathPart, qint64 bytes)
{
    gFault.pathPart = pathPart;
    gFault.bytesLeft = bytes;
}
} // namespace testing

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
    if (file_->open(QIODevice::ReadWrite)) return errNone;
    // A file we may only read still serves readers.
    if (!create && file_->open(QIODevice::ReadOnly)) return errNone;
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
    if (!file_->seek(offset)) return errDeviceIO;
    if (!chargeWrite(path_, bytes.size())) return errDiskFull;
    errno = 0;
    if (file_->write(bytes) != bytes.size()) return writeErrorNumber();
    if (!file_->flush()) return writeErrorNumber();
    return errNone;
}

int readWholeFile(const QString& path, QByteArray& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return openErrorNumber(path, false);
    out = f.readAll();
    return errNone;
}

int saveWholeFile(const QString& path, const QByteArray& data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return openErrorNumber(path, true);
    errno = 0;
    if (!chargeWrite(path, data.size())) {
        f.cancelWriting();
        return errDiskFull;
    }
    if (f.write(data) != data.size()) {
        const int err = writeErrorNumber();
        f.cancelWriting();
        return err;
    }
    if (!f.commit()) return writeErrorNumber();
    return errNone;
}

int appendToFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return openErrorNumber(path, true);
    if (!chargeWrite(path, data.size())) return errDiskFull;
    errno = 0;
    if (f.write(data) != data.size()) return writeErrorNumber();
    if (!f.flush()) return writeErrorNumber();
    return errNone;
}

} // namespace qv
