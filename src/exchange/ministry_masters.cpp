/*
 * Turns the ministry's text files into import rows and stores those rows in a prefecture's master.
 * SIKUCHOU.TXT is converted whole from CP932 and split by hand, while the appraiser and
 * subcommittee files go record by record through ItemRecord. The kMinistryKinds table ties the
 * steps together: its capacity limits the rows that are read and also fixes how many are written
 * back. Unreadable input surfaces as MinistryFileError, an unknown kind number as
 * std::out_of_range.
 */
#include "exchange/ministry_masters.h"

#include <fstream>
#include <sstream>

#include "core/common/cls_text_file.h"
#include "core/common/table_format.h"
#include "masters/pick_rows.h"
#include "platform/text/cp932.h"
#include "platform/shell/read_file.h"
#include "platform/text/decimal_text.h"

namespace exchange {

// Kinds 3, 6 and 7 share one archive and text file; they differ in the fields taken from each line
// and in capacity.
const MinistryKind kMinistryKinds[5] = {
    {3, "市区町村コード", "SIKUCHOU.LZH", "SIKUCHOU.TXT", "に市区町村データが存在しません！", 200},
    {4, "評価員コード", "Hyoukain.LZH", "Hyoukain.TXT", "に評価員データが存在しません！", 600},
    {5, "分科会コード", "Bunkakai.LZH", "Bunkakai.TXT", "に分科会データが存在しません！", 50},
    {6, "標準地番号", "SIKUCHOU.LZH", "SIKUCHOU.TXT", "に基準地データが存在しません！", 150},
    {7, "基準地番号", "SIKUCHOU.LZH", "SIKUCHOU.TXT", "に基準地データが存在しません！", 150},
};

namespace {

constexpr std::size_t kItemLength = 50;  // characters kept of an item of the delimited files

std::string rtrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Codes pass through a double on their way here, so leading zeros in the file's text do not
// survive.
std::string numberText(double v) {
    return text::FixedDecimals(v, 0);
}

std::string readText(const std::string& path) {
    std::string bytes, why;
    if (!shell::readWholeFile(path, bytes, &why)) throw MinistryFileError("ファイルを開けません。\r\n" + (why.empty() ? path : why));
    try {
        // The strict conversion throws on bytes that are not valid CP932; the catch turns that
        // into an error naming the file.
        return text::fromCp932Strict(bytes);
    } catch (const std::exception&) {
        throw MinistryFileError("ファイルの文字コードが正しくありません。\r\n" + path);
    }
}

// CR, LF and CR+LF each end one line. "a\r\n\r\nb" gives "a", "" and "b": empty lines are kept,
// and a last line without a line break still counts.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

// SIKUCHOU.TXT: every double quote removed, split at every comma.
std::vector<std::string> fieldsOf(std::string line) {
    std::string plain;
    for (char c : line)
        if (c != '"') plain.push_back(c);
    // Starting with one empty field makes n commas give n + 1 fields, so an empty line has one
    // field. Since quotes are already gone, a comma that stood inside quotes splits too: 1,"a,b"
    // gives three fields.
    std::vector<std::string> f(1);
    for (char c : plain) {
        if (c == ',') f.emplace_back();
        else f.back().push_back(c);
    }
    for (auto& x : f) x = rtrim(x);
    return f;
}

// A record of the delimited files: `count` text items, read as the text reader reads items.
class ItemRecord : public core::TableFormatRow {
public:
    explicit ItemRecord(int count) : TableFormatRow("", columns(count)) {}
    // Items are counted from 0 here but COLDATA counts from 1, so item(1) is the second item of
    // the record.
    std::string item(long i) const {
        std::string t = COLDATA(i + 1).toText();
        // Cut to 50 characters, never splitting one.
        std::size_t pos = 0, n = 0;
        while (pos < t.size() && n < kItemLength) {
            pos += text::utf8CharLength(t, pos);
            ++n;
        }
        return rtrim(t.substr(0, pos));
    }

private:
    // Static because it runs while the base class is being constructed, before this object exists.
    static std::vector<core::ColumnDescriptor> columns(int count) {
        std::vector<core::ColumnDescriptor> c;
        for (int i = 1; i <= count; ++i) c.push_back(core::TextColumn("項目" + std::to_string(i), "", 255));
        return c;
    }
};

// The same record object is refilled for every call of onRecord, so the callback has to copy what
// it wants to keep.
template <class Row>
void readRecords(const std::string& path, int count, const Row& onRecord) {
    ItemRecord record(count);
    if (!record.ReadOpenText(path)) throw MinistryFileError("ファイルを開けません。\r\n" + path);
    for (;;) {
        const int r = record.FileRead();
        // -2 marks the end of the file and has to be tested before the general error check, or
        // every file would end in an exception.
        if (r == -2) break;
        if (r != 0) {
            record.CloseText();
            throw MinistryFileError("ファイルの内容が正しくありません（項目が足りません）。\r\n" + path);
        }
        onRecord(record);
    }
    record.CloseText();
}

std::string firstItem(const std::string& text) {
    // Without a comma find returns npos and the whole text is taken as the first item.
    const std::string first = text.substr(0, text.find(','));
    std::string plain;
    for (char c : first)
        if (c != '"' && c != '\r' && c != '\n') plain.push_back(c);
    return masters::trimBlanks(plain);
}

}  // namespace

const MinistryKind* ministryKind(int number) {
    for (const auto& k : kMinistryKinds)
        if (k.number == number) return &k;
    return nullptr;
}

// The code is compared as text, so "13" matches but "013" would fall through to the name. For
// other codes "神奈川県" becomes "神奈川".
std::string shortPrefectureName(const std::string& fileCode, const std::string& name) {
    if (fileCode == "1") return "北海道";
    if (fileCode == "13") return "東京";
    if (fileCode == "26") return "京都";
    if (fileCode == "27") return "大阪";
    std::string s = name;
    for (std::size_t p; (p = s.find("県")) != std::string::npos;) s.erase(p, std::string("県").size());
    return s;
}

// A file of kind 4 that opens but yields no complete first record gives 0 instead of an exception.
// The other kinds are read and converted whole, so a bad byte anywhere in them throws here
// already.
double ministryFilePrefecture(int kind, const std::string& path) {
    if (kind == 4) {
        ItemRecord record(14);
        if (!record.ReadOpenText(path)) throw MinistryFileError("ファイルを開けません。\r\n" + path);
        const int r = record.FileRead();
        record.CloseText();
        return r == 0 ? masters::leadingNumber(record.item(1)) : 0;
    }
    return masters::leadingNumber(firstItem(readText(path)));
}

masters::MasterGrid readMinistryFile(int kind, const std::string& path, const std::string& prefectureName) {
    const MinistryKind* k = ministryKind(kind);
    if (!k) throw std::out_of_range("no ministry kind " + std::to_string(kind));
    masters::MasterGrid rows;
    // Rows beyond the capacity are dropped without an error.
    auto add = [&](std::vector<std::string> row) {
        if (static_cast<int>(rows.size()) < k->capacity) rows.push_back(std::move(row));
    };
    if (kind == 3 || kind == 6 || kind == 7) {
        const std::string text = readText(path);
        for (const auto& line : lines(text)) {
            const auto f = fieldsOf(line);
            // Fields up to f[7] are read below, so shorter lines are passed over, as are lines
            // whose second field gives the number 0.
            if (f.size() < 8) continue;
            const double code = masters::leadingNumber(f[1]);
            if (code == 0) continue;
            // With f[4] = "A市" and f[5] = "B区" the name is "B区" and the full name "A市B区"; with
            // f[5] blank both are "A市". Kinds 6 and 7 take a single column from the same lines, in
            // the same order and without removing duplicates.
            if (kind == 3)
                add({numberText(code), masters::trimBlanks(f[5]).empty() ? f[4] : f[5], f[4] + f[5], f[7], f[6]});
            else
                add({kind == 6 ? f[7] : f[6]});
        }
        if (kind == 3) {
            const std::string shortName = shortPrefectureName(firstItem(text), prefectureName);
            add({"900", prefectureName, "", shortName, shortName});
        }
    } else if (kind == 5) {
        readRecords(path, 4, [&](const ItemRecord& r) {
            add({numberText(masters::leadingNumber(r.item(1))), r.item(3)});
        });
    } else {
        // Only kind 4 gets here. Nine of the fourteen items are put into the master's column
        // order; items 5 and 10 to 13 are not used.
        readRecords(path, 14, [&](const ItemRecord& r) {
            add({r.item(0), r.item(4), r.item(6), r.item(8), r.item(9), r.item(3), r.item(1), r.item(2), r.item(7)});
        });
    }
    return rows;
}

void writeMinistryImport(int kind, int prefectureCode, const masters::MasterGrid& imported) {
    const MinistryKind* k = ministryKind(kind);
    if (!k) throw std::out_of_range("no ministry kind " + std::to_string(kind));
    const std::string path = masters::ensurePrefectureMaster(kind, prefectureCode);
    masters::MasterGrid rows = imported;
    // Resizing pads as well as cuts: 30 subcommittee rows become 50, the last 20 holding empty
    // strings, which is what overwrites rows left from an earlier, longer import.
    rows.resize(static_cast<std::size_t>(k->capacity),
                std::vector<std::string>(static_cast<std::size_t>(masters::prefectureMasterColumns(kind))));
    masters::writePrefectureMasterGrid(kind, path, rows, false);
}

}  // namespace exchange
