// The three column layouts of the public evaluation format, as constant tables, and the index of
// their long names. Internal to clsPubFmt2025.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/pubformat/clsPubFmt2025.h"

namespace exchange::pubformat {

struct Layout {
    std::vector<UniFmtData> columns;  // values empty
    // Long name -> position; `folded` holds the long names folded to full width.
    std::unordered_map<std::string, std::int32_t> exact;
    std::unordered_map<std::string, std::int32_t> folded;
};

// kind 0 PTF, 1 PCF, 2 PRF; nullptr for any other. Built once.
const Layout* layoutOf(int kind);

// A long name folded as the lookups compare it: every single-byte character to its double-byte form.
std::string foldLongName(const std::string& name);

}  // namespace exchange::pubformat
