/*
 * Splits one CSV line into fields, quotes a text so that the splitter reads it back, and tells
 * UTF-8 bytes from others by walking their sequences; the functions keep no state between calls.
 */
#include "exchange/opinion_csv_line.h"

namespace exchange {

std::vector<std::string> SplitOpinionCsvLine(const std::string& raw) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    const std::size_t n = raw.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char ch = raw[i];
        if (ch == '"') {
            if (!quoted) {
                quoted = true;
                continue;
            }
            // Inside quotes: a doubled quote is one quote (what spreadsheets write); a lone quote
            // not followed by a comma nor ending the line is kept as it stands (earlier files).
            if (i + 1 < n && raw[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (i + 1 < n && raw[i + 1] != ',') {
                // The field stays open here: "a"b",c gives the fields a"b and c.
                field += '"';
            } else {
                quoted = false;
            }
        } else if (ch == ',' && !quoted) {
            fields.push_back(std::move(field));
            field.clear();
        } else {
            field += ch;
        }
    }
    // The last field has no comma after it, so it is added here; an empty line therefore gives one
    // empty field.
    fields.push_back(std::move(field));
    return fields;
}

std::string QuoteOpinionCsvText(const std::string& t) {
    std::string out = "\"";
    for (char ch : t) {
        out += ch;
        if (ch == '"') out += '"';
    }
    return out + '"';
}

long Utf8TextLine(const std::string& b) {
    if (b.rfind("\xEF\xBB\xBF", 0) == 0) return 1;
    long line = 1, first = 0;
    for (std::size_t i = 0; i < b.size();) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        if (c == '\n') ++line;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the sequence length. In CP932 bytes 82 A0 the 82 cannot lead, so len
        // is 0 and the answer is 0.
        const std::size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (len == 0 || c == 0xC0 || c == 0xC1 || i + len > b.size()) return 0;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(b[i + k]) & 0xC0) != 0x80) return 0;
        // Only remembered: a bad sequence further on still makes the result 0.
        if (first == 0) first = line;
        i += len;
    }
    return first;
}

}  // namespace exchange
