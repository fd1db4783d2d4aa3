/*
 * Looks up entries in a folder in two steps: a look with fstatat judges name, type and owner, then
 * openat opens the entry and fstat must show the same device and inode. Lookups go through the
 * folder's descriptor, so renaming a parent path in between does not redirect them. The outcome
 * travels in the Found object as an open descriptor, the missing_ mark or a refusal text. Refusals
 * go to noteUntrustedFile, which keeps them in process-wide lists under one mutex until
 * untrustedFilesToTell takes them.
 */
#include "platform/shell/found_file.h"
#include "platform/shell/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace shell {

namespace {

// The *at calls would follow ".." or a slash out of the folder, and an absolute name makes them
// ignore the descriptor. A NUL is turned away because c_str() stops there: the name checked would
// be longer than the one opened.
bool plainEntryName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string ownerRefusal(const struct stat& st, FoundOwner owner) {
    if (owner == FoundOwner::ThisUser && st.st_uid != ::geteuid())
        return "他の利用者（" + userNameOf(st.st_uid) + "）のものです";
    return {};
}

int openFolderOf(const std::string& folder) {
    return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::mutex g_notesMutex;
// Entries stay here after the notes were handed on, so a refusal already told is not told again.
std::set<std::string>& notedOnce() {
    static std::set<std::string> s;
    return s;
}
std::vector<std::string>& notesToTell() {
    static std::vector<std::string> v;
    return v;
}

}  // namespace

// The source is left with -1, so its destructor closes nothing and the descriptor has one owner.
Found::Found(Found&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), missing_(o.missing_), path_(std::move(o.path_)), st_(o.st_),
      refusal_(std::move(o.refusal_)) {}

Found& Found::operator=(Found&& o) noexcept {
    // Without this test a self-move would close the descriptor it is about to keep.
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(o.fd_, -1);
        missing_ = o.missing_;
        path_ = std::move(o.path_);
        st_ = o.st_;
        refusal_ = std::move(o.refusal_);
    }
    return *this;
}

Found::~Found() {
    if (fd_ >= 0) ::close(fd_);
}

std::string Found::ownerName() const { return userNameOf(st_.st_uid); }

std::vector<std::string> FoundFolder::names() const {
    std::vector<std::string> out;
    if (fd_ < 0) return out;
    // A new open of "." instead of dup(): a duplicate shares the read position, so a second
    // listing would start where the first ended. closedir also closes what it was given, and fd_
    // has to stay open.
    const int dup = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dup < 0) return out;
    DIR* d = ::fdopendir(dup);
    if (!d) {
        ::close(dup);
        return out;
    }
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") out.push_back(n);
    }
    ::closedir(d);
    return out;
}

std::string FoundFile::readAll() const {
    std::string out;
    if (fd_ < 0) return out;
    char buf[8192];
    off_t at = 0;
    while (out.size() < maxSize_) {
        // pread leaves the descriptor's own position alone, so repeated calls each start at the
        // beginning.
        const ssize_t n = ::pread(fd_, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        at += n;
    }
    // The last block can overshoot: with a limit of 10000 and a file that has grown longer, two
    // blocks make 16384 bytes, cut back to 10000 here.
    if (out.size() > maxSize_) out.resize(maxSize_);
    return out;
}

// Afterwards ok() is false, readAll() gives "" and the destructor leaves the descriptor alone.
int FoundFile::release() { return std::exchange(fd_, -1); }

FoundFolder openFoundFolder(const FoundFolder& folder, const std::string& name, FoundOwner owner) {
    // A folder another member's program takes away and makes again (its last record gone, then a new
    // one) between the look and the open is looked at anew: what is taken is always the folder looked
    // at, and a swap that goes on is refused.
    for (int look = 0;; ++look) {
        // Made afresh each round, so nothing from an earlier look carries over.
        FoundFolder f;
        f.path_ = joinPath(folder.path(), name);
        if (!folder.ok()) {
            f.missing_ = true;
            return f;
        }
        if (!plainEntryName(name)) {
            f.refusal_ = "フォルダの外を指す名前です";
        } else if (::fstatat(folder.fd(), name.c_str(), &f.st_, AT_SYMLINK_NOFOLLOW) != 0) {
            // Only these two errors mean that nothing is there; another one, such as EACCES,
            // becomes a refusal and is noted.
            f.missing_ = errno == ENOENT || errno == ENOTDIR;
            if (!f.missing_) f.refusal_ = "調べられません";
        } else if (!S_ISDIR(f.st_.st_mode)) {
            f.refusal_ = typeRefusal(f.st_.st_mode, true);
        } else {
            f.refusal_ = ownerRefusal(f.st_, owner);
        }
        if (f.missing_ || !f.refusal_.empty()) {
            if (!f.refusal_.empty()) noteUntrustedFile(f.path_, f.refusal_, f.missing_ ? nullptr : &f.st_);
            return f;
        }
        const int fd = ::openat(folder.fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Another user's folder not open to us (a record still being made): nothing to take, nothing to name.
        if (fd < 0 && errno == EACCES) return f;
        struct stat now {};
        // Swapped between the look and the open: not the folder that was looked at.
        if (fd < 0 || ::fstat(fd, &now) != 0 || now.st_dev != f.st_.st_dev || now.st_ino != f.st_.st_ino) {
            if (fd >= 0) ::close(fd);
            // Rounds 0 and 1 look again, the third gives up. A folder that simply vanished is
            // found missing by the next look and so causes no refusal.
            if (look < 2) continue;
            f.refusal_ = "調べている間に置き換えられました";
            noteUntrustedFile(f.path_, f.refusal_);
            return f;
        }
        f.fd_ = fd;
        return f;
    }
}

FoundFolder openChosenFolder(const std::string& folder) {
    FoundFolder f;
    f.path_ = folder;
    f.fd_ = openFolderOf(folder);
    // Whatever made the open fail, the folder counts as missing, with no refusal text and no note.
    f.missing_ = f.fd_ < 0;
    if (f.fd_ >= 0) ::fstat(f.fd_, &f.st_);
    return f;
}

FoundFolder openFoundFolder(const std::string& folder, const std::string& name, FoundOwner owner) {
    // The temporary parent closes its descriptor when this statement ends; the returned folder has
    // its own.
    return openFoundFolder(openChosenFolder(folder), name, owner);
}

// folderFd is borrowed and stays open. Unlike the folder routine this one does not look again: a
// swap is refused at once.
FoundFile openFoundFileIn(int folderFd, const std::string& folderPath, const std::string& name, const FoundRules& rules) {
    FoundFile f;
    f.path_ = joinPath(folderPath, name);
    f.maxSize_ = rules.maxSize;
    if (folderFd < 0) {
        f.missing_ = true;
        return f;
    }
    if (!plainEntryName(name)) {
        f.refusal_ = "フォルダの外を指す名前です";
    } else if (::fstatat(folderFd, name.c_str(), &f.st_, AT_SYMLINK_NOFOLLOW) != 0) {
        f.missing_ = errno == ENOENT || errno == ENOTDIR;
        if (!f.missing_) f.refusal_ = "調べられません";
    } else if (!S_ISREG(f.st_.st_mode)) {
        // Never opened: a named pipe would hold the program, a device do what its opening does.
        f.refusal_ = typeRefusal(f.st_.st_mode, false);
    } else if (f.refusal_ = ownerRefusal(f.st_, rules.owner); f.refusal_.empty() &&
               static_cast<std::uint64_t>(f.st_.st_size) > rules.maxSize) {
        // A size equal to the limit passes: with the default rules 65536 bytes are taken and 65537
        // refused.
        f.refusal_ = "この種類のファイルとしては大きすぎます";
    }
    if (f.missing_ || !f.refusal_.empty()) {
        if (!f.refusal_.empty()) noteUntrustedFile(f.path_, f.refusal_, &f.st_);
        return f;
    }
    // lets go: a housekeeping file of the program's own, opened to write only when it is the user's own plain file
    const int fd = ::openat(folderFd, name.c_str(),
                            (rules.write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Gone since (a holder letting go) or not ours to open: nothing to take, nothing to name.
        f.missing_ = errno == ENOENT;
        // ELOOP is what O_NOFOLLOW gives for a link put there after the look. Other errors, such
        // as EACCES, leave both missing_ and refusal_ unset, so a caller must test ok() and not
        // rely on a reason being given.
        if (!f.missing_) f.refusal_ = errno == ELOOP ? "リンクです" : std::string();
        if (!f.refusal_.empty()) noteUntrustedFile(f.path_, f.refusal_);
        return f;
    }
    struct stat now {};
    // The type is asked again because a freed inode number can be reused: a pipe made after the
    // look could carry the same device and inode.
    if (::fstat(fd, &now) != 0 || now.st_dev != f.st_.st_dev || now.st_ino != f.st_.st_ino || !S_ISREG(now.st_mode)) {
        ::close(fd);
        f.refusal_ = "調べている間に置き換えられました";
        noteUntrustedFile(f.path_, f.refusal_);
        return f;
    }
    // The same inode may have been written to since the look, so the status kept is that of the
    // open file.
    f.st_ = now;
    f.fd_ = fd;
    return f;
}

FoundFile openFoundFile(const FoundFolder& folder, const std::string& name, const FoundRules& rules) {
    return openFoundFileIn(folder.fd(), folder.path(), name, rules);
}

FoundFile openFoundFile(const std::string& folder, const std::string& name, const FoundRules& rules) {
    const int fd = openFolderOf(folder);
    FoundFile f = openFoundFileIn(fd, folder, name, rules);
    if (fd >= 0) ::close(fd);
    return f;
}

int makeOwnFolderIn(int folderFd, const std::string& name) {
    if (!plainEntryName(name)) return EINVAL;
    // An existing entry gives EEXIST, even a dangling link, so a folder somebody else made first
    // is not adopted.
    if (::mkdirat(folderFd, name.c_str(), 0700) != 0) return errno;
    return 0;
}

int makeOwnFileIn(int folderFd, const std::string& name, int flags) {
    if (!plainEntryName(name)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::openat(folderFd, name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The umask may have taken bits from the owner too: under 0277 the file starts as 0400, and
    // this brings back 0600.
    if (fd >= 0 && ::fchmod(fd, 0600) != 0) { /* 0600 less the umask: the owner's alone all the same */ }
    return fd;
}

std::string entryInFolder(const std::string& folder, const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // "/data/job/list" gives parent "/data/job", "/list" gives "/", and a bare "list" gives ".",
    // the current folder and not `folder`. A trailing slash leaves an empty name, which is refused
    // below.
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (!plainEntryName(name)) return {};
    struct stat a {}, b {};
    // stat follows links, so two spellings of one folder compare equal by device and inode. The
    // parent must exist; the entry itself need not.
    if (::stat(folder.empty() ? "." : folder.c_str(), &a) != 0 || ::stat(parent.c_str(), &b) != 0) return {};
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino ? name : std::string();
}

// Meant for a mode already found unfit: with wantFolder set, a real folder would also be answered
// "not a folder". Links show up only in a status taken without following them.
std::string typeRefusal(mode_t mode, bool wantFolder) {
    if (S_ISLNK(mode)) return "リンクです";
    if (S_ISFIFO(mode)) return "名前付きパイプです";
    if (wantFolder) return "フォルダではありません";
    if (S_ISDIR(mode)) return "フォルダです";
    return "通常のファイルではありません";
}

std::string userNameOf(uid_t uid) {
    char buf[4096];
    passwd pw {};
    passwd* found = nullptr;
    // An unknown user gives 0 with `found` null, so both are tested. The name points into buf and
    // is copied into the result before buf goes away.
    if (::getpwuid_r(uid, &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name) return found->pw_name;
    return std::to_string(uid);
}

void noteUntrustedFile(const std::string& path, const std::string& why, const struct stat* seen) {
    const std::string line = path + "（" + why + "）";
    // The change time tells a new file from an old one whose inode number it reuses. This part
    // goes only into the key, not into the line shown.
    const std::string identity =
        seen ? "\n" + std::to_string(seen->st_dev) + ":" + std::to_string(seen->st_ino) + ":" + std::to_string(seen->st_ctim.tv_sec) + "." +
                   std::to_string(seen->st_ctim.tv_nsec)
             : std::string();
    std::lock_guard<std::mutex> lock(g_notesMutex);
    if (!notedOnce().insert(line + identity).second) return;
    notesToTell().push_back(line);
    std::fprintf(stderr, "merovin: 使わずにそのままにしたファイル: %s\n", line.c_str());
}

std::vector<std::string> untrustedFilesToTell() {
    std::lock_guard<std::mutex> lock(g_notesMutex);
    return std::exchange(notesToTell(), {});
}

}  // namespace shell
