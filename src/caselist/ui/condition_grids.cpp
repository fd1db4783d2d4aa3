/*
 * Defines the eight condition grids as plain data and hands them out by index. Small makers build
 * cells and pick lists, row helpers combine them into titled rows, and one function per grid puts
 * the rows in order. The cells of a row start at column 2. In the grids that have such rows, the
 * number before the row list is the position, counted from 1, of the 県ｺｰﾄﾞ row, the list after it
 * names the prefecture and city rows, and the last number is the 評価員名 row. Inserting a row above
 * these means changing those numbers as well.
 */
#include "caselist/ui/condition_grids.h"

namespace caselist::ui {

namespace {

using C = CondCellDef;
C T(int n) { return {CondCell::Text, n, 0, 0, false, {}}; }
// i is the count of integer digits and d of decimals: N(3, 1) describes values up to 999.9.
C N(int i, int d, bool g = false) { return {CondCell::Number, 0, i, d, g, {}}; }
C Ng(int i, int d) { return N(i, d, true); }
// The label travels in the last member, the same one that holds the item list of a combo cell.
C L(const char* label) { return {CondCell::Static, 0, 0, 0, false, label}; }
C Ym() { return {CondCell::Ym, 7, 0, 0, false, {}}; }
C Ymd() { return {CondCell::Ymd, 10, 0, 0, false, {}}; }
// The choices are one string separated by tabs, as in "公開\t非公開".
C Cb(const char* items) { return {CondCell::Combo, 0, 0, 0, false, items}; }
C Lk(int n) { return {CondCell::Locked, n, 0, 0, false, {}}; }

PickDef none() { return {}; }
// With col2only the list is tied to column 2, the only input column of a single row. Passing false
// leaves cols empty.
PickDef fx(std::vector<std::string> items, bool col2only = true) {
    PickDef p;
    p.kind = PickKind::Fixed;
    p.fixed = std::move(items);
    if (col2only) p.cols = {2};
    return p;
}
// For sources that the kind alone identifies, so number, length and file keep their defaults.
PickDef pk(PickKind k, int width = 1800, std::vector<int> cols = {}) {
    PickDef p;
    p.kind = k;
    p.width = width;
    p.cols = std::move(cols);
    return p;
}
// n selects the master and len is stored as the length; the kind tells readers that number is a
// master number here.
PickDef mst(int n, int len, int width = 1800) {
    PickDef p;
    p.kind = PickKind::Master;
    p.number = n;
    p.length = len;
    p.width = width;
    return p;
}
// Length is fixed at 20, matching the T(20) cells of the station and bus stop rows that use it.
PickDef dm(int n) {
    PickDef p;
    p.kind = PickKind::DataMaster;
    p.number = n;
    p.length = 20;
    return p;
}
// kind goes into number, the member that mst uses for its master number, so number can only be
// read together with the pick kind.
PickDef fl(const char* file, int kind, int len, int width = 1800, std::vector<int> cols = {}) {
    PickDef p;
    p.kind = PickKind::File;
    p.file = file;
    p.number = kind;
    p.length = len;
    p.width = width;
    p.cols = std::move(cols);
    return p;
}

// Repeats one cell from column 2 to lastCol: the default 5 gives four equal cells, in which up to
// four alternatives can be entered.
CondRowDef choice(const char* title, C cell, PickDef pick = none(), int lastCol = 5) {
    CondRowDef r{title, false, {}, std::move(pick)};
    for (int c = 2; c <= lastCol; ++c) r.cells.push_back(cell);
    return r;
}
CondRowDef single(const char* title, C cell, PickDef pick = none()) { return {title, false, {cell}, std::move(pick)}; }
// The lower bound sits in column 2 and the upper in column 4, each followed by its label in
// columns 3 and 5. Both bounds share one cell definition, so their digits cannot differ.
CondRowDef range(const char* title, C cell, const char* lo, const char* hi) {
    return {title, false, {cell, L(lo), cell, L(hi)}, none()};
}
// The flag set to true marks a heading; it has no cells, but it still takes up a row position.
CondRowDef heading(const char* title) { return {title, true, {}, none()}; }
// For rows whose cells differ from one another. The caller is responsible for the number of cells
// and their order.
CondRowDef custom(const char* title, std::vector<C> cells, PickDef pick = none()) {
    return {title, false, std::move(cells), std::move(pick)};
}

// Nine integer digits and no decimals, so a bound can go up to 999999999.
CondRowDef yen(const char* title) { return range(title, Ng(9, 0), "円/㎡以上", "円/㎡以下"); }
CondRowDef pct(const char* title) { return range(title, N(3, 1), "％以上", "％以下"); }
// Two decimals unless the caller asks for fewer: the default allows 999.99, and decs 1 allows
// 999.9.
CondRowDef ratio(const char* title, int decs = 2) { return range(title, N(3, decs), "以上", "以下"); }
// The station distance rows pass 5 for ints, which limits a bound to 99999.9.
CondRowDef metres(const char* title, int ints = 9) { return range(title, Ng(ints, 1), "ｍ～", "ｍまで"); }

// Rows 1 to 11 of the three transaction grids (grid 2 stops at row 9 with its own land divisions).
std::vector<CondRowDef> transactionHead(bool golf, int appraiserLength) {
    // The city code takes two rows, the second with a blank title, which gives eight code cells in
    // all. That is why the transaction grids name rows 2, 3 and 4 as area rows and row 5 as the
    // appraiser row.
    std::vector<CondRowDef> r = {
        golf ? single("土地区分", T(20), fx({"原価法における素地", "転換後造成後の更地", "見込地等", "ゴルフ場用地等"}))
             : single("土地区分", T(20), fx({"更地等", "借地権等", "更地＋借地権等"})),
        single("県ｺｰﾄﾞ", N(2, 0), pk(PickKind::PrefInData)),
        choice("市区町村ｺｰﾄﾞ", N(3, 0), pk(PickKind::CityInData)),
        choice("", N(3, 0), pk(PickKind::CityInData)),
        choice("評価員名", T(appraiserLength), pk(PickKind::AppraisersDefault)),
        choice("所在地", T(20), mst(3, 60, 3500)),
        range("取引時点", Ym(), "から", "まで"),
        choice("土地の種別", T(20), mst(136, 20)),
        choice("類型", T(12), fl("CODE_052.MDB", 3, 10)),
    };
    // These two rows bring the head from nine rows to eleven, so everything after it sits two rows
    // higher up in the golf grid.
    if (!golf) {
        r.push_back(choice("取引の内容", T(20), mst(52, 20)));
        r.push_back(choice("契約の種類", T(20), mst(53, 6)));
    }
    return r;
}

// Shared by grids 0 and 1. It ends with the 交通・接近条件 heading, so the caller must append the station
// and access rows directly after it.
std::vector<CondRowDef> pricesGeneral() {
    return {heading("価格等"), yen("土地取引価格"), yen("土地推定価格"), pct("土地事情補正"), yen("借地取引価格"),
            yen("借地推定価格"), pct("借地事情補正"), yen("相続税路線価格"), yen("比準価格水準"), ratio("価格比"),
            yen("借地権相続税路線価格"), yen("借地権比準価格水準"), ratio("借地権価格比"),
            range("土地総額", Ng(12, 0), "円以上", "円以下"), range("取引総額", Ng(12, 0), "円以上", "円以下"),
            heading("街路条件"), metres("幅員"), choice("道路の種類", T(20), fl("CODE_010.MDB", 4, 8)),
            heading("交通・接近条件")};
}

// Closes all three transaction grids; a change here reaches each of them.
std::vector<CondRowDef> siteRows() {
    return {heading("画地条件"), range("規模", Ng(9, 2), "㎡～", "㎡まで"), choice("接面状況", T(8), mst(26, 8)),
            range("間口", N(3, 1), "ｍ～", "ｍまで"), range("奥行", N(3, 1), "ｍ～", "ｍまで")};
}

// b is the function's own copy, so its rows can be moved out without touching the caller's data.
// The order is kept.
void append(std::vector<CondRowDef>& a, std::vector<CondRowDef> b) {
    for (auto& x : b) a.push_back(std::move(x));
}

// Row positions follow from the order of the appends: 11 head rows and 19 from pricesGeneral put
// 最寄り駅名 at row 31. Eight rows are added here and five by siteRows, 43 in total.
CondGridDef grid0() {
    CondGridDef g{"取引(一般の標準地)", 5, 5, 2, transactionHead(false, 20), {2, 3, 4}, 5};
    append(g.rows, pricesGeneral());
    append(g.rows, {choice("最寄り駅名", T(20), dm(141)), metres("最寄り駅距離", 5),
                    choice("最寄バス停", T(20), dm(142)), heading("行政的条件"), choice("用途地域", T(20), mst(90, 6)),
                    choice("区域区分", T(10), mst(81, 10)), range("基準容積率", N(4, 0), "％～", "％まで"),
                    choice("防火地域", T(10), mst(91, 10))});
    append(g.rows, siteRows());
    return g;
}

// Has the same first 30 rows as grid 0, except that the appraiser cells take 60 instead of 20. The
// access rows then differ, with city centre, interchange, trunk road and airport in place of the
// bus stop.
CondGridDef grid1() {
    CondGridDef g{"取引(大規模工業地)", 7, 5, 2, transactionHead(false, 60), {2, 3, 4}, 5};
    append(g.rows, pricesGeneral());
    append(g.rows, {choice("最寄り駅名", T(20), dm(143)), metres("最寄り駅距離", 5), choice("都心名", T(20), mst(58, 30)),
                    choice("高速道路IC名", T(20), mst(34, 20)), choice("幹線道路名", T(20), mst(80, 20)),
                    choice("空港名", T(20), mst(35, 20)), heading("行政的条件"), choice("用途地域", T(20), mst(90, 6)),
                    choice("区域区分", T(10), mst(81, 10)), range("基準容積率", N(4, 0), "％～", "％まで"),
                    choice("防火地域", T(20), mst(91, 10))});
    append(g.rows, siteRows());
    return g;
}

// Writes out its own price rows because it has none for leasehold (借地). The station, bus stop and
// interchange rows are custom since their fourth cell takes 60 where the first three take 20.
CondGridDef grid2() {
    CondGridDef g{"取引(ゴルフ場)", 5, 5, 2, transactionHead(true, 60), {2, 3, 4}, 5};
    append(g.rows, {heading("価格等"), yen("土地取引価格"), yen("土地推定価格"), pct("土地事情補正"),
                    yen("相続税路線価格"), yen("比準価格水準"), ratio("価格比"),
                    range("土地総額", Ng(12, 0), "円以上", "円以下"), range("取引総額", Ng(12, 0), "円以上", "円以下"),
                    heading("街路条件"), metres("幅員"), choice("道路の種類", T(20), fl("CODE_010.MDB", 4, 8)),
                    heading("交通・接近条件"), custom("最寄り駅名", {T(20), T(20), T(20), T(60)}, dm(145)),
                    metres("最寄り駅距離", 5), custom("最寄バス停", {T(20), T(20), T(20), T(60)}, dm(146)),
                    custom("ＩＣ名", {T(20), T(20), T(20), T(60)}, mst(34, 20)), heading("行政的条件"),
                    choice("用途地域", T(20), mst(90, 6)), choice("区域区分", T(10), mst(81, 10)),
                    range("基準容積率", N(4, 0), "％～", "％まで"), choice("防火地域", T(20), mst(91, 10))});
    append(g.rows, siteRows());
    return g;
}

CondGridDef grid3() {
    // Passes false, so unlike the division lists in transactionHead this one is not tied to column
    // 2.
    PickDef divisions = fx({"更地等", "借地権等", "更地＋借地権等"}, false);
    // The 標準地番号 row is text, number, dash, number, and the untitled row below it holds four locked
    // cells. 土地区分 fills its three unused columns with empty labels.
    return {"Qv直接法",
            5,
            5,
            2,
            {custom("土地区分", {T(20), L(""), L(""), L("")}, divisions),
             single("県ｺｰﾄﾞ", N(2, 0), pk(PickKind::PrefInData, 1800, {2})),
             choice("市区町村ｺｰﾄﾞ", T(20), pk(PickKind::CityInData, 3500)),
             choice("評価員名", T(20), pk(PickKind::AppraisersInData, 1700)),
             custom("標準地番号", {T(60), N(3, 0), L("－"), N(3, 0)}, fl("MST_009.MDB", 6, 20, 1500)),
             custom("", {Lk(20), Lk(20), Lk(20), Lk(20)}),
             heading("公法上の規制等"),
             choice("用途(想定建物)", T(20), fl("MST_008.MDB", 6, 24, 2200)),
             choice("区域区分", T(20), fl("CODE_041.MDB", 4, 18)),
             choice("用途地区", T(20), fl("CODE_017.MDB", 4, 6, 700)),
             metres("幅員"),
             range("地積", Ng(12, 0), "㎡～", "㎡まで"),
             heading("価格等"),
             yen("収益価格"),
             yen("基準階の実質賃料"),
             yen("基準階の支払賃料")},
            {2, 3},
            4};
}

CondGridDef grid4() {
    // Columns 2 and 5 are the two text cells of floorCells; the number cells in 3 and 6 get no
    // list.
    PickDef floors = fl("CODE_101.MDB", 3, 10, 0, {2, 5});
    // Five cells, so these rows reach column 6, one further than the other rows of this grid. The
    // same cells serve three rows, of which only the first has a title, so up to three floor
    // ranges can be entered.
    std::vector<C> floorCells = {T(20), N(2, 0), L("階～"), T(20), N(2, 0)};
    return {"賃貸",
            6,
            6,
            1,
            {single("県ｺｰﾄﾞ", N(2, 0), pk(PickKind::PrefInData, 1800, {2})),
             choice("市区町村ｺｰﾄﾞ", N(3, 0), pk(PickKind::CityInData, 3500), 5),
             choice("評価員名", T(20), pk(PickKind::AppraisersInData, 1700), 5),
             choice("所在地", T(20), fl("MST_014.MDB", 6, 60), 5),
             choice("ﾋﾞﾙ\"・ｱﾊﾟｰﾄ名", T(20), none(), 5),
             range("調査年月日", Ymd(), "から", "まで"),
             single("事例区分", Cb("協会公開\tネット公開\t非公開")),
             heading("契約内容等"),
             custom("階層", floorCells, floors),
             custom("", floorCells, floors),
             custom("", floorCells, floors),
             range("賃貸時点", Ymd(), "から", "まで"),
             yen("実質賃料"),
             yen("支払賃料"),
             pct("事情補正"),
             choice("土地の種別", T(20), fl("CODE_106.MDB", 3, 20), 5),
             range("契約面積", Ng(9, 2), "㎡～", "㎡まで"),
             choice("方位", T(20), fl("CODE_007.MDB", 4, 4), 5),
             choice("間取り", T(20), fl("MST_066.MDB", 6, 16), 5),
             choice("賃貸用途", T(20), fl("CODE_100.MDB", 3, 10), 5),
             choice("賃貸形式", T(20), fl("CODE_102.MDB", 3, 10), 5),
             heading("全体建物・立地"),
             choice("構造", T(20), fl("CODE_006.MDB", 4, 6), 5),
             metres("幅員"),
             choice("最寄り駅名", T(20), pk(PickKind::MainStations), 5),
             choice("最寄バス停", T(20), pk(PickKind::MainBusStops), 5),
             range("建築時期", Ymd(), "から", "まで")},
            {1, 2},
            3};
}

CondGridDef grid5() {
    // Twelve integer digits, where the area ranges of the other grids that use Ng(9, 2) have nine
    // and two decimals.
    auto area = [](const char* t) { return range(t, Ng(12, 0), "㎡～", "㎡まで"); };
    // Used instead of yen(), which stops at nine digits; the labels are the same.
    auto price = [](const char* t) { return range(t, Ng(12, 0), "円/㎡以上", "円/㎡以下"); };
    return {"造成",
            5,
            5,
            1,
            {single("県ｺｰﾄﾞ", N(2, 0), pk(PickKind::PrefInData, 1800, {2})),
             choice("市区町村ｺｰﾄﾞ", N(3, 0), pk(PickKind::CityInData, 3500)),
             choice("評価員名", T(20), pk(PickKind::AppraisersInData, 1700)),
             choice("所在地", T(20), fl("MST_014.MDB", 6, 60)), choice("団地名", T(20)),
             single("事例区分", Cb("公開\t非公開")), choice("土地の種別", T(20), fl("CODE_106.MDB", 3, 20)),
             area("造成全面積"), area("分譲可能面積"), area("１画地平均面積"), heading("価格等"),
             price("素地の取得価格"), price("素地の補修正後価格"), price("造成後補修正後価格"),
             price("付帯費用後修正価格"), price("有効宅地化率後価格"), heading("街路条件"), metres("幅員"),
             heading("交通・接近条件"), choice("最寄り駅名", T(20), pk(PickKind::MainStations)),
             choice("最寄バス停", T(20), pk(PickKind::MainBusStops)), heading("行政的条件"),
             choice("区域区分", T(20), mst(81, 10)), choice("用途地区", T(20), fl("CODE_017.MDB", 4, 6, 700)),
             choice("防火地域", T(20), fl("CODE_018.MDB", 4, 6, 0))},
            {1, 2},
            3};
}

// Has no prefecture, city or appraiser row, hence the 0 before the rows and the empty list and 0
// after them.
CondGridDef grid6() {
    return {"公・基準地",
            5,
            5,
            0,
            {single("土地区分", T(20), fx({"公示地", "基準地"})), range("価格", Ng(12, 0), "円/㎡以上", "円/㎡以下"),
             heading("公示・基準地の状況等"), choice("区域区分", T(20), mst(81, 10, 1700)),
             choice("用途地域", T(20), mst(90, 6)), choice("最寄り駅名", T(20), mst(10, 20)),
             choice("都心名", T(20), mst(58, 30)), choice("防火地域", T(20), mst(91, 10))},
            {},
            0};
}

// Dates here are full days (Ymd), while the other transaction grids give 取引時点 by month (Ym). Price
// level and ratio rows come twice, the second time for 見込地, and the ratios have one decimal
// instead of two.
CondGridDef grid7() {
    return {"取引(鑑定)",
            5,
            5,
            1,
            {single("県ｺｰﾄﾞ", N(2, 0), pk(PickKind::PrefInData, 1800, {2})),
             choice("市区町村ｺｰﾄﾞ", N(3, 0), pk(PickKind::CityInData, 2300)),
             choice("評価員名", T(20), pk(PickKind::AppraisersOfPref, 1500)),
             choice("所在地", T(20), fl("MST_014.MDB", 6, 60)), range("取引時点", Ymd(), "から", "まで"),
             yen("取引価格"), yen("補正後価格"), yen("宅地推定価格"), yen("見込地推定価格"), pct("事情補正"),
             choice("土地の種別", T(20), fl("CODE_106.MDB", 3, 20)), choice("類型", T(20), fl("CODE_052.MDB", 3, 10)),
             choice("現況地目", T(20), fl("MST_033.MDB", 6, 16)), choice("区域区分", T(20), fl("CODE_041.MDB", 3, 18)),
             choice("用途地区", T(20), fl("CODE_017.MDB", 4, 6)), metres("幅員"),
             range("地積", Ng(9, 2), "㎡～", "㎡まで"), choice("最寄り駅名", T(20), fl("MST_022.MDB", 6, 20)),
             choice("最寄バス停", T(20), fl("MST_023.MDB", 6, 20)), range("調査年月日", Ymd(), "から", "まで"),
             yen("相続税路線価格"), yen("比準価格水準"), ratio("価格比", 1), yen("見込地相続税路線価格"),
             yen("見込地比準価格水準"), ratio("見込地価格比", 1), pct("標準化補正率"), pct("見込地標準化補正率"),
             ratio("建付減価率", 1)},
            {1, 2},
            3};
}

}  // namespace

const CondGridDef& conditionGrid(int index) {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference. The position in this list is the index callers pass, so the order must
    // not change.
    static const std::vector<CondGridDef> grids = {grid0(), grid1(), grid2(), grid3(),
                                                   grid4(), grid5(), grid6(), grid7()};
    // An index outside 0 to 7 yields grid 0: both -1 and 8 return 取引(一般の標準地). The 7 has to grow
    // with the list, or a new grid could never be reached.
    return grids.at(static_cast<std::size_t>(index < 0 || index > 7 ? 0 : index));
}

}  // namespace caselist::ui
