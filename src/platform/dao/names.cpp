#include "platform/dao/names.h"

#include <cstdint>

namespace dao {

namespace {

// Decodes one code point; invalid bytes come through as themselves (0xDC00 + byte, never equal to text).
char32_t next(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) { ++i; return c; }
    int len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) { ++i; return 0xDC00 + c; }
    char32_t cp = c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) { ++i; return 0xDC00 + c; }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

void put(std::string& out, char32_t cp) {
    if (cp < 0x80) out.push_back(static_cast<char>(cp));
    else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Half-width katakana U+FF61..U+FF9F to full-width.
constexpr char16_t kHalfKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3,
    0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF,
    0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8,
    0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF,
    0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF,
    0x30F3, 0x309B, 0x309C};

bool takesDakuten(char32_t k) {
    return (k >= 0x30AB && k <= 0x30C8 && (k % 2 == 1) && k != 0x30C3) || (k >= 0x30C4 && k <= 0x30C8 && k % 2 == 0) ||
           (k >= 0x30CF && k <= 0x30DD && (k - 0x30CF) % 3 == 0) || k == 0x30A6;
}

char32_t foldOne(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    if (cp >= 0xFF01 && cp <= 0xFF5E) {
        char32_t a = cp - 0xFF01 + 0x21;
        return (a >= 'a' && a <= 'z') ? a - 32 : a;
    }
    if (cp == 0x3000) return ' ';
    if (cp == 0xFFE5) return '\\';
    return cp;
}

}  // namespace

std::string foldText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : static_cast<char>(c));
            ++i;
            continue;
        }
        char32_t cp = next(s, i);
        if (cp >= 0xFF61 && cp <= 0xFF9F) {
            char32_t k = kHalfKana[cp - 0xFF61];
            // A following half-width voiced mark joins the kana.
            if (i < s.size() && k != 0x309B && k != 0x309C) {
                size_t j = i;
                char32_t mark = next(s, j);
                if (mark == 0xFF9E && takesDakuten(k)) { k = (k == 0x30A6) ? 0x30F4 : k + 1; i = j; }
                else if (mark == 0xFF9F && k >= 0x30CF && k <= 0x30DD && (k - 0x30CF) % 3 == 0) { k += 2; i = j; }
            }
            put(out, k);
            continue;
        }
        put(out, foldOne(cp));
    }
    return out;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a == b) return true;
    return foldText(a) == foldText(b);
}

int compareJapanese(std::string_view a, std::string_view b) {
    // Fast path: plain ASCII without lower-case letters compares bytewise.
    size_t n = a.size() < b.size() ? a.size() : b.size();
    size_t i = 0;
    for (; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80 || (x >= 'a' && x <= 'z') || (y >= 'a' && y <= 'z')) break;
        if (x != y) return x < y ? -1 : 1;
    }
    if (i == n) {
        if (a.size() == b.size()) return 0;
        return a.size() < b.size() ? -1 : 1;  // folding never empties a character, so the longer is greater
    }
    std::string fa = foldText(a.substr(i)), fb = foldText(b.substr(i));
    // Compare by code point: UTF-8 byte order is code point order.
    int c = fa.compare(fb);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace dao
