// The three column layouts of the public evaluation format, as constant tables, and the index of
// their long names. Internal to clsPubFmt2025.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exchange/pubformat/clsPubFmt2025.h"

namespace exchange::pubformat {

// What the line writer needs of a column, packed: the writer visits every column of every line,
// and the column records are large.
struct ColumnTraits {
    std::int32_t length = 0;
    std::uint8_t text = 0;      // a String column
    std::uint8_t codePad = 0;   // CodePad of a String column
    std::uint8_t plusOnly = 0;  // a numeric column that writes a negative value as 0
};

// Long names looked up as they are given (a literal of a reader), no copy made.
struct LongNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

struct Layout {
    std::vector<UniFmtData> columns;  // values empty
    std::vector<ColumnTraits> traits;  // per column, in position order
    // Bytes enough for every field of a line that is no free text (numbers, codes of digits or
    // empty) with its quotes and comma, and the line end.
    std::size_t fixedRoom = 0;
    // Long name -> position; `folded` holds the long names folded to full width.
    std::unordered_map<std::string, std::int32_t, LongNameHash, std::equal_to<>> exact;
    std::unordered_map<std::string, std::int32_t, LongNameHash, std::equal_to<>> folded;
};

// kind 0 PTF, 1 PCF, 2 PRF; nullptr for any other. Built once.
const Layout* layoutOf(int kind);

// A long name folded as the lookups compare it: every single-byte character to its double-byte form.
std::string foldLongName(const std::string& name);

}  // namespace exchange::pubformat
