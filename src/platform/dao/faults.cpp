#include "platform/dao/faults.h"

#include "platform/dao/file_layer.h"
#include "platform/dao/internal.h"
#include "platform/shell/file_faults.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <mutex>

namespace dao::faults {

namespace {

std::mutex g_mutex;
std::optional<long long> g_room;
std::function<void(const std::string&, long long)> g_hook;
std::atomic<long long> g_writes{0};
std::atomic<long long> g_failAt{-1};

sqlite3_vfs g_vfs;

using file_layer::real;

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

int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    file_layer::File* p = file_layer::file(f);
    std::function<void(const std::string&, long long)> hook;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        hook = g_hook;
    }
    const long long count = ++g_writes;
    if (hook) hook(*p->path, count);
    if (count == g_failAt.load()) return SQLITE_IOERR_WRITE;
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
const sqlite3_io_methods kMethods = file_layer::methods(file_layer::passRead, xWrite, xTruncate);

int vOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags, int* outFlags) {
    return file_layer::openReal(vfs, name, out, flags, outFlags, &kMethods);
}
int vDelete(sqlite3_vfs* vfs, const char* name, int sync) {
    struct stat st {};
    const long long size = ::stat(name, &st) == 0 && st.st_nlink <= 1 ? static_cast<long long>(st.st_size) : 0;
    const int rc = file_layer::passDelete(vfs, name, sync);
    if (rc == SQLITE_OK) giveBack(size);
    return rc;
}

// The layer becomes the default for files opened from now on.
void turnOn() {
    static std::once_flag once;
    // Over the layer that reaches the files (which hands the engine's own layer no names), so that
    // the writes are counted by the names of the files written.
    std::call_once(once, [] {
        installJournalGuard();
        file_layer::install(g_vfs, "merovin-faults", vOpen, vDelete);
        // The steps of a replacement of files count as writes too: a test can end the program there.
        shell::faults::setStepCounter([](shell::faults::Step, const std::string& path) { noteWrite(path); });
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

void failWriteAt(std::optional<long long> n) {
    turnOn();
    g_failAt = n.value_or(-1);
}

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
