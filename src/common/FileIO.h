#pragma once
// File access for the data files. Every failure comes back as the platform's
// error number that the error reporter knows (53 file not found, 76 path not
// found, 70 permission denied, 61 disk full, ...).
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace qv {

enum PlatformError : int {
    errNone = 0,
    errOverflow = 6,
    errOutOfMemory = 7,
    errSubscriptRange = 9,
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errBadFileNameOrNumber = 52,
    errFileNotFound = 53,
    errBadFileMode = 54,
    errFileAlreadyOpen = 55,
    errDeviceIO = 57,
    errFileAlreadyExists = 58,
    errDiskFull = 61,
    errInputPastEnd = 62,
    errBadRecordNumber = 63,
    errPermissionDenied = 70,
    errDiskNotReady = 71,
    errPathFileAccess = 75,
    errPathNotFound = 76,
};

// The usual description of a platform error number ("File not found").
QString platformErrorDescription(int code);

// The error number for a file that failed to open.
int openErrorNumber(const QString& path, bool forWrite);

// A file of fixed-length records, read and written by 1-based record number.
// Reading past the end gives a record of zero bytes-filled content and no error.
class RandomAccessFile {
public:
    RandomAccessFile(const QString& path, int recordLength);
    ~RandomAccessFile();
    RandomAccessFile(const RandomAccessFile&) = delete;
    RandomAccessFile& operator=(const RandomAccessFile&) = delete;

    // Opens for reading and writing, creating the file when missing (as the
    // platform's random mode does). forWriteOnly=false and create=false opens
    // read-only and reports 53 for a missing file.
    int open(bool create = true);
    void close();
    bool isOpen() const;

    int recordLength() const { return recordLength_; }
    // Whole records in the file (a partial tail record counts as one).
    int recordCount() const;
    qint64 size() const;
    int read(int recordNumber, QByteArray& out);
    // Reads `count` records from `firstRecord` on in one call (a scan of a
    // whole file need not pay one system call per record). Records past the
    // end, and the missing bytes of a partial tail record, are zero bytes.
    int readRecords(int firstRecord, int count, QByteArray& out);
    int write(int recordNumber, const QByteArray& record);
    // Writes any bytes at a 0-based offset (to patch a field in place).
    // A failed write that reached past the old end of the file is cut back to it.
    int writeAt(qint64 offset, const QByteArray& bytes);
    // Makes what was written durable (fsync); a file this open made, or found
    // empty, gets its name on disk too (its folder synced), once that sync
    // succeeded. A failed sync returns its error: what was written since the
    // last good sync may be lost, so only writing it again proves anything.
    int sync();
    int resize(qint64 size);
    const QString& path() const { return path_; }

private:
    QString path_;
    int recordLength_;
    std::unique_ptr<QFile> file_;
    bool made_ = false; // the open made the file (or found it empty): its name may not be on disk yet
};

// Reads the records of an open file in order from `first` on, about 64 KB at
// a time into one buffer used again. Never mapped: the file may be cut or its
// drive pulled at any time, and a read that fails is told where a mapped page
// would have ended the program. A partial record at the end reads with zero
// bytes for its missing part. `run` makes each block's read (reporting and
// retrying it as the caller does) and returns its error number.
class RecordScanner {
public:
    using Run = std::function<int(const std::function<int()>& read)>;
    RecordScanner(RandomAccessFile& file, Run run, int first = 1);

    // The next record, or nullptr after the last one or when a read failed.
    const char* next();
    int recordNumber() const { return current_; }
    int recordCount() const { return count_; }
    // The error of the read that ended the scan early, 0 when none did.
    int error() const { return error_; }

private:
    RandomAccessFile& file_;
    Run run_;
    int next_;
    int count_;
    int perBlock_;
    int blockFirst_ = 0;
    int blockCount_ = 0;
    int current_ = 0;
    int error_ = 0;
    QByteArray block_;
};

// What tells one state of a file from another without reading it: device,
// inode, size, and modification and status-change times to the nanosecond
// (size -1: no file). A program that writes a file and puts its modification
// time back cannot put back the status-change time.
struct FileStamp {
    quint64 device = 0, inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 statusChangedNs = 0;
    static FileStamp of(const QString& path);
    bool exists() const { return size >= 0; }
    bool operator==(const FileStamp&) const = default;
};

// Reads a whole file.
int readWholeFile(const QString& path, QByteArray& out);

// A whole file's bytes read into memory that a list keeps while it makes its
// rows from them. A copy of 2 MB or more is asked of the system in 2 MB pages
// where it gives them: filling fresh memory costs one fault per page, and a
// list at the inventory's item limit keeps about 6 MB per file (in small pages
// the inventory window took about ten times as long to come up; the figures
// are in bench/README.md). Where large pages are not given, it is ordinary
// memory all the same.
class FileCopy {
public:
    FileCopy() = default;
    // errNone, or the error number of a file that could not be opened or read.
    int read(const QString& path);
    QByteArrayView bytes() const { return {data_.get(), size_}; }
    qsizetype size() const { return size_; }

private:
    struct Free {
        void operator()(char* p) const;
    };
    std::unique_ptr<char, Free> data_;
    qsizetype size_ = 0;
};
// Replaces a whole file through a temporary file beside it, named
// "<file>.qvsave-" and ten letters or digits (the last four prove the program
// made the name): every byte is written unbuffered and checked, made durable,
// closed and only then renamed into the file's place, so a failed or
// interrupted save leaves the old file as it was.
//   A kill at any step leaves the old file whole until the rename, the new
//   one after (and perhaps a temporary or second name that the next save
//   into that folder, or a start where it looks, removes). A power cut before
//   it returns leaves the old file or the new one, whole. It returns done
//   once the rename is on disk (its folder synced): the new file then
//   outlives a power cut. A sync that fails (the file's or its folder's) is
//   a failed save, its error returned, also on a disk that stays bad: the
//   old file stays, or is put back under its name from the second name it
//   keeps until then (a hard link, or on a file system without them a copy;
//   a file the save made goes again), and the next start shows the old file.
//   Only where even putting back is refused (a disk gone read-only) may the
//   new file stand: *mayBeOnDisk says so, and the caller tells it. A folder
//   that cannot be synced at all (EINVAL, ENOTSUP) counts as synced. Only
//   the folder's own name in its parent is not synced here: a folder the
//   program makes for its files is made with makeFolders.
// A save that succeeds removes the temporaries and second names earlier
// saves into its folder left (removeLeftoversBeside). Links are followed to
// the end of their chain (a relative one from its own folder) and the file
// there is replaced; every link stays a link. A link to nothing, or a chain
// that loops, is refused (76); so is a file the user may not write (70). The
// new file keeps the old one's mode, and its group (and owner) where the user
// may.
int saveWholeFile(const QString& path, const QByteArray& data, bool* mayBeOnDisk = nullptr);
// The same for a data file a start reads: the file as it was (for a file the
// save makes, a mark that it was not there) stands on disk beside it under a
// name that proves it ("<file>.qvsave-was-...", "<file>.qvsave-none-...")
// until the save is on disk, one sync more. Where the save may be on disk
// (*mayBeOnDisk), whatever the disk keeps, the next start finds that name
// and settles the save by it, and tells which (settleDataFileSaves).
int saveDataFile(const QString& path, const QByteArray& data, bool* mayBeOnDisk = nullptr);
// Copies a file through saveWholeFile (a backup's copy is checked like a save).
int copyWholeFile(const QString& from, const QString& to);

// Whether anything stands at a path, a link to nothing included.
bool entryThere(const QString& path);

// Makes a folder and the folders above it that are missing, each on disk
// (its parent synced) before the next is made in it, so that files saved in
// it later cannot be lost with it to a power cut. True when the folder is
// there; a folder whose parent's sync failed is not made (it is removed again,
// so the next try makes and syncs it anew).
// `error` gets the error number of what failed.
bool makeFolders(const QString& folder, int* error = nullptr);
// Removes a folder the program made and left empty (one with anything in it
// is never touched), on disk too where its parent can be synced; true when
// it went.
bool removeEmptyFolder(const QString& folder);


// Whether a file name is one of a save's temporary files or second names
// left behind by an end of the program part-way or a failure, for one of the
// program's own file names: a name that proves itself (saveWholeFile), or
// one of the versions before, "<own name>.qvsave-XXXXXX" or
// "<own name>.qvsave-new.qvsave-XXXXXX" (six letters or digits). Nothing
// without the marker is one: a brewer's "QVRecipe.dat.backup" is never taken
// for a leftover; nor is a mark a start settles a save by.
bool isLeftoverTemporary(const QString& fileName, const QStringList& ownNames);
// Removes those of `folder`; returns how many were removed.
int removeLeftoverTemporaries(const QString& folder, const QStringList& ownNames);
// Removes from `folder` the temporaries and second names of saves of any
// file whose names prove the program made them (a backup's, an export's);
// returns how many were removed.
int removeProvedLeftovers(const QString& folder);
// What a start does with the marks saveDataFile leaves in `folder` for the
// program's own files (`ownNames`): each save is settled by what its file
// holds (the file it was, where its name is all that is left of the save,
// is put back; a file other than that is as the save made it) and the mark
// goes. Returns what is to be told of each: "The Last Save of <file>, Begun
// Earlier, Was Finished" or "... Was Not Made".
QStringList settleDataFileSaves(const QString& folder, const QStringList& ownNames);
// The same beside the real file of each of `paths` that is a link (its saves
// were made there, under the real file's name); returns how many were removed.
int removeLeftoverTemporariesBeside(const QStringList& paths);
// Moves the entry at `path` into the existing `folder` under its own name,
// never over anything there. A link is moved as a link and goes on naming the
// file it named (a relative one is written from its new place); that file is
// not touched. A file the user may not write (one the brewer protected) is
// refused (70) and stays. A move to another device copies the file, checked,
// before the old one goes. Returns 0 once both folders are synced, or the
// error number (a failed sync of either: the entry may stand in both places).
int moveIntoFolder(const QString& path, const QString& folder);
// Appends to a text file, creating it when missing; a failed append is cut back.
int appendToFile(const QString& path, const QByteArray& data);
// Writes a whole small file in place and makes it durable before returning
// (a journal that must be on disk before the files it guards change).
int writeSyncedFile(const QString& path, const QByteArray& data);

} // namespace qv
