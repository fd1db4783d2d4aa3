#include "caselist/KAN_JireiIchiran.h"

#include <cstdio>
#include <utility>

#include "caselist/case_list.h"
#include "caselist/column_sets.h"
#include "caselist/list_support.h"
#include "caselist/row_fillers.h"
#include "caselist/searches.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "core/grid/cla_spread.h"
#include "platform/forms/backend.h"
#include "platform/forms/grid.h"

namespace KAN_JireiIchiran {

namespace {

const char* const kTransactionKinds[] = {"取引事例(一般の標準地)", "取引事例(大規模工場用地)", "取引事例(ゴルフ場用地)"};

// --- sort orders as data ---

// A key of a sort order: a column title of the kind's layout (or a fixed column when the title is
// one the layout has more than once), and its direction.
struct SortKeyDef {
    const char* title;
    int col;  // used when title is null
    bool down;
};
struct SortOrder {
    const char* name;
    std::vector<SortKeyDef> keys;
    bool golf;  // offered by the golf-course kind too
};

SortKeyDef Up(const char* t) { return {t, 0, false}; }
SortKeyDef Down(const char* t) { return {t, 0, true}; }
SortKeyDef UpCol(int c) { return {nullptr, c, false}; }

const std::vector<SortOrder>& transactionOrders() {
    static const char* K = "ｿｰﾄ管理番号";
    static const std::vector<SortOrder> orders = {
        {"管理番号順", {Up(K)}, true},
        {"事例番号順", {Up("ｿｰﾄ事例番号")}, true},
        {"取引時点の昇順", {Up("取引時点"), Up(K)}, true},
        {"取引時点の降順", {Down("取引時点"), Up(K)}, true},
        {"所在及び地番順", {Up("市区町村ｺｰﾄﾞ"), Up("所在及び地番"), Up(K)}, true},
        {"評価員順", {Up("評価員"), Up(K)}, true},
        {"取引単価の昇順", {Up("土地単価"), Up(K)}, true},
        {"取引単価の降順", {Down("土地単価"), Up(K)}, true},
        {"土地推定価格の昇順", {Up("土地推定価格"), Up(K)}, true},
        {"土地推定価格の降順", {Down("土地推定価格"), Up(K)}, true},
        {"借地推定価格の昇順", {Up("借地推定価格"), Up(K)}, false},
        {"借地推定価格の降順", {Down("借地推定価格"), Up(K)}, false},
        {"管理番号の番号のみ順", {UpCol(3), UpCol(2)}, true},
        {"事例番号の番号のみ順", {UpCol(5), UpCol(4)}, true},
        {"路線価の昇順", {Up("相続税路線価①"), Up(K)}, true},
        {"路線価の降順", {Down("相続税路線価①"), Up(K)}, true},
        {"価格比の昇順", {Up("土地価格比"), Up(K)}, true},
        {"価格比の降順", {Down("土地価格比"), Up(K)}, true},
        {"借地権価格比の昇順", {Up("借地価格比"), Up(K)}, false},
        {"借地権価格比の降順", {Down("借地価格比"), Up(K)}, false},
        {"地積の昇順", {Up("規模（地積）"), Up(K)}, true},
        {"地積の降順", {Down("規模（地積）"), Up(K)}, true},
        {"土地総額の昇順", {Up("土地総額"), Up(K)}, true},
        // Ties of the two totals fall to the larger management key first.
        {"土地総額の降順", {Down("土地総額"), Down(K)}, true},
        {"取引総額の昇順", {Up("取引総額"), Up(K)}, true},
        {"取引総額の降順", {Down("取引総額"), Down(K)}, true},
    };
    return orders;
}

caselist::SetId layoutOf(int kind) {
    return kind == 2 ? caselist::SetId::ListT02 : kind == 3 ? caselist::SetId::ListT03 : caselist::SetId::ListT01;
}

void applyLayout(forms::Grid& grid, int kind) {
    core::ClaSpread spd;
    spd.StartObject(grid);
    caselist::ApplyColumnSet(spd, caselist::columnSet(layoutOf(kind)));
    spd.EndObject();
}

// The listing of KanriBangou_Kensaku: the case keys of a transaction database, one per case.
std::pair<std::string, std::vector<dao::Variant>> keyQuery(const std::string& name) {
    std::vector<dao::Variant> params;
    std::string sql = "SELECT 管理名, 管理番号 FROM 主テーブル";
    if (!name.empty()) {
        sql += " WHERE 管理名 = ?";
        params.emplace_back(name);
    }
    sql += " GROUP BY 管理名, 管理番号 ORDER BY 管理名, 管理番号";
    return {sql, params};
}

using RowWriter = void (*)(dao::Database&, int, const std::string&, double, forms::Grid&);
RowWriter writerOf(int kind) {
    return kind == 2 ? &Jirei_Data_Disp_T02 : kind == 3 ? &Jirei_Data_Disp_T03 : &Jirei_Data_Disp_T01;
}

[[noreturn]] void notBuilt() {
    throw forms::NumberedError(5, "この抽出は事例一覧のツールバーの処理とともに使えるようになります。");
}

}  // namespace

bool Available() { return true; }

// The duplicate (mode 1) and same-area (mode 3) listings of a transaction kind as one grouped
// query each: the cases joined with their 所在 and 地番 texts (a case lacking either takes no part),
// kept when another case agrees in every compared value ("=": a Null never agrees). No stored
// query is left in the case database.
static DuplicateQuery duplicateQueryOf(const char* form, int place, int lot, int mode) {
    const std::string cases =
        "WITH q AS (SELECT m.管理名 AS 管理名, m.管理番号 AS 管理番号, a.値 AS 所在, b.値 AS 地番, "
        "m.土地取引価格 AS 価格, m.土地規模 AS 規模, m.取引年号 AS 年号, m.取引年 AS 年, m.取引月 AS 月, m.取引日 AS 日 "
        "FROM 主テーブル m "
        "INNER JOIN 文字テーブル a ON a.管理名 = m.管理名 AND a.管理番号 = m.管理番号 AND a.フォーム名 = ? AND a.コントロール番号 = ? "
        "INNER JOIN 文字テーブル b ON b.管理名 = m.管理名 AND b.管理番号 = m.管理番号 AND b.フォーム名 = ? AND b.コントロール番号 = ?) ";
    DuplicateQuery q{cases, {form, form}, {place, lot}};
    if (mode == 1)
        q.sql += "SELECT q.管理名, q.管理番号 FROM q INNER JOIN (SELECT 所在, 地番, 価格, 規模, 年号, 年, 月, 日 FROM q "
                 "GROUP BY 所在, 地番, 価格, 規模, 年号, 年, 月, 日 HAVING COUNT(*) > 1) g "
                 "ON q.所在 = g.所在 AND q.地番 = g.地番 AND q.価格 = g.価格 AND q.規模 = g.規模 AND q.年号 = g.年号 "
                 "AND q.年 = g.年 AND q.月 = g.月 AND q.日 = g.日 "
                 "ORDER BY q.所在, q.地番, q.価格, q.規模, q.年号, q.年, q.月, q.日, q.管理名, q.管理番号";
    else
        q.sql += "SELECT q.管理名, q.管理番号 FROM q WHERE q.規模 IN (SELECT 規模 FROM q GROUP BY 規模 HAVING COUNT(*) > 1) "
                 "ORDER BY q.規模, q.管理名, q.管理番号";
    return q;
}

DuplicateQuery GetDuplicateCaseQueryT01(int mode) { return duplicateQueryOf("SO_T01_1", 59, 94, mode); }
DuplicateQuery GetDuplicateCaseQueryT02(int mode) { return duplicateQueryOf("SO_T02_1", 37, 102, mode); }
DuplicateQuery GetDuplicateCaseQueryT03(int mode) { return duplicateQueryOf("SO_T03_1", 63, 97, mode); }

DuplicateQuery GetDuplicateCaseQuery(int mode) {
    const int kind = transactionKind(state().szListKubun);
    if (kind == 1) return GetDuplicateCaseQueryT01(mode);
    if (kind == 2) return GetDuplicateCaseQueryT02(mode);
    if (kind == 3) return GetDuplicateCaseQueryT03(mode);
    return {};
}

void pu_SearchSet_S01(forms::Grid&, int, int, const std::string&) {}

State& state() {
    static State s;
    return s;
}

int transactionKind(const std::string& kindCaption) {
    for (int i = 0; i < 3; ++i)
        if (kindCaption == kTransactionKinds[i]) return i + 1;
    return 0;
}

void pu_ReDisp_Ini(const std::string& databasePath, const std::string& kindLabel, int daikiboKbn) {
    State& s = state();
    s.DaikiboKbn = daikiboKbn;
    s.szListDbPath = databasePath;
    s.szListKubun = kindLabel;
    s.lnCondTitleCol = 1;
    s.lnCondLastCol = 5;
    if (transactionKind(kindLabel)) {
        s.szMainTable = "主テーブル";
        s.szTextTable = "文字テーブル";
        s.szNumberTable = "実数テーブル";
        s.szMemoTable = "メモテーブル";
    }
}

void KanriBangou_Kensaku(const std::string& caseName, forms::Grid& result, int mode) {
    const State& s = state();
    const int kind = transactionKind(s.szListKubun);
    const bool redraw = result.ReDraw();
    result.setReDraw(false);
    struct Restore {
        forms::Grid& g;
        bool on;
        ~Restore() { g.setReDraw(on); }
    } restore{result, redraw};
    for (int r = 1; r <= result.MaxRows(); ++r)
        for (int c = 0; c <= result.MaxCols(); ++c) result.SetText(c, r, {});
    result.setMaxRows(0);
    core::openFile().CurrentMdbPath = s.szListDbPath;
    if (!kind || s.szListDbPath.empty() || !QvGlobal::FileExists(s.szListDbPath)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, s.szListDbPath)) return;
    struct Close {
        dao::Database& db;
        ~Close() { KELMAR::CloseDatabase(db); }
    } closer{db};
    // A failed duplicate or same-area query reaches the caller as an error: it never turns into a
    // list of every case.
    auto [sql, params] = keyQuery(caseName);
    if (mode == 1 || mode == 3) {
        const DuplicateQuery d = GetDuplicateCaseQuery(mode);
        sql = d.sql;
        params = {d.forms[0], d.controls[0], d.forms[1], d.controls[1]};
    }
    std::vector<std::pair<std::string, double>> keys;
    {
        auto rs = db.openRecordset(sql, params);
        for (; !rs.Eof(); rs.MoveNext())
            keys.emplace_back(caselist::textOf(rs[0].value()), caselist::numberOf(rs[1].value()));
    }
    const int n = static_cast<int>(keys.size());
    result.setMaxRows(n);
    const RowWriter write = writerOf(kind);
    for (int r = 1; r <= n; ++r) {
        write(db, r, keys[static_cast<std::size_t>(r - 1)].first, keys[static_cast<std::size_t>(r - 1)].second, result);
        if (r == caselist::kFirstScreenRows && n > r) caselist::showFirstScreen(result, redraw, r);
    }
    if (mode == 1) state().sortName = "所在及び地番順";
    if (mode == 3) state().sortName = "地積の昇順";
    // The key order, leaving the grid's own sort keys as they were for the caller's next sort.
    const std::vector<int> lastKeys = result.sortKeyCols();
    const std::vector<bool> lastDown = result.sortKeyDescending();
    result.sortRows(1, n, {2, 3});
    if (!lastKeys.empty()) result.sortRows(1, 0, lastKeys, lastDown);
    result.setActiveCell(1, 1);
}

void PrintSyozai_Close() {}

void Jirei_Kensaku_T01(forms::Grid& conditions, forms::Grid& result) {
    caselist::ListSearchTransaction(1, conditions, result, state().szListDbPath);
}
void Jirei_Kensaku_T02(forms::Grid& conditions, forms::Grid& result) {
    caselist::ListSearchTransaction(2, conditions, result, state().szListDbPath);
}
void Jirei_Kensaku_T03(forms::Grid& conditions, forms::Grid& result) {
    caselist::ListSearchTransaction(3, conditions, result, state().szListDbPath);
}

void Jirei_Kensaku(forms::Grid& conditions, forms::Grid& result) {
    if (const int kind = transactionKind(state().szListKubun))
        caselist::ListSearchTransaction(kind, conditions, result, state().szListDbPath);
}

void Jirei_Kensaku_JufukuShozai(forms::Grid&) { notBuilt(); }
void Jirei_Kensaku_SaiyoJirei(forms::Grid&) { notBuilt(); }

std::vector<std::string> SortOrderNames(const std::string& kindLabel) {
    std::vector<std::string> names;
    const int kind = transactionKind(kindLabel);
    if (!kind) return names;
    for (const SortOrder& o : transactionOrders())
        if (kind != 3 || o.golf) names.emplace_back(o.name);
    return names;
}

void ZpfSpdSort(forms::Grid& grid, const std::string& sortName, const std::string& kindLabel) {
    const std::string name = caselist::trimBlanks(sortName);
    const int kind = transactionKind(kindLabel);
    std::vector<int> cols;
    std::vector<bool> down;
    if (kind) {
        const caselist::ColumnSet& layout = caselist::columnSet(layoutOf(kind));
        for (const SortOrder& o : transactionOrders()) {
            if (name != o.name || (kind == 3 && !o.golf)) continue;
            for (const SortKeyDef& k : o.keys) {
                cols.push_back(k.title ? layout.column(k.title) : k.col);
                down.push_back(k.down);
            }
        }
    }
    // No keys: the grid sorts by the keys of its last sort.
    grid.sortRows(1, grid.MaxRows(), cols, down);
}

void ZpfSetupSpd_T01(forms::Grid& grid) { applyLayout(grid, 1); }
void ZpfSetupSpd_T02(forms::Grid& grid) { applyLayout(grid, 2); }
void ZpfSetupSpd_T03(forms::Grid& grid) { applyLayout(grid, 3); }

void ZpfSetupSpd(forms::Grid& grid, const std::string& kindLabel) {
    if (const int kind = transactionKind(kindLabel)) applyLayout(grid, kind);
}

std::string CountText(int rows) {
    std::string digits = std::to_string(rows < 0 ? 0 : rows), grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return "[表示件数: " + grouped + "]";
}

}  // namespace KAN_JireiIchiran
