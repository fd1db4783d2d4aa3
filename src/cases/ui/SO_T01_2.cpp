/*
 * Builds one supplement screen that serves two transaction cards, with the kind number choosing
 * its form name, formats, key list and colours. The constructor creates the boxes, lays them out
 * and wires the events; loading then creates the shared pick list, and activation copies the case
 * keys from the card. Focus on a text box opens the list and records the box in pickTarget_, which
 * decides where a picked text goes. Leaving a number box, and a few other inputs, pass through
 * recalcCard to the owning card. Closing normally only hides the form, so its boxes keep their
 * values.
 */
#include "cases/ui/SO_T01_2.h"

#include <functional>
#include <map>
#include <utility>

#include "cases/card_clear.h"
#include "cases/card_recalc.h"
#include "cases/transaction_card.h"
#include "cases/ui/transaction_card_screen.h"
#include "cases/ui/Qv_SO_T01_SAR.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/window_pos.h"
#include "core/common/calclib.h"
#include "core/common/date_boxes.h"
#include "core/grid/kelmar_controls.h"
#include "masters/lookups.h"
#include "masters/ui/frmListBox.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"

namespace {

constexpr long kSupplementButtonFace = 0x8000000FL;
constexpr long kSupplementBlack = 0x000000L;
constexpr long kSupplementWhite = 0xFFFFFFL;

// Table A: the pick list of a text box and the box the focus goes to after a pick ('N' / 'T').
struct SupplementPick {
    // A list of 0 means that no master is read for the box, though it still becomes the pick
    // target.
    int list;
    char nextArray;
    int next;
};
// The map is built on the first call and never changes afterwards, so an iterator into it stays
// valid while the pick target is reset.
const std::map<int, SupplementPick>& supplementPicks() {
    static const std::map<int, SupplementPick> picks = [] {
        std::map<int, SupplementPick> m{
            {2, {2, 'N', 5}},   {3, {65, 'N', 3}},  {4, {70, 'T', 5}},  {5, {4, 'T', 6}},   {6, {71, 'T', 7}},
            {7, {72, 'T', 8}},  {8, {73, 'T', 9}},  {9, {74, 'T', 10}}, {10, {0, 'T', 11}}, {12, {2, 'N', 17}},
            {13, {2, 'N', 19}}, {14, {67, 'T', 15}}, {15, {68, 'N', 24}}, {16, {69, 'T', 4}}, {21, {66, 'N', 4}},
        };
        // The correction texts share one list, and a pick goes on to the rate in the same row:
        // text 37 leads to number 70, text 57 to number 90.
        for (int i = 37; i <= 57; ++i) m[i] = {47, 'N', i + 33};
        return m;
    }();
    return picks;
}

// Double-click registers the typed text in these boxes' masters.
int supplementRegisterList(int index) {
    // The numbers returned match the lists these boxes have in supplementPicks, so a registered
    // text goes to the same master the box picks from. 0 tells textDblClick to do nothing.
    if (index == 6) return 71;
    if (index == 8) return 73;
    if (index == 9) return 74;
    if (index >= 37 && index <= 57) return 47;
    return 0;
}

// Paired by position with kRoundModes: RunToolCommand finds the id at k and rounds with mode k, so
// both arrays must keep the same order and length.
const char* const kRoundIds[4] = {"ID_上３桁四捨五入", "ID_上３桁切り捨て", "ID_小数点第１位四捨五入", "ID_小数点第１位切り捨て"};
const std::int16_t kRoundModes[4] = {3, 4, 1, 2};

// For display steps whose failure must not stop the caller. Only exceptions derived from
// std::exception are swallowed.
void supplementQuietly(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

}  // namespace

SO_T01_2::SO_T01_2(int kind)
    : Form(kind == 1 ? "SO_T01_2" : "SO_T02_2",
           kind == 1 ? "【一般】　取引事例カード(借地権)　（付表）" : "【大規模工業用地】　取引事例カード(借地権)　（付表）"),
      kind_(kind) {
    // The form's field order and the Enter key handlers share enterTarget, so a change to the walk
    // is made in one place.
    enterOrder = [this](const forms::Control& from) { return enterTarget(from); };
    // The boxes must exist before buildLayout, which refers to them by index, and before the
    // wiring below.
    buildBoxes();
    buildLayout();
    onLoad = [this] { formLoad(); };
    onActivate = [this] { formActivate(); };
    onQueryUnload = [this](bool& cancel, int mode) {
        // The close box only hides the supplement; code unloads it only while its card closes.
        const int closing = cases::cardClosingFlag(kind_);
        // Mode 0 is refused even while the card closes, and another mode is refused unless the
        // flag is 1. For example, mode 1 with flag 0 hides the form, while mode 1 with flag 1 lets
        // it unload.
        if (mode == 0 || closing != 1) {
            cancel = true;
            BackToCard();
        }
    };
    onUnload = [this] { formUnload(); };
    SSActiveToolBars1.onCommand = [this](const std::string& id) {
        hideList();
        RunToolCommand(id);
    };
    cmdPage.onClick([this](int i) { SelectPage(i); });
    ImText1.onGotFocus([this](int i) { textGotFocus(i); });
    ImText1.onKeyDown([this](int i, int& key, int) { textKeyDown(i, key); });
    ImText1.onDblClick([this](int i) { textDblClick(i); });
    ImNumber1.onGotFocus([this](int i) {
        hideList();
        supplementQuietly([&] { KELMAR::ScrollControlIntoView(SSScrollMain, &ImNumber1[i], 0, 0); });
    });
    // Leaving a number box recalculates whether or not its value changed. The loading check keeps
    // the card arithmetic from running while the form is still being set up.
    ImNumber1.onLostFocus([this](int) {
        if (!isLoading()) recalcCard();
    });
    ImNumber1.onKeyDown([this](int i, int& key, int) { numberKeyDown(i, key); });
    // Button 2 is the right button; the rounding menu belongs to the unit price box alone.
    ImNumber1.onMouseDown([this](int i, int button, int, int, int) {
        if (i == 2 && button == 2) SSActiveToolBars1.popup("ID_計算", &ImNumber1[2]);
    });
    ImT1.onGotFocus([this](int i) { keyGotFocus(i); });
    ImT1.onKeyDown([this](int i, int& key, int) {
        if (key != forms::vbKeyReturn) return;
        key = 0;
        QvGlobal::FocusControl(*this, ImN1[i]);
    });
    ImN1.onGotFocus([this](int) { hideList(); });
}

// Defined here because the header only forward-declares frmListBox, and destroying the unique_ptr
// needs the complete type.
SO_T01_2::~SO_T01_2() = default;

void SO_T01_2::buildBoxes() {
    ImT1.add(0);
    ImT1.add(1);
    ImN1.add(0).setFormat("######");
    ImN1.add(1).setFormat("######");
    const std::string amount = kind_ == 1 ? "###,###,###,###" : "###,###,###";
    for (int i : {2, 9, 10, 11, 12, 13, 14, 23, 24}) ImNumber1.add(i).setFormat(amount);
    ImNumber1.add(25).setFormat("###,###,###,###");
    ImNumber1.add(4).setFormat(kind_ == 1 ? "##,###,##0.00" : "#######0.00");
    ImNumber1.add(7).setFormat("##,###,##0.00");
    for (int i : {3, 5, 6, 17, 18, 19, 20, 21}) ImNumber1.add(i).setFormat("##");
    ImNumber1.add(8).setFormat("###");
    for (int i : {15, 16, 22}) ImNumber1.add(i).setFormat("##0.0");
    for (int i = 70; i <= 91; ++i) {
        ImNumber1.add(i).setFormat("##0.0");
        ImNumber1[i].setRange(-999.9, 999.9);
    }
    // Must follow the loop, which gives box 91 the narrower range of the single rates.
    ImNumber1[91].setRange(-9999.9, 9999.9);
    // Computed boxes: the card arithmetic writes them.
    for (int i : {12, 14, 25, 91}) ImNumber1[i].setLocked(true);
    // The indexes have gaps (1 and 17 to 20, for example), so code that works out an index checks
    // exists before using the box.
    for (int i : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 21}) ImText1.add(i);
    for (int i = 37; i <= 57; ++i) ImText1.add(i);
    // Text lengths in Shift-JIS bytes: era names, the item texts, the remark and the correction texts.
    for (int i : {2, 12, 13}) ImText1[i].setMaxLength(8);
    for (int i : {3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 21}) ImText1[i].setMaxLength(40);
    ImText1[11].setMaxLength(200);
    for (int i = 37; i <= 57; ++i) ImText1[i].setMaxLength(40);
    cmdPage.add(0).setCaption("地積・建物の状況等");
    cmdPage.add(1).setCaption("借地権割合等");
    LabelKubun.add(0);
    LabelKubun.add(1);
    SSPanelBody.add(0);
    SSPanelBody.add(1);
    SSActiveToolBars1.addTool("ID_戻る", "戻る");
    // Dropping the three bytes of "ID_" leaves the command's caption, so the ids must keep that
    // prefix.
    for (const char* id : kRoundIds) SSActiveToolBars1.addTool(id, std::string(id).substr(3));
    SSActiveToolBars1.addMenu("ID_計算", "計算(&C)", {kRoundIds[0], kRoundIds[1], kRoundIds[2], kRoundIds[3]});
    SSActiveToolBars1.addBand("ﾒﾆｭｰﾊﾞｰ", {"ID_計算"}, true);
    SSActiveToolBars1.addBand("ToolBar1", {"ID_戻る"});
}

void SO_T01_2::buildLayout() {
    using forms::stretch;
    auto N = [this](int i) { return forms::Cell(ImNumber1[i]); };
    auto T = [this](int i) { return forms::Cell(ImText1[i]); };
    row({"管理番号", ImT1[0], "－", ImN1[0], "事例番号", ImT1[1], "－", ImN1[1], stretch()}, &SSPanel1);
    row({SSPanel1});
    row({cmdPage[0], cmdPage[1], stretch()}, &picPage);
    row({picPage});
    auto head = [&](forms::Panel& page, int k) {
        row({"項　　　目", stretch(), LabelKubun[k], "借地条件の標準化補正　内　　　容", "補正率"}, &page);
    };
    // Adds one item row. A non-zero rate also appends the correction text and its rate, whose
    // indexes lie 33 apart: rate 70 brings in text 37. Rate 0 leaves the row without a correction.
    auto line = [&](forms::Panel& page, const char* caption, std::initializer_list<forms::Cell> boxes, int rate) {
        std::vector<forms::LayoutItem> items{forms::caption(caption, 2600)};
        for (const auto& b : boxes) items.push_back(b.item);
        items.push_back(stretch());
        if (rate) {
            items.push_back(forms::Cell(ImText1[rate - 33]).item);
            items.push_back(forms::Cell(ImNumber1[rate]).item);
        }
        row(items, &page);
    };
    forms::Panel& p0 = SSPanelBody[0];
    head(p0, 0);
    line(p0, "地　　　　　　　　　　　　積", {N(7), "㎡"}, 0);
    line(p0, "取引価格(総額･㎡単価)", {N(25), "千円", N(2), "円/㎡"}, 70);
    line(p0, "構　　造　　・　　階　　層", {T(3), N(3), "階層"}, 71);
    line(p0, "用　　途 (建物の状況)", {T(21)}, 72);
    line(p0, "面　　　　　　　　　　　　積", {N(4), "㎡"}, 73);
    line(p0, "建　　　築　　　時　　　期", {T(2), N(5), "年", N(6), "月"}, 74);
    line(p0, "経済的残存耐用年数", {N(8), "年"}, 75);
    line(p0, "再　　調　　達　　原　　価", {N(9), "千円"}, 76);
    line(p0, "積　　　算　　　価　　　格", {N(10), "千円"}, 77);
    line(p0, "借　　地　　権　　価　　格", {N(11), "千円", N(12), "円/㎡"}, 78);
    line(p0, "更　　　地　　　価　　　格", {N(13), "千円", N(14), "円/㎡"}, 79);
    line(p0, "借　　地　　権　　割　　合", {"（地域の標準", N(15), "％）", N(16), "％"}, 80);
    forms::Panel& p1 = SSPanelBody[1];
    head(p1, 1);
    line(p1, "借　　地　　権　　の　　種　　別", {T(14)}, 81);
    line(p1, "原・転借地の別", {T(15)}, 82);
    line(p1, "契約による実際支払賃料", {"（地域の標準", N(24), "円/㎡）", N(23), "円/㎡"}, 83);
    line(p1, "契　約　残　存　期　間", {T(12), N(17), "年", N(18), "月～", T(13), N(19), "年", N(20), "月", "（", N(21), "年）"}, 84);
    line(p1, "名義書換料の負担", {T(16)}, 85);
    line(p1, "借地契約の形式", {T(4)}, 86);
    line(p1, "登　記　の　有　無", {T(5), "（", T(6), "）"}, 87);
    line(p1, "取　引　当　事　者", {T(7)}, 88);
    line(p1, "授受された一時金の額及び内容", {T(8)}, 89);
    line(p1, "特　約　内　容", {T(9)}, 90);
    line(p1, "取引にあたっての事情", {T(10), N(22), "％程度"}, 0);
    line(p1, "備考（取引原因・動機等）", {T(11)}, 0);
    // Both pages sit one below the other in the same scroll panel, so SelectPage scrolls to a page
    // instead of showing one and hiding the other.
    row({SSPanelBody[0]}, &SSScrollMain);
    row({SSPanelBody[1]}, &SSScrollMain);
    row(std::vector<forms::LayoutItem>{forms::Cell(SSScrollMain).item}, nullptr, true);
    row({stretch(), "合計標準化補正率", ImNumber1[91]}, &SSPanelButtom);
    row({SSPanelButtom});
    core::CheckDateBoxes({&ImText1[2], &ImNumber1[5], &ImNumber1[6]});
    core::CheckDateBoxes({&ImText1[12], &ImNumber1[17], &ImNumber1[18]});
    core::CheckDateBoxes({&ImText1[13], &ImNumber1[19], &ImNumber1[20]});
}

// A card given with SetOwnerForm wins; otherwise the loaded forms are searched on each call. The
// result can be null, which callers must check. The given card is not owned here and has to
// outlive its use.
forms::Form* SO_T01_2::OwnerForm() const {
    if (owner_) return owner_;
    return KELMAR::FindLoadedForm(kind_ == 1 ? "SO_T01_1" : "SO_T02_1");
}

void SO_T01_2::formLoad() {
    pickTarget_ = -1;
    // The list is created once per load and shared by the key and text boxes. Its ListEnter
    // handler is what brings a picked text back into the form.
    list_ = std::make_unique<masters::ui::frmListBox>();
    list_->Load();
    list_->ListEnter = [this](const std::string& text) { pr_fmListBox_ListEnter(text); };
    KELMAR::DisableNumberSpins(*this);
    Sou_jirei::ClearCardForm(*this, 1);
    SelectPage(0);
}

// Runs on every activation, so the key boxes follow the card and anything typed into them here is
// replaced. Without a card, nothing changes.
void SO_T01_2::formActivate() {
    forms::Form* card = OwnerForm();
    if (!card) return;
    for (int i : {0, 1}) {
        // A control that is missing or of another type gives a null cast, and the box then keeps
        // its present value.
        if (auto* t = dynamic_cast<forms::TextBox*>(card->find("ImT1", i))) ImT1[i].setText(t->text());
        if (auto* n = dynamic_cast<forms::NumberBox*>(card->find("ImN1", i))) ImN1[i].setValue(n->value());
    }
    std::string kindText;
    if (auto* t = dynamic_cast<forms::TextBox*>(card->find("ImText1", 9))) kindText = t->text();
    // Any other text, including an empty one, gets the caption for a leasehold alone.
    const char* caption = kindText == "複合不動産" ? "複合不動産の取引事例"
                          : kindText == "底地"     ? "底地の取引事例"
                                                   : "借地権単独の取引事例";
    LabelKubun[0].setCaption(caption);
    LabelKubun[1].setCaption(caption);
}

void SO_T01_2::formUnload() {
    if (list_) {
        // The list window is unloaded before its object is released. Afterwards list_ is null,
        // which hideList and the focus handlers allow for.
        KELMAR::UnloadQuietly(*list_);
        list_.reset();
    }
    supplementQuietly([&] { MduWnd::SaveWindowPos(*this); });
}

// The target is cleared even when no list is showing. Code that opens a list must therefore set
// pickTarget_ after this call, or the pick would have no destination.
void SO_T01_2::hideList() {
    pickTarget_ = -1;
    if (list_ && list_->isVisible()) list_->Hide();
}

void SO_T01_2::SelectPage(int page) {
    if (page < 0 || page > 1) return;
    hideList();
    page_ = page;
    const long selected = kind_ == 1 ? 0x800080L : 0xC000L;
    // Colouring and scrolling are guarded separately, so a failure in the colours still lets the
    // page scroll into view.
    supplementQuietly([&] {
        cmdPage[page].setBackColor(selected);
        cmdPage[page].setForeColor(kSupplementWhite);
        cmdPage[1 - page].setBackColor(kSupplementButtonFace);
        cmdPage[1 - page].setForeColor(kSupplementBlack);
    });
    supplementQuietly([&] { SSScrollMain.ScrollToControl(SSPanelBody[page]); });
}

// A card of type TransactionCard recalculates itself; another form goes through the general
// routine, which also receives this supplement. With no card the call does nothing.
void SO_T01_2::recalcCard() {
    forms::Form* card = OwnerForm();
    if (auto* tc = dynamic_cast<cases::TransactionCard*>(card)) tc->recalculate();
    else if (card) SO_KEISAN::RecalculateCardForm(kind_, *card, this);
}

void SO_T01_2::BackToCard() {
    hideList();
    Hide();
}

void SO_T01_2::RunToolCommand(const std::string& id) {
    if (id == "ID_戻る") {
        BackToCard();
        return;
    }
    for (int k = 0; k < 4; ++k) {
        if (id != kRoundIds[k]) continue;
        // The total is in thousands of yen and the area in square metres, hence the factor 1000: a
        // total of 12,345 over 100 ㎡ gives 123,450 yen per ㎡ before rounding. An unknown id falls
        // through the loop without effect.
        const double total = ImNumber1[25].value();
        const double area = ImNumber1[7].value();
        // A total without an area has no unit price: 0 rather than a division by zero.
        const double unit =
            total != 0 && area != 0 ? CALCLIB::RoundByMode(1000 * total / area, kRoundModes[k], 0) : 0;
        ImNumber1[2].setValue(unit);
        // Setting the price by command does not involve leaving the box, so the recalculation is
        // requested here.
        recalcCard();
        return;
    }
}

void SO_T01_2::keyGotFocus(int index) {
    // The offset 1000 keeps the two key boxes apart from the ImText1 indexes, which end at 57.
    // Returning here avoids reading the same list again.
    if (pickTarget_ == 1000 + index) return;
    hideList();
    if (!list_) return;
    list_->SetPos(ImT1[index], false);
    pickTarget_ = 1000 + index;
    list_->GET_MST(index == 0 ? (kind_ == 1 ? 1001 : 1002) : 86);
    if (index == 0 && kind_ == 1) recalcCard();
}

void SO_T01_2::textGotFocus(int index) {
    supplementQuietly([&] { KELMAR::ScrollControlIntoView(SSScrollMain, &ImText1[index], 0, 0); });
    // The box's list is open already; one put away meanwhile (the focus went elsewhere) opens again.
    if (pickTarget_ == index && list_ && list_->isVisible()) return;
    hideList();
    // A locked box gets no list. A box without a pick entry, such as 11, only has the list
    // positioned and leaves the target at -1.
    if (!list_ || ImText1[index].locked()) return;
    list_->SetPos(ImText1[index], false);
    auto it = supplementPicks().find(index);
    if (it == supplementPicks().end()) return;
    pickTarget_ = index;
    if (it->second.list != 0) list_->GET_MST(it->second.list);
}

// Trailing ASCII spaces are cut before the text is stored. With target 4, the text goes into
// ImText1(4) and the focus moves to ImText1(5); with target 1000 it goes into ImT1(0) and the
// focus to ImN1(0).
void SO_T01_2::pr_fmListBox_ListEnter(const std::string& text) {
    std::string item = text;
    while (!item.empty() && item.back() == ' ') item.pop_back();
    if (pickTarget_ == 1000 || pickTarget_ == 1001) {
        const int i = pickTarget_ - 1000;
        ImT1[i].setText(item);
        hideList();
        QvGlobal::FocusControl(*this, ImN1[i]);
        return;
    }
    auto it = supplementPicks().find(pickTarget_);
    if (it == supplementPicks().end()) {
        hideList();
        return;
    }
    // hideList resets pickTarget_ to -1, so the index is kept for the steps that follow.
    const int box = pickTarget_;
    ImText1[box].setText(item);
    hideList();
    // Box 10 feeds the card calculation, and text boxes have no recalculation on losing focus. The
    // same call therefore stands here and in textKeyDown.
    if (box == 10) recalcCard();
    if (it->second.nextArray == 'N') focusNumber(it->second.next);
    else focusText(it->second.next);
}

void SO_T01_2::focusText(int index) {
    if (ImText1.exists(index)) QvGlobal::FocusControl(*this, ImText1[index]);
}

void SO_T01_2::focusNumber(int index) {
    if (ImNumber1.exists(index)) QvGlobal::FocusControl(*this, ImNumber1[index]);
}

void SO_T01_2::textDblClick(int index) {
    const int master = supplementRegisterList(index);
    if (master == 0) return;
    // The text is registered before the list is read again.
    KELMAR::RegisterMasterText(master, ImText1[index].text());
    if (!list_) return;
    hideList();
    list_->SetPos(ImText1[index], false);
    list_->GET_MST(master);
    pickTarget_ = index;
}

// Where Enter goes from a field, looked up only (Tab goes the same way): the field itself where
// Enter stays.
forms::Control* SO_T01_2::enterTarget(const forms::Control& from) const {
    // Null means there is nowhere to go, and the key handlers then leave the focus alone. Enter
    // and a pick mostly lead to the same box, but from text 10 Enter goes to number 22 while a
    // pick goes to text 11.
    const int index = from.index();
    auto text = [this](int i) -> forms::Control* { return ImText1.exists(i) ? &ImText1[i] : nullptr; };
    auto number = [this](int i) -> forms::Control* { return ImNumber1.exists(i) ? &ImNumber1[i] : nullptr; };
    if (from.name() == "ImT1") return ImN1.exists(index) ? &ImN1[index] : nullptr;
    if (from.name() == "ImText1") {
        switch (index) {
        case 2: return number(5);
        case 3: return number(3);
        case 10: return number(22);
        case 11: return text(48);
        case 12: return number(17);
        case 13: return number(19);
        case 15: return number(24);
        case 16: return text(4);
        case 21: return number(4);
        default: break;
        }
        if (index >= 37 && index <= 57) return number(index + 33);
        if (ImText1[index].locked()) return nullptr;
        return text(index + 1);
    }
    if (from.name() != "ImNumber1") return nullptr;
    // Down the items as they stand, the boxes worked out passed by (the totals and per-㎡ values),
    // then down the reasons and their rates.
    switch (index) {
    // The last boxes of the walk keep the focus.
    case 25:
    // The field is returned as its own target; the cast is needed because it arrives as const.
    case 91: return const_cast<forms::Control*>(&from);
    case 2: return text(3);
    case 3: return text(21);
    case 4: return text(2);
    case 6: return number(8);
    // The walk starts 7, 2, text 3, number 3, text 21, number 4, text 2 and number 5. It later
    // passes from 11 to 13 and from 13 to 15, because 12 and 14 are computed.
    case 7: return number(2);
    case 11: return number(13);
    case 13: return number(15);
    case 16: return text(37);
    case 18: return text(13);
    case 21: return text(16);
    // The second page's items end at text 11, which leads to text 48, the first correction text of
    // that page.
    case 22: return text(11);
    case 23: return text(12);
    case 24: return number(23);
    case 80: return text(14);
    case 90: return cmdPage.exists(1) ? &cmdPage[1] : nullptr;
    default: break;
    }
    // From a rate to the correction text of the next row: 70 leads to text 38, 79 to text 47 and
    // 89 to text 57. Rates 80 and 90 end their pages and are handled above.
    if ((index >= 70 && index <= 79) || (index >= 81 && index <= 89)) return text(index - 32);
    if (ImNumber1[index].locked()) return nullptr;
    return number(index + 1);
}

void SO_T01_2::textKeyDown(int index, int& key) {
    if (key != forms::vbKeyReturn) return;
    // Clearing the key marks Enter as used, so it is not processed further as a keystroke.
    key = 0;
    if (index == 10) recalcCard();
    if (forms::Control* to = enterTarget(ImText1[index])) QvGlobal::FocusControl(*this, *to);
}

void SO_T01_2::numberKeyDown(int index, int& key) {
    if (key != forms::vbKeyReturn) return;
    key = 0;
    // Rate 80 ends the first page and its target, text 14, opens the second, so the page is
    // switched before the focus moves.
    if (index == 80) SelectPage(1);
    if (forms::Control* to = enterTarget(ImNumber1[index])) QvGlobal::FocusControl(*this, *to);
}

namespace cases {

// A name already registered is left as it is, so repeated calls are harmless. Both supplement
// names create the same class, and only the kind passed differs.
void registerCompanionScreens() {
    if (!forms::isFormRegistered("SO_T01_2"))
        forms::registerForm("SO_T01_2", [] { return std::unique_ptr<forms::Form>(new SO_T01_2(1)); });
    if (!forms::isFormRegistered("SO_T02_2"))
        forms::registerForm("SO_T02_2", [] { return std::unique_ptr<forms::Form>(new SO_T01_2(2)); });
    if (!forms::isFormRegistered("Qv_SO_T01_SAR"))
        forms::registerForm("Qv_SO_T01_SAR", [] { return std::unique_ptr<forms::Form>(new Qv_SO_T01_SAR()); });
}

}  // namespace cases
