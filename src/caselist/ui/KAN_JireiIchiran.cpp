/*
 * Shows the cases of one kind in a grid and lets the user list, sort, tick and pick them for the
 * card that opened the window. The free Disp at the end loads a window on the stack; the member
 * Disp stores the request in the shared state, lays out the grid, runs the extraction dialog and
 * blocks in a modal Show. Listings record their search mode in that state, so that
 * RerunLastExtraction can repeat them. A double-click passes the case and the search to the card,
 * then unloads, which saves sort order and columns per kind.
 */
#include "caselist/ui/KAN_JireiIchiran.h"

#include <cstdio>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/flat_kinds.h"
#include "caselist/list_support.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "caselist/ui/list_batch_tools.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/text/decimal_text.h"

namespace caselist::ui {

namespace {

forms::FormRegistration<KAN_JireiIchiran> ichiranRegistration("KAN_JireiIchiran");

// A non-owning pointer kept for the whole process: Disp sets it, the unload handler and the
// destructor clear it. Code outside the window reaches it through openCaseList and must test for
// null.
KAN_JireiIchiran*& openWindow() {
    static KAN_JireiIchiran* w = nullptr;
    return w;
}

std::string qvSystemIni() { return core::folders().ProgramFolder + "/QvSystem.ini"; }

// The window's caption: the flat kinds name their master, every other kind its caption.
std::string windowCaption(const std::string& kind) {
    switch (caselist::flatKind(kind)) {
    case 1: return "収益事例マスタ（賃貸）データ一覧";
    case 2: return "収益事例マスタ（新書式）データ一覧";
    case 3: return "造成事例マスタ（新書式）データ一覧";
    default: return kind;
    }
}

std::string widthText(double w) {
    char b[32];
    std::snprintf(b, sizeof b, "%.10g", w);
    return b;
}

// Runs a handler and shows what it throws as the forms layer does at an event boundary.
template <class F>
void guarded(F f) {
    try {
        f();
    } catch (const std::exception& e) {
        forms::showEventError(e);
    }
}

}  // namespace

KAN_JireiIchiran* openCaseList() { return openWindow(); }

KAN_JireiIchiran::KAN_JireiIchiran() : Form("KAN_JireiIchiran", "データ一覧") {
    setDialog(true);
    buildToolBars();

    ChkLog.setCaption("閲覧情報を表示しない");
    ChkLog.onClick = [this] {
        for (int c : {8, 9, 10}) vaSpread1.setColHiddenAt(c, ChkLog.checked());
    };
    Label1.add(5).setCaption("表示順 ：");
    Combo1.setStyle(2);
    Combo1.onClick = [this] { Combo1_Click(); };
    Frame1.add(0).setCaption("管理番号");
    ImText1.add(0).setMaxLength(50);
    ImText1[0].setParent(&Frame1[0]);
    for (const auto& [i, caption] : {std::pair{0, "呼出"}, std::pair{1, "全呼出"}, std::pair{6, "抽出"}}) {
        CSCmdBtn1.add(i).setCaption(caption);
        CSCmdBtn1[i].setParent(&Frame1[0]);
    }
    CSCmdBtn1.add(5).setCaption("法定・実効容積率入替");
    CSCmdBtn1.onClick([this](int i) { guarded([&] { CSCmdBtn1_Click(i); }); });
    // KanriBangou_get only appends, so the list is emptied first or each focus would repeat the
    // names. The list is shown before the query because KanriBangou_get hides it again when no
    // name is found.
    ImText1.onGotFocus([this](int) {
        List1.Clear();
        List1.setBackColor(0x808000);
        List1.setVisible(true);
        KanriBangou_get(caselist::flatKind(::KAN_JireiIchiran::state().szListKubun) ? "管理１" : "管理名");
    });
    ImText1.onLostFocus([this](int) { List1.setVisible(false); });
    // The list serves the box while it has the focus (a click picks): Tab never goes into it, where
    // the box losing the focus would put it away under the keys.
    List1.setVisible(false);
    List1.setTabStop(false);
    // A click with nothing selected (index below 0) is ignored. Otherwise the picked name goes
    // into the box and the focus to 呼出, which lists that name.
    List1.onClick = [this] {
        if (List1.ListIndex() < 0) return;
        ImText1[0].setText(List1.List(List1.ListIndex()));
        List1.setVisible(false);
        CSCmdBtn1[0].setFocus();
    };
    vaSpread1.onCellDblClick = [this](int col, int row) { guarded([&] { vaSpread1_DblClick(col, row); }); };
    // After the grid has toggled the clicked tick.
    vaSpread1.onButtonClicked = [this](int col, int row, bool) { vaSpread1_Click(col, row); };
    vaSpread2.setVisible(false);
    JireiCount.setCaption(::KAN_JireiIchiran::CountText(0));

    row({&ImText1[0], &CSCmdBtn1[0], &CSCmdBtn1[1], &CSCmdBtn1[6]}, &Frame1[0]);
    row({&Frame1[0], &ChkLog, &CSCmdBtn1[5], forms::stretch(), &Label1[5], &Combo1, &JireiCount});
    std::vector<forms::LayoutItem> listRow = {forms::grow(vaSpread1), forms::LayoutItem{}};
    listRow.back().control = &List1;
    row(listRow, nullptr, true);
    setSize(18000, 10500);
    onLoad = [this] { MduWnd::RestoreWindowPos(*this, true); };
    // The slot is cleared first, so openCaseList no longer gives out a window that is closing. The
    // sort order is stored under the kind's own key, which needs both a kind and a program folder.
    onUnload = [this] {
        openWindow() = nullptr;
        const auto& s = ::KAN_JireiIchiran::state();
        if (!s.szListKubun.empty() && !core::folders().ProgramFolder.empty())
            QvGlobal::WriteIni("事例表示順", s.szListKubun, qvSystemIni(), Combo1.text());
        SaveListColumns();
        MduWnd::SaveWindowPos(*this, true);
    };
}

KAN_JireiIchiran::~KAN_JireiIchiran() {
    if (openWindow() == this) openWindow() = nullptr;
}

// Needs the kind, file and land class in the state already, so Disp stores them first. A kind that
// is not served gets no caption or grid layout here and keeps an empty order list.
void KAN_JireiIchiran::Disp_INI() {
    auto& s = ::KAN_JireiIchiran::state();
    Combo1.Clear();
    showToolsForKind();
    if (::KAN_JireiIchiran::Served(s.szListKubun)) {
        setCaption(windowCaption(s.szListKubun));
        ::KAN_JireiIchiran::pu_ReDisp_Ini(s.szListDbPath, s.szListKubun, s.DaikiboKbn);
        ::KAN_JireiIchiran::ZpfSetupSpd(vaSpread1, s.szListKubun);
        for (const std::string& n : ::KAN_JireiIchiran::SortOrderNames(s.szListKubun)) Combo1.AddItem(n);
    }
    ChkLog.setVisible(::KAN_JireiIchiran::transactionKind(s.szListKubun) != 0);
    // The swap rewrites the general transaction cases of the file: offered in their list.
    CSCmdBtn1[5].setVisible(::KAN_JireiIchiran::transactionKind(s.szListKubun) == 1);
    vaSpread2.setMaxCols(5);
    // The prefecture code goes into the first option of the file settings, where KAN_JireiSearch
    // takes its default prefecture from; it must be there before Disp opens that dialog.
    const double pref = QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni("KenCode", ""));
    core::fileSettings().Set01Options[0] = pref;
    // Comes after ZpfSetupSpd, because the saved widths are accepted only when their column count
    // equals that of the grid as laid out.
    RestoreListColumns();
}

// The caller must outlive the modal Show, since the window keeps its address for the double-click.
// The extraction and the two sort steps have guards of their own, so an exception in one is
// reported and the window still appears.
void KAN_JireiIchiran::Disp(forms::Form& caller, const std::string& kind, const std::string& fileName, bool copy,
                            int daikiboKbn) {
    auto& s = ::KAN_JireiIchiran::state();
    caller_ = &caller;
    s.szListDbPath = fileName;
    s.szListKubun = kind;
    s.DaikiboKbn = daikiboKbn;
    Disp_INI();
    copy_ = copy;
    // -1 means that nothing has been listed yet: HandSearchToCaller then writes no mode and
    // RerunLastExtraction repeats no search. It stays so when the extraction dialog is cancelled.
    s.nSearchMode = -1;
    nCheckAnchorRow = 0;
    openWindow() = this;
    guarded([&] { CSCmdBtn1_Click(6); });
    guarded([&] {
        // The order saved for this kind wins if the kind still offers it. Otherwise the first
        // available of standard lot number, residential lot number and management number is taken,
        // each tried only while the box is empty.
        const std::string saved = QvGlobal::ReadIni("事例表示順", kind, qvSystemIni());
        if (!saved.empty() && Combo1.findText(saved) >= 0) Combo1.setText(saved);
        if (Combo1.text().empty() && Combo1.findText("標準地番号順") >= 0) Combo1.setText("標準地番号順");
        if (Combo1.text().empty() && Combo1.findText("宅地番号順") >= 0) Combo1.setText("宅地番号順");
        if (Combo1.text().empty() && Combo1.findText("管理番号順") >= 0) Combo1.setText("管理番号順");
    });
    guarded([&] { Combo1_Click(); });
    vaSpread1.setFocus();
    Show(true);
}

void KAN_JireiIchiran::Combo1_Click() {
    if (vaSpread1.MaxRows() < 1) return;
    ::KAN_JireiIchiran::ZpfSpdSort(vaSpread1, Combo1.text(), ::KAN_JireiIchiran::state().szListKubun);
}

void KAN_JireiIchiran::refreshCount() {
    JireiCount.setCaption(::KAN_JireiIchiran::CountText(vaSpread1.MaxRows()));
    ::KAN_JireiIchiran::PrintSyozai_Close();
}

// Turns the dialog's answer into a listing: mode 0 lists everything through button 1, mode 1 uses
// the conditions, mode 2 the adopted cases. A cancelled dialog changes neither the list nor the
// search mode.
void KAN_JireiIchiran::runDialog() {
    auto& s = ::KAN_JireiIchiran::state();
    KAN_JireiSearch dialog;
    dialog.Load();
    // Passing this window as the caller makes the dialog copy its conditions into the hidden
    // vaSpread2, from which they can be repeated and handed to the card after the dialog is gone.
    const bool chosen = dialog.Disp(this, s.szListKubun, s.szListDbPath, true);
    if (chosen && dialog.SeachMode() == 0) {
        CSCmdBtn1_Click(1);
    } else if (chosen && dialog.SeachMode() == 1) {
        ImText1[0].setText("");
        ::KAN_JireiIchiran::Jirei_Kensaku(dialog.vaSpread2[dialog.SpdIndex], vaSpread1);
        vaSpread1.setReDraw(false);
        Combo1_Click();
        vaSpread1.setReDraw(true);
        s.nSearchMode = 2;
    } else if (chosen && dialog.SeachMode() == 2) {
        ::KAN_JireiIchiran::Jirei_Kensaku_SaiyoJirei(vaSpread1);
        s.nSearchMode = 7;
    }
    // 閉じる has already unloaded the dialog, while the commands that choose a search only hide it.
    // The unload is what saves its conditions.
    if (dialog.isLoaded()) dialog.Unload();
}

void KAN_JireiIchiran::CSCmdBtn1_Click(int index) {
    auto& s = ::KAN_JireiIchiran::state();
    // Cases 0, 1 and 2 set the mode after the listing, so an exception leaves the previous mode in
    // place. Case 5 returns early and leaves the count label alone.
    switch (index) {
    case 0:
    case 1:
        if (index == 1) ImText1[0].setText("");
        // The listing switches drawing off itself after showing its first screen.
        ::KAN_JireiIchiran::KanriBangou_Kensaku(index == 1 ? "" : ImText1[0].text(), vaSpread1, 0);
        vaSpread1.setReDraw(false);
        Combo1_Click();
        List1.setVisible(false);
        vaSpread1.setReDraw(true);
        s.nSearchMode = index;
        break;
    case 2:
        ImText1[0].setText("");
        ::KAN_JireiIchiran::Jirei_Kensaku(vaSpread2, vaSpread1);
        vaSpread1.setReDraw(false);
        Combo1_Click();
        vaSpread1.setReDraw(true);
        s.nSearchMode = 2;
        break;
    case 5:
        if (forms::MsgBox("現在選択している事例の、法定容積率を実効容積率へ入れ替えても良いですか？",
                          forms::vbYesNo | forms::vbQuestion) == forms::vbYes)
            ::KAN_JireiIchiran::Youseki_Chengi(*this);
        return;
    case 6:
        runDialog();
        break;
    default:
        break;
    }
    refreshCount();
}

void KAN_JireiIchiran::vaSpread1_DblClick(int col, int row) {
    if (col == 1 || row < 1 || row > vaSpread1.MaxRows()) return;
    auto& s = ::KAN_JireiIchiran::state();
    const std::string name = vaSpread1.GetText(2, row);
    const double number = QvGlobal::LeadingNumber(vaSpread1.GetText(3, row));
    // A case deleted since the list was filled: the card keeps what it shows.
    bool exists = false;
    // exists stays false if the file is gone or cannot be opened, so those cases end in the same
    // message as a deleted row.
    if (QvGlobal::FileExists(s.szListDbPath)) {
        dao::Database db;
        if (KELMAR::OpenDatabase(db, s.szListDbPath)) {
            if (const int flat = caselist::flatKind(s.szListKubun)) {
                exists = caselist::flatCaseExists(db, flat, name, number);
            } else {
                auto rs = db.openRecordset("SELECT 管理名 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, number});
                exists = !rs.Eof();
            }
            KELMAR::CloseDatabase(db);
        }
    }
    if (!exists) {
        const std::string no = text::FixedDecimals(number, 0);
        forms::MsgBox("選択した事例（" + name + "－" + no +
                          "）は見つかりません。\n一覧を表示した後に削除された可能性があります。",
                      forms::vbExclamation);
        return;
    }
    // The case is loaded before the search is handed over, and Unload comes last because it drops
    // the window from openCaseList. A form that does not implement Caller gets no case, since the
    // cast gives null.
    if (auto* c = dynamic_cast<::KAN_JireiIchiran::Caller*>(caller_)) c->LoadListCase(name, number);
    if (copy_ && caller_) HandSearchToCaller();
    Unload();
}

void KAN_JireiIchiran::vaSpread1_Click(int col, int row) {
    if (col != 1 || row < 1 || row > vaSpread1.MaxRows()) return;
    // A plain click on row 3 sets the anchor; Shift on row 7 then ticks rows 3 to 7. The anchor
    // stays at 3, so Shift on row 9 extends the range to 3 to 9.
    if (!forms::ShiftPressed()) {
        nCheckAnchorRow = row;
        return;
    }
    // Ranges run downwards only: without an anchor, or above it, a Shift click leaves just the
    // tick the grid has toggled.
    if (nCheckAnchorRow < 1 || row < nCheckAnchorRow) return;
    for (int r = nCheckAnchorRow; r <= row; ++r) vaSpread1.SetText(1, r, "1");
}

// Needs caller_, which Disp sets before it registers the window, so access through openCaseList
// finds it filled. A control the card does not have is skipped.
void KAN_JireiIchiran::HandSearchToCaller() {
    auto& s = ::KAN_JireiIchiran::state();
    // A card's control found by name, also when the card keeps it as element 0 of an array.
    auto find = [this](const char* name) {
        forms::Control* c = caller_->find(name);
        return c ? c : caller_->find(name, 0);
    };
    if (auto* t = dynamic_cast<forms::TextBox*>(find("ImTxtKanriNo"))) t->setText(ImText1[0].text());
    if (auto* t = dynamic_cast<forms::TextBox*>(find("imTxtSearch"))) t->setText(Combo1.text());
    if (auto* g = dynamic_cast<forms::Grid*>(find("vaSpread2"))) {
        const bool redraw = g->ReDraw();
        g->setReDraw(false);
        g->setMaxRows(0);
        g->setMaxCols(vaSpread2.MaxCols());
        g->setMaxRows(vaSpread2.MaxRows());
        for (int r = 1; r <= vaSpread2.MaxRows(); ++r)
            for (int c = 1; c <= vaSpread2.MaxCols(); ++c) g->SetText(c, r, vaSpread2.GetText(c, r));
        g->setReDraw(redraw);
    }
    if (s.nSearchMode >= 0) KELMAR::WriteKelmarIni(s.szListKubun + "_検索", "検索方法", std::to_string(s.nSearchMode));
    if (auto* c = dynamic_cast<::KAN_JireiIchiran::Caller*>(caller_)) c->ZpfSearchReDisp(false, "");
}

// Repeats the listing by its stored mode: 0 reads the name box, 1 clears it, 2 uses the conditions
// kept in vaSpread2. Modes 5 and 6 are both name listings with a blank name and differ in the last
// argument, 1 or 3.
void KAN_JireiIchiran::RerunLastExtraction() {
    auto& s = ::KAN_JireiIchiran::state();
    switch (s.nSearchMode) {
    case 0:
    case 1:
        CSCmdBtn1_Click(s.nSearchMode);
        break;
    case 2:
        CSCmdBtn1_Click(2);
        break;
    case 4:
        ::KAN_JireiIchiran::Jirei_Kensaku_JufukuShozai(vaSpread1);
        break;
    case 7:
        ::KAN_JireiIchiran::Jirei_Kensaku_SaiyoJirei(vaSpread1);
        break;
    case 5:
    case 6:
        vaSpread1.setReDraw(false);
        ::KAN_JireiIchiran::KanriBangou_Kensaku("", vaSpread1, s.nSearchMode == 5 ? 1 : 3);
        Combo1_Click();
        vaSpread1.setReDraw(true);
        break;
    default:
        break;
    }
    refreshCount();
    if (auto* c = dynamic_cast<::KAN_JireiIchiran::Caller*>(caller_)) c->ZpfSearchReDisp(false, "");
}

// The column goes into the SQL text as a name, which cannot be bound as a parameter, so callers
// must pass a fixed column name. GROUP BY yields each value once. Only flat kinds 2 and 3 have a
// placeholder, filled by DaikiboKbn; otherwise params stays empty.
void KAN_JireiIchiran::KanriBangou_get(const std::string& column) {
    const auto& s = ::KAN_JireiIchiran::state();
    if (!QvGlobal::FileExists(s.szListDbPath) || s.szMainTable.empty()) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, s.szListDbPath)) return;
    // The direct-method and development kinds name the cases of the list's land class only.
    const int flat = caselist::flatKind(s.szListKubun);
    const bool byClass = flat == 2 || flat == 3;
    std::vector<dao::Variant> params;
    if (byClass) params.emplace_back(s.DaikiboKbn);
    auto rs = db.openRecordset("SELECT " + column + " FROM " + s.szMainTable + (byClass ? " WHERE 一般大規模区分 = ?" : "") +
                                   " GROUP BY " + column + " ORDER BY " + column,
                               params);
    if (rs.Eof()) List1.setVisible(false);
    for (; !rs.Eof(); rs.MoveNext()) List1.AddItem(caselist::textOf(rs[0].value()));
    rs.Close();
    KELMAR::CloseDatabase(db);
}

void KAN_JireiIchiran::SaveListColumns() {
    const auto& s = ::KAN_JireiIchiran::state();
    if (s.szListKubun.empty() || core::folders().ProgramFolder.empty()) return;
    const std::string k = s.szListKubun;
    KELMAR::WriteKelmarIni("KAN_JireiIchiran", k + "_MaxCols", std::to_string(vaSpread1.MaxCols()));
    // Column 1, the ticks, is left out. The value is the hidden flag and the width: a shown column
    // 12.5 wide is stored as 0,12.5.
    for (int n = 2; n <= vaSpread1.MaxCols(); ++n)
        KELMAR::WriteKelmarIni("KAN_JireiIchiran", k + "_Col" + std::to_string(n),
                               std::string(vaSpread1.colHidden(n) ? "1" : "0") + "," + widthText(vaSpread1.ColWidth(n)));
}

void KAN_JireiIchiran::RestoreListColumns() {
    const auto& s = ::KAN_JireiIchiran::state();
    const std::string k = s.szListKubun;
    // Widths saved for another number of columns would land on the wrong ones, so they are all
    // ignored.
    if (k.empty() || QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni("KAN_JireiIchiran", k + "_MaxCols")) !=
                         vaSpread1.MaxCols())
        return;
    for (int n = 2; n <= vaSpread1.MaxCols(); ++n) {
        const std::string v = KELMAR::ReadKelmarIni("KAN_JireiIchiran", k + "_Col" + std::to_string(n));
        const auto comma = v.find(',');
        if (v.empty() || comma == std::string::npos) continue;  // a hand-edited value without two parts
        vaSpread1.setColHiddenAt(n, v.substr(0, comma) == "1");
        vaSpread1.setColWidth(n, QvGlobal::LeadingNumber(v.substr(comma + 1)));
    }
}

}  // namespace caselist::ui

namespace KAN_JireiIchiran {

void Disp(forms::Form& caller, const std::string& kindLabel, const std::string& databasePath, const std::string&,
          bool copy, int daikiboKbn) {
    caselist::ui::KAN_JireiIchiran window;
    window.Load();
    window.Disp(caller, kindLabel, databasePath, copy, daikiboKbn);
    if (window.isLoaded()) window.Unload();
}

void HandSearchToCaller(forms::Form&) {
    // Does nothing while no list window is open; the target is the caller the window was opened
    // with.
    if (auto* w = caselist::ui::openCaseList()) w->HandSearchToCaller();
}

void RerunLastExtraction() {
    if (auto* w = caselist::ui::openCaseList()) w->RerunLastExtraction();
}

}  // namespace KAN_JireiIchiran
