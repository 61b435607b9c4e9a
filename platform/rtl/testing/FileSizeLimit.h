#pragma once
// A file-size limit (RLIMIT_FSIZE) on the test's own process while it lives:
// a write past Bytes fails with EFBIG, as one does on a full store. The
// signal such a write raises is ignored meanwhile.
#include <csignal>
#include <sys/resource.h>

namespace testing_support {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t Bytes) {
        FSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FBefore);
        const rlimit Limit{Bytes, FBefore.rlim_max};
        setrlimit(RLIMIT_FSIZE, &Limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FBefore);
        std::signal(SIGXFSZ, FSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit FBefore{};
    void (*FSignal)(int) = nullptr;
};

} // namespace testing_support
