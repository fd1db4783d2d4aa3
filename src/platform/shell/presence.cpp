#include "platform/shell/presence.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/shell/digest.h"
#include "platform/shell/found_file.h"
#include "platform/shell/mount_locks.h"
#include "platform/shell/read_file.h"
#include "platform/shell/safe_file.h"

namespace shell {

namespace presence_impl {

constexpr int kRenewMs = 1000;
constexpr int kLookStepMs = 50;
constexpr std::uint64_t kMaxPresence = 4096;
std::atomic<long long> g_waitMs{6000};

// This program's presence in one folder.
struct Own {
    int uses = 0;  // the engine's open files of it, and tools holding it
    enum class State { Unlooked, Looking, Present } state = State::Unlooked;
    int folderFd = -1;  // the folder it is present in, which its path must still lead to
    int fd = -1;  // the presence file, its lock held
    std::string name;
    dev_t dev = 0;
    ino_t ino = 0;
    bool flush = false;  // a network's file system: each renewal is sent on to the server
    // Written into since it looked (a database flushed, a file made): present until the program
    // ends, unless a hold that lets go of the folder ended since (a valuation file closed, a tool's
    // run over). A look no write followed (a refused journal's) lasts while the folder is in use.
    bool wrote = false;
    bool letGo = false;
    // Why the look made as a database of the folder was opened found the locks do not reach another
    // member: what this program read there since may not show that member's saves, so each write is
    // refused so while anything of the folder stays open.
    std::string refused;
};

struct State {
    pid_t pid = 0;
    std::string identity;  // this program's, written inside its presence files
    std::string head;      // what its presence files hold before the stamp
    unsigned long long stamp = 0;
    bool renewing = false;
    bool cleanUpAtExit = false;
    std::map<std::string, Own> folders;
};

// The state, and one look at a time (a look waits while the state is renewed). A child of fork
// starts anew: it is another program.
pthread_mutex_t g_mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t g_looking = PTHREAD_MUTEX_INITIALIZER;

void beforeFork() { pthread_mutex_lock(&g_mutex); }
void afterForkParent() { pthread_mutex_unlock(&g_mutex); }
void afterForkChild() {
    pthread_mutex_init(&g_mutex, nullptr);
    pthread_mutex_init(&g_looking, nullptr);
}

struct Locked {
    pthread_mutex_t* m;
    explicit Locked(pthread_mutex_t* mutex) : m(mutex) {
        static pthread_once_t once = PTHREAD_ONCE_INIT;
        pthread_once(&once, [] { pthread_atfork(beforeFork, afterForkParent, afterForkChild); });
        pthread_mutex_lock(m);
    }
    ~Locked() { pthread_mutex_unlock(m); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> b(bytes);
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t n = ::getrandom(b.data() + got, bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) std::abort();  // no randomness: no identity worth the name
        got += static_cast<std::size_t>(n);
    }
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : b) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string firstLineOf(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Which computer (and which process numbering on it) a process runs on: a number the system draws
// at each start, the process-number space, the computer's name.
std::string thisComputer() {
    char ns[128] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = 0;
    return firstLineOf("/proc/sys/kernel/random/boot_id") + "\t" + (n > 0 ? std::string(ns, static_cast<std::size_t>(n)) : "") + "\t" +
           host;
}

// A process of this computer: whether it runs (not ended, not waited for), and when it started
// (in the system's ticks since its start; 0 when it does not run).
unsigned long long processStarted(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (pid <= 0 || !std::getline(in, line)) return 0;
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 3 && (field == "Z" || field == "X" || field == "x")) return 0;
        if (i == 22) {
            unsigned long long started = 0;
            const auto r = std::from_chars(field.data(), field.data() + field.size(), started);
            return r.ec == std::errc() ? started : 0;
        }
    }
    return 0;
}

// Whether a process of this computer runs as `uid` (its real or effective user): a presence file
// is its program's only when the program runs as the file's owner.
bool processRunsAs(long pid, uid_t uid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key != "Uid:") continue;
        unsigned long real = 0, effective = 0;
        return in >> real >> effective && (real == uid || effective == uid);
    }
    return false;
}

std::string stampLine(unsigned long long stamp) {
    char text[32];
    std::snprintf(text, sizeof text, "stamp\t%016llx\n", stamp);
    return text;
}

// After a fork the child is a program of its own: none of what it inherited is its presence.
State& state() {
    static auto* s = new State;  // never destroyed: connections still close while statics go
    const pid_t pid = ::getpid();
    if (s->pid != pid) {
        for (auto& [folder, o] : s->folders) {
            if (o.fd >= 0) ::close(o.fd);  // the parent's lock stays with the parent's descriptor
            if (o.folderFd >= 0) ::close(o.folderFd);
        }
        s->folders.clear();
        s->pid = pid;
        s->identity = randomHex(16);
        s->head = "merovin-present 1\nidentity\t" + s->identity + "\ncomputer\t" + thisComputer() + "\nprocess\t" +
                  std::to_string(pid) + "\t" + std::to_string(processStarted(pid)) + "\nuser\t" + userNameOf(::geteuid()) + "\n";
        s->stamp = 0;
        s->renewing = false;
        s->cleanUpAtExit = false;
    }
    return *s;
}

// What another program's presence file says of it.
struct Seen {
    std::string identity, computer, user, host;
    long pid = 0;
    unsigned long long started = 0;
};

template <typename T>
bool numberOf(const std::string& text, T& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

std::optional<Seen> parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != "merovin-present 1") return std::nullopt;
    Seen s;
    bool stamped = false;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
        if (!line.empty() && line.back() == '\t') f.emplace_back();  // an empty last field (a computer without a name)
        if (f.empty()) continue;
        if (f[0] == "identity" && f.size() == 2 && f[1].size() == 32) s.identity = f[1];
        else if (f[0] == "computer" && f.size() == 4) s.computer = f[1] + "\t" + f[2] + "\t" + f[3], s.host = f[3];
        else if (f[0] == "process" && f.size() == 3 && numberOf(f[1], s.pid) && numberOf(f[2], s.started)) continue;
        else if (f[0] == "user" && f.size() == 2) s.user = f[1];
        else if (f[0] == "stamp" && f.size() == 2) stamped = true;
    }
    if (s.identity.empty() || s.computer.empty() || s.pid <= 0 || !stamped) return std::nullopt;
    return s;
}

// A file system that sends writes on to another computer (or to a program: FUSE) in its own time:
// a renewal is flushed, so that the others see it. The local disks' own are not.
bool sentElsewhere(int fd) {
    struct statfs fs {};
    struct stat st {};
    return ::fstatfs(fd, &fs) != 0 || ::fstat(fd, &st) != 0 || !onThisComputersDisk(static_cast<unsigned long>(fs.f_type), st.st_dev);
}

void removeIfSame(int folderFd, const std::string& name, dev_t dev, ino_t ino) {
    struct stat now {};
    if (::fstatat(folderFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == dev && now.st_ino == ino)
        // lets go: a presence file (housekeeping in a shared folder): this program's own, or one its contents tell is of a program that ended; only the very file looked at
        ::unlinkat(folderFd, name.c_str(), 0);
}

// This program's presence file in a folder, made, locked and written whole: 0 or errno. Like a
// member's record of an open file it is the folder's group's as well (what it says is a claim: its
// owner and the program's process are what count).
int makePresence(State& s, Own& o, const std::string& folder) {
    const std::string text = s.head + stampLine(s.stamp);
    const std::string name = std::string(kPresencePrefix) + s.identity.substr(0, 8) + randomHex(4);
    const int fd = makeOwnFileIn(o.folderFd, name, O_RDWR);
    if (fd < 0) return errno;
    struct stat st {};
    struct flock held {};
    held.l_type = F_WRLCK;
    held.l_whence = SEEK_SET;
    // Held before it says anything: a look that reads what it says finds it held where locks reach.
    // A disk that keeps no locks at all gives none here either: its look finds every lock free.
    const bool locked = ::fcntl(fd, F_OFD_SETLK, &held) == 0 || (errno != EAGAIN && errno != EACCES);
    const bool written = locked && ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
    if (written) shareWithFolder(fd, folder);
    o.flush = sentElsewhere(fd);
    if (!written || ::fstat(fd, &st) != 0 || (o.flush && (::fdatasync(fd) != 0 || ::fsync(o.folderFd) != 0))) {
        const int e = errno != 0 ? errno : EIO;
        // lets go: this program's presence file it has just made, when it cannot be locked or written whole
        ::unlinkat(o.folderFd, name.c_str(), 0);
        ::close(fd);
        return e;
    }
    o.fd = fd;
    o.name = name;
    o.dev = st.st_dev;
    o.ino = st.st_ino;
    return 0;
}

// Whether this program's presence file is no longer where the others look (another program took it
// for an ended one's, or someone removed it): its descriptor may still write, a file nobody sees.
// A file system that goes by names (FUSE) answers for a removed file by its name: gone as well.
bool takenAway(const Own& o) {
    struct stat byFd {}, byName {};
    if (::fstat(o.fd, &byFd) != 0) return errno == ENOENT || errno == ESTALE;
    // A second name (a link made to it) has the others' looks pass it by as no presence of its own.
    if (byFd.st_nlink != 1) return true;
    if (::fstatat(o.folderFd, o.name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT || errno == ESTALE;
    return byName.st_dev != byFd.st_dev || byName.st_ino != byFd.st_ino;
}

// Its presence taken away: made again, and looked again before the next write (meanwhile another
// program may have gone ahead as if this one had ended).
void presentAgain(State& s, Own& o, const std::string& folder) {
    removeIfSame(o.folderFd, o.name, o.dev, o.ino);  // where it stands with another name too
    ::close(o.fd);
    o.fd = -1;
    if (o.state == Own::State::Present) o.state = Own::State::Unlooked;
    if (makePresence(s, o, folder) != 0 && o.state != Own::State::Looking) o.state = Own::State::Unlooked;
}

// Whether `folder` still leads to the folder open as `folderFd`.
bool leadsTo(const std::string& folder, int folderFd) {
    struct stat byPath {}, byFd {};
    return ::stat(folder.c_str(), &byPath) == 0 && ::fstat(folderFd, &byFd) == 0 && byPath.st_dev == byFd.st_dev &&
           byPath.st_ino == byFd.st_ino;
}

void dropPresence(Own& o) {
    if (o.fd >= 0) {
        removeIfSame(o.folderFd, o.name, o.dev, o.ino);
        ::close(o.fd);  // its lock goes with it
        o.fd = -1;
    }
    o.state = Own::State::Unlooked;
}

void renewAll() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kRenewMs));
        const Locked locked(&g_mutex);
        State& s = state();
        const std::string text = s.head + stampLine(++s.stamp);
        for (auto it = s.folders.begin(); it != s.folders.end();) {
            auto& [folder, o] = *it;
            if (o.fd >= 0 && takenAway(o)) {
                presentAgain(s, o, folder);
            } else if (o.fd >= 0) {
                // Its lock taken again before each renewal: one the file system let go meanwhile (a
                // FUSE mount that forwards locks ends them all at any closing of the file, a network's
                // lock lost) is held again by the time a look sees the renewal.
                struct flock held {};
                held.l_type = F_WRLCK;
                held.l_whence = SEEK_SET;
                (void)::fcntl(o.fd, F_OFD_SETLK, &held);
                if (::pwrite(o.fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) && o.flush) (void)::fdatasync(o.fd);
            }
            // Present nowhere there any more and nothing of it in use (the folder removed): forgotten.
            if (o.fd < 0 && o.uses == 0 && o.state != Own::State::Looking) {
                if (o.folderFd >= 0) ::close(o.folderFd);
                it = s.folders.erase(it);
                continue;
            }
            ++it;
        }
    }
}

void removeAllAtExit() {
    const Locked locked(&g_mutex);
    State& s = state();
    for (auto& [folder, o] : s.folders) dropPresence(o);
}

// This program present in the folder (looking): its file made and renewed from now on.
bool becomePresent(State& s, Own& o, const std::string& folder) {
    if (o.folderFd < 0) {
        const ReachedPath at = reachPath(folder);
        o.folderFd = at.ok() ? at.open(O_RDONLY | O_DIRECTORY) : -1;
        if (o.folderFd < 0) return false;
    }
    if (makePresence(s, o, folder) != 0) return false;
    o.state = Own::State::Looking;
    if (!s.renewing) {
        std::thread(renewAll).detach();
        s.renewing = true;
    }
    if (!s.cleanUpAtExit) {
        std::atexit(removeAllAtExit);
        s.cleanUpAtExit = true;
    }
    return true;
}

std::string refusalText(const std::string& folder, const std::string& owner, const Seen& seen) {
    return "フォルダ「" + folder + "」には何も書き込みませんでした。\nこのフォルダを使っている利用者 " + owner +
           " のプログラム（記録の上ではコンピュータ名 " + (seen.host.empty() ? std::string("（不明）") : seen.host) + "、プロセス番号 " +
           std::to_string(seen.pid) +
           "）のロックが、このプログラムまで届いていません（そのプログラムが持っているロックを、このプログラムが取れました）。"
           "このまま保存すると、お互いの保存が重なってデータベースが壊れるおそれがあります。\n" +
           sharesThatKeepLocks() + "全員がロックの届く方法でこのフォルダを使うようにしてから、やり直してください。";
}

// Presences this program saw renewed, by folder and identity, and when: one seen renewed a moment
// ago is not waited for again (a refused user saving again, a batch over several of its files).
// Looks are one at a time (g_looking).
constexpr auto kSeenRenewedFor = std::chrono::milliseconds(3 * kRenewMs);
std::map<std::pair<std::string, std::string>, std::chrono::steady_clock::time_point>& seenRenewed() {
    static auto* m = new std::map<std::pair<std::string, std::string>, std::chrono::steady_clock::time_point>;
    return *m;
}

// Presences a look waited out unrenewed (their program ended, or they are copies), by folder and
// identity, with what they held: found again holding the same, renewed by nobody since, they are
// not waited for again (one that cannot be taken away, as from a folder of restricted deletion,
// would hold up every look). Looks are one at a time (g_looking).
std::map<std::pair<std::string, std::string>, std::string>& seenEnded() {
    static auto* m = new std::map<std::pair<std::string, std::string>, std::string>;
    return *m;
}
constexpr std::size_t kSeenEndedAtMost = 1024;

// The same for the user's later programs: the presences a look of this user's waited out unrenewed
// and could not take away (another member's in a folder of restricted deletion), each by a digest
// of its folder, identity and what it held, kept in the user's own program folder. A presence still
// holding the same was renewed by nobody since, and no later program of the user waits for it
// again; another member's word on it is never taken.
constexpr std::size_t kEndedKeptAtMost = 65536;
constexpr std::uint64_t kEndedFileAtMost = kEndedKeptAtMost * 65;

std::string endedDigest(const std::string& folder, const std::string& identity, const std::string& text) {
    Digest d;
    d.add(folder);
    d.add(std::string_view("\0", 1));
    d.add(identity);
    d.add(std::string_view("\0", 1));
    d.add(text);
    return d.hex();
}

struct EndedKept {
    bool read = false;
    std::vector<std::string> order;  // oldest first
    std::set<std::string> digests;
};
EndedKept& endedKept() {
    static auto* k = new EndedKept;
    return *k;
}

void readEndedKept() {
    EndedKept& k = endedKept();
    if (k.read) return;
    k.read = true;
    const std::string own = ownFolder();
    if (own.empty()) return;
    const FoundFile f = openFoundFile(own, kEndedPresencesName, {FoundOwner::ThisUser, kEndedFileAtMost});
    if (!f.ok()) return;
    std::istringstream in(f.readAll());
    for (std::string line; std::getline(in, line);)
        if (line.size() == 64 && k.digests.insert(line).second) k.order.push_back(line);
}

void keepEnded(const std::vector<std::string>& digests) {
    EndedKept& k = endedKept();
    const std::string own = ownFolder();
    if (digests.empty() || own.empty()) return;
    for (const std::string& d : digests)
        if (k.digests.insert(d).second) k.order.push_back(d);
    while (k.order.size() > kEndedKeptAtMost) {
        k.digests.erase(k.order.front());
        k.order.erase(k.order.begin());
    }
    std::string text;
    for (const std::string& d : k.order) text += d + "\n";
    // lets go: the program folder's own note of presences waited out, written anew whole
    (void)writeFileSafely(own + "/" + kEndedPresencesName, text, nullptr, FileAccess::OwnerOnly);
}

// Another program's presence whose lock could be taken: known alive once its stamp moves.
struct Waiting {
    std::string name, text, owner;
    Seen seen;
    dev_t dev;
    ino_t ino;
};

// The look at the other programs present in the folder: "" when the locks reach each that runs.
// Presences of programs that ended are taken away.
std::string lookAtOthers(const std::string& folder, const Own& own, const std::string& identity) {
    const FoundFolder dir = openChosenFolder(folder);
    if (!dir.ok()) return {};
    // Without the number the system drew at its start, no other program is known to be of this computer.
    const std::string computer = thisComputer();
    const std::string sameComputer = computer.rfind('\t', 0) == 0 ? std::string("\n") : computer;
    std::vector<Waiting> waiting;
    for (const std::string& name : dir.names()) {
        if (name.rfind(kPresencePrefix, 0) != 0) continue;
        // This program's very file is never opened: a closing ends the locks a file system that
        // forwards them holds for all its users in one (bindfs) on the file.
        struct stat first {};
        if (::fstatat(dir.fd(), name.c_str(), &first, AT_SYMLINK_NOFOLLOW) == 0 && first.st_dev == own.dev && first.st_ino == own.ino)
            continue;
        const FoundFile f = openFoundFileIn(dir.fd(), folder, name, {FoundOwner::AnyWriter, kMaxPresence});
        if (!f.ok()) continue;  // what is no file of its own is named by the look
        const struct stat& st = f.status();
        if (st.st_dev == own.dev && st.st_ino == own.ino) continue;
        if (st.st_nlink != 1) {
            noteUntrustedFile(f.path(), "ほかにも名前のあるファイルです", &st);
            continue;
        }
        const std::string text = f.readAll();
        if (text.empty()) continue;  // being made, or its program ending: it holds nothing yet
        const auto seen = parse(text);
        if (!seen) {
            noteUntrustedFile(f.path(), "このプログラムの記録ではありません", &st);
            continue;
        }
        if (seen->identity == identity) continue;  // this program's own, reached by another way
        struct flock probe {};
        probe.l_type = F_RDLCK;
        probe.l_whence = SEEK_SET;
        if (::fcntl(f.fd(), F_OFD_SETLK, &probe) != 0 && (errno == EAGAIN || errno == EACCES)) continue;  // held: it reaches
        // A program of this computer whose process ended is known ended at once; one whose process
        // runs is alive once it renews the file (a copy of its file, made as the folder was copied or
        // backed up, is not renewed).
        if (seen->computer == sameComputer) {
            if (seen->started == 0 || processStarted(seen->pid) != seen->started) {
                removeIfSame(dir.fd(), name, st.st_dev, st.st_ino);  // its program ended
                continue;
            }
            if (!processRunsAs(seen->pid, st.st_uid)) {
                // Not its owner's process: no program of the owner's made it so.
                noteUntrustedFile(f.path(), "記録の上のプロセスは、このファイルの持ち主のものではありません", &st);
                continue;
            }
        }
        if (const auto ended = seenEnded().find({folder, seen->identity}); ended != seenEnded().end() && ended->second == text) {
            removeIfSame(dir.fd(), name, st.st_dev, st.st_ino);
            continue;
        }
        readEndedKept();
        if (endedKept().digests.count(endedDigest(folder, seen->identity, text))) {
            seenEnded()[{folder, seen->identity}] = text;
            removeIfSame(dir.fd(), name, st.st_dev, st.st_ino);
            continue;
        }
        const auto renewed = seenRenewed().find({folder, seen->identity});
        if (renewed != seenRenewed().end() && std::chrono::steady_clock::now() - renewed->second < kSeenRenewedFor)
            return refusalText(folder, f.ownerName(), *seen);
        waiting.push_back({name, text, f.ownerName(), *seen, st.st_dev, st.st_ino});
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_waitMs.load());
    auto pass = std::chrono::steady_clock::duration::zero();
    while (!waiting.empty()) {
        // Never more time reading than waiting, however many there are to read.
        std::this_thread::sleep_for(std::max<std::chrono::steady_clock::duration>(std::chrono::milliseconds(kLookStepMs), pass));
        const auto passStart = std::chrono::steady_clock::now();
        for (auto it = waiting.begin(); it != waiting.end();) {
            // Opened anew, as a network's file system shows a change only to a new opening.
            const FoundFile f = openFoundFileIn(dir.fd(), folder, it->name, {FoundOwner::AnyWriter, kMaxPresence});
            if (!f.ok() || f.status().st_dev != it->dev || f.status().st_ino != it->ino) {
                it = waiting.erase(it);  // its program took it away as it ended
                continue;
            }
            const std::string text = f.readAll();
            const auto now = parse(text);
            if (now && now->identity == it->seen.identity && text != it->text) {
                // Renewed, with its lock taken again first: held now, the locks reach it after all.
                struct flock probe {};
                probe.l_type = F_RDLCK;
                probe.l_whence = SEEK_SET;
                if (::fcntl(f.fd(), F_OFD_SETLK, &probe) != 0 && (errno == EAGAIN || errno == EACCES)) {
                    it = waiting.erase(it);
                    continue;
                }
                const auto at = std::chrono::steady_clock::now();
                for (auto old = seenRenewed().begin(); old != seenRenewed().end();)
                    old = at - old->second < kSeenRenewedFor ? std::next(old) : seenRenewed().erase(old);
                seenRenewed()[{folder, it->seen.identity}] = at;
                return refusalText(folder, it->owner, it->seen);
            }
            ++it;
        }
        pass = std::chrono::steady_clock::now() - passStart;
        if (std::chrono::steady_clock::now() < until) continue;
        // Not renewed: its program ended (or it is a copy); a program only held up makes it again.
        if (seenEnded().size() + waiting.size() > kSeenEndedAtMost) seenEnded().clear();
        std::vector<std::string> stayed;
        for (const Waiting& w : waiting) {
            removeIfSame(dir.fd(), w.name, w.dev, w.ino);
            seenEnded()[{folder, w.seen.identity}] = w.text;
            struct stat still {};
            if (::fstatat(dir.fd(), w.name.c_str(), &still, AT_SYMLINK_NOFOLLOW) == 0 && still.st_ino == w.ino && still.st_dev == w.dev)
                stayed.push_back(endedDigest(folder, w.seen.identity, w.text));
        }
        keepEnded(stayed);
        break;
    }
    return {};
}

}  // namespace presence_impl

using namespace presence_impl;

void folderInUse(const std::string& folder) {
    const Locked locked(&g_mutex);
    ++state().folders[folder].uses;
}

namespace presence_impl {

// Something of the folder no longer in use (`letGo`: a hold that lets go of the folder as it ends).
// Once looked at and present, the program stays present while it runs, whatever its connections
// do: it may write there again without another look, and a member who looked while it was not
// there would take it for one that ended.
void leave(const std::string& folder, bool letGo) {
    const Locked locked(&g_mutex);
    State& s = state();
    const auto it = s.folders.find(folder);
    if (it == s.folders.end()) return;
    Own& o = it->second;
    if (o.uses > 0) --o.uses;
    if (letGo) o.letGo = true;
    if (o.uses > 0 || o.state == Own::State::Looking) return;
    if (o.state == Own::State::Present && o.fd >= 0 && o.wrote && !o.letGo) return;
    dropPresence(o);
    if (o.folderFd >= 0) ::close(o.folderFd);
    s.folders.erase(it);
}

}  // namespace presence_impl

void folderLeft(const std::string& folder) { leave(folder, false); }

void folderWritten(const std::string& folder) {
    const Locked locked(&g_mutex);
    State& s = state();
    if (const auto it = s.folders.find(folder); it != s.folders.end() && it->second.state == Own::State::Present) it->second.wrote = true;
}

std::string sharedLocksRefusal(const std::string& folder) {
    {
        const Locked locked(&g_mutex);
        State& s = state();
        const auto it = s.folders.find(folder);
        if (it != s.folders.end()) {
            Own& o = it->second;
            // Its path leads to another folder now (the folder renamed or moved, another mounted or
            // linked in its place): present there it is not.
            if (o.folderFd >= 0 && !leadsTo(folder, o.folderFd)) {
                dropPresence(o);
                ::close(o.folderFd);
                o.folderFd = -1;
            }
            if (!o.refused.empty()) return o.refused;
            if (o.state == Own::State::Present && o.fd >= 0 && takenAway(o)) presentAgain(s, o, folder);
            if (o.state == Own::State::Present) return {};
        }
    }
    // Asked each time: a folder of the user's own may be given to the group, or another put in its place.
    if (!othersMayWriteInto(folder)) return {};
    // A mount whose locks do not reach by what it is: refused whoever is there, whatever the timing.
    if (std::string why = mountLocksRefusal(folder); !why.empty()) return why;
    const Locked looking(&g_looking);
    // Taken away again and again as it looks (someone removing every presence there): a few looks
    // are enough to have met whoever was present meanwhile.
    for (int looks = 0;; ++looks) {
        std::string identity;
        Own own;
        {
            const Locked locked(&g_mutex);
            State& s = state();
            Own& o = s.folders[folder];
            if (o.state == Own::State::Present) return {};
            identity = s.identity;
            if (o.fd >= 0) {  // made again after it was taken away: looked at once more
                o.state = Own::State::Looking;
                own = o;
            }
        }
        if (own.fd < 0) {
            // A member present already is met before anything is made: a refused program writes nothing.
            if (std::string why = lookAtOthers(folder, Own{}, identity); !why.empty()) return why;
            const Locked locked(&g_mutex);
            State& s = state();
            Own& o = s.folders[folder];
            // Where no presence can be made (a folder the user may not write), the write fails by itself.
            if (!becomePresent(s, o, folder)) return {};
            own = o;
        }
        // Looked at again once present: of two programs that look at once, at least one meets the other.
        const std::string why = lookAtOthers(folder, own, identity);
        const Locked locked(&g_mutex);
        State& s = state();
        Own& o = s.folders[folder];
        if (!why.empty()) {
            dropPresence(o);
            return why;
        }
        // Taken away while it looked: looked at again with the file made anew.
        if (looks < 4 && (o.fd < 0 || o.dev != own.dev || o.ino != own.ino || takenAway(o))) {
            if (o.fd >= 0 && o.dev == own.dev && o.ino == own.ino) {
                ::close(o.fd);
                o.fd = -1;
            }
            o.state = Own::State::Unlooked;
            continue;
        }
        o.state = Own::State::Present;
        return {};
    }
}

void folderOpened(const std::string& folder) {
    folderInUse(folder);
    std::string why = sharedLocksRefusal(folder);
    // A mount refused by its type is refused so at every write: nothing to keep.
    if (why.empty() || !mountLocksRefusal(folder).empty()) return;
    why += "\n（このフォルダのファイルを開いたときに分かったことです。開いている間に読んだ内容には、その利用者の保存が表れていないおそれがあるため、"
           "このフォルダのファイルをすべて閉じるまで、ここには保存しません。）";
    const Locked locked(&g_mutex);
    // Kept while the folder is in use (its files open from now on): forgotten with it.
    if (const auto it = state().folders.find(folder); it != state().folders.end() && it->second.uses > 0) it->second.refused = std::move(why);
}

bool openedWhereLocksDoNotReach(const std::string& folder) {
    const Locked locked(&g_mutex);
    const auto it = state().folders.find(folder);
    return it != state().folders.end() && !it->second.refused.empty();
}

std::string sharedLocksLook(const std::string& folder) {
    {
        const Locked locked(&g_mutex);
        if (const auto it = state().folders.find(folder); it != state().folders.end() && !it->second.refused.empty()) return it->second.refused;
    }
    if (!othersMayWriteInto(folder)) return {};
    if (std::string why = mountLocksRefusal(folder); !why.empty()) return why;
    const Locked looking(&g_looking);
    std::string identity;
    Own own;
    {
        const Locked locked(&g_mutex);
        State& s = state();
        identity = s.identity;
        // Its own file there, never opened by the look (see lookAtOthers).
        if (const auto it = s.folders.find(folder); it != s.folders.end() && it->second.fd >= 0) {
            own.dev = it->second.dev;
            own.ino = it->second.ino;
        }
    }
    return lookAtOthers(folder, own, identity);
}

namespace {

std::string physicalFolder(const std::string& folder) {
    const std::string given = folder.empty() ? std::string(".") : folder;
    const ReachedPath at = reachPath(given);
    return at.ok() ? at.physicalPath() : given;
}

}  // namespace

FolderPresence::FolderPresence(const std::string& folder, bool letGoAtEnd) : folder_(physicalFolder(folder)), letGo_(letGoAtEnd) {
    folderInUse(folder_);
    refusal_ = sharedLocksRefusal(folder_);
}

FolderPresence::~FolderPresence() { leave(folder_, letGo_); }

std::string writeRefusal(const std::string& folder, std::unique_ptr<FolderPresence>* hold) {
    if (hold) hold->reset();
    const std::string given = folder.empty() ? std::string(".") : folder;
    if (inPrivateTemporaryFolder(given) || !othersMayWriteInto(given)) return {};
    const std::string physical = physicalFolder(given);
    std::unique_ptr<FolderPresence> present = hold ? std::make_unique<FolderPresence>(given) : nullptr;
    std::string why = present ? present->refusal() : sharedLocksRefusal(physical);
    if (!why.empty()) return why;
    folderWritten(physical);  // its caller writes there now
    if (hold) *hold = std::move(present);
    return {};
}

PresenceWait::PresenceWait(std::chrono::milliseconds wait) : previous_(g_waitMs.exchange(wait.count())) {}

PresenceWait::~PresenceWait() { g_waitMs.store(previous_); }

}  // namespace shell
