/*
 * Locates, creates and opens master files. findFile is the base of the lookups: fileExists and
 * openMasterDatabase both go through it and so accept a name in another letter case, while the
 * creators take the path exactly as given.
 */
#include "masters/db_access.h"

#include <stdexcept>

#include "core/base/paths.h"
#include "platform/dao/database.h"
#include "platform/shell/files.h"
#include "store/master_databases.h"

namespace masters {

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string findFile(const std::string& path) {
    if (!QvGlobal::FileExists(path)) return {};
    return shell::resolveCase(path);
}

bool fileExists(const std::string& path) { return !findFile(path).empty(); }

void ensureFolder(const std::string& folder) {
    if (folder.empty()) throw std::runtime_error("no folder set");
    if (!shell::createFolders(folder)) throw std::runtime_error("cannot create the folder " + folder);
}

dao::Database openMasterDatabase(const std::string& path) {
    std::string found = findFile(path);
    // A path without a match is still handed to open unchanged, so the failure is raised there and
    // not here.
    return dao::Database::open(found.empty() ? path : found);
}

void createMasterFile(int layout, const std::string& path) { KELMAR::CreateMasterDatabase(layout, 0, path); }

void createPrefectureMasterFile(int layout, int length, const std::string& path) {
    KELMAR::CreatePrefectureMasterDatabase(layout, length, path);
}

}  // namespace masters
