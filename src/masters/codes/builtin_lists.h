// The code lists built into the program, as data: one table per group of lists, each row written
// once, in list order. The code file's lists are what a new Code.Ini is written from; the unified
// and public-format lists answer where no code database does, and the base copies of the code
// databases are generated from them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace masters::codes {

// ---- The code file (Code.Ini) ----------------------------------------------------------------

// A list of the code file: its number, its section and whether its lines carry a factor group
// (three fields: code, group, text) instead of two.
struct CodeFileList {
    int number;
    std::string_view section;
    bool factorGroup;
};

// One line of a list: code and text, with the factor group of the three-field lists.
struct CodeFileRow {
    int list;
    std::string_view code;
    std::string_view group;
    std::string_view text;
};

struct CodeFileTable {
    std::span<const CodeFileList> lists;  // in the order they are written
    std::span<const CodeFileRow> rows;    // the rows of each list together, in list order
};

// Lists 1 to 25 and the factor lists 1000 to 1500 (31 lists).
CodeFileTable landCodeFileLists();
// Lists 27, 28, 51 to 70, 74 to 81, 100 to 105, 82 to 98 and 106 (54 lists).
CodeFileTable caseCodeFileLists();

// Every built-in list of the code file in writing order (the two tables one after the other).
int codeFileListCount();
const CodeFileList& codeFileListAt(int index);
// The list with that number, nullptr for a number without built-in contents (40, 41, unknown).
const CodeFileList* codeFileList(int number);
std::span<const CodeFileRow> codeFileRows(int number);
// The line of a row as the file holds it: its fields joined by commas.
std::string codeFileLine(const CodeFileRow& row);

// ---- Unified code lists --------------------------------------------------------------------

// Number, list kind (1 ordinary, 2 long lists, 4 factor lists) and name of a unified list.
struct UniListHead {
    int number;
    int kind;
    std::string_view name;
};

// One row: code, sub-category (factor lists only), text, report text and gazette text.
struct UniRow {
    int list;
    std::int32_t code;
    std::string_view sub;
    std::string_view name;
    std::string_view hyoka;
    std::string_view kanpo;
};

struct UniTable {
    std::span<const UniListHead> lists;
    std::span<const UniRow> rows;
};

// The general lists 1 to 25, 27, 28, 40, 41 and 42 (30 lists).
UniTable generalUniLists();
// The factor lists 1000, 1100, 1200, 1300, 1400 and 1500.
UniTable factorUniLists();
// Land, transaction and forest-land items: lists 51 to 70 and 74 to 81 (28 lists).
UniTable landUniLists();
// Rental, building and later items: lists 82 to 98, 100 to 107 and 110 (26 lists).
UniTable laterUniLists();

// Across the four tables: the heading of a list (nullptr when it has none) and its rows.
const UniListHead* uniListHead(int number);
std::span<const UniRow> uniRows(int number);

// ---- Public-format code lists ---------------------------------------------------------------

// A row of lists 9 and 136; `kbn` is the number of the unified list the row comes from.
struct PubRow {
    int list;
    int kbn;
    std::int32_t code;
    std::string_view name;
};

struct PubTable {
    std::span<const UniListHead> lists;
    std::span<const PubRow> rows;
};

PubTable pubCodeLists();
const UniListHead* pubListHead(int number);
std::span<const PubRow> pubRows(int number);

}  // namespace masters::codes
