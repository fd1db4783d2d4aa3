/*
 * Runs a grid worksheet with a second page of settings that steer its columns, colours and
 * calculations. Loading prepares the pickers and the database file; the first activation then
 * reads the settings, then the stored cells, and only after that shows and colours the sheet. A
 * snapshot taken after reading decides at closing whether anything has to be written. Button
 * indexes double as the values kept in the settings file, so the control builders and the two
 * settings routines must agree on them. Three flags steer the order: one for settings being
 * loaded, one for the first activation done, one for closing without a save.
 */
#include "opinion/SO_OPT_11.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <unordered_map>
#include <vector>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/db/kelmar_db.h"
#include "core/grid/find_dialogs.h"
#include "core/grid/kelmar_controls.h"
#include "masters/lookups.h"
#include "masters/ui/frmListBox.h"
#include "opinion/worksheet_frame.h"
#include "masters/ui/frmListBox_KAN.h"
#include "maps/map_windows.h"
#include "opinion/SO_OPT_11_private.h"
#include "opinion/older_worksheets.h"
#include "opinion/worksheet_columns.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"
#include "store/file_list.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/transaction.h"
#include "platform/text/whole_number.h"
#include "output/frm_msg_list.h"

namespace {

constexpr forms::Color kPageOn = 0x80C0FF;
constexpr char kSection[] = "SO_OPT_11";

// The load, the save and the creation of a missing database take the path from here, so they
// cannot drift apart.
std::string worksheetPath() { return store::valuationFilePath("SO_OPT_11.MDB"); }

// Drops any fraction and gives the number without padding: 7 is formatted as three blanks and a 7,
// then cut to "7", while 12345 outgrows the width of four and stays whole. Zero gives "0", not an
// empty text.
std::string fmt4(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%4d", static_cast<int>(v));
    std::string s = b;
    // "####" prints no leading blanks.
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// Adapter that lets the shared column routines read and set widths and hidden states of this grid.
// It holds only a reference, so it is made on the spot for each restore or save and must not
// outlive the grid.
class WorksheetColumns : public KELMAR::GridColumns {
public:
    explicit WorksheetColumns(forms::Grid& g) : g_(g) {}
    int MaxCols() const override { return g_.MaxCols(); }
    bool ColHidden(int col) const override { return g_.colHidden(col); }
    double ColWidth(int col) const override { return g_.ColWidth(col); }
    void SetColHidden(int col, bool hidden) override { g_.setColHiddenAt(col, hidden); }
    void SetColWidth(int col, double width) override { g_.setColWidth(col, width); }

private:
    forms::Grid& g_;
};

}  // namespace

SO_OPT_11::SO_OPT_11() : Form("SO_OPT_11", "精通者意見価格調書(宅地用)の評定根基等明細書") {
    setSize(15000, 10000);
    // Its rows and columns are the work: the sheet opens over the whole screen, whatever its size.
    setWindowState(2);
    // The builders run in this order because buildLayout places controls by index, such as
    // Option8[0], Check1[5] and SSPanelBody[1], which buildSettings has to add first.
    buildToolbar();
    buildGrid();
    buildSettings();
    buildLayout();
    // Loading prepares the surroundings only; the cells are read at the first activation, once the
    // pickers, the column widths and the database file are in place.
    onLoad = [this] {
        PickerBoxIndex = -1;
        // Opened afresh, the sheet names what its prints would leave blank at their first print again.
        frmMsgList::ForgetFindings(name());
        // Each pick list is loaded once here and then shown and hidden as needed. The callbacks
        // capture this form, which owns both lists and unloads them when it closes.
        picker_ = std::make_unique<masters::ui::frmListBox>();
        picker_->Load();
        picker_->ListEnter = [this](const std::string& t) { pr_fmListBox_ListEnter(t); };
        pickerKan_ = std::make_unique<masters::ui::frmListBox_KAN>();
        pickerKan_->Load();
        pickerKan_->ListEnter = [this](const std::string& t) { pr_fmListBox_KAN_ListEnter(t); };
        KELMAR::DisableNumberSpins(*this);
        vaSpread1.setImeOpen(false);
        WorksheetColumns cols(vaSpread1);
        KELMAR::RestoreGridColumns(cols, kSection, "vaSpread1(0)");
        try {
            KELMAR::MakeFileTitleLine(1, core::openFile().CurrentFileNumber, 0);
        } catch (const std::exception&) {
            // A missing file list leaves the title line as it was.
        }
        try {
            // A missing worksheet file is created empty and closed at once, so that readStore can
            // open it by path later. A failure is reported but does not stop the window from
            // opening.
            if (!QvGlobal::FileExists(worksheetPath())) SOU_SOUZO::CreateOpt11Database(worksheetPath()).close();
        } catch (const std::exception& e) {
            forms::MsgBox("SO_OPT_11.MDB を作成できません。\n" + forms::errorWords(e), forms::vbExclamation);
        }
        auto& o = core::openFile();
        o.CurrentSheetName = "SO_OPT_11";
        SkipSaveOnUnload = false;
        // Cleared here so that the next activation reads the store; left true, the handler below
        // would return at once and the sheet would stay unread.
        FormActivated = false;
        o.SheetReturnFlag = 0;
        LOAD_MST_003();
        LOAD_SO_01();
    };
    // Activation comes again whenever the user returns from another window. Only the first one may
    // read the store, since a second read would replace everything typed since.
    onActivate = [this] {
        if (FormActivated) return;
        // Settings come before the cells and the display calls: the view, the modes and the check
        // boxes have to be known when columns, rows and colours are set.
        DATA_GET_INI();
        auto& o = core::openFile();
        if (o.PageJumpPending == 1) o.PageJumpPending = 0;
        DATA_GET();
        ApplyRangeMode();
        Disp_Col();
        Disp_Color();
        Kakaku_FileChck();
        Disp_Body(0);
        // Set last, so a window closed before its sheet was read is not taken for one that has
        // data to save.
        FormActivated = true;
    };
    onQueryUnload = [this](bool& cancel, int) {
        // The worksheet is written before the window goes: a refused write keeps the window open
        // with everything typed in it.
        commitEdits();
        // The order of the tests matters: DATA_PUT runs only when saving is wanted and the sheet
        // was really read. It returns true when nothing has changed, so an untouched sheet closes
        // without writing.
        if (!SkipSaveOnUnload && FormActivated && !DATA_PUT()) cancel = true;
    };
    onUnload = [this] {
        DATA_PUT_INI();
        HidePickers();
        // Windows that were never made are null and are passed over, and each unload has its own
        // try, so one that fails does not keep the rest open.
        for (forms::Form* f : std::initializer_list<forms::Form*>{picker_.get(), pickerKan_.get(), replace_.get(), CompanionScreen.get()}) {
            try {
                if (f && f->isLoaded()) f->Unload();
            } catch (const std::exception&) {
                // A pick list that will not go is released with the window.
            }
        }
        WorksheetColumns cols(vaSpread1);
        KELMAR::SaveGridColumns(cols, kSection, "vaSpread1(0)");
        FormActivated = false;
        // Comes last, after the settings and the column widths are stored, because it moves on to
        // the page chosen as the jump target.
        SOU_SOUZO::NavigateTaxOfficeDocuments(core::openFile().PageJumpTarget);
    };
    onResize = [this] { ZpfResize(); };
}

SO_OPT_11::~SO_OPT_11() = default;

void SO_OPT_11::buildGrid() {
    auto& g = vaSpread1;
    g.setMaxCols(kCols);
    g.setMaxRows(kMinRows);
    opinion::SetupWorksheetColumns(g);
    g.onCellChange = [this](int col, int row) { cellChanged(col, row); };
    g.onButtonClicked = [this](int col, int row, bool) { buttonClicked(col, row); };
    // A move with no target cell, where the new column or row is not above zero, is ignored. The
    // last argument is left alone, so this handler does not hold the cursor back.
    g.onLeaveCell = [this](int col, int row, int newCol, int newRow, bool&) {
        if (newCol > 0 && newRow > 0) EnterCell(col, row, newCol, newRow);
    };
    g.onCellClick = [this](int col, int row) {
        baseCursorCol_ = baseCursorRow_ = 0;
        zpfComment(col, row);
    };
    g.onCellDblClick = [this](int, int) { HidePickers(); };
    g.onRightClick = [this](int, int) { SSActiveToolBars1.popup("ID_編集"); };
    g.onGotFocus = [this] {
        HidePickers();
        vaSpread1.setImeOpen(false);
    };
    g.onKeyDown = [this](int& keyCode, int) { keyDown(keyCode); };
    PrnSpread.setMaxCols(2);
    PrnSpread.setMaxRows(0);
    PrnSpread.setVisible(false);
    List1.setVisible(false);
}

// Creates the settings controls and their handlers. The position of a caption in each array is the
// index of its button, and that index is what DATA_PUT_INI writes; reordering the captions would
// give files already saved another meaning.
void SO_OPT_11::buildSettings() {
    SSPanelBody.add(1);
    auto& body = SSPanelBody[1];
    body.setVisible(false);
    static const char* const views[] = {"全体表示", "評定根基等明細書", "精通者意見価格調書"};
    for (int i = 0; i < 3; ++i) Option8.add(i).setCaption(views[i]);
    Option2.add(0).setCaption("右に移動");
    Option2.add(1).setCaption("下に移動");
    static const char* const rounding[] = {"上３桁四捨五入", "小数点2位四捨五入", "千円単位四捨五入"};
    for (int i = 0; i < 3; ++i) Option3.add(i).setCaption(rounding[i]);
    static const char* const modes[] = {"通常入力", "意見価格より計算", "内訳より計算", "環境条件を逆計算", "比準計算"};
    for (int i = 0; i < 5; ++i) Option4.add(i).setCaption(modes[i]);
    auto& combo = Combo1.add(0);
    for (const char* t : {"相乗小数点1位", "相乗整数", "総和小数点1位", "総和整数"}) combo.AddItem(t);
    combo.setStyle(2);
    auto& m = ImNumber1.add(1);
    m.setFormat("0.000");
    m.setRange(0, 99.999);
    static const char* const sale[] = {"小数点1位", "上3桁四捨五入(千円単位)", "千円単位四捨五入"};
    for (int i = 0; i < 3; ++i) Option7.add(i).setCaption(sale[i]);
    static const char* const calc[] = {
        "①意見価格を手入力→時点修正を計算→年間変動率に代入→上半期を入力→下半期計算",
        "時点修正を入力→①意見価格を計算→年間変動率に代入→上半期を入力→下半期計算",
        "年間変動率入力→①本年価格計算→上半期入力→下半期計算"};
    for (int i = 0; i < 3; ++i) Option9.add(i).setCaption(calc[i]);
    Option5.add(0).setCaption("５段印刷");
    Option5.add(1).setCaption("２段印刷");
    struct CheckDef {
        int index;
        const char* caption;
    };
    // Indexes 2 and 3 are not used, so the numbers must not be closed up: they are part of the
    // keys "Check1-0" to "Check1-12". A new box needs an entry here, one with its default in
    // DATA_GET_INI, and its number in the list of DATA_PUT_INI.
    static const CheckDef checks[] = {{0, "利用者の列を表示する"},
                                      {1, "印刷物の『３その他』に○を付けない"},
                                      {4, "公示地・基準地番号を印刷する"},
                                      {5, "範囲指定モード"},
                                      {6, "所在の列を表示する"},
                                      {7, "評定根基リスト印刷のその他欄に、変動率を印刷する"},
                                      {8, "枝の列を表示する"},
                                      {9, "比準列優先表示"},
                                      {10, "評定根基明細書に評価員名を印刷する"},
                                      {11, "変動率は、下期を優先にする。"},
                                      {12, "緯度・経度の列を表示する"}};
    for (const auto& d : checks) Check1.add(d.index).setCaption(d.caption);

    // Frames of the settings page and the top panel.
    static const char* const frames[] = {"シート表示", "ｶｰｿﾙの移動", "意見価格の端数処理", "場所的修正",
                                         "予想売買価格", "時点修正・変動率計算モード", "評定根基等明細書印刷１頁スタイル",
                                         "データシートの設定", "印刷の設定"};
    for (int i = 0; i < 9; ++i) Frame1.add(i).setCaption(frames[i]);
    for (auto& o : Option8) o.setParent(&Frame1[0]);
    for (auto& o : Option2) o.setParent(&Frame1[1]);
    for (auto& o : Option3) o.setParent(&Frame1[2]);
    for (auto& o : Option4) o.setParent(&Frame1[3]);
    for (auto& o : Option7) o.setParent(&Frame1[4]);
    for (auto& o : Option9) o.setParent(&Frame1[5]);
    for (auto& o : Option5) o.setParent(&Frame1[6]);
    Label1.add(0).setCaption("※端数処理等を変更した場合、メニューバーの【再計算】を行ってください。");
    Label1.add(1).setCaption("(東京国税局)");
    Label1.add(2).setCaption("※本年価格に");
    Label1.add(3).setCaption("を乗じて");
    Label1.add(4).setCaption("(ゼロの場合は予想売買価格を手入力)");
    Label1.add(5).setCaption("場所的修正計算端数処理");

    // A view changes rows as well as columns, so both are laid out again.
    Option8.onClick([this](int) {
        Disp_Col();
        Disp_Row();
    });
    Option4.onClick([this](int) {
        HidePickers();
        Disp_Col();
        Disp_Color();
    });
    Option9.onClick([this](int i) {
        zpfOption9Mode(i);
        Disp_Color();
    });
    // The rounding of the opinion prices works every row out again however it is chosen: the mouse
    // (also on the button already chosen) or the keys; a rounding that reached no row would be
    // stored beside figures of another.
    Option3.onClick([this](int) {
        // While the settings are being read the cells are not there yet, as DATA_GET runs after
        // DATA_GET_INI, so there is nothing to work out again.
        if (SettingsLoading) return;
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) KEISAN(0, r);
    });
    // Box 5 switches the range mode and box 11 acts on the rows; the other boxes go through the
    // column layout.
    Check1.onClick([this](int i) {
        HidePickers();
        if (i == 5) ApplyRangeMode();
        else if (i == 11) Disp_Row();
        else Disp_Col();
    });
    Combo1.onClick([this](int) { ComboRecalc(); });
    // Index 1 is the multiplier for the predicted price and affects the colours. Index 0 is the
    // row count, which takes effect through its own button.
    ImNumber1.onChange([this](int i) {
        if (i == 1) Disp_Color();
    });
}

// Each call of row adds one line of controls to the container given as its second argument, or to
// the form when there is none. The handlers that need the finished controls are attached at the
// end.
void SO_OPT_11::buildLayout() {
    Label3.setCaption("精通者意見価格調書(宅地用)の評定根基等明細書");
    Label3.setFont("", 12, true);
    // Adds index 0 of both arrays; ImNumber1[1] already exists from buildSettings. The head boxes
    // are therefore always index 0 in the code that loads and saves.
    opinion::SetUpHeadBoxes(ImText1.add(0), ImNumber1.add(0));
    CSCmdBtn1.add(3).setCaption("行追加");
    CSCmd_MAP.setCaption("位置表示");
    // The map of the worksheet's lands comes with the map window.
    CSCmd_MAP.setEnabled(KELMAR::MapWindowAvailable(name()));
    // The button goes through ToolCommand with a command name, as the one below does, instead of
    // having code of its own.
    CSCmd_MAP.onClick = [this] { ToolCommand("ID_地図表示"); };
    CSCmdBtn2.setCaption("県市区町村一括設定");
    CSCmdBtn2.onClick = [this] { ToolCommand("ID_県市区町村一括設定"); };
    SSCommand1.add(0).setCaption("データシート");
    SSCommand1.add(1).setCaption("設定事項");
    SSPanelEda.setCaption("※枝区分\n枝の標準地の場合、『1』を入力");
    SSPanelEda.setVisible(false);
    lblMsg.add(0).setCaption("ただいま処理中です．．．");
    lblMsg.add(1);
    cmdBreak.setCaption("ｷｬﾝｾﾙ");
    SSMsg.setVisible(false);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&lblMsg[0], &lblMsg[1], &CSMeter1, &cmdBreak})
        c->setParent(&SSMsg);

    using forms::stretch;
    row({&SSActiveToolBars1});
    row({&Label3, "署", &ImText1[0], "最大行", &ImNumber1[0], &CSCmdBtn1[3], &CSCmd_MAP, &CSCmdBtn2, &Check1[5],
         &Check1[9], stretch()},
        &SSPanelTop);
    row({&Option8[0], &Option8[1], &Option8[2]}, &Frame1[0]);
    row({&Option2[0], &Option2[1]}, &Frame1[1]);
    row({&Frame1[0], &Frame1[1], &SSCommand1[0], &SSCommand1[1], &SSPanelEda, stretch()}, &SSPanelTop);
    row({&SSPanelTop});
    row({&lblMsg[0]}, &SSMsg);
    row({&lblMsg[1]}, &SSMsg);
    row({&CSMeter1, &cmdBreak}, &SSMsg);
    row({&SSMsg});
    // Settings page.
    auto& body = SSPanelBody[1];
    row({&Option3[0], &Option3[1], &Option3[2], &Label1[1]}, &Frame1[2]);
    row({&Option4[0], &Option4[1], &Option4[2], &Option4[3], &Option4[4]}, &Frame1[3]);
    row({&Label1[5], &Combo1[0], stretch()}, &Frame1[3]);
    row({&Label1[2], &ImNumber1[1], &Label1[3], &Label1[4]}, &Frame1[4]);
    row({&Option7[0], &Option7[1], &Option7[2]}, &Frame1[4]);
    row({&Option9[0]}, &Frame1[5]);
    row({&Option9[1]}, &Frame1[5]);
    row({&Option9[2]}, &Frame1[5]);
    row({&Frame1[2]}, &Frame1[7]);
    row({&Frame1[3]}, &Frame1[7]);
    row({&Frame1[4]}, &Frame1[7]);
    row({&Frame1[5]}, &Frame1[7]);
    row({&Check1[0], &Check1[6], &Check1[8], &Check1[11], &Check1[12]}, &Frame1[7]);
    row({&Option5[0], &Option5[1]}, &Frame1[6]);
    row({&Frame1[6]}, &Frame1[8]);
    row({&Check1[1]}, &Frame1[8]);
    row({&Check1[4]}, &Frame1[8]);
    row({&Check1[7]}, &Frame1[8]);
    row({&Check1[10]}, &Frame1[8]);
    row({&Label1[0]}, &body);
    row({&Frame1[7], &Frame1[8], stretch()}, &body);
    // The data sheet and the settings page share the room below the top panel; one of them shows.
    row(std::vector<forms::LayoutItem>{forms::Cell(&vaSpread1).item, forms::Cell(&body).item}, nullptr, true);
    row({&LabelComment, stretch()}, &SSPanelButton);
    row({&SSPanelButton});

    CSCmdBtn1.onClick([this](int i) {
        if (i == 3) RowCountButton();
    });
    CSCmdBtn1.onGotFocus([this](int) { HidePickers(); });
    Option2.onGotFocus([this](int) { HidePickers(); });
    SSCommand1.onClick([this](int i) {
        HidePickers();
        Disp_Body(i);
    });
    cmdBreak.onClick = [this] { CancelRequested = true; };
    // Focus on the office box opens its pick list beside it. If that list is already showing for
    // this box, it is left as it is, not closed and filled again.
    ImText1[0].onGotFocus = [this] {
        if (PickerBoxIndex == 0 && picker_ && picker_->isVisible()) return;
        HidePickers();
        if (picker_) {
            picker_->SetPos(ImText1[0], false);
            picker_->GET_MST(109);
        }
        // Must follow HidePickers, which resets the index to -1. The value 0 tells
        // pr_fmListBox_ListEnter that the picked text belongs in the office box.
        PickerBoxIndex = 0;
    };
    opinion::WireHeadBoxes(ImText1[0], ImNumber1[0], CSCmdBtn1[3], vaSpread1, picker_);
    ImNumber1.onGotFocus([this](int i) {
        // A list opened for number box i would carry the index 100 + i, for example 101 for
        // ImNumber1[1], and stays open; a list belonging to another box is closed.
        if (PickerBoxIndex != -1 && PickerBoxIndex != 100 + i) HidePickers();
    });
}

// --- small helpers ---

double SO_OPT_11::c(int col, int row) const { return opinion::CellNumber(vaSpread1.GetText(col, row)); }

std::string SO_OPT_11::text(int col, int row) const { return vaSpread1.GetText(col, row); }

std::string SO_OPT_11::trimmed(int col, int row) const { return KELMAR::TrimBlanks(text(col, row)); }

// Numbers reach the grid as text made by NumberText, and c() turns them back with CellNumber, so
// calculations should use this pair and not format values themselves.
void SO_OPT_11::put(int col, int row, double v) { putText(col, row, opinion::NumberText(v)); }

void SO_OPT_11::putText(int col, int row, const std::string& t) { vaSpread1.SetText(col, row, t); }

void SO_OPT_11::cellColour(int col, int row, bool back, long colour) {
    vaSpread1.setCellProp(col, row, back ? forms::CellProp::BackColor : forms::CellProp::ForeColor, colour);
}

// Searches upward from the bottom and stops at the first row with content. With 100 rows and the
// last text in row 12 it gives 12; an empty sheet gives 0. A "0" in an ordinary cell counts as
// data.
int SO_OPT_11::lastDataRow() const {
    // A row holds a value when a cell shows something: an unticked check box or a colour is none.
    const int cols = std::min(vaSpread1.MaxCols(), kCols);
    for (int r = vaSpread1.MaxRows(); r >= 1; --r)
        for (int col = 1; col <= cols; ++col) {
            const std::string t = vaSpread1.GetText(col, r);
            if (t.empty() || (t == "0" && vaSpread1.cellType(col, r) == forms::CellTypeCheckBox)) continue;
            return r;
        }
    return 0;
}

// Gives the index of the first button that is on, or the fallback when none is, so callers get a
// usable mode even before the settings are read.
static int chosen(const forms::ControlArray<forms::OptionButton>& a, int fallback) {
    for (const auto& o : a)
        if (o.value()) return o.index();
    return fallback;
}

// The fallbacks of these four, 2, 2, 0 and 0, equal the defaults in DATA_GET_INI and should be
// changed together with them.
int SO_OPT_11::opinionRounding() const { return chosen(Option3, 2); }
int SO_OPT_11::locationMode() const { return chosen(Option4, 2); }
int SO_OPT_11::saleRounding() const { return chosen(Option7, 0); }
int SO_OPT_11::viewIndex() const { return chosen(Option8, 0); }

// The settings lie in the folder of the valuation file now open, so each folder keeps its own
// choices.
std::string SO_OPT_11::settingsFile() const {
    return QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + "Kelmar.ini";
}

// --- store ---

void SO_OPT_11::DATA_CLA() {
    // Clears texts only, up to kCols; cell types and colours stay. Drawing is held back during the
    // loop, which touches every cell.
    ImText1[0].setText("");
    const int rows = vaSpread1.MaxRows();
    vaSpread1.setReDraw(false);
    for (int r = 1; r <= rows; ++r)
        for (int col = 1; col <= kCols; ++col) vaSpread1.SetText(col, r, "");
    vaSpread1.setReDraw(true);
    ImNumber1[0].setValue(kMinRows);
    LabelComment.setCaption("");
}

// The snapshot is taken however the read ended. After a failed read the sheet as it then stands
// becomes the baseline, so closing it unchanged does not write an empty sheet over the stored one.
void SO_OPT_11::DATA_GET() {
    readStore();
    asLoaded_.take(ImText1[0].text(), ImNumber1[0].value(), vaSpread1, kCols);
}

// Fills the sheet from the database, having cleared it first so that no cell of an earlier content
// survives. A missing or unopened file leaves it blank without a message.
void SO_OPT_11::readStore() {
    DATA_CLA();
    const std::string path = worksheetPath();
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db;
    KELMAR::OpenDatabase(db, path);
    if (!db.isOpen()) return;
    try {
        store::ReadBurst burst(db);
        double maxRow = 0;
        {
            auto head = db.openTable("主テーブル", "IDX1");
            // The head record is the one with key 1. Without it the office stays blank and the row
            // count falls back to the minimum.
            head.Seek("=", {1.0});
            if (!head.NoMatch()) {
                ImText1[0].setText(KELMAR::NullToText(head["署"].value()).toText());
                maxRow = KELMAR::NullToZero(head["最大行"].value()).toDouble();
            }
        }
        // The grid has to have its rows before the cells are loaded into them. A stored count
        // below kMinRows is raised to it, a larger one is kept.
        const int n = std::max(kMinRows, static_cast<int>(maxRow));
        vaSpread1.setMaxRows(n);
        ImNumber1[0].setValue(n);
        vaSpread1.setReDraw(false);
        opinion::LoadSheetCells(db, vaSpread1, n, kCols);
    } catch (const std::exception& e) {
        // Drawing was switched off before the cells were loaded, so it must come on again on this
        // path too, or the grid would stay frozen behind the message.
        vaSpread1.setReDraw(true);
        db.close();
        forms::MsgBox("SO_OPT_11.MDB を読み込めません。\n" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    db.close();
    // Row colours depend on the loaded values, so they are set once all cells are in and while
    // drawing is still off.
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) Disp_Color_Row(r);
    vaSpread1.setReDraw(true);
}

// True means that the store matches the sheet, whether by writing or because nothing had changed;
// false means the write did not happen, and the closing handler then keeps the window open.
bool SO_OPT_11::DATA_PUT() {
    // A cell still being edited has to reach the grid first, or the comparison below would miss
    // its change and skip the save.
    commitEdits();
    if (asLoaded_.same(ImText1[0].text(), ImNumber1[0].value(), vaSpread1, kCols)) return true;
    const int n = lastDataRow();
    // A text the store cannot hold whole is refused before anything is deleted.
    if (!opinion::TextsFitStore(vaSpread1, n, kCols, [](int col) { return opinion::ColumnTitle(col); })) return false;
    // Empty rows at the end are dropped before saving, and the row box follows. With 300 rows
    // shown and the last data in row 120, both become 120; the next load shows 120 or kMinRows,
    // whichever is larger.
    vaSpread1.setMaxRows(n);
    ImNumber1[0].setValue(n);
    const std::string path = worksheetPath();
    dao::Database db;
    try {
        // The file may have gone since the window was loaded, so it is created again if needed.
        if (!QvGlobal::FileExists(path)) SOU_SOUZO::CreateOpt11Database(path).close();
        KELMAR::OpenDatabase(db, path);
        if (!db.isOpen()) return false;
        opinion::SaveSheet(db, ImText1[0].text(), ImNumber1[0].value(), vaSpread1, n, kCols);
        db.close();
        // The baseline moves only after a completed write. After a failure the sheet still differs
        // from it, so the next attempt writes again.
        asLoaded_.take(ImText1[0].text(), ImNumber1[0].value(), vaSpread1, kCols);
    } catch (const std::exception& e) {
        if (db.isOpen()) db.close();
        forms::MsgBox("SO_OPT_11.MDB に保存できません。保存済みの内容はそのままです。\n" + forms::errorWords(e),
                      forms::vbExclamation);
        return false;
    }
    try {
        // Runs after the data is stored and in a try of its own, so a failed stamp does not turn a
        // good save into a refused one.
        KELMAR::StampFileVersion(core::openFile().CurrentFileNumber, "SO_OPT_11.MDB", "");
    } catch (const std::exception&) {
        // The stamp only records the program version of the last save.
    }
    return true;
}

// Takes the appraiser's name from the title page database. If the file or its record with key 1 is
// missing, AppraiserName keeps the value it had.
void SO_OPT_11::LOAD_SO_01() {
    const std::string path = store::valuationFilePath("SO_01.MDB");
    if (!QvGlobal::FileExists(path)) return;
    try {
        dao::Database db;
        KELMAR::OpenDatabase(db, path);
        if (!db.isOpen()) return;
        auto rs = db.openTable("主テーブル", "IDX1");
        rs.Seek("=", {1.0});
        if (!rs.NoMatch()) {
            // Removes plain blanks at the end only; blanks inside the name, as between family and
            // given name, and full-width ones stay.
            std::string n = KELMAR::NullToText(rs["評価員名"].value()).toText();
            while (!n.empty() && n.back() == ' ') n.pop_back();
            AppraiserName = n;
        }
        db.close();
    } catch (const std::exception&) {
        // No title page yet: the prints go without the appraiser's name.
    }
}

// --- settings ---

namespace {
// A check box key with the value used when the settings file has no entry for it.
struct SettingKey {
    const char* key;
    int defaultValue;
};
}  // namespace

// Puts the stored choices into the controls. SettingsLoading stays on from the first to the last
// of them, so the rounding handler does not work out rows in between.
void SO_OPT_11::DATA_GET_INI() {
    SettingsLoading = true;
    const std::string file = settingsFile();
    // A missing or blank entry gives the default; otherwise the leading number is rounded to a
    // whole one, so "2" gives 2.
    auto read = [&](const char* key, int def) {
        const std::string v = QvGlobal::ReadIni(kSection, key, file);
        if (KELMAR::TrimBlanks(v).empty()) return def;
        return static_cast<int>(std::lround(QvGlobal::LeadingNumber(v)));
    };
    // An index with no button, such as 7 for the three roundings, is ignored and leaves the group
    // as it was.
    auto choose = [](forms::ControlArray<forms::OptionButton>& a, int i) {
        if (a.exists(i)) a[i].setValue(true);
    };
    choose(Option8, read("Option8", 0));
    choose(Option3, read("Option3", 2));
    choose(Option4, read("Option4", 2));
    {
        std::string t = QvGlobal::ReadIni(kSection, "Combo1-0", file);
        if (t.empty()) t = "相乗小数点1位";
        Combo1[0].setText(t);
    }
    {
        const std::string v = QvGlobal::ReadIni(kSection, "ImNumber1-1", file);
        ImNumber1[1].setValue(KELMAR::TrimBlanks(v).empty() ? 0.0 : QvGlobal::LeadingNumber(v));
    }
    choose(Option7, read("Option7", 0));
    choose(Option9, read("Option9", 0));
    // Read back from the buttons, so the mode is right even if an unknown index was ignored or
    // setting the button did not run its click handler.
    CalcModeIndex = chosen(Option9, 0);
    const SettingKey checks[] = {{"Check1-5", 0}, {"Check1-4", 1}, {"Check1-1", 0}, {"Check1-6", 1},
                                 {"Check1-0", 1}, {"Check1-7", 0}, {"Check1-8", 0}, {"Check1-9", 0},
                                 {"Check1-10", 0}, {"Check1-11", 0}, {"Check1-12", 0}};
    choose(Option5, read("Option5", 0));
    // The seven characters of "Check1-" are skipped and the rest is the index: "Check1-10" sets
    // Check1[10]. Any value other than 0 ticks the box.
    for (const auto& k : checks) Check1[text::leadingWholeNumber<int>(k.key + 7).value_or(0)].setValue(read(k.key, k.defaultValue) != 0 ? 1 : 0);
    choose(Option2, read("Option2", 0));
    SettingsLoading = false;
}

// Writes every choice under the key that DATA_GET_INI reads. A key changed in one of the two alone
// would bring back the default at the next opening.
void SO_OPT_11::DATA_PUT_INI() {
    const std::string file = settingsFile();
    auto w = [&](const std::string& key, const std::string& v) { QvGlobal::WriteIni(kSection, key, file, v); };
    w("Option8", std::to_string(viewIndex()));
    w("Option3", std::to_string(opinionRounding()));
    w("Option4", std::to_string(locationMode()));
    w("Combo1-0", Combo1[0].text());
    w("ImNumber1-1", opinion::NumberText(ImNumber1[1].value()));
    w("Option7", std::to_string(saleRounding()));
    w("Option9", std::to_string(chosen(Option9, 0)));
    w("Option5", std::to_string(chosen(Option5, 0)));
    for (int i : {5, 4, 1, 6, 0, 7, 8, 9, 10, 11, 12}) w("Check1-" + std::to_string(i), Check1[i].checked() ? "1" : "0");
    w("Option2", std::to_string(chosen(Option2, 0)));
}

// --- page, resize, rows ---

void SO_OPT_11::Disp_Body(int page) {
    SSCommand1[0].setBackColor(forms::kDefaultColor);
    SSCommand1[1].setBackColor(forms::kDefaultColor);
    SSCommand1[page == 1 ? 1 : 0].setBackColor(kPageOn);
    vaSpread1.setVisible(page != 1);
    SSPanelBody[1].setVisible(page == 1);
}

void SO_OPT_11::ZpfResize() {
    // The layout rows give the grid and the settings page the room left below the top panel.
}

void SO_OPT_11::RowCountButton() {
    const int n = static_cast<int>(ImNumber1[0].value());
    const int d = lastDataRow();
    // Fewer rows than hold data are set only after a yes, with No as the default button. With data
    // down to row 120 and 100 typed, yes leaves 100 rows, and no puts the current row count back
    // in the box.
    if (n < d) {
        const int a = forms::MsgBox("すでに、" + fmt4(d) + "行のデータが入力されています。\n" + fmt4(n) +
                                        "行以降のデータは削除されますが良いですか？",
                                    forms::vbYesNo | forms::vbDefaultButton2);
        if (a == forms::vbYes) vaSpread1.setMaxRows(n);
        else ImNumber1[0].setValue(vaSpread1.MaxRows());
        return;
    }
    vaSpread1.setMaxRows(n);
    forms::MsgBox(fmt4(n) + "行表示しました。", forms::vbInformation);
}

void SO_OPT_11::AddMaxrow() {
    ImNumber1[0].setValue(ImNumber1[0].value() + 100);
    // The count is read back from the box, so the grid follows the value the box has actually
    // taken.
    vaSpread1.setMaxRows(static_cast<int>(ImNumber1[0].value()));
}

// Finds the first row whose column 2 equals the number exactly, blanks included. An empty or
// unknown number gives 0, which is no row. With newRow, an unknown one gives the row after the
// last data, 41 when data ends at 40; this can lie beyond the grid's rows, so the caller has to
// make room.
long SO_OPT_11::GetHyojuntiRow(const std::string& number, bool newRow) {
    if (number.empty()) return 0;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        if (text(2, r) == number) return r;
    return newRow ? lastDataRow() + 1 : 0;
}

void SO_OPT_11::FDCopy() {
    if (MarkAllRows() > 0) {
        // The text-copy dialog of the worksheet exchange: offered once it is built.
        ToolCommand("ID_FD複写");
        ToolCommand("ID_全OFF");
    } else {
        forms::MsgBox("対象データがありませんでした。");
    }
}

void SO_OPT_11::pr_fmListBox_ListEnter(const std::string& t) {
    // Tested before HidePickers, which clears the index. Only a list opened for the office box
    // passes its text on; any other is just closed.
    if (PickerBoxIndex == 0) {
        ImText1[0].setText(KELMAR::TrimBlanks(t));
        HidePickers();
        vaSpread1.setFocus();
        return;
    }
    HidePickers();
}

void SO_OPT_11::pr_fmListBox_KAN_ListEnter(const std::string&) {
    if (pickerKan_ && pickerKan_->isLoaded()) pickerKan_->Hide();
}

// Closes both lists and forgets which box they served. Either may not exist or not be loaded yet,
// so it can be called at any time, also while the window is closing.
void SO_OPT_11::HidePickers() {
    PickerBoxIndex = -1;
    if (picker_ && picker_->isLoaded()) picker_->Hide();
    if (pickerKan_ && pickerKan_->isLoaded()) pickerKan_->Hide();
}

void SO_OPT_11::zpfOption9Mode(int index) { CalcModeIndex = index; }
