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

// For the body of a RunChild (fault_run.h): from now on the process ends by SIGKILL at the write
// that would take any of its files past `bytes`, as a kill -9 or a power cut in the middle of that
// write would (what was written of the file so far stays on the disk).
void KillWhenAFileGrowsPast(rlim_t bytes);

}  // namespace testing_support
