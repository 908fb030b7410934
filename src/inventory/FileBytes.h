#pragma once
// A file's bytes read whole into memory the reader owns: a copy, so a later
// change of the file on disk cannot change what was read. A large file goes
// into memory of its own that the system is asked to back with large pages:
// touching tens of megabytes page by page for the first time costs many
// times the read itself.
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace qv {

class FileBytes {
public:
    FileBytes() = default;
    ~FileBytes();
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    const char* data() const { return data_; }
    qsizetype size() const { return size_; }
    QByteArrayView view() const { return {data_, size_}; }

    // Reads the whole file, in blocks; after each block `arrived` is given
    // the bytes read so far. Returns the platform error number of a file that
    // does not open; a read cut short keeps what was read (as reading a file
    // whole does elsewhere).
    int read(const QString& path, const std::function<void(QByteArrayView)>& arrived = {});

private:
    // Room for `size` bytes, the contents undefined; false when there is none.
    bool allocate(qsizetype size);
    void release();

    char* data_ = nullptr;
    qsizetype size_ = 0;
    qsizetype mapped_ = 0; // the length of the mapping, or 0 for the heap
};

} // namespace qv
