#include "support/second_mount.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace testing_support {

SecondMount::SecondMount(const std::string& folder, const std::string& at) : folder_(folder), at_(at) {
    if (::geteuid() != 0) {
        why_ = "needs root: a second mount of the shared folder is an overlay mount";
        return;
    }
    std::error_code ec;
    for (const std::string& d : {at, at + ".work", at + ".empty"}) std::filesystem::create_directories(d, ec);
    const std::string options = "lowerdir=" + at + ".empty,upperdir=" + folder + ",workdir=" + at + ".work";
    if (::mount("overlay", at.c_str(), "overlay", 0, options.c_str()) != 0) {
        why_ = std::string("no overlay mount here (") + std::strerror(errno) + "): a second mount of the shared folder is one";
        return;
    }
    struct stat a {}, b {};
    mounted_ = ::stat(folder.c_str(), &a) == 0 && ::stat(at.c_str(), &b) == 0 && a.st_dev != b.st_dev;
    if (!mounted_) {
        why_ = "the overlay mount shows the folder's own device number";
        ::umount2(at.c_str(), MNT_DETACH);
    }
}

SecondMount::~SecondMount() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    std::error_code ec;
    for (const std::string& d : {at_ + ".work", at_ + ".empty", at_}) std::filesystem::remove_all(d, ec);
}

std::string SecondMount::of(const std::string& inFolder) const {
    if (inFolder.rfind(folder_ + "/", 0) == 0) return at_ + inFolder.substr(folder_.size());
    return inFolder == folder_ ? at_ : inFolder;
}

}  // namespace testing_support
