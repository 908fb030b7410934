#pragma once
// A full disk for the file writes of the test: while one of these lives, no
// file of the process can grow past `bytes` (the kernel's file-size limit),
// so every write that would take it further fails below any buffering, as on
// a full device. Reads, and writes within the size, go on as usual; output to
// pipes and terminals is not limited.
#include <csignal>
#include <sys/resource.h>

namespace qv::test {

class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        // The limit's signal would end the process; the failed write is what we want.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() { makeRoom(); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Room again (the user made some): later writes go through.
    void makeRoom()
    {
        if (done_) return;
        done_ = true;
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool done_ = false;
};

} // namespace qv::test
