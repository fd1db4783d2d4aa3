// The escapes of a workbook's texts (ECMA-376 ST_Xstring): a character XML cannot carry is written
// "_xHHHH_", and the underscore of a text that only looks like such an escape ("_x0041_") is written
// "_x005F_", so that the text reads back as it was written, never as "A".
#pragma once

#include <cctype>
#include <cstdio>
#include <string>

namespace xlsx::detail {

inline bool looksEscaped(const std::string& s, std::size_t i) {
    if (i + 7 > s.size() || s[i] != '_' || (s[i + 1] != 'x' && s[i + 1] != 'X') || s[i + 6] != '_') return false;
    for (std::size_t k = i + 2; k < i + 6; ++k)
        if (!std::isxdigit(static_cast<unsigned char>(s[k]))) return false;
    return true;
}

// withControls: the control characters (all but TAB and LF) are escaped too; a writer that escapes
// them itself passes false.
inline std::string escapeText(const std::string& s, bool withControls) {
    bool plain = true;
    for (std::size_t i = 0; i < s.size() && plain; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if ((withControls && c < 0x20 && c != '\t' && c != '\n') || looksEscaped(s, i)) plain = false;
    }
    if (plain) return s;
    std::string out;
    out.reserve(s.size() + 16);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (withControls && c < 0x20 && c != '\t' && c != '\n') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "_x%04X_", c);
            out += buf;
        } else if (looksEscaped(s, i)) {
            out += "_x005F_";
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

}  // namespace xlsx::detail
