// The comparison-table store (T_sisan): "SO_HJN.MDB" of a folder, one table per key (用途区域, 比準表名,
// 条件, 項目名) in 主テーブル, its grades in 見出しテーブル and its matrix in 格差テーブル.
//
// Two levels. The table level reads and writes a whole table as a value, for any caller (the factor
// formats, the regional-factor lookups, the bulk copy):
//
//   auto t = T_sisan::ReadHjnTable(folder + "SO_HJN.MDB", key);   // nullopt: no such table
//   t->rate(2, 3);                                                // grade 2 against target grade 3
//   T_sisan::WriteHjnTable(path, *t);                             // one transaction, stale rows gone
//
// The editor level moves the table in hand between the database and the editor SO_HJN_1, keyed by
// tables::hjnState().CurrentHjnKey (LoadHjn, SaveHjn, ClearHjnEditor, LocateHjnCell); the backup,
// restore and exchange tools drive a hidden editor the same way with BatchMode set.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tables/hjn_state.h"

class SO_HJN_1;

namespace dao {
class Database;
}

namespace T_sisan {

inline constexpr const char* kHjnFileName = "SO_HJN.MDB";
// The editor grid: at most 100 grades; column 1 titles, 2 the grades' own differentials, 3.. the matrix.
inline constexpr int kHjnRows = 100;
inline constexpr int kHjnCols = 102;

// One comparison table as stored.
struct HjnTable {
    tables::HjnKey key;
    int category = 1;   // カテゴリー: 1 文字, 2 数値(未満)
    int digits = 1;     // 表示桁数: 1 整数, 2 小数１位, 3 小数２位
    int rounding = 1;   // 端数処理: 1 切り捨て, 2 切り上げ, 3 四捨五入, 4 丸め計算
    // 見出しテーブル: grade i (1-based) at index i - 1; an absent row reads as an empty title, 0.
    std::vector<std::string> titles;
    std::vector<double> differentials;
    // The grades whose 見出しテーブル row was read (same index); empty for a table made in memory,
    // whose grades all count. The editor leaves the cells of an absent row empty.
    std::vector<bool> gradeStored;
    bool hasGrade(int grade) const {
        return gradeStored.empty() || (grade >= 1 && grade <= static_cast<int>(gradeStored.size()) && gradeStored[grade - 1]);
    }
    // 格差最大行数 and 格差最大列数 (the last editor column of the matrix: grades + 2).
    int matrixRows = 0;
    int matrixColumns = 0;
    // 格差テーブル by (行番号 - 1) * (matrixColumns - 2) + (列番号 - 3); nullopt for an absent row.
    std::vector<std::optional<double>> rates;

    int grades() const { return static_cast<int>(titles.size()); }
    // The differential of target grade `column` (1-based, matrix column column + 2) against base grade `row`.
    std::optional<double> rate(int row, int column) const;
    void setRate(int row, int column, std::optional<double> value);
    // Sizes the table to n grades with an n x n matrix, everything empty.
    void resize(int n);
};

// One row of 主テーブル, as the list shows it.
struct HjnListRow {
    tables::HjnKey key;
    int category = 0;
    int grades = 0;
};

// Creates an empty "SO_HJN.MDB" at the path (its three tables, protected). The name and flag that
// callers pass change nothing.
void CreateHjnDatabase(const std::string& path, const std::string& name = "SO_HJN", int flag = 0);
// The table under the key, or nullopt when the file or the table is missing.
std::optional<HjnTable> ReadHjnTable(const std::string& path, const tables::HjnKey& key);
std::optional<HjnTable> ReadHjnTable(dao::Database& db, const tables::HjnKey& key);
// Writes the table under its key in one transaction, creating the file when missing: 主テーブル
// added or updated, every grade and cell written, and the rows of the key beyond its grades and
// matrix columns (within the editor's 100 x 102) deleted.
void WriteHjnTable(const std::string& path, const HjnTable& table);
void WriteHjnTable(dao::Database& db, const HjnTable& table);
// Deletes the table's rows from the three tables (values bound, never spliced into the SQL).
void DeleteHjnTable(dao::Database& db, const tables::HjnKey& key);
// The stored tables in the order 用途区域番号, 比準表名, 条件番号, 項目名, filtered by the non-empty
// zone, set name and condition.
std::vector<HjnListRow> ListHjnTables(const std::string& path, const std::string& zone = {},
                                      const std::string& setName = {}, const std::string& condition = {});
// The non-empty set names (比準表名), sorted, each once; empty for a missing file.
std::vector<std::string> HjnSetNames(const std::string& path);
// The non-empty item names stored for the non-empty zone, set name and condition.
std::vector<std::string> HjnItemNames(const std::string& path, const std::string& zone, const std::string& setName,
                                      const std::string& condition);
// CurrentFileFolder + "SO_HJN.MDB".
std::string HjnPath();

// --- the editor (SO_HJN_1) ---------------------------------------------------------------------
// Each finds the loaded editor when none is given; without one they do nothing.

// Loads the table of the editor's key boxes (in batch mode: of CurrentHjnKey from CurrentMdbPath),
// saving the table on screen first unless HjnSkipSave is 1.
void LoadHjn(SO_HJN_1* editor = nullptr);
// Saves the editor's table under CurrentHjnKey (outside batch mode only a complete key is saved).
void SaveHjn(SO_HJN_1* editor = nullptr);
// Empties the grid and its headings ("格差" over column 2); without keepOptions also 文字, 整数, 切り捨て.
void ClearHjnEditor(bool keepOptions = false, SO_HJN_1* editor = nullptr);
// Makes the matrix cell of the two grades the editor's active cell (column 0, row 0 when none).
void LocateHjnCell(const std::string& rowTitle, const std::string& columnTitle, const std::string& rowValue,
                   const std::string& columnValue, SO_HJN_1* editor = nullptr);

// The editor's table as a value (grid up to its last data row and column) and back into the editor.
HjnTable TableFromEditor(const SO_HJN_1& editor, const tables::HjnKey& key);
void TableToEditor(SO_HJN_1& editor, const HjnTable& table);

}  // namespace T_sisan
