/*
 * Turns the cells of a workbook sheet into keyed rows of the valuation file's databases, around
 * one run state that the writers share. A writer reads text with cell, converts it, opens its
 * database through openOrCreate, upserts the values and calls finish. In a held run finish leaves
 * the database open in two nested transactions: WorkbookDone or WorkbookFailed ends the inner one,
 * EndRun or AbortRun the outer one. BeginRun therefore has to precede the first writer, and one of
 * the two workbook calls has to follow each workbook.
 */
#include "exchange/xls_import/xls_import.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "cases/development_cases.h"
#include "cases/direct_method_cases.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_era.h"
#include "core/common/print_v7_number.h"
#include "masters/master_catalogue.h"
#include "masters/master_spec.h"
#include "platform/dao/errors.h"
#include "platform/dao/val.h"
#include "platform/shell/files.h"
#include "platform/text/cp932.h"
#include "store/creator.h"
#include "store/page_databases.h"
#include "store/title_page.h"

namespace fs = std::filesystem;

namespace xls_import {

namespace {

// The lead byte of a UTF-8 character gives its length: 住 starts with 0xE4, so 3. The result is cut
// at the end of the text, so a truncated last character does not reach past it. `pos` must be
// inside the text.
std::size_t charLength(const std::string& s, std::size_t pos) {
    const auto c = static_cast<unsigned char>(s[pos]);
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::min(n, s.size() - pos);
}

// Fields are limited in Shift-JIS bytes while the text is UTF-8: a kanji of 3 bytes here usually
// counts as 2.
long bytesOf(const std::string& s, std::size_t pos, std::size_t len) {
    return static_cast<long>(text::sjisLength(std::string_view(s).substr(pos, len)));
}

// Whole characters of `s` from `pos` that fit in `limit` Shift-JIS bytes; pos moves past them.
std::string takeBytes(const std::string& s, std::size_t& pos, long limit) {
    std::string out;
    long used = 0;
    while (pos < s.size()) {
        const std::size_t len = charLength(s, pos);
        const long b = bytesOf(s, pos, len);
        // Stops before a character that would not fit whole. With limit 30, one letter and
        // fourteen kanji use 29 bytes; a fifteenth kanji would make 31, so it stays for the next
        // call.
        if (used + b > limit) break;
        out.append(s, pos, len);
        used += b;
        pos += len;
    }
    return out;
}

bool isTextField(dao::Recordset& rs, const std::string& field) {
    const int i = rs.fieldIndex(field);
    // An unknown field is an error, not "no text", so a misspelt name cannot pass as a number
    // field.
    if (i < 0) throw dao::DaoError(3265, "項目 '" + field + "' が見つかりません。");
    const auto t = rs.field(i).type;
    return t == dao::DataType::Text || t == dao::DataType::Memo;
}

// Leaves the row pending in add or edit mode. The caller fills the key fields, which a new row
// lacks, and calls Update.
void seekOrAdd(dao::Recordset& rs, const std::vector<dao::Variant>& key) {
    rs.Seek("=", key);
    if (rs.NoMatch())
        rs.AddNew();
    else
        rs.Edit();
}

}  // namespace

// ---- Run state ----

std::string ImportRun::folder() const { return store::valuationFileFolder(); }

std::string ImportRun::path(const std::string& fileName) const { return shell::resolveCase(folder() + "/" + fileName); }

// With the error code overload a path that cannot be examined counts as missing instead of
// throwing.
bool ImportRun::exists(const std::string& fileName) const {
    std::error_code ec;
    return fs::is_regular_file(path(fileName), ec);
}

// Resets the values carried from sheet to sheet of one workbook. Target, land kind, open databases
// and the holding flag stay as they are.
void ImportRun::resetWorkbook() {
    SurveyBaseCoverageRatio = 0;
    SurveyBaseFloorAreaRatio = 0;
    priceEra = TodayEraName();
    priceYear = 0;
}

ImportRun& run() {
    // One object for the whole program, built on the first call, so state set by one writer is
    // seen by the next.
    static ImportRun r;
    return r;
}

void resetRun() {
    // Rolls back and closes first, because the assignment replaces the map that owns the
    // databases. It also clears `reads`.
    run().AbortRun();
    run() = ImportRun{};
}

// ---- Reading ----

std::string cell(const std::string& item) {
    auto& r = run();
    // Noted before the lookup, so items that turn out to have no cell are recorded as well.
    if (r.reads) r.reads->insert(r.sheet.name + "\t" + item);
    return MduOutput::GetMappedCellValue(&r.sheet, item);
}

bool check(const std::string& item) {
    auto& r = run();
    if (r.reads) r.reads->insert(r.sheet.name + "\t" + item);
    return MduOutput::GetMappedCheckBox(&r.sheet, item);
}

// ---- Conversions ----

double R3(const std::string& t) { return dao::vbVal(t); }

std::string R4(const std::string& t, const char* pattern) {
    std::string p = pattern;
    return PRINT_V7::FormatNumber(std::string_view(t), p);
}

double R4n(const std::string& t, const char* pattern) { return R3(R4(t, pattern)); }

// Matches the bare character; "元" with blanks around it passes through unchanged.
std::string R6(const std::string& t) { return t == "元" ? "1" : t; }

std::string TodayEraName() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    // tm_year counts from 1900 and tm_mon from 0: 124, 4 and 1 give "20240501".
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return KELMAR::FormatEraDate(buf, "ggg");
}

// Blanks count as empty, but a filled era is returned untrimmed.
std::string R7(const std::string& t) { return trim(t).empty() ? TodayEraName() : t; }

// A text of 30 bytes or less stays whole and yields no second part, which lets the caller leave
// the second field alone.
std::pair<std::string, std::optional<std::string>> R8(const std::string& t) {
    if (static_cast<long>(text::sjisLength(t)) <= 30) return {t, std::nullopt};
    std::size_t pos = 0;
    std::string first = takeBytes(t, pos, 30);
    // What exceeds both fields is dropped: of 40 kanji (80 bytes) the first takes 15, the second
    // 15, and 10 are left out.
    std::string second = takeBytes(t, pos, 30);
    return {first, second};
}

// Splits at the half-width blank. "A B C" gives "A" and "B"; further parts are dropped.
std::pair<std::string, std::optional<std::string>> R9(const std::string& t) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto sp = t.find(' ', start);
        parts.push_back(t.substr(start, sp == std::string::npos ? std::string::npos : sp - start));
        if (sp == std::string::npos) break;
        start = sp + 1;
    }
    // The loop adds at least one part even for empty text, so a single part means there was no
    // blank.
    if (parts.size() < 2) return {t, std::nullopt};
    return {parts[0], parts[1]};
}

int R10(const std::string& t) { return trim(t) == "有" ? 1 : 0; }

// Signs and separators go too: "1,234.5㎡" gives "1234.5". The bytes of multi-byte characters are
// 0x80 or more and so cannot match a digit.
std::string KeepDigits(const std::string& t) {
    std::string out;
    for (char c : t)
        if ((c >= '0' && c <= '9') || c == '.') out.push_back(c);
    return out;
}

// Removes half-width spaces; tabs and full-width blanks stay.
std::string trim(const std::string& t) {
    const auto b = t.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return t.substr(b, t.find_last_not_of(' ') - b + 1);
}

std::string slash(const std::string& t) { return trim(t) == "／" ? std::string() : t; }

// Dropping the commas first makes "1,234" 1234, where R3 would stop at the comma and give 1.
double cardNumber(const std::string& t) {
    std::string clean;
    for (char c : trim(t))
        if (c != ',') clean.push_back(c);
    if (clean.empty()) return 0;
    char* end = nullptr;
    const double v = std::strtod(clean.c_str(), &end);
    // The whole text must be a finite number. strtod also accepts hexadecimal, "inf" and "nan";
    // the letter test sends those to R3, as does trailing text: "12㎡" gives 12.
    if (end != clean.c_str() && *end == '\0' && std::isfinite(v) && clean.find_first_of("xXpPnNiI") == std::string::npos)
        return v;
    return R3(t);
}

// Searches from the start after each removal, so a mark formed by the joined ends goes too: "ab"
// taken from "aabb" leaves nothing. `mark` must not be empty, since an empty one is found every
// time.
std::string removeAll(std::string t, const std::string& mark) {
    for (auto at = t.find(mark); at != std::string::npos; at = t.find(mark)) t.erase(at, mark.size());
    return t;
}

std::string numberText(double v) {
    char buf[64];
    // Fifteen digits hide binary rounding: 0.1 + 0.2 prints as 0.3. From 1e15 upward the text is
    // in exponent form.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

bool formal() { return MduOutput::outputGlobals().ExcelOutputKind == 2; }

double option(int slot) {
    const auto& o = core::fileSettings().Set01Options;
    // A slot outside the stored options reads as 0.
    return slot >= 0 && slot < static_cast<int>(o.size()) ? o[static_cast<std::size_t>(slot)] : 0;
}

// ---- Store routines ----

ValueTable valueTable(dao::Database& db, const std::string& name) { return ValueTable{&db, name}; }

namespace {

// Sets 値 of the row with the key, or adds the row: `keys` are the key fields with their values.
void upsert(ValueTable& t, const std::vector<std::pair<const char*, dao::Variant>>& keys, const dao::Variant& value) {
    // A table closed with Close has no database left, so a late write stops here instead of
    // following a null pointer.
    if (!t.isOpen()) throw dao::DaoError(3420, "オブジェクトが無効です。");
    std::string where, cols, marks;
    // The value comes first because SET precedes WHERE; the keys follow in the order their marks
    // are added. Names are pasted into the SQL, so they must come from code and not from a
    // workbook.
    std::vector<dao::Variant> params{value};
    for (const auto& [field, v] : keys) {
        where += where.empty() ? " WHERE " : " AND ";
        where += std::string(field) + " = ?";
        params.push_back(v);
    }
    // The count of changed rows decides. For the title page year the keys are 頁番号 1 and 値番号 0; if
    // no row matches, the insert below adds 頁番号, 値番号 and 値 in that order.
    if (t.db->execute("UPDATE " + t.name + " SET 値 = ?" + where, params) > 0) return;
    std::vector<dao::Variant> values;
    for (const auto& [field, v] : keys) {
        cols += std::string(field) + ", ";
        marks += "?, ";
        values.push_back(v);
    }
    values.push_back(value);
    t.db->execute("INSERT INTO " + t.name + " (" + cols + "値) VALUES (" + marks + "?)", values);
}

}  // namespace

void PutPageNumber(ValueTable& rs, const std::string& no, double page, double valueNo, double value, double row,
                   double col) {
    // An empty number is tested first, so row and column are ignored for the title page.
    if (no.empty())
        upsert(rs, {{"頁番号", page}, {"値番号", valueNo}}, value);
    else if (row != 0 || col != 0)
        upsert(rs, {{"標準地番号", no}, {"頁番号", page}, {"SS番号", valueNo}, {"行番号", row}, {"列番号", col}}, value);
    else
        upsert(rs, {{"標準地番号", no}, {"頁番号", page}, {"値番号", valueNo}}, value);
}

void PutPageNumber(ValueTable& rs, const std::string& no, double page, double valueNo, const std::string& value,
                   double row, double col) {
    // Text without a leading number is stored as 0; it does not leave the old value.
    PutPageNumber(rs, no, page, valueNo, R3(value), row, col);
}

void PutPageText(ValueTable& rs, const std::string& no, double page, double valueNo, const std::string& value) {
    // Has no title page form: the number is part of the key even when empty.
    upsert(rs, {{"標準地番号", no}, {"頁番号", page}, {"値番号", valueNo}}, value);
}

// Picks its key by the same tests as PutPageNumber; the two must change together or stored values
// are no longer found.
double GetPageNumber(ValueTable& rs, const std::string& no, double page, double valueNo, double row, double col) {
    if (!rs.isOpen()) throw dao::DaoError(3420, "オブジェクトが無効です。");
    dao::Recordset q;
    if (no.empty())
        q = rs.db->openRecordset("SELECT 値 FROM " + rs.name + " WHERE 頁番号 = ? AND 値番号 = ?", {page, valueNo});
    else if (row != 0 || col != 0)
        q = rs.db->openRecordset("SELECT 値 FROM " + rs.name +
                                     " WHERE 標準地番号 = ? AND 頁番号 = ? AND SS番号 = ? AND 行番号 = ? AND 列番号 = ?",
                                 {no, page, valueNo, row, col});
    else
        q = rs.db->openRecordset("SELECT 値 FROM " + rs.name + " WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?",
                                 {no, page, valueNo});
    // A missing row and a Null value both read as 0, so the caller cannot tell them from a stored
    // 0.
    if (q.Eof() || q[0].isNull()) return 0;
    return q[0].toDouble();
}

void PutCaseField(dao::Recordset& rs, const std::string& name, double number, const std::string& field,
                  const std::string& value) {
    // A key needs a name or a number: ("", 5) is accepted, ("", 0) writes nothing.
    if (field.empty() || !rs.isOpen() || (name.empty() && number == 0)) return;
    seekOrAdd(rs, {name, number});
    rs["管理名"] = name;
    rs["管理番号"] = number;
    // An unknown field throws here, before Update, so the pending row is not saved.
    if (isTextField(rs, field))
        rs[field] = value;
    else
        rs[field] = R3(value);
    rs.Update();
}

namespace {
void cardRow(ValueTable& rs, const std::string& name, double number, const std::string& form, double control,
             double row, double col, const dao::Variant& value) {
    // One non-zero coordinate is enough for the grid key, and then both are part of it: row 3,
    // column 0 is a grid row.
    if (row != 0 || col != 0)
        upsert(rs, {{"管理名", name}, {"管理番号", number}, {"フォーム名", form}, {"コントロール番号", control},
                    {"行番号", row}, {"列番号", col}},
               value);
    else
        upsert(rs, {{"管理名", name}, {"管理番号", number}, {"フォーム名", form}, {"コントロール番号", control}}, value);
}
}  // namespace

void PutCardNumber(ValueTable& rs, const std::string& name, double number, const std::string& form, double control,
                   double value, double row, double col) {
    cardRow(rs, name, number, form, control, row, col, value);
}

void PutCardNumber(ValueTable& rs, const std::string& name, double number, const std::string& form, double control,
                   const std::string& value, double row, double col) {
    // Uses cardNumber, so thousands separators are accepted, unlike in the page and flat values.
    PutCardNumber(rs, name, number, form, control, cardNumber(value), row, col);
}

void PutCardText(ValueTable& rs, const std::string& name, double number, const std::string& form, double control,
                 const std::string& value, double row, double col) {
    cardRow(rs, name, number, form, control, row, col, value);
}

void PutFlatNumber(ValueTable& rs, const std::string& name, double number, double page, double valueNo, double value) {
    upsert(rs, {{"管理１", name}, {"管理２", number}, {"頁番号", page}, {"値番号", valueNo}}, value);
}

void PutFlatNumber(ValueTable& rs, const std::string& name, double number, double page, double valueNo,
                   const std::string& value) {
    // Takes the leading number: "1,234" is stored as 1 here.
    PutFlatNumber(rs, name, number, page, valueNo, R3(value));
}

// ---- Lookups ----

namespace {

// Where a lookup kind searches: rows with an empty `considered` field are skipped, and the text is
// matched against `compared`.
struct LookupSpec {
    const char* table;
    const char* considered;  // the field that must not be empty
    const char* compared;
};

// The two fields can differ: kind 9 skips rows without a 標準地番号 but compares 基準地番号. An unknown kind
// gives no spec, and the callers then report nothing found.
std::optional<LookupSpec> lookupSpec(int kind) {
    switch (kind) {
    case 1: case 2: case 6: return LookupSpec{"マスタ", "内容", "内容"};
    case 3: case 7: return LookupSpec{"コード表", "内容", "内容"};
    case 4: return LookupSpec{"コード表", "内容", "官報公示"};
    case 5: return LookupSpec{"コード表", "内容", "評価書"};
    case 8: return LookupSpec{"マスタ", "標準地番号", "標準地番号"};
    case 9: return LookupSpec{"マスタ", "標準地番号", "基準地番号"};
    default: return std::nullopt;
    }
}

bool fileThere(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(shell::resolveCase(path), ec);
}

}  // namespace

bool MasterHasValue(const std::string& path, int kind, const std::string& text) {
    const auto spec = lookupSpec(kind);
    if (!spec || !fileThere(path)) return false;
    try {
        auto db = dao::Database::open(shell::resolveCase(path));
        // The text is a bound value: a quote in a workbook cell changes nothing of the query.
        auto rs = db.openRecordset(std::string("SELECT 1 FROM ") + spec->table + " WHERE " + spec->considered +
                                       " <> '' AND " + spec->compared + " = ? LIMIT 1",
                                   {dao::Variant(text)});
        return !rs.Eof();
    } catch (const std::exception&) {
        // A file that cannot be opened or lacks the table counts as not having the value, so the
        // import goes on.
        return false;
    }
}

std::string FindCodeInText(const std::string& path, int kind, const std::string& text) {
    const auto spec = lookupSpec(kind);
    if (!spec || !fileThere(path)) return {};
    try {
        auto db = dao::Database::open(shell::resolveCase(path));
        // Row order matters, since the first match wins and not the longest: with "中央" stored
        // before "中央区", a text containing "中央区" returns "中央".
        auto rs = db.openRecordset(std::string("SELECT ") + spec->compared + " FROM " + spec->table + " WHERE " +
                                   spec->considered + " <> '' ORDER BY rowid");
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string v = rs[0].isNull() ? std::string() : rs[0].toText();
            // A row whose compared field is empty names nothing: it cannot be "found" in the text.
            if (v.empty()) continue;
            if (text.find(v) != std::string::npos) return v;
        }
    } catch (const std::exception&) {
    }
    // Reached without a match and also after a database error; the caller sees empty text in both
    // cases.
    return {};
}

std::string FindMasterEntryInText(int master, const std::string& text) {
    // Must precede the next line, which reads the kind from the shared pick state. The selection
    // is not put back afterwards.
    KELMAR::SetMasterSpec(master);
    const int kind = masters::pickState().MasterKind;
    const std::string path = shell::resolveCase(masters::masterPath(master));
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return {};
    // The kind decides which column holds the names. Case masters can repeat a 管理名 over several
    // rows, hence DISTINCT and name order instead of row order.
    std::string sql;
    if (kind == 1)
        sql = "SELECT 評価員名 FROM 主テーブル WHERE 評価員名 <> '' ORDER BY rowid";
    else if (kind == 2 || kind == 3)
        sql = "SELECT 内容 FROM 主テーブル WHERE 内容 <> '' ORDER BY rowid";
    else if ((kind >= 1001 && kind <= 1003) || (kind >= 2001 && kind <= 2005) || (kind >= 3001 && kind <= 3004))
        sql = "SELECT DISTINCT 管理名 FROM 主テーブル WHERE 管理名 <> '' ORDER BY 管理名";
    else
        return {};
    try {
        auto db = dao::Database::open(path);
        auto rs = db.openRecordset(sql);
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string v = rs[0].isNull() ? std::string() : rs[0].toText();
            if (!v.empty() && text.find(v) != std::string::npos) return v;
        }
    } catch (const std::exception&) {
    }
    return {};
}

// ---- Page databases ----

double nextSequenceNumber(dao::Database& db) {
    auto rs = db.openRecordset("SELECT Max(整理番号) FROM 主テーブル");
    // Max over an empty table returns one row holding Null, so the Null test is what yields 1.
    // Gaps are not filled: 1, 2, 5 gives 6.
    if (rs.Eof() || rs[0].isNull()) return 1;
    return rs[0].toDouble() + 1;
}

void createDatabase(const std::string& fileName, const std::string& path) {
    // The part before the first dot, in upper case, selects the creator, so "Qv_SO_S01.MDB"
    // becomes "QV_SO_S01".
    std::string page = fileName.substr(0, fileName.find('.'));
    for (auto& c : page) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (page == "SO_01") {
        // Closed at once, because openOrCreate opens the file itself and begins the transaction
        // there.
        SOU_SOUZO::CreateSO01Database(path).close();
    } else if (page == "SO_02") {
        SOU_SOUZO::CreateSO02Database(path).close();
    } else if (page.rfind("SO_H", 0) == 0) {
        SOU_SOUZO::CreatePageDatabase(page, path).close();
    } else if (page == "SO_T01") {
        Sou_jirei::CreateT01Database(path);
    } else if (page == "SO_T02") {
        Sou_jirei::CreateT02Database(path);
    } else if (page == "SO_T03") {
        Sou_jirei::CreateT03Database(path);
    } else if (page == "QV_SO_S01") {
        Sou_jirei::CreateChokusetsuhouDatabase("SO_S01", 0, path);
    } else if (page == "QV_SO_Z01") {
        Sou_jirei::CreateZouseiDatabase("SO_Z01", 0, path);
    } else {
        SOU_SOUZO::CreatePageDatabase(page, path).close();
    }
}

dao::Database& openOrCreate(const std::string& fileName) {
    auto& r = run();
    std::string key = fileName;
    // One key for all letter cases keeps a file from being opened twice with separate
    // transactions.
    for (auto& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto it = r.databases.find(key);
    // finish closes a database but leaves its entry in the map, so a closed entry is opened anew.
    if (it == r.databases.end() || !it->second.db.isOpen()) {
        const std::string path = r.path(fileName);
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            createDatabase(fileName, path);
            // Noted during a held run, so that WorkbookFailed can remove the file again.
            if (r.holding) r.created.push_back(key);
        }
        auto& slot = r.databases[key];
        slot.db = dao::Database::open(path);
        slot.inWorkbook = false;
        // The run's transaction (while holding), or the writer's own.
        slot.db.beginTrans();
        it = r.databases.find(key);
    }
    auto& slot = it->second;
    // Runs once per workbook and database: the first begin above spans the run, this second level
    // spans the workbook. The flag keeps later writers of the same workbook from nesting deeper.
    if (r.holding && !slot.inWorkbook) {
        slot.db.beginTrans();  // the workbook's savepoint
        slot.inWorkbook = true;
    }
    return slot.db;
}

void finish(dao::Database& db) {
    if (run().holding) return;  // kept open for the rest of the run
    // Outside a held run the writer's own transaction ends here, and the reference it got from
    // openOrCreate is closed.
    if (db.inTransaction()) db.commitTrans();
    db.close();
}

void ImportRun::BeginRun() {
    AbortRun();
    // Set after AbortRun, which clears the flag along with what an earlier run left open.
    holding = true;
}

void ImportRun::WorkbookDone() {
    for (auto& [name, d] : databases)
        if (d.inWorkbook) {
            // Ends the inner level; the writes still depend on the run's outer transaction.
            d.db.commitTrans();
            d.inWorkbook = false;
        }
    // These files may now hold kept data, so a later failing workbook must not delete them.
    created.clear();
}

void ImportRun::WorkbookFailed() {
    for (auto& [name, d] : databases)
        if (d.inWorkbook && d.db.isOpen()) {
            try {
                // Undoes the inner level, leaving the writes of earlier workbooks in the outer
                // transaction.
                d.db.rollback();
            } catch (const std::exception&) {
                d.db.close();  // its connection is gone: the run's writes to it with it
            }
            d.inWorkbook = false;
        }
    // A database the failed workbook created holds nothing: it goes again.
    for (const auto& name : created) {
        auto it = databases.find(name);
        std::string path;
        if (it != databases.end()) {
            // The path is asked for while the database is open, and the file is removed after
            // closing. An empty path, as for a database closed above, skips the removal.
            path = it->second.db.isOpen() ? it->second.db.path() : std::string();
            it->second.db.close();
            // Without the entry, the next openOrCreate looks for the file again and creates it if
            // needed.
            databases.erase(it);
        }
        std::error_code ec;
        if (!path.empty()) fs::remove(path, ec);  // lets go: a database the failed workbook itself created, holding nothing
    }
    created.clear();
}

// Commits down through whatever levels are still open, so a workbook not yet marked done is kept
// as well.
void ImportRun::EndRun() {
    holding = false;
    try {
        for (auto& [name, d] : databases)
            if (d.db.isOpen()) {
                while (d.db.inTransaction()) d.db.commitTrans();
                d.db.close();
            }
    } catch (...) {
        // Rolls back the databases that are still open, then passes the error on to the caller.
        AbortRun();
        throw;
    }
    databases.clear();
    created.clear();
}

// With no databases open it just resets the flag and lists, so BeginRun and resetRun can call it
// at any time.
void ImportRun::AbortRun() {
    holding = false;
    for (auto& [name, d] : databases)
        if (d.db.isOpen()) {
            // A failing rollback is swallowed so that this database and the rest still get closed.
            try {
                while (d.db.inTransaction()) d.db.rollback();
            } catch (const std::exception&) {
            }
            d.db.close();
        }
    databases.clear();
    created.clear();
}

PageDb::PageDb(const std::string& pageName, bool numbered, bool withGrid)
    : no(run().target), db(openOrCreate(pageName + ".MDB")) {
    main = db.openTable("主テーブル", "IDX1");
    real = valueTable(db, "実数テーブル");
    txt = valueTable(db, "文字テーブル");
    mem = valueTable(db, "メモテーブル");
    // Without withGrid the grid table stays unbound, and a write to it throws error 3420.
    if (withGrid) grid = valueTable(db, "SS実数テーブル");
    main.Seek("=", {no});
    if (main.NoMatch()) {
        // Read before AddNew. An existing row keeps its 整理番号.
        const double seq = numbered ? nextSequenceNumber(db) : 0;
        main.AddNew();
        if (numbered) main["整理番号"] = seq;
    } else {
        main.Edit();
    }
    main["標準地番号"] = no;
}

PageDb::~PageDb() {
    // Covers a writer that leaves by an exception before save: the pending row is dropped. The
    // transaction is not ended here. After save, main is closed and nothing happens.
    if (main.isOpen() && main.EditMode() != 0) main.CancelUpdate();
}

void PageDb::save() {
    // The row is saved before its record set closes, and finish comes last because it may close
    // the database. The object is not usable for writing afterwards.
    main.Update();
    grid.Close();
    mem.Close();
    txt.Close();
    real.Close();
    main.Close();
    finish(db);
}

}  // namespace xls_import
