// Code points of UTF-8 texts: the one decoder and encoder every folder uses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text::utf8 {

// What becomes of a byte that starts no valid sequence (bad lead, truncated, overlong, surrogate,
// beyond U+10FFFF). Keep: 0xDC00 + byte, which encode() turns back into the byte, so texts
// round-trip unchanged and an invalid byte never equals a real character. Replace: U+FFFD.
enum class Invalid { Keep, Replace };

// The code point at s[i] (i < s.size()); i moves past it.
char32_t next(std::string_view s, std::size_t& i, Invalid invalid = Invalid::Keep);

std::u32string decode(std::string_view text, Invalid invalid = Invalid::Keep);

void append(std::string& out, char32_t codePoint);
std::string encode(char32_t codePoint);
std::string encode(std::u32string_view codePoints);

// The characters of a text, each as its UTF-8 bytes.
std::vector<std::string> chars(std::string_view text);

}  // namespace text::utf8
