// The title page "SO_01.MDB" of a valuation file: the report's cover data that is the same for
// every standard land (title, price time, dates, department, appraisal firm and appraiser, the
// three texts of the valuation conditions). One head row (頁番号 1) in 主テーブル; the numeric date
// parts in 実数テーブル under 頁番号 1:
//   値番号 0 era year of the price time (always 1 January), 1-3 submission date, 4-6 issue date.
// The title screen (store/ui/SO_01.h) is its editor; prints, documents and checks read it.
#pragma once

#include <string>

#include "platform/dao/database.h"

namespace SOU_SOUZO {

// Creates "SO_01.MDB" at the path, protected, and hands it back open. Writes no row: a title page
// created and never saved reads as empty. An existing file is refused (3204).
dao::Database CreateSO01Database(const std::string& path);

// The open valuation file's title page.
std::string TitlePagePath();

// The reference date of the published land prices that belong to the open file's price time,
// formatted by KELMAR::FormatEraDate with `format`: kind 1 = 1 January of the year before the price
// time (地価公示), kind 2 = 1 July of that year (地価調査). Empty for any other kind, and when the
// title page, its head row, its era or its era year is missing.
std::string GetValuationDate(int kind, const std::string& format);

}  // namespace SOU_SOUZO
