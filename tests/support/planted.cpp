#include "support/planted.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <thread>

#include "platform/shell/found_file.h"

namespace testing_support {

bool toldOf(const std::string& what, const std::string& why) {
    for (const auto& line : shell::untrustedFilesToTell())
        if (line.find(what) != std::string::npos && line.find(why) != std::string::npos) return true;
    return false;
}

bool canActAsOtherUser() { return ::geteuid() == 0; }

bool giveToOtherUser(const std::filesystem::path& path) {
    if (!canActAsOtherUser()) return false;
    return ::lchown(path.c_str(), kOtherUid, static_cast<gid_t>(-1)) == 0;
}

bool giveTreeToOtherUser(const std::filesystem::path& path) {
    if (!giveToOtherUser(path)) return false;
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) return true;
    for (const auto& e : std::filesystem::recursive_directory_iterator(path, ec))
        if (!giveToOtherUser(e.path())) return false;
    return true;
}

bool skippedWithoutOtherUser(const std::string& what, bool needsOtherUser) {
    if (!needsOtherUser || canActAsOtherUser()) return false;
    std::printf("skipped: %s: %s\n", what.c_str(), kNeedsRoot);
    return true;
}

bool becomeOtherUser(gid_t group) {
    const gid_t groups[] = {group, kOtherGid};
    return ::setgroups(2, groups) == 0 && ::setresgid(kOtherGid, kOtherGid, kOtherGid) == 0 &&
           ::setresuid(kOtherUid, kOtherUid, kOtherUid) == 0;
}

Flipping::Flipping(const std::function<long()>& step, bool asOtherUser, gid_t group) {
    shared_ = ::mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared_ == MAP_FAILED) {
        shared_ = nullptr;
        return;
    }
    auto* made = new (shared_) std::atomic<long>(0);
    int ready[2], stop[2];
    if (::pipe(ready) != 0) return;
    if (::pipe(stop) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        ::close(stop[1]);
        if (asOtherUser && !becomeOtherUser(group)) ::_exit(97);
        long totals[2] = {0, 0};
        const int flags = ::fcntl(stop[0], F_GETFL);
        ::fcntl(stop[0], F_SETFL, flags | O_NONBLOCK);
        for (;;) {
            totals[0] += step();
            made->store(++totals[1]);
            if (totals[1] == 1) (void)!::write(ready[1], "r", 1);  // started: its first step is made
            char c;
            if (::read(stop[0], &c, 1) == 0) break;  // the other end closed: stop
        }
        (void)!::write(ready[1], totals, sizeof totals);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    stop_ = stop[1];
    result_ = ready[0];
    char c;
    started_ = pid_ > 0 && ::read(result_, &c, 1) == 1;
}

long Flipping::stepsSoFar() const { return shared_ ? static_cast<const std::atomic<long>*>(shared_)->load() : 0; }

long Flipping::finish(long* steps) {
    if (stop_ >= 0) {
        ::close(stop_);
        stop_ = -1;
        long totals[2] = {-1, -1};
        if (started_ && ::read(result_, totals, sizeof totals) == static_cast<ssize_t>(sizeof totals)) {
            sum_ = totals[0];
            steps_ = totals[1];
        }
        ::close(result_);
        result_ = -1;
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    if (steps) *steps = steps_;
    return sum_;
}

Flipping::~Flipping() {
    finish();
    if (shared_) ::munmap(shared_, sizeof(std::atomic<long>));
}

MemberProgram::MemberProgram(const std::function<void()>& work, gid_t group, const char* computer) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        if (computer && (::unshare(CLONE_NEWUTS) != 0 || ::sethostname(computer, std::strlen(computer)) != 0)) ::_exit(96);
        if (!becomeOtherUser(group)) ::_exit(97);
        try {
            work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "MemberProgram: %s\n", e.what());
            ::_exit(98);
        }
        (void)!::write(ready[1], "s", 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char c;
    saved_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
}

MemberProgram::~MemberProgram() { kill(); }

void MemberProgram::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

Umask::Umask(mode_t mask) : before_(::umask(mask)) {}

Umask::~Umask() { ::umask(before_); }

Holding::Holding(const std::function<bool()>& hold, bool asOtherUser) {
    int ready[2], go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        if ((asOtherUser && !becomeOtherUser(kOtherGid)) || !hold()) ::_exit(1);
        (void)!::write(ready[1], "r", 1);
        char c;
        (void)!::read(go[0], &c, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char c;
    ok_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    go_ = go[1];
}

Holding::~Holding() {
    if (go_ >= 0) ::close(go_);  // its read ends: it lets go
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
}

RunEnd RunWithin(std::chrono::milliseconds limit, const std::function<int()>& body, bool asOtherUser, gid_t group) {
    RunEnd end;
    const pid_t pid = ::fork();
    if (pid < 0) return end;
    if (pid == 0) {
        if (asOtherUser && !becomeOtherUser(group)) ::_exit(97);
        int rc = 98;
        try {
            rc = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "RunWithin: %s\n", e.what());
            rc = 99;
        } catch (...) {
            rc = 99;
        }
        ::_exit(rc);
    }
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() >= until) {
            end.hung = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return end;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    end.crashed = WIFSIGNALED(status);
    end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return end;
}

std::string pipeInPlaceOf(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    ::mkfifo(path.c_str(), 0666);
    return path;
}

namespace {
void put32(std::string& out, std::size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}
}  // namespace

std::string hotJournal(const std::string& pages, unsigned pageSize) {
    constexpr unsigned kSector = 512;
    const unsigned count = static_cast<unsigned>(pages.size() / pageSize);
    const unsigned salt = 0x5eed1234;
    std::string out(kSector, '\0');
    const unsigned char magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    for (int i = 0; i < 8; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>(magic[i]);
    put32(out, 8, count);
    put32(out, 12, salt);
    put32(out, 16, count);  // the file's size before the transaction, in pages
    put32(out, 20, kSector);
    put32(out, 24, pageSize);
    for (unsigned n = 0; n < count; ++n) {
        const std::string page = pages.substr(static_cast<std::size_t>(n) * pageSize, pageSize);
        std::string record(4, '\0');
        put32(record, 0, n + 1);
        record += page;
        // The engine's check sum of a page: the salt and every 200th byte from the end.
        unsigned sum = salt;
        for (int i = static_cast<int>(pageSize) - 200; i > 0; i -= 200) sum += static_cast<unsigned char>(page[static_cast<std::size_t>(i)]);
        std::string tail(4, '\0');
        put32(tail, 0, sum);
        out += record + tail;
    }
    return out;
}

}  // namespace testing_support
