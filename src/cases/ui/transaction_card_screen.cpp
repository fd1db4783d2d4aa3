/*
 * Runs the card window on which one transaction case is loaded, edited, recalculated and stored,
 * with a CardSpec supplying the box numbers, files and captions of the kind. The case on the card
 * is named by currentCase(), a key in the shared caseState(); the key boxes may already hold
 * another key the user has typed, so the old case is saved before a new one is loaded. Field and
 * grid events lead to recalc(). An open pick list knows its destination only through pickTarget_,
 * which HidePickLists resets, so an opener sets it after hiding the lists.
 */
#include "cases/ui/transaction_card_screen.h"

#include "cases/ui/Qv_SO_T01_SAR.h"
#include "cases/ui/SO_T01_2.h"

#include <cstdio>
#include <exception>

#include "cases/card_arithmetic.h"
#include "cases/card_clear.h"
#include "cases/card_recalc.h"
#include "cases/case_state.h"
#include "cases/time_adjustment.h"
#include "cases/transaction_cases.h"
#include "caselist/KAN_JireiIchiran.h"
#include "cases/ui/KAN_TOKU.h"
#include "cases/ui/card_commands.h"
#include "cases/ui/SO_T01_OPT.h"
#include "cases/ui/frmDlgTax.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_era.h"
#include "core/grid/cla_spread.h"
#include "core/grid/cls_focus.h"
#include "core/grid/kelmar_controls.h"
#include "core/grid/list_pane.h"
#include "masters/lookups.h"
#include "masters/case_master_lists.h"
#include "masters/pick_rows.h"
#include "masters/ui/frmListBox.h"
#include "masters/ui/frmListBox_KAN.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/text/decimal_text.h"
#include "store/open_file_context.h"
#include "platform/text/whole_number.h"

namespace cases {

namespace {

constexpr forms::Color kWhite = forms::rgb(255, 255, 255);
constexpr forms::Color kBlack = 0;
constexpr forms::Color kButtonFace = forms::kDefaultColor;
constexpr forms::Color kTealList = 0x808000;
constexpr forms::Color kLockedPanel = 0xE0E0E0;
constexpr forms::Color kUnlockedPanel = 0xC0C0FF;

constexpr int kFactorRows = 12;
constexpr int kFactorCols = 5;
constexpr int kPictureWidth = 2925;
constexpr int kPictureZoomWidth = 4390;

// Targets of the pick lists beyond the text boxes.
constexpr int kTargetCaseName = 1000;
// These numbers share pickTarget_ with the indexes of the text boxes. The list handlers compare
// them before looking for a pick rule, so a text box with one of these indexes could not receive a
// pick from the same list window.
constexpr int kTargetCondition = 101;
constexpr int kTargetItem = 102;
constexpr int kTargetPrefecture = 164;  // 100 + the code box

// Code lists of the factor grid's item column by condition (行政 takes 010107, その他 010106).
const char* itemCodeFile(const std::string& condition) {
    // The condition must match exactly, so the caller trims the cell text first. An empty or
    // unknown condition gives null, and openFactorPickList then opens no item list.
    static const struct {
        const char* condition;
        const char* file;
    } files[] = {
        {"街路", "CODE_026_010101.MDB"}, {"交通接近", "CODE_026_010102.MDB"}, {"環境", "CODE_026_010103.MDB"},
        {"画地", "CODE_026_010104.MDB"}, {"行政", "CODE_026_010107.MDB"},     {"その他", "CODE_026_010106.MDB"},
    };
    for (const auto& f : files)
        if (condition == f.condition) return f.file;
    return nullptr;
}

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// The leading bytes of an item, trailing blanks removed.
std::string leadingBytes(const std::string& item, int width) {
    // The width counts bytes, not characters. In Shift_JIS a full-width character takes two bytes,
    // so a width of 8 holds four of them. Cutting before trimming also removes the padding blanks
    // between the name column and whatever follows it in the row.
    return trimRight(QvGlobal::MidSjisBytes(item, 1, width));
}


std::string fileFolder() {
    char num[16];
    // The folder name is the file number padded to four digits, so file 12 lives in "0012" under
    // the valuation root.
    std::snprintf(num, sizeof num, "%04d", core::openFile().CurrentFileNumber);
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + num;
}

std::string twoDigits(double v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(v));
    return buf;
}

// A row of one control that takes the spare height of its container.
forms::LayoutItem only(forms::Control& c) {
    forms::LayoutItem item;
    item.control = &c;
    return item;
}

// Swallows std::exception only; anything else still passes through. The statements of f after the
// one that threw are skipped, so steps that must not depend on each other go into separate calls,
// as zpfInit does.
void ignoreErrors(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

}  // namespace

CardClosingFlags& cardClosing() {
    // One set of flags for the whole program, created on first use. A card writes 0 to the flag of
    // its kind on load and 1 on unload.
    static CardClosingFlags flags;
    return flags;
}

int& cardClosingFlag(int kind) {
    auto& f = cardClosing();
    // A kind other than 1 or 2 falls through to the third flag, and currentCase() and
    // cardLoading() choose their state in the same way. A further kind would need its own branch
    // in all three.
    return kind == 1 ? f.T01CardClosing : kind == 2 ? f.T02CardClosing : f.T03CardClosing;
}

// Sets window properties, hooks and the Enter order, but creates no controls: buildFrame does that
// and layoutFrame arranges them, and neither is called here. The hooks capture this and run later,
// so they may use members that are filled after construction.
TransactionCardScreen::TransactionCardScreen(CardSpec spec) : Form(spec.formName, spec.caption), spec_(spec) {
    setMdiChild(true);
    setSize(19200, 12600);
    onLoad = [this] { formLoad(); };
    onActivate = [this] { formActivate(); };
    enterOrder = [this](const forms::Control& from) { return enterTarget(from); };
    // The viewing information, while it is unlocked: from the 事例番号 through its rows as they
    // stand (name, date, log and collection numbers) to the first box of the body.
    enterOrder_[{'N', spec_.viewingAppraiserCode}] = {'T', spec_.viewingAppraiserText};
    enterOrder_[{'N', spec_.viewingFirstNumber + 2}] = {'T', spec_.viewingAppraiserText + 2};
    enterOrder_[{'T', spec_.viewingLastText}] = {'N', spec_.prefectureBox};
    // The answer is inverted: formQueryUnload returns true when the card may close, while the
    // hook's flag is true to keep it open.
    onQueryUnload = [this](bool& cancel, int) { cancel = !formQueryUnload(); };
    onUnload = [this] { formUnload(); };
}

TransactionCardScreen::~TransactionCardScreen() = default;

// Returns a reference into the shared state, even from a const method. Code that needs the key
// from before a load must take a copy, as loadCase and SwitchToTypedKey do, or it would see the
// new key.
CaseKey& TransactionCardScreen::currentCase() const {
    auto& st = caseState();
    return spec_.kind == 1 ? st.CurrentCaseT01 : spec_.kind == 2 ? st.CurrentCaseT02 : st.CurrentCaseT03;
}

// Two kinds of loading count: the store filling the boxes for this kind, and the form itself being
// loaded. Handlers test this so that values being put in place do not set off calculations that
// would overwrite stored ones.
bool TransactionCardScreen::cardLoading() const {
    const auto& st = caseState();
    const bool flag = spec_.kind == 1 ? st.CardLoadingT01 : spec_.kind == 2 ? st.CardLoadingT02 : st.CardLoadingT03;
    return flag || isLoading();
}

int TransactionCardScreen::timeWriteFlag() const { return caseState().JitenAutoCalc == 1 ? 1 : 0; }

// Focus plays no part in this test: a loaded, visible card counts as active unless a batch is
// running.
bool TransactionCardScreen::IsActiveWindow() const {
    return isLoaded() && isVisible() && core::session().BatchRunning != 1;
}

// --- building ---------------------------------------------------------------------------------

void TransactionCardScreen::buildFrame() {
    // The tools are created first and disabled, and the menus and bands then refer to them by id.
    // SetCommand enables a tool when it gets an action, so a tool without one stays grey. The
    // command ids are thus the link between this table, the menus and commands_, and a changed id
    // has to change in all of them.
    auto& tb = SSActiveToolBars1;
    struct T {
        const char* id;
        const char* caption;
    };
    for (const T& t : std::initializer_list<T>{
             {"ID_新規作成", "新規作成"}, {"ID_開く", "開く"}, {"ID_保存", "保存"}, {"ID_一覧表示", "一覧表示"},
             {"ID_一覧非表示", "一覧非表示"}, {"ID_カード印刷", "カード印刷"}, {"ID_戻る", "戻る"},
             {"ID_画面クリア", "画面クリア"}, {"ID_閲覧情報ﾛｯｸ解除", "閲覧情報ﾛｯｸ解除"}, {"ID_ﾃﾞｰﾀ削除", "ﾃﾞｰﾀ削除"},
             {"ID_計算設定", "計算設定"}, {"ID_管理・事例番号置換", "管理番号置換..."},
             {"ID_閲覧情報取込", "閲覧情報取込..."}, {"ID_データ授受ウイザード", "データ授受..."},
             {"ID_相続税FD復元", "ﾌｧｲﾙ復元..."}, {"ID_MerovinZip読込", "MerovinZip復元"}, {"ID_鑑定FD復元", "鑑定ﾌｧｲﾙ復元"},
             {"ID_BrontalZip読込", "BrontalZip読込..."}, {"ID_旧形式鑑定FD復元", "旧形式鑑定ﾌｧｲﾙ復元"},
             {"ID_図面設定", "図面設定"}, {"ID_図面パネル", "図面表示"}, {"ID_地図表示", "位置表示"},
             {"ID_(土地)上３桁四捨五入", "上３桁四捨五入"}, {"ID_(土地)上３桁切り捨て", "上３桁切り捨て"},
             {"ID_(土地)小数点第１位四捨五入", "小数点第１位四捨五入"}, {"ID_(土地)小数点第１位切り捨て", "小数点第１位切り捨て"},
             {"ID_(建物)上３桁四捨五入", "上３桁四捨五入"}, {"ID_(建物)上３桁切り捨て", "上３桁切り捨て"},
             {"ID_(建物)小数点第１位四捨五入", "小数点第１位四捨五入"}, {"ID_(建物)小数点第１位切り捨て", "小数点第１位切り捨て"},
             {"ID_消費税抜価格", "消費税抜価格"}})
        tb.addTool(t.id, t.caption).enabled = false;  // until the card or a later screen gives it a command
    tb.addMenu("ID_土地単価", "土地単価", {"ID_(土地)上３桁四捨五入", "ID_(土地)上３桁切り捨て", "ID_(土地)小数点第１位四捨五入",
                                          "ID_(土地)小数点第１位切り捨て"});
    tb.addMenu("ID_建物単価", "建物単価", {"ID_(建物)上３桁四捨五入", "ID_(建物)上３桁切り捨て", "ID_(建物)小数点第１位四捨五入",
                                          "ID_(建物)小数点第１位切り捨て"});
    tb.addMenu("ID_建物総額", "建物総額", {"ID_消費税抜価格"});
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_新規作成", "", "ID_開く", "", "ID_保存", "", "ID_一覧表示", "ID_一覧非表示", "",
                                      "ID_カード印刷", "", "ID_戻る"});
    tb.addMenu("ID_編集", "編集(&E)", {"ID_画面クリア", "", "ID_閲覧情報ﾛｯｸ解除", "", "ID_ﾃﾞｰﾀ削除"});
    tb.addMenu("ID_計算", "計算(&C)", {"ID_土地単価", "ID_建物単価", "ID_建物総額", "", "ID_計算設定"});
    tb.addMenu("ID_ツール", "ツール(&T)", {"ID_管理・事例番号置換", "ID_閲覧情報取込", "ID_データ授受ウイザード"});
    tb.addMenu("ID_データ", "データ(&D)", {"ID_データ授受ウイザード", "ID_相続税FD復元", "ID_MerovinZip読込", "",
                                          "ID_鑑定FD復元", "ID_BrontalZip読込", "", "ID_旧形式鑑定FD復元"});
    tb.addBand("ﾒﾆｭｰﾊﾞｰ", {"ID_ﾌｧｲﾙ", "ID_編集", "ID_計算", "ID_ツール", "ID_データ"}, true);
    tb.addBand("ToolBar1", {"ID_戻る", "", "ID_一覧表示", "ID_一覧非表示", "", "ID_計算設定", "", "ID_新規作成", "",
                            "ID_カード印刷", "", "ID_データ授受ウイザード", "", "ID_管理・事例番号置換", "", "ID_相続税FD復元",
                            "", "ID_MerovinZip読込", "", "ID_図面設定", "", "ID_図面パネル", "", "ID_ﾃﾞｰﾀ削除", "", "ID_地図表示"});
    // One handler serves the whole toolbar; ToolCommand looks the id up in commands_, so an action
    // can be replaced later through SetCommand without touching the toolbar.
    tb.onCommand = [this](const std::string& id) { ToolCommand(id); };

    // Commands of the card itself; the others are added by the screens behind them.
    SetCommand("ID_戻る", [this] { Unload(); });
    // The show and hide tools swap places: the command just used is hidden and its opposite
    // appears.
    SetCommand("ID_一覧表示", [this] {
        SetListPaneWidth(true);
        SSActiveToolBars1.setToolVisible("ID_一覧表示", false);
        SSActiveToolBars1.setToolVisible("ID_一覧非表示", true);
    });
    SetCommand("ID_一覧非表示", [this] {
        SetListPaneWidth(false);
        SSActiveToolBars1.setToolVisible("ID_一覧表示", true);
        SSActiveToolBars1.setToolVisible("ID_一覧非表示", false);
    });
    SetCommand("ID_図面パネル", [this] { ShowPicturePane(true, 0); });
    SetCommand("ID_閲覧情報ﾛｯｸ解除", [this] { LockViewingInfo(false); });
    const char* const landIds[] = {"ID_(土地)上３桁四捨五入", "ID_(土地)上３桁切り捨て", "ID_(土地)小数点第１位四捨五入",
                                   "ID_(土地)小数点第１位切り捨て"};
    const char* const buildingIds[] = {"ID_(建物)上３桁四捨五入", "ID_(建物)上３桁切り捨て", "ID_(建物)小数点第１位四捨五入",
                                       "ID_(建物)小数点第１位切り捨て"};
    // Modes 1 to 4 are the positions in the two id lists, so both lists must keep the same order.
    // The same numbers are what CalcTochiTanka and CalcTatemonoTanka read from the stored setting;
    // a menu choice applies its mode once and leaves that setting alone. recalc() follows because
    // other figures depend on the unit price.
    for (int s = 1; s <= 4; ++s) {
        SetCommand(landIds[s - 1], [this, s] {
            CalcTochiTankaByMode(s);
            recalc();
        });
        SetCommand(buildingIds[s - 1], [this, s] {
            CalcTatemonoTankaByMode(s);
            recalc();
        });
    }
    // The menu headings get an action that does nothing, because SetCommand enables an entry only
    // when it has a command.
    for (const char* menu : {"ID_土地単価", "ID_建物単価", "ID_建物総額", "ID_ﾌｧｲﾙ", "ID_編集", "ID_計算", "ID_ツール", "ID_データ"})
        SetCommand(menu, [] {});
    SetCommand("ID_計算設定", [this] { OpenCalcSettings(); });
    SetCommand("ID_消費税抜価格", [this] { ConvertBuildingPriceExTax(); });

    // Splitter panes.
    Spt.addPane(PanLeft, 0);
    Spt.addPane(PanRight, 0);
    Spt.addPane(PanPic, 0);
    for (forms::Control* c : {static_cast<forms::Control*>(&PanLeft), static_cast<forms::Control*>(&PanRight),
                              static_cast<forms::Control*>(&PanPic)})
        c->setParent(&Spt);

    // List pane.
    PanSearchDisp.add(1).setCaption("　検索結果非表示");
    PanSearchDisp.add(2).setCaption("最新表示  ");
    PanSearchDisp.add(3).setCaption("一覧開放　");
    PanSearchDisp[3].setToolTip("一覧表示を開放します。");
    PanSearchDisp[2].setEnabled(KAN_JireiIchiran::Available());  // the card's own search is the case list's
    for (auto& b : PanSearchDisp) b.setParent(&PanLeft);
    PanSearchDisp.onClick([this](int i) { PanSearchDisp_Click(i); });
    for (forms::Control* c : {static_cast<forms::Control*>(&Spd), static_cast<forms::Control*>(&vaSpread2),
                              static_cast<forms::Control*>(&imTxtSearch), static_cast<forms::Control*>(&ImTxtKanriNo)})
        c->setParent(&PanLeft);
    ImTxtKanriNo.setMaxLength(40);
    Line2.setParent(&PanLeft);
    // Moving between columns of one row must not reload the case, so only a change of row is
    // passed on. A new row below 1 is no data row and is ignored. cancel goes through by
    // reference, so a failed save can hold the selection on the old row.
    Spd.onLeaveCell = [this](int, int row, int, int newRow, bool& cancel) {
        if (newRow != row && newRow >= 1) Spd_LeaveRow(row, newRow, cancel);
    };
    Spd.onGotFocus = [this] { HidePickLists(); };

    // Under 「なし」 the card computes no unit price: the note says so beside the empty box, in the
    // room its row has (coming, it moves no field of the card), the way to change it in its tip.
    for (int i = 0; i < 2; ++i) {
        UnitPriceNote.add(i).setCaption("※「なし」で計算せず（［計算設定］）");
        UnitPriceNote[i].setToolTip("計算設定が「なし」のため計算しません（［計算設定］で変更）");
        UnitPriceNote[i].setForeColor(forms::rgb(255, 0, 0));
        UnitPriceNote[i].setVisible(false);
    }

    // Card pane.
    for (forms::Control* c : {static_cast<forms::Control*>(&SSPanel4), static_cast<forms::Control*>(&SSPanelTop),
                              static_cast<forms::Control*>(&SSScrollMain)})
        c->setParent(&PanRight);
    SSPanel3.setParent(&SSPanel4);
    // Button, body and inner panel of a section share one index. MenuButton_Click scrolls to the
    // body with the index of the button clicked, so the four sets must be added in step.
    for (int i = 0; i < 4; ++i) {
        auto& b = MenuButton.add(i);
        b.setCaption(spec_.sectionCaptions[i]);
        b.setParent(&SSPanelTop);
        b.setSize(1800, 0);
        SSPanelBody.add(i).setParent(&SSScrollMain);
        SSPanel2.add(i).setParent(&SSPanelBody[i]);
    }
    LabelTop.setParent(&SSPanelTop);
    MenuButton.onClick([this](int i) { MenuButton_Click(i); });

    // Picture pane.
    chkZoom.setCaption("拡大表示");
    cmdClosePic.setCaption("<< 閉じる");
    cmdClosePic.onClick = [this] { ShowPicturePane(false); };
    for (forms::Control* c : {static_cast<forms::Control*>(&chkZoom), static_cast<forms::Control*>(&cmdClosePic),
                              static_cast<forms::Control*>(&SSScrollPic), static_cast<forms::Control*>(&picDummy)})
        c->setParent(&PanPic);
    picDummy.setVisible(false);
    static const char* const pictures[] = {"【位置図】", "【地形図】"};
    static const char* const sizes[] = {"縦12㎝×横6.0㎝", "縦9.5㎝×横14.5㎝"};
    for (int i = 0; i < 2; ++i) {
        auto& p = sspPanel.add(i);
        p.setCaption(std::string(pictures[i]) + "　" + sizes[i]);
        p.setParent(&SSScrollPic);
        Pic.add(i).setParent(&p);
        Pic[i].setStretchImage(true);
        auto& note = SSPanel1.add(i);
        note.setCaption("このファイルは表示できません");
        note.setParent(&p);
        note.setVisible(false);
    }
    J_Map1.setParent(&sspPanel[0]);
    J_Map2.setParent(&sspPanel[1]);

    // Key boxes.
    ImT1.add(0).setMaxLength(40);
    ImT1.add(1).setMaxLength(20);
    for (int i = 0; i < 2; ++i) {
        auto& n = ImN1.add(i);
        n.setFormat("######");
        n.setRange(-999999, 999999);
        n.setImeMode(forms::ImeMode::Off);
    }
    // Focus returning to the name box while its own list is still open leaves that list alone;
    // hiding and opening it again would disturb the user's choice. Box 1 only has the list
    // positioned here, and its list opens on a double click.
    ImT1.onGotFocus([this](int i) {
        if (i == 0 && pickTarget_ == kTargetCaseName && list_ && list_->isVisible()) return;
        HidePickLists();
        if (!list_) return;
        list_->SetPos(ImT1[i], false);
        if (i == 0) {
            pickTarget_ = kTargetCaseName;
            list_->GET_MST(spec_.caseNameList);
        }
    });
    ImT1.onKeyDown([this](int i, int& key, int) { keyTextKeyDown(i, key); });
    ImT1.onDblClick([this](int i) {
        if (i != 1) return;
        // The typed text is registered in list 86 before the same list is fetched. The target is
        // set after HidePickLists, which would otherwise reset it to -1 and make the list handler
        // drop the pick.
        KELMAR::RegisterMasterText(86, ImT1[1].text());
        if (list_) {
            HidePickLists();
            list_->SetPos(ImT1[1], false);
            list_->GET_MST(86);
            pickTarget_ = 1001;
        }
    });
    // Typing a key changes which tools make sense even before the case is loaded, so the tools
    // follow the two key boxes with index 0; the boxes with index 1 have no influence.
    ImT1.onChange([this](int i) {
        if (i == 0) updateKeyTools();
    });
    ImN1.onGotFocus([this](int) { HidePickLists(); });
    ImN1.onKeyDown([this](int i, int& key, int) { keyNumberKeyDown(i, key); });
    ImN1.onChange([this](int i) {
        if (i == 0) updateKeyTools();
    });

    // The factor grid and its message panel.
    vaSpread1.add(0);
    MsgPanelYoin.add(4).setCaption("※コードが入っていない行があります！");
    MsgPanelYoin[4].setForeColor(forms::rgb(255, 0, 0));
    MsgPanelYoin[4].setVisible(false);
    setupFactorGrid();

    // The standard check box "( － )表示にする" is kept by the store in the main row only.
    Check1.add(0).setCaption("( － )表示にする");
    // The loading test matters here: when the store ticks the box, the handler would otherwise set
    // box 32 to 0 over the value being loaded. In a batch the tick acts only for a kind whose spec
    // allows it.
    Check1.onClick([this](int i) {
        if (i != 0 || cardLoading()) return;
        HidePickLists();
        if (core::session().BatchRunning == 1 && !spec_.dashActsInBatch) return;
        if (Check1[0].checked() && ImNumber1.exists(32)) ImNumber1[32].setValue(0.0);
        recalc();
    });

    ImText1.onGotFocus([this](int i) { textGotFocus(i); });
    ImText1.onKeyDown([this](int i, int& key, int) { textKeyDown(i, key); });
    // textDblClick is asked first; the default, registering the text and opening its list, runs
    // only when it returns false. The number boxes below follow the same pattern.
    ImText1.onDblClick([this](int i) {
        if (!textDblClick(i)) textDblClickDefault(i);
    });
    ImText1.onChange([this](int i) { textChanged(i); });
    ImNumber1.onGotFocus([this](int i) { numberGotFocus(i); });
    // The figures are recalculated when a number box is left, not at every keystroke, so
    // half-typed values do not run through the card. Enter recalculates too, in numberKeyDown.
    ImNumber1.onLostFocus([this](int) { recalc(); });
    ImNumber1.onKeyDown([this](int i, int& key, int) { numberKeyDown(i, key); });
    ImNumber1.onDblClick([this](int i) {
        if (!numberDblClick(i)) numberDblClickDefault(i);
    });
    ImNumber1.onChange([this](int i) { numberChanged(i); });
    // The unit prices and the building price offer their rounding and tax commands on a right click.
    ImNumber1.onMouseUp([this](int i, int button, int, int, int) {
        if (button != forms::vbRightButton) return;
        const char* group = i == 7 ? "ID_土地単価" : i == 9 ? "ID_建物単価" : i == 8 ? "ID_建物総額" : nullptr;
        if (group) ignoreErrors([&] { SSActiveToolBars1.popup(group, &ImNumber1[i]); });
    });
    chkZoom.onClick = [this] { LayoutPicturePanels(); };
    // The commands shared by the three cards (new, save, clear, delete, the screens behind the rest).
    InstallCardCommands(*this);
}

void TransactionCardScreen::expandRow(forms::Control& c, forms::Control* container) {
    row(std::vector<forms::LayoutItem>{only(c)}, container, true);
}

// Refers to elements such as PanSearchDisp[1], MenuButton[3] and Pic[1] that buildFrame adds, so
// buildFrame must have run before.
void TransactionCardScreen::layoutFrame() {
    using forms::stretch;
    // The list pane.
    row({&PanSearchDisp[1], &PanSearchDisp[2], &PanSearchDisp[3]}, &PanLeft);
    expandRow(Spd, &PanLeft);
    // The picture pane.
    // Two rows: the pane stays narrow beside a card on a small screen (its pictures scroll).
    row({stretch(), &cmdClosePic}, &PanPic);
    row({&chkZoom}, &PanPic);
    for (int i = 0; i < 2; ++i) {
        row({i == 0 ? &J_Map1 : &J_Map2}, &sspPanel[i]);
        row({&Pic[i]}, &sspPanel[i]);
        row({&SSPanel1[i]}, &sspPanel[i]);
        row({&sspPanel[i]}, &SSScrollPic);
    }
    expandRow(SSScrollPic, &PanPic);
    // The card pane: header, section bar, body.
    row({&MenuButton[0], &MenuButton[1], &MenuButton[2], &MenuButton[3], &LabelTop, stretch()}, &SSPanelTop);
    row({&SSPanel4}, &PanRight);
    row({&SSPanelTop}, &PanRight);
    expandRow(SSScrollMain, &PanRight);
    for (int i = 0; i < 4; ++i) {
        row({&SSPanel2[i]}, &SSPanelBody[i]);
        row({&SSPanelBody[i]}, &SSScrollMain);
    }
    // The window.
    row({&SSActiveToolBars1});
    expandRow(Spt, nullptr);
    Pic[0].setSize(2700, 5400);
    Pic[1].setSize(4100, 2700);
}

void TransactionCardScreen::setupFactorGrid() {
    forms::Grid& g = factorGrid();
    // Row 0 and column 0 hold the headings and row numbers; data starts at 1. Condition, code and
    // item text are locked against typing and filled by picking, while the rate in column 5 is
    // typed. Whether column 4 takes text is left to ToggleOtherDetailCell, row by row. Other
    // methods address these columns by number, so a moved column has to be followed in the list
    // handlers and in ShiftHoseiRows.
    g.setMaxCols(kFactorCols);
    g.setMaxRows(kFactorRows);
    static const char* const headings[] = {"", "条件", "ｺｰﾄﾞ", "内　　容", "その他を選択した時の内容", "率"};
    static const double widths[] = {2.75, 7.25, 5.5, 23.5, 22.12, 5.25};
    for (int c = 0; c <= kFactorCols; ++c) {
        g.SetText(c, 0, headings[c]);
        g.setColWidth(c, widths[c]);
    }
    for (int r = 1; r <= kFactorRows; ++r) {
        g.SetText(0, r, std::to_string(r));
        g.setCellProp(1, r, forms::CellProp::CellType, long(forms::CellTypeEdit));
        g.setCellProp(1, r, forms::CellProp::MaxEditLen, 8L);
        g.setCellProp(1, r, forms::CellProp::MaxEditLenChars, 1L);
        g.setCellProp(1, r, forms::CellProp::Lock, 1L);
        g.setCellProp(2, r, forms::CellProp::CellType, long(forms::CellTypeNumber));
        g.setCellProp(2, r, forms::CellProp::FloatDecimalPlaces, 0L);
        g.setCellProp(2, r, forms::CellProp::FloatMin, -9999.0);
        g.setCellProp(2, r, forms::CellProp::FloatMax, 9999.0);
        g.setCellProp(2, r, forms::CellProp::Lock, 1L);
        g.setCellProp(3, r, forms::CellProp::CellType, long(forms::CellTypeEdit));
        g.setCellProp(3, r, forms::CellProp::MaxEditLen, 30L);
        g.setCellProp(3, r, forms::CellProp::MaxEditLenChars, 1L);
        g.setCellProp(3, r, forms::CellProp::Lock, 1L);
        g.setCellProp(4, r, forms::CellProp::CellType, long(forms::CellTypeEdit));
        g.setCellProp(4, r, forms::CellProp::MaxEditLen, 28L);
        g.setCellProp(4, r, forms::CellProp::MaxEditLenChars, 1L);
        g.setCellProp(5, r, forms::CellProp::CellType, long(forms::CellTypeNumber));
        g.setCellProp(5, r, forms::CellProp::FloatDecimalPlaces, 1L);
        g.setCellProp(5, r, forms::CellProp::FloatMin, -999.0);
        g.setCellProp(5, r, forms::CellProp::FloatMax, 999.0);
        KELMAR::ToggleOtherDetailCell(g, r);
    }
    g.setEditEnterAction(5);
    g.onGotFocus = [this] {
        HidePickLists();
        if (ime_) ime_->SetIMEMode(false);
    };
    // A changed cell recalculates the card at once, so code that writes several cells, such as a
    // row shift, can set off recalculations before it is finished.
    g.onCellChange = [this](int, int) { recalc(); };
    g.onLeaveCell = [this](int col, int row, int newCol, int newRow, bool&) { factorGridLeaveCell(col, row, newCol, newRow); };
    // The condition and code cells are filled from their lists only: a click on the cell already
    // active (the grid's first cell when the grid is first clicked) opens its list as entering it
    // would, instead of leaving the user typing into a cell that takes nothing.
    g.onCellClick = [this](int col, int row) {
        if (col != 1 && col != 2) return;
        const int target = col == 1 ? kTargetCondition : kTargetItem;
        // Entering a cell by mouse opens its list through onLeaveCell already. When that list is
        // still showing for the same column, the click does nothing more, so the list is not
        // closed and rebuilt under the pointer.
        if (listKan_ && listKan_->isVisible() && pickTarget_ == target) return;
        openFactorPickList(col, row);
    };
}

void TransactionCardScreen::setupListGrid() {
    // The case list's layout of the kind, narrowed to the key columns the side list shows.
    const std::string label = transactionKindLabel(spec_.kind);
    // Of the full case list only columns 2 to 7 stay visible. Columns 2 and 3 must remain the case
    // name and number, since openRowCase reads the key from them.
    KAN_JireiIchiran::ZpfSetupSpd(Spd, label);
    Spd.setColsFrozen(0);
    for (int c = 1; c <= Spd.MaxCols(); ++c) {
        Spd.setColHiddenAt(c, c < 2 || c > 7);
        Spd.setCol(c);
        Spd.setRow(-1);
        Spd.setLock(true);
    }
    Spd.setColWidth(2, 16);
    Spd.setOperationMode(3);
    Spd.setBackColor(0xFFFFFF);
    // The saved column layout is restored last, so it wins over the fixed width set above. If
    // restoring throws, the fixed layout stays in use.
    core::ClaSpread spread;
    spread.StartObject(Spd);
    ignoreErrors([&] { spread.RestoreColumns(name(), "Spd"); });
    spread.EndObject();
}

// Does not call SaveCurrentCase. A caller that may have unsaved changes on the card saves them
// first, as OpenListRow does before it opens a row.
void TransactionCardScreen::LoadListCase(const std::string& caseName, double caseNumber) {
    ImT1[0].setText(caseName);
    ImN1[0].setValue(caseNumber);
    loadCase(caseName, caseNumber);
}

// --- life cycle ---------------------------------------------------------------------------------

void TransactionCardScreen::formLoad() {
    // The state is reset here because the object can be loaded again after an unload, and
    // formUnload leaves members such as activated_ and listSearched_ as they were. The pick lists
    // are created early, since later steps such as MenuButton_Click and ShowListPane go through
    // HidePickLists.
    pickTarget_ = -1;
    caller_ = nullptr;
    listSearched_ = false;
    list_ = std::make_unique<masters::ui::frmListBox>();
    list_->Load();
    list_->ListEnter = [this](const std::string& text) { pr_fmListBox_ListEnter(text); };
    listKan_ = std::make_unique<masters::ui::frmListBox_KAN>();
    listKan_->Load();
    listKan_->setOwner(this);
    listKan_->ListEnter = [this](const std::string& text) { pr_fmListBox_KAN_ListEnter(text); };
    KELMAR::DisableNumberSpins(*this);
    ime_ = std::make_unique<core::ClsIME>();
    ime_->SetContext(factorGrid());
    ReadCalcSettings();
    activated_ = false;
    registerCompanionScreens();
    // The supplement and the allocation sheet are optional: with no name in the spec, or a name
    // that is not registered, the pointer stays null and the methods using it do nothing. The
    // owner is set before Load so that the companion already knows its card while it loads.
    if (spec_.supplementName && forms::isFormRegistered(spec_.supplementName)) {
        supplement_ = forms::createForm(spec_.supplementName);
        if (auto* s = dynamic_cast<SO_T01_2*>(supplement_.get())) s->SetOwnerForm(this);
        supplement_->Load();
    }
    if (spec_.sheetName && forms::isFormRegistered(spec_.sheetName)) {
        sheet_ = forms::createForm(spec_.sheetName);
        if (auto* s = dynamic_cast<Qv_SO_T01_SAR*>(sheet_.get())) s->SetOwnerForm(this);
        sheet_->Load();
    }
    Sou_jirei::ClearCardForm(*this, 1);
    readTimeSetting();
    cardClosingFlag(spec_.kind) = 0;
    // Loading empties the current key, while the first activation loads whatever key is there. An
    // opener that wants a certain case therefore sets the key after Load and before the card is
    // shown; set earlier, it would be lost here and the card would come up blank.
    currentCase() = {};
    MenuButton_Click(0);
    // Both tools start off because the card has no key yet. updateKeyTools turns them on again
    // when there is a key, and for the map also a position.
    SSActiveToolBars1.setToolEnabled("ID_地図表示", false);
    SSActiveToolBars1.setToolEnabled("ID_図面設定", false);
    if (auto* map = find("CSCmd_Map")) map->setEnabled(false);
    const std::string zoom = KELMAR::ReadKelmarIni(name(), "chkZoom");
    if (QvGlobal::LeadingNumber(zoom) != 0) chkZoom.setValue(QvGlobal::LeadingInt(zoom));
    ignoreErrors([&] { setupListGrid(); });
    Spd.setMaxRows(0);
    ShowListPane();
    askRowDelete_ = true;
    LockViewingInfo(true);
    recalc();
}

void TransactionCardScreen::Disp(forms::Form* caller) {
    // formLoad clears caller_, so the card has to be loaded before this line or the way back to
    // the caller is lost. The case itself is loaded not here but in formActivate, once Show has
    // made the card active.
    caller_ = caller;
    readTimeSetting();
    dispNotices(core::fileSettings().Set01Options[61] == 1);
    zpfInit();
    updateKeyTools();
    Show();
}

void TransactionCardScreen::readTimeSetting() {
    // Only an option value of exactly 1 turns the automatic time adjustment on. The boxes are
    // locked or released in the same step, so that the flag and what the user may type agree.
    caseState().JitenAutoCalc = core::fileSettings().Set01Options[45] == 1 ? 1 : 0;
    Sou_jirei::LockTimeAdjustments(*this, caseState().JitenAutoCalc);
}

void TransactionCardScreen::zpfInit() {
    ignoreErrors([&] {
        SSScrollMain.setVPosition(0);
        SSScrollMain.setHPosition(0);
    });
    ignoreErrors([&] {
        SSScrollPic.setVPosition(0);
        SSScrollPic.setHPosition(0);
    });
    ignoreErrors([&] { setupListGrid(); });
    ignoreErrors([&] { Spd.setEditEnterAction(5); });
    ignoreErrors([&] {
        imTxtSearch.setText("");
        imTxtSearch.setVisible(false);
        ImTxtKanriNo.setVisible(false);
        vaSpread2.setVisible(false);
    });
    ignoreErrors([&] { updateKeyTools(); });
    ignoreErrors([&] {
        for (forms::Control* c : controls())
            if (c->name() == "cmdPointMap") c->setVisible(true);
    });
}

void TransactionCardScreen::formActivate() {
    // A copy, because the load further down can change the shared key. Later activations take the
    // short branch and refresh only the time adjustment and the map pictures, so coming back from
    // another window does not reload the case over unsaved input.
    const CaseKey key = currentCase();
    if (activated_) {
        Sou_jirei::CalcJitenSyuusei(*this, 0, 0);
        Sou_jirei::LoadCardMapImages(*this, key.name, key.number);
        return;
    }
    // Set before anything below can open a window. An activation raised when the settings dialog
    // closes then takes the short branch and does not start the first load a second time.
    activated_ = true;
    ReadCalcSettings();
    // The dialog comes up by itself only while neither setting is stored. One stored setting is
    // enough to suppress it, and so is a stored 0, because the texts and not their numbers are
    // tested.
    if (tochiSetting_.empty() && tatemonoSetting_.empty() && HasCommand("ID_計算設定")) OpenCalcSettings();
    if (const double year = KELMAR::GetPriceTimePart("価格年"); year > 0)
        core::openFile().PriceTimeYear = text::wholeNumber<int>(year).value_or(0);
    if (!key.isNoKey()) {
        ImT1[0].setText(key.name);
        ImN1[0].setValue(key.number);
        loadCase(key.name, key.number);
        Sou_jirei::CalcJitenSyuusei(*this, 0, 0);
    }
    MenuButton_Click(0);
    // formUnload stores 0 when the picture pane was closed, and a value without a leading number
    // reads as 0 too, so in both cases the pane starts hidden. A nonzero width is reused as it
    // was.
    const double picWidth = QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni(name(), "PanPicWidth"));
    if (picWidth == 0) ShowPicturePane(false);
    else ShowPicturePane(true, text::wholeNumber<int>(picWidth).value_or(0));
}

bool TransactionCardScreen::formQueryUnload() {
    // A case that cannot be saved keeps the card open with what it shows.
    return SaveCurrentCase();
}

void TransactionCardScreen::formUnload() {
    // The layout is stored first, while the panes and the grid still have their sizes. A failure
    // to write it is ignored so that the companions below are still unloaded and the caller still
    // comes back.
    ignoreErrors([&] {
        const bool picVisible = PanPic.visible();
        KELMAR::WriteKelmarIni(name(), "PanPicWidth", std::to_string(picVisible ? Spt.paneSizes()[2] : 0));
        // The list pane's width is written only while the pane shows, so hiding it keeps the last
        // useful width. The picture pane instead stores 0, which is how its hidden state is
        // remembered.
        if (PanLeft.visible()) KELMAR::WriteKelmarIni(name(), "PanLeftWidth", std::to_string(Spt.paneSizes()[0]));
        core::ClaSpread spread;
        spread.StartObject(Spd);
        spread.SaveColumns(name(), "Spd");
        spread.EndObject();
        KELMAR::WriteKelmarIni(name(), "chkZoom", std::to_string(chkZoom.value()));
    });
    // Raised before the companion windows are unloaded, so code running during their unload can
    // already see that the card is closing.
    cardClosingFlag(spec_.kind) = 1;
    if (supplement_) {
        KELMAR::UnloadQuietly(*supplement_);
        supplement_.reset();
    }
    if (sheet_) {
        KELMAR::UnloadQuietly(*sheet_);
        sheet_.reset();
    }
    ime_.reset();
    if (list_) {
        KELMAR::UnloadQuietly(*list_);
        list_.reset();
    }
    if (listKan_) {
        KELMAR::UnloadQuietly(*listKan_);
        listKan_.reset();
    }
    pickTarget_ = -1;
    if (caller_) {
        // caller_ is cleared before the caller is shown, so whatever its Show sets off finds no
        // caller here, and a second unload would not bring it up again.
        forms::Form* c = caller_;
        caller_ = nullptr;
        c->Show();
    }
}

// --- cases ---------------------------------------------------------------------------------------

bool TransactionCardScreen::SaveCurrentCase() {
    // The key passed on is that of the case loaded, not the one in the key boxes, so changes are
    // not stored under a key the user has only begun to type. A failure is shown here and returned
    // as false, and the callers use that to stay on the old case.
    const CaseKey key = currentCase();
    try {
        SaveTransactionCaseIfChanged(spec_.kind, key.name, key.number);
        return true;
    } catch (const std::exception& e) {
        forms::showEventError(e);
        return false;
    }
}

std::optional<forms::Form::RecordOnScreen> TransactionCardScreen::recordOnScreen() const {
    const CaseKey& key = currentCase();
    if (key.isNoKey()) return std::nullopt;
    // The first text is the key the card was loaded with, the second the key now in the boxes;
    // they differ while a typed key has not been loaded. Name "A" and number 12 give "A 12".
    auto text = [](const std::string& name, double number) { return name + " " + text::FixedDecimals(number, 0); };
    return RecordOnScreen{text(key.name, key.number), text(ImT1[0].text(), ImN1[0].value())};
}

void TransactionCardScreen::loadCase(const std::string& caseName, double caseNumber) {
    // A case that cannot be read leaves the card with the case it showed, under that case's key.
    const CaseKey before = currentCase();
    try {
        LoadTransactionCase(spec_.kind, caseName, caseNumber, "", true);
        ShowUnitPriceNotes();
    } catch (...) {
        // The key is put back before the boxes, and for any kind of exception. It is then thrown
        // on, so a caller does not continue as if the new case had been loaded.
        currentCase() = before;
        ImT1[0].setText(before.name);
        ImN1[0].setValue(before.number);
        throw;
    }
}

void TransactionCardScreen::SwitchToTypedKey() {
    const CaseKey before = currentCase();
    // The save has to come before the load, which replaces the values on the card. If it fails,
    // the typed key is replaced by the old one so that the boxes again name the case they stand
    // above.
    if (!SaveCurrentCase()) {
        ImT1[0].setText(before.name);
        ImN1[0].setValue(before.number);
        return;
    }
    dispatch([&] { loadCase(ImT1[0].text(), ImN1[0].value()); });
    updateKeyTools();
    if (forms::Control* first = firstBodyBox()) QvGlobal::FocusControl(*this, *first);
}

forms::Control* TransactionCardScreen::firstBodyBox() {
    return ImNumber1.exists(spec_.prefectureBox) ? &ImNumber1[spec_.prefectureBox] : nullptr;
}

void TransactionCardScreen::keyTextKeyDown(int index, int& key) {
    if (key != forms::vbKeyReturn) return;
    key = 0;
    QvGlobal::FocusControl(*this, ImN1[index]);
}

void TransactionCardScreen::keyNumberKeyDown(int index, int& key) {
    if (key != forms::vbKeyReturn) return;
    // Setting key to 0 uses up the Enter press, so it is not handled a second time. In number box
    // 0 Enter loads the typed case; in number box 1 it only goes to the first section and the next
    // box.
    key = 0;
    if (index == 0) {
        SwitchToTypedKey();
    } else {
        MenuButton_Click(0);
        if (forms::Control* next = afterCaseNumber()) QvGlobal::FocusControl(*this, *next);
    }
}

// The viewing information comes first, but only while it accepts typing; when it is locked, Enter
// goes straight to the prefecture box. The result is null when that box does not exist either, and
// callers test for it.
forms::Control* TransactionCardScreen::afterCaseNumber() const {
    forms::Control* viewing = boxOf({'N', spec_.viewingAppraiserCode});
    if (viewing && !viewing->refusesTyping()) return viewing;
    return ImNumber1.exists(spec_.prefectureBox) ? &ImNumber1[spec_.prefectureBox] : nullptr;
}

void TransactionCardScreen::recalculate() { SO_KEISAN::RecalculateCardForm(spec_.kind, *this, supplementForm()); }

// The notes depend on the unit prices that the calculation may just have changed, so they are
// refreshed after it. recalculate() alone leaves them as they were.
void TransactionCardScreen::recalc() {
    recalculate();
    ShowUnitPriceNotes();
}

// The allocation-method sheet travels with the case: read from the kind's allocation database after
// the card, then given the card's dates and areas.
void TransactionCardScreen::loadAllocationSheet(const std::string& databasePath) {
    if (auto* s = allocationSheet()) {
        s->DATA_GET(false, databasePath);
        s->GET_KAN();
    }
}
void TransactionCardScreen::saveAllocationSheet(const std::string& caseName, double caseNumber) {
    // The sheet stores the card's dates and areas as they stand now, not as they were when it was filled.
    if (auto* s = allocationSheet()) {
        s->TakeChangedCardFacts();
        s->DATA_PUT(caseName, caseNumber);
    }
}
void TransactionCardScreen::clearAllocationSheet() {
    if (auto* s = allocationSheet()) s->ClearData();
}

// A dynamic_cast of a null pointer gives null, so a card without a sheet and a sheet of another
// form type look the same to the callers, and loading, saving and clearing the sheet then do
// nothing.
Qv_SO_T01_SAR* TransactionCardScreen::allocationSheet() const { return dynamic_cast<Qv_SO_T01_SAR*>(sheet_.get()); }

void TransactionCardScreen::ShowAllocationSheet(bool totalOnly) {
    HidePickLists();
    if (auto* s = allocationSheet()) s->Disp(totalOnly);
}

void TransactionCardScreen::ShowSupplement() {
    HidePickLists();
    // The calculation takes the supplement form as one of its inputs, so it runs before the
    // supplement appears, and the user sees figures that match the card.
    recalc();
    // Shown modally: the card takes no input until the supplement hides itself again.
    if (supplement_) supplement_->Show(true);
}

// --- tools and panels ---------------------------------------------------------------------------------

void TransactionCardScreen::SetCommand(const std::string& id, std::function<void()> command) {
    // An empty function removes the command, and a tool without a command does nothing when
    // chosen.
    if (command) commands_[id] = std::move(command);
    else commands_.erase(id);
    // command may have been moved from by now, so the lookup in commands_ is what reliably tells
    // whether the tool has an action.
    if (SSActiveToolBars1.hasTool(id)) SSActiveToolBars1.setToolEnabled(id, command != nullptr || commands_.count(id));
}

void TransactionCardScreen::ToolCommand(const std::string& id) {
    // The target is reset before the command runs, not after, so that a command which opens a pick
    // list can set a target of its own. An id without a command is ignored.
    if (list_ && list_->isVisible()) list_->Hide();
    pickTarget_ = -1;
    auto it = commands_.find(id);
    if (it != commands_.end()) it->second();
}

void TransactionCardScreen::setToolAvailable(const std::string& id, bool on) {
    // A request to enable is honoured only when a command exists, so callers can pass their own
    // condition without checking for the command themselves.
    if (SSActiveToolBars1.hasTool(id)) SSActiveToolBars1.setToolEnabled(id, on && HasCommand(id));
}

void TransactionCardScreen::updateKeyTools() {
    // A name or a nonzero number alone already counts as a key. The map button on the card follows
    // the same condition as the map tool, so the two are enabled and disabled together.
    const bool hasKey = !ImT1[0].text().empty() || ImN1[0].value() != 0;
    setToolAvailable("ID_図面設定", hasKey);
    const bool map = HasMapPosition();
    setToolAvailable("ID_地図表示", map);
    if (auto* b = find("CSCmd_Map")) b->setEnabled(map && HasCommand("ID_地図表示"));
}

bool TransactionCardScreen::HasMapPosition() {
    // The map needs three things: map functions switched on, a case key, and something to locate.
    // Both coordinates must be above 0 to count; failing that, a non-blank address or residence
    // text is enough. Boxes a kind does not have read as 0 or empty and simply do not contribute.
    if (!core::session().MapFunctionsEnabled) return false;
    if (ImN1[0].value() == 0 && ImT1[0].text().empty()) return false;
    auto num = [this](int i) { return ImNumber1.exists(i) ? ImNumber1[i].value() : 0.0; };
    auto txt = [this](int i) { return ImText1.exists(i) ? KELMAR::TrimBlanks(ImText1[i].text()) : std::string(); };
    if (num(spec_.latitudeBox) > 0 && num(spec_.longitudeBox) > 0) return true;
    return !txt(spec_.addressBox).empty() || !txt(spec_.residenceBox).empty();
}

void TransactionCardScreen::MenuButton_Click(int index) {
    // All four sections stay on one scroll area; choosing one colours its button and scrolls to
    // its body, without hiding the others. moveOnFrom passes its step numbers here as well, so an
    // index outside 0 to 3 is ignored.
    if (index < 0 || index > 3) return;
    ignoreErrors([&] {
        HidePickLists();
        currentPanel_ = index;
        for (int i = 0; i < 4; ++i) {
            MenuButton[i].setBackColor(i == index ? spec_.chosenSectionColor : kButtonFace);
            MenuButton[i].setForeColor(i == index ? kWhite : kBlack);
        }
        SSScrollMain.ScrollToControl(SSPanelBody[index]);
    });
}

// The target is reset even when no list shows. A pick that still arrives afterwards finds no rule
// for -1 and is dropped, so it cannot land in a box the user has left.
void TransactionCardScreen::HidePickLists() {
    pickTarget_ = -1;
    if (list_ && list_->isVisible()) list_->Hide();
    if (listKan_ && listKan_->isVisible()) listKan_->Hide();
}

// The list pane is the report pages' own (KELMAR::ShowListPane), with the card's section of Kelmar.ini.
void TransactionCardScreen::SetListPaneWidth(bool show) {
    KELMAR::SetListPaneWidth({Spt, PanLeft, Spd, SSActiveToolBars1, name()}, show);
}

void TransactionCardScreen::ShowListPane() {
    if (Spd.MaxRows() <= 0) HidePickLists();
    KELMAR::ShowListPane({Spt, PanLeft, Spd, SSActiveToolBars1, name()}, core::fileSettings().Set01Options[55] == 1);
}

void TransactionCardScreen::OpenListRow(int row) {
    // A row past the last one only moves the active cell and a row below 1 does nothing; neither
    // loads a case. A valid row is opened only after the current case has been saved.
    if (row < 1 || row > Spd.MaxRows()) {
        if (row >= 1) Spd.setActiveCell(Spd.ActiveCol(), row);
        return;
    }
    if (!SaveCurrentCase()) return;
    openRowCase(row);
}

void TransactionCardScreen::openRowCase(int row) {
    // Both search texts are taken before the load and written back after it, so stepping through a
    // result list does not lose the search that produced it.
    const std::string search = imTxtSearch.text(), kanri = ImTxtKanriNo.text();
    ImT1[0].setText(Spd.GetText(2, row));
    ImN1[0].setValue(QvGlobal::LeadingNumber(Spd.GetText(3, row)));
    dispatch([&] { loadCase(ImT1[0].text(), ImN1[0].value()); });
    Spd.setActiveCell(2, row);
    imTxtSearch.setText(search);
    ImTxtKanriNo.setText(kanri);
}

void TransactionCardScreen::StepListRow(const std::string& direction) {
    if (Spd.MaxRows() < 1) return;
    // Stepping starts from the grid's active row, which openRowCase moves along with the case. Any
    // direction other than "LOAD_BACK" steps forward. At either end a message appears and the case
    // stays; an empty list returns silently.
    const int r = Spd.ActiveRow();
    if (direction == "LOAD_BACK") {
        if (r <= 1) {
            forms::MsgBox("最初のデータです。", forms::vbInformation);
            return;
        }
        OpenListRow(r - 1);
    } else {
        if (r >= Spd.MaxRows()) {
            forms::MsgBox("最後のデータです。", forms::vbInformation);
            return;
        }
        OpenListRow(r + 1);
    }
}

void TransactionCardScreen::Spd_LeaveRow(int, int newRow, bool& cancel) {
    // Saving comes first, and a failure cancels the move, so the marked row and the case on the
    // card stay together.
    if (!SaveCurrentCase()) {
        cancel = true;
        return;
    }
    // The upper bound is checked because the grid may report a row beyond the filled ones; leaving
    // for such a row saves the old case but loads nothing.
    if (newRow >= 1 && newRow <= Spd.MaxRows()) openRowCase(newRow);
    if (IsActiveWindow()) Sou_jirei::CalcJitenSyuusei(*this, 0, 0);
}

void TransactionCardScreen::PanSearchDisp_Click(int index) {
    HidePickLists();
    if (index == 1) {
        SetListPaneWidth(false);
    } else if (index == 2) {
        ZpfSearchReDisp(true, "");
    } else if (index == 3) {
        Spd.setMaxRows(0);
        ShowListPane();
        if (spec_.releaseMarksSearched) listSearched_ = true;
    }
}

void TransactionCardScreen::ShowPicturePane(bool show, int widthTwips) {
    ignoreErrors([&] {
        if (show) {
            // A positive width from the caller wins, which is how a remembered width is restored.
            // Otherwise the default depends on the zoom box: 4390 with it ticked, 2925 without.
            const int w = widthTwips > 0 ? widthTwips : (chkZoom.checked() ? kPictureZoomWidth : kPictureWidth);
            Spt.setPaneVisible(2, true);
            Spt.setPaneSize(2, w);
            PanPic.setVisible(true);
        } else {
            Spt.setPaneSize(2, 0);
            PanPic.setVisible(false);
            Spt.setPaneVisible(2, false);
        }
    });
}

// --- unit prices ------------------------------------------------------------------------------

void TransactionCardScreen::ReadCalcSettings() {
    // The settings file lies in the folder of the open valuation file, so another file can have
    // other settings. They are kept as text so that formActivate can tell an absent setting from a
    // stored 0, which both read as number 0.
    const std::string file = fileFolder() + "/JireiOpt.ini";
    tochiSetting_ = QvGlobal::ReadIni("Calc", "Tochi", file);
    tatemonoSetting_ = QvGlobal::ReadIni("Calc", "Tatemono", file);
    ShowUnitPriceNotes();
}

void TransactionCardScreen::ShowUnitPriceNotes() {
    // (setting, amount, area, unit price) of the land and of the building.
    const struct {
        const std::string& setting;
        int amount, area, unit;
    } prices[] = {{tochiSetting_, 6, 10, 7}, {tatemonoSetting_, 8, 28, 9}};
    // A note shows only when the price could have been computed but was not: the setting reads as
    // 0, amount and area are filled and the unit price is 0. With amount 30,000,000 and area 150
    // it appears, and a unit price typed by hand removes it at the next refresh. Boxes the card
    // does not have read as 0, which keeps the note hidden.
    for (int i = 0; i < 2; ++i) {
        if (!UnitPriceNote.exists(i)) continue;
        const auto& p = prices[i];
        auto value = [this](int box) { return ImNumber1.exists(box) ? ImNumber1[box].value() : 0.0; };
        UnitPriceNote[i].setVisible(QvGlobal::LeadingInt(p.setting) == 0 && value(p.unit) == 0 && value(p.amount) != 0 &&
                                    value(p.area) != 0);
    }
}

bool TransactionCardScreen::OpenCalcSettings() {
    SO_T01_OPT dialog;
    dialog.Load();
    const bool stored = dialog.Disp();
    KELMAR::UnloadQuietly(dialog);
    // A dialog closed without storing changes nothing on the card. After storing, the settings are
    // read again before the unit prices are computed from them, and the dependent figures come
    // last.
    if (!stored) return false;
    ReadCalcSettings();
    CalcTochiTanka();
    CalcTatemonoTanka();
    // What follows from the unit prices (★, the price chain, the price level) follows them at once.
    recalc();
    return true;
}

void TransactionCardScreen::ConvertBuildingPriceExTax() {
    if (ImNumber1[8].value() == 0) {
        forms::MsgBox("価格が入力されていません！", forms::vbExclamation);
        return;
    }
    frmDlgTax dialog;
    dialog.Load();
    const bool assigned = dialog.Disp(ImNumber1[8].value());
    // The price is read while the dialog is still loaded, whether or not it was confirmed, and is
    // used only when assigned is true. With 11,000,000 at 10 %, box 8 becomes 10,000,000.
    const double price = dialog.ZikinukiKakaku();
    KELMAR::UnloadQuietly(dialog);
    if (!assigned) return;
    ImNumber1[8].setValue(price);
    recalc();
}

void TransactionCardScreen::OpenFloorAreaRatioCalculator() {
    HidePickLists();
    auto number = [this](int i) { return ImNumber1.exists(i) ? ImNumber1[i].value() : 0.0; };
    KAN_TOKU dialog;
    dialog.Load();
    const bool taken = dialog.Disp(static_cast<std::int16_t>(number(spec_.floorRatioBox)), number(spec_.roadWidthBox), 0,
                                   ImText1.exists(spec_.zoneBox) ? ImText1[spec_.zoneBox].text() : std::string(), 0,
                                   static_cast<std::int16_t>(number(spec_.designatedRatioBox)));
    // The results are taken from the dialog before it is unloaded, and only when the user accepted
    // them. Missing boxes were passed in as 0 or an empty text and are skipped again on the way
    // back.
    if (taken) {
        if (ImNumber1.exists(spec_.floorRatioBox)) ImNumber1[spec_.floorRatioBox].setValue(static_cast<double>(dialog.YousekiRatio()));
        if (ImText1.exists(spec_.zoneBox)) ImText1[spec_.zoneBox].setText(dialog.Youto());
    }
    KELMAR::UnloadQuietly(dialog);
}

void TransactionCardScreen::CalcTochiTanka() {
    CalcTochiTankaByMode(QvGlobal::LeadingInt(tochiSetting_));
}

void TransactionCardScreen::CalcTatemonoTanka() {
    CalcTatemonoTankaByMode(QvGlobal::LeadingInt(tatemonoSetting_));
}

void TransactionCardScreen::CalcTochiTankaByMode(int setting) {
    // While a case is being loaded the stored unit price must stand, so nothing is computed.
    // UnitPrice may return no value, and box 7 then keeps what it holds, including a price typed
    // by hand.
    if (cardLoading()) return;
    ignoreErrors([&] {
        if (auto v = SO_KEISAN::UnitPrice(ImNumber1[6].value(), ImNumber1[10].value(), setting)) ImNumber1[7].setValue(*v);
    });
}

void TransactionCardScreen::CalcTatemonoTankaByMode(int setting) {
    // Same rule as for the land: amount 8 over area 28 gives unit price 9, and no result leaves
    // box 9 unchanged.
    if (cardLoading()) return;
    ignoreErrors([&] {
        if (auto v = SO_KEISAN::UnitPrice(ImNumber1[8].value(), ImNumber1[28].value(), setting)) ImNumber1[9].setValue(*v);
    });
}

// --- viewing information ------------------------------------------------------------------------

void TransactionCardScreen::ClearViewingInfo() {
    // Both ranges include their last index, and indexes without a box are skipped. The lock is not
    // tested here: it is the button disabled in LockViewingInfo that keeps locked information from
    // being cleared.
    for (int i = spec_.viewingFirstText; i <= spec_.viewingLastText; ++i)
        if (ImText1.exists(i)) ImText1[i].setText("");
    for (int i = spec_.viewingFirstNumber; i <= spec_.viewingLastNumber; ++i)
        if (ImNumber1.exists(i)) ImNumber1[i].setValue(0.0);
}

void TransactionCardScreen::LockViewingInfo(bool locked) {
    // Locking also changes the Enter order, because afterCaseNumber passes over the viewing boxes
    // while they refuse typing. The panel colour shows the state.
    viewingLocked_ = locked;
    for (int i = spec_.viewingFirstText; i <= spec_.viewingLastText; ++i)
        if (ImText1.exists(i)) KELMAR::SetControlReadOnly(ImText1[i], locked);
    for (int i = spec_.viewingFirstNumber; i <= spec_.viewingLastNumber; ++i)
        if (ImNumber1.exists(i)) KELMAR::SetControlReadOnly(ImNumber1[i], locked);
    SSPanel3.setBackColor(locked ? kLockedPanel : kUnlockedPanel);
    if (auto* clear = find("CSCmdBtn2", 6)) clear->setEnabled(!locked);
}

bool TransactionCardScreen::CheckPrefCityCodes() {
    const bool ok = ImNumber1[spec_.prefectureBox].value() != 0 && ImNumber1[spec_.municipalityBox].value() != 0;
    if (!ok) forms::MsgBox("事例地の県コードまたは市区町村コードを入力してください。", forms::vbInformation);
    return ok;
}

// --- environment-condition defaults -----------------------------------------------------------

void TransactionCardScreen::SaveEnvironmentDefaults() {
    if (forms::MsgBox("環境条件の規定値として保存します。\r\nよろしいですか？", forms::vbOKCancel | forms::vbQuestion) !=
        forms::vbOK)
        return;
    // The defaults lie in the program folder and so serve all valuation files, unlike the
    // calculation settings. The section carries the form's name, which keeps cards sharing one
    // file apart. LoadEnvironmentDefaults builds the same section and key names, so the two
    // methods must change together.
    const std::string file = QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + spec_.environmentFile;
    const std::string section = name() + "-環境";
    for (int i : spec_.environmentTexts)
        if (ImText1.exists(i)) QvGlobal::WriteIni(section, "ImText1(" + std::to_string(i) + ")", file, ImText1[i].text());
    const int n = spec_.environmentNumber;
    if (ImNumber1.exists(n))
        QvGlobal::WriteIni(section, "ImNumber1(" + std::to_string(n) + ")", file, ImNumber1[n].text());
}

void TransactionCardScreen::LoadEnvironmentDefaults() {
    const std::string file = QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + spec_.environmentFile;
    if (!QvGlobal::FileExists(file)) {
        forms::MsgBox("保存済の環境条件規定値はありません！", forms::vbInformation);
        return;
    }
    if (forms::MsgBox("環境条件の規定値を読込ます。\r\nよろしいですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
        return;
    const std::string section = name() + "-環境";
    // Every listed box is overwritten with what the file gives, even if the user had already
    // filled it; that is why the question comes first.
    for (int i : spec_.environmentTexts)
        if (ImText1.exists(i)) ImText1[i].setText(QvGlobal::ReadIni(section, "ImText1(" + std::to_string(i) + ")", file));
    const int n = spec_.environmentNumber;
    if (ImNumber1.exists(n)) {
        const std::string v = QvGlobal::ReadIni(section, "ImNumber1(" + std::to_string(n) + ")", file);
        ImNumber1[n].setValue(forms::NumberFormat::parse(v).value_or(0.0));
    }
}

// --- pick lists, Enter and double-clicks --------------------------------------------------------

const PickRule* TransactionCardScreen::pickRuleOf(int box) const {
    // The first rule for a box wins, so a second rule with the same box number would never be
    // used.
    for (const PickRule& r : pickRules_)
        if (r.box == box) return &r;
    return nullptr;
}

namespace {

// The file of a code or case-master list ("%02d" the default prefecture).
std::string pickListPath(const PickRule& rule) {
    std::string folder = rule.source == PickSource::CodeList ? core::folders().UnifiedCodeFolder
                                                              : core::folders().CaseMasterFolder;
    char file[64];
    // rule.file is the format string: a "%02d" in it is replaced by the default prefecture, 5
    // becoming "05", and a name without a placeholder comes out unchanged. The buffer cuts the
    // name at 63 characters.
    std::snprintf(file, sizeof file, rule.file, QvGlobal::LeadingInt(core::openFile().DefaultPrefectureCode));
    return QvGlobal::AddPathSeparator(folder) + file;
}

}  // namespace

void TransactionCardScreen::openPickList(const PickRule& rule) {
    // Master rules use list_, the others listKan_. Neither pointer is tested here, so the caller
    // makes sure that both windows exist, as textGotFocus does.
    if (rule.source == PickSource::Master) {
        list_->GET_MST(rule.list);
        return;
    }
    listKan_->List1.setBackColor(kTealList);
    listKan_->GET_MST(pickListPath(rule), rule.kind, rule.width, name(), true, 0, 0);
}

void TransactionCardScreen::typedViewingAppraiser() {
    const PickRule* rule = pickRuleOf(spec_.viewingAppraiserText);
    // Finds the code for a name typed by hand. Rows are compared after the same cut to the rule's
    // width that writePick applies for PickWrite::Bytes, so a name taken from the list is found
    // again.
    if (!rule || rule->source == PickSource::Master || !ImNumber1.exists(spec_.viewingAppraiserCode)) return;
    masters::CaseMasterListRequest list;
    list.path = pickListPath(*rule);
    list.type = rule->kind;
    list.width = rule->width;
    // A name the list does not hold leaves the code as it is: the box beside it takes a code typed.
    if (const auto row = masters::rowOfTypedWord(list, ImText1[spec_.viewingAppraiserText].text(),
                                                 [&](const std::string& r) { return leadingBytes(r, rule->width); }))
        ImNumber1[spec_.viewingAppraiserCode].setValue(masters::rowCode(*row));
}

void TransactionCardScreen::textGotFocus(int index) {
    // The box's list is open already; one put away (a click outside, Escape) opens again.
    if (pickTarget_ == index && ((list_ && list_->isVisible()) || (listKan_ && listKan_->isVisible()))) return;
    // A locked box clears the target but opens nothing. Otherwise both list windows are placed at
    // the box, since which one is needed follows only from the rule looked up below.
    pickTarget_ = -1;
    if (ImText1[index].locked() || !list_ || !listKan_) return;
    HidePickLists();
    list_->SetPos(ImText1[index], false);
    int col = 0, row = 0;
    listKan_->SetPos(ImText1[index], false, col, row, 0, 0, false);
    const PickRule* rule = pickRuleOf(index);
    if (!rule) return;
    // Set after HidePickLists, which resets it, and before the list opens, so that a pick and the
    // two hooks around the opening already find the right box.
    pickTarget_ = index;
    beforePickList(index);
    openPickList(*rule);
    afterPickListOpened(index);
}

void TransactionCardScreen::ReopenPickList(int box) {
    // Clearing the target defeats the early return of textGotFocus, which would otherwise keep an
    // open list with its old contents.
    pickTarget_ = -1;
    textGotFocus(box);
}

void TransactionCardScreen::writePick(const PickRule& rule, const std::string& item) {
    forms::TextBox& box = ImText1[rule.box];
    // Item keeps the whole row without its trailing blanks, Bytes keeps the leading column, and
    // Code writes the row's number as text. A row code that is no whole number is written as "0".
    switch (rule.write) {
    case PickWrite::Item: box.setText(trimRight(item)); break;
    case PickWrite::Bytes: box.setText(leadingBytes(item, rule.width)); break;
    case PickWrite::Code: box.setText(std::to_string(text::wholeNumber<long>(masters::rowCode(item)).value_or(0))); break;
    }
}

void TransactionCardScreen::pr_fmListBox_ListEnter(const std::string& text) {
    // The target is copied and then reset before the focus moves on. Focusing the next box can
    // open that box's own list and set a new target, which a later reset would wipe out.
    const int target = pickTarget_;
    if (target == kTargetCaseName) {
        ImT1[0].setText(trimRight(text));
        pickTarget_ = -1;
        QvGlobal::FocusControl(*this, ImN1[0]);
        return;
    }
    if (target == 1001) {
        ImT1[1].setText(trimRight(text));
        pickTarget_ = -1;
        QvGlobal::FocusControl(*this, ImN1[1]);
        return;
    }
    const PickRule* rule = target >= 0 ? pickRuleOf(target) : nullptr;
    // A pick is accepted only if the target's rule belongs to this list window; a leftover target
    // of the other kind closes the lists and writes nothing.
    if (!rule || rule->source != PickSource::Master || !ImText1.exists(target)) {
        HidePickLists();
        return;
    }
    writePick(*rule, text);
    pickTarget_ = -1;
    afterPick(target, text);
    moveOnFrom({'T', target});
}

void TransactionCardScreen::pr_fmListBox_KAN_ListEnter(const std::string& text) {
    // Grid picks go to the row active at the moment of the pick, as no row was remembered when the
    // list opened. Anything that moves the active cell while a list is open would therefore
    // redirect the pick.
    const int target = pickTarget_;
    forms::Grid& g = factorGrid();
    if (target == kTargetCondition) {
        g.SetText(1, g.ActiveRow(), KELMAR::TrimBlanks(text));
        pickTarget_ = -1;
        recalc();
        return;
    }
    if (target == kTargetItem) {
        // One pick fills two cells: the item text, cut to 30 bytes, and its code as a whole
        // number, 0 if the row has none.
        g.SetText(3, g.ActiveRow(), leadingBytes(text, 30));
        g.SetText(2, g.ActiveRow(), std::to_string(text::wholeNumber<long>(masters::rowCode(text)).value_or(0)));
        pickTarget_ = -1;
        recalc();
        return;
    }
    if (target == kTargetPrefecture) {
        // Moving on to the municipality box opens its list through numberGotFocus, and that list's
        // file is chosen by the prefecture. The code has to be written before the focus moves, or
        // the list of the previous prefecture would open.
        ImNumber1[spec_.prefectureBox].setValue(masters::rowCode(text));
        pickTarget_ = -1;
        QvGlobal::FocusControl(*this, ImNumber1[spec_.municipalityBox]);
        return;
    }
    if (target == kTargetPrefecture + 1) {
        ImNumber1[spec_.municipalityBox].setValue(masters::rowCode(text));
        pickTarget_ = -1;
        if (ImText1.exists(spec_.appraiserBox)) QvGlobal::FocusControl(*this, ImText1[spec_.appraiserBox]);
        return;
    }
    const PickRule* rule = target >= 0 ? pickRuleOf(target) : nullptr;
    if (!rule || rule->source == PickSource::Master || !ImText1.exists(target)) {
        HidePickLists();
        return;
    }
    writePick(*rule, text);
    pickTarget_ = -1;
    afterPick(target, text);
    moveOnFrom({'T', target});
}

forms::Control* TransactionCardScreen::boxOf(const BoxRef& b) const {
    // 'T' stands for ImText1, 'N' for ImNumber1 and 'K' for ImT1. A box the card does not have
    // gives null, so the Enter chains may name boxes that only some kinds create.
    if (b.array == 'T' && ImText1.exists(b.index)) return &ImText1[b.index];
    if (b.array == 'N' && ImNumber1.exists(b.index)) return &ImNumber1[b.index];
    if (b.array == 'K' && ImT1.exists(b.index)) return &ImT1[b.index];
    return nullptr;
}

void TransactionCardScreen::focusBox(const BoxRef& box) {
    if (forms::Control* c = boxOf(box)) QvGlobal::FocusControl(*this, *c);
}

forms::Control* TransactionCardScreen::enterTarget(const forms::Control& from) const {
    auto box = [this](const BoxRef& b) { return boxOf(b); };
    const std::string& name = from.name();
    const int i = from.index();
    // The key boxes: name to number, and on to the first box of the card.
    if (name == "ImT1" && ImN1.exists(i)) return &ImN1[i];
    if (name == "ImN1") return i == 1 ? afterCaseNumber() : box({'N', spec_.prefectureBox});
    // Tells where Enter leads without moving there. The order of search is the special steps, then
    // enterOrder_, then the next index of the same array. moveOnFrom searches in the same order
    // and does the moving, so a change to one has to be made in the other.
    BoxRef ref{name == "ImText1" ? 'T' : name == "ImNumber1" ? 'N' : '\0', i};
    if (!ref.array) return nullptr;
    for (const EnterStep& e : enterSteps_)
        if (e.from == ref) {
            // For a step that depends on the option, Option1[0] chooses between the two
            // destinations.
            const BoxRef& to = e.onOption && !Option1[0].value() ? e.otherTo : e.to;
            // The last box of a chain: Enter stays in it.
            return to.index < 0 ? const_cast<forms::Control*>(&from) : box(to);
        }
    if (auto it = enterOrder_.find(ref); it != enterOrder_.end()) return box(it->second);
    return box({ref.array, i + 1});
}

void TransactionCardScreen::moveOnFrom(const BoxRef& from) {
    // A step can do more than move: it may recalculate, or bring up another section before the
    // focus goes there. A step that is neither kRecalc nor positive does nothing extra, so section
    // 0 cannot be asked for this way. A negative destination leaves the focus where it is.
    for (const EnterStep& e : enterSteps_) {
        if (!(e.from == from)) continue;
        const bool first = !e.onOption || Option1[0].value();
        const int step = first ? e.step : e.otherStep;
        if (step == kRecalc) recalc();
        else if (step > 0) MenuButton_Click(step);
        if (const BoxRef& to = first ? e.to : e.otherTo; to.index >= 0) focusBox(to);
        return;
    }
    auto it = enterOrder_.find(from);
    if (it != enterOrder_.end()) {
        focusBox(it->second);
        return;
    }
    focusBox({from.array, from.index + 1});
}

void TransactionCardScreen::textKeyDown(int index, int& key) {
    if (key != forms::vbKeyReturn) return;
    if (ImText1[index].multiLine()) return;  // a line break
    key = 0;
    // In a locked box the key is already used up, so Enter neither moves on nor reaches another
    // handler.
    if (ImText1[index].locked()) return;
    moveOnFrom({'T', index});
}

void TransactionCardScreen::numberKeyDown(int index, int& key) {
    if (key != forms::vbKeyReturn) return;
    key = 0;
    if (ImNumber1[index].locked()) return;
    recalc();
    moveOnFrom({'N', index});
}

void TransactionCardScreen::textDblClickDefault(int index) {
    // Only boxes entered in registerLists_ react. The text is registered before the list is
    // fetched. For a pick to be accepted, the box also needs a Master rule in pickRules_, since
    // pr_fmListBox_ListEnter looks the target up there.
    auto it = registerLists_.find(index);
    if (it == registerLists_.end()) return;
    KELMAR::RegisterMasterText(it->second, ImText1[index].text());
    if (!list_) return;
    HidePickLists();
    list_->SetPos(ImText1[index], false);
    list_->GET_MST(it->second);
    pickTarget_ = index;
}

void TransactionCardScreen::numberGotFocus(int index) {
    HidePickLists();
    if (!listKan_) return;
    int col = 0, row = 0;
    listKan_->SetPos(ImNumber1[index], false, col, row, 0, 0, false);
    if (index == spec_.prefectureBox || index == spec_.municipalityBox) openCodeList(index);
}

void TransactionCardScreen::openCodeList(int box) {
    const bool prefecture = box == spec_.prefectureBox;
    // The municipality list is a separate file for each prefecture: code 13 opens MST_003_13.MDB.
    // The prefecture box is thus read at the moment of opening.
    std::string file = prefecture ? "MST_002.MDB"
                                  : "MST_003_" + twoDigits(ImNumber1[spec_.prefectureBox].value()) + ".MDB";
    listKan_->List1.setBackColor(kTealList);
    listKan_->GET_MST(QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + file, 2, prefecture ? 8 : 20,
                      name(), true, 0, 0);
    pickTarget_ = kTargetPrefecture + (prefecture ? 0 : 1);
    if (prefecture && ImNumber1[box].value() == 0) {
        // With no prefecture entered yet, the default one is marked in the list. Codes start at 1
        // and list positions at 0, so prefecture 13 is position 12; the box itself stays 0 until
        // the user picks.
        const int def = QvGlobal::LeadingInt(core::openFile().DefaultPrefectureCode);
        if (def >= 1) listKan_->Preselect(def - 1);
    }
}

void TransactionCardScreen::numberDblClickDefault(int index) {
    if (index == spec_.starBox && ImNumber1.exists(7)) {
        ImNumber1[spec_.starBox].setValue(ImNumber1[7].value());
    } else if (index >= 2 && index <= 4) {
        // Boxes 2, 3 and 4 receive today's era year, month and day, so index - 2 selects the
        // pattern. Only the first ten characters of the current time, the date, are used.
        static const char* const patterns[] = {"e", "m", "d"};
        const std::string today = QvGlobal::NowText().substr(0, 10);
        ImNumber1[index].setValue(QvGlobal::LeadingNumber(KELMAR::FormatEraDate(today, patterns[index - 2])));
    } else if (index == spec_.prefectureBox || index == spec_.municipalityBox) {
        // Goes through the focus handler to open the code list and set pickTarget_ again, so that
        // the next pick refills the box emptied here.
        numberGotFocus(index);
        ImNumber1[index].setValue(0.0);
        if (listKan_) listKan_->ShowForm(false, 0);
    }
}

// --- factor grid ----------------------------------------------------------------------------------

void TransactionCardScreen::factorGridLeaveCell(int, int, int newCol, int newRow) {
    // Leaving a cell recalculates first, so the figures are current even when the new position is
    // no data column and no list opens.
    recalc();
    if (newCol < 1) return;
    openFactorPickList(newCol, newRow);
}

void TransactionCardScreen::openFactorPickList(int newCol, int newRow) {
    HidePickLists();
    forms::Grid& g = factorGrid();
    if (!listKan_) return;
    if (newCol == 1) {
        pickTarget_ = kTargetCondition;
        listKan_->ScreenHeight(2000);
        listKan_->ScreenWidth(1000);
        listKan_->List1.setBackColor(kTealList);
        int col = 1, r = newRow;
        listKan_->SetPos(g, false, col, r, 0, 0, false);
        listKan_->List1.Clear();
        // The names offered here are written into column 1 and later looked up by itemCodeFile, so
        // a name it does not know leaves column 2 without an item list.
        for (int i = 0; i < SO_KEISAN::kCardGroupCount; ++i) listKan_->AddItem(SO_KEISAN::kGroupNames[i]);
        listKan_->ShowForm(false, 0);
    } else if (newCol == 2) {
        pickTarget_ = kTargetItem;
        listKan_->List1.Clear();
        listKan_->List1.setBackColor(kTealList);
        // The item list depends on the condition in the same row. Without a known condition the
        // method ends here with no list showing, so the user has to pick the condition first.
        const char* file = itemCodeFile(KELMAR::TrimBlanks(g.GetText(1, newRow)));
        if (!file) return;
        int col = 2, r = newRow;
        listKan_->SetPos(g, false, col, r, 2500, 3000, false);
        listKan_->GET_MST(QvGlobal::AddPathSeparator(core::folders().UnifiedCodeFolder) + file, 7, 30, name(), false, 0, 0);
    }
}

void TransactionCardScreen::ShiftHoseiRows(int from, bool insert) {
    forms::Grid& g = factorGrid();
    auto copyRow = [&g](int src, int dst) {
        for (int c = 1; c <= kFactorCols; ++c) {
            const std::string t = g.GetText(c, src);
            const bool number = c == 2 || c == 5;
            // In the code and rate columns a text that counts as 0 is copied as blank, so an
            // unused row does not turn into a row of zeros when it is shifted.
            g.SetText(c, dst, number && QvGlobal::LeadingNumber(t) == 0 ? std::string() : t);
        }
    };
    if (insert) {
        // Rows move from the bottom up, so a row is copied before it is overwritten. Inserting at
        // 3 copies 11 to 12, then 10 to 11, down to 3 to 4, and clears 3; what row 12 held is
        // lost.
        for (int k = kFactorRows - 1; k >= from; --k) copyRow(k, k + 1);
        for (int c = 1; c <= kFactorCols; ++c) g.SetText(c, from, "");
    } else {
        // Deleting works from the top down for the same reason: deleting 3 copies 4 to 3 up to 12
        // to 11 and then blanks row 12.
        for (int k = from; k <= kFactorRows - 1; ++k) copyRow(k + 1, k);
        for (int c = 1; c <= kFactorCols; ++c) g.SetText(c, kFactorRows, "");
    }
}

void TransactionCardScreen::InsertFactorRow() {
    HidePickLists();
    const int r = factorGrid().ActiveRow();
    if (r < 1 || r > kFactorRows) return;
    // The row number as "###" formats it: no padding.
    if (forms::MsgBox(std::to_string(r) + "行目に行を挿入しても良いですか？", forms::vbOKCancel | forms::vbQuestion) == forms::vbOK)
        ShiftHoseiRows(r, true);
    recalc();
}

void TransactionCardScreen::DeleteFactorRow() {
    HidePickLists();
    const int r = factorGrid().ActiveRow();
    if (r < 1 || r > kFactorRows) return;
    // The question is skipped when DeleteHoseiRow has switched it off. A refusal returns before
    // the rows or the figures are touched.
    if (askRowDelete_) {
        if (forms::MsgBox(std::to_string(r) + "行目を削除しても良いですか？", forms::vbOKCancel | forms::vbQuestion) !=
            forms::vbOK)
            return;
    }
    ShiftHoseiRows(r, false);
    recalc();
}

void TransactionCardScreen::DeleteHoseiRow(long row) {
    forms::Grid& g = factorGrid();
    if (row < 1 || row > g.DataRowCnt()) return;
    // DeleteFactorRow acts on the grid's active row, so the wanted row is made active first; a
    // column below 1 is replaced by 1 to give a data cell.
    g.setActiveCell(g.ActiveCol() < 1 ? 1 : g.ActiveCol(), static_cast<int>(row));
    // The question is off only for this one call and comes back on both ways out, by return and by
    // exception. Otherwise the user's next deletion would go through unasked.
    askRowDelete_ = false;
    try {
        DeleteFactorRow();
    } catch (...) {
        askRowDelete_ = true;
        throw;
    }
    askRowDelete_ = true;
}

}  // namespace cases
