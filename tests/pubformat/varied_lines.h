// Lines of all three layouts over values of every shape the writer meets - empty, Null, whole and
// broken numbers, numbers as texts, codes, texts with quotes, line breaks, tabs, trailing blanks,
// half- and full-width characters, characters CP932 lacks and bytes that are no UTF-8, at lengths
// up to twice the column's - drawn from a fixed seed. The bytes written and each line's answer
// are folded into one 64-bit FNV-1a sum, so that a change to how lines are made shows as a change
// of the sum. Each draw is a statement of its own: the order of two draws in one expression is
// the compiler's choice, and the sum must not depend on the compiler.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "exchange/pubformat/clsPubFmt2025.h"

namespace pubformat_test {

struct VariedLinesSum {
    std::uint64_t hash = 1469598103934665603ull;
    std::size_t bytes = 0;
    int written = 0, refused = 0;
    void add(const std::string& s) {
        for (unsigned char c : s) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        bytes += s.size();
    }
};

inline VariedLinesSum composeVariedLines(int linesPerLayout) {
    static const char* const pieces[] = {
        "a", "Z",  "7",  " ",  "\"", "\r", "\n", "\t", ",",  "@",  "あ", "ア", "ｱ",      "ﾟ",   "東",
        "京", "都", "港", "区", "㈱", "①", "”",  "“",  "，", "－", "〜", "  ", "０",       "１",   "一丁目",
        "東京都港区南青山", "0", "00",
        // Only in every fourth line: what a line cannot be written with (or may lose in a cut).
        "¥", "‾", "☃", "𠮷", "\x80", "\xE3\x81", "\xC0\xAF"};
    constexpr int kPieces = sizeof pieces / sizeof pieces[0];
    constexpr int kWritable = kPieces - 7;
    std::mt19937 gen(20250401u);
    auto pick = [&](std::uint32_t n) { return static_cast<int>(gen() % n); };
    VariedLinesSum sum;
    for (int layout = 0; layout < 3; ++layout) {
        exchange::clsPubFmt2025 rec;
        rec.InitClass(layout, 3);
        for (int line = 0; line < linesPerLayout; ++line) {
            rec.ClearData();
            const bool odd = line % 4 == 3;
            for (int c = 1; c <= rec.DataCnt(); ++c) {
                const auto* col = rec.column(c);
                int shape = pick(col->isText() ? 12 : 10);
                if (shape == 9 && !odd) shape = 2;
                dao::Variant v;
                switch (shape) {
                case 0: v = dao::Variant(); break;
                case 1: v = dao::Variant(dao::Null); break;
                case 2: v = static_cast<double>(pick(2000)) - 1000; break;
                case 3: {
                    const double whole = static_cast<double>(pick(200000)) - 100000;
                    v = whole / (pick(2) ? 4 : 1000);
                    break;
                }
                case 4: {
                    static const double odd[] = {1e-5, 0.1 + 0.2, 1e15, 1e16, -2.5e20, 123456789.123456, 1.0 / 3, 99999999.5};
                    v = odd[pick(8)];
                    break;
                }
                case 5: v = std::to_string(pick(100000)); break;
                case 6: {
                    const int number = pick(1000);
                    v = std::string(static_cast<std::size_t>(pick(4)), '0') + std::to_string(number);
                    break;
                }
                case 7: {
                    const bool trailing = pick(2) != 0;
                    v = std::string(" ") + std::to_string(pick(50)) + (trailing ? " " : "");
                    break;
                }
                case 8: v = static_cast<long long>(pick(100)) - 50; break;
                case 9: v = std::string(pick(2) ? "12a" : "-"); break;
                default: {
                    std::string t;
                    const int length = pick(static_cast<std::uint32_t>(col->Length * 2 + 3));
                    const bool rare = odd && pick(8) == 0;
                    for (int k = 0; k < length; ++k) t += pieces[pick(rare ? kPieces : kWritable)];
                    v = t;
                    break;
                }
                }
                rec.setCOLDATA(c, v);
            }
            for (int codes = 0; codes < 2; ++codes) {
                std::string out;
                const bool ok = rec.ComposeLine(line % 3 != 0, out, codes == 1);
                if (ok) {
                    ++sum.written;
                    sum.add(out);
                } else {
                    ++sum.refused;
                    sum.add("!" + rec.lastWriteProblem());
                }
            }
        }
    }
    return sum;
}

}  // namespace pubformat_test
