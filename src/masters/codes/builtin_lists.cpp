/*
 * Answers lookups by list number in constant tables that other functions supply as spans. The
 * code-file, unified and public-format lists each have their own tables, and where several tables
 * cover one kind they are tried in a fixed order. Results are views into those tables and nothing
 * is copied.
 */
#include "masters/codes/builtin_lists.h"

#include <array>
#include <stdexcept>

namespace masters::codes {

namespace {

// The rows of one list: the lists keep their rows together, so a list is one run of the table.
template <class Row>
std::span<const Row> runOf(std::span<const Row> rows, int number) {
    // With list numbers 3, 3, 5, 5, 5, 7 and number 5, first stops at 2 and last at 5, giving
    // three rows. An unknown number runs both to the end and gives an empty run.
    std::size_t first = 0;
    while (first < rows.size() && rows[first].list != number) ++first;
    std::size_t last = first;
    while (last < rows.size() && rows[last].list == number) ++last;
    return rows.subspan(first, last - first);
}

std::array<CodeFileTable, 2> codeFileTables() { return {landCodeFileLists(), caseCodeFileLists()}; }

std::array<UniTable, 4> uniTables() {
    return {generalUniLists(), factorUniLists(), landUniLists(), laterUniLists()};
}

}  // namespace

int codeFileListCount() {
    int n = 0;
    for (const auto& t : codeFileTables()) n += static_cast<int>(t.lists.size());
    return n;
}

const CodeFileList& codeFileListAt(int index) {
    for (const auto& t : codeFileTables()) {
        if (index < static_cast<int>(t.lists.size())) return t.lists[static_cast<std::size_t>(index)];
        // Turns the index into one relative to the next table: after a table of 31 lists, index 33
        // becomes 2.
        index -= static_cast<int>(t.lists.size());
    }
    throw std::out_of_range("code file list index");
}

const CodeFileList* codeFileList(int number) {
    for (const auto& t : codeFileTables())
        for (const auto& l : t.lists)
            if (l.number == number) return &l;
    return nullptr;
}

std::span<const CodeFileRow> codeFileRows(int number) {
    for (const auto& t : codeFileTables()) {
        auto run = runOf(t.rows, number);
        // An empty run means only that this table lacks the list, so the search goes on.
        if (!run.empty()) return run;
    }
    return {};
}

std::string codeFileLine(const CodeFileRow& row) {
    std::string line(row.code);
    line += ',';
    // An empty group drops its comma too, leaving a two-field line.
    if (!row.group.empty()) {
        line += row.group;
        line += ',';
    }
    line += row.text;
    return line;
}

const UniListHead* uniListHead(int number) {
    for (const auto& t : uniTables())
        for (const auto& l : t.lists)
            if (l.number == number) return &l;
    return nullptr;
}

std::span<const UniRow> uniRows(int number) {
    for (const auto& t : uniTables()) {
        auto run = runOf(t.rows, number);
        if (!run.empty()) return run;
    }
    return {};
}

const UniListHead* pubListHead(int number) {
    for (const auto& l : pubCodeLists().lists)
        if (l.number == number) return &l;
    return nullptr;
}

std::span<const PubRow> pubRows(int number) { return runOf(pubCodeLists().rows, number); }

}  // namespace masters::codes
