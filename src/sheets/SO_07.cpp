/*
 * Works out two prices per ㎡, one from an adopted 公示地 (slot 0) and one from an adopted 基準地 (slot
 * 1), and keeps two half-year change rates beside them. kSo07Slots maps both slots to their boxes,
 * so the same routines serve either. A card's figures come in through GET_SO_K0, computeSlot turns
 * the breakdown rows into totals and a price, and LockAdoptedSlots then closes what was copied.
 * The pick list answers through the shared publishedPick() and caseState(), so the pick kind must
 * be set before the list opens. After a save, the half-year rates are passed to another open
 * window showing the same land.
 */
#include "sheets/SO_07.h"

#include <array>
#include <memory>
#include <cstdio>
#include <optional>
#include <vector>

#include "calc/correction/SO_03_H.h"
#include "cases/case_state.h"
#include "cases/published_ui/published_cards.h"
#include "core/base/context.h"
#include "core/base/list_helpers.h"
#include "store/store_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/common/date_boxes.h"
#include "core/common/file_settings.h"
#include "core/grid/kelmar_controls.h"
#include "masters/case_master_lists.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "sheets/SO_07_G.h"
#include "sheets/published_points.h"
#include "sheets/standardisation_arithmetic.h"
#include "store/creator.h"
#include "store/registry.h"
#include "store/title_page.h"

namespace sheets {

namespace {


// Where each slot keeps its figures: slot 0 the 公示地, slot 1 the 基準地.
struct SlotBoxes {
    // These are box indexes, not values. The fields ending in Text, and label, index ImText1;
    // ruleLabel indexes Label2; the others index ImNumber1. A first index stands for a run: five
    // boxes for a breakdown, three for totals, and two for yearNumber.
    int keyText, keyNumber;       // 管理名, 管理番号
    int label, number, number2;   // 事例名 (text), 事例番号, 事例番号2
    int price;                    // 公示価格 / 基準地の標準価格
    int totals;                   // 時点修正, then 標準化補正 and 地域格差
    int result;
    int timeText, timeRate;       // first breakdown line of 時点修正
    int standardText, standardRate;
    int regionalText, regionalRate;
    int eraText, yearNumber;      // the card's date of the price (month after the year)
    int ruleLabel;                // Label2 of the first total
};
// The second slot lies 18 text boxes and 25 number boxes after the first, as in timeText 3 and 21,
// or timeRate 9 and 34. The date boxes break this pattern (37 and 38, 51 and 53), so look them up
// here instead of adding an offset.
constexpr SlotBoxes kSo07Slots[2] = {
    {1, 1, 2, 2, 3, 4, 5, 8, 3, 9, 8, 14, 13, 19, 37, 51, 0},
    {19, 26, 20, 27, 28, 29, 30, 33, 21, 34, 26, 39, 31, 44, 38, 53, 3},
};
// Where the page's two points come from, as it names them.
constexpr const char* kPointMasters[2] = {"公示地マスタ", "基準地マスタ"};

// Half-width and full-width spaces both count as blank. An empty string does too, since the search
// finds nothing in it.
bool so07Blank(const std::string& s) { return s.find_first_not_of(" 　") == std::string::npos || s.empty(); }

// The point labels of MST_003_<default prefecture>.MDB in the case-master folder: 標準地番号 for the
// 公示地 slot, 基準地番号 for the 基準地 slot. A missing master is said and gives no list.
std::optional<std::vector<std::string>> so07PointLabels(int slot) {
    char file[32];
    // The code is padded to two digits: a KenCode of 7 gives MST_003_07.MDB.
    std::snprintf(file, sizeof file, "MST_003_%02d.MDB",
                  QvGlobal::LeadingInt(KELMAR::ReadKelmarIni("KenCode", "")));
    masters::CaseMasterListRequest q;
    q.path = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + file;
    if (!QvGlobal::FileExists(q.path)) {
        forms::MsgBox("対象のファイルが存在しません！", forms::vbExclamation);
        return std::nullopt;
    }
    q.type = slot == 0 ? 8 : 9;
    q.width = 20;
    return masters::caseMasterListRows(q);
}

SheetTraits so07Traits(const StandardisationTwin& twin) {
    SheetTraits s;
    s.formName = twin.page;
    s.series = twin.series;
    s.caption = "公示（標準）価格を規（比）準とした価格の査定";
    s.numberFirst = 1;
    s.numberLast = 54;
    s.checkFirst = 0;
    s.checkLast = 1;
    s.checksOffOnLoad = {0, 1};
    s.textFirst = 1;
    s.textLast = 38;
    // The order matters: CopyCases rewrites the breakdown rows from the cards, Calculate derives
    // totals and prices from those rows, and the lock pass follows once the slots are filled.
    s.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::LockPass, AfterLoad::PageMenu};
    s.leaseholdFilter = 2;
    s.tabs = {"地価変動率", "公示価格を規準とした価格", "標準価格を比準した価格"};
    s.mapTool = true;
    s.clipboardTools = twin.clipboardTools;
    s.adoptedKeys = {{kSo07Slots[0].keyText, kSo07Slots[0].keyNumber, "公示地", kPointMasters[0]},
                     {kSo07Slots[1].keyText, kSo07Slots[1].keyNumber, "基準地", kPointMasters[1]}};
    // Breakdown items of the time adjustment (46), the standardisation (47), the regional
    // differential (48); the eras (2).
    for (int slot = 0; slot < 2; ++slot) {
        const SlotBoxes& b = kSo07Slots[slot];
        // Distance from an item's text box to its rate box. In slot 0 text 3 goes with rate 9
        // (+6), in slot 1 text 21 with rate 34 (+13), and the same holds for the other two
        // breakdowns.
        const int shift = slot == 0 ? 6 : 13;
        for (int i = 0; i < 5; ++i) {
            s.pickBoxes.push_back({b.timeText + i, 46, {'N', b.timeText + i + shift}, true});
            s.pickBoxes.push_back({b.standardText + i, 47, {'N', b.standardText + i + shift}, true});
            s.pickBoxes.push_back({b.regionalText + i, 48, {'N', b.regionalText + i + shift}, true});
        }
    }
    // The municipality labels of point numbers, from the prefecture's municipality master.
    for (int slot = 0; slot < 2; ++slot) {
        const SlotBoxes& b = kSo07Slots[slot];
        s.pickBoxes.push_back({b.label, 0, {'N', b.number}});
        // The list is handed over as a function, so the master file is not opened while the traits
        // are built. The slot is captured by value because the function outlives this loop.
        FixedList labels{b.label, {}, [slot] { return so07PointLabels(slot); }, 0x800000};
        s.fixedLists.push_back(std::move(labels));
    }
    s.pickBoxes.push_back({18, 2, {'N', 24}});
    s.pickBoxes.push_back({36, 2, {'N', 49}});
    s.pickBoxes.push_back({37, 2, {'N', 51}});
    s.pickBoxes.push_back({38, 2, {'N', 53}});

    // Enter: along each slot's key, number, price and date to its totals, then the breakdown rows,
    // the five rows of the time adjustment among them.
    auto move = [&](char fa, int f, char ta, int t) { s.enterMoves.push_back({{fa, f}, {ta, t}}); };
    move('T', 1, 'N', 1);
    move('T', 2, 'N', 2);
    // From an item to its own rate, with the same shift of 6 as the pick boxes: text 3 to number
    // 9, text 17 to number 23.
    for (int i = 3; i <= 17; ++i) move('T', i, 'N', i + 6);
    move('T', 18, 'N', 24);
    move('T', 19, 'N', 26);
    move('T', 20, 'N', 27);
    for (int i = 21; i <= 35; ++i) move('T', i, 'N', i + 13);
    move('T', 36, 'N', 49);
    move('T', 37, 'N', 51);
    move('T', 38, 'N', 53);
    move('N', 1, 'T', 2);
    move('N', 4, 'T', 37);
    move('N', 9, 'T', 4);
    // A rate leads to the item one row down in its column, and the last rate of a column to the
    // first item of the next: number 14 goes to text 9, number 18 to text 13.
    for (int i = 14; i <= 22; ++i) move('N', i, 'T', i - 5);
    for (int i = 10; i <= 12; ++i) move('N', i, 'T', i - 5);
    move('N', 13, 'T', 8);
    move('N', 25, 'T', 36);
    move('N', 26, 'T', 20);
    move('N', 29, 'T', 38);
    move('N', 34, 'T', 22);
    // The same walk in the second slot, where the distance back is 12: number 39 goes to text 27,
    // number 43 to text 31.
    for (int i = 39; i <= 47; ++i) move('N', i, 'T', i - 12);
    for (int i = 35; i <= 37; ++i) move('N', i, 'T', i - 12);
    move('N', 38, 'T', 26);
    move('N', 52, 'N', 5);
    move('N', 54, 'N', 30);
    for (int i : {7, 23, 32, 48, 50}) move('N', i, 'N', -1);
    return s;
}

}  // namespace

SO_07::SO_07() : SO_07(StandardisationTwin{}) {}

SO_07::SO_07(const StandardisationTwin& twin) : SheetPage(so07Traits(twin)), twin_(twin) {
    buildLayout();
    finishWindow();
    // The two slots come first on the page, the change rates after them.
    auto& rows = layout(&SSScrollMain).rows;
    // Moves the first row to the end, which turns rates, 公示地, 基準地 into 公示地, 基準地, rates. With
    // another number of rows the order is left alone.
    if (rows.size() == 3) std::rotate(rows.begin(), rows.begin() + 1, rows.end());
    auto& tabs = layout(&SSPanelTop).rows;
    // Turns the first three tabs the same way, so that tabs and page sections stay in step; items
    // after the third keep their places.
    if (!tabs.empty() && tabs[0].items.size() >= 3)
        std::rotate(tabs[0].items.begin(), tabs[0].items.begin() + 1, tabs[0].items.begin() + 3);
}

// --- layout ---------------------------------------------------------------------------------------

void SO_07::buildLayout() {
    // The six rule labels and Label1(46) must exist before buildSlot, which gives them a parent
    // and puts them into rows. The sum rule is a starting caption that DISP_INIT replaces.
    for (int i = 0; i <= 5; ++i) Label2.add(i).setCaption(sheets::kRuleSum);
    Label1.add(46).setCaption("(県)");
    buildSlot(0);
    buildSlot(1);
    buildRates();
}

void SO_07::buildSlot(int slot) {
    using forms::stretch;
    const SlotBoxes& b = kSo07Slots[slot];
    // Subpage 0 holds the change rates, so a slot sits on the subpage one above its own number.
    forms::Panel& page = subPage(slot + 1);
    page.setCaption(slot == 0 ? "[公示地]" : "[基準地]");
    auto text = [&](int i, int width, int bytes) -> forms::TextBox& {
        auto& t = ImText1.add(i);
        t.setMaxLength(bytes);
        t.setSize(width, 0);
        t.setParent(&page);
        return t;
    };
    auto number = [&](int i, const char* format) -> forms::NumberBox& {
        auto& n = ImNumber1.add(i);
        n.setFormat(format);
        n.setParent(&page);
        return n;
    };
    text(b.keyText, 2400, 50);
    number(b.keyNumber, "######");
    text(b.label, 2400, 50);
    number(b.number, "##");
    number(b.number2, "####");
    number(b.price, "###,###,###");
    text(b.eraText, 700, 10);
    number(b.yearNumber, "##");
    number(b.yearNumber + 1, "##");
    for (int t = 0; t < 3; ++t) {
        auto& total = number(b.totals + t, "##0.0");
        // 100 stands for no adjustment; setDefaults and ClearPointSlot put the same figure back.
        total.setValue(100.0);
        // Each total is worked out from its five rows (the regional one also from the correction
        // input): a figure typed there would be replaced at the next Enter.
        total.setLocked(true);
        total.setTabStop(false);
        Label2[b.ruleLabel + t].setParent(&page);
    }
    number(b.result, "###,###,##0");
    ImNumber1[b.result].setLocked(true);
    ImNumber1[b.result].setTabStop(false);
    for (int i = 0; i < 5; ++i) {
        text(b.timeText + i, 2400, 100);
        number(b.timeRate + i, "##0.0");
        text(b.standardText + i, 2400, 100);
        number(b.standardRate + i, "##0.0");
        text(b.regionalText + i, 2400, 100);
        number(b.regionalRate + i, "##0.0");
    }
    auto& check = SSCheck1.add(slot);
    check.setCaption("-");
    check.setParent(&page);
    // The button numbers are not regular: adopting is button 0 or 1, the regional factors are
    // button 4 for slot 0 and button 2 for slot 1. The click handler below undoes this mapping, so
    // change both together.
    const int adopt = slot, factors = slot == 0 ? 4 : 2;
    CSCmdBtn2.add(adopt).setCaption("呼出");
    CSCmdBtn2.add(factors).setCaption("地域要因補正一覧入力");
    cmdOpen.add(slot + 1).setCaption("カード");
    cmdOpen[slot + 1].setToolTip(slot == 0 ? "公示地カードを表示します。" : "基準地カードを表示します。");
    CSCmdBtn1.add(slot).setCaption(slot == 0 ? "公示価格を規準クリア" : "標準価格を比準クリア");
    for (forms::Control* c : {static_cast<forms::Control*>(&CSCmdBtn2[adopt]), static_cast<forms::Control*>(&CSCmdBtn2[factors]),
                              static_cast<forms::Control*>(&cmdOpen[slot + 1]), static_cast<forms::Control*>(&CSCmdBtn1[slot])})
        c->setParent(&page);

    if (slot == 1) Label1[46].setParent(&page);
    row({slot == 0 ? "（公）管理番号" : "（基）管理番号", &ImText1[b.keyText], "－", &ImNumber1[b.keyNumber],
         &CSCmdBtn2[adopt], &cmdOpen[slot + 1], stretch(), &CSCmdBtn1[slot]},
        &page);
    if (slot == 0)
        row({"標準地番号", &ImText1[b.label], &ImNumber1[b.number], "－", &ImNumber1[b.number2], stretch()}, &page);
    else
        row({"基準地番号", &ImText1[b.label], &Label1[46], &ImNumber1[b.number], "－", &ImNumber1[b.number2], stretch()},
            &page);
    row({slot == 0 ? "公 示 価 格" : "基準地の標準価格", &ImNumber1[b.price], "円/㎡", "（", &ImText1[b.eraText],
         &ImNumber1[b.yearNumber], "年", &ImNumber1[b.yearNumber + 1], "月）", stretch()},
        &page);
    core::CheckDateBoxes({&ImText1[b.eraText], &ImNumber1[b.yearNumber], &ImNumber1[b.yearNumber + 1]});
    row({"時　点　修　正", &ImNumber1[b.totals], &Label2[b.ruleLabel], "個別的要因の標準化補正",
         &ImNumber1[b.totals + 1], &Label2[b.ruleLabel + 1], "地　域　格　差", &ImNumber1[b.totals + 2],
         &Label2[b.ruleLabel + 2], &SSCheck1[slot], &CSCmdBtn2[factors], stretch()},
        &page);
    // One row shows the same line of all three breakdowns. In slot 0 the second row holds texts 4,
    // 9 and 14 with rates 10, 15 and 20.
    for (int i = 0; i < 5; ++i)
        row({"内訳", &ImText1[b.timeText + i], &ImNumber1[b.timeRate + i], "％", &ImText1[b.standardText + i],
             &ImNumber1[b.standardRate + i], "％", &ImText1[b.regionalText + i], &ImNumber1[b.regionalRate + i], "％",
             stretch()},
            &page);
    row({slot == 0 ? "公示価格を規準とした価格" : "基準地の標準価格を比準した価格", &ImNumber1[b.result], "円/㎡",
         stretch()},
        &page);
    if (slot == 0) {
        Label3.setCaption("※公示地・基準地両方採用した場合、公示地優先に出力されます。");
        Label3.setParent(&page);
        row({&Label3, stretch()}, &page);
    }

    CSCmdBtn2.onClick([this](int i) {
        if (i == 0 || i == 1) AdoptPoint(i);
        if (i == 4 || i == 2) ShowRegionalFactorInput(i == 4 ? 0 : 1);
    });
    cmdOpen.onClick([this](int i) {
        if (i == 1 || i == 2) OpenPointCard(i - 1);
    });
    CSCmdBtn1.onClick([this](int i) {
        HidePickList();
        const bool first = i == 0;
        if (forms::MsgBox(first ? "公示価格を規準とした価格をクリアしますか？" : "基準地の標準価格を比準した価格をクリアしますか？",
                          forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) {
            LockAdoptedSlots();
            return;
        }
        // Clearing resets the figures, computeSlot then brings totals and price into line with the
        // empty rows, and the lock pass comes last because it is the emptied key that reopens the
        // boxes.
        ClearPointSlot(first ? 0 : 1);
        computeSlot(first ? 0 : 1);
        LockAdoptedSlots();
    });
}

void SO_07::buildRates() {
    using forms::stretch;
    forms::Panel& page = subPage(0);
    page.setCaption("地価変動率");
    for (int i : {18, 36}) {
        auto& t = ImText1.add(i);
        t.setMaxLength(10);
        t.setSize(700, 0);
        t.setParent(&page);
    }
    for (int i : {24, 49}) ImNumber1.add(i).setFormat("##");
    for (int i : {25, 50}) ImNumber1.add(i).setFormat("##0.0");
    for (int i : {24, 25, 49, 50}) ImNumber1[i].setParent(&page);
    row({&ImText1[18], &ImNumber1[24], "年１月１日～同年７月１日", &ImNumber1[25], "％", stretch()}, &page);
    row({&ImText1[36], &ImNumber1[49], "年７月１日～翌年１月１日", &ImNumber1[50], "％", stretch()}, &page);
    core::CheckDateBoxes({&ImText1[18], &ImNumber1[24]});
    core::CheckDateBoxes({&ImText1[36], &ImNumber1[49]});
    // Editing the first period keeps the second beside it.
    ImNumber1.onChange([this](int i) {
        // The loading test keeps a stored second year intact: without it, filling box 24 from the
        // database would overwrite box 49.
        if (isLoading() || i != 24) return;
        Loading quiet(*this);
        // Both periods begin in the same year, one on 1 January and the other on 1 July, so a 5
        // typed in box 24 also goes to box 49. While the second era is blank, box 49 gets 0
        // instead.
        ImNumber1[49].setValue(so07Blank(ImText1[36].text()) ? 0.0 : ImNumber1[24].value());
    });
}

// Copies the first era to the second period, in that direction only: editing text 36 does not
// touch text 18.
void SO_07::textChange(int index) {
    if (index != 18) return;
    Loading quiet(*this);
    ImText1[36].setText(ImText1[18].text());
    if (!so07Blank(ImText1[18].text())) return;
    // The first year emptied with its era takes the second with it, as typing it would.
    ImNumber1[24].setValue(0.0);
    // Needed although box 24 was just cleared: its change handler returns early while the Loading
    // guard is held, so it does not pass the 0 on.
    ImNumber1[49].setValue(0.0);
}

// --- settings and defaults ------------------------------------------------------------------------

void SO_07::DISP_INIT() {
    // These captions are more than display, because computeSlot reads them back as the calculation
    // rules. Settings changed later take effect in the figures only after this has run again and
    // the slots are recalculated.
    const auto& o = core::fileSettings().Set01Options;
    for (int t = 0; t < 3; ++t) {
        // Three options make one rule: total 1, the standardisation, uses options 3, 4 and 5. Both
        // slots share the rule, hence the second label three places on.
        const std::string caption = RuleCaption(o[3 * t], o[3 * t + 1], o[3 * t + 2]);
        Label2[t].setCaption(caption);
        Label2[t + 3].setCaption(caption);
    }
}

void SO_07::firstActivation() {
    DISP_INIT();
    // A copy, so trimming it leaves the mark held by the open file unchanged. A mark made up of
    // half-width spaces ends as the default (県).
    std::string mark = core::openFile().PrefectureMark;
    while (!mark.empty() && mark.back() == ' ') mark.pop_back();
    while (!mark.empty() && mark.front() == ' ') mark.erase(0, 1);
    Label1[46].setCaption(mark.empty() ? "(県)" : mark);
}

void SO_07::setDefaults() {
    for (int i : {5, 6, 7, 30, 31, 32}) ImNumber1[i].setValue(100.0);
}

// --- arithmetic -----------------------------------------------------------------------------------

double SO_07::KEISAN_SO_07_3(const std::string& rule, int k) {
    // k is the box just before the five rates, so k = 8 adds up boxes 9 to 13 by the given rule. A
    // box that does not exist counts as 0.
    std::array<double, 5> values{};
    for (int i = 0; i < 5; ++i) values[i] = ImNumber1.exists(k + 1 + i) ? ImNumber1[k + 1 + i].value() : 0;
    return BreakdownTotal(rule, values);
}

// Reads the price, the three rules and the fifteen rates of the slot, then writes back the three
// totals and the price. The totals are results and not inputs here, so a total set elsewhere lasts
// only until the next call.
void SO_07::computeSlot(int slot) {
    const SlotBoxes& b = kSo07Slots[slot];
    PointSlotInput in;
    in.price = ImNumber1[b.price].value();
    const int firsts[3] = {b.timeRate, b.standardRate, b.regionalRate};
    for (int t = 0; t < 3; ++t) {
        in.rules[t] = Label2[b.ruleLabel + t].caption();
        for (int i = 0; i < 5; ++i) in.breakdowns[t][i] = ImNumber1[firsts[t] + i].value();
    }
    // The rounding is passed in as a function so that the arithmetic needs no knowledge of the
    // settings; the twin's kind and column select the rounding rule for this page.
    const PointSlotResult r =
        ComputePointSlot(in, [this](double v) {
            return CALCLIB::RoundBySettings(v, static_cast<std::int16_t>(twin_.priceKind),
                                            static_cast<std::int16_t>(twin_.priceColumn));
        });
    Loading quiet(*this);
    SSCheck1[slot].setValue(0);
    ImNumber1[b.totals].setValue(r.times);
    ImNumber1[b.totals + 1].setValue(r.standard);
    ImNumber1[b.totals + 2].setValue(r.regional);
    ImNumber1[b.result].setValue(r.price);
}

void SO_07::KEISAN_SO_07_1() { computeSlot(0); }
void SO_07::KEISAN_SO_07_2() { computeSlot(1); }

void SO_07::recalculate() {
    KEISAN_SO_07_1();
    KEISAN_SO_07_2();
}

void SO_07::checkClicked(int index) {
    if (index == 0) KEISAN_SO_07_1();
    else if (index == 1) KEISAN_SO_07_2();
}

// --- the title page's half-years ------------------------------------------------------------------

// Both periods take the era of 1 January of the year before, also in a year whose 1 July lies in
// the next era (page 6 shows that era for its second period).
void SO_07::DATA_GET_SO_01() {
    const std::string era = SOU_SOUZO::GetValuationDate(1, "ggg");
    const std::string year = SOU_SOUZO::GetValuationDate(1, "ee");
    // Without both era and year the boxes stay as they are, so half a date is not written.
    if (era.empty() || year.empty()) return;
    Loading quiet(*this);
    ImText1[18].setText(era);
    ImNumber1[24].setValue(std::atof(year.c_str()));
    ImText1[36].setText(era);
    ImNumber1[49].setValue(std::atof(year.c_str()));
}

// --- published points -----------------------------------------------------------------------------

void SO_07::GET_KUBUN(int slot) {
    // Sets two things for the callers: landKind_, and the shared pick kind. A land that offers no
    // kind for this slot leaves the earlier pick kind standing, so AdoptPoint and copyAdoptedCases
    // test PickKindFor themselves.
    landKind_ = SOU_SOUZO::GetLandKind(ImText1[0].text());
    const int kind = PickKindFor(slot, landKind_);
    if (kind >= 0) publishedPick().PublishedPickKind = kind;
}

void SO_07::GET_SO_K0(int kind, const std::string& caseName, double caseNumber) {
    if (PickKindCard(kind) == 0) return;
    // The slot follows from the kind and not from the caller: land class 1 is the 公示地 slot,
    // another class the 基準地 slot.
    const int slot = PickKindLandClass(kind) == 1 ? 0 : 1;
    const SlotBoxes& b = kSo07Slots[slot];
    const PublishedPointRead read = ReadPublishedPoint(kind, caseName, caseNumber);
    // With no database there is no answer about the card, so the slot stays as it is and no lookup
    // result is recorded.
    if (read.lookup == PointLookup::NoDatabase) return;
    Loading quiet(*this);
    caseLookedUp(kPointMasters[slot], caseName, caseNumber, read.lookup == PointLookup::Found);
    if (read.lookup == PointLookup::NotFound) {
        // A card deleted since it was adopted stays named, its figures as they were.
        ImText1[b.keyText].setText(caseName);
        ImNumber1[b.keyNumber].setValue(caseNumber);
        return;
    }
    const PublishedPoint& p = read.point;
    ImText1[b.keyText].setText(p.caseName);
    ImNumber1[b.keyNumber].setValue(p.caseNumber);
    ImText1[b.label].setText(p.label.value_or(""));
    ImNumber1[b.number].setValue(p.number);
    ImNumber1[b.number2].setValue(p.number2);
    ImNumber1[b.price].setValue(p.price);
    ImNumber1[b.totals].setValue(p.timeTotal);
    ImNumber1[b.totals + 1].setValue(p.standardTotal);
    // Copies the time and standardisation rows but not the regional ones. Those are graded on this
    // page for the valued land, so reading a card again on load must leave them alone.
    for (int i = 0; i < 5; ++i) {
        ImText1[b.timeText + i].setText(p.timeItems[i].value_or(""));
        ImNumber1[b.timeRate + i].setValue(p.timeRates[i]);
        ImText1[b.standardText + i].setText(p.standardItems[i].value_or(""));
        ImNumber1[b.standardRate + i].setValue(p.standardRates[i]);
    }
    ImText1[b.eraText].setText(p.priceEra.value_or(""));
    ImNumber1[b.yearNumber].setValue(p.priceYear.value_or(0));
    ImNumber1[b.yearNumber + 1].setValue(p.priceMonth.value_or(0));
}

void SO_07::copyAdoptedCases() {
    if (!so07Blank(ImText1[0].text())) {
        GET_KUBUN(0);
        if (landKind_ == 0) {
            forms::MsgBox("この宅地の宅地区分が、標準地登録で登録されていません！", forms::vbExclamation);
        } else if (PickKindFor(0, landKind_) >= 0) {
            GET_SO_K0(publishedPick().PublishedPickKind, ImText1[1].text(), ImNumber1[1].value());
            // The pick kind is shared, so it has to be switched to the second slot before that
            // slot's card is read.
            GET_KUBUN(1);
            GET_SO_K0(publishedPick().PublishedPickKind, ImText1[19].text(), ImNumber1[26].value());
        }
    }
    // Stands outside the test of the land number, so the half-year periods are set whether or not
    // a card could be read.
    DATA_GET_SO_01();
}

// Lets the user pick a point for the slot from the list. Picking the point already adopted changes
// nothing, so its regional grading survives; another point replaces the slot's figures and
// discards the old grading.
void SO_07::AdoptPoint(int slot) {
    HidePickList();
    GET_KUBUN(slot);
    if (landKind_ == 0) {
        forms::MsgBox("この宅地の宅地区分が、標準地登録で登録されていません！", forms::vbExclamation);
        return;
    }
    const int kind = PickKindFor(slot, landKind_);
    if (kind < 0) return;
    publishedPick().PublishedPickKind = kind;
    {
        // The twin may supply its own list window; otherwise the standard one is used. The inner
        // block destroys the window before the pick is handled, as the answer is kept in shared
        // state.
        std::unique_ptr<SO_07_G> list(twin_.pickList ? twin_.pickList() : new SO_07_G());
        list->Load();
        // The list says so and closes when there is nothing to pick; it is shown only with rows.
        if (list->Fill() && list->isLoaded()) list->Show(true);
        if (list->isLoaded()) list->Unload();
    }
    if (publishedPick().PublishedPicked == 1) {
        const auto& st = cases::caseState();
        const int card = PickKindCard(kind);
        // The list leaves the chosen key in the current case of its card type, so the card number
        // decides which of the four to read.
        const cases::CaseKey key = card == 1   ? st.CurrentCaseK01
                                   : card == 2 ? st.CurrentCaseK02
                                   : card == 3 ? st.CurrentCaseK03
                                               : st.CurrentCaseK04;
        const SlotBoxes& b = kSo07Slots[slot];
        const bool other = key.name != ImText1[b.keyText].text() || key.number != ImNumber1[b.keyNumber].value();
        // The old point and its grading go only once the new card is known to be there: a card deleted
        // after the list was read leaves the slot as it was.
        if (other && ReadPublishedPoint(kind, key.name, key.number).lookup != PointLookup::Found) {
            forms::MsgBox("選択した公示地・基準地のデータが見つかりません。", forms::vbExclamation);
        } else if (other) {
            // The order counts: the slot is emptied and the old grading deleted before the new
            // card is read, and the calculation runs last on the new rows. Clearing after
            // GET_SO_K0 would wipe out the new point.
            ClearPointSlot(slot);
            ClearCaseFactorColumns(slot);
            GET_SO_K0(kind, key.name, key.number);
            computeSlot(slot);
            // The point adopted is the user's choice; what the page copies of it is the point's.
            ImText1[b.keyText].setTypedOrChosen(true);
            ImNumber1[b.keyNumber].setTypedOrChosen(true);
        }
    }
    LockAdoptedSlots();
    // The flag is shared and must be reset, or closing the list without a choice next time would
    // look like a pick.
    publishedPick().PublishedPicked = 0;
}

void SO_07::OpenPointCard(int slot) {
    HidePickList();
    const SlotBoxes& b = kSo07Slots[slot];
    const std::string caseName = ImText1[b.keyText].text();
    const double caseNumber = ImNumber1[b.keyNumber].value();
    if (cases::IsNoKey(caseName, caseNumber)) {
        forms::MsgBox("先に公基を選択してください。", forms::vbExclamation);
        return;
    }
    // The industrial card for 宅地区分 3, the residential and commercial card for 1 and 2, the
    // large-factory card for 4, the golf-course card for 5 and 6.
    const int landKind = SOU_SOUZO::GetLandKind(ImText1[0].text());
    const int cardKind = landKind == 5 || landKind == 6 ? 4
                         : landKind == 4                ? 3
                         : landKind == 3                ? 2
                         : landKind == 1 || landKind == 2 ? 1
                                                          : 0;
    if (cardKind == 0) {
        forms::MsgBox("この宅地の宅地区分が、標準地登録で登録されていません！", forms::vbExclamation);
        return;
    }
    // The page is saved before it hides. If saving does not succeed, the user stays on the page
    // and the card is not opened.
    if (!SaveShownLand()) return;
    core::openFile().SheetReturnFlag = 1;
    Hide();
    cases::published::OpenPublishedCard(cardKind, this, caseName, caseNumber);
}

void SO_07::ClearPointSlot(int slot) {
    const SlotBoxes& b = kSo07Slots[slot];
    Loading quiet(*this);
    // These ranges leave out the half-year boxes (texts 18 and 36, numbers 24, 25, 49 and 50) and
    // the land number in text 0. The date boxes lie outside them too, which is why they are
    // cleared separately at the end.
    const int textFirst = slot == 0 ? 1 : 19, textLast = slot == 0 ? 17 : 35;
    const int numberFirst = slot == 0 ? 1 : 26, numberLast = slot == 0 ? 23 : 48;
    for (int i = textFirst; i <= textLast; ++i) ImText1[i].setText("");
    for (int i = numberFirst; i <= numberLast; ++i)
        ImNumber1[i].setValue(i >= b.totals && i <= b.totals + 2 ? 100.0 : 0.0);
    ImText1[b.eraText].setText("");
    ImNumber1[b.yearNumber].setValue(0.0);
    ImNumber1[b.yearNumber + 1].setValue(0.0);
}

// Deletes the grading stored for the point being replaced from the breakdown page's database. This
// happens at once and not when the page is saved. A missing file or table simply means there is
// nothing to delete.
void SO_07::ClearCaseFactorColumns(int slot) {
    const std::string path = store::valuationFilePath(std::string(twin_.breakdownPage) + ".MDB");
    if (!QvGlobal::FileExists(path)) return;
    const std::string number = ImText1[0].text();
    const double kind = SOU_SOUZO::GetSeriesLandKind(number);
    // Each slot owns three columns: 19 to 21 for the first, 22 to 24 for the second. The upper
    // bound in the query is exclusive, so deleting for slot 0 stops before column 22.
    const double first = slot == 0 ? 19 : 22;
    dao::Database db = dao::Database::open(path);
    for (const char* table : {"SS実数テーブル", "SS文字テーブル"}) {
        if (!db.hasTable(table)) continue;
        db.execute(std::string("DELETE FROM ") + table +
                       " WHERE 標準地番号 = ? AND 頁番号 = 2 AND SS番号 = ? AND 列番号 >= ? AND 列番号 < ?",
                   {number, kind, first, first + 3});
    }
}

// Closes the boxes copied from a card and reopens them when the slot has no key or its card is
// gone, so it must run after a change of either. A name or a non-zero number alone is enough to
// count as adopted.
void SO_07::LockAdoptedSlots() {
    for (int slot = 0; slot < 2; ++slot) {
        const SlotBoxes& b = kSo07Slots[slot];
        const bool adopted = (!so07Blank(ImText1[b.keyText].text()) || ImNumber1[b.keyNumber].value() != 0) &&
                             !adoptedCaseGone(b.keyText);
        auto lock = [&](forms::Control& c) { KELMAR::SetControlReadOnly(c, adopted); };
        // Eleven text boxes: the label, five time items and five standardisation items, which is 2
        // to 12 in slot 0. This relies on the boxes being numbered in a row. The regional items
        // from 13 on stay open for editing.
        for (int i = b.label; i <= b.label + 10; ++i) lock(ImText1[i]);
        for (int i = b.number; i <= b.price; ++i) lock(ImNumber1[i]);
        // Ten rates, 9 to 18 in slot 0, cover the time adjustment and the standardisation; the
        // regional rates after them stay open.
        for (int i = b.timeRate; i <= b.timeRate + 9; ++i) lock(ImNumber1[i]);
        lock(ImText1[b.eraText]);
        lock(ImNumber1[b.yearNumber]);
        lock(ImNumber1[b.yearNumber + 1]);
    }
    showGoneCases();
}


void SO_07::ShowRegionalFactorInput(int slot) {
    HidePickList();
    // The land is saved before the correction input opens for it by page name and land number; if
    // that fails, the input does not open.
    if (!SaveShownLand()) return;
    std::unique_ptr<SO_03_H> input(twin_.correctionInput ? twin_.correctionInput() : new SO_03_H());
    input->Load();
    // Row 6 of the correction input belongs to the 公示地 and row 7 to the 基準地. When Disp returns
    // false, the page keeps its figures.
    if (input->Disp(twin_.page, ImText1[0].text(), slot == 0 ? 6 : 7)) {
        if (twin_.bothSlotsFromInput) {
            TakeRegionalFactorResults(*input, 0);
            TakeRegionalFactorResults(*input, 1);
        } else {
            TakeRegionalFactorResults(*input, slot);
        }
    }
    // Unloaded only now, because the results are read straight from the input window's grid.
    KELMAR::UnloadQuietly(*input);
}

void SO_07::TakeRegionalFactorResults(SO_03_H& input, int slot) {
    const int row = slot == 0 ? 6 : 7;
    // The same boxes as totals + 2, regionalText and regionalRate in kSo07Slots, written out as
    // numbers; a change to the table has to be repeated here.
    const int regional = slot == 0 ? 7 : 32, textFirst = slot == 0 ? 13 : 31, numberFirst = slot == 0 ? 19 : 44;
    {
        Loading quiet(*this);
        // The five rows are emptied first, so that a shorter result leaves no lines of the earlier
        // grading behind.
        for (int k = 0; k < 5; ++k) {
            ImText1[textFirst + k].setText("");
            ImNumber1[numberFirst + k].setValue(0.0);
        }
        ImNumber1[regional].setValue(QvGlobal::LeadingNumber(input.vaSpread1.GetText(11, row)));
        SSCheck1[slot].setValue(QvGlobal::LeadingNumber(input.vaSpread1.GetText(12, row)) == 1 ? 1 : 0);
        std::vector<std::string> names;
        std::vector<double> differentials;
        const long count = input.GetJokenUtiwake(row, names, differentials);
        // Only the groups that differ, packed from the first pair.
        int k = 0;
        // k moves on only when a row is written, so differentials of 0, 2 and -3 fill the first
        // two rows with 2 and -3. Filling stops after five rows.
        for (long i = 0; i < count && k < 5; ++i) {
            if (differentials[i] == 0) continue;
            ImText1[textFirst + k].setText(SOU_SOUZO::FactorGroupFullName(names[i]));
            ImNumber1[numberFirst + k].setValue(differentials[i]);
            ++k;
        }
    }
    computeSlot(slot);
}

// --- the half-year rates shared with the appraised-value page --------------------------------------

HalfYearRates HalfYearRatesOf(SheetPage& page) {
    HalfYearRates r;
    r.firstEra = page.ImText1[18].text();
    r.secondEra = page.ImText1[36].text();
    r.firstYear = page.ImNumber1[24].value();
    // The rates are read as nullable, so that an empty rate stays different from a rate of 0 when
    // it is shown in the other window.
    r.firstRate = page.ImNumber1[25].nullableValue();
    r.secondYear = page.ImNumber1[49].value();
    r.secondRate = page.ImNumber1[50].nullableValue();
    r.firstTyped = page.ImNumber1[25].typedOrChosen();
    r.secondTyped = page.ImNumber1[50].typedOrChosen();
    return r;
}

// Takes a period's era and year out of the values to be written when its rate is not among them.
// With no rate 25, text 18 and number 24 are dropped; the second period is judged separately by
// rate 50.
void KeepPeriodsWithTheirRates(store::PageValues& written) {
    const auto hold = [&](double rate, double era, double year) {
        if (written.numbers.count({1, rate})) return;
        written.texts.erase({1, era});
        written.numbers.erase({1, year});
    };
    hold(25, 18, 24);
    hold(50, 36, 49);
}

// The guard matters on a page whose box 24 has a change handler: without it, setting the first
// year would also write the second. The typed marks travel with the rates, so the receiving window
// knows where they came from.
void ShowHalfYearRates(SheetPage& page, const HalfYearRates& r) {
    forms::Form::Loading quiet(page);
    page.ImText1[18].setText(r.firstEra);
    page.ImText1[36].setText(r.secondEra);
    page.ImNumber1[24].setValue(r.firstYear);
    page.ImNumber1[25].setValue(r.firstRate);
    page.ImNumber1[49].setValue(r.secondYear);
    page.ImNumber1[50].setValue(r.secondRate);
    page.ImNumber1[25].setTypedOrChosen(r.firstTyped);
    page.ImNumber1[50].setTypedOrChosen(r.secondTyped);
}

// Looks through the open windows for the named page and updates it only if it shows the same land.
// An empty land number matches nothing, and a window that is not open is passed over. The boxes
// are changed, not the database.
void ShareHalfYearRates(const std::string& window, const std::string& land, const HalfYearRates& rates) {
    for (forms::Form* f : forms::loadedForms()) {
        if (f->name() != window) continue;
        auto* page = dynamic_cast<SheetPage*>(f);
        if (page && !land.empty() && page->shownLand() == land) ShowHalfYearRates(*page, rates);
    }
}

void SO_07::holdBack(store::PageValues& changed) { KeepPeriodsWithTheirRates(changed); }

// Runs after the page is stored, so the other window receives the rates as this page now shows
// them.
void SO_07::afterPut(const std::string& number) { ShareHalfYearRates(twin_.ratesEditor, number, HalfYearRatesOf(*this)); }

}  // namespace sheets
