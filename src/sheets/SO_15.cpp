/*
 * Sets the leasehold's trial prices beside the land's standard price and derives the leasehold
 * ratio from the price the appraiser decides. The reference prices are read from other stored
 * pages into locked boxes, so they have to be in place before the ratio is calculated; the
 * afterLoad order, copy then calculate, sees to that. The file settings choose the ratio rule,
 * which decides both the arithmetic and whether the ratio box can be typed in. A twin without the
 * second text still builds its controls but hides them.
 */
#include "sheets/SO_15.h"

#include "core/common/file_settings.h"
#include "masters/commands.h"
#include "print/SO_Bun_Prev.h"
#include "sheets/leasehold_arithmetic.h"
#include "sheets/sheet_values.h"

namespace sheets {

namespace {

SheetTraits so15Traits(const LeaseholdReconciliationTwin& twin) {
    SheetTraits s;
    s.formName = twin.page;
    s.series = twin.series;
    s.caption = "試算価格の調整と標準価格の査定";
    s.numberFirst = 1;
    s.numberLast = 2;
    s.textFirst = 1;
    s.textLast = twin.secondText ? 2 : 1;
    s.memoTexts = twin.secondText ? std::vector<int>{1, 2} : std::vector<int>{1};
    s.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::PageMenu};
    s.leaseholdFilter = 1;
    // 63 × 2 × 18 = 2268, the same limit that buildLayout sets on the box and passes to
    // openSentences.
    s.longTexts = {{1, 0, 63 * 2 * 18, 63}};
    s.fontBoxes = {{1, 11505, 3420, 15240, 4185}};
    // Enter computes the ratio and leaves the focus where it is.
    s.enterMoves = {{{'N', 1}, {'N', -1}}, {{'N', 2}, {'N', -1}}};
    s.symbolBoxes = {1, 2};
    s.symbols = {{"ID_円／㎡", "円／㎡"},   {"ID_比準価格", "＄Ｊ"}, {"ID_土地残余法", "＄Ｔ"},
                 {"ID_賃料差額", "＄Ｃ"},   {"ID_標準価格", "＄Ｈ"}, {"ID_標準価格（査定後）", "＄Ｙ"},
                 {"ID_借地権割合", "＄Ｗ"}};
    s.cutTool = twin.cutTool;
    return s;
}

// Asks the settings again on each call and keeps no copy, so a changed rule is seen at the next
// calculation or caption update.
double so15Option(int slot) { return core::fileSettings().Set01Options.at(slot); }

}  // namespace

SO_15::SO_15() : SO_15(LeaseholdReconciliationTwin{}) {}

SO_15::SO_15(const LeaseholdReconciliationTwin& twin) : SheetPage(so15Traits(twin)), twin_(twin) {
    sspPage.add(0).setParent(&SSScrollMain);
    buildLayout();
    finishWindow();
}

void SO_15::buildLayout() {
    using forms::stretch;
    forms::Panel& body = subPage(0);
    for (int i = 0; i < 4; ++i) {
        auto& b = ImNumber2.add(i);
        b.setFormat("###,###,###,##0");
        b.setLocked(true);
        b.setTabStop(false);
        b.setParent(&body);
    }
    ImNumber1.add(1).setFormat("###,###,##0");
    ImNumber1.add(2).setFormat("##0.0");
    for (int i = 1; i <= 2; ++i) ImNumber1[i].setParent(&body);
    Label2.add(1).setParent(&body);
    auto& reasons = ImText1.add(1);
    reasons.setMultiLine(true);
    reasons.setMaxLength(2268);
    reasons.setSize(11505, 3420);
    reasons.setParent(&body);
    // Added even when the twin has no second text, because the rows below place it without asking;
    // it is hidden further down.
    auto& second = ImText1.add(2);
    second.setMultiLine(true);
    second.setMaxLength(240);
    second.setSize(4500, 1800);
    second.setParent(&body);
    auto& panel = MsgPanel.add(0);
    panel.setVisible(false);
    panel.setForeColor(0x0000FF);
    panel.setParent(&body);
    const char* captions[] = {"文章メンテナンス", "文章メンテナンス", "置換後のイメージ", "置換後のイメージ"};
    for (int i = 0; i <= 3; ++i) {
        auto& b = CSCmdBtn1.add(i);
        b.setCaption(captions[i]);
        b.setParent(&body);
    }
    // Buttons 0 and 1 edit texts 1 and 2. Buttons 2 and 3 preview them, so i - 1 turns button 2
    // into text 1 and button 3 into text 2.
    CSCmdBtn1.onClick([this](int i) {
        HidePickList();
        if (i == 0) openSentences(1, twin_.reasonSentences, 2268);
        else if (i == 1) openSentences(2, "BUN_011", 240);
        else if (i == 2 || i == 3) SO_Bun_Prev::Open(*this, i - 1);
    });
    Frame2.setCaption("価格記号");
    Frame2.setParent(&body);
    FontCheck.setParent(&body);
    if (!twin_.secondText)
        for (forms::Control* c : {static_cast<forms::Control*>(&ImText1[2]), static_cast<forms::Control*>(&CSCmdBtn1[1]),
                                  static_cast<forms::Control*>(&CSCmdBtn1[3])})
            c->setVisible(false);

    row({"比準価格", &ImNumber2[0], "円/㎡", stretch(), &CSCmdBtn1[1], &CSCmdBtn1[3]}, &body);
    row({"土地残余法", &ImNumber2[1], "円/㎡", stretch(), &ImText1[2]}, &body);
    row({"賃料差額", &ImNumber2[2], "円/㎡", stretch()}, &body);
    row({"標準価格", &ImNumber2[3], "円/㎡", stretch()}, &body);
    row({"標　準　価　格", &ImNumber1[1], "円/㎡", stretch()}, &body);
    RatioNote.setCaption(LeaseholdRatioBeyondNote());
    RatioNote.setForeColor(0x0000FF);
    RatioNote.setVisible(false);
    RatioNote.setParent(&body);
    row({"借地権割合", &ImNumber1[2], "％", &Label2[1], &RatioNote, stretch(), &CSCmdBtn1[0]}, &body);
    row({"■試算価格の調整及び標準価格の決定の理由", stretch(), &FontCheck}, &body);
    row({&ImText1[1], &Frame2, stretch()}, &body);
    row({"※１行に全角６３文字、18行まで", &MsgPanel[0], stretch()}, &body);
    for (const char* legend : {"比準価格→＄J", "標準価格→＄H", "土地残余法→＄Ｔ", "標準価格(査定後)→＄Ｙ",
                               "賃料差額→＄Ｃ", "借地権割合→＄Ｗ", "マウスの右ボタンで", "価格記号挿入ができます。"})
        row({legend}, &Frame2);
    row({&CSCmdBtn1[2]}, &Frame2);
}

void SO_15::openSentences(int box, const char* key, int maxLength) {
    masters::showSentencesFor(*this, box, ImText1[box], key, maxLength);
}

void SO_15::DISP_INIT() {
    // The caption and the lock on the ratio box come from the same settings, so both are refreshed
    // together.
    Label2[1].setCaption(LeaseholdRatioCaption(so15Option));
    // Under 手入力 the ratio is the appraiser's; otherwise the page works it out.
    const bool byHand = LeaseholdRatioRuleOf(so15Option).byHand;
    ImNumber1[2].setLocked(!byHand);
    ImNumber1[2].setTabStop(byHand);
}

void SO_15::DATA_GET_KIN(const std::string& number) {
    Loading quiet(*this);
    // The order of twin_.shown fixes the meaning of the boxes: index 3 has to stay the standard
    // price, because KEISAN_SO_15_1 divides by the rule from ImNumber2[3].
    for (int i = 0; i < 4; ++i) ImNumber2[i].setValue(ReadPageNumber(twin_.shown[i].first, number, twin_.shown[i].second));
}

void SO_15::KEISAN_SO_15_1() {
    const LeaseholdRatioRule rule = LeaseholdRatioRuleOf(so15Option);
    const double price = ImNumber1[1].value(), base = ImNumber2[3].value();
    // The ratio now in the box is passed in as well, so that a typed one can come back unchanged
    // under 手入力. It is read before the box is written below.
    const double ratio = LeaseholdRatio(price, base, rule, ImNumber1[2].value());
    // Set on every calculation, so the note also disappears once the prices give a ratio that fits
    // the box.
    RatioNote.setVisible(LeaseholdRatioBeyondBox(price, base, rule));
    Loading quiet(*this);
    ImNumber1[2].setValue(ratio);
}

}  // namespace sheets
