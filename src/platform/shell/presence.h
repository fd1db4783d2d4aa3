// Whether the locks of an office's shared data folder reach the other members who use it, found
// before the program writes there.
//
// The database engine keeps two programs from writing one file at once by locks on the file, and
// a share that does not carry them from one member to another (sshfs, a FUSE mount that does not
// forward locks, an overlay mount) hands each a lock the other holds: their saves then land over
// each other and break the file. So each program that opens a database of a folder others may
// write (one shared by its modes, or on another computer's share whatever modes it shows), or
// writes there, keeps a presence file of its own there (".merovin-present-…") that it holds a lock
// on and renews, and before it reads or writes there it looks at the others': a lock it cannot take is held, so the locks reach that
// member; one it can take belongs to a program that ended (its file is taken away) or to one whose
// locks do not reach, and then nothing is written into the folder and the refusal says which shares
// keep locks.
//
// Whether the program behind a lock that could be taken still runs is read from what its file
// holds, never from its name: its renewal stamp, which it rewrites every second and a look waits
// for (PresenceWait), so that a copy of the file (a folder copied or backed up) counts for
// nothing (once waited out, it is not waited for again while it holds the same); a program of
// this computer whose process (number and start) no longer runs is known ended without the wait,
// and one whose process is not its file's owner's is no program of the owner's. Only a regular
// file with one name in the folder, opened without following a link and without blocking, is
// read; anything else under such a name is left and named.
//
// Before all that, the mount the folder lies on is asked (mount_locks.h): a mount whose locks do
// not reach by what it is (FUSE, an overlay, NFS without locks, CIFS "nobrl") is refused whoever is
// there; the look at the members finds what the mount's type cannot tell.
//
// A program is present in a folder from its first look there, which is made as it opens a database
// of the folder (before it reads a page of it) or before it writes there otherwise, while anything of
// the folder is open and, once it wrote there, until it ends, whatever its connections do: a member
// who saves now and then is met at every look, and so is one that only reads, whose pages read
// would not show another's save where the locks do not reach. A hold that lets go at its end (a
// valuation file's opening, a tool's run: FolderPresence) takes the presence away once nothing of
// the folder is in use. Then it looks again at its next open or write there.
//
//   if (const std::string why = shell::sharedLocksRefusal(folder); !why.empty()) ... refuse with why ...
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace shell {

// The database engine opened a file of `folder` (as it reached it), or closed one.
void folderInUse(const std::string& folder);
void folderLeft(const std::string& folder);
// The same for a database the engine is about to open, looked at first as before a write: present
// there from now on. A look that finds the locks do not reach another member refuses no read; it is
// kept, and every write into the folder (sharedLocksRefusal) and every look (sharedLocksLook) is
// told it while anything of the folder stays open, since what was read meanwhile may not show that
// member's saves.
void folderOpened(const std::string& folder);
// Whether a look made so found the locks of `folder` do not reach another member, while anything
// of the folder stays open: what was read there is not to be kept for a later opening.
bool openedWhereLocksDoNotReach(const std::string& folder);
// The database engine flushed a database of `folder` it wrote: the program stays present there (a
// look that no write followed, as for a journal refused, lasts while the folder is in use).
void folderWritten(const std::string& folder);

// "" when this program may write into `folder` now: nobody else may write there (othersMayWriteInto:
// a folder of another computer's share counts whatever modes it shows), or its mount keeps locks as
// far as its type tells and the locks reached every other member present when it looked: present
// there from then on. Else why not, in Japanese, naming the mount, or the member, and the shares
// that keep locks; the program is then not present.
std::string sharedLocksRefusal(const std::string& folder);

// Why the locks of `folder` do not reach another member present there, as sharedLocksRefusal
// finds it, by a look alone: this program does not become present there and writes nothing (a
// presence of a program that ended is taken away, as by every look). For the words of a refusal
// met otherwise (a journal refused beside a file); "" where nobody else may write there, or the
// locks reach every member present.
std::string sharedLocksLook(const std::string& folder);

// A hold of a folder for a while (a tool's run, a file written over a while): looked at first, and
// present there while it lives, once refusal() is "". With `letGoAtEnd` (a valuation file's opening,
// a tool) its end takes the presence away once nothing else of the folder is in use.
class FolderPresence {
public:
    explicit FolderPresence(const std::string& folder, bool letGoAtEnd = false);
    ~FolderPresence();
    FolderPresence(const FolderPresence&) = delete;
    FolderPresence& operator=(const FolderPresence&) = delete;
    const std::string& refusal() const { return refusal_; }

private:
    std::string folder_, refusal_;
    bool letGo_ = false;
};

// Why no file may be written into `folder` now (sharedLocksRefusal); "" when it may. For what the
// program writes there outside the database engine, *hold holding the folder when given (a file
// written over a while). The user's own program folder, the
// process's private temporary folder and any folder nobody else may write are never looked at.
std::string writeRefusal(const std::string& folder, std::unique_ptr<FolderPresence>* hold = nullptr);

// How long a look waits for the renewal of another computer's program whose lock it could take,
// while this lives (a share whose locks do not reach, from another computer that is slow to renew,
// a long wait tells from one that ended).
class PresenceWait {
public:
    explicit PresenceWait(std::chrono::milliseconds wait);
    ~PresenceWait();
    PresenceWait(const PresenceWait&) = delete;
    PresenceWait& operator=(const PresenceWait&) = delete;

private:
    long long previous_;
};

}  // namespace shell
