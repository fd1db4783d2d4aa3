#include "core/db/archive_password.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

#include "core/base/context.h"
#include "platform/dao/errors.h"
#include "platform/dao/security.h"

namespace KELMAR {

namespace {

// The value the archives of every installation are packed with unless it sets its own.
constexpr char kBuiltInArchivePassword[] = "Merovin#Zip-Ky16";

std::string programFile(const std::string& name) {
    std::string folder = core::folders().ProgramFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name;
}

}  // namespace

std::string ArchivePasswordFile() { return programFile("KelmarZipKey.dat"); }

std::string ArchivePassword() {
    std::optional<std::string> stored;
    try {
        stored = dao::readPasswordFile(ArchivePasswordFile());
    } catch (const dao::DaoError&) {
        throw std::runtime_error("書庫のパスワード設定ファイル（" + ArchivePasswordFile() + "）を読めません。");
    }
    if (stored && !stored->empty()) return *stored;
    if (const char* env = std::getenv("MEROVIN_ARCHIVE_PASSWORD"); env && *env) return env;
    return kBuiltInArchivePassword;
}

bool SetArchivePassword(const std::string& password, std::string* why) {
    if (password.empty()) {
        // lets go: the archive password the user cleared: its settings file goes, as asked
        if (::unlink(ArchivePasswordFile().c_str()) == 0 || errno == ENOENT) return true;
        if (why) *why = "書庫のパスワード設定ファイルを削除できません。";
        return false;
    }
    return dao::writePasswordFile(ArchivePasswordFile(), password, why);
}

}  // namespace KELMAR
