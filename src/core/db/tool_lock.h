// The lock a file-wide tool (number change, deletion, re-creation, upgrade, password change) holds
// on a folder for its whole run, so that a second program on the same data folder (another window,
// another computer on a shared folder) neither saves into files being swapped nor recovers a
// journal whose writer still runs.
//
// The lock is an advisory lock on a file of the folder, held while the tool runs; the file also
// names the holder (host and process id) for messages, and where the file system has no locks that
// record decides: a live process of this computer, or any process of another, holds it.
//
//   auto lock = core::ToolLock::acquire(core::FolderLockFile(folder), "標準地番号一括変換");
//   if (!lock) ... core::ToolLockBusyText(folder) ...
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shell {
class FolderPresence;
}

namespace core {

// What a lock's record says of its holder, and who wrote it as the file system has it.
struct LockHolder {
    std::string host;  // the computer's name
    long pid = 0;
    std::string what;  // the tool
    std::string owner;          // the record's owner (a user's name, or their number)
    long long written = 0;      // when it was written (seconds since the epoch)
    // Why the lock could not be taken at all (what stands under its name is no lock: a named pipe,
    // a link, another user's file this user may not write), said to the user; "" when a program holds it.
    std::string refused;
};

class ToolLock {
public:
    // The lock on `lockFile` for this process (taken again by the same process it is shared);
    // nullptr when another live program holds it, or when what stands under its name cannot be
    // taken as the lock (`holder` then names the one or says the other when given): a tool never
    // runs without the folder's lock. A folder's lock is not had either while a save of another
    // program over several files of the folder is unfinished (`holder` says whose), nor where the
    // folder's locks do not reach another member who uses it (shell::sharedLocksRefusal).
    static std::unique_ptr<ToolLock> acquire(const std::string& lockFile, const std::string& what,
                                             LockHolder* holder = nullptr);
    ~ToolLock();
    ToolLock(const ToolLock&) = delete;
    ToolLock& operator=(const ToolLock&) = delete;

private:
    explicit ToolLock(std::string file);
    static std::unique_ptr<ToolLock> acquireFile(const std::string& lockFile, const std::string& what, LockHolder* holder);
    std::string file_;
    // The program present in the folder for the tool's run: its locks reach every member there.
    std::unique_ptr<shell::FolderPresence> presence_;
};

// The lock file of a folder for file-wide tools.
std::string FolderLockFile(const std::string& folder);
// The holder when a live program other than this one holds the lock; nullopt when free.
std::optional<LockHolder> LiveHolder(const std::string& lockFile);
// Removes the folder's lock file when no live program holds it (one that died left it); true when
// it went. A file held by this program or by another live one stays, and so does what is no lock
// of this user's to remove (a link, a named pipe, another user's file it may not write): named.
bool ClearStaleLock(const std::string& folder);
// "利用者 owner のプログラム（記録の上ではコンピュータ名 host、プロセス番号 pid、what）": the owner of the
// lock as the file system has it, what its record says as the record's claim; for a lock that
// could not be taken at all, why.
std::string HolderText(const LockHolder& holder);
// What a tool that did not get the lock says: `busy`, `between` and the holder, or why the lock
// could not be taken.
std::string LockRefusedText(const std::string& busy, const LockHolder& holder, const std::string& between = "\n");
// Who else has a valuation file open. Each program that opens one keeps a record in the file's
// folder (".merovin-open-<computer>-<process>"), locked while it has the file open, that names
// its user (`what`) and computer; a record nobody holds locked is not counted and, when it is this
// user's, goes, whichever computer wrote it (where the file system keeps no locks: one of this
// computer whose process ended, or runs but started after the record was written); another user's
// is theirs, left where it is and named. What is under such a name but no record (a link, a named
// pipe) is not counted and is named.
// Opening a file notes it (a file noted before is let go); closing it lets it go.
void NoteValuationFileOpen(const std::string& folder);
void NoteValuationFileClosed();
std::vector<LockHolder> OthersWithValuationFileOpen(const std::string& folder);
// "利用者 taro（コンピュータ名 pc1、プロセス番号 1234）", one line each: the user is the record's
// owner; a record naming another user says so as its claim ("利用者 jiro（記録の上では利用者 社長、
// コンピュータ名 otherpc、プロセス番号 1）").
std::string OpenByOthersText(const std::vector<LockHolder>& others);

// Puts the guard in force that refuses a save into a folder a live tool of another program holds
// (the database layer asks it at every commit).
void InstallToolWriteGuard();

}  // namespace core
