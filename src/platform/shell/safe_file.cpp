#include "platform/shell/safe_file.h"
#include "platform/shell/digest.h"
#include "platform/shell/file_faults.h"
#include "platform/shell/files.h"
#include "platform/shell/found_file.h"
#include "platform/shell/presence.h"
#include "platform/shell/read_file.h"
#include "platform/shell/replacement.h"
#include "platform/text/whole_number.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace shell {
namespace {

constexpr const char* kTempPrefix = ".~";
constexpr const char* kTempSuffix = ".tmp";
constexpr std::size_t kMaxStem = 120;  // bytes of the target's name kept in a temporary's name
constexpr time_t kLegacyAge = 3600;    // older forms carry no process id: removed after an hour

std::string hostTag() {
    static const std::string tag = [] {
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) != 0) host[0] = 0;
        std::uint32_t h = 2166136261u;
        for (const char* p = host; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08x", h);
        return std::string(buf);
    }();
    return tag;
}

std::string randomTag() {
    static thread_local std::mt19937_64 gen([] {
        std::random_device rd;
        return (static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^ static_cast<std::uint64_t>(::getpid());
    }());
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s(6, 'x');
    for (char& c : s) c = alphabet[gen() % (sizeof alphabet - 1)];
    return s;
}

// The target's name cut to kMaxStem bytes, never inside a UTF-8 sequence.
std::string stemOf(std::string_view name) {
    if (name.size() <= kMaxStem) return std::string(name);
    std::size_t n = kMaxStem;
    while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    return std::string(name.substr(0, n));
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string leafName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporaryName(std::string_view stem) {
    return std::string(kTempPrefix) + stemOf(stem) + "." + hostTag() + "-" + std::to_string(::getpid()) + "-" +
           randomTag() + kTempSuffix;
}

// The group's share of a new entry in a shared folder: what its owner may do, given to the group.
mode_t sharedMode(mode_t mode, bool folder) {
    mode_t add = 0;
    if (mode & S_IRUSR) add |= S_IRGRP;
    if (mode & S_IWUSR) add |= S_IWGRP;
    if (folder || (mode & S_IXUSR)) add |= S_IXGRP;
    return (mode & 07777) | add;
}

// A new file created exclusively, never through a link; 0666 less the umask unless told otherwise.
// `folderFd`: the folder opened before (AT_FDCWD: `folder` by its path); `name` gets its name there.
int createExclusiveAt(int folderFd, const std::string& folder, std::string_view stem, std::string& path, std::string& name,
                      mode_t mode, int& err) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(stem);
        path = joinPath(folder, name);
        int fd = ::openat(folderFd, folderFd == AT_FDCWD ? path.c_str() : name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            err = errno;
            path.clear();
            return -1;
        }
    }
    err = EEXIST;
    path.clear();
    return -1;
}

int createExclusive(const std::string& folder, std::string_view stem, std::string& path, mode_t mode, int& err) {
    std::string name;
    return createExclusiveAt(AT_FDCWD, folder, stem, path, name, mode, err);
}

// A path reached through another user's link is none of the program's to make or write a file at:
// named, with EPERM.
bool throughForeignLink(const std::string& path, int* err) {
    const ForeignLink l = foreignLinkOn(path);
    if (!l.found()) return false;
    noteUntrustedFile(path, l.why(path));
    if (err) *err = EPERM;
    return true;
}

std::string describe(const char* what, const std::string& path, int err) {
    return std::string(what) + ": " + path + " (" + std::strerror(err) + ")";
}

bool processRuns(long pid) {
    if (pid <= 0) return true;  // not ours to judge
    if (::kill(static_cast<pid_t>(pid), 0) != 0) return errno == EPERM;
    // A process that ended and is not yet waited for (killed, its files and locks let go) runs nothing.
    char path[40];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* f = std::fopen(path, "re");
    if (!f) return true;
    char line[512] = {};
    const std::size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    const char* nameEnd = std::strrchr(line, ')');
    return !(n > 0 && nameEnd && nameEnd[1] == ' ' && nameEnd[2] == 'Z');
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string_view withoutCompanion(std::string_view name) {
    for (std::string_view c : {"-journal", "-wal", "-shm"})
        if (endsWith(name, c)) return name.substr(0, name.size() - c.size());
    return name;
}

// Host tag and process id of a temporary's name; false when the name is not one.
bool parseTemporary(std::string_view name, std::string& host, long& pid) {
    name = withoutCompanion(name);
    if (name.substr(0, 2) != kTempPrefix || !endsWith(name, kTempSuffix)) return false;
    name.remove_suffix(4);
    // ... "." host(8) "-" pid "-" random(6)
    if (name.size() < 2 + 1 + 8 + 1 + 1 + 1 + 6) return false;
    std::string_view random = name.substr(name.size() - 6);
    name.remove_suffix(6);
    if (name.back() != '-') return false;
    name.remove_suffix(1);
    std::size_t dash = name.rfind('-');
    if (dash == std::string_view::npos) return false;
    std::string_view pidText = name.substr(dash + 1);
    if (!allDigits(pidText) || pidText.size() > 9 || dash < 9 || name[dash - 9] != '.') return false;
    std::string_view hostText = name.substr(dash - 8, 8);
    for (char c : hostText)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    for (char c : random)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    host.assign(hostText);
    pid = text::leadingWholeNumber<long>(pidText, 0, std::numeric_limits<pid_t>::max()).value_or(0);
    return true;
}

// "~<name>.<pid>-<n>.building": the database creator's earlier temporaries.
bool parseBuilding(std::string_view name, long& pid) {
    name = withoutCompanion(name);
    if (name.empty() || name[0] != '~' || !endsWith(name, ".building")) return false;
    name.remove_suffix(9);
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string_view tail = name.substr(dot + 1);
    std::size_t dash = tail.find('-');
    if (dash == std::string_view::npos || !allDigits(tail.substr(0, dash)) || !allDigits(tail.substr(dash + 1)))
        return false;
    pid = text::leadingWholeNumber<long>(tail.substr(0, dash), 0, std::numeric_limits<pid_t>::max()).value_or(0);
    return true;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// ".<name>.ini.XXXXXX" (the profile writer's earlier temporaries) and the fixed-name temporaries of
// earlier versions.
bool isLegacyTemporary(std::string_view name) {
    for (std::string_view tail : {".protect-tmp", ".join-part", ".extract-part", ".old-members"})
        if (endsWith(name, tail) && name.size() > tail.size()) return true;
    if (name.size() < 1 + 4 + 7 || name[0] != '.') return false;
    std::string_view random = name.substr(name.size() - 6);
    for (char c : random)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    if (name[name.size() - 7] != '.') return false;
    std::string_view ext = name.substr(name.size() - 11, 4);
    std::string e;
    for (char c : ext) e.push_back(lowerAscii(c));
    return e == ".ini";
}

void removeTree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);  // lets go for its callers
}

}  // namespace

// ---- SafeWriter ---------------------------------------------------------------------------------

SafeWriter::SafeWriter() = default;

SafeWriter::SafeWriter(const std::string& target, FileAccess access) { open(target, access); }  // lets go for its callers

SafeWriter::~SafeWriter() { discard(); }

void SafeWriter::fail(int err, const std::string& why) {
    if (error_ != 0) return;
    error_ = err == 0 ? EIO : err;
    errorText_ = why;
}

bool SafeWriter::open(const std::string& target, unsigned newFileMode) {
    return openFor(target, newFileMode, FileAccess::Usual);  // lets go for its callers
}

bool SafeWriter::open(const std::string& target, FileAccess access) {
    return openFor(target, access == FileAccess::Usual ? 0666 : 0600, access);  // lets go for its callers
}

bool SafeWriter::openIn(const std::string& workFolder, const std::string& target, FileAccess access) {
    return openFor(target, access == FileAccess::Usual ? 0666 : 0600, access, workFolder);  // lets go for its callers
}

bool SafeWriter::openIn(const std::string& workFolder, const std::string& target, unsigned newFileMode) {
    return openFor(target, newFileMode, FileAccess::Usual, workFolder);  // lets go for its callers
}

bool SafeWriter::openFor(const std::string& targetGiven, unsigned newFileMode, FileAccess access, const std::string& workFolder) {
    const bool ownerOnly = access != FileAccess::Usual;
    // A file that exists in another letter case is the one replaced.
    const std::string targetIn = resolveCase(targetGiven);
    discard();
    digest_.reset();
    error_ = 0;
    errorText_.clear();
    written_ = 0;
    target_ = targetIn;
    if (targetIn.empty()) {
        fail(ENOENT, "ファイル名がありません。");
        return false;
    }
    // Another user's link, the target's or a folder's on the way, would take what is written to a
    // file of their choosing (one they planted while the folder stood open to them), or have the
    // user overwrite a file of their own: only links of the user's or the system's are followed,
    // on the walk that also gives the folder the temporary is made in and renamed in.
    ReachedPath at = reachPath(targetIn);
    if (at.link().found()) {
        noteUntrustedFile(targetIn, at.link().why(targetIn));
        fail(EPERM, describe("他の利用者が置いたリンクには書き込みません", targetIn, EPERM));
        return false;
    }
    existed_ = at.ok();
    if (!existed_) {
        const int err = at.error() != 0 ? at.error() : ENOENT;
        struct stat ls {};
        // A link of the user's that leads nowhere is left as it is.
        if (::lstat(targetIn.c_str(), &ls) == 0 && S_ISLNK(ls.st_mode)) {
            fail(err, describe("リンク先がありません", targetIn, err));
            return false;
        }
        if (!(at.missing() && at.folder() >= 0)) {
            fail(err, describe("一時ファイルを作成できません", targetIn, err));
            return false;
        }
    }
    target_ = at.physicalPath();
    targetName_ = at.leaf();
    folder_ = ::fcntl(at.folder(), F_DUPFD_CLOEXEC, 0);
    if (folder_ < 0) {
        fail(errno, describe("一時ファイルを作成できません", targetIn, errno));
        return false;
    }
    struct stat st = at.status();
    if (existed_) {
        if (!S_ISREG(st.st_mode)) {
            fail(EISDIR, describe("ファイルではありません", targetIn, EISDIR));
            return false;
        }
        // A read-only file stays as it is, as an in-place write would have left it.
        const std::string self = "/proc/self/fd/" + std::to_string(at.fd());
        if (::access(self.c_str(), W_OK) != 0 && (errno != ENOENT || ::access(target_.c_str(), W_OK) != 0)) {
            fail(errno, describe("書き込みが禁止されています", targetIn, errno));
            return false;
        }
        mode_ = ownerOnly ? 0600 : st.st_mode & 07777;
    }
    if (!workFolder.empty()) {
        workFolder_ = ::open(workFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (workFolder_ < 0) {
            fail(errno, describe("一時ファイルを作成できません", workFolder, errno));
            return false;
        }
    }
    // Nothing where the folder's locks do not reach another member who uses it.
    if (std::string why = writeRefusal(folderOf(target_), &present_); !why.empty()) {
        fail(EBUSY, why + "\n[" + targetIn + "]");
        return false;
    }
    // A temporary beside the target, in a folder a start does not clear, is noted first.
    if (workFolder.empty()) noteWorkFilesIn(folderOf(target_));
    int err = 0;
    fd_ = createExclusiveAt(tempFolder(), workFolder.empty() ? folderOf(target_) : workFolder, leafName(target_), temp_, tempName_,
                            existed_ || ownerOnly ? 0600 : (newFileMode & 07777), err);
    if (fd_ < 0) {
        fail(err, describe("一時ファイルを作成できません", targetIn, err));
        return false;
    }
    if (existed_) {
        // Owner and mode of the replaced file carry over (the owner only where we may set it).
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0) { /* not permitted: ours it is */ }
        if (::fchmod(fd_, mode_) != 0) fail(errno, describe("書き込めません", targetIn, errno));
    } else if (ownerOnly && ::fchmod(fd_, 0600) != 0) {
        // Read and write for the owner whatever the umask took away.
        fail(errno, describe("書き込めません", targetIn, errno));
    }
    // In an office's shared folder the group has the owner's share, also of a file for its owner
    // only (others never), but a secret's; a file replaced keeps its own mode.
    if (ok() && (!existed_ || access == FileAccess::OwnerOnly) && access != FileAccess::Secret)
        shareWithFolder(fd_, folderOf(target_));
    return ok();
}

namespace {

std::mutex ownFolderMutex;
std::string userProgramFolder;  // resolved; empty while none is named

std::string realFolder(const std::string& folder) {
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (!real) return {};
    std::string out(real);
    std::free(real);
    return out;
}

// The folder, where its links lead, is the user's own program folder or lies in it.
bool inOwnFolder(const std::string& folder) {
    std::string own;
    {
        std::lock_guard<std::mutex> lock(ownFolderMutex);
        own = userProgramFolder;
    }
    if (own.empty()) return false;
    const std::string real = realFolder(folder);
    return !real.empty() && real.compare(0, own.size(), own) == 0 &&
           (real.size() == own.size() || own == "/" || real[own.size()] == '/');
}

bool sharedFolderStat(const std::string& folder, struct stat& st) {
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // The system's temporary folder: anyone may write it, and only owners remove what is theirs.
    if ((st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH)) return false;
    return (st.st_mode & (S_IWGRP | S_ISGID)) != 0 && !inOwnFolder(folder);
}

// The group a set-group-id folder gives its entries, and the bit its folders carry; then the mode.
template <typename Own, typename Mode>
void share(const struct stat& folder, struct stat st, Own own, Mode mode) {
    if (st.st_uid != ::geteuid()) return;
    if ((folder.st_mode & S_ISGID) && st.st_gid != folder.st_gid && own(folder.st_gid) == 0) st.st_gid = folder.st_gid;
    mode_t wanted = sharedMode(st.st_mode, S_ISDIR(st.st_mode));
    if (S_ISDIR(st.st_mode) && (folder.st_mode & S_ISGID) && st.st_gid == folder.st_gid) wanted |= S_ISGID;
    // A change of group takes the set-group-id bit off a folder: the mode is set again in any case.
    if (mode(wanted) != 0) { /* the umask's mode stays */ }
}

}  // namespace

bool isSharedFolder(const std::string& folder) {
    struct stat st {};
    return sharedFolderStat(folder, st);
}

bool onThisComputersDisk(unsigned long fileSystemType, dev_t device) {
    switch (fileSystemType) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
    case 0x794C7630:  // overlay
    case 0xF2F52010:  // f2fs
    case 0x2FC12FC1:  // zfs
    case 0xCA451A4E:  // bcachefs
    case 0x3153464A:  // jfs
    case 0x52654973:  // reiserfs
    case 0x3434:      // nilfs
    case 0x4D44:      // FAT (a USB stick, a card)
    case 0x2011BAB0:  // exFAT
    case 0x7366746E:  // ntfs3
    case 0x5346544E:  // ntfs
    case 0x482B:      // HFS+
    case 0x9660:      // a CD
    case 0x15013346:  // UDF
    case 0x73717368:  // squashfs
        return true;
    // FUSE over a disk of this computer (ntfs-3g, exfat-fuse) has the disk's device number; one
    // that a program serves (sshfs, bindfs) has none.
    case 0x65735546: return major(device) != 0;
    default: return false;
    }
}

bool othersMayWriteInto(const std::string& folder) {
    struct stat st {};
    if (sharedFolderStat(folder, st)) return true;
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || inOwnFolder(folder)) return false;
    if ((st.st_mode & S_IWOTH) && !(st.st_mode & S_ISVTX)) return true;
    struct statfs fs {};
    return ::statfs(folder.empty() ? "." : folder.c_str(), &fs) != 0 || !onThisComputersDisk(static_cast<unsigned long>(fs.f_type), st.st_dev);
}

void keepOthersFromWriting() {
    const mode_t mask = ::umask(0);
    ::umask(mask | S_IWGRP | S_IWOTH);
}

void setOwnFolder(const std::string& folder) {
    std::string real = folder.empty() ? std::string() : realFolder(folder);
    std::lock_guard<std::mutex> lock(ownFolderMutex);
    userProgramFolder = std::move(real);
}

std::string ownFolder() {
    std::lock_guard<std::mutex> lock(ownFolderMutex);
    return userProgramFolder;
}

namespace {
std::vector<std::string> privateWorkFolders;  // as their parents resolve, guarded by ownFolderMutex
}  // namespace

void setPrivateWorkFolders(const std::vector<std::string>& folders) {
    std::vector<std::string> resolved;
    for (const std::string& folder : folders) {
        const fs::path p = fs::path(folder).lexically_normal();
        const std::string parent = realFolder(p.parent_path().string());
        if (!parent.empty() && !p.filename().empty()) resolved.push_back((fs::path(parent) / p.filename()).string());
    }
    std::lock_guard<std::mutex> lock(ownFolderMutex);
    privateWorkFolders = std::move(resolved);
}

bool inPrivateWorkFolder(const std::string& parent, const std::string& name) {
    std::vector<std::string> work;
    {
        std::lock_guard<std::mutex> lock(ownFolderMutex);
        work = privateWorkFolders;
    }
    if (work.empty()) return false;
    const std::string real = realFolder(parent);
    if (real.empty()) return false;
    const std::string made = (fs::path(real) / name).string();
    for (const std::string& w : work)
        if (made.compare(0, w.size(), w) == 0 && (made.size() == w.size() || made[w.size()] == '/')) return true;
    return false;
}

void shareWithFolder(int fd, const std::string& folder) {
    struct stat parent {}, st {};
    if (!sharedFolderStat(folder, parent) || ::fstat(fd, &st) != 0) return;
    share(parent, st, [fd](gid_t g) { return ::fchown(fd, static_cast<uid_t>(-1), g); },
          [fd](mode_t m) { return ::fchmod(fd, m); });
}

void shareWithFolder(const std::string& path) {
    struct stat parent {}, st {};
    if (!sharedFolderStat(folderOf(path), parent) || ::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
    share(parent, st, [&path](gid_t g) { return ::lchown(path.c_str(), static_cast<uid_t>(-1), g); },
          [&path](mode_t m) { return ::chmod(path.c_str(), m); });
}

void shareTreeWithFolder(const std::string& path) {
    shareWithFolder(path);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !isSharedFolder(path)) return;
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
        ::closedir(dir);
    }
    for (const std::string& name : names) shareTreeWithFolder(joinPath(path, name));
}

namespace {

thread_local std::string t_createRefusal;

// Nothing where the folder's locks do not reach another member who uses it: true, with errno EBUSY
// and createRefusal() saying why.
bool refusedIn(const std::string& folder, const std::string& path) {
    t_createRefusal = writeRefusal(folder);
    if (t_createRefusal.empty()) return false;
    t_createRefusal += "\n[" + path + "]";
    errno = EBUSY;
    return true;
}

}  // namespace

std::string createRefusal() { return t_createRefusal; }

bool createRefusedIn(const std::string& folder, const std::string& path) {
    t_createRefusal.clear();
    return refusedIn(folder, path);
}

int createFile(const std::string& path, int flags, unsigned mode) {
    t_createRefusal.clear();
    // Made in the folder its path was walked to: a folder on the way swapped since leads nowhere else.
    const ReachedPath at = reachPath(path, /*followLast=*/false);
    if (at.link().found()) {
        noteUntrustedFile(path, at.link().why(path));
        errno = EPERM;
        return -1;
    }
    if (at.folder() < 0) {
        errno = at.error() != 0 ? at.error() : ENOENT;
        return -1;
    }
    if (refusedIn(at.folderPath(), path)) return -1;
    const bool existed = (flags & O_EXCL) == 0 && at.ok();
    // lets go for its callers
    const int fd = ::openat(at.folder(), at.leaf().c_str(), flags | O_CREAT | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(mode & 07777));
    if (fd >= 0 && !existed) {
        const int saved = errno;
        shareWithFolder(fd, at.folderPath());
        errno = saved;
    }
    return fd;
}

int createFileAt(int folderFd, const std::string& name, int flags, unsigned mode) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::openat(folderFd, name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode & 07777));
    if (fd >= 0 && ::fchmod(fd, static_cast<mode_t>(mode & 07777)) != 0) { /* the umask's mode stays */ }
    return fd;
}

int createUniqueFile(std::string& pattern, int suffixLength) {
    const int fd = ::mkstemps(pattern.data(), suffixLength);
    if (fd >= 0) shareWithFolder(fd, folderOf(pattern));
    return fd;
}

bool SafeWriter::write(const void* data, std::size_t size) {
    if (fd_ < 0) {
        if (error_ == 0) fail(EBADF, "書き込み用に開いたファイルがありません。");
        return false;
    }
    if (error_ != 0) return false;
    if (digest_) {
        if (const int err = faults::step(faults::Step::Write, temp_)) {
            fail(err, describe("書き込めません", target_, err));
            return false;
        }
        digest_->add(data, size);
    }
    return writeRaw(data, size);
}

bool SafeWriter::writeRaw(const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno, describe("書き込めません", target_, errno));
            return false;
        }
        if (n == 0) {
            fail(ENOSPC, describe("書き込めません", target_, ENOSPC));
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
        written_ += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool SafeWriter::copyFrom(int source, std::uint64_t size) {
    if (fd_ < 0) {
        if (error_ == 0) fail(EBADF, "書き込み用に開いたファイルがありません。");
        return false;
    }
    if (error_ != 0) return false;
    // Pieces of 8 MB: a large file is many steps a test may fail, as a copy of its blocks would be.
    constexpr std::uint64_t kPiece = 8u << 20;
    bool bySystem = true;
    std::string block;
    for (std::uint64_t left = size; left > 0;) {
        if (const int err = faults::step(faults::Step::Write, temp_)) {
            fail(err, describe("書き込めません", target_, err));
            return false;
        }
        const std::size_t piece = static_cast<std::size_t>(std::min(left, kPiece));
        ssize_t n = -1;
        if (bySystem) {
            n = ::copy_file_range(source, nullptr, fd_, nullptr, piece, 0);  // lets go: into the writer's own temporary, made new for this write
            // A disk or a kind of file the system cannot copy between: the bytes pass through here.
            if (n < 0 && errno != EINTR && errno != ENOSPC && errno != EFBIG && errno != EDQUOT && errno != EIO) bySystem = false;
            if (n < 0 && errno == EINTR) continue;
        }
        if (!bySystem) {
            if (block.empty()) block.resize(1 << 20);
            n = ::read(source, block.data(), std::min(piece, block.size()));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                fail(errno, describe("ファイルを読めません", target_, errno));
                return false;
            }
            if (n > 0 && !writeRaw(block.data(), static_cast<std::size_t>(n))) return false;
        } else if (n < 0) {
            fail(errno, describe("書き込めません", target_, errno));
            return false;
        } else {
            written_ += static_cast<std::uint64_t>(n);
        }
        if (n == 0) break;  // the source ended early: the caller finds the size changed
        left -= std::min(left, static_cast<std::uint64_t>(n));
    }
    // Its writing out starts now, while the next member is copied; the flush at the commit waits for it.
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    return true;
}

bool SafeWriter::finish(bool replace) {
    if (fd_ < 0 && !(unflushed_ && !temp_.empty())) {
        if (error_ == 0) fail(EBADF, "書き込み用に開いたファイルがありません。");
        discard();
        return false;
    }
    // A temporary closed unflushed was flushed with its batch before this.
    const bool flush = !unflushed_ && !inScratchFolder(target_);
    if (fd_ >= 0) {
        if (error_ == 0 && flush && ::fsync(fd_) != 0) fail(errno, describe("書き込めません", target_, errno));
        if (::close(fd_) != 0 && error_ == 0) fail(errno, describe("書き込めません", target_, errno));
        fd_ = -1;
    }
    if (error_ == 0) {
        if (replace) {
            if (::renameat(tempFolder(), tempName_.c_str(), folder_, targetName_.c_str()) != 0)  // lets go for its callers
                fail(errno, describe("置き換えられません", target_, errno));
        } else if (workFolder_ >= 0) {
            // lets go: a second name for the new file only, never one that is there
            if (::linkat(workFolder_, tempName_.c_str(), folder_, targetName_.c_str(), 0) != 0)
                fail(errno, describe(errno == EEXIST ? "同じ名前のファイルがあります" : "作成できません", target_, errno));
            else
                // lets go: the temporary's own name, once the target's name holds it
                ::unlinkat(workFolder_, tempName_.c_str(), 0);
        } else {
            int err = 0;
            if (!renameNoReplaceAt(folder_, tempName_, targetName_, &err))
                fail(err, describe(err == EEXIST ? "同じ名前のファイルがあります" : "作成できません", target_, err));
        }
    }
    if (error_ != 0) {
        discard();
        return false;
    }
    temp_.clear();
    if (flush) {
        const int folder = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    ::close(folder_);
    folder_ = -1;
    letGoOfFolders();
    return true;
}

// lets go: the name the writer was opened for, which is judged where it is opened
bool SafeWriter::commit() { return finish(true); }

std::string SafeWriter::release() {
    if (fd_ < 0) {
        if (error_ == 0) fail(EBADF, "書き込み用に開いたファイルがありません。");
        discard();
        return {};
    }
    if (error_ == 0) {
        if (const int err = digest_ ? faults::step(faults::Step::Flush, temp_) : 0) fail(err, describe("書き込めません", target_, err));
        else if (!inScratchFolder(temp_) && ::fsync(fd_) != 0) fail(errno, describe("書き込めません", target_, errno));
    }
    if (::close(fd_) != 0 && error_ == 0) fail(errno, describe("書き込めません", target_, errno));
    fd_ = -1;
    if (error_ != 0) {
        discard();
        return {};
    }
    std::string path = std::move(temp_);
    temp_.clear();
    if (folder_ >= 0) ::close(folder_);
    folder_ = -1;
    letGoOfFolders();
    return path;
}

void SafeWriter::keepDigest() {
    if (!digest_) digest_ = std::make_shared<Digest>();
}

std::string SafeWriter::digest() const { return digest_ ? digest_->hex() : std::string(); }

void SafeWriter::letGoOfFolders() {
    if (workFolder_ >= 0) ::close(workFolder_);
    workFolder_ = -1;
    present_.reset();
}

bool SafeWriter::closeUnflushed() {
    if (fd_ < 0) {
        if (error_ == 0) fail(EBADF, "書き込み用に開いたファイルがありません。");
        return false;
    }
    if (::close(fd_) != 0 && error_ == 0) fail(errno, describe("書き込めません", target_, errno));
    fd_ = -1;
    unflushed_ = true;
    return error_ == 0;
}

bool SafeWriter::commitNew() { return finish(false); }  // lets go: never takes a name that is there (EEXIST)

void SafeWriter::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        if (tempFolder() >= 0) ::unlinkat(tempFolder(), tempName_.c_str(), 0);  // lets go: the writer's own temporary
        else ::unlink(temp_.c_str());  // lets go: the writer's own temporary
        temp_.clear();
    }
    if (folder_ >= 0) {
        ::close(folder_);
        folder_ = -1;
    }
    letGoOfFolders();
}

// ---- Helpers ------------------------------------------------------------------------------------

bool writeFileSafely(const std::string& target, std::string_view bytes, std::string* why, FileAccess access) {
    SafeWriter w(target, access);  // lets go for its callers
    w.write(bytes);
    bool done = w.commit();
    if (!done && why) *why = w.errorText();
    return done;
}

namespace {

// The source's bytes into a writer opened for the target; 0 or errno (the writer holds what failed).
int copyInto(const std::string& sourceGiven, const std::string& target, SafeWriter& w, std::string* why,
             const FileAccess* access = nullptr, const std::string* workFolder = nullptr) {
    const std::string source = resolveCase(sourceGiven);
    std::string refusal;
    int in = openToRead(source, &refusal);
    if (in < 0) {
        int err = errno;
        if (why)
            *why = err == EISDIR ? describe("ファイルではありません", source, err)
                   : refusal.empty() || err == ENOENT ? describe("ファイルを読めません", source, err)
                                                       : "ファイルを読めません: " + refusal;
        return err;
    }
    struct stat st {};
    ::fstat(in, &st);
    // A copy of a file only its owner may read stays so, but in a shared folder, where what is made
    // is the group's (a restore's files come from a private staging folder).
    const bool ownerOnly = (st.st_mode & 077) == 0 && !isSharedFolder(folderOf(resolveCase(target)));
    // lets go for its callers
    const bool opened = workFolder ? (ownerOnly || (access && *access != FileAccess::Usual) ? w.openIn(*workFolder, target, FileAccess::OwnerOnly)
                                                : w.openIn(*workFolder, target, static_cast<unsigned>(st.st_mode & 0777)))
                        : access    ? w.open(target, *access)
                        : ownerOnly ? w.open(target, FileAccess::OwnerOnly)
                                    : w.open(target, st.st_mode & 0777);
    if (!opened) {
        closeReadFile(in);
        if (why) *why = w.errorText();
        return w.error();
    }
    // A replacement's copy is made by the system; its read-back compares it with the source.
    if (workFolder) w.copyFrom(in, static_cast<std::uint64_t>(st.st_size));
    std::string buf(workFolder ? 0 : 1 << 16, '\0');
    while (!workFolder) {
        ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            w.fail(errno, describe("ファイルを読めません", source, errno));
            break;
        }
        if (n == 0) break;
        if (!w.write(buf.data(), static_cast<std::size_t>(n))) break;
    }
    closeReadFile(in);
    if (w.ok() && static_cast<std::uint64_t>(st.st_size) != w.bytesWritten())
        w.fail(EIO, describe("コピー中にファイルが変わりました", source, EIO));
    if (!w.ok()) {
        if (why) *why = w.errorText();
        return w.error() != 0 ? w.error() : EIO;
    }
    return 0;
}

}  // namespace

int copyIntoWorkFolder(const std::string& source, const std::string& target, const std::string& workFolder, SafeWriter& w,
                       std::string* why, FileAccess access) {
    // lets go: into the replacement's own work folder (openIn), never a file that is there
    return copyInto(source, target, w, why, access == FileAccess::Usual ? nullptr : &access, &workFolder);
}

void keepPrivate(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return;
    // In a shared folder the group has the owner's share, others nothing; what the owner took from
    // himself (a file made unreadable on purpose) is not given back.
    const mode_t owner = st.st_mode & 07700;
    const mode_t wanted = isSharedFolder(folderOf(path)) ? sharedMode(owner, false) : owner;
    if ((st.st_mode & 07777) != wanted && ::chmod(path.c_str(), wanted) != 0) return;
    shareWithFolder(path);
}

std::string newTemporaryName(std::string_view stem) { return temporaryName(stem); }

int copyFileSafely(const std::string& source, const std::string& target, std::string* why) {
    SafeWriter w;
    if (int err = copyInto(source, target, w, why)) return err;  // lets go for its callers
    if (!w.commit()) {
        if (why) *why = w.errorText();
        return w.error();
    }
    return 0;
}

int copyFileAs(const std::string& source, const std::string& target, FileAccess access, std::string* why) {
    SafeWriter w;
    if (int err = copyInto(source, target, w, why, &access)) return err;  // lets go for its callers
    if (!w.commit()) {
        if (why) *why = w.errorText();
        return w.error();
    }
    return 0;
}

std::vector<int> copyFilesSafely(const std::vector<std::pair<std::string, std::string>>& copies, bool replace,
                                 const std::function<int(const std::string& temporary, const std::string& target)>& prepare) {
    std::vector<int> result(copies.size(), 0);
    std::vector<SafeWriter> writers(copies.size());
    std::set<std::string> folders;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        result[i] = copyInto(copies[i].first, copies[i].second, writers[i], nullptr);  // lets go for its callers
        if (result[i] == 0 && !writers[i].closeUnflushed()) result[i] = writers[i].error();
        if (result[i] == 0 && prepare && (result[i] = prepare(writers[i].temporaryPath(), copies[i].second)) != 0)
            writers[i].discard();
        if (result[i] == 0) folders.insert(folderOf(writers[i].target()));
    }
    // One flush of each file system the copies went to, before any of them takes its name.
    for (const std::string& folder : folders) {
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        if (::syncfs(fd) != 0)
            for (std::size_t i = 0; i < copies.size(); ++i)
                if (result[i] == 0 && folderOf(writers[i].target()) == folder) result[i] = errno, writers[i].discard();
        ::close(fd);
    }
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (result[i] == 0 && !(replace ? writers[i].commit() : writers[i].commitNew())) result[i] = writers[i].error();
    for (const std::string& folder : folders) syncFolder(folder);
    return result;
}

namespace {

// The names of the folders a run of placeFilesSafely fills, read once each: a target not there as
// spelt is looked for among them in any letter case (as resolveCase does) without listing the folder
// again for every file.
class PlacedFolderNames {
public:
    // The target as the disk spells it; `given` itself when no name matches.
    std::string resolve(const std::string& given) {
        struct stat st {};
        if (::lstat(given.c_str(), &st) == 0) return given;
        const std::string folder = folderOf(given);
        const std::string leaf = leafName(given);
        if (folder.empty() || leaf.empty() || leaf == "." || leaf == "..") return resolveCase(given);
        auto it = byFolder_.find(folder);
        if (it == byFolder_.end()) {
            if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return resolveCase(given);
            it = byFolder_.emplace(folder, read(folder)).first;
        }
        const auto found = it->second.find(folded(leaf));
        return found == it->second.end() ? given : joinPath(folder, found->second);
    }
    // A name just given in `folder`.
    void added(const std::string& path) {
        const auto it = byFolder_.find(folderOf(path));
        if (it != byFolder_.end()) keep(it->second, leafName(path));
    }

private:
    using Names = std::map<std::string, std::string>;  // folded name -> the first spelling in name order
    static std::string folded(std::string name) {
        for (char& c : name) c = lowerAscii(c);
        return name;
    }
    static void keep(Names& names, const std::string& name) {
        auto [it, fresh] = names.emplace(folded(name), name);
        if (!fresh && name < it->second) it->second = name;
    }
    static Names read(const std::string& folder) {
        Names names;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* e = ::readdir(dir))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) keep(names, e->d_name);
            ::closedir(dir);
        }
        return names;
    }
    std::map<std::string, Names> byFolder_;
};

// One file of placeFilesSafely under a second name; false when it must be copied instead (another
// disk, a link or an odd target), with *err set when it failed for good.
bool linkInto(const std::string& sourceGiven, const std::string& targetGiven, PlacedFolderNames& names, int& err,
              std::string& folder) {
    err = 0;
    const std::string source = resolveCase(sourceGiven);
    const std::string target = names.resolve(targetGiven);
    // Through another user's link: left to the copy, which refuses it.
    if (foreignLinkOn(target).found()) return false;
    struct stat ts {};
    const bool existed = ::lstat(target.c_str(), &ts) == 0;
    // What SafeWriter does for these (a link's file, a non-file, a read-only file) it does again.
    if (existed && (!S_ISREG(ts.st_mode) || ::access(target.c_str(), W_OK) != 0)) return false;
    struct stat ss {};
    if (::lstat(source.c_str(), &ss) != 0) {
        err = errno;
        return true;
    }
    // A link of the source's name would be linked itself: only a plain file takes a second name.
    if (!S_ISREG(ss.st_mode)) return false;
    folder = folderOf(target);
    // A new name is made at once; a file replaced is replaced whole by a rename.
    if (!existed) {
        if (::link(source.c_str(), target.c_str()) == 0) {  // lets go: a second name made only where none is
            names.added(target);
            shareWithFolder(target);
            return true;
        }
        if (errno != EEXIST) return false;
        if (::lstat(target.c_str(), &ts) != 0 || !S_ISREG(ts.st_mode) || ::access(target.c_str(), W_OK) != 0) return false;
    }
    std::string temp;
    for (int attempt = 0;; ++attempt) {
        temp = joinPath(folder, temporaryName(leafName(target)));
        if (::link(source.c_str(), temp.c_str()) == 0) break;  // lets go: a second name made only where none is
        if (errno != EEXIST || attempt == 100) return false;
    }
    // Owner and mode of the replaced file carry over, as a copy's would; a file only its owner may
    // read stays so, but in a shared folder.
    if (::chown(temp.c_str(), ts.st_uid, ts.st_gid) != 0) { /* not permitted: ours it is */ }
    if ((ss.st_mode & 077) != 0 || isSharedFolder(folder)) ::chmod(temp.c_str(), ts.st_mode & 07777);
    if (::rename(temp.c_str(), target.c_str()) != 0) {  // lets go for its callers
        err = errno;
        ::unlink(temp.c_str());  // lets go: its own temporary second name
    }
    return true;
}

}  // namespace

std::vector<int> placeFilesSafely(const std::vector<std::pair<std::string, std::string>>& copies) {
    std::vector<int> result(copies.size(), 0);
    std::vector<std::pair<std::string, std::string>> copied;
    std::vector<std::size_t> copiedAt;
    std::set<std::string> folders;
    PlacedFolderNames names;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        std::string folder;
        if (!linkInto(copies[i].first, copies[i].second, names, result[i], folder)) {  // lets go for its callers
            copied.push_back(copies[i]);
            copiedAt.push_back(i);
        } else if (result[i] == 0 && !inScratchFolder(copies[i].second)) {
            folders.insert(folder);
        }
    }
    const std::vector<int> rest = copyFilesSafely(copied);  // lets go for its callers
    for (std::size_t k = 0; k < rest.size(); ++k) result[copiedAt[k]] = rest[k];
    for (const std::string& folder : folders) syncFolder(folder);
    return result;
}

std::string createTemporaryFile(const std::string& target, int* err) {
    t_createRefusal.clear();
    if (throughForeignLink(folderOf(target), err)) return {};
    if (refusedIn(folderOf(target), target)) {
        if (err) *err = EBUSY;
        return {};
    }
    noteWorkFilesIn(folderOf(target));
    std::string path;
    int e = 0;
    int fd = createExclusive(folderOf(target), leafName(target), path, 0666, e);
    if (fd >= 0) shareWithFolder(fd, folderOf(target));
    if (fd < 0) {
        if (err) *err = e;
        return {};
    }
    ::close(fd);
    return path;
}

namespace {

// `noted`: the folder is noted for the next start to clear (a private temporary folder is cleared
// by the first use of one in a later process instead).
std::string makeTemporaryFolder(const std::string& parent, std::string_view stem, int* err, bool noted) {
    if (parent.empty()) {  // no temporary folder fit to hold one
        if (err) *err = EPERM;
        return {};
    }
    t_createRefusal.clear();
    if (throughForeignLink(parent, err)) return {};
    if (noted && refusedIn(parent, parent)) {
        if (err) *err = EBUSY;
        return {};
    }
    // Those of the machine's temporary folder go at the first use of the private folder
    // (removeDeadTemporaryFolders): no note for every later start.
    if (noted && parent != systemTemporaryFolder()) noteWorkFilesIn(parent);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = joinPath(parent, temporaryName(stem));
        if (::mkdir(path.c_str(), 0700) == 0) return path;
        if (errno != EEXIST) {
            if (err) *err = errno;
            return {};
        }
    }
    if (err) *err = EEXIST;
    return {};
}

}  // namespace

std::string createTemporaryFolder(const std::string& parent, std::string_view stem, int* err) {
    return makeTemporaryFolder(parent, stem, err, true);
}

std::string folderNobodyElseMovesIn(const std::string& folder) {
    if (folder.empty() || folder.front() != '/') return {};
    char resolved[PATH_MAX];
    if (!::realpath(folder.c_str(), resolved)) return {};
    const std::string whole = resolved;
    for (std::size_t end = whole.size();;) {
        const std::string at = end == 0 ? std::string("/") : whole.substr(0, end);
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
        if (st.st_uid != 0 && st.st_uid != ::geteuid()) return {};
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0) return {};
        if (end == 0) break;
        end = whole.rfind('/', end - 1);
    }
    return whole;
}

std::string systemTemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && *tmp == '/') {
        if (std::string safe = folderNobodyElseMovesIn(tmp); !safe.empty()) return safe;
    }
    return folderNobodyElseMovesIn("/tmp");
}

namespace {

constexpr std::string_view kPrivateStem = "merovin-private";
std::mutex g_privateMutex;
// Never destroyed: the folder is removed by the end of the process, after other statics may be gone.
std::string& privatePath() {
    static auto* path = new std::string;
    return *path;
}
pid_t g_privateMaker = 0;

bool ownPrivateFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

}  // namespace

void removeDeadTemporaryFolders(std::string_view olderForm) {
    const std::string root = systemTemporaryFolder();
    DIR* d = ::opendir(root.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    const time_t now = std::time(nullptr);
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        std::string host;
        long pid = 0;
        if (parseTemporary(name, host, pid) && !isReplacementWork(name) && host == hostTag() && !processRuns(pid)) {
            stale.push_back(name);
        } else if (!olderForm.empty() && name.size() == olderForm.size() + 6 && name.rfind(olderForm, 0) == 0) {
            struct stat st {};
            if (::lstat(joinPath(root, name).c_str(), &st) == 0 && now - st.st_mtime > 3600) stale.push_back(name);
        }
    }
    ::closedir(d);
    for (const std::string& name : stale) {
        const std::string path = joinPath(root, name);
        struct stat st {};
        // lets go: the private temporary folders of this user's processes of this machine that no longer run
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) removeTree(path);
    }
}

std::string privateTemporaryFolder() {
    std::lock_guard<std::mutex> lock(g_privateMutex);
    std::string& path = privatePath();
    if (g_privateMaker == ::getpid() && ownPrivateFolder(path)) return path;
    // Removed as the process ends, by the process that made it (not by a child that ends as it does).
    struct AtEnd {
        ~AtEnd() {
            const std::string& made = privatePath();
            if (!made.empty() && g_privateMaker == ::getpid() && ownPrivateFolder(made)) removeTree(made);  // lets go: the process's own private temporary folder, as the process ends
        }
    };
    static AtEnd atEnd;
    if (g_privateMaker != ::getpid()) removeDeadTemporaryFolders({});
    path = makeTemporaryFolder(systemTemporaryFolder(), kPrivateStem, nullptr, false);
    g_privateMaker = ::getpid();
    return path;
}

bool inPrivateTemporaryFolder(const std::string& path) {
    // Where the path leads, not how it is spelt: "private/../office" is the office.
    std::string real = realFolder(path);
    if (real.empty()) {
        std::error_code ec;
        real = fs::absolute(fs::path(path.empty() ? "." : path), ec).lexically_normal().string();
        if (ec) return false;
    }
    while (real.size() > 1 && real.back() == '/') real.pop_back();
    std::lock_guard<std::mutex> lock(g_privateMutex);
    const std::string& own = privatePath();
    return g_privateMaker == ::getpid() && !own.empty() && (real == own || real.rfind(own + "/", 0) == 0);
}

TemporaryFolder::TemporaryFolder(const std::string& parent, std::string_view stem)
    : path_(createTemporaryFolder(parent, stem)) {}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    // lets go: the temporary folder it made itself, with what it holds
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

bool renameNoReplace(const std::string& from, const std::string& to, int* err) {
    return renameNoReplaceAt(AT_FDCWD, from, to, err);
}

bool renameNoReplaceAt(int folderFd, const std::string& from, const std::string& to, int* err) {
    // lets go: renamed only where no name is (RENAME_NOREPLACE)
    if (::renameat2(folderFd, from.c_str(), folderFd, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    int e = errno;
    if (e != EINVAL && e != ENOSYS && e != ENOTSUP) {
        if (err) *err = e;
        return false;
    }
    // A file system without the flag: a hard link fails on an existing name as well.
    if (::linkat(folderFd, from.c_str(), folderFd, to.c_str(), 0) == 0) {  // lets go: a second name made only where none is
        ::unlinkat(folderFd, from.c_str(), 0);  // lets go: the first name, once the file stands under the one where none was
        return true;
    }
    e = errno;
    if (err) *err = e;
    return false;
}

namespace {
std::mutex g_scratchMutex;
std::vector<std::string> g_scratchFolders;  // each with a trailing separator

std::string scratchKey(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}
}  // namespace

void addScratchFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_scratchMutex);
    g_scratchFolders.push_back(scratchKey(folder));
}

void removeScratchFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_scratchMutex);
    const std::string key = scratchKey(folder);
    auto it = std::find(g_scratchFolders.begin(), g_scratchFolders.end(), key);
    if (it != g_scratchFolders.end()) g_scratchFolders.erase(it);
}

bool inScratchFolder(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_scratchMutex);
    for (const auto& f : g_scratchFolders)
        if (path.compare(0, f.size(), f) == 0) return true;
    return false;
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool syncFile(const std::string& path) {
    const int fd = openToRead(path);
    if (fd < 0) return false;
    const bool done = ::fsync(fd) == 0;
    closeReadFile(fd);
    return done;
}

bool keepFileAttributes(const std::string& current, const std::string& replacement) {
    struct stat st {};
    if (::stat(current.c_str(), &st) != 0) return false;
    mode_t mode = st.st_mode & 07777;
    struct stat now {};
    if (::stat(replacement.c_str(), &now) == 0 && (now.st_uid != st.st_uid || now.st_gid != st.st_gid)) {
        if (::chown(replacement.c_str(), st.st_uid, st.st_gid) != 0) {
            // Not permitted: the file stays ours; it keeps the owner's bits only if the group differs.
            if (::chown(replacement.c_str(), static_cast<uid_t>(-1), st.st_gid) != 0) mode &= 0700;
        }
    }
    return ::chmod(replacement.c_str(), mode) == 0;
}

bool isTemporaryName(std::string_view name) {
    std::string host;
    long pid = 0;
    return parseTemporary(name, host, pid);
}

bool isStaleTemporary(std::string_view name) {
    std::string host;
    long pid = 0;
    return parseTemporary(name, host, pid) && host == hostTag() && !processRuns(pid);
}

bool isTemporaryOfThisMachine(std::string_view name) {
    std::string host;
    long pid = 0;
    return parseTemporary(name, host, pid) && host == hostTag();
}

bool isTemporaryOfThisProcess(std::string_view name) {
    std::string host;
    long pid = 0;
    return parseTemporary(name, host, pid) && host == hostTag() && pid == static_cast<long>(::getpid());
}

int leftTemporariesIn(const std::string& folder) {
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return 0;
    int n = 0;
    while (dirent* e = ::readdir(d)) {
        std::string host;
        long pid = 0;
        struct stat st {};
        if (parseTemporary(e->d_name, host, pid) && host == hostTag() && pid != static_cast<long>(::getpid()) &&
            ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid == ::geteuid())
            ++n;
    }
    ::closedir(d);
    return n;
}

int removeStaleTemporaries(const std::string& folder) {
    // A dead run's replacement is finished or undone, never merely removed.
    recoverReplacements(folder);
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return 0;
    std::vector<std::string> stale;
    const time_t now = std::time(nullptr);
    // The older forms carry no machine and no identity of a run: known only by their names, they
    // are taken only where the program alone makes such names.
    const bool startClears = isClearedAtStart(folder.empty() ? "." : folder);
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string host;
        long pid = 0;
        if (parseTemporary(name, host, pid)) {
            // A replacement's work folder is the recovery's: one it could not finish holds old files.
            if (isReplacementWork(name)) continue;
            if (host == hostTag() && !processRuns(pid)) stale.push_back(name);
        } else if (!startClears) {
            continue;
        } else if (parseBuilding(name, pid)) {
            if (!processRuns(pid)) stale.push_back(name);
        } else if (isLegacyTemporary(name)) {
            struct stat st {};
            if (::lstat(joinPath(folder, name).c_str(), &st) == 0 && now - st.st_mtime > kLegacyAge)
                stale.push_back(name);
        }
    }
    ::closedir(d);
    int removed = 0;
    for (const auto& name : stale) {
        // Another user's (a shared folder's member's) is theirs to clear: a work folder of theirs
        // holds what their next start finishes.
        struct stat st {};
        if (::lstat(joinPath(folder, name).c_str(), &st) != 0 || st.st_uid != ::geteuid()) continue;
        // lets go: this user's temporaries of processes of this machine that no longer run (their writers' own names, made with O_EXCL)
        removeTree(joinPath(folder, name));
        ++removed;
    }
    return removed;
}

}  // namespace shell
