#include "core/common/width.h"

#include "core/common/utf8.h"

namespace core {

namespace {

// Full-width forms of the half-width katakana U+FF61 to U+FF9F, in that order.
constexpr char32_t kKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3,
    0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF,
    0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8,
    0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF,
    0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF,
    0x30F3, 0x309B, 0x309C};

constexpr char32_t kVoiced = 0xFF9E;
constexpr char32_t kSemiVoiced = 0xFF9F;

// Characters that Japanese Windows widens to forms other than U+FF01 + offset.
char32_t wideAscii(char32_t c) {
    switch (c) {
    case U' ': return 0x3000;
    case U'"': return 0x201D;
    case U'\'': return 0x2019;
    case U'\\': return 0xFFE5;
    default: return c - 0x21 + 0xFF01;
    }
}

bool canVoice(char32_t halfKana) {
    return (halfKana >= 0xFF76 && halfKana <= 0xFF84) || (halfKana >= 0xFF8A && halfKana <= 0xFF8E) ||
           halfKana == 0xFF73;
}

}  // namespace

std::string toWide(std::string_view text) {
    const std::u32string in = utf8::decode(text);
    std::u32string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char32_t c = in[i];
        if (c >= 0x20 && c <= 0x7E) {
            out.push_back(wideAscii(c));
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            char32_t w = kKana[c - 0xFF61];
            const char32_t next = i + 1 < in.size() ? in[i + 1] : 0;
            if (next == kVoiced && canVoice(c)) {
                w = c == 0xFF73 ? 0x30F4 : w + 1;
                ++i;
            } else if (next == kSemiVoiced && c >= 0xFF8A && c <= 0xFF8E) {
                w += 2;
                ++i;
            }
            out.push_back(w);
        } else {
            out.push_back(c);
        }
    }
    return utf8::encode(out);
}

std::string toNarrow(std::string_view text) {
    const std::u32string in = utf8::decode(text);
    std::u32string out;
    out.reserve(in.size());
    for (char32_t c : in) {
        if (c >= 0xFF01 && c <= 0xFF5E) { out.push_back(c - 0xFF01 + 0x21); continue; }
        switch (c) {
        case 0x3000: out.push_back(U' '); continue;
        case 0x201D: out.push_back(U'"'); continue;
        case 0x2019: out.push_back(U'\''); continue;
        case 0xFFE5: out.push_back(U'\\'); continue;
        case 0x30F4: out += U"\uFF73\uFF9E"; continue;
        default: break;
        }
        bool done = false;
        for (char32_t h = 0xFF61; h <= 0xFF9F && !done; ++h) {
            const char32_t w = kKana[h - 0xFF61];
            if (c == w) {
                out.push_back(h);
                done = true;
            } else if (canVoice(h) && h != 0xFF73 && c == w + 1) {
                out.push_back(h);
                out.push_back(kVoiced);
                done = true;
            } else if (h >= 0xFF8A && h <= 0xFF8E && c == w + 2) {
                out.push_back(h);
                out.push_back(kSemiVoiced);
                done = true;
            }
        }
        if (!done) out.push_back(c);
    }
    return utf8::encode(out);
}

}  // namespace core
