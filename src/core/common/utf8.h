// Code-point access to UTF-8 texts for the Japanese text helpers of this folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core::utf8 {

// One code point per element; a byte that starts no valid sequence becomes 0xDC00 + byte, so
// encoding gives back the original bytes.
std::u32string decode(std::string_view text);
std::string encode(std::u32string_view codePoints);
std::string encode(char32_t codePoint);

// The characters of a text, each as its UTF-8 bytes.
std::vector<std::string> chars(std::string_view text);

}  // namespace core::utf8
