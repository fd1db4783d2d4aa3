// UTF-8 <-> CP932 into buffers the caller keeps between calls (their room is reused), for readers
// and writers that convert many lines one after the other without an allocation each.
#pragma once

#include <string>
#include <string_view>

namespace text {

// As toCp932Strict; false (with `out` undefined) when a character has no CP932 form.
bool toCp932StrictInto(std::string_view utf8, std::string& out);
// Appends the CP932 form of a text through the conversion tables alone; false (out as it was)
// when they cannot answer a character - the caller then takes the strict conversion, which names it.
bool appendCp932Fast(std::string_view utf8, std::string& out);
// The same written at `out`, which has room for utf8.size() bytes: the end of what was written, or
// nullptr when the tables cannot answer a character.
char* writeCp932Fast(std::string_view utf8, char* out);
// writeCp932Fast for many texts in a row on one thread (the fields of a line): the conversion
// tables are found once, when the writer is made.
class Cp932FastWriter {
public:
    Cp932FastWriter();
    char* write(std::string_view utf8, char* out) const;

private:
    void* tables_ = nullptr;  // nullptr: the tables cannot answer (every write answers nullptr)
};
// As fromCp932 (invalid bytes become U+FFFD).
void fromCp932Into(std::string_view cp932, std::string& out);

}  // namespace text
