// The values an export reads from the page databases of one valuation-file folder: each database
// is opened once for the row and each of its value tables read with one query for every value the
// export wants of it, instead of one open and seek per value.
//
//   PageReads r(folder);
//   r.want("SO_03.MDB", "実数テーブル", 1, {62});
//   double p = r.number("SO_03.MDB", land, 1, 62);   // 0 when the file, the land or the value is missing
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/dao/variant.h"

namespace exchange::csv {

class PageReads {
public:
    explicit PageReads(std::string folder) : folder_(std::move(folder)) {}

    // The values of a land-keyed table (実数テーブル, 文字テーブル, メモテーブル) to read.
    void want(const std::string& file, const std::string& table, double page, const std::vector<double>& values);
    // Cells of a grid table (SS文字テーブル, SS実数テーブル): every row of the grid, the given columns.
    void wantGrid(const std::string& file, const std::string& table, double page, double grid, const std::vector<double>& cols);

    bool exists(const std::string& file) const;
    // Empty when the file, the land or the value is missing (or the stored value is Null).
    dao::Variant value(const std::string& file, const std::string& table, const std::string& land, double page,
                       double valueNo);
    double number(const std::string& file, const std::string& land, double page, double valueNo);
    std::string text(const std::string& file, const std::string& land, double page, double valueNo);
    std::string memo(const std::string& file, const std::string& land, double page, double valueNo);
    dao::Variant cell(const std::string& file, const std::string& table, double page, double grid, double row, double col);
    // The grid rows holding a value in the column, in row order.
    std::vector<double> gridRows(const std::string& file, const std::string& table, double page, double grid, double col);

    const std::string& folder() const { return folder_; }

private:
    using ValueKey = std::tuple<std::string, double, double>;  // land, page, value
    using CellKey = std::tuple<double, double, double, double>;  // page, grid, row, col
    struct Wanted {
        std::set<std::pair<double, double>> values;                   // page, value
        std::set<std::tuple<double, double, double>> cells;           // page, grid, col
    };
    void load(const std::string& file);

    std::string folder_;
    std::map<std::string, std::map<std::string, Wanted>> wanted_;     // file -> table -> wanted
    std::map<std::string, bool> loaded_;                             // file -> exists
    std::map<std::string, std::map<std::string, std::map<ValueKey, dao::Variant>>> values_;
    std::map<std::string, std::map<std::string, std::map<CellKey, dao::Variant>>> cells_;
};

}  // namespace exchange::csv
