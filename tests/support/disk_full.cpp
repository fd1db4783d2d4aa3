#include "support/disk_full.h"

#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace testing_support {

DiskFull::DiskFull(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &old_) != 0) throw std::runtime_error("getrlimit");
    // Without this the first write past the limit would end the test program.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) throw std::runtime_error("setrlimit");
}

DiskFull::~DiskFull() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}

namespace {

void killAtTheWrite(int) { ::kill(::getpid(), SIGKILL); }

}  // namespace

void KillWhenAFileGrowsPast(rlim_t bytes) {
    std::signal(SIGXFSZ, killAtTheWrite);
    rlimit lim{};
    if (::getrlimit(RLIMIT_FSIZE, &lim) != 0) throw std::runtime_error("getrlimit");
    lim.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) throw std::runtime_error("setrlimit");
}

}  // namespace testing_support
