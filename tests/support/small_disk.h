// Targets that fail as a user's do, for the tests of tools that write over what a user has: a disk
// of a chosen size that fills up (a tmpfs mounted over a folder, which needs root), and a folder
// that becomes read-only in the middle of a run.
//
//   testing_support::SmallDisk stick(dir.file("stick"), 256 * 1024);   // ok() false: no root, skip
//   { testing_support::ReadOnlyFolder ro(dir.file("usb")); ...the run meets it... }
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

// A file system of `bytes` (rounded up to whole pages) mounted over the folder, which is made
// when missing; unmounted again, with what it holds, when the object goes.
class SmallDisk {
public:
    SmallDisk(std::string folder, std::uint64_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    // False when it could not be mounted (not root): the test says so and skips.
    bool ok() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_ = false;
};

// While it lives, nothing can be made, renamed or removed in the folder: immutable for root (whom
// the mode does not stop), read-only by its mode for another user. effective() says whether a file
// made in it now fails.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool effective() const;

private:
    void set(bool on);
    std::string folder_;
};

}  // namespace testing_support
