/*
 * Turns the condition grid of a case search into rows of a list grid, for the wizard, the list
 * window and the selection dialog. Conditions on a case's main row mostly become SQL with bound
 * values; those on its value tables are tested case by case in a keep callback. runSearchAt joins
 * the two: it opens the database, collects the keys, and has a fill callback write a row for each
 * case that keep accepts. Rental searches go to flatExtract instead. Wizard searches read the
 * database path from listState(), so the wizard list must have been filled first, while the others
 * are handed a path.
 */
#include "caselist/searches.h"

#include <cctype>
#include <cstdio>
#include <functional>
#include <vector>

#include "caselist/case_list.h"
#include "caselist/flat_kinds.h"
#include "caselist/list_support.h"
#include "caselist/row_fillers.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/cls_date.h"
#include "core/common/kelmar_era.h"
#include "core/db/kelmar_db.h"
#include "core/filter/sql_piece.h"
#include "platform/dao/like.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/text/whole_number.h"

namespace caselist {
namespace {

constexpr const char* kNoData = "評価対象データがありません！";
constexpr const char* kNoData2 = "対象データが存在しません！";
// Shown in place of kNoData when the calling page added its own condition, since the search then
// covered only part of the divisions.
constexpr const char* kNoDataInDivision = "システムで採用できる「土地区分」内での評価対象データがありません！";

// A query: text with '?' placeholders and their values, grown piece by piece.
struct Query : core::SqlPiece {
    // The selection dialog's patterns keep the user's wildcards (still bound, never spliced).
    bool typedPatterns = false;
    // " AND (alt1 OR alt2 ...)" over the non-empty cells; each alternative a VBLIKE on the field.
    void likeRow(const std::vector<std::string>& alts, const std::string& field, bool contains) {
        // No alternative means no condition. Going on would leave " AND ()", which is not valid
        // SQL.
        if (alts.empty()) return;
        text += " AND (";
        for (std::size_t i = 0; i < alts.size(); ++i) {
            if (i) text += " OR ";
            text += "(VBLIKE(" + field + ", ?))";
            // Escaping makes a typed wildcard match only itself. The asterisks for a contains
            // match are added after it and so keep their meaning: "abc" is bound as "*abc*".
            const std::string p = typedPatterns ? alts[i] : dao::likeEscape(alts[i]);
            params.emplace_back(contains ? "*" + p + "*" : p);
        }
        text += ")";
    }
    // " AND (field = c1 OR field = c2 ...)" for the codes of the choices (unknown choices add none).
    void codeRow(const std::vector<int>& codes, const std::string& field) {
        // Unknown choices never reach the list, so a row holding nothing but unknown choices
        // restricts nothing. Codes 1 and 3 give " AND ((f = ?) OR (f = ?))" with 1 and 3 bound in
        // that order.
        if (codes.empty()) return;
        text += " AND (";
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (i) text += " OR ";
            text += "(" + field + " = ?)";
            params.emplace_back(codes[i]);
        }
        text += ")";
    }
};

// Cells of a row that hold text (untrimmed test), trimmed.
std::vector<std::string> cells(const forms::Grid& g, int row, int first = 2, int last = 5) {
    return alternatives(g, row, first, last);
}

using Keep = std::function<bool(dao::Database&, const std::string&, double)>;
using Fill = std::function<void(forms::Grid&, dao::Database&, int, const std::string&, double)>;

// The loop every search shares, over the database at `path`. A file that does not open or read
// reports its own error and never ends in the empty-result box.
void runSearchAt(const std::string& path, forms::Grid& list, const Query& q, Keep keep, Fill fill,
                 const char* message, int icon) {
    // With no path or no file the search ends silently and the list keeps its present rows. A
    // search that finds nothing, by contrast, empties the list and shows the message.
    if (path.empty() || !QvGlobal::FileExists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    // Closes the database on every way out, including the early return for no keys and an
    // exception from keep or fill. It is declared after db, so it runs while db still exists.
    struct Close {
        dao::Database& db;
        ~Close() { KELMAR::CloseDatabase(db); }
    } closer{db};
    ListingNames names;  // one reading of the masters for every row
    // All keys are collected first, and the inner block ends the recordset before keep and fill
    // start their own reads on the same database.
    std::vector<std::pair<std::string, double>> keys;
    {
        auto rs = db.openRecordset(q.text, q.params);
        for (; !rs.Eof(); rs.MoveNext()) keys.emplace_back(textOf(rs[0].value()), numberOf(rs[1].value()));
    }
    // The caller's redraw setting is remembered and put back on both ways out, so a list that was
    // already held still stays so.
    const bool redraw = list.ReDraw();
    list.setReDraw(false);
    list.setMaxRows(0);
    // One row per key is the upper limit. The fillers need their row to exist, and how many cases
    // keep will accept is not known yet.
    list.setMaxRows(static_cast<int>(keys.size()));
    if (keys.empty()) {
        list.setReDraw(redraw);
        emptyResult(message, icon);
        list.setActiveCell(1, 1);
        return;
    }
    int row = 0;
    for (const auto& [name, number] : keys) {
        // The row number advances only for accepted cases, so the list has no gaps. If keep
        // accepts the first and fourth of five keys, they land in rows 1 and 2.
        if (keep && !keep(db, name, number)) continue;
        fill(list, db, ++row, name, number);
        // Equality makes this happen at most once, when the first screen is full; a longer search
        // goes on filling below it.
        if (row == kFirstScreenRows) showFirstScreen(list, redraw, row);
    }
    // Cuts off the rows reserved for cases that keep turned down, down to 0 if none was accepted.
    list.setMaxRows(row);
    list.setReDraw(redraw);
    if (row < 1) emptyResult(message, icon);
    list.setActiveCell(1, 1);
    list.Action(forms::ActionGotoCell);
}

// The wizard searches run over the database of the wizard list's last fill.
void runSearch(forms::Grid& list, const Query& q, Keep keep, Fill fill, const char* message, int icon) {
    runSearchAt(listState().JireiListDbPath, list, q, std::move(keep), std::move(fill), message, icon);
}

// The flat kinds' base query: one record per case that has a prefecture value (1, 2).
Query flatQuery(const std::string& v, const std::string& m, const forms::Grid& c, int prefRow,
                const std::string& extraWhere = {}) {
    Query q;
    // The WHERE clause pins the value table to page 1, value 2, so the join yields one record per
    // case rather than one per stored value. Any '?' in extraWhere stands before the prefecture's,
    // and its value is not bound here: the caller must insert it at the front of params.
    q.text = "SELECT " + v + ".管理１, " + v + ".管理２ FROM " + v + " LEFT JOIN " + m + " ON (" + v + ".管理１ = " +
            m + ".管理１) AND (" + v + ".管理２ = " + m + ".管理２) WHERE (1 = 1" + extraWhere + ")";
    // A prefecture of 0 means none was chosen. The test then becomes ">= 0", which still leaves
    // out a case whose prefecture value is missing or Null.
    const double pref = cellNumber(c, 2, prefRow);
    q.text += " AND (" + v + ".頁番号 = 1 AND " + v + ".値番号 = 2 AND " + v + ".値 " + (pref == 0 ? ">= 0" : "= ?") + ")";
    if (pref != 0) q.params.emplace_back(pref);
    return q;
}

// An empty list of codes admits any value; otherwise the value must equal one of them exactly.
bool codeMatches(const std::vector<double>& allowed, double value) {
    if (allowed.empty()) return true;
    for (double a : allowed)
        if (a == value) return true;
    return false;
}

// A text row of a key-value kind: passes with no alternative, or when the stored row exists and
// one alternative equals it (both trimmed).
bool textPasses(const std::vector<std::string>& alts, const Value& stored) {
    // This is plain equality, not a pattern match, so a wildcard has no effect here, unlike in the
    // selection dialog's rows that the query tests.
    if (alts.empty()) return true;
    if (!stored) return false;
    const std::string s = trimBlanks(textOf(*stored));
    for (const auto& a : alts)
        if (a == s) return true;
    return false;
}

// A text range compared as texts ("yyyy/mm/dd" or "yyyy/mm").
bool textRangePasses(const forms::Grid& g, int row, const std::string& value, std::size_t width = 10) {
    // Columns 2 and 4 hold the bounds. If neither starts with a number other than 0, the row sets
    // no range. Comparing texts gives date order only because the parts have fixed widths with
    // leading zeros: "2005/04/30" sorts below "2005/10/01".
    std::string lo = g.GetText(2, row), hi = g.GetText(4, row);
    if (leadingNumber(lo) == 0 && leadingNumber(hi) == 0) return true;
    lo = lo.substr(0, width);
    hi = hi.substr(0, width);
    if (!lo.empty() && !hi.empty()) return lo <= value && value <= hi;
    if (!lo.empty()) return value >= lo;
    if (!hi.empty()) return value <= hi;
    return true;
}

// A year-month bound as typed ("2005/4", "2005/04") in the case's form "yyyy/mm", so that it
// compares as a date; a text that is not a year and a month stays as typed.
std::string monthBound(const std::string& typed) {
    // Without the padding "2005/4" would sort above "2005/12". For "2005/4", y is 4, ms is 5 and m
    // is 1, giving year 2005, month 4 and the result "2005/04".
    const std::string t = trimBlanks(typed);
    std::size_t i = 0, y = 0, m = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++y;
    if (y == 0 || y > 4 || i >= t.size() || t[i] != '/') return typed;
    const std::size_t ms = ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++m;
    // Whatever follows a second slash is dropped, so "2005/4/15" also becomes "2005/04".
    if (m == 0 || m > 2 || (i < t.size() && t[i] != '/')) return typed;
    const int year = text::leadingWholeNumber<int>(t.substr(0, y)).value_or(0), month = text::leadingWholeNumber<int>(t.substr(ms, m)).value_or(0);
    // "2005/13" is returned as typed and is then compared as plain text.
    if (month < 1 || month > 12) return typed;
    char b[16];
    std::snprintf(b, sizeof b, "%04d/%02d", year, month);
    return b;
}

// 取引時点: the case's month as the era date converts, compared with the bounds as texts; a case
// without a date converts to "/", below every month.
bool monthRangePasses(const forms::Grid& g, int row, const std::string& month) {
    // Either bound may be empty and is then not tested. A case without a date, whose month is "/",
    // fails any lower month but passes when only an upper one is set, because '/' sorts just below
    // '0'.
    const std::string lo = g.GetText(2, row), hi = g.GetText(4, row);
    if (leadingNumber(lo) == 0 && leadingNumber(hi) == 0) return true;
    const std::string a = monthBound(lo), b = monthBound(hi);
    if (!a.empty() && month < a) return false;
    if (!b.empty() && month > b) return false;
    return true;
}

// ---- transaction kinds ----

enum class TxRule { Text, MainRange, NumberRange, Month, KindText };
// One condition row and what it is tested against: MainRange uses field, a column of the main
// table, while the text and number rules use control, a control number on the card form. Month
// needs neither.
struct TxRow {
    int row;
    TxRule rule;
    const char* field;
    int control;
};

// What sets one transaction kind apart: the card form its values are read from, the controls
// holding prefecture and city, the division names in use (golf has its own four), the condition
// rows, and the row writer for a search without a SelectionRun.
struct TxSearch {
    const char* form;
    bool golf;
    int prefControl, cityControl;
    std::vector<TxRow> rows;
    Sou_jirei::RowFillerT filler;
};

// The query narrows by division, address, type and the main-table ranges; keep then tests
// prefecture, city and the rows that need the value tables. A non-null sel means the selection
// dialog: it brings a page condition, live wildcards, a station alternative and its own row
// writer.
void searchTransaction(forms::Grid& c, forms::Grid& list, const TxSearch& s, const std::string& path,
                       const SelectionRun* sel = nullptr) {
    Query q;
    q.text = "SELECT 管理名, 管理番号 FROM 主テーブル WHERE (土地区分 <> 0)";
    // The page's own condition (written by the page's code, never typed by a user).
    if (sel && !sel->pageCondition.empty()) q.text += " AND (" + sel->pageCondition + ")";
    q.typedPatterns = sel != nullptr;
    std::vector<int> divisions;
    // Columns 2 to 5 of row 1 hold up to four choices. An unrecognised text gives code 0 and is
    // passed over.
    for (int col = 2; col <= 5; ++col) {
        const std::string t = c.GetText(col, 1);
        if (t.empty()) continue;
        int code = 0;
        if (s.golf) {
            // The position in this array is the stored code less one: "見込地等" stands at index 2 and
            // gives 3. Reordering the names would change what the search finds.
            const char* names[] = {"原価法における素地", "転換後造成後の更地", "見込地等", "ゴルフ場用地等"};
            for (int i = 0; i < 4; ++i)
                if (t == names[i]) code = i + 1;
        } else {
            code = (t == "更地等") ? 1 : (t == "借地権等") ? 2 : (trimBlanks(t) == "更地＋借地権等") ? 3 : 0;
        }
        if (code) divisions.push_back(code);
    }
    q.codeRow(divisions, "土地区分");
    q.likeRow(cells(c, 6), "所在", true);
    q.likeRow(cells(c, 8), "種別", false);
    // Ranges on the summary row are plain comparisons: the query makes them (Null counts 0).
    for (const TxRow& r : s.rows) {
        if (r.rule != TxRule::MainRange || !rangeSet(c, r.row)) continue;
        // A bound of 0 counts as not set, so 100 and 0 ask only for 100 or more. With COALESCE, a
        // Null price fails a positive lower bound but passes an upper bound standing alone.
        const double lo = cellNumber(c, 2, r.row), hi = cellNumber(c, 4, r.row);
        const std::string f = std::string("COALESCE(") + r.field + ", 0)";
        if (lo != 0) {
            q.text += " AND (" + f + " >= ?)";
            q.params.emplace_back(lo);
        }
        if (hi != 0) {
            q.text += " AND (" + f + " <= ?)";
            q.params.emplace_back(hi);
        }
    }
    const double pref = cellNumber(c, 2, 2);
    const std::vector<double> cities = codes(c, {3, 4});
    // What each row asks, read from the condition grid once.
    std::vector<std::vector<std::string>> alts;
    // Both alts and ranged get one entry per element of s.rows, whatever its rule, so keep can
    // look them up by position.
    std::vector<bool> ranged;
    for (const TxRow& r : s.rows) {
        alts.push_back(cells(c, r.row));
        ranged.push_back(rangeSet(c, r.row));
        // The target land's nearest station is one more alternative of the station row.
        if (sel && r.row == sel->stationRow && !trimBlanks(sel->station).empty())
            alts.back().push_back(trimBlanks(sel->station));
    }
    // The lambda holds references to the locals above. That is sound because runSearchAt finishes
    // with it before this function returns.
    auto keep = [&](dao::Database& db, const std::string& name, double number) {
        CardValues v(db, name, number, 0);
        std::size_t i = 0;
        if (pref != 0 && pref != numberOf(v.number(s.form, s.prefControl))) return false;
        if (!cities.empty() && !codeMatches(cities, numberOf(v.number(s.form, s.cityControl)))) return false;
        for (const TxRow& r : s.rows) {
            // The counter advances before the switch, so rows that end in an early break still
            // keep k in step with alts and ranged.
            const std::size_t k = i++;
            switch (r.rule) {
            case TxRule::Text:
            case TxRule::KindText:
                // A case with no stored text fails as soon as the row has an alternative.
                if (!alts[k].empty() && !textPasses(alts[k], v.text(s.form, r.control))) return false;
                break;
            case TxRule::MainRange:
                // The query has already applied these ranges.
                break;
            case TxRule::NumberRange:
                if (!ranged[k]) break;
                // A case with no stored number passes the range, the opposite of the text rows.
                if (auto x = v.number(s.form, r.control); x && !rangePasses(c, r.row, numberOf(*x))) return false;
                break;
            case TxRule::Month: {
                if (!ranged[k]) break;
                // The date lives in the main table as era, year and month in separate fields. They
                // are joined into one era date text for conversion, and the row is read only when
                // a month range was entered.
                auto main = mainRow(db, "主テーブル", "管理名", "管理番号", name, number);
                const std::string era = textOf(field(main, "取引年号")) + digits(numberOf(field(main, "取引年")), 2) +
                                        "年" + digits(numberOf(field(main, "取引月")), 2) + "月";
                if (!monthRangePasses(c, r.row, KELMAR::FormatEraDate(era, "yyyy/mm"))) return false;
                break;
            }
            }
        }
        return true;
    };
    if (sel) {
        const char* message = sel->pageCondition.empty() ? kNoData : kNoDataInDivision;
        runSearchAt(path, list, q, keep, sel->filler, message, forms::vbExclamation);
        return;
    }
    runSearchAt(path, list, q, keep, s.filler, kNoData, forms::vbExclamation);
}

// These three helpers keep the tables below short. Tt(5, 60) compares condition row 5 as text with
// control 60; Tm names a main-table column for a range; Tn tests a control's number against a
// range.
TxRow Tt(int r, int n) { return {r, TxRule::Text, nullptr, n}; }
TxRow Tm(int r, const char* f) { return {r, TxRule::MainRange, f, 0}; }
TxRow Tn(int r, int n) { return {r, TxRule::NumberRange, nullptr, n}; }

// The list window's writers take the database first and the grid last, so these three adapters put
// the arguments into the order of RowFillerT.
void listRowT01(forms::Grid& g, dao::Database& db, int r, const std::string& n, double no) {
    KAN_JireiIchiran::Jirei_Data_Disp_T01(db, r, n, no, g);
}
void listRowT02(forms::Grid& g, dao::Database& db, int r, const std::string& n, double no) {
    KAN_JireiIchiran::Jirei_Data_Disp_T02(db, r, n, no, g);
}
void listRowT03(forms::Grid& g, dao::Database& db, int r, const std::string& n, double no) {
    KAN_JireiIchiran::Jirei_Data_Disp_T03(db, r, n, no, g);
}

// The condition rows of the three transaction kinds (1 general, 2 large factory, 3 golf). The
// wizard lists leave 土地総額, 取引総額, 道路の種類, 最寄り駅距離, 間口 and 奥行 untested; the list
// window tests them and writes its own rows.
const TxSearch& transactionSearch(int kind, bool listWindow) {
    // The table arrives by value, so the list window's extra rows and writer go into a copy and
    // the wizard's table stays as it is.
    auto make = [](TxSearch s, std::vector<TxRow> listOnly, Sou_jirei::RowFillerT listFiller) {
        for (const TxRow& r : listOnly) s.rows.push_back(r);
        s.filler = listFiller;
        return s;
    };
    // The first number of a row entry is the condition row, the second the control. A control may
    // appear twice, as 23 does for row 31 as text and row 37 as a number, because keep reads texts
    // and numbers through different calls.
    static const TxSearch t01{"SO_T01_1", false, 64, 65,
                              {Tt(5, 60), {7, TxRule::Month, nullptr, 0}, Tt(8, 3), Tt(9, 61), Tt(10, 9), Tt(11, 10),
                               Tm(13, "土地取引価格"), Tm(14, "土地推定価格"), Tm(15, "土地事情補正"),
                               Tm(16, "借地取引価格"), Tm(17, "借地推定価格"), Tm(18, "借地事情補正"), Tn(19, 81),
                               Tn(20, 85), Tn(21, 86), Tn(22, 90), Tn(23, 94), Tn(24, 95), Tn(28, 13), Tt(31, 23),
                               Tt(33, 27), Tt(35, 47), Tt(36, 46), Tn(37, 23), Tt(38, 48), Tn(40, 10), Tt(41, 54)},
                              &Sou_jirei::FillJireiRowT01};
    static const TxSearch t02{"SO_T02_1", false, 71, 72,
                              {Tt(5, 61), {7, TxRule::Month, nullptr, 0}, Tt(8, 3), Tt(9, 64), Tt(10, 9), Tt(11, 10),
                               Tm(13, "土地取引価格"), Tm(14, "土地推定価格"), Tm(15, "土地事情補正"),
                               Tm(16, "借地取引価格"), Tm(17, "借地推定価格"), Tm(18, "借地事情補正"), Tn(19, 86),
                               Tn(20, 90), Tn(21, 91), Tn(22, 95), Tn(23, 99), Tn(24, 100), Tn(28, 13), Tt(31, 23),
                               Tt(33, 28), Tt(34, 30), Tt(35, 32), Tt(36, 38), Tt(38, 47), Tt(39, 46), Tn(40, 23),
                               Tt(41, 48), Tn(43, 10), Tt(44, 54)},
                              &Sou_jirei::FillJireiRowT02};
    static const TxSearch t03{"SO_T03_1", true, 60, 61,
                              {Tt(5, 64), {7, TxRule::Month, nullptr, 0}, Tt(8, 3), Tt(9, 65), Tm(11, "土地取引価格"),
                               Tm(12, "土地推定価格"), Tm(13, "土地事情補正"), Tn(14, 74), Tn(15, 78), Tn(16, 79),
                               Tn(20, 13), Tt(23, 23), Tt(25, 27), Tt(26, 28), Tt(28, 47), Tt(29, 46), Tn(30, 23),
                               Tt(31, 48), Tn(33, 10), Tt(34, 54)},
                              &Sou_jirei::FillJireiRowT03};
    // Must stay below t01, t02 and t03: function statics are built in the order they are reached,
    // and these copy from those.
    static const TxSearch l01 =
        make(t01, {Tn(25, 6), Tn(26, 5), Tt(29, 16), Tn(32, 17), Tn(42, 26), Tn(43, 27)}, &listRowT01);
    static const TxSearch l02 =
        make(t02, {Tn(25, 6), Tn(26, 5), Tt(29, 16), Tn(32, 17), Tn(45, 26), Tn(46, 27)}, &listRowT02);
    static const TxSearch l03 =
        make(t03, {Tn(17, 6), Tn(18, 5), Tt(21, 16), Tn(24, 17), Tn(35, 26), Tn(36, 27)}, &listRowT03);
    // Any kind other than 2 or 3 gets the general table. The references stay valid after the call
    // because the tables are static.
    if (kind == 2) return listWindow ? l02 : t02;
    if (kind == 3) return listWindow ? l03 : t03;
    return listWindow ? l01 : t01;
}

}  // namespace

// Passes no SelectionRun, so wildcards typed in the list window are matched literally.
void ListSearchTransaction(int kind, forms::Grid& conditions, forms::Grid& list, const std::string& path) {
    searchTransaction(conditions, list, transactionSearch(kind, true), path);
}

void SelectSearchTransaction(int kind, forms::Grid& conditions, forms::Grid& list, const std::string& path,
                             const SelectionRun& run) {
    // Works on a copy, so that clearing the station row for golf does not reach the caller's run.
    // Row 0 switches the rule off because no condition table has a row 0.
    SelectionRun r = run;
    if (kind == 3) r.stationRow = 0;  // the golf kind has no station rule
    searchTransaction(conditions, list, transactionSearch(kind, true), path, &r);
}

}  // namespace caselist

namespace Sou_jirei {

using namespace caselist;

// The three wizard searches use the shorter tables and the wizard's own row writers, over the
// database of the last list fill.
void SearchJireiT01(forms::Grid& c, forms::Grid& list) {
    searchTransaction(c, list, transactionSearch(1, false), listState().JireiListDbPath);
}

void SearchJireiT02(forms::Grid& c, forms::Grid& list) {
    searchTransaction(c, list, transactionSearch(2, false), listState().JireiListDbPath);
}

void SearchJireiT03(forms::Grid& c, forms::Grid& list) {
    searchTransaction(c, list, transactionSearch(3, false), listState().JireiListDbPath);
}

void SearchJireiKoT01(forms::Grid& c, forms::Grid& list) {
    Query q = flatQuery("取引宅地２", "取引宅地１", c, 1);
    const char* M = "取引宅地１";
    // The query joins two tables that both have 管理１ and 管理２, so the columns are written with their
    // table name to stay unambiguous.
    auto f = [&](const char* x) { return std::string(M) + "." + x; };
    q.likeRow(cells(c, 3), f("評価員"), false);
    q.likeRow(cells(c, 4), f("所在地番"), true);
    q.likeRow(cells(c, 11), f("土地の種別"), false);
    q.likeRow(cells(c, 12), f("類型"), false);
    q.likeRow(cells(c, 13), f("現況地目"), false);
    q.likeRow(cells(c, 14), f("区域区分"), false);
    q.likeRow(cells(c, 15), f("主たる用途地域"), false);
    q.likeRow(cells(c, 18), f("最寄り駅"), false);
    q.likeRow(cells(c, 19), f("最寄りバス停"), false);
    struct PV {
        int row, page, index;
    };
    // Each entry is a condition row, then the page and index of the stored value it limits: {6, 1,
    // 12} tests row 6 against value 12 of page 1.
    static const PV number[] = {{6, 1, 12},  {7, 1, 13},  {8, 4, 7},   {9, 5, 6},   {10, 4, 2},  {16, 2, 0},
                                {21, 4, 17}, {22, 4, 21}, {23, 4, 22}, {24, 5, 17}, {25, 5, 21}, {26, 5, 22},
                                {27, 4, 6},  {28, 5, 5},  {29, 4, 5}};
    auto keep = [&](dao::Database& db, const std::string& name, double no) {
        FlatValues v(db, "取引宅地２", "取引宅地３", name, no);
        if (!codeMatches(codes(c, {2}), v.n2(1, 3))) return false;
        for (const PV& p : number)
            if (!rangePasses(c, p.row, v.n2(p.page, p.index))) return false;
        if (rangeSet(c, 17)) {
            auto main = mainRow(db, "取引宅地１", "管理１", "管理２", name, no);
            // The area is not stored as such. 規模区分 1 starts from value 8 and 2 from value 9, any
            // other from 0, and value 10 is subtracted: with 規模区分 1, 300 and 50 give 250.
            const double scale = numberOf(field(main, "規模区分"));
            const double area = (scale == 1 ? v.n2(1, 8) : scale == 2 ? v.n2(1, 9) : 0) - v.n2(1, 10);
            if (!rangePasses(c, 17, area)) return false;
        }
        // A case without a complete date has no 取引時点 to lie within any bound.
        if (rangeSet(c, 5)) {
            const std::string date = GetTorihikiDateText(db, name, no);
            if (date.empty() || !textRangePasses(c, 5, date)) return false;
        }
        if (rangeSet(c, 20)) {
            // The year is the sum of a base number from the third table and the year in the
            // second, for example 1988 + 17 = 2005. Missing parts become zeros to keep the text's
            // width, so a case with no date reads "0000/00/00": it fails a real lower bound but
            // passes an upper bound alone, unlike row 5, which turns undated cases away.
            const double y = numberOf(v.v3(1, 5)) + v.n2(1, 5);
            const std::string d = (v.v2(1, 5) ? digits(y, 4) : "0000") + "/" +
                                  (v.v2(1, 6) ? digits(v.n2(1, 6), 2) : "00") + "/" +
                                  (v.v2(1, 7) ? digits(v.n2(1, 7), 2) : "00");
            if (!textRangePasses(c, 20, d)) return false;
        }
        return true;
    };
    // FillJireiRowKoT01 has two overloads, so its bare name could not be turned into a
    // std::function; the call in this lambda picks the one that reads the case itself.
    auto fill = [](forms::Grid& g, dao::Database& db, int r, const std::string& n, double no) {
        FillJireiRowKoT01(g, db, r, n, no);
    };
    runSearch(list, q, keep, fill, kNoData, forms::vbExclamation);
}

namespace {
using CardFill = std::function<void(forms::Grid&, dao::Database&, int, const std::string&, double)>;
// Declared ahead because SearchJireiK01 calls it before its definition.
void searchCardsAt(forms::Grid& c, forms::Grid& list, const std::string& kind, const std::string& path,
                   const CardFill& fill);
}  // namespace

void SearchJireiK01(forms::Grid& c, forms::Grid& list, const std::string& kind) {
    searchCardsAt(c, list, kind, listState().JireiListDbPath,
                  [&](forms::Grid& g, dao::Database& db, int r, const std::string& n, double no) {
                      FillJireiRowK01(g, db, r, n, no, kind);
                  });
}

namespace {
void searchCardsAt(forms::Grid& c, forms::Grid& list, const std::string& kind, const std::string& path,
                   const CardFill& fill) {
    Query q;
    q.text = "SELECT 管理名, 管理番号 FROM 主テーブル WHERE (土地区分 <> 0)";
    // Choosing both kinds of land gives codes 1 and 2 and admits either; choosing none leaves 土地区分
    // limited only by the test for 0.
    std::vector<int> classes;
    for (const auto& a : cells(c, 1)) {
        if (a == "公示地") classes.push_back(1);
        if (a == "基準地") classes.push_back(2);
    }
    q.codeRow(classes, "土地区分");
    q.likeRow(cells(c, 5), "用途地域", false);
    const std::string form = cardForm(kind);
    // Pairs of condition row and control on the card form. The control for row 4 depends on the
    // card kind, while the other three are the same for all kinds.
    const std::pair<int, int> textRows[] = {{4, zoningControl(kind)}, {6, 23}, {7, 28}, {8, 48}};
    auto keep = [&](dao::Database& db, const std::string& name, double no) {
        // The price is tested from the main row first, so a case outside the range is dropped
        // before its card values are set up.
        auto main = mainRow(db, "主テーブル", "管理名", "管理番号", name, no);
        if (!rangePasses(c, 2, numberOf(field(main, "公示価格")))) return false;
        CardValues v(db, name, no, false);
        for (auto [row, ctl] : textRows)
            if (auto a = cells(c, row); !a.empty() && !textPasses(a, v.text(form, ctl))) return false;
        return true;
    };
    runSearchAt(path, list, q, keep, fill, kNoData, forms::vbExclamation);
}
}  // namespace

void SearchJireiQvS01(forms::Grid& c, forms::Grid& list) {
    Query q = flatQuery("直接法２", "直接法１", c, 2, " AND (直接法１.一般大規模区分 = ?)");
    // Goes to the front because its placeholder stands before the prefecture's in the text. With a
    // prefecture of 13 and a 区分 of 1, params must read 1, 13; appending would swap the two.
    q.params.insert(q.params.begin(), listState().JireiDaikiboKbn);
    const std::string M = "直接法１.";
    q.likeRow(cells(c, 4), M + "評価員", false);
    if (int code = landDivisionCode(c.GetText(2, 1)); code) q.codeRow({code}, M + "宅地区分");
    // Only column 2 of row 5 is a text. Columns 3 and 5 of the same row hold numbers, which keep
    // compares below, so the usual span of columns 2 to 5 would take them for further
    // alternatives.
    q.likeRow(cells(c, 5, 2, 2), M + "宅地番号", false);
    q.likeRow(cells(c, 8), M + "用途２", false);
    q.likeRow(cells(c, 9), M + "区域区分", false);
    q.likeRow(cells(c, 10), M + "用途地域", false);
    struct PV {
        int row, page, index;
    };
    static const PV ranges[] = {{11, 1, 20}, {12, 1, 17}, {14, 6, 10}, {15, 2, 42}, {16, 2, 43}};
    auto keep = [&](dao::Database& db, const std::string& name, double no) {
        FlatValues v(db, "直接法２", "", name, no);
        if (!codeMatches(codes(c, {3}), v.n2(1, 3))) return false;
        // A number of 0 asks nothing; any other must equal the stored value exactly.
        if (double n1 = cellNumber(c, 3, 5); n1 != 0 && v.n2(1, 4) != n1) return false;
        if (double n2 = cellNumber(c, 5, 5); n2 != 0 && v.n2(1, 5) != n2) return false;
        for (const PV& p : ranges)
            if (!rangePasses(c, p.row, v.n2(p.page, p.index))) return false;
        return true;
    };
    auto fill = [](forms::Grid& g, dao::Database& db, int r, const std::string& n, double no) {
        FillJireiRowQvS01(g, db, r, n, no);
    };
    runSearch(list, q, keep, fill, kNoData2, forms::vbExclamation);
}

namespace {

// The older income kinds: query on 土地区分, then text and range rows against the value tables.
struct IncomeRow {
    // One condition row of an income kind: text decides whether the control is compared for
    // equality with the typed alternatives or tested as a number against a range.
    int row;
    bool text;
    const char* form;
    int control;
};

// Shared by the wizard and the list window, which differ in path, row writer and page condition.
// The division goes into the query; the entries of rows are tested per case against the card's
// values.
void searchIncome(forms::Grid& c, forms::Grid& list, const std::vector<IncomeRow>& rows, int lastRow,
                  const std::string& path, const caselist::Fill& filler, const std::string& pageCondition = {}) {
    Query q;
    q.text = "SELECT 管理名, 管理番号 FROM 主テーブル WHERE (土地区分 <> 0)";
    // The calling page's own condition (program text, never typed by the user).
    if (!pageCondition.empty()) q.text += " AND (" + pageCondition + ")";
    std::vector<int> divisions;
    for (int col = 2; col <= 5; ++col)
        if (int code = landDivisionCode(c.GetText(col, 1))) divisions.push_back(code);
    q.codeRow(divisions, "土地区分");
    // Entries beyond the condition grid's last row are skipped, so a grid with fewer rows works
    // with the same table.
    const int last = std::min(lastRow, c.MaxRows());
    auto keep = [&](dao::Database& db, const std::string& name, double no) {
        CardValues v(db, name, no, false);
        for (const IncomeRow& r : rows) {
            if (r.row > last) continue;
            if (r.text) {
                if (auto a = cells(c, r.row); !a.empty() && !textPasses(a, v.text(r.form, r.control))) return false;
            } else if (rangeSet(c, r.row)) {
                // A missing number passes the range, whereas a missing text fails its row.
                if (auto x = v.number(r.form, r.control); x && !rangePasses(c, r.row, numberOf(*x))) return false;
            }
        }
        return true;
    };
    caselist::runSearchAt(path, list, q, keep, filler, kNoData, forms::vbExclamation);
}

// The condition rows of the four older income kinds, one table each for the wizard and the list.
const std::vector<IncomeRow>& incomeRows(int kind) {
    // The four tables stand in the order of kinds 1 to 4. Those of kinds 2 and 4 match apart from
    // the form, except that rows 3 and 4 read controls 10 and 22 in opposite order.
    static const std::vector<IncomeRow> rows[4] = {
        {{2, true, "SO_S01_1", 5}, {3, true, "SO_S01_1", 6}, {4, false, "SO_S01_6", 10}, {5, false, "SO_S01_6", 20},
         {6, false, "SO_S01_2", 42}, {7, false, "SO_S01_2", 43}, {8, true, "SO_S01_1", 9}, {9, true, "SO_S01_1", 10},
         {10, false, "SO_S01_1", 20}, {11, false, "SO_S01_1", 17}},
        {{2, true, "SO_S02_1", 6}, {3, false, "SO_S02_6", 10}, {4, false, "SO_S02_6", 22}, {5, true, "SO_S02_1", 10},
         {6, true, "SO_S02_1", 12}, {7, true, "SO_S02_1", 14}, {8, false, "SO_S02_1", 4}, {9, false, "SO_S02_1", 11},
         {10, true, "SO_S02_2", 9}, {11, true, "SO_S02_2", 28}},
        {{2, true, "SO_S03_1", 0}, {3, true, "SO_S03_1", 1}, {4, false, "SO_S03_5", 5}, {5, false, "SO_S03_5", 10},
         {6, false, "SO_S03_2", 5}, {7, true, "SO_S03_1", 4}, {8, true, "SO_S03_1", 5}, {9, false, "SO_S03_1", 18},
         {10, false, "SO_S03_1", 17}},
        {{2, true, "SO_S04_1", 6}, {3, false, "SO_S04_6", 22}, {4, false, "SO_S04_6", 10}, {5, true, "SO_S04_1", 10},
         {6, true, "SO_S04_1", 12}, {7, true, "SO_S04_1", 14}, {8, false, "SO_S04_1", 4}, {9, false, "SO_S04_1", 11},
         {10, true, "SO_S04_2", 9}, {11, true, "SO_S04_2", 28}},
    };
    // The kind must be 1 to 4; nothing here checks it.
    return rows[kind - 1];
}

void searchIncomeKind(int kind, forms::Grid& c, forms::Grid& list, const std::string& path, RowFillerT filler) {
    // The last condition row is 10 for kind 3 and 11 for the others, in step with the tables
    // above.
    searchIncome(c, list, incomeRows(kind), kind == 3 ? 10 : 11, path,
                 [filler](forms::Grid& g, dao::Database& db, int r, const std::string& n, double no) {
                     filler(g, db, r, n, no);
                 });
}

}  // namespace

void SearchJireiS01(forms::Grid& c, forms::Grid& list) {
    searchIncomeKind(1, c, list, listState().JireiListDbPath, &FillJireiRowS01);
}
void SearchJireiS02(forms::Grid& c, forms::Grid& list) {
    searchIncomeKind(2, c, list, listState().JireiListDbPath, &FillJireiRowS02);
}
void SearchJireiS03(forms::Grid& c, forms::Grid& list) {
    searchIncomeKind(3, c, list, listState().JireiListDbPath, &FillJireiRowS03);
}
void SearchJireiS04(forms::Grid& c, forms::Grid& list) {
    searchIncomeKind(4, c, list, listState().JireiListDbPath, &FillJireiRowS04);
}

void SearchJireiZ01(forms::Grid& c, forms::Grid& list, const std::string&) {
    Query q = flatQuery("造成２", "造成１", c, 1, " AND (造成１.一般大規模区分 = ?)");
    // Placed in front for the same reason as in SearchJireiQvS01: the extra condition's
    // placeholder precedes the prefecture's.
    q.params.insert(q.params.begin(), listState().JireiDaikiboKbn);
    const std::string M = "造成１.";
    q.likeRow(cells(c, 3), M + "評価員", false);
    q.likeRow(cells(c, 4), M + "所在地番", true);
    q.likeRow(cells(c, 5), M + "団体名", true);
    q.likeRow(cells(c, 7), M + "土地の種別", false);
    q.likeRow(cells(c, 23), M + "区域区分", false);
    q.likeRow(cells(c, 24), M + "主たる用途地域", false);
    q.likeRow(cells(c, 20), M + "最寄り駅", false);
    q.likeRow(cells(c, 21), M + "最寄りバス停", false);
    // "公開" asks for stored code 0 and "非公開" for 9. Any other text, or none, adds no condition.
    const std::string open = c.GetText(2, 6);
    if (trimBlanks(open) == "公開") q.codeRow({0}, M + "事例区分公開");
    if (trimBlanks(open) == "非公開") q.codeRow({9}, M + "事例区分公開");
    q.likeRow(cells(c, 25), M + "防火地域", false);
    struct PV {
        int row, page, index;
    };
    // Row, page and index as in the other flat kinds. Rows the grid does not have are skipped in
    // keep.
    static const PV ranges[] = {{8, 1, 8},  {9, 1, 9},   {10, 1, 12}, {12, 5, 0}, {13, 5, 4},
                                {14, 5, 9}, {15, 5, 14}, {16, 5, 16}, {18, 2, 0}};
    auto keep = [&](dao::Database& db, const std::string& name, double no) {
        FlatValues v(db, "造成２", "", name, no);
        if (!codeMatches(codes(c, {2}), v.n2(1, 3))) return false;
        for (const PV& p : ranges)
            if (p.row <= c.MaxRows() && !rangePasses(c, p.row, v.n2(p.page, p.index))) return false;
        return true;
    };
    auto fill = [](forms::Grid& g, dao::Database& db, int r, const std::string& n, double no) {
        FillJireiRowZ01(g, db, r, n, no);
    };
    runSearch(list, q, keep, fill, kNoData2, forms::vbExclamation);
}

namespace {
// flatExtract takes a writer with the database first and the grid last; these two adapters reorder
// the arguments for the wizard's fillers.
void wizardRowS05(dao::Database& db, int row, const std::string& name, double number, forms::Grid& g) {
    FillJireiRowS05(g, db, row, name, number);
}
void wizardRowCoS05(dao::Database& db, int row, const std::string& name, double number, forms::Grid& g) {
    FillJireiRowCoS05(g, db, row, name, number);
}
}  // namespace

// The list window's rental extraction over the wizard list's database, written by the wizard's rows.
void SearchJireiS05(forms::Grid& c, forms::Grid& list, const std::string& kind) {
    // Survey rental cases are written as the 35-column row; any other kind gets the 36-column row.
    caselist::flatExtract(1, c, list, listState().JireiListDbPath, 0,
                          kind == "賃貸事例(調査)" ? &wizardRowCoS05 : &wizardRowS05);
}
void SearchRental(forms::Grid& c, forms::Grid& list, const std::string& kind) { SearchJireiS05(c, list, kind); }

}  // namespace Sou_jirei

namespace caselist {

// The list window's extractions of the same kinds, over the list object's database and written
// by its rows.
void ListSearchIncome(int kind, forms::Grid& c, forms::Grid& list, const std::string& path, const SelectionRun* run) {
    using Writer = void (*)(dao::Database&, int, const std::string&, double, forms::Grid&);
    // Must stand in the same order as the tables of incomeRows, because the kind picks the
    // conditions from one and the writer from the other.
    static const Writer writers[4] = {&KAN_JireiIchiran::Jirei_Data_Disp_S01, &KAN_JireiIchiran::Jirei_Data_Disp_S02,
                                      &KAN_JireiIchiran::Jirei_Data_Disp_S03, &KAN_JireiIchiran::Jirei_Data_Disp_S04};
    const Writer w = writers[kind - 1];
    // Shared state that is set before the search and stays set after it, even when the file then
    // does not open.
    core::openFile().CurrentMdbPath = path;
    // Of the SelectionRun only the page condition is used here: the station rule and the run's own
    // filler play no part, and a null run means no condition.
    Sou_jirei::searchIncome(
        c, list, Sou_jirei::incomeRows(kind), kind == 3 ? 10 : 11, path,
        [w](forms::Grid& g, dao::Database& db, int r, const std::string& n, double no) { w(db, r, n, no, g); },
        run ? run->pageCondition : std::string());
}

void ListSearchCards(forms::Grid& c, forms::Grid& list, const std::string& kind, const std::string& path) {
    // The kind still chooses the card form and the control for row 4, but the list window's row
    // writer does not take it, unlike the wizard's.
    Sou_jirei::searchCardsAt(c, list, kind, path,
                             [](forms::Grid& g, dao::Database& db, int r, const std::string& n, double no) {
                                 KAN_JireiIchiran::Jirei_Data_Disp_K01(db, r, n, no, g);
                             });
}

}  // namespace caselist

namespace Sou_jirei {

}  // namespace Sou_jirei
