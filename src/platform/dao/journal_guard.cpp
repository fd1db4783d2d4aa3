// Rollback journals the engine would play back into an encrypted file are looked at first.
//
// A journal beside a file says how large its pages are, and the engine, finding a journal of a
// program that died, plays it back at that size. SQLCipher does so past the end of its page buffers
// when the size is not its own (a crash), and no journal this program writes has another size: such
// a journal was put beside the file by someone else (any member of a shared data folder may), and
// it is refused as a file that cannot be opened, left where it is and named, before the engine
// reads a page of it. The guard is the engine's default file layer: every open and every read of
// a journal's header passes it, also those of a journal that appears while the file is open.
#include "platform/dao/internal.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/dao/security.h"
#include "platform/shell/found_file.h"

namespace dao {

namespace {

constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr sqlite3_int64 kPageSizeAt = 24;  // in the journal's first header, after magic, count, salt, size and sector

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
unsigned g_cipherPageSize = 0;
thread_local std::string t_refused;  // the journal this thread's engine call was refused last

struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool journalOfEncrypted;  // checked at every read of its page size
    std::string* path;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

unsigned bigEndian32(const unsigned char* b) {
    return (unsigned(b[0]) << 24) | (unsigned(b[1]) << 16) | (unsigned(b[2]) << 8) | unsigned(b[3]);
}

// The files open as main databases, by name, so that a journal's file is read through its own open
// file: opening and closing the file anew would end this program's locks on it (POSIX locks are
// the process's, and go with any of its descriptors of the file).
std::mutex g_mainMutex;
std::multimap<std::string, sqlite3_file*>& mainFiles() {
    // Never destroyed: connections still close while the program's statics go.
    static auto* m = new std::multimap<std::string, sqlite3_file*>;
    return *m;
}

// The file a main journal belongs to is encrypted (not a plain database's header).
bool journalOfEncryptedFile(const char* journal) {
    std::string file = journal ? journal : "";
    constexpr std::string_view kSuffix = "-journal";
    if (file.size() <= kSuffix.size() || file.compare(file.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return false;
    file.resize(file.size() - kSuffix.size());
    std::lock_guard<std::mutex> lock(g_mainMutex);
    const auto it = mainFiles().find(file);
    if (it == mainFiles().end()) return false;
    char head[16] = {};
    // A file with no first page yet (being made) has no pages to take back either.
    return it->second->pMethods->xRead(it->second, head, sizeof head, 0) == SQLITE_OK &&
           std::memcmp(head, "SQLite format 3", 16) != 0 && std::any_of(head, head + sizeof head, [](char c) { return c != 0; });
}

bool pageSizeRefused(const File* p, unsigned pageSize) {
    if (!p->journalOfEncrypted || pageSize == g_cipherPageSize) return false;
    shell::noteUntrustedFile(*p->path, "このファイルの書きかけの記録ではありません（ページの大きさ " + std::to_string(pageSize) + "）");
    t_refused = *p->path;
    return true;
}

int xClose(sqlite3_file* f) {
    File* p = reinterpret_cast<File*>(f);
    {
        std::lock_guard<std::mutex> lock(g_mainMutex);
        for (auto it = mainFiles().begin(); it != mainFiles().end(); ++it)
            if (it->second == p->real) {
                mainFiles().erase(it);
                break;
            }
    }
    const int rc = p->real->pMethods ? p->real->pMethods->xClose(p->real) : SQLITE_OK;
    sqlite3_free(p->real);
    delete p->path;
    return rc;
}
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    File* p = reinterpret_cast<File*>(f);
    const int rc = p->real->pMethods->xRead(p->real, b, n, o);
    if (rc == SQLITE_OK && p->journalOfEncrypted && o <= kPageSizeAt && o + n >= kPageSizeAt + 4 &&
        pageSizeRefused(p, bigEndian32(static_cast<const unsigned char*>(b) + (kPageSizeAt - o))))
        return SQLITE_IOERR_READ;
    return rc;
}
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xWrite(real(f), b, n, o); }
int xTruncate(sqlite3_file* f, sqlite3_int64 to) { return real(f)->pMethods->xTruncate(real(f), to); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int pg, int sz, int ext, void volatile** pp) {
    return real(f)->pMethods->xShmMap(real(f), pg, sz, ext, pp);
}
int xShmLock(sqlite3_file* f, int o, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), o, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** pp) { return real(f)->pMethods->xFetch(real(f), o, n, pp); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

const sqlite3_io_methods kMethods = {3,          xClose,   xRead,      xWrite,      xTruncate,   xSync,
                                     xFileSize,  xLock,    xUnlock,    xCheckReservedLock, xFileControl,
                                     xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier,
                                     xShmUnmap,  xFetch,   xUnfetch};

int vOpen(sqlite3_vfs*, const char* name, sqlite3_file* out, int flags, int* outFlags) {
    File* p = reinterpret_cast<File*>(out);
    p->base.pMethods = nullptr;
    p->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_real->szOsFile));
    if (!p->real) return SQLITE_NOMEM;
    std::memset(p->real, 0, static_cast<std::size_t>(g_real->szOsFile));
    const int rc = g_real->xOpen(g_real, name, p->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (p->real->pMethods) p->real->pMethods->xClose(p->real);
        sqlite3_free(p->real);
        return rc;
    }
    p->path = new std::string(name ? name : "");
    p->journalOfEncrypted = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0 && journalOfEncryptedFile(name);
    if ((flags & SQLITE_OPEN_MAIN_DB) && name) {
        std::lock_guard<std::mutex> lock(g_mainMutex);
        mainFiles().emplace(name, p->real);
    }
    p->base.pMethods = &kMethods;
    if (p->journalOfEncrypted) {
        unsigned char head[kPageSizeAt + 4] = {};
        if (p->real->pMethods->xRead(p->real, head, sizeof head, 0) == SQLITE_OK &&
            std::memcmp(head, kJournalMagic, sizeof kJournalMagic) == 0 && pageSizeRefused(p, bigEndian32(head + kPageSizeAt))) {
            xClose(out);
            p->base.pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
    }
    return SQLITE_OK;
}
int vDelete(sqlite3_vfs*, const char* name, int sync) { return g_real->xDelete(g_real, name, sync); }
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_real->xFullPathname(g_real, name, n, out); }
void* vDlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void vDlError(sqlite3_vfs*, int n, char* out) { g_real->xDlError(g_real, n, out); }
void (*vDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_real->xDlSym(g_real, h, sym); }
void vDlClose(sqlite3_vfs*, void* h) { g_real->xDlClose(g_real, h); }
int vRandomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int vSleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int vCurrentTime(sqlite3_vfs*, double* t) { return g_real->xCurrentTime(g_real, t); }
int vGetLastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int vCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return g_real->xCurrentTimeInt64(g_real, t); }

// SQLCipher's page size, as a keyed connection has it before it reads a file.
unsigned cipherPageSize() {
    sqlite3* db = nullptr;
    unsigned size = 0;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        const std::string key = rawKeySpec();
        sqlite3_key(db, key.data(), static_cast<int>(key.size()));
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA cipher_page_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            size = static_cast<unsigned>(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return size;
}

}  // namespace

std::optional<DaoError> refusedJournalError(const std::string& file) {
    if (t_refused.empty()) return std::nullopt;
    const std::string journal = std::exchange(t_refused, {});
    return DaoError(err::CannotOpen,
                    "データベース '" + file + "' を開くことができません。\n横にある " + journal +
                        " は、このファイルの書きかけの記録ではないため、使わずにそのままにしました。",
                    file);
}

void installJournalGuard() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_cipherPageSize = cipherPageSize();
        if (g_cipherPageSize == 0) return;
        g_real = sqlite3_vfs_find(nullptr);
        std::memset(&g_vfs, 0, sizeof g_vfs);
        g_vfs.iVersion = 2;
        g_vfs.szOsFile = sizeof(File);
        g_vfs.mxPathname = g_real->mxPathname;
        g_vfs.zName = "merovin-journals";
        g_vfs.xOpen = vOpen;
        g_vfs.xDelete = vDelete;
        g_vfs.xAccess = vAccess;
        g_vfs.xFullPathname = vFullPathname;
        g_vfs.xDlOpen = vDlOpen;
        g_vfs.xDlError = vDlError;
        g_vfs.xDlSym = vDlSym;
        g_vfs.xDlClose = vDlClose;
        g_vfs.xRandomness = vRandomness;
        g_vfs.xSleep = vSleep;
        g_vfs.xCurrentTime = vCurrentTime;
        g_vfs.xGetLastError = vGetLastError;
        g_vfs.xCurrentTimeInt64 = vCurrentTimeInt64;
        sqlite3_vfs_register(&g_vfs, 1);
    });
}

}  // namespace dao
