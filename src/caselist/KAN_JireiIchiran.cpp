#include "caselist/KAN_JireiIchiran.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "caselist/case_list.h"
#include "caselist/column_sets.h"
#include "caselist/flat_kinds.h"
#include "caselist/list_support.h"
#include "caselist/row_fillers.h"
#include "caselist/searches.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "core/grid/cla_spread.h"
#include "platform/dao/names.h"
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

// The orders of the other kinds (no golf exception: every order is offered).
SortKeyDef DownT(const char* t) { return Down(t); }

const std::vector<SortOrder>& rentalOrders() {
    static const char* K = "ｿｰﾄ管理番号";
    static const char* B = "ｿｰﾄ事例番号";
    static const std::vector<SortOrder> orders = {
        {"管理番号順", {Up(K)}, true},
        {"管理番号降順", {DownT(K)}, true},
        {"事例番号順", {Up(B)}, true},
        {"所在地", {Up("市区町村ｺｰﾄﾞ"), Up("所在及び地番"), Up(K)}, true},
        {"評価員順", {Up("評価員ｺｰﾄﾞ"), Up(K)}, true},
        {"実質賃料の昇順", {Up("実質賃料(円/㎡)"), Up(B)}, true},
        {"実質賃料の降順", {Down("実質賃料(円/㎡)"), Up(B)}, true},
        {"支払賃料の昇順", {Up("支払賃料(円/㎡)"), Up(B)}, true},
        {"支払賃料の降順", {Down("支払賃料(円/㎡)"), Up(B)}, true},
        // By the corrected real rent, not by the correction itself.
        {"事情補正の昇順", {Up("補正後実質賃料"), Up(B)}, true},
        {"事情補正の降順", {Down("補正後実質賃料"), Up(B)}, true},
        {"管理番号の番号のみ順", {UpCol(3), UpCol(2)}, true},
        {"事例番号の番号のみ順", {UpCol(6), UpCol(5)}, true},
        {"賃貸時点の昇順", {Up("賃貸時点"), Up(B)}, true},
        {"賃貸時点の降順", {Down("賃貸時点"), Up(B)}, true},
    };
    return orders;
}

const std::vector<SortOrder>& developmentOrders() {
    static const char* K = "ｿｰﾄ管理番号";
    static const std::vector<SortOrder> orders = {
        {"管理番号順", {Up(K)}, true},
        {"管理番号降順", {Down(K)}, true},
        {"事例番号順", {Up("ｿｰﾄ事例番号")}, true},
        {"評価員順", {Up("評価員ｺｰﾄﾞ"), Up(K)}, true},
        // Ties by the municipality code, not by the name.
        {"管理番号の番号のみ順", {UpCol(3), UpCol(8)}, true},
        {"事例番号の番号のみ順", {UpCol(6), UpCol(8)}, true},
        {"調査年月日の昇順", {Up("調査年月日"), Up(K)}, true},
        {"調査年月日の降順", {Down("調査年月日"), Up(K)}, true},
        {"素地の取得価格の昇順", {Up("素地の取得価格(円/㎡)"), Up(K)}, true},
        {"素地の取得価格の降順", {Down("素地の取得価格(円/㎡)"), Up(K)}, true},
    };
    return orders;
}

const std::vector<SortOrder>& directOrders() {
    static const char* K = "ｿｰﾄ管理番号";
    static const std::vector<SortOrder> orders = {
        {"管理番号順", {Up(K)}, true},
        {"管理番号降順", {Down(K)}, true},
        {"標準地番号順", {Up("標準地番号"), Up(K)}, true},
        {"評価員順", {Up("評価員ｺｰﾄﾞ"), Up(K)}, true},
        {"収益価格の昇順", {Up("収益価格(円/㎡)"), Up(K)}, true},
        {"収益価格の降順", {Down("収益価格(円/㎡)"), Up(K)}, true},
    };
    return orders;
}

const std::vector<SortOrder>& cardOrders() {
    static const std::vector<SortOrder> orders = {
        {"管理番号順", {Up("ｿｰﾄ管理番号")}, true},
        {"宅地番号順", {Up("ｿｰﾄ事例番号")}, true},
    };
    return orders;
}

bool isCardKind(const std::string& label) {
    return label == "(一般)公示地・基準地カード(住宅地・商業地)" || label == "(一般)公示地・基準地カード(工業地)" ||
           label == "(大規模工業用地)公示地・基準地カード" || label == "(ゴルフ場用地)公示地・基準地カード";
}

// The orders and the layout of a kind; nullptr for a kind the list does not serve.
const std::vector<SortOrder>* ordersOf(const std::string& label, caselist::SetId& layout) {
    switch (caselist::flatKind(label)) {
    case 1: layout = caselist::SetId::ListS05; return &rentalOrders();
    case 2: layout = caselist::SetId::ListQvS01; return &directOrders();
    case 3: layout = caselist::SetId::ListZ01; return &developmentOrders();
    default: break;
    }
    if (isCardKind(label)) {
        layout = caselist::SetId::ListK01;
        return &cardOrders();
    }
    return nullptr;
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

}  // namespace

bool Available() { return true; }

// The duplicate (mode 1) and same-area (mode 3) listings of a transaction kind as one grouped
// query each: the cases joined with their 所在 and 地番 texts (a case lacking either takes no part),
// kept when another case agrees in every compared value ("=": a Null never agrees). No stored
// query is left in the case database.
static const char* const kDupCases =
    "SELECT m.管理名 AS 管理名, m.管理番号 AS 管理番号, a.値 AS 所在, b.値 AS 地番, "
    "m.土地取引価格 AS 価格, m.土地規模 AS 規模, m.取引年号 AS 年号, m.取引年 AS 年, m.取引月 AS 月, m.取引日 AS 日 "
    "FROM 主テーブル m "
    "INNER JOIN 文字テーブル a ON a.管理名 = m.管理名 AND a.管理番号 = m.管理番号 AND a.フォーム名 = ? AND a.コントロール番号 = ? "
    "INNER JOIN 文字テーブル b ON b.管理名 = m.管理名 AND b.管理番号 = m.管理番号 AND b.フォーム名 = ? AND b.コントロール番号 = ?";

static DuplicateQuery duplicateQueryOf(const char* form, int place, int lot, int mode) {
    DuplicateQuery q{"WITH q AS (" + std::string(kDupCases) + ") ", {form, form}, {place, lot}};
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

// The keys of a duplicate or same-area listing: the joined cases are read once, in one pass,
// and grouped in memory on their compared values (texts compared as the file's collation does:
// folded for width and letter case). Rows with a Null in a compared value are left out: they
// would never agree with another row. The groups of more than one case come out in the order of
// their values, each by 管理名 and 管理番号.
static std::vector<std::pair<std::string, double>> duplicateKeys(dao::Database& db, const DuplicateQuery& d, int mode) {
    struct Case {
        std::string name, foldedName;
        double number;
        std::string place, lot, era;  // folded
        double price, area, year, month, day;
    };
    std::vector<Case> cases;
    {
        auto rs = db.openRecordset(kDupCases, {d.forms[0], d.controls[0], d.forms[1], d.controls[1]});
        const int need[] = {2, 3, 4, 5, 6, 7, 8, 9};
        for (; !rs.Eof(); rs.MoveNext()) {
            bool complete = true;
            for (int i : mode == 1 ? std::vector<int>(std::begin(need), std::end(need)) : std::vector<int>{5})
                complete = complete && !rs[i].value().isNull() && !rs[i].value().isEmpty();
            if (!complete) continue;
            Case c;
            c.name = caselist::textOf(rs[0].value());
            c.foldedName = dao::foldText(c.name);
            c.number = caselist::numberOf(rs[1].value());
            c.area = rs[5].value().toDouble();
            if (mode == 1) {
                c.place = dao::foldText(rs[2].value().toText());
                c.lot = dao::foldText(rs[3].value().toText());
                c.price = rs[4].value().toDouble();
                c.era = dao::foldText(rs[6].value().toText());
                c.year = rs[7].value().toDouble();
                c.month = rs[8].value().toDouble();
                c.day = rs[9].value().toDouble();
            }
            cases.push_back(std::move(c));
        }
    }
    auto sameGroup = [mode](const Case& x, const Case& y) {
        if (mode != 1) return x.area == y.area;
        return x.place == y.place && x.lot == y.lot && x.price == y.price && x.area == y.area && x.era == y.era &&
               x.year == y.year && x.month == y.month && x.day == y.day;
    };
    auto groupLess = [mode](const Case& x, const Case& y) {
        if (mode == 1) {
            if (int c = x.place.compare(y.place)) return c < 0;
            if (int c = x.lot.compare(y.lot)) return c < 0;
            if (x.price != y.price) return x.price < y.price;
        }
        if (x.area != y.area) return x.area < y.area;
        if (mode == 1) {
            if (int c = x.era.compare(y.era)) return c < 0;
            if (x.year != y.year) return x.year < y.year;
            if (x.month != y.month) return x.month < y.month;
            if (x.day != y.day) return x.day < y.day;
        }
        return false;
    };
    std::sort(cases.begin(), cases.end(), [&](const Case& x, const Case& y) {
        if (groupLess(x, y)) return true;
        if (groupLess(y, x)) return false;
        if (int c = x.foldedName.compare(y.foldedName)) return c < 0;
        return x.number < y.number;
    });
    std::vector<std::pair<std::string, double>> keys;
    for (std::size_t i = 0; i < cases.size();) {
        std::size_t j = i + 1;
        while (j < cases.size() && sameGroup(cases[i], cases[j])) ++j;
        if (j - i > 1)
            for (std::size_t k = i; k < j; ++k) keys.emplace_back(cases[k].name, cases[k].number);
        i = j;
    }
    return keys;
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

int incomeKind(const std::string& kindCaption) {
    static const char* const kinds[] = {"(一般)純収益算定・直接法", "(一般)収益事例マスタ(間接法)",
                                        "(大規模工業用地)純収益算定・直接法", "(大規模工場用地)収益事例マスタ(間接法)"};
    for (int i = 0; i < 4; ++i)
        if (kindCaption == kinds[i]) return i + 1;
    return 0;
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
    if (transactionKind(kindLabel) || isCardKind(kindLabel) || incomeKind(kindLabel)) {
        s.szMainTable = "主テーブル";
        s.szTextTable = "文字テーブル";
        s.szNumberTable = "実数テーブル";
        s.szMemoTable = "メモテーブル";
    } else if (const int flat = caselist::flatKind(kindLabel)) {
        static const char* const tables[3][3] = {
            {"賃貸事例１", "賃貸事例２", "賃貸事例３"}, {"直接法１", "直接法２", "直接法３"}, {"造成１", "造成２", "造成３"}};
        s.szMainTable = tables[flat - 1][0];
        s.szTextTable = tables[flat - 1][1];
        s.szNumberTable = tables[flat - 1][2];
        s.szMemoTable.clear();
    }
}

void KanriBangou_Kensaku(const std::string& caseName, forms::Grid& result, int mode) {
    const State& s = state();
    const int kind = transactionKind(s.szListKubun);
    const int flat = caselist::flatKind(s.szListKubun);
    const bool card = isCardKind(s.szListKubun);
    const int income = incomeKind(s.szListKubun);
    const bool redraw = result.ReDraw();
    result.setReDraw(false);
    struct Restore {
        forms::Grid& g;
        bool on;
        ~Restore() { g.setReDraw(on); }
    } restore{result, redraw};
    // The rows go whole: emptying their cells one by one first (six million of a full list) changes
    // nothing that is left.
    result.setMaxRows(0);
    core::openFile().CurrentMdbPath = s.szListDbPath;
    if ((!kind && !flat && !card && !income) || s.szListDbPath.empty() || !QvGlobal::FileExists(s.szListDbPath)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, s.szListDbPath)) return;
    struct Close {
        dao::Database& db;
        ~Close() { KELMAR::CloseDatabase(db); }
    } closer{db};
    caselist::ListingNames names;  // one reading of the masters for every row
    // A failed duplicate or same-area query reaches the caller as an error: it never turns into a
    // list of every case.
    auto [sql, params] = flat ? caselist::flatKeyQuery(db, flat, caseName, s.DaikiboKbn) : keyQuery(caseName);
    // The duplicate and same-area listings are the transaction kinds' only; any other kind lists
    // by name (every case: the name is empty then).
    if (!kind) mode = 0;
    static const RowWriter incomeWriters[] = {&Jirei_Data_Disp_S01, &Jirei_Data_Disp_S02, &Jirei_Data_Disp_S03,
                                              &Jirei_Data_Disp_S04};
    const RowWriter write = flat     ? caselist::flatWriter(flat)
                            : card   ? &Jirei_Data_Disp_K01
                            : income ? incomeWriters[income - 1]
                                     : writerOf(kind);
    auto readKeys = [&, &params = params](const std::string& text) {
        std::vector<std::pair<std::string, double>> keys;
        auto rs = db.openRecordset(text, params);
        for (; !rs.Eof(); rs.MoveNext())
            keys.emplace_back(caselist::textOf(rs[0].value()), caselist::numberOf(rs[1].value()));
        return keys;
    };
    // A listing by name shows its first screen before the whole key list is read: the same query
    // cut to one screen (the order is the key order, so the full list begins with the same rows).
    int written = 0;
    if (mode != 1 && mode != 3) {
        const auto first = readKeys(sql + " LIMIT " + std::to_string(caselist::kFirstScreenRows));
        result.setMaxRows(static_cast<int>(first.size()));
        if (card) {
            // The cards a few hundred to a read, as the one-card writer writes them.
            caselist::FillCaseRows(caselist::CaseRows::Cards, db, 1, first, result);
            written = static_cast<int>(first.size());
        } else {
            for (const auto& [name, number] : first) write(db, ++written, name, number, result);
        }
        if (written == caselist::kFirstScreenRows) caselist::showFirstScreen(result, redraw, written);
        else result.setMaxRows(written);
    }
    int n = written;
    if (mode == 1 || mode == 3 || written == caselist::kFirstScreenRows) {
        const auto keys = mode == 1 || mode == 3 ? duplicateKeys(db, GetDuplicateCaseQuery(mode), mode) : readKeys(sql);
        n = static_cast<int>(keys.size());
        result.setMaxRows(n);
        // The rows are read under one read transaction: a statement outside one takes and checks the
        // file's lock each time. It is left while the first screen is shown (the user may act then).
        db.beginTrans();
        if (card && written == caselist::kFirstScreenRows) {
            const std::vector<std::pair<std::string, double>> rest(keys.begin() + written, keys.end());
            caselist::FillCaseRows(caselist::CaseRows::Cards, db, written + 1, rest, result);
        } else {
            // A listing by name of a transaction kind reads its tables once, side by side, rather
            // than once per case; the cases it leaves are written one by one.
            int from = written + 1;
            if (kind && mode != 1 && mode != 3)
                from = std::max(from, 1 + static_cast<int>(caselist::FillListedTransactionRows(kind, db, caseName, keys, from, result)));
            for (int r = from; r <= n; ++r) {
                write(db, r, keys[static_cast<std::size_t>(r - 1)].first, keys[static_cast<std::size_t>(r - 1)].second, result);
                if (r == caselist::kFirstScreenRows && n > r) {
                    db.commitTrans();
                    caselist::showFirstScreen(result, redraw, r);
                    db.beginTrans();
                }
            }
        }
        db.commitTrans();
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
    else if (const int flat = caselist::flatKind(state().szListKubun))
        caselist::flatExtract(flat, conditions, result, state().szListDbPath, state().DaikiboKbn);
    else if (isCardKind(state().szListKubun))
        Jirei_Kensaku_K01(conditions, result);
    else if (const int income = incomeKind(state().szListKubun))
        caselist::ListSearchIncome(income, conditions, result, state().szListDbPath);
}

void Jirei_Kensaku_S01(forms::Grid& c, forms::Grid& r) { caselist::ListSearchIncome(1, c, r, state().szListDbPath); }
void Jirei_Kensaku_S02(forms::Grid& c, forms::Grid& r) { caselist::ListSearchIncome(2, c, r, state().szListDbPath); }
void Jirei_Kensaku_S03(forms::Grid& c, forms::Grid& r) { caselist::ListSearchIncome(3, c, r, state().szListDbPath); }
void Jirei_Kensaku_S04(forms::Grid& c, forms::Grid& r) { caselist::ListSearchIncome(4, c, r, state().szListDbPath); }

std::vector<std::string> SortOrderNames(const std::string& kindLabel) {
    std::vector<std::string> names;
    const int kind = transactionKind(kindLabel);
    caselist::SetId layout{};
    const std::vector<SortOrder>* orders = kind ? &transactionOrders() : ordersOf(kindLabel, layout);
    if (!orders) return names;
    for (const SortOrder& o : *orders)
        if (kind != 3 || o.golf) names.emplace_back(o.name);
    return names;
}

void ZpfSpdSort(forms::Grid& grid, const std::string& sortName, const std::string& kindLabel) {
    const std::string name = caselist::trimBlanks(sortName);
    const int kind = transactionKind(kindLabel);
    std::vector<int> cols;
    std::vector<bool> down;
    caselist::SetId layoutId{};
    const std::vector<SortOrder>* orders = kind ? &transactionOrders() : ordersOf(kindLabel, layoutId);
    if (kind) layoutId = layoutOf(kind);
    if (orders) {
        const caselist::ColumnSet& layout = caselist::columnSet(layoutId);
        for (const SortOrder& o : *orders) {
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
    else if (const int flat = caselist::flatKind(kindLabel)) caselist::flatLayout(flat, grid);
    else if (isCardKind(kindLabel)) ZpfSetupSpd_K01(grid);
}

bool Served(const std::string& kindLabel) {
    return transactionKind(kindLabel) || caselist::flatKind(kindLabel) || isCardKind(kindLabel);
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
