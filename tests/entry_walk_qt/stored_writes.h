// What a form may write to the stored data as it is opened and left without a key typed, each with
// why it may: the untouched-forms compare and the gesture fuzz's clicks-only hand hold the forms to
// it. And the databases of a folder held against a pristine copy of it, field by field.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/folder_state.h"

namespace stored_writes {

// What a visit may write: the file (its path from the test's folder, "*" at the end for any file
// the path begins with; "<form>" in it stands for the form visited), a part of the changed line (a
// database line, or "[section] key=value" of a settings file; "" for any; "<form>" as in the file)
// and why it may. `firstUse`: only the first time the form is opened over the file; `made`: only
// into a file the visit made (one that was there keeps every field).
struct Allowed {
    const char* file;
    const char* line;
    const char* why;
    bool firstUse = false;
    bool made = false;
};

const std::vector<Allowed>& allowedWrites();
// The entry that lets `form` write `line` (of a database or settings file) into `file`; nullptr
// when none does. `first`: the form is opened over the file for the first time; `made`: the visit
// made the file.
const Allowed* allowedAs(const std::string& file, const std::string& line, const std::string& form, bool first, bool made = true);

// Every database under `root` (by its extension) against the same file under `pristine`, the copy
// the folder was made from: `mark` takes which files stand as they are, `changes` gives the lines of
// the databases written since ("<file>: + <line>", "<file>: - <line>", "<file>: - file") that no
// entry of the list lets `form` write.
class StoreAgainstCopy {
public:
    StoreAgainstCopy(std::filesystem::path root, std::filesystem::path pristine);
    void mark();
    std::vector<std::string> changes(const std::string& form);

private:
    const std::vector<std::string>& pristineDump(const std::string& name);
    std::filesystem::path root_, pristine_;
    testing_support::FolderState marked_;
    std::map<std::string, std::vector<std::string>> dumps_;
};

}  // namespace stored_writes
