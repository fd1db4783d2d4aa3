// Single values of other pages' databases that a page shows or shares: the trial prices of the
// earlier pages, the registry's area, the survey sheet's position, the tax-office price list.
// Each read opens the database for the one call; a missing database or row reads as 0 / "".
#pragma once

#include <optional>
#include <string>

namespace sheets {

// 実数テーブル (標準地番号, group, value) of "<page>.MDB" in the open valuation file.
double ReadPageNumber(const std::string& page, const std::string& number, double value, double group = 1);
// The same, nullopt when the database or the row is missing (a Null 値 reads as 0).
std::optional<double> FindPageNumber(const std::string& page, const std::string& number, double value, double group = 1);
// 文字テーブル (標準地番号, group, value), trailing blanks kept.
std::string ReadPageText(const std::string& page, const std::string& number, double value, double group = 1);

}  // namespace sheets
