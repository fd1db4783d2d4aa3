#include "platform/shell/instance_lock.h"
#include "platform/shell/files.h"
#include "platform/shell/read_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

bool ownRuntimeFolder(const char* path) {
    struct stat st {};
    return path && path[0] == '/' && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

}  // namespace

std::string InstanceLock::lockFilePath(std::string_view name) {
    std::string file(name);
    for (char& c : file)
        if (c == '/' || c == '\0') c = '_';
    // The runtime folder only when it is really this user's. Otherwise a folder under the user's
    // own home: a shared temporary folder would let another user make the folder first.
    std::string folder;
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); ownRuntimeFolder(r)) {
        folder = r;
    } else if (const char* s = std::getenv("XDG_STATE_HOME"); s && s[0] == '/') {
        folder = std::string(s) + "/Merovin";
    } else {
        folder = homeFolder() + "/.local/state/Merovin";
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + "/" + file + ".lock";
}

bool InstanceLock::fail(const std::string& path, int error, std::string text) {
    failedPath_ = path;
    failedErrno_ = error;
    error_ = std::move(text);
    return false;
}

InstanceLock::InstanceLock(std::string_view name) : path_(lockFilePath(name)) { tryAcquire(); }

InstanceLock::~InstanceLock() { release(); }

bool InstanceLock::tryAcquire() {
    if (fd_ >= 0) return true;
    heldElsewhere_ = false;
    failedPath_.clear();
    failedErrno_ = 0;
    const std::string folder = path_.substr(0, path_.rfind('/'));
    // Every missing level, private to the user.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string level = folder.substr(0, at);
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
            const int e = errno;
            return fail(level, e, std::string(std::strerror(e)) + ": " + level);
        }
    }
    // The folder must be ours, or another user could hold our lock. A link of the user's (or the
    // system's) leads to it as the user laid it out; another user's link leads nowhere.
    const ReachedPath reached = reachPath(folder);
    if (reached.link().found()) return fail(reached.link().link, 0, "lock folder behind another user's link: " + folder);
    if (!reached.ok()) {
        const int e = reached.error() != 0 ? reached.error() : ENOENT;
        return fail(folder, e, std::string(std::strerror(e)) + ": " + folder);
    }
    const struct stat& st = reached.status();
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return fail(folder, 0, "lock folder not owned by this user: " + folder);
    const std::string file = path_.substr(path_.rfind('/') + 1);
    // lets go: the lock file of the user's own lock folder
    int fd = ::openat(reached.fd(), file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        const int e = errno;
        return fail(path_, e, std::string(std::strerror(e)) + ": " + path_);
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
    if (::ftruncate(fd, 0) == 0) {  // lets go: the lock file just locked, given the holder's process number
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
