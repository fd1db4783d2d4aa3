// An office's data folder shared by a group, for a tool's test: the data folders given to a group
// the user belongs to as docs/shared-folder.md tells an office to (folders 2770, files the group's to write),
// the umask 022 while it stands, and the program folder the user's alone (0700). After the tool's
// run, problems() names every entry made or replaced in the data folders that the group may not
// write (or that is not the group's), and every entry of the program folder that others may write.
//
//   testing_support::SharedDataFolders shared({dir.path() / "SOUZO"}, dir.path() / "program");
//   ... the tool runs ...
//   EXPECT_EQ(shared.problems(), "");
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/folder_state.h"

namespace testing_support {

class SharedDataFolders {
public:
    SharedDataFolders(std::vector<std::filesystem::path> dataFolders, std::filesystem::path programFolder);
    ~SharedDataFolders();
    SharedDataFolders(const SharedDataFolders&) = delete;
    SharedDataFolders& operator=(const SharedDataFolders&) = delete;

    // The group: one the user belongs to besides their own where there is one (root: one of its own).
    gid_t group() const { return group_; }
    // "path: mode 0644 group 0" for each entry at fault, one a line; "" when none is.
    std::string problems() const;
    // The group given to what is there now (entries a test made itself after the start).
    void shareAgain();

private:
    std::vector<std::filesystem::path> data_;
    std::filesystem::path program_;
    std::vector<FolderState> before_;
    FolderState programBefore_;
    gid_t group_;
    mode_t umask_;
};

}  // namespace testing_support
