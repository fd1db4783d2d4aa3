/*
 * Turns row-range text into row items in steps: normalise, check the bounds, then read the ranges.
 * Splitting knows only the half-width comma and hyphen, so the text must be normalised first.
 */
#include "exchange/csv_export/row_range.h"

#include <cmath>
#include <cstdlib>

#include "platform/text/width.h"
#include "platform/text/whole_number.h"

namespace exchange::csv {

namespace {

// Returns at least one part, even for empty text, so front() and back() on the result are valid.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = s.find(sep, from);
        out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

// The leading decimal number of the part (digits with an optional point), 0 without one.
double leadingNumber(const std::string& part) {
    std::size_t i = 0;
    std::string digits;
    bool point = false;
    for (; i < part.size(); ++i) {
        const char c = part[i];
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == '.' && !point) {
            point = true;
            digits += c;
        } else {
            break;
        }
    }
    if (digits.empty() || digits == ".") return 0;
    return std::atof(digits.c_str());
}

// In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
long bound(const std::string& part) { return text::wholeNumber<long>(std::nearbyint(leadingNumber(part))).value_or(0); }

}  // namespace

std::string NormaliseRowRangeText(const std::string& text) {
    std::string narrow = text::toNarrow(text);
    std::string out;
    for (char c : narrow)
        if (c != ' ') out += c;
    return out;
}

std::vector<RowItem> ReadRowRanges(const std::string& normalised) {
    std::vector<RowItem> out;
    for (const std::string& item : split(normalised, ',')) {
        if (item.empty()) continue;
        const auto parts = split(item, '-');
        // A single number is both front and back, so "5" covers row 5; "5-" ends at 0 and covers
        // nothing.
        out.push_back({bound(parts.front()), bound(parts.back())});
    }
    return out;
}

long CoveredRowCount(const std::vector<RowItem>& items) {
    long n = 0;
    // Overlaps count twice: "1-3,2" gives 4.
    for (const auto& i : items) n += i.count();
    return n;
}

std::optional<double> OutOfRangeBound(const std::string& normalised) {
    for (const std::string& item : split(normalised, ','))
        for (const std::string& part : split(item, '-')) {
            const double v = leadingNumber(part);
            // The rounded bound is tested but the number as typed is returned: 9999.4 passes,
            // 9999.6 comes back as 9999.6. Middle parts are tested too, though ReadRowRanges
            // ignores them.
            if (std::nearbyint(v) > kLastFileRow) return v;
        }
    return std::nullopt;
}

}  // namespace exchange::csv
