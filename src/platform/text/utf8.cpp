/*
 * Converts between UTF-8 bytes and code points one character at a time: next reads one, append
 * writes one, and the whole-text functions loop over these two. A byte that starts no valid
 * sequence is consumed alone, so each step advances and the loops end.
 */
#include "platform/text/utf8.h"

namespace text::utf8 {

namespace {

// Length of the valid sequence at pos, 0 when the byte starts none.
std::size_t sequenceLength(std::string_view s, std::size_t pos, char32_t& cp) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(pos);
    if (c < 0x80) { cp = c; return 1; }
    std::size_t n;
    char32_t v;
    char32_t min;
    // min is the smallest value that needs this length, so overlong forms fail below: C0 AF gives
    // 0x2F, under 0x80.
    if ((c & 0xE0) == 0xC0) { n = 2; v = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { n = 3; v = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { n = 4; v = c & 0x07; min = 0x10000; }
    else return 0;
    // Must precede the loop, which reads up to pos + n - 1.
    if (pos + n > s.size()) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(pos + i) & 0xC0) != 0x80) return 0;
        v = (v << 6) | (b(pos + i) & 0x3F);
    }
    // Refusing encoded surrogates (ED A0 80 is 0xD800) keeps real input from colliding with the
    // values Keep produces.
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    cp = v;
    return n;
}

}  // namespace

char32_t next(std::string_view s, std::size_t& i, Invalid invalid) {
    char32_t cp = 0;
    const std::size_t n = sequenceLength(s, i, cp);
    if (n == 0) {
        const unsigned char byte = static_cast<unsigned char>(s[i++]);
        // ASCII always decodes, so byte is 0x80 or more here and Keep yields 0xDC80 to 0xDCFF.
        return invalid == Invalid::Keep ? 0xDC00 + byte : 0xFFFD;
    }
    i += n;
    return cp;
}

std::u32string decode(std::string_view text, Invalid invalid) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out.push_back(next(text, i, invalid));
    return out;
}

void append(std::string& out, char32_t cp) {
    // Tested before the three-byte branch, which would otherwise take these values: 0xDCFF goes
    // out as the single byte FF.
    if (cp >= 0xDC80 && cp <= 0xDCFF) {
        out.push_back(static_cast<char>(cp - 0xDC00));
    } else if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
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

std::string encode(char32_t cp) {
    std::string out;
    append(out, cp);
    return out;
}

std::string encode(std::u32string_view codePoints) {
    std::string out;
    // Only a starting size; code points from 0x10000 take four bytes and may make the string grow.
    out.reserve(codePoints.size() * 3);
    for (char32_t cp : codePoints) append(out, cp);
    return out;
}

std::vector<std::string> chars(std::string_view text) {
    std::vector<std::string> out;
    // next runs with Keep here, so an invalid byte becomes its own one-byte string and joining the
    // result restores the text.
    for (std::size_t i = 0; i < text.size();) out.push_back(encode(next(text, i)));
    return out;
}

}  // namespace text::utf8
