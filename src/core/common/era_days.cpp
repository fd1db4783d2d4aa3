/*
 * Turns the start dates of the era table into spans of days and tests dates written with an era
 * year against them. A span ends the day before the next entry starts, and the western year is the
 * span's first year plus the era year minus one. The checks are chained: StoredDateProblem hands
 * over to DateDoesNotExist, and that to DateOutsideItsEra, so the message is that of the first
 * check to fail.
 */
#include "core/common/era_days.h"

#include "core/common/cls_date.h"

namespace core {

namespace {

// Asks the calendar from 31 downward, so no leap year rule is needed here; 28 is left when 29 to
// 31 are all refused.
int lastOfMonth(int year, int month) {
    for (int d = 31; d > 28; --d)
        if (IsCalendarDate(year, month, d)) return d;
    return 28;
}

// Packed as yyyymmdd, so comparing the integers compares the days.
std::int32_t dateNumber(int y, int m, int d) { return static_cast<std::int32_t>(y) * 10000 + m * 100 + d; }

// 20190501 has day 1, so it steps to month 4 and that month's last day: 20190430.
std::int32_t dayBefore(std::int32_t date) {
    int y = date / 10000, m = date / 100 % 100, d = date % 100;
    if (d > 1) return dateNumber(y, m, d - 1);
    if (m > 1) return dateNumber(y, m - 1, lastOfMonth(y, m - 1));
    return dateNumber(y - 1, 12, 31);
}

std::string yearText(int year) { return year == 1 ? "元" : std::to_string(year); }

// A day of the era as the era counts it: "元年1月8日", "64年1月7日".
std::string dayInEra(std::int32_t date, std::int32_t first) {
    // 20190430 in an era that starts on 19890108 gives 2019 - 1989 + 1 = 31.
    const int year = date / 10000 - first / 10000 + 1;
    return yearText(year) + "年" + std::to_string(date / 100 % 100) + "月" + std::to_string(date % 100) + "日";
}

}  // namespace

std::optional<EraDays> DaysOfEra(const std::string& era) {
    const ClsDate table;
    for (std::int32_t i = 1; i <= table.TBLCnt(); ++i) {
        if (table.EraTBL(i) != era) continue;
        EraDays days;
        days.first = table.StartDateTBL(i);
        // The newest entry has no successor, so its last stays 0, which the callers read as
        // open-ended.
        if (i < table.TBLCnt()) days.last = dayBefore(table.StartDateTBL(i + 1));
        return days;
    }
    return std::nullopt;
}

namespace {

// "平成は元年1月8日から31年4月30日まで", "令和は元年5月1日から".
std::string spanWords(const std::string& era) {
    const std::optional<EraDays> days = DaysOfEra(era);
    if (!days) return {};
    std::string s = era + "は" + dayInEra(days->first, days->first) + "から";
    return days->last ? s + dayInEra(days->last, days->first) + "まで" : s;
}

}  // namespace

std::string EraDaysText(const std::string& era) {
    const std::string words = spanWords(era);
    return words.empty() ? words : words + "です。";
}

std::string EraDateText(const std::string& era, int year, int month, int day) {
    std::string s = era + yearText(year) + "年";
    if (month > 0) {
        s += std::to_string(month) + "月";
        if (day > 0) s += std::to_string(day) + "日";
    }
    return s;
}

std::string DateOutsideItsEra(const std::string& era, int year, int month, int day) {
    const std::optional<EraDays> days = DaysOfEra(era);
    if (!days || year < 1) return {};
    const int western = days->first / 10000 + year - 1;
    if (month > 12 || western > 9999) return {};
    // A partial date becomes the range of days it may mean: 令和元年4月 is 20190401 to 20190430.
    std::int32_t from = dateNumber(western, 1, 1), to = dateNumber(western, 12, 31);
    if (month > 0) {
        if (day > 0 && !IsCalendarDate(western, month, day)) return {};
        from = dateNumber(western, month, day > 0 ? day : 1);
        to = day > 0 ? from : dateNumber(western, month, lastOfMonth(western, month));
    }
    // One shared day is enough: 平成31年 alone reaches past 20190430 but begins before it, so it
    // passes.
    if (to >= days->first && (days->last == 0 || from <= days->last)) return {};
    return EraDateText(era, year, month, month > 0 ? day : 0) + "はありません（" + spanWords(era) + "です）。";
}

std::string DateDoesNotExist(const std::string& era, int year, int month, int day) {
    const std::optional<EraDays> days = DaysOfEra(era);
    if (!days || year < 1) return {};
    const int western = days->first / 10000 + year - 1;
    // Judged before the day, because lastOfMonth has no meaningful answer for a month 13.
    if (month > 12) return EraDateText(era, year, 0, 0) + std::to_string(month) + "月はありません（12月までです）。";
    if (month > 0 && day > 0 && !IsCalendarDate(western, month, day))
        return EraDateText(era, year, month, day) + "はありません（" + EraDateText(era, year, month, 0) + "は" +
               std::to_string(lastOfMonth(western, month)) + "日までです）。";
    return DateOutsideItsEra(era, year, month, day);
}

std::string StoredDateProblem(const std::string& era, int year, int month, int day) {
    std::string e = era;
    while (!e.empty() && e.back() == ' ') e.pop_back();
    while (!e.empty() && e.front() == ' ') e.erase(0, 1);
    if (e.empty() && year == 0 && month == 0 && day == 0) return {};
    if (e.empty()) return "年号が入力されていません。";
    if (!DaysOfEra(e)) {
        const ClsDate table;
        std::string list;
        for (std::int32_t i = 1; i <= table.TBLCnt(); ++i) list += (i > 1 ? "、" : "") + table.EraTBL(i);
        return "年号「" + e + "」はありません（" + list + "のいずれかです）。";
    }
    // DateDoesNotExist returns empty for a year below 1, so a missing year must be reported before
    // that call.
    if (year < 1) return "年が入力されていません。";
    if (day != 0 && month == 0) return "月が入力されていません。";
    // The later checks take a negative month or day as not given and would let it through.
    if (month < 0 || day < 0) return EraDateText(e, year, 0, 0) + "の月日が正しくありません。";
    return DateDoesNotExist(e, year, month, day);
}

}  // namespace core
