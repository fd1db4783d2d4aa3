#include "exchange/csv_export/csv_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "platform/dao/recordset.h"
#include "platform/dao/variant.h"
#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"

namespace exchange::csv {

namespace {

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

std::string rightTrimmedHalf(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The first 2 x maxChars Shift-JIS bytes of a text longer than maxChars characters.
std::string cut(const std::string& text, int maxChars) {
    if (maxChars <= 0) return text;
    std::size_t chars = 0;
    for (std::size_t p = 0; p < text.size(); p += std::max<std::size_t>(1, text::utf8CharLength(text, p))) ++chars;
    if (chars <= static_cast<std::size_t>(maxChars)) return text;
    return text::sjisLeft(text, static_cast<std::size_t>(2 * maxChars));
}

}  // namespace

std::string CsvFieldWriter::NumberText(double value, int mode) {
    if (mode == 0 && value < 0) value = 0;
    if (mode == 2 && value == 0) return {};
    if (value == 0) return "0";
    if (!std::isfinite(value)) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s = buf;
    if (s.find('e') != std::string::npos) {
        // Plain decimal notation, never an exponent.
        std::snprintf(buf, sizeof buf, "%.15f", value);
        s = buf;
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0') s.pop_back();
            if (!s.empty() && s.back() == '.') s.pop_back();
        }
    }
    return s;
}

std::string CsvFieldWriter::CleanText(const std::string& text, int maxChars) {
    std::string s = rightTrimmedHalf(cut(text, maxChars));
    if (s.empty()) return s;
    return replaceAll(s, "\r\n", "");
}

std::string CsvFieldWriter::CleanPlainText(const std::string& text, int maxChars) {
    std::string s = rightTrimmedHalf(cut(text, maxChars));
    s = replaceAll(std::move(s), "\r\n", "");
    std::string out;
    for (char c : s)
        if (c != '\r' && c != '\n' && c != '\t') out += c;
    return replaceAll(std::move(out), ",", "，");
}

void CsvFieldWriter::field(std::string_view text, bool isLast) {
    line_ += text;
    if (isLast) {
        EndLine();
    } else {
        line_ += ',';
    }
}

void CsvFieldWriter::EndLine() {
    out_ += line_;
    out_ += "\r\n";
    line_.clear();
    ++lines_;
}

void CsvFieldWriter::WriteNumberField(double value, int mode, bool isLast) { field(NumberText(value, mode), isLast); }

void CsvFieldWriter::WriteTextField(const std::string& text, int maxChars, bool isLast) {
    const std::string s = CleanText(text, maxChars);
    if (s.empty()) {
        field("", isLast);
        return;
    }
    field("\"" + replaceAll(s, "\"", "\"\"") + "\"", isLast);
}

void CsvFieldWriter::WriteCodeField(const dao::Variant& value, int digits, bool isLast) {
    if (value.isNull() || value.isEmpty() || (value.isText() && value.toText().empty())) {
        field("", isLast);
        return;
    }
    const double v = value.isText() ? std::atof(value.toText().c_str()) : value.toDouble();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0*.0f", digits, std::round(v));
    field(std::string("\"") + buf + "\"", isLast);
}

void CsvFieldWriter::WriteEmptyField(bool isLast) { field("", isLast); }

void CsvFieldWriter::WritePlainNumberField(double value, int mode, bool isLast) { field(NumberText(value, mode), isLast); }

void CsvFieldWriter::WritePlainTextField(const std::string& text, int maxChars, bool isLast) {
    field(CleanPlainText(text, maxChars), isLast);
}

bool CsvFieldWriter::saveCp932(const std::string& path, std::string* why) const {
    return shell::writeFileSafely(path, text::toCp932(out_ + line_), why);
}

dao::Variant NLCnvA(dao::Recordset& rs, const std::string& field) {
    bool textual = true;
    try {
        const int i = rs.fieldIndex(field);
        if (i >= 0) textual = rs.field(i).type == dao::DataType::Text || rs.field(i).type == dao::DataType::Memo;
    } catch (const std::exception&) {
    }
    const dao::Variant none = textual ? dao::Variant(std::string()) : dao::Variant(0);
    try {
        if (rs.Eof() || rs.Bof() || rs.NoMatch() || rs.fieldIndex(field) < 0) return none;
        const dao::Variant v = rs[field];
        if (textual) return v.isNull() ? none : v;
        if (v.isNull() || (v.isText() && v.toText().empty())) return none;
        return v;
    } catch (const std::exception&) {
        return none;
    }
}

}  // namespace exchange::csv
