/*
 * Describes the tables and fields of the direct-method, rental and development cases as data for
 * the shared flat-case code. Private builders assemble each layout from fixed lists plus numbered
 * series of fields, and the public functions return one lasting object for each. The field names
 * are the keys by which case values are matched, so they must agree with the database to the
 * character, full-width digits included. A small lookup at the end names the file, table and rows
 * of the drawing scale for two of the kinds.
 */
#include "cases/flat_layouts.h"

#include <string>

namespace cases {

namespace {

using store::Dbl;
using store::Int;
using store::Memo;
using store::Txt;

// Appends one full-width digit, so 算出区分 with 3 gives 算出区分３. n indexes the digit table directly and
// must lie in 0 to 9; larger numbers go through wideNumber.
std::string numbered(const char* base, int n) {
    static const char* const digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    return std::string(base) + digits[n];
}

FlatLayout directMethod() {
    // The fourth table name stays empty, as it does for the rental layout; only the development
    // layout names a fourth table.
    FlatLayout l{"直接法１", "直接法２", "直接法３", "", {}, {}};
    auto& f = l.caseFields;
    f = {Int("一般大規模区分"), Int("宅地区分"), Txt("KEY和暦", 4), Txt("宅地番号", 20), Txt("評価員", 20),
         Txt("分科会", 16), Txt("用途１", 24), Txt("用途２", 24), Txt("構造１", 6), Txt("構造２", 6),
         Txt("区域区分", 10), Txt("用途地域", 6), Txt("地域地区", 12), Txt("地域地区２", 12),
         Txt("その他地域地区", 16), Txt("防火区分", 6), Txt("道路種類", 10), Txt("最有効使用の判定", 255),
         Txt("有効率の理由", 40)};
    // The three fields of one number are added together before the next number follows, so the
    // list runs １, １, １, ２ and so on rather than field by field.
    for (int n = 1; n <= 3; ++n) {
        f.push_back(Txt(numbered("㎡管理番号", n), 40));
        f.push_back(Txt(numbered("事例番号", n), 20));
        f.push_back(Int(numbered("地域スラッシュ", n)));
    }
    for (int n = 1; n <= 7; ++n) f.push_back(Txt(numbered("算出区分", n), 4));
    for (auto& x : {Txt("その他収入", 60), Txt("公租公課", 40), Txt("貸倒れ準備金", 40), Txt("その他費用", 40), Memo("備考")})
        f.push_back(x);
    for (int n = 1; n <= 7; ++n) f.push_back(Txt(numbered("収益用途", n), 24));
    for (auto& x : {Txt("共益費の算出根拠", 64), Txt("貸倒損失の算出根拠", 46), Int("基準建ぺい率手入力"),
                    Int("基準容積率手入力")})
        f.push_back(x);
    return l;
}

// With older set, the layout stops at 備考 and lacks the thirteen fields added below, so that the
// code does not name columns an older file does not have.
FlatLayout rental(bool older) {
    FlatLayout l{"賃貸事例１", "賃貸事例２", "賃貸事例３", "", {}, {}};
    l.caseFields = {
        Txt("KEY和暦", 4),        Txt("事例番号", 20),      Txt("評価員", 20),         Txt("分科会", 16),
        Txt("調査和暦", 4),       Txt("郵便検索", 6),       Txt("郵便番号", 7),        Txt("所在地番", 60),
        Txt("住居表示", 60),      Txt("ビルアパート名", 40), Txt("付近目標物", 30),     Txt("土地の種別", 20),
        Txt("階層１", 4),         Txt("階層２", 4),         Txt("方位", 4),            Txt("間取り", 16),
        Txt("賃貸和暦", 4),       Txt("契約用途", 10),      Txt("契約用途他", 30),     Txt("契約賃貸", 10),
        Txt("契約賃貸他", 20),    Txt("契約内装", 10),      Txt("契約内装他", 20),     Txt("水道", 10),
        Txt("ガス", 10),          Txt("下水道", 10),        Txt("設備他", 60),         Txt("事情の有無", 2),
        Txt("事情の内容", 18),    Txt("建物用途", 36),      Txt("品等", 4),            Txt("構造", 6),
        Txt("その他構造", 14),    Txt("建築和暦", 4),       Txt("建築区分", 4),        Txt("駅前区分", 12),
        Txt("接面状況", 8),       Txt("最寄り駅線", 20),    Txt("最寄り駅", 20),       Txt("最寄り駅方位", 4),
        Txt("最寄りバス停", 20),  Txt("最寄りバス停方位", 4), Txt("自然環境", 60),      Txt("周辺利用状況", 72),
        Txt("区域区分", 18),      Txt("用途地域", 6),       Txt("付近標準地", 20),     Txt("付近基準地", 20),
        Memo("特記事項"),         Memo("備考")};
    if (!older)
        for (auto& x : {Int("事例区分"), Txt("所在地番カナ", 100), Dbl("緯度"), Dbl("経度"), Int("公開サイン"),
                        Int("事例区分公開"), Txt("共益費との関係", 40), Txt("駐車場料金との関係", 40), Txt("賃料水準", 10),
                        Txt("契約形態", 10), Txt("ＯＡフロアー", 10), Txt("オートロック", 10), Txt("ＥＶ", 10)})
            l.caseFields.push_back(x);
    return l;
}

// Turns each decimal digit into its full-width form through numbered with an empty base: 12
// becomes １ and then ２, giving １２. Only for n of 0 or more, since a minus sign would index outside
// the digit table.
std::string wideNumber(int n) {
    std::string s;
    for (char ch : std::to_string(n)) s += numbered("", ch - '0');
    return s;
}

FlatLayout development() {
    FlatLayout l{"造成１", "造成２", "造成３", "造成補正", {}, {}};
    auto& f = l.caseFields;
    f = {Int("一般大規模区分"), Txt("KEY和暦", 4), Txt("事例番号", 20), Txt("評価員", 20), Txt("分科会", 16),
         Txt("調査和暦", 4), Txt("所在地番", 60), Txt("印刷用所在", 60), Txt("団体名", 30), Txt("土地の種別", 20),
         Txt("主要道路種類", 8), Txt("主要道路名", 30), Txt("利用の現況", 70), Txt("付近標準地", 20),
         Txt("付近基準地", 20), Txt("素地契約当事者", 8), Txt("素地その他収集源", 24), Txt("造成契約当事者", 8),
         Txt("造成その他収集源", 24), Txt("取引和暦１", 4), Txt("取引和暦２", 4), Txt("現況地目", 16),
         Txt("事情の有無", 2), Txt("事情の内容", 8), Txt("限定価格", 16), Txt("その他事情", 18), Txt("造成和暦１", 4),
         Txt("造成和暦２", 4), Txt("販売和暦１", 4), Txt("販売和暦２", 4), Txt("地域の特性", 100), Txt("街路方位", 4),
         Int("街路接面道路"), Txt("歩道の状態", 2), Txt("舗装の状態", 12), Txt("街路種類", 8), Txt("道路名", 24),
         Txt("系統連続性", 10), Txt("最寄り駅線", 20), Txt("最寄り駅", 20), Txt("最寄り駅方位", 4),
         Txt("最寄りバス停", 20), Txt("最寄りバス停方位", 4), Txt("最寄り公共施設", 20), Txt("最寄り商業施設", 20),
         Txt("最寄りその他", 28), Txt("日照通風等", 4), Txt("地質地盤地勢等", 4), Txt("眺望景観等", 4),
         Txt("隣接不動産", 40), Txt("水道", 10), Txt("ガス", 10), Txt("下水道", 10), Txt("周辺地域の状況", 60),
         Txt("市街化進行の程度", 60), Txt("嫌悪施設", 20), Txt("環境その他", 100), Txt("高低差", 4), Txt("傾斜度", 2),
         Txt("傾斜向", 4), Txt("形状", 16), Txt("接面状況", 8), Txt("接面方位１", 4), Txt("接面舗装１", 6),
         Txt("接面方位２", 4), Txt("接面舗装２", 6), Txt("接面方位３", 4), Txt("接面舗装３", 6), Txt("画地その他", 26),
         Txt("区域区分", 18), Txt("主たる用途地域", 6), Txt("地域地区１", 16), Txt("その他の時１", 16),
         Txt("地域地区２", 16), Txt("その他の時２", 16), Txt("地域地区３", 16), Txt("その他の時３", 16),
         Txt("地域地区４", 16), Txt("その他の時４", 16), Txt("防火地域", 6), Txt("その他特記事項", 100), Memo("備考")};
    // Runs past 9, hence wideNumber: the series goes from 直接項目１ to 直接項目１２.
    for (int n = 1; n <= 12; ++n) f.push_back(Txt("直接項目" + wideNumber(n), 18));
    for (int n = 1; n <= 9; ++n) f.push_back(Txt("間接項目" + wideNumber(n), 18));
    for (int n = 1; n <= 7; ++n) f.push_back(Txt("付帯項目" + wideNumber(n), 18));
    for (auto& x : {Txt("郵便検索", 6), Txt("郵便番号", 7), Int("事例区分公開")}) f.push_back(x);
    // Six fields in all, 造成標準内容１ to ３ and then 付帯標準内容１ to ３, kept apart from the case fields in
    // sideFields.
    for (const char* side : {"造成標準内容", "付帯標準内容"})
        for (int n = 1; n <= 3; ++n) l.sideFields.push_back(Txt(numbered(side, n), 24));
    return l;
}

}  // namespace

// Built on the first call and kept for the whole run. The constant address matters as much as the
// content, because the record of what a card showed is looked up by the layout's address.
const FlatLayout& developmentLayout() {
    static const FlatLayout l = development();
    return l;
}

const FlatLayout& directMethodLayout() {
    static const FlatLayout l = directMethod();
    return l;
}

const FlatLayout& rentalLayout(bool olderLayout) {
    // Two separate objects, so a record noted under one rental layout is not found under the
    // other; load, note and save of a case have to choose the same olderLayout.
    static const FlatLayout current = rental(false);
    static const FlatLayout older = rental(true);
    return olderLayout ? older : current;
}

// Answers only for 賃貸 and 造成, matched exactly; any other kind gives null, which the caller must
// check. The result points to static data and is not to be freed.
const DrawingScaleRows* drawingScaleRows(const std::string& kind) {
    static const DrawingScaleRows rental{"SO_S05.MDB", "賃貸事例２", 2, 23, 24};
    static const DrawingScaleRows development{"Qv_SO_Z01.MDB", "造成２", 3, 15, 16};
    if (kind == "賃貸") return &rental;
    if (kind == "造成") return &development;
    return nullptr;
}

}  // namespace cases
