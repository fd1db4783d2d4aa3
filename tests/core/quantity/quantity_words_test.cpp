// What the words beside a figure name, as the screens caption their figures: the captions below
// are the screens' own (a box's caption before and after it; a cell's row label, unit and heading).
#include <gtest/gtest.h>

#include "core/quantity/quantity_words.h"
#include "platform/forms/figure_words.h"

namespace {

using core::Quantity;

struct Case {
    const char* before;
    const char* after;
    const char* heading;
    Quantity named;
    const char* rowLabel = "";
};

void expectNamed(const Case* first, const Case* last) {
    for (const Case* c = first; c != last; ++c) {
        const forms::FigureWords w{c->before, c->after, c->heading, c->rowLabel};
        EXPECT_EQ(core::QuantityNamed(w), c->named) << "[" << c->before << "] [" << c->after << "] [" << c->heading << "]";
        // The forms layer asks the same, installed as the core is linked.
        EXPECT_EQ(forms::NeverBelowZero(w), c->named != Quantity::Other) << c->before;
    }
}

}  // namespace

// Areas, amounts of money and codes: by the unit after the figure, a unit or word ending its label,
// a code named anywhere in it; a caption that starts with the unit of the figure before it names
// this one by what follows, one that ends in "＝" leaves it to the unit.
TEST(QuantityWords, AreasAmountsAndCodesByTheirUnitOrLabel) {
    const Case cases[] = {
        {"規　　模", "㎡", "", Quantity::Area},
        {"標準的な土地の規模", "㎡ ※直接法ｶｰﾄﾞの地積", "", Quantity::Area},
        {"造成全面積㎡", "分譲可能面積㎡", "", Quantity::Area},
        {"（うち私道㎡）", "間口ｍ", "", Quantity::Area},
        {"地積(㎡)", "間口(m)", "", Quantity::Area},
        {"取引価格等　土地", "円　（", "", Quantity::Money},
        {"取引価格", "×100／", "", Quantity::Money},
        {"＝ 推定価格", "", "", Quantity::Money},
        {"比準価格 (円/㎡)", "", "", Quantity::Money},
        {"駐車場単価(円/台)", "台数", "", Quantity::Money},
        {"／100 時点修正 ＝", "円/㎡", "", Quantity::Money},
        {"地域格差 ＝", "円/㎡", "", Quantity::Money},
        {"円 − 総費用", "円 ＝ 純収益", "", Quantity::Money},
        {"取引地積", "㎡", "", Quantity::Area},
        {"㎡", "円", "", Quantity::Money},
        // The land price the corrections start from: a price, not an amount of correction.
        {"★ 更地価格等補正", "円／㎡", "", Quantity::Money},
        {"補修正後の価格 円／㎡", "", "", Quantity::Money},
        // Rents, taxes, costs and incomes the rule once missed.
        {"月額支払賃料", "基準階", "", Quantity::Money},
        {"③公租公課 建物", "支払地代(円/㎡)", "", Quantity::Money},
        {"支払地代", "初期投資額", "", Quantity::Money},
        {"①修繕費", "満室総収益", "", Quantity::Money},
        {"伐採工事費", "抜根処理工事費", "", Quantity::Money},
        {"⑤取壊費用積立金", "", "", Quantity::Money},
        {"⑫その他の収入", "⑬貸倒れ損失", "", Quantity::Money},
        {"①総収益", "②総費用", "", Quantity::Money},
        {"県ｺｰﾄﾞ", "市区町村ｺｰﾄﾞ", "", Quantity::Code},
        {"規定評価員コード", "", "", Quantity::Code},
        // Grid cells: the column's heading, the row's label, the unit beside.
        {"住宅地-1", "", "概 報 評 価 額 （千円）", Quantity::Money},
        {"", "", "標準地の地積", Quantity::Area},
        {"", "", "コード", Quantity::Code},
        {"地積", "㎡", "(1)", Quantity::Area},
        {"土地取引価格", "円/㎡以上", "", Quantity::Money},
        {" 支払賃料（基準階） （円/ｍ2）", "～", "設定値", Quantity::Money},
    };
    expectNamed(std::begin(cases), std::end(cases));
}

// Distances and numbers that name or count something: by the unit after the figure (ｍ, ㎞), a word
// ending its label (距離, 幅員, 間口, 奥行; 番号, 件数, 区画数, 年数), a grid's heading ("道路距離m"). A
// height (標高, 高低差) is none of them: it may be below 0 though its unit is ｍ.
TEST(QuantityWords, DistancesAndNumbersByTheirUnitOrLabel) {
    const Case cases[] = {
        {"道路距離", "ｍ", "", Quantity::Distance},
        {"駅から", "ｍ", "", Quantity::Distance},
        {"都心への距離", "", "", Quantity::Distance},
        {"都心への距離", "へ", "", Quantity::Distance},
        {"道路幅員", "ｍ", "", Quantity::Distance},
        {"間　　口", "ｍ　奥　行", "", Quantity::Distance},
        {"ｍ　奥　行", "ｍ", "", Quantity::Distance},
        {"前面道路の幅員", "m", "", Quantity::Distance},
        {"", "", "道路距離m", Quantity::Distance},
        {"接続道路までの距離", "㎞", "", Quantity::Distance},
        // Named by the row's label alone: "都心への距離 [place] へ [figure] [unit]".
        {"へ", "", "", Quantity::Distance, "都心への距離"},
        {"ＩＣから", "", "", Quantity::Distance, "ＩＣからの距離"},
        {"最高限度（", "）ｍ", "", Quantity::Other, "高 度 制 限"},
        {"", "", "", Quantity::Other, "高低差"},
        // A row's label names no money or area of a figure its own words leave unnamed.
        {"×100／", "", "", Quantity::Other, "取引価格"},
        {"管理番号", "", "", Quantity::Count},
        {"整理番号", "", "", Quantity::Count},
        {"区画数", "区画", "", Quantity::Count},
        {"償却年数", "運用利回り(%)", "", Quantity::Count},
        {"", "", "件数", Quantity::Count},
        {"標高", "ｍ", "", Quantity::Other},
        {"高低差", "ｍ", "", Quantity::Other},
        {"接面道路との高低差", "m", "", Quantity::Other},
    };
    expectNamed(std::begin(cases), std::end(cases));
}

// What may be below 0: a difference, a balance, what is left over (however its caption is spaced or
// wherever in it the words stand, a leading unit of the figure before or an "＝" around them), a
// rate however its label names an amount, and what no word names.
TEST(QuantityWords, DifferencesBalancesRatesAndTheRestMayBeBelowZero) {
    const Case cases[] = {
        {"円 ＝ 純収益", "円", "", Quantity::Other},
        {"円 ＝ 純　収　益", "円", "", Quantity::Other},
        {"円　土地に帰属する純収益", "円", "", Quantity::Other},
        {"円　借地権に帰属する純収益", "円", "", Quantity::Other},
        {"純　収　益", "円", "", Quantity::Other},
        {"建物に帰属する純収益", "円　土地に帰属する純収益", "", Quantity::Other},
        {"土地に帰属する純収益 ＝", "円/㎡", "", Quantity::Other},
        {"事例地に帰属する純収益", "円/㎡ × 100／", "", Quantity::Other},
        {"賃　料　差　額", "円/㎡", "", Quantity::Other},
        {"調　　整　　額 （取引の対象となる部分）", "円/㎡", "", Quantity::Other},
        {"(51) 差引額 (46)－(50)", "円/㎡", "", Quantity::Other},
        {"価格の増減", "円", "", Quantity::Other},
        {"年間収支", "千円", "", Quantity::Other},
        {"補正額", "円", "", Quantity::Other},
        {"", "円", "差額", Quantity::Other},
        {"借地権/鑑定評価額", "％", "", Quantity::Other},
        {"基準建蔽率(%)", "指定容積率(%)", "", Quantity::Other},
        {"修繕費率(%)", "①修繕費", "", Quantity::Other},
        {"ｒ運用利回り", "ｎ償却期間", "", Quantity::Other},
        {"賃料の変動率（％）", "", "設定値", Quantity::Other},
        {"修繕費（％）", "", "設定値", Quantity::Other},
        {"取引価格", "", "変動率(%)", Quantity::Other},
        {"円/㎡ × 100／", "事情補正 ×", "", Quantity::Other},
        {"価格時点(年)", "県ｺｰﾄﾞ", "", Quantity::Other},
        {"円", "", "", Quantity::Other},
        {"", "", "", Quantity::Other},
    };
    expectNamed(std::begin(cases), std::end(cases));
}
