/*
 * Builds a published land-price card from its CardFacts and runs it from load to unload. The
 * shared case state holds the key of the loaded case, while the header boxes hold what is typed;
 * moving to another case saves under the first and loads the second. Recalculation reads the
 * number boxes and rule labels, writes both totals and then the price. One owner number tells the
 * pick-list callbacks which box receives a choice. buildFrame comes before the layout methods, and
 * formLoad creates the list windows that the focus handlers use.
 */
#include "cases/case_delete.h"
#include "cases/published_ui/published_card_screen.h"

#include <cstdio>
#include <exception>

#include "cases/card_clear.h"
#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/card_support.h"
#include "cases/published_cases.h"
#include "cases/published_ui/SO_KOUKI_1.h"
#include "cases/published_ui/SO_KoukiImport.h"
#include "cases/published_ui/published_arithmetic.h"
#include "cases/ui/KAN_JireiKeyChange.h"
#include "cases/ui/transaction_card_screen.h"
#include "core/base/context.h"
#include "exchange/case_exchange_dialogs.h"
#include "print/SOU_JireiPrn.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/grid/cla_spread.h"
#include "core/grid/kelmar_controls.h"
#include "core/grid/list_pane.h"
#include "maps/geocode.h"
#include "maps/map_windows.h"
#include "maps/web_addresses.h"
#include "core/base/shell_open.h"
#include "masters/lookups.h"
#include "masters/pick_rows.h"
#include "masters/ui/frmListBox.h"
#include "masters/ui/frmListBox_KAN.h"
#include "core/common/print_v7_number.h"
#include "output/print_v7_master.h"
#include "platform/forms/message_box.h"
#include "platform/text/whole_number.h"

namespace cases::published {

namespace {

constexpr forms::Color kWhiteText = 0xFFFFFF;
constexpr forms::Color kBlackText = 0;
// Colours are written blue, green, red from the high byte down, so the low byte C0 is a dark red
// and 0x800000 below is navy.
constexpr forms::Color kLandKindRed = 0x0000C0;
constexpr forms::Color kNavyList = 0x800000;
constexpr forms::Color kTealCityList = 0x808000;

// Owners of the pick lists beyond the text boxes.
constexpr int kOwnerCaseName = 1000;
// Text boxes own a list under their own index, in the same number range. A text box 1 with a code
// list would be taken for the point number, so that index has to stay without one.
constexpr int kOwnerPointNumber = 1;
constexpr int kListPaneDefault = 3600;

// Removes spaces and tabs at the end; a full-width space is not removed.
std::string pubTrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Used for display and settings steps that must not stop the card from loading, closing or
// calculating. Exceptions not derived from std::exception still get through.
void pubIgnoreErrors(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

// Pads for the municipality master's file name: prefecture 5 gives "05" and so MST_003_05.MDB.
std::string pubTwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Read afresh from the open file on each call. Callers that look up a city treat 0 as no
// prefecture set.
int defaultPrefecture() { return QvGlobal::LeadingInt(core::openFile().DefaultPrefectureCode); }

}  // namespace

// The list must exist and know sort orders for these cards; kind 1 is asked on behalf of all four.
bool CaseListServesPublished() {
    return KAN_JireiIchiran::Available() && !KAN_JireiIchiran::SortOrderNames(publishedKindLabel(1)).empty();
}

// Returns a reference into the shared case state, so assigning to it changes the loaded key for
// other users of that state too. Any kind other than 1 to 3 gets the fourth key.
CaseKey& CurrentCardKey(int kind) {
    auto& st = caseState();
    switch (kind) {
    case 1: return st.CurrentCaseK01;
    case 2: return st.CurrentCaseK02;
    case 3: return st.CurrentCaseK03;
    default: return st.CurrentCaseK04;
    }
}

bool MapFeatureEnabled() { return core::session().MapFunctionsEnabled; }

// The base class reads the name and caption before facts is moved into facts_; from then on only
// facts_ may be used.
CardScreen::CardScreen(CardFacts facts) : Form(facts.formName, facts.caption), facts_(std::move(facts)) {
    kindLabel_ = publishedKindLabel(facts_.kind);
    setMdiChild(true);
    setSize(17000, 11400);
    onLoad = [this] { formLoad(); };
    onActivate = [this] { formActivate(); };
    // The handler's answer is reversed: a failed save returns false and so cancels the unload.
    onQueryUnload = [this](bool& cancel, int) { cancel = !formQueryUnload(); };
    onUnload = [this] { formUnload(); };
    enterOrder = [this](const forms::Control& from) { return enterTarget(from); };
}

CardScreen::~CardScreen() = default;

CaseKey& CardScreen::currentKey() const { return CurrentCardKey(facts_.kind); }

std::string CardScreen::databasePath() const {
    return Sou_jirei::GetYearDataPath() + "/" + publishedDatabaseFile(facts_.kind);
}

// --- building ---------------------------------------------------------------------------------

forms::NumberBox& CardScreen::addNumber(int index, const char* format, double min, double max) {
    auto& n = ImNumber1.add(index);
    n.setFormat(format);
    n.setRange(min, max);
    // The box width follows the format's digits, commas and points: "##0.0" has 5 such characters
    // and gives 5 × 110 + 300 = 850.
    int chars = 0;
    for (const char* p = format; *p; ++p)
        if (*p == '#' || *p == '0' || *p == ',' || *p == '.') ++chars;
    n.setSize(chars * 110 + 300, 0);
    n.setImeMode(forms::ImeMode::Off);
    return n;
}

forms::TextBox& CardScreen::addText(int index, int bytes) {
    auto& t = ImText1.add(index);
    t.setMaxLength(bytes);
    // Width grows with the byte limit up to 60 bytes: 4 bytes give 660, while 72 bytes are drawn
    // like 60, at 6540, and still accept 72.
    t.setSize(std::min(bytes, 60) * 105 + 240, 0);
    return t;
}

// Creates the shared controls and wires their events. The layout methods refer to elements of
// these control arrays, so they can run only after it.
void CardScreen::buildFrame() {
    auto& tb = SSActiveToolBars1;
    struct T {
        const char* id;
        const char* caption;
    };
    for (const T& t : std::initializer_list<T>{
             {"ID_新規作成", "新規作成"}, {"ID_開く", "開く"}, {"ID_保存", "保存"}, {"ID_一覧表示", "一覧表示"},
             {"ID_一覧非表示", "一覧非表示"}, {"ID_カード印刷", "カード印刷"}, {"ID_戻る", "戻る"},
             {"ID_画面クリア", "画面クリア"}, {"ID_ﾃﾞｰﾀ削除", "ﾃﾞｰﾀ削除"}, {"ID_管理・事例番号置換", "管理番号置換..."},
             {"ID_データ授受ウイザード", "データ授受..."}, {"ID_相続税FD復元", "ﾌｧｲﾙ復元"},
             {"ID_旧形式相続税FD復元", "旧形式ﾌｧｲﾙ復元"}, {"ID_公基データ取り込み", "公基データ取り込み"},
             {"ID_システムデータ読込", "システムデータ読込"}})
        tb.addTool(t.id, t.caption).enabled = false;  // until the card gives it a command
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_新規作成", "", "ID_開く", "", "ID_保存", "", "ID_一覧表示", "ID_一覧非表示", "",
                                      "ID_カード印刷", "", "ID_戻る"});
    tb.addMenu("ID_編集", "編集(&E)", {"ID_画面クリア", "", "ID_ﾃﾞｰﾀ削除"});
    tb.addMenu("ID_ツール", "ツール(&T)", {"ID_管理・事例番号置換", "ID_データ授受ウイザード"});
    tb.addMenu("ID_データ", "データ(&D)", {"ID_公基データ取り込み", "ID_システムデータ読込", "", "ID_相続税FD復元",
                                          "ID_旧形式相続税FD復元"});
    tb.addBand("ﾒﾆｭｰﾊﾞｰ", {"ID_ﾌｧｲﾙ", "ID_編集", "ID_ツール", "ID_データ"}, true);
    tb.addBand("ToolBar1", {"ID_戻る", "", "ID_一覧表示", "ID_一覧非表示", "", "ID_新規作成", "", "ID_カード印刷", "",
                            "ID_データ授受ウイザード", "", "ID_管理・事例番号置換", "", "ID_公基データ取り込み",
                            "ID_システムデータ読込", "", "ID_ﾃﾞｰﾀ削除"});
    tb.onCommand = [this](const std::string& id) { RunToolCommand(id); };
    // An empty lambda still counts as a command for SetCommand, so the menu ids stay registered,
    // and running one merely closes the pick lists.
    for (const char* menu : {"ID_ﾌｧｲﾙ", "ID_編集", "ID_ツール", "ID_データ"}) SetCommand(menu, [] {});

    // The commands of the four cards.
    using RunFn = void (*)(forms::Form&, int, int, const std::string&, double);
    static const RunFn runs[] = {&Sou_jirei::RunK01CardCommand, &Sou_jirei::RunK02CardCommand,
                                 &Sou_jirei::RunK03CardCommand, &Sou_jirei::RunK04CardCommand};
    // The kind must be 1 to 4, as it indexes this table directly.
    const RunFn run = runs[facts_.kind - 1];
    // The header boxes are read when the command runs, not when it is registered, so a key typed
    // later is the one used.
    auto typed = [this, run](int group, int item) { run(*this, group, item, ImT1[0].text(), ImN1[0].value()); };
    SetCommand("ID_新規作成", [typed] { typed(1, 1); });
    // Without a case list for these kinds the tool gets no command and stays disabled.
    if (CaseListServesPublished()) SetCommand("ID_開く", [typed] { typed(1, 2); });
    SetCommand("ID_保存", [typed] { typed(1, 3); });
    SetCommand("ID_戻る", [typed] { typed(1, 5); });
    SetCommand("ID_画面クリア", [this, typed] {
        typed(2, 1);
        ZpfSearchReDisp(false, "");
    });
    SetCommand("ID_ﾃﾞｰﾀ削除", [this] {
        if (forms::MsgBox("このデータを削除しても良いですか", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
        // Deletes the case whose key stands in the header, which need not be the loaded one.
        Sou_jirei::DeleteJirei(databasePath(), ImT1[0].text(), ImN1[0].value(), kindLabel_);
        ZpfSearchReDisp(false, "");
        // The key is cleared before ShowListRow, whose own save would otherwise run under the key
        // of the deleted case.
        ClearCardAndKey();
        ShowListRow(Spd.ActiveRow());
    });
    SetCommand("ID_管理・事例番号置換", [this] {
        if (!SaveTypedKey()) return;
        // Saved and emptied first, so the card holds no loaded case while the dialog works; the
        // search afterwards brings the list up to date.
        ClearCardAndKey();
        {
            KAN_JireiKeyChange dialog;  // loaded while this card is the active window: this card's kind
            dialog.Load();
            dialog.Disp(false, "");
            KELMAR::UnloadQuietly(dialog);
        }
        ZpfSearchReDisp(true, "");
    });
    SetCommand("ID_公基データ取り込み", [this] {
        if (!SaveTypedKey()) return;
        ClearCardAndKey();
        {
            SO_KoukiImport dialog;
            dialog.Load();
            dialog.Disp(*this);
            // The user may have closed the dialog already, so it is unloaded only when still
            // loaded.
            if (dialog.isLoaded()) dialog.Unload();
        }
        ZpfSearchReDisp(false, "");
    });
    SetCommand("ID_システムデータ読込", [this] {
        if (!SaveTypedKey()) return;
        // Only the loaded key is dropped here. The boxes stay as they are, because the land kind
        // passed to the dialog is read from the option below.
        currentKey() = {};
        {
            SO_KOUKI_1 dialog;
            dialog.Load();
            dialog.Disp(*this, Option1[0].value() ? "0" : "1");
            if (dialog.isLoaded()) dialog.Unload();
        }
        ZpfSearchReDisp(false, "");
    });
    // The windows behind these tools take the command once they exist.
    if (SOU_JireiPrn::Available(name()))
        SetCommand("ID_カード印刷", [this] {
            // The print call receives the database path and the typed key, so the boxes are
            // written under that key first.
            if (!SaveTypedKey()) return;
            SOU_JireiPrn::Disp(*this, kindLabel_, databasePath(), 0, ImT1[0].text(), ImN1[0].value(), "", true);
        });
    if (KAN_WizCRD::Available())
        SetCommand("ID_データ授受ウイザード", [this] {
            if (!SaveTypedKey()) return;
            KAN_WizCRD::Disp(name(), kindLabel_, 0, 1);
            ZpfSearchReDisp(true, "");
        });
    if (SO_TXT_REST_Zip::Available(name()))
        SetCommand("ID_相続税FD復元", [this, typed] {
            typed(3, 2);
            ZpfSearchReDisp(true, "");
        });
    SetCommand("ID_一覧表示", [this] {
        OpenListPane(true);
        // The show and hide tools swap places, so one of the two is visible at a time once either
        // has been used.
        SSActiveToolBars1.setToolVisible("ID_一覧表示", false);
        SSActiveToolBars1.setToolVisible("ID_一覧非表示", true);
    });
    SetCommand("ID_一覧非表示", [this] {
        OpenListPane(false);
        SSActiveToolBars1.setToolVisible("ID_一覧表示", true);
        SSActiveToolBars1.setToolVisible("ID_一覧非表示", false);
    });

    // Splitter panes.
    Spt.addPane(PanLeft, 0);
    Spt.addPane(PanRight, 0);
    PanLeft.setParent(&Spt);
    PanRight.setParent(&Spt);

    // The list pane.
    PanSearchDisp.add(1).setCaption("　検索結果非表示");
    PanSearchDisp.add(2).setCaption("最新表示");
    PanSearchDisp.add(3).setCaption("一覧開放");
    PanSearchDisp[3].setToolTip("一覧表示を開放します。");
    for (auto& b : PanSearchDisp) b.setParent(&PanLeft);
    PanSearchDisp.onClick([this](int i) { PanSearchDisp_Click(i); });
    for (forms::Control* c : {static_cast<forms::Control*>(&Spd), static_cast<forms::Control*>(&vaSpread2),
                              static_cast<forms::Control*>(&imTxtSearch), static_cast<forms::Control*>(&ImTxtKanriNo),
                              static_cast<forms::Control*>(&Line3)})
        c->setParent(&PanLeft);
    ImTxtKanriNo.setMaxLength(40);
    Spd.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        // Moves within a row and moves to no row are ignored; a change of row loads that row's
        // case.
        if (newRow != row && newRow >= 1) ShowListRow(newRow);
    };
    Spd.onGotFocus = [this] { HidePickers(); };

    // The right pane.
    for (forms::Control* c : {static_cast<forms::Control*>(&SSPanel1), static_cast<forms::Control*>(&SSPanelTop),
                              static_cast<forms::Control*>(&ImageTop), static_cast<forms::Control*>(&SSScrollMain)})
        c->setParent(&PanRight);
    ImageTop.setVisible(false);
    // Button i and body panel i belong together by index; MenuButton_Click relies on it when it
    // scrolls.
    for (int i = 0; i < static_cast<int>(facts_.sectionCaptions.size()); ++i) {
        auto& b = MenuButton.add(i);
        b.setCaption(QvGlobal::SectionButtonCaption(facts_.sectionCaptions[static_cast<std::size_t>(i)]));
        b.setParent(&SSPanelTop);
        b.setSize(2600, 0);
        SSPanelBody.add(i).setParent(&SSScrollMain);
    }
    LabelTop.setParent(&SSPanelTop);
    MenuButton.onClick([this](int i) { MenuButton_Click(i); });

    // The key and the point number.
    ImT1.add(0).setMaxLength(40);
    ImT1[0].setSize(40 * 70 + 240, 0);
    ImT1.add(1).setMaxLength(20);
    ImT1[1].setSize(20 * 105 + 240, 0);
    struct N {
        int i;
        const char* format;
        double limit;
    };
    for (const N& n : {N{0, "######", 999999}, N{1, "##", 99}, N{2, "###", 999}}) {
        auto& b = ImN1.add(n.i);
        b.setFormat(n.format);
        b.setRange(-n.limit, n.limit);
        b.setImeMode(forms::ImeMode::Off);
        b.setSize(n.i == 0 ? 1000 : 700, 0);
    }
    ImT1.onGotFocus([this](int i) {
        // When the focus comes back while this box's own list is open, the list is left alone and
        // not closed and rebuilt.
        if (i == 0 && pickerOwner_ == kOwnerCaseName && list_ && list_->isVisible()) return;
        if (i == 1 && pickerOwner_ == kOwnerPointNumber && listKan_ && listKan_->isVisible()) return;
        HidePickers();
        if (!list_ || !listKan_) return;
        if (i == 0) {
            list_->SetPos(ImT1[0], false);
            // The owner is set after HidePickers, which resets it; without an owner the chosen
            // entry would be dropped.
            pickerOwner_ = kOwnerCaseName;
            list_->GET_MST(facts_.caseNameList);
        } else {
            openPointNumberList();
        }
    });
    ImT1.onKeyDown([this](int i, int& key, int) { keyTextKeyDown(i, key); });
    ImT1.onChange([this](int i) {
        if (i == 0) updatePositionButton();
    });
    ImN1.onGotFocus([this](int) { HidePickers(); });
    ImN1.onKeyDown([this](int i, int& key, int) { keyNumberKeyDown(i, key); });
    ImN1.onChange([this](int i) {
        if (i == 0) updatePositionButton();
    });
    for (auto& b : ImT1) b.setBackColor(b.index() == 1 ? forms::rgb(255, 255, 192) : forms::kDefaultColor);
    for (int i : {1, 2}) ImN1[i].setBackColor(forms::rgb(255, 255, 192));

    // 公示地 / 基準地.
    Option1.add(0).setCaption("公示地");
    Option1.add(1).setCaption("基準地");
    Option1.onClick([this](int i) {
        HidePickers();
        // The caption of the price box follows the land kind; clearing the card puts the first
        // wording back.
        Label1[12].setCaption(i == 0 ? "公 示 価 格" : "標 準 価 格");
        PaintLandKind();
    });
    SSCheck.setCaption("確定フラグ");

    // The labels of the arithmetic.
    Label1.add(12).setCaption("公 示 価 格");
    for (int i = 0; i < 2; ++i) {
        // "和" is the starting rule. Set_Label passes the caption on as the current word, so it
        // stays when no option slot is set.
        Label2.add(i).setCaption("和");
        Label2[i].setForeColor(forms::rgb(255, 0, 0));
    }
    lblKakaku.setSize(1800, 0);
    lblKakaku.setAlignment(forms::Align::Right);

    // Header buttons.
    CSCmdBtn1.add(6).setCaption("◀");
    CSCmdBtn1[6].setToolTip("前のデータ");
    CSCmdBtn1.add(7).setCaption("▶");
    CSCmdBtn1[7].setToolTip("次のデータ");
    CSCmdBtn2.add(0).setCaption("抽出");
    CSCmdBtn2.add(1).setCaption("位置表示");
    CSCmdBtn1.onClick([this](int i) {
        if (i == 6 || i == 7) StepCase(i == 6);
    });
    CSCmdBtn2.onClick([this](int i) {
        if (i == 0) OpenCaseList();
        else if (i == 1) ShowPosition();
    });
    // Decided once while building, by the same test OpenCaseList makes again before it opens the
    // list.
    CSCmdBtn2[0].setEnabled(CaseListServesPublished());
    CSCmd_T01_2.add(2).setCaption("規定値読込");
    CSCmd_T01_2.add(3).setCaption("規定値保存");
    CSCmd_T01_2.onClick([this](int i) {
        if (list_ && list_->isVisible()) list_->Hide();
        if (i == 2) LoadKankyoDefaults();
        else if (i == 3) SaveKankyoDefaults();
    });

    // The value boxes' events.
    ImText1.onGotFocus([this](int i) { textGotFocus(i); });
    ImText1.onKeyDown([this](int i, int& key, int) { textKeyDown(i, key); });
    ImText1.onDblClick([this](int i) {
        // The card's own handler goes first; the default, which adds the text to a master list,
        // runs only when that one returns false.
        if (!textDblClick(i)) textDblClickDefault(i);
    });
    ImText1.onChange([this](int i) {
        if (i == facts_.addressBox || i == facts_.residenceBox) updatePositionButton();
    });
    ImNumber1.onGotFocus([this](int i) { numberGotFocus(i); });
    // Leaving any number box recalculates, so a figure counts even when the user leaves it with
    // the mouse.
    ImNumber1.onLostFocus([this](int) { recalculate(); });
    ImNumber1.onKeyDown([this](int i, int& key, int) { numberKeyDown(i, key); });
    ImNumber1.onDblClick([this](int i) {
        if (i != facts_.cityBox) return;
        // Emptying the code while the box has the focus also runs cityChanged through the change
        // event, which blanks the city name.
        ImNumber1[i].setValue(0.0);
        HidePickers();
        openCityList();
    });
    ImNumber1.onChange([this](int i) {
        if (i == facts_.latitudeBox || i == facts_.longitudeBox) updatePositionButton();
        // Typed by the user: the name follows (a case being loaded brings its own stored name).
        else if (i == facts_.cityBox && ImNumber1[i].hasFocus()) cityChanged();
    });
}

// Gives controls placed in a layout row their container as parent. Controls that already have a
// parent keep it, so the setParent calls in buildFrame stand.
void CardScreen::adoptLayoutChildren() {
    const std::vector<forms::Control*> all = controls();
    for (forms::Control* container : all)
        if (const forms::Layout* l = findLayout(container))
            for (const forms::LayoutRow& r : l->rows)
                for (const forms::LayoutItem& item : r.items)
                    if (item.control && item.control->parent() == nullptr) item.control->setParent(container);
}

void CardScreen::layoutFrame() {
    using forms::stretch;
    auto only = [](forms::Control& c) {
        forms::LayoutItem item;
        item.control = &c;
        return std::vector<forms::LayoutItem>{item};
    };
    row({&PanSearchDisp[1], &PanSearchDisp[2], &PanSearchDisp[3]}, &PanLeft);
    row({&Line3}, &PanLeft);
    row(only(Spd), &PanLeft, true);
    std::vector<forms::LayoutItem> bar;
    for (auto& b : MenuButton) {
        forms::LayoutItem item;
        item.control = &b;
        bar.push_back(item);
    }
    {
        forms::LayoutItem item;
        item.control = &LabelTop;
        bar.push_back(item);
    }
    bar.push_back(stretch());
    row(bar, &SSPanelTop);
    row({&SSPanel1}, &PanRight);
    row({&SSPanelTop}, &PanRight);
    row(only(SSScrollMain), &PanRight, true);
    for (auto& p : SSPanelBody) row({&p}, &SSScrollMain);
    row({&SSActiveToolBars1});
    row(only(Spt), nullptr, true);
    // The search boxes and the second grid are hidden but still in use: ZpfSearchReDisp reads its
    // search terms from them.
    vaSpread2.setVisible(false);
    imTxtSearch.setVisible(false);
    ImTxtKanriNo.setVisible(false);
    // Comes last, because it can adopt only controls whose layout rows already exist.
    adoptLayoutChildren();
}

// --- life cycle ---------------------------------------------------------------------------------

void CardScreen::formLoad() {
    pickerOwner_ = -1;
    caller_ = nullptr;
    // New list windows are made on each load and released in formUnload; in between, handlers
    // check the pointers before using them.
    list_ = std::make_unique<masters::ui::frmListBox>();
    list_->Load();
    list_->ListEnter = [this](const std::string& text) { pr_fmListBox_ListEnter(text); };
    listKan_ = std::make_unique<masters::ui::frmListBox_KAN>();
    listKan_->Load();
    listKan_->setOwner(this);
    listKan_->ListEnter = [this](const std::string& text) { pr_fmListBox_KAN_ListEnter(text); };
    KELMAR::DisableNumberSpins(*this);
    Sou_jirei::ClearCardForm(*this, 1);
    currentKey() = {};
    activated_ = false;
    // The rule words must be in the labels before recalculate, which reads them to decide how the
    // rows combine.
    Set_Label();
    recalculate();
    MenuButton_Click(0);
    pubIgnoreErrors([&] { SetupListGrid(); });
    ResetList();
    PaintLandKind();
    updatePositionButton();
}

// Expects a loaded form, because formLoad sets caller_ back to null and the way back to the
// calling window would be lost.
void CardScreen::Disp(forms::Form* caller) {
    caller_ = caller;
    zpfInit();
    if (facts_.dispChecksPosition) updatePositionButton();
    Show();
}

void CardScreen::zpfInit() {
    pubIgnoreErrors([&] {
        SSScrollMain.setVPosition(0);
        SSScrollMain.setHPosition(0);
    });
    pubIgnoreErrors([&] { SetupListGrid(); });
    imTxtSearch.setText("");
    imTxtSearch.setVisible(false);
    ImTxtKanriNo.setVisible(false);
    vaSpread2.setVisible(false);
}

void CardScreen::formActivate() {
    // Runs on the first activation after a load. Returning from a dialog must not load the case
    // again over what the user has typed.
    if (activated_) return;
    activated_ = true;
    // formLoad emptied this key, so a key found here was set between load and activation and names
    // the case to open. It is copied because loading can change the shared key.
    const CaseKey key = currentKey();
    if (!key.isNoKey()) {
        ImT1[0].setText(key.name);
        ImN1[0].setValue(key.number);
        dispatch([&] { LoadKey(key.name, key.number); });
    }
    MenuButton_Click(0);
    LayoutPanels();
}

bool CardScreen::formQueryUnload() {
    // A case that cannot be saved keeps the card open with what it shows.
    return SaveCurrentKey();
}

void CardScreen::formUnload() {
    // The save has already happened in formQueryUnload, so the shared key is released first.
    currentKey() = {};
    pubIgnoreErrors([&] {
        // A closed pane has width 0; that is not stored, so the last real width is kept.
        if (PanLeft.visible() && Spt.paneSizes()[0] > 0)
            KELMAR::WriteKelmarIni(name(), "PanLeftWidth", std::to_string(Spt.paneSizes()[0]));
        core::ClaSpread spread;
        spread.StartObject(Spd);
        spread.SaveColumns(name(), "Spd");
        spread.EndObject();
    });
    if (list_) {
        KELMAR::UnloadQuietly(*list_);
        list_.reset();
    }
    if (listKan_) {
        KELMAR::UnloadQuietly(*listKan_);
        listKan_.reset();
    }
    pickerOwner_ = -1;
    if (caller_) {
        // caller_ is cleared before Show, so the calling window is brought back once even if
        // showing it leads back here.
        forms::Form* c = caller_;
        caller_ = nullptr;
        c->Show();
    }
}

// --- cases ---------------------------------------------------------------------------------------

bool CardScreen::SaveUnder(const std::string& name, double number, bool always) {
    try {
        // The user's own save writes the card worked out (the figure a command took from the box
        // being typed in has not been followed by the arithmetic yet).
        if (always) {
            recalculate();
            SavePublishedCase(facts_.kind, name, number);
        } else {
            SavePublishedCaseIfChanged(facts_.kind, name, number);
        }
        return true;
    } catch (const std::exception& e) {
        forms::showEventError(e);
        return false;
    }
}

// Saves under the loaded key, not the typed one. With case A 1 loaded and 2 typed as the new
// number, the contents go to A 1 before A 2 is loaded; the typed key would overwrite A 2.
bool CardScreen::SaveCurrentKey() {
    const CaseKey key = currentKey();
    return SaveUnder(key.name, key.number);
}

// Saves under the key in the header, for commands that act on what the user sees there.
bool CardScreen::SaveTypedKey() { return SaveUnder(ImT1[0].text(), ImN1[0].value()); }

void CardScreen::LoadKey(const std::string& name, double number) {
    // A case that cannot be read leaves the card with the case it showed, under that case's key.
    const CaseKey before = currentKey();
    try {
        LoadPublishedCase(facts_.kind, name, number, "", true);
    } catch (...) {
        currentKey() = before;
        ImT1[0].setText(before.name);
        ImN1[0].setValue(before.number);
        // Passed on after the key is restored, so the caller still learns of the failure.
        throw;
    }
    PaintLandKind();
    updatePositionButton();
}

void CardScreen::ClearCardAndKey() {
    // The form is emptied before the key, and the arithmetic runs afterwards so totals and price
    // match the empty boxes.
    Sou_jirei::ClearCardForm(*this, 1);
    currentKey() = {};
    Label1[12].setCaption("公 示 価 格");
    recalculate();
    PaintLandKind();
    updatePositionButton();
}

// Loads without saving the present case; a caller that needs it saved does so beforehand.
void CardScreen::LoadListCase(const std::string& name, double number) {
    ImT1[0].setText(name);
    ImN1[0].setValue(number);
    LoadKey(name, number);
}

void CardScreen::keyTextKeyDown(int index, int& key) {
    if (key != forms::vbKeyReturn) return;
    key = 0;
    // Text and number boxes pair by index: the case name leads to the case number, the point name
    // to the first point number.
    QvGlobal::FocusControl(*this, ImN1[index]);
}

void CardScreen::keyNumberKeyDown(int index, int& key) {
    if (key != forms::vbKeyReturn) return;
    key = 0;
    // Enter in the case number saves the loaded case and then loads the typed key. If the save
    // fails, the header goes back to the loaded key, so it still names what the card shows.
    if (index == 0) {
        const CaseKey before = currentKey();
        if (!SaveCurrentKey()) {
            ImT1[0].setText(before.name);
            ImN1[0].setValue(before.number);
            return;
        }
        dispatch([&] { LoadKey(ImT1[0].text(), ImN1[0].value()); });
        QvGlobal::FocusControl(*this, ImT1[1]);
    } else if (index == 1) {
        QvGlobal::FocusControl(*this, ImN1[2]);
    } else {
        // The last header box leads to the first page, which is shown before its first box takes
        // the focus.
        MenuButton_Click(0);
        focusBox({'N', facts_.firstBodyBox});
    }
}

// Works out both totals, then the price, in that order because the price reads the totals back
// from their boxes. With "和", time rows 2 and 1 give 103 and a single individual row of 5 gives
// 105, so 250000 becomes 250000 × 1.03 / 1.05 = 245,238.
void CardScreen::recalculate() {
    // A box this card does not have counts as 0, which changes neither a sum nor a product.
    auto value = [this](int i) { return ImNumber1.exists(i) ? ImNumber1[i].value() : 0.0; };
    pubIgnoreErrors([&] {
        const double t1 = SO_KEISAN::PublishedTotal(Label2[0].caption(), {value(8), value(9)});
        ImNumber1[31].setValue(t1);
        const double t2 =
            SO_KEISAN::PublishedTotal(Label2[1].caption(), {value(4), value(7), value(14), value(15), value(16)});
        ImNumber1[30].setValue(t2);
        const double price = SO_KEISAN::PublishedPrice(value(32), value(31), value(30));
        lblKakaku.setCaption(PRINT_V7::FormatPattern(price, "#,##0"));
    });
}

void CardScreen::Set_Label() {
    std::array<double, 6> slots{};
    const auto& o = core::fileSettings().Set01Options;
    // Slots 0 to 2 choose the rule of the time total and 3 to 5 that of the individual total.
    for (std::size_t i = 0; i < 6; ++i) slots[i] = o[i];
    const auto words = SO_KEISAN::PublishedRuleWords(slots, {Label2[0].caption(), Label2[1].caption()});
    Label2[0].setCaption(words[0]);
    Label2[1].setCaption(words[1]);
}

// --- pages, land kind, position -----------------------------------------------------------------

void CardScreen::MenuButton_Click(int index) {
    // A card without pages, or an index it does not have, is passed over; formLoad calls this with
    // 0 whatever the card has.
    if (!MenuButton.exists(index)) return;
    pubIgnoreErrors([&] {
        HidePickers();
        currentPage_ = index;
        for (auto& b : MenuButton) {
            const bool chosen = b.index() == index;
            b.setBackColor(chosen ? facts_.sectionColour : forms::kDefaultColor);
            b.setForeColor(chosen ? kWhiteText : kBlackText);
        }
        // The pages lie below one another in one scroll area, so choosing a page scrolls to it and
        // hides none of the others.
        SSScrollMain.ScrollToControl(SSPanelBody[index]);
    });
}

// Colours both options from their present values, so it has to be called after code has changed
// them, as loading and clearing do.
void CardScreen::PaintLandKind() {
    for (auto& o : Option1) {
        const bool chosen = o.value();
        o.setBackColor(chosen ? kLandKindRed : kWhiteText);
        o.setForeColor(chosen ? kWhiteText : kBlackText);
    }
}

void CardScreen::LayoutPanels() {
    // The layer places the panels on every resize; the list grid fills its pane under the bar.
}

void CardScreen::FitSplitter() {}

// A position needs the map feature, a complete key, and either both coordinates above 0 or a
// non-blank address. A latitude of 35 with longitude 0 is not enough alone, but passes if one
// address box is filled.
bool CardScreen::HasPosition() {
    if (!MapFeatureEnabled()) return false;
    if (ImN1[0].value() == 0 || ImT1[0].text().empty()) return false;
    auto num = [this](int i) { return ImNumber1.exists(i) ? ImNumber1[i].value() : 0.0; };
    if (num(facts_.latitudeBox) > 0 && num(facts_.longitudeBox) > 0) return true;
    // A box the card does not have counts as blank.
    auto blank = [this](int i) { return !ImText1.exists(i) || KELMAR::TrimBlanks(ImText1[i].text()).empty(); };
    return !blank(facts_.addressBox) || !blank(facts_.residenceBox);
}

void CardScreen::updatePositionButton() {
    // 位置表示 needs the map window and a position (coordinates, or an address to look up).
    CSCmdBtn2[1].setEnabled(KELMAR::MapWindowAvailable(name()) && HasPosition());
}

// Looks up the city name from the file's prefecture and the typed code. If either is 0 the name is
// emptied, so no name of an earlier code remains.
void CardScreen::cityChanged() {
    if (!ImText1.exists(facts_.cityNameBox)) return;
    const double city = ImNumber1[facts_.cityBox].value();
    const int pref = defaultPrefecture();
    ImText1[facts_.cityNameBox].setText(
        pref == 0 || city == 0 ? std::string() : PRINT_V7::GetMasterPrintText(1, pref, text::wholeNumber<long>(city).value_or(0), ""));
}

void CardScreen::ShowPosition() {
    HidePickers();
    // Saved before the map opens; a failed save keeps the user on the card.
    if (!SaveCurrentKey()) return;
    // The map needs to know the land kind, so nothing opens while neither option is chosen.
    if (!Option1[0].value() && !Option1[1].value()) return;
    if (KELMAR::MapWindowAvailable(name())) KELMAR::ShowMapWindow(*this, Option1[0].value() ? 1 : 2, nullptr, true);
}

bool CardScreen::CheckAreaCodes() {
    // The prefecture comes from the open file and the city from the card, so the message can
    // appear although the city box is filled.
    if (defaultPrefecture() != 0 && ImNumber1[facts_.cityBox].value() != 0) return true;
    forms::MsgBox("事例地の県コードまたは市区町村コードを入力してください。", forms::vbInformation);
    return false;
}

bool CardScreen::CheckLatLon() {
    // A 0 in either coordinate counts as not yet obtained.
    if (ImNumber1[facts_.latitudeBox].value() != 0 && ImNumber1[facts_.longitudeBox].value() != 0) return true;
    forms::MsgBox("公基準地の緯度経度を取得してください。", forms::vbInformation);
    return false;
}

std::string CardScreen::EncodeUriComponent(const std::string& text) { return MduMap::EncodeUriComponent(text); }

void CardScreen::OpenRoute(int button) {
    HidePickers();
    // The button is looked up in the card's route table; a button without an entry does nothing,
    // and with two entries the later one counts.
    const Route* route = nullptr;
    for (const Route& r : facts_.routes)
        if (r.button == button) route = &r;
    if (!route) return;
    if (!CheckAreaCodes() || !CheckLatLon()) return;
    const std::string place = ImText1[route->box].text();
    // The place name is checked last, so missing codes or coordinates are reported first, one
    // message at a time.
    if (KELMAR::TrimBlanks(place).empty()) {
        forms::MsgBox(route->missing, forms::vbInformation);
        return;
    }
    const std::string origin = ImNumber1[facts_.latitudeBox].text() + "," + ImNumber1[facts_.longitudeBox].text();
    // The destination joins prefecture and city name, a space, then the facility and the route's
    // suffix, so that equal facility names in other towns are told apart.
    const std::string destination = KELMAR::GetPrefectureName(defaultPrefecture()) + ImText1[facts_.cityNameBox].text() +
                                    " " + place + route->suffix;
    MduMap::OpenWebPage(TransactionCardScreen::RouteUrl(TransactionCardScreen::RouteBaseAddress(), origin, destination),
                        "経路を表示する", "RouteMap");
}

void CardScreen::NearestFacility(int button) {
    HidePickers();
    const Facility* f = nullptr;
    for (const Facility& x : facts_.facilities)
        if (x.button == button) f = &x;
    // Without an entry for the button or without the map window, the command ends before any
    // message.
    if (!f || !frmPointMap1::Available()) return;
    if (!CheckAreaCodes() || !CheckLatLon()) return;
    const std::string address = ImText1.exists(facts_.addressBox) ? ImText1[facts_.addressBox].text() : std::string();
    // When the search returns false, the boxes keep their contents.
    if (!frmPointMap1::ShowNearestSearch(f->kind, defaultPrefecture(), ImNumber1[facts_.cityBox].value(), address,
                                         ImNumber1[facts_.latitudeBox].value(), ImNumber1[facts_.longitudeBox].value(), 0))
        return;
    // A negative box index means the card has no box for that result, so it is skipped.
    if (f->lineBox >= 0) ImText1[f->lineBox].setText(frmPointMap1::SelectRosen());
    if (f->nameBox >= 0) ImText1[f->nameBox].setText(frmPointMap1::SelectName());
    if (f->distanceBox >= 0) ImNumber1[f->distanceBox].setValue(frmPointMap1::SelectDKyori());
    if (f->unitBox >= 0) ImText1[f->unitBox].setText("ｍ");
}

// --- environment defaults ---------------------------------------------------------------------

void CardScreen::SaveKankyoDefaults() {
    if (forms::MsgBox("環境条件の規定値として保存します。\r\nよろしいですか？", forms::vbOKCancel | forms::vbQuestion) !=
        forms::vbOK)
        return;
    const std::string file = QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + facts_.environmentFile;
    // The section carries the form's name, so cards that share one settings file do not overwrite
    // each other's defaults.
    const std::string section = name() + "-環境";
    for (int i : facts_.environmentTexts)
        if (ImText1.exists(i)) QvGlobal::WriteIni(section, "ImText1(" + std::to_string(i) + ")", file, ImText1[i].text());
    const int n = facts_.environmentNumber;
    if (ImNumber1.exists(n)) QvGlobal::WriteIni(section, "ImNumber1(" + std::to_string(n) + ")", file, ImNumber1[n].text());
}

void CardScreen::LoadKankyoDefaults() {
    const std::string file = QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + facts_.environmentFile;
    // A missing file is reported before the question, so the user is not asked to confirm a load
    // that cannot happen.
    if (!QvGlobal::FileExists(file)) {
        forms::MsgBox("保存済の環境条件規定値はありません！", forms::vbInformation);
        return;
    }
    if (forms::MsgBox("環境条件の規定値を読込ます。\r\nよろしいですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
        return;
    const std::string section = name() + "-環境";
    for (int i : facts_.environmentTexts)
        if (ImText1.exists(i)) ImText1[i].setText(QvGlobal::ReadIni(section, "ImText1(" + std::to_string(i) + ")", file));
    const int n = facts_.environmentNumber;
    // The value was stored as the box's text, so it is turned back into a number here.
    if (ImNumber1.exists(n))
        ImNumber1[n].setValue(QvGlobal::LeadingNumber(QvGlobal::ReadIni(section, "ImNumber1(" + std::to_string(n) + ")", file)));
}

// --- pick lists, Enter and double-clicks --------------------------------------------------------

void CardScreen::HidePickers() {
    // Forgets the owner even when no list is visible. A callback that still needs it has to copy
    // it first.
    pickerOwner_ = -1;
    if (list_ && list_->isVisible()) list_->Hide();
    if (listKan_ && listKan_->isVisible()) listKan_->Hide();
}

// Returns the first entry for the box or null. The pointer refers into pickLists_ and must not be
// kept while lists are being added.
const PickList* CardScreen::pickListOf(int box) const {
    for (const PickList& p : pickLists_)
        if (p.box == box) return &p;
    return nullptr;
}

// A non-zero master number opens the plain list; 0 opens the code list from a database file in one
// of two folders. Both list windows must exist, which textGotFocus checks first.
void CardScreen::openPickList(const PickList& p) {
    if (p.master) {
        list_->SetPos(ImText1[p.box], false);
        list_->GET_MST(p.master);
        return;
    }
    const std::string folder = p.codeFolder ? core::folders().UnifiedCodeFolder : core::folders().CaseMasterFolder;
    int col = 0, r = 0;
    listKan_->SetPos(ImText1[p.box], false, col, r, 0, 0, false);
    listKan_->List1.setBackColor(p.colour);
    listKan_->GET_MST(QvGlobal::AddPathSeparator(folder) + p.file, p.kind, p.width, name(), true, 0, 0);
}

void CardScreen::openCityList() {
    if (!listKan_) return;
    int col = 0, r = 0;
    listKan_->SetPos(ImNumber1[facts_.cityBox], false, col, r, 0, 0, false);
    listKan_->List1.setBackColor(kTealCityList);
    listKan_->GET_MST(QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + "MST_003_" +
                          pubTwoDigits(defaultPrefecture()) + ".MDB",
                      2, 20, name(), true, 0, 0);
    // The owner is stored under the card's own city number, so the callback can tell this list
    // from those of the text boxes.
    pickerOwner_ = facts_.cityOwner;
}

void CardScreen::openPointNumberList() {
    const std::string master = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + "MST_003_" +
                               pubTwoDigits(defaultPrefecture()) + ".MDB";
    if (!QvGlobal::FileExists(master)) return;  // no municipality master: no list
    // Set only after the master file is found; otherwise an owner would be left behind with no
    // list open.
    pickerOwner_ = kOwnerPointNumber;
    const int fieldWidth = ImT1[1].geometry().width;
    int col = 0, r = 0;
    // The list is 800 wider than the field, or 3200 for a field wider than that: a field of 2340
    // gives a list of 3140.
    listKan_->SetPos(ImT1[1], false, col, r, fieldWidth > 3200 ? 3200 : fieldWidth + 800, 3000, false);
    listKan_->List1.setBackColor(kNavyList);
    // The entries depend on the land kind chosen at this moment; with no option chosen the first
    // kind is used.
    Sou_jirei::ShowMasterListBox(*listKan_, master, Option1[1].value() ? "基準地" : "公示地");
    listKan_->ShowForm(false, 0);
}

void CardScreen::textGotFocus(int index) {
    // If this box already owns a visible list, the focus has merely come back from it, so the list
    // stays open.
    if (pickerOwner_ == index && ((list_ && list_->isVisible()) || (listKan_ && listKan_->isVisible()))) return;
    HidePickers();
    // Locked boxes get no list, since a choice would change a value the user cannot type.
    if (ImText1[index].locked() || !list_ || !listKan_) return;
    const PickList* p = pickListOf(index);
    if (!p) return;
    pickerOwner_ = index;
    openPickList(*p);
}

void CardScreen::numberGotFocus(int index) {
    HidePickers();
    if (index == facts_.cityBox) openCityList();
}

void CardScreen::pr_fmListBox_ListEnter(const std::string& strList) {
    // Copied at once, because the owner is reset before the choice has been fully dealt with.
    const int owner = pickerOwner_;
    if (owner == kOwnerCaseName) {
        ImT1[0].setText(pubTrimRight(strList));
        pickerOwner_ = -1;
        QvGlobal::FocusControl(*this, ImN1[0]);
        return;
    }
    const PickList* p = owner >= 0 ? pickListOf(owner) : nullptr;
    // The plain list serves master lists; an owner without one means the choice has no box to go
    // to, so the lists close and nothing is written.
    if (!p || !p->master) {
        HidePickers();
        return;
    }
    ImText1[owner].setText(pubTrimRight(strList));
    pickerOwner_ = -1;
    // Moves on as a pick, which lets a card lead the focus elsewhere than plain Enter would.
    moveOn({'T', owner}, true);
}

void CardScreen::pr_fmListBox_KAN_ListEnter(const std::string& strList) {
    const int owner = pickerOwner_;
    pickerOwner_ = 0;
    if (owner == kOwnerPointNumber) {
        ImT1[1].setText(pubTrimRight(strList));
        QvGlobal::FocusControl(*this, ImN1[1]);
        return;
    }
    if (owner == facts_.cityOwner) {
        // The city code is taken from the last 5 characters of the row: a row ending in "  101"
        // gives 101. A shorter row is read whole.
        const std::string tail = strList.size() > 5 ? strList.substr(strList.size() - 5) : strList;
        ImNumber1[facts_.cityBox].setValue(QvGlobal::LeadingNumber(KELMAR::TrimBlanks(tail)));
        // Called directly, because the change event looks up the name only while the code box has
        // the focus, and the list may hold it now.
        cityChanged();
        if (ImText1.exists(facts_.cityNameBox)) QvGlobal::FocusControl(*this, ImText1[facts_.cityNameBox]);
        return;
    }
    const PickList* p = owner >= 0 ? pickListOf(owner) : nullptr;
    if (!p || p->master) return;
    // With bytes set, the text is cut to its first width bytes in Shift-JIS, where a kanji takes
    // two: a width of 10 keeps five kanji and drops the columns behind them.
    ImText1[owner].setText(p->bytes ? pubTrimRight(QvGlobal::MidSjisBytes(strList, 1, p->width)) : pubTrimRight(strList));
    moveOn({'T', owner}, true);
}

void CardScreen::focusBox(const Box& box) {
    forms::Control* c = nullptr;
    if (box.array == 'T' && ImText1.exists(box.index)) c = &ImText1[box.index];
    else if (box.array == 'N' && ImNumber1.exists(box.index)) c = &ImNumber1[box.index];
    // A missing or hidden box leaves the focus where it is, which keeps Enter out of the hidden
    // correction rows.
    if (c && c->visible()) QvGlobal::FocusControl(*this, *c);
}

// Looks a box up without regard to visibility and moves no focus; null means the card does not
// have it.
forms::Control* CardScreen::boxControl(const Box& box) const {
    if (box.array == 'T' && ImText1.exists(box.index)) return &ImText1[box.index];
    if (box.array == 'N' && ImNumber1.exists(box.index)) return &ImNumber1[box.index];
    return nullptr;
}

// Where Enter goes from a field, looked up only (Tab goes the same way): the field itself where
// Enter stays (the last box of a chain), nullptr where the order says nothing.
forms::Control* CardScreen::enterTarget(const forms::Control& from) const {
    const int i = from.index();
    if (from.name() == "ImT1") return ImN1.exists(i) ? &ImN1[i] : nullptr;
    if (from.name() == "ImN1") {
        if (i == 0) return &ImT1[1];
        if (i == 1) return ImN1.exists(2) ? &ImN1[2] : nullptr;
        // Point number 2 leads into the body, matching what keyNumberKeyDown does for the same
        // box.
        return boxControl({'N', facts_.firstBodyBox});
    }
    // Controls outside the two value arrays have no entry in the order, and null is returned for
    // them.
    const char array = from.name() == "ImText1" ? 'T' : from.name() == "ImNumber1" ? 'N' : '\0';
    if (!array) return nullptr;
    auto it = enterMoves_.find({array, i});
    if (it != enterMoves_.end()) return it->second.stay ? const_cast<forms::Control*>(&from) : boxControl(it->second.to);
    // A read-only next box is passed by, to the next one that takes typing.
    return boxControl({array, i + 1});
}

// Finds the next box in three steps: the move for a picked text, the general Enter move, then the
// next index in the same array. keyTextKeyDown and keyNumberKeyDown handle the header boxes
// instead.
void CardScreen::moveOn(const Box& from, bool pick) {
    const Move* m = nullptr;
    if (pick && from.array == 'T') {
        // A text box without a pick move of its own falls through to the Enter move.
        auto it = pickMoves_.find(from.index);
        if (it != pickMoves_.end()) m = &it->second;
    }
    if (!m) {
        auto it = enterMoves_.find(from);
        if (it != enterMoves_.end()) m = &it->second;
    }
    if (!m) {
        // The next box of the same array (a read-only one passes the focus on to the next box
        // that takes typing).
        focusBox({from.array, from.index + 1});
        return;
    }
    if (m->stay) return;
    // The page is changed before the focus is set, so the target is scrolled into view when it
    // gets the focus.
    if (m->section >= 0) MenuButton_Click(m->section);
    focusBox(m->to);
}

void CardScreen::textKeyDown(int index, int& key) {
    if (key != forms::vbKeyReturn) return;
    if (ImText1[index].multiLine()) return;  // a line break in a sentence box
    // Clearing the key marks Enter as handled, so it is not processed a second time after the
    // move.
    key = 0;
    moveOn({'T', index}, false);
}

void CardScreen::numberKeyDown(int index, int& key) {
    if (key != forms::vbKeyReturn) return;
    key = 0;
    // Needed as well as the recalculation on leaving: in the last box of a chain Enter stays put,
    // so no focus is lost and the totals would remain old.
    recalculate();
    moveOn({'N', index}, false);
}

// Adds the box's text to the master list tied to it and opens that list again with the new entry.
// Boxes without a learning list ignore the double-click.
void CardScreen::textDblClickDefault(int index) {
    auto it = learnLists_.find(index);
    if (it == learnLists_.end()) return;
    // A negative list number stands for the separate facility master, whose path must be made
    // current before the entry is added.
    if (it->second < 0) {
        // 最寄り公共施設: a case master of its own (MST_024).
        core::openFile().CurrentMdbPath = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + "MST_024.MDB";
        KELMAR::AddToCurrentMaster(20, ImText1[index].text());
        // The list is closed first, because textGotFocus returns early while this box's list is
        // open and would not read the new entry.
        HidePickers();
        textGotFocus(index);
        return;
    }
    KELMAR::RegisterMasterText(it->second, ImText1[index].text());
    // The text is registered even if the list windows are gone; only the reopening is skipped.
    if (!list_) return;
    HidePickers();
    list_->SetPos(ImText1[index], false);
    list_->GET_MST(it->second);
    // Set after HidePickers has reset it, so that a choice from the reopened list finds its way
    // back to this box.
    pickerOwner_ = index;
}

}  // namespace cases::published

namespace Sou_jirei {
// Passes name and number on by reference, so what StepCardCase writes to them reaches the caller.
void GetCardFilePath(forms::Form& card, std::string& name, double& number, const std::string& direction) {
    StepCardCase(card, name, number, direction);
}
}  // namespace Sou_jirei
