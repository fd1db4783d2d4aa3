// The comparison-factor items of a regional-factor format ("SO_YOU_4.MDB", サブテーブル1) with the
// built-in source items of each land use: which item of the survey sheet (標宅項目), of the
// transaction card (取引項目) and of the published land-price card (公基項目) supplies each row,
// and whether the row is one of the expert-opinion worksheet's (精通者項目).
//
//   KELMAR::LoadFactorItems("住宅地", "標準", "");          // the open file's formats
//   for (int n = 3; n <= KELMAR::FactorItemTable().itemCount; ++n)
//       use(KELMAR::FactorItemTable().slots[n].surveyItem);
#pragma once

#include <array>
#include <string>

namespace dao { class Database; }

namespace KELMAR {

struct FactorItemSlot {
    std::string group;            // factor group of the row (only for rows read from the database)
    std::string itemName;         // 項目名
    std::string compareItem;      // 比準項目
    std::string compareMethod;    // 比準方法
    std::string surveyItem;       // 標宅項目
    std::string transactionItem;  // 取引項目
    std::string publishedItem;    // 公基項目
    int expertItem = 0;           // 精通者項目: 1 for an item of the expert-opinion worksheet
};

struct FactorItems {
    std::string use;         // 用途区域 loaded
    std::string formatName;  // 書式名 loaded
    int itemCount = 0;       // rows of the format (0 when none was read)
    std::array<FactorItemSlot, 81> slots;  // slot n = row 行番号 n; slot 0 unused
};

// The table of the format loaded last (one for the program run).
FactorItems& FactorItemTable();

// Writes the built-in source items of the land use into the slots its lists name; layout -1 the
// converted layout (formats brought from SO_YOU_3.MDB), anything else the current one.
void FillDefaultFactorItems(const std::string& use, int layout);
// Clears the table, applies the current defaults, then reads the format's rows over them from
// folder + "SO_YOU_4.MDB" (empty folder: the open valuation file's).
void LoadFactorItems(const std::string& use, const std::string& formatName, const std::string& folder);
// The same from an open SO_YOU_4 database.
void LoadFactorItemsFrom(dao::Database& db, const std::string& use, const std::string& formatName);
// Group of a slot: 街路条件, 交通条件, 環境条件, 行政条件, その他条件, or empty.
std::string FactorGroupOfSlot(const std::string& use, int slot);
// The short names 街路, 交通接近, 環境, 行政, 他, every range one slot later.
std::string FactorGroupShortOfSlot(const std::string& use, int slot);

}  // namespace KELMAR

namespace T_sisan {

// A new SO_YOU_4.MDB at the path: 主テーブル and サブテーブル1 (name "SO_YOU", flag 0 as callers pass them).
void CreateYou4Database(const std::string& name, int flag, const std::string& path);

}  // namespace T_sisan
