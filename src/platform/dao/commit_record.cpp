// The commit of a WriteBatch that holds writes to several files, all or nothing (see database.h).
//
// Each file's rollback journal holds the pages of the file as they were before the batch, and the
// commit deletes it. Before the first file commits, every journal gets a second name in a record
// folder (a hard link: no copy), and a list of the files is written there whole. The files then
// commit one by one; a commit that fails puts the journals of the files committed before it back
// in place, and each file is rolled back to its state before the batch as after a crash. When all
// have committed the list goes (the point where the batch is committed) and the record with it. A
// record of a program that died is found at the next open of a file of its folder, or at the next
// start: every file it lists goes back to its state before the batch.
//
// A batch over files of several folders keeps a record in each (a journal's second name lies on
// its own disk): the first file's folder holds the first record, whose list names the other
// folders, and each other folder a part, whose list names the first's folder. The batch is
// committed when the first record's list goes; a part found after that holds nothing. Whichever
// folder is opened next, the whole batch is played back from the first record.
//
// Until then other programs' commits into the listed files are refused (commitCheck), since a
// journal played back over their changes would break the file. A listed file is known by its
// inode on its folder's disk, never by the text of its path: a member who reaches the folder
// through a link of her own, another mount point or a network share names it otherwise.
//
// A shared data folder's records are found where anyone of the office may have put them: a record
// is played back only when it is this user's own (its folder, list and journals), each file it
// lists lies in the folder the record lies in, and nobody may have rewritten a journal who may not
// write its file. Anything else is left where it is and named. The records this program makes are
// its user's alone to write (0700 while they are made; then, in a shared folder, the list and the
// lock for the group to read, so that its members know what is held and whether its program runs;
// a journal the owner's alone once its file committed), and their program holds a lock on the
// record that only a writer of it can take.
#include "platform/dao/internal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "platform/dao/database.h"
#include "platform/shell/files.h"
#include "platform/shell/found_file.h"
#include "platform/shell/safe_file.h"
#include "platform/text/whole_number.h"

namespace dao {

namespace {

constexpr const char* kRecordsFolder = shell::kCommitRecordsName;
constexpr const char* kListName = "list";
constexpr const char* kLockName = "lock";
constexpr const char* kListHead = "merovin-commit 1";
// Lines of a list for the batch's other folders (older programs read them as files they never find).
constexpr const char* kPartLine = "@part";    // the first record's: a folder holding a part
constexpr const char* kFirstLine = "@first";  // a part's: the folder holding the first record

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

std::string hostName() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = 0;
    std::string h = host;
    for (char& c : h)
        if (c == '/' || c == '\t' || c == '\n') c = '_';
    return h.empty() ? "host" : h;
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

// The records this process has open, by their folders' device and inode: its own commits are never
// refused, whatever the spelling of the path a file is reached by.
std::mutex g_ownMutex;
std::set<std::pair<dev_t, ino_t>>& ownRecords() {
    static std::set<std::pair<dev_t, ino_t>> s;
    return s;
}
bool isOwn(const struct stat& st) {
    std::lock_guard<std::mutex> lock(g_ownMutex);
    return ownRecords().count({st.st_dev, st.st_ino}) != 0;
}

using Listed = CommitRecord::File;

// Another folder of a record's batch, as its list names it.
struct OtherFolder {
    std::string path;
    unsigned long long dev = 0, ino = 0;
    bool first = false;  // the folder of the batch's first record
};

struct List {
    std::vector<Listed> files;        // the journals by their names in the record
    std::vector<OtherFolder> others;  // taken only from a list nobody but its owner may have written
    bool whole = false;               // its end line was written: the batch was recorded
};

constexpr std::uint64_t kMaxList = 256 * 1024;

// A record's list (nullopt when it is not to be read: not the owner's the caller asks for, not a
// file); not whole when it is missing or was never finished.
std::optional<List> readList(const shell::FoundFolder& record, shell::FoundOwner owner) {
    const shell::FoundFile list = shell::openFoundFile(record, kListName, {owner, kMaxList});
    if (!list.ok() && !list.missing()) return std::nullopt;
    const bool ownersAlone = list.ok() && (list.status().st_mode & 022) == 0 && list.status().st_uid == record.status().st_uid;
    const bool thisComputer = parseName(leafOf(record.path())).host == hostName();
    std::istringstream in(list.readAll());
    std::string line;
    List out;
    if (!std::getline(in, line) || line != kListHead) return List{};
    while (std::getline(in, line)) {
        if (line == "end") {
            out.whole = true;
            return out;
        }
        std::istringstream fields(line);
        Listed f;
        if (!std::getline(fields, f.undo, '\t') || !(fields >> f.dev >> f.ino) || fields.get() != '\t') return List{};
        std::getline(fields, f.path);
        if (f.path.empty() || f.undo.empty()) return List{};
        if (f.undo == kPartLine || f.undo == kFirstLine) {
            if (ownersAlone) out.others.push_back({f.path, f.dev, f.ino, f.undo == kFirstLine});
            continue;
        }
        f.thisComputer = thisComputer;
        out.files.push_back(std::move(f));
    }
    return List{};  // no end line: the list was never finished
}

// The file a list names, by its inode on the disk of the folder both lie in: the device numbers a
// computer gives are its own, so another computer's record is matched by the inode alone.
bool sameFile(const Listed& f, const struct stat& st) {
    return f.ino == static_cast<unsigned long long>(st.st_ino) &&
           (f.dev == static_cast<unsigned long long>(st.st_dev) || !f.thisComputer);
}

// Whether a record's program still runs: it holds a write lock on the record's lock for the
// record's whole life, which nobody who can only read the lock can take. An older program held it
// by flock, which anyone who can open it can take: for the record's owner (deciding to play it
// back) that counts only where nobody else may open the lock.
bool ownerRuns(const shell::FoundFolder& record, bool forPlayBack) {
    if (isOwn(record.status())) return true;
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
    ::unlinkat(found.fd(), kListName, 0);
    ::fsync(found.fd());
    for (const auto& n : found.names()) ::unlinkat(found.fd(), n.c_str(), 0);
    ::unlinkat(records.fd(), name.c_str(), AT_REMOVEDIR);
    ::fsync(records.fd());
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

// Whoever may write the journal may write the file: nothing played back from it gives anyone more
// than they had (a journal an older program left writable by the group, into a file only its owner
// may write, is not played back).
bool writersCovered(const struct stat& journal, const struct stat& file) {
    if ((journal.st_mode & S_IWOTH) && !(file.st_mode & S_IWOTH)) return false;
    if ((journal.st_mode & S_IWGRP) && !(file.st_mode & S_IWOTH) && !((file.st_mode & S_IWGRP) && file.st_gid == journal.st_gid))
        return false;
    return true;
}

// Puts a file back to its state before the record's batch: its journal of that batch goes back in
// place and is played back (as after a crash). False when it could not be. Every step is taken on
// the folders' descriptors, and the engine plays that journal into that file or nothing.
bool playBack(const Listed& f, const std::string* keySpec) {
    const shell::FoundFolder data = shell::openChosenFolder(parentOf(f.path));
    const std::string record = parentOf(f.undo), leaf = leafOf(f.path), journal = leafOf(f.path) + "-journal";
    const shell::FoundFolder held = shell::openFoundFolder(parentOf(record), leafOf(record), shell::FoundOwner::ThisUser);
    struct stat u {}, file {}, j {};
    if (!held.ok() || ::fstatat(held.fd(), leafOf(f.undo).c_str(), &u, AT_SYMLINK_NOFOLLOW) != 0)
        return true;  // the file had nothing to take back
    if (!S_ISREG(u.st_mode) || u.st_uid != ::geteuid()) return false;
    // A file replaced or removed since (a link put in its place too) holds nothing of the batch.
    if (!data.ok() || ::fstatat(data.fd(), leaf.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode) ||
        !sameFile(f, file))
        return true;
    if (!writersCovered(u, file)) {
        shell::noteUntrustedFile(f.undo, "他の利用者も書き換えられる記録です");
        return false;
    }
    bool linked = false;
    if (::fstatat(data.fd(), journal.c_str(), &j, AT_SYMLINK_NOFOLLOW) == 0) {
        // Its commit never finished: the journal in place is that same journal (played back at
        // its next open); another one belongs to a later writer and is not ours to play.
        if (j.st_ino != u.st_ino || j.st_dev != u.st_dev) return false;
    } else if (::linkat(held.fd(), leafOf(f.undo).c_str(), data.fd(), journal.c_str(), 0) != 0) {
        return false;
    } else {
        linked = true;
    }
    {
        const ExpectedJournal expected(u.st_dev, u.st_ino);
        rollBackHotJournal(f.path, keySpec, &file);
    }
    if (!stillHot(data.fd(), journal)) return true;
    // Not played back (a journal the file cannot have, a file busy): the second name given here
    // goes again, and the record keeps the journal for the next try.
    if (linked && ::fstatat(data.fd(), journal.c_str(), &j, AT_SYMLINK_NOFOLLOW) == 0 && j.st_ino == u.st_ino && j.st_dev == u.st_dev)
        ::unlinkat(data.fd(), journal.c_str(), 0);
    return false;
}

std::atomic<unsigned> g_records{0};

// The files of this user's record found in `folder`, each named as it lies in that folder; nullopt
// (the record named) when the record is not one to play back: a file listed elsewhere, or a
// journal that is not this user's own file.
std::optional<std::vector<Listed>> playableFiles(const std::string& folder, const shell::FoundFolder& record,
                                                 std::vector<Listed> files) {
    for (Listed& f : files) {
        const std::string entry = shell::entryInFolder(folder, f.path);
        if (entry.empty()) {
            shell::noteUntrustedFile(record.path(), "フォルダの外のファイル（" + f.path + "）を指しています");
            return std::nullopt;
        }
        const shell::FoundFile undo = shell::openFoundFile(record, f.undo, {shell::FoundOwner::ThisUser, ~std::uint64_t{0}});
        if (!undo.ok() && !undo.missing()) return std::nullopt;  // named by the look
        f.path = join(folder, entry);
        f.undo = join(record.path(), f.undo);
    }
    return files;
}

// Another folder of a batch, reached by the path its list gives and taken only when it is the
// folder that was listed.
shell::FoundFolder otherFolder(const OtherFolder& o, bool thisComputer) {
    shell::FoundFolder f = shell::openChosenFolder(o.path);
    if (f.ok() && (static_cast<unsigned long long>(f.status().st_ino) != o.ino ||
                   (thisComputer && static_cast<unsigned long long>(f.status().st_dev) != o.dev)))
        return shell::FoundFolder{};
    return f;
}

// Plays back a batch from its first record (`first`, named `name` in `records` of `folder`): the
// files it lists and those of every part, then the parts and the record go. False (all kept) when
// a part cannot be reached or a file not be put back.
bool playBatch(const std::string& folder, const shell::FoundFolder& records, const std::string& name,
               const shell::FoundFolder& first, const List& list) {
    auto files = playableFiles(folder, first, list.files);
    if (!files) return false;
    const bool thisComputer = parseName(name).host == hostName();
    std::vector<shell::FoundFolder> parts;
    for (const OtherFolder& o : list.others) {
        if (o.first) continue;
        const shell::FoundFolder other = otherFolder(o, thisComputer);
        if (!other.ok()) return false;  // left until that folder is there again
        shell::FoundFolder partRecords = shell::openFoundFolder(other, kRecordsFolder, shell::FoundOwner::AnyWriter);
        const shell::FoundFolder part = shell::openFoundFolder(partRecords, name, shell::FoundOwner::ThisUser);
        if (part.missing()) continue;  // played back and gone before
        if (!part.ok() || ownerRuns(part, true)) return false;
        const auto partList = readList(part, shell::FoundOwner::ThisUser);
        if (!partList) return false;
        const auto partFiles = playableFiles(o.path, part, partList->files);
        if (!partFiles) return false;
        files->insert(files->end(), partFiles->begin(), partFiles->end());
        parts.push_back(std::move(partRecords));
    }
    bool whole = true;
    for (const Listed& f : *files) whole = playBack(f, nullptr) && whole;
    // A file that could not be played back keeps the records, so nobody commits over it.
    if (!whole) return false;
    for (const shell::FoundFolder& p : parts) removeRecord(p, name);
    removeRecord(records, name);
    return true;
}

// Plays back this user's record `name` of `records` (in `folder`), the first of its batch or a part:
// true when its batch is put back (or was committed, or never began) and the record is gone.
bool recoverRecord(const std::string& folder, const shell::FoundFolder& records, const std::string& name,
                   const shell::FoundFolder& record) {
    const auto list = readList(record, shell::FoundOwner::ThisUser);
    if (!list) return false;
    if (!list->whole) {  // its batch never began to commit
        removeRecord(records, name);
        return true;
    }
    for (const OtherFolder& o : list->others) {
        if (!o.first) continue;
        // A part: the batch is played back from its first record while that one's list is there.
        const shell::FoundFolder other = otherFolder(o, parseName(name).host == hostName());
        if (!other.ok()) return false;  // left until that folder is there again
        const shell::FoundFolder firstRecords = shell::openFoundFolder(other, kRecordsFolder, shell::FoundOwner::AnyWriter);
        const shell::FoundFolder first = shell::openFoundFolder(firstRecords, name, shell::FoundOwner::ThisUser);
        if (!first.ok() && !first.missing()) return false;
        if (first.ok()) {
            if (ownerRuns(first, true)) return false;
            const auto firstList = readList(first, shell::FoundOwner::ThisUser);
            if (!firstList) return false;
            if (firstList->whole) return playBatch(o.path, firstRecords, name, first, *firstList);
        }
        // The first record's list is gone: the batch committed, and this part holds nothing.
        removeRecord(records, name);
        return true;
    }
    return playBatch(folder, records, name, record, *list);
}

}  // namespace

std::optional<CommitRecord> CommitRecord::begin(const std::vector<const Connection*>& files) {
    if (files.size() < 2) return std::nullopt;
    CommitRecord r;
    r.name_ = hostName() + "-" + std::to_string(::getpid()) + "-" + std::to_string(++g_records);
    const std::string& name = r.name_;
    // The files by folder (the same folder however its path is spelled), the first file's first.
    struct Group {
        std::string folder;
        struct stat st {};
        std::vector<const Connection*> files;
    };
    std::vector<Group> groups;
    for (const Connection* c : files) {
        Group g;
        g.folder = parentOf(c->path);
        if (::stat(g.folder.c_str(), &g.st) != 0) return std::nullopt;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const Group& o) { return o.st.st_dev == g.st.st_dev && o.st.st_ino == g.st.st_ino; });
        if (it == groups.end()) it = groups.insert(groups.end(), std::move(g));
        it->files.push_back(c);
    }
    std::size_t journalNumber = 0;
    for (const Group& g : groups) {
        const std::string folder = join(g.folder, kRecordsFolder);
        // In a shared data folder the records' folder is the group's, where each member makes hers.
        if (const int e = shell::createFolder(folder, 0700); e != 0 && e != EEXIST) {
            r.abandon();
            return std::nullopt;
        }
        // One put there under its name that is not a folder (a link) gets no record: the files commit one by one.
        Part part;
        part.records = shell::openFoundFolder(g.folder, kRecordsFolder, shell::FoundOwner::AnyWriter);
        if (!part.records.ok() || shell::makeOwnFolderIn(part.records.fd(), name) != 0) {
            r.abandon();
            return std::nullopt;
        }
        part.folder = g.folder;
        part.folderId = {g.st.st_dev, g.st.st_ino};
        part.shared = shell::isSharedFolder(g.folder);
        part.record = shell::openFoundFolder(part.records, name, shell::FoundOwner::ThisUser);
        r.parts_.push_back(std::move(part));
        Part& p = r.parts_.back();
        if (!p.record.ok()) {
            r.abandon();
            return std::nullopt;
        }
        p.fd = p.record.fd();
        p.id = {p.record.status().st_dev, p.record.status().st_ino};
        {
            std::lock_guard<std::mutex> lock(g_ownMutex);
            ownRecords().insert(p.id);
        }
        // The program's mark that it runs: a write lock (and, for older programs, a flock).
        p.lockFd = shell::makeOwnFileIn(p.fd, kLockName, O_RDWR);
        struct flock mark {};
        mark.l_type = F_WRLCK;
        mark.l_whence = SEEK_SET;
        if (p.lockFd < 0 || ::fcntl(p.lockFd, F_OFD_SETLK, &mark) != 0) {
            r.abandon();
            return std::nullopt;
        }
        if (::flock(p.lockFd, LOCK_EX | LOCK_NB) != 0) { /* the write lock is the mark */ }
        for (const Connection* c : g.files) {
            const std::string undo = std::to_string(journalNumber++) + ".journal";
            // A file whose batch wrote nothing to its pages yet has no journal: nothing to take back.
            const int e = linkEngineJournal(c->db, p.fd, undo);
            if (e != 0 && e != ENOENT) {
                r.abandon();  // no second names here (a file system without links): the files commit one by one
                return std::nullopt;
            }
            r.files_.push_back({undo, c->path, c->dev, c->ino, true, r.parts_.size() - 1});
        }
    }
    // The lists whole on the disk before the first commit, the parts' before the first record's: a
    // crash after it finds every journal.
    for (std::size_t k = r.parts_.size(); k-- > 0;) {
        const Part& p = r.parts_[k];
        std::string list = std::string(kListHead) + "\n";
        for (const File& f : r.files_)
            if (f.part == k) list += f.undo + "\t" + std::to_string(f.dev) + " " + std::to_string(f.ino) + "\t" + f.path + "\n";
        for (std::size_t o = 0; o < r.parts_.size(); ++o) {
            if (o == k || (k != 0 && o != 0)) continue;
            list += std::string(o == 0 ? kFirstLine : kPartLine) + "\t" + std::to_string(r.parts_[o].folderId.first) + " " +
                    std::to_string(r.parts_[o].folderId.second) + "\t" + r.parts_[o].folder + "\n";
        }
        list += "end\n";
        const int fd = shell::makeOwnFileIn(p.fd, kListName, O_WRONLY);
        bool written = fd >= 0;
        for (std::size_t at = 0; written && at < list.size();) {
            const ssize_t n = ::write(fd, list.data() + at, list.size() - at);
            if (n < 0 && errno == EINTR) continue;
            written = n > 0;
            if (written) at += static_cast<std::size_t>(n);
        }
        written = written && ::fsync(fd) == 0;
        if (fd >= 0 && ::close(fd) != 0) written = false;
        if (!written) {
            r.abandon();
            return std::nullopt;
        }
        // A shared folder's members read what is held, and whether its program runs.
        struct stat st {};
        if (p.shared && (::fchmodat(p.fd, kListName, 0640, 0) != 0 || ::fchmod(p.lockFd, 0640) != 0 || ::fstat(p.fd, &st) != 0 ||
                         ::fchmod(p.fd, (st.st_mode & S_ISGID) | 0750) != 0)) {
            r.abandon();
            return std::nullopt;
        }
        ::fsync(p.fd);
        ::fsync(p.records.fd());
    }
    return r;
}

CommitRecord::CommitRecord(CommitRecord&& o) noexcept
    : name_(std::move(o.name_)), parts_(std::move(o.parts_)), files_(std::move(o.files_)) {
    o.parts_.clear();
}

CommitRecord::~CommitRecord() { abandon(); }

void CommitRecord::abandon() noexcept {
    // The first record's list first: from then on nothing of the batch is played back.
    if (!parts_.empty() && parts_.front().fd >= 0) {
        ::unlinkat(parts_.front().fd, kListName, 0);
        ::fsync(parts_.front().fd);
    }
    for (std::size_t k = parts_.size(); k-- > 0;) {
        Part& p = parts_[k];
        p.record = shell::FoundFolder{};  // closed before it goes
        p.fd = -1;
        if (p.records.ok()) removeRecord(p.records, name_);
        if (p.lockFd >= 0) ::close(p.lockFd);
        std::lock_guard<std::mutex> lock(g_ownMutex);
        ownRecords().erase(p.id);
    }
    parts_.clear();
}

void CommitRecord::committed(const std::string& file) noexcept {
    // The file's journal has no other name now: the record's is its owner's alone to write.
    for (const File& f : files_)
        if (f.path == file && f.part < parts_.size() && parts_[f.part].fd >= 0 &&
            ::fchmodat(parts_[f.part].fd, f.undo.c_str(), 0600, 0) != 0) { /* played back only where its writers may write the file */ }
}

bool CommitRecord::takeBack(const std::string& file, const std::string* keySpec) noexcept {
    for (const File& f : files_)
        if (f.path == file && f.part < parts_.size()) {
            File listed = f;
            listed.undo = join(join(parts_[f.part].records.path(), name_), f.undo);
            return playBack(listed, keySpec);
        }
    return false;
}

void CommitRecord::done() noexcept { abandon(); }

std::optional<UnfinishedCommit> unfinishedCommitOf(const std::string& folderPath, const struct stat& file) {
    const shell::FoundFolder folder = shell::openFoundFolder(folderPath, kRecordsFolder, shell::FoundOwner::AnyWriter);
    if (!folder.ok()) return std::nullopt;
    for (const auto& name : folder.names()) {
        // Another user's record holds its files as well while it is unfinished: only its owner plays it back.
        const shell::FoundFolder record = shell::openFoundFolder(folder, name, shell::FoundOwner::AnyWriter);
        if (!record.ok() || isOwn(record.status())) continue;
        const auto list = readList(record, shell::FoundOwner::AnyWriter);
        if (!list || !list->whole) continue;
        for (const Listed& f : list->files)
            if (sameFile(f, file)) {
                UnfinishedCommit u;
                u.owner = record.ownerName();
                u.running = ownerRuns(record, false);
                const RecordName n = parseName(name);
                u.host = n.host;
                u.pid = n.pid;
                return u;
            }
    }
    return std::nullopt;
}

std::string unfinishedCommitRefusal(const UnfinishedCommit& u) {
    const std::string who = "利用者 " + u.owner + " のプログラム（記録の上ではコンピュータ名 " +
                            (u.host.empty() ? std::string("（不明）") : u.host) + "、プロセス番号 " + std::to_string(u.pid) + "）";
    if (u.running)
        return who + "がこのファイルを含む複数のファイルへ保存している途中のため、保存できません。\n"
                     "しばらくしてから保存し直してください。";
    return who + "がこのファイルを含む複数のファイルへの保存の途中で終わったため、保存できません。\n"
                 "利用者 " + u.owner + " が次にこのフォルダのファイルを開くと保存の前の状態に戻り、保存できるようになります。";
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
    ::rmdir(folder.path().c_str());
    return undone;
}

}  // namespace dao
