/*
 * Looks up paper sizes and font families in fixed tables, so callers share entries that live as
 * long as the program.
 */
#include "platform/report/geometry.h"

#include <algorithm>
#include <cctype>

namespace report {

namespace {

// Hundredths of a millimetre, upright, short side first: A4 is 21000 by 29700. paperA4() takes the
// second row by position, so new rows go after it.
const Paper kPapers[] = {
    {"A3", 8, 29700, 42000},
    {"A4", 9, 21000, 29700},
    {"A5", 11, 14800, 21000},
    {"B4", 12, 25700, 36400},  // JIS B4
    {"B5", 13, 18200, 25700},  // JIS B5
};

std::string upper(std::string s) {
    // The unsigned char parameter matters: std::toupper is undefined for negative values other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

}  // namespace

// Letter case is ignored, blanks are not: "a4" finds A4, "A4 " gives null.
const Paper* paperByName(const std::string& name) {
    const std::string u = upper(name);
    for (const auto& p : kPapers)
        if (u == p.name) return &p;
    return nullptr;
}

const Paper* paperByCode(int code) {
    for (const auto& p : kPapers)
        if (p.code == code) return &p;
    return nullptr;
}

const Paper& paperA4() { return kPapers[1]; }

std::string fontFamilyFor(const std::string& name) {
    struct Map { const char* from; const char* to; };
    // Full-width and half-width spellings of the Windows names both occur in templates.
    static const Map kMap[] = {
        {"ＭＳ 明朝", "IPAMincho"},   {"MS 明朝", "IPAMincho"},   {"ＭＳ明朝", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"}, {"MS P明朝", "IPAPMincho"},
        {"ＭＳ ゴシック", "IPAGothic"}, {"MS ゴシック", "IPAGothic"}, {"ＭＳゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS Pゴシック", "IPAPGothic"},
        {"Mincho", "IPAMincho"}, {"Gothic", "IPAGothic"},
    };
    // Exact match, case included: "mincho" falls through and comes back unchanged.
    for (const auto& m : kMap)
        if (name == m.from) return m.to;
    if (name.empty()) return "IPAMincho";
    return name;
}

}  // namespace report
