// The days each era holds, as the era table (ClsDate) gives them: from its first day to the day
// before the next era's first; the newest era has no last day. 昭和 runs to 64年1月7日, 平成 from
// 元年1月8日 to 31年4月30日, 令和 from 元年5月1日. One rule for every date box and cell of the
// screens (date_boxes.h) and for the checks that read stored dates.
//
//   core::DateDoesNotExist("平成", 31, 5, 1)
//       -> "平成31年5月1日はありません（平成は元年1月8日から31年4月30日までです）。"
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace core {

struct EraDays {
    std::int32_t first = 0;  // yyyymmdd
    std::int32_t last = 0;   // yyyymmdd; 0: the era goes on
};

// The days of an era; none for a name the era table lacks.
std::optional<EraDays> DaysOfEra(const std::string& era);

// "平成は元年1月8日から31年4月30日までです。", "令和は元年5月1日からです。"; empty for an unknown era.
std::string EraDaysText(const std::string& era);

// A date as far as it is given (a year alone, a year and its month, or a whole date; a part of 0 is
// not given) that holds no day of its era: the message that says so, the era's first and last day
// in it ("令和元年4月はありません（令和は元年5月1日からです）。"). Empty when some day of the date
// lies in the era, and when the era is unknown, the year is not given or a part is no day of the
// calendar (13月, 2月30日: the calendar's own messages say those).
std::string DateOutsideItsEra(const std::string& era, int year, int month, int day);

// The same for a date stored or loaded: also a month past 12 and a day its month has not
// ("令和6年2月30日はありません（令和6年2月は29日までです）。"). Empty when the date exists as far as
// it is given; a date with no part given, or without its era or year, is left to the checks of
// what is missing.
std::string DateDoesNotExist(const std::string& era, int year, int month, int day);

// A date as a screen stores it (an era text and the parts as numbers, 0 where none is given): what
// keeps it from being a date, said as a user reads it, or empty when nothing is given or it exists
// as far as it is given. A part given without the ones before it (a year without its era, a day
// without its month), an era the table lacks, then DateDoesNotExist.
std::string StoredDateProblem(const std::string& era, int year, int month, int day);

// "平成31年5月1日", "令和元年4月", "平成32年": a date as far as it is given, the era's first year
// written 元年 as the era's own span writes it.
std::string EraDateText(const std::string& era, int year, int month, int day);

}  // namespace core
