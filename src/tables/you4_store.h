// The regional-factor format store (T_sisan): "SO_YOU_4.MDB" of a folder, one format per (用途区域,
// 書式名) in 主テーブル and its grid rows in サブテーブル1 (row 0 holds the grid's row count as text).
//
// Two levels, as for the comparison tables. The value level reads and writes whole formats for any
// caller (the list, the bulk copy, the print, the regional-factor correction):
//
//   auto f = T_sisan::ReadYou4Format(folder + "SO_YOU_4.MDB", "住宅地", "標準");  // nullopt: none
//   for (auto& [row, r] : f->rows) use(row, r.compareItem, r.compareMethod);     // 行番号 3..count
//
// The editor level moves the format in hand between the database and the editor SO_YOU_4, keyed by
// tables::you4State().CurrentYou4Key (LoadYou4, SaveYou4, ResetYou4Grid, LoadYou4Factors).
// The rows of each zone's grid are tables::You4Layout (you4_layout.h).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class SO_YOU_4;

namespace dao {
class Database;
}
namespace forms {
class Form;
}

namespace tables {

// CurrentYou4Key: the format in hand.
struct You4Key {
    std::string zone;      // 用途区域
    std::string name;      // 書式名
    double zoneNumber = 0; // 用途区域番号
};

struct You4State {
    You4Key CurrentYou4Key;
    int You4GridIndex = 1;
    // The form that opened the format list (the editor while its list is open), else nullptr.
    forms::Form* ListCallerForm = nullptr;
};

You4State& you4State();
void resetYou4State();

}  // namespace tables

namespace T_sisan {

inline constexpr const char* kYou4FileName = "SO_YOU_4.MDB";

// One row of サブテーブル1 (grid row 行番号 from 3).
struct You4FormatRow {
    std::string compareItem;   // 比準項目 (column 3)
    std::string compareMethod; // 比準方法 (column 4): "マトリクス", "リニア", "リニア差" or other
    std::string itemName;      // 項目名 (column 2)
    std::string surveyItem;    // 標宅項目 (column 5)
    std::string transactionItem; // 取引項目 (column 6)
    std::string publishedItem; // 公基項目 (column 7)
    int expertItem = 0;        // 精通者項目 (column 9)
};

struct You4Format {
    std::string zone;
    std::string name;
    double zoneNumber = 0;
    int rowCount = 0;  // row 0's count: the rows of the zone's grid when it was saved (0: row 0 missing)
    std::map<int, You4FormatRow> rows;  // the stored rows 3..rowCount by 行番号
};

struct You4ListRow {
    std::string zone;
    std::string name;
    double zoneNumber = 0;
};

// The grid index of a zone name: 1 住宅地, 2 商業地, 3 工業地, 4 大規模工場用地, 6 宅地見込地 and
// ゴルフ場, 1 for any other name. Also stored in You4GridIndex.
int GetYotoNo(const std::string& zone);
// CurrentFileFolder + "SO_YOU_4.MDB".
std::string You4Path();

// The format, or nullopt when the file or its 主テーブル row is missing.
std::optional<You4Format> ReadYou4Format(const std::string& path, const std::string& zone, const std::string& name);
std::optional<You4Format> ReadYou4Format(dao::Database& db, const std::string& zone, const std::string& name);
// Writes the format in one transaction (head row, row 0 with the count, every row given), creating
// the file when missing. Rows beyond those given are left as stored. A file that cannot be opened
// or written throws dao::DaoError (nothing written).
void WriteYou4Format(const std::string& path, const You4Format& format);
void WriteYou4Format(dao::Database& db, const You4Format& format);
// Deletes the format's rows from both tables (values bound).
void DeleteYou4Format(dao::Database& db, const std::string& zone, const std::string& name);
// The stored formats in the order 書式名, 用途区域番号, filtered by a non-empty trimmed zone and name.
std::vector<You4ListRow> ListYou4Formats(const std::string& path, const std::string& zone = {},
                                         const std::string& name = {});
// The distinct non-empty 書式名, sorted; empty for a missing file.
std::vector<std::string> You4FormatNames(const std::string& path);

// --- the editor (SO_YOU_4) ---------------------------------------------------------------------
// Each finds the loaded editor when none is given; without one they do nothing.

// Loads the format of the editor's key boxes (in batch mode: of CurrentYou4Key from CurrentMdbPath),
// saving the format in hand first. The key in hand changes only when the new format is shown (loaded,
// or confirmed as a new one), so it always names the rows on screen.
void LoadYou4(SO_YOU_4* editor = nullptr);
// Saves the zone's grid under CurrentYou4Key (nothing while the key's zone or name is empty).
void SaveYou4(SO_YOU_4* editor = nullptr);
// Shows grid `index` alone and clears its editable cells (columns 3-7 and 9, free rows' column 2);
// without keepNumber also the zone number box.
void ResetYou4Grid(int index, bool keepNumber = false, SO_YOU_4* editor = nullptr);
// Imports the sibling product's format named by CurrentYou4Key from its factor database at
// CurrentMdbPath ("HI_YOU_nn.MDB": 主テーブル, サブテーブル) into the grid of `zone`, matching each
// factor to the row of the same condition and name, else to the condition's next free row.
void LoadYou4Factors(const std::string& zone, SO_YOU_4* editor = nullptr);

}  // namespace T_sisan
