#include "support/second_mount.h"

#include "support/planted.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace testing_support {

namespace {

// bindfs mounts the folder and returns once the mount is there (its file system goes on in a
// process of its own): "" then, else why not.
std::string mountFuse(const std::string& folder, const std::string& at, SecondMount::Kind kind) {
    const bool forwardLocks = kind == SecondMount::Kind::FuseForwardingLocks;
    if (::access("/dev/fuse", R_OK | W_OK) != 0) return std::string("no FUSE here (/dev/fuse: ") + std::strerror(errno) + ")";
    std::vector<std::string> args{"bindfs"};
    // Locks forwarded only by a bindfs of several threads (one waiting for a lock holds no other
    // call), and every read and write passed through to the folder: a page the kernel kept of a
    // file open through the mount is not told of the other member's write (the engine, finding its
    // cache current, then writes over her save).
    if (forwardLocks) args.insert(args.end(), {"--multithreaded", "--enable-lock-forwarding", "-o", "direct_io"});
    else args.push_back("--disable-lock-forwarding");
    // Every entry shown as the other member's (to her; the others see its real owner), none of them
    // the group's or others' to write (a set-group-id bit stays).
    if (kind == SecondMount::Kind::FuseWithoutLocksShowingOwnModes)
        args.insert(args.end(), {"--mirror=" + std::to_string(kOtherUid), "--perms=go-w"});
    args.insert(args.end(), {folder, at});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return std::string("no process for bindfs (") + std::strerror(errno) + ")";
    if (pid == 0) {
        ::execvp("bindfs", argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "no bindfs here (scripts/install-deps.sh installs it)";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "bindfs did not mount the folder (status " + std::to_string(status) + ")";
    return {};
}

}  // namespace

SecondMount::SecondMount(const std::string& folder, const std::string& at, Kind kind) : folder_(folder), at_(at), kind_(kind) {
    if (::geteuid() != 0) {
        why_ = "needs root: a second mount of the shared folder is an overlay or FUSE mount";
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(at, ec);
    if (kind == Kind::Overlay) {
        for (const std::string& d : {at + ".work", at + ".empty"}) std::filesystem::create_directories(d, ec);
        const std::string options = "lowerdir=" + at + ".empty,upperdir=" + folder + ",workdir=" + at + ".work";
        if (::mount("overlay", at.c_str(), "overlay", 0, options.c_str()) != 0) {
            why_ = std::string("no overlay mount here (") + std::strerror(errno) + "): a second mount of the shared folder is one";
            return;
        }
    } else if (const std::string why = mountFuse(folder, at, kind); !why.empty()) {
        why_ = why + ": a second mount of the shared folder is one";
        return;
    }
    struct stat a {}, b {};
    mounted_ = ::stat(folder.c_str(), &a) == 0 && ::stat(at.c_str(), &b) == 0 && a.st_dev != b.st_dev;
    if (!mounted_) {
        why_ = "the second mount shows the folder's own device number";
        ::umount2(at.c_str(), MNT_DETACH);
    }
}

const char* SecondMount::name(Kind kind) {
    switch (kind) {
    case Kind::Overlay: return "an overlay mount";
    case Kind::FuseWithoutLocks: return "a FUSE mount that does not forward locks";
    case Kind::FuseWithoutLocksShowingOwnModes: return "a FUSE mount that does not forward locks and shows modes of its own";
    default: return "a FUSE mount that forwards locks";
    }
}

SecondMount::~SecondMount() {
    struct stat st {};
    // Whatever stays mounted is the folder itself: only the empty mount point goes.
    const bool unmounted = !mounted_ || ::umount2(at_.c_str(), MNT_DETACH) == 0;
    std::error_code ec;
    for (const std::string& d : {at_ + ".work", at_ + ".empty"}) std::filesystem::remove_all(d, ec);
    if (unmounted && ::stat(at_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ::rmdir(at_.c_str());
}

std::string SecondMount::of(const std::string& inFolder) const {
    if (inFolder.rfind(folder_ + "/", 0) == 0) return at_ + inFolder.substr(folder_.size());
    return inFolder == folder_ ? at_ : inFolder;
}

}  // namespace testing_support
