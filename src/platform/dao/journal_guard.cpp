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
#include "platform/shell/mount_locks.h"
#include "platform/shell/presence.h"
#include "platform/shell/read_file.h"
#include "platform/shell/safe_file.h"

namespace dao {

namespace {

constexpr sqlite3_int64 kPageSizeAt = 24;  // in the journal's first header, after magic, count, salt, size and sector

sqlite3_vfs g_vfs;
unsigned g_cipherPageSize = 0;
thread_local std::string t_refused;  // the journal this thread's engine call was refused last
thread_local std::string t_refusedOwner;  // its owner, where it was refused as another user's file it cannot write
// Why this thread's engine was last refused a write lock: a shared folder whose locks do not reach
// another member (text, the file).
thread_local std::optional<std::pair<std::string, std::string>> t_shareRefused;

using file_layer::File;

// The folder of a file as the engine names it (a whole path).
std::string folderOfName(const std::string& name) {
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : name.substr(0, slash);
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

// The files whose first page's writes are noted in a batch's record (watchHeads): the heads file's
// descriptor (the layer's own) and the journal the lines name.
struct HeadsWatch {
    int fd = -1;
    std::string undo;
};
std::map<const File*, HeadsWatch>& headsWatches() {
    static auto* m = new std::map<const File*, HeadsWatch>;
    return *m;
}

// The identity written inside each file open as a main database (noteIdentity), by its file.
std::map<const File*, std::string>& identities() {
    static auto* m = new std::map<const File*, std::string>;
    return *m;
}
// Why a write of this thread's engine was refused before it began (heldWriteRefusal).
thread_local std::string t_heldRefusal;

// Each main database's lock as the engine holds it, and the file's first bytes on the disk as they
// were when its read lock was taken: the engine writes over what it read under that lock, which no
// other program can change while it holds it where the locks reach.
struct HeldLock {
    int level = SQLITE_LOCK_NONE;
    std::string head;  // empty where it could not be read
};
std::map<const File*, HeldLock>& heldLocks() {
    static auto* m = new std::map<const File*, HeldLock>;
    return *m;
}

// The journal a thread's engine is to find (ExpectedJournal).
thread_local std::optional<std::pair<dev_t, ino_t>> t_expectedJournal;
// A journal this thread's engine is not to see (markOfFileBeside reads the file as it stands).
thread_local const std::string* t_hiddenJournal = nullptr;

// The file control by which a connection's journal is given a second name (linkEngineJournal).
constexpr int kLinkJournalControl = kReachedFileControl + 1;
// The one by which a batch watches the writes of a file's first page (watchHeads).
constexpr int kWatchHeadsControl = kReachedFileControl + 2;
// The one that tells the layer the identity written inside a file (noteIdentity).
constexpr int kIdentityControl = kReachedFileControl + 3;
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
    t_refusedOwner.clear();
    return SQLITE_CANTOPEN;
}

// A journal of an encrypted file is `watched`: checked at every read of its page size.
bool pageSizeRefused(const File* p, unsigned pageSize) {
    if (!p->watched || pageSize == g_cipherPageSize) return false;
    shell::noteUntrustedFile(*p->path, "このファイルの書きかけの記録ではありません（ページの大きさ " + std::to_string(pageSize) + "）");
    t_refused = *p->path;
    t_refusedOwner.clear();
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
        if (const auto w = headsWatches().find(p); w != headsWatches().end()) {
            ::close(w->second.fd);
            headsWatches().erase(w);
        }
        identities().erase(p);
        heldLocks().erase(p);
    }
    const int reached = std::exchange(p->reached, -1), folder = std::exchange(p->folderToSync, -1);
    std::string* belowName = std::exchange(p->belowName, nullptr);
    const std::string usedFolder = p->mainDb && p->path ? folderOfName(*p->path) : std::string();
    const int rc = file_layer::closeFile(f);
    delete belowName;
    if (reached >= 0) ::close(reached);  // O_PATH: no lock of the engine's ends with it
    if (folder >= 0) ::close(folder);
    if (!usedFolder.empty()) shell::folderLeft(usedFolder);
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
// A save's head kept in its journal's first header, where the slot is still empty (`page`, or the
// file's first page as it stands when none is given): the journal `j` is then known by the file it
// was written for. Called under g_mainMutex.
void keepSaveHead(const File* j, const File* db, bool written, const void* page, int n) {
    if (!j || !j->real || !j->real->pMethods) return;
    unsigned char header[28];
    if (j->real->pMethods->xRead(j->real, header, sizeof header, 0) != SQLITE_OK) return;
    const unsigned sector = bigEndian32(header + 20), pageSize = bigEndian32(header + 24);
    if (sector < saveHeadsEnd() || pageSize < 512 || pageSize > 65536) return;
    const std::size_t at = saveHeadSlot(written);
    char mark[4] = {};
    if (j->real->pMethods->xRead(j->real, mark, sizeof mark, static_cast<sqlite3_int64>(at)) != SQLITE_OK || std::memcmp(mark, "MRVH", 4) == 0)
        return;
    std::string found;
    if (!page) {
        if (!db || !db->real) return;
        found.assign(pageSize, '\0');
        const int rc = db->real->pMethods->xRead(db->real, found.data(), static_cast<int>(pageSize), 0);
        if (rc != SQLITE_OK) return;  // a file without its first page yet holds nothing to put back
        page = found.data();
        n = static_cast<int>(pageSize);
    }
    const std::string entry = saveHeadEntry(written, page, static_cast<std::size_t>(n));
    if (!entry.empty()) (void)j->real->pMethods->xWrite(j->real, entry.data(), static_cast<int>(entry.size()), static_cast<sqlite3_int64>(at));
}

// A journal's first header made whole (its record count written, before the journal is flushed
// and the file is written): the file's first page as the save found it is kept in it first.
void beforeJournalIsWhole(const File* p, const void* b, int n, sqlite3_int64 o) {
    if (o != 0 || n != 12 || std::memcmp(b, kJournalMagic, sizeof kJournalMagic) != 0 || !p->path) return;
    std::lock_guard<std::mutex> lock(g_mainMutex);
    if (const File* db = databaseOfJournal(p->path->c_str())) keepSaveHead(p, db, false, nullptr, 0);
}

// The file's first page about to be written by a commit (or a play back): the journal keeps the
// page as the save found it, where it does not yet, and as the commit writes it.
void beforeFirstPageIsWritten(const File* p, const void* b, int n) {
    if (!p->mainDb || !p->path) return;
    std::lock_guard<std::mutex> lock(g_mainMutex);
    const auto it = journalsByName().find(*p->path + "-journal");
    if (it == journalsByName().end()) return;
    keepSaveHead(it->second, p, false, nullptr, 0);
    keepSaveHead(it->second, p, true, b, n);
}

// A write of a watched file's first page is in the batch's record, on the disk, before it is in the file.
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    File* p = file_layer::file(f);
    if (o == 0 && n == 12 && !p->mainDb) beforeJournalIsWhole(p, b, n, o);
    if (o == 0 && n >= 512) beforeFirstPageIsWritten(p, b, n);
    if (o == 0 && n >= 512) {
        int fd = -1;
        std::string line;
        {
            std::lock_guard<std::mutex> lock(g_mainMutex);
            if (const auto w = headsWatches().find(p); w != headsWatches().end()) {
                fd = w->second.fd;
                line = headsLine(w->second.undo, b, static_cast<std::size_t>(n));
            }
        }
        if (fd >= 0 && (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()) || ::fdatasync(fd) != 0))
            return SQLITE_IOERR_WRITE;
    }
    return p->real->pMethods->xWrite(p->real, b, n, o);
}
// A journal made here: its folder is flushed with the journal's first flush, so that its name is on
// the disk before a page of the database is written over (the engine's own layer, handed no name,
// knows no folder to flush).
int xSync(sqlite3_file* f, int flags) {
    File* p = file_layer::file(f);
    const int rc = p->real->pMethods->xSync(p->real, flags);
    // A database flushed as a save commits: the program wrote into its folder.
    if (rc == SQLITE_OK && p->mainDb && p->path) shell::folderWritten(folderOfName(*p->path));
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
    if (op == kIdentityControl) {
        std::lock_guard<std::mutex> lock(g_mainMutex);
        identities()[p] = *static_cast<const std::string*>(arg);
        return SQLITE_OK;
    }
    if (op == kWatchHeadsControl) {
        const auto* w = static_cast<const std::pair<int, const std::string*>*>(arg);
        const int fd = w->first >= 0 ? ::fcntl(w->first, F_DUPFD_CLOEXEC, 0) : -1;
        std::lock_guard<std::mutex> lock(g_mainMutex);
        if (const auto old = headsWatches().find(p); old != headsWatches().end()) {
            ::close(old->second.fd);
            headsWatches().erase(old);
        }
        if (w->first >= 0 && fd < 0) return SQLITE_IOERR;
        if (fd >= 0) headsWatches()[p] = HeadsWatch{fd, *w->second};
        return SQLITE_OK;
    }
    return p->real->pMethods->xFileControl(p->real, op, arg);
}

// A write into a file another member's batch that ended unfinished holds (its record lists the
// file by its name and the identity written inside it) is refused as it would begin, before it takes the file's write
// lock or makes a journal: nothing of it keeps the record's owner from putting the batch back.
// (One of a batch whose program runs is waited for at the commit; the owner's play back is hers.)
bool heldByAnUnfinishedBatch(const File* p) {
    std::string identity;
    struct stat st {};
    {
        std::lock_guard<std::mutex> lock(g_mainMutex);
        if (p->reached < 0 || ::fstat(p->reached, &st) != 0) return false;
        if (const auto it = identities().find(p); it != identities().end()) identity = it->second;
    }
    // A file of no identity yet (one being made, or of an older program) is left to the commit's
    // own look, which holds what a record may have given an identity since.
    if (identity.empty()) return false;
    const std::string& file = *p->path;
    const auto slash = file.find_last_of('/');
    if (slash == std::string::npos || playingBackHere()) return false;
    const auto held = unfinishedCommitOf(slash == 0 ? "/" : file.substr(0, slash), file.substr(slash + 1), identity, st);
    if (!held || held->running) return false;
    t_heldRefusal = unfinishedCommitRefusal(*held);
    return true;
}

// The first bytes of a database (its change counter among them) as the disk holds them now; ""
// where they cannot be read.
std::string headOnDisk(const File* p) {
    std::string head(100, '\0');
    const int rc = p->real->pMethods->xRead(p->real, head.data(), static_cast<int>(head.size()), 0);
    return rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ ? head : std::string();
}

// Why the engine may not write over what it read of `p` under its read lock: another program
// saved into the file meanwhile, which it can only where the locks do not reach (that program
// taken for one that ended, or let go of the folder, by the time this one looked). "" where the
// file holds what it held.
std::string writtenSinceRead(const File* p) {
    std::string seen;
    {
        std::lock_guard<std::mutex> lock(g_mainMutex);
        const auto it = heldLocks().find(p);
        if (it == heldLocks().end() || it->second.level != SQLITE_LOCK_SHARED) return {};
        seen = it->second.head;
    }
    const std::string now = headOnDisk(p);
    if (seen.empty() || now.empty() || now == seen) return {};
    return "フォルダ「" + folderOfName(*p->path) + "」には何も書き込みませんでした。\nこのプログラムがデータベース「" + *p->path +
           "」を読んでいる間に、ほかのプログラムがそのファイルに保存しました。このフォルダのロックが、ほかのプログラムまで届いていません"
           "（読んでいる間は、ほかのプログラムは保存できないはずです）。このまま保存すると、読んだときの内容でほかのプログラムの保存を"
           "上書きして、データベースが壊れるおそれがあります。\n" +
           shell::sharesThatKeepLocks() + "全員がロックの届く方法でこのフォルダを使うようにしてから、やり直してください。";
}

// The lock the engine holds on a main database now (it asks only for more, and lets go only to
// less); as it comes to the read lock, the file's first bytes.
void noteLockLevel(const File* p, int level) {
    if (!p->mainDb) return;
    {
        std::lock_guard<std::mutex> lock(g_mainMutex);
        if (level == SQLITE_LOCK_NONE) {
            heldLocks().erase(p);
            return;
        }
        HeldLock& held = heldLocks()[p];
        if (level != SQLITE_LOCK_SHARED || held.level == SQLITE_LOCK_SHARED) {
            held.level = level;
            return;
        }
    }
    // A read lock taken, or kept as a write ends (what it wrote is what it reads now).
    std::string head = headOnDisk(p);
    std::lock_guard<std::mutex> lock(g_mainMutex);
    heldLocks()[p] = HeldLock{SQLITE_LOCK_SHARED, std::move(head)};
}

// A write lock on a database of a shared folder only where the folder's locks reach every other
// member present there (shell::sharedLocksRefusal), and over a read that nobody else's save
// changed since: else the engine writes nothing into it.
int xLock(sqlite3_file* f, int level) {
    File* p = file_layer::file(f);
    t_heldRefusal.clear();  // said by the failure of the statement that asked for the lock, if any
    if (level > SQLITE_LOCK_SHARED && p->mainDb) {
        std::string why = shell::sharedLocksRefusal(folderOfName(*p->path));
        // Looked at first: a member who ends while the look waits for it may have saved meanwhile.
        if (why.empty()) why = writtenSinceRead(p);
        if (!why.empty()) {
            t_shareRefused.emplace(std::move(why), *p->path);
            return SQLITE_IOERR_LOCK;
        }
        t_shareRefused.reset();
    }
    if (level == SQLITE_LOCK_RESERVED && p->path && heldByAnUnfinishedBatch(p)) return SQLITE_BUSY;
    const int rc = p->real->pMethods->xLock(p->real, level);
    if (rc == SQLITE_OK) noteLockLevel(p, level);
    return rc;
}
int xUnlock(sqlite3_file* f, int level) {
    File* p = file_layer::file(f);
    const int rc = p->real->pMethods->xUnlock(p->real, level);
    if (rc == SQLITE_OK) noteLockLevel(p, level);
    return rc;
}

sqlite3_io_methods guardMethods() {
    sqlite3_io_methods m = file_layer::methods(xRead, xWrite, file_layer::passTruncate);
    m.xClose = xClose;
    m.xLock = xLock;
    m.xUnlock = xUnlock;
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

// The database a main journal's name belongs to.
std::string fileOfJournal(const std::string& journal) {
    constexpr std::string_view kSuffix = "-journal";
    return journal.size() > kSuffix.size() && journal.compare(journal.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0
               ? journal.substr(0, journal.size() - kSuffix.size())
               : std::string();
}

// The first bytes of the database a main journal belongs to, through the engine's open file where
// this process has it open under that name (so that none of its locks ends), else from the disk.
HeadReader headOfJournalsFile(const std::string& journal) {
    return [journal](int n, std::string& out) {
        out.assign(static_cast<std::size_t>(n), '\0');
        {
            std::lock_guard<std::mutex> lock(g_mainMutex);
            if (const File* db = databaseOfJournal(journal.c_str())) {
                sqlite3_file* f = db->real;
                const int rc = f->pMethods->xRead(f, out.data(), n, 0);
                return rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ;
            }
        }
        return readDatabaseHead(fileOfJournal(journal), out.data(), n);
    };
}

constexpr const char* kNotTheFilesBatchJournal =
    "このファイルの書きかけの記録ではありません（途中で終わった複数のファイルへの保存のもので、その後にファイルが置き換えられたか書き換えられています）";

constexpr const char* kAnotherFilesJournal =
    "このファイルの書きかけの記録ではありません（保存が途中で終わった後に、このファイルが別のデータベースに置き換えられています）";

// A journal no batch's record tells of (one file's save cut off) shows the file it was written for
// by the first page it gives back: an encrypted file's first bytes (its salt) stay the file's for its
// whole life, whatever is saved into it. A file under the name whose first bytes are not those is
// another database put there since, which the journal's pages would break. Looked at only while
// no writer holds the file, so that a journal being written is never taken for one; a journal of
// pages this program never writes, or one the user may not write, is refused as such at its open.
bool anotherFilesJournal(const char* journal, const struct stat& st) {
    {
        std::lock_guard<std::mutex> lock(g_mainMutex);
        const File* db = databaseOfJournal(journal);
        if (!db) return false;
        int reserved = 0;
        sqlite3_file* f = db->real;
        if (f->pMethods->xCheckReservedLock(f, &reserved) != SQLITE_OK || reserved) return false;
    }
    const shell::ReachedPath at = shell::reachPath(journal, false);
    if (!at.ok() || at.status().st_dev != st.st_dev || at.status().st_ino != st.st_ino) return false;
    const int fd = at.open(O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat opened {};
    unsigned char header[kPageSizeAt + 4] = {};
    const std::string self = shell::descriptorName(fd);
    const bool ours = ::fstat(fd, &opened) == 0 && opened.st_ino == st.st_ino &&
                      ::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
                      std::memcmp(header, kJournalMagic, sizeof kJournalMagic) == 0 &&
                      (g_cipherPageSize == 0 || bigEndian32(header + kPageSizeAt) == g_cipherPageSize) &&
                      (self.empty() || ::faccessat(AT_FDCWD, self.c_str(), W_OK, AT_EACCESS) == 0);
    const std::string page = ours ? journalsFirstPage(fd) : std::string();
    // The first pages its save kept in it: the file must hold one of them (or the page it gives back).
    std::string sector(saveHeadsEnd(), '\0');
    const bool headed = ours && ::pread(fd, sector.data(), sector.size(), 0) == static_cast<ssize_t>(sector.size());
    ::close(fd);  // a journal: no lock of the engine's on it
    if (headed && !page.empty()) {
        bool unreadable = false;
        if (const auto fits = fitsSaveHeads(sector, page, headOfJournalsFile(journal), unreadable)) return !*fits;
    }
    constexpr std::size_t kSalt = 16;
    if (page.size() < kSalt || std::memcmp(page.data(), "SQLite format 3", kSalt) == 0) return false;  // a plain file tells nothing
    std::string head;
    if (!headOfJournalsFile(journal)(static_cast<int>(kSalt), head)) return false;
    return head.compare(0, kSalt, page, 0, kSalt) != 0;
}

// A journal beside a file that is not the one it was written for is taken away from beside it and
// named (a batch's record keeps its own): true then, whether or not it could go.
bool leftAsMisfit(const char* journal, const struct stat& st, bool* gone = nullptr, BatchJournal* kind = nullptr) {
    const BatchJournalLook look = lookAtBatchJournal(journal, st, headOfJournalsFile(journal));
    if (kind) *kind = look.kind;
    const bool another = look.kind == BatchJournal::None && anotherFilesJournal(journal, st);
    if (look.kind != BatchJournal::Misfits && !another) return false;
    const bool away = setAsideJournal(journal, st);
    if (gone) *gone = away;
    shell::noteUntrustedFile(journal, another ? kAnotherFilesJournal : look.earlier ? leftAfterEarlierBatchWhy() : kNotTheFilesBatchJournal);
    return true;
}

// Whether a journal is there, as the engine asks before it plays one back: a batch's journal that
// does not fit its file is not.
int vAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    if (t_hiddenJournal && name && *t_hiddenJournal == name) {
        *out = 0;
        return SQLITE_OK;
    }
    sqlite3_vfs* below = file_layer::below(vfs);
    const int rc = below->xAccess(below, name, flags, out);
    if (rc != SQLITE_OK || flags != SQLITE_ACCESS_EXISTS || !*out || !name || fileOfJournal(name).empty()) return rc;
    struct stat st {};
    if (::lstat(name, &st) != 0 || !S_ISREG(st.st_mode)) return rc;  // refused by the open, and named
    if (leftAsMisfit(name, st)) *out = 0;
    return rc;
}

// A journal beside a file that this user cannot write (another member's) is never the engine's to
// play back or to write into: named with its owner.
int refuseUnwritableJournal(const char* name, const struct stat& st) {
    const std::string owner = shell::userNameOf(st.st_uid);
    shell::noteUntrustedFile(name, "利用者 " + owner + " のファイルで、書き込めません");
    t_refused = name;
    t_refusedOwner = owner;
    return SQLITE_CANTOPEN;
}

int vOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags, int* outFlags) {
    const bool mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0, journal = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
    // The engine's temporary files: made by the layer below under names of its own.
    if (!name || (!mainDb && !journal)) return file_layer::openReal(vfs, name, out, flags, outFlags, &kMethods);
    if (mainDb) t_openRefused.reset();
    if (journal && t_hiddenJournal && *t_hiddenJournal == name) return SQLITE_CANTOPEN;
    shell::ReachedPath at = shell::reachPath(name, /*followLast=*/mainDb);
    if (at.link().found()) return mainDb ? refuseOpen(name, at.link().why(name), true) : refuseJournal(name, at.link().why(name));
    int reached = -1, folderToSync = -1;
    struct stat st {};
    // A batch's journal that does not fit the file: a writer (which holds the file's write lock)
    // makes its own in its place; nobody plays it back.
    if (journal && at.ok() && S_ISREG(at.status().st_mode) && !t_expectedJournal) {
        bool gone = false;
        BatchJournal kind = BatchJournal::None;
        if (leftAsMisfit(name, at.status(), &gone, &kind)) {
            if (!gone || !(flags & SQLITE_OPEN_CREATE)) return refuseJournal(name, kNotTheFilesBatchJournal);
            at = shell::reachPath(name, false);
            if (at.link().found()) return refuseJournal(name, at.link().why(name));
        } else if (kind != BatchJournal::None && (flags & SQLITE_OPEN_CREATE)) {
            // A batch's journal is never another transaction's to write into (its record keeps the
            // pages to put back in it): one found where a writer makes its own (the batch's program,
            // or its play back, beyond this writer's locks, as through another mount) waits for its
            // play back, the write refused for now.
            return SQLITE_BUSY;
        }
    }
    if (at.ok()) {
        st = at.status();
        if (!S_ISREG(st.st_mode))
            return mainDb ? refuseOpen(name, shell::typeRefusal(st.st_mode), false) : refuseJournal(name, shell::typeRefusal(st.st_mode));
        if (journal && t_expectedJournal && (st.st_dev != t_expectedJournal->first || st.st_ino != t_expectedJournal->second))
            return refuseJournal(name, "調べている間に置き換えられました");
        if (journal && (flags & SQLITE_OPEN_READWRITE)) {
            const std::string self = shell::descriptorName(at.fd());
            if (!self.empty() && ::faccessat(AT_FDCWD, self.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
                return refuseUnwritableJournal(name, st);
        }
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
        p->mainDb = true;
        shell::folderInUse(folderOfName(name));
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

// A journal that cannot go from a folder nothing may be taken from now (made read-only, or
// immutable, while the file itself may still be written) is made empty instead, which ends its
// transaction as surely: an empty journal is played back by nobody. Never one with another name
// (a batch's, kept in its record).
bool emptiedInPlace(const char* name) {
    if (fileOfJournal(name ? name : "").empty()) return false;
    const shell::ReachedPath at = shell::reachPath(name, false);
    if (!at.ok() || !S_ISREG(at.status().st_mode) || at.status().st_nlink != 1) return false;
    // lets go: the engine's own rollback journal, opened only to be made empty (below)
    const int fd = at.open(O_WRONLY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    // lets go: the engine's own rollback journal, whose commit or rollback ended, made empty where its folder lets nothing go
    const bool emptied = ::fstat(fd, &st) == 0 && st.st_nlink == 1 && ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return emptied;
}

// A journal someone else took away already (any member of a shared folder may remove its
// entries) is gone as its deletion was to leave it: the commit it ends is whole, not failed.
int vDelete(sqlite3_vfs* vfs, const char* name, int sync) {
    if (BeforeGoing* b = t_beforeGoing; b && b->letThrough && !b->done && name && b->journal == name) {
        b->done = true;
        b->before();
    }
    const int rc = file_layer::passDelete(vfs, name, sync);
    if (rc == SQLITE_IOERR_DELETE_NOENT) return SQLITE_OK;
    if (rc == SQLITE_IOERR_DELETE && emptiedInPlace(name)) return SQLITE_OK;
    return rc;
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

std::optional<DaoError> refusedShareError(int rc) {
    if ((rc & 0xFF) != SQLITE_IOERR || !t_shareRefused) return std::nullopt;
    const auto [why, file] = *std::exchange(t_shareRefused, std::nullopt);
    return DaoError(err::Locked, why + "\n[" + file + "]", file);
}

void refuseWhereLocksDoNotReach(const std::string& path) {
    char whole[PATH_MAX + 1];
    if (vFullPathname(nullptr, path.c_str(), sizeof whole, whole) != SQLITE_OK) return;
    const std::string file = whole;
    std::string why = shell::sharedLocksRefusal(folderOfName(file));
    if (!why.empty()) throw DaoError(err::Locked, why + "\n[" + file + "]", file);
}

std::optional<std::pair<std::string, std::string>> markOfFileBeside(const std::string& file, const std::string& journal) {
    const std::string* const was = std::exchange(t_hiddenJournal, &journal);
    std::optional<std::pair<std::string, std::string>> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        char head[16] = {};
        long long size = 0;
        if (engineHead(db, head, sizeof head, &size) && size >= 16 && std::memcmp(head, "SQLite format 3", 16) != 0) {
            const std::string key = rawKeySpec();
            sqlite3_key(db, key.data(), static_cast<int>(key.size()));
        }
        auto first = [&](const char* sql, std::string& value) {
            sqlite3_stmt* st = nullptr;
            int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_step(st);
            if (rc == SQLITE_ROW && sqlite3_column_text(st, 0)) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
            return rc == SQLITE_ROW || rc == SQLITE_DONE;
        };
        std::string sql, mark;
        if (first(kIdentityQuery, sql) && first(kBatchMarkQuery, mark)) out.emplace(identityOfTableSql(sql), mark);
    }
    sqlite3_close_v2(db);
    t_hiddenJournal = was;
    forgetRefusedJournal();
    (void)refusedOpenError(file);
    return out;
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

void noteIdentity(sqlite3* db, const std::string& identity) {
    if (db) sqlite3_file_control(db, "main", kIdentityControl, const_cast<std::string*>(&identity));
}

std::optional<std::string> heldWriteRefusal() {
    if (t_heldRefusal.empty()) return std::nullopt;
    return std::exchange(t_heldRefusal, {});
}

bool writeRefusedAsHeld() { return !t_heldRefusal.empty(); }

void watchHeads(sqlite3* db, int fd, const std::string& undo) {
    std::pair<int, const std::string*> watch{fd, &undo};
    if (db) sqlite3_file_control(db, "main", kWatchHeadsControl, &watch);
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
    const std::string journal = std::exchange(t_refused, {}), owner = std::exchange(t_refusedOwner, {});
    // Where the locks do not reach another member who is there, the journal may be that member's
    // save under way, which only looked like none of this file's (or like one not to be written
    // through the mount's modes): that is the cause to tell. Only looked at: a refused open or a
    // reader leaves no presence of this program there.
    if (std::string why = shell::sharedLocksLook(folderOfName(journal)); !why.empty())
        return DaoError(err::Locked, why + "\n[" + file + "]", file);
    if (!owner.empty())
        return DaoError(err::CannotOpen,
                        "データベース '" + file + "' を開くことも保存することもできません。\n横にある " + journal + " は利用者 " + owner +
                            " のファイルで、この利用者には書き込めないため、使わずにそのままにしました。\n利用者 " + owner +
                            " にこれを取り除いてもらってから、やり直してください。",
                        file);
    return DaoError(err::CannotOpen,
                    "データベース '" + file + "' を開くことができません。\n横にある " + journal +
                        " は、このファイルの書きかけの記録ではないため、使わずにそのままにしました。",
                    file);
}

void forgetRefusedJournal() {
    t_refused.clear();
    t_refusedOwner.clear();
}

void installJournalGuard() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_cipherPageSize = cipherPageSize();
        file_layer::install(g_vfs, "merovin-journals", vOpen, vDelete, vFullPathname, vAccess);
    });
}

}  // namespace dao
