// The arithmetic of the location-correction comparison sheet, without its grids: the differential a
// comparison table of SO_HJN.MDB gives between the principal's content and a child's (matrix,
// numeric ranges, linear interpolation), the condition-group totals combined into the location
// correction, the child's second opinion price and the environment differential solved back so
// that the correction reproduces the opinion price typed in the worksheet.
//
//   ComparisonTables t(db);                                  // an open SO_HJN.MDB
//   double v = t.Differential("住宅地", "標準", "街路条件", "幅員", "リニア差", "15", "35");   // 7.0
//   auto T = GroupCorrection(Combination::Product1, {2.0, -3.0, 5.0, 0, 0});               // 103.9
//
// Every name and title goes to the queries as a bound value. A missing table, entry, title or
// method gives 0, and so does a division by a zero interval or by 100 + y1 = 0.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "opinion/worksheet_arithmetic.h"

namespace dao {
class Database;
}

namespace opinion {

// One row of a linear table (見出しテーブル in 行番号 order): its title read as a number and its
// differential.
struct LinearRow {
    double title = 0;
    double differential = 0;
};

// The differential of x over the rows: interpolated between the two titles around it, extrapolated
// along the last two rows beyond the last title, and from (0, 0) below the first; 0 without rows
// or over an interval of zero width.
double InterpolateDifferential(const std::vector<LinearRow>& rows, double x);

// "リニア差": y2 - y1. "リニア": ((100 + y2) / (100 + y1) - 1) x 100, 0 when 100 + y1 is 0.
double LinearDifference(const std::vector<LinearRow>& rows, double x1, double x2);
double LinearRatio(const std::vector<LinearRow>& rows, double x1, double x2);

// The comparison tables of one SO_HJN.MDB, read through the open database.
class ComparisonTables {
public:
    explicit ComparisonTables(dao::Database& db) : db_(db) {}

    // The table differential of a factor for the principal's content x1 and the child's x2, by the
    // factor's comparison method ("マトリクス", "リニア", "リニア差"); linear results rounded by the
    // entry's 表示桁数 and 端数処理.
    double Differential(const std::string& use, const std::string& table, const std::string& condition,
                        const std::string& item, const std::string& method, const std::string& x1,
                        const std::string& x2);

private:
    // Each table entry and linear table is read once for the life of this object (one pass of
    // lookups over a sheet asks for the same entry once per child).
    struct Entry {
        bool found = false;
        double category = 0;
        int digits = 0, rounding = 0;
        bool rowsRead = false;
        std::vector<LinearRow> rows;
    };
    Entry& entry(const std::vector<std::string>& key);

    dao::Database& db_;
    std::map<std::vector<std::string>, Entry> entries_;
};

// The location correction from the five condition-group totals (0 = none) by the sheet's method:
// the products rounded half up to one decimal or to an integer, the sums as they stand.
double GroupCorrection(Combination method, const std::vector<double>& totals);

// The second opinion price of a comparison price P and a correction T by the worksheet's Option3
// (0 上３桁四捨五入, 1 小数点2位四捨五入, 2 千円単位四捨五入); a correction of 0 counts as 100.
double ComparisonOpinionPrice(double price, double correction, int option3);

// The environment differential that makes the correction equal opinion / comparison price, from
// the other four group totals (street, traffic, administrative, other); 0 without a comparison
// price or for an unknown method.
double EnvironmentTarget(Combination method, double opinion, double comparisonPrice, const std::vector<double>& others);

}  // namespace opinion
