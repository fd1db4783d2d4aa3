/*
 * Decides the leasehold's appraised value: six rows of group, item and rate give an individuality
 * rate, which leads to the unit value, the total and the leasehold ratio. Box numbers come from
 * the twin, since the two layouts number their boxes differently, and a secondBox of 0 means there
 * is no second text. Reference figures are copied from other stored pages, then KEISAN_SO_16_1
 * reads all inputs, computes once and writes all results back. DISP_INIT has to come before a
 * calculation, because the rounding rule is read from a caption it sets. Changing a rate or a
 * group recalculates at once.
 */
#include "sheets/SO_16.h"

#include <algorithm>
#include <array>

#include "core/common/calclib.h"
#include "core/common/file_settings.h"
#include "masters/factor_groups.h"
#include "masters/commands.h"
#include "print/SO_Bun_Prev.h"
#include "platform/forms/message_box.h"
#include "sheets/appraised_value_arithmetic.h"
#include "sheets/leasehold_arithmetic.h"
#include "sheets/sheet_values.h"

namespace sheets {

namespace {

// The marks here are the ones the symbol list below inserts singly, so the two have to be kept in
// step.
const char* const kSo16Formula =
    "\r\n　　　　　　標準価格　　　　　　個性率　　　　　鑑定評価額（単価）"
    "\r\n　　　　　　＄Ｈ円／㎡　×　　＄Ｒ％　　＝　　＄Ｋ円／㎡"
    "\r\n　　　　　　単　　価　　　　　　地　積　　　　　鑑定評価額（総額）"
    "\r\n　　　　　　＄Ｋ円／㎡　×　　＄Ｍ㎡　　≒　＄Ｚ円\r\n";

double so16Option(int slot) { return core::fileSettings().Set01Options.at(slot); }

// Each entry of lines holds three box numbers: [0] the group text, [1] the item text, [2] the rate
// figure. The first two index ImText1 and the third ImNumber1.
SheetTraits so16Traits(const LeaseholdDecisionTwin& twin) {
    const auto& lines = twin.lines;
    SheetTraits s;
    s.formName = twin.page;
    s.caption = "鑑定評価額及び借地権割合の決定";
    s.series = twin.series;
    s.numberFirst = 1;
    s.numberLast = 16;
    s.textFirst = 1;
    // The highest text number differs between layouts, so it is taken from the candidates. An
    // absent second box counts as 0 and cannot win.
    s.textLast = std::max({twin.summaryBox, twin.reasonsBox, twin.secondBox, lines[5][0], lines[5][1]});
    s.memoTexts = {twin.reasonsBox};
    if (twin.secondBox) s.memoTexts.push_back(twin.secondBox);
    s.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::PageMenu};
    s.leaseholdFilter = 1;
    s.longTexts = {{twin.reasonsBox, 0, 63 * 2 * 18, 63}};
    s.fontBoxes = {{twin.reasonsBox, 11505, twin.secondBox ? 3420 : 3375, 15240, 4185}};
    for (const auto& l : lines) s.pickBoxes.push_back({l[1], 49, {'N', l[2]}, true});
    for (const auto& l : lines) {
        s.pickBoxes.push_back({l[0], 0, {'T', l[1]}});
        s.fixedLists.push_back({l[0], {std::begin(masters::kFactorGroups), std::end(masters::kFactorGroups)}, nullptr, 0x808000});
    }
    // Collects the Enter chain one link at a time; 'T' stands for a text box and 'N' for a number
    // box. Within a row it runs group, item, rate.
    auto move = [&](char fa, int f, char ta, int t) { s.enterMoves.push_back({{fa, f}, {ta, t}}); };
    for (const auto& l : lines) {
        move('T', l[0], 'T', l[1]);
        move('T', l[1], 'N', l[2]);
    }
    // Six rows need five links: i = 0 joins the first row's rate to the second row's group, and i
    // = 4 joins the fifth to the sixth. The sixth row has no successor, so its rate goes to the
    // unit value.
    for (int i = 0; i < 5; ++i) move('N', lines[i][2], 'T', lines[i + 1][0]);
    move('N', lines[5][2], 'N', twin.unitBox);
    // The general page goes on from the rate to the unit value; the large-factory page stays there,
    // and goes on from the ratio to the individuality rate's breakdown (on to the rows' first value,
    // Enter never came to the breakdown).
    move('N', twin.rateBox, 'N', twin.secondBox ? twin.unitBox : -1);
    if (!twin.secondBox) move('N', twin.ratioBox, 'T', twin.summaryBox);
    if (twin.secondBox)
        for (int i : {7, 8, 16}) move('N', i, 'N', -1);
    s.symbolBoxes = {twin.reasonsBox};
    if (twin.secondBox) s.symbolBoxes.push_back(twin.secondBox);
    s.symbols = {{"ID_円／㎡", "円／㎡"},       {"ID_比準価格", "＄Ｊ"},       {"ID_土地残余法", "＄Ｔ"},
                 {"ID_賃料差額", "＄Ｃ"},       {"ID_標準価格", "＄Ｈ"},       {"ID_鑑定評価額", "＄Ｎ"},
                 {"ID_個性率", "＄Ｒ"},         {"ID_㎡鑑定評価額", "＄Ｋ"},   {"ID_借地権割合", "＄Ｗ"},
                 {"ID_地積", "＄Ｍ"},           {"ID_借地権評価額（総額）", "＄Ｚ"}, {"ID_個性率内訳", "＄個性率内訳"},
                 {"ID_借地権評価額計算式", kSo16Formula}};
    s.numberBoxes = twin.numberBoxes;
    return s;
}

}  // namespace

SO_16::SO_16() : SO_16(LeaseholdDecisionTwin{}) {}

SO_16::SO_16(const LeaseholdDecisionTwin& twin) : SheetPage(so16Traits(twin)), twin_(twin) {
    sspPage.add(0).setParent(&SSScrollMain);
    buildLayout();
    finishWindow();
}

void SO_16::buildLayout() {
    using forms::stretch;
    forms::Panel& body = subPage(0);
    // Adds a box, formats it and gives it its parent in one step. Call it once for each index, as
    // it creates the box.
    auto number = [&](forms::ControlArray<forms::NumberBox>& a, int i, const char* format) -> forms::NumberBox& {
        auto& n = a.add(i);
        n.setFormat(format);
        n.setParent(&body);
        return n;
    };
    auto shown = [&](forms::NumberBox& n) {
        n.setLocked(true);
        n.setTabStop(false);
    };
    // Index 6 is the area and index 8 a percentage, so these two show two decimals; the other
    // reference boxes are whole amounts.
    for (int i = 0; i <= 8; ++i)
        shown(number(ImNumber2, i, i == 6 || i == 8 ? "###,###,##0.00" : "###,###,###,##0"));
    const auto& lines = twin_.lines;
    for (const auto& l : lines) {
        auto& g = ImText1.add(l[0]);
        g.setMaxLength(10);
        g.setSize(1200, 0);
        g.setParent(&body);
        auto& t = ImText1.add(l[1]);
        // The sixth row's item may be 40 long, the others 34. The comparison is by address, so it
        // holds only while the loop variable is a reference into lines.
        t.setMaxLength(&l == &lines[5] ? 40 : 34);
        t.setSize(3600, 0);
        t.setParent(&body);
        number(ImNumber1, l[2], "##0.0");
    }
    const int rateBox = twin_.rateBox, unitBox = twin_.unitBox, ratioBox = twin_.ratioBox;
    // The rate box is left out here because the twin may place it inside 10 to 16, and it is added
    // once just below.
    for (int i = 10; i <= 16; ++i)
        if (i != rateBox) shown(number(ImNumber1, i, "##0.0"));
    shown(number(ImNumber1, rateBox, "##0.0"));
    number(ImNumber1, unitBox, "###,###,###,##0");
    number(ImNumber1, ratioBox, "##0.0");
    auto& reasons = ImText1.add(twin_.reasonsBox);
    reasons.setMultiLine(true);
    reasons.setMaxLength(2268);
    reasons.setSize(11505, twin_.secondBox ? 3420 : 3375);
    reasons.setParent(&body);
    // The large-factory page has no second text.
    if (twin_.secondBox) {
        auto& second = ImText1.add(twin_.secondBox);
        second.setMultiLine(true);
        second.setMaxLength(288);
        second.setSize(4500, 1800);
        second.setParent(&body);
    }
    auto& line = ImText1.add(twin_.summaryBox);
    line.setMaxLength(70);
    line.setSize(8000, 0);
    // The summary line sits on its own panel together with button 4, which fills it; the other
    // text boxes are children of the body.
    line.setParent(&SSPanelKosei);
    SSPanelKosei.setParent(&body);
    auto& panel = MsgPanel.add(0);
    panel.setVisible(false);
    panel.setForeColor(0x0000FF);
    panel.setParent(&body);
    for (int i = 0; i <= 2; ++i) Label2.add(i).setParent(&body);
    Label2[0].setCaption("和");
    cmdClear.setCaption("内訳クリア");
    cmdClear.setParent(&body);
    cmdClear.onClick = [this] { ClearBreakdown(); };
    const char* captions[] = {"文章メンテナンス", "文章メンテナンス", "置換後のイメージ", "置換後のイメージ", "標準的"};
    for (int i = 0; i <= 4; ++i) {
        auto& b = CSCmdBtn1.add(i);
        b.setCaption(captions[i]);
        b.setParent(i == 4 ? static_cast<forms::Control*>(&SSPanelKosei) : &body);
    }
    // Buttons 1 and 3 serve the second text and do nothing when there is none; they are hidden in
    // that case too. A preview opens only after the save succeeds.
    CSCmdBtn1.onClick([this](int i) {
        HidePickList();
        if (i == 0) openSentences(twin_.reasonsBox, twin_.reasonSentences, 2268);
        else if (i == 1 && twin_.secondBox) openSentences(twin_.secondBox, "BUN_013", 288);
        else if (i == 4) PutStandardWording();
        // Both boxes carry the breakdown, read from the stored page: what is on screen is saved first.
        else if ((i == 2 || (i == 3 && twin_.secondBox)) && SaveShownLand())
            SO_Bun_Prev::Open(*this, i == 2 ? twin_.reasonsBox : twin_.secondBox);
    });
    Frame2.setCaption("価格記号");
    Frame2.setParent(&body);
    FontCheck.setParent(&body);
    if (!twin_.secondBox)
        for (int i : {1, 3}) CSCmdBtn1[i].setVisible(false);

    row({"比準価格", &ImNumber2[0], "円/㎡", "更地鑑定評価額", &ImNumber2[4], "円/㎡", stretch()}, &body);
    row({"土地残余法", &ImNumber2[1], "円/㎡", "更地評価額(総額)", &ImNumber2[5], "円", stretch()}, &body);
    row({"賃料差額", &ImNumber2[2], "円/㎡", "地積", &ImNumber2[6], "㎡", stretch()}, &body);
    row({twin_.standardCaption, &ImNumber2[3], "円/㎡", "借地権評価額(総額)", &ImNumber2[7], "円", stretch()}, &body);
    row({"", "", "", "借地権(総額)/更地(総額)", &ImNumber2[8], "％", stretch()}, &body);
    row({"個性率の内訳", &Label2[0], stretch(), &cmdClear}, &body);
    for (const auto& l : lines) row({&ImText1[l[0]], &ImText1[l[1]], &ImNumber1[l[2]], "％", stretch()}, &body);
    // The group totals start at box 10 in both layouts. KEISAN_SO_16_1 writes to 10 + g, so this
    // number and that one belong together.
    const int g0 = 10;   // the group totals
    row({"街路", &ImNumber1[g0], "交通", &ImNumber1[g0 + 1], "環境", &ImNumber1[g0 + 2], "画地", &ImNumber1[g0 + 3], "行政",
         &ImNumber1[g0 + 4], "その他", &ImNumber1[g0 + 5], "合計", &ImNumber1[16], stretch()},
        &body);
    row({"個性率　％", &ImNumber1[rateBox], stretch()}, &body);
    row({twin_.unitCaption, &ImNumber1[unitBox], "円/㎡", &Label2[2], stretch()}, &body);
    RatioNote.setCaption(LeaseholdRatioBeyondNote());
    RatioNote.setForeColor(0x0000FF);
    RatioNote.setVisible(false);
    RatioNote.setParent(&body);
    row({twin_.ratioCaption, &ImNumber1[ratioBox], "％", &Label2[1], &RatioNote, stretch()}, &body);
    row({"■個性率の内訳", &ImText1[twin_.summaryBox], &CSCmdBtn1[4], stretch()}, &SSPanelKosei);
    row({&SSPanelKosei, stretch()}, &body);
    row({"■鑑定評価額及び借地権割合の決定の理由", "※１行に全角６３文字、18行まで", &MsgPanel[0], stretch(), &FontCheck,
         &CSCmdBtn1[0], &CSCmdBtn1[2]},
        &body);
    row({&ImText1[twin_.reasonsBox], &Frame2, stretch()}, &body);
    if (twin_.secondBox) {
        row({stretch(), &CSCmdBtn1[1], &CSCmdBtn1[3]}, &body);
        row({&ImText1[twin_.secondBox], stretch()}, &body);
    }
    // Held in a named string because the list below keeps only its c_str() pointer, which has to
    // stay valid through the loop.
    const std::string standardLegend = std::string(twin_.standardCaption) + "→＄H";
    for (const char* legend :
         {"比準価格→＄J", standardLegend.c_str(), "㎡鑑定評価額→＄Ｋ", "土地残余法→＄Ｔ", "鑑定評価額→＄Ｎ", "借地権割合→＄Ｗ",
          "賃料差額→＄Ｃ", "個性率→＄Ｒ", "地積→＄Ｍ", "借地権評価額(総額)→＄Ｚ", "マウスの右ボタンで",
          "価格記号挿入ができます。"})
        row({legend}, &Frame2);

    // A rate changed: the figures follow at once.
    ImNumber1.onChange([this](int i) {
        // Calculated results are written to the same control array, so writes made under Loading
        // must not start another calculation.
        if (isLoading()) return;
        for (const auto& l : twin_.lines)
            if (i == l[2]) KEISAN_SO_16_1();
    });
    // Groups come from the list: typed characters other than Backspace and code 46 are dropped.
    ImText1.onKeyPress([this](int i, int& key) {
        // Code 13 passes too, so that Enter still reaches the move to the item box.
        if (isGroupBox(i) && key != 8 && key != 46 && key != 13) key = 0;
    });
    ImText1.onMouseDown([this](int i, int button, int, int, int) {
        if (button != forms::vbRightButton) return;
        if (i == twin_.reasonsBox || (twin_.secondBox && i == twin_.secondBox))
            SSActiveToolBars1.popup("ID_価格記号挿入", &ImText1[i]);
    });
}

void SO_16::openSentences(int box, const char* key, int maxLength) {
    masters::showSentencesFor(*this, box, ImText1[box], key, maxLength);
}

bool SO_16::isGroupBox(int i) const {
    for (const auto& l : twin_.lines)
        if (i == l[0]) return true;
    return false;
}

void SO_16::textChange(int index) {
    // A rate is handed to the arithmetic together with its group, so a new group alone can shift
    // the group totals even when the rate stays the same.
    if (isGroupBox(index)) KEISAN_SO_16_1();
}

void SO_16::DISP_INIT() {
    // This page has no 千四捨 rule for the value per ㎡.
    const AppraisedValueCaptions c =
        AppraisedValueCaptionsOf([](int slot) { return slot == 87 ? 0.0 : so16Option(slot); });
    Label2[0].setCaption(c.breakdownRule);
    // More than a display: KEISAN_SO_16_1 reads this caption back as the rounding rule for the
    // unit value. Changing its text elsewhere would change the result.
    Label2[2].setCaption(c.unitRule);
    Label2[1].setCaption(LeaseholdRatioCaption(so16Option));
    // A figure typed by hand is the user's; a computed one is not typed over.
    ImNumber1[twin_.unitBox].setLocked(c.unitRule != kRoundByHand);
    ImNumber1[twin_.ratioBox].setLocked(!LeaseholdRatioRuleOf(so16Option).byHand);
}

void SO_16::DATA_GET_KIN(const std::string& number) {
    Loading quiet(*this);
    // Clears all nine boxes although only 0 to 6 are read below. Boxes 7 and 8 are results, and
    // would otherwise show the previous land's figures until the next calculation.
    for (int i = 0; i <= 8; ++i) ImNumber2[i].setValue(0.0);
    // The order of twin_.shown is fixed by its use: index 3 feeds the standard price, 4 and 5 the
    // land's unit and total value, and 6 the area.
    for (int i = 0; i < 7; ++i) ImNumber2[i].setValue(ReadPageNumber(twin_.shown[i].first, number, twin_.shown[i].second));
}

void SO_16::KEISAN_SO_16_1() {
    LeaseholdAppraisalInput in;
    const auto& lines = twin_.lines;
    // Only the group and the rate of a row enter the arithmetic; the item text is description.
    for (int i = 0; i < 6; ++i) in.value.lines[i] = {ImText1[lines[i][0]].text(), ImNumber1[lines[i][2]].value()};
    in.value.unitRule = Label2[2].caption();
    in.value.lotAfterZero = twin_.lotAfterZero;
    in.value.standardPrice = ImNumber2[3].value();
    in.value.area = ImNumber2[6].value();
    // The unit value and the ratio are inputs as well as results. What stands in their boxes is
    // read here, before the results overwrite it, so that typed figures can be honoured under a
    // by-hand rule.
    in.value.typedUnit = ImNumber1[twin_.unitBox].value();
    in.landUnitValue = ImNumber2[4].value();
    in.landTotalValue = ImNumber2[5].value();
    in.ratioRule = LeaseholdRatioRuleOf(so16Option);
    in.typedRatio = ImNumber1[twin_.ratioBox].value();
    const int offset = twin_.itemKindOffset, column = twin_.landColumn;
    // The arithmetic names an item and the twin shifts it to its own rounding kind: with an offset
    // of 2, item 3 would ask for kind 5. Both values are copied into the lambda.
    const LeaseholdAppraisalResult r = ComputeLeaseholdAppraisal(in, [offset, column](double v, int item) {
        return CALCLIB::RoundBySettings(v, static_cast<std::int16_t>(item + offset), static_cast<std::int16_t>(column));
    });
    Loading quiet(*this);
    // Total 0 goes to box 10 and total 5 to box 15, which leaves box 16 for the figure written
    // below.
    for (int g = 0; g < 6; ++g) ImNumber1[10 + g].setValue(r.value.groupTotals[g]);
    ImNumber1[twin_.rateBox].setValue(r.value.rate);
    ImNumber1[16].setValue(r.value.rateMinus100);
    ImNumber1[twin_.unitBox].setValue(r.value.unit);
    ImNumber2[7].setValue(r.value.total);
    ImNumber2[8].setValue(r.totalsRatio);
    ImNumber1[twin_.ratioBox].setValue(r.ratio);
    RatioNote.setVisible(r.ratioBeyondBox);
}

void SO_16::ClearBreakdown() {
    HidePickList();
    // The second button, No, is the default, so a stray Enter does not wipe the rows.
    if (forms::MsgBox("個性率の内容を、全クリアしても良いですか？",
                      forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
        return;
    {
        // Covers the clearing of all six rows and ends with the inner block. The rate handler
        // stays quiet meanwhile, and the single calculation after the block works on the fully
        // cleared rows.
        Loading quiet(*this);
        for (const auto& l : twin_.lines) {
            ImText1[l[0]].setText("");
            ImText1[l[1]].setText("");
            ImNumber1[l[2]].setValue(0.0);
        }
    }
    KEISAN_SO_16_1();
}

void SO_16::PutStandardWording() {
    if (forms::MsgBox("標準的を代入しますか", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    // A named object, so that it is still alive when setText runs on the next line; an unnamed
    // temporary would already be gone. The text replaces whatever the summary line held, which is
    // why the user is asked first.
    const forms::UsersChoice chosen(&ImText1[twin_.summaryBox]);
    ImText1[twin_.summaryBox].setText("　　　　　　　　　　標準的");
}

}  // namespace sheets
