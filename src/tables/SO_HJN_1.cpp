/*
 * Runs the comparison-table editor: it builds the form, fills it from the current key, lets the
 * user edit the grades and derives the matrix from their differentials. Grade k sits in row k and
 * in matrix column k + 2, and the heading, row deletion, recalculation and reversal code all rest
 * on that offset. The grid's text is the working data; storage goes through T_sisan, while
 * tables::hjnState() carries the current key and the HjnSkipSave flag between calls. Opening runs
 * from Disp through Load and DispOn to the modal Show, and the first activation then places the
 * cell. Unloading saves the table before the current key is cleared.
 */
#include "tables/SO_HJN_1.h"

#include <cmath>
#include <cstdio>

#include "calc/comparison_table_rules.h"
#include "core/base/context.h"
#include "exchange/case_exchange_dialogs.h"
#include "exchange/wizard_entries.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/grid/cls_focus.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "tables/SO_HJN_0.h"
#include "tables/SO_HJN_G.h"
#include "tables/hjn_rounding.h"
#include "tables/hjn_store.h"

namespace {

constexpr int kKeyAddOnPad = 107;  // the numeric pad's +
constexpr forms::Color kTitleColumn = forms::rgb(191, 255, 255);
constexpr forms::Color kDiffColumn = forms::rgb(255, 255, 187);
constexpr forms::Color kDiagonal = forms::rgb(192, 192, 192);

// Ten significant digits without trailing zeros: 5.0 gives "5", 2.50 gives "2.5", and the binary
// tail of 0.1 + 0.2 drops out to leave "0.3". Negative zero compares equal to 0, so the assignment
// replaces it; Calc_HANTEN produces one whenever it negates a zero or empty cell.
std::string hjnCellText(double v) {
    if (v == 0) v = 0;  // no "-0"
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// A grid cell copied "as a number": an empty one arrives as 0.
std::string hjnAsNumber(const std::string& text) { return text.empty() ? "0" : text; }

}  // namespace

// The controls are built before the handlers below are attached, so nothing buildLayout sets can
// run them. Window position and IME support wait for formLoad, because they belong to a loaded
// form and not to a constructed one.
SO_HJN_1::SO_HJN_1() : Form("SO_HJN_1", "比準表作成") {
    setSize(19200, 10800);
    buildLayout();
    onLoad = [this] { formLoad(); };
    onActivate = [this] { formActivate(); };
    onUnload = [this] { formUnload(); };

    ImText1.onGotFocus([this](int i) { keyFieldFocus(false, i); });
    ImNumber1.onGotFocus([this](int i) { keyFieldFocus(true, i); });
    // key is passed by reference: setting it to 0 consumes the keystroke, so Enter moves on
    // through keyTextEnter and is not handled again as ordinary input.
    ImText1.onKeyDown([this](int i, int& key, int) {
        if (key != forms::vbKeyReturn) return;
        key = 0;
        keyTextEnter(i);
    });
    ImNumber1.onKeyDown([this](int i, int& key, int) {
        if (key == kKeyAddOnPad) {
            key = 0;
            forms::MsgBox("この項目は逆登録できません！", forms::vbExclamation);
            return;
        }
        // Paging works only while the zone or condition list is open; otherwise the key passes on
        // unchanged. The count test matters because an empty list would make the upper bound
        // ListCount() - 1 equal to -1.
        if ((key == forms::vbKeyPageUp || key == forms::vbKeyPageDown) && List1.visible() &&
            (ListTarget == kListZone || ListTarget == kListCondition) && List1.ListCount() > 0) {
            // Page Up moves towards the end of the list, Page Down towards its start.
            const int at = List1.ListIndex();
            // Steps of 25 entries, clamped to the list. With 40 entries and entry 30 selected,
            // Page Up gives min(55, 39) = 39 and Page Down gives max(5, 0) = 5. With nothing
            // selected (-1) they give 24 and 0.
            const int next = key == forms::vbKeyPageUp ? std::min(at + 25, List1.ListCount() - 1) : std::max(at - 25, 0);
            List1.setListIndex(next);
            key = 0;
            return;
        }
        if (key != forms::vbKeyReturn) return;
        key = 0;
        keyNumberEnter(i);
    });
    Option2.onClick([this](int) { applyCategory(); });
    Option3.onClick([this](int) { applyDigits(); });
    // The pick list floats over the form, so a control that takes the focus without being served
    // by it has to close it.
    for (auto* arr : {&Option2, &Option3, &Option4}) arr->onGotFocus([this](int) { hideList(); });
    Command1.onGotFocus([this](int) { hideList(); });
    CSCmdBtn1.onGotFocus([this](int) { hideList(); });
    Check1.onClick = [this] { hideList(); };
    // The indexes follow the order of captions in buildLayout, not the order on screen, where
    // button 3 stands before button 2. Buttons 1 and 3 are the two reversal directions, patterns 1
    // and 2 of Calc_HANTEN.
    Command1.onClick([this](int i) {
        hideList();
        switch (i) {
        case 0: Dsp_SO_HJN_2(); break;
        case 1: Calc_HANTEN(1); break;
        case 2: SO_HJN_G::Disp(*this); break;
        case 3: Calc_HANTEN(2); break;
        case 4: Calc_HJN(); break;
        case 5: Calc_HJN2(); break;
        default: break;
        }
    });
    CSCmdBtn1.onClick([this](int i) {
        hideList();
        switch (i) {
        case 0: OpenTableList(); break;
        case 1: StepTable(-1); break;
        case 2: StepTable(1); break;
        case 3: T_sisan::SaveHjn(this); break;
        default: break;
        }
    });
    // A changed title is copied to its matrix column at once. Row 0 is kept out because Set_Midasi
    // takes 0 as the request to rewrite every heading.
    SS1.onCellChange = [this](int col, int row) {
        if (col == 1 && row >= 1) Set_Midasi(row);
    };
    // The event comes while the old cell is still being left, so the destination is made active
    // before its title list is opened. A move to another column closes the list.
    SS1.onLeaveCell = [this](int, int, int newCol, int newRow, bool&) {
        if (newCol == 1 && newRow >= 1) {
            SS1.setActiveCell(newCol, newRow);
            Set_SO_MSTList();
        } else {
            hideList();
        }
        // The IME is switched on only for titles of the character category; numeric titles and all
        // number columns are typed without it. A destination that is not a data cell leaves the
        // mode as it was.
        if (newCol >= 1 && newRow >= 1 && ime_) ime_->SetIMEMode(newCol == 1 && categoryIndex() == 1);
    };
    // The title list is spared because it belongs to the grid itself; a list opened for a key
    // field has lost its purpose once the grid has the focus.
    SS1.onGotFocus = [this] {
        if (ime_) ime_->SetIMEMode(false);
        if (ListTarget != kListTitles) hideList();
    };
    List1.onDblClick = [this] { List1_DblClick(); };
    SSActiveToolBars1.onCommand = [this](const std::string& id) { ToolCommand(id); };
}

// Defined here and not in the header, where core::ClsIME is only declared: destroying the
// unique_ptr needs the complete type.
SO_HJN_1::~SO_HJN_1() = default;

// Indexes given here are the ones the handlers, DispOn and StepTable use, so a control must keep
// its number even if it is moved on screen.
void SO_HJN_1::buildLayout() {
    forms::Toolbar& tb = SSActiveToolBars1;
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_画面クリア", "画面クリア");
    tb.addTool("ID_行挿入", "行挿入");
    tb.addTool("ID_行削除", "行削除");
    tb.addTool("ID_表クリア", "表クリア");
    tb.addTool("ID_データ復元", "ﾌｧｲﾙ復元");
    tb.addTool("ID_鑑定比準計算ＦＤ復元", "鑑定ﾌｧｲﾙ復元");
    tb.addTool("ID_データ授受", "データ授受...");
    tb.addTool("ID_旧形式データ復元", "旧形式ﾌｧｲﾙ復元");
    tb.addTool("ID_旧形式鑑定比準計算ＦＤ復元", "旧形式鑑定ﾌｧｲﾙ復元");
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_データ授受", "", "ID_戻る"});
    tb.addMenu("ID_編集", "編集(&E)", {"ID_画面クリア", "ID_表クリア", "", "ID_行挿入", "ID_行削除"});
    tb.addMenu("ID_データ", "データ(&D)",
               {"ID_旧形式データ復元", "ID_旧形式鑑定比準計算ＦＤ復元", "", "ID_データ復元", "ID_鑑定比準計算ＦＤ復元"});
    tb.addBand("menu", {"ID_ﾌｧｲﾙ", "ID_編集", "ID_データ"}, true);
    tb.addBand("tools", {"ID_戻る", "", "ID_画面クリア", "ID_行挿入", "ID_行削除", "ID_表クリア", "", "ID_データ復元",
                         "ID_鑑定比準計算ＦＤ復元", "", "ID_データ授受"});
    // Restore and exchange commands are enabled once, when the form is built, by asking each
    // dialog class whether it is available. A later change in availability shows only in a newly
    // constructed editor.
    tb.setToolEnabled("ID_鑑定比準計算ＦＤ復元", KAN_HI_TXT_REST_Zip::Available());
    tb.setToolEnabled("ID_旧形式鑑定比準計算ＦＤ復元", KAN_HI_TXT_REST::Available());
    tb.setToolEnabled("ID_データ授受", SO_WizHijun::Available());
    tb.setToolEnabled("ID_データ復元", SO_TXT_REST_Zip::Available("SO_HJN_1"));
    tb.setToolEnabled("ID_旧形式データ復元", SO_TXT_REST::Available());

    // Labels and text boxes do not share their numbering in the last two places: Label1[2] (比準表名)
    // stands beside ImText1[3], and Label1[3] (項 目 名) beside ImText1[2]. The rows laid out further
    // down pair them accordingly.
    static const char* const labels[] = {"用途区域", "条　　件", "比準表名", "項 目 名"};
    for (int i = 0; i < 4; ++i) Label1.add(i).setCaption(labels[i]);
    for (int i = 0; i < 4; ++i) {
        auto& t = ImText1.add(i);
        t.setMaxLength(100, forms::LengthUnit::Chars);
        t.setImeMode(forms::ImeMode::On);
        t.setSize(i == 2 ? 4800 : 3000, 0);
    }
    // The number boxes hold whole numbers from 0 to 99. Zero means that no number is given, and
    // keyNumberEnter then sends the user to the text box.
    for (int i = 0; i < 2; ++i) {
        auto& n = ImNumber1.add(i);
        n.setFormat("#0");
        n.setRange(0, 99);
        n.setImeMode(forms::ImeMode::Off);
        n.setSize(500, 0);
    }
    static const char* const keyButtons[] = {"抽出", "前", "次", "保存"};
    for (int i = 0; i < 4; ++i) CSCmdBtn1.add(i).setCaption(keyButtons[i]);

    static const char* const frames[] = {"ｶﾃｺﾞﾘｰﾀｲﾌﾟ", "表示桁数", "端数処理"};
    for (int i = 0; i < 3; ++i) Frame1.add(i).setCaption(frames[i]);
    // The option groups start at index 1, which leaves 0 free as the answer "none chosen" in
    // categoryIndex, digitsIndex and roundingIndex.
    Option2.add(1).setCaption("文字");
    Option2.add(2).setCaption("数値(未満)");
    Option3.add(1).setCaption("整数");
    Option3.add(2).setCaption("小数１位");
    Option3.add(3).setCaption("小数２位");
    Option4.add(1).setCaption("切り捨て");
    Option4.add(2).setCaption("切り上げ");
    Option4.add(3).setCaption("四捨五入");
    Option4.add(4).setCaption("丸め計算");
    for (auto& o : Option2) o.setParent(&Frame1[0]);
    for (auto& o : Option3) o.setParent(&Frame1[1]);
    for (auto& o : Option4) o.setParent(&Frame1[2]);
    Check1.setCaption("範囲指定編集モード");
    static const char* const commands[] = {"行ﾀｲﾄﾙ設定    (入力項目)", "基準を　対象へ　格差反転", "ｸﾞﾗﾌ",
                                           "対象を　基準へ　格差反転", "[積]の比準表再計算", "[差]の比準表再計算"};
    for (int i = 0; i < 6; ++i) Command1.add(i).setCaption(commands[i]);
    Command1[4].setToolTip("{ （100＋対象地格差）／（100＋基準地格差） -1 } × 100");
    Command1[5].setToolTip("対象地(事例)格差－基準地格差");

    // The corner legend: 対象地 along the top, 基準地 down the side, parted by a diagonal.
    Picture1.setSize(3600, 900);
    Picture1.setBackColor(forms::rgb(255, 255, 255));
    Picture1.Scale(0, 0, 3600, 900);
    Picture1.Line(0, 0, 3600, 900, forms::rgb(0, 0, 0));
    Picture1.PrintAt(1500, 40, "対　象　地　(事例等)");
    Picture1.PrintAt(60, 560, "基　準　地(標準宅地)");

    // The grid: 100 grades, titles, differentials and the 100 x 100 matrix.
    forms::Grid& g = SS1;
    g.setMaxRows(T_sisan::kHjnRows);
    g.setMaxCols(T_sisan::kHjnCols);
    g.setColWidth(0, 4);
    g.setColWidth(1, 16);
    // Enter moves down the grades, as grades are typed one under another.
    g.setEditEnterAction(2);
    g.setCellProp(1, -1, forms::CellProp::CellType, long(forms::CellTypeEdit));
    g.setCellProp(1, -1, forms::CellProp::MaxEditLen, 100L);
    g.setCellProp(1, -1, forms::CellProp::MaxEditLenChars, 1L);
    g.setCellProp(1, -1, forms::CellProp::BackColor, long(kTitleColumn));
    // Differentials and matrix cells share one numeric format, limited to -999 to 999. Zero
    // decimals is the starting state; applyDigits later replaces it in the same columns.
    for (int c = 2; c <= T_sisan::kHjnCols; ++c) {
        g.setColWidth(c, 7);
        g.setCellProp(c, -1, forms::CellProp::CellType, long(forms::CellTypeFloat));
        g.setCellProp(c, -1, forms::CellProp::FloatMin, -999.0);
        g.setCellProp(c, -1, forms::CellProp::FloatMax, 999.0);
        g.setCellProp(c, -1, forms::CellProp::FloatDecimalPlaces, 0L);
    }
    g.setCellProp(2, -1, forms::CellProp::BackColor, long(kDiffColumn));
    // The diagonal is where a grade meets itself: grade 5 is at row 5, column 7, and grade 100 at
    // row 100, column 102. The column count must therefore stay at least two above the row count.
    for (int k = 1; k <= T_sisan::kHjnRows; ++k) g.setCellProp(k + 2, k, forms::CellProp::BackColor, long(kDiagonal));
    // The grade columns are headed by their grades once the table is worked out; until then blank.
    for (int c = 1; c <= T_sisan::kHjnCols; ++c) g.SetText(c, 0, "");
    g.SetText(2, 0, "格差");

    List1.setBackColor(forms::rgb(0, 128, 128));
    List1.setForeColor(forms::rgb(255, 255, 255));
    List1.setFont("ＭＳ ゴシック", 9);
    // The list starts hidden and is placed by fixed coordinates, outside the rows that lay out the
    // other controls.
    List1.setVisible(false);
    List1.setGeometry(4050, 1890, 3195, 2760);

    using forms::stretch;
    row({&Label1[0], &ImNumber1[0], &ImText1[0], &Label1[2], &ImText1[3], stretch(), &CSCmdBtn1[0], &CSCmdBtn1[1],
         &CSCmdBtn1[2], &CSCmdBtn1[3]},
        &SSPanel1);
    row({&Label1[1], &ImNumber1[1], &ImText1[1], &Label1[3], &ImText1[2], stretch()}, &SSPanel1);
    row({&Option2[1], &Option2[2]}, &Frame1[0]);
    row({&Option3[1], &Option3[2], &Option3[3]}, &Frame1[1]);
    row({&Option4[1], &Option4[3]}, &Frame1[2]);
    row({&Option4[2], &Option4[4]}, &Frame1[2]);
    row({&Frame1[0], &Frame1[1], &Frame1[2], &Check1, stretch(), &Picture1}, &SSPanel2);
    row({&Command1[0], &Command1[1], &Command1[3], &Command1[2], &Command1[4], &Command1[5], stretch()}, &SSPanel2);
    for (forms::Control* c : {static_cast<forms::Control*>(&Label1[0]), static_cast<forms::Control*>(&Label1[1]),
                              static_cast<forms::Control*>(&Label1[2]), static_cast<forms::Control*>(&Label1[3])})
        c->setParent(&SSPanel1);
    for (auto& t : ImText1) t.setParent(&SSPanel1);
    for (auto& n : ImNumber1) n.setParent(&SSPanel1);
    for (auto& b : CSCmdBtn1) b.setParent(&SSPanel1);
    for (auto& f : Frame1) f.setParent(&SSPanel2);
    for (auto& b : Command1) b.setParent(&SSPanel2);
    Check1.setParent(&SSPanel2);
    Picture1.setParent(&SSPanel2);
    row({&SSPanel1});
    row({&SSPanel2});
    forms::LayoutItem grid;
    grid.control = &SS1;
    row(std::vector<forms::LayoutItem>{grid}, nullptr, true);
}

// --- opening and closing ---------------------------------------------------------------------------

void SO_HJN_1::Disp(forms::Form*, const std::string& rowGrade, const std::string& columnGrade,
                    const std::string& rowValue, const std::string& columnValue) {
    // The editor lives on the stack, which works because DispOn returns only after the modal Show
    // has ended. Leaving through 戻る has already unloaded it, hence the test before Unload; a
    // second one would save and clear the key again.
    SO_HJN_1 editor;
    editor.Load();
    editor.DispOn(rowGrade, columnGrade, rowValue, columnValue);
    if (editor.isLoaded()) editor.Unload();
}

void SO_HJN_1::DispOn(const std::string& rowGrade, const std::string& columnGrade, const std::string& rowValue,
                      const std::string& columnValue) {
    auto& o = core::openFile();
    auto& st = tables::hjnState();
    setCaption("比準表作成 [" + o.CurrentFileFolder + "]");
    // The grades are only remembered here. Moving the cell has to wait for formActivate, when the
    // form is on screen and the table is loaded.
    grades_[0] = rowGrade;
    grades_[1] = columnGrade;
    grades_[2] = rowValue;
    grades_[3] = columnValue;
    if (st.CurrentHjnKey.empty()) T_sisan::SetHijunName("");
    // Folder and table file are created on first use, the folder first because the file is stored
    // inside it. A new folder thus opens with an empty editor.
    if (!QvGlobal::FolderExists(o.CurrentFileFolder)) QvGlobal::CreateFolderPath(o.CurrentFileFolder);
    if (!QvGlobal::FileExists(T_sisan::HjnPath())) T_sisan::CreateHjnDatabase(T_sisan::HjnPath(), "SO_HJN");
    // While this flag is set, filling the fields and loading the first table must not save: the
    // grid does not yet hold anything that belongs to the key. It is reset below, before the user
    // can edit.
    st.HjnSkipSave = 1;
    {
        Form::Loading loading(*this);
        // Text box 3 takes the set name and box 2 the item, so the indexes do not run in the order
        // of the key's members.
        ImText1[0].setText(st.CurrentHjnKey.zone);
        ImText1[3].setText(st.CurrentHjnKey.setName);
        ImText1[1].setText(st.CurrentHjnKey.condition);
        ImText1[2].setText(st.CurrentHjnKey.item);
        ImNumber1[0].setValue(st.CurrentHjnKey.zoneNumber);
        ImNumber1[1].setValue(st.CurrentHjnKey.conditionNumber);
    }
    T_sisan::ClearHjnEditor(false, this);
    if (!st.CurrentHjnKey.empty()) {
        // Only 抽出, 前 and 次 are disabled; 保存 (index 3) stays usable, since it does not change the
        // table being edited.
        for (int i = 0; i < 3; ++i) CSCmdBtn1[i].setEnabled(false);
        for (auto& t : ImText1) t.setEnabled(false);
        for (auto& n : ImNumber1) n.setEnabled(false);
        T_sisan::LoadHjn(this);
    }
    st.BatchMode = 0;
    st.HjnSkipSave = 0;
    SS1.setActiveCell(1, 1);
    Check1.setChecked(true);
    hideList();
    activated_ = false;
    Show(true);
}

void SO_HJN_1::formLoad() {
    KELMAR::DisableNumberSpins(*this);
    ime_ = std::make_unique<core::ClsIME>();
    ime_->SetContext(SS1);
    MduWnd::RestoreWindowPos(*this, true);
}

// A form can be activated again, for instance when a dialog closes. activated_ limits the
// positioning to the first time, so the user's cell is not moved later; the grades are cleared
// once they have served.
void SO_HJN_1::formActivate() {
    if (activated_) return;
    activated_ = true;
    if (!grades_[0].empty() || !grades_[1].empty() || !grades_[2].empty() || !grades_[3].empty())
        T_sisan::LocateHjnCell(grades_[0], grades_[1], grades_[2], grades_[3], this);
    for (auto& g : grades_) g.clear();
}

// The save comes first, while the controls still hold the table and the key is still set. If it
// fails the error is shown and the unload goes on, so the key is cleared in either case. A failure
// to store the window position is dropped silently.
void SO_HJN_1::formUnload() {
    try {
        T_sisan::SaveHjn(this);
    } catch (const std::exception& e) {
        forms::showEventError(e);
    }
    auto& key = tables::hjnState().CurrentHjnKey;
    key.zone.clear();
    key.setName.clear();
    key.condition.clear();
    key.item.clear();
    ime_.reset();
    try {
        MduWnd::SaveWindowPos(*this, true);
    } catch (...) {
    }
}

// --- options ---------------------------------------------------------------------------------------

namespace {
// Returns the control index of the first selected button, not its position in the array; for these
// groups the two differ by one.
template <typename Arr>
int chosenHjnOption(const Arr& arr) {
    for (const auto& o : arr)
        if (o.value()) return o.index();
    return 0;
}
}  // namespace

int SO_HJN_1::categoryIndex() const { return chosenHjnOption(Option2); }
int SO_HJN_1::digitsIndex() const { return chosenHjnOption(Option3); }
int SO_HJN_1::roundingIndex() const { return chosenHjnOption(Option4); }

// An index that does not exist in its group, such as 0, leaves that group's choice as it was. The
// grid settings are applied last because both functions read the options back.
void SO_HJN_1::selectOptions(int category, int digits, int rounding) {
    if (Option2.exists(category)) Option2[category].setValue(true);
    if (Option3.exists(digits)) Option3[digits].setValue(true);
    if (Option4.exists(rounding)) Option4[rounding].setValue(true);
    applyCategory();
    applyDigits();
}

// Column 1 gets its character set and alignment from the category. With no option chosen it is
// treated as text, the same as category 1.
void SO_HJN_1::applyCategory() {
    const bool numeric = categoryIndex() == 2;
    SS1.setCellProp(1, -1, forms::CellProp::EditCharSet, numeric ? 1L : 0L);
    SS1.setCellProp(1, -1, forms::CellProp::HAlign, numeric ? 1L : 0L);
}

void SO_HJN_1::applyDigits() {
    // Options 1, 2 and 3 give 0, 1 and 2 decimals. With none chosen the difference would be -1,
    // which max raises to 0.
    const long decimals = std::max(0, digitsIndex() - 1);
    for (int c = 2; c <= SS1.MaxCols(); ++c) SS1.setCellProp(c, -1, forms::CellProp::FloatDecimalPlaces, decimals);
}

// --- the grid's extent and cells ---------------------------------------------------------------------

int SO_HJN_1::LastDataRow() const {
    // Searching upwards allows a return at the first cell with text. Row 0 is not looked at, so
    // headings do not count as data, whereas a cell showing "0" does.
    for (int r = SS1.MaxRows(); r >= 1; --r)
        for (int c = 1; c <= SS1.MaxCols(); ++c)
            if (!SS1.GetText(c, r).empty()) return r;
    return 0;
}

// Each row is searched from the right and only down to the best column so far: once a row has
// reached column 5, the next is examined from the last column to column 6 only.
int SO_HJN_1::LastDataCol() const {
    int last = 0;
    for (int r = 1; r <= SS1.MaxRows(); ++r)
        for (int c = SS1.MaxCols(); c > last; --c)
            if (!SS1.GetText(c, r).empty()) {
                last = c;
                break;
            }
    return last;
}

double SO_HJN_1::cellNumber(int col, int row) const { return QvGlobal::LeadingNumber(SS1.GetText(col, row)); }

void SO_HJN_1::setCellNumber(int col, int row, double value) { SS1.SetText(col, row, hjnCellText(value)); }

// The title of row 3 heads column 5, and an empty title blanks its heading. A row whose column
// would lie beyond the grid is ignored. Columns 1 and 2 are never touched, so "格差" survives.
void SO_HJN_1::Set_Midasi(int row) {
    if (row >= 1) {
        if (row + 2 <= SS1.MaxCols()) SS1.SetText(row + 2, 0, SS1.GetText(1, row));
        return;
    }
    for (int r = 1; r <= SS1.MaxRows() && r + 2 <= SS1.MaxCols(); ++r) SS1.SetText(r + 2, 0, SS1.GetText(1, r));
}

// --- key fields --------------------------------------------------------------------------------------

void SO_HJN_1::loadTable() { T_sisan::LoadHjn(this); }

// Enter walks the key panel in reading order: zone, set name, condition number, condition, item,
// then the grid. The focus moves first and the load follows, so each completed text field looks up
// the table for the key as it now stands.
void SO_HJN_1::keyTextEnter(int index) {
    switch (index) {
    case 0: QvGlobal::FocusControl(*this, ImText1[3]); break;
    case 3: QvGlobal::FocusControl(*this, ImNumber1[1]); break;
    case 1: QvGlobal::FocusControl(*this, ImText1[2]); break;
    case 2:
        hideList();
        QvGlobal::FocusControl(*this, SS1);
        break;
    default: return;
    }
    loadTable();
}

void SO_HJN_1::keyNumberEnter(int index) {
    const double v = ImNumber1[index].value();
    // The number is turned into a name only if the list is open and the value differs from the one
    // in numberOnFocus_. Passing through with Enter therefore does not overwrite a name typed by
    // hand.
    if (List1.visible() && v != numberOnFocus_[index]) {
        if (index == 0) {
            // A zone number without a name keeps the present text, yet the table is loaded all the
            // same. A condition number only fills its text; loading waits for Enter in a text
            // field.
            const std::string name = T_sisan::ZoneName(static_cast<int>(v));
            if (!name.empty()) ImText1[0].setText(name);
            hideList();
            loadTable();
        } else {
            ImText1[1].setText(T_sisan::ConditionName(static_cast<int>(v)));
        }
    }
    hideList();
    // Zero leads to the text box of the same field so a name can be typed; another number skips
    // that box and goes to the next field, set name or item.
    if (index == 0) QvGlobal::FocusControl(*this, v == 0 ? ImText1[0] : ImText1[3]);
    else QvGlobal::FocusControl(*this, v == 0 ? ImText1[1] : ImText1[2]);
}

// --- 前 / 次 and the list ------------------------------------------------------------------------------

void SO_HJN_1::StepTable(int direction) {
    const std::string path = T_sisan::HjnPath();
    if (!QvGlobal::FileExists(path)) return;
    // The key is read from the fields before saving, and the list is read after it, so a table
    // stored for the first time by this very step can be found among the rows.
    const std::string zone = ImText1[0].text(), setName = ImText1[3].text(), condition = ImText1[1].text(),
                      item = ImText1[2].text();
    T_sisan::SaveHjn(this);
    const auto rows = T_sisan::ListHjnTables(path);
    int found = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& k = rows[i].key;
        // The four texts alone identify a table; the zone and condition numbers are not compared.
        // If nothing matches, found stays -1.
        if (k.zone == zone && k.setName == setName && k.condition == condition && k.item == item) {
            found = static_cast<int>(i);
            break;
        }
    }
    const T_sisan::HjnListRow* target = nullptr;
    if (found >= 0) {
        const int next = found + direction;
        // At either end the step stops with a message and does not wrap round: from the first of 5
        // tables, 前 gives -1, and from the last, 次 gives 5.
        if (next < 0) {
            forms::MsgBox("最初のデータです。", forms::vbInformation);
            return;
        }
        if (next >= static_cast<int>(rows.size())) {
            forms::MsgBox("最後のデータです。", forms::vbInformation);
            return;
        }
        target = &rows[static_cast<std::size_t>(next)];
    } else if (zone.empty() && setName.empty() && condition.empty() && item.empty() && !rows.empty()) {
        target = &rows.front();
    }
    // An entirely blank key opens the first table, whichever button was pressed. A key that is
    // filled in but not stored has no neighbours, so the editor stays where it is.
    if (!target) return;
    {
        Form::Loading loading(*this);
        ImText1[0].setText(target->key.zone);
        ImText1[3].setText(target->key.setName);
        ImText1[1].setText(target->key.condition);
        ImText1[2].setText(target->key.item);
    }
    // The table on screen was saved a moment ago.
    auto& st = tables::hjnState();
    st.HjnSkipSave = 1;
    // The flag is shared state that outlives this call, so it is reset on the failing path as
    // well; left at 1 it would go on suppressing later saves.
    try {
        loadTable();
    } catch (...) {
        st.HjnSkipSave = 0;
        throw;
    }
    st.HjnSkipSave = 0;
}

void SO_HJN_1::OpenTableList() {
    T_sisan::SaveHjn(this);
    SO_HJN_0::Disp(*this);
}

// --- tool bar --------------------------------------------------------------------------------------

void SO_HJN_1::ToolCommand(const std::string& id) {
    hideList();
    if (id == "ID_戻る") {
        // Unload leads to formUnload, which does the saving, so no save is needed here.
        Unload();
    } else if (id == "ID_画面クリア") {
        if (forms::MsgBox("画面をクリアしても良いですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
        // The shared key is emptied together with the fields; otherwise it would still name the
        // table that has just left the screen.
        auto& key = tables::hjnState().CurrentHjnKey;
        key.zone.clear();
        key.setName.clear();
        key.condition.clear();
        key.item.clear();
        key.zoneNumber = 0;
        {
            Form::Loading loading(*this);
            for (auto& t : ImText1) t.setText("");
            for (auto& n : ImNumber1) n.setValue(0.0);
        }
        T_sisan::ClearHjnEditor(false, this);
        Set_Midasi(0);
    } else if (id == "ID_表クリア") {
        if (forms::MsgBox("表をクリアしても良いですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
        // Unlike 画面クリア this leaves key and key fields alone and passes true. The headings are then
        // rebuilt from whatever titles are left in column 1.
        T_sisan::ClearHjnEditor(true, this);
        Set_Midasi(0);
    } else if (id == "ID_データ復元" || id == "ID_旧形式データ復元") {
        // The table on screen is kept before a restore can replace it.
        T_sisan::SaveHjn(this);
        core::openFile().CurrentSheetName = name();
        if (id == "ID_データ復元") SO_TXT_REST_Zip::Disp(0, 0);
        else SO_TXT_REST::Disp(0, 0);
    } else if (id == "ID_鑑定比準計算ＦＤ復元" || id == "ID_旧形式鑑定比準計算ＦＤ復元") {
        T_sisan::SaveHjn(this);
        core::openFile().CurrentSheetName = "SO_HJN_1";
        if (id == "ID_鑑定比準計算ＦＤ復元") KAN_HI_TXT_REST_Zip::Disp();
        else KAN_HI_TXT_REST::Disp();
    } else if (id == "ID_データ授受") {
        T_sisan::SaveHjn(this);
        SO_WizHijun::Disp(this, 0);
    } else if (id == "ID_行挿入") {
        InsertGradeRow();
    } else if (id == "ID_行削除") {
        DeleteGradeRow();
    }
}

// --- rows ------------------------------------------------------------------------------------------

namespace {

// Copies the grid into a model indexed from 1 as m[row][column], the reverse of the grid's own
// (column, row) order. Rows can then be moved in memory without a cell event for every
// intermediate step.
calc::GradeGrid gridModelOf(const forms::Grid& g) {
    calc::GradeGrid m = calc::MakeGradeGrid(g.MaxRows(), g.MaxCols());
    for (int r = 1; r <= g.MaxRows(); ++r)
        for (int c = 1; c <= g.MaxCols(); ++c) m[r][c] = g.GetText(c, r);
    return m;
}

// Writes back only the cells whose text differs. The previous redraw state is restored rather than
// simply switched on, so a caller that had turned drawing off keeps it off.
void gridModelBack(forms::Grid& g, const calc::GradeGrid& m) {
    const bool redraw = g.ReDraw();
    g.setReDraw(false);
    for (int r = 1; r <= g.MaxRows(); ++r)
        for (int c = 1; c <= g.MaxCols(); ++c)
            if (g.GetText(c, r) != m[r][c]) g.SetText(c, r, m[r][c]);
    g.setReDraw(redraw);
}

std::string rowNumberText(int r) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", r);
    return buf;
}

}  // namespace

void SO_HJN_1::InsertGradeRow() {
    const int r = SS1.ActiveRow();
    if (r < 1) return;
    // A full table would lose its last grade: say so and leave the table as it is.
    if (LastDataRow() >= SS1.MaxRows()) {
        forms::MsgBox("比準表は" + rowNumberText(SS1.MaxRows()) + "行までです。最後の行を削除してから挿入してください。",
                      forms::vbExclamation);
        return;
    }
    if (forms::MsgBox("比準表の" + rowNumberText(r) + "行目を挿入してもいいですか？", forms::vbYesNo | forms::vbQuestion) !=
        forms::vbYes)
        return;
    // The change is made on a copy and written back in one pass; the headings follow last, because
    // they are taken from the shifted titles.
    calc::GradeGrid m = gridModelOf(SS1);
    calc::InsertGradeRow(m, r);
    gridModelBack(SS1, m);
    Set_Midasi(0);
}

void SO_HJN_1::DeleteGradeRow() {
    const int r = SS1.ActiveRow();
    if (r < 1) return;
    if (forms::MsgBox("比準表の" + rowNumberText(r) + "行目を削除してもいいですか？", forms::vbYesNo | forms::vbQuestion) !=
        forms::vbYes)
        return;
    calc::GradeGrid m = gridModelOf(SS1);
    const int n = calc::LastDataRow(m), last = calc::LastDataColumn(m);
    const int rows = SS1.MaxRows(), cols = SS1.MaxCols();
    // Below the last used row there is nothing to close up, so that single row is cleared and the
    // matrix columns stay in place.
    if (r > n) {
        for (int c = 1; c <= last; ++c) m[r][c].clear();
    } else {
        // A grade is both a row and a column, so both are closed up. Deleting grade 2 of 4 first
        // moves rows 3 and 4 to 2 and 3, then columns 5 to 7 to 4 to 6, which overwrites the
        // deleted grade's column 4.
        for (int i = r + 1; i <= n; ++i)
            for (int c = 1; c <= last; ++c) m[i - 1][c] = m[i][c];
        // Matrix columns left by one; only columns that held data arrive as numbers, so a table
        // without a full matrix gets no zeros it never had.
        for (int c = r + 3; c <= n + 3 && c <= cols; ++c)
            for (int i = 1; i <= n && i <= rows; ++i) m[i][c - 1] = c <= last ? hjnAsNumber(m[i][c]) : std::string();
        // After the shift the old last row still holds a copy of the last grade, and with a full
        // table no column is left to move into the last one. Row n and column n + 2 are therefore
        // cleared explicitly.
        for (int c = 1; c <= cols; ++c) m[n][c].clear();
        if (n + 2 <= cols)
            for (int i = 1; i <= n - 1; ++i) m[i][n + 2].clear();
    }
    gridModelBack(SS1, m);
    Set_Midasi(0);
}

// --- recalculation and reversal ------------------------------------------------------------------------

void SO_HJN_1::prepareMatrix() {
    // Clears the block from column 3, row 1 to the grid's far corner and leaves titles and
    // differentials, the input of both recalculations. Hand-made entries in the matrix are lost
    // here.
    forms::Grid& g = SS1;
    g.setBlockMode(true);
    g.setCol(3);
    g.setRow(1);
    g.setCol2(g.MaxCols());
    g.setRow2(g.MaxRows());
    g.Action(forms::ActionClearText);
    g.setBlockMode(false);
    // Only the grades head their columns: the others stay blank.
    for (int c = 1; c <= g.MaxCols(); ++c) g.SetText(c, 0, "");
    g.SetText(2, 0, "格差");
    for (int k = 1; k <= g.MaxRows() && k + 2 <= g.MaxCols(); ++k) {
        const std::string title = g.GetText(1, k);
        if (!title.empty()) g.SetText(k + 2, 0, title);
    }
}

void SO_HJN_1::Calc_HJN() {
    // A completely empty grid is left untouched, headings included.
    if (LastDataRow() == 0 && LastDataCol() == 0) return;
    const bool redraw = SS1.ReDraw();
    SS1.setReDraw(false);
    prepareMatrix();
    // Counted after the matrix has been cleared, so only rows with a title or a differential are
    // grades; old matrix values further down cannot extend the table.
    const int n = LastDataRow();
    // Digit options 1, 2 and 3 become 0, -1 and -2, and rounding options 1 to 4 become modes 0 to
    // 3. A group without a choice counts as its first option.
    const int digits = 1 - (digitsIndex() ? digitsIndex() : 1);
    const int mode = roundingIndex() ? roundingIndex() - 1 : 0;
    for (int k = 1; k <= n; ++k) {
        const double base = 100 + cellNumber(2, k);
        // A base grade of -100 has no ratio: its row stays empty rather than showing inf or NaN.
        if (base == 0) continue;
        for (int j = 1; j <= n && j + 2 <= SS1.MaxCols(); ++j) {
            // With differentials 0 and 25, base 1 against target 2 gives (125 / 100 - 1) * 100 =
            // 25, but base 2 against target 1 gives (100 / 125 - 1) * 100 = -20. The halves are
            // not opposites, so every cell is worked out and none mirrored. An empty differential
            // counts as 0.
            const double ratio = ((100 + cellNumber(2, j)) / base - 1) * 100;
            setCellNumber(j + 2, k, T_sisan::RoundHasuAt(ratio, digits, mode));
        }
    }
    SS1.setReDraw(redraw);
}

void SO_HJN_1::Calc_HJN2() {
    if (LastDataRow() == 0 && LastDataCol() == 0) return;
    const bool redraw = SS1.ReDraw();
    SS1.setReDraw(false);
    prepareMatrix();
    const int n = LastDataRow();
    const int digits = 1 - (digitsIndex() ? digitsIndex() : 1);
    const int mode = roundingIndex() ? roundingIndex() - 1 : 0;
    // Only the diagonal and the cells above it are calculated; Calc_HANTEN(2) fills the rest with
    // the sign changed. Differentials 0 and 5 put 5 in row 1, column 4, and then -5 in row 2,
    // column 3. Mirroring the rounded values keeps the two halves exact opposites even when the
    // rounding depends on the sign.
    for (int j = 1; j <= n && j + 2 <= SS1.MaxCols(); ++j)
        for (int k = 1; k <= j; ++k)
            setCellNumber(j + 2, k, T_sisan::RoundHasuAt(cellNumber(2, j) - cellNumber(2, k), digits, mode));
    Calc_HANTEN(2);
    SS1.setReDraw(redraw);
}

// Pattern 1 fills the cells above the diagonal from those below it, pattern 2 the other way round;
// any other value does nothing. The diagonal itself is not written. The cells read are never among
// those written, so the order of the loops does not matter. An empty source cell reads as 0 and
// puts "0" in its counterpart.
void SO_HJN_1::Calc_HANTEN(int pattern) {
    if (pattern != 1 && pattern != 2) return;
    const int n = LastDataRow();
    for (int i = 1; i <= n; ++i)
        for (int v = 1; v <= n; ++v) {
            if (pattern == 1 ? !(i < v) : !(i > v)) continue;
            if (v + 2 > SS1.MaxCols() || i + 2 > SS1.MaxCols()) continue;
            setCellNumber(v + 2, i, -cellNumber(i + 2, v));
        }
}
