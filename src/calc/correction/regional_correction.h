// The arithmetic of the regional-factor correction grids, shared by the three correction windows:
// the grid's column roles, the rows of each land kind, the differential lookup in the comparison
// tables (Get_Kakusa), the totals of a differential column by the file's combination rule, the
// summary figures (regional differential, trial price, targets, averages), the group breakdown the
// pages take back, and the grid's place in the page database.
//
//   calc::RegionalCorrection rc(summaryGrid, factorGrid);
//   rc.landKind = 1; rc.rule = "積整";
//   rc.Get_Kakusa(4);            // case a, every row
//   rc.KEISAN_KAKUTEI(4);        // its totals, 地域格差, 試算価格, targets and the averages
//
// Cells are read and written as text; a cell's number is its leading number (0 when none).
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dao {
class Database;
}
namespace forms {
class Grid;
}
namespace T_sisan {
struct HjnTable;
}

namespace calc {

// Column roles of a factor grid: 1 group word, 2 item, 3 the standard land, then per case slot
// (a-e, 公示, 基準) content / 確定率 ("格差") / 比準率 ("比準格差"), 25 table item, 26 lookup kind.
inline constexpr int kStandardCol = 3;
inline constexpr int kFirstCaseCol = 4;
inline constexpr int kLastCaseCol = 22;
inline constexpr int kTableItemCol = 25;
inline constexpr int kMethodCol = 26;
inline constexpr int kFactorCols = 26;
inline constexpr int kCaseSlots = 7;
inline constexpr const char* kSubtotalName = "条件格差";
// Summary grid columns.
enum SummaryCol {
    kSumKey = 1, kSumNumber1 = 2, kSumNumber2 = 3, kSumAddress = 4, kSumPrice = 5, kSumCircumstance = 6,
    kSumTime = 7, kSumBuilding = 8, kSumStandardise = 9, kSumEstimated = 10, kSumRegional = 11, kSumCheck = 12,
    kSumTrial = 13, kSumTarget = 14, kSumRoadPrice = 15, kSumRoadRatio = 16, kSumLatitude = 17,
    kSumLongitude = 18, kSumPrefecture = 19, kSumCity = 20, kSumCols = 20
};

int BLOCK_COL(int c);   // 0 below 3, 3 for 3, else the case's content column 4, 7, … 22
int JIREI_ROW(int c);   // summary row 1-7 of a case column
int JIREI_COL(int n);   // content column of summary row n

// One row of a land kind's grid: group word (first row of a group only), item label, and whether
// the label is fixed (false: the format names the item, and the row hides while it has no name).
struct FactorRow {
    std::string group;
    std::string item;
    bool fixedLabel = true;
};
// The rows 3.. of the grid of 宅地区分 1 住宅地, 2 商業地, 3 工業地, 4 大規模工場用地, 5 and 6 (宅地見込地 and
// ゴルフ場 share one grid); empty for any other kind.
const std::vector<FactorRow>& FactorRowsOf(int landKind);
// The 用途区域 of a 宅地区分 1-6 ("住宅地" … "ゴルフ場"), else "".
std::string ZoneOfLandKind(int landKind);

// The rule word of the file settings slots 6-8 ("和" unless 7 or 8 is on; the last match wins).
std::string CombineRuleOf(const std::array<double, 3>& slots6to8);
// 100 + Σ g, or 100 × Π(1 + g/100) rounded to a whole number (積整) or one decimal (積小); each group
// rounded half up to one decimal first, a group of 0 left out.
double CombineGroups(const std::vector<double>& groups, const std::string& rule);

// The linear table's differential at x (points in grade order: title value, differential).
double LinearAt(const std::vector<std::pair<double, double>>& points, double x);
// The differential of a case content against the standard land's content by one table and lookup
// kind ("マトリクス", "リニア", "リニア差"); 0 for anything that does not resolve.
double TableDifferential(const T_sisan::HjnTable& table, const std::string& method, const std::string& standard,
                         const std::string& subject);
// A comparison table as the lookups need it: the head's category and rounding and the grades in
// 行番号 order (numbers, titles, differentials); matrix cells are read one at a time.
struct TableHead;
// The category and the grade titles (in 行番号 order) of a table; nullopt when it is not stored.
std::optional<std::pair<int, std::vector<std::string>>> TableGrades(dao::Database& db, const std::string& zone,
                                                                    const std::string& name, const std::string& condition,
                                                                    const std::string& item);
// "0.0" of a differential, empty for 0 (and for anything that is not finite).
std::string DifferentialText(double d);

class RegionalCorrection {
public:
    RegionalCorrection(forms::Grid& summary, forms::Grid& factors) : summary_(summary), factors_(factors) {}

    // Inputs the window keeps in sync.
    int landKind = 1;                  // 宅地区分: SS番号 of the stored grid
    std::string rule = "和";           // Label2(2)
    bool roundToYen = false;           // file setting slot 13 = 1
    std::array<bool, 5> emphasis{};    // 重視 flags of cases a-e
    double comparativePrice = 0;       // ImNumber1(1) 比準価格
    double reportComparativePrice = 0; // ImNumber1(4) 評価書比準価格
    std::string zone;                  // 用途区域 of the lookups
    std::string tableName;             // 比準表名 in force
    std::string hjnPath;               // the comparison tables' SO_HJN.MDB
    int caseRows = 5;                  // summary rows that hold transaction cases (3 on the golf series)
    bool tradePriceTrial = false;      // case rows' 試算価格 from the trade price (KEISAN_SO_34)
    // Outputs of KEISAN_KAKUTEI.
    double trialAverage = 0;           // ImNumber1(0)
    double emphasisAverage = 0;        // ImNumber1(2)
    // 1 while a pass writes into the grid (the window ignores grid buttons meanwhile).
    int recalculating = 0;

    // 比準率 of the requested cells: a case (any column of its block), a row, both, or neither (all);
    // a column or row given as 0 or less does nothing.
    void Get_Kakusa(std::optional<int> column = std::nullopt, std::optional<int> row = std::nullopt);
    void KEISAN_HIJUN(int column);
    void KEISAN_KAKUTEI(int column);
    void Keisan_Mokuhyou(double n);
    void KEISAN_SO_07(long n);
    // A case row's 試算価格 from its trade price: 取引価格 × 100/事情補正 × 時点修正/100 × 100/建付減価
    // × 100/標準化補正 × 100/地域要因, a factor of 0 counting as 1; to the yen or three figures.
    void KEISAN_SO_34(int row);
    // The groups of case row n's 確定率 column: names and differentials (1-based as the pages use them
    // through the returned vectors' order); returns the count.
    long GetJokenUtiwake(int n, std::vector<std::string>& names, std::vector<double>& differentials) const;

    // The grid in the page database (頁番号 2, SS番号 = landKind), rows 1.., columns 3-24 on reading,
    // 1-24 on writing; the rewrite is one transaction.
    void LOAD_SS_SO_03(dao::Database& db, const std::string& land);
    void SAVE_SS_SO_03(dao::Database& db, const std::string& land) const;
    // Numeric cells (SS実数テーブル): the differential columns from row 2 and a case's check cell.
    static bool IsNumericCell(int col, int row);

    // The last grid row; the subtotal row of a group word (0 when none).
    int LastRow() const;
    int SubtotalRow(const std::string& group) const;

private:
    double Number(int col, int row) const;
    double SummaryNumber(int row, int col) const;
    void TotalsPass(int col);
    void CaseFigures(int block);

    forms::Grid& summary_;
    forms::Grid& factors_;
    std::array<std::optional<double>, kCaseSlots + 1> targets_{};  // 目標地域 of rows 1-5, unrounded
};

}  // namespace calc
