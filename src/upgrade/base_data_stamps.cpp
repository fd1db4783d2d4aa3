// The stamps that base data brings with it (see folder_work.h).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/profile/ini_file.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"
#include "upgrade/folder_work.h"
#include "platform/shell/read_file.h"

namespace fs = std::filesystem;

namespace upgrade {

namespace {

std::string stampUpper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The folder's stamp file in the spelling it has there; the usual name for a new one.
std::string stampFileOf(const std::string& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (stampUpper(name) == stampUpper(kStampFile)) return it->path().string();
    }
    return (fs::path(folder) / kStampFile).string();
}

// True when both files hold the same bytes.
bool sameBytes(const std::string& a, const std::string& b) {
    std::error_code ec;
    const auto size = fs::file_size(a, ec);
    if (ec || fs::file_size(b, ec) != size || ec) return false;
    std::string x, y;
    return shell::readWholeFile(a, x) && shell::readWholeFile(b, y) && x == y;
}

}  // namespace

bool isDatabaseFileName(const std::string& name) {
    const std::string u = stampUpper(name);
    return u.size() > 4 && u.compare(u.size() - 4, 4, ".MDB") == 0;
}

bool StampBaseData(const std::string& folder, const std::vector<std::string>& made) {
    const std::string file = stampFileOf(folder);
    profile::IniDocument doc = profile::IniDocument::load(file);
    const std::string now = ProgramStamp();
    bool changed = false;
    for (const auto& name : made) {
        if (!isDatabaseFileName(name)) continue;
        if (doc.value(name, "Ver").value_or("") < now) changed = doc.set(name, "Ver", now) || changed;
    }
    // lets go: the base data's version stamps written into their file as it stands: an edit of values
    return !changed || doc.save(file);
}

bool TakeOverBaseDataStamps(const std::string& baseFolder, const std::string& target,
                            const std::vector<std::string>& installed) {
    std::error_code ec;
    const std::string baseFile = stampFileOf(baseFolder);
    if (!fs::exists(baseFile, ec)) return true;
    const profile::IniDocument base = profile::IniDocument::load(baseFile);
    const std::string file = stampFileOf(target);
    profile::IniDocument doc = profile::IniDocument::load(file);
    std::vector<std::string> names = installed;
    // A copy an earlier start installed and could not stamp (its stamp write met a full disk) is
    // still the base's file while it holds the same bytes.
    for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code sec;
        if (!it->is_regular_file(sec) || shell::isTemporaryName(name) || !isDatabaseFileName(name)) continue;
        if (!doc.value(name, "Ver").value_or("").empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
        if (sameBytes(it->path().string(), shell::resolveCase((fs::path(baseFolder) / name).string()))) names.push_back(name);
    }
    bool changed = false;
    for (const auto& name : names) {
        const auto v = base.value(name, "Ver");
        if (!v || v->empty() || !(doc.value(name, "Ver").value_or("") < *v)) continue;
        if (!doc.set(name, "Ver", *v)) return false;
        changed = true;
    }
    if (!changed) return true;
    for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code sec;
        if (!it->is_regular_file(sec) || shell::isTemporaryName(name) || !isDatabaseFileName(name)) continue;
        if (doc.value(name, "Ver").value_or("").empty()) return true;
    }
    if (ec) return true;
    return doc.save(file);  // lets go: the base data's version stamps written into their file as it stands: an edit of values
}

}  // namespace upgrade
