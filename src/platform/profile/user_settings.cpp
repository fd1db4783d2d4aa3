#include "platform/profile/user_settings.h"

#include "platform/profile/ini_file.h"
#include "platform/shell/files.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace profile {
namespace {

std::string homeFolder() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// An application name becomes a file name: separators and leading dots are not allowed in it.
std::string safeFileName(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c == '/' || c == '\0') c = '_';
    if (s.empty() || s.front() == '.') return '_' + s;
    return s;
}

}  // namespace

std::string userSettingsFolder() {
    const char* x = std::getenv("XDG_CONFIG_HOME");
    std::string base = (x && x[0] == '/') ? std::string(x) : homeFolder() + "/.config";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/Tovalen";
}

std::string userSettingsFile(std::string_view appName) {
    return userSettingsFolder() + "/" + safeFileName(appName) + ".ini";
}

std::string getUserSetting(std::string_view appName, std::string_view section, std::string_view key,
                           std::string_view defaultValue) {
    auto v = readValue(userSettingsFile(appName), section, key);
    return v ? *v : std::string(defaultValue);
}

bool saveUserSetting(std::string_view appName, std::string_view section, std::string_view key, std::string_view value) {
    shell::createFolders(userSettingsFolder());
    return writeString(userSettingsFile(appName), section, key, value);
}

bool deleteUserSetting(std::string_view appName, std::string_view section, std::string_view key) {
    return deleteKey(userSettingsFile(appName), section, key);
}

}  // namespace profile
