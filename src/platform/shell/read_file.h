// Reading the program's files where others may have put something under their names: a data folder
// an office shares, or anything reached through it. The one way the program opens a file to read.
//
//   std::string bytes, why;
//   if (!shell::readWholeFile(path, bytes, &why)) ... why.empty() ? missing : refused or unreadable
//   const int fd = shell::openToRead(path, &why);   // for readers of their own
//   ... shell::closeReadFile(fd);
//
// A file is taken only when it is a regular file, reached only through links of the user's or the
// system's (a link another member planted in a shared folder would have the program read, or write,
// a file of their choosing): its path is walked part by part on descriptors (reachPath), and what is
// read is the file the walk ended on, whatever is put under its name meanwhile. Nothing but a regular
// file is ever opened to read (a named pipe under its name never holds the program). A file the user chose in a dialog is the user's choice: its links are followed,
// whoever made them. What is refused is named once on the program's output and to the user by the
// next untrustedFilesToTell() (found_file.h).
//
// A file this process's database engine holds locks on is never closed under it: POSIX locks are
// the process's and end with any descriptor of the file that closes, so a reader's descriptor of
// such a file is kept open until the engine lets the file go.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>

namespace shell {

// A link on a path that neither the user nor the system owns.
struct ForeignLink {
    std::string link;   // the link itself
    std::string owner;  // its owner's name
    bool found() const { return !link.empty(); }
    // "他の利用者（owner）が置いたリンクです", or that the path passes through it.
    std::string why(const std::string& path) const;
};
// The first link of another user's on `path`: any folder on the way or the file itself, followed as
// the system follows them. Nothing found where the path leads nowhere, or where the user chose the
// file in a dialog.
ForeignLink foreignLinkOn(const std::string& path);

// What a path leads to, reached part by part on descriptors: each part is opened without following
// a link (O_PATH), and a link is followed only when it is the user's or the system's. Whatever is
// swapped under a name while the path is walked, what the walk ends on is one file, and what is
// decided about it (its type, owner, device and inode) holds for the file then opened through it.
//
//   shell::ReachedPath r = shell::reachPath(path);
//   if (r.link().found()) ... refused;  if (r.missing()) ...;  if (S_ISREG(r.status().st_mode)) fd = r.open(O_RDONLY);
class ReachedPath {
public:
    ReachedPath() = default;
    ReachedPath(ReachedPath&& o) noexcept;
    ReachedPath& operator=(ReachedPath&& o) noexcept;
    ~ReachedPath();
    // The last part was reached (fd() names it).
    bool ok() const { return fd_ >= 0; }
    // Nothing of that name: the last part (folder() then holds the folder it would lie in) or a
    // folder on the way.
    bool missing() const { return fd_ < 0 && error_ == ENOENT; }
    // An O_PATH descriptor of what was reached (a link itself where the last link was not followed).
    int fd() const { return fd_; }
    // An O_PATH descriptor of the folder the last part lies in (also where it is missing), or -1.
    int folder() const { return folderFd_; }
    const std::string& leaf() const { return leaf_; }
    // The path as the system walked it: every link followed replaced by what it names.
    std::string physicalPath() const;
    const std::string& folderPath() const { return folderPath_; }
    const struct stat& status() const { return st_; }
    // Another user's link on the way: nothing was reached.
    const ForeignLink& link() const { return link_; }
    // errno of the part that could not be reached (0 when reached).
    int error() const { return error_; }
    // What was reached, opened for reading or writing (flags as open(2) takes them; O_CLOEXEC and
    // O_NOCTTY are added): the very file reached, never what its name names by then. -1 with errno.
    int open(int flags) const;
    // Hands fd() on to the caller, who closes it.
    int release() { return std::exchange(fd_, -1); }

private:
    friend ReachedPath reachPath(const std::string& path, bool followLast);
    int fd_ = -1;
    int folderFd_ = -1;
    std::string folderPath_;
    std::string leaf_;
    struct stat st_ {};
    ForeignLink link_;
    int error_ = 0;
};
// `followLast`: a last part that is a link is followed (as open(2) does), else reached itself.
ReachedPath reachPath(const std::string& path, bool followLast = true);
// The file an O_PATH descriptor names, opened anew for I/O (flags as open(2) takes them): -1 with errno.
int reopenPathDescriptor(int pathFd, int flags);
// The name by which this process opens the very file of one of its descriptors again
// ("/proc/self/fd/N", for a library that opens files by name), or "" where the system gives none.
std::string descriptorName(int fd);

// Notes a file the user chose in a dialog (shell::chooseFile does): it is read and written through
// whatever links lead to it.
void noteChosenByUser(const std::string& path);

// `path` open to read (the descriptor blocking as usual from then on), or -1 with errno set: ENOENT
// when there is nothing, EPERM for a link of another user's on the way, EINVAL for what is not a
// regular file (those two noted as refused). *why: the reason in words naming the file ("" when missing).
int openToRead(const std::string& path, std::string* why = nullptr);
// Hears the path of every file the program goes to read (openToRead and what reads through it,
// and every database opened, shell::noteRead), whether or not it is there or can be read: for a
// test that finds out which files a screen reads. nullptr: none. Returns the previous one.
using ReadWatcher = std::function<void(const std::string& path)>;
ReadWatcher setReadWatcher(ReadWatcher watcher);
void noteRead(const std::string& path);

// Closes a descriptor of openToRead (or any descriptor of a file): kept open while this process's
// database engine holds locks on the file, closed when it lets go.
void closeReadFile(int fd);

inline constexpr std::uint64_t kAnySize = std::numeric_limits<std::uint64_t>::max();
// The whole file as openToRead takes it; one larger than `maxSize` is refused (EFBIG). False when
// missing (*why empty), refused or unreadable (*why says which and why).
bool readWholeFile(const std::string& path, std::string& out, std::string* why = nullptr, std::uint64_t maxSize = kAnySize);

// Up to `n` bytes from the start of the file as openToRead takes it; "" when it cannot be read.
std::string readFileHead(const std::string& path, std::size_t n);

// The database engine holds (or let go of) locks on the file (device, inode): called as it opens
// and closes a database file.
void noteLocksHeld(dev_t dev, ino_t ino);
void noteLocksReleased(dev_t dev, ino_t ino);
// Whether the engine of this process has the file open now.
bool locksHeld(dev_t dev, ino_t ino);

}  // namespace shell
