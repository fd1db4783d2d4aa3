/*
 * Walks a path one part at a time, holding a descriptor of each folder passed, and refuses it when
 * a link on the way belongs to another user. reachPath does the walk and hands its descriptors to
 * a ReachedPath, whose open() gives a readable descriptor of the very file reached; openToRead,
 * and through it readWholeFile and readFileHead, build on both. A second part counts the files the
 * database engine holds locks on, by device and inode. Descriptors these readers open end through
 * closeReadFile, which puts off closing one while its file is so counted. Both shared tables have
 * a mutex of their own.
 */
#include "platform/shell/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/shell/found_file.h"

namespace shell {

namespace {

std::mutex g_chosenMutex;
std::set<std::string>& chosen() {
    static std::set<std::string> s;
    return s;
}

// Matches the exact spelling given to noteChosenByUser: "x" noted does not cover "/home/a/x",
// though both may reach one file.
bool chosenByUser(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_chosenMutex);
    return chosen().count(path) != 0;
}

// The parts of `path` onto `todo`, the first last (taken from the back).
void pushParts(std::vector<std::string>& todo, const std::string& path) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::string part = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        if (!part.empty() && part != ".") parts.push_back(part);
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    todo.insert(todo.end(), parts.rbegin(), parts.rend());
}

// Notes the file as untrusted and words the refusal for the caller. errno is set last, as the
// calls before it may change it.
std::string refused(const std::string& path, const std::string& why, int err, std::string* out) {
    noteUntrustedFile(path, why);
    if (out) *out = path + "（" + why + "）";
    errno = err;
    return why;
}

// An entry lives from the first noteLocksHeld of a file to the last matching noteLocksReleased, so
// being in the map means being locked.
struct Held {
    int count = 0;
    std::vector<int> kept;  // readers' descriptors, closed when the engine lets go
};
std::mutex g_heldMutex;
std::map<std::pair<dev_t, ino_t>, Held>& held() {
    // Never destroyed: the engine still closes files while the program's statics go.
    static auto* m = new std::map<std::pair<dev_t, ino_t>, Held>;
    return *m;
}

}  // namespace

// `link` is the path as walked, absolute and with earlier links resolved. A relative "x" that is
// itself the link "/home/a/x" therefore gets the second wording, which names where the link lies.
std::string ForeignLink::why(const std::string& path) const {
    if (link == path) return "他の利用者（" + owner + "）が置いたリンクです";
    return "他の利用者（" + owner + "）が置いたリンク " + link + " を通ります";
}

namespace {

void closeAll(std::vector<int>& fds) {
    for (const int fd : fds) ::close(fd);
    fds.clear();
}

// Whether /proc gives a process its own descriptors as files to open anew (it does wherever it is
// mounted); without it a file is opened again by its name in the folder reached, and taken only
// when that is still the file reached.
bool procDescriptors() {
    static const bool there = ::access("/proc/self/fd", X_OK) == 0;
    return there;
}

}  // namespace

// The source is left with -1 in both descriptors, so that its destructor does not close what the
// new object now owns.
ReachedPath::ReachedPath(ReachedPath&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), folderFd_(std::exchange(o.folderFd_, -1)), folderPath_(std::move(o.folderPath_)),
      leaf_(std::move(o.leaf_)), st_(o.st_), link_(std::move(o.link_)), error_(o.error_) {}

ReachedPath& ReachedPath::operator=(ReachedPath&& o) noexcept {
    // Moving onto itself would otherwise close the descriptors it is about to keep.
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        if (folderFd_ >= 0) ::close(folderFd_);
        fd_ = std::exchange(o.fd_, -1);
        folderFd_ = std::exchange(o.folderFd_, -1);
        folderPath_ = std::move(o.folderPath_);
        leaf_ = std::move(o.leaf_);
        st_ = o.st_;
        link_ = std::move(o.link_);
        error_ = o.error_;
    }
    return *this;
}

// O_PATH descriptors: closing one ends no lock of the process on the file.
ReachedPath::~ReachedPath() {
    if (fd_ >= 0) ::close(fd_);
    if (folderFd_ >= 0) ::close(folderFd_);
}

// The root alone has an empty leaf after a walk that succeeded. A folder of "/" is treated apart
// so that "/x" does not come out as "//x".
std::string ReachedPath::physicalPath() const {
    if (leaf_.empty()) return folderPath_;
    return folderPath_ == "/" ? "/" + leaf_ : folderPath_ + "/" + leaf_;
}

std::string descriptorName(int fd) { return procDescriptors() ? "/proc/self/fd/" + std::to_string(fd) : std::string(); }

// Opening the /proc entry reaches the inode behind `pathFd` with no lookup by name, so a rename
// meanwhile changes nothing. O_NOFOLLOW has to go because the entry is itself a link, and O_PATH
// because the result must be readable.
int reopenPathDescriptor(int pathFd, int flags) {
    const std::string self = "/proc/self/fd/" + std::to_string(pathFd);
    // lets go for its callers
    return ::open(self.c_str(), (flags & ~(O_CREAT | O_EXCL | O_NOFOLLOW | O_PATH | O_DIRECTORY)) | O_CLOEXEC | O_NOCTTY);
}

int ReachedPath::open(int flags) const {
    // Nothing was reached: the error the walk kept is given again, since errno may have changed
    // since.
    if (fd_ < 0) {
        errno = error_ != 0 ? error_ : ENOENT;
        return -1;
    }
    int fd = reopenPathDescriptor(fd_, flags);  // lets go for its callers
    // Without /proc the name is looked up again and may now be something else: O_NOFOLLOW refuses
    // a link put there, and O_NONBLOCK keeps a FIFO from hanging the open.
    if (fd < 0 && !procDescriptors() && folderFd_ >= 0)
        // lets go for its callers
        fd = ::openat(folderFd_, leaf_.c_str(),
                      (flags & ~(O_CREAT | O_EXCL | O_PATH)) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat now {};
    // Device and inode together tell the file; a different one is given up with ESTALE, which
    // openToRead words as replaced meanwhile.
    if (::fstat(fd, &now) != 0 || now.st_dev != st_.st_dev || now.st_ino != st_.st_ino) {
        // The wrong file may be one the engine holds locks on, so a regular file goes through
        // closeReadFile here too.
        if (S_ISREG(now.st_mode)) closeReadFile(fd);
        else ::close(fd);
        errno = ESTALE;
        return -1;
    }
    // O_NONBLOCK was perhaps added only for the opening by name; a caller who did not ask for it
    // gets a blocking descriptor.
    if (!(flags & O_NONBLOCK))
        if (const int f = ::fcntl(fd, F_GETFL); f >= 0 && (f & O_NONBLOCK)) ::fcntl(fd, F_SETFL, f & ~O_NONBLOCK);
    return fd;
}

ReachedPath reachPath(const std::string& pathIn, bool followLast) {
    ReachedPath r;
    if (pathIn.empty()) {
        r.error_ = ENOENT;
        return r;
    }
    // Looked up before the path is made absolute, as the set holds paths in the spelling they were
    // noted in.
    const bool chosen = chosenByUser(pathIn);
    std::string path = pathIn;
    if (path.front() != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) {
            r.error_ = errno;
            return r;
        }
        path = std::string(cwd) + "/" + path;
    }
    std::vector<std::string> todo;
    pushParts(todo, path);
    // The folders walked, the root first; `at` their path ("" for the root).
    std::vector<int> folders;
    std::string at;
    const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) {
        r.error_ = errno;
        return r;
    }
    folders.push_back(root);
    // Passes the end and its folder to `r`. The folder's descriptor is taken off `folders`, or
    // closeAll at the end would close what `r` now owns.
    auto endOn = [&](int fd, const struct stat& st, std::string leaf) {
        r.fd_ = fd;
        r.st_ = st;
        r.leaf_ = std::move(leaf);
        r.folderPath_ = at.empty() ? "/" : at;
        r.folderFd_ = folders.back();
        folders.pop_back();
    };
    int links = 0;
    while (!todo.empty()) {
        const std::string part = std::move(todo.back());
        todo.pop_back();
        if (part == "..") {
            // Steps back to the parent's descriptor already held, with `at` going from "/a/b" to
            // "/a" and from "/a" to "". At the root ".." stays there.
            if (folders.size() > 1) {
                ::close(folders.back());
                folders.pop_back();
                at.resize(at.find_last_of('/'));
            }
            continue;
        }
        const bool last = todo.empty();
        const std::string next = at + "/" + part;
        // O_PATH reaches the entry without opening it for reading, so a device or FIFO is not set
        // off. O_NOFOLLOW gives a link itself instead of its target; with O_DIRECTORY, a link on
        // the way fails with ENOTDIR and is tried again below.
        int fd = ::openat(folders.back(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC | (last ? 0 : O_DIRECTORY));
        if (fd >= 0 && !last) {
            folders.push_back(fd);
            at = next;
            continue;
        }
        // Not a folder on the way: a link, or something else where a folder was to be.
        if (fd < 0 && !last && errno == ENOTDIR) fd = ::openat(folders.back(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            r.error_ = errno;
            // When just the last part fails, its folder and name are kept, so physicalPath still
            // tells where a missing file would lie.
            if (last) {
                r.leaf_ = part;
                r.folderPath_ = at.empty() ? "/" : at;
                r.folderFd_ = folders.back();
                folders.pop_back();
            }
            break;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            r.error_ = errno;
            ::close(fd);
            break;
        }
        // A last part that is a link, with followLast false, is not followed: it goes on to endOn
        // and the link itself is what was reached.
        if (S_ISLNK(st.st_mode) && (!last || followLast)) {
            // Followed only when the link belongs to this user or root, or the user chose the
            // path. The owner is read from the descriptor that readlinkat then reads, so both
            // speak of one link.
            if (!chosen && st.st_uid != ::geteuid() && st.st_uid != 0) {
                r.link_ = {next, userNameOf(st.st_uid)};
                r.error_ = EPERM;
                ::close(fd);
                break;
            }
            char target[PATH_MAX];
            const ssize_t n = ::readlinkat(fd, "", target, sizeof target);
            ::close(fd);
            // A target that fills the buffer may be cut short, so it is refused like an empty one.
            // Forty links are followed and the next one ends the walk, which stops links that lead
            // round in a circle.
            if (n <= 0 || n >= static_cast<ssize_t>(sizeof target) || ++links > 40) {
                r.error_ = ELOOP;  // the system refuses it too
                break;
            }
            // An absolute target starts again at the root; a relative one goes on from the folder
            // holding the link, which `at` still names.
            if (target[0] == '/') {
                while (folders.size() > 1) {
                    ::close(folders.back());
                    folders.pop_back();
                }
                at.clear();
            }
            pushParts(todo, std::string(target, static_cast<std::size_t>(n)));
            continue;
        }
        if (!last) {
            r.error_ = ENOTDIR;
            ::close(fd);
            break;
        }
        endOn(fd, st, part);
        break;
    }
    // A path ending on a folder by ".." (or the root itself): that folder.
    if (!r.ok() && r.error_ == 0 && !r.link_.found() && r.folderFd_ < 0) {
        struct stat st {};
        const int fd = folders.back();
        folders.pop_back();
        if (::fstat(fd, &st) != 0) {
            r.error_ = errno;
            ::close(fd);
        } else {
            // For "/a/b/.." the walk stands in "/a": the leaf becomes "a" and its folder "/". At
            // the root no folder is left above, so folderFd_ stays -1 and the leaf empty.
            const auto slash = at.find_last_of('/');
            const std::string leaf = slash == std::string::npos ? std::string() : at.substr(slash + 1);
            if (slash != std::string::npos) at.resize(slash);
            if (!folders.empty()) {
                endOn(fd, st, leaf);
            } else {
                r.fd_ = fd;
                r.st_ = st;
                r.folderPath_ = "/";
            }
        }
    }
    closeAll(folders);
    return r;
}

ForeignLink foreignLinkOn(const std::string& path) { return reachPath(path).link(); }

void noteChosenByUser(const std::string& path) {
    if (path.empty()) return;
    std::lock_guard<std::mutex> lock(g_chosenMutex);
    chosen().insert(path);
}

namespace {

ReadWatcher& readWatcher() {
    static ReadWatcher watcher;
    return watcher;
}

}  // namespace

// Hands back the watcher set before, so that a caller can put it back.
ReadWatcher setReadWatcher(ReadWatcher watcher) { return std::exchange(readWatcher(), std::move(watcher)); }

void noteRead(const std::string& path) {
    if (readWatcher()) readWatcher()(path);
}

// Returns a descriptor to be ended with closeReadFile, or -1 with errno set. A missing file leaves
// `why` empty, so a caller can tell it from a refusal. The watcher is told before the walk, hence
// of files that turn out missing too.
int openToRead(const std::string& path, std::string* why) {
    if (why) why->clear();
    noteRead(path);
    // Decided on what the walk reached, and that same file opened: a name swapped meanwhile (a link
    // put in place of nothing, a file renamed over it) is never what is read.
    const ReachedPath r = reachPath(path);
    if (r.link().found()) {
        refused(path, r.link().why(path), EPERM, why);
        return -1;
    }
    if (!r.ok()) {
        const int err = r.error();
        if (why && err != ENOENT) *why = path + "（読めません）";
        errno = err;
        return -1;
    }
    // A device is never opened, whatever its opening would do.
    const struct stat& st = r.status();
    if (!S_ISREG(st.st_mode)) {
        // A folder is refused with EISDIR but not noted as untrusted, unlike a device, FIFO or
        // socket.
        if (!S_ISDIR(st.st_mode)) {
            refused(path, typeRefusal(st.st_mode), EINVAL, why);
            return -1;
        }
        if (why) *why = path + "（" + typeRefusal(st.st_mode) + "）";
        errno = EISDIR;
        return -1;
    }
    const int fd = r.open(O_RDONLY);
    if (fd < 0) {
        const int err = errno;
        if (err == ESTALE) refused(path, "調べている間に置き換えられました", EINVAL, why);
        else if (why && err != ENOENT) *why = path + "（読めません）";
        errno = err == ESTALE ? EINVAL : err;
        return -1;
    }
    return fd;
}

// Closing any descriptor of a file drops all the fcntl locks the process has on it, even those
// taken through another descriptor. While the engine holds the file, the descriptor is therefore
// kept in its entry and noteLocksReleased closes it.
void closeReadFile(int fd) {
    if (fd < 0) return;
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    // Closed under the lock: an engine that opens the file meanwhile takes its locks only once noted.
    std::lock_guard<std::mutex> lock(g_heldMutex);
    if (known)
        if (const auto it = held().find({st.st_dev, st.st_ino}); it != held().end()) {
            it->second.kept.push_back(fd);
            return;
        }
    ::close(fd);
}

bool readWholeFile(const std::string& path, std::string& out, std::string* why, std::uint64_t maxSize) {
    out.clear();
    const int fd = openToRead(path, why);
    if (fd < 0) return false;
    struct stat st {};
    // Refused before anything is read; a file of exactly maxSize passes.
    if (::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > maxSize) {
        closeReadFile(fd);
        refused(path, "この種類のファイルとしては大きすぎます", EFBIG, why);
        return false;
    }
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    bool good = true;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) good = false;
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        // Checked again while reading, as the file may grow after its size was taken or the size
        // may not be known. On failure `out` is emptied, so no partial content is returned.
        if (out.size() > maxSize) good = false;
        if (!good) break;
    }
    const int err = errno;
    closeReadFile(fd);
    if (!good) {
        out.clear();
        if (why) *why = path + "（読めません）";
        errno = err == 0 ? EIO : err;
    }
    return good;
}

// Shorter than `n` when the file is, and empty when it cannot be opened, which looks the same as
// an empty file.
std::string readFileHead(const std::string& path, std::size_t n) {
    const int fd = openToRead(path);
    if (fd < 0) return {};
    std::string head(n, '\0');
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, head.data() + got, n - got, static_cast<off_t>(got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
    }
    closeReadFile(fd);
    head.resize(got);
    return head;
}

void noteLocksHeld(dev_t dev, ino_t ino) {
    std::lock_guard<std::mutex> lock(g_heldMutex);
    ++held()[{dev, ino}].count;
}

void noteLocksReleased(dev_t dev, ino_t ino) {
    std::lock_guard<std::mutex> lock(g_heldMutex);
    const auto it = held().find({dev, ino});
    // Held twice, the first release takes the count from 2 to 1 and stops here; the second goes
    // on. A file not in the map is ignored.
    if (it == held().end() || --it->second.count > 0) return;
    // Only now, with no lock of the engine left on the file, can the readers' descriptors be
    // closed without ending one. The mutex keeps closeReadFile from adding to an entry being
    // erased.
    for (const int fd : it->second.kept) ::close(fd);
    held().erase(it);
}

bool locksHeld(dev_t dev, ino_t ino) {
    std::lock_guard<std::mutex> lock(g_heldMutex);
    return held().count({dev, ino}) != 0;
}

}  // namespace shell
