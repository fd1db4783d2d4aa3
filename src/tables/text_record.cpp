// The record writer and reader of the text backups, apart from the editors so that the reader is
// fuzzed alone.
#include "tables/hjn_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"
#include "platform/shell/read_file.h"

namespace T_sisan {

void TextRecordWriter::separate() {
    if (open_) out_ += ',';
    open_ = true;
}

void TextRecordWriter::text(const std::string& value) {
    separate();
    out_ += '"';
    // A quote inside the text is doubled, so that it travels as it was typed.
    for (char c : value) {
        if (c == '"') out_ += '"';
        out_ += c;
    }
    out_ += '"';
}

void TextRecordWriter::number(double value) {
    separate();
    if (value == 0) value = 0;  // no "-0"
    char buf[40];
    // As "%.15g" writes it (to_chars with a precision is defined as printf's), whole numbers by the
    // integer path: most cells of a backup are whole or empty.
    const auto r = value == std::trunc(value) && std::fabs(value) < 1e15
                       ? std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value))
                       : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    out_.append(buf, r.ptr);
}

void TextRecordWriter::endRecord() {
    out_ += "\r\n";
    open_ = false;
}

bool TextRecordWriter::saveCp932(const std::string& path) const {
    // The records are a backup of the user's data: for their owner only.
    shell::SafeWriter w(path, shell::FileAccess::OwnerOnly);  // lets go for its callers
    return w.ok() && w.write(text::toCp932(out_)) && w.commit();
}

TextRecordReader TextRecordReader::fromUtf8(std::string text) {
    TextRecordReader r;
    r.in_ = std::move(text);
    return r;
}

TextRecordReader TextRecordReader::fromCp932File(const std::string& path) {
    std::string bytes, why;
    if (!shell::readWholeFile(path, bytes, &why)) throw TextRecordError("ファイルが読めません。（" + (why.empty() ? path : why) + "）");
    return fromUtf8(text::fromCp932(bytes));
}

bool TextRecordReader::atEnd() const {
    std::size_t p = pos_;
    while (p < in_.size() && (in_[p] == '\r' || in_[p] == '\n' || in_[p] == ' ' || in_[p] == '\x1a')) ++p;
    return p >= in_.size();
}

int RecordCount(const std::string& text, const std::string& fileName) {
    const auto b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return 0;
    const std::string t = text.substr(b, text.find_last_not_of(" \t") - b + 1);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(t.c_str(), &end);
    if (!end || *end != '\0' || errno == ERANGE || !std::isfinite(v) || v < 0 || v > std::numeric_limits<int>::max() ||
        v != std::floor(v))
        throw TextRecordError("「" + fileName + "」の件数（" + t + "）が正しくありません。");
    return static_cast<int>(v);
}

TextField TextRecordReader::field() {
    // A record starts on a fresh line: blank lines and leading blanks carry nothing.
    while (pos_ < in_.size() && (in_[pos_] == ' ' || in_[pos_] == '\t')) ++pos_;
    if (pos_ >= in_.size()) throw TextRecordError("データの形式が正しくありません。（ファイルの終わり）");
    TextField f;
    auto atSeparator = [&](std::size_t p) {
        while (p < in_.size() && (in_[p] == ' ' || in_[p] == '\t')) ++p;
        return p >= in_.size() || in_[p] == ',' || in_[p] == '\r' || in_[p] == '\n';
    };
    if (in_[pos_] == '"') {
        f.quoted = true;
        std::size_t p = pos_ + 1;
        // A doubled quote is one quote of the text. A single quote closes the text only where a
        // separator follows: older files wrote a quote inside a text as it was, and it stays.
        for (;;) {
            const std::size_t q = in_.find('"', p);
            if (q == std::string::npos) {
                f.text += in_.substr(p);
                pos_ = in_.size();
                f.endsLine = true;
                return f;
            }
            f.text.append(in_, p, q - p);
            if (q + 1 < in_.size() && in_[q + 1] == '"') {
                f.text += '"';
                p = q + 2;
                continue;
            }
            if (atSeparator(q + 1)) {
                pos_ = q + 1;
                break;
            }
            f.text += '"';
            p = q + 1;
        }
        while (pos_ < in_.size() && (in_[pos_] == ' ' || in_[pos_] == '\t')) ++pos_;
    } else {
        std::size_t p = pos_;
        while (p < in_.size() && in_[p] != ',' && in_[p] != '\r' && in_[p] != '\n') ++p;
        f.text = in_.substr(pos_, p - pos_);
        while (!f.text.empty() && (f.text.back() == ' ' || f.text.back() == '\t')) f.text.pop_back();
        pos_ = p;
    }
    if (pos_ >= in_.size()) {
        f.endsLine = true;
    } else if (in_[pos_] == ',') {
        ++pos_;
    } else {
        f.endsLine = true;
        if (in_[pos_] == '\r') ++pos_;
        if (pos_ < in_.size() && in_[pos_] == '\n') ++pos_;
    }
    return f;
}

}  // namespace T_sisan
