#include "platform/HeapPages.h"

#include <cstdint>
#include <cstdlib> // defines __GLIBC__ with the C library

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace qv::platform {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_MALLOC_REPLACED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QV_MALLOC_REPLACED 1
#endif

#if defined(__GLIBC__) && defined(__linux__) && !defined(QV_MALLOC_REPLACED)
void useLargePagesForHeap()
{
    constexpr size_t kLargePage = size_t(2) << 20;
    constexpr size_t kStep = size_t(32) << 20;
    // The heap grows by this much beyond each request, and keeps as much when it shrinks.
    if (mallopt(M_TOP_PAD, int(kStep)) != 1) return;
    // Setting the pad ends the C library's own raising of the size from which
    // a request gets a mapping of its own (fresh pages, each touched for the
    // first time, for every large buffer). The size it would reach is set
    // here: large buffers come from the heap and reuse its pages.
    mallopt(M_MMAP_THRESHOLD, int(kStep));
    const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
    // Requests below the mmap threshold come from the heap's top: a few of
    // them use up what is left of the first small step and make the heap take
    // the large one now.
    void* blocks[8] = {};
    uintptr_t after = before;
    for (int i = 0; i < 8 && after == before; ++i) {
        blocks[i] = std::malloc(64 * 1024);
        after = reinterpret_cast<uintptr_t>(sbrk(0));
    }
    for (void* b : blocks) std::free(b);
    if (after <= before) return;
    const uintptr_t start = (before + kLargePage - 1) & ~(uintptr_t(kLargePage) - 1);
    const uintptr_t end = after & ~(uintptr_t(kLargePage) - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
#else
void useLargePagesForHeap() {}
#endif

} // namespace qv::platform
