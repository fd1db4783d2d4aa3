// What a folder holds beside the fields of its databases: every file and folder under it by name,
// with its bytes, its time of last change and its mode. Two uses:
// - a tool's test takes it of everything outside the program and data folders (the source files
//   and folders the test hands the tool, the place it exports to) before and after the run, so a
//   tool that renames, writes, deletes or adds anything there is seen (OutsideFiles; the
//   program's presence files in a shared folder, which come and go as it opens the folder's
//   databases, are left out);
// - the untouched-forms compare takes it of the program and data folders to find the files a
//   visit wrote, and compares their fields (store_dump.h) or bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct FileState {
    bool folder = false;
    std::uintmax_t size = 0;
    std::uint64_t digest = 0;      // of the bytes (files taken with their bytes)
    std::int64_t changedAt = 0;    // time of last change, in the file system's own unit
    unsigned mode = 0;             // permission bits
    std::uint64_t inode = 0;       // a file replaced by another under its name has another one
    bool operator==(const FileState&) const = default;
};

// By path relative to the root ("SOUZO/0001/SO_03.MDB"). `skip` leaves out paths relative to the
// root and everything beneath them. Without `bytes` files are told apart by size, time, mode and
// inode only (cheap enough to take after every step of a long walk).
using FolderState = std::map<std::string, FileState>;
FolderState folderState(const std::filesystem::path& root, const std::vector<std::string>& skip = {}, bool bytes = true);

// What differs, one line each: "+ path" (added), "- path" (gone), "~ path: bytes, time, mode".
std::vector<std::string> folderChanges(const FolderState& before, const FolderState& after);

// Everything under `root` but the folders named in `inside` (relative to root: the program and
// data folders, the target the user chose), as it stands when made; changes() tells what of it
// differs now, "" when nothing does.
//
//   testing_support::OutsideFiles outside(dir.path(), {"program", "SOUZO", "MST", "MST_KAN"});
//   ... the tool runs ...
//   EXPECT_EQ(outside.changes(), "");
class OutsideFiles {
public:
    OutsideFiles(std::filesystem::path root, std::vector<std::string> inside);
    std::string changes() const;

private:
    std::filesystem::path root_;
    std::vector<std::string> inside_;
    FolderState before_;
};

}  // namespace testing_support
