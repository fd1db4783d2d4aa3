// A disk that fills up, for the tests of writes that must not lose data: while a DiskFull object
// lives, no file of the process can grow beyond `bytes` (RLIMIT_FSIZE); a write past that fails
// with EFBIG as a full disk's would with ENOSPC. Folders, renames and reads are unaffected.
#pragma once

#include <sys/resource.h>

namespace testing_support {

class DiskFull {
public:
    explicit DiskFull(rlim_t bytes);
    ~DiskFull();
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace testing_support
