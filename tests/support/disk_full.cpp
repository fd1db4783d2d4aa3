#include "support/disk_full.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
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

bool setImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Whether a new entry can be made in the folder now.
bool takesEntries(const std::string& path) {
    const std::string probe = path + "/.locked-folder-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

void KillWhenAFileGrowsPast(rlim_t bytes) {
    std::signal(SIGXFSZ, killAtTheWrite);
    rlimit lim{};
    if (::getrlimit(RLIMIT_FSIZE, &lim) != 0) throw std::runtime_error("getrlimit");
    lim.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) throw std::runtime_error("setrlimit");
}

LockedFolder::LockedFolder(std::string path) : path_(std::move(path)) {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) throw std::runtime_error("no folder " + path_);
    mode_ = st.st_mode & 07777;
    ::chmod(path_.c_str(), mode_ & ~0222u);
    if (takesEntries(path_)) immutable_ = setImmutable(path_, true);
    available_ = !takesEntries(path_);
}

LockedFolder::~LockedFolder() {
    if (immutable_) setImmutable(path_, false);
    ::chmod(path_.c_str(), mode_);
}

}  // namespace testing_support
