#include "platform/shell/trash.h"

#include "platform/shell/disk.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {
namespace {

bool setError(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

std::string errnoText(int e) { return std::strerror(e); }

// mkdir that accepts an existing folder; never follows a symbolic link in place of the folder.
bool ensurePrivateFolder(const std::string& path, mode_t mode) {
    if (::mkdir(path.c_str(), mode) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ensureFolders(const std::string& path) {
    // Every level of the home trash path; the last ones private to the user.
    std::string cur;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        cur = path.substr(0, pos);
        if (cur.empty()) continue;
        if (!ensurePrivateFolder(cur, 0700)) return false;
    }
    return true;
}

std::string absolute(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    char buf[4096];
    if (!::getcwd(buf, sizeof buf)) return {};
    std::string cwd = buf;
    return (cwd == "/" ? "" : cwd) + "/" + path;
}

std::string withoutTrailingSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// The trash that takes items of the device, and the folder "Path=" is relative to ("" for absolute).
struct TrashLocation {
    std::string folder;
    std::string relativeTo;
};

bool topDirTrash(const std::string& item, dev_t device, TrashLocation& loc, std::string* error) {
    // The folder that holds the item decides the mount (the item may be a link to elsewhere).
    std::size_t slash = item.rfind('/');
    auto mount = mountOf(slash == 0 ? std::string("/") : item.substr(0, slash));
    if (!mount) return setError(error, "マウント位置が分かりません");
    std::string top = mount->mountPoint == "/" ? "" : mount->mountPoint;
    uid_t uid = ::getuid();

    // $topdir/.Trash shared by all users: only a real folder with the sticky bit is used.
    std::string shared = top + "/.Trash";
    struct stat st {};
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        std::string mine = shared + "/" + std::to_string(uid);
        if (ensurePrivateFolder(mine, 0700) && ::lstat(mine.c_str(), &st) == 0 && st.st_uid == uid &&
            st.st_dev == device) {
            loc = {mine, top.empty() ? "/" : top};
            return true;
        }
    }
    std::string own = top + "/.Trash-" + std::to_string(uid);
    if (ensurePrivateFolder(own, 0700) && ::lstat(own.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
        st.st_dev == device) {
        loc = {own, top.empty() ? "/" : top};
        return true;
    }
    return setError(error, "このドライブにはごみ箱を作成できません");
}

// The device of the home trash, or of its nearest existing folder when it does not exist yet.
dev_t homeDevice(std::string path) {
    struct stat st {};
    while (!path.empty()) {
        if (::stat(path.c_str(), &st) == 0) return st.st_dev;
        std::size_t s = path.find_last_of('/');
        path = s == std::string::npos || s == 0 ? (path == "/" ? "" : "/") : path.substr(0, s);
    }
    return static_cast<dev_t>(-1);
}

std::string deletionDate() {
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    ::localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string homeTrashFolder() {
    const char* x = std::getenv("XDG_DATA_HOME");
    std::string base = (x && x[0] == '/') ? std::string(x) : homeFolder() + "/.local/share";
    return withoutTrailingSlashes(base) + "/Trash";
}

std::string trashPathEncode(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

bool moveToTrash(const std::string& path, std::string* error, std::string* trashedAs, const std::string& formerPath) {
    std::string item = withoutTrailingSlashes(absolute(path));
    const std::string named = formerPath.empty() ? item : withoutTrailingSlashes(absolute(formerPath));
    if (item.empty() || item == "/") return setError(error, "ごみ箱に移動できない場所です");
    struct stat st {};
    if (::lstat(item.c_str(), &st) != 0) return setError(error, errnoText(errno));

    TrashLocation loc;
    std::string home = homeTrashFolder();
    // Items on the home trash's file system go there and nowhere else.
    if (homeDevice(home) == st.st_dev) {
        if (!ensureFolders(home)) return setError(error, "ごみ箱を作成できません: " + home);
        loc = {home, ""};
    } else if (!topDirTrash(item, st.st_dev, loc, error)) {
        return false;
    }
    const std::string files = loc.folder + "/files", info = loc.folder + "/info";
    if (!ensurePrivateFolder(files, 0700) || !ensurePrivateFolder(info, 0700))
        return setError(error, "ごみ箱のフォルダを作成できません: " + errnoText(errno));
    if (item.rfind(files + "/", 0) == 0 || item.rfind(info + "/", 0) == 0 || item == loc.folder)
        return setError(error, "ごみ箱の中の項目です");

    // Path= is relative to the top directory for a top-directory trash.
    std::string recorded = named;
    if (!loc.relativeTo.empty()) {
        std::string prefix = loc.relativeTo == "/" ? "/" : loc.relativeTo + "/";
        if (named.rfind(prefix, 0) == 0) recorded = named.substr(prefix.size());
    }
    const std::string content =
        "[Trash Info]\nPath=" + trashPathEncode(recorded) + "\nDeletionDate=" + deletionDate() + "\n";

    // The info file is created first and exclusively: it reserves the name in files/.
    std::string base = named.substr(named.rfind('/') + 1);
    for (int n = 1; n < 10000; ++n) {
        std::string name = n == 1 ? base : base + "." + std::to_string(n);
        std::string infoFile = info + "/" + name + ".trashinfo";
        int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return setError(error, "ごみ箱の情報を書き込めません: " + errnoText(errno));
        }
        bool written = writeAll(fd, content) && ::fsync(fd) == 0;
        written = (::close(fd) == 0) && written;
        std::string dest = files + "/" + name;
        struct stat dst {};
        if (written && ::lstat(dest.c_str(), &dst) == 0) {
            // A stray item without info holds the name: try the next one.
            ::unlink(infoFile.c_str());  // lets go: the trash's information file this move has just written
            continue;
        }
        if (!written || ::rename(item.c_str(), dest.c_str()) != 0) {  // lets go for its callers
            int e = errno;
            ::unlink(infoFile.c_str());  // lets go: the trash's information file this move has just written
            return setError(error, written ? errnoText(e) : "ごみ箱の情報を書き込めません");
        }
        if (trashedAs) *trashedAs = dest;
        return true;
    }
    return setError(error, "ごみ箱に空き名がありません");
}

bool restoreFromTrash(const std::string& trashedAs, const std::string& path, std::string* error) {
    const auto slash = trashedAs.rfind('/');
    if (slash == std::string::npos) return setError(error, "ごみ箱の項目ではありません");
    const std::string filesFolder = trashedAs.substr(0, slash);
    const auto up = filesFolder.rfind('/');
    if (up == std::string::npos || filesFolder.substr(up + 1) != "files") return setError(error, "ごみ箱の項目ではありません");
    const std::string infoFile = filesFolder.substr(0, up) + "/info/" + trashedAs.substr(slash + 1) + ".trashinfo";
    int err = 0;
    if (!renameNoReplace(trashedAs, path, &err)) return setError(error, errnoText(err));
    ::unlink(infoFile.c_str());  // lets go: the trash's information file of the item put back
    return true;
}

}  // namespace shell
