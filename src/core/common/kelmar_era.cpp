/*
 * Converts dates between Japanese eras and the western calendar, with ClsDate supplying the era
 * table and the conversion. Parsing cuts a text into era, year, month and day, packs the numbers
 * into one digit string and lets ClsDate convert it. Formatting goes the other way: it brings the
 * input to a western digit string first, then fills the pattern from ClsDate's parts, and the
 * month count is built on that formatter. A ClsDate must be given its input, then told to convert,
 * and only then read.
 */
#include "core/common/kelmar_era.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "core/common/cls_date.h"
#include "core/common/print_v7_number.h"
#include "core/common/width.h"
#include "platform/dao/variant.h"
#include "platform/text/whole_number.h"

namespace KELMAR {

namespace {

std::string trimBlanks(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Changes A-Z only; in UTF-8 the bytes of Japanese characters lie outside that range, so literals
// such as 年 in a pattern stay whole.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // An empty search text is found at every position, so the loop would never end without this
    // return.
    if (from.empty()) return;
    for (std::size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
}

// A date part as its leading number; "元" is year 1. nullopt-like -1 for a part too long to be a number.
std::int32_t partValue(const std::string& s) {
    const std::string t = trimBlanks(s);
    if (t == "元") return 1;
    std::int64_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        // Tested at each digit, so v cannot overflow however long the part is: 123456 gives -1 at
        // its sixth digit. A part without digits falls through as 0.
        if (v > 99999) return -1;
    }
    return static_cast<std::int32_t>(v);
}

// Pads only: 5 becomes "05", while 123 stays "123". Callers that need exactly two places check the
// range first.
std::string two(std::int32_t v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// Reads "Y/M/D" or "Y/M" (digits only) as a calendar date; false when it is none.
bool readSlashDate(const std::string& s, std::int32_t& y, std::int32_t& m, std::int32_t& d) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t p = s.find('/', start);
        parts.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    if (parts.size() < 2 || parts.size() > 3) return false;
    // The day starts at 1, so "2019/5" is checked and returned as 1 May 2019.
    std::int32_t v[3] = {0, 0, 1};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // A leading, trailing or doubled slash produces an empty part and is refused here.
        if (parts[i].empty() || parts[i].size() > 4) return false;
        for (char c : parts[i])
            if (c < '0' || c > '9') return false;
        v[i] = text::leadingWholeNumber<int>(parts[i]).value_or(0);
    }
    y = v[0];
    m = v[1];
    d = v[2];
    return core::IsCalendarDate(y, m, d);
}

// Year, month and day in one number, so that comparing numbers compares dates: 2019, 5, 1 gives
// 20190501.
std::int32_t dateNumber(std::int32_t y, std::int32_t m, std::int32_t d) { return y * 10000 + m * 100 + d; }

// Tries 31, 30 and 29 against the calendar; 28 needs no test because every month has it.
std::int32_t lastDay(std::int32_t y, std::int32_t m) {
    for (std::int32_t d = 31; d > 28; --d)
        if (core::IsCalendarDate(y, m, d)) return d;
    return 28;
}

}  // namespace

std::string EraTextToWesternDate(const std::string& text) {
    std::string t = trimBlanks(text);
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    // Must come before the era search and the number parsing, since partValue reads only the
    // narrow digits 0-9.
    t = core::toNarrow(t);
    core::ClsDate date;
    std::string era;
    // Table rows count from 1. The matched name or mark is cut off, so that only the year, month
    // and day are left in t.
    for (std::int32_t i = 1; i <= date.TBLCnt() && era.empty(); ++i) {
        const std::string name = date.EraTBL(i);
        const std::string mark = date.EraMarkTBL(i);
        if (!name.empty() && t.rfind(name, 0) == 0) {
            era = name;
            t.erase(0, name.size());
        } else if (!mark.empty() && t.rfind(mark, 0) == 0) {
            era = name;
            t.erase(0, mark.size());
        }
    }
    if (era.empty()) return "";
    // Year, month and day are the texts between the separators 年, 月, 日 and "/".
    std::string parts[3];
    int index = 0;
    // Separators are compared whole and everything else is copied byte by byte, which keeps a
    // multi-byte 元 intact. "3/4/5" fills the parts with 3, 4 and 5; the third separator ends the
    // loop, and what follows it is ignored.
    for (std::size_t i = 0; i < t.size() && index < 3;) {
        bool separator = false;
        for (const char* sep : {"年", "月", "日", "/"}) {
            const std::string s(sep);
            if (t.compare(i, s.size(), s) == 0) {
                ++index;
                i += s.size();
                separator = true;
                break;
            }
        }
        if (!separator) {
            parts[index] += t[i];
            ++i;
        }
    }
    // Missing parts become "00": 平成元年 gives "010000".
    std::string wareki;
    for (const std::string& p : parts) {
        const std::int32_t v = partValue(p);
        if (v < 0) return "";
        wareki += two(v);
    }
    date.setEra(era);
    date.setWarekiDate(wareki);
    date.GetSeireki();
    return date.SeirekiDate();
}

namespace {

std::string formatEraDate(const std::string& dateText, const std::string& patternText, std::int16_t gannen);

}  // namespace

// The same few dates come back in every row of a list: each text and pattern worked out once (the
// era table is fixed, so the answer never changes).
std::string FormatEraDate(const std::string& dateText, const std::string& patternText, std::int16_t gannen) {
    if (dateText.empty()) return "";
    if (patternText.empty()) return dateText;
    // One cache per thread, so no lock is needed.
    thread_local std::unordered_map<std::string, std::string> seen;
    std::string key;
    key.reserve(dateText.size() + patternText.size() + 8);
    // The zero bytes keep the borders between the texts, so "ab" with "c" and "a" with "bc" get
    // different keys. gannen belongs to the key because it changes how year 1 is written.
    key.append(dateText).append(1, '\0').append(patternText).append(1, '\0').append(std::to_string(gannen));
    if (auto it = seen.find(key); it != seen.end()) return it->second;
    std::string out = formatEraDate(dateText, patternText, gannen);
    // The cache is emptied as a whole at 4096 entries, which bounds its memory without tracking
    // the age of entries.
    if (seen.size() >= 4096) seen.clear();
    seen.emplace(std::move(key), out);
    return out;
}

namespace {

std::string formatEraDate(const std::string& dateText, const std::string& patternText, std::int16_t gannen) {
    std::string pattern = lower(patternText);
    std::string date = trimBlanks(dateText);
    core::ClsDate cls;
    if (cls.IsWareki(date)) date = EraTextToWesternDate(date);
    if (date.find('/') != std::string::npos) {
        std::int32_t y, m, d;
        // Padding has to happen before the slashes go: 2019/5/1 becomes "20190501", whereas
        // dropping the slashes alone would leave "201951". A text that is no calendar date does
        // take that second way.
        if (readSlashDate(date, y, m, d)) {
            std::string yy = std::to_string(y);
            while (yy.size() < 4) yy.insert(yy.begin(), '0');
            date = yy + two(m) + two(d);
        }
        date.erase(std::remove(date.begin(), date.end(), '/'), date.end());
    }
    cls.setSeirekiDate(date);
    cls.GetWareki();

    const std::int32_t eraYear = cls.WarekiYY();
    const bool hasEra = !cls.Era().empty();
    std::string out;
    // Longer tokens stand before their own prefixes; with "m" ahead of "mm" the two-digit form
    // would never be chosen.
    static const char* const kTokens[] = {"ggg", "g", "eee", "ee", "e", "yyyy", "mm", "m", "dd", "d"};
    while (!pattern.empty()) {
        std::string token;
        for (const char* t : kTokens) {
            if (pattern.rfind(t, 0) == 0) {
                token = t;
                break;
            }
        }
        if (token.empty()) {
            // Copies one byte, so a multi-byte literal passes over several rounds.
            out += pattern[0];
            pattern.erase(0, 1);
            continue;
        }
        if (token == "ggg") out += cls.Era();
        else if (token == "g") out += cls.EraMark();
        else if (token == "eee" || token == "ee" || token == "e") {
            // A part that is 0 writes nothing, but the literals around it stay, so an unusable
            // date can still give a text such as "//".
            if (hasEra && eraYear != 0) {
                if (eraYear == 1 && (token == "eee" || gannen == -1)) out += "元";
                else out += token == "ee" ? two(eraYear) : std::to_string(eraYear);
            }
        } else if (token == "yyyy") {
            if (cls.SeirekiYYYY() != 0) out += std::to_string(cls.SeirekiYYYY());
        } else if (token == "mm" || token == "m") {
            if (cls.SeirekiMM() != 0) out += token == "mm" ? two(cls.SeirekiMM()) : std::to_string(cls.SeirekiMM());
        } else {
            if (cls.SeirekiDD() != 0) out += token == "dd" ? two(cls.SeirekiDD()) : std::to_string(cls.SeirekiDD());
        }
        // Takes every occurrence of the token out of the pattern, so each token is written once,
        // at its first place: "yyyy-yyyy" gives the year and a hyphen. This is also what moves the
        // loop forward after a token.
        replaceAll(pattern, token, "");
    }
    return out;
}

}  // namespace

std::int16_t IsValidEraDate(const std::string& era, std::int32_t year, std::int32_t month, std::int32_t day,
                            std::int32_t precision) {
    const std::string e = trimBlanks(era);
    // What the period covers: 0 = the year, 1 = the month, 2 = the day.
    int level;
    if (precision == 1) {
        if (e.empty() && year == 0 && month == 0) return -1;
        // The first year of 平成 began on 8 January: any month of it passes.
        if (e == "平成" && year == 1) return -1;
        level = day == 0 ? 1 : 2;
    } else if (precision == 2) {
        if (e.empty() && year == 0) return -1;
        // The filled parts decide the level here. A day without a month is checked in January: 平成,
        // 3, 0, 5 stands for 5 January 1991.
        level = month == 0 ? (day == 0 ? 0 : 2) : (day == 0 ? 1 : 2);
        if (month == 0) month = 1;
    } else {
        if (e.empty() && year == 0 && month == 0 && day == 0) return -1;
        level = 2;
    }
    // A month of 0 can still arrive at month or day precision, where it is invalid.
    if (e.empty() || year <= 0 || month == 0) return 0;
    if (level == 2 && day == 0) return 0;

    core::ClsDate cls;
    const std::int32_t start = cls.EraStartDate(e);
    if (start == 0 || year > 99) return 0;
    // Stays 0 for the last era of the table, which therefore has no end. For the others the next
    // row's start is the first day outside the era, which relies on the rows being in date order.
    std::int32_t next = 0;
    for (std::int32_t i = 1; i <= cls.TBLCnt(); ++i) {
        if (cls.EraTBL(i) == e && i < cls.TBLCnt()) next = cls.StartDateTBL(i + 1);
    }
    const std::int32_t western = start / 10000 + year - 1;
    std::int32_t from, to;
    if (level == 0) {
        from = dateNumber(western, 1, 1);
        to = dateNumber(western, 12, 31);
    } else if (level == 1) {
        if (!core::IsCalendarDate(western, month, 1)) return 0;
        from = dateNumber(western, month, 1);
        to = dateNumber(western, month, lastDay(western, month));
    } else {
        if (!core::IsCalendarDate(western, month, day)) return 0;
        from = to = dateNumber(western, month, day);
    }
    // Overlap is enough, the period need not lie wholly inside. 平成31 runs from 20190101, before
    // the next start 20190501, and passes; 平成32 begins at 20200101 and fails.
    const bool inside = to >= start && (next == 0 || from < next);
    return inside ? -1 : 0;
}

double CountAdjustmentMonths(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return 0;
    auto monthKey = [](const std::string& text, std::int64_t& key) {
        const std::string d = FormatEraDate(text, "YYYY/MM/DD");
        std::int32_t y, m, day;
        // Parts that are 0 leave the formatted text shorter than ten characters, so the length
        // test drops unusable dates before they are parsed.
        if (d.size() != 10 || !readSlashDate(d, y, m, day)) return false;
        // Months on one continuous scale, so year ends need no special case. 2023/1/16 gives 24276
        // + 0 + 1 = 24277 and 2023/3/10 gives 24278, one month apart.
        std::int64_t k = static_cast<std::int64_t>(y) * 12 + (m - 1);
        if (day >= 16 || (m == 2 && day >= 15)) ++k;
        key = k;
        return true;
    };
    std::int64_t a = 0, b = 0;
    if (!monthKey(from, a) || !monthKey(to, b)) return 0;
    // Negative when the second date lies before the first.
    return static_cast<double>(b - a);
}

std::string FormatEraYmdText(const std::string& era, std::int32_t year, std::int32_t month, std::int32_t day,
                             std::int16_t showAll) {
    const std::string e = trimBlanks(era);
    // Wins over showAll: a date with nothing filled in gives no units at all.
    if (e.empty() && year == 0 && month == 0 && day == 0) return "";
    auto field = [&](std::int32_t v, const char* unit) -> std::string {
        if (showAll == 0 && v == 0) return "";
        std::string s = v == 0 ? "" : std::to_string(v);
        while (s.size() < 2) s.insert(s.begin(), ' ');
        return s + unit;
    };
    return e + field(year, "年") + field(month, "月") + field(day, "日");
}

std::string FormatEraYmdText(const dao::Variant& era, const dao::Variant& year, const dao::Variant& month,
                             const dao::Variant& day, std::int16_t showAll) {
    auto number = [](const dao::Variant& v) -> std::int32_t {
        if (v.isNull() || v.isEmpty()) return 0;
        double d = 0;
        if (v.isText()) {
            if (!dao::parseNumber(v.text(), d)) return 0;
        } else {
            d = v.toDouble();
        }
        // The negated form also turns NaN into 0, because both comparisons are false for it.
        if (!(d > -2147483648.0 && d < 2147483648.0)) return 0;
        // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
        // 4.
        return static_cast<std::int32_t>(std::nearbyint(d));
    };
    return FormatEraYmdText(era.isNull() || era.isEmpty() ? std::string() : era.toText(), number(year), number(month),
                            number(day), showAll);
}

std::string FormatEraYear(std::int32_t year, const std::string& pattern) {
    if (year == 1) return "元";
    if (pattern.empty()) return std::to_string(year);
    return PRINT_V7::FormatPattern(year, pattern);
}

std::int32_t EraBaseYear(const std::string& era) {
    const std::int32_t start = core::ClsDate().EraStartDate(era);
    // Base year plus era year is the western year: 平成 starts at 19890108, so the base is 1988 and
    // year 9 is 1997.
    return start == 0 ? 0 : start / 10000 - 1;
}

std::string EraYearToWesternYear(const std::string& era, std::int32_t year) {
    // The packed date has two places for the year; a third digit would shift the month and day
    // behind it.
    if (year < 0 || year > 99) return "";
    core::ClsDate cls;
    cls.setEra(era);
    cls.setWarekiDate(two(year) + "0101");
    cls.GetSeireki();
    return cls.SeirekiDate().substr(0, std::min<std::size_t>(4, cls.SeirekiDate().size()));
}

std::string EraDateToWesternDate(const std::string& era, std::int32_t year, std::int32_t month, std::int32_t day) {
    if (year < 0 || year > 99 || month < 0 || month > 99 || day < 0 || day > 99) return "";
    core::ClsDate cls;
    cls.setEra(era);
    cls.setWarekiDate(two(year) + two(month == 0 ? 1 : month) + two(day == 0 ? 1 : day));
    cls.GetSeireki();
    // Decides by the month and day as passed in, not by the 1 put in their place: 平成, 9, 0, 5
    // gives "19970105", and 平成, 9, 0, 0 gives "1997".
    if (month != 0 || day != 0) return cls.SeirekiDate();
    return cls.SeirekiDate().substr(0, std::min<std::size_t>(4, cls.SeirekiDate().size()));
}

std::string WesternDateToEraText(const std::string& westernDate) {
    core::ClsDate cls;
    return cls.GetWarekiEx(westernDate, false, false, true, true);
}

}  // namespace KELMAR
