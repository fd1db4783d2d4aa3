/*
 * Keeps numbered code lists in memory and answers look-ups by walking a list's rows from the first
 * match on. Each constructor creates its map entries, notes the code folder and then fills the
 * lists, either from databases in that folder or from the rows built into the program. A database
 * that is missing or fails while being read costs its own list the file's rows, and the built-in
 * rows take their place. Row order carries meaning: text look-ups stop at the first match, and the
 * look-ups by number count positions from 1. The const look-ups share the filled map and change
 * nothing in it.
 */
#include "masters/codes/uni_code.h"

#include <cmath>
#include <limits>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "masters/codes/builtin_lists.h"
#include "masters/codes/code_databases.h"
#include "masters/db_access.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"

namespace masters {

namespace {

// The order in which all lists are built when there is no folder, and read when there is one.
constexpr std::int32_t kGeneralBuildOrder[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                               17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 40, 42, 41};
// Each of these lists is put together from several databases, one per sub-category, so
// LoadAllLists sends them to LoadFactorList instead of LoadCodeList.
constexpr std::int32_t kFactorLists[] = {1000, 1100, 1200, 1300, 1400, 1500};
// LoadAllLists spells out the same numbers in two runs, with the factor lists between them. A
// number added here has to be added there too, or its list exists but stays empty when a folder is
// set.
constexpr std::int32_t kLaterBuildOrder[] = {51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,
                                             65,  66,  67,  68,  69,  70,  74,  75,  76,  77,  78,  79,  80,  81,
                                             100, 101, 102, 103, 104, 105, 82,  83,  84,  85,  86,  87,  88,  89,
                                             90,  91,  92,  93,  94,  95,  96,  97,  98,  106, 107, 110};

// Errors of a damaged, busy or unrecognised file: tried once more, then the list is built in quietly.
// A file that is no database at all reads as one under a key we do not hold (3031).
bool isRetryError(int number) {
    return number == 3049 || number == 3051 || number == 3043 || number == 3343 || number == 3045 || number == 3031;
}

// Strips the half-width blank alone; tabs and full-width blanks stay part of the text. For "  ab "
// the first kept position is 2 and the last is 3, so two characters are copied.
std::string trimHalfWidthSpaces(const std::string& s) {
    std::size_t a = s.find_first_not_of(' ');
    // An all-blank text ends here, because substr with npos as its start would throw.
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Null and empty text become the same, so a Null 内容 ends the reading of a table just as an empty
// one does.
std::string textOf(const dao::Variant& v) { return v.isNull() ? std::string() : v.toText(); }

std::int32_t codeOf(const dao::Variant& v) {
    if (v.isNull()) return 0;
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double d = std::nearbyint(v.toDouble());  // to the nearest, halves to even
    // The range is tested before the cast because converting a double outside the 32-bit range is
    // undefined. Written as a negation, the test also turns NaN into 0.
    if (!(d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max())) return 0;
    return static_cast<std::int32_t>(d);
}

std::string pathIn(const std::string& folder, const std::string& name) {
    return QvGlobal::AddPathSeparator(folder) + name;
}

// A table in the order of its index IDX1, or in stored order where it has none.
dao::Recordset openInRowOrder(dao::Database& db, const std::string& table) {
    // The index decides which of two rows with the same text is found first and which position a
    // row has, so it is tried before the stored order.
    try {
        return db.openTable(table, "IDX1");
    } catch (const dao::DaoError& e) {
        // Just the error for the absent index leads to the second opening; other errors go on to
        // the caller.
        if (e.number() != 3800) throw;
    }
    return db.openTable(table);
}

// The file a path names, its name compared without regard to letter case; empty when none.
std::string existingFile(const std::string& path) { return findFile(path); }

}  // namespace

// The word must equal a key exactly, blanks included. Of the results only "その他" is itself a key,
// so expanding a result a second time gives the empty text for the others: "街路" gives "街路条件",
// which gives "".
std::string ExpandSubBunName(const std::string& word) {
    static const std::pair<const char*, const char*> kWords[] = {
        {"街路", "街路条件"},   {"交通接近", "交通・接近条件"}, {"環境", "環境条件"},
        {"画地", "画地条件"},   {"行政", "行政的条件"},         {"自然", "自然的条件"},
        {"宅地化", "宅地化条件"}, {"その他", "その他"},          {"宅地造成", "宅地造成条件"},
    };
    for (const auto& [shortWord, full] : kWords)
        if (word == shortWord) return full;
    return {};
}

// ---------------------------------------------------------------------------- shared look-ups

const std::vector<UniCodeRow>& UniCodeListSet::Rows(std::int32_t CodeKbn) const {
    // A reference is returned, so an unknown number needs an empty vector that outlives the call.
    // Using find instead of the index operator keeps unknown numbers out of the map.
    static const std::vector<UniCodeRow> none;
    auto it = lists_.find(CodeKbn);
    return it == lists_.end() ? none : it->second;
}

const UniCodeRow* UniCodeListSet::at(std::int32_t CodeKbn, std::int32_t lnNo) const {
    const auto& rows = Rows(CodeKbn);
    // Positions start at 1: lnNo 1 is rows[0], and lnNo equal to the size is the last row. Without
    // the lower test, 0 would pass the size test and turn into a huge index.
    if (lnNo < 1 || static_cast<std::size_t>(lnNo) > rows.size()) return nullptr;
    return &rows[static_cast<std::size_t>(lnNo - 1)];
}

std::optional<std::int32_t> UniCodeListSet::name2Code(std::int32_t CodeKbn, std::string& szName,
                                                      std::string& SubBunName, bool reverse) const {
    // The trimmed text reaches the caller even when the next line gives up.
    szName = trimHalfWidthSpaces(szName);
    // An empty text must stop here, since it would equal the empty report texts that many rows may
    // carry, such as those of clsPubCode2013. SubBunName is still unexpanded on this way out.
    if (!HasList(CodeKbn) || szName.empty()) return std::nullopt;
    // The expansion replaces the caller's word, so a caller that reuses the variable has to set
    // the short word again before the next search, or that search is not narrowed.
    SubBunName = ExpandSubBunName(SubBunName);
    const auto& rows = Rows(CodeKbn);
    // An empty sub-category lets every row through to the text comparison. Rows read by
    // ReadCodeTable have no sub-category, so a word that expands finds none of them. Row texts are
    // compared as stored: one with outer blanks cannot equal the trimmed text.
    auto matches = [&](const UniCodeRow& r) {
        if (!SubBunName.empty() && r.SubBunName != SubBunName) return false;
        return r.Name == szName || r.HyokaText == szName || r.KanpoText == szName;
    };
    if (reverse) {
        // When two rows with codes 1 and 5 hold the same text in that order, this direction
        // answers 5 and the other one 1.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (matches(*it)) return it->Code;
    } else {
        for (const auto& r : rows)
            if (matches(r)) return r.Code;
    }
    return std::nullopt;
}

// The text is compared as given, without the trimming of name2Code, and an empty text matches the
// first row whose 評価書 is empty.
std::optional<std::int32_t> UniCodeListSet::FindHyoka2Code(std::int32_t CodeKbn, const std::string& szName) const {
    for (const auto& r : Rows(CodeKbn))
        if (r.HyokaText == szName) return r.Code;
    return std::nullopt;
}

std::optional<std::int32_t> UniCodeListSet::FindKanpo2Code(std::int32_t CodeKbn, const std::string& szName) const {
    for (const auto& r : Rows(CodeKbn))
        if (r.KanpoText == szName) return r.Code;
    return std::nullopt;
}

std::int32_t UniCodeListSet::GetHyoka2Code(std::int32_t CodeKbn, const std::string& szName) const {
    return FindHyoka2Code(CodeKbn, szName).value_or(0);
}

std::int32_t UniCodeListSet::GetKanpo2Code(std::int32_t CodeKbn, const std::string& szName) const {
    return FindKanpo2Code(CodeKbn, szName).value_or(0);
}

// A position outside the list answers 0, which a caller cannot tell from a row whose code is 0.
std::int32_t UniCodeListSet::GetNo2Code(std::int32_t CodeKbn, std::int32_t lnNo) const {
    const UniCodeRow* r = at(CodeKbn, lnNo);
    return r ? r->Code : 0;
}

std::string UniCodeListSet::GetCode2Name(std::int32_t CodeKbn, std::int32_t lnCode) const {
    for (const auto& r : Rows(CodeKbn))
        if (r.Code == lnCode) return r.Name;
    return {};
}

std::string UniCodeListSet::GetNo2Name(std::int32_t CodeKbn, std::int32_t lnNo) const {
    const UniCodeRow* r = at(CodeKbn, lnNo);
    return r ? r->Name : std::string();
}

std::string UniCodeListSet::GetCode2SubBunName(std::int32_t CodeKbn, const std::string& lnCode) const {
    const std::string t = trimHalfWidthSpaces(lnCode);
    // Skips one sign so that the next test sees the first digit. "-", "abc" and ".5" are turned
    // away there and are not compared as numbers.
    const std::size_t i = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i >= t.size() || t[i] < '0' || t[i] > '9') return {};
    // The comparison is made in double, which holds each 32-bit code exactly; a value with a
    // fraction therefore equals no code instead of being rounded to one.
    const double value = QvGlobal::LeadingNumber(t);
    for (const auto& r : Rows(CodeKbn))
        if (r.Code == value) return r.SubBunName;
    return {};
}

std::string UniCodeListSet::GetNo2SubBunName(std::int32_t CodeKbn, std::int32_t lnNo) const {
    const UniCodeRow* r = at(CodeKbn, lnNo);
    return r ? r->SubBunName : std::string();
}

bool UniCodeListSet::OpenCodeDatabase(const std::string& path, dao::Database& db) {
    dao::OpenOptions options;
    options.exclusive = true;
    options.readOnly = true;  // the lists are only read; a read-only folder serves as well
    // A retry error leaves the catch block without returning, which starts the second attempt at
    // once. The other errors return from inside the loop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            db = dao::Database::open(path, options);
            return true;
        } catch (const dao::DaoError& e) {
            if (!isRetryError(e.number())) {
                QvGlobal::ShowFatalError(e.number(), e.description());
                return false;
            }
        } catch (const std::exception& e) {
            // An exception of another type carries no database error number, so the box gets 0 and
            // there is no second attempt.
            QvGlobal::ShowFatalError(0, e.what());
            return false;
        }
    }
    // Reached after two retry errors in a row. No box has been shown, and the callers then take
    // the built-in list.
    return false;
}

// ---------------------------------------------------------------------------- clsUniCode2011

clsUniCode2011::clsUniCode2011() {
    // Indexing the map creates an empty entry. These entries must exist before filling, because
    // BuildBuiltInList leaves a number without an entry alone, and HasList goes by them.
    for (std::int32_t n : kGeneralBuildOrder) lists_[n];
    for (std::int32_t n : kFactorLists) lists_[n];
    for (std::int32_t n : kLaterBuildOrder) lists_[n];
    // The folder is copied once, so a later change of the setting does not reach this instance.
    codeFolder_ = core::folders().UniCodeLoadFolder;
    if (codeFolder_.empty())
        BuildAllLists();
    else
        LoadAllLists();
}

std::int32_t clsUniCode2011::GetName2Code(std::int32_t CodeKbn, std::string& szName, std::string& SubBunName) const {
    return name2Code(CodeKbn, szName, SubBunName, false).value_or(0);
}

// Both texts are taken by value, so the trimming and expanding in name2Code stay inside this call.
std::optional<std::int32_t> clsUniCode2011::FindName2Code(std::int32_t CodeKbn, std::string szName,
                                                          std::string SubBunName) const {
    return name2Code(CodeKbn, szName, SubBunName, false);
}

std::int32_t clsUniCode2011::GetUniCodeCnt(std::int32_t CodeKbn) const {
    return static_cast<std::int32_t>(Rows(CodeKbn).size());
}

void clsUniCode2011::BuildAllLists() {
    for (std::int32_t n : kGeneralBuildOrder) BuildBuiltInList(n);
    for (std::int32_t n : kFactorLists) BuildBuiltInList(n);
    for (std::int32_t n : kLaterBuildOrder) BuildBuiltInList(n);
}

void clsUniCode2011::BuildBuiltInList(std::int32_t n) {
    const codes::UniListHead* head = codes::uniListHead(n);
    auto it = lists_.find(n);
    if (!head || it == lists_.end()) return;
    auto& rows = it->second;
    RowCount = 0;
    // The list may still hold rows from a database that failed partway; they must go before the
    // built-in rows are added.
    rows.clear();
    for (const auto& r : codes::uniRows(n)) {
        ++RowCount;
        rows.push_back({n, head->kind, std::string(head->name), std::string(r.sub), r.code, std::string(r.name),
                        std::string(r.hyoka), std::string(r.kanpo)});
    }
}

// Each list falls back on its own, so lists from databases and built-in lists can stand side by
// side in one instance.
void clsUniCode2011::LoadAllLists() {
    for (std::int32_t n : kGeneralBuildOrder) LoadCodeList(n);
    for (std::int32_t n : {51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 74, 75, 76,
                           77, 78, 79, 80, 81, 100, 101, 102, 103, 104, 105})
        LoadCodeList(n);
    for (std::int32_t n : kFactorLists) LoadFactorList(n);
    for (std::int32_t n : {82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 106, 107, 110})
        LoadCodeList(n);
}

void clsUniCode2011::LoadCodeList(std::int32_t n) {
    const std::string path = existingFile(pathIn(codeFolder_, codes::codeDatabaseName(n)));
    if (path.empty()) {
        BuildBuiltInList(n);
        return;
    }
    dao::Database db;
    // Stays false when the file does not open, the table is missing or a row fails, so the one
    // test at the end covers all these cases.
    bool read = false;
    if (OpenCodeDatabase(path, db)) {
        try {
            dao::Recordset rs = openInRowOrder(db, codes::kCodeTable);
            read = ReadCodeTable(n, rs);
        } catch (const std::exception&) {
            read = false;  // no table コード表, or it could not be read
        }
        // Runs after success and failure alike, since the catch above ends the exception. The
        // recordset has already gone out of scope, and the file is closed before the next list is
        // loaded.
        db.close();
    }
    if (!read) BuildBuiltInList(n);
}

bool clsUniCode2011::ReadCodeTable(std::int32_t n, dao::Recordset& rs) {
    const codes::UniListHead* head = codes::uniListHead(n);
    auto& rows = lists_[n];
    RowCount = 0;
    rows.clear();
    try {
        const bool swapReport = n == 16 || n == 40 || n == 41;
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string name = textOf(rs.value("内容"));
            // The first row without 内容 ends the list, and rows behind it are not read.
            if (name.empty()) break;
            ++RowCount;
            UniCodeRow row{n, head ? head->kind : 1, head ? std::string(head->name) : std::string(), {},
                           codeOf(rs.value("コード")), name, textOf(rs.value("評価書")), textOf(rs.value("官報公示"))};
            // Old databases hold the two words the wrong way round in their report texts.
            if (swapReport && name == "非線引都市計画区域") row.HyokaText = "未線引都市計画区域";
            else if (swapReport && name == "未線引都市計画区域") row.HyokaText = "非線引都市計画区域";
            rows.push_back(std::move(row));
        }
        // A table without rows also counts as read: the list is then empty and is not replaced by
        // the built-in one.
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void clsUniCode2011::LoadFactorList(std::int32_t n) {
    const codes::UniListHead* head = codes::uniListHead(n);
    if (!head) return;
    // Cleared once for the whole list, since each source file appends its rows; the order of the
    // sources is thus the order of the sub-categories in the list.
    lists_[n].clear();
    std::int32_t counter = 0;
    for (std::string_view key : codes::factorSources(n)) {
        const codes::FactorDatabase* f = codes::factorDatabase(key);
        // On false the list already holds the complete built-in rows, so the loop must stop:
        // appending another file would add its sub-category a second time.
        if (!AppendFactorFile(n, pathIn(codeFolder_, codes::factorDatabaseName(key)), std::string(head->name),
                              std::string(f->sub), counter))
            return;
    }
}

bool clsUniCode2011::AppendFactorFile(std::int32_t n, const std::string& path, const std::string& listName,
                                      const std::string& sub, std::int32_t& counter) {
    const std::string file = existingFile(path);
    dao::Database db;
    // Rows are gathered here first and join the list only after the file has been read through.
    std::vector<UniCodeRow> added;
    bool read = false;
    if (!file.empty() && OpenCodeDatabase(file, db)) {
        try {
            dao::Recordset rs = openInRowOrder(db, codes::kCodeTable);
            for (; !rs.Eof(); rs.MoveNext()) {
                const std::string name = textOf(rs.value("内容"));
                if (name.empty()) break;
                added.push_back({n, 4, listName, sub, codeOf(rs.value("コード")), name, textOf(rs.value("評価書")),
                                 textOf(rs.value("官報公示"))});
            }
            // A file without rows is accepted too; its sub-category then has no rows and the other
            // files still count.
            read = true;
        } catch (const std::exception&) {
            read = false;
        }
        db.close();
    }
    if (!read) {
        // One unreadable sub-category: the whole list is the built-in one.
        BuildBuiltInList(n);
        return false;
    }
    auto& rows = lists_[n];
    for (auto& r : added) {
        ++counter;
        rows.push_back(std::move(r));
    }
    return true;
}

// ---------------------------------------------------------------------------- clsPubCode2013

clsPubCode2013::clsPubCode2013() {
    lists_[9];
    lists_[136];
    codeFolder_ = core::folders().PubCodeLoadFolder;
    if (codeFolder_.empty()) {
        BuildAllLists();
    } else {
        LoadList9();
        BuildBuiltInList(136);
    }
}

std::int32_t clsPubCode2013::GetName2Code(std::int32_t CodeKbn, std::string& szName, std::string& SubBunName,
                                          bool bReverse) const {
    return name2Code(CodeKbn, szName, SubBunName, bReverse).value_or(0);
}

std::optional<std::int32_t> clsPubCode2013::FindName2Code(std::int32_t CodeKbn, std::string szName,
                                                          std::string SubBunName, bool bReverse) const {
    return name2Code(CodeKbn, szName, SubBunName, bReverse);
}

std::int32_t clsPubCode2013::GetPubCodeCnt(std::int32_t CodeKbn) const {
    return static_cast<std::int32_t>(Rows(CodeKbn).size());
}

void clsPubCode2013::BuildAllLists() {
    BuildBuiltInList(9);
    BuildBuiltInList(136);
}

void clsPubCode2013::BuildBuiltInList(std::int32_t n) {
    const codes::UniListHead* head = codes::pubListHead(n);
    if (!head) return;
    // Indexing creates the entry if needed, unlike the method of the same name in clsUniCode2011,
    // which leaves such a number alone.
    auto& rows = lists_[n];
    RowCount = 0;
    rows.clear();
    for (const auto& r : codes::pubRows(n)) {
        ++RowCount;
        // The row's list number comes from the built-in row and not from n. Sub-category and
        // report texts stay empty, so name2Code can match these rows by name alone, and a word
        // that expands finds none.
        rows.push_back({r.kbn, head->kind, std::string(head->name), {}, r.code, std::string(r.name), {}, {}});
    }
}

void clsPubCode2013::LoadList9() {
    const std::string path = existingFile(pathIn(codeFolder_, "MST_009_00.MDB"));
    dao::Database db;
    bool read = false;
    // Reading goes into this local vector, so list 9 is untouched until the table has been read
    // through.
    std::vector<UniCodeRow> rows;
    if (!path.empty() && OpenCodeDatabase(path, db)) {
        try {
            const codes::UniListHead* head = codes::pubListHead(9);
            // The table has a name of its own here, and its report texts are not read.
            dao::Recordset rs = openInRowOrder(db, "マスタ");
            for (; !rs.Eof(); rs.MoveNext()) {
                const std::string name = textOf(rs.value("内容"));
                if (name.empty()) break;
                rows.push_back({9, head->kind, std::string(head->name), {}, codeOf(rs.value("コード")), name, {}, {}});
            }
            read = true;
        } catch (const std::exception&) {
            read = false;
        }
        db.close();
    }
    if (!read) {
        BuildBuiltInList(9);
        return;
    }
    // Reached after a complete reading only; an empty table leaves list 9 empty.
    lists_[9] = std::move(rows);
    RowCount = static_cast<std::int32_t>(lists_[9].size());
}

}  // namespace masters
