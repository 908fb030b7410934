/*
 * Reads a file whole into one block of memory, from mmap for large sizes on Linux and otherwise
 * from malloc. A read drops the old contents, makes room for the size the file reports, then fills
 * it block by block. The mapped length records which allocator owns the block, so it has to travel
 * with the pointer through moves and release.
 */
#include "inventory/FileBytes.h"

#include "common/FileIO.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace qv {

namespace {
// Files from this size on get memory of their own, in whole large pages.
constexpr qsizetype kLargePage = qsizetype(2) << 20;
// A block the processor's cache keeps while the reader looks at it.
constexpr qsizetype kBlock = qsizetype(256) << 10;
} // namespace

FileBytes::~FileBytes() { release(); }

FileBytes::FileBytes(FileBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0))
{
}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

void FileBytes::release()
{
#if defined(__linux__)
    // Zero means the heap, and free accepts the null pointer of an empty object.
    if (mapped_ > 0) ::munmap(data_, static_cast<size_t>(mapped_));
    else std::free(data_);
#else
    std::free(data_);
#endif
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

bool FileBytes::allocate(qsizetype size)
{
    release();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (size >= kLargePage) {
        // A mapping one large page longer, cut to a run of whole large pages.
        const qsizetype length = (size + kLargePage - 1) / kLargePage * kLargePage;
        // For 5 MiB, length is 6 MiB and 8 MiB are mapped. A base 0.5 MiB past a boundary gives up
        // 1.5 MiB in front and 0.5 MiB behind, leaving exactly the 6 MiB that release() unmaps.
        void* p = ::mmap(nullptr, static_cast<size_t>(length + kLargePage), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            char* base = static_cast<char*>(p);
            const auto address = reinterpret_cast<quintptr>(base);
            char* aligned = base + (kLargePage - static_cast<qsizetype>(address % kLargePage)) % kLargePage;
            if (aligned > base) ::munmap(base, static_cast<size_t>(aligned - base));
            const qsizetype tail = kLargePage - (aligned - base);
            if (tail > 0) ::munmap(aligned + length, static_cast<size_t>(tail));
            ::madvise(aligned, static_cast<size_t>(length), MADV_HUGEPAGE); // advice only
            data_ = aligned;
            mapped_ = length;
            return true;
        }
    }
#endif
    // malloc(0) may return null, which would pass for a failure, so an empty file asks for one
    // byte.
    data_ = static_cast<char*>(std::malloc(static_cast<size_t>(size > 0 ? size : 1)));
    return data_ != nullptr;
}

int FileBytes::read(const QString& path, const std::function<void(QByteArrayView)>& arrived)
{
    release();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return openErrorNumber(path, false);
    const qsizetype expected = f.size();
    if (!allocate(expected)) return errOutOfMemory;
    qsizetype got = 0;
    while (got < expected) {
        // A 600 KiB file read in full blocks gives arrived views of 256, 512 and 600 KiB, each
        // from the file's start.
        const qint64 n = f.read(data_ + got, std::min(kBlock, expected - got));
        if (n <= 0) break;
        got += n;
        if (arrived) arrived(QByteArrayView(data_, got));
    }
    size_ = got;
    // A file that grew since it was opened is read to its end.
    if (got == expected) {
        // This also serves files that report size 0 yet hold data, as under /proc.
        const QByteArray more = f.readAll();
        if (!more.isEmpty()) {
            // arrived is not called for these bytes, and the move below frees the earlier block,
            // so views it was given must not be kept.
            FileBytes whole;
            if (!whole.allocate(got + more.size())) return errOutOfMemory;
            std::memcpy(whole.data_, data_, static_cast<size_t>(got));
            std::memcpy(whole.data_ + got, more.constData(), static_cast<size_t>(more.size()));
            whole.size_ = got + more.size();
            *this = std::move(whole);
        }
    }
    return errNone;
}

} // namespace qv
