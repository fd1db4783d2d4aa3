#include "platform/dao/busy_wait.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/internal.h"
#include "platform/dao/like.h"
#include "platform/dao/names.h"
#include "platform/dao/recordset_impl.h"
#include "platform/dao/security.h"
#include "platform/dao/val.h"
#include "platform/shell/found_file.h"
#include "platform/shell/presence.h"
#include "platform/shell/read_file.h"
#include "platform/shell/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <list>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace dao {

namespace {

int collateJapanese(void*, int na, const void* a, int nb, const void* b) {
    return compareJapanese(std::string_view(static_cast<const char*>(a), static_cast<size_t>(na)),
                           std::string_view(static_cast<const char*>(b), static_cast<size_t>(nb)));
}

void vbLikeFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    int tn = sqlite3_value_bytes(argv[0]);
    auto pat = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    int pn = sqlite3_value_bytes(argv[1]);
    try {
        sqlite3_result_int(ctx, like(std::string_view(text, tn), std::string_view(pat, pn), true) ? 1 : 0);
    } catch (const DaoError& e) {
        sqlite3_result_error(ctx, e.description().c_str(), -1);
    }
}

// VAL(x): numbers stay as they are, Null stays Null (so it sorts first), text gives its leading number.
void vbValFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: sqlite3_result_double(ctx, sqlite3_value_double(argv[0])); return;
    default: break;
    }
    auto text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    int n = sqlite3_value_bytes(argv[0]);
    sqlite3_result_double(ctx, text ? vbVal(std::string_view(text, static_cast<size_t>(n))) : 0.0);
}

}  // namespace

void registerExtensions(sqlite3* db) {
    sqlite3_create_collation(db, "JAPANESE", SQLITE_UTF8, nullptr, collateJapanese);
    sqlite3_create_function(db, "VBLIKE", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, vbLikeFunc, nullptr,
                            nullptr);
    sqlite3_create_function(db, "VAL", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, vbValFunc, nullptr, nullptr);
}

namespace {
[[noreturn]] void failAsIs(sqlite3* db, int rc, const std::string& contextIn);

// A table the file lacks is said with the file: the words of the cause name the file to mend.
[[noreturn]] void tableNotFound(const std::string& table, const std::string& file) {
    throw DaoError(err::TableNotFound, errorText(err::TableNotFound, table) + (file.empty() ? "" : " [" + file + "]"), file);
}
std::string batchLostByStatement(sqlite3* db, int rc, const DaoError& cause) noexcept;
}  // namespace

void fail(sqlite3* db, int rc, const std::string& contextIn) {
    try {
        failAsIs(db, rc, contextIn);
    } catch (const DaoError& e) {
        // A file of a batch failed: the rest of the batch goes back before its error is said.
        const std::string taken = batchLostByStatement(db, rc, e);
        if (taken.empty()) throw;
        throw DaoError(e.number(), e.description() + "\n" + taken, e.item());
    }
}

namespace {

void failAsIs(sqlite3* db, int rc, const std::string& contextIn) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // Every error about the file names it, whoever called.
    std::string context = contextIn;
    if (context.empty() && db) {
        const char* f = sqlite3_db_filename(db, "main");
        if (f) context = f;
    }
    if (auto refused = refusedJournalError(context)) throw *refused;
    if (auto refused = refusedShareError(rc)) throw *refused;
    if (auto held = heldWriteRefusal(); held && ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED))
        throw DaoError(err::Locked, *held + "\n[" + context + "]", context);
    if ((rc & 0xFF) == SQLITE_CONSTRAINT && sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_COMMITHOOK) {
        std::string why = commitRefusal();
        commitRefusal().clear();
        throw DaoError(err::Locked, (why.empty() ? errorText(err::Locked) : why) + "\n[" + context + "]", context);
    }
    int ext = db ? sqlite3_extended_errcode(db) : rc;
    int primary = rc & 0xFF;
    // A full disk or a failed write may end the whole transaction: what later says so names this cause.
    auto noteStorage = [&](const DaoError& e) { lastStorageFailure() = e; };
    auto after = [&](const char* prefix) -> std::string {
        auto p = msg.find(prefix);
        return p == std::string::npos ? std::string() : msg.substr(p + std::strlen(prefix));
    };
    switch (primary) {
    case SQLITE_CONSTRAINT: {
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY) raise(err::DuplicateKey);
        if (ext == SQLITE_CONSTRAINT_NOTNULL) {
            std::string f = after("failed: ");
            auto dot = f.find('.');
            raise(err::FieldRequired, dot == std::string::npos ? f : f.substr(dot + 1));
        }
        std::string name = after("failed: ");
        if (name.rfind("len:", 0) == 0) raise(err::FieldTooSmall, name.substr(4));
        if (name.rfind("nz:", 0) == 0) raise(err::ZeroLengthString, name.substr(3));
        throw DaoError(3022, errorText(err::DuplicateKey) + " (" + msg + ")");
    }
    case SQLITE_BUSY:
    case SQLITE_LOCKED: raise(err::Locked, context);
    case SQLITE_READONLY: raise(err::ReadOnly, context);
    case SQLITE_NOTADB: raise(err::UnrecognizedFormat, context);
    case SQLITE_CORRUPT: raise(err::CannotOpen, context);
    case SQLITE_CANTOPEN: {
        // The file is there: what the engine could not open is its journal beside it.
        struct stat st {};
        if (context.empty() || ::stat(context.c_str(), &st) != 0) raise(err::FileNotFound, context);
        const auto slash = context.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : context.substr(0, slash);
        if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0)
            throw DaoError(err::ReadOnly, "フォルダ '" + folder + "' に書き込めないため、ファイル '" + context + "' に保存できません。", context);
        // Where the locks do not reach another member there, that member's save under way is the cause.
        if (const std::string why = shell::sharedLocksLook(folder); !why.empty())
            throw DaoError(err::Locked, why + "\n[" + context + "]", context);
        const std::string journal = context + "-journal";
        struct stat js {};
        if (::lstat(journal.c_str(), &js) != 0 && errno == ENOENT)
            throw DaoError(err::Locked,
                           "ファイル '" + context + "' には、ほかのプログラムがちょうど保存していたため、保存できませんでした。\n"
                           "もう一度保存してください。",
                           context);
        if (S_ISREG(js.st_mode) && js.st_uid != ::geteuid()) {
            const std::string owner = shell::userNameOf(js.st_uid);
            throw DaoError(err::Locked,
                           "ファイル '" + context + "' の横に利用者 " + owner + " の書きかけの記録（" + journal +
                               "）があるため、保存できませんでした。\n利用者 " + owner +
                               " のプログラムが保存している途中か、保存の途中で終わったものです。しばらくしてから保存し直してください。"
                               "いつまでも残るときは、利用者 " + owner + " にこのファイルを開いてもらってください（開くと、途中で終わった保存の前に戻ります）。",
                           context);
        }
        throw DaoError(3051, "ファイル '" + context + "' の横に書きかけの記録（" + journal + "）を作れないか開けないため、保存できません。",
                       context);
    }
    case SQLITE_MISMATCH: raise(err::ConversionError);
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_IOERR: {
        // A write past a file-size limit fails with EFBIG: for the user that is a full disk too.
        const int sys = db ? sqlite3_system_errno(db) : 0;
        int number = err::DiskError;
        if (primary == SQLITE_FULL || sys == ENOSPC || sys == EFBIG || sys == EDQUOT) number = err::DiskFull;
        else if (primary == SQLITE_PERM || sys == EROFS || sys == EACCES || sys == EPERM) number = err::ReadOnly;
        DaoError e = number == err::DiskError ? DaoError(number, errorText(number, context) + " (" + msg + ")", context)
                                              : DaoError(number, errorText(number, context), context);
        noteStorage(e);
        throw e;
    }
    default: break;
    }
    if (msg.rfind("no such table: ", 0) == 0) tableNotFound(msg.substr(15), context);
    if (msg.rfind("no such column: ", 0) == 0) raise(err::TooFewParameters, msg.substr(16));
    if (msg.find("already exists") != std::string::npos && msg.rfind("table ", 0) == 0)
        raise(err::TableExists, msg.substr(6, msg.find(" already") - 6));
    if (msg.rfind("duplicate column name: ", 0) == 0) raise(err::FieldDefinedTwice, msg.substr(23));
    raise(err::SyntaxError, msg);
}

}  // namespace

void Connection::close() noexcept {
    for (auto* r : recordsets) r->detach();
    recordsets.clear();
    metaCache.clear();
    dropQueries();
    if (db) {
        if (inTransaction || batchWrite) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // A handle whose close waits for its last statement may roll back after this object is gone.
        sqlite3_rollback_hook(db, nullptr, nullptr);
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

void Connection::ensureOpen() const {
    if (!db) raise(err::ObjectInvalid);
}

void Connection::exec(const std::string& sql) {
    ensureOpen();
    beforeWrite(*this);  // transactions, savepoints and schema changes start from no read of a scope
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(db, rc, path);
}

sqlite3_stmt* Connection::prepare(const std::string& sql, LetsGo* letsGo) {
    ensureOpen();
    catchUpSchema();
    sqlite3_stmt* st = nullptr;
    int rc = SQLITE_OK;
    LetsGo judged = judgedPrepare(db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr, &rc);
    if (rc != SQLITE_OK) fail(db, rc, path);
    if (letsGo) *letsGo = std::move(judged);
    return st;
}

std::atomic<unsigned long long> schemaChangesMade{0};

void Connection::catchUpSchema() noexcept {
    const unsigned long long now = schemaChangesMade.load();
    if (now == schemaChanges) return;
    // Made before a change of the schema through another handle, the kept statements go; and as the
    // engine reads the schema again only once a statement finds it changed, one is run, so that
    // what is prepared next is judged on the schema it will run on.
    dropQueries();
    if (db) {
        sqlite3_stmt* probe = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM main.sqlite_master LIMIT 1", -1, &probe, nullptr) == SQLITE_OK) sqlite3_step(probe);
        sqlite3_finalize(probe);
    }
    schemaChanges = now;
}

sqlite3_stmt* Connection::findQuery(const std::string& sql) noexcept {
    catchUpSchema();
    auto it = queryCache.find(sql);
    if (it == queryCache.end()) return nullptr;
    sqlite3_stmt* st = it->second->second;
    queryLru.erase(it->second);
    queryCache.erase(it);
    return st;
}

sqlite3_stmt* Connection::takeQuery(const std::string& sql, LetsGo* letsGo) {
    if (sqlite3_stmt* st = findQuery(sql)) return st;
    return prepare(sql, letsGo);
}

void Connection::putBackQuery(const std::string& sql, sqlite3_stmt* st) noexcept {
    if (!st) return;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // One copy of a text is kept; a second one (two recordsets of one query) is not needed again.
    if (!db || sqlite3_db_handle(st) != db || queryCache.count(sql)) {
        sqlite3_finalize(st);
        return;
    }
    queryLru.emplace_front(sql, st);
    queryCache.emplace(sql, queryLru.begin());
    if (queryLru.size() > kKeptQueries) {
        queryCache.erase(queryLru.back().first);
        sqlite3_finalize(queryLru.back().second);
        queryLru.pop_back();
    }
}

void Connection::dropQueries() noexcept {
    for (auto& [sql, st] : queryLru) sqlite3_finalize(st);
    queryLru.clear();
    queryCache.clear();
    resultColumns.clear();
}

void Connection::invalidateSchema() {
    schemaChanges = ++schemaChangesMade;
    dropQueries();
    schemaVersion = -1;
    metaCache.clear();
    tableListValid = false;
    for (auto* r : recordsets) r->schemaChanged();
}

void Connection::dataChanged() {
    for (auto* r : recordsets) r->dataChanged();
}

const std::vector<std::string>& Connection::tables() {
    checkSchema();
    if (!tableListValid) {
        tableList.clear();
        ownTableList.clear();
        Stmt st(prepare("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                        "ORDER BY rowid"));
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            (name.compare(0, 8, "~merovin") == 0 ? ownTableList : tableList).push_back(std::move(name));
        }
        tableListValid = true;
    }
    return tableList;
}

const std::vector<std::string>& Connection::ownTables() {
    tables();
    return ownTableList;
}

long long Connection::schemaStamp() {
    long long stamp = 0;
    static const std::string kVersions[] = {"PRAGMA main.schema_version", "PRAGMA temp.schema_version"};
    for (const std::string& sql : kVersions) {
        sqlite3_stmt* st = findQuery(sql);
        int rc = st ? SQLITE_OK : sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        const long long v = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        putBackQuery(sql, st);
        if (v < 0) return -1;
        stamp = (stamp << 32) | (v & 0xffffffffLL);
    }
    return stamp;
}

std::string Connection::resolveTable(const std::string& name) {
    const auto& list = tables();
    for (const auto& t : list)
        if (t == name) return t;
    std::string f = foldText(name);
    for (const auto& t : list)
        if (foldText(t) == f) return t;
    // A table gone from a database whose pages no longer read is the damage, not a missing table.
    {
        sqlite3_stmt* check = nullptr;
        bool sound = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) == SQLITE_OK &&
                     sqlite3_step(check) == SQLITE_ROW && sqlite3_column_text(check, 0) &&
                     std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
        sqlite3_finalize(check);
        if (!sound) raise(err::CannotOpen, path);
    }
    tableNotFound(name, path);
}

namespace {

// Whether bytes that do not open as a database could be one encrypted with another key: an
// encrypted file is whole pages (a multiple of 512 bytes) and carries no other format's mark.
// Anything else (random bytes, a zip, a Jet file) is a file of another format, as Jet said (3343).
bool couldBeEncryptedDatabase(const std::string& path) {
    char head[32] = {};
    long long size = 0;
    if (!readDatabaseHead(path, head, sizeof head, &size) || size < 32 || size % 512 != 0) return false;
    const std::string_view h(head, sizeof head);
    for (std::string_view mark : {std::string_view("PK\x03\x04", 4), std::string_view("PK\x05\x06", 4)})
        if (h.substr(0, mark.size()) == mark) return false;
    if (h.substr(4, 15) == "Standard Jet DB" || h.substr(4, 15) == "Standard ACE DB") return false;
    return true;
}

}  // namespace

void refuseForeignLink(const std::string& path) {
    const shell::ForeignLink l = shell::foreignLinkOn(path);
    if (!l.found()) return;
    shell::noteUntrustedFile(path, l.why(path));
    throw DaoError(err::CannotOpen,
                   "データベース '" + path + "' を開くことができません。\n" + l.why(path) +
                       "。リンクの先のファイルは開かずにそのままにしました。",
                   path);
}

std::shared_ptr<Connection> openConnection(const std::string& path, bool readOnly, bool exclusive, bool create,
                                           bool encryptNew, const std::string* keySpec, bool reserved) {
    std::error_code ec;
    refuseForeignLink(path);
    fs::path p(path);
    bool madeHere = false;
    if (create) {
        struct stat st {};
        if (reserved) {
            // An empty file the caller has just created exclusively under a unique name.
            if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0)
                raise(err::DatabaseExists, path);
        } else {
            if (::lstat(path.c_str(), &st) == 0) raise(err::DatabaseExists, path);
            if (p.has_parent_path() && !fs::is_directory(p.parent_path(), ec)) raise(err::InvalidPath, path);
            refuseWhereLocksDoNotReach(path);  // not even the empty file where the locks do not reach
            // Created by us, exclusively and not through a link, before the engine opens it.
            // In a shared data folder the group writes it too (the engine's journals take its mode).
            int fd = shell::createFile(path, O_WRONLY | O_EXCL);
            if (fd < 0) {
                if (errno == EEXIST) raise(err::DatabaseExists, path);
                if (errno == EBUSY && !shell::createRefusal().empty()) throw DaoError(err::Locked, shell::createRefusal(), path);
                raise(err::InvalidPath, path);
            }
            ::close(fd);
            madeHere = true;
        }
    } else {
        bool exists = fs::exists(p, ec);
        if (!exists) {
            if (p.has_parent_path() && !fs::is_directory(p.parent_path(), ec)) raise(err::InvalidPath, path);
            raise(err::FileNotFound, path);
        }
        if (fs::is_directory(p, ec)) raise(err::FileNotFound, path);
        // A named pipe or a device under a database's name (anyone of a shared folder may put one
        // there) is never read: its first read would hold the program.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            shell::noteUntrustedFile(path, shell::typeRefusal(st.st_mode));
            raise(err::CannotOpen, path);
        }
        // A database is never an empty file (its making writes its first page at once): one
        // emptied (a disk's fault, a copy cut short) is no database to take as one without tables.
        if (st.st_size == 0 && S_ISREG(st.st_mode)) raise(err::CannotOpen, path);
    }
    try {
        return openConnectionOn(path, readOnly, exclusive, create, encryptNew, keySpec, create && reserved);
    } catch (...) {
        if (madeHere) {
            ::unlink(path.c_str());  // lets go: the database file the failed opening itself had just made
            ::unlink((path + "-journal").c_str());  // lets go: the database file the failed opening itself had just made
        }
        throw;
    }
}

sqlite3* openHandleOf(const std::string& path, const struct stat* file, const std::string* keySpec) {
    installJournalGuard();
    sqlite3* db = nullptr;
    struct stat opened {};
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        (file && (!engineFile(db, opened) || opened.st_dev != file->st_dev || opened.st_ino != file->st_ino))) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    char head[16] = {};
    long long size = 0;
    if (!engineHead(db, head, sizeof head, &size) || (size != 0 && (size < 16 || std::memcmp(head, "SQLite format 3", 16) != 0))) {
        const std::string key = keySpec ? *keySpec : rawKeySpec();
        sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    }
    sqlite3_busy_timeout(db, busyWaitMs());  // a handle of its own, never in a scope
    return db;
}

void rollBackHotJournal(const std::string& path, const std::string* keySpec, const struct stat* file) {
    installJournalGuard();
    struct stat js {};
    if (::stat((path + "-journal").c_str(), &js) != 0 || js.st_size == 0) return;
    if (::access(path.c_str(), W_OK) != 0) return;
    if (sqlite3* db = openHandleOf(path, file, keySpec)) {
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
    forgetRefusedJournal();  // left where it is; the open that follows says so
    (void)refusedOpenError(path);
}

namespace {
std::atomic<int> g_busyWaitMs{kDefaultBusyWaitMs};

std::mutex g_waitingHookMutex;
std::function<void(int)> g_waitingHook;

void showWaiting(int waitedMs) {
    std::function<void(int)> hook;
    {
        std::lock_guard<std::mutex> lock(g_waitingHookMutex);
        hook = g_waitingHook;
    }
    if (hook) hook(waitedMs);
}

struct ScopeState {
    int depth = 0;
    std::vector<std::shared_ptr<Connection>> held;
    // WriteBatch: its depth, the connections holding its writes, the failures its commit reports.
    int batchDepth = 0;
    std::vector<std::shared_ptr<Connection>> batched;
    std::vector<DaoError> failures;
    // BatchUnit: its nesting, the one that counts (0: none), the connections with its level.
    int unitDepth = 0;
    unsigned unit = 0;
    unsigned lastUnit = 0;
    std::vector<std::shared_ptr<Connection>> unitConnections;
    bool committing = false;  // the batch's own commit runs (its failures are its own to say)
};
thread_local ScopeState t_scope;

// Ends the read of every connection the scope holds on `path` other than `except`; whether any.
bool releaseScopeReads(const std::string& path, const Connection* except) noexcept {
    bool any = false;
    for (std::size_t i = 0; i < t_scope.held.size();) {
        Connection* c = t_scope.held[i].get();
        if (c != except && c->path == path) {
            endScopeRead(*c);  // takes it out of `held`
            any = true;
        } else {
            ++i;
        }
    }
    return any;
}

// sqlite3_busy_timeout's waits (1, 2, 5 … 100 ms up to the limit), after giving up a lock of this
// thread's own ReadScope or WriteBatch, which no wait would ever see released.
int busyWait(void* arg, int count) {
    auto* c = static_cast<Connection*>(arg);
    if (writeRefusedAsHeld()) return 0;  // no wait ends another's unfinished batch
    if (count == 0) {
        const bool reads = releaseScopeReads(c->path, c);
        if (releaseBatchWrites(c->path, c) || reads) return 1;
    }
    static const int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static const int totals[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int n = static_cast<int>(sizeof delays / sizeof delays[0]);
    int delay = count < n ? delays[count] : delays[n - 1];
    const int prior = count < n ? totals[count] : totals[n - 1] + delay * (count - (n - 1));
    if (prior + delay > c->busyMs) {
        delay = c->busyMs - prior;
        if (delay <= 0) return 0;
    }
    if (prior >= kWaitShownAfterMs) showWaiting(prior);
    sqlite3_sleep(delay);
    return 1;
}

}  // namespace

void setBusyWait(Connection& c, int ms) {
    c.busyMs = ms;
    sqlite3_busy_handler(c.db, busyWait, &c);
}

bool readScopeActive() noexcept { return t_scope.depth > 0; }

std::shared_ptr<Connection> scopedConnection(const std::string& path, bool readOnly) noexcept {
    for (const auto& c : t_scope.held)
        if (c->scopeRead && c->db && c->path == path && c->readOnly == readOnly) return c;
    return nullptr;
}

void holdInScope(const std::shared_ptr<Connection>& c, bool begun) noexcept {
    if (!begun) {
        if (!c->db || c->exclusive || c->transactionDepth > 0 || !sqlite3_get_autocommit(c->db)) return;
        // Deferred: the lock comes with the first read and stays until the read ends.
        if (sqlite3_exec(c->db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    }
    c->scopeRead = true;
    c->readSinceNs = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    t_scope.held.push_back(c);
}

void endScopeRead(Connection& c) noexcept {
    if (!c.scopeRead) return;
    c.scopeRead = false;
    c.stampCurrent = false;
    if (c.db && c.transactionDepth == 0 && !sqlite3_get_autocommit(c.db))
        sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr);  // a read: nothing to write, never refused
    // Out of the scope: its later opens check the file again. The last line, as this may free `c`.
    for (auto it = t_scope.held.begin(); it != t_scope.held.end(); ++it)
        if (it->get() == &c) {
            const auto keep = std::move(*it);
            t_scope.held.erase(it);
            return;
        }
}

ReadScope::ReadScope() { ++t_scope.depth; }

void ReadScope::renew(int maxHeldMs) {
    const long long now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    for (std::size_t i = 0; i < t_scope.held.size();) {
        std::shared_ptr<Connection> c = t_scope.held[i];
        if (now - c->readSinceNs <= static_cast<long long>(maxHeldMs) * 1000000LL) {
            ++i;
            continue;
        }
        const bool unchanged = c->stampCurrent;
        endScopeRead(*c);  // takes it out of `held`
        if (c->handles == 0 && c->db && !c->exclusive && !c->inTransaction) returnToPool(std::move(c), !unchanged);
    }
}

ReadScope::~ReadScope() {
    if (--t_scope.depth > 0) return;
    while (!t_scope.held.empty()) {
        std::shared_ptr<Connection> c = t_scope.held.back();
        const bool unchanged = c->stampCurrent;
        endScopeRead(*c);
        // Idle now unless a database still open shares it (its close pools it then).
        if (c->handles == 0 && c->db && !c->exclusive && !c->inTransaction) returnToPool(std::move(c), !unchanged);
    }
}

// ---- WriteBatch ----------------------------------------------------------------------------------

namespace {

// The final commit of a batch needs the file's exclusive lock: readers of other programs are waited
// for this long (a save of a moment waits the usual time).
constexpr int kBatchCommitWaitMs = 5000;
// A batch's pages stay in memory until its commit rather than spill into the file (each spilled page
// written and encrypted twice); back to SQLite's default after it.
constexpr const char* kBatchCache = "PRAGMA cache_size=-131072";
constexpr const char* kUsualCache = "PRAGMA cache_size=-2000";
// A read of a whole file through several queries at once (WideCache).
constexpr const char* kWideCache = "PRAGMA cache_size=-65536";

std::string lostText(const std::string& path) {
    return "ファイル '" + path + "' への書き込み中にエラーが発生したため、この処理でまとめて保存していた内容は取り消されました。";
}

// A file whose own writes were sound, given up because the batch failed in another file.
std::string takenBackText(const std::string& path) {
    return "ほかのファイルに保存できなかったため、ファイル '" + path + "' にまとめて保存していた内容も取り消しました。";
}

// A file that committed before the batch failed in another, which could not be put back now.
std::string notTakenBackText(const std::string& path) {
    return "ほかのファイルに保存できなかったため、ファイル '" + path +
           "' にまとめて保存した内容を取り消そうとしましたが、ほかのプログラムが使用中のため、まだ取り消せていません。\n"
           "次にこのフォルダのファイルを開いたときに取り消します。それまでこのファイルには保存できません。";
}

void noteFailure(DaoError e) noexcept {
    try {
        t_scope.failures.push_back(std::move(e));
    } catch (...) {
    }
}

// The batch's own commit runs: its failures are its own to say.
struct Committing {
    bool was = t_scope.committing;
    Committing() { t_scope.committing = true; }
    ~Committing() { t_scope.committing = was; }
    Committing(const Committing&) = delete;
    Committing& operator=(const Committing&) = delete;
};

// Commits what the batch holds of one connection; a failure is kept for the batch's commit. True
// when the writes are in the file.
bool commitHeld(Connection& c) noexcept {
    if (!c.db) return false;
    const Committing committing;
    if (sqlite3_get_autocommit(c.db)) {
        noteFailure(DaoError(3051, lostText(c.path), c.path));
        return false;
    }
    const int wait = c.busyMs;
    setBusyWait(c, std::max(wait, kBatchCommitWaitMs));
    const int rc = sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        try {
            fail(c.db, rc, c.path);
        } catch (DaoError& e) {
            noteFailure(std::move(e));
        }
        // Refused by the commit hook, SQLite has rolled back; a lock that stayed is given up.
        if (!sqlite3_get_autocommit(c.db)) sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    setBusyWait(c, wait);
    return rc == SQLITE_OK;
}

// Gives up what the batch holds of one connection (the batch failed in another file).
void dropHeld(Connection& c) noexcept {
    if (c.db && !sqlite3_get_autocommit(c.db)) sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    noteFailure(DaoError(3051, takenBackText(c.path), c.path));
}

// A file whose commit in a failed batch wrote some of its pages and could not end (its journal
// stands hot beside it: the folder made read-only, the disk failing) goes back now, through its
// own connection, before the failure says it was not saved or was taken back: a copy of the file
// taken after the message holds nothing of the batch. Where it cannot, the message says so.
std::string notYetTakenBackText(const std::string& path) {
    return "ファイル '" + path + "' への保存は途中で止まり、まだ取り消せていません。\n"
           "次にこのファイルを開いたときに取り消します。それまでこのファイルの写しを取らないでください。";
}

bool hotJournalBeside(const Connection& c) {
    const char* main = c.db ? sqlite3_db_filename(c.db, "main") : nullptr;
    const std::string head = shell::readFileHead(std::string(main && *main ? main : c.path) + "-journal", 1);
    return !head.empty() && head[0] != 0;
}

void putBackWhatStands(const std::vector<std::shared_ptr<Connection>>& batch, const std::vector<Connection*>& committed) noexcept {
    for (const std::shared_ptr<Connection>& c : batch) {
        if (std::find(committed.begin(), committed.end(), c.get()) != committed.end() || !hotJournalBeside(*c)) continue;
        if (!c->db) rollBackHotJournal(c->path, c->encrypted ? &c->keySpec : nullptr);
        else if (sqlite3_get_autocommit(c->db)) sqlite3_exec(c->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        forgetRefusedJournal();
        if (!hotJournalBeside(*c)) continue;
        try {
            std::erase_if(t_scope.failures, [&](const DaoError& e) {
                return e.item() == c->path && (e.description() == lostText(c->path) || e.description() == takenBackText(c->path));
            });
        } catch (...) {
        }
        noteFailure(DaoError(3051, notYetTakenBackText(c->path), c->path));
    }
}

// Out of the batch; idle again unless a database still open shares it. The last use of `c`.
void leaveBatch(Connection& c) noexcept {
    c.batchWrite = false;
    if (c.db) {
        sqlite3_update_hook(c.db, nullptr, nullptr);
        sqlite3_exec(c.db, kUsualCache, nullptr, nullptr, nullptr);
    }
    for (auto it = t_scope.batched.begin(); it != t_scope.batched.end(); ++it)
        if (it->get() == &c) {
            std::shared_ptr<Connection> keep = std::move(*it);
            t_scope.batched.erase(it);
            if (keep->handles == 0 && keep->db && !keep->exclusive && !keep->inTransaction) returnToPool(std::move(keep));
            return;
        }
}

// The update hook of a batched connection: the rows a logged level adds (the counter triggers'
// own update of a new row needs no undo).
void rowAdded(void* arg, int op, const char*, const char* table, sqlite3_int64 rowid) {
    auto* c = static_cast<Connection*>(arg);
    if (op != SQLITE_INSERT || c->undoing || c->escalatedAt >= 0 || c->batchLevels.empty() ||
        c->batchLevels.back().savepoint)
        return;
    try {
        int t = -1;
        for (std::size_t i = c->addedTables.size(); i-- > 0;)
            if (c->addedTables[i] == table) {
                t = static_cast<int>(i);
                break;
            }
        if (t < 0) {
            c->addedTables.emplace_back(table);
            t = static_cast<int>(c->addedTables.size() - 1);
        }
        c->addedRows.emplace_back(t, rowid);
    } catch (...) {
        c->rowLogAllowed = false;  // (out of memory) the next level keeps a savepoint
    }
}

bool sameFile(const Connection& c) noexcept {
    struct stat sb {};
    return c.ino == 0 || (::stat(c.path.c_str(), &sb) == 0 && sb.st_dev == c.dev && sb.st_ino == c.ino);
}

// Commits every connection of the batch that no caller's transaction keeps open, and lets it go.
// Writes held for several files are committed together: when one file's commit fails, the files
// committed before it are put back and the rest given up, so the batch lands whole or not at all.
void commitBatch() noexcept {
    std::vector<std::shared_ptr<Connection>> ready;
    std::vector<Connection*> written;
    // A file whose transaction was lost unseen (a failed statement caught): the batch's parts
    // of the others go with it before anything of the batch commits.
    try {
        std::vector<std::shared_ptr<Connection>> lost;
        for (const std::shared_ptr<Connection>& c : t_scope.batched)
            if (c->db && c->batchWrite && c->transactionDepth == 0 && sqlite3_get_autocommit(c->db)) lost.push_back(c);
        for (const std::shared_ptr<Connection>& c : lost)
            if (c->batchWrite) noteBatchLost(*c);
    } catch (...) {
        return;  // (out of memory) committed at the batch's end
    }
    const Committing committing;
    try {
        for (std::size_t i = t_scope.batched.size(); i-- > 0;) {
            const std::shared_ptr<Connection>& c = t_scope.batched[i];
            if (c->transactionDepth > 0) continue;
            ready.push_back(c);
            // Pages written by the batch's transaction: its rollback journal exists.
            struct stat js {};
            if (c->db && !sqlite3_get_autocommit(c->db) && ::stat((c->path + "-journal").c_str(), &js) == 0)
                written.push_back(c.get());
        }
    } catch (...) {
        return;  // (out of memory) committed at the batch's end
    }
    std::optional<DaoError> refused;
    std::optional<CommitRecord> record = [&]() noexcept -> std::optional<CommitRecord> {
        try {
            return CommitRecord::begin(written, refused);
        } catch (...) {
            // (out of memory)
            refused.emplace(err::Locked, "複数のファイルへまとめて保存するための記録を作れないため、どのファイルにも保存しませんでした。",
                            written.empty() ? std::string() : written.front()->path);
        }
        return std::nullopt;
    }();
    auto inBatch = [&](const Connection& c) { return std::find(written.begin(), written.end(), &c) != written.end(); };
    // What keeps the batch all or nothing cannot be had: none of its files is written, and the
    // saver is told why.
    if (!record && refused) {
        noteFailure(*refused);
        std::vector<Connection*> committed;
        for (const std::shared_ptr<Connection>& c : ready) {
            if (!inBatch(*c)) {
                if (commitHeld(*c)) committed.push_back(c.get());
            } else if (c->db && !sqlite3_get_autocommit(c->db)) {
                sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            leaveBatch(*c);
        }
        putBackWhatStands(ready, committed);
        return;
    }
    auto listed = [&](const Connection& c) { return record && inBatch(c); };
    std::vector<Connection*> committed, notTakenBack;
    bool failed = false;
    // A listed file's state is kept the moment its commit is whole, before its journal goes.
    auto commitListed = [&](Connection& c) {
        if (!listed(c)) return commitHeld(c);
        const BeforeJournalGoes keep(c.db, [&] { record->keepState(c); });
        return commitHeld(c);
    };
    for (const std::shared_ptr<Connection>& c : ready) {
        if (failed && listed(*c)) {
            dropHeld(*c);
        } else if (commitListed(*c)) {
            if (listed(*c)) {
                committed.push_back(c.get());
                record->committed(*c);
            }
        } else if (listed(*c)) {
            failed = true;
            for (Connection* done : committed) {
                if (record->takeBack(*done)) {
                    noteFailure(DaoError(3051, takenBackText(done->path), done->path));
                } else {
                    notTakenBack.push_back(done);
                    noteFailure(DaoError(3051, notTakenBackText(done->path), done->path));
                }
            }
        }
        leaveBatch(*c);
    }
    if (record && !failed) record->done();
    // A file that could not be put back keeps the record, which holds it until an open puts it
    // back; its idle connection goes, so that the next open is one that does.
    if (record && !notTakenBack.empty()) {
        record->leave(notTakenBack);
        releaseIdleConnections();
    }
    if (failed) {
        record.reset();  // its second names of the journals go first
        putBackWhatStands(ready, committed);
    }
}

[[noreturn]] void throwFailures() {
    std::vector<DaoError> failures = std::exchange(t_scope.failures, {});
    std::string text = failures.front().description();
    for (std::size_t i = 1; i < failures.size(); ++i) text += "\n" + failures[i].description();
    throw DaoError(failures.front().number(), text, failures.front().item());
}

}  // namespace

bool writeBatchActive() noexcept { return t_scope.batchDepth > 0; }

std::shared_ptr<Connection> batchedConnection(const std::string& path) noexcept {
    for (const auto& c : t_scope.batched) {
        if (c->path != path || !c->db) continue;
        if (sameFile(*c)) return c;
        // Replaced since: the writes held for the old file are refused by its commit, which the
        // batch reports; the path's new file is opened afresh.
        if (c->transactionDepth > 0) return nullptr;
        const std::shared_ptr<Connection> keep = c;
        commitHeld(*keep);
        leaveBatch(*keep);
        return nullptr;
    }
    return nullptr;
}

bool releaseBatchWrites(const std::string& path, const Connection* except) noexcept {
    // The file's part commits with the rest of the batch, all or nothing, where nothing else of the
    // batch is in a caller's save now; else it stays (the writer waits as for another program's).
    if (t_scope.committing) return false;  // the batch's own commit waits for others as they come
    bool holds = false, midSave = false, exceptHeld = false;
    for (const std::shared_ptr<Connection>& c : t_scope.batched) {
        if (c.get() == except) exceptHeld = true;
        else if (c->path == path) holds = holds || c->transactionDepth == 0;
        else if (c->transactionDepth > 0) midSave = true;
    }
    if (!holds) return false;
    if (!exceptHeld) {
        if (midSave) return false;
        commitBatch();
        return true;
    }
    bool any = false;
    for (std::size_t i = t_scope.batched.size(); i-- > 0;) {
        if (i >= t_scope.batched.size()) continue;
        Connection& c = *t_scope.batched[i];
        if (&c == except || c.path != path || c.transactionDepth > 0) continue;
        commitHeld(c);
        leaveBatch(c);
        any = true;
    }
    return any;
}

namespace {

// The batch's transaction of `c` begun again: it holds nothing of the batch now.
bool beginAgain(Connection& c) noexcept {
    if (c.transactionDepth > 0) return false;
    forgetBatchLevels(c);
    c.batchSaves = 0;
    return t_scope.batchDepth > 0 && sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The batch goes back whole: one of its files failed (`failing`, where it is one the batch holds,
// its transaction lost), and no save of the batch is to stand in one file and not in another.
// What every other file held of the batch goes; what was taken back, in words.
std::string takeBackBatch(Connection* failing, const DaoError* why = nullptr) noexcept {
    bool causeSaid = false;
    if (failing && failing->batchLossSaid == 0 && sqlite3_get_autocommit(failing->db)) {
        failing->batchLossSaid = 1;
        const auto& cause = lastStorageFailure();
        noteFailure(cause && cause->item() == failing->path ? *cause : why ? *why : DaoError(3051, lostText(failing->path), failing->path));
        causeSaid = true;
    }
    // The failure's own words come first in what the batch's commit says, where it took anything back.
    const std::size_t causeAt = t_scope.failures.size();
    std::string said;
    std::vector<std::shared_ptr<Connection>> others;
    try {
        others = t_scope.batched;
    } catch (...) {
        return {};  // (out of memory) the batch's commit finds them
    }
    for (const std::shared_ptr<Connection>& o : others) {
        if (o.get() == failing || !o->db || !o->batchWrite || o->batchLossSaid != 0) continue;
        if (o->batchSaves == 0 && o->transactionDepth == 0) continue;  // it holds nothing of the batch
        if (!sqlite3_get_autocommit(o->db)) sqlite3_exec(o->db, "ROLLBACK", nullptr, nullptr, nullptr);
        o->invalidateSchema();
        try {
            const std::string text = takenBackText(o->path);
            noteFailure(DaoError(3051, text, o->path));
            said += (said.empty() ? "" : "\n") + text;
        } catch (...) {
        }
        // A caller's transaction still open finds it gone at its commit, which says why.
        if (o->transactionDepth > 0) o->batchLossSaid = 2;
        else if (!beginAgain(*o)) leaveBatch(*o);
    }
    if (!said.empty() && !causeSaid && why) {
        try {
            t_scope.failures.insert(t_scope.failures.begin() + static_cast<std::ptrdiff_t>(causeAt), *why);
        } catch (...) {
        }
    }
    return said;
}

}  // namespace

std::string noteBatchLost(Connection& c) noexcept {
    std::string said;
    if (c.batchLossSaid == 0) said = takeBackBatch(&c);
    c.batchLossSaid = 0;
    if (!beginAgain(c)) leaveBatch(c);
    return said;
}

DaoError batchLossError(const Connection& c) {
    if (c.batchLossSaid == 2) return DaoError(3051, takenBackText(c.path), c.path);
    const auto& cause = lastStorageFailure();
    if (cause && cause->item() == c.path) return *cause;
    return DaoError(3051, "ファイル '" + c.path + "' への書き込み中にエラーが発生したため、保存できませんでした。", c.path);
}

namespace {

// A failure of a file rather than of what is saved: its disk, its lock, its rights, its journal.
bool fileFailure(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_NOMEM: return true;
    default: return false;
    }
}

// A statement failed while a batch holds saves: where the failure is its file's (or it ended the
// transaction of a file the batch holds), the batch goes back whole now, before the error reaches
// anyone. A save refused for what it holds (a key twice, a text too long) is refused alone. What
// that took back.
std::string batchLostByStatement(sqlite3* db, int rc, const DaoError& cause) noexcept {
    if (!db || t_scope.committing || t_scope.batchDepth == 0) return {};
    Connection* failing = nullptr;
    for (const std::shared_ptr<Connection>& c : t_scope.batched)
        if (c->db == db && c->batchWrite) failing = c.get();
    const bool lost = failing && failing->batchLossSaid == 0 && sqlite3_get_autocommit(db);
    if (!lost && !fileFailure(rc)) return {};
    return takeBackBatch(lost ? failing : nullptr, &cause);
}

}  // namespace

void joinBatch(Connection& c) noexcept {
    if (!c.db) return;
    if (c.batchWrite) {
        if (sqlite3_get_autocommit(c.db)) noteBatchLost(c);
        return;
    }
    if (c.readOnly || c.exclusive || c.noBatch || c.creating || c.transactionDepth > 0 || !sqlite3_get_autocommit(c.db)) return;
    try {
        t_scope.batched.reserve(t_scope.batched.size() + 1);
    } catch (...) {
        return;
    }
    // Deferred: the write that follows takes the write lock, kept until the batch commits.
    if (sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    sqlite3_exec(c.db, kBatchCache, nullptr, nullptr, nullptr);
    c.batchWrite = true;
    c.batchSaves = 0;
    c.batchLossSaid = 0;
    sqlite3_update_hook(c.db, rowAdded, &c);
    t_scope.batched.push_back(c.shared_from_this());
}

namespace {

// Whether rows added can be undone by deleting them: the file's only triggers are the counters (which
// set a field of the row added), and no conflict clause or reference deletes or changes other rows.
bool rowsUndoable(Connection& c) {
    c.checkSchema();
    if (c.rowLogSchema == c.schemaVersion && c.schemaVersion >= 0) return c.rowLogAllowed;
    Stmt st(c.prepare("SELECT count(*) FROM sqlite_master WHERE (type = 'trigger' AND name NOT LIKE '%.counter.%') "
                      "OR sql LIKE '%ON CONFLICT%' OR sql LIKE '%REFERENCES%'"));
    c.rowLogAllowed = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 0;
    c.rowLogSchema = c.schemaVersion;
    return c.rowLogAllowed;
}

void undoAddedRows(Connection& c, std::size_t from) {
    struct Undoing {
        Connection& c;
        explicit Undoing(Connection& conn) : c(conn) { c.undoing = true; }
        ~Undoing() { c.undoing = false; }
    } undoing(c);
    for (std::size_t i = c.addedRows.size(); i-- > from;) {
        const auto [table, rowid] = c.addedRows[i];
        const std::string sql = "DELETE FROM " + quoteId(c.addedTables[static_cast<std::size_t>(table)]) + " WHERE rowid = ?";
        sqlite3_stmt* st = c.takeQuery(sql);
        sqlite3_bind_int64(st, 1, rowid);
        const int rc = sqlite3_step(st);
        c.putBackQuery(sql, st);
        if (rc != SQLITE_DONE) fail(c.db, rc, c.path);
        c.addedRows.pop_back();
    }
    c.dataChanged();
}

}  // namespace

void beginBatchLevel(Connection& c) {
    const bool savepoint = c.escalatedAt >= 0 || !rowsUndoable(c);
    // A savepoint inside a logged level: what it commits into that level is kept by "batchcase".
    if (savepoint && c.escalatedAt < 0 && !c.batchLevels.empty() && !c.batchLevels.back().savepoint)
        openBatchSavepoint(c);
    if (savepoint) c.exec("SAVEPOINT trans" + std::to_string(c.transactionDepth));
    c.batchLevels.push_back({c.addedRows.size(), savepoint});
    if (c.transactionDepth == 0) ++c.batchSaves;
    ++c.transactionDepth;
    c.inTransaction = true;
}

void commitBatchLevel(Connection& c) {
    if (c.batchLevels.back().savepoint) c.exec("RELEASE trans" + std::to_string(c.transactionDepth - 1));
    c.batchLevels.pop_back();
    if (--c.transactionDepth > 0) return;
    c.inTransaction = false;
    c.addedRows.clear();
    if (c.escalatedAt >= 0) {
        c.escalatedAt = -1;
        c.exec("RELEASE batchcase");
    }
}

void rollbackBatchLevel(Connection& c) {
    const Connection::BatchLevel level = c.batchLevels.back();
    c.batchLevels.pop_back();
    --c.transactionDepth;
    if (c.transactionDepth == 0) c.inTransaction = false;
    if (level.savepoint) {
        const std::string name = "trans" + std::to_string(c.transactionDepth);
        c.exec("ROLLBACK TO " + name + "; RELEASE " + name);
    } else {
        // The savepoint of its first other change, if any, was opened inside it.
        if (c.escalatedAt >= 0) {
            c.escalatedAt = -1;
            c.exec("ROLLBACK TO batchcase; RELEASE batchcase");
        }
        undoAddedRows(c, level.logPos);
    }
    if (c.transactionDepth == 0) c.addedRows.clear();
}

void openBatchSavepoint(Connection& c) {
    c.exec("SAVEPOINT batchcase");
    c.escalatedAt = static_cast<long long>(c.addedRows.size());
}

void forgetBatchLevels(Connection& c) noexcept {
    c.batchLevels.clear();
    c.addedRows.clear();
    c.escalatedAt = -1;
}

bool joinBatchOnCommit(Connection& c) noexcept {
    if (t_scope.batchDepth == 0 || c.batchWrite || c.readOnly || c.exclusive || c.noBatch || c.creating || !c.db) return false;
    if (sqlite3_total_changes(c.db) == c.changesAtBegin || sqlite3_get_autocommit(c.db)) return false;
    try {
        t_scope.batched.push_back(c.shared_from_this());
    } catch (...) {
        return false;
    }
    c.batchWrite = true;
    c.batchSaves = 1;
    c.batchLossSaid = 0;
    sqlite3_update_hook(c.db, rowAdded, &c);
    sqlite3_exec(c.db, kBatchCache, nullptr, nullptr, nullptr);
    return true;
}

WideCache::WideCache(Database& db) : c_(db.connection().shared_from_this()) {
    if (c_->db && !c_->batchWrite) sqlite3_exec(c_->db, kWideCache, nullptr, nullptr, nullptr);
}

WideCache::~WideCache() {
    if (c_->db && !c_->batchWrite) sqlite3_exec(c_->db, kUsualCache, nullptr, nullptr, nullptr);
}

void settleBatch(Connection& c) {
    if (!c.batchWrite || t_scope.batchDepth > 0 || c.transactionDepth > 0) return;
    const std::shared_ptr<Connection> keep = c.shared_from_this();
    commitHeld(c);
    leaveBatch(c);
    if (!t_scope.failures.empty()) throwFailures();
}

bool batchUnitActive() noexcept { return t_scope.unit != 0; }

void enterBatchUnit(Connection& c) {
    if (t_scope.unit == 0 || !c.batchWrite || c.unitEpoch == t_scope.unit || c.transactionDepth > 0) return;
    t_scope.unitConnections.reserve(t_scope.unitConnections.size() + 1);
    beginBatchLevel(c);
    c.unitEpoch = t_scope.unit;
    t_scope.unitConnections.push_back(c.shared_from_this());
}

BatchUnit::BatchUnit() {
    if (t_scope.unitDepth++ > 0 || t_scope.batchDepth == 0) return;
    t_scope.unit = ++t_scope.lastUnit;
    if (t_scope.unit == 0) t_scope.unit = ++t_scope.lastUnit;
}

namespace {

// The batch's transaction of a unit's connection is gone (SQLite ended it after an error, or a level
// would not roll back): the levels are forgotten and the loss said at the batch's commit.
void loseUnitLevels(Connection& c) noexcept {
    if (c.db && !sqlite3_get_autocommit(c.db)) sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    forgetBatchLevels(c);
    c.transactionDepth = 0;
    c.inTransaction = false;
    if (c.batchWrite) noteBatchLost(c);
}

}  // namespace

void BatchUnit::keep() {
    if (t_scope.unitDepth != 1 || t_scope.unit == 0) return;
    for (const std::shared_ptr<Connection>& c : t_scope.unitConnections) {
        if (!c->db || c->unitEpoch != t_scope.unit) continue;
        c->unitEpoch = 0;
        if (sqlite3_get_autocommit(c->db)) loseUnitLevels(*c);
        else if (c->transactionDepth == 1) commitBatchLevel(*c);
    }
    t_scope.unitConnections.clear();
    t_scope.unit = 0;
}

BatchUnit::~BatchUnit() {
    if (--t_scope.unitDepth > 0 || t_scope.unit == 0) return;
    // Not kept: what the unit wrote goes from every file; the writes before it stay.
    for (std::size_t i = t_scope.unitConnections.size(); i-- > 0;) {
        const std::shared_ptr<Connection> c = t_scope.unitConnections[i];
        if (!c->db || c->unitEpoch != t_scope.unit) continue;
        c->unitEpoch = 0;
        if (sqlite3_get_autocommit(c->db)) {
            loseUnitLevels(*c);
            continue;
        }
        try {
            while (c->transactionDepth > 0) rollbackBatchLevel(*c);
            c->invalidateSchema();
        } catch (const std::exception&) {
            loseUnitLevels(*c);  // a level that would not roll back leaves the whole transaction in doubt
        }
    }
    t_scope.unitConnections.clear();
    t_scope.unit = 0;
}

WriteBatch::WriteBatch() { ++t_scope.batchDepth; }

WriteBatch::~WriteBatch() {
    if (--t_scope.batchDepth > 0) return;
    commitBatch();
    // Unchecked here: a caller that reports the outcome has called commit().
    t_scope.failures.clear();
}

void WriteBatch::commit() { commitWriteBatch(); }

void commitWriteBatch() {
    commitBatch();
    if (!t_scope.failures.empty()) throwFailures();
}

int busyWaitMs() { return g_busyWaitMs.load(); }

void setWaitingHook(std::function<void(int)> hook) {
    std::lock_guard<std::mutex> lock(g_waitingHookMutex);
    g_waitingHook = std::move(hook);
}

BusyWait::BusyWait(int ms) : previous_(g_busyWaitMs.exchange(ms)) {}

BusyWait::~BusyWait() { g_busyWaitMs.store(previous_); }

std::optional<DaoError>& lastStorageFailure() {
    thread_local std::optional<DaoError> failure;
    return failure;
}

std::string& commitRefusal() {
    thread_local std::string why;
    return why;
}

namespace {

std::atomic<WriteGuard> g_writeGuard{nullptr};

// The commit hook: a commit into a file that is no longer at its path, or that the guard refuses,
// becomes a rollback (the caller sees 3218 with the reason).
int commitCheck(void* arg) {
    auto* c = static_cast<Connection*>(arg);
    // The guard first, the file second: a tool that takes the folder after the guard was asked
    // copies this file only once this commit is done (it waits for our write lock), and one that
    // held it before has swapped the file by the time the guard finds it free, which the file
    // check below then sees.
    // The file's folder and name as the engine reached it (links of the user's resolved), where the
    // folder's lock and the records that hold it lie.
    const char* reached = sqlite3_db_filename(c->db, "main");
    const std::string physical = reached && *reached ? reached : c->path;
    if (WriteGuard guard = g_writeGuard.load()) {
        std::string why = guard(physical);
        if (!why.empty()) {
            commitRefusal() = std::move(why);
            return 1;
        }
    }
    struct stat file {};
    file.st_dev = static_cast<dev_t>(c->dev);
    file.st_ino = static_cast<ino_t>(c->ino);
    const auto slash = physical.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : physical.substr(0, slash);
    const std::string leaf = slash == std::string::npos ? physical : physical.substr(slash + 1);
    auto held = unfinishedCommitOf(folder, leaf, c->identity, file);
    // Another program's batch that runs holds the file until its last commit: waited for as a save
    // waits for another's lock (it no longer needs this file's, which this commit holds).
    const auto since = std::chrono::steady_clock::now();
    for (int waited = 0; held && held->running && waited < c->busyMs;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        waited = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
        if (waited >= kWaitShownAfterMs) showWaiting(waited);
        held = unfinishedCommitOf(folder, leaf, c->identity, file);
    }
    if (held) {
        commitRefusal() = unfinishedCommitRefusal(*held);
        return 1;
    }
    struct stat sb {};
    int moved = 0;
    if ((c->ino != 0 && (::stat(c->path.c_str(), &sb) != 0 || sb.st_dev != c->dev || sb.st_ino != c->ino)) ||
        (sqlite3_file_control(c->db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)) {
        commitRefusal() = "ファイルが他のプログラムによって置き換えられたため、保存できませんでした。もう一度開いてから保存し直してください。";
        return 1;
    }
    BeforeJournalGoes::letThrough(c->db);
    return 0;
}

}  // namespace

void setWriteGuard(WriteGuard guard) { g_writeGuard.store(guard); }

WriteHold::WriteHold(const std::string& path, int waitMs) {
    c_ = openConnection(path, false, false, false, false, nullptr, false);
    sqlite3_commit_hook(c_->db, nullptr, nullptr);  // the holder itself commits nothing
    setBusyWait(*c_, waitMs);
    const int rc = sqlite3_exec(c_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (auto refused = refusedShareError(rc)) {
        c_->close();
        throw *refused;
    }
    if (rc != SQLITE_OK) {
        c_->close();
        if (auto held = heldWriteRefusal()) throw DaoError(err::Locked, *held + "\n[" + path + "]", path);
        throw DaoError(err::Locked, "他のプログラムがデータベースを更新中です。\n[" + path + "]");
    }
}

WriteHold::~WriteHold() {
    if (c_ && c_->db) sqlite3_exec(c_->db, "ROLLBACK", nullptr, nullptr, nullptr);
}

namespace {
bool inScratchFolder(const std::string& path) { return shell::inScratchFolder(path); }
}  // namespace

void addScratchFolder(const std::string& folder) { shell::addScratchFolder(folder); }

void removeScratchFolder(const std::string& folder) { shell::removeScratchFolder(folder); }

std::shared_ptr<Connection> openConnectionOn(const std::string& path, bool readOnly, bool exclusive, bool create,
                                             bool encryptNew, const std::string* keySpec, bool unflushed) {
    installJournalGuard();
    auto c = std::make_shared<Connection>();
    // A program that died while it committed several files together left its record in the folder:
    // the files go back to their state before that commit before anyone reads them.
    if (!create) {
        const std::string given = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
        recoverInterruptedCommits(given);
        // A link of the user's to the file: its records lie beside the file it names.
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            const shell::ReachedPath at = shell::reachPath(path);
            const std::string physical = at.ok() ? at.physicalPath() : std::string();
            const auto slash = physical.find_last_of('/');
            if (slash != std::string::npos && slash > 0 && physical.substr(0, slash) != given)
                recoverInterruptedCommits(physical.substr(0, slash));
        }
    }
    // A writer killed mid-transaction leaves a hot rollback journal, which a read-only connection
    // cannot roll back (it would fail with 3027): rolled back first where the file can be written,
    // so the reader sees the whole earlier save.
    if (readOnly && !create) rollBackHotJournal(path, keySpec);
    c->path = path;
    c->readOnly = readOnly;
    c->exclusive = exclusive;
    // An exclusive read-only open still needs the write lock to keep others out: it opens the file
    // read-write with writes refused (query_only), or plainly read-only where the file cannot be written.
    bool lockable = exclusive && readOnly && ::access(path.c_str(), W_OK) == 0;
    int flags = ((readOnly && !lockable) ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    // The engine gets the file its file layer reached by the path (no link of another user's on the
    // way, a regular file), and what is decided about the file here (which it is, whether it is
    // encrypted) is decided on that file: nothing swapped under the name later counts.
    int rc = sqlite3_open_v2(path.c_str(), &c->db, flags, nullptr);
    if (rc == SQLITE_OK) watchActions(c->db);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(c->db);
        c->db = nullptr;
        if (auto refused = refusedOpenError(path)) throw *refused;
        if (rc == SQLITE_CANTOPEN) throw DaoError(3051, "ファイル '" + path + "' を開けません。");
        fail(nullptr, rc, path);
    }
    struct stat opened {};
    if (engineFile(c->db, opened)) {
        c->dev = opened.st_dev;
        c->ino = opened.st_ino;
    }
    if (create) {
        c->encrypted = encryptNew;
    } else {
        char head[16] = {};
        long long size = 0;
        c->encrypted = !(engineHead(c->db, head, sizeof head, &size) &&
                         (size == 0 || (size >= 16 && std::memcmp(head, "SQLite format 3", 16) == 0)));
    }
    if (c->encrypted) {
        c->keySpec = keySpec ? *keySpec : rawKeySpec();
        sqlite3_key(c->db, c->keySpec.data(), static_cast<int>(c->keySpec.size()));
    }
    registerExtensions(c->db);
    setBusyWait(*c, busyWaitMs());
    sqlite3_extended_result_codes(c->db, 1);
    if (exclusive) sqlite3_exec(c->db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    // The first read proves the key and the format, and finds the identity written inside the file.
    std::string identitySql;
    rc = sqlite3_exec(
        c->db, kIdentityQuery,
        [](void* out, int n, char** values, char**) {
            if (n > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &identitySql, nullptr);
    if (rc != SQLITE_OK) {
        int primary = rc & 0xFF;
        c->close();
        if (auto refused = refusedJournalError(path)) throw *refused;
        if (primary == SQLITE_NOTADB) {
            // Refused by the cipher: another key, or this one over bytes that have changed since.
            if (c->encrypted && !keySpec && damagedUnderOwnKey(path)) raise(err::CannotOpen, path);
            raise(c->encrypted && couldBeEncryptedDatabase(path) ? err::InvalidPassword : err::UnrecognizedFormat, path);
        }
        if (primary == SQLITE_CORRUPT) raise(err::CannotOpen, path);
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) raise(err::FileInUse, path);
        fail(nullptr, rc, path);
    }
    if (exclusive && (!readOnly || lockable)) {
        // Take the write lock now and keep it: nobody else opens the file until we close it.
        rc = sqlite3_exec(c->db, "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr);
        if (auto refused = refusedShareError(rc)) {
            c->close();
            throw *refused;
        }
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) {
            c->close();
            if (auto held = heldWriteRefusal()) throw DaoError(err::Locked, *held + "\n[" + path + "]", path);
            raise(err::FileInUse, path);
        }
    }
    const bool scratch = !readOnly && (unflushed || inScratchFolder(path));
    c->noBatch = scratch;
    c->creating = create;
    if (scratch) sqlite3_exec(c->db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr);
    c->identity = identityOfTableSql(identitySql);
    noteIdentity(c->db, c->identity);
    if (create) {
        // SQLite writes nothing until the first page: the file exists as a database from now on,
        // with its identity; one that cannot be made so is no database (its maker removes it).
        const std::string identity = newFileIdentity();
        rc = sqlite3_exec(c->db, ("PRAGMA user_version=0; BEGIN; " + identityTableSql(identity) + "; COMMIT;").c_str(), nullptr,
                          nullptr, nullptr);
        if (rc != SQLITE_OK) {
            try {
                fail(c->db, rc, path);
            } catch (...) {
                c->close();
                throw;
            }
        }
        c->identity = identity;
        noteIdentity(c->db, c->identity);
    }
    if (lockable) sqlite3_exec(c->db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
    // A transaction taken back, however (a refused commit, a failed write, a batch's file put back),
    // takes back the schema changes made in it: the schema the connection knows is asked again.
    sqlite3_rollback_hook(c->db, [](void* arg) { static_cast<Connection*>(arg)->verifySchema = true; }, c.get());
    if (!readOnly) {
        if (!scratch) sqlite3_exec(c->db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_commit_hook(c->db, commitCheck, c.get());
    }
    return c;
}

namespace {
std::mutex g_poolMutex;
std::list<std::shared_ptr<Connection>> g_pool;  // most recently closed first
constexpr size_t kPoolSize = 48;
}  // namespace

std::shared_ptr<Connection> takePooled(const std::string& path, bool readOnly, bool holdRead) {
    std::shared_ptr<Connection> c;
    {
        std::lock_guard<std::mutex> lock(g_poolMutex);
        for (auto it = g_pool.begin(); it != g_pool.end(); ++it)
            if ((*it)->path == path && (*it)->readOnly == readOnly) {
                c = *it;
                g_pool.erase(it);
                break;
            }
    }
    if (!c) return nullptr;
    // Our handle keeps its inode alive, so an equal (dev, inode) is the same file, not a successor;
    // a file replaced by rename or deleted does not match and its handle is dropped.
    struct stat sb {};
    // A file rewritten in place by a copy keeps its inode: size and time tell it apart, so no page
    // cached from the old content is trusted.
    bool same = ::stat(path.c_str(), &sb) == 0 && sb.st_dev == c->dev && sb.st_ino == c->ino &&
                static_cast<long long>(sb.st_size) == c->idleSize &&
                static_cast<long long>(sb.st_mtim.tv_sec) * 1000000000LL + sb.st_mtim.tv_nsec == c->idleMtimeNs &&
                (!c->encrypted || c->keySpec == rawKeySpec());
    // Nothing can set the change time back: a file whose times are those it went idle with was not
    // written since, so its header is still what it was. One with its times copied back is read.
    if (same && static_cast<long long>(sb.st_ctim.tv_sec) * 1000000000LL + sb.st_ctim.tv_nsec != c->idleCtimeNs)
        same = isPlainDatabaseFile(path) == !c->encrypted;
    if (!same) {
        c->close();
        return nullptr;
    }
    setBusyWait(*c, busyWaitMs());  // the wait in force now, not the one of its first open
    // One read proves nobody holds the file exclusively and tells whether its schema moved; for a
    // scope it takes the lock the scope then keeps.
    const bool begun = holdRead && sqlite3_exec(c->db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    static const std::string kVersion = "PRAGMA schema_version";
    sqlite3_stmt* st = c->findQuery(kVersion);
    int rc = st ? SQLITE_OK : sqlite3_prepare_v2(c->db, kVersion.c_str(), -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    int version = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    c->putBackQuery(kVersion, st);  // kept prepared for the next reopening
    if (rc != SQLITE_ROW && begun) sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_ROW) {
        int primary = rc & 0xFF;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            returnToPool(c);
            raise(err::FileInUse, path);
        }
        c->close();
        return nullptr;
    }
    if (version != c->schemaVersion) {
        c->dropQueries();
        c->metaCache.clear();
        c->tableListValid = false;
        c->schemaVersion = version;
    }
    if (begun) {
        holdInScope(c, true);
        c->stampCurrent = c->scopeRead;
    }
    return c;
}

void returnToPool(std::shared_ptr<Connection> c, bool restamp) {
    // What was read in a folder whose locks do not reach another member there may not show that
    // member's saves: not kept for a later opening, so that the folder is left once its files close.
    if (const char* file = c->db ? sqlite3_db_filename(c->db, "main") : nullptr; file && *file) {
        const std::string name = file;
        const auto slash = name.find_last_of('/');
        if (slash != std::string::npos && shell::openedWhereLocksDoNotReach(slash == 0 ? "/" : name.substr(0, slash))) {
            c->close();
            return;
        }
    }
    c->creating = false;
    for (auto* r : c->recordsets) r->detach();
    c->recordsets.clear();
    c->stampCurrent = false;
    // Not restamped, the stamp stays as it was found: a write between that look and the lock makes
    // the next look differ from it, never agree.
    if (restamp) {
        struct stat sb {};
        if (::stat(c->path.c_str(), &sb) != 0) {
            c->close();
            return;
        }
        c->idleSize = static_cast<long long>(sb.st_size);
        c->idleMtimeNs = static_cast<long long>(sb.st_mtim.tv_sec) * 1000000000LL + sb.st_mtim.tv_nsec;
        c->idleCtimeNs = static_cast<long long>(sb.st_ctim.tv_sec) * 1000000000LL + sb.st_ctim.tv_nsec;
    }
    std::shared_ptr<Connection> evicted;
    {
        std::lock_guard<std::mutex> lock(g_poolMutex);
        g_pool.push_front(std::move(c));
        if (g_pool.size() > kPoolSize) {
            evicted = g_pool.back();
            g_pool.pop_back();
        }
    }
    if (evicted) evicted->close();
}

void releaseIdleConnections() {
    std::list<std::shared_ptr<Connection>> all;
    {
        std::lock_guard<std::mutex> lock(g_poolMutex);
        all.swap(g_pool);
    }
    for (auto& c : all) c->close();
}

bool isPlainDatabaseFile(const std::string& path) {
    char head[16] = {};
    long long size = 0;
    if (!readDatabaseHead(path, head, sizeof head, &size)) return false;
    if (size == 0) return true;  // an empty file is an empty SQLite database
    return size >= 16 && std::memcmp(head, "SQLite format 3", 16) == 0;
}

}  // namespace dao
