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
// Until then other programs' commits into the listed files are refused (commitCheck), since a
// journal played back over their changes would break the file.
//
// A shared data folder's records are found where anyone of the office may have put them: a record
// is played back only when it is this user's own (its folder, list and journals), and when each
// file it lists lies in the folder the record lies in. Anything else is left where it is and named.
#include "platform/dao/internal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string hostName() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = 0;
    std::string h = host;
    for (char& c : h)
        if (c == '/' || c == '\t' || c == '\n') c = '_';
    return h.empty() ? "host" : h;
}

// The records this process has open, by folder: its own commits are never refused.
std::mutex g_ownMutex;
std::set<std::string>& ownRecords() {
    static std::set<std::string> s;
    return s;
}
bool isOwn(const std::string& record) {
    std::lock_guard<std::mutex> lock(g_ownMutex);
    return ownRecords().count(record) != 0;
}

using Listed = CommitRecord::File;

constexpr std::uint64_t kMaxList = 256 * 1024;

// The files of a record's list as it names them (the journals by their names in the record); empty
// when the list is missing or not whole, nullopt when it is not to be read (not the owner's the
// caller asks for, not a file).
std::optional<std::vector<Listed>> readList(const shell::FoundFolder& record, shell::FoundOwner owner) {
    const shell::FoundFile list = shell::openFoundFile(record, kListName, {owner, kMaxList});
    if (!list.ok() && !list.missing()) return std::nullopt;
    std::istringstream in(list.readAll());
    std::string line;
    if (!std::getline(in, line) || line != kListHead) return {};
    std::vector<Listed> out;
    while (std::getline(in, line)) {
        if (line == "end") return out;
        std::istringstream fields(line);
        Listed f;
        if (!std::getline(fields, f.undo, '\t') || !(fields >> f.dev >> f.ino) || fields.get() != '\t')
            return std::vector<Listed>{};
        std::getline(fields, f.path);
        if (f.path.empty() || f.undo.empty()) return std::vector<Listed>{};
        out.push_back(std::move(f));
    }
    return std::vector<Listed>{};  // no end line: the list was never finished
}

// Whether a record's program still runs: it holds the record's lock for the record's whole life.
bool ownerRuns(const std::string& recordPath, const shell::FoundFolder& record) {
    if (isOwn(recordPath)) return true;
    const shell::FoundFile lock = shell::openFoundFile(record, kLockName, {shell::FoundOwner::AnyWriter, 4096});
    if (!lock.ok()) return false;
    return ::flock(lock.fd(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// This user's own record goes, with what it holds (never through a link put in its place).
void removeRecord(const std::string& record) {
    const shell::FoundFolder found = shell::openFoundFolder(parentOf(record), leafOf(record), shell::FoundOwner::ThisUser);
    if (!found.ok()) return;
    // The list first, on the disk before the rest: without it nothing of the record is played back.
    ::unlinkat(found.fd(), kListName, 0);
    ::fsync(found.fd());
    for (const auto& n : found.names()) ::unlinkat(found.fd(), n.c_str(), 0);
    ::rmdir(record.c_str());
    const std::string folder = parentOf(record);
    ::rmdir(folder.c_str());  // only when no other record is left
    shell::syncFolder(parentOf(folder));
}

// A journal whose first byte is 0 was never made durable (its commit had not begun): the file was
// not written, and the journal means nothing.
bool isHot(const std::string& journal) {
    const shell::FoundFile in = shell::openFoundFile(parentOf(journal), leafOf(journal), {shell::FoundOwner::AnyWriter, ~std::uint64_t{0}});
    if (in.missing()) return false;
    char first = 0;
    // One that cannot be looked into (put in its place since) is not known to be played back.
    return !in.ok() || (::pread(in.fd(), &first, 1, 0) == 1 && first != 0);
}

// Puts a file back to its state before the record's batch: its journal of that batch goes back in
// place and is played back (as after a crash). False when it could not be.
bool playBack(const Listed& f, const std::string* keySpec) {
    const std::string journal = f.path + "-journal";
    struct stat j {}, u {}, file {};
    if (::lstat(f.undo.c_str(), &u) != 0) return true;  // the file had nothing to take back
    // A file replaced or removed since (a link put in its place too) holds nothing of the batch.
    if (::lstat(f.path.c_str(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_dev != f.dev || file.st_ino != f.ino)
        return true;
    bool linked = false;
    if (::lstat(journal.c_str(), &j) == 0) {
        // Its commit never finished: the journal in place is that same journal (played back at
        // its next open); another one belongs to a later writer and is not ours to play.
        if (j.st_ino != u.st_ino || j.st_dev != u.st_dev) return false;
    } else if (::link(f.undo.c_str(), journal.c_str()) != 0) {
        return false;
    } else {
        linked = true;
    }
    rollBackHotJournal(f.path, keySpec);
    if (!exists(journal) || !isHot(journal)) return true;
    // Not played back (a journal the file cannot have, a file busy): the second name given here
    // goes again, and the record keeps the journal for the next try.
    if (linked && ::lstat(journal.c_str(), &j) == 0 && j.st_ino == u.st_ino && j.st_dev == u.st_dev) ::unlink(journal.c_str());
    return false;
}

std::atomic<unsigned> g_records{0};

// The files of this user's record found in `folder`, each named as it lies in that folder; nullopt
// (the record named) when the record is not one to play back: a file listed elsewhere, or a
// journal that is not this user's own file.
std::optional<std::vector<Listed>> playableList(const std::string& folder, const shell::FoundFolder& record) {
    std::optional<std::vector<Listed>> files = readList(record, shell::FoundOwner::ThisUser);
    if (!files) return std::nullopt;
    for (Listed& f : *files) {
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

}  // namespace

std::optional<CommitRecord> CommitRecord::begin(const std::vector<std::string>& files) {
    if (files.size() < 2) return std::nullopt;
    CommitRecord r;
    const std::string folder = join(parentOf(files.front()), kRecordsFolder);
    // In a shared data folder the records are the group's, as the files they take back are.
    if (const int e = shell::createFolder(folder, 0700); e != 0 && e != EEXIST) return std::nullopt;
    // One put there under its name that is not a folder (a link) gets no record: the files commit one by one.
    if (!shell::openFoundFolder(parentOf(files.front()), kRecordsFolder, shell::FoundOwner::AnyWriter).ok())
        return std::nullopt;
    r.record_ = join(folder, hostName() + "-" + std::to_string(::getpid()) + "-" + std::to_string(++g_records));
    if (shell::createFolder(r.record_, 0700) != 0) {
        ::rmdir(folder.c_str());
        return std::nullopt;
    }
    {
        std::lock_guard<std::mutex> lock(g_ownMutex);
        ownRecords().insert(r.record_);
    }
    r.lockFd_ = shell::createFile(join(r.record_, kLockName), O_RDWR | O_EXCL, 0600);
    if (r.lockFd_ < 0 || ::flock(r.lockFd_, LOCK_EX | LOCK_NB) != 0) {
        r.abandon();
        return std::nullopt;
    }
    std::string list = std::string(kListHead) + "\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string undo = std::to_string(i) + ".journal";
        struct stat st {};
        if (::stat(files[i].c_str(), &st) != 0) {
            r.abandon();
            return std::nullopt;
        }
        // A file whose batch wrote nothing to its pages yet has no journal: nothing to take back.
        if (::link((files[i] + "-journal").c_str(), join(r.record_, undo).c_str()) != 0 && errno != ENOENT) {
            r.abandon();  // no links here (a file system without them): the files commit one by one
            return std::nullopt;
        }
        list += undo + "\t" + std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + "\t" + files[i] + "\n";
        r.files_.push_back({join(r.record_, undo), files[i], static_cast<unsigned long long>(st.st_dev),
                            static_cast<unsigned long long>(st.st_ino)});
    }
    list += "end\n";
    // The list whole on the disk before the first commit: a crash after it finds every journal.
    if (!shell::writeFileSafely(join(r.record_, kListName), list)) {
        r.abandon();
        return std::nullopt;
    }
    shell::syncFolder(folder);
    return r;
}

CommitRecord::CommitRecord(CommitRecord&& o) noexcept
    : record_(std::move(o.record_)), lockFd_(std::exchange(o.lockFd_, -1)), files_(std::move(o.files_)) {
    o.record_.clear();
}

CommitRecord::~CommitRecord() { abandon(); }

void CommitRecord::abandon() noexcept {
    if (record_.empty()) return;
    removeRecord(record_);
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    std::lock_guard<std::mutex> lock(g_ownMutex);
    ownRecords().erase(record_);
    record_.clear();
}

bool CommitRecord::takeBack(const std::string& file, const std::string* keySpec) noexcept {
    for (const Listed& f : files_)
        if (f.path == file) return playBack(f, keySpec);
    return false;
}

void CommitRecord::done() noexcept { abandon(); }

std::optional<UnfinishedCommit> unfinishedCommitOf(const std::string& path) {
    const shell::FoundFolder folder = shell::openFoundFolder(parentOf(path), kRecordsFolder, shell::FoundOwner::AnyWriter);
    if (!folder.ok()) return std::nullopt;
    for (const auto& name : folder.names()) {
        const std::string recordPath = join(folder.path(), name);
        if (isOwn(recordPath)) continue;
        // Another user's record holds its files as well while it is unfinished: only its owner plays it back.
        const shell::FoundFolder record = shell::openFoundFolder(folder, name, shell::FoundOwner::AnyWriter);
        if (!record.ok()) continue;
        for (const Listed& f : readList(record, shell::FoundOwner::AnyWriter).value_or(std::vector<Listed>{}))
            if (f.path == path) {
                UnfinishedCommit u;
                u.owner = record.ownerName();
                u.running = ownerRuns(recordPath, record);
                // Named "<computer>-<process>-<number>", the computer's name perhaps with '-' in it.
                const auto last = name.find_last_of('-');
                const auto before = last == std::string::npos || last == 0 ? std::string::npos : name.find_last_of('-', last - 1);
                if (before != std::string::npos) {
                    u.host = name.substr(0, before);
                    u.pid = text::leadingWholeNumber<long>(std::string_view(name).substr(before + 1)).value_or(0);
                }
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
        const std::string recordPath = join(folder.path(), name);
        // Looked at as anyone's first: another user's record whose program runs is no concern of ours.
        const shell::FoundFolder any = shell::openFoundFolder(folder, name, shell::FoundOwner::AnyWriter);
        if (!any.ok() || ownerRuns(recordPath, any)) continue;
        const shell::FoundFolder record = shell::openFoundFolder(folder, name, shell::FoundOwner::ThisUser);
        if (!record.ok()) continue;  // another user's, named: left for its owner
        const auto files = playableList(folderIn, record);
        if (!files) continue;
        bool whole = true;
        for (const Listed& f : *files) whole = playBack(f, nullptr) && whole;
        // A file that could not be played back keeps the record, so nobody commits over it.
        if (whole) {
            removeRecord(recordPath);
            ++undone;
        }
    }
    ::rmdir(folder.path().c_str());
    return undone;
}

}  // namespace dao
