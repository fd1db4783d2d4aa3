/*
 * Reads cases out of the valuation file's databases and shapes them for the pages, either as one
 * case found by key or as rows of a pick list. Each reader builds the path, checks that the file
 * exists, and only then opens it for the length of the call, so nothing stays open or cached
 * between calls. The single-case readers report through SourceState, the income lists through
 * IncomeListOutcome and the line lists through an empty optional. The list builders and the
 * line-key functions share one fixed byte layout, so a change to a column's width has to be made
 * on both sides.
 */
#include "sheets/case_sources.h"

#include "cases/case_db.h"
#include "cases/case_values.h"
#include "cases/flat_layouts.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/recordset.h"
#include "store/creator.h"
#include "platform/text/whole_number.h"

namespace sheets {

namespace case_sources_detail {

std::string inValuationFile(const std::string& file) { return store::valuationFileFolder() + "/" + file; }

// Null goes through NullToZero first and any value that is still not numeric becomes 0, so callers
// can't tell a stored 0 from an empty or text field. Where that difference matters, test for null
// before calling this, as fieldText does.
double numberOf(const dao::Variant& v) {
    const dao::Variant z = KELMAR::NullToZero(v);
    return z.isNumeric() ? z.toDouble() : 0.0;
}

// The existence check comes before the open because a missing file is an expected outcome here:
// the result then keeps its default state, NoFile. NotFound means the file opened but holds no
// case under that key, and the case data is filled in only for Found.
FlatSource readFlat(const std::string& file, const cases::FlatLayout& layout, const std::string& name,
                    double number) {
    FlatSource out;
    const std::string path = inValuationFile(file);
    if (!QvGlobal::FileExists(path)) return out;
    cases::OpenCaseDatabase open(path);
    auto c = cases::readFlatCase(open.db(), layout, cases::CaseKey{name, number});
    if (!c) {
        out.state = SourceState::NotFound;
        return out;
    }
    out.state = SourceState::Found;
    out.c = std::move(*c);
    return out;
}

// Builds the inside of an SQL IN list, so {1, 3} gives "1,3". An empty set gives "-1", because "IN
// ()" would not be valid SQL. The values are ints, so joining them into the statement needs no
// quoting.
std::string inList(const std::set<int>& kinds) {
    using namespace case_sources_detail;
    std::string s;
    for (int k : kinds) s += (s.empty() ? "" : ",") + std::to_string(k);
    return s.empty() ? "-1" : s;
}

}  // namespace case_sources_detail

FlatSource readDirectMaster(const std::string& name, double number) {
    using namespace case_sources_detail;
    return readFlat("Qv_SO_S01.MDB", cases::directMethodLayout(), name, number);
}

FlatSource readDevelopmentCase(const std::string& name, double number) {
    using namespace case_sources_detail;
    return readFlat("Qv_SO_Z01.MDB", cases::developmentLayout(), name, number);
}

std::optional<double> IndirectCase::value(const std::string& form, double control) const {
    using namespace case_sources_detail;
    // The control number is part of the key as a double and is compared exactly, which works for
    // the whole numbers used as control numbers. An absent row gives nullopt, whereas a stored 0
    // comes back as 0.
    auto it = values.find({form, control});
    if (it == values.end()) return std::nullopt;
    return it->second;
}

IndirectCase readIndirectCase(const std::string& name, double number) {
    using namespace case_sources_detail;
    IndirectCase out;
    const std::string path = inValuationFile("SO_S02.MDB");
    if (!QvGlobal::FileExists(path)) return out;
    cases::OpenCaseDatabase open(path);
    auto& db = open.db();
    auto main = db.openRecordset("SELECT * FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, number});
    if (main.Eof()) {
        out.state = SourceState::NotFound;
        return out;
    }
    out.state = SourceState::Found;
    for (const char* f : {"純収益", "修正後純収益率", "修正後純収益", "事情補正", "時点修正", "標準化補正"}) {
        // A column that the table does not have is left out of the map rather than entered as 0,
        // so look a field up with find or count before relying on it.
        if (main.fieldIndex(f) >= 0) out.fields[f] = numberOf(main.value(f));
    }
    auto rows = db.openRecordset(
        "SELECT フォーム名, コントロール番号, 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? "
        "AND フォーム名 IN ('SO_S02_4', 'SO_S02_6')",
        {name, number});
    // Assigning through the map's key means that if two rows share a form name and control number,
    // the one read later replaces the earlier.
    for (; !rows.Eof(); rows.MoveNext())
        out.values[{rows.value("フォーム名").toText(), numberOf(rows.value("コントロール番号"))}] =
            numberOf(rows.value("値"));
    return out;
}

std::string fitSjisBytes(const std::string& text, long bytes) {
    using namespace case_sources_detail;
    // Width is counted in Shift-JIS bytes and not with size(), since the columns are read back by
    // those same bytes. Six double-byte characters take 12 bytes, so a 20-byte column gets 8
    // blanks. The length is measured again after the cut, so a cut that comes out short is padded
    // too.
    std::string cut = QvGlobal::MidSjisBytes(text, 1, bytes);
    const long have = QvGlobal::SjisByteLength(cut);
    if (have < bytes) cut.append(static_cast<std::size_t>(bytes - have), ' ');
    return cut;
}

std::string rightAlignedNumber(double value, const char* pattern, std::size_t width) {
    using namespace case_sources_detail;
    // Putting `width` blanks in front guarantees that the string is long enough for the substr
    // below. For 42 in width 6 the string has 8 characters, and dropping the first 2 leaves four
    // blanks and "42".
    const std::string s = std::string(width, ' ') + PRINT_V7::FormatPattern(value, pattern);
    return s.substr(s.size() - width);
}

// Takes its lines from directMasterListEntries, so both lists hold the same masters in the same
// order and an index into one fits the other. A missing file stays nullopt, while a file without
// matching masters gives an empty vector.
std::optional<std::vector<std::string>> directMasterListLines(const std::set<int>& landKinds, int largeFactory) {
    const auto entries = directMasterListEntries(landKinds, largeFactory);
    if (!entries) return std::nullopt;
    std::vector<std::string> lines;
    for (const auto& e : *entries) lines.push_back(e.line);
    return lines;
}

std::optional<std::vector<DirectMasterEntry>> directMasterListEntries(const std::set<int>& landKinds, int largeFactory) {
    using namespace case_sources_detail;
    const std::string path = inValuationFile("Qv_SO_S01.MDB");
    if (!QvGlobal::FileExists(path)) return std::nullopt;
    cases::OpenCaseDatabase open(path);
    // Each call joins one value row of page 1 under its own alias. Being inner joins, the four
    // together drop a master that lacks one of the value rows 2 to 5.
    auto join = [](const char* alias, int value) {
        return std::string(" INNER JOIN 直接法２ ") + alias + " ON " + alias + ".管理１ = a.管理１ AND " + alias +
               ".管理２ = a.管理２ AND " + alias + ".頁番号 = 1 AND " + alias + ".値番号 = " + std::to_string(value);
    };
    // Value row 3 of 直接法３ is joined with LEFT JOIN, so a master without it stays in the list, and
    // its null 区分値 becomes 0 further down. The sort ends with 管理１ and 管理２ to keep the order
    // settled when the earlier columns tie.
    const std::string sql =
        "SELECT a.宅地番号, a.管理１, a.管理２, a.用途１, c3.値 AS 区分値 FROM 直接法１ a" + join("p2", 2) +
        join("p3", 3) + join("p4", 4) + join("p5", 5) +
        " LEFT JOIN 直接法３ c3 ON c3.管理１ = a.管理１ AND c3.管理２ = a.管理２ AND c3.頁番号 = 1 AND c3.値番号 = 3"
        " WHERE a.一般大規模区分 = " + std::to_string(largeFactory == 1 ? 1 : 0) + " AND a.宅地区分 IN (" + inList(landKinds) + ")"
        " ORDER BY p2.値, p3.値, a.宅地番号, p4.値, p5.値, a.管理１, a.管理２";
    std::vector<DirectMasterEntry> lines;
    for (auto rs = open.db().openRecordset(sql); !rs.Eof(); rs.MoveNext()) {
        DirectMasterEntry e;
        // The key is taken from the recordset and not from the finished line, so it keeps the full
        // texts. Only the land number is trimmed; the name stays as stored.
        e.key.landNumber = KELMAR::TrimBlanks(KELMAR::NullToText(rs.value("宅地番号")).toText());
        e.key.name = KELMAR::NullToText(rs.value("管理１")).toText();
        e.key.number = numberOf(rs.value("管理２"));
        // The double-byte bracket and dash take 2 bytes each, which fixes where the next column
        // starts: 20 + 2 puts the name at byte 23, and 22 + 40 + 2 puts the number at byte 65.
        // directMasterLineKey depends on these sums.
        e.line = fitSjisBytes(KELMAR::NullToText(rs.value("宅地番号")).toText(), 20) + "（" + fitSjisBytes(e.key.name, 40) +
                 "－" + rightAlignedNumber(e.key.number, "######", 6) + "）" +
                 rightAlignedNumber(numberOf(rs.value("区分値")), "##", 6) + "　" +
                 KELMAR::NullToText(rs.value("用途１")).toText();
        lines.push_back(std::move(e));
    }
    return lines;
}

std::optional<std::vector<std::string>> developmentListLines(int kind) {
    using namespace case_sources_detail;
    const std::string path = inValuationFile("Qv_SO_Z01.MDB");
    if (!QvGlobal::FileExists(path)) return std::nullopt;
    cases::OpenCaseDatabase open(path);
    auto& db = open.db();
    // Opened once ahead of the loop and shared by its rows, so the case number of each line is
    // looked up without opening the table again.
    auto values = db.openTable("造成２", "IDX1");
    std::vector<std::string> lines;
    for (auto rs = db.openRecordset("SELECT * FROM 造成１ WHERE 一般大規模区分 = ? ORDER BY 管理１, 管理２", {kind});
         !rs.Eof(); rs.MoveNext()) {
        const std::string name = KELMAR::NullToText(rs.value("管理１")).toText();
        const double number = numberOf(rs.value("管理２"));
        const double caseNumber = numberOf(Sou_jirei::GetPageValue(values, name, number, 1, 4));
        // The name fills bytes 1 to 40 and the dash bytes 41 and 42, so the number begins at byte
        // 43, where developmentLineKey reads it. What follows the number is for display and can
        // change without breaking that function.
        lines.push_back(fitSjisBytes(name, 40) + "－" + rightAlignedNumber(number, "######", 6) + "（" +
                        fitSjisBytes(KELMAR::NullToText(rs.value("事例番号")).toText(), 20) + "－" +
                        rightAlignedNumber(caseNumber, "######", 6) + "）  " +
                        KELMAR::NullToText(rs.value("印刷用所在")).toText());
    }
    return lines;
}

// The reverse of the line built in directMasterListEntries. Trimming takes off the padding, but
// text that was cut to fit its column can't be recovered; use the entry's own key where the exact
// master is needed.
PickedKey directMasterLineKey(const std::string& line) {
    using namespace case_sources_detail;
    return {KELMAR::TrimBlanks(QvGlobal::MidSjisBytes(line, 1, 20)), KELMAR::TrimBlanks(QvGlobal::MidSjisBytes(line, 23, 40)),
            cases::leadingNumber(QvGlobal::MidSjisBytes(line, 65, 6))};
}

// These lines carry no land number, so that part of the key is left empty.
PickedKey developmentLineKey(const std::string& line) {
    using namespace case_sources_detail;
    return {"", KELMAR::TrimBlanks(QvGlobal::MidSjisBytes(line, 1, 40)),
            cases::leadingNumber(QvGlobal::MidSjisBytes(line, 43, 6))};
}

namespace case_sources_detail {

// Common loader of the four income lists. `oldDirect` decides where the prices come from: two
// columns of the main row when true, or two rows of 実数テーブル picked by `form` and the two control
// numbers when false. In the first case those last three arguments have no effect.
IncomeCaseList loadIncomeCases(const char* file, const std::set<int>& landKinds, bool oldDirect,
                               const char* form = "SO_S02_6", double priceControl = 9, double unitControl = 10) {
    using namespace case_sources_detail;
    IncomeCaseList out;
    const std::string path = inValuationFile(file);
    if (!QvGlobal::FileExists(path)) return out;
    cases::OpenCaseDatabase open(path);
    auto& db = open.db();
    auto main = db.openRecordset("SELECT * FROM 主テーブル ORDER BY 管理名, 管理番号");
    // Checked before any filtering, so that a store with no cases at all is reported differently
    // from one whose cases are all of other land kinds.
    if (main.Eof()) {
        out.outcome = IncomeListOutcome::EmptyMaster;
        return out;
    }
    auto values = db.openTable("実数テーブル", "IDX1");
    // Seeks on the four-part key in the order name, number, form, control, which has to match the
    // column order of IDX1. No such row gives an empty text, while a stored 0 prints as "0".
    auto cardValue = [&](const std::string& name, double number, double control) -> std::string {
        values.Seek("=", {name, number, std::string(form), control});
        if (values.NoMatch()) return {};
        return PRINT_V7::FormatPattern(numberOf(values.value("値")), "###,###,###,##0");
    };
    // Reads from the row `main` currently stands on, so it must be called inside the loop before
    // MoveNext. A missing column or a null gives an empty text instead of "0".
    auto fieldText = [&](const char* f) -> std::string {
        if (main.fieldIndex(f) < 0) return {};
        const dao::Variant v = main.value(f);
        return v.isNull() ? std::string() : PRINT_V7::FormatPattern(numberOf(v), "###,###,###,##0");
    };
    for (; !main.Eof(); main.MoveNext()) {
        // A land kind that yields no int counts as 0, so such a case is listed only when the
        // caller asks for kind 0.
        const int kind = text::wholeNumber<int>(numberOf(main.value("土地区分"))).value_or(0);
        if (!landKinds.count(kind)) continue;
        IncomeCaseRow row;
        row.name = KELMAR::NullToText(main.value("管理名")).toText();
        row.number = numberOf(main.value("管理番号"));
        const std::string caseName = KELMAR::NullToTrimmedText(main.value("事例名"));
        const double caseNumber = numberOf(main.value("事例番号"));
        if (oldDirect) {
            row.caseLabel = caseName;
            row.price = fieldText("収益価格１");
            row.unitPrice = fieldText("収益価格２");
        } else {
            // The label stays empty when the case has neither a name nor a number, which avoids
            // showing a lone dash.
            if (!caseName.empty() || caseNumber != 0)
                row.caseLabel = caseName + "－" + PRINT_V7::FormatPattern(caseNumber, "######");
            row.price = cardValue(row.name, row.number, priceControl);
            row.unitPrice = cardValue(row.name, row.number, unitControl);
        }
        out.rows.push_back(std::move(row));
    }
    out.outcome = out.rows.empty() ? IncomeListOutcome::NoCaseOfKind : IncomeListOutcome::Rows;
    return out;
}

}  // namespace case_sources_detail

IncomeCaseList LOAD_SO_S01(const std::set<int>& landKinds) { return case_sources_detail::loadIncomeCases("SO_S01.MDB", landKinds, true); }
IncomeCaseList LOAD_SO_S02(const std::set<int>& landKinds) { return case_sources_detail::loadIncomeCases("SO_S02.MDB", landKinds, false); }

IncomeCaseList LOAD_SO_S03(const std::set<int>& landKinds) { return case_sources_detail::loadIncomeCases("SO_S03.MDB", landKinds, true); }
// This store keeps its two prices under another form name and other control numbers, so the
// defaults of loadIncomeCases are replaced here.
IncomeCaseList LOAD_SO_S04(const std::set<int>& landKinds) {
    return case_sources_detail::loadIncomeCases("SO_S04.MDB", landKinds, false, "SO_S04_6", 21, 22);
}

}  // namespace sheets
