/*
 * Stacks a SQLite file layer on the VFS that is the default at the time, so that a layer replaces
 * only the operations it cares about. install fills the VFS table and registers it; SQLite then
 * opens files through the layer's open function, which can call openReal to open the file below
 * and attach a method table built by methods. Calls on that file run through the table, and
 * whatever is not replaced is forwarded to the real file until closeFile releases it.
 */
#include "platform/dao/file_layer.h"

#include <cstring>

namespace dao::file_layer {

namespace {

// The forwarders hand down real(f), not f: the methods below expect their own file structure and
// would misread the wrapper's fields as theirs.
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
// The shared-memory and fetch forwarders call straight through without a null check, so the file
// below must supply these methods when SQLite uses them.
int xShmMap(sqlite3_file* f, int pg, int sz, int ext, void volatile** pp) {
    return real(f)->pMethods->xShmMap(real(f), pg, sz, ext, pp);
}
int xShmLock(sqlite3_file* f, int o, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), o, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** pp) { return real(f)->pMethods->xFetch(real(f), o, n, pp); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

// The same rule holds for the VFS calls: the layer below receives its own sqlite3_vfs, not this
// one.
int vAccess(sqlite3_vfs* v, const char* name, int flags, int* out) { return below(v)->xAccess(below(v), name, flags, out); }
int vFullPathname(sqlite3_vfs* v, const char* name, int n, char* out) {
    return below(v)->xFullPathname(below(v), name, n, out);
}
void* vDlOpen(sqlite3_vfs* v, const char* name) { return below(v)->xDlOpen(below(v), name); }
void vDlError(sqlite3_vfs* v, int n, char* out) { below(v)->xDlError(below(v), n, out); }
void (*vDlSym(sqlite3_vfs* v, void* h, const char* sym))(void) { return below(v)->xDlSym(below(v), h, sym); }
void vDlClose(sqlite3_vfs* v, void* h) { below(v)->xDlClose(below(v), h); }
int vRandomness(sqlite3_vfs* v, int n, char* out) { return below(v)->xRandomness(below(v), n, out); }
int vSleep(sqlite3_vfs* v, int us) { return below(v)->xSleep(below(v), us); }
int vCurrentTime(sqlite3_vfs* v, double* t) { return below(v)->xCurrentTime(below(v), t); }
int vGetLastError(sqlite3_vfs* v, int n, char* out) { return below(v)->xGetLastError(below(v), n, out); }
int vCurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* t) { return below(v)->xCurrentTimeInt64(below(v), t); }

}  // namespace

// Exported so that a layer can fill the slots it does not change; the faults layer takes passRead
// beside its own write and truncate.
int passRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int passWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xWrite(real(f), b, n, o); }
int passTruncate(sqlite3_file* f, sqlite3_int64 to) { return real(f)->pMethods->xTruncate(real(f), to); }
int passDelete(sqlite3_vfs* vfs, const char* name, int sync) { return below(vfs)->xDelete(below(vfs), name, sync); }

// Memory is released even when the close below fails, and that error is still returned.
// sqlite3_free pairs with the sqlite3_malloc in openReal, delete with its new.
int closeFile(sqlite3_file* f) {
    File* p = file(f);
    const int rc = p->real->pMethods ? p->real->pMethods->xClose(p->real) : SQLITE_OK;
    sqlite3_free(p->real);
    delete p->path;
    p->real = nullptr;
    p->path = nullptr;
    return rc;
}

sqlite3_io_methods methods(int (*read)(sqlite3_file*, void*, int, sqlite3_int64),
                           int (*write)(sqlite3_file*, const void*, int, sqlite3_int64),
                           int (*truncate)(sqlite3_file*, sqlite3_int64)) {
    // The initialiser is positional and must follow the member order of sqlite3_io_methods.
    // Version 3 tells SQLite that the shared-memory and fetch slots are present.
    return {3,           closeFile, read,      write,   truncate, xSync,       xFileSize,
            xLock,       xUnlock,   xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics,
            xShmMap,     xShmLock,  xShmBarrier,        xShmUnmap,    xFetch,      xUnfetch};
}

int openReal(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags, int* outFlags,
             const sqlite3_io_methods* methods) {
    File* p = file(out);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until
    // everything has succeeded. The failure paths below therefore clean up themselves.
    p->base.pMethods = nullptr;
    // SQLite supplies raw memory and no constructor runs, so starting values are assigned by hand.
    p->watched = false;
    p->mainDb = false;
    p->reached = -1;
    p->folderToSync = -1;
    p->belowName = nullptr;
    sqlite3_vfs* real = below(vfs);
    p->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
    if (!p->real) return SQLITE_NOMEM;
    // Zeroing leaves pMethods null if the open below gives up early, which the check after xOpen
    // relies on.
    std::memset(p->real, 0, static_cast<std::size_t>(real->szOsFile));
    const int rc = real->xOpen(real, name, p->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (p->real->pMethods) p->real->pMethods->xClose(p->real);
        sqlite3_free(p->real);
        return rc;
    }
    // SQLite passes a null name for temporary files; their path becomes an empty string.
    p->path = new std::string(name ? name : "");
    // Only the pointer is kept, so the table must outlive every file opened with it.
    p->base.pMethods = methods;
    return SQLITE_OK;
}

void install(sqlite3_vfs& vfs, const char* name, int (*open)(sqlite3_vfs*, const char*, sqlite3_file*, int, int*),
             int (*remove)(sqlite3_vfs*, const char*, int), int (*fullPathname)(sqlite3_vfs*, const char*, int, char*),
             int (*access)(sqlite3_vfs*, const char*, int, int*)) {
    // Looked up before registering; afterwards the default would be this layer itself, and
    // forwarding would recurse without end. For the same reason a VFS must not be installed again
    // while it is the default.
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    std::memset(&vfs, 0, sizeof vfs);
    // Version 2 covers xCurrentTimeInt64 but not the system-call members of version 3, which stay
    // zero.
    vfs.iVersion = 2;
    // SQLite allocates this many bytes per file, which is what lets openReal treat its out
    // argument as a File.
    vfs.szOsFile = sizeof(File);
    vfs.mxPathname = real->mxPathname;
    vfs.zName = name;
    vfs.pAppData = real;
    vfs.xOpen = open;
    vfs.xDelete = remove;
    vfs.xAccess = access ? access : vAccess;
    vfs.xFullPathname = fullPathname ? fullPathname : vFullPathname;
    vfs.xDlOpen = vDlOpen;
    vfs.xDlError = vDlError;
    vfs.xDlSym = vDlSym;
    vfs.xDlClose = vDlClose;
    vfs.xRandomness = vRandomness;
    vfs.xSleep = vSleep;
    vfs.xCurrentTime = vCurrentTime;
    vfs.xGetLastError = vGetLastError;
    vfs.xCurrentTimeInt64 = vCurrentTimeInt64;
    // SQLite keeps the pointer, so vfs and name must stay alive while registered. The 1 makes this
    // the default for connections opened later; a layer installed after it sits on top.
    sqlite3_vfs_register(&vfs, 1);
}

}  // namespace dao::file_layer
