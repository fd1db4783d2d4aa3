#include "masters/db_access.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/dao/database.h"
#include "store/master_databases.h"

namespace fs = std::filesystem;

namespace masters {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

namespace {

// The existing folder a path names when each of its parts is compared without regard to letter
// case ("KIHON/MST" finds "Kihon/Mst"); empty when there is none.
fs::path findFolder(const fs::path& dir) {
    std::error_code ec;
    if (dir.empty() || fs::is_directory(dir, ec)) return dir;
    const fs::path parent = findFolder(dir.parent_path());
    if (parent.empty() && !dir.parent_path().empty()) return {};
    const std::string want = lower(dir.filename().string());
    fs::directory_iterator it(parent.empty() ? fs::path(".") : parent, ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (lower(it->path().filename().string()) == want && fs::is_directory(it->path(), ec)) return it->path();
    return {};
}

}  // namespace

std::string findFile(const std::string& path) {
    if (path.empty()) return {};
    fs::path p(path);
    if (isRegularFile(p)) return path;
    fs::path dir = findFolder(p.parent_path());
    if (dir.empty() && !p.parent_path().empty()) return {};
    if (dir.empty()) dir = ".";
    const std::string want = lower(p.filename().string());
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (ec) return {};
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        if (lower(it->path().filename().string()) == want && isRegularFile(it->path()))
            return it->path().string();
    }
    return {};
}

bool fileExists(const std::string& path) { return !findFile(path).empty(); }

void ensureFolder(const std::string& folder) {
    if (folder.empty()) throw std::runtime_error("no folder set");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) throw std::runtime_error("cannot create the folder " + folder);
}

dao::Database openMasterDatabase(const std::string& path) {
    std::string found = findFile(path);
    return dao::Database::open(found.empty() ? path : found);
}

void createMasterFile(int layout, const std::string& path) { KELMAR::CreateMasterDatabase(layout, 0, path); }

void createPrefectureMasterFile(int layout, int length, const std::string& path) {
    KELMAR::CreatePrefectureMasterDatabase(layout, length, path);
}

}  // namespace masters
