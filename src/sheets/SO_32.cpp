/*
 * Values golf course land by cost, through two direct methods and an indirect one, or records why
 * none applies. The number boxes are the shared state: the calculation of a method copies them
 * into an array indexed by box number, lets a GolfCost function work on it, writes the listed
 * boxes back and ends in SummarizeCostPrices. Enter reaches these calculations through
 * numberEnter, a ticked box through checkClicked and a choice of cases through AdoptCases. After a
 * load the cases and the land's area are copied first, then the sums are made and the adopted
 * slots locked.
 */
#include "sheets/SO_32.h"

#include <array>
#include <filesystem>
#include <vector>

#include "cases/case_kinds.h"
#include "core/base/context.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/common/date_boxes.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "platform/text/decimal_text.h"
#include "sheets/golf_arithmetic.h"
#include "sheets/sheet_values.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "store/page_values.h"

namespace sheets {

namespace {

const char* const kSo32SlotCapitals[] = {"Ａ", "Ｂ", "Ｃ"};
const char* const kSo32SlotSmall[] = {"ａ", "ｂ", "ｃ"};
// The factor boxes that a clear sets to 100 (①: per slot 6-9; ②; ③).
constexpr int kSo32Factors2[] = {45, 46, 52, 53, 56, 57};
// 76, the regional difference, has no counterpart in ②.
constexpr int kSo32Factors3[] = {62, 63, 69, 70, 73, 74, 76};

SheetTraits so32Traits() {
    SheetTraits t;
    t.formName = "SO_32";
    t.caption = "原価法";
    t.series = Series::Golf;
    t.numberFirst = 1;
    // so32Numbers reads every box from 1 to 94, so the layout has to create each of them.
    t.numberLast = 94;
    // The no-regional-difference boxes are restored with the page: a case saved with the box ticked
    // and its regional difference 0 comes back the same instead of with 100.
    t.checkFirst = 0;
    t.checkLast = 2;
    t.textFirst = 1;
    t.textLast = 16;
    t.memoTexts = {13};
    t.hintLabels = 3;
    t.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::LockPass, AfterLoad::PageMenu};
    t.leaseholdFilter = 0;
    t.tabs = {"①直接法", "②直接法", "③間接法", "不適用"};
    // Slot b (k = 1) gives texts 5 and 6, its location and era; the era leads on to number 13, the
    // year.
    for (int k = 0; k < 3; ++k) {
        t.pickBoxes.push_back({3 * k + 2, 3, {'T', -1}, true});
        t.pickBoxes.push_back({3 * k + 3, 2, {'N', 10 * k + 3}, false});
    }
    // 48 and 65 are the year boxes beside the eras of ② and ③.
    t.pickBoxes.push_back({11, 2, {'N', 48}, false});
    t.pickBoxes.push_back({12, 2, {'N', 65}, false});
    using M = EnterMove;
    auto T = [](int i) { return BoxRef{'T', i}; };
    auto N = [](int i) { return BoxRef{'N', i}; };
    const std::pair<int, int> fromText[] = {{1, 1},  {2, 2},  {3, 3},   {4, 11},  {5, 12}, {6, 13},
                                            {7, 21}, {8, 22}, {9, 23},  {10, 90}, {11, 48}, {12, 65}};
    for (const auto& [from, to] : fromText) t.enterMoves.push_back(M{T(from), N(to)});
    // Back to the texts that stand between numbers: from 9, the last factor of slot a, to text 4,
    // the case name in slot b.
    const std::pair<int, int> toText[] = {{1, 2}, {2, 3}, {9, 4}, {11, 5}, {12, 6}, {19, 7}, {21, 8}, {22, 9},
                                          {89, 10}, {46, 11}, {63, 12}};
    for (const auto& [from, to] : toText) t.enterMoves.push_back(M{N(from), T(to)});
    // Each case's result before its regional factor (which shows the factor a result typed implies);
    // the uncaptioned box of the bottom line after 減価修正.
    const std::pair<int, int> toNumber[] = {{8, 79},  {79, 10}, {10, 9},  {18, 80}, {80, 20}, {20, 19}, {28, 81},
                                            {81, 30}, {29, 32}, {30, 29}, {33, 82}, {83, 34}, {34, 84}, {86, 35},
                                            {35, 87}, {91, 36}, {37, 94}, {41, 94}, {94, 42}, {53, 55}, {57, 59},
                                            {70, 72}, {74, 76}};
    for (const auto& [from, to] : toNumber) t.enterMoves.push_back(M{N(from), N(to)});
    t.enterMoves.push_back(M{N(60), N(-1)});
    t.enterMoves.push_back(M{N(78), N(-1)});
    t.clipboardTools = false;
    return t;
}

const char* const kSo32Letters[] = {"a", "b", "c"};

CaseSlotTable so32Slots() {
    CaseSlotTable s = GolfCaseSlots(10, 14, false, false);
    // Offsets 9 and 10 stay outside this range: 地域格差 and the slot's result are the two boxes
    // KEISAN_SO_32_2 works on when a result is typed.
    s.lockedLast = 8;
    s.lockHyphen = false;
    s.slotNumbers = 10;
    // Offsets inside a slot, so 6 stands for boxes 6, 16 and 26.
    s.factors = {6, 7, 8, 9};
    s.clearedChecks = 1;
    s.clearsChk = false;
    s.letters = kSo32Letters;
    s.showsCardLocations = false;
    s.hideAlways = false;
    return s;
}

}  // namespace

SO_32::SO_32() : CaseSlotPage(so32Traits(), so32Slots()) {
    buildLayout();
    // Comes last, once the boxes exist and their handlers are set.
    finishWindow();
}

SO_32::~SO_32() = default;

// --- layout -----------------------------------------------------------------------------------------

void SO_32::buildLayout() {
    // The id has to be the same string that pageCommand compares with.
    SSActiveToolBars1.addTool("ID_一括不適用", "一括不適用", "表示中の理由で全宅地を不適用にします。");
    SSActiveToolBars1.addBand("ToolBar2", {"ID_一括不適用"});
    buildMethod1(subPage(0));
    buildMethods23(subPage(1), subPage(2));

    forms::Panel& reasonPage = subPage(3);
    auto& why = ImText1.add(13);
    why.setMultiLine(true);
    why.setMaxLength(504);
    why.setSize(11505, 1260);
    why.setParent(&reasonPage);
    CSCmdBtn1.add(0).setCaption("文章メンテナンス");
    CSCmdBtn1[0].setParent(&reasonPage);
    row({"■積算価格を求めることができなかった理由", forms::stretch(), &CSCmdBtn1[0]}, &reasonPage);
    row({&ImText1[13], forms::stretch()}, &reasonPage);

    // One handler serves seven buttons: 0 opens the sentence editor, 1-3 clear a slot, 4 and 5
    // clear ② and ③, and 6 clears ①.
    CSCmdBtn1.onClick([this](int i) { clearButton(i); });
    CSCmdBtn2.onClick([this](int i) {
        HidePickList();
        if (i == 5) AdoptCases();
    });
    cmdOpen.onClick([this](int k) {
        HidePickList();
        // k runs from 1 here: k = 2 gives text 4 and number 11, the case name and number of slot
        // b.
        OpenCaseCard(3, ImText1[3 * k - 2].text(), ImNumber1[10 * k - 9].value());
    });
    SSOption1.onClick([this](int) { HidePickList(); });
}

// Builds the first tab, with the parts that concern all methods on top: the method choice, the
// average, the area and the total. Boxes are added before the row that takes their address.
void SO_32::buildMethod1(forms::Panel& page) {
    using forms::stretch;
    auto number = [&](int i, const char* format, forms::Control* parent) -> forms::NumberBox& {
        auto& b = ImNumber1.add(i);
        b.setFormat(format);
        b.setRange(-999999999999, 999999999999);
        b.setParent(parent);
        return b;
    };
    // For results: locked and left out of the tab order, since the next calculation writes over
    // them.
    auto computed = [](forms::NumberBox& b) {
        b.setLocked(true);
        b.setTabStop(false);
    };
    SSFrame1.setCaption("算定方法");
    SSFrame1.setParent(&page);
    const char* methods[] = {"①直接法", "②直接法", "③間接法", "不適用"};
    for (int i = 0; i < 4; ++i) {
        SSOption1.add(i).setCaption(methods[i]);
        SSOption1[i].setParent(&SSFrame1);
    }
    SSFrame2.setCaption("積算価格");
    SSFrame2.setParent(&page);
    // 0 is the average and 1 the land's area, which DATA_GET_KIN fills in; hence the two decimals.
    for (int i : {0, 1}) {
        auto& b = ImNumber2.add(i);
        b.setFormat(i == 0 ? "###,###,###,##0" : "###,###,##0.00");
        b.setRange(-999999999999, 999999999999);
        b.setParent(&SSFrame2);
        computed(b);
    }
    computed(number(93, "###,###,###,##0", &SSFrame2));
    computed(number(92, "###,###,###,###,##0", &SSFrame2));
    Label2.add(3).setCaption("上３桁");
    Label2[3].setParent(&SSFrame2);
    SetLabel.setCaption("※税務署エクセル仕様で実行中");
    SetLabel.setForeColor(0x0000FF);
    // Hidden until KEISAN_SO_32_1 finds settings option 61 at 1.
    SetLabel.setVisible(false);
    SetLabel.setParent(&page);
    CSCmdBtn2.add(5).setCaption("呼出");
    CSCmdBtn2[5].setToolTip("事例を呼び出します。");
    CSCmdBtn2[5].setParent(&page);
    CSCmdBtn1.add(6).setCaption("①直接法クリア");
    CSCmdBtn1[6].setParent(&page);

    row({&SSOption1[0], &SSOption1[1], &SSOption1[2], &SSOption1[3]}, &SSFrame1);
    row({"平均", &ImNumber2[0], "円／㎡", &ImNumber1[93], "円／㎡", &Label2[3]}, &SSFrame2);
    row({"地積", &ImNumber2[1], "㎡", &ImNumber1[92], "円"}, &SSFrame2);
    row({&SSFrame1, &SSFrame2, stretch()}, &page);
    row({"■①直接法", &CSCmdBtn2[5], &CSCmdBtn1[6], &SetLabel, stretch()}, &page);

    for (int k = 0; k < 3; ++k) {
        // The offsets of a slot. For slot b they are 3 and 10: texts 4-6 and numbers 11-20, with
        // number 80 for the estimate and text 15 for the card kept apart.
        const int t = 3 * k, n = 10 * k;
        auto& name = ImText1.add(t + 1);
        name.setMaxLength(20);
        name.setParent(&page);
        auto& location = ImText1.add(t + 2);
        location.setMaxLength(60);
        location.setParent(&page);
        auto& era = ImText1.add(t + 3);
        era.setMaxLength(4);
        era.setParent(&page);
        auto& card = ImText1.add(14 + k);
        card.setMaxLength(store::pageTextValueLength(), forms::LengthUnit::Chars);
        // Not shown to the user, but within the texts 1-16 of the traits, so it belongs to the
        // page's values.
        card.setVisible(false);
        card.setParent(&page);
        number(n + 1, "######", &page);
        number(n + 2, "###,###,##0.00", &page);
        number(n + 3, "#0", &page);
        number(n + 4, "#0", &page);
        number(n + 5, "###,###,##0", &page);
        for (int f = n + 6; f <= n + 9; ++f) number(f, "##0.0", &page);
        number(n + 10, "###,###,##0", &page);
        // 推定価格 is kept as computed: the page shows two decimals, the store and the prints get it whole.
        computed(number(79 + k, "###,###,##0.00", &page));
        ImNumber1[79 + k].setHoldsUnrounded(true);
        SSCheck1.add(k).setCaption("なし");
        SSCheck1[k].setParent(&page);
        Label2.add(k).setParent(&page);
        cmdOpen.add(k + 1).setCaption("表示");
        cmdOpen[k + 1].setToolTip(std::string(kSo32SlotSmall[k]) + "事例のマスタを表示します。");
        cmdOpen[k + 1].setParent(&page);
        // Shifted by one because button 0 is the sentence editor's.
        CSCmdBtn1.add(k + 1).setToolTip("事例クリア");
        CSCmdBtn1[k + 1].setCaption("クリア");
        CSCmdBtn1[k + 1].setParent(&page);
        static const char* const kLetters[] = {"a", "b", "c"};
        // Gives labels 6, 91 and 92.
        auto& letter = Label1.add(k == 0 ? 6 : 91 + k - 1);
        letter.setCaption(kLetters[k]);
        letter.setParent(&page);
        row({&letter, "事例番号", &name, "－", &ImNumber1[n + 1], &cmdOpen[k + 1], &CSCmdBtn1[k + 1], "所在", &location,
             stretch()},
            &page);
        row({"", "取引地積", &ImNumber1[n + 2], "㎡", "取引年月", &era, &ImNumber1[n + 3], "年", &ImNumber1[n + 4], "月",
             "取引価格", &ImNumber1[n + 5], "円/㎡", stretch()},
            &page);
        core::CheckDateBoxes({&era, &ImNumber1[n + 3], &ImNumber1[n + 4]});
        // Read across, starting from the price in the row above: 10,000 円 with 100 for 事情 and 標準化
        // and 98 for 時点 is estimated at 9,800 円, and a 地域格差 of 98 brings it back to 10,000 円.
        row({"", "100／", &ImNumber1[n + 6], "事情", "×", &ImNumber1[n + 7], "／100 時点", "100／", &ImNumber1[n + 8],
             "標準化 ＝", &ImNumber1[79 + k], "× 100／", &ImNumber1[n + 9], "地域格差", &SSCheck1[k], "＝",
             &ImNumber1[n + 10], "円/㎡", &Label2[k], stretch()},
            &page);
    }
    computed(number(31, "###,###,##0", &page));
    number(32, "###,###,##0", &page);
    row({"平　　均", &ImNumber1[31], "円/㎡", "素地価格", &ImNumber1[32], "円/㎡", stretch()}, &page);

    struct Item {
        int box;
        const char* caption;
    };
    // Listed in the order on the page, not by number. The loop below takes three entries at a time
    // up to 12, so a work added here needs that loop changed as well.
    const Item works[] = {{33, "ｺｰｽの造成に不可　 欠なコース設計費"}, {82, "伐採工事費"}, {83, "抜根処理工事費"},
                          {34, "切盛土工事費"}, {84, "ティーグランド"}, {85, "ﾌｪｱｳｪｲ・ﾗﾌ"}, {86, "バンカー"},
                          {35, "バッティンググリーン"}, {87, "表土採集敷均し工事費"}, {88, "測量工事費"},
                          {89, "ﾍﾋﾞｰﾗﾌ整地工事費用"}, {90, "その他"}};
    for (const Item& w : works) number(w.box, "###,###,##0", &page);
    auto& other = ImText1.add(10);
    other.setMaxLength(20);
    other.setParent(&page);
    number(91, "###,###,##0", &page);
    for (int i = 0; i < 12; i += 3)
        row({works[i].caption, &ImNumber1[works[i].box], works[i + 1].caption, &ImNumber1[works[i + 1].box],
             works[i + 2].caption, &ImNumber1[works[i + 2].box], stretch()},
            &page);
    computed(number(36, "###,###,##0", &page));
    row({"（", &other, "）", &ImNumber1[91], "１㎡当たり造成工事費", &ImNumber1[36], "円/㎡", stretch()}, &page);
    number(37, "###,###,##0", &page);
    row({"付帯費用", &ImNumber1[37], "円/㎡", stretch()}, &page);
    // The cost parts shown again as a sum, with the replacement cost in 41. They are locked
    // because the entries belong in 32, the works and 37.
    for (int i : {38, 39, 40, 41}) computed(number(i, "###,###,##0", &page));
    number(94, "###,###,##0", &page);
    number(42, "###,###,##0", &page);
    computed(number(43, "###,###,##0", &page));
    row({"素地価格", &ImNumber1[38], "＋ 造成工事費", &ImNumber1[39], "＋ 付帯費用", &ImNumber1[40], "＝ 再調達原価",
         &ImNumber1[41], stretch()},
        &page);
    row({"減価修正", &ImNumber1[94], &ImNumber1[42], "積算価格", &ImNumber1[43], "円/㎡", stretch()}, &page);
}

// Lays out ② and ③ with one lambda, since their boxes come in the same order; ③ starts 17 numbers
// higher and has one factor more.
void SO_32::buildMethods23(forms::Panel& page2, forms::Panel& page3) {
    using forms::stretch;
    auto number = [&](int i, const char* format, forms::Panel& parent) -> forms::NumberBox& {
        auto& b = ImNumber1.add(i);
        b.setFormat(format);
        b.setRange(-999999999999, 999999999999);
        b.setParent(&parent);
        return b;
    };
    auto section = [&](forms::Panel& page, int base, int eraText, int clearButton, const char* clearCaption,
                       bool regional) {
        // base: 44 (②) or 61 (③); rows of amount, circumstance, time, result.
        auto& era = ImText1.add(eraText);
        era.setMaxLength(4);
        era.setParent(&page);
        CSCmdBtn1.add(clearButton).setCaption(clearCaption);
        CSCmdBtn1[clearButton].setParent(&page);
        row({regional ? "■③間接法" : "■②直接法", stretch(), &CSCmdBtn1[clearButton]}, &page);
        // The land row takes four numbers and then three more for year, month and a yen amount, so
        // the next row starts at base + 7; the other rows take four each. For ② the rows start at
        // 44, 51 and 55.
        const int rows[] = {base, base + 7, base + 11};
        const char* captions[][2] = {{"素地の取得原価", "事　情　補　正"},
                                     {"造成工事費", "事情標準化補正"},
                                     {"付帯費用", "事情標準化補正"}};
        for (int r = 0; r < 3; ++r) {
            const int a = rows[r];
            number(a, "###,###,##0", page);
            number(a + 1, "##0.0", page);
            number(a + 2, "##0.0", page);
            auto& result = number(a + 3, "###,###,##0", page);
            result.setLocked(true);
            result.setTabStop(false);
            row({captions[r][0], &ImNumber1[a], "円/㎡ × 100／", &ImNumber1[a + 1], captions[r][1], "×",
                 &ImNumber1[a + 2], "／100 時　点　修　正 ＝", &ImNumber1[a + 3], "円/㎡", stretch()},
                &page);
            if (r == 0) {
                number(base + 4, "#0", page);
                number(base + 5, "#0", page);
                number(base + 6, "###,###,###,##0", page);
                row({"（取得時期", &era, &ImNumber1[base + 4], "年", &ImNumber1[base + 5], "月",
                     &ImNumber1[base + 6], "円）", stretch()},
                    &page);
                core::CheckDateBoxes({&era, &ImNumber1[base + 4], &ImNumber1[base + 5]});
            }
        }
        // ③ uses 76 for its regional difference, so its cost and price follow at 77 and 78; ② has
        // them at 59 and 60, right after its last row.
        const int cost = regional ? 77 : 59, price = regional ? 78 : 60;
        if (regional) {
            number(76, "##0.0", page);
            row({"地　域　格　差", "100／", &ImNumber1[76], stretch()}, &page);
        }
        for (int i : {cost, price}) {
            number(i, "###,###,##0", page).setLocked(true);
            ImNumber1[i].setTabStop(false);
        }
        row({"再 調 達 原 価", &ImNumber1[cost], "円/㎡", stretch()}, &page);
        row({"積　算　価　格", &ImNumber1[price], "円/㎡", stretch()}, &page);
    };
    section(page2, 44, 11, 4, "②直接法クリア", false);
    section(page3, 61, 12, 5, "③間接法クリア", true);
}

// --- life cycle -------------------------------------------------------------------------------------

void SO_32::setDefaults() {
    Loading quiet(*this);
    // 100 is the neutral factor, in 100／x as in x／100: it leaves the price as it is.
    for (int k = 0; k < 3; ++k)
        for (int f = 10 * k + 6; f <= 10 * k + 9; ++f) ImNumber1[f].setValue(100.0);
    for (int f : kSo32Factors2) ImNumber1[f].setValue(100.0);
    for (int f : kSo32Factors3) ImNumber1[f].setValue(100.0);
    for (auto& o : SSOption1) o.setValue(false);
    ImNumber2[0].setValue(0.0);
}

void SO_32::putExtra(store::PageValues& v) {
    // The four option buttons lie outside the ranges named in the traits, so they are stored here,
    // under the keys {3, 0} to {3, 3}.
    for (int i = 0; i < 4; ++i) put(v, {3, static_cast<double>(i)}, SSOption1[i].value() ? 1.0 : 0.0, SSOption1[i]);
}

void SO_32::getExtra(const store::LoadedPage& page) {
    Loading quiet(*this);
    // A button with no stored value keeps its present state instead of being turned off.
    for (int i = 0; i < 4; ++i)
        if (page.values.hasNumber({3, static_cast<double>(i)}))
            SSOption1[i].setValue(page.values.checked({3, static_cast<double>(i)}));
}

void SO_32::copyAdoptedCases() {
    if (!anySlotHasKey(false)) {
        // No slot names a case: what a copy would leave is known without opening the case database
        // (a run over every land loads many such lands).
        if (std::filesystem::exists(caseDatabasePath())) clearCardLocations();
    } else {
        withCaseDatabase([this](dao::Database& db) {
            // Once one slot has a key, all three go through the copy, the empty ones too.
            for (int k = 0; k < 3; ++k) copyCase(db, k, ImText1[3 * k + 1].text(), ImNumber1[10 * k + 1].value());
        });
    }
    // Outside both branches: the area goes into the summary even when no case is named, and has to
    // be in place before the calculation step that follows.
    DATA_GET_KIN(ImText1[0].text());
}

// k counts from 0 here, while ClearCaseSlot counts from 1.
void SO_32::GET_SO_T03(int k, const std::string& caseName, double caseNumber) { copyCaseFromMaster(k, caseName, caseNumber); }

void SO_32::DATA_GET_KIN(const std::string& number) {
    Loading quiet(*this);
    // Zero first: if the read throws, the area of the land shown before does not stay behind.
    ImNumber2[1].setValue(0.0);
    ImNumber2[1].setValue(ReadPageNumber("SO_02", number, 1));
}

// --- arithmetic -------------------------------------------------------------------------------------

namespace {

std::vector<double> so32Numbers(const SO_32& page) {
    // 95 entries for 94 boxes, so that an index is the box number; entry 0 stays 0.
    std::vector<double> n(95, 0.0);
    for (int i = 1; i <= 94; ++i) n[static_cast<std::size_t>(i)] = page.ImNumber1[i].value();
    return n;
}

// Writes back the boxes named and no others: a result that the arithmetic sets but the list leaves
// out would not reach the page.
void so32Put(SO_32& page, const std::vector<double>& n, std::initializer_list<int> boxes) {
    forms::Form::Loading quiet(page);
    for (int i : boxes) page.ImNumber1[i].setValue(n[static_cast<std::size_t>(i)]);
}

}  // namespace

void SO_32::KEISAN_SO_32_1() {
    if (core::fileSettings().Set01Options[61] == 1) SetLabel.setVisible(true);
    std::vector<double> n = so32Numbers(*this);
    // Carries the ticks into the calculation and is written back to the boxes afterwards, so both
    // must keep the same slot order.
    std::array<bool, 3> noRegional{};
    for (int k = 0; k < 3; ++k) noRegional[static_cast<std::size_t>(k)] = SSCheck1[k].checked();
    GolfCostDirect1(n, noRegional, core::fileSettings().Set01Options[13] == 1);
    // The factors 6-9, 16-19 and 26-29 are listed with the results, so a factor changed by the
    // calculation shows up too. 10, 20 and 30 are written as well, which replaces a result typed
    // there.
    so32Put(*this, n, {6, 7, 8, 9, 10, 16, 17, 18, 19, 20, 26, 27, 28, 29, 30, 79, 80, 81, 31, 36, 38, 39, 40, 41, 43});
    {
        // checkClicked calls this method, so the ticks are set under the guard to keep the two
        // from setting each other off.
        Loading quiet(*this);
        for (int k = 0; k < 3; ++k) SSCheck1[k].setValue(noRegional[static_cast<std::size_t>(k)] ? 1 : 0);
    }
    SummarizeCostPrices();
}

// Works out method ②, although its number is 3: the row results 47, 54 and 58, then the cost in 59
// and the price in 60.
void SO_32::KEISAN_SO_32_3() {
    std::vector<double> n = so32Numbers(*this);
    GolfCostDirect2(n);
    so32Put(*this, n, {47, 54, 58, 59, 60});
    SummarizeCostPrices();
}

// Does the same for ③. The list of results jumps from 75 to 77, as 76 is a typed factor.
void SO_32::KEISAN_SO_32_4() {
    std::vector<double> n = so32Numbers(*this);
    GolfCostIndirect(n);
    so32Put(*this, n, {64, 71, 75, 77, 78});
    SummarizeCostPrices();
}

// Reads the boxes afresh, so a caller has to write its own results first. The area is passed
// beside them; 92 and 93 come back through the array, the average as the return value.
void SO_32::SummarizeCostPrices() {
    std::vector<double> n = so32Numbers(*this);
    const double average = GolfCostSummary(n, ImNumber2[1].value());
    so32Put(*this, n, {92, 93});
    Loading quiet(*this);
    ImNumber2[0].setValue(average);
}

// Works backwards from a typed result in ① to the 地域格差 it implies. By the formula printed in the
// row, an estimate of 9,800 and a typed 10,000 give 98.0. When GolfCostImpliedRegional returns no
// value, nothing changes.
void SO_32::KEISAN_SO_32_2(int index) {
    // 10, 20 and 30 become slots 0, 1 and 2.
    const int k = index / 10 - 1;
    if (const auto h = GolfCostImpliedRegional(so32Numbers(*this), index)) {
        Label2[k].setCaption("地域格差＝" + text::FixedDecimals(*h, 1));
        // Into the slot's 地域格差 too: the price worked out again is the one typed.
        if (!ImNumber1[index].typedSinceEntered()) return;
        // index - 1 is the 地域格差 of the same slot, for example 19 for 20.
        takeImpliedDifferential(ImNumber1[index], ImNumber1[index - 1], *h);
    }
}

void SO_32::numberEnter(int index) {
    if (index == 10 || index == 20 || index == 30) {
        // The implied factor has to be taken first: KEISAN_SO_32_1 writes the result box anew, and
        // the typed figure would be lost before it was used.
        KEISAN_SO_32_2(index);
        KEISAN_SO_32_1();
    } else if (index >= 44 && index <= 60) {
        KEISAN_SO_32_3();
    } else if (index >= 61 && index <= 78) {
        KEISAN_SO_32_4();
    } else if (index != 92 && index != 93) {
        // What is left belongs to ①: the rest of 1-43, the estimates and works in 79-91, and 94.
        // The summary's own 92 and 93 start nothing.
        KEISAN_SO_32_1();
    }
}

void SO_32::checkClicked(int index) {
    // Only a tick acts; taking it away changes no other box here and starts no calculation.
    if (index < 0 || index > 2 || !SSCheck1[index].checked()) return;
    {
        Loading quiet(*this);
        // A ticked box goes with a 0 in 9, 19 or 29, put there before the calculation reads it.
        ImNumber1[10 * index + 9].setValue(0.0);
    }
    KEISAN_SO_32_1();
}

// --- slots ------------------------------------------------------------------------------------------

void SO_32::ClearCaseSlot(int k) {
    // k is 1 to 3, as on the buttons; other values are ignored.
    if (k < 1 || k > 3) return;
    clearSlotBoxes(k - 1);
    {
        Loading quiet(*this);
        // The estimates 79-81 lie outside the slot's ten numbers, so they need a reset of their
        // own.
        ImNumber1[78 + k].setValue(0.0);
    }
    KEISAN_SO_32_1();
    // The slot no longer holds an adopted case, so the locks are worked out again.
    LockAdoptedSlots();
}

// Empties the boxes of ① without working anything out; the caller recalculates and renews the
// locks afterwards.
void SO_32::ClearMethod1() {
    Loading quiet(*this);
    for (int i = 1; i <= 10; ++i) ImText1[i].setText("");
    // Texts 11 and 12 are the eras of ② and ③ and 13 is the reason, so the loops pass them over.
    for (int i = 14; i <= 16; ++i) ImText1[i].setText("");
    for (int i = 1; i <= 43; ++i) {
        const int o = i % 10;
        // The last digit picks out the factors: 17 gives 7 and becomes 100, while 36 ends in 6 but
        // lies past 29, among the sums, and becomes 0.
        ImNumber1[i].setValue(i <= 29 && o >= 6 && o <= 9 ? 100.0 : 0.0);
    }
    // The estimates and the works numbered from 82 on; 92 and 93 are left to the summary.
    for (int i = 79; i <= 91; ++i) ImNumber1[i].setValue(0.0);
    ImNumber1[94].setValue(0.0);
}

void SO_32::LockAdoptedSlots() { lockSlots(); }

// Lets the user choose cases and fills the slots through the callback, whose k counts from 0.
void SO_32::AdoptCases() {
    const bool shown = selectCases([&](int k, const std::string& name, double number) {
        // Cleared before the copy, so nothing of the former case is left; a choice with neither
        // name nor number ends as an empty slot.
        ClearCaseSlot(k + 1);
        if (name.empty() && number == 0) return;
        GET_SO_T03(k, name, number);
        KEISAN_SO_32_1();
    });
    if (shown) LockAdoptedSlots();
}

void SO_32::clearButton(int i) {
    HidePickList();
    if (i == 0) {
        OpenSentenceEditor("BUN_024", 13);
    } else if (i >= 1 && i <= 3) {
        if (forms::MsgBox(std::string(kSo32SlotCapitals[i - 1]) + "事例をクリアしますか？",
                          forms::vbOKCancel | forms::vbQuestion) == forms::vbOK)
            ClearCaseSlot(i);
    } else if (i == 6) {
        if (forms::MsgBox("①直接法をクリアしますか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
        ClearMethod1();
        // The average and total still include the old ① figures until this runs.
        KEISAN_SO_32_1();
        LockAdoptedSlots();
    } else if (i == 4) {
        if (forms::MsgBox("②直接法をクリアしますか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
        {
            Loading quiet(*this);
            ImText1[11].setText("");
            // Zeros first, then the factors: this range also covers 45, 46, 52, 53, 56 and 57, and
            // the other order would leave them at 0.
            for (int b = 44; b <= 60; ++b) ImNumber1[b].setValue(0.0);
            for (int f : kSo32Factors2) ImNumber1[f].setValue(100.0);
        }
        KEISAN_SO_32_3();
    } else if (i == 5) {
        if (forms::MsgBox("③間接法をクリアしますか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
        {
            Loading quiet(*this);
            ImText1[12].setText("");
            // The same order as for ②, here with 76 among the factors.
            for (int b = 61; b <= 78; ++b) ImNumber1[b].setValue(0.0);
            for (int f : kSo32Factors3) ImNumber1[f].setValue(100.0);
        }
        KEISAN_SO_32_4();
    }
}

// --- 一括不適用 -------------------------------------------------------------------------------------

bool SO_32::pageCommand(const std::string& id) {
    // False tells the caller that the command was not handled here.
    if (id != "ID_一括不適用") return false;
    ApplyNotApplicableToAll();
    return true;
}

// Marks every land 不適用 with the reason now shown. A missing reason or an answer other than OK ends
// it before any land is touched.
void SO_32::ApplyNotApplicableToAll() {
    HidePickList();
    // A copy taken before the run, so each land gets this text whatever ImText1[13] holds by then.
    const std::string reason = ImText1[13].text();
    if (reason.empty()) {
        forms::MsgBox("算定不可能理由が入力されていません。", forms::vbExclamation);
        return;
    }
    if (forms::MsgBox("現在表示されている標準地の算定不可能理由で、　\r\n全宅地を一括算定不可能にします。\r\n\r\nよろしいですか？",
                      forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
        return;
    const bool stored = MarkEveryLand([&] {
        {
            // Keeps the option's click handler from running each time a land is marked.
            forms::Form::BlockEvents quiet(*this);
            SSOption1[3].setValue(true);
        }
        ImText1[13].setText(reason);
    });
    // The closing message appears only when MarkEveryLand reports success; otherwise nothing is
    // said here.
    if (stored) forms::MsgBox("処理は終了しました。", forms::vbInformation);
}

}  // namespace sheets
