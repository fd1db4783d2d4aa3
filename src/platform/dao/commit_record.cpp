// The commit of a WriteBatch that holds writes to several files, all or nothing (see database.h).
//
// Each file's rollback journal holds the pages of the file as they were before the batch, and the
// commit deletes it. Before the first file commits, the batch writes its mark into every file (in
// the batch's own transaction), every journal gets a second name in a record folder (a hard link:
// no copy), and a list of the files is written there whole. The files then commit one by one, and
// each one's first page as its commit left it is kept beside its journal before the engine deletes
// the journal (so no kill leaves a file committed and its state not kept); a commit that fails puts
// the journals of the files committed before it back in place, and each file is rolled back to its
// state before the batch as after a crash. When all have committed the list goes (the point where
// the batch is committed) and the record with it. A record of a program that died is found at the
// next open of a file of its folder, or at the next start: every file it lists goes back to its
// state before the batch.
//
// A file of a data folder is known by what it holds, never by a path, an inode or a device number:
// the list names each file by its name in the folder the record lies in (whatever that folder is
// called now, however it is reached) and by the identity written inside it, and a journal is
// played back only into the file that holds that identity, the batch's mark and, where it was kept,
// the first page the batch's commit left. A file deleted and made anew under the name (whatever
// inode it got), another copied over it in place, a copy of it changed elsewhere and copied back,
// are each left as they are and named; the rest of the batch is put back and the record goes.
//
// The engine's own commit over attached files cannot carry such a batch: its super-journal is named
// inside each file's journal by the text of its path, so a member who reaches the share by another
// path, or a renamed folder, finds none and the engine takes the half-done batch for committed;
// and a batch here is the writes of one connection per file, each with its key.
//
// A batch over files of several folders keeps a record in each (a journal's second name lies on
// its own disk): the first file's folder holds the first record, whose list names the other
// folders, and each other folder a part, whose list names the first's folder (each by its path
// from the folder the list lies in, and by its whole path); a folder is taken for the batch's only
// where it holds a record of this user's under the batch's name, which is made of a number drawn
// for the batch. The batch is committed when the first record's list goes; a part found after
// that holds nothing. Whichever folder is opened next, the whole batch is played back from the
// first record.
//
// Until then other programs' commits into the listed files are refused (commitCheck), since a
// journal played back over their changes would break the file: a file of the record's folder of
// that name and identity is held, however a member reaches it.
//
// A shared data folder's records are found where anyone of the office may have put them: a record
// is played back only when it is this user's own (its folder, list and journals), and nobody may
// have rewritten a journal who may not write its file. Anything else is left where it is and named.
// The records this program makes are its user's alone to write (0700 while they are made; then, in
// a shared folder, the list and the lock for the group to read, so that its members know what is
// held and whether its program runs; a journal the owner's alone once its file committed), and
// their program holds a lock on the record that only a writer of it can take.
#include "platform/dao/internal.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/dao/busy_wait.h"
#include "platform/dao/database.h"
#include "platform/dao/faults.h"
#include "platform/dao/security.h"
#include "platform/shell/files.h"
#include "platform/shell/found_file.h"
#include "platform/shell/presence.h"
#include "platform/shell/safe_file.h"
#include "platform/text/whole_number.h"

namespace dao {

namespace {

constexpr const char* kRecordsFolder = shell::kCommitRecordsName;
constexpr const char* kListName = "list";
constexpr const char* kLockName = "lock";
constexpr const char* kListHead = "merovin-commit 2";
// An older program's list: its files by device, inode and path.
constexpr const char* kOlderListHead = "merovin-commit 1";
constexpr const char* kOlderPartLine = "@part";
constexpr const char* kOlderFirstLine = "@first";
// A file of the record's own that tells whether the disk gives files second names.
constexpr const char* kProbeName = "probe";
constexpr const char* kProbeLinkName = "probe.link";
// A committed file's first page, beside its journal "<n>.journal".
constexpr const char* kStateSuffix = ".after";
// The first pages the batch left each file with ("<n>.journal", bytes, digest a line): as the batch
// found it, and as each write of its commit made it (noted before the write reached the file).
constexpr const char* kHeadsName = "heads";
// What of a file's head its state covers: its first page, whatever the page size.
constexpr int kStateBytes = 4096;

std::string parentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string leafOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string join(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string hostName() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = 0;
    std::string h = host;
    for (char& c : h)
        if (c == '/' || c == '\t' || c == '\n') c = '_';
    return h.empty() ? "host" : h;
}

std::string hex(const unsigned char* bytes, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

bool writeWhole(int fd, const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

// A record's name: "<computer>-<process>-<number>", the computer's name perhaps with '-' in it.
struct RecordName {
    std::string host;
    long pid = 0;
};
RecordName parseName(const std::string& name) {
    RecordName n;
    const auto last = name.find_last_of('-');
    const auto before = last == std::string::npos || last == 0 ? std::string::npos : name.find_last_of('-', last - 1);
    if (before != std::string::npos) {
        n.host = name.substr(0, before);
        n.pid = text::leadingWholeNumber<long>(std::string_view(name).substr(before + 1)).value_or(0);
    }
    return n;
}

// The records this process has open, by their names (a number drawn for each batch): its own
// commits are never refused, however the file is reached.
std::mutex g_ownMutex;
std::set<std::string>& ownRecords() {
    static std::set<std::string> s;
    return s;
}
bool isOwn(const shell::FoundFolder& record) {
    if (record.status().st_uid != ::geteuid()) return false;
    std::lock_guard<std::mutex> lock(g_ownMutex);
    return ownRecords().count(leafOf(record.path())) != 0;
}

// A file as a list names it.
struct Listed {
    std::string undo;      // its journal's name in the record
    std::string leaf;      // its name in the folder
    std::string identity;
    // An older program's: by device, inode and path.
    bool older = false;
    unsigned long long dev = 0, ino = 0;
    bool thisComputer = true;
    std::string path;
};

// Another folder of a record's batch, as its list names it.
struct OtherFolder {
    std::size_t part = 0;  // its record's number in the batch (0: the first)
    std::string relative, whole;
    unsigned long long dev = 0, ino = 0;  // an older program's
};

struct List {
    int version = 0;
    std::string batch;                // the batch's mark (its records' names end in it)
    std::size_t self = 0;             // this record's number in the batch
    std::vector<Listed> files;        // the journals by their names in the record
    std::vector<OtherFolder> others;  // taken only from a list nobody but its owner may have written
    bool whole = false;               // its end line was written: the batch was recorded
    bool ownersAlone = false;         // the record's owner's, and nobody else may write it
    bool found = false;               // a list was there (whole or not)
};

constexpr std::uint64_t kMaxList = 256 * 1024;

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const auto tab = line.find('\t', at);
        out.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos) return out;
        at = tab + 1;
    }
}

// An older program's list, after its first line.
List readOlderList(std::istringstream& in, bool ownersAlone, bool thisComputer) {
    std::string line;
    List out;
    out.version = 1;
    while (std::getline(in, line)) {
        if (line == "end") {
            out.whole = true;
            // The other folders as seen from this one when the batch was made: found so after a
            // folder above both, or one of them, was renamed.
            for (OtherFolder& o : out.others)
                if (!out.files.empty())
                    o.relative = std::filesystem::path(o.whole).lexically_relative(parentOf(out.files.front().path)).string();
            return out;
        }
        std::istringstream fields(line);
        Listed f;
        f.older = true;
        if (!std::getline(fields, f.undo, '\t') || !(fields >> f.dev >> f.ino) || fields.get() != '\t') return List{};
        std::getline(fields, f.path);
        if (f.path.empty() || f.undo.empty()) return List{};
        if (f.undo == kOlderPartLine || f.undo == kOlderFirstLine) {
            if (ownersAlone) out.others.push_back({f.undo == kOlderFirstLine ? 0u : 1u, {}, f.path, f.dev, f.ino});
            continue;
        }
        f.thisComputer = thisComputer;
        f.leaf = leafOf(f.path);
        out.files.push_back(std::move(f));
    }
    return List{};
}

// What a record's list says: not whole when it was never finished, or cannot be read as written.
List listOf(const shell::FoundFile& list, const shell::FoundFolder& record) {
    const bool ownersAlone = list.ok() && (list.status().st_mode & 022) == 0 && list.status().st_uid == record.status().st_uid;
    std::string text = list.readAll();
    // A list written out again with CR LF line ends (an editor's) says what it said.
    if (text.find("\r\n") != std::string::npos) {
        std::string lf;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf.push_back(text[i]);
        text = std::move(lf);
    }
    if (text.find('\0') != std::string::npos) return List{};  // damaged: no name it gives is the one written
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line)) return List{};
    if (line == kOlderListHead) {
        List older = readOlderList(in, ownersAlone, parseName(leafOf(record.path())).host == hostName());
        older.ownersAlone = ownersAlone;
        return older;
    }
    if (line != kListHead) return List{};
    List out;
    out.version = 2;
    out.ownersAlone = ownersAlone;
    while (std::getline(in, line)) {
        if (line == "end") {
            out.whole = !out.batch.empty();
            return out;
        }
        const std::vector<std::string> f = fieldsOf(line);
        if (f[0] == "batch" && f.size() == 2) {
            out.batch = f[1];
        } else if (f[0] == "self" && f.size() == 2) {
            out.self = text::leadingWholeNumber<std::size_t>(f[1]).value_or(0);
        } else if (f[0] == "file" && f.size() == 4 && plainName(f[1]) && plainName(f[3])) {
            Listed l;
            l.undo = f[1];
            l.leaf = f[3];
            l.identity = f[2];
            out.files.push_back(std::move(l));
        } else if ((f[0] == "part" || f[0] == "first") && f.size() == 4) {
            if (ownersAlone) out.others.push_back({text::leadingWholeNumber<std::size_t>(f[1]).value_or(0), f[2], f[3]});
        } else {
            return List{};
        }
    }
    return List{};  // no end line: the list was never finished
}

// A record's list (nullopt when it is not to be read: not the owner's the caller asks for, not a
// file); not whole when it is missing, was never finished or is damaged.
std::optional<List> readList(const shell::FoundFolder& record, shell::FoundOwner owner) {
    const shell::FoundFile list = shell::openFoundFile(record, kListName, {owner, kMaxList});
    if (!list.ok() && !list.missing()) return std::nullopt;
    List out = listOf(list, record);
    out.found = list.ok();
    return out;
}

// The file an older program's list names, by its inode on the disk of the folder both lie in.
bool sameOlderFile(const Listed& f, const struct stat& st) {
    return f.ino == static_cast<unsigned long long>(st.st_ino) &&
           (f.dev == static_cast<unsigned long long>(st.st_dev) || !f.thisComputer);
}

// File names on a disk that tells no case apart are one name in either case.
bool sameLeaf(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
           });
}

// Whether a record's program still runs: it holds a write lock on the record's lock for the
// record's whole life, which nobody who can only read the lock can take. An older program held it
// by flock, which anyone who can open it can take: for the record's owner (deciding to play it
// back) that counts only where nobody else may open the lock.
bool ownerRuns(const shell::FoundFolder& record, bool forPlayBack) {
    if (isOwn(record)) return true;
    const shell::FoundFile lock = shell::openFoundFile(record, kLockName, {shell::FoundOwner::AnyWriter, 4096});
    if (!lock.ok() || lock.status().st_uid != record.status().st_uid) return false;
    struct flock held {};
    held.l_type = F_WRLCK;
    held.l_whence = SEEK_SET;
    if (::fcntl(lock.fd(), F_OFD_GETLK, &held) == 0 && held.l_type == F_WRLCK) return true;
    if (forPlayBack && (lock.status().st_mode & 077) != 0) return false;
    return ::flock(lock.fd(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// This user's own record goes, with what it holds (never through a link put in its place).
void removeRecord(const shell::FoundFolder& records, const std::string& name) {
    const shell::FoundFolder found = shell::openFoundFolder(records, name, shell::FoundOwner::ThisUser);
    if (!found.ok()) return;
    // The list first, on the disk before the rest: without it nothing of the record is played back.
    ::unlinkat(found.fd(), kListName, 0);  // lets go: this user's own batch record, the database layer's housekeeping
    ::fsync(found.fd());
    // lets go: this user's own batch record, the database layer's housekeeping
    for (const auto& n : found.names()) ::unlinkat(found.fd(), n.c_str(), 0);
    // lets go: this user's own batch record, the database layer's housekeeping
    ::unlinkat(records.fd(), name.c_str(), AT_REMOVEDIR);
    ::fsync(records.fd());
    // lets go: this user's own batch record, the database layer's housekeeping
    ::rmdir(records.path().c_str());  // only when no other record is left
    shell::syncFolder(parentOf(records.path()));
}

// A journal whose first byte is 0 was never made durable (its commit had not begun): the file was
// not written, and the journal means nothing. One that cannot be looked into is not known to be
// played back.
bool stillHot(int folderFd, const std::string& name) {
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno != ENOENT;
    char first = 0;
    const bool hot = ::pread(fd, &first, 1, 0) == 1 && first != 0;
    ::close(fd);  // a journal: no locks of the engine's on it
    return hot;
}

// Whether a journal in a record is one its owner may play back: a regular file of this user's (as
// root: of the file's owner, whose its journals are made).
bool playableJournal(const struct stat& journal, const struct stat& file) {
    return S_ISREG(journal.st_mode) && (journal.st_uid == ::geteuid() || (::geteuid() == 0 && journal.st_uid == file.st_uid));
}

// Whoever may write the journal may write the file: nothing played back from it gives anyone more
// than they had (a journal an older program left writable by the group, into a file only its owner
// may write, is not played back).
bool writersCovered(const struct stat& journal, const struct stat& file) {
    if ((journal.st_mode & S_IWOTH) && !(file.st_mode & S_IWOTH)) return false;
    if ((journal.st_mode & S_IWGRP) && !(file.st_mode & S_IWOTH) && !((file.st_mode & S_IWGRP) && file.st_gid == journal.st_gid))
        return false;
    return true;
}

// A file's first page as it stands (with its size): what the batch's commit left, or what another
// writer made of it since.
std::string stateOf(sqlite3* db) {
    unsigned char head[kStateBytes];
    long long size = 0;
    if (!engineHead(db, head, kStateBytes, &size)) return {};
    const std::string sized = std::to_string(size) + "\n";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool made = ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1 &&
                      EVP_DigestUpdate(ctx, sized.data(), sized.size()) == 1 &&
                      EVP_DigestUpdate(ctx, head, static_cast<std::size_t>(std::min<long long>(size, kStateBytes))) == 1 &&
                      EVP_DigestFinal_ex(ctx, digest, &n) == 1;
    EVP_MD_CTX_free(ctx);
    return made ? hex(digest, n) : std::string();
}

std::string stateName(const std::string& undo) {
    const auto dot = undo.find('.');
    return undo.substr(0, dot) + kStateSuffix;
}

// The state a record kept for a file ("" none: its program ended before it was written).
std::string keptState(int recordFd, const std::string& recordPath, const std::string& undo) {
    const shell::FoundFile f = shell::openFoundFileIn(recordFd, recordPath, stateName(undo), {shell::FoundOwner::ThisUser, 256});
    if (!f.ok()) return {};
    std::string text = f.readAll();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.size() == 64 ? text : std::string();
}

// A first page the batch left a file with: its size, its digest, and the digest of each of its
// sectors (a page a power cut wrote in part is new in some sectors and as it was in the rest).
struct Head {
    int bytes = 0;
    std::string digest;
    std::vector<std::string> sectors;
};
using Heads = std::vector<Head>;
constexpr int kSector = 512;
constexpr std::size_t kSectorDigest = 32;  // hex digits of a sector's digest kept

std::string sectorDigest(const char* bytes) { return headDigest(bytes, kSector).substr(0, kSectorDigest); }

// The first pages a record kept for the file whose journal is `undo` (heads file), as the batch
// found the file and as its commit wrote it; nullopt where the record keeps none (a record of a
// program that kept no heads), or the heads are not the record's owner's alone.
std::optional<Heads> keptHeads(int recordFd, const std::string& recordPath, const struct stat& record, const std::string& undo) {
    const shell::FoundFile f = shell::openFoundFileIn(recordFd, recordPath, kHeadsName, {shell::FoundOwner::AnyWriter, kMaxList});
    if (!f.ok() || f.status().st_uid != record.st_uid || (f.status().st_mode & 022) != 0) return std::nullopt;
    Heads out;
    std::istringstream in(f.readAll());
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> fields = fieldsOf(line);  // a line cut by a kill is none
        if ((fields.size() != 3 && fields.size() != 4) || fields[0] != undo || fields[2].size() != 64) continue;
        const auto bytes = text::leadingWholeNumber<int>(fields[1]);
        if (!bytes || *bytes < 512 || *bytes > 65536) continue;
        Head h{*bytes, fields[2], {}};
        if (fields.size() == 4) {
            for (std::size_t at = 0; at < fields[3].size(); at += kSectorDigest + 1) h.sectors.push_back(fields[3].substr(at, kSectorDigest));
            if (h.sectors.size() != static_cast<std::size_t>(*bytes / kSector) ||
                std::any_of(h.sectors.begin(), h.sectors.end(), [](const std::string& d) { return d.size() != kSectorDigest; }))
                h.sectors.clear();
        }
        out.push_back(std::move(h));
    }
    return out;
}

// Whether the file's first page is one its batch left it with: as the batch found it or as its
// commit wrote it (`heads`), or as the journal gives it back (`given`: a play back done or begun),
// or one whose writing a power cut cut short: each of its sectors as one of those pages has it.
// `unreadable`: the file could not be read, this user not being allowed to.
bool holdsWhatTheBatchLeft(const Heads& heads, const std::string& given, const HeadReader& readHead, bool& unreadable) {
    std::string bytes;
    auto read = [&](int n) {
        if (readHead(n, bytes)) return true;
        unreadable = errno == EACCES;
        return false;
    };
    if (!given.empty()) {
        if (!read(static_cast<int>(given.size()))) return false;
        if (bytes == given) return true;
    }
    std::vector<int> sizes;  // of the pages, each looked at once
    for (const Head& h : heads) {
        if (std::find(sizes.begin(), sizes.end(), h.bytes) != sizes.end()) continue;
        sizes.push_back(h.bytes);
        if (!read(h.bytes)) return false;
        const std::string digest = headDigest(bytes.data(), bytes.size());
        for (const Head& o : heads)
            if (o.bytes == h.bytes && o.digest == digest) return true;
    }
    if (!given.empty() && std::find(sizes.begin(), sizes.end(), static_cast<int>(given.size())) == sizes.end())
        sizes.push_back(static_cast<int>(given.size()));
    for (const int n : sizes) {
        if (n % kSector != 0 || !read(n)) continue;
        bool whole = true;
        for (int s = 0; whole && s < n / kSector; ++s) {
            const std::string d = sectorDigest(bytes.data() + s * kSector);
            const bool asGiven = static_cast<int>(given.size()) == n && given.compare(s * kSector, kSector, bytes, s * kSector, kSector) == 0;
            whole = asGiven || std::any_of(heads.begin(), heads.end(), [&](const Head& h) {
                        return h.bytes == n && !h.sectors.empty() && h.sectors[static_cast<std::size_t>(s)] == d;
                    });
        }
        if (whole) return true;
    }
    return false;
}

// The file's first bytes read from the disk, errno EACCES where this user may not read it.
HeadReader headOfFile(const std::string& path) {
    return [path](int n, std::string& out) {
        out.assign(static_cast<std::size_t>(n), '\0');
        if (readDatabaseHead(path, out.data(), n)) return true;
        errno = ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0 && errno == EACCES ? EACCES : EIO;
        return false;
    };
}

// A file of a batch where it is to be played back: its folder as the caller reached it, and the
// record holding its journal.
struct Target {
    std::string folder;
    int recordFd = -1;
    std::string recordPath;
    std::string batch;
    Listed file;
};

Listed listedOf(const CommitRecord::File& f) {
    Listed l;
    l.undo = f.undo;
    l.leaf = f.leaf;
    l.identity = f.identity;
    return l;
}

// The text of the first row's first column of a query ("" none), and the engine's result.
int firstText(sqlite3* db, const char* sql, std::string& out) {
    out.clear();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW && sqlite3_column_text(st, 0)) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

// A result that says the file cannot be looked into now (rather than that it is none of the batch's).
bool transient(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT: return true;
    default: return false;
    }
}

enum class Look { Same, Other, Busy, Back, Unreadable, Raced, Unwritable };

// What the first page of a record's file `db` tells of it: as the journal gives it back (put back
// already, by whoever opened it first: Back), or as the batch left it (Same); nullopt where it
// tells neither, or the record keeps no heads.
std::optional<Look> lookByHead(const Target& t, sqlite3* db) {
    struct stat record {};
    if (t.file.older || ::fstat(t.recordFd, &record) != 0) return std::nullopt;
    const auto heads = keptHeads(t.recordFd, t.recordPath, record, t.file.undo);
    if (!heads) return std::nullopt;
    const shell::FoundFile kept = shell::openFoundFileIn(t.recordFd, t.recordPath, t.file.undo, {shell::FoundOwner::ThisUser, ~std::uint64_t{0}});
    const std::string given = kept.ok() ? journalsFirstPage(kept.fd()) : std::string();
    const HeadReader read = [db](int n, std::string& out) {
        out.assign(static_cast<std::size_t>(n), '\0');
        return engineHead(db, out.data(), n);
    };
    bool unreadable = false;
    if (holdsWhatTheBatchLeft({}, given, read, unreadable)) return Look::Back;
    if (holdsWhatTheBatchLeft(*heads, given, read, unreadable)) return Look::Same;
    return std::nullopt;
}

// Whether the file found as `file` in the folder holds what the batch left there: the first page
// the batch left it with, or else its identity, the batch's mark, and the state kept of it. Where
// it does, its journal gets its name beside it again while no other writer can commit. Busy when
// it cannot be looked into now; Back when it was put back already; Raced when another writer's
// journal took the name first.
Look linkWhereSame(const Target& t, const std::string& state, const struct stat& file, int dataFd, const std::string* keySpec) {
    const std::string path = join(t.folder, t.file.leaf);
    Look look = Look::Busy;
    sqlite3* db = openHandleOf(path, &file, keySpec);
    if (!db && ::faccessat(dataFd, t.file.leaf.c_str(), R_OK, AT_EACCESS) != 0 && errno == EACCES) {
        look = Look::Unreadable;
    } else if (db) {
        // The write lock while the file is looked into and its journal named: nobody commits between.
        // A file that does not read as a database with the program's key is none of the batch's.
        // One this user may not write (another's put in its place) is looked into all the same:
        // where it holds what the batch left, the batch is kept until it can be put back.
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const bool unwritable = rc != SQLITE_OK && ((rc & 0xFF) == SQLITE_READONLY || (rc & 0xFF) == SQLITE_PERM ||
                                                    (::faccessat(dataFd, t.file.leaf.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES));
        if (unwritable) rc = SQLITE_OK;
        const std::optional<Look> byHead = rc == SQLITE_OK ? lookByHead(t, db) : std::nullopt;
        std::string sql, mark;
        if (byHead) {
            look = *byHead;
        } else {
            if (rc == SQLITE_OK) rc = firstText(db, kIdentityQuery, sql);
            const std::string identity = identityOfTableSql(sql);
            if (rc == SQLITE_OK && identity == t.file.identity) rc = firstText(db, kBatchMarkQuery, mark);
            if (rc == SQLITE_OK)
                look = identity == t.file.identity && mark == t.batch && (state.empty() || stateOf(db) == state) ? Look::Same : Look::Other;
            else
                look = transient(rc) ? Look::Busy : Look::Other;
        }
        if (unwritable && look == Look::Same) look = Look::Unwritable;
        // lets go: a second name for the record's journal where the engine looks for it, made only where none is
        if (look == Look::Same && ::linkat(t.recordFd, t.file.undo.c_str(), dataFd, (t.file.leaf + "-journal").c_str(), 0) != 0)
            look = errno == EEXIST ? Look::Raced : Look::Busy;  // Raced: another's journal came under the name
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
    forgetRefusedJournal();  // a look that failed is said by the play back
    (void)refusedOpenError(path);
    return look;
}

// Why a file of a batch still holding what the batch left is not put back yet: it is another's
// file now (a copy of it put in its place), which this user may not write.
std::string keptUnwritableWhy(const struct stat& file) {
    const std::string owner = shell::userNameOf(file.st_uid);
    return "途中で終わった複数のファイルへの保存の内容をそのまま持っていますが、利用者 " + owner +
           " のファイルに置き換えられていて、この利用者には書き込めないため、まだその保存の前に戻せません。"
           "利用者 " + owner + " にこのファイルへ書き込めるようにしてもらってから、もう一度開いてください（開くと、その保存の前に戻します）。"
           "それまで、この保存の記録が残り、その保存のどのファイルにも保存できません";
}

// A file of the record put back: the record keeps nothing of it to play again (a later try of a
// batch kept for another file would take the file as it is now for another's).
void forgetPlayed(const Target& t) {
    ::unlinkat(t.recordFd, t.file.undo.c_str(), 0);  // lets go: this user's own batch record: the journal of a file played back or never committed
    ::unlinkat(t.recordFd, stateName(t.file.undo).c_str(), 0);  // lets go: this user's own batch record: the state of a file played back or never committed
}

// Waits (as a save waits) for the write lock of the file found as `file`, so that another's
// transaction under way ends, its journal with it; given up again at once.
void waitOutWriter(const std::string& path, const struct stat& file, const std::string* keySpec) {
    if (sqlite3* db = openHandleOf(path, &file, keySpec)) {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
    forgetRefusedJournal();
    (void)refusedOpenError(path);
}

enum class Played { Back, Left, Kept };  // put back (or nothing to), left and named, kept for a later try

thread_local int t_playingBack = 0;
struct PlayingBack {
    PlayingBack() { ++t_playingBack; }
    ~PlayingBack() { --t_playingBack; }
    PlayingBack(const PlayingBack&) = delete;
    PlayingBack& operator=(const PlayingBack&) = delete;
};

// Puts a file back to its state before the record's batch: its journal of that batch goes back in
// place and is played back (as after a crash). A file that no longer holds what the batch left
// there is left as it is and named; Kept where it could not be played back now. Every step is taken
// on the folders' descriptors, and the engine plays that journal into that file or nothing.
Played playBack(const Target& t, const std::string& state, const std::string* keySpec) {
    const PlayingBack playing;
    const Listed& f = t.file;
    const shell::FoundFolder data = shell::openChosenFolder(t.folder);
    const std::string path = join(t.folder, f.leaf), journal = f.leaf + "-journal";
    struct stat u {}, file {}, j {};
    if (::fstatat(t.recordFd, f.undo.c_str(), &u, AT_SYMLINK_NOFOLLOW) != 0) return Played::Back;  // nothing to take back
    if (!S_ISREG(u.st_mode) || (u.st_uid != ::geteuid() && ::geteuid() != 0)) return Played::Kept;
    if (!data.ok()) return Played::Kept;  // the folder is not there now
    if (::fstatat(data.fd(), f.leaf.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode)) {
        if (!stillHot(t.recordFd, f.undo)) return Played::Back;
        shell::noteUntrustedFile(path, "途中で終わった複数のファイルへの保存の記録にあるファイルですが、"
                                       "なくなっていたか置き換えられていたため、元に戻せませんでした");
        return Played::Left;
    }
    if (!playableJournal(u, file)) return Played::Kept;
    auto theBatchs = [&](const struct stat& s) { return s.st_ino == u.st_ino && s.st_dev == u.st_dev; };
    // Another writer's journal beside the file is a transaction under way, which its write lock
    // is waited for to end; one still there once the lock is had is a dead writer's, not ours to
    // play. The look is taken again after another's journal came under the name as the batch's
    // journal was given it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyWaitMs());
    bool linked = false, waited = false;
    for (;;) {
        if (!waited && ::fstatat(data.fd(), journal.c_str(), &j, AT_SYMLINK_NOFOLLOW) == 0 && !theBatchs(j)) {
            waitOutWriter(path, file, keySpec);
            waited = true;
        }
        if (::fstatat(data.fd(), journal.c_str(), &j, AT_SYMLINK_NOFOLLOW) == 0) {
            // Its commit never finished: the journal in place is that same journal, played back only
            // into the file it was written for; another one belongs to a later writer and is not ours.
            if (!theBatchs(j)) return Played::Kept;
            if (!f.older) {
                const std::string journalPath = join(t.folder, journal);
                const BatchJournalLook look = lookAtBatchJournal(journalPath, j, headOfFile(path));
                if (look.kind == BatchJournal::Misfits) {
                    if (!setAsideJournal(journalPath, j)) return Played::Kept;
                    shell::noteUntrustedFile(path, look.earlier ? leftAfterEarlierBatchWhy() : leftAfterBatchWhy(look.unreadable));
                    return Played::Left;
                }
            }
            break;
        }
        if (!stillHot(t.recordFd, f.undo)) return Played::Back;  // its commit never began: the file holds nothing of the batch
        if (f.older) {
            // An older program's record knows its file by the inode alone.
            if (!sameOlderFile(f, file)) return Played::Back;
            // lets go: a second name for the record's journal where the engine looks for it, made only where none is
            if (::linkat(t.recordFd, f.undo.c_str(), data.fd(), journal.c_str(), 0) != 0) return Played::Kept;
            linked = true;
            break;
        }
        const Look look = linkWhereSame(t, state, file, data.fd(), keySpec);
        if (look == Look::Raced && std::chrono::steady_clock::now() < until) {
            waited = false;
            continue;
        }
        switch (look) {
        case Look::Busy:
        case Look::Raced: return Played::Kept;
        case Look::Unwritable:
            shell::noteUntrustedFile(path, keptUnwritableWhy(file));
            return Played::Kept;
        case Look::Back: forgetPlayed(t); return Played::Back;
        case Look::Other:
        case Look::Unreadable:
            shell::noteUntrustedFile(path, leftAfterBatchWhy(look == Look::Unreadable));
            return Played::Left;
        case Look::Same: linked = true; break;
        }
        break;
    }
    // Only into a file whose writers may all have written the journal (the file it was written for).
    if (!writersCovered(u, file)) {
        shell::noteUntrustedFile(join(t.recordPath, f.undo), "他の利用者も書き換えられる記録です");
        if (linked && ::fstatat(data.fd(), journal.c_str(), &j, AT_SYMLINK_NOFOLLOW) == 0 && theBatchs(j))
            ::unlinkat(data.fd(), journal.c_str(), 0);  // lets go: the second name given above, when it still is the record's journal and the file's writers are others too
        return Played::Kept;
    }
    {
        const ExpectedJournal expected(u.st_dev, u.st_ino);
        rollBackHotJournal(path, keySpec, &file);
    }
    if (!stillHot(data.fd(), journal)) {
        forgetPlayed(t);
        return Played::Back;
    }
    // Not played back (a journal the file cannot have, a file busy): the second name given here
    // goes again, and the record keeps the journal for the next try.
    if (linked && ::fstatat(data.fd(), journal.c_str(), &j, AT_SYMLINK_NOFOLLOW) == 0 && j.st_ino == u.st_ino && j.st_dev == u.st_dev)
        ::unlinkat(data.fd(), journal.c_str(), 0);  // lets go: the second name given above, when it still is the record's journal
    return Played::Kept;
}

// The name in `folder` (open as `folderFd`) of a file an older program's list names by its path:
// "" when it lies elsewhere. In a folder renamed since, the file beside the record under its name,
// where its inode tells it is the one.
std::string olderEntry(const std::string& folder, int folderFd, const Listed& f) {
    const std::string entry = shell::entryInFolder(folder, f.path);
    if (!entry.empty() || !plainName(f.leaf)) return entry;
    struct stat st {};
    const bool beside = ::fstatat(folderFd, f.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && sameOlderFile(f, st);
    return beside ? f.leaf : std::string();
}

// The files of this user's record `record` found in `folder`; nullopt (the record named) when the
// record is not one to play back: a file an older program listed elsewhere, or a journal that is
// not this user's own file.
std::optional<std::vector<Target>> playableFiles(const std::string& folder, const shell::FoundFolder& record, const List& list) {
    std::vector<Target> out;
    for (const Listed& f : list.files) {
        Target t{folder, record.fd(), record.path(), list.batch, f};
        if (f.older) {
            const std::string entry = olderEntry(folder, shell::openChosenFolder(folder).fd(), f);
            if (entry.empty()) {
                shell::noteUntrustedFile(record.path(), "フォルダの外のファイル（" + f.path + "）を指しています");
                return std::nullopt;
            }
            t.file.leaf = entry;
        }
        const shell::FoundFile undo = shell::openFoundFile(record, f.undo, {shell::FoundOwner::ThisUser, ~std::uint64_t{0}});
        if (!undo.ok() && !undo.missing()) return std::nullopt;  // named by the look
        out.push_back(std::move(t));
    }
    return out;
}

// Another folder of a batch, reached by its path from `from` (the folder as the caller reached it)
// or else by its whole path, with its records, and the batch's record there (`name`, this user's):
// taken only where it holds that record (an older program's: the folder's device and inode).
struct Reached {
    bool reached = false;
    std::string folder;
    shell::FoundFolder records, record;
};
Reached reachOther(const std::string& from, const OtherFolder& o, const std::string& name, bool older, bool thisComputer) {
    std::vector<std::string> ways;
    if (!o.relative.empty()) ways.push_back(join(from, o.relative));
    ways.push_back(o.whole);
    Reached found;
    for (const std::string& way : ways) {
        const shell::FoundFolder f = shell::openChosenFolder(way);
        if (!f.ok()) continue;
        if (older && (static_cast<unsigned long long>(f.status().st_ino) != o.ino ||
                      (thisComputer && static_cast<unsigned long long>(f.status().st_dev) != o.dev)))
            continue;
        Reached r;
        r.reached = true;
        r.folder = way;
        r.records = shell::openFoundFolder(f, kRecordsFolder, shell::FoundOwner::AnyWriter);
        r.record = shell::openFoundFolder(r.records, name, shell::FoundOwner::ThisUser);
        if (r.record.ok() || older) return r;
        // No record of the batch there: its record went (the batch is committed or put back), or
        // this is not its folder; the first way found stands for it.
        if (!found.reached) found = std::move(r);
    }
    return found;
}

// This user's record of a batch found in `folder`, reached at the start of a play back.
struct Came {
    std::string folder;
    const shell::FoundFolder* records;
    const shell::FoundFolder* record;
    const List* list;
};

// Whether a record keeps a journal whose file's commit began: the batch wrote into its files.
bool holdsHotJournal(const shell::FoundFolder& record) {
    for (const auto& n : record.names())
        if (n.size() > 8 && n.compare(n.size() - 8, 8, ".journal") == 0 && stillHot(record.fd(), n)) return true;
    return false;
}

// A list of this user's that is there but cannot be read as written (damaged), in a record whose
// batch began to write its files: nothing tells which files to put back, so the record is kept,
// holding what it holds, and named. True then.
bool keptDamaged(const shell::FoundFolder& record, const List& list) {
    if (list.whole || !list.found || !holdsHotJournal(record)) return false;
    shell::noteUntrustedFile(join(record.path(), kListName),
                             "途中で終わった複数のファイルへの保存の記録ですが、壊れていて読めないため、どのファイルもその保存の前に戻せません。"
                             "ファイルを確かめてから、この記録を取り除いてください");
    return true;
}

// Plays back a batch from its first record (`first`, named `name` in `records` of `folder`): the
// files it lists and those of every part (the one `came` from taken as it was found), then the
// parts and the record go. False (all kept) when a part cannot be reached or a file not be put back.
bool playBatch(const std::string& folder, const shell::FoundFolder& records, const std::string& name,
               const shell::FoundFolder& first, const List& list, const Came* came) {
    auto files = playableFiles(folder, first, list);
    if (!files) return false;
    const bool thisComputer = parseName(name).host == hostName();
    std::deque<Reached> reached;
    std::vector<const shell::FoundFolder*> parts;  // the records' folders holding the batch's parts
    for (const OtherFolder& o : list.others) {
        if (o.part == 0) continue;
        std::optional<std::vector<Target>> partFiles;
        if (came && list.version == 2 && came->list->self == o.part) {
            partFiles = playableFiles(came->folder, *came->record, *came->list);
            parts.push_back(came->records);
        } else {
            Reached& r = reached.emplace_back(reachOther(folder, o, name, list.version == 1, thisComputer));
            if (!r.reached) return false;  // left until that folder is there again
            if (r.record.missing()) continue;  // played back and gone before
            if (!r.record.ok() || ownerRuns(r.record, true)) return false;
            const auto partList = readList(r.record, shell::FoundOwner::ThisUser);
            if (!partList || keptDamaged(r.record, *partList)) return false;
            partFiles = playableFiles(r.folder, r.record, *partList);
            parts.push_back(&r.records);
        }
        if (!partFiles) return false;
        files->insert(files->end(), partFiles->begin(), partFiles->end());
    }
    bool whole = true;
    for (const Target& t : *files) {
        const std::string state = t.file.older ? std::string() : keptState(t.recordFd, t.recordPath, t.file.undo);
        whole = playBack(t, state, nullptr) != Played::Kept && whole;
    }
    // A file that could not be played back keeps the records, so nobody commits over it.
    if (!whole) return false;
    for (const shell::FoundFolder* p : parts) removeRecord(*p, name);
    removeRecord(records, name);
    return true;
}

// Plays back this user's record `name` of `records` (in `folder`), the first of its batch or a part:
// true when its batch is put back (or was committed, or never began) and the record is gone.
bool recoverRecord(const std::string& folder, const shell::FoundFolder& records, const std::string& name,
                   const shell::FoundFolder& record) {
    const auto list = readList(record, shell::FoundOwner::ThisUser);
    if (!list || keptDamaged(record, *list)) return false;
    if (!list->whole) {  // its batch never began to commit
        removeRecord(records, name);
        return true;
    }
    for (const OtherFolder& o : list->others) {
        if (o.part != 0) continue;
        // A part: the batch is played back from its first record while that one's list is there.
        const Reached firstAt = reachOther(folder, o, name, list->version == 1, parseName(name).host == hostName());
        if (!firstAt.reached) return false;  // left until that folder is there again
        if (!firstAt.record.ok() && !firstAt.record.missing()) return false;
        if (firstAt.record.ok()) {
            if (ownerRuns(firstAt.record, true)) return false;
            const auto firstList = readList(firstAt.record, shell::FoundOwner::ThisUser);
            if (!firstList || keptDamaged(firstAt.record, *firstList)) return false;
            const Came came{folder, &records, &record, &*list};
            if (firstList->whole) return playBatch(firstAt.folder, firstAt.records, name, firstAt.record, *firstList, &came);
        }
        // The first record's list is gone: the batch committed, and this part holds nothing.
        removeRecord(records, name);
        return true;
    }
    return playBatch(folder, records, name, record, *list, nullptr);
}

// The reason a batch cannot keep its record in `records` (the records' folder of a data folder).
std::string recordRefusal(const std::string& records, const std::string& why) {
    return "複数のファイルへまとめて保存するための記録をフォルダに作れないため、どのファイルにも保存しませんでした。\n" + records +
           "（" + why + "）\nこれを取り除くか書き込めるようにしてから、保存し直してください。";
}

// The reason a batch cannot keep its record, after a step on the records' folder `records` failed
// with `e`: a folder that is there is never said to be missing (where what was just made there is
// not found, the share does not show it, or another took it away).
std::string recordRefusalOf(const std::string& records, int e);

// What a failed step on the records' folder says to the user.
std::string whyOf(int e) {
    switch (e) {
    case EACCES:
    case EPERM: return "書き込めません";
    case ENOSPC:
    case EDQUOT: return "ディスクの空き容量が不足しています";
    case EROFS: return "読み取り専用のディスクです";
    case EMLINK: return "ディスクが一つのファイルに許す数の名前がすでに付いています";
    case ENOENT:
    case ENOTDIR: return "フォルダが見つかりません（名前が変わったか、なくなりました）";
    case EIO: return "ディスクの読み書きに失敗しました";
    default: return std::string("作れません（") + std::strerror(e) + "）";
    }
}

std::string recordRefusalOf(const std::string& records, int e) {
    struct stat st {};
    const std::string data = parentOf(records);
    if ((e == ENOENT || e == ENOTDIR) && ::stat(data.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        // A share whose locks do not reach another member there is the cause to tell.
        if (std::string why = shell::sharedLocksLook(data); !why.empty()) return why;
        return "複数のファイルへまとめて保存するための記録をフォルダに作れないため、どのファイルにも保存しませんでした。\n" + records +
               "（フォルダはありますが、作ったばかりの記録がその中に見つかりません。このフォルダの共有が作ったものをすぐには見せないか、"
               "ほかのプログラムが取り除きました）\nもう一度保存してください。何度も続くときは、このフォルダを、同じパスで使うローカルのディスク、"
               "NFS（バージョン4）の共有か、ロックを転送する設定でマウントした SMB/CIFS の共有で使ってください。";
    }
    return recordRefusal(records, whyOf(e));
}

// A disk that gives no file a second name (a file system without hard links): said by a file of
// the user's own in her record, since a journal another member made, or gave the most names the
// disk allows, fails the same way on a disk that has them.
bool noSecondNames(int e, int recordFd) {
    if (e != EPERM && e != EOPNOTSUPP && e != EXDEV && e != EMLINK && e != ENOSYS) return false;
    const int fd = shell::makeOwnFileIn(recordFd, kProbeName, O_WRONLY);
    if (fd < 0) return false;
    ::close(fd);
    // lets go: the probe of the user's own record folder
    const bool linked = ::linkat(recordFd, kProbeName, recordFd, kProbeLinkName, 0) == 0;
    ::unlinkat(recordFd, kProbeLinkName, 0);  // lets go: the probe of the user's own record folder
    ::unlinkat(recordFd, kProbeName, 0);  // lets go: the probe of the user's own record folder
    return !linked;
}

// The reason a batch cannot keep the journal of one of its files.
std::string journalRefusal(const std::string& journal, const std::string& why) {
    return "複数のファイルへまとめて保存するための記録に、ファイルの横にある書きかけの記録を加えられないため、どのファイルにも保存しませんでした。\n" +
           journal + "（" + why + "）\nもう一度保存してください。それでも保存できないときは、これを取り除いてから保存し直してください。";
}

}  // namespace

std::string newIdentity() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
        const bool read = fd >= 0 && ::read(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes);
        if (fd >= 0) ::close(fd);
        if (!read) throw DaoError(3000, "乱数を作成できません。");
    }
    return hex(bytes, sizeof bytes);
}

namespace {
std::mutex buildSeedMutex;
std::string buildSeed;
unsigned long long buildMade = 0;  // databases made under the seed, in the build tool's own order
}  // namespace

void setBuildIdentitySeed(const std::string& seed) {
    std::lock_guard<std::mutex> lock(buildSeedMutex);
    buildSeed = seed;
    buildMade = 0;
}

std::string newFileIdentity() {
    std::string text;
    {
        std::lock_guard<std::mutex> lock(buildSeedMutex);
        if (buildSeed.empty()) return newIdentity();
        // Files are made under work names and then renamed: the count, not the name, tells them apart.
        text = buildSeed + "\n" + std::to_string(++buildMade);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &n, EVP_sha256(), nullptr) != 1 || n < 16)
        throw DaoError(3000, "データベースの識別子を作成できません。");
    return hex(digest, 16);
}

std::string identityTableSql(const std::string& identity) {
    return "CREATE TABLE \"~merovin\"(batch TEXT, file TEXT DEFAULT '" + identity + "')";
}

std::string identityOfTableSql(const std::string& sql) {
    const auto at = sql.find("DEFAULT '");
    if (at == std::string::npos) return {};
    const std::string id = sql.substr(at + 9, 32);
    const bool digits = id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
                            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                        });
    return digits && sql.compare(at + 9 + 32, 1, "'") == 0 ? id : std::string();
}

std::string giveIdentity(Connection& c) {
    {
        Stmt st(c.prepare(kIdentityQuery));
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW && sqlite3_column_text(st, 0))
            c.identity = identityOfTableSql(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else if (rc != SQLITE_DONE)
            fail(c.db, rc, c.path);
        else
            c.identity.clear();
    }
    if (c.identity.empty()) {
        const std::string identity = newFileIdentity();
        const int rc = sqlite3_exec(c.db, identityTableSql(identity).c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) fail(c.db, rc, c.path);
        c.identity = identity;
        noteIdentity(c.db, c.identity);
    }
    return c.identity;
}

std::optional<CommitRecord> CommitRecord::begin(const std::vector<Connection*>& files, std::optional<DaoError>& refused) {
    refused.reset();
    if (files.size() < 2) return std::nullopt;
    // Said as a refused save naming the batch's first file.
    auto refuse = [&](const std::string& why) {
        refused.emplace(err::Locked, why, files.front()->path);
        return std::nullopt;
    };
    CommitRecord r;
    r.batch_ = newIdentity();
    r.name_ = hostName() + "-" + std::to_string(::getpid()) + "-" + r.batch_;
    const std::string& name = r.name_;
    // The batch's mark in each file, in the batch's transaction: only a file its commit left holds it.
    for (Connection* c : files) {
        try {
            giveIdentity(*c);
            Stmt st(c->prepare(kBatchMarkWrite));
            sqlite3_bind_text(st, 1, r.batch_.c_str(), -1, SQLITE_TRANSIENT);
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE) fail(c->db, rc, c->path);
        } catch (const DaoError& e) {
            // A full disk, a file that may not be written: said as such, with the batch's other files
            // (none of it is written into any).
            std::string others;
            for (const Connection* o : files)
                if (o != c) others += (others.empty() ? "'" : "'、'") + o->path;
            refused.emplace(e.number(), e.description() + "\nほかのファイル（" + others + "'）にまとめて保存していた内容も取り消しました。", e.item());
            return std::nullopt;
        }
    }
    // The files by folder, as the engine reached them (links of the user's resolved), the first file's first.
    struct Group {
        std::string folder;
        struct stat st {};
        std::vector<Connection*> files;
    };
    std::vector<Group> groups;
    for (Connection* c : files) {
        const char* reached = sqlite3_db_filename(c->db, "main");
        const std::string physical = reached && *reached ? reached : c->path;
        Group g;
        g.folder = parentOf(physical);
        if (physical.find_first_of("\t\n") != std::string::npos) {
            return refuse(recordRefusal(join(g.folder, kRecordsFolder), "ファイルかフォルダの名前にタブか改行があります"));
        }
        if (::stat(g.folder.c_str(), &g.st) != 0) {
            return refuse(recordRefusal(join(g.folder, kRecordsFolder), whyOf(errno)));
        }
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const Group& o) { return o.st.st_dev == g.st.st_dev && o.st.st_ino == g.st.st_ino; });
        if (it == groups.end()) it = groups.insert(groups.end(), std::move(g));
        it->files.push_back(c);
    }
    {
        std::lock_guard<std::mutex> lock(g_ownMutex);
        ownRecords().insert(name);
    }
    std::size_t journalNumber = 0;
    for (const Group& g : groups) {
        const std::string folder = join(g.folder, kRecordsFolder);
        // In a shared data folder the records' folder is the group's, where each member makes hers.
        if (const int e = shell::createFolder(folder, 0700); e != 0 && e != EEXIST) {
            r.abandon();
            return refuse(recordRefusalOf(folder, e));
        }
        // One put there under its name that is not a folder (a file, a link, a pipe) keeps no record.
        Part part;
        part.records = shell::openFoundFolder(g.folder, kRecordsFolder, shell::FoundOwner::AnyWriter);
        if (!part.records.ok()) {
            r.abandon();
            return refuse(recordRefusal(folder, part.records.refusal().empty() ? whyOf(EACCES) : part.records.refusal()));
        }
        if (const int e = shell::makeOwnFolderIn(part.records.fd(), name); e != 0) {
            const std::string owner = part.records.ownerName();
            r.abandon();
            if (e != EACCES && e != EPERM) return refuse(recordRefusalOf(folder, e));
            return refuse(recordRefusal(folder, "利用者 " + owner + " のフォルダで、書き込めません"));
        }
        part.folder = g.folder;
        part.shared = shell::isSharedFolder(g.folder);
        part.record = shell::openFoundFolder(part.records, name, shell::FoundOwner::ThisUser);
        r.parts_.push_back(std::move(part));
        Part& p = r.parts_.back();
        if (!p.record.ok()) {
            r.abandon();
            return refuse(recordRefusal(folder, whyOf(EACCES)));
        }
        p.fd = p.record.fd();
        // The program's mark that it runs: a write lock (and, for older programs, a flock).
        p.lockFd = shell::makeOwnFileIn(p.fd, kLockName, O_RDWR);
        struct flock mark {};
        mark.l_type = F_WRLCK;
        mark.l_whence = SEEK_SET;
        if (p.lockFd < 0 || ::fcntl(p.lockFd, F_OFD_SETLK, &mark) != 0) {
            const int e = errno;
            r.abandon();
            return refuse(recordRefusalOf(folder, e));
        }
        if (::flock(p.lockFd, LOCK_EX | LOCK_NB) != 0) { /* the write lock is the mark */ }
        std::string heads;
        for (Connection* c : g.files) {
            const std::string undo = std::to_string(journalNumber++) + ".journal";
            const char* reached = sqlite3_db_filename(c->db, "main");
            const std::string leaf = leafOf(reached && *reached ? reached : c->path);
            const std::string journal = join(parentOf(reached && *reached ? reached : c->path), leaf + "-journal");
            // Every file has a journal now: the batch's mark changed a page of each.
            const int e = linkEngineJournal(c->db, p.fd, undo);
            if (e != 0) {
                // A disk that gives no file a second name: the files commit one by one there.
                const bool noLinks = noSecondNames(e, p.fd);
                r.abandon();
                if (noLinks) return std::nullopt;
                return refuse(journalRefusal(journal, whyOf(e)));
            }
            // A journal that was another member's file under its name before the batch (any
            // member may put one there) would keep the record from ever being played back.
            struct stat js {}, fileSt {};
            if (::fstatat(p.fd, undo.c_str(), &js, AT_SYMLINK_NOFOLLOW) != 0 || !engineFile(c->db, fileSt)) {
                const int e = errno;
                r.abandon();
                return refuse(journalRefusal(journal, whyOf(e)));
            }
            if (!playableJournal(js, fileSt)) {
                const std::string owner = shell::userNameOf(js.st_uid);
                r.abandon();
                return refuse(journalRefusal(journal, "他の利用者（" + owner + "）のファイルです"));
            }
            r.files_.push_back({undo, leaf, c->identity, {}, c, r.parts_.size() - 1});
            // The file as the batch found it, by its first page (its journal's pages tell how large).
            const shell::FoundFile kept = shell::openFoundFileIn(p.fd, p.record.path(), undo, {shell::FoundOwner::ThisUser, ~std::uint64_t{0}});
            unsigned char header[28] = {};
            const unsigned page = kept.ok() && ::pread(kept.fd(), header, sizeof header, 0) == static_cast<ssize_t>(sizeof header)
                                      ? bigEndian32(header + 24)
                                      : 0;
            std::string head(page, '\0');
            if (page < 512 || page > 65536 || !engineHead(c->db, head.data(), static_cast<int>(page))) {
                r.abandon();
                return refuse(journalRefusal(journal, whyOf(EIO)));
            }
            heads += headsLine(undo, head.data(), head.size());
        }
        // On the disk before the list: from then on each write of a file's first page is noted first.
        p.headsFd = shell::makeOwnFileIn(p.fd, kHeadsName, O_WRONLY | O_APPEND);
        if (p.headsFd < 0 || !writeWhole(p.headsFd, heads) || ::fsync(p.headsFd) != 0 || (p.shared && ::fchmod(p.headsFd, 0640) != 0)) {
            const int e = errno;
            r.abandon();
            return refuse(recordRefusalOf(folder, e));
        }
        for (const File& f : r.files_)
            if (f.part == r.parts_.size() - 1) watchHeads(f.c->db, p.headsFd, f.undo);
    }
    // Where each other folder lies seen from a folder: by its path from there, and by its whole path.
    auto folderLine = [&](const char* kind, std::size_t from, std::size_t to) {
        const std::string relative = std::filesystem::path(r.parts_[to].folder).lexically_relative(r.parts_[from].folder).string();
        return std::string(kind) + "\t" + std::to_string(to) + "\t" + relative + "\t" + r.parts_[to].folder + "\n";
    };
    // The lists whole on the disk before the first commit, the parts' before the first record's: a
    // crash after it finds every journal.
    for (std::size_t k = r.parts_.size(); k-- > 0;) {
        const Part& p = r.parts_[k];
        std::string list = std::string(kListHead) + "\nbatch\t" + r.batch_ + "\nself\t" + std::to_string(k) + "\n";
        for (const File& f : r.files_)
            if (f.part == k) list += "file\t" + f.undo + "\t" + f.identity + "\t" + f.leaf + "\n";
        for (std::size_t o = 0; o < r.parts_.size(); ++o) {
            if (o == k || (k != 0 && o != 0)) continue;
            list += folderLine(o == 0 ? "first" : "part", k, o);
        }
        list += "end\n";
        const int fd = shell::makeOwnFileIn(p.fd, kListName, O_WRONLY);
        bool written = fd >= 0 && writeWhole(fd, list) && ::fsync(fd) == 0;
        // A shared folder's members read what is held, and whether its program runs: the list's
        // mode is given through its own handle, never through a link put at its name.
        struct stat st {};
        if (written && p.shared &&
            (::fchmod(fd, 0640) != 0 || ::fchmod(p.lockFd, 0640) != 0 || ::fstat(p.fd, &st) != 0 ||
             ::fchmod(p.fd, (st.st_mode & S_ISGID) | 0750) != 0))
            written = false;
        if (fd >= 0 && ::close(fd) != 0) written = false;
        if (!written) {
            const int e = errno;
            r.abandon();
            return refuse(recordRefusalOf(join(p.folder, kRecordsFolder), e));
        }
        ::fsync(p.fd);
        ::fsync(p.records.fd());
    }
    return r;
}

CommitRecord::CommitRecord(CommitRecord&& o) noexcept
    : name_(std::move(o.name_)), batch_(std::move(o.batch_)), parts_(std::move(o.parts_)), files_(std::move(o.files_)) {
    o.parts_.clear();
    o.name_.clear();
}

CommitRecord::~CommitRecord() { abandon(); }

void CommitRecord::unwatch() noexcept {
    for (const File& f : files_)
        if (f.c && f.c->db) watchHeads(f.c->db, -1, f.undo);
    for (Part& p : parts_)
        if (p.headsFd >= 0) ::close(std::exchange(p.headsFd, -1));
}

void CommitRecord::abandon() noexcept {
    unwatch();
    // The first record's list first: from then on nothing of the batch is played back.
    if (!parts_.empty() && parts_.front().fd >= 0) {
        // lets go: the batch's own record list, once nothing of the batch is to be played back
        ::unlinkat(parts_.front().fd, kListName, 0);
        ::fsync(parts_.front().fd);
    }
    for (std::size_t k = parts_.size(); k-- > 0;) {
        Part& p = parts_[k];
        p.record = shell::FoundFolder{};  // closed before it goes
        p.fd = -1;
        if (p.records.ok()) removeRecord(p.records, name_);
        if (p.lockFd >= 0) ::close(p.lockFd);
    }
    parts_.clear();
    if (!name_.empty()) {
        std::lock_guard<std::mutex> lock(g_ownMutex);
        ownRecords().erase(name_);
    }
}

void CommitRecord::keepState(Connection& c) noexcept {
    for (File& f : files_) {
        if (f.c != &c || f.part >= parts_.size() || parts_[f.part].fd < 0 || !f.state.empty()) continue;
        const int fd = parts_[f.part].fd;
        // What the commit left, for the play back to know the file by: a later writer's commit, or
        // a copy put in its place, leaves another first page. Left unflushed: without it the
        // batch's mark alone tells.
        f.state = stateOf(c.db);
        if (f.state.empty()) continue;
        faults::noteWrite(join(parts_[f.part].record.path(), stateName(f.undo)));
        const int out = shell::makeOwnFileIn(fd, stateName(f.undo), O_WRONLY);
        const std::string line = f.state + "\n";
        if (out >= 0 && ::write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            ::unlinkat(fd, stateName(f.undo).c_str(), 0);  // lets go: the state file this batch has just failed to write
        if (out >= 0) ::close(out);
    }
}

void CommitRecord::committed(Connection& c) noexcept {
    keepState(c);  // where the engine's journal went otherwise than by its deletion
    watchHeads(c.db, -1, {});  // its later writes are no longer the batch's
    for (File& f : files_) {
        if (f.c != &c || f.part >= parts_.size() || parts_[f.part].fd < 0) continue;
        // The file's journal has no other name now: the record's is its owner's alone to write.
        if (::fchmodat(parts_[f.part].fd, f.undo.c_str(), 0600, AT_SYMLINK_NOFOLLOW) != 0) { /* played back only where its writers may write the file */ }
    }
}

bool CommitRecord::takeBack(Connection& c) noexcept {
    for (const File& f : files_)
        if (f.c == &c && f.part < parts_.size()) {
            const Part& p = parts_[f.part];
            Target t{p.folder, p.fd, p.record.path(), batch_, listedOf(f)};
            return playBack(t, f.state, c.encrypted ? &c.keySpec : nullptr) == Played::Back;
        }
    return false;
}

void CommitRecord::done() noexcept { abandon(); }

void CommitRecord::leave(const std::vector<Connection*>& held) noexcept {
    unwatch();
    for (const File& f : files_) {
        if (f.part >= parts_.size() || parts_[f.part].fd < 0 || std::find(held.begin(), held.end(), f.c) != held.end()) continue;
        // Put back or never committed: nothing of it to take back.
        // lets go: the batch record's journals of files put back or never committed
        ::unlinkat(parts_[f.part].fd, f.undo.c_str(), 0);
        // lets go: the batch record's journals of files put back or never committed
        ::unlinkat(parts_[f.part].fd, stateName(f.undo).c_str(), 0);
    }
    for (Part& p : parts_) {
        ::fsync(p.fd);
        p.record = shell::FoundFolder{};
        p.fd = -1;
        if (p.lockFd >= 0) ::close(p.lockFd);  // its program's mark goes: an open plays it back
        p.lockFd = -1;
    }
    parts_.clear();
    std::lock_guard<std::mutex> lock(g_ownMutex);
    ownRecords().erase(name_);
}

namespace {

// Another program's record `name`, as its refusal names it.
UnfinishedCommit unfinishedOf(const shell::FoundFolder& record, const std::string& name) {
    UnfinishedCommit u;
    u.owner = record.ownerName();
    u.running = ownerRuns(record, false);
    const RecordName n = parseName(name);
    u.host = n.host;
    u.pid = n.pid;
    return u;
}

}  // namespace

std::optional<UnfinishedCommit> unfinishedCommitOf(const std::string& folderPath, const std::string& leaf,
                                                   const std::string& identity, const struct stat& file) {
    const shell::FoundFolder folder = shell::openFoundFolder(folderPath, kRecordsFolder, shell::FoundOwner::AnyWriter);
    if (!folder.ok()) return std::nullopt;
    for (const auto& name : folder.names()) {
        // Another user's record holds its files as well while it is unfinished: only its owner plays it back.
        const shell::FoundFolder record = shell::openFoundFolder(folder, name, shell::FoundOwner::AnyWriter);
        if (!record.ok() || isOwn(record)) continue;
        const auto list = readList(record, shell::FoundOwner::AnyWriter);
        if (!list || !list->whole) continue;
        for (const Listed& f : list->files)
            if (f.older ? sameOlderFile(f, file) : sameLeaf(f.leaf, leaf) && (identity.empty() || f.identity == identity))
                return unfinishedOf(record, name);
    }
    return std::nullopt;
}

std::string unfinishedCommitRefusal(const UnfinishedCommit& u, bool tool) {
    const std::string who = "利用者 " + u.owner + " のプログラム（記録の上ではコンピュータ名 " +
                            (u.host.empty() ? std::string("（不明）") : u.host) + "、プロセス番号 " + std::to_string(u.pid) + "）";
    const std::string files = tool ? "このフォルダのファイル" : "このファイル";
    const std::string cannot = tool ? "ファイル全体の処理はできません" : "保存できません";
    if (u.running)
        return who + "が" + files + "を含む複数のファイルへ保存している途中のため、" + cannot + "。\n" +
               (tool ? "しばらくしてからやり直してください。" : "しばらくしてから保存し直してください。");
    return who + "が" + files + "を含む複数のファイルへの保存の途中で終わったため、" + cannot + "。\n" + "利用者 " + u.owner +
           " が次にこのフォルダのファイルを開くと保存の前の状態に戻り、" + (tool ? "処理できるようになります。" : "保存できるようになります。");
}

std::string unfinishedCommitsRefusal(const std::string& folderPath) {
    recoverInterruptedCommits(folderPath);  // this user's own, of programs that died
    const shell::FoundFolder data = shell::openChosenFolder(folderPath);
    const shell::FoundFolder folder = shell::openFoundFolder(data, kRecordsFolder, shell::FoundOwner::AnyWriter);
    if (!folder.ok()) return {};
    // A file of the folder a record lists (one it holds): another record holds nothing here.
    auto inFolder = [&](const Listed& f) {
        struct stat st {};
        const std::string leaf = f.older ? olderEntry(folderPath, data.fd(), f) : f.leaf;
        return plainName(leaf) && ::fstatat(data.fd(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    };
    for (const auto& name : folder.names()) {
        const shell::FoundFolder record = shell::openFoundFolder(folder, name, shell::FoundOwner::AnyWriter);
        if (!record.ok() || isOwn(record)) continue;
        const auto list = readList(record, shell::FoundOwner::AnyWriter);
        if (!list || !list->whole || std::none_of(list->files.begin(), list->files.end(), inFolder)) continue;
        return unfinishedCommitRefusal(unfinishedOf(record, name), true);
    }
    return {};
}

bool playingBackHere() { return t_playingBack > 0; }

std::string journalsFirstPage(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return {};
    const long long size = st.st_size;
    long long at = 0;
    // Each header lies at a multiple of its sector size, the pages it counts after it.
    for (int header = 0; header < 4096 && at + 28 <= size; ++header) {
        unsigned char h[28];
        if (::pread(fd, h, sizeof h, at) != static_cast<ssize_t>(sizeof h) || std::memcmp(h, kJournalMagic, sizeof kJournalMagic) != 0)
            return {};
        const unsigned sector = bigEndian32(h + 20), page = bigEndian32(h + 24);
        if (page < 512 || page > 65536 || (page & (page - 1)) != 0 || sector < 32 || sector > 65536 || (sector & (sector - 1)) != 0)
            return {};
        const long long record = page + 8LL;
        long long next = at + sector;
        long long count = bigEndian32(h + 8);
        if (count == 0 || count == 0xffffffffLL) count = std::max<long long>(0, (size - next) / record);
        for (long long i = 0; i < count && next + record <= size; ++i, next += record) {
            unsigned char number[4];
            if (::pread(fd, number, sizeof number, next) != static_cast<ssize_t>(sizeof number)) return {};
            if (bigEndian32(number) != 1) continue;
            std::string out(page, '\0');
            return ::pread(fd, out.data(), page, next + 4) == static_cast<ssize_t>(page) ? out : std::string();
        }
        at = (next + sector - 1) / sector * sector;
    }
    return {};
}

std::string headsLine(const std::string& undo, const void* bytes, std::size_t n) {
    std::string sectors;
    for (std::size_t at = 0; at + static_cast<std::size_t>(kSector) <= n; at += kSector) {
        if (!sectors.empty()) sectors += ',';
        sectors += sectorDigest(static_cast<const char*>(bytes) + at);
    }
    return undo + "\t" + std::to_string(n) + "\t" + headDigest(bytes, n) + "\t" + sectors + "\n";
}

std::string headDigest(const void* bytes, std::size_t n) {
    // The digest's implementation looked up once and its context kept: the look-up a one-shot
    // digest makes each time costs several times the digest of a page.
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    thread_local const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!sha256 || !context || EVP_DigestInit_ex2(context.get(), sha256, nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes, n) != 1 || EVP_DigestFinal_ex(context.get(), digest, &size) != 1)
        return {};
    return hex(digest, size);
}

std::string leftAfterBatchWhy(bool unreadable) {
    return unreadable ? "途中で終わった複数のファイルへの保存の後に、この利用者には読めないファイルに置き換えられたため、"
                        "その保存の前には戻さずにそのままにしました"
                      : "途中で終わった複数のファイルへの保存の後に、別のファイルに置き換えられたか書き換えられたため、"
                        "その保存の前には戻さずにそのままにしました";
}

std::string leftAfterEarlierBatchWhy() {
    return "前の版のプログラムが途中で終わった複数のファイルへの保存の記録からは、このファイルがその保存の書いたままのものか確かめられないため"
           "（その保存の印がありません）、その保存の前には戻さずにそのままにしました。ファイルの内容を確かめてください";
}

BatchJournalLook lookAtBatchJournal(const std::string& journal, const struct stat& st, const HeadReader& readHead) {
    BatchJournalLook out;
    constexpr std::string_view kSuffix = "-journal";
    if (journal.size() <= kSuffix.size()) return out;
    const std::string file = journal.substr(0, journal.size() - kSuffix.size());
    const std::string leaf = leafOf(file);
    const shell::FoundFolder records = shell::openFoundFolder(parentOf(file), kRecordsFolder, shell::FoundOwner::AnyWriter);
    if (!records.ok()) return out;
    for (const auto& name : records.names()) {
        const shell::FoundFolder record = shell::openFoundFolder(records, name, shell::FoundOwner::AnyWriter);
        if (!record.ok()) continue;
        const auto list = readList(record, shell::FoundOwner::AnyWriter);
        if (!list || !list->whole || list->version != 2 || !list->ownersAlone) continue;
        for (const Listed& f : list->files) {
            struct stat undo {};
            // The record's own second name of the very journal that lies there, made by its owner's program.
            if (!sameLeaf(f.leaf, leaf) || ::fstatat(record.fd(), f.undo.c_str(), &undo, AT_SYMLINK_NOFOLLOW) != 0 ||
                undo.st_dev != st.st_dev || undo.st_ino != st.st_ino ||
                (undo.st_uid != record.status().st_uid && record.status().st_uid != 0))
                continue;
            if (ownerRuns(record, false)) {
                out.kind = BatchJournal::Running;
                return out;
            }
            const auto heads = keptHeads(record.fd(), record.path(), record.status(), f.undo);
            const shell::FoundFile kept = shell::openFoundFile(record, f.undo, {shell::FoundOwner::AnyWriter, ~std::uint64_t{0}});
            const std::string given = kept.ok() ? journalsFirstPage(kept.fd()) : std::string();
            if (!heads) {
                // An earlier version's record keeps no first pages: the journal is played only into a
                // file that holds the record's identity and the batch's mark (what its commit wrote),
                // or gives back the journal's first page (a play back begun). One that does not read
                // as a whole database is the batch's own cut off half way.
                if (f.identity.empty()) return out;
                bool unreadable = false;
                if (holdsWhatTheBatchLeft({}, given, readHead, unreadable)) {
                    out.kind = BatchJournal::Fits;
                    return out;
                }
                const auto mark = markOfFileBeside(file, journal);
                if (!mark) return out;
                out.kind = mark->first == f.identity && mark->second == list->batch ? BatchJournal::Fits : BatchJournal::Misfits;
                out.earlier = true;
                return out;
            }
            out.kind = holdsWhatTheBatchLeft(*heads, given, readHead, out.unreadable) ? BatchJournal::Fits : BatchJournal::Misfits;
            return out;
        }
    }
    return out;
}

bool setAsideJournal(const std::string& journal, const struct stat& st) {
    const shell::FoundFolder folder = shell::openChosenFolder(parentOf(journal));
    if (!folder.ok()) return false;
    const std::string leaf = leafOf(journal), aside = std::string(shell::kJournalAsidePrefix) + newIdentity();
    // Taken from its name at once, and looked at where it went: another put under the name since
    // gets it back.
    // lets go: a batch's journal taken from beside a file it was not written for, under a name of its own (the record keeps it)
    if (::renameat(folder.fd(), leaf.c_str(), folder.fd(), aside.c_str()) != 0) return errno == ENOENT;
    struct stat moved {};
    if (::fstatat(folder.fd(), aside.c_str(), &moved, AT_SYMLINK_NOFOLLOW) == 0 && moved.st_dev == st.st_dev && moved.st_ino == st.st_ino) {
        const bool gone = ::unlinkat(folder.fd(), aside.c_str(), 0) == 0;  // lets go: the second name of a batch's journal beside a file it was not written for (the record keeps the journal)
        ::fsync(folder.fd());
        return gone;
    }
    if (::renameat2(folder.fd(), aside.c_str(), folder.fd(), leaf.c_str(), RENAME_NOREPLACE) != 0 &&  // lets go: another's journal that came under the name meanwhile gets it back, never over one there
        ::linkat(folder.fd(), aside.c_str(), folder.fd(), leaf.c_str(), 0) == 0)  // lets go: the same, where the disk has no renaming that never replaces: a second name, never over one there
        ::unlinkat(folder.fd(), aside.c_str(), 0);  // lets go: the aside name of another's journal, once it has its own name back
    return false;
}

int recoverInterruptedCommits(const std::string& folderIn) {
    const shell::FoundFolder folder = shell::openFoundFolder(folderIn, kRecordsFolder, shell::FoundOwner::AnyWriter);
    if (!folder.ok()) return 0;
    int undone = 0;
    for (const auto& name : folder.names()) {
        // Looked at as anyone's first: another user's record whose program runs is no concern of ours.
        const shell::FoundFolder any = shell::openFoundFolder(folder, name, shell::FoundOwner::AnyWriter);
        if (!any.ok() || ownerRuns(any, any.status().st_uid == ::geteuid())) continue;
        const shell::FoundFolder record = shell::openFoundFolder(folder, name, shell::FoundOwner::ThisUser);
        if (!record.ok()) continue;  // another user's, named: left for its owner
        if (recoverRecord(folderIn, folder, name, record)) ++undone;
    }
    ::rmdir(folder.path().c_str());  // lets go: the user's record folder, only when it is empty
    return undone;
}

}  // namespace dao

namespace dao {

namespace {

// A save's head in its journal's first header: "MRVH", its kind, its size, its digest and its
// sectors' (as a batch's heads file keeps them), in a slot of its own past the header's fields.
constexpr char kSaveHeadMark[4] = {'M', 'R', 'V', 'H'};
constexpr std::size_t kSaveHeadSectors = 8;  // a first page of 4096 bytes at most keeps its sectors
constexpr std::size_t kSaveHeadSize = 4 + 4 + 4 + 32 + 4 + kSaveHeadSectors * 16;

void putBigEndian32(unsigned char* at, unsigned v) {
    at[0] = static_cast<unsigned char>(v >> 24);
    at[1] = static_cast<unsigned char>(v >> 16);
    at[2] = static_cast<unsigned char>(v >> 8);
    at[3] = static_cast<unsigned char>(v);
}

}  // namespace

std::size_t saveHeadSlot(bool written) { return 32 + (written ? kSaveHeadSize : 0); }

std::size_t saveHeadsEnd() { return saveHeadSlot(true) + kSaveHeadSize; }

std::string saveHeadEntry(bool written, const void* page, std::size_t n) {
    std::string out(kSaveHeadSize, '\0');
    auto* at = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(at, kSaveHeadMark, 4);
    at[4] = written ? 'N' : 'F';
    putBigEndian32(at + 8, static_cast<unsigned>(n));
    unsigned int size = 0;
    if (EVP_Digest(page, n, at + 12, &size, EVP_sha256(), nullptr) != 1 || size != 32) return {};
    const std::size_t sectors = n % kSector == 0 && n / kSector <= kSaveHeadSectors ? n / kSector : 0;
    putBigEndian32(at + 44, static_cast<unsigned>(sectors));
    for (std::size_t s = 0; s < sectors; ++s) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        if (EVP_Digest(static_cast<const char*>(page) + s * kSector, kSector, digest, &size, EVP_sha256(), nullptr) != 1) return {};
        std::memcpy(at + 48 + s * 16, digest, 16);
    }
    return out;
}

std::optional<bool> fitsSaveHeads(const std::string& header, const std::string& given, const HeadReader& readHead, bool& unreadable) {
    Heads heads;
    for (const bool written : {false, true}) {
        const std::size_t at = saveHeadSlot(written);
        if (header.size() < at + kSaveHeadSize || std::memcmp(header.data() + at, kSaveHeadMark, 4) != 0) continue;
        const auto* e = reinterpret_cast<const unsigned char*>(header.data() + at);
        Head h;
        h.bytes = static_cast<int>(bigEndian32(e + 8));
        if (h.bytes < 512 || h.bytes > 65536) continue;
        h.digest = hex(e + 12, 32);
        const unsigned sectors = bigEndian32(e + 44);
        if (sectors == static_cast<unsigned>(h.bytes / kSector) && sectors <= kSaveHeadSectors)
            for (unsigned s = 0; s < sectors; ++s) h.sectors.push_back(hex(e + 48 + s * 16, 16));
        heads.push_back(std::move(h));
    }
    if (heads.empty()) return std::nullopt;
    return holdsWhatTheBatchLeft(heads, given, readHead, unreadable);
}

}  // namespace dao
