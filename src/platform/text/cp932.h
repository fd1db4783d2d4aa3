// UTF-8 <-> CP932 (Windows-31J) conversion and Shift-JIS byte measuring.
// Inside the program every string is UTF-8; files, byte limits and lengths that the
// file formats and the forms count in Shift-JIS bytes go through this one module.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace text {

// Thrown by the strict conversions when the input is not valid in the source encoding.
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// UTF-8 -> CP932. Characters CP932 cannot hold become '?' (the lenient form every writer uses).
std::string toCp932(std::string_view utf8);
// UTF-8 -> CP932; throws EncodingError on invalid UTF-8 or a character CP932 cannot hold.
std::string toCp932Strict(std::string_view utf8);

// CP932 -> UTF-8. Invalid byte sequences become U+FFFD; never throws.
std::string fromCp932(std::string_view cp932);
// CP932 -> UTF-8; throws EncodingError naming the byte offset of the first invalid sequence.
std::string fromCp932Strict(std::string_view cp932);

// True for a byte that starts a two-byte CP932 character.
constexpr bool isCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Length of a UTF-8 text in Shift-JIS bytes (an unconvertible character counts as one byte, as '?').
std::size_t sjisLength(std::string_view utf8);

// The longest leading part of a UTF-8 text that fits in maxBytes Shift-JIS bytes; never splits a character.
std::string sjisLeft(std::string_view utf8, std::size_t maxBytes);

// The longest leading part of raw CP932 bytes within maxBytes that ends on a character boundary.
std::string_view cp932Left(std::string_view cp932, std::size_t maxBytes);

// Splits a UTF-8 text into code points (each returned as its UTF-8 bytes); invalid bytes come one by one.
std::size_t utf8CharLength(std::string_view utf8, std::size_t pos);
// The characters of a text as utf8CharLength steps through them (each invalid byte one).
std::size_t utf8CharCount(std::string_view utf8);

// True when the text is valid UTF-8.
bool isValidUtf8(std::string_view s);

}  // namespace text
