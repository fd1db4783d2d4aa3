/*
 * Holds the column layouts of the case grids as data and applies one of them to a grid. Small
 * factory functions each make one column definition, layout functions string these into ordered
 * lists, and buildSets files the lists under their set ids once, on first use. Some layouts are
 * made by copying another and editing it by title, so a changed title or position in the base
 * carries over to them. ApplyColumnSet then walks the list, the definition at index 0 becoming
 * grid column 1.
 */
#include "caselist/column_sets.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "core/grid/cla_spread.h"
#include "platform/forms/grid.h"

namespace caselist {

namespace {

// The values go by position: title, cell kind, length, minimum, maximum, decimal places,
// separator, right alignment, width, hidden. A Plain column gets no cell type from ApplyColumnSet,
// only title, width and the common settings.
ColumnDef P(const char* t, double w) { return {t, CellKind::Plain, 0, 0, 0, 0, false, false, w, false}; }
ColumnDef C(const char* t, double w) { return {t, CellKind::Check, 0, 0, 0, 0, false, false, w, false}; }
ColumnDef Tx(const char* t, int len, double w, bool right = false, bool hidden = false) {
    return {t, CellKind::Text, len, 0, 0, 0, false, right, w, hidden};
}
// A negative min, the default, means a range symmetric about zero: Price runs from -999999999 to
// 999999999. Any other negative minimum is replaced by -max as well, so only zero or a positive
// one can be set on its own.
ColumnDef Nm(const char* t, double max, int places, bool sep, double w, bool hidden = false, double min = -1) {
    return {t, CellKind::Number, 0, min < 0 ? -max : min, max, places, sep, false, w, hidden};
}
ColumnDef Price(const char* t, double w = 8) { return Nm(t, 999999999, 0, true, w); }
ColumnDef Corr(const char* t, double w = 4) { return Nm(t, 999.9, 1, false, w); }
// Hidden text column that carries a sort value rather than something to read.
ColumnDef Key(const char* t) { return Tx(t, 128, 10, false, true); }
ColumnDef Num6(const char* t = "番号") { return Nm(t, 999999, 0, false, 6); }
ColumnDef City() { return Nm("市区町村ｺｰﾄﾞ", 999, 0, false, 4); }
// Passes 0 as the minimum, so the range is 0 to 99999999 instead of the symmetric default.
ColumnDef Appraiser() { return Nm("評価員ｺｰﾄﾞ", 99999999, 0, false, 4, true, 0); }
ColumnDef Dist(const char* t = "道路距離m") { return Nm(t, 99999, 0, true, 5); }

// Adds three hidden columns wherever it is used. Only the third title varies, so the number of
// columns does not depend on the argument.
std::vector<ColumnDef> sortKeys(const char* third = "ｿｰﾄ所在") {
    return {Key("ｿｰﾄ管理番号"), Key("ｿｰﾄ事例番号"), Key(third)};
}

std::vector<ColumnDef> t01() {
    std::vector<ColumnDef> c = {
        P("印", 3), Tx("管　理", 40, 18), Num6(), Tx("事　例", 20, 16), Num6(), Tx("土地区分", 20, 6),
        Tx("評価員", 60, 10), Tx("ログ番号", 20, 14), Tx("収集用", 20, 16), Num6(), City(),
        Tx("所在及び地番", 60, 35), Tx("取引時点", 10, 9, true), Price("土地推定価格"), Price("借地推定価格"),
        Nm("土地規模", 99999999.99, 2, true, 6), Price("土地単価"), Price("土地取引価格"),
        Nm("土地総額", 999999999999, 0, true, 12), Nm("取引総額", 999999999999, 0, true, 12),
        Corr("土地事情補正"), Corr("土地時点修正"), Corr("土地建付減価"), Corr("土地標準化補正"),
        Price("借地取引価格"), Corr("借地事情補正"), Corr("借地時点修正"), Corr("借地個別条件"),
        Corr("借地借地条件"), Tx("土地の種別", 60, 20), Tx("取引の内容", 60, 10), Tx("契約の種類", 60, 10),
        Corr("幅員"), Tx("道路の種類", 16, 10), Nm("規模", 999999999.99, 1, false, 6), Tx("最寄り駅名", 60, 10),
        Nm("最寄り駅距離", 99999.9, 1, true, 10), Tx("最寄りバス停", 60, 10), Tx("緯度", 60, 15, true),
        Tx("経度", 60, 15, true), Tx("県名", 60, 10), Tx("市区町村名", 60, 10, false, true), Tx("住居表示", 60, 30),
        Price("相続税路線価①"), Price("土地相続税路線価"), Price("土地比準価格水準"),
        Nm("土地価格比", 999.99, 2, false, 6), Price("借地相続税路線価"), Price("借地比準価格水準"),
        Nm("借地価格比", 999.99, 2, false, 6), Tx("類型", 12, 8), Tx("区域区分", 18, 10), Tx("用途地区", 6, 6),
        Tx("接面状況", 16, 8), Nm("基準容積率", 9999, 0, true, 8), Tx("防火地域", 6, 6),
        Nm("間口", 999.9, 1, false, 6), Nm("奥行", 999.9, 1, false, 6)};
    for (auto& k : sortKeys()) c.push_back(k);
    return c;
}

std::vector<ColumnDef> t02() {
    std::vector<ColumnDef> c;
    for (auto& x : t01()) {
        // The four new columns take the place of the bus stop at 38, so they stand at 38 to 41 and
        // 緯度 moves from 39 to 42. The layout ends up with 64 columns.
        if (x.title == "最寄りバス停") {
            for (const char* t : {"都心名", "高速道路IC名", "幹線道路名", "空港名"}) c.push_back(Tx(t, 60, 10));
        } else {
            c.push_back(x);
        }
    }
    return c;
}

std::vector<ColumnDef> t03() {
    // Matched by exact title against t01: a title changed there but not here would bring its
    // column back into this layout. Eleven columns go and one is added, which leaves 51 of the 61.
    static const char* const dropped[] = {"借地推定価格", "借地取引価格", "借地事情補正", "借地時点修正",
                                          "借地個別条件", "借地借地条件", "取引の内容", "契約の種類",
                                          "借地相続税路線価", "借地比準価格水準", "借地価格比"};
    std::vector<ColumnDef> c;
    for (auto& x : t01()) {
        if (std::find(std::begin(dropped), std::end(dropped), x.title) != std::end(dropped)) continue;
        c.push_back(x);
        // The bus stop column stays here, unlike in t02, and the new column follows it.
        if (x.title == "最寄りバス停") c.push_back(Tx("ＩＣ名", 60, 10));
    }
    return c;
}

std::vector<ColumnDef> koT01() {
    std::vector<ColumnDef> c = {
        P("印", 3), Tx("管　理", 40, 18), Num6(), Tx("事　例", 20, 14), Num6(), Tx("評価員名", 20, 4), City(),
        Tx("所在及び地番", 60, 16), Price("推定価格"), Price("取引価格"), Price("補正後価格"),
        Tx("取引時点", 10, 9, true), Corr("事情補正"), Nm("月率変動率", 999.99, 2, false, 6), Corr("時点修正率"),
        Corr("建付減価"), Corr("標準化補正"), Tx("土地の種別", 20, 14), Tx("類型", 12, 8), Tx("現況地目", 16, 8),
        Tx("区域区分", 18, 10), Tx("用途地区", 6, 6), Corr("幅員"), Nm("地積", 99999999.99, 2, true, 6),
        Tx("最寄駅名", 20, 10), Dist(), Tx("最寄バス停", 20, 10), Dist()};
    for (auto& k : sortKeys()) c.push_back(k);
    return c;
}

std::vector<ColumnDef> k01() {
    std::vector<ColumnDef> c = {P("印", 3), Tx("管　理", 40, 18), Num6(), Tx("土地区分", 20, 6), Tx("宅地", 20, 14),
                                 Num6("番"), Num6("号"), Price("価格", 10), Tx("区域", 60, 6), Tx("用途", 60, 6),
                                 Tx("最寄り駅名", 60, 10), Tx("都心名", 60, 10)};
    for (auto& k : sortKeys()) c.push_back(k);
    return c;
}

std::vector<ColumnDef> qvS01() {
    std::vector<ColumnDef> c = {
        P("印", 3), Tx("管　理", 40, 18), Num6(), Tx("区分", 14, 14), Tx("標準地番号", 20, 10),
        Nm("番号1", 9999, 0, false, 4, true), Nm("番号2", 99999, 0, false, 5, true), Tx("評価員名", 20, 4), City(),
        Price("収益価格(円/㎡)", 10), Price("基準階実質賃料(円/㎡)", 10), Price("基準階支払賃料(円/㎡)", 10),
        Tx("用途(現実)", 24, 10), Tx("用途(最有効)", 24, 10), Tx("区域区分", 18, 10), Tx("用途地区", 6, 6),
        Corr("幅員"), Nm("地籍", 99999999999, 0, true, 6), Price("総収益"), Price("総費用"), Price("純収益", 10),
        Price("建物等に帰属する純収益", 10), Price("土地に帰属する純収益", 10), Price("純収益単価"),
        Nm("α", 9999.9999, 4, true, 6), Price("土地の収益価格", 10)};
    for (auto& k : sortKeys("")) c.push_back(k);
    // The appraiser code comes after the sort keys, so these are columns 27 to 29 here and not the
    // last three; the code is column 30.
    c.push_back(Appraiser());
    return c;
}

std::vector<ColumnDef> s01(bool general) {
    std::vector<ColumnDef> c = {P("印", 3), Tx("管　理", 40, 18), Num6(), Tx("土地区分", 20, 10),
                                 Tx("宅地番号", 20, 10), Price("土地の収益価格(円/㎡)", 10),
                                 Price("借地権の収益価格(円/㎡)", 10)};
    // Present for S01 only, as column 8. What follows stands one column further left in S03, which
    // has 17 columns against 18, so column numbers of one set do not fit the other.
    if (general) c.push_back(Price("基準階実質賃料(円/㎡)", 10));
    for (auto& x : {Price("基準階支払賃料(円/㎡)", 10), Tx("用途(現実)", 24, 10), Tx("用途(最有効)", 24, 10),
                    Tx("区域区分", 18, 10), Tx("用途地区", 6, 6), Corr("幅員"),
                    Nm("地積", 999999999.99, 1, false, 6)})
        c.push_back(x);
    for (auto& k : sortKeys("")) c.push_back(k);
    return c;
}

std::vector<ColumnDef> s02() {
    // Used unchanged for both S02 and S04, so an edit here alters both kinds.
    std::vector<ColumnDef> c = {P("印", 3), Tx("管　理", 40, 18), Num6(), Tx("事　例", 20, 14), Num6(),
                                 Tx("土地区分", 20, 6), Tx("所在及び地番", 60, 26), Tx("建築時期", 10, 7, true),
                                 Price("土地の収益価格(円/㎡)", 10), Price("借地権の収益価格(円/㎡)", 10),
                                 Tx("土地の種別", 20, 14), Tx("構造", 12, 8), Tx("用途", 6, 6), Corr("幅員"),
                                 Nm("延床面積", 99999999.99, 2, true, 10), Tx("最寄駅名", 20, 10), Dist(),
                                 Tx("都心名", 20, 10), Dist()};
    for (auto& k : sortKeys()) c.push_back(k);
    return c;
}

std::vector<ColumnDef> z01() {
    const double big = 999999999999;
    std::vector<ColumnDef> c = {
        C("印", 3), Tx("管　理", 40, 18), Num6(), Tx("事　例", 20, 14), Num6(), Tx("評価員名", 20, 4), City(),
        Tx("所在及び地番", 60, 16), Tx("団体名", 60, 10), Tx("調査年月日", 10, 9, true),
        Nm("素地の取得価格(円/㎡)", big, 0, true, 10), Nm("素地の補修正価格(円/㎡)", big, 0, true, 10),
        Nm("造成後の補修正価格(円/㎡)", big, 0, true, 10), Nm("付帯費用後の補修正価格(円/㎡)", big, 0, true, 10),
        Nm("有効宅地化率で除した価格(円/㎡)", big, 0, true, 10), Tx("土地の種別", 20, 14), Tx("区域区分", 18, 10),
        Tx("用途地区", 6, 6), Corr("幅員"), Nm("造成全面積", big, 0, true, 10), Nm("分譲可能面積", big, 0, true, 10),
        Nm("区画数", 99999999, 0, true, 4), Nm("１画地平均面積", big, 0, true, 10), Tx("最寄駅名", 20, 10), Dist(),
        Tx("最寄バス停", 20, 10), Dist()};
    for (auto& k : sortKeys()) c.push_back(k);
    c.push_back(Appraiser());
    return c;
}

std::vector<ColumnDef> s05(bool withMark) {
    std::vector<ColumnDef> c = {withMark ? P("印", 3) : C("印", 3), Tx("管　理", 40, 18), Num6()};
    if (withMark) c.push_back(Tx("事例区分", 20, 4));
    // The elements of a braced list are const, so each one is copied into c.
    for (auto& x : {Tx("事　例", 20, withMark ? 16 : 14), Num6(), Tx("評価員名", 20, 4), City(),
                    Tx("所在及び地番", 60, 26), Tx("ﾋﾞﾙ・ｱﾊﾟｰﾄ名", 60, 16), Tx("調査年月日", 10, 9, true),
                    Tx("賃貸時点", 10, 8, true), Price("実質賃料(円/㎡)"), Price("支払賃料(円/㎡)"), Corr("事情補正"),
                    Nm("月率変動率", 999.99, 2, false, 6), Corr("時点修正率"), Corr("標準化補正"),
                    Tx("土地の種別", 20, 14), Tx("構造", 12, 8), Nm("幅員", 999.9, 1, false, 4, true),
                    Nm("延床面積", 99999999.99, 2, true, 10), Nm("契約面積", 99999999.99, 2, true, 10),
                    Tx("方位", 6, 6), Tx("間取り", 16, 6), Tx("用途", 10, 10), Tx("賃貸形式", 10, 10),
                    Tx("最寄駅名", 20, 10), Dist(), Tx("最寄バス停", 20, 10), Dist(), Tx("建築時期", 10, 9, true)})
        c.push_back(x);
    for (auto& k : sortKeys()) c.push_back(k);
    c.push_back(Appraiser());
    return c;
}

// The list window's layouts of the rental (45), new-format direct-method (38), development (32)
// and published land-price card (24) kinds. The date columns are 10 wide so that "yyyy/mm/dd"
// shows whole.
std::vector<ColumnDef> listS05() {
    // Agrees with s05(true) in its titles up to column 14. The two 補正後 columns then come in, so
    // 事情補正 is column 17 here and 15 there.
    std::vector<ColumnDef> c = {
        C("印", 3), Tx("管　理", 40, 18), Num6(), Tx("事例区分", 20, 4), Tx("事　例", 20, 16), Num6(),
        Tx("評価員名", 20, 4), City(), Tx("所在及び地番", 60, 26), Tx("ﾋﾞﾙ・ｱﾊﾟｰﾄ名", 60, 16),
        Tx("調査年月日", 10, 10, true), Tx("賃貸時点", 10, 10, true), Price("実質賃料(円/㎡)"), Price("支払賃料(円/㎡)"),
        Price("補正後実質賃料"), Price("補正後(支払賃料)"), Corr("事情補正"), Nm("月率変動率", 999.99, 2, false, 6),
        Corr("時点修正率"), Corr("標準化補正"), Tx("土地の種別", 20, 14), Tx("構造", 12, 8),
        Nm("幅員", 999.9, 1, false, 4, true), Nm("延床面積", 99999999.99, 2, true, 10),
        Nm("契約面積", 99999999.99, 2, true, 10), Tx("契約内容の階数", 20, 14), Tx("方位", 6, 6), Tx("間取り", 16, 6),
        Tx("用途", 10, 10), Tx("賃貸形式", 10, 10), Tx("最寄駅名", 20, 10), Dist(), Tx("最寄バス停", 20, 10), Dist(),
        Tx("建築時期", 10, 9, true), Nm("運用利回り", 99.99, 2, true, 6), Tx("緯度", 60, 15, true),
        Tx("経度", 60, 15, true), Tx("県名", 60, 10), Tx("市区町村名", 60, 10), Tx("GEO住所", 100, 30)};
    for (auto& k : sortKeys()) c.push_back(k);
    c.push_back(Appraiser());
    return c;
}

std::vector<ColumnDef> listQvS01() {
    // Makes a rate column whose limit follows its decimal places: two places allow -99.99 to
    // 99.99, one place -99.9 to 99.9.
    auto r = [](const char* t, int places, double w) {
        const double max = places == 2 ? 99.99 : 99.9;
        return Nm(t, max, places, true, w);
    };
    // 事例区分 and 用途(現実) are hidden but keep their places, so the numbers of the columns after them
    // count them in.
    std::vector<ColumnDef> c = {
        C("印", 3), Tx("管　理", 40, 18), Num6(), Tx("事例区分", 20, 4, false, true), Tx("区分", 14, 14),
        Tx("標準地番号", 20, 10), Nm("番号1", 9999, 0, false, 4, true), Nm("番号2", 99999, 0, false, 5, true),
        Tx("評価員名", 20, 4), City(), Price("収益価格(円/㎡)", 10), Price("基準階実質賃料(円/㎡)", 10),
        Price("基準階支払賃料(円/㎡)", 10), Tx("用途(現実)", 24, 10, false, true), Tx("用途(想定)", 24, 10),
        Tx("区域区分", 18, 10), Tx("用途地域", 6, 6), Corr("幅員"), Nm("地積", 999999999.99, 2, false, 6),
        Price("総収益"), Price("総費用"), Price("純収益", 10), Price("建物等に帰属する純収益", 10),
        Price("土地に帰属する純収益", 10), Price("純収益単価"), Nm("α", 9999.9999, 4, true, 6),
        Price("土地の収益価格", 10), r("ｒ：基本利率", 1, 6), r("ｇ：賃料の変動率", 1, 8), r("ｍ：未収入期間", 1, 8),
        r("ｒ：基本利率(借地権)", 1, 8), r("ｇ：賃料の変動率(借地権)", 1, 10), r("ｒ：運用利回り", 2, 8),
        r("建物公租公課税率", 2, 8)};
    for (auto& k : sortKeys("")) c.push_back(k);
    c.push_back(Appraiser());
    return c;
}

std::vector<ColumnDef> listZ01() {
    const double big = 999999999999;
    std::vector<ColumnDef> c = {
        C("印", 3), Tx("管　理", 40, 18), Num6(), Tx("事例区分", 20, 4), Tx("事　例", 20, 16), Num6(),
        Tx("評価員名", 20, 4), City(), Tx("所在及び地番", 60, 16), Tx("団体名", 60, 10), Tx("調査年月日", 10, 10, true),
        Nm("素地の取得価格(円/㎡)", big, 0, true, 10), Nm("素地の補修正価格(円/㎡)", big, 0, true, 10),
        Nm("造成後の補修正価格(円/㎡)", big, 0, true, 10), Nm("付帯費用後の補修正価格(円/㎡)", big, 0, true, 10),
        Nm("有効宅地化率で除した価格(円/㎡)", big, 0, true, 10), Tx("土地の種別", 20, 14), Tx("区域区分", 18, 10),
        Tx("用途地区", 6, 6), Corr("幅員"), Nm("造成全面積", big, 0, true, 10), Nm("分譲可能面積", big, 0, true, 10),
        Nm("区画数", 99999999, 0, true, 4), Nm("１画地平均面積", big, 0, true, 10), Tx("最寄駅名", 20, 10), Dist(),
        Tx("防火地域", 6, 6), Dist()};
    for (auto& k : sortKeys()) c.push_back(k);
    c.push_back(Appraiser());
    return c;
}

std::vector<ColumnDef> listK01() {
    // 価格時点 is inserted as column 8, so 価格 is column 9 here and column 8 in k01.
    std::vector<ColumnDef> c = {
        C("印", 3), Tx("管　理", 40, 18), Num6(), Tx("土地区分", 20, 6), Tx("宅地", 20, 14), Num6("番"), Num6("号"),
        Tx("価格時点", 10, 9, true), Price("価格", 10), Tx("区域", 60, 6), Tx("用途", 60, 6), Tx("最寄り駅名", 60, 10),
        Tx("都心名", 60, 10), Tx("所在地", 60, 26), Tx("住居表示", 60, 20), Nm("地積", 99999999.99, 2, true, 6),
        Tx("緯度", 60, 15), Tx("経度", 60, 15), Tx("市区町村ｺｰﾄﾞ", 60, 15, false, true),
        Tx("市区町村名", 60, 15, false, true), Tx("周辺の土地の利用の現況", 60, 15, false, true)};
    for (auto& k : sortKeys()) c.push_back(k);
    return c;
}

// The list window's layout of a transaction kind: the wizard's columns with 建物単価 after 取引総額,
// 規模 headed 規模（地積） and the tick column a check box.
std::vector<ColumnDef> listLayout(std::vector<ColumnDef> wizard) {
    std::vector<ColumnDef> c;
    // The list was passed by value, so the changes made to x do not reach the wizard's own layout.
    for (auto& x : wizard) {
        if (x.title == "印") x = C("印", 3);
        // The whole title is compared, so 土地規模 is left as it is.
        if (x.title == "規模") {
            x.title = "規模（地積）";
            x.width = 10;
        }
        c.push_back(x);
        // Comes right after 取引総額 is copied: column 21 for T01 and T02, and column 20 for T03,
        // where 借地推定価格 is missing before it. Each layout grows by one, T01 from 61 to 62.
        if (x.title == "取引総額") c.push_back(Price("建物単価"));
    }
    return c;
}

std::map<SetId, ColumnSet> buildSets() {
    std::map<SetId, ColumnSet> m;
    // The last argument becomes lockData, which is true for QvS01, Z01 and CoS05 only. An id added
    // twice would keep the later layout.
    auto add = [&](SetId id, std::vector<ColumnDef> cols, bool lock) { m[id] = ColumnSet{id, std::move(cols), lock}; };
    add(SetId::T01, t01(), false);
    add(SetId::T02, t02(), false);
    add(SetId::T03, t03(), false);
    add(SetId::KoT01, koT01(), false);
    add(SetId::K01, k01(), false);
    add(SetId::QvS01, qvS01(), true);
    add(SetId::S01, s01(true), false);
    add(SetId::S03, s01(false), false);
    add(SetId::S02, s02(), false);
    add(SetId::S04, s02(), false);
    add(SetId::Z01, z01(), true);
    add(SetId::S05, s05(true), false);
    add(SetId::CoS05, s05(false), true);
    add(SetId::ListT01, listLayout(t01()), false);
    add(SetId::ListT02, listLayout(t02()), false);
    add(SetId::ListT03, listLayout(t03()), false);
    add(SetId::ListS05, listS05(), false);
    add(SetId::ListQvS01, listQvS01(), false);
    add(SetId::ListZ01, listZ01(), false);
    add(SetId::ListK01, listK01(), false);
    return m;
}

std::string limitText(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

}  // namespace

// Gives the 1-based grid column, or 0 if the title is absent. Callers should test for 0, since it
// is also a column number the grid accepts. A repeated title gives its first column: 番号 in T01 is
// 3, not 5 or 10.
int ColumnSet::column(const std::string& title) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].title == title) return static_cast<int>(i) + 1;
    return 0;
}

const ColumnSet& columnSet(SetId id) {
    // Built at the first call and kept until the program ends, so the returned references stay
    // valid. at() throws std::out_of_range for an id that buildSets did not add, so a new SetId
    // needs its line there.
    static const std::map<SetId, ColumnSet> sets = buildSets();
    return sets.at(id);
}

void ApplyColumnSet(core::ClaSpread& spd, const ColumnSet& set) {
    // The wrapper must already be attached to a grid, as SetJireiListHeader does with StartObject
    // before calling this.
    forms::Grid& g = *spd.Spd;
    const int n = set.count();
    const bool redraw = g.ReDraw();
    g.setReDraw(false);
    // Applying a layout removes all rows, so it belongs before a fill.
    g.setMaxRows(0);
    g.setMaxCols(n);
    // Keeps the tick and the two key columns in view while the rest scrolls sideways.
    g.setColsFrozen(3);
    g.setOperationMode(3);
    for (int c = 1; c <= n; ++c) {
        const ColumnDef& s = set.columns[static_cast<std::size_t>(c - 1)];
        g.SetText(c, 0, s.title);
        // Row -1 addresses the whole column. The grid has no rows at this point, so the cell type
        // cannot be set row by row.
        switch (s.cell) {
        case CellKind::Text:
            spd.SetupCellTypeEdit(c, -1, s.right ? 1 : 0, s.length, 6, 1, false);
            break;
        case CellKind::Number:
            // The upper limit is passed before the lower one, the reverse of their order in
            // ColumnDef, and both go in as text.
            spd.SetupCellTypeFloat(c, -1, 1, limitText(s.max), limitText(s.min), s.places, false, s.separator);
            break;
        case CellKind::Check:
            spd.SetupCellTypeCheck(c, -1, true, "");
            break;
        case CellKind::Plain:
            break;
        }
        spd.ColWidth(c, s.width);
    }
    spd.RowHeight(0, 20);
    // Set for shown columns too, so that one hidden by the previous layout becomes visible again.
    for (int c = 1; c <= n; ++c) g.setColHiddenAt(c, set.columns[static_cast<std::size_t>(c - 1)].hidden);
    for (int c = 1; c <= n; ++c) {
        // Column 1 stays unlocked even in a locked set, so the tick can still be changed. In the
        // other sets the call clears the lock on every column.
        spd.CellLock(c, -1, set.lockData && c >= 2);
        spd.CellForeColor(c, -1, 0);
        spd.CellVAlign(c, -1, 2);
    }
    // Puts back the state found on entry, so a caller that had turned drawing off keeps it off.
    g.setReDraw(redraw);
}

}  // namespace caselist
