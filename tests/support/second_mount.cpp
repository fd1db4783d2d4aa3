#include "support/second_mount.h"

#include "support/planted.h"

#include "platform/shell/mount_locks.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace testing_support {

namespace {

// Runs `args` and waits for it: its exit status, 127 where it could not be started.
int run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return 127;
    if (pid == 0) {
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// A port of 127.0.0.1 nobody listens on now.
int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    const bool ok = s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) == 0;
    if (s >= 0) ::close(s);
    return ok ? ntohs(a.sin_port) : -1;
}

bool listening(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (s >= 0) ::close(s);
    return ok;
}

// sshfs of the folder to this computer, through an ssh server of its own (keys, settings and
// process id in `keys`): "" once mounted (*sshd then its process), else why not.
std::string mountSshfs(const std::string& folder, const std::string& at, const std::string& keys, long* sshd) {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) return std::string("no FUSE here (/dev/fuse: ") + std::strerror(errno) + ")";
    const char* server = "/usr/sbin/sshd";
    if (::access(server, X_OK) != 0 || run({"sshfs", "--version"}) == 127 || run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", keys + "/host"}) != 0 ||
        run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", keys + "/client"}) != 0)
        return "no sshfs, ssh-keygen or sshd here (scripts/install-deps.sh installs sshfs and openssh-server)";
    std::filesystem::copy_file(keys + "/client.pub", keys + "/authorized_keys");
    // The server's own folder of privilege separation, as its package makes it at boot.
    ::mkdir("/run/sshd", 0755);
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int port = freePort();
        if (port < 0) return "no free port for an ssh server";
        {
            std::ofstream config(keys + "/sshd_config");
            config << "Port " << port << "\nListenAddress 127.0.0.1\nHostKey " << keys << "/host\nPidFile " << keys
                   << "/sshd.pid\nAuthorizedKeysFile " << keys
                   << "/authorized_keys\nPermitRootLogin yes\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                      "StrictModes no\nUsePAM no\nSubsystem sftp internal-sftp\n";
        }
        if (run({server, "-f", keys + "/sshd_config", "-E", keys + "/sshd.log"}) != 0) continue;
        // Generous: a loaded machine starts a server slowly.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!listening(port) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        long pid = -1;
        std::ifstream(keys + "/sshd.pid") >> pid;
        if (pid > 0) *sshd = pid;
        if (!listening(port)) continue;
        const int status = run({"sshfs", "-o", "IdentityFile=" + keys + "/client", "-o", "StrictHostKeyChecking=no", "-o",
                                "UserKnownHostsFile=/dev/null", "-o", "BatchMode=yes", "-o", "allow_other", "-o", "port=" + std::to_string(port),
                                "root@127.0.0.1:" + folder, at});
        if (status == 0) return {};
        return "sshfs did not mount the folder (status " + std::to_string(status) + ")";
    }
    return "no ssh server of the test's own started (see its log beside the mount point)";
}

// bindfs mounts the folder and returns once the mount is there (its file system goes on in a
// process of its own): "" then, else why not.
std::string mountFuse(const std::string& folder, const std::string& at, SecondMount::Kind kind) {
    const bool forwardLocks = kind == SecondMount::Kind::FuseForwardingLocks || kind == SecondMount::Kind::FuseForwardingLocksKeepingPages ||
                              kind == SecondMount::Kind::AnotherComputersShare;
    if (::access("/dev/fuse", R_OK | W_OK) != 0) return std::string("no FUSE here (/dev/fuse: ") + std::strerror(errno) + ")";
    std::vector<std::string> args{"bindfs"};
    // Locks forwarded only by a bindfs of several threads (one waiting for a lock holds no other
    // call), and every read and write passed through to the folder: a page the kernel kept of a
    // file open through the mount is not told of the other member's write (the engine, finding its
    // cache current, then writes over her save).
    if (forwardLocks) args.insert(args.end(), {"--multithreaded", "--enable-lock-forwarding"});
    else args.push_back("--disable-lock-forwarding");
    if (kind == SecondMount::Kind::FuseForwardingLocks || kind == SecondMount::Kind::AnotherComputersShare ||
        kind == SecondMount::Kind::FuseWithoutLocksPassingThrough)
        args.insert(args.end(), {"-o", "direct_io"});
    // Every entry shown as the other member's (to her; the others see its real owner), none of them
    // the group's or others' to write (a set-group-id bit stays).
    if (kind == SecondMount::Kind::FuseWithoutLocksShowingOwnModes)
        args.insert(args.end(), {"--mirror=" + std::to_string(kOtherUid), "--perms=go-w"});
    args.insert(args.end(), {folder, at});
    const int status = run(args);
    if (status == 127) return "no bindfs here (scripts/install-deps.sh installs it)";
    if (status != 0) return "bindfs did not mount the folder (status " + std::to_string(status) + ")";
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
    } else if (kind == Kind::Sshfs) {
        std::filesystem::create_directories(at + ".ssh", ec);
        if (const std::string why = mountSshfs(folder, at, at + ".ssh", &sshd_); !why.empty()) {
            why_ = why + ": a second mount of the shared folder is one";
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
    if (mounted_ && kind == Kind::AnotherComputersShare) setTypeAside();
}

void SecondMount::setTypeAside() {
    if (mounted_ && !setAside_) setAside_ = std::make_unique<shell::MountTypeSetAside>(at_);
}

const char* SecondMount::name(Kind kind) {
    switch (kind) {
    case Kind::AnotherComputersShare: return "another computer's share that keeps locks";
    case Kind::Overlay: return "an overlay mount";
    case Kind::FuseForwardingLocksKeepingPages: return "a FUSE mount that forwards locks and keeps pages";
    case Kind::Sshfs: return "sshfs to this computer";
    case Kind::FuseWithoutLocks: return "a FUSE mount that does not forward locks";
    case Kind::FuseWithoutLocksPassingThrough: return "a FUSE mount that does not forward locks and keeps no pages";
    case Kind::FuseWithoutLocksShowingOwnModes: return "a FUSE mount that does not forward locks and shows modes of its own";
    default: return "a FUSE mount that forwards locks";
    }
}

SecondMount::~SecondMount() {
    struct stat st {};
    // Whatever stays mounted is the folder itself: only the empty mount point goes.
    setAside_.reset();
    const bool unmounted = !mounted_ || ::umount2(at_.c_str(), MNT_DETACH) == 0;
    // The server's process number as it wrote it (once it runs: later than it begins to listen).
    if (kind_ == Kind::Sshfs) std::ifstream(at_ + ".ssh/sshd.pid") >> sshd_;
    if (sshd_ > 0) ::kill(static_cast<pid_t>(sshd_), SIGTERM);
    std::error_code ec;
    for (const std::string& d : {at_ + ".work", at_ + ".empty", at_ + ".ssh"}) std::filesystem::remove_all(d, ec);
    if (unmounted && ::stat(at_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ::rmdir(at_.c_str());
}

std::string SecondMount::of(const std::string& inFolder) const {
    if (inFolder.rfind(folder_ + "/", 0) == 0) return at_ + inFolder.substr(folder_.size());
    return inFolder == folder_ ? at_ : inFolder;
}

}  // namespace testing_support
