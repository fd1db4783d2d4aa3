#include "platform/shell/files.h"

#include "platform/shell/found_file.h"
#include "platform/shell/read_file.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/trash.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace shell {
namespace {

thread_local std::string g_lastError;

int fail(int code, const std::string& what) {
    g_lastError = what;
    return code == 0 ? EIO : code;
}

int ok() {
    g_lastError.clear();
    return 0;
}

std::string parentOf(const std::string& p) {
    std::size_t s = p.rfind('/');
    if (s == std::string::npos) return {};
    return s == 0 ? "/" : p.substr(0, s);
}

std::string nameOf(const std::string& p) {
    std::size_t s = p.rfind('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::size_t utf8Len(unsigned char b) { return b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1; }

bool matchFrom(const std::string& p, std::size_t pi, const std::string& n, std::size_t ni) {
    std::size_t starP = std::string::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == '*') {
            starP = ++pi;
            starN = ni;
        } else if (pi < p.size() && p[pi] == '?') {
            ++pi;
            ni += std::min(utf8Len(static_cast<unsigned char>(n[ni])), n.size() - ni);
        } else if (pi < p.size() && lower(p[pi]) == lower(n[ni])) {
            ++pi;
            ++ni;
        } else if (starP != std::string::npos) {
            pi = starP;
            starN += utf8Len(static_cast<unsigned char>(n[starN]));
            ni = std::min(starN, n.size());
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

// Same item (or one inside the other) for copies that would feed on themselves.
bool sameOrInside(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    fs::path s = fs::weakly_canonical(source, ec);
    fs::path t = fs::weakly_canonical(target, ec);
    auto si = s.begin(), ti = t.begin();
    for (; si != s.end(); ++si, ++ti)
        if (ti == t.end() || *si != *ti) return false;
    return true;
}

// Files are copied through the safe-write helper, so a copy that fails (a full disk) leaves the
// file it would have replaced as it was.
int copyOneFile(const std::string& src, const std::string& dst) {
    std::string why;
    if (int e = copyFileSafely(src, dst, &why)) return fail(e, why);  // lets go for its callers
    return 0;
}

int copyTree(const fs::path& src, const fs::path& dst) {
    std::error_code ec;
    fs::create_directories(dst, ec);
    if (ec || !isFolder(dst.string())) return fail(ec ? ec.value() : ENOTDIR, "フォルダを作成できません: " + dst.string());
    std::vector<fs::directory_entry> items;
    for (fs::directory_iterator it(src, ec), end; !ec && it != end; it.increment(ec)) items.push_back(*it);
    if (ec) return fail(ec.value(), ec.message() + ": " + src.string());
    for (const auto& de : items) {
        std::error_code sec;
        const fs::path to = dst / de.path().filename();
        if (de.is_directory(sec)) {
            if (int e = copyTree(de.path(), to)) return e;
        } else if (de.is_regular_file(sec)) {
            if (int e = copyOneFile(de.path().string(), to.string())) return e;  // lets go for its callers
        }
    }
    return 0;
}

int copyItem(const std::string& src, const std::string& dst) {
    if (sameOrInside(src, dst)) return fail(EINVAL, "コピー元とコピー先が同じです: " + src);
    if (isFolder(src)) return copyTree(src, dst);  // lets go for its callers
    return copyOneFile(src, dst);  // lets go for its callers
}

std::vector<std::string> sourcesOf(const std::string& from) {
    if (hasWildcard(from)) return expandPattern(from);
    if (exists(from)) return {resolveCase(from)};
    return {};
}

// Resolves where each source goes; returns 0 or an error.
int targetsFor(const std::string& from, const std::string& to, const std::vector<std::string>& sources,
               std::vector<std::string>& targets) {
    bool intoFolder = isFolder(to) || hasWildcard(from) || sources.size() > 1;
    if (intoFolder) {
        if (!createFolders(to)) return fail(ENOTDIR, "フォルダを作成できません: " + to);
        for (const auto& s : sources) targets.push_back(joinPath(to, nameOf(s)));
    } else {
        std::string parent = parentOf(to);
        if (!parent.empty() && !createFolders(parent)) return fail(ENOTDIR, "フォルダを作成できません: " + parent);
        targets.push_back(to);
    }
    return 0;
}

}  // namespace

const std::string& lastFileOpError() { return g_lastError; }

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".") return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string homeFolder() {
    struct stat st {};
    if (const char* h = std::getenv("HOME");
        h && h[0] == '/' && ::stat(h, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
        return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    return {};
}

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The names of folders that have not changed for a while, so that the many looks for a file that is
// not there (settings files, optional databases of a valuation file, page by page in a print) list a
// folder once. A listing is trusted while the folder's change times are the ones it was read at; one
// read within the last seconds of a change is never kept, since a change in the same clock tick could
// leave the times as they were.
struct FolderNames {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{}, ctime{};
    std::vector<std::string> names;
};

std::mutex g_namesLock;
std::unordered_map<std::string, FolderNames> g_names;

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Looks `name` up in the kept listing of `folder` (whose lstat is `st`), reading the listing when the
// folder is settled; false when the folder changed too lately to be kept (the caller reads it itself).
bool findInFolder(const std::string& folder, const struct stat& st, const std::string& name, std::string& found) {
    constexpr time_t kSettledSeconds = 3;
    timespec nowTs{};
    ::clock_gettime(CLOCK_REALTIME, &nowTs);
    const time_t changed = std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec);
    if (nowTs.tv_sec - changed < kSettledSeconds) return false;
    std::lock_guard<std::mutex> hold(g_namesLock);
    auto it = g_names.find(folder);
    if (it == g_names.end() || it->second.dev != st.st_dev || it->second.ino != st.st_ino ||
        !sameTime(it->second.mtime, st.st_mtim) || !sameTime(it->second.ctime, st.st_ctim)) {
        FolderNames fresh;
        fresh.dev = st.st_dev;
        fresh.ino = st.st_ino;
        fresh.mtime = st.st_mtim;
        fresh.ctime = st.st_ctim;
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) return false;
        while (const dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) fresh.names.emplace_back(e->d_name);
        ::closedir(dir);
        if (g_names.size() >= 256) g_names.clear();
        it = g_names.insert_or_assign(folder, std::move(fresh)).first;
    }
    for (const std::string& candidate : it->second.names)
        if (sameIgnoringCase(candidate, name) && (found.empty() || candidate < found)) found = candidate;
    return true;
}

}  // namespace

std::string resolveCase(const std::string& path) {
    if (path.empty()) return path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return path;  // the common case costs one call
    fs::path given(path);
    // A name missing from a folder spelt as given (the usual look for a file that is not there): only
    // that folder is searched, not every folder on the way from the root.
    const std::string last = given.filename().string();
    const fs::path folderGiven = given.parent_path();
    if (!last.empty() && last != "." && last != ".." && !folderGiven.empty() &&
        ::lstat(folderGiven.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::string found;
        if (!findInFolder(folderGiven.string(), st, last, found)) {
            // Read with the plain calls: most lookups are of files that are not there, and the names
            // need no path objects to be compared.
            if (DIR* dir = ::opendir(folderGiven.c_str())) {
                while (const dirent* e = ::readdir(dir)) {
                    const std::size_t len = std::strlen(e->d_name);
                    if (len != last.size() || std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
                    std::string candidate(e->d_name, len);
                    if (sameIgnoringCase(candidate, last) && (found.empty() || candidate < found)) found = std::move(candidate);
                }
                ::closedir(dir);
            }
        }
        return found.empty() ? path : (folderGiven / found).string();
    }
    fs::path out = given.root_path();
    bool resolving = true;
    for (const auto& part : given.relative_path()) {
        std::string name = part.string();
        if (!resolving || name.empty() || name == "." || name == "..") {
            out /= part;
            continue;
        }
        fs::path exact = out / part;
        if (::lstat(exact.c_str(), &st) == 0) {
            out = exact;
            continue;
        }
        std::string found;
        std::error_code ec;
        const fs::path folder = out.empty() ? fs::path(".") : out;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string candidate = it->path().filename().string();
            if (sameIgnoringCase(candidate, name) && (found.empty() || candidate < found)) found = candidate;
        }
        if (found.empty()) {
            resolving = false;
            out /= part;
        } else {
            out /= found;
        }
    }
    std::string result = out.string();
    // Keep a trailing separator the caller gave.
    if (!path.empty() && path.back() == '/' && (result.empty() || result.back() != '/')) result += '/';
    return result;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    if (path.empty()) return false;
    // The name as given, not a link: one call answers.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) return S_ISDIR(st.st_mode);
    return ::stat(resolveCase(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
    struct stat st {};
    if (path.empty()) return false;
    if (::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) return !S_ISDIR(st.st_mode);
    return ::stat(resolveCase(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::lstat(resolveCase(path).c_str(), &st) == 0;
}

bool folderHasEntries(const std::string& folderIn) {
    std::error_code ec;
    const std::string folder = resolveCase(folderIn);
    if (!isFolder(folder)) return false;
    fs::directory_iterator it(folder, ec);
    return !ec && it != fs::directory_iterator();
}

int folderWriteError(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

bool ownedByAnotherUser(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_uid != ::geteuid();
}

std::string linkOfAnotherUser(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return {};
    std::string found;
    while (const dirent* e = ::readdir(dir)) {
        const std::string path = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + e->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && st.st_uid != ::geteuid() && st.st_uid != 0) {
            found = path;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool createFolders(const std::string& pathIn) {
    if (pathIn.empty()) return false;
    // Levels that exist in another letter case are used, not doubled.
    const std::string path = resolveCase(pathIn);
    if (isFolder(path)) return true;
    if (const ForeignLink l = foreignLinkOn(path); l.found()) {
        noteUntrustedFile(path, l.why(path));
        return false;
    }
    // The levels made here, outermost first: each shares its parent's group when that is shared.
    std::vector<std::string> made;
    for (fs::path level(path); !level.empty() && level != level.root_path() && !isFolder(level.string());
         level = level.parent_path())
        made.insert(made.begin(), level.string());
    // One by one, each in the folder its own path was walked to.
    for (const std::string& level : made)
        if (const int e = createFolder(level, 0777); e != 0 && e != EEXIST) return false;
    return isFolder(path);
}

int createFolder(const std::string& path, unsigned mode) {
    // Never inside what another user's link leads to (a folder of the user's elsewhere): made in
    // the folder its path was walked to, whatever is put in place of a folder on the way since.
    const ReachedPath at = reachPath(path, /*followLast=*/false);
    if (at.link().found()) {
        noteUntrustedFile(path, at.link().why(path));
        return EPERM;
    }
    if (at.ok()) return EEXIST;
    if (at.folder() < 0) return at.error() != 0 ? at.error() : ENOENT;
    // Nothing where the folder's locks do not reach another member who uses it (createRefusal says why).
    if (createRefusedIn(at.folderPath(), path)) return EBUSY;
    if (inPrivateWorkFolder(at.folderPath(), at.leaf())) mode &= 0700;
    if (::mkdirat(at.folder(), at.leaf().c_str(), static_cast<mode_t>(mode & 07777)) != 0) return errno;
    const int made = ::openat(at.folder(), at.leaf().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (made >= 0) {
        shareWithFolder(made, at.folderPath());
        ::close(made);
    }
    return 0;
}

int copyFile(const std::string& sourceIn, const std::string& target) {
    const std::string source = resolveCase(sourceIn);
    if (!isFile(source)) return fail(ENOENT, "ファイルがありません: " + source);
    if (sameOrInside(source, target)) return fail(EINVAL, "コピー元とコピー先が同じです: " + source);
    if (int e = copyOneFile(source, target)) return e;  // lets go for its callers
    return ok();
}

bool hasWildcard(const std::string& path) { return nameOf(path).find_first_of("*?") != std::string::npos; }

bool wildcardMatch(const std::string& pattern, const std::string& name) {
    if (pattern == "*.*" || pattern == "*") return true;
    return matchFrom(pattern, 0, name, 0);
}

std::vector<std::string> expandPattern(const std::string& pattern) {
    std::vector<std::string> out;
    if (!hasWildcard(pattern)) {
        if (exists(pattern)) out.push_back(resolveCase(pattern));
        return out;
    }
    std::string folder = parentOf(pattern);
    if (!folder.empty()) folder = resolveCase(folder);
    std::string mask = nameOf(pattern);
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (wildcardMatch(mask, name)) out.push_back(joinPath(folder, name));
    }
    std::sort(out.begin(), out.end());
    return out;
}

int fileCopy(const std::string& from, const std::string& to, int) {
    auto sources = sourcesOf(from);
    if (sources.empty()) return fail(kNoMatch, "コピー元がありません: " + from);
    std::vector<std::string> targets;
    if (int e = targetsFor(from, to, sources, targets)) return e;
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (int e = copyItem(sources[i], targets[i])) return e;  // lets go for its callers
    return ok();
}

int fileMove(const std::string& from, const std::string& to, int) {
    auto sources = sourcesOf(from);
    if (sources.empty()) return fail(kNoMatch, "移動元がありません: " + from);
    std::vector<std::string> targets;
    if (int e = targetsFor(from, to, sources, targets)) return e;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sameOrInside(sources[i], targets[i])) return fail(EINVAL, "移動元と移動先が同じです: " + sources[i]);
        if (::rename(sources[i].c_str(), targets[i].c_str()) == 0) {  // lets go for its callers
            // Moved in from elsewhere: in a shared folder it is the group's as what is made there.
            shareTreeWithFolder(targets[i]);
            continue;
        }
        if (int e = copyItem(sources[i], targets[i])) return e;  // lets go for its callers
        std::error_code ec;
        fs::remove_all(sources[i], ec);  // lets go for its callers
        if (ec) return fail(ec.value(), ec.message() + ": " + sources[i]);
    }
    return ok();
}

int fileRename(const std::string& fromIn, const std::string& to, int flags) {
    const std::string from = resolveCase(fromIn);
    if (!exists(from)) return fail(kNoMatch, "名前を変更する項目がありません: " + from);
    struct stat a {}, b {};
    if (::lstat(to.c_str(), &b) == 0) {
        bool same = ::lstat(from.c_str(), &a) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
        if (!same && !((flags & kNoConfirmation) && isFile(from) && isFile(to)))
            return fail(EEXIST, "同じ名前の項目があります: " + to);
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return ok();  // lets go for its callers
    int err = errno;
    if (err != EXDEV) return fail(err, std::string(std::strerror(err)) + ": " + from + " -> " + to);
    if (int e = copyItem(from, to)) return e;  // lets go for its callers
    std::error_code ec;
    fs::remove_all(from, ec);  // lets go for its callers
    if (ec) return fail(ec.value(), ec.message() + ": " + from);
    return ok();
}

int fileDelete(const std::string& pathOrPattern, int flags) {
    auto items = sourcesOf(pathOrPattern);
    if (items.empty()) return fail(kNoMatch, "削除する項目がありません: " + pathOrPattern);
    for (const auto& item : items) {
        if (flags & kAllowUndo) {
            std::string why;
            if (!moveToTrash(item, &why)) return fail(EIO, "ごみ箱に移動できません: " + item + " (" + why + ")");  // lets go for its callers
        } else {
            std::error_code ec;
            fs::remove_all(item, ec);  // lets go for its callers
            if (ec) return fail(ec.value(), ec.message() + ": " + item);
        }
    }
    return ok();
}

}  // namespace shell
