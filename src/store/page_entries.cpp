#include "store/page_entries.h"

#include <algorithm>
#include <array>

#include "store/sheet_series.h"

namespace store {

namespace {

// The pages that keep the half-year land-price changes (the published-price pages of the three
// series), whose appraised-value pages edit them too.
bool keepsHalfYearRates(std::string_view page) {
    static constexpr std::array<std::string_view, 3> pages{"SO_07", "SO_21", "SO_37"};
    return std::find(pages.begin(), pages.end(), page) != pages.end();
}

// Nothing but blanks and line ends (a full-width blank among them).
bool blank(const std::optional<std::string>& t) {
    if (!t) return true;
    std::string s = *t;
    for (std::size_t at; (at = s.find("\xE3\x80\x80")) != std::string::npos;) s.erase(at, 3);
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool neutral(const std::optional<double>& v) { return !v || *v == 0 || *v == 100; }

// A page of a report series, its survey sheets among them.
bool reportPage(std::string_view page) {
    const SOU_SOUZO::SheetSeries* series = SOU_SOUZO::SheetSeriesOfWindow(page);
    return series && series->pageOfWindow(page);
}

}  // namespace

std::optional<double> StoredFigure(const PageValues& values, ValueKey key) {
    const auto it = values.numbers.find(key);
    return it == values.numbers.end() ? std::nullopt : it->second;
}

bool HoldsEntries(std::string_view page, const PageValues& v) {
    if (!reportPage(page)) return true;
    const bool rates = keepsHalfYearRates(page);
    for (const auto& [name, value] : v.head) {
        if (value.isNull() || value.isEmpty()) continue;
        if (value.isNumeric() ? value.toDouble() != 0 : !blank(value.toText())) return true;
    }
    for (const auto& [k, x] : v.numbers) {
        if (rates && k.group == 1 && (k.index == 25 || k.index == 50)) {
            if (x) return true;
            continue;
        }
        // The half-years' years, as each load takes them from the title page.
        if (rates && k.group == 1 && (k.index == 24 || k.index == 49)) continue;
        // The golf survey sheet starts with "市街地" ticked.
        if (page == "SO_H5" && k.group == 3 && k.index == 0) continue;
        if (k.group == 1 ? !neutral(x) : x && *x != 0) return true;
    }
    for (const auto& [k, t] : v.texts) {
        if (rates && k.group == 1 && (k.index == 18 || k.index == 36)) continue;  // the half-years' eras
        if (!blank(t)) return true;
    }
    for (const auto& [k, t] : v.memos)
        if (!blank(t)) return true;
    for (const auto& [k, x] : v.gridNumbers)
        if (x && *x != 0) return true;
    for (const auto& [k, t] : v.gridTexts)
        if (!blank(t)) return true;
    return false;
}

bool HoldsEntries(std::string_view page, const LoadedPage& row) { return row.found && HoldsEntries(page, row.values); }

}  // namespace store
