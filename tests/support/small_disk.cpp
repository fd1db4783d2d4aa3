/*
 * Makes writes to a folder fail for real, either by mounting a size-limited tmpfs over it or by
 * barring new entries in it. Constructors apply the change and destructors undo it. Neither
 * reports a failure by itself, so a test asks ok() or effective() before it relies on the
 * condition.
 */
#include "support/small_disk.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace testing_support {

SmallDisk::SmallDisk(std::string folder, std::uint64_t bytes) : folder_(std::move(folder)) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (::geteuid() != 0) return;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    // A detached unmount works even while a file on the disk is still open; the mount itself goes
    // once its last user lets go.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

ReadOnlyFolder::ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) { set(true); }

ReadOnlyFolder::~ReadOnlyFolder() { set(false); }

void ReadOnlyFolder::set(bool on) {
    std::error_code ec;
    if (::geteuid() != 0) {
        fs::permissions(folder_, on ? fs::perms(0555) : fs::perms(0755), ec);
        return;
    }
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        // Only the immutable bit changes; the folder's other flags are written back as they were
        // read.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
}

bool ReadOnlyFolder::effective() const {
    const std::string probe = folder_ + "/.probe-read-only";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
}

}  // namespace testing_support
