#include "core/common/cls_csv_reader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_set>

#include "platform/text/cp932.h"

namespace core {

namespace {

std::string fold(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

const char* const kFormatError = "書式が不正です。";

// The field parser: a state machine over the characters of one record text.
class FieldParser {
public:
    explicit FieldParser(bool ignoreError) : ignoreError_(ignoreError) {}

    // Works on whole characters, so a dropped character never leaves half a UTF-8 sequence.
    void feed(const std::string& text) {
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t n = std::max<std::size_t>(1, text::utf8CharLength(text, i));
            step(std::string_view(text).substr(i, n));
            i += n;
        }
    }

    // True while the text so far ends inside quotes.
    bool insideQuotes() const { return state_ == 3 || state_ == 5; }

    std::vector<std::string> finish() {
        if (state_ == 4) field_.push_back('"');
        fields_.push_back(field_);
        return std::move(fields_);
    }

private:
    void step(std::string_view ch) {
        if (state_ == 8) return;
        const char c = ch[0];
        const bool cr = c == '\r', comma = c == ',', quote = c == '"';
        switch (state_) {
        case 1:
        case 2:
            if (cr) state_ = 8;
            else if (comma) state_ = 7;
            else if (quote) state_ = 3;
            else { field_.append(ch); state_ = 2; }
            break;
        case 3:
            if (quote) state_ = 4;
            else { field_.append(ch); state_ = 5; }
            break;
        case 4:
            if (cr) state_ = 8;
            else if (comma) state_ = 7;
            else if (quote) { field_.push_back('"'); state_ = 3; }
            else { field_.append(ch); state_ = 2; }
            break;
        case 5:
            if (quote) state_ = 6;
            else field_.append(ch);
            break;
        case 6:
            if (cr) state_ = 8;
            else if (comma) state_ = 7;
            else if (quote) { field_.push_back('"'); state_ = 5; }
            else state_ = 255;   // the character is dropped
            break;
        default:
            break;
        }
        if (state_ == 7) {
            fields_.push_back(std::move(field_));
            field_.clear();
            state_ = 1;
        } else if (state_ == 255) {
            if (!ignoreError_) throw CsvError(5, "ReadLineInternal", kFormatError);
            state_ = 2;
        }
    }

    bool ignoreError_;
    int state_ = 1;
    std::string field_;
    std::vector<std::string> fields_;
};

}  // namespace

const std::string& CsvRecord::Item(std::size_t i) const {
    if (i < 1 || i > fields_.size()) throw CsvError(9, "CsvRecord", "インデックスが有効範囲にありません。");
    return fields_[i - 1];
}

const std::string* CsvRecord::Find(const std::string& key) const {
    const std::string k = fold(key);
    for (std::size_t i = 0; i < keys_.size() && i < fields_.size(); ++i)
        if (keys_[i] == k) return &fields_[i];
    return nullptr;
}

const std::string& CsvRecord::Item(const std::string& key) const {
    const std::string* f = Find(key);
    if (!f) throw CsvError(5, "CsvRecord", "項目「" + key + "」がありません。");
    return *f;
}

ClsCsvReader::~ClsCsvReader() { CloseStream(); }

bool ClsCsvReader::OpenStream(const std::string& path) {
    CloseStream();
    filePath_ = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        CloseStream();
        return false;
    }
    open_ = true;
    return true;
}

void ClsCsvReader::OpenBytes(std::string bytes) {
    CloseStream();
    data_ = std::move(bytes);
    open_ = true;
}

void ClsCsvReader::CloseStream() {
    open_ = false;
    data_.clear();
    data_.shrink_to_fit();
    pos_ = 0;
    lineNo_ = 0;
}

bool ClsCsvReader::nextLine(std::string& line) {
    if (EndOfStream()) return false;
    const std::size_t end = data_.find('\n', pos_);
    if (end == std::string::npos) {
        line = data_.substr(pos_);
        pos_ = data_.size();
    } else {
        line = data_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    ++lineNo_;
    return true;
}

std::string ClsCsvReader::decode(const std::string& raw) const {
    try {
        return text::fromCp932Strict(raw);
    } catch (const text::EncodingError&) {
        throw CsvError(5, "ReadLine",
                       std::string(kFormatError) + "文字コードが正しくありません（" + std::to_string(lineNo_) + "行目）。");
    }
}

std::vector<std::string> ClsCsvReader::ParseRecord(const std::string& text, bool ignoreError, bool& open) {
    FieldParser parser(ignoreError);
    parser.feed(text);
    open = parser.insideQuotes();
    return parser.finish();
}

CsvRecord ClsCsvReader::keyed(std::vector<std::string> fields) const {
    CsvRecord r;
    if (hasHeader_) {
        if (fields.size() > headerKeys_.size())
            throw CsvError(9, "ReadLine", "見出しより多くの項目があります（" + std::to_string(lineNo_) + "行目）。");
        if (fields.size() > firstRepeatedName_)
            throw CsvError(457, "ReadLine",
                           "見出しの名前「" + header_.fields_[firstRepeatedName_] + "」が重複しています。");
        r.keys_.assign(headerKeys_.begin(), headerKeys_.begin() + static_cast<std::ptrdiff_t>(fields.size()));
    }
    r.fields_ = std::move(fields);
    return r;
}

CsvRecord ClsCsvReader::ReadLine() {
    std::string raw;
    if (!nextLine(raw)) throw CsvError(62, "ReadLine", "ファイルの終わりを越えて読み込もうとしました。");
    FieldParser parser(ignoreError_);
    parser.feed(decode(raw));
    // A quoted field may run over several lines: go on with the next one.
    while (parser.insideQuotes()) {
        if (!nextLine(raw))
            throw CsvError(5, "ReadLine", std::string(kFormatError) + "引用符が閉じられないままファイルが終わっています。");
        parser.feed("\r\n");
        parser.feed(decode(raw));
    }
    return keyed(parser.finish());
}

CsvRecord ClsCsvReader::ReadHeader() {
    hasHeader_ = false;
    header_ = ReadLine();
    headerKeys_.clear();
    firstRepeatedName_ = static_cast<std::size_t>(-1);
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < header_.fields_.size(); ++i) {
        headerKeys_.push_back(fold(header_.fields_[i]));
        if (!seen.insert(headerKeys_.back()).second && firstRepeatedName_ == static_cast<std::size_t>(-1))
            firstRepeatedName_ = i;
    }
    hasHeader_ = true;
    return header_;
}

std::vector<CsvRecord> ClsCsvReader::ReadToEnd() {
    std::vector<CsvRecord> records;
    if (!open_) return records;
    const std::string rest = data_.substr(pos_);
    pos_ = data_.size();
    if (rest.empty()) return records;
    // The rest is split at every CR LF; a piece that leaves a quote open joins the next one.
    std::size_t start = 0;
    bool pending = false;
    FieldParser parser(ignoreError_);
    for (;;) {
        const std::size_t end = rest.find("\r\n", start);
        const std::string piece = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        ++lineNo_;
        if (pending) parser.feed("\r\n");
        parser.feed(decode(piece));
        if (parser.insideQuotes()) {
            pending = true;
        } else {
            records.push_back(keyed(parser.finish()));
            parser = FieldParser(ignoreError_);
            pending = false;
        }
        if (end == std::string::npos) break;
        start = end + 2;
    }
    if (pending)
        throw CsvError(5, "ReadToEnd", std::string(kFormatError) + "引用符が閉じられないままファイルが終わっています。");
    return records;
}

}  // namespace core
