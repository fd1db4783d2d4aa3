/*
 * Reads and writes comma-separated records through one object that is closed, reading or writing
 * at a time. A read open loads the whole content into data_, and the readers share pos_, so line
 * and item reads can be mixed and each goes on where the last one stopped. Line readers cut a raw
 * line, decode it and then split it, while FileRead scans raw bytes item by item and decodes each
 * one. Writers build a record, encode it and pass it to writeRaw, which feeds either the replacing
 * writer or the append buffer. CloseText finishes both kinds of output, and each open calls it
 * first.
 */
#include "core/common/cls_text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>

#include "platform/shell/files.h"
#include "platform/shell/read_file.h"
#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"

namespace core {

namespace {

// File numbers as the screens hand them out: the lowest free one from 1.
std::mutex gNumbersMutex;
// Shared by all instances in the process, hence the mutex.
std::set<std::int16_t> gNumbers;

// With 1 and 3 in use this gives 2. The search and the insert stay under one lock, or two threads
// could get the same number.
std::int16_t takeFileNumber() {
    std::lock_guard<std::mutex> lock(gNumbersMutex);
    std::int16_t n = 1;
    while (gNumbers.count(n)) ++n;
    gNumbers.insert(n);
    return n;
}

void releaseFileNumber(std::int16_t n) {
    std::lock_guard<std::mutex> lock(gNumbersMutex);
    gNumbers.erase(n);
}

// Decides which columns FileWrite forces to a number. The names must match exactly, and "Date",
// "Boolean" and "String" columns keep the form of their value.
bool isNumericType(const std::string& t) {
    return t == "Byte" || t == "Integer" || t == "Long" || t == "Single" || t == "Double" || t == "Currency";
}

// A text read as a number; 0 when it is none.
double textNumber(const std::string& s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return 0;
    std::size_t e = s.find_last_not_of(' ');
    const std::string t = s.substr(b, e - b + 1);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0' || !std::isfinite(v)) return 0;
    // strtod also takes hexadecimal text and leading white space such as tabs; this check turns
    // those into 0, so "0x10" gives 0 and " 12 " gives 12.
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return 0;
    return v;
}

const char* const kEncodingError = "文字コードが正しくありません";

}  // namespace

ClsTextFile::ClsTextFile() = default;
// Pending output is still finished here, but the result is lost. A caller that must know whether
// the file was kept calls CloseText itself.
ClsTextFile::~ClsTextFile() { CloseText(); }

bool ClsTextFile::ReadOpenText(const std::string& path) {
    // Finishes an earlier file first. Its error text is cleared two lines on, so the outcome of
    // earlier output has to be asked for before reopening.
    CloseText();
    fullpath_ = shell::resolveCase(path);
    lastError_.clear();
    std::string why;
    if (!shell::readWholeFile(fullpath_, data_, &why)) {
        lastError_ = (errno == ENOENT || errno == EPERM || errno == EINVAL || errno == EISDIR ? "ファイルを開けません: "
                                                                                              : "ファイルを読み込めません: ") +
                     (why.empty() ? path : why);
        return false;
    }
    pos_ = 0;
    lineNo_ = 0;
    mode_ = Mode::Read;
    fileNo_ = takeFileNumber();
    return true;
}

// Cannot fail, so it returns nothing. It takes a file number as a real file does, and CloseText
// gives it back in the same way.
void ClsTextFile::ReadOpenBytes(std::string bytes) {
    CloseText();
    fullpath_.clear();
    lastError_.clear();
    data_ = std::move(bytes);
    pos_ = 0;
    lineNo_ = 0;
    mode_ = Mode::Read;
    fileNo_ = takeFileNumber();
}

// After a success exactly one of safe_ and appendFd_ is set, and writeRaw and CloseText choose
// their path by that. After a failure the object stays closed. ownerOnly has no effect when
// appending.
bool ClsTextFile::WriteOpenText(const std::string& path, bool bOpenOutPut, bool ownerOnly) {
    CloseText();
    fullpath_ = path;
    lastError_.clear();
    if (bOpenOutPut) {
        auto w = std::make_unique<shell::SafeWriter>();
        if (!w->open(path, ownerOnly ? shell::FileAccess::OwnerOnly : shell::FileAccess::Usual)) {  // lets go for its callers
            lastError_ = "ファイルを開けません: " + w->errorText();
            return false;
        }
        // Stored only once the open has succeeded, so a failed open leaves CloseText nothing to
        // commit.
        safe_ = std::move(w);
    } else {
        appendFd_ = shell::createFile(path, O_WRONLY | O_APPEND);  // lets go for its callers
        if (appendFd_ < 0) {
            lastError_ = errno == EBUSY && !shell::createRefusal().empty() ? shell::createRefusal() : "ファイルを開けません: " + path;
            return false;
        }
    }
    mode_ = Mode::Write;
    fileNo_ = takeFileNumber();
    return true;
}

// Answers true when nothing was open, so it may be called repeatedly. The path and the fields of
// the last FileReadExNonObj line survive, and COLDATA still works afterwards.
bool ClsTextFile::CloseText() {
    bool kept = true;
    if (appendFd_ >= 0) {
        kept = flushAppended();
        // close can report a write error that came late, so its result counts too.
        if (::close(appendFd_) != 0) kept = false;
        appendFd_ = -1;
        appended_.clear();
    }
    if (safe_) {
        kept = safe_->commit();
        if (!kept) lastError_ = "ファイルに書き込めません: " + safe_->errorText();
        safe_.reset();
    } else if (!kept) {
        // Also covers a failing close, for which flushAppended has set no message.
        lastError_ = "ファイルに書き込めません: " + fullpath_;
    }
    data_.clear();
    // clear alone would keep the capacity of a large file for as long as the object lives.
    data_.shrink_to_fit();
    pos_ = 0;
    // 0 means no number is held. Without the test and the reset below, a second close could
    // release a number that another object has since taken.
    if (fileNo_ != 0) releaseFileNumber(fileNo_);
    fileNo_ = 0;
    mode_ = Mode::Closed;
    return kept;
}

// A file open for writing also counts as being at its end.
bool ClsTextFile::EOFText() const { return mode_ != Mode::Read || pos_ >= data_.size(); }

std::string ClsTextFile::COLDATA(std::int32_t i) const {
    // Both limits are needed: FileReadEx sets colCnt_ as well but leaves fieldEnds_ alone, so the
    // count can exceed the stored fields.
    if (i < 1 || i > colCnt_ || static_cast<std::size_t>(i) > fieldEnds_.size()) return "";
    const std::size_t k = static_cast<std::size_t>(i - 1);
    // The fields "ab", "" and "c" are held as "abc" with ends 2, 2, 3, so field 2 runs from 2 to 2
    // and is empty.
    const std::uint32_t begin = k == 0 ? 0 : fieldEnds_[k - 1];
    return fieldText_.substr(begin, fieldEnds_[k] - begin);
}

// The view points into data_ and is valid only until the next open or close. CR, LF and CR LF each
// end a line, and a line end at the very end of the data adds no empty line: "a" CR LF gives "a"
// and then false.
bool ClsTextFile::nextRawLine(std::string_view& line) {
    if (mode_ != Mode::Read || pos_ >= data_.size()) return false;
    const std::string_view all(data_);
    const std::size_t end = all.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) {
        line = all.substr(pos_);
        pos_ = data_.size();
    } else {
        line = all.substr(pos_, end - pos_);
        pos_ = end + 1;
        // Without this step, CR LF would yield an extra empty line after each line.
        if (data_[end] == '\r' && pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    }
    ++lineNo_;
    return true;
}

bool ClsTextFile::decode(std::string_view raw, std::string& out) {
    try {
        out = text::fromCp932Strict(raw);
        return true;
    } catch (const text::EncodingError&) {
        // nextRawLine has already counted the line at hand, so for the line readers lineNo_ is the
        // number to show.
        lastError_ = std::string(kEncodingError) + "（" + std::to_string(lineNo_) + "行目）: " + fullpath_;
        return false;
    }
}

namespace {

// The fields of a line as one text and the end offset of each field.
struct Fields {
    std::string text;
    std::vector<std::uint32_t> ends;
    std::size_t count() const { return ends.size(); }
    // i must be below count(); it is not checked. The view lasts until text changes.
    std::string_view at(std::size_t i) const {
        const std::uint32_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(text).substr(begin, ends[i] - begin);
    }
    // Called for empty fields too, which repeat the previous offset. Offsets have 32 bits, so a
    // longer text throws instead of wrapping round.
    void end() {
        if (text.size() > 0xFFFFFFFFu) throw std::length_error("line too long");
        ends.push_back(static_cast<std::uint32_t>(text.size()));
    }
};

// Standard CSV: a field in quotes holds doubled quotes for quotes and ends at a quote followed by a
// comma or the end of the line; quotes elsewhere make the line not standard. This is what the
// writer produces, so everything written reads back exactly.
bool splitStandard(const std::string& line, Fields& out) {
    // A false result leaves the fields gathered so far in out. For a successful split, the line
    // a,"b,""c""", gives three fields: a, then b,"c", then an empty one.
    out.text.clear();
    out.ends.clear();
    const std::size_t n = line.size();
    std::size_t i = 0;
    for (;;) {
        if (i < n && line[i] == '"') {
            ++i;
            for (;;) {
                if (i >= n) return false;   // never closed
                if (line[i] == '"') {
                    if (i + 1 < n && line[i + 1] == '"') {
                        out.text.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out.text.push_back(line[i++]);
            }
            if (i < n && line[i] != ',') return false;
        } else {
            while (i < n && line[i] != ',') {
                if (line[i] == '"') return false;
                out.text.push_back(line[i++]);
            }
        }
        out.end();
        // Tested after the field is stored, so a line ending in a comma gets an empty last field
        // and an empty line gets one empty field.
        if (i >= n) return true;
        ++i;   // the comma
    }
}

// The reading of other lines (files of older versions wrote inner quotes undoubled): a
// quote inside quotes that is neither the last character nor followed by a comma is text; every
// other quote switches quoting on or off and disappears.
void splitLenient(const std::string& line, Fields& out) {
    // splitStandard may have stopped halfway and left fields here.
    out.text.clear();
    out.ends.clear();
    bool inside = false;
    const std::size_t n = line.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = line[i];
        if (c == '"') {
            // The line "a"b",c gives a"b and c: the second quote is followed by b and stays as
            // text, the third is followed by a comma and closes the field.
            if (inside && i + 1 < n && line[i + 1] != ',') out.text.push_back('"');
            else inside = !inside;
        } else if (c == ',' && !inside) {
            out.end();
        } else {
            out.text.push_back(c);
        }
    }
    out.end();
}

void splitLine(const std::string& line, Fields& out) {
    std::size_t commas = 0;
    for (char c : line) commas += c == ',';
    // Quoted commas only make the number of fields smaller, so this is an upper bound and ends is
    // allocated once.
    out.ends.reserve(commas + 1);
    if (!splitStandard(line, out)) splitLenient(line, out);
}

}  // namespace

std::vector<std::string> ClsTextFile::SplitLine(const std::string& line) {
    Fields f;
    splitLine(line, f);
    std::vector<std::string> pieces;
    pieces.reserve(f.count());
    for (std::size_t i = 0; i < f.count(); ++i) pieces.emplace_back(f.at(i));
    return pieces;
}

int ClsTextFile::FileReadEx(TableFormat& obj, bool bSkipFlg) {
    lastError_.clear();
    std::string_view raw;
    if (!nextRawLine(raw)) return -2;
    // A skipped line is consumed and counted but not decoded, so invalid bytes in it raise no
    // error, and obj is left untouched.
    if (bSkipFlg) return 0;
    Fields pieces;
    {
        std::string line;
        if (!decode(raw, line)) return -1;
        splitLine(line, pieces);
    }
    // The line a,b, splits into three pieces and gives a count of 2; a,b without the final comma
    // gives 1.
    colCnt_ = static_cast<std::int32_t>(pieces.count()) - 1;
    // Done only after decoding has succeeded, so an undecodable line leaves obj as it was. Columns
    // beyond a short line stay empty.
    obj.ClearColumns();
    // The piece after the last comma of the line is not stored.
    for (std::size_t i = 0; i + 1 < pieces.count(); ++i) {
        if (!obj.SetColumnFromText(static_cast<long>(i + 1), std::string(pieces.at(i)))) {
            lastError_ = "項目の数が多すぎます（" + std::to_string(lineNo_) + "行目）: " + fullpath_;
            return -1;
        }
    }
    return 0;
}

int ClsTextFile::FileReadExNonObj(bool bSkipFlg) {
    lastError_.clear();
    // Cleared before anything can return, so a skipped line, an error or the end of the file
    // leaves ColCnt 0 and not the fields of the line before.
    fieldText_.clear();
    fieldEnds_.clear();
    colCnt_ = 0;
    std::string_view raw;
    if (!nextRawLine(raw)) return -2;
    if (bSkipFlg) return 0;
    Fields pieces;
    {
        std::string line;
        if (!decode(raw, line)) return -1;
        splitLine(line, pieces);
    }
    fieldText_ = std::move(pieces.text);
    fieldEnds_ = std::move(pieces.ends);
    // Counts the piece after the last comma, unlike FileReadEx: a,b gives 2 here.
    colCnt_ = static_cast<std::int32_t>(fieldEnds_.size());
    return 0;
}

// An empty line gives "" just as the end and an error do. Ask EOFText before the call and
// LastError after it to tell them apart.
std::string ClsTextFile::FileReadGetLine() {
    lastError_.clear();
    std::string_view raw;
    std::string line;
    if (!nextRawLine(raw)) return "";
    if (!decode(raw, line)) return "";
    return line;
}

// Delimiters are searched in the undecoded bytes. That works because the second byte of a CP932
// character is 0x40 or higher and so cannot be a comma, quote, blank or line end.
bool ClsTextFile::readItem(std::string& item) {
    item.clear();
    std::size_t p = pos_;
    while (p < data_.size() && (data_[p] == ' ' || data_[p] == '\t')) ++p;
    if (p >= data_.size()) {
        // A comma at the very end still ends an empty item.
        const bool afterComma = pos_ > 0 && data_[pos_ - 1] == ',';
        pos_ = p;
        return afterComma;
    }
    std::string raw;
    if (data_[p] == '"') {
        // Doubled quotes stand for one when the quoted item is well formed (what the writer makes);
        // otherwise the first quote ends it, as Input # reads files of older versions.
        std::size_t q = p + 1;
        std::string standard;
        bool wellFormed = false;
        while (q < data_.size()) {
            if (data_[q] == '"') {
                if (q + 1 < data_.size() && data_[q + 1] == '"') {
                    standard.push_back('"');
                    q += 2;
                    continue;
                }
                std::size_t r = q + 1;
                while (r < data_.size() && (data_[r] == ' ' || data_[r] == '\t')) ++r;
                // Blanks may stand between the closing quote and the delimiter. "a""b" , is well
                // formed and gives a"b; "a"b", is not, and the fallback gives a and drops the rest
                // up to the comma.
                wellFormed = r >= data_.size() || data_[r] == ',' || data_[r] == '\r' || data_[r] == '\n';
                break;
            }
            standard.push_back(data_[q++]);
        }
        if (wellFormed) {
            raw = std::move(standard);
            p = q + 1;
        } else {
            const std::size_t close = data_.find('"', p + 1);
            raw = data_.substr(p + 1, close == std::string::npos ? std::string::npos : close - p - 1);
            p = close == std::string::npos ? data_.size() : close + 1;
        }
        // A quoted item may run over several lines, so its line feeds are counted here.
        for (char c : raw)
            if (c == '\n') ++lineNo_;
        // Anything between the closing quote and the delimiter is dropped.
        while (p < data_.size() && data_[p] != ',' && data_[p] != '\r' && data_[p] != '\n') ++p;
    } else {
        while (p < data_.size() && data_[p] != ',' && data_[p] != '\r' && data_[p] != '\n') raw.push_back(data_[p++]);
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) raw.pop_back();
        // These marks have a meaning only without quotes; a quoted "#TRUE#" stays text.
        if (raw == "#TRUE#") raw = "True";
        else if (raw == "#FALSE#") raw = "False";
        else if (raw == "#NULL#") raw.clear();
        else if (raw.size() >= 2 && raw.front() == '#' && raw.back() == '#') {
            // #2024-01-31# becomes 2024/01/31. The size test above keeps a lone # as text.
            raw = raw.substr(1, raw.size() - 2);
            for (char& c : raw)
                if (c == '-') c = '/';
        }
    }
    // Consumes one delimiter, so the next call starts at the next item. A comma and a line end are
    // not told apart for the caller.
    if (p < data_.size() && data_[p] == ',') {
        ++p;
    } else if (p < data_.size() && data_[p] == '\r') {
        ++p;
        if (p < data_.size() && data_[p] == '\n') ++p;
        ++lineNo_;
    } else if (p < data_.size() && data_[p] == '\n') {
        ++p;
        ++lineNo_;
    }
    // Moved on before decoding, so an item with invalid bytes is passed over and not met again by
    // the next call.
    pos_ = p;
    if (!decode(raw, item)) {
        item.clear();
        return false;
    }
    return true;
}

// A record is as many items as obj has columns, wherever the line ends fall; a record with more or
// fewer items shifts the ones after it.
int ClsTextFile::FileRead(TableFormat& obj) {
    lastError_.clear();
    if (EOFText()) return -2;
    const long count = obj.ItemCount();
    for (long i = 1; i <= count; ++i) {
        std::string item;
        if (!readItem(item)) {
            // decode has set its own message; an empty one means that the data ran out in the
            // middle of a record.
            if (lastError_.empty()) lastError_ = "ファイルの終わりを越えて読み込もうとしました: " + fullpath_;
            return -1;
        }
        if (!obj.SetColumnFromText(i, item)) {
            lastError_ = "項目を設定できません（" + std::to_string(i) + "列目）: " + fullpath_;
            return -1;
        }
    }
    return 0;
}

bool ClsTextFile::writeRaw(const std::string& bytes) {
    lastError_.clear();
    if (mode_ != Mode::Write) {
        lastError_ = "書き込み用に開いたファイルがありません。";
        return false;
    }
    if (safe_) {
        if (!safe_->write(bytes)) {
            lastError_ = "ファイルに書き込めません: " + safe_->errorText();
            return false;
        }
        return true;
    }
    appended_ += bytes;
    // Below 65536 bytes true means only that the bytes are buffered, so a full disk may show up as
    // late as CloseText.
    return appended_.size() < (1u << 16) || flushAppended();
}

bool ClsTextFile::flushAppended() {
    for (std::size_t at = 0; at < appended_.size();) {
        const ssize_t n = ::write(appendFd_, appended_.data() + at, appended_.size() - at);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Part of the block may already be in the file, and keeping the buffer would write
            // that part twice on a later flush.
            appended_.clear();
            lastError_ = "ファイルに書き込めません: " + fullpath_;
            return false;
        }
        // write may take fewer bytes than offered; the loop goes on from there.
        at += static_cast<std::size_t>(n);
    }
    appended_.clear();
    return true;
}

bool ClsTextFile::FileWrite(const TableFormat& obj) {
    const long count = obj.ItemCount();
    std::string record;
    for (long i = 1; i <= count; ++i) {
        RecordValue v = obj.ColumnValue(i);
        if (isNumericType(obj.ColType(i))) {
            if (v.kind() == RecordValue::Kind::Currency || v.kind() == RecordValue::Kind::Number) {
                // written as it stands
            } else if (v.kind() == RecordValue::Kind::Boolean) {
                // True is written as -1 in a numeric column.
                v = RecordValue::number(v.written() == "#TRUE#" ? -1 : 0);
            } else {
                // A text in a numeric column is written as a number, and as 0 when it is none.
                v = RecordValue::number(textNumber(v.textValue()));
            }
        }
        record += v.written();
        record += i == count ? "\r\n" : ",";
    }
    // An object without columns still writes a record, an empty line.
    if (count <= 0) record = "\r\n";
    return writeRaw(text::toCp932(record));
}

bool ClsTextFile::FileTitleWrite(const TableFormat& obj) {
    const long count = obj.ItemCount();
    std::string record;
    for (long i = 1; i <= count; ++i) {
        // Titles go through a text value, so they are written in the same form as text data.
        record += RecordValue::text(obj.ColTitle(i)).written();
        record += i == count ? "\r\n" : ",";
    }
    if (count <= 0) record = "\r\n";
    return writeRaw(text::toCp932(record));
}

// Lets a caller build a record value by value: a with bEnd false and then b with true give one
// line of two values.
bool ClsTextFile::FileWriteNonObj(const RecordValue& v, bool bEnd) {
    return writeRaw(text::toCp932(v.written() + (bEnd ? "\r\n" : ",")));
}

}  // namespace core
