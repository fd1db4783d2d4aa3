#include "core/common/cls_csv_reader.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "platform/shell/read_file.h"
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

}  // namespace

// Collects the fields of one record straight into a CsvRecord's text and end offsets.
class CsvRecordBuilder {
public:
    void append(std::string_view ch) { rec_.text_.append(ch); }
    void append(char c) { rec_.text_.push_back(c); }
    void endField() {
        if (rec_.text_.size() > 0xFFFFFFFFu) throw CsvError(5, "ReadLine", "1件のデータが大きすぎます。");
        rec_.ends_.push_back(static_cast<std::uint32_t>(rec_.text_.size()));
    }
    // Room for the offsets of a text about to be fed: at most one field per comma.
    void expect(std::string_view text) {
        std::size_t commas = 0;
        for (char c : text) commas += c == ',';
        rec_.ends_.reserve(rec_.ends_.size() + commas + 1);
    }
    CsvRecord take() { return std::move(rec_); }

private:
    CsvRecord rec_;
};

namespace {

// The field parser: a state machine over the characters of one record text.
class FieldParser {
public:
    explicit FieldParser(bool ignoreError) : ignoreError_(ignoreError) {}

    // Works on whole characters, so a dropped character never leaves half a UTF-8 sequence.
    void feed(std::string_view text) {
        if (state_ == 8) return;
        out_.expect(text);
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t n = std::max<std::size_t>(1, text::utf8CharLength(text, i));
            step(text.substr(i, n));
            i += n;
            if (state_ == 8) return;
        }
    }

    // True while the text so far ends inside quotes.
    bool insideQuotes() const { return state_ == 3 || state_ == 5; }

    CsvRecord finish() {
        if (state_ == 4) out_.append('"');
        out_.endField();
        return out_.take();
    }

private:
    void step(std::string_view ch) {
        const char c = ch[0];
        const bool cr = c == '\r', comma = c == ',', quote = c == '"';
        switch (state_) {
        case 1:
        case 2:
            if (cr) state_ = 8;
            else if (comma) state_ = 7;
            else if (quote) state_ = 3;
            else { out_.append(ch); state_ = 2; }
            break;
        case 3:
            if (quote) state_ = 4;
            else { out_.append(ch); state_ = 5; }
            break;
        case 4:
            if (cr) state_ = 8;
            else if (comma) state_ = 7;
            else if (quote) { out_.append('"'); state_ = 3; }
            else { out_.append(ch); state_ = 2; }
            break;
        case 5:
            if (quote) state_ = 6;
            else out_.append(ch);
            break;
        case 6:
            if (cr) state_ = 8;
            else if (comma) state_ = 7;
            else if (quote) { out_.append('"'); state_ = 5; }
            else state_ = 255;   // the character is dropped
            break;
        default:
            break;
        }
        if (state_ == 7) {
            out_.endField();
            state_ = 1;
        } else if (state_ == 255) {
            if (!ignoreError_) throw CsvError(5, "ReadLineInternal", kFormatError);
            state_ = 2;
        }
    }

    bool ignoreError_;
    int state_ = 1;
    CsvRecordBuilder out_;
};

}  // namespace

std::string_view CsvRecord::field(std::size_t i) const {
    const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
}

std::string CsvRecord::Item(std::size_t i) const {
    if (i < 1 || i > ends_.size()) throw CsvError(9, "CsvRecord", "インデックスが有効範囲にありません。");
    return std::string(field(i - 1));
}

std::optional<std::string> CsvRecord::Find(const std::string& key) const {
    if (!keys_) return std::nullopt;
    const std::string k = fold(key);
    for (std::size_t i = 0; i < keys_->size() && i < ends_.size(); ++i)
        if ((*keys_)[i] == k) return std::string(field(i));
    return std::nullopt;
}

std::string CsvRecord::Item(const std::string& key) const {
    auto f = Find(key);
    if (!f) throw CsvError(5, "CsvRecord", "項目「" + key + "」がありません。");
    return *f;
}

std::vector<std::string> CsvRecord::Fields() const {
    std::vector<std::string> out;
    out.reserve(ends_.size());
    for (std::size_t i = 0; i < ends_.size(); ++i) out.emplace_back(field(i));
    return out;
}

ClsCsvReader::~ClsCsvReader() { CloseStream(); }

bool ClsCsvReader::OpenStream(const std::string& path) {
    CloseStream();
    filePath_ = path;
    if (!shell::readWholeFile(path, data_)) {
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

bool ClsCsvReader::nextLine(std::string_view& line) {
    if (EndOfStream()) return false;
    const std::string_view all(data_);
    const std::size_t end = all.find('\n', pos_);
    if (end == std::string_view::npos) {
        line = all.substr(pos_);
        pos_ = data_.size();
    } else {
        line = all.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    }
    ++lineNo_;
    return true;
}

std::string ClsCsvReader::decode(std::string_view raw) const {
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
    return parser.finish().Fields();
}

CsvRecord ClsCsvReader::keyed(CsvRecord r) const {
    if (hasHeader_) {
        if (r.Count() > headerKeys_->size())
            throw CsvError(9, "ReadLine", "見出しより多くの項目があります（" + std::to_string(lineNo_) + "行目）。");
        if (r.Count() > firstRepeatedName_)
            throw CsvError(457, "ReadLine", "見出しの名前「" + header_.Item(firstRepeatedName_ + 1) + "」が重複しています。");
        r.keys_ = headerKeys_;
    }
    return r;
}

CsvRecord ClsCsvReader::ReadLine() {
    std::string_view raw;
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
    auto keys = std::make_shared<std::vector<std::string>>();
    firstRepeatedName_ = static_cast<std::size_t>(-1);
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < header_.Count(); ++i) {
        keys->push_back(fold(std::string(header_.field(i))));
        if (!seen.insert(keys->back()).second && firstRepeatedName_ == static_cast<std::size_t>(-1))
            firstRepeatedName_ = i;
    }
    headerKeys_ = std::move(keys);
    hasHeader_ = true;
    return header_;
}

std::vector<CsvRecord> ClsCsvReader::ReadToEnd() {
    std::vector<CsvRecord> records;
    if (!open_) return records;
    const std::string_view rest = std::string_view(data_).substr(std::min(pos_, data_.size()));
    pos_ = data_.size();
    if (rest.empty()) return records;
    // The rest is split at every CR LF; a piece that leaves a quote open joins the next one.
    std::size_t start = 0;
    bool pending = false;
    FieldParser parser(ignoreError_);
    for (;;) {
        const std::size_t end = rest.find("\r\n", start);
        const std::string_view piece = rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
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
        if (end == std::string_view::npos) break;
        start = end + 2;
    }
    if (pending)
        throw CsvError(5, "ReadToEnd", std::string(kFormatError) + "引用符が閉じられないままファイルが終わっています。");
    return records;
}

}  // namespace core
