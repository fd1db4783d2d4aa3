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

std::string refused(const std::string& path, const std::string& why, int err, std::string* out) {
    noteUntrustedFile(path, why);
    if (out) *out = path + "（" + why + "）";
    errno = err;
    return why;
}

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

std::string ForeignLink::why(const std::string& path) const {
    if (link == path) return "他の利用者（" + owner + "）が置いたリンクです";
    return "他の利用者（" + owner + "）が置いたリンク " + link + " を通ります";
}

namespace {

// Walks the path as the system does, noting the first link of another user's; `end` gets what the
// path leads to (st_nlink 0 where it leads nowhere or a link was refused).
ForeignLink walkPath(const std::string& path, struct stat& end) {
    end = {};
    if (path.empty() || chosenByUser(path)) {
        if (path.empty() || ::stat(path.c_str(), &end) != 0) end = {};
        return {};
    }
    std::string at;  // the part walked, without links ("" for the root)
    if (path.front() != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) return {};
        at = cwd;
        if (at == "/") at.clear();
    }
    std::vector<std::string> todo;
    pushParts(todo, path);
    int links = 0;
    while (!todo.empty()) {
        const std::string part = std::move(todo.back());
        todo.pop_back();
        if (part == "..") {
            at.resize(at.empty() ? 0 : at.find_last_of('/'));
            continue;
        }
        const std::string next = at + "/" + part;
        struct stat st {};
        if (::lstat(next.c_str(), &st) != 0) return {};  // leads nowhere yet: nothing is followed
        if (!S_ISLNK(st.st_mode)) {
            at = next;
            if (todo.empty()) end = st;
            continue;
        }
        if (st.st_uid != ::geteuid() && st.st_uid != 0) return {next, userNameOf(st.st_uid)};
        char target[PATH_MAX];
        const ssize_t n = ::readlink(next.c_str(), target, sizeof target);
        if (n <= 0 || n >= static_cast<ssize_t>(sizeof target) || ++links > 40) return {};  // the system refuses it too
        if (target[0] == '/') at.clear();
        pushParts(todo, std::string(target, static_cast<std::size_t>(n)));
    }
    return {};
}

}  // namespace

ForeignLink foreignLinkOn(const std::string& path) {
    struct stat end {};
    return walkPath(path, end);
}

void noteChosenByUser(const std::string& path) {
    if (path.empty()) return;
    std::lock_guard<std::mutex> lock(g_chosenMutex);
    chosen().insert(path);
}

int openToRead(const std::string& path, std::string* why) {
    if (why) why->clear();
    // A file replaced by another save between the look and the open is looked at again.
    for (int attempt = 0;; ++attempt) {
        struct stat walked {};
        if (const ForeignLink l = walkPath(path, walked); l.found()) {
            refused(path, l.why(path), EPERM, why);
            return -1;
        }
        // Looked at before it is opened: a device is never opened, whatever its opening would do.
        if (walked.st_nlink != 0 && !S_ISREG(walked.st_mode)) {
            if (!S_ISDIR(walked.st_mode)) {
                refused(path, typeRefusal(walked.st_mode), EINVAL, why);
                return -1;
            }
            if (why) *why = path + "（" + typeRefusal(walked.st_mode) + "）";
            errno = EISDIR;
            return -1;
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            const int err = errno;
            if (why && err != ENOENT) *why = path + "（読めません）";
            errno = err;
            return -1;
        }
        // What was opened is what the look came to: no link or pipe put on the way since.
        struct stat now {};
        const bool fstated = ::fstat(fd, &now) == 0;
        const bool same = walked.st_nlink == 0 || (now.st_dev == walked.st_dev && now.st_ino == walked.st_ino);
        if (fstated && S_ISREG(now.st_mode) && same) {
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
            return fd;
        }
        if (fstated && S_ISREG(now.st_mode)) closeReadFile(fd);
        else ::close(fd);  // no database: no locks to keep
        if (attempt == 2) {
            refused(path, "調べている間に置き換えられました", EINVAL, why);
            return -1;
        }
    }
}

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
    if (it == held().end() || --it->second.count > 0) return;
    for (const int fd : it->second.kept) ::close(fd);
    held().erase(it);
}

bool locksHeld(dev_t dev, ino_t ino) {
    std::lock_guard<std::mutex> lock(g_heldMutex);
    return held().count({dev, ino}) != 0;
}

}  // namespace shell
