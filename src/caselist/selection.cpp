/*
 * Builds the selection dialog's grid for case kinds 1 to 7: its column layouts, row writing, sort
 * orders, extraction and key queries, all chosen by the kind number. Extract hands the search to
 * the shared list searches, which call back through small adapters into WriteRow; WriteRow and
 * WriteRows reuse the list window's writers, with a column map where the two grids differ. Sort
 * turns an order's name into column numbers and reads the hidden key columns at the right of the
 * grid, so the rows must be written first. The layout tables, the column maps, the order tables
 * and ColumnCount all hold the same 1-based column numbers and must be changed together.
 */
#include "caselist/selection.h"

#include <set>
#include <stdexcept>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/column_sets.h"
#include "caselist/flat_kinds.h"
#include "caselist/list_support.h"
#include "caselist/row_fillers.h"
#include "caselist/searches.h"
#include "core/grid/cla_spread.h"
#include "platform/dao/database.h"
#include "platform/dao/like.h"
#include "platform/dao/names.h"
#include "platform/forms/grid.h"

namespace caselist::select {

namespace {

// ---- layouts ----

ColumnDef txt(const char* title, int length, double width, bool right = false) {
    ColumnDef d;
    d.title = title;
    d.cell = CellKind::Text;
    d.length = length;
    d.width = width;
    d.right = right;
    return d;
}
// Without minSet the lower bound mirrors the upper one, so num("番号", 0, 999999, ...) accepts
// -999999 to 999999. A column that must start at zero passes min 0 and minSet true, because min
// alone is ignored.
ColumnDef num(const char* title, int places, double max, bool separator, double width, double min = 0, bool minSet = false) {
    ColumnDef d;
    d.title = title;
    d.cell = CellKind::Number;
    d.places = places;
    d.max = max;
    d.min = minSet ? min : -max;
    d.separator = separator;
    d.width = width;
    return d;
}
ColumnDef mark() {
    ColumnDef d;
    d.title = "印";
    d.width = 3;
    return d;
}

// Every column of the three transaction layouts with its place in each (0: not in that layout).
struct TxColumn {
    // Indexed by kind - 1 and holding 1-based columns: {34, 0, 26} is column 34 for kind 1, absent
    // for kind 2 and column 26 for kind 3.
    int at[3];
    ColumnDef def;
};

// For each kind the non-zero places must run from 1 to ColumnCount(kind) without gaps or repeats.
// layoutOf writes each definition straight into its place, so a gap would leave a default column
// and a repeat would overwrite the earlier one.
const std::vector<TxColumn>& transactionColumns() {
    static const std::vector<TxColumn> cols = {
        {{1, 1, 1}, mark()},
        {{2, 2, 2}, txt("管　理", 40, 18)},
        {{3, 3, 3}, num("番号", 0, 999999, false, 6)},
        {{4, 4, 4}, txt("事　例", 20, 14)},
        {{5, 5, 5}, num("番号", 0, 999999, false, 6)},
        {{6, 6, 6}, txt("土地区分", 20, 6)},
        {{7, 7, 7}, txt("所在及び地番", 60, 35)},
        {{8, 8, 8}, txt("取引時点", 10, 9, true)},
        {{9, 9, 9}, num("土地推定価格", 0, 999999999, true, 8)},
        {{10, 10, 0}, num("借地推定価格", 0, 999999999, true, 8)},
        {{11, 11, 10}, num("土地規模", 2, 99999999.99, true, 6)},
        {{12, 12, 11}, num("土地単価", 0, 999999999, true, 8)},
        {{13, 13, 12}, num("土地取引価格", 0, 999999999, true, 8)},
        {{14, 14, 13}, num("土地総額", 0, 999999999999, true, 12)},
        {{15, 15, 14}, num("取引総額", 0, 999999999999, true, 12)},
        {{16, 16, 15}, num("建物単価", 0, 999999999, true, 8)},
        {{17, 17, 16}, num("土地事情補正", 1, 999.9, false, 4)},
        {{18, 18, 17}, num("土地時点修正", 1, 999.9, false, 4)},
        {{19, 19, 18}, num("土地建付減価", 1, 999.9, false, 4)},
        {{20, 20, 19}, num("土地標準化補正", 1, 999.9, false, 4)},
        {{21, 21, 0}, num("借地取引価格", 0, 999999999, true, 8)},
        {{22, 22, 0}, num("借地事情補正", 1, 999.9, false, 4)},
        {{23, 23, 0}, num("借地時点修正", 1, 999.9, false, 4)},
        {{24, 24, 0}, num("借地個別条件", 1, 999.9, false, 4)},
        {{25, 25, 0}, num("借地借地条件", 1, 999.9, false, 4)},
        {{26, 26, 20}, txt("土地の種別", 60, 20)},
        {{27, 27, 0}, txt("取引の内容", 60, 10)},
        {{28, 28, 0}, txt("契約の種類", 60, 10)},
        {{29, 29, 21}, num("幅員", 1, 999.9, false, 4)},
        {{30, 30, 22}, txt("道路の種類", 16, 10)},
        {{31, 31, 23}, num("規模", 1, 999999999.99, false, 6)},
        {{32, 32, 24}, txt("最寄り駅名", 60, 10)},
        {{33, 33, 25}, num("最寄り駅距離", 1, 99999.9, true, 10)},
        {{34, 0, 26}, txt("最寄りバス停", 60, 10)},
        {{0, 34, 0}, txt("都心名", 60, 10)},
        {{0, 35, 0}, txt("高速道路IC名", 60, 10)},
        {{0, 36, 0}, txt("幹線道路名", 60, 10)},
        {{0, 37, 0}, txt("空港名", 60, 10)},
        {{0, 0, 27}, txt("ＩＣ名", 60, 10)},
        {{35, 38, 28}, num("相続税路線価①", 0, 999999999, true, 8)},
        {{36, 39, 29}, num("土地相続税路線価", 0, 999999999, true, 8)},
        {{37, 40, 30}, num("土地比準価格水準", 0, 999999999, true, 8)},
        {{38, 41, 31}, num("土地価格比", 2, 999.99, false, 6)},
        {{39, 42, 0}, num("借地相続税路線価", 0, 999999999, true, 8)},
        {{40, 43, 0}, num("借地比準価格水準", 0, 999999999, true, 8)},
        {{41, 44, 0}, num("借地価格比", 2, 999.99, false, 6)},
        {{42, 45, 32}, txt("評価員", 60, 10)},
        {{43, 46, 33}, txt("県名", 60, 10)},
        {{44, 47, 34}, txt("市区町村名", 60, 10)},
        {{45, 48, 35}, txt("類型", 12, 8)},
        {{46, 49, 36}, txt("区域区分", 18, 10)},
        {{47, 50, 37}, txt("用途地区", 6, 6)},
        {{48, 51, 38}, txt("接面状況", 16, 8)},
        {{49, 52, 39}, num("基準容積率", 0, 9999, true, 8)},
        {{50, 53, 40}, txt("防火地域", 6, 6)},
        {{51, 54, 41}, num("間口", 1, 999.9, false, 6)},
        {{52, 55, 42}, num("奥行", 1, 999.9, false, 6)},
        {{53, 56, 43}, txt("ｿｰﾄ管理番号", 128, 10)},
        {{54, 57, 44}, txt("ｿｰﾄ事例番号", 128, 10)},
        {{55, 58, 45}, txt("ｿｰﾄ所在", 128, 10)},
    };
    return cols;
}

// The position in this list is the column number that rentalOrders and the rental column map rely
// on. The last four columns (34 to 37) are the three sort keys and the assessor code, which
// layoutOf hides.
std::vector<ColumnDef> rentalColumns() {
    return {mark(),
            txt("管　理", 40, 18),
            num("番号", 0, 999999, false, 6),
            txt("事例区分", 20, 4),
            txt("事　例", 20, 16),
            num("番号", 0, 999999, false, 6),
            txt("評価員名", 20, 4),
            num("市区町村ｺｰﾄﾞ", 0, 999, false, 4),
            txt("所在及び地番", 60, 26),
            txt("ﾋﾞﾙ・ｱﾊﾟｰﾄ名", 60, 16),
            txt("調査年月日", 10, 9, true),
            txt("賃貸時点", 10, 8, true),
            num("実質賃料(円/㎡)", 0, 999999999, true, 8),
            num("支払賃料(円/㎡)", 0, 999999999, true, 8),
            num("事情補正", 1, 999.9, false, 4),
            num("月率変動率", 2, 999.99, false, 6),
            num("時点修正率", 1, 999.9, false, 4),
            num("標準化補正", 1, 999.9, false, 4),
            txt("土地の種別", 20, 14),
            txt("構造", 12, 8),
            num("幅員", 1, 999.9, false, 4),
            num("延床面積", 2, 99999999.99, true, 10),
            num("契約面積", 2, 99999999.99, true, 10),
            txt("契約内容の階数", 20, 14),
            txt("方位", 6, 6),
            txt("間取り", 16, 6),
            txt("用途", 10, 10),
            txt("賃貸形式", 10, 10),
            txt("最寄駅名", 20, 10),
            num("道路距離m", 0, 99999, true, 5),
            txt("最寄バス停", 20, 10),
            num("道路距離m", 0, 99999, true, 5),
            txt("建築時期", 10, 9, true),
            txt("ｿｰﾄ管理番号", 128, 10),
            txt("ｿｰﾄ事例番号", 128, 10),
            txt("ｿｰﾄ所在", 128, 10),
            num("評価員ｺｰﾄﾞ", 0, 99999999, false, 4, 0, true)};
}

// The older income kinds: the wizard's columns, for the general direct method with its rates,
// yields and expense ratios before the sort keys (columns 16-23).
std::vector<ColumnDef> incomeColumns(int kind) {
    // Kinds 6 and 7 take the wizard's set unchanged. Its size must equal ColumnCount(kind), since
    // keysOf finds the sort columns by that count and not by the set.
    if (kind != 5) return columnSet(kind == 6 ? SetId::S02 : SetId::S04).columns;
    const std::vector<ColumnDef>& wizard = columnSet(SetId::S01).columns;
    // The 15 leading wizard columns, 8 added here (three rates, α, four yields and expense ratios)
    // and the wizard's last 3 make the 26 columns that ColumnCount gives for kind 5.
    std::vector<ColumnDef> cols(wizard.begin(), wizard.begin() + 15);
    for (const char* t : {"ｒ", "ｇ", "ｍ"}) cols.push_back(num(t, 1, 999.9, false, 4));
    cols.push_back(num("α", 4, 9.9999, false, 6));
    for (const char* t : {"更地利回り", "更地経費率", "借地権利回り", "借地権経費率"}) cols.push_back(num(t, 1, 999.9, false, 6));
    // The three sort keys stay last because layoutOf hides the final three columns and keysOf
    // counts back from the end.
    cols.insert(cols.end(), wizard.end() - 3, wizard.end());
    return cols;
}

// The result has no columns for a kind outside 1 to 7, which SetupSpd takes as nothing to lay out.
// Hidden columns still exist in the grid, so rows can fill them and Sort can use them.
ColumnSet layoutOf(int kind) {
    ColumnSet set{SetId::T01, {}, false};
    if (kind >= 5 && kind <= 7) {
        set.columns = incomeColumns(kind);
        for (std::size_t i = set.columns.size() - 3; i < set.columns.size(); ++i) set.columns[i].hidden = true;
        return set;
    }
    if (kind == 4) {
        set.columns = rentalColumns();
        // Index 33 is column 34, so the hidden part is columns 34 to 37, one more than the three
        // hidden for the other kinds.
        for (std::size_t i = 33; i < set.columns.size(); ++i) set.columns[i].hidden = true;
        return set;
    }
    if (kind < 1 || kind > 3) return set;
    // Sized up front because the table is walked in its own order while each entry is stored by
    // its place. A place above ColumnCount(kind) would write past the end of the vector.
    std::vector<ColumnDef> cols(static_cast<std::size_t>(ColumnCount(kind)));
    for (const TxColumn& c : transactionColumns())
        if (const int at = c.at[kind - 1]) cols[static_cast<std::size_t>(at - 1)] = c.def;
    for (std::size_t i = cols.size() - 3; i < cols.size(); ++i) cols[i].hidden = true;
    set.columns = std::move(cols);
    return set;
}

// ---- rows: the list window's writers with a column map ----

// A map from the list window's column to the selection grid's, given as runs (first list column,
// last list column, selection column of the first; 0 drops the run).
struct Run {
    // The run {14, 20, 9} sends list column 14 to 9, 15 to 10, and so on up to 20 to 15.
    int from, to, at;
};
// Element 0 is unused, so the vector can be indexed by the 1-based list column. A column that no
// run names stays 0 and is dropped, just as if it were in a run with at 0; column 1, the mark, is
// left out this way.
std::vector<int> mapOf(int listColumns, std::initializer_list<Run> runs) {
    std::vector<int> m(static_cast<std::size_t>(listColumns + 1), 0);
    for (const Run& r : runs)
        for (int c = r.from; c <= r.to; ++c) m[static_cast<std::size_t>(c)] = r.at ? r.at + (c - r.from) : 0;
    return m;
}

// The maps are static because ColumnRemap is given a reference to them for each row or batch. Any
// kind other than 2, 3 and 4 gets the kind 1 map, so the income kinds must not go through it.
const std::vector<int>& rowMap(int kind) {
    // List column 7, the assessor, moves to 42, columns 8 to 11 are dropped, and the three sort
    // keys at 60 to 62 land on 53 to 55, the last columns of the kind 1 layout.
    static const std::vector<int> t01 = mapOf(62, {{2, 6, 2},   {7, 7, 42},   {8, 11, 0},  {12, 12, 7},
                                                   {13, 13, 8}, {14, 20, 9},  {21, 21, 16}, {22, 25, 17},
                                                   {26, 30, 21}, {31, 39, 26}, {40, 41, 0}, {42, 42, 43},
                                                   {43, 43, 44}, {44, 44, 0},  {45, 51, 35}, {52, 59, 45},
                                                   {60, 62, 53}});
    static const std::vector<int> t02 = mapOf(65, {{2, 6, 2},   {7, 7, 45},   {8, 11, 0},  {12, 12, 7},
                                                   {13, 13, 8}, {14, 20, 9},  {21, 21, 16}, {22, 25, 17},
                                                   {26, 30, 21}, {31, 42, 26}, {43, 44, 0}, {45, 45, 46},
                                                   {46, 46, 47}, {47, 47, 0},  {48, 54, 38}, {55, 62, 48},
                                                   {63, 65, 56}});
    static const std::vector<int> t03 = mapOf(52, {{2, 6, 2},   {7, 7, 32},   {8, 11, 0},  {12, 12, 7},
                                                   {13, 13, 8}, {14, 19, 9},  {20, 20, 15}, {21, 32, 16},
                                                   {33, 34, 0}, {35, 35, 33}, {36, 36, 34}, {37, 37, 0},
                                                   {38, 41, 28}, {42, 49, 35}, {50, 52, 43}});
    // List columns 15, 16 and 36 to 41 have no place in the selection grid. Columns 42 to 44
    // become the sort keys at 34 to 36, and 45 becomes the assessor code at 37.
    static const std::vector<int> s05 =
        mapOf(45, {{2, 14, 2}, {15, 16, 0}, {17, 20, 15}, {21, 35, 19}, {36, 41, 0}, {42, 44, 34}, {45, 45, 37}});
    return kind == 2 ? t02 : kind == 3 ? t03 : kind == 4 ? s05 : t01;
}

// These three have the signature of SelectionRun::filler, which carries no kind, so each one fixes
// the kind for WriteRow.
void rowT01(forms::Grid& g, dao::Database& db, int r, const std::string& n, double no) { WriteRow(1, db, r, n, no, g); }
void rowT02(forms::Grid& g, dao::Database& db, int r, const std::string& n, double no) { WriteRow(2, db, r, n, no, g); }
void rowT03(forms::Grid& g, dao::Database& db, int r, const std::string& n, double no) { WriteRow(3, db, r, n, no, g); }
// Takes the grid last, unlike the three above, because flatExtract expects its row writer in that
// form.
void rowS05(dao::Database& db, int r, const std::string& n, double no, forms::Grid& g) { WriteRow(4, db, r, n, no, g); }

// ---- sort orders ----

struct Key {
    int col;  // > 0: a column; <= 0: from the last column (0 the last, -1 the one before ...)
    bool down;
};
struct Order {
    const char* name;
    std::vector<Key> keys;
};

// The columns of a transaction order for the three layouts.
struct TxOrder {
    const char* name;
    // Indexed by kind - 1, like TxColumn::at; the numbers are columns of the selection grid, not
    // of the list window.
    int col[3];  // key 1 (0: not offered by that kind)
    bool down;
    // Selects the tie-break column that keysOf appends after key 1. M is the first of the three
    // hidden sort keys, the one for the management number.
    int second;  // 0: M up; 1: M in key 1's direction; 2: 奥行 up; 3: a fixed column (secondCol) up
    int secondCol;
};

// Holds the orders whose first column differs by kind or whose second key is special. The orders
// on a single hidden sort key are answered in keysOf before this table is searched.
const std::vector<TxOrder>& txOrders() {
    static const std::vector<TxOrder> orders = {
        {"取引時点の昇順", {8, 8, 8}, false, 0, 0},
        {"取引時点の降順", {8, 8, 8}, true, 0, 0},
        {"評価員順", {42, 45, 32}, false, 0, 0},
        {"取引単価の昇順", {12, 12, 11}, false, 0, 0},
        {"取引単価の降順", {12, 12, 11}, true, 0, 0},
        {"土地推定価格の昇順", {9, 9, 9}, false, 0, 0},
        {"土地推定価格の降順", {9, 9, 9}, true, 0, 0},
        {"借地推定価格の昇順", {10, 10, 0}, false, 0, 0},
        {"借地推定価格の降順", {10, 10, 0}, true, 0, 0},
        {"路線価の昇順", {35, 38, 28}, false, 0, 0},
        {"路線価の降順", {35, 38, 28}, true, 0, 0},
        {"価格比の昇順", {38, 41, 31}, false, 0, 0},
        {"価格比の降順", {38, 41, 31}, true, 0, 0},
        {"借地権価格比の昇順", {41, 44, 0}, false, 0, 0},
        {"借地権価格比の降順", {41, 44, 0}, true, 0, 0},
        {"地積の昇順", {31, 31, 23}, false, 2, 0},
        {"地積の降順", {31, 31, 23}, true, 2, 0},
        {"土地総額の昇順", {14, 14, 13}, false, 1, 0},
        {"土地総額の降順", {14, 14, 13}, true, 1, 0},
        {"取引総額の昇順", {15, 15, 14}, false, 1, 0},
        {"取引総額の降順", {15, 15, 14}, true, 1, 0},
        {"管理番号の番号のみ順", {3, 3, 3}, false, 3, 2},
        {"事例番号の番号のみ順", {5, 5, 5}, false, 3, 4},
    };
    return orders;
}

// The names in the order the dialog offers them, which differs from the order of txOrders. A name
// added here also needs an entry in txOrders or a test in keysOf, otherwise Sort gets no key
// columns for it.
const char* const kTxNames[] = {"管理番号順",         "事例番号順",         "取引時点の昇順",     "取引時点の降順",
                                "所在及び地番順",     "評価員順",           "取引単価の昇順",     "取引単価の降順",
                                "土地推定価格の昇順", "土地推定価格の降順", "借地推定価格の昇順", "借地推定価格の降順",
                                "管理番号の番号のみ順", "事例番号の番号のみ順", "路線価の昇順",   "路線価の降順",
                                "価格比の昇順",       "価格比の降順",       "借地権価格比の昇順", "借地権価格比の降順",
                                "地積の昇順",         "地積の降順",         "土地総額の昇順",     "土地総額の降順",
                                "取引総額の昇順",     "取引総額の降順"};

// 評価員順 sorts by the hidden assessor code in column 37, not by the name shown in column 7. The two
// number-only orders use the number first and the name beside it second.
const std::vector<Order>& rentalOrders() {
    // M = column 34, N = 35, L = 36.
    static const std::vector<Order> orders = {
        {"管理番号順", {{34, false}}},
        {"管理番号降順", {{34, true}}},
        {"事例番号順", {{35, false}}},
        {"所在地", {{36, false}}},
        {"評価員順", {{37, false}, {34, false}}},
        {"実質賃料の昇順", {{13, false}, {34, false}}},
        {"実質賃料の降順", {{13, true}, {34, false}}},
        {"支払賃料の昇順", {{14, false}, {34, false}}},
        {"支払賃料の降順", {{14, true}, {34, false}}},
        {"事情補正の昇順", {{15, false}, {34, false}}},
        {"事情補正の降順", {{15, true}, {34, false}}},
        {"管理番号の番号のみ順", {{3, false}, {2, false}}},
        {"事例番号の番号のみ順", {{6, false}, {5, false}}},
    };
    return orders;
}

// The older income kinds: their two price columns (土地, 借地権) and the orders offered.
struct IncomeOrders {
    int land, lease;
    std::vector<std::string> names;
};
// Kinds 6 and 7 share one set, so their layouts must both keep the two prices in columns 9 and 10;
// kind 5 has them in 6 and 7.
const IncomeOrders& incomeOrders(int kind) {
    static const IncomeOrders direct{6, 7,
                                     {"管理番号順", "標準地番号順", "土地の収益価格の昇順", "土地の収益価格の降順",
                                      "借地権の収益価格の昇順", "借地権の収益価格の降順"}};
    static const IncomeOrders indirect{9, 10,
                                       {"管理番号順", "事例番号順", "土地の収益価格の昇順", "土地の収益価格の降順",
                                        "借地権の収益価格の昇順", "借地権の収益価格の降順"}};
    return kind == 5 ? direct : indirect;
}

// The keys of an order for a kind; empty when the kind has no such order.
std::vector<Key> keysOf(int kind, const std::string& name) {
    if (kind >= 5 && kind <= 7) {
        // For kind 5 the last column is 26, so M is 24 and N is 25; 土地の収益価格の降順 then gives column 6
        // descending followed by column 24 ascending.
        const int last = ColumnCount(kind), M = last - 2, N = last - 1;
        const IncomeOrders& o = incomeOrders(kind);
        if (name == "管理番号順") return {{M, false}};
        if (name == "管理番号降順") return {{M, true}};
        // The second sort key carries a different title from kind to kind, so the three names lead
        // to the same column.
        if (name == "事例番号順" || name == "宅地番号順" || name == "標準地番号順") return {{N, false}};
        if (name == "所在及び地番順" || name == "所在地") return {{last, false}};
        if (name == "土地の収益価格の昇順") return {{o.land, false}, {M, false}};
        if (name == "土地の収益価格の降順") return {{o.land, true}, {M, false}};
        if (name == "借地権の収益価格の昇順") return {{o.lease, false}, {M, false}};
        if (name == "借地権の収益価格の降順") return {{o.lease, true}, {M, false}};
        return {};
    }
    if (kind == 4) {
        for (const Order& o : rentalOrders())
            if (name == o.name) return o.keys;
        return {};
    }
    if (kind < 1 || kind > 3) return {};
    const int last = ColumnCount(kind);
    const int M = last - 2, N = last - 1, L = last;
    if (name == "管理番号順") return {{M, false}};
    if (name == "管理番号降順") return {{M, true}};
    if (name == "事例番号順" || name == "宅地番号順" || name == "標準地番号順") return {{N, false}};
    if (name == "所在及び地番順" || name == "所在地") return {{L, false}};
    for (const TxOrder& o : txOrders()) {
        if (name != o.name) continue;
        const int c = o.col[kind - 1];
        // A 0 means this kind lacks the column: 借地推定価格の昇順 gives column 10 for kinds 1 and 2 and no
        // keys for kind 3.
        if (!c) return {};
        switch (o.second) {
        // Ties follow the direction of the first key: 土地総額の降順 for kind 1 sorts column 14 and then
        // column 53, both descending.
        case 1: return {{c, o.down}, {M, o.down}};
        // 奥行 is the column just before the sort keys in all three layouts: 52, 55 and 42.
        // Inserting a column between them would break this.
        case 2: return {{c, o.down}, {M - 1, false}};
        case 3: return {{c, o.down}, {o.secondCol, false}};
        default: return {{c, o.down}, {M, false}};
        }
    }
    return {};
}

// A grid with fewer rows than the pattern row yields no patterns instead of being read past its
// end.
std::vector<std::string> likeCells(const forms::Grid& g, int row) {
    if (row > g.MaxRows()) return {};
    return alternatives(g, row, 2, 5);
}

}  // namespace

// Matches the caption exactly and gives 0 for anything else. It reverses DialogCaption except for
// kind 4, which is recognised by 賃貸 while its dialog has a longer title.
int KindOf(const std::string& caption) {
    if (caption == "取引事例(一般の標準地)") return 1;
    if (caption == "取引事例(大規模工場用地)") return 2;
    if (caption == "取引事例(ゴルフ場用地)") return 3;
    if (caption == "賃貸") return 4;
    if (caption == "(一般)純収益算定・直接法") return 5;
    if (caption == "(一般)収益事例マスタ(間接法)") return 6;
    if (caption == "(大規模工場用地)収益事例マスタ(間接法)") return 7;
    return 0;
}

std::string DialogCaption(int kind) {
    switch (kind) {
    case 1: return "取引事例(一般の標準地)";
    case 2: return "取引事例(大規模工場用地)";
    case 3: return "取引事例(ゴルフ場用地)";
    case 4: return "収益事例マスタ（賃貸）データ一覧";
    case 5: return "(一般)純収益算定・直接法";
    case 6: return "(一般)収益事例マスタ(間接法)";
    case 7: return "(大規模工場用地)収益事例マスタ(間接法)";
    default: return "事例選択";
    }
}

// Gives 0 for an unknown kind. keysOf takes the sort key positions from this number, so it must
// follow every change to a layout's width.
int ColumnCount(int kind) {
    static const int counts[] = {0, 55, 58, 45, 37, 26, 22, 22};
    return kind >= 1 && kind <= 7 ? counts[kind] : 0;
}

void SetupSpd(int kind, forms::Grid& grid, bool marksShown) {
    ColumnSet set = layoutOf(kind);
    if (set.columns.empty()) return;
    // The mark column is hidden rather than removed, so the column numbers of the maps and sort
    // orders hold in both modes.
    set.columns[0].hidden = !marksShown;
    core::ClaSpread spd;
    spd.StartObject(grid);
    ApplyColumnSet(spd, set);
    spd.EndObject();
}

std::vector<std::string> SortNames(int kind) {
    std::vector<std::string> names;
    if (kind == 4) {
        for (const Order& o : rentalOrders()) names.emplace_back(o.name);
        return names;
    }
    if (kind >= 5 && kind <= 7) return incomeOrders(kind).names;
    if (kind < 1 || kind > 3) return names;
    for (const char* n : kTxNames) {
        const std::string s = n;
        // Kind 3 has no leasehold columns. The names dropped here are the ones with a 0 in the
        // third place of txOrders, so the list and keysOf agree.
        if (kind == 3 && s.find("借地") != std::string::npos) continue;
        names.push_back(s);
    }
    return names;
}

void Sort(forms::Grid& grid, int kind, const std::string& name) {
    if (grid.MaxRows() < 1) return;
    std::vector<int> cols;
    std::vector<bool> down;
    // The name is trimmed before the lookup because keysOf compares it exactly. The two vectors
    // stay parallel: down[i] is the direction of cols[i], with the most significant key first.
    for (const Key& k : keysOf(kind, trimBlanks(name))) {
        cols.push_back(k.col);
        down.push_back(k.down);
    }
    grid.sortRowsByCellType(1, grid.MaxRows(), cols, down);
}

// Writes one case into a row that the grid must already have room for. An unknown kind writes
// nothing.
void WriteRow(int kind, dao::Database& db, int row, const std::string& name, double number, forms::Grid& grid) {
    // The list window's income rows are the selection's own (same columns).
    switch (kind) {
    case 5: KAN_JireiIchiran::Jirei_Data_Disp_S01(db, row, name, number, grid); return;
    case 6: KAN_JireiIchiran::Jirei_Data_Disp_S02(db, row, name, number, grid); return;
    case 7: KAN_JireiIchiran::Jirei_Data_Disp_S04(db, row, name, number, grid); return;
    default: break;
    }
    // The map covers the writers below because the object lives until the function returns. The
    // income kinds have returned before this point and keep their column numbers.
    ColumnRemap remap(rowMap(kind));
    switch (kind) {
    case 1: KAN_JireiIchiran::Jirei_Data_Disp_T01(db, row, name, number, grid); break;
    case 2: KAN_JireiIchiran::Jirei_Data_Disp_T02(db, row, name, number, grid); break;
    case 3: KAN_JireiIchiran::Jirei_Data_Disp_T03(db, row, name, number, grid); break;
    case 4: KAN_JireiIchiran::Jirei_Data_Disp_S05(db, row, name, number, grid); break;
    default: break;
    }
}

// The batch form of WriteRow: keys[i] goes to row firstRow + i, so the caller's order is the order
// on screen.
void WriteRows(int kind, dao::Database& db, int firstRow, const std::vector<std::pair<std::string, double>>& keys,
               forms::Grid& grid) {
    CaseRows rows;
    switch (kind) {
    case 1: rows = CaseRows::T01; break;
    case 2: rows = CaseRows::T02; break;
    case 3: rows = CaseRows::T03; break;
    case 5: rows = CaseRows::S01; break;
    case 6: rows = CaseRows::S02; break;
    case 7: rows = CaseRows::S04; break;
    default: {
        // The rental file's rows are read case by case.
        int row = firstRow;
        for (const auto& [name, number] : keys) WriteRow(kind, db, row++, name, number, grid);
        return;
    }
    }
    // The income layouts match the list window's columns, so their batch is filled without a map.
    // The three transaction kinds go on to the remapped call below.
    if (kind >= 5) {
        FillCaseRows(rows, db, firstRow, keys, grid);
        return;
    }
    ColumnRemap remap(rowMap(kind));
    FillCaseRows(rows, db, firstRow, keys, grid);
}

// Returns an empty string when all patterns can be used, otherwise the message for the first one
// that fails. It lets the dialog report a bad pattern before a search runs into it.
std::string PatternProblem(int kind, const forms::Grid& c) {
    std::vector<int> rows;
    // These are the condition rows whose cells are matched as patterns, so they must follow the
    // rows of each kind's condition grid. The income kinds have none here and always pass.
    if (kind >= 1 && kind <= 3) rows = {6, 8};
    else if (kind == 4) rows = {3, 4, 5, 16, 18, 19, 20, 21, 23, 25, 26};
    for (int r : rows) {
        for (const std::string& p : likeCells(c, r)) {
            try {
                // The text compared is irrelevant and the result is discarded; the call is made
                // only because a malformed pattern, such as one with an unpaired bracket, throws.
                dao::like("", p);
            } catch (const std::exception&) {
                return "抽出条件「" + trimBlanks(c.GetText(1, r)) + "」の「" + p +
                       "」は検索の形になっていません。\n［ と ］は組にして入力してください。";
            }
        }
    }
    return {};
}

void Extract(int kind, forms::Grid& conditions, forms::Grid& grid, const std::string& path,
             const std::string& pageCondition, const std::string& station) {
    // The rental search takes neither the page condition nor the station; both arguments have no
    // effect for kind 4.
    if (kind == 4) {
        flatExtract(1, conditions, grid, path, 0, &rowS05, true);
        return;
    }
    if (kind >= 5 && kind <= 7) {
        SelectionRun run;
        run.pageCondition = pageCondition;
        // The income search has its own numbering: kind 5 becomes 1, 6 becomes 2 and 7 becomes 4.
        // Passing run is what selects the selection dialog's variant, even when the page condition
        // is empty.
        ListSearchIncome(kind == 5 ? 1 : kind == 6 ? 2 : 4, conditions, grid, path, &run);
        return;
    }
    if (kind < 1 || kind > 3) return;
    SelectionRun run;
    run.pageCondition = pageCondition;
    run.station = station;
    // The filler decides both the writer and the column map, so it must match the kind passed to
    // the search below.
    run.filler = kind == 2 ? &rowT02 : kind == 3 ? &rowT03 : &rowT01;
    SelectSearchTransaction(kind, conditions, grid, path, run);
}

// Returns the SQL with its parameters for the caller to open. The page condition becomes part of
// the SQL text, while the name is bound to the ?; an empty name leaves out the HAVING and lists
// the cases under all names.
std::pair<std::string, std::vector<dao::Variant>> KeyQuery(dao::Database& db, int kind, const std::string& name,
                                                            const std::string& pageCondition) {
    if (kind == 4) return flatKeyQuery(db, 1, name, 0);
    std::string sql = "SELECT 主テーブル.管理名, 主テーブル.管理番号 FROM 主テーブル";
    if (!pageCondition.empty()) sql += " WHERE " + pageCondition;
    // Grouping by both key columns gives one row per case even if the table holds a key more than
    // once.
    sql += " GROUP BY 主テーブル.管理名, 主テーブル.管理番号";
    std::vector<dao::Variant> params;
    if (!name.empty()) {
        sql += " HAVING (主テーブル.管理名 = ?)";
        params.emplace_back(name);
    }
    sql += " ORDER BY 主テーブル.管理名, 主テーブル.管理番号";
    return {sql, params};
}

std::pair<std::string, std::vector<dao::Variant>> NameQuery(dao::Database& db, int kind,
                                                             const std::string& pageCondition) {
    if (kind == 4) {
        // The rental table's key field as the file spells it (管理１ or 管理1).
        auto [sql, params] = flatKeyQuery(db, 1, "", 0);
        // Cuts the key query apart by its text: 7 is the length of "SELECT ", so first is the
        // field before the first comma. "SELECT a, b FROM t GROUP BY a, b" becomes "SELECT a FROM
        // t GROUP BY a ORDER BY a". flatKeyQuery must keep this shape, with a comma after the
        // first field and single blanks around FROM and GROUP BY.
        const std::size_t comma = sql.find(',');
        const std::string first = sql.substr(7, comma - 7);
        const std::string from = sql.substr(sql.find(" FROM "), sql.find(" GROUP BY ") - sql.find(" FROM "));
        return {"SELECT " + first + from + " GROUP BY " + first + " ORDER BY " + first, params};
    }
    std::string sql = "SELECT 管理名 FROM 主テーブル";
    if (!pageCondition.empty()) sql += " WHERE (" + pageCondition + ")";
    sql += " GROUP BY 管理名 ORDER BY 管理名";
    return {sql, {}};
}

bool CaseExists(dao::Database& db, int kind, const std::string& name, double number,
                const std::string& pageCondition) {
    if (kind == 4) return flatCaseExists(db, 1, name, number);
    std::string sql = "SELECT 管理名 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?";
    // The parentheses matter: AND binds tighter than OR, so a page condition containing OR would
    // otherwise match cases with a different key.
    if (!pageCondition.empty()) sql += " AND (" + pageCondition + ")";
    auto rs = db.openRecordset(sql, {name, number});
    return !rs.Eof();
}

// Reads the stored keys in one pass instead of running a query per key as CaseExists does. The
// result keeps the order, the repeats and the spelling of the caller's keys, and empty input
// returns before the database is touched.
std::vector<std::pair<std::string, double>> ExistingCases(dao::Database& db, int kind,
                                                          const std::vector<std::pair<std::string, double>>& keys) {
    std::vector<std::pair<std::string, double>> out;
    if (keys.empty()) return out;
    // Names match as the key columns' collation matches them in CaseExists.
    struct ByCollation {
        // Orders by name and then by number. Two names that compareJapanese finds equal count as
        // the same name even if their characters differ, while numbers must be exactly equal.
        bool operator()(const std::pair<std::string, double>& a, const std::pair<std::string, double>& b) const {
            const int c = dao::compareJapanese(a.first, b.first);
            return c != 0 ? c < 0 : a.second < b.second;
        }
    };
    std::set<std::pair<std::string, double>, ByCollation> stored;
    auto rs = db.openRecordset(kind == 4 ? flatCaseKeysQuery(db, 1) : "SELECT 管理名, 管理番号 FROM 主テーブル");
    for (; !rs.Eof(); rs.MoveNext()) {
        const dao::Variant name = rs[0].value(), number = rs[1].value();
        // A row lacking either half of its key cannot match a requested case, so it is skipped
        // before the values are converted.
        if (name.isNull() || number.isNull()) continue;
        stored.emplace(textOf(name), numberOf(number));
    }
    for (const auto& k : keys)
        if (stored.count(k)) out.push_back(k);
    return out;
}

std::string CountText(int rows) { return KAN_JireiIchiran::CountText(rows); }

}  // namespace caselist::select
