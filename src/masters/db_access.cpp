#include "masters/db_access.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/dao/database.h"
#include "platform/shell/files.h"
#include "store/master_databases.h"

namespace fs = std::filesystem;

namespace masters {

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string findFile(const std::string& path) {
    if (path.empty()) return {};
    const std::string found = shell::resolveCase(path);
    std::error_code ec;
    return fs::is_regular_file(found, ec) ? found : std::string();
}

bool fileExists(const std::string& path) { return !findFile(path).empty(); }

void ensureFolder(const std::string& folder) {
    if (folder.empty()) throw std::runtime_error("no folder set");
    if (!shell::createFolders(folder)) throw std::runtime_error("cannot create the folder " + folder);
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
