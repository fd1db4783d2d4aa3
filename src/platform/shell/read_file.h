// Reading the program's files where others may have put something under their names: a data folder
// an office shares, or anything reached through it. The one way the program opens a file to read.
//
//   std::string bytes, why;
//   if (!shell::readWholeFile(path, bytes, &why)) ... why.empty() ? missing : refused or unreadable
//   const int fd = shell::openToRead(path, &why);   // for readers of their own
//   ... shell::closeReadFile(fd);
//
// A file is opened without blocking (a named pipe under its name never holds the program) and taken
// only when it is a regular file; it is reached only through links of the user's or the system's (a
// link another member planted in a shared folder would have the program read, or write, a file of
// their choosing). A file the user chose in a dialog is the user's choice: its links are followed,
// whoever made them. What is refused is named once on the program's output and to the user by the
// next untrustedFilesToTell() (found_file.h).
//
// A file this process's database engine holds locks on is never closed under it: POSIX locks are
// the process's and end with any descriptor of the file that closes, so a reader's descriptor of
// such a file is kept open until the engine lets the file go.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <limits>
#include <string>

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

// Notes a file the user chose in a dialog (shell::chooseFile does): it is read and written through
// whatever links lead to it.
void noteChosenByUser(const std::string& path);

// `path` open to read (the descriptor blocking as usual from then on), or -1 with errno set: ENOENT
// when there is nothing, EPERM for a link of another user's on the way, EINVAL for what is not a
// regular file (those two noted as refused). *why: the reason in words naming the file ("" when missing).
int openToRead(const std::string& path, std::string* why = nullptr);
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
