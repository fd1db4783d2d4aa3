// The row-range text of the CSV exports ("1-10，15，16，20-30"): which valuation-file rows a run
// covers. Items are separated by ","; an item is a row number or a range "first-last" (parts
// between the first and the last are ignored: 1-5-9 covers 1 to 9); a bound is the leading decimal
// number of its part rounded to the nearest whole number (a half to the even one), 0 without one;
// a range whose last bound is below its first covers nothing.
//
// Choice made: a bound above the last valuation-file number the folders can carry (9999) is refused
// before the run, so no text sends a run through millions of rows or past a 16-bit row number.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace exchange::csv {

inline constexpr long kLastFileRow = 9999;

struct RowItem {
    long first = 0;
    long last = 0;
    // The rows the item covers (0 when last < first).
    long count() const { return last >= first ? last - first + 1 : 0; }
};

// Full-width letters, digits and signs to their half-width forms, and every blank removed.
std::string NormaliseRowRangeText(const std::string& text);
// The items in the order of the text (empty items skipped).
std::vector<RowItem> ReadRowRanges(const std::string& normalised);
// The rows covered, the sum over the items.
long CoveredRowCount(const std::vector<RowItem>& items);
// The first bound above kLastFileRow (or below 0), if any.
std::optional<double> OutOfRangeBound(const std::string& normalised);

}  // namespace exchange::csv
