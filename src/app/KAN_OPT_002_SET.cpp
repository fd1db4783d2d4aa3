/*
 * Edits the allowed ranges for income-method figures, one settings file per land class, and checks
 * cases against them. The three setting grids are shared by all classes: choosing another class
 * saves the grids under the old one and then loads the new one. A check run saves the grids first,
 * because Check_Case compares against the file and not the screen. The calling form's name decides
 * which cases are checked, and each figure out of range adds a line to the check list, which can
 * be printed. The flags running_ and stop_ link the run with the stop button and with closing the
 * window.
 */
#include "app/KAN_OPT_002_SET.h"
#include "cases/ui/income_cards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <unistd.h>

#include "app/income_check_print.h"
#include "app/income_check_settings.h"
#include "caselist/ui/list_batch_tools.h"
#include "cases/case_db.h"
#include "cases/case_state.h"
#include "cases/case_values.h"
#include "cases/direct_method_cases.h"
#include "core/common/kelmar_text.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/window_pos.h"
#include "core/db/kelmar_db.h"
#include "core/grid/cla_spread.h"
#include "core/grid/cls_focus.h"
#include "exchange/ui/KAN_WizOPT_002.h"
#include "masters/master_spec.h"
#include "masters/pick_rows.h"
#include "masters/pickers.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_target.h"
#include "output/window_picture_print.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/profile/ini_file.h"
#include "platform/text/cp932.h"
#include "store/creator.h"
#include "store/registry.h"
#include "platform/text/whole_number.h"

namespace {

// "ID_収益チェック" of the direct-method card and of its case list opens this window with the
// land's use word.
const bool incomeCheckOpeners = [] {
    // The window lives for this one call. Disp blocks until the user leaves, so caller needs to
    // stay valid only that long.
    const auto open = [](forms::Form& caller, const std::string& useWord) {
        KAN_OPT_002_SET window;
        window.Load();
        window.Disp(&caller, useWord);
        window.Unload();
    };
    // Registered while static objects are initialised, so neither the card nor the list has to
    // include this window.
    cases::ui::incomeCheckOpener() = open;
    KAN_JireiIchiran::IncomeCheckOpener() = open;
    return true;
}();

constexpr forms::Color kOlive = forms::rgb(95, 101, 39);
constexpr forms::Color kLightGrey = forms::rgb(224, 224, 224);
constexpr forms::Color kOptWhite = forms::rgb(255, 255, 255);
constexpr forms::Color kGreyCell = forms::rgb(192, 192, 192);
constexpr forms::Color kTeal = forms::rgb(0, 128, 128);

using income_check::SettingCell;


// Rows and columns of each setting grid.
constexpr int kGridRows[] = {17, 7, 4};
// Both arrays are indexed by grid number: 17 x 5, 7 x 15 and 4 x 5 cells. Rows and columns count
// from 1; row 0 and column 0 hold the headings.
constexpr int kGridCols[] = {5, 15, 5};

// The table of setting cells is the one source for which cells take input: buildGrids unlocks the
// same cells that Return stops at.
bool isInputCell(int grid, int row, int col) {
    for (const SettingCell& c : income_check::SettingCells())
        if (c.grid == grid && c.row == row && c.col == col) return true;
    return false;
}

std::string format(const char* pattern, long n) {
    char s[32];
    std::snprintf(s, sizeof s, pattern, n);
    return s;
}

// A number in the digits-only pattern of the labels ("######"): rounded, no padding, 0 as nothing.
std::string digits(double n) {
    // Rounded before the test for 0, so 0.4 also gives an empty text, while 12.0 gives "12".
    const long v = std::lround(n);
    return v == 0 ? std::string() : std::to_string(v);
}

// The short classes of the income-price list's column 2.
std::string classOfListWord(const std::string& word) {
    if (word == "住宅") return "住宅地";
    if (word == "商業") return "商業地";
    if (word == "工業") return "工業地";
    if (word == "大工") return "大規模";
    if (word == "ｺﾞﾙﾌ") return "ゴルフ場";
    return {};
}

// The caller's list may be a single control or the first of a control array, so both are looked
// up. The result is null when neither exists or the control is not a grid.
forms::Grid* callerGrid(forms::Form& caller) {
    forms::Control* c = caller.find("vaSpread1", -1);
    if (!c) c = caller.find("vaSpread1", 0);
    return dynamic_cast<forms::Grid*>(c);
}

bool ticked(const std::string& text) { return text == "1" || text == "True" || text == "-1"; }

}  // namespace



KAN_OPT_002_SET::KAN_OPT_002_SET() : Form("KAN_OPT_002_SET", "設定") {
    setSize(15000, 10500);
    for (int i = 0; i < 3; ++i) spd_[i] = std::make_unique<core::ClaSpread>();
    buildToolbar();
    for (const auto& c : income_check::LandClasses()) Combo1.AddItem(c);
    Combo1.setStyle(2);
    SSCommand1.add(0).setCaption("　設定値");
    SSCommand1.add(1).setCaption("　 チェック");
    SSPanel1.add(0);
    SSPanel1.add(1);
    Label1.add(0).setCaption("収益還元法適用数値検討");
    Label1[0].setFont(Label1[0].fontName(), 14, true);
    Label1.add(1).setCaption("宅地区分：");
    CsCmdOK.setCaption("チェック開始");
    CsCmdCancel.setCaption("閉じる");
    CSCmdBtn1.add(2).setCaption("印刷");
    CSCmdBtn1.add(6).setCaption("チェック開始");
    CSCmdBtn1.add(7).setCaption("印刷");
    CSCmdBtn1.add(8).setCaption("中止");
    CSCmdBtn1[8].setEnabled(false);
    for (forms::Button* b : {&CsCmdOK, &CsCmdCancel, &CSCmdBtn1[2], &CSCmdBtn1[6], &CSCmdBtn1[7], &CSCmdBtn1[8]})
        b->setSize(1500, 420);
    Text1.setLocked(true);
    // Hidden until a prefecture or municipality cell is entered; see cellEntered.
    List1.setVisible(false);
    buildGrids();
    vaSpread2.setMaxCols(1);
    vaSpread2.setMaxRows(0);
    // The heading is also read back as the title of the printed check list.
    vaSpread2.SetText(1, 0, "チェックリスト 　　　※ここに表示される内容は、必ずしもエラーではありません。");
    vaSpread2.setColWidth(1, 120);
    vaSpread2.setCol(1);
    vaSpread2.setRow(-1);
    vaSpread2.setLock(true);
    buildLayout();

    Combo1.onClick = [this] { ChangeClass(); };
    SSCommand1.onClick([this](int i) { ShowTab(i); });
    // One question shared by the two start buttons, so both ask before a run.
    auto confirm = [] {
        return forms::MsgBox("収益チェックを行います。\r\nよろしいですか？", forms::vbOKCancel | forms::vbQuestion) ==
               forms::vbOK;
    };
    CsCmdOK.onClick = [this, confirm] {
        if (!confirm()) return;
        // The check tab is brought up first, so that progress, messages and the stop button are in
        // view during the run.
        ShowTab(1);
        Check_Start();
    };
    CsCmdCancel.onClick = [this] { ToolCommand("ID_戻る"); };
    CSCmdBtn1.onClick([this, confirm](int i) {
        if (i == 6) {
            if (confirm()) Check_Start();
        } else if (i == 7) {
            PrintCheckList();
        } else if (i == 8) {
            // Just sets the flag: the run notices it between two cases, so the case in hand is
            // finished.
            stop_ = true;
        } else if (i == 2) {
            PrintWindowPicture();
        }
    });
    List1.onClick = [this] { pickRegion(); };
    for (int g = 0; g < 3; ++g) {
        vaSpread1[g].onKeyDown = [this, g](int& key, int) {
            if (key != forms::vbKeyReturn) return;
            // Clearing the key keeps the grid from handling Return itself; Next_Input_Cell decides
            // where to go.
            key = 0;
            Next_Input_Cell(g);
        };
        vaSpread1[g].onLeaveCell = [this, g](int, int, int newCol, int newRow, bool&) { cellEntered(g, newCol, newRow); };
        // A click on the cell that is already active leaves no cell, so it is handled here too;
        // this brings back a pick list that was closed by a choice.
        vaSpread1[g].onClick = [this, g] { cellEntered(g, vaSpread1[g].ActiveCol(), vaSpread1[g].ActiveRow()); };
    }
    onLoad = [this] { formLoad(); };
    onUnload = [this] { formUnload(); };
    onQueryUnload = [this](bool& cancel, int) {
        // Closing during a run asks it to stop and keeps the window, because the run still uses
        // its controls. The user closes again once the run has ended.
        if (running_) {
            stop_ = true;
            cancel = true;
        }
    };
}

KAN_OPT_002_SET::~KAN_OPT_002_SET() = default;

void KAN_OPT_002_SET::buildToolbar() {
    auto& tb = ssToolBars;
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_初期値へ戻す", "初期値へ戻す");
    tb.addTool("ID_初期値へ登録", "初期値へ登録");
    tb.addTool("ID_ファイル複写", "ファイル複写");
    tb.addTool("ID_ファイル復元", "ファイル復元");
    tb.addTool("ID_ﾊﾞｰｼﾞｮﾝ情報", "ﾊﾞｰｼﾞｮﾝ情報");
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_戻る"});
    tb.addMenu("ID_編集", "編集(&E)", {"ID_初期値へ戻す", "ID_初期値へ登録", "", "ID_ファイル複写", "ID_ファイル復元"});
    tb.addMenu("ID_ﾍﾙﾌﾟ", "ﾍﾙﾌﾟ(&H)", {"ID_ﾊﾞｰｼﾞｮﾝ情報"});
    tb.addBand("menu", {"ID_ﾌｧｲﾙ", "ID_編集", "ID_ﾍﾙﾌﾟ"}, true);
    tb.addBand("tools", {"ID_戻る", "", "ID_初期値へ戻す", "ID_初期値へ登録", "", "ID_ファイル複写", "ID_ファイル復元"});
    // Copy and restore are offered only when the wizard is available; ToolCommand tests the same
    // again before starting it.
    tb.setToolEnabled("ID_ファイル複写", KAN_WizOPT_002::Available());
    tb.setToolEnabled("ID_ファイル復元", KAN_WizOPT_002::Available());
    tb.onCommand = [this](const std::string& id) { ToolCommand(id); };
}

void KAN_OPT_002_SET::buildGrids() {
    for (int g = 0; g < 3; ++g) {
        auto& grid = vaSpread1.add(g);
        grid.setMaxCols(kGridCols[g]);
        grid.setMaxRows(kGridRows[g]);
        grid.setEditEnterAction(0);
        grid.setImeOpen(false);
        // Every cell is grey and takes no input unless it is an input cell.
        grid.setCol(-1);
        grid.setRow(-1);
        grid.setLock(true);
        grid.setBackColor(kGreyCell);
    }
    // Turns one cell into a number field and undoes the general lock and grey for it. Note the
    // order of the limits: max comes before min.
    auto number = [&](int g, int row, int col, double max, double min, int places) {
        auto& grid = vaSpread1[g];
        grid.setCol(col);
        grid.setRow(row);
        grid.setCellType(forms::CellTypeFloat);
        grid.setTypeFloatDecimalPlaces(places);
        grid.setTypeFloatMax(max);
        grid.setTypeFloatMin(min);
        grid.setTypeFloatSeparator(true);
        grid.setTypeHAlign(1);
        grid.setLock(false);
        grid.setBackColor(forms::kDefaultColor);
    };
    // The order of the tests matters. In grid 0, column 4 (prefecture) takes whole numbers 0 to 99
    // and column 5 (municipality) 0 to 999. In grid 2, row 4 is a rate with two decimals and must
    // be caught before the whole-number prices of the other rows. The rest take two decimals up to
    // 9999999 either side of 0.
    for (const SettingCell& c : income_check::SettingCells()) {
        if (c.grid == 0 && c.col == 4) number(0, c.row, c.col, 99, 0, 0);
        else if (c.grid == 0 && c.col == 5) number(0, c.row, c.col, 999, 0, 0);
        else if (c.grid == 2 && c.row == 4) number(2, c.row, c.col, 99.99, -99.99, 2);
        else if (c.grid == 2) number(2, c.row, c.col, 999999999, 0, 0);
        else number(c.grid, c.row, c.col, 9999999, -9999999, 2);
        vaSpread1[c.grid].SetText(c.col, c.row, c.initial);
    }
    // Grid 0.
    auto& g0 = vaSpread1[0];
    g0.SetText(1, 0, "設定値");
    g0.AddCellSpan(1, 0, 3, 1);
    g0.SetText(4, 0, "市区町村");
    g0.AddCellSpan(4, 0, 2, 1);
    const char* const heads0[] = {" 支払賃料（基準階） （円/ｍ2）", "", "", "", "", "敷金（月）", "権利金（月）",
                                  "一時金の運用利回り（％）", "償却期間（年）", "修繕費（％）",
                                  "維持管理費（％）　共益費あり", "　　　　　　　　共益費なし",
                                  "建物の評価割合（％）　非堅固(W,LS)", "　　　　　　　　　　堅　固 (S～)", "空席率A（％）",
                                  "基本利率（％）", "賃料の変動率（％）"};
    // Column 2 holds just the "～" between the two ends of a range in columns 1 and 3.
    for (int r = 1; r <= 17; ++r) {
        g0.SetText(0, r, heads0[r - 1]);
        g0.SetText(2, r, "～");
    }
    // Row 1 is the rent range common to all places; rows 2 to 5 are ranges for a named
    // municipality.
    g0.SetText(4, 1, "（共通）");
    g0.setColWidth(0, 34);
    for (int c : {1, 3}) g0.setColWidth(c, 12);
    g0.setColWidth(2, 3);
    g0.setColWidth(4, 10);
    g0.setColWidth(5, 10);
    // Grid 1: the structure of each group in row 0, read back by the check.
    auto& g1 = vaSpread1[1];
    // Each structure takes three columns: lower end, "～", upper end. Group 5 therefore has columns
    // 13, 14 and 15.
    for (int g = 1; g <= 5; ++g) {
        g1.SetText(3 * g - 2, 0, income_check::Structures()[static_cast<std::size_t>(g - 1)]);
        g1.AddCellSpan(3 * g - 2, 0, 3, 1);
        for (int r = 1; r <= 7; ++r) g1.SetText(3 * g - 1, r, "～");
        g1.setColWidth(3 * g - 2, 7);
        g1.setColWidth(3 * g - 1, 3);
        g1.setColWidth(3 * g, 7);
    }
    const char* const heads1[] = {"経済的耐用年数　躯体", "　　　　　　　　仕上", "　　　　　　　　設備",
                                  "割合　　　　　　躯体", "　　　　　　　　仕上", "　　　　　　　　設備",
                                  "未収入期間（年）"};
    for (int r = 1; r <= 7; ++r) g1.SetText(0, r, heads1[r - 1]);
    g1.setColWidth(0, 24);
    // Grid 2.
    auto& g2 = vaSpread1[2];
    for (int c = 1; c <= 5; ++c) {
        g2.SetText(c, 0, income_check::Structures()[static_cast<std::size_t>(c - 1)]);
        g2.SetText(c, 2, "～");
        g2.setColWidth(c, 12);
    }
    g2.SetText(0, 1, "建築単価（円／㎡）");
    g2.SetText(0, 4, "設計管理料率（％）");
    g2.setColWidth(0, 24);
    // Headings left empty show nothing rather than the grid's letters and numbers; each grid
    // shows all its rows, the scrolling area scrolls them together.
    for (int g = 0; g < 3; ++g) {
        auto& grid = vaSpread1[g];
        for (int c = 1; c <= kGridCols[g]; ++c)
            if (grid.GetText(c, 0).empty()) grid.SetText(c, 0, " ");
        for (int r = 1; r <= kGridRows[g]; ++r)
            if (grid.GetText(0, r).empty()) grid.SetText(0, r, " ");
        // The last cell's position and size give the extent of the whole grid. For grid 1, seven
        // rows and the heading add 60 * 8 = 480 twips of padding to the height.
        int x = 0, y = 0, w = 0, h = 0;
        grid.GetCellPos(kGridCols[g], kGridRows[g], x, y, w, h);
        // Each row and the heading row take 60 twips of padding on screen besides their height.
        grid.setSize(x + w + 400, y + h + 60 * (kGridRows[g] + 1) + 200);
    }
}

// Each control is given its panel before the rows that place it there. The tool bar, title, tab
// buttons, panels and footer are then stacked on the form in the order of the last rows.
void KAN_OPT_002_SET::buildLayout() {
    for (int g = 0; g < 3; ++g) vaSpread1[g].setParent(&SSScroll1);
    for (int g = 0; g < 3; ++g) {
        forms::LayoutItem item;
        item.control = &vaSpread1[g];
        row(std::vector<forms::LayoutItem>{item, forms::stretch()}, &SSScroll1);
    }
    SSScroll1.setParent(&SSPanel1[0]);
    List1.setParent(&SSPanel1[0]);
    {
        forms::LayoutItem scroll, list;
        scroll.control = &SSScroll1;
        list.control = &List1;
        row(std::vector<forms::LayoutItem>{scroll, list}, &SSPanel1[0], true);
    }
    for (forms::Control* c : std::initializer_list<forms::Control*>{&vaSpread2, &Text1, &CSMeter1, &CSCmdBtn1[6],
                                                                     &CSCmdBtn1[7], &CSCmdBtn1[8]})
        c->setParent(&SSPanel1[1]);
    row({&CSCmdBtn1[6], &CSCmdBtn1[8], &CSCmdBtn1[7], forms::stretch()}, &SSPanel1[1]);
    {
        forms::LayoutItem list;
        list.control = &vaSpread2;
        row(std::vector<forms::LayoutItem>{list}, &SSPanel1[1], true);
    }
    row({&Text1}, &SSPanel1[1]);
    row({&CSMeter1}, &SSPanel1[1]);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&CSCmdBtn1[2], &CsCmdOK, &CsCmdCancel})
        c->setParent(&PanFoot);
    row({&CSCmdBtn1[2], forms::stretch(), &CsCmdOK, &CsCmdCancel}, &PanFoot);
    row({&ssToolBars});
    row({&Label1[0], forms::stretch(), &Label1[1], &Combo1});
    row({&SSCommand1[0], &SSCommand1[1], forms::stretch()});
    {
        forms::LayoutItem p0, p1;
        p0.control = &SSPanel1[0];
        p1.control = &SSPanel1[1];
        // One row for both: the hidden panel takes no room from the shown one.
        row(std::vector<forms::LayoutItem>{p0, p1}, nullptr, true);
    }
    row({&PanFoot});
}

void KAN_OPT_002_SET::formLoad() {
    // 2 stays the answer unless "ID_戻る" saves the settings and sets 1.
    result_ = 2;
    ime_ = std::make_unique<core::ClsIME>();
    ime_->SetContext(vaSpread1[0]);
    // The grid helpers attached here are released in formUnload; the two must stay in pairs.
    for (int g = 0; g < 3; ++g) spd_[g]->StartObject(vaSpread1[g]);
    MduWnd::RestoreWindowPos(*this, true);
}

void KAN_OPT_002_SET::formUnload() {
    if (ime_) ime_->ReleaseContext();
    for (int g = 0; g < 3; ++g) spd_[g]->EndObject();
    MduWnd::SaveWindowPos(*this, true);
}

int KAN_OPT_002_SET::Disp(forms::Form* caller, const std::string& shortClass) {
    caller_ = caller;
    {
        // Clearing the choice must not run ChangeClass, which would save the grids under the class
        // still held in class_.
        forms::Form::BlockEvents quiet(*this);
        Combo1.setListIndex(-1);
    }
    // Emptied before a class is chosen below, so that ChangeClass just loads and does not write
    // the old grid contents first.
    class_.clear();
    // Opened from the menu there is no case to check, so the buttons that lead to a check are
    // hidden.
    const bool fromMenu = caller && caller->name() == "SO_MENU1";
    CsCmdOK.setVisible(!fromMenu);
    SSCommand1[1].setVisible(!fromMenu);
    SSScroll1.setVPosition(0);
    const std::string wanted = income_check::ClassOfShortWord(shortClass);
    // Choosing the class loads its settings through ChangeClass. With an unknown word no class is
    // chosen and the user picks one.
    if (!wanted.empty()) Combo1.choose(wanted);
    ShowTab(0);
    Show(true);
    return result_;
}

std::string KAN_OPT_002_SET::defaultFolder() const { return store::valuationFileFolder(); }

void KAN_OPT_002_SET::ShowTab(int index) {
    for (int i : {0, 1}) {
        const bool on = i == index;
        SSCommand1[i].setBackColor(on ? kOlive : kLightGrey);
        SSCommand1[i].setForeColor(on ? kOptWhite : 0);
        SSPanel1[i].setVisible(on);
    }
}

// A regional rent row with either end filled in needs both place codes. A row with 1500 in column
// 1 and 13 in column 4 but nothing in column 5 is refused; a row without a range passes, and the
// common row 1 is not looked at.
bool KAN_OPT_002_SET::Setting_Validate() {
    auto& g = vaSpread1[0];
    for (int r = 2; r <= 5; ++r) {
        const bool ranged = !g.GetText(1, r).empty() || !g.GetText(3, r).empty();
        const bool placed = income_check::SettingNumber(g.GetText(4, r)) != 0 &&
                            income_check::SettingNumber(g.GetText(5, r)) != 0;
        if (ranged && !placed) {
            forms::MsgBox("支払賃料で市区町村が指定されていない行があります。", forms::vbExclamation);
            return false;
        }
    }
    return true;
}

// True means the caller may go on, which includes having no class and so nothing to write. False
// means the user has seen a message and the settings on screen are not stored. An empty folder
// name stands for the default folder.
bool KAN_OPT_002_SET::Setting_Save(const std::string& folderIn) {
    if (class_.empty()) return true;
    if (!Setting_Validate()) return false;
    const std::string folder = folderIn.empty() ? defaultFolder() : folderIn;
    std::vector<profile::Entry> entries;
    for (const SettingCell& c : income_check::SettingCells())
        entries.push_back({c.key, income_check::SettingText(vaSpread1[c.grid].GetText(c.col, c.row))});
    // The section is replaced in one write: a failure leaves the previous settings whole.
    const std::string file = QvGlobal::AddPathSeparator(folder) + income_check::SettingsFileName(class_);
    if (!profile::writeSection(file, income_check::kSection, entries)) {
        forms::MsgBox("設定値を保存できません。\r\n[" + file + "]", forms::vbExclamation);
        return false;
    }
    return true;
}

// Fills the grids from the class's file in the given folder, or in the default folder when none is
// given. If the file is not there, the one in the case master folder serves as the starting
// values.
bool KAN_OPT_002_SET::Setting_Load(const std::string& folderIn) {
    if (class_.empty()) {
        forms::MsgBox("宅地区分を選択してください！", forms::vbExclamation);
        return false;
    }
    const std::string folder = folderIn.empty() ? defaultFolder() : folderIn;
    const std::string file = QvGlobal::AddPathSeparator(folder) + income_check::SettingsFileName(class_);
    const std::string caseMasters = core::folders().CaseMasterFolder;
    if (!QvGlobal::FileExists(file)) {
        // Both sides get a separator before the comparison, so the same folder written with and
        // without one counts as equal.
        if (QvGlobal::AddPathSeparator(folder) != QvGlobal::AddPathSeparator(caseMasters)) {
            Setting_Load(caseMasters);
            return true;
        }
        forms::MsgBox(QvGlobal::AddPathSeparator(caseMasters) + "にファイルがありません！", forms::vbExclamation);
        return false;
    }
    SSScroll1.setVisible(true);
    const auto doc = profile::IniDocument::load(file);
    // A key that the file lacks empties its cell, so no value of the class shown before is left
    // behind to be saved under this one.
    for (const SettingCell& c : income_check::SettingCells()) {
        const auto v = doc.value(income_check::kSection, c.key);
        vaSpread1[c.grid].SetText(c.col, c.row, v ? *v : std::string());
    }
    return true;
}

void KAN_OPT_002_SET::ChangeClass() {
    // Putting the old choice back below can raise the click event again; the flag keeps that from
    // starting another save.
    if (changingClass_) return;
    const std::string chosen = QvGlobal::SelectedListText(Combo1);
    // Choosing the same class again must not reload it, or unsaved entries would be lost.
    if (chosen == class_) return;
    // The grids hold one class at a time, so the old one is saved while class_ still names it;
    // only then does class_ change and the new file overwrite the cells.
    if (class_.empty() || Setting_Save()) {
        class_ = chosen;
        if (!class_.empty()) Setting_Load();
        return;
    }
    // The outgoing class could not be saved: it stays.
    changingClass_ = true;
    Combo1.setListIndex(Combo1.findText(class_));
    changingClass_ = false;
}

void KAN_OPT_002_SET::ToolCommand(const std::string& id) {
    if (id == "ID_戻る") {
        // A failed save keeps the window open with the entries, so they can be corrected.
        if (!Setting_Save()) return;
        result_ = 1;
        Unload();
    } else if (id == "ID_初期値へ戻す") {
        // Cancel is the default button here and for registering, as both overwrite values: this
        // one the cells on screen, the other the file in the master folder.
        if (forms::MsgBox("初期値へ戻します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) ==
            forms::vbOK)
            Setting_Load(core::folders().CaseMasterFolder);
    } else if (id == "ID_初期値へ登録") {
        if (forms::MsgBox("初期値へ登録します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) ==
            forms::vbOK)
            Setting_Save(core::folders().CaseMasterFolder);
    } else if (id == "ID_ファイル複写" || id == "ID_ファイル復元") {
        if (!KAN_WizOPT_002::Available()) return;
        // Saved first so that a copy holds what is on screen; also, the files on disk are current
        // before the wizard starts.
        if (!Setting_Save()) {
            forms::MsgBox("保存できません！", forms::vbExclamation);
            return;
        }
        const bool copy = id == "ID_ファイル複写";
        KAN_WizOPT_002::Disp(copy ? 1 : 0);
        // A restore may have replaced the file under the open grids. Without loading it again, the
        // next save would write the old cells over the restored values.
        if (!copy && !class_.empty()) Setting_Load();
    }
}

// --- Entry between the input cells and the region pick list ---

bool KAN_OPT_002_SET::lastInputCell(int grid, int col, int row) const {
    switch (grid) {
    case 0: return col == 1 && row == 17;
    case 1: return col == 15 && row == 7;
    default: return col == 5 && row == 4;
    }
}

void KAN_OPT_002_SET::moveToInput(int grid, int col, int row) {
    auto& g = vaSpread1[grid];
    g.setFocus();
    g.moveTo(col, row);
    // Called directly so that the pick list follows a move made by code as it follows one made by
    // the user.
    cellEntered(grid, col, row);
}

// Return walks the input cells row by row, left to right. After the last cell of grid 0 or 1 it
// goes to the first input cell of the next grid, and after grid 2 to the check tab.
void KAN_OPT_002_SET::Next_Input_Cell(int grid) {
    auto& g = vaSpread1[grid];
    const int col = g.ActiveCol(), row = g.ActiveRow();
    if (lastInputCell(grid, col, row)) {
        if (grid == 2) {
            ShowTab(1);
            return;
        }
        // The first input cell of the next grid, brought into view.
        for (int r = 1; r <= kGridRows[grid + 1]; ++r)
            for (int c = 1; c <= kGridCols[grid + 1]; ++c)
                if (isInputCell(grid + 1, r, c)) {
                    SSScroll1.setVPosition(0);
                    moveToInput(grid + 1, c, r);
                    return;
                }
        return;
    }
    int c = col, r = row;
    while (true) {
        // Past the last column the walk goes on in column 1 of the next row: in grid 1, after
        // column 15 of row 1 comes column 1 of row 2. Locked cells are stepped over.
        if (++c > kGridCols[grid]) {
            c = 1;
            if (++r > kGridRows[grid]) return;  // past the last row nothing moves
        }
        if (isInputCell(grid, r, c)) break;
    }
    moveToInput(grid, c, r);
}

void KAN_OPT_002_SET::cellEntered(int grid, int col, int row) {
    // Any move hides the list first, so it cannot stay open for a cell that has been left.
    List1.setVisible(false);
    if (grid != 0 || row < 2 || row > 5) return;
    const std::string caseMasters = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder);
    // The target is the column that receives the code: 4 for the prefecture, 5 for the
    // municipality. pickRegion later uses pickTarget_ directly as that column.
    auto show = [&](int target) {
        masters::pickState().PickListTarget = target;
        pickTarget_ = target;
        List1.setSize(2130, 0);
        List1.setBackColor(kTeal);
        List1.setVisible(true);
    };
    if (col == 4) {
        show(4);
        KELMAR::FillPickerList(List1, caseMasters + "MST_002.MDB", 2, 8);
    } else if (col == 5) {
        // The municipalities come from a file per prefecture, so column 4 of the same row must be
        // filled first. Prefecture 3 opens "MST_003_03.MDB"; an empty or unusable code shows no
        // list.
        const long prefecture = text::wholeNumber<long>(income_check::SettingNumber(vaSpread1[0].GetText(4, row))).value_or(0);
        if (prefecture == 0) return;
        show(5);
        KELMAR::FillPickerList(List1, caseMasters + "MST_003_" + format("%02ld", prefecture) + ".MDB", 2, 20);
    }
}

void KAN_OPT_002_SET::pickRegion() {
    const int i = List1.ListIndex();
    if (i < 0 || (pickTarget_ != 4 && pickTarget_ != 5)) return;
    // The code stands right-aligned in the row's last five characters.
    auto& g = vaSpread1[0];
    // A code that is not a whole number becomes 0, which Setting_Validate treats as missing.
    const long code = text::wholeNumber<long>(masters::rowCode(List1.List(i))).value_or(0);
    // The active row is still the one the list was opened for, since entering another cell hides
    // the list.
    g.SetText(pickTarget_, g.ActiveRow(), std::to_string(code));
    List1.setVisible(false);
    QvGlobal::FocusControl(*this, g);
}

// --- The check run ---

void KAN_OPT_002_SET::Check_Msg_IN(const std::string& message) {
    // The grid grows by one row before the text is set, so messages stay in the order in which
    // they were found.
    const int row = vaSpread2.MaxRows() + 1;
    vaSpread2.setMaxRows(row);
    vaSpread2.SetText(1, row, message);
}

bool KAN_OPT_002_SET::Check_Stopped() {
    // Pending events are handled here so that a click on the stop button or a close request can
    // set the flag before it is read.
    forms::DoEvents();
    return stop_;
}

bool KAN_OPT_002_SET::Range_Check(const std::string& settingsFile, const std::string& item, double value,
                                  double prefecture, double municipality) {
    return income_check::RangeCheck(settingsFile, item, value, prefecture, municipality);
}

// Compares the stored figures of one case, found by name and number, with the settings of the
// current class and adds a message for each one out of range. A case that cannot be checked gets a
// message instead.
void KAN_OPT_002_SET::Check_Case(const std::string& name, double number) {
    // No name and number 0 means no case at all, so nothing is reported.
    if (KELMAR::TrimTrailingBlanks(name).empty() && number == 0) return;
    const std::string label = name + "－" + digits(number);
    if (class_.empty()) {
        Check_Msg_IN(label + "宅地区分が入力されていないか、設定値が入力されていません！");
        return;
    }
    // The settings of the valuation folder come first, then those of the case master folder, the
    // same order as in Setting_Load.
    std::string settings = store::valuationFilePath(income_check::SettingsFileName(class_));
    if (!QvGlobal::FileExists(settings)) {
        settings = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + income_check::SettingsFileName(class_);
        if (!QvGlobal::FileExists(settings)) {
            // Missing settings or a missing database end the whole run at the next Check_Stopped,
            // whereas a case that is merely not found leaves the run going.
            stop_ = true;
            Check_Msg_IN(label + "[" + class_ + "]の設定値が入力されていません！");
            return;
        }
    }
    const std::string database = store::valuationFilePath("Qv_SO_S01.MDB");
    if (!QvGlobal::FileExists(database)) {
        stop_ = true;
        Check_Msg_IN(label + "[" + database + "]が存在しません！");
        return;
    }
    cases::OpenCaseDatabase open(database);
    dao::Recordset cards = open.db().openTable("直接法１");
    // Seek works on the index set here, so the order of these two calls matters, and the values
    // must follow the order of the index fields.
    cards.Index("IDX1");
    cards.Seek("=", {name, number});
    if (cards.NoMatch()) {
        Check_Msg_IN(label + "マスタが存在しません。");
        return;
    }
    const std::string structure2 = KELMAR::TrimTrailingBlanks(KELMAR::NullToText(cards["構造２"].value()).toText());
    dao::Recordset values = open.db().openTable("直接法２");
    // Reads one figure of the case by page and number; Null counts as 0, so a figure not entered
    // is compared as 0.
    auto value = [&](int page, int number2) {
        return KELMAR::NullToZero(Sou_jirei::GetPageValue(values, name, number, page, number2)).toDouble();
    };
    const int floorRow = Sou_jirei::FindKijunkaiRow(name, number);
    const std::string s = income_check::StructureOf(structure2);
    // Decides which of the two building-ratio ranges applies; any other structure, an empty one
    // included, is compared with the non-solid range.
    const bool solid = structure2 == "Ｓ" || structure2 == "ＲＣ" || structure2 == "ＳＲＣ";
    // One check: item is the key in the settings, page and value locate the figure in the case,
    // and message is shown when it is out of range.
    struct Figure {
        std::string item;
        int page, value;
        const char* message;
    };
    std::vector<Figure> figures;
    // Deposit and key money are stored per floor row: for row 3 they are values 312 and 313 of
    // page 3. Without a standard floor in rows 1 to 5 there is nothing to compare, and both are
    // left out.
    if (floorRow >= 1 && floorRow <= 5) {
        figures.push_back({"敷金", 3, 100 * floorRow + 12, "敷金(月数)が範囲外です。"});
        figures.push_back({"権利金", 3, 100 * floorRow + 13, "権利金(月数)が範囲外です。"});
    }
    figures.push_back({"一時金", 3, 3, "一時金の運用利回りが範囲外です。"});
    figures.push_back({"償却期間", 3, 5, "償却期間が範囲外です。"});
    figures.push_back({"修繕費", 5, 1, "修繕費(％)が範囲外です。"});
    // The maintenance cost has two ranges; a non-zero value 15 on page 3 selects the one for cases
    // with a common-service charge.
    figures.push_back({value(3, 15) != 0 ? "維持管理費有" : "維持管理費無", 5, 4, "維持管理費(％)が範囲外です。"});
    figures.push_back({solid ? "建物の課税割合堅固" : "建物の課税割合非堅固", 5, 8, "建物の課税割合(％)が範囲外です。"});
    figures.push_back({"空室率", 3, 20, "空室率(％)が範囲外です。"});
    figures.push_back({"基本利率", 4, 0, "基本利率(％)が範囲外です。"});
    figures.push_back({"賃料の変動率", 4, 4, "賃料の変動率(％)が範囲外です。"});
    // From here on the ranges are kept per structure, so the structure's name becomes part of the
    // key.
    figures.push_back({"耐用年数躯体" + s, 4, 5, "耐用年数(躯体)が範囲外です。"});
    figures.push_back({"耐用年数仕上" + s, 4, 20, "耐用年数(仕上)が範囲外です。"});
    figures.push_back({"耐用年数設備" + s, 4, 6, "耐用年数(設備)が範囲外です。"});
    figures.push_back({"割合躯体" + s, 4, 1, "割合(躯体)が範囲外です。"});
    figures.push_back({"割合仕上" + s, 4, 19, "割合(仕上)が範囲外です。"});
    figures.push_back({"割合設備" + s, 4, 2, "割合(設備)が範囲外です。"});
    figures.push_back({"未収入期間" + s, 4, 3, "未収入期間が範囲外です。"});
    figures.push_back({"建築単価" + s, 4, 8, "建築単価が範囲外です。"});
    figures.push_back({"設計管理料率" + s, 4, 10, "設計管理料率が範囲外です。"});
    // The rent against the case's own place first: a regional row of the settings may cover it.
    if (!Range_Check(settings, "支払賃料", value(2, 43), value(1, 2), value(1, 3)))
        Check_Msg_IN(label + "支払賃料(基準階)が範囲外です。");
    // Zero for both place codes: these ranges do not depend on the municipality.
    for (const Figure& f : figures)
        if (!Range_Check(settings, f.item, value(f.page, f.value), 0, 0)) Check_Msg_IN(label + f.message);
}

void KAN_OPT_002_SET::Check_Start() {
    // Events are handled during a run, so a second start must be turned away here.
    if (running_) return;
    // Check_Case reads the settings from the file, so entries still on screen must be stored
    // first; if that fails, no run starts.
    if (!class_.empty() && !Setting_Save()) return;
    vaSpread2.setMaxRows(0);
    stop_ = false;
    running_ = true;
    // Events go through while the check runs: only its stop button is taken.
    forms::Form::RunGuard run(*this, {&CSCmdBtn1[8]});
    CSCmdBtn1[6].setEnabled(false);
    CsCmdOK.setEnabled(false);
    CSCmdBtn1[8].setEnabled(true);
    // Has to run on every way out. If running_ stayed set, the window would refuse to close and no
    // further check could start.
    auto finish = [this] {
        Text1.setText("");
        stop_ = false;
        running_ = false;
        CSCmdBtn1[6].setEnabled(true);
        CsCmdOK.setEnabled(true);
        CSCmdBtn1[8].setEnabled(false);
        forms::DoEvents();
    };
    auto progress = [this](int n, int count, const std::string& label) {
        Text1.setText(std::to_string(n) + "／" + std::to_string(count) + "件 ただ今、「" + label +
                      "」をチェックしています・・・");
        forms::DoEvents();
    };
    try {
        const std::string callerName = caller_ ? caller_->name() : std::string();
        // Opened from the card, the run covers its one current case; opened from a list, it covers
        // the ticked rows.
        if (callerName == "Qv_SO_S01") {
            const cases::CaseKey key = cases::caseState().CurrentCaseS01;
            CSMeter1.setRange(0, 1);
            CSMeter1.setValue(0);
            progress(1, 1, key.name + "－" + digits(key.number));
            Check_Case(key.name, key.number);
            CSMeter1.setValue(1);
        } else if (callerName == "SO_TOOL_02" || callerName == "KAN_JireiIchiran") {
            forms::Grid* grid = callerGrid(*caller_);
            const bool list = callerName == "KAN_JireiIchiran";
            int count = 0;
            // Ticked rows are counted beforehand for the meter and the "n／count" text. Without a
            // grid the count stays 0, which also keeps the loop below from touching the null
            // pointer.
            if (grid)
                for (int r = 1; r <= grid->MaxRows(); ++r) count += ticked(grid->GetText(1, r)) ? 1 : 0;
            // At least 1, so that the meter's range is not empty when nothing is ticked.
            CSMeter1.setRange(0, std::max(count, 1));
            CSMeter1.setValue(0);
            int n = 0;
            for (int r = 1; count > 0 && r <= grid->MaxRows(); ++r) {
                if (Check_Stopped()) break;
                if (!ticked(grid->GetText(1, r))) continue;
                std::string landClass, label, name;
                double number = 0;
                if (list) {
                    // The case list gives a land kind in column 6, which is turned into the class,
                    // with name and number in columns 2 and 3.
                    landClass = income_check::ClassOfLandKind(SOU_SOUZO::GetLandKind(grid->GetText(6, r)));
                    if (landClass.empty()) continue;  // a land without a class: skipped, still marked
                    name = grid->GetText(2, r);
                    number = income_check::SettingNumber(grid->GetText(3, r));
                    label = name + "－" + digits(number);
                } else {
                    // The other caller has a short class word in column 2 and the case's key in
                    // columns 32 and 33; columns 3 to 5 are just for the progress text. An unknown
                    // word gives no class, and the case is then checked against the class already
                    // chosen.
                    landClass = classOfListWord(grid->GetText(2, r));
                    name = grid->GetText(32, r);
                    number = income_check::SettingNumber(grid->GetText(33, r));
                    label = grid->GetText(3, r) + grid->GetText(4, r) + "－" +
                            digits(income_check::SettingNumber(grid->GetText(5, r)));
                }
                ++n;
                if (!landClass.empty() && landClass != class_) {
                    // Goes through ChangeClass, which saves the settings on screen and loads those
                    // of this row's class.
                    Combo1.choose(landClass);
                    // The outgoing class could not be saved (its message is shown): checking this
                    // case against another class's settings would report the wrong figures.
                    if (class_ != landClass) break;
                }
                progress(n, count, label);
                Check_Case(name, number);
                // The tick is removed once the case is checked, so after a stop a new run from the
                // list takes up the rows that are left.
                if (list) grid->SetText(1, r, "0");
                CSMeter1.setValue(n);
            }
        }
    } catch (const forms::CancelledError&) {
        // The database could not be opened and the reason has been shown.
    } catch (const std::exception& e) {
        // The window is made usable again before the error is shown.
        finish();
        QvGlobal::ShowFatalError(forms::errorNumber(e), e.what());
        return;
    }
    finish();
}

void KAN_OPT_002_SET::PrintCheckList() {
    if (vaSpread2.MaxRows() == 0) {
        forms::MsgBox("印刷する内容はありません！", forms::vbInformation);
        return;
    }
    std::vector<std::string> lines;
    // The messages are copied first, so the printing works on a fixed list.
    for (int r = 1; r <= vaSpread2.MaxRows(); ++r) lines.push_back(vaSpread2.GetText(1, r));
    // A PDF's file is asked for after the print check.
    output::ChooseCheckedPrintTarget("チェックリストを印刷しても良いですか？", "チェックリスト.pdf", [&](int mode) {
        forms::Form::RunGuard run(*this);
        MduPrint_V7::PrintAfterCheck(name(), caption(),
                                     [&] { income_check::PrintCheckList(vaSpread2.GetText(1, 0), lines, mode); });
    });
}

void KAN_OPT_002_SET::PrintWindowPicture() {
    // Let the window repaint after the click before its picture is taken.
    forms::DoEvents();
    output::TemporaryPicture file("window");
    // The picture is taken before the print question opens, so that the question does not appear
    // in it.
    const auto size = forms::ui().captureForm(*this, file.path());  // lets go: the printed window's own temporary picture
    // Without a size no picture was taken, and nothing is printed.
    if (!size) return;
    const int mode = output::ChoosePrintTarget("この画面を印刷します。よろしいですか？", "画面.pdf");
    if (mode == output::kNoOutput) return;
    income_check::PrintWindowPicture(file.path(), size->width, size->height, mode);
}
