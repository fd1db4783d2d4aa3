/*
 * Reads and writes CSV lines through a row of typed columns, whose layouts are built here from
 * constant tables. For reading, the whole file is decoded into data_, and FileReadEx takes it line
 * by line from pos_, giving fields to columns by position. For writing, each line is encoded and
 * handed to the writer in out_, and CloseText commits the result. Both open calls close what was
 * open before, so one object reads or writes, not both at once. signs_ runs parallel to the
 * columns and decides how FileWriteLocal shows a zero.
 */
#include "exchange/opinion_csv_record.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "core/base/settings.h"
#include "core/common/mdu_cls_tsub.h"
#include "exchange/opinion_csv_line.h"
#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"
#include "platform/shell/read_file.h"

namespace exchange {

namespace {

std::string plainNumber(double v) {
    // Negative zero compares equal to 0 as well, so it is written without a sign.
    if (v == 0 || !std::isfinite(v)) return "0";
    char b[40];
    const auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

}  // namespace

// Exists only while a file is open for writing; the path is kept for the message of a failed
// CloseText.
struct OpinionCsvRecord::Output {
    shell::SafeWriter writer;
    std::string path;
};

// signs needs one entry for each column, in the same order: later code checks an index against
// ItemCount and then uses it on signs_.
OpinionCsvRecord::OpinionCsvRecord(std::vector<core::ColumnDescriptor> columns, std::vector<long> signs)
    : core::TableFormatRow("精通者エクセル", std::move(columns)), signs_(std::move(signs)) {
    Clear();
}

// Defined here because unique_ptr needs the complete Output to delete it. It does not call
// CloseText, so a caller has to close a written file itself.
OpinionCsvRecord::~OpinionCsvRecord() = default;

OpinionCsvRecord::OpinionCsvRecord(const OpinionCsvRecord& other) : core::TableFormatRow(other), signs_(other.signs_) {}

// The target keeps its own open file, read position and line number; only the row and the signs
// are replaced.
OpinionCsvRecord& OpinionCsvRecord::operator=(const OpinionCsvRecord& other) {
    if (this != &other) {
        core::TableFormatRow::operator=(other);
        signs_ = other.signs_;
    }
    return *this;
}

bool OpinionCsvRecord::ReadOpenText(const std::string& path) {
    // Commits a pending write before the new file is read. It also clears reading_, so after any
    // failure below EOFText is true and FileReadEx returns -2.
    CloseText();
    lastError_.clear();
    std::string bytes, why;
    if (!shell::readWholeFile(path, bytes, &why)) {
        lastError_ = (why.empty() ? path : why) + " を開けません。";
        return false;
    }
    // UTF-8 Japanese often decodes as CP932 without an error, into other characters: such a file
    // would bring garbled land numbers in as rows.
    if (const long line = Utf8TextLine(bytes)) {
        lastError_ = path + " はUTF-8のテキストです（" + std::to_string(line) +
                     "行目）。\nShift-JIS(CP932)で保存したファイルを指定してください。";
        return false;
    }
    try {
        data_ = text::fromCp932Strict(bytes);
    } catch (const std::exception&) {
        // The line that is not CP932, for the user to find it.
        long line = 1;
        // Decodes line by line until one throws; the break skips ++line, so line still names the
        // bad one. Cutting the raw bytes at '\n' splits no character, since the second byte of a
        // CP932 pair is never below 0x40.
        for (std::size_t start = 0; start < bytes.size(); ++line) {
            std::size_t end = bytes.find('\n', start);
            if (end == std::string::npos) end = bytes.size();
            try {
                text::fromCp932Strict(bytes.substr(start, end - start));
            } catch (const std::exception&) {
                break;
            }
            start = end + 1;
        }
        lastError_ = path + " の" + std::to_string(line) + "行目はShift-JIS(CP932)のテキストではありません。";
        data_.clear();
        return false;
    }
    pos_ = 0;
    lineNo_ = 0;
    reading_ = true;
    return true;
}

bool OpinionCsvRecord::WriteOpenText(const std::string& path, bool overwrite) {
    CloseText();
    lastError_.clear();
    // Held locally until the open has succeeded, so a failure leaves out_ empty and the write
    // methods return false.
    auto out = std::make_unique<Output>();
    out->path = path;
    if (!out->writer.open(path)) {  // lets go for its callers
        lastError_ = path + " に書き込めません。";
        return false;
    }
    if (!overwrite) {
        std::string bytes;
        // To append, the old bytes are copied in front as they are, without decoding, and new
        // lines follow them.
        if (shell::readWholeFile(path, bytes)) out->writer.write(bytes);
    }
    out_ = std::move(out);
    return true;
}

bool OpinionCsvRecord::CloseText() {
    reading_ = false;
    data_.clear();
    pos_ = 0;
    if (!out_) return true;
    // out_ is emptied before the commit, so the object has stopped writing whatever the outcome,
    // and a second CloseText returns true.
    auto out = std::move(out_);
    // The order matters: a writer that is not ok is never committed.
    if (!out->writer.ok() || !out->writer.commit()) {
        lastError_ = out->path + " を書き込めませんでした。";
        return false;
    }
    return true;
}

// A final line break does not start another line: after both lines of "a\r\nb\r\n" pos_ is 6, the
// size, and reading is over.
bool OpinionCsvRecord::EOFText() const { return !reading_ || pos_ >= data_.size(); }

std::vector<std::string> OpinionCsvRecord::SplitLine(const std::string& raw) { return SplitOpinionCsvLine(raw); }

int OpinionCsvRecord::FileReadEx(bool skip) {
    if (EOFText()) return -2;
    std::size_t end = data_.find('\n', pos_);
    if (end == std::string::npos) end = data_.size();
    std::string line = data_.substr(pos_, end - pos_);
    // Steps past the line break, or stops at the size when the last line has none.
    pos_ = end < data_.size() ? end + 1 : end;
    // Must come before the split: in "x"\r the closing quote would be followed by neither a comma
    // nor the line end, and would be kept as text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Counted before the fields are converted, so LastLineNumber names the right line after a -1
    // too. Skipped lines count as well.
    ++lineNo_;
    if (skip) return 0;
    try {
        const auto fields = SplitLine(line);
        lastFields_ = static_cast<long>(fields.size());
        // Every column is written once: from its field, or emptied when the line has none.
        static const std::string none;
        // With 59 columns and a line of 40 fields, columns 41 to 59 are emptied. Fields beyond the
        // last column are ignored but still counted in lastFields_.
        for (long k = 1; k <= ItemCount(); ++k) {
            bool error = false;
            const std::string& field = k <= lastFields_ ? fields[static_cast<std::size_t>(k - 1)] : none;
            COLDATA(core::ColumnRef(k), MduClsTSub::ConvertFieldText(*this, field, k, error));
        }
        return 0;
    } catch (const std::exception&) {
        // pos_ has already moved on, so the next call takes the following line. Columns set before
        // the exception keep their new values.
        return -1;
    }
}

long OpinionCsvRecord::DBSIGN(const core::ColumnRef& ref) const {
    const long i = ResolveColumn(ref);
    // Columns count from 1 and signs_ from 0. A bad column throws here, while the setter below
    // ignores it.
    if (i < 1 || i > ItemCount()) throw core::ColumnRangeError();
    return signs_[static_cast<std::size_t>(i - 1)];
}

void OpinionCsvRecord::DBSIGN(const core::ColumnRef& ref, long sign) noexcept {
    const long i = ResolveColumn(ref);
    if (i < 1 || i > ItemCount()) return;
    signs_[static_cast<std::size_t>(i - 1)] = sign;
}

bool OpinionCsvRecord::writeLine(bool local) {
    if (!out_) return false;
    try {
        std::string line;
        for (long i = 1; i <= ItemCount(); ++i) {
            if (i > 1) line += ',';
            const dao::Variant v = COLDATA(core::ColumnRef(i));
            if (MduClsTSub::ColumnKind(ColType(core::ColumnRef(i)))) {
                const double d = v.isNull() ? 0 : QvGlobal::LeadingNumber(v.toText());
                // A zero in a number column of class 2 becomes "" through FileWriteLocal and 0
                // through FileWrite; in class 1 it is 0 through both.
                if (local && d == 0 && signs_[static_cast<std::size_t>(i - 1)] == 2) line += "\"\"";
                else line += plainNumber(d);
            } else {
                // The sign is not looked at for text: a null is written as "" in both modes.
                line += QuoteOpinionCsvText(v.isNull() ? std::string() : v.toText());
            }
        }
        line += "\r\n";
        // A character the tax office's code page cannot hold is refused rather than written as "?".
        return out_->writer.write(text::toCp932Strict(line));
    } catch (const std::exception&) {
        lastError_ = "CSVに書けない文字があります。";
        return false;
    }
}

bool OpinionCsvRecord::FileWrite() { return writeLine(false); }
bool OpinionCsvRecord::FileWriteLocal() { return writeLine(true); }

// Takes the titles in the same column order as writeLine and quotes them all, those of number
// columns too.
bool OpinionCsvRecord::FileWriteTitle() {
    if (!out_) return false;
    std::string line;
    for (long i = 1; i <= ItemCount(); ++i) {
        if (i > 1) line += ',';
        line += QuoteOpinionCsvText(ColTitle(core::ColumnRef(i)));
    }
    line += "\r\n";
    try {
        return out_->writer.write(text::toCp932Strict(line));
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace exchange

namespace {

// One column of a layout: title goes to the title line, name is the key for COLDATA, type picks
// the column kind and sign becomes its write class.
struct CsvColumn {
    const char* title;
    const char* name;
    const char* type;
    long sign;
};

// Indexed by n - 1 in build, so it needs an entry for each branch number used there.
const char* const kWideDigits[] = {"１", "２", "３", "４", "５", "６", "７"};

// Appends to both vectors in one call, which keeps column k and its sign at the same index.
void add(std::vector<core::ColumnDescriptor>& cols, std::vector<long>& signs, const CsvColumn& s,
         const std::string& suffixTitle, const std::string& suffixName) {
    const std::string type = s.type;
    if (type == "String") cols.push_back(core::TextColumn(s.name + suffixName, s.title + suffixTitle, 255));
    else cols.push_back(core::NumberColumn(s.name + suffixName, s.title + suffixTitle, type));
    signs.push_back(s.sign);
}

// The order made here is the field order in the file: the main columns, then one whole group per
// branch. In the residential layout F_EDA_SHOZAI3 is column 24 + 2 × 5 + 2 = 36.
template <std::size_t M, std::size_t B>
void build(const CsvColumn (&main)[M], const CsvColumn (&branch)[B], std::vector<core::ColumnDescriptor>& cols,
           std::vector<long>& signs) {
    for (const CsvColumn& s : main) add(cols, signs, s, "", "");
    for (int n = 1; n <= 7; ++n)
        for (const CsvColumn& s : branch)
            add(cols, signs, s, std::string("（") + kWideDigits[n - 1] + "）", std::to_string(n));
}

// Fields are matched by position, never by title, so moving or inserting a row shifts every later
// column, the branch groups included.
constexpr CsvColumn kMainT[] = {{"ファイルＩＤ", "F_FILE_ID", "String", 1},
                                {"局署番号", "F_KYOKUSHO_BANGO", "Long", 1},
                                {"精通者番号（連番）", "F_SEITUSHA_BANGO", "Long", 1},
                                {"主要標準地番号（連番）", "F_SHUYO_HYOJUNTI_BANGO", "String", 2},
                                {"市区町村名", "F_SIKUCHOSON_MEI", "String", 2},
                                {"税務署名", "F_ZEIMUSHO_MEI", "String", 2},
                                {"主要標準地所在地", "F_SHUYO_SHOZAI", "String", 2},
                                {"主要地区区分", "F_SHUYO_CHIKUKUBUN", "String", 2},
                                {"主要用途地域区分", "F_SHUYO_YOTOCHIIKI", "String", 2},
                                {"主要公示価格", "F_SHUYO_KOUJI_KAKAKU", "Double", 2},
                                {"主要公示価格変動率", "F_SHUYO_KOUJI_HENDO", "Double", 2},
                                {"意見価格", "F_IKEN_KAKAKU", "Double", 2},
                                {"借地権割合", "F_SHAKUCHI_WARIAI", "Double", 2},
                                {"主要前年意見価格", "F_SHUYO_ZENNEN_IKEN_KAKAKU", "Double", 1},
                                {"主要標準地区分", "F_SHUYO_HYOUJUNCHI_KUBUN", "String", 2},
                                {"公基番号（連番）", "F_KOUKI_BANGO", "String", 2},
                                {"上期地価変動率", "F_KAMIKI_CHIKA_HENDO", "Double", 1},
                                {"下期地価変動率", "F_SHIMOKI_CHIKA_HENDO", "Double", 1},
                                {"年間地価変動率", "F_NENKAN_CHIKA_HENDO", "Double", 1},
                                {"比準区分", "F_HIJUN_KUBUN", "String", 2},
                                {"比準標準地番号（連番）", "F_HIJUN_HYOJUNTI_BANGO", "String", 2},
                                {"主要建ぺい率", "F_SHUYO_KENPEI_RITSU", "Double", 1},
                                {"主要容積率", "F_SHUYO_YOUSEKI_RITSU", "Double", 1},
                                {"予想売買価格", "F_YOSO_BAIBAI_KAKAKU", "Double", 1}};
// The branch columns repeat for branches 1 to 7, their number appended to the name: F_EDA_HYOJUNTI_BANGO1,
// F_EDA_SHOZAI1, F_EDA_ZENNEN_KAKUSA1, F_EDA_KAKUSA1, F_EDA_SHAKUCHI_WARIAI1 … F_EDA_SHAKUCHI_WARIAI7, and
// in the farm and forest file also F_EDA_CHIMOKU1, F_EDA_HYOKAKUBUN1, F_EDA_TOSHIKUBUN1.
constexpr CsvColumn kBranchT[] = {{"枝標準地番号（連番）", "F_EDA_HYOJUNTI_BANGO", "String", 2},
                                  {"枝標準地所在地", "F_EDA_SHOZAI", "String", 2},
                                  {"枝前年格差割合", "F_EDA_ZENNEN_KAKUSA", "Double", 2},
                                  {"枝格差割合", "F_EDA_KAKUSA", "Double", 2},
                                  {"枝借地権割合", "F_EDA_SHAKUCHI_WARIAI", "Double", 2}};

// Shares many names with kMainT but not their places: F_IKEN_KAKAKU is column 14 here and 12
// there, so a column number taken from one layout does not fit the other.
constexpr CsvColumn kMainN[] = {{"ファイルＩＤ", "F_FILE_ID", "String", 1},
                                {"局署番号", "F_KYOKUSHO_BANGO", "Long", 1},
                                {"精通者番号（連番）", "F_SEITUSHA_BANGO", "Long", 1},
                                {"主要標準地番号（連番）", "F_SHUYO_HYOJUNTI_BANGO", "String", 2},
                                {"市区町村名", "F_SIKUCHOSON_MEI", "String", 2},
                                {"税務署名", "F_ZEIMUSHO_MEI", "String", 2},
                                {"主要標準地所在地", "F_SHUYO_SHOZAI", "String", 2},
                                {"主要地目", "F_SHUYO_CHIMOKU", "String", 2},
                                {"主要評価上区分", "F_SHUYO_HYOKAJO_KUBUN", "String", 2},
                                {"主要都市計画上区分", "F_SHUYO_TOSHI_KUBUN", "String", 2},
                                {"主要標準地区分", "F_SHUYO_HYOUJUNCHI_KUBUN", "String", 2},
                                {"公基番号（連番）", "F_KOUKI_BANGO", "String", 2},
                                {"主要前年意見価格", "F_SHUYO_ZENNEN_IKEN_KAKAKU", "Double", 1},
                                {"意見価格", "F_IKEN_KAKAKU", "Double", 2},
                                {"対宅地付近割合", "F_TAITAKUCHI_WARI", "Double", 2},
                                {"主要公示価格", "F_SHUYO_KOUJI_KAKAKU", "Double", 2},
                                {"主要公示価格変動率", "F_SHUYO_KOUJI_HENDO", "Double", 2},
                                {"年間地価変動率", "F_NENKAN_CHIKA_HENDO", "Double", 1},
                                {"比準区分", "F_HIJUN_KUBUN", "String", 2},
                                {"比準標準地番号（連番）", "F_HIJUN_HYOJUNTI_BANGO", "String", 2},
                                {"予想売買価格", "F_YOSO_BAIBAI_KAKAKU", "Double", 1}};
// Seven columns a group instead of five: F_EDA_KAKUSA2 is column 21 + 7 + 7 = 35 here, against 24
// + 5 + 4 = 33 in the residential layout.
constexpr CsvColumn kBranchN[] = {{"枝標準地番号（連番）", "F_EDA_HYOJUNTI_BANGO", "String", 2},
                                  {"枝標準地所在地", "F_EDA_SHOZAI", "String", 2},
                                  {"枝地目", "F_EDA_CHIMOKU", "String", 2},
                                  {"枝評価上区分", "F_EDA_HYOKAKUBUN", "String", 2},
                                  {"枝都市計画上区分", "F_EDA_TOSHIKUBUN", "String", 2},
                                  {"枝前年格差割合", "F_EDA_ZENNEN_KAKUSA", "Double", 2},
                                  {"枝格差割合", "F_EDA_KAKUSA", "Double", 2}};

// Carries the two parallel vectors out of build together.
struct Layout {
    std::vector<core::ColumnDescriptor> cols;
    std::vector<long> signs;
};

Layout layoutT() {
    Layout l;
    build(kMainT, kBranchT, l.cols, l.signs);
    return l;
}
Layout layoutN() {
    Layout l;
    build(kMainN, kBranchN, l.cols, l.signs);
    return l;
}

}  // namespace

// The layout is built twice, once for each argument. Both calls read the same constant tables, so
// columns and signs still match index for index.
clsTFmtOPT_11::clsTFmtOPT_11() : OpinionCsvRecord(layoutT().cols, layoutT().signs) {}
clsTFmtOPT_11N::clsTFmtOPT_11N() : OpinionCsvRecord(layoutN().cols, layoutN().signs) {}
