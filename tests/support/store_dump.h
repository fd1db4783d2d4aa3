// Every stored field of a folder of databases, row by row, as sorted lines: what a tool that
// changes stored data is checked against. A line is "<file>\t<table>\t<field>=<value>\t...", the
// file named from the folder given (sub-folders included, names as on disk), fields in the
// table's order, values as the store reads them (Null and "" kept apart). Comparing the lines of a
// folder before and after a tool shows every row it added, removed or changed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The databases are found by their extension (.mdb in any letter case); `skip` names files (as
// given in the lines) left out, such as a log the tool writes each run.
std::vector<std::string> dumpStore(const std::filesystem::path& folder,
                                   const std::vector<std::string>& skip = {});

struct StoreChanges {
    std::vector<std::string> removed;  // lines before that are not there after
    std::vector<std::string> added;    // lines after that were not there before
    bool empty() const { return removed.empty() && added.empty(); }
};
StoreChanges storeChanges(const std::vector<std::string>& before, const std::vector<std::string>& after);

// The changes as text for a failed expectation: "- line" and "+ line", at most `limit` of each.
std::string describe(const StoreChanges& changes, std::size_t limit = 40);

// Lines of one file and table (prefix match on "<file>\t<table>\t"), for the changes a tool is for.
std::vector<std::string> linesOf(const std::vector<std::string>& lines, const std::string& file,
                                 const std::string& table = {});

}  // namespace testing_support
