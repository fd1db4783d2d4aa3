#include "platform/dao/security.h"

#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/internal.h"

#include "platform/shell/found_file.h"
#include "platform/shell/read_file.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/replacement.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <mutex>
#include <optional>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string unsetPassword() {
    if (const char* env = std::getenv("MEROVIN_DATABASE_PASSWORD"); env && *env) return env;
    return kDefaultPassword;
}

std::string currentPassword() { return g_password ? *g_password : unsetPassword(); }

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

// A DaoError about a temporary file told as one about the file it stands for.
[[noreturn]] void rethrowAs(const DaoError& e, const std::string& temp, const std::string& shown) {
    std::string text = e.description();
    for (std::size_t at; !temp.empty() && (at = text.find(temp)) != std::string::npos;) text.replace(at, temp.size(), shown);
    throw DaoError(e.number(), text);
}

void removeTemporary(const std::string& temp) {
    if (temp.empty()) return;
    ::unlink(temp.c_str());  // lets go: the re-keying's own temporary
    ::unlink((temp + "-journal").c_str());  // lets go: the re-keying's own temporary
}

// Exports every object of the open plain or keyed connection into `target`, an empty file made
// exclusively by the caller, with `keySpec` ("" for a plain file). Errors name `shown`.
void exportTo(Connection& c, const std::string& target, const std::string& keySpec, const std::string& shown) {
    auto detach = [&] { sqlite3_exec(c.db, "DETACH DATABASE merovin_export", nullptr, nullptr, nullptr); };
    Stmt at(c.prepare("ATTACH DATABASE ? AS merovin_export KEY ?"));
    sqlite3_bind_text(at, 1, target.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(at, 2, keySpec.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(at);
    sqlite3_reset(at);
    if (rc != SQLITE_DONE) {
        detach();
        throw DaoError(3051, "ファイル '" + shown + "' を書き出せません。");
    }
    commitRefusal().clear();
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
        // The export's commit refused (the export reports it as its own error).
        const bool refused = !commitRefusal().empty();
        detach();
        // A file another program's unfinished save holds: said as such, with whose it is.
        if (refused) throw DaoError(err::Locked, std::exchange(commitRefusal(), {}) + "\n[" + shown + "]", shown);
        throw DaoError(3051, "データベース '" + shown + "' を書き出せません。 (" + msg + ")");
    }
    rc = sqlite3_exec(c.db, "DETACH DATABASE merovin_export", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = sqlite3_errmsg(c.db);
        detach();
        throw DaoError(3051, "データベース '" + shown + "' を書き出せません。 (" + msg + ")");
    }
    if (!shell::syncFile(target)) throw DaoError(3051, "データベース '" + shown + "' を書き出せません。");
}

// Opens `temp` with the key and checks every page; errors name `shown`.
void verify(const std::string& temp, const std::string* keySpec, const std::string& shown) {
    try {
        auto c = openConnection(temp, true, false, false, false, keySpec);
        Stmt st(c->prepare("PRAGMA integrity_check"));
        bool sound = sqlite3_step(st) == SQLITE_ROW &&
                     std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        sqlite3_finalize(st.st);
        st.st = nullptr;
        c->close();
        if (!sound) raise(err::CannotOpen, shown);
    } catch (const DaoError& e) {
        rethrowAs(e, temp, shown);
    }
}

std::string newTemporary(const std::string& beside) {
    int e = 0;
    std::string temp = shell::createTemporaryFile(beside, &e);
    if (temp.empty()) throw DaoError(3051, "ファイル '" + beside + "' の一時ファイルを作成できません。 (" + std::strerror(e) + ")");
    return temp;
}

// Exports the open database into a new file that then takes the name `to`, never replacing one
// (3204 when it exists).
void exportInto(Database& db, const std::string& to, const std::string& keySpec) {
    const std::string temp = newTemporary(to);
    try {
        exportTo(db.connection(), temp, keySpec, to);
        int e = 0;
        if ((e = shell::putInPlace(temp, to, false)) != 0) {
            if (e == EEXIST) raise(err::DatabaseExists, to);
            throw DaoError(3051, "ファイル '" + to + "' を作成できません。");
        }
    } catch (...) {
        removeTemporary(temp);
        throw;
    }
    shell::syncFolder(fs::path(to).parent_path().string());
}

}  // namespace

void setDatabasePassword(const std::string& password) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_password = password;
}

std::string defaultDatabasePassword() { return unsetPassword(); }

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
    // Held against other writers until the encrypted file has its name: a save another program
    // commits meanwhile would land in the plain file the rename then lets go of. One that waits
    // finds the file replaced and is refused in words.
    const WriteHold hold(path);
    const std::string temp = newTemporary(path);
    try {
        {
            Database db = Database::open(path, {.exclusive = false, .readOnly = false});
            exportTo(db.connection(), temp, rawKeySpec(), path);
            db.close();
        }
        // The new file must open with the key before it replaces the old one, and it keeps the old
        // one's mode, owner and group (a private file stays so).
        verify(temp, nullptr, path);
        shell::keepFileAttributes(path, temp);
        // lets go: the same database re-keyed, every page read back under the key (verify) before it takes the name in one rename
        if (shell::putInPlace(temp, path) != 0) throw DaoError(3051, "ファイル '" + path + "' を置き換えられません。");
    } catch (...) {
        removeTemporary(temp);
        throw;
    }
    shell::syncFolder(fs::path(path).parent_path().string());
}

std::string prepareRekeyedCopy(const std::string& path, const std::string& newPassword) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) raise(err::FileNotFound, path);
    if (isPlainDatabaseFile(path)) raise(err::UnrecognizedFormat, path);
    const std::string newKey = deriveKeySpec(newPassword);
    const std::string temp = newTemporary(path);
    try {
        {
            // Exclusive: the copy must be of a file nobody changes meanwhile.
            Database db = Database::open(path, {.exclusive = true, .readOnly = false});
            exportTo(db.connection(), temp, newKey, path);
            db.close();
        }
        verify(temp, &newKey, path);
    } catch (...) {
        removeTemporary(temp);
        throw;
    }
    return temp;
}

int passwordCheck(const std::string& path, const std::string& password) {
    try {
        const std::string key = deriveKeySpec(password);
        auto c = openConnection(path, true, false, false, false, &key);
        c->close();
        return 0;
    } catch (const DaoError& e) {
        return e.number() == 0 ? err::CannotOpen : e.number();
    }
}

bool opensWithPassword(const std::string& path, const std::string& password) { return passwordCheck(path, password) == 0; }

bool looksEncrypted(const std::string& path) {
    const std::string head = shell::readFileHead(path, 4096);
    if (head.size() < 1024 || head.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0) return false;
    // A cipher's bytes take nearly every value within a page (1024 random bytes some 251 of the 256,
    // 4096 all of them); text, a run of one byte or a plain page falls far short.
    bool seen[256] = {};
    int distinct = 0;
    for (unsigned char c : head) distinct += !std::exchange(seen[c], true);
    return distinct >= 200;
}

bool damagedUnderOwnKey(const std::string& path) {
    const std::string head = shell::readFileHead(path, 65536);
    const std::string spec = rawKeySpec();  // x'<64 hex digits>'
    if (head.size() < 1024 || spec.size() != 67) return false;
    unsigned char key[32];
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (int i = 0; i < 32; ++i) key[i] = static_cast<unsigned char>(nibble(spec[2 + 2 * i]) << 4 | nibble(spec[3 + 2 * i]));
    // A page: the salt (16 bytes), the cipher text, then the reserve the cipher keeps at the page's
    // end: the initialisation vector and the page's HMAC (SHA-1), 48 bytes in all.
    constexpr std::size_t kReserve = 48;
    for (std::size_t page = 512; page <= 65536 && page <= head.size(); page *= 2) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(head.data());
        unsigned char out[32] = {};
        int n = 0, more = 0;
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        const bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, bytes + page - kReserve) == 1 &&
                        EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 && EVP_DecryptUpdate(ctx, out, &n, bytes + 16, 16) == 1 &&
                        EVP_DecryptFinal_ex(ctx, out + n, &more) == 1;
        if (ctx) EVP_CIPHER_CTX_free(ctx);
        if (!ok || n != 16) continue;
        // The head from its 16th byte: the page size, the format versions, the reserve, the payload fractions.
        const std::size_t size = out[0] == 0 && out[1] == 1 ? 65536 : (static_cast<std::size_t>(out[0]) << 8 | out[1]);
        if (size == page && (out[2] == 1 || out[2] == 2) && (out[3] == 1 || out[3] == 2) && out[4] == kReserve && out[5] == 64 &&
            out[6] == 32 && out[7] == 32)
            return true;
    }
    return false;
}

namespace {

constexpr char kPasswordFileTag[] = "MEROVIN-DATABASE-PASSWORD 2";
// Earlier versions sealed every password file under one key built into the program: such a file
// is still read.
constexpr char kBuiltInSealTag[] = "MEROVIN-DATABASE-PASSWORD 1";
constexpr char kSealingKeyName[] = "KelmarSeal.key";
constexpr std::size_t kKeySize = 32;

void builtInSealingKey(unsigned char key[kKeySize]) {
    static const char seed[] = "Merovin installation password file, sealing key v1";
    EVP_Digest(seed, sizeof seed - 1, key, nullptr, EVP_sha256(), nullptr);
}

std::string toHex(const unsigned char* p, std::size_t n) {
    static const char hex[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s.push_back(hex[p[i] >> 4]);
        s.push_back(hex[p[i] & 15]);
    }
    return s;
}

bool fromHex(const std::string& s, std::string& out) {
    if (s.size() % 2) return false;
    out.clear();
    for (std::size_t i = 0; i < s.size(); i += 2) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            char c = s[i + static_cast<std::size_t>(k)];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        out.push_back(static_cast<char>(v));
    }
    return true;
}

[[noreturn]] void unreadablePasswordFile(const std::string& path) {
    throw DaoError(err::InvalidPassword, "データベースのパスワード設定ファイルを読めません: " + path);
}

std::string folderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// The user's sealing key beside the sealed file: taken only when it is a regular file of the
// user's that nobody else may read, of a key's size (one another user planted would let them
// unseal what is sealed with it). False when there is none or it is not to be trusted.
bool readSealingKey(const std::string& file, unsigned char key[kKeySize], bool& missing) {
    missing = false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        return false;
    }
    struct stat st {};
    bool good = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
                st.st_size == static_cast<off_t>(kKeySize);
    std::size_t got = 0;
    while (good && got < kKeySize) {
        const ssize_t n = ::read(fd, key + got, kKeySize - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return good && got == kKeySize;
}

// The key that seals the user's password files: 32 random bytes of their own, made on first use.
std::string userSealingKey(const std::string& sealed, unsigned char key[kKeySize], bool make) {
    const std::string folder = folderOf(sealed), file = (fs::path(folder) / kSealingKeyName).string();
    // Kept where only the user may come: never in a folder others share.
    if (shell::isSharedFolder(folder)) return "共有のフォルダには鍵を置けません: " + folder;
    bool missing = false;
    if (readSealingKey(file, key, missing)) return {};
    if (!missing || !make) return "鍵のファイルを読めません: " + file;
    if (RAND_bytes(key, static_cast<int>(kKeySize)) != 1) return "乱数を作成できません。";
    shell::SafeWriter w(file, shell::FileAccess::Secret);  // lets go: commitNew below: a key made only where none is
    w.write(key, kKeySize);
    // A key another start made meanwhile is the one to use.
    if (!w.commitNew() && !(w.error() == EEXIST && readSealingKey(file, key, missing))) return w.errorText();
    return {};
}

// The key shared by those who share the database password: the office's. Derived from it, so a
// member of the office opens what another sealed beside the office's files.
void officeSealingKey(unsigned char key[kKeySize]) {
    static const char label[] = "Merovin password file, office sealing key v1";
    const std::string material = rawKeySpec() + label;
    EVP_Digest(material.data(), material.size(), key, nullptr, EVP_sha256(), nullptr);
}

bool unseal(const unsigned char key[kKeySize], const std::string& iv, const std::string& data, std::string& plain) {
    plain.assign(data.size() - 16, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, fin = 0;
    bool good = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, 12, nullptr) == 1 &&
                EVP_DecryptInit_ex(ctx, nullptr, nullptr, key, reinterpret_cast<const unsigned char*>(iv.data())) == 1 &&
                EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &len,
                                  reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(plain.size())) == 1 &&
                EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, const_cast<char*>(data.data()) + plain.size()) == 1 &&
                EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + len, &fin) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return good && !plain.empty();
}

}  // namespace

std::optional<std::string> readPasswordFile(const std::string& path, Sealing sealing) {
    std::string bytes, why;
    if (!shell::readWholeFile(path, bytes, &why, 64 * 1024)) {
        if (why.empty()) return std::nullopt;
        unreadablePasswordFile(why);
    }
    std::istringstream in(bytes);
    std::string tag, ivHex, dataHex;
    if (!std::getline(in, tag) || !std::getline(in, ivHex) || !std::getline(in, dataHex))
        unreadablePasswordFile(path);
    if (!tag.empty() && tag.back() == '\r') tag.pop_back();
    if (!ivHex.empty() && ivHex.back() == '\r') ivHex.pop_back();
    if (!dataHex.empty() && dataHex.back() == '\r') dataHex.pop_back();
    std::string iv, data;
    const bool builtIn = tag == kBuiltInSealTag;
    if ((tag != kPasswordFileTag && !builtIn) || !fromHex(ivHex, iv) || iv.size() != 12 || !fromHex(dataHex, data) ||
        data.size() < 16)
        unreadablePasswordFile(path);
    unsigned char key[kKeySize];
    if (builtIn) builtInSealingKey(key);
    else if (sealing == Sealing::Office) officeSealingKey(key);
    else if (!userSealingKey(path, key, false).empty()) unreadablePasswordFile(path);
    std::string plain;
    if (!unseal(key, iv, data, plain)) unreadablePasswordFile(path);
    // Sealed again under the user's own key at once: the built-in key is known to anyone who has
    // the program. Where that cannot be done the file stays as it was, still read.
    struct stat st {};
    if (builtIn && sealing == Sealing::User && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == ::geteuid())
        writePasswordFile(path, plain, nullptr, sealing);
    return plain;
}

std::string sealingKeyProblem(const std::string& sealed) {
    const std::string file = (fs::path(folderOf(sealed)) / kSealingKeyName).string();
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != static_cast<off_t>(kKeySize)) return {};
    if (st.st_uid != ::geteuid())
        return "鍵のファイル（" + file + "）が他の利用者（" + shell::userNameOf(st.st_uid) +
               "）のものであるため、使えません。この利用者のものでないプログラムフォルダを写してきていないか確かめてください。";
    if ((st.st_mode & 077) != 0)
        return "鍵のファイル（" + file + "）を他の利用者も読めるため、使いません。chmod 600 '" + file +
               "' で本人だけのものにしてから、起動し直してください（パスワードの設定ファイルには手を加えていません）。";
    return {};
}

bool writePasswordFile(const std::string& path, const std::string& password, std::string* why, Sealing sealing) {
    if (password.empty()) {
        if (why) *why = "パスワードが空です。";
        return false;
    }
    unsigned char key[kKeySize], iv[12], tag[16];
    if (sealing == Sealing::Office) {
        officeSealingKey(key);
    } else if (const std::string failed = userSealingKey(path, key, true); !failed.empty()) {
        if (why) *why = failed;
        return false;
    }
    if (RAND_bytes(iv, sizeof iv) != 1) {
        if (why) *why = "乱数を作成できません。";
        return false;
    }
    std::string sealed(password.size(), '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, fin = 0;
    bool good = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, 12, nullptr) == 1 &&
                EVP_EncryptInit_ex(ctx, nullptr, nullptr, key, iv) == 1 &&
                EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(sealed.data()), &len,
                                  reinterpret_cast<const unsigned char*>(password.data()), static_cast<int>(password.size())) == 1 &&
                EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(sealed.data()) + len, &fin) == 1 &&
                EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, tag) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!good) {
        if (why) *why = "パスワードを保存できません。";
        return false;
    }
    const std::string text = std::string(kPasswordFileTag) + "\n" + toHex(iv, sizeof iv) + "\n" +
                             toHex(reinterpret_cast<const unsigned char*>(sealed.data()), sealed.size()) +
                             toHex(tag, sizeof tag) + "\n";
    // The user's own file is theirs alone wherever it lies; the office's is shared as its folder is.
    // The stored password stays until the new one stands whole and read back.
    return shell::replaceFile(path, text, why, sealing == Sealing::User ? shell::FileAccess::Secret : shell::FileAccess::OwnerOnly) == 0;
}

void exportPlainCopy(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (fs::exists(to, ec) || fs::is_symlink(to, ec)) raise(err::DatabaseExists, to);
    Database db = Database::open(from);
    exportInto(db, to, "");
}

void compactDatabase(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (fs::exists(to, ec) || fs::is_symlink(to, ec)) raise(err::DatabaseExists, to);
    Database db = Database::open(from);
    exportInto(db, to, db.connection().encrypted ? rawKeySpec() : std::string());
}

}  // namespace dao
