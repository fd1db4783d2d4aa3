#include "core/db/tool_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "core/db/save_failure.h"
#include "platform/dao/database.h"
#include "platform/shell/found_file.h"
#include "platform/shell/presence.h"
#include "platform/shell/safe_file.h"
#include "platform/text/whole_number.h"

namespace core {

namespace {

constexpr const char* kLockName = shell::kFolderLockName;

struct Held {
    int fd = -1;
    int count = 0;
    std::string path;
};

std::mutex g_mutex;
// Never destroyed: a lock kept to the end (the note of an open valuation file) is let go by the
// destructors that run as the program ends, in whatever order they run.
std::map<std::string, Held>& held() {
    static auto* m = new std::map<std::string, Held>;
    return *m;
}

std::string hostName() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = 0;
    return host;
}

std::string key(const std::string& file) {
    std::error_code ec;
    auto p = std::filesystem::weakly_canonical(file, ec);
    return ec ? file : p.string();
}

// A record is a line: host, process id, what (a tool, a user); none of ours is longer.
constexpr std::uint64_t kMaxRecord = 4096;

LockHolder readHolder(int fd) {
    LockHolder h;
    char buf[512] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        h.owner = shell::userNameOf(st.st_uid);
        h.written = st.st_mtime;
    }
    if (n <= 0) return h;
    std::string text(buf, static_cast<std::size_t>(n));
    const auto a = text.find('\t'), b = text.find('\t', a == std::string::npos ? a : a + 1);
    if (a == std::string::npos || b == std::string::npos) return h;
    h.host = text.substr(0, a);
    h.pid = text::leadingWholeNumber<long>(std::string_view(text).substr(a + 1)).value_or(0);
    h.what = text.substr(b + 1);
    while (!h.what.empty() && (h.what.back() == '\n' || h.what.back() == '\r')) h.what.pop_back();
    return h;
}

// When a process of this computer started (seconds since the epoch); 0 when it is not known.
std::time_t processStart(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    // Its name in parentheses may hold blanks: the fields are counted after its end.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) {
            std::ifstream boot("/proc/stat");
            std::string key;
            long long bootTime = 0;
            while (boot >> key)
                if (key == "btime" && boot >> bootTime) break;
            const long ticks = ::sysconf(_SC_CLK_TCK);
            const auto started = text::leadingWholeNumber<long long>(field);
            if (bootTime <= 0 || ticks <= 0 || !started) return 0;
            return static_cast<std::time_t>(bootTime + *started / ticks);
        }
    return 0;
}

// Where the file system keeps no locks, the record decides: a program of another computer holds
// it; one of this computer while the process runs that started before the record was written (a
// process started later under the same number is another program).
bool recordIsLive(const LockHolder& h) {
    if (h.host.empty() || h.pid <= 0) return false;
    if (h.host != hostName()) return true;
    if (h.pid == static_cast<long>(::getpid())) return false;
    if (::kill(static_cast<pid_t>(h.pid), 0) != 0 && errno != EPERM) return false;
    const std::time_t started = processStart(h.pid);
    return started == 0 || h.written == 0 || started <= h.written + 1;
}

shell::FoundFile openRecord(const std::string& file, bool write = false) {
    const std::filesystem::path p(file);
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
    return shell::openFoundFile(folder, p.filename().string(), {shell::FoundOwner::AnyWriter, kMaxRecord, write});
}

struct flock wholeFile(short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    return fl;
}

constexpr int kHeld = -2;          // another program holds the lock
constexpr int kStaleRemoved = -3;  // a dead holder's file of this user's was removed: try again
constexpr int kNoLockFile = -4;    // what stands under the name can be nobody's lock: no tool runs

// Why a lock file cannot be had, as the user is told it.
std::string noLockText(const std::string& lockFile, const std::string& why) {
    return "フォルダのロック（" + lockFile + "）が" + why +
           "。ほかのプログラムの保存を止めておけないため、ファイル全体の処理はできません。これを取り除いてから、やり直してください。";
}

// The lock file could not be made (a folder that is not there, one the user may not write): that
// cause, never a holder that is none.
std::string cannotMakeText(const std::string& lockFile, int e) {
    const std::string head = "処理中の印（ロック）をフォルダに作れないため、ファイル全体の処理はできません。\r\n";
    if (e == ENOENT || e == ENOTDIR)
        return head + "フォルダが見つかりません。\r\n[" + std::filesystem::path(lockFile).parent_path().string() + "]";
    return head + FailureCauseOfErrno(e != 0 ? e : EIO, lockFile);
}

LockHolder readHolderOf(const std::string& lockFile) {
    const shell::FoundFile f = openRecord(lockFile);
    return f.ok() ? readHolder(f.fd()) : LockHolder{};
}

// Opens (or creates) the lock file for writing. A new file takes the folder's group write, so that
// a file left behind by one user (a killed run) never locks the others of the group out. What
// stands under the name and cannot be taken as a lock (a link, a named pipe, a file of another
// user's that this user may not write and nobody holds) is left where it is and named, and `why`
// says what it is: no tool takes the folder by it. Only this user's own dead file is removed.
int openLockFile(const std::string& lockFile, std::string& why) {
    // In a shared data folder the lock is the group's, so that another user's tool can take it.
    int fd = shell::createFile(lockFile, O_RDWR | O_EXCL);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
    shell::FoundFile found = openRecord(lockFile, true);
    if (found.ok()) return found.release();
    if (found.missing()) return kStaleRemoved;  // let go meanwhile
    if (!found.refusal().empty()) {
        // A record swapped for another between the look and the open (a holder letting go while
        // the next one made its own): looked at again.
        const struct stat& seen = found.status();
        if (S_ISREG(seen.st_mode) && static_cast<std::uint64_t>(seen.st_size) <= kMaxRecord) return kStaleRemoved;
        why = found.refusal();
        return kNoLockFile;  // named by the look
    }
    if (errno != EACCES && errno != EPERM) return -1;
    const shell::FoundFile ro = openRecord(lockFile);
    if (!ro.ok()) return ro.missing() ? kStaleRemoved : -1;
    struct flock fl = wholeFile(F_WRLCK);
    const bool asked = ::fcntl(ro.fd(), F_OFD_GETLK, &fl) == 0;
    const LockHolder h = readHolder(ro.fd());
    if (asked ? fl.l_type != F_UNLCK : recordIsLive(h)) return kHeld;
    if (ro.status().st_uid != ::geteuid()) {
        why = "他の利用者（" + ro.ownerName() + "）の、誰も使っていないロックで、書き込めません";
        shell::noteUntrustedFile(lockFile, why, &ro.status());
        return kNoLockFile;
    }
    // lets go: a tool lock of a program that no longer runs (the lock file of the program's own)
    return ::unlink(lockFile.c_str()) == 0 || errno == ENOENT ? kStaleRemoved : -1;
}

std::string toolWriteGuard(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const std::string lockFile = FolderLockFile(folder);
    struct stat st {};
    if (::lstat(lockFile.c_str(), &st) != 0) return {};
    const auto h = LiveHolder(lockFile);
    if (!h) return {};
    return "他のプログラムがこのフォルダでファイル全体の処理を行っているため、保存できません。\n" + HolderText(*h) +
           "\n処理が終わってから保存し直してください。";
}

}  // namespace

std::string FolderLockFile(const std::string& folder) {
    if (folder.empty()) return kLockName;
    return folder.back() == '/' ? folder + kLockName : folder + "/" + kLockName;
}

std::string HolderText(const LockHolder& h) {
    if (!h.refused.empty()) return h.refused;
    // The user is the lock's owner as the file system has it; what the record says of itself (anyone
    // who may write the folder may have written it) is its claim.
    return "利用者 " + (h.owner.empty() ? std::string("（不明）") : h.owner) + " のプログラム（記録の上ではコンピュータ名 " +
           (h.host.empty() ? std::string("（不明）") : h.host) + "、プロセス番号 " + std::to_string(h.pid) +
           (h.what.empty() ? std::string() : "、" + h.what) + "）";
}

std::string LockRefusedText(const std::string& busy, const LockHolder& h, const std::string& between) {
    return h.refused.empty() ? busy + between + HolderText(h) : h.refused;
}

ToolLock::ToolLock(std::string file) : file_(std::move(file)) {}

std::unique_ptr<ToolLock> ToolLock::acquire(const std::string& lockFile, const std::string& what, LockHolder* holder) {
    const std::string leaf = std::filesystem::path(lockFile).filename().string();
    const bool openRecord = leaf.rfind(shell::kOpenRecordPrefix, 0) == 0;
    if (leaf != kLockName && !openRecord) return acquireFile(lockFile, what, holder);
    // A lock that does not reach every member keeps nobody's saves out: nothing is made for it.
    // The program is present in the folder from the opening of a file or the tool's start to its
    // end, whatever its connections do meanwhile.
    auto presence = std::make_unique<shell::FolderPresence>(std::filesystem::path(lockFile).parent_path().string(), true);
    if (!presence->refusal().empty()) {
        if (holder) {
            *holder = LockHolder{};
            holder->refused = presence->refusal();
        }
        return nullptr;
    }
    std::unique_ptr<ToolLock> lock = acquireFile(lockFile, what, holder);
    if (!lock) return lock;
    lock->presence_ = std::move(presence);
    if (openRecord) return lock;
    // A batch of saves over several files of the folder that is not finished: a tool's copy or
    // swap of a file it holds would be half of it, or be undone by its playback.
    const std::string why = dao::unfinishedCommitsRefusal(std::filesystem::path(lockFile).parent_path().string());
    if (why.empty()) return lock;
    lock.reset();
    if (holder) {
        *holder = LockHolder{};
        holder->refused = why;
    }
    return nullptr;
}

std::unique_ptr<ToolLock> ToolLock::acquireFile(const std::string& lockFile, const std::string& what, LockHolder* holder) {
    const std::string k = key(lockFile);
    std::lock_guard<std::mutex> guard(g_mutex);
    auto it = held().find(k);
    if (it != held().end()) {
        ++it->second.count;
        return std::unique_ptr<ToolLock>(new ToolLock(k));
    }
    int fd = -1;
    // The file goes when its last holder lets go, so a file opened just before that is checked to
    // be the one at the path once locked (else the lock is on a file nobody else sees: try again).
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        std::string why;
        fd = openLockFile(lockFile, why);
        if (fd == kStaleRemoved) continue;
        if (fd < 0) {
            const int e = errno;
            if (holder) *holder = fd == kHeld ? readHolderOf(lockFile) : LockHolder{};
            // What stands under the name stays as it is, and no tool runs: the lock alone keeps
            // other programs' saves out of the files it swaps.
            if (holder && fd == kNoLockFile) holder->refused = noLockText(lockFile, why);
            if (holder && fd == -1) holder->refused = cannotMakeText(lockFile, e);
            return nullptr;
        }
        struct flock fl = wholeFile(F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
            const int e = errno;
            const LockHolder h = readHolder(fd);
            if (e == EAGAIN || e == EACCES || recordIsLive(h)) {
                if (holder) *holder = h;
                ::close(fd);
                return nullptr;
            }
        }
        struct stat a {}, b {};
        if (::fstat(fd, &a) != 0 || ::stat(lockFile.c_str(), &b) != 0 || a.st_ino != b.st_ino || a.st_dev != b.st_dev) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        if (holder) *holder = LockHolder{};
        return nullptr;
    }
    const std::string record = hostName() + "\t" + std::to_string(::getpid()) + "\t" + what + "\n";
    if (::ftruncate(fd, 0) == 0) {  // lets go: the tool lock just locked, given its holder's record
        const ssize_t n = ::pwrite(fd, record.data(), record.size(), 0);
        (void)n;
        ::fsync(fd);
    }
    held()[k] = Held{fd, 1, lockFile};
    return std::unique_ptr<ToolLock>(new ToolLock(k));
}

ToolLock::~ToolLock() {
    std::lock_guard<std::mutex> guard(g_mutex);
    auto it = held().find(file_);
    if (it == held().end() || --it->second.count > 0) return;
    // Removed while still locked, so nobody locks it in between and believes to hold the folder;
    // a file of another user's that was taken as the lock is theirs and stays (unlocked).
    struct stat st {};
    if (it->second.fd >= 0 && ::fstat(it->second.fd, &st) == 0 && st.st_uid == ::geteuid()) {
        struct stat at {};
        if (::lstat(it->second.path.c_str(), &at) == 0 && at.st_dev == st.st_dev && at.st_ino == st.st_ino)
            ::unlink(it->second.path.c_str());  // lets go: the tool lock this program holds, when it still is that very file
    }
    if (it->second.fd >= 0) ::close(it->second.fd);
    held().erase(it);
}

std::optional<LockHolder> LiveHolder(const std::string& lockFile) {
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        if (held().count(key(lockFile))) return std::nullopt;
    }
    // Only a record is a lock: whatever else is under its name holds nothing (and is named).
    const shell::FoundFile f = openRecord(lockFile);
    if (!f.ok()) return std::nullopt;
    struct flock fl = wholeFile(F_WRLCK);
    std::optional<LockHolder> out;
    if (::fcntl(f.fd(), F_OFD_GETLK, &fl) == 0) {
        if (fl.l_type != F_UNLCK) out = readHolder(f.fd());
    } else {
        const LockHolder h = readHolder(f.fd());
        if (recordIsLive(h)) out = h;
    }
    return out;
}

bool ClearStaleLock(const std::string& folder) {
    const std::string lockFile = FolderLockFile(folder);
    struct stat st {};
    if (::lstat(lockFile.c_str(), &st) != 0) return false;
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        if (held().count(key(lockFile))) return false;
    }
    if (LiveHolder(lockFile)) return false;
    // Taken and let go: the last holder removes the file, so nobody believes to hold it meanwhile.
    { const auto lock = ToolLock::acquire(lockFile, "後始末"); }
    return ::lstat(lockFile.c_str(), &st) != 0;
}

namespace {

using shell::kOpenRecordPrefix;

std::unique_ptr<ToolLock>& openRecord() {
    static std::unique_ptr<ToolLock> record;
    return record;
}

std::string userName() {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) return pw->pw_name;
    if (const char* u = std::getenv("USER"); u && *u) return u;
    return std::to_string(::getuid());
}

}  // namespace

void NoteValuationFileOpen(const std::string& folder) {
    openRecord().reset();
    std::string name = std::string(kOpenRecordPrefix) + hostName() + "-" + std::to_string(::getpid());
    for (char& c : name)
        if (c == '/') c = '_';
    openRecord() = ToolLock::acquire((std::filesystem::path(folder) / name).string(), userName());
}

void NoteValuationFileClosed() { openRecord().reset(); }

std::vector<LockHolder> OthersWithValuationFileOpen(const std::string& folder) {
    std::vector<LockHolder> others;
    std::error_code ec;
    std::vector<std::pair<std::string, struct stat>> stale;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(kOpenRecordPrefix, 0) != 0) continue;
        const std::string file = e.path().string();
        {
            std::lock_guard<std::mutex> guard(g_mutex);
            if (held().count(key(file))) continue;  // this program's own
        }
        const shell::FoundFile f = shell::openFoundFile(folder, name, {shell::FoundOwner::AnyWriter, kMaxRecord});
        if (!f.ok()) continue;  // no record (named by the look), or gone meanwhile
        struct flock fl = wholeFile(F_WRLCK);
        const LockHolder h = readHolder(f.fd());
        if (::fcntl(f.fd(), F_OFD_GETLK, &fl) == 0 ? fl.l_type != F_UNLCK : recordIsLive(h)) {
            others.push_back(h);
            continue;
        }
        // A program that ended without letting go (killed), on whatever computer: its record goes,
        // but one whose program of this computer started before it was written and still runs may
        // be about to lock it. Another user's record is theirs: it counts for nothing, is left
        // where it is and is named.
        const bool mayBeLocking = h.host == hostName() && recordIsLive(h) && h.pid != static_cast<long>(::getpid());
        if (f.status().st_uid != ::geteuid()) {
            // Its lock free though its program runs here, or on a share whose locks do not reach
            // this program (which then tells nothing of the others' locks): open there for all that
            // is known.
            if (mayBeLocking || (recordIsLive(h) && !shell::sharedLocksLook(folder).empty())) {
                others.push_back(h);
                continue;
            }
            shell::noteUntrustedFile(file, "他の利用者（" + f.ownerName() + "）の、誰も開いていない記録です", &f.status());
        } else if (!mayBeLocking) {
            stale.emplace_back(file, f.status());
        }
    }
    // Each goes only while its name still holds the record looked at.
    for (const auto& [file, seen] : stale) {
        struct stat now {};
        // lets go: an open record of a program that no longer runs, when it still is that very file
        if (::lstat(file.c_str(), &now) == 0 && now.st_dev == seen.st_dev && now.st_ino == seen.st_ino) ::unlink(file.c_str());
    }
    return others;
}

std::string OpenByOthersText(const std::vector<LockHolder>& others) {
    std::string text;
    for (const LockHolder& h : others) {
        // The user is the record's owner as the file system has it; what the record says of itself
        // is its claim, said as such where it names someone else.
        const std::string user = !h.owner.empty() ? h.owner : h.what.empty() ? std::string("（不明）") : h.what;
        const std::string claim = !h.owner.empty() && h.what != h.owner
                                      ? "記録の上では利用者 " + (h.what.empty() ? std::string("（不明）") : h.what) + "、"
                                      : std::string();
        text += (text.empty() ? "" : "\n") + std::string("利用者 ") + user + "（" + claim + "コンピュータ名 " +
                (h.host.empty() ? std::string("（不明）") : h.host) + "、プロセス番号 " + std::to_string(h.pid) + "）";
    }
    return text;
}

void InstallToolWriteGuard() { dao::setWriteGuard(&toolWriteGuard); }

namespace {
// In force wherever the tools are linked in; the start-up installs it as well.
const bool g_toolGuardInstalled = (InstallToolWriteGuard(), true);
}  // namespace

}  // namespace core
