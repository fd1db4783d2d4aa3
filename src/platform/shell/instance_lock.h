// A named lock that one process of the user holds at a time: the stand-in for a named mutex.
// It is an flock on "<name>.lock" in $XDG_RUNTIME_DIR when that folder is the user's own, else in
// the folder "Merovin" of the user's state folder ($XDG_STATE_HOME, by default ~/.local/state):
// a place only the user can make, where no other user can take the name first (that folder may be
// a link of the user's own to a folder of theirs; another user's link is refused). It is released by
// the system when the process ends, however it ends.
#pragma once

#include <string>
#include <string_view>

namespace shell {

class InstanceLock {
public:
    // Tries to take the lock; owned() tells whether it was granted.
    explicit InstanceLock(std::string_view name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object holds the lock.
    bool owned() const { return fd_ >= 0; }
    // True when another holder refused us (false when the lock file itself could not be opened).
    bool heldElsewhere() const { return heldElsewhere_; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }
    // Why the lock file could not be opened: the folder or file at fault, and the system's error
    // number (0 when the folder is not the user's own).
    const std::string& failedPath() const { return failedPath_; }
    int failedErrno() const { return failedErrno_; }

    // Takes the lock when not owned yet; returns owned().
    bool tryAcquire();
    void release();

    static std::string lockFilePath(std::string_view name);

private:
    bool fail(const std::string& path, int error, std::string text);

    std::string path_;
    std::string error_;
    std::string failedPath_;
    int failedErrno_ = 0;
    int fd_ = -1;
    int ownerPid_ = 0;
    bool heldElsewhere_ = false;
};

}  // namespace shell
