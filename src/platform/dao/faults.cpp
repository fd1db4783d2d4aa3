#include "platform/dao/faults.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace dao::faults {

namespace {

std::mutex g_mutex;
std::optional<long long> g_room;
std::function<void(const std::string&, long long)> g_hook;
std::atomic<long long> g_writes{0};

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;

struct File {
    sqlite3_file base;
    sqlite3_file* real;
    std::string* path;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// Takes `grow` bytes of the room; false when there is not that much.
bool take(long long grow) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_room || grow <= 0) return true;
    if (grow > *g_room) return false;
    *g_room -= grow;
    return true;
}

void giveBack(long long bytes) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_room && bytes > 0) *g_room += bytes;
}

int xClose(sqlite3_file* f) {
    File* p = reinterpret_cast<File*>(f);
    const int rc = p->real->pMethods ? p->real->pMethods->xClose(p->real) : SQLITE_OK;
    sqlite3_free(p->real);
    delete p->path;
    return rc;
}
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    File* p = reinterpret_cast<File*>(f);
    std::function<void(const std::string&, long long)> hook;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        hook = g_hook;
    }
    const long long count = ++g_writes;
    if (hook) hook(*p->path, count);
    sqlite3_int64 size = 0;
    if (p->real->pMethods->xFileSize(p->real, &size) != SQLITE_OK) size = 0;
    if (!take(o + n - size)) return SQLITE_FULL;
    return p->real->pMethods->xWrite(p->real, b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 to) {
    sqlite3_int64 size = 0;
    if (real(f)->pMethods->xFileSize(real(f), &size) != SQLITE_OK) size = to;
    const int rc = real(f)->pMethods->xTruncate(real(f), to);
    if (rc == SQLITE_OK) giveBack(size - to);
    return rc;
}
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
    p->base.pMethods = &kMethods;
    return SQLITE_OK;
}
int vDelete(sqlite3_vfs*, const char* name, int sync) {
    struct stat st {};
    const long long size = ::stat(name, &st) == 0 && st.st_nlink <= 1 ? static_cast<long long>(st.st_size) : 0;
    const int rc = g_real->xDelete(g_real, name, sync);
    if (rc == SQLITE_OK) giveBack(size);
    return rc;
}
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

// The layer becomes the default for files opened from now on.
void turnOn() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_real = sqlite3_vfs_find(nullptr);
        std::memset(&g_vfs, 0, sizeof g_vfs);
        g_vfs.iVersion = 2;
        g_vfs.szOsFile = sizeof(File);
        g_vfs.mxPathname = g_real->mxPathname;
        g_vfs.zName = "merovin-faults";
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

}  // namespace

void setFreeSpace(std::optional<long long> bytes) {
    turnOn();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_room = bytes;
}

std::optional<long long> freeSpace() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_room;
}

void setWriteHook(std::function<void(const std::string& path, long long n)> hook) {
    turnOn();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_hook = std::move(hook);
    g_writes = 0;
}

long long writeCount() { return g_writes; }

void noteWrite(const std::string& path) {
    std::function<void(const std::string&, long long)> hook;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        hook = g_hook;
    }
    const long long count = ++g_writes;
    if (hook) hook(path, count);
}

}  // namespace dao::faults
