/*
 * Searches and lists rental, direct-method and development cases, and writes the rows of
 * published-price cards. A search turns the condition grid into one SQL query for the text
 * conditions, joins in the numbers that the filled condition rows need, tests these numbers per
 * case in memory, and writes the cases that pass to the result grid. Case is the form shared by
 * the tests and the row writers, whether it comes from the search or is read by key. Field order
 * is the contract between the table description, the file's spelling, the SELECT list and the
 * case. The search passes its wildcard mode through a per-thread flag, while the entry points take
 * list path, list kind and land class from the window's state.
 */
#include "caselist/flat_kinds.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/case_list.h"
#include "caselist/column_sets.h"
#include "caselist/list_support.h"
#include "caselist/searches.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/cls_date.h"
#include "core/common/kelmar_codes.h"
#include "core/common/kelmar_era.h"
#include "core/common/kelmar_land.h"
#include "core/db/kelmar_db.h"
#include "core/filter/sql_piece.h"
#include "core/grid/cla_spread.h"
#include "masters/lookups.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/like.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/text/decimal_text.h"
#include "platform/text/width.h"
#include "platform/text/whole_number.h"

namespace caselist {
namespace flat {

constexpr const char* kNone = "対象データが存在しません！";

// The tables and the table-1 fields a kind's rows and tests read.
struct Tables {
    const char* t1;
    const char* t2;
    const char* t3;
    bool landClass;  // restricted to 一般大規模区分
    // This order is binding: Spelling::fields, the SELECT list of fieldList and Case::fields are
    // matched to it by position, so a field added here moves the columns that follow it in the
    // query.
    std::vector<std::string> fields;
};

// Kind 2 is direct, 3 is development and any other number falls back to rental, including the 0
// that flatKind returns for an unknown caption. The tables are static, so the pointer a Case keeps
// to them stays valid.
const Tables& tablesOf(int kind) {
    static const Tables rental{"賃貸事例１", "賃貸事例２", "賃貸事例３", false,
                               {"事例番号", "評価員", "調査和暦", "賃貸和暦", "建築和暦", "所在地番", "住居表示",
                                "ビルアパート名", "土地の種別", "階層１", "階層２", "方位", "間取り", "契約用途",
                                "契約用途他", "契約賃貸", "構造", "最寄り駅", "最寄りバス停", "事例区分公開"}};
    static const Tables direct{"直接法１", "直接法２", "直接法３", true,
                               {"宅地区分", "宅地番号", "評価員", "用途１", "用途２", "区域区分", "用途地域"}};
    static const Tables development{"造成１", "造成２", "造成３", true,
                                    {"事例番号", "評価員", "調査和暦", "所在地番", "団体名", "土地の種別", "最寄り駅",
                                     "最寄りバス停", "区域区分", "主たる用途地域", "防火地域", "事例区分公開"}};
    return kind == 2 ? direct : kind == 3 ? development : rental;
}

// The names as a case file spells them: "管理１" or "管理1", "直接法２" or "直接法2" (Jet took either).
struct Spelling {
    std::string t1, t2, t3, k1, k2;          // tables; key fields of table 1
    std::string v1, v2, page, index, value;  // key and value fields of tables 2 and 3
    std::vector<std::string> fields;         // the table-1 fields of Tables::fields (same order)
    // An empty field name becomes the literal NULL instead of being left out, so a SELECT list
    // keeps its column positions. For alias m and field 評価員 the result is m.[評価員].
    std::string q(const std::string& alias, const std::string& field) const {
        return field.empty() ? std::string("NULL") : alias + ".[" + field + "]";
    }
};

// Compares names folded and returns the file's own spelling. A name that is not found comes back
// as asked.
std::string spelledField(const dao::TableInfo& t, const std::string& name) {
    for (const auto& f : t.fields)
        if (text::compareFolded(f.name, name) == 0) return f.name;
    return name;
}

Spelling spell(dao::Database& db, const Tables& t) {
    Spelling s;
    // A table the file does not have keeps its standard name here, so the failure shows up in the
    // statement that uses it and not during the spelling lookup.
    auto table = [&](const char* name) {
        try {
            return db.tableName(name);
        } catch (const dao::DaoError&) {
            return std::string(name);
        }
    };
    s.t1 = table(t.t1);
    s.t2 = table(t.t2);
    s.t3 = table(t.t3);
    // If reading the first table's description fails, the second is not read either and both may
    // stay without fields. The names below then fall back to their standard spelling.
    dao::TableInfo i1, i2;
    try {
        i1 = db.table(s.t1);
        i2 = db.table(s.t2);
    } catch (const dao::DaoError&) {
    }
    s.k1 = spelledField(i1, "管理１");
    s.k2 = spelledField(i1, "管理２");
    // These names come from table 2 but are used for table 3 as well, in loadNumbers and in the
    // joins of flatExtract, so both tables must spell their key and value fields alike.
    s.v1 = spelledField(i2, "管理１");
    s.v2 = spelledField(i2, "管理２");
    s.page = spelledField(i2, "頁番号");
    s.index = spelledField(i2, "値番号");
    s.value = spelledField(i2, "値");
    // A field an older file lacks reads Null (empty; a condition on it keeps nothing).
    for (const auto& f : t.fields) {
        bool has = false;
        for (const auto& x : i1.fields) has = has || text::compareFolded(x.name, f) == 0;
        // With no field list at all nothing is known about the file, so the standard name is kept.
        // The empty name, which q turns into NULL, is used when the list was read and the field is
        // not in it.
        s.fields.push_back(has || i1.fields.empty() ? spelledField(i1, f) : std::string());
    }
    return s;
}

// One case as the rows and tests read it: its table-1 fields (in the order of Tables::fields) and
// its numbers of tables 2 and 3 by page and item.
struct Case {
    std::string name;
    double number = 0;
    // True when the case has its table-1 row. Cases found through a table-2 row may lack it.
    bool main = false;
    const Tables* tables = nullptr;
    std::vector<dao::Variant> fields;
    // Numbers of tables 2 and 3, keyed page * 1000 + item. Both must be sorted before find is
    // used, because it does a binary search.
    std::vector<std::pair<int, double>> v2, v3;

    // Looks a field up by its standard name, not by the file's spelling. Gives nullptr for an
    // unlisted name or when no table-1 fields were loaded; text and num turn that into "" and 0.
    // The pointer refers into fields and does not survive a change of that vector.
    const dao::Variant* field(const char* n) const {
        for (std::size_t i = 0; i < tables->fields.size() && i < fields.size(); ++i)
            if (tables->fields[i] == n) return &fields[i];
        return nullptr;
    }
    std::string text(const char* n) const {
        const dao::Variant* v = field(n);
        return v ? textOf(*v) : std::string();
    }
    double num(const char* n) const {
        const dao::Variant* v = field(n);
        return v ? numberOf(*v) : 0;
    }
    static std::optional<double> find(const std::vector<std::pair<int, double>>& t, int page, int index) {
        // Page 1, item 5 gives key 1005, so items have to stay below 1000 for keys to be unique.
        // The very low second value makes lower_bound stop at the first entry of the key; of
        // duplicates, the smallest number is returned.
        const int k = page * 1000 + index;
        auto it = std::lower_bound(t.begin(), t.end(), std::pair<int, double>{k, -1e308});
        if (it == t.end() || it->first != k) return std::nullopt;
        return it->second;
    }
    // v reads table 2 and c reads table 3, both telling a missing value from a stored 0. n reads
    // table 2 with missing taken as 0, which is what the range tests and the derived texts work
    // with.
    std::optional<double> v(int page, int index) const { return find(v2, page, index); }
    std::optional<double> c(int page, int index) const { return find(v3, page, index); }
    double n(int page, int index) const { return v(page, index).value_or(0); }
};

// The numbers of one case of tables 2 and 3, each read by one statement the connection keeps
// prepared for the whole extraction.
void loadNumbers(dao::Database& db, const Spelling& sp, Case& c) {
    // Replaces the whole list for the key already set in the case, so values put there earlier for
    // the tests are dropped and not doubled. A page or item that does not convert to a whole
    // number counts as 0.
    auto read = [&](const std::string& table, std::vector<std::pair<int, double>>& out) {
        out.clear();
        auto rs = db.openRecordset("SELECT [" + sp.page + "], [" + sp.index + "], [" + sp.value + "] FROM [" + table +
                                       "] WHERE [" + sp.v1 + "] = ? AND [" + sp.v2 + "] = ?",
                                   {c.name, c.number});
        for (; !rs.Eof(); rs.MoveNext())
            out.emplace_back(text::wholeNumber<int>(numberOf(rs[0].value())).value_or(0) * 1000 + text::wholeNumber<int>(numberOf(rs[1].value())).value_or(0),
                             numberOf(rs[2].value()));
        // Case::find depends on this order.
        std::sort(out.begin(), out.end());
    };
    read(sp.t2, c.v2);
    read(sp.t3, c.v3);
}

std::string fieldList(const Spelling& sp, const char* alias) {
    // Each field brings its own leading comma, so the result can be appended straight after a
    // first column.
    std::string s;
    for (const auto& f : sp.fields) s += ", " + sp.q(alias, f);
    return s;
}

// One case read by its key (the row writers called on their own).
Case loadCase(dao::Database& db, int kind, const std::string& name, double number) {
    Case c;
    c.tables = &tablesOf(kind);
    c.name = name;
    c.number = number;
    // Spelling is looked up again for each case read this way; flatExtract does it once per
    // search.
    const Spelling sp = spell(db, *c.tables);
    auto rs = db.openRecordset("SELECT " + sp.q("m", sp.k1) + fieldList(sp, "m") + " FROM [" + sp.t1 + "] m WHERE " +
                                   sp.q("m", sp.k1) + " = ? AND " + sp.q("m", sp.k2) + " = ?",
                               {name, number});
    // Without a table-1 row the fields stay empty and read as "" or 0, while the numbers of tables
    // 2 and 3 are still loaded.
    if (!rs.Eof()) {
        c.main = true;
        // Column 0 is the key field, so the table-1 fields start at column 1.
        for (std::size_t i = 0; i < c.tables->fields.size(); ++i) c.fields.push_back(rs[static_cast<int>(i) + 1].value());
    }
    loadNumbers(db, sp, c);
    return c;
}

// ---- dates ----

// The western date of an era date, "yyyymmdd"; "" when the era name is not one of the date class.
std::string westernOf(const std::string& era, double y, double m, double d) {
    core::ClsDate date;
    // The converter is stateful: era name and era date must both be set before GetSeireki converts
    // them, and the result is read afterwards.
    date.setEra(era);
    date.setWarekiDate(digits(y, 2) + digits(m, 2) + digits(d, 2));
    date.GetSeireki();
    return date.SeirekiDate();
}

// A date cell of a row: shown when the era offset code is set, the era year and month are not 0, the
// era date has six digits and the era name converts; "yyyy/mm/dd" ("yyyy/mm" for a month).
std::string shownDate(const Case& c, const char* eraField, std::optional<double> offset, int page, int y, int m,
                      int d, bool month) {
    if (!offset || *offset == 0) return {};
    // A month-only date has no day of its own, so day 1 is used to make a date that can be
    // converted; it is not shown. With an item number of 0 for the day, or a missing day value,
    // the day is 0.
    const double Y = c.n(page, y), M = c.n(page, m), D = month ? 1 : (d ? c.n(page, d) : 0);
    const std::string era = digits(Y, 2) + digits(M, 2) + digits(D, 2);
    if (Y == 0 || M == 0 || era.size() != 6) return {};
    const std::string w = westernOf(c.text(eraField), Y, M, D);
    if (w.size() < 8) return {};
    // The converted text is cut by position: "20230401" becomes "2023/04/01", or "2023/04" for a
    // month.
    return month ? w.substr(0, 4) + "/" + w.substr(4, 2) : w.substr(0, 4) + "/" + w.substr(4, 2) + "/" + w.substr(6, 2);
}

// The selection dialog's extraction: the user's wildcards kept (the pattern is still bound), and
// the cases listed by their prefecture row.
thread_local bool selectionRun = false;

// The date a range row compares, "yyyy/mm/dd": the era year plus the era offset (0 when missing) as
// four digits, "0000" without the year row; the month, "00" when missing; the day likewise, and
// "00" for a building date, which knows no day. A case without a date is 0000/00/00.
std::string testedDate(const Case& c, std::optional<double> offset, int page, int y, int m, int d) {
    // Year 5 with offset 2018, month 4 and no day gives "2023/04/00". The offset is added just
    // when the year row exists; otherwise an undated case would compare as the first year of its
    // era.
    const auto Y = c.v(page, y), M = c.v(page, m);
    const auto D = d ? c.v(page, d) : std::nullopt;
    return text::PaddedWhole(Y ? *Y + offset.value_or(0) : 0.0, 4) + "/" + text::PaddedWhole(M ? *M : 0.0, 2) + "/" +
           text::PaddedWhole(D ? *D : 0.0, 2);
}

// The bounds are the cells' texts as they stand, compared with the date as texts; a row whose two
// bounds read 0 as numbers is not tested.
bool dateRangePasses(const forms::Grid& g, int row, const std::string& date) {
    // Comparing texts works because the date has fixed widths with leading zeros. "2023/04/00" is
    // below a lower bound of "2023/04/01", so a case without a day fails it. An undated case,
    // "0000/00/00", fails a lower bound such as "2020/01/01" but passes when just an upper bound
    // is given.
    const std::string lo = g.GetText(2, row), hi = g.GetText(4, row);
    if (leadingNumber(lo) == 0 && leadingNumber(hi) == 0) return true;
    if (!lo.empty() && date < lo) return false;
    if (!hi.empty() && date > hi) return false;
    return true;
}

// An empty list means that the row sets no restriction, so each value passes.
bool codeIn(const std::vector<double>& allowed, double value) {
    return allowed.empty() || std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// ---- the query ----

struct FlatQuery : core::SqlPiece {
    void like(const std::vector<std::string>& alts, const std::string& field, bool contains) {
        // The alternatives are joined by OR inside one bracket, and no alternatives add no
        // condition. Text and parameters must grow together, since the placeholders are bound by
        // position.
        if (alts.empty()) return;
        text += " AND (";
        for (std::size_t i = 0; i < alts.size(); ++i) {
            if (i) text += " OR ";
            text += "(VBLIKE(" + field + ", ?))";
            // Outside a selection run the typed text is escaped, so its wildcard characters match
            // themselves. The asterisks added for a contains search are put on after the escaping
            // and stay active: 北区 becomes *北区*.
            const std::string p = selectionRun ? alts[i] : dao::likeEscape(alts[i]);
            params.emplace_back(contains ? "*" + p + "*" : p);
        }
        text += ")";
    }
    void equals(const std::string& field, const dao::Variant& v) {
        text += " AND (" + field + " = ?)";
        params.push_back(v);
    }
};

// The base query: the cases with their table-1 fields. With a prefecture condition, the cases whose
// prefecture row (1, 2) holds it (a case without its table-1 row comes with empty fields); without
// one, every case with its table-1 row, whether or not its prefecture row exists.
FlatQuery baseQuery(const Tables& t, const Spelling& sp, const forms::Grid& c, int prefRow, int landClass) {
    FlatQuery q;
    const double pref = cellNumber(c, 2, prefRow);
    // The table-1 key is selected again as the third column in both query forms. In the prefecture
    // form it is null when the case has no table-1 row, which is how flatExtract sets Case::main.
    const std::string cols = sp.q("m", sp.k1) + fieldList(sp, "m");
    // "/*COLS*/" and "/*JOINS*/" take the values the per-case tests read (see flatExtract).
    // The selection dialog lists every case by its prefecture row (a value row without its case
    // row included); the list window every case with its table-1 row.
    if (pref == 0 && !selectionRun) {
        // Both forms deliver two key columns, the table-1 key and then the table-1 fields.
        // flatExtract reads by these positions and tells the forms apart by the text "] v LEFT
        // JOIN", so changes here must be carried over there.
        q.text = "SELECT " + sp.q("m", sp.k1) + ", " + sp.q("m", sp.k2) + ", " + cols + "/*COLS*/ FROM [" + sp.t1 +
                 "] m/*JOINS*/ WHERE (1 = 1)";
    } else {
        q.text = "SELECT " + sp.q("v", sp.v1) + ", " + sp.q("v", sp.v2) + ", " + cols + "/*COLS*/ FROM [" + sp.t2 +
                 "] v LEFT JOIN [" + sp.t1 + "] m ON (" + sp.q("v", sp.v1) + " = " + sp.q("m", sp.k1) + ") AND (" +
                 sp.q("v", sp.v2) + " = " + sp.q("m", sp.k2) + ")/*JOINS*/ WHERE (" + sp.q("v", sp.page) + " = 1 AND " +
                 sp.q("v", sp.index) + " = 2)";
        // Without a prefecture, a selection run still asks for a value of at least 0, so rows with
        // a null or negative prefecture are left out.
        if (pref == 0) q.text += " AND (" + sp.q("v", sp.value) + " >= 0)";
        else q.equals(sp.q("v", sp.value), pref);
    }
    // This condition is on table 1 and sits in the WHERE clause. For the kinds that use it, a case
    // without a table-1 row therefore drops out despite the LEFT JOIN.
    if (t.landClass) q.equals("m.一般大規模区分", landClass);
    return q;
}

// A table-1 field of the query as the file spells it.
std::string mf(const Spelling& sp, const Tables& t, const char* field) {
    // A listed field that the file lacks gives NULL, so a condition on it is never true. A name
    // outside the list is used as given.
    for (std::size_t i = 0; i < t.fields.size(); ++i)
        if (t.fields[i] == field) return sp.q("m", sp.fields[i]);
    return std::string("m.") + field;
}

// A choice cell (column 2) as its code; an unknown word adds no condition.
void choiceRow(FlatQuery& q, const forms::Grid& c, int row, const std::string& field,
               std::initializer_list<std::pair<const char*, int>> words) {
    const std::string t = trimBlanks(c.GetText(2, row));
    if (t.empty()) return;
    for (const auto& [w, code] : words)
        if (t == w) q.equals(field, code);
}

// A row of the condition grid and the page and item of table 2 that it tests.
struct RangeRow {
    int row, page, index;
};

bool rangesPass(const forms::Grid& c, const Case& k, std::initializer_list<RangeRow> rows) {
    // Rows beyond the end of the condition grid are skipped, so the same list also serves a
    // shorter grid. A missing value is tested as 0.
    for (const RangeRow& r : rows)
        if (r.row <= c.MaxRows() && !rangePasses(c, r.row, k.n(r.page, r.index))) return false;
    return true;
}

// ---- rental ----

std::string floorWord(const std::string& word, std::optional<double> n) {
    // A word 地上 with number 3 gives "地上3". A number that is 0 or missing leaves the word alone,
    // matching how the condition cells are joined in rentalKeeps.
    std::string t = word;
    if (n && *n != 0) t += numberText(*n);
    return t;
}

// Covers the conditions on table-1 texts; those on numbers and dates are decided by rentalKeeps.
// The rental tables carry no land class, so the 0 passed for it is not used.
FlatQuery rentalQuery(const forms::Grid& c, const Spelling& sp) {
    const Tables& t = tablesOf(1);
    FlatQuery q = baseQuery(t, sp, c, 1, 0);
    q.like(alternatives(c, 3), mf(sp, t, "評価員"), false);
    q.like(alternatives(c, 4), mf(sp, t, "所在地番"), true);
    q.like(alternatives(c, 5), mf(sp, t, "ビルアパート名"), true);
    choiceRow(q, c, 7, mf(sp, t, "事例区分公開"), {{"協会公開", 0}, {"ネット公開", 1}, {"非公開", 9}});
    const std::pair<int, const char*> equals[] = {{16, "土地の種別"}, {18, "方位"},     {19, "間取り"},
                                                 {20, "契約用途"},   {21, "契約賃貸"}, {23, "構造"},
                                                 {25, "最寄り駅"},   {26, "最寄りバス停"}};
    // These rows must match the whole field, unlike the location and building name above, which
    // match on a part of it.
    for (auto [row, f] : equals) q.like(alternatives(c, row), mf(sp, t, f), false);
    return q;
}

// Runs on a case that holds just the values neededValues asked for. A test added here must also be
// listed in needsOf, or its value reads as missing during a search.
bool rentalKeeps(const forms::Grid& c, const Case& k) {
    if (!codeIn(codes(c, {2}), k.n(1, 3))) return false;
    // Floors: rows 9-11 are alternatives; column 6 holds the upper floor number.
    const std::string lower = floorWord(k.text("階層１"), k.v(1, 8));
    const std::string upper = floorWord(k.text("階層２"), k.v(1, 9));
    // counted records whether a floor row was filled in at all. Without it, a search with no floor
    // condition would drop every case.
    bool counted = false, floorOk = false;
    for (int r = 9; r <= 11 && r <= c.MaxRows(); ++r) {
        auto num = [&](int col) {
            const double n = cellNumber(c, col, r);
            return n == 0 ? std::string() : numberText(n);
        };
        const std::string lo = trimBlanks(c.GetText(2, r)) + num(3);
        const std::string hi = trimBlanks(c.GetText(5, r)) + num(6);
        if (lo.empty() && hi.empty()) continue;
        counted = true;
        // Both ends must match. A row with "地上3" below and nothing above finds cases whose lower
        // floor is 地上 with 3 and whose upper floor is empty, not those reaching higher.
        if (lo == lower && hi == upper) floorOk = true;
    }
    if (counted && !floorOk) return false;
    // Year, month and day come from table 2, but the era offset comes from table 3. In row 6 both
    // use the number 5 on page 1: the year in table 2 and the offset in table 3.
    if (!dateRangePasses(c, 6, testedDate(k, k.c(1, 5), 1, 5, 6, 7))) return false;
    if (!dateRangePasses(c, 12, testedDate(k, k.c(1, 17), 1, 11, 12, 13))) return false;
    if (!rangesPass(c, k, {{13, 3, 0}, {14, 3, 1}, {15, 3, 2}, {17, 1, 10}, {24, 2, 8}})) return false;
    // This row is tested only if the condition grid has it. It compares a building date, which has
    // no day item, so its day part is 00.
    if (c.MaxRows() >= 27 && !dateRangePasses(c, 27, testedDate(k, k.c(2, 4), 2, 3, 4, 0))) return false;
    return true;
}

std::string latLong(std::optional<double> v) {
    if (!v) return {};
    // Seven decimals, so coordinates line up as text whatever precision was stored.
    return text::FixedDecimals(*v, 7);
}

// Cells guarded by "if (auto x" are left untouched when the value is missing, while a stored 0 is
// written. The derived columns take missing values as 0 and are written regardless.
void writeRental(const Case& k, forms::Grid& g, int row) {
    RowOut out{g, row};
    out.text(2, k.name);
    out.number(3, k.number);
    const double mark = k.num("事例区分公開");
    out.text(4, !k.main ? "" : mark == 1 ? "Ｑ" : mark == 9 ? "秘" : "");
    const std::string label = k.text("事例番号");
    out.text(5, label);
    if (auto x = k.v(1, 4)) out.number(6, *x);
    out.text(7, k.text("評価員"));
    const double pref = k.n(1, 2), city = k.n(1, 3);
    if (auto x = k.v(1, 3)) out.number(8, *x);
    const std::string location = k.text("所在地番");
    out.text(9, location);
    out.text(10, k.text("ビルアパート名"));
    out.text(11, shownDate(k, "調査和暦", k.c(1, 5), 1, 5, 6, 7, false));
    out.text(12, shownDate(k, "賃貸和暦", k.c(1, 17), 1, 11, 12, 13, false));
    for (int i = 0; i <= 1; ++i)
        if (auto x = k.v(3, i)) out.number(13 + i, *x);
    // Columns 15 and 16 apply the same three rates, items 2, 4 and 5 of page 3, to the amounts of
    // items 0 and 1, which columns 13 and 14 show uncorrected.
    out.number(15, KELMAR::ApplyCorrectionRates(k.n(3, 0), k.n(3, 2), k.n(3, 4), k.n(3, 5)));
    out.number(16, KELMAR::ApplyCorrectionRates(k.n(3, 1), k.n(3, 2), k.n(3, 4), k.n(3, 5)));
    // Items 2 to 5 of page 3 go to columns 17 to 20.
    for (int i = 2; i <= 5; ++i)
        if (auto x = k.v(3, i)) out.number(15 + i, *x);
    out.text(21, k.text("土地の種別"));
    out.text(22, k.text("構造"));
    if (auto x = k.v(2, 8)) out.number(23, *x);
    if (auto x = k.v(2, 2)) out.number(24, *x);
    if (auto x = k.v(1, 10)) out.number(25, *x);
    // Floors: "3階", "0階～5階".
    auto part = [&](const char* word, std::optional<double> n) {
        // A missing number leaves the bare word without 階, and a stored 0 beside a blank word
        // counts as no floor. The word 地上 with 3 gives "地上3階".
        std::string w = k.text(word);
        if (!n) return w;
        if (*n == 0 && trimBlanks(w).empty()) return std::string();
        return w + numberText(*n) + "階";
    };
    const std::string lower = part("階層１", k.v(1, 8)), upper = part("階層２", k.v(1, 9));
    // An upper floor makes a range, with 0階 standing in when the lower one is blank. A lower floor
    // alone is shown by itself.
    std::string floors;
    if (!trimBlanks(upper).empty())
        floors = (trimBlanks(lower).empty() ? std::string("0階") : lower) + "～" + upper;
    else if (!trimBlanks(lower).empty())
        floors = lower;
    out.text(26, floors);
    out.text(27, k.text("方位"));
    out.text(28, k.text("間取り"));
    const std::string use = k.text("契約用途");
    // The free-text use is shown when no listed use is set.
    out.text(29, use.empty() ? k.text("契約用途他") : use);
    out.text(30, k.text("契約賃貸"));
    out.text(31, k.text("最寄り駅"));
    if (auto x = k.v(2, 9)) out.number(32, *x);
    out.text(33, k.text("最寄りバス停"));
    if (auto x = k.v(2, 10)) out.number(34, *x);
    out.text(35, shownDate(k, "建築和暦", k.c(2, 4), 2, 3, 4, 0, true));
    if (auto x = k.v(1, 15)) out.number(36, *x);
    if (auto x = k.v(1, 31)) out.text(37, latLong(x));
    if (auto x = k.v(1, 32)) out.text(38, latLong(x));
    out.text(39, prefectureName(pref));
    out.text(40, cityPrintName(pref, city));
    out.text(41, k.text("住居表示"));
    // Columns 42 to 44 join the same kind of parts in different orders. Location is padded to 60,
    // name to 40 and the label to 20, so that comparing two of these texts compares them part by
    // part.
    const std::string loc60 = padText(location, 60);
    out.text(42, padText(k.name, 40) + keyDigits(k.number) + digits(city, 3) + loc60);
    out.text(43, padText(label, 20) + keyDigits(k.n(1, 4)) + digits(city, 3) + loc60);
    out.text(44, digits(city, 3) + loc60 + padText(k.name, 40) + keyDigits(k.number));
    if (auto x = k.c(1, 3)) out.number(45, *x);
}

// ---- new-format direct method ----

FlatQuery directQuery(const forms::Grid& c, const Spelling& sp, int landClass) {
    const Tables& t = tablesOf(2);
    // The prefecture is in row 2 here because row 1 holds the land division choice.
    FlatQuery q = baseQuery(t, sp, c, 2, landClass);
    q.like(alternatives(c, 4), mf(sp, t, "評価員"), false);
    q.like(alternatives(c, 8), mf(sp, t, "用途２"), false);
    q.like(alternatives(c, 9), mf(sp, t, "区域区分"), false);
    q.like(alternatives(c, 10), mf(sp, t, "用途地域"), false);
    choiceRow(q, c, 1, mf(sp, t, "宅地区分"), {{"更地等", 1}, {"借地権等", 2}, {"更地＋借地権等", 3}});
    const std::string no = c.GetText(2, 5);
    // The typed number goes through like, so it must match the whole field. Its wildcards work in
    // a selection run and are plain characters elsewhere.
    if (!no.empty()) q.like({trimBlanks(no)}, mf(sp, t, "宅地番号"), false);
    return q;
}

bool directKeeps(const forms::Grid& c, const Case& k) {
    if (!codeIn(codes(c, {3}), k.n(1, 3))) return false;
    // The two branch numbers of row 5 are compared exactly. A blank cell or a 0 sets no condition,
    // so a branch number of 0 cannot be searched for.
    if (const double n1 = cellNumber(c, 3, 5); n1 != 0 && n1 != k.n(1, 4)) return false;
    if (const double n2 = cellNumber(c, 5, 5); n2 != 0 && n2 != k.n(1, 5)) return false;
    return rangesPass(c, k, {{11, 1, 20}, {12, 1, 17}, {14, 6, 10}, {15, 2, 42}, {16, 2, 43}});
}

void writeDirect(const Case& k, forms::Grid& g, int row) {
    RowOut out{g, row};
    out.text(2, k.name);
    out.number(3, k.number);
    // Emptied first because landDivisionText may return no text, in which case the cell stays
    // empty.
    out.text(5, "");
    const double division = k.num("宅地区分");
    if (const char* t = landDivisionText(division)) out.text(5, t);
    const std::string no = k.text("宅地番号");
    out.text(6, no);
    if (auto x = k.v(1, 4)) out.number(7, *x);
    if (auto x = k.v(1, 5)) out.number(8, *x);
    out.text(9, k.text("評価員"));
    if (auto x = k.v(1, 3)) out.number(10, *x);
    // Division 2 keeps its figures in a second block of page 6, so the same columns are filled
    // from other items.
    const bool lease = division == 2;
    if (auto x = k.v(6, lease ? 21 : 10)) out.number(11, *x);
    if (auto x = k.v(2, 42)) out.number(12, *x);
    if (auto x = k.v(2, 43)) out.number(13, *x);
    out.text(14, k.text("用途１"));
    out.text(15, k.text("用途２"));
    out.text(16, k.text("区域区分"));
    out.text(17, k.text("用途地域"));
    if (auto x = k.v(1, 20)) out.number(18, *x);
    if (auto x = k.v(1, 17)) out.number(19, *x);
    // Columns 20 to 27 take items 11 to 18 for a lease and items 0 to 7 otherwise.
    for (int i = 0; i < 8; ++i)
        if (auto x = k.v(6, (lease ? 11 : 0) + i)) out.number(20 + i, *x);
    // These seven values fill columns 28 to 34 and are written even when missing, as 0, unlike the
    // guarded cells above.
    const std::pair<int, int> always[] = {{4, 0}, {4, 4}, {4, 3}, {6, 22}, {6, 23}, {3, 3}, {5, 9}};
    for (int i = 0; i < 7; ++i) out.number(28 + i, k.n(always[i].first, always[i].second));
    const double city = k.n(1, 3);
    // Three key texts with the municipality as three digits, last in the first and leading in the
    // other two. The middle one is built from the lot number and its two branch numbers.
    out.text(35, padText(k.name, 40) + keyDigits(k.number) + digits(city, 3));
    out.text(36, digits(city, 3) + padText(no, 20) + keyDigits(k.n(1, 4)) + keyDigits(k.n(1, 5)));
    out.text(37, digits(city, 3) + padText(k.name, 40) + keyDigits(k.number));
    if (auto x = k.c(1, 3)) out.number(38, *x);
    else out.text(38, "0");
}

// ---- development ----

FlatQuery developmentQuery(const forms::Grid& c, const Spelling& sp, int landClass) {
    const Tables& t = tablesOf(3);
    // The prefecture is in row 1, and the land class applies to this kind as it does to the direct
    // method.
    FlatQuery q = baseQuery(t, sp, c, 1, landClass);
    const std::pair<int, const char*> equals[] = {{3, "評価員"},          {7, "土地の種別"},     {20, "最寄り駅"},
                                                 {21, "最寄りバス停"},     {23, "区域区分"},       {24, "主たる用途地域"},
                                                 {25, "防火地域"}};
    for (auto [row, f] : equals) q.like(alternatives(c, row), mf(sp, t, f), false);
    q.like(alternatives(c, 4), mf(sp, t, "所在地番"), true);
    q.like(alternatives(c, 5), mf(sp, t, "団体名"), true);
    choiceRow(q, c, 6, mf(sp, t, "事例区分公開"), {{"公開", 0}, {"非公開", 9}});
    return q;
}

bool developmentKeeps(const forms::Grid& c, const Case& k) {
    // Municipality code 0 stands for a missing value, so a case without one fails as soon as codes
    // are given that do not include 0.
    if (!codeIn(codes(c, {2}), k.n(1, 3))) return false;
    return rangesPass(c, k,
                      {{8, 1, 8}, {9, 1, 9}, {10, 1, 12}, {12, 5, 0}, {13, 5, 4}, {14, 5, 9}, {15, 5, 14}, {16, 5, 16},
                       {18, 2, 0}});
}

void writeDevelopment(const Case& k, forms::Grid& g, int row) {
    RowOut out{g, row};
    out.text(2, k.name);
    out.number(3, k.number);
    out.text(4, k.num("事例区分公開") == 9 && k.main ? "秘" : "");
    const std::string label = k.text("事例番号");
    out.text(5, label);
    if (auto x = k.v(1, 4)) out.number(6, *x);
    out.text(7, k.text("評価員"));
    const double city = k.n(1, 3);
    if (auto x = k.v(1, 3)) out.number(8, *x);
    const std::string location = k.text("所在地番");
    out.text(9, location);
    out.text(10, k.text("団体名"));
    out.text(11, shownDate(k, "調査和暦", k.c(1, 5), 1, 5, 6, 7, false));
    // The same five items that condition rows 12 to 16 test, shown in columns 12 to 16.
    const std::pair<int, int> prices[] = {{5, 0}, {5, 4}, {5, 9}, {5, 14}, {5, 16}};
    for (int i = 0; i < 5; ++i)
        if (auto x = k.v(prices[i].first, prices[i].second)) out.number(12 + i, *x);
    out.text(17, k.text("土地の種別"));
    out.text(18, k.text("区域区分"));
    out.text(19, k.text("主たる用途地域"));
    if (auto x = k.v(2, 0)) out.number(20, *x);
    // Items 8, 9, 10 and 12 of page 1 go to columns 21 to 24; item 11 is not listed.
    const int areas[] = {8, 9, 10, 12};
    for (int i = 0; i < 4; ++i)
        if (auto x = k.v(1, areas[i])) out.number(21 + i, *x);
    out.text(25, k.text("最寄り駅"));
    if (auto x = k.v(2, 1)) out.number(26, *x);
    out.text(27, k.text("防火地域"));
    if (auto x = k.v(2, 3)) out.number(28, *x);
    // As for rental, the location is padded to a fixed width so that the three key texts in
    // columns 29 to 31 keep their parts at matching places.
    const std::string loc60 = padText(location, 60);
    out.text(29, padText(k.name, 40) + keyDigits(k.number) + digits(city, 3) + loc60);
    out.text(30, padText(label, 20) + keyDigits(k.n(1, 4)) + digits(city, 3) + loc60);
    out.text(31, digits(city, 3) + loc60 + padText(k.name, 40) + keyDigits(k.number));
    if (auto x = k.c(1, 3)) out.number(32, *x);
}

// The values of tables 2 (table 2) and 3 (table 3) a condition row's test reads, by kind.
struct TestValue {
    int table, page, index;
};
// Rows that are tested together and the values their test reads. One filled row is enough to bring
// in all of the values: a floor in row 10 alone loads both floor numbers.
struct RowNeeds {
    std::vector<int> rows;
    std::vector<TestValue> values;
};

// Must mirror the three keeps functions. Row 6 of rental, for instance, needs table 2 items 5, 6
// and 7 of page 1 and table 3 item 5. A value left out here is not joined, and the test would see
// it as missing or 0 for each case.
const std::vector<RowNeeds>& needsOf(int kind) {
    static const std::vector<RowNeeds> rental = {
        {{2}, {{2, 1, 3}}},
        {{9, 10, 11}, {{2, 1, 8}, {2, 1, 9}}},
        {{6}, {{2, 1, 5}, {2, 1, 6}, {2, 1, 7}, {3, 1, 5}}},
        {{12}, {{2, 1, 11}, {2, 1, 12}, {2, 1, 13}, {3, 1, 17}}},
        {{27}, {{2, 2, 3}, {2, 2, 4}, {3, 2, 4}}},
        {{13}, {{2, 3, 0}}}, {{14}, {{2, 3, 1}}}, {{15}, {{2, 3, 2}}}, {{17}, {{2, 1, 10}}}, {{24}, {{2, 2, 8}}}};
    static const std::vector<RowNeeds> direct = {{{3}, {{2, 1, 3}}}, {{5}, {{2, 1, 4}, {2, 1, 5}}},
                                                 {{11}, {{2, 1, 20}}}, {{12}, {{2, 1, 17}}},
                                                 {{14}, {{2, 6, 10}}}, {{15}, {{2, 2, 42}}},
                                                 {{16}, {{2, 2, 43}}}};
    static const std::vector<RowNeeds> development = {
        {{2}, {{2, 1, 3}}},   {{8}, {{2, 1, 8}}},   {{9}, {{2, 1, 9}}},    {{10}, {{2, 1, 12}}}, {{12}, {{2, 5, 0}}},
        {{13}, {{2, 5, 4}}}, {{14}, {{2, 5, 9}}}, {{15}, {{2, 5, 14}}}, {{16}, {{2, 5, 16}}}, {{18}, {{2, 2, 0}}}};
    return kind == 2 ? direct : kind == 3 ? development : rental;
}

// The values the given rows of the condition grid test (a row is given when a cell of columns 2-6
// holds text).
std::vector<TestValue> neededValues(int kind, const forms::Grid& c) {
    // The position in this list becomes the join alias, so the first value is read as j0, the
    // second as j1. Conditions that the query itself decides on table-1 fields have no entry in
    // needsOf.
    std::vector<TestValue> out;
    for (const RowNeeds& n : needsOf(kind)) {
        bool given = false;
        for (int r : n.rows)
            for (int col = 2; col <= 6 && r <= c.MaxRows(); ++col) given = given || !c.GetText(col, r).empty();
        if (given)
            for (const TestValue& v : n.values) out.push_back(v);
    }
    return out;
}

// The rental tests that SQL can decide, added to the query so that only the cases that may pass
// come back: the municipality codes of row 2, the floor alternatives of rows 9-11 and the date rows
// 6, 12 and 27. They read the joined values of `needed` (alias j<i>). Each condition only drops cases
// rentalKeeps drops too: values that are not whole numbers are left to it.
void rentalSqlTests(FlatQuery& q, const forms::Grid& c, const Spelling& sp, const std::vector<TestValue>& needed) {
    // Finds the joined column of a value, with missing read as 0 like Case::n. An empty result
    // means that the value was not joined, and the test is then left to rentalKeeps.
    auto value = [&](int table, int page, int index) -> std::string {
        for (std::size_t i = 0; i < needed.size(); ++i)
            if (needed[i].table == table && needed[i].page == page && needed[i].index == index)
                return "COALESCE(" + sp.q("j" + std::to_string(i), sp.value) + ", 0)";
        return {};
    };
    // True for whole numbers. Others are not decided in SQL, where their text form might differ
    // from that of numberText.
    auto whole = [](const std::string& x) { return "(" + x + " = CAST(" + x + " AS INTEGER))"; };
    const Tables& t = tablesOf(1);
    if (const std::vector<double> allowed = codes(c, {2}); !allowed.empty()) {
        const std::string city = value(2, 1, 3);
        if (!city.empty()) {
            // The codes are bound one by one: three codes give IN (?, ?, ?).
            q.text += " AND (" + city + " IN (";
            for (std::size_t i = 0; i < allowed.size(); ++i) {
                q.text += i ? ", ?" : "?";
                q.params.emplace_back(allowed[i]);
            }
            q.text += "))";
        }
    }
    // Floors: "地上" + 3 against 階層１ and the number (1, 8); 階層２ and (1, 9).
    const std::string f8 = value(2, 1, 8), f9 = value(2, 1, 9);
    if (!f8.empty() && !f9.empty()) {
        // Builds the text floorWord would give: 地上 with 3 becomes "地上3", and with 0 just 地上. For a
        // number such as 3.5 no CASE branch applies, so the whole expression is NULL and the IS
        // NULL tests below let the case through to rentalKeeps.
        auto word = [&](const char* field, const std::string& n) {
            return "(COALESCE(" + mf(sp, t, field) + ", '') || CASE WHEN " + n + " = 0 THEN '' WHEN " + whole(n) +
                   " THEN CAST(CAST(" + n + " AS INTEGER) AS TEXT) END)";
        };
        const std::string lower = word("階層１", f8), upper = word("階層２", f9);
        std::string alts;
        for (int r = 9; r <= 11 && r <= c.MaxRows(); ++r) {
            auto num = [&](int col) {
                const double n = cellNumber(c, col, r);
                return n == 0 ? std::string() : numberText(n);
            };
            const std::string lo = trimBlanks(c.GetText(2, r)) + num(3);
            const std::string hi = trimBlanks(c.GetText(5, r)) + num(6);
            if (lo.empty() && hi.empty()) continue;
            alts += std::string(alts.empty() ? "" : " OR ") + "((" + lower + " IS NULL OR " + lower + " = ?) AND (" + upper +
                    " IS NULL OR " + upper + " = ?))";
            // Lower then upper, in the order of the placeholders in each alternative. The text is
            // appended after the loop, which is fine because no other parameter is bound in
            // between.
            q.params.emplace_back(lo);
            q.params.emplace_back(hi);
        }
        if (!alts.empty()) q.text += " AND (" + alts + ")";
    }
    // Dates "yyyy/mm/dd" of era year + offset, month and day, as testedDate writes them (a value row
    // that is missing reads as testedDate reads it).
    auto raw = [&](int table, int page, int index) -> std::string {
        for (std::size_t i = 0; i < needed.size(); ++i)
            if (needed[i].table == table && needed[i].page == page && needed[i].index == index)
                return sp.q("j" + std::to_string(i), sp.value);
        return {};
    };
    // Items y, m and d are on the given page of table 2, and the offset is in table 3. A d of 0
    // means that the date has no day.
    struct DateRow {
        int row, page, y, m, d, offsetPage, offsetIndex;
    };
    // The same three rows and items as the dateRangePasses calls in rentalKeeps. The two lists
    // must be changed together, or SQL may drop cases that the test would keep.
    for (const DateRow& d : {DateRow{6, 1, 5, 6, 7, 1, 5}, DateRow{12, 1, 11, 12, 13, 1, 17}, DateRow{27, 2, 3, 4, 0, 2, 4}}) {
        if (d.row > c.MaxRows()) continue;
        const std::string lo = c.GetText(2, d.row), hi = c.GetText(4, d.row);
        // The same rule as in dateRangePasses: a row whose bounds both read 0 is no condition.
        if (leadingNumber(lo) == 0 && leadingNumber(hi) == 0) continue;
        const std::string Y = raw(2, d.page, d.y), M = raw(2, d.page, d.m), D = d.d ? raw(2, d.page, d.d) : "0",
                          off = raw(3, d.offsetPage, d.offsetIndex);
        // If one of the values is not joined, the row is left to rentalKeeps.
        if (Y.empty() || M.empty() || D.empty() || off.empty()) continue;
        // A missing year gives 0 and not the bare offset. Year 5 with offset 2018 gives 2023.
        const std::string year = "(CASE WHEN " + Y + " IS NULL THEN 0 ELSE " + Y + " + COALESCE(" + off + ", 0) END)";
        const std::string month = "COALESCE(" + M + ", 0)", day = "COALESCE(" + D + ", 0)";
        const std::string date = "printf('%04d/%02d/%02d', CAST(" + year + " AS INTEGER), CAST(" + month +
                                 " AS INTEGER), CAST(" + day + " AS INTEGER))";
        std::string bounds;
        // The bounds are compared as texts with the formatted date, and are bound in the order in
        // which their placeholders are written.
        if (!lo.empty()) {
            bounds += " AND " + date + " >= ?";
            q.params.emplace_back(lo);
        }
        if (!hi.empty()) {
            bounds += " AND " + date + " <= ?";
            q.params.emplace_back(hi);
        }
        // The SQL comparison counts just for parts that are whole and not negative. Any other case
        // passes through the NOT branch and is decided by rentalKeeps; the 1 = 1 merely lets the
        // bounds be appended with AND.
        auto decided = [&](const std::string& x) { return "(" + whole(x) + " AND " + x + " >= 0)"; };
        q.text += " AND (NOT (" + decided(year) + " AND " + decided(month) + " AND " + decided(day) + ") OR (1 = 1" +
                  bounds + "))";
    }
}

using Writer = void (*)(const Case&, forms::Grid&, int);
Writer writerOf(int kind) { return kind == 2 ? &writeDirect : kind == 3 ? &writeDevelopment : &writeRental; }

}  // namespace flat

// The caption must match exactly. 0 means that the list is not one of these three kinds, but
// tablesOf would still treat it as rental, so callers have to check for it.
int flatKind(const std::string& caption) {
    if (caption == "賃貸") return 1;
    if (caption == "(新書式)純収益算定・直接法") return 2;
    if (caption == "造成") return 3;
    return 0;
}

// Gives the standard name, not the spelling found in a particular file.
const char* flatMainTable(int kind) { return flat::tablesOf(kind).t1; }

// Returns the statement with its parameters in placeholder order: the land class first where the
// kind has one, then the name. An empty name leaves the name condition out.
std::pair<std::string, std::vector<dao::Variant>> flatKeyQuery(dao::Database& db, int kind, const std::string& name,
                                                                int landClass) {
    const flat::Tables& t = flat::tablesOf(kind);
    const flat::Spelling sp = flat::spell(db, t);
    const std::string k1 = sp.q("m", sp.k1), k2 = sp.q("m", sp.k2);
    std::vector<dao::Variant> params;
    std::string sql;
    if (t.landClass) {
        // The cases of the land class with their row (1, 4) in table 2.
        sql = "SELECT " + k1 + ", " + k2 + " FROM [" + sp.t1 + "] m INNER JOIN [" + sp.t2 + "] v ON " + sp.q("v", sp.v1) +
              " = " + k1 + " AND " + sp.q("v", sp.v2) + " = " + k2 + " AND " + sp.q("v", sp.page) + " = 1 AND " +
              sp.q("v", sp.index) + " = 4 WHERE m.一般大規模区分 = ?";
        params.emplace_back(landClass);
        if (!name.empty()) {
            sql += " AND " + k1 + " = ?";
            params.emplace_back(name);
        }
    } else {
        sql = "SELECT " + k1 + ", " + k2 + " FROM [" + sp.t1 + "] m";
        if (!name.empty()) {
            sql += " WHERE " + k1 + " = ?";
            params.emplace_back(name);
        }
    }
    // Grouping by the key returns a case once even if a join finds more than one matching row.
    sql += " GROUP BY " + k1 + ", " + k2 + " ORDER BY " + k1 + ", " + k2;
    return {sql, params};
}

// Looks at table 1 alone, so a case that has nothing but value rows does not count as existing.
bool flatCaseExists(dao::Database& db, int kind, const std::string& name, double number) {
    const flat::Spelling sp = flat::spell(db, flat::tablesOf(kind));
    auto rs = db.openRecordset("SELECT [" + sp.k1 + "] FROM [" + sp.t1 + "] WHERE [" + sp.k1 + "] = ? AND [" + sp.k2 + "] = ?",
                               {name, number});
    return !rs.Eof();
}

std::string flatCaseKeysQuery(dao::Database& db, int kind) {
    const flat::Spelling sp = flat::spell(db, flat::tablesOf(kind));
    return "SELECT [" + sp.k1 + "], [" + sp.k2 + "] FROM [" + sp.t1 + "]";
}

// These writers take a key and read the case from the database themselves, whereas those of
// writerOf take a case that is already loaded.
FlatRowWriter flatWriter(int kind) {
    return kind == 2   ? &KAN_JireiIchiran::Jirei_Data_Disp_Qv_S01
           : kind == 3 ? &KAN_JireiIchiran::Jirei_Data_Disp_Qv_Z01
                       : &KAN_JireiIchiran::Jirei_Data_Disp_S05;
}

void flatLayout(int kind, forms::Grid& grid) {
    // The grid must be bound before the column set is applied and released afterwards. Applying
    // the set also removes the grid's rows, so a layout comes before filling.
    core::ClaSpread spd;
    spd.StartObject(grid);
    ApplyColumnSet(spd, columnSet(kind == 2 ? SetId::ListQvS01 : kind == 3 ? SetId::ListZ01 : SetId::ListS05));
    spd.EndObject();
}

// Fills the list with the cases that meet the condition grid. An empty path, a missing file or a
// failed opening returns early and leaves the list as it was. With a writer, each kept case is
// handed over by key; without one, the case already read is completed and written directly.
void flatExtract(int kind, forms::Grid& c, forms::Grid& list, const std::string& path, int landClass,
                 FlatRowWriter writer, bool typedPatterns) {
    using namespace flat;
    // Puts the wildcard mode back on each way out, early returns and exceptions included, so that
    // a later search on this thread does not inherit it.
    struct Typed {
        bool previous = selectionRun;
        ~Typed() { selectionRun = previous; }
    } typed;
    selectionRun = typedPatterns;
    const Tables& t = tablesOf(kind);
    auto keeps = kind == 2 ? &directKeeps : kind == 3 ? &developmentKeeps : &rentalKeeps;
    const Writer write = writerOf(kind);
    // Set before the path is checked, so it changes even when nothing can be opened.
    core::openFile().CurrentMdbPath = path;
    if (path.empty() || !QvGlobal::FileExists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    // Declared before the recordset, so on leaving the function the recordset is destroyed first
    // and the database closed after it.
    struct Close {
        dao::Database& db;
        ~Close() { KELMAR::CloseDatabase(db); }
    } closer{db};
    ListingNames names;  // one reading of the masters for every row
    const Spelling sp = spell(db, t);
    FlatQuery q = kind == 2 ? directQuery(c, sp, landClass) : kind == 3 ? developmentQuery(c, sp, landClass)
                                                                    : rentalQuery(c, sp);
    // The values the tests read come with the cases, one indexed join each, so that a case is read
    // again only when it is kept.
    const std::vector<TestValue> needed = neededValues(kind, c);
    // In the prefecture form the table-1 key can be null, so the value joins must hang on the key
    // of v. Joined on m, a case without a table-1 row would lose its numbers.
    const bool byPrefecture = q.text.find("] v LEFT JOIN") != std::string::npos;
    const std::string k1 = byPrefecture ? sp.q("v", sp.v1) : sp.q("m", sp.k1);
    const std::string k2 = byPrefecture ? sp.q("v", sp.v2) : sp.q("m", sp.k2);
    std::string cols, joins;
    for (std::size_t i = 0; i < needed.size(); ++i) {
        const std::string a = "j" + std::to_string(i);
        // Two columns per value: the key tells whether the row exists, and the value follows. The
        // value alone could not tell a missing row from a stored null.
        cols += ", " + sp.q(a, sp.v1) + ", " + sp.q(a, sp.value);
        // Page and item are written as literals, not placeholders. The joins come before the WHERE
        // clause, so a placeholder here would shift the parameters already collected.
        joins += " LEFT JOIN [" + (needed[i].table == 3 ? sp.t3 : sp.t2) + "] " + a + " ON " + sp.q(a, sp.v1) + " = " + k1 +
                 " AND " + sp.q(a, sp.v2) + " = " + k2 + " AND " + sp.q(a, sp.page) + " = " +
                 std::to_string(needed[i].page) + " AND " + sp.q(a, sp.index) + " = " + std::to_string(needed[i].index);
    }
    // 8 and 9 are the lengths of the two markers.
    q.text.replace(q.text.find("/*COLS*/"), 8, cols);
    q.text.replace(q.text.find("/*JOINS*/"), 9, joins);
    // The list window's and the wizards' rental tests go into the query; the selection dialog tests
    // each case by itself.
    if (kind == 1 && !selectionRun) rentalSqlTests(q, c, sp, needed);
    auto rs = db.openRecordset(q.text, q.params);
    const int found = static_cast<int>(rs.RecordCount());
    const bool redraw = list.ReDraw();
    // Drawing is off while rows are written. Going to 0 rows first discards the old contents, and
    // the row count is then set once to the most that can be needed, since keeps may still drop
    // cases.
    list.setReDraw(false);
    list.setMaxRows(0);
    list.setMaxRows(found);
    int row = 0;
    // One case is reused for all rows, so its lists are cleared on each pass.
    Case k;
    k.tables = &t;
    const int nf = static_cast<int>(t.fields.size());
    for (; !rs.Eof(); rs.MoveNext()) {
        k.name = textOf(rs[0].value());
        k.number = numberOf(rs[1].value());
        // The third column is the table-1 key, which is null when the LEFT JOIN found no row.
        k.main = !rs[2].value().isNull();
        k.fields.clear();
        for (int i = 0; i < nf; ++i) k.fields.push_back(rs[3 + i].value());
        k.v2.clear();
        k.v3.clear();
        for (std::size_t i = 0; i < needed.size(); ++i) {
            // The value columns follow the three key columns and the fields. With the 7 fields of
            // the direct method, the second value starts at 3 + 7 + 2 = 12.
            const int at = 3 + nf + 2 * static_cast<int>(i);
            // A missing row adds no entry, so v and c report it as missing and not as 0.
            if (rs[at].value().isNull()) continue;
            (needed[i].table == 3 ? k.v3 : k.v2)
                .emplace_back(needed[i].page * 1000 + needed[i].index, numberOf(rs[at + 1].value()));
        }
        std::sort(k.v2.begin(), k.v2.end());
        std::sort(k.v3.begin(), k.v3.end());
        if (!keeps(c, k)) continue;
        ++row;
        if (writer) {
            writer(db, row, k.name, k.number, list);
        } else {
            // Up to here the case holds just the tested values; the row needs all of them.
            loadNumbers(db, sp, k);
            write(k, list, row);
        }
        // Shows the first screen as soon as it is full, provided more records were found. The
        // equality makes this happen at most once per search.
        if (row == kFirstScreenRows && found > row) showFirstScreen(list, redraw, row);
    }
    // Cuts off the rows reserved for cases that the tests dropped.
    list.setMaxRows(row);
    list.setReDraw(redraw);
    if (row < 1) emptyResult(kNone, forms::vbExclamation);
    list.setActiveCell(1, 1);
    list.Action(forms::ActionGotoCell);
}

// One row of the published-price card lists from the card's main row (its fields by name) and its
// card values: what Jirei_Data_Disp_K01 writes, for one card or for many read at once.
void writeCardRow(forms::Grid& grid, int y, const std::function<dao::Variant(const char*)>& main, CardValues& v) {
    // The kind of card is taken from the window's state, not from the arguments, so the state must
    // match the cards being written.
    const std::string& label = KAN_JireiIchiran::state().szListKubun;
    const std::string form = cardForm(label);
    RowOut out{grid, y};
    const std::string key = textOf(main("管理名"));
    const double no = numberOf(main("管理番号"));
    out.text(2, key);
    out.number(3, no);
    // Cleared first because classes other than 1 and 2 write nothing.
    out.clear(4);
    const double cls = numberOf(main("土地区分"));
    if (cls == 1) out.text(4, "公示地");
    if (cls == 2) out.text(4, "基準地");
    const std::string point = textOf(main("事例名"));
    const double n1 = numberOf(main("事例番号")), n2 = numberOf(main("事例番号2"));
    out.text(5, point);
    out.number(6, n1);
    out.number(7, n2);
    // Columns by kind: K01 first, then K02 .. K04 (K03 as K02).
    const bool k01 = form == "SO_K01_1", k04 = form == "SO_K04_1";
    std::string era;
    // Joins era name, year with 年 and month with 月, as far as each is stored. An incomplete text
    // is not caught here but by the check of the converted result.
    if (auto e = v.text(form, k01 ? 58 : 60)) era += textOf(*e);
    if (auto yv = v.number(form, k01 ? 36 : 33)) era += digits(numberOf(*yv), 2) + "年";
    if (auto m = v.number(form, k01 ? 37 : 34)) era += digits(numberOf(*m), 2) + "月";
    const std::string month = KELMAR::FormatEraDate(era, "yyyy/mm");
    // Accepts just a result shaped like "2023/04": seven characters with a slash in fifth place.
    // Otherwise column 8 is left untouched.
    if (month.size() == 7 && month[4] == '/') out.text(8, month);
    out.number(9, numberOf(main("公示価格")));
    out.textIf(10, v.text(form, zoningControl(label)));
    out.text(11, textOf(main("用途地域")));
    out.textIf(12, v.text(form, 23));
    out.textIf(13, v.text(form, 28));
    out.textIf(14, v.text(form, k01 ? 60 : 61));
    out.textIf(15, v.text(form, k01 ? 61 : 62));
    // The four items are consecutive: K01 reads 40 for the area, 41 and 42 for the coordinates and
    // 43 for the code.
    const int base = k01 ? 40 : k04 ? 36 : 35;  // 地積, then 緯度, 経度, 市区町村ｺｰﾄﾞ
    out.numberIf(16, v.number(form, base));
    for (int i = 1; i <= 2; ++i)
        if (auto x = v.number(form, base + i)) out.text(16 + i, flat::latLong(numberOf(*x)));
    if (auto x = v.number(form, base + 3)) out.text(19, numberText(numberOf(*x)));
    out.textIf(20, v.text(form, k01 ? 63 : 64));
    out.textIf(21, v.text(form, k01 ? 62 : 63));
    // The key texts are arranged like those of the direct method, but with "000" where that has
    // the municipality.
    out.text(22, padText(key, 40) + keyDigits(no) + "000");
    out.text(23, "000" + padText(point, 20) + digits(n1, 6) + digits(n2, 6));
    out.text(24, "000" + padText(key, 40) + keyDigits(no));
}

}  // namespace caselist

namespace KAN_JireiIchiran {

void ZpfSetupSpd_S05(forms::Grid& grid) { caselist::flatLayout(1, grid); }
void ZpfSetupSpd_Qv_S01(forms::Grid& grid) { caselist::flatLayout(2, grid); }
void ZpfSetupSpd_QV_Z01(forms::Grid& grid) { caselist::flatLayout(3, grid); }
void ZpfSetupSpd_K01(forms::Grid& grid) {
    core::ClaSpread spd;
    spd.StartObject(grid);
    caselist::ApplyColumnSet(spd, caselist::columnSet(caselist::SetId::ListK01));
    spd.EndObject();
}

// This and the next two load the whole case by its key and write it to row y, so they work outside
// a search. The row must already exist in the grid.
void Jirei_Data_Disp_S05(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid) {
    caselist::flat::writeRental(caselist::flat::loadCase(db, 1, name, number), grid, y);
}
void Jirei_Data_Disp_Qv_S01(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid) {
    caselist::flat::writeDirect(caselist::flat::loadCase(db, 2, name, number), grid, y);
}
void Jirei_Data_Disp_Qv_Z01(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid) {
    caselist::flat::writeDevelopment(caselist::flat::loadCase(db, 3, name, number), grid, y);
}

void Jirei_Kensaku_S05(forms::Grid& seek, forms::Grid& result) {
    // Rental has no land class, so the 0 is ignored. The two kinds below pass the one from the
    // state.
    caselist::flatExtract(1, seek, result, state().szListDbPath, 0);
}
void Jirei_Kensaku_Qv_S01(forms::Grid& seek, forms::Grid& result) {
    caselist::flatExtract(2, seek, result, state().szListDbPath, state().DaikiboKbn);
}
void Jirei_Kensaku_Qv_Z01(forms::Grid& seek, forms::Grid& result) {
    caselist::flatExtract(3, seek, result, state().szListDbPath, state().DaikiboKbn);
}

// Lists the cases of the current file whose land kind code is accepted for the current list kind,
// without a condition grid. Other kinds than rental and development return with the grid
// unchanged, as does a file that cannot be opened.
void Jirei_Kensaku_Shubetu(forms::Grid& result) {
    using namespace caselist;
    const State& s = state();
    const int kind = flatKind(s.szListKubun);
    if (kind != 1 && kind != 3) return;
    const std::string& path = s.szListDbPath;
    if (path.empty() || !QvGlobal::FileExists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    struct Close {
        dao::Database& db;
        ~Close() { KELMAR::CloseDatabase(db); }
    } closer{db};
    caselist::ListingNames names;  // one reading of the masters for every row
    const flat::Tables& t = flat::tablesOf(kind);
    // Only the grid being filled loses its ticks (it is emptied); another grid keeps them.
    const bool redraw = result.ReDraw();
    result.setReDraw(false);
    result.setMaxRows(0);
    // The code is in table 3, page 1: item 12 for rental and item 8 for development.
    const int codePage = 1, codeIndex = kind == 1 ? 12 : 8;
    // The walk is a key list read at once: writing a row never moves it.
    std::vector<std::tuple<std::string, double, std::string>> cases;
    {
        const flat::Spelling sp = flat::spell(db, t);
        const std::string k1 = sp.q("m", sp.k1), k2 = sp.q("m", sp.k2);
        // Page and item are tested in the ON clause. In a WHERE clause they would remove the cases
        // that have no code row, which are wanted here with an empty code.
        auto rs = db.openRecordset("SELECT " + k1 + ", " + k2 + ", " + flat::mf(sp, t, "土地の種別") + ", " + sp.q("c", sp.v1) +
                                       ", " + sp.q("c", sp.value) + " FROM [" + sp.t1 + "] m LEFT JOIN [" + sp.t3 + "] c ON " +
                                       sp.q("c", sp.v1) + " = " + k1 + " AND " + sp.q("c", sp.v2) + " = " + k2 + " AND " +
                                       sp.q("c", sp.page) + " = ? AND " + sp.q("c", sp.index) + " = ? ORDER BY " + k1 + ", " + k2,
                                   {codePage, codeIndex});
        for (; !rs.Eof(); rs.MoveNext()) {
            // Cases with no land kind text are left out before their code is looked at.
            if (trimBlanks(textOf(rs[2].value())).empty()) continue;
            // The code text: the stored number as decimal text, "" when the row is missing.
            std::string text;
            // The joined key tells whether the code row exists, so a missing row gives "" while a
            // stored null still goes through numberOf.
            if (!rs[3].value().isNull()) text = numberText(numberOf(rs[4].value()));
            cases.emplace_back(textOf(rs[0].value()), numberOf(rs[1].value()), text);
        }
    }
    int row = 0;
    const FlatRowWriter write = flatWriter(kind);
    for (const auto& [name, number, code] : cases) {
        if (KELMAR::CheckLandKindCode(code, s.szListKubun) == 0) continue;
        // The grid grows with each accepted case, so the row exists before the writer fills it.
        result.setMaxRows(++row);
        write(db, row, name, number, result);
    }
    result.setMaxRows(row);
    result.setReDraw(redraw);
    // Reported after the grid is trimmed and its drawing state restored.
    if (row < 1) emptyResult(flat::kNone, forms::vbExclamation);
    result.setActiveCell(1, 1);
    result.Action(forms::ActionGotoCell);
}

}  // namespace KAN_JireiIchiran

namespace KAN_JireiIchiran {

// A label is a card kind when it has a card form; an empty form name means that it has none.
bool IsCardKind(const std::string& label) { return !caselist::cardForm(label).empty(); }

void Jirei_Data_Disp_K01(dao::Database& db, int y, const std::string& name, double number, forms::Grid& grid) {
    using namespace caselist;
    auto main = mainRow(db, "主テーブル", "管理名", "管理番号", name, number);
    // A card without a main row leaves row y untouched.
    if (main.Eof()) return;
    // The key is read back from the found row and not taken from the arguments, so the values are
    // looked up as the file stores it.
    const std::string key = textOf(field(main, "管理名"));
    const double no = numberOf(field(main, "管理番号"));
    // Loads just the text and number values, the two sorts that writeCardRow reads.
    CardValues v(db, key, no, CardValues::Text | CardValues::Number);
    writeCardRow(grid, y, [&](const char* f) { return field(main, f); }, v);
}

// Cards keep their values in another table layout, so their search does not go through
// flatExtract.
void Jirei_Kensaku_K01(forms::Grid& seek, forms::Grid& result) {
    caselist::ListSearchCards(seek, result, state().szListKubun, state().szListDbPath);
}

}  // namespace KAN_JireiIchiran
