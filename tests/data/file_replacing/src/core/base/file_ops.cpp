#include "core/base/file_ops.h"

namespace QvGlobal {

bool CopyFile(const std::string& source, const std::string& target) { return shell::copyFile(source, target) == 0; }  // lets go for its callers

void DeleteFiles(const std::string& pattern) {
    for (const auto& item : shell::expandPattern(pattern)) {
        std::error_code ec;
        fs::remove(item, ec);  // lets go for its callers
    }
}

}  // namespace QvGlobal

namespace KELMAR {

bool CopyWithShell(const std::string& from, const std::string& to) {
    // lets go for its callers
    return shell::fileCopy(from, to, 16) == 0;
}

// Found by the check itself, though nothing marks it: its callers answer for it.
bool CopyFile(const std::string& from, const std::string& to) { return CopyWithShell(from, to); }  /* finds */

void DeleteFilesQuietly(const std::string& pattern) { QvGlobal::DeleteFiles(pattern); }  // lets go for its callers

class Store {
public:
    bool save(const std::string& path);
};

bool Store::save(const std::string& path) { return QvGlobal::CopyFile(work_, path); }  // lets go for its callers

class NamedStore : public Store {};

class Scratch {
public:
    ~Scratch() { QvGlobal::DeleteFiles(folder_ + "/*"); }  // lets go for its callers
};

}  // namespace KELMAR
