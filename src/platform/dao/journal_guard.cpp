// The engine's default file layer of ours: it reaches every database and rollback journal the
// engine opens itself, knows which database files this process has open, and looks at rollback
// journals the engine would play back into an encrypted file first.
//
// A database or journal of a shared data folder lies where anyone of the office may put anything
// under its name, at any moment. The engine opens files by name, so it is never given one: the
// layer walks the path on descriptors (shell::reachPath: no link but the user's or the system's
// followed), takes the file only when it is a regular file (a journal only when it is no link at
// all), makes a journal that is missing itself (exclusively, never through a link, with its
// database's mode), and hands the engine's own layer that very file, opened anew through
// /proc/self/fd. What it refuses fails as a file that cannot be opened and is named
// (refusedOpenError, refusedJournalError say why).
//
// POSIX locks are the process's and end with any of its descriptors of the file that closes: a file
// the engine has open is never opened and closed anew by this program. Its header is read through
// the engine's own open file (readDatabaseHead), and a reader's descriptor of it elsewhere is kept
// until the engine lets the file go (shell::closeReadFile). The layer's own descriptors of the
// files are O_PATH ones, whose closing ends no lock.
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

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "platform/dao/security.h"
#include "platform/shell/found_file.h"
#include "platform/shell/read_file.h"
#include "platform/shell/safe_file.h"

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

// The files open as main databases, by device and inode (what POSIX locks go by), and by the name
// the engine opened them under (their journals' names are made of it).
using FileId = std::pair<dev_t, ino_t>;
std::mutex g_mainMutex;
std::multimap<FileId, sqlite3_file*>& mainFiles() {
    // Never destroyed: connections still close while the program's statics go.
    static auto* m = new std::multimap<FileId, sqlite3_file*>;
    return *m;
}
std::multimap<std::string, File*>& mainFilesByName() {
    static auto* m = new std::multimap<std::string, File*>;
    return *m;
}
// The main journals open, by name.
std::multimap<std::string, File*>& journalsByName() {
    static auto* m = new std::multimap<std::string, File*>;
    return *m;
}

// The journal a thread's engine is to find (ExpectedJournal).
thread_local std::optional<std::pair<dev_t, ino_t>> t_expectedJournal;

// The file control by which a connection's journal is given a second name (linkEngineJournal).
constexpr int kLinkJournalControl = kReachedFileControl + 1;
struct JournalLink {
    int folderFd;
    const char* name;
    int error;
};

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

// The database a main journal belongs to, by the journal's name: its file of this layer, or null.
// Called under g_mainMutex.
const File* databaseOfJournal(const char* journal) {
    std::string file = journal ? journal : "";
    constexpr std::string_view kSuffix = "-journal";
    if (file.size() <= kSuffix.size() || file.compare(file.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return nullptr;
    file.resize(file.size() - kSuffix.size());
    const auto it = mainFilesByName().find(file);
    return it == mainFilesByName().end() ? nullptr : it->second;
}

// The file a main journal belongs to is encrypted (not a plain database's header).
bool journalOfEncryptedFile(const char* journal) {
    char head[16] = {};
    {
        std::lock_guard<std::mutex> lock(g_mainMutex);
        const File* db = databaseOfJournal(journal);
        if (!db) return false;
        sqlite3_file* f = db->real;
        const int rc = f->pMethods->xRead(f, head, sizeof head, 0);
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return false;
    }
    // A file with no first page yet (being made) has no pages to take back either.
    return std::memcmp(head, "SQLite format 3", 16) != 0 && std::any_of(head, head + sizeof head, [](char c) { return c != 0; });
}

// Why this thread's engine could not have the database it opened last (a link of another user's
// on the way, or not a regular file), for the error its caller raises.
struct OpenRefusal {
    std::string path, why;
    bool link = false;
};
thread_local std::optional<OpenRefusal> t_openRefused;

int refuseOpen(const char* name, std::string why, bool link) {
    shell::noteUntrustedFile(name, why);
    t_openRefused = OpenRefusal{name, std::move(why), link};
    return SQLITE_CANTOPEN;
}

// A journal beside a file that is not a file of its own (a link, a pipe) is never opened: refused
// as one of another page size is, naming it.
int refuseJournal(const char* name, const std::string& why) {
    shell::noteUntrustedFile(name, why);
    t_refused = name;
    return SQLITE_CANTOPEN;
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
        for (auto* names : {&mainFilesByName(), &journalsByName()})
            for (auto it = names->begin(); it != names->end(); ++it)
                if (it->second == p) {
                    names->erase(it);
                    break;
                }
    }
    const int reached = std::exchange(p->reached, -1), folder = std::exchange(p->folderToSync, -1);
    std::string* belowName = std::exchange(p->belowName, nullptr);
    const int rc = file_layer::closeFile(f);
    delete belowName;
    if (reached >= 0) ::close(reached);  // O_PATH: no lock of the engine's ends with it
    if (folder >= 0) ::close(folder);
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
// A journal made here: its folder is flushed with the journal's first flush, so that its name is on
// the disk before a page of the database is written over (the engine's own layer, handed no name,
// knows no folder to flush).
int xSync(sqlite3_file* f, int flags) {
    File* p = file_layer::file(f);
    const int rc = p->real->pMethods->xSync(p->real, flags);
    if (rc == SQLITE_OK && p->folderToSync >= 0) {
        const int folder = std::exchange(p->folderToSync, -1);
        const bool synced = ::fsync(folder) == 0 || errno == EINVAL;
        ::close(folder);
        if (!synced) return SQLITE_IOERR_DIR_FSYNC;
    }
    return rc;
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    File* p = file_layer::file(f);
    if (op == kReachedFileControl) {
        if (p->reached < 0 || ::fstat(p->reached, static_cast<struct stat*>(arg)) != 0) return SQLITE_NOTFOUND;
        return SQLITE_OK;
    }
    if (op == kLinkJournalControl) {
        auto* link = static_cast<JournalLink*>(arg);
        int journal = -1;
        {
            std::lock_guard<std::mutex> lock(g_mainMutex);
            const auto it = journalsByName().find(*p->path + "-journal");
            if (it != journalsByName().end() && it->second->reached >= 0) journal = ::fcntl(it->second->reached, F_DUPFD_CLOEXEC, 0);
        }
        if (journal < 0) {
            link->error = ENOENT;
            return SQLITE_OK;
        }
        link->error = 0;
        if (const std::string self = shell::descriptorName(journal); !self.empty()) {
            // lets go: a second name for a batch's journal where the engine looks for it, made only where none is
            if (::linkat(AT_FDCWD, self.c_str(), link->folderFd, link->name, AT_SYMLINK_FOLLOW) != 0) link->error = errno;
        } else {
            link->error = EXDEV;  // no way to name that very file again: the batch commits file by file
        }
        ::close(journal);
        return SQLITE_OK;
    }
    return p->real->pMethods->xFileControl(p->real, op, arg);
}

sqlite3_io_methods guardMethods() {
    sqlite3_io_methods m = file_layer::methods(xRead, file_layer::passWrite, file_layer::passTruncate);
    m.xClose = xClose;
    m.xSync = xSync;
    m.xFileControl = xFileControl;
    return m;
}
const sqlite3_io_methods kMethods = guardMethods();

// A journal made here takes what the engine would give it: its database's mode (whatever the
// umask), and as root its database's owner and group. Its O_PATH descriptor, or -1.
int makeJournal(const shell::ReachedPath& at, const char* name, struct stat& made) {
    struct stat db {};
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(g_mainMutex);
        if (const File* d = databaseOfJournal(name)) known = d->reached >= 0 && ::fstat(d->reached, &db) == 0;
    }
    const mode_t mode = known ? (db.st_mode & 0777) : 0644;
    const int fd = shell::createFileAt(at.folder(), at.leaf(), O_RDWR, mode);
    if (fd < 0) return -1;
    if (known && ::geteuid() == 0 && ::fchown(fd, db.st_uid, db.st_gid) != 0) { /* root's it stays */ }
    const bool stated = ::fstat(fd, &made) == 0;
    ::close(fd);  // a journal holds no locks
    if (!stated) return -1;
    // Its own O_PATH descriptor, taken only while the name still names the file made.
    const int reached = ::openat(at.folder(), at.leaf().c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat now {};
    if (reached >= 0 && (::fstat(reached, &now) != 0 || now.st_dev != made.st_dev || now.st_ino != made.st_ino)) {
        ::close(reached);
        return -1;
    }
    return reached;
}

int vOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags, int* outFlags) {
    const bool mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0, journal = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
    // The engine's temporary files: made by the layer below under names of its own.
    if (!name || (!mainDb && !journal)) return file_layer::openReal(vfs, name, out, flags, outFlags, &kMethods);
    if (mainDb) t_openRefused.reset();
    shell::ReachedPath at = shell::reachPath(name, /*followLast=*/mainDb);
    if (at.link().found()) return mainDb ? refuseOpen(name, at.link().why(name), true) : refuseJournal(name, at.link().why(name));
    int reached = -1, folderToSync = -1;
    struct stat st {};
    if (at.ok()) {
        st = at.status();
        if (!S_ISREG(st.st_mode))
            return mainDb ? refuseOpen(name, shell::typeRefusal(st.st_mode), false) : refuseJournal(name, shell::typeRefusal(st.st_mode));
        if (journal && t_expectedJournal && (st.st_dev != t_expectedJournal->first || st.st_ino != t_expectedJournal->second))
            return refuseJournal(name, "調べている間に置き換えられました");
        reached = at.release();
    } else if (journal && at.missing() && at.folder() >= 0 && (flags & SQLITE_OPEN_CREATE)) {
        reached = makeJournal(at, name, st);
        if (reached < 0) return SQLITE_CANTOPEN;
        folderToSync = ::openat(at.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
        return SQLITE_CANTOPEN;  // the program makes its databases itself before the engine opens them
    }
    // The engine's own layer opens that file and no other: by its descriptor. Told it is a journal
    // it would look for the database under the name to copy its mode and owner, which the journal
    // has already: it is given it as a file of no such kind.
    std::string self = shell::descriptorName(reached);
    auto* byDescriptor = new std::string(self.empty() ? std::string(name) : std::move(self));
    int below = flags & ~SQLITE_OPEN_CREATE;
    if (journal) below = (below & ~SQLITE_OPEN_MAIN_JOURNAL) | SQLITE_OPEN_SUBJOURNAL;
    int belowOut = 0;
    const int rc = file_layer::openReal(vfs, byDescriptor->c_str(), out, below, &belowOut, &kMethods);
    if (rc != SQLITE_OK) {
        delete byDescriptor;
        ::close(reached);
        if (folderToSync >= 0) ::close(folderToSync);
        return rc;
    }
    if (outFlags) *outFlags = journal ? (belowOut & ~SQLITE_OPEN_SUBJOURNAL) | SQLITE_OPEN_MAIN_JOURNAL : belowOut;
    File* p = file_layer::file(out);
    *p->path = name;
    p->belowName = byDescriptor;
    p->reached = reached;
    p->folderToSync = folderToSync;
    p->watched = g_cipherPageSize != 0 && journal && journalOfEncryptedFile(name);
    // Known before the engine takes its first lock on it.
    if (mainDb) {
        shell::noteLocksHeld(st.st_dev, st.st_ino);
        std::lock_guard<std::mutex> lock(g_mainMutex);
        mainFiles().emplace(FileId{st.st_dev, st.st_ino}, p->real);
        mainFilesByName().emplace(name, p);
    } else {
        std::lock_guard<std::mutex> lock(g_mainMutex);
        journalsByName().emplace(name, p);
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

// The step a commit of this thread takes before its journal goes (BeforeJournalGoes).
struct BeforeGoing {
    sqlite3* db = nullptr;
    std::string journal;
    std::function<void()> before;
    bool letThrough = false, done = false;
};
thread_local BeforeGoing* t_beforeGoing = nullptr;

// A journal someone else took away already (any member of a shared folder may remove its
// entries) is gone as its deletion was to leave it: the commit it ends is whole, not failed.
int vDelete(sqlite3_vfs* vfs, const char* name, int sync) {
    if (BeforeGoing* b = t_beforeGoing; b && b->letThrough && !b->done && name && b->journal == name) {
        b->done = true;
        b->before();
    }
    const int rc = file_layer::passDelete(vfs, name, sync);
    return rc == SQLITE_IOERR_DELETE_NOENT ? SQLITE_OK : rc;
}

// A name made whole as the engine names the file and its journal: links of the user's or the
// system's resolved (a journal lies beside the file a link names), another user's left standing for
// the open to refuse.
int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    const std::string given = name ? name : "";
    const shell::ReachedPath at = shell::reachPath(given);
    std::string whole;
    if (at.ok() || (at.missing() && at.folder() >= 0)) {
        whole = at.physicalPath();
    } else if (!given.empty() && given.front() == '/') {
        whole = given;
    } else {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) return SQLITE_CANTOPEN;
        whole = std::string(cwd) + "/" + given;
    }
    if (static_cast<int>(whole.size()) + 1 > n) return SQLITE_CANTOPEN;
    std::memcpy(out, whole.c_str(), whole.size() + 1);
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

std::optional<DaoError> refusedOpenError(const std::string& path) {
    if (!t_openRefused) return std::nullopt;
    const OpenRefusal r = *std::exchange(t_openRefused, std::nullopt);
    if (!r.link) return DaoError(err::CannotOpen, errorText(err::CannotOpen, path), path);
    return DaoError(err::CannotOpen,
                    "データベース '" + path + "' を開くことができません。\n" + r.why +
                        "。リンクの先のファイルは開かずにそのままにしました。",
                    path);
}

bool engineFile(sqlite3* db, struct stat& st) {
    return sqlite3_file_control(db, "main", kReachedFileControl, &st) == SQLITE_OK;
}

bool engineHead(sqlite3* db, void* head, int n, long long* size) {
    std::memset(head, 0, static_cast<std::size_t>(n));
    if (size) *size = 0;
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods) return false;
    sqlite3_int64 bytes = 0;
    if (f->pMethods->xFileSize(f, &bytes) != SQLITE_OK) return false;
    if (size) *size = bytes;
    const int rc = f->pMethods->xRead(f, head, n, 0);
    return rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ;
}

int linkEngineJournal(sqlite3* db, int folderFd, const std::string& name) {
    JournalLink link{folderFd, name.c_str(), ENOENT};
    if (sqlite3_file_control(db, "main", kLinkJournalControl, &link) != SQLITE_OK) return EXDEV;
    return link.error;
}

BeforeJournalGoes::BeforeJournalGoes(sqlite3* db, std::function<void()> before) {
    const char* main = sqlite3_db_filename(db, "main");
    if (!main || !*main) return;
    try {
        t_beforeGoing = new BeforeGoing{db, std::string(main) + "-journal", std::move(before)};
    } catch (...) {
        // (out of memory) the step is taken once the commit returns
    }
}

BeforeJournalGoes::~BeforeJournalGoes() {
    delete t_beforeGoing;
    t_beforeGoing = nullptr;
}

void BeforeJournalGoes::letThrough(sqlite3* db) noexcept {
    if (t_beforeGoing && t_beforeGoing->db == db) t_beforeGoing->letThrough = true;
}

ExpectedJournal::ExpectedJournal(dev_t dev, ino_t ino) { t_expectedJournal = std::make_pair(dev, ino); }

ExpectedJournal::~ExpectedJournal() { t_expectedJournal.reset(); }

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
        file_layer::install(g_vfs, "merovin-journals", vOpen, vDelete, vFullPathname);
    });
}

}  // namespace dao
