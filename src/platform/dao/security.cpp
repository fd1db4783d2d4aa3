#include "platform/dao/security.h"

#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/internal.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <fcntl.h>

namespace fs = std::filesystem;

namespace dao {

namespace {

// The installation default: the same 17 characters on every installation, so files made by one
// installation open on another. A deployment overrides it through the setting.
constexpr char kDefaultPassword[] = "Merovin#Jet-Key17";

std::mutex g_mutex;
std::optional<std::string> g_password;
std::string g_keyFor;   // password whose key is cached
std::string g_keySpec;  // "x'...'"

std::string currentPassword() {
    if (g_password) return *g_password;
    if (const char* env = std::getenv("MEROVIN_DATABASE_PASSWORD"); env && *env) return env;
    return kDefaultPassword;
}

std::string deriveKeySpec(const std::string& password) {
    static const unsigned char salt[] = "Merovin database key v1";
    unsigned char key[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, sizeof salt - 1, 64000,
                          EVP_sha256(), sizeof key, key) != 1)
        throw DaoError(3000, "鍵を作成できません。");
    static const char hex[] = "0123456789ABCDEF";
    std::string s = "x'";
    for (unsigned char b : key) {
        s.push_back(hex[b >> 4]);
        s.push_back(hex[b & 15]);
    }
    s += "'";
    return s;
}

void syncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Exports every object of the open plain or keyed connection into a new file with `keySpec`
// ("" for a plain file). The target is removed again on failure.
void exportTo(Connection& c, const std::string& target, const std::string& keySpec) {
    std::error_code ec;
    fs::remove(target, ec);
    auto cleanup = [&] {
        sqlite3_exec(c.db, "DETACH DATABASE merovin_export", nullptr, nullptr, nullptr);
        fs::remove(target, ec);
        fs::remove(target + "-journal", ec);
    };
    // An attached file opens with the main file's flags, which do not include "create": start it empty.
    { std::FILE* f = std::fopen(target.c_str(), "wb"); if (!f) raise(err::InvalidPath, target); std::fclose(f); }
    Stmt at(c.prepare("ATTACH DATABASE ? AS merovin_export KEY ?"));
    sqlite3_bind_text(at, 1, target.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(at, 2, keySpec.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(at);
    sqlite3_reset(at);
    if (rc != SQLITE_DONE) {
        int code = rc;
        cleanup();
        fail(c.db, code, target);
    }
    int userVersion = 0;
    {
        Stmt uv(c.prepare("PRAGMA main.user_version"));
        if (sqlite3_step(uv) == SQLITE_ROW) userVersion = sqlite3_column_int(uv, 0);
    }
    rc = sqlite3_exec(c.db, "SELECT sqlcipher_export('merovin_export')", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(c.db, ("PRAGMA merovin_export.user_version=" + std::to_string(userVersion)).c_str(), nullptr,
                          nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = sqlite3_errmsg(c.db);
        cleanup();
        throw DaoError(3051, "データベースを書き出せません。 (" + msg + ")");
    }
    rc = sqlite3_exec(c.db, "DETACH DATABASE merovin_export", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK || !fs::exists(target, ec)) {
        std::string msg = sqlite3_errmsg(c.db);
        cleanup();
        throw DaoError(3051, "データベースを書き出せません。 (" + msg + ")");
    }
    syncFile(target);
}

}  // namespace

void setDatabasePassword(const std::string& password) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_password = password;
}

std::string databasePassword() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return currentPassword();
}

std::string rawKeySpec() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::string pw = currentPassword();
    if (g_keySpec.empty() || g_keyFor != pw) {
        g_keySpec = deriveKeySpec(pw);
        g_keyFor = pw;
    }
    return g_keySpec;
}

void encryptDatabaseFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) raise(err::FileNotFound, path);
    if (!isPlainDatabaseFile(path)) raise(err::InvalidPassword, path);
    const std::string tmp = path + ".protect-tmp";
    {
        // Exclusive: nobody may write the plain file while its copy is made.
        Database db = Database::open(path, {.exclusive = false, .readOnly = false});
        exportTo(db.connection(), tmp, rawKeySpec());
        db.close();
    }
    // The new file must open with the key before it replaces the original.
    try {
        Database check = Database::open(tmp, {.readOnly = true});
        if (!check.integrityCheck().empty()) raise(err::CannotOpen, tmp);
    } catch (...) {
        fs::remove(tmp, ec);
        throw;
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw DaoError(3051, "ファイル '" + path + "' を置き換えられません。");
    }
    syncFolder(fs::path(path).parent_path());
}

void exportPlainCopy(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (fs::exists(to, ec)) raise(err::DatabaseExists, to);
    Database db = Database::open(from);
    exportTo(db.connection(), to, "");
}

void compactDatabase(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (fs::exists(to, ec)) raise(err::DatabaseExists, to);
    Database db = Database::open(from);
    exportTo(db.connection(), to, db.connection().encrypted ? rawKeySpec() : std::string());
}

}  // namespace dao
