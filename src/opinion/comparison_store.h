// What the location-correction comparison sheet keeps per standard land in SO_OPT_11_H.MDB: one
// 主テーブル record per land (the comparison table in force, the land's prices, condition totals and
// corrections) and one サブテーブル record per land, condition group and factor (the content and
// the two differentials). The yearly-price refresh writes site-factor contents under the same keys.
//
//   std::vector<opinion::ComparisonLand> lands = ...;        // the principal first, then its children
//   std::string why;
//   if (!opinion::SaveComparisonLands(path, lands, why)) ... // nothing of this save is kept
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace dao {
class Database;
}

namespace opinion {

struct ComparisonFactor {
    long row = 0;               // 行番号: the factor-grid row when saved
    std::string condition;      // 条件: 街路, 交通接近, 環境, 行政, その他
    std::string item;           // 項目名: the factor's name; a factor without one is not kept
    std::string content;        // 内容
    double differential = 0;    // 格差
    double tableDifferential = 0;  // 比準格差
};

struct ComparisonLand {
    std::string number;         // 標準地番号
    std::string use;            // 用途区域
    std::string table;          // 比準表名
    long row = 0;               // 行番号: 1 the principal
    // 本年意見価格, 比準する価格, 街路条件, 交通条件, 環境条件, 行政条件, その他条件, 場所的修正,
    // 場所的修正比準, 意見価格, 目標格差.
    std::array<double, 11> values{};
    std::vector<ComparisonFactor> factors;
};

// Writes every land and, when the land's use and table are both set, its factors, in one
// transaction; a land listed by two principals keeps the last save (its record is keyed by the
// land). Creates the database when missing. False with the reason when nothing was kept.
bool SaveComparisonLands(const std::string& path, const std::vector<ComparisonLand>& lands, std::string& error);

// The land's record with its factors; nullopt when the database or the land is missing.
std::optional<ComparisonLand> LoadComparisonLand(const std::string& path, const std::string& number);
std::optional<ComparisonLand> LoadComparisonLand(dao::Database& db, const std::string& number);

}  // namespace opinion
