// What the program finds of its own housekeeping in a folder others may write (an office's shared
// data folder): commit records, locks, records of who has a file open, lists of work files, work
// journals. Anyone who may write the folder may have put any of them there under its name, so none is
// taken by its name: the routines here decide, by owner, type and place, whether one may be read,
// and whether what it names lies in its folder. Every reader of such a file goes through them.
//
//   shell::FoundFolder records = shell::openFoundFolder(folder, ".merovin-commits", shell::FoundOwner::AnyWriter);
//   shell::FoundFile list = shell::openFoundFile(records, "list", {shell::FoundOwner::ThisUser});
//   if (list.ok()) ... list.readAll() ...
//
// A file is opened without following a link and without blocking (a named pipe under the name never
// holds the program), and taken only when it is a regular file of the owner the rules ask for and no
// larger than they allow. What is refused is never read, is left where it is, and is named: once on
// the program's output, and to the user by the next untrustedFilesToTell().
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace shell {

// The names of the program's housekeeping files, here alone (a check of the sources finds no other).
inline constexpr const char* kFolderLockName = ".merovin-lock";        // a folder's tool lock
inline constexpr const char* kOpenRecordPrefix = ".merovin-open-";     // + computer "-" process: who has a file open
inline constexpr const char* kPresencePrefix = ".merovin-present-";    // + a drawn name: a program writing there (presence.h)
inline constexpr const char* kCommitRecordsName = ".merovin-commits";  // the records of commits of several files
inline constexpr const char* kWorkFileListName = ".merovin-workfiles"; // the work files a folder holds
inline constexpr const char* kRestoreJournalName = ".merovin-restore"; // a restore's journal, in its staged set
inline constexpr const char* kFileWorkStem = "filework";                // a tool's work folder ".~filework.…tmp"
inline constexpr const char* kReplacingNotesName = ".merovin-replacing"; // the program folder's notes of running replacements
inline constexpr const char* kCaseRestoreNotesName = ".merovin-case-restore"; // the program folder's notes of case restores whose drawings follow
// + a replacement's work folder name: the identity its note in the program folder knows the disk by
inline constexpr const char* kDiskMarkPrefix = ".merovin-disk-";
inline constexpr const char* kEndedPresencesName = ".merovin-presences-ended"; // the program folder's presences waited out unrenewed
inline constexpr const char* kWorkJournalName = "JOURNAL";              // a work folder's journal
// + a random part: the name a journal found not to be its file's takes for the moment it is taken
// away (never read: what lies under it is removed or given its name back at once).
inline constexpr const char* kJournalAsidePrefix = ".merovin-aside-";

// Every housekeeping name found in a data folder (`prefix`: the start of the names), for the test
// that plants each kind of file under each of them there.
struct HousekeepingName {
    const char* name;
    bool prefix;
};
inline constexpr HousekeepingName kDataFolderHousekeeping[] = {
    {kFolderLockName, false},    {kOpenRecordPrefix, true},     {kCommitRecordsName, false},
    {kWorkFileListName, false}, {".~filework.", true},          {kPresencePrefix, true},
    {kDiskMarkPrefix, true},
};

// Whose a housekeeping file must be to be taken.
enum class FoundOwner {
    ThisUser,   // it directs what the program does to files (a commit record, a work journal)
    AnyWriter,  // it only tells something (a lock, an open record, a list of work files): anyone
                // who may write the folder made it as well as this user
};

struct FoundRules {
    FoundOwner owner = FoundOwner::ThisUser;
    std::uint64_t maxSize = 64 * 1024;
    bool write = false;  // opened to read and write (a lock taken on it)
};

// What a look found under a name: open (ok), nothing there (missing), or refused with why.
class Found {
public:
    Found() = default;
    Found(Found&& o) noexcept;
    Found& operator=(Found&& o) noexcept;
    ~Found();
    bool ok() const { return fd_ >= 0; }
    // Nothing of that name (not a refusal).
    bool missing() const { return missing_; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    const struct stat& status() const { return st_; }
    // Why it was not taken, in the words of the message ("名前付きパイプです"); "" when taken or missing.
    const std::string& refusal() const { return refusal_; }
    // The name of its owner on this computer (the number where it has none).
    std::string ownerName() const;

protected:
    int fd_ = -1;
    bool missing_ = false;
    std::string path_;
    struct stat st_ {};
    std::string refusal_;
};

// A folder found inside another one, open as a folder.
class FoundFolder : public Found {
public:
    // Its entries' names, "." and ".." left out.
    std::vector<std::string> names() const;

private:
    friend FoundFolder openChosenFolder(const std::string&);
    friend FoundFolder openFoundFolder(const FoundFolder&, const std::string&, FoundOwner);
};

// A housekeeping file found in a folder, open to read.
class FoundFile : public Found {
public:
    // The whole content (at most the rules' size); "" when not taken.
    std::string readAll() const;
    // Hands the descriptor on to the caller, who closes it.
    int release();

private:
    friend FoundFile openFoundFileIn(int, const std::string&, const std::string&, const FoundRules&);
    std::uint64_t maxSize_ = 0;
};

// A folder the user chose (a data folder) as it is, a link to it followed: where housekeeping files are looked for.
FoundFolder openChosenFolder(const std::string& folder);
// `name` (one entry: no '/', not "." or "..") in `folder`, or in a folder found before. A folder is
// taken as a folder and not a link, of the owner asked for; one refused is named.
FoundFolder openFoundFolder(const std::string& folder, const std::string& name, FoundOwner owner);
FoundFolder openFoundFolder(const FoundFolder& folder, const std::string& name, FoundOwner owner);
FoundFile openFoundFile(const std::string& folder, const std::string& name, const FoundRules& rules = {});
FoundFile openFoundFile(const FoundFolder& folder, const std::string& name, const FoundRules& rules = {});
// The same on a folder the caller opened itself (its path for the names in messages).
FoundFile openFoundFileIn(int folderFd, const std::string& folderPath, const std::string& name, const FoundRules& rules);

// A housekeeping entry of the user's own made inside a folder opened before (a commit record and
// its files): exclusively, never through a link, for its owner alone whatever the umask (0700,
// 0600) and not shared with the folder's group; the caller lets the group read it once it is whole.
// makeOwnFolderIn: 0 or errno; makeOwnFileIn (flags as open(2) takes them): the descriptor, or -1
// with errno set.
int makeOwnFolderIn(int folderFd, const std::string& name);
int makeOwnFileIn(int folderFd, const std::string& name, int flags);

// The entry's name when `path`, as a housekeeping file wrote it, names an entry directly inside
// `folder` (the same folder on the disk, whatever the spelling of the path); "" when it names
// anything elsewhere.
std::string entryInFolder(const std::string& folder, const std::string& path);

// The name of a file's owner on this computer (the number where it has none).
std::string userNameOf(uid_t uid);

// Why what has `mode` is not taken as the file (or folder) asked for: "名前付きパイプです", "リンクです" ...
std::string typeRefusal(mode_t mode, bool wantFolder = false);

// Names a housekeeping file (or what it names) that was found and not used, with why: told once on
// the program's output, and kept until untrustedFilesToTell() hands it on. With what was found
// (`seen`), another file put under the same name later is told again.
void noteUntrustedFile(const std::string& path, const std::string& why, const struct stat* seen = nullptr);
// "path（why）", one an entry, noted since the last call; the next call starts anew.
std::vector<std::string> untrustedFilesToTell();

}  // namespace shell
