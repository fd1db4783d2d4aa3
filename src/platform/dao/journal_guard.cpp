// The engine's default file layer of ours: it knows which database files this process has open, and
// looks at rollback journals the engine would play back into an encrypted file first.
//
// POSIX locks are the process's and end with any of its descriptors of the file that closes: a file
// the engine has open is never opened and closed anew by this program. Its header is read through
// the engine's own open file (readDatabaseHead), and a reader's descriptor of it elsewhere is kept
// until the engine lets the file go (shell::closeReadFile).
//
// A journal beside a file says how large its pages are, and the engine, finding a journal of a
// program that died, plays it back at that size. SQLCipher does so past the end of its page buffers
// when the size is not its own (a crash), and no journal this program writes has another size: such
// a journal was put beside the file by someone else (any member of a shared data folder may), and
// it is refused as a file that cannot be opened, left where it is and named, before the engine
// reads a page of it. The guard is the engine's default file layer: every open and every read of
// a journal's header passes it, also those of a journal that appears while the file is open.
#include "platform/dao/internal.h"

#include "platform/dao/file_layer.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/dao/security.h"
#include "platform/shell/found_file.h"
#include "platform/shell/read_file.h"

namespace dao {

namespace {

constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr sqlite3_int64 kPageSizeAt = 24;  // in the journal's first header, after magic, count, salt, size and sector

sqlite3_vfs g_vfs;
unsigned g_cipherPageSize = 0;
thread_local std::string t_refused;  // the journal this thread's engine call was refused last

using file_layer::File;

unsigned bigEndian32(const unsigned char* b) {
    return (unsigned(b[0]) << 24) | (unsigned(b[1]) << 16) | (unsigned(b[2]) << 8) | unsigned(b[3]);
}

// The files open as main databases, by device and inode (what POSIX locks go by).
using FileId = std::pair<dev_t, ino_t>;
std::mutex g_mainMutex;
std::multimap<FileId, sqlite3_file*>& mainFiles() {
    // Never destroyed: connections still close while the program's statics go.
    static auto* m = new std::multimap<FileId, sqlite3_file*>;
    return *m;
}

std::optional<FileId> idOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// The first bytes of a file the engine has open, read through its file: nullopt when none is open.
// A short file reads as zeros past its end (`size` tells).
std::optional<bool> readThroughEngine(const FileId& id, void* head, int n, long long* size) {
    std::lock_guard<std::mutex> lock(g_mainMutex);
    const auto it = mainFiles().find(id);
    if (it == mainFiles().end()) return std::nullopt;
    sqlite3_file* f = it->second;
    sqlite3_int64 bytes = 0;
    if (f->pMethods->xFileSize(f, &bytes) != SQLITE_OK) return false;
    if (size) *size = bytes;
    const int rc = f->pMethods->xRead(f, head, n, 0);
    return rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ;
}

// The file a main journal belongs to is encrypted (not a plain database's header).
bool journalOfEncryptedFile(const char* journal) {
    std::string file = journal ? journal : "";
    constexpr std::string_view kSuffix = "-journal";
    if (file.size() <= kSuffix.size() || file.compare(file.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return false;
    file.resize(file.size() - kSuffix.size());
    const auto id = idOf(file);
    char head[16] = {};
    // A file with no first page yet (being made) has no pages to take back either.
    return id && readThroughEngine(*id, head, sizeof head, nullptr).value_or(false) &&
           std::memcmp(head, "SQLite format 3", 16) != 0 && std::any_of(head, head + sizeof head, [](char c) { return c != 0; });
}

// A journal of an encrypted file is `watched`: checked at every read of its page size.
bool pageSizeRefused(const File* p, unsigned pageSize) {
    if (!p->watched || pageSize == g_cipherPageSize) return false;
    shell::noteUntrustedFile(*p->path, "このファイルの書きかけの記録ではありません（ページの大きさ " + std::to_string(pageSize) + "）");
    t_refused = *p->path;
    return true;
}

int xClose(sqlite3_file* f) {
    File* p = file_layer::file(f);
    std::optional<FileId> id;
    {
        std::lock_guard<std::mutex> lock(g_mainMutex);
        for (auto it = mainFiles().begin(); it != mainFiles().end(); ++it)
            if (it->second == p->real) {
                id = it->first;
                mainFiles().erase(it);
                break;
            }
    }
    const int rc = file_layer::closeFile(f);
    // Its locks are gone with it: what readers kept open of the file may close.
    if (id) shell::noteLocksReleased(id->first, id->second);
    return rc;
}
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    File* p = file_layer::file(f);
    const int rc = p->real->pMethods->xRead(p->real, b, n, o);
    if (rc == SQLITE_OK && p->watched && o <= kPageSizeAt && o + n >= kPageSizeAt + 4 &&
        pageSizeRefused(p, bigEndian32(static_cast<const unsigned char*>(b) + (kPageSizeAt - o))))
        return SQLITE_IOERR_READ;
    return rc;
}

sqlite3_io_methods guardMethods() {
    sqlite3_io_methods m = file_layer::methods(xRead, file_layer::passWrite, file_layer::passTruncate);
    m.xClose = xClose;
    return m;
}
const sqlite3_io_methods kMethods = guardMethods();

int vOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags, int* outFlags) {
    const int rc = file_layer::openReal(vfs, name, out, flags, outFlags, &kMethods);
    if (rc != SQLITE_OK) return rc;
    File* p = file_layer::file(out);
    p->watched = g_cipherPageSize != 0 && (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0 && journalOfEncryptedFile(name);
    // Known before the engine takes its first lock on it.
    if ((flags & SQLITE_OPEN_MAIN_DB) && name)
        if (const auto id = idOf(name)) {
            shell::noteLocksHeld(id->first, id->second);
            std::lock_guard<std::mutex> lock(g_mainMutex);
            mainFiles().emplace(*id, p->real);
        }
    if (p->watched) {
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

bool readDatabaseHead(const std::string& path, void* head, int n, long long* size) {
    std::memset(head, 0, static_cast<std::size_t>(n));
    if (size) *size = 0;
    const auto id = idOf(path);
    if (!id) return false;
    if (const auto read = readThroughEngine(*id, head, n, size)) return *read;
    const int fd = shell::openToRead(path);
    if (fd < 0) return false;
    struct stat st {};
    ssize_t got = ::fstat(fd, &st) == 0 ? ::pread(fd, head, static_cast<std::size_t>(n), 0) : -1;
    shell::closeReadFile(fd);  // kept open should the engine have opened the file meanwhile
    if (size) *size = st.st_size;
    return got >= 0;
}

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
        file_layer::install(g_vfs, "merovin-journals", vOpen, file_layer::passDelete);
    });
}

}  // namespace dao
