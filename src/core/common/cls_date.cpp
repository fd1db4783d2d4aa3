#include "core/common/cls_date.h"

#include <utility>

#include "core/common/width.h"

namespace core {

namespace {

// The number of a date part: leading blanks skipped, then the leading digits; 0 when there are none.
std::int32_t val(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    std::int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > 999999999) break;
    }
    return static_cast<std::int32_t>(v);
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string padded(std::int32_t v, int width) {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

// The part of a date text at [pos, pos + width); 0 when the text is shorter.
std::int32_t part(const std::string& text, std::size_t pos, std::size_t width) {
    if (text.size() <= pos) return 0;
    return val(std::string_view(text).substr(pos, width));
}

// Writes a part in place when the text has its full length, else replaces the text by the part
// with zeros for the other parts.
bool writePart(std::string& text, std::size_t fullLength, std::size_t pos, int width, std::int32_t v) {
    const std::int32_t limit = width == 4 ? 9999 : 99;
    if (v < 0 || v > limit) return false;
    const std::string p = padded(v, width);
    if (text.size() == fullLength) {
        text.replace(pos, static_cast<std::size_t>(width), p);
    } else {
        text = std::string(pos, '0') + p + std::string(fullLength - pos - static_cast<std::size_t>(width), '0');
    }
    return true;
}

// The shared era-date layout of GetWarekiEx and ChangeEasyWareki.
std::string layoutDate(const std::string& text, bool wide, bool zeroSup, bool dotted, const std::string& selector,
                       bool blank) {
    std::string y, m, d;
    if (text.size() == 6) {
        y = text.substr(0, 2); m = text.substr(2, 2); d = text.substr(4, 2);
    } else if (text.size() == 8) {
        y = text.substr(0, 4); m = text.substr(4, 2); d = text.substr(6, 2);
    } else {
        return "";
    }
    const std::int32_t yearValue = val(y);
    auto shape = [&](const std::string& s) {
        const std::int32_t v = val(s);
        std::string r = zeroSup ? std::to_string(v) : padded(v, 2);
        if (blank) {
            r = "  " + r;
            r = r.substr(r.size() - 2);
        }
        if (wide) r = toWide(r);
        return r;
    };
    y = shape(y);
    m = shape(m);
    d = shape(d);
    if (yearValue == 1) y = "元";
    const bool full = selector == "YYYYMMDD" || selector == "YYMMDD";
    const bool yearMonth = selector == "YYMM";
    if (!full && !yearMonth) return "";
    if (dotted) return full ? y + "." + m + "." + d : y + "." + m;
    return full ? y + "年" + m + "月" + d + "日" : y + "年" + m + "月";
}

}  // namespace

bool IsCalendarDate(std::int32_t year, std::int32_t month, std::int32_t day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = kDays[month - 1];
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) last = 29;
    return day <= last;
}

ClsDate::ClsDate() {
    table_ = {{18680908, "明治", "M"},
              {19120730, "大正", "T"},
              {19261225, "昭和", "S"},
              {19890108, "平成", "H"},
              {20190501, "令和", "R"}};
    sort();
}

void ClsDate::sort() {
    for (std::size_t i = 0; i < table_.size(); ++i)
        for (std::size_t j = i + 1; j < table_.size(); ++j)
            if (table_[j].StartDate < table_[i].StartDate) std::swap(table_[i], table_[j]);
}

const ClsDate::EraEntry* ClsDate::find(const std::string& name) const {
    for (const EraEntry& e : table_)
        if (e.Name == name) return &e;
    return nullptr;
}

std::int32_t ClsDate::EraStartDate(const std::string& szEra) const {
    const EraEntry* e = find(szEra);
    return e ? e->StartDate : 0;
}

void ClsDate::setEraStartDate(const std::string& szEra, std::int32_t lnStartDate) {
    bool found = false;
    for (EraEntry& e : table_) {
        if (e.Name == szEra) {
            e.StartDate = lnStartDate;
            found = true;
            break;
        }
    }
    if (!found) table_.push_back({lnStartDate, szEra, ""});
    sort();
}

std::string ClsDate::EraTBL(std::int32_t i) const {
    return i >= 1 && i <= TBLCnt() ? table_[static_cast<std::size_t>(i - 1)].Name : std::string();
}

std::string ClsDate::EraTBLDec(std::int32_t i) const {
    return i >= 1 && i <= TBLCnt() ? EraTBL(TBLCnt() - i + 1) : std::string();
}

std::string ClsDate::EraMarkTBL(std::int32_t i) const {
    return i >= 1 && i <= TBLCnt() ? table_[static_cast<std::size_t>(i - 1)].Mark : std::string();
}

std::int32_t ClsDate::StartDateTBL(std::int32_t i) const {
    return i >= 1 && i <= TBLCnt() ? table_[static_cast<std::size_t>(i - 1)].StartDate : 0;
}

std::string ClsDate::EraTBLSpdCboString() const {
    std::string out;
    for (std::int32_t i = 1; i <= TBLCnt(); ++i) out += (i > 1 ? "\t" : "") + EraTBL(i);
    return out;
}

std::string ClsDate::EraTBLSpdCboStringDec() const {
    std::string out;
    for (std::int32_t i = 1; i <= TBLCnt(); ++i) out += (i > 1 ? "\t" : "") + EraTBLDec(i);
    return out;
}

std::string ClsDate::GetWarekiEx(const std::string& szSeirekiDate, bool bWide, bool bEasy, bool bSupFLg,
                                 bool bSpace) {
    seireki_ = szSeirekiDate;
    GetWareki();
    return (bEasy ? eraMark_ : era_) + layoutDate(wareki_, bWide, bSupFLg, bEasy, "YYMMDD", bSpace);
}

std::string ClsDate::ChangeEasyWareki(const std::string& szEra, const std::string& szWarekiDate, bool bZeroSup,
                                      const std::string& szDateFormat) const {
    return GetEraMark(szEra) + layoutDate(szWarekiDate, false, bZeroSup, true, szDateFormat, false);
}

std::int32_t ClsDate::SeirekiYYYY() const { return part(seireki_, 0, 4); }
std::int32_t ClsDate::SeirekiMM() const { return part(seireki_, 4, 2); }
std::int32_t ClsDate::SeirekiDD() const { return part(seireki_, 6, 2); }
bool ClsDate::setSeirekiYYYY(std::int32_t v) { return writePart(seireki_, 8, 0, 4, v); }
bool ClsDate::setSeirekiMM(std::int32_t v) { return writePart(seireki_, 8, 4, 2, v); }
bool ClsDate::setSeirekiDD(std::int32_t v) { return writePart(seireki_, 8, 6, 2, v); }
std::int32_t ClsDate::WarekiYY() const { return part(wareki_, 0, 2); }
std::int32_t ClsDate::WarekiMM() const { return part(wareki_, 2, 2); }
std::int32_t ClsDate::WarekiDD() const { return part(wareki_, 4, 2); }
bool ClsDate::setWarekiYY(std::int32_t v) { return writePart(wareki_, 6, 0, 2, v); }
bool ClsDate::setWarekiMM(std::int32_t v) { return writePart(wareki_, 6, 2, 2, v); }
bool ClsDate::setWarekiDD(std::int32_t v) { return writePart(wareki_, 6, 4, 2, v); }

void ClsDate::GetWareki() {
    wareki_.clear();
    era_.clear();
    eraMark_.clear();
    std::string s = seireki_;
    if (s.empty()) return;
    if (s.size() == 6) s += "01";
    if (s.size() != 8 || !allDigits(s)) return;
    const std::int32_t n = val(s);
    std::size_t found = table_.size();
    for (std::size_t i = 0; i < table_.size(); ++i) {
        if (table_[i].StartDate > n) {
            found = i;
            break;
        }
    }
    if (found == 0 || table_.empty()) return;
    const EraEntry& e = table_[found - 1];
    const std::int32_t year = n / 10000 - e.StartDate / 10000 + 1;
    // Two digits are all the era text holds: a larger year would read back as another date.
    if (year < 0 || year > 99) return;
    era_ = e.Name;
    eraMark_ = e.Mark;
    wareki_ = padded(year, 2) + s.substr(4, 4);
}

void ClsDate::GetSeireki() {
    seireki_.clear();
    std::string w = wareki_;
    if (w.size() == 4) w += "01";
    if (w.size() != 6 || !allDigits(w)) return;
    const EraEntry* e = find(era_);
    if (!e) return;
    const std::int32_t year = e->StartDate / 10000 + val(w.substr(0, 2)) - 1;
    seireki_ = std::to_string(year) + w.substr(2, 4);
}

std::string ClsDate::GetEraMark(const std::string& szEra) const {
    const EraEntry* e = find(szEra);
    return e ? e->Mark : std::string();
}

std::string ClsDate::GetEraMark2Era(const std::string& szEraMark) const {
    if (szEraMark.empty()) return "";
    for (const EraEntry& e : table_)
        if (e.Mark == szEraMark) return e.Name;
    return "";
}

bool ClsDate::IsWareki(const std::string& szDate) const {
    for (const EraEntry& e : table_) {
        if (!e.Name.empty() && szDate.find(e.Name) != std::string::npos) return true;
        if (!e.Mark.empty() && szDate.find(e.Mark) != std::string::npos) return true;
    }
    return false;
}

bool ClsDate::EraYearExists(const std::string& szEra, std::int32_t year) const {
    if (year < 1) return false;
    for (std::size_t i = 0; i < table_.size(); ++i) {
        if (table_[i].Name != szEra) continue;
        const std::int32_t western = table_[i].StartDate / 10000 + year - 1;
        if (i + 1 < table_.size() && western > table_[i + 1].StartDate / 10000) return false;
        return western <= 9999;
    }
    return false;
}

}  // namespace core
