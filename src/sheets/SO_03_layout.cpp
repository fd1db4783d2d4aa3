// SO_03: its boxes (formats, lengths) and the layout of its two sub-pages.
#include "sheets/SO_03.h"

#include "core/common/date_boxes.h"

namespace {

// Indexed by k - 1; the same letter captions the slot's Label1 and, with 事例 appended, its check
// box.
const char* const kSlotLetterLabels[] = {"ａ", "ｂ", "ｃ", "ｄ", "ｅ"};
// The letter captions of the slots: Label1(6), Label1(91) .. Label1(94).
const int kSlotLetterIndex[] = {6, 91, 92, 93, 94};

}  // namespace

// Adds the controls by fixed index. ImNumber1 1..60 belong to the slots and 61..63 to the page;
// ImText1 1..15 and 17..21 belong to the slots and 16 is the reasons memo. So k = 2 owns number
// boxes 13..24 and text boxes 4..6 and 18, and a new box must stay clear of these ranges.
void SO_03::buildBoxes() {
    for (int k = 1; k <= 5; ++k) {
        auto& name = ImText1.add(3 * k - 2);
        name.setMaxLength(40);
        name.setSize(2175, 0);
        auto& place = ImText1.add(3 * k - 1);
        place.setMaxLength(100);
        place.setSize(3600, 0);
        auto& era = ImText1.add(3 * k);
        era.setMaxLength(4);
        era.setSize(570, 0);
        auto& card = ImText1.add(16 + k);
        card.setMaxLength(100);
        card.setMultiLine(true);
        card.setSize(5400, 540);
        card.setLocked(true);
        card.setTabStop(false);

        // n is the slot's last number box and the others are counted back from it: for k = 1, n is
        // 12, so 管理番号 is box 1 and 試算価格 box 12.
        const int n = 12 * k;
        ImNumber1.add(n - 11).setFormat("######");
        ImNumber1[n - 11].setRange(0, 999999);
        ImNumber1.add(n - 10).setFormat("#######0.00");
        ImNumber1.add(n - 9).setFormat("##");
        ImNumber1.add(n - 8).setFormat("##");
        ImNumber1[n - 8].setRange(0, 12);
        ImNumber1.add(n - 7).setFormat("###,###,###");
        // The five percentage factors: 事情補正, 時点修正, 建付減価, 標準化補正 and 地域格差. n - 2 is left out because
        // the estimated price sits between the last two.
        for (int f : {n - 6, n - 5, n - 4, n - 3, n - 1}) {
            ImNumber1.add(f).setFormat("##0.0");
            ImNumber1[f].setRange(0, 999.9);
        }
        ImNumber1.add(n - 2).setFormat("###,###,###");
        // 推定価格 is the chain's product: worked out, never typed.
        ImNumber1[n - 2].setLocked(true);
        ImNumber1[n - 2].setTabStop(false);
        // Unlike n - 2, this box stays open to typing: KEISAN_SO_03_2 works a typed trial price
        // back to the regional differential it implies.
        ImNumber1.add(n).setFormat("###,###,###");

        SSCheck1.add(2 * k - 2).setCaption("－");
        SSCheck1[2 * k - 2].setThreeD(true);
        SSCheck1[2 * k - 2].setToolTip("建付減価の補正をしない（－）");
        SSCheck1.add(2 * k - 1).setCaption("100");
        SSCheck1[2 * k - 1].setThreeD(true);
        SSCheck1[2 * k - 1].setToolTip("地域格差を100に戻します。");
        Chk.add(k - 1).setCaption(std::string(kSlotLetterLabels[k - 1]) + "事例");
        Label2.add(k - 1);
        Label2[k - 1].setForeColor(0x0000C0);
        Label1.add(kSlotLetterIndex[k - 1]).setCaption(kSlotLetterLabels[k - 1]);
        Label1[kSlotLetterIndex[k - 1]].setFont("ＭＳ ゴシック", 14, true);
        // Copy of the slot's trial price for the second sub-page, placed there beside the slot's
        // check box.
        ImNumber2.add(k - 1).setFormat("###,###,##0");
    }
    // 61 is the average, 62 the 比準価格 and 63 the check average. 62 is not locked below, as the
    // appraiser enters it.
    ImNumber1.add(61).setFormat("###,###,##0");
    ImNumber1.add(62).setFormat("###,###,##0");
    ImNumber1.add(63).setFormat("###,###,##0");
    ImNumber1[61].setLocked(true);
    ImNumber1[63].setLocked(true);
    ImNumber2.add(5).setFormat("###,###,##0");
    ImNumber2.add(6).setFormat("###,###,##0");
    // Has to follow the adding of copies 5 and 6, so that all seven are locked; a zero, as from an
    // unused slot, shows as empty.
    for (auto& copy : ImNumber2) {
        copy.setZeroAsEmpty(true);
        copy.setLocked(true);
        copy.setTabStop(false);
    }
    auto& reasons = ImText1.add(16);
    reasons.setMultiLine(true);
    reasons.setSize(11505, 1260);
    reasons.setFont("ＭＳ ゴシック", 9);
    MsgPanel.add(0).setVisible(false);
    MsgPanel[0].setForeColor(0x0000FF);
    MsgPanel.add(1).setVisible(false);  // the arithmetic's warning
    MsgPanel[1].setForeColor(0x0000FF);
    MsgPanel[1].setBevel(1);
    static const char* const legend[] = {"ａ事例→＄Ａ", "ｂ事例→＄Ｂ", "ｃ事例→＄Ｃ", "ｄ事例→＄Ｄ",
                                         "ｅ事例→＄Ｅ", "平均→＄Ｈ",   "比準価格→＄Ｊ"};
    // Label2 0..4 are the slots' own labels, so the legend starts at 5: Label2(5) takes legend[0].
    for (int i = 5; i <= 11; ++i) Label2.add(i).setCaption(legend[i - 5]);
    Label1.add(0).setCaption("※１行に全角６３文字、6行まで");
    Label3.add(0).setCaption("マウスの右ボタンで価格記号挿入ができます。");
    Label4.add(1).setCaption("■比準価格決定の理由");
    Label4[1].setFont("ＭＳ ゴシック", 10, true);
    SetLabel.setCaption("※税務署エクセル仕様で実行中");
    SetLabel.setForeColor(0x0000FF);
    SetLabel.setVisible(false);
    FraSymbols.setCaption("価格記号");
}

// Places by index the controls that buildBoxes adds, so that has to run first. The slot frames are
// added here.
void SO_03::buildLayout() {
    using forms::stretch;
    forms::Panel& cases = subPage(0);
    forms::Panel& reasons = subPage(1);

    row({&CSCmdBtn2[5], &SSCommand2[16], stretch(), &SetLabel, &CSCmdBtn2[4]}, &cases);
    row({&MsgPanel[1]}, &cases);
    for (int k = 1; k <= 5; ++k) {
        const int n = 12 * k;
        forms::Frame& f = FraCase.add(k);
        f.setParent(&cases);
        row({&Label1[kSlotLetterIndex[k - 1]], "管理名", &ImText1[3 * k - 2], "管理番号", &ImNumber1[n - 11], "所在",
             &ImText1[3 * k - 1], "地積", &ImNumber1[n - 10], "㎡", "取引時点", &ImText1[3 * k], &ImNumber1[n - 9], "年",
             &ImNumber1[n - 8], "月", stretch()},
            &f);
        core::CheckDateBoxes({&ImText1[3 * k], &ImNumber1[n - 9], &ImNumber1[n - 8]});
        // The row reads as the formula. A price of 100,000 with factors 100, 102, 100 and 105
        // gives 100,000 × 1.02 ÷ 1.05, about 97,143 before any rounding.
        row({"", "取引価格", &ImNumber1[n - 7], "×100／", &ImNumber1[n - 6], "×", &ImNumber1[n - 5], "／100  ×100／",
             &ImNumber1[n - 4], &SSCheck1[2 * k - 2], "×100／", &ImNumber1[n - 3], "＝ 推定価格", &ImNumber1[n - 2],
             stretch()},
            &f);
        // The differential divides: an estimated price of 97,000 at 97 gives a trial price of
        // 100,000.
        row({"", "地域格差", "×100／", &ImNumber1[n - 1], &SSCheck1[2 * k - 1], "＝ 試算価格", &ImNumber1[n],
             &Label2[k - 1], stretch(), &cmdOpen[k], &CSCmdBtn1[k], &cmdInsert[k], &cmdDelete[k]},
            &f);
        row({"", "事例カード 所在地", &ImText1[16 + k], stretch()}, &f);
        row({&f}, &cases);
    }
    row({stretch(), "平　　均", &ImNumber1[61], "比準価格", &ImNumber1[62]}, &cases);

    row({&Label4[1], stretch(), &FontCheck, &CSCmdBtn1[0], &CSCmdBtn1[6]}, &reasons);
    row({&ImText1[16]}, &reasons);
    row({&Label1[0], &MsgPanel[0], stretch()}, &reasons);
    row({&Chk[0], &ImNumber2[0], &Chk[1], &ImNumber2[1], &Chk[2], &ImNumber2[2], &Chk[3], &ImNumber2[3], &Chk[4],
         &ImNumber2[4], stretch()},
        &reasons);
    // The check average is the ImNumber1 box itself, while its neighbours are the locked copies of
    // boxes on the first sub-page.
    row({"平　　均", &ImNumber2[5], "ﾁｪｯｸ平均", &ImNumber1[63], "比準価格", &ImNumber2[6], stretch()}, &reasons);
    row({&Label2[5], &Label2[6], &Label2[7], &Label2[8], &Label2[9], &Label2[10], &Label2[11]}, &FraSymbols);
    row({&Label3[0]}, &FraSymbols);
    FraSymbols.setParent(&reasons);
    row({&FraSymbols, stretch()}, &reasons);
}
