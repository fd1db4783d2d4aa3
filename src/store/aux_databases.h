// Creators of the auxiliary databases of a valuation file: allocation sheets (SO_T0n_DENTAKU.MDB),
// the rate and income worksheets (SO_JITEN, SO_CHIN3, SO_TOOL_02), the factor breakdowns (SO_HOSEI,
// Qv_SO_S01_H) and the drawings (SO_MAP). Each refuses an existing file (3204), builds the file
// completely or not at all, gives it the database password and leaves it closed.
#pragma once

#include <optional>
#include <string>

namespace dao { class Database; }

namespace KELMAR {

void CreateCardDatabase(const std::string& path);
// SO_CHIN3.MDB with every field, "kihon_r" included.
void CreateRentTableDatabase(const std::string& path);
// Adds the Double field "kihon_r" to "実質賃料計算表" of an existing file that lacks it; a missing file
// is left alone.
void AddRentBaseRateField(const std::string& path);

}  // namespace KELMAR

namespace SOU_SOUZO {

void CreateTimeAdjustmentDatabase(const std::string& path);
void CreateIncomeSummaryDatabase(const std::string& path);
// "SO_HOSEI", "SO_S01_H" or "Qv_SO_S01_H"; any other name creates nothing and gives false.
bool CreateFactorBreakdownDatabase(const std::string& name, const std::string& path);
void CreateDrawingDatabase(const std::string& path);

// Allocation-sheet values: where a control's value goes by the control name and, for grid cells, the
// cell type.
enum class CardTable { None, Text, Number, GridText, GridNumber };
CardTable CardValueTable(const std::string& controlName, int cellType = 0);

struct CardValueKey {
    std::string item = "配分法計算表";  // 項目
    std::string caseName;              // 番号1 = 管理名
    double caseNumber = 0;             // 番号2 = 管理番号
    double caseKind = 11;              // 番号3: 11 general, 12 large factory, 13 golf course
    std::string controlName;           // コントロール名
    double index = 0;                  // インデックス番号
    double row = 0, col = 0;           // grid cells only
};

// Stores one value by the placement rule (upsert on IDX1); false when the rule stores nothing.
// Numbers take the leading number of the text ("" gives 0).
bool PutCardValue(dao::Database& db, const CardValueKey& key, const std::string& value, int cellType = 0);

}  // namespace SOU_SOUZO
