// Era-date routines of the module KELMAR: pattern formatting, parsing, validation, the month count
// of the time adjustment and era-year texts. The era arithmetic itself is ClsDate's.
#pragma once

#include <cstdint>
#include <string>

namespace dao {
class Variant;
}

namespace KELMAR {

// Pattern tokens (any letter case): ggg era name, g era mark, eee era year ("元" for 1), ee two-digit
// era year, e era year, yyyy western year, mm / m month, dd / d day. gannen -1 writes "元" for year 1
// in ee and e. The date is a western date (YYYYMMDD, YYYY/MM/DD, YYYY/M/D, YYYY/MM) or an era date
// (平成3年4月5日, 平成03/04/05, H3/4/5).
std::string FormatEraDate(const std::string& date, const std::string& pattern, std::int16_t gannen = 0);

// 平成3年4月5日, Ｈ３年４月５日, H3/4/5, 平成元年... -> "YYYYMMDD"; empty when no era is recognised
// or the era year cannot be held.
std::string EraTextToWesternDate(const std::string& text);

// -1 when the date is valid or left empty, 0 when invalid. precision 1 = month, 2 = year, other = day.
// A period is valid when it is a real calendar period and part of it lies inside the era: 平成1 and
// 令和1 are valid years, 平成32 is not, 平成3/2/30 and a missing day at day precision are not. At month
// precision 平成1 passes with any month and day.
std::int16_t IsValidEraDate(const std::string& era, std::int32_t year, std::int32_t month, std::int32_t day,
                            std::int32_t precision);

// Months of the time adjustment from one date to another: a day of 16 or later (15 in February) counts
// from the next month. 0 when a date is empty or unreadable.
double CountAdjustmentMonths(const std::string& from, const std::string& to);

// (平成, 3, 4, 0, 0) -> "平成 3年 4月". showAll writes zero parts as two blanks and their unit.
std::string FormatEraYmdText(const std::string& era, std::int32_t year, std::int32_t month, std::int32_t day,
                             std::int16_t showAll);
// The same over field values: a Null or empty era is empty, Null, empty or non-numeric numbers are 0.
std::string FormatEraYmdText(const dao::Variant& era, const dao::Variant& year, const dao::Variant& month,
                             const dao::Variant& day, std::int16_t showAll);

// Year 1 -> "元"; else the year by the pattern ("00", "#0"), or plain when the pattern is empty.
std::string FormatEraYear(std::int32_t year, const std::string& pattern);

// The western year before year 1 of the era (平成 1988); 0 for an unknown era.
std::int32_t EraBaseYear(const std::string& era);

// (平成, 9) -> "1997"; empty when the era is unknown or the year cannot be held.
std::string EraYearToWesternYear(const std::string& era, std::int32_t year);

// "YYYYMMDD" when a month or day is given (a 0 month or day counting as 1), else the year alone.
std::string EraDateToWesternDate(const std::string& era, std::int32_t year, std::int32_t month, std::int32_t day);

// The era text of a western date with zero suppression and blanks: 令和元年 5月 1日; empty when unusable.
std::string WesternDateToEraText(const std::string& westernDate);

}  // namespace KELMAR
