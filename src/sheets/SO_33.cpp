/*
 * Works a golf-course price by the development method, on three tabs: three sale cases and an
 * income case, a check against a published land point, and the development calculation. The boxes
 * themselves hold the state: a calculation reads all 77 numbers into an array, hands it to the
 * shared golf arithmetic and writes back its own range, 1 to 44 for the cases and 45 to 76 for the
 * rest. Cases and the published card are copied in by key, then calculated, then locked against
 * typing, and that order matters because locking depends on what the lookup found.
 */
#include "sheets/SO_33.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/published_ui/published_cards.h"
#include "core/base/context.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/common/date_boxes.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "platform/text/decimal_text.h"
#include "sheets/SO_07_G.h"
#include "sheets/golf_arithmetic.h"
#include "sheets/published_points.h"
#include "store/page_values.h"

namespace sheets {

namespace {

SheetTraits so33Traits() {
    SheetTraits t;
    t.formName = "SO_33";
    t.caption = "開発法から求める手法・転換後造成後の更地を想定した価格";
    t.series = Series::Golf;
    t.numberFirst = 1;
    t.numberLast = 77;
    t.checkFirst = 0;
    t.checkLast = 8;
    // Texts 16 to 18 are the locked card locations of the three slots; the typed texts end at 15,
    // the name half of the published card's key.
    t.textFirst = 1;
    t.textLast = 18;
    t.memoTexts = {10, 13, 14};
    t.hintLabels = 4;
    // Copying comes first because it changes the figures the calculation reads. Locking comes
    // after both, since LockAdoptedSlots asks whether the published card was found, which
    // GET_SO_K0 reports while copying.
    t.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::LockPass, AfterLoad::PageMenu};
    t.tabs = {"転換後造成後の更地を想定した価格", "造成工事費・一般管理費の査定", "採用して求めた価格"};
    using M = EnterMove;
    auto T = [](int i) { return BoxRef{'T', i}; };
    auto N = [](int i) { return BoxRef{'N', i}; };
    // Locations register what is typed into master 3; the published land's name into 88 or 89 (by the
    // option chosen: pickListNumber).
    t.pickBoxes = {{2, 3, T(-1), true},  {5, 3, N(13), true},  {8, 3, N(24), true},  {3, 2, N(3)},
                   {6, 2, N(14)},        {9, 2, N(25)},        {11, 2, N(47)},       {12, 88, N(45), true}};
    // Pairs of (text box, number box that follows it). With the next table they weave the two
    // arrays into reading order: text 1, number 1, text 2, number 2, text 3, number 3. A box added
    // to the layout needs its move here as well.
    const std::pair<int, int> fromText[] = {{1, 1},   {2, 2},   {3, 3},   {4, 12},  {5, 13}, {6, 14},
                                            {7, 23},  {8, 24},  {9, 25},  {11, 47}, {12, 45}, {15, 77}};
    for (const auto& [from, to] : fromText) t.enterMoves.push_back(M{T(from), N(to)});
    const std::pair<int, int> toText[] = {{1, 2}, {2, 3}, {10, 4}, {12, 5}, {13, 6}, {21, 7},
                                          {23, 8}, {24, 9}, {46, 11}, {77, 12}};
    for (const auto& [from, to] : toText) t.enterMoves.push_back(M{N(from), T(to)});
    // Each result before its regional factor (which shows the factor a result typed implies); the
    // reasons for the works' cost after their figures.
    const std::pair<int, int> toNumber[] = {{9, 11},  {11, 10}, {20, 22}, {22, 21}, {31, 33}, {32, 35}, {33, 32},
                                            {35, 36}, {40, 42}, {42, 41}, {41, 43}, {51, 53},
                                            {57, 59}, {60, 62}, {63, 65}, {65, 69}, {70, 72}, {74, 76}};
    // Some of these pairs step over locked results: 32 goes to 35 past the average in 34, 51 to 53
    // past 52, and 57 to 59 past 58.
    for (const auto& [from, to] : toNumber) t.enterMoves.push_back(M{N(from), N(to)});
    t.enterMoves.push_back(M{N(54), T(13)});
    // 44, 55 and 76 are the last figures of the three tabs' own sequences, and the target -1 names
    // no box, so no move leads from one tab into the next.
    for (int stay : {44, 55, 76}) t.enterMoves.push_back(M{N(stay), N(-1)});
    t.clipboardTools = false;
    return t;
}

const char* const kSo33Letters[] = {"ａ", "ｂ", "ｃ"};
// Used both when a lookup is reported (GET_SO_K0) and when the page lists its keys (adoptedKeys).
// The two must stay the same text for the result to be matched to the card.
constexpr const char* kSo33PointMaster = "公示地・基準地マスタ";

// A slot spans 11 number boxes, so slot k starts at 11k+1. The two beyond lockedLast are the
// regional factor (10) and the resulting price (11), the pair KEISAN_SO_33_2 works on when a price
// is typed.
CaseSlotTable so33Slots() {
    CaseSlotTable s = GolfCaseSlots(11, 16, true, false);
    s.lockedLast = 9;
    s.slotNumbers = 11;
    s.clearsChk = false;
    s.clearsHint = false;
    s.letters = kSo33Letters;
    s.showsCardLocations = false;
    s.compare = CaseSlotTable::Compare::Always;
    s.hideAlways = false;
    return s;
}

std::vector<double> so33Numbers(const SO_33& page) {
    // 78 entries for 77 boxes, so that an index is the box number itself; entry 0 stays unused.
    std::vector<double> n(78, 0.0);
    for (int i = 1; i <= 77; ++i) n[static_cast<std::size_t>(i)] = page.ImNumber1[i].value();
    return n;
}

std::array<bool, 9> so33Checks(const SO_33& page) {
    std::array<bool, 9> c{};
    for (int i = 0; i < 9; ++i) c[static_cast<std::size_t>(i)] = page.SSCheck1[i].checked();
    return c;
}

// Writes back the given ranges and leaves the other boxes alone, even if the arithmetic changed
// their entries in the array. The Loading guard covers the whole write, marking it as the page's
// own and not the user's. The checks go back with the numbers so that both show the same result.
void so33Put(SO_33& page, const std::vector<double>& n, int first, int last, const std::array<bool, 9>& checks,
             int checkFirst, int checkLast) {
    forms::Form::Loading quiet(page);
    for (int i = first; i <= last; ++i) page.ImNumber1[i].setValue(n[static_cast<std::size_t>(i)]);
    for (int i = checkFirst; i <= checkLast; ++i) page.SSCheck1[i].setValue(checks[static_cast<std::size_t>(i)] ? 1 : 0);
}

}  // namespace

// The base class is built from two plain tables before any box of the page exists, so the tables
// name boxes by number. The boxes must all be added by buildLayout before finishWindow runs.
SO_33::SO_33() : CaseSlotPage(so33Traits(), so33Slots()) {
    buildLayout();
    finishWindow();
}

SO_33::~SO_33() = default;

// --- layout -----------------------------------------------------------------------------------------

void SO_33::buildLayout() {
    buildCases(subPage(0));
    buildCheck(subPage(1));
    buildApproach(subPage(2));
    CSCmdBtn1.onClick([this](int i) { clearButton(i); });
    CSCmdBtn2.onClick([this](int i) {
        HidePickList();
        if (i == 5) AdoptCases();
        else if (i == 0) PickPublishedCard();
    });
    cmdOpen.onClick([this](int k) { OpenCard(k); });
    // The choice decides which list text box 12 offers (pickListNumber), so a list still open
    // could belong to the other kind and is put away.
    SSOption1.onClick([this](int) { HidePickList(); });
}

namespace {

// Adds number box i. A computed box is locked and left out of the tab order, because the next
// calculation would overwrite whatever was typed there.
forms::NumberBox& so33Number(SO_33& p, int i, const char* format, forms::Control* parent, bool computed = false) {
    auto& b = p.ImNumber1.add(i);
    b.setFormat(format);
    b.setRange(-999999999999, 999999999999);
    b.setParent(parent);
    if (computed) {
        b.setLocked(true);
        b.setTabStop(false);
    }
    return b;
}

forms::TextBox& so33Text(SO_33& p, int i, int maxBytes, forms::Control* parent) {
    auto& t = p.ImText1.add(i);
    t.setMaxLength(maxBytes);
    t.setParent(parent);
    return t;
}

}  // namespace

void SO_33::buildCases(forms::Panel& page) {
    using forms::stretch;
    CSCmdBtn2.add(5).setCaption("呼出");
    CSCmdBtn2[5].setToolTip("事例を呼び出します。");
    CSCmdBtn2[5].setParent(&page);
    row({"■転換後造成後の更地を想定した価格（取引事例）", &CSCmdBtn2[5], stretch()}, &page);
    static const char* const kLetters[] = {"ａ", "ｂ", "ｃ"};
    static const char* const kOpenTips[] = {"イ事例のマスタを表示します。", "ロ事例のマスタを表示します。",
                                            "ハ事例のマスタを表示します。"};
    for (int k = 0; k < 3; ++k) {
        // Slot k owns texts 3k+1 to 3k+3 and 16+k, numbers 11k+1 to 11k+11, and checks 2k and
        // 2k+1. Slot 1, for example, has texts 4 to 6 and 17, numbers 12 to 22, and checks 2 and
        // 3. The enter moves, the slot table, the factor table in checkClicked and the index sums
        // in OpenCard all rest on this numbering.
        const int t = 3 * k, n = 11 * k;
        so33Text(*this, t + 1, 20, &page);
        so33Text(*this, t + 2, 60, &page);
        so33Text(*this, t + 3, 4, &page);
        auto& card = so33Text(*this, 16 + k, 60, &page);
        card.setLocked(true);
        card.setTabStop(false);
        so33Number(*this, n + 1, "######", &page);
        so33Number(*this, n + 2, "###,###,##0.00", &page);
        so33Number(*this, n + 3, "#0", &page);
        so33Number(*this, n + 4, "#0", &page);
        so33Number(*this, n + 5, "###,###,##0", &page);
        for (int f = n + 6; f <= n + 10; ++f) so33Number(*this, f, "##0.0", &page);
        // Left open for typing although it is a result: a price entered here is turned back into
        // the regional factor in the box before it (KEISAN_SO_33_2).
        so33Number(*this, n + 11, "###,###,##0", &page);
        SSCheck1.add(2 * k).setCaption("－");
        SSCheck1[2 * k].setParent(&page);
        SSCheck1.add(2 * k + 1).setCaption("－");
        SSCheck1[2 * k + 1].setParent(&page);
        Label2.add(k).setParent(&page);
        // The buttons count from 1, unlike the slots, because CSCmdBtn1(0) is the sentence button;
        // OpenCard and ClearCaseSlot therefore take 1 to 3.
        cmdOpen.add(k + 1).setCaption("表示");
        cmdOpen[k + 1].setToolTip(kOpenTips[k]);
        cmdOpen[k + 1].setParent(&page);
        CSCmdBtn1.add(k + 1).setCaption("事例クリア");
        CSCmdBtn1[k + 1].setParent(&page);
        auto& letter = Label1.add(10 + k);
        letter.setCaption(kLetters[k]);
        letter.setParent(&page);
        row({&letter, "事例番号", &ImText1[t + 1], "－", &ImNumber1[n + 1], &cmdOpen[k + 1], &CSCmdBtn1[k + 1],
             stretch()},
            &page);
        row({"", "所在", &ImText1[t + 2], "事例カード", &ImText1[16 + k], stretch()}, &page);
        row({"", "土地規模", &ImNumber1[n + 2], "㎡", "取引時点", &ImText1[t + 3], &ImNumber1[n + 3], "年",
             &ImNumber1[n + 4], "月", "取引価格", &ImNumber1[n + 5], "円/㎡", stretch()},
            &page);
        core::CheckDateBoxes({&ImText1[t + 3], &ImNumber1[n + 3], &ImNumber1[n + 4]});
        // The time factor multiplies and the other four divide. Before rounding, a price of 10,000
        // with 時点 105, 地域格差 125 and the rest at 100 gives 10,000 × 1.05 × 0.8 = 8,400.
        row({"", "100／", &ImNumber1[n + 6], "事情", "×", &ImNumber1[n + 7], "／100 時点", "× 100／",
             &ImNumber1[n + 8], &SSCheck1[2 * k], "建付", "× 100／", &ImNumber1[n + 9], "標準化", stretch()},
            &page);
        row({"", "× 100／", &ImNumber1[n + 10], &SSCheck1[2 * k + 1], "地域格差 ＝", &ImNumber1[n + 11], "円/㎡",
             &Label2[k], stretch()},
            &page);
    }
    so33Number(*this, 34, "###,###,##0", &page, true);
    so33Number(*this, 35, "###,###,##0", &page);
    row({"平　　均", &ImNumber1[34], "円/㎡", "比準価格", &ImNumber1[35], "円/㎡", stretch()}, &page);

    CSCmdBtn1.add(4).setCaption("収益事例クリア");
    CSCmdBtn1[4].setParent(&page);
    row({"■収益事例", stretch(), &CSCmdBtn1[4]}, &page);
    so33Number(*this, 36, "###,###,##0", &page);
    for (int f = 37; f <= 41; ++f) so33Number(*this, f, "##0.0", &page);
    so33Number(*this, 42, "###,###,##0", &page);
    so33Number(*this, 43, "0.0000", &page);
    // Locked, as the quotient of the two boxes before it: by the caption, a net income of 600 at a
    // rate of 0.0500 gives 12,000.
    so33Number(*this, 44, "###,###,##0", &page, true);
    SSCheck1.add(6).setCaption("－");
    SSCheck1[6].setParent(&page);
    SSCheck1.add(7).setCaption("－");
    SSCheck1[7].setParent(&page);
    Label2.add(3).setParent(&page);
    row({"純収益", &ImNumber1[36], "円/㎡ × 100／", &ImNumber1[37], "事情", "×", &ImNumber1[38], "／100 時点",
         stretch()},
        &page);
    row({"", "× 100／", &ImNumber1[39], &SSCheck1[6], "建付", "× 100／", &ImNumber1[40], "標準化", "× 100／",
         &ImNumber1[41], &SSCheck1[7], "地域格差", stretch()},
        &page);
    row({"＝", &ImNumber1[42], "円/㎡", &Label2[3], "÷ 還元利回り", &ImNumber1[43], "＝", &ImNumber1[44], "円/㎡",
         stretch()},
        &page);

    auto& why = so33Text(*this, 10, 238, &page);
    why.setMultiLine(true);
    why.setSize(11505, 1260);
    CSCmdBtn1.add(0).setCaption("文章メンテナンス");
    CSCmdBtn1[0].setParent(&page);
    row({"（理由）", stretch(), &CSCmdBtn1[0]}, &page);
    row({&ImText1[10], stretch()}, &page);
}

void SO_33::buildCheck(forms::Panel& page) {
    using forms::stretch;
    SSFrame1.setCaption("№");
    SSFrame1.setParent(&page);
    SSOption1.add(0).setCaption("標準地");
    SSOption1.add(1).setCaption("基準地");
    for (auto& o : SSOption1) o.setParent(&SSFrame1);
    row({&SSOption1[0], &SSOption1[1]}, &SSFrame1);
    CSCmdBtn2.add(0).setCaption("呼出");
    CSCmdBtn2[0].setToolTip("標準地・基準地を呼び出します。");
    CSCmdBtn2[0].setParent(&page);
    cmdOpen.add(4).setCaption("表示");
    cmdOpen[4].setToolTip("標準地・基準地のマスタを表示します。");
    cmdOpen[4].setParent(&page);
    CSCmdBtn1.add(7).setCaption("クリア");
    CSCmdBtn1[7].setParent(&page);
    row({"■同一需給圏内の標準地・基準地との検討", stretch()}, &page);
    so33Text(*this, 15, 20, &page);
    // The number half of the card's key. It lies outside both calculated ranges, so no write-back
    // touches it and entering it starts no calculation.
    so33Number(*this, 77, "######", &page);
    so33Text(*this, 11, 4, &page);
    so33Text(*this, 12, 40, &page);
    so33Number(*this, 45, "####", &page);
    so33Number(*this, 46, "####", &page);
    so33Number(*this, 47, "#0", &page);
    so33Number(*this, 48, "###,###,##0", &page);
    so33Number(*this, 49, "##0.0", &page);
    so33Number(*this, 50, "##0.0", &page);
    so33Number(*this, 51, "##0.0", &page);
    // Locked, unlike the results of the sale and income cases, so no regional factor is derived
    // backwards from this price.
    so33Number(*this, 52, "###,###,##0", &page, true);
    SSCheck1.add(8).setCaption("－");
    SSCheck1[8].setParent(&page);
    row({&SSFrame1, "（公・基）管理番号", &ImText1[15], "－", &ImNumber1[77], &CSCmdBtn2[0], &cmdOpen[4],
         &CSCmdBtn1[7], stretch()},
        &page);
    row({"", &ImText1[12], &ImNumber1[45], "－", &ImNumber1[46], stretch()}, &page);
    row({"", &ImText1[11], &ImNumber1[47], "年価格", &ImNumber1[48], "円/㎡", "×", &ImNumber1[49], "／100 時点",
         stretch()},
        &page);
    core::CheckDateBoxes({&ImText1[11], &ImNumber1[47]});
    row({"", "× 100／", &ImNumber1[50], "標準化", "× 100／", &ImNumber1[51], &SSCheck1[8], "地域格差 ＝",
         &ImNumber1[52], "円/㎡", stretch()},
        &page);
    so33Number(*this, 53, "###,###,##0", &page);
    row({"■転換後造成後の更地を想定した価格", &ImNumber1[53], "円/㎡", stretch()}, &page);
    so33Number(*this, 54, "###,###,##0", &page);
    CSCmdBtn1.add(5).setCaption("文章メンテナンス");
    CSCmdBtn1[5].setParent(&page);
    auto& cost = so33Text(*this, 13, 448, &page);
    cost.setMultiLine(true);
    cost.setSize(11505, 1260);
    row({"■造成工事費", &ImNumber1[54], "円/㎡", stretch(), &CSCmdBtn1[5]}, &page);
    row({"造成工事費の査定", stretch()}, &page);
    row({&ImText1[13], stretch()}, &page);
    so33Number(*this, 55, "###,###,##0", &page);
    CSCmdBtn1.add(6).setCaption("文章メンテナンス");
    CSCmdBtn1[6].setParent(&page);
    auto& admin = so33Text(*this, 14, 448, &page);
    admin.setMultiLine(true);
    admin.setSize(11505, 1260);
    row({"■販売費及び一般管理費", &ImNumber1[55], "円/㎡", stretch(), &CSCmdBtn1[6]}, &page);
    row({"販売費及び一般管理費の査定", stretch()}, &page);
    row({&ImText1[14], stretch()}, &page);
}

void SO_33::buildApproach(forms::Panel& page) {
    using forms::stretch;
    const char* yen = "###,###,##0";
    // The captions give the chain. A price of 10,000 at 60% leaves 6,000 in box 58; costs of
    // 2,000, 500 and 700 in boxes 61, 64 and 66 add up to 3,200 in 67; the difference in 68 is
    // 2,800, which the rows below discount.
    so33Number(*this, 56, yen, &page, true);
    row({"(45) 転換後造成後の更地を想定した価格", &ImNumber1[56], "円/㎡", stretch()}, &page);
    so33Number(*this, 57, "##0.0", &page);
    so33Number(*this, 58, yen, &page, true);
    row({"(46) 有効宅地化率", &ImNumber1[57], "％を乗じた価格", &ImNumber1[58], "円/㎡", stretch()}, &page);
    // Ｐ is typed once here, and the captions of (47), (48) and (49) all refer to it; what differs
    // between the three is the period n1, n2 or n3.
    so33Number(*this, 59, "0.0000", &page);
    so33Number(*this, 60, "#0.0", &page);
    so33Number(*this, 61, yen, &page, true);
    row({"Ｐ＝", &ImNumber1[59], "(47) 造成工事費×（１＋Ｐ）n1", "n1＝", &ImNumber1[60], &ImNumber1[61], "円/㎡",
         stretch()},
        &page);
    so33Number(*this, 62, yen, &page);
    so33Number(*this, 63, "#0.0", &page);
    so33Number(*this, 64, yen, &page, true);
    row({"開発負担金", &ImNumber1[62], "円/㎡", "(48) 開発負担金×（１＋Ｐ）n2", "n2＝", &ImNumber1[63],
         &ImNumber1[64], "円/㎡", stretch()},
        &page);
    so33Number(*this, 65, "#0.0", &page);
    so33Number(*this, 66, yen, &page, true);
    row({"(49) 販売費及び一般管理費×（１＋Ｐ）n3", "n3＝", &ImNumber1[65], &ImNumber1[66], "円/㎡", stretch()}, &page);
    so33Number(*this, 67, yen, &page, true);
    so33Number(*this, 68, yen, &page, true);
    row({"(50) (47)＋(48)＋(49)", &ImNumber1[67], "円/㎡", "(51) 差引額 (46)－(50)", &ImNumber1[68], "円/㎡",
         stretch()},
        &page);
    so33Number(*this, 69, "#0.0", &page);
    so33Number(*this, 70, "0.0000", &page);
    so33Number(*this, 71, yen, &page, true);
    // Each discount factor is captioned whole; the rate it is worked with is typed in its bracket.
    row({"(52) (51)×１／（１＋Ｐ）n", "（１＋", &ImNumber1[70], "）", "n＝", &ImNumber1[69], &ImNumber1[71], "円/㎡",
         stretch()},
        &page);
    so33Number(*this, 72, "0.0000", &page);
    so33Number(*this, 73, "#0.0", &page);
    so33Number(*this, 74, "0.0000", &page);
    so33Number(*this, 75, yen, &page, true);
    row({"r＝", &ImNumber1[72], "(53) (52)×１／（１＋ｒ）m", "（１＋", &ImNumber1[74], "）", "m＝", &ImNumber1[73],
         &ImNumber1[75], "円/㎡", stretch()},
        &page);
    so33Number(*this, 76, yen, &page, true);
    row({"(54) 開発法から求める手法を採用して求めた価格", &ImNumber1[76], "円/㎡", stretch()}, &page);
    // (52) to (54) discount the difference (51), which is below 0 where the outlays pass the price.
    for (int i : {71, 75, 76}) ImNumber1[i].setNeverBelowZero(false);
}

// --- life cycle -------------------------------------------------------------------------------------

void SO_33::setDefaults() {
    // No factor has a default; only the kind of the published land is cleared with the page.
    Loading quiet(*this);
    for (auto& o : SSOption1) o.setValue(false);
}

void SO_33::putExtra(store::PageValues& v) {
    // Both options are stored, the unchosen one as 0, so a page saved with neither chosen comes
    // back that way. The key {3, i} must match the one getExtra reads.
    for (int i = 0; i < 2; ++i) put(v, {3, static_cast<double>(i)}, SSOption1[i].value() ? 1.0 : 0.0, SSOption1[i]);
}

// An option with no stored value keeps the state it has.
void SO_33::getExtra(const store::LoadedPage& page) {
    Loading quiet(*this);
    for (int i = 0; i < 2; ++i)
        if (page.values.hasNumber({3, static_cast<double>(i)}))
            SSOption1[i].setValue(page.values.checked({3, static_cast<double>(i)}));
}

// 1 is 標準地, 2 is 基準地 and 0 means neither is chosen, which callers must handle as having no card to
// look for.
int SO_33::PublishedPickKind() const { return SSOption1[0].value() ? 1 : SSOption1[1].value() ? 2 : 0; }

// Box 12 is the one whose list depends on the option; with neither option chosen it gets 89, the
// same as 基準地.
int SO_33::pickListNumber(int box, int list) const {
    if (box != 12) return list;
    return SSOption1[0].value() ? 88 : 89;
}

void SO_33::copyAdoptedCases() {
    // The case database is opened just when there is a key to look up. Within that pass a slot
    // without a key has its card location emptied, so that no earlier case's location stays beside
    // it.
    if (anySlotHasKey(true))
        withCaseDatabase([this](dao::Database& db) {
            for (int k = 0; k < 3; ++k) {
                if (slotHasKey(k)) {
                    copyCase(db, k, ImText1[3 * k + 1].text(), ImNumber1[11 * k + 1].value());
                } else {
                    Loading quiet(*this);
                    ImText1[16 + k].setText("");
                }
            }
        });
    // Needed after the copies, which change the inputs but not the average and the other results
    // drawn from them.
    KEISAN_SO_33_1();
    // The card again by its stored key when a kind is chosen (PublishedCardKey).
    const int kind = PublishedPickKind();
    if (kind != 0 && !ImText1[0].text().empty()) {
        cases::caseState().CurrentCaseK04 = {ImText1[15].text(), ImNumber1[77].value()};
        GET_SO_K0(kind, ImText1[15].text(), ImNumber1[77].value());
    }
}

// Adds the published card, keyed by text 15 and number 77, to the keys the base class lists for
// the slots.
std::vector<AdoptedKey> SO_33::adoptedKeys() const {
    std::vector<AdoptedKey> keys = CaseSlotPage::adoptedKeys();
    keys.push_back({15, 77, "公示地・基準地", kSo33PointMaster});
    return keys;
}

// The second calculation reads the boxes afresh, so it sees the results the first has just
// written.
void SO_33::recalculate() {
    KEISAN_SO_33_1();
    KEISAN_SO_33_3();
}

void SO_33::GET_SO_T03(int k, const std::string& caseName, double caseNumber) { copyCaseFromMaster(k, caseName, caseNumber); }

// Copies the card's figures and reports the outcome of the lookup, but neither calculates nor
// locks; the caller does both afterwards, as PickPublishedCard shows. The kind serves here as a
// gate: anything but 1 or 2 changes nothing.
void SO_33::GET_SO_K0(int kind, const std::string& caseName, double caseNumber) {
    if (kind != 1 && kind != 2) return;
    const PublishedPointRead read = ReadPublishedPointOfCard(4, caseName, caseNumber);
    // Without a database nothing is known about the card, so the page stays as it is and the card
    // is not reported as gone.
    if (read.lookup == PointLookup::NoDatabase) return;
    Loading quiet(*this);
    // Reported before the two outcomes part, because a card that is gone must also be known:
    // LockAdoptedSlots then leaves its boxes open for typing.
    caseLookedUp(kSo33PointMaster, caseName, caseNumber, read.lookup == PointLookup::Found);
    if (read.lookup == PointLookup::NotFound) {
        // A card deleted since it was adopted stays named, its figures as they were.
        ImText1[15].setText(caseName);
        ImNumber1[77].setValue(caseNumber);
        return;
    }
    const PublishedPoint& p = read.point;
    ImText1[15].setText(caseName);
    ImNumber1[77].setValue(caseNumber);
    // A field the card lacks is written as empty or 0, so no figure of the previous card survives.
    // The era and year (text 11, number 47) and the regional factor (51) are not taken from the
    // card and keep what was entered.
    ImText1[12].setText(p.label.value_or(""));
    ImNumber1[45].setValue(p.number.value_or(0));
    ImNumber1[46].setValue(p.number2.value_or(0));
    ImNumber1[48].setValue(p.price.value_or(0));
    ImNumber1[49].setValue(p.timeTotal.value_or(0));
    ImNumber1[50].setValue(p.standardTotal.value_or(0));
}

// --- arithmetic -------------------------------------------------------------------------------------

void SO_33::KEISAN_SO_33_1() {
    std::vector<double> n = so33Numbers(*this);
    std::array<bool, 9> checks = so33Checks(*this);
    GolfDevelopmentCases(n, checks);
    so33Put(*this, n, 1, 44, checks, 0, 7);
}

void SO_33::KEISAN_SO_33_2(int index) {
    // Maps the four result boxes to the label row that shows the hint; any other box ends the
    // method here.
    const int row = index == 11 ? 0 : index == 22 ? 1 : index == 33 ? 2 : index == 42 ? 3 : -1;
    if (row < 0) return;
    if (const auto h = GolfDevelopmentImpliedRegional(so33Numbers(*this), index)) {
        Label2[row].setCaption("地域格差＝" + text::FixedDecimals(*h, 1));
        // Into the row's 地域格差 too (the figure shown is over its present one): the price worked
        // out again is the one typed.
        if (!ImNumber1[index].typedSinceEntered()) return;
        // The regional factor sits in the box just before the result: 10, 21, 32 or 41. If the
        // price before that factor is 9,000 and 10,000 is typed, the factor that gives it is 90,
        // since 9,000 × 100 / 90 = 10,000.
        if (const auto r = GolfDevelopmentRegionalGivingTyped(so33Numbers(*this), index))
            takeImpliedDifferential(ImNumber1[index], ImNumber1[index - 1], *r);
    }
}

void SO_33::KEISAN_SO_33_3() {
    std::vector<double> n = so33Numbers(*this);
    std::array<bool, 9> checks = so33Checks(*this);
    GolfDevelopmentApproach(n, checks);
    so33Put(*this, n, 45, 76, checks, 8, 8);
}

void SO_33::numberEnter(int index) {
    // This must precede the recalculation, which works the result out from the factors again and
    // would replace a typed price before its factor had been derived.
    if (index == 11 || index == 22 || index == 33 || index == 42) KEISAN_SO_33_2(index);
    if (index >= 1 && index <= 44) KEISAN_SO_33_1();
    else if (index >= 45 && index <= 76) KEISAN_SO_33_3();
}

void SO_33::checkClicked(int index) {
    // The factor box that belongs to each check, in check order: two per slot (建付 and 地域格差), then
    // the two of the income case, then 51 for the published point. Check 2, the first of slot 1,
    // gives 19, which is 11 + 8.
    static const int kFactor[] = {8, 10, 19, 21, 30, 32, 39, 41, 51};
    // Ticking sets the factor to 0 and recalculates; unticking returns here and leaves the figures
    // alone.
    if (index < 0 || index > 8 || !SSCheck1[index].checked()) return;
    {
        Loading quiet(*this);
        ImNumber1[kFactor[index]].setValue(0.0);
    }
    if (index == 8) KEISAN_SO_33_3();
    else KEISAN_SO_33_1();
}

// --- slots and the card -----------------------------------------------------------------------------

void SO_33::ClearCaseSlot(int k) {
    if (k < 1 || k > 3) return;
    // k counts from 1 as the buttons do, while the slot helpers count from 0. Locks are set again
    // at the end because the slot no longer holds a case.
    clearSlotBoxes(k - 1);
    KEISAN_SO_33_1();
    LockAdoptedSlots();
}

void SO_33::LockAdoptedSlots() {
    lockSlots();
    // Either half of the key is enough to count as a card, and a name of blanks counts as none. A
    // card found to be gone gives false, which makes its copied figures editable again.
    const bool card = (ImNumber1[77].value() != 0 || !KELMAR::TrimBlanks(ImText1[15].text()).empty()) && !adoptedCaseGone(15);
    KELMAR::SetControlReadOnly(ImText1[12], card);
    // Together with text 12 these are the boxes GET_SO_K0 fills apart from the key; a field added
    // there belongs in this list too.
    for (int i : {45, 46, 48, 49, 50}) KELMAR::SetControlReadOnly(ImNumber1[i], card);
}

void SO_33::AdoptCases() {
    const bool shown = selectCases([&](int k, const std::string& name, double number) {
        // An empty name with number 0 is the answer for a slot to be emptied. ClearCaseSlot counts
        // from 1, hence k + 1.
        if (name.empty() && number == 0) {
            ClearCaseSlot(k + 1);
            return;
        }
        cases::caseState().CurrentCaseT03 = {name, number};
        GET_SO_T03(k, name, number);
        KEISAN_SO_33_1();
    });
    if (shown) LockAdoptedSlots();
}

void SO_33::PickPublishedCard() {
    HidePickList();
    const int kind = PublishedPickKind();
    if (kind == 0) {
        forms::MsgBox("標準地・基準地の区分を選択してください。！", forms::vbExclamation);
        return;
    }
    // The list form learns which kind to offer through this shared state, so it has to be set
    // before the form loads.
    publishedPick().PublishedPickKind = kind == 1 ? kPickPublicK04 : kPickBenchmarkK04;
    {
        SO_33_G2 list;
        list.Load();
        // The list says so and closes when there is nothing to pick; it is shown only with rows.
        if (list.Fill() && list.isLoaded()) list.Show(true);
        if (list.isLoaded()) list.Unload();
    }
    // The list hands its answer back through shared state: this flag says a card was picked, and
    // CurrentCaseK04 holds its key.
    if (publishedPick().PublishedPicked == 1) {
        const cases::CaseKey key = cases::caseState().CurrentCaseK04;
        GET_SO_K0(kind, key.name, key.number);
        // The card picked is the user's choice; what the page copies of it is the card's.
        ImText1[15].setTypedOrChosen(true);
        ImNumber1[77].setTypedOrChosen(true);
        KEISAN_SO_33_3();
        LockAdoptedSlots();
        // Reset once used, so that closing the list without a choice next time is not taken for
        // this pick.
        publishedPick().PublishedPicked = 0;
    }
}

void SO_33::OpenCard(int k) {
    HidePickList();
    if (k < 1 || k > 4) return;
    if (k <= 3) {
        // The same boxes as in buildCases, counted from 1: k = 2 gives text 4 and number 12.
        OpenCaseCard(3, ImText1[3 * k - 2].text(), ImNumber1[11 * k - 10].value());
        return;
    }
    const std::string name = ImText1[15].text();
    const double number = ImNumber1[77].value();
    if (cases::IsNoKey(name, number)) {
        forms::MsgBox("先に事例を代入してください。", forms::vbExclamation);
        return;
    }
    // The card opens over this page, so the land shown is saved first; if saving does not succeed,
    // the page stays in front and no card opens.
    if (!SaveShownLand()) return;
    cases::caseState().CurrentCaseK04 = {name, number};
    core::openFile().SheetReturnFlag = 1;
    // The page is hidden and not unloaded, since the card is given a pointer to it.
    Hide();
    cases::published::OpenPublishedCard(4, this, name, number);
}

void SO_33::clearButton(int i) {
    HidePickList();
    if (i == 0) {
        // The second argument is the text box the sentences are for: 10, 13 and 14, the same three
        // listed as memoTexts.
        OpenSentenceEditor("BUN_025", 10);
    } else if (i == 5) {
        OpenSentenceEditor("BUN_026", 13);
    } else if (i == 6) {
        OpenSentenceEditor("BUN_027", 14);
    } else if (i >= 1 && i <= 3) {
        static const char* const kNames[] = {"Ｘ", "Ｙ", "Ｚ"};
        if (forms::MsgBox(std::string(kNames[i - 1]) + "事例をクリアしますか？", forms::vbOKCancel | forms::vbQuestion) ==
            forms::vbOK)
            ClearCaseSlot(i);
    } else if (i == 4) {
        if (forms::MsgBox("収益事例をクリアしますか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
        {
            Loading quiet(*this);
            for (int b = 36; b <= 44; ++b) ImNumber1[b].setValue(0.0);
        }
        // The cleared boxes were set under the Loading guard, so the calculation is called here
        // explicitly.
        KEISAN_SO_33_1();
    } else if (i == 7) {
        if (forms::MsgBox("標準地基準地をクリアしますか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
        {
            Loading quiet(*this);
            for (int t : {15, 11, 12}) ImText1[t].setText("");
            ImNumber1[77].setValue(0.0);
            for (int b = 45; b <= 52; ++b) ImNumber1[b].setValue(0.0);
        }
        // With both halves of the key now empty, this unlocks the boxes the card had filled. The
        // choice between 標準地 and 基準地 is kept.
        LockAdoptedSlots();
        KEISAN_SO_33_3();
    }
}

}  // namespace sheets
