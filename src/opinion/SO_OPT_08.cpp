/*
 * Runs the window of one list from loading to closing: it builds the controls, reads the list into
 * the grid, carries out the menu commands and writes the grid back. The constructor hangs the life
 * cycle on events: loading makes sure the store exists, the first activation fills the grid, and
 * closing saves it and hands over to the document navigation. The snapshot asLoaded_ is taken
 * after a read or a save, and a save that finds the screen equal to it writes nothing.
 * FormActivated tells whether the stored list has been read, so neither the sheet nor the options
 * are written back before that. Commands change only the screen; the store changes when DATA_PUT
 * runs, at closing or before a sort.
 */
#include "opinion/SO_OPT_08.h"

#include <algorithm>
#include <exception>
#include <map>

#include "output/print_target.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "masters/lookups.h"
#include "masters/ui/frmListBox.h"
#include "opinion/worksheet_frame.h"
#include "opinion/document_frame.h"
#include "opinion/older_worksheets.h"
#include "opinion/opinion_windows.h"
#include "opinion/worksheet_columns.h"
#include "output/printer_opt.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"
#include "store/file_list.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/sheet_series.h"
#include "platform/text/whole_number.h"
#include "output/frm_msg_list.h"

namespace {

// Serves both as the section name in Kelmar.ini and as the current sheet name set at loading.
constexpr char kSection08[] = "SO_OPT_08";
constexpr char kFile08[] = "SO_OPT_08.MDB";
constexpr long kPaleOrange08 = 0xC8DAFF;
constexpr char kImportTool08[] = "ID_評定根基等明細書より取込";

std::string listPath08() { return store::valuationFilePath(kFile08); }
std::string settingsFile08() { return QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + "Kelmar.ini"; }

// Describes one grid column: a check box if check is set, a text if length is above 0, otherwise a
// number with one decimal between -limit and limit.
struct Column08 {
    const char* title;
    bool check = false;
    int length = 0;  // a text of this many characters; 0 a number
    double limit = 999.9;
};
// The empty first entry makes the index equal to the grid's column number, which counts from 1.
// The titles are also handed to the text check in DATA_PUT, so a new or moved column has to be
// changed here, in kCols and in the column numbers used throughout the class.
const Column08 kColumns08[SO_OPT_08::kCols + 1] = {
    {""},
    {"印", true},
    {"標準地番号", false, 30},
    {"所在地番", false, 60},
    {"利用者の氏名", false, 60},
    {"本年意見価格 （千円）", false, 0, 99999999.9},
    {"借地権割合"},
    {"変動率(上期)"},
    {"変動率(下期)"},
    {"変動率(年間)"},
    {"予想売買価格 （千円）", false, 0, 99999999.9},
    {"主要標準地との格差"},
    {"借地権割合"},
    {"枝の意見価格 （千円）", false, 0, 99999999.9},
    {"予想/本年価格の率"},
};

// The document menu of the older list (its own table: the current worksheet and the grounds of
// leasehold ratios are not among them).
const int kDocuments08[] = {1, 21, 22, 23, 3, 4, 5, 6, 7, 8};

}  // namespace

SO_OPT_08::SO_OPT_08() : Form("SO_OPT_08", "精通者意見価格調書(宅地用)") {
    setSize(15000, 10000);
    buildToolbar();
    buildGrid();
    buildLayout();
    onLoad = [this] {
        // Opened afresh, the sheet names what its prints would leave blank at their first print again.
        frmMsgList::ForgetFindings(name());
        picker_ = std::make_unique<masters::ui::frmListBox>();
        picker_->Load();
        picker_->ListEnter = [this](const std::string& t) { pr_fmListBox_ListEnter(t); };
        KELMAR::DisableNumberSpins(*this);
        vaSpread1.setImeOpen(false);
        try {
            // Has its own try block so that a failure here does not stop the rest of the loading,
            // above all the creation of the store below.
            KELMAR::MakeFileTitleLine(1, core::openFile().CurrentFileNumber, 0);
        } catch (const std::exception&) {
            // A missing file list leaves the title line as it was.
        }
        auto& o = core::openFile();
        o.CurrentMdbPath = listPath08();
        try {
            // The new database is closed at once, because readStore and DATA_PUT each open the
            // file for themselves. A failure is only reported: the window still opens, and
            // DATA_PUT tries the creation again.
            if (!QvGlobal::FileExists(listPath08())) SOU_SOUZO::CreateOpt08Database(listPath08()).close();
        } catch (const std::exception& e) {
            forms::MsgBox(std::string(kFile08) + " を作成できません。\n" + forms::errorWords(e), forms::vbExclamation);
        }
        o.CurrentSheetName = kSection08;
        o.SheetReturnFlag = 0;
        SkipSaveOnUnload = false;
        // Cleared so that the next activation reads the store and the options, also when the same
        // window object is loaded again.
        FormActivated = false;
    };
    onActivate = [this] {
        // Later activations must not read again: that would replace unsaved figures in the grid
        // with the stored ones.
        if (!FormActivated) firstActivation();
    };
    onQueryUnload = [this](bool& cancel, int) {
        commitEdits();
        // A window closed before its first activation has read nothing, so it is not saved; its
        // blank sheet must not replace the stored list. If the save fails, the window stays open
        // with its figures and the pending page jump is withdrawn.
        if (!SkipSaveOnUnload && FormActivated && !DATA_PUT()) {
            cancel = true;
            core::openFile().PageJumpPending = 0;
        }
    };
    onUnload = [this] {
        // Before the first activation the options still show their built-in defaults, and writing
        // those would overwrite the stored choice. The options are written even after 保存をせずに戻る,
        // which holds back the sheet only.
        if (FormActivated) {
            const std::string file = settingsFile08();
            QvGlobal::WriteIni(kSection08, "Option1", file, std::to_string(rateMode()));
            QvGlobal::WriteIni(kSection08, "Option3", file, std::to_string(saleRounding()));
        }
        HidePicker();
        if (picker_) {
            try {
                if (picker_->isLoaded()) picker_->Unload();
            } catch (const std::exception&) {
                // A pick list that will not go is released with the window.
            }
        }
        FormActivated = false;
        // Comes last, when the options are written and the pick list is put away, since it may
        // bring up another document's window.
        SOU_SOUZO::NavigateTaxOfficeDocuments(core::openFile().PageJumpTarget);
    };
}

// Defined here and not in the header because the header only forward-declares frmListBox, and the
// unique_ptr needs the complete type to delete it.
SO_OPT_08::~SO_OPT_08() = default;

void SO_OPT_08::buildToolbar() {
    auto& tb = SSActiveToolBars1;
    auto add = [&](const std::string& id, const std::string& caption) { tb.addTool(id, caption); };
    add("ID_保存をせずに戻る", "保存をせずに戻る");
    add("ID_用紙設定", "印刷設定");
    add("ID_戻る", "戻る");
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_保存をせずに戻る", "", "ID_用紙設定", "", "ID_戻る"});
    std::vector<std::string> docs;
    // The outer loop runs over kDocuments08, so the menu follows that table's order and not the
    // order of the shared jump list. A code without an entry in the jump list adds nothing.
    for (int code : kDocuments08)
        for (const auto& d : opinion::TaxOfficeDocumentJumps())
            if (d.code == code) {
                // Drops the three characters "ID_" to get the caption, so each document id has to
                // begin with that prefix.
                add(d.id, std::string(d.id).substr(3));
                docs.push_back(d.id);
            }
    tb.addMenu("ID_ﾒﾆｭｰ", "ﾒﾆｭｰ(&M)", docs);
    add("ID_行挿入", "行挿入");
    add("ID_行削除", "行削除");
    add("ID_全クリア", "全クリア");
    add("ID_標準宅地番号置換", "標準宅地番号置換(&H)...");
    add("ID_標準地番号順に並替", "標準地番号順に並替");
    add("ID_本年意見価格昇順並替", "本年意見価格昇順並替");
    add("ID_本年意見価格降順並替", "本年意見価格降順並替");
    tb.addMenu("ID_編集", "編集(&E)",
               {"ID_行挿入", "ID_行削除", "", "ID_全クリア", "", "ID_標準地番号順に並替", "ID_本年意見価格昇順並替",
                "ID_本年意見価格降順並替", "", "ID_標準宅地番号置換"});
    add("ID_再計算", "再計算");
    tb.addMenu("ID_計算", "計算(&C)", {"ID_再計算"});
    add("ID_全ON", "全ON");
    add("ID_全OFF", "全OFF");
    add("ID_印刷開始", "印刷開始");
    add("ID_プレビュー", "プレビュー");
    add("ID_PDF出力", "PDF出力");
    add(kImportTool08, "評定根基等明細書より取込");
    tb.addBand("menu", {"ID_ﾌｧｲﾙ", "ID_ﾒﾆｭｰ", "ID_編集", "ID_計算"}, true);
    tb.addBand("ToolBar1", {"ID_戻る", "ID_用紙設定", "", "ID_全ON", "ID_全OFF", "", "ID_印刷開始", "ID_プレビュー", "ID_PDF出力",
                            "", kImportTool08});
    // A document whose window the program does not register stays in the menu, not offered.
    for (const std::string& id : docs) {
        const auto* doc = SOU_SOUZO::TaxOfficeDocumentByNumber(opinion::DocumentCodeOfTool(id));
        tb.setToolEnabled(id, doc && SOU_SOUZO::IsWindowBuilt(doc->window));
    }
    tb.onCommand = [this](const std::string& id) { RunToolCommand(id); };
}

void SO_OPT_08::buildGrid() {
    auto& g = vaSpread1;
    g.setMaxCols(kCols);
    g.setMaxRows(kMinRows);
    g.setReDraw(false);
    for (int col = 1; col <= kCols; ++col) {
        const Column08& d = kColumns08[col];
        g.SetText(col, 0, d.title);
        g.setCol(col);
        // Row -1 addresses the whole column, so the cell type, limits and colour set below hold
        // for each of its rows.
        g.setRow(-1);
        if (d.check) {
            g.setCellType(forms::CellTypeCheckBox);
        } else if (d.length > 0) {
            g.setCellType(forms::CellTypeEdit);
            g.setTypeMaxEditLen(d.length);
            // Makes the limit count characters and not bytes; a Japanese character takes several
            // bytes, so 30 bytes would hold far fewer than 30 of them.
            g.setTypeMaxEditLenChars(true);
        } else {
            g.setCellType(forms::CellTypeFloat);
            g.setTypeFloatMin(-d.limit);
            g.setTypeFloatMax(d.limit);
            g.setTypeFloatDecimalPlaces(1);
        }
        if (col >= 11 && col <= 13) g.setBackColor(kPaleOrange08);
    }
    const std::pair<int, double> widths[] = {{1, 3.0},  {2, 9.0},  {3, 18.0}, {4, 10.0}, {5, 8.0},  {6, 5.5},  {7, 5.5},
                                             {8, 5.5},  {9, 5.5},  {10, 8.0}, {11, 6.0}, {12, 5.5}, {13, 8.0}, {14, 6.0}};
    for (const auto& [col, w] : widths) g.setColWidth(col, w);
    g.setReDraw(true);
    g.onCellChange = [this](int col, int row) { cellChanged(col, row); };
    // Locks are worked out for the row being entered, not the one being left, because which cells
    // are calculated depends on that row's own figures.
    g.onLeaveCell = [this](int, int, int, int newRow, bool&) {
        HidePicker();
        LockWorkedCells(newRow);
    };
    g.onCellDblClick = [this](int, int) { HidePicker(); };
    g.onRightClick = [this](int, int) { SSActiveToolBars1.popup("ID_編集"); };
    g.onGotFocus = [this] {
        HidePicker();
        vaSpread1.setImeOpen(false);
    };
    g.onKeyDown = [this](int& keyCode, int) { keyDown(keyCode); };
    vaSpread2.setMaxCols(1);
    vaSpread2.setMaxRows(0);
    vaSpread2.setVisible(false);
}

void SO_OPT_08::buildLayout() {
    Label3.setCaption("精通者意見価格調書(宅地用) 一覧表");
    Label3.setFont("", 12, true);
    Label1.add(0).setCaption("署");
    Label1.add(1).setCaption("最大行");
    Label1.add(2).setCaption("※本年価格に");
    Label1.add(3).setCaption("を乗じて");
    Label1.add(4).setCaption("※専用用紙にて提出");
    opinion::SetUpHeadBoxes(ImText1.add(0), ImNumber1.add(0));
    auto& rate = ImNumber1.add(1);
    rate.setFormat("0.000");
    rate.setRange(0, 99.999);
    rate.setSize(800, 0);
    CSCmdBtn1.add(3).setCaption("行追加");
    CSCmdBtn1.add(6).setCaption("予想売買価格を計算");
    static const char* const frames[] = {"変動率計算モード", "予想売買価格", "ｶｰｿﾙの移動"};
    for (int i = 0; i < 3; ++i) Frame1.add(i).setCaption(frames[i]);
    static const char* const modes[] = {"上半期・下半期を入力して年間を計算する。", "年間を固定して上半期を入力し下半期を計算する。",
                                        "年間変動率より上半期・下半期変動率を計算する"};
    for (int i = 0; i < 3; ++i) Option1.add(i).setCaption(modes[i]);
    static const char* const rounding[] = {"小数点1位", "上3桁四捨五入", "千円単位四捨五入"};
    for (int i = 0; i < 3; ++i) Option3.add(i).setCaption(rounding[i]);
    Option2.add(0).setCaption("右に移動");
    Option2.add(1).setCaption("下に移動");
    for (auto& o : Option1) o.setParent(&Frame1[0]);
    for (auto& o : Option3) o.setParent(&Frame1[1]);
    for (auto& o : Option2) o.setParent(&Frame1[2]);
    Option1[0].setValue(true);
    Option3[0].setValue(true);
    Option2[0].setValue(true);
    Check1.add(0).setCaption("範囲指定モード");

    using forms::stretch;
    row({&SSActiveToolBars1});
    row({&Label3, &Label1[0], &ImText1[0], &Label1[1], &ImNumber1[0], &CSCmdBtn1[3], &Check1[0], &Label1[4], stretch()});
    row({&Option1[0]}, &Frame1[0]);
    row({&Option1[1]}, &Frame1[0]);
    row({&Option1[2]}, &Frame1[0]);
    row({&Label1[2], &ImNumber1[1], &Label1[3], &CSCmdBtn1[6]}, &Frame1[1]);
    row({&Option3[0], &Option3[1], &Option3[2]}, &Frame1[1]);
    row({&Option2[0]}, &Frame1[2]);
    row({&Option2[1]}, &Frame1[2]);
    row({&Frame1[0], &Frame1[1], &Frame1[2], stretch()});
    row(std::vector<forms::LayoutItem>{forms::Cell(&vaSpread1).item}, nullptr, true);

    CSCmdBtn1.onClick([this](int i) {
        HidePicker();
        if (i == 3) RowCountButton();
        else if (i == 6) PredictedPrices();
    });
    CSCmdBtn1.onGotFocus([this](int) { HidePicker(); });
    Option2.onGotFocus([this](int) { HidePicker(); });
    Option2.onClick([this](int) { HidePicker(); });
    Option1.onClick([this](int) { Disp_Color(); });
    Check1.onClick([this](int) { ApplyRangeMode(); });
    // ListOpen marks that the pick list belongs to this box: it stops a second fill while the list
    // is open, and pr_fmListBox_ListEnter puts a pick into the box only while it is set.
    ImText1[0].onGotFocus = [this] {
        if (ListOpen) return;
        if (picker_) {
            picker_->SetPos(ImText1[0], false);
            picker_->GET_MST(109);
        }
        ListOpen = true;
    };
    opinion::WireHeadBoxes(ImText1[0], ImNumber1[0], CSCmdBtn1[3], vaSpread1, picker_);
}

// Restores the options before the sheet is read and coloured, so Disp_Color runs with the stored
// mode. FormActivated is set last: should a step before it throw, closing the window writes
// nothing back.
void SO_OPT_08::firstActivation() {
    const std::string file = settingsFile08();
    auto index = [&](const char* key) {
        const std::string v = QvGlobal::ReadIni(kSection08, key, file);
        // A blank or unreadable entry counts as 0. A stored "2" selects the third option; a "7"
        // fails the exists test below, and the default from buildLayout stays.
        return KELMAR::TrimBlanks(v).empty() ? 0 : text::wholeNumber<int>(QvGlobal::LeadingNumber(v)).value_or(0);
    };
    if (Option1.exists(index("Option1"))) Option1[index("Option1")].setValue(true);
    if (Option3.exists(index("Option3"))) Option3[index("Option3")].setValue(true);
    DATA_GET();
    auto& o = core::openFile();
    if (o.PageJumpPending == 1) o.PageJumpPending = 0;
    ApplyRangeMode();
    Disp_Color();
    FormActivated = true;
}

// --- cells ---

double SO_OPT_08::c(int col, int row) const { return opinion::CellNumber(vaSpread1.GetText(col, row)); }
std::string SO_OPT_08::trimmed(int col, int row) const { return KELMAR::TrimBlanks(vaSpread1.GetText(col, row)); }
// The counterpart of c(): figures go into the grid through NumberText and come back through
// CellNumber.
void SO_OPT_08::put(int col, int row, double v) { vaSpread1.SetText(col, row, opinion::NumberText(v)); }

// Searches from the bottom for the last row that holds anything and returns 0 for an empty list. A
// "0" in column 1 does not count, since 全OFF leaves such cells behind; a 0 in another column does.
// With figures in rows 1 to 5 and a "0" mark in row 9 the result is 5; with a "1" in row 9 it is
// 9.
int SO_OPT_08::lastDataRow() const {
    for (int r = vaSpread1.MaxRows(); r >= 1; --r)
        for (int col = 1; col <= kCols; ++col) {
            const std::string* v = vaSpread1.storedValue(col, r);
            if (!v || v->empty() || (*v == "0" && col == 1)) continue;
            return r;
        }
    return 0;
}

namespace {
// Returns the index of the chosen button, or 0 if none is chosen, so callers get a usable mode in
// either case.
int chosen08(const forms::ControlArray<forms::OptionButton>& a) {
    for (const auto& o : a)
        if (o.value()) return o.index();
    return 0;
}
}  // namespace

int SO_OPT_08::rateMode() const { return chosen08(Option1); }
int SO_OPT_08::saleRounding() const { return chosen08(Option3); }

// --- store ---

void SO_OPT_08::DATA_CLA() {
    ImText1[0].setText("");
    opinion::ClearGridText(vaSpread1, kCols);
    // The row count for a list whose store has no head: readStore then lays out 200 rows.
    ImNumber1[0].setValue(200);
}

// The snapshot is taken even when the read failed and left the sheet blank. Closing without typing
// then finds no change, so the blank sheet is not written over a file that could not be read.
void SO_OPT_08::DATA_GET() {
    readStore();
    asLoaded_.take(ImText1[0].text(), ImNumber1[0].value(), vaSpread1, kCols);
}

// Clears the screen first, so a missing or unreadable file leaves an empty list and not the
// figures shown before.
void SO_OPT_08::readStore() {
    DATA_CLA();
    if (!QvGlobal::FileExists(listPath08())) return;
    dao::Database db;
    try {
        KELMAR::OpenDatabase(db, listPath08());
        if (!db.isOpen()) return;
        const opinion::OlderSheetHead head = opinion::ReadSheetHead(db);
        if (head.found) {
            ImText1[0].setText(head.office);
            ImNumber1[0].setValue(head.maxRow);
        }
        // Shows at least kMinRows rows: a stored count of 37 gives 100 rows, 250 gives 250. The
        // number box is set to the same figure so that box and grid agree.
        const int n = std::max(kMinRows, static_cast<int>(ImNumber1[0].value()));
        vaSpread1.setMaxRows(n);
        ImNumber1[0].setValue(n);
        vaSpread1.setReDraw(false);
        opinion::LoadSheetCells(db, vaSpread1, n, kCols);
    } catch (const std::exception& e) {
        forms::MsgBox(std::string(kFile08) + " を読み込めません。\n" + forms::errorWords(e), forms::vbExclamation);
    }
    vaSpread1.setReDraw(true);
    if (db.isOpen()) db.close();
}

// Returns true when the store matches the screen, also when nothing had to be written. False means
// the caller must not go on: closing is cancelled and a sort is not started.
bool SO_OPT_08::DATA_PUT() {
    commitEdits();
    if (asLoaded_.same(ImText1[0].text(), ImNumber1[0].value(), vaSpread1, kCols)) return true;
    const int n = lastDataRow();
    // Checked before the grid is shortened or the file opened, so a text that does not fit leaves
    // both as they were.
    if (!opinion::TextsFitStore(vaSpread1, n, kCols, [](int col) { return std::string(kColumns08[col].title); })) return false;
    // Drops the rows below the last filled one; they hold at most a "0" mark. With figures down to
    // row 37 the stored count is 37, and the next reading widens the grid to 100 again.
    vaSpread1.setMaxRows(n);
    ImNumber1[0].setValue(n);
    dao::Database db;
    try {
        if (!QvGlobal::FileExists(listPath08())) SOU_SOUZO::CreateOpt08Database(listPath08()).close();
        KELMAR::OpenDatabase(db, listPath08());
        if (!db.isOpen()) return false;
        opinion::SaveSheet(db, ImText1[0].text(), n, vaSpread1, n, kCols);
        db.close();
        // Taken only after the save has gone through, so a second call without edits writes
        // nothing. When the save throws, the old snapshot stays and the edits still count as
        // unsaved.
        asLoaded_.take(ImText1[0].text(), ImNumber1[0].value(), vaSpread1, kCols);
    } catch (const std::exception& e) {
        if (db.isOpen()) db.close();
        forms::MsgBox(std::string(kFile08) + " に保存できません。保存済みの内容はそのままです。\n" + forms::errorWords(e), forms::vbExclamation);
        return false;
    }
    return true;
}

// --- commands ---

void SO_OPT_08::jump(int target) {
    // Target and pending flag are set before Unload, because the closing events it starts use
    // them: the query clears the flag when the save fails, and the unload handler passes the
    // target to the navigation.
    auto& o = core::openFile();
    o.PageJumpTarget = static_cast<std::int16_t>(target);
    o.PageJumpPending = 1;
    Unload();
}

// Called before rows are inserted, deleted or cleared. The typed value is committed first, so it
// reaches its own cell before the rows move, and then the cell editor is closed.
void SO_OPT_08::endEdit() {
    commitEdits();
    vaSpread1.setEditModePermanent(false);
    vaSpread1.setEditMode(false);
}

// Permanent edit mode opens each cell for typing as the cursor reaches it, which gets in the way
// of marking a range, so the check box turns it off.
void SO_OPT_08::ApplyRangeMode() {
    vaSpread1.setEditMode(false);
    vaSpread1.setEditModePermanent(!Check1[0].checked());
}

void SO_OPT_08::sortOn(int col, bool descending) {
    if (forms::MsgBox("現時点のデータを一度保存して並替を行います。\n\nもしも、並替終了後、1つ前の状態に戻したい場合は\n"
                      "メニューバーの[ファイル]－[保存をせずに終了]を\n選択し、一度メニューに戻ってください。\n\n\n"
                      "並替を行っても良いですか？",
                      forms::vbOKCancel) != forms::vbOK)
        return;
    // The saved order is what 保存をせずに戻る returns to: no sort without it.
    if (!DATA_PUT()) return;
    // Only the grid is reordered. Against the snapshot just saved the new order counts as an edit,
    // so a normal close stores it, while 保存をせずに戻る keeps the order from before the sort.
    vaSpread1.sortRows(1, vaSpread1.MaxRows(), {col}, {descending});
}

void SO_OPT_08::RunToolCommand(const std::string& id) {
    HidePicker();
    auto& g = vaSpread1;
    // Refuses a disabled tool here as well, so a document without a registered window is not
    // jumped to, whichever way the command arrives.
    if (SSActiveToolBars1.hasTool(id) && !SSActiveToolBars1.toolEnabled(id)) return;
    if (id == "ID_戻る") {
        Unload();
    } else if (id == "ID_保存をせずに戻る") {
        // Has to be set before Unload, which raises the query event that reads it.
        SkipSaveOnUnload = true;
        Unload();
    } else if (id == "ID_全ON") {
        // Marks only rows with a 標準地番号, so the blank rows at the bottom stay blank and are not
        // counted as data by lastDataRow.
        for (int r = 1; r <= g.MaxRows(); ++r)
            if (!trimmed(2, r).empty()) g.SetText(1, r, "1");
    } else if (id == "ID_全OFF") {
        // Touches only cells that already hold a value; rows never marked get no "0".
        for (int r = 1; r <= g.MaxRows(); ++r)
            if (g.storedValue(1, r)) g.SetText(1, r, "0");
    } else if (id == kImportTool08) {
        ImportStatement();
    } else if (id == "ID_再計算") {
        if (forms::MsgBox("印のついている標準地を変動率計算モードより計算してもよいですか？", forms::vbYesNo | forms::vbQuestion) !=
            forms::vbYes)
            return;
        const int last = lastDataRow();
        for (int r = 1; r <= last; ++r)
            if (text(1, r) == "1") KEISAN(r);
    } else if (const int code = opinion::DocumentCodeOfTool(id)) {
        // Reached only for a nonzero document code; other ids fall through to the tests below. The
        // jump closes this window through the normal save, so a failed save keeps the user here.
        jump(code);
    } else if (id == "ID_用紙設定") {
        PrinterOpt::ShowFor("SO_OPT_08");
    } else if (id == "ID_印刷開始") {
        if (!output::PrinterOrCommands(caption(), [this] { PrintList(2); }, [this] { PrintList(3); })) return;
        if (forms::MsgBox("印刷開始しても良いですか？", forms::vbYesNo | forms::vbQuestion) == forms::vbYes) PrintList(1);
    } else if (id == "ID_プレビュー") {
        PrintList(2);
    } else if (id == "ID_PDF出力") {
        PrintList(3);
    } else if (id == "ID_行挿入") {
        endEdit();
        opinion::InsertRowAtActive(g, ImNumber1[0]);
    } else if (id == "ID_行削除") {
        endEdit();
        opinion::DeleteActiveRow(g);
    } else if (id == "ID_標準地番号順に並替") {
        sortOn(2, false);
    } else if (id == "ID_本年意見価格昇順並替") {
        sortOn(5, false);
    } else if (id == "ID_本年意見価格降順並替") {
        sortOn(5, true);
    } else if (id == "ID_標準宅地番号置換") {
        opinion::OpenKeyChange(8);
    } else if (id == "ID_全クリア") {
        if (forms::MsgBox("全てのデータをクリアします。\n\nもしも、処理後、1つ前の状態に戻したい場合は\n"
                          "メニューバーの[ファイル]－[保存をせずに終了]を\n選択し、一度メニューに戻ってください。\n\n\n"
                          "処理を行っても良いですか？",
                          forms::vbOKCancel) != forms::vbOK)
            return;
        // Empties the grid only; the office name and the row count stay. The stored list remains
        // until the next save.
        endEdit();
        opinion::ClearGridText(g, kCols);
    }
}

// Brings the grid to the row count in the number box. With data down to row 120 and 100 entered,
// it asks first, with No as the default: Yes cuts rows 101 to 120 from the screen, No puts the
// grid's present count back into the box. A count at or above the last filled row is applied
// without a question.
void SO_OPT_08::RowCountButton() {
    const int n = static_cast<int>(ImNumber1[0].value());
    const int d = lastDataRow();
    if (n < d) {
        if (forms::MsgBox("すでに、" + std::to_string(d) + "行のデータが入力されています。\n" + std::to_string(n) +
                              "行以降のデータは削除されますが良いですか？",
                          forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbYes)
            vaSpread1.setMaxRows(n);
        else
            ImNumber1[0].setValue(vaSpread1.MaxRows());
        return;
    }
    vaSpread1.setMaxRows(n);
    forms::MsgBox(std::to_string(n) + "行表示しました。", forms::vbInformation);
}

// Replaces the list with the lands of the SO_OPT_04 statement: number, price and annual rate go to
// columns 2, 5 and 9, and the other columns end up blank. It checks that the file exists and is
// recent enough, asks the user, reads everything into memory and only then touches the grid.
// Nothing is stored until the next save.
void SO_OPT_08::ImportStatement() {
    const std::string path = store::valuationFilePath("SO_OPT_04.MDB");
    if (!QvGlobal::FileExists(path)) {
        forms::MsgBox("精通者意見価格調書(宅地用)の評定根基等明細書を先に入力してください");
        return;
    }
    if (opinion::StampBelow(opinion::StoredVersionStamp("SO_OPT_04.MDB"), "20041201")) {
        forms::MsgBox("ファイル形式が旧バージョンなので\n一度精通者意見価格調書(宅地用)の評定根基等明細書\nを先に入力してください。 \n");
        return;
    }
    if (forms::MsgBox("一度画面がクリアされます。取り込みを開始しても良いですか？\n\n"
                      "もしも、複写後に元に戻したい場合は、【ファイル】【保存せずに終了】を選択してください。\n\n",
                      forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
        return;
    // The statement is read whole before the grid changes: one that cannot be read leaves the list
    // as it was (and closing then keeps it).
    struct Land {
        // hasPrice keeps a missing price apart from a figure, so such a land gets an empty price
        // cell and not a 0.
        std::string number;
        bool hasPrice = false;
        double price = 0, annual = 0;
    };
    std::vector<Land> lands;
    int n = 0;
    bool found = false;
    try {
        dao::Database db;
        KELMAR::OpenDatabase(db, path);
        if (!db.isOpen()) throw std::runtime_error("SO_OPT_04.MDB");
        const opinion::OlderSheetHead head = opinion::ReadSheetHead(db);
        found = head.found;
        n = found ? text::wholeNumber<int>(head.maxRow).value_or(0) : 0;
        std::map<int, std::map<int, double>> numbers;  // row -> column -> value
        std::map<int, std::string> texts;
        // Reads only the three number columns the import uses, and only rows up to the count in
        // the statement's head; cells stored below that count are ignored.
        auto nums = db.openRecordset(
            "SELECT 行番号, 列番号, 値 FROM SS実数テーブル WHERE 頁番号 = 1 AND SS番号 = 0 AND 列番号 IN (9, 10, 22) AND 行番号 <= ?",
            {static_cast<double>(n)});
        for (; !nums.Eof(); nums.MoveNext())
            numbers[text::wholeNumber<int>(nums[0].toDouble()).value_or(0)][text::wholeNumber<int>(nums[1].toDouble()).value_or(0)] =
                KELMAR::NullToZero(nums[2].value()).toDouble();
        auto rs = db.openRecordset(
            "SELECT 行番号, 値 FROM SS文字テーブル WHERE 頁番号 = 1 AND SS番号 = 0 AND 列番号 = 2 AND 行番号 <= ?",
            {static_cast<double>(n)});
        for (; !rs.Eof(); rs.MoveNext()) texts[text::wholeNumber<int>(rs[0].toDouble()).value_or(0)] = KELMAR::NullToText(rs[1].value()).toText();
        db.close();
        for (int i = 1; i <= n; ++i) {
            auto t = texts.find(i);
            // A row without a stored text in column 2 is left out even if it has figures, and the
            // lands after it move up: statement rows 1, 2 and 4 become list rows 1, 2 and 3.
            if (t == texts.end()) continue;
            Land land;
            land.number = t->second;
            const auto& row = numbers[i];
            // Column 22 gives the price if it is not zero. If it is stored as 0, column 10 is
            // taken instead: 0 and 125 give 125. Without a stored column 22 the price stays empty.
            if (auto p22 = row.find(22); p22 != row.end()) {
                if (p22->second != 0) land.price = p22->second, land.hasPrice = true;
                else if (auto p10 = row.find(10); p10 != row.end() && p10->second != 0) land.price = p10->second, land.hasPrice = true;
            }
            if (auto y = row.find(9); y != row.end()) land.annual = y->second;
            lands.push_back(land);
        }
    } catch (const std::exception& e) {
        forms::MsgBox("SO_OPT_04.MDB を読み込めません。画面はそのままです。\n" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    auto& g = vaSpread1;
    endEdit();
    // Going down to no rows empties the whole grid. The loop below writes three columns only, so
    // old figures in the others would otherwise end up beside the new lands.
    g.setMaxRows(0);
    ImNumber1[0].setValue(n);
    g.setMaxRows(n);
    int k = 0;
    for (const Land& land : lands) {
        ++k;
        g.SetText(2, k, land.number);
        if (land.hasPrice) put(5, k, land.price);
        if (land.annual != 0) put(9, k, land.annual);
    }
    // Cuts the grid from the statement's row count to the lands actually taken over, and the
    // number box follows.
    g.setMaxRows(k);
    ImNumber1[0].setValue(k);
}

// --- keys and the office box ---

void SO_OPT_08::keyDown(int& keyCode) {
    // Handles Enter only. The key code is then set to 0 so that the grid does not make a move of
    // its own on top of this one.
    if (keyCode != 13) return;
    keyCode = 0;
    auto& g = vaSpread1;
    const int a = g.ActiveCol(), r = g.ActiveRow();
    int tc = a + 1, tr = r;
    if (Option2[1].value()) {
        tc = a, tr = r + 1;
    } else if (a == kCols) {
        // Enter in the last column goes to column 2 of the next row, passing the check mark in
        // column 1.
        tc = 2, tr = r + 1;
    } else {
        // Passes the rates that the chosen mode calculates: mode 0 goes from 8 to 10 past the
        // annual rate, mode 1 from 7 to 9 past the second half-year, mode 2 from 6 to 9 past both
        // half-years.
        const int mode = rateMode();
        if (mode == 0 && a == 8) tc = 10;
        else if (mode == 1 && a == 7) tc = 9;
        else if (mode == 2 && a == 6) tc = 9;
        // A cell the row works out is passed by.
        while (tc < kCols && g.cellLong(tc, r, forms::CellProp::Lock) != 0) ++tc;
    }
    // On the last row there is no row below, so the cursor stays where it is.
    if (tr <= g.MaxRows()) {
        g.setActiveCell(tc, tr);
        LockWorkedCells(tr);
    }
    HidePicker();
}

// A pick reaches the office box only if the list was opened from there; in other cases it just
// closes the list. Focus then moves to the grid so that typing can go on.
void SO_OPT_08::pr_fmListBox_ListEnter(const std::string& t) {
    if (ListOpen) {
        ImText1[0].setText(KELMAR::TrimBlanks(t));
        HidePicker();
        vaSpread1.setFocus();
        return;
    }
    HidePicker();
}

// Clears ListOpen even when no list is loaded, so the office box can open it again at its next
// focus.
void SO_OPT_08::HidePicker() {
    ListOpen = false;
    if (picker_ && picker_->isLoaded()) picker_->Hide();
}
