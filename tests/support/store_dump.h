// Every stored field of a folder of databases, row by row, as sorted lines (the records the program
// keeps beside a page's rows among them): what a tool that changes stored data is checked against. A line is "<file>\t<table>\t<field>=<value>\t...", the
// file named from the folder given (sub-folders included, names as on disk), fields in the
// table's order, values as the store reads them (Null and "" kept apart). Comparing the lines of a
// folder before and after a tool shows every row it added, removed or changed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dao {
class Database;
class Variant;
}  // namespace dao

namespace testing_support {

// The databases are found by their extension (.mdb in any letter case); `skip` names files (as
// given in the lines) left out, such as a log the tool writes each run.
std::vector<std::string> dumpStore(const std::filesystem::path& folder,
                                   const std::vector<std::string>& skip = {});
// The lines of one database, its file named `name` in them (sorted).
std::vector<std::string> dumpDatabase(const std::filesystem::path& file, const std::string& name);
// The identity written inside a database (the definition of its hidden table), "" for none.
std::string identityOf(const std::filesystem::path& file);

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

// The fixtures of those compares: a row of `table` with every field filled, the fields named in
// `given` as given and each other one with a value of its type made from `seed` and the field's
// place (texts as long as the field takes, a counter left to the database).
void fillEveryField(dao::Database& db, const std::string& table, const std::vector<std::pair<std::string, dao::Variant>>& given,
                    int seed);

// The fields of one dump line as "field=value" texts by field name (the file and table left out).
std::vector<std::pair<std::string, std::string>> fieldsOf(const std::string& line);

}  // namespace testing_support
