#include "platform/profile/user_settings.h"

#include "platform/profile/ini_file.h"
#include "platform/shell/files.h"
#include "platform/shell/found_file.h"
#include "platform/shell/read_file.h"
#include "platform/shell/safe_file.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace profile {
namespace {

// "" for a user with no home: the settings then live nowhere (never in a folder of everyone's).
std::string homeFolder() {
    if (const char* h = std::getenv("HOME"); h && *h == '/') return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') return pw->pw_dir;
    return {};
}

// An application name becomes a file name: separators and leading dots are not allowed in it.
std::string safeFileName(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c == '/' || c == '\0') c = '_';
    if (s.empty() || s.front() == '.') return '_' + s;
    return s;
}

// The settings file lies outside the program's folders: it is read and written only where it is the
// user's own. A link of the user's under its name (a home kept with a dotfile manager) leads to the
// file it names, which is then replaced where it lies, but only when that is a regular file of the
// user's in a folder nobody else may write; anything else there (another user's file or folder, a
// link of another user's, what is not a file) is left as it is and named, never written through.
// A file not there yet is made only in a folder nobody else may write, wherever a link of the
// user's on the way (the settings folder linked elsewhere) leads: the rule holds as the file is made.
bool ownSettingsFile(const std::string& file) {
    if (file.empty()) return false;
    const shell::ReachedPath r = shell::reachPath(file);
    if (r.link().found()) {
        shell::noteUntrustedFile(file, r.link().why(file));
        return false;
    }
    // No folder to make it in yet: nothing is read, and the writer makes the folders as the user's.
    if (r.missing() && r.folder() < 0) return true;
    if (!r.ok() && !r.missing()) return false;
    const struct stat& st = r.status();
    struct stat folder {};
    std::string why;
    if (r.missing()) {
    } else if (!S_ISREG(st.st_mode)) {
        why = shell::typeRefusal(st.st_mode);
    } else if (st.st_uid != ::geteuid()) {
        why = "他の利用者（" + shell::userNameOf(st.st_uid) + "）のファイルです";
    }
    if (why.empty() && (::fstat(r.folder(), &folder) != 0 || (folder.st_uid != ::geteuid() && folder.st_uid != 0) ||
                        (folder.st_mode & 022) != 0))
        why = folder.st_uid != ::geteuid() && folder.st_uid != 0
                  ? "他の利用者（" + shell::userNameOf(folder.st_uid) + "）のフォルダ（" + r.folderPath() + "）にあります"
                  : "他の利用者も変えられるフォルダ（" + r.folderPath() + "）にあります";
    // Nor in a folder another user could move aside, with a folder of theirs put in its place.
    const std::string real = r.physicalPath();
    const std::string realFolder = std::filesystem::path(real).parent_path().string();
    if (why.empty() && shell::folderNobodyElseMovesIn(realFolder).empty())
        why = "他の利用者が名前を変えられるフォルダの中（" + realFolder + "）にあります";
    if (why.empty()) return true;
    shell::noteUntrustedFile(file, real == file ? why : "リンクの先（" + real + "）が" + why, r.missing() ? nullptr : &st);
    return false;
}

}  // namespace

std::string userSettingsFolder() {
    const char* x = std::getenv("XDG_CONFIG_HOME");
    const std::string home = homeFolder();
    if (!(x && x[0] == '/') && home.empty()) return {};
    std::string base = (x && x[0] == '/') ? std::string(x) : home + "/.config";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/Tovalen";
}

std::string userSettingsFile(std::string_view appName) {
    const std::string folder = userSettingsFolder();
    return folder.empty() ? std::string() : folder + "/" + safeFileName(appName) + ".ini";
}

std::string getUserSetting(std::string_view appName, std::string_view section, std::string_view key,
                           std::string_view defaultValue) {
    const std::string file = userSettingsFile(appName);
    auto v = ownSettingsFile(file) ? readValue(file, section, key) : std::nullopt;
    return v ? *v : std::string(defaultValue);
}

bool saveUserSetting(std::string_view appName, std::string_view section, std::string_view key, std::string_view value) {
    const std::string file = userSettingsFile(appName);
    if (file.empty()) return false;
    shell::createFolders(userSettingsFolder());
    return ownSettingsFile(file) && writeString(file, section, key, value);
}

bool deleteUserSetting(std::string_view appName, std::string_view section, std::string_view key) {
    const std::string file = userSettingsFile(appName);
    return ownSettingsFile(file) && deleteKey(file, section, key);
}

}  // namespace profile
