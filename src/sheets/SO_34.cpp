/*
 * Builds the page on which three golf transaction cases are corrected into trial prices and
 * averaged beside a price the user enters. Tables handed to the base class describe the boxes, the
 * Enter order and what a slot move carries. Entering a number or ticking a correction box ends in
 * KEISAN_SO_34_1, which works out the three slots and then calls ZpfCheckAverage for both
 * averages. Cases arrive through AdoptCases or the copy after loading, and replacing one also
 * drops its columns of the regional breakdown. The arithmetic counts slots from 0, the buttons and
 * slot commands from 1.
 */
#include "sheets/SO_34.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "calc/correction/SO_34_H.h"
#include "caselist/ui/KAN_JireiSaiyo.h"
#include "cases/case_kinds.h"
#include "core/base/context.h"
#include "core/base/list_helpers.h"
#include "core/common/date_boxes.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_text.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "platform/text/decimal_text.h"
#include "print/SO_Bun_Prev.h"
#include "sheets/golf_arithmetic.h"
#include "sheets/sales_comparison_arithmetic.h"
#include "store/page_values.h"
#include "store/registry.h"

namespace sheets {

namespace {

const char* const kSo34Capitals[] = {"ａ", "ｂ", "ｃ"};

SheetTraits so34Traits() {
    SheetTraits t;
    t.formName = "SO_34";
    t.caption = "取引事例比較法";
    t.series = Series::Golf;
    t.numberFirst = 1;
    t.numberLast = 39;
    t.checkFirst = 0;
    t.checkLast = 5;
    // The odd check boxes are the regional resets, which work as push buttons. putExtra also
    // stores them as 0, so a tick left in one does not survive a save and a load.
    t.checksOffOnLoad = {1, 3, 5};
    t.chkFirst = 0;
    t.chkLast = 2;
    t.textFirst = 1;
    t.textLast = 14;
    t.memoTexts = {10, 11};
    t.hintLabels = 3;
    t.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::LockPass, AfterLoad::PageMenu,
                   AfterLoad::MapRefresh};
    t.leaseholdFilter = 0;
    t.tabs = {"取引事例", "比準価格査定の理由の要旨"};
    t.fontBoxes = {{10, 11505, 1260, 15240, 1485}, {11, 11505, 1245, 15240, 1470}};
    for (int k = 0; k < 3; ++k) {
        t.pickBoxes.push_back({3 * k + 2, 3, {'T', -1}, true});
        t.pickBoxes.push_back({3 * k + 3, 2, {'N', 11 * k + 3}, false});
    }
    using M = EnterMove;
    auto T = [](int i) { return BoxRef{'T', i}; };
    auto N = [](int i) { return BoxRef{'N', i}; };
    const int textTo[] = {0, 1, 2, 3, 12, 13, 14, 23, 24, 25};
    // The text box number is itself the index into textTo, so entry 0 is only a filler. Text 4,
    // the second slot's name, leads to number 12, that slot's case number.
    for (int i = 1; i <= 9; ++i) t.enterMoves.push_back(M{T(i), N(textTo[i])});
    const std::pair<int, int> toText[] = {{1, 2}, {2, 3}, {12, 5}, {13, 6}, {23, 8}, {24, 9}, {10, 4}, {21, 7}};
    for (const auto& [from, to] : toText) t.enterMoves.push_back(M{N(from), T(to)});
    // Each case's result before its regional factor (which shows the factor a result typed implies).
    const std::pair<int, int> toNumber[] = {{9, 36},  {20, 37}, {31, 38}, {36, 11}, {37, 22}, {38, 33},
                                            {11, 10}, {22, 21}, {32, 35}, {33, 32}, {35, -1}};
    // Together the tables lead through a whole slot: number 9 goes to 36, 36 to 11, 11 back to 10,
    // and 10 on to text 4, the next slot's name. The last slot has no successor, so 32 leads to
    // 35, where -1 ends the chain.
    for (const auto& [from, to] : toNumber) t.enterMoves.push_back(M{N(from), N(to)});
    t.symbolBoxes = {10};
    t.symbols = {{"ID_円／㎡", "円／㎡"}, {"ID_Ａ事例推定価格", "＄Ａ"}, {"ID_Ｂ事例推定価格", "＄Ｂ"},
                 {"ID_Ｃ事例推定価格", "＄Ｃ"}, {"ID_平均", "＄Ｈ"}, {"ID_比準価格", "＄Ｊ"},
                 {"ID_ａ事例", "ａ事例"}, {"ID_ｂ事例", "ｂ事例"}, {"ID_ｃ事例", "ｃ事例"}};
    t.mapTool = true;
    t.directPrintPage = 4;
    return t;
}

CaseSlotTable so34Slots() {
    CaseSlotTable s = GolfCaseSlots(11, 12, true, true);
    s.lockedLast = 9;
    s.slotNumbers = 11;
    // These are offsets inside a slot, not box numbers: in slot 1 the five factors are boxes 17 to
    // 21. setDefaults and KEISAN_SO_34_1 set the same five to 100, so a change of layout has to
    // reach all three places.
    s.factors = {6, 7, 8, 9, 10};
    s.letters = kSo34Capitals;
    s.compare = CaseSlotTable::Compare::Trimmed;
    return s;
}

// A slot's boxes as they move: an empty box arrives as 0. The 推定価格 (36 + k) stays where it is.
SlotMoveTable so34Moves() {
    using B = MovedBox;
    // Each box is named by its place in the first slot. A box added to the slot layout needs an
    // entry here too, or its value stays behind when the slot's other values move.
    SlotMoveTable m;
    m.boxes = {{B::Text, 1},    {B::Number, 1, B::Whole32}, {B::Text, 2},   {B::Number, 2},
               {B::Text, 3},    {B::Number, 3, B::Whole16}, {B::Number, 4, B::Whole16},
               {B::Number, 5},  {B::Number, 6},  {B::Number, 7},  {B::Flag, 0},  {B::Number, 8},
               {B::Number, 9},  {B::Flag, 1},    {B::Number, 10}, {B::Number, 11}, {B::CardLocation},
               {B::PriceCheck}};
    m.putName = "ZpfSetCtlToStr";
    m.swapSaysBadSlot = true;
    m.breakdownOfShownLand = true;
    m.inputAverage = 34;
    m.inputPrice = 35;
    return m;
}

}  // namespace

// The order matters: buildCommands attaches handlers to check and text boxes that buildBoxes
// creates, and buildLayout places the boxes and buttons made by both.
SO_34::SO_34() : SalesComparisonPage(so34Traits(), so34Slots(), so34Moves()) {
    buildBoxes();
    buildCommands();
    buildLayout();
    finishWindow();
}

SO_34::~SO_34() = default;

// --- controls ---------------------------------------------------------------------------------------

void SO_34::buildBoxes() {
    for (int k = 0; k < 3; ++k) {
        // Bases of the slot's text and number boxes. For k = 1 they are 3 and 11, so the slot owns
        // texts 4 to 6 and numbers 12 to 22, besides card text 13, estimate 37 and check boxes 2
        // and 3.
        const int t = 3 * k, n = 11 * k;
        ImText1.add(t + 1).setMaxLength(40);
        ImText1[t + 1].setSize(2175, 0);
        ImText1.add(t + 2).setMaxLength(100);
        ImText1[t + 2].setSize(3600, 0);
        ImText1.add(t + 3).setMaxLength(4);
        ImText1[t + 3].setSize(570, 0);
        auto& card = ImText1.add(12 + k);
        card.setMaxLength(100);
        card.setMultiLine(true);
        card.setSize(5400, 540);
        card.setLocked(true);
        card.setTabStop(false);
        ImNumber1.add(n + 1).setFormat("######");
        ImNumber1[n + 1].setRange(0, 999999);
        ImNumber1.add(n + 2).setFormat("###,###,##0.00");
        ImNumber1.add(n + 3).setFormat("##");
        ImNumber1.add(n + 4).setFormat("##");
        // 0 is within the range, so a month not yet filled in is accepted.
        ImNumber1[n + 4].setRange(0, 12);
        ImNumber1.add(n + 5).setFormat("###,###,###");
        for (int f = n + 6; f <= n + 10; ++f) {
            ImNumber1.add(f).setFormat("##0.0");
            // A factor is a percentage with one decimal. 0 must remain allowed, because ticking
            // the "－" box writes 0 into the building factor.
            ImNumber1[f].setRange(0, 999.9);
        }
        ImNumber1.add(n + 11).setFormat("###,###,###");
        ImNumber1.add(36 + k).setFormat("###,###,##0.00");
        // 推定価格 is kept as computed: the page shows two decimals, the store and the prints get it whole.
        ImNumber1[36 + k].setHoldsUnrounded(true);
        ImNumber1[36 + k].setLocked(true);
        SSCheck1.add(2 * k).setCaption("－");
        SSCheck1[2 * k].setToolTip("建付減価の補正をしない（－）");
        SSCheck1.add(2 * k + 1).setCaption("100");
        SSCheck1[2 * k + 1].setToolTip("地域格差を100に戻します。");
        Chk.add(k).setCaption(std::string(kSo34Capitals[k]) + "事例");
        Label2.add(k).setForeColor(0x0000C0);
        ImNumber2.add(k).setFormat("###,###,##0");
    }
    for (int i : {34, 35, 39}) ImNumber1.add(i).setFormat("###,###,##0");
    // The two averages are computed, so they are locked. Box 35 between them stays open, since the
    // calculations here read the adopted price but do not write it.
    ImNumber1[34].setLocked(true);
    ImNumber1[39].setLocked(true);
    ImNumber2.add(5).setFormat("###,###,##0");
    ImNumber2.add(6).setFormat("###,###,##0");
    // The second tab's read-only copies: 0 to 2 for the trial prices, 5 for the average, 6 for the
    // adopted price. The loop reaches only boxes that exist already, so a new copy has to be added
    // above it.
    for (auto& copy : ImNumber2) {
        copy.setZeroAsEmpty(true);
        copy.setLocked(true);
        copy.setTabStop(false);
    }
    for (int i : {10, 11}) {
        auto& box = ImText1.add(i);
        box.setMultiLine(true);
        box.setMaxLength(756);
        // Width and height repeat the first size given for boxes 10 and 11 in the fontBoxes trait.
        // Change them in both places.
        box.setSize(11505, i == 10 ? 1260 : 1245);
        box.setFont("ＭＳ ゴシック", 9);
    }
    const std::pair<int, const char*> legend[] = {{5, "ａ事例→＄Ａ"}, {6, "ｂ事例→＄Ｂ"}, {7, "ｃ事例→＄Ｃ"},
                                                  {10, "平均→＄Ｈ"},   {11, "比準価格→＄Ｊ"}};
    for (const auto& [i, caption] : legend) Label2.add(i).setCaption(caption);
    SetLabel.setCaption("※税務署エクセル仕様で実行中");
    SetLabel.setForeColor(0x0000FF);
    // Hidden until KEISAN_SO_34_1 finds option 61 set. That method only turns the label on, so it
    // then stays visible for the life of the page.
    SetLabel.setVisible(false);
    NoPriceNote.setForeColor(0x0000FF);
    NoPriceNote.setVisible(false);
    FraSymbols.setCaption("価格記号");
}

void SO_34::buildCommands() {
    for (int k = 1; k <= 3; ++k) {
        cmdOpen.add(k).setCaption("表示");
        cmdOpen[k].setToolTip(std::string(kSo34Capitals[k - 1]) + "事例のマスタを表示します。");
        cmdInsert.add(k).setCaption("行挿入");
        cmdDelete.add(k).setCaption("行削除");
        CSCmdBtn1.add(k).setCaption("事例クリア");
    }
    CSCmdBtn1.add(0).setCaption("文章メンテナンス");
    CSCmdBtn1.add(4).setCaption("文章メンテナンス");
    CSCmdBtn1.add(5).setCaption("置換後のイメージ");
    CSCmdBtn2.add(4).setCaption("地域要因補正一覧入力");
    CSCmdBtn2.add(5).setCaption("呼出");
    CSCmdBtn2[5].setToolTip("事例を呼び出します。");
    SSCommand2.add(16).setCaption("　　事例入替");
    SSCommand2[16].setToolTip("※abc予備1・2の事例を入れ替えます。");

    // Buttons count from 1, which shifts the usual formulas: for k = 2 the name is text 4 and the
    // number is box 12, the keys of the second slot.
    cmdOpen.onClick([this](int k) { OpenCaseCard(3, ImText1[3 * k - 2].text(), ImNumber1[11 * k - 10].value()); });
    cmdInsert.onClick([this](int i) {
        HidePickList();
        if (forms::MsgBox("行挿入します。現在の最後の事例はクリアされます。\r\nよろしいですか？",
                          forms::vbOKCancel | forms::vbQuestion) == forms::vbOK)
            InsertCaseSlot(i);
    });
    cmdDelete.onClick([this](int i) {
        HidePickList();
        if (forms::MsgBox("行削除します。現在の事例を削除し、以降の事例を上方向へシフトします。\r\nよろしいですか？",
                          forms::vbOKCancel | forms::vbQuestion) == forms::vbOK)
            DeleteCaseSlot(i);
    });
    // One control array serves three purposes. Indexes 1 to 3 are slot numbers and go straight to
    // ClearCaseSlot; 0 and 4 open the sentence editor for texts 10 and 11, and 5 opens the
    // preview.
    CSCmdBtn1.onClick([this](int i) {
        HidePickList();
        if (i == 0) {
            OpenSentenceEditor("BUN_028", 10);
        } else if (i == 4) {
            OpenSentenceEditor("BUN_029", 11);
        } else if (i == 5) {
            SO_Bun_Prev::Open(*this, 0);
        } else if (i >= 1 && i <= 3) {
            if (forms::MsgBox(std::string(kSo34Capitals[i - 1]) + "事例をクリアしますか？",
                              forms::vbOKCancel | forms::vbQuestion) == forms::vbOK)
                ClearCaseSlot(i);
        }
    });
    CSCmdBtn2.onClick([this](int i) {
        HidePickList();
        if (i == 5) AdoptCases();
        else if (i == 4) OpenRegionalFactorInput();
    });
    SSCommand2.onClick([this](int) { ZpfSwapJirei(); });
    // A key on a reset box that the breakdown take-over left ticked unticks it.
    for (int k = 0; k < 3; ++k) {
        // The handler captures the control that this reference names, not the loop variable, so it
        // stays valid after the loop. It does rely on the check box keeping its address for as
        // long as the handler can run.
        forms::CheckBox& reset = SSCheck1[2 * k + 1];
        reset.onKeyDown = [&reset](int&, int) {
            if (reset.value() == 1) reset.setValue(0);
        };
    }
    // The symbol menu belongs to the reasons text alone. Box 10 is also the one entry in the
    // symbolBoxes trait, so another box that should take symbols has to be added in both places.
    ImText1.onMouseDown([this](int i, int button, int, int, int) {
        if (button == forms::vbRightButton && i == 10) SSActiveToolBars1.popup("ID_価格記号挿入", &ImText1[10]);
    });
}

void SO_34::buildLayout() {
    using forms::stretch;
    forms::Panel& cases = subPage(0);
    forms::Panel& reasons = subPage(1);
    row({&CSCmdBtn2[5], &SSCommand2[16], stretch(), &SetLabel, &CSCmdBtn2[4]}, &cases);
    for (int k = 0; k < 3; ++k) {
        const int n = 11 * k;
        // Frames are numbered 1 to 3 like the buttons, while k counts from 0.
        forms::Frame& f = FraCase.add(k + 1);
        f.setCaption(std::string(kSo34Capitals[k]) + "事例");
        f.setParent(&cases);
        row({"管理名", &ImText1[3 * k + 1], "管理番号", &ImNumber1[n + 1], "所在", &ImText1[3 * k + 2], stretch(),
             &cmdOpen[k + 1], &CSCmdBtn1[k + 1], &cmdInsert[k + 1], &cmdDelete[k + 1]},
            &f);
        row({"地積", &ImNumber1[n + 2], "㎡", "取引時点", &ImText1[3 * k + 3], &ImNumber1[n + 3], "年", &ImNumber1[n + 4],
             "月", stretch()},
            &f);
        core::CheckDateBoxes({&ImText1[3 * k + 3], &ImNumber1[n + 3], &ImNumber1[n + 4]});
        // The row reads as the formula from price to estimate. With a price of 20,000, a time
        // factor of 90 and the other factors at 100, it stands for 20,000 × 90／100 = 18,000. The
        // regional factor follows in the next row, because the estimate is kept as a separate
        // figure before it.
        row({"取引価格", &ImNumber1[n + 5], "×100／", &ImNumber1[n + 6], "×", &ImNumber1[n + 7], "／100  ×100／",
             &ImNumber1[n + 8], &SSCheck1[2 * k], "×100／", &ImNumber1[n + 9], "＝ 推定価格", &ImNumber1[36 + k],
             stretch()},
            &f);
        row({"地域格差", "×100／", &ImNumber1[n + 10], &SSCheck1[2 * k + 1], "＝ 試算価格", &ImNumber1[n + 11],
             &Label2[k], stretch()},
            &f);
        row({"事例カード 所在地", &ImText1[12 + k], stretch()}, &f);
        row({&f}, &cases);
    }
    row({&NoPriceNote}, &cases);
    row({stretch(), "平　　均", &ImNumber1[34], "比準価格", &ImNumber1[35]}, &cases);

    row({"■比準価格決定の理由の要旨", stretch(), &FontCheck, &CSCmdBtn1[0], &CSCmdBtn1[5]}, &reasons);
    row({&ImText1[10], &FraSymbols, stretch()}, &reasons);
    row({"※エクセルでの印刷範囲は、2行程度です。", stretch()}, &reasons);
    row({"■比準価格を求めることができなかった理由", stretch(), &CSCmdBtn1[4]}, &reasons);
    row({&ImText1[11], stretch()}, &reasons);
    row({"※エクセルでの印刷範囲は、2行程度です。", stretch()}, &reasons);
    row({"ａ", &ImNumber2[0], "ｂ", &ImNumber2[1], "ｃ", &ImNumber2[2], stretch()}, &reasons);
    // These ticks choose which trial prices enter the check average in box 39. They have no effect
    // on the average in box 34.
    row({&Chk[0], &Chk[1], &Chk[2], stretch()}, &reasons);
    row({"平　均", &ImNumber2[5], "ﾁｪｯｸ平均", &ImNumber1[39], "比準価格", &ImNumber2[6], stretch()}, &reasons);
    for (int i : {5, 6, 7, 10, 11}) row({&Label2[i]}, &FraSymbols);
    FraSymbols.setParent(&reasons);
}

// --- life cycle -------------------------------------------------------------------------------------

void SO_34::setDefaults() {
    Loading quiet(*this);
    for (int k = 0; k < 3; ++k)
        for (int f = 11 * k + 6; f <= 11 * k + 10; ++f) ImNumber1[f].setValue(100.0);
}

void SO_34::putExtra(store::PageValues& v) {
    // The reset boxes are buttons: stored unticked whatever the breakdown take-over left in them.
    for (int k = 0; k < 3; ++k) v.numbers[{2, double(2 * k + 1)}] = 0.0;
}

void SO_34::copyAdoptedCases() {
    // Without the case database the page keeps the slot values and card locations it was loaded
    // with. This test therefore has to come before the clearing below.
    if (!std::filesystem::exists(caseDatabasePath())) return;
    if (!anySlotHasKey(false)) {
        // No slot names a case: a copy would only empty the card locations.
        clearCardLocations();
        return;
    }
    // All three slots are copied over one connection. Slots without a key go through copyCase as
    // well once at least one slot names a case.
    withCaseDatabase([this](dao::Database& db) {
        for (int k = 0; k < 3; ++k) copyCase(db, k, ImText1[3 * k + 1].text(), ImNumber1[11 * k + 1].value());
    });
}

void SO_34::GET_SO_T03(int k, const std::string& caseName, double caseNumber) { copyCaseFromMaster(k, caseName, caseNumber); }

// --- arithmetic -------------------------------------------------------------------------------------

void SO_34::KEISAN_SO_34_1() {
    const auto& options = core::fileSettings().Set01Options;
    if (options[61] == 1) SetLabel.setVisible(true);
    const bool roundToYen = options[13] == 1;
    std::string unpriced;
    {
        Loading quiet(*this);
        for (int k = 0; k < 3; ++k) {
            // m is the slot's price box; the factors follow at m+1 to m+5 and the trial price at
            // m+6. For k = 1 that is 16, 17 to 21 and 22.
            const int m = 11 * k + 5;
            const GolfSalesSlot r =
                GolfSalesComparisonSlot(ImNumber1[m].value(), ImNumber1[m + 1].value(), ImNumber1[m + 2].value(),
                                        ImNumber1[m + 3].value(), ImNumber1[m + 4].value(), ImNumber1[m + 5].value(),
                                        roundToYen);
            // Unticking on every pass is what makes the reset box behave like a button:
            // checkClicked has already put 100 into the factor by the time this runs.
            SSCheck1[2 * k + 1].setValue(0);
            if (r.empty) {
                // An adopted case without a price counts as no case: the page says why.
                if (!KELMAR::TrimTrailingBlanks(ImText1[3 * k + 1].text()).empty() || ImNumber1[11 * k + 1].value() != 0)
                    unpriced += kSo34Capitals[k];
                for (int f = m + 1; f <= m + 5; ++f) ImNumber1[f].setValue(100.0);
                ImNumber1[m + 6].setValue(0.0);
                SSCheck1[2 * k].setValue(0);
                continue;   // its 推定価格 keeps its last value
            }
            // The tick follows the result of the calculation, not the last click, so a building
            // factor changed by hand also brings the box up to date.
            SSCheck1[2 * k].setValue(r.hyphen ? 1 : 0);
            ImNumber1[36 + k].setValue(r.estimated);
            // The factor is written back in the form the calculation returns, so box and trial
            // price belong to the same pass.
            ImNumber1[m + 5].setValue(r.regionalShown);
            ImNumber1[m + 6].setValue(r.trial);
        }
        for (int j = 0; j < 3; ++j) ImNumber2[j].setValue(ImNumber1[11 * (j + 1)].value());
        ImNumber2[5].setValue(ImNumber1[34].value());
        ImNumber2[6].setValue(ImNumber1[35].value());
    }
    NoPriceNote.setCaption(unpriced.empty() ? std::string() : "※" + unpriced + sheets::NoCasePriceNote());
    NoPriceNote.setVisible(!unpriced.empty());
    // Has to come last, since it reads the trial prices just written to boxes 11, 22 and 33. It
    // also refreshes copies 5 and 6.
    ZpfCheckAverage();
}

// Works out two averages from the same three trial prices: box 34 takes no account of the ticks,
// box 39 passes them along. It also runs alone when a tick changes, because the trial prices do
// not depend on the ticks.
void SO_34::ZpfCheckAverage() {
    std::array<double, 3> trials{};
    std::array<bool, 3> ticked{};
    for (int j = 0; j < 3; ++j) {
        trials[static_cast<std::size_t>(j)] = ImNumber1[11 * j + 11].value();
        ticked[static_cast<std::size_t>(j)] = Chk[j].checked();
    }
    Loading quiet(*this);
    ImNumber1[34].setValue(GolfTrialAverage(trials));
    ImNumber2[5].setValue(ImNumber1[34].value());
    ImNumber1[39].setValue(GolfTrialAverage(trials, &ticked));
    ImNumber2[6].setValue(ImNumber1[35].value());
}

// Works backwards from a trial price to the regional factor it implies. Other indexes are ignored.
// For index 22, a is 16, the slot's price box, and the hint goes to label 22 / 11 - 1 = 1.
void SO_34::KEISAN_SO_34_2(int index) {
    if (index != 11 && index != 22 && index != 33) return;
    const int a = index - 6;
    const auto x = GolfSalesImpliedRegional(ImNumber1[a].value(), ImNumber1[a + 1].value(), ImNumber1[a + 2].value(),
                                            ImNumber1[a + 3].value(), ImNumber1[a + 4].value(),
                                            ImNumber1[a + 5].value(), ImNumber1[index].value());
    // With no factor to show, the earlier hint, the factor and the typed price are all left as
    // they are.
    if (!x) return;
    Label2[index / 11 - 1].setCaption("地域格差＝" + text::FixedDecimals(*x, 1));
    // Into the slot's 地域格差 too (the figure shown is over its present one): the price worked out
    // again is the one typed.
    if (!ImNumber1[index].typedSinceEntered()) return;
    const auto r = GolfSalesRegionalGivingTyped(ImNumber1[a].value(), ImNumber1[a + 1].value(), ImNumber1[a + 2].value(),
                                                ImNumber1[a + 3].value(), ImNumber1[a + 4].value(),
                                                ImNumber1[a + 5].value(), ImNumber1[index].value());
    if (!r) return;
    // The regional factor sits directly before the trial price: 10 for 11, 21 for 22, 32 for 33.
    takeImpliedDifferential(ImNumber1[index], ImNumber1[index - 1], *r);
}

void SO_34::numberEnter(int index) {
    // The implied factor must be taken first. KEISAN_SO_34_1 rewrites the trial price from the
    // factor and would otherwise overwrite the typed figure before it was read.
    if (index == 11 || index == 22 || index == 33) KEISAN_SO_34_2(index);
    KEISAN_SO_34_1();
}

void SO_34::checkClicked(int index) {
    // Only ticking acts; unticking changes no factor. Index 3, for example, gives k = 1 and is
    // odd, so box 21 goes to 100, while index 2 puts 0 into box 19.
    if (index < 0 || index > 5 || !SSCheck1[index].checked()) return;
    const int k = index / 2;
    {
        Loading quiet(*this);
        if (index % 2 == 0) ImNumber1[11 * k + 8].setValue(0.0);
        else ImNumber1[11 * k + 10].setValue(100.0);
    }
    KEISAN_SO_34_1();
}

// --- slots ------------------------------------------------------------------------------------------

void SO_34::LockAdoptedSlots() { lockSlots(); }

void SO_34::AdoptCases() {
    std::vector<int> changed;
    const bool shown = selectCases(
        [&](int k, const std::string& name, double number) {
            // The slot is emptied before the copy, so nothing of the former case remains if the
            // new one cannot be read. k counts from 0 here, but ClearCaseSlot and the breakdown
            // columns count from 1.
            ClearCaseSlot(k + 1);
            changed.push_back(k + 1);
            // Neither name nor number means that the slot was given no case, so it stays cleared.
            if (name.empty() && number == 0) return;
            GET_SO_T03(k, name, number);
            KEISAN_SO_34_1();
        },
        [&] {
            // The breakdown of a replaced case goes with the new slot values.
            if (!changed.empty())
                storeSlotMove([&](dao::Database& db) {
                    for (int s : changed) dropColumns(db, s);
                });
        });
    if (shown) LockAdoptedSlots();
}

// --- the breakdown groups ---------------------------------------------------------------------------

void SO_34::DropRegionalDetail(int s) {
    storeSlotMove([&](dao::Database& db) { dropColumns(db, s); });
}

void SO_34::ZpfMoveHoseiRows(int from, int to) {
    storeSlotMove([&](dao::Database& db) { shiftColumns(db, from, to); });
}

void SO_34::OpenRegionalFactorInput() {
    // The page is saved before the input screen loads, and a failed save stops here without
    // opening it. Factors are imported only if Disp returns true, but the screen is unloaded
    // either way.
    if (!SaveShownLand()) return;
    SO_34_H input;
    input.Load();
    if (input.Disp("SO_34", ImText1[0].text(), 0)) ImportRegionalFactors(input);
    KELMAR::UnloadQuietly(input);
}

}  // namespace sheets
