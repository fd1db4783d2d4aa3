#include "platform/shell/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

std::string InstanceLock::lockFilePath(std::string_view name) {
    std::string file(name);
    for (char& c : file)
        if (c == '/' || c == '\0') c = '_';
    // The runtime folder only when it is really this user's (sudo may pass another user's on).
    std::string folder = "/tmp/merovin-" + std::to_string(::getuid());
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && r[0] == '/') {
        struct stat st {};
        if (::stat(r, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) folder = r;
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + "/" + file + ".lock";
}

InstanceLock::InstanceLock(std::string_view name) : path_(lockFilePath(name)) { tryAcquire(); }

InstanceLock::~InstanceLock() { release(); }

bool InstanceLock::tryAcquire() {
    if (fd_ >= 0) return true;
    heldElsewhere_ = false;
    std::string folder = path_.substr(0, path_.rfind('/'));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error_ = std::string(std::strerror(errno)) + ": " + folder;
        return false;
    }
    struct stat st {};
    // The fallback folder in /tmp must be ours, or another user could hold our lock.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        error_ = "lock folder not owned by this user: " + folder;
        return false;
    }
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error_ = std::string(std::strerror(errno)) + ": " + path_;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(fd);
        heldElsewhere_ = e == EWOULDBLOCK;
        error_ = std::strerror(e);
        return false;
    }
    // The holder's process id, for whoever looks at the file.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        ssize_t ignored = ::write(fd, pid.data(), pid.size());
        (void)ignored;
    }
    fd_ = fd;
    ownerPid_ = ::getpid();
    error_.clear();
    return true;
}

void InstanceLock::release() {
    if (fd_ < 0) return;
    // A forked child shares the lock with its parent: only the process that took it unlocks.
    if (ownerPid_ == ::getpid()) ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace shell
