// Writing files that replace others, safely: the one way the program replaces a file.
//
//   shell::SafeWriter w(target);          // unique temporary beside the target, created exclusively
//   w.write(bytes); ...                   // every write checked; the first failure sticks
//   if (!w.commit()) ... w.errorText();   // fsync, close checked, rename over the target, fsync folder
//
// A failure at any step removes the temporary and leaves the target as it was. Temporaries are
// named ".~<target name>.<host>-<pid>-<random>.tmp", created with O_EXCL and O_NOFOLLOW (a link
// planted under a temporary's name is never written through), and removeStaleTemporaries finds
// the ones of processes of this machine that no longer run. A new file gets the mode 0666 less the
// umask; a replaced file keeps its mode. A file opened FileAccess::OwnerOnly is 0600 either way
// (a key, a user's cases: a replaced file readable by others must not hand the new content on),
// but in an office's shared folder (isSharedFolder), where the group has the owner's share (0660);
// a FileAccess::Secret is 0600 everywhere. A copy of a file that only its owner may read is made
// OwnerOnly too. A target that is a symbolic link of the user's (or the system's) is written
// through to the file it names, as an in-place write would; another user's link is refused. The
// target's path is walked once (reachPath), and the temporary is made, and takes the target's name,
// in the folder that walk ended in: a link put in place of the target or of a folder on the way
// since leads the write nowhere else.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shell {

class Digest;
class FolderPresence;

// A folder that its group may write, or whose new entries take its group (set-group-id), is shared:
// what the program makes in it is the group's to read and write as well (a folder also to enter),
// whatever the umask took away, as an office's shared data folder asks. Elsewhere (the user's own
// program folder) the umask decides. Only what this process owns is changed; errors are ignored.
// A set-group-id folder's entries are its group's: an entry moved in from elsewhere is given that
// group (and a folder the bit) as one made there would have. A folder that anyone may write and
// whose entries only their owners may remove (the system's temporary folder) is no office's share.
// The user's own program folder and everything below it is never shared, whatever its bits: a
// set-group-id bit (or a group's right to write) found on it gives nobody else a share of the
// user's settings, keys and data.
bool isSharedFolder(const std::string& folder);
// Whether users other than this one may write into the folder, as far as the program can tell:
// a shared folder, one anyone may write, or a folder of a network's or FUSE file system (a share
// mounted from another computer), whose modes and owner are what the mount shows, not who writes
// there. The user's own program folder never.
bool othersMayWriteInto(const std::string& folder);
// A file system kept on this computer's own disks (or in its memory), not sent on to another
// computer or to a program (FUSE), by its statfs type and the device number of a file on it.
bool onThisComputersDisk(unsigned long fileSystemType, dev_t device);
// Names the user's own program folder (set once at start, before anything is written).
void setOwnFolder(const std::string& folder);
// That folder, resolved; "" while none is named.
std::string ownFolder();
// Names the work folders in which what the user's files hold is laid out for a moment (an archive
// of cases unpacked, a backup made): they and every folder made inside them are their owner's alone
// (0700), whatever mode the maker asks for and whatever the umask.
void setPrivateWorkFolders(const std::vector<std::string>& folders);
// Whether a folder named `name` made in `parent` is, or lies in, one of them.
bool inPrivateWorkFolder(const std::string& parent, const std::string& name);
// What the process makes is writable by its user alone, whatever the session's umask (000 would
// make databases, settings and folders writable by everyone, and a folder the group may write
// counts as shared): the umask keeps the group's and others' write. An office's shared folder gets
// its group's share from shareWithFolder all the same. Called at start, before any thread.
void keepOthersFromWriting();
void shareWithFolder(int fd, const std::string& folder);
void shareWithFolder(const std::string& path);
// What was moved into a folder from elsewhere (a staging folder of a run), with all it holds:
// shared as if it had been made where it lies now.
void shareTreeWithFolder(const std::string& path);

// The one way to make a file outside SafeWriter (every file of the program is made by the routines
// here, so that a shared folder's share is never forgotten): opens `path` to write, making it when
// missing (flags as open(2) takes them; O_CREAT, O_CLOEXEC and O_NOFOLLOW are added: a link at the
// name is never written through, nor another user's link on the way: the file is made in the
// folder the path was walked to). A file made here is shared with a shared folder. The descriptor,
// or -1 with errno set: EBUSY where the folder's locks do not reach another member who uses it
// (writeRefusal), createRefusal() then saying so in words.
int createFile(const std::string& path, int flags, unsigned mode = 0666);
// Why this thread's last createFile, createTemporaryFile, createTemporaryFolder or createFolder
// was refused with EBUSY; "" after any other outcome.
std::string createRefusal();
// For the routines that make something else in a folder (a folder): true, errno EBUSY and
// createRefusal() saying why for `path`, where writeRefusal refuses `folder`.
bool createRefusedIn(const std::string& folder, const std::string& path);
// The same in a folder opened before (an O_PATH descriptor of reachPath will do), `name` one entry
// of it, made exclusively with `mode` exactly, whatever the umask and not shared: a database's
// journal, which takes its database's mode.
int createFileAt(int folderFd, const std::string& name, int flags, unsigned mode);
// A new file of a unique name made from `pattern`, whose six characters before the last
// `suffixLength` are "XXXXXX" (as mkstemps takes it): the descriptor with the pattern filled in,
// or -1 with errno set. Shared as createFile's.
int createUniqueFile(std::string& pattern, int suffixLength = 0);

// Who may read a file that the helper writes.
enum class FileAccess {
    Usual,      // a new file 0666 less the umask, a replaced one keeps its mode
    OwnerOnly,  // 0600 whether new or replaced: files that hold a user's cases
    Secret,     // 0600 everywhere, in a shared folder too: a key, a sealed password
};

class SafeWriter {
public:
    SafeWriter();
    // Opens at once; check ok().
    explicit SafeWriter(const std::string& target, FileAccess access = FileAccess::Usual);
    ~SafeWriter();  // discards what was not committed
    SafeWriter(const SafeWriter&) = delete;
    SafeWriter& operator=(const SafeWriter&) = delete;

    // Creates the temporary beside the target. False when the folder is missing or read-only, or
    // when the target exists and is not a regular file (or cannot be written). A new target gets
    // newFileMode less the umask.
    bool open(const std::string& target, unsigned newFileMode = 0666);
    bool open(const std::string& target, FileAccess access);
    bool write(const void* data, std::size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }

    // Makes the written bytes the target's content: false (and the target untouched) on any failure.
    bool commit();
    // The same, but the target must not exist when the temporary is moved into place: a file that
    // appeared meanwhile is never replaced (error EEXIST).
    bool commitNew();
    // Drops the temporary; the target stays as it was.
    void discard();
    // For many files at once (copyFilesSafely): closes the temporary without flushing it; a later
    // commit() moves it into place without flushes of its own, so the caller must have flushed the
    // file system in between.
    bool closeUnflushed();

    // True while open and without failure.
    bool ok() const { return fd_ >= 0 && error_ == 0; }
    int fd() const { return fd_; }
    // For a replacement (shell::Replacement): the temporary is made in `workFolder`, a folder on the
    // target's disk, instead of beside the target; the target's mode, owner and sharing are its as
    // open() gives them. release() then hands the temporary over instead of commit().
    bool openIn(const std::string& workFolder, const std::string& target, FileAccess access = FileAccess::Usual);
    bool openIn(const std::string& workFolder, const std::string& target, unsigned newFileMode);
    // Flushes and closes the temporary and gives it up (the writer no longer removes it): its path,
    // or "" on any failure (the temporary removed).
    std::string release();
    // The next `size` bytes of the open file `source` appended, copied by the system (in the
    // kernel, or shared blocks where the disk can) without passing through the program; each piece
    // a step a test may fail (shell::faults). The bytes are not digested: a replacement reads such a
    // copy back against its source.
    bool copyFrom(int source, std::uint64_t size);
    // From now on the written bytes are digested (digest(): their SHA-256), so that they can be read
    // back; and every write is a step a test may fail (shell::faults).
    void keepDigest();
    std::string digest() const;

    // For writers that need a path (libraries that open files by name): the temporary's path.
    const std::string& temporaryPath() const { return temp_; }
    const std::string& target() const { return target_; }
    std::uint64_t bytesWritten() const { return written_; }
    // errno of the first failure (0 while none); a Japanese description naming the target.
    int error() const { return error_; }
    const std::string& errorText() const { return errorText_; }
    // Marks the writer failed from outside (a library that wrote to temporaryPath() reported an error).
    void fail(int err, const std::string& why);

private:
    bool finish(bool replace);
    bool writeRaw(const void* data, std::size_t size);
    // Every opening comes here, never compiled into its callers: the check of the program's calls
    // (scripts/check-file-replacing.py) judges each call of it as a writer opened on its target.
    [[gnu::noinline]] bool openFor(const std::string& target, unsigned newFileMode, FileAccess access,
                                   const std::string& workFolder = {});
    int tempFolder() const { return workFolder_ >= 0 ? workFolder_ : folder_; }
    void letGoOfFolders();  // the work folder's descriptor, the presence in the target's folder

    int fd_ = -1;
    std::string target_;   // the resolved target (links followed)
    std::string temp_;
    // The target's folder as its path was walked (an O_PATH descriptor): the temporary is made in
    // it and takes the target's name there, whatever is put in place of a folder on the way since.
    int folder_ = -1;
    int workFolder_ = -1;  // where the temporary is when not beside the target (openIn)
    // Present in the target's folder until the target is written or given up: the folder's locks
    // reach every other member who uses it meanwhile.
    std::unique_ptr<FolderPresence> present_;
    std::string tempName_, targetName_;
    std::shared_ptr<Digest> digest_;
    std::uint64_t written_ = 0;
    int error_ = 0;
    std::string errorText_;
    bool existed_ = false;
    unsigned mode_ = 0;
    bool unflushed_ = false;
};

// Replaces (or creates) the file with the bytes. False on any failure, with the reason in *why.
bool writeFileSafely(const std::string& target, std::string_view bytes, std::string* why = nullptr,
                     FileAccess access = FileAccess::Usual);

// Copies a regular file through a SafeWriter: the old target stays whole until the copy is
// complete. A new target takes the source's permission bits less the umask; the copy of a source
// only its owner may read is 0600 whether new or replaced. 0 or errno.
int copyFileSafely(const std::string& source, const std::string& target, std::string* why = nullptr);
// The same, the copy made as the program makes a file of its own (a work copy of a file brought
// in, whose mode says nothing of the copy's): as `access` gives it, whatever the source's mode.
int copyFileAs(const std::string& source, const std::string& target, FileAccess access, std::string* why = nullptr);

// For shell::Replacement: the copy of copyFileSafely into `w` opened in `workFolder` for `target`
// (openIn), made by the system (SafeWriter::copyFrom); 0 or errno (*why says what failed).
int copyIntoWorkFolder(const std::string& source, const std::string& target, const std::string& workFolder, SafeWriter& w,
                       std::string* why = nullptr, FileAccess access = FileAccess::Usual);
// Makes a file of the user's readable and writable by its owner alone (0600) whatever the umask
// gave it, or in an office's shared folder by its group as well, as a file written for its owner
// only is: what holds the office's personal data. Another's file, a link or no file is left alone.
void keepPrivate(const std::string& path);
// A name for a temporary of `stem` (as SafeWriter and createTemporaryFolder give them), not yet made.
std::string newTemporaryName(std::string_view stem);

// Copies many files as copyFileSafely does each, with one flush of the disk for all of them instead
// of one per file: every copy is written whole to its temporary, the file systems are flushed once,
// then each temporary takes its target's name. One result per copy (0 or errno); a failed copy
// leaves its target as it was. Without `replace` a target that is there (or appears meanwhile) is
// never replaced (EEXIST).
// `prepare`, when given, is shown each copy's temporary once it is whole, before the flush (a
// database given an identity of its own there): 0, or the errno that fails that copy.
std::vector<int> copyFilesSafely(const std::vector<std::pair<std::string, std::string>>& copies, bool replace = true,
                                 const std::function<int(const std::string& temporary, const std::string& target)>& prepare = {});

// For files of a scratch folder of ours that are on the disk already and never written in place
// again (an archive's extraction flushes each file it makes): as copyFilesSafely, but a source on its
// target's disk becomes the target under a second name (a hard link) instead of a copy of its bytes;
// the rest are copied. The old targets stay whole until each new one takes its name, and the names are
// on the disk when it returns; one result per file (0 or errno).
std::vector<int> placeFilesSafely(const std::vector<std::pair<std::string, std::string>>& copies);

// A unique empty temporary file beside `target` (same naming and creation rules as SafeWriter),
// for engines that build a file by name (databases). Returns its path, or "" with *err set.
std::string createTemporaryFile(const std::string& target, int* err = nullptr);
// A unique temporary folder inside `parent` (mode 0700), named so that stale ones are found.
std::string createTemporaryFolder(const std::string& parent, std::string_view stem, int* err = nullptr);
// A folder where no other user may take a name away (and so put a link or a folder of theirs where
// a folder of the user's was), nor in any folder above it: each is the system's or the user's, and
// one that others may write keeps each name its owner's (the sticky bit). Its path with no link in
// it, or "" when it is not one.
std::string folderNobodyElseMovesIn(const std::string& folder);
// The machine's temporary folder (TMPDIR when it names one, else /tmp), by its path with no link in
// it: every user of the machine may make names there and hold its locks, so nothing of the program
// is put there but a folder of the user's own (createTemporaryFolder, privateTemporaryFolder). Only
// a folder where no other user may take a name away, nor in any folder above it (each the system's
// or the user's, and sticky where others may write it): elsewhere another user could move the
// user's folder aside and put a link to a folder of theirs in its place between a look at it and
// its use. "" when neither is one.
std::string systemTemporaryFolder();
// A folder of this process's user alone (0700) in the machine's temporary folder, made at its first
// use (and again should it go) and removed as the process ends: what waits there for a moment (a
// print on its way to the queue, a picture of a window) is never where another user of the machine
// can read it, hold its lock or put a name in its way. "" when it cannot be made. The first use
// removes those of this user's processes that no longer run (removeDeadTemporaryFolders).
std::string privateTemporaryFolder();
// Whether `path` lies in this process's private temporary folder (nothing there outlives the process).
bool inPrivateTemporaryFolder(const std::string& path);
// Removes the folders of this user's own (createTemporaryFolder's) that processes of this machine
// which no longer run left in the machine's temporary folder, with all they hold, and those an
// older program made there as `olderForm` and six characters (mkdtemp's) once an hour old; nothing
// there is waited for or locked.
void removeDeadTemporaryFolders(std::string_view olderForm);
// A temporary folder (createTemporaryFolder) that goes, with whatever it holds, when its owner does:
// a run's work files never stay beside what the run made, and a run that dies leaves only a
// temporary that removeStaleTemporaries finds.
class TemporaryFolder {
public:
    TemporaryFolder(const std::string& parent, std::string_view stem);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    // False when the folder could not be made.
    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Renames without ever replacing: false with *err = EEXIST when `to` exists.
bool renameNoReplace(const std::string& from, const std::string& to, int* err = nullptr);
// The same for two names in one folder opened before.
bool renameNoReplaceAt(int folderFd, const std::string& from, const std::string& to, int* err = nullptr);
// A scratch folder holds private copies that their owner flushes to the disk once, before they take
// their place, and throws away after a crash (core::FileWorkSet). A SafeWriter whose target lies in
// one leaves the flushes to that owner: a folder of many small writes otherwise waits
// for the disk at every one. Registered while the folder is in use.
void addScratchFolder(const std::string& folder);
void removeScratchFolder(const std::string& folder);
bool inScratchFolder(const std::string& path);

// fsync of a folder (after a rename in it); errors ignored.
void syncFolder(const std::string& folder);
// fsync of a whole file by path; false on failure.
bool syncFile(const std::string& path);
// Gives `replacement` the mode, owner and group of `current` before it takes its place (owner and
// group where permitted; where they cannot be kept, the mode loses the group and other bits, so a
// private file never becomes readable by others). False when `current` cannot be read.
bool keepFileAttributes(const std::string& current, const std::string& replacement);

// True for a name that SafeWriter, createTemporaryFile or createTemporaryFolder gives (with the
// "-journal", "-wal" or "-shm" companions a database engine adds).
bool isTemporaryName(std::string_view name);
// True for a temporary (isTemporaryName) of a process of this machine that no longer runs.
bool isStaleTemporary(std::string_view name);
// True for a temporary of a process of this machine, running or not.
bool isTemporaryOfThisMachine(std::string_view name);
// True for a temporary of this very process (one it could not remove when a folder became read-only).
bool isTemporaryOfThisProcess(std::string_view name);
// Removes from the folder (not its sub-folders) this user's temporaries of processes of this
// machine that no longer run and, in the program and data folders a start clears (and only there:
// elsewhere such names may be anyone's), the older forms the program used to leave (database
// ".building" files of dead processes, hour-old ".<name>.ini.XXXXXX" profile temporaries). Returns
// how many went.
int removeStaleTemporaries(const std::string& folder);
// How many of this user's temporaries of other processes of this machine the folder holds
// (replacements' work folders included: one kept for its old files among them), those of a process
// that runs under the name's process id too: that may be another program that took the id.
int leftTemporariesIn(const std::string& folder);

}  // namespace shell
