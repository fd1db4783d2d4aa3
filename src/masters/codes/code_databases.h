// The code databases of the unified-code folder: one small database per general list
// ("CODE_003.MDB") and one per sub-category of the factor lists ("CODE_026_010101.MDB"), each with
// the one table コード表 (行番号, コード, 内容, 評価書, 官報公示). The same files in the program
// folder's Kihon/CODE are the base copies the maintenance screens reload from; they are generated
// from the built-in lists.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dao {
class Database;
}

namespace masters::codes {

inline constexpr const char* kCodeTable = "コード表";
// Rows a maintenance screen shows and saves.
inline constexpr int kCodeTableRows = 50;

// One row of コード表 as the screens and readers see it (Null reads as 0 or empty).
struct CodeTableRow {
    double code = 0;
    std::string text;   // 内容
    std::string hyoka;  // 評価書
    std::string kanpo;  // 官報公示
    bool operator==(const CodeTableRow&) const = default;
};

// "CODE_" + the list number in three digits + ".MDB".
std::string codeDatabaseName(int list);
// "CODE_026_" + the six-digit key + ".MDB".
std::string factorDatabaseName(std::string_view key);

// A factor database: its key, the land class, factor kind and condition the maintenance screen
// shows, and the factor list and sub-category whose rows it holds.
struct FactorDatabase {
    std::string_view key;
    std::string_view landClass;
    std::string_view factorKind;
    std::string_view condition;
    int list;
    std::string_view sub;
};
// The 31 factor databases in the order of the maintenance screen's list.
std::span<const FactorDatabase> factorDatabases();
const FactorDatabase* factorDatabase(std::string_view key);
// The keys a factor list is read from, in reading order (the newer administrative databases of
// lists 1000 and 1100, not the older ones the screen still offers).
std::vector<std::string_view> factorSources(int list);

// A general list the maintenance screen shows, with its label.
struct GeneralCodeLabel {
    int list;
    std::string_view label;
};
// The 41 general lists on show, in list order.
std::span<const GeneralCodeLabel> generalCodeLabels();
// Every unified general list with built-in contents (what has a base copy), in list order.
std::vector<int> generalCodeLists();

// Creates an empty code database (the Japanese sort order, no password); error 3204 when the file
// exists, 3044 when the folder is missing.
void createCodeDatabase(const std::string& path);
// The rows by 行番号 for an editor: entry i is 行番号 i + 1, up to the highest 行番号; a missing
// 行番号 gives an empty row. Throws dao::DaoError when the file cannot be read.
std::vector<CodeTableRow> readCodeRows(const std::string& path);
std::vector<CodeTableRow> readCodeRows(dao::Database& db);
// Writes the rows as 行番号 1, 2, ... in one transaction, creating the file (and its folder)
// when missing; rows with a higher 行番号 stay. Throws dao::DaoError; the file is then unchanged.
void writeCodeRows(const std::string& path, const std::vector<CodeTableRow>& rows);
void writeCodeRows(dao::Database& db, const std::vector<CodeTableRow>& rows);

// The built-in rows of a general list or a factor database.
std::vector<CodeTableRow> builtInCodeRows(int list);
std::vector<CodeTableRow> builtInFactorRows(std::string_view key);

// Writes every base copy (general lists and factor databases) into the folder, replacing what is
// there. Answers the number of files written.
int writeBaseCodeDatabases(const std::string& folder);

}  // namespace masters::codes
