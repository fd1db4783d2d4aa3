/*
 * Lays out the conditions of a standard land lease as running sentences with option buttons, check
 * boxes, a storeys box and a yearly rent box set into them. The base page is given ranges for the
 * one text and the one number; putExtra and getExtra carry the options and check boxes to and from
 * the stored page. Typing a rent also switches off the 不明 option, as the two exclude each other.
 */
#include "sheets/SO_09.h"

#include <vector>

#include "platform/forms/message_box.h"
#include "store/page_values.h"

namespace sheets {

namespace {

// The button index is also the storage key: option i is kept under {2, i}. Renumbering the buttons
// would change what pages already stored mean.
constexpr int kSo09Options = 11;   // SSOption1(0)-(10), 頁番号 2
constexpr int kSo09Checks = 2;     // SSCheck1(0)-(1), 頁番号 3

SheetTraits so09Traits(const AnnexTwin& twin) {
    SheetTraits s;
    s.formName = twin.page;
    s.series = twin.series;
    s.caption = twin.caption;
    s.numberFirst = 1;
    s.numberLast = 1;
    s.textFirst = 1;
    s.textLast = 1;
    // The options and check boxes are kept beside the ranges (頁番号 2 options, 3 check boxes).
    s.afterLoad = {AfterLoad::PageMenu};
    s.leaseholdFilter = 0;
    s.leaseholdFilterSlot = twin.everyLandSlot;
    // As Enter acts as Tab, the tab order shared out in buildLayout is also the path Enter takes.
    s.enterAsTab = true;
    s.clipboardTools = true;
    return s;
}

}  // namespace

SO_09::SO_09() : SO_09(AnnexTwin{}) {}

SO_09::SO_09(const AnnexTwin& twin) : SheetPage(so09Traits(twin)) {
    sspPage.add(0).setParent(&SSScrollMain);
    buildLayout();
    finishWindow();
}

void SO_09::buildLayout() {
    using forms::stretch;
    forms::Panel& body = subPage(0);
    const char* captions[kSo09Options] = {"地上権", "賃借権", "堅固", "非堅固", "売主負担", "買主負担",
                                          "その他", "地上権で名義書換料の負担なし", "書面", "口頭", "不明"};
    // The frames split the options into questions: 0-1, 2-3, 4-7 and 8-9. Option 10 sits alone in
    // SSFrame5 with no neighbour to replace it, so the rent handler below has to switch it off.
    forms::Control* frames[kSo09Options] = {&SSFrame1, &SSFrame1, &SSFrame2, &SSFrame2, &SSFrame3, &SSFrame3,
                                            &SSFrame3, &SSFrame3, &SSFrame4, &SSFrame4, &SSFrame5};
    for (forms::Control* f : {static_cast<forms::Control*>(&SSFrame1), static_cast<forms::Control*>(&SSFrame2),
                              static_cast<forms::Control*>(&SSFrame3), static_cast<forms::Control*>(&SSFrame4),
                              static_cast<forms::Control*>(&SSFrame5)})
        f->setParent(&body);
    for (int i = 0; i < kSo09Options; ++i) {
        auto& o = SSOption1.add(i);
        o.setCaption(captions[i]);
        o.setParent(frames[i]);
    }
    SSOption1[10].setTabStop(false);
    auto& storeys = ImText1.add(1);
    storeys.setMaxLength(10);
    storeys.setParent(&body);
    auto& rent = ImNumber1.add(1);
    rent.setFormat("###,###,###,###");
    rent.setParent(&body);
    // A rent typed (0 included) replaces "不明"; an emptied box leaves it as it is, and so does a
    // rent below 0 on the large-factory page.
    ImNumber1.onChange([this](int i) {
        // While a page is loading, a stored rent must not clear a 不明 that was stored with it.
        if (i != 1 || isLoading() || ImNumber1[1].isNull()) return;
        if (traits().series == Series::LargeFactory && ImNumber1[1].value() < 0) return;
        if (SSOption1[10].value()) SSOption1[10].setValue(false);
    });
    SSCheck1.add(0).setCaption("(ｲ)．賃借権の場合は、賃借権の登記はないが、建物の登記はなされているもの。");
    SSCheck1.add(1).setCaption("(ﾛ)．地上権の場合は、地上権の登記がなされていないもの。");
    for (int i = 0; i < kSo09Checks; ++i) SSCheck1[i].setParent(&body);
    CSCmdBtn1.add(0).setCaption("画面クリア");
    CSCmdBtn1[0].setParent(&body);
    CSCmdBtn1.onClick([this](int i) {
        if (i == 0) ClearPage();
    });

    // Tab order as the page reads, top to bottom (Enter moves along it); the page's own controls were
    // made in one run, so their serials are the numbers to share out.
    {
        std::vector<forms::Control*> order;
        for (int i : {0, 1, 2, 3}) order.push_back(&SSOption1[i]);
        order.push_back(&ImText1[1]);
        for (int i : {4, 5, 6, 7}) order.push_back(&SSOption1[i]);
        order.push_back(&ImNumber1[1]);
        order.push_back(&SSOption1[10]);
        for (int i : {8, 9}) order.push_back(&SSOption1[i]);
        for (int i = 0; i < kSo09Checks; ++i) order.push_back(&SSCheck1[i]);
        // Fifteen controls share fifteen consecutive numbers. If option 0 has 20, the storeys box
        // gets 24, the rent 29, 不明 30 and 書面 31. A control created in between would have its own
        // number handed to another, so it has to join the list.
        int tab = SSOption1[0].tabIndex();
        for (forms::Control* c : order) c->setTabIndex(tab++);
    }

    // The options are first set out inside their frames; the rows further down then place each
    // frame as one item in the middle of a sentence.
    row({&SSOption1[0], &SSOption1[1]}, &SSFrame1);
    row({&SSOption1[2], &SSOption1[3]}, &SSFrame2);
    row({&SSOption1[4], &SSOption1[5], &SSOption1[6], &SSOption1[7]}, &SSFrame3);
    row({&SSOption1[8], &SSOption1[9]}, &SSFrame4);
    row({&SSOption1[10]}, &SSFrame5);

    row({stretch(), &CSCmdBtn1[0]}, &body);
    row({"標準地の属する地域（以下、「当該地域」という。）における借地権の取引慣行等の調査から、"}, &body);
    row({"以下のイ～ワの条件により、当該地域における土地の標準的使用を前提とした継続状態にある"}, &body);
    row({"賃貸借契約等の借地権（借地借家法の施行前に設定された借地権）の鑑定評価"}, &body);
    row({"イ　借地権の種別　当該地域における標準的契約形態", &SSFrame1, "による。", stretch()}, &body);
    row({"ロ　建物は当該地域の標準的な使用建物", &SSFrame2, "の", &ImText1[1], "階建による。", "※数値で入力", stretch()},
        &body);
    row({"ハ　転借地でないもの。"}, &body);
    row({"ニ　借地権の存続期間内において、建物の建替の必要のないもの。"}, &body);
    row({"ホ　借地契約の残存期間が近い将来において更新の必要性が生じてないもの。"}, &body);
    row({"ヘ　名義書換料の負担区分は当該地域の慣行", &SSFrame3, "に基づく。", stretch()}, &body);
    row({"ト　転借権価格の発生要因は当該地域の標準的な実態に基づくもの。"}, &body);
    row({"チ　当該地域の標準的借地権が賃借権の場合は、無断増改築禁止、無断譲渡転賃禁止等、一般的と認められる特約以外の特約の"},
        &body);
    row({"　　ないもの。"}, &body);
    row({"リ　借地契約期間及び契約年限は、当該建物の区分に応じて堅固建物の所有を目的とする場合は３０年、その他の建物の所有を目的"},
        &body);
    row({"　　とする場合は２０年。"}, &body);
    row({"ヌ　賃料水準は当該地域の標準的使用の建物の所有を目的とする標準的な支払賃料等〔実際支払賃料のほかに預り金等の一時金"},
        &body);
    row({"　　の授受がある場合にはその運用益を実際支払賃料に加算して求めたもの。〕であり、（年額", &ImNumber1[1], "円／㎡）。",
         stretch()},
        &body);
    row({"　　", &SSFrame5, stretch()}, &body);
    row({"ル　契約の形式は当該地域の標準的な形式に基づくものであり、", &SSFrame4, "のもの。", stretch()}, &body);
    row({"ヲ　登記の有無"}, &body);
    row({&SSCheck1[0], stretch()}, &body);
    row({&SSCheck1[1], stretch()}, &body);
    row({"ワ　賃料改定の実現性とその程度、契約締結の経緯、契約に当たって授受された一時金の額及びこれに関する契約条件及び将来"},
        &body);
    row({"　　見込まれる一時金の額及びこれに関する契約条件については、当該地域の標準的な実態又は当該地域の慣行等に基づくもの。"},
        &body);
}

// Any answer but OK leaves the page as it is. Both ranges start at 1, so DATA_CLA(1, 1) clears
// from the first number and the first text on.
void SO_09::ClearPage() {
    HidePickList();
    if (forms::MsgBox("画面をクリアしますか？", forms::vbQuestion | forms::vbOKCancel) != forms::vbOK) return;
    DATA_CLA(1, 1);
}

// A fresh page starts with no option chosen, 不明 included, so an unanswered question can be told
// from an answered one.
void SO_09::setDefaults() {
    for (auto& o : SSOption1) o.setValue(false);
}

// Options that are off are passed on as 0 and not left out: with 地上権 chosen, {2, 0} is 1 and {2,
// 1} is 0. A check box counts as 1 in state 1 and as 0 in any other state.
void SO_09::putExtra(store::PageValues& v) {
    for (int i = 0; i < kSo09Options; ++i) put(v, {2, double(i)}, SSOption1[i].value() ? 1.0 : 0.0, SSOption1[i]);
    for (int i = 0; i < kSo09Checks; ++i) put(v, {3, double(i)}, SSCheck1[i].value() == 1 ? 1.0 : 0.0, SSCheck1[i]);
}

void SO_09::getExtra(const store::LoadedPage& page) {
    const store::PageValues& v = page.values;
    // Options are cleared first and then switched on where the record says so, so nothing remains
    // from the land shown before, even if the record has no options. The check boxes need no such
    // step, as each is set to 1 or 0 directly.
    for (auto& o : SSOption1) o.setValue(false);
    for (int i = 0; i < kSo09Options; ++i)
        if (v.checked({2, double(i)})) SSOption1[i].setValue(true);
    for (int i = 0; i < kSo09Checks; ++i) SSCheck1[i].setValue(v.checked({3, double(i)}) ? 1 : 0);
}

}  // namespace sheets
